// The Room tab: the room's size, textures, tiles, gammas and lights, the
// floor plan, and the ten room actions of the "Views" menu. Every handler
// reads its control into the room designer, runs its routine there and
// shows what it left.
#include <QMainWindow>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include "cabinet/CabinetSession.h"
#include "cabinet/WoodForm.h"
#include "cutlist/MadeParts.h"
#include "model/CabinetModel.h"
#include "view3d/View3D.h"
#include "view3d/ViewScene.h"
#include "view3d/ViewModes.h"
#include "view3d/Dimensions.h"
#include "platform/qt/GLViewer.h"
#include "platform/qt/TextMesh.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectSession.h"
#include "room/CabForm.h"
#include "room/RoomBuild.h"
#include "room/RoomScene.h"
#include "room/ViewRoomDressing.h"
#include "ui/FlowLayout.h"
#include "ui/FormTools.h"
#include "ui/FurnishPage.h"
#include "ui/PageHost.h"
#include "ui/PositionPage.h"
#include "ui/ProjectPage.h"
#include "skin/qt/ShadeLists.h"
#include "ui/RoomPage.h"
#include "ui/ViewArea.h"
#include "ui/ViewCommands.h"
#include "ui/WindowParts.h"
#include "view3d/PartTextures.h"
#include "view3d/Picking.h"
#include "view3d/View3D.h"

namespace trevona {

struct TRoomPage::TRoomModel {
  TView3D View{false};
  TCabinetRecord Cabinet{};
  TEditorState Editor;
  std::string Wood;
  std::unique_ptr<TCabinetModel> Model;
  bool Dressed = false;
};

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
static_assert(std::size(kRoomActions) == TRoomPage::kRoomCount);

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

TRoomPage::TRoomPage(IPageHost& host) : Host_(host) {
  TCabForm& cab = Host_.CabForm();
  cab.Slots = &Host_.RoomSlots();
  // The room camera starts in the normal view, from beyond the rear wall
  // towards the room's centre: the first cabinet set in a new project is
  // in sight before any project was opened.
  if (scene::TCamera* roomCamera = Host_.View3D().View.RoomCamera) {
    roomCamera->SetTarget(Host_.RoomScene().Room);
    roomCamera->SetPosition(3.5, 0, 0);
    roomCamera->SetDirection({0, 0, -1});
  }
  // The room designer sizes and dresses the room through the 3D view.
  RoomDressing_ = std::make_unique<TViewRoomDressing>(Host_.RoomScene(), Host_.View3D().View, *Host_.View3D().Images);
  RoomDressing_->DataFolder = Host_.Session().DataFolder;
  RoomDressing_->LengthText = [this](double v) { return Host_.Fraction1().LengthText(v); };
  RoomDressing_->ReportError = [this](const std::string& m) { Host_.XiDialog1().ShowErrorBox(m); };
  RoomDressing_->WireFrameOn = [this] { return Host_.View3D().WireFrameMode; };
  HookPointer(cab.Dressing, this, static_cast<IRoomDressing*>(RoomDressing_.get()));
  AddRoomDimensionTargets(Host_.View3D().Dims, Host_.RoomScene());
  cab.RoomOpen = &Host_.Session().RoomOpen;
  Host_.Projects().Rooms = &cab;
  // Rooms are written only beside an open project, under the project's name.
  Hook(cab.RoomFilePlace, this, [this]() -> std::optional<fs::path> {
    // A project refused another's file writes no rooms beside it either.
    if (!Host_.Projects().IsOpen() || !Host_.Projects().MayWriteProjectFile()) return std::nullopt;
    const std::string name = RoomFileName(Host_.Projects().SaveJob.FileName);
    if (name.empty()) return std::nullopt;
    return Host_.Session().ProjectsFolder / name;
  });
  Hook(cab.ReportError, this, [this](const std::string& m) { Host_.XiDialog1().ShowErrorBox(m); });
  Hook(cab.LengthText, this, [this](double v) { return Host_.Fraction1().LengthText(v); });
  Hook(cab.AskLength, this, [this](const std::string& title, double value) -> std::optional<double> {
    Host_.Fraction1().Title = title;
    Host_.Fraction1().DataWhole = static_cast<double>(static_cast<long long>(value));
    Host_.Fraction1().DataFraction = value - Host_.Fraction1().DataWhole;
    if (!Host_.Fraction1().Execute()) return std::nullopt;
    return Host_.Fraction1().RealValue;
  });

  // The room refresh chain is armed through the project commands' services.
  Hook(cab.ArmReFreshRoomClock, this, [this] {
    if (Host_.Projects().Services.ArmReFreshRoomClock) Host_.Projects().Services.ArmReFreshRoomClock();
  });
  // The deferred room display, armed by the room tabs.
  auto* selectRoomClock = new QTimer(&Host_.Window());
  selectRoomClock->setObjectName(QStringLiteral("SelectRoomClock"));
  selectRoomClock->setSingleShot(true);
  selectRoomClock->setInterval(10);
  connect(selectRoomClock, &QTimer::timeout, this, [this] {
    Host_.CabForm().Settings().SelectRoomClockTimer(FloorPlanOn(), Host_.Projects().RoomRefreshPending);
    Host_.Projects().RoomVisible = Host_.RoomScene().Room->Visible;
    // The room just shown is drawn now, not when something else next moves.
    Host_.GLSceneViewer1()->update();
  });

  // The room's builds run on a cabinet, grain and model of their own.
  RoomModel_ = std::make_unique<TRoomModel>();
  TRoomModel& own = *RoomModel_;
  own.Model = std::make_unique<TCabinetModel>(own.View.Scene.Root(), own.Cabinet, own.Editor,
                                              &own.View.RebuildServices);
  own.View.AttachCabinet(own.Model->Scene());
  // A room copy takes no door or drawer the cabinet has no room for.
  JudgeEveryRebuild(*own.Model);
  // The rebuild lays out the own model's measures as the editor's are laid
  // out: the room copy and the plan take the width, height and depth arrows
  // and texts from them.
  own.View.Cabinet = &own.Cabinet;
  own.View.Model = &own.Model->State();
  own.View.DimTextHeight = &Host_.Session().DimTextHeight;
  own.View.LengthText = [this](double inches) { return Host_.Session().LengthText(inches); };
  RoomCabinets_ = std::make_unique<TModelRoomCabinets>(*own.Model, own.Cabinet, Host_.Projects().Project(), own.Wood);
  RoomCabinets_->OwnsWorking = true;
  RoomCabinets_->RebuildModel = [this, &own] {
    // A cabinet read from the project is built as the editor would open it,
    // its measures shown as the editor's view shows them.
    own.Editor = TEditorState{};
    own.Editor.SectionCount = std::clamp<int>(own.Cabinet.SectionCount, 1, 3);
    own.Editor.FaceFrameFlag = own.Cabinet.Parts[kFaceFrameCabinetByte] == 1 ? 1 : 0;
    const TView3D& editor = Host_.View3D();
    own.View.DimsDown = editor.DimsDown;
    own.View.ShopDrawing = editor.ShopDrawing;
    // The room's texts take the colour the person chose for the editor's.
    if (editor.Cab.Cabinet) {
      own.View.Cab.WDText->CopyMaterial(*editor.Cab.WDText);
      own.View.Cab.HTText->CopyMaterial(*editor.Cab.HTText);
      own.View.Cab.DPText->CopyMaterial(*editor.Cab.DPText);
    }
    own.Model->Rebuild();
  };
  RoomCabinets_->ApplyWoodTextures = [this, &own](const TCabinetRecord& cabinet, const std::string& wood) {
    // The pictures come from the program's data folder, read once for both views.
    own.View.DataFolder = Host_.View3D().DataFolder;
    own.View.Images = Host_.View3D().Images;
    own.View.WireFrameMode = Host_.View3D().WireFrameMode;
    own.View.ShopDrawing = Host_.View3D().ShopDrawing;
    if (!own.Dressed) {
      // The arrows and labels a room copy takes, dressed as the editor's are.
      try {
        DressLikeEditor(own.View, Host_.View3D(), Host_.Desktop().ArrowTexture.Get(),
                        Host_.Session().DimTextHeight);
        own.Dressed = true;
      } catch (const TImageError&) {
        // Told when the editor's view was dressed at start-up.
      }
    }
    try {
      ApplyWoodTextures(own.View, cabinet, wood);
    } catch (const TImageError&) {
      // A missing picture was reported when the editor loaded its textures;
      // a room cabinet keeps the last ones.
    }
  };
  RoomCabinets_->CurrentStock = own.View.View.CurrentStock;
  RoomCabinets_->RoomCabinetArrow = Host_.View3D().View.RoomCabinetArrow;
  HookPointer(cab.Cabinets, this, static_cast<IRoomCabinets*>(RoomCabinets_.get()));
  cab.Dialog = &Host_.XiDialog1();

  // The refresh chain: every step a one-shot timer, so the caption shows
  // " : Rendering...." before the build and the window answers between steps.
  QTimer* refreshRoom = Host_.SessionTimer("ReFreshRoomClock");
  QTimer* buildRoom = NamedTimer(&Host_.Window(), "BuildRoomClock", 10);
  QTimer* refreshFurnish = NamedTimer(&Host_.Window(), "ReFreshFurnishClock", 10);
  Hook(cab.ArmBuildRoomClock, this, [buildRoom] { buildRoom->start(); });
  Hook(cab.ArmReFreshFurnishClock, this, [refreshFurnish] { refreshFurnish->start(); });
  Hook(cab.RebuildMovedCabinet, this,
       [this](const std::function<void()>& rebuild) { Host_.Projects().RebuildMovedCabinet(rebuild); });
  connect(refreshRoom, &QTimer::timeout, this, [this] {
    if (Host_.Session().RoomOpen == 1 && Host_.CabForm().Rooms().Cabinets(Host_.CabForm().CurrentRoom) > 0)
      Host_.Window().setWindowTitle(QString::fromStdString(BusyCaption()));
    Host_.CabForm().Building().RefreshRoom();
    Host_.GLSceneViewer1()->update();
  });
  connect(buildRoom, &QTimer::timeout, this, [this] {
    Host_.SessionTimer("RenderMessageWaitClock")->start();
    // "Room Uses Grain": every room cabinet in the grain chosen in the wood list.
    Host_.CabForm().Building().RoomGrain = Host_.SessionAction("RoomGrain")->isChecked();
    if (auto* woods = Host_.Window().findChild<QComboBox*>(QStringLiteral("WoodTexture"));
        woods && woods->currentIndex() >= 0)
      Host_.CabForm().Building().GrainSelected = Utf8ToCp1252(woods->currentText().toStdString());
    else
      Host_.CabForm().Building().GrainSelected = Host_.WoodForm().CurrentWood;
    Host_.CabForm().Building().BuildRoomCabinets();
    ShowRoomControls();
    Host_.GLSceneViewer1()->update();
  });
  connect(refreshFurnish, &QTimer::timeout, this, [this] {
    Host_.CabForm().Building().RefreshRoomFurnish();
    // The room's wall grids: only the current wall's, while the dimensions show.
    if (Host_.SessionAction("ViewDims")->isChecked())
      Host_.CabForm().Building().HighlightCurrentWall();
    ShowRoomControls();
    Host_.GLSceneViewer1()->update();
  });
  connect(Host_.SessionTimer("OpenRoomClock"), &QTimer::timeout, this, [this] {
    const bool open = Host_.Session().RoomOpen == 1;
    Host_.RoomScene().Room->Visible = open;
    Host_.Projects().RoomVisible = open;
    Host_.RoomSlots().ClearAllCabinetSlots();
    Host_.RoomSlots().HideAllFurnish();
    scene::TCamera* roomCamera = Host_.View3D().View.RoomCamera;
    if (open && roomCamera && roomCamera->Target() != Host_.RoomScene().Room) {
      // The room view: from beyond the rear wall towards the room's centre.
      TRoomCamera::AimAtRoom(*roomCamera, Host_.RoomScene().Room);
    }
    Host_.GLSceneViewer1()->SetCamera(open ? roomCamera : Host_.View3D().View.CabinetCamera);
    if (!open) {
      TPlacementState& p = Host_.CabForm().Placement;
      p.ZeroDistances();
      p.FromLeft = p.FromLeftF = true;
      Host_.SessionTimer("SelectCabinetClock")->start();
    }
    Host_.SessionTimer("ReFreshRoomClock")->start();
    Host_.GLSceneViewer1()->update();
  });

  // The view's Dimensions and Openings switches reach the room too.
  connect(Host_.SessionAction("ViewDims"), &QAction::toggled, this, [this](bool on) {
    if (Host_.Session().RoomOpen != 1) return;
    Host_.CabForm().Building().ShowRoomDims(on);
    Host_.GLSceneViewer1()->update();
  });
  connect(Host_.SessionAction("OpeningsView"), &QAction::toggled, this, [this](bool on) {
    Host_.CabForm().Building().ShowRoomOpenings(on);
    Host_.GLSceneViewer1()->update();
  });

  // A project open or a room refresh leaves the rooms' settings to show.
  for (const char* clock : {"OpenRoomClock", "ReFreshRoomClock"})
    connect(Host_.SessionTimer(clock), &QTimer::timeout, this, &TRoomPage::ShowRoomControls);

  auto* page = Host_.PageControl()->findChild<QWidget*>(QStringLiteral("ToolBarD"));
  auto* box = new QVBoxLayout(page);
  // The floor plan: a flat top view of the room's cabinets, built on a timer
  // so the caption shows the work first.
  auto* planClock = new QTimer(&Host_.Window());
  planClock->setObjectName(QStringLiteral("FloorPlanClock"));
  planClock->setSingleShot(true);
  planClock->setInterval(10);
  PlanClock_ = planClock;
  // The plan is framed for the view's size: a view made larger or smaller
  // frames it again, its texts sized for the new view.
  Host_.GLSceneViewer1()->installEventFilter(this);
  auto* sizes = new QFormLayout;
  auto* clicks = new TClickFilter(page, [this, planClock](QObject* edit) {
    const QString name = edit->objectName();
    ReadRoomControls();
    Host_.CabForm().Settings().RoomSizeEditClick(name == "RoomWidthEdit"   ? TRoomSettings::TSizeEdit::Width
                                      : name == "RoomDepthEdit" ? TRoomSettings::TSizeEdit::Depth
                                                                : TRoomSettings::TSizeEdit::Height);
    ShowRoomControls();
    // A plan on show is drawn again at the room's new size.
    if (FloorPlanOn()) planClock->start();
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
  const fs::path data = Host_.Session().DataFolder;
  for (const TComboRow& row : kCombos) {
    auto* c = new TShadeComboBox(page);
    c->setObjectName(QString::fromUtf8(row.Name));
    c->setToolTip(QString::fromUtf8(row.Hint));
    std::vector<std::string> items;
    if (row.List) {
      // The grains as the material lists take them: the start says what
      // of the file they leave out.
      if (auto list = NameIs(row.List, "Grains.inf") ? ReadGrainList(data) : ReadTextList(data / row.List)) items = *list;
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
      TCabForm& f = Host_.CabForm();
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
      Host_.GLSceneViewer1()->update();
      if (TGLViewer* small = Host_.MainView().GLSceneViewer2()) small->update();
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
      Host_.CabForm().Tab.Gamma[std::size_t(group)] = value;
      Host_.CabForm().Settings().GammaChange(group);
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
        if (name == "RoomLight") Host_.CabForm().Tab.RoomLight = b->isChecked();
        if (name == "HeadLight") Host_.CabForm().Tab.HeadLight = b->isChecked();
      }
      (Host_.CabForm().Settings().*handler)();
      ShowRoomControls();
    });
  };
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
    if (Host_.Session().RoomOpen == 1 && Host_.CabForm().Rooms().Cabinets(Host_.CabForm().CurrentRoom) > 0)
      Host_.Window().setWindowTitle(QString::fromStdString(BusyCaption()));
    Host_.SessionTimer("RenderMessageWaitClock")->start();
    planClock->start();
  };
  // The plan is a drawing to read: while its button is down a drag in the
  // view turns nothing.
  // Nor does a project open under it: the open asks for the plan to go first.
  connect(planOn, &QToolButton::toggled, this, [this](bool down) {
    Host_.View3D().FloorPlanCreatorDown = down;
    Host_.Projects().Controls.PlanDown = down;
  });
  connect(planOn, &QToolButton::clicked, this, [planOn, black, armPlan] {
    black->setEnabled(planOn->isChecked());
    armPlan();
  });
  connect(black, &QToolButton::clicked, this, armPlan);
  connect(planClock, &QTimer::timeout, this, &TRoomPage::FloorPlanClockTimer);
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

  QMenu* views = FindOrAddMenu(Host_.Window().menuBar(), "Views", "Views");
  for (int room = 0; room < kRoomCount; ++room) {
    auto* action = new QAction(QString::fromUtf8(kRoomKinds[std::size_t(room)]), &Host_.Window());
    action->setObjectName(QString::fromUtf8(kRoomActions[room]));
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, room] {
      // Another room turns the plan off: the plan on show is the room left.
      if (Host_.CabForm().Settings().SelectRoom(room)) TurnFloorPlanOff();
      ShowRoomControls();
    });
    views->addAction(action);
    RoomActions_[std::size_t(room)] = action;
  }
  views->addSeparator();
  {
    auto* grain = new QAction(QStringLiteral("Room Uses Grain"), &Host_.Window());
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
    auto* a = new QAction(QString::fromUtf8(size.Caption), &Host_.Window());
    a->setObjectName(QString::fromUtf8(size.Name));
    a->setCheckable(true);
    a->setChecked(size.Height == 3.0);
    views->addAction(a);
    connect(a, &QAction::triggered, this, [this, a, height = size.Height] {
      if (Host_.CabForm().LabelTextHeight == height) {
        a->setChecked(true);
        return;
      }
      for (const TTextSize& other : kTextSizes)
        Host_.SessionAction(other.Name)->setChecked(other.Height == height);
      Host_.CabForm().LabelTextHeight = height;
      TRoomScene& r = Host_.RoomScene();
      for (scene::TSpaceText* t : {r.FTWText, r.LFWText, r.FrontText, r.LeftText, r.RearText, r.RightText})
        t->TextHeight = float(height);
      Host_.CabForm().Measures().HideMeasureArrows();
      Host_.SessionTimer("ReFreshRoomClock")->start();
    });
  }
  // The room and the plan as every change of the project leaves them. The
  // plan of a project that went goes with it; a project closed leaves the
  // room bare (one opened draws its own on its open clock); cabinets that
  // changed in every slot, or moved to other slots, are built again; a plan
  // on show is drawn again with what its cabinets now are.
  Host_.Projects().Changes.Listen(this, [this](const TProjectChange& change) {
    using TKind = TProjectChange::TKind;
    if (change.Kind != TKind::Changed) {
      TurnFloorPlanOff();
      if (change.Kind == TKind::Closed) Host_.SessionTimer("ReFreshRoomClock")->start();
      return;
    }
    if (change.EverySlot && Host_.Session().RoomOpen == 1) Host_.SessionTimer("ReFreshRoomClock")->start();
    // A plan another page hides is drawn again when it shows.
    if (!FloorPlanOn()) return;
    if (Host_.RoomScene().FloorPlan->Visible)
      PlanClock_->start();
    else
      PlanStale_ = true;
  });
  CreateWindowViewActions();
  FillRoomPickRows();
  // The Position page is not built yet: only the room's own controls show.
  ShowOwnControls();
}

TRoomPage::~TRoomPage() {
  // The room editor outlives the page, and with it the dressing and the
  // room cabinets the page owns.
  Host_.Projects().Changes.Forget(this);
  TCabForm& cab = Host_.CabForm();
  Unhook(cab.RoomFilePlace, this);
  Unhook(cab.ReportError, this);
  Unhook(cab.LengthText, this);
  Unhook(cab.AskLength, this);
  Unhook(cab.ArmReFreshRoomClock, this);
  Unhook(cab.ArmBuildRoomClock, this);
  Unhook(cab.ArmReFreshFurnishClock, this);
  Unhook(cab.RebuildMovedCabinet, this);
  UnhookPointer(cab.Dressing, this);
  UnhookPointer(cab.Cabinets, this);
}

QWidget* TRoomPage::Control(const char* name) const { return PageControlOn(Host_, "ToolBarD", name); }

QAction* TRoomPage::RoomAction(int room) const {
  return room >= 0 && room < int(RoomActions_.size()) ? RoomActions_[std::size_t(room)] : nullptr;
}

bool TRoomPage::StartRoomDressing() {
  if (!RoomDressing_) return true;
  TViewRoomDressing& d = *RoomDressing_;
  d.DataFolder = Host_.Session().DataFolder;
  d.FurnishWoodName = Host_.Session().FurnishWoodName;
  // The furnishing models are built by now; their objects are found once.
  d.BindFurnishings([this](const std::string& name) { return Host_.View3D().Scene.Find(name); });
  ReadRoomControls();
  return d.LoadStartPictures(Host_.CabForm().Tab.DoorWay.Text(), Host_.CabForm().Tab.WindowFrame.Text());
}

void TRoomPage::DressRoomAgain(bool doorsAndRoom) {
  if (!RoomDressing_) return;
  TViewRoomDressing& d = *RoomDressing_;
  d.ApplyGroupImage(TGammaGroup::Appliances);
  d.ApplyGroupImage(TGammaGroup::Wood);
  d.ApplyGroupImage(TGammaGroup::Windows);
  if (!doorsAndRoom) return;
  d.ApplyGroupImage(TGammaGroup::Doors);
  d.ApplyRoomTextures(Host_.CabForm().Tab);
}

// The commands run on this page, so it is their connections' context; `place`
// and `showControls` are `page`'s and run only while it is there.
void TRoomPage::ConnectPlaceCommands(QObject* page, TSlotFamily family, QToolButton* set, QToolButton* undo,
                                     QToolButton* clear, std::function<void()> place,
                                     std::function<void()> showControls) {
  connect(set, &QToolButton::clicked, this,
          [this, page = QPointer<QObject>(page), place = std::move(place), showControls = std::move(showControls)] {
    if (!page) return;
    place();
    showControls();
    Host_.GLSceneViewer1()->update();
  });
  // Taking an item back measures again the free spaces still shown, which
  // moves the distance the next item on either page is set by.
  connect(undo, &QToolButton::clicked, this, [this, family] {
    Host_.CabForm().Placing().UndoSetClick(family, Host_.Projects().IsOpen());
    ShowPlacementPages();
    Host_.GLSceneViewer1()->update();
  });
  connect(clear, &QToolButton::clicked, this, [this, family] {
    Host_.CabForm().Placing().ClearRoomClick(family, Host_.Projects().IsOpen());
    Host_.GLSceneViewer1()->update();
  });
}

// What a press on each of the room's labels does, once for the window's
// life. The rows go by the names the slot builds give their labels, so
// whatever command rebuilt a slot, its new label answers and nothing made
// where a deleted one lay does.
void TRoomPage::FillRoomPickRows() {
  auto& rows = Host_.View3D().Picks.RoomRows;
  rows.clear();
  TRoomScene& room = Host_.RoomScene();
  // A move or a measure leaves the distances the next placement on either
  // tab starts from: both tabs show them.
  auto afterPick = [this] {
    ShowPlacementPages();
    Host_.GLSceneViewer1()->update();
  };
  // A room cabinet's label first chooses its cabinet in the project lists.
  // An edit of the cabinet in the editor that the project does not hold is
  // asked about first, as a pick in the lists asks; answered other than No
  // (or closed) it stays, and the pick goes no further.
  auto chooseEntry = [this](int entry) {
    const TRoomRecord& r = Host_.CabForm().Rooms();
    if (entry < 0 || entry >= r.Cabinets(Host_.CabForm().CurrentRoom)) return true;
    const int number = r.Cab.Number[entry][Host_.CabForm().CurrentRoom];
    if (number < 1 || number > Host_.Projects().Project().Count()) return true;
    if (!Host_.Projects().MaySwitchProjectCabinet()) {
      Host_.ShowSessionControls();
      return false;
    }
    Host_.Projects().Controls.CabinetIndex = number - 1;
    Host_.Projects().Controls.PositionIndex = number - 1;
    // The lists show the picked cabinet at once: the pick's question comes
    // next, and the person answers it looking at them.
    Host_.ProjectPage().ShowControls();
    Host_.PositionPage().ShowPositionControls();
    if (Host_.Projects().Services.ArmCabinetLoadClock) Host_.Projects().Services.ArmCabinetLoadClock();
    return true;
  };
  // The floor plan's slots hold the room's entries in order, as the room's do.
  static_assert(kFloorSlots == kCabinetSlots);
  for (int k = 1; k <= kCabinetSlots; ++k) {
    rows[CabinetLabelName(k)] = {false, [this, k, chooseEntry, afterPick] {
                                   if (!chooseEntry(k - 1)) return;
                                   // The Position page, whose numbers a move
                                   // changes, is in front before the question.
                                   Host_.PageControl()->setCurrentWidget(Host_.PageTab("ToolBarE"));
                                   Host_.CabForm().Placing().Pick(TSlotFamily::Cabinet, k);
                                   afterPick();
                                 }};
    rows[FloorLabelName(k)] = {false, [k, chooseEntry] { chooseEntry(k - 1); }};
    // The copy's height text: the free distance beside room cabinet k.
    rows[CabinetHeightTextName(k)] = {false, [this, k, afterPick] {
                                        Host_.RoomSlots().Select(TSlotFamily::Cabinet, k);
                                        Host_.CabForm().Measures().MeasureCabinet();
                                        afterPick();
                                      }};
  }
  for (int k = 1; k <= kFurnishSlots; ++k) {
    const TFurnishSlot& f = room.FurnishSlots[std::size_t(k - 1)];
    for (const scene::TNode* n :
         {static_cast<const scene::TNode*>(f.FWDText), static_cast<const scene::TNode*>(f.FurnLabel)})
      rows[n->Name()] = {false, [this, k, afterPick] {
                           Host_.CabForm().Placing().Pick(TSlotFamily::Furnish, k);
                           afterPick();
                         }};
    rows[f.FHTText->Name()] = {false, [this, k, afterPick] {
                                 Host_.RoomSlots().Select(TSlotFamily::Furnish, k);
                                 Host_.CabForm().Measures().MeasureFurnish();
                                 afterPick();
                               }};
  }
  const std::pair<const scene::TNode*, const char*> walls[] = {
      {room.FrontText, "Front"}, {room.LeftText, "Left"},   {room.RearText, "Rear"},   {room.RightText, "Right"},
      {room.FrontWall, "Front"}, {room.LeftWall, "Left"}, {room.RearWall, "Rear"}, {room.RightWall, "Right"}};
  for (auto [node, wall] : walls)
    rows[node->Name()] = {true, [this, wall = std::string(wall)] {
                    Host_.CabForm().Placement.CurrentWall = wall;
                    Host_.CabForm().Building().HighlightCurrentWall();
                    Host_.GLSceneViewer1()->update();
                  }};
}

bool TRoomPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watched == Host_.GLSceneViewer1() && FloorPlanOn() &&
      Host_.RoomScene().FloorPlan->Visible)
    PlanClock_->start();
  return QObject::eventFilter(watched, event);
}

void TRoomPage::FramePlanForTheView() {
  const TRoomFloorPlan& plan = Host_.CabForm().FloorPlan();
  const QWidget* view = Host_.GLSceneViewer1();
  if (FloorPlanOn() && (PlanStale_ || view->width() != plan.ViewWidth || view->height() != plan.ViewHeight))
    PlanClock_->start();
}

// The plan opens filling the view: as close as the altitude bar goes with
// the whole plan still in sight (a small room comes nearer, a large one
// goes further), without changing the altitude the room view keeps.
void TRoomPage::FitPlanAltitude() {
  scene::TCamera* camera = Host_.View3D().View.RoomCamera;
  auto* bar = static_cast<QScrollBar*>(PageControlOn(Host_, "ToolBarE", "Altitude"));
  if (!camera || !bar) return;
  // What the plan shows: hidden slots keep where they stood last.
  scene::TBox plan;
  std::function<void(const scene::TNode&)> add = [&](const scene::TNode& n) {
    if (!n.Visible) return;
    plan.Add(n.WorldBounds(false));
    for (const auto& child : n.Children()) add(*child);
  };
  add(*Host_.RoomScene().FloorPlan);
  if (plan.Empty()) return;
  const int w = Host_.GLSceneViewer1()->width(), h = Host_.GLSceneViewer1()->height();
  if (w <= 0 || h <= 0) return;
  auto fits = [&] {
    const TViewCamera eye = Host_.GLSceneViewer1()->ViewCamera();
    for (int i = 0; i < 8; ++i) {
      double x = 0, y = 0;
      const scene::TVec3d p{i & 1 ? plan.Max.x : plan.Min.x, i & 2 ? plan.Max.y : plan.Min.y,
                            i & 4 ? plan.Max.z : plan.Min.z};
      if (!eye.ProjectToPixel(p, w, h, x, y) || x < 0 || y < 0 || x > w || y > h) return false;
    }
    return true;
  };
  // A longer focal length shows less: the plan is in sight up to some
  // altitude and out of it beyond. The longest one in sight; a view
  // smaller than the window's opening size may need one below the bar's
  // least.
  auto inSight = [&](int altitude) {
    camera->FocalLength = float(altitude);
    return fits();
  };
  int altitude = 1, outOfSight = bar->maximum() + 1;
  if (inSight(bar->maximum())) altitude = bar->maximum();
  else
    while (outOfSight - altitude > 1) {
      const int middle = altitude + (outOfSight - altitude) / 2;
      (inSight(middle) ? altitude : outOfSight) = middle;
    }
  camera->FocalLength = float(altitude);
  Host_.CabForm().Camera().Altitude = altitude;
}

double TRoomPage::PlanPixelsPerInch(int altitude) const {
  scene::TCamera* camera = Host_.View3D().View.RoomCamera;
  const TRoomScene& r = Host_.RoomScene();
  const int w = Host_.GLSceneViewer1()->width(), h = Host_.GLSceneViewer1()->height();
  if (!camera || w <= 0 || h <= 0) return 0;
  const float was = camera->FocalLength;
  camera->FocalLength = float(altitude);
  const TViewCamera eye = Host_.GLSceneViewer1()->ViewCamera();
  camera->FocalLength = was;
  const scene::TAffine plan = r.FloorPlan->WorldMatrix();
  const double floorY = r.Floor->Position.y;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!eye.ProjectToPixel(plan.Apply({0, floorY, 0}), w, h, x0, y0) ||
      !eye.ProjectToPixel(plan.Apply({0, floorY, 1}), w, h, x1, y1))
    return 0;
  return std::hypot(x1 - x0, y1 - y0);
}

// The tab's choices into the room designer.
void TRoomPage::ReadRoomControls() {
  TRoomTab& tab = Host_.CabForm().Tab;
  for (const TComboRow& row : kCombos) {
    auto* c = static_cast<QComboBox*>(Control(row.Name));
    if (!c) continue;
    if (std::string(row.Name) == "WallTile") tab.WallTile = c->currentIndex();
    else if (std::string(row.Name) == "FloorTile") tab.FloorTile = c->currentIndex();
    else ComboOf(tab, row.Name).ItemIndex = c->currentIndex();
  }
}

void TRoomPage::ShowRoomControls() {
  ShowOwnControls();
  // A room switch or build may have set the distances: both tabs show them.
  ShowPlacementPages();
}

void TRoomPage::ShowPlacementPages() {
  Host_.PositionPage().ShowPositionControls();
  Host_.FurnishPage().ShowFurnishControls();
}

// What the room designer left, into the tab and the actions.
void TRoomPage::ShowOwnControls() {
  const TCabForm& cab = Host_.CabForm();
  const TRoomTab& tab = cab.Tab;
  auto edit = [this](const char* name, const std::string& text) {
    if (auto* e = static_cast<QLineEdit*>(Control(name))) e->setText(QString::fromStdString(text));
  };
  edit("RoomWidthEdit", tab.RoomWidthEdit);
  edit("RoomDepthEdit", tab.RoomDepthEdit);
  edit("RoomHeightEdit", tab.RoomHeightEdit);
  for (const TComboRow& row : kCombos) {
    auto* c = static_cast<QComboBox*>(Control(row.Name));
    if (!c) continue;
    const QSignalBlocker quiet(c);
    if (std::string(row.Name) == "WallTile") c->setCurrentIndex(tab.WallTile);
    else if (std::string(row.Name) == "FloorTile") c->setCurrentIndex(tab.FloorTile);
    else c->setCurrentIndex(ComboOf(const_cast<TRoomTab&>(tab), row.Name).ItemIndex);
  }
  auto button = [this](const char* name, bool down, bool enabled) {
    if (auto* b = static_cast<QToolButton*>(Control(name))) {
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
  for (int room = 0; room < kRoomCount; ++room)
    if (QAction* a = RoomActions_[std::size_t(room)]) a->setChecked(tab.CheckedRoom == room);
}

// The plan switched on or off, or built again for a new colour mode, room
// size or view size.
void TRoomPage::FloorPlanClockTimer() {
  PlanClock_->stop();
  PlanStale_ = false;
  auto* planOn = static_cast<QToolButton*>(Control("FloorPlanCreator"));
  auto* black = static_cast<QToolButton*>(Control("BasicBlack"));
  if (!planOn || !black) return;
  TRoomScene& r = Host_.RoomScene();
  TCabForm& f = Host_.CabForm();
  scene::TCamera* camera = Host_.View3D().View.RoomCamera;
  if (planOn->isChecked()) {
    Host_.GLSceneViewer1()->SetBackground(Qt::white);
    r.Room->Visible = false;
    r.FloorPlan->Visible = true;
    const bool allBlack = black->isChecked();
    // The plan's colours come from the view's swatches: blue widths,
    // green depths and red labels, or all black.
    const TViewScene& v = Host_.View3D().View;
    f.FloorPlan().PlanLook.Width = allBlack ? v.BlackPlanFill : v.BluePlanWidth;
    f.FloorPlan().PlanLook.Depth = allBlack ? v.BlackPlanFill : v.GreenPlanDepth;
    f.FloorPlan().PlanLook.Label = allBlack ? v.BlackPlanFill : v.RedPlanLabel;
    f.FloorPlan().PlanLook.Outline = v.BlackPlan;
    f.FloorPlan().PlanLook.CornerLine = v.BlackCXPlan;
    f.FloorPlan().PlanLook.Leader = v.BlackPlanFill;
    f.FloorPlan().ViewWidth = Host_.GLSceneViewer1()->width();
    f.FloorPlan().ViewHeight = Host_.GLSceneViewer1()->height();
    f.FloorPlan().FigureShare = FigureHeightShare(r.FrontText1->FontName, r.FrontText1->Bold);
    // The plan's texts are sized for the view that frames it: a small room
    // framed no closer than the altitude bar goes.
    if (camera) TRoomCamera::AimAtFloorPlan(*camera, r.FloorPlan);
    if (auto* bar = static_cast<QScrollBar*>(PageControlOn(Host_, "ToolBarE", "Altitude")); bar && camera)
      f.FloorPlan().MostPixelsPerInch = PlanPixelsPerInch(bar->maximum());
    f.FloorPlan().ClearFloorSlots();
    f.FloorPlan().BuildFloorPlan();
    f.FloorPlan().ShowFloorPlanRoomSize();
  } else {
    f.FloorPlan().ClearFloorSlots();
    r.FloorPlan->Visible = false;
    if (camera) TRoomCamera::AimAtRoom(*camera, r.Room);
    r.Room->SetPosition(0, 0, 0);
    r.Room->SetDirection({0, 0, 1});
    r.Room->Visible = true;
  }
  // Either way the room camera comes back to the normal view's altitude;
  // the overhead switch waits while the plan shows.
  Host_.CabForm().Camera().RestoreNormalAltitude();
  if (planOn->isChecked() && camera) FitPlanAltitude();
  if (auto* cameraView = static_cast<QToolButton*>(PageControlOn(Host_, "ToolBarE", "CameraView"))) {
    cameraView->setChecked(false);
    cameraView->setEnabled(!planOn->isChecked());
  }
  if (auto* altitude = static_cast<QScrollBar*>(PageControlOn(Host_, "ToolBarE", "Altitude"))) {
    const QSignalBlocker quiet(altitude);
    altitude->setValue(Host_.CabForm().Camera().Altitude);
  }
  ShowRoomControls();
  // The room commands of both placement pages and the project list wait
  // while the plan shows.
  Host_.ViewCommands().EnableShopDrawingSet(!Host_.View3D().ShopDrawing);
  Host_.GLSceneViewer1()->update();
}

void TRoomPage::TurnFloorPlanOff() {
  if (!FloorPlanOn()) return;
  static_cast<QToolButton*>(Control("FloorPlanCreator"))->setChecked(false);
  Control("BasicBlack")->setEnabled(false);
  FloorPlanClockTimer();
}

void TRoomPage::UnitModeChanged() {
  Host_.CabForm().ShowLengthsAgain();
  ShowRoomControls();
  if (FloorPlanOn()) PlanClock_->start();
  Host_.GLSceneViewer1()->update();
}

bool TRoomPage::FloorPlanOn() const {
  auto* b = static_cast<QToolButton*>(Control("FloorPlanCreator"));
  return b && b->isChecked();
}

}  // namespace trevona
