#include "ui/MainForm.h"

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
#include "ui/PresetWindow.h"

#include "ui/CncMenus.h"
#include "ui/CutListMenu.h"
#include "ui/OutputMenus.h"
#include "ui/ProjectPage.h"
// The widgets of the Cabinet tab's tool buttons and material pages.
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

  auto unitAction = [this](const char* name, const char* caption, void (TMainForm::*handler)()) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QString::fromUtf8(name));
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, handler);
    addAction(action);
    return action;
  };
  FractionSelect_ = unitAction("FractionSelect", "Fractions/Metric", &TMainForm::FractionSelectExecute);
  DecimalOn_ = unitAction("DecimalOn", "Decimals", &TMainForm::DecimalOnExecute);
  Resolution_ = unitAction("Resolution", "Resolution Low/High (Detail 16 Or 32)", &TMainForm::ResolutionExecute);
  Fraction1_.StoreUnitSwitches(Desktop_);
  ShowUnitActions();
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
  CreateBuilder();
  CreateHelp();
  // The room scene under the view's scene, then the room's pages and their
  // view set-ups.
  RoomScene_ = std::make_unique<TRoomScene>(TRoomScene::Build(View3D_->Scene.Root()));
  RoomSlots_ = std::make_unique<TRoomSlots>(*RoomScene_);
  Room_ = std::make_unique<TRoomPage>(*this);
  Position_ = std::make_unique<TPositionPage>(*this);
  Furnish_ = std::make_unique<TFurnishPage>(*this);
  View_->SetUpRoomPages();
  Position_->AddCameraControls();
  CreateSkin();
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

void TMainForm::ShowUnitActions() {
  FractionSelect_->setChecked(UnitActions_.FractionSelectChecked);
  DecimalOn_->setChecked(UnitActions_.DecimalOnChecked);
  Resolution_->setChecked(UnitActions_.ResolutionChecked);
  Resolution_->setEnabled(UnitActions_.ResolutionEnabled);
}

void TMainForm::FractionSelectExecute() {
  trevona::FractionSelectExecute(UnitActions_, Fraction1_, Desktop_);
  ShowUnitActions();
  emit UnitModeChanged(Fraction1_.UnitDivisor());
}

void TMainForm::DecimalOnExecute() {
  trevona::DecimalOnExecute(UnitActions_, Fraction1_, Desktop_);
  ShowUnitActions();
  emit UnitModeChanged(Fraction1_.UnitDivisor());
}

void TMainForm::ResolutionExecute() {
  trevona::ResolutionExecute(UnitActions_, Fraction1_, Desktop_);
  ShowUnitActions();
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
  ShowMaterialControls();
  ShowInteriorButtons();
}

void TMainForm::CountDoorMidMembers() { CutListMenu_->CalcDoorMidCounts(); }
TGLViewer& TMainForm::CabinetViewer() { return *View_->GLSceneViewer1(); }
QImage& TMainForm::PrintFrame() { return View_->CapturedFrame; }
void TMainForm::SetAfterPrintCapture(std::function<void()> step) { View_->AfterPrintCapture = std::move(step); }

}  // namespace trevona
