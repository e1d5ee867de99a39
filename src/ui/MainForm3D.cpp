// The main window's part of the 3D view: the viewer in the view area, the
// zoom bar, the camera actions and the drawing hook.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "cnc/DXFForm.h"
#include "cabinet/CabinetSession.h"
#include "cabinet/WoodForm.h"
#include "model/CabinetModel.h"
#include "model/Control3DForm.h"
#include "platform/qt/GLViewer.h"
#include "room/RoomScene.h"
#include "room/ViewRoomDressing.h"
#include "ui/CutListMenu.h"
#include "ui/MainForm.h"
#include "view3d/CameraControl.h"
#include "view3d/PartTextures.h"
#include "view3d/ViewScene.h"
#include "view3d/ViewModes.h"

namespace trevona {

namespace {

// The platform's error box for a failed picture load.
void ShowImageError(const TImageError& error) {
  if (IMessagePresenter* presenter = DefaultMessagePresenter()) presenter->ShowStandardMessage(error.what());
}

}  // namespace

void TMainForm::CreateView3D() {
  // The cabinet itself comes with the cabinet model (AttachCabinetModel).
  View3D_ = std::make_unique<TView3D>(false);

  auto* box = new QVBoxLayout(ViewArea_);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  // Without OpenGL (the offscreen test platform) the viewers exist but stay
  // out of the window.
  const bool drawable = TGLViewer::OpenGLAvailable();
  GLSceneViewer1_ = new TGLViewer(drawable ? ViewArea_ : nullptr);
  GLSceneViewer1_->setObjectName("GLSceneViewer1");
  GLSceneViewer1_->SetScene(&View3D_->Scene);
  GLSceneViewer1_->SetCamera(View3D_->View.CabinetCamera);
  GLSceneViewer1_->SetBackground(ScreenColor);
  GLSceneViewer1_->OnMousePress = [this](QMouseEvent* e) {
    NoteMousePress(*View3D_, e->button() == Qt::RightButton, GLSceneViewer1_->isEnabled(), int(e->position().x()),
                   int(e->position().y()));
  };
  GLSceneViewer1_->OnMouseMove = [this](QMouseEvent* e) { GLSceneViewer1MouseMove(e); };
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
  Control3DForm_->ModelChanged = [this] { GLSceneViewer1_->update(); };

  // The small view takes its place on the Position or Furnish page when
  // shown (ShowSmallView): beside the room, never over it.
  GLSceneViewer2_ = new TGLViewer(GLSceneViewer1_);
  GLSceneViewer2_->setObjectName("GLSceneViewer2");
  GLSceneViewer2_->SetScene(&View3D_->Scene);
  GLSceneViewer2_->SetCamera(View3D_->View.SmallCabCamera);
  GLSceneViewer2_->SetBackground(ScreenColor);
  GLSceneViewer2_->resize(kSmallViewSize);
  GLSceneViewer2_->hide();

  Zoom_ = new QScrollBar(Qt::Horizontal, ViewArea_);
  Zoom_->setObjectName("Zoom");
  Zoom_->setToolTip(QStringLiteral("Zoom"));
  Zoom_->setRange(kZoomMin, kZoomMax);
  Zoom_->setValue(kZoomStart);
  connect(Zoom_, &QScrollBar::valueChanged, this, &TMainForm::ZoomChange);
  box->addWidget(Zoom_);

  QMenu* views = menuBar()->findChild<QMenu*>(QStringLiteral("Views"));
  if (!views) {
    views = menuBar()->addMenu(QStringLiteral("Views"));
    views->setObjectName(QStringLiteral("Views"));
  }
  auto viewAction = [&](const char* name, const char* caption, bool checked, void (TMainForm::*handler)()) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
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
  OverHeadLight_ = viewAction("OverHeadLight", "Cabinet Camera Lighting (On/Off)", true, &TMainForm::OverHeadLightExecute);
  CabinetLock_ = viewAction("CabinetLock", "View (Lock)", false, &TMainForm::CabinetLockExecute);

  View3D_->MullionLabelChanged = [this](const std::string& text) {
    if (auto* label = findChild<QLabel*>(QStringLiteral("MullionLabelText"))) label->setText(QString::fromStdString(text));
  };

  // The cabinet model on the session's current cabinet, under the view's
  // scene, and what the cabinet routines ask of the view.
  CabinetModel_ = std::make_unique<TCabinetModel>(View3D_->Scene.Root(), Session_->CurrentCabinet,
                                                  Session_->State(), &View3D_->RebuildServices,
                                                  View3D_->View.CabinetCamera,
                                                  View3D_->View.SmallCabCamera);
  AttachCabinetModel(CabinetModel_.get());
  View3D_->RebuildServices.LineBoring = [this](const TLineBoring& v) { SetLineBoring(*DXF1_, v); };
  View3D_->RebuildServices.DoorMidCounts = [this] { CutListMenu().CalcDoorMidCounts(); };
  CreateViewControls();
  TSessionServices& s = Session_->Services;
  s.LoadSceneTextures = [this] { StartView3D(); };
  s.ApplyWoodTextures = [this] { ShowWoodTextures(Session_->CurrentCabinet, WoodForm_->CurrentWood); };
  s.SetViewBusy = [this] { View3D_->AwaitingRender = 1; };
  Session_->Interior.CarcassTextures = [this] {
    if (!View3D_->Cab.Cabinet) return;
    try {
      ApplyCarcassTextures(*View3D_, Session_->CurrentCabinet, WoodForm_->CurrentWood);
    } catch (const TImageError& error) {
      ShowImageError(error);
    }
  };
  s.SetCabinetView = [this](const TCabinetView& v) {
    View3D_->Cab.Cabinet->SetTurnAngle(v.CabinetTurnAngle);
    View3D_->View.CabinetCamera->SetPosition(v.CabinetCamera[0], v.CabinetCamera[1], v.CabinetCamera[2]);
    View3D_->View.SmallCabCamera->SetPosition(v.SmallCabCamera[0], v.SmallCabCamera[1], v.SmallCabCamera[2]);
    GLSceneViewer1_->update();
  };
}

bool TMainForm::StartView3D() {
  TView3D& v = *View3D_;
  v.DataFolder = Session_->DataFolder;
  const std::string arrow = Desktop_.ArrowTexture.Get();
  try {
    // The room's measure arrows, then the stored arrow colour on the cabinet's
    // and the room copies' templates, then the swatches.
    if (RoomScene_) LoadDataPicture(v, RoomScene_->CabinetSlots[0].MArrow, "Red.jpg");
    if (v.Cab.Cabinet) LoadDataPicture(v, v.Cab.WDArrow, arrow);
    LoadDataPicture(v, v.View.RoomCabinetArrow, arrow);
    LoadSwatchTextures(v.View, v.DataFolder, *v.Images);
  } catch (const TImageError& error) {
    ShowImageError(error);
    return false;
  }
  if (!StartRoomDressing()) return false;
  try {
    if (v.Cab.Cabinet) {
      SizeEndLabels(v.Cab, Session_->DimTextHeight);
      // The dimension templates, then every arrow and label from them.
      RestoreViewLookAfterCapture(v, v.Dims, arrow, LabelsWhite());
    }
  } catch (const TImageError& error) {
    ShowImageError(error);
    return false;
  }
  if (RoomDressing_) RoomDressing_->ApplyRoomTextures(CabForm_->Tab);
  GLSceneViewer1_->update();
  return true;
}

void TMainForm::AttachCabinetModel(TCabinetModel* model) {
  if (model) {
    View3D_->AttachCabinet(model->Scene());
    if (RoomScene_) AddRoomDimensionTargets(View3D_->Dims, *RoomScene_);
    View3D_->Cabinet = &Session_->CurrentCabinet;
    View3D_->Model = &model->State();
  }
  Control3DForm_->AttachModel(model);
  GLSceneViewer1_->update();
}

bool TMainForm::ShowWoodTextures(const TCabinetRecord& cabinet, const std::string& currentWood) {
  if (!View3D_->Cab.Cabinet) return false;
  bool done = true;
  try {
    ApplyWoodTextures(*View3D_, cabinet, currentWood);
  } catch (const TImageError& error) {
    ShowImageError(error);
    done = false;
  }
  GLSceneViewer1_->update();
  return done;
}

void TMainForm::GLSceneViewer1MouseMove(QMouseEvent* event) {
  const bool keysOrButtons =
      event->buttons() != Qt::NoButton ||
      (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
  if (OrbitCamera(*View3D_, GLSceneViewer1_->Camera(), GLSceneViewer1_->isEnabled(), keysOrButtons,
                  int(event->position().x()), int(event->position().y())))
    GLSceneViewer1_->update();
}

void TMainForm::GLSceneViewer1PostRender() {
  if (!TakeCaptureRequest(*View3D_)) return;
  CapturedFrame = GLSceneViewer1_->SnapshotFrame();
  // The shop drawing keeps its white background and its own arrows.
  GLSceneViewer1_->SetBackground(View3D_->ShopDrawing ? QColor(Qt::white) : ScreenColor);
  if (View3D_->Cab.Cabinet) {
    try {
      RestoreViewLookAfterCapture(*View3D_, View3D_->Dims, Desktop_.ArrowTexture.Get(), LabelsWhite());
    } catch (const TImageError& error) {
      // Not from inside the drawing: the box would run an event loop in it.
      QTimer::singleShot(0, this, [error] { ShowImageError(error); });
      return;
    }
  }
  if (AfterPrintCapture) AfterPrintCapture();
}

void TMainForm::ZoomChange() {
  SetCabinetZoom(*View3D_, Zoom_->value());
  GLSceneViewer1_->update();
}

void TMainForm::CabinetLockExecute() {
  ToggleCabinetLock(*View3D_);
  CabinetLock_->setChecked(View3D_->CabinetLock);
}

void TMainForm::OverHeadLightExecute() {
  const bool on = ToggleOverHeadLight(*View3D_);
  OverHeadLight_->setChecked(on);
  if (!on) ShowSmallView(false);
  GLSceneViewer1_->update();
}

}  // namespace trevona
