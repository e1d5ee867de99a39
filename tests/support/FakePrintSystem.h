#pragma once
// A CUPS print system of the test's own: stand-ins for its client programs
// "lpstat", "lpoptions" and "lp" first on the PATH, and CUPS_SERVER naming a
// local socket, so that the program finds a print system set up and asks the
// stand-ins. On that socket a print server of the test's own answers, as the
// scheduler does, what the program asks it directly: a queue's default
// paper (its media-default). The programs answer as the real ones do for the
// state set: "running" (queues "Shop", the default, on A4, and "Office" on
// legal paper, unless SetPaper or SetMedia says otherwise; 1200 dpi),
// "paused" (as running, but every queue is stopped: it takes jobs and keeps
// them),
// "stopped" (the scheduler: the server hangs up), "frozen" (each stand-in
// says nothing and ends only after ten minutes, as a client of a server
// stopped with SIGSTOP hangs, and the server takes a question and never
// answers it; the time limit the program puts on every question ends it
// long before) or "refusing" (lp refuses the job).
// Each logs what it was asked; lp keeps a copy of every file it takes and
// notes the copies and sides the queue prints it with: those the job names,
// else the queue's own defaults (one copy on one side unless
// SetQueueDefaults says otherwise).
// Nothing leaves this machine.
#include <unistd.h>

#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PrintClock.h"
#include "platform/qt/PrintSystem.h"
#include "support/FakePrintServer.h"

namespace trevona::test {

class TFakePrintSystem {
 public:
  explicit TFakePrintSystem(std::filesystem::path dir) : Dir_(std::move(dir)) {
    namespace fs = std::filesystem;
    fs::create_directories(Dir_ / "bin");
    fs::create_directories(Dir_ / "jobs");
    const std::string head = "#!/bin/sh\nhere=$(dirname \"$0\")\necho \"$(basename \"$0\") $*\" >> \"$here/asked\"\n"
                             "state=$(cat \"$here/state\")\n[ \"$state\" = frozen ] && exec sleep 600\n";
    Script("lpstat", head +
                         "if [ \"$state\" = stopped ]; then echo 'scheduler is not running'; exit 0; fi\n"
                         "if [ \"$1\" = -p ]; then\n"
                         "  if [ \"$state\" = paused ]; then echo \"printer $2 disabled since Sun 13 Dec 2026 -\"; "
                         "echo '\tPaused'; else echo \"printer $2 is idle.  enabled since Sun 13 Dec 2026\"; fi\n"
                         "  exit 0\nfi\n"
                         "echo 'scheduler is running'\necho 'system default destination: Shop'\n"
                         "echo Shop\necho Office\n");
    Script("lpoptions", head +
                            "if [ \"$state\" = stopped ]; then echo 'lpoptions: Scheduler is not running.' >&2; "
                            "exit 1; fi\n"
                            "if [ -f \"$here/paper-$2\" ]; then paper=$(cat \"$here/paper-$2\"); "
                            "elif [ \"$2\" = Office ]; then paper=Legal; else paper=A4; fi\n"
                            // Without -l: the queue's options as the server lists them, its
                            // default paper among them by its PWG name.
                            "if [ \"$3\" != -l ]; then\n"
                            "  if [ -f \"$here/media-$2\" ]; then media=$(cat \"$here/media-$2\"); else case $paper in\n"
                            "    A4) media=iso_a4_210x297mm;; Letter) media=na_letter_8.5x11in;;\n"
                            "    Legal) media=na_legal_8.5x14in;; *) media=;; esac; fi\n"
                            "  if [ -f \"$here/defaults-$2\" ]; then read copies sides < \"$here/defaults-$2\"; "
                            "else copies=1; sides=one-sided; fi\n"
                            "  echo \"copies=$copies device-uri=ipp://printer.local:631/ipp/print finishings=3 "
                            "job-cancel-after=10800 job-hold-until=no-hold job-priority=50 job-sheets=none,none "
                            "marker-change-time=0 ${media:+media=$media }number-up=1 printer-info='$2 by the saw' "
                            "printer-is-accepting-jobs=true printer-is-shared=false printer-location='Back room' "
                            "printer-make-and-model='Local Raw Printer' printer-state=3 printer-type=4 "
                            "sides=$sides\"\n"
                            "  exit 0\nfi\n"
                            "if [ -z \"$paper\" ]; then echo \"lpoptions: Unable to get PPD file for $2: No "
                            "printer-uri found\" >&2; exit 1; fi\n"
                            "line='PageSize/Media Size:'\n"
                            "for p in Letter A4 Legal; do if [ $p = \"$paper\" ]; then line=\"$line *$p\"; "
                            "else line=\"$line $p\"; fi; done\n"
                            "echo \"$line\"\n"
                            "echo 'Resolution/Output Resolution: 600dpi *1200dpi'\n");
    Script("lp", head +
                     "if [ \"$state\" != running ] && [ \"$state\" != paused ]; then echo \"$0: Destination \\\"Shop\\\" is not accepting "
                     "jobs.\" >&2; exit 1; fi\n"
                     "for last; do :; done\n"
                     // What the queue prints the job with: the copies and sides
                     // the job names, else the queue's own defaults.
                     "queue=; copies=; sides=\n"
                     "while [ $# -gt 0 ]; do case $1 in\n"
                     "  -d) queue=$2; shift;; -n) copies=$2; shift;; -t) shift;;\n"
                     "  -o) case $2 in sides=*) sides=${2#sides=};; esac; shift;; --) break;; esac; shift; done\n"
                     "if [ -f \"$here/defaults-$queue\" ]; then read own_copies own_sides < \"$here/defaults-$queue\"; "
                     "else own_copies=1; own_sides=one-sided; fi\n"
                     "n=$(ls \"$here/../jobs\" | wc -l)\n"
                     "cp \"$last\" \"$here/../jobs/job$((n + 1)).pdf\"\n"
                     "echo \"copies=${copies:-$own_copies} sides=${sides:-$own_sides}\" >> \"$here/printed\"\n"
                     "echo \"request id is Shop-$((n + 1))\"\n");
    Set("running");
    // A socket path stays short: the system's limit is about 100 bytes.
    Socket_ = (Dir_ / "cups.sock").string();
    if (Socket_.size() > 100)
      Socket_ = "/tmp/trevona-cups-" + std::to_string(::getpid()) + "-" + std::to_string(++Count()) + ".sock";
    Server_.emplace(Socket_, [this](const std::string& queue) { return ServerAnswer(queue); });
  }
  ~TFakePrintSystem() {
    Uninstall();
    Server_.reset();
  }
  TFakePrintSystem(const TFakePrintSystem&) = delete;
  TFakePrintSystem& operator=(const TFakePrintSystem&) = delete;

  // CUPS_SERVER and PATH for this process and the programs it starts.
  void Install() {
    if (OldPath_) return;
    const char* path = std::getenv("PATH");
    const char* server = std::getenv("CUPS_SERVER");
    OldPath_ = path ? path : "";
    OldServer_ = server ? std::optional<std::string>(server) : std::nullopt;
    ::setenv("PATH", ((Dir_ / "bin").string() + ":" + *OldPath_).c_str(), 1);
    ::setenv("CUPS_SERVER", Socket_.c_str(), 1);
  }
  void Uninstall() {
    if (!OldPath_) return;
    ::setenv("PATH", OldPath_->c_str(), 1);
    if (OldServer_)
      ::setenv("CUPS_SERVER", OldServer_->c_str(), 1);
    else
      ::unsetenv("CUPS_SERVER");
    OldPath_.reset();
  }
  void Set(const std::string& state) { std::ofstream(Dir_ / "bin" / "state") << state << "\n"; }
  // The default paper `queue` names from now on ("Letter", "A4", "Legal"),
  // as a person sets it with "lpoptions -p Shop -o PageSize=Legal"; empty:
  // it names none, and "lpoptions -p Shop -l" fails as it does for a queue
  // without a driver file, or on a server it cannot read the queue from.
  void SetPaper(const std::string& queue, const std::string& paper) {
    std::ofstream(Dir_ / "bin" / ("paper-" + queue)) << paper << "\n";
  }
  // The default paper the server lists among the options of `queue`
  // ("lpoptions -p Shop", without -l: "media=iso_a4_210x297mm"), as the
  // server names it from the printer's own default where no driver file
  // says; empty: it lists none. Unset, it is the one the driver file names.
  void SetMedia(const std::string& queue, const std::string& media) {
    std::ofstream(Dir_ / "bin" / ("media-" + queue)) << media << "\n";
  }
  // The default paper the server itself answers for `queue` when asked
  // over its socket (its media-default, "iso_a4_210x297mm"): the paper the
  // queue prints on when told none, known to the server even where no
  // driver file can be read and no option names one; empty: it names none.
  // Unset, it is the one the driver file names.
  void SetServerMedia(const std::string& queue, const std::string& media) {
    std::ofstream(Dir_ / "bin" / ("server-media-" + queue)) << media << "\n";
  }
  // What `queue` prints a job with where the job names none: its copies
  // and sides ("two-sided-long-edge"), as a person sets them with
  // "lpadmin -p Shop -o copies-default=2 -o sides-default=two-sided-long-edge".
  // Unset, one copy on one side.
  void SetQueueDefaults(const std::string& queue, int copies, const std::string& sides) {
    std::ofstream(Dir_ / "bin" / ("defaults-" + queue)) << copies << " " << sides << "\n";
  }
  // How the queue printed each job it took, in order: "copies=2
  // sides=two-sided-long-edge".
  std::vector<std::string> Printed() const {
    std::vector<std::string> lines;
    std::ifstream in(Dir_ / "bin" / "printed");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The server alone frozen ("frozen": it takes a question over its socket
  // and never answers) while the programs answer; "" thaws it.
  void SetServer(const std::string& state) { std::ofstream(Dir_ / "bin" / "server-state") << state << "\n"; }
  // Every program run, one line each: its name and arguments.
  std::vector<std::string> Asked() const {
    std::vector<std::string> lines;
    std::ifstream in(Dir_ / "bin" / "asked");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Every question put to the server over its socket.
  std::vector<TServerQuestion> Served() const { return Server_->Questions(); }
  std::filesystem::path Program(const char* name) const { return Dir_ / "bin" / name; }
  std::filesystem::path Job(int n) const { return Dir_ / "jobs" / ("job" + std::to_string(n) + ".pdf"); }
  int Jobs() const {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Dir_ / "jobs")) ++n;
    return n;
  }
  const std::string& Socket() const { return Socket_; }
  // Whether a question put now goes unanswered: the programs or the server
  // frozen.
  bool Frozen() const { return Knob("state") == "frozen" || Knob("server-state") == "frozen"; }

 private:
  static int& Count() {
    static int n = 0;
    return n;
  }
  void Script(const char* name, const std::string& text) {
    const std::filesystem::path file = Dir_ / "bin" / name;
    std::ofstream(file) << text;
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
  }
  // A file of bin/ without its line's end; nullopt where there is none.
  std::optional<std::string> Knob(const std::string& name) const {
    std::ifstream in(Dir_ / "bin" / name);
    std::string text;
    if (!in || !std::getline(in, text)) return std::nullopt;
    return text;
  }
  // The server's answer for `queue` in the state set, from the same files
  // the stand-in programs read.
  TServerAnswer ServerAnswer(const std::string& queue) const {
    const std::string state = Knob("state").value_or("running");
    if (state == "frozen" || Knob("server-state") == "frozen") return {TServerAnswer::Hold};
    if (state == "stopped") return {TServerAnswer::HangUp};
    std::optional<std::string> paper = Knob("paper-" + queue);
    if (!paper && queue == "Shop") paper = "A4";
    if (!paper && queue == "Office") paper = "Legal";
    if (!paper) return {TServerAnswer::NotFound};
    std::string media = *paper == "A4"       ? "iso_a4_210x297mm"
                        : *paper == "Letter" ? "na_letter_8.5x11in"
                        : *paper == "Legal"  ? "na_legal_8.5x14in"
                                             : "";
    if (const auto named = Knob("server-media-" + queue)) media = *named;
    return {TServerAnswer::Named, media};
  }
  std::filesystem::path Dir_;
  std::string Socket_;
  std::optional<TFakePrintServer> Server_;
  std::optional<std::string> OldPath_, OldServer_;
};

// A slow print system: each question for the list of queues is held until
// the test lets it be answered, by `answers`. The program waits on it as on
// a print system that takes its time, for as long as the test takes its
// steps, at any load of the machine.
class THeldPrintSystem : public IPrintSystem {
 public:
  explicit THeldPrintSystem(IPrintSystem& answers) : Answers_(answers) {}
  ~THeldPrintSystem() override { Release(); }
  THeldPrintSystem(const THeldPrintSystem&) = delete;
  THeldPrintSystem& operator=(const THeldPrintSystem&) = delete;

  TPrintQueues Queues() override {
    {
      std::unique_lock<std::mutex> hold(Lock_);
      ++Asked_;
      Changed_.wait(hold, [this] { return Released_; });
    }
    return Answers_.Queues();
  }
  TQueuePage Page(const QString& printer) override { return Answers_.Page(printer); }
  std::string Submit(const QString& printer, const std::filesystem::path& pdf, const std::string& title,
                     const TSubmitOptions& options) override {
    return Answers_.Submit(printer, pdf, title, options);
  }
  TQueueState State(const QString& printer) override { return Answers_.State(printer); }

  // How many questions for the queues were asked so far.
  int Asked() const {
    std::lock_guard<std::mutex> hold(Lock_);
    return Asked_;
  }
  // The next questions wait; Release answers them.
  void Hold() {
    std::lock_guard<std::mutex> hold(Lock_);
    Released_ = false;
  }
  void Release() {
    {
      std::lock_guard<std::mutex> hold(Lock_);
      Released_ = true;
    }
    Changed_.notify_all();
  }

 private:
  IPrintSystem& Answers_;
  mutable std::mutex Lock_;
  std::condition_variable Changed_;
  int Asked_ = 0;
  bool Released_ = true;
};

// Time passing quickly for a print system that never answers: while `fake`
// is frozen, the clock the program measures its time limits on
// (platform/PrintClock.h) moves on a quarter of a second at each 20 ms
// tick of the event loop, so a question reaches its limit in a fraction of
// the limit's own length, and the program goes on as it does when the
// limit has passed. While the print system answers, the clock runs as the
// machine's.
class TFrozenTimeStepper {
 public:
  explicit TFrozenTimeStepper(const TFakePrintSystem& fake) {
    Tick_.callOnTimeout([&fake] {
      if (fake.Frozen()) StepPrintClock(std::chrono::milliseconds(250));
    });
    Tick_.start(20);
  }

 private:
  QTimer Tick_;
};

}  // namespace trevona::test
