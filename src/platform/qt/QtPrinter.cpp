#include "platform/qt/QtPrinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/qt/PageTarget.h"

namespace trevona {

namespace fs = std::filesystem;

namespace {

// Line width of drawings, printer units: as fine as a 600 dpi printer's
// thinnest line, without vanishing on coarser devices.
constexpr double kPenWidth = 2.0;

// A value that is no number, or lies far off any page, must not reach an
// int conversion: it is drawn at the edge of what a page could hold.
int ToUnits(double inches) {
  const double units = std::floor(inches * kPrinterUnitsPerInch + 1e-6);
  if (std::isnan(units)) return 0;
  return static_cast<int>(std::clamp(units, -1e9, 1e9));
}

}  // namespace

TQtPrinter::TQtPrinter(fs::path pdfFolder, bool forcePdf) : Folder_(std::move(pdfFolder)), ForcePdf_(forcePdf) {
  // The print system is asked at the first print, not here: one that hangs
  // must not hold up the program's start.
  TakePage(PdfFileLayout());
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

void TQtPrinter::SetPrintSystem(IPrintSystem* system) { System_ = system; }

IPrintSystem& TQtPrinter::System() {
  if (System_) return *System_;
  if (!Machine_) Machine_ = std::make_unique<TMachinePrintSystem>();
  return *Machine_;
}

TQtPrinter::TDestination TQtPrinter::FindDestination() {
  TDestination t;
  t.Layout = PdfFileLayout();
  t.Resolution = PdfResolution_;
  if (Setup_ && (Setup_->File || ForcePdf_)) {
    t.Layout = WithPdfMargin(Setup_->Layout);
    if (Setup_->File) t.FileName = Setup_->FileName;
    return t;
  }
  if (ForcePdf_) return t;
  const std::string cannot = "Cannot print \"" + Title_ + "\": ";
  auto noAnswer = [&](TPrintSystemState state) {
    t.Printer = Setup_ ? Setup_->Printer : QStringLiteral("?");
    t.Error = cannot + kNoAnswer + (state == TPrintSystemState::NotRunning ? " (it is not running)" : "") +
              ". Nothing was printed.";
    return t;
  };
  IPrintSystem& system = System();
  const TPrintQueues queues = system.Queues();
  if (queues.State == TPrintSystemState::NoAnswer || queues.State == TPrintSystemState::NotRunning)
    return noAnswer(queues.State);
  QString name;
  if (Setup_) {
    name = Setup_->Printer;
    if (!queues.Printers.contains(name)) {
      t.Printer = name;
      t.Error = "The printer \"" + name.toStdString() + "\" chosen in Print Setup is no longer installed.";
      return t;
    }
  } else {
    // Only a machine without any queue prints to the PDF file; a default
    // that is gone is said, not guessed at.
    if (queues.Printers.isEmpty()) return t;
    name = queues.Default;
    if (name.isEmpty() && queues.Printers.size() == 1) name = queues.Printers.front();
    if (name.isEmpty()) {
      t.Printer = QStringLiteral("?");
      t.Error = cannot + "the print system names no default printer. Choose one in Print Setup.";
      return t;
    }
    if (!queues.Printers.contains(name)) {
      t.Printer = name;
      t.Error = cannot + "the print system's default printer \"" + name.toStdString() +
                "\" is not installed. Choose a printer in Print Setup.";
      return t;
    }
  }
  t.Printer = name;
  const TQueuePage page = system.Page(name);
  if (page.State != TPrintSystemState::Answered) return noAnswer(page.State);
  t.Layout = Setup_ ? Setup_->Layout : page.Layout;
  t.Resolution = page.Resolution > 0 ? page.Resolution : kPrinterUnitsPerInch;
  return t;
}

void TQtPrinter::TakePage(const QPageLayout& layout) {
  const QRectF area = layout.paintRect(QPageLayout::Inch);
  PageWidth_ = ToUnits(area.width());
  PageHeight_ = ToUnits(area.height());
}

bool TQtPrinter::PrintsToPdf() { return Destination().isEmpty(); }

QString TQtPrinter::Destination() { return Depth_ > 0 ? Destination_.Printer : FindDestination().Printer; }

bool TQtPrinter::PrintSetup(QWidget* parent) {
  TSetupChoice choice = Setup_.value_or(TSetupChoice{});
  if (!Setup_) choice.Layout = PdfFileLayout();
  choice.Printers.clear();
  choice.Note.clear();
  if (!ForcePdf_) {
    const TPrintQueues queues = System().Queues();
    if (queues.State == TPrintSystemState::NoAnswer || queues.State == TPrintSystemState::NotRunning) {
      choice.Note = std::string("No printer can be chosen: ") + kNoAnswer +
                    (queues.State == TPrintSystemState::NotRunning ? " (it is not running)." : ".");
    } else {
      choice.Printers = queues.Printers;
    }
    if (!Setup_) {
      choice.Printer = queues.Printers.contains(queues.Default) ? queues.Default
                       : queues.Printers.isEmpty()              ? QString()
                                                                : queues.Printers.front();
      choice.File = choice.Printer.isEmpty();
    }
  } else {
    choice.File = true;
  }
  const bool taken = SetupDialog ? SetupDialog(choice, parent) : PrintSetupDialog(choice, parent);
  if (!taken) return false;
  if (choice.Printer.isEmpty()) choice.File = true;
  if (choice.File) choice.Printer.clear();
  choice.Copies = std::max(1, choice.Copies);
  Setup_ = choice;
  if (Depth_ == 0) TakePage(choice.File ? WithPdfMargin(choice.Layout) : choice.Layout);
  return true;
}

bool TQtPrinter::PrintSetupDialog(TSetupChoice& choice, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("PrintSetupDialog"));
  dialog.setWindowTitle(QStringLiteral("Print Setup"));
  auto* form = new QFormLayout;
  auto* printer = new QComboBox(&dialog);
  printer->setObjectName(QStringLiteral("SetupPrinter"));
  for (const QString& queue : choice.Printers) printer->addItem(queue, queue);
  printer->addItem(QStringLiteral("Print to File (PDF)"), QString());
  printer->setCurrentIndex(choice.File ? printer->count() - 1 : std::max(0, printer->findData(choice.Printer)));
  form->addRow(QStringLiteral("Printer:"), printer);
  auto* file = new QLineEdit(&dialog);
  file->setObjectName(QStringLiteral("SetupFileName"));
  file->setPlaceholderText(QStringLiteral("Numbered files in the Prints folder"));
  file->setText(QString::fromStdString(choice.FileName.string()));
  file->setMinimumWidth(file->fontMetrics().averageCharWidth() * 40);
  form->addRow(QStringLiteral("File name:"), file);
  auto* paper = new QComboBox(&dialog);
  paper->setObjectName(QStringLiteral("SetupPaper"));
  for (QPageSize::PageSizeId id : {QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid, QPageSize::A5,
                                   QPageSize::A4, QPageSize::A3})
    paper->addItem(QPageSize::name(id), int(id));
  const int chosenPaper = int(choice.Layout.pageSize().id());
  if (paper->findData(chosenPaper) < 0) paper->addItem(choice.Layout.pageSize().name(), chosenPaper);
  paper->setCurrentIndex(paper->findData(chosenPaper));
  form->addRow(QStringLiteral("Paper:"), paper);
  auto* orientation = new QComboBox(&dialog);
  orientation->setObjectName(QStringLiteral("SetupOrientation"));
  orientation->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
  orientation->setCurrentIndex(choice.Layout.orientation() == QPageLayout::Landscape ? 1 : 0);
  form->addRow(QStringLiteral("Orientation:"), orientation);
  auto* copies = new QSpinBox(&dialog);
  copies->setObjectName(QStringLiteral("SetupCopies"));
  copies->setRange(1, 99);
  copies->setValue(std::max(1, choice.Copies));
  form->addRow(QStringLiteral("Copies:"), copies);
  auto* twoSided = new QCheckBox(QStringLiteral("Print on both sides"), &dialog);
  twoSided->setObjectName(QStringLiteral("SetupTwoSided"));
  twoSided->setChecked(choice.TwoSided);
  form->addRow(QString(), twoSided);
  // A file takes one copy on one side; a queue has no file name.
  auto follow = [=] {
    const bool toFile = printer->currentData().toString().isEmpty();
    file->setEnabled(toFile);
    copies->setEnabled(!toFile);
    twoSided->setEnabled(!toFile);
  };
  follow();
  QObject::connect(printer, &QComboBox::currentIndexChanged, &dialog, follow);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* use = buttons->addButton(QStringLiteral("Use This Setup"), QDialogButtonBox::AcceptRole);
  use->setObjectName(QStringLiteral("SetupAccept"));
  use->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("SetupCancel"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  if (!choice.Note.empty()) {
    auto* note = new QLabel(QString::fromStdString(choice.Note), &dialog);
    note->setObjectName(QStringLiteral("SetupNote"));
    note->setWordWrap(true);
    layout->addWidget(note);
  }
  layout->addLayout(form);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  choice.Printer = printer->currentData().toString();
  choice.File = choice.Printer.isEmpty();
  choice.FileName = choice.File ? fs::path(file->text().trimmed().toStdString()) : fs::path();
  if (!choice.FileName.empty() && choice.FileName.extension().empty()) choice.FileName += ".pdf";
  choice.Layout = QPageLayout(QPageSize(QPageSize::PageSizeId(paper->currentData().toInt())),
                              orientation->currentIndex() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                              PdfFileLayout().margins(QPageLayout::Inch), QPageLayout::Inch);
  choice.Copies = choice.File ? 1 : copies->value();
  choice.TwoSided = !choice.File && twoSided->isChecked();
  return true;
}

QFont TQtPrinter::ToQFont(const TTextFont& font) {
  QFont f(QString::fromStdString(font.Name), font.Size, font.Bold ? QFont::Bold : QFont::Normal, font.Italic);
  // Reports line their columns up: where the family is missing, another
  // fixed-pitch family stands in.
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  return f;
}

std::unique_ptr<IPageTarget> TQtPrinter::MakeTarget(const TDestination& destination) {
  const TPageFormat format{Title_, destination.Layout, destination.Resolution};
  if (destination.Printer.isEmpty()) return std::make_unique<TPdfFileTarget>(format, Folder_, destination.FileName);
  TSubmitOptions options;
  options.Layout = destination.Layout;
  if (Setup_ && !Setup_->File) {
    options.Copies = Setup_->Copies;
    options.TwoSided = Setup_->TwoSided;
  }
  return std::make_unique<TQueueTarget>(format, System(), destination.Printer, options);
}

void TQtPrinter::Fail(const std::string& why) {
  if (Failed_) return;
  Failed_ = true;
  LastError_ = why;
}

void TQtPrinter::BeginJob(const std::string& title) {
  if (Depth_++ > 0) return;
  LastError_.clear();
  Failed_ = false;
  Documents_ = 0;
  Title_ = title.empty() ? std::string("Print") : title;
  Destination_ = FindDestination();
  TakePage(Destination_.Layout);
  if (Destination_.Error.empty()) {
    Pages_ = MakeTarget(Destination_);
  } else {
    Fail(Destination_.Error);
  }
}

void TQtPrinter::EndJob() {
  if (Depth_ == 0) return;
  if (Depth_ > 1) {
    --Depth_;
    return;
  }
  CloseDoc();
  Depth_ = 0;
  Lone_ = false;
  TPagesDone done;
  if (Pages_) done = Pages_->Finish(Failed_);
  Pages_.reset();
  if (!done.Error.empty()) Fail(done.Error);
  if (!done.File.empty()) Written_.push_back(done.File);
  if (Failed_) {
    if (OnFailed) OnFailed();
  } else if (!done.File.empty()) {
    if (OnWritten) OnWritten(done.File);
  } else if (!done.Queue.isEmpty()) {
    if (OnQueued) OnQueued(done.Queue);
  }
}

void TQtPrinter::BeginDoc() {
  if (Depth_ == 0) {
    BeginJob(std::string());
    Lone_ = true;
  }
  // A document left open is ended first; the command goes on.
  CloseDoc();
  ++Documents_;
  if (Failed_) return;
  std::string why;
  Painter_ = Pages_->BeginPage(Documents_, why);
  if (!Painter_) {
    Fail(why);
    return;
  }
  // A new page starts from the device's own state: 600 units to the inch.
  const QPaintDevice& device = *Painter_->device();
  Painter_->resetTransform();
  Painter_->scale(device.logicalDpiX() / double(kPrinterUnitsPerInch),
                  device.logicalDpiY() / double(kPrinterUnitsPerInch));
  Painter_->translate(Destination_.Layout.paintRect(QPageLayout::Inch).topLeft() * kPrinterUnitsPerInch);
  Painter_->setRenderHint(QPainter::SmoothPixmapTransform);
  QPen pen(Qt::black);
  pen.setWidthF(kPenWidth);
  Painter_->setPen(pen);
  Painter_->setBrush(Qt::NoBrush);
  SetFont(Font_);
}

void TQtPrinter::CloseDoc() {
  if (!Painter_) return;
  Painter_ = nullptr;
  if (const std::string why = Pages_->EndPage(); !why.empty()) Fail(why);
}

void TQtPrinter::EndDoc() {
  CloseDoc();
  if (Lone_) EndJob();
}

void TQtPrinter::SetFont(const TTextFont& font) {
  Font_ = font;
  if (!Painter_) return;
  // The painter's scale would grow a font sized for the device: sized for
  // 600 dots per inch instead, it prints at its size in points.
  QFont f = ToQFont(font);
  f.setPointSizeF(std::max(1, font.Size) * double(kPrinterUnitsPerInch) / Painter_->device()->logicalDpiY());
  Painter_->setFont(f);
}

void TQtPrinter::TextOut(int x, int y, const std::string& text) {
  if (!Painter_) return;
  const QFontMetricsF metrics(Painter_->font(), Painter_->device());
  Painter_->drawText(QPointF(x, y + metrics.ascent()), QString::fromStdString(text));
}

void TQtPrinter::StretchDraw(const TPrintRect& rect, const TImage& picture) {
  if (!Painter_ || picture.Width <= 0 || picture.Height <= 0) return;
  const QImage::Format format = picture.Channels == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
  const QImage image(picture.Pixels.data(), picture.Width, picture.Height, picture.Width * picture.Channels, format);
  Painter_->drawImage(QRectF(rect.Left, rect.Top, rect.Width(), rect.Height()), image);
}

void TQtPrinter::Line(int x1, int y1, int x2, int y2) {
  if (Painter_) Painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void TQtPrinter::Ellipse(const TPrintRect& bounds) {
  if (!Painter_) return;
  Painter_->drawEllipse(QRectF(QPointF(std::min(bounds.Left, bounds.Right), std::min(bounds.Top, bounds.Bottom)),
                               QPointF(std::max(bounds.Left, bounds.Right), std::max(bounds.Top, bounds.Bottom))));
}

}  // namespace trevona
