#pragma once
// The printer on Qt, one layer for a print queue and for the PDF file that
// stands in where there is none. Every page is laid out in printer units of
// 1/600 in. whatever the device's resolution: the painter is scaled to the
// device and fonts keep their size in points. The page size is the device's
// printable area.
//
// A print command (BeginJob .. EndJob) goes to the printer chosen in Print
// Setup this session, else to the system's default queue as it is at that
// moment: its documents are the pages of one queue job under the command's
// title, handed over at its end with the copies and sides chosen. Where the
// machine has no print system, or Print Setup chose a file, every document
// of the command becomes a page of one PDF file, on the system's paper for
// its locale with a margin of 1/4 in., numbered in a folder (or under the name typed in Print Setup)
// so that no print ever replaces another. A print system that is set up but
// does not answer fails the print in words: nothing is written in its stead.
// The print system is asked at each print and never before, off the
// window's thread: the window's events go on while it answers (OnWaiting).
// A command opened with Open goes on when the answer comes, from whatever
// event loop runs then (a box or form opened meanwhile included), and so
// does its hand-over after Close; BeginJob and EndJob wait for the answer
// where they are called.
// A command's pages go to the page target (PageTarget.h) picked when it
// starts.
#include <QFont>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Printer.h"
#include "platform/qt/PrintSystem.h"

class QPainter;
class QWidget;

namespace trevona {

class IPageTarget;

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
  // The queue took the print but is stopped: it waits there. Told in place
  // of OnQueued where set.
  std::function<void(const QString& printer, const std::string& title)> OnStopped;
  std::function<void()> OnFailed;
  // Told when the printer starts to wait for the print system (true) and
  // when the answer has come (false). While it waits, the window's events
  // go on; a print begun meanwhile prints nothing.
  std::function<void(bool waiting)> OnWaiting;
  bool Waiting() const { return Waiting_ > 0; }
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
    // The paper is the printer's own: no paper was picked, and each print
    // takes the default paper of the queue it goes to, in the orientation
    // of Layout, and tells the queue no paper. Layout's paper is then the
    // chosen printer's own where known, else the system's paper for its
    // locale.
    bool PrinterPaper = false;
    int Copies = 1;         // of the whole print, collated, on a queue
    bool TwoSided = false;  // on a queue
      // Offered: the queues, and why there are none when the print system
    // did not answer.
    QStringList Printers;
    QMap<QString, QPageSize> Papers;  // the offered queues' own papers, where known
    std::string Note;
  };
  // The queues Print Setup offers, each with its own paper where the print
  // system named it.
  struct TOfferedQueues : TPrintQueues {
    QMap<QString, QPageSize> Papers;
  };
  // A choice with neither a queue nor a file follows the system's default
  // queue at each print, as no choice does.
  //
  // SetupDialog (tests) is shown the queues once the print system has
  // answered; the program's own dialog opens at once and is handed them
  // when they come, through `queues`: it calls it once with what to do
  // with the answer, which then comes on the window's thread unless the
  // dialog has closed first.
  std::function<bool(TSetupChoice& choice, QWidget* parent)> SetupDialog;
  bool PrintSetup(QWidget* parent = nullptr);
  using TQueuesWanted = std::function<void(std::function<void(const TOfferedQueues&)> told)>;
  static bool PrintSetupDialog(TSetupChoice& choice, QWidget* parent, const TQueuesWanted& queues = {});
  // What Print Setup offers once the print system has answered `queues`:
  // the queues, or why there are none; with no earlier choice (`fresh`) the
  // default queue, or the file where there is no queue at all. A choice
  // made earlier stays whatever the answer.
  // While the paper is the printer's own, Layout's is that of the queue
  // chosen, or the system's where the queue's is not known.
  static void Offer(TSetupChoice& choice, const TOfferedQueues& queues, bool fresh);
  // The queues, each with its own paper: what Print Setup offers.
  static TOfferedQueues QueuesAndPapers(IPrintSystem& system);
  // The paper the printer chosen prints on by itself: the file's (the
  // locale's paper), or
  // the queue's own where the print system named it.
  static std::optional<QPageSize> OwnPaper(const TSetupChoice& choice);

  std::string Busy() const override;
  void OneCopyOneSidedNext() override { OneCopyNext_ = true; }
  void Open(const std::string& title, std::function<void()> opened) override;
  void Close(std::function<void()> done) override;
  void BeginJob(const std::string& title) override;
  void Retitle(const std::string& title) override;
  void EndJob() override;
  bool PrintsToFile() const override { return Depth_ > 0 && Destination_.Printer.isEmpty() && !Failed_; }
  void BeginDoc() override;
  void EndDoc() override;
  int PageWidth() const override { return PageWidth_; }
  int PageHeight() const override { return PageHeight_; }
  void SetFont(const TTextFont& font) override;
  void SetFontScale(double scale) override;
  double TextWidth(const std::string& text) const override;
  void TextOut(int x, int y, const std::string& text) override;
  void StretchDraw(const TPrintRect& rect, const TImage& picture) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Ellipse(const TPrintRect& bounds) override;

  static QFont ToQFont(const TTextFont& font);

 private:
  // Where a print command goes, found when it starts.
  struct TDestination {
    QString Printer;  // empty: the PDF file
    std::filesystem::path FileName;  // the PDF file's name typed in Print Setup
    QPageLayout Layout;
    int Resolution = kPrinterUnitsPerInch;
    bool PaperPicked = false;  // the queue is told the paper
    std::string Error;  // why nothing can be printed
  };
  // What finding the destination reads, copied for a thread of its own.
  struct TDestinationInputs {
    std::optional<TSetupChoice> Setup;
    bool ForcePdf = false;
    std::string Title;
    std::filesystem::path Folder;
    int PdfResolution = kPrinterUnitsPerInch;
  };
  TDestinationInputs Inputs() const;
  // Whether finding the destination asks the print system at all.
  static bool Asks(const TDestinationInputs& in);
  static TDestination Destine(const TDestinationInputs& in, IPrintSystem& system);
  IPrintSystem& System();
  // Whether the print system can be asked beside the window, its answers
  // coming through the window's event loop.
  bool Beside() const;
  // Runs `work` on a thread of its own and keeps the window's events going
  // until it is done.
  void RunOff(const std::function<void()>& work);
  // Runs `work` on a thread of its own, then `then` on the window's thread
  // when it is done, from whatever event loop runs then.
  void RunThen(std::function<void()> work, std::function<void()> then);
  // The command opened: its pages' target made, or its failure kept.
  void Started();
  struct TQueuesBox;
  std::shared_ptr<TQueuesBox> AskQueues();
  TDestination FindDestination();
  std::unique_ptr<IPageTarget> MakeTarget(const TDestination& destination);
  void TakePage(const QPageLayout& layout);
  void CloseDoc();
  // The font on the open document's painter, at its own size; TextOut
  // draws it scaled.
  void ApplyFont();
  void Fail(const std::string& why);

  std::filesystem::path Folder_;
  bool ForcePdf_ = false;
  int PdfResolution_ = kPrinterUnitsPerInch;
  std::unique_ptr<IPrintSystem> Machine_;
  IPrintSystem* System_ = nullptr;
  std::optional<TSetupChoice> Setup_;
  int Waiting_ = 0;
  bool Ending_ = false;
  bool Handing_ = false;  // the command's pages are being handed over
  // Gone with the printer: an answer that comes later finds nothing to do.
  std::shared_ptr<int> Alive_ = std::make_shared<int>(0);
  // Questions of Print Setup dialogs that closed before the answer came.
  struct TAsker;
  std::vector<std::unique_ptr<TAsker>> Askers_;

  // The print command under way.
  int Depth_ = 0;
  // It goes out in one copy, one-sided (OneCopyOneSidedNext before it).
  bool OneCopy_ = false, OneCopyNext_ = false;
  bool Lone_ = false;  // a document printed outside any command: the command ends with it
  bool Failed_ = false;
  std::string Title_;
  TDestination Destination_;
  std::unique_ptr<IPageTarget> Pages_;  // null when the command failed at its start
  QPainter* Painter_ = nullptr;         // the open document's, owned by the target; null when none is open
  int Documents_ = 0;

  std::vector<std::filesystem::path> Written_;
  std::string LastError_;
  TTextFont Font_;
  double FontScale_ = 1;
  int PageWidth_ = 0, PageHeight_ = 0;
};

}  // namespace trevona
