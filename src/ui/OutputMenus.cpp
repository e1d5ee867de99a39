// The main window's output commands: the DXF export runs, the quote and the
// linear-feet reports, the print commands with their settings, the whole
// job printed cabinet by cabinet, and the screen shot. The work is done by
// TDxfRuns, TProjectQuote and TPrintCommands; the handlers wire their
// clocks, the view's capture and the printer.
#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <cstring>
#include <QDesktopServices>
#include <QMenu>
#include <QProgressBar>
#include <QBuffer>
#include <QByteArray>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "cnc/DXF.h"
#include "cnc/DXFForm.h"
#include "cnc/qt/NestForm.h"
#include "cabinet/CabinetSession.h"
#include "cabinet/WoodForm.h"
#include "dialogs/XiDialog.h"
#include "cutlist/Cut.h"
#include "cutlist/CutListCommands.h"
#include "cutlist/Wood.h"
#include "platform/Files.h"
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
#include "projects/OutputPipeline.h"
#include "room/CabForm.h"
#include "room/RoomRecord.h"
#include "room/RoomScene.h"
#include "ui/ViewArea.h"
#include "ui/CncMenus.h"
#include "ui/CutListMenu.h"
#include "ui/FormTools.h"
#include "ui/OutputMenus.h"
#include "ui/PageHost.h"
#include "ui/ProjectPage.h"
#include "view3d/View3D.h"
#include "view3d/ViewModes.h"

namespace trevona {

namespace {

TImage ToImage(const QImage& frame) {
  const QImage rgb = frame.convertToFormat(QImage::Format_RGB888);
  TImage image;
  image.Width = rgb.width();
  image.Height = rgb.height();
  image.Channels = 3;
  image.Pixels.resize(static_cast<std::size_t>(image.Width) * image.Height * 3);
  for (int y = 0; y < rgb.height(); ++y)
    std::memcpy(image.Pixels.data() + static_cast<std::size_t>(y) * image.Width * 3, rgb.constScanLine(y),
                static_cast<std::size_t>(image.Width) * 3);
  return image;
}

}  // namespace

TOutputMenus::TOutputMenus(IPageHost& host) : Host_(host) {
  CreateDxfRuns();
  CreateQuote();
  CreatePrinting();
}

TOutputMenus::~TOutputMenus() = default;

void TOutputMenus::EnsureProjectOutput() {
  TCutListCommands& c = Host_.CutListCommands();
  if (Commands_ == &c && Pipeline_) return;
  Commands_ = &c;
  const TOutputParts parts{c, Host_.Wood1(), Host_.Cut1(), Host_.DXF1(), Host_.DXFForm(), Host_.XiDialog1(),
                           Host_.Session()};
  // The calculation is the Project page's: SetCutEngine makes it anew on the
  // engine and keeps its run-mode flags.
  auto calculation = [this](IProjectCutEngine& engine) -> TProjectCalculation& {
    Host_.ProjectPage().SetCutEngine(&engine);
    return Host_.ProjectLists();
  };
  Pipeline_ = std::make_unique<TOutputPipeline>(parts, calculation);
  TDxfRuns& d = Pipeline_->Runs();
  d.ArmSingleClock = [this](TDxfSingleKind kind) {
    for (const TDxfSingleRow& row : DxfSingleCommands())
      if (row.Kind == kind) Host_.SessionTimer(std::string(row.Clock).c_str())->start();
  };
  d.ArmNestClock = [this] { Host_.CncMenus().NestClock()->start(); };
  d.CloseNestForm = [this] {
    if (TNestForm* nest = Host_.CncMenus().MadeNestForm()) nest->close();
  };
  d.ShowProjectTab = Host_.Projects().Services.ShowProjectTab;
  d.SavedCabinetName = [this] { return Host_.Session().SaveCabinet.FileName; };

  Quote_ = std::make_unique<TProjectQuote>(Host_.Projects(), Host_.Session(), Host_.XiDialog1(), Host_.ProjectLists(),
                                           Host_.Fraction1(), Host_.Wood1());
  TProjectQuote& q = *Quote_;
  q.ArmQuoteClock = [this] { Host_.SessionTimer("QuoteClock")->start(); };
  q.Print = [this](const std::vector<std::string>& lines) {
    PrintCommands().PrintReport("Quote - " + PrintCommands().ProjectName(), lines, ProjectQuote().MadeFrom);
  };
  q.ShowViewer = [this](const std::vector<std::string>& lines) {
    // The linear feet of the last cut list: the project's or the cabinet's.
    TCut& cut = Host_.Cut1();
    cut.List = lines;
    const bool ofProject = Host_.ProjectLists().ProjectListMode == 1;
    PrintCommands().ListIsOf(lines, "Linear feet - " + (ofProject ? PrintCommands().ProjectName() : cut.FileName));
    cut.ShowViewer();
  };
}

TDxfRuns& TOutputMenus::DxfRuns() {
  EnsureProjectOutput();
  return Pipeline_->Runs();
}

TProjectQuote& TOutputMenus::ProjectQuote() {
  EnsureProjectOutput();
  return *Quote_;
}

TPrintCommands& TOutputMenus::PrintCommands() { return *Print_; }

void TOutputMenus::CreateDxfRuns() {
  QMainWindow* window = &Host_.Window();
  for (const TDxfSingleRow& row : DxfSingleCommands()) {
    const std::string name(row.Action), caption(row.Caption), clock(row.Clock);
    QAction* a = NamedAction(window, name.c_str(), caption.c_str());
    const TDxfSingleKind kind = row.Kind;
    connect(a, &QAction::triggered, this, [this, kind] {
      DxfRuns().SingleCommand(kind);
      Host_.ShowSessionControls();
    });
    QTimer* timer = NamedTimer(window, clock.c_str(), 10);
    connect(timer, &QTimer::timeout, this, [this, kind, timer] {
      timer->stop();
      Host_.CutListMenu().FillMaterialBook();
      // The run's cut list is headed with the day it was made, as any list.
      Host_.CutListMenu().Commands().Report.Today = Host_.CutListMenu().TodayText();
      DxfRuns().SingleClockTimer(kind);
      if (auto* bar = Host_.ProjectPage().ProgressBar()) {
        bar->setMaximum(std::max(1, DxfRuns().ProgressMax));
        bar->setValue(0);
      }
    });
  }
  for (const TDxfProjectRow& row : DxfProjectCommands()) {
    const std::string name(row.Action), caption(row.Caption);
    QAction* a = NamedAction(window, name.c_str(), caption.c_str());
    const TDxfProjectKind kind = row.Kind;
    connect(a, &QAction::triggered, this, [this, kind] {
      DxfRuns().ProjectCommand(kind);
      Host_.ShowSessionControls();
    });
  }
  QAction* textEnable = NamedAction(window, "DXFTextEnable", "DXF Text Enable", true);
  connect(textEnable, &QAction::triggered, this, [this](bool checked) { DxfRuns().DxfTextEnableExecute(checked); });
}

void TOutputMenus::CreateQuote() {
  QMainWindow* window = &Host_.Window();
  QAction* quote = NamedAction(window, "PrintQuoteForm", "Quote Form");
  connect(quote, &QAction::triggered, this, [this] {
    ProjectQuote().PrintQuoteFormExecute();
    Host_.ShowSessionControls();
  });
  QTimer* quoteClock = NamedTimer(window, "QuoteClock", 10);
  connect(quoteClock, &QTimer::timeout, this, [this, quoteClock] {
    quoteClock->stop();
    Host_.CutListMenu().FillMaterialBook();
    QProgressBar* bar = Host_.ProjectPage().ProgressBar();
    TWood& wood = Host_.Wood1();
    wood.OnProgress = [bar] {
      if (bar) bar->setValue(bar->value() + 1);
    };
    ProjectQuote().QuoteClockTimer();
    wood.OnProgress = nullptr;
    Host_.ShowSessionControls();
  });
  QAction* feet = NamedAction(window, "LinearFeet", "Linear Feet (1x2 1x3 1x4 ect)");
  QAction* exact = NamedAction(window, "ExactLinearFeet", "Exact Linear Feet");
  connect(feet, &QAction::triggered, this, [this] { ProjectQuote().LinearFeetExecute(); });
  connect(exact, &QAction::triggered, this, [this] { ProjectQuote().ExactLinearFeetExecute(); });
}

void TOutputMenus::CreatePrinting() {
  QMainWindow* window = &Host_.Window();
  Print_ = std::make_unique<TPrintCommands>(Host_.Cut1(), Host_.Desktop(), Host_.XiDialog1(), Host_.Projects());
  TPrintCommands& p = *Print_;
  QTimer* printTimer = NamedTimer(window, "PrintTimer", 15);
  QTimer* jobA = NamedTimer(window, "JobPrintingA", 2000, false);
  QTimer* jobB = NamedTimer(window, "JobPrintingB", 2000, false);
  QTimer* screenShot = NamedTimer(window, "ScreenShotClock", 10);
  p.BuildFullCutList = [this] {
    TCutListMenu& cutList = Host_.CutListMenu();
    cutList.FillMaterialBook();
    TCutListCommands& c = cutList.Commands();
    c.Report.Today = cutList.TodayText();
    c.Driver.ProjectSlot = Host_.Session().ProjectSlot;
    Host_.ProjectLists().ProjectListMode = 0;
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
    const TView3D& view = Host_.View3D();
    return view.AwaitingRender == 1 || view.PrintCaptureRequest == 1 || printTimer->isActive();
  };
  p.SetViewBusy = [this] {
    Host_.View3D().AwaitingRender = 1;
    (*Host_.GLSceneViewer1()).update();
  };
  p.LoadProjectCabinet = [this](int index) {
    // Selected as the list shows it, without the list's own change step.
    TProjectSession& projects = Host_.Projects();
    projects.Controls.CabinetIndex = index;
    projects.CabinetLoadClockTimer();
    Host_.ShowSessionControls();
  };
  p.CutSingleCabinet = [this] { Host_.CutListMenu().RunCutList(TCutListKind::Full); };
  p.WindowGone = [this] { return Host_.WindowClosed(); };
  p.JobNotStarted = [this] { LeaveJobPrintView(); };
  p.JobStopped = [this] { LeaveJobPrintView(); };
  p.ViewTitle = [this]() -> std::string {
    // The room camera shows the room, or its floor plan where that is on.
    const TGLViewer* viewer = Host_.GLSceneViewer1();
    if (!viewer || !viewer->Camera() || viewer->Camera() != Host_.View3D().View.RoomCamera) return {};
    const int room = std::clamp(Host_.CabForm().CurrentRoom, 0, kLastRoom);
    const bool plan = Host_.RoomScene().FloorPlan && Host_.RoomScene().FloorPlan->Visible;
    return std::string(plan ? "Floor plan - " : "Room view - ") + kRoomKinds[std::size_t(room)] + " - " +
           PrintCommands().ProjectName();
  };
  Host_.MainView().AfterPrintCapture = [printTimer] { printTimer->start(); };
  connect(printTimer, &QTimer::timeout, this, &TOutputMenus::PrintTimerTimer);
  connect(jobA, &QTimer::timeout, this, [this] {
    PrintCommands().JobPrintingATimer();
    LeaveJobPrintView();
  });
  connect(jobB, &QTimer::timeout, this, [this] {
    PrintCommands().JobPrintingBTimer();
    LeaveJobPrintView();
  });
  connect(screenShot, &QTimer::timeout, this, &TOutputMenus::ScreenShotClockTimer);

  // Each stands in the menus by its name (MainFormMenus.cpp).
  auto command = [&](const char* name, const char* caption, std::function<void()> run) {
    QAction* a = NamedAction(window, name, caption);
    connect(a, &QAction::triggered, this, [this, run] {
      run();
      Host_.ShowSessionControls();
    });
    return a;
  };
  command("PrintCutList", "Cutlist Viewer", [this] { PrintCommands().PrintCutListExecute(); });
  command("PrintViewCutList", "Cutlist Viewer/Screen View", [this] { PrintCommands().PrintViewCutListExecute(); });
  command("CabinetViewOnly", "Screen View Only", [this] { PrintCommands().CabinetViewOnlyExecute(); });
  command("PrintSetup", "Print Setup", [this, window] { Host_.Printer().PrintSetup(window); });
  command("PrintPaintView", "Print Screen From Paint Program", [screenShot] { screenShot->start(); });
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
  auto setting = [this, window](const char* name, const char* caption, std::function<std::string()> run, TCaption up) {
    QAction* a = NamedAction(window, name, caption);
    connect(a, &QAction::triggered, this, [this, run, up] {
      Host_.Session().Controls.*up = run();
      Host_.ShowSessionControls();
    });
  };
  setting("PrintCutListFontUp", "Cutlist Font Size", [this] { return PrintCommands().CutlistFontSizeExecute(); },
          &TSessionControls::PrintCutListFontUp);
  setting("TextSpacingUp", "Text Spacing Up: 60", [this] { return PrintCommands().TextSpacingExecute(true); },
          &TSessionControls::TextSpacingUp);
  setting("TextSpacingDown", "Text Spacing Down", [this] { return PrintCommands().TextSpacingExecute(false); },
          &TSessionControls::TextSpacingUp);
  setting("PrintZoomUp", "Print Zoom Up: 5", [this] { return PrintCommands().PrintZoomExecute(true); },
          &TSessionControls::PrintZoomUp);
  setting("PrintZoomDown", "Print Zoom Down", [this] { return PrintCommands().PrintZoomExecute(false); },
          &TSessionControls::PrintZoomUp);
}

void TOutputMenus::RequestPrintFrame() {
  TGLViewer& viewer = (*Host_.GLSceneViewer1());
  TView3D& view = Host_.View3D();
  // A second request before the frame is drawn finds the print's white.
  if (view.PrintCaptureRequest != 1) Host_.MainView().BackgroundBeforeCapture = viewer.Background();
  viewer.SetBackground(Qt::white);
  if (view.Cab.Cabinet) {
    try {
      const fs::path black = Host_.Session().DataFolder / "Black.jpg";
      LoadMaterialImage(view.Cab.WDArrow->Material, black, *view.Images);
      LoadMaterialImage(view.Cab.WDText->Material, black, *view.Images);
      ApplyDimensionColour(view, view.Dims);
      SetDimensionTextureMode(view.Dims, scene::TTextureMode::Decal);
    } catch (const TImageError& error) {
      if (IMessagePresenter* presenter = DefaultMessagePresenter()) presenter->ShowStandardMessage(error.what());
    }
  }
  // A job's picture of each cabinet fills its page: drawn at the screen's
  // zoom, a cabinet would be a small figure in the middle of the sheet.
  if (Host_.Cut1().PictureFillsPage) ZoomToFillFrame();
  view.PrintCaptureRequest = 1;
  viewer.update();
}

void TOutputMenus::ZoomToFillFrame() {
  TGLViewer& viewer = *Host_.GLSceneViewer1();
  scene::TCamera* camera = viewer.Camera();
  const std::optional<QRectF> area = viewer.ShownArea();
  if (!camera || !area || viewer.width() <= 0 || viewer.height() <= 0) return;
  // The zoom moves every point away from the view's middle in proportion:
  // the farthest edge of the shapes, each way, decides how far it may go,
  // with a little white kept at the view's edge.
  constexpr double kFilled = 0.96;
  const double middleX = viewer.width() / 2.0, middleY = viewer.height() / 2.0;
  double zoom = 20;  // far beyond what any cabinet needs
  const auto reach = [&zoom](double from, double half) {
    if (from > 1e-6) zoom = std::min(zoom, half * kFilled / from);
  };
  reach(middleX - area->left(), middleX);
  reach(area->right() - middleX, middleX);
  reach(middleY - area->top(), middleY);
  reach(area->bottom() - middleY, middleY);
  auto& before = Host_.MainView().FocalLengthBeforeCapture;
  if (!before) before.emplace(camera, camera->FocalLength);
  camera->FocalLength = static_cast<float>(camera->FocalLength * std::max(zoom, 0.05));
}

void TOutputMenus::PrintTimerTimer() {
  Host_.SessionTimer("PrintTimer")->stop();
  QImage& frame = Host_.MainView().CapturedFrame;
  if (frame.isNull()) return;
  PrintCommands().PrintCaptured(ToImage(frame));
  frame = QImage();
  (*Host_.GLSceneViewer1()).update();
  LeaveJobPrintView();
}

bool TOutputMenus::ShowsCabinet() const {
  const TGLViewer* viewer = Host_.GLSceneViewer1();
  const TRoomScene& r = Host_.RoomScene();
  return viewer && viewer->Camera() == Host_.View3D().View.CabinetCamera && !(r.Room && r.Room->Visible) &&
         !(r.FloorPlan && r.FloorPlan->Visible);
}

void TOutputMenus::EnterJobPrintView() {
  // The Cabinet page shows the working cabinet; the room pages show the
  // room, which would stand above every cabinet's list; the Setup and
  // Project pages show what was left on the view before them.
  QTabWidget* pages = Host_.PageControl();
  QWidget* page = pages->currentWidget();
  const QString name = page ? page->objectName() : QString();
  if (PageBeforeJob_ || Host_.Projects().Project().Count() <= 0 || page == Host_.CabinetTab()) return;
  const bool ownView = name != QLatin1String("ToolBarA") && name != QLatin1String("ToolBarC");
  if (!ownView && ShowsCabinet()) return;
  QWidget* cabinetPage = Host_.CabinetTab();
  if (!ownView) {
    TViewBeforeJob before;
    const TGLViewer& viewer = *Host_.GLSceneViewer1();
    before.Camera = viewer.Camera();
    before.Background = viewer.Background();
    const TRoomScene& r = Host_.RoomScene();
    const TCabinetScene& c = Host_.View3D().Cab;
    for (scene::TNode* n : {static_cast<scene::TNode*>(r.Room), static_cast<scene::TNode*>(r.FloorPlan),
                            static_cast<scene::TNode*>(r.FurnishMonitor), static_cast<scene::TNode*>(c.Cabinet),
                            static_cast<scene::TNode*>(c.Arrows), static_cast<scene::TNode*>(c.Section)})
      if (n) before.Shown.emplace_back(n, n->Visible);
    const TViewScene& v = Host_.View3D().View;
    for (scene::TLight* l : {v.GLLightSource1, v.GLLightSource3})
      if (l) before.Lit.emplace_back(l, l->Shining);
    before.OverHeadLight = Host_.View3D().OverHeadLight;
    before.RoomVisible = Host_.Projects().RoomVisible;
    ViewBeforeJob_ = std::move(before);
  }
  PageBeforeJob_ = page;
  pages->setCurrentWidget(cabinetPage);
}

void TOutputMenus::LeaveJobPrintView() {
  if (PrintCommands().JobRunning || PrintCommands().JobStarting) return;
  // The last picture is still to be taken or printed.
  const QTimer* printTimer = Host_.SessionTimer("PrintTimer");
  if (Host_.View3D().PrintCaptureRequest == 1 || !Host_.MainView().CapturedFrame.isNull() || printTimer->isActive())
    return;
  // The job gave the editor back: its controls show the person's cabinet.
  if (!Host_.Session().Lent()) {
    Host_.ShowSessionControls();
    Host_.ShowEditorControls();
  }
  if (!PageBeforeJob_) return;
  QWidget* page = PageBeforeJob_;
  PageBeforeJob_ = nullptr;
  Host_.PageControl()->setCurrentWidget(page);
  if (!ViewBeforeJob_) return;
  const TViewBeforeJob before = std::move(*ViewBeforeJob_);
  ViewBeforeJob_.reset();
  // The Cabinet page's own set-up, if it has not run yet, would undo this.
  Host_.SessionTimer("ToolBarBClock")->stop();
  TGLViewer& viewer = *Host_.GLSceneViewer1();
  viewer.SetCamera(before.Camera);
  viewer.SetBackground(before.Background);
  for (const auto& [node, shown] : before.Shown) node->Visible = shown;
  for (const auto& [light, lit] : before.Lit) light->Shining = lit;
  Host_.View3D().OverHeadLight = before.OverHeadLight;
  Host_.Projects().RoomVisible = before.RoomVisible;
  viewer.update();
}

fs::path TOutputMenus::ScreenShotPath() const { return Host_.Cut1().FilePath / "Picture" / "ScreenShot.bmp"; }

void TOutputMenus::ScreenShotClockTimer() {
  Host_.SessionTimer("ScreenShotClock")->stop();
  const QImage frame = (*Host_.GLSceneViewer1()).SnapshotFrame();
  const fs::path file = ScreenShotPath();
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // Written as every other file of the program is: through a new temporary
  // file beside it, never through a link left at its name.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (frame.isNull() || !buffer.open(QIODevice::WriteOnly) || !frame.save(&buffer, "BMP") ||
      !WriteFileAtomic(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                       TDurability::Remade)) {
    Host_.XiDialog1().ShowWarningBox("The screen shot could not be written to " + file.string() + ".");
    return;
  }
  fs::path whole = fs::absolute(file, ec);
  if (ec) whole = file;
  const QUrl url = FileUrl(whole);
  const bool shown = OpenFileExternally ? OpenFileExternally(url) : QDesktopServices::openUrl(url);
  if (!shown)
    Host_.XiDialog1().ShowOkBox("No program could be started to show the screen shot. It was written to " +
                                whole.string() + ".");
}

}  // namespace trevona
