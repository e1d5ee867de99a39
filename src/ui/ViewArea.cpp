// The 3D view area: the viewers, the zoom bar, the camera actions, the
// drawing hook, and what the view shows for each page.
#include <QMainWindow>
#include <QAction>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "cabinet/CabinetSession.h"
#include "cabinet/WoodForm.h"
#include "cnc/DXFForm.h"
#include "cutlist/MadeParts.h"
#include "model/CabinetModel.h"
#include "model/Control3DForm.h"
#include "platform/qt/GLViewer.h"
#include "projects/ProjectSession.h"
#include "room/CabForm.h"
#include "room/RoomScene.h"
#include "room/ViewRoomDressing.h"
#include "ui/CutListMenu.h"
#include "ui/FormTools.h"
#include "ui/PageHost.h"
#include "ui/MaterialPages.h"
#include "ui/FurnishPage.h"
#include "ui/PositionPage.h"
#include "ui/RoomPage.h"
#include "ui/ViewArea.h"
#include "ui/ViewCommands.h"
#include "ui/WindowParts.h"
#include "view3d/CameraControl.h"
#include "view3d/PartTextures.h"
#include "view3d/View3D.h"
#include "view3d/ViewModes.h"
#include "view3d/ViewScene.h"

namespace trevona {

namespace {

// The platform's error box for a failed picture load.
void ShowImageError(const TImageError& error) {
  if (IMessagePresenter* presenter = DefaultMessagePresenter()) presenter->ShowStandardMessage(error.what());
}

}  // namespace

TViewArea::TViewArea(IPageHost& host) : Host_(host) {
  auto* box = new QVBoxLayout(Host_.ViewArea());
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  // Without OpenGL (the offscreen test platform) the viewers exist but stay
  // out of the window.
  const bool drawable = TGLViewer::OpenGLAvailable();
  GLSceneViewer1_ = new TGLViewer(drawable ? Host_.ViewArea() : nullptr);
  GLSceneViewer1_->setObjectName("GLSceneViewer1");
  // The least view the floor plan's texts read in, framed whole; the
  // window goes no smaller.
  GLSceneViewer1_->setMinimumSize(kLeastViewSize);
  GLSceneViewer1_->SetScene(&Host_.View3D().Scene);
  GLSceneViewer1_->SetCamera(Host_.View3D().View.CabinetCamera);
  GLSceneViewer1_->SetBackground(ScreenColor);
  GLSceneViewer1_->OnMousePress = [this](QMouseEvent* e) {
    NoteMousePress(Host_.View3D(), e->button() == Qt::RightButton, GLSceneViewer1_->isEnabled(), int(e->position().x()),
                   int(e->position().y()));
  };
  GLSceneViewer1_->OnMouseMove = [this](QMouseEvent* e) { GLSceneViewer1MouseMove(e); };
  // The room's texts read from wherever its camera now stands, whatever
  // moved it or the room since the last drawing.
  GLSceneViewer1_->OnPreRender = [this] {
    if (GLSceneViewer1_->Camera() && GLSceneViewer1_->Camera() == Host_.View3D().View.RoomCamera)
    {
      Host_.CabForm().Camera().TurnTextsToEye();
      Host_.CabForm().Camera().LayRearNameInSight(GLSceneViewer1_->ViewCamera(), GLSceneViewer1_->width(),
                                                  GLSceneViewer1_->height());
    }
  };
  GLSceneViewer1_->OnPostRender = [this] {
    GLSceneViewer1PostRender();
    // The small view shows the same scene: what changed the main picture
    // may have changed its picture too, and then only it is drawn again.
    // Looked at after this frame, not inside it.
    if (GLSceneViewer2_ && GLSceneViewer2_->isVisible())
      QMetaObject::invokeMethod(
          GLSceneViewer2_,
          [v = QPointer<TGLViewer>(GLSceneViewer2_)] {
            if (v && v->isVisible() && v->PictureChanged()) v->update();
          },
          Qt::QueuedConnection);
  };
  if (drawable)
    box->addWidget(GLSceneViewer1_, 1);
  else
    box->addStretch(1);
  Hook(Host_.Control3DForm().ModelChanged, this, [this] { GLSceneViewer1_->update(); });

  // The small view takes its place on the Position or Furnish page when
  // shown (ShowSmallView): beside the room, never over it.
  GLSceneViewer2_ = new TGLViewer(GLSceneViewer1_);
  GLSceneViewer2_->setObjectName("GLSceneViewer2");
  GLSceneViewer2_->SetScene(&Host_.View3D().Scene);
  GLSceneViewer2_->SetCamera(Host_.View3D().View.SmallCabCamera);
  GLSceneViewer2_->SetBackground(ScreenColor);
  GLSceneViewer2_->resize(kSmallViewSize);
  GLSceneViewer2_->hide();

  Zoom_ = new QScrollBar(Qt::Horizontal, Host_.ViewArea());
  Zoom_->setObjectName("Zoom");
  Zoom_->setToolTip(QStringLiteral("Zoom"));
  Zoom_->setRange(kZoomMin, kZoomMax);
  Zoom_->setValue(kZoomStart);
  connect(Zoom_, &QScrollBar::valueChanged, this, &TViewArea::ZoomChange);
  box->addWidget(Zoom_);

  QMenu* views = FindOrAddMenu(Host_.Window().menuBar(), "Views", "Views");
  auto viewAction = [&](const char* name, const char* caption, bool checked, void (TViewArea::*handler)()) {
    auto* action = new QAction(QString::fromUtf8(caption), &Host_.Window());
    action->setObjectName(QString::fromUtf8(name));
    action->setCheckable(true);
    action->setChecked(checked);
    // The handler sets the check mark itself.
    connect(action, &QAction::triggered, this, [this, action, handler] {
      action->setChecked(!action->isChecked());
      (this->*handler)();
    });
    views->addAction(action);
    return action;
  };
  OverHeadLight_ =
      viewAction("OverHeadLight", "Cabinet Camera Lighting (On/Off)", true, &TViewArea::OverHeadLightExecute);
  CabinetLock_ = viewAction("CabinetLock", "View (Lock)", false, &TViewArea::CabinetLockExecute);

  Hook(Host_.View3D().MullionLabelChanged, this, [this](const std::string& text) {
    if (auto* label = Host_.Window().findChild<QLabel*>(QStringLiteral("MullionLabelText")))
      label->setText(QString::fromStdString(text));
  });

  // The cabinet model on the session's current cabinet, under the view's
  // scene, and what the cabinet routines ask of the view.
  CabinetModel_ = std::make_unique<TCabinetModel>(Host_.View3D().Scene.Root(), Host_.Session().EditorModelRecord(),
                                                  Host_.Session().State(), &Host_.View3D().RebuildServices,
                                                  Host_.View3D().View.CabinetCamera,
                                                  Host_.View3D().View.SmallCabCamera);
  // The view shows no door or drawer the cabinet has no room for.
  JudgeEveryRebuild(*CabinetModel_);
  AttachCabinetModel(CabinetModel_.get());
  Hook(Host_.View3D().RebuildServices.LineBoring, this, [this](const TLineBoring& v) { SetLineBoring(Host_.DXF1(), v); });
  Hook(Host_.View3D().RebuildServices.DoorMidCounts, this, [this] { Host_.CutListMenu().CalcDoorMidCounts(); });
}

TViewArea::~TViewArea() {
  // The engine objects outlive the view area: nothing they call back may
  // reach it, nor the cabinet model it owns.
  TSessionServices& s = Host_.Session().Services;
  Unhook(s.LoadSceneTextures, this);
  Unhook(s.ApplyWoodTextures, this);
  Unhook(s.SetViewBusy, this);
  Unhook(s.SetCabinetView, this);
  Unhook(Host_.Session().Interior.CarcassTextures, this);
  Unhook(Host_.View3D().MullionLabelChanged, this);
  Unhook(Host_.View3D().RebuildServices.LineBoring, this);
  Unhook(Host_.View3D().RebuildServices.DoorMidCounts, this);
  Unhook(Host_.Control3DForm().ModelChanged, this);
  UnhookPointer(Host_.Control3DForm().ModelSlot(), this);  // the model it took the place of comes back
  delete GLSceneViewer2_;  // before the scene they draw
  delete GLSceneViewer1_;
}

void TViewArea::ServeSession() {
  TSessionServices& s = Host_.Session().Services;
  Hook(s.LoadSceneTextures, this, [this] { StartView3D(); });
  Hook(s.ApplyWoodTextures, this,
       [this] { ShowWoodTextures(Host_.Session().Cabinet(), Host_.WoodForm().CurrentWood); });
  // The view ignores the mouse until its next frame: that frame is asked
  // for here, or nothing would draw it (a job print waits on it too).
  Hook(s.SetViewBusy, this, [this] {
    Host_.View3D().AwaitingRender = 1;
    GLSceneViewer1_->update();
  });
  Hook(Host_.Session().Interior.CarcassTextures, this, [this] {
    if (!Host_.View3D().Cab.Cabinet) return;
    try {
      ApplyCarcassTextures(Host_.View3D(), Host_.Session().Cabinet(), Host_.WoodForm().CurrentWood);
    } catch (const TImageError& error) {
      ShowImageError(error);
    }
  });
  Hook(s.SetCabinetView, this, [this](const TCabinetView& v) {
    Host_.View3D().Cab.Cabinet->SetTurnAngle(v.CabinetTurnAngle);
    Host_.View3D().View.CabinetCamera->SetPosition(v.CabinetCamera[0], v.CabinetCamera[1], v.CabinetCamera[2]);
    Host_.View3D().View.SmallCabCamera->SetPosition(v.SmallCabCamera[0], v.SmallCabCamera[1], v.SmallCabCamera[2]);
    GLSceneViewer1_->update();
  });
}

bool TViewArea::StartView3D() {
  TView3D& v = Host_.View3D();
  v.DataFolder = Host_.Session().DataFolder;
  const std::string arrow = Host_.Desktop().ArrowTexture.Get();
  try {
    // The room's measure arrows, then the stored arrow colour on the cabinet's
    // and the room copies' templates, then the swatches.
    if (Host_.RoomPage()) LoadDataPicture(v, Host_.RoomScene().CabinetSlots[0].MArrow, "Red.jpg");
    if (v.Cab.Cabinet) LoadDataPicture(v, v.Cab.WDArrow, arrow);
    LoadDataPicture(v, v.View.RoomCabinetArrow, arrow);
    LoadSwatchTextures(v.View, v.DataFolder, *v.Images);
  } catch (const TImageError& error) {
    ShowImageError(error);
    return false;
  }
  if (TRoomPage* room = Host_.RoomPage(); room && !room->StartRoomDressing()) return false;
  try {
    if (v.Cab.Cabinet) {
      SizeEndLabels(v.Cab, Host_.Session().DimTextHeight);
      // The dimension templates, then every arrow and label from them.
      RestoreViewLookAfterCapture(v, v.Dims, arrow, Host_.ViewCommands().LabelsWhite());
    }
  } catch (const TImageError& error) {
    ShowImageError(error);
    return false;
  }
  if (TRoomPage* room = Host_.RoomPage()) room->Dressing().ApplyRoomTextures(Host_.CabForm().Tab);
  GLSceneViewer1_->update();
  return true;
}

void TViewArea::AttachCabinetModel(TCabinetModel* model) {
  if (model) {
    Host_.View3D().AttachCabinet(model->Scene());
    if (Host_.RoomPage()) AddRoomDimensionTargets(Host_.View3D().Dims, Host_.RoomScene());
    Host_.View3D().Cabinet = &Host_.Session().Cabinet();
    Host_.View3D().Model = &model->State();
  }
  HookPointer(Host_.Control3DForm().ModelSlot(), this, model);
  GLSceneViewer1_->update();
}

bool TViewArea::ShowWoodTextures(const TCabinetRecord& cabinet, const std::string& currentWood) {
  if (!Host_.View3D().Cab.Cabinet) return false;
  bool done = true;
  try {
    ApplyWoodTextures(Host_.View3D(), cabinet, currentWood);
  } catch (const TImageError& error) {
    ShowImageError(error);
    done = false;
  }
  GLSceneViewer1_->update();
  return done;
}

void TViewArea::GLSceneViewer1MouseMove(QMouseEvent* event) {
  const bool keysOrButtons =
      event->buttons() != Qt::NoButton ||
      (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
  if (OrbitCamera(Host_.View3D(), GLSceneViewer1_->Camera(), GLSceneViewer1_->isEnabled(), keysOrButtons,
                  int(event->position().x()), int(event->position().y())))
    GLSceneViewer1_->update();
}

void TViewArea::GLSceneViewer1PostRender() {
  if (!TakeCaptureRequest(Host_.View3D())) return;
  CapturedFrame = GLSceneViewer1_->SnapshotFrame();
  if (FocalLengthBeforeCapture) {
    FocalLengthBeforeCapture->first->FocalLength = FocalLengthBeforeCapture->second;
    FocalLengthBeforeCapture.reset();
  }
  // The shop drawing keeps its white background and its own arrows.
  GLSceneViewer1_->SetBackground(
      BackgroundBeforeCapture.value_or(Host_.View3D().ShopDrawing ? QColor(Qt::white) : ScreenColor));
  BackgroundBeforeCapture.reset();
  if (Host_.View3D().Cab.Cabinet) {
    try {
      RestoreViewLookAfterCapture(Host_.View3D(), Host_.View3D().Dims, Host_.Desktop().ArrowTexture.Get(),
                                  Host_.ViewCommands().LabelsWhite());
    } catch (const TImageError& error) {
      // Not from inside the drawing: the box would run an event loop in it.
      QTimer::singleShot(0, this, [error] { ShowImageError(error); });
      return;
    }
  }
  if (AfterPrintCapture) AfterPrintCapture();
}

void TViewArea::TakeInput(bool on) { GLSceneViewer1_->setEnabled(on); }

void TViewArea::ZoomChange() {
  SetCabinetZoom(Host_.View3D(), Zoom_->value());
  GLSceneViewer1_->update();
}

void TViewArea::CabinetLockExecute() {
  ToggleCabinetLock(Host_.View3D());
  CabinetLock_->setChecked(Host_.View3D().CabinetLock);
}

void TViewArea::OverHeadLightExecute() {
  const bool on = ToggleOverHeadLight(Host_.View3D());
  OverHeadLight_->setChecked(on);
  if (!on) ShowSmallView(false);
  GLSceneViewer1_->update();
}

// ---- the pages' view set-ups ------------------------------------------------

void TViewArea::RenderingEnding(QTimer* followUp) {
  if (Host_.Session().RoomOpen == 1 && Host_.CabForm().Rooms().Cabinets(Host_.CabForm().CurrentRoom) > 0)
    Host_.Window().setWindowTitle(QString::fromStdString(BusyCaption()));
  Host_.SessionTimer("RenderMessageWaitClock")->start();
  if (followUp) followUp->start();
}

void TViewArea::SetSizePageCaption(const char* caption) {
  QTabWidget* side = Host_.Materials().SidePages();
  side->setTabText(side->indexOf(Host_.Materials().SizePage()), QString::fromUtf8(caption));
}

void TViewArea::RoomViewSetUp(bool withSmallView) {
  TRoomScene& r = Host_.RoomScene();
  const bool plan = Host_.RoomPage()->FloorPlanOn();
  if (plan) {
    r.FloorPlan->Visible = true;
    // Another page may have hidden the plan while the window changed size.
    Host_.RoomPage()->FramePlanForTheView();
  }
  GLSceneViewer1_->SetCamera(Host_.View3D().View.RoomCamera);
  if (plan || Host_.View3D().ShopDrawing) GLSceneViewer1_->SetBackground(Qt::white);
  Host_.CabForm().Dressing->SetCameraLight(Host_.CabForm().Tab.RoomLight, Host_.CabForm().Settings().RoomLightAttenuation);
  if (withSmallView) {
    Host_.View3D().OverHeadLight = true;
    if (OverHeadLight_) OverHeadLight_->setChecked(true);
    for (scene::TLight* l : {Host_.View3D().View.GLLightSource1, Host_.View3D().View.GLLightSource3})
      if (l) l->Shining = true;
    ShowSmallView(true);
  }
}

// What a page change shows and hides at once, before the page's own
// set-up runs on its timer.
void TViewArea::PageChangeView(const QString& page) {
  if (!Host_.RoomPage()) return;
  TRoomScene& r = Host_.RoomScene();
  // The small view belongs to the Position and Furnish pages: their set-ups
  // show it; beside any other page it would stand for nothing there.
  if (page != QLatin1String("ToolBarE") && page != QLatin1String("ToolBarF")) ShowSmallView(false);
  if (page == QLatin1String("ToolBarB")) {
    // The Cabinet page shows the one cabinet: the room, its floor plan and
    // the furnishing preview would stand around and inside it.
    r.Room->Visible = false;
    Host_.Projects().RoomVisible = false;
    r.FloorPlan->Visible = false;
    r.FurnishMonitor->Visible = false;
    Host_.View3D().OverHeadLight = true;
    for (scene::TLight* l : {Host_.View3D().View.GLLightSource1, Host_.View3D().View.GLLightSource3})
      if (l) l->Shining = true;
  } else if (page == QLatin1String("ToolBarC")) {
    // The Project page: the small view, hidden, aims at the cabinet again.
    if (scene::TCamera* small = Host_.View3D().View.SmallCabCamera) {
      small->SetTarget(Host_.View3D().Cab.Cabinet);
      small->SetPosition(2, 0);
    }
    r.FurnishMonitor->Visible = false;
    SetSizePageCaption("Size");
  }
}

// The small view stands in its place on the page shown (the Position page
// keeps one beside its cabinet list, the Furnish page one below its
// controls), so it never hides part of the room.
void TViewArea::ShowSmallView(bool on) {
  QWidget* page = Host_.PageControl()->currentWidget();
  auto* place = on && page ? page->findChild<QWidget*>(QStringLiteral("SmallViewPlace")) : nullptr;
  if (place && GLSceneViewer2_->parentWidget() != place) {
    GLSceneViewer2_->setParent(place);
    GLSceneViewer2_->setGeometry(place->rect());
  }
  GLSceneViewer2_->setVisible(on);
  if (on) GLSceneViewer2_->update();
}

void TViewArea::SetUpRoomPages() {
  QTimer* selectCabinet = Host_.SessionTimer("SelectCabinetClock");
  QTimer* selectRoom = Host_.SessionTimer("SelectRoomClock");
  connect(selectCabinet, &QTimer::timeout, this, [this] {
    const TCabinetScene& c = Host_.View3D().Cab;
    for (scene::TNode* n : {static_cast<scene::TNode*>(c.Arrows), static_cast<scene::TNode*>(c.Section),
                            static_cast<scene::TNode*>(c.Cabinet)})
      if (n) n->Visible = true;
    GLSceneViewer1_->update();
  });
  connect(Host_.SessionTimer("ToolBarBClock"), &QTimer::timeout, this, [this, selectCabinet] {
    GLSceneViewer1_->SetCamera(Host_.View3D().View.CabinetCamera);
    GLSceneViewer1_->SetBackground(Host_.View3D().ShopDrawing ? QColor(Qt::white) : ScreenColor);
    Host_.CabForm().Dressing->SetCameraLight(false, Host_.CabForm().Settings().RoomLightAttenuation);
    ShowSmallView(false);
    const TCabinetScene& c = Host_.View3D().Cab;
    const bool viewDims = Host_.SessionAction("ViewDims")->isChecked();
    if (c.Arrows) c.Arrows->Visible = viewDims;
    if (c.Section) c.Section->Visible = viewDims;
    SetSizePageCaption("Size");
    TViewCommands& commands = Host_.ViewCommands();
    if (QToolButton* d = commands.ViewButton("DimsButton"); d && !d->isChecked()) {
      d->setChecked(true);
      commands.DimsButtonClick();
    }
    // The shop drawing shows its drawing on this page and keeps the
    // openings-only view as it found it, for when it is switched off.
    if (QToolButton* o = commands.ViewButton("Openings"); o && o->isChecked() && !Host_.View3D().ShopDrawing) {
      o->setChecked(false);
      commands.OpeningsClick();
    }
    RenderingEnding(selectCabinet);
    GLSceneViewer1_->update();
  });
  connect(Host_.SessionTimer("ToolBarDClock"), &QTimer::timeout, this, [this, selectRoom] {
    RoomViewSetUp(false);
    RenderingEnding(selectRoom);
    GLSceneViewer1_->update();
  });
  connect(Host_.SessionTimer("ToolBarEClock"), &QTimer::timeout, this, [this, selectRoom] {
    Host_.PositionPage().RefillPositionList();
    RoomViewSetUp(false);
    SetSizePageCaption("Cabinet");
    const TCabinetScene& c = Host_.View3D().Cab;
    Host_.Session().RebuildCabinetModel();
    if (scene::TCamera* small = Host_.View3D().View.SmallCabCamera) small->SetTarget(c.Cabinet);
    // The preview shows its cabinet alone, not the room far behind it.
    if (GLSceneViewer2_) GLSceneViewer2_->SetSubject(c.Cabinet);
    FrameSmallView(Host_.Session().Cabinet().Milling[MillingItem::Corner45] == 1);
    if (c.Arrows) c.Arrows->Visible = false;
    if (c.Section) c.Section->Visible = false;
    Host_.RoomScene().FurnishMonitor->Visible = false;
    if (c.Cabinet) c.Cabinet->Visible = true;
    RoomViewSetUp(true);
    Host_.PositionPage().ShowPlaceButtons();
    RenderingEnding(selectRoom);
    GLSceneViewer1_->update();
  });
  connect(Host_.SessionTimer("ToolBarFClock"), &QTimer::timeout, this, [this, selectRoom] {
    Host_.PositionPage().RefillPositionList();
    RoomViewSetUp(true);
    Host_.PositionPage().ShowPlaceButtons();
    const TCabinetScene& c = Host_.View3D().Cab;
    if (c.Cabinet) c.Cabinet->Visible = false;
    Host_.RoomScene().FurnishMonitor->Visible = true;
    // The rebuild aims the small camera at the cabinet; the preview wants it.
    Host_.Session().RebuildCabinetModel();
    if (scene::TCamera* small = Host_.View3D().View.SmallCabCamera)
      small->SetTarget(Host_.RoomScene().FurnishMonitor);
    if (GLSceneViewer2_) GLSceneViewer2_->SetSubject(Host_.RoomScene().FurnishMonitor);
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
      auto* place = new QWidget(page);
      place->setObjectName(QStringLiteral("SmallViewPlace"));
      place->setFixedSize(kSmallViewSize);
      return place;
    };
    QWidget* position = Host_.PositionPage().ControlsPage();
    auto* list = position ? position->findChild<QWidget*>(QStringLiteral("PositionList")) : nullptr;
    auto* box = list ? qobject_cast<QBoxLayout*>(list->parentWidget()->layout()) : nullptr;
    if (box && box->indexOf(list) >= 0) {
      const int at = box->indexOf(list);
      box->removeWidget(list);
      auto* row = new QHBoxLayout;
      // The list takes what the small view leaves; it does not widen the page.
      list->setSizePolicy(QSizePolicy::Ignored, list->sizePolicy().verticalPolicy());
      row->addWidget(list, 1, Qt::AlignTop);
      row->addWidget(makePlace(list->parentWidget()), 0, Qt::AlignTop);
      box->insertLayout(at, row, 1);
    }
    QWidget* controls = Host_.FurnishPage().ControlsPage();
    if (auto* fbox = controls ? qobject_cast<QBoxLayout*>(controls->layout()) : nullptr)
      fbox->insertWidget(std::max(0, fbox->count() - 1), makePlace(controls), 0, Qt::AlignHCenter);
  }
}

// The small view beside the room: the cabinet straight on, or turned for a
// corner-45 cabinet with both cameras a little across.
void TViewArea::FrameSmallView(bool corner45) {
  const TCabinetScene& c = Host_.View3D().Cab;
  scene::TCamera* cabinetCamera = Host_.View3D().View.CabinetCamera;
  scene::TCamera* small = Host_.View3D().View.SmallCabCamera;
  const bool shop = Host_.View3D().ShopDrawing;
  if (c.Cabinet) c.Cabinet->SetTurnAngle(corner45 ? -45 : 0);
  if (cabinetCamera)
    cabinetCamera->SetPosition(203.5, shop ? 0.0 : (corner45 ? 1.0 : 1.5), corner45 ? 0.25 : 0.0);
  if (c.WDArrow) c.WDArrow->Visible = !(corner45 && shop);
  if (small) small->SetPosition(203.5, 0, corner45 ? 0.25 : 0.0);
}

}  // namespace trevona
