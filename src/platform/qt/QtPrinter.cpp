#include "platform/qt/QtPrinter.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdio>
#include <system_error>

namespace trevona {

namespace fs = std::filesystem;

namespace {
constexpr int kPdfResolution = 600;

void SetUpPdf(QPrinter& printer) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setResolution(kPdfResolution);
  printer.setPageSize(QPageSize(QPageSize::Letter));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setFullPage(true);
  printer.setPageMargins(QMarginsF(0, 0, 0, 0));
}
}  // namespace

TQtPrinter::TQtPrinter(fs::path pdfFolder, bool forcePdf) : Folder_(std::move(pdfFolder)) {
  Pdf_ = forcePdf || QPrinterInfo::availablePrinters().isEmpty();
  if (Pdf_) {
    Printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    SetUpPdf(*Printer_);
  } else {
    Printer_ = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
  }
  const QRect page = Pdf_ ? Printer_->pageLayout().fullRectPixels(Printer_->resolution())
                          : Printer_->pageLayout().paintRectPixels(Printer_->resolution());
  PageWidth_ = page.width();
  PageHeight_ = page.height();
  Font_ = ToQFont(TTextFont{});
}

TQtPrinter::~TQtPrinter() {
  if (Painting()) EndDoc();
}

bool TQtPrinter::Painting() const { return Painter_ && Painter_->isActive(); }

QFont TQtPrinter::ToQFont(const TTextFont& font) {
  QFont f(QString::fromStdString(font.Name), font.Size, font.Bold ? QFont::Bold : QFont::Normal, font.Italic);
  // Reports line their columns up: where the family is missing, another
  // fixed-pitch family stands in.
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  return f;
}

fs::path TQtPrinter::NextPdfName() const {
  std::error_code ec;
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "Print%04d.pdf", n);
    const fs::path candidate = Folder_ / name;
    const fs::path partial = fs::path(candidate).concat(".part");
    if (!fs::exists(candidate, ec) && !fs::exists(partial, ec)) return candidate;
  }
}

void TQtPrinter::BeginDoc() {
  if (Painting()) EndDoc();
  Painter_ = std::make_unique<QPainter>();
  if (Pdf_) {
    std::error_code ec;
    fs::create_directories(Folder_, ec);
    Target_ = NextPdfName();
    Partial_ = fs::path(Target_).concat(".part");
    Printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    SetUpPdf(*Printer_);
    Printer_->setOutputFileName(QString::fromStdString(Partial_.string()));
  }
  if (!Painter_->begin(Printer_.get())) {
    LastError_ = Pdf_ ? "Cannot write the print file \"" + Target_.string() + "\"." : "The printer cannot be opened.";
    return;
  }
  Painter_->setFont(Font_);
  Painter_->setPen(Qt::black);
}

void TQtPrinter::EndDoc() {
  if (!Painting()) {
    Painter_.reset();
    return;
  }
  const bool ended = Painter_->end();
  Painter_.reset();
  if (!Pdf_) return;
  std::error_code ec;
  if (ended) fs::rename(Partial_, Target_, ec);
  if (!ended || ec) {
    fs::remove(Partial_, ec);
    LastError_ = "Cannot write the print file \"" + Target_.string() + "\".";
    return;
  }
  Written_.push_back(Target_);
}

void TQtPrinter::SetFont(const TTextFont& font) {
  Font_ = ToQFont(font);
  if (Painting()) Painter_->setFont(Font_);
}

void TQtPrinter::TextOut(int x, int y, const std::string& text) {
  if (!Painting()) return;
  const QFontMetrics metrics(Painter_->font(), Painter_->device());
  Painter_->drawText(QPoint(x, y + metrics.ascent()), QString::fromStdString(text));
}

void TQtPrinter::StretchDraw(const TPrintRect& rect, const TImage& picture) {
  if (!Painting() || picture.Width <= 0 || picture.Height <= 0) return;
  const QImage::Format format = picture.Channels == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
  const QImage image(picture.Pixels.data(), picture.Width, picture.Height, picture.Width * picture.Channels, format);
  Painter_->drawImage(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), image);
}

void TQtPrinter::Line(int x1, int y1, int x2, int y2) {
  if (Painting()) Painter_->drawLine(x1, y1, x2, y2);
}

void TQtPrinter::Ellipse(const TPrintRect& bounds) {
  if (Painting()) Painter_->drawEllipse(QRect(bounds.Left, bounds.Top, bounds.Width(), bounds.Height()));
}

}  // namespace trevona
