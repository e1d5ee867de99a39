#pragma once
// The status bar's words as a person sees them: what the window draws, not
// what was handed to the status bar. Words count as shown only where the
// widget that draws them is visible, their room lies whole inside the
// window and uncovered, is wide enough for them in the widget's font, and
// its picture carries ink across about their width. Offscreen the picture
// is the window's own drawing; on an X server it is what the screen shows.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QRegion>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "support/WaitUntil.h"

namespace trevona::test {

// Where in `picture` the pixels differ clearly from its commonest colour
// (the line's background): the left and right edge of the ink, or an empty
// range when there is none.
inline std::pair<int, int> InkAcross(const QImage& picture) {
  std::map<QRgb, int> count;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) ++count[picture.pixel(x, y) & 0xFFFFFF];
  if (count.empty()) return {0, -1};
  const QRgb ground = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) {
                        return a.second < b.second;
                      })->first;
  int left = picture.width(), right = -1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb p = picture.pixel(x, y);
      if (std::abs(qRed(p) - qRed(ground)) + std::abs(qGreen(p) - qGreen(ground)) + std::abs(qBlue(p) - qBlue(ground)) <
          96)
        continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  return {left, right};
}

// What the window shows in `room` of `widget`: offscreen the window's own
// drawing, on an X server the screen; a null image when neither can be had.
inline QImage DrawnPicture(const QWidget& window, const QWidget& widget, const QRect& room) {
  QImage picture;
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
    const QRect inWindow(widget.mapTo(&window, room.topLeft()), room.size());
    picture = const_cast<QWidget&>(window).grab(inWindow).toImage();
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QPoint at = widget.mapToGlobal(room.topLeft());
    picture = screen->grabWindow(0, at.x(), at.y(), room.width(), room.height()).toImage();
  }
  if (picture.isNull()) return picture;
  return picture.convertToFormat(QImage::Format_RGB32).scaled(room.size());
}

// Whether `room` of `widget` is in sight in the window: the widget shown,
// the room inside the window and not cut off by the widgets around it.
inline bool InSight(const QWidget& window, const QWidget& widget, const QRect& room) {
  if (!widget.isVisible() || room.isEmpty()) return false;
  const QRect inWindow(widget.mapTo(&window, room.topLeft()), room.size());
  if (!window.rect().contains(inWindow)) return false;
  return (QRegion(room) - widget.visibleRegion()).isEmpty();
}

// Whether `words` in `widget`'s font fit its `room`, and the room is in
// sight: a text too short to be known by its ink (a page's number) is
// known to show by this.
inline bool RoomForWords(const QWidget& window, const QWidget& widget, const QRect& room, const QString& words) {
  if (words.isEmpty() || !InSight(window, widget, room)) return false;
  const QFontMetrics metrics(widget.font());
  return metrics.horizontalAdvance(words) <= room.width() && metrics.height() <= room.height();
}

// Whether `words`, drawn by `widget` in its `room`, read whole in the
// window: room for them in sight, and ink in the picture across about the
// words' width.
inline bool DrawnWhole(const QWidget& window, const QWidget& widget, const QRect& room, const QString& words) {
  if (!RoomForWords(window, widget, room, words)) return false;
  const int wide = QFontMetrics(widget.font()).horizontalAdvance(words);
  const QImage picture = DrawnPicture(window, widget, room);
  if (picture.isNull()) return false;
  const auto [left, right] = InkAcross(picture);
  // A glyph's ink sits inside its advance: the ink of whole words spans
  // nearly all of theirs, words cut short or left blank far less.
  return right >= left && right - left + 1 >= wide * 9 / 10 - 2;
}

// The words the window shows as its status message; empty when it shows
// none, or when what would show them is hidden, covered, outside the
// window, too narrow for them or left blank.
inline QString ShownStatusMessage(const QMainWindow& window) {
  const auto* line = window.findChild<QLabel*>(QStringLiteral("StatusMessage"));
  if (!line || !DrawnWhole(window, *line, line->contentsRect(), line->text())) return {};
  return line->text();
}

// The relative luminance of a pixel (0 black, 1 white) and the contrast of
// two pixels, 1:1 to 21:1, as the readability of text is judged.
inline double Luminance(QRgb p) {
  auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(p)) + 0.7152 * linear(qGreen(p)) + 0.0722 * linear(qBlue(p));
}
inline double Contrast(QRgb a, QRgb b) {
  const double x = Luminance(a), y = Luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// How the status message reads where the window draws it: the contrast of
// its ink (the pixel that stands farthest from the line's commonest
// colour, the full colour of a stroke) against that colour. 0 when no
// message is drawn whole.
struct TInkReading {
  QRgb Ground = 0, Ink = 0;
  double Contrast = 0;
};
inline TInkReading ShownStatusMessageInk(const QMainWindow& window) {
  if (ShownStatusMessage(window).isEmpty()) return {};
  const auto* line = window.findChild<QLabel*>(QStringLiteral("StatusMessage"));
  const QImage picture = DrawnPicture(window, *line, line->contentsRect());
  std::map<QRgb, int> count;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) ++count[picture.pixel(x, y) & 0xFFFFFF];
  if (count.empty()) return {};
  TInkReading r;
  r.Ground = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  r.Ink = r.Ground;
  for (const auto& [colour, n] : count)
    if (Contrast(colour, r.Ground) > Contrast(r.Ink, r.Ground)) r.Ink = colour;
  r.Contrast = Contrast(r.Ink, r.Ground);
  return r;
}

// Waits until the window shows `expected` as its status message (an X
// server puts a changed line on the screen a moment later); what it shows
// at the end.
inline QString ShownStatusMessage(const QMainWindow& window, const QString& expected, int limitMs = 30000) {
  QString shown;
  if (!WaitUntil([&] { return (shown = ShownStatusMessage(window)) == expected; }, limitMs))
    ADD_FAILURE() << "the status line did not come to show \"" << expected.toStdString() << "\" within " << limitMs
                  << " ms";
  return shown;
}

}  // namespace trevona::test
