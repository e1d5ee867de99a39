// The "Builder" menu and what the preset builder shows in the main window.
#include "ui/ViewCommands.h"
#include "ui/BuilderMenu.h"

#include <QAction>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "cabinet/CabinetSession.h"
#include "cabinet/PresetBuilder.h"
#include "cabinet/WoodForm.h"
#include "dialogs/XiDialog.h"
#include "ui/CabinetPage.h"
#include "ui/FormTools.h"
#include "ui/InteriorTools.h"
#include "ui/PageHost.h"
#include "ui/PresetWindow.h"
#include "ui/SetupPage.h"
#include "view3d/MaterialTemplates.h"
#include "view3d/View3D.h"

namespace trevona {

namespace {

// The object names whose actions EnableBuildActions turns on and off together.
constexpr const char* kPresetActions[] = {"BuildUpper2Dr",     "Build45Upper2DoorMPGlass", "Upper2Dr3Po2DwMPGlass",
                                          "BuildBase2Dr2Dw",   "BuildBase3Dw3DrMPGlass",   "BaseIsland3Dw2Dr",
                                          "BuildSink4Dr3Dw",   "Build45Base"};

}  // namespace

void TPresetWindow::SetButtonDown(std::string_view button, bool down) {
  const std::string name(button);
  // The drawer button lives with the view's toggles, not the interior tools.
  QToolButton* b = name == "DrawerOpen" ? Host_.ViewCommands().ViewButton(name.c_str()) : Host_.Interior().Button(name.c_str());
  if (!b) return;
  // A checkable button gets its check mark, which emits toggled. Any other button only gets its
  // pressed look.
  if (b->isCheckable())
    b->setChecked(down);
  else
    b->setDown(down);
}

void TPresetWindow::ShowSettingsPage(std::string_view page) {
  // Only "MillingSettings" shows the milling list; any other name shows the parts list.
  Host_.Cabinet().MillingPartsSet()->setCurrentWidget(page == "MillingSettings" ? Host_.Cabinet().MillingList() : Host_.Cabinet().PartsList());
}

void TPresetWindow::SelectListItem(std::string_view list, int item) {
  // Any name but "Parts" means the milling list. The index is stored in the session before the row
  // changes.
  const bool parts = list == "Parts";
  QListWidget* w = parts ? Host_.Cabinet().PartsList() : Host_.Cabinet().MillingList();
  (parts ? Host_.Session().Controls.PartsItemIndex : Host_.Session().Controls.MillingItemIndex) = item;
  // The hold lives until the method returns, so it spans the row change below.
  const TShowingHold showing = Host_.HoldShowing();
  w->setCurrentRow(item);
}

void TPresetWindow::SetListItemChecked(std::string_view list, int item, bool checked) {
  QListWidget* w = list == "Parts" ? Host_.Cabinet().PartsList() : Host_.Cabinet().MillingList();
  // An index outside the list is ignored.
  if (item < 0 || item >= w->count()) return;
  // Only the mark: the script runs the list's handler itself.
  const TShowingHold showing = Host_.HoldShowing();
  w->item(item)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TPresetWindow::HighlightSelectedSection() {
  // Highlighting needs a loaded cabinet; the interior tools are shown either way.
  if (Host_.View3D().Cab.Cabinet)
    trevona::HighlightSelectedSection(Host_.View3D(), Host_.Session().State().SelectedSection);
  Host_.Interior().Show();
}

void TPresetWindow::ShowInteriorPage() {
  Host_.PageControl()->setCurrentWidget(Host_.CabinetTab());
}

void TPresetWindow::DrawerOpenClick() { Host_.ViewCommands().DrawerOpenClick(); }

void TPresetWindow::EditDone(const TEditResult& result) { Host_.Cabinet().ApplyEditResult(result); }

void TPresetWindow::RecordChanged() { Host_.ShowSessionControls(); }

void TPresetWindow::BuilderChanged() { Host_.BuilderMenu().SyncBuilderTimer(); }

TBuilderMenu::TBuilderMenu(IPageHost& host) : Host_(host) {
  QMainWindow& window = Host_.Window();
  // The preset window is made first because the builder is given a reference to it.
  PresetWindow_ = std::make_unique<TPresetWindow>(Host_);
  PresetBuilder_ = std::make_unique<TPresetBuilder>(Host_.Session(), Host_.XiDialog1(), *PresetWindow_);
  PresetBuilder_->WoodBuild = &Host_.WoodForm().Build();

  // The timer is parented to the main window and starts at the slow interval; SyncBuilderTimer
  // sets the real interval and state.
  Builder_ = new QTimer(&window);
  Builder_->setObjectName(QStringLiteral("Builder"));
  Builder_->setInterval(kBuilderSlowInterval);
  connect(Builder_, &QTimer::timeout, this, &TBuilderMenu::BuilderTimer);

  QMenu* menu = FindOrAddMenu(window.menuBar(), "BuilderMenu", "Builder");
  const std::vector<TPresetScript>& scripts = PresetScripts();
  for (int n = 0; n < static_cast<int>(scripts.size()); ++n) {
    auto* action = new QAction(QString::fromStdString(scripts[n].Caption), &window);
    action->setObjectName(QString::fromStdString(scripts[n].ActionName));
    menu->addAction(action);
    // Adding each action to the window too keeps its shortcut working while the menu is closed.
    window.addAction(action);
    // Each action captures its script index n, so menu order and script order stay matched.
    connect(action, &QAction::triggered, this, [this, n] { StartPreset(n); });
  }
  menu->addSeparator();
  auto toggle = [&](const char* name, const char* caption, void (TPresetBuilder::*execute)()) {
    auto* action = new QAction(QString::fromUtf8(caption), &window);
    action->setObjectName(QString::fromUtf8(name));
    action->setCheckable(true);
    menu->addAction(action);
    window.addAction(action);
    // After the builder's handler runs, the timer and the three check marks are set again from the
    // builder's flags.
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

TBuilderMenu::~TBuilderMenu() = default;

void TBuilderMenu::StartPreset(int preset) {
  PresetBuilder_->Start(preset);
  Host_.ShowSessionControls();
}

void TBuilderMenu::BuilderTimer() {
  const QRect frame = Host_.Window().frameGeometry();
  PresetBuilder_->BuilderTimer(frame.left(), frame.top());
}

void TBuilderMenu::SyncBuilderTimer() {
  if (!PresetBuilder_ || !Builder_) return;
  const TPresetBuilder& b = *PresetBuilder_;
  // The interval is set only when it differs, and start is called only when the timer is idle,
  // because start restarts a running timer.
  if (Builder_->interval() != b.BuilderInterval) Builder_->setInterval(b.BuilderInterval);
  if (b.BuilderTimerRuns()) {
    if (!Builder_->isActive()) Builder_->start();
  } else {
    Builder_->stop();
  }
  // The check marks follow the builder's flags and overwrite whatever a click just toggled.
  for (auto [name, on] : {std::pair{"BuilderMessage", b.BuilderMessage}, {"SpeedSlow", b.SpeedSlow},
                          {"SpeedFast", b.SpeedFast}})
    Host_.SessionAction(name)->setChecked(on);
}

void TBuilderMenu::EnableBuildActions() {
  // Every preset action in kPresetActions is enabled exactly when OpenFile2 is.
  const bool enabled = Host_.Setup().OpenFile2()->isEnabled();
  for (const char* name : kPresetActions)
    Host_.SessionAction(name)->setEnabled(enabled);
}

}  // namespace trevona
