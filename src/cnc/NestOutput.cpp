#include "cnc/NestOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "cnc/DxfEntities.h"
#include "platform/FileDurability.h"
#include "platform/Files.h"
#include "platform/NumberText.h"

namespace trevona {

namespace fs = std::filesystem;

namespace {

bool WholeNumber(const std::string& field, int& out) {
  const std::string text(Trim(field));
  if (text.empty() || text.size() > 9) return false;
  std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (i == text.size()) return false;
  for (std::size_t j = i; j < text.size(); ++j)
    if (text[j] < '0' || text[j] > '9') return false;
  out = std::atoi(text.c_str());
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
  TLabelFormat f = format;
  int* const targets[] = {&f.Top, &f.LabelGap, &f.LineSpacing, &f.TextOffset, &f.ScreenScale, &f.PrintScale};
  bool ok = lines.size() >= 7 && WholeNumber(GetField(lines[0], 1, ','), f.Column1X) &&
            WholeNumber(GetField(lines[0], 2, ','), f.Column2X);
  for (int i = 0; ok && i < 6; ++i) ok = WholeNumber(GetField(lines[i + 1], 1, ','), *targets[i]);
  if (!ok) return {TNestMessageKind::Information, kWholeNumbers};
  for (const TLabelValue& v : kLabelValues) {
    const int value = f.*v.Field;
    if (value < v.Least || value > v.Most)
      return {TNestMessageKind::Information, "The " + std::string(v.Name) + " " + std::to_string(value) +
                                                 " (line " + std::to_string(v.Line) +
                                                 " of LableFormat.txt) must lie between " + std::to_string(v.Least) +
                                                 " and " + std::to_string(v.Most) + " " + v.Unit + "."};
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
  return IsPlainFileName(file) && file != kSavedNestRecord && !IsTemporaryName(file);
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

// Whether something (a file, or a link) stands at `path`, not followed.
bool Stands(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

}  // namespace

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

  // The files of this nest, by their names in the folder.
  struct TSaved {
    std::string From, Name;
  };
  std::vector<TSaved> files;
  std::set<std::string> names;
  const auto add = [&](const std::string& from, const std::string& folder) {
    const std::string file = fs::path(from).filename().string();
    files.push_back({from, folder.empty() ? file : folder + "/" + file});
    names.insert(files.back().Name);
  };
  for (const std::string& line : dxf.NestedFiles) add(GetField(line, 0, ','), "");
  for (const std::string& entry : dxf.Files.ReverseList) add(entry, kReverseFolder);

  // What an earlier save left there that this nest does not write again.
  std::vector<std::string> older;
  std::size_t kept = 0;
  const fs::path record = target / kSavedNestRecord;
  if (const std::optional<std::vector<std::string>> saved = ReadTextList(record)) {
    for (const std::string& n : *saved)
      if (NestFolderName(n) && names.count(n) == 0 && Stands(target / n) &&
          std::find(older.begin(), older.end(), n) == older.end())
        older.push_back(n);
  } else {
    // A folder with no record: sheets saved before the program kept one,
    // or files of someone else's. Only sheet names are offered, and only a
    // person's answer takes them out.
    std::vector<std::string> unknown;
    const auto look = [&](const fs::path& folder, const std::string& prefix, bool sheetsOnly) {
      std::error_code listed;
      for (fs::directory_iterator it(folder, listed), end; !listed && it != end; it.increment(listed)) {
        const std::string n = prefix + it->path().filename().string();
        const fs::file_type type = it->symlink_status(listed).type();
        if (type != fs::file_type::regular || names.count(n) != 0 || !NestFolderName(n)) continue;
        const std::string file = it->path().filename().string();
        if (sheetsOnly ? SheetFileName(file) : file.size() > 4 && file.substr(file.size() - 4) == ".dxf")
          unknown.push_back(n);
      }
    };
    look(target, "", true);
    if (fs::is_directory(fs::symlink_status(reverse, ec))) look(reverse, std::string(kReverseFolder) + "/", false);
    std::sort(unknown.begin(), unknown.end());
    if (!unknown.empty()) {
      std::string question = "The folder " + target.string() + " holds " +
                             Counted(unknown.size(), "DXF file", "DXF files") +
                             " named as the program names a nest's files that are not of this nest, perhaps of a "
                             "nest saved there before:";
      constexpr std::size_t kNamed = 5;
      for (std::size_t i = 0; i < unknown.size() && i < kNamed; ++i) question += "\r" + unknown[i];
      if (unknown.size() > kNamed) question += "\r...";
      question += "\r\rTake them out, so that the folder holds this nest alone? (No keeps them beside it.)";
      const TBoxButton answer = ask ? ask(question) : TBoxButton::No;
      if (answer == TBoxButton::None) return {};
      if (answer == TBoxButton::Yes) older = std::move(unknown);
      else kept = unknown.size();
    }
  }

  // The record names every file this save makes or takes out before it
  // makes or takes out any: a save cut short leaves none unnamed, and the
  // next save takes out what this one did not.
  std::vector<std::string> named;
  for (const TSaved& f : files) named.push_back(f.Name);
  named.insert(named.end(), older.begin(), older.end());
  if (!WriteTextList(record, named, TDurability::Remade))
    return {TNestMessageKind::Error, "The nest was not saved: " + CannotWriteText(record)};

  auto copy = [&](const std::string& from, const fs::path& to) -> std::string {
    const std::string file = to.filename().string();
    if (file.empty() || file == "." || file == "..") return from;
    const std::optional<std::string> bytes = ReadWholeFile(from);
    if (!bytes) return from;
    std::string out;
    for (const std::string& l : SplitLines(*bytes)) {
      out += l;
      out += "\r\n";
    }
    if (!WriteFileAtomic(to, out, TDurability::Remade)) return to.string();
    return {};
  };
  for (const TSaved& f : files)
    if (std::string failed = copy(f.From, target / f.Name); !failed.empty())
      return {TNestMessageKind::Error, "The nest was not saved completely: " + failed + " could not be copied."};

  // This nest is in place: the older files go, each by its name in the
  // folder as opened here, a link at a name as a link.
  std::size_t removed = 0;
  if (!older.empty()) {
    const int folder = ::open(target.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int inReverse =
        folder < 0 ? -1 : ::openat(folder, kReverseFolder, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const std::string prefix = std::string(kReverseFolder) + "/";
    for (const std::string& n : older) {
      const bool rev = n.compare(0, prefix.size(), prefix) == 0;
      const int at = rev ? inReverse : folder;
      if (at >= 0 && ::unlinkat(at, rev ? n.c_str() + prefix.size() : n.c_str(), 0) == 0) ++removed;
    }
    // A "Reverse" folder this nest does not use goes once it is empty.
    if (dxf.Files.ReverseList.empty() && folder >= 0) ::unlinkat(folder, kReverseFolder, AT_REMOVEDIR);
    if (inReverse >= 0) ::close(inReverse);
    if (folder >= 0) ::close(folder);
  }
  // Named now: this nest's files alone.
  named.resize(files.size());
  (void)WriteTextList(record, named, TDurability::Remade);

  std::string said = "DXF files have been saved to:\r\r" + target.string() + "\r\r" +
                     Counted(dxf.NestedFiles.size(), "sheet file", "sheet files") + " of this nest";
  if (!dxf.Files.ReverseList.empty())
    said += ", and " + Counted(dxf.Files.ReverseList.size(), "reverse-side file", "reverse-side files") + " in " +
            kReverseFolder;
  said += ".";
  if (removed > 0)
    said += "\r\r" + Counted(removed, "file", "files") + " of the nest saved there before " +
            (removed == 1 ? "was" : "were") + " taken out: the folder holds this nest alone.";
  if (kept > 0)
    said += "\r\r" + Counted(kept, "other DXF file stays", "other DXF files stay") + " in the folder beside it.";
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
      m.Y += m.LineHeight + m.FontSize;
      continue;
    }
    m.Y += m.LineHeight + m.FontSize + format.LabelGap;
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

// The step from one caption line's top to the next: the label format's
// pitch, and at least the letters' own height (the font's size, 600 units
// to the inch), so that a small spacing, or none, never prints the lines
// over each other.
int CaptionStep(int lineHeight, int fontSize) {
  return std::max(lineHeight + fontSize, static_cast<int>(std::ceil(fontSize * kPrinterUnitsPerInch / 72.0)));
}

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
