#include "platform/qt/QtPrinter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace trevona {

namespace fs = std::filesystem;

namespace {

constexpr double kPdfMargin = 0.25;  // inches, all round
// Line width of drawings, printer units: as fine as a 600 dpi printer's
// thinnest line, without vanishing on coarser devices.
constexpr double kPenWidth = 2.0;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// A page with at least the PDF margin all round: the paper and orientation
// stay, the printable area shrinks.
QPageLayout WithPdfMargin(const QPageLayout& layout) {
  QPageLayout out(layout.pageSize(), layout.orientation(), QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
  const QMarginsF m = layout.margins(QPageLayout::Inch);
  out.setMargins(QMarginsF(std::max(m.left(), kPdfMargin), std::max(m.top(), kPdfMargin),
                           std::max(m.right(), kPdfMargin), std::max(m.bottom(), kPdfMargin)));
  return out;
}

int ToUnits(double inches) { return static_cast<int>(std::floor(inches * kPrinterUnitsPerInch + 1e-6)); }

}  // namespace

// ---- the machine's print system ----

QStringList TMachinePrintSystem::Printers() { return QPrinterInfo::availablePrinterNames(); }

QString TMachinePrintSystem::DefaultPrinter() { return QPrinterInfo::defaultPrinterName(); }

QPageLayout TMachinePrintSystem::Layout(const QString& printer) {
  const QPrinter device(QPrinterInfo::printerInfo(printer), QPrinter::HighResolution);
  return device.pageLayout();
}

int TMachinePrintSystem::Resolution(const QString& printer) {
  const QPrinter device(QPrinterInfo::printerInfo(printer), QPrinter::HighResolution);
  return device.resolution();
}

std::string TMachinePrintSystem::Submit(const QString& printer, const fs::path& pdf, const std::string& title,
                                        const QPageLayout& layout) {
  QStringList args{QStringLiteral("-d"), printer, QStringLiteral("-t"), Q(title)};
  const QString media = layout.pageSize().key();
  if (!media.isEmpty()) args << QStringLiteral("-o") << QStringLiteral("media=") + media;
  args << QStringLiteral("--") << QString::fromStdString(pdf.string());
  QProcess lp;
  lp.start(SubmitProgram, args);
  if (!lp.waitForStarted(10000))
    return "no print system answers (\"" + S(SubmitProgram) + "\" cannot be started).";
  if (!lp.waitForFinished(60000)) {
    lp.kill();
    lp.waitForFinished(1000);
    return "the print system did not answer within a minute.";
  }
  if (lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0) return {};
  QString said = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
  if (said.isEmpty()) said = QString::fromLocal8Bit(lp.readAllStandardOutput()).trimmed();
  if (said.isEmpty())
    said = QStringLiteral("\"%1\" ended with code %2.").arg(SubmitProgram).arg(lp.exitCode());
  return S(said);
}

// ---- the printer ----

TQtPrinter::TQtPrinter(fs::path pdfFolder, bool forcePdf) : Folder_(std::move(pdfFolder)), ForcePdf_(forcePdf) {
  TakePage(FindTarget().Layout);
}

TQtPrinter::~TQtPrinter() {
  // A command left open still completes what it printed; whoever listened
  // may be gone already.
  OnWritten = nullptr;
  if (Depth_ > 0) {
    Depth_ = 1;
    EndJob();
  }
}

void TQtPrinter::SetPrintSystem(IPrintSystem* system) {
  System_ = system;
  if (Depth_ == 0) TakePage(FindTarget().Layout);
}

IPrintSystem& TQtPrinter::System() {
  if (System_) return *System_;
  if (!Machine_) Machine_ = std::make_unique<TMachinePrintSystem>();
  return *Machine_;
}

QPageLayout TQtPrinter::PdfLayout() {
  return WithPdfMargin(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
}

TQtPrinter::TTarget TQtPrinter::FindTarget() {
  TTarget t;
  t.Layout = PdfLayout();
  t.Resolution = PdfResolution_;
  if (Setup_ && (Setup_->File || ForcePdf_)) {
    t.Layout = WithPdfMargin(Setup_->Layout);
    return t;
  }
  if (ForcePdf_) return t;
  IPrintSystem& system = System();
  const QStringList printers = system.Printers();
  QString name;
  if (Setup_) {
    name = Setup_->Printer;
    if (!printers.contains(name)) {
      t.Printer = name;
      t.Error = "The printer \"" + S(name) + "\" chosen in Print Setup is no longer installed.";
      return t;
    }
  } else {
    name = system.DefaultPrinter();
    // Without a default any installed queue will do.
    if (!printers.contains(name)) name = printers.isEmpty() ? QString() : printers.front();
    if (name.isEmpty()) return t;
  }
  t.Printer = name;
  t.Layout = Setup_ ? Setup_->Layout : system.Layout(name);
  t.Resolution = system.Resolution(name);
  if (t.Resolution <= 0) t.Resolution = kPrinterUnitsPerInch;
  return t;
}

void TQtPrinter::TakePage(const QPageLayout& layout) {
  const QRectF area = layout.paintRect(QPageLayout::Inch);
  PageWidth_ = ToUnits(area.width());
  PageHeight_ = ToUnits(area.height());
}

bool TQtPrinter::PrintsToPdf() { return Destination().isEmpty(); }

QString TQtPrinter::Destination() { return Depth_ > 0 ? Target_.Printer : FindTarget().Printer; }

bool TQtPrinter::PrintSetup(QWidget* parent) {
  const TTarget now = FindTarget();
  TSetupChoice choice{now.Printer, now.Printer.isEmpty(), now.Layout};
  const bool taken = SetupDialog ? SetupDialog(choice, parent) : [&] {
    QPrinter device(QPrinter::HighResolution);
    if (!choice.Printer.isEmpty()) device.setPrinterName(choice.Printer);
    device.setPageLayout(choice.Layout);
    QPrintDialog dialog(&device, parent);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    if (dialog.exec() != QDialog::Accepted) return false;
    choice.Layout = device.pageLayout();
    choice.Printer = device.outputFormat() == QPrinter::NativeFormat ? device.printerName() : QString();
    choice.File = choice.Printer.isEmpty();
    return true;
  }();
  if (!taken) return false;
  if (choice.Printer.isEmpty()) choice.File = true;
  Setup_ = choice;
  if (Depth_ == 0) TakePage(FindTarget().Layout);
  return true;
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

bool TQtPrinter::Painting() const { return Painter_ && Painter_->isActive(); }

QFont TQtPrinter::ToQFont(const TTextFont& font) {
  QFont f(QString::fromStdString(font.Name), font.Size, font.Bold ? QFont::Bold : QFont::Normal, font.Italic);
  // Reports line their columns up: where the family is missing, another
  // fixed-pitch family stands in.
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  return f;
}

std::unique_ptr<QPrinter> TQtPrinter::MakeDevice(const fs::path& file) const {
  auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
  device->setOutputFormat(QPrinter::PdfFormat);
  device->setOutputFileName(QString::fromStdString(file.string()));
  device->setResolution(Target_.Resolution);
  // The painter finds the printable area itself: the device would round
  // its margins to whole points.
  device->setFullPage(true);
  device->setPageLayout(QPageLayout(Target_.Layout.pageSize(), Target_.Layout.orientation(), QMarginsF()));
  device->setDocName(Q(Title_));
  device->setCreator(QStringLiteral("Trevona 3D"));
  return device;
}

bool TQtPrinter::StartPainter(QPrinter& device) {
  Painter_ = std::make_unique<QPainter>();
  if (!Painter_->begin(&device)) {
    Painter_.reset();
    return false;
  }
  return true;
}

void TQtPrinter::Fail(const std::string& why) {
  if (Failed_) return;
  Failed_ = true;
  LastError_ = why;
}

void TQtPrinter::DropPdf() {
  std::error_code ec;
  if (!Partial_.empty()) fs::remove(Partial_, ec);
}

void TQtPrinter::BeginJob(const std::string& title) {
  if (Depth_++ > 0) return;
  LastError_.clear();
  Failed_ = false;
  DocOpen_ = false;
  Documents_ = 0;
  Title_ = title.empty() ? std::string("Print") : title;
  Target_ = FindTarget();
  TakePage(Target_.Layout);
  Pdf_.clear();
  Partial_.clear();
  if (!Target_.Error.empty()) Fail(Target_.Error);
}

void TQtPrinter::EndJob() {
  if (Depth_ == 0) return;
  if (Depth_ > 1) {
    --Depth_;
    return;
  }
  if (DocOpen_) {
    Implicit_ = false;  // this is the end of the command already
    EndDoc();
  }
  Depth_ = 0;
  Implicit_ = false;
  if (Target_.Printer.isEmpty() && Painter_) {
    const bool ended = Painter_->isActive() && Painter_->end();
    Painter_.reset();
    Device_.reset();
    std::error_code ec;
    if (ended && !Failed_) fs::rename(Partial_, Pdf_, ec);
    if (!ended || Failed_ || ec) {
      DropPdf();
      Fail("Cannot write the print file \"" + Pdf_.string() + "\".");
    } else {
      Written_.push_back(Pdf_);
      if (OnWritten) OnWritten(Pdf_);
    }
  }
  Painter_.reset();
  Device_.reset();
  Spool_.reset();
}

void TQtPrinter::BeginDoc() {
  if (Depth_ == 0) {
    BeginJob(std::string());
    Implicit_ = true;
  }
  if (DocOpen_) {
    // A document left open is ended first; the command goes on.
    const bool implicit = Implicit_;
    Implicit_ = false;
    EndDoc();
    Implicit_ = implicit;
  }
  ++Documents_;
  if (Failed_) return;
  if (Target_.Printer.isEmpty()) {
    if (!Painter_) {
      std::error_code ec;
      fs::create_directories(Folder_, ec);
      Pdf_ = NextPdfName();
      Partial_ = fs::path(Pdf_).concat(".part");
      Device_ = MakeDevice(Partial_);
      if (!StartPainter(*Device_)) {
        DropPdf();
        Fail("Cannot write the print file \"" + Pdf_.string() + "\".");
        return;
      }
    } else if (!Device_->newPage()) {
      Fail("The print file \"" + Pdf_.string() + "\" could not take page " + std::to_string(Documents_) + ".");
      return;
    }
  } else {
    if (!Spool_) Spool_ = std::make_unique<QTemporaryDir>();
    if (!Spool_->isValid()) {
      Fail("The print \"" + Title_ + "\" could not be started: no temporary folder can be made for it.");
      return;
    }
    SpoolFile_ = fs::path(S(Spool_->path())) / ("page" + std::to_string(Documents_) + ".pdf");
    Device_ = MakeDevice(SpoolFile_);
    if (!StartPainter(*Device_)) {
      Fail("The print \"" + Title_ + "\" could not be started for the printer \"" + S(Target_.Printer) + "\".");
      return;
    }
  }
  DocOpen_ = true;
  // A new page starts from the device's own state: 600 units to the inch.
  Painter_->resetTransform();
  Painter_->scale(Device_->logicalDpiX() / double(kPrinterUnitsPerInch),
                  Device_->logicalDpiY() / double(kPrinterUnitsPerInch));
  Painter_->translate(Target_.Layout.paintRect(QPageLayout::Inch).topLeft() * kPrinterUnitsPerInch);
  Painter_->setRenderHint(QPainter::SmoothPixmapTransform);
  QPen pen(Qt::black);
  pen.setWidthF(kPenWidth);
  Painter_->setPen(pen);
  Painter_->setBrush(Qt::NoBrush);
  SetFont(Font_);
}

void TQtPrinter::EndDoc() {
  if (DocOpen_) {
    DocOpen_ = false;
    if (!Target_.Printer.isEmpty()) {
      const bool ended = Painter_->end();
      Painter_.reset();
      Device_.reset();
      if (!ended) {
        Fail("The print \"" + Title_ + "\" could not be finished for the printer \"" + S(Target_.Printer) + "\".");
      } else {
        const std::string answer = System().Submit(Target_.Printer, SpoolFile_, Title_, Target_.Layout);
        if (!answer.empty())
          Fail("The printer \"" + S(Target_.Printer) + "\" did not take the print \"" + Title_ + "\": " + answer);
      }
      std::error_code ec;
      fs::remove(SpoolFile_, ec);
    }
  }
  if (Implicit_) EndJob();
}

void TQtPrinter::SetFont(const TTextFont& font) {
  Font_ = font;
  if (!DocOpen_) return;
  // The painter's scale would grow a font sized for the device: sized for
  // 600 dots per inch instead, it prints at its size in points.
  QFont f = ToQFont(font);
  f.setPointSizeF(std::max(1, font.Size) * double(kPrinterUnitsPerInch) / Device_->logicalDpiY());
  Painter_->setFont(f);
}

void TQtPrinter::TextOut(int x, int y, const std::string& text) {
  if (!DocOpen_) return;
  const QFontMetricsF metrics(Painter_->font(), Painter_->device());
  Painter_->drawText(QPointF(x, y + metrics.ascent()), QString::fromStdString(text));
}

void TQtPrinter::StretchDraw(const TPrintRect& rect, const TImage& picture) {
  if (!DocOpen_ || picture.Width <= 0 || picture.Height <= 0) return;
  const QImage::Format format = picture.Channels == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
  const QImage image(picture.Pixels.data(), picture.Width, picture.Height, picture.Width * picture.Channels, format);
  Painter_->drawImage(QRectF(rect.Left, rect.Top, rect.Width(), rect.Height()), image);
}

void TQtPrinter::Line(int x1, int y1, int x2, int y2) {
  if (DocOpen_) Painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void TQtPrinter::Ellipse(const TPrintRect& bounds) {
  if (!DocOpen_) return;
  Painter_->drawEllipse(QRectF(QPointF(std::min(bounds.Left, bounds.Right), std::min(bounds.Top, bounds.Bottom)),
                               QPointF(std::max(bounds.Left, bounds.Right), std::max(bounds.Top, bounds.Bottom))));
}

}  // namespace trevona
