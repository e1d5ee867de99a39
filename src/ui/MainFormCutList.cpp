// The main window's part table and report list: Wood1 and Cut1 with the
// data folder, the number formatter, the message boxes, the viewer, the font
// dialog and the printer they work through.
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QProgressBar>
#include <QStatusBar>
#include <QBoxLayout>
#include <QToolButton>
#include <charconv>

#include "cabinet/CabinetSession.h"
#include "cabinet/WoodForm.h"
#include "skin/qt/XiWidgets.h"
#include "cnc/DXF.h"
#include "cnc/qt/NestForm.h"
#include "cutlist/Cut.h"
#include "cutlist/Wood.h"
#include "cutlist/qt/CutListForm.h"
#include "model/CabinetModel.h"
#include "model/Control3DForm.h"
#include "platform/qt/QtPrinter.h"
#include "projects/ProjectCutList.h"
#include "ui/FormTools.h"
#include "ui/MainForm.h"
#include "ui/MainFormCutList.h"
#include "ui/MainFormOutput.h"
#include "ui/SetupPage.h"

namespace trevona {

void TMainForm::CreateCutList() {
  Wood1_ = std::make_unique<TWood>();
  Cut1_ = std::make_unique<TCut>();
  ReportViewer_ = std::make_unique<TQtReportViewer>();
  FontChooser_ = std::make_unique<TQtFontChooser>();
  // Where no printer is installed, every print command becomes one PDF file
  // in the data folder's "Prints". The status bar names where the last print
  // went; a print that failed leaves it empty (its box said why).
  Printer_ = std::make_unique<TQtPrinter>(Session_->DataFolder / "Prints");
  Printer_->OnWritten = [this](const std::filesystem::path& file) {
    statusBar()->showMessage(QStringLiteral("Printed to ") + QString::fromStdString(file.string()));
  };
  Printer_->OnQueued = [this](const QString& printer) {
    statusBar()->showMessage(QStringLiteral("Sent to the printer \"%1\"").arg(printer));
  };
  Printer_->OnStopped = [this](const QString& printer, const std::string& title) {
    statusBar()->showMessage(
        QStringLiteral("Sent to the printer \"%1\", which is stopped: the print waits in its queue").arg(printer));
    XiDialog1_.ShowWarningBox("The printer \"" + printer.toStdString() + "\" is stopped. The print \"" + title +
                              "\" waits in its queue and prints when the printer is started again.");
  };
  Printer_->OnFailed = [this] { statusBar()->clearMessage(); };
  // While the print system is asked the window goes on, shows that it
  // waits, and takes no other print or Print Setup until the answer.
  Printer_->OnWaiting = [this](bool waiting) {
    static const QString kWaiting = QStringLiteral("Waiting for the print system...");
    if (waiting) {
      QApplication::setOverrideCursor(Qt::BusyCursor);
      statusBar()->showMessage(kWaiting);
    } else {
      QApplication::restoreOverrideCursor();
      if (statusBar()->currentMessage() == kWaiting) statusBar()->clearMessage();
    }
    for (const char* name : {"PrintCutList", "PrintViewCutList", "CabinetViewOnly", "PrintSetup", "PrintQuoteForm",
                             "AllCabinetsJobCutList", "CabinetViewsOnly", "PrintSheetLables"})
      if (QAction* action = SessionAction(name)) {
        if (waiting) {
          if (action->isEnabled()) {
            action->setEnabled(false);
            HeldWhilePrinting_.emplace_back(action);
          }
        }
      }
    if (!waiting) {
      for (const QPointer<QAction>& action : HeldWhilePrinting_)
        if (action && !Closed_) action->setEnabled(true);
      HeldWhilePrinting_.clear();
    }
    // The nesting window prints its sheets and labels through this printer.
    if (NestForm_) NestForm_->setEnabled(!waiting);
  };

  Wood1_->FilePath = Session_->DataFolder;
  Wood1_->Fraction = &Fraction1_;
  Wood1_->Messages = &XiDialog1_;
  Wood1_->DivideSquare = Session_->DivideSquare;
  Cut1_->FilePath = Session_->DataFolder;
  Cut1_->FileName = Session_->CabinetName.empty() ? Cut1_->FileName : Session_->CabinetName;
  Cut1_->Viewer = ReportViewer_.get();
  Cut1_->FontChooser = FontChooser_.get();
  Cut1_->Printer = Printer_.get();

  connect(this, &TMainForm::UnitModeChanged, this, [this](double divideSquare) { Wood1_->DivideSquare = divideSquare; });
}

void TMainForm::ApplyReportSettings() {
  const TReportSettings& r = Session_->Report;
  Cut1_->LineGap = r.LineGap;
  Cut1_->PrintZoom = r.PrintZoom;
  // A size of nothing would print nothing readable: the font keeps its own.
  if (r.ViewerFontSize > 0) Cut1_->FontCut.Size = r.ViewerFontSize;
  if (r.PrintFontSize > 0) Cut1_->FontPrint.Size = r.PrintFontSize;
  Wood1_->DivideSquare = Session_->DivideSquare;
  Cut1_->FileName = Session_->CabinetName;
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

TCutListCommands& TMainForm::CutListCommands() {
  if (!CutListUi_) CutListUi_ = std::make_unique<TCutListUi>();
  TCutListUi& ui = *CutListUi_;
  TCabinetModel* model = Control3DForm().Model();
  if (!ui.Commands || ui.Model != model) {
    if (!model) {
      if (!ui.SpareModel) {
        ui.SpareScene = std::make_unique<scene::TScene>();
        ui.SpareModel =
            std::make_unique<TCabinetModel>(ui.SpareScene->Root(), Session_->CurrentCabinet, Session_->State());
      }
      model = ui.SpareModel.get();
      model->Rebuild();
    }
    ui.Model = model;
    ui.Commands = std::make_unique<TCutListCommands>(*Wood1_, *Cut1_, Fraction1_, Session_->CurrentCabinet,
                                                     model->Layout(), model->Scene());
    TCutListCommands& c = *ui.Commands;
    c.Report.Materials = &ui.Book;
    c.Report.Message = [this](const std::string& text) { XiDialog1_.ShowOkBox(text); };
    c.RebuildModel = [this] { Control3DForm().RebuildCabinetModel(); };
    c.ProgressPosition = [this](int position) {
      if (auto* bar = findChild<QProgressBar*>(QStringLiteral("ProgressBar"))) bar->setValue(position);
    };
    c.Builder.ProgressMax = [this](int max) {
      if (auto* bar = findChild<QProgressBar*>(QStringLiteral("ProgressBar"))) {
        bar->setMaximum(std::max(max, 1));
        bar->setValue(0);
      }
    };
  }
  return *ui.Commands;
}

void TMainForm::CalcDoorMidCounts() {
  if (CutListUi_ && CutListUi_->Commands) CutListUi_->Commands->CalcDoorMidCounts();
}

std::string TMainForm::TodayText() const { return DateLocale.toString(Today(), QLocale::ShortFormat).toStdString(); }

void TMainForm::RunCutList(int kind) {
  TCutListCommands& c = CutListCommands();
  TCutListUi& ui = *CutListUi_;
  if (ui.SpareModel && ui.Model == ui.SpareModel.get()) {
    ui.SpareModel->Rebuild();
    c.CalcDoorMidCounts();
  }
  // The estimate prices against the material lists as they are now.
  FillMaterialBook();
  c.Report.Today = TodayText();
  // A cut list writes no part files: the DXF output is off until a DXF run.
  DXF1_->Enable = false;
  ProjectLists_->DxfEnable = false;
  ProjectLists_->ProjectListMode = 0;
  QProgressBar* bar = findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
  Wood1_->OnProgress = [bar] {
    if (bar) bar->setValue(bar->value() + 1);
  };
  c.Driver.ProjectSlot = Session_->ProjectSlot;  // the labels carry the cabinet's place in the project
  const auto listKind = static_cast<TCutListKind>(kind);
  c.RunSingleCabinet(listKind);
  Wood1_->OnProgress = nullptr;
  // "Cutlist Viewer" prints the list as what it is ("Door list - Base30.k3D").
  if (Output_ && Output_->Print)
    PrintCommands().ListIsOf(Cut1_->List, std::string(CutListPrintName(listKind)) + " - " + Cut1_->FileName);
}

void TMainForm::CreateCutListActions() {
  auto run = [this](const char* name, const char* caption, TCutListKind kind) {
    QAction* action = NamedAction(this, name, caption);
    connect(action, &QAction::triggered, this, [this, kind] { RunCutList(static_cast<int>(kind)); });
    return action;
  };
  run("CutSingleCabinet", "Full Cutlist", TCutListKind::Full);
  // The viewer's font: chosen in the font box, kept in Desktop.inf.
  if (QAction* font = NamedAction(this, "ViewCutListFont", "ViewCutListFont"))
    connect(font, &QAction::triggered, this, [this, font] {
      Cut1_->ChooseFontCut();
      Desktop_.ViewerFontSize = Cut1_->FontCut.Size;
      Session_->Report.ViewerFontSize = Cut1_->FontCut.Size;
      Session_->Controls.ViewCutListFont = "Cutlist Viewer Font Size: " + std::to_string(Cut1_->FontCut.Size);
      font->setText(QString::fromStdString(Session_->Controls.ViewCutListFont));
    });
  // The tool button beside Open and Save runs the same list.
  QToolButton* const quickSave = Setup().QuickSave();
  if (QWidget* page = quickSave ? quickSave->parentWidget() : nullptr) {
    auto* button = new TXiGroupButton(page);
    button->setObjectName(QStringLiteral("SingleCabinetCut"));
    button->setText(QStringLiteral("Cutlist"));
    button->setToolTip(QStringLiteral("Create Cutlist Of Cabinet"));
    if (QBoxLayout* row = LayoutHolding(page->layout(), quickSave)) row->insertWidget(row->indexOf(quickSave) + 1, button);
    connect(button, &QToolButton::clicked, this, [this] { RunCutList(static_cast<int>(TCutListKind::Full)); });
  }
  run("FaceCutList", "Face Frame", TCutListKind::FaceFrame);
  run("BodyCutList", "Cabinet Body", TCutListKind::Carcass);
  run("DrawerCutList", "Drawers", TCutListKind::Drawers);
  run("DoorCutList", "Doors", TCutListKind::Doors);
  run("DoorSizeCutlist", "Door Sizes", TCutListKind::DoorSizes);
  connect(NamedAction(this, "ShowCutList", "CutList Viewer"), &QAction::triggered, this, [this] { Cut1_->ShowViewer(); });
  connect(NamedAction(this, "ExportCutList", "Export Cutlist To File"), &QAction::triggered, this, [this] {
    XiDialog1_.ShowOkBox(CutListCommands().ExportCutList());
  });
  if (!CutListUi_) CutListUi_ = std::make_unique<TCutListUi>();
  TCutListUi& ui = *CutListUi_;
  ui.OneNailer = NamedAction(this, "NailerCut1", "One Nailer", true);
  ui.TwoNailers = NamedAction(this, "NailerCut2", "Two Nailers", true);
  ui.OneCarcassRail = NamedAction(this, "CarcassCut1", "One Carcass Rail", true);
  ui.TwoCarcassRails = NamedAction(this, "CarcassCut2", "Two Carcass Rails", true);
  ui.TwoNailers->setChecked(!ui.OneNailer->isChecked());
  ui.TwoCarcassRails->setChecked(!ui.OneCarcassRail->isChecked());
  // Each pair is one switch with two marks; the click has already flipped
  // the clicked action's mark, so its state before the click is the opposite.
  auto pair = [this](QAction* one, QAction* two, bool (TCutListCommands::*first)(bool),
                     bool (TCutListCommands::*second)(bool)) {
    auto show = [one, two](bool oneOn) {
      one->setChecked(oneOn);
      two->setChecked(!oneOn);
    };
    connect(one, &QAction::triggered, this, [this, first, show](bool checked) {
      show((CutListCommands().*first)(!checked));
      Session_->ShowOptionCaptions();
    });
    connect(two, &QAction::triggered, this, [this, second, show](bool checked) {
      show((CutListCommands().*second)(!checked));
      Session_->ShowOptionCaptions();
    });
  };
  pair(ui.OneNailer, ui.TwoNailers, &TCutListCommands::NailerCut1, &TCutListCommands::NailerCut2);
  pair(ui.OneCarcassRail, ui.TwoCarcassRails, &TCutListCommands::CarcassCut1, &TCutListCommands::CarcassCut2);
  ui.GlassThick = NamedAction(this, "GlassThick", "Glass Panel: 3/16");
  connect(ui.GlassThick, &QAction::triggered, this, [this] {
    TWoodForm& wood = WoodForm();
    const std::string caption = CutListCommands().GlassThick(
        wood.Controls.WoodKind, Fraction1_.LengthText(wood.CurrentThickness), wood.CurrentThickness,
        [this](const std::string& text) { XiDialog1_.ShowOkBox(text); });
    if (!caption.empty()) CutListUi_->GlassThick->setText(QString::fromStdString(caption));
    Session_->ShowOptionCaptions();
  });
}

}  // namespace trevona
