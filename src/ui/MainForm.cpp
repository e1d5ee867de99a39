#include "ui/MainForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAction>
#include <QHBoxLayout>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <string_view>

#include "cnc/DXF.h"
#include "cnc/DXFForm.h"
#include "cnc/qt/NestForm.h"
#include "cabinet/PresetBuilder.h"
#include "dialogs/qt/HelpForm.h"
#include "cabinet/CabinetSession.h"
#include "cabinet/RoutineForm.h"
#include "cabinet/WoodForm.h"
#include "cabinet/qt/FractionForm.h"
#include "dialogs/qt/FreshWindowRule.h"
#include "dialogs/qt/MessageForm.h"
#include "cutlist/Cut.h"
#include "cutlist/MadeParts.h"
#include "cutlist/Wood.h"
#include "cutlist/qt/CutListForm.h"
#include "platform/qt/QtPrinter.h"
#include "model/Control3DForm.h"
#include "projects/ProjectCutList.h"
#include "projects/ProjectDxfRuns.h"
#include "projects/ProjectPrinting.h"
#include "projects/ProjectSession.h"
#include "platform/qt/GLViewer.h"
#include "room/CabForm.h"
#include "room/RoomBuild.h"
#include "room/RoomScene.h"
#include "room/ViewRoomDressing.h"
#include "view3d/View3D.h"
#include "dialogs/qt/FileForms.h"
#include "skin/SkinScheme.h"
#include "skin/qt/GradForm.h"
#include "skin/qt/XiWidgets.h"
#include "ui/BuilderMenu.h"
#include "ui/CabinetPage.h"
#include "ui/HeldClose.h"
#include "ui/HelpMenu.h"
#include "ui/InteriorTools.h"
#include "ui/MaterialPages.h"
#include "ui/SessionCommands.h"
#include "ui/SetupPage.h"
#include "ui/SkinControls.h"
#include "ui/UnitMenu.h"

#include "ui/CncMenus.h"
#include "ui/CutListMenu.h"
#include "ui/OutputMenus.h"
#include "ui/ProjectPage.h"
// The widgets of the Project tab.
#include "ui/MainFormPages.h"

namespace trevona {

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("MainForm");
  setWindowTitle(QStringLiteral("Trevona 3D"));

  auto* central = new QWidget(this);
  auto* layout = new QHBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  Own_.PageControl = new QTabWidget(central);
  Own_.PageControl->setObjectName("AdvPageControl2");
  for (auto [name, caption] : {std::pair{"ToolBarA", "Setup"}, {"ToolBarB", "Cabinet"}, {"ToolBarC", "Project"},
                                {"ToolBarD", "Room "}, {"ToolBarE", "Position"}, {"ToolBarF", "Furnish"},
                                {"ToolBarG", "Options"}}) {
    auto* page = new QWidget(Own_.PageControl);
    page->setObjectName(QString::fromUtf8(name));
    Own_.PageControl->addTab(page, QString::fromUtf8(caption));
    if (std::string_view(name) == "ToolBarB") Own_.CabinetTab = page;
  }
  // Every tab caption stays in sight: no scrolling strip, and the page
  // control is as wide as its captions need.
  Own_.PageControl->tabBar()->setUsesScrollButtons(false);
  Own_.PageControl->tabBar()->setElideMode(Qt::ElideNone);
  Own_.PageControl->setMaximumWidth(std::max(300, Own_.PageControl->tabBar()->sizeHint().width() + 4));
  Own_.ViewArea = new QWidget(central);
  Own_.ViewArea->setObjectName("ViewArea");
  layout->addWidget(Own_.PageControl);
  layout->addWidget(Own_.ViewArea, 1);
  setCentralWidget(central);
  resize(OpeningSize());
  CreateMainMenus();

  Own_.WoodForm = std::make_unique<TWoodForm>();
  Own_.RoutineForm = std::make_unique<TRoutineForm>();
  Own_.Control3DForm = std::make_unique<TControl3DForm>();
  Own_.CabForm = std::make_unique<TCabForm>();
  Own_.DXFForm = std::make_unique<TDXFForm>();
  Own_.DXF1 = std::make_unique<TDXF>();

  // No window of the program takes a click or key that began before it was
  // there, or came within a double-click of it: the second click meant for
  // a box just answered, a key still held.
  TFreshWindowRule::Install();
  // Message boxes and the fraction input window of every subsystem.
  Own_.MessagePresenter = std::make_unique<TQtMessagePresenter>();
  Own_.FractionWindow = std::make_unique<TQtFractionWindow>(Own_.MessagePresenter.get());
  SetDefaultMessagePresenter(Own_.MessagePresenter.get());
  SetDefaultFractionWindow(Own_.FractionWindow.get());
  Own_.XiDialog1.TitleOk = "User Information.";
  Own_.XiDialog1.TitleYesNo = "Please Make A Selection";
  Own_.XiDialog1.TitleError = "Please Stop!";
  Own_.XiDialog1.TitleWarning = "User Warning!";
  Own_.XiDialog1.DialogHeight = 165;
  Own_.XiDialog1.DialogWidth = 430;
  Own_.XiDialog1.Schemes.SetDialogScheme(TDialogScheme::dsMine);
  Own_.XiDialog1.Schemes.SetButtonScheme(TButtonScheme::bsFlatBlue);

  Own_.Units =
      std::make_unique<TUnitMenu>(*this, [this](double divideSquare) { emit UnitModeChanged(divideSquare); });
  CreateSession();
  Own_.Wood1 = std::make_unique<TWood>();
  Own_.Cut1 = std::make_unique<TCut>();
  // Where no printer is installed, every print command becomes one PDF file
  // in the data folder's "Prints".
  Own_.Printer = std::make_unique<TQtPrinter>(Own_.Session->DataFolder / "Prints");
  Own_.CutListMenu = std::make_unique<TCutListMenu>(*this);
  connect(this, &TMainForm::UnitModeChanged, Own_.CutListMenu.get(), &TCutListMenu::UnitModeChanged);
  // The view's scene, the view area, its commands, then what the session
  // asks of them. The cabinet itself comes with the view area's cabinet
  // model.
  Own_.View3D = std::make_unique<TView3D>(false);
  Own_.View = std::make_unique<TViewArea>(*this);
  Own_.ViewCommands = std::make_unique<TViewCommands>(*this);
  Own_.View->ServeSession();
  Own_.BuilderMenu = std::make_unique<TBuilderMenu>(*this);
  Own_.Help = std::make_unique<THelpMenu>(*this);
  // The room scene under the view's scene, then the room's pages and their
  // view set-ups.
  Own_.RoomScene = std::make_unique<TRoomScene>(TRoomScene::Build(Own_.View3D->Scene.Root()));
  Own_.RoomSlots = std::make_unique<TRoomSlots>(*Own_.RoomScene);
  Own_.Room = std::make_unique<TRoomPage>(*this);
  Own_.Position = std::make_unique<TPositionPage>(*this);
  Own_.Furnish = std::make_unique<TFurnishPage>(*this);
  connect(this, &TMainForm::UnitModeChanged, Own_.Room.get(), [this] { Own_.Room->UnitModeChanged(); });
  Own_.View->SetUpRoomPages();
  Own_.Position->AddCameraControls();
  Own_.Skin = std::make_unique<TSkinControls>(*this);
  Own_.CncMenus = std::make_unique<TCncMenus>(*this);
  // The nesting window's sizes follow the unit mode at once.
  connect(this, &TMainForm::UnitModeChanged, Own_.CncMenus.get(), [this] {
    if (TNestForm* nest = Own_.CncMenus->MadeNestForm()) nest->LookAgain();
  });
  Own_.OutputMenus = std::make_unique<TOutputMenus>(*this);
  PlaceMenuActions();
  // Every close passes one place, which knows what phase a run is in. A
  // run (a DXF run, a project list, the nesting, a quote, a job print's
  // hand-over) goes on from step to step through its clocks, after "See
  // Nest" in the nest window, and until its print is handed over: a close
  // given during it comes once the person is done with it, and asks first.
  // A job print can be stopped: from its command to its last page a close
  // asks that first. A close given at a run's first question that the
  // person cancels is any close.
  THeldClose::TRun run;
  run.GoesOn = [this] {
    if (RunStep_ || Own_.OutputMenus->PrintCommands().Printing()) return true;
    for (const char* clock : {"CutClock", "QuoteClock"})
      if (SessionTimer(clock)->isActive()) return true;
    for (const TDxfSingleRow& row : DxfSingleCommands())
      if (SessionTimer(std::string(row.Clock).c_str())->isActive()) return true;
    return Own_.CncMenus->NestClock()->isActive();
  };
  run.Starts = [this] { return RunStart_; };
  run.Shows = [this] {
    const TNestForm* nest = Own_.CncMenus->MadeNestForm();
    return nest && nest->isVisible();
  };
  run.Stoppable = [this] {
    const TPrintCommands& job = Own_.OutputMenus->PrintCommands();
    return job.JobStarting || job.JobUnderWay();
  };
  run.AskStop = [this] {
    // A job whose print system answers while the question stands starts
    // once it is answered: its first words never open over it, nor does a
    // refusal.
    Own_.OutputMenus->PrintCommands().HoldWords(true);
    // No under the focus, as the close's other questions have it: a stray
    // Enter keeps the job and the window.
    XiDialog1().FocusNo = true;
    return XiDialog1().ShowYesNoBox("A job print is under way. Stop it and close the program?");
  };
  run.Stop = [this] { Own_.OutputMenus->StopJobPrint(); };
  run.Answered = [this] { Own_.OutputMenus->PrintCommands().HoldWords(false); };
  run.MayClose = [this] {
    XiDialog1().FocusNo = true;
    return XiDialog1().ShowYesNoBox("The window was closed during the run. Close the program now?");
  };
  // The viewer shows a list that is made: nothing of its command waits on
  // it, and the person need not close it to be asked.
  run.AsksAtOnce = [] { return qobject_cast<TCutListForm*>(QApplication::activeModalWidget()) != nullptr; };
  run.Waits = [this](bool waits) { Own_.CutListMenu->CloseWaits(waits); };
  Own_.HeldClose = std::make_unique<THeldClose>(*this, std::move(run), [this] { return Asking_; });
}

TMainForm::~TMainForm() {
  Own_.HeldClose.reset();
  Own_.XiDialog1.Gradient = nullptr;
  Own_.Fraction1.Gradient = nullptr;
  Own_.Furnish.reset();
  Own_.Position.reset();
  Own_.Room.reset();
  Own_.ViewCommands.reset();
  Own_.View.reset();  // the viewers, before the scene they draw
  if (DefaultFileDialogPresenter() == Own_.FileDialogs.get()) SetDefaultFileDialogPresenter(nullptr);
  if (DefaultFractionWindow() == Own_.FractionWindow.get()) SetDefaultFractionWindow(nullptr);
  if (DefaultMessagePresenter() == Own_.MessagePresenter.get()) SetDefaultMessagePresenter(nullptr);
  // The controllers wire the engine objects and the session: they go first,
  // the last made first.
  Own_.OutputMenus.reset();
  Own_.CncMenus.reset();
  Own_.CutListMenu.reset();
  Own_.ProjectPage.reset();
  Own_.Skin.reset();
  Own_.Materials.reset();
  Own_.Interior.reset();
  Own_.Cabinet.reset();
}

TPresetBuilder& TMainForm::PresetBuilder() { return Own_.BuilderMenu->PresetBuilder(); }

TXiGradient& TMainForm::XiGradient1() { return Own_.Skin->XiGradient1(); }

// A scheme applied: the cabinet view takes its screen colour (the floor
// plan keeps its own) and the labels the colour that reads on it; the small
// view takes the sheet's colour, or the scheme's first shade.
void TMainForm::ShowSkinOnViews() {
  TXiGradient& skin = XiGradient1();
  if (!(RoomPage() && RoomPage()->FloorPlanOn())) {
    MainView().ScreenColor = SkinQColor(skin.ColorScreen);
    if (GLSceneViewer1()) GLSceneViewer1()->SetBackground(MainView().ScreenColor);
  }
  ViewCommands().LabelsFollowScreenColour();
  if (GLSceneViewer2()) {
    const QVariant sheet = Materials().BuildPage()->property("SheetColor");
    GLSceneViewer2()->SetBackground(sheet.isValid() ? sheet.value<QColor>() : SkinQColor(skin.SkinScheme.Shade[0]));
  }
}

// The room camera, the floor plan and the cabinet view are framed for a
// view as wide as a window of 837 x 701 pixels; the tool pages stand
// beside the view, so the window opens that much wider, within the screen.
QSize TMainForm::OpeningSize() const {
  QSize size(837 + Own_.PageControl->maximumWidth(), 701);
  if (const QScreen* s = screen()) size = size.boundedTo(s->availableGeometry().size());
  return size;
}

TGLViewer* TMainForm::GLSceneViewer1() const { return Own_.View ? Own_.View->GLSceneViewer1() : nullptr; }
TGLViewer* TMainForm::GLSceneViewer2() const { return Own_.View ? Own_.View->GLSceneViewer2() : nullptr; }

void TMainForm::ShowPageAgain() { AdvPageControl2Change(Own_.PageControl->currentIndex()); }

void TMainForm::ShowEditorControls() {
  ShowSessionControls();
  Materials().Show();
  Interior().Show();
}


}  // namespace trevona
