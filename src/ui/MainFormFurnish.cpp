// The Furnish tab (kinds, sizes, placing furnishings), the set-up of the 3D
// view for each room page, the room camera's two views and the cabinet's
// turn on the Position tab. Handlers hand their controls to the room
// designer and show what it left.
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "cabinet/CabinetSession.h"
#include "model/CabinetModel.h"
#include "platform/Files.h"
#include "platform/qt/GLViewer.h"
#include "platform/render/MaterialImage.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectSession.h"
#include "room/CabForm.h"
#include "room/RoomScene.h"
#include "ui/MainForm.h"
#include "ui/FlowLayout.h"
#include "ui/FormTools.h"
#include "view3d/View3D.h"

namespace trevona {

// Fills in the room designer's hooks from the 3D view first, then builds the Furnish page: a kind
// list and elevation, two read-only sizes, four side toggles, two read-only distances and four
// commands, each wired to the designer and followed by a refresh of the widgets. The Views menu
// options and the session's start-up hook are set last.
void TMainForm::CreateFurnishControls() {
  TCabForm& cab = *CabForm_;
  cab.ArrowText = View3D_->Cab.WDText;
  cab.RedSwatch = View3D_->View.RedSection;
  cab.WhiteSwatch = View3D_->View.WhiteSection;
  cab.Camera().RoomCamera = View3D_->View.RoomCamera;
  // A wood name that does not make a plain file name is skipped, so a counter keeps its current
  // picture; otherwise the picture is read from the Wood folder under the data folder into the
  // view's image store.
  cab.LoadWoodPicture = [this](scene::TNode& part, const std::string& wood) {
    if (!IsPlainFileName(wood + ".jpg")) return;
    try {
      LoadMaterialImage(part.Material, Session_->DataFolder / "Wood" / (wood + ".jpg"), *View3D_->Images);
    } catch (const TImageError&) {
      // The counter keeps its picture; the wood's own textures reported it.
    }
  };
  auto* page = PageControl_->findChild<QWidget*>(QStringLiteral("ToolBarF"));
  // Without the Furnish page the hooks above are still set, but no controls, menu options or
  // start-up hook are made and nothing is shown.
  if (!page) return;
  auto* box = new QVBoxLayout(page);
  auto* item = new QComboBox(page);
  item->setObjectName(QStringLiteral("FurnishItem"));
  item->setToolTip(QStringLiteral("Furnishing Selection"));
  // The list holds exactly the designer's kinds, in their order; if none is named "Chair", the
  // next line leaves the first kind selected.
  for (const std::string& k : cab.Furnishing().FurnishTab.Items) item->addItem(QString::fromStdString(k));
  item->setCurrentText(QStringLiteral("Chair"));
  auto* choice = new QFormLayout;
  AddCaptionedRow(choice, page, "Furnishing:", item);
  auto* elevation = new QComboBox(page);
  elevation->setObjectName(QStringLiteral("FurnElevation"));
  elevation->setToolTip(QStringLiteral("Furnishings that elevate do so to this height."));
  // There are 121 entries, 0 to 120, so an entry's index equals its value and index 80 is an
  // elevation of 80.
  for (int i = 0; i <= 120; ++i) elevation->addItem(QString::number(i));
  elevation->setCurrentIndex(80);
  AddCaptionedRow(choice, page, "Elevation:", elevation);
  box->addLayout(choice);
  connect(elevation, &QComboBox::currentIndexChanged, this,
          [this](int index) { CabForm_->Furnishing().FurnishTab.Elevation = index < 0 ? 0 : index; });

  auto* sizes = new QFormLayout;
  // Clicks on a size reach the designer only while sizes are enabled. The name test sends both
  // "FurnHeight" and its caption "FurnHeightCap" to the height; every other name goes to the
  // width.
  auto* clicks = new TClickFilter(page, [this](QObject* w) {
    if (!CabForm_->Furnishing().FurnishTab.SizeEnabled) return;
    const QString name = w->objectName();
    CabForm_->Furnishing().FurnSizeClick(name.startsWith(QLatin1String("FurnHeight")));
    ShowFurnishControls();
    FillRoomPickRows();
    GLSceneViewer1_->update();
  });
  // Each size gets a caption named after it plus "Cap", and a read-only edit. Both carry the click
  // filter, so a click on either counts, and the value changes only through the designer.
  for (auto [name, cap, hint] : {std::tuple{"FurnWidth", "Width:", "Selected Furnishing Width"},
                                 std::tuple{"FurnHeight", "Height:", "Selected Furnishing Height"}}) {
    auto* label = new QLabel(QString::fromUtf8(cap), page);
    label->setObjectName(QString::fromUtf8(name) + QStringLiteral("Cap"));
    label->installEventFilter(clicks);
    auto* e = new QLineEdit(page);
    e->setObjectName(QString::fromUtf8(name));
    e->setToolTip(QString::fromUtf8(hint));
    e->setReadOnly(true);
    e->installEventFilter(clicks);
    sizes->addRow(label, e);
  }
  box->addLayout(sizes);

  auto* sides = new TFlowLayout;
  QToolButton* fromLeft = MakeToolButton(page, sides, "FromLeftF", "Measure From Left To Furnishing Left Side", true, true);
  QToolButton* fromRight = MakeToolButton(page, sides, "FromRightF", "Measure From Right To Furnishing Right Side", true, false);
  QToolButton* fromFront = MakeToolButton(page, sides, "FromFrontF", "Measure From Front To Furnishing Back", true, false);
  QToolButton* fromRear = MakeToolButton(page, sides, "FromRearF", "Measure From Rear To Furnishing Front", true, false);
  box->addLayout(sides);
  // Left and right share one flag: ShowFurnishControls shows the right button as its inverse.
  auto side = [this](bool left) {
    CabForm_->Placement.FromLeftF = left;
    ShowFurnishControls();
  };
  // Front and rear are always stored as opposites, so exactly one of them is down.
  auto front = [this](bool front) {
    CabForm_->Placement.FromFrontF = front;
    CabForm_->Placement.FromRearF = !front;
    ShowFurnishControls();
  };
  connect(fromLeft, &QToolButton::clicked, this, [side] { side(true); });
  connect(fromRight, &QToolButton::clicked, this, [side] { side(false); });
  connect(fromFront, &QToolButton::clicked, this, [front] { front(true); });
  connect(fromRear, &QToolButton::clicked, this, [front] { front(false); });

  auto* distances = new QFormLayout;
  auto* distanceClicks = new TClickFilter(page, [this](QObject* w) {
    using E = TRoomPlacing::TPlacementEdit;
    // The Position page is the one named "ToolBarE"; while the Furnish page shows, this is false.
    const bool positionTab = PageControl_->currentWidget() && PageControl_->currentWidget()->objectName() == "ToolBarE";
    // Only "FPositionA" picks the first measurement; any other name, here "FPositionB", picks the
    // second.
    CabForm_->Placing().PlacementEditClick(w->objectName() == "FPositionA" ? E::PositionA : E::PositionB,
                                 Projects_->Controls.CabinetIndex, Session_->CabinetFromProject == 1, positionTab);
    ShowPositionControls();
    GLSceneViewer1_->update();
  });
  for (auto [name, hint, caption] :
       {std::tuple{"FPositionA", "The position where the furnishing starts (Left Right)", "From side:"},
        {"FPositionB", "The measurement to the furnishing (Front or Back)", "From front/back:"}}) {
    auto* e = new QLineEdit(page);
    e->setObjectName(QString::fromUtf8(name));
    e->setToolTip(QString::fromUtf8(hint));
    e->setReadOnly(true);
    e->installEventFilter(distanceClicks);
    AddCaptionedRow(distances, page, caption, e);
  }
  box->addLayout(distances);

  auto* commands = new TFlowLayout;
  QToolButton* set = MakeToolButton(page, commands, "SetItem", "Set Furnishing In Room", false, false);
  // Placing starts switched off; ShowPlaceButtons switches it on once nothing blocks it.
  set->setEnabled(false);
  QToolButton* island = MakeToolButton(page, commands, "IslandFurnish", "Press for island position", true, false);
  QToolButton* undo = MakeToolButton(page, commands, "UnDoSetItem", "Remove Last Furnishing From Room", false, false);
  QToolButton* clear = MakeToolButton(page, commands, "DeleteFurnish", "Remove All Furnishings From This Room", false, false);
  box->addLayout(commands);
  box->addStretch(1);

  // activated comes only from the user, so a selection set by code never runs the change.
  connect(item, &QComboBox::activated, this, [this](int) { FurnishItemChange(); });
  connect(island, &QToolButton::clicked, this, [this, island] {
    // The switch's new state is stored before ApplyIslandFurnishButton runs, so it works with the
    // state and the chosen kind's width and depth.
    CabForm_->Placement.IslandFurnish = island->isChecked();
    CabForm_->Placing().ApplyIslandFurnishButton(CabForm_->Furnishing().FurnishChoiceWidth, CabForm_->Furnishing().FurnishChoiceDepth);
    ShowFurnishControls();
  });
  connect(set, &QToolButton::clicked, this, [this] {
    CabForm_->Furnishing().SetItemClick();
    FillRoomPickRows();
    ShowFurnishControls();
    GLSceneViewer1_->update();
  });
  connect(undo, &QToolButton::clicked, this, [this] {
    // The undo and clear commands act only on the furnishing slots and are told whether a project
    // is open.
    CabForm_->Placing().UndoSetClick(TSlotFamily::Furnish, Projects_->IsOpen());
    GLSceneViewer1_->update();
  });
  connect(clear, &QToolButton::clicked, this, [this] {
    CabForm_->Placing().ClearRoomClick(TSlotFamily::Furnish, Projects_->IsOpen());
    GLSceneViewer1_->update();
  });

  // The two model options: every room's furnishings are built again.
  QMenu* views = menuBar()->findChild<QMenu*>(QStringLiteral("Views"));
  for (auto [name, caption, on] : {std::tuple{"RoundTable", "Round Table", true},
                                   std::tuple{"FridgeByFreezer", "Fridge Next To Freezer", false}}) {
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(QString::fromUtf8(name));
    a->setCheckable(true);
    // The start state is set before the toggled connection, so it reaches the designer's options
    // without calling FurnishOptionChanged.
    a->setChecked(on);
    if (views) views->addAction(a);
    // The name decides which of the two designer options the action writes.
    const bool round = std::string(name) == "RoundTable";
    connect(a, &QAction::toggled, this, [this, round](bool checked) {
      (round ? CabForm_->Furnishing().FurnishOptions.RoundTable : CabForm_->Furnishing().FurnishOptions.FridgeByFreezer) = checked;
      // Only when FurnishOptionChanged reports a change does the window show the busy caption and
      // restart the render message timer.
      if (CabForm_->Furnishing().FurnishOptionChanged()) {
        setWindowTitle(QString::fromStdString(BusyCaption()));
        if (QTimer* t = SessionTimer("RenderMessageWaitClock")) t->start();
      }
    });
  }

  // The start-up call comes after the furnishing wood is set.
  Session_->Services.FurnishItemChange = [this] {
    // The session's wood name is copied first because the designer's change reads it.
    CabForm_->Furnishing().FurnishWoodName = Session_->FurnishWoodName;
    FurnishItemChange();
  };
  // This makes the new widgets show the designer's state from the start.
  ShowFurnishControls();
}

// Hands the chosen kind and the current cabinet's wood to the designer. When it asks for the size
// page, the side tab "SizeSettings" is brought forward. Returns early if the list is missing or
// has no selection.
void TMainForm::FurnishItemChange() {
  auto* item = static_cast<QComboBox*>(RoomControlOn("ToolBarF", "FurnishItem"));
  if (!item || item->currentIndex() < 0) return;
  const bool sizePage = CabForm_->Furnishing().FurnishItemChange(item->currentText().toStdString(),
                                                    Session_->CurrentCabinet.WoodName.Get());
  if (sizePage)
    if (auto* side = findChild<QTabWidget*>(QStringLiteral("AdvPageControl4")))
      if (QWidget* size = side->findChild<QWidget*>(QStringLiteral("SizeSettings"))) side->setCurrentWidget(size);
  ShowFurnishControls();
  // The preview shows the kind just chosen.
  if (GLSceneViewer2_) GLSceneViewer2_->update();
}

// Copies the designer's state into the Furnish page widgets. Each widget that cannot be found is
// skipped, so this can run before or without the page.
void TMainForm::ShowFurnishControls() {
  const TCabForm& cab = *CabForm_;
  const TPlacementState& p = cab.Placement;
  auto edit = [this](const char* name, const std::string& text, bool enabled) {
    if (auto* e = static_cast<QLineEdit*>(RoomControlOn("ToolBarF", name))) {
      e->setText(QString::fromStdString(text));
      e->setEnabled(enabled);
    }
  };
  edit("FurnWidth", cab.Furnishing().FurnishTab.FurnWidth, cab.Furnishing().FurnishTab.SizeEnabled);
  edit("FurnHeight", cab.Furnishing().FurnishTab.FurnHeight, cab.Furnishing().FurnishTab.SizeEnabled);
  // The captions are enabled and disabled with their edits, so both show whether sizes can be
  // clicked.
  for (const char* name : {"FurnWidthCap", "FurnHeightCap"})
    if (QWidget* w = RoomControlOn("ToolBarF", name)) w->setEnabled(cab.Furnishing().FurnishTab.SizeEnabled);
  // The side distance is always editable; the front/back distance and its two buttons follow
  // IslandFurnishLook.ControlsEnabled.
  edit("FPositionA", p.FPositionA, true);
  edit("FPositionB", p.FPositionB, p.IslandFurnishLook.ControlsEnabled);
  auto button = [this](const char* name, bool down) {
    if (auto* b = static_cast<QToolButton*>(RoomControlOn("ToolBarF", name))) b->setChecked(down);
  };
  button("IslandFurnish", p.IslandFurnish);
  button("FromLeftF", p.FromLeftF);
  button("FromRightF", !p.FromLeftF);
  button("FromFrontF", p.FromFrontF);
  button("FromRearF", p.FromRearF);
  for (const char* name : {"FromFrontF", "FromRearF"})
    if (QWidget* w = RoomControlOn("ToolBarF", name)) w->setEnabled(p.IslandFurnishLook.ControlsEnabled);
  // The switch's caption is its hint: it says what the next press does.
  if (auto* b = static_cast<QToolButton*>(RoomControlOn("ToolBarF", "IslandFurnish"))) {
    b->setToolTip(QString::fromStdString(p.IslandFurnishLook.Hint));
    b->setText(b->toolTip());
  }
  if (auto* item = static_cast<QComboBox*>(RoomControlOn("ToolBarF", "FurnishItem"))) {
    // The blocker stops the list's change signals while it follows the designer's choice, so
    // showing a kind never reports a new one.
    const QSignalBlocker quiet(item);
    item->setCurrentText(QString::fromStdString(cab.Furnishing().FurnishTab.Selected));
  }
}

// ---- the room pages' view set-ups -------------------------------------------

void TMainForm::RenderingEnding(QTimer* followUp) {
  // The busy caption appears only with a room open (RoomOpen 1) that holds at least one cabinet;
  // the render message timer restarts either way, and the follow-up timer starts when one is
  // given.
  if (Session_->RoomOpen == 1 && CabForm_->Rooms().Cabinets(CabForm_->CurrentRoom) > 0)
    setWindowTitle(QString::fromStdString(BusyCaption()));
  if (QTimer* t = SessionTimer("RenderMessageWaitClock")) t->start();
  if (followUp) followUp->start();
}

void TMainForm::SetSizePageCaption(const char* caption) {
  // The page set-ups use this to rename the size tab "Size", "Cabinet" or "Furnish"; without the
  // side tab or the tab it does nothing.
  auto* side = findChild<QTabWidget*>(QStringLiteral("AdvPageControl4"));
  if (!side) return;
  if (QWidget* size = side->findChild<QWidget*>(QStringLiteral("SizeSettings")))
    side->setTabText(side->indexOf(size), QString::fromUtf8(caption));
}

bool TMainForm::FloorPlanOn() const {
  auto* b = static_cast<QToolButton*>(RoomControl("FloorPlanCreator"));
  // A missing floor plan button counts as off.
  return b && b->isChecked();
}

// The Position list shows the project's cabinets with the one chosen on
// the Project page.
void TMainForm::RefillPositionList() {
  // With an empty cabinet list the Position list keeps its own index.
  if (!Projects_->Controls.CabinetList.empty()) Projects_->Controls.PositionIndex = Projects_->Controls.CabinetIndex;
  ShowPositionControls();
}

// The distance texts and the two place buttons of the Position and Furnish
// pages: nothing is placed while the plan or the shop drawing shows, in an
// empty project, or while two project slots share a file name.
void TMainForm::ShowPlaceButtons() {
  TPlacementState& p = CabForm_->Placement;
  // One length text goes to both pages, so the Position and Furnish pages always show the same
  // side distance.
  p.PositionA = p.FPositionA = Fraction1_.LengthText(p.DistanceA);
  ShowPositionControls();
  ShowFurnishControls();
  // Example: plan off, no shop drawing, 3 cabinets and DuplicateFileNames 0 give enabled; any one
  // blocker, or DuplicateFileNames 1, switches both buttons off.
  const bool blocked = FloorPlanOn() || View3D_->ShopDrawing || Projects_->Project().CabinetCount == 0;
  const bool enabled = !blocked && Projects_->DuplicateFileNames != 1;
  if (QWidget* b = RoomControlOn("ToolBarE", "SetCabinet")) b->setEnabled(enabled);
  if (QWidget* b = RoomControlOn("ToolBarF", "SetItem")) b->setEnabled(enabled);
}

// The floor plan is only ever shown here, never hidden. The background turns white with the plan
// or the shop drawing and is otherwise left as it was. Only withSmallView turns on the overhead
// light, lights 1 and 3, and the small view.
void TMainForm::RoomViewSetUp(bool withSmallView) {
  TRoomScene& r = *RoomScene_;
  const bool plan = FloorPlanOn();
  if (plan) r.FloorPlan->Visible = true;
  GLSceneViewer1_->SetCamera(View3D_->View.RoomCamera);
  if (plan || View3D_->ShopDrawing) GLSceneViewer1_->SetBackground(Qt::white);
  CabForm_->Dressing->SetCameraLight(CabForm_->Tab.RoomLight, CabForm_->Settings().RoomLightAttenuation);
  if (withSmallView) {
    View3D_->OverHeadLight = true;
    if (OverHeadLight_) OverHeadLight_->setChecked(true);
    for (scene::TLight* l : {View3D_->View.GLLightSource1, View3D_->View.GLLightSource3})
      if (l) l->Shining = true;
    ShowSmallView(true);
  }
}

// What a page change shows and hides at once, before the page's own
// set-up runs on its timer.
void TMainForm::PageChangeView(const QString& page) {
  // Without the room or the 3D view nothing changes.
  if (!RoomScene_ || !View3D_) return;
  TRoomScene& r = *RoomScene_;
  // The small view belongs to the Position and Furnish pages: their set-ups
  // show it; beside any other page it would stand for nothing there.
  if (page != QLatin1String("ToolBarE") && page != QLatin1String("ToolBarF")) ShowSmallView(false);
  if (page == QLatin1String("ToolBarB")) {
    // The Cabinet page shows the one cabinet: the room, its floor plan and
    // the furnishing preview would stand around and inside it.
    r.Room->Visible = false;
    Projects_->RoomVisible = false;
    r.FloorPlan->Visible = false;
    r.FurnishMonitor->Visible = false;
    View3D_->OverHeadLight = true;
    for (scene::TLight* l : {View3D_->View.GLLightSource1, View3D_->View.GLLightSource3})
      if (l) l->Shining = true;
  } else if (page == QLatin1String("ToolBarC")) {
    // The Project page: the small view, hidden, aims at the cabinet again.
    if (scene::TCamera* small = View3D_->View.SmallCabCamera) {
      small->SetTarget(View3D_->Cab.Cabinet);
      small->SetPosition(2, 0);
    }
    r.FurnishMonitor->Visible = false;
    SetSizePageCaption("Size");
  }
}

// The small view stands in its place on the page shown (the Position page
// keeps one beside its cabinet list, the Furnish page one below its
// controls), so it never hides part of the room.
void TMainForm::ShowSmallView(bool on) {
  // A place is looked for only when showing, and the viewer is moved only when it is not there
  // already. With no place on the page it is shown where it last stood; hiding leaves it where it
  // is.
  QWidget* page = PageControl_->currentWidget();
  auto* place = on && page ? page->findChild<QWidget*>(QStringLiteral("SmallViewPlace")) : nullptr;
  if (place && GLSceneViewer2_->parentWidget() != place) {
    GLSceneViewer2_->setParent(place);
    GLSceneViewer2_->setGeometry(place->rect());
  }
  GLSceneViewer2_->setVisible(on);
  if (on) GLSceneViewer2_->update();
}

// Connects one set-up to each page's timer: cabinet (B), room (D), Position (E) and Furnish (F).
// Each set-up ends in RenderingEnding, which starts its follow-up timer: the cabinet-select one
// for B, the room-select one for the others.
void TMainForm::CreateRoomPageSetups() {
  QTimer* selectCabinet = SessionTimer("SelectCabinetClock");
  QTimer* selectRoom = findChild<QTimer*>(QStringLiteral("SelectRoomClock"));
  if (selectCabinet)
    connect(selectCabinet, &QTimer::timeout, this, [this] {
      const TCabinetScene& c = View3D_->Cab;
      // Any of the three parts that does not exist is skipped.
      for (scene::TNode* n : {static_cast<scene::TNode*>(c.Arrows), static_cast<scene::TNode*>(c.Section),
                              static_cast<scene::TNode*>(c.Cabinet)})
        if (n) n->Visible = true;
      GLSceneViewer1_->update();
    });
  if (QTimer* t = SessionTimer("ToolBarBClock"))
    connect(t, &QTimer::timeout, this, [this, selectCabinet] {
      GLSceneViewer1_->SetCamera(View3D_->View.CabinetCamera);
      // The cabinet page uses the cabinet camera and switches the room light off; its background
      // is white for a shop drawing and ScreenColor otherwise.
      GLSceneViewer1_->SetBackground(View3D_->ShopDrawing ? QColor(Qt::white) : ScreenColor);
      CabForm_->Dressing->SetCameraLight(false, CabForm_->Settings().RoomLightAttenuation);
      ShowSmallView(false);
      const TCabinetScene& c = View3D_->Cab;
      QAction* dims = SessionAction("ViewDims");
      // A missing ViewDims action hides the dimension arrows and section.
      const bool viewDims = dims && dims->isChecked();
      if (c.Arrows) c.Arrows->Visible = viewDims;
      if (c.Section) c.Section->Visible = viewDims;
      SetSizePageCaption("Size");
      if (QToolButton* d = ViewButton("DimsButton"); d && !d->isChecked()) {
        // The button is set before its handler runs, because the handler reads the button's state;
        // the same holds for Openings below.
        d->setChecked(true);
        DimsButtonClick();
      }
      if (QToolButton* o = ViewButton("Openings"); o && o->isChecked()) {
        o->setChecked(false);
        OpeningsClick();
      }
      // Starts the cabinet-select timer, whose set-up shows the arrows, section and cabinet.
      RenderingEnding(selectCabinet);
      GLSceneViewer1_->update();
    });
  if (QTimer* t = SessionTimer("ToolBarDClock"))
    connect(t, &QTimer::timeout, this, [this, selectRoom] {
      RoomViewSetUp(false);
      RenderingEnding(selectRoom);
      GLSceneViewer1_->update();
    });
  if (QTimer* t = SessionTimer("ToolBarEClock"))
    connect(t, &QTimer::timeout, this, [this, selectRoom] {
      RefillPositionList();
      RoomViewSetUp(false);
      SetSizePageCaption("Cabinet");
      const TCabinetScene& c = View3D_->Cab;
      // c refers to the view's live cabinet scene, so after this rebuild c.Cabinet is read fresh
      // when the small camera and preview are aimed.
      Session_->RebuildCabinetModel();
      if (scene::TCamera* small = View3D_->View.SmallCabCamera) small->SetTarget(c.Cabinet);
      // The preview shows its cabinet alone, not the room far behind it.
      if (GLSceneViewer2_) GLSceneViewer2_->SetSubject(c.Cabinet);
      // The cabinet is framed turned only when its corner-45 milling is 1.
      FrameSmallView(Session_->CurrentCabinet.Milling[MillingItem::Corner45] == 1);
      if (c.Arrows) c.Arrows->Visible = false;
      if (c.Section) c.Section->Visible = false;
      RoomScene_->FurnishMonitor->Visible = false;
      if (c.Cabinet) c.Cabinet->Visible = true;
      // The second set-up, after the rebuild and framing, adds the small view and its lights.
      RoomViewSetUp(true);
      ShowPlaceButtons();
      RenderingEnding(selectRoom);
      GLSceneViewer1_->update();
    });
  if (QTimer* t = SessionTimer("ToolBarFClock"))
    connect(t, &QTimer::timeout, this, [this, selectRoom] {
      RefillPositionList();
      RoomViewSetUp(true);
      ShowPlaceButtons();
      const TCabinetScene& c = View3D_->Cab;
      // Here the room shows without the current cabinet, and the furnishing preview takes its
      // place.
      if (c.Cabinet) c.Cabinet->Visible = false;
      RoomScene_->FurnishMonitor->Visible = true;
      // The rebuild aims the small camera at the cabinet; the preview wants it.
      Session_->RebuildCabinetModel();
      if (scene::TCamera* small = View3D_->View.SmallCabCamera) small->SetTarget(RoomScene_->FurnishMonitor);
      if (GLSceneViewer2_) GLSceneViewer2_->SetSubject(RoomScene_->FurnishMonitor);
      FrameSmallView(false);
      SetSizePageCaption("Furnish");
      RenderingEnding(selectRoom);
      GLSceneViewer1_->update();
    });

  // The places of the small view: beside the Position page's cabinet list
  // and below the Furnish page's controls. Without OpenGL there is no small
  // view to place.
  if (TGLViewer::OpenGLAvailable()) {
    auto makePlace = [](QWidget* page) {
      // The place's object name is the one ShowSmallView looks for on the current page.
      auto* place = new QWidget(page);
      place->setObjectName(QStringLiteral("SmallViewPlace"));
      place->setFixedSize(kSmallViewSize);
      return place;
    };
    QWidget* position = PageControl_->findChild<QWidget*>(QStringLiteral("ToolBarE"));
    auto* list = position ? position->findChild<QWidget*>(QStringLiteral("PositionList")) : nullptr;
    auto* box = list ? qobject_cast<QBoxLayout*>(list->parentWidget()->layout()) : nullptr;
    // The list is wrapped only when it sits directly in its parent's box layout; the row goes back
    // at the list's old index with stretch 1.
    if (box && box->indexOf(list) >= 0) {
      const int at = box->indexOf(list);
      box->removeWidget(list);
      auto* row = new QHBoxLayout;
      // The list takes what the small view leaves; it does not widen the page.
      list->setSizePolicy(QSizePolicy::Ignored, list->sizePolicy().verticalPolicy());
      row->addWidget(list, 1);
      row->addWidget(makePlace(list->parentWidget()), 0, Qt::AlignTop);
      box->insertLayout(at, row, 1);
    }
    QWidget* furnish = PageControl_->findChild<QWidget*>(QStringLiteral("ToolBarF"));
    if (auto* fbox = furnish ? qobject_cast<QBoxLayout*>(furnish->layout()) : nullptr)
      fbox->insertWidget(std::max(0, fbox->count() - 1), makePlace(furnish), 0, Qt::AlignHCenter);
  }

  // The room camera's two views on the Position tab, and the altitude each keeps.
  auto* page = PageControl_->findChild<QWidget*>(QStringLiteral("ToolBarE"));
  if (!page || !page->layout()) return;
  auto* row = new QHBoxLayout;
  auto* turnRow = new QHBoxLayout;
  QToolButton* cameraView = MakeToolButton(page, row, "CameraView", "Camera View Switch", true, false);
  auto* altitude = new QScrollBar(Qt::Horizontal, page);
  altitude->setObjectName(QStringLiteral("Altitude"));
  altitude->setToolTip(QStringLiteral("Room closeup for both camera views above"));
  // The scroll bar runs from 50 to 250 and starts at the designer's altitude.
  altitude->setRange(50, 250);
  altitude->setValue(CabForm_->Camera().Altitude);
  row->addWidget(altitude, 1);
  auto* rotateValue = new QLineEdit(QStringLiteral("45"), page);
  rotateValue->setObjectName(QStringLiteral("RotateValue"));
  rotateValue->setToolTip(QStringLiteral("Rotate Value"));
  turnRow->addWidget(rotateValue);
  QToolButton* rotate = MakeToolButton(page, turnRow, "RotateButton", "Rotate Cabinet To Value", false, false);
  turnRow->addStretch(1);
  // Both rows go before the page's last item; the second insert counts the first, so with 3 items
  // row goes to 2 and turnRow to 3.
  static_cast<QBoxLayout*>(page->layout())->insertLayout(page->layout()->count() - 1, row);
  static_cast<QBoxLayout*>(page->layout())->insertLayout(page->layout()->count() - 1, turnRow);
  connect(cameraView, &QToolButton::clicked, this, [this, cameraView, altitude] {
    // Switching views can change the altitude; the blocker lets the scroll bar show it without
    // calling AltitudeChange back.
    CabForm_->Camera().CameraViewClick(cameraView->isChecked());
    const QSignalBlocker quiet(altitude);
    altitude->setValue(CabForm_->Camera().Altitude);
    GLSceneViewer1_->update();
  });
  connect(altitude, &QScrollBar::valueChanged, this, [this](int value) {
    CabForm_->Camera().AltitudeChange(value);
    GLSceneViewer1_->update();
  });
  connect(rotate, &QToolButton::clicked, this, [this, rotateValue] {
    scene::TGroup* model = View3D_->Cab.Cabinet;
    if (!model) return;
    // The designer parses the text for the cabinet at the Position list's index, starting from its
    // current turn. An empty result leaves the model unturned and nothing saved.
    const auto turn = CabForm_->Placing().RotateClick(rotateValue->text().toStdString(), Projects_->Controls.PositionIndex,
                                            model->TurnAngle());
    if (!turn) return;
    model->SetTurnAngle(*turn);
    // Only a cabinet taken from a project is saved after a turn.
    if (Session_->CabinetFromProject == 1) Projects_->QuickJobSaveClick();
    ShowPositionControls();
    GLSceneViewer1_->update();
  });
}

// The small view beside the room: the cabinet straight on, or turned for a
// corner-45 cabinet with both cameras a little across.
void TMainForm::FrameSmallView(bool corner45) {
  const TCabinetScene& c = View3D_->Cab;
  scene::TCamera* cabinetCamera = View3D_->View.CabinetCamera;
  scene::TCamera* small = View3D_->View.SmallCabCamera;
  const bool shop = View3D_->ShopDrawing;
  // The cabinet is turned -45 for corner 45 and 0 otherwise; for example, a straight cabinet
  // outside a shop drawing puts the cabinet camera at (203.5, 1.5, 0) and the small camera at
  // (203.5, 0, 0).
  if (c.Cabinet) c.Cabinet->SetTurnAngle(corner45 ? -45 : 0);
  if (cabinetCamera)
    cabinetCamera->SetPosition(203.5, shop ? 0.0 : (corner45 ? 1.0 : 1.5), corner45 ? 0.25 : 0.0);
  // The width/depth arrow is hidden only for a corner-45 cabinet in a shop drawing.
  if (c.WDArrow) c.WDArrow->Visible = !(corner45 && shop);
  if (small) small->SetPosition(203.5, 0, corner45 ? 0.25 : 0.0);
}

}  // namespace trevona
