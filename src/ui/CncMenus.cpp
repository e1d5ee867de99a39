// The CNC steps of the main window's menus: the nesting after a DXF run,
// its output window, the CNC values and milling switches, the label sheets
// and the label layout file.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <optional>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include "cnc/CNCSettings.h"
#include "cnc/DXF.h"
#include "cnc/DXFForm.h"
#include "cnc/qt/NestForm.h"
#include "cabinet/CabinetRecord.h"
#include "cabinet/CabinetSession.h"
#include "cabinet/Fraction.h"
#include "dialogs/FileDialogs.h"
#include "dialogs/XiDialog.h"
#include "cabinet/WoodForm.h"
#include "cutlist/ListSource.h"
#include "cutlist/Wood.h"
#include <cmath>
#include "platform/NumberText.h"
#include "platform/qt/QtPrinter.h"
#include "ui/CncMenus.h"
#include "ui/FormTools.h"
#include "ui/PageHost.h"
#include "ui/ProjectPage.h"

namespace trevona {

namespace {

// While the nesting runs the program's own windows take no input and the
// wait cursor shows; other programs stay usable.
class TOwnInputBlock {
 public:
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
  std::vector<QPointer<QWidget>> Blocked_;
  bool Cursor_ = false;
};

}  // namespace

TCncMenus::TCncMenus(IPageHost& host) : Host_(host) {
  TCabinetSession& session = Host_.Session();
  TDXF& dxf = Host_.DXF1();
  QMainWindow& window = Host_.Window();
  session.BitDiameter = &dxf.BitDiameter;
  session.Kerf = &dxf.Kerf;

  // The stock sheets of the nesting follow the material editor: read at
  // start-up and rebuilt whenever a selected sheet size changes. Bit, kerf
  // and nest folder are read with them (a missing or damaged file keeps the
  // values); the start-up check reports a file that cannot be read.
  TWoodServices& wood = Host_.WoodForm().Services;
  Hook(wood.SetDefaultSheet, this, [&dxf](double length, double width) { dxf.SetDefaultSheet(width, length); });
  // The first build is the start-up's: values of the file no router can use
  // are told then (a file that cannot be read is told by the start-up check).
  Hook(wood.BuildSheetSelect, this, [this, started = false]() mutable {
    const TWoodForm& w = Host_.WoodForm();
    const TCabinetSession& session = Host_.Session();
    TSelectedSheets sheets;
    sheets.Materials = w.SelectedWoodReal;
    sheets.Widths = w.WidthList;
    sheets.Lengths = w.LengthList;
    sheets.DefaultWidth = w.DefaultSheetWidth;
    sheets.DefaultLength = w.DefaultSheetLength;
    const std::string message = BuildSheetSelect(session.DataFolder, Host_.DXF1(), sheets);
    if (started) return;
    started = true;
    // Saves of nests that did not end left their copies in the nest folders:
    // taken out now, as the next save into such a folder would.
    RemoveLeftoverNestCopies(Host_.DXF1().NestSavePath);
    if (!message.empty() && ReadTextList(session.DataFolder / "CNCSettings.inf")) Host_.XiDialog1().ShowWarningBox(message);
  });

  auto* clock = NestClock_ = new QTimer(&window);
  clock->setObjectName("NestClock");
  clock->setSingleShot(true);
  clock->setInterval(10);
  connect(clock, &QTimer::timeout, this, &TCncMenus::NestClockTimer);

  auto block = std::make_shared<TOwnInputBlock>();
  Hook(dxf.OnBusy, this, [block](bool on) { block->Set(on); });
  Hook(dxf.OnProgress, this, [this] {
    if (auto* bar = Host_.ProjectPage().ProgressBar()) bar->setValue(bar->value() + 1);
  });

  auto action = [this, &window](const char* name, const char* caption, void (TCncMenus::*handler)()) {
    QAction* a = nullptr;
    for (QAction* existing : window.actions())
      if (existing->objectName() == name) a = existing;
    if (!a) {
      a = new QAction(QString::fromUtf8(caption), &window);
      a->setObjectName(name);
      window.addAction(a);
    }
    connect(a, &QAction::triggered, this, handler);
  };
  for (const char* name : {"HoleRadius", "HoleToFront", "HoleToBack", "HoleDepth", "HoleSpace", "EdgeBanding",
                           "RouterBitSize", "KerfSetting"}) {
    QAction* a = nullptr;
    for (QAction* existing : window.actions())
      if (existing->objectName() == name) a = existing;
    if (!a) {
      a = new QAction(QString::fromUtf8(name), &window);
      a->setObjectName(name);
      window.addAction(a);
    }
    const std::string command = name;
    connect(a, &QAction::triggered, this, [this, command] { CncValueExecute(command); });
  }
  action("PrintSheetLables", "DXF Nesting Lables", &TCncMenus::PrintSheetLablesExecute);
  action("DXFNestPath", "DXF Nesting Export Path", &TCncMenus::DXFNestPathExecute);
  action("DadoRabbetOverCut", "Dado/Rabbet  OverCut: 0.025", &TCncMenus::DadoRabbetOverCutExecute);
  action("LineBoreEnable", "Line Bore Enable (Shelves Adjustable)", &TCncMenus::LineBoreEnableExecute);
  action("FiftyPercentDado", "Bottom %50 Dado", &TCncMenus::FiftyPercentDadoExecute);
  action("SpaceBalls", "Raised Panels (Use Space Balls)", &TCncMenus::SpaceBallsExecute);
  action("EditLableFormat", "Edit DXF Nesting Lable Format", &TCncMenus::EditLableFormatExecute);
}

TCncMenus::~TCncMenus() {
  // The material editor and the DXF writer outlive the menus.
  TWoodServices& wood = Host_.WoodForm().Services;
  Unhook(wood.SetDefaultSheet, this);
  Unhook(wood.BuildSheetSelect, this);
  Unhook(Host_.DXF1().OnBusy, this);
  Unhook(Host_.DXF1().OnProgress, this);
}

namespace {

struct TValueCommand {
  const char* Action;
  const char* Prompt;
  int Slot;  // thickness slot of the cabinet; -1 the router bit, -2 the kerf
  bool Millimetres;
  const char* Prefix;
  TCncValue Check;
};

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

void TCncMenus::CncValueExecute(const std::string& action) {
  const TValueCommand* c = nullptr;
  for (const TValueCommand& v : kValueCommands)
    if (action == v.Action) c = &v;
  if (!c) return;
  TCabinetSession& session = Host_.Session();
  // The bit and the kerf are the program's settings; every other value is
  // the cabinet's, which only its session writes.
  double* setting = c->Slot == -1 ? &Host_.DXF1().BitDiameter : c->Slot == -2 ? &Host_.DXF1().Kerf : nullptr;
  const double value = setting ? *setting : session.Cabinet().thk[c->Slot];
  TFraction& fraction = Host_.Fraction1();
  const bool fractions = fraction.FractionOn;
  // Hole positions are entered in whole millimetres in the fraction mode.
  if (c->Millimetres) fraction.FractionOn = false;
  fraction.Title = c->Prompt;
  fraction.DataWhole = std::trunc(value);
  fraction.DataFraction = value - fraction.DataWhole;
  const bool answered = fraction.Execute();
  const double entered = fraction.RealValue;
  const std::string text = fraction.ReturnData;
  fraction.FractionOn = fractions;
  if (!answered) return;  // unreadable text: the value stays
  if (const std::string refused = CheckCncValue(c->Check, entered); !refused.empty()) {
    Host_.XiDialog1().ShowErrorBox(refused);
    return;
  }
  // The bit and the kerf live in the settings file, which every rebuild of
  // the sheet list reads again: a value the file could not take is not
  // taken, or that reading would put the older one back under a caption
  // that still showed the new.
  if (!setting) {
    session.SetMachiningValue(c->Slot, entered);
  } else {
    *setting = entered;
    if (const std::string e = WriteCNCSettings(session.DataFolder, Host_.DXF1()); !e.empty()) {
      *setting = value;
      Host_.XiDialog1().ShowErrorBox(e + (c->Slot == -1 ? " The router bit size" : " The kerf") + " was not changed.");
      return;
    }
  }
  for (QAction* a : Host_.Window().actions())
    if (a->objectName() == c->Action) a->setText(QString::fromStdString(c->Prefix + text));
  session.ShowOptionCaptions();
  Host_.SessionTimer("CalculateCabinetClock")->start();
}

QAction* TCncMenus::Action(const char* name) const {
  for (QAction* a : Host_.Window().actions())
    if (a->objectName() == name) return a;
  return nullptr;
}

void TCncMenus::DadoRabbetOverCutExecute() {
  const double overCut = Host_.Session().Cabinet().thk[Machining::OverCut];
  std::optional<std::string> text;
  if (AskOverCut) {
    text = AskOverCut(FloatText(overCut));
  } else {
    QDialog box(&Host_.Window(), Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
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
  const TOverCut r = OverCutFromText(*text, overCut);
  Host_.Session().SetMachiningValue(Machining::OverCut, r.Value);
  Host_.Session().ShowOptionCaptions();
  if (!r.Message.empty()) Host_.XiDialog1().ShowErrorBox(r.Message);
  if (QAction* a = Action("DadoRabbetOverCut"))
    a->setText(QString::fromStdString("Dado/Rabbet OverCut: " + FloatText(r.Value)));
}

void TCncMenus::LineBoreEnableExecute() {
  const TCabinetRecord& cab = Host_.Session().Cabinet();
  QAction* a = Action("LineBoreEnable");
  if (!a) return;
  if (cab.Milling[MillingItem::ShelvesAdjustable] != 1) {
    // The action toggled itself; the record decides.
    a->setChecked(cab.Milling[MillingSwitch::LineBoreEnable] == 1);
    Host_.XiDialog1().ShowOkBox("For this operation to work please select shelves adjustable in milling on the right.");
    return;
  }
  Host_.Session().SetMillingMark(MillingSwitch::LineBoreEnable, a->isChecked());
  Host_.Session().ShowOptionCaptions();
  Host_.SessionTimer("CalculateCabinetClock")->start();
}

// Every later redraw of the menus takes its marks from the session's
// controls, so a switch that writes the record refreshes them at once; a stale
// mark would both show the wrong state and turn the next choice into no change.
void TCncMenus::FiftyPercentDadoExecute() {
  if (QAction* a = Action("FiftyPercentDado"))
    Host_.Session().SetMillingMark(MillingSwitch::FiftyPercentDado, a->isChecked());
  Host_.Session().ShowOptionCaptions();
}

void TCncMenus::SpaceBallsExecute() {
  if (QAction* a = Action("SpaceBalls"))
    Host_.Session().SetMillingMark(MillingSwitch::SpaceBallsOff, !a->isChecked());
  Host_.Session().ShowOptionCaptions();
}

void TCncMenus::DXFNestPathExecute() {
  TXiSaveDialog dialog = MakeDXFNestSaveDialog();
  if (!Host_.DXF1().NestSavePath.empty()) {
    dialog.InitialDir = Host_.DXF1().NestSavePath;
  } else {
    Host_.XiDialog1().ShowOkBox(
        "No path to a folder has been selected yet.\r\rPlease select a folder from the following dialog. This will be "
        "the folder always used to save files to.");
    dialog.InitialDir = Host_.DXF1().FilePath / Host_.DXF1().DXFFolder;
  }
  if (dialog.Execute()) {
    // As the bit and the kerf: a folder the settings file could not take
    // is not taken.
    const std::string before = Host_.DXF1().NestSavePath;
    Host_.DXF1().NestSavePath = dialog.Directory.string();
    if (const std::string e = WriteCNCSettings(Host_.Session().DataFolder, Host_.DXF1()); !e.empty()) {
      Host_.DXF1().NestSavePath = before;
      Host_.XiDialog1().ShowErrorBox(e + " The folder nests are saved to was not changed.");
    }
  } else if (Host_.DXF1().NestSavePath.empty()) {
    Host_.XiDialog1().ShowOkBox(
        "A folder was not selected for the nested files to be saved to.\r\rThe save button on the nested output form "
        "cannot be used until a folder has been selected.");
  }
}

TNestForm& TCncMenus::NestForm() {
  if (!NestForm_) {
    NestForm_ = std::make_unique<TNestForm>(Host_.DXF1(), Host_.Printer(), Host_.Session().DataFolder);
    NestForm_->Notify = [this](const TNestMessage& m) {
      if (m.Kind == TNestMessageKind::Error) Host_.XiDialog1().ShowErrorBox(m.Text);
      else Host_.XiDialog1().ShowOkBox(m.Text);
    };
    NestForm_->Ask = [this](const std::string& q) { return Host_.XiDialog1().ShowYesNoBox(q); };
    NestForm_->AskOrCancel = [this](const std::string& q) {
      TXiDialog& box = Host_.XiDialog1();
      box.ShowYesNoBox(q);
      return box.Yes ? TBoxButton::Yes : box.No ? TBoxButton::No : TBoxButton::None;
    };
    NestForm_->ChooseSaveFolder = [this] { DXFNestPathExecute(); };
    // As a print that failed: no word of the print before it stays.
    NestForm_->PrintStopped = [this] { Host_.Window().statusBar()->clearMessage(); };
    // The nest's parts are those of its DXF run's part files: a change of
    // their cabinet or project since is said as the run's lists say it; a
    // price or a note changes no part. Another cabinet opened in the editor
    // changes none either: the nest names the cabinet it is of, and is
    // saved and printed as it stands.
    NestForm_->NotCurrent = [this]() -> TNestNotCurrent {
      if (!NestSource_) return {};
      const TListSource& parts = NestSource_->Parts();
      if (const std::string change = parts.ChangeSince(); !change.empty())
        return {OutdatedNestNotice(change), OutdatedNestSaveText(change)};
      if (const std::string cabinet = parts.OfCabinetNotInEditor(); !cabinet.empty())
        return {OtherCabinetNestNote(cabinet), {}};
      return {};
    };
    NestForm_->UnitsNow = [this] {
      return std::pair{Host_.Fraction1().UnitMode(), Host_.Fraction1().HighResolve};
    };
  }
  return *NestForm_;
}

void TCncMenus::NestClockTimer() {
  NestClock_->stop();
  const TShowingHold run = Host_.MarkRunStep();
  // The label layout's messages come before the input is blocked.
  NestForm().ReadLabelFormat();
  // The labels and the window show stocks and sizes in the mode in force.
  Host_.DXF1().ShownUnits = Host_.Fraction1().UnitMode();
  Host_.DXF1().ShownHighResolve = Host_.Fraction1().HighResolve;
  // What the run whose part files are nested was made from; the run set it
  // as it filled the part table, and it stays with the nest whatever list
  // is made after.
  NestSource_ = Host_.Wood1().Source;
  const bool nested = Host_.DXF1().NestSheets();
  if (nested) {
    if (!Host_.DXF1().NestSkipped.empty()) {
      std::string text = "These parts were left out of the nesting:";
      for (const std::string& s : Host_.DXF1().NestSkipped) text += "\r" + s;
      Host_.XiDialog1().ShowWarningBox(text);
    }
    // The warning before the nesting counted the files missing then; the
    // sheets it could not write are counted here, and the question counts
    // both.
    if (const std::string sheets = NestedSheetProblems(Host_.DXF1()); !sheets.empty())
      Host_.XiDialog1().ShowWarningBox(sheets);
    Host_.XiDialog1().ButtonYes = "See Nest";
    Host_.XiDialog1().ButtonNo = "Continue";
    // A run that lost a file (a write refused, a folder removed meanwhile)
    // says which in place of its success; what was written may still be seen.
    const bool see = Host_.XiDialog1().ShowYesNoBox(NestedRunQuestion(Host_.DXF1()));
    Host_.XiDialog1().ResetButtonCaptions();
    if (see) NestForm().ShowNest();
  } else {
    // First the stop as the nesting tells it, then the window's own word.
    NestForm().ShowNestStop();
    NestForm().ShowNest();
  }
  if (auto* bar = Host_.ProjectPage().ProgressBar()) bar->setValue(0);
}

void TCncMenus::PrintSheetLablesExecute() {
  if (Host_.DXF1().DXFLable.empty()) {
    Host_.XiDialog1().ShowOkBox("Please select a DXF cutlist first to generate lables.");
    return;
  }
  NestForm().PrintLabels();
}

void TCncMenus::EditLableFormatExecute() {
  Host_.OpenLink(FileUrl(Host_.Session().DataFolder / "LableFormat.txt"));
}

}  // namespace trevona
