// The machine's print system asked through stand-ins of the CUPS client
// programs: every question ends within its time limit, a stopped or frozen
// print system is told from one without queues, and a machine without any
// print system is not asked at all.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QPageSize>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/PrintClock.h"
#include "platform/qt/PrintSystem.h"
#include "support/App.h"
#include "support/Environment.h"
#include "support/FakePrintSystem.h"
#include "support/LetterPaper.h"
#include "support/WaitUntil.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;

// The limit on every question in these tests: one no load on the machine
// reaches while a stand-in answers, and shorter than the ten minutes a
// frozen stand-in hangs.
constexpr int kLimitMs = 5 * 60 * 1000;

// Time passing quickly for a question that is never answered: once `asked`
// says the question waits, the print clock (platform/PrintClock.h) is moved
// on past the limit at each of the program's looks at it, so the question
// is given up at its next look instead of after the limit's own length, as
// it is when the limit has passed. Ended, and no longer moving the clock,
// when it goes out of scope, before any question that is to be answered.
class TPastTheLimit {
 public:
  explicit TPastTheLimit(std::function<bool()> asked)
      : Thread_([this, asked = std::move(asked)] {
          std::unique_lock<std::mutex> hold(Lock_);
          while (!Ended_) {
            hold.unlock();
            if (asked()) StepPrintClock(std::chrono::milliseconds(kLimitMs));
            hold.lock();
            Changed_.wait_for(hold, std::chrono::milliseconds(kPrintClockLookMs), [this] { return Ended_; });
          }
        }) {}
  ~TPastTheLimit() {
    {
      std::lock_guard<std::mutex> hold(Lock_);
      Ended_ = true;
    }
    Changed_.notify_all();
    Thread_.join();
  }
  TPastTheLimit(const TPastTheLimit&) = delete;
  TPastTheLimit& operator=(const TPastTheLimit&) = delete;

 private:
  std::mutex Lock_;
  std::condition_variable Changed_;
  bool Ended_ = false;
  std::thread Thread_;
};

class PrintSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    Dir = fs::temp_directory_path() / ("trevona-print-system-" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    Fake.emplace(Dir / "cups");
    Fake->Install();
    Machine.TimeLimitMs = kLimitMs;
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
  EXPECT_TRUE(page.PaperKnown);
  EXPECT_NEAR(page.Layout.margins(QPageLayout::Inch).left(), 0.25, 1e-9);
  // A queue that names no paper ("lpoptions -l" fails, as without a driver
  // file) still answers: its paper is not known, and its pages are laid out
  // on the system's paper for the locale, A4 in the C locale.
  {
    const test::TSetEnvironment locale("LC_ALL", "C.UTF-8");
    Fake->SetPaper("Shop", "");
    page = Machine.Page("Shop");
    EXPECT_EQ(page.State, TPrintSystemState::Answered);
    EXPECT_FALSE(page.PaperKnown);
    EXPECT_EQ(page.Layout.pageSize().id(), QPageSize::A4);
    EXPECT_NEAR(page.Layout.margins(QPageLayout::Inch).left(), 0.25, 1e-9);
    Fake->SetPaper("Shop", "Legal");
    page = Machine.Page("Shop");
    EXPECT_TRUE(page.PaperKnown);
    EXPECT_EQ(page.Layout.pageSize().id(), QPageSize::Legal);
  }
  // A queue that prints, and one stopped (paused): it keeps what it takes.
  EXPECT_FALSE(Machine.State("Shop").Stopped);
  Fake->Set("paused");
  EXPECT_TRUE(Machine.State("Shop").Stopped);
  EXPECT_EQ(Machine.Queues().State, TPrintSystemState::Answered);

  Fake->Set("stopped");
  EXPECT_EQ(Machine.Queues().State, TPrintSystemState::NotRunning);

  // Frozen: each question is given up once its limit has passed on the
  // print clock, long before it would have on the machine's.
  Fake->Set("frozen");
  for (int question = 0; question < 3; ++question) {
    SCOPED_TRACE(question);
    QElapsedTimer clock;
    clock.start();
    const TPrintClock::time_point start = PrintClockNow();
    {
      const std::size_t asked = Fake->Asked().size();
      const TPastTheLimit past([&] { return Fake->Asked().size() > asked; });
      if (question == 0) {
        EXPECT_EQ(Machine.Queues().State, TPrintSystemState::NoAnswer);
      } else if (question == 1) {
        EXPECT_EQ(Machine.Page("Shop").State, TPrintSystemState::NoAnswer);
      } else {
        EXPECT_EQ(Machine.Submit("Shop", Dir / "any.pdf", "Cut list", {}), std::string(kNoAnswer) + ".");
      }
    }
    EXPECT_GE(PrintClockSince(start), kLimitMs);
    EXPECT_LT(clock.elapsed(), kLimitMs);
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

// The queue's page as the print system answered it: the paper, whether the
// queue named it, and the quarter-inch margin.
void ExpectAnsweredPage(const TQueuePage& page, bool known, QPageSize::PageSizeId id, QSizeF points) {
  EXPECT_EQ(page.State, TPrintSystemState::Answered);
  EXPECT_EQ(page.PaperKnown, known);
  EXPECT_EQ(page.Layout.pageSize().id(), id);
  const QSizeF size = page.Layout.pageSize().size(QPageSize::Point);
  EXPECT_NEAR(size.width(), points.width(), 0.5);
  EXPECT_NEAR(size.height(), points.height(), 0.5);
  EXPECT_NEAR(page.Layout.margins(QPageLayout::Inch).left(), 0.25, 1e-9);
}

// A queue whose driver file cannot be read ("lpoptions -p Shop -l" fails,
// as on a print server reached through its socket only), under a locale of
// letter paper: its paper is the default the server lists among the
// queue's options ("media=iso_a4_210x297mm"), by a PWG name that carries
// its size or by a plain name. Only where it lists none that is a paper is
// the queue's paper not known, and the pages laid out on the locale's.
TEST_F(PrintSystem, AQueueWithoutADriverFileTakesTheDefaultPaperTheServerListsForIt) {
  const test::TLetterPaper letter(Dir / "locale");
  ASSERT_TRUE(letter.Made) << "localedef could not make a locale of letter paper";
  ASSERT_EQ(SystemPaper().id(), QPageSize::Letter);
  Fake->SetPaper("Shop", "");
  const QSizeF a4(595.28, 841.89), letterSize(612, 792), legal(612, 1008), photo(252, 360);
  struct TCase {
    const char* media;  // as the server lists it; empty: it lists none
    bool known;
    QSizeF points;  // the paper laid out
    QPageSize::PageSizeId id;
  };
  for (const TCase& c : {TCase{"iso_a4_210x297mm", true, a4, QPageSize::A4},
                         TCase{"na_letter_8.5x11in", true, letterSize, QPageSize::Letter},
                         TCase{"na_legal_8.5x14in", true, legal, QPageSize::Legal},
                         TCase{"iso_a4_210x297mm,tray-2", true, a4, QPageSize::A4},
                         TCase{"legal", true, legal, QPageSize::Legal},
                         TCase{"oe_photo-l_3.5x5in", true, photo, QPageSize::Custom},
                         TCase{"custom_min_3x5in", false, letterSize, QPageSize::Letter},
                         TCase{"iso_a4_0x297mm", false, letterSize, QPageSize::Letter},
                         TCase{"tray-1", false, letterSize, QPageSize::Letter},
                         TCase{"", false, letterSize, QPageSize::Letter}}) {
    SCOPED_TRACE(c.media);
    Fake->SetMedia("Shop", c.media);
    ExpectAnsweredPage(Machine.Page("Shop"), c.known, c.id, c.points);
  }
  // Asked the driver file's options first, then the queue's.
  const auto asked = Fake->Asked();
  ASSERT_GE(asked.size(), 2u);
  EXPECT_EQ(asked[asked.size() - 2], "lpoptions -p Shop -l");
  EXPECT_EQ(asked.back(), "lpoptions -p Shop");
}

// A queue on a print server reached through its socket only, with no
// paper set on it: its driver file cannot be read ("lpoptions -l" fails
// with "No printer-uri found") and the options listed for it name no
// media. The server itself answers its default paper over the socket
// (media-default): that is the queue's paper, whatever the locale's; the
// locale's paper only where the server names none.
TEST_F(PrintSystem, OnAServerReachedThroughItsSocketAQueueTakesTheDefaultPaperTheServerAnswers) {
  const test::TLetterPaper letter(Dir / "locale");
  ASSERT_TRUE(letter.Made) << "localedef could not make a locale of letter paper";
  const QSizeF a4(595.28, 841.89), letterSize(612, 792);
  struct TCase {
    const char* what;
    const char* server;  // the media-default the server answers; empty: none
    bool a4Locale;       // else letter
    bool known;
    QPageSize::PageSizeId id;
    QSizeF points;
  };
  for (const TCase& c : {TCase{"an A4 queue, letter locale", "iso_a4_210x297mm", false, true, QPageSize::A4, a4},
                         TCase{"a letter queue, A4 locale", "na_letter_8.5x11in", true, true, QPageSize::Letter,
                               letterSize},
                         TCase{"no paper named, letter locale", "", false, false, QPageSize::Letter, letterSize},
                         TCase{"no paper named, A4 locale", "", true, false, QPageSize::A4, a4}}) {
    SCOPED_TRACE(c.what);
    std::optional<test::TSetEnvironment> a4Locale;
    if (c.a4Locale) a4Locale.emplace("LC_ALL", "C.UTF-8");
    Fake->SetPaper("Shop", "");
    Fake->SetMedia("Shop", "");
    Fake->SetServerMedia("Shop", c.server);
    const std::size_t served = Fake->Served().size();
    ExpectAnsweredPage(Machine.Page("Shop"), c.known, c.id, c.points);
    // Asked the programs first, then the server, once.
    const auto asked = Fake->Asked();
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[asked.size() - 2], "lpoptions -p Shop -l");
    EXPECT_EQ(asked.back(), "lpoptions -p Shop");
    const auto questions = Fake->Served();
    ASSERT_EQ(questions.size(), served + 1);
    EXPECT_EQ(questions.back().Queue, "Shop");
  }

  // A paper set on the queue is the one the job goes out with: the server's
  // default is not asked.
  Fake->SetMedia("Shop", "na_legal_8.5x14in");
  std::size_t served = Fake->Served().size();
  EXPECT_EQ(Machine.Page("Shop").Layout.pageSize().id(), QPageSize::Legal);
  EXPECT_EQ(Fake->Served().size(), served);
  Fake->SetMedia("Shop", "");

  // The server frozen once the programs have answered: the question is
  // given up at its limit.
  Fake->SetServer("frozen");
  {
    QElapsedTimer clock;
    clock.start();
    const TPrintClock::time_point start = PrintClockNow();
    served = Fake->Served().size();
    {
      const TPastTheLimit past([&] { return Fake->Served().size() > served; });
      EXPECT_EQ(Machine.Page("Shop").State, TPrintSystemState::NoAnswer);
    }
    EXPECT_EQ(Fake->Served().size(), served + 1) << "the server was not asked";
    EXPECT_GE(PrintClockSince(start), kLimitMs);
    EXPECT_LT(clock.elapsed(), kLimitMs);
  }
  Fake->SetServer("");

  // A server named by its host is reached over the network: it is not
  // asked, and the locale's paper stays.
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
  {
    const test::TSetEnvironment server("CUPS_SERVER", "127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
    served = Fake->Served().size();
    const TQueuePage page = Machine.Page("Shop");
    EXPECT_FALSE(page.PaperKnown);
    EXPECT_EQ(page.Layout.pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(Fake->Served().size(), served);
  }
  EXPECT_LT(::accept(listener, nullptr, nullptr), 0) << "the program connected to a server named by its address";
  ::close(listener);
}

// The paper goes with the job only where the person picked it: else the
// queue prints on its own.
TEST_F(PrintSystem, AJobIsHandedOverWithItsTitleCopiesSidesAndPaperAndARefusalIsToldWithoutTheProgramsPath) {
  const fs::path pdf = Dir / "page1.pdf";
  std::ofstream(pdf) << "%PDF-1.4 a page";
  TSubmitOptions options;
  options.Layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
  options.PaperPicked = true;
  options.Copies = 2;
  options.TwoSided = true;
  EXPECT_EQ(Machine.Submit("Shop", pdf, "Cut list - Base30.k3D", options), "");
  ASSERT_EQ(Fake->Jobs(), 1);
  EXPECT_TRUE(AskedFor("lp -d Shop -t Cut list - Base30.k3D -n 2 -o collate=true -o sides=two-sided-long-edge -o media=A4 -- "))
      << Fake->Asked().back();
  options.PaperPicked = false;
  EXPECT_EQ(Machine.Submit("Shop", pdf, "Cut list - Base30.k3D", options), "");
  EXPECT_TRUE(AskedFor("lp -d Shop -t Cut list - Base30.k3D -n 2 -o collate=true -o sides=two-sided-long-edge -- "))
      << Fake->Asked().back();
  // One copy on one side is named too: the queue's own defaults do not decide.
  EXPECT_EQ(Machine.Submit("Shop", pdf, "Cut list - Base30.k3D", {}), "");
  EXPECT_TRUE(AskedFor("lp -d Shop -t Cut list - Base30.k3D -n 1 -o sides=one-sided -- ")) << Fake->Asked().back();

  Fake->Set("refusing");
  EXPECT_EQ(Machine.Submit("Shop", pdf, "Cut list - Base30.k3D", {}), "Destination \"Shop\" is not accepting jobs.");
  EXPECT_EQ(Fake->Jobs(), 3);
}

// A file in a folder whose name is no UTF-8 text reaches the print system
// by its own bytes.
TEST_F(PrintSystem, AFileInAFolderNamedInBytesThatAreNoTextIsHandedOverByItsBytes) {
  const fs::path folder = Dir / "Sp\xe9ol\xff";
  fs::create_directories(folder);
  std::ofstream(folder / "page1.pdf") << "%PDF-1.4 a page";
  EXPECT_EQ(Machine.Submit("Shop", folder / "page1.pdf", "Cut list", {}), "");
  EXPECT_EQ(Fake->Jobs(), 1);
}

// Whether the process `pid` still runs "sleep 599".
bool Sleeping(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return line == std::string("sleep\0" "599\0", 10);
}

// A print system program (a wrapper script) that starts a program of its
// own and hangs on it, or answers and leaves it running: nothing it started
// outlives the question, and the question ends within its limit.
TEST_F(PrintSystem, AProgramOfThePrintSystemLeavesNoProcessBehindWhetherItHangsOrAnswers) {
  struct TCase {
    const char* name;
    const char* rest;
    TPrintSystemState state;
  };
  int n = 0;
  for (const TCase& c : {TCase{"hangs on its child", "wait\n", TPrintSystemState::NoAnswer},
                         TCase{"answers and leaves its child running",
                               "echo 'scheduler is running'\necho 'system default destination: Shop'\necho Shop\n",
                               TPrintSystemState::Answered}}) {
    SCOPED_TRACE(c.name);
    const fs::path pidFile = Dir / ("child" + std::to_string(++n));
    const fs::path script = Dir / ("lpstat" + std::to_string(n));
    {
      std::ofstream out(script);
      out << "#!/bin/sh\nsleep 599 &\necho $! > '" << pidFile.string() << ".new'\nmv '" << pidFile.string()
          << ".new' '" << pidFile.string() << "'\n"
          << c.rest;
    }
    fs::permissions(script, fs::perms::owner_all);
    TMachinePrintSystem machine;
    machine.ListProgram = QString::fromStdString(script.string());
    machine.TimeLimitMs = kLimitMs;
    QElapsedTimer clock;
    clock.start();
    TPrintQueues queues;
    {
      // The one that hangs is given up once its child runs.
      std::optional<TPastTheLimit> past;
      if (c.state == TPrintSystemState::NoAnswer) past.emplace([&] { return fs::exists(pidFile); });
      queues = machine.Queues();
    }
    EXPECT_LT(clock.elapsed(), kLimitMs);
    EXPECT_EQ(queues.State, c.state);
    if (c.state == TPrintSystemState::Answered) {
      EXPECT_EQ(queues.Printers, QStringList{"Shop"});
    }
    int pid = 0;
    std::ifstream(pidFile) >> pid;
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(test::WaitUntil([pid] { return !Sleeping(pid); }))
        << "the print system's grandchild " << pid << " outlived the question";
    if (Sleeping(pid)) ::kill(pid, SIGKILL);
  }
}

}  // namespace
}  // namespace trevona
