// The Position tab: the project's cabinets, the placement buttons and
// distances, the commands that set, undo and clear the room's cabinets, and
// the room camera's two views and the cabinet's turn. Each handler hands its
// control's state to the room designer.
#include <QMainWindow>
#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "cabinet/CabinetSession.h"
#include "model/CabinetModel.h"
#include "platform/qt/GLViewer.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectSession.h"
#include "room/CabForm.h"
#include "room/RoomScene.h"
#include "skin/qt/ShadeLists.h"
#include "ui/FlowLayout.h"
#include "ui/FormTools.h"
#include "ui/FurnishPage.h"
#include "ui/PageHost.h"
#include "ui/PositionPage.h"
#include "ui/RoomPage.h"
#include "ui/SkinControls.h"
#include "ui/ViewArea.h"
#include "ui/WindowParts.h"
#include "view3d/View3D.h"

namespace trevona {

TPositionPage::TPositionPage(IPageHost& host) : Host_(host) {
  // The controls and the small view beside the list are taller than a small
  // window's page: the page scrolls rather than squeeze them over each other.
  QWidget* page = Page_ = ScrolledPage(Host_.PageTab("ToolBarE"), true);
  auto* box = new QVBoxLayout(page);
  auto button = [&](QLayout* into, const char* name, const char* hint, bool checkable, bool down) {
    return MakeToolButton(page, into, name, hint, checkable, down);
  };
  auto* sides = new TFlowLayout;
  QToolButton* fromLeft = button(sides, "FromLeft", "Measure From Left To Cabinet Left Side", true, true);
  QToolButton* fromRight = button(sides, "FromRight", "Measure From Right To Cabinet Right Side", true, false);
  QToolButton* fromFront = button(sides, "FromFront", "Measure From Front To Cabinet Back", true, true);
  QToolButton* fromRear = button(sides, "FromRear", "Measure From Rear To Cabinet Front", true, false);
  fromLeft->setAutoExclusive(true);
  fromRight->setAutoExclusive(true);
  box->addLayout(sides);
  auto sync = [this] {
    TPlacementState& p = Host_.CabForm().Placement;
    auto down = [this](const char* n) {
      auto* b = static_cast<QToolButton*>(PageControlOn(Host_, "ToolBarE", n));
      return b && b->isChecked();
    };
    p.FromLeft = down("FromLeft");
    p.FromFront = down("FromFront");
    p.Island = down("Island");
  };
  // The front and rear buttons are a pair of their own: one of them is
  // always down, and a press on the one down keeps it down.
  auto* frontOrRear = new QButtonGroup(page);
  frontOrRear->addButton(fromFront);
  frontOrRear->addButton(fromRear);
  for (QToolButton* b : {fromLeft, fromRight, fromFront, fromRear}) connect(b, &QToolButton::clicked, this, sync);

  auto* edits = new QFormLayout;
  auto* clicks = new TClickFilter(page, [this](QObject* edit) {
    const QString name = edit->objectName();
    using E = TRoomPlacing::TPlacementEdit;
    const E which = name == "PositionA" ? E::PositionA : name == "PositionB" ? E::PositionB
                    : name == "Elevate"  ? E::Elevate   : E::Reveal;
    auto* pages = Host_.PageControl();
    const bool positionTab = pages->currentWidget() && pages->currentWidget()->objectName() == "ToolBarE";
    const std::string moved = Host_.CabForm().Placing().PlacementEditClick(
        which, Host_.Projects().Controls.CabinetIndex, Host_.Session().CabinetFromProject(), positionTab);
    // A typed value moves a cabinet already in the room at once: say so.
    SayMoved(moved);
    ShowPositionControls();
    Host_.GLSceneViewer1()->update();
  });
  for (auto [name, hint, caption] :
       {std::tuple{"PositionA", "The position where the cabinet starts (Left Right)", "From side:"},
        {"PositionB", "The measurement to the cabinet (Front or Back)", "From front/back:"},
        {"Elevate", "Cabinets that elevate do so at this depth.", "Elevate at depth:"},
        {"Reveal", "Cabinets that elevate do so to this height.", "Elevate to height:"}}) {
    auto* e = new QLineEdit(page);
    e->setObjectName(QString::fromUtf8(name));
    e->setToolTip(QString::fromUtf8(hint));
    e->setReadOnly(true);
    e->installEventFilter(clicks);
    AddCaptionedRow(edits, page, caption, e);
  }
  box->addLayout(edits);

  // The project's cabinets, as the Project page's list shows them.
  auto* list = new TShadeComboBox(page);
  list->setObjectName(QStringLiteral("PositionList"));
  list->setToolTip(QStringLiteral("Cabinet Project Listing"));
  list->setMaxVisibleItems(50);
  box->addWidget(list);
  // Choosing a cabinet here loads it from the project into the editor.
  connect(list, &QComboBox::activated, this, [this](int row) {
    if (row < 0) return;
    if (!Host_.Projects().MaySwitchProjectCabinet()) {
      // The list shows the cabinet still in the editor again once the
      // person's click has run its course (it selects the row it is on).
      TProjectSession& projects = Host_.Projects();
      if (projects.EditorHoldsProjectCabinet()) projects.Controls.PositionIndex = projects.EditedSlot();
      QTimer::singleShot(0, this, [this] {
        ShowPositionControls();
        Host_.ShowSessionControls();
      });
      return;
    }
    Host_.Projects().Controls.PositionIndex = row;
    Host_.Window().setWindowTitle(QString::fromStdString(BusyCaption()));
    Host_.SessionTimer("RenderMessageWaitClock")->start();
    Host_.Projects().Controls.CabinetIndex = row;
    Host_.CabForm().Building().HighlightCurrentWall();
    if (Host_.Projects().Services.ArmCabinetLoadClock) Host_.Projects().Services.ArmCabinetLoadClock();
  });

  auto* commands = new TFlowLayout;
  QToolButton* set = button(commands, "SetCabinet", "Set Cabinet In Room", false, false);
  set->setEnabled(false);
  QToolButton* island = button(commands, "Island", "Press for island position", true, false);
  QToolButton* undo = button(commands, "UndoSetCabinet", "Remove Last Cabinet From Room", false, false);
  QToolButton* clear = button(commands, "DeleteRoom", "Remove All Cabinets From This Room", false, false);
  box->addLayout(commands);
  box->addStretch(1);

  // The model's turn (none once back on a wall) is kept in the cabinet's
  // entry of the current room for the next room write.
  connect(island, &QToolButton::clicked, this, [this, sync] {
    sync();
    const TRoomCabinetSizeView size = CurrentCabinetSize();
    scene::TGroup* model = Host_.View3D().Cab.Cabinet;
    double turn = model ? model->TurnAngle() : 0;
    const std::string moved = Host_.CabForm().Placing().IslandClick(Host_.Projects().Controls.PositionIndex, turn,
                                                                    size.Width, size.FaceDepth);
    if (model) model->SetTurnAngle(turn);
    SayMoved(moved);
    ShowPositionControls();
    Host_.GLSceneViewer1()->update();
  });
  auto place = [this, sync] {
    sync();
    // The room takes the cabinet from the project: an edit not yet in it
    // is saved first, or kept in the editor while the room takes the saved
    // one; never dropped unasked.
    TProjectSession& projects = Host_.Projects();
    projects.PlaceEditedCabinet([this, &projects] {
      const int chosen = projects.Controls.CabinetIndex;
      const double turn = Host_.View3D().Cab.Cabinet ? Host_.View3D().Cab.Cabinet->TurnAngle() : 0;
      return Host_.CabForm().Placing().SetCabinetClick(chosen, projects.EditedSlot(), projects.Controls.PositionIndex,
                                                       turn);
    });
  };
  Host_.RoomPage()->ConnectPlaceCommands(this, TSlotFamily::Cabinet, set, undo, clear, place,
                                         [this] { ShowPositionControls(); });
  ShowPositionControls();
  // The project's cabinets, their notes and what may be set, as every
  // change of the project leaves them.
  Host_.Projects().Changes.Listen(this, [this](const TProjectChange&) { ShowPositionControls(); });
  // Start-up brings the tab in line with the island toggle once.
  Hook(Host_.Session().Services.ApplyIslandButton, this, [this] {
    const TRoomCabinetSizeView size = CurrentCabinetSize();
    Host_.CabForm().Placing().ApplyIslandButton(size.Width, size.FaceDepth);
    ShowPositionControls();
  });
  // A project cabinet loaded into the editor brings its own island setting
  // ("Toekick Island"): the toggle, and the distances an island is set by,
  // are those of the cabinet the next placement puts into the room.
  Hook(Host_.Projects().Services.ApplyIslandButton, this, [this] {
    Host_.CabForm().Placement.Island = Host_.Projects().Controls.IslandDown;
    const TRoomCabinetSizeView size = CurrentCabinetSize();
    Host_.CabForm().Placing().ApplyIslandButton(size.Width, size.FaceDepth);
    ShowPositionControls();
    Host_.FurnishPage().ShowFurnishControls();
  });
}

void TPositionPage::SayMoved(const std::string& cabinet) {
  if (cabinet.empty()) return;
  Host_.Window().statusBar()->showMessage(
      QStringLiteral("Moved the placed cabinet \"%1\" in the room.").arg(QString::fromStdString(cabinet)));
}

TPositionPage::TRoomCabinetSizeView TPositionPage::CurrentCabinetSize() const {
  // The cabinet the room takes: with an edit kept out of the project, the
  // project's saved one, not the edit on screen.
  TProjectSession& projects = Host_.Projects();
  const TCabinetRecord* cabinet = &Host_.Session().Cabinet();
  auto saved = std::make_unique<TCabinetRecord>();
  if (projects.CabinetEditKeptOut() &&
      CopySlotToCabinet(projects.Project(), projects.EditedSlot(), *saved, TSlotCopy::All))
    cabinet = saved.get();
  TRoomCabinetSizeView s;
  s.Width = cabinet->dims[Dim::CabinetWidth];
  // The depth the cabinet's back stands at: a corner-45 cabinet's face
  // runs across its corner, deeper than its sides.
  TCabinetLayout layout = Host_.MainView().CabinetModel().Layout();
  ComputeCornerDepth(*cabinet, layout);
  s.FaceDepth = layout.FaceDepth;
  return s;
}

TPositionPage::~TPositionPage() {
  Host_.Projects().Changes.Forget(this);
  Unhook(Host_.Session().Services.ApplyIslandButton, this);
  Unhook(Host_.Projects().Services.ApplyIslandButton, this);
}

// The placement state, the project's cabinets and what may be pressed.
void TPositionPage::ShowPositionControls() {
  const TPlacementState& p = Host_.CabForm().Placement;
  auto edit = [this](const char* name, const std::string& text) {
    if (auto* e = static_cast<QLineEdit*>(PageControlOn(Host_, "ToolBarE", name)))
      e->setText(QString::fromStdString(text));
  };
  edit("PositionA", p.PositionA);
  edit("PositionB", p.PositionB);
  edit("Elevate", Host_.CabForm().Placing().ElevateText);
  edit("Reveal", Host_.CabForm().Placing().RevealText);
  if (auto* list = static_cast<TShadeComboBox*>(PageControlOn(Host_, "ToolBarE", "PositionList"))) {
    const QSignalBlocker quiet(list);
    list->clear();
    for (const TListEntry& e : Host_.Projects().Controls.CabinetList)
      list->AddItemWithNote(QString::fromStdString(e.Text), Host_.Skin().Glyph(e.Image), QString::fromStdString(e.Hint));
    list->setCurrentIndex(Host_.Projects().Controls.PositionIndex);
  }
  if (auto* b = PageControlOn(Host_, "ToolBarE", "SetCabinet"))
    b->setEnabled(Host_.Projects().IsOpen() && !Host_.View3D().ShopDrawing &&
                  !(Host_.RoomPage() && Host_.RoomPage()->FloorPlanOn()));
  if (auto* b = static_cast<QToolButton*>(PageControlOn(Host_, "ToolBarE", "Island"))) {
    b->setChecked(p.Island);
    // The switch's caption is its hint: it says what the next press does.
    b->setToolTip(QString::fromStdString(p.IslandLook.Hint));
    b->setText(b->toolTip());
  }
  if (auto* b = static_cast<QToolButton*>(PageControlOn(Host_, "ToolBarE", "FromLeft"))) b->setChecked(p.FromLeft);
  if (auto* b = static_cast<QToolButton*>(PageControlOn(Host_, "ToolBarE", "FromRight"))) b->setChecked(!p.FromLeft);
  if (auto* b = static_cast<QToolButton*>(PageControlOn(Host_, "ToolBarE", "FromFront"))) b->setChecked(p.FromFront);
  if (auto* b = static_cast<QToolButton*>(PageControlOn(Host_, "ToolBarE", "FromRear"))) b->setChecked(!p.FromFront);
  // While the plan shows, nothing in the room is placed, moved or turned:
  // the commands that would wait with the ones that set and remove. The
  // island's own controls: a turn or a front distance means nothing on a
  // wall.
  const bool planOn = Host_.RoomPage() && Host_.RoomPage()->FloorPlanOn();
  for (const char* name : {"Island", "PositionA", "Elevate", "Reveal"})
    if (auto* w = PageControlOn(Host_, "ToolBarE", name)) w->setEnabled(!planOn);
  for (const char* name : {"FromFront", "FromRear", "PositionB", "RotateButton", "RotateValue"})
    if (auto* w = PageControlOn(Host_, "ToolBarE", name)) w->setEnabled(p.IslandLook.ControlsEnabled && !planOn);
}

void TPositionPage::ShowChosenCabinet() {
  auto* list = static_cast<TShadeComboBox*>(PageControlOn(Host_, "ToolBarE", "PositionList"));
  const TProjectControls& c = Host_.Projects().Controls;
  if (!list || list->count() != static_cast<int>(c.CabinetList.size())) return;
  if (list->currentIndex() == c.PositionIndex) return;
  const QSignalBlocker quiet(list);
  list->setCurrentIndex(c.PositionIndex);
}

// The Position list shows the project's cabinets with the one chosen on
// the Project page.
void TPositionPage::RefillPositionList() {
  if (!Host_.Projects().Controls.CabinetList.empty())
    Host_.Projects().Controls.PositionIndex = Host_.Projects().Controls.CabinetIndex;
  ShowPositionControls();
}

// The distance texts and the two place buttons of the Position and Furnish
// pages: nothing is placed while the plan or the shop drawing shows, in an
// empty project, or while two project slots share a file name.
void TPositionPage::ShowPlaceButtons() {
  Host_.CabForm().ShowDistances();
  ShowPositionControls();
  Host_.FurnishPage().ShowFurnishControls();
  const bool blocked =
      Host_.RoomPage()->FloorPlanOn() || Host_.View3D().ShopDrawing || Host_.Projects().Project().CabinetCount == 0;
  const bool enabled = !blocked && Host_.Projects().DuplicateFileNames != 1;
  if (QWidget* b = PageControlOn(Host_, "ToolBarE", "SetCabinet")) b->setEnabled(enabled);
  if (QWidget* b = PageControlOn(Host_, "ToolBarF", "SetItem")) b->setEnabled(enabled);
}

// The room camera's two views on the Position tab, and the altitude each
// keeps; made once the small view has its place on the page.
void TPositionPage::AddCameraControls() {
  QWidget* page = Page_;
  if (!page || !page->layout()) return;
  auto* row = new QHBoxLayout;
  auto* turnRow = new QHBoxLayout;
  QToolButton* cameraView = MakeToolButton(page, row, "CameraView", "Camera View Switch", true, false);
  auto* altitude = new QScrollBar(Qt::Horizontal, page);
  altitude->setObjectName(QStringLiteral("Altitude"));
  altitude->setToolTip(QStringLiteral("Room closeup for both camera views above"));
  altitude->setRange(50, 250);
  altitude->setValue(Host_.CabForm().Camera().Altitude);
  row->addWidget(altitude, 1);
  auto* rotateValue = new QLineEdit(QStringLiteral("45"), page);
  rotateValue->setObjectName(QStringLiteral("RotateValue"));
  rotateValue->setToolTip(QStringLiteral("Rotate Value"));
  turnRow->addWidget(rotateValue);
  QToolButton* rotate = MakeToolButton(page, turnRow, "RotateButton", "Rotate Cabinet To Value", false, false);
  turnRow->addStretch(1);
  static_cast<QBoxLayout*>(page->layout())->insertLayout(page->layout()->count() - 1, row);
  static_cast<QBoxLayout*>(page->layout())->insertLayout(page->layout()->count() - 1, turnRow);
  connect(cameraView, &QToolButton::clicked, this, [this, cameraView, altitude] {
    Host_.CabForm().Camera().CameraViewClick(cameraView->isChecked());
    const QSignalBlocker quiet(altitude);
    altitude->setValue(Host_.CabForm().Camera().Altitude);
    Host_.GLSceneViewer1()->update();
  });
  connect(altitude, &QScrollBar::valueChanged, this, [this](int value) {
    Host_.CabForm().Camera().AltitudeChange(value);
    Host_.GLSceneViewer1()->update();
  });
  connect(rotate, &QToolButton::clicked, this, [this, rotateValue] {
    scene::TGroup* model = Host_.View3D().Cab.Cabinet;
    if (!model) return;
    const auto turn = Host_.CabForm().Placing().RotateClick(rotateValue->text().toStdString(),
                                                  Host_.Projects().Controls.PositionIndex, model->TurnAngle());
    if (!turn) return;
    model->SetTurnAngle(*turn);
    // Saved by itself, as the room shows it: an edit kept out of the
    // project by No stays out, and the status line says so.
    Host_.Session().SaveForRoom();
    ShowPositionControls();
    Host_.GLSceneViewer1()->update();
  });
}

}  // namespace trevona
