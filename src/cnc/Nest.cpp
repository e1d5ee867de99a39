// Nesting of the sheet-goods part files onto stock sheets.
//
// Parts go in horizontal strips along the sheet length; the room left above a
// part narrower than its strip is remembered as a gap and filled later. Every
// placement is tested as a rectangle against the sheet and against every part
// already on it, so no part leaves its sheet or lies on another whatever the
// order of the parts, and a part that cannot fit an empty sheet stops the
// nesting before anything is written.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cnc/DXF.h"
#include "platform/Files.h"
#include "platform/NumberText.h"

namespace trevona {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxGaps = 11;
constexpr double kMinGap = 1.25;

struct Entity {
  std::string type;
  std::vector<std::pair<std::string, std::string>> groups;
  const std::string& Get(std::string_view code) const {
    static const std::string kEmpty;
    for (const auto& g : groups)
      if (g.first == code) return g.second;
    return kEmpty;
  }
};

struct Candidate {
  std::string path;
  std::string fileName;
  double width = 0;
  double length = 0;
  double area = 0;
  std::string materialText;
  std::string cabinet;
  std::string project;
  std::vector<Entity> entities;
};

struct Rect {
  double x0, y0, x1, y1;
};

struct Gap {
  double x, y, height;
};

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::size_t stop = end;
    if (stop > start && bytes[stop - 1] == '\r') --stop;
    lines.emplace_back(bytes, start, stop - start);
    start = end + 1;
  }
  return lines;
}

bool ParseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(out);
}

std::string Trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  std::size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// Reads a part file up to its end of file. Empty text on success, else why
// the part cannot be copied.
std::string LoadEntities(const fs::path& path, std::vector<Entity>& out) {
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return "the part file cannot be read";
  const std::vector<std::string> lines = SplitLines(*bytes);
  Entity* current = nullptr;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const std::string code = Trim(lines[i]);
    const std::string& value = lines[i + 1];
    if (code == "0") {
      current = nullptr;
      if (value == "EOF") {
        for (const Entity& e : out) {
          double v;
          const bool moved = e.type == "POLYLINE" || e.type == "VERTEX" || e.type == "CIRCLE" || e.type == "TEXT";
          if (moved && (!ParseNumber(e.Get("10"), v) || !ParseNumber(e.Get("20"), v)))
            return "the part file holds a damaged " + e.type;
        }
        return {};
      }
      if (value == "POLYLINE" || value == "VERTEX" || value == "CIRCLE" || value == "TEXT" || value == "SEQEND") {
        out.push_back({value, {}});
        current = &out.back();
      }
    } else if (current) {
      current->groups.emplace_back(code, value);
    }
  }
  return "the part file has no end of file";
}

std::string PadLabel(const std::string& piece) {
  if (piece.empty() || piece.size() >= 18) return piece;
  return piece + std::string(18 - piece.size(), ' ');
}

// One stock sheet being filled.
class SheetPacker {
 public:
  SheetPacker(double width, double length, double kerf, double bit)
      : W_(width), L_(length), K_(kerf), B_(bit) {
    Reset();
  }

  void Reset() {
    cx_ = cy_ = reachX_ = reachY_ = K_;
    strip_ = W_;
    gaps_.clear();
    placed_.clear();
    used_ = 0;
  }

  double LengthSpacing(double x, double length) const { return L_ - 0.04 * L_ > x + length ? B_ : 0; }
  double WidthSpacing(double y, double width) const { return W_ - 0.04 * W_ > y + width ? B_ : 0; }

  // The rectangle a part takes at (x, y), its spacing and kerf included.
  Rect Footprint(const Candidate& c, double x, double y) const {
    return {x, y, x + c.length + LengthSpacing(x, c.length) + K_, y + c.width + WidthSpacing(y, c.width) + K_};
  }

  bool FitsAt(const Candidate& c, double x, double y, double strip) const {
    if (c.width > strip) return false;
    const Rect r = Footprint(c, x, y);
    if (r.x1 > L_ || r.y1 > W_) return false;
    for (const Rect& p : placed_)
      if (r.x0 < p.x1 && p.x0 < r.x1 && r.y0 < p.y1 && p.y0 < r.y1) return false;
    return true;
  }
  bool Fits(const Candidate& c) const { return FitsAt(c, cx_, cy_, strip_); }

  // The part for the cursor, or -1: at a row start the widest part, else an
  // exact fit for the strip before the widest narrower part (the last of
  // equals); then the longest part of the chosen width.
  int Pick(const std::vector<Candidate*>& parts) const {
    int best = -1;
    bool exact = false;
    const bool rowStart = cx_ < 1.0;
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
      const Candidate& c = *parts[i];
      const bool isExact = !rowStart && c.width == strip_;
      if (!isExact && (exact || (best >= 0 && c.width < parts[best]->width))) continue;
      if (!Fits(c)) continue;
      best = i;
      exact = exact || isExact;
    }
    if (best < 0) return -1;
    const double width = parts[best]->width;
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
      const Candidate& c = *parts[i];
      if (c.width == width && c.length >= parts[best]->length && Fits(c)) best = i;
    }
    return best;
  }

  // Records the part at the cursor and moves on along the row.
  void Place(const Candidate& c) {
    placed_.push_back(Footprint(c, cx_, cy_));
    const double leftover = strip_ - c.width - B_ - K_;
    // A further gap beyond the stack's room is dropped: its space stays
    // unused, which never lets two parts meet.
    if (leftover >= kMinGap && gaps_.size() < kMaxGaps) gaps_.push_back({cx_, cy_ + c.width + B_ + K_, leftover});
    reachX_ = std::max(reachX_, cx_ + c.length);
    reachY_ = std::max(reachY_, cy_ + c.width);
    strip_ = c.width;
    used_ += c.area;
    cx_ += c.length + B_ + K_;
  }

  bool PopGap() {
    if (gaps_.empty()) return false;
    const Gap g = gaps_.back();
    gaps_.pop_back();
    cx_ = g.x;
    cy_ = g.y;
    strip_ = g.height;
    return true;
  }

  bool AtRowStart() const { return cx_ == K_; }

  void NewRow() {
    cx_ = K_;
    cy_ = reachY_ + B_ + K_;
    strip_ = W_;
  }

  void Reach(double x, double y) {
    reachX_ = std::max(reachX_, x);
    reachY_ = std::max(reachY_, y);
  }

  double X() const { return cx_; }
  double Y() const { return cy_; }
  double Used() const { return used_; }
  bool Empty() const { return placed_.empty(); }

 private:
  double W_, L_, K_, B_;
  double cx_ = 0, cy_ = 0, reachX_ = 0, reachY_ = 0, strip_ = 0, used_ = 0;
  std::vector<Gap> gaps_;
  std::vector<Rect> placed_;
};

class BusyGuard {
 public:
  explicit BusyGuard(const std::function<void(bool)>& busy) : busy_(busy) {
    if (busy_) busy_(true);
  }
  ~BusyGuard() { Release(); }
  void Release() {
    if (busy_ && !released_) busy_(false);
    released_ = true;
  }

 private:
  const std::function<void(bool)>& busy_;
  bool released_ = false;
};

}  // namespace

bool TDXF::SelectSheet(std::string_view key) {
  SheetWidth = DefaultSheetWidth;
  SheetLength = DefaultSheetLength;
  for (const std::string& line : SheetSelect) {
    if (GetField(line, 0, ',') != key) continue;
    double w, l;
    // A damaged line cannot give a sheet; the size before it stays.
    if (ParseNumber(Trim(GetField(line, 1, ',')), w) && ParseNumber(Trim(GetField(line, 2, ',')), l) && w > 0 &&
        l > 0) {
      SheetWidth = w;
      SheetLength = l;
    }
  }
  return true;
}

void TDXF::StartSheet(const std::string& material) {
  if (Open_) FinishFile();
  CurrentFile_ = (OutputFolder() / (material + "-" + std::to_string(SheetCT) + ".dxf")).string();
  FileList.push_back(CurrentFile_);
  Buffer_.clear();
  Open_ = true;
  WriteSection("ENTITIES");
}

void TDXF::CloseSheet(const std::string& material, double usedArea) {
  WriteEndSec();
  WriteEof();
  Open_ = false;
  Buffer_.clear();
  NestOutPut = std::trunc(100.0 / (SheetWidth * SheetLength / usedArea));
  NestedFiles.push_back(CurrentFile_ + "," + FloatText(SheetWidth) + "," + FloatText(SheetLength) + "," +
                        std::to_string(SheetCT) + "," + material + "," + FloatText(NestOutPut));
}

bool TDXF::NestSheets() {
  BusyGuard busy(OnBusy);
  NestStopped = false;
  OversizePart.clear();
  NestMessage.clear();
  NestSkipped.clear();
  if (Open_) FinishFile();

  // The parts list by exact file name; the first line of a name wins.
  std::unordered_map<std::string, std::string> list;
  if (const std::optional<std::string> bytes = ReadWholeFile(PartsListPath()))
    for (std::string& line : SplitLines(*bytes)) {
      std::string name = GetField(line, 0, ',');
      if (!name.empty()) list.emplace(std::move(name), std::move(line));
    }

  // Every material's parts, in NestPath order.
  std::vector<std::vector<Candidate>> materials(NestFolder.size());
  for (const std::string& entry : NestPath) {
    const fs::path path(entry);
    const std::string folder = path.parent_path().filename().string();
    const auto m = std::find(NestFolder.begin(), NestFolder.end(), folder);
    if (m == NestFolder.end()) continue;
    Candidate c;
    c.path = entry;
    c.fileName = path.filename().string();
    const auto line = list.find(c.fileName);
    if (line == list.end()) {
      NestSkipped.push_back(entry + ": no line in the parts list");
      continue;
    }
    const std::string name = GetField(line->second, 0, ',');
    if (!ParseNumber(Trim(GetField(line->second, 1, ',')), c.width) ||
        !ParseNumber(Trim(GetField(line->second, 2, ',')), c.length) || c.width <= 0 || c.length <= 0) {
      NestSkipped.push_back(entry + ": the parts list gives no size");
      continue;
    }
    // A 45-degree corner part counts as a square of its width.
    if (name.find("45X") != std::string::npos) c.length = c.width;
    c.area = c.width * c.length;
    c.materialText = GetField(line->second, 4, ',');
    c.cabinet = GetField(line->second, 6, ',');
    c.project = GetField(line->second, 7, ',');
    if (std::string why = LoadEntities(path, c.entities); !why.empty()) {
      NestSkipped.push_back(entry + ": " + why);
      continue;
    }
    materials[m - NestFolder.begin()].push_back(std::move(c));
  }

  // A part that cannot lie on an empty sheet of its material stops the
  // nesting before any sheet is written.
  for (std::size_t f = 0; f < NestFolder.size(); ++f) {
    SelectSheet(NestFolder[f]);
    const SheetPacker empty(SheetWidth, SheetLength, Kerf, BitDiameter);
    for (const Candidate& c : materials[f]) {
      if (empty.Fits(c)) continue;
      busy.Release();
      OversizePart = c.fileName;
      NestMessage = "Part name " + c.fileName + "\ris larger than the sheet.\r\rThe nesting has been terminated.";
      NestStopped = true;
      if (OnNestYield) OnNestYield();
      return false;
    }
  }

  for (std::size_t f = 0; f < NestFolder.size(); ++f) {
    const std::string& material = NestFolder[f];
    NestFolderCT = static_cast<std::int32_t>(f);
    SheetCT = 1;
    NestOutPut = 0;
    SelectSheet(material);
    std::vector<Candidate*> left;
    for (Candidate& c : materials[f]) left.push_back(&c);
    SheetPacker sheet(SheetWidth, SheetLength, Kerf, BitDiameter);

    while (!left.empty()) {
      const int i = sheet.Pick(left);
      if (i >= 0) {
        Candidate& c = *left[i];
        if (sheet.Empty()) StartSheet(material);
        if (OnProgress) OnProgress();
        const double dx = sheet.X(), dy = sheet.Y();
        DXFName = c.cabinet;
        DXFProject = c.project;
        for (const Entity& e : c.entities) {
          double x = 0, y = 0;
          ParseNumber(e.Get("10"), x);
          ParseNumber(e.Get("20"), y);
          const std::string mx = FloatText(x + dx), my = FloatText(y + dy);
          if (e.type == "POLYLINE") {
            LineColor = static_cast<std::uint8_t>(std::atoi(e.Get("62").c_str()));
            WritePolyline(e.Get("8"), mx, my, e.Get("30"), e.Get("39"));
          } else if (e.type == "VERTEX") {
            WriteVertex(e.Get("8"), mx, my, e.Get("30"));
            if (e.Get("8") == "CutOut") sheet.Reach(x + dx, y + dy);
          } else if (e.type == "CIRCLE") {
            WriteCircle(e.Get("8"), mx, my, e.Get("30"), e.Get("39"), e.Get("40"), e.Get("210"), e.Get("220"),
                        e.Get("230"));
            sheet.Reach(x + dx, y + dy);
          } else if (e.type == "TEXT") {
            const bool text = EnableText;
            EnableText = true;
            WriteText(e.Get("1"), mx, my, e.Get("30"), e.Get("11"), e.Get("21"), e.Get("31"), e.Get("40"),
                      e.Get("50"));
            EnableText = text;
            sheet.Reach(x + dx, y + dy);
            DXFLable.push_back(PadLabel(e.Get("1")) + PadLabel(c.materialText));
            DXFLable.push_back("Cabinet: " + StripExtension(c.cabinet));
            DXFLable.push_back("Sheet: " + std::to_string(SheetCT));
            DXFLable.push_back("Project: " + StripExtension(c.project));
          } else if (e.type == "SEQEND") {
            WriteSeqEnd(e.Get("8"));
          }
        }
        sheet.Place(c);
        NestPath.erase(std::find(NestPath.begin(), NestPath.end(), c.path));
        left.erase(left.begin() + i);
        continue;
      }
      if (sheet.PopGap()) continue;
      if (!sheet.AtRowStart()) {
        sheet.NewRow();
        continue;
      }
      // Nothing fits what is left of this sheet. Every part fits an empty
      // sheet, so this one holds at least one part.
      if (sheet.Empty()) break;
      CloseSheet(material, sheet.Used());
      ++SheetCT;
      sheet.Reset();
    }
    if (!sheet.Empty()) CloseSheet(material, sheet.Used());
  }
  busy.Release();
  if (OnNestYield) OnNestYield();
  return true;
}

}  // namespace trevona
