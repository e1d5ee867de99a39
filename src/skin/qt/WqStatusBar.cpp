/*
 * Paints a status bar made of panels the bar owns. A panel setter that changes a value tells the
 * bar. The bar recomputes the layout from each panel's width (fixed, or fitted to its text) and
 * the style's scroll-bar extent every time it paints, hit-tests a click, or places a tooltip.
 * Painting draws each panel's bevel, fill and elided text, with the linked skin's colours taking
 * precedence over the panel's own. The second widget is a label that, with a skin linked, paints
 * itself with the skin's face, a sunken edge and the skin's text colour.
 */
#include "skin/qt/WqStatusBar.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <algorithm>
#include <stdexcept>

#include "skin/SkinScheme.h"
#include "skin/qt/XiWidgets.h"

namespace trevona {

void TWqStatusPanel::Changed() {
  // A panel without a bar only stores the value.
  if (Bar_) Bar_->PanelChanged();
}

void TWqStatusPanel::setText(const QString& text) {
  // An unchanged value returns early, so the bar is not notified.
  if (text == Text_) return;
  Text_ = text;
  Changed();
}

void TWqStatusPanel::SetWidth(int width) {
  if (width == Width_) return;
  Width_ = width;
  Changed();
}

void TWqStatusPanel::SetVisible(bool visible) {
  if (visible == Visible_) return;
  Visible_ = visible;
  Changed();
}

void TWqStatusPanel::SetBevel(TVxPanelBevelStyle bevel) {
  if (bevel == Bevel_) return;
  Bevel_ = bevel;
  Changed();
}

TWqStatusBar::TWqStatusBar(QWidget* parent) : QWidget(parent) {
  // The plain background colour is taken from the palette once, at construction.
  Color = palette().color(QPalette::Button);
  setMinimumHeight(19);
}

TWqStatusPanel& TWqStatusBar::AddPanel(const QString& text, int width) {
  // Panels live behind unique_ptr, so adding more does not move existing ones and the returned
  // reference stays valid. The width is set before the text.
  Panels_.push_back(std::make_unique<TWqStatusPanel>(this));
  TWqStatusPanel& p = *Panels_.back();
  p.SetWidth(width);
  p.setText(text);
  return p;
}

TWqStatusPanel& TWqStatusBar::GetItem(int index) const {
  // An index outside 0 through PanelCount() - 1 throws std::out_of_range naming the index.
  if (index < 0 || index >= PanelCount()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return *Panels_[static_cast<std::size_t>(index)];
}

void TWqStatusBar::SetGradient(const TXiGradientColours* skin) {
  Gradient = skin;
  // Colours are copied into the panels only when a skin is linked. Passing null leaves them with
  // the last skin's colours.
  if (skin)
    for (auto& p : Panels_) {
      p->Colors.BackColor = skin->ColorFace;
      p->Colors.BackColorGrad = skin->ColorGrad;
      p->Colors.FlatBorderColor = skin->ColorBorderBar;
      p->Colors.BorderHighLightColor = skin->ColorLight;
      p->Colors.BorderShadowColor = skin->ColorDark;
    }
  update();
}

int TWqStatusBar::PanelWidth(const TWqStatusPanel& panel) const {
  if (!panel.FitToContent) return panel.Width();
  // A fitted panel is its text's width plus 12: text 50 pixels wide gives 62.
  return QFontMetrics(font()).horizontalAdvance(panel.text()) + 12;
}

TStatusLayout TWqStatusBar::Layout() const {
  std::vector<TStatusPanelSize> sizes;
  for (const auto& p : Panels_) sizes.push_back({PanelWidth(*p), p->Visible()});
  const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  return LayoutStatusPanels(sizes, {0, 0, width(), height()}, scroll);
}

// Inside the bevel and the text border on either side.
QRect TWqStatusBar::TextRect(const TPanelRect& panel) const {
  // Inset by the 2-pixel bevel and TextBorder on each side. With Left 0, Right 100 and TextBorder
  // 3, the text starts at 5 and is 100 - 4 - 6 = 90 wide.
  return QRect(panel.Left + 2 + TextBorder, panel.Top, panel.Right - panel.Left - 4 - 2 * TextBorder,
               panel.Bottom - panel.Top - 1);
}

QRect TWqStatusBar::TextRect(int index) const {
  const TStatusLayout layout = Layout();
  // at() throws for an index the layout does not have.
  return TextRect(layout.Rects.at(static_cast<std::size_t>(index)));
}

// A text wider than its panel shows that it goes on, not a clipped letter.
QString TWqStatusBar::Elided(const TWqStatusPanel& panel, int room) const {
  // A negative room is clamped to 0 before eliding.
  return QFontMetrics(font()).elidedText(panel.text(), Qt::ElideRight, std::max(room, 0));
}

QString TWqStatusBar::ShownText(int index) const { return Elided(GetItem(index), TextRect(index).width()); }

void TWqStatusBar::paintEvent(QPaintEvent*) {
  ++PaintCount;
  QPainter p(this);
  // A bar placed directly on a top-level window fills with Color even when a skin is linked;
  // anywhere else the skin's gradient colour is used.
  const bool onForm = parentWidget() && parentWidget()->isWindow();
  p.fillRect(rect(), !Gradient || onForm ? Color : SkinQColor(Gradient->ColorGrad));
  p.setFont(font());
  // In simple mode the bar shows SimpleText as one line, and no panels are drawn.
  if (SimplePanel) {
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, SimpleText);
    return;
  }
  const TStatusLayout layout = Layout();
  auto line = [&](TColour c, int x1, int y1, int x2, int y2) {
    p.setPen(QPen(SkinQColor(c), 0));
    p.drawLine(x1, y1, x2, y2);
  };
  // Only the panels the layout lists in Painted are drawn.
  for (int i : layout.Painted) {
    TWqStatusPanel& panel = *Panels_[static_cast<std::size_t>(i)];
    TPanelRect r = layout.Rects[static_cast<std::size_t>(i)];
    r.Top -= 1;
    // A linked skin's edge colours take precedence over the panel's own.
    const TColour dark = Gradient ? Gradient->ColorDark : panel.Colors.BorderShadowColor;
    const TColour light = Gradient ? Gradient->ColorLight : panel.Colors.BorderHighLightColor;
    const TColour flat = Gradient ? Gradient->ColorBorderBar : panel.Colors.FlatBorderColor;
    switch (panel.Bevel()) {
      case TVxPanelBevelStyle::Lowered:
      case TVxPanelBevelStyle::Raised: {
        const bool lowered = panel.Bevel() == TVxPanelBevelStyle::Lowered;
        // Lowered panels take the dark colour on the top and left and the light colour on the
        // right and bottom; raised panels swap them. The far edges lie one pixel in, at Right - 1
        // and Bottom - 1.
        line(lowered ? dark : light, r.Left, r.Bottom, r.Left, r.Top);
        line(lowered ? dark : light, r.Left, r.Top, r.Right, r.Top);
        line(lowered ? light : dark, r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1);
        line(lowered ? light : dark, r.Right - 1, r.Bottom - 1, r.Left - 1, r.Bottom - 1);
        break;
      }
      case TVxPanelBevelStyle::Flat:
        p.setPen(QPen(SkinQColor(flat), 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1);
        break;
      case TVxPanelBevelStyle::Single:
        // Single draws a top edge and a two-pixel right edge at Right and Right + 1, with no left
        // or bottom edge.
        line(flat, r.Left, r.Top, r.Right, r.Top);
        line(flat, r.Right, r.Top, r.Right, r.Bottom);
        line(flat, r.Right + 1, r.Top, r.Right + 1, r.Bottom);
        break;
    }
    // The fill is inset one pixel on every side so it stays inside the edge.
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    TColour brush = panel.Colors.BackColor;
    TColour textColour = 0;
    if (Gradient) {
      textColour = Gradient->ColorText;
      brush = Gradient->ColorBorder;
      // Painting also writes the skin's face and gradient colours into the panel, which the
      // gradient fill below reads.
      panel.Colors.BackColor = Gradient->ColorFace;
      panel.Colors.BackColorGrad = Gradient->ColorGrad;
    }
    if (GradientFill) {
      const bool lowered = panel.Bevel() == TVxPanelBevelStyle::Lowered;
      // Lowered panels run from the gradient colour to the back colour; other bevels run the other
      // way.
      const TColour from = lowered ? panel.Colors.BackColorGrad : panel.Colors.BackColor;
      const TColour to = lowered ? panel.Colors.BackColor : panel.Colors.BackColorGrad;
      PaintGradientLines(p, StatusGradientRows(r.Left, r.Top, r.Right, r.Bottom, from, to,
                                               panel.Bevel() == TVxPanelBevelStyle::Single));
    } else {
      // Without a gradient, the fill is the skin's border colour, or the panel's back colour when
      // no skin is linked.
      p.fillRect(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), SkinQColor(brush));
    }
    // The text rectangle comes from the layout rectangle before the one-pixel lift and inset.
    const QRect text = TextRect(layout.Rects[static_cast<std::size_t>(i)]);
    p.setPen(SkinQColor(textColour));
    p.drawText(text, static_cast<int>(panel.Alignment | Qt::AlignVCenter) | Qt::TextSingleLine,
               Elided(panel, text.width()));
  }
}

void TWqStatusBar::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const TStatusLayout layout = Layout();
  for (int i = 0; i < PanelCount(); ++i) {
    const TPanelRect& r = layout.Rects[static_cast<std::size_t>(i)];
    // Right and bottom edges are exclusive. The first visible panel containing the point is
    // reported; a press on no panel goes to the base class.
    if (Panels_[static_cast<std::size_t>(i)]->Visible() && at.x() >= r.Left && at.x() < r.Right && at.y() >= r.Top &&
        at.y() < r.Bottom) {
      emit PanelClicked(i);
      return;
    }
  }
  QWidget::mousePressEvent(event);
}

bool TWqStatusBar::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const TStatusLayout layout = Layout();
    for (int i = 0; i < PanelCount(); ++i) {
      const TPanelRect& r = layout.Rects[static_cast<std::size_t>(i)];
      const QRect area(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
      // The panel's area is passed so the tip hides once the pointer leaves that panel; the event
      // is consumed whenever a panel is hit.
      if (Panels_[static_cast<std::size_t>(i)]->Visible() && area.contains(help->pos())) {
        QToolTip::showText(help->globalPos(), Panels_[static_cast<std::size_t>(i)]->Hint, this, area);
        return true;
      }
    }
  }
  return QWidget::event(e);
}

TWqStatusLine::TWqStatusLine(QWidget* parent) : QLabel(parent) {}

void TWqStatusLine::SetGradient(const TXiGradientColours* skin) {
  Gradient = skin;
  update();
}

void TWqStatusLine::paintEvent(QPaintEvent* event) {
  if (!Gradient) {
    // With no skin linked, the label paints as an ordinary QLabel.
    QLabel::paintEvent(event);
    return;
  }
  // The ground and ink of the panels' text: what makes the read-outs
  // readable in a scheme makes this line readable in it too. The bevel
  // keeps to the outermost pixels, outside the room of the words.
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, SkinQColor(Gradient->ColorFace));
  p.setPen(QPen(SkinQColor(Gradient->ColorDark), 0));
  p.drawLine(r.left(), r.bottom(), r.left(), r.top());
  p.drawLine(r.left(), r.top(), r.right(), r.top());
  p.setPen(QPen(SkinQColor(Gradient->ColorLight), 0));
  p.drawLine(r.right(), r.top(), r.right(), r.bottom());
  p.drawLine(r.right(), r.bottom(), r.left(), r.bottom());
  p.setFont(font());
  p.setPen(SkinQColor(Gradient->ColorText));
  // The text is drawn on one line in the contents rectangle with the label's alignment, and is not
  // elided.
  p.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, text());
}

}  // namespace trevona
