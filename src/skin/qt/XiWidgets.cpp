/*
 * Implements the skinned controls: a panel, a speed button for groups, a push button and a
 * progress bar. Each control keeps its colours in a struct loaded from a named scheme.
 * SetIndexedColor overwrites one entry and marks the scheme custom. Both buttons paint through
 * PaintButton, which picks a colour set from a state number (0 normal, 1 over, 2 down), asks
 * PlaceGlyphAndCaption where the glyph and caption go, and draws the border and edges last. The
 * speed button passes its state to the shared functions WriteDown, MouseEnter, MouseLeave and
 * MouseUp, and releases the other buttons of its group itself. The progress bar paints into an
 * image first.
 */
#include "skin/qt/XiWidgets.h"

#include <QDialog>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QBitmap>
#include <QPainter>

namespace trevona {

QColor SkinQColor(TColour colour) {
  // System colours: the tables name only the button shadow.
  if ((colour >> 24) == 0xFF) return QColor(128, 128, 128);
  return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

void PaintGradientLines(QPainter& painter, const std::vector<TGradientLine>& lines) {
  for (const TGradientLine& l : lines) {
    // A line from a point to itself is skipped.
    if (l.X1 == l.X2 && l.Y1 == l.Y2) continue;  // no length: the platform draws nothing
    painter.setPen(QPen(SkinQColor(l.Colour), 0));
    // Straight lines are shortened by one pixel at their end, toward the start. For example,
    // (5,0)-(5,10) covers rows 0 to 9, and (5,10)-(5,0) covers rows 10 down to 1. Diagonal lines
    // are drawn whole.
    if (l.X1 == l.X2 && l.Y1 != l.Y2) painter.drawLine(l.X1, l.Y1, l.X2, l.Y2 - (l.Y2 > l.Y1 ? 1 : -1));
    else if (l.Y1 == l.Y2 && l.X1 != l.X2) painter.drawLine(l.X1, l.Y1, l.X2 - (l.X2 > l.X1 ? 1 : -1), l.Y2);
    else painter.drawLine(l.X1, l.Y1, l.X2, l.Y2);
  }
}

namespace {

// Lines without their end points, as the platform draws them.
void Line(QPainter& p, const QColor& c, int x1, int y1, int x2, int y2) {
  p.setPen(QPen(c, 0));
  // Each comparison adds or takes away 0 or 1, moving the end point one step toward the start on
  // each axis. With H = 25, Line(1, 23, 1, 1) draws column 1 from row 23 up to row 2.
  p.drawLine(x1, y1, x2 - (x2 > x1) + (x2 < x1), y2 - (y2 > y1) + (y2 < y1));
}

// The picture of a button that cannot be pressed: grey and pale, so that it
// reads as off even where a scheme's disabled colours are close to its
// normal ones.
QImage DisabledGlyph(const QImage& glyph) {
  QImage pale = glyph.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < pale.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(pale.scanLine(y));
    for (int x = 0; x < pale.width(); ++x) {
      // Grey level 0 to 255 becomes 128 to 255: black gives 128 and white gives 128 + 127 = 255.
      // Alpha is kept, so transparent parts stay transparent.
      const int v = 128 + qGray(row[x]) / 2;
      row[x] = qRgba(v, v, v, qAlpha(row[x]));
    }
  }
  return pale;
}

const TButtonStateColours& WorkingSet(const TButtonColours& c, int state, bool enabled) {
  // A disabled button uses the Disabled set whatever its state. Otherwise 2 is down, 1 is over,
  // and any other value is normal.
  if (!enabled) return c.Disabled;
  return state == 2 ? c.Down : state == 1 ? c.Over : c.Normal;
}

// Paints in a fixed order: face, gradient, glyph, caption, border, 3D edges, then focus rectangle.
// Each later step draws over the edge pixels of the earlier ones.
void PaintButton(QWidget& w, const TButtonLook& look, int state, bool focusRect, TColour focusColour,
                 Qt::PenStyle focusStyle, const QString& caption) {
  const int W = w.width(), H = w.height();
  const TButtonStateColours& c = WorkingSet(look.Colours, state, w.isEnabled());
  QPainter p(&w);
  p.fillRect(0, 0, W, H, SkinQColor(c.Face));
  if (look.Colours.GradientFace) PaintGradientLines(p, GradientLines(0, 0, W, H, c.Face, c.Gradient, TFillDirection::fdVertical));
  QFont font = w.font();
  p.setFont(font);
  const QFontMetrics fm(font);
  // An empty caption is measured as 0 by 0, so the placement centres the glyph alone.
  const int TW = caption.isEmpty() ? 0 : fm.horizontalAdvance(caption);
  const int TH = caption.isEmpty() ? 0 : fm.height();
  const bool down = state == 2;
  const TButtonPlacement at = PlaceGlyphAndCaption(W, H, TW, TH, look.Glyph.width(), look.Glyph.height(), !caption.isEmpty(),
                                                   look.Layout, look.Spacing, down);
  if (!look.Glyph.isNull()) {
    QPixmap glyph = QPixmap::fromImage(w.isEnabled() ? look.Glyph : DisabledGlyph(look.Glyph));
    // The mask is taken from the original glyph even when the pale copy is drawn. Every pixel with
    // the colour of the top-left pixel becomes transparent.
    if (look.TransparentGlyph) glyph.setMask(QBitmap::fromImage(look.Glyph.createMaskFromColor(look.Glyph.pixel(0, 0), Qt::MaskInColor)));
    p.drawPixmap(at.GlyphX, at.GlyphY, glyph);
  }
  if (!caption.isEmpty()) {
    p.setPen(SkinQColor(c.Text));
    // TextDontClip keeps a caption wider than its measured box from being cut off.
    p.drawText(QRect(at.TextX, at.TextY, TW, TH), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, caption);
  }
  p.setPen(QPen(SkinQColor(c.Border), 0));
  p.setBrush(Qt::NoBrush);
  // With a cosmetic pen, a rectangle of W-1 by H-1 covers exactly the outer ring of pixels.
  p.drawRect(0, 0, W - 1, H - 1);
  // The edges sit one pixel inside the border: light on the left and top, dark on the right and
  // bottom. The shortened lines leave the corners to only one of them.
  if (look.Ctl3D) {
    Line(p, SkinQColor(c.Light), 1, H - 2, 1, 1);
    Line(p, SkinQColor(c.Light), 1, 1, W - 1, 1);
    Line(p, SkinQColor(c.Dark), W - 2, 1, W - 2, H - 2);
    Line(p, SkinQColor(c.Dark), W - 2, H - 2, 1, H - 2);
  }
  if (focusRect) {
    p.setPen(QPen(SkinQColor(focusColour), 0, focusStyle));
    // The focus rectangle is inset three pixels and covers columns 3 to W-4.
    p.drawRect(3, 3, W - 7, H - 7);
  }
}

}  // namespace

// Both parts start centred on their own size. Each then moves by half the other's size, and the
// spacing is split between them. Example with blGlyphLeft, W 75, TW 30, GW 16, S 4: TextX = 22,
// GlyphX = 22 - 8 - 2 = 12, TextX = 22 + 8 + 2 = 32. That gives a glyph at 12 to 27, a 4-pixel
// gap, and text at 32 to 61, centred as a whole.
TButtonPlacement PlaceGlyphAndCaption(int W, int H, int TW, int TH, int GW, int GH, bool hasCaption,
                                      TButtonLayout layout, int S, bool down) {
  TButtonPlacement r;
  r.TextX = (W - TW) / 2;
  r.TextY = (H - TH) / 2;
  if (GW > 0 && GH > 0) {
    switch (layout) {
      case TButtonLayout::blGlyphLeft:
        r.GlyphY = (H - GH) / 2;
        r.GlyphX = r.TextX - GW / 2;
        r.TextX += GW / 2;
        if (hasCaption) {
          r.GlyphX -= S / 2 + S % 2;
          r.TextX += S / 2;
        }
        break;
      case TButtonLayout::blGlyphRight:
        r.GlyphY = (H - GH) / 2;
        r.GlyphX = r.TextX + TW - GW / 2;
        // Division truncates toward zero, so (-GW)/2 equals -(GW/2) for odd widths too.
        r.TextX += (-GW) / 2;
        if (hasCaption) {
          r.GlyphX += S / 2 + S % 2;
          r.TextX += (-S) / 2;
        }
        break;
      case TButtonLayout::blGlyphTop:
        r.GlyphX = (W - GW) / 2;
        // Only the top layout takes off GH % 2. An odd glyph height pushes the glyph one pixel
        // higher than an even one.
        r.GlyphY = r.TextY - GH / 2 - GH % 2;
        r.TextY += GH / 2;
        if (hasCaption) {
          r.GlyphY -= S / 2 + S % 2;
          r.TextY += S / 2;
        }
        break;
      case TButtonLayout::blGlyphBottom:
        r.GlyphX = (W - GW) / 2;
        r.GlyphY = r.TextY + TH - GH / 2;
        r.TextY += (-GH) / 2;
        if (hasCaption) {
          r.GlyphY += S / 2 + S % 2;
          r.TextY += (-S) / 2;
        }
        break;
    }
    // A pressed button moves its glyph one pixel right and down, but only when there is a glyph;
    // the text moves below in any case.
    if (down) {
      ++r.GlyphX;
      ++r.GlyphY;
    }
  }
  if (down) {
    ++r.TextX;
    ++r.TextY;
  }
  return r;
}

// ---- TXiPanel ----

TXiPanel::TXiPanel(QWidget* parent) : QFrame(parent) {
  Colours_.Dark = 0;
  Colours_.Light = 0xC0C0C0;
  SetColorScheme(TDialogScheme::dsMine);
}

void TXiPanel::SetColorScheme(TDialogScheme scheme) {
  Scheme_ = scheme;
  LoadDialogScheme(scheme, Colours_);
  update();
}

void TXiPanel::SetIndexedColor(int index, TColour colour) {
  switch (index) {
    case 0: Colours_.Face = colour; break;
    case 1: Colours_.Gradient = colour; break;
    case 2: Colours_.Light = colour; break;
    case 3: Colours_.Dark = colour; break;
    default: break;
  }
  // Any index, even one outside 0 to 3 that changes no colour, makes the scheme custom.
  Scheme_ = TDialogScheme::dsCustom;
  update();
}

void TXiPanel::SetFillDirection(TFillDirection direction) {
  FillDirection = direction;
  update();
}

void TXiPanel::SetCaption(const QString& caption) {
  Caption_ = caption;
  update();
}

void TXiPanel::paintEvent(QPaintEvent*) {
  const int CW = width(), CH = height();
  QPainter p(this);
  PaintGradientLines(p, GradientLines(0, 0, CW, CH, Colours_.Face, Colours_.Gradient, FillDirection));
  if (!Caption_.isEmpty()) {
    const QFontMetrics fm(font());
    const int TW = fm.horizontalAdvance(Caption_);
    const bool both = BevelInner != TPanelBevel::bvNone && BevelOuter != TPanelBevel::bvNone;
    int x = (CW - TW) / 2;
    // Without AlignLeft or AlignRight the caption stays centred. Left alignment with BevelWidth 1
    // gives x = 3, or x = 4 when both bevels are drawn.
    if (CaptionAlignment & Qt::AlignLeft) x = BevelWidth + 2 + (both ? BevelWidth : 0);
    else if (CaptionAlignment & Qt::AlignRight) x = CW - BevelWidth - 2 - TW - (both ? BevelWidth : 0);
    const int y = (CH - fm.height()) / 2;
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(x, y, TW + 1, fm.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Caption_);
  }
  // Each ring i is one pixel wide. The top and left take the first colour, the right and bottom
  // the second, so a lowered bevel is dark at the top-left.
  auto bevel = [&](TPanelBevel kind, int start) {
    if (kind == TPanelBevel::bvNone) return;
    const QColor first = SkinQColor(kind == TPanelBevel::bvLowered ? Colours_.Dark : Colours_.Light);
    const QColor second = SkinQColor(kind == TPanelBevel::bvLowered ? Colours_.Light : Colours_.Dark);
    for (int i = start; i < start + BevelWidth; ++i) {
      p.setPen(QPen(first, 0));
      p.drawLine(i, i, CW - i - 1, i);
      p.drawLine(i, i, i, CH - i - 1);
      p.setPen(QPen(second, 0));
      p.drawLine(CW - i - 1, i, CW - i - 1, CH - i - 1);
      p.drawLine(i, CH - i - 1, CW - i - 1, CH - i - 1);
    }
  };
  bevel(BevelOuter, 0);
  // The inner bevel starts inside the outer one's rings, or at the edge when there is no outer
  // bevel.
  bevel(BevelInner, BevelOuter != TPanelBevel::bvNone ? BevelWidth : 0);
}

// ---- TXiGroupButton ----

TXiGroupButton::TXiGroupButton(QWidget* parent) : QToolButton(parent) {
  resize(75, 25);
  SetColorScheme(TButtonScheme::bsFlatBlue);
  // A check mark set by code is the button's down state.
  connect(this, &QAbstractButton::toggled, this, [this](bool checked) { WriteDown(checked); });
}

void TXiGroupButton::SetColorScheme(TButtonScheme scheme) {
  Look_.Scheme = scheme;
  LoadButtonScheme(scheme, Look_.Colours);
  update();
}

void TXiGroupButton::SetIndexedColor(int index, TColour colour) {
  // Only indices 0 to 23 are stored, but any index makes the scheme custom.
  if (index >= 0 && index < 24) ButtonColourAt(Look_.Colours, index) = colour;
  Look_.Scheme = TButtonScheme::bsCustom;
  update();
}

void TXiGroupButton::WriteGradient(bool value) {
  Look_.Colours.GradientFace = value;
  update();
}

void TXiGroupButton::WriteGlyph(const QImage& glyph) {
  Look_.Glyph = glyph;
  update();
}

void TXiGroupButton::SetButtonLayout(TButtonLayout layout) {
  Look_.Layout = layout;
  update();
}

void TXiGroupButton::WriteDown(bool value) {
  // The shared WriteDown reports whether the state changed. When it did not, nothing is repainted
  // or emitted.
  if (!trevona::WriteDown(State_, value)) return;
  if (isCheckable() && isChecked() != value) {
    // The blocker keeps toggled from running the constructor's lambda, which would call WriteDown
    // again. It is released before StateChange is emitted.
    const QSignalBlocker block(this);
    setChecked(value);
  }
  update();
  emit StateChange();
}

void TXiGroupButton::paintEvent(QPaintEvent*) {
  // A group button takes the focus from Tab alone, never from a click: the
  // dotted rectangle shows where the keys go.
  PaintButton(*this, Look_, State_.State, hasFocus(), Look_.Colours.Focus, Qt::DotLine, text());
}

void TXiGroupButton::enterEvent(QEnterEvent* event) {
  QToolButton::enterEvent(event);
  MouseEnter(State_);
  repaint();
}

void TXiGroupButton::leaveEvent(QEvent* event) {
  QToolButton::leaveEvent(event);
  // MouseLeave decides whether the look changed and a repaint is needed.
  if (MouseLeave(State_)) repaint();
}

void TXiGroupButton::mousePressEvent(QMouseEvent* event) {
  // For the left button the base handler is skipped, so Qt's own pressed state and signals do not
  // run; State_ alone holds the press.
  if (event->button() != Qt::LeftButton || !isEnabled()) {
    QToolButton::mousePressEvent(event);
    return;
  }
  State_.Enabled = true;
  const bool before = State_.Down;
  // WasDown records whether the button was already down before this press, so the release can
  // decide whether to raise it again.
  State_.WasDown = State_.Down;
  if (!State_.Down) WriteDown(true);
  if (before != State_.Down) update();
  event->accept();
}

void TXiGroupButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) {
    QToolButton::mouseReleaseEvent(event);
    return;
  }
  // The press kept WasDown; the release decides whether the button stays.
  // A checkable button outside any group toggles, as a group of one that
  // may be all up.
  TGroupButtonState s = State_;
  // A copy is worked on, so the group-of-one settings never reach State_.
  if (isCheckable() && !s.Grouped) {
    s.Grouped = true;
    s.AllowAllUp = true;
  }
  TReleaseResult r = MouseUp(s);
  // Only a button that really is grouped releases others, never the group of one made above.
  r.ReleaseGroup = r.ReleaseGroup && State_.Grouped;
  // The result goes through WriteDown so the check mark and StateChange follow it.
  if (s.Down != State_.Down) WriteDown(s.Down);
  if (r.ReleaseGroup && parentWidget()) {
    // The group is every other TXiGroupButton under the same parent with the same GroupIndex that
    // is grouped and down.
    for (QObject* child : parentWidget()->children()) {
      auto* other = qobject_cast<TXiGroupButton*>(child);
      if (other && other != this && other->Grouped() && other->GroupIndex == GroupIndex && other->Down())
        other->WriteDown(false);
    }
  }
  event->accept();
  // clicked is emitted by hand because the base release handler is skipped for the left button.
  if (r.Click) emit clicked(isCheckable() ? isChecked() : false);
}

void TXiGroupButton::changeEvent(QEvent* event) {
  QToolButton::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) {
    State_.Enabled = isEnabled();
    // When enabled state changes, a plain button that is neither grouped nor checkable is raised.
    if (!State_.Grouped && !isCheckable()) WriteDown(false);
    update();
  }
}

// ---- TXiButton ----

TXiButton::TXiButton(QWidget* parent) : QPushButton(parent) {
  resize(75, 25);
  SetColorScheme(TButtonScheme::bsFlatBlue);
  for (int i : {7, 13, 19}) ButtonColourAt(Look_.Colours, i) = 0xFFFFFF;
  connect(this, &QAbstractButton::clicked, this, &TXiButton::OnClicked);
  // The filter on the parent lets Escape pressed there reach eventFilter.
  if (parent) parent->installEventFilter(this);
}

void TXiButton::SetColorScheme(TButtonScheme scheme) {
  Look_.Scheme = scheme;
  LoadButtonScheme(scheme, Look_.Colours);
  update();
}

void TXiButton::SetIndexedColor(int index, TColour colour) {
  // Indices 0 to 24 are stored here, one more than the group button takes.
  if (index >= 0 && index <= 24) ButtonColourAt(Look_.Colours, index) = colour;
  Look_.Scheme = TButtonScheme::bsCustom;
  update();
}

void TXiButton::WriteGradient(bool value) {
  Look_.Colours.GradientFace = value;
  update();
}

void TXiButton::WriteGlyph(const QImage& glyph) {
  Look_.Glyph = glyph;
  update();
}

void TXiButton::OnClicked() {
  State_ = 0;
  repaint();
  // Only a nonzero ModalResult closes the window, and only when the window is a QDialog.
  if (ModalResult != 0)
    if (auto* dialog = qobject_cast<QDialog*>(window())) dialog->done(ModalResult);
}

void TXiButton::paintEvent(QPaintEvent*) {
  // With FocusWin set, no focus rectangle is drawn.
  PaintButton(*this, Look_, State_, !FocusWin && hasFocus(), Look_.Colours.Focus, FocusStyle, text());
}

void TXiButton::enterEvent(QEnterEvent* event) {
  QPushButton::enterEvent(event);
  // Coming back in while the mouse is still held shows the down look again.
  State_ = Pressed_ ? 2 : 1;
  repaint();
}

void TXiButton::leaveEvent(QEvent* event) {
  QPushButton::leaveEvent(event);
  State_ = 0;
  repaint();
}

void TXiButton::mousePressEvent(QMouseEvent* event) {
  QPushButton::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  Pressed_ = true;
  State_ = 2;
  repaint();
}

void TXiButton::mouseReleaseEvent(QMouseEvent* event) {
  Pressed_ = false;
  const QPoint at = event->position().toPoint();
  // Only a release strictly inside the button, edge pixels left out, resets the look. The flag is
  // cleared before the base handler, which may emit clicked.
  if (at.x() > 0 && at.x() < width() && at.y() > 0 && at.y() < height()) State_ = 0;
  QPushButton::mouseReleaseEvent(event);
  repaint();
}

void TXiButton::keyPressEvent(QKeyEvent* event) {
  // Space only shows the down look on its first press; the base handler does the clicking.
  if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
    State_ = 2;
    repaint();
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Return clicks the focused button, but not with Shift, Ctrl or Alt held.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      click();
      event->accept();
    } else {
      event->ignore();
    }
    return;
  }
  QPushButton::keyPressEvent(event);
}

void TXiButton::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
    State_ = 0;
    repaint();
  }
  QPushButton::keyReleaseEvent(event);
}

void TXiButton::focusInEvent(QFocusEvent* event) {
  QPushButton::focusInEvent(event);
  repaint();
}

void TXiButton::focusOutEvent(QFocusEvent* event) {
  QPushButton::focusOutEvent(event);
  // Losing focus while Space is held would otherwise leave the button drawn down.
  State_ = 0;
  repaint();
}

bool TXiButton::eventFilter(QObject* watched, QEvent* event) {
  // Escape anywhere on the dialog clicks the cancel button, unless a
  // modifier is held.
  if (Cancel && event->type() == QEvent::KeyPress && isEnabled() && isVisible()) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
      click();
      // Returning true consumes the key, so the parent never handles that Escape.
      return true;
    }
  }
  return QPushButton::eventFilter(watched, event);
}

// ---- TXiProgressBar ----

TXiProgressBar::TXiProgressBar(QWidget* parent) : QWidget(parent) {
  resize(200, 16);
  SetColorScheme(TProgressScheme::csDesert);
}

void TXiProgressBar::SetColorScheme(TProgressScheme scheme) {
  Scheme_ = scheme;
  LoadProgressScheme(scheme, Colours_);
  update();
}

void TXiProgressBar::SetIndexedColor(int index, TColour colour) {
  switch (index) {
    case 0: Colours_.Border = colour; break;
    case 10: Colours_.BackFace = colour; break;
    case 11: Colours_.BackGrad = colour; break;
    case 20: Colours_.ForeFace = colour; break;
    case 21: Colours_.ForeGrad = colour; break;
    default: break;
  }
  Scheme_ = TProgressScheme::csCustom;
  update();
}

void TXiProgressBar::SetMin(int value) {
  // Min may not pass Max, and Max may not fall below Min. A refused value changes nothing and
  // nothing is repainted.
  if (value > Max_) return;
  Min_ = value;
  repaint();
}

void TXiProgressBar::WriteMax(int value) {
  if (value < Min_) return;
  Max_ = value;
  repaint();
}

void TXiProgressBar::WritePosition(int value) {
  // Position is held to Min alone here; a value above Max is stored as given, as StepIt may also
  // do.
  if (value < Min_) return;
  Position_ = value;
  repaint();
}

void TXiProgressBar::SetStep(int value) {
  Step_ = value;
  repaint();
}

void TXiProgressBar::StepIt() {
  Position_ += Step_;
  repaint();
}

void TXiProgressBar::SetOrientation(Qt::Orientation orientation) {
  Orientation_ = orientation;
  update();
}

void TXiProgressBar::SetTextPrefix(const QString& text) {
  Prefix_ = text;
  repaint();
}

void TXiProgressBar::SetTextSuffix(const QString& text) {
  Suffix_ = text;
  repaint();
}

QString TXiProgressBar::Text() const {
  return QString::fromStdString(ProgressText(Position_, Prefix_.toStdString(), Suffix_.toStdString()));
}

void TXiProgressBar::paintEvent(QPaintEvent*) {
  // PaintCount counts only paints of a visible bar.
  if (!isVisible()) return;
  ++PaintCount;
  const int BW = width(), BH = height();
  // The whole bar is drawn into a white RGB32 image first and reaches the widget in one drawImage.
  QImage bitmap(BW, BH, QImage::Format_RGB32);
  bitmap.fill(Qt::white);
  {
    QPainter p(&bitmap);
    if (Orientation_ == Qt::Horizontal) {
      const int fill = ProgressFillHorizontal(BW, Position_, Min_, Max_);
      // The background sits one pixel inside the border. The filled part starts at the edge, and
      // the border is drawn over it afterwards.
      PaintGradientLines(p, GradientLines(1, 1, BW - 1, BH - 1, Colours_.BackFace, Colours_.BackGrad, TFillDirection::fdVertical));
      if (fill > 0)
        PaintGradientLines(p, GradientLines(0, 0, fill, BH, Colours_.ForeFace, Colours_.ForeGrad, TFillDirection::fdVertical));
    } else {
      const int top = ProgressFillTop(BH, Position_, Min_, Max_);
      PaintGradientLines(p, GradientLines(1, 1, BW - 1, BH, Colours_.BackFace, Colours_.BackGrad, TFillDirection::fdHorizontal));
      // The vertical bar fills from top down to the bottom, so top equal to BH means nothing is
      // filled.
      if (top < BH)
        PaintGradientLines(p, GradientLines(0, top, BW, BH, Colours_.ForeFace, Colours_.ForeGrad, TFillDirection::fdHorizontal));
    }
    p.setPen(QPen(SkinQColor(Colours_.Border), 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, BW - 1, BH - 1);
    const QString text = Text();
    const QFontMetrics fm(font());
    p.setFont(font());
    p.setPen(Qt::black);
    // The baseline centres the text: with BH 16, height 13 and ascent 10, y = 8 - 6 + 10 = 12. The
    // text is black in every scheme.
    p.drawText(BW / 2 - fm.horizontalAdvance(text) / 2, BH / 2 - fm.height() / 2 + fm.ascent(), text);
  }
  QPainter(this).drawImage(0, 0, bitmap);
}

}  // namespace trevona
