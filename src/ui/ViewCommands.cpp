// The view commands on the cabinet view: explode and drawers on their 20 ms
// cadencers, the dimension button, the openings-only, inside, face-frame,
// wire-frame and shop-drawing views, the text size, the arrow colours and
// the press that picks a part.
#include <functional>
#include <map>
#include <string>

#include <QMainWindow>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "cabinet/CabinetSession.h"
#include "cabinet/WoodForm.h"
#include "model/CabinetModel.h"
#include "model/Control3DForm.h"
#include "platform/qt/GLViewer.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectSession.h"
#include "room/CabForm.h"
#include "room/ViewRoomDressing.h"
#include "skin/qt/XiWidgets.h"
#include "ui/FormTools.h"
#include "ui/InteriorTools.h"
#include "ui/MaterialPages.h"
#include "ui/PageHost.h"
#include "ui/RoomPage.h"
#include "ui/ViewArea.h"
#include "ui/ViewCommands.h"
#include "ui/WindowParts.h"
#include "view3d/CameraControl.h"
#include "view3d/PartTextures.h"
#include "view3d/Picking.h"
#include "view3d/View3D.h"
#include "view3d/ViewModes.h"

namespace trevona {

// Each button, action and timer is kept under its object name and read back with at(), so an
// unknown name throws std::out_of_range instead of yielding a null pointer. Modes holds the
// view-mode flags that SyncViewControls turns into marks and enabled states.
struct TViewControls {
  std::map<std::string, QToolButton*> Buttons;
  std::map<std::string, QAction*> Actions;
  std::map<std::string, QTimer*> Timers;
  TViewModeControls Modes;
};

namespace {
// The error text goes to the default message presenter; when none is set, the error is dropped
// without any message.
void ShowError(const TImageError& error) {
  if (IMessagePresenter* presenter = DefaultMessagePresenter()) presenter->ShowStandardMessage(error.what());
}
}  // namespace

// The order matters here: the view's links to the session come first, then the buttons, the
// actions and the timers. The hooks are added only once every control named in SyncViewControls
// exists, and the last call sets every mark from the view's current state.
TViewCommands::TViewCommands(IPageHost& host) : Host_(host) {
  Controls_ = std::make_unique<TViewControls>();
  TViewControls& k = *Controls_;
  TView3D& view = Host_.View3D();
  // The view reads the text height through this pointer into the session. TextSizeExecute changes
  // only the session's value, and the next layout picks it up from here.
  view.DimTextHeight = &Host_.Session().DimTextHeight;
  Hook(view.LengthText, this, [this](double inches) { return Host_.Session().LengthText(inches); });
  // This matches DimsButton and ViewDims, which both start checked. Otherwise the first
  // SyncViewControls would raise them again.
  view.DimsDown = true;

  auto* bar = Host_.Window().addToolBar(QStringLiteral("View"));
  bar->setObjectName(QStringLiteral("ViewButtons"));
  // Toggle buttons each in a group of their own; a press on a lowered one
  // raises it only once AllowAllUp is set.
  int group = 100;
  // group starts at 100 and each button takes ++group, so DimsButton, Openings, Explode and
  // DrawerOpen get 101 to 104. Each button therefore sits alone in its group. Only a button that
  // starts down gets AllowAllUp here; Explode and Openings get it on their first click.
  auto button = [&](const char* name, const char* caption, const char* hint, bool down,
                    void (TViewCommands::*handler)()) {
    auto* b = new TXiGroupButton(bar);
    b->SetGrouped(true);
    b->GroupIndex = ++group;
    b->WriteAllowAllUp(down);
    b->setObjectName(QString::fromUtf8(name));
    b->setText(QString::fromUtf8(caption));
    b->setToolTip(QString::fromUtf8(hint));
    b->setCheckable(true);
    b->setChecked(down);
    // The handler runs after the press has changed the check, so it reads the button's new state.
    connect(b, &QToolButton::clicked, this, handler);
    bar->addWidget(b);
    k.Buttons[name] = b;
  };
  button("DimsButton", "Dimensions", "Display 3D Dimensions", true, &TViewCommands::DimsButtonClick);
  button("Openings", "Openings", "Show Openings Only", false, &TViewCommands::OpeningsClick);
  button("Explode", "Explode", "Explode The Cabinet View", false, &TViewCommands::ExplodeClick);
  button("DrawerOpen", "Open Drawers", "Open All Drawers (Pull outs too)", false, &TViewCommands::DrawerOpenClick);
  // DimsButton starts down, DrawerOpen up; both may be raised from the start.
  static_cast<TXiGroupButton*>(k.Buttons.at("DrawerOpen"))->WriteAllowAllUp(true);

  // The menu table of the window (MainFormMenus.cpp) places these actions.
  QMenu* const views = nullptr;
  // This builds one menu action: it takes the shared object for the name, sets its first check
  // mark and wires the handler. The action is stored in Actions under its name.
  auto action = [&](QMenu* menu, const char* name, const char* caption, bool checkable, bool checked,
                    std::function<void()> handler) {
    // An action another page already made (the session's text size caption)
    // is the same action: one object per name.
    QAction* a = NamedAction(&Host_.Window(), name, caption, checkable);
    a->setChecked(checked);
    // Handlers set the check marks themselves.
    connect(a, &QAction::triggered, this, [a, checkable, handler] {
      // A checkable QAction has already flipped its own check before it emits triggered. This flip
      // undoes that, so the handler sees the mark as it stood before the click. For example, with
      // ExplodeM unchecked, a click leaves it unchecked here, and ExplodeMExecute then presses the
      // button down.
      if (checkable) a->setChecked(!a->isChecked());
      handler();
    });
    // The action is added to the window so its shortcut works while the window has focus, even
    // though menu is null here.
    Host_.Window().addAction(a);
    if (menu) menu->addAction(a);
    k.Actions[name] = a;
    return a;
  };
  // This flips an action's mark and returns the new state. Handlers use it because the wrapper
  // above has put the pre-click mark back.
  auto toggle = [&k](const char* name) {
    QAction* a = k.Actions.at(name);
    a->setChecked(!a->isChecked());
    return a->isChecked();
  };
  // The ViewDims mark flips first, the DimsButton follows it, and DimsButtonClick then reads the
  // button as usual.
  action(views, "ViewDims", "Dimensions", true, true, [this, &k, toggle] {
    k.Buttons.at("DimsButton")->setChecked(toggle("ViewDims"));
    DimsButtonClick();
  });
  action(views, "OpeningsView", "Openings", true, false, [this, &k, toggle] {
    k.Buttons.at("Openings")->setChecked(toggle("OpeningsView"));
    OpeningsClick();
  });
  // Nothing is toggled here; ExplodeMExecute and OpenDrawerExecute derive the new state from the
  // restored mark.
  action(views, "ExplodeM", "Explode", true, false, [this] { ExplodeMExecute(); });
  action(views, "OpenDrawer", "Open (On/Off)", true, false, [this] { OpenDrawerExecute(); });
  action(views, "InsideView", "Inside (On/Off)", true, false, [this] {
    InsideViewExecute(Host_.View3D(), Controls_->Modes, Host_.Session().Cabinet());
    SyncViewControls();
    Host_.GLSceneViewer1()->update();
  });
  action(views, "FaceFrameView", "Face Frame (On/Off)", true, false, [this] {
    FaceFrameViewExecute(Host_.View3D(), Controls_->Modes);
    SyncViewControls();
    Host_.GLSceneViewer1()->update();
  });
  // On leaving wire frame the wood pictures go back on and the room is dressed again before the
  // rebuild. The room refresh clock runs only while RoomOpen is 1.
  action(views, "WireFrameMode", "Wire Frame", true, false, [this] {
    WireFrameModeExecute(Host_.View3D(), Controls_->Modes);
    Host_.CabForm().WireFrame = Host_.View3D().WireFrameMode;
    if (!Host_.View3D().WireFrameMode) {
      Host_.MainView().ShowWoodTextures(Host_.Session().Cabinet(), Host_.WoodForm().CurrentWood);
      if (TRoomPage* room = Host_.RoomPage()) room->DressRoomAgain(true);
    }
    Host_.Control3DForm().RebuildCabinetModel();
    SyncViewControls();
    if (Host_.Session().RoomOpen == 1)
      Host_.SessionTimer("ReFreshRoomClock")->start();
  });
  // The mark flips at once, but the view changes only when ShopDrawingClock fires 10 ms later.
  // SyncViewControls leaves the mark alone while that clock is active.
  action(views, "ShopDrawing", "Shop Drawing", true, false, [this, &k, toggle] {
    toggle("ShopDrawing");
    k.Timers.at("ShopDrawingClock")->start();
  });
  action(views, "Text3DColor", "3D Text White/Black", true, true, [this] { Text3DColorExecute(); });
  // The "0.8" caption is the starting text; TextSizeExecute rewrites it from the session's height
  // after each step.
  action(views, "TextSizeUp", "3D Cabinet Text Size Up: 0.8", false, false, [this] { TextSizeExecute(true); });
  action(views, "TextSizeDown", "3D Cabinet Text Size Down", false, false, [this] { TextSizeExecute(false); });
  QMenu* const colours = nullptr;
  // One action is made per entry of kArrowColours. The index is captured by value, so each action
  // passes its own colour number to ArrowColourExecute.
  for (int i = 0; i < 6; ++i)
    action(colours, kArrowColours[i].Action, kArrowColours[i].Caption, false, false,
           [this, i] { ArrowColourExecute(i); });

  // The window owns each timer. A null handler means the timeout is connected separately below.
  auto timer = [&](const char* name, int ms, bool singleShot, void (TViewCommands::*handler)()) {
    auto* t = new QTimer(&Host_.Window());
    t->setObjectName(QString::fromUtf8(name));
    t->setInterval(ms);
    t->setSingleShot(singleShot);
    if (handler) connect(t, &QTimer::timeout, this, handler);
    k.Timers[name] = t;
  };
  // This timer repeats every 20 ms. Each tick redraws only when ExplodeTick reports a change, and
  // once ExplodeRunning goes false, SyncViewControls stops the timer.
  timer("Explode1", 20, false, nullptr);
  connect(k.Timers.at("Explode1"), &QTimer::timeout, this, [this] {
    if (ExplodeTick(Host_.View3D())) Host_.GLSceneViewer1()->update();
    if (!Host_.View3D().ExplodeRunning) SyncViewControls();
  });
  timer("DrawerTimer", 20, false, nullptr);
  connect(k.Timers.at("DrawerTimer"), &QTimer::timeout, this, [this] {
    if (DrawerTick(Host_.View3D())) Host_.GLSceneViewer1()->update();
    if (!Host_.View3D().DrawersRunning) SyncViewControls();
  });
  // Both clocks are single-shot 10 ms delays, and their handlers also stop them first.
  timer("ArrowColorClock", 10, true, &TViewCommands::ArrowColorClockTimer);
  timer("ShopDrawingClock", 10, true, &TViewCommands::ShopDrawingClockTimer);

  // Presses in the main viewer come here for part picking and for the right-button placement.
  Hook(Host_.GLSceneViewer1()->OnMousePress, this, [this](QMouseEvent* e) { GLSceneViewer1MouseDown(e); });
  // The rebuild stops the animations and raises the buttons.
  Chain(Host_.Control3DForm().ModelChanged, this, [this] { SyncViewControls(); });
  SyncViewControls();
}

TViewCommands::~TViewCommands() {
  // The view's scene, its viewer and the model's editor outlive the
  // commands; the rebuild goes back to the redraw it had before.
  Unhook(Host_.View3D().LengthText, this);
  // The viewer may already be gone, so its hook is removed only when it is still there.
  if (TGLViewer* viewer = Host_.GLSceneViewer1()) Unhook(viewer->OnMousePress, this);
  Unhook(Host_.Control3DForm().ModelChanged, this);
}

// These lookups throw on a name that was never registered.
QToolButton* TViewCommands::ViewButton(const char* name) const { return Controls_->Buttons.at(name); }
QAction* TViewCommands::ViewAction(const char* name) const { return Controls_->Actions.at(name); }
QTimer* TViewCommands::ViewTimer(const char* name) const { return Controls_->Timers.at(name); }
TPickTable& TViewCommands::PickTable() { return Host_.View3D().Picks; }

// This copies the view's flags and the mode controls to every mark and enabled state. It also
// stops the animation timers once the view reports that they have finished. It does nothing when
// Controls_ is not yet set.
void TViewCommands::SyncViewControls() {
  if (!Controls_) return;
  TViewControls& k = *Controls_;
  const TView3D& v = Host_.View3D();
  const TViewModeControls& m = k.Modes;
  k.Buttons.at("Explode")->setChecked(v.ExplodeDown);
  k.Actions.at("ExplodeM")->setChecked(v.ExplodeDown);
  k.Buttons.at("DrawerOpen")->setChecked(v.DrawerOpenDown);
  // The OpenDrawer mark follows OpenDrawerChecked, which is a separate flag from the
  // DrawerOpenDown that drives the button.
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
  // While the shop drawing is on, the inside, face-frame, explode and arrow-colour commands stay
  // disabled whatever the mode flags say.
  k.Actions.at("InsideView")->setEnabled(m.InsideEnabled && !v.ShopDrawing);
  k.Actions.at("FaceFrameView")->setEnabled(m.FaceFrameEnabled && !v.ShopDrawing);
  for (const char* name : {"Openings"}) k.Buttons.at(name)->setEnabled(m.OpeningsEnabled);
  k.Actions.at("OpeningsView")->setEnabled(m.OpeningsEnabled);
  k.Buttons.at("DrawerOpen")->setEnabled(m.DrawerOpenEnabled);
  k.Actions.at("OpenDrawer")->setEnabled(m.DrawerOpenEnabled);
  k.Buttons.at("Explode")->setEnabled(!v.ShopDrawing);
  k.Actions.at("ExplodeM")->setEnabled(!v.ShopDrawing);
  for (const TArrowColour& c : kArrowColours) k.Actions.at(c.Action)->setEnabled(!v.ShopDrawing);
  if (!v.ExplodeRunning) k.Timers.at("Explode1")->stop();
  if (!v.DrawersRunning) k.Timers.at("DrawerTimer")->stop();
}

// The first click sets AllowAllUp, so the next press can raise the button. The button's state
// becomes ExplodeDown, and the timer animates until ExplodeTick finishes.
void TViewCommands::ExplodeClick() {
  static_cast<TXiGroupButton*>(ViewButton("Explode"))->WriteAllowAllUp(true);
  Host_.View3D().ExplodeDown = ViewButton("Explode")->isChecked();
  // The namespace qualifier is needed because the unqualified name would find this member function
  // and call it again.
  trevona::ExplodeClick(Host_.View3D());
  ViewTimer("Explode1")->start();
  SyncViewControls();
}

// The restored ExplodeM mark is the state before the click, so the button takes its opposite
// before the usual click path runs.
void TViewCommands::ExplodeMExecute() {
  ViewButton("Explode")->setChecked(!ViewAction("ExplodeM")->isChecked());
  ExplodeClick();
}

// DrawerOpen already has AllowAllUp from the constructor, so here only the state is read and the
// animation is started.
void TViewCommands::DrawerOpenClick() {
  Host_.View3D().DrawerOpenDown = ViewButton("DrawerOpen")->isChecked();
  trevona::DrawerOpenClick(Host_.View3D());
  ViewTimer("DrawerTimer")->start();
  SyncViewControls();
}

void TViewCommands::OpenDrawerExecute() {
  ViewButton("DrawerOpen")->setChecked(!ViewAction("OpenDrawer")->isChecked());
  DrawerOpenClick();
}

void TViewCommands::DimsButtonClick() {
  TView3D& v = Host_.View3D();
  v.DimsDown = ViewButton("DimsButton")->isChecked();
  // The model may not be attached yet. When it is, the part arrows sit 0.25 away while exploded
  // and 1.5 away otherwise.
  if (v.Model) v.Model->PartDimArrowOffset = v.ExplodeDown ? 0.25 : 1.5;
  v.SmallViewVisible = Host_.MainView().GLSceneViewer2()->isVisible();
  v.RebuildServices.LayoutCabinetDimensions();
  if (v.Cab.Cabinet) {
    // With the small view showing and dimensions on, the arrows and section keep their current
    // visibility. Turning dimensions off hides them in every case.
    if (!v.SmallViewVisible || !v.DimsDown) {
      v.Cab.Arrows->Visible = v.DimsDown;
      v.Cab.Section->Visible = v.DimsDown;
    }
  }
  SyncViewControls();
  Host_.GLSceneViewer1()->update();
}

void TViewCommands::OpeningsClick() {
  static_cast<TXiGroupButton*>(ViewButton("Openings"))->WriteAllowAllUp(true);
  Controls_->Modes.OpeningsDown = ViewButton("Openings")->isChecked();
  // The mode code may change OpeningsDown, so the menu mark is set from Modes afterwards and not
  // from the button.
  trevona::OpeningsClick(Host_.View3D(), Controls_->Modes);
  ViewAction("OpeningsView")->setChecked(Controls_->Modes.OpeningsDown);
  SyncViewControls();
  Host_.GLSceneViewer1()->update();
}

// When a picture fails to load, the error is shown and the delayed copy to the room arrow never
// starts.
void TViewCommands::ArrowColourExecute(int colour) {
  try {
    ChooseArrowColour(Host_.View3D(), colour, Host_.Desktop());
  } catch (const TImageError& error) {
    ShowError(error);
    return;
  }
  ViewTimer("ArrowColorClock")->start();
  Host_.GLSceneViewer1()->update();
}

void TViewCommands::ArrowColorClockTimer() {
  ViewTimer("ArrowColorClock")->stop();
  // The room's cabinet arrow takes a copy of the cabinet arrow's picture only when a WDArrow
  // exists.
  if (Host_.View3D().Cab.WDArrow)
    Host_.View3D().View.RoomCabinetArrow->Material.CopyImageFrom(Host_.View3D().Cab.WDArrow->Material);
  ApplyDimensionColour(Host_.View3D(), Host_.View3D().Dims);
  ArmRoomRefresh();
  Host_.GLSceneViewer1()->update();
}

// The room copies of the cabinet carry the arrow and label colours of their
// build: while the rooms are open they are built again.
void TViewCommands::ArmRoomRefresh() {
  // RoomOpen must be exactly 1; any other value skips the refresh.
  if (Host_.Session().RoomOpen != 1) return;
  Host_.SessionTimer("ReFreshRoomClock")->start();
}

// While the shop drawing is on, the rooms, the project list, the grain and
// the arrow colours stay as they are; while the floor plan shows, the
// project list and the room commands of both placement pages (the plan
// is the room's as it stands).
void TViewCommands::EnableShopDrawingSet(bool enabled) {
  static constexpr const char* kWidgets[] = {"WoodTexture", "Label12"};
  static constexpr const char* kActions[] = {"RoomGrain", "TextSmall", "TextMedium", "TextLarge", "RoundTable",
                                             "FridgeByFreezer"};
  // Widgets are found by object name anywhere under the window, and a name that matches nothing
  // changes nothing.
  for (const char* name : kWidgets)
    for (QWidget* w : Host_.Window().findChildren<QWidget*>(QString::fromUtf8(name))) w->setEnabled(enabled);
  for (const char* name : kActions) Host_.SessionAction(name)->setEnabled(enabled);
  if (TRoomPage* room = Host_.RoomPage())
    for (int r = 0; r < TRoomPage::kRoomCount; ++r)
      if (QAction* a = room->RoomAction(r)) a->setEnabled(enabled);
  const bool planOn = Host_.RoomPage() && Host_.RoomPage()->FloorPlanOn();
  for (const char* name :
       {"UndoSetCabinet", "DeleteRoom", "UnDoSetItem", "DeleteFurnish", "ProjectListing", "ProjectLab"})
    for (QWidget* w : Host_.Window().findChildren<QWidget*>(QString::fromUtf8(name))) w->setEnabled(enabled && !planOn);
  // IslandFurnish depends only on the floor plan, not on the shop drawing.
  for (QWidget* w : Host_.Window().findChildren<QWidget*>(QStringLiteral("IslandFurnish"))) w->setEnabled(!planOn);
  // Placing needs a project with cabinets whose names are all different.
  const bool canSet = enabled && !planOn && Host_.Projects().IsOpen() && Host_.Projects().Project().Count() > 0 &&
                      Host_.Projects().DuplicateFileNames == 0;
  // Any non-zero DuplicateFileNames, an empty project or a closed project disables both placing
  // commands.
  for (const char* name : {"SetCabinet", "SetItem"})
    for (QWidget* w : Host_.Window().findChildren<QWidget*>(QString::fromUtf8(name))) w->setEnabled(canSet);
}

void TViewCommands::Text3DColorExecute() {
  QAction* mark = ViewAction("Text3DColor");
  // The wrapper has already restored the pre-click mark, so this flip is the user's choice. The
  // room refresh follows only when the colour was actually applied.
  mark->setChecked(!mark->isChecked());
  if (ShowLabelColour()) ArmRoomRefresh();
}

// This returns true only when the label colour was applied and the view redrawn. When it returns
// false, the Text3DColor mark still holds the choice: leaving the shop drawing applies it through
// LabelsWhite.
bool TViewCommands::ShowLabelColour() {
  TView3D& v = Host_.View3D();
  // Before the view's pictures are loaded, and while the shop drawing holds
  // its own black labels, the choice waits for them.
  if (!v.Cab.Cabinet || v.DataFolder.empty() || v.ShopDrawing) return false;
  try {
    SetLabelColour(v, v.Dims, ViewAction("Text3DColor")->isChecked());
  } catch (const TImageError& error) {
    ShowError(error);
    return false;
  }
  Host_.GLSceneViewer1()->update();
  return true;
}

// Before the controls exist, labels count as white.
bool TViewCommands::LabelsWhite() const { return !Controls_ || ViewAction("Text3DColor")->isChecked(); }

void TViewCommands::LabelsFollowScreenColour() {
  if (!Controls_) return;
  QAction* mark = ViewAction("Text3DColor");
  const bool white = WhiteLabelsReadOn(Host_.MainView().ScreenColor.red(), Host_.MainView().ScreenColor.green(),
                                       Host_.MainView().ScreenColor.blue());
  // The section names follow the screen colour at once, even when the Text3DColor mark already
  // matches.
  if (Host_.View3D().SectionNamesWhite != white) {
    SetSectionNameColour(Host_.View3D(), white);
    Host_.GLSceneViewer1()->update();
  }
  // When the mark already matches, there is nothing to apply, and no room refresh is started.
  if (mark->isChecked() == white) return;
  mark->setChecked(white);
  if (ShowLabelColour()) ArmRoomRefresh();
}

// This applies the shop drawing state chosen by the mark. The page is switched before the controls
// are disabled, and the model is rebuilt last. An error loading a picture is shown, but the sync
// and the rebuild still run.
void TViewCommands::ShopDrawingClockTimer() {
  ViewTimer("ShopDrawingClock")->stop();
  TView3D& v = Host_.View3D();
  v.ShopDrawing = ViewAction("ShopDrawing")->isChecked();
  // The project commands warn while the shop drawing is on.
  Host_.Session().Controls.ShopDrawing = v.ShopDrawing;
  if (v.ShopDrawing) {
    // The shop drawing is read on the Cabinet page.
    if (Host_.PageControl()->currentWidget() == Host_.CabinetTab())
      Host_.ShowPageAgain();
    else
      Host_.PageControl()->setCurrentWidget(Host_.CabinetTab());
  }
  EnableShopDrawingSet(!v.ShopDrawing);
  // The shop drawing is drawn on white; leaving it restores the skin's screen colour from the main
  // view.
  Host_.GLSceneViewer1()->SetBackground(v.ShopDrawing ? QColor(Qt::white) : Host_.MainView().ScreenColor);
  try {
    ApplyShopDrawing(v, Controls_->Modes, v.Dims, Host_.Desktop().ArrowTexture.Get(),
                     Host_.Session().Cabinet().Milling[MillingItem::Corner45] == 1);
    // The face frame has just taken the white fill back: the wood goes on
    // over it, and the labels take the colour chosen for the screen.
    if (!v.ShopDrawing) {
      ApplyWoodTextures(v, Host_.Session().Cabinet(), Host_.WoodForm().CurrentWood);
      SetLabelColour(v, v.Dims, LabelsWhite());
    }
  } catch (const TImageError& error) {
    ShowError(error);
  }
  if (!v.ShopDrawing)
    if (TRoomPage* room = Host_.RoomPage()) room->DressRoomAgain(false);
  SyncViewControls();
  // The rebuild emits ModelChanged, which runs SyncViewControls once more through the chain set in
  // the constructor.
  Host_.Control3DForm().RebuildCabinetModel();
}

void TViewCommands::TextSizeExecute(bool up) {
  // The session's height is the value the view reads through DimTextHeight. The desktop copy and
  // the menu caption follow it.
  Host_.Session().DimTextHeight = StepTextSize(Host_.Session().DimTextHeight, up);
  Host_.Desktop().TextSize3D = Host_.Session().DimTextHeight;
  Host_.Session().Controls.TextSizeUp = TextSizeUpCaption(Host_.Session().DimTextHeight);
  ViewAction("TextSizeUp")->setText(QString::fromStdString(Host_.Session().Controls.TextSizeUp));
  TView3D& v = Host_.View3D();
  // Part dimensions are laid out again only when a model is attached; cabinet dimensions are laid
  // out every time.
  if (v.Model) v.RebuildServices.LayoutPartDimensions(*v.Model);
  v.RebuildServices.LayoutCabinetDimensions();
  Host_.GLSceneViewer1()->update();
}

void TViewCommands::GLSceneViewer1MouseDown(QMouseEvent* event) {
  // The right button on the Position page places the project cabinet chosen
  // in the list into the room, as "Set Cabinet In Room" does; while that
  // button is held (shop drawing, floor plan) the right button waits too.
  if (event->button() == Qt::RightButton) {
    const QWidget* page = Host_.PageControl()->currentWidget();
    if (page && page->objectName() == QLatin1String("ToolBarE") && Host_.Projects().Project().Count() != 0)
      if (auto* set = static_cast<QToolButton*>(PageControlOn(Host_, "ToolBarE", "SetCabinet"));
          set && set->isEnabled())
        set->click();
    // A right press always ends here, whether or not a cabinet was placed.
    return;
  }
  TView3D& v = Host_.View3D();
  // Presses are ignored while a render is awaited or while the viewer is disabled by TakeInput.
  if (v.AwaitingRender == 1 || !Host_.GLSceneViewer1()->isEnabled()) return;
  const int x = int(event->position().x()), y = int(event->position().y());
  // The press is noted before picking, so a press that hits nothing is still recorded.
  NoteMousePress(v, false, true, x, y);
  const auto hit = Host_.GLSceneViewer1()->PickAt(x, y);
  if (!hit) return;
  // The ray goes through the pixel's centre, hence the 0.5 added to x and y. Together with the hit
  // distance, it lets SectionBehindOpening choose what the pick applies to.
  const TRay ray = Host_.GLSceneViewer1()->ViewCamera().RayThroughPixel(
      x + 0.5, y + 0.5, Host_.GLSceneViewer1()->width(), Host_.GLSceneViewer1()->height());
  ApplyPick(v, v.Picks, Host_.Session(), SectionBehindOpening(v, hit->Node, ray.Origin, ray.Direction, hit->Distance),
            v.DimsDown);
  Host_.ShowEditorControls();
  Host_.GLSceneViewer1()->update();
}

}  // namespace trevona
