// The print commands and the job loop, with a recording printer and a
// scripted view that draws when it is asked to.
#include <functional>
#include <utility>

#include "ProjectFixture.h"
#include "cutlist/Cut.h"
#include "platform/Image.h"
#include "platform/Printer.h"
#include "projects/ProjectPrinting.h"
#include "cabinet/CabinetSession.h"
#include "projects/ProjectSession.h"
#include "support/PersonsEdit.h"
using trevona::test::PersonsEdit;

namespace trevona {
namespace {

using test::ProjectFixture;
using Strings = std::vector<std::string>;

class ProjectPrinting : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    Cut1.Printer = &Printer;
    Print.ViewBusy = [this] { return ViewBusy; };
    Print.SetViewBusy = [this] { ViewBusy = true; };
    // The view draws its print frame at once; its next redraw is what the
    // job waits for.
    Print.RequestPrintFrame = [this] {
      ++Frames;
      Print.PrintCaptured(Picture);
    };
    Print.ArmJobPrintingA = [this] { ArmedA = true; };
    Print.DisarmJobPrintingA = [this] { ArmedA = false; };
    Print.ArmJobPrintingB = [this] { ArmedB = true; };
    Print.DisarmJobPrintingB = [this] { ArmedB = false; };
    // The job shows each cabinet in a model of its own: the editor is not told.
    Print.ShowJobCabinet = [this](int i) { Loaded.push_back(i); };
    Print.CutJobCabinet = [this] {
      Cut1.List = {"Cut list of cabinet " + std::to_string(Loaded.back() + 1)};
      Cut1.ShowViewer();  // switched off for the job: only turns it back on
    };
    Picture.Width = 40;
    Picture.Height = 30;
    Picture.Pixels.assign(40 * 30 * 3, 0xFF);
  }
  void MakeProject(int cabinets) { Projects.Project().CabinetCount = cabinets; }

  // Runs the job's clocks until none is armed; `between` runs after each
  // printed cabinet (0-based). The view redraws between clock ticks.
  void RunJob(const std::function<void(int)>& between = nullptr, int limit = 50) {
    for (int tick = 0; (ArmedA || ArmedB) && tick < limit; ++tick) {
      ViewBusy = false;
      if (ArmedB) {
        const int index = Print.JobPrintIndex;
        Print.JobPrintingBTimer();
        if (between) between(index);
      } else {
        Print.JobPrintingATimer();
      }
    }
    EXPECT_FALSE(ArmedA || ArmedB) << "the job did not end";
  }
  // Per printed document: pictures, then the report lines printed.
  struct Doc {
    std::size_t Pictures;
    Strings Texts;
  };
  std::vector<Doc> Docs() const {
    std::vector<Doc> docs;
    for (const auto& d : Printer.Documents) {
      Doc doc{d.Pictures.size(), {}};
      for (const auto& t : d.Texts) doc.Texts.push_back(t.Text);
      docs.push_back(doc);
    }
    return docs;
  }

  TCut Cut1;
  TRecordingPrinter Printer;
  TPrintCommands Print{Cut1, Desktop, Dialog, Projects};
  TImage Picture;
  bool ViewBusy = false, ArmedA = false, ArmedB = false;
  int Frames = 0;
  std::vector<int> Loaded;
};

TEST_F(ProjectPrinting, SettingsStepWithinTheirBoundsIntoTheDesktopRecord) {
  struct Case {
    const char* Name;
    int Start;
    bool Up;
    int Expected;
    std::string Caption;
  };
  const Case spacing[] = {{"spacing up", 70, true, 80, "Text Spacing Up: 80"},
                          {"spacing at top", 150, true, 150, "Text Spacing Up: 150"},
                          {"spacing at bottom", 30, false, 30, "Text Spacing Up: 30"},
                          {"spacing down", 60, false, 50, "Text Spacing Up: 50"},
                          {"spacing from outside", 400, false, 150, "Text Spacing Up: 150"}};
  for (const Case& c : spacing) {
    SCOPED_TRACE(c.Name);
    Cut1.LineGap = c.Start;
    EXPECT_EQ(Print.TextSpacingExecute(c.Up), c.Caption);
    EXPECT_EQ(Cut1.LineGap, c.Expected);
    EXPECT_EQ(Desktop.TextSpacing, c.Expected);
  }
  const Case zoom[] = {{"zoom up", 5, true, 6, "Print Zoom Up: 6"},
                       {"zoom at top", 10, true, 10, "Print Zoom Up: 10"},
                       {"zoom at bottom", 1, false, 1, "Print Zoom Up: 1"},
                       {"zoom from zero", 0, false, 1, "Print Zoom Up: 1"}};
  for (const Case& c : zoom) {
    SCOPED_TRACE(c.Name);
    Cut1.PrintZoom = c.Start;
    EXPECT_EQ(Print.PrintZoomExecute(c.Up), c.Caption);
    EXPECT_EQ(Cut1.PrintZoom, c.Expected);
    EXPECT_EQ(Desktop.PrintZoom, c.Expected);
  }
}

TEST_F(ProjectPrinting, AJobPrintsEachCabinetWithItsPictureAndList) {
  MakeProject(3);
  Boxes.Answers = {TBoxButton::Ok};
  Print.AllCabinetsJobCutListExecute();
  RunJob();
  EXPECT_EQ(Loaded, (std::vector<int>{0, 1, 2}));
  const auto docs = Docs();
  ASSERT_EQ(docs.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(docs[i].Pictures, 1u);
    EXPECT_EQ(docs[i].Texts, Strings{"Cut list of cabinet " + std::to_string(i + 1)});
  }
  EXPECT_FALSE(Print.JobRunning);
  EXPECT_TRUE(Cut1.ListViewer);
}

// A job loads each cabinet of the project into the editor: an edit of the
// project's cabinet there is asked about first, naming the project Yes
// saves it into. A box closed without an answer starts nothing and keeps
// the edit; Yes writes it into the project and the job prints, leaving the
// last cabinet in the editor; No prints the project's saved cabinets, says
// so first, and puts the edit back into the editor when the job is done,
// with its undo steps, still unsaved.
TEST_F(ProjectPrinting, AJobOverAnEditedCabinetOfTheProjectAsksFirst) {
  MakeCabinet("Left.k3D", 24);
  MakeCabinet("Right.k3D", 30);
  SelectCabinets({"Left.k3D", "Right.k3D"});
  Projects.AddCabinetsClick();
  Projects.CabinetLoadClockTimer();
  ASSERT_TRUE(Projects.EditorHoldsProjectCabinet());
  Files.Answers.push_back(Data / "Projects" / "Job.kpJ");
  Projects.SaveJobAsExecute();
  ASSERT_EQ(ReadProject("Job.kpJ")->Count(), 2);
  Boxes.Shown.clear();
  const std::string words = "The project's saved cabinet \"A1-Left.k3D\" will be used, not the change on screen, "
                            "which is not saved in the project.";
  const std::string question =
      "This cabinet has not been saved, do you wish to save it into the project \"Job.kpJ\"?";
  for (bool viewsOnly : {false, true}) {
    SCOPED_TRACE(viewsOnly ? "views only" : "with cut lists");
    const double was = ReadProject("Job.kpJ")->Dims[Dim::CabinetWidth][0];
    PersonsEdit(Session).dims[Dim::CabinetWidth] = was + 1;
    Boxes.Answers = {TBoxButton::None};
    viewsOnly ? Print.CabinetViewsOnlyExecute() : Print.AllCabinetsJobCutListExecute();
    EXPECT_EQ(BoxTexts(), Strings{question});
    Boxes.Shown.clear();
    EXPECT_FALSE(ArmedA || Print.JobRunning);
    EXPECT_TRUE(Printer.Documents.empty());
    EXPECT_EQ(Session.Cabinet().dims[Dim::CabinetWidth], was + 1);
    EXPECT_EQ(ReadProject("Job.kpJ")->Dims[Dim::CabinetWidth][0], was);

    struct TStep {
      TBoxButton answer;
      double width;   // typed in before
      double inFile;  // then the project file's first cabinet
      Strings boxes;
    };
    for (const TStep& step : {TStep{TBoxButton::Yes, was + 2, was + 2, {question}},
                              TStep{TBoxButton::No, was + 3, was + 2, {question, words}}}) {
      PersonsEdit(Session).dims[Dim::CabinetWidth] = step.width;
      // A step of the interior to undo.
      Session.Interior.UndoStore.Push(TUndoSnapshot{});
      Session.State().UndoButtonDown = false;
      const int steps = Session.Interior.UndoStore.Count();
      Boxes.Answers = {step.answer};
      if (step.answer == TBoxButton::No) Boxes.Answers.push_back(TBoxButton::Ok);  // the words
      Boxes.Answers.push_back(TBoxButton::Ok);  // the job starts
      viewsOnly ? Print.CabinetViewsOnlyExecute() : Print.AllCabinetsJobCutListExecute();
      Strings shown = BoxTexts();
      ASSERT_EQ(shown.size(), step.boxes.size() + 1);
      shown.pop_back();
      EXPECT_EQ(shown, step.boxes);
      Boxes.Shown.clear();
      EXPECT_EQ(ReadProject("Job.kpJ")->Dims[Dim::CabinetWidth][0], step.inFile);
      RunJob();
      // The job loads each cabinet once; when it is done, the editor holds
      // the person's cabinet again, saved by Yes or kept unsaved by No,
      // with its steps to undo.
      EXPECT_EQ(Loaded, (std::vector<int>{0, 1}));
      EXPECT_EQ(Session.Cabinet().dims[Dim::CabinetWidth], step.width);
      EXPECT_EQ(Session.UpdateSavedState(), step.answer == TBoxButton::No);
      EXPECT_EQ(Session.Interior.UndoStore.Count(), steps);
      EXPECT_FALSE(Session.State().UndoButtonDown);
      Loaded.clear();
      Printer.Documents.clear();
      Projects.Controls.CabinetIndex = 0;
      Projects.CabinetLoadClockTimer();
      PersonsEdit(Session).dims[Dim::CabinetWidth] = was + 2;  // as the project has it
      Session.MarkSaved();
    }
  }
}

TEST_F(ProjectPrinting, CabinetsOnlyPrintsPicturesAndTheNextViewPrintHasItsListAgain) {
  MakeProject(3);
  Boxes.Answers = {TBoxButton::Ok};
  Print.CabinetViewsOnlyExecute();
  RunJob();
  auto docs = Docs();
  ASSERT_EQ(docs.size(), 3u);
  for (const Doc& d : docs) {
    EXPECT_EQ(d.Pictures, 1u);
    EXPECT_TRUE(d.Texts.empty());
  }
  EXPECT_FALSE(Print.JobViewsOnly);
  Print.PrintViewCutListExecute();
  docs = Docs();
  EXPECT_EQ(docs.back().Texts, Strings{"Cut list of cabinet 3"});
  // "Screen View Only" prints the picture alone, once.
  Print.CabinetViewOnlyExecute();
  EXPECT_TRUE(Docs().back().Texts.empty());
  Print.PrintViewCutListExecute();
  EXPECT_EQ(Docs().back().Texts, Strings{"Cut list of cabinet 3"});
}

TEST_F(ProjectPrinting, AJobEndsWithTheCabinetsThatAreLeft) {
  struct Case {
    const char* Name;
    int After;   // the printed cabinet after which the project changes
    int Count;   // cabinets left (0: the project is closed)
    std::vector<int> Loaded;
  } cases[] = {{"one deleted after the first", 0, 2, {0, 1}},
               {"two deleted after the second", 1, 1, {0, 1}},
               {"closed after the first", 0, 0, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MakeProject(3);
    Loaded.clear();
    Printer.Documents.clear();
    Boxes.Answers = {TBoxButton::Ok};
    Print.AllCabinetsJobCutListExecute();
    RunJob([&](int printed) {
      if (printed == c.After) Projects.Project().CabinetCount = c.Count;
    });
    EXPECT_EQ(Loaded, c.Loaded);
    EXPECT_EQ(Printer.Documents.size(), c.Loaded.size());
    EXPECT_FALSE(Print.JobRunning);
  }
}

// A job of three cabinets, and the person's Stop while the second cabinet is
// shown: before its picture was asked for, or once it was and before it
// came. The job ends there, nothing is said in a box, and the picture that
// comes after is not printed: only the first cabinet's page is.
TEST_F(ProjectPrinting, StopEndsTheJobWhereItIs) {
  for (const bool asked : {false, true}) {
    SCOPED_TRACE(asked ? "its picture asked for" : "before its picture was asked for");
    MakeProject(3);
    Loaded.clear();
    Printer.Documents.clear();
    Boxes.Shown.clear();
    bool frameAsked = false;
    Print.RequestPrintFrame = [&] {
      // The first cabinet's frame comes at once; the second's is still to come.
      if (Loaded.size() == 1) return Print.PrintCaptured(Picture);
      frameAsked = true;
    };
    Boxes.Answers = {TBoxButton::Ok};  // paper
    Print.AllCabinetsJobCutListExecute();
    ViewBusy = false;
    Print.JobPrintingATimer();
    Print.JobPrintingBTimer();
    ViewBusy = false;
    Print.JobPrintingATimer();
    ASSERT_EQ(Loaded, (std::vector<int>{0, 1}));
    EXPECT_EQ(Print.JobProgressText(), "Printing the job \"Untitled.kpJ\": cabinet 2 of 3.");
    if (asked) Print.JobPrintingBTimer();
    ASSERT_EQ(frameAsked, asked);
    ASSERT_TRUE(Print.JobUnderWay());
    Boxes.Shown.clear();
    Print.StopJob();
    EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.front().Message;
    EXPECT_FALSE(Print.JobRunning || Print.JobUnderWay());
    EXPECT_FALSE(ArmedA || ArmedB) << "the job goes on";
    if (asked) Print.PrintCaptured(Picture);
    const auto docs = Docs();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].Pictures, 1u);
    EXPECT_EQ(docs[0].Texts, Strings{"Cut list of cabinet 1"});
  }
}

// "Job.kpJ" of three cabinets 24, 30 and 36 wide, the last in the editor,
// and a job print showing the first; then a command that works on the
// cabinet in the editor (the window lets none through while the job runs;
// the engine is asked here): the editor was never the job's, so the command
// works on the person's cabinet and the job goes on to its last page.
TEST_F(ProjectPrinting, ACommandGivenDuringAJobWorksOnThePersonsCabinet) {
  MakeJob({{"Left.k3D", 24}, {"Mid.k3D", 30}, {"Right.k3D", 36}});
  struct TCommand {
    const char* what;
    std::vector<TBoxButton> answers;  // after the words
    std::function<void()> give, check;
  };
  const TCommand commands[] = {
      {"Save Cabinet File As", {},
       [&] {
         Files.Answers.push_back(Data / "Cabinets" / "Mine.k3D");
         Session.SaveFileExecute();
       },
       [&] {
         TCabinetRecord mine{};
         ASSERT_TRUE(ReadCabinetFile(Data / "Cabinets" / "Mine.k3D", mine));
         EXPECT_EQ(mine.dims[Dim::CabinetWidth], 36);
       }},
      {"Attach Note (Cabinet In Project)", {},
       [&] {
         Projects.Services.NoteEditor = [](const std::string&) { return std::string("Mine"); };
         Projects.AddNoteExecute();
       },
       [&] {
         const auto read = ReadProject("Job.kpJ");
         EXPECT_EQ(read->Mat[48][2].Get(), "Mine");
         EXPECT_EQ(read->Mat[48][0].Get(), "");
       }},
      {"Load Face Frame Template, answered No", {TBoxButton::No}, [&] { Session.LoadTemplateExecute(false); },
       [&] { EXPECT_EQ(Session.Cabinet().dims[Dim::CabinetWidth], 36); }},
  };
  for (const TCommand& c : commands) {
    SCOPED_TRACE(c.what);
    Projects.CabinetListChange(2);
    Projects.CabinetLoadClockTimer();
    ASSERT_EQ(Session.Cabinet().dims[Dim::CabinetWidth], 36);
    Loaded.clear();
    Printer.Documents.clear();
    Boxes.Answers = {TBoxButton::Ok};  // paper
    Print.AllCabinetsJobCutListExecute();
    ViewBusy = false;
    Print.JobPrintingATimer();
    ASSERT_EQ(Loaded, std::vector<int>{0});
    ASSERT_EQ(Session.Cabinet().dims[Dim::CabinetWidth], 36) << "the job took the editor";
    Boxes.Shown.clear();
    Boxes.Answers.assign(c.answers.begin(), c.answers.end());
    c.give();
    EXPECT_TRUE(Print.JobRunning) << "the job stopped";
    c.check();
    RunJob();
    EXPECT_EQ(Loaded, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Printer.Documents.size(), 3u);
  }

  // The Setup page's Save of the person's own library file, the job showing
  // a project's cabinet meanwhile: the job stops, in words, and the file is
  // written in place with the person's cabinet, nothing asked.
  Files.Answers.push_back(Data / "Cabinets" / "Mine.k3D");
  Session.SaveFileExecute();
  ASSERT_FALSE(Projects.EditorHoldsProjectCabinet());
  Boxes.Answers = {TBoxButton::Ok};  // paper
  Print.AllCabinetsJobCutListExecute();
  ViewBusy = false;
  Print.JobPrintingATimer();
  ASSERT_EQ(Session.Cabinet().dims[Dim::CabinetWidth], 36) << "the job took the editor";
  fs::remove(Data / "Cabinets" / "Mine.k3D");
  Boxes.Shown.clear();
  Session.QuickSaveClick();
  EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.front().Message;
  EXPECT_TRUE(Print.JobRunning) << "the job stopped";
  TCabinetRecord mine{};
  ASSERT_TRUE(ReadCabinetFile(Data / "Cabinets" / "Mine.k3D", mine)) << "the library file was not written";
  EXPECT_EQ(mine.dims[Dim::CabinetWidth], 36);
}

// The Position tab's island toggle follows the cabinet the person picks,
// not the ones a job prints: a job over an island cabinet (the middle one,
// "Toekick Island" on) tells the tab nothing, and the toggle the person
// left up is up when the job is done.
TEST_F(ProjectPrinting, AJobPrintTellsThePositionTabNothing) {
  MakeProject(3);
  Projects.Project().Milling[MillingItem::ToekickIsland][1] = 1;
  std::vector<bool> told;
  Projects.Services.ApplyIslandButton = [&] { told.push_back(Projects.Controls.IslandDown); };
  Boxes.Answers = {TBoxButton::Ok};
  Print.AllCabinetsJobCutListExecute();
  RunJob();
  EXPECT_EQ(Loaded, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(told.empty()) << told.size() << " times";
  EXPECT_FALSE(Projects.Controls.IslandDown);
}

TEST_F(ProjectPrinting, TheJobWaitsForTheViewToDraw) {
  MakeProject(1);
  Boxes.Answers = {TBoxButton::Ok};
  Print.AllCabinetsJobCutListExecute();
  ViewBusy = true;
  Print.JobPrintingATimer();
  EXPECT_TRUE(ArmedA);
  EXPECT_TRUE(Loaded.empty());
}

TEST_F(ProjectPrinting, NothingToPrintAsksFirst) {
  Boxes.Answers = {TBoxButton::Ok};
  Print.AllCabinetsJobCutListExecute();
  Boxes.Answers = {TBoxButton::Ok};
  Print.CabinetViewsOnlyExecute();
  EXPECT_EQ(BoxTexts(), (Strings{"Please open a project to print.", "Please open a job to print."}));
  EXPECT_FALSE(ArmedA);

  Boxes.Answers = {TBoxButton::No, TBoxButton::Ok};
  Print.PrintCutListExecute();
  EXPECT_EQ(LastBox(),
            "Select from \"Cutlists\" the type of cutlist that is needed, then return here and select \"Cutlist "
            "Viewer\".");
  EXPECT_TRUE(Printer.Documents.empty());
  int built = 0;
  Print.BuildFullCutList = [&] {
    ++built;
    Cut1.List = {"Full list"};
  };
  Boxes.Answers = {TBoxButton::Yes};
  Print.PrintCutListExecute();
  EXPECT_EQ(built, 1);
  ASSERT_EQ(Docs().size(), 1u);
  EXPECT_EQ(Docs()[0].Texts, Strings{"Full list"});
}

TEST_F(ProjectPrinting, EachCommandIsOneNamedPrintJobAndAJobPrintIsOneFromItsStartToItsLastPage) {
  Cut1.FileName = "Base30.k3D";
  Projects.SaveJob.FileName = "Kitchen.kpJ";
  Cut1.List = {"a line"};
  Print.PrintCutListExecute();
  Print.CabinetViewOnlyExecute();
  Print.PrintViewCutListExecute();
  Print.PrintReport("Quote - " + Print.ProjectName(), {"Quote: $1"});
  EXPECT_EQ(Printer.Jobs, (Strings{"Cut list - Base30.k3D", "Cabinet view - Base30.k3D",
                                   "Cut list and view - Base30.k3D", "Quote - Kitchen.kpJ"}));
  // "Cutlist Viewer/Screen View" names the list it prints and the picture
  // above it: another list of the cabinet, a project's list, the room.
  Printer.Jobs.clear();
  Print.ListIsOf(Cut1.List, "Door list - Base30.k3D");
  Print.PrintViewCutListExecute();
  Print.ListIsOf(Cut1.List, "Project rip list - Kitchen.kpJ");
  Print.PrintViewCutListExecute();
  Print.ViewTitle = [] { return std::string("Room view - Kitchen - Kitchen.kpJ"); };
  Print.PrintViewCutListExecute();
  Cut1.List = {"another line"};  // a list made since: the cabinet's own
  Print.PrintViewCutListExecute();
  Print.ViewTitle = nullptr;
  EXPECT_EQ(Printer.Jobs, (Strings{"Door list and view - Base30.k3D",
                                   "Project rip list - Kitchen.kpJ and Cabinet view - Base30.k3D",
                                   "Project rip list - Kitchen.kpJ and Room view - Kitchen - Kitchen.kpJ",
                                   "Cut list - Base30.k3D and Room view - Kitchen - Kitchen.kpJ"}));
  for (const auto& [viewsOnly, title] : {std::pair{false, "Job print - Kitchen.kpJ"}, {true, "Job pictures - Kitchen.kpJ"}}) {
    SCOPED_TRACE(title);
    MakeProject(3);
    Printer.Documents.clear();
    Boxes.Answers = {TBoxButton::Ok};
    viewsOnly ? Print.CabinetViewsOnlyExecute() : Print.AllCabinetsJobCutListExecute();
    EXPECT_TRUE(Printer.InJob());
    RunJob();
    EXPECT_FALSE(Printer.InJob());
    EXPECT_EQ(Printer.Jobs.back(), title);
    ASSERT_EQ(Printer.Documents.size(), 3u);
    for (const auto& d : Printer.Documents) EXPECT_EQ(d.Job, title);
  }
}

// Fails every document with the words given, as a refusing queue would;
// a new print command forgets the last failure.
class TFailingPrinter : public TRecordingPrinter {
 public:
  std::string Failure;
  void BeginJob(const std::string& title) override {
    if (!InJob()) Error_.clear();
    TRecordingPrinter::BeginJob(title);
  }
  void EndDoc() override {
    TRecordingPrinter::EndDoc();
    if (Error_.empty()) Error_ = Failure;
  }
  std::string LastError() const override { return Error_; }

 private:
  std::string Error_;
};

TEST_F(ProjectPrinting, APrintFailureIsShownOnceAndStopsAJobPrint) {
  TFailingPrinter printer;
  Cut1.Printer = &printer;
  printer.Failure = "The printer \"Shop\" did not take the print.";
  Cut1.List = {"a line"};
  Boxes.Answers = {TBoxButton::None};
  Print.PrintCutListExecute();
  EXPECT_EQ(BoxTexts(), Strings{printer.Failure});
  Boxes.Answers = {TBoxButton::None};
  Print.CabinetViewOnlyExecute();
  EXPECT_EQ(BoxTexts().size(), 2u);
  printer.Failure.clear();
  Print.PrintCutListExecute();  // a box would find no answer
  EXPECT_EQ(BoxTexts().size(), 2u);

  printer.Failure = "The printer \"Shop\" did not take the print.";
  MakeProject(3);
  Boxes.Answers = {TBoxButton::Ok, TBoxButton::None};
  Print.AllCabinetsJobCutListExecute();
  RunJob();
  EXPECT_EQ(Loaded, std::vector<int>{0});
  EXPECT_EQ(LastBox(), printer.Failure);
  EXPECT_EQ(BoxTexts().size(), 4u);
  EXPECT_FALSE(Print.JobRunning);
  EXPECT_FALSE(printer.InJob());
  Cut1.Printer = &Printer;
}


// A printer whose print system takes its time: while the outermost print
// command begins, `Meanwhile` runs, as the window's events run then.
class TSlowPrinter : public TRecordingPrinter {
 public:
  std::function<void()> Meanwhile;
  void BeginJob(const std::string& title) override {
    if (!InJob() && Meanwhile) Meanwhile();
    TRecordingPrinter::BeginJob(title);
  }
};

TEST_F(ProjectPrinting, EachPrintPrintsWhatWasThereWhenItWasCommanded) {
  TSlowPrinter slow;
  Cut1.Printer = &slow;
  slow.Meanwhile = [this] {
    Cut1.List = {"made while the print system was asked"};
    Cut1.GraphicOnly = false;
  };
  struct TCase {
    const char* name;
    std::function<void()> command;
    Strings printed;
    std::size_t pictures;
  };
  for (const TCase& c : {TCase{"Cutlist Viewer", [this] { Print.PrintCutListExecute(); }, {"commanded"}, 0},
                         TCase{"Cutlist Viewer/Screen View", [this] { Print.PrintViewCutListExecute(); },
                               {"commanded"}, 1},
                         TCase{"Screen View Only", [this] { Print.CabinetViewOnlyExecute(); }, {}, 1},
                         TCase{"Quote Form", [this] { Print.PrintReport("Quote - Job.kpJ", {"commanded"}); },
                               {"commanded"}, 0}}) {
    SCOPED_TRACE(c.name);
    slow.Documents.clear();
    Cut1.List = {"commanded"};
    c.command();
    ASSERT_EQ(slow.Documents.size(), 1u);
    Strings texts;
    for (const auto& t : slow.Documents[0].Texts) texts.push_back(t.Text);
    EXPECT_EQ(texts, c.printed);
    EXPECT_EQ(slow.Documents[0].Pictures.size(), c.pictures);
    EXPECT_EQ(Cut1.List, Strings{"made while the print system was asked"});  // the window's own
  }
  EXPECT_TRUE(Boxes.Shown.empty()) << LastBox();

  // A job print whose project was changed for another meanwhile prints
  // none of the other's cabinets.
  MakeProject(3);
  Projects.SaveJob.FileName = "Kitchen.kpJ";
  slow.Documents.clear();
  slow.Meanwhile = [this] { Projects.SaveJob.FileName = "Bath.kpJ"; };
  Boxes.Answers = {TBoxButton::Ok};
  Print.AllCabinetsJobCutListExecute();
  RunJob();
  EXPECT_TRUE(Loaded.empty());
  EXPECT_TRUE(slow.Documents.empty());
  EXPECT_FALSE(Print.JobRunning);
  EXPECT_FALSE(slow.InJob());
  Cut1.Printer = &Printer;
}

// The cut-list prints of a list made before its cabinet was changed print
// the words that say so first. Whether they do is settled when the print
// is commanded: a change (or a change undone) while the print system is
// asked does not reach it.
TEST_F(ProjectPrinting, AListMadeBeforeItsCabinetChangedSaysSoOnThePrint) {
  TSlowPrinter slow;
  Cut1.Printer = &slow;
  bool changed = false;
  slow.Meanwhile = [&] { changed = !changed; };
  const Strings list = {"Cabinet Size: 33.50 x 34.50 x 24.00"};
  struct TCase {
    const char* name;
    std::function<void()> command;
  };
  for (const TCase& c : {TCase{"Cutlist Viewer", [this] { Print.PrintCutListExecute(); }},
                         TCase{"Cutlist Viewer/Screen View", [this] { Print.PrintViewCutListExecute(); }}}) {
    for (const bool changedBefore : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (changedBefore ? ", cabinet changed" : ", cabinet as listed"));
      Cut1.List = list;
      changed = changedBefore;
      Cut1.MadeFrom(std::make_shared<const TListSource>(std::vector<TSourceCheck>{
          [&] { return changed ? std::string(kCabinetChanged) : std::string(); }}));
      slow.Documents.clear();
      c.command();
      ASSERT_EQ(slow.Documents.size(), 1u);
      Strings texts;
      for (const auto& t : slow.Documents[0].Texts) texts.push_back(t.Text);
      Strings expected = list;
      if (changedBefore)
        expected.insert(expected.begin(),
                        "NOT CURRENT: the cabinet was changed after this list was made. Make the list again.");
      EXPECT_EQ(texts, expected);
    }
  }
  EXPECT_TRUE(Boxes.Shown.empty()) << LastBox();
  Cut1.Printer = &Printer;
}

// A print system that answers the opening of a print command when the
// test lets it; a print inside an open one goes at once.
class THeldOpenPrinter : public TRecordingPrinter {
 public:
  std::function<void()> Answer;
  void Open(const std::string& title, std::function<void()> opened) override {
    const bool inJob = InJob();
    BeginJob(title);
    if (inJob) {
      if (opened) opened();
    } else {
      Answer = std::move(opened);
    }
  }
};

// A close given during a job waits while the job is starting or under way:
// from the command, through the wait for the print system and the job's
// first words (while they are read and as their box goes), to its last
// page, one of the two holds, and neither after.
TEST_F(ProjectPrinting, AJobIsStartingOrUnderWayFromItsCommandToItsLastPage) {
  struct TWatchedBoxes : TScriptedMessages {
    explicit TWatchedBoxes(const TPrintCommands& print) : Print(print) {}
    const TPrintCommands& Print;
    std::vector<bool> Held;  // while each box is read, then as it goes
    TBoxButton ShowBox(const TMessageBoxLayout& box) override {
      Held.push_back(Print.JobStarting || Print.JobUnderWay());
      const TBoxButton answer = TScriptedMessages::ShowBox(box);
      Held.push_back(Print.JobStarting || Print.JobUnderWay());
      return answer;
    }
  };
  MakeProject(3);
  THeldOpenPrinter slow;
  Cut1.Printer = &slow;
  TWatchedBoxes boxes(Print);
  Dialog.SetPresenter(&boxes);
  boxes.Answers = {TBoxButton::Ok};
  Print.AllCabinetsJobCutListExecute();
  EXPECT_TRUE(Print.JobStarting) << "while the print system is asked";
  EXPECT_TRUE(boxes.Shown.empty());
  ASSERT_TRUE(slow.Answer);
  std::exchange(slow.Answer, nullptr)();
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Held, (std::vector<bool>{true, true})) << "the job's first words: read, then gone";
  EXPECT_TRUE(Print.JobUnderWay());
  RunJob();
  EXPECT_EQ(slow.Documents.size(), 3u);
  EXPECT_FALSE(Print.JobStarting || Print.JobUnderWay());
  Dialog.SetPresenter(&Boxes);
  Cut1.Printer = &Printer;
}

// A job stopped before its first page, while its print opens or while its
// first cabinet is shown: nothing is printed, and it is told so, as a stop
// with pages is told before where they went.
TEST_F(ProjectPrinting, AJobStoppedBeforeItsFirstPageSaysSoAndPrintsNothing) {
  struct TCase {
    const char* Name;
    bool Pictures;  // "Cabinets Only"
    bool Opening;   // stopped while its print opens, else at its first cabinet
    const char* Said;
  };
  for (const TCase& c : {TCase{"while its print opens", false, true, "Job print stopped before any cabinet."},
                         TCase{"at its first cabinet", false, false, "Job print stopped before any cabinet."},
                         TCase{"pictures, at the first cabinet", true, false, "Job pictures stopped before any cabinet."}}) {
    SCOPED_TRACE(c.Name);
    MakeProject(3);
    THeldOpenPrinter slow;
    Cut1.Printer = &slow;
    std::vector<std::string> told;
    Print.TellStopped = [&](const std::string& words) { told.push_back(words); };
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::Ok};  // paper
    c.Pictures ? Print.CabinetViewsOnlyExecute() : Print.AllCabinetsJobCutListExecute();
    ASSERT_TRUE(slow.Answer);
    if (c.Opening) {
      Print.StopJob();
      EXPECT_TRUE(Print.Printing()) << "ended before its print opened";
      std::exchange(slow.Answer, nullptr)();
      EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.front().Message;
    } else {
      std::exchange(slow.Answer, nullptr)();
      ViewBusy = false;
      Print.JobPrintingATimer();
      ASSERT_TRUE(ArmedB);
      Print.StopJob();
    }
    EXPECT_EQ(told, Strings{c.Said});
    EXPECT_FALSE(Print.Printing() || Print.JobRunning);
    EXPECT_FALSE(ArmedA || ArmedB) << "the job goes on";
    EXPECT_FALSE(slow.InJob());
    EXPECT_TRUE(slow.Documents.empty());
    Print.TellStopped = nullptr;
    Cut1.Printer = &Printer;
  }
}

TEST_F(ProjectPrinting, AJobPrintIntoAFileAsksForNoPaper) {
  MakeProject(1);
  for (bool file : {false, true}) {
    SCOPED_TRACE(file ? "a file" : "a printer");
    Printer.ToFile = file;
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::Ok};
    Print.AllCabinetsJobCutListExecute();
    RunJob();
    ASSERT_FALSE(Boxes.Shown.empty());
    const std::string& said = Boxes.Shown[0].Message;
    EXPECT_EQ(said.find("paper") == std::string::npos, file) << said;
    EXPECT_EQ(said.find("PDF file in the \"Prints\" folder") != std::string::npos, file) << said;
  }
}

}  // namespace
}  // namespace trevona
