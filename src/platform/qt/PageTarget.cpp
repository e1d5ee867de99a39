#include "platform/qt/PageTarget.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cerrno>
#include <algorithm>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "platform/Files.h"

namespace trevona {

namespace fs = std::filesystem;

namespace {

constexpr double kPdfMargin = 0.25;  // inches, all round

void SetUp(QPdfWriter& device, const TPageFormat& format) {
  device.setResolution(format.Resolution);
  // The painter finds the printable area itself: the device would round
  // its margins to whole points.
  device.setPageLayout(QPageLayout(format.Layout.pageSize(), format.Layout.orientation(), QMarginsF()));
  device.setTitle(QString::fromStdString(format.Title));
  device.setCreator(QStringLiteral("Trevona 3D"));
}

std::unique_ptr<QPdfWriter> MakeDevice(QIODevice& file, const TPageFormat& format) {
  auto device = std::make_unique<QPdfWriter>(&file);
  SetUp(*device, format);
  return device;
}

// The pages go to a new file of the program's own beside `file`, named by
// its bytes and never opened through a link that stands at a name; the
// temporary's name goes to `partial`. Null when it cannot be made.
std::unique_ptr<QFile> OpenPartial(const fs::path& file, std::string& partial) {
  const int fd = OpenTemporaryBeside(file.string(), partial);
  if (fd < 0) return nullptr;
  auto out = std::make_unique<QFile>();
  if (out->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) return out;
  ::close(fd);
  RemoveTemporaryIn(AT_FDCWD, partial);
  return nullptr;
}

// Ends the writes to `out` and closes it: false when a byte of it failed.
bool CloseWell(std::unique_ptr<QFile>& out) {
  const bool well = out && out->flush() && out->error() == QFileDevice::NoError;
  out.reset();
  return well;
}

// A new folder of this run's own, readable by this user alone, in the
// system's temporary folder as its bytes name it; empty when none can be made.
fs::path MakeSpoolFolder() {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (ec) return {};
  std::string name = (temp / "trevona-print-XXXXXX").string();
  if (!::mkdtemp(name.data())) return {};
  return name;
}

// A painter begun on `device`; null when the device cannot be painted on.
std::unique_ptr<QPainter> StartPainter(QPdfWriter& device) {
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(&device)) return nullptr;
  return painter;
}

// The PDF the device completed in `file` (written at `written`), named
// `title` by an update appended to it: a new information dictionary and a
// trailer that points to it and to the device's own cross-reference table,
// as a reader takes the last trailer of a file. False when the file is not
// one the device writes or cannot take the update.
bool AppendTitle(QFile& file, const fs::path& written, const std::string& title) {
  if (!file.flush()) return false;
  const std::optional<std::string> pdf = ReadWholeFile(written);
  if (!pdf) return false;
  const std::size_t startxref = pdf->rfind("startxref");
  const std::size_t trailer = pdf->rfind("trailer", startxref);
  if (startxref == std::string::npos || trailer == std::string::npos) return false;
  const std::string tail = pdf->substr(trailer, startxref - trailer);
  const auto number = [](const std::string& text, std::size_t at) -> long long {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\r' || text[at] == '\n')) ++at;
    char* end = nullptr;
    const long long n = std::strtoll(text.c_str() + at, &end, 10);
    return end == text.c_str() + at ? -1 : n;
  };
  const std::size_t sizeAt = tail.find("/Size"), rootAt = tail.find("/Root");
  if (sizeAt == std::string::npos || rootAt == std::string::npos) return false;
  const long long objects = number(tail, sizeAt + 5), root = number(tail, rootAt + 5);
  const long long previous = number(*pdf, startxref + 9);
  if (objects <= 0 || root <= 0 || previous <= 0) return false;
  // The title as UTF-16 (big-endian, marked), in hexadecimal: any letter.
  std::string hex = "FEFF";
  const std::u16string units = QString::fromStdString(title).toStdU16String();
  char digits[8];
  for (const char16_t unit : units) {
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(unit));
    hex += digits;
  }
  const std::size_t infoAt = pdf->size();
  std::string update = std::to_string(objects) + " 0 obj\n<<\n/Title <" + hex +
                       ">\n/Creator (Trevona 3D)\n>>\nendobj\n";
  const std::size_t xrefAt = infoAt + update.size();
  char entry[32];
  std::snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", infoAt);
  update += "xref\n" + std::to_string(objects) + " 1\n" + entry;
  update += "trailer\n<<\n/Size " + std::to_string(objects + 1) + "\n/Root " + std::to_string(root) +
            " 0 R\n/Info " + std::to_string(objects) + " 0 R\n/Prev " + std::to_string(previous) +
            "\n>>\nstartxref\n" + std::to_string(xrefAt) + "\n%%EOF\n";
  return file.write(update.data(), static_cast<qint64>(update.size())) == static_cast<qint64>(update.size());
}

}  // namespace

QPageLayout WithPdfMargin(const QPageLayout& layout) {
  QPageLayout out(layout.pageSize(), layout.orientation(), QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
  const QMarginsF m = layout.margins(QPageLayout::Inch);
  out.setMargins(QMarginsF(std::max(m.left(), kPdfMargin), std::max(m.top(), kPdfMargin),
                           std::max(m.right(), kPdfMargin), std::max(m.bottom(), kPdfMargin)));
  return out;
}

QPageLayout PdfFileLayout() {
  return WithPdfMargin(QPageLayout(SystemPaper(), QPageLayout::Portrait, QMarginsF()));
}

// ---- the PDF file ----

TPdfFileTarget::TPdfFileTarget(TPageFormat format, fs::path folder, fs::path fileName)
    : Format_(std::move(format)), Folder_(std::move(folder)), FileName_(std::move(fileName)) {}

TPdfFileTarget::~TPdfFileTarget() = default;

fs::path TPdfFileTarget::NextName() const {
  std::error_code ec;
  auto free = [&](const fs::path& candidate) {
    return !fs::exists(fs::symlink_status(candidate, ec));
  };
  if (!FileName_.empty()) {
    // The name typed in Print Setup; later prints beside it, numbered.
    const fs::path& typed = FileName_;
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

void TPdfFileTarget::Drop() {
  Device_.reset();
  File_.reset();
  if (!Partial_.empty()) RemoveTemporaryIn(AT_FDCWD, Partial_.string());
  Partial_.clear();
}

QPainter* TPdfFileTarget::BeginPage(int number, std::string& why) {
  if (Painter_) {
    if (Device_->newPage()) return Painter_.get();
    why = "The print file \"" + Pdf_.string() + "\" could not take page " + std::to_string(number) + ".";
    return nullptr;
  }
  std::error_code ec;
  // The "Prints" folder is made for the files that go there; a folder typed
  // in Print Setup must be there already.
  if (FileName_.empty() || FileName_.parent_path() == Folder_) fs::create_directories(Folder_, ec);
  Pdf_ = NextName();
  std::string partial;
  File_ = OpenPartial(Pdf_, partial);
  if (File_) {
    Partial_ = partial;
    Device_ = MakeDevice(*File_, Format_);
    Painter_ = StartPainter(*Device_);
    if (Painter_) return Painter_.get();
  }
  Drop();
  why = "Cannot write the print file \"" + Pdf_.string() + "\".";
  return nullptr;
}

TPagesDone TPdfFileTarget::Finish(bool failed) {
  TPagesDone done;
  if (!Painter_) return done;
  bool ended = Painter_->isActive() && Painter_->end();
  Painter_.reset();
  Device_.reset();
  if (ended && !failed && Title_ != Format_.Title) ended = AppendTitle(*File_, Partial_, Title_);
  const bool flushed = CloseWell(File_);
  // The name was free when the print began; a file made at it while the
  // pages were drawn is someone's, and the print takes the next free name.
  bool moved = ended && flushed && !failed;
  for (int tries = 0; moved; ++tries) {
    if (MoveToFreeName(Partial_.string(), Pdf_.string())) break;
    moved = errno == EEXIST && tries < 1000;
    if (moved) Pdf_ = NextName();
  }
  if (moved) Partial_.clear();
  if (!moved) {
    Drop();
    done.Error = "Cannot write the print file \"" + Pdf_.string() + "\".";
  } else {
    done.File = Pdf_;
  }
  return done;
}

// ---- the print queue ----

TQueueTarget::TQueueTarget(TPageFormat format, IPrintSystem& system, QString printer, TSubmitOptions options,
                           TRunOff runOff)
    : Format_(std::move(format)),
      System_(system),
      Printer_(std::move(printer)),
      Options_(std::move(options)),
      RunOff_(std::move(runOff)) {}

TQueueTarget::~TQueueTarget() {
  Painter_.reset();
  Device_.reset();
  Out_.reset();
  RemoveSpool();
}

void TQueueTarget::RemoveSpool() {
  std::error_code ec;
  if (!Spool_.empty()) fs::remove_all(Spool_, ec);
  Spool_.clear();
}

QPainter* TQueueTarget::BeginPage(int number, std::string& why) {
  if (Painter_) {
    if (Device_->newPage()) return Painter_.get();
    why = "The print \"" + Format_.Title + "\" could not take page " + std::to_string(number) +
          " for the printer \"" + Printer_.toStdString() + "\". Nothing was printed.";
    return nullptr;
  }
  Spool_ = MakeSpoolFolder();
  if (Spool_.empty()) {
    why = "The print \"" + Format_.Title +
          "\" could not be started: no temporary folder can be made for it. Nothing was printed.";
    return nullptr;
  }
  File_ = Spool_ / "print.pdf";
  Out_ = OpenPartial(File_, Partial_);
  if (Out_) {
    Device_ = MakeDevice(*Out_, Format_);
    Begun_ = Format_.Title;
    Painter_ = StartPainter(*Device_);
    if (Painter_) return Painter_.get();
  }
  Device_.reset();
  Out_.reset();
  RemoveSpool();
  why = "The print \"" + Format_.Title + "\" could not be started for the printer \"" + Printer_.toStdString() +
        "\". Nothing was printed.";
  return nullptr;
}

std::function<void()> TQueueTarget::Close(bool failed) {
  if (Closed_) return {};
  Closed_ = true;
  Failed_ = failed;
  if (!Painter_) return {};
  Paged_ = true;
  Ended_ = Painter_->isActive() && Painter_->end();
  Painter_.reset();
  Device_.reset();
  // The file the queue prints carries the title the queue shows, whatever
  // its first page was begun under.
  if (Ended_ && !failed && Format_.Title != Begun_) Ended_ = AppendTitle(*Out_, Partial_, Format_.Title);
  Ended_ = CloseWell(Out_) && Ended_;
  if (failed || !Ended_) return {};
  // Named as the print system will be told only once it is whole.
  Ended_ = MoveIntoPlace(Partial_, File_.string());
  if (!Ended_) return {};
  return [this] { HandOver(); };
}

void TQueueTarget::HandOver() {
  Answer_ = System_.Submit(Printer_, File_, Format_.Title, Options_);
  if (Answer_.empty()) State_ = System_.State(Printer_);
  Handed_ = true;
}

TPagesDone TQueueTarget::Finish(bool failed) {
  if (!Closed_) {
    if (const std::function<void()> hand = Close(failed)) {
      if (RunOff_)
        RunOff_(hand);
      else
        hand();
    }
  } else if (Paged_ && Ended_ && !Failed_ && !Handed_) {
    // Closed, but the hand-over was never run off the window's thread.
    HandOver();
  }
  TPagesDone done;
  if (!Paged_) return done;
  RemoveSpool();
  if (Failed_) return done;
  if (!Ended_) {
    done.Error = "The print \"" + Format_.Title + "\" could not be finished for the printer \"" +
                 Printer_.toStdString() + "\". Nothing was printed.";
    return done;
  }
  if (!Answer_.empty()) {
    done.Error = "The printer \"" + Printer_.toStdString() + "\" did not take the print \"" + Format_.Title +
                 "\": " + Answer_;
    // The words of the print system end the sentence or not.
    if (done.Error.back() != '.') done.Error += '.';
    done.Error += " Nothing was printed.";
    return done;
  }
  done.Queue = Printer_;
  done.QueueStopped = State_.Stopped;
  return done;
}

}  // namespace trevona
