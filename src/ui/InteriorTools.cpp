/*
 * Builds the Cabinet tab's interior tool buttons from a fixed table and lays them out in a
 * four-column grid. It also adds "Force Empty Cabinet" to the Cabinet menu. Every click goes
 * through Run, which hands the command to the session's interior editor and passes the edit result
 * to the Cabinet page. Show reads the editor state to grey Undo and Start Over and to set the
 * partition button's check mark. If the session has no cabinet-view handler yet, the constructor
 * installs one that turns the cabinet and moves its two cameras, and the destructor unhooks it.
 */
#include "ui/InteriorTools.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "cabinet/CabinetSession.h"
#include "cabinet/InteriorEditor.h"
#include "model/Control3DForm.h"
#include "platform/scene/Scene.h"
#include "skin/qt/XiWidgets.h"
#include "ui/CabinetPage.h"
#include "ui/FormTools.h"
#include "ui/PageHost.h"

namespace trevona {

namespace {

// One row per button: the object name (the key into Buttons_ and for Button lookups), the caption,
// the tool tip and the editor command the click runs.
struct TInteriorButtonRow {
  const char* Name;
  const char* Caption;
  const char* Hint;
  TInteriorCommand Command;
};

// Table order is grid order: the sixteen entries fill four rows of four at row i / 4, column i %
// 4. For example, "PartitionUp" at i = 9 lands in row 2, column 1.
constexpr TInteriorButtonRow kInteriorButtons[] = {
    {"AddDrawer", "Drawer", "Add Drawer", TInteriorCommand::AddDrawer},
    {"AddFace", "Face", "Add Drawer Face", TInteriorCommand::AddFace},
    {"AddOpening", "Opening", "Add Opening", TInteriorCommand::AddOpening},
    {"AddPullOut", "Pull Out", "Add Pull Out Shelf", TInteriorCommand::AddPullOut},
    {"AddDoor", "Door", "Add Door", TInteriorCommand::AddDoor},
    {"AddShelves", "Shelf", "Add Shelf", TInteriorCommand::AddShelf},
    {"BankDrawers", "Bank", "Bank Drawers, Pullouts Or Openings", TInteriorCommand::BankDrawers},
    {"AddMullion", "Mullion", "Add Mullion (Section The Cabinet)", TInteriorCommand::AddMullion},
    {"AddPartition", "Partition", "Add Partition (Split The Section)", TInteriorCommand::AddPartition},
    {"PartitionUp", "Up", "Move Partition Up", TInteriorCommand::PartitionUp},
    {"PartitionDown", "Down", "Move Partition Down", TInteriorCommand::PartitionDown},
    {"ClearPartitionOffset", "Center", "Center Partition", TInteriorCommand::CenterPartition},
    {"AddSpace", "Section", "Set Section Opening Size", TInteriorCommand::SetSectionOpening},
    {"AddDrawerSpace", "Dr. Width", "Set Partition Drawer Width", TInteriorCommand::SetPartitionDrawerWidth},
    {"UndoButton", "Undo", "Undo", TInteriorCommand::Undo},
    {"ClearCabinet", "Start Over", "Start Over (Using this cabinet and settings)", TInteriorCommand::StartOver},
};

// Turns the cabinet group and moves its two cameras, found by name in the
// scene the model lives in. Used until the 3D view provides its own.
void TurnCabinetView(TControl3DForm& control, const TCabinetView& view) {
  TCabinetModel* model = control.Model();
  // With no model or no cabinet group there is nothing to turn, and the call does nothing.
  if (!model || !model->Scene().Cabinet) return;
  scene::TGroup* cabinet = model->Scene().Cabinet;
  cabinet->SetTurnAngle(view.CabinetTurnAngle);
  // The cameras are looked up in the scene that owns the group. A camera that isn't found is
  // skipped, and the other one still moves.
  if (scene::TScene* owner = cabinet->Scene()) {
    // Each position is an x, y, z triple, applied in that order.
    for (auto [name, at] : {std::pair{"CabinetCamera", view.CabinetCamera}, {"SmallCabCamera", view.SmallCabCamera}})
      if (auto* camera = owner->FindAs<scene::TCamera>(name)) camera->SetPosition(at[0], at[1], at[2]);
  }
}

}  // namespace

TInteriorTools::TInteriorTools(IPageHost& host) : Host_(host) {
  QMainWindow& window = Host_.Window();
  QWidget* cabinet = Host_.CabinetTab();
  auto* grid = new QGridLayout;
  grid->setSpacing(2);
  int i = 0;
  for (const TInteriorButtonRow& entry : kInteriorButtons) {
    auto* button = new TXiGroupButton(cabinet);
    button->setObjectName(QString::fromUtf8(entry.Name));
    button->setText(QString::fromUtf8(entry.Caption));
    button->setToolTip(QString::fromUtf8(entry.Hint));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Only the partition button stays down: it sends the next additions
    // into the partition area.
    button->setCheckable(entry.Command == TInteriorCommand::AddPartition);
    if (entry.Command == TInteriorCommand::AddPartition) {
      // A group of one that may be all up: each click toggles it.
      button->SetGrouped(true);
      button->GroupIndex = 8;
      button->WriteAllowAllUp(true);
    }
    const TInteriorCommand command = entry.Command;
    // The command is captured by value, so each button keeps its own table entry's command after
    // the loop moves on.
    connect(button, &QToolButton::clicked, this, [this, command] { Run(command); });
    grid->addWidget(button, i / 4, i % 4);
    Buttons_[entry.Name] = button;
    ++i;
  }
  // Names the section members of the cabinet shown: face-frame mullions or
  // frameless dividers; every rebuild sets it.
  MullionLabelText_ = new QLabel(QStringLiteral("Mullions:"), cabinet);
  MullionLabelText_->setObjectName(QStringLiteral("MullionLabelText"));
  // The grid and the label go in above whatever the tab's vertical layout already holds, with the
  // grid first and the label second.
  if (auto* box = qobject_cast<QVBoxLayout*>(cabinet->layout())) {
    box->insertLayout(0, grid);
    box->insertWidget(1, MullionLabelText_);
  }

  QMenu* menu = FindOrAddMenu(window.menuBar(), "CabinetMenu", "Cabinet");
  EmptyCabinet_ = new QAction(QStringLiteral("Force Empty Cabinet"), &window);
  EmptyCabinet_->setObjectName(QStringLiteral("EmptyCabinet"));
  menu->addAction(EmptyCabinet_);
  connect(EmptyCabinet_, &QAction::triggered, this, [this] { Run(TInteriorCommand::ForceEmpty); });
  TSessionServices& services = Host_.Session().Services;
  // A handler that is already set wins, and this one is only a fallback. The destructor unhooks it
  // by this owner.
  if (!services.SetCabinetView)
    Hook(services.SetCabinetView, this,
         [this](const TCabinetView& view) { TurnCabinetView(Host_.Control3DForm(), view); });
  // Runs once here so that the buttons start out matching the current editor state.
  Show();
}

TInteriorTools::~TInteriorTools() { Unhook(Host_.Session().Services.SetCabinetView, this); }

QToolButton* TInteriorTools::Button(const char* name) const {
  auto it = Buttons_.find(name);
  // An unknown name gives null. Show relies on this to skip a button that isn't there.
  return it == Buttons_.end() ? nullptr : it->second;
}

void TInteriorTools::Run(TInteriorCommand command) {
  const TEditResult result = Host_.Session().Interior.Run(command);
  // The Cabinet page applies the editor's result. This method doesn't refresh the buttons itself.
  Host_.Cabinet().ApplyEditResult(result);
}

void TInteriorTools::Show() {
  const TEditorState& s = Host_.Session().State();
  // A button held down has nothing to do: it shows greyed until the next
  // snapshot brings it up again.
  if (QToolButton* b = Button("UndoButton")) b->setEnabled(!s.UndoButtonDown);
  if (QToolButton* b = Button("ClearCabinet")) b->setEnabled(!s.ClearCabinetDown);
  if (QToolButton* b = Button("AddPartition")) b->setChecked(s.AddPartitionDown);
}

}  // namespace trevona
