#pragma once
// A status bar that paints its own row of gradient panels, each with its
// bevel, colours and text; linked to the skin it takes the skin's colours at
// every paint.
#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "skin/SkinPaint.h"

namespace trevona {

struct TXiGradientColours;
class TWqStatusBar;

enum class TVxPanelBevelStyle { Lowered, Raised, Flat, Single };

struct TVxPanelColors {
  TColour BackColor = 12632256, BackColorGrad = 0xFFFFFF, BorderHighLightColor = 0xFFFFFF,
          BorderShadowColor = 0x808080, FlatBorderColor = 0;
};

class TWqStatusPanel {
 public:
  explicit TWqStatusPanel(TWqStatusBar* bar) : Bar_(bar) {}
  QString text() const { return Text_; }
  // Stores a different text and repaints the bar at once; the same text
  // changes nothing.
  void setText(const QString& text);
  void SetText(const QString& text) { setText(text); }
  int Width() const { return Width_; }
  void SetWidth(int width);
  bool Visible() const { return Visible_; }
  void SetVisible(bool visible);
  TVxPanelBevelStyle Bevel() const { return Bevel_; }
  void SetBevel(TVxPanelBevelStyle bevel);
  Qt::Alignment Alignment = Qt::AlignLeft;
  bool FitToContent = false;
  QString Hint;
  TVxPanelColors Colors;

 private:
  void Changed();
  TWqStatusBar* Bar_;
  QString Text_;
  int Width_ = 50;
  bool Visible_ = true;
  TVxPanelBevelStyle Bevel_ = TVxPanelBevelStyle::Lowered;
};

class TWqStatusBar : public QWidget {
  Q_OBJECT
 public:
  explicit TWqStatusBar(QWidget* parent = nullptr);

  TWqStatusPanel& AddPanel(const QString& text, int width);
  int PanelCount() const { return static_cast<int>(Panels_.size()); }
  // The panel at `index`; throws std::out_of_range outside the bar.
  TWqStatusPanel& GetItem(int index) const;

  const TXiGradientColours* Gradient = nullptr;
  // Links the skin and copies its colours into every panel.
  void SetGradient(const TXiGradientColours* skin);
  bool GradientFill = true;
  TFillDirection FillDirection = TFillDirection::fdVertical;
  int TextBorder = 4;
  bool SimplePanel = false;
  QString SimpleText;
  QColor Color;

  // The panel layout of the current size.
  TStatusLayout Layout() const;
  // Where a panel's text goes in that layout, and the text as it is painted
  // there: whole where it fits, else cut short with "…".
  QRect TextRect(int index) const;
  QString ShownText(int index) const;
  int PaintCount = 0;
  void PanelChanged() { repaint(); }

 signals:
  void PanelClicked(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  int PanelWidth(const TWqStatusPanel& panel) const;
  QRect TextRect(const TPanelRect& panel) const;
  QString Elided(const TWqStatusPanel& panel, int room) const;
  std::vector<std::unique_ptr<TWqStatusPanel>> Panels_;
};

// A line of words beside the panels (the status bar's message), painted as
// a lowered panel is at its foot: the face of the linked skin, its text
// colour on it and the panels' bevel around it. It therefore reads in every
// scheme the panels read in, whatever colour the bar itself has. Without a
// skin it is a plain label.
class TWqStatusLine : public QLabel {
  Q_OBJECT
 public:
  explicit TWqStatusLine(QWidget* parent = nullptr);

  const TXiGradientColours* Gradient = nullptr;
  // Links the skin (or none); the line takes its colours at every paint.
  void SetGradient(const TXiGradientColours* skin);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace trevona
