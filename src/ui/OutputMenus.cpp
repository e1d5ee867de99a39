// The main window's output commands: the DXF export runs, the quote and the
// linear-feet reports, the print commands with their settings, the whole
// job printed cabinet by cabinet, and the screen shot. The work is done by
// TDxfRuns, TProjectQuote and TPrintCommands; the handlers wire their
// clocks, the view's capture and the printer.
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWindow>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QImage>
#include <QMainWindow>
#include <QStatusBar>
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
#include "cutlist/MadeParts.h"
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
#include "cabinet/RecordIndex.h"
#include "view3d/ViewScene.h"
#include "view3d/PartTextures.h"
#include "view3d/Dimensions.h"
#include "model/CabinetModel.h"
#include "view3d/ViewModes.h"

namespace trevona {

struct TOutputMenus::TJobView {
  TView3D View{false};
  TCabinetRecord Cabinet{};
  TEditorState Editor;
  std::unique_ptr<TCabinetModel> Model;
  std::unique_ptr<TCutListCommands> Commands;
  bool Dressed = false;  // the arrows' and swatches' pictures loaded
};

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
  qApp->installEventFilter(this);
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
      const TShowingHold run = Host_.MarkRunStep();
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
      // Its first question (an edit of the project's cabinet) comes before
      // the run: cancelled, there is no run.
      const TShowingHold start = Host_.MarkRunStart();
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
    const TShowingHold run = Host_.MarkRunStep();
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
  p.ShowJobCabinet = [this](int index) { ShowJobCabinet(index); };
  p.CutJobCabinet = [this] { CutJobCabinet(); };
  p.WindowGone = [this] { return Host_.WindowClosed(); };
  p.JobNotStarted = [this] { ShowJobPanel(); };
  p.JobChanged = [this] { ShowJobPanel(); };
  p.TellStopped = [this](const std::string& words) {
    Host_.Window().statusBar()->showMessage(QString::fromStdString(words));
  };
  {
    // Above the pages, where it covers no tab: the words and the button
    // stay readable whatever page the job turned to.
    auto* panel = new QFrame(window);
    panel->setObjectName(QStringLiteral("JobPrintPanel"));
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(8, 4, 8, 4);
    auto* words = new QLabel(panel);
    words->setObjectName(QStringLiteral("JobPrintProgress"));
    auto* stop = new QPushButton(QStringLiteral("Stop"), panel);
    stop->setObjectName(QStringLiteral("JobPrintStop"));
    row->addWidget(words);
    row->addWidget(stop);
    panel->hide();
    JobPanel_ = panel;
    JobWords_ = words;
    connect(stop, &QPushButton::clicked, this, [this] { StopJobPrint(); });
  }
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
  connect(jobA, &QTimer::timeout, this, [this] { PrintCommands().JobPrintingATimer(); });
  connect(jobB, &QTimer::timeout, this, [this] { PrintCommands().JobPrintingBTimer(); });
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
  command("AllCabinetsJobCutList", "All Cabinets/ With Cutlist Each",
          [this] { PrintCommands().AllCabinetsJobCutListExecute(); });
  command("CabinetViewsOnly", "Cabinets Only", [this] { PrintCommands().CabinetViewsOnlyExecute(); });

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

const scene::TScene* TOutputMenus::JobScene() const { return Job_ ? &Job_->View.Scene : nullptr; }

bool TOutputMenus::ViewShowsJob() const {
  const TGLViewer* viewer = Host_.GLSceneViewer1();
  return Job_ && viewer && viewer->Scene() == &Job_->View.Scene;
}

void TOutputMenus::ShowJobCabinet(int index) {
  TProjectSession& projects = Host_.Projects();
  if (!Job_) {
    Job_ = std::make_unique<TJobView>();
    TJobView& j = *Job_;
    j.Model = std::make_unique<TCabinetModel>(j.View.Scene.Root(), j.Cabinet, j.Editor, &j.View.RebuildServices,
                                              j.View.View.CabinetCamera, j.View.View.SmallCabCamera);
    j.View.AttachCabinet(j.Model->Scene());
    JudgeEveryRebuild(*j.Model);
    j.View.Cabinet = &j.Cabinet;
    j.View.Model = &j.Model->State();
    // The measures in the unit and at the text height the person chose for
    // the editor's, whatever they are when each cabinet is drawn.
    j.View.DimTextHeight = &Host_.Session().DimTextHeight;
    j.View.LengthText = [this](double inches) { return Host_.Session().LengthText(inches); };
    j.Commands = std::make_unique<TCutListCommands>(Host_.Wood1(), Host_.Cut1(), Host_.Fraction1(), j.Cabinet,
                                                    j.Model->Layout(), j.Model->Scene());
  }
  TJobView& j = *Job_;
  if (!j.Dressed) {
    try {
      DressLikeEditor(j.View, Host_.View3D(), Host_.Desktop().ArrowTexture.Get(), Host_.Session().DimTextHeight);
      j.Dressed = true;
    } catch (const TImageError&) {
      // The editor's view said so at start-up; the job's pictures go without.
    }
  }
  // The cabinet as the project holds it, into the job's record alone.
  if (!CopySlotToCabinet(projects.Project(), index, j.Cabinet, TSlotCopy::All)) return;
  JobIndex_ = index;
  ClampCabinetRecord(j.Cabinet);
  j.Editor = TEditorState{};
  j.Editor.SectionCount = std::clamp<int>(j.Cabinet.SectionCount, 1, 3);
  j.Editor.FaceFrameFlag = j.Cabinet.Parts[kFaceFrameCabinetByte] == 1 ? 1 : 0;
  // Turned and lit as a cabinet just opened is: a 45 corner cabinet turned
  // to show its face, whatever the person did with the editor's view.
  const bool corner = j.Cabinet.Milling[MillingItem::Corner45] != 0;
  j.View.Cab.Cabinet->SetTurnAngle(corner ? -45.0f : 0.0f);
  j.View.View.CabinetCamera->SetPosition(203.0f, corner ? 1.0f : 1.5f, corner ? 0.25f : 0.0f);
  j.View.View.SmallCabCamera->SetPosition(203.0f, 0.0f, corner ? 0.25f : 0.0f);
  // Its measures shown or put away as the editor's Dimensions button has them.
  j.View.DimsDown = Host_.View3D().DimsDown;
  j.View.Cab.Section->Visible = j.View.DimsDown;
  // The grain before the rebuild, as the editor's own load does: the mid
  // members a rebuild makes take their parts' pictures.
  try {
    ApplyWoodTextures(j.View, j.Cabinet, j.Cabinet.WoodName.Get());
  } catch (const TImageError&) {
    // A missing grain picture leaves those parts without it; the editor's
    // own view tells of it when the person opens the cabinet.
  }
  j.Model->Rebuild();
  j.Commands->CalcDoorMidCounts();
  TGLViewer& viewer = *Host_.GLSceneViewer1();
  if (viewer.Scene() != &j.View.Scene) {
    CameraBeforeJob_ = viewer.Camera();
    viewer.SetScene(&j.View.Scene);
  }
  viewer.SetCamera(j.View.View.CabinetCamera);
  viewer.update();
}

void TOutputMenus::CutJobCabinet() {
  if (!Job_) return;
  TJobView& j = *Job_;
  TCutListMenu& menu = Host_.CutListMenu();
  menu.FillMaterialBook();
  // What the lists share with the single cabinet's, as they are now.
  const TCutListCommands& single = menu.Commands();
  TCutListCommands& c = *j.Commands;
  c.Options = single.Options;
  c.MaterialLists = single.MaterialLists;
  c.Report.Materials = single.Report.Materials;
  c.Report.Message = single.Report.Message;
  c.Report.ShowCustShop = single.Report.ShowCustShop;
  c.Report.Today = menu.TodayText();
  c.Driver.ProjectSlot = JobIndex_;  // the labels carry the cabinet's place in the project
  Host_.DXF1().Enable = false;
  Host_.ProjectLists().DxfEnable = false;
  Host_.ProjectLists().ProjectListMode = 0;
  Host_.Cut1().FileName = j.Cabinet.FileName.Get();
  c.RunSingleCabinet(TCutListKind::Full);
}

void TOutputMenus::RequestPrintFrame() {
  TGLViewer& viewer = (*Host_.GLSceneViewer1());
  // The arrows dressed for the print are those of the scene the view draws;
  // the request is the window's, whichever it is.
  TView3D& view = ViewShowsJob() ? Job_->View : Host_.View3D();
  TView3D& flags = Host_.View3D();
  // A second request before the frame is drawn finds the print's white.
  if (flags.PrintCaptureRequest != 1) Host_.MainView().BackgroundBeforeCapture = viewer.Background();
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
  flags.PrintCaptureRequest = 1;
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
}

void TOutputMenus::StopJobPrint() {
  PrintCommands().StopJob();
  ShowJobPanel();
}

void TOutputMenus::ShowJobPanel() {
  if (!JobPanel_) return;
  TPrintCommands& p = PrintCommands();
  if (!p.JobUnderWay() || Host_.WindowClosed()) {
    const bool shown = JobPanel_->isVisible();
    JobPanel_->hide();
    // The keys go where the person left them before the job, not where the
    // Stop button's going handed the focus.
    if (shown && FocusBeforeJob_ && FocusBeforeJob_->isVisible() && FocusBeforeJob_->isEnabled())
      FocusBeforeJob_->setFocus(Qt::OtherFocusReason);
    FocusBeforeJob_ = nullptr;
    // The view draws the editor's scene again, from the camera it had.
    if (ViewShowsJob()) {
      TGLViewer& viewer = *Host_.GLSceneViewer1();
      viewer.SetScene(&Host_.View3D().Scene);
      viewer.SetCamera(CameraBeforeJob_ ? CameraBeforeJob_ : Host_.View3D().View.CabinetCamera);
      CameraBeforeJob_ = nullptr;
      viewer.update();
    }
    return;
  }
  if (auto* words = qobject_cast<QLabel*>(JobWords_.data()))
    words->setText(QString::fromStdString(p.JobProgressText()));
  QWidget& window = Host_.Window();
  if (!JobPanel_->isVisible()) FocusBeforeJob_ = window.focusWidget();
  JobPanel_->adjustSize();
  const QSize size = JobPanel_->sizeHint().boundedTo(window.size());
  const QWidget* pages = Host_.PageControl();
  const int top = pages ? pages->mapTo(&window, QPoint(0, 0)).y() : 0;
  JobPanel_->setGeometry(std::max(0, (window.width() - size.width()) / 2), top, size.width(), size.height());
  JobPanel_->show();
  JobPanel_->raise();
}

bool TOutputMenus::eventFilter(QObject* watched, QEvent* event) {
  if (!Print_ || !Print_->JobUnderWay()) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
      break;
    default:
      return false;
  }
  QWidget& window = Host_.Window();
  // A press reaches a widget through its window, where Qt hands the widget
  // the keyboard focus before any filter of the widget's own events sees
  // the press: a dropped press stops at the window, or the keys typed after
  // the job would go to the field it touched.
  if (watched->isWindowType()) {
    if (watched != window.windowHandle()) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::TabletPress: {
        const QPoint at = static_cast<const QSinglePointEvent*>(event)->position().toPoint();
        const QWidget* under = window.childAt(at);
        return !(JobPanel_ && under && (under == JobPanel_ || JobPanel_->isAncestorOf(under)));
      }
      default:
        return false;
    }
  }
  // The main window's commands (its actions' shortcuts included) wait; the
  // job's own Stop, and any box or form of its own window, answer.
  QObject* owner = watched;
  while (owner && !owner->isWidgetType()) owner = owner->parent();
  if (!owner) return false;
  auto* widget = static_cast<QWidget*>(owner);
  if (JobPanel_ && (widget == JobPanel_ || JobPanel_->isAncestorOf(widget))) return false;
  QWidget* top = widget->window();
  if (top == &window) return true;
  // A menu or a list's drop-down of the window: a window of its own, opened
  // from one of the window's controls.
  if (qobject_cast<QMenu*>(top) || top->windowType() == Qt::Popup)
    for (QObject* o = top->parent(); o; o = o->parent())
      if (o == &window) return true;
  return false;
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
