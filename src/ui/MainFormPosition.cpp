// The Position tab: the project's cabinets, the placement buttons and
// distances, and the commands that set, undo and clear the room's cabinets.
// Each handler hands its control's state to the room designer.
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "cabinet/CabinetSession.h"
#include "model/CabinetModel.h"
#include "platform/qt/GLViewer.h"
#include "projects/ProjectSession.h"
#include "room/CabForm.h"
#include "room/RoomScene.h"
#include "ui/MainForm.h"
#include "ui/FlowLayout.h"
#include "ui/FormTools.h"
#include "view3d/View3D.h"

namespace trevona {

// Builds the Position tab on the page named ToolBarE, and builds nothing if that page is absent.
// Every control gets an object name, because the handlers and ShowPositionControls find them again
// by name through RoomControlOn rather than keeping pointers.
void TMainForm::CreatePositionControls() {
  auto* page = PageControl_->findChild<QWidget*>(QStringLiteral("ToolBarE"));
  if (!page) return;
  auto* box = new QVBoxLayout(page);
  auto button = [&](QLayout* into, const char* name, const char* hint, bool checkable, bool down) {
    return MakeToolButton(page, into, name, hint, checkable, down);
  };
  auto* sides = new TFlowLayout;
  QToolButton* fromLeft = button(sides, "FromLeft", "Measure From Left To Cabinet Left Side", true, true);
  QToolButton* fromRight = button(sides, "FromRight", "Measure From Right To Cabinet Right Side", true, false);
  QToolButton* fromFront = button(sides, "FromFront", "Measure From Front To Cabinet Back", true, true);
  QToolButton* fromRear = button(sides, "FromRear", "Measure From Rear To Cabinet Front", true, false);
  // Only the left/right pair is auto-exclusive, so one of them stays down. The front/rear pair is
  // kept apart by hand in its click handlers below: each press raises the other button, and a
  // second press on a checked button raises it too, so both may end up up.
  fromLeft->setAutoExclusive(true);
  fromRight->setAutoExclusive(true);
  box->addLayout(sides);
  // Reads the buttons by name each time it runs and writes the result into CabForm_->Placement.
  // FromRight and FromRear are never read: right means not FromLeft, and rear means not FromFront.
  // Before the Island button exists, its lookup gives null, and Island reads as false.
  auto sync = [this] {
    TPlacementState& p = CabForm_->Placement;
    auto down = [this](const char* n) {
      auto* b = static_cast<QToolButton*>(RoomControlOn("ToolBarE", n));
      return b && b->isChecked();
    };
    p.FromLeft = down("FromLeft");
    p.FromFront = down("FromFront");
    p.Island = down("Island");
  };
  for (QToolButton* b : {fromLeft, fromRight}) connect(b, &QToolButton::clicked, this, sync);
  connect(fromFront, &QToolButton::clicked, this, [fromRear, sync] { fromRear->setChecked(false); sync(); });
  connect(fromRear, &QToolButton::clicked, this, [fromFront, sync] { fromFront->setChecked(false); sync(); });

  auto* edits = new QFormLayout;
  // Maps the clicked edit's object name to the placement edit it stands for. Any name other than
  // PositionA, PositionB or Elevate falls through to Reveal. The last flag is true only while the
  // Position page is the one shown.
  auto* clicks = new TClickFilter(page, [this](QObject* edit) {
    const QString name = edit->objectName();
    using E = TRoomPlacing::TPlacementEdit;
    const E which = name == "PositionA" ? E::PositionA : name == "PositionB" ? E::PositionB
                    : name == "Elevate"  ? E::Elevate   : E::Reveal;
    auto* pages = PageControl_;
    const bool positionTab = pages->currentWidget() && pages->currentWidget()->objectName() == "ToolBarE";
    CabForm_->Placing().PlacementEditClick(which, Projects_->Controls.CabinetIndex, Session_->CabinetFromProject == 1,
                                 positionTab);
    // PlacementEditClick may change the placement texts, so the edits are refilled from the state
    // before the view is redrawn.
    ShowPositionControls();
    GLSceneViewer1_->update();
  });
  for (auto [name, hint, caption] :
       {std::tuple{"PositionA", "The position where the cabinet starts (Left Right)", "From side:"},
        {"PositionB", "The measurement to the cabinet (Front or Back)", "From front/back:"},
        {"Elevate", "Cabinets that elevate do so at this depth.", "Elevate at depth:"},
        {"Reveal", "Cabinets that elevate do so to this height.", "Elevate to height:"}}) {
    auto* e = new QLineEdit(page);
    e->setObjectName(QString::fromUtf8(name));
    e->setToolTip(QString::fromUtf8(hint));
    // The edits are never typed into: their text comes only from ShowPositionControls, and a click
    // on them goes through the filter to the room placer.
    e->setReadOnly(true);
    e->installEventFilter(clicks);
    AddCaptionedRow(edits, page, caption, e);
  }
  box->addLayout(edits);

  auto* list = new QListWidget(page);
  list->setObjectName(QStringLiteral("PositionList"));
  list->setToolTip(QStringLiteral("Cabinet Project Listing"));
  box->addWidget(list);
  // Choosing a cabinet here loads it from the project into the editor.
  connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
    // A row of -1 means the list has no current row (for example, just after it was cleared), so
    // there is no cabinet to load.
    if (row < 0) return;
    // PositionIndex and CabinetIndex both take the row, so the placement and the project's cabinet
    // list point at the same cabinet.
    Projects_->Controls.PositionIndex = row;
    Session_->CabinetFromProject = 1;
    // The busy caption and the wait clock start before the cabinet-load clock is armed, so the
    // window shows it is busy before the load runs.
    setWindowTitle(QString::fromStdString(BusyCaption()));
    if (QTimer* t = SessionTimer("RenderMessageWaitClock")) t->start();
    Projects_->Controls.CabinetIndex = row;
    CabForm_->Building().HighlightCurrentWall();
    if (Projects_->Services.ArmCabinetLoadClock) Projects_->Services.ArmCabinetLoadClock();
  });

  auto* commands = new TFlowLayout;
  QToolButton* set = button(commands, "SetCabinet", "Set Cabinet In Room", false, false);
  // Starts disabled. ShowPositionControls enables it only while a project is open and the view is
  // not a shop drawing.
  set->setEnabled(false);
  QToolButton* island = button(commands, "Island", "Press for island position", true, false);
  QToolButton* undo = button(commands, "UndoSetCabinet", "Remove Last Cabinet From Room", false, false);
  QToolButton* clear = button(commands, "DeleteRoom", "Remove All Cabinets From This Room", false, false);
  box->addLayout(commands);
  box->addStretch(1);

  // The model's turn (none once back on a wall) is kept in the cabinet's
  // entry of the current room for the next room write.
  connect(island, &QToolButton::clicked, this, [this, sync] {
    // sync runs first so the Island button's new state is in Placement before IslandClick reads
    // it. With no model loaded, a turn of 0 is passed in and the result is not applied to
    // anything.
    sync();
    const TRoomCabinetSizeView size = CurrentCabinetSize();
    scene::TGroup* model = View3D_->Cab.Cabinet;
    const double turn = CabForm_->Placing().IslandClick(Projects_->Controls.PositionIndex, model ? model->TurnAngle() : 0,
                                              size.Width, size.FaceDepth);
    if (model) model->SetTurnAngle(turn);
    ShowPositionControls();
    GLSceneViewer1_->update();
  });
  connect(set, &QToolButton::clicked, this, [this, sync] {
    // The cabinet chosen in the project, the slot being edited, the position row and the model's
    // current turn (0 with no model) go to the room placer together.
    sync();
    const int chosen = Projects_->Controls.CabinetIndex;
    const double turn = View3D_->Cab.Cabinet ? View3D_->Cab.Cabinet->TurnAngle() : 0;
    CabForm_->Placing().SetCabinetClick(chosen, Projects_->EditedSlot, Projects_->Controls.PositionIndex, turn);
    // The room has gained a cabinet, so its pick rows are rebuilt before the controls and the
    // view.
    FillRoomPickRows();
    ShowPositionControls();
    GLSceneViewer1_->update();
  });
  // Undo and clear only redraw the view; they do not refill the Position controls.
  connect(undo, &QToolButton::clicked, this, [this] {
    CabForm_->Placing().UndoSetClick(TSlotFamily::Cabinet, Projects_->IsOpen());
    GLSceneViewer1_->update();
  });
  connect(clear, &QToolButton::clicked, this, [this] {
    CabForm_->Placing().ClearRoomClick(TSlotFamily::Cabinet, Projects_->IsOpen());
    GLSceneViewer1_->update();
  });
  ShowPositionControls();
}

// Width comes straight from the session's cabinet dimensions. The face depth comes from a local
// copy of the model's layout that ComputeCornerDepth fills, so the model's own layout is not
// touched.
TMainForm::TRoomCabinetSizeView TMainForm::CurrentCabinetSize() const {
  TRoomCabinetSizeView s;
  s.Width = Session_->CurrentCabinet.dims[Dim::CabinetWidth];
  // The depth the cabinet's back stands at: a corner-45 cabinet's face
  // runs across its corner, deeper than its sides.
  TCabinetLayout layout = CabinetModel_->Layout();
  ComputeCornerDepth(Session_->CurrentCabinet, layout);
  s.FaceDepth = layout.FaceDepth;
  return s;
}

// Two-step lookup: first the page by name under PageControl_, then the control by name inside that
// page. The result is null if either one is missing. Callers cast the result to the type they
// expect.
QWidget* TMainForm::RoomControlOn(const char* page, const char* name) const {
  auto* p = PageControl_->findChild<QWidget*>(QString::fromUtf8(page));
  return p ? p->findChild<QWidget*>(QString::fromUtf8(name)) : nullptr;
}

// The placement state, the project's cabinets and what may be pressed.
void TMainForm::ShowPositionControls() {
  // Copies the state into the controls; the controls never write back here.
  const TPlacementState& p = CabForm_->Placement;
  auto edit = [this](const char* name, const std::string& text) {
    if (auto* e = static_cast<QLineEdit*>(RoomControlOn("ToolBarE", name))) e->setText(QString::fromStdString(text));
  };
  edit("PositionA", p.PositionA);
  edit("PositionB", p.PositionB);
  edit("Elevate", CabForm_->Placing().ElevateText);
  edit("Reveal", CabForm_->Placing().RevealText);
  if (auto* list = static_cast<QListWidget*>(RoomControlOn("ToolBarE", "PositionList"))) {
    // Signals stay blocked while the list is cleared and refilled, so currentRowChanged does not
    // fire and load a cabinet.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const TListEntry& e : Projects_->Controls.CabinetList) list->addItem(QString::fromStdString(e.Text));
    list->setCurrentRow(Projects_->Controls.PositionIndex);
  }
  if (auto* b = RoomControlOn("ToolBarE", "SetCabinet")) b->setEnabled(Projects_->IsOpen() && !View3D_->ShopDrawing);
  if (auto* b = static_cast<QToolButton*>(RoomControlOn("ToolBarE", "Island"))) {
    b->setChecked(p.Island);
    // The switch's caption is its hint: it says what the next press does.
    b->setToolTip(QString::fromStdString(p.IslandLook.Hint));
    b->setText(b->toolTip());
  }
  if (auto* b = static_cast<QToolButton*>(RoomControlOn("ToolBarE", "FromLeft"))) b->setChecked(p.FromLeft);
  // FromRight is always the inverse of FromLeft, which matches how sync derives the side.
  if (auto* b = static_cast<QToolButton*>(RoomControlOn("ToolBarE", "FromRight"))) b->setChecked(!p.FromLeft);
  // When IslandLook.ControlsEnabled is false, the front/rear buttons and the front/back distance
  // cannot be used; their checked states are left as they are.
  for (const char* name : {"FromFront", "FromRear", "PositionB"})
    if (auto* w = RoomControlOn("ToolBarE", name)) w->setEnabled(p.IslandLook.ControlsEnabled);
}

}  // namespace trevona
