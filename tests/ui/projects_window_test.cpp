#include <cstring>
#include <sys/stat.h>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <set>

#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QComboBox>
#include <QDialog>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QTest>
#include <QStatusBar>
#include <QToolButton>
#include <QTimer>
#include <string>
#include <vector>

#include "dialogs/qt/FileForms.h"
#include "dialogs/qt/MessageForm.h"
#include "cabinet/qt/FractionForm.h"
#include "support/ByHand.h"
#include "support/StatusMessage.h"
#include "PagesWindow.h"
#include "RealBoxes.h"
#include "cabinet/CabinetSession.h"
#include "skin/qt/ShadeLists.h"
#include "cutlist/Cut.h"
#include "projects/ProjectCutList.h"
#include "projects/ProjectPrinting.h"
#include "projects/ProjectSession.h"
#include "room/RoomRecord.h"
#include "cabinet/PresetBuilder.h"
#include "ui/BuilderMenu.h"
#include "ui/CabinetPage.h"
#include "ui/CutListMenu.h"
#include "ui/InteriorTools.h"
#include "ui/OutputMenus.h"
#include "ui/SetupPage.h"
#include "ui/UnitMenu.h"

namespace trevona {
namespace {

class ProjectsWindow : public PagesWindow {
 protected:
  // Add Cabinets pressed and `typed` typed into the name box of the
  // program's own file form, then Enter.
  void TypeIntoAddCabinetsForm(const char* typed) {
    TypeIntoFileForm(typed, [this] {
      byhand::Press(Form->findChild<QToolButton*>("AddCabinets"));
      RunOut(Form->SessionTimer("CabinetLoadClock"));
    });
  }
  // `typed` typed into the name box of the program's own open form that
  // `open` brings up, then Enter.
  void TypeIntoFileForm(const QString& typed, const std::function<void()>& open) {
    TFileDialogForms forms;
    SetDefaultFileDialogPresenter(&forms);
    bool closed = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      TFileForm* form = TFileDialogForms::Form(false);
      if (!form || !form->isVisible() || QApplication::activeModalWidget() != form) return;
      watch.stop();
      QLineEdit* name = form->ComboBox1->lineEdit();
      byhand::Type(name, typed);
      QTest::keyClick(name, Qt::Key_Return);
      closed = !form->isVisible();
      if (form->isVisible()) form->done(0);  // fail rather than wait for a person
    });
    watch.start();
    open();
    SetDefaultFileDialogPresenter(&Files);
    EXPECT_TRUE(closed) << "the form stayed open";
  }
};

// What a project command says after No to the question about the project's
// first cabinet, Left.k3D, edited on screen, before it goes on.
const std::string kLeftSavedUsed =
    "The project's saved cabinet \"A1-Left.k3D\" will be used, not the change on screen, which is not saved in the "
    "project.";
// The question about the open project's cabinet edited on screen: it names
// the project Yes saves it into.
std::string CabinetUnsaved(const std::string& project) {
  return "This cabinet has not been saved, do you wish to save it into the project \"" + project + "\"?";
}

TEST_F(ProjectsWindow, AProjectFromTheProjectTab) {
  namespace fs = std::filesystem;
  for (auto [name, width] : {std::pair{"Left.k3D", 15.0}, {"Right.k3D", 21.0}}) {
    TCabinetRecord c = Cab();
    c.dims[Dim::CabinetWidth] = width;
    c.FileName.Set(name);
    ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / name, c));
  }
  auto* listing = Form->findChild<QComboBox*>("CabinetList");
  auto* projects = Form->findChild<QComboBox*>("ProjectListing");
  ASSERT_TRUE(listing && projects);
  EXPECT_EQ(listing->toolTip(), "Cabinet Listing For Project");
  EXPECT_EQ(projects->toolTip(), "Project Files Listings");

  Files.Selections.push_back(std::vector<fs::path>{Data / "Cabinets" / "Left.k3D", Data / "Cabinets" / "Right.k3D"});
  byhand::Press(Form->findChild<QToolButton*>("AddCabinets"));
  EXPECT_EQ(Files.Titles.back(), "Select Each Cabinet File With The Mouse Hold CTRL To Select Many Files At Once");
  ASSERT_EQ(listing->count(), 2);
  EXPECT_EQ(listing->itemText(1), "A2-Right.k3D");
  EXPECT_FALSE(Form->Setup().OpenFile2()->isEnabled());
  EXPECT_EQ(projects->currentText(), "Untitled.kpJ");
  RunOut(Form->SessionTimer("CabinetLoadClock"));
  EXPECT_EQ(Form->StatusPanel("StatusBar3", 1)->text(), "Left.k3D");

  // Choosing the second cabinet loads it into the editor.
  byhand::Choose(listing, 1);
  RunOut(Form->SessionTimer("CabinetLoadClock"));
  EXPECT_EQ(Form->StatusPanel("StatusBar3", 1)->text(), "Right.k3D");
  EXPECT_EQ(Cab().dims[Dim::CabinetWidth], 21.0);
  EXPECT_TRUE(Form->Session().CabinetFromProject());

  // The customer panel writes the project when it is hidden.
  auto* customer = Form->findChild<QToolButton*>("ShowCustomer");
  byhand::Press(customer);
  EXPECT_TRUE(Form->findChild<QGroupBox*>("CustomerForm")->isVisible());
  auto* last = Form->findChild<QLineEdit*>("LastName");
  EXPECT_EQ(last->text(), "Last");
  byhand::Type(last, "Walnut");
  byhand::Press(customer);
  EXPECT_FALSE(Form->findChild<QGroupBox*>("CustomerForm")->isVisible());
  auto read = std::make_unique<TProjectRecord>();
  ASSERT_TRUE(ReadProjectFile(Data / "Projects" / "Untitled.kpJ", *read));
  EXPECT_EQ(read->LastName.Get(), "Walnut");

  // A project cut list goes into Cut1 and its viewer.
  struct : IReportViewer {
    std::vector<TCutViewerContent> Shown;
    void ShowModal(const TCutViewerContent& row) override { Shown.push_back(row); }
  } viewer;
  Form->Cut1().Viewer = &viewer;
  // Every list carries today's date in the one form the job date is typed
  // in and the project list shows it, whatever the machine's locale.
  Form->CutListMenu().Today = [] { return QDate(2026, 12, 13); };
  byhand::Press(Form->findChild<QToolButton*>("FullJobCutList"));
  RunOut(Form->SessionTimer("CutClock"));
  ASSERT_EQ(viewer.Shown.size(), 1u);
  ASSERT_FALSE(viewer.Shown[0].Lines.empty());
  EXPECT_EQ(viewer.Shown[0].Lines[0], "Todays Date: 12/13/2026");
  EXPECT_EQ(Cab().dims[Dim::CabinetWidth], 21.0);  // the working cabinet is back
  ASSERT_TRUE(ByMenu("FaceCutList"));
  ASSERT_EQ(viewer.Shown.size(), 2u);
  ASSERT_FALSE(viewer.Shown[1].Lines.empty());
  EXPECT_EQ(viewer.Shown[1].Lines[0], "Todays Date: 12/13/2026");

  ASSERT_TRUE(ByMenu(Form->findChild<QAction*>("CloseProject")));
  EXPECT_EQ(listing->count(), 0);
  EXPECT_TRUE(Form->Setup().OpenFile2()->isEnabled());
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// The Project page's bar counts the items a project list works through,
// "N...Items" as it draws each step, and says "0%" before and after.
TEST_F(ProjectsWindow, TheProgressBarCountsTheItemsOfAProjectList) {
  ASSERT_NO_FATAL_FAILURE(AddCabinetToProject("Left.k3D"));
  auto* bar = Form->findChild<QProgressBar*>("ProgressBar");
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->isVisible());
  // The words of each picture the bar draws.
  struct TPainted : QObject {
    QProgressBar* Bar = nullptr;
    std::vector<std::string> Texts;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (watched == Bar && event->type() == QEvent::Paint) Texts.push_back(Bar->text().toStdString());
      return false;
    }
  } painted;
  painted.Bar = bar;
  bar->installEventFilter(&painted);
  EXPECT_EQ(bar->text().toStdString(), "0%");
  struct : IReportViewer {
    void ShowModal(const TCutViewerContent&) override {}
  } viewer;
  Form->Cut1().Viewer = &viewer;
  byhand::Press(Form->findChild<QToolButton*>("FullJobCutList"));
  RunOut(Form->SessionTimer("CutClock"));
  ASSERT_TRUE(test::WaitUntil([&] { return !painted.Texts.empty() && painted.Texts.back() == "0%"; }));
  bar->removeEventFilter(&painted);
  int counts = 0;
  for (const std::string& text : painted.Texts) {
    const bool count = text.size() > 8 && text.compare(text.size() - 8, 8, "...Items") == 0 &&
                       std::all_of(text.begin(), text.end() - 8, [](char c) { return c >= '0' && c <= '9'; });
    EXPECT_TRUE(count || text == "0%") << text;
    counts += count;
  }
  EXPECT_GT(counts, 0);
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// The default cabinet put in the editor over a project's third cabinet,
// after the project was closed or with it still open, is in no project:
// its cut list labels its parts as a library cabinet's, "A1", never with
// the slot of the cabinet it replaced. So is the third cabinet itself, left
// in the editor by Close Project.
struct TOutsideTheProject {
  const char* Name;
  bool CloseFirst;
  bool LoadDefault = true;
};
std::ostream& operator<<(std::ostream& out, const TOutsideTheProject& c) { return out << c.Name; }
class DefaultCabinetWindow : public PagesWindow, public ::testing::WithParamInterface<TOutsideTheProject> {};

TEST_P(DefaultCabinetWindow, IsListedAsNoProjectsCabinet) {
  ASSERT_NO_FATAL_FAILURE(AddCabinetsToProject({"One.k3D", "Two.k3D", "Three.k3D"}));
  auto* listing = Form->findChild<QComboBox*>("CabinetList");
  ASSERT_TRUE(listing && listing->count() == 3);
  byhand::Choose(listing, 2);
  RunOut(Form->SessionTimer("CabinetLoadClock"));
  ASSERT_EQ(Form->StatusPanel("StatusBar3", 1)->text(), "Three.k3D");

  struct : IReportViewer {
    std::vector<TCutViewerContent> Shown;
    void ShowModal(const TCutViewerContent& content) override { Shown.push_back(content); }
  } viewer;
  Form->Cut1().Viewer = &viewer;
  // The labels of the face frame list's part rows: the column after the
  // quantity.
  auto labels = [&] {
    std::set<std::string> found;
    if (!ByMenu("FaceCutList") || viewer.Shown.empty()) return found;
    for (const std::string& line : viewer.Shown.back().Lines) {
      if (line.size() < 14) continue;
      const QString label = QString::fromStdString(line.substr(6, 8)).trimmed();
      if (label.size() > 1 && label[0] == QLatin1Char('A') && label.mid(1).toInt() > 0) found.insert(label.toStdString());
    }
    return found;
  };
  ASSERT_EQ(labels(), std::set<std::string>{"A3"});
  if (GetParam().CloseFirst) {
    ASSERT_TRUE(ByMenu("CloseProject"));
  }
  if (GetParam().LoadDefault) {
    Boxes.Answers = {TBoxButton::Yes};  // "Load in empty frame cabinet?"
    ASSERT_TRUE(ByMenu("LoadFaceFrame"));
    ASSERT_TRUE(Boxes.Answers.empty());
  } else {
    ASSERT_EQ(Form->StatusPanel("StatusBar3", 1)->text(), "Three.k3D");
  }
  EXPECT_EQ(labels(), std::set<std::string>{"A1"});
  Form->Cut1().Viewer = nullptr;
  EXPECT_EQ(Boxes.Shown.size(), GetParam().LoadDefault ? 1u : 0u) << LastMessage();
}

INSTANTIATE_TEST_SUITE_P(Cases, DefaultCabinetWindow,
                         ::testing::Values(TOutsideTheProject{"ProjectClosed", true},
                                           TOutsideTheProject{"ProjectOpen", false},
                                           TOutsideTheProject{"ProjectClosedItsCabinetLeft", true, false}),
                         [](const ::testing::TestParamInfo<TOutsideTheProject>& info) {
                           return std::string(info.param.Name);
                         });

// A project cabinet changed (the rooms closed) and then saved into the
// library under a name of its own is the library's from then on: the
// project's Save keeps the project's cabinet as the project last had it,
// and says so on the status line, naming both.
TEST_F(ProjectsWindow, AProjectCabinetSavedIntoTheLibraryIsLeftOutOfTheProjectSaveWithAWord) {
  ASSERT_NO_FATAL_FAILURE(AddCabinetToProject("One.k3D"));
  const double width = Cab().dims[Dim::CabinetWidth];
  ASSERT_NE(width, 31);
  byhand::ShowPage(Form->PageControl(), "ToolBarB");
  RunOut(Form->SessionTimer("ToolBarBClock"));
  QComboBox* dims = Form->Cabinet().DimsSort();
  AnswerWhole(31);
  byhand::Choose(dims, dims->findText(QStringLiteral("Cabinet Width")));
  ASSERT_EQ(Cab().dims[Dim::CabinetWidth], 31);
  auto* cabinets = Form->findChild<QComboBox*>("CabinetList");
  ASSERT_EQ(cabinets->currentText().toStdString(), "A1-One.k3D");
  Files.Answers.push_back(Data / "Cabinets" / "Copy.k3D");
  ASSERT_TRUE(ByMenu("SaveFile"));
  ASSERT_TRUE(Boxes.Shown.empty()) << LastMessage();
  // The editor's cabinet is Copy.k3D now, not the project's A1: neither the
  // project's list nor the Position list names A1 as the one edited.
  EXPECT_EQ(cabinets->currentText().toStdString(), "");
  auto* positions = Form->findChild<QComboBox*>("PositionList");
  EXPECT_EQ(positions->currentText().toStdString(), "") << "as the save leaves it";
  // The Position tab's set-up runs on its clock: the list is read again
  // once the clock has run, as a person reads it, and still names none.
  byhand::ShowPage(Form->PageControl(), "ToolBarE");
  RunOut(Form->SessionTimer("ToolBarEClock"));
  ASSERT_TRUE(test::WaitPastPostedEvents());
  EXPECT_EQ(positions->currentText().toStdString(), "") << "once the Position tab's clock has run";
  byhand::ShowPage(Form->PageControl(), "ToolBarB");

  byhand::Press(Form->findChild<QToolButton*>("QuickJobSave"));
  const QString said = QStringLiteral("Saved \"Untitled.kpJ\" without \"Copy.k3D\", which is not one of its cabinets.");
  EXPECT_EQ(test::ShownStatusMessage(*Form, said), said);
  auto project = std::make_unique<TProjectRecord>();
  ASSERT_TRUE(ReadProjectFile(Data / "Projects" / "Untitled.kpJ", *project));
  EXPECT_EQ(project->FileName[0].Get(), "One.k3D");
  EXPECT_EQ(project->Dims[Dim::CabinetWidth][0], width);
  TCabinetRecord copy{};
  ASSERT_TRUE(ReadCabinetFile(Data / "Cabinets" / "Copy.k3D", copy));
  EXPECT_EQ(copy.dims[Dim::CabinetWidth], 31);
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// File > Open Project File with the project's whole path typed into the
// form's name box: the project opens, and is its own file from then on:
// the Project tab's Save writes it there and says so, as after a pick in
// the form's list. A project in the projects folder and one in a folder
// of its own.
TEST_F(ProjectsWindow, AProjectOpenedByItsWholePathTypedIsSavedUnderItsName) {
  namespace fs = std::filesystem;
  ASSERT_NO_FATAL_FAILURE(AddCabinetsToProject({"One.k3D", "Two.k3D"}));
  byhand::Press(Form->findChild<QToolButton*>("QuickJobSave"));
  ASSERT_TRUE(Boxes.Shown.empty()) << LastMessage();
  const fs::path untitled = Data / "Projects" / "Untitled.kpJ";
  fs::create_directories(Root / "Jobs");
  const fs::path jobs[] = {Data / "Projects" / "Kitchen.kpJ", Root / "Jobs" / "Bath.kpJ"};
  for (const fs::path& job : jobs) {
    SCOPED_TRACE(job.string());
    fs::copy_file(untitled, job, fs::copy_options::overwrite_existing);
    TypeIntoFileForm(QString::fromStdString(job.string()), [this] {
      ASSERT_TRUE(ByMenu("OpenJobFile"));
      RunOut(Form->SessionTimer("OpenJobClock"));
    });
    ASSERT_TRUE(Boxes.Shown.empty()) << LastMessage();
    ASSERT_EQ(Form->findChild<QComboBox*>("CabinetList")->currentText().toStdString(), "A1-One.k3D");
    const QString said = QStringLiteral("Saved the project \"%1\".").arg(QString::fromStdString(job.filename().string()));
    Form->statusBar()->clearMessage();
    byhand::Press(Form->findChild<QToolButton*>("QuickJobSave"));
    EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
    EXPECT_EQ(test::ShownStatusMessage(*Form, said), said);
    EXPECT_TRUE(fs::is_regular_file(job));
    Boxes.Shown.clear();
  }
}

// The views of the project as each command leaves them, in inches and in
// millimetres. A note attached to the cabinet chosen in the Position list
// shows in that list's note at once, the Position tab still in front; the
// cabinet's width typed and the project saved, both lists' notes give the
// new size, and the status line says the project was saved.
struct TViewUnit {
  const char* Name;
  bool Millimetres;
  int Typed;      // the new width as typed in the unit shown
  double Inches;  // what it stands for
};
std::ostream& operator<<(std::ostream& out, const TViewUnit& u) { return out << u.Name; }
class ProjectViewsWindow : public PagesWindow, public ::testing::WithParamInterface<TViewUnit> {
 protected:
  // A length as the lists show it: without the blank a whole inch keeps.
  std::string Shown(double inches) {
    std::string text = Form->Fraction1().LengthText(inches);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  // The note a cabinet's list entry gives: the note, then its sizes.
  std::string NoteWithSizes(const char* note, double width) {
    const TCabinetRecord& c = Cab();
    return std::string(note) + " " + Shown(width) + " x " + Shown(c.dims[Dim::CabinetHeight]) + " x " +
           Shown(c.dims[Dim::CabinetDepth]);
  }
};

TEST_P(ProjectViewsWindow, ANoteAndASavedSizeShowInBothListsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(AddCabinetsToProject({"One.k3D", "Two.k3D"}));
  if (GetParam().Millimetres) {
    ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
    ASSERT_EQ(Form->Fraction1().UnitMode(), TUnitMode::Millimetres);
  }
  auto* positions = Form->findChild<QComboBox*>("PositionList");
  auto* cabinets = Form->findChild<QComboBox*>("CabinetList");
  ASSERT_TRUE(positions && cabinets);
  byhand::ShowPage(Form->PageControl(), "ToolBarE");
  RunOut(Form->SessionTimer("ToolBarEClock"));
  ASSERT_EQ(positions->count(), 2);
  byhand::Choose(positions, 1);
  RunOut(Form->SessionTimer("CabinetLoadClock"));
  ASSERT_EQ(Form->StatusPanel("StatusBar3", 1)->text(), "Two.k3D");

  ASSERT_NO_FATAL_FAILURE(AttachNote(QStringLiteral("Sink")));
  ASSERT_EQ(Form->PageControl()->currentWidget()->objectName(), "ToolBarE");
  const double width = Cab().dims[Dim::CabinetWidth];
  EXPECT_EQ(NoteShownFor(positions, 1).toStdString(), NoteWithSizes("Sink", width));
  EXPECT_EQ(NoteShownFor(positions, 0).toStdString(), "");

  AnswerWhole(GetParam().Typed);
  byhand::ShowPage(Form->PageControl(), "ToolBarB");
  RunOut(Form->SessionTimer("ToolBarBClock"));
  QComboBox* dims = Form->Cabinet().DimsSort();
  byhand::Choose(dims, dims->findText(QStringLiteral("Cabinet Width")));
  ASSERT_NEAR(Cab().dims[Dim::CabinetWidth], GetParam().Inches, 1e-9);
  byhand::ShowPage(Form->PageControl(), "ToolBarC");
  byhand::Press(Form->findChild<QToolButton*>("QuickJobSave"));
  const QString said = QStringLiteral("Saved the project \"Untitled.kpJ\".");
  EXPECT_EQ(test::ShownStatusMessage(*Form, said), said);
  const std::string saved = NoteWithSizes("Sink", Cab().dims[Dim::CabinetWidth]);
  EXPECT_EQ(NoteShownFor(cabinets, 1).toStdString(), saved);
  EXPECT_EQ(NoteShownFor(positions, 1).toStdString(), saved);
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

INSTANTIATE_TEST_SUITE_P(Units, ProjectViewsWindow,
                         ::testing::Values(TViewUnit{"Inches", false, 31, 31},
                                           TViewUnit{"Millimetres", true, 800, 800 * InchPerMillimetre}),
                         [](const ::testing::TestParamInfo<TViewUnit>& info) { return std::string(info.param.Name); });

// A note on a project cabinet gives its sizes in the unit just chosen:
// Views > Fractions/Metric shows both cabinet lists' notes in millimetres
// at once, and chosen again in inches, with no other command between.
TEST_F(ProjectsWindow, TheListsNotesFollowAUnitSwitchAtOnce) {
  ASSERT_NO_FATAL_FAILURE(AddCabinetsToProject({"One.k3D", "Two.k3D"}));
  ASSERT_NO_FATAL_FAILURE(AttachNote(QStringLiteral("Sink")));
  auto* cabinets = Form->findChild<QComboBox*>("CabinetList");
  auto* positions = Form->findChild<QComboBox*>("PositionList");
  ASSERT_TRUE(cabinets && positions);
  const auto note = [this] {
    const TCabinetRecord& c = Cab();
    auto shown = [this](double inches) {
      std::string text = Form->Fraction1().LengthText(inches);
      return text.erase(text.find_last_not_of(' ') + 1);
    };
    return "Sink " + shown(c.dims[Dim::CabinetWidth]) + " x " + shown(c.dims[Dim::CabinetHeight]) + " x " +
           shown(c.dims[Dim::CabinetDepth]);
  };
  const std::string inches = note();
  EXPECT_EQ(inches, "Sink 24 x 34 1/2 x 24");  // one blank after a whole inch
  ASSERT_EQ(NoteShownFor(cabinets, 0).toStdString(), inches);
  for (TUnitMode mode : {TUnitMode::Millimetres, TUnitMode::Fractions}) {
    ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
    ASSERT_EQ(Form->Fraction1().UnitMode(), mode);
    EXPECT_EQ(NoteShownFor(cabinets, 0).toStdString(), note());
    EXPECT_EQ(NoteShownFor(positions, 0).toStdString(), note());
  }
  EXPECT_EQ(note(), inches);
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// The darkest ink of `label` as the window draws it (0 black, 255 white).
int DarkestInk(TMainForm& form, QLabel* label) {
  const QImage picture = test::DrawnPicture(form, *label, label->contentsRect());
  int darkest = 256;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) darkest = std::min(darkest, qGray(picture.pixel(x, y)));
  return darkest;
}

// "Library:" greys with the library list while a project is open: its
// letters are drawn in a far lighter ink than while the list can be used.
TEST_F(ProjectsWindow, ACaptionGreysWithTheListItNames) {
  auto* caption = Form->findChild<QLabel*>("Label11");
  ASSERT_NE(caption, nullptr);
  byhand::ShowPage(Form->PageControl(), "ToolBarA");
  ASSERT_TRUE(Form->Setup().LibraryListing()->isEnabled());
  const int usable = DarkestInk(*Form, caption);
  ASSERT_NO_FATAL_FAILURE(AddCabinetToProject("Left.k3D"));
  byhand::ShowPage(Form->PageControl(), "ToolBarA");
  ASSERT_FALSE(Form->Setup().LibraryListing()->isEnabled());
  EXPECT_GT(DarkestInk(*Form, caption) - usable, 60) << "greyed " << DarkestInk(*Form, caption) << ", usable " << usable;
}

// The project box names the open project and nothing while none is open:
// at the start (a project file in the folder), after Close, and after a new
// project whose files were not chosen. The status line says what became of
// the project and keeps no words of one that has gone. Attach Project
// Information shows the customer as typed in the project's note.
class ProjectBoxWindow : public PagesWindow {
 protected:
  void PrepareData() override {
    ASSERT_TRUE(WriteFileAtomic(Data / "Projects" / "Kitchen1.kpJ", std::string(16, '\0')));
  }
};

TEST_F(ProjectBoxWindow, NamesOnlyTheOpenProjectAndTheStatusLineFollows) {
  auto* projects = Form->findChild<QComboBox*>("ProjectListing");
  auto* cabinets = Form->findChild<QComboBox*>("CabinetList");
  ASSERT_TRUE(projects && cabinets);
  ASSERT_GE(projects->findText("Kitchen1.kpJ"), 0);
  EXPECT_EQ(projects->currentText().toStdString(), "");

  ASSERT_NO_FATAL_FAILURE(AddCabinetToProject("Left.k3D"));
  Files.Answers.push_back(Data / "Projects" / "Job.kpJ");
  ASSERT_TRUE(ByMenu("SaveJobAs"));
  EXPECT_EQ(projects->currentText().toStdString(), "Job.kpJ");
  QString said = QStringLiteral("Saved the project \"Job.kpJ\".");
  EXPECT_EQ(test::ShownStatusMessage(*Form, said), said);

  byhand::ShowPage(Form->PageControl(), "ToolBarC");
  byhand::Press(Form->findChild<QToolButton*>("ShowCustomer"));
  byhand::Type(Form->findChild<QLineEdit*>("FirstName"), QStringLiteral("Ada"));
  ASSERT_TRUE(ByMenu("AttachProjectNote"));
  const int job = projects->findText("Job.kpJ");
  ASSERT_GE(job, 0);
  EXPECT_EQ(NoteShownFor(projects, job).left(16).toStdString(), "Ada Last: Date: ");

  ASSERT_TRUE(ByMenu("CloseProject"));
  EXPECT_EQ(projects->currentText().toStdString(), "");
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "");

  Files.Answers.push_back(Data / "Projects" / "Job.kpJ");
  byhand::Press(Form->findChild<QToolButton*>("OpenProject"));
  RunOut(Form->SessionTimer("OpenJobClock"));
  RunOut(Form->SessionTimer("OpenRoomClock"));
  RunOut(Form->SessionTimer("CabinetLoadClock"));
  RunOut(Form->SessionTimer("ReEnableGL"));
  EXPECT_EQ(projects->currentText().toStdString(), "Job.kpJ");
  said = QStringLiteral("Opened the project \"Job.kpJ\".");
  EXPECT_EQ(test::ShownStatusMessage(*Form, said), said);

  Boxes.Answers = {TBoxButton::Yes};  // start a new project
  Files.Selections.push_back(std::nullopt);
  ASSERT_TRUE(ByMenu("NewJobOrAdd"));
  ASSERT_TRUE(Boxes.Answers.empty());
  EXPECT_EQ(cabinets->count(), 0);
  EXPECT_EQ(projects->currentText().toStdString(), "");
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "");
  EXPECT_EQ(Boxes.Shown.size(), 1u) << LastMessage();  // the new project's question
}

// Picking another project in the list while a cabinet of the open one was
// changed asks as the exit does; "Yes" saves the change into its project
// before the other one opens.
TEST_F(ProjectsWindow, PickingAnotherProjectAsksAboutTheUnsavedChange) {
  namespace fs = std::filesystem;
  for (const char* name : {"Left.k3D", "Right.k3D"}) {
    TCabinetRecord c = Cab();
    c.FileName.Set(name);
    ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / name, c));
  }
  Files.Selections.push_back(std::vector<fs::path>{Data / "Cabinets" / "Left.k3D", Data / "Cabinets" / "Right.k3D"});
  byhand::Press(Form->findChild<QToolButton*>("AddCabinets"));
  RunOut(Form->SessionTimer("CabinetLoadClock"));
  Files.Answers.push_back(Data / "Projects" / "JobB.kpJ");
  ASSERT_TRUE(ByMenu(Form->findChild<QAction*>("SaveJobAs")));
  auto* projects = Form->findChild<QComboBox*>("ProjectListing");
  auto* cabinets = Form->findChild<QComboBox*>("CabinetList");
  ASSERT_TRUE(projects && cabinets);
  ASSERT_EQ(projects->currentText(), "JobB.kpJ");
  byhand::Choose(cabinets, 1);
  RunOut(Form->SessionTimer("CabinetLoadClock"));
  byhand::ShowPage(Form->PageControl(), "ToolBarB");
  RunOut(Form->SessionTimer("ToolBarBClock"));
  QComboBox* dims = Form->Cabinet().DimsSort();
  ASSERT_EQ(dims->currentText(), QStringLiteral("Cabinet Width"));
  AnswerWhole(33);
  QTest::keyClick(dims, Qt::Key_Return);
  ASSERT_EQ(Cab().dims[Dim::CabinetWidth], 33);

  byhand::ShowPage(Form->PageControl(), "ToolBarC");
  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::Yes};
  byhand::Choose(projects, projects->findText("Untitled.kpJ"));
  EXPECT_TRUE(Boxes.Answers.empty());
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Message, CabinetUnsaved("JobB.kpJ"));
  RunOut(Form->SessionTimer("ProjectListChangeClock"));
  EXPECT_EQ(Form->Projects().SaveJob.FileName, "Untitled.kpJ");
  auto jobB = std::make_unique<TProjectRecord>();
  ASSERT_TRUE(ReadProjectFile(Data / "Projects" / "JobB.kpJ", *jobB));
  EXPECT_EQ(jobB->Dims[Dim::CabinetWidth][1], 33);
}

// A project of A1-Base18.k3D; New, "No" (add to it), and Base18.k3D and
// Base24.k3D picked: Base24.k3D is added, written and shown in both cabinet
// lists, and the warning names Base18.k3D as left out. Then "Base30" typed
// into the name box of the program's own file form and Enter: that cabinet
// is the one added.
TEST_F(ProjectsWindow, WhatAddCabinetsAddsIsWrittenAndShown) {
  namespace fs = std::filesystem;
  ASSERT_NO_FATAL_FAILURE(AddCabinetToProject("Base18.k3D"));
  for (const char* name : {"Base24.k3D", "Base30.k3D"}) {
    TCabinetRecord c = Cab();
    c.FileName.Set(name);
    ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / name, c));
  }
  auto* cabinets = Form->findChild<QComboBox*>("CabinetList");
  auto* positions = Form->findChild<QComboBox*>("PositionList");
  ASSERT_TRUE(cabinets && positions);
  const auto listed = [](QComboBox* box) {
    std::vector<std::string> texts;
    for (int i = 0; i < box->count(); ++i) texts.push_back(box->itemText(i).toStdString());
    return texts;
  };
  const auto inFile = [this] {
    auto read = std::make_unique<TProjectRecord>();
    std::vector<std::string> names;
    if (!ReadProjectFile(Data / "Projects" / "Untitled.kpJ", *read)) return names;
    for (int i = 0; i < read->Count(); ++i) names.push_back(read->FileName[i].Get());
    return names;
  };

  Boxes.Answers = {TBoxButton::No, TBoxButton::Ok};  // add to this project; the warning read
  Files.Selections.push_back(std::vector<fs::path>{Data / "Cabinets" / "Base18.k3D", Data / "Cabinets" / "Base24.k3D"});
  byhand::Press(Form->findChild<QToolButton*>("AddCabinets"));
  RunOut(Form->SessionTimer("CabinetLoadClock"));
  ASSERT_TRUE(Boxes.Answers.empty());
  EXPECT_EQ(LastMessage().rfind("Duplicate file names are not allowed in the project and thus are ignored.", 0), 0u);
  EXPECT_NE(LastMessage().find("Already in the project, not added: \"Base18.k3D\"."), std::string::npos) << LastMessage();
  const std::vector<std::string> two = {"A1-Base18.k3D", "A2-Base24.k3D"};
  EXPECT_EQ(listed(cabinets), two);
  EXPECT_EQ(listed(positions), two);
  EXPECT_EQ(inFile(), (std::vector<std::string>{"Base18.k3D", "Base24.k3D"}));

  Boxes.Answers = {TBoxButton::No};
  TypeIntoAddCabinetsForm("Base30");
  EXPECT_EQ(LastMessage().find("You selected no cabinet file(s)"), std::string::npos) << LastMessage();
  const std::vector<std::string> three = {"A1-Base18.k3D", "A2-Base24.k3D", "A3-Base30.k3D"};
  EXPECT_EQ(listed(cabinets), three);
  EXPECT_EQ(listed(positions), three);
  EXPECT_EQ(inFile(), (std::vector<std::string>{"Base18.k3D", "Base24.k3D", "Base30.k3D"}));
}

// A library cabinet in the editor; Add Cabinets from another folder,
// refused for a folder picked with that folder's cabinet of the same name,
// leaves the library on that folder. The Setup page's Save then asks for
// the file through Save As, and neither cabinet file is written.
TEST_F(ProjectsWindow, AfterARefusedAddFromAnotherFolderSaveAsksForTheFile) {
  namespace fs = std::filesystem;
  ASSERT_NO_FATAL_FAILURE(OpenCabinetFile(Cab(), "Base.k3D"));
  const fs::path mine = Data / "Cabinets" / "Base.k3D", other = Root / "Other" / "Base.k3D";
  fs::create_directories(Root / "Other" / "Doors");
  TCabinetRecord wide = Cab();
  wide.dims[Dim::CabinetWidth] = 40;
  ASSERT_TRUE(WriteCabinetFile(other, wide));
  const auto mineBytes = ReadWholeFile(mine), otherBytes = ReadWholeFile(other);
  ASSERT_TRUE(mineBytes && otherBytes);

  Boxes.Answers = {TBoxButton::Ok};
  Files.Selections.push_back(std::vector<fs::path>{other, Root / "Other" / "Doors"});
  byhand::Press(Form->findChild<QToolButton*>("AddCabinets"));
  ASSERT_TRUE(Boxes.Answers.empty());
  EXPECT_EQ(LastMessage(), "Cannot select a folder, must be a cabinet. No cabinet was added.");
  ASSERT_TRUE(fs::equivalent(Form->Session().LibraryFolder, Root / "Other"));
  ASSERT_EQ(Form->StatusPanel("StatusBar3", 1)->text().toStdString(), "Base.k3D");

  Files.Answers.push_back(std::nullopt);  // Save As cancelled
  const std::size_t asked = Files.Titles.size();
  byhand::Press(Form->Setup().QuickSave());
  EXPECT_EQ(Files.Titles.size(), asked + 1) << "Save As was not asked";
  EXPECT_EQ(Files.Titles.back(), "Save Cabinet File As...");
  EXPECT_TRUE(ReadWholeFile(other) == otherBytes) << "Save wrote the other folder's Base.k3D";
  EXPECT_TRUE(ReadWholeFile(mine) == mineBytes) << "Save wrote the cabinet's own file unasked";
}

// A folder's name typed among the cabinets Add Cabinets picks, "Sub" and
// "Sub.k3D" (a folder named as a cabinet file): the box says a folder was
// picked, and the project stays as it was.
TEST_F(ProjectsWindow, AFolderTypedAmongThePickedCabinetsIsSaidToBeAFolder) {
  namespace fs = std::filesystem;
  ASSERT_NO_FATAL_FAILURE(AddCabinetToProject("Base18.k3D"));
  for (const char* folder : {"Sub", "Sub.k3D"}) {
    SCOPED_TRACE(folder);
    fs::create_directories(Data / "Cabinets" / folder);
    Boxes.Answers = {TBoxButton::No, TBoxButton::Ok};  // add to this project; the refusal read
    TypeIntoAddCabinetsForm(folder);
    EXPECT_TRUE(Boxes.Answers.empty());
    EXPECT_EQ(LastMessage(), "Cannot select a folder, must be a cabinet. No cabinet was added.");
    EXPECT_EQ(Form->findChild<QComboBox*>("CabinetList")->count(), 1);
  }
}

// Escape, or the window's close, on Add Cabinets' question "Would you like
// to start a new project?" answers neither Yes nor No: no form to pick
// cabinets opens, and the project stays as it was.
TEST_F(ProjectsWindow, EscapeOnTheNewProjectQuestionDoesNothing) {
  using test::TBoxStep;
  ASSERT_NO_FATAL_FAILURE(AddCabinetToProject("Left.k3D"));
  for (const TBoxStep step : {TBoxStep::Escape, TBoxStep::CloseWindow}) {
    SCOPED_TRACE(test::StepName(step));
    test::TRealBoxes boxes(&Boxes);
    boxes.Steps = {step};
    const std::size_t dialogs = Files.Titles.size();
    Files.Selections.push_back(std::nullopt);  // a form that opened is cancelled
    byhand::Press(Form->findChild<QToolButton*>("AddCabinets"));
    RunOut(Form->SessionTimer("CabinetLoadClock"));
    ASSERT_TRUE(test::WaitPastPostedEvents());
    Files.Selections.clear();
    EXPECT_TRUE(boxes.Steps.empty());
    ASSERT_EQ(boxes.Shown.size(), 1u) << (boxes.Shown.empty() ? std::string() : boxes.Shown.back());
    EXPECT_EQ(boxes.Shown[0].rfind("Would you like to start a new project?", 0), 0u) << boxes.Shown[0];
    EXPECT_EQ(Files.Titles.size(), dialogs) << "the form \"" << Files.Titles.back() << "\" opened";
    EXPECT_EQ(Form->Projects().Project().Count(), 1);
    EXPECT_EQ(Form->findChild<QComboBox*>("CabinetList")->count(), 1);
  }
}

// A damaged project file chosen with the Project tab's Open: a cabinet
// count beyond the limit or other than the cabinets the file holds (an
// empty slot counted, or a count of 0 over a cabinet), or a labour cost
// that is no number. Each is refused in words that name the file and the
// damage; the project open before stays in the lists, and neither file
// changes.
TEST_F(ProjectsWindow, ADamagedProjectFileIsRefusedAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(AddCabinetToProject("Left.k3D"));
  Files.Answers.push_back(Data / "Projects" / "Job.kpJ");
  ASSERT_TRUE(ByMenu("SaveJobAs"));
  struct TCase {
    std::int32_t Count;
    double Labour;
    const char* Damage;
  } cases[] = {
      {2000000000, 0, "it gives its cabinet count as 2000000000, and a project holds 0 to 50 cabinets."},
      {2, 0, "it gives its cabinet count as 2, and it holds 1 cabinet."},
      {0, 0, "it gives its cabinet count as 0, and it holds 1 cabinet."},
      {1, std::numeric_limits<double>::quiet_NaN(), "its labour cost is not a number, which the program cannot price with."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Damage);
    auto damaged = std::make_unique<TProjectRecord>();
    ASSERT_TRUE(ReadProjectFile(Data / "Projects" / "Job.kpJ", *damaged));
    damaged->CabinetCount = c.Count;
    damaged->LaborCost = c.Labour;
    ASSERT_TRUE(WriteProjectFile(Data / "Projects" / "Counted.kpJ", *damaged));
    const auto job = ReadWholeFile(Data / "Projects" / "Job.kpJ");
    const auto counted = ReadWholeFile(Data / "Projects" / "Counted.kpJ");
    ASSERT_TRUE(job && counted);

    Boxes.Answers = {TBoxButton::Ok};
    Files.Answers.push_back(Data / "Projects" / "Counted.kpJ");
    byhand::ShowPage(Form->PageControl(), "ToolBarC");
    byhand::Press(Form->findChild<QToolButton*>("OpenProject"));
    RunOut(Form->SessionTimer("OpenJobClock"));
    ASSERT_TRUE(test::WaitPastPostedEvents());
    EXPECT_TRUE(Boxes.Answers.empty());
    EXPECT_EQ(LastMessage(), std::string("The project \"Counted.kpJ\" cannot be opened. The file \"Counted.kpJ\" is "
                                         "damaged: ") + c.Damage);
    EXPECT_EQ(Form->findChild<QComboBox*>("ProjectListing")->currentText().toStdString(), "Job.kpJ");
    auto* cabinets = Form->findChild<QComboBox*>("CabinetList");
    ASSERT_EQ(cabinets->count(), 1);
    EXPECT_EQ(cabinets->itemText(0).toStdString(), "A1-Left.k3D");
    EXPECT_EQ(ReadWholeFile(Data / "Projects" / "Job.kpJ"), job);
    EXPECT_EQ(ReadWholeFile(Data / "Projects" / "Counted.kpJ"), counted);
  }
}

// "No" to replacing another project's file: the buttons that save leave
// that file byte for byte and say how to save the new project.
TEST_F(ProjectsWindow, ANewProjectRefusedAnotherFileLeavesItAlone) {
  namespace fs = std::filesystem;
  for (const char* name : {"Left.k3D", "Right.k3D"}) {
    TCabinetRecord c = Cab();
    c.FileName.Set(name);
    ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / name, c));
  }
  auto button = [&](const char* name) {
    auto* b = Form->findChild<QToolButton*>(name);
    EXPECT_NE(b, nullptr) << name;
    return b;
  };
  auto press = [&](const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); };
  Files.Selections.push_back(std::vector<fs::path>{Data / "Cabinets" / "Left.k3D"});
  press("AddCabinets");
  RunOut(Form->SessionTimer("CabinetLoadClock"));
  const fs::path other = Data / "Projects" / "Untitled.kpJ";
  const auto before = ReadWholeFile(other);
  ASSERT_TRUE(before);

  Boxes.Answers = {TBoxButton::Yes, TBoxButton::No};
  Files.Selections.push_back(std::vector<fs::path>{Data / "Cabinets" / "Left.k3D", Data / "Cabinets" / "Right.k3D"});
  press("AddCabinets");
  RunOut(Form->SessionTimer("CabinetLoadClock"));
  ASSERT_EQ(Form->findChild<QComboBox*>("CabinetList")->count(), 2);

  struct Step {
    const char* what;
    std::vector<TBoxButton> answers;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"quick save", {TBoxButton::Ok}, [&] { press("QuickJobSave"); }},
      {"customer panel", {TBoxButton::Ok}, [&] {  // shown, then hidden, from the keyboard
         QTest::keyClick(button("ShowCustomer"), Qt::Key_Space);
         QTest::keyClick(button("ShowCustomer"), Qt::Key_Space);
       }},
      {"delete", {TBoxButton::Yes, TBoxButton::Ok}, [&] { press("DeleteCabinet"); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Boxes.Answers.assign(s.answers.begin(), s.answers.end());
    const std::size_t shown = Boxes.Shown.size();
    s.act();
    EXPECT_TRUE(Boxes.Answers.empty());
    EXPECT_EQ(Boxes.Shown.size(), shown + s.answers.size());
    EXPECT_NE(LastMessage().find("Save Project File As..."), std::string::npos) << LastMessage();
    EXPECT_EQ(ReadWholeFile(other), before);
  }
}

// The box that asks before a cabinet leaves the project, answered from the
// keyboard: the key goes to the button that has the focus, Escape to "No".
TEST_F(ProjectsWindow, TheDeleteQuestionAnsweredByKeysKeepsTheCabinet) {
  AddCabinetToProject("Left.k3D");
  Boxes.Answers = {TBoxButton::No};  // add to the open project
  AddCabinetToProject("Right.k3D");
  ASSERT_EQ(Form->Projects().Project().Count(), 2);
  TQtMessagePresenter real;
  SetDefaultMessagePresenter(&real);
  struct Case {
    const char* what;
    std::vector<Qt::Key> keys;
  };
  const Case cases[] = {{"Tab, Enter", {Qt::Key_Tab, Qt::Key_Return}}, {"Escape", {Qt::Key_Escape}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string asked;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      watch.stop();
      asked = box->MessageLabel()->text().toStdString();
      for (Qt::Key key : c.keys) QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
      if (box->isVisible()) {  // the keys answered nothing: fail rather than wait for a person
        ADD_FAILURE() << "the box is still open";
        box->done(0);
      }
    });
    watch.start(10);
    byhand::Press(Form->findChild<QToolButton*>("DeleteCabinet"));
    EXPECT_NE(asked.find("delete this cabinet from project?"), std::string::npos) << asked;
    EXPECT_EQ(Form->Projects().Project().Count(), 2);
    EXPECT_EQ(Form->findChild<QComboBox*>("CabinetList")->count(), 2);
  }
  SetDefaultMessagePresenter(&Boxes);
}

// A cabinet chosen in the Project tab's list and deleted (Yes): the
// project file keeps the others in order and holds the deleted cabinet's
// file name nowhere, not even in a slot given up or left over from a
// larger project closed before. The first, middle and last cabinet, each
// of a new project of three.
TEST_F(ProjectsWindow, ADeletedCabinetsNameIsLeftNowhereInTheProjectFile) {
  namespace fs = std::filesystem;
  const char* names[] = {"Left.k3D", "Middle.k3D", "Right.k3D"};
  const fs::path job = Data / "Projects" / "Untitled.kpJ";
  // A project of six closed first: its last three slots held these names.
  ASSERT_NO_FATAL_FAILURE(AddCabinetsToProject({"One.k3D", "Two.k3D", "Three.k3D", names[0], names[1], names[2]}));
  for (int deleted = 0; deleted < 3; ++deleted) {
    SCOPED_TRACE(names[deleted]);
    if (Form->Projects().IsOpen()) {
      ASSERT_TRUE(ByMenu("CloseProject"));
    }
    if (fs::exists(job)) Boxes.Answers = {TBoxButton::Yes};  // the scratch project replaced
    ASSERT_NO_FATAL_FAILURE(AddCabinetsToProject({names[0], names[1], names[2]}));
    ASSERT_TRUE(Boxes.Answers.empty()) << LastMessage();
    byhand::ShowPage(Form->PageControl(), "ToolBarC");
    auto* list = Form->findChild<QComboBox*>("CabinetList");
    byhand::Choose(list, deleted);
    RunOut(Form->SessionTimer("CabinetLoadClock"));
    Boxes.Answers = {TBoxButton::Yes};
    byhand::Press(Form->findChild<QToolButton*>("DeleteCabinet"));
    ASSERT_TRUE(Boxes.Answers.empty()) << LastMessage();
    RunOut(Form->SessionTimer("CabinetLoadClock"));
    auto read = std::make_unique<TProjectRecord>();
    ASSERT_TRUE(ReadProjectFile(job, *read));
    std::vector<std::string> kept;
    for (int i = 0; i < read->Count(); ++i) kept.push_back(read->FileName[i].Get());
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i)
      if (i != deleted) expected.push_back(names[i]);
    EXPECT_EQ(kept, expected);
    const auto bytes = ReadWholeFile(job);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->find(names[deleted]), std::string::npos) << "the file still holds the deleted cabinet's name";
  }
}

// File > Save Project File As... in the program's own form: a name with a
// space is refused, the form stays with the name selected, and the name
// typed over it saves the project.
TEST_F(ProjectsWindow, ARefusedProjectNameIsCorrectedInTheFormThatStays) {
  namespace fs = std::filesystem;
  AddCabinetToProject("Left.k3D");
  TFileDialogForms forms;
  SetDefaultFileDialogPresenter(&forms);
  Boxes.Answers = {TBoxButton::Ok};  // the name error
  std::vector<std::string> steps;
  QTimer watch;
  watch.setInterval(10);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    TFileForm* form = TFileDialogForms::Form(true);
    if (!form || !form->isVisible() || QApplication::activeModalWidget() != form) return;
    watch.stop();
    QWidget* name = form->focusWidget();
    ASSERT_NE(name, nullptr);
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, "Miller Kitchen");
    QTest::keyClick(name, Qt::Key_Return);
    steps.push_back(form->isVisible() ? "stayed" : "closed");
    if (!form->isVisible()) return;
    steps.push_back(form->ComboBox1->lineEdit()->selectedText().toStdString());
    // The next keys go to the form, over the selected name.
    QTest::keyClicks(form->focusWidget(), "MillerKitchen");
    QTest::keyClick(form->focusWidget(), Qt::Key_Return);
    steps.push_back(form->isVisible() ? "stayed" : "closed");
    if (form->isVisible()) {  // fail rather than wait for a person
      ADD_FAILURE() << "the form is still open";
      form->done(0);
    }
  });
  watch.start();
  ASSERT_TRUE(ByMenu("SaveJobAs"));
  EXPECT_EQ(steps, (std::vector<std::string>{"stayed", "Miller Kitchen", "closed"}));
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Caption, "Warning File Name Error");
  EXPECT_TRUE(fs::exists(Data / "Projects" / "MillerKitchen.kpJ"));
  EXPECT_EQ(Form->findChild<QComboBox*>("ProjectListing")->currentText(), "MillerKitchen.kpJ");
  SetDefaultFileDialogPresenter(&Files);
}

// Project "Job2" open, File > Save Project File As... in the program's own
// form, the name of the other project "Job1" typed, and the form left by
// "No" to the overwrite question or by its Cancel button; then the Project
// page's Save. Job1's two files keep every byte, and the project box and
// the save go on naming Job2.
TEST_F(ProjectsWindow, ARefusedSaveAsLeavesTheOtherProjectAndTheNameAlone) {
  namespace fs = std::filesystem;
  const fs::path projects = Data / "Projects";
  AddCabinetToProject("Left.k3D");
  auto* customer = Form->findChild<QToolButton*>("ShowCustomer");
  byhand::Press(customer);
  byhand::Press(customer);  // hiding the panel writes the project
  auto record = std::make_unique<TProjectRecord>();
  ASSERT_TRUE(ReadProjectFile(projects / "Untitled.kpJ", *record));
  auto rooms = std::make_unique<TRoomRecord>();
  std::memset(rooms.get(), 0, sizeof(TRoomRecord));
  for (const char* job : {"Job1", "Job2"}) {
    record->LastName.Set(job);
    ASSERT_TRUE(WriteProjectFile(projects / (std::string(job) + ".kpJ"), *record));
    rooms->Width[0] = job == std::string("Job1") ? 200 : 300;
    ASSERT_TRUE(WriteRoomRecord(projects / (std::string(job) + ".krm"), *rooms));
  }
  const auto job1 = ReadWholeFile(projects / "Job1.kpJ");
  const auto job1Rooms = ReadWholeFile(projects / "Job1.krm");
  ASSERT_TRUE(job1 && job1Rooms);
  Files.Answers.push_back(projects / "Job2.kpJ");
  byhand::Press(Form->findChild<QToolButton*>("OpenProject"));
  RunOut(Form->SessionTimer("OpenJobClock"));
  RunOut(Form->SessionTimer("OpenRoomClock"));
  RunOut(Form->SessionTimer("CabinetLoadClock"));
  auto* projectBox = Form->findChild<QComboBox*>("ProjectListing");
  ASSERT_EQ(projectBox->currentText(), "Job2.kpJ");
  ASSERT_EQ(Form->Session().RoomOpen, 1);

  TFileDialogForms forms;
  TQtMessagePresenter real;
  SetDefaultFileDialogPresenter(&forms);
  SetDefaultMessagePresenter(&real);
  enum class TLeave { No, Cancel };
  for (TLeave leave : {TLeave::No, TLeave::Cancel}) {
    SCOPED_TRACE(leave == TLeave::No ? "No" : "Cancel");
    std::vector<std::string> seen;
    bool typed = false;
    // Two watches: a timer does not fire again while its own handler runs,
    // and the box opens inside the form's handler.
    QTimer watch, boxWatch;
    watch.setInterval(10);
    boxWatch.setInterval(10);
    QObject::connect(&boxWatch, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<TMessageForm*>(QApplication::activeModalWidget()); box && box->isVisible()) {
        seen.push_back(box->MessageLabel()->text().toStdString());
        if (QPushButton* no = box->Button(TBoxButton::No)) QTest::mouseClick(no, Qt::LeftButton);
        if (box->isVisible()) {  // fail rather than wait for a person
          ADD_FAILURE() << "the box is still open";
          box->done(0);
        }
      }
    });
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      TFileForm* form = TFileDialogForms::Form(true);
      if (typed || !form || modal != form) return;
      typed = true;
      QWidget* name = form->focusWidget();
      ASSERT_NE(name, nullptr);
      QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(name, "Job1");
      if (leave == TLeave::No) QTest::keyClick(name, Qt::Key_Return);
      else QTest::mouseClick(form->CancelButton, Qt::LeftButton);
      watch.stop();
      if (form->isVisible()) {
        ADD_FAILURE() << "the form is still open";
        form->done(0);
      }
    });
    watch.start();
    boxWatch.start();
    ASSERT_TRUE(ByMenu("SaveJobAs"));
    boxWatch.stop();
    EXPECT_TRUE(typed);
    if (leave == TLeave::No) {
      ASSERT_EQ(seen.size(), 1u);
      EXPECT_NE(seen[0].find("Do you wish to overwrite this file?"), std::string::npos) << seen[0];
    } else {
      EXPECT_TRUE(seen.empty());
    }
    EXPECT_EQ(projectBox->currentText(), "Job2.kpJ");
    EXPECT_EQ(Form->Projects().SaveJob.FileName, "Job2.kpJ");
    EXPECT_EQ(Form->Projects().OpenJob.FileName, "Job2.kpJ");

    // The Project page's Save writes Job2 and its rooms, and nothing of Job1.
    SetDefaultMessagePresenter(&Boxes);
    const std::size_t shown = Boxes.Shown.size();
    byhand::Press(Form->findChild<QToolButton*>("QuickJobSave"));
    SetDefaultMessagePresenter(&real);
    EXPECT_EQ(Boxes.Shown.size(), shown) << LastMessage();
    EXPECT_EQ(ReadWholeFile(projects / "Job1.kpJ"), job1);
    EXPECT_EQ(ReadWholeFile(projects / "Job1.krm"), job1Rooms);
    ASSERT_TRUE(ReadProjectFile(projects / "Job2.kpJ", *record));
    EXPECT_EQ(record->LastName.Get(), "Job2");
    EXPECT_EQ(projectBox->currentText(), "Job2.kpJ");
  }
  SetDefaultMessagePresenter(&Boxes);
  SetDefaultFileDialogPresenter(&Files);
}

// A started window whose length box is the program's own "Fraction Helper",
// typed into as a person types; a message it shows goes to the script.
class TypingWindow : public PagesWindow {
 protected:
  void SetUp() override {
    PagesWindow::SetUp();
    LengthBox = std::make_unique<TQtFractionWindow>(&Boxes);
    SetDefaultFractionWindow(LengthBox.get());
  }
  void TearDown() override {
    SetDefaultFractionWindow(&Input);
    LengthBox.reset();
    PagesWindow::TearDown();
  }
  std::string Shown(const char* bar, int panel) { return Form->StatusPanel(bar, panel)->text().toStdString(); }
  std::string Width(double w) { return Form->Fraction1().LengthText(w); }
  // "Cabinet Width" chosen in the Cabinet page's dimension list, and in the
  // length box that opens `width` typed over what it offers, then Enter.
  // No message box may come (`boxes` shows none).
  void TypeWidth(test::TRealBoxes& boxes, int width) { TypeWidth(boxes, QString::number(width), width); }
  // The same with `text` typed, in the unit the window shows; `inches` is
  // the width it stands for.
  void TypeWidth(test::TRealBoxes& boxes, const QString& text, double inches) {
    byhand::ShowPage(Form->PageControl(), "ToolBarB");
    RunOut(Form->SessionTimer("ToolBarBClock"));
    TFractionForm* box = LengthBox->Form();
    bool taken = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (QApplication::activeModalWidget() != box || !box->isVisible()) return;
      watch.stop();
      byhand::Type(box->Edit1(), text);
      QTest::keyClick(box->Edit1(), Qt::Key_Return);
      taken = !box->isVisible();
      if (!taken) QTest::keyClick(box, Qt::Key_Escape);
    });
    watch.start(0);
    QComboBox* dims = Form->Cabinet().DimsSort();
    byhand::Choose(dims, dims->findText(QStringLiteral("Cabinet Width")));
    watch.stop();
    ASSERT_TRUE(taken) << "the length box did not take " << text.toStdString();
    ASSERT_TRUE(Boxes.StandardMessages.empty()) << Boxes.StandardMessages.front();
    ASSERT_EQ(Shown("StatusBar1", 0), Width(inches));
    ASSERT_TRUE(boxes.Shown.empty()) << boxes.Shown.front();
  }
  std::unique_ptr<TQtFractionWindow> LengthBox;
};

// A project and its rooms open, the unit switched to millimetres, and 1e9
// typed with the keys as the Cabinet Width of the project's cabinet: the
// box says why, naming the longest length in millimetres; the cabinet keeps
// its width, the project and room files keep every byte, and the status
// line tells of no save. The longest itself is taken and saved with the
// rooms.
TEST_F(TypingWindow, AWidthPastTheLongestTypedInMillimetresChangesNoFileWithTheRoomsOpen) {
  namespace fs = std::filesystem;
  const fs::path projects = Data / "Projects";
  ASSERT_NO_FATAL_FAILURE(AddCabinetToProject("Left.k3D"));
  byhand::Press(Form->findChild<QToolButton*>("QuickJobSave"));
  ASSERT_TRUE(Boxes.Shown.empty()) << LastMessage();
  fs::copy_file(projects / "Untitled.kpJ", projects / "Job.kpJ");
  auto rooms = std::make_unique<TRoomRecord>();
  std::memset(rooms.get(), 0, sizeof(TRoomRecord));
  rooms->Width[0] = 200;
  rooms->Depth[0] = 150;
  rooms->Height[0] = 96;
  ASSERT_TRUE(WriteRoomRecord(projects / "Job.krm", *rooms));
  Files.Answers.push_back(projects / "Job.kpJ");
  byhand::Press(Form->findChild<QToolButton*>("OpenProject"));
  RunOut(Form->SessionTimer("OpenJobClock"));
  RunOut(Form->SessionTimer("OpenRoomClock"));
  RunOut(Form->SessionTimer("CabinetLoadClock"));
  ASSERT_EQ(Form->findChild<QComboBox*>("ProjectListing")->currentText(), "Job.kpJ");
  ASSERT_EQ(Form->Session().RoomOpen, 1);
  ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
  ASSERT_FALSE(Form->Fraction1().FractionOn || Form->Fraction1().DecimalOn);
  byhand::ShowPage(Form->PageControl(), "ToolBarB");
  RunOut(Form->SessionTimer("ToolBarBClock"));

  TQtFractionWindow box(nullptr);  // its words shown in the program's own box
  SetDefaultFractionWindow(&box);
  const double width = Cab().dims[Dim::CabinetWidth];
  const auto job = ReadWholeFile(projects / "Job.kpJ");
  const auto jobRooms = ReadWholeFile(projects / "Job.krm");
  ASSERT_TRUE(job && jobRooms);
  Form->statusBar()->clearMessage();
  {
    test::TRealBoxes boxes(&Boxes);  // none of the program's own boxes may come
    // The length box's word comes in the system's information box: read,
    // and its Ok clicked.
    std::vector<QString> told;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!message || !message->isVisible()) return;
      told.push_back(message->text());
      QTest::mouseClick(message->button(QMessageBox::Ok), Qt::LeftButton);
    });
    watch.start(10);
    ASSERT_TRUE(TypeSize(box, "Cabinet Width", QStringLiteral("1e9")));
    ASSERT_TRUE(test::WaitPastPostedEvents());
    watch.stop();
    EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].toStdString(),
              "\"1e9\" is longer than 100000 mm, the longest length the program takes. Nothing was changed.");
  }
  EXPECT_EQ(Cab().dims[Dim::CabinetWidth], width);
  EXPECT_EQ(ReadWholeFile(projects / "Job.kpJ"), job);
  EXPECT_EQ(ReadWholeFile(projects / "Job.krm"), jobRooms);
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "");

  {
    test::TRealBoxes boxes(&Boxes);
    ASSERT_TRUE(TypeSize(box, "Cabinet Width", QStringLiteral("100000")));
    ASSERT_TRUE(test::WaitPastPostedEvents());
    EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front();
  }
  EXPECT_EQ(Cab().dims[Dim::CabinetWidth], 3937.0);
  const QString said = QStringLiteral("Saved the project \"Job.kpJ\".");
  EXPECT_EQ(test::ShownStatusMessage(*Form, said), said);
  auto saved = std::make_unique<TProjectRecord>();
  ASSERT_TRUE(ReadProjectFile(projects / "Job.kpJ", *saved));
  EXPECT_EQ(saved->Dims[Dim::CabinetWidth][0], 3937.0);
  SetDefaultFractionWindow(LengthBox.get());
}

// The project "Other.kpJ" open with the cabinet Left.k3D in the editor,
// "Untitled.kpJ" beside it in the project list, and every way out of it.
class LeavingProjectWindow : public TypingWindow {
 protected:
  // A library cabinet 40 in. wide beside them, for a pick once the project is left.
  void PrepareData() override {
    TCabinetRecord wide{};
    ASSERT_TRUE(ReadCabinetFile(Data / "FFCab.dat", wide));
    wide.dims[Dim::CabinetWidth] = 40;
    wide.FileName.Set("Wide.k3D");
    ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / "Wide.k3D", wide));
  }
  // Wide.k3D picked in the Setup page's library list, its load run out.
  void PickWide() {
    QComboBox* library = Form->Setup().LibraryListing();
    byhand::ShowPage(Form->PageControl(), "ToolBarA");
    byhand::Choose(library, library->findText("Wide.k3D"));
    RunOut(Form->SessionTimer("LibraryLoadClock"));
  }
  // The question about the project once its save was refused.
  const std::string kOtherUnsaved = "The project \"Other.kpJ\" has not been saved, do you wish to save it?";
  void OpenOther() {
    AddCabinetToProject("Left.k3D");
    Files.Answers.push_back(Data / "Projects" / "Other.kpJ");
    ASSERT_TRUE(ByMenu("SaveJobAs"));
    ASSERT_EQ(ProjectBox()->currentText(), "Other.kpJ");
    ASSERT_NE(ProjectBox()->findText("Untitled.kpJ"), -1);
  }
  QComboBox* ProjectBox() { return Form->findChild<QComboBox*>("ProjectListing"); }
  // Another grain chosen in the Materials page's grain list, its clock run
  // out: the cabinet on screen takes that wood, named in `wood`.
  void ChooseOtherWood(std::string& wood) {
    auto* grain = Form->findChild<QComboBox*>(QStringLiteral("WoodTexture"));
    ASSERT_TRUE(grain);
    const int other = grain->findText(grain->currentText() == QStringLiteral("Cherry") ? QStringLiteral("Oak")
                                                                                       : QStringLiteral("Cherry"));
    ASSERT_GE(other, 0);
    byhand::Choose(grain, other);
    RunOut(Form->findChild<QTimer*>(QStringLiteral("ChangeGrainClock")));
    wood = grain->itemText(other).toStdString();
    ASSERT_EQ(Cab().WoodName.Get(), wood);
    ASSERT_TRUE(Boxes.Shown.empty()) << LastMessage();
  }
  // The wood of the open project's first cabinet as its file has it.
  std::string WoodInFile(const std::string& project) {
    auto read = std::make_unique<TProjectRecord>();
    if (!ReadProjectFile(Data / "Projects" / project, *read)) return "(unreadable)";
    return read->Wood[0].Get();
  }
  struct TWayOut {
    const char* what;
    std::vector<test::TBoxStep> before;  // the answers to the boxes before the save question
    std::function<void()> act;
  };
  // A file dialog any of them would open is cancelled.
  std::vector<TWayOut> WaysOut() {
    const auto press = [this](const char* button) {
      Files.Answers.push_back(std::nullopt);
      byhand::Press(Form->findChild<QToolButton*>(button));
    };
    return {
        {"Close Project", {}, [this] { ASSERT_TRUE(ByMenu("CloseProject")); }},
        {"Open", {}, [press] { press("OpenProject"); }},
        {"New", {test::TBoxStep::Yes}, [press] { press("AddCabinets"); }},
        {"a pick in the project list", {}, [this] { byhand::Choose(ProjectBox(), ProjectBox()->findText("Untitled.kpJ")); }},
        {"Close on Open Cabinet File", {test::TBoxStep::Yes}, [this] { ASSERT_TRUE(ByMenu("OpenFile")); }},
        {"the window's close", {}, [this] { Form->close(); }},
        {"Exit", {}, [this] { ASSERT_TRUE(ByMenu("ExitProgram")); }},
    };
  }
  // After a way out that stayed: the window and "Other.kpJ" with its
  // `cabinets` are still open and nothing is on its way to open, not even
  // when the Project tab is shown again.
  void ExpectStayed(int cabinets, std::size_t dialogs) {
    ASSERT_TRUE(test::WaitPastPostedEvents());
    ASSERT_TRUE(Form->isVisible()) << "the program ended";
    EXPECT_EQ(Files.Titles.size(), dialogs) << Files.Titles.back();
    Files.Answers.clear();
    byhand::ShowPage(Form->PageControl(), "ToolBarC");
    for (const char* clock : {"OpenJobClock", "ProjectListChangeClock"}) {
      EXPECT_FALSE(Form->SessionTimer(clock)->isActive()) << clock;
      Form->SessionTimer(clock)->stop();
    }
    EXPECT_EQ(ProjectBox()->currentText().toStdString(), "Other.kpJ");
    EXPECT_EQ(Form->Projects().SaveJob.FileName, "Other.kpJ");
    EXPECT_EQ(Form->Projects().Project().Count(), cabinets);
    EXPECT_EQ(Form->findChild<QComboBox*>("CabinetList")->count(), cabinets);
  }
  // Every way out, its save question left by `step`: the `question` is
  // asked, and the project stays with its `cabinets`. `change` runs before
  // each way out, `stayed` after it.
  void EveryWayOutStays(test::TRealBoxes& boxes, test::TBoxStep step, const std::string& question, int cabinets,
                        const std::function<void()>& change, const std::function<void()>& stayed) {
    for (const TWayOut& way : WaysOut()) {
      SCOPED_TRACE(std::string(way.what) + ", " + test::StepName(step));
      change();
      boxes.Shown.clear();
      boxes.Steps.assign(way.before.begin(), way.before.end());
      boxes.Steps.push_back(step);
      const std::size_t dialogs = Files.Titles.size();
      way.act();
      ASSERT_EQ(boxes.Shown.size(), way.before.size() + 1);
      EXPECT_EQ(boxes.Shown.back(), question);
      ExpectStayed(cabinets, dialogs);
      if (HasFatalFailure()) return;
      stayed();
    }
  }
};

// A changed project cabinet in the editor: Escape or the window's close on
// the save question keeps the project open with the change, whichever way
// out asked. Escape or the close on the "Close"/"Add" box of Open Cabinet
// File neither closes the project nor adds to it.
TEST_F(LeavingProjectWindow, TheSaveQuestionLeftWithoutAnAnswerKeepsTheProjectAndTheChange) {
  OpenOther();
  test::TRealBoxes boxes(&Boxes);
  double depth = 30;  // beyond the saved depth
  for (test::TBoxStep step : {test::TBoxStep::Escape, test::TBoxStep::CloseWindow}) {
    EveryWayOutStays(
        boxes, step, CabinetUnsaved("Other.kpJ"), 1, [&] { EditedCab().dims[Dim::CabinetDepth] = ++depth; },
        [&] {
          EXPECT_EQ(Cab().dims[Dim::CabinetDepth], depth);
          EXPECT_TRUE(Form->Session().CabinetFromProject());
        });
    if (HasFatalFailure()) return;
    SCOPED_TRACE(std::string("the Close/Add box, ") + test::StepName(step));
    boxes.Shown.clear();
    boxes.Steps = {step};
    const std::size_t dialogs = Files.Titles.size();
    ASSERT_TRUE(ByMenu("OpenFile"));
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_NE(boxes.Shown[0].find("Press Close to put the project on standby"), std::string::npos) << boxes.Shown[0];
    ExpectStayed(1, dialogs);
  }
}

// A save of the project refused (its file read-only: the write does not
// land, as on a full disk) leaves the cabinet just added in memory only.
// The status line says it was not saved in place of the earlier save,
// already under the box that tells why, until a write lands.
// Every way out of the project asks first, about the project by its name:
// Escape or the box's close stays, Yes saves and, refused again, stays; No
// leaves the project as its file has it.
TEST_F(LeavingProjectWindow, AProjectWhoseSaveWasRefusedAsksBeforeItIsLeft) {
  namespace fs = std::filesystem;
  OpenOther();
  const QString saved = QStringLiteral("Saved the project \"Other.kpJ\"."),
                notSaved = QStringLiteral("The project \"Other.kpJ\" was not saved.");
  EXPECT_EQ(test::ShownStatusMessage(*Form, saved), saved);
  const fs::path file = Data / "Projects" / "Other.kpJ";
  test::TRealBoxes boxes(&Boxes);
  // What the status line shows while a refusal stands.
  std::vector<std::string> underTheBox;
  boxes.WhileOpen = [&] { underTheBox.push_back(test::ShownStatusMessage(*Form).toStdString()); };
  // The project's Save refused.
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  boxes.Steps = {test::TBoxStep::Ok};
  byhand::ShowPage(Form->PageControl(), "ToolBarC");
  byhand::Press(Form->findChild<QToolButton*>("QuickJobSave"));
  EXPECT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(underTheBox, std::vector<std::string>{notSaved.toStdString()});
  EXPECT_EQ(test::ShownStatusMessage(*Form, notSaved).toStdString(), notSaved.toStdString());
  // The file may be written again: a command that writes the project with
  // no word of its own says that it was saved.
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  ASSERT_TRUE(ByMenu("AttachProjectNote"));
  EXPECT_EQ(test::ShownStatusMessage(*Form, saved).toStdString(), saved.toStdString());
  boxes.WhileOpen = nullptr;
  boxes.Shown.clear();

  const auto before = ReadWholeFile(file);
  ASSERT_TRUE(before);
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  boxes.Steps = {test::TBoxStep::No, test::TBoxStep::Ok};  // add to the open project; the refusal
  AddCabinetToProject("Right.k3D");
  ASSERT_EQ(boxes.Shown.size(), 2u);
  EXPECT_EQ(boxes.Shown[1], "The project \"Other.kpJ\" was not saved. Cannot write the file \"Other.kpJ\". It is "
                            "read-only.");
  ASSERT_EQ(Form->Projects().Project().Count(), 2);
  EXPECT_EQ(test::ShownStatusMessage(*Form, notSaved).toStdString(), notSaved.toStdString());

  for (test::TBoxStep step : {test::TBoxStep::Escape, test::TBoxStep::CloseWindow}) {
    EveryWayOutStays(boxes, step, kOtherUnsaved, 2, [] {}, [&] { EXPECT_EQ(ReadWholeFile(file), before); });
    if (HasFatalFailure()) return;
  }

  // Yes: the save is refused again, and the project stays.
  boxes.Shown.clear();
  boxes.Steps = {test::TBoxStep::Yes, test::TBoxStep::Ok};
  ASSERT_TRUE(ByMenu("CloseProject"));
  ASSERT_EQ(boxes.Shown.size(), 2u);
  EXPECT_EQ(boxes.Shown[0], kOtherUnsaved);
  EXPECT_NE(boxes.Shown[1].find("was not saved"), std::string::npos) << boxes.Shown[1];
  ExpectStayed(2, Files.Titles.size());
  EXPECT_EQ(ReadWholeFile(file), before);

  // No: the project is left; its file keeps the one cabinet it had.
  boxes.Shown.clear();
  boxes.Steps = {test::TBoxStep::No};
  ASSERT_TRUE(ByMenu("CloseProject"));
  EXPECT_EQ(boxes.Shown, std::vector<std::string>{kOtherUnsaved});
  EXPECT_EQ(Form->Projects().Project().Count(), 0);
  EXPECT_EQ(ReadWholeFile(file), before);
  (void)::chmod(file.c_str(), 0644);
}

// At the program's end with a changed template in the editor and a project
// whose save was refused, each is asked about once, in its own words: No
// about the cabinet keeps the project's added cabinet for its own question.
// Escape or the close on that one keeps the window; Yes, the file writable
// again, saves the project with both cabinets and the program ends.
TEST_F(LeavingProjectWindow, AtTheEndTheChangedCabinetAndTheRefusedProjectAreEachAskedAboutOnce) {
  namespace fs = std::filesystem;
  using test::TBoxStep;
  OpenOther();
  const fs::path file = Data / "Projects" / "Other.kpJ";
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {TBoxStep::No, TBoxStep::Ok};  // add to the open project; the refusal
  AddCabinetToProject("Right.k3D");
  ASSERT_EQ(boxes.Shown.size(), 2u);
  ASSERT_EQ(Form->Projects().Project().Count(), 2);

  // File > Default Frame Cabinet, its width then typed in.
  boxes.Shown.clear();
  boxes.Steps = {TBoxStep::Yes};
  ASSERT_TRUE(ByMenu("LoadFaceFrame"));
  ASSERT_EQ(Form->StatusPanel("StatusBar3", 1)->text().toStdString(), kUntitledName);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  boxes.Shown.clear();
  TypeWidth(boxes, 41);
  if (HasFatalFailure()) return;

  struct TWay {
    const char* what;
    std::function<void()> act;
  };
  const TWay ways[] = {
      {"Exit", [this] { ASSERT_TRUE(ByMenu("ExitProgram")); }},
      {"the window's close", [this] { Form->close(); }},
  };
  for (const TWay& way : ways) {
    for (TBoxStep step : {TBoxStep::Escape, TBoxStep::CloseWindow}) {
      SCOPED_TRACE(std::string(way.what) + ", No, " + test::StepName(step));
      boxes.Shown.clear();
      boxes.Steps = {TBoxStep::No, step};
      way.act();
      EXPECT_EQ(boxes.Shown, (std::vector<std::string>{kNotSavedQuestion, kOtherUnsaved}));
      ExpectStayed(2, Files.Titles.size());
      if (HasFatalFailure()) return;
      EXPECT_EQ(Form->StatusPanel("StatusBar1", 0)->text().toStdString(), Form->Fraction1().LengthText(41));
    }
  }

  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  boxes.Shown.clear();
  boxes.Steps = {TBoxStep::No, TBoxStep::Yes};
  ASSERT_TRUE(ByMenu("ExitProgram"));
  ASSERT_TRUE(test::WaitPastPostedEvents());
  EXPECT_EQ(boxes.Shown, (std::vector<std::string>{kNotSavedQuestion, kOtherUnsaved}));
  EXPECT_FALSE(Form->isVisible());
  auto read = std::make_unique<TProjectRecord>();
  ASSERT_TRUE(ReadProjectFile(file, *read));
  EXPECT_EQ(read->Count(), 2);
}

// The project's cabinet in the editor, its width typed in, and a way out
// that leaves the project but puts no cabinet of its own in the editor:
// Close Project, or New Project with its file dialog cancelled. No to the
// save question leaves the project without the change, and the editor
// shows the cabinet as the project holds it: a pick in the library that
// follows asks nothing about it.
TEST_F(LeavingProjectWindow, NoToTheSaveQuestionLeavesTheEditBehindWithTheProject) {
  using test::TBoxStep;
  OpenOther();
  const double inProject = Cab().dims[Dim::CabinetWidth];
  test::TRealBoxes boxes(&Boxes);
  struct TWay {
    const char* what;
    std::vector<TBoxStep> before;  // the boxes before the save question
    std::function<void()> act;
  };
  const TWay ways[] = {
      {"Close Project", {}, [this] { ASSERT_TRUE(ByMenu("CloseProject")); }},
      {"New Project, its file dialog cancelled", {TBoxStep::Yes},
       [this] {
         Files.Answers.push_back(std::nullopt);
         byhand::ShowPage(Form->PageControl(), "ToolBarC");
         byhand::Press(Form->findChild<QToolButton*>("AddCabinets"));
       }},
  };
  for (const TWay& way : ways) {
    SCOPED_TRACE(way.what);
    TypeWidth(boxes, static_cast<int>(inProject) + 1);
    if (HasFatalFailure()) return;
    boxes.Steps.assign(way.before.begin(), way.before.end());
    boxes.Steps.push_back(TBoxStep::No);
    way.act();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(test::WaitPastPostedEvents());
    ASSERT_EQ(boxes.Shown.size(), way.before.size() + 1);
    EXPECT_EQ(boxes.Shown.back(), CabinetUnsaved("Other.kpJ"));
    boxes.Shown.clear();
    EXPECT_EQ(Form->Projects().Project().Count(), 0);
    EXPECT_EQ(Shown("StatusBar3", 1), "Left.k3D");
    EXPECT_EQ(Shown("StatusBar1", 0), Width(inProject));

    PickWide();
    EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front();
    EXPECT_EQ(Shown("StatusBar3", 1), "Wide.k3D");
    EXPECT_EQ(Shown("StatusBar1", 0), Width(40));

    // "Other.kpJ" opened again from the project list, Left.k3D in the editor.
    boxes.Shown.clear();
    byhand::ShowPage(Form->PageControl(), "ToolBarC");
    byhand::Choose(ProjectBox(), ProjectBox()->findText("Other.kpJ"));
    RunOut(Form->SessionTimer("ProjectListChangeClock"));
    RunOut(Form->SessionTimer("OpenRoomClock"));
    ASSERT_TRUE(boxes.Shown.empty()) << boxes.Shown.front();
    ASSERT_EQ(Shown("StatusBar3", 1), "Left.k3D");
    ASSERT_EQ(Form->Projects().Project().Count(), 1);
  }
}

// A save of the project refused, then its cabinet in the editor changed:
// every way out asks about both in one question that names each. Escape or
// the box's close stays with both; Yes, the save refused again, stays; No
// leaves the project as its file has it and its cabinet as the project
// holds it.
TEST_F(LeavingProjectWindow, ARefusedProjectAndItsChangedCabinetAreAskedAboutTogether) {
  namespace fs = std::filesystem;
  using test::TBoxStep;
  OpenOther();
  const fs::path file = Data / "Projects" / "Other.kpJ";
  const auto before = ReadWholeFile(file);
  ASSERT_TRUE(before);
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {TBoxStep::No, TBoxStep::Ok};  // add to the open project; the refusal
  AddCabinetToProject("Right.k3D");
  ASSERT_EQ(boxes.Shown.size(), 2u);
  ASSERT_EQ(Form->Projects().Project().Count(), 2);
  ASSERT_EQ(Shown("StatusBar3", 1), "Left.k3D");
  boxes.Shown.clear();
  const double inProject = Cab().dims[Dim::CabinetWidth];
  const int typed = static_cast<int>(inProject) + 3;
  TypeWidth(boxes, typed);
  if (HasFatalFailure()) return;
  const std::string both =
      "The project \"Other.kpJ\" and its cabinet \"Left.k3D\" have not been saved, do you wish to save them?";

  for (TBoxStep step : {TBoxStep::Escape, TBoxStep::CloseWindow}) {
    EveryWayOutStays(boxes, step, both, 2, [] {}, [&] {
      EXPECT_EQ(Shown("StatusBar1", 0), Width(typed));
      EXPECT_EQ(ReadWholeFile(file), before);
    });
    if (HasFatalFailure()) return;
  }

  // Yes: the save is refused again, and the project stays with the change.
  boxes.Shown.clear();
  boxes.Steps = {TBoxStep::Yes, TBoxStep::Ok};
  ASSERT_TRUE(ByMenu("CloseProject"));
  ASSERT_EQ(boxes.Shown.size(), 2u);
  EXPECT_EQ(boxes.Shown[0], both);
  EXPECT_NE(boxes.Shown[1].find("was not saved"), std::string::npos) << boxes.Shown[1];
  ExpectStayed(2, Files.Titles.size());
  EXPECT_EQ(Shown("StatusBar1", 0), Width(typed));
  EXPECT_EQ(ReadWholeFile(file), before);

  // No: the project is left as its file has it, the cabinet without the change.
  boxes.Shown.clear();
  boxes.Steps = {TBoxStep::No};
  ASSERT_TRUE(ByMenu("CloseProject"));
  EXPECT_EQ(boxes.Shown, std::vector<std::string>{both});
  EXPECT_EQ(Form->Projects().Project().Count(), 0);
  EXPECT_EQ(ReadWholeFile(file), before);
  EXPECT_EQ(Shown("StatusBar3", 1), "Left.k3D");
  EXPECT_EQ(Shown("StatusBar1", 0), Width(inProject));
  (void)::chmod(file.c_str(), 0644);
}


// A project of three cabinets, the third chosen in the project's cabinet
// list and its width typed in; Notes > Attach Note (Cabinet In Project),
// "Sink left of range" typed into the note window and the window closed; the
// width typed again, and the Project page's Save. The project file keeps
// the note beside both widths' last, and the list still shows it.
TEST_F(LeavingProjectWindow, ANoteOnTheCabinetInTheEditorStaysThroughTheSave) {
  namespace fs = std::filesystem;
  for (const char* name : {"One.k3D", "Two.k3D", "Three.k3D"}) {
    TCabinetRecord c = Cab();
    c.FileName.Set(name);
    ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / name, c));
  }
  Files.Selections.push_back(std::vector<fs::path>{Data / "Cabinets" / "One.k3D", Data / "Cabinets" / "Two.k3D",
                                                   Data / "Cabinets" / "Three.k3D"});
  byhand::Press(Form->findChild<QToolButton*>("AddCabinets"));
  RunOut(Form->SessionTimer("CabinetLoadClock"));
  auto* cabinets = Form->findChild<QComboBox*>("CabinetList");
  ASSERT_EQ(cabinets->count(), 3);
  byhand::Choose(cabinets, 2);
  RunOut(Form->SessionTimer("CabinetLoadClock"));
  ASSERT_EQ(Shown("StatusBar3", 1), "Three.k3D");
  test::TRealBoxes boxes(&Boxes);
  TypeWidth(boxes, 31);
  if (HasFatalFailure()) return;

  ASSERT_NO_FATAL_FAILURE(AttachNote(QStringLiteral("Sink left of range")));
  const fs::path file = Data / "Projects" / "Untitled.kpJ";
  auto read = std::make_unique<TProjectRecord>();
  ASSERT_TRUE(ReadProjectFile(file, *read));
  ASSERT_EQ(read->Mat[48][2].Get() + read->Mat[49][2].Get(), "Sink left of range");

  TypeWidth(boxes, 32);
  if (HasFatalFailure()) return;
  byhand::ShowPage(Form->PageControl(), "ToolBarC");
  byhand::Press(Form->findChild<QToolButton*>("QuickJobSave"));
  EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front();
  ASSERT_TRUE(ReadProjectFile(file, *read));
  EXPECT_EQ(read->Mat[48][2].Get() + read->Mat[49][2].Get(), "Sink left of range");
  EXPECT_EQ(read->Dims[Dim::CabinetWidth][2], 32);
  auto* shaded = static_cast<TShadeComboBox*>(cabinets);
  EXPECT_EQ(shaded->NoteOf(2).left(19), QStringLiteral("Sink left of range "));
}

// A project cabinet's note typed in the note editor and Enter pressed; the
// note editor opened again shows the note, and Enter leaves it as it was,
// the project file not written. Emptied with the keys, the note is taken
// off. The Notes menu names which note each "Remove Note" removes.
TEST_F(LeavingProjectWindow, TheNoteEditorOpensOnTheNoteAndEnterKeepsWhatItShows) {
  namespace fs = std::filesystem;
  AddCabinetToProject("Sink.k3D");
  if (HasFatalFailure()) return;
  auto* cabinets = static_cast<TShadeComboBox*>(Form->findChild<QComboBox*>("CabinetList"));
  ASSERT_TRUE(cabinets);
  const fs::path file = Data / "Projects" / "Untitled.kpJ";
  auto noteEditor = [&](const std::function<void(QLineEdit*)>& keys) {
    bool closed = false;
    const std::string shown = InNoteEditor(keys, Qt::Key_Return, closed);
    EXPECT_TRUE(closed) << "Enter did not close the note editor";
    return shown;
  };
  auto noteOnFile = [&] {
    auto read = std::make_unique<TProjectRecord>();
    EXPECT_TRUE(ReadProjectFile(file, *read));
    return read->Mat[48][0].Get() + read->Mat[49][0].Get();
  };

  const std::string note = "Sink left of range, 36 wide";
  EXPECT_EQ(noteEditor([&](QLineEdit* edit) { byhand::Type(edit, QString::fromStdString(note)); }), "");
  ASSERT_EQ(noteOnFile(), note);
  const auto written = ReadWholeFile(file);
  const auto writtenAt = fs::last_write_time(file);

  EXPECT_EQ(noteEditor([](QLineEdit*) {}), note);
  EXPECT_EQ(noteOnFile(), note);
  EXPECT_TRUE(ReadWholeFile(file) == written && fs::last_write_time(file) == writtenAt)
      << "reading the note wrote the project file";
  EXPECT_EQ(cabinets->NoteOf(0).left(static_cast<int>(note.size())).toStdString(), note);

  EXPECT_EQ(noteEditor([](QLineEdit* edit) {
              QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
              QTest::keyClick(edit, Qt::Key_Delete);
            }),
            note);
  EXPECT_EQ(noteOnFile(), "");
  EXPECT_EQ(cabinets->NoteOf(0).toStdString(), "");

  EXPECT_EQ(Form->SessionAction("RemoveNoteCabinet")->text().toStdString(), "Remove Note (Cabinet In Library)");
  EXPECT_EQ(Form->SessionAction("RemoveNote")->text().toStdString(), "Remove Note (Cabinet In Project)");
}

// The project's cabinet in the editor, its width typed in, and a way to
// another project that asks, is answered No, and then opens nothing: Open
// Project File cancelled, or given a damaged file, and a damaged project
// picked in the list. The project stays open and so does the edit, unsaved:
// the project is left only when another one is really read, and Close asks
// about the edit again.
TEST_F(LeavingProjectWindow, NoThenAnOpenCancelledOrRefusedKeepsTheProjectAndTheEdit) {
  namespace fs = std::filesystem;
  using test::TBoxStep;
  OpenOther();
  ASSERT_TRUE(WriteFileAtomic(Data / "Projects" / "Broken.kpJ", std::string(16, '\0')));
  const auto press = [this](const char* button) {
    byhand::ShowPage(Form->PageControl(), "ToolBarC");
    byhand::Press(Form->findChild<QToolButton*>(button));
    RunOut(Form->SessionTimer("OpenJobClock"));
  };
  struct TWay {
    const char* what;
    std::vector<TBoxStep> after;  // the boxes after the No
    std::function<void()> act;
  };
  const TWay ways[] = {
      {"Open Project File, cancelled", {},
       [&] {
         Files.Answers.push_back(std::nullopt);
         press("OpenProject");
       }},
      {"Open Project File, a damaged file", {TBoxStep::Ok},
       [&] {
         Files.Answers.push_back(Data / "Projects" / "Broken.kpJ");
         press("OpenProject");
       }},
      {"a damaged project picked in the list", {TBoxStep::Ok},
       [&] {
         byhand::ShowPage(Form->PageControl(), "ToolBarC");
         byhand::Choose(ProjectBox(), ProjectBox()->findText("Broken.kpJ"));
         RunOut(Form->SessionTimer("ProjectListChangeClock"));
       }},
  };
  test::TRealBoxes boxes(&Boxes);
  int width = 30;
  for (const TWay& way : ways) {
    SCOPED_TRACE(way.what);
    boxes.Shown.clear();
    TypeWidth(boxes, ++width);
    if (HasFatalFailure()) return;
    boxes.Steps = {TBoxStep::No};
    boxes.Steps.insert(boxes.Steps.end(), way.after.begin(), way.after.end());
    way.act();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(test::WaitPastPostedEvents());
    EXPECT_TRUE(boxes.Steps.empty());
    ASSERT_FALSE(boxes.Shown.empty());
    EXPECT_EQ(boxes.Shown[0], CabinetUnsaved("Other.kpJ"));
    EXPECT_EQ(Form->Projects().SaveJob.FileName, "Other.kpJ");
    EXPECT_EQ(Shown("StatusBar3", 1), "Left.k3D");
    EXPECT_EQ(Shown("StatusBar1", 0), Width(width)) << "the edit left the editor";
  }
  boxes.Shown.clear();
  boxes.Steps = {TBoxStep::Escape};
  ASSERT_TRUE(ByMenu("CloseProject"));
  EXPECT_EQ(boxes.Shown, std::vector<std::string>{CabinetUnsaved("Other.kpJ")});
  EXPECT_EQ(Shown("StatusBar1", 0), Width(width));
}

// "Other.kpJ" open, its cabinet made from Left.k3D given 850 mm and another
// wood and saved into the project, then the project closed: the copy left
// in the editor belongs to no library file, and neither does a default
// cabinet. For each, Remove Note (Cabinet In Library) on a cabinet with no
// note does nothing; Attach Note (Cabinet In Library) and the Setup page's
// Save ask where to save it with Save As; cancelled, the library file of
// the cabinet's name keeps its bytes. A cabinet opened from Left.k3D takes
// its note there, as before.
TEST_F(LeavingProjectWindow, TheLibrarysCommandsWriteOnlyTheLibraryFileTheCabinetCameFrom) {
  namespace fs = std::filesystem;
  OpenOther();
  const fs::path left = Data / "Cabinets" / "Left.k3D";
  ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
  ASSERT_FALSE(Form->Fraction1().FractionOn || Form->Fraction1().DecimalOn);
  test::TRealBoxes boxes(&Boxes);
  TypeWidth(boxes, QStringLiteral("850"), 850 * 0.03937);
  if (HasFatalFailure()) return;
  std::string wood;
  ChooseOtherWood(wood);
  if (HasFatalFailure()) return;
  byhand::ShowPage(Form->PageControl(), "ToolBarC");
  byhand::Press(Form->findChild<QToolButton*>("QuickJobSave"));
  ASSERT_TRUE(ByMenu("CloseProject"));
  ASSERT_TRUE(boxes.Shown.empty()) << boxes.Shown.front();
  ASSERT_EQ(Shown("StatusBar3", 1), "Left.k3D");
  ASSERT_EQ(Shown("StatusBar1", 0), "850");

  struct TOrigin {
    const char* what;
    std::function<void()> make;
    fs::path file;  // the library file of the cabinet's name
  };
  const TOrigin origins[] = {
      {"the closed project's copy", [] {}, left},
      {"the default frame cabinet",
       [&] {
         boxes.Steps = {test::TBoxStep::Yes};  // "Load in empty frame cabinet?"
         ASSERT_TRUE(ByMenu("LoadFaceFrame"));
         boxes.Shown.clear();
       },
       Data / "Cabinets" / kUntitledName},
  };
  for (const TOrigin& origin : origins) {
    SCOPED_TRACE(origin.what);
    origin.make();
    if (HasFatalFailure()) return;
    const auto bytes = ReadWholeFile(origin.file);
    ASSERT_TRUE(bytes);
    const std::size_t dialogs = Files.Titles.size();
    ASSERT_TRUE(ByMenu("RemoveNoteCabinet"));
    EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front();
    EXPECT_EQ(Files.Titles.size(), dialogs) << Files.Titles.back();
    EXPECT_TRUE(ReadWholeFile(origin.file) == bytes) << "Remove Note wrote " << origin.file.filename();

    Files.Answers.push_back(std::nullopt);
    bool closed = false;
    InNoteEditor([](QLineEdit* edit) { byhand::Type(edit, QStringLiteral("Ebony sink")); }, Qt::Key_Return, closed,
                 "AddNoteCabinet");
    EXPECT_TRUE(closed);
    EXPECT_TRUE(ReadWholeFile(origin.file) == bytes) << "Attach Note wrote " << origin.file.filename();
    EXPECT_EQ(Files.Titles.size(), dialogs + 1) << "Save As was not asked";
    EXPECT_EQ(Files.Titles.back(), "Save Cabinet File As...");

    Files.Answers.clear();
    Files.Answers.push_back(std::nullopt);
    const std::size_t asked = Files.Titles.size();
    byhand::Press(Form->Setup().QuickSave());
    EXPECT_TRUE(ReadWholeFile(origin.file) == bytes) << "Save wrote " << origin.file.filename();
    EXPECT_EQ(Files.Titles.size(), asked + 1) << "Save As was not asked";
    EXPECT_EQ(Files.Titles.back(), "Save Cabinet File As...");
    EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front();
    Files.Answers.clear();
  }

  // Left.k3D picked in the library (the note typed on the default cabinet
  // not saved): its note goes into its file.
  boxes.Steps = {test::TBoxStep::No};
  QComboBox* library = Form->Setup().LibraryListing();
  byhand::ShowPage(Form->PageControl(), "ToolBarA");
  byhand::Choose(library, library->findText("Left.k3D"));
  RunOut(Form->SessionTimer("LibraryLoadClock"));
  ASSERT_EQ(Shown("StatusBar3", 1), "Left.k3D");
  const std::size_t dialogs = Files.Titles.size();
  bool closed = false;
  InNoteEditor([](QLineEdit* edit) { byhand::Type(edit, QStringLiteral("Ebony sink")); }, Qt::Key_Return, closed,
               "AddNoteCabinet");
  EXPECT_EQ(Files.Titles.size(), dialogs);
  TCabinetRecord read{};
  ASSERT_TRUE(ReadCabinetFile(left, read));
  EXPECT_EQ(read.Note(), "Ebony sink");
  ASSERT_TRUE(ByMenu("RemoveNoteCabinet"));
  ASSERT_TRUE(ReadCabinetFile(left, read));
  EXPECT_EQ(read.Note(), "");
}

// A note typed with characters the files have no place for (中, 😀) is
// attached with a "?" for each, and a warning names them and shows the note
// as it was kept: for a library cabinet and for a project cabinet. A note in
// Western European letters and signs (é, à, €) is attached without a word.
// Each character is typed as a key that carries it, as a keyboard whose
// layout has it sends it.
TEST_F(LeavingProjectWindow, ANoteWithCharactersTheFilesCannotKeepSaysSoWhenAttached) {
  auto typeEach = [](QLineEdit* edit, const QString& text) {
    byhand::Type(edit, QString());
    for (const char32_t c : text.toUcs4()) {
      const QString one = QString::fromUcs4(&c, 1);
      QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, one, Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, one, Qt::NoModifier);
    }
  };
  test::TRealBoxes boxes(&Boxes);
  auto attach = [&](const char* action, const char* note) {
    bool closed = false;
    const std::size_t shown = boxes.Shown.size();
    InNoteEditor([&](QLineEdit* edit) { typeEach(edit, QString::fromUtf8(note)); }, Qt::Key_Return, closed,
                 action);
    EXPECT_TRUE(closed) << "Enter did not close the note editor";
    return std::vector<std::string>(boxes.Shown.begin() + static_cast<std::ptrdiff_t>(shown), boxes.Shown.end());
  };
  const std::string holds = ". A note holds only the letters and signs of Western European languages: ";

  PickWide();
  QComboBox* library = Form->Setup().LibraryListing();
  boxes.Steps = {test::TBoxStep::Enter};
  EXPECT_EQ(attach("AddNoteCabinet", "Sink 中 left 😀"),
            std::vector<std::string>{"The note was attached as \"Sink ? left ?\"" + holds +
                                     "中 and 😀 were stored as \"?\"."});
  byhand::ShowPage(Form->PageControl(), "ToolBarA");
  EXPECT_EQ(NoteShownFor(library, library->findText("Wide.k3D")).left(14).toStdString(), "Sink ? left ? ");

  EXPECT_EQ(attach("AddNoteCabinet", "Évier à gauche, 30 €"), std::vector<std::string>{});
  EXPECT_EQ(NoteShownFor(library, library->findText("Wide.k3D")).left(21).toStdString(), "Évier à gauche, 30 € ");

  AddCabinetToProject("Sink.k3D");
  if (HasFatalFailure()) return;
  boxes.Steps = {test::TBoxStep::Enter};
  EXPECT_EQ(attach("AddNote", "中"),
            std::vector<std::string>{"The note was attached as \"?\"" + holds + "中 was stored as \"?\"."});
  auto read = std::make_unique<TProjectRecord>();
  ASSERT_TRUE(ReadProjectFile(Data / "Projects" / "Untitled.kpJ", *read));
  EXPECT_EQ(read->Mat[48][0].Get() + read->Mat[49][0].Get(), "?");
}

// The project's cabinet in the editor given another wood, not saved, then
// File > Exit: the cabinet is asked about, and Yes saves it into its
// project as the project's Save does. No file dialog opens, the library
// file the cabinet came from stays as it was, and the program ends.
TEST_F(LeavingProjectWindow, ExitSavesTheEditedProjectCabinetIntoItsProject) {
  namespace fs = std::filesystem;
  OpenOther();
  const fs::path library = Data / "Cabinets" / "Left.k3D";
  const auto libraryBefore = ReadWholeFile(library);
  ASSERT_TRUE(libraryBefore);
  const std::string woodBefore = WoodInFile("Other.kpJ");
  std::string wood;
  ChooseOtherWood(wood);
  if (HasFatalFailure()) return;
  ASSERT_NE(wood, woodBefore);
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {test::TBoxStep::Yes};
  const std::size_t dialogs = Files.Titles.size();
  Files.Answers.push_back(std::nullopt);  // a file dialog, should one open, is cancelled
  ASSERT_TRUE(ByMenu("ExitProgram"));
  ASSERT_TRUE(test::WaitPastPostedEvents());
  EXPECT_EQ(boxes.Shown, std::vector<std::string>{CabinetUnsaved("Other.kpJ")});
  EXPECT_EQ(Files.Titles.size(), dialogs) << "a file dialog opened: " << Files.Titles.back();
  Files.Answers.clear();
  EXPECT_FALSE(Form->isVisible()) << "the program did not end";
  EXPECT_EQ(WoodInFile("Other.kpJ"), wood);
  EXPECT_TRUE(ReadWholeFile(library) == libraryBefore) << "the library's Left.k3D was written";
}

// The customer's first name and the labour cost typed into the open
// project, then File > Exit: the project is asked about by its name. Escape
// keeps the window with what was typed; Yes writes both into the project
// file and the program ends.
TEST_F(LeavingProjectWindow, ExitAsksAboutTypedCustomerFieldsAndLabour) {
  using test::TBoxStep;
  OpenOther();
  byhand::ShowPage(Form->PageControl(), "ToolBarC");
  byhand::Press(Form->findChild<QToolButton*>("ShowCustomer"));
  auto* first = Form->findChild<QLineEdit*>("FirstName");
  byhand::Type(first, QStringLiteral("Bob"));
  byhand::Press(Form->findChild<QToolButton*>("ShowShop"));
  auto* labour = Form->findChild<QLineEdit*>("LaborCosts");
  byhand::Type(labour, QStringLiteral("920.75"));
  ASSERT_TRUE(Boxes.Shown.empty()) << LastMessage();
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {TBoxStep::Escape};
  ASSERT_TRUE(ByMenu("ExitProgram"));
  ASSERT_TRUE(test::WaitPastPostedEvents());
  EXPECT_EQ(boxes.Shown, std::vector<std::string>{kOtherUnsaved});
  ASSERT_TRUE(Form->isVisible()) << "the program ended without asking about the project";
  EXPECT_EQ(first->text().toStdString(), "Bob");
  EXPECT_EQ(labour->text().toStdString(), "920.75");

  boxes.Shown.clear();
  boxes.Steps = {TBoxStep::Yes};
  ASSERT_TRUE(ByMenu("ExitProgram"));
  ASSERT_TRUE(test::WaitPastPostedEvents());
  EXPECT_EQ(boxes.Shown, std::vector<std::string>{kOtherUnsaved});
  EXPECT_FALSE(Form->isVisible()) << "the program did not end";
  auto read = std::make_unique<TProjectRecord>();
  ASSERT_TRUE(ReadProjectFile(Data / "Projects" / "Other.kpJ", *read));
  EXPECT_EQ(read->FirstName.Get(), "Bob");
  EXPECT_EQ(read->LaborCost, 920.75);
}

// A labour cost typed over the saved one in another way of writing the
// same amount ("-0", "0.000" over 0) changes nothing: Close Project asks
// nothing and the project file keeps its bytes. Then an amount that does
// differ is asked about.
TEST_F(LeavingProjectWindow, ALabourCostTypedAsTheSameAmountIsNoChange) {
  OpenOther();
  const std::filesystem::path other = Data / "Projects" / "Other.kpJ";
  const auto bytes = ReadWholeFile(other);
  ASSERT_TRUE(bytes);
  auto read = std::make_unique<TProjectRecord>();
  ASSERT_TRUE(ReadProjectFile(other, *read));
  ASSERT_EQ(read->LaborCost, 0.0);
  struct TTyped {
    const char* Shown;
    std::function<void(QLineEdit*)> Type;
  };
  const TTyped same[] = {
      {"-0",
       [](QLineEdit* edit) {
         byhand::Type(edit, QStringLiteral("0"));
         QTest::keyClick(edit, Qt::Key_Home);
         QTest::keyClicks(edit, QStringLiteral("-"));
       }},
      {"0.000", [](QLineEdit* edit) { byhand::Type(edit, QStringLiteral("0.000")); }},
  };
  for (const TTyped& typed : same) {
    SCOPED_TRACE(typed.Shown);
    if (!Form->Projects().IsOpen()) {
      Files.Answers.push_back(other);
      ASSERT_TRUE(ByMenu("OpenJobFile"));
      RunOut(Form->SessionTimer("OpenJobClock"));
      ASSERT_EQ(ProjectBox()->currentText(), "Other.kpJ");
    }
    byhand::ShowPage(Form->PageControl(), "ToolBarC");
    auto* shop = Form->findChild<QToolButton*>("ShowShop");
    if (!shop->isChecked()) byhand::Press(shop);
    auto* labour = Form->findChild<QLineEdit*>("LaborCosts");
    ASSERT_TRUE(labour && labour->isVisible());
    typed.Type(labour);
    ASSERT_EQ(labour->text().toStdString(), typed.Shown);
    ASSERT_TRUE(Boxes.Shown.empty()) << LastMessage();
    {
      test::TRealBoxes boxes(&Boxes);  // no step: any box fails the test
      ASSERT_TRUE(ByMenu("CloseProject"));
      ASSERT_TRUE(test::WaitPastPostedEvents());
      EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front();
    }
    EXPECT_FALSE(Form->Projects().IsOpen());
    EXPECT_TRUE(ReadWholeFile(other) == bytes) << "the project file was written";
  }
  Files.Answers.push_back(other);
  ASSERT_TRUE(ByMenu("OpenJobFile"));
  RunOut(Form->SessionTimer("OpenJobClock"));
  byhand::ShowPage(Form->PageControl(), "ToolBarC");
  auto* shop = Form->findChild<QToolButton*>("ShowShop");
  if (!shop->isChecked()) byhand::Press(shop);
  byhand::Type(Form->findChild<QLineEdit*>("LaborCosts"), QStringLiteral("0.5"));
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {test::TBoxStep::Escape};
  ASSERT_TRUE(ByMenu("CloseProject"));
  ASSERT_TRUE(test::WaitPastPostedEvents());
  EXPECT_EQ(boxes.Shown, std::vector<std::string>{kOtherUnsaved});
  EXPECT_TRUE(Form->Projects().IsOpen());
}

// The project's cabinet given another wood on screen, then the Project
// page's Save: the project file holds that wood for the cabinet.
TEST_F(LeavingProjectWindow, TheProjectsSaveTakesTheWoodOnScreen) {
  OpenOther();
  std::string wood;
  ChooseOtherWood(wood);
  if (HasFatalFailure()) return;
  ASSERT_NE(WoodInFile("Other.kpJ"), wood);
  byhand::ShowPage(Form->PageControl(), "ToolBarC");
  byhand::Press(Form->findChild<QToolButton*>("QuickJobSave"));
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
  EXPECT_EQ(WoodInFile("Other.kpJ"), wood);
}

// The project's cabinet given another wood on screen, not saved, then the
// Quote Form: the cabinet list's question comes first. Escape prints no
// quote; No prices the project's saved cabinet, in the wood its file has,
// and a box says the saved cabinet was used; Yes saves the wood into the
// project and the quote names it. The wood changed back, Change Part In
// Project: Yes saves it and the command goes on to its own question.
TEST_F(LeavingProjectWindow, TheQuoteAndChangePartAskAboutTheCabinetOnScreenAndUseTheAnswer) {
  using test::TBoxStep;
  OpenOther();
  const std::string saved = WoodInFile("Other.kpJ");
  std::string wood;
  ChooseOtherWood(wood);
  if (HasFatalFailure()) return;
  ASSERT_NE(wood, saved);
  // The wood the printed quote gives the cabinet, or what came instead.
  const auto quotedWood = [this]() -> std::string {
    for (const std::string& l : Form->Cut1().List)
      if (l.rfind("Left.k3D", 0) == 0 && l.size() > 60) {
        std::string w = l.substr(60);
        w.erase(w.find_last_not_of(' ') + 1);
        return w;
      }
    return "(no quote)";
  };
  test::TRealBoxes boxes(&Boxes);
  struct TStep {
    TBoxStep answer;
    std::vector<std::string> shown;
    std::string quoted, inFile;
  };
  const TStep steps[] = {
      {TBoxStep::Escape, {CabinetUnsaved("Other.kpJ")}, "(no quote)", saved},
      {TBoxStep::No, {CabinetUnsaved("Other.kpJ"), kLeftSavedUsed}, saved, saved},
      {TBoxStep::Yes, {CabinetUnsaved("Other.kpJ")}, wood, wood},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(test::StepName(step.answer));
    Form->Cut1().List.clear();
    boxes.Shown.clear();
    boxes.Steps = {step.answer};
    if (step.answer == TBoxStep::No) boxes.Steps.push_back(TBoxStep::Ok);
    ASSERT_TRUE(ByMenu("PrintQuoteForm"));
    RunOut(Form->SessionTimer("QuoteClock"));
    ASSERT_TRUE(test::WaitUntil([&] { return PrinterIdle(); }));
    EXPECT_EQ(boxes.Shown, step.shown);
    EXPECT_EQ(quotedWood(), step.quoted);
    EXPECT_EQ(WoodInFile("Other.kpJ"), step.inFile);
    EXPECT_EQ(Cab().WoodName.Get(), wood) << "the wood on screen";
  }

  std::string back;
  ChooseOtherWood(back);
  if (HasFatalFailure()) return;
  boxes.Shown.clear();
  boxes.Steps = {TBoxStep::Yes, TBoxStep::No};
  byhand::ShowPage(Form->PageControl(), "ToolBarC");
  byhand::Press(Form->findChild<QToolButton*>("ChangeProjectPart"));
  ASSERT_EQ(boxes.Shown.size(), 2u) << (boxes.Shown.empty() ? "no box" : boxes.Shown.back());
  EXPECT_EQ(boxes.Shown[0], CabinetUnsaved("Other.kpJ"));
  EXPECT_EQ(boxes.Shown[1].rfind("This will set the \"", 0), 0u) << boxes.Shown[1];
  EXPECT_EQ(WoodInFile("Other.kpJ"), back);
}

// "Job2.kpJ" open beside "Job1.kpJ", and what a person types into its
// customer and shop panels before leaving it. "Bob" typed as the first
// name, then Job1 chosen in the project list: the project is asked about,
// and Yes writes "Bob" into Job2.kpJ before Job1 opens. The labour cost
// typed over, the shop panel hidden, then Close Project: No leaves the file
// with the labour it had. A shop city typed, then Exit: the shop is asked
// about, and Yes writes Shop.inf as the program ends.
TEST_F(LeavingProjectWindow, TypedCustomerAndShopFieldsAreAskedAboutBeforeTheyAreLeft) {
  namespace fs = std::filesystem;
  using test::TBoxStep;
  AddCabinetToProject("Left.k3D");
  Files.Answers.push_back(Data / "Projects" / "Job1.kpJ");
  ASSERT_TRUE(ByMenu("SaveJobAs"));
  Files.Answers.push_back(Data / "Projects" / "Job2.kpJ");
  ASSERT_TRUE(ByMenu("SaveJobAs"));
  ASSERT_EQ(ProjectBox()->currentText(), "Job2.kpJ");
  const std::string job2Unsaved = "The project \"Job2.kpJ\" has not been saved, do you wish to save it?";
  const fs::path job2 = Data / "Projects" / "Job2.kpJ";
  test::TRealBoxes boxes(&Boxes);

  byhand::ShowPage(Form->PageControl(), "ToolBarC");
  byhand::Press(Form->findChild<QToolButton*>("ShowCustomer"));
  byhand::Type(Form->findChild<QLineEdit*>("FirstName"), QStringLiteral("Bob"));
  boxes.Steps = {TBoxStep::Yes};
  byhand::Choose(ProjectBox(), ProjectBox()->findText("Job1.kpJ"));
  EXPECT_EQ(boxes.Shown, std::vector<std::string>{job2Unsaved});
  RunOut(Form->SessionTimer("ProjectListChangeClock"));
  RunOut(Form->SessionTimer("OpenRoomClock"));
  EXPECT_EQ(Form->Projects().SaveJob.FileName, "Job1.kpJ");
  auto read = std::make_unique<TProjectRecord>();
  ASSERT_TRUE(ReadProjectFile(job2, *read));
  EXPECT_EQ(read->FirstName.Get(), "Bob");

  // Job2 again, its labour typed over and the shop panel hidden.
  boxes.Shown.clear();
  byhand::Choose(ProjectBox(), ProjectBox()->findText("Job2.kpJ"));
  RunOut(Form->SessionTimer("ProjectListChangeClock"));
  RunOut(Form->SessionTimer("OpenRoomClock"));
  ASSERT_TRUE(boxes.Shown.empty()) << boxes.Shown.front();
  ASSERT_EQ(Form->Projects().SaveJob.FileName, "Job2.kpJ");
  auto* shop = Form->findChild<QToolButton*>("ShowShop");
  byhand::Press(shop);
  byhand::Type(Form->findChild<QLineEdit*>("LaborCosts"), QStringLiteral("920.75"));
  byhand::Press(shop);
  ASSERT_TRUE(boxes.Shown.empty()) << boxes.Shown.front();
  const auto before = ReadWholeFile(job2);
  boxes.Steps = {TBoxStep::No};
  ASSERT_TRUE(ByMenu("CloseProject"));
  EXPECT_EQ(boxes.Shown, std::vector<std::string>{job2Unsaved});
  EXPECT_EQ(Form->Projects().Project().Count(), 0);
  EXPECT_EQ(ReadWholeFile(job2), before);

  // A shop city typed, the panel left shown, then Exit.
  boxes.Shown.clear();
  byhand::Press(shop);
  byhand::Type(Form->findChild<QLineEdit*>("ShopCity"), QStringLiteral("Truro"));
  boxes.Steps = {TBoxStep::Yes};
  ASSERT_TRUE(ByMenu("ExitProgram"));
  ASSERT_TRUE(test::WaitPastPostedEvents());
  EXPECT_EQ(boxes.Shown, std::vector<std::string>{"The shop information has not been saved, do you wish to save it?"});
  EXPECT_FALSE(Form->isVisible());
  TShopRecord written{};
  ASSERT_TRUE(ReadRecordFile(Data / "Shop.inf", written));
  EXPECT_EQ(written.City.Get(), "Truro");
}

// The cabinet in the editor with its width typed in, and the commands that
// would put another cabinet in its place. Each asks the library pick's
// question, and every answer is tried on every command by one routine:
// Escape or the box's close drops the command and keeps the edit; Yes saves
// the edit where the cabinet belongs and drops the command; No goes on
// without the edit (or, the command turned back at its next step, with the
// edit still there and unsaved), and what Yes saved stays saved.
class ReplacingAnEditedCabinetWindow : public TypingWindow {
 protected:
  using TBoxStep = test::TBoxStep;
  std::filesystem::path Mine() const { return Data / "Cabinets" / "Mine.k3D"; }
  QComboBox* ProjectBox() { return Form->findChild<QComboBox*>("ProjectListing"); }
  // Mine.k3D opened from the menu; a question about the cabinet there is
  // answered No.
  void OpenMine(test::TRealBoxes& boxes) {
    boxes.Steps = {TBoxStep::No};
    Files.Answers.push_back(Mine());
    ASSERT_TRUE(ByMenu("OpenFile"));
    RunOut(Form->SessionTimer("OpenCabinetClock"));
    boxes.Steps.clear();
    boxes.Shown.clear();
    ASSERT_EQ(Shown("StatusBar3", 1), "Mine.k3D");
  }
  void WaitForPreset() {
    ASSERT_TRUE(test::WaitUntil(
        [&] { return !Form->BuilderMenu().Builder()->isActive() && !Form->PresetBuilder().Stepping(); }));
  }
  // "Job.kpJ" of Left.k3D and Right.k3D, Left.k3D in the editor.
  void MakeJobOfTwo() {
    AddCabinetToProject("Left.k3D");
    Files.Answers.push_back(Data / "Projects" / "Job.kpJ");
    ASSERT_TRUE(ByMenu("SaveJobAs"));
    Boxes.Answers = {TBoxButton::No};  // no new project: add to this one
    AddCabinetToProject("Right.k3D");
    ASSERT_TRUE(Boxes.Answers.empty());
    ASSERT_EQ(Shown("StatusBar3", 1), "Left.k3D");
  }
  // The width of Job.kpJ's first cabinet as the file has it.
  double SlotWidth() {
    auto read = std::make_unique<TProjectRecord>();
    EXPECT_TRUE(ReadProjectFile(Data / "Projects" / "Job.kpJ", *read));
    return read->Dims[Dim::CabinetWidth][0];
  }
  double SavedWidth() {
    TCabinetRecord saved{};
    EXPECT_TRUE(ReadCabinetFile(Mine(), saved));
    return saved.dims[Dim::CabinetWidth];
  }

  // The cabinet being edited: where a Yes saves it, and what else shows it
  // still there when a command is turned back.
  struct TEditedCabinet {
    const char* name;                    // the editor's cabinet
    std::string question;                // the question about it
    bool yesAsksForAName;                // Yes opens Save As, answered Mine.k3D
    std::function<double()> savedWidth;  // its width where Yes saves it
    std::function<void()> stillThere;
  };
  struct TWayIn {
    const char* what;
    std::vector<TBoxStep> before;  // the boxes before the question
    std::function<void()> act;
    std::vector<TBoxStep> after;  // the boxes after a No
    std::function<void()> goOn;   // after a No: the command's work run out
    const char* inEditor;         // then the editor's cabinet
    bool turnedBack = false;      // the step after the No cancelled: the edit stays
  };
  // Escape, the box's close and Yes, each over a new width typed in, then
  // No over another: `width` is the last width typed, `saved` the width
  // where the cabinet belongs.
  void AskedAtEveryAnswer(test::TRealBoxes& boxes, const TWayIn& way, const TEditedCabinet& cabinet, int& width,
                          double& saved) {
    for (TBoxStep step : {TBoxStep::Escape, TBoxStep::CloseWindow, TBoxStep::Yes}) {
      SCOPED_TRACE(test::StepName(step));
      TypeWidth(boxes, ++width);
      if (HasFatalFailure()) return;
      boxes.Steps.assign(way.before.begin(), way.before.end());
      boxes.Steps.push_back(step);
      const bool named = step == TBoxStep::Yes && cabinet.yesAsksForAName;
      if (named) Files.Answers.push_back(Mine());  // Save As
      const std::size_t dialogs = Files.Titles.size();
      way.act();
      if (HasFatalFailure()) return;
      ASSERT_TRUE(test::WaitPastPostedEvents());
      ASSERT_EQ(boxes.Shown.size(), way.before.size() + 1);
      EXPECT_EQ(boxes.Shown.back(), cabinet.question);
      boxes.Shown.clear();
      // Nothing goes on: no dialog but the save's, no load armed, no preset.
      EXPECT_EQ(Files.Titles.size(), dialogs + (named ? 1 : 0)) << Files.Titles.back();
      Files.Answers.clear();
      Files.Selections.clear();
      for (const char* clock : {"OpenJobClock", "ProjectListChangeClock", "CabinetLoadClock", "OpenRoomClock"}) {
        EXPECT_FALSE(Form->SessionTimer(clock)->isActive()) << clock;
        Form->SessionTimer(clock)->stop();
      }
      EXPECT_FALSE(Form->BuilderMenu().Builder()->isActive());
      EXPECT_EQ(Shown("StatusBar3", 1), cabinet.name);
      EXPECT_EQ(Shown("StatusBar1", 0), Width(width));
      cabinet.stillThere();
      if (step == TBoxStep::Yes) saved = width;
      EXPECT_EQ(cabinet.savedWidth(), saved);
    }
    // No: the command goes on, and what Yes saved stays.
    TypeWidth(boxes, ++width);
    if (HasFatalFailure()) return;
    boxes.Steps.assign(way.before.begin(), way.before.end());
    boxes.Steps.push_back(TBoxStep::No);
    boxes.Steps.insert(boxes.Steps.end(), way.after.begin(), way.after.end());
    way.act();
    if (HasFatalFailure()) return;
    way.goOn();
    if (HasFatalFailure()) return;
    ASSERT_EQ(boxes.Shown.size(), way.before.size() + 1 + way.after.size());
    EXPECT_EQ(boxes.Shown[way.before.size()], cabinet.question);
    boxes.Shown.clear();
    EXPECT_EQ(Shown("StatusBar3", 1), way.inEditor);
    // A command turned back after the No leaves the edit; one that went on
    // put its cabinet in the editor (or the same one afresh), without it.
    if (way.turnedBack) {
      EXPECT_EQ(Shown("StatusBar1", 0), Width(width));
      EXPECT_TRUE(Form->Session().UpdateSavedState()) << "the edit no longer counts as unsaved";
    } else if (std::string(way.inEditor) == cabinet.name) {
      EXPECT_EQ(Shown("StatusBar1", 0), Width(saved));
    }
    EXPECT_EQ(cabinet.savedWidth(), saved);
  }
};

// "Job.kpJ" with Left.k3D in the editor, its width typed, then another
// size chosen in the dimension list and typed; Add Cabinets to this
// project (No to a new project, No to saving the edit, Ok to the saved
// cabinet being used, a cabinet picked): the edit stays on screen with the
// dimension the person chose in the list and its value. The height, then
// the depth (the whole inches typed over what the length box offers).
TEST_F(ReplacingAnEditedCabinetWindow, CabinetsAddedOverAnEditKeptOutLeaveTheDimensionChosen) {
  namespace fs = std::filesystem;
  MakeJobOfTwo();
  if (HasFatalFailure()) return;
  test::TRealBoxes boxes(&Boxes);
  TypeWidth(boxes, 31);
  if (HasFatalFailure()) return;
  QComboBox* dims = Form->Cabinet().DimsSort();
  struct TChosen {
    const char* Item;
    int Typed;
  };
  int added = 0;
  for (const TChosen& chosen : {TChosen{"Cabinet Height", 30}, TChosen{"Cabinet Depth", 20}}) {
    SCOPED_TRACE(chosen.Item);
    ASSERT_TRUE(TypeSize(*LengthBox, chosen.Item, QString::number(chosen.Typed)));
    ASSERT_EQ(dims->currentText().toStdString(), chosen.Item);
    const std::string value = Shown("StatusSettings", 1);
    const TCabinetRecord edit = Cab();
    TCabinetRecord c{};
    ASSERT_TRUE(ReadCabinetFile(Data / "Cabinets" / "Right.k3D", c));
    const std::string name = "Extra" + std::to_string(++added) + ".k3D";
    c.FileName.Set(name);
    ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / name, c));
    Files.Selections.push_back(std::vector<fs::path>{Data / "Cabinets" / name});
    boxes.Steps = {TBoxStep::No, TBoxStep::No, TBoxStep::Ok};
    PressOnProjectPage("AddCabinets");
    RunOut(Form->SessionTimer("CabinetLoadClock"));
    ASSERT_TRUE(test::WaitPastPostedEvents());
    EXPECT_TRUE(boxes.Steps.empty()) << "steps left: " << boxes.Steps.size();
    boxes.Shown.clear();
    ASSERT_EQ(Form->findChild<QComboBox*>("CabinetList")->count(), 2 + added);
    EXPECT_EQ(Shown("StatusBar3", 1), "Left.k3D");
    EXPECT_EQ(Shown("StatusBar1", 0), Width(31)) << "the edit left the editor";
    EXPECT_TRUE(SameCabinetValues(Cab(), edit)) << "the edit left the editor";
    EXPECT_EQ(dims->currentText().toStdString(), chosen.Item);
    EXPECT_EQ(Shown("StatusSettings", 1), value);
  }
}

// "Job.kpJ" of Left.k3D and Right.k3D, Left.k3D in the editor, and each
// command of the Project page that reads or writes the project, over a
// width typed in and not saved: the question that names the project comes
// first. Escape stops the command there; Yes writes the edit into the
// project and No leaves it out, saying which cabinet will be used (not
// Delete Cabinet, which uses none: it deletes one); either way the command goes on to its own next step, declined (its question
// answered No, its file dialog cancelled) or done (a part changed in every
// cabinet, a cabinet added), and the edit is on screen when it ends.
TEST_F(ReplacingAnEditedCabinetWindow, EveryProjectCommandAsksAboutTheCabinetOnScreenThenGoesOn) {
  namespace fs = std::filesystem;
  MakeJobOfTwo();
  if (HasFatalFailure()) return;
  const auto slotWidth = [this] { return SlotWidth(); };
  const auto press = [this](const char* name) { PressOnProjectPage(name); };
  struct TCommand {
    const char* what;
    std::vector<TBoxStep> before;  // the boxes before the question
    std::function<void()> act;
    std::vector<TBoxStep> after;  // the command's own boxes after it
    bool dialog;                  // its file dialog follows
    int added = 0;                // the cabinets it adds when it goes on
    bool usesTheSaved = true;     // after No, says the project's saved cabinet will be used
  };
  int extra = 0;  // the cabinets added so far
  const TCommand commands[] = {
      {"Change Part In Project", {}, [&] { press("ChangeProjectPart"); }, {TBoxStep::No}, false},
      {"Change Part In Project, done", {}, [&] { press("ChangeProjectPart"); }, {TBoxStep::Yes}, false},
      {"Add Cabinets to this project, a cabinet added", {TBoxStep::No},
       [&] {
         TCabinetRecord c{};
         EXPECT_TRUE(ReadCabinetFile(Data / "Cabinets" / "Right.k3D", c));
         const std::string name = "Extra" + std::to_string(++extra) + ".k3D";
         c.FileName.Set(name);
         EXPECT_TRUE(WriteCabinetFile(Data / "Cabinets" / name, c));
         Files.Selections.push_back(std::vector<fs::path>{Data / "Cabinets" / name});
         press("AddCabinets");
       },
       {}, true, 1},
      {"Change Project Grain", {}, [&] { press("GrainChangeProject"); }, {TBoxStep::No}, false},
      // It uses no cabinet: it deletes one.
      {"Delete Cabinet", {}, [&] { press("DeleteCabinet"); }, {TBoxStep::No}, false, 0, false},
      {"Add Cabinets to this project", {TBoxStep::No},
       [&] {
         Files.Selections.push_back(std::nullopt);
         press("AddCabinets");
       },
       {}, true},
      {"Save Project File As",
       {},
       [&] {
         Files.Answers.push_back(std::nullopt);
         ASSERT_TRUE(ByMenu("SaveJobAs"));
       },
       {}, true},
  };
  test::TRealBoxes boxes(&Boxes);
  int width = 30;
  double saved = slotWidth();
  int cabinets = 2;
  for (const TCommand& c : commands) {
    for (TBoxStep answer : {TBoxStep::Escape, TBoxStep::No, TBoxStep::Yes}) {
      SCOPED_TRACE(std::string(c.what) + ", " + test::StepName(answer));
      TypeWidth(boxes, ++width);
      if (HasFatalFailure()) return;
      boxes.Steps.assign(c.before.begin(), c.before.end());
      boxes.Steps.push_back(answer);
      std::vector<std::string> expected(c.before.size(), "");
      expected.push_back(CabinetUnsaved("Job.kpJ"));
      if (answer == TBoxStep::No && c.usesTheSaved) {
        boxes.Steps.push_back(TBoxStep::Ok);
        expected.push_back(kLeftSavedUsed);
      }
      if (answer != TBoxStep::Escape) boxes.Steps.insert(boxes.Steps.end(), c.after.begin(), c.after.end());
      const std::size_t dialogs = Files.Titles.size();
      c.act();
      if (HasFatalFailure()) return;
      RunOut(Form->SessionTimer("CabinetLoadClock"));
      ASSERT_TRUE(test::WaitPastPostedEvents());
      Files.Answers.clear();
      Files.Selections.clear();
      EXPECT_TRUE(boxes.Steps.empty()) << "steps left: " << boxes.Steps.size();
      ASSERT_GE(boxes.Shown.size(), expected.size());
      for (std::size_t i = c.before.size(); i < expected.size(); ++i) EXPECT_EQ(boxes.Shown[i], expected[i]) << i;
      const std::size_t own = answer == TBoxStep::Escape ? 0 : c.after.size();
      EXPECT_EQ(boxes.Shown.size(), expected.size() + own) << "last box: " << boxes.Shown.back();
      EXPECT_EQ(Files.Titles.size(), dialogs + (c.dialog && answer != TBoxStep::Escape ? 1 : 0))
          << (Files.Titles.empty() ? std::string() : Files.Titles.back());
      boxes.Shown.clear();
      if (answer == TBoxStep::Yes) saved = width;
      EXPECT_EQ(slotWidth(), saved);
      EXPECT_EQ(Shown("StatusBar3", 1), "Left.k3D");
      EXPECT_EQ(Shown("StatusBar1", 0), Width(width)) << "the edit left the editor";
      if (answer != TBoxStep::Escape) cabinets += c.added;
      EXPECT_EQ(Form->findChild<QComboBox*>("CabinetList")->count(), cabinets);
    }
  }
}

// "Job.kpJ" with Left.k3D in the editor and a width typed, not saved, then
// each run over the project's cabinets: the project cut list, the quote and
// a DXF run of all cabinets. The question naming the project is the first thing
// each shows, before its run is under way: Escape leaves the run unstarted,
// No starts it.
TEST_F(ReplacingAnEditedCabinetWindow, EveryRunOverTheProjectAsksAboutTheCabinetOnScreenFirst) {
  MakeJobOfTwo();
  if (HasFatalFailure()) return;
  struct TRun {
    const char* what;
    std::function<void()> start;
    const char* clock;  // the run's first step
  };
  const TRun runs[] = {
      {"the project cut list",
       [this] {
         byhand::ShowPage(Form->PageControl(), "ToolBarC");
         byhand::Press(Form->findChild<QToolButton*>("FullJobCutList"));
       },
       "CutClock"},
      {"the quote", [this] { ASSERT_TRUE(ByMenu("PrintQuoteForm")); }, "QuoteClock"},
      {"a DXF run of all cabinets", [this] { ASSERT_TRUE(ByMenu("ProjectAllCabinetsDXF")); }, "CutClock"},
  };
  test::TRealBoxes boxes(&Boxes);
  int width = 30;
  for (const TRun& run : runs)
    for (TBoxStep answer : {TBoxStep::Escape, TBoxStep::No}) {
      SCOPED_TRACE(std::string(run.what) + ", " + test::StepName(answer));
      TypeWidth(boxes, ++width);
      if (HasFatalFailure()) return;
      boxes.Steps = {answer};
      if (answer == TBoxStep::No) boxes.Steps.push_back(TBoxStep::Ok);  // the saved cabinet is used
      run.start();
      if (HasFatalFailure()) return;
      // Seen before the run's first step has had its turn.
      QTimer* clock = Form->SessionTimer(run.clock);
      ASSERT_FALSE(boxes.Shown.empty()) << "the run asked nothing";
      ASSERT_EQ(boxes.Shown.front(), CabinetUnsaved("Job.kpJ"));
      ASSERT_EQ(clock->isActive(), answer == TBoxStep::No);
      // What the run makes, other tests read; here it is not let run.
      clock->stop();
      boxes.Steps.clear();
      boxes.Shown.clear();
    }
}

// "Job.kpJ" open, its cabinet in the editor saved into the library as
// Mine.k3D (the library's from then on) and widened, not saved; then each
// job print, which prints the project's cabinets from models of its own and
// puts none of them in the editor: it asks nothing about Mine.k3D, only
// says that the printing begins, and once stopped the edit is on screen,
// still unsaved. A part changed in every cabinet of the project changes the
// project's cabinets only: it asks nothing about Mine.k3D either.
TEST_F(ReplacingAnEditedCabinetWindow, ALibraryCabinetChangedWhileAProjectIsOpenIsLeftAloneByTheProjectsOutputs) {
  MakeJobOfTwo();
  if (HasFatalFailure()) return;
  Files.Answers.push_back(Mine());
  ASSERT_TRUE(ByMenu("SaveFile"));
  ASSERT_EQ(Shown("StatusBar3", 1), "Mine.k3D");
  test::TRealBoxes boxes(&Boxes);
  TypeWidth(boxes, 33);
  if (HasFatalFailure()) return;
  const auto changePart = [this] {
    byhand::ShowPage(Form->PageControl(), "ToolBarC");
    auto* button = Form->findChild<QToolButton*>("ChangeProjectPart");
    byhand::Reveal(button);
    byhand::Press(button);
  };
  const std::pair<const char*, std::function<void()>> commands[] = {
      {"Cabinets Only", [this] { ASSERT_TRUE(ByMenu("CabinetViewsOnly")); }},
      {"All Cabinets/ With Cutlist Each", [this] { ASSERT_TRUE(ByMenu("AllCabinetsJobCutList")); }},
  };
  for (const auto& [what, act] : commands) {
    SCOPED_TRACE(what);
    boxes.Steps = {TBoxStep::Ok};
    act();
    TPrintCommands& job = Form->OutputMenus().PrintCommands();
    ASSERT_TRUE(test::WaitUntil([&] { return job.JobUnderWay(); }));
    ASSERT_EQ(boxes.Shown.size(), 1u) << boxes.Shown.front();
    EXPECT_EQ(boxes.Shown[0].rfind("The printing is about to begin", 0), 0u) << boxes.Shown[0];
    boxes.Shown.clear();
    auto* stop = Form->findChild<QPushButton*>("JobPrintStop");
    ASSERT_TRUE(stop && test::WaitUntil([stop] { return stop->isVisible(); }));
    QTest::mouseClick(stop, Qt::LeftButton, Qt::NoModifier, stop->rect().center());
    ASSERT_TRUE(test::WaitUntil([&] { return !job.JobUnderWay(); }));
    EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front();
    EXPECT_FALSE(Form->SessionTimer("CabinetLoadClock")->isActive());
    EXPECT_EQ(Shown("StatusBar3", 1), "Mine.k3D");
    EXPECT_EQ(Shown("StatusBar1", 0), Width(33));
    EXPECT_TRUE(Form->Session().UpdateSavedState()) << "the edit no longer counts as unsaved";
  }
  // Yes to the part change's own question, the only one it asks: the
  // project takes the part, and the editor keeps Mine.k3D as it was.
  boxes.Steps = {TBoxStep::Yes};
  changePart();
  ASSERT_TRUE(test::WaitPastPostedEvents());
  EXPECT_FALSE(Form->SessionTimer("CabinetLoadClock")->isActive()) << "the project's cabinet is loaded";
  RunOut(Form->SessionTimer("CabinetLoadClock"));
  ASSERT_EQ(boxes.Shown.size(), 1u) << boxes.Shown.front();
  EXPECT_EQ(boxes.Shown[0].rfind("This will set the \"", 0), 0u) << boxes.Shown[0];
  EXPECT_EQ(Shown("StatusBar3", 1), "Mine.k3D");
  EXPECT_EQ(Shown("StatusBar1", 0), Width(33));
  EXPECT_TRUE(Form->Session().UpdateSavedState()) << "the edit no longer counts as unsaved";
  EXPECT_NE(SavedWidth(), 33);
}

// A library cabinet, no project open, and each command that would put
// another cabinet in the editor: Open Cabinet File (its file dialog then
// cancelled: the edit stays), a pick of "Job.kpJ" in
// the project list, Open Project File, New Project, a Builder preset, and a
// project put on standby that the Project tab opens again. Yes saves the
// cabinet file.
TEST_F(ReplacingAnEditedCabinetWindow, EveryCommandThatReplacesAnEditedCabinetAsksFirst) {
  namespace fs = std::filesystem;
  AddCabinetToProject("Left.k3D");
  for (const char* job : {"Job.kpJ", "Other.kpJ"}) {
    Files.Answers.push_back(Data / "Projects" / job);
    ASSERT_TRUE(ByMenu("SaveJobAs"));
  }
  ASSERT_TRUE(ByMenu("CloseProject"));
  // A new project is written as "Untitled.kpJ": none is there to replace.
  fs::remove(Data / "Projects" / "Untitled.kpJ");
  TCabinetRecord right = Cab();
  right.FileName.Set("Right.k3D");
  ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / "Right.k3D", right));
  TCabinetRecord mine = Cab();
  mine.dims[Dim::CabinetWidth] = 20;
  mine.FileName.Set("Mine.k3D");
  ASSERT_TRUE(WriteCabinetFile(Mine(), mine));
  ASSERT_TRUE(ByMenu("BuilderMessage"));  // no box at each step
  Form->PresetBuilder().BuilderInterval = 5;
  ASSERT_TRUE(Boxes.Shown.empty()) << LastMessage();

  test::TRealBoxes boxes(&Boxes);
  const auto closeProject = [this] {
    ASSERT_TRUE(ByMenu("CloseProject"));
    fs::remove(Data / "Projects" / "Untitled.kpJ");
  };
  const auto projectLoads = [this] {
    RunOut(Form->SessionTimer("OpenRoomClock"));
    RunOut(Form->SessionTimer("CabinetLoadClock"));
  };
  const auto listPick = [this] {
    byhand::ShowPage(Form->PageControl(), "ToolBarC");
    byhand::Choose(ProjectBox(), ProjectBox()->findText("Job.kpJ"));
  };
  struct TLibraryWay {
    TWayIn way;
    std::function<void()> prepare;  // before Mine.k3D is opened
    std::function<void()> undo;     // back to no project
  };
  const TLibraryWay ways[] = {
      {{"Open Cabinet File, its file dialog cancelled", {},
        [this] {
          Files.Answers.push_back(std::nullopt);
          ASSERT_TRUE(ByMenu("OpenFile"));
        },
        {}, [] {}, "Mine.k3D", true},
       [] {}, [] {}},
      {{"a pick in the project list", {}, listPick, {},
        [&] {
          RunOut(Form->SessionTimer("ProjectListChangeClock"));
          projectLoads();
        },
        "Left.k3D"},
       [] {}, closeProject},
      {{"Open Project File", {},
        [this] {
          Files.Answers.push_back(Data / "Projects" / "Other.kpJ");
          ASSERT_TRUE(ByMenu("OpenJobFile"));
        },
        {},
        [&] {
          RunOut(Form->SessionTimer("OpenJobClock"));
          projectLoads();
        },
        "Left.k3D"},
       [] {}, closeProject},
      {{"New Project", {},
        [this] {
          Files.Selections.push_back(std::vector<fs::path>{Data / "Cabinets" / "Right.k3D"});
          ASSERT_TRUE(ByMenu("NewJobOrAdd"));
        },
        {}, [this] { RunOut(Form->SessionTimer("CabinetLoadClock")); }, "Right.k3D"},
       [] {}, closeProject},
      {{"a Builder preset", {}, [this] { ASSERT_TRUE(ByMenu("BuildUpper2Dr")); }, {TBoxStep::Ok},
        [this] { WaitForPreset(); }, kUntitledName},
       [] {}, [] {}},
      {{"the Project tab, with a project on standby", {},
        [this] { byhand::ShowPage(Form->PageControl(), "ToolBarC"); }, {},
        [&] {
          RunOut(Form->SessionTimer("ProjectListChangeClock"));
          projectLoads();
        },
        "Left.k3D"},
       [&] {
         // "Job.kpJ" opened, then put on standby by Open Cabinet File's Close.
         boxes.Steps = {TBoxStep::No};
         listPick();
         RunOut(Form->SessionTimer("ProjectListChangeClock"));
         projectLoads();
         boxes.Steps = {TBoxStep::Yes};
         ASSERT_TRUE(ByMenu("OpenFile"));
         ASSERT_EQ(Form->findChild<QComboBox*>("CabinetList")->count(), 0);
       },
       closeProject},
  };
  const TEditedCabinet library{"Mine.k3D", kNotSavedQuestion, true, [this] { return SavedWidth(); },
                               [this] { EXPECT_EQ(Form->findChild<QComboBox*>("CabinetList")->count(), 0); }};
  int width = 30;
  double saved = SavedWidth();
  for (const TLibraryWay& way : ways) {
    SCOPED_TRACE(way.way.what);
    way.prepare();
    if (HasFatalFailure()) return;
    OpenMine(boxes);
    if (HasFatalFailure()) return;
    AskedAtEveryAnswer(boxes, way.way, library, width, saved);
    if (HasFatalFailure()) return;
    way.undo();
    if (HasFatalFailure()) return;
  }

  // A preset over the cabinet another preset built goes on unasked; once
  // the person changed that cabinet, a preset asks.
  for (const char* preset : {"BuildUpper2Dr", "Build45Upper2DoorMPGlass"}) {
    boxes.Steps = {TBoxStep::Ok};
    ASSERT_TRUE(ByMenu(preset));
    WaitForPreset();
    EXPECT_EQ(boxes.Shown, std::vector<std::string>{kBuilderFinishedText}) << preset;
    boxes.Shown.clear();
  }
  TypeWidth(boxes, ++width);
  boxes.Steps = {TBoxStep::Escape};
  ASSERT_TRUE(ByMenu("BuildUpper2Dr"));
  ASSERT_TRUE(test::WaitPastPostedEvents());
  EXPECT_EQ(boxes.Shown, std::vector<std::string>{kNotSavedQuestion});
  EXPECT_FALSE(Form->BuilderMenu().Builder()->isActive());
  EXPECT_EQ(Shown("StatusBar1", 0), Width(width));
}

// The open project's first cabinet in the editor (no room open), and each
// pick that puts another of the project's cabinets there in its place: a
// pick in the Project page's list of the project's cabinets and a pick in
// the Position page's list. Yes writes the edit into the project file; a
// list turned back shows the editor's cabinet. (The commands that read or
// write the project ask as the project commands do.)
TEST_F(ReplacingAnEditedCabinetWindow, SwitchingCabinetsOfTheOpenProjectAsksAboutTheEditFirst) {
  namespace fs = std::filesystem;
  MakeJobOfTwo();
  if (HasFatalFailure()) return;
  const auto slotWidth = [this] { return SlotWidth(); };
  auto* cabinets = Form->findChild<QComboBox*>("CabinetList");
  auto* positions = Form->findChild<QComboBox*>("PositionList");
  ASSERT_TRUE(cabinets && positions);
  ASSERT_EQ(cabinets->count(), 2);
  const auto loads = [this] {
    RunOut(Form->SessionTimer("CabinetLoadClock"));
    RunOut(Form->SessionTimer("RenderMessageWaitClock"));
  };

  test::TRealBoxes boxes(&Boxes);
  struct TProjectWay {
    TWayIn way;
    std::function<int()> highlighted;  // the list's row, if the way has a list
  };
  const TProjectWay ways[] = {
      {{"a pick in the project's cabinet list", {},
        [&] {
          byhand::ShowPage(Form->PageControl(), "ToolBarC");
          byhand::Choose(cabinets, 1);
        },
        {}, loads, "Right.k3D"},
       [&] { return cabinets->currentIndex(); }},
      {{"a pick in the Position page's list", {},
        [&] {
          byhand::ShowPage(Form->PageControl(), "ToolBarE");
          RunOut(Form->SessionTimer("ToolBarEClock"));
          ASSERT_EQ(positions->count(), 2);
          ASSERT_EQ(positions->currentIndex(), 0);
          byhand::Choose(positions, 1);
        },
        {}, loads, "Right.k3D"},
       [&] { return positions->currentIndex(); }},
  };
  int width = 30;
  double saved = slotWidth();
  for (const TProjectWay& way : ways) {
    SCOPED_TRACE(way.way.what);
    const TEditedCabinet first{"Left.k3D", CabinetUnsaved("Job.kpJ"), false, slotWidth, [&] {
                                 EXPECT_EQ(cabinets->count(), 2);
                                 if (way.highlighted) {
                                   EXPECT_EQ(way.highlighted(), 0);
                                 }
                               }};
    AskedAtEveryAnswer(boxes, way.way, first, width, saved);
    if (HasFatalFailure()) return;
    if (way.highlighted) {
      EXPECT_EQ(way.highlighted(), 1);
    }
    if (way.way.turnedBack) {
      // The edit left there is asked about when the other cabinet is picked.
      boxes.Steps = {TBoxStep::No};
      byhand::ShowPage(Form->PageControl(), "ToolBarC");
      byhand::Choose(cabinets, 1);
      loads();
      EXPECT_EQ(boxes.Shown, std::vector<std::string>{CabinetUnsaved("Job.kpJ")});
      boxes.Shown.clear();
      ASSERT_EQ(Shown("StatusBar3", 1), "Right.k3D");
    }
    // The project's first cabinet back in the editor, unchanged: no question.
    byhand::ShowPage(Form->PageControl(), "ToolBarC");
    byhand::Choose(cabinets, 0);
    loads();
    ASSERT_TRUE(boxes.Shown.empty()) << boxes.Shown.front();
    ASSERT_EQ(Shown("StatusBar3", 1), "Left.k3D");
    ASSERT_EQ(Shown("StatusBar1", 0), Width(saved));
  }
}

// "Job.kpJ" of Left.k3D, Mid.k3D and Right.k3D, and one of them picked and
// widened, not saved; then Add Cabinets to this project, No to the question
// about the cabinet on screen: the project's saved cabinet is said to be
// used, a cabinet is added, and the editor still shows the cabinet the
// person widened, with the width typed, chosen in the project's list. Then
// another cabinet picked in that list and No to the question about the
// edit: the cabinet picked comes into the editor, as the project holds it.
// So for the last cabinet, a middle one and the first, each picked after
// another one.
TEST_F(ReplacingAnEditedCabinetWindow, AnEditKeptThroughAddCabinetsStaysUntilAnotherCabinetIsPicked) {
  namespace fs = std::filesystem;
  ASSERT_NO_FATAL_FAILURE(AddCabinetsToProject({"Left.k3D", "Mid.k3D", "Right.k3D"}));
  Files.Answers.push_back(Data / "Projects" / "Job.kpJ");
  ASSERT_TRUE(ByMenu("SaveJobAs"));
  const double saved = Cab().dims[Dim::CabinetWidth];
  auto* cabinets = Form->findChild<QComboBox*>("CabinetList");
  ASSERT_TRUE(cabinets);
  const auto pick = [&](int slot) {
    byhand::ShowPage(Form->PageControl(), "ToolBarC");
    byhand::Choose(cabinets, slot);
    RunOut(Form->SessionTimer("CabinetLoadClock"));
  };
  struct TRow {
    int edited;
    const char* editedName;
    const char* savedUsed;  // the words after No
    int picked;             // -1: the last
    const char* pickedName;
  };
  const TRow rows[] = {
      {2, "Right.k3D",
       "The project's saved cabinet \"A3-Right.k3D\" will be used, not the change on screen, which is not saved in "
       "the project.",
       0, "Left.k3D"},
      {1, "Mid.k3D",
       "The project's saved cabinet \"A2-Mid.k3D\" will be used, not the change on screen, which is not saved in the "
       "project.",
       -1, "Extra2.k3D"},
      {0, "Left.k3D",
       "The project's saved cabinet \"A1-Left.k3D\" will be used, not the change on screen, which is not saved in the "
       "project.",
       1, "Mid.k3D"},
  };
  test::TRealBoxes boxes(&Boxes);
  int width = 40;
  int extra = 0;
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.editedName);
    pick(row.edited);
    ASSERT_EQ(Shown("StatusBar3", 1), row.editedName);
    TypeWidth(boxes, ++width);
    if (HasFatalFailure()) return;

    const std::string name = "Extra" + std::to_string(++extra) + ".k3D";
    TCabinetRecord c{};
    ASSERT_TRUE(ReadCabinetFile(Data / "Cabinets" / "Left.k3D", c));
    c.FileName.Set(name);
    ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / name, c));
    Files.Selections.push_back(std::vector<fs::path>{Data / "Cabinets" / name});
    // No new project, No to saving the edit, Ok to the words.
    boxes.Steps = {TBoxStep::No, TBoxStep::No, TBoxStep::Ok};
    PressOnProjectPage("AddCabinets");
    RunOut(Form->SessionTimer("CabinetLoadClock"));
    ASSERT_TRUE(test::WaitPastPostedEvents());
    ASSERT_EQ(boxes.Shown.size(), 3u) << boxes.Shown.back();
    EXPECT_EQ(boxes.Shown[1], CabinetUnsaved("Job.kpJ"));
    EXPECT_EQ(boxes.Shown[2], row.savedUsed);
    boxes.Shown.clear();
    ASSERT_EQ(cabinets->count(), 3 + extra) << "no cabinet was added";
    EXPECT_EQ(Shown("StatusBar3", 1), row.editedName);
    EXPECT_EQ(Shown("StatusBar1", 0), Width(width)) << "the edit left the editor";
    EXPECT_EQ(cabinets->currentIndex(), row.edited);

    const int picked = row.picked < 0 ? cabinets->count() - 1 : row.picked;
    boxes.Steps = {TBoxStep::No};
    pick(picked);
    ASSERT_TRUE(test::WaitPastPostedEvents());
    EXPECT_EQ(boxes.Shown, std::vector<std::string>{CabinetUnsaved("Job.kpJ")});
    boxes.Shown.clear();
    EXPECT_EQ(Shown("StatusBar3", 1), row.pickedName) << "the cabinet picked was not loaded";
    EXPECT_EQ(Shown("StatusBar1", 0), Width(saved));
    EXPECT_EQ(cabinets->currentIndex(), picked);
    EXPECT_FALSE(Form->Session().UpdateSavedState()) << "the cabinet picked counts as changed";
  }
}

// A library cabinet given a width of 30 and a door, then Open Cabinet File:
// No to the save question, and Cancel pressed in the Open form. The edited
// cabinet stays in the editor as it was, in inches and in millimetres, and
// the next command asks about it again.
TEST_F(ReplacingAnEditedCabinetWindow, ACancelledOpenKeepsTheCabinetBeingEdited) {
  TCabinetRecord lib = Cab();
  lib.dims[Dim::CabinetWidth] = 24;
  const std::uint8_t doors = lib.Block(0)[SectionByte::LowerDoors];
  TFileDialogForms forms;
  QTimer cancel;
  cancel.setInterval(10);
  int cancelled = 0;
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    TFileForm* form = TFileDialogForms::Form(false);
    if (!form || QApplication::activeModalWidget() != form || !form->isVisible()) return;
    ++cancelled;
    QTest::mouseClick(form->CancelButton, Qt::LeftButton);
    if (form->isVisible()) {  // fail rather than wait for a person
      ADD_FAILURE() << "the Open form is still open";
      form->done(0);
    }
  });
  struct TUnit {
    const char* name;
    QString typed;  // 30 in. as the length box takes it
  };
  for (const TUnit& unit : {TUnit{"inches", QStringLiteral("30")}, TUnit{"millimetres", QStringLiteral("762")}}) {
    SCOPED_TRACE(unit.name);
    cancelled = 0;
    OpenCabinetFile(lib, "Lib.k3D");
    if (std::string(unit.name) == "millimetres") {
      ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
      ASSERT_FALSE(Form->Fraction1().FractionOn || Form->Fraction1().DecimalOn);
    }
    const auto file = ReadWholeFile(Data / "Cabinets" / "Lib.k3D");
    {
      test::TRealBoxes boxes(&Boxes);
      TypeWidth(boxes, unit.typed, 30);
      if (HasFatalFailure()) return;
      byhand::Press(Form->Interior().Button("AddDoor"));
      ASSERT_EQ(Cab().Block(0)[SectionByte::LowerDoors], doors + 1);
      const TCabinetRecord edited = Cab();

      boxes.Steps = {TBoxStep::No};
      SetDefaultFileDialogPresenter(&forms);
      cancel.start();
      const bool chosen = ByMenu("OpenFile");
      cancel.stop();
      SetDefaultFileDialogPresenter(&Files);
      ASSERT_TRUE(chosen);
      ASSERT_TRUE(test::WaitPastPostedEvents());
      EXPECT_EQ(boxes.Shown, std::vector<std::string>{kNotSavedQuestion});
      EXPECT_EQ(cancelled, 1);
      EXPECT_FALSE(Form->SessionTimer("OpenCabinetClock")->isActive());
      EXPECT_EQ(Shown("StatusBar1", 0), Width(30));
      EXPECT_EQ(Shown("StatusBar3", 1), "Lib.k3D");
      EXPECT_EQ(Cab().Block(0)[SectionByte::LowerDoors], doors + 1);
      EXPECT_EQ(std::memcmp(&Cab(), &edited, sizeof edited), 0) << "the edit did not survive the cancel";
      EXPECT_TRUE(ReadWholeFile(Data / "Cabinets" / "Lib.k3D") == file);

      // Still unsaved: the next open asks again, and a No with a file
      // picked puts that file in the editor.
      boxes.Shown.clear();
      boxes.Steps = {TBoxStep::No};
      Files.Answers.push_back(Data / "Cabinets" / "Lib.k3D");
      ASSERT_TRUE(ByMenu("OpenFile"));
      RunOut(Form->SessionTimer("OpenCabinetClock"));
      EXPECT_EQ(boxes.Shown, std::vector<std::string>{kNotSavedQuestion});
      EXPECT_EQ(Shown("StatusBar1", 0), Width(24));
      EXPECT_EQ(Cab().Block(0)[SectionByte::LowerDoors], doors);
    }
  }
}

// Project cabinet A1 given a mullion, then A2 chosen in the project's
// cabinet list: Yes to the save question saves A1 and stays there, and A2
// chosen again comes in. Undo and Start Over are grey on A2, and a press on
// Undo leaves A2 and the project file as they were.
TEST_F(ReplacingAnEditedCabinetWindow, UndoStepsStayWithTheCabinetTheyWereRecordedOn) {
  namespace fs = std::filesystem;
  // A2: two sections, 33 wide, made with the editor's own Mullion.
  byhand::Press(Form->Interior().Button("AddMullion"));
  TCabinetRecord two = Cab();
  ASSERT_EQ(two.SectionCount, 2);
  two.dims[Dim::CabinetWidth] = 33;
  two.FileName.Set("Two.k3D");
  ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / "Two.k3D", two));
  Boxes.Answers = {TBoxButton::Yes};  // "Load in empty frame cabinet?"
  ASSERT_TRUE(ByMenu("LoadFaceFrame"));
  ASSERT_EQ(Cab().SectionCount, 1);
  AddCabinetToProject("Left.k3D");
  Files.Answers.push_back(Data / "Projects" / "Job.kpJ");
  ASSERT_TRUE(ByMenu("SaveJobAs"));
  Boxes.Answers = {TBoxButton::No};  // no new project: add to this one
  Files.Selections.push_back(std::vector<fs::path>{Data / "Cabinets" / "Two.k3D"});
  byhand::Press(Form->findChild<QToolButton*>("AddCabinets"));
  RunOut(Form->SessionTimer("CabinetLoadClock"));
  ASSERT_TRUE(Boxes.Answers.empty());
  auto* cabinets = Form->findChild<QComboBox*>("CabinetList");
  ASSERT_EQ(cabinets->count(), 2);
  ASSERT_EQ(Form->Session().CabinetName, "Left.k3D");

  QToolButton* undo = Form->Interior().Button("UndoButton");
  QToolButton* startOver = Form->Interior().Button("ClearCabinet");
  byhand::Press(Form->Interior().Button("AddMullion"));
  ASSERT_EQ(Cab().SectionCount, 2);
  ASSERT_TRUE(undo->isEnabled());

  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {TBoxStep::Yes};
  byhand::ShowPage(Form->PageControl(), "ToolBarC");
  byhand::Choose(cabinets, 1);
  RunOut(Form->SessionTimer("CabinetLoadClock"));
  EXPECT_EQ(boxes.Shown, std::vector<std::string>{CabinetUnsaved("Job.kpJ")});
  ASSERT_EQ(Form->Session().CabinetName, "Left.k3D");
  ASSERT_EQ(cabinets->currentIndex(), 0);
  byhand::Choose(cabinets, 1);
  RunOut(Form->SessionTimer("CabinetLoadClock"));
  ASSERT_EQ(Form->Session().CabinetName, "Two.k3D");
  ASSERT_EQ(Form->StatusPanel("StatusBar1", 0)->text().toStdString(), Form->Fraction1().LengthText(33));
  const auto job = ReadWholeFile(Data / "Projects" / "Job.kpJ");
  const TLayoutBytes layout = LayoutBytes(Cab());

  byhand::Reveal(undo);
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(startOver->isEnabled());
  byhand::Press(undo);
  ASSERT_TRUE(test::WaitPastPostedEvents());
  EXPECT_TRUE(LayoutBytes(Cab()) == layout) << "an undo step of A1 landed on A2";
  EXPECT_EQ(Cab().SectionCount, 2);
  EXPECT_TRUE(ReadWholeFile(Data / "Projects" / "Job.kpJ") == job);
  EXPECT_EQ(boxes.Shown.size(), 1u);
}

// "Base 2xDrawer 2xDoor" running on its timer, with no box at each step;
// while it runs a library cabinet is picked on the Setup page and the save
// question answered No. The preset stops before the question: the library
// cabinet comes in as its file has it, and nothing more is built on it.
TEST_F(ReplacingAnEditedCabinetWindow, APresetStopsWhenItsCabinetIsReplaced) {
  TCabinetRecord lib = Cab();
  lib.dims[Dim::CabinetWidth] = 30;
  OpenCabinetFile(lib, "Lib.k3D");
  TCabinetRecord stored{};
  ASSERT_TRUE(ReadCabinetFile(Data / "Cabinets" / "Lib.k3D", stored));
  ASSERT_TRUE(ByMenu("BuilderMessage"));  // no box at each step
  ASSERT_TRUE(ByMenu("SpeedFast"));
  ASSERT_TRUE(ByMenu("BuildBase2Dr2Dw"));
  ASSERT_TRUE(test::WaitUntil([&] { return Form->PresetBuilder().StepCount >= 1; }));

  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {TBoxStep::No};
  QComboBox* library = Form->Setup().LibraryListing();
  byhand::ShowPage(Form->PageControl(), "ToolBarA");
  byhand::Choose(library, library->findText(QStringLiteral("Lib.k3D")));
  RunOut(Form->SessionTimer("LibraryLoadClock"));
  EXPECT_EQ(boxes.Shown, std::vector<std::string>{kNotSavedQuestion});
  WaitForPreset();
  ASSERT_TRUE(test::WaitPastPostedEvents());
  EXPECT_EQ(boxes.Shown, std::vector<std::string>{kNotSavedQuestion}) << "the preset finished on another cabinet";
  EXPECT_EQ(Shown("StatusBar3", 1), "Lib.k3D");
  EXPECT_EQ(Shown("StatusBar1", 0), Width(30));
  EXPECT_TRUE(LayoutBytes(Cab()) == LayoutBytes(stored)) << "the preset built on the library cabinet";
}

}  // namespace
}  // namespace trevona

namespace trevona {
namespace {

using ProjectsWindowWood = PagesWindow;

// A project cabinet whose wood name is a path is refused in words, once: the
// picture that name would point to is never looked for, so no second box
// speaks of a file that was never opened.
TEST_F(ProjectsWindowWood, AWoodNameThatIsAPathIsRefusedOnce) {
  namespace fs = std::filesystem;
  TCabinetRecord c = Cab();
  c.WoodName.Set("../../Oak");
  c.FileName.Set("Odd.k3D");
  ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / "Odd.k3D", c));
  Files.Selections.push_back(std::vector<fs::path>{Data / "Cabinets" / "Odd.k3D"});
  Boxes.Answers = {TBoxButton::Ok, TBoxButton::Ok, TBoxButton::Ok};
  byhand::Press(Form->findChild<QToolButton*>("AddCabinets"));
  RunOut(Form->SessionTimer("CabinetLoadClock"));
  ASSERT_EQ(Form->Session().Cabinet().WoodName.Get(), "../../Oak");
  ASSERT_FALSE(Boxes.Shown.empty());
  for (const auto& box : Boxes.Shown)
    EXPECT_NE(box.Message.find("The wood name \"../../Oak\" cannot be used as a file name"), std::string::npos)
        << box.Message;
  for (const std::string& message : Boxes.StandardMessages)
    EXPECT_EQ(message.find("Could not open file"), std::string::npos) << message;
}

}  // namespace
}  // namespace trevona
