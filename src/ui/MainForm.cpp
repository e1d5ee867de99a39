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
#include "ui/MainFormOutput.h"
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

#include "ui/MainFormCutList.h"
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
  CreateCutList();
  CreateCutListActions();
  CreateView3D();
  SetupCabinet_.BuilderMenu = std::make_unique<TBuilderMenu>(*this);
  SetupCabinet_.Help = std::make_unique<THelpMenu>(*this);
  CreateRoomControls();
  SetupCabinet_.Skin = std::make_unique<TSkinControls>(*this);
  CreateCnc();
  CreateProjectOutput();
  PlaceMenuActions();
}

TMainForm::~TMainForm() {
  XiDialog1_.Gradient = nullptr;
  Fraction1_.Gradient = nullptr;
  delete GLSceneViewer2_;  // before the scene they draw
  delete GLSceneViewer1_;
  if (DefaultFileDialogPresenter() == FileDialogs_.get()) SetDefaultFileDialogPresenter(nullptr);
  if (DefaultFractionWindow() == FractionWindow_.get()) SetDefaultFractionWindow(nullptr);
  if (DefaultMessagePresenter() == MessagePresenter_.get()) SetDefaultMessagePresenter(nullptr);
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
    ScreenColor = SkinQColor(skin.ColorScreen);
    if (GLSceneViewer1_) GLSceneViewer1_->SetBackground(ScreenColor);
  }
  LabelsFollowScreenColour();
  if (GLSceneViewer2_) {
    QWidget* build = findChild<QWidget*>(QStringLiteral("BuildSettings"));
    const QVariant sheet = build ? build->property("SheetColor") : QVariant();
    GLSceneViewer2_->SetBackground(sheet.isValid() ? sheet.value<QColor>() : SkinQColor(skin.SkinScheme.Shade[0]));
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

}  // namespace trevona
