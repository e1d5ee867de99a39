#pragma once
// The printer on Qt. With a printer installed every document is a print job
// on the default printer; without one (or when asked) every document
// becomes a PDF file of its own, letter size at 600 dots per inch, numbered
// in a folder so that no print ever replaces another.
#include <QFont>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Printer.h"

class QPainter;
class QPrinter;

namespace trevona {

class TQtPrinter : public IPrinter {
 public:
  // `pdfFolder` receives the PDF files; it is made when the first is.
  explicit TQtPrinter(std::filesystem::path pdfFolder, bool forcePdf = false);
  ~TQtPrinter() override;

  bool PrintsToPdf() const { return Pdf_; }
  // PDF files completed, in order.
  const std::vector<std::filesystem::path>& Written() const { return Written_; }
  // A folder or file that cannot be written, or a printer that cannot be
  // opened.
  std::string LastError() const override { return LastError_; }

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

 private:
  std::filesystem::path NextPdfName() const;
  bool Painting() const;

  std::filesystem::path Folder_;
  bool Pdf_ = true;
  std::unique_ptr<QPrinter> Printer_;
  std::unique_ptr<QPainter> Painter_;
  std::filesystem::path Target_, Partial_;
  std::vector<std::filesystem::path> Written_;
  std::string LastError_;
  QFont Font_;
  int PageWidth_ = 0, PageHeight_ = 0;
};

}  // namespace trevona
