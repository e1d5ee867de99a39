// The main window's Project tab: the project list and cabinet list, the
// project file commands, the customer and shop panels, the notes and the
// project-wide lists. The work is done by TProjectSession and
// TProjectCalculation; the handlers copy the user's choice in, call them and
// show what they left.
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollArea>
#include <QStringList>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <initializer_list>
#include <map>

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
#include "ui/CutListMenu.h"
#include "ui/FormTools.h"
#include "ui/FurnishPage.h"
#include "ui/MainFormPages.h"
#include "ui/CabinetPage.h"
#include "ui/CncMenus.h"
#include "ui/MaterialPages.h"
#include "ui/OutputMenus.h"
#include "ui/PageHost.h"
#include "ui/PositionPage.h"
#include "ui/ProjectPage.h"
#include "ui/RoomPage.h"
#include "ui/SkinControls.h"
#include "ui/ViewArea.h"

namespace trevona {

namespace {

// Until the cut-list engine is connected a project run lists no parts.
class TNoCutEngine : public IProjectCutEngine {
 public:
  void ClearRun() override {}
  const TCabinetRecord& TakeCabinet(const TCabinetRecord& cabinet) override {
    Cabinet_ = cabinet;
    return Cabinet_;
  }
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
  std::vector<TProjectPartRow> Rows_;
  TCabinetRecord Cabinet_{};
};

// The object names of the project-wide list commands, in table order.
constexpr const char* kListCommandNames[] = {
    "FullJobCutList", "AllCabinets", "CabinetSortByWood", "AllCabinetsRipList", "FullJobRipList",
    "AllFaces",       "AllFacesRipList", "AllBodies",     "AllBodiesRip",       "AllDoors",
    "AllDoorsRip",    "AllDrawers",  "AllDrawersRip",     "FullDadoLocations",  "AllDoorSizes"};

struct TEditRow {
  const char* Name;
  const char* Label;
  int MaxLength;
  const char* Mask;
};
constexpr TEditRow kCustomerEdits[] = {
    {"FirstName", "First Name:", 50, nullptr}, {"LastName", "Last Name:", 50, nullptr},
    {"Street", "Street Address:", 50, nullptr}, {"City", "City:", 50, nullptr},
    {"State", "State:", 10, nullptr},          {"Zip", "Zip:", 15, nullptr},
    {"Phone", "Phone:", 12, "999-000-0000;_"}, {"JobDate", "Date:", 10, "99/99/0000;_"},
    {"JobNumber", "Job Number:", 10, nullptr}};
constexpr TEditRow kShopEdits[] = {
    {"ShopFirst", "First Name:", 50, nullptr},       {"ShopLast", "Last Name:", 50, nullptr},
    {"ShopStreet", "Street Address:", 50, nullptr},  {"ShopCity", "City:", 50, nullptr},
    {"ShopState", "State:", 10, nullptr},            {"ShopZip", "Zip:", 15, nullptr},
    {"ShopPhone", "Phone:", 12, "999-000-0000;_"},   {"ShopFaxPhone", "Fax:", 12, "999-000-0000;_"}};

// A field that still holds the text a new project puts in it (or, for the
// labour, a zero as shown) is entered with that text selected, so what is
// typed replaces it rather than being added to it (and cut off at the
// field's length). A click selects it once the click is over: the press
// itself places the cursor.
class TSelectDefaultText : public QObject {
 public:
  using QObject::QObject;
  void Watch(QLineEdit* edit, std::initializer_list<const char*> defaultTexts) {
    for (const char* text : defaultTexts) Defaults_[edit].append(QString::fromUtf8(text));
    edit->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const auto it = Defaults_.find(edit);
    if (it == Defaults_.end()) return false;
    if (event->type() == QEvent::FocusIn) {
      ClickedInto_ = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason ? edit : nullptr;
      // The field takes the focus its own way first, then the selection.
      static_cast<QObject*>(edit)->event(event);
      if (it->second.contains(edit->text())) edit->selectAll();
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && ClickedInto_ == edit) {
      ClickedInto_ = nullptr;
      if (!edit->hasSelectedText() && it->second.contains(edit->text())) {
        static_cast<QObject*>(edit)->event(event);
        edit->selectAll();
        return true;
      }
    }
    return false;
  }

 private:
  std::map<QLineEdit*, QStringList> Defaults_;
  QLineEdit* ClickedInto_ = nullptr;
};

// Tells when the person is done with an edit: Return pressed in it, or the
// focus taken from it by Tab, Shift+Tab or a click elsewhere (not by a menu
// or another window opening). Told once that key or click has been dealt
// with, so a box it opens never takes a key still on its way to the edit.
class TEditDone : public QObject {
 public:
  TEditDone(QLineEdit* edit, std::function<void()> done) : QObject(edit), Done_(std::move(done)) {
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::returnPressed, this, [this] { Later(); });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) {
      const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
      if (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::MouseFocusReason) Later();
    }
    return false;
  }

 private:
  void Later() { QTimer::singleShot(0, this, [this] { Done_(); }); }
  std::function<void()> Done_;
};

// A panel just shown: the page laid out at once, scrolled to show the panel
// and its first field, and that field given the keys.
void BringIntoView(QWidget* panel, QLineEdit* first) {
  if (QLayout* layout = panel->parentWidget() ? panel->parentWidget()->layout() : nullptr) layout->activate();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  for (QWidget* p = panel->parentWidget(); p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p)) {
      area->ensureWidgetVisible(panel, 0, 0);
      area->ensureWidgetVisible(first);
      break;
    }
  first->setFocus(Qt::OtherFocusReason);
}

}  // namespace

TProjectPage::TProjectPage(IPageHost& host) : Host_(host) {
  TProjectSession& projects = Host_.Projects();
  QMainWindow* window = &Host_.Window();
  NoCutEngine_ = std::make_unique<TNoCutEngine>();
  Widgets_ = std::make_unique<TProjectWidgets>();
  TProjectWidgets& w = *Widgets_;

  TSessionServices& s = Host_.Session().Services;
  Hook(s.RefreshProjectList, this, [&projects] { projects.RefreshProjectList(); });
  Hook(s.ReadShopRecord, this, [&projects] { projects.ReadShopRecord(); });
  Hook(s.CloseProject, this, [&projects] { projects.CloseProjectExecute(); });
  Hook(s.AddCabinets, this, [&projects] { projects.AddCabinetsClick(); });

  // ---- Project tab ----
  // The customer and shop panels open below the buttons: the page scrolls
  // rather than make the window grow to hold them.
  auto* page = ScrolledPage(Host_.PageControl()->findChild<QWidget*>(QStringLiteral("ToolBarC")));
  auto* box = new QVBoxLayout(page);
  auto combo = [&](const char* name, const char* hint, int lines) {
    auto* c = new TShadeComboBox(page);
    c->setObjectName(QString::fromUtf8(name));
    c->setToolTip(QString::fromUtf8(hint));
    c->setMaxVisibleItems(lines);
    box->addWidget(c);
    return c;
  };
  // The project list's caption, greyed with it while the floor plan shows.
  auto* projectCaption = new QLabel(QStringLiteral("Projects:"), page);
  projectCaption->setObjectName(QStringLiteral("ProjectLab"));
  box->addWidget(projectCaption);
  w.ProjectListing = combo("ProjectListing", "Project Files Listings", 35);
  projectCaption->setBuddy(w.ProjectListing);
  w.CabinetList = combo("CabinetList", "Cabinet Listing For Project", 35);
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
  // The bar counts the items a run has worked through ("37...Items"); before
  // a run, and after it, it says "0%".
  {
    QProgressBar* bar = w.ProgressBar;
    auto countItems = [bar](int value) {
      bar->setFormat(value == 0 ? QStringLiteral("0%") : QStringLiteral("%v...Items"));
    };
    connect(bar, &QProgressBar::valueChanged, bar, countItems);
    bar->setValue(0);
    countItems(0);
  }
  box->addWidget(w.ProgressBar);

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
  static_cast<QFormLayout*>(w.ShopForm->layout())->addRow(QStringLiteral("Labor/Costs:"), labor);
  w.Edits["LaborCosts"] = labor;
  box->addStretch(1);
  auto* selectDefault = new TSelectDefaultText(page);
  for (std::size_t i = 0; i < std::size(kCustomerEdits); ++i)
    selectDefault->Watch(w.Edits[kCustomerEdits[i].Name], {kCustomerDefaults[i]});
  // A new project's labour, and a zero labour as the shop panel shows it.
  selectDefault->Watch(labor, {kLaborCostsDefault, "0"});

  // The Set tab's part change, the last of the page's controls, inside the
  // page rather than on its border.
  if (auto* set = window->findChild<QWidget*>(QStringLiteral("SetContents"))) {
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
  QMenu* file = FindOrAddMenu(window->menuBar(), "FileMenu", "File");
  file->addSeparator();
  QAction* newJob = NamedMenuAction(window, file, "NewJobOrAdd", "New Project (Or Add Cabinet Files)");
  QAction* openJob = NamedMenuAction(window, file, "OpenJobFile", "Open Project File");
  QAction* saveJobAs = NamedMenuAction(window, file, "SaveJobAs", "Save Project File As...");
  QAction* closeJob = NamedMenuAction(window, file, "CloseProject", "Close Project");
  QMenu* notes = FindOrAddMenu(window->menuBar(), "NotesMenu", "Notes");
  QAction* addNoteCabinet = NamedMenuAction(window, notes, "AddNoteCabinet", "Attach Note (Cabinet In Library)");
  QAction* removeNoteCabinet = NamedMenuAction(window, notes, "RemoveNoteCabinet", "Remove Note (Cabinet In Library)");
  QAction* addNote = NamedMenuAction(window, notes, "AddNote", "Attach Note (Cabinet In Project)");
  QAction* removeNote = NamedMenuAction(window, notes, "RemoveNote", "Remove Note (Cabinet In Project)");
  QAction* attachInfo = NamedMenuAction(window, notes, "AttachProjectNote", "Attach Project Information (Project File)");
  QAction* removeInfo = NamedMenuAction(window, notes, "RemoveProjectNote", "Remove Project Information");
  QMenu* lists = FindOrAddMenu(window->menuBar(), "ProjectCutlists", "Project Cutlists");
  QAction* custShop = NamedMenuAction(window, lists, "ShowCustShop", "Show Customer/WoodShop", true);
  custShop->setChecked(true);
  QAction* compression = NamedMenuAction(window, lists, "Compression", "Compression", true);
  compression->setChecked(true);
  QAction* estimation = NamedMenuAction(window, lists, "ShowEstimation", "Show Estimation", true);
  estimation->setChecked(true);
  lists->addSeparator();

  // ---- timers ----
  QTimer* openJobClock = NamedTimer(window, "OpenJobClock", 10);
  QTimer* cabinetLoad = NamedTimer(window, "CabinetLoadClock", 10);
  QTimer* cutClock = NamedTimer(window, "CutClock", 10);
  QTimer* openRoom = NamedTimer(window, "OpenRoomClock", 10);
  NamedTimer(window, "ReFreshRoomClock", 10);
  QTimer* listChange = NamedTimer(window, "ProjectListChangeClock", 10);

  TProjectServices& ps = projects.Services;
  Hook(ps.ShowProjectTab, this, [this] {
    QTabWidget* pages = Host_.PageControl();
    pages->setCurrentWidget(pages->findChild<QWidget*>(QStringLiteral("ToolBarC")));
  });
  Hook(ps.ArmCabinetLoadClock, this, [this, window, cabinetLoad] {
    window->setWindowTitle(Q(BusyCaption()));
    Host_.SessionTimer("RenderMessageWaitClock")->start();
    cabinetLoad->start();
  });
  // The rooms do nothing yet: the open goes straight on to load the cabinet.
  Hook(ps.ArmOpenRoomClock, this, [openRoom] { openRoom->start(); });
  Hook(ps.ArmReFreshRoomClock, this, [this] { Host_.SessionTimer("ReFreshRoomClock")->start(); });
  Hook(ps.ArmReEnableGL, this, [this] { Host_.SessionTimer("ReEnableGL")->start(); });
  Hook(ps.ShowSettingsPage, this, [this] { Host_.Cabinet().DimensionPages()->setCurrentIndex(0); });
  Hook(ps.NoteEditor, this, [window](const std::string& note) {
    QDialog editor(window, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    editor.setWindowTitle(QStringLiteral("Note Editor"));
    auto* layout = new QVBoxLayout(&editor);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(&editor);
    edit->setObjectName(QStringLiteral("EditWindow"));
    edit->setMaxLength(50);
    QFont font(QStringLiteral("Tahoma"), 8);
    font.setBold(true);
    edit->setFont(font);
    // It opens on the cabinet's note, so closing it unread loses nothing;
    // Enter, like closing, keeps what it shows, and an emptied text removes
    // the note.
    edit->setText(QString::fromStdString(note));
    edit->setPlaceholderText(QStringLiteral("Type the note, then press Enter"));
    edit->setToolTip(QStringLiteral("Enter keeps the note shown; an empty note is removed"));
    QObject::connect(edit, &QLineEdit::returnPressed, &editor, &QDialog::accept);
    layout->addWidget(edit);
    editor.setFixedSize(310, 19);
    editor.move(QCursor::pos() + QPoint(0, 80));
    editor.exec();
    return edit->text().toStdString();
  });

  Lists_ = std::make_unique<TProjectCalculation>(projects, Host_.Session(), Host_.XiDialog1(), *NoCutEngine_,
                                                 Host_.ShopRecord());
  SetCutEngine(NoCutEngine_.get());

  // Whatever command changed the project, opened or closed one: the page
  // and every control of the session show it as it now is, and the status
  // line says what was done, or loses words of a project that has gone.
  projects.Changes.Listen(this, [this](const TProjectChange& change) {
    Host_.ShowSessionControls();
    QStatusBar* status = Host_.Window().statusBar();
    if (!change.Status.empty())
      status->showMessage(Q(change.Status));
    else if (change.Kind != TProjectChange::TKind::Changed)
      status->clearMessage();
  });

  // ---- handlers ----
  auto run = [this](auto command) { return [this, command] { RunCommand(command); }; };
  auto addCabinets = run([&projects] { projects.AddCabinetsClick(); });
  connect(w.Buttons["AddCabinets"], &QToolButton::clicked, this, addCabinets);
  connect(newJob, &QAction::triggered, this, addCabinets);
  connect(saveJobAs, &QAction::triggered, this, run([&projects] { projects.SaveJobAsExecute(); }));
  connect(closeJob, &QAction::triggered, this, run([&projects] { projects.CloseProjectExecute(); }));
  connect(w.Buttons["QuickJobSave"], &QToolButton::clicked, this, run([this, &projects] {
            // The project stores only its own cabinets: one the editor holds
            // that is not (saved into the library as a cabinet of its own, or
            // new) stays out of it, and the person who saves is told.
            const bool projectCabinet = projects.EditorHoldsProjectCabinet();
            if (!projects.SaveProjectChanges() || projectCabinet) return;
            Host_.Window().statusBar()->showMessage(
                QStringLiteral("Saved \"%1\" without \"%2\", which is not one of its cabinets.")
                    .arg(Q(projects.SaveJob.FileName), Q(Host_.Session().CabinetName)));
          }));
  connect(w.Buttons["DeleteCabinet"], &QToolButton::clicked, this,
          run([&projects] { projects.DeleteCabinetClick(); }));
  connect(w.Buttons["GrainChangeProject"], &QToolButton::clicked, this,
          run([&projects] { projects.GrainChangeProjectClick(); }));
  if (QToolButton* b = w.Buttons["ChangeProjectPart"])
    connect(b, &QToolButton::clicked, this, run([this, &projects] {
              Host_.Materials().ReadControls();
              projects.ChangeProjectPartClick();
            }));
  auto openJobFile = [this, &projects, openJobClock] {
    const TDeferred result = projects.OpenJobFileExecute();
    Host_.ShowSessionControls();
    if (result == TDeferred::Armed) {
      Host_.MainView().TakeInput(false);
      openJobClock->start();
    }
  };
  connect(openJob, &QAction::triggered, this, openJobFile);
  connect(w.Buttons["OpenProject"], &QToolButton::clicked, this, openJobFile);
  connect(openJobClock, &QTimer::timeout, this, [this, &projects] {
    projects.OpenJobClockTimer();
    // A cancelled or refused open gives the view back now; an open waits for ReEnableGL.
    if (projects.Controls.ViewerEnabled) Host_.MainView().TakeInput(true);
    Host_.ShowSessionControls();
  });
  connect(openRoom, &QTimer::timeout, this, [cabinetLoad] { cabinetLoad->start(); });
  connect(listChange, &QTimer::timeout, this, [this, &projects] {
    projects.ProjectListChangeClockTimer();
    Host_.ShowSessionControls();
  });
  connect(cabinetLoad, &QTimer::timeout, this, [this, &projects] {
    projects.CabinetLoadClockTimer();
    Host_.ShowSessionControls();
    // A placed cabinet's distances, elevate and reveal came with it.
    Host_.PositionPage().ShowPositionControls();
    Host_.FurnishPage().ShowFurnishControls();
  });
  connect(w.ProjectListing, &QComboBox::activated, this, [this, &projects, listChange](int index) {
    if (Filling()) return;
    if (projects.ProjectListingChange(index) == TDeferred::Armed)
      listChange->start();
    else
      Host_.ShowSessionControls();  // the list goes back to the project still open
  });
  auto cabinetChosen = [this, &projects](int index) {
    if (Filling()) return;
    projects.CabinetListChange(index);
    Host_.ShowSessionControls();
  };
  connect(w.CabinetList, &QComboBox::activated, this, cabinetChosen);
  // The panels follow the button's click, as every skinned button's command
  // does: its state after the press is the state asked for. (A press moves
  // the check with its signals held back, so `toggled` never tells of it.)
  QToolButton* showCustomer = w.Buttons["ShowCustomer"];
  QToolButton* showShop = w.Buttons["ShowShop"];
  connect(showCustomer, &QToolButton::clicked, this, [this, &projects, showCustomer] {
    if (Filling()) return;
    const bool down = showCustomer->isChecked();
    RunCommand([&projects, down] { projects.ShowCustomerClick(down); });
    if (Widgets_->CustomerForm->isVisible()) BringIntoView(Widgets_->CustomerForm, Widgets_->Edits["FirstName"]);
  });
  connect(showShop, &QToolButton::clicked, this, [this, &projects, showShop] {
    if (Filling()) return;
    const bool down = showShop->isChecked();
    RunCommand([&projects, down] { projects.ShowShopClick(down); });
    if (Widgets_->ShopForm->isVisible()) BringIntoView(Widgets_->ShopForm, Widgets_->Edits["ShopFirst"]);
  });
  for (std::size_t i = 0; i < std::size(kCustomerEdits); ++i) {
    const auto field = static_cast<TCustomerField>(i);
    connect(w.Edits[kCustomerEdits[i].Name], &QLineEdit::textEdited, this,
            [&projects, field](const QString& text) { projects.CustomerChange(field, text.toStdString()); });
  }
  for (std::size_t i = 0; i < std::size(kShopEdits); ++i) {
    const auto field = static_cast<TShopField>(i);
    connect(w.Edits[kShopEdits[i].Name], &QLineEdit::textEdited, this,
            [&projects, field](const QString& text) { projects.ShopChange(field, text.toStdString()); });
  }
  connect(labor, &QLineEdit::textEdited, this,
          [this](const QString& text) { Host_.OutputMenus().ProjectQuote().LaborCostsChange(text.toStdString()); });
  new TEditDone(labor, [this] { Host_.OutputMenus().ProjectQuote().LaborCostsDone(); });
  connect(custShop, &QAction::triggered, this, [this, &projects] {
    projects.ShowCustShopExecute();
    Host_.ShowSessionControls();
  });
  connect(compression, &QAction::toggled, this, [this](bool on) { Lists_->Compression = on; });
  connect(estimation, &QAction::toggled, this, [this](bool on) { Lists_->ShowEstimation = on; });
  connect(addNoteCabinet, &QAction::triggered, this, run([&projects] { projects.AddNoteCabinetExecute(); }));
  connect(removeNoteCabinet, &QAction::triggered, this, run([&projects] { projects.RemoveNoteCabinetExecute(); }));
  connect(addNote, &QAction::triggered, this, run([&projects] { projects.AddNoteExecute(); }));
  connect(removeNote, &QAction::triggered, this, run([&projects] { projects.RemoveNoteExecute(); }));
  connect(attachInfo, &QAction::triggered, this, run([&projects] { projects.AttachProjectNoteExecute(); }));
  connect(removeInfo, &QAction::triggered, this, run([&projects] { projects.RemoveProjectNoteExecute(); }));

  const auto& commands = ProjectListCommands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const TProjectListCommand command = commands[i].Command;
    auto start = [this, command] {
      Host_.OutputMenus().EnsureProjectOutput();
      Lists_->Run(command);
    };
    if (auto it = w.Buttons.find(kListCommandNames[i]); it != w.Buttons.end()) {
      connect(it->second, &QToolButton::clicked, this, start);
    } else {
      const std::string caption(commands[i].Caption);
      connect(NamedMenuAction(window, lists, kListCommandNames[i], caption.c_str()), &QAction::triggered, this, start);
    }
  }
  connect(cutClock, &QTimer::timeout, this, [this] {
    TCut& cut = Host_.Cut1();
    {
      const TShowingHold run = Host_.MarkRunStep();
      TOutputMenus& output = Host_.OutputMenus();
      TWood& wood = Host_.Wood1();
      output.EnsureProjectOutput();
      Host_.CutListMenu().FillMaterialBook();
      Lists_->ViewerShown = false;
      QProgressBar* bar = Widgets_->ProgressBar;
      wood.OnProgress = [bar] { bar->setValue(bar->value() + 1); };
      Lists_->CutClockTimer();
      wood.OnProgress = nullptr;
      // The project's report is Cut1's list until the next run: the viewer,
      // printing and the exports read it there.
      if (Lists_->ReportWritten) {
        cut.List = Lists_->Cut1.List;
        cut.MadeFrom(wood.Source);
        output.PrintCommands().ListIsOf(cut.List, std::string(Lists_->PrintName()) + " - " + output.PrintCommands().ProjectName());
      }
    }
    // The run is over once its list is made: a close given while the
    // viewer shows it is asked about at once, not once the viewer is closed.
    if (Lists_->ViewerShown) cut.ShowViewer();
    Host_.ShowSessionControls();
  });
}

TProjectPage::~TProjectPage() {
  // The session and the project session outlive the page: nothing they
  // call back may reach it.
  TSessionServices& s = Host_.Session().Services;
  Unhook(s.RefreshProjectList, this);
  Unhook(s.ReadShopRecord, this);
  Unhook(s.CloseProject, this);
  Unhook(s.AddCabinets, this);
  Host_.Projects().Changes.Forget(this);
  TProjectServices& ps = Host_.Projects().Services;
  Unhook(ps.ShowProjectTab, this);
  Unhook(ps.ArmCabinetLoadClock, this);
  Unhook(ps.ArmOpenRoomClock, this);
  Unhook(ps.ArmReFreshRoomClock, this);
  Unhook(ps.ArmReEnableGL, this);
  Unhook(ps.ShowSettingsPage, this);
  Unhook(ps.NoteEditor, this);
}

void TProjectPage::SetCutEngine(IProjectCutEngine* engine) {
  const TProjectCalculation old = *Lists_;
  TProjectSession& projects = Host_.Projects();
  Lists_ = std::make_unique<TProjectCalculation>(projects, Host_.Session(), Host_.XiDialog1(),
                                                 engine ? *engine : *NoCutEngine_, Host_.ShopRecord());
  // The run-mode flags outlive the engine change.
  Lists_->ProjectListMode = old.ProjectListMode;
  Lists_->ReportMode = old.ReportMode;
  Lists_->CutGroupFlags = old.CutGroupFlags;
  Lists_->Compression = old.Compression;
  Lists_->ShowEstimation = old.ShowEstimation;
  Lists_->DxfEnable = old.DxfEnable;
  Lists_->ListViewer = old.ListViewer;
  Lists_->DefaultSheetWidth = old.DefaultSheetWidth;
  Lists_->DefaultSheetLength = old.DefaultSheetLength;
  // The lists date their reports as the cut lists do.
  Lists_->Today = [this] { return Host_.CutListMenu().TodayText(); };
  Lists_->ArmCutClock = [this] { Host_.SessionTimer("CutClock")->start(); };
  Lists_->ArmNestClock = [this] { Host_.CncMenus().NestClock()->start(); };
  Lists_->ShowProjectTab = projects.Services.ShowProjectTab;
  Lists_->ProgressChanged = [this] {
    Widgets_->ProgressBar->setMaximum(std::max(1, Lists_->ProgressMax));
    Widgets_->ProgressBar->setValue(Lists_->ProgressPosition);
  };
}

void TProjectPage::RunCommand(const std::function<void()>& command) {
  command();
  Host_.ShowSessionControls();
}

bool TProjectPage::Filling() const { return Showing_ || Host_.Showing(); }

QWidget* TProjectPage::Control(const char* name) const {
  return Host_.Window().findChild<QWidget*>(QString::fromUtf8(name));
}

QProgressBar* TProjectPage::ProgressBar() const { return Widgets_->ProgressBar; }

void TProjectPage::ShowControls() {
  const bool wasShowing = Showing_;
  Showing_ = true;
  TProjectWidgets& w = *Widgets_;
  const TProjectControls& c = Host_.Projects().Controls;
  // Each entry's note is its list's hint while the list is open.
  auto fill = [this](TShadeComboBox* box, const std::vector<TListEntry>& items, int index) {
    if (!box) return;
    box->clear();
    for (const TListEntry& e : items) box->AddItemWithNote(Q(e.Text), Host_.Skin().Glyph(e.Image), Q(e.Hint));
    box->setCurrentIndex(index);
  };
  // The list names the open project; none while no project is open.
  fill(w.ProjectListing, c.ProjectListing, Host_.Projects().IsOpen() ? Host_.Session().Controls.ProjectIndex : -1);
  fill(w.CabinetList, c.CabinetList, c.CabinetIndex);

  w.Buttons["ShowCustomer"]->setChecked(c.CustomerVisible);
  w.Buttons["ShowShop"]->setChecked(c.ShopVisible);
  w.CustomerForm->setVisible(c.CustomerVisible);
  w.ShopForm->setVisible(c.ShopVisible);
  for (std::size_t i = 0; i < std::size(kCustomerEdits); ++i) w.Edits[kCustomerEdits[i].Name]->setText(Q(c.Customer[i]));
  for (std::size_t i = 0; i < std::size(kShopEdits); ++i) w.Edits[kShopEdits[i].Name]->setText(Q(c.Shop[i]));
  w.Edits["LaborCosts"]->setText(Q(c.LaborCosts));
  Host_.SessionAction("ShowCustShop")->setChecked(c.ShowCustShop);
  w.ProgressBar->setMaximum(std::max(1, Lists_->ProgressMax));
  w.ProgressBar->setValue(Lists_->ProgressPosition);
  Host_.BuilderMenu().EnableBuildActions();
  Showing_ = wasShowing;
}

}  // namespace trevona
