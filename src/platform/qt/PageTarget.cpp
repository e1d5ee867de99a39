#include "platform/qt/PageTarget.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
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
  const bool ended = Painter_->isActive() && Painter_->end();
  Painter_.reset();
  Device_.reset();
  const bool flushed = CloseWell(File_);
  const bool moved = ended && flushed && !failed && MoveIntoPlace(Partial_.string(), Pdf_.string());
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
