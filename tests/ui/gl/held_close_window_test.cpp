// The main window closed as a window manager closes it (Alt+F4, the title
// bar's close: a WM_DELETE_WINDOW message from X) while a DXF run's box is
// open. Qt drops a close to a window a box holds; the program keeps it, and
// once the person has answered the run's boxes and is done with what they
// opened, it asks whether to close at all, then closes as File > Exit does,
// with the unsaved cabinet's question. Real boxes on a real X screen,
// answered with the mouse and keys.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cabinet/RecordIndex.h"
#include "projects/ProjectRecord.h"
#include "cnc/DXF.h"
#include "cnc/qt/NestForm.h"
#include "cutlist/Cut.h"
#include "cutlist/qt/CutListForm.h"
#include "platform/Printer.h"
#include "projects/ProjectPrinting.h"
#include "dialogs/qt/MessageForm.h"
#include "support/StatusMessage.h"
#include "support/WaitUntil.h"
#include "support/WindowManagerClose.h"
#include "ui/CncMenus.h"
#include "ui/OutputMenus.h"
#include "ui/PagesWindow.h"
#include "ui/RealBoxes.h"

namespace trevona {
namespace {

constexpr const char* kProcessing =
    "Please allow time for procressing. The mouse will be disabled during writing of DXF files and building of the "
    "nest.\n\nAre you ready to continue?";
constexpr const char* kRunDone =
    "DXF folders with files have been created for cutlist selected. Do not quit the program or the files will be "
    "deleted.";
constexpr const char* kNotSaved = "This cabinet has not been saved, do you wish to save it?";
constexpr const char* kClosedDuringRun = "The window was closed during the run. Close the program now?";

class HeldCloseWindow : public PagesWindow {
 protected:
  // A length typed in and not saved: the close asks about the cabinet.
  void SetUp() override {
    PagesWindow::SetUp();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Depth = Cab().dims[Dim::CabinetDepth];
    EditedCab().dims[Dim::CabinetDepth] = 21;
  }
  double Depth = 0;  // the template's, before the edit
  // The main window closed as a window manager closes it.
  void CloseAsTheWindowManager() { ASSERT_NO_FATAL_FAILURE(test::CloseAsTheWindowManager(*Form)); }
  static bool StartsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }
  // The window closed as a window manager closes it while the first box
  // stands open; `mostOpen` counts the most boxes that stood open at once.
  void CloseAtTheFirstBox(test::TRealBoxes& boxes, std::size_t& mostOpen) {
    boxes.WhileOpen = [this, &boxes, &mostOpen] {
      mostOpen = std::max(mostOpen, OpenBoxes());
      if (boxes.Shown.size() == 1) {
        ASSERT_NO_FATAL_FAILURE(CloseAsTheWindowManager());
      }
    };
  }
  // The boxes shown are, in order, the ones a person is asked; `opens` is
  // the one whose words go on past what the test writes (a folder, a count).
  static void ExpectAsked(const std::vector<std::string>& shown, const std::vector<std::string>& asked,
                          const char* opens) {
    for (std::size_t i = 0; i < asked.size(); ++i) {
      if (asked[i] == opens) {
        EXPECT_TRUE(StartsWith(shown[i], opens)) << shown[i];
      } else {
        EXPECT_EQ(shown[i], asked[i]) << "box " << i + 1;
      }
    }
  }
  TNestForm* Nest() { return Form->CncMenus().MadeNestForm(); }
  // The program's boxes standing open on the screen.
  static std::size_t OpenBoxes() {
    std::size_t n = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (qobject_cast<TMessageForm*>(top) && top->isVisible()) ++n;
    return n;
  }
};

struct TCloseCase {
  const char* Name;
  std::size_t CloseAtBox;  // 0: the processing question, 1: "See Nest"/"Continue"
  // The answers from the processing question on; a "See Nest" shows the
  // nest, which the person closes before anything more is asked.
  std::vector<test::TBoxStep> Steps;
  std::vector<std::string> Asked;  // after the processing question and "See Nest"/"Continue"
  bool Closes;
  // The window closed again at this box (counted as CloseAtBox), while the
  // run's question stands; 0: not again.
  std::size_t AgainAtBox = 0;
};
// Named by the case in the test's name, which stays the same from build to build.
void PrintTo(const TCloseCase& c, std::ostream* out) { *out << c.Name; }

class HeldCloseRun : public HeldCloseWindow, public ::testing::WithParamInterface<TCloseCase> {};

// The files of the last DXF run on disk.
std::size_t RunFiles(const std::filesystem::path& folder) {
  std::error_code ec;
  std::size_t n = 0;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file()) ++n;
  return n;
}

// The close given while the run's box is open (the processing question or
// the closing "See Nest"/"Continue"), then the boxes answered: the close
// waits for the run to end, for the nest window when "See Nest" showed it,
// and then asks whether to close at all, No under the focus. Yes goes on to
// the unsaved cabinet's question ("No" to it ends the program, Escape keeps
// it); No, or Enter, keeps the program with the run's files and the edit.
// At no time do two boxes stand open.
TEST_P(HeldCloseRun, AWindowManagersCloseDuringADxfRunWaitsForTheRunThenAsksFirst) {
  const TCloseCase& c = GetParam();
  // Were a double-click's second click taken for the cabinet's Yes, its
  // save would ask for a file name: cancelled, the test ends in its failure
  // instead of waiting.
  Files.Answers = {std::nullopt};
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps.assign(c.Steps.begin(), c.Steps.end());
  bool sent = false, again = false;
  std::size_t mostOpen = 0;
  boxes.WhileOpen = [&] {
    mostOpen = std::max(mostOpen, OpenBoxes());
    if (c.AgainAtBox > 0 && boxes.Shown.size() == c.AgainAtBox + 1 && !again) {
      again = true;
      ASSERT_NO_FATAL_FAILURE(CloseAsTheWindowManager());
    }
    if (boxes.Shown.size() != c.CloseAtBox + 1 || sent) return;
    sent = true;
    ASSERT_NO_FATAL_FAILURE(CloseAsTheWindowManager());
  };
  ASSERT_TRUE(ByMenu("CutListDXFSingle"));
  ASSERT_TRUE(test::WaitUntil([&] { return boxes.Shown.size() >= 1; })) << "the run asked nothing";
  EXPECT_EQ(boxes.Shown[0], kProcessing);
  const auto yes = [](test::TBoxStep step) { return step == test::TBoxStep::Yes || step == test::TBoxStep::DoubleYes; };
  const bool nests = yes(c.Steps.front());
  if (nests) {
    ASSERT_TRUE(test::WaitUntil([&] { return boxes.Shown.size() >= 2; })) << "the run never came to its end";
    EXPECT_TRUE(StartsWith(boxes.Shown[1], kRunDone)) << boxes.Shown[1];
  }
  ASSERT_TRUE(sent);
  const std::size_t runBoxes = nests ? 2 : 1;
  const std::size_t files = RunFiles(Form->DXF1().OutputFolder());
  ASSERT_GT(files, 0u);
  if (nests && yes(c.Steps[1])) {
    // The nest the person asked to see stays until they close it.
    ASSERT_TRUE(test::WaitUntil([&] { return Nest() && Nest()->isVisible(); }));
    ASSERT_TRUE(test::WaitPastPostedEvents());
    EXPECT_EQ(boxes.Shown.size(), 2u) << boxes.Shown.back();
    EXPECT_TRUE(Form->isVisible());
    QTest::keyClick(Nest(), Qt::Key_Escape);
  }
  ASSERT_TRUE(test::WaitUntil([&] { return boxes.Shown.size() >= runBoxes + c.Asked.size(); }))
      << "the close was lost";
  ASSERT_TRUE(test::WaitPastPostedEvents());
  EXPECT_EQ(std::vector<std::string>(boxes.Shown.begin() + std::ptrdiff_t(runBoxes), boxes.Shown.end()), c.Asked);
  EXPECT_EQ(again, c.AgainAtBox > 0) << "the box to close again at never came";
  EXPECT_TRUE(boxes.Steps.empty());
  EXPECT_EQ(mostOpen, 1u) << "two boxes stood open at once";
  EXPECT_EQ(Form->isVisible(), !c.Closes);
  EXPECT_EQ(Form->Closed(), c.Closes);
  EXPECT_DOUBLE_EQ(Cab().dims[Dim::CabinetDepth], 21.0);
  if (!c.Closes) {
    EXPECT_EQ(RunFiles(Form->DXF1().OutputFolder()), files) << "the run's files went";
  }
}

using test::TBoxStep;
INSTANTIATE_TEST_SUITE_P(
    Answers, HeldCloseRun,
    ::testing::Values(
        TCloseCase{"AtTheProcessingQuestionThenContinueThenYesThenEscape", 0,
                   {TBoxStep::Yes, TBoxStep::No, TBoxStep::Yes, TBoxStep::Escape}, {kClosedDuringRun, kNotSaved},
                   false},
        TCloseCase{"AtTheProcessingQuestionThenNoThenNo", 0, {TBoxStep::No, TBoxStep::No}, {kClosedDuringRun},
                   false},
        // A second close while "Close the program now?" stands is that
        // close: it opens no second box, and No keeps the program.
        TCloseCase{"AtTheProcessingQuestionThenNoThenClosedAgainAtTheRunsQuestionThenNo", 0,
                   {TBoxStep::No, TBoxStep::No}, {kClosedDuringRun}, false, 1},
        TCloseCase{"AtTheProcessingQuestionThenEscapeThenEscape", 0, {TBoxStep::Escape, TBoxStep::Escape},
                   {kClosedDuringRun}, false},
        TCloseCase{"AtSeeNestThenContinueThenEnter", 1, {TBoxStep::Yes, TBoxStep::No, TBoxStep::Enter},
                   {kClosedDuringRun}, false},
        TCloseCase{"AtSeeNestThenEscapeThenEscape", 1, {TBoxStep::Yes, TBoxStep::Escape, TBoxStep::Escape},
                   {kClosedDuringRun}, false},
        TCloseCase{"AtSeeNestThenContinueThenYesThenNo", 1, {TBoxStep::Yes, TBoxStep::No, TBoxStep::Yes, TBoxStep::No},
                   {kClosedDuringRun, kNotSaved}, true},
        TCloseCase{"AtSeeNestThenSeeNestThenYesThenNo", 1,
                   {TBoxStep::Yes, TBoxStep::Yes, TBoxStep::Yes, TBoxStep::No}, {kClosedDuringRun, kNotSaved}, true},
        // A double-click on a box's button: the second click lands on the
        // box that opens after it and answers nothing; that box takes the
        // person's own answer.
        TCloseCase{"AtTheProcessingQuestionThenNoThenDoubleYesThenEscape", 0,
                   {TBoxStep::No, TBoxStep::DoubleYes, TBoxStep::Escape}, {kClosedDuringRun, kNotSaved}, false},
        TCloseCase{"AtTheProcessingQuestionThenDoubleYesThenContinueThenDoubleYesThenEscape", 0,
                   {TBoxStep::DoubleYes, TBoxStep::No, TBoxStep::DoubleYes, TBoxStep::Escape},
                   {kClosedDuringRun, kNotSaved}, false}),
    [](const ::testing::TestParamInfo<TCloseCase>& info) { return std::string(info.param.Name); });

// Any box of the program holds the close the same way: here the word of a
// Machining switch that cannot be set. Ok, then the cabinet's question.
TEST_F(HeldCloseWindow, AWindowManagersCloseDuringAnyBoxComesOnceItIsAnswered) {
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {test::TBoxStep::Ok, test::TBoxStep::Escape};
  boxes.WhileOpen = [&] {
    if (boxes.Shown.size() == 1) {
      ASSERT_NO_FATAL_FAILURE(CloseAsTheWindowManager());
    }
  };
  EditedCab().Milling[MillingItem::ShelvesAdjustable] = 0;
  ASSERT_TRUE(ByMenu(Form->CncMenus().Action("LineBoreEnable")));
  ASSERT_TRUE(test::WaitUntil([&] { return boxes.Shown.size() >= 2; }))
      << "the close was lost: " << (boxes.Shown.empty() ? std::string("no box") : boxes.Shown.back());
  ASSERT_TRUE(test::WaitPastPostedEvents());
  EXPECT_EQ(boxes.Shown,
            (std::vector<std::string>{
                "For this operation to work please select shelves adjustable in milling on the right.", kNotSaved}));
  EXPECT_TRUE(Form->isVisible());
}

struct TProjectCloseCase {
  const char* Name;
  // The project's cabinet in the editor, A1, edited; kept out of the
  // project by an earlier No, and edited again.
  bool Edited, KeptOut;
  std::vector<test::TBoxStep> Steps;
  // Every box in turn; the run's last box by how it begins.
  std::vector<std::string> Asked;
  bool Closes;
  bool Saved;     // the edit is in the project's file at the end
  bool SeesNest;  // "See Nest" shows the nest, which the person closes
  bool Runs;      // the run took place: its files are on disk
};
void PrintTo(const TProjectCloseCase& c, std::ostream* out) { *out << c.Name; }

class HeldCloseProjectRun : public HeldCloseWindow, public ::testing::WithParamInterface<TProjectCloseCase> {};

constexpr const char* kProjectCabinetQuestion =
    "This cabinet has not been saved, do you wish to save it into the project \"Untitled.kpJ\"?";
constexpr const char* kSavedUsed =
    "The project's saved cabinet \"A1-Sink.k3D\" will be used, not the change on screen, which is not saved in "
    "the project.";

// A project of three cabinets; Project > DXF Project > All Cabinets Cutlist
// DXF, and the window closed as a window manager closes it at the run's
// first box. The close waits for every step of the run, for the nest window
// when "See Nest" showed it, then asks whether to close at all: Yes ends the
// program (nothing is left unsaved), No or Enter keeps it with the run's
// files and the edit as the person left it. No two boxes ever stand open at
// once, and an Enter on the cabinet's question saves it and the run goes on.
// Escape on the cabinet's question cancels the command: no run took place,
// and the close comes at once as any close, with the window's own question
// about the edit.
TEST_P(HeldCloseProjectRun, AWindowManagersCloseAtAProjectDxfRunsFirstBoxWaitsForTheRunThenAsksFirst) {
  const TProjectCloseCase& c = GetParam();
  EditedCab().dims[Dim::CabinetDepth] = Depth;
  Boxes.Answers = {TBoxButton::Yes, TBoxButton::Yes, TBoxButton::Yes, TBoxButton::Yes};
  ASSERT_NO_FATAL_FAILURE(AddCabinetsToProject({"Sink.k3D", "Drawers.k3D", "Filler.k3D"}));
  Boxes.Answers.clear();
  const std::filesystem::path project = Data / "Projects" / "Untitled.kpJ";
  if (c.KeptOut) {
    EditedCab().dims[Dim::CabinetWidth] += 1;
    Boxes.Answers = {TBoxButton::No, TBoxButton::Ok, TBoxButton::No};  // and no nesting
    ASSERT_TRUE(ByMenu("ProjectAllCabinetsDXF"));
    ASSERT_NO_FATAL_FAILURE(RunOut(Form->SessionTimer("CutClock")));
    Boxes.Answers.clear();
  }
  if (c.Edited) EditedCab().dims[Dim::CabinetWidth] += 1;
  const double width = Cab().dims[Dim::CabinetWidth];
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps.assign(c.Steps.begin(), c.Steps.end());
  std::size_t mostOpen = 0;
  CloseAtTheFirstBox(boxes, mostOpen);
  ASSERT_TRUE(ByMenu("ProjectAllCabinetsDXF"));
  const auto nestShown = [&] { return Nest() && Nest()->isVisible(); };
  if (c.SeesNest) {
    ASSERT_TRUE(test::WaitUntil(nestShown)) << "no nest: " << (boxes.Shown.empty() ? "" : boxes.Shown.back());
    ASSERT_TRUE(test::WaitPastPostedEvents());
    EXPECT_EQ(boxes.Shown.size(), c.Asked.size() - 1) << "asked over the nest: " << boxes.Shown.back();
    QTest::keyClick(Nest(), Qt::Key_Escape);
  }
  ASSERT_TRUE(test::WaitUntil([&] { return boxes.Shown.size() >= c.Asked.size(); }))
      << "the close was lost: " << (boxes.Shown.empty() ? std::string("no box") : boxes.Shown.back());
  ASSERT_TRUE(test::WaitPastPostedEvents());
  ASSERT_EQ(boxes.Shown.size(), c.Asked.size()) << boxes.Shown.back();
  ExpectAsked(boxes.Shown, c.Asked, kRunDone);
  EXPECT_TRUE(boxes.Steps.empty());
  EXPECT_EQ(mostOpen, 1u) << "two boxes stood open at once";
  EXPECT_EQ(Form->Closed(), c.Closes);
  EXPECT_EQ(Form->isVisible(), !c.Closes);
  if (!c.Closes) {
    EXPECT_EQ(RunFiles(Form->DXF1().OutputFolder()) > 0, c.Runs) << (c.Runs ? "the run's files went" : "a run came");
    EXPECT_DOUBLE_EQ(Cab().dims[Dim::CabinetWidth], width);
  }
  auto read = std::make_unique<TProjectRecord>();
  ASSERT_TRUE(ReadProjectFile(project, *read));
  EXPECT_EQ(read->Dims[Dim::CabinetWidth][0] == width, c.Saved);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HeldCloseProjectRun,
    ::testing::Values(
        TProjectCloseCase{"NothingUnsavedAtTheProcessingQuestionThenContinueThenYes",
                          false,
                          false,
                          {TBoxStep::Yes, TBoxStep::No, TBoxStep::Yes},
                          {kProcessing, kRunDone, kClosedDuringRun},
                          true,
                          true,
                          false,
                          true},
        TProjectCloseCase{"KeptOutAtTheCabinetsQuestionNoThenOkThenSeeNestThenEnter",
                          true,
                          true,
                          {TBoxStep::No, TBoxStep::Ok, TBoxStep::Yes, TBoxStep::Yes, TBoxStep::Enter},
                          {kProjectCabinetQuestion, kSavedUsed, kProcessing, kRunDone, kClosedDuringRun},
                          false,
                          false,
                          true,
                          true},
        TProjectCloseCase{"AtTheCabinetsQuestionEnterThenContinueThenNo",
                          true,
                          false,
                          {TBoxStep::Enter, TBoxStep::Yes, TBoxStep::No, TBoxStep::No},
                          {kProjectCabinetQuestion, kProcessing, kRunDone, kClosedDuringRun},
                          false,
                          true,
                          false,
                          true},
        TProjectCloseCase{"AtTheCabinetsQuestionEscapeThenEscape",
                          true,
                          false,
                          {TBoxStep::Escape, TBoxStep::Escape},
                          {kProjectCabinetQuestion, kProjectCabinetQuestion},
                          false,
                          false,
                          false,
                          false},
        // Double-clicks: on the cabinet's No (the saved cabinet's words
        // open under it), on "Continue" of the processing question (the
        // run's "See Nest" opens under it), on "Continue" (the close's
        // question opens under it).
        TProjectCloseCase{"KeptOutAtTheCabinetsQuestionDoubleNoThenOkThenDoubleYesThenDoubleNoThenEnter",
                          true,
                          true,
                          {TBoxStep::DoubleNo, TBoxStep::Ok, TBoxStep::DoubleYes, TBoxStep::DoubleNo, TBoxStep::Enter},
                          {kProjectCabinetQuestion, kSavedUsed, kProcessing, kRunDone, kClosedDuringRun},
                          false,
                          false,
                          false,
                          true},
        TProjectCloseCase{"KeptOutAtTheCabinetsQuestionEscapeThenYes",
                          true,
                          true,
                          {TBoxStep::Escape, TBoxStep::Yes},
                          {kProjectCabinetQuestion, kProjectCabinetQuestion},
                          true,
                          true,
                          false,
                          true}),
    [](const ::testing::TestParamInfo<TProjectCloseCase>& info) { return std::string(info.param.Name); });

// A print system slow to answer: a print opens only when the test lets the
// answer come, and, where the test says, its pages are handed over only when
// the test lets them go (as `lp` that hangs until its time limit). What is
// printed inside an open print goes at once. Each answer may be a refusal,
// in the words the test gives.
class TSlowPrintSystem : public TRecordingPrinter {
 public:
  void Open(const std::string& title, std::function<void()> opened) override {
    const bool inJob = InJob();
    BeginJob(title);
    if (inJob || !HoldsOpening) {
      if (opened) opened();
      return;
    }
    Error_.clear();
    ++Opens;
    Answer_ = std::move(opened);
  }
  void Close(std::function<void()> done) override {
    if (!HoldsHandOver) {
      EndJob();
      if (done) done();
      return;
    }
    Handing_ = std::move(done);
  }
  std::string LastError() const override { return Error_; }
  bool Waits() const { return static_cast<bool>(Answer_); }
  bool Hands() const { return static_cast<bool>(Handing_); }
  // The print system answers the opening: `refusal` is why it cannot print.
  void Answer(const std::string& refusal = {}) {
    Error_ = refusal;
    if (auto answer = std::exchange(Answer_, nullptr)) answer();
  }
  // The pages handed over: `failure` is why they were not taken.
  void HandOver(const std::string& failure = {}) {
    auto done = std::exchange(Handing_, nullptr);
    Error_ = failure;
    EndJob();
    if (done) done();
  }
  bool HoldsOpening = true, HoldsHandOver = false;
  int Opens = 0;

 private:
  std::function<void()> Answer_, Handing_;
  std::string Error_;
};

constexpr const char* kJobStarts = "The printing is about to begin, please be sure there is paper in the printer.";
constexpr const char* kStopJob = "A job print is under way. Stop it and close the program?";
constexpr const char* kRefused = "Cannot print \"Job print - Untitled.kpJ\": the print system does not answer. Nothing "
                                 "was printed.";
constexpr const char* kNotTaken = "The printer \"Shop\" did not take the print \"Job print - Untitled.kpJ\": the print "
                                  "system does not answer. Nothing was printed.";
constexpr const char* kQuoteRefused =
    "Cannot print \"Quote - Untitled.kpJ\": the print system does not answer. Nothing was printed.";

// Where in a job print or a quote the window is closed as a window manager
// closes it.
enum class TCloseAt {
  FirstBox,    // at the job's first question, the project's cabinet edited
  Waiting,     // the job's print waits for the print system, no box open
  SecondCabinet,  // the job under way, at its second cabinet
  LastCabinet,    // the job at its last cabinet; the question left standing until the job has ended
  HandOver,    // the job's last page printed, its pages not yet handed over
  Quote,       // just after "Quote Form": the quote counts, then waits for the print system
};

struct TPhaseCase {
  const char* Name;
  bool Quote;     // "Quote Form", else "All Cabinets/ With Cutlist Each"
  bool Edited;    // A1, the project's cabinet in the editor, edited and not saved
  TCloseAt At;
  std::vector<test::TBoxStep> Steps;
  // Every box in turn from the command on; the job's first words by how
  // they begin.
  std::vector<std::string> Asked;
  // The print system answers the opening once this many boxes were shown
  // and none stands; -1: while the question to stop the job stands.
  int AnswerAfter;
  const char* Refusal;   // why the print cannot open; empty: it opens
  bool HandOverHangs;    // the hand-over waits for the test
  const char* Failure;   // why the hand-over failed; empty: the pages were taken
  int Pictures;          // the job's pages printed, each with its cabinet's picture; -1: one or two
  bool Closes;
  bool Saved;  // the edit is in the project's file at the end
};
void PrintTo(const TPhaseCase& c, std::ostream* out) { *out << c.Name; }

class HeldClosePhase : public HeldCloseWindow, public ::testing::WithParamInterface<TPhaseCase> {
 protected:
  void TearDown() override {
    if (Form) Form->Cut1().Printer = nullptr;
    HeldCloseWindow::TearDown();
  }
  int Pictures() const {
    return static_cast<int>(std::count_if(Printer.Documents.begin(), Printer.Documents.end(),
                                          [](const TRecordingPrinter::TDocument& d) { return !d.Pictures.empty(); }));
  }
  // The words of the box that stands, where the screen shows them: in
  // sight in the box, and drawn there.
  static std::string StandingBox() {
    auto* box = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return "(no box)";
    const QLabel& words = *box->MessageLabel();
    if (!test::InSight(*box, words, words.contentsRect())) return "(a box whose words are out of sight)";
    const auto [left, right] = test::InkAcross(test::DrawnPicture(*box, words, words.contentsRect()));
    if (right < left) return "(a box that draws no words)";
    return words.text().toStdString();
  }
  TSlowPrintSystem Printer;
};

// A project of three cabinets, then "All Cabinets/ With Cutlist Each" or
// "Quote Form", and the window closed as a window manager closes it at a
// phase of the job or the quote. A job print asks first whether to stop
// it, from its command to its last page, and that question stands alone:
// the job's first words and a refusal wait for its answer, and when the
// job ends under it, it stays, so the click meant for it answers it. Yes
// waits for the job's pages to be handed over (a failure is told), then
// the usual questions; No keeps everything. A close during the quote waits
// for its print, then asks whether to close at all. Never do two boxes
// stand at once, and the program never ends before its print is done.
TEST_P(HeldClosePhase, AWindowManagersCloseDuringAJobPrintOrAQuoteAsksFirstAndEndsNothingEarly) {
  const TPhaseCase& c = GetParam();
  EditedCab().dims[Dim::CabinetDepth] = Depth;
  Boxes.Answers = {TBoxButton::Yes, TBoxButton::Yes, TBoxButton::Yes, TBoxButton::Yes};
  ASSERT_NO_FATAL_FAILURE(AddCabinetsToProject({"Sink.k3D", "Drawers.k3D", "Filler.k3D"}));
  Boxes.Answers.clear();
  const std::filesystem::path project = Data / "Projects" / "Untitled.kpJ";
  auto before = std::make_unique<TProjectRecord>();
  ASSERT_TRUE(ReadProjectFile(project, *before));
  if (c.Edited) EditedCab().dims[Dim::CabinetWidth] += 1;
  const double width = Cab().dims[Dim::CabinetWidth];
  Form->Cut1().Printer = &Printer;
  Printer.HoldsOpening = c.AnswerAfter != 0 || c.At == TCloseAt::Waiting || c.Quote;
  Printer.HoldsHandOver = c.HandOverHangs;
  for (const char* clock : {"JobPrintingA", "JobPrintingB"}) Form->SessionTimer(clock)->setInterval(200);
  const TPrintCommands& job = Form->OutputMenus().PrintCommands();
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps.assign(c.Steps.begin(), c.Steps.end());
  std::size_t mostOpen = 0;
  bool startedUnderTheQuestion = false;
  boxes.WhileOpen = [&] {
    mostOpen = std::max(mostOpen, OpenBoxes());
    if (c.At == TCloseAt::FirstBox && boxes.Shown.size() == 1) {
      ASSERT_NO_FATAL_FAILURE(CloseAsTheWindowManager());
    }
    if (boxes.Shown.back() == kStopJob && c.AnswerAfter < 0 && Printer.Waits()) {
      // The print system answers while the question stands; then the
      // person answers the question.
      auto* box = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
      ASSERT_TRUE(box);
      const bool yes = boxes.Steps.front() == TBoxStep::Yes;
      boxes.Steps.front() = TBoxStep::Leave;
      QTimer::singleShot(0, box, [&, box, yes] {
        Printer.Answer(c.Refusal);
        if (!test::WaitPastPostedEvents()) ADD_FAILURE() << "the answer was never taken";
        mostOpen = std::max(mostOpen, OpenBoxes());
        startedUnderTheQuestion = job.JobUnderWay();
        QTest::mouseClick(box->Button(yes ? TBoxButton::Yes : TBoxButton::No), Qt::LeftButton);
      });
    }
    if (boxes.Shown.back() == kStopJob && c.At == TCloseAt::LastCabinet) {
      // The question is left standing; the person reaches for its Yes, and
      // the job ends meanwhile. The click lands where Yes stood.
      auto* box = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
      ASSERT_TRUE(box);
      QPushButton* yes = box->Button(TBoxButton::Yes);
      ASSERT_TRUE(yes);
      const QPoint spot = yes->mapToGlobal(yes->rect().center());
      ASSERT_TRUE(test::WaitUntil([&] { return !job.JobUnderWay() && Pictures() == 3 && !Printer.InJob(); }, 120000));
      ASSERT_TRUE(test::WaitPastPostedEvents());
      ASSERT_EQ(StandingBox(), kStopJob) << "the question went when the job ended";
      QWidget* shown = QApplication::activeModalWidget();
      QWidget* under = shown->childAt(shown->mapFromGlobal(spot));
      ASSERT_TRUE(under) << "nothing where Yes stood";
      QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFromGlobal(spot));
    }
  };
  const auto closeWhen = [&](const std::function<bool()>& phase) {
    ASSERT_TRUE(test::WaitUntil(phase, 120000)) << "the phase never came";
    EXPECT_EQ(OpenBoxes(), 0u) << StandingBox();
    ASSERT_NO_FATAL_FAILURE(CloseAsTheWindowManager());
  };
  ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), Form->SessionAction(c.Quote ? "PrintQuoteForm"
                                                                                : "AllCabinetsJobCutList")));
  switch (c.At) {
    case TCloseAt::FirstBox: break;
    case TCloseAt::Waiting: ASSERT_NO_FATAL_FAILURE(closeWhen([&] { return Printer.Waits(); })); break;
    case TCloseAt::SecondCabinet:
      ASSERT_NO_FATAL_FAILURE(closeWhen([&] {
        return job.JobUnderWay() && job.JobPrintIndex == 1 && Form->SessionTimer("JobPrintingB")->isActive();
      }));
      break;
    case TCloseAt::LastCabinet:
      ASSERT_NO_FATAL_FAILURE(closeWhen([&] {
        return job.JobUnderWay() && job.JobPrintIndex == 2 && Form->SessionTimer("JobPrintingB")->isActive();
      }));
      break;
    case TCloseAt::HandOver: ASSERT_NO_FATAL_FAILURE(closeWhen([&] { return Printer.Hands(); })); break;
    case TCloseAt::Quote: ASSERT_NO_FATAL_FAILURE(CloseAsTheWindowManager()); break;
  }
  if (c.AnswerAfter > 0 || (c.AnswerAfter == 0 && Printer.HoldsOpening)) {
    ASSERT_TRUE(test::WaitUntil([&] {
      return Printer.Waits() && OpenBoxes() == 0 && boxes.Shown.size() >= std::size_t(c.AnswerAfter);
    })) << "the print system was never asked: " << (boxes.Shown.empty() ? "" : boxes.Shown.back());
    ASSERT_TRUE(test::WaitPastPostedEvents());
    EXPECT_FALSE(Form->Closed()) << "the program ended while the print system was asked";
    EXPECT_EQ(OpenBoxes(), 0u) << StandingBox();
    Printer.Answer(c.Refusal);
  }
  if (c.HandOverHangs) {
    ASSERT_TRUE(test::WaitUntil([&] { return Printer.Hands() && OpenBoxes() == 0; }, 120000))
        << "the pages were never handed over: " << (boxes.Shown.empty() ? "" : boxes.Shown.back());
    ASSERT_TRUE(test::WaitPastPostedEvents());
    EXPECT_FALSE(Form->Closed()) << "the program ended before the job's pages were handed over";
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(OpenBoxes(), 0u) << StandingBox();
    Printer.HandOver(c.Failure);
  }
  ASSERT_TRUE(test::WaitUntil(
      [&] { return boxes.Shown.size() >= c.Asked.size() && !job.Printing() && (!c.Closes || Form->Closed()); },
      120000))
      << "the close was lost: " << (boxes.Shown.empty() ? std::string("no box") : boxes.Shown.back())
      << (Form->isVisible() ? "" : " (the window has gone)");
  ASSERT_TRUE(test::WaitPastPostedEvents());
  ASSERT_EQ(boxes.Shown.size(), c.Asked.size()) << boxes.Shown.back();
  ExpectAsked(boxes.Shown, c.Asked, kJobStarts);
  EXPECT_TRUE(boxes.Steps.empty());
  EXPECT_EQ(mostOpen, 1u) << "two boxes stood open at once";
  EXPECT_FALSE(startedUnderTheQuestion) << "the job started under the question";
  EXPECT_EQ(Form->Closed(), c.Closes);
  EXPECT_EQ(Form->isVisible(), !c.Closes);
  EXPECT_FALSE(job.Printing());
  EXPECT_FALSE(Printer.InJob());
  if (c.Pictures < 0) {
    EXPECT_TRUE(Pictures() == 1 || Pictures() == 2) << Pictures() << " pages of a job stopped at its second cabinet";
  } else {
    EXPECT_EQ(Pictures(), c.Pictures);
  }
  if (c.Quote) {
    EXPECT_EQ(Printer.Jobs, std::vector<std::string>{"Quote - Untitled.kpJ"});
    ASSERT_FALSE(Printer.Documents.empty());
    const auto& texts = Printer.Documents.front().Texts;
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const TRecordingPrinter::TTextItem& t) { return t.Text.find("Quote: $") != std::string::npos; }))
        << "the quote's page";
  }
  if (!c.Closes) {
    EXPECT_DOUBLE_EQ(Cab().dims[Dim::CabinetWidth], width);
  }
  // Nothing but the person's own answer to the cabinet's question puts
  // the edit in the project.
  auto read = std::make_unique<TProjectRecord>();
  ASSERT_TRUE(ReadProjectFile(project, *read));
  EXPECT_EQ(read->Dims[Dim::CabinetWidth][0], c.Saved ? width : before->Dims[Dim::CabinetWidth][0]);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, HeldClosePhase,
    ::testing::Values(
        // At the job's first question: Escape commands nothing, and the
        // close is any close; answered, the job is commanded and the close
        // asks whether to stop it while it waits for the print system.
        TPhaseCase{"AtTheCabinetsQuestionEscapeThenEscape", false, true, TCloseAt::FirstBox,
                   {TBoxStep::Escape, TBoxStep::Escape}, {kProjectCabinetQuestion, kProjectCabinetQuestion}, 0, "",
                   false, "", 0, false, false},
        TPhaseCase{"AtTheCabinetsQuestionEnterThenNoThenOk", false, true, TCloseAt::FirstBox,
                   {TBoxStep::Enter, TBoxStep::No, TBoxStep::Ok}, {kProjectCabinetQuestion, kStopJob, kJobStarts}, 2,
                   "", false, "", 3, false, true},
        TPhaseCase{"AtTheCabinetsQuestionNoThenOkThenYesThenNo", false, true, TCloseAt::FirstBox,
                   {TBoxStep::No, TBoxStep::Ok, TBoxStep::Yes, TBoxStep::No},
                   {kProjectCabinetQuestion, kSavedUsed, kStopJob, kProjectCabinetQuestion}, 3, "", false, "", 0, true,
                   false},
        // Waiting for the print system, no box open.
        TPhaseCase{"WaitingThenNoThenOk", false, false, TCloseAt::Waiting, {TBoxStep::No, TBoxStep::Ok},
                   {kStopJob, kJobStarts}, 1, "", false, "", 3, false, false},
        TPhaseCase{"WaitingTheAnswerComesUnderTheQuestionThenNoThenOk", false, false, TCloseAt::Waiting,
                   {TBoxStep::No, TBoxStep::Ok}, {kStopJob, kJobStarts}, -1, "", false, "", 3, false, false},
        TPhaseCase{"WaitingThenYes", false, false, TCloseAt::Waiting, {TBoxStep::Yes}, {kStopJob}, 1, "", false, "", 0,
                   true, false},
        // No stands under the focus, as in the close's other questions: a
        // stray Enter keeps the job.
        TPhaseCase{"WaitingThenEnterThenOk", false, false, TCloseAt::Waiting, {TBoxStep::Enter, TBoxStep::Ok},
                   {kStopJob, kJobStarts}, 1, "", false, "", 3, false, false},
        TPhaseCase{"WaitingRefusedUnderTheQuestionThenYesThenOk", false, false, TCloseAt::Waiting,
                   {TBoxStep::Yes, TBoxStep::Ok}, {kStopJob, kRefused}, -1, kRefused, false, "", 0, true, false},
        TPhaseCase{"WaitingEditedThenYesThenRefusedThenOkThenEscape", false, true, TCloseAt::Waiting,
                   {TBoxStep::No, TBoxStep::Ok, TBoxStep::Yes, TBoxStep::Ok, TBoxStep::Escape},
                   {kProjectCabinetQuestion, kSavedUsed, kStopJob, kRefused, kProjectCabinetQuestion}, 3, kRefused,
                   false, "", 0, false, false},
        // Under way.
        TPhaseCase{"UnderWayThenNo", false, false, TCloseAt::SecondCabinet, {TBoxStep::Ok, TBoxStep::No},
                   {kJobStarts, kStopJob}, 0, "", false, "", 3, false, false},
        TPhaseCase{"UnderWayEditedThenYesThenEscape", false, true, TCloseAt::SecondCabinet,
                   {TBoxStep::No, TBoxStep::Ok, TBoxStep::Ok, TBoxStep::Yes, TBoxStep::Escape},
                   {kProjectCabinetQuestion, kSavedUsed, kJobStarts, kStopJob, kProjectCabinetQuestion}, 0, "", false,
                   "", -1, false, false},
        // The job ends while the question stands: the Yes meant for it
        // answers it, and the cabinet's question comes after.
        TPhaseCase{"TheJobEndsUnderTheQuestionThenYesWhereItStoodThenEscape", false, true, TCloseAt::LastCabinet,
                   {TBoxStep::No, TBoxStep::Ok, TBoxStep::Ok, TBoxStep::Leave, TBoxStep::Escape},
                   {kProjectCabinetQuestion, kSavedUsed, kJobStarts, kStopJob, kProjectCabinetQuestion}, 0, "", false,
                   "", 3, false, false},
        // The hand-over hangs: the program waits for it, and tells a
        // failure before it ends.
        TPhaseCase{"UnderWayThenYesTheHandOverHangsThenFailsThenOk", false, false, TCloseAt::SecondCabinet,
                   {TBoxStep::Ok, TBoxStep::Yes, TBoxStep::Ok}, {kJobStarts, kStopJob, kNotTaken}, 0, "", true,
                   kNotTaken, -1, true, false},
        TPhaseCase{"AtTheHandOverThenTheRunsQuestionYes", false, false, TCloseAt::HandOver,
                   {TBoxStep::Ok, TBoxStep::Yes}, {kJobStarts, kClosedDuringRun}, 0, "", true, "", 3, true, false},
        TPhaseCase{"AtTheHandOverThenFailsThenOkThenTheRunsQuestionEnter", false, false, TCloseAt::HandOver,
                   {TBoxStep::Ok, TBoxStep::Ok, TBoxStep::Enter}, {kJobStarts, kNotTaken, kClosedDuringRun}, 0, "",
                   true, kNotTaken, 3, false, false},
        // The quote, counting with no box open, then waiting for the print
        // system: its page is printed, then the run's question.
        TPhaseCase{"TheQuoteCountingThenYes", true, false, TCloseAt::Quote, {TBoxStep::Yes}, {kClosedDuringRun}, 0, "",
                   false, "", 0, true, false},
        TPhaseCase{"TheQuoteCountingThenNo", true, false, TCloseAt::Quote, {TBoxStep::No}, {kClosedDuringRun}, 0, "",
                   false, "", 0, false, false},
        // Double-clicks: the second click lands on the box that opens
        // under the first and answers nothing. The saved cabinet's words,
        // then the question to stop the job under them: the job goes on.
        TPhaseCase{"AtTheCabinetsQuestionNoThenDoubleOkThenNoThenOk", false, true, TCloseAt::FirstBox,
                   {TBoxStep::No, TBoxStep::DoubleOk, TBoxStep::No, TBoxStep::Ok},
                   {kProjectCabinetQuestion, kSavedUsed, kStopJob, kJobStarts}, 3, "", false, "", 3, false, false},
        // The stop question, then the cabinet's question under it: the
        // edit the person kept out stays out.
        TPhaseCase{"AtTheCabinetsQuestionNoThenOkThenDoubleYesThenNo", false, true, TCloseAt::FirstBox,
                   {TBoxStep::No, TBoxStep::Ok, TBoxStep::DoubleYes, TBoxStep::No},
                   {kProjectCabinetQuestion, kSavedUsed, kStopJob, kProjectCabinetQuestion}, 3, "", false, "", 0, true,
                   false},
        TPhaseCase{"UnderWayEditedThenDoubleYesThenEscape", false, true, TCloseAt::SecondCabinet,
                   {TBoxStep::No, TBoxStep::Ok, TBoxStep::Ok, TBoxStep::DoubleYes, TBoxStep::Escape},
                   {kProjectCabinetQuestion, kSavedUsed, kJobStarts, kStopJob, kProjectCabinetQuestion}, 0, "", false,
                   "", -1, false, false},
        // A refusal, then the cabinet's question under it.
        TPhaseCase{"WaitingEditedThenYesThenRefusedThenDoubleOkThenEscape", false, true, TCloseAt::Waiting,
                   {TBoxStep::No, TBoxStep::Ok, TBoxStep::Yes, TBoxStep::DoubleOk, TBoxStep::Escape},
                   {kProjectCabinetQuestion, kSavedUsed, kStopJob, kRefused, kProjectCabinetQuestion}, 3, kRefused,
                   false, "", 0, false, false},
        // The quote of an edited project cabinet, the window closed at once:
        // its refusal, then the run's question, double-clicked, with the
        // cabinet's question under it.
        TPhaseCase{"TheQuoteEditedRefusedThenOkThenDoubleYesThenEscape", true, true, TCloseAt::Quote,
                   {TBoxStep::No, TBoxStep::Ok, TBoxStep::Ok, TBoxStep::DoubleYes, TBoxStep::Escape},
                   {kProjectCabinetQuestion, kSavedUsed, kQuoteRefused, kClosedDuringRun, kProjectCabinetQuestion}, 2,
                   kQuoteRefused, false, "", 0, false, false}),
    [](const ::testing::TestParamInfo<TPhaseCase>& info) { return std::string(info.param.Name); });

struct TViewerCloseCase {
  const char* Name;
  const char* Command;  // the list the CutList Viewer shows
  bool Project;         // of a project of three cabinets, nothing unsaved
  std::vector<std::string> Asked;  // the close's questions, asked over the viewer
  bool Closes;
};
void PrintTo(const TViewerCloseCase& c, std::ostream* out) { *out << c.Name; }

class HeldCloseViewer : public HeldCloseWindow, public ::testing::WithParamInterface<TViewerCloseCase> {};

// The window closed as a window manager closes it while the CutList Viewer
// shows a list (a cabinet's, or the end of a project list's run): the close
// is asked about at once, over the viewer, not once the person has closed
// it. Escape keeps the window and the viewer; with nothing unsaved the
// program ends, and the viewer with it.
TEST_P(HeldCloseViewer, ACloseWhileTheViewerShowsAListIsAskedAboutAtOnce) {
  const TViewerCloseCase& c = GetParam();
  if (c.Project) {
    EditedCab().dims[Dim::CabinetDepth] = Depth;
    Boxes.Answers = {TBoxButton::Yes, TBoxButton::Yes, TBoxButton::Yes, TBoxButton::Yes};
    ASSERT_NO_FATAL_FAILURE(AddCabinetsToProject({"Sink.k3D", "Drawers.k3D", "Filler.k3D"}));
    Boxes.Answers.clear();
  }
  auto* viewer = dynamic_cast<TQtReportViewer*>(Form->Cut1().Viewer);
  ASSERT_NE(viewer, nullptr) << "the window's own viewer";
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {test::TBoxStep::Escape};
  bool shown = false, askedOverIt = false, stillShown = false, done = false;
  viewer->OnShown = [&](TCutListForm& list) {
    shown = true;
    QPointer<TCutListForm> form(&list);
    ASSERT_NO_FATAL_FAILURE(CloseAsTheWindowManager());
    const bool came = test::WaitUntil([&] { return boxes.Shown.size() >= c.Asked.size() && (!c.Closes || Form->Closed()); });
    askedOverIt = came && (c.Closes || (form && form->isVisible()));
    // Kept: the viewer stands until the person closes it.
    if (form && form->isVisible() && !Form->Closed()) {
      stillShown = true;
      QTest::keyClick(form, Qt::Key_Escape);
    }
    done = true;
  };
  // A project list shows its viewer at the end of its run, after the
  // command has returned.
  const bool chosen = ByMenu(c.Command) && test::WaitUntil([&] { return done; });
  viewer->OnShown = nullptr;
  ASSERT_TRUE(chosen) << "the viewer never showed the list: " << (boxes.Shown.empty() ? "" : boxes.Shown.back());
  ASSERT_TRUE(shown);
  EXPECT_TRUE(askedOverIt) << "the close was not asked about while the viewer stood";
  ASSERT_TRUE(test::WaitPastPostedEvents());
  EXPECT_EQ(boxes.Shown, c.Asked);
  EXPECT_EQ(stillShown, !c.Closes);
  EXPECT_EQ(Form->Closed(), c.Closes);
  EXPECT_EQ(Form->isVisible(), !c.Closes);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, HeldCloseViewer,
    ::testing::Values(TViewerCloseCase{"ACabinetsFullCutListEditedThenEscape", "CutSingleCabinet", false, {kNotSaved},
                                       false},
                      TViewerCloseCase{"AProjectsCutListNothingUnsaved", "AllCabinets", true, {}, true}),
    [](const ::testing::TestParamInfo<TViewerCloseCase>& info) { return std::string(info.param.Name); });

// A nest window left open from an earlier run holds no close: given while
// a box is open over the window, the close comes once the box is answered,
// the nest window still shown.
TEST_F(HeldCloseWindow, ANestWindowOpenBeforeTheCloseDoesNotHoldIt) {
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {test::TBoxStep::Yes, test::TBoxStep::Yes, test::TBoxStep::Ok, test::TBoxStep::Escape};
  boxes.WhileOpen = [&] {
    if (boxes.Shown.size() == 3) {
      ASSERT_NO_FATAL_FAILURE(CloseAsTheWindowManager());
    }
  };
  ASSERT_TRUE(ByMenu("CutListDXFSingle"));
  ASSERT_TRUE(test::WaitUntil([&] { return Nest() && Nest()->isVisible(); }));
  EditedCab().Milling[MillingItem::ShelvesAdjustable] = 0;
  ASSERT_TRUE(ByMenu(Form->CncMenus().Action("LineBoreEnable")));
  ASSERT_TRUE(test::WaitUntil([&] { return boxes.Shown.size() >= 4; }))
      << "the close was lost: " << boxes.Shown.back();
  ASSERT_TRUE(test::WaitPastPostedEvents());
  EXPECT_EQ(boxes.Shown[3], kNotSaved);
  EXPECT_EQ(boxes.Shown.size(), 4u);
  EXPECT_TRUE(Nest()->isVisible());
  EXPECT_TRUE(Form->isVisible());
}

// With no box open the close is Qt's own: the question comes at once and
// once only, and Escape leaves the window as it was.
TEST_F(HeldCloseWindow, AWindowManagersCloseWithNoBoxOpenAsksOnce) {
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {test::TBoxStep::Escape};
  ASSERT_NO_FATAL_FAILURE(CloseAsTheWindowManager());
  ASSERT_TRUE(test::WaitUntil([&] { return boxes.Shown.size() >= 1; })) << "the close was lost";
  ASSERT_TRUE(test::WaitPastPostedEvents());
  EXPECT_EQ(boxes.Shown, std::vector<std::string>{kNotSaved});
  EXPECT_TRUE(Form->isVisible());
  EXPECT_FALSE(Form->Closed());
}

}  // namespace
}  // namespace trevona
