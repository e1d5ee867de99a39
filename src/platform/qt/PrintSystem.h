#pragma once
// The print system as the printer asks it: which queues there are, a
// queue's page, and handing a finished PDF file to a queue. The machine's is
// CUPS, asked through its client programs ("lpstat", "lpoptions", "lp")
// under a time limit, so that a print system that hangs cannot hang the
// program, and for a queue's default paper where those cannot tell it,
// through the server's local socket under the same limit; tests stand in a
// print system of their own. Each program runs in a process group of its
// own, and the whole group is ended when it is done or its time is up:
// nothing it started outlives the question.
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>

#include "platform/Printer.h"

namespace trevona {

enum class TPrintSystemState {
  Answered,
  None,        // no print system on this machine: prints become PDF files
  NotRunning,  // set up, but its server is not running
  NoAnswer,    // it did not answer within the time limit
};

struct TPrintQueues {
  TPrintSystemState State = TPrintSystemState::Answered;
  QStringList Printers;
  QString Default;  // empty when the system names none
};

// A queue's paper, orientation and printable area, and its dots per inch.
// The paper is the default of the queue's driver file or, where none can be
// read (a queue without one, or on a server reached through its socket
// only), the paper (media) set among the queue's options, or where none is
// set, the default paper the server answers for the queue over its local
// socket (PrintServer.h). A queue none of these names prints on its own
// default, which is not known here: its pages are laid out on the system's
// paper for the locale (SystemPaper) and PaperKnown is false.
struct TQueuePage {
  TPrintSystemState State = TPrintSystemState::Answered;
  QPageLayout Layout;
  int Resolution = kPrinterUnitsPerInch;
  bool PaperKnown = true;
};

// What a finished file is handed to a queue with.
struct TSubmitOptions {
  QPageLayout Layout;  // the pages' paper and orientation
  // The person picked the paper: the queue is told to print on it. Else the
  // queue prints on its own default paper, whatever the pages were laid out on.
  bool PaperPicked = false;
  // Told to the queue at every print, one copy on one side included.
  int Copies = 1;
  bool TwoSided = false;
};

// The system's default paper for its locale (LC_PAPER), as read now from
// the environment; letter where the locale names no paper Qt knows.
QPageSize SystemPaper();

// Whether a queue prints what it takes: a stopped (paused) queue keeps its
// jobs until it is started again.
struct TQueueState {
  TPrintSystemState State = TPrintSystemState::Answered;
  bool Stopped = false;
};

class IPrintSystem {
 public:
  virtual ~IPrintSystem() = default;
  virtual TPrintQueues Queues() = 0;
  virtual TQueuePage Page(const QString& printer) = 0;
  // Hands a finished PDF file to the queue under `title`: empty when the
  // queue took it, else why not, in words.
  virtual std::string Submit(const QString& printer, const std::filesystem::path& pdf, const std::string& title,
                             const TSubmitOptions& options) = 0;
  // Whether `printer` is stopped; a system that cannot tell says it is not.
  virtual TQueueState State(const QString& printer) {
    (void)printer;
    return {};
  }
};

// The words for a print system that does not answer.
inline constexpr const char* kNoAnswer = "the print system does not answer";

class TMachinePrintSystem : public IPrintSystem {
 public:
  // The CUPS client programs, found on the PATH.
  QString ListProgram = QStringLiteral("lpstat");
  QString OptionsProgram = QStringLiteral("lpoptions");
  QString SubmitProgram = QStringLiteral("lp");
  // The longest any one question to the print system may take.
  int TimeLimitMs = 5000;

  // Whether a print system is set up on this machine at all, from its
  // settings alone: a server named (CUPS_SERVER, client.conf) or a CUPS
  // scheduler installed. A server named as a local socket that is not there
  // is none. Asks nothing.
  static bool SetUp();

  TPrintQueues Queues() override;
  TQueuePage Page(const QString& printer) override;
  std::string Submit(const QString& printer, const std::filesystem::path& pdf, const std::string& title,
                     const TSubmitOptions& options) override;
  TQueueState State(const QString& printer) override;
};

}  // namespace trevona
