#pragma once
// The shaded lists: a drop-down list whose rows alternate between two
// shades and can carry a note shown in a hint, and a check list with a
// check column. Both take their colours from the skin when one is linked.
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <vector>

#include "dialogs/SkinColours.h"

namespace trevona {

struct TXiGradientColours;

// The colours a shaded row is painted with.
struct TShadeColours {
  TColour Back = 0xFFFFFF, Select = 0x008000, SelectText = 0xFFFFFF, Shade = 14540253, ShadeText = 0, Text = 0;
  TColour HintBack = 15658734, HintText = 0;
};
// The skin's list colours when `skin` is set, else `own`.
TShadeColours ResolveShadeColours(const TShadeColours& own, const TXiGradientColours* skin);
// Background and text of row `row`: the first row is shaded.
std::pair<TColour, TColour> ShadeRowColours(const TShadeColours& c, int row, bool highlighted);

class TShadeComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TShadeComboBox(QWidget* parent = nullptr);

  TShadeColours Own;
  const TXiGradientColours* Gradient = nullptr;
  void SetGradient(const TXiGradientColours* skin);
  const std::vector<QImage>* Images = nullptr;  // row images; not owned
  int ImageIndex = -1;
  bool NoteInList = false;
  bool Sorted = false;

  // Adds an item with its glyph and note; in a sorted list both go to the
  // item's sorted place, so a row always shows its own note.
  void AddItemWithNote(const QString& text, const QImage& glyph, const QString& note);
  QString NoteOf(int row) const;
  QStringList Notes() const;
  // The note hint of the highlighted row while the list is open (empty: hidden).
  QString HintText() const { return HintText_; }
  bool Dropped() const { return Dropped_; }

  void showPopup() override;
  void hidePopup() override;
  ~TShadeComboBox() override;

 signals:
  void DropDown();

 protected:
  void leaveEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Highlight(int row);
  void HideHint();
  QString HintText_;
  bool Dropped_ = false;
  // The note hint, a window of the box's own ("NoteHint"), made at the
  // first note shown.
  QLabel* Hint_ = nullptr;
};

class TShadeCheckBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TShadeCheckBox(QWidget* parent = nullptr);

  TShadeColours Own;
  const TXiGradientColours* Gradient = nullptr;
  void SetGradient(const TXiGradientColours* skin);
  const std::vector<QImage>* Images = nullptr;
  int ImageIndex = -1;
  bool AllowGrayed = false;
  bool Flat = true;
  bool LineHint = false;

  // Sets a row's check mark from code: no ClickCheck.
  void SetChecked(int row, bool checked);
  bool GetChecked(int row) const;
  int CheckColumnWidth() const;

 signals:
  // The user toggled the check of `row`.
  void ClickCheck(int row);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Toggle(int row);
};

}  // namespace trevona
