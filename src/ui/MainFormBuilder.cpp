// The "Builder" menu: the eight preset cabinets, the message and speed
// switches, and the `Builder` timer that steps a preset. The steps are
// TPresetBuilder's; this file only shows what they press and select.
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "cabinet/CabinetSession.h"
#include "cabinet/PresetBuilder.h"
#include "cabinet/WoodForm.h"
#include "ui/MainForm.h"
#include "ui/PresetWindow.h"
#include "view3d/MaterialTemplates.h"
#include "view3d/View3D.h"

namespace trevona {

// Checkable buttons take the checked state, so their toggle handling follows it; plain buttons
// only get the pressed look from setDown. A name with no button does nothing.
void TPresetWindow::SetButtonDown(std::string_view button, bool down) {
  const std::string name(button);
  // The drawer button lives with the view's toggles, not the interior tools.
  QToolButton* b = name == "DrawerOpen" ? Form_.ViewCommands().ViewButton(name.c_str()) : Form_.InteriorButton(name.c_str());
  if (!b) return;
  if (b->isCheckable())
    b->setChecked(down);
  else
    b->setDown(down);
}

// Any page name other than "MillingSettings" shows the parts list; without the "MillingPartsSet"
// tab widget nothing changes.
void TPresetWindow::ShowSettingsPage(std::string_view page) {
  auto* pages = Form_.findChild<QTabWidget*>(QStringLiteral("MillingPartsSet"));
  if (!pages) return;
  pages->setCurrentWidget(page == "MillingSettings" ? Form_.MillingList() : Form_.PartsList());
}

// Any list name other than "Parts" means the milling list. The session's index is written before
// the row is selected, and Showing_ is raised only around setCurrentRow and then put back to its
// earlier value, so a call made while it was already set leaves it set.
void TPresetWindow::SelectListItem(std::string_view list, int item) {
  const bool parts = list == "Parts";
  QListWidget* w = parts ? Form_.PartsList() : Form_.MillingList();
  (parts ? Form_.Session().Controls.PartsItemIndex : Form_.Session().Controls.MillingItemIndex) = item;
  const bool showing = Form_.Showing_;
  Form_.Showing_ = true;
  w->setCurrentRow(item);
  Form_.Showing_ = showing;
}

void TPresetWindow::SetListItemChecked(std::string_view list, int item, bool checked) {
  QListWidget* w = list == "Parts" ? Form_.PartsList() : Form_.MillingList();
  // An index outside 0..count-1 is ignored.
  if (item < 0 || item >= w->count()) return;
  // Only the mark: the script runs the list's handler itself.
  const bool showing = Form_.Showing_;
  Form_.Showing_ = true;
  w->item(item)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  Form_.Showing_ = showing;
}

void TPresetWindow::HighlightSelectedSection() {
  // The highlight needs a cabinet in the 3D view; the interior buttons are refreshed either way.
  if (Form_.View3D().Cab.Cabinet)
    trevona::HighlightSelectedSection(Form_.View3D(), Form_.Session().State().SelectedSection);
  Form_.ShowInteriorButtons();
}

void TPresetWindow::ShowInteriorPage() {
  if (auto* page = Form_.PageControl()->findChild<QWidget*>(QStringLiteral("ToolBarB")))
    Form_.PageControl()->setCurrentWidget(page);
}

void TPresetWindow::DrawerOpenClick() { Form_.ViewCommands().DrawerOpenClick(); }

void TPresetWindow::EditDone(const TEditResult& result) { Form_.ApplyEditResult(result); }

void TPresetWindow::RecordChanged() { Form_.ShowSessionControls(); }

// Every change the builder reports goes through SyncBuilderTimer, so the timer and the three menu
// marks follow the builder's flags.
void TPresetWindow::BuilderChanged() { Form_.SyncBuilderTimer(); }

void TMainForm::CreateBuilder() {
  // The window is made first because the builder is handed a reference to it.
  PresetWindow_ = std::make_unique<TPresetWindow>(*this);
  PresetBuilder_ = std::make_unique<TPresetBuilder>(*Session_, XiDialog1_, *PresetWindow_);
  PresetBuilder_->WoodBuild = &WoodForm_->Build();

  Builder_ = new QTimer(this);
  Builder_->setObjectName(QStringLiteral("Builder"));
  // The slow interval is only a start value; SyncBuilderTimer at the end sets the builder's own
  // BuilderInterval.
  Builder_->setInterval(kBuilderSlowInterval);
  connect(Builder_, &QTimer::timeout, this, &TMainForm::BuilderTimer);

  // An existing "BuilderMenu" is reused, so the presets go into it rather than into a second menu.
  QMenu* menu = menuBar()->findChild<QMenu*>(QStringLiteral("BuilderMenu"));
  if (!menu) {
    menu = menuBar()->addMenu(QStringLiteral("Builder"));
    menu->setObjectName(QStringLiteral("BuilderMenu"));
  }
  const std::vector<TPresetScript>& scripts = PresetScripts();
  for (int n = 0; n < static_cast<int>(scripts.size()); ++n) {
    auto* action = new QAction(QString::fromStdString(scripts[n].Caption), this);
    action->setObjectName(QString::fromStdString(scripts[n].ActionName));
    menu->addAction(action);
    addAction(action);
    // n is captured by value, so action n starts preset n, the same index as in PresetScripts().
    connect(action, &QAction::triggered, this, [this, n] { StartPreset(n); });
  }
  menu->addSeparator();
  // The lambda holds menu by reference and is used only inside this function. Each toggle calls
  // its builder method and then syncs, so the check mark is rewritten from the builder's flag
  // rather than left as the click set it.
  auto toggle = [&](const char* name, const char* caption, void (TPresetBuilder::*execute)()) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QString::fromUtf8(name));
    action->setCheckable(true);
    menu->addAction(action);
    addAction(action);
    connect(action, &QAction::triggered, this, [this, execute] {
      ((*PresetBuilder_).*execute)();
      SyncBuilderTimer();
    });
  };
  toggle("BuilderMessage", "Show Messages", &TPresetBuilder::BuilderMessageExecute);
  toggle("SpeedSlow", "Build Speed (Slow)", &TPresetBuilder::SpeedSlowExecute);
  toggle("SpeedFast", "Build Speed (Fast)", &TPresetBuilder::SpeedFastExecute);
  SyncBuilderTimer();
}

void TMainForm::StartPreset(int preset) {
  PresetBuilder_->Start(preset);
  ShowSessionControls();
}

void TMainForm::BuilderTimer() {
  const QRect frame = frameGeometry();
  // Each tick hands the builder the top-left corner of the window's outer frame.
  PresetBuilder_->BuilderTimer(frame.left(), frame.top());
}

void TMainForm::SyncBuilderTimer() {
  // Returns when called before CreateBuilder has made both the builder and the timer.
  if (!PresetBuilder_ || !Builder_) return;
  const TPresetBuilder& b = *PresetBuilder_;
  if (Builder_->interval() != b.BuilderInterval) Builder_->setInterval(b.BuilderInterval);
  if (b.BuilderTimerRuns()) {
    // start() on a running QTimer restarts its countdown, so it is called only while the timer is
    // idle.
    if (!Builder_->isActive()) Builder_->start();
  } else {
    Builder_->stop();
  }
  for (auto [name, on] : {std::pair{"BuilderMessage", b.BuilderMessage}, {"SpeedSlow", b.SpeedSlow},
                          {"SpeedFast", b.SpeedFast}})
    if (QAction* action = SessionAction(name)) action->setChecked(on);
}

}  // namespace trevona
