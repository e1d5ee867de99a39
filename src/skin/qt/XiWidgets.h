#pragma once
// The gradient-skinned controls: panel, speed button, push button and
// progress bar. Each paints itself whole; each takes the skin's colours
// through SetIndexedColor and a named scheme through SetColorScheme.
#include <QFrame>
#include <QImage>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include "skin/SkinPaint.h"
#include "dialogs/SkinColours.h"

class QPainter;

namespace trevona {

// A colour of the tables as Qt draws it (the button shadow resolved).
QColor SkinQColor(TColour colour);
// Draws gradient lines; their end points are left out.
void PaintGradientLines(QPainter& painter, const std::vector<TGradientLine>& lines);

enum class TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

class TXiPanel : public QFrame {
  Q_OBJECT
 public:
  explicit TXiPanel(QWidget* parent = nullptr);

  TPanelColours Colours() const { return Colours_; }
  TDialogScheme ColorScheme() const { return Scheme_; }
  void SetColorScheme(TDialogScheme scheme);
  // 0 face, 1 grad, 2 light, 3 dark; the scheme becomes custom.
  void SetIndexedColor(int index, TColour colour);
  TFillDirection FillDirection = TFillDirection::fdVertical;
  void SetFillDirection(TFillDirection direction);
  TPanelBevel BevelInner = TPanelBevel::bvNone, BevelOuter = TPanelBevel::bvRaised;
  int BevelWidth = 1;
  Qt::Alignment CaptionAlignment = Qt::AlignHCenter;
  void SetCaption(const QString& caption);
  QString Caption() const { return Caption_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TPanelColours Colours_;
  TDialogScheme Scheme_ = TDialogScheme::dsMine;
  QString Caption_;
};

enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// Where a button puts its glyph and caption (the paint's arithmetic).
struct TButtonPlacement {
  int GlyphX = 0, GlyphY = 0, TextX = 0, TextY = 0;
  bool operator==(const TButtonPlacement&) const = default;
};
TButtonPlacement PlaceGlyphAndCaption(int width, int height, int textWidth, int textHeight, int glyphWidth,
                                      int glyphHeight, bool hasCaption, TButtonLayout layout, int spacing, bool down);

// What the two buttons share: the 24 colours, the scheme, the glyph.
struct TButtonLook {
  TButtonColours Colours;
  TButtonScheme Scheme = TButtonScheme::bsFlatBlue;
  bool Ctl3D = true;
  TButtonLayout Layout = TButtonLayout::blGlyphLeft;
  QImage Glyph;
  int Spacing = 4;
  bool TransparentGlyph = true;
};

// The speed button of tool bars and button groups. It is a QToolButton, so
// code that holds one as such keeps working; a checkable one keeps its
// check mark equal to Down.
class TXiGroupButton : public QToolButton {
  Q_OBJECT
 public:
  explicit TXiGroupButton(QWidget* parent = nullptr);

  const TButtonLook& Look() const { return Look_; }
  void SetColorScheme(TButtonScheme scheme);
  void SetIndexedColor(int index, TColour colour);  // 0-23
  void WriteGradient(bool value);
  void WriteGlyph(const QImage& glyph);
  void SetButtonLayout(TButtonLayout layout);

  bool Down() const { return State_.Down; }
  void WriteDown(bool value);
  int State() const { return State_.State; }
  bool Grouped() const { return State_.Grouped; }
  void SetGrouped(bool grouped) { State_.Grouped = grouped; }
  int GroupIndex = 0;
  bool AllowAllUp() const { return State_.AllowAllUp; }
  void WriteAllowAllUp(bool value) { State_.AllowAllUp = value; }
  void SetHotTrack(bool value) { State_.HotTrack = value; }

 signals:
  void StateChange();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  TButtonLook Look_;
  TGroupButtonState State_;
};

// The push button of dialogs.
class TXiButton : public QPushButton {
  Q_OBJECT
 public:
  explicit TXiButton(QWidget* parent = nullptr);

  const TButtonLook& Look() const { return Look_; }
  void SetColorScheme(TButtonScheme scheme);
  void SetIndexedColor(int index, TColour colour);  // 0-24
  void WriteGradient(bool value);
  void WriteGlyph(const QImage& glyph);
  bool FocusWin = false;
  Qt::PenStyle FocusStyle = Qt::SolidLine;
  int ModalResult = 0;  // closes its dialog with this result when not 0
  bool Cancel = false;  // Escape clicks it
  int State() const { return State_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnClicked();
  TButtonLook Look_;
  int State_ = 0;
  bool Pressed_ = false;
};

class TXiProgressBar : public QWidget {
  Q_OBJECT
 public:
  explicit TXiProgressBar(QWidget* parent = nullptr);

  const TProgressColours& Colours() const { return Colours_; }
  TProgressScheme ColorScheme() const { return Scheme_; }
  void SetColorScheme(TProgressScheme scheme);
  // 0 border, 10 back face, 11 back grad, 20 fore face, 21 fore grad.
  void SetIndexedColor(int index, TColour colour);
  int Min() const { return Min_; }
  int Max() const { return Max_; }
  int Position() const { return Position_; }
  int Step() const { return Step_; }
  void SetMin(int value);
  void WriteMax(int value);
  void WritePosition(int value);
  void SetStep(int value);
  void StepIt();
  void SetOrientation(Qt::Orientation orientation);
  void SetTextPrefix(const QString& text);
  void SetTextSuffix(const QString& text);
  QString Text() const;
  int PaintCount = 0;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TProgressColours Colours_;
  TProgressScheme Scheme_ = TProgressScheme::csDesert;
  int Min_ = 0, Max_ = 100, Position_ = 0, Step_ = 10;
  Qt::Orientation Orientation_ = Qt::Horizontal;
  QString Prefix_, Suffix_;
};

}  // namespace trevona
