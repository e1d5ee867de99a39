#include "platform/qt/PrintSystem.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPageSize>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/qt/PageTarget.h"

namespace trevona {

namespace fs = std::filesystem;

namespace {

// One run of a print system program, bounded in time.
struct TRun {
  enum { Done, Missing, NoAnswer } How = Done;
  int Code = 0;
  QString Out, Err;
};

TRun RunBounded(const QString& program, const QStringList& args, int limitMs, bool plainWords) {
  TRun run;
  QProcess child;
  if (plainWords) {
    // Read back by the program: the print system's words untranslated.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    env.remove(QStringLiteral("LANGUAGE"));
    child.setProcessEnvironment(env);
  }
  child.setStandardInputFile(QProcess::nullDevice());
  QElapsedTimer clock;
  clock.start();
  child.start(program, args);
  if (!child.waitForStarted(limitMs)) {
    if (child.error() == QProcess::FailedToStart) {
      run.How = TRun::Missing;
      return run;
    }
    child.kill();
    child.waitForFinished(1000);
    run.How = TRun::NoAnswer;
    return run;
  }
  if (!child.waitForFinished(int(std::max<qint64>(1, limitMs - clock.elapsed())))) {
    child.kill();
    child.waitForFinished(1000);
    run.How = TRun::NoAnswer;
    return run;
  }
  run.Code = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
  run.Out = QString::fromLocal8Bit(child.readAllStandardOutput());
  run.Err = QString::fromLocal8Bit(child.readAllStandardError());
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

// The "ServerName" of a CUPS client.conf; empty when it names none.
std::string ClientConfServer(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key, value;
    if (words >> key >> value && key == "ServerName") return value;
  }
  return {};
}

// A PPD page size name ("Letter", "A4") as Qt knows it.
std::optional<QPageSize> PaperNamed(const QString& key) {
  for (int id = 0; id <= int(QPageSize::LastPageSize); ++id)
    if (QPageSize::key(QPageSize::PageSizeId(id)).compare(key, Qt::CaseInsensitive) == 0)
      return QPageSize(QPageSize::PageSizeId(id));
  return std::nullopt;
}

}  // namespace

bool TMachinePrintSystem::SetUp() {
  if (const char* server = std::getenv("CUPS_SERVER"); server && *server) return ServerThere(server);
  std::vector<fs::path> confs;
  if (const char* home = std::getenv("HOME"); home && *home) confs.push_back(fs::path(home) / ".cups" / "client.conf");
  confs.push_back("/etc/cups/client.conf");
  for (const fs::path& conf : confs)
    if (std::string server = ClientConfServer(conf); !server.empty()) return ServerThere(server);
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
  page.Layout = PdfFileLayout();
  const TRun run = RunBounded(OptionsProgram, {QStringLiteral("-p"), printer, QStringLiteral("-l")}, TimeLimitMs, true);
  if (run.How == TRun::NoAnswer) {
    page.State = TPrintSystemState::NoAnswer;
    return page;
  }
  if (run.How != TRun::Done || run.Code != 0) return page;  // a queue without options prints on letter
  // "PageSize/Media Size: Letter *A4 Legal": the default is starred. Pages
  // keep the PDF file's margin: the queue's own edges are not told here.
  for (const QString& line : run.Out.split('\n')) {
    const int colon = line.indexOf(':');
    if (colon < 0) continue;
    const QString option = line.left(colon).section('/', 0, 0).trimmed();
    QString chosen;
    for (const QString& value : line.mid(colon + 1).split(' ', Qt::SkipEmptyParts))
      if (value.startsWith('*')) chosen = value.mid(1);
    if (chosen.isEmpty()) continue;
    if (option == QLatin1String("PageSize")) {
      if (const auto paper = PaperNamed(chosen))
        page.Layout = QPageLayout(*paper, QPageLayout::Portrait, PdfFileLayout().margins(QPageLayout::Inch),
                                  QPageLayout::Inch);
    } else if (option == QLatin1String("Resolution")) {
      static const QRegularExpression dpi(QStringLiteral("^(\\d+)(x\\d+)?dpi$"));
      if (const auto m = dpi.match(chosen); m.hasMatch() && m.captured(1).toInt() > 0)
        page.Resolution = m.captured(1).toInt();
    }
  }
  return page;
}

std::string TMachinePrintSystem::Submit(const QString& printer, const fs::path& pdf, const std::string& title,
                                        const TSubmitOptions& options) {
  QStringList args{QStringLiteral("-d"), printer, QStringLiteral("-t"), QString::fromStdString(title)};
  if (options.Copies > 1) args << QStringLiteral("-n") << QString::number(options.Copies);
  if (options.TwoSided) args << QStringLiteral("-o") << QStringLiteral("sides=two-sided-long-edge");
  const QString media = options.Layout.pageSize().key();
  if (!media.isEmpty()) args << QStringLiteral("-o") << QStringLiteral("media=") + media;
  args << QStringLiteral("--") << QString::fromStdString(pdf.string());
  const QString name = QFileInfo(SubmitProgram).fileName();
  const TRun run = RunBounded(SubmitProgram, args, TimeLimitMs, false);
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

}  // namespace trevona
