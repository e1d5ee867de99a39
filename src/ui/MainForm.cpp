#include "ui/MainForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QHBoxLayout>
#include <QScreen>
#include <QTabBar>
#include <algorithm>
#include <QTabWidget>
#include <QWidget>

#include "cnc/DXF.h"
#include "cnc/DXFForm.h"
#include "cnc/qt/NestForm.h"
#include "cabinet/PresetBuilder.h"
#include "dialogs/qt/HelpForm.h"
#include "cabinet/CabinetSession.h"
#include "cabinet/RoutineForm.h"
#include "cabinet/WoodForm.h"
#include "cabinet/qt/FractionForm.h"
#include "dialogs/qt/MessageForm.h"
#include "cutlist/Cut.h"
#include "cutlist/Wood.h"
#include "cutlist/qt/CutListForm.h"
#include "platform/qt/QtPrinter.h"
#include "model/Control3DForm.h"
#include "projects/ProjectCutList.h"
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
  PageControl_ = new QTabWidget(central);
  PageControl_->setObjectName("AdvPageControl2");
  for (auto [name, caption] : {std::pair{"ToolBarA", "Setup"}, {"ToolBarB", "Cabinet"}, {"ToolBarC", "Project"},
                                {"ToolBarD", "Room "}, {"ToolBarE", "Position"}, {"ToolBarF", "Furnish"},
                                {"ToolBarG", "Options"}}) {
    auto* page = new QWidget(PageControl_);
    page->setObjectName(QString::fromUtf8(name));
    PageControl_->addTab(page, QString::fromUtf8(caption));
  }
  // Every tab caption stays in sight: no scrolling strip, and the page
  // control is as wide as its captions need.
  PageControl_->tabBar()->setUsesScrollButtons(false);
  PageControl_->tabBar()->setElideMode(Qt::ElideNone);
  PageControl_->setMaximumWidth(std::max(300, PageControl_->tabBar()->sizeHint().width() + 4));
  ViewArea_ = new QWidget(central);
  ViewArea_->setObjectName("ViewArea");
  layout->addWidget(PageControl_);
  layout->addWidget(ViewArea_, 1);
  setCentralWidget(central);
  resize(OpeningSize());
  CreateMainMenus();

  WoodForm_ = std::make_unique<TWoodForm>();
  RoutineForm_ = std::make_unique<TRoutineForm>();
  Control3DForm_ = std::make_unique<TControl3DForm>();
  CabForm_ = std::make_unique<TCabForm>();
  DXFForm_ = std::make_unique<TDXFForm>();
  DXF1_ = std::make_unique<TDXF>();

  // Message boxes and the fraction input window of every subsystem.
  MessagePresenter_ = std::make_unique<TQtMessagePresenter>();
  FractionWindow_ = std::make_unique<TQtFractionWindow>(MessagePresenter_.get());
  SetDefaultMessagePresenter(MessagePresenter_.get());
  SetDefaultFractionWindow(FractionWindow_.get());
  XiDialog1_.TitleOk = "User Information.";
  XiDialog1_.TitleYesNo = "Please Make A Selection";
  XiDialog1_.TitleError = "Please Stop!";
  XiDialog1_.TitleWarning = "User Warning!";
  XiDialog1_.DialogHeight = 165;
  XiDialog1_.DialogWidth = 430;
  XiDialog1_.Schemes.SetDialogScheme(TDialogScheme::dsMine);
  XiDialog1_.Schemes.SetButtonScheme(TButtonScheme::bsFlatBlue);

  SetupCabinet_.Units =
      std::make_unique<TUnitMenu>(*this, [this](double divideSquare) { emit UnitModeChanged(divideSquare); });
  CreateSession();
  Wood1_ = std::make_unique<TWood>();
  Cut1_ = std::make_unique<TCut>();
  // Where no printer is installed, every print command becomes one PDF file
  // in the data folder's "Prints".
  Printer_ = std::make_unique<TQtPrinter>(Session_->DataFolder / "Prints");
  CutListMenu_ = std::make_unique<TCutListMenu>(*this);
  connect(this, &TMainForm::UnitModeChanged, CutListMenu_.get(), &TCutListMenu::UnitModeChanged);
  // The view's scene, the view area, its commands, then what the session
  // asks of them. The cabinet itself comes with the view area's cabinet
  // model.
  View3D_ = std::make_unique<TView3D>(false);
  View_ = std::make_unique<TViewArea>(*this);
  ViewCommands_ = std::make_unique<TViewCommands>(*this);
  View_->ServeSession();
  SetupCabinet_.BuilderMenu = std::make_unique<TBuilderMenu>(*this);
  SetupCabinet_.Help = std::make_unique<THelpMenu>(*this);
  // The room scene under the view's scene, then the room's pages and their
  // view set-ups.
  RoomScene_ = std::make_unique<TRoomScene>(TRoomScene::Build(View3D_->Scene.Root()));
  RoomSlots_ = std::make_unique<TRoomSlots>(*RoomScene_);
  Room_ = std::make_unique<TRoomPage>(*this);
  Position_ = std::make_unique<TPositionPage>(*this);
  Furnish_ = std::make_unique<TFurnishPage>(*this);
  View_->SetUpRoomPages();
  Position_->AddCameraControls();
  SetupCabinet_.Skin = std::make_unique<TSkinControls>(*this);
  CncMenus_ = std::make_unique<TCncMenus>(*this);
  OutputMenus_ = std::make_unique<TOutputMenus>(*this);
  PlaceMenuActions();
}

TMainForm::~TMainForm() {
  XiDialog1_.Gradient = nullptr;
  Fraction1_.Gradient = nullptr;
  Furnish_.reset();
  Position_.reset();
  Room_.reset();
  ViewCommands_.reset();
  View_.reset();  // the viewers, before the scene they draw
  if (DefaultFileDialogPresenter() == FileDialogs_.get()) SetDefaultFileDialogPresenter(nullptr);
  if (DefaultFractionWindow() == FractionWindow_.get()) SetDefaultFractionWindow(nullptr);
  if (DefaultMessagePresenter() == MessagePresenter_.get()) SetDefaultMessagePresenter(nullptr);
  // The controllers wire the engine objects and the session: they go first,
  // the last made first.
  OutputMenus_.reset();
  CncMenus_.reset();
  CutListMenu_.reset();
  ProjectPage_.reset();
}

TPresetBuilder& TMainForm::PresetBuilder() { return SetupCabinet_.BuilderMenu->PresetBuilder(); }

TXiGradient& TMainForm::XiGradient1() { return SetupCabinet_.Skin->XiGradient1(); }

// A scheme applied: the cabinet view takes its screen colour (the floor
// plan keeps its own) and the labels the colour that reads on it; the small
// view takes the sheet's colour, or the scheme's first shade.
void TMainForm::ShowSkinOnViews() {
  TXiGradient& skin = XiGradient1();
  auto* plan = findChild<QAbstractButton*>(QStringLiteral("FloorPlanCreator"));
  if (!(plan && plan->isChecked())) {
    MainView().ScreenColor = SkinQColor(skin.ColorScreen);
    if (GLSceneViewer1()) GLSceneViewer1()->SetBackground(MainView().ScreenColor);
  }
  ViewCommands().LabelsFollowScreenColour();
  if (GLSceneViewer2()) {
    QWidget* build = findChild<QWidget*>(QStringLiteral("BuildSettings"));
    const QVariant sheet = build ? build->property("SheetColor") : QVariant();
    GLSceneViewer2()->SetBackground(sheet.isValid() ? sheet.value<QColor>() : SkinQColor(skin.SkinScheme.Shade[0]));
  }
}

// The room camera, the floor plan and the cabinet view are framed for a
// view as wide as a window of 837 x 701 pixels; the tool pages stand
// beside the view, so the window opens that much wider, within the screen.
QSize TMainForm::OpeningSize() const {
  QSize size(837 + PageControl_->maximumWidth(), 701);
  if (const QScreen* s = screen()) size = size.boundedTo(s->availableGeometry().size());
  return size;
}

TGLViewer* TMainForm::GLSceneViewer1() const { return View_ ? View_->GLSceneViewer1() : nullptr; }
TGLViewer* TMainForm::GLSceneViewer2() const { return View_ ? View_->GLSceneViewer2() : nullptr; }

void TMainForm::ShowPageAgain() { AdvPageControl2Change(PageControl_->currentIndex()); }

void TMainForm::ShowEditorControls() {
  ShowSessionControls();
  Materials().Show();
  Interior().Show();
}


}  // namespace trevona
