// The main window's Project tab: the project list and cabinet list, the
// project file commands, the customer and shop panels, the notes and the
// project-wide lists. The work is done by TProjectSession and
// TProjectCalculation; the handlers copy the user's choice in, call them and
// show what they left.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "cnc/DXF.h"
#include "cabinet/CabinetSession.h"
#include "skin/qt/ShadeLists.h"
#include "skin/qt/XiWidgets.h"
#include "cabinet/WoodForm.h"
#include "cutlist/Cut.h"
#include "cutlist/Wood.h"
#include "projects/ProjectCutList.h"
#include "projects/ProjectPrinting.h"
#include "projects/ProjectQuote.h"
#include "projects/ProjectSession.h"
#include "ui/BuilderMenu.h"
#include "ui/FormTools.h"
#include "ui/MainForm.h"
#include "ui/MainFormPages.h"
#include "ui/MaterialPages.h"
#include "ui/SkinControls.h"

namespace trevona {

namespace {

// Shorthand for the std::string to QString conversion used by the handlers and fills below.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Until the cut-list engine is connected a project run lists no parts.
class TNoCutEngine : public IProjectCutEngine {
 public:
  // Every step is a no-op. The drawer checks report false, the size check reports true, and the
  // listing calls return empty results, so a run finishes with nothing listed.
  void ClearRun() override {}
  void SetCabinet(int, int, const std::string&) override {}
  void ClearMillingPositions() override {}
  bool CheckDrawerFaces() override { return false; }
  bool CheckDrawerBoxes() override { return false; }
  void EmitGroupParts(const TCutGroupFlags&) override {}
  std::vector<std::string> MillingReports() override { return {}; }
  void MergeParts() override {}
  bool CheckProjectSizes() override { return true; }
  void SortParts() override {}
  const std::vector<TProjectPartRow>& PartTable() const override { return Rows_; }
  std::vector<std::string> ListStock() override { return {}; }
  std::vector<TProjectGroupedLine> GroupParts() override { return {}; }
  std::vector<std::string> MaterialsReport() override { return {}; }
  std::vector<std::string> DrawerGroupNames(TDrawerGroups) override { return {}; }

 private:
  // Stays empty for the object's life, so PartTable can hand out a reference that remains valid.
  std::vector<TProjectPartRow> Rows_;
};

// Reuses a menu that already has this object name, so several setup functions can add to the same
// File or list menu. Otherwise it creates the menu and names it so the next call finds it.
QMenu* FindOrAddMenu(QMenuBar* bar, const char* name, const char* title) {
  if (auto* menu = bar->findChild<QMenu*>(QString::fromUtf8(name))) return menu;
  QMenu* menu = bar->addMenu(QString::fromUtf8(title));
  menu->setObjectName(QString::fromUtf8(name));
  return menu;
}

// The object names of the project-wide list commands, in table order.
constexpr const char* kListCommandNames[] = {
    "FullJobCutList", "AllCabinets", "CabinetSortByWood", "AllCabinetsRipList", "FullJobRipList",
    "AllFaces",       "AllFacesRipList", "AllBodies",     "AllBodiesRip",       "AllDoors",
    "AllDoorsRip",    "AllDrawers",  "AllDrawersRip",     "FullDadoLocations",  "AllDoorSizes"};

// One edit in a panel. A null Mask means the edit gets no input mask; MaxLength caps the number of
// characters typed.
struct TEditRow {
  const char* Name;
  const char* Label;
  int MaxLength;
  const char* Mask;
};
// The order here is the TCustomerField order. The handlers cast index i to the field, and
// ShowProjectControls reads c.Customer[i], so reordering rows changes which field an edit writes.
constexpr TEditRow kCustomerEdits[] = {
    {"FirstName", "First Name:", 50, nullptr}, {"LastName", "Last Name:", 50, nullptr},
    {"Street", "Street Address:", 50, nullptr}, {"City", "City:", 50, nullptr},
    {"State", "State:", 10, nullptr},          {"Zip", "Zip:", 15, nullptr},
    {"Phone", "Phone:", 12, "999-000-0000;_"}, {"JobDate", "Date:", 10, "99/99/0000;_"},
    {"JobNumber", "Job Number:", 10, nullptr}};
// Same index-to-TShopField rule as the customer rows. LaborCosts is not in this table and is
// handled on its own.
constexpr TEditRow kShopEdits[] = {
    {"ShopFirst", "First Name:", 50, nullptr},       {"ShopLast", "Last Name:", 50, nullptr},
    {"ShopStreet", "Street Address:", 50, nullptr},  {"ShopCity", "City:", 50, nullptr},
    {"ShopState", "State:", 10, nullptr},            {"ShopZip", "Zip:", 15, nullptr},
    {"ShopPhone", "Phone:", 12, "999-000-0000;_"},   {"ShopFaxPhone", "Fax:", 12, "999-000-0000;_"}};

}  // namespace

void TMainForm::CreateProjectControls() {
  // Projects_ is created first: the session services, the project services and ProjectLists_ below
  // all call into it.
  Projects_ = std::make_unique<TProjectSession>(*Session_, XiDialog1_, *WoodForm_, ShopRecord_);
  NoCutEngine_ = std::make_unique<TNoCutEngine>();
  ProjectWidgets_ = std::make_unique<TProjectWidgets>();
  TProjectWidgets& w = *ProjectWidgets_;

  TSessionServices& s = Session_->Services;
  // These lambdas capture this, not the session object, so they reach whatever Projects_ holds at
  // the time they are called.
  s.RefreshProjectList = [this] { Projects_->RefreshProjectList(); };
  s.ReadShopRecord = [this] { Projects_->ReadShopRecord(); };
  s.QuickJobSave = [this] { Projects_->QuickJobSaveClick(); };
  s.CloseProject = [this] { Projects_->CloseProjectExecute(); };
  s.AddCabinets = [this] { Projects_->AddCabinetsClick(); };

  // ---- Project tab ----
  // The customer and shop panels open below the buttons: the page scrolls
  // rather than make the window grow to hold them.
  auto* page = ScrolledPage(PageControl_->findChild<QWidget*>(QStringLiteral("ToolBarC")));
  auto* box = new QVBoxLayout(page);
  // lines sets how many rows the drop-down shows before it scrolls (35 for both lists).
  auto combo = [&](const char* name, const char* hint, int lines) {
    auto* c = new TShadeComboBox(page);
    c->setObjectName(QString::fromUtf8(name));
    c->setToolTip(QString::fromUtf8(hint));
    c->setMaxVisibleItems(lines);
    box->addWidget(c);
    return c;
  };
  w.ProjectListing = combo("ProjectListing", "Project Files Listings", 35);
  w.CabinetList = combo("CabinetList", "Cabinet Listing For Project", 35);
  // Each button is stored in w.Buttons under its object name; the handlers below look buttons up
  // by these names. A lookup with operator[] on a name that was never added inserts a null entry.
  auto button = [&](QLayout* row, const char* name, const char* caption, const char* hint, bool checkable = false) {
    auto* b = new TXiGroupButton(page);
    b->setObjectName(QString::fromUtf8(name));
    b->setText(QString::fromUtf8(caption));
    b->setToolTip(QString::fromUtf8(hint));
    b->setCheckable(checkable);
    row->addWidget(b);
    w.Buttons[name] = b;
    return b;
  };
  auto* row1 = new QHBoxLayout;
  button(row1, "AddCabinets", "New", "New Project (Or Add Cabinet Files)");
  button(row1, "OpenProject", "Open", "Open Project File");
  button(row1, "QuickJobSave", "Save", "Save Project (Quick Save)");
  button(row1, "DeleteCabinet", "Delete", "Delete Cabinet From Project (Select Cabinet First)");
  button(row1, "GrainChangeProject", "Grain", "Change Project Grain");
  box->addLayout(row1);
  auto* row2 = new QHBoxLayout;
  button(row2, "ShowCustomer", "Customer", "Enter Customer Information", true);
  button(row2, "ShowShop", "Shop", "Enter Wood Shop Information", true);
  button(row2, "FullJobCutList", "Cutlist", "Create Cutlist Of Project");
  button(row2, "FullJobRipList", "Riplist", "Create Riplist Of Project");
  box->addLayout(row2);
  w.ProgressBar = new QProgressBar(page);
  w.ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  w.ProgressBar->setToolTip(QStringLiteral("Progress Of Project Cutlist Calculation"));
  box->addWidget(w.ProgressBar);

  // Builds a hidden group box with one edit per row and records each edit under its name.
  // ShowProjectControls later sets its visibility from CustomerVisible or ShopVisible.
  auto panel = [&](const char* name, const char* title, auto const& rows) {
    auto* g = new QGroupBox(QString::fromUtf8(title), page);
    g->setObjectName(QString::fromUtf8(name));
    auto* form = new QFormLayout(g);
    for (const TEditRow& row : rows) {
      auto* e = new QLineEdit(g);
      e->setObjectName(QString::fromUtf8(row.Name));
      e->setMaxLength(row.MaxLength);
      if (row.Mask) e->setInputMask(QString::fromUtf8(row.Mask));
      form->addRow(QString::fromUtf8(row.Label), e);
      w.Edits[row.Name] = e;
    }
    g->setVisible(false);
    box->addWidget(g);
    return g;
  };
  w.CustomerForm = panel("CustomerForm", "Customer", kCustomerEdits);
  w.ShopForm = panel("ShopForm", "Wood Shop", kShopEdits);
  auto* labor = new QLineEdit(w.ShopForm);
  labor->setObjectName(QStringLiteral("LaborCosts"));
  labor->setMaxLength(50);
  // The cast holds because panel gave the shop box a QFormLayout; Labor/Costs becomes that form's
  // last row.
  static_cast<QFormLayout*>(w.ShopForm->layout())->addRow(QStringLiteral("Labor/Costs:"), labor);
  w.Edits["LaborCosts"] = labor;
  box->addStretch(1);

  // The Set tab's part change, the last of the page's controls, inside the
  // page rather than on its border.
  if (auto* set = findChild<QWidget*>(QStringLiteral("SetContents"))) {
    auto* b = new TXiGroupButton(set);
    b->setObjectName(QStringLiteral("ChangeProjectPart"));
    b->setText(QStringLiteral("Change Part In Project"));
    b->setToolTip(QStringLiteral("Change Part In Project"));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (auto* grid = qobject_cast<QGridLayout*>(set->layout()))
      grid->addWidget(b, kSetStretchRow - 1, 0, 1, 2);
    w.Buttons["ChangeProjectPart"] = b;
  }

  // ---- menus ----
  QMenu* file = FindOrAddMenu(menuBar(), "FileMenu", "File");
  // Separates the project commands from whatever the File menu already holds.
  file->addSeparator();
  QAction* newJob = NamedMenuAction(this, file, "NewJobOrAdd", "New Project (Or Add Cabinet Files)");
  QAction* openJob = NamedMenuAction(this, file, "OpenJobFile", "Open Project File");
  QAction* saveJobAs = NamedMenuAction(this, file, "SaveJobAs", "Save Project File As...");
  QAction* closeJob = NamedMenuAction(this, file, "CloseProject", "Close Project");
  QMenu* notes = FindOrAddMenu(menuBar(), "NotesMenu", "Notes");
  QAction* addNoteCabinet = NamedMenuAction(this, notes, "AddNoteCabinet", "Attach Note (Cabinet In Library)");
  QAction* removeNoteCabinet = NamedMenuAction(this, notes, "RemoveNoteCabinet", "Remove Note");
  QAction* addNote = NamedMenuAction(this, notes, "AddNote", "Attach Note (Cabinet In Project)");
  QAction* removeNote = NamedMenuAction(this, notes, "RemoveNote", "Remove Note");
  QAction* attachInfo = NamedMenuAction(this, notes, "AttachProjectNote", "Attach Project Information (Project File)");
  QAction* removeInfo = NamedMenuAction(this, notes, "RemoveProjectNote", "Remove Project Information");
  QMenu* lists = FindOrAddMenu(menuBar(), "ProjectCutlists", "Project Cutlists");
  QAction* custShop = NamedMenuAction(this, lists, "ShowCustShop", "Show Customer/WoodShop", true);
  // These three actions are checked before their toggled handlers are connected, so the initial
  // checks are not copied into ProjectLists_.
  custShop->setChecked(true);
  QAction* compression = NamedMenuAction(this, lists, "Compression", "Compression", true);
  compression->setChecked(true);
  QAction* estimation = NamedMenuAction(this, lists, "ShowEstimation", "Show Estimation", true);
  estimation->setChecked(true);
  lists->addSeparator();

  // ---- timers ----
  QTimer* openJobClock = NamedTimer(this, "OpenJobClock", 10);
  QTimer* cabinetLoad = NamedTimer(this, "CabinetLoadClock", 10);
  QTimer* cutClock = NamedTimer(this, "CutClock", 10);
  QTimer* openRoom = NamedTimer(this, "OpenRoomClock", 10);
  NamedTimer(this, "ReFreshRoomClock", 10);
  QTimer* listChange = NamedTimer(this, "ProjectListChangeClock", 10);

  TProjectServices& ps = Projects_->Services;
  ps.ShowProjectTab = [this] { PageControl_->setCurrentWidget(PageControl_->findChild<QWidget*>(QStringLiteral("ToolBarC"))); };
  ps.ArmCabinetLoadClock = [this, cabinetLoad] {
    // The busy caption and the wait clock come first, so the window shows it is busy before the
    // load timer fires.
    setWindowTitle(Q(BusyCaption()));
    if (QTimer* t = SessionTimer("RenderMessageWaitClock")) t->start();
    cabinetLoad->start();
  };
  // The rooms do nothing yet: the open goes straight on to load the cabinet.
  ps.ArmOpenRoomClock = [openRoom] { openRoom->start(); };
  // Looks the timer up by name each time it is armed, rather than capturing a pointer.
  ps.ArmReFreshRoomClock = [this] { SessionTimer("ReFreshRoomClock")->start(); };
  ps.ArmReEnableGL = [this] { SessionTimer("ReEnableGL")->start(); };
  ps.ShowSettingsPage = [this] {
    if (auto* pages = findChild<QTabWidget*>(QStringLiteral("AdvPageControl1"))) pages->setCurrentIndex(0);
  };
  // Opens a modal, fixed-size one-line editor placed 80 pixels below the cursor. It returns
  // whatever text the edit holds when exec returns, however the dialog was closed.
  ps.NoteEditor = [this] {
    QDialog editor(this, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    editor.setWindowTitle(QStringLiteral("Note Editor"));
    auto* layout = new QVBoxLayout(&editor);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(&editor);
    edit->setObjectName(QStringLiteral("EditWindow"));
    edit->setMaxLength(50);
    QFont font(QStringLiteral("Tahoma"), 8);
    font.setBold(true);
    edit->setFont(font);
    layout->addWidget(edit);
    editor.setFixedSize(310, 19);
    editor.move(QCursor::pos() + QPoint(0, 80));
    editor.exec();
    return edit->text().toStdString();
  };

  // A calculation must exist before SetCutEngine, because SetCutEngine copies its flags from the
  // current ProjectLists_ and then replaces it.
  ProjectLists_ = std::make_unique<TProjectCalculation>(*Projects_, *Session_, XiDialog1_, *NoCutEngine_, ShopRecord_);
  ProjectLists_->Today = [this] { return TodayText(); };
  SetCutEngine(NoCutEngine_.get());

  // ---- handlers ----
  auto run = [this](auto command) { return [this, command] { RunProjectCommand(command); }; };
  connect(w.Buttons["AddCabinets"], &QToolButton::clicked, this, run([this] { Projects_->AddCabinetsClick(); }));
  connect(newJob, &QAction::triggered, this, run([this] { Projects_->AddCabinetsClick(); }));
  connect(saveJobAs, &QAction::triggered, this, run([this] { Projects_->SaveJobAsExecute(); }));
  connect(closeJob, &QAction::triggered, this, run([this] { Projects_->CloseProjectExecute(); }));
  connect(w.Buttons["QuickJobSave"], &QToolButton::clicked, this, run([this] { Projects_->QuickJobSaveClick(); }));
  connect(w.Buttons["DeleteCabinet"], &QToolButton::clicked, this, run([this] { Projects_->DeleteCabinetClick(); }));
  connect(w.Buttons["GrainChangeProject"], &QToolButton::clicked, this,
          run([this] { Projects_->GrainChangeProjectClick(); }));
  if (QToolButton* b = w.Buttons["ChangeProjectPart"])
    connect(b, &QToolButton::clicked, this, run([this] {
              // The material page's controls are read into the session before the part change uses
              // them.
              Materials().ReadControls();
              Projects_->ChangeProjectPartClick();
            }));
  auto openJobFile = [this, openJobClock] {
    const TDeferred result = Projects_->OpenJobFileExecute();
    ShowSessionControls();
    // When the open is deferred, the 3D view is disabled until OpenJobClock finishes the open on a
    // later tick.
    if (result == TDeferred::Armed) {
      ViewArea_->setEnabled(false);
      openJobClock->start();
    }
  };
  connect(openJob, &QAction::triggered, this, openJobFile);
  connect(w.Buttons["OpenProject"], &QToolButton::clicked, this, openJobFile);
  connect(openJobClock, &QTimer::timeout, this, [this] {
    Projects_->OpenJobClockTimer();
    // A cancelled or refused open gives the view back now; an open waits for ReEnableGL.
    if (Projects_->Controls.ViewerEnabled) ViewArea_->setEnabled(true);
    ShowSessionControls();
  });
  // The room open step only passes control on to the cabinet load.
  connect(openRoom, &QTimer::timeout, this, [cabinetLoad] { cabinetLoad->start(); });
  connect(listChange, &QTimer::timeout, this, [this] {
    Projects_->ProjectListChangeClockTimer();
    ShowSessionControls();
  });
  connect(cabinetLoad, &QTimer::timeout, this, [this] {
    Projects_->CabinetLoadClockTimer();
    ShowSessionControls();
  });
  connect(w.ProjectListing, &QComboBox::activated, this, [this, listChange](int index) {
    // Showing_ is set while ShowProjectControls refills the lists, so changes made during a refill
    // do not run the project handlers.
    if (Showing_) return;
    // A deferred change is finished by ProjectListChangeClockTimer when listChange fires.
    if (Projects_->ProjectListingChange(index) == TDeferred::Armed) listChange->start();
  });
  auto cabinetChosen = [this](int index) {
    if (Showing_) return;
    Projects_->CabinetListChange(index);
    ShowSessionControls();
  };
  connect(w.CabinetList, &QComboBox::activated, this, cabinetChosen);
  // The panels follow the button's click, as every skinned button's command
  // does: its state after the press is the state asked for. (A press moves
  // the check with its signals held back, so `toggled` never tells of it.)
  QToolButton* showCustomer = w.Buttons["ShowCustomer"];
  QToolButton* showShop = w.Buttons["ShowShop"];
  connect(showCustomer, &QToolButton::clicked, this, [this, showCustomer] {
    if (Showing_) return;
    // The check state is read after the click, so it is the state being asked for.
    const bool down = showCustomer->isChecked();
    RunProjectCommand([this, down] { Projects_->ShowCustomerClick(down); });
  });
  connect(showShop, &QToolButton::clicked, this, [this, showShop] {
    if (Showing_) return;
    const bool down = showShop->isChecked();
    RunProjectCommand([this, down] { Projects_->ShowShopClick(down); });
  });
  for (std::size_t i = 0; i < std::size(kCustomerEdits); ++i) {
    // Index i becomes the field, which is why the table order has to match TCustomerField.
    // textEdited fires only for typing, not for the setText calls in ShowProjectControls.
    const auto field = static_cast<TCustomerField>(i);
    connect(w.Edits[kCustomerEdits[i].Name], &QLineEdit::textEdited, this,
            [this, field](const QString& text) { Projects_->CustomerChange(field, text.toStdString()); });
  }
  for (std::size_t i = 0; i < std::size(kShopEdits); ++i) {
    const auto field = static_cast<TShopField>(i);
    connect(w.Edits[kShopEdits[i].Name], &QLineEdit::textEdited, this,
            [this, field](const QString& text) { Projects_->ShopChange(field, text.toStdString()); });
  }
  connect(labor, &QLineEdit::textEdited, this,
          [this](const QString& text) { ProjectQuote().LaborCostsChange(text.toStdString()); });
  connect(custShop, &QAction::triggered, this, [this] {
    Projects_->ShowCustShopExecute();
    ShowSessionControls();
  });
  connect(compression, &QAction::toggled, this, [this](bool on) { ProjectLists_->Compression = on; });
  connect(estimation, &QAction::toggled, this, [this](bool on) { ProjectLists_->ShowEstimation = on; });
  connect(addNoteCabinet, &QAction::triggered, this, run([this] { Projects_->AddNoteCabinetExecute(); }));
  connect(removeNoteCabinet, &QAction::triggered, this, run([this] { Projects_->RemoveNoteCabinetExecute(); }));
  connect(addNote, &QAction::triggered, this, run([this] { Projects_->AddNoteExecute(); }));
  connect(removeNote, &QAction::triggered, this, run([this] { Projects_->RemoveNoteExecute(); }));
  connect(attachInfo, &QAction::triggered, this, run([this] { Projects_->AttachProjectNoteExecute(); }));
  connect(removeInfo, &QAction::triggered, this, run([this] { Projects_->RemoveProjectNoteExecute(); }));

  const auto& commands = ProjectListCommands();
  // Each command's trigger is its Project tab button if one was made with that name
  // (FullJobCutList and FullJobRipList). Otherwise a checkable-free action is added to the Project
  // Cutlists menu with the command's caption. EnsureProjectOutput runs before every start.
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const TProjectListCommand command = commands[i].Command;
    auto start = [this, command] {
      EnsureProjectOutput();
      ProjectLists_->Run(command);
    };
    if (auto it = w.Buttons.find(kListCommandNames[i]); it != w.Buttons.end()) {
      connect(it->second, &QToolButton::clicked, this, start);
    } else {
      const std::string caption(commands[i].Caption);
      connect(NamedMenuAction(this, lists, kListCommandNames[i], caption.c_str()), &QAction::triggered, this, start);
    }
  }
  connect(cutClock, &QTimer::timeout, this, [this] {
    EnsureProjectOutput();
    FillMaterialBook();
    // ViewerShown is cleared before the run so that only this run can ask for the viewer.
    ProjectLists_->ViewerShown = false;
    QProgressBar* bar = ProjectWidgets_->ProgressBar;
    // For the length of the run, each progress call from Wood1 advances the bar by one. The hook
    // is removed right after, so Wood1 keeps no callback into the bar.
    Wood1_->OnProgress = [bar] { bar->setValue(bar->value() + 1); };
    ProjectLists_->CutClockTimer();
    Wood1_->OnProgress = nullptr;
    // The project's report is Cut1's list until the next run: the viewer,
    // printing and the exports read it there.
    if (ProjectLists_->ReportWritten) {
      // The list is copied only when the run wrote a report; otherwise Cut1 keeps its previous
      // list.
      Cut1_->List = ProjectLists_->Cut1.List;
      PrintCommands().ListIsOf(Cut1_->List, "Project cut list - " + PrintCommands().ProjectName());
    }
    if (ProjectLists_->ViewerShown) Cut1_->ShowViewer();
    ShowSessionControls();
  });
}

void TMainForm::SetCutEngine(IProjectCutEngine* engine) {
  // The current calculation is copied by value before it is replaced. The new one is built on the
  // given engine, or on NoCutEngine_ when the engine is null. Members not copied back below start
  // from the new object's defaults.
  const TProjectCalculation old = *ProjectLists_;
  ProjectLists_ = std::make_unique<TProjectCalculation>(*Projects_, *Session_, XiDialog1_,
                                                        engine ? *engine : *NoCutEngine_, ShopRecord_);
  // The run-mode flags outlive the engine change.
  ProjectLists_->ProjectListMode = old.ProjectListMode;
  ProjectLists_->ReportMode = old.ReportMode;
  ProjectLists_->CutGroupFlags = old.CutGroupFlags;
  ProjectLists_->Compression = old.Compression;
  ProjectLists_->ShowEstimation = old.ShowEstimation;
  ProjectLists_->DxfEnable = old.DxfEnable;
  ProjectLists_->ListViewer = old.ListViewer;
  ProjectLists_->DefaultSheetWidth = old.DefaultSheetWidth;
  ProjectLists_->DefaultSheetLength = old.DefaultSheetLength;
  ProjectLists_->Today = [this] { return TodayText(); };
  // The callbacks are set again because they belong to the replaced object and are not copied
  // over.
  ProjectLists_->ArmCutClock = [this] { SessionTimer("CutClock")->start(); };
  ProjectLists_->ArmNestClock = [this] {
    if (QTimer* t = SessionTimer("NestClock")) t->start();
  };
  ProjectLists_->ShowProjectTab = Projects_->Services.ShowProjectTab;
  ProjectLists_->ProgressChanged = [this] {
    // std::max keeps the maximum at least 1: a ProgressMax of 0 gives a 0..1 range instead of
    // 0..0, which QProgressBar draws as a busy indicator.
    ProjectWidgets_->ProgressBar->setMaximum(std::max(1, ProjectLists_->ProgressMax));
    ProjectWidgets_->ProgressBar->setValue(ProjectLists_->ProgressPosition);
  };
}

void TMainForm::RunProjectCommand(const std::function<void()>& command) {
  command();
  ShowSessionControls();
}

// Searches the whole window tree and returns the first child with that object name, or null if
// none has it.
QWidget* TMainForm::ProjectControl(const char* name) const { return findChild<QWidget*>(QString::fromUtf8(name)); }

void TMainForm::ShowProjectControls() {
  // The previous Showing_ value is restored at the end, so a nested call does not clear the guard
  // of an outer call.
  const bool wasShowing = Showing_;
  Showing_ = true;
  TProjectWidgets& w = *ProjectWidgets_;
  const TProjectControls& c = Projects_->Controls;
  // Each refill replaces every item with its skin glyph, its text and a hint tooltip, then selects
  // the stored index.
  auto fill = [this](QComboBox* box, const std::vector<TListEntry>& items, int index) {
    if (!box) return;
    box->clear();
    for (const TListEntry& e : items) {
      box->addItem(QIcon(QPixmap::fromImage(Skin().Glyph(e.Image))), Q(e.Text));
      box->setItemData(box->count() - 1, Q(e.Hint), Qt::ToolTipRole);
    }
    box->setCurrentIndex(index);
  };
  fill(w.ProjectListing, c.ProjectListing, Session_->Controls.ProjectIndex);
  fill(w.CabinetList, c.CabinetList, c.CabinetIndex);

  // setChecked does not emit clicked, so restoring the button states does not run the panel
  // handlers.
  w.Buttons["ShowCustomer"]->setChecked(c.CustomerVisible);
  w.Buttons["ShowShop"]->setChecked(c.ShopVisible);
  w.CustomerForm->setVisible(c.CustomerVisible);
  w.ShopForm->setVisible(c.ShopVisible);
  // Assumes c.Customer and c.Shop hold at least as many entries as the edit tables.
  for (std::size_t i = 0; i < std::size(kCustomerEdits); ++i) w.Edits[kCustomerEdits[i].Name]->setText(Q(c.Customer[i]));
  for (std::size_t i = 0; i < std::size(kShopEdits); ++i) w.Edits[kShopEdits[i].Name]->setText(Q(c.Shop[i]));
  w.Edits["LaborCosts"]->setText(Q(c.LaborCosts));
  if (QAction* a = SessionAction("ShowCustShop")) a->setChecked(c.ShowCustShop);
  w.ProgressBar->setMaximum(std::max(1, ProjectLists_->ProgressMax));
  w.ProgressBar->setValue(ProjectLists_->ProgressPosition);
  // The build actions are enabled or disabled again after every refill.
  BuilderMenu().EnableBuildActions();
  Showing_ = wasShowing;
}

}  // namespace trevona
