// The main window's part in start-up and shut-down: the cabinet session and
// the page controllers that work on it, the page change, the close and the
// show, and every page's controls filled from the engine state.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QDesktopServices>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

#include "cnc/DXF.h"
#include "cabinet/CabinetSession.h"
#include "cabinet/WoodForm.h"
#include "cutlist/Cut.h"
#include "cutlist/MadeParts.h"
#include "model/CabinetLayout.h"
#include "model/CabinetRebuild.h"
#include "model/Control3DForm.h"
#include "platform/qt/GLViewer.h"
#include "room/CabForm.h"
#include "room/ViewRoomDressing.h"
#include "skin/qt/WqStatusBar.h"
#include "ui/CabinetPage.h"
#include "ui/FormTools.h"
#include "projects/ProjectSession.h"
#include "ui/CutListMenu.h"
#include "ui/InteriorTools.h"
#include "ui/MainForm.h"
#include "ui/HeldClose.h"

#include "projects/ProjectPrinting.h"
#include "ui/OutputMenus.h"
#include "ui/MaterialPages.h"
#include "ui/ProjectPage.h"
#include "ui/SessionCommands.h"
#include "ui/SetupPage.h"
#include "ui/UnitMenu.h"
#include "dialogs/qt/FileForms.h"
#include "dialogs/qt/MessageForm.h"

namespace trevona {

void TMainForm::CreateSession() {
  Own_.Session = std::make_unique<TCabinetSession>(Own_.Fraction1, Own_.XiDialog1, Own_.Desktop, Own_.Units->State(), *Own_.WoodForm);
  Own_.FileDialogs = std::make_unique<TFileDialogForms>();
  SetDefaultFileDialogPresenter(Own_.FileDialogs.get());

  // FormCreate: the data folder is the current directory.
  // Taken as the bytes the system gives: a folder name that is not UTF-8
  // would not survive a trip through text.
  std::error_code cwd;
  Own_.Session->FormCreate(fs::current_path(cwd));
  // The build puts its default data folder two levels above the program
  // ("<build>/src/app"): the shipped templates a damaged one is told back from.
  Own_.Session->ShippedDataFolder = ProgramFolder().parent_path().parent_path() / "data" / "default";
  SetDXF1Values(*Own_.DXF1, Own_.Session->DataFolder);
  // No file list may delete or rename the data folder or a folder above it.
  TShellListModel::ProtectedDataFolder = Own_.Session->DataFolder.string();
  OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

  TSessionServices& s = Own_.Session->Services;
  // The last DXF run's output goes when the program closes, whatever the
  // last command left the switch at.
  s.ClearCncOutput = [this] {
    Own_.DXF1->Enable = true;
    Own_.DXF1->ClearOutput();
  };
  // The cabinet model is built on Session().Cabinet() and
  // Session().State() and attached to Control3DForm by the 3D view.
  s.RebuildCabinetModel = [this] {
    Own_.Control3DForm->RebuildCabinetModel();
    // The option rules and Add Shelf read the section flags of the last rebuild.
    if (const TCabinetModel* model = Own_.Control3DForm->Model()) {
      const auto& flags = model->Layout().SectionFlags;
      std::copy(std::begin(flags), std::end(flags), Own_.Session->State().SectionFlags.begin());
      Own_.Session->State().Corner45FaceClosed = Corner45FaceHasNoOpening(Own_.Session->Cabinet(), model->Layout());
    }
    // The status bar shows the rebuilt cabinet's sizes at once, also after
    // commands that show no other control of the session; read after the
    // rebuild, which ties a frameless cabinet's face widths to its carcass.
    Own_.Session->ShowSizeTexts();
    const TSessionControls& c = Own_.Session->Controls;
    if (TWqStatusPanel* p = StatusPanel("StatusSettings", 1)) p->setText(QString::fromStdString(c.StatusSettings1));
    for (int i = 0; i < 3; ++i)
      if (TWqStatusPanel* p = StatusPanel("StatusBar1", i)) p->setText(QString::fromStdString(c.StatusBar1[i]));
  };

  // The interior editor refuses a command whose layout has no room, or that
  // leaves a door or drawer unmade.
  Own_.RoomCheck = std::make_unique<TRoomCheck>();
  s.ShortOpenings = [this](const TCabinetRecord& record) { return (*Own_.RoomCheck)(record); };

  Own_.Setup = std::make_unique<TSetupPage>(*this);
  Own_.Cabinet = std::make_unique<TCabinetPage>(*this);
  Own_.SessionCommands = std::make_unique<TSessionCommands>(*this);
  connect(Own_.PageControl, &QTabWidget::currentChanged, this, &TMainForm::AdvPageControl2Change);
  qApp->installEventFilter(new THiddenKeyGuard(this));
  Own_.Interior = std::make_unique<TInteriorTools>(*this);
  Own_.Materials = std::make_unique<TMaterialPages>(*this);
  connect(this, &TMainForm::UnitModeChanged, Own_.Materials.get(), [this] { Own_.Materials->UnitModeChanged(); });
  Own_.Projects = std::make_unique<TProjectSession>(*Own_.Session, Own_.XiDialog1, *Own_.WoodForm, Own_.ShopRecord);
  Own_.ProjectPage = std::make_unique<TProjectPage>(*this);

  connect(this, &TMainForm::UnitModeChanged, this, [this](double divideSquare) {
    Own_.Session->DivideSquare = divideSquare;
    Own_.Session->ShowOptionCaptions();
    Own_.Session->ShowStatusTexts();
    Own_.Session->RebuildCabinetModel();
    // The project lists' notes give sizes too.
    Own_.Projects->ShowLengthsAgain();
    ShowSessionControls();
    if (Own_.Position) Own_.Position->ShowPositionControls();
  });
}

bool TMainForm::StartUp() {
  const bool started = Own_.Session->FormShow();
  Own_.Units->Show();
  if (!started) {
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return false;
  }
  Own_.CutListMenu->ApplyReportSettings();
  // The room's boxes were made with inch texts before the desktop record
  // gave the unit mode: they show their lengths in it from the first look.
  Own_.Room->UnitModeChanged();
  ShowSessionControls();
  return true;
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (Closed_) {
    event->accept();
    return;
  }
  // Each thing unsaved is asked about once, in words that name it: first
  // a cabinet in the editor that is not the project's (Yes saves it as a
  // file of its own); then the open project with what it holds only in
  // memory: its cabinet edited in the editor, a refused save, customer
  // fields or a labour cost typed in (Yes saves them into the project, as
  // its own Save does, and writes no library file); then shop fields typed
  // in. A No about the cabinet leaves the project to its own question.
  // A run under way, or a job print to stop, has its say first; the close
  // may wait for it.
  if (!Own_.HeldClose->Decide()) {
    event->ignore();
    return;
  }
  const QScopedValueRollback asking(Asking_, true);
  TProjectSession& projects = *Own_.Projects;
  bool close = true;
  if (!projects.EditorHoldsProjectCabinet()) close = Own_.Session->CloseQuery();
  if (close && projects.HasUnsavedChanges()) close = projects.MayLeaveProject();
  if (close) close = projects.MayEndWithShop();
  ShowSessionControls();
  if (!close) {
    event->ignore();
    return;
  }
  Own_.Session->FormClose();
  event->accept();
  ShutDown();
}

void TMainForm::ShutDown() {
  // Once the close is accepted the program is on its way out: a command
  // still queued behind the close (a menu choice, a press, a clock armed a
  // moment before) must not open a window that would keep it alive.
  Closed_ = true;
  for (QTimer* timer : findChildren<QTimer*>()) timer->stop();
  OffAtClose_.clear();
  for (QAction* action : findChildren<QAction*>())
    if (action->isEnabled()) {
      OffAtClose_.emplace_back(action);
      action->setEnabled(false);
    }
  if (centralWidget()) centralWidget()->setEnabled(false);
  if (menuBar()) menuBar()->setEnabled(false);
  QCoreApplication::exit(0);
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!Closed_) return;
  Closed_ = false;
  for (const QPointer<QAction>& action : OffAtClose_)
    if (action) action->setEnabled(true);
  OffAtClose_.clear();
  if (centralWidget()) centralWidget()->setEnabled(true);
  if (menuBar()) menuBar()->setEnabled(true);
}

bool TMainForm::event(QEvent* event) {
  // Qt sends an empty status tip for every menu entry the mouse passes
  // over (none of ours has a tip), and the main window shows it: what the
  // last command said (where a print went, what was moved) would be gone
  // before the person has read it. An empty tip takes away only a tip.
  if (event->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    if (tip.isEmpty() && (ShownTip_.isEmpty() || statusBar()->currentMessage() != ShownTip_)) return true;
    ShownTip_ = tip;
  }
  return QMainWindow::event(event);
}

void TMainForm::AdvPageControl2Change(int index) {
  // Every page change sizes the room again from the room size in force.
  if (TRoomPage* room = RoomPage()) room->Dressing().SizeRoom(Own_.CabForm->RoomSize);
  QWidget* const page = Own_.PageControl->widget(index);
  // The keys go to the page now shown, not to a control of the one left.
  if (page && !page->isAncestorOf(focusWidget())) page->setFocus(Qt::OtherFocusReason);
  const QString name = page ? page->objectName() : QString();
  if (Own_.View) Own_.View->PageChangeView(name);
  // A page whose own set-up follows on its clock has the view drawn there.
  QTimer* setUp = nullptr;
  if (name == QLatin1String("ToolBarA") && Own_.Session->ProjectCabinetCount == 0) {
    Own_.Session->Controls.LibraryEnabled = true;
  } else if (name == QLatin1String("ToolBarB")) {
    SessionAction("OverHeadLight")->setChecked(true);
    setUp = SessionTimer("ToolBarBClock");
  } else if (name == QLatin1String("ToolBarC")) {
    // A project put on standby opens again here and puts its first cabinet
    // in the editor: unsaved work there is asked about first, and unless
    // the answer is No the project stays on standby for the next visit.
    if (Own_.Session->PendingProjectIndex == -1 || !Own_.Projects->MayReplaceCabinetOfNoProject()) {
      setUp = SessionTimer("SelectCabinetClock");
    } else {
      Own_.Session->Controls.ProjectIndex = Own_.Session->PendingProjectIndex;
      Own_.Session->PendingProjectIndex = -1;
      SessionTimer("ProjectListChangeClock")->start();
    }
  } else if (name == QLatin1String("ToolBarD") || name == QLatin1String("ToolBarG")) {
    setUp = SessionTimer("ToolBarDClock");
  } else if (name == QLatin1String("ToolBarE")) {
    setUp = SessionTimer("ToolBarEClock");
  } else if (name == QLatin1String("ToolBarF")) {
    setUp = SessionTimer("ToolBarFClock");
  }
  if (setUp) setUp->start();
  if (Own_.Session->Services.SizeRoom) Own_.Session->Services.SizeRoom();
  ShowSessionControls();
  // The room was sized again and the page's views changed: draw them, unless
  // the page's set-up does in a moment. Drawn now, the view would show the
  // page half set up (the Cabinet page's camera still in the room): a
  // picture nobody asked for, and in software a room costs seconds.
  if (GLSceneViewer1() && !setUp) GLSceneViewer1()->update();
}

TWqStatusPanel* TMainForm::StatusPanel(const char* bar, int panel) const {
  auto* b = findChild<TWqStatusBar*>(QString::fromUtf8(bar));
  return b && panel >= 0 && panel < b->PanelCount() ? &b->GetItem(panel) : nullptr;
}

// A name that no part of the window made is a slip in the code, never a
// state the user can reach: it stops a debug build at the call. A release
// build logs the name and hands back a stand-in of its own, which no menu
// shows and no other part connects to, so the slip costs the one command
// that asked and never the program. A name asked again gets the same one.
#ifdef QT_NO_DEBUG
bool TMainForm::StopAtMissingName = false;
#else
bool TMainForm::StopAtMissingName = true;
#endif
std::function<void(const char*, bool)> TMainForm::NameAsked;

namespace {

// The part of `window` named `name`, or the stand-in kept in `strays`.
template <class T>
T* NamedPartOrStandIn(const QObject& window, QObject& strays, const char* kind, const char* name, bool stop) {
  const QString key = QString::fromUtf8(name);
  if (auto* part = window.findChild<T*>(key)) return part;
  if (stop) qFatal("the window has no %s named \"%s\"", kind, name);
  qCritical("the window has no %s named \"%s\"", kind, name);
  if (auto* stray = strays.findChild<T*>(key, Qt::FindDirectChildrenOnly)) return stray;
  auto* stray = new T(&strays);
  stray->setObjectName(key);
  return stray;
}

}  // namespace

QWidget* TMainForm::PageTab(const char* name) const {
  for (int i = 0; i < Own_.PageControl->count(); ++i)
    if (QWidget* page = Own_.PageControl->widget(i); page->objectName() == QLatin1String(name)) return page;
  // The pages are made once from a fixed list: a name not among them is a
  // fault of the program, never of the user's data.
  qFatal("the window has no page named \"%s\"", name);
}

QAction* TMainForm::SessionAction(const char* name) const {
  if (NameAsked) NameAsked(name, false);
  return NamedPartOrStandIn<QAction>(*this, Strays_, "action", name, StopAtMissingName);
}

QTimer* TMainForm::SessionTimer(const char* name) const {
  if (NameAsked) NameAsked(name, true);
  QTimer* timer = NamedPartOrStandIn<QTimer>(*this, Strays_, "timer", name, StopAtMissingName);
  // A stand-in fires once per start, as every timer of the window does.
  if (timer->parent() == &Strays_) timer->setSingleShot(true);
  return timer;
}

void TMainForm::ShowSessionControls() {
  Own_.Showing = true;
  const TSessionControls& c = Own_.Session->Controls;
  Own_.SessionCommands->Show(c);
  if (Own_.Cut1) Own_.Cut1->FileName = Own_.Session->CabinetName;  // the loaders and the save name it
  Own_.Cabinet->Show(c);
  Own_.Setup->Show(c);
  if (Own_.Interior) Own_.Interior->Show();
  if (Own_.Materials) Own_.Materials->Show();
  if (Own_.ProjectPage) Own_.ProjectPage->ShowControls();
  if (Own_.Position) Own_.Position->ShowChosenCabinet();
  Own_.Showing = false;
}

}  // namespace trevona
