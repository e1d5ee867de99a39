// The interior tool buttons of the Cabinet tab, the door-panel combo and the
// Parts and Milling check lists. Every decision is TInteriorEditor's; the
// handlers here only run it and show what it left in the record.
#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

#include "skin/qt/XiWidgets.h"
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "cabinet/CabinetSession.h"
#include "cabinet/InteriorEditor.h"
#include "model/Control3DForm.h"
#include "platform/scene/Scene.h"
#include "ui/MainForm.h"
#include "ui/MainFormPages.h"

namespace trevona {

namespace {

struct TInteriorButtonRow {
  const char* Name;
  const char* Caption;
  const char* Hint;
  TInteriorCommand Command;
};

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
  if (!model || !model->Scene().Cabinet) return;
  scene::TGroup* cabinet = model->Scene().Cabinet;
  cabinet->SetTurnAngle(view.CabinetTurnAngle);
  if (scene::TScene* owner = cabinet->Scene()) {
    for (auto [name, at] : {std::pair{"CabinetCamera", view.CabinetCamera}, {"SmallCabCamera", view.SmallCabCamera}})
      if (auto* camera = owner->FindAs<scene::TCamera>(name)) camera->SetPosition(at[0], at[1], at[2]);
  }
}

}  // namespace

void TMainForm::CreateInteriorControls() {
  Interior_ = std::make_unique<TInteriorWidgets>();
  auto* cabinet = PageControl_->findChild<QWidget*>(QStringLiteral("ToolBarB"));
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
    connect(button, &QToolButton::clicked, this, [this, command] { RunInterior(command); });
    grid->addWidget(button, i / 4, i % 4);
    Interior_->Buttons[entry.Name] = button;
    ++i;
  }
  // Names the section members of the cabinet shown: face-frame mullions or
  // frameless dividers; every rebuild sets it.
  Interior_->MullionLabelText = new QLabel(QStringLiteral("Mullions:"), cabinet);
  Interior_->MullionLabelText->setObjectName(QStringLiteral("MullionLabelText"));
  if (auto* box = qobject_cast<QVBoxLayout*>(cabinet->layout())) {
    box->insertLayout(0, grid);
    box->insertWidget(1, Interior_->MullionLabelText);
  }

  QMenu* menu = menuBar()->findChild<QMenu*>(QStringLiteral("CabinetMenu"));
  if (!menu) {
    menu = menuBar()->addMenu(QStringLiteral("Cabinet"));
    menu->setObjectName(QStringLiteral("CabinetMenu"));
  }
  Interior_->EmptyCabinet = new QAction(QStringLiteral("Force Empty Cabinet"), this);
  Interior_->EmptyCabinet->setObjectName(QStringLiteral("EmptyCabinet"));
  menu->addAction(Interior_->EmptyCabinet);
  connect(Interior_->EmptyCabinet, &QAction::triggered, this, [this] { RunInterior(TInteriorCommand::ForceEmpty); });
  if (!Session_->Services.SetCabinetView)
    Session_->Services.SetCabinetView = [this](const TCabinetView& view) { TurnCabinetView(*Control3DForm_, view); };
  ShowInteriorButtons();
}

QToolButton* TMainForm::InteriorButton(const char* name) const {
  auto it = Interior_->Buttons.find(name);
  return it == Interior_->Buttons.end() ? nullptr : it->second;
}

void TMainForm::RunInterior(TInteriorCommand command) {
  const TEditResult result = Session_->Interior.Run(command);
  ApplyEditResult(result);
}

void TMainForm::NumberPanelsChange(int index) {
  const TEditResult result = Session_->Interior.NumberPanelsChange(index);
  ApplyEditResult(result, true);
}

void TMainForm::PartsClickCheck(int item, bool checked, bool parts) {
  const TEditResult result =
      parts ? Session_->Interior.PartsClickCheck(item, checked) : Session_->Interior.MillingClickCheck(item, checked);
  ApplyEditResult(result);
}

void TMainForm::ApplyEditResult(const TEditResult& result, bool numberPanels) {
  TSessionControls& c = Session_->Controls;
  const TCabinetRecord& cab = Session_->CurrentCabinet;
  // The lists always show the record: a refused click is put back, and an
  // undo shows the restored items.
  for (int i = 0; i < kPartsItemCount; ++i) c.PartsChecked[i] = cab.Parts[i] != 0;
  for (int i = 0; i < kMillingItemCount; ++i) c.MillingChecked[i] = cab.Milling[i] != 0;
  c.NumberPanelsIndex = std::clamp(cab.NumberPanels - 1, 0, 3);
  if (result.StatusText) (numberPanels ? c.StatusBar2Panel1 : c.StatusBar2Panel2) = *result.StatusText;
  if (result.LineBoreUnchecked) c.LineBoreEnable = false;
  if (result.View && Session_->Services.SetCabinetView) Session_->Services.SetCabinetView(*result.View);
  if (result.Rebuilds > 0 && Session_->RoomOpen == 1 && Session_->CabinetFromProject == 1 &&
      Session_->Services.QuickJobSave)
    Session_->Services.QuickJobSave();
  ShowSessionControls();
  if (result.ShowMullionDoorItem) {
    if (auto* pages = findChild<QTabWidget*>(QStringLiteral("MillingPartsSet"))) pages->setCurrentWidget(Parts_);
    c.PartsItemIndex = PartsItem::MullionDoor;
    Parts_->setCurrentRow(PartsItem::MullionDoor);
    Parts_->setFocus();
  }
}

void TMainForm::ShowInteriorButtons() {
  if (!Interior_) return;
  const TEditorState& s = Session_->State();
  // A button held down has nothing to do: it shows greyed until the next
  // snapshot brings it up again.
  if (QToolButton* b = InteriorButton("UndoButton")) b->setEnabled(!s.UndoButtonDown);
  if (QToolButton* b = InteriorButton("ClearCabinet")) b->setEnabled(!s.ClearCabinetDown);
  if (QToolButton* b = InteriorButton("AddPartition")) b->setChecked(s.AddPartitionDown);
}

}  // namespace trevona
