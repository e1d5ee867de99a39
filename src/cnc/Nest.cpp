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
  std::size_t listIndex = 0;  // its place in NestPath
  bool placed = false;
};

struct Gap {
  double x, y, height;
};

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

struct Rect {
  double x0, y0, x1, y1;
};

// What a nesting pass asks of the sheet file it fills.
struct SheetOps {
  // Copies the part into the sheet (the file starts with its first part) and
  // returns the largest x and y its geometry reaches.
  std::function<std::pair<double, double>(const Candidate&, double x, double y)> copy;
  // Ends the sheet file and adds its line, from the used area.
  std::function<void(double used)> close;
};

// One material's nesting: strips along the sheet length, the room above a
// part narrower than its strip remembered as a gap (last in, first out), the
// pickers choosing the part for the cursor.
//
// The pickers and the row steps only choose a part and move the cursor; the
// placement then tests the chosen part's rectangle (spacing and kerf
// included) against the sheet and every part already on it. Their rules can
// choose a part that would run past the sheet's end or onto a part still
// reached by an old gap; such a choice is never placed: another part that
// fits is taken instead (see Rescue), so no part leaves its sheet or lies on
// another.
class NestPass {
 public:
  NestPass(TDXF& dxf, std::vector<Candidate*> parts, SheetOps ops)
      : d_(dxf),
        W_(dxf.SheetWidth),
        L_(dxf.SheetLength),
        K_(dxf.Kerf),
        B_(dxf.BitDiameter),
        left_(std::move(parts)),
        ops_(std::move(ops)) {
    ResetSheet();
  }

  // Places every part of the material; closes the last sheet when it holds
  // a part.
  void Run() {
    while (!left_.empty()) Step();
    if (!placed_.empty()) ops_.close(used_);
  }

  const Candidate* LastLoaded() const { return lastLoaded_; }

  // Whether the part lies wholly inside an empty sheet at its corner: the
  // test that every nested part must pass before anything is written.
  static bool FitsEmptySheet(const Candidate& c, double width, double length, double kerf, double bit) {
    const double lengthSpacing = length - 0.04 * length > kerf + c.length ? bit : 0;
    const double widthSpacing = width - 0.04 * width > kerf + c.width ? bit : 0;
    return kerf + c.length + lengthSpacing + kerf <= length && kerf + c.width + widthSpacing + kerf <= width;
  }

 private:
  enum class Next { E, F, G };

  const Candidate& C() const { return *left_[cand_]; }
  void Load(int i) {
    cand_ = i;
    lastLoaded_ = left_[i];
  }

  double LengthSpacingAt(double x, const Candidate& c) const { return L_ - 0.04 * L_ > x + c.length ? B_ : 0; }
  double WidthSpacingAt(double y, const Candidate& c) const { return W_ - 0.04 * W_ > y + c.width ? B_ : 0; }
  bool FitsRow(const Candidate& c) const { return cx_ + c.length + LengthSpacingAt(cx_, c) + K_ <= L_; }
  bool FitsWidth(const Candidate& c) const { return cy_ + c.width + WidthSpacingAt(cy_, c) + K_ <= W_; }
  bool EndsRow(const Candidate& c) const { return c.length + LengthSpacingAt(cx_, c) + K_ <= remLength_; }

  Rect Footprint(const Candidate& c, double x, double y) const {
    return {x, y, x + c.length + LengthSpacingAt(x, c) + K_, y + c.width + WidthSpacingAt(y, c) + K_};
  }
  bool Clear(const Candidate& c, double x, double y) const {
    const Rect r = Footprint(c, x, y);
    if (r.x1 > L_ || r.y1 > W_) return false;
    for (const Rect& p : placed_)
      if (r.x0 < p.x1 && p.x0 < r.x1 && r.y0 < p.y1 && p.y0 < r.y1) return false;
    return true;
  }

  // Walks the parts in list order; every part `take` accepts becomes the
  // candidate, so the last one taken is left as it.
  template <class Take>
  bool Walk(Take take) {
    bool took = false;
    const int n = static_cast<int>(left_.size());
    for (int i = 0; i < n; ++i)
      if (take(*left_[i])) {
        cand_ = i;
        took = true;
      }
    lastLoaded_ = left_.back();
    return took;
  }

  // Remembers the room above the part at the cursor. A gap beyond the
  // stack's room is dropped: its space stays unused, which never lets two
  // parts meet.
  void PushGap(const Candidate& c) {
    const double height = strip_ - c.width - B_ - K_;
    if (height >= kMinGap && gaps_.size() < kMaxGaps) gaps_.push_back({cx_, cy_ + c.width + B_ + K_, height});
  }
  bool PopGap() {
    if (gaps_.empty()) return false;
    const Gap g = gaps_.back();
    gaps_.pop_back();
    cx_ = g.x;
    cy_ = g.y;
    strip_ = g.height;
    reachX_ = cx_;
    return true;
  }

  bool PickWidestForWidth() {
    double best = 0;
    return Walk([&](const Candidate& c) {
      if (c.width + WidthSpacingAt(cy_, c) + K_ > remWidth_ || c.width <= best || !FitsRow(c)) return false;
      best = c.width;
      return true;
    });
  }

  bool PickWidestForRowEnd() {
    double best = 0;
    const bool took = Walk([&](const Candidate& c) {
      if (!EndsRow(c) || c.width > strip_ || c.width <= best) return false;
      best = c.width;
      return true;
    });
    if (took) PushGap(C());
    return took;
  }

  bool PickLastForRowEnd() {
    return Walk([&](const Candidate& c) { return EndsRow(c) && c.width <= strip_; });
  }

  void PickLongestSameWidth() {
    const Candidate* best = &C();
    Walk([&](const Candidate& c) {
      if (c.width != best->width || c.length < best->length || !FitsRow(c)) return false;
      best = &c;
      return true;
    });
  }

  bool PickWidestForStrip() {
    double best = 0;
    const bool took = Walk([&](const Candidate& c) {
      if (c.width > strip_ || c.width < best || !FitsRow(c)) return false;
      best = c.width;
      return true;
    });
    if (took) PushGap(C());
    return took;
  }

  // At a row start the widest part; else the last exact fit for the strip,
  // or the widest narrower part that fits the row. Then the room above it
  // is remembered, or, when it runs past the row's end, a part that ends
  // the row is looked for.
  bool PickForStrip() {
    bool took;
    if (cx_ < 1.0) {
      double best = C().width;
      took = Walk([&](const Candidate& c) {
        if (c.width < best) return false;
        best = c.width;
        return true;
      });
    } else {
      double best = 0;
      took = Walk([&](const Candidate& c) {
        if (c.width == strip_) {
          best = c.width;
          return true;
        }
        if (c.width > strip_ || c.width < best || !FitsRow(c)) return false;
        best = c.width;
        return true;
      });
    }
    const Candidate& c = C();
    const double leftover = strip_ - c.width - B_ - K_;
    const bool pastEnd = cx_ + c.length + B_ + K_ > L_;
    if (leftover >= kMinGap) {
      if (!pastEnd) {
        PushGap(c);
      } else {
        remLength_ = L_ - cx_;
        if (PickLastForRowEnd()) PushGap(C());
      }
    } else if (pastEnd) {
      remLength_ = L_ - cx_;
      if (!PickWidestForRowEnd() && PickLastForRowEnd()) PushGap(C());
    }
    return took;
  }

  void StartRow() {
    cx_ = K_;
    reachX_ = K_;
    cy_ = reachY_ + B_ + K_;
    strip_ = W_;
  }
  void NewRow() {
    StartRow();
    PickForStrip();
    PickLongestSameWidth();
  }

  // One turn of the placement loop: choose a part for the cursor, then place
  // it or close the sheet.
  void Step() {
    Load(0);
    PickForStrip();
    PickLongestSameWidth();
    // Cursor x is Kerf at every row start, cursor y only in the first row.
    if (C().width > strip_ && gaps_.empty() && cx_ != K_ && cy_ != K_) NewRow();
    if (!FitsRow(C())) {
      const Next next = RowFull();
      if (next == Next::E) FillStrip();
      if (next == Next::F) AfterRowEnd();
    }
    WiderThanStrip();
    PlaceOrClose();
  }

  // The candidate does not fit the rest of the row.
  Next RowFull() {
    remLength_ = L_ - cx_;
    if (PickWidestForRowEnd()) return Next::F;
    if (gaps_.empty()) {
      NewRow();
      return Next::G;
    }
    PopGap();
    if (FitsRow(C())) return Next::E;
    remLength_ = L_ - cx_;
    if (PickWidestForRowEnd()) return Next::G;
    if (gaps_.empty()) {
      NewRow();
      return Next::G;
    }
    PopGap();
    PickForStrip();
    if (cx_ + C().length + B_ + K_ > L_) NewRow();
    return Next::G;
  }

  // A gap was taken up and the candidate fits its row.
  void FillStrip() {
    if (PickWidestForStrip()) {
      if (FitsRow(C())) return;
      if (PopGap()) {
        PickForStrip();
        PickLongestSameWidth();
      } else {
        NewRow();
      }
      return;
    }
    if (W_ - (cy_ + C().width + B_ + K_) > 0) {
      PickForStrip();
      PickLongestSameWidth();
      return;
    }
    if (PopGap()) {
      PickForStrip();
      PickLongestSameWidth();
    } else {
      NewRow();
    }
  }

  // A part that ends the row was chosen.
  void AfterRowEnd() {
    if (reachY_ - cy_ >= C().width) return;
    gaps_.clear();
    NewRow();
  }

  void WiderThanStrip() {
    if (C().width <= strip_ || cx_ <= 1.0) return;
    if (!PopGap()) {
      NewRow();
      return;
    }
    if (PickForStrip()) return;
    if (PopGap())
      PickForStrip();
    else
      NewRow();
  }

  void PlaceOrClose() {
    bool full = false;
    if (!FitsWidth(C())) {
      remWidth_ = W_ - cy_;
      full = !PickWidestForWidth();
    }
    if (!full && Clear(C(), cx_, cy_)) {
      PlacePart();
    } else if (full && !placed_.empty()) {
      CloseSheet();
    } else {
      Rescue();
    }
  }

  // The chosen part cannot lie at the cursor: the part that best fits there,
  // else in the remembered gaps, else in a new row; the sheet closes when
  // none fits anywhere. Nothing is pushed here, so this ends.
  void Rescue() {
    bool rowTried = false;
    for (;;) {
      if (PlaceAnyFit()) return;
      if (PopGap()) continue;
      if (rowTried) break;
      rowTried = true;
      StartRow();
    }
    if (!placed_.empty()) {
      CloseSheet();
      return;
    }
    // Every part passed the test on an empty sheet at its corner.
    ResetSheet();
    if (PlaceAnyFit()) return;
    d_.NestSkipped.push_back(left_.front()->path + ": the part does not fit the sheet");
    left_.erase(left_.begin());
  }

  // The exact fit for the strip, else the widest part, the last of equals,
  // then the longest of that width; only parts clear of the sheet's edges
  // and of every placed part.
  bool PlaceAnyFit() {
    int best = -1;
    bool exact = false;
    const int n = static_cast<int>(left_.size());
    for (int i = 0; i < n; ++i) {
      const Candidate& c = *left_[i];
      const bool isExact = c.width == strip_;
      if (!isExact && (exact || (best >= 0 && c.width < left_[best]->width))) continue;
      if (!Clear(c, cx_, cy_)) continue;
      best = i;
      exact = exact || isExact;
    }
    if (best < 0) return false;
    for (int i = 0; i < n; ++i) {
      const Candidate& c = *left_[i];
      if (c.width == left_[best]->width && c.length >= left_[best]->length && Clear(c, cx_, cy_)) best = i;
    }
    Load(best);
    PlacePart();
    return true;
  }

  void PlacePart() {
    const Candidate& c = C();
    if (d_.OnProgress) d_.OnProgress();
    placed_.push_back(Footprint(c, cx_, cy_));
    const auto [x, y] = ops_.copy(c, cx_, cy_);
    // The part's own extent too, so a file without a "CutOut" outline still
    // moves the cursor past it.
    reachX_ = std::max({reachX_, x, cx_ + c.length});
    reachY_ = std::max({reachY_, y, cy_ + c.width});
    strip_ = c.width;
    used_ += c.area;
    cx_ = gaps_.empty() ? reachX_ + B_ + K_ : cx_ + c.length + B_ + K_;
    left_[cand_]->placed = true;
    left_.erase(left_.begin() + cand_);
    cand_ = 0;
  }

  void CloseSheet() {
    ops_.close(used_);
    ++d_.SheetCT;
    ResetSheet();
  }

  void ResetSheet() {
    cx_ = cy_ = reachX_ = reachY_ = K_;
    strip_ = W_;
    gaps_.clear();
    placed_.clear();
    used_ = 0;
    cand_ = 0;
  }

  TDXF& d_;
  const double W_, L_, K_, B_;
  std::vector<Candidate*> left_;  // the material's parts still to place, in list order
  SheetOps ops_;
  int cand_ = 0;
  const Candidate* lastLoaded_ = nullptr;
  double cx_ = 0, cy_ = 0, strip_ = 0, reachX_ = 0, reachY_ = 0;
  double remLength_ = 0, remWidth_ = 0, used_ = 0;
  std::vector<Gap> gaps_;
  std::vector<Rect> placed_;  // the placed parts' rectangles, spacing and kerf included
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

  // The parts of every material, in NestPath order.
  std::vector<Candidate> parts;
  std::vector<std::size_t> material;
  parts.reserve(NestPath.size());
  for (std::size_t n = 0; n < NestPath.size(); ++n) {
    const std::string& entry = NestPath[n];
    const fs::path path(entry);
    const std::string folder = path.parent_path().filename().string();
    const auto m = std::find(NestFolder.begin(), NestFolder.end(), folder);
    if (m == NestFolder.end()) continue;
    Candidate c;
    c.path = entry;
    c.listIndex = n;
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
    parts.push_back(std::move(c));
    material.push_back(static_cast<std::size_t>(m - NestFolder.begin()));
  }

  // A part that cannot lie on an empty sheet of its material stops the
  // nesting before any sheet is written.
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Candidate& c = parts[i];
    SelectSheet(NestFolder[material[i]]);
    if (NestPass::FitsEmptySheet(c, SheetWidth, SheetLength, Kerf, BitDiameter)) continue;
    busy.Release();
    OversizePart = c.fileName;
    NestMessage = "Part name " + c.fileName + "\ris larger than the sheet.\r\rThe nesting has been terminated.";
    NestStopped = true;
    if (OnNestYield) OnNestYield();
    return false;
  }

  const Candidate* lastLoaded = nullptr;
  for (std::size_t f = 0; f < NestFolder.size(); ++f) {
    const std::string& folder = NestFolder[f];
    NestFolderCT = static_cast<std::int32_t>(f);
    SheetCT = 1;
    NestOutPut = 0;
    SelectSheet(folder);
    std::vector<Candidate*> left;
    for (std::size_t i = 0; i < parts.size(); ++i)
      if (material[i] == f) left.push_back(&parts[i]);
    if (left.empty()) continue;

    SheetOps ops;
    ops.copy = [&](const Candidate& c, double dx, double dy) {
      if (!Open_) StartSheet(folder);
      DXFName = c.cabinet;
      DXFProject = c.project;
      double reachX = 0, reachY = 0;
      const auto reach = [&](double x, double y) {
        reachX = std::max(reachX, x);
        reachY = std::max(reachY, y);
      };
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
          if (e.Get("8") == "CutOut") reach(x + dx, y + dy);
        } else if (e.type == "CIRCLE") {
          WriteCircle(e.Get("8"), mx, my, e.Get("30"), e.Get("39"), e.Get("40"), e.Get("210"), e.Get("220"),
                      e.Get("230"));
          reach(x + dx, y + dy);
        } else if (e.type == "TEXT") {
          const bool text = EnableText;
          EnableText = true;
          WriteText(e.Get("1"), mx, my, e.Get("30"), e.Get("11"), e.Get("21"), e.Get("31"), e.Get("40"),
                    e.Get("50"));
          EnableText = text;
          reach(x + dx, y + dy);
          DXFLable.push_back(PadLabel(e.Get("1")) + PadLabel(c.materialText));
          DXFLable.push_back("Cabinet: " + StripExtension(c.cabinet));
          DXFLable.push_back("Sheet: " + std::to_string(SheetCT));
          DXFLable.push_back("Project: " + StripExtension(c.project));
        } else if (e.type == "SEQEND") {
          WriteSeqEnd(e.Get("8"));
        }
      }
      return std::pair{reachX, reachY};
    };
    ops.close = [&](double used) { CloseSheet(folder, used); };

    NestPass pass(*this, std::move(left), std::move(ops));
    pass.Run();
    if (pass.LastLoaded()) lastLoaded = pass.LastLoaded();
  }
  // The names of the last part examined, as the output window reads them.
  if (lastLoaded) {
    DXFName = lastLoaded->cabinet;
    DXFProject = lastLoaded->project;
  }

  // The placed entries leave NestPath; the rest keep their order.
  std::vector<bool> placed(NestPath.size(), false);
  for (const Candidate& c : parts)
    if (c.placed) placed[c.listIndex] = true;
  std::vector<std::string> rest;
  for (std::size_t n = 0; n < NestPath.size(); ++n)
    if (!placed[n]) rest.push_back(std::move(NestPath[n]));
  NestPath = std::move(rest);

  busy.Release();
  if (OnNestYield) OnNestYield();
  return true;
}

}  // namespace trevona
