// The main window closed as a window manager closes it (Alt+F4, the title
// bar's close: a WM_DELETE_WINDOW message from X) while a DXF run's box is
// open. Qt drops a close to a window a box holds; the program keeps it, and
// once the person has answered the run's boxes and is done with what they
// opened, it asks whether to close at all, then closes as File > Exit does,
// with the unsaved cabinet's question. Real boxes on a real X screen,
// answered with the mouse and keys.
#include <QApplication>
#include <QTest>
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
#include "platform/Printer.h"
#include "projects/ProjectPrinting.h"
#include "dialogs/qt/MessageForm.h"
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
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps.assign(c.Steps.begin(), c.Steps.end());
  bool sent = false;
  std::size_t mostOpen = 0;
  boxes.WhileOpen = [&] {
    mostOpen = std::max(mostOpen, OpenBoxes());
    if (boxes.Shown.size() != c.CloseAtBox + 1 || sent) return;
    sent = true;
    ASSERT_NO_FATAL_FAILURE(CloseAsTheWindowManager());
  };
  ASSERT_TRUE(ByMenu("CutListDXFSingle"));
  ASSERT_TRUE(test::WaitUntil([&] { return boxes.Shown.size() >= 1; })) << "the run asked nothing";
  EXPECT_EQ(boxes.Shown[0], kProcessing);
  const bool nests = c.Steps.front() == test::TBoxStep::Yes;
  if (nests) {
    ASSERT_TRUE(test::WaitUntil([&] { return boxes.Shown.size() >= 2; })) << "the run never came to its end";
    EXPECT_TRUE(StartsWith(boxes.Shown[1], kRunDone)) << boxes.Shown[1];
  }
  ASSERT_TRUE(sent);
  const std::size_t runBoxes = nests ? 2 : 1;
  const std::size_t files = RunFiles(Form->DXF1().OutputFolder());
  ASSERT_GT(files, 0u);
  if (nests && c.Steps[1] == test::TBoxStep::Yes) {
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
        TCloseCase{"AtTheProcessingQuestionThenEscapeThenEscape", 0, {TBoxStep::Escape, TBoxStep::Escape},
                   {kClosedDuringRun}, false},
        TCloseCase{"AtSeeNestThenContinueThenEnter", 1, {TBoxStep::Yes, TBoxStep::No, TBoxStep::Enter},
                   {kClosedDuringRun}, false},
        TCloseCase{"AtSeeNestThenEscapeThenEscape", 1, {TBoxStep::Yes, TBoxStep::Escape, TBoxStep::Escape},
                   {kClosedDuringRun}, false},
        TCloseCase{"AtSeeNestThenContinueThenYesThenNo", 1, {TBoxStep::Yes, TBoxStep::No, TBoxStep::Yes, TBoxStep::No},
                   {kClosedDuringRun, kNotSaved}, true},
        TCloseCase{"AtSeeNestThenSeeNestThenYesThenNo", 1,
                   {TBoxStep::Yes, TBoxStep::Yes, TBoxStep::Yes, TBoxStep::No}, {kClosedDuringRun, kNotSaved}, true}),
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

// A print system slow to answer: the job's print opens only when the test
// lets the answer come; what is printed inside it goes at once.
class TSlowPrintSystem : public TRecordingPrinter {
 public:
  void Open(const std::string& title, std::function<void()> opened) override {
    const bool inJob = InJob();
    BeginJob(title);
    if (inJob) {
      if (opened) opened();
      return;
    }
    ++Opens;
    Answer_ = std::move(opened);
  }
  bool Waits() const { return static_cast<bool>(Answer_); }
  void Answer() {
    auto answer = std::exchange(Answer_, nullptr);
    if (answer) answer();
  }
  int Opens = 0;

 private:
  std::function<void()> Answer_;
};

struct TJobCloseCase {
  const char* Name;
  std::vector<test::TBoxStep> Steps;
  std::vector<std::string> Asked;  // the job's start words by how they begin
  bool Prints;                     // the job is printed, its three cabinets
  bool Closes;
};
void PrintTo(const TJobCloseCase& c, std::ostream* out) { *out << c.Name; }

class HeldCloseJobPrint : public HeldCloseWindow, public ::testing::WithParamInterface<TJobCloseCase> {
 protected:
  void TearDown() override {
    if (Form) Form->Cut1().Printer = nullptr;
    HeldCloseWindow::TearDown();
  }
  TSlowPrintSystem Printer;
};

constexpr const char* kJobStarts = "The printing is about to begin, please be sure there is paper in the printer.";

// Print > All Cabinets/ With Cutlist Each with the project's cabinet edited,
// and the window closed as a window manager closes it at the job's first
// question. Escape there commands nothing: the close comes at once as any
// close, with the window's question about the edit. Answered, the job is
// commanded and waits for the print system: the close waits too, through
// the job's pages, then asks whether to close at all. It never comes while
// the print system has not answered.
TEST_P(HeldCloseJobPrint, AWindowManagersCloseAtAJobPrintsFirstQuestionComesAsAnyCloseOrAfterTheJob) {
  const TJobCloseCase& c = GetParam();
  EditedCab().dims[Dim::CabinetDepth] = Depth;
  Boxes.Answers = {TBoxButton::Yes, TBoxButton::Yes, TBoxButton::Yes, TBoxButton::Yes};
  ASSERT_NO_FATAL_FAILURE(AddCabinetsToProject({"Sink.k3D", "Drawers.k3D", "Filler.k3D"}));
  Boxes.Answers.clear();
  EditedCab().dims[Dim::CabinetWidth] += 1;
  Form->Cut1().Printer = &Printer;
  for (const char* clock : {"JobPrintingA", "JobPrintingB"}) Form->SessionTimer(clock)->setInterval(200);
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps.assign(c.Steps.begin(), c.Steps.end());
  std::size_t mostOpen = 0;
  CloseAtTheFirstBox(boxes, mostOpen);
  ASSERT_TRUE(ByMenu("AllCabinetsJobCutList"));
  if (c.Prints) {
    ASSERT_TRUE(test::WaitUntil([&] { return Printer.Waits(); })) << "the job asked for no print";
    ASSERT_TRUE(test::WaitPastPostedEvents());
    EXPECT_FALSE(Form->Closed()) << "closed while the job waited for the print system";
    EXPECT_TRUE(Form->isVisible());
    Printer.Answer();
  }
  ASSERT_TRUE(test::WaitUntil([&] { return boxes.Shown.size() >= c.Asked.size(); }, 120000))
      << "the close was lost: " << (boxes.Shown.empty() ? std::string("no box") : boxes.Shown.back())
      << (Form->isVisible() ? "" : " (the window has gone)");
  ASSERT_TRUE(test::WaitPastPostedEvents());
  ASSERT_EQ(boxes.Shown.size(), c.Asked.size()) << boxes.Shown.back();
  ExpectAsked(boxes.Shown, c.Asked, kJobStarts);
  EXPECT_TRUE(boxes.Steps.empty());
  EXPECT_EQ(mostOpen, 1u) << "two boxes stood open at once";
  EXPECT_EQ(Printer.Opens, c.Prints ? 1 : 0);
  EXPECT_EQ(Form->Closed(), c.Closes);
  EXPECT_EQ(Form->isVisible(), !c.Closes);
  if (c.Prints) {
    EXPECT_FALSE(Form->OutputMenus().PrintCommands().JobUnderWay());
    const auto pictures = std::count_if(Printer.Documents.begin(), Printer.Documents.end(),
                                        [](const TRecordingPrinter::TDocument& d) { return !d.Pictures.empty(); });
    EXPECT_EQ(pictures, 3) << "a picture for each cabinet";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HeldCloseJobPrint,
    ::testing::Values(
        TJobCloseCase{"EscapeThenEscape", {TBoxStep::Escape, TBoxStep::Escape},
                      {kProjectCabinetQuestion, kProjectCabinetQuestion}, false, false},
        TJobCloseCase{"EnterThenOkThenEnter", {TBoxStep::Enter, TBoxStep::Ok, TBoxStep::Enter},
                      {kProjectCabinetQuestion, kJobStarts, kClosedDuringRun}, true, false},
        TJobCloseCase{"NoThenOkThenOkThenYesThenNo",
                      {TBoxStep::No, TBoxStep::Ok, TBoxStep::Ok, TBoxStep::Yes, TBoxStep::No},
                      {kProjectCabinetQuestion, kSavedUsed, kJobStarts, kClosedDuringRun, kProjectCabinetQuestion},
                      true, true}),
    [](const ::testing::TestParamInfo<TJobCloseCase>& info) { return std::string(info.param.Name); });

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
