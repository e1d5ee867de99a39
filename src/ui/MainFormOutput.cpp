// The main window's output commands: the DXF export runs, the quote and the
// linear-feet reports, the print commands with their settings, the whole
// job printed cabinet by cabinet, and the screen shot. The work is done by
// TDxfRuns, TProjectQuote and TPrintCommands; the handlers wire their
// clocks, the view's capture and the printer.
#include <QAction>
#include <QLineEdit>
#include <charconv>
#include <cstring>
#include <QDesktopServices>
#include <QMenu>
#include <QProgressBar>
#include <QBuffer>
#include <QByteArray>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include "cnc/DXF.h"
#include "cnc/DXFForm.h"
#include "cnc/qt/NestForm.h"
#include "cabinet/CabinetSession.h"
#include "cabinet/WoodForm.h"
#include "dialogs/XiDialog.h"
#include "cutlist/Cut.h"
#include "cutlist/CutListCommands.h"
#include "cutlist/Wood.h"
#include "platform/Image.h"
#include "platform/qt/GLViewer.h"
#include "platform/qt/QtPrinter.h"
#include "platform/render/MaterialImage.h"
#include "projects/ProjectCutEngine.h"
#include "projects/ProjectCutList.h"
#include "projects/ProjectDxfRuns.h"
#include "projects/ProjectPrinting.h"
#include "projects/ProjectQuote.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectSession.h"
#include "ui/FormTools.h"
#include "ui/MainForm.h"
#include "ui/MainFormCutList.h"
#include "ui/MainFormOutput.h"
#include "view3d/View3D.h"
#include "view3d/ViewModes.h"

namespace trevona {

namespace {

// Copies a frame into tightly packed RGB rows one scan line at a time, because a QImage line is
// padded to a 4-byte boundary. For example, a 5-pixel-wide frame holds 15 bytes of colour in a
// 16-byte line, so copying the whole buffer at once would shift each later row by one byte.
TImage ToImage(const QImage& frame) {
  const QImage rgb = frame.convertToFormat(QImage::Format_RGB888);
  TImage image;
  image.Width = rgb.width();
  image.Height = rgb.height();
  image.Channels = 3;
  // The size is multiplied in std::size_t. A 1920 x 1080 frame needs 1920 * 1080 * 3 = 6,220,800
  // bytes.
  image.Pixels.resize(static_cast<std::size_t>(image.Width) * image.Height * 3);
  for (int y = 0; y < rgb.height(); ++y)
    std::memcpy(image.Pixels.data() + static_cast<std::size_t>(y) * image.Width * 3, rgb.constScanLine(y),
                static_cast<std::size_t>(image.Width) * 3);
  return image;
}

}  // namespace

// Gathers what the cut-list report and the project lists read from the wood form and three option
// actions. It runs again before each DXF clock step, each quote step and each full cut list, so a
// price edited in between is picked up.
void TMainForm::FillMaterialBook() {
  TCutListCommands& c = CutListCommands();
  TCutListUi& ui = *CutListUi_;
  const TWoodForm& wood = WoodForm();
  ui.Book.Prices.clear();
  for (std::size_t i = 0; i < wood.WoodMaterial.size(); ++i) {
    double price = 0;
    // A material with no price entry, or whose text does not start with a number, is priced 0.
    // With three materials and two prices, the third costs 0.
    if (i < wood.WoodPrice.size()) price = ParseDecimal(wood.WoodPrice[i], kLeadingNumber).value_or(0);
    ui.Book.Prices.emplace_back(wood.WoodMaterial[i], price);
  }
  ui.Book.Selected = wood.SelectedWood;
  ui.Book.SheetWidths = wood.WidthList;
  ui.Book.SheetLengths = wood.LengthList;
  ui.Book.DefaultSheetWidth = wood.DefaultSheetWidth;
  ui.Book.DefaultSheetLength = wood.DefaultSheetLength;
  c.Report.Materials = &ui.Book;
  // A missing option action counts as checked, so each of these three options is on unless its
  // action exists and is unchecked.
  c.Options.ShowEstimation = !SessionAction("ShowEstimation") || SessionAction("ShowEstimation")->isChecked();
  c.Options.Compression = !SessionAction("Compression") || SessionAction("Compression")->isChecked();
  c.Report.ShowCustShop = !SessionAction("ShowCustShop") || SessionAction("ShowCustShop")->isChecked();
  ProjectLists_->DefaultSheetWidth = wood.DefaultSheetWidth;
  ProjectLists_->DefaultSheetLength = wood.DefaultSheetLength;
}

// Builds the DXF pipeline and the quote on first use, and again whenever CutListCommands() hands
// back a different object, because the project page makes its lists anew. It returns early while
// both the commands object and the pipeline are unchanged. The print commands made in
// CreateProjectOutput are left as they are.
void TMainForm::EnsureProjectOutput() {
  if (!Output_) Output_ = std::make_unique<TProjectOutputUi>();
  TProjectOutputUi& out = *Output_;
  TCutListCommands& c = CutListCommands();
  if (out.Commands == &c && out.Pipeline) return;
  out.Commands = &c;
  const TOutputParts parts{c, *Wood1_, *Cut1_, *DXF1_, *DXFForm_, XiDialog1_, *Session_};
  // The calculation is the window's own: SetCutEngine makes it anew on the
  // engine and keeps its run-mode flags.
  auto calculation = [this](IProjectCutEngine& engine) -> TProjectCalculation& {
    SetCutEngine(&engine);
    return *ProjectLists_;
  };
  auto prepareCabinet = [this] {
    // A model of the commands' own is not the one the session rebuilds.
    if (CutListUi_ && CutListUi_->SpareModel && CutListUi_->Model == CutListUi_->SpareModel.get())
      CutListUi_->SpareModel->Rebuild();
  };
  out.Pipeline = std::make_unique<TOutputPipeline>(parts, calculation, prepareCabinet);
  TDxfRuns& d = out.Pipeline->Runs();
  // Starts the named timer of the row whose kind matches. That timer's handler, connected in
  // CreateProjectOutput, then runs SingleClockTimer for the same kind.
  d.ArmSingleClock = [this](TDxfSingleKind kind) {
    for (const TDxfSingleRow& row : DxfSingleCommands())
      if (row.Kind == kind) SessionTimer(std::string(row.Clock).c_str())->start();
  };
  d.ArmNestClock = [this] { SessionTimer("NestClock")->start(); };
  // NestForm_ may not exist yet, so closing is skipped then.
  d.CloseNestForm = [this] {
    if (NestForm_) NestForm_->close();
  };
  d.ShowProjectTab = Projects_->Services.ShowProjectTab;
  d.SavedCabinetName = [this] { return Session_->SaveCabinet.FileName; };

  out.Quote = std::make_unique<TProjectQuote>(*Projects_, *Session_, XiDialog1_, *ProjectLists_, Fraction1_, *Wood1_);
  TProjectQuote& q = *out.Quote;
  q.ArmQuoteClock = [this] { SessionTimer("QuoteClock")->start(); };
  q.Print = [this](const std::vector<std::string>& lines) {
    PrintCommands().PrintReport("Quote - " + PrintCommands().ProjectName(), lines);
  };
  q.ShowViewer = [this](const std::vector<std::string>& lines) {
    // The linear feet of the last cut list: the project's or the cabinet's.
    Cut1_->List = lines;
    // Mode 1 marks a project list; BuildFullCutList sets 0 for a single cabinet, which titles the
    // viewer with the cabinet's file name.
    const bool ofProject = ProjectLists_->ProjectListMode == 1;
    PrintCommands().ListIsOf(lines,
                             "Linear feet - " + (ofProject ? PrintCommands().ProjectName() : Cut1_->FileName));
    Cut1_->ShowViewer();
  };
}

// Both accessors go through EnsureProjectOutput, so they see a pipeline built on the current
// commands object.
TDxfRuns& TMainForm::DxfRuns() {
  EnsureProjectOutput();
  return Output_->Pipeline->Runs();
}

TProjectQuote& TMainForm::ProjectQuote() {
  EnsureProjectOutput();
  return *Output_->Quote;
}

// This dereferences Print without checking, so CreateProjectOutput must have run first.
TPrintCommands& TMainForm::PrintCommands() { return *Output_->Print; }

// Makes the output actions and their timers by object name, and hooks the print commands to the
// view, the printer and the page control. A command either runs at once or starts a timer whose
// handler does the slow part after returning to the event loop.
void TMainForm::CreateProjectOutput() {
  if (!Output_) Output_ = std::make_unique<TProjectOutputUi>();
  // ---- DXF runs ----
  for (const TDxfSingleRow& row : DxfSingleCommands()) {
    const std::string name(row.Action), caption(row.Caption), clock(row.Clock);
    QAction* a = NamedAction(this, name.c_str(), caption.c_str());
    const TDxfSingleKind kind = row.Kind;
    connect(a, &QAction::triggered, this, [this, kind] {
      DxfRuns().SingleCommand(kind);
      ShowSessionControls();
    });
    QTimer* timer = NamedTimer(this, clock.c_str(), 10);
    // The handler stops its timer first, so one start gives one step. It then refreshes the
    // material book before the run reads it.
    connect(timer, &QTimer::timeout, this, [this, kind, timer] {
      timer->stop();
      FillMaterialBook();
      DxfRuns().SingleClockTimer(kind);
      if (auto* bar = findChild<QProgressBar*>(QStringLiteral("ProgressBar"))) {
        // The bar is given at least a maximum of 1, because a QProgressBar with maximum 0 shows a
        // busy indicator. A ProgressMax of 0 therefore gives a bar of 0 out of 1.
        bar->setMaximum(std::max(1, DxfRuns().ProgressMax));
        bar->setValue(0);
      }
    });
  }
  for (const TDxfProjectRow& row : DxfProjectCommands()) {
    const std::string name(row.Action), caption(row.Caption);
    QAction* a = NamedAction(this, name.c_str(), caption.c_str());
    const TDxfProjectKind kind = row.Kind;
    connect(a, &QAction::triggered, this, [this, kind] {
      DxfRuns().ProjectCommand(kind);
      ShowSessionControls();
    });
  }
  QAction* textEnable = NamedAction(this, "DXFTextEnable", "DXF Text Enable", true);
  connect(textEnable, &QAction::triggered, this, [this](bool checked) { DxfRuns().DxfTextEnableExecute(checked); });

  // ---- quote and linear feet ----
  QAction* quote = NamedAction(this, "PrintQuoteForm", "Quote Form");
  connect(quote, &QAction::triggered, this, [this] {
    ProjectQuote().PrintQuoteFormExecute();
    ShowSessionControls();
  });
  QTimer* quoteClock = NamedTimer(this, "QuoteClock", 10);
  connect(quoteClock, &QTimer::timeout, this, [this, quoteClock] {
    quoteClock->stop();
    FillMaterialBook();
    QProgressBar* bar = findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
    // The progress callback exists only for this quote run and is cleared afterward. If the bar is
    // not found, the callback captures null and does nothing.
    Wood1_->OnProgress = [bar] {
      if (bar) bar->setValue(bar->value() + 1);
    };
    ProjectQuote().QuoteClockTimer();
    Wood1_->OnProgress = nullptr;
    ShowSessionControls();
  });
  QAction* feet = NamedAction(this, "LinearFeet", "Linear Feet (1x2 1x3 1x4 ect)");
  QAction* exact = NamedAction(this, "ExactLinearFeet", "Exact Linear Feet");
  connect(feet, &QAction::triggered, this, [this] { ProjectQuote().LinearFeetExecute(); });
  connect(exact, &QAction::triggered, this, [this] { ProjectQuote().ExactLinearFeetExecute(); });

  // ---- printing ----
  Output_->Print = std::make_unique<TPrintCommands>(*Cut1_, Desktop_, XiDialog1_, *Projects_);
  TPrintCommands& p = *Output_->Print;
  QTimer* printTimer = NamedTimer(this, "PrintTimer", 15);
  QTimer* jobA = NamedTimer(this, "JobPrintingA", 2000, false);
  QTimer* jobB = NamedTimer(this, "JobPrintingB", 2000, false);
  QTimer* screenShot = NamedTimer(this, "ScreenShotClock", 10);
  // Mode 0 marks the list as a single cabinet's, so a following linear-feet viewer titles it with
  // the cabinet's file name.
  p.BuildFullCutList = [this] {
    FillMaterialBook();
    TCutListCommands& c = CutListCommands();
    c.Report.Today = TodayText();
    c.Driver.ProjectSlot = Session_->ProjectSlot;
    ProjectLists_->ProjectListMode = 0;
    c.Builder.BuildFullCutList();
  };
  p.RequestPrintFrame = [this] { RequestPrintFrame(); };
  p.ArmJobPrintingA = [jobA] { jobA->start(); };
  p.DisarmJobPrintingA = [jobA] { jobA->stop(); };
  p.ArmJobPrintingB = [jobB] { jobB->start(); };
  p.DisarmJobPrintingB = [jobB] { jobB->stop(); };
  // The next cabinet waits for the view to draw and for the last one's
  // picture to be printed: its list must not replace the one being printed.
  p.ViewBusy = [this, printTimer] {
    // Any one of the three holds the next cabinet back: a render still pending, a capture
    // requested but not taken, or a captured picture waiting on the print timer.
    return View3D_->AwaitingRender == 1 || View3D_->PrintCaptureRequest == 1 || printTimer->isActive();
  };
  // Marks a render as pending and asks for a repaint. ViewBusy stays true until the view clears
  // the flag.
  p.SetViewBusy = [this] {
    View3D_->AwaitingRender = 1;
    GLSceneViewer1()->update();
  };
  p.LoadProjectCabinet = [this](int index) {
    // Selected as the list shows it, without the list's own change step.
    Projects_->Controls.CabinetIndex = index;
    Projects_->CabinetLoadClockTimer();
    ShowSessionControls();
  };
  p.CutSingleCabinet = [this] { RunCutList(static_cast<int>(TCutListKind::Full)); };
  // The print path runs RequestPrintFrame, then the view's capture, then this hook starts
  // PrintTimer, and PrintTimerTimer prints the frame.
  MainView().AfterPrintCapture = [printTimer] { printTimer->start(); };
  connect(printTimer, &QTimer::timeout, this, &TMainForm::PrintTimerTimer);
  // After each job step the saved page is restored only once the job has stopped and no picture is
  // pending. Until then, LeaveJobPrintView returns without acting.
  connect(jobA, &QTimer::timeout, this, [this] {
    PrintCommands().JobPrintingATimer();
    LeaveJobPrintView();
  });
  connect(jobB, &QTimer::timeout, this, [this] {
    PrintCommands().JobPrintingBTimer();
    LeaveJobPrintView();
  });
  connect(screenShot, &QTimer::timeout, this, &TMainForm::ScreenShotClockTimer);

  // Each stands in the menus by its name (MainFormMenus.cpp).
  auto command = [&](const char* name, const char* caption, std::function<void()> run) {
    QAction* a = NamedAction(this, name, caption);
    connect(a, &QAction::triggered, this, [this, run] {
      run();
      ShowSessionControls();
    });
    return a;
  };
  command("PrintCutList", "Cutlist Viewer", [this] { PrintCommands().PrintCutListExecute(); });
  command("PrintViewCutList", "Cutlist Viewer/Screen View", [this] { PrintCommands().PrintViewCutListExecute(); });
  command("CabinetViewOnly", "Screen View Only", [this] { PrintCommands().CabinetViewOnlyExecute(); });
  command("PrintSetup", "Print Setup", [this] { Printer_->PrintSetup(this); });
  // This only starts the screen-shot clock; the picture is taken in ScreenShotClockTimer.
  command("PrintPaintView", "Print Screen From Paint Program", [screenShot] { screenShot->start(); });
  // The switch to the cabinet page stays in place while the job runs, because LeaveJobPrintView
  // returns early until JobRunning is false.
  command("AllCabinetsJobCutList", "All Cabinets/ With Cutlist Each", [this] {
    EnterJobPrintView();
    PrintCommands().AllCabinetsJobCutListExecute();
    LeaveJobPrintView();
  });
  command("CabinetViewsOnly", "Cabinets Only", [this] {
    EnterJobPrintView();
    PrintCommands().CabinetViewsOnlyExecute();
    LeaveJobPrintView();
  });

  // The settings and their captions; the "Down" actions write the "Up" captions.
  using TCaption = std::string TSessionControls::*;
  // Connects an action whose command returns a new caption and stores it in the given
  // TSessionControls member before the controls are redrawn.
  auto setting = [this](const char* name, const char* caption, std::function<std::string()> run, TCaption up) {
    QAction* a = NamedAction(this, name, caption);
    connect(a, &QAction::triggered, this, [this, run, up] {
      Session_->Controls.*up = run();
      ShowSessionControls();
    });
  };
  setting("PrintCutListFontUp", "Cutlist Font Size", [this] { return PrintCommands().CutlistFontSizeExecute(); },
          &TSessionControls::PrintCutListFontUp);
  setting("TextSpacingUp", "Text Spacing Up: 60", [this] { return PrintCommands().TextSpacingExecute(true); },
          &TSessionControls::TextSpacingUp);
  // Up and Down share one caption member, so the Up item always shows the current value after
  // either step.
  setting("TextSpacingDown", "Text Spacing Down", [this] { return PrintCommands().TextSpacingExecute(false); },
          &TSessionControls::TextSpacingUp);
  setting("PrintZoomUp", "Print Zoom Up: 5", [this] { return PrintCommands().PrintZoomExecute(true); },
          &TSessionControls::PrintZoomUp);
  setting("PrintZoomDown", "Print Zoom Down", [this] { return PrintCommands().PrintZoomExecute(false); },
          &TSessionControls::PrintZoomUp);
}

// Prepares the view for a printed picture: a white background, with dimension arrows and text in
// the data folder's black image as a decal. This is done only when a cabinet is shown.
void TMainForm::RequestPrintFrame() {
  GLSceneViewer1()->SetBackground(Qt::white);
  if (View3D_->Cab.Cabinet) {
    try {
      const fs::path black = Session_->DataFolder / "Black.jpg";
      LoadMaterialImage(View3D_->Cab.WDArrow->Material, black, *View3D_->Images);
      LoadMaterialImage(View3D_->Cab.WDText->Material, black, *View3D_->Images);
      ApplyDimensionColour(*View3D_, View3D_->Dims);
      SetDimensionTextureMode(View3D_->Dims, scene::TTextureMode::Decal);
    } catch (const TImageError& error) {
      if (IMessagePresenter* presenter = DefaultMessagePresenter()) presenter->ShowStandardMessage(error.what());
    }
  }
  // The view reads this flag on its next paint; ViewBusy and LeaveJobPrintView also wait on it.
  View3D_->PrintCaptureRequest = 1;
  GLSceneViewer1()->update();
}

void TMainForm::PrintTimerTimer() {
  if (auto* t = SessionTimer("PrintTimer")) t->stop();
  // With no captured frame the call only stops its timer.
  if (MainView().CapturedFrame.isNull()) return;
  PrintCommands().PrintCaptured(ToImage(MainView().CapturedFrame));
  // The frame is cleared before LeaveJobPrintView, whose check for a waiting picture would
  // otherwise keep the job page in place.
  MainView().CapturedFrame = QImage();
  GLSceneViewer1()->update();
  LeaveJobPrintView();
}

// Moves to the cabinet page for a job print and remembers the page to return to.
void TMainForm::EnterJobPrintView() {
  // The Setup, Cabinet and Project pages show the working cabinet; the
  // others show the room, which would stand above every cabinet's list.
  QWidget* page = PageControl_->currentWidget();
  const QString name = page ? page->objectName() : QString();
  // It does nothing when a page is already saved, when the project has no cabinets, or when one of
  // the three working-cabinet pages is already shown.
  if (PageBeforeJob_ || Projects_->Project().Count() <= 0 || name == QLatin1String("ToolBarA") || name == QLatin1String("ToolBarB") ||
      name == QLatin1String("ToolBarC"))
    return;
  // The page is saved only when the switch can be made, so LeaveJobPrintView restores nothing
  // otherwise.
  if (auto* cabinetPage = PageControl_->findChild<QWidget*>(QStringLiteral("ToolBarB"))) {
    PageBeforeJob_ = page;
    PageControl_->setCurrentWidget(cabinetPage);
  }
}

// Restores the saved page once the job is over and no picture is still to be taken or printed. A
// call that comes too early leaves the page as it is for a later call from a job timer or
// PrintTimerTimer.
void TMainForm::LeaveJobPrintView() {
  if (!PageBeforeJob_ || PrintCommands().JobRunning) return;
  // The last picture is still to be taken or printed.
  const QTimer* printTimer = SessionTimer("PrintTimer");
  if (View3D_->PrintCaptureRequest == 1 || !MainView().CapturedFrame.isNull() || (printTimer && printTimer->isActive())) return;
  QWidget* page = PageBeforeJob_;
  // The pointer is cleared before the switch, so a second call restores nothing.
  PageBeforeJob_ = nullptr;
  PageControl_->setCurrentWidget(page);
}

QString TMainForm::ScreenShotPath() const {
  return QString::fromStdString((Cut1_->FilePath / "Picture" / "ScreenShot.bmp").string());
}

// Takes a snapshot, writes it as a BMP under the cut file's Picture folder, then opens it with the
// injected opener or the desktop's program.
void TMainForm::ScreenShotClockTimer() {
  if (auto* t = SessionTimer("ScreenShotClock")) t->stop();
  const QImage frame = GLSceneViewer1()->SnapshotFrame();
  const QString path = ScreenShotPath();
  const fs::path file = Cut1_->FilePath / "Picture" / "ScreenShot.bmp";
  std::error_code ec;
  // A folder that cannot be made is not reported here; the write below then fails and the warning
  // names the file.
  fs::create_directories(file.parent_path(), ec);
  // Written as every other file of the program is: through a new temporary
  // file beside it, never through a link left at its name.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // An empty snapshot, a failed encode and a failed write all end in the same warning, and the
  // file is not opened.
  if (frame.isNull() || !buffer.open(QIODevice::WriteOnly) || !frame.save(&buffer, "BMP") ||
      !WriteFileAtomic(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
    XiDialog1_.ShowWarningBox("The screen shot could not be written to " + file.string() + ".");
    return;
  }
  if (OpenFileExternally)
    OpenFileExternally(path);
  else
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace trevona
