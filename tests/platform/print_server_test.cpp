// The print server's own answer for a queue's default paper, asked over its
// local socket: a server of the test's own that answers as the CUPS
// scheduler does, one that never answers, and servers that are not asked.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/PrintServer.h"
#include "support/Environment.h"
#include "support/FakePrintServer.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;

class PrintServer : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() / ("trevona-print-server-" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    Server.emplace((Dir / "cups.sock").string(), [this](const std::string& queue) {
      const auto found = Answers.find(queue);
      return found == Answers.end() ? test::TServerAnswer{test::TServerAnswer::NotFound} : found->second;
    });
    ASSERT_TRUE(Server->Listening);
  }
  void TearDown() override {
    Server.reset();
    fs::remove_all(Dir);
  }
  fs::path Dir;
  std::map<std::string, test::TServerAnswer> Answers;  // read by the server's thread while asked only
  std::optional<test::TFakePrintServer> Server;
};

// Each queue's default paper as the server names it, whichever way the
// answer comes; a queue it does not know, or a queue without one, names
// none. A server that hangs up or garbles its answer is no answer at all.
// The connection the server keeps open after its answer is closed by the
// program, which reads the answer by its length and waits for no more.
TEST_F(PrintServer, AQueuesDefaultPaperIsAskedByOneIppQuestionOverTheSocket) {
  using A = test::TServerAnswer;
  struct TCase {
    const char* queue;
    A answer;
    TServerMedia::THow how;
    const char* media;
  };
  const TCase cases[] = {
      {"Shop", {A::Named, "iso_a4_210x297mm"}, TServerMedia::Answered, "iso_a4_210x297mm"},
      {"Office", {A::Named, "na_letter_8.5x11in", true}, TServerMedia::Answered, "na_letter_8.5x11in"},
      {"Back Room #2", {A::Named, "na_legal_8.5x14in"}, TServerMedia::Answered, "na_legal_8.5x14in"},
      {"Plain", {A::Named, ""}, TServerMedia::Answered, ""},
      {"Gone", {A::NotFound}, TServerMedia::Answered, ""},
      {"Rude", {A::HangUp}, TServerMedia::Unreachable, ""},
      {"Garbled", {A::Broken, "iso_a4_210x297mm"}, TServerMedia::Unreachable, ""},
      {"Garbled in chunks", {A::Broken, "iso_a4_210x297mm", true}, TServerMedia::Unreachable, ""},
  };
  for (const TCase& c : cases)
    if (c.answer.How != A::NotFound) Answers[c.queue] = c.answer;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.queue);
    const TServerMedia got = AskQueueMedia(Server->Socket(), c.queue, 20000);
    EXPECT_EQ(got.How, c.how);
    EXPECT_EQ(got.Media, c.media);
    const auto questions = Server->Questions();
    ASSERT_FALSE(questions.empty());
    const test::TServerQuestion& q = questions.back();
    EXPECT_EQ(q.Queue, c.queue);
    EXPECT_EQ(q.Method, "POST");
    EXPECT_EQ(q.Host, "localhost");
    EXPECT_EQ(q.ContentType, "application/ipp");
    EXPECT_EQ(q.Operation, 0x000B);  // Get-Printer-Attributes
    EXPECT_EQ(q.Requested, std::vector<std::string>{"media-default"});
    EXPECT_TRUE(Server->AllClosed(20000)) << "a connection was left open";
  }
  EXPECT_EQ(Server->Questions()[2].Path, "/printers/Back%20Room%20%232");
  EXPECT_EQ(Server->Questions()[2].PrinterUri, "ipp://localhost/printers/Back%20Room%20%232");
  EXPECT_EQ(Server->Taken(), int(std::size(cases)));
}

// A server that takes the question and never answers (stopped with
// SIGSTOP) is given up at the limit, and its connection is closed.
TEST_F(PrintServer, AServerThatNeverAnswersIsGivenUpAtTheLimitAndLeftNoConnection) {
  Answers["Shop"] = {test::TServerAnswer::Hold};
  const auto start = std::chrono::steady_clock::now();
  const TServerMedia got = AskQueueMedia(Server->Socket(), "Shop", 1500);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(got.How, TServerMedia::NoAnswer);
  EXPECT_GE(took, std::chrono::milliseconds(1400));
  EXPECT_LT(took, std::chrono::seconds(15));
  ASSERT_EQ(Server->Questions().size(), 1u);
  EXPECT_TRUE(Server->AllClosed(20000)) << "the connection was left open";

  // Nothing listening there, or no socket at all: not reached.
  Server.reset();
  EXPECT_EQ(AskQueueMedia((Dir / "cups.sock").string(), "Shop", 1500).How, TServerMedia::Unreachable);
  EXPECT_EQ(AskQueueMedia("", "Shop", 1500).How, TServerMedia::Unreachable);
}

// A server that keeps sending, faster than its answer is read and never
// ending it, is given up at the limit all the same: the limit holds while
// data waits, not only while none does.
TEST_F(PrintServer, AServerThatKeepsSendingIsGivenUpAtTheLimit) {
  Answers["Shop"] = {test::TServerAnswer::Flood};
  const int limitMs = 300;
  const auto start = std::chrono::steady_clock::now();
  const TServerMedia got = AskQueueMedia(Server->Socket(), "Shop", limitMs);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_NE(got.How, TServerMedia::Answered);
  EXPECT_LT(took.count(), limitMs + 1200) << "the answer was read for " << took.count() << " ms on a limit of "
                                          << limitMs << " ms";
  EXPECT_TRUE(Server->AllClosed(20000)) << "the connection was left open";
}

// An instance ("Shop/draft") is the client's own set of options on a queue;
// the server knows the queue, so the queue's paper is asked for.
TEST_F(PrintServer, AnInstanceIsAskedForThePaperOfItsQueue) {
  Answers["Shop"] = {test::TServerAnswer::Named, "na_legal_8.5x14in"};
  const TServerMedia got = AskQueueMedia(Server->Socket(), "Shop/draft", 20000);
  EXPECT_EQ(got.How, TServerMedia::Answered);
  EXPECT_EQ(got.Media, "na_legal_8.5x14in");
  ASSERT_EQ(Server->Questions().size(), 1u);
  EXPECT_EQ(Server->Questions()[0].Path, "/printers/Shop");
  EXPECT_EQ(Server->Questions()[0].Queue, "Shop");
}

// Only a server named by a path is asked; one named by its host is
// reached over the network and is not. With none named, the scheduler's
// own socket is asked where it is there.
TEST_F(PrintServer, OnlyAServerNamedAsALocalSocketIsAsked) {
  const test::TSetEnvironment home("HOME", Dir.string());
  fs::create_directories(Dir / ".cups");
  struct TCase {
    const char* server;  // CUPS_SERVER; null: unset
    const char* conf;    // ServerName in ~/.cups/client.conf; null: no file
    std::string socket;  // asked
  };
  const TCase cases[] = {
      {"/srv/print/cups.sock", nullptr, "/srv/print/cups.sock"},
      {"/srv/print/cups.sock\n", "printhost:631", "/srv/print/cups.sock"},
      {"127.0.0.1:631", "/srv/print/cups.sock", ""},
      {"printhost", nullptr, ""},
      {nullptr, "/home/shop/cups.sock", "/home/shop/cups.sock"},
      {nullptr, "printhost.example:631", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.server ? c.server : c.conf);
    std::optional<test::TSetEnvironment> server;
    if (c.server) server.emplace("CUPS_SERVER", c.server);
    std::optional<test::TSetEnvironment> unset;
    if (!c.server) {
      unset.emplace("CUPS_SERVER", "");
      ::unsetenv("CUPS_SERVER");
    }
    fs::remove(Dir / ".cups" / "client.conf");
    if (c.conf) std::ofstream(Dir / ".cups" / "client.conf") << "# the shop's server\nServerName " << c.conf << "\n";
    EXPECT_EQ(PrintServerSocket(), c.socket);
  }
}

}  // namespace
}  // namespace trevona
