#include "platform/qt/QtPrinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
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
  page.Layout = TQtPrinter::PdfLayout();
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
        page.Layout = QPageLayout(*paper, QPageLayout::Portrait, TQtPrinter::PdfLayout().margins(QPageLayout::Inch),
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
  QStringList args{QStringLiteral("-d"), printer, QStringLiteral("-t"), Q(title)};
  if (options.Copies > 1) args << QStringLiteral("-n") << QString::number(options.Copies);
  if (options.TwoSided) args << QStringLiteral("-o") << QStringLiteral("sides=two-sided-long-edge");
  const QString media = options.Layout.pageSize().key();
  if (!media.isEmpty()) args << QStringLiteral("-o") << QStringLiteral("media=") + media;
  args << QStringLiteral("--") << QString::fromStdString(pdf.string());
  const QString name = QFileInfo(SubmitProgram).fileName();
  const TRun run = RunBounded(SubmitProgram, args, TimeLimitMs, false);
  if (run.How == TRun::Missing) return "the print system's program \"" + S(name) + "\" is not installed.";
  if (run.How == TRun::NoAnswer) return std::string(kNoAnswer) + ".";
  if (run.Code == 0) return {};
  QString said = run.Err.trimmed();
  if (said.isEmpty()) said = run.Out.trimmed();
  // The program starts its words with its own name, or the whole path to it.
  said.remove(QRegularExpression(QStringLiteral("^(\\S*/)?") + QRegularExpression::escape(name) +
                                 QStringLiteral(":\\s*")));
  if (said.isEmpty()) said = QStringLiteral("the print system gave no reason.");
  return S(said);
}

// ---- the printer ----

TQtPrinter::TQtPrinter(fs::path pdfFolder, bool forcePdf) : Folder_(std::move(pdfFolder)), ForcePdf_(forcePdf) {
  // The print system is asked at the first print, not here: one that hangs
  // must not hold up the program's start.
  TakePage(PdfLayout());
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

QPageLayout TQtPrinter::PdfLayout() {
  return WithPdfMargin(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
}

TQtPrinter::TTarget TQtPrinter::FindTarget() {
  TTarget t;
  t.Layout = PdfLayout();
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
      t.Error = "The printer \"" + S(name) + "\" chosen in Print Setup is no longer installed.";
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
      t.Error = cannot + "the print system's default printer \"" + S(name) +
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

QString TQtPrinter::Destination() { return Depth_ > 0 ? Target_.Printer : FindTarget().Printer; }

bool TQtPrinter::PrintSetup(QWidget* parent) {
  TSetupChoice choice = Setup_.value_or(TSetupChoice{});
  if (!Setup_) choice.Layout = PdfLayout();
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
                              PdfLayout().margins(QPageLayout::Inch), QPageLayout::Inch);
  choice.Copies = choice.File ? 1 : copies->value();
  choice.TwoSided = !choice.File && twoSided->isChecked();
  return true;
}

fs::path TQtPrinter::NextPdfName() const {
  std::error_code ec;
  auto free = [&](const fs::path& candidate) {
    return !fs::exists(candidate, ec) && !fs::exists(fs::path(candidate).concat(".part"), ec);
  };
  if (!Target_.FileName.empty()) {
    // The name typed in Print Setup; later prints beside it, numbered.
    const fs::path& typed = Target_.FileName;
    if (free(typed)) return typed;
    for (int n = 2;; ++n) {
      const fs::path candidate =
          typed.parent_path() / (typed.stem().string() + " (" + std::to_string(n) + ")" + typed.extension().string());
      if (free(candidate)) return candidate;
    }
  }
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "Print%04d.pdf", n);
    const fs::path candidate = Folder_ / name;
    if (free(candidate)) return candidate;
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

std::unique_ptr<QPdfWriter> TQtPrinter::MakeDevice(const fs::path& file) const {
  // A PDF writer, never a printer device: that one asks the print system
  // for its default queue, without any time limit.
  auto device = std::make_unique<QPdfWriter>(QString::fromStdString(file.string()));
  device->setResolution(Target_.Resolution);
  // The painter finds the printable area itself: the device would round
  // its margins to whole points.
  device->setPageLayout(QPageLayout(Target_.Layout.pageSize(), Target_.Layout.orientation(), QMarginsF()));
  device->setTitle(Q(Title_));
  device->setCreator(QStringLiteral("Trevona 3D"));
  return device;
}

bool TQtPrinter::StartPainter(QPdfWriter& device) {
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
  bool written = false;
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
      written = true;
    }
  }
  Painter_.reset();
  Device_.reset();
  Spool_.reset();
  if (Failed_) {
    if (OnFailed) OnFailed();
  } else if (written) {
    if (OnWritten) OnWritten(Pdf_);
  } else if (!Target_.Printer.isEmpty() && Documents_ > 0) {
    if (OnQueued) OnQueued(Target_.Printer);
  }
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
      if (Target_.FileName.empty()) fs::create_directories(Folder_, ec);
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
        TSubmitOptions options;
        options.Layout = Target_.Layout;
        if (Setup_ && !Setup_->File) {
          options.Copies = Setup_->Copies;
          options.TwoSided = Setup_->TwoSided;
        }
        const std::string answer = System().Submit(Target_.Printer, SpoolFile_, Title_, options);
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
