// The CNC steps of the main window: the nesting after a DXF run, its output
// window, the label sheets and the label layout file.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <optional>
#include <QDesktopServices>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>

#include "cnc/CNCSettings.h"
#include "cnc/DXF.h"
#include "cnc/qt/NestForm.h"
#include "cabinet/CabinetRecord.h"
#include "cabinet/CabinetSession.h"
#include "dialogs/FileDialogs.h"
#include "cabinet/WoodForm.h"
#include <cmath>
#include "platform/NumberText.h"
#include "platform/qt/QtPrinter.h"
#include "ui/MainForm.h"

namespace trevona {

namespace {

// While the nesting runs the program's own windows take no input and the
// wait cursor shows; other programs stay usable.
class TOwnInputBlock {
 public:
  // Blocking disables each top-level window that is enabled now and remembers it; a second block
  // while some are remembered returns at once. Unblocking re-enables only the remembered windows,
  // skipping any destroyed since, and restores the cursor only when this object set it, so the
  // override cursor stack stays balanced.
  void Set(bool on) {
    if (on) {
      if (!Blocked_.empty()) return;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isEnabled()) {
          w->setEnabled(false);
          Blocked_.push_back(w);
        }
      QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
      Cursor_ = true;
    } else {
      for (const QPointer<QWidget>& w : Blocked_)
        if (w) w->setEnabled(true);
      Blocked_.clear();
      if (Cursor_) QApplication::restoreOverrideCursor();
      Cursor_ = false;
    }
  }

 private:
  // Guarded pointers: a window destroyed during the nesting becomes null instead of dangling.
  std::vector<QPointer<QWidget>> Blocked_;
  bool Cursor_ = false;
};

}  // namespace

void TMainForm::CreateCnc() {
  // The session reads and writes the router bit and kerf held in DXF1_ itself, so a change made
  // through either is seen by both.
  Session_->BitDiameter = &DXF1_->BitDiameter;
  Session_->Kerf = &DXF1_->Kerf;

  // The stock sheets of the nesting follow the material editor: read at
  // start-up and rebuilt whenever a selected sheet size changes. Bit, kerf
  // and nest folder are read with them (a missing or damaged file keeps the
  // values); the start-up check reports a file that cannot be read.
  TWoodServices& wood = WoodForm_->Services;
  // The wood form passes length then width; the DXF call takes width then length, hence the
  // swapped order.
  wood.SetDefaultSheet = [this](double length, double width) { DXF1_->SetDefaultSheet(width, length); };
  // The first build is the start-up's: values of the file no router can use
  // are told then (a file that cannot be read is told by the start-up check).
  wood.BuildSheetSelect = [this, started = false]() mutable {
    const TWoodForm& w = *WoodForm_;
    TSelectedSheets sheets;
    sheets.Materials = w.SelectedWoodReal;
    sheets.Widths = w.WidthList;
    sheets.Lengths = w.LengthList;
    sheets.DefaultWidth = w.DefaultSheetWidth;
    sheets.DefaultLength = w.DefaultSheetLength;
    const std::string message = BuildSheetSelect(Session_->DataFolder, *DXF1_, sheets);
    if (started) return;
    started = true;
    if (!message.empty() && ReadTextList(Session_->DataFolder / "CNCSettings.inf")) XiDialog1_.ShowWarningBox(message);
  };

  // The single-shot clock runs NestClockTimer about 10 ms after it is started.
  auto* clock = new QTimer(this);
  clock->setObjectName("NestClock");
  clock->setSingleShot(true);
  clock->setInterval(10);
  connect(clock, &QTimer::timeout, this, &TMainForm::NestClockTimer);

  // One block object is shared by every copy of the OnBusy callback, so on and off act on the same
  // list of windows.
  auto block = std::make_shared<TOwnInputBlock>();
  DXF1_->OnBusy = [block](bool on) { block->Set(on); };
  DXF1_->OnProgress = [this] {
    // Each progress report moves the bar one step.
    if (auto* bar = findChild<QProgressBar*>("ProgressBar")) bar->setValue(bar->value() + 1);
  };

  // An action with the same object name is reused instead of duplicated, so CncAction finds a
  // single action per name; the handler is connected on each call.
  auto action = [this](const char* name, const char* caption, void (TMainForm::*handler)()) {
    QAction* a = nullptr;
    for (QAction* existing : actions())
      if (existing->objectName() == name) a = existing;
    if (!a) {
      a = new QAction(QString::fromUtf8(caption), this);
      a->setObjectName(name);
      addAction(a);
    }
    connect(a, &QAction::triggered, this, handler);
  };
  // The caption is the name itself, and the name is what CncValueExecute looks up in
  // kValueCommands, so each name here must match an Action there.
  for (const char* name : {"HoleRadius", "HoleToFront", "HoleToBack", "HoleDepth", "HoleSpace", "EdgeBanding",
                           "RouterBitSize", "KerfSetting"}) {
    QAction* a = nullptr;
    for (QAction* existing : actions())
      if (existing->objectName() == name) a = existing;
    if (!a) {
      a = new QAction(QString::fromUtf8(name), this);
      a->setObjectName(name);
      addAction(a);
    }
    const std::string command = name;
    connect(a, &QAction::triggered, this, [this, command] { CncValueExecute(command); });
  }
  action("PrintSheetLables", "DXF Nesting Lables", &TMainForm::PrintSheetLablesExecute);
  action("DXFNestPath", "DXF Nesting Export Path", &TMainForm::DXFNestPathExecute);
  action("DadoRabbetOverCut", "Dado/Rabbet  OverCut: 0.025", &TMainForm::DadoRabbetOverCutExecute);
  action("LineBoreEnable", "Line Bore Enable (Shelves Adjustable)", &TMainForm::LineBoreEnableExecute);
  action("FiftyPercentDado", "Bottom %50 Dado", &TMainForm::FiftyPercentDadoExecute);
  action("SpaceBalls", "Raised Panels (Use Space Balls)", &TMainForm::SpaceBallsExecute);
  action("EditLableFormat", "Edit DXF Nesting Lable Format", &TMainForm::EditLableFormatExecute);
}

namespace {

// One numeric menu command: the action's object name, the dialog title, where the value is kept,
// whether the fraction mode is switched off while it is asked, the caption prefix and the check
// the value must pass.
struct TValueCommand {
  const char* Action;
  const char* Prompt;
  int Slot;  // thickness slot of the cabinet; -1 the router bit, -2 the kerf
  bool Millimetres;
  const char* Prefix;
  TCncValue Check;
};

// CncValueExecute picks the entry whose Action equals the command name; the RouterBitSize and
// KerfSetting rows keep their values in DXF1_ rather than in the cabinet record.
constexpr TValueCommand kValueCommands[] = {
    {"HoleRadius", "Hole Diameter:", Machining::HoleDiameter, true, "Hole Diameter: (mm) ", TCncValue::HoleDiameter},
    {"HoleToFront", "First Hole Position:", Machining::FirstHole, true, "First Hole Position: (mm) ",
     TCncValue::HoleFront},
    {"HoleToBack", "Second Hole Position:", Machining::SecondHole, true, "Second Hole Position: (mm) ",
     TCncValue::HoleBack},
    {"HoleDepth", "Hole Depth:", Machining::HoleDepth, false, "Hole Depth: ", TCncValue::HoleDepth},
    {"HoleSpace", "Hole Spacing:", Machining::HoleSpacing, true, "Hole Spacing:(mm) ", TCncValue::HoleSpacing},
    {"EdgeBanding", "EndPoint:", Machining::BlindEndPoint, false, "Blind Dado/Rabbet EndPoint: ",
     TCncValue::EndPoint},
    {"RouterBitSize", "Bit Size:", -1, false, "Router Bit Size: ", TCncValue::BitDiameter},
    {"KerfSetting", "Kerf:", -2, false, "Kerf Setting: ", TCncValue::Kerf},
};

}  // namespace

// The fraction mode is saved before the dialog and restored right after it, before any later
// return, so a cancelled or refused entry leaves it as it was.
void TMainForm::CncValueExecute(const std::string& action) {
  const TValueCommand* c = nullptr;
  for (const TValueCommand& v : kValueCommands)
    if (action == v.Action) c = &v;
  if (!c) return;
  TCabinetRecord& cab = Session_->CurrentCabinet;
  // A reference: storing the entered value later writes the record slot or the DXF field directly.
  double& value = c->Slot >= 0 ? cab.thk[c->Slot] : (c->Slot == -1 ? DXF1_->BitDiameter : DXF1_->Kerf);
  const bool fractions = Fraction1_.FractionOn;
  // Hole positions are entered in whole millimetres in the fraction mode.
  if (c->Millimetres) Fraction1_.FractionOn = false;
  Fraction1_.Title = c->Prompt;
  // The value is split for the dialog: 12.75 gives DataWhole 12 and DataFraction 0.75.
  Fraction1_.DataWhole = std::trunc(value);
  Fraction1_.DataFraction = value - Fraction1_.DataWhole;
  const bool answered = Fraction1_.Execute();
  const double entered = Fraction1_.RealValue;
  const std::string text = Fraction1_.ReturnData;
  Fraction1_.FractionOn = fractions;
  if (!answered) return;  // unreadable text: the value stays
  // A non-empty text from CheckCncValue refuses the value; the old value stays and the text is
  // shown.
  if (const std::string refused = CheckCncValue(c->Check, entered); !refused.empty()) {
    XiDialog1_.ShowErrorBox(refused);
    return;
  }
  value = entered;
  // The caption shows the text as typed, after the command's prefix, not a reformatted number.
  for (QAction* a : actions())
    if (a->objectName() == c->Action) a->setText(QString::fromStdString(c->Prefix + text));
  Session_->ShowOptionCaptions();
  // Only the bit and kerf are saved to the CNC settings file; slot values stay in the cabinet
  // record.
  if (c->Slot < 0) {
    if (const std::string e = WriteCNCSettings(Session_->DataFolder, *DXF1_); !e.empty()) XiDialog1_.ShowErrorBox(e);
  }
  if (auto* clock = findChild<QTimer*>("CalculateCabinetClock")) clock->start();
}

// The first action with that object name, or null.
QAction* TMainForm::CncAction(const char* name) const {
  for (QAction* a : actions())
    if (a->objectName() == name) return a;
  return nullptr;
}

void TMainForm::DadoRabbetOverCutExecute() {
  double& overCut = Session_->CurrentCabinet.thk[Machining::OverCut];
  std::optional<std::string> text;
  // A set AskOverCut hook replaces the dialog; an empty optional from it leaves the value
  // unchanged.
  if (AskOverCut) {
    text = AskOverCut(FloatText(overCut));
  } else {
    // The box's exec result is not read: the edit's text is taken however the box closes, so
    // closing it untouched hands back the current value's text.
    QDialog box(this, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    box.setWindowTitle("OverCut");
    box.move(QCursor::pos() + QPoint(0, 80));
    auto* edit = new QLineEdit(QString::fromStdString(FloatText(overCut)), &box);
    edit->setObjectName("EditWindow");
    edit->setMaxLength(5);
    QFont f("Tahoma", 8);
    f.setBold(true);
    edit->setFont(f);
    auto* layout = new QVBoxLayout(&box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    connect(edit, &QLineEdit::returnPressed, &box, &QDialog::accept);
    box.exec();
    text = edit->text().toStdString();
  }
  if (!text) return;
  // OverCutFromText also gets the current value; its Value is stored even when a Message comes
  // back, and the message is shown after the captions are refreshed.
  const TOverCut r = OverCutFromText(*text, overCut);
  overCut = r.Value;
  Session_->ShowOptionCaptions();
  if (!r.Message.empty()) XiDialog1_.ShowErrorBox(r.Message);
  if (QAction* a = CncAction("DadoRabbetOverCut"))
    a->setText(QString::fromStdString("Dado/Rabbet OverCut: " + FloatText(overCut)));
}

void TMainForm::LineBoreEnableExecute() {
  TCabinetRecord& cab = Session_->CurrentCabinet;
  QAction* a = CncAction("LineBoreEnable");
  if (!a) return;
  // Line boring needs the ShelvesAdjustable milling item at 1; otherwise the mark is reset from
  // the record and nothing is stored.
  if (cab.Milling[MillingItem::ShelvesAdjustable] != 1) {
    // The action toggled itself; the record decides.
    a->setChecked(cab.Milling[MillingSwitch::LineBoreEnable] == 1);
    XiDialog1_.ShowOkBox("For this operation to work please select shelves adjustable in milling on the right.");
    return;
  }
  cab.Milling[MillingSwitch::LineBoreEnable] = a->isChecked() ? 1 : 0;
  Session_->ShowOptionCaptions();
  if (auto* clock = findChild<QTimer*>("CalculateCabinetClock")) clock->start();
}

// Every later redraw of the menus takes its marks from the session's
// controls, so a switch that writes the record refreshes them at once; a stale
// mark would both show the wrong state and turn the next choice into no change.
void TMainForm::FiftyPercentDadoExecute() {
  if (QAction* a = CncAction("FiftyPercentDado"))
    Session_->CurrentCabinet.Milling[MillingSwitch::FiftyPercentDado] = a->isChecked() ? 1 : 0;
  Session_->ShowOptionCaptions();
}

void TMainForm::SpaceBallsExecute() {
  if (QAction* a = CncAction("SpaceBalls"))
    Session_->CurrentCabinet.Milling[MillingSwitch::SpaceBallsOff] = a->isChecked() ? 0 : 1;
  Session_->ShowOptionCaptions();
}

void TMainForm::DXFNestPathExecute() {
  TXiSaveDialog dialog = MakeDXFNestSaveDialog();
  // The dialog opens in the saved nest folder, or, with none yet, in the DXF folder under FilePath
  // after a box explains the choice.
  if (!DXF1_->NestSavePath.empty()) {
    dialog.InitialDir = DXF1_->NestSavePath;
  } else {
    XiDialog1_.ShowOkBox(
        "No path to a folder has been selected yet.\r\rPlease select a folder from the following dialog. This will be "
        "the folder always used to save files to.");
    dialog.InitialDir = DXF1_->FilePath / DXF1_->DXFFolder;
  }
  if (dialog.Execute()) {
    // A chosen folder is written to the CNC settings at once; cancelling keeps any earlier folder
    // and warns only when there is none.
    DXF1_->NestSavePath = dialog.Directory.string();
    if (const std::string e = WriteCNCSettings(Session_->DataFolder, *DXF1_); !e.empty()) XiDialog1_.ShowErrorBox(e);
  } else if (DXF1_->NestSavePath.empty()) {
    XiDialog1_.ShowOkBox(
        "A folder was not selected for the nested files to be saved to.\r\rThe save button on the nested output form "
        "cannot be used until a folder has been selected.");
  }
}

TNestForm& TMainForm::NestForm() {
  // Built on first use and kept; error messages from the nesting window get an error box, all
  // others an OK box.
  if (!NestForm_) {
    NestForm_ = std::make_unique<TNestForm>(*DXF1_, *Printer_, Session_->DataFolder);
    NestForm_->Notify = [this](const TNestMessage& m) {
      if (m.Kind == TNestMessageKind::Error) XiDialog1_.ShowErrorBox(m.Text);
      else XiDialog1_.ShowOkBox(m.Text);
    };
    NestForm_->Ask = [this](const std::string& q) { return XiDialog1_.ShowYesNoBox(q); };
  }
  return *NestForm_;
}

void TMainForm::NestClockTimer() {
  if (auto* clock = findChild<QTimer*>("NestClock")) clock->stop();
  // The label layout's messages come before the input is blocked.
  NestForm().ReadLabelFormat();
  // NestSheets reports whether sheets were nested; skipped parts are listed in one warning before
  // the question.
  const bool nested = DXF1_->NestSheets();
  if (nested) {
    if (!DXF1_->NestSkipped.empty()) {
      std::string text = "These parts were left out of the nesting:";
      for (const std::string& s : DXF1_->NestSkipped) text += "\r" + s;
      XiDialog1_.ShowWarningBox(text);
    }
    // The Yes/No captions are changed only for this question and reset right after it, so later
    // boxes keep their usual buttons.
    XiDialog1_.ButtonYes = "See Nest";
    XiDialog1_.ButtonNo = "Continue";
    const bool see = XiDialog1_.ShowYesNoBox(
        "DXF folders with files have been created for cutlist selected. Do not quit the program or the files will be "
        "deleted.\r\rRemove files from " +
        (DXF1_->FilePath / DXF1_->DXFFolder).string());
    XiDialog1_.ResetButtonCaptions();
    if (see) NestForm().ShowNest();
  } else {
    // First the stop as the nesting tells it, then the window's own word.
    NestForm().ShowNestStop();
    NestForm().ShowNest();
  }
  if (auto* bar = findChild<QProgressBar*>("ProgressBar")) bar->setValue(0);
}

void TMainForm::PrintSheetLablesExecute() {
  // An empty DXFLable stops the labels with a prompt to choose a cutlist.
  if (DXF1_->DXFLable.empty()) {
    XiDialog1_.ShowOkBox("Please select a DXF cutlist first to generate lables.");
    return;
  }
  NestForm().PrintLabels();
}

void TMainForm::EditLableFormatExecute() {
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString((Session_->DataFolder / "LableFormat.txt").string()));
  // A set OpenUrl hook replaces the desktop's default handler for the layout file.
  if (OpenUrl) OpenUrl(url);
  else QDesktopServices::openUrl(url);
}

}  // namespace trevona
