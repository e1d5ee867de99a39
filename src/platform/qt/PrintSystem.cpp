#include "platform/qt/PrintSystem.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
#include <QLocale>
#include <QPageSize>
#include <QRegularExpression>
#include <QSizeF>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/PrintClock.h"
#include "platform/PrintServer.h"
#include "platform/qt/PageTarget.h"

extern char** environ;

namespace trevona {

namespace fs = std::filesystem;

namespace {

// One run of a print system program, bounded in time.
struct TRun {
  enum { Done, Missing, NoAnswer } How = Done;
  int Code = 0;
  QString Out, Err;
};

// Reads what is there on `fd` into `into`; false once it is at its end.
bool ReadSome(int fd, QByteArray& into) {
  char buffer[4096];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n > 0) {
    into.append(buffer, n);
    return true;
  }
  return n < 0 && (errno == EINTR || errno == EAGAIN);
}

// Reads both pipes until each is at its end or `untilMs` on the print clock
// since `start` have passed; stops early once `done` says so.
void ReadPipes(int (&fds)[2], QByteArray& out, QByteArray& err, TPrintClock::time_point start, qint64 untilMs,
               const std::function<bool()>& done) {
  pollfd polls[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
  while (polls[0].fd >= 0 || polls[1].fd >= 0) {
    if (done && done()) return;
    const qint64 left = untilMs - PrintClockSince(start);
    if (left <= 0) return;
    // A short wait: the child's end is seen by asking, not by a signal.
    const int n = ::poll(polls, 2, int(std::min<qint64>(left, kPrintClockLookMs)));
    if (n < 0 && errno != EINTR) return;
    for (int i = 0; i < 2; ++i) {
      if (polls[i].fd < 0 || !(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      if (!ReadSome(polls[i].fd, i == 0 ? out : err)) polls[i].fd = -1;
    }
  }
}

// One run of a print system program, bounded in time. The program leads a
// process group of its own; whatever it started (a wrapper script's own
// programs) is in that group and ends with it, whether the program answered
// or its time ran out.
TRun RunBounded(const QString& program, const QStringList& args, int limitMs, bool plainWords,
                const std::string* fileArgument = nullptr) {
  TRun run;
  const TPrintClock::time_point start = PrintClockNow();
  std::vector<std::string> argStore{program.toLocal8Bit().toStdString()};
  for (const QString& a : args) argStore.push_back(a.toLocal8Bit().toStdString());
  // A file's name goes as the system's bytes: one that is no UTF-8 text
  // would become another name through a QString.
  if (fileArgument) argStore.push_back(*fileArgument);
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry(*e);
    // Read back by the program: the print system's words untranslated.
    if (plainWords && (entry.starts_with("LC_ALL=") || entry.starts_with("LANG=") || entry.starts_with("LANGUAGE=")))
      continue;
    envStore.emplace_back(entry);
  }
  if (plainWords) {
    envStore.emplace_back("LC_ALL=C");
    envStore.emplace_back("LANG=C");
  }
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    run.How = TRun::Missing;
    return run;
  }
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    run.How = TRun::Missing;
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t none, defaults;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  sigemptyset(&defaults);
  // The file-size limit's signal needs no place here: the program catches
  // it (Files.cpp), and a caught signal is at its default after exec.
  for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(out[1]);
  ::close(err[1]);
  int fds[2] = {out[0], err[0]};
  auto closePipes = [&] {
    ::close(fds[0]);
    ::close(fds[1]);
  };
  if (spawned != 0) {
    closePipes();
    run.How = TRun::Missing;
    return run;
  }
  // Has the program ended? Asked without reaping it: its number stays its
  // group's until the group has been ended.
  auto ended = [pid] {
    siginfo_t info{};
    return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
  };
  QByteArray said, complained;
  ReadPipes(fds, said, complained, start, limitMs, ended);
  // Its pipes may have closed before it ended: wait for its end as long as
  // the limit lasts.
  while (!ended() && PrintClockSince(start) < limitMs) ::poll(nullptr, 0, 10);
  const bool answered = ended();
  ::kill(-pid, SIGKILL);
  // What is left in the pipes; every writer is gone or going.
  ReadPipes(fds, said, complained, start, PrintClockSince(start) + 1000, {});
  closePipes();
  int status = 0;
  for (int tries = 0; tries < 100; ++tries) {
    const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
    if (reaped == pid || (reaped < 0 && errno != EINTR)) break;
    ::poll(nullptr, 0, 10);
  }
  if (!answered) {
    run.How = TRun::NoAnswer;
    return run;
  }
  run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Out = QString::fromLocal8Bit(said);
  run.Err = QString::fromLocal8Bit(complained);
  return run;
}

// A server named as a local socket is there when its file is; any other
// name is a server elsewhere, there to be asked.
bool ServerThere(std::string server) {
  while (!server.empty() && std::isspace(static_cast<unsigned char>(server.back()))) server.pop_back();
  if (server.empty()) return false;
  if (server.front() != '/') return true;
  std::error_code ec;
  return fs::exists(server, ec);
}

// A paper's plain name ("Letter", "A4": a driver file's page sizes) as Qt
// knows it.
std::optional<QPageSize> PaperNamed(const QString& key) {
  for (int id = 0; id <= int(QPageSize::LastPageSize); ++id)
    if (QPageSize::key(QPageSize::PageSizeId(id)).compare(key, Qt::CaseInsensitive) == 0)
      return QPageSize(QPageSize::PageSizeId(id));
  return std::nullopt;
}

// A queue's page on `paper`: the queue's own edges are not told here, so
// pages keep the PDF file's margin.
QPageLayout PaperLayout(const QPageSize& paper) {
  return QPageLayout(paper, QPageLayout::Portrait, PdfFileLayout().margins(QPageLayout::Inch), QPageLayout::Inch);
}

// A paper as the print server names it: a PWG name that carries its own
// size after its last "_" ("iso_a4_210x297mm", "na_letter_8.5x11in",
// "oe_photo-l_3.5x5in"), or a plain one ("A4", "Letter"). The limits of a
// custom size ("custom_min_3x5in") are no paper.
std::optional<QPageSize> MediaNamed(const QString& media) {
  static const QRegularExpression pwg(
      QStringLiteral("^([a-z0-9]+)_([a-z0-9.-]*)_(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)(mm|in)$"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = pwg.match(media.trimmed());
  if (!m.hasMatch()) return PaperNamed(media.trimmed());
  if (m.captured(1).compare(QLatin1String("custom"), Qt::CaseInsensitive) == 0 &&
      (m.captured(2).compare(QLatin1String("min"), Qt::CaseInsensitive) == 0 ||
       m.captured(2).compare(QLatin1String("max"), Qt::CaseInsensitive) == 0))
    return std::nullopt;
  const bool inches = m.captured(5).compare(QLatin1String("in"), Qt::CaseInsensitive) == 0;
  const QSizeF size(m.captured(3).toDouble(), m.captured(4).toDouble());
  // Up to a sheet of 10 m: anything larger is no paper a cut list goes on.
  const double most = inches ? 400 : 10000;
  if (!(size.width() > 0 && size.height() > 0 && size.width() <= most && size.height() <= most)) return std::nullopt;
  // A size Qt knows goes by its name ("A4"); another is a paper of its own.
  const QPageSize paper(size, inches ? QPageSize::Inch : QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
  if (!paper.isValid()) return std::nullopt;
  return paper;
}

// The value of the option `name` in what "lpoptions -p <queue>" lists: one
// line of name=value words, where a value holding spaces is quoted ('...'
// or "...") or has them escaped with a backslash.
std::optional<QString> OptionValue(const QString& options, QStringView name) {
  qsizetype at = 0;
  while (at < options.size()) {
    while (at < options.size() && options[at].isSpace()) ++at;
    if (at >= options.size()) break;
    QString word;
    QChar quote;
    for (; at < options.size(); ++at) {
      const QChar c = options[at];
      if (quote.isNull() && c.isSpace()) break;
      if (!quote.isNull() && c == quote) {
        quote = QChar();
      } else if (quote.isNull() && (c == '\'' || c == '"')) {
        quote = c;
      } else if (c == '\\' && quote != '\'' && at + 1 < options.size()) {
        word += options[++at];
      } else {
        word += c;
      }
    }
    const qsizetype equals = word.indexOf('=');
    if (equals > 0 && QStringView(word).left(equals) == name) return word.mid(equals + 1);
  }
  return std::nullopt;
}

}  // namespace

QPageSize SystemPaper() {
  // The locale as the environment names it now, for its paper alone.
  if (const locale_t paper = ::newlocale(LC_PAPER_MASK, "", locale_t(nullptr))) {
    // The paper's sides in millimetres: whole numbers, handed back in the
    // first bytes of what is otherwise a text's address.
    const auto millimetres = [paper](nl_item item) {
      const char* const value = ::nl_langinfo_l(item, paper);
      unsigned int word = 0;
      std::memcpy(&word, &value, sizeof word);
      return word;
    };
    const unsigned width = millimetres(_NL_PAPER_WIDTH), height = millimetres(_NL_PAPER_HEIGHT);
    ::freelocale(paper);
    if (width > 0 && height > 0 && width < 10000 && height < 10000) {
      const QPageSize::PageSizeId id =
          QPageSize::id(QSizeF(width, height), QPageSize::Millimeter, QPageSize::FuzzyMatch);
      if (id != QPageSize::Custom) return QPageSize(id);
    }
    return QPageSize(QPageSize::Letter);
  }
  // A locale that is named but not installed: its country's measures.
  return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                      : QPageSize::A4);
}

bool TMachinePrintSystem::SetUp() {
  if (const auto server = NamedPrintServer()) return ServerThere(*server);
  std::error_code ec;
  for (const char* installed : {"/run/cups/cups.sock", "/var/run/cups/cups.sock", "/usr/sbin/cupsd",
                                "/etc/cups/cupsd.conf"})
    if (fs::exists(installed, ec)) return true;
  return false;
}

TPrintQueues TMachinePrintSystem::Queues() {
  TPrintQueues answer;
  if (!SetUp()) {
    answer.State = TPrintSystemState::None;
    return answer;
  }
  // Whether the scheduler runs, its default and its queues, in one run:
  // where it does not run, the program says so and stops.
  const TRun run = RunBounded(ListProgram, {QStringLiteral("-r"), QStringLiteral("-d"), QStringLiteral("-e")},
                              TimeLimitMs, true);
  if (run.How == TRun::Missing) {
    answer.State = TPrintSystemState::None;  // no CUPS client here: nothing to print through
    return answer;
  }
  if (run.How == TRun::NoAnswer) {
    answer.State = TPrintSystemState::NoAnswer;
    return answer;
  }
  bool running = false;
  for (const QString& raw : run.Out.split('\n')) {
    const QString line = raw.trimmed();
    if (line.isEmpty()) continue;
    if (line == QLatin1String("scheduler is not running")) {
      answer.State = TPrintSystemState::NotRunning;
      return answer;
    }
    if (line == QLatin1String("scheduler is running")) {
      running = true;
    } else if (line.startsWith(QLatin1String("system default destination: "))) {
      answer.Default = line.mid(28).trimmed();
    } else if (line != QLatin1String("no system default destination") && !line.contains(' ')) {
      answer.Printers << line;
    }
  }
  if (!running) answer.State = TPrintSystemState::NotRunning;
  return answer;
}

TQueuePage TMachinePrintSystem::Page(const QString& printer) {
  TQueuePage page;
  // Until the queue names its paper, it is not known: the queue prints on
  // its own, and the pages are laid out on the system's.
  page.Layout = PaperLayout(SystemPaper());
  page.PaperKnown = false;
  const TRun run = RunBounded(OptionsProgram, {QStringLiteral("-p"), printer, QStringLiteral("-l")}, TimeLimitMs, true);
  if (run.How == TRun::NoAnswer) {
    page.State = TPrintSystemState::NoAnswer;
    return page;
  }
  // "PageSize/Media Size: Letter *A4 Legal": the default is starred. A queue
  // without a driver file, or one the server does not let this program
  // read through its driver ("Unable to get PPD file for Shop: No
  // printer-uri found"), tells none of these.
  const QStringList lines = run.How == TRun::Done && run.Code == 0 ? run.Out.split('\n') : QStringList();
  for (const QString& line : lines) {
    const int colon = line.indexOf(':');
    if (colon < 0) continue;
    const QString option = line.left(colon).section('/', 0, 0).trimmed();
    QString chosen;
    for (const QString& value : line.mid(colon + 1).split(' ', Qt::SkipEmptyParts))
      if (value.startsWith('*')) chosen = value.mid(1);
    if (chosen.isEmpty()) continue;
    if (option == QLatin1String("PageSize")) {
      if (const auto paper = PaperNamed(chosen)) {
        page.Layout = PaperLayout(*paper);
        page.PaperKnown = true;
      }
    } else if (option == QLatin1String("Resolution")) {
      static const QRegularExpression dpi(QStringLiteral("^(\\d+)(x\\d+)?dpi$"));
      if (const auto m = dpi.match(chosen); m.hasMatch() && m.captured(1).toInt() > 0)
        page.Resolution = m.captured(1).toInt();
    }
  }
  if (page.PaperKnown || run.How == TRun::Missing) return page;
  // A paper set among the queue's options ("media=iso_a4_210x297mm") is the
  // one the job goes out with, so the pages are laid out on it.
  const TRun listed = RunBounded(OptionsProgram, {QStringLiteral("-p"), printer}, TimeLimitMs, true);
  if (listed.How == TRun::NoAnswer) {
    page.State = TPrintSystemState::NoAnswer;
    return page;
  }
  // A media option may add its tray or type after a comma.
  const auto take = [&page](const QString& media) {
    for (const QString& part : media.split(',', Qt::SkipEmptyParts))
      if (const auto paper = MediaNamed(part)) {
        page.Layout = PaperLayout(*paper);
        page.PaperKnown = true;
        return;
      }
  };
  if (listed.How == TRun::Done && listed.Code == 0) take(OptionValue(listed.Out, u"media").value_or(QString()));
  if (page.PaperKnown) return page;
  // Nobody set a paper on the queue, and its driver file could not be read
  // (through the server's local socket it cannot): the server itself still
  // knows the paper the queue prints on when told none, its media-default.
  // Asked over that socket alone; a server elsewhere is not asked here.
  const std::string socket = PrintServerSocket();
  if (socket.empty()) return page;
  const TServerMedia server = AskQueueMedia(socket, printer.toStdString(), TimeLimitMs);
  if (server.How == TServerMedia::NoAnswer) {
    page.State = TPrintSystemState::NoAnswer;
    return page;
  }
  take(QString::fromStdString(server.Media));
  return page;
}

std::string TMachinePrintSystem::Submit(const QString& printer, const fs::path& pdf, const std::string& title,
                                        const TSubmitOptions& options) {
  QStringList args{QStringLiteral("-d"), printer, QStringLiteral("-t"), QString::fromStdString(title)};
  // The copies and sides are always named, one copy on one side included:
  // a queue left to itself prints with its own defaults, which may be two
  // copies, or both sides of a label sheet. Copies of the whole file, one
  // after another, not of each page.
  args << QStringLiteral("-n") << QString::number(std::max(1, options.Copies));
  if (options.Copies > 1) args << QStringLiteral("-o") << QStringLiteral("collate=true");
  args << QStringLiteral("-o")
       << (options.TwoSided ? QStringLiteral("sides=two-sided-long-edge") : QStringLiteral("sides=one-sided"));
  // Only a paper the person picked: a queue left to itself prints on its
  // own default paper, which may not be the one this program could name.
  const QString media = options.PaperPicked ? options.Layout.pageSize().key() : QString();
  if (!media.isEmpty()) args << QStringLiteral("-o") << QStringLiteral("media=") + media;
  args << QStringLiteral("--");
  const QString name = QFileInfo(SubmitProgram).fileName();
  const TRun run = RunBounded(SubmitProgram, args, TimeLimitMs, false, &pdf.native());
  if (run.How == TRun::Missing) return "the print system's program \"" + name.toStdString() + "\" is not installed.";
  if (run.How == TRun::NoAnswer) return std::string(kNoAnswer) + ".";
  if (run.Code == 0) return {};
  QString said = run.Err.trimmed();
  if (said.isEmpty()) said = run.Out.trimmed();
  // The program starts its words with its own name, or the whole path to it.
  said.remove(QRegularExpression(QStringLiteral("^(\\S*/)?") + QRegularExpression::escape(name) +
                                 QStringLiteral(":\\s*")));
  if (said.isEmpty()) said = QStringLiteral("the print system gave no reason.");
  return said.toStdString();
}

TQueueState TMachinePrintSystem::State(const QString& printer) {
  TQueueState state;
  // "printer Shop disabled since ...": stopped; "printer Shop is idle.
  // enabled since ...": printing.
  const TRun run = RunBounded(ListProgram, {QStringLiteral("-p"), printer}, TimeLimitMs, true);
  if (run.How == TRun::NoAnswer) {
    state.State = TPrintSystemState::NoAnswer;
    return state;
  }
  if (run.How != TRun::Done || run.Code != 0) return state;
  const QString head = QStringLiteral("printer ") + printer + QLatin1Char(' ');
  for (const QString& line : run.Out.split('\n'))
    if (line.startsWith(head) && line.mid(head.size()).startsWith(QLatin1String("disabled"))) state.Stopped = true;
  return state;
}

}  // namespace trevona
