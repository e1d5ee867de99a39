#pragma once
// The printer on Qt, one layer for a print queue and for the PDF file that
// stands in where there is none. Every page is laid out in printer units of
// 1/600 in. whatever the device's resolution: the painter is scaled to the
// device and fonts keep their size in points. The page size is the device's
// printable area.
//
// A print command (BeginJob .. EndJob) goes to the printer chosen in Print
// Setup this session, else to the system's default queue as it is at that
// moment, one queue job per document under the command's title. Where the
// machine has no print system, or Print Setup chose a file, every document
// of the command becomes a page of one PDF file, letter size with a margin
// of 1/4 in., numbered in a folder (or under the name typed in Print Setup)
// so that no print ever replaces another. A print system that is set up but
// does not answer fails the print in words: nothing is written in its stead.
// The print system is asked at each print and never before.
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Printer.h"

class QPainter;
class QPdfWriter;
class QTemporaryDir;
class QWidget;

namespace trevona {

// The print system as the layer asks it. The machine's is CUPS, asked
// through its client programs ("lpstat", "lpoptions", "lp") under a time
// limit, so that a print system that hangs cannot hang the program; tests
// stand in a print system of their own.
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
struct TQueuePage {
  TPrintSystemState State = TPrintSystemState::Answered;
  QPageLayout Layout;
  int Resolution = kPrinterUnitsPerInch;
};

// What a finished file is handed to a queue with.
struct TSubmitOptions {
  QPageLayout Layout;
  int Copies = 1;
  bool TwoSided = false;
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
};

class TQtPrinter : public IPrinter {
 public:
  // `pdfFolder` receives the PDF files; it is made when the first is.
  // `forcePdf`: never use a queue.
  explicit TQtPrinter(std::filesystem::path pdfFolder, bool forcePdf = false);
  ~TQtPrinter() override;

  // Where the queues come from; null for the machine's. Not owned.
  void SetPrintSystem(IPrintSystem* system);
  // Dots per inch of the PDF file where there is no queue.
  void SetPdfResolution(int dpi) { PdfResolution_ = dpi; }

  // The next print command goes to a PDF file (no queue to take it).
  bool PrintsToPdf();
  // The queue the next print command goes to; empty for the PDF file.
  QString Destination();
  // PDF files completed, in order.
  const std::vector<std::filesystem::path>& Written() const { return Written_; }
  // Told at the end of every print command: of the PDF file completed, of
  // the queue that took every page, or that it failed (LastError says why).
  std::function<void(const std::filesystem::path&)> OnWritten;
  std::function<void(const QString& printer)> OnQueued;
  std::function<void()> OnFailed;
  std::string LastError() const override { return LastError_; }

  // "Print Setup": where the later print commands of this session go and
  // how. SetupDialog shows the present choice with the queues the print
  // system named and answers true when the user took a new one; by default
  // the program's own dialog (PrintSetupDialog).
  struct TSetupChoice {
    QString Printer;    // the queue
    bool File = false;  // a PDF file, no queue
    // The file's name; empty: numbered files in the "Prints" folder.
    std::filesystem::path FileName;
    QPageLayout Layout;
    int Copies = 1;         // of each page, on a queue
    bool TwoSided = false;  // on a queue
    // Offered: the queues, and why there are none when the print system
    // did not answer.
    QStringList Printers;
    std::string Note;
  };
  std::function<bool(TSetupChoice& choice, QWidget* parent)> SetupDialog;
  bool PrintSetup(QWidget* parent = nullptr);
  static bool PrintSetupDialog(TSetupChoice& choice, QWidget* parent);

  void BeginJob(const std::string& title) override;
  void EndJob() override;
  void BeginDoc() override;
  void EndDoc() override;
  int PageWidth() const override { return PageWidth_; }
  int PageHeight() const override { return PageHeight_; }
  void SetFont(const TTextFont& font) override;
  void TextOut(int x, int y, const std::string& text) override;
  void StretchDraw(const TPrintRect& rect, const TImage& picture) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Ellipse(const TPrintRect& bounds) override;

  static QFont ToQFont(const TTextFont& font);
  // The PDF file's page: letter, portrait, 1/4 in. all round.
  static QPageLayout PdfLayout();

 private:
  struct TTarget {
    QString Printer;  // empty: the PDF file
    std::filesystem::path FileName;  // the PDF file's name typed in Print Setup
    QPageLayout Layout;
    int Resolution = kPrinterUnitsPerInch;
    std::string Error;  // why nothing can be printed
  };
  IPrintSystem& System();
  TTarget FindTarget();
  void TakePage(const QPageLayout& layout);
  std::unique_ptr<QPdfWriter> MakeDevice(const std::filesystem::path& file) const;
  bool StartPainter(QPdfWriter& device);
  void Fail(const std::string& why);
  std::filesystem::path NextPdfName() const;
  bool Painting() const;
  void DropPdf();

  std::filesystem::path Folder_;
  bool ForcePdf_ = false;
  int PdfResolution_ = kPrinterUnitsPerInch;
  std::unique_ptr<IPrintSystem> Machine_;
  IPrintSystem* System_ = nullptr;
  std::optional<TSetupChoice> Setup_;

  // The print command under way.
  int Depth_ = 0;
  bool Implicit_ = false;  // begun by a document outside any command
  bool Failed_ = false;
  bool DocOpen_ = false;
  std::string Title_;
  TTarget Target_;
  std::unique_ptr<QPdfWriter> Device_;
  std::unique_ptr<QPainter> Painter_;
  std::unique_ptr<QTemporaryDir> Spool_;
  std::filesystem::path Pdf_, Partial_, SpoolFile_;
  int Documents_ = 0;

  std::vector<std::filesystem::path> Written_;
  std::string LastError_;
  TTextFont Font_;
  int PageWidth_ = 0, PageHeight_ = 0;
};

}  // namespace trevona
