// The Room tab: the room's size, textures, tiles, gammas and lights, and the
// ten room actions of the "Views" menu. Every handler reads its control into
// the room designer, runs its routine there and shows what it left.
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "cabinet/CabinetSession.h"
#include "platform/qt/GLViewer.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectSession.h"
#include "room/CabForm.h"
#include "room/RoomBuild.h"
#include "room/RoomScene.h"
#include "room/ViewRoomDressing.h"
#include "cabinet/WoodForm.h"
#include "model/CabinetModel.h"
#include "view3d/PartTextures.h"
#include "ui/MainForm.h"
#include "ui/FlowLayout.h"
#include "ui/FormTools.h"
#include "view3d/Picking.h"
#include "view3d/View3D.h"

namespace trevona {

namespace {

// Caption: what the list sets, in the words of the shop; the hint is the
// list's own.
struct TComboRow {
  const char* Name;
  const char* List;  // list file of the data folder; null: "1" .. "10"
  int StartIndex;
  const char* Hint;
  const char* Caption;
};
constexpr TComboRow kCombos[] = {
    {"WallTexture", "Wall.inf", 14, "Wall Texture", "Wall picture:"},
    {"FloorTexture", "Floor.inf", 29, "Floor Texture", "Floor picture:"},
    {"WallTile", nullptr, 4, "Wall Tile Multiplier", "Wall tiles:"},
    {"FloorTile", nullptr, 7, "Floor Tile Multiplier", "Floor tiles:"},
    {"FurnishWood", "Grains.inf", 18, "Wood selection for furnishing.", "Furniture wood:"},
    {"ApplianceColor", "ApplianceColor.inf", 0, "Appliance color selection", "Appliance color:"},
    {"DoorWay", "Grains.inf", 22, "Appliance color selection", "Doorway wood:"},
    {"WindowFrame", "WindowColor.inf", 3, "Appliance color selection", "Window frames:"},
};

struct TGammaRow {
  const char* Name;
  TGammaGroup Group;
  const char* Hint;
  const char* Caption;
};
constexpr TGammaRow kGammas[] = {
    {"RoomGamma", TGammaGroup::Walls, "Wall Gamma Factor", "Wall gamma:"},
    {"FloorGamma", TGammaGroup::Floor, "Floor Gamma Factor", "Floor gamma:"},
    {"FurnGamma", TGammaGroup::Wood, "Furnishing Texture Gamma", "Furniture gamma:"},
    {"ApplianceGamma", TGammaGroup::Appliances, "Appliance Texture Gamma", "Appliance gamma:"},
    {"DoorWayGamma", TGammaGroup::Doors, "Furnishing Texture Gamma", "Doorway gamma:"},
    {"WindowGamma", TGammaGroup::Windows, "Furnishing Texture Gamma", "Window gamma:"},
};


constexpr const char* kRoomActions[10] = {"KitchenRoom", "LivingRoomA", "LivingRoomB", "BathRoomA", "BathRoomB",
                                          "BathRoomC",   "BedRoomA",    "BedRoomB",    "BedRoomC",  "BedRoomD"};

bool NameIs(const char* a, const char* b) { return std::string_view(a) == b; }

TRoomCombo& ComboOf(TRoomTab& tab, const std::string& name) {
  if (name == "WallTexture") return tab.WallTexture;
  if (name == "FloorTexture") return tab.FloorTexture;
  if (name == "FurnishWood") return tab.FurnishWood;
  if (name == "ApplianceColor") return tab.ApplianceColor;
  if (name == "DoorWay") return tab.DoorWay;
  return tab.WindowFrame;
}

}  // namespace

QWidget* TMainForm::RoomControl(const char* name) const {
  auto* page = PageControl_->findChild<QWidget*>(QStringLiteral("ToolBarD"));
  return page ? page->findChild<QWidget*>(QString::fromUtf8(name)) : nullptr;
}

QAction* TMainForm::RoomAction(int room) const {
  return room >= 0 && room < int(RoomActions_.size()) ? RoomActions_[std::size_t(room)] : nullptr;
}

void TMainForm::CreateRoomControls() {
  TCabForm& cab = *CabForm_;
  RoomScene_ = std::make_unique<TRoomScene>(TRoomScene::Build(View3D_->Scene.Root()));
  RoomSlots_ = std::make_unique<TRoomSlots>(*RoomScene_);
  cab.Slots = RoomSlots_.get();
  // The room camera starts in the normal view, from beyond the rear wall
  // towards the room's centre: the first cabinet set in a new project is
  // in sight before any project was opened.
  if (scene::TCamera* roomCamera = View3D_->View.RoomCamera) {
    roomCamera->SetTarget(RoomScene_->Room);
    roomCamera->SetPosition(3.5, 0, 0);
    roomCamera->SetDirection({0, 0, -1});
  }
  // The room designer sizes and dresses the room through the 3D view.
  RoomDressing_ = std::make_unique<TViewRoomDressing>(*RoomScene_, View3D_->View, *View3D_->Images);
  RoomDressing_->DataFolder = Session_->DataFolder;
  RoomDressing_->LengthText = [this](double v) { return Fraction1_.LengthText(v); };
  RoomDressing_->ReportError = [this](const std::string& m) { XiDialog1_.ShowErrorBox(m); };
  RoomDressing_->WireFrameOn = [this] { return View3D_->WireFrameMode; };
  cab.Dressing = RoomDressing_.get();
  AddRoomDimensionTargets(View3D_->Dims, *RoomScene_);
  cab.RoomOpen = &Session_->RoomOpen;
  Projects_->Rooms = &cab;
  // Rooms are written only beside an open project, under the project's name.
  cab.RoomFilePlace = [this]() -> std::optional<fs::path> {
    // A project refused another's file writes no rooms beside it either.
    if (!Projects_->IsOpen() || !Projects_->MayWriteProjectFile()) return std::nullopt;
    const std::string name = RoomFileName(Projects_->SaveJob.FileName);
    if (name.empty()) return std::nullopt;
    return Session_->ProjectsFolder / name;
  };
  cab.ReportError = [this](const std::string& m) { XiDialog1_.ShowErrorBox(m); };
  cab.LengthText = [this](double v) { return Fraction1_.LengthText(v); };
  cab.AskLength = [this](const std::string& title, double value) -> std::optional<double> {
    Fraction1_.Title = title;
    Fraction1_.DataWhole = static_cast<double>(static_cast<long long>(value));
    Fraction1_.DataFraction = value - Fraction1_.DataWhole;
    if (!Fraction1_.Execute()) return std::nullopt;
    return Fraction1_.RealValue;
  };

  // The room refresh chain is armed through the project commands' services.
  cab.ArmReFreshRoomClock = [this] {
    if (Projects_->Services.ArmReFreshRoomClock) Projects_->Services.ArmReFreshRoomClock();
  };
  // The deferred room display, armed by the room tabs.
  auto* selectRoomClock = new QTimer(this);
  selectRoomClock->setObjectName(QStringLiteral("SelectRoomClock"));
  selectRoomClock->setSingleShot(true);
  selectRoomClock->setInterval(10);
  connect(selectRoomClock, &QTimer::timeout, this, [this] {
    CabForm_->Settings().SelectRoomClockTimer(FloorPlanOn(), Projects_->RoomRefreshPending);
    Projects_->RoomVisible = RoomScene_->Room->Visible;
    // The room just shown is drawn now, not when something else next moves.
    GLSceneViewer1_->update();
  });

  // The room build runs on the editor's own cabinet, grain and model.
  RoomCabinets_ = std::make_unique<TModelRoomCabinets>(*CabinetModel_, Session_->CurrentCabinet, Projects_->Project(),
                                                       WoodForm_->CurrentWood);
  RoomCabinets_->ApplyWoodTextures = [this](const TCabinetRecord& cabinet, const std::string& wood) {
    if (!View3D_->Cab.Cabinet) return;
    try {
      ApplyWoodTextures(*View3D_, cabinet, wood);
    } catch (const TImageError&) {
      // A missing picture was reported when the editor loaded its textures;
      // a room cabinet keeps the last ones.
    }
  };
  RoomCabinets_->CurrentStock = View3D_->View.CurrentStock;
  RoomCabinets_->RoomCabinetArrow = View3D_->View.RoomCabinetArrow;
  cab.Cabinets = RoomCabinets_.get();
  cab.Dialog = &XiDialog1_;

  // The refresh chain: every step a one-shot timer, so the caption shows
  // " : Rendering...." before the build and the window answers between steps.
  QTimer* refreshRoom = SessionTimer("ReFreshRoomClock");
  auto oneShot = [this](const char* name) {
    auto* t = new QTimer(this);
    t->setObjectName(QString::fromUtf8(name));
    t->setSingleShot(true);
    t->setInterval(10);
    return t;
  };
  QTimer* buildRoom = oneShot("BuildRoomClock");
  QTimer* refreshFurnish = oneShot("ReFreshFurnishClock");
  cab.ArmBuildRoomClock = [buildRoom] { buildRoom->start(); };
  cab.ArmReFreshFurnishClock = [refreshFurnish] { refreshFurnish->start(); };
  if (refreshRoom)
    connect(refreshRoom, &QTimer::timeout, this, [this] {
      if (Session_->RoomOpen == 1 && CabForm_->Rooms().Cabinets(CabForm_->CurrentRoom) > 0)
        setWindowTitle(QString::fromStdString(BusyCaption()));
      CabForm_->Building().RefreshRoom();
      GLSceneViewer1_->update();
    });
  connect(buildRoom, &QTimer::timeout, this, [this] {
    if (QTimer* t = SessionTimer("RenderMessageWaitClock")) t->start();
    // "Room Uses Grain": every room cabinet in the grain chosen in the wood list.
    QAction* roomGrain = SessionAction("RoomGrain");
    CabForm_->Building().RoomGrain = roomGrain && roomGrain->isChecked();
    if (auto* woods = findChild<QComboBox*>(QStringLiteral("WoodTexture")); woods && woods->currentIndex() >= 0)
      CabForm_->Building().GrainSelected = Utf8ToCp1252(woods->currentText().toStdString());
    else
      CabForm_->Building().GrainSelected = WoodForm_->CurrentWood;
    CabForm_->Building().BuildRoomCabinets();
    FillRoomPickRows();
    GLSceneViewer1_->update();
  });
  connect(refreshFurnish, &QTimer::timeout, this, [this] {
    CabForm_->Building().RefreshRoomFurnish();
    // The room's wall grids: only the current wall's, while the dimensions show.
    if (QAction* dims = SessionAction("ViewDims"); dims && dims->isChecked()) CabForm_->Building().HighlightCurrentWall();
    FillRoomPickRows();
    GLSceneViewer1_->update();
  });
  if (QTimer* openRoom = SessionTimer("OpenRoomClock"))
    connect(openRoom, &QTimer::timeout, this, [this] {
      const bool open = Session_->RoomOpen == 1;
      RoomScene_->Room->Visible = open;
      Projects_->RoomVisible = open;
      RoomSlots_->ClearAllCabinetSlots();
      RoomSlots_->HideAllFurnish();
      scene::TCamera* roomCamera = View3D_->View.RoomCamera;
      if (open && roomCamera && roomCamera->Target() != RoomScene_->Room) {
        // The room view: from beyond the rear wall towards the room's centre.
        roomCamera->SetTarget(RoomScene_->Room);
        roomCamera->SetPosition(3.5, 0, 0);
      }
      GLSceneViewer1_->SetCamera(open ? roomCamera : View3D_->View.CabinetCamera);
      if (!open) {
        TPlacementState& p = CabForm_->Placement;
        p.PositionA = p.FPositionA = p.PositionB = p.FPositionB = "0";
        p.DistanceA = p.DistanceB = 0;
        p.FromLeft = p.FromLeftF = true;
        if (QTimer* t = SessionTimer("SelectCabinetClock")) t->start();
      }
      if (QTimer* t = SessionTimer("ReFreshRoomClock")) t->start();
      GLSceneViewer1_->update();
    });

  // The view's Dimensions and Openings switches reach the room too.
  if (QAction* dims = SessionAction("ViewDims"))
    connect(dims, &QAction::toggled, this, [this](bool on) {
      if (Session_->RoomOpen != 1) return;
      CabForm_->Building().ShowRoomDims(on);
      GLSceneViewer1_->update();
    });
  if (QAction* openings = SessionAction("OpeningsView"))
    connect(openings, &QAction::toggled, this, [this](bool on) {
      CabForm_->Building().ShowRoomOpenings(on);
      GLSceneViewer1_->update();
    });

  // A project open or a room refresh leaves the rooms' settings to show.
  for (const char* clock : {"OpenRoomClock", "ReFreshRoomClock"})
    if (QTimer* t = SessionTimer(clock)) connect(t, &QTimer::timeout, this, &TMainForm::ShowRoomControls);

  auto* page = PageControl_->findChild<QWidget*>(QStringLiteral("ToolBarD"));
  auto* box = new QVBoxLayout(page);
  auto* sizes = new QFormLayout;
  auto* clicks = new TClickFilter(page, [this](QObject* edit) {
    const QString name = edit->objectName();
    ReadRoomControls();
    CabForm_->Settings().RoomSizeEditClick(name == "RoomWidthEdit"   ? TRoomSettings::TSizeEdit::Width
                                : name == "RoomDepthEdit" ? TRoomSettings::TSizeEdit::Depth
                                                          : TRoomSettings::TSizeEdit::Height);
    ShowRoomControls();
  });
  for (auto [name, hint] : {std::pair{"RoomWidthEdit", "Room Width"}, {"RoomDepthEdit", "Room Depth"},
                            {"RoomHeightEdit", "Room Height"}}) {
    auto* e = new QLineEdit(page);
    e->setObjectName(QString::fromUtf8(name));
    e->setToolTip(QString::fromUtf8(hint));
    e->setReadOnly(true);
    e->installEventFilter(clicks);
    connect(e, &QLineEdit::returnPressed, this, [clicks, e] {
      QEvent release(QEvent::MouseButtonRelease);
      clicks->eventFilter(e, &release);
    });
    sizes->addRow(QString::fromUtf8(hint), e);
  }
  box->addLayout(sizes);

  auto* choices = new QFormLayout;
  box->addLayout(choices);
  const fs::path data = Session_->DataFolder;
  for (const TComboRow& row : kCombos) {
    auto* c = new QComboBox(page);
    c->setObjectName(QString::fromUtf8(row.Name));
    c->setToolTip(QString::fromUtf8(row.Hint));
    std::vector<std::string> items;
    if (row.List) {
      if (auto list = ReadTextList(data / row.List)) items = *list;
      std::sort(items.begin(), items.end());
    } else {
      for (int i = 1; i <= 10; ++i) items.push_back(std::to_string(i));
    }
    // A wall or floor list too short for its start item has no selection
    // (the room keeps its pictures); the other lists take their last item.
    const bool pictureList = NameIs(row.Name, "WallTexture") || NameIs(row.Name, "FloorTexture");
    const int start = items.empty()                            ? -1
                      : row.StartIndex < int(items.size())     ? row.StartIndex
                      : pictureList                            ? -1
                                                               : int(items.size()) - 1;
    if (row.List) {
      TRoomCombo& combo = ComboOf(cab.Tab, row.Name);
      combo.Items = items;
      combo.ItemIndex = start;
    }
    for (const std::string& item : items) c->addItem(QString::fromStdString(Cp1252ToUtf8(item)));
    c->setCurrentIndex(start);
    // Long picture names must not widen the side page.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    AddCaptionedRow(choices, page, row.Caption, c);
    const std::string name = row.Name;
    connect(c, &QComboBox::activated, this, [this, name](int) {
      ReadRoomControls();
      TCabForm& f = *CabForm_;
      if (name == "WallTexture") f.Settings().WallTextureChange();
      else if (name == "FloorTexture") f.Settings().FloorTextureChange();
      else if (name == "WallTile") f.Settings().WallTileChange();
      else if (name == "FloorTile") f.Settings().FloorTileChange();
      else if (name == "FurnishWood") f.Settings().GroupTextureChange(TGammaGroup::Wood);
      else if (name == "ApplianceColor") f.Settings().GroupTextureChange(TGammaGroup::Appliances);
      else if (name == "DoorWay") f.Settings().GroupTextureChange(TGammaGroup::Doors);
      else f.Settings().GroupTextureChange(TGammaGroup::Windows);
      ShowRoomControls();
      // The new picture shows at once wherever the room or a furnishing is drawn.
      GLSceneViewer1_->update();
      if (GLSceneViewer2_) GLSceneViewer2_->update();
    });
  }
  for (const TGammaRow& row : kGammas) {
    auto* bar = new QScrollBar(Qt::Horizontal, page);
    bar->setObjectName(QString::fromUtf8(row.Name));
    bar->setToolTip(QString::fromUtf8(row.Hint));
    bar->setRange(5, 50);
    bar->setValue(50);
    AddCaptionedRow(choices, page, row.Caption, bar);
    const TGammaGroup group = row.Group;
    connect(bar, &QScrollBar::valueChanged, this, [this, group](int value) {
      CabForm_->Tab.Gamma[std::size_t(group)] = value;
      CabForm_->Settings().GammaChange(group);
    });
  }
  QLayout* lights = new TFlowLayout;
  auto lightButton = [&](const char* name, const char* hint, bool checkable, bool down, void (TRoomSettings::*handler)()) {
    auto* b = new QToolButton(page);
    b->setObjectName(QString::fromUtf8(name));
    b->setToolTip(QString::fromUtf8(hint));
    b->setText(QString::fromUtf8(hint));
    b->setCheckable(true);
    b->setChecked(down);
    lights->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, b, checkable, handler, name = std::string(name)] {
      if (checkable) {
        if (name == "RoomLight") CabForm_->Tab.RoomLight = b->isChecked();
        if (name == "HeadLight") CabForm_->Tab.HeadLight = b->isChecked();
      }
      (CabForm_->Settings().*handler)();
      ShowRoomControls();
    });
  };
  // The floor plan: a flat top view of the room's cabinets, built on a timer
  // so the caption shows the work first.
  auto* planClock = new QTimer(this);
  planClock->setObjectName(QStringLiteral("FloorPlanClock"));
  planClock->setSingleShot(true);
  planClock->setInterval(10);
  auto planButton = [&](const char* name, const char* hint) {
    auto* b = new QToolButton(page);
    b->setObjectName(QString::fromUtf8(name));
    b->setToolTip(QString::fromUtf8(hint));
    b->setText(QString::fromUtf8(hint));
    b->setCheckable(true);
    lights->addWidget(b);
    return b;
  };
  QToolButton* planOn = planButton("FloorPlanCreator", "Floorplan Generator");
  QToolButton* black = planButton("BasicBlack", "All Black Plan");
  black->setEnabled(false);
  auto armPlan = [this, planClock] {
    if (Session_->RoomOpen == 1 && CabForm_->Rooms().Cabinets(CabForm_->CurrentRoom) > 0)
      setWindowTitle(QString::fromStdString(BusyCaption()));
    if (QTimer* t = SessionTimer("RenderMessageWaitClock")) t->start();
    planClock->start();
  };
  connect(planOn, &QToolButton::clicked, this, [planOn, black, armPlan] {
    black->setEnabled(planOn->isChecked());
    armPlan();
  });
  connect(black, &QToolButton::clicked, this, armPlan);
  connect(planClock, &QTimer::timeout, this, [this, planOn, black] {
    TRoomScene& r = *RoomScene_;
    TCabForm& f = *CabForm_;
    scene::TCamera* camera = View3D_->View.RoomCamera;
    if (planOn->isChecked()) {
      GLSceneViewer1_->SetBackground(Qt::white);
      r.Room->Visible = false;
      r.FloorPlan->Visible = true;
      const bool allBlack = black->isChecked();
      // The plan's colours come from the view's swatches: blue widths,
      // green depths and red labels, or all black.
      const TViewScene& v = View3D_->View;
      f.FloorPlan().PlanLook.Width = allBlack ? v.BlackPlanFill : v.BluePlanWidth;
      f.FloorPlan().PlanLook.Depth = allBlack ? v.BlackPlanFill : v.GreenPlanDepth;
      f.FloorPlan().PlanLook.Label = allBlack ? v.BlackPlanFill : v.RedPlanLabel;
      f.FloorPlan().PlanLook.Outline = v.BlackPlan;
      f.FloorPlan().PlanLook.CornerLine = v.BlackCXPlan;
      f.FloorPlan().ClearFloorSlots();
      f.FloorPlan().BuildFloorPlan();
      f.FloorPlan().ShowFloorPlanRoomSize();
      if (camera) {
        camera->SetTarget(r.FloorPlan);
        camera->SetPosition(0.001, 5.0, 0);
      }
    } else {
      f.FloorPlan().ClearFloorSlots();
      r.FloorPlan->Visible = false;
      if (camera) {
        camera->SetTarget(r.Room);
        camera->SetPosition(3.5, 0, 0);
        camera->SetDirection({0, 0, -1});
      }
      r.Room->SetPosition(0, 0, 0);
      r.Room->SetDirection({0, 0, 1});
      r.Room->Visible = true;
    }
    // Either way the room camera comes back to the normal view's altitude;
    // the overhead switch waits while the plan shows.
    CabForm_->Camera().RestoreNormalAltitude();
    if (planOn->isChecked() && camera) FitPlanAltitude();
    if (auto* cameraView = static_cast<QToolButton*>(RoomControlOn("ToolBarE", "CameraView"))) {
      cameraView->setChecked(false);
      cameraView->setEnabled(!planOn->isChecked());
    }
    if (auto* altitude = static_cast<QScrollBar*>(RoomControlOn("ToolBarE", "Altitude"))) {
      const QSignalBlocker quiet(altitude);
      altitude->setValue(CabForm_->Camera().Altitude);
    }
    for (const char* name : {"SetCabinet", "UndoSetCabinet", "DeleteRoom"})
      if (QWidget* w = RoomControlOn("ToolBarE", name)) w->setEnabled(!planOn->isChecked() && Projects_->IsOpen() && !View3D_->ShopDrawing);
    FillRoomPickRows();
    GLSceneViewer1_->update();
  });
  // The plan's two switches, then each light with its own brighter and
  // dimmer on a row of its own, so which "Brighter" is which stays plain.
  box->addLayout(lights);
  lights = new TFlowLayout;
  lightButton("RoomLight", "Camera Light", true, true, &TRoomSettings::RoomLightClick);
  lightButton("UpLight", "Brighter", false, false, &TRoomSettings::UpLightClick);
  lightButton("DownLight", "Dimmer", false, false, &TRoomSettings::DownLightClick);
  box->addLayout(lights);
  lights = new TFlowLayout;
  lightButton("HeadLight", "Over Head Light", true, false, &TRoomSettings::HeadLightClick);
  lightButton("UpHead", "Brighter", false, false, &TRoomSettings::UpHeadClick);
  lightButton("DownHead", "Dimmer", false, false, &TRoomSettings::DownHeadClick);
  box->addLayout(lights);
  box->addStretch(1);

  QMenu* views = menuBar()->findChild<QMenu*>(QStringLiteral("Views"));
  if (!views) {
    views = menuBar()->addMenu(QStringLiteral("Views"));
    views->setObjectName(QStringLiteral("Views"));
  }
  for (int room = 0; room < 10; ++room) {
    auto* action = new QAction(QString::fromUtf8(kRoomKinds[std::size_t(room)]), this);
    action->setObjectName(QString::fromUtf8(kRoomActions[room]));
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, room] {
      CabForm_->Settings().SelectRoom(room);
      ShowRoomControls();
    });
    views->addAction(action);
    RoomActions_[std::size_t(room)] = action;
  }
  views->addSeparator();
  if (!SessionAction("RoomGrain")) {
    auto* grain = new QAction(QStringLiteral("Room Uses Grain"), this);
    grain->setObjectName(QStringLiteral("RoomGrain"));
    grain->setCheckable(true);
    views->addAction(grain);
  }
  // The room's label and measure text heights; the room is built again so
  // its labels take the new height.
  struct TTextSize {
    const char* Name;
    const char* Caption;
    double Height;
  };
  static constexpr TTextSize kTextSizes[] = {{"TextSmall", "3D Room Text Small", 2.0},
                                             {"TextMedium", "3D Room Text Medium", 3.0},
                                             {"TextLarge", "3D Room Text Large", 4.0}};
  for (const TTextSize& size : kTextSizes) {
    auto* a = new QAction(QString::fromUtf8(size.Caption), this);
    a->setObjectName(QString::fromUtf8(size.Name));
    a->setCheckable(true);
    a->setChecked(size.Height == 3.0);
    views->addAction(a);
    connect(a, &QAction::triggered, this, [this, a, height = size.Height] {
      if (CabForm_->LabelTextHeight == height) {
        a->setChecked(true);
        return;
      }
      for (const TTextSize& other : kTextSizes)
        if (QAction* o = SessionAction(other.Name)) o->setChecked(other.Height == height);
      CabForm_->LabelTextHeight = height;
      TRoomScene& r = *RoomScene_;
      for (scene::TSpaceText* t : {r.FTWText, r.LFWText, r.FrontText, r.LeftText, r.RearText, r.RightText})
        t->TextHeight = float(height);
      CabForm_->HideMeasureArrows();
      if (QTimer* t = SessionTimer("ReFreshRoomClock")) t->start();
    });
  }
  CreateWindowViewActions();
  ShowRoomControls();
  CreatePositionControls();
  CreateFurnishControls();
  CreateRoomPageSetups();
}

bool TMainForm::StartRoomDressing() {
  if (!RoomDressing_) return true;
  TViewRoomDressing& d = *RoomDressing_;
  d.DataFolder = Session_->DataFolder;
  d.FurnishWoodName = Session_->FurnishWoodName;
  // The furnishing models are built by now; their objects are found once.
  d.BindFurnishings([this](const std::string& name) { return View3D_->Scene.Find(name); });
  ReadRoomControls();
  return d.LoadStartPictures(CabForm_->Tab.DoorWay.Text(), CabForm_->Tab.WindowFrame.Text());
}

// The room's labels as the 3D view's press finds them. The labels are made
// anew by every build, so the rows are filled again after each one.
void TMainForm::FillRoomPickRows() {
  auto& rows = View3D_->Picks.RoomRows;
  rows.clear();
  const scene::TScene& scene = View3D_->Scene;
  TRoomScene& room = *RoomScene_;
  auto afterPick = [this] {
    ShowPositionControls();
    GLSceneViewer1_->update();
  };
  // A room cabinet's label first chooses its cabinet in the project lists.
  auto chooseEntry = [this](int entry) {
    const TRoomRecord& r = CabForm_->Rooms();
    if (entry < 0 || entry >= r.Cabinets(CabForm_->CurrentRoom)) return;
    const int number = r.Cab.Number[entry][CabForm_->CurrentRoom];
    if (number < 1 || number > Projects_->Project().Count()) return;
    Projects_->Controls.CabinetIndex = number - 1;
    Projects_->Controls.PositionIndex = number - 1;
    if (Projects_->Services.ArmCabinetLoadClock) Projects_->Services.ArmCabinetLoadClock();
  };
  for (int k = 1; k <= kCabinetSlots; ++k) {
    if (const scene::TNode* n = scene.Find("RMCabinet" + std::to_string(k)))
      rows[n] = {false, [this, k, chooseEntry, afterPick] {
                   chooseEntry(k - 1);
                   CabForm_->Placing().Pick(TSlotFamily::Cabinet, k);
                   afterPick();
                 }};
    if (const scene::TNode* n = scene.Find("RMFloor" + std::to_string(k)))
      rows[n] = {false, [k, chooseEntry] { chooseEntry(k - 1); }};
    // The copy's height text: the free distance beside room cabinet k.
    if (const scene::TNode* n = scene.Find("RMArrow" + std::to_string(k)))
      rows[n] = {false, [this, k, afterPick] {
                   RoomSlots_->Select(TSlotFamily::Cabinet, k);
                   CabForm_->Measures().MeasureCabinet();
                   afterPick();
                 }};
  }
  for (int k = 1; k <= kFurnishSlots; ++k) {
    const TFurnishSlot& f = room.FurnishSlots[std::size_t(k - 1)];
    for (const scene::TNode* n : {static_cast<const scene::TNode*>(f.FWDText), static_cast<const scene::TNode*>(f.FurnLabel)})
      rows[n] = {false, [this, k, afterPick] {
                   CabForm_->Placing().Pick(TSlotFamily::Furnish, k);
                   afterPick();
                 }};
    rows[f.FHTText] = {false, [this, k, afterPick] {
                         RoomSlots_->Select(TSlotFamily::Furnish, k);
                         CabForm_->Measures().MeasureFurnish();
                         afterPick();
                       }};
  }
  const std::pair<const scene::TNode*, const char*> walls[] = {
      {room.FrontText, "Front"}, {room.LeftText, "Left"},   {room.RearText, "Rear"},   {room.RightText, "Right"},
      {room.FrontWall, "Front"}, {room.LeftWall, "Left"}, {room.RearWall, "Rear"}, {room.RightWall, "Right"}};
  for (auto [node, wall] : walls)
    rows[node] = {true, [this, wall = std::string(wall)] {
                    CabForm_->Placement.CurrentWall = wall;
                    CabForm_->Building().HighlightCurrentWall();
                    GLSceneViewer1_->update();
                  }};
}

// The plan opens showing the whole room: below the normal view's altitude
// when the room is too large for it at that altitude (down to the altitude
// bar's least), without changing the altitude the room view keeps.
void TMainForm::FitPlanAltitude() {
  scene::TCamera* camera = View3D_->View.RoomCamera;
  auto* bar = static_cast<QScrollBar*>(RoomControlOn("ToolBarE", "Altitude"));
  if (!camera || !bar) return;
  // What the plan shows: hidden slots keep where they stood last.
  scene::TBox plan;
  std::function<void(const scene::TNode&)> add = [&](const scene::TNode& n) {
    if (!n.Visible) return;
    plan.Add(n.WorldBounds(false));
    for (const auto& child : n.Children()) add(*child);
  };
  add(*RoomScene_->FloorPlan);
  if (plan.Empty()) return;
  const int w = GLSceneViewer1_->width(), h = GLSceneViewer1_->height();
  if (w <= 0 || h <= 0) return;
  auto fits = [&] {
    const TViewCamera eye = GLSceneViewer1_->ViewCamera();
    for (int i = 0; i < 8; ++i) {
      double x = 0, y = 0;
      const scene::TVec3d p{i & 1 ? plan.Max.x : plan.Min.x, i & 2 ? plan.Max.y : plan.Min.y,
                            i & 4 ? plan.Max.z : plan.Min.z};
      if (!eye.ProjectToPixel(p, w, h, x, y) || x < 0 || y < 0 || x > w || y > h) return false;
    }
    return true;
  };
  int altitude = CabForm_->Camera().Altitude;
  while (altitude > bar->minimum() && !fits()) camera->FocalLength = float(--altitude);
  CabForm_->Camera().Altitude = altitude;
}

// The tab's choices into the room designer.
void TMainForm::ReadRoomControls() {
  TRoomTab& tab = CabForm_->Tab;
  for (const TComboRow& row : kCombos) {
    auto* c = static_cast<QComboBox*>(RoomControl(row.Name));
    if (!c) continue;
    if (std::string(row.Name) == "WallTile") tab.WallTile = c->currentIndex();
    else if (std::string(row.Name) == "FloorTile") tab.FloorTile = c->currentIndex();
    else ComboOf(tab, row.Name).ItemIndex = c->currentIndex();
  }
}

// What the room designer left, into the tab and the actions.
void TMainForm::ShowRoomControls() {
  const TCabForm& cab = *CabForm_;
  const TRoomTab& tab = cab.Tab;
  auto edit = [this](const char* name, const std::string& text) {
    if (auto* e = static_cast<QLineEdit*>(RoomControl(name))) e->setText(QString::fromStdString(text));
  };
  edit("RoomWidthEdit", tab.RoomWidthEdit);
  edit("RoomDepthEdit", tab.RoomDepthEdit);
  edit("RoomHeightEdit", tab.RoomHeightEdit);
  for (const TComboRow& row : kCombos) {
    auto* c = static_cast<QComboBox*>(RoomControl(row.Name));
    if (!c) continue;
    const QSignalBlocker quiet(c);
    if (std::string(row.Name) == "WallTile") c->setCurrentIndex(tab.WallTile);
    else if (std::string(row.Name) == "FloorTile") c->setCurrentIndex(tab.FloorTile);
    else c->setCurrentIndex(ComboOf(const_cast<TRoomTab&>(tab), row.Name).ItemIndex);
  }
  auto button = [this](const char* name, bool down, bool enabled) {
    if (auto* b = static_cast<QToolButton*>(RoomControl(name))) {
      b->setChecked(down);
      b->setEnabled(enabled);
    }
  };
  button("RoomLight", tab.RoomLight, true);
  button("UpLight", tab.UpLight, tab.UpDownLightEnabled);
  button("DownLight", tab.DownLight, tab.UpDownLightEnabled);
  button("HeadLight", tab.HeadLight, true);
  button("UpHead", tab.UpHead, tab.UpDownHeadEnabled);
  button("DownHead", tab.DownHead, tab.UpDownHeadEnabled);
  for (int room = 0; room < 10; ++room)
    if (QAction* a = RoomActions_[std::size_t(room)]) a->setChecked(tab.CheckedRoom == room);
  ShowPositionControls();
}

}  // namespace trevona
