#pragma once
// The printer on Qt, one layer for a print queue and for the PDF file that
// stands in where there is none. Every page is laid out in printer units of
// 1/600 in. whatever the device's resolution: the painter is scaled to the
// device and fonts keep their size in points. The page size is the device's
// printable area.
//
// A print command (BeginJob .. EndJob) goes to the printer chosen in Print
// Setup this session, else to the system's default queue as it is at that
// moment, one queue job per document under the command's title. Without a
// queue every document of the command becomes a page of one PDF file,
// letter size with a margin of 1/4 in., numbered in a folder so that no
// print ever replaces another.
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
class QPrinter;
class QTemporaryDir;
class QWidget;

namespace trevona {

// The print system as the layer asks it. The machine's reaches CUPS through
// Qt and hands finished files to a queue with "lp"; tests stand in a queue
// of their own.
class IPrintSystem {
 public:
  virtual ~IPrintSystem() = default;
  virtual QStringList Printers() = 0;
  // Empty when the system names no default.
  virtual QString DefaultPrinter() = 0;
  // The queue's paper, orientation and printable area, and its dots per inch.
  virtual QPageLayout Layout(const QString& printer) = 0;
  virtual int Resolution(const QString& printer) = 0;
  // Hands a finished PDF file to the queue under `title`: empty when the
  // queue took it, else the print system's own words for why not.
  virtual std::string Submit(const QString& printer, const std::filesystem::path& pdf, const std::string& title,
                             const QPageLayout& layout) = 0;
};

class TMachinePrintSystem : public IPrintSystem {
 public:
  // The program that queues a file ("lp" from the CUPS client).
  QString SubmitProgram = QStringLiteral("lp");

  QStringList Printers() override;
  QString DefaultPrinter() override;
  QPageLayout Layout(const QString& printer) override;
  int Resolution(const QString& printer) override;
  std::string Submit(const QString& printer, const std::filesystem::path& pdf, const std::string& title,
                     const QPageLayout& layout) override;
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
  // Told of every PDF file completed.
  std::function<void(const std::filesystem::path&)> OnWritten;
  std::string LastError() const override { return LastError_; }

  // "Print Setup": the printer, paper and orientation of the later print
  // commands of this session. SetupDialog shows the present choice and
  // answers true when the user took a new one; by default the system's
  // print dialog.
  struct TSetupChoice {
    QString Printer;    // the queue
    bool File = false;  // a PDF file, no queue
    QPageLayout Layout;
  };
  std::function<bool(TSetupChoice& choice, QWidget* parent)> SetupDialog;
  bool PrintSetup(QWidget* parent = nullptr);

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
    QPageLayout Layout;
    int Resolution = kPrinterUnitsPerInch;
    std::string Error;  // the queue chosen is gone
  };
  IPrintSystem& System();
  TTarget FindTarget();
  void TakePage(const QPageLayout& layout);
  std::unique_ptr<QPrinter> MakeDevice(const std::filesystem::path& file) const;
  bool StartPainter(QPrinter& device);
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
  std::unique_ptr<QPrinter> Device_;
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
