// The main window's view commands on the cabinet view: explode and drawers
// on their 20 ms cadencers, the dimension button, the openings-only,
// inside, face-frame, wire-frame and shop-drawing views, the text size, the
// arrow colours and the press that picks a part.
#include <functional>
#include <map>
#include <string>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "cabinet/CabinetSession.h"
#include "cabinet/WoodForm.h"
#include "skin/qt/XiWidgets.h"
#include "model/CabinetModel.h"
#include "model/Control3DForm.h"
#include "platform/qt/GLViewer.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectSession.h"
#include "room/CabForm.h"
#include "room/ViewRoomDressing.h"
#include "ui/InteriorTools.h"
#include "ui/MainForm.h"
#include "ui/MaterialPages.h"
#include "view3d/CameraControl.h"
#include "view3d/PartTextures.h"
#include "view3d/Picking.h"
#include "view3d/ViewModes.h"

namespace trevona {

// Holds the view toolbar's buttons, actions and timers under their object names, along with the
// mode flags that the inside, face-frame, openings and shop-drawing commands read and write. Every
// lookup goes through map::at, so a name that CreateViewControls never made throws
// std::out_of_range.
struct TViewControls {
  std::map<std::string, QToolButton*> Buttons;
  std::map<std::string, QAction*> Actions;
  std::map<std::string, QTimer*> Timers;
  TViewModeControls Modes;
};

namespace {
// The image error's text goes to the default presenter. When no presenter is set, the error is
// dropped without a message.
void ShowError(const TImageError& error) {
  if (IMessagePresenter* presenter = DefaultMessagePresenter()) presenter->ShowStandardMessage(error.what());
}
}  // namespace

// These three lookups dereference ViewControls_, so they may only run after CreateViewControls. A
// name it did not register throws.
QToolButton* TMainForm::ViewButton(const char* name) const { return ViewControls_->Buttons.at(name); }
QAction* TMainForm::ViewAction(const char* name) const { return ViewControls_->Actions.at(name); }
QTimer* TMainForm::ViewTimer(const char* name) const { return ViewControls_->Timers.at(name); }
TPickTable& TMainForm::PickTable() { return View3D_->Picks; }

// Needs View3D_, Session_, Control3DForm_ and GLSceneViewer1_ to exist already. It builds the
// buttons, the actions and the timers, wires the mouse press and the rebuild callback, and finally
// syncs every mark from the view's state.
void TMainForm::CreateViewControls() {
  ViewControls_ = std::make_shared<TViewControls>();
  TViewControls& k = *ViewControls_;
  TView3D& view = *View3D_;
  // The view keeps a pointer to the session's height rather than a copy. A change made by
  // TextSizeExecute is therefore read on the next layout with no copy step here.
  view.DimTextHeight = &Session_->DimTextHeight;
  view.LengthText = [this](double inches) { return Session_->LengthText(inches); };
  // Starts true to match DimsButton starting down and ViewDims starting checked.
  view.DimsDown = true;

  auto* bar = addToolBar(QStringLiteral("View"));
  bar->setObjectName(QStringLiteral("ViewButtons"));
  // Toggle buttons each in a group of their own; a press on a lowered one
  // raises it only once AllowAllUp is set.
  int group = 100;
  // Each call takes the next group index, so the four buttons get 101, 102, 103 and 104 and none
  // of them shares a group with another. WriteAllowAllUp(down) lets only a button that starts down
  // be raised at once.
  auto button = [&](const char* name, const char* caption, const char* hint, bool down,
                    void (TMainForm::*handler)()) {
    auto* b = new TXiGroupButton(bar);
    b->SetGrouped(true);
    b->GroupIndex = ++group;
    b->WriteAllowAllUp(down);
    b->setObjectName(QString::fromUtf8(name));
    b->setText(QString::fromUtf8(caption));
    b->setToolTip(QString::fromUtf8(hint));
    b->setCheckable(true);
    b->setChecked(down);
    // The handler runs after Qt has toggled the button, so it reads the new state from isChecked.
    connect(b, &QToolButton::clicked, this, handler);
    bar->addWidget(b);
    k.Buttons[name] = b;
  };
  button("DimsButton", "Dimensions", "Display 3D Dimensions", true, &TMainForm::DimsButtonClick);
  button("Openings", "Openings", "Show Openings Only", false, &TMainForm::OpeningsClick);
  button("Explode", "Explode", "Explode The Cabinet View", false, &TMainForm::ExplodeClick);
  button("DrawerOpen", "Open Drawers", "Open All Drawers (Pull outs too)", false, &TMainForm::DrawerOpenClick);
  // DimsButton starts down, DrawerOpen up; both may be raised from the start.
  static_cast<TXiGroupButton*>(k.Buttons.at("DrawerOpen"))->WriteAllowAllUp(true);

  // The menu table of the window (MainFormMenus.cpp) places these actions.
  QMenu* const views = nullptr;
  // Registers the action under its name in the map, then connects the wrapper, adds the action to
  // the window and, when a menu is given, to that menu.
  auto action = [&](QMenu* menu, const char* name, const char* caption, bool checkable, bool checked,
                    std::function<void()> handler) {
    // An action another page already made (the session's text size caption)
    // is the same action: one object per name.
    auto* a = findChild<QAction*>(QString::fromUtf8(name));
    if (!a) {
      a = new QAction(QString::fromUtf8(caption), this);
      a->setObjectName(QString::fromUtf8(name));
    }
    a->setCheckable(checkable);
    a->setChecked(checked);
    // Handlers set the check marks themselves.
    connect(a, &QAction::triggered, this, [a, checkable, handler] {
      if (checkable) a->setChecked(!a->isChecked());
      handler();
    });
    addAction(a);
    if (menu) menu->addAction(a);
    k.Actions[name] = a;
    return a;
  };
  // Flips the named mark and returns the new state. The callers need this because the triggered
  // wrapper has already put the old state back.
  auto toggle = [&k](const char* name) {
    QAction* a = k.Actions.at(name);
    a->setChecked(!a->isChecked());
    return a->isChecked();
  };
  // Menu and button stay in step: the toggled mark is copied to DimsButton, and DimsButtonClick
  // then reads the button.
  action(views, "ViewDims", "Dimensions", true, true, [this, &k, toggle] {
    k.Buttons.at("DimsButton")->setChecked(toggle("ViewDims"));
    DimsButtonClick();
  });
  action(views, "OpeningsView", "Openings", true, false, [this, &k, toggle] {
    k.Buttons.at("Openings")->setChecked(toggle("OpeningsView"));
    OpeningsClick();
  });
  action(views, "ExplodeM", "Explode", true, false, [this] { ExplodeMExecute(); });
  action(views, "OpenDrawer", "Open (On/Off)", true, false, [this] { OpenDrawerExecute(); });
  action(views, "InsideView", "Inside (On/Off)", true, false, [this] {
    InsideViewExecute(*View3D_, ViewControls_->Modes, Session_->CurrentCabinet);
    SyncViewControls();
    GLSceneViewer1_->update();
  });
  action(views, "FaceFrameView", "Face Frame (On/Off)", true, false, [this] {
    FaceFrameViewExecute(*View3D_, ViewControls_->Modes);
    SyncViewControls();
    GLSceneViewer1_->update();
  });
  // Turning wire frame off puts the wood textures and the room dressing back before the model
  // rebuild. When the rooms are open, their refresh clock is started as well.
  action(views, "WireFrameMode", "Wire Frame", true, false, [this] {
    WireFrameModeExecute(*View3D_, ViewControls_->Modes);
    CabForm_->WireFrame = View3D_->WireFrameMode;
    if (!View3D_->WireFrameMode) {
      ShowWoodTextures(Session_->CurrentCabinet, WoodForm_->CurrentWood);
      DressRoomAgain(true);
    }
    Control3DForm_->RebuildCabinetModel();
    SyncViewControls();
    if (Session_->RoomOpen == 1)
      if (QTimer* t = SessionTimer("ReFreshRoomClock")) t->start();
  });
  // Only the mark changes here. The 10 ms single-shot clock then runs ShopDrawingClockTimer, which
  // reads this mark and does the switch.
  action(views, "ShopDrawing", "Shop Drawing", true, false, [this, &k, toggle] {
    toggle("ShopDrawing");
    k.Timers.at("ShopDrawingClock")->start();
  });
  action(views, "Text3DColor", "3D Text White/Black", true, true, [this] { Text3DColorExecute(); });
  // The caption shows the starting size. TextSizeExecute rewrites it on every step.
  action(views, "TextSizeUp", "3D Cabinet Text Size Up: 0.8", false, false, [this] { TextSizeExecute(true); });
  action(views, "TextSizeDown", "3D Cabinet Text Size Down", false, false, [this] { TextSizeExecute(false); });
  QMenu* const colours = nullptr;
  // One action for each of the six arrow colours, each capturing its own index by value.
  for (int i = 0; i < 6; ++i)
    action(colours, kArrowColours[i].Action, kArrowColours[i].Caption, false, false,
           [this, i] { ArrowColourExecute(i); });

  // A null handler leaves timeout unconnected, so the caller can connect a lambda afterwards.
  auto timer = [&](const char* name, int ms, bool singleShot, void (TMainForm::*handler)()) {
    auto* t = new QTimer(this);
    t->setObjectName(QString::fromUtf8(name));
    t->setInterval(ms);
    t->setSingleShot(singleShot);
    if (handler) connect(t, &QTimer::timeout, this, handler);
    k.Timers[name] = t;
  };
  timer("Explode1", 20, false, nullptr);
  // Redraws only when a tick reports a change. Once ExplodeRunning falls, SyncViewControls stops
  // this timer.
  connect(k.Timers.at("Explode1"), &QTimer::timeout, this, [this] {
    if (ExplodeTick(*View3D_)) GLSceneViewer1_->update();
    if (!View3D_->ExplodeRunning) SyncViewControls();
  });
  timer("DrawerTimer", 20, false, nullptr);
  connect(k.Timers.at("DrawerTimer"), &QTimer::timeout, this, [this] {
    if (DrawerTick(*View3D_)) GLSceneViewer1_->update();
    if (!View3D_->DrawersRunning) SyncViewControls();
  });
  timer("ArrowColorClock", 10, true, &TMainForm::ArrowColorClockTimer);
  timer("ShopDrawingClock", 10, true, &TMainForm::ShopDrawingClockTimer);

  GLSceneViewer1_->OnMousePress = [this](QMouseEvent* e) { GLSceneViewer1MouseDown(e); };
  // The rebuild stops the animations and raises the buttons.
  auto redraw = Control3DForm_->ModelChanged;
  // The previous callback is captured by value and runs after the sync. Any earlier listener
  // therefore still fires, and it sees the marks already updated.
  Control3DForm_->ModelChanged = [this, redraw] {
    SyncViewControls();
    if (redraw) redraw();
  };
  SyncViewControls();
}

// Does nothing before CreateViewControls. It pushes the view and mode state into every mark and
// enable flag. While the shop drawing is on, explode, the arrow colours, inside and face frame are
// disabled.
void TMainForm::SyncViewControls() {
  if (!ViewControls_) return;
  TViewControls& k = *ViewControls_;
  const TView3D& v = *View3D_;
  const TViewModeControls& m = k.Modes;
  k.Buttons.at("Explode")->setChecked(v.ExplodeDown);
  k.Actions.at("ExplodeM")->setChecked(v.ExplodeDown);
  k.Buttons.at("DrawerOpen")->setChecked(v.DrawerOpenDown);
  k.Actions.at("OpenDrawer")->setChecked(v.OpenDrawerChecked);
  k.Buttons.at("DimsButton")->setChecked(v.DimsDown);
  k.Actions.at("ViewDims")->setChecked(v.DimsDown);
  k.Actions.at("InsideView")->setChecked(m.InsideView);
  k.Actions.at("FaceFrameView")->setChecked(m.FaceFrameView);
  k.Actions.at("WireFrameMode")->setChecked(v.WireFrameMode);
  // A click waiting for ShopDrawingClock keeps its mark through a redraw.
  if (!k.Timers.at("ShopDrawingClock")->isActive()) k.Actions.at("ShopDrawing")->setChecked(v.ShopDrawing);
  k.Actions.at("ShopDrawing")->setEnabled(m.ShopDrawingEnabled);
  k.Actions.at("WireFrameMode")->setEnabled(m.WireFrameEnabled);
  k.Actions.at("InsideView")->setEnabled(m.InsideEnabled && !v.ShopDrawing);
  k.Actions.at("FaceFrameView")->setEnabled(m.FaceFrameEnabled && !v.ShopDrawing);
  for (const char* name : {"Openings"}) k.Buttons.at(name)->setEnabled(m.OpeningsEnabled);
  k.Actions.at("OpeningsView")->setEnabled(m.OpeningsEnabled);
  k.Buttons.at("DrawerOpen")->setEnabled(m.DrawerOpenEnabled);
  k.Actions.at("OpenDrawer")->setEnabled(m.DrawerOpenEnabled);
  k.Buttons.at("Explode")->setEnabled(!v.ShopDrawing);
  k.Actions.at("ExplodeM")->setEnabled(!v.ShopDrawing);
  for (const TArrowColour& c : kArrowColours) k.Actions.at(c.Action)->setEnabled(!v.ShopDrawing);
  // ExplodeClick and DrawerOpenClick start their timer and then call this sync. A click that
  // starts no animation therefore leaves no timer running.
  if (!v.ExplodeRunning) k.Timers.at("Explode1")->stop();
  if (!v.DrawersRunning) k.Timers.at("DrawerTimer")->stop();
}

// Allowing all-up lets the next press raise the button. The button's new state is stored in
// ExplodeDown before the view's explode step reads it.
void TMainForm::ExplodeClick() {
  static_cast<TXiGroupButton*>(ViewButton("Explode"))->WriteAllowAllUp(true);
  View3D_->ExplodeDown = ViewButton("Explode")->isChecked();
  trevona::ExplodeClick(*View3D_);
  ViewTimer("Explode1")->start();
  SyncViewControls();
}

// The action's mark still holds the state before the click, so the button is set to its opposite.
// For example, an unchecked mark sets the button checked, ExplodeDown becomes true, and the sync
// then checks the mark.
void TMainForm::ExplodeMExecute() {
  ViewButton("Explode")->setChecked(!ViewAction("ExplodeM")->isChecked());
  ExplodeClick();
}

// Same pattern as ExplodeClick: button state into DrawerOpenDown, view step, 20 ms timer, sync.
void TMainForm::DrawerOpenClick() {
  View3D_->DrawerOpenDown = ViewButton("DrawerOpen")->isChecked();
  trevona::DrawerOpenClick(*View3D_);
  ViewTimer("DrawerTimer")->start();
  SyncViewControls();
}

void TMainForm::OpenDrawerExecute() {
  ViewButton("DrawerOpen")->setChecked(!ViewAction("OpenDrawer")->isChecked());
  DrawerOpenClick();
}

// The arrows sit 0.25 off their parts when exploded and 1.5 otherwise. Arrow and section
// visibility is set only when the small view is hidden or the dimensions are turned off. Turning
// them on while the small view shows leaves visibility as it was.
void TMainForm::DimsButtonClick() {
  TView3D& v = *View3D_;
  v.DimsDown = ViewButton("DimsButton")->isChecked();
  if (v.Model) v.Model->PartDimArrowOffset = v.ExplodeDown ? 0.25 : 1.5;
  v.SmallViewVisible = GLSceneViewer2_->isVisible();
  v.RebuildServices.LayoutCabinetDimensions();
  if (v.Cab.Cabinet) {
    if (!v.SmallViewVisible || !v.DimsDown) {
      v.Cab.Arrows->Visible = v.DimsDown;
      v.Cab.Section->Visible = v.DimsDown;
    }
  }
  SyncViewControls();
  GLSceneViewer1_->update();
}

// Writes the button's state into the mode flags before the view step, then copies the resulting
// OpeningsDown back to the menu mark.
void TMainForm::OpeningsClick() {
  static_cast<TXiGroupButton*>(ViewButton("Openings"))->WriteAllowAllUp(true);
  ViewControls_->Modes.OpeningsDown = ViewButton("Openings")->isChecked();
  trevona::OpeningsClick(*View3D_, ViewControls_->Modes);
  ViewAction("OpeningsView")->setChecked(ViewControls_->Modes.OpeningsDown);
  SyncViewControls();
  GLSceneViewer1_->update();
}

// If the colour's image fails to load, the error is shown and neither the clock nor the redraw
// runs. On success, the 10 ms single-shot clock defers the copy to the room arrow.
void TMainForm::ArrowColourExecute(int colour) {
  try {
    ChooseArrowColour(*View3D_, colour, Desktop_);
  } catch (const TImageError& error) {
    ShowError(error);
    return;
  }
  ViewTimer("ArrowColorClock")->start();
  GLSceneViewer1_->update();
}

// The room cabinet arrow takes the cabinet arrow's image only when WDArrow exists. The dimension
// colour and the room refresh follow either way.
void TMainForm::ArrowColorClockTimer() {
  ViewTimer("ArrowColorClock")->stop();
  if (View3D_->Cab.WDArrow) View3D_->View.RoomCabinetArrow->Material.CopyImageFrom(View3D_->Cab.WDArrow->Material);
  ApplyDimensionColour(*View3D_, View3D_->Dims);
  ArmRoomRefresh();
  GLSceneViewer1_->update();
}

// The room copies of the cabinet carry the arrow and label colours of their
// build: while the rooms are open they are built again.
void TMainForm::ArmRoomRefresh() {
  // Only a RoomOpen value of exactly 1 counts as open. SessionTimer may return null, in which case
  // nothing is started.
  if (Session_->RoomOpen != 1) return;
  if (QTimer* t = SessionTimer("ReFreshRoomClock")) t->start();
}

// Always redoes appliances, wood and windows. Doors and room textures are redone only when
// doorsAndRoom is true, with the room textures taken from the current CabForm tab. Does nothing
// without RoomDressing_.
void TMainForm::DressRoomAgain(bool doorsAndRoom) {
  if (!RoomDressing_) return;
  TViewRoomDressing& d = *RoomDressing_;
  d.ApplyGroupImage(TGammaGroup::Appliances);
  d.ApplyGroupImage(TGammaGroup::Wood);
  d.ApplyGroupImage(TGammaGroup::Windows);
  if (!doorsAndRoom) return;
  d.ApplyGroupImage(TGammaGroup::Doors);
  d.ApplyRoomTextures(CabForm_->Tab);
}

// While the shop drawing is on, the rooms, the project list, the grain and
// the arrow colours stay as they are.
void TMainForm::EnableShopDrawingSet(bool enabled) {
  // Widgets and actions are found by object name anywhere under the window. A name with no match
  // changes nothing, and duplicates are all set.
  static constexpr const char* kWidgets[] = {"UnDoSetItem", "DeleteFurnish",  "WoodTexture",
                                             "Label12",     "ProjectListing", "ProjectLab"};
  static constexpr const char* kActions[] = {"RoomGrain", "TextSmall", "TextMedium", "TextLarge", "RoundTable",
                                             "FridgeByFreezer"};
  for (const char* name : kWidgets)
    for (QWidget* w : findChildren<QWidget*>(QString::fromUtf8(name))) w->setEnabled(enabled);
  for (const char* name : kActions)
    for (QAction* a : findChildren<QAction*>(QString::fromUtf8(name))) a->setEnabled(enabled);
  for (QAction* a : RoomActions_)
    if (a) a->setEnabled(enabled);
  // The floor plan holds the Position page's room commands as well.
  const auto* plan = findChild<QToolButton*>(QStringLiteral("FloorPlanCreator"));
  // A checked floor-plan button keeps undo and delete disabled even when enabled is true.
  const bool planOn = plan && plan->isChecked();
  for (const char* name : {"UndoSetCabinet", "DeleteRoom"})
    for (QWidget* w : findChildren<QWidget*>(QString::fromUtf8(name))) w->setEnabled(enabled && !planOn);
  // Placing needs a project with cabinets whose names are all different.
  const bool canSet = enabled && !planOn && Projects_->IsOpen() && Projects_->Project().Count() > 0 &&
                      Projects_->DuplicateFileNames == 0;
  for (const char* name : {"SetCabinet", "SetItem"})
    for (QWidget* w : findChildren<QWidget*>(QString::fromUtf8(name))) w->setEnabled(canSet);
}

// The triggered wrapper restored the old mark, so this flip yields the state the click asked for.
// The room refresh runs only if the colour was applied.
void TMainForm::Text3DColorExecute() {
  QAction* mark = ViewAction("Text3DColor");
  mark->setChecked(!mark->isChecked());
  if (ShowLabelColour()) ArmRoomRefresh();
}

// Returns whether the colour was applied. A deferred choice stays on the mark and is applied from
// LabelsWhite when the shop drawing ends.
bool TMainForm::ShowLabelColour() {
  TView3D& v = *View3D_;
  // Before the view's pictures are loaded, and while the shop drawing holds
  // its own black labels, the choice waits for them.
  if (!v.Cab.Cabinet || v.DataFolder.empty() || v.ShopDrawing) return false;
  try {
    SetLabelColour(v, v.Dims, ViewAction("Text3DColor")->isChecked());
  } catch (const TImageError& error) {
    ShowError(error);
    return false;
  }
  GLSceneViewer1_->update();
  return true;
}

// True before the controls exist, which matches Text3DColor starting checked.
bool TMainForm::LabelsWhite() const { return !ViewControls_ || ViewAction("Text3DColor")->isChecked(); }

// Picks white or black labels from the screen colour. When the mark already agrees it returns
// early, so nothing is redrawn or rebuilt.
void TMainForm::LabelsFollowScreenColour() {
  if (!ViewControls_) return;
  QAction* mark = ViewAction("Text3DColor");
  const bool white = WhiteLabelsReadOn(ScreenColor.red(), ScreenColor.green(), ScreenColor.blue());
  if (mark->isChecked() == white) return;
  mark->setChecked(white);
  if (ShowLabelColour()) ArmRoomRefresh();
}

// Order matters here: the session flag, the page change, the enable flags and the white background
// all come before ApplyShopDrawing. An image error is shown but does not stop the room dressing,
// the sync or the model rebuild that follow.
void TMainForm::ShopDrawingClockTimer() {
  ViewTimer("ShopDrawingClock")->stop();
  TView3D& v = *View3D_;
  v.ShopDrawing = ViewAction("ShopDrawing")->isChecked();
  // The project commands warn while the shop drawing is on.
  Session_->Controls.ShopDrawing = v.ShopDrawing;
  if (v.ShopDrawing) {
    // The shop drawing is read on the Cabinet page.
    if (auto* cabinetPage = PageControl_->findChild<QWidget*>(QStringLiteral("ToolBarB"))) {
      // When the Cabinet page is already current, setCurrentWidget would not signal a change, so
      // the page-change handler is called directly.
      if (PageControl_->currentWidget() == cabinetPage)
        AdvPageControl2Change(PageControl_->currentIndex());
      else
        PageControl_->setCurrentWidget(cabinetPage);
    }
  }
  EnableShopDrawingSet(!v.ShopDrawing);
  GLSceneViewer1_->SetBackground(v.ShopDrawing ? QColor(Qt::white) : ScreenColor);
  try {
    ApplyShopDrawing(v, ViewControls_->Modes, v.Dims, Desktop_.ArrowTexture.Get(),
                     Session_->CurrentCabinet.Milling[MillingItem::Corner45] == 1);
    // The face frame has just taken the white fill back: the wood goes on
    // over it, and the labels take the colour chosen for the screen.
    if (!v.ShopDrawing) {
      ApplyWoodTextures(v, Session_->CurrentCabinet, WoodForm_->CurrentWood);
      SetLabelColour(v, v.Dims, LabelsWhite());
    }
  } catch (const TImageError& error) {
    ShowError(error);
  }
  if (!v.ShopDrawing) DressRoomAgain(false);
  SyncViewControls();
  Control3DForm_->RebuildCabinetModel();
}

// The stepped height goes to the session, the desktop setting and the caption. Part dimensions are
// laid out again only when a model exists, and cabinet dimensions always.
void TMainForm::TextSizeExecute(bool up) {
  Session_->DimTextHeight = StepTextSize(Session_->DimTextHeight, up);
  Desktop_.TextSize3D = Session_->DimTextHeight;
  Session_->Controls.TextSizeUp = TextSizeUpCaption(Session_->DimTextHeight);
  ViewAction("TextSizeUp")->setText(QString::fromStdString(Session_->Controls.TextSizeUp));
  TView3D& v = *View3D_;
  if (v.Model) v.RebuildServices.LayoutPartDimensions(*v.Model);
  v.RebuildServices.LayoutCabinetDimensions();
  GLSceneViewer1_->update();
}

void TMainForm::GLSceneViewer1MouseDown(QMouseEvent* event) {
  // The right button on the Position page places the project cabinet chosen
  // in the list into the room, as "Set Cabinet In Room" does; while that
  // button is held (shop drawing, floor plan) the right button waits too.
  if (event->button() == Qt::RightButton) {
    // The right button returns here in every case, so it never picks a part.
    const QWidget* page = PageControl_->currentWidget();
    if (page && page->objectName() == QLatin1String("ToolBarE") && Projects_->Project().Count() != 0)
      if (auto* set = static_cast<QToolButton*>(RoomControlOn("ToolBarE", "SetCabinet")); set && set->isEnabled())
        set->click();
    return;
  }
  TView3D& v = *View3D_;
  // Presses are ignored while a render is awaited or the viewer is disabled.
  if (v.AwaitingRender == 1 || !GLSceneViewer1_->isEnabled()) return;
  const int x = int(event->position().x()), y = int(event->position().y());
  NoteMousePress(v, false, true, x, y);
  const auto hit = GLSceneViewer1_->PickAt(x, y);
  if (!hit) return;
  // The ray goes through the pixel's centre, hence the 0.5 offsets. It lets SectionBehindOpening
  // choose a section behind an opening that the hit node belongs to.
  const TRay ray = GLSceneViewer1_->ViewCamera().RayThroughPixel(x + 0.5, y + 0.5, GLSceneViewer1_->width(),
                                                                  GLSceneViewer1_->height());
  ApplyPick(v, v.Picks, *Session_, SectionBehindOpening(v, hit->Node, ray.Origin, ray.Direction, hit->Distance),
            v.DimsDown);
  // After the pick, the session controls and both side pages are shown again from the new
  // selection.
  ShowSessionControls();
  Materials().Show();
  Interior().Show();
  GLSceneViewer1_->update();
}

}  // namespace trevona
