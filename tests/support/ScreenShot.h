#pragma once
// What the screen shows where some windows stand, saved as a PNG in the
// test's output folder for a person to look at. On an X server (the cases
// registered to run on one, tests/CMakeLists.txt) the picture is what the
// server shows there, the windows as they are stacked; offscreen it is the
// one window that covers the whole area, or nothing when none does.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <filesystem>
#include <initializer_list>
#include <string>

namespace trevona::test {

// The screen over `area` (global coordinates), saved as `name` in
// `folder`, or as "offscreen_" and `name` where there is no X screen; the
// picture (null when the platform gave none).
inline QImage SaveScreen(const QRect& area, const std::filesystem::path& folder, const std::string& name) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (area.isEmpty() || !screen) return {};
  const QImage shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
  std::string file = QGuiApplication::platformName() == QLatin1String("offscreen") ? "offscreen_" : "";
  file += name;
  if (!shot.isNull()) shot.save(QFile::decodeName((folder / file).native().c_str()));
  return shot;
}

// The area the shown ones of `windows` cover, frames and all.
inline QImage SaveScreen(std::initializer_list<const QWidget*> windows, const std::filesystem::path& folder,
                         const std::string& name) {
  QRect area;
  for (const QWidget* w : windows)
    if (w && w->isVisible()) area |= w->frameGeometry();
  return SaveScreen(area, folder, name);
}

}  // namespace trevona::test
