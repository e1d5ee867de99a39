// The main window's cut-list commands: the part table and report list
// (Wood1 and Cut1) with the data folder, the number formatter, the message
// boxes, the viewer, the font dialog and the printer they work through; the
// single-cabinet lists, their switches and the material book.
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QBoxLayout>
#include <QToolButton>

#include "cabinet/CabinetSession.h"
#include "cabinet/DesktopRecord.h"
#include "cabinet/Fraction.h"
#include "cabinet/WoodForm.h"
#include "skin/qt/XiWidgets.h"
#include "cnc/DXF.h"
#include "dialogs/XiDialog.h"
#include "cnc/qt/NestForm.h"
#include "cutlist/Cut.h"
#include "cutlist/Wood.h"
#include "cutlist/qt/CutListForm.h"
#include "model/CabinetModel.h"
#include "model/Control3DForm.h"
#include "platform/Files.h"
#include "platform/qt/QtPrinter.h"
#include "platform/scene/Scene.h"
#include "projects/ProjectCutList.h"
#include "projects/ProjectPrinting.h"
#include "ui/CncMenus.h"
#include "ui/CutListMenu.h"
#include "ui/FormTools.h"
#include "ui/OutputMenus.h"
#include "ui/PageHost.h"
#include "ui/ProjectPage.h"

namespace trevona {

namespace {
const QString kWaiting = QStringLiteral("Waiting for the print system...");
const QString kWaitingToClose =
    QStringLiteral("Waiting for the print system... The close of the window waits for its answer.");
const QString kViewerOpen =
    QStringLiteral("The CutList Viewer is open: close it (Escape) to use the window's menus and pages.");
}  // namespace

TCutListMenu::TCutListMenu(IPageHost& host) : Host_(host) {
  ReportViewer_ = std::make_unique<TQtReportViewer>();
  FontChooser_ = std::make_unique<TQtFontChooser>();
  WirePrinter();
  // The viewer holds the whole window until it is closed: the status bar
  // says why its menus do nothing meanwhile, and then gives back what it
  // said before.
  ReportViewer_->Stands = [this](bool stands) {
    QStatusBar* bar = Host_.Window().statusBar();
    if (stands) {
      SaidBeforeViewer_ = bar->currentMessage();
      bar->showMessage(kViewerOpen);
      return;
    }
    if (bar->currentMessage() != kViewerOpen || Host_.WindowClosed()) return;
    // A wait for the print system says how it stands now.
    if (Host_.Printer().Waiting())
      ShowPrintWaiting(true);
    else if (SaidBeforeViewer_ == kWaiting || SaidBeforeViewer_ == kWaitingToClose || SaidBeforeViewer_.isEmpty())
      bar->clearMessage();
    else
      bar->showMessage(SaidBeforeViewer_);
  };

  TCabinetSession& session = Host_.Session();
  TWood& wood = Host_.Wood1();
  TCut& cut = Host_.Cut1();
  wood.FilePath = session.DataFolder;
  wood.Fraction = &Host_.Fraction1();
  wood.Messages = &Host_.XiDialog1();
  wood.DivideSquare = session.DivideSquare;
  cut.FilePath = session.DataFolder;
  cut.FileName = session.CabinetName.empty() ? cut.FileName : session.CabinetName;
  HookPointer(cut.Viewer, this, static_cast<IReportViewer*>(ReportViewer_.get()));
  HookPointer(cut.FontChooser, this, static_cast<IFontChooser*>(FontChooser_.get()));
  cut.Printer = &Host_.Printer();
  CreateActions();
}

TCutListMenu::~TCutListMenu() {
  // The printer outlives the menu, and a late answer may still come.
  TQtPrinter& printer = Host_.Printer();
  Unhook(printer.OnWritten, this);
  Unhook(printer.OnQueued, this);
  Unhook(printer.OnStopped, this);
  Unhook(printer.OnFailed, this);
  Unhook(printer.OnWaiting, this);
  // The cut list outlives the menu too; it must not show or ask through the
  // viewer and font chooser that go with it.
  auto& cut = Host_.Cut1();
  UnhookPointer(cut.Viewer, this);
  UnhookPointer(cut.FontChooser, this);
}

void TCutListMenu::UnitModeChanged(double divideSquare) { Host_.Wood1().DivideSquare = divideSquare; }

// Where no printer is installed, every print command becomes one PDF file in
// the data folder's "Prints" (the host made the printer so). The status bar
// names where the last print went; a print that failed leaves it empty (its
// box said why).
void TCutListMenu::WirePrinter() {
  TQtPrinter& printer = Host_.Printer();
  QMainWindow& window = Host_.Window();
  // A job print stopped part way says so first.
  const auto stopped = [this] {
    const std::string words = Host_.OutputMenus().PrintCommands().TakeStoppedWords();
    return words.empty() ? QString() : QString::fromStdString(words) + QLatin1Char(' ');
  };
  Hook(printer.OnWritten, this, [&window, stopped](const std::filesystem::path& file) {
    window.statusBar()->showMessage(stopped() + QStringLiteral("Printed to ") + QString::fromStdString(file.string()));
  });
  Hook(printer.OnQueued, this, [&window, stopped](const QString& printer) {
    window.statusBar()->showMessage(stopped() + QStringLiteral("Sent to the printer \"%1\"").arg(printer));
  });
  Hook(printer.OnStopped, this, [this, &window](const QString& printer, const std::string& title) {
    window.statusBar()->showMessage(
        QStringLiteral("Sent to the printer \"%1\", which is stopped: the print waits in its queue").arg(printer));
    Host_.XiDialog1().ShowWarningBox("The printer \"" + printer.toStdString() + "\" is stopped. The print \"" + title +
                                     "\" waits in its queue and prints when the printer is started again.");
  });
  Hook(printer.OnFailed, this, [&window, stopped] {
    stopped();
    window.statusBar()->clearMessage();
  });
  // While the print system is asked the window goes on, shows that it
  // waits, and takes no other print or Print Setup until the answer.
  Hook(printer.OnWaiting, this, [this](bool waiting) {
    if (waiting)
      QApplication::setOverrideCursor(Qt::BusyCursor);
    else
      QApplication::restoreOverrideCursor();
    ShowPrintWaiting(waiting);
    for (const char* name : {"PrintCutList", "PrintViewCutList", "CabinetViewOnly", "PrintSetup", "PrintQuoteForm",
                             "AllCabinetsJobCutList", "CabinetViewsOnly", "PrintSheetLables"})
      if (QAction* action = Host_.SessionAction(name); waiting && action->isEnabled()) {
        action->setEnabled(false);
        HeldWhilePrinting_.emplace_back(action);
      }
    if (!waiting) {
      for (const QPointer<QAction>& action : HeldWhilePrinting_)
        if (action && !Host_.WindowClosed()) action->setEnabled(true);
      HeldWhilePrinting_.clear();
    }
    // The nesting window prints its sheets and labels through this printer.
    if (TNestForm* nest = Host_.CncMenus().MadeNestForm()) nest->setEnabled(!waiting);
  });
}

void TCutListMenu::ShowPrintWaiting(bool waiting) {
  QStatusBar* bar = Host_.Window().statusBar();
  if (waiting) {
    bar->showMessage(CloseWaits_ ? kWaitingToClose : kWaiting);
  } else if (bar->currentMessage() == kWaiting || bar->currentMessage() == kWaitingToClose) {
    bar->clearMessage();
  }
}

void TCutListMenu::CloseWaits(bool waits) {
  CloseWaits_ = waits;
  // A window that has closed keeps what it said last.
  if (Host_.Printer().Waiting() && !Host_.WindowClosed()) ShowPrintWaiting(true);
}

void TCutListMenu::ApplyReportSettings() {
  const TCabinetSession& session = Host_.Session();
  const TReportSettings& r = session.Report;
  TCut& cut = Host_.Cut1();
  cut.LineGap = r.LineGap;
  cut.PrintZoom = r.PrintZoom;
  // A size of nothing would print nothing readable: the font keeps its own.
  if (r.ViewerFontSize > 0) cut.FontCut.Size = r.ViewerFontSize;
  if (r.PrintFontSize > 0) cut.FontPrint.Size = r.PrintFontSize;
  Host_.Wood1().DivideSquare = session.DivideSquare;
  cut.FileName = session.CabinetName;
}

namespace {

// The box layout that holds `widget`, searched from `layout` down.
QBoxLayout* LayoutHolding(QLayout* layout, QWidget* widget) {
  if (!layout) return nullptr;
  if (layout->indexOf(widget) >= 0) return qobject_cast<QBoxLayout*>(layout);
  for (int i = 0; i < layout->count(); ++i)
    if (QBoxLayout* found = LayoutHolding(layout->itemAt(i)->layout(), widget)) return found;
  return nullptr;
}

}  // namespace

TCutListCommands& TCutListMenu::Commands() {
  TCabinetSession& session = Host_.Session();
  TCabinetModel* model = Host_.Control3DForm().Model();
  if (!Commands_ || Model_ != model) {
    if (!model) {
      if (!SpareModel_) {
        SpareScene_ = std::make_unique<scene::TScene>();
        SpareModel_ = std::make_unique<TCabinetModel>(SpareScene_->Root(), session.EditorModelRecord(), session.State());
      }
      model = SpareModel_.get();
      model->Rebuild();
    }
    Model_ = model;
    Commands_ = std::make_unique<TCutListCommands>(Host_.Wood1(), Host_.Cut1(), Host_.Fraction1(),
                                                   session.Cabinet(), model->Layout(), model->Scene());
    TCutListCommands& c = *Commands_;
    c.MaterialLists = &Host_.WoodForm();
    c.Places.InEditor = [this] { return Host_.Session().Origin(); };
    c.Places.EditorAsStored = [this] { return !Host_.Session().UpdateSavedState(); };
    c.Places.Stored = [this](const TCabinetOrigin& origin) { return StoredCabinet(Host_.Projects(), origin); };
    c.Report.Materials = &Book_;
    c.Report.Message = [this](const std::string& text) { Host_.XiDialog1().ShowOkBox(text); };
    c.RebuildModel = [this] { Host_.Control3DForm().RebuildCabinetModel(); };
    c.SetMillingByte = [this](int byte, bool on) { Host_.Session().SetMillingMark(byte, on); };
    c.SetGlassPanel = [this](const std::string& kind, double thickness) {
      Host_.Session().SetGlassPanel(kind, thickness);
    };
    c.ProgressPosition = [this](int position) {
      if (auto* bar = Host_.ProjectPage().ProgressBar()) bar->setValue(position);
    };
    c.Builder.ProgressMax = [this](int max) {
      if (auto* bar = Host_.ProjectPage().ProgressBar()) {
        bar->setMaximum(std::max(max, 1));
        bar->setValue(0);
      }
    };
  }
  return *Commands_;
}

void TCutListMenu::CalcDoorMidCounts() {
  if (Commands_) Commands_->CalcDoorMidCounts();
}

void TCutListMenu::RebuildSpareModel() {
  if (SpareModel_ && Model_ == SpareModel_.get()) SpareModel_->Rebuild();
}

std::string TCutListMenu::TodayText() const {
  return Today().toString(QStringLiteral("MM/dd/yyyy")).toStdString();
}

void TCutListMenu::RunCutList(TCutListKind kind) {
  TCutListCommands& c = Commands();
  if (SpareModel_ && Model_ == SpareModel_.get()) {
    SpareModel_->Rebuild();
    c.CalcDoorMidCounts();
  }
  // The estimate prices against the material lists as they are now.
  FillMaterialBook();
  c.Report.Today = TodayText();
  // A cut list writes no part files: the DXF output is off until a DXF run.
  Host_.DXF1().Enable = false;
  TProjectCalculation& lists = Host_.ProjectLists();
  lists.DxfEnable = false;
  lists.ProjectListMode = 0;
  QProgressBar* bar = Host_.ProjectPage().ProgressBar();
  TWood& wood = Host_.Wood1();
  wood.OnProgress = [bar] {
    if (bar) bar->setValue(bar->value() + 1);
  };
  c.Driver.ProjectSlot = Host_.Session().ProjectSlot;  // the labels carry the cabinet's place in the project
  c.RunSingleCabinet(kind);
  wood.OnProgress = nullptr;
  // "Cutlist Viewer" prints the list as what it is ("Door list - Base30.k3D").
  const TCut& cut = Host_.Cut1();
  TPrintCommands& print = Host_.OutputMenus().PrintCommands();
  print.ListIsOf(cut.List, std::string(CutListPrintName(kind)) + " - " + cut.FileName);
}

void TCutListMenu::FillMaterialBook() {
  TCutListCommands& c = Commands();
  const TWoodForm& wood = Host_.WoodForm();
  auto checked = [this](const char* name) { return Host_.SessionAction(name)->isChecked(); };
  Book_ = MaterialBookOf(wood);
  c.Report.Materials = &Book_;
  c.Options.ShowEstimation = checked("ShowEstimation");
  c.Options.Compression = checked("Compression");
  c.Report.ShowCustShop = checked("ShowCustShop");
  TProjectCalculation& lists = Host_.ProjectLists();
  lists.DefaultSheetWidth = wood.DefaultSheetWidth;
  lists.DefaultSheetLength = wood.DefaultSheetLength;
}


void TCutListMenu::CreateActions() {
  QMainWindow* window = &Host_.Window();
  auto run = [this, window](const char* name, const char* caption, TCutListKind kind) {
    QAction* action = NamedAction(window, name, caption);
    connect(action, &QAction::triggered, this, [this, kind] { RunCutList(kind); });
    return action;
  };
  run("CutSingleCabinet", "Full Cutlist", TCutListKind::Full);
  // The viewer's font: chosen in the font box, kept in Desktop.inf.
  if (QAction* font = NamedAction(window, "ViewCutListFont", "ViewCutListFont"))
    connect(font, &QAction::triggered, this, [this, font] {
      TCut& cut = Host_.Cut1();
      TCabinetSession& session = Host_.Session();
      cut.ChooseFontCut();
      Host_.Desktop().ViewerFontSize = cut.FontCut.Size;
      session.Report.ViewerFontSize = cut.FontCut.Size;
      session.Controls.ViewCutListFont = "Cutlist Viewer Font Size: " + std::to_string(cut.FontCut.Size);
      font->setText(QString::fromStdString(session.Controls.ViewCutListFont));
    });
  // The tool button beside Open and Save runs the same list.
  QWidget* quickSave = window->findChild<QToolButton*>(QStringLiteral("QuickSave"));
  if (QWidget* page = quickSave ? quickSave->parentWidget() : nullptr) {
    auto* button = new TXiGroupButton(page);
    button->setObjectName(QStringLiteral("SingleCabinetCut"));
    button->setText(QStringLiteral("Cutlist"));
    button->setToolTip(QStringLiteral("Create Cutlist Of Cabinet"));
    if (QBoxLayout* row = LayoutHolding(page->layout(), quickSave)) row->insertWidget(row->indexOf(quickSave) + 1, button);
    connect(button, &QToolButton::clicked, this, [this] { RunCutList(TCutListKind::Full); });
  }
  run("FaceCutList", "Face Frame", TCutListKind::FaceFrame);
  run("BodyCutList", "Cabinet Body", TCutListKind::Carcass);
  run("DrawerCutList", "Drawers", TCutListKind::Drawers);
  run("DoorCutList", "Doors", TCutListKind::Doors);
  run("DoorSizeCutlist", "Door Sizes", TCutListKind::DoorSizes);
  connect(NamedAction(window, "ShowCutList", "CutList Viewer"), &QAction::triggered, this,
          [this] { Host_.Cut1().ShowViewer(); });
  connect(NamedAction(window, "ExportCutList", "Export Cutlist To File"), &QAction::triggered, this,
          [this] { Host_.XiDialog1().ShowOkBox(Commands().ExportCutList()); });
  OneNailer_ = NamedAction(window, "NailerCut1", "One Nailer", true);
  TwoNailers_ = NamedAction(window, "NailerCut2", "Two Nailers", true);
  OneCarcassRail_ = NamedAction(window, "CarcassCut1", "One Carcass Rail", true);
  TwoCarcassRails_ = NamedAction(window, "CarcassCut2", "Two Carcass Rails", true);
  TwoNailers_->setChecked(!OneNailer_->isChecked());
  TwoCarcassRails_->setChecked(!OneCarcassRail_->isChecked());
  // Each pair is one switch with two marks; the click has already flipped
  // the clicked action's mark, so its state before the click is the opposite.
  auto pair = [this](QAction* one, QAction* two, bool (TCutListCommands::*first)(bool),
                     bool (TCutListCommands::*second)(bool)) {
    auto show = [one, two](bool oneOn) {
      one->setChecked(oneOn);
      two->setChecked(!oneOn);
    };
    connect(one, &QAction::triggered, this, [this, first, show](bool checked) {
      show((Commands().*first)(!checked));
      Host_.Session().ShowOptionCaptions();
    });
    connect(two, &QAction::triggered, this, [this, second, show](bool checked) {
      show((Commands().*second)(!checked));
      Host_.Session().ShowOptionCaptions();
    });
  };
  pair(OneNailer_, TwoNailers_, &TCutListCommands::NailerCut1, &TCutListCommands::NailerCut2);
  pair(OneCarcassRail_, TwoCarcassRails_, &TCutListCommands::CarcassCut1, &TCutListCommands::CarcassCut2);
  GlassThick_ = NamedAction(window, "GlassThick", "Glass Panel: 3/16");
  connect(GlassThick_, &QAction::triggered, this, [this] {
    TWoodForm& wood = Host_.WoodForm();
    const std::string caption = Commands().GlassThick(
        wood.Controls.WoodKind, Host_.Fraction1().LengthText(wood.CurrentThickness), wood.CurrentThickness,
        [this](const std::string& text) { Host_.XiDialog1().ShowOkBox(text); });
    if (!caption.empty()) GlassThick_->setText(QString::fromStdString(caption));
    Host_.Session().ShowOptionCaptions();
  });
}

}  // namespace trevona
