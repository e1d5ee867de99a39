#pragma once
// "Trevona Nesting Output": one nested sheet at a time with its material,
// number, size and yield; paging round the sheets, saving the nest to the
// shop's folder and printing the sheet shown.
#include <QRect>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "cnc/DXF.h"
#include "cnc/NestOutput.h"

class QLabel;
class QTimer;
class QToolButton;

namespace trevona {

// What is said of a nest whose DXF run was made from a cabinet or project
// changed since: the line the window shows above the sheet and prints
// under it, and what Save Nest says in place of saving. Both empty while
// the nest stands; a nest that stands may still have a line (the cabinet
// it is of, when the editor holds another), and is saved as any other.
struct TNestNotCurrent {
  std::string Notice, NotSaved;
};

class TNestForm : public QWidget {
  Q_OBJECT
 public:
  TNestForm(TDXF& dxf, IPrinter& printer, std::filesystem::path dataFolder, QWidget* parent = nullptr);

  // Shows every message of the window; the program passes its message box.
  std::function<void(const TNestMessage&)> Notify;
  // Asks a yes/no question; true for yes.
  std::function<bool(const std::string&)> Ask;
  // Asks a yes/no question that Escape or the close box leave without an
  // answer: the command that asked then does nothing.
  TAskOrCancel AskOrCancel;
  // Lets the person choose the folder nests are saved to, when none is.
  std::function<void()> ChooseSaveFolder;
  // A print that stopped before it began (its layout could not be read):
  // the program drops what it says of an earlier print.
  std::function<void()> PrintStopped;
  // What the nest was made from, asked whenever the window shows, pages,
  // saves or prints it, and while it stands open. Unset: it always stands.
  std::function<TNestNotCurrent()> NotCurrent;
  // The unit mode lengths are shown in now, and whether fractions go to
  // 1/32: the header and the questions follow Views as every length does.
  // Unset: the mode the nest was made in.
  std::function<std::pair<TUnitMode, bool>()> UnitsNow;
  // Where sheets and labels print; the program's printer unless told.
  void PrintTo(IPrinter& printer) { Printer_ = &printer; }

  TLabelFormat Format;

  // Reads "LableFormat.txt" and reports a fault through Notify.
  bool ReadLabelFormat();
  // The stop of the last nesting by a part larger than its sheet, in the
  // information box; nothing when the nesting was not stopped.
  void ShowNestStop();
  // The nesting result: the oversize or empty message, else the first sheet.
  void ShowNest();
  void GoForward();
  void GoBack();
  void SaveNestClicked();
  void PrintSheetClicked();
  // Prints the label lines of the last nesting.
  void PrintLabels();
  // The page shown again where what it says has changed since: the nest's
  // source, or the unit mode.
  void LookAgain();

  int Page() const { return Page_; }
  const TSheetPage& Shown() const { return Shown_; }
  // Inches per pixel of the sheet drawn now.
  double DrawScale() const { return Scale_; }
  // The sheet's edge on the window: its corners are the corners of the
  // sheet drawing, its sides the pixels drawn.
  QRect SheetOutline() const;
  QLabel* StockType() const { return StockType_; }
  QLabel* SheetNumber() const { return SheetNumber_; }
  QLabel* WidthValue() const { return WidthValue_; }
  QLabel* LengthValue() const { return LengthValue_; }
  QLabel* NestYield() const { return NestYield_; }
  QToolButton* Button(const char* name) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ShowPage();
  // Whether the nest may be saved or printed (`act`: "saves", "prints")
  // as it is: it was laid out for the router bit, kerf and sheets set now,
  // or the person, told that it was not, keeps it (No). On Yes its parts
  // are nested again with the present settings, the new nest shown and
  // said to be unsaved; a question left unanswered does nothing.
  bool KeptForTheSettings(const std::string& act);
  // The project (or cabinet) the nest was made of, for the names of prints.
  std::string JobName() const;
  void Say(const TNestMessage& m) {
    if (m && Notify) Notify(m);
  }
  TNestNotCurrent NotCurrentNow() const { return NotCurrent ? NotCurrent() : TNestNotCurrent{}; }
  // The nest's sizes and stocks in the unit mode in force.
  void TakeUnitsNow();

  TDXF& Dxf_;
  IPrinter* Printer_;
  std::filesystem::path Data_;
  int Page_ = 0;
  bool Printing_ = false;
  TSheetPage Shown_;
  double Scale_ = 0.1;
  std::string ShownBytes_;
  QLabel *StockType_, *SheetNumber_, *WidthValue_, *LengthValue_, *NestYield_;
  // Over the page of a sheet whose file could not be written.
  QLabel* NotWritten_;
  bool ShownNotWritten_ = false;
  // The sheet's file was written, then changed or taken out since.
  bool ShownChanged_ = false;
  // The line above the sheet of a nest made before its parts changed.
  QLabel* NotCurrent_;
  std::string ShownNotice_;
  // While the window is open, what the nest was made from is looked at
  // again now and then: a change in the main window beside it is said here
  // without a click.
  QTimer* Watch_;
};

}  // namespace trevona
