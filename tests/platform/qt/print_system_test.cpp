// The machine's print system asked through stand-ins of the CUPS client
// programs: every question ends within its time limit, a stopped or frozen
// print system is told from one without queues, and a machine without any
// print system is not asked at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QPageSize>
#include <algorithm>
#include <fstream>

#include "platform/qt/PrintSystem.h"
#include "support/App.h"
#include "support/FakePrintSystem.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;

class PrintSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    Dir = fs::temp_directory_path() / ("trevona-print-system-" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    Fake.emplace(Dir / "cups");
    Fake->Install();
    Machine.TimeLimitMs = 1500;
  }
  void TearDown() override {
    Fake.reset();
    fs::remove_all(Dir);
  }
  bool AskedFor(const std::string& start) const {
    const auto asked = Fake->Asked();
    return std::any_of(asked.begin(), asked.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  }
  fs::path Dir;
  std::optional<test::TFakePrintSystem> Fake;
  TMachinePrintSystem Machine;
};

TEST_F(PrintSystem, EveryQuestionEndsWithinItsLimitAndSaysWhetherTheSystemRunsAnswersOrIsNotThere) {
  // Running: the queues, the default, the default paper and resolution.
  TPrintQueues queues = Machine.Queues();
  EXPECT_EQ(queues.State, TPrintSystemState::Answered);
  EXPECT_EQ(queues.Printers, (QStringList{"Shop", "Office"}));
  EXPECT_EQ(queues.Default, "Shop");
  TQueuePage page = Machine.Page("Shop");
  EXPECT_EQ(page.State, TPrintSystemState::Answered);
  EXPECT_EQ(page.Layout.pageSize().id(), QPageSize::A4);
  EXPECT_EQ(page.Resolution, 1200);
  EXPECT_NEAR(page.Layout.margins(QPageLayout::Inch).left(), 0.25, 1e-9);

  Fake->Set("stopped");
  EXPECT_EQ(Machine.Queues().State, TPrintSystemState::NotRunning);

  // Frozen: each question is given up after its limit.
  Fake->Set("frozen");
  for (int question = 0; question < 3; ++question) {
    SCOPED_TRACE(question);
    QElapsedTimer clock;
    clock.start();
    if (question == 0) {
      EXPECT_EQ(Machine.Queues().State, TPrintSystemState::NoAnswer);
    } else if (question == 1) {
      EXPECT_EQ(Machine.Page("Shop").State, TPrintSystemState::NoAnswer);
    } else {
      EXPECT_EQ(Machine.Submit("Shop", Dir / "any.pdf", "Cut list", {}), std::string(kNoAnswer) + ".");
    }
    EXPECT_GE(clock.elapsed(), 1400);
    EXPECT_LT(clock.elapsed(), 15000);
  }

  // Recovered: asked again, it answers.
  Fake->Set("running");
  queues = Machine.Queues();
  EXPECT_EQ(queues.State, TPrintSystemState::Answered);
  EXPECT_EQ(queues.Default, "Shop");

  // No CUPS client here: no print system.
  Machine.ListProgram = QString::fromStdString((Dir / "no-such-lpstat").string());
  EXPECT_EQ(Machine.Queues().State, TPrintSystemState::None);
  Machine.ListProgram = "lpstat";

  // A server named as a local socket that is not there: none, not asked.
  const std::size_t asked = Fake->Asked().size();
  ::setenv("CUPS_SERVER", (Dir / "no-such-socket").c_str(), 1);
  EXPECT_EQ(Machine.Queues().State, TPrintSystemState::None);
  EXPECT_EQ(Fake->Asked().size(), asked);
}

TEST_F(PrintSystem, AJobIsHandedOverWithItsTitleCopiesSidesAndPaperAndARefusalIsToldWithoutTheProgramsPath) {
  const fs::path pdf = Dir / "page1.pdf";
  std::ofstream(pdf) << "%PDF-1.4 a page";
  TSubmitOptions options;
  options.Layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
  options.Copies = 2;
  options.TwoSided = true;
  EXPECT_EQ(Machine.Submit("Shop", pdf, "Cut list - Base30.k3D", options), "");
  ASSERT_EQ(Fake->Jobs(), 1);
  EXPECT_TRUE(AskedFor("lp -d Shop -t Cut list - Base30.k3D -n 2 -o sides=two-sided-long-edge -o media=A4 -- "))
      << Fake->Asked().back();

  Fake->Set("refusing");
  EXPECT_EQ(Machine.Submit("Shop", pdf, "Cut list - Base30.k3D", {}), "Destination \"Shop\" is not accepting jobs.");
  EXPECT_EQ(Fake->Jobs(), 1);
}

}  // namespace
}  // namespace trevona
