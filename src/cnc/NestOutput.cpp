#include "cnc/NestOutput.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <system_error>

#include "cnc/DxfEntities.h"
#include "platform/FileDurability.h"
#include "platform/Files.h"
#include "platform/NumberText.h"

namespace trevona {

namespace fs = std::filesystem;

namespace {

// A whole number as the file writes it, digits with a sign before them at
// most, in `text`; one too long for any layout counts as beyond every range
// and is named as the file writes it.
bool WholeNumber(const std::string& field, long long& out, std::string& text) {
  text = std::string(Trim(field));
  const std::size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (text.size() == digits || text.find_first_not_of("0123456789", digits) != std::string::npos) return false;
  constexpr long long kBeyond = 1'000'000'000'000LL;
  long long v = 0;
  for (std::size_t j = digits; j < text.size(); ++j) v = std::min(kBeyond, v * 10 + (text[j] - '0'));
  out = text[0] == '-' ? -v : v;
  return true;
}

// The number at the start of the text, 0 for none.
double Number(std::string_view text) { return ParseDecimal(text, kLooseLeadingNumber).value_or(0); }

// Inches to pixels at `scale` inches a pixel, truncated. The quotient is
// taken in extended precision: 96 inches at 1/5 come to 479 pixels.
int Pixels(double inches, double scale) {
  if (scale <= 0) return 0;
  const long double v = static_cast<long double>(inches) / static_cast<long double>(scale);
  if (!(std::fabs(v) < 1e9L)) return 0;
  return static_cast<int>(v);
}

constexpr const char* kWholeNumbers =
    "Data in lable format file must be in whole numbers except for the first word in each line with a comma between.";

// What each number of the file is, on which line, and the range a label
// sheet or a printed sheet can use: a column or the top within ten inches
// of the page's corner, at most an inch between labels or between lines
// (below 0 they run into each other), the sheet's texts raised or lowered
// by an inch at most, a window drawing of 1 to 100 pixels an inch and a
// printed sheet from 1:600 up to life size. A scale of 0 or below would
// divide by nothing.
struct TLabelValue {
  int TLabelFormat::*Field;
  int Line;
  const char* Name;
  int Least, Most;
  const char* Unit;
};
constexpr TLabelValue kLabelValues[] = {
    {&TLabelFormat::Column1X, 1, "left edge of the first label column", 0, 6000, "printer units"},
    {&TLabelFormat::Column2X, 1, "left edge of the second label column", 0, 6000, "printer units"},
    {&TLabelFormat::Top, 2, "top of a label column", 0, 6000, "printer units"},
    {&TLabelFormat::LabelGap, 3, "gap after a label", 0, 600, "printer units"},
    {&TLabelFormat::LineSpacing, 4, "line spacing", 0, 600, "printer units"},
    {&TLabelFormat::TextOffset, 5, "raise of the printed sheet's texts", -600, 600, "printer units"},
    {&TLabelFormat::ScreenScale, 6, "screen scale", 1, 100, "pixels an inch"},
    {&TLabelFormat::PrintScale, 7, "print scale", 1, kPrinterUnitsPerInch, "printer units an inch (1:600 to 1:1)"},
};

}  // namespace

TTextFont TextFontOf(const TPrintFont& font) {
  TTextFont f;
  f.Name = font.Name;
  f.Bold = font.Bold;
  f.Size = font.Height < 0 ? static_cast<int>(std::lround(-font.Height * 72.0 / 96.0)) : font.Height;
  if (f.Size <= 0) f.Size = 10;
  return f;
}

TNestMessage ReadLabelFormat(const fs::path& dataFolder, TLabelFormat& format) {
  const fs::path file = dataFolder / "LableFormat.txt";
  const std::optional<std::string> bytes = ReadWholeFile(file);
  if (!bytes) return {TNestMessageKind::Error, "Missing the LableFormat.txt file. Please reinstall the program."};
  const std::vector<std::string> lines = SplitLines(*bytes);
  // Read in the order of kLabelValues (line 1 holds two, lines 2 to 7 one
  // each): the first fault met is said, a value that is no whole number or
  // the end of a file cut short.
  long long values[std::size(kLabelValues)];
  std::string texts[std::size(kLabelValues)];
  for (std::size_t i = 0; i < std::size(kLabelValues); ++i) {
    const std::size_t line = i < 2 ? 0 : i - 1;
    if (line >= lines.size())
      return {TNestMessageKind::Information,
              "LableFormat.txt holds " + std::to_string(lines.size()) + (lines.size() == 1 ? " line" : " lines") +
                  ", and the label layout needs 7: the label columns, the top, the gap, the line spacing, the raise "
                  "of the sheet's texts, the screen scale and the print scale. The layout stays as it was."};
    if (!WholeNumber(GetField(lines[line], i < 2 ? int(i) + 1 : 1, ','), values[i], texts[i]))
      return {TNestMessageKind::Information, kWholeNumbers};
  }
  TLabelFormat f = format;
  for (std::size_t i = 0; i < std::size(kLabelValues); ++i) {
    const TLabelValue& v = kLabelValues[i];
    if (values[i] < v.Least || values[i] > v.Most)
      return {TNestMessageKind::Information, "The " + std::string(v.Name) + " " + texts[i] + " (line " +
                                                 std::to_string(v.Line) + " of LableFormat.txt) must lie between " +
                                                 std::to_string(v.Least) + " and " + std::to_string(v.Most) + " " +
                                                 v.Unit + "."};
    f.*v.Field = static_cast<int>(values[i]);
  }
  f.DrawScale = 1.0 / f.ScreenScale;
  format = f;
  return {};
}

TSheetPage SheetPage(const std::string& line, double drawScale) {
  TSheetPage p;
  p.Path = GetField(line, 0, ',');
  p.Width = GetField(line, 1, ',');
  p.Length = GetField(line, 2, ',');
  p.Number = GetField(line, 3, ',');
  p.Material = GetField(line, 4, ',');
  p.Yield = GetField(line, 5, ',') + "%";
  p.WidthInches = Number(p.Width);
  p.LengthInches = Number(p.Length);
  p.LengthPixels = Pixels(p.LengthInches, drawScale);
  p.WidthPixels = Pixels(p.WidthInches, drawScale);
  p.ClientHeight = p.WidthPixels + 41;
  p.ClientWidth = p.LengthPixels + 10 > 530 ? p.LengthPixels + 10 : 530;
  p.MaterialShown = p.Material;
  p.WidthShown = p.Width;
  p.LengthShown = p.Length;
  return p;
}

TSheetPage SheetPage(const std::string& line, double drawScale, TUnitMode mode, bool highResolve) {
  TSheetPage p = SheetPage(line, drawScale);
  p.MaterialShown = ShownStock(p.Material, mode, highResolve);
  p.WidthShown = ShownLength(p.Width, mode, highResolve);
  p.LengthShown = ShownLength(p.Length, mode, highResolve);
  return p;
}

double FitDrawScale(double lengthInches, double widthInches, int areaWidth, int areaHeight, double drawScale) {
  if (!(lengthInches > 0) || !(widthInches > 0) || areaWidth <= 10 || areaHeight <= 41) return drawScale;
  // Pixels are truncated: the scale that gives whole pixels one short of the
  // area still fits.
  const double across = (areaWidth - 10) / lengthInches;
  const double up = (areaHeight - 41) / widthInches;
  const double pixelsPerInch = std::min(across, up);
  return pixelsPerInch > 0 ? 1.0 / pixelsPerInch : drawScale;
}

int NextPage(int page, int step, int pageCount) {
  if (pageCount <= 0) return 0;
  return ((page + step) % pageCount + pageCount) % pageCount;
}

void DrawSheet(const std::string& bytes, const TSheetPage& page, double drawScale, bool screen, int textOffset,
               IPrinter& canvas) {
  auto point = [&](double x, double y) {
    const int px = Pixels(x, drawScale), py = Pixels(y, drawScale);
    return screen ? std::pair{px + 5, page.ClientHeight - 5 - py} : std::pair{px + 25, page.WidthPixels + 5 - py};
  };
  bool first = false;
  std::pair<int, int> start{0, 0}, last{0, 0};
  std::vector<TDxfGroup> scratch;
  ForEachDxfEntity(bytes, scratch, [&](const TDxfEntity& e) {
    const std::string_view type = e.Type;
    // A value given twice counts as last given.
    const double x = Number(e.Last("10")), y = Number(e.Last("20"));
    if (type == "POLYLINE") {
      first = true;
    } else if (type == "VERTEX") {
      const auto p = point(x, y);
      if (first) {
        start = p;
        first = false;
      } else {
        canvas.Line(last.first, last.second, p.first, p.second);
      }
      last = p;
    } else if (type == "SEQEND") {
      canvas.Line(last.first, last.second, start.first, start.second);
      last = start;
    } else if (type == "CIRCLE") {
      const auto [cx, cy] = point(x, y);
      canvas.Ellipse(screen ? TPrintRect{cx - 2, cy, cx + 1, cy - 3} : TPrintRect{cx - 2, cy, cx + 10, cy - 12});
    } else if (type == "TEXT") {
      const int px = Pixels(x, drawScale), py = Pixels(y, drawScale);
      const std::string text(e.Last("1"));
      if (screen) canvas.TextOut(px + 5, page.ClientHeight - 11 - py, text);
      else canvas.TextOut(px + 25, page.WidthPixels - textOffset - py, text);
    }
  });
}

TNestMessage ShowNestMessage(const TDXF& dxf) {
  if (dxf.NestStopped)
    return {TNestMessageKind::Information,
            "Please correct the part " + dxf.OversizePart + " which will not fit the sheet."};
  if (dxf.NestedFiles.empty()) return {TNestMessageKind::Information, "No sheet parts in this project."};
  return {};
}

namespace {

// The unit after a length of the nest's settings.
std::string UnitWord(const TDXF& dxf) { return dxf.ShownUnits == TUnitMode::Millimetres ? " mm" : " in."; }

// Whether a setting moved since the nest was laid out. A size typed in
// millimetres comes back in inches a hair off the inch figure it stands for
// (9.525 mm is 0.37499925 in.): no cut differs by that, so it is the same.
bool Moved(double was, double now) {
  return std::fabs(now - was) > 1e-5 * std::max({1.0, std::fabs(was), std::fabs(now)});
}

// A length of the nest's settings and what it is now, as the window shows
// lengths. Where that writes both alike though they differ (1219 mm for a
// 48 in. sheet and for one typed 1219 mm), both are written finer, so the
// question never says a setting moved from a figure to the same figure:
// millimetres with the decimals that tell them apart, else inches in
// decimals.
std::pair<std::string, std::string> ShownApart(const TDXF& dxf, double was, double now) {
  std::pair<std::string, std::string> shown{ShownLength(FloatText(was), dxf.ShownUnits, dxf.ShownHighResolve),
                                            ShownLength(FloatText(now), dxf.ShownUnits, dxf.ShownHighResolve)};
  if (shown.first != shown.second || was == now) return shown;
  const bool mm = dxf.ShownUnits == TUnitMode::Millimetres;
  const double scale = mm ? 1 / InchPerMillimetre : 1;
  for (int digits = mm ? 1 : 3; digits <= 6; ++digits) {
    char a[64], b[64];
    std::snprintf(a, sizeof a, "%.*f", digits, was * scale);
    std::snprintf(b, sizeof b, "%.*f", digits, now * scale);
    shown = {a, b};
    if (shown.first != shown.second) break;
  }
  return shown;
}

// "1 sheet file", "6 sheet files".
std::string Counted(std::size_t n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string NestAgainQuestion(const TDXF& dxf, const std::string& act) {
  if (dxf.NestedFiles.empty()) return {};
  std::string said;
  const double bit = dxf.NestedBitDiameter, kerf = dxf.NestedKerf;
  if (Moved(bit, dxf.BitDiameter) || Moved(kerf, dxf.Kerf)) {
    const auto [bitWas, bitNow] = ShownApart(dxf, bit, dxf.BitDiameter);
    const auto [kerfWas, kerfNow] = ShownApart(dxf, kerf, dxf.Kerf);
    const std::string unit = UnitWord(dxf);
    said = "This nest was laid out for a router bit of " + bitWas + unit + " and a kerf of " + kerfWas + unit +
           ", and Machining is set now to a router bit of " + bitNow + unit + " and a kerf of " + kerfNow + unit;
    if (said.back() != '.') said += '.';
    // A larger bit or kerf takes more than the gap left between two parts;
    // a smaller one only leaves more stock between them than it needs.
    if ((Moved(bit, dxf.BitDiameter) && dxf.BitDiameter > bit) || (Moved(kerf, dxf.Kerf) && dxf.Kerf > kerf))
      said += " Cut with these, a part can cut into the one beside it.";
    else
      said += " The parts stand farther apart than these need: nested again, they may take fewer sheets.";
  }
  for (const TDXF::TNestedSheet& sheet : dxf.NestedSheets) {
    const auto [width, length] = dxf.SheetSizeFor(sheet.Material);
    const bool narrower = Moved(sheet.Width, width) && width < sheet.Width,
               shorter = Moved(sheet.Length, length) && length < sheet.Length;
    if (!Moved(sheet.Width, width) && !Moved(sheet.Length, length)) continue;
    const auto [widthWas, widthNow] = ShownApart(dxf, sheet.Width, width);
    const auto [lengthWas, lengthNow] = ShownApart(dxf, sheet.Length, length);
    if (!said.empty()) said += " ";
    said += "The " + ShownStock(sheet.Material, dxf.ShownUnits, dxf.ShownHighResolve) + " sheet was " + widthWas +
            " x " + lengthWas + UnitWord(dxf) + " for this nest, and is set now to " + widthNow + " x " + lengthNow +
            UnitWord(dxf) + ": " +
            (narrower || shorter ? "parts of the nest can lie past its edge."
                                 : "nested again, the parts may take fewer sheets.");
  }
  if (said.empty()) return {};
  return said + "\r\rNest the parts again with the present settings? (No " + act + " this nest as it is.)";
}

std::string NestedAgainText(const TDXF& dxf, const std::string& act) {
  const bool saves = act == "saves";
  return "The parts were nested again with the present settings: " +
         Counted(dxf.NestedFiles.size(), "sheet", "sheets") + ". Nothing was " + (saves ? "saved" : "printed") +
         " yet: look the new nest over, then press the " + (saves ? "save" : "print") + " button again.";
}

namespace {

constexpr const char* kReverseFolder = "Reverse";

// A name a nest folder's record may hold: a plain file name of the folder,
// or one of its "Reverse" folder. Anything else in a record is not read.
bool NestFolderName(const std::string& name) {
  const std::string prefix = std::string(kReverseFolder) + "/";
  const std::string file = name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name;
  // The record, its lock and their temporaries are the folder's own.
  return IsPlainFileName(file) && file.rfind(kSavedNestRecord, 0) != 0 && !IsTemporaryName(file);
}

// "Oak ply-0.75-3.dxf": a material, "-", its thickness, "-", a sheet
// number, as the nesting names its sheets.
bool SheetFileName(std::string_view name) {
  constexpr std::string_view ext = ".dxf";
  if (name.size() <= ext.size() || name.substr(name.size() - ext.size()) != ext) return false;
  std::string_view stem = name.substr(0, name.size() - ext.size());
  const auto number = [&stem](bool point) {
    std::size_t digits = 0;
    while (!stem.empty() && (std::isdigit(static_cast<unsigned char>(stem.back())) || (point && stem.back() == '.'))) {
      digits += std::isdigit(static_cast<unsigned char>(stem.back())) ? 1 : 0;
      stem.remove_suffix(1);
    }
    if (digits == 0 || stem.empty() || stem.back() != '-') return false;
    stem.remove_suffix(1);
    return true;
  };
  return number(false) && number(true) && !stem.empty();
}

// A name ending in ".dxf", as a machine that is fed the folder reads it.
bool DxfName(std::string_view name) {
  return name.size() > 4 && MatchesMask(name, "*.dxf");
}

std::function<int(const std::string&)>& RemovalFault() {
  static std::function<int(const std::string&)> fault;
  return fault;
}

// The reason of a failed call, as the system words it.
std::string ReasonOf(int error) { return std::error_code(error, std::generic_category()).message(); }

// Removes the file `name` of the open folder `at` (`shown` as the record
// names it); 0, or the error that kept it.
int RemoveIn(int at, const std::string& name, const std::string& shown) {
  if (RemovalFault())
    if (const int fault = RemovalFault()(shown); fault != 0) return fault;
  return ::unlinkat(at, name.c_str(), 0) == 0 ? 0 : errno;
}

// CRC-32 (as zip and PNG count it) of the bytes.
std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char b : bytes) c = table[(c ^ static_cast<unsigned char>(b)) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// A file as a save wrote it into a nest folder: its name there, its size
// and checksum; one line of the folder's record ("name", tab, size, tab, 8
// hex digits). A record of an earlier version named the file alone: what
// it held then is not known (Known false).
struct TWritten {
  std::string Name;
  std::uint64_t Size = 0;
  std::uint32_t Sum = 0;
  bool Known = false;
  bool Holds(const TWritten& now) const { return Known && now.Known && Size == now.Size && Sum == now.Sum; }
};

TWritten WrittenAs(const std::string& name, std::string_view bytes) {
  return {name, static_cast<std::uint64_t>(bytes.size()), Crc32(bytes), true};
}

std::string RecordLine(const TWritten& w) {
  if (!w.Known) return w.Name;
  char sum[16];
  std::snprintf(sum, sizeof sum, "%08x", static_cast<unsigned>(w.Sum));
  return w.Name + "\t" + std::to_string(w.Size) + "\t" + sum;
}

TWritten RecordEntry(const std::string& line) {
  const std::size_t second = line.rfind('\t');
  const std::size_t first = second == std::string::npos || second == 0 ? std::string::npos : line.rfind('\t', second - 1);
  if (first != std::string::npos && first > 0) {
    const char* size = line.data() + first + 1;
    const char* sum = line.data() + second + 1;
    const char* end = line.data() + line.size();
    TWritten w{line.substr(0, first), 0, 0, true};
    const auto [sizeEnd, sizeError] = std::from_chars(size, line.data() + second, w.Size);
    const auto [sumEnd, sumError] = std::from_chars(sum, end, w.Sum, 16);
    if (size != line.data() + second && sizeError == std::errc() && sizeEnd == line.data() + second &&
        end - sum == 8 && sumError == std::errc() && sumEnd == end)
      return w;
  }
  return {line, 0, 0, false};
}

// A descriptor closed with its holder.
struct TOpenFd {
  int Fd = -1;
  explicit TOpenFd(int fd) : Fd(fd) {}
  TOpenFd(const TOpenFd&) = delete;
  TOpenFd& operator=(const TOpenFd&) = delete;
  ~TOpenFd() {
    if (Fd >= 0) ::close(Fd);
  }
};

// The lock a save holds on its nest folder, on a record of its own there
// (MakeOwnRecord, kNestLockKind) that goes when the save ends: one copy of
// the program at a time saves into a folder, taken as a DXF run takes its
// record (LockRunRecord), and a copy that comes meanwhile is turned away
// after a few seconds. It is locked before it stands at its name. Every
// copy finds the lock the same way: at the first name a record of
// kSavedNestLock takes where nothing stands or a lock of the program's
// does; what else stands at such a name (a person's file, a link, a pipe,
// a folder) is passed over, never opened to be written, and never removed.
// A lock another save removed after this copy opened it is no lock any
// more: the lock is taken again on what stands there now.
class TNestFolderLock {
 public:
  enum class TState { Held, Busy, Failed };
  explicit TNestFolderLock(int folder) : Folder_(folder) {}
  TNestFolderLock(const TNestFolderLock&) = delete;
  TNestFolderLock& operator=(const TNestFolderLock&) = delete;
  ~TNestFolderLock() {
    if (Fd_ < 0) return;
    RemoveOwnRecordAt(Folder_, Name_, Fd_);
    ::close(Fd_);
  }
  // With `wait` false, a folder another copy holds is Busy at once.
  TState Take(bool wait = true) {
    for (int tries = 0; tries < 16; ++tries) {
      bool again = false;
      for (unsigned n = 0; n < 100 && !again; ++n) {
        const std::string name = OwnRecordName(kSavedNestLock, n);
        struct stat st {};
        if (::fstatat(Folder_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
          if (errno != ENOENT) {
            Error_ = errno;
            return TState::Failed;
          }
          // Free: this copy's lock, made here or nowhere.
          std::string made;
          const int fd = MakeOwnRecord(
              Folder_, kNestLockKind, {}, [&name](unsigned k) { return k == 0 ? name : std::string(); }, made,
              [](int fd) { return LockRunRecord(fd, false); });
          if (fd >= 0) {
            Fd_ = fd;
            Name_ = made;
            return TState::Held;
          }
          // Another copy took the name meanwhile: looked at again.
          if (errno == EEXIST) {
            again = true;
            continue;
          }
          Error_ = errno;
          return TState::Failed;
        }
        if (!S_ISREG(st.st_mode) || st.st_nlink != 1) continue;
        const TLockLook look = LookAtLock(name, st, wait);
        if (look == TLockLook::Held) return TState::Held;
        if (look == TLockLook::Busy) return TState::Busy;
        if (look == TLockLook::Again) again = true;
      }
      if (!again) {
        Error_ = EEXIST;
        return TState::Failed;
      }
    }
    return TState::Busy;
  }
  int Error() const { return Error_; }

 private:
  enum class TLockLook { Held, Busy, Again, PassedOver };
  // The regular file `name` (`st`): a lock of the program's is taken, where
  // no copy holds it (one a save that did not end left), or it is Busy; one
  // no record of the program's is passed over, unless a copy holds it (a
  // lock a file server makes at its name, its first line not yet in).
  TLockLook LookAtLock(const std::string& name, const struct stat& st, bool wait) {
    // Read and locked, never written: a file this user may not write is a
    // person's, not a lock a copy of the program made.
    const int fd = ::openat(Folder_, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? TLockLook::Again : TLockLook::PassedOver;
    struct stat now {};
    if (::fstat(fd, &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
      ::close(fd);
      return TLockLook::Again;
    }
    char bytes[256];
    const ssize_t n = ::pread(fd, bytes, sizeof bytes, 0);
    const bool own = n > 0 && IsOwnRecord(kNestLockKind, fd, std::string_view(bytes, static_cast<std::size_t>(n)));
    if (!own) {
      const bool held = IsLockHeld(fd);
      ::close(fd);
      return held ? TLockLook::Busy : TLockLook::PassedOver;
    }
    if (!LockRunRecord(fd, wait)) {
      ::close(fd);
      return TLockLook::Busy;
    }
    struct stat at {};
    if (::fstatat(Folder_, name.c_str(), &at, AT_SYMLINK_NOFOLLOW) == 0 && at.st_dev == st.st_dev &&
        at.st_ino == st.st_ino) {
      Fd_ = fd;
      Name_ = name;
      return TLockLook::Held;
    }
    ::close(fd);
    return TLockLook::Again;
  }

  int Folder_;
  int Fd_ = -1;
  int Error_ = 0;
  std::string Name_;
};

// Writes the folder's record anew with `body`: made new as a record of the
// program's (MakeOwnRecord), then put in place of its record there, where
// that is still the file `own` names, and any other record of the
// program's there taken out; `own` names the one left. 0, or the error
// that kept it from being made.
int WriteNestRecord(int folder, std::vector<std::pair<std::string, struct stat>>& own, const std::string& body) {
  std::string made;
  const int fd = MakeOwnRecord(folder, kSavedNestKind, body,
                               [](unsigned n) { return OwnRecordName(kSavedNestRecord, n); }, made);
  if (fd < 0) return errno;
  struct stat st {};
  (void)::fstat(fd, &st);
  ::close(fd);
  std::string at = made;
  for (auto& [name, was] : own) {
    if (at == made && name != made) {
      struct stat now {};
      if (::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == was.st_dev &&
          now.st_ino == was.st_ino && ::renameat(folder, made.c_str(), folder, name.c_str()) == 0) {
        at = name;
        continue;
      }
    }
    if (name != at) RemoveOwnRecordIn(folder, name, was);
  }
  own = {{at, st}};
  return 0;
}

// The names in the open folder `folder`, as it was opened: a link put at
// its path meanwhile is not followed. Nothing for a folder that cannot be
// read.
std::vector<std::string> NamesIn(int folder) {
  std::vector<std::string> names;
  const int fd = folder < 0 ? -1 : ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* const listing = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!listing) {
    if (fd >= 0) ::close(fd);
    return names;
  }
  while (const dirent* e = ::readdir(listing)) {
    const std::string_view n = e->d_name;
    if (n != "." && n != "..") names.emplace_back(n);
  }
  ::closedir(listing);
  return names;
}

// A name of the folder as the words show it: a damaged record may hold a
// name of any length, or with control characters, and the words stay short.
std::string ShownName(const std::string& name) { return ShownText(name, 100); }

// Why a file the program saved stays: the person changed it since.
constexpr const char* kChangedSince = "it was changed since the program saved it";

// What stands at a name of a nest folder ("Reverse/x.dxf" in its Reverse
// folder), looked at without following a link.
struct TLook {
  enum class TIs { Gone, Stays, Goes } Is = TIs::Gone;
  std::string Why;  // why it stays
  TWritten Now;     // what it holds, where it may go
};

// Whether the file `name` may be taken out: a sheet-named file (a DXF file
// in "Reverse") of this folder, not a link, not read-only, that holds what
// one of `written` says was written there. With `written` empty, what it
// holds is not asked; `changed` says why one that holds something else
// stays.
TLook LookAt(int folder, int reverse, const std::string& name, const std::vector<TWritten>& written,
             const char* changed = kChangedSince) {
  const std::string prefix = std::string(kReverseFolder) + "/";
  const bool inReverse = name.compare(0, prefix.size(), prefix) == 0;
  const std::string file = inReverse ? name.substr(prefix.size()) : name;
  const auto stays = [](std::string why) { return TLook{TLook::TIs::Stays, std::move(why), {}}; };
  struct stat st {};
  if (inReverse && reverse < 0) {
    if (::fstatat(folder, kReverseFolder, &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
    return stays(std::string("its folder ") + kReverseFolder + " is " + (S_ISLNK(st.st_mode) ? "a link" : "no folder"));
  }
  const int at = inReverse ? reverse : folder;
  if (::fstatat(at, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? TLook{} : stays("it cannot be looked at (" + ReasonOf(errno) + ")");
  if (S_ISLNK(st.st_mode)) return stays("it is a link");
  if (!S_ISREG(st.st_mode)) return stays(S_ISDIR(st.st_mode) ? "it is a folder" : "it is no file");
  if (inReverse ? !DxfName(file) : !SheetFileName(file))
    return stays(inReverse ? "it is no DXF file" : "it is not named as the program names a nest's sheets");
  if (st.st_nlink > 1) return stays("it is a link: the file has another name too");
  // Read-only by its permissions. A file the file system holds (immutable,
  // EPERM) or a read-only file system is no choice of the person's: its
  // removal is tried, fails, and the next save tries again.
  if ((st.st_mode & 0222) == 0 ||
      (::faccessat(at, file.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0 && errno == EACCES))
    return stays("it is read-only");
  const std::optional<std::string> bytes = ReadWholeFileIn(at, file);
  if (!bytes) return stays("it cannot be read");
  TLook look{TLook::TIs::Goes, {}, WrittenAs(name, *bytes)};
  if (!written.empty() &&
      std::none_of(written.begin(), written.end(), [&](const TWritten& w) { return w.Holds(look.Now); }))
    return stays(changed);
  return look;
}

// What stands at a name of a nest folder, looked at without following a
// link, in a few words that differ when it does: nothing, a file by its
// size and checksum, or anything else by its kind and inode.
std::string Standing(int folder, int reverse, const std::string& name) {
  const std::string prefix = std::string(kReverseFolder) + "/";
  const bool inReverse = name.compare(0, prefix.size(), prefix) == 0;
  const int at = inReverse ? reverse : folder;
  const std::string file = inReverse ? name.substr(prefix.size()) : name;
  struct stat st {};
  if (at < 0 || ::fstatat(at, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
  if (S_ISREG(st.st_mode))
    if (const std::optional<std::string> bytes = ReadWholeFileIn(at, file))
      return RecordLine(WrittenAs(name, *bytes));
  return "other\t" + std::to_string(st.st_mode) + "\t" + std::to_string(st.st_ino);
}

}  // namespace

void SetNestRemovalFault(std::function<int(const std::string&)> fault) { RemovalFault() = std::move(fault); }

void RemoveLeftoverNestCopies(const std::string& nestSavePath) {
  if (nestSavePath.empty()) return;
  const TOpenFd base(::open(nestSavePath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (base.Fd < 0) return;
  for (const std::string& name : NamesIn(base.Fd)) {
    const TOpenFd nest(::openat(base.Fd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (nest.Fd < 0) continue;
    // A save that ended while it put its files in place is finished, so the
    // folder holds that nest whole; its copies wait for it. A folder
    // another copy is saving into now is left to it.
    if (!FindOwnRecords(nest.Fd, kNestSaveRecord, kReplacementKind).empty()) {
      TNestFolderLock lock(nest.Fd);
      if (lock.Take(false) != TNestFolderLock::TState::Held) continue;
      if (!FinishReplacementIn(nest.Fd, fs::path(nestSavePath) / name, kNestSaveRecord)) continue;
    }
    (void)RemoveLeftoverTemporariesIn(nest.Fd);
    const TOpenFd reverse(::openat(nest.Fd, kReverseFolder, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (reverse.Fd >= 0) (void)RemoveLeftoverTemporariesIn(reverse.Fd);
  }
}

TNestMessage SaveNest(const TDXF& dxf, const TAskOrCancel& ask) {
  const std::string source = dxf.DXFProject.empty() ? dxf.DXFName : dxf.DXFProject;
  if (dxf.NestSavePath.empty())
    return {TNestMessageKind::Information,
            "Please select a DXF folder path to save to: choose DXF Nesting Export Path in the Cut List menu."};
  // A save leaves in the folder the files of this nest alone: with no
  // sheet there is no nest to save, and nothing there is taken out.
  if (dxf.NestedFiles.empty()) return ShowNestMessage(dxf);
  // The name may come with a folder; only its file name without the
  // extension names the target, one level below the save folder.
  std::string name = source;
  if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  // Control characters too: a NUL cuts the folder's name short on the disk
  // and a line break makes a folder no listing shows whole.
  const bool control = std::any_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
  const bool unsafe = name.empty() || name == "." || name == ".." || name.find(':') != std::string::npos ||
                      name.find_first_of("*?\"<>|") != std::string::npos || name.front() == ' ' ||
                      name.back() == ' ' || control;
  if (unsafe)
    return {TNestMessageKind::Error, "The nest cannot be saved: \"" + source + "\" gives no folder name to save to."};

  // The files of this nest, by their names in the folder, and the bytes
  // each copy holds: a copy loads the sheet as text lines and writes them
  // with CRLF line ends. Only a file this run wrote, as it wrote it, is
  // taken: one its write did not reach (an old sheet left at the name by a
  // write that failed), or changed or taken out of the DXF folder since, is
  // named as not saved, and not a byte of it is copied.
  struct TSaved {
    std::string From, Name, Bytes;
    bool Kept = false;  // a file changed by hand stands at its name, and stays
  };
  std::vector<TSaved> files;
  std::set<std::string> names;
  std::vector<std::pair<std::string, std::string>> notSaved;  // the run's file as its folder names it, why
  // Of them, the ones this run wrote and kept (by their place in notSaved),
  // with what a copy of them as the run wrote them holds.
  std::vector<std::pair<std::size_t, TWritten>> copiedBefore;
  std::size_t sheetsNotSaved = 0, reverseNotSaved = 0;
  const std::string out = dxf.OutputFolder().string();
  const auto add = [&](const std::string& from, const std::string& in) {
    const std::string file = fs::path(from).filename().string();
    TWrittenState state = TWrittenState::NotWritten;
    const std::optional<std::string> bytes =
        file.empty() || file == "." || file == ".." ? std::nullopt : dxf.Files.ReadAsWritten(from, &state);
    // What a copy holds: the run's lines with CRLF line ends.
    const auto copied = [](std::string_view written) {
      std::string copy;
      for (std::string_view rest = written, line; NextLine(rest, line);) {
        copy += line;
        copy += "\r\n";
      }
      return copy;
    };
    const std::string name = in.empty() ? file : in + "/" + file;
    if (!bytes) {
      const bool inOut = from.size() > out.size() + 1 && from.compare(0, out.size(), out) == 0 && from[out.size()] == '/';
      notSaved.emplace_back(inOut ? from.substr(out.size() + 1) : from,
                            state == TWrittenState::Changed ? "it was changed since the DXF run wrote it"
                            : state == TWrittenState::Gone  ? "it was taken out since the DXF run wrote it"
                                                            : "the DXF run could not write it");
      // A copy an earlier save of this nest made of it, as the run wrote
      // it, is this nest's still: looked for once the folder is open.
      if (const std::optional<std::string> written = dxf.Files.WrittenBytes(from))
        if (state != TWrittenState::NotWritten) copiedBefore.emplace_back(notSaved.size() - 1, WrittenAs(name, copied(*written)));
      return false;
    }
    TSaved saved{from, name, copied(*bytes)};
    names.insert(saved.Name);
    files.push_back(std::move(saved));
    return true;
  };
  for (const std::string& line : dxf.NestedFiles)
    if (!add(GetField(line, 0, ','), "")) ++sheetsNotSaved;
  for (const std::string& entry : dxf.Files.ReverseList)
    if (!add(entry, kReverseFolder)) ++reverseNotSaved;
  const auto notSavedList = [&] {
    std::string list;
    for (const auto& [name, why] : notSaved) {
      list += '\r';
      list += ShownName(name);
      list += ": ";
      list += why;
      list += '.';
    }
    return list;
  };
  // No sheet to save: nothing in the folder is written or taken out.
  if (sheetsNotSaved == dxf.NestedFiles.size())
    return {TNestMessageKind::Error, "The nest was not saved: no sheet of it stands in " + out +
                                         " as the DXF run wrote it:" + notSavedList() +
                                         "\r\rNothing was written or taken out."};
  const fs::path base(dxf.NestSavePath);
  const fs::path target = base / name;
  std::error_code ec;
  if (!fs::is_directory(base, ec))
    return {TNestMessageKind::Error, "The save folder " + dxf.NestSavePath + " does not exist."};
  fs::create_directory(target, ec);
  if (!fs::is_directory(target, ec)) return {TNestMessageKind::Error, "Cannot create the folder " + target.string() + "."};
  // Files are written and removed in the nest's own folder only, never
  // through a link that leads elsewhere.
  const auto outside = [](const fs::path& folder, const fs::path& in) {
    return TNestMessage{TNestMessageKind::Error, "The nest was not saved: the folder " + folder.string() +
                                                     " leads outside " + in.string() + "."};
  };
  if (!IsInsideFolder(base, target)) return outside(target, base);
  const fs::path reverse = target / kReverseFolder;
  if (!dxf.Files.ReverseList.empty()) {
    fs::create_directory(reverse, ec);
    if (!fs::is_directory(reverse, ec))
      return {TNestMessageKind::Error, "Cannot create the folder " + reverse.string() + "."};
    if (!IsInsideFolder(target, reverse)) return outside(reverse, target);
  }

  // Everything below is done in the folder as opened here, never through a
  // link put at its name meanwhile.
  const TOpenFd folder(::open(target.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  const auto cannotWrite = [&](int error) {
    return TNestMessage{TNestMessageKind::Error, "The nest was not saved: the folder " + target.string() +
                                                     " cannot be written in (" + ReasonOf(error) + ")."};
  };
  if (folder.Fd < 0) return cannotWrite(errno);
  TNestFolderLock lock(folder.Fd);
  switch (lock.Take()) {
    case TNestFolderLock::TState::Held:
      break;
    case TNestFolderLock::TState::Busy:
      return {TNestMessageKind::Error, "The nest was not saved: another copy of the program is saving a nest into the "
                                       "folder " +
                                           target.string() + " now. Save again once it is done."};
    case TNestFolderLock::TState::Failed:
      return cannotWrite(lock.Error());
  }
  // A save that ended while it put its files in place is finished first:
  // the folder holds that nest whole before anything is looked at.
  if (const FileResult finished = FinishReplacementIn(folder.Fd, target, kNestSaveRecord); !finished)
    return {TNestMessageKind::Error, "The nest was not saved: the save into the folder " + target.string() +
                                         " that ended before its files were all in place could not be finished. " +
                                         finished.Error + " Nothing was written or taken out."};
  const TOpenFd reverseFd(::openat(folder.Fd, kReverseFolder, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));

  // A folder standing at a name this nest writes cannot be written over:
  // said before anything changes, and why.
  const auto folderAt = [&](const std::string& name) {
    const std::string prefix = std::string(kReverseFolder) + "/";
    const bool inReverse = name.compare(0, prefix.size(), prefix) == 0;
    const int at = inReverse ? reverseFd.Fd : folder.Fd;
    struct stat st {};
    return at >= 0 && ::fstatat(at, (inReverse ? name.substr(prefix.size()) : name).c_str(), &st,
                                AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
  };
  // A sheet the run wrote and that changed since in the DXF folder is not
  // saved; where an earlier save of this very nest copied it as the run
  // wrote it, that copy is this nest's, and stays as it is, named in the
  // record.
  std::vector<TWritten> keptCopies;
  for (const auto& [at, copy] : copiedBefore) {
    if (LookAt(folder.Fd, reverseFd.Fd, copy.Name, {copy}).Is != TLook::TIs::Goes) continue;
    names.insert(copy.Name);
    keptCopies.push_back(copy);
    notSaved[at].second += "; the copy saved there before as the run wrote it stays";
  }
  for (const TSaved& f : files)
    if (folderAt(f.Name))
      return {TNestMessageKind::Error, "The nest was not saved: a folder stands at " + (target / f.Name).string() +
                                           ", where this nest's file of that name goes. Nothing was written or "
                                           "taken out: move or rename that folder, then save again."};

  // What an earlier save left there that this nest does not write again.
  // The record names what the program wrote there and what each file
  // held: a file that still holds it goes; one changed since, made
  // read-only, a link or not named as a sheet is the person's and stays.
  // The record itself is read only where it is a file of the folder.
  std::vector<TWritten> goes, asked, carried;
  std::vector<std::pair<std::string, std::string>> staying;  // name, why
  // Every name the record holds, and whether it is a record of this
  // version, which names what each file held.
  std::set<std::string> recorded;
  bool recordHoldsSums = false;
  // Only the program's own records (their first line ties them to it): a
  // person's file at the record's name, a link, a pipe or a folder there,
  // or a record of an earlier version, is neither read nor written, and the
  // folder counts as one without a record.
  std::vector<std::pair<std::string, struct stat>> ownRecords;
  std::string recordText;
  for (const std::string& n : FindOwnRecords(folder.Fd, kSavedNestRecord, kSavedNestKind)) {
    struct stat st {};
    if (const std::optional<std::string> text = ReadOwnRecordIn(folder.Fd, n, kSavedNestKind, &st)) {
      ownRecords.emplace_back(n, st);
      recordText += *text;
      if (!recordText.empty() && recordText.back() != '\n') recordText += "\r\n";
    }
  }
  const bool hasRecord = !ownRecords.empty();
  if (hasRecord) {
    const std::optional<std::string> text = recordText;
    recordHoldsSums = true;
    std::vector<std::string> order;
    std::vector<std::vector<TWritten>> sums;
    for (const std::string& line : SplitLines(*text)) {
      const TWritten w = RecordEntry(line);
      if (!NestFolderName(w.Name)) continue;
      recorded.insert(w.Name);
      // Written again by this save: what it held before is kept in the
      // record until the copy is in place.
      if (names.count(w.Name) != 0) {
        if (w.Known) carried.push_back(w);
        continue;
      }
      const std::size_t at = static_cast<std::size_t>(std::find(order.begin(), order.end(), w.Name) - order.begin());
      if (at == order.size()) {
        order.push_back(w.Name);
        sums.emplace_back();
      }
      if (w.Known) sums[at].push_back(w);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
      const TLook look = LookAt(folder.Fd, reverseFd.Fd, order[i], sums[i]);
      if (look.Is == TLook::TIs::Stays) staying.emplace_back(order[i], look.Why);
      // A name an earlier version recorded alone: what the file held
      // then is not known, so the person is asked.
      if (look.Is == TLook::TIs::Goes) (sums[i].empty() ? asked : goes).push_back(look.Now);
    }
  } else {
    // A folder with no record: sheets saved before the program kept one,
    // or files of someone else's. Only sheet names are offered, and only a
    // person's answer takes them out.
    const auto look = [&](int in, const std::string& prefix, bool sheets) {
      for (const std::string& file : NamesIn(in)) {
        const std::string n = prefix + file;
        if (names.count(n) != 0 || !NestFolderName(n) || !(sheets ? SheetFileName(file) : DxfName(file))) continue;
        const TLook l = LookAt(folder.Fd, reverseFd.Fd, n, {});
        if (l.Is == TLook::TIs::Stays) staying.emplace_back(n, l.Why);
        if (l.Is == TLook::TIs::Goes) asked.push_back(l.Now);
      }
    };
    look(folder.Fd, "", true);
    if (reverseFd.Fd >= 0) look(reverseFd.Fd, std::string(kReverseFolder) + "/", false);
  }
  std::sort(asked.begin(), asked.end(), [](const TWritten& a, const TWritten& b) { return a.Name < b.Name; });

  // What stood at each name this nest writes as a question was put, the
  // files a question named as they stood when it showed them: one changed
  // while a question is open is not written over, whatever the answer.
  std::map<std::string, std::string> shown;
  const auto showing = [&](const std::string& name) { shown[name] = Standing(folder.Fd, reverseFd.Fd, name); };
  const auto questioned = [&] {
    if (shown.empty())
      for (const TSaved& f : files) showing(f.Name);
  };

  // The question names every file a Yes takes out; the box scrolls where
  // they are many.
  const std::size_t answeredFrom = goes.size();
  if (!asked.empty()) {
    questioned();
    std::string question = "The folder " + target.string() + " holds " +
                           Counted(asked.size(), "DXF file", "DXF files") +
                           " named as the program names a nest's files that are not of this nest, perhaps of a "
                           "nest saved there before:";
    for (const TWritten& w : asked) question += "\r" + ShownName(w.Name);
    question += "\r\rTake " + std::string(asked.size() == 1 ? "it" : "them") +
                " out? (No keeps " + (asked.size() == 1 ? "it" : "them") + " beside this nest.)";
    const TBoxButton answer = ask ? ask(question) : TBoxButton::No;
    if (answer == TBoxButton::None) return {};
    if (answer == TBoxButton::Yes) goes.insert(goes.end(), asked.begin(), asked.end());
  }

  // A file at a name this nest writes that the program saved there and the
  // person changed since (corrected by hand, say), or that a record naming
  // what the program saved there does not name, is theirs: it is written
  // over only on their word. No answer saves nothing.
  const auto theirs = [&](const TSaved& f) -> std::string {
    std::vector<TWritten> sums;
    for (const TWritten& w : carried)
      if (w.Name == f.Name) sums.push_back(w);
    if (!sums.empty()) {
      const TLook look = LookAt(folder.Fd, reverseFd.Fd, f.Name, sums);
      return look.Is == TLook::TIs::Stays && look.Why == kChangedSince ? kChangedSince : "";
    }
    if (!recordHoldsSums || recorded.count(f.Name) != 0) return {};
    const bool inReverse = f.Name.compare(0, std::strlen(kReverseFolder) + 1, std::string(kReverseFolder) + "/") == 0;
    const int at = inReverse ? reverseFd.Fd : folder.Fd;
    struct stat st {};
    const std::string file = fs::path(f.Name).filename().string();
    return at >= 0 && ::fstatat(at, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
               ? "the program did not save it there"
               : "";
  };
  std::vector<std::pair<std::string, std::string>> notOurs;  // name, why
  std::set<std::string> approved;                              // written over on the person's word
  for (const TSaved& f : files)
    if (std::string why = theirs(f); !why.empty()) notOurs.emplace_back(f.Name, why);
  if (!notOurs.empty()) {
    questioned();
    for (const auto& n : notOurs) showing(n.first);
    const bool one = notOurs.size() == 1;
    std::string question = "The folder " + target.string() + " holds " + Counted(notOurs.size(), "file", "files") +
                           (one ? " at a name" : " at names") + " this nest's files take that the program did not "
                           "save there as " + (one ? "it stands" : "they stand") + ":";
    for (const auto& [n, why] : notOurs) question += "\r" + ShownName(n) + ": " + why + ".";
    question += std::string("\r\rWrite this nest's ") + (one ? "file over it" : "files over them") + "? (No keeps " +
                (one ? "it, and this nest's file of that name is" : "them, and this nest's files of those names are") +
                " not saved.)";
    const TBoxButton answer = ask ? ask(question) : TBoxButton::No;
    if (answer == TBoxButton::None) return {};
    if (answer != TBoxButton::Yes) {
      const auto named = [&](const std::string& name) {
        return std::any_of(notOurs.begin(), notOurs.end(), [&](const auto& n) { return n.first == name; });
      };
      for (TSaved& f : files)
        if (named(f.Name)) f.Kept = true;
      // Not the program's any more: the record no longer names them.
      carried.erase(std::remove_if(carried.begin(), carried.end(), [&](const TWritten& w) { return named(w.Name); }),
                    carried.end());
    } else {
      for (const auto& n : notOurs) approved.insert(n.first);
      notOurs.clear();
    }
  }

  // The record names every file this save makes or takes out, and what it
  // holds, before any is made or taken out: a save cut short leaves none
  // unnamed, and the next save takes out what this one did not.
  std::vector<TWritten> made;
  for (const TSaved& f : files)
    if (!f.Kept) made.push_back(WrittenAs(f.Name, f.Bytes));
  // Each file and what it holds once: a save that writes a file again as
  // it was written before, and fails, would name it twice, and every such
  // save once more.
  const auto recordOf = [](const std::vector<TWritten>& first, const std::vector<TWritten>& rest) {
    std::vector<std::string> lines;
    std::set<std::string> named;
    for (const std::vector<TWritten>* part : {&first, &rest})
      for (const TWritten& w : *part)
        if (std::string line = RecordLine(w); named.insert(line).second) lines.push_back(std::move(line));
    return TextListBytes(lines);
  };
  made.insert(made.end(), keptCopies.begin(), keptCopies.end());
  std::vector<TWritten> before = carried;
  before.insert(before.end(), goes.begin(), goes.end());
  if (const int failed = WriteNestRecord(folder.Fd, ownRecords, recordOf(made, before)); failed != 0)
    return cannotWrite(failed);

  // Copies a save cut short left under temporary names go now, those its
  // record of temporaries names alone: no other copy of the program writes
  // there while this one holds the folder.
  (void)RemoveLeftoverTemporariesIn(folder.Fd);
  if (reverseFd.Fd >= 0) (void)RemoveLeftoverTemporariesIn(reverseFd.Fd);

  // Each written in the folder as it was opened, through a temporary file
  // and a rename there: a link put at the folder's name meanwhile leads
  // none of them elsewhere. A nest's files belong together: all of them are
  // written first, then put in place together through a commit record, so
  // a save that ends on the way leaves the nest saved there before, or,
  // finished by the next start or save, this one whole.
  const std::string reversePrefix = std::string(kReverseFolder) + "/";
  std::vector<TReplacedFile> group;
  for (TSaved& f : files) {
    if (f.Kept) continue;
    // Changed by hand since it was looked at, or made there since: it
    // stays as well.
    if (approved.count(f.Name) == 0)
      if (std::string why = theirs(f); !why.empty()) {
        notOurs.emplace_back(f.Name, std::move(why));
        f.Kept = true;
        continue;
      }
    // Changed while a question was open, the one a Yes was given for
    // included: the person's last word on it was not about this.
    if (const auto was = shown.find(f.Name);
        was != shown.end() && Standing(folder.Fd, reverseFd.Fd, f.Name) != was->second) {
      notOurs.emplace_back(f.Name, "it was changed while the question was open");
      f.Kept = true;
      continue;
    }
    group.push_back({f.Name, f.Bytes});
  }
  // Refused as WriteFileAtomic refuses, and told with the system's reason.
  TGroupFailure failure;
  if (const FileResult r = ReplaceFilesTogetherIn(folder.Fd, target, kNestSaveRecord, group, TDurability::Remade,
                                                  &failure);
      !r)
    return {TNestMessageKind::Error, "The nest was not saved: " + (target / failure.Name).string() +
                                         " could not be copied." + failure.Reason + " Nothing was written or taken out."};

  // This nest is in place: the older files go, each looked at again just
  // before it goes. One that cannot be removed stays named in the record,
  // and the next save takes it out.
  std::size_t removed = 0, answered = 0;
  std::vector<TWritten> notRemoved;
  for (std::size_t i = 0; i < goes.size(); ++i) {
    const TWritten& w = goes[i];
    const TLook look = i < answeredFrom ? LookAt(folder.Fd, reverseFd.Fd, w.Name, {w})
                                        : LookAt(folder.Fd, reverseFd.Fd, w.Name, {w}, "it was changed since the question");
    if (look.Is == TLook::TIs::Gone) continue;
    if (look.Is == TLook::TIs::Stays) {
      staying.emplace_back(w.Name, look.Why);
      continue;
    }
    const std::string prefix = std::string(kReverseFolder) + "/";
    const bool inReverse = w.Name.compare(0, prefix.size(), prefix) == 0;
    if (const int error = RemoveIn(inReverse ? reverseFd.Fd : folder.Fd,
                                   inReverse ? w.Name.substr(prefix.size()) : w.Name, w.Name);
        error != 0) {
      staying.emplace_back(w.Name, "it could not be taken out (" + ReasonOf(error) + "); the next save tries again");
      notRemoved.push_back(w);
      continue;
    }
    ++(i < answeredFrom ? removed : answered);
  }
  // A "Reverse" folder this nest does not use goes once it is empty.
  if (dxf.Files.ReverseList.empty() && !goes.empty()) ::unlinkat(folder.Fd, kReverseFolder, AT_REMOVEDIR);
  made.erase(std::remove_if(made.begin(), made.end(),
                            [&](const TWritten& w) {
                              return std::any_of(files.begin(), files.end(),
                                                 [&](const TSaved& f) { return f.Kept && f.Name == w.Name; });
                            }),
             made.end());
  // Named now: this nest's files, and what could not be taken out.
  (void)WriteNestRecord(folder.Fd, ownRecords, recordOf(made, notRemoved));

  // The DXF files beside this nest, which a machine fed the folder would
  // read as well: the folder holds this nest alone only without them.
  std::vector<std::string> others;
  const auto beside = [&](int in, const std::string& prefix) {
    for (const std::string& file : NamesIn(in)) {
      const std::string n = prefix + file;
      if (names.count(n) != 0 || !DxfName(n)) continue;
      if (std::none_of(staying.begin(), staying.end(), [&](const auto& s) { return s.first == n; }))
        others.push_back(n);
    }
  };
  beside(folder.Fd, "");
  const TOpenFd reverseNow(::openat(folder.Fd, kReverseFolder, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (reverseNow.Fd >= 0) beside(reverseNow.Fd, std::string(kReverseFolder) + "/");
  // A link at "Reverse" may lead to DXF files a machine fed the folder
  // reads as well; the program neither looks nor writes there.
  struct stat reverseAt {};
  const bool reverseLink = ::fstatat(folder.Fd, kReverseFolder, &reverseAt, AT_SYMLINK_NOFOLLOW) == 0 &&
                           S_ISLNK(reverseAt.st_mode);
  std::sort(others.begin(), others.end());
  std::sort(staying.begin(), staying.end());
  std::size_t kept = 0, keptSheets = 0;
  for (const TSaved& f : files)
    if (f.Kept) {
      ++kept;
      if (f.Name.compare(0, reversePrefix.size(), reversePrefix) != 0) ++keptSheets;
    }
  const bool alone = staying.empty() && others.empty() && kept == 0 && !reverseLink;

  std::string said = "DXF files have been saved to:\r\r" + target.string() + "\r\r" +
                     Counted(dxf.NestedFiles.size() - sheetsNotSaved - keptSheets, "sheet file", "sheet files") +
                     " of this nest";
  if (!dxf.Files.ReverseList.empty())
    said += ", and " +
            Counted(dxf.Files.ReverseList.size() - reverseNotSaved - (kept - keptSheets), "reverse-side file",
                    "reverse-side files") +
            " in " + kReverseFolder;
  said += ".";
  if (!notSaved.empty()) said += "\r\rNot saved:" + notSavedList();
  if (kept > 0) {
    const bool one = kept == 1;
    said += "\r\rNot written over, and this nest's " +
            std::string(one ? "file of that name was" : "files of those names were") + " not saved:";
    for (const auto& [n, why] : notOurs) said += "\r" + ShownName(n) + ": " + why + ".";
  }
  const char* const holdsAlone = ": the folder holds this nest alone.";
  if (removed > 0)
    said += "\r\r" + Counted(removed, "file", "files") + " of the nest saved there before " +
            (removed == 1 ? "was" : "were") + " taken out" + (alone && answered == 0 ? holdsAlone : ".");
  if (answered > 0)
    said += "\r\r" + Counted(answered, "DXF file", "DXF files") + " named in the question " +
            (answered == 1 ? "was" : "were") + " taken out" + (alone ? holdsAlone : ".");
  if (!staying.empty()) {
    said += "\r\rNot taken out:";
    for (const auto& [name, why] : staying) said += "\r" + ShownName(name) + ": " + why + ".";
  }
  if (!others.empty()) {
    said += "\r\r" + Counted(others.size(), "other DXF file stays", "other DXF files stay") +
            " in the folder beside this nest:";
    for (const std::string& n : others) said += "\r" + ShownName(n);
  }
  if (reverseLink)
    said += std::string("\r\r") + kReverseFolder +
            " in the folder is a link: the program neither looked nor wrote where it leads, and what is there stays "
            "beside this nest.";
  return {TNestMessageKind::Information, said};
}

TPrinterMetrics PreparePrinter(IPrinter& printer, const TTextFont& font, const TLabelFormat& format) {
  TPrinterMetrics m;
  m.PageHeight = printer.PageHeight();
  m.PageWidth = printer.PageWidth();
  m.FontSize = font.Size;
  printer.SetFont(font);
  const int pitch = m.FontSize + format.LineSpacing;
  // A pitch of 0 or below, or above the page, still prints a line a page.
  m.LinesPerPage = pitch > 0 ? std::max(1, m.PageHeight / pitch) : 1;
  m.LineHeight = m.PageHeight / m.LinesPerPage;
  m.X = format.Column1X;
  m.Y = format.Top;
  return m;
}

namespace {
// The step from one printed line's top to the next, of a label or under a
// sheet: the label format's pitch, and at least the letters' own height
// (the font's size, 600 units to the inch), so that a small spacing, or
// none, never prints the lines over each other.
int CaptionStep(int lineHeight, int fontSize) {
  return std::max(lineHeight + fontSize, static_cast<int>(std::ceil(fontSize * kPrinterUnitsPerInch / 72.0)));
}
}  // namespace

void PrintLabels(IPrinter& printer, const std::vector<std::string>& labels, const TTextFont& font,
                 const TLabelFormat& format) {
  if (labels.empty()) return;
  printer.BeginDoc();
  TPrinterMetrics m = PreparePrinter(printer, font, format);
  // The font shrinks where a label line would run off the paper: in the
  // second column, once there are labels for it.
  const bool twoColumns = labels.size() > 4 * 15;
  const double scale =
      FitTextToPage(printer, labels, twoColumns ? std::max(format.Column1X, format.Column2X) : format.Column1X);
  int onPage = 0;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    printer.TextOut(m.X, m.Y, labels[i]);
    if (i % 4 != 3) {
      m.Y += CaptionStep(m.LineHeight, m.FontSize);
      continue;
    }
    m.Y += CaptionStep(m.LineHeight, m.FontSize) + format.LabelGap;
    ++onPage;
    if (onPage == 15) {
      m.X = format.Column2X;
      m.Y = format.Top;
    } else if (onPage == 30) {
      onPage = 0;
      m.X = format.Column1X;
      m.Y = format.Top;
      printer.EndDoc();
      // A new page only when a label is left for it.
      if (i + 1 < labels.size()) {
        printer.BeginDoc();
        printer.SetFont(font);
        printer.SetFontScale(scale);
      } else {
        return;
      }
    }
  }
  printer.EndDoc();
}

namespace {

// "1:12" for 50 printer units an inch; one decimal where it is not whole.
std::string ScaleText(double unitsPerInch) {
  const double ratio = kPrinterUnitsPerInch / unitsPerInch;
  char text[32];
  if (std::fabs(ratio - std::round(ratio)) < 0.05) std::snprintf(text, sizeof text, "1:%.0f", ratio);
  else std::snprintf(text, sizeof text, "1:%.1f", ratio);
  return text;
}

// The sheet's own lines of text under it: stock and size, project, scale.
constexpr int kSheetCaptionLines = 3;

}  // namespace

TSheetPrintScale SheetPrintScale(int pageWidth, int pageHeight, const TSheetPage& page, const TTextFont& captionFont,
                                 const TLabelFormat& format, int captionLines) {
  TSheetPrintScale s;
  s.UnitsPerInch = format.PrintScale;
  if (format.PrintScale <= 0 || !(page.LengthInches > 0) || !(page.WidthInches > 0)) return s;
  // The captions' pitch as PreparePrinter finds it, and the height of
  // their last line's letters.
  const int pitch = captionFont.Size + format.LineSpacing;
  const int linesPerPage = pitch > 0 ? std::max(1, pageHeight / pitch) : 1;
  const int lineHeight = pageHeight / linesPerPage;
  const int letters = static_cast<int>(std::ceil(captionFont.Size * kPrinterUnitsPerInch / 72.0 * 1.25));
  const int captions = lineHeight + (std::max(1, captionLines) - 1) * CaptionStep(lineHeight, captionFont.Size) + letters;
  // The sheet starts 25 units in from the left and 5 from the top; as much
  // is left on its right. Captions that could never fit a page do not
  // shrink the sheet to nothing.
  const double across = (pageWidth - 2 * 25) / page.LengthInches;
  const int down = pageHeight - 5 - captions > 0 ? pageHeight - 5 - captions : pageHeight - 5;
  const double fit = std::min(across, down / page.WidthInches);
  if (fit > 0 && fit < s.UnitsPerInch) {
    s.UnitsPerInch = fit;
    s.Reduced = true;
  }
  return s;
}

void PrintSheet(IPrinter& printer, const TSheetPage& shown, const std::string& sheetBytes, const std::string& project,
                const TTextFont& sheetFont, const TTextFont& captionFont, const TLabelFormat& format,
                const std::string& notice) {
  if (format.PrintScale <= 0) return;
  std::vector<std::string> caption;
  if (!notice.empty()) caption.push_back(notice);
  // The whole sheet on the page the print goes to: at the print scale of
  // the label format where it fits, else smaller, its texts and their
  // offset with it, so that a label stays where it stood on its part.
  const TSheetPrintScale fitted = SheetPrintScale(printer.PageWidth(), printer.PageHeight(), shown, captionFont, format,
                                                  static_cast<int>(caption.size()) + kSheetCaptionLines);
  const double shrink = fitted.UnitsPerInch / format.PrintScale;
  const double scale = 1.0 / (fitted.Reduced ? fitted.UnitsPerInch : format.PrintScale);
  TSheetPage page = shown;
  page.WidthPixels = Pixels(page.WidthInches, scale);
  page.LengthPixels = Pixels(page.LengthInches, scale);
  printer.BeginDoc();
  PreparePrinter(printer, sheetFont, format);
  if (fitted.Reduced) printer.SetFontScale(shrink);
  DrawSheet(sheetBytes, page, scale, false,
            fitted.Reduced ? static_cast<int>(std::lround(format.TextOffset * shrink)) : format.TextOffset, printer);
  const TPrinterMetrics m = PreparePrinter(printer, captionFont, format);
  const int y = page.WidthPixels + m.LineHeight;
  const std::string scaleText =
      fitted.Reduced ? "Scale: " + ScaleText(fitted.UnitsPerInch) + ", made smaller than the print scale " +
                           std::to_string(format.PrintScale) + " of LableFormat.txt (" +
                           ScaleText(format.PrintScale) + ") to fit the whole sheet on the page"
                     : "Scale: " + ScaleText(format.PrintScale) + ", the print scale " +
                           std::to_string(format.PrintScale) + " of LableFormat.txt";
  caption.push_back(page.MaterialShown + "  Sheet: " + page.Number + "  Width: " + page.WidthShown +
                    "  Length: " + page.LengthShown + "  Nest Yield: " + page.Yield);
  caption.push_back("Project: " + StripExtension(project));
  caption.push_back(scaleText);
  FitTextToPage(printer, caption, 25);
  for (std::size_t line = 0; line < caption.size(); ++line)
    printer.TextOut(25, y + static_cast<int>(line) * CaptionStep(m.LineHeight, m.FontSize), caption[line]);
  printer.EndDoc();
}

}  // namespace trevona
