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
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cnc/DXF.h"
#include "cnc/DxfEntities.h"
#include "cabinet/TypedLength.h"
#include "platform/Files.h"
#include "platform/FixedText.h"
#include "platform/NumberText.h"
#include "platform/TemporaryRecordHold.h"

namespace trevona {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxGaps = 11;
constexpr double kMinGap = 1.25;

// A part to nest. The texts are views into NestPath and the parts list,
// both held unchanged while the nesting runs.
struct Candidate {
  std::string_view path;
  std::string_view fileName;
  double width = 0;
  double length = 0;
  double area = 0;
  std::string_view materialText;
  std::string_view cabinet;
  std::string_view project;
  std::string_view bytes;  // the part file's, read once and shared by the entries of that file
  std::size_t listIndex = 0;  // its place in NestPath
  bool placed = false;
};

struct Gap {
  double x, y, height;
};

bool IsCopied(std::string_view type) {
  return type == "POLYLINE" || type == "VERTEX" || type == "CIRCLE" || type == "TEXT" || type == "SEQEND";
}

// Checks a part file's bytes up to its end of file. Empty text when the part
// can be copied, else why not.
std::string CheckEntities(std::string_view bytes, std::vector<TDxfGroup>& scratch) {
  std::string damaged;
  const bool ended = ForEachDxfEntity(bytes, scratch, [&](const TDxfEntity& e) {
    if (!IsCopied(e.Type)) return;
    const bool moved = e.Type != "SEQEND";
    if (damaged.empty() && moved && (!ParseFiniteNumber(e.Get("10")) || !ParseFiniteNumber(e.Get("20"))))
      damaged = "the part file holds a damaged " + std::string(e.Type);
  });
  if (!ended) return "the part file has no end of file";
  return damaged;
}

// The last name of a path and the name of the folder holding it, as
// std::filesystem splits a path ("/" separates; repeated ones count once).
std::string_view FileNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
std::string_view FolderNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  std::string_view folder = path.substr(0, slash);
  while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
  return FileNameOf(folder);
}

// The label's two columns, padded by characters as the reports are.
std::string PadLabel(const std::string& piece) { return piece.empty() ? piece : PadToCharacters(piece, 18); }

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

// The parts of one material still to place. A part's rank is its place in
// the list; the index also orders them by width, then length, then rank, in
// groups of equal width, and a tree over that order keeps the lowest and
// highest rank and the highest place of the parts still there. A picker
// then looks its part up group by group, widest first, instead of walking
// every part for every choice.
class PartIndex {
 public:
  static constexpr int kNone = -1;

  explicit PartIndex(std::vector<Candidate*> parts) : parts_(std::move(parts)), alive_(parts_.size(), 1) {
    const int n = static_cast<int>(parts_.size());
    count_ = n;
    last_ = n - 1;
    order_.resize(parts_.size());
    for (int i = 0; i < n; ++i) order_[std::size_t(i)] = i;
    std::sort(order_.begin(), order_.end(), [&](int a, int b) {
      const Candidate &x = *parts_[std::size_t(a)], &y = *parts_[std::size_t(b)];
      if (x.width != y.width) return x.width < y.width;
      if (x.length != y.length) return x.length < y.length;
      return a < b;
    });
    for (int p = 0; p < n; ++p)
      if (p == 0 || At(p).width != At(p - 1).width) {
        widths_.push_back(At(p).width);
        begins_.push_back(p);
      }
    begins_.push_back(n);
    size_ = 1;
    while (size_ < n) size_ *= 2;
    min_.assign(std::size_t(2 * size_), kNoMin);
    max_.assign(std::size_t(2 * size_), kNone);
    maxPos_.assign(std::size_t(2 * size_), kNone);
    for (int p = 0; p < n; ++p) {
      min_[std::size_t(size_ + p)] = max_[std::size_t(size_ + p)] = order_[std::size_t(p)];
      maxPos_[std::size_t(size_ + p)] = p;
    }
    for (int i = size_ - 1; i >= 1; --i) Pull(i);
  }

  int Count() const { return count_; }
  const Candidate& operator[](int rank) const { return *parts_[std::size_t(rank)]; }
  Candidate& Part(int rank) { return *parts_[std::size_t(rank)]; }
  int First() const { return first_; }
  int Last() const { return last_; }

  void Remove(int rank) {
    alive_[std::size_t(rank)] = 0;
    --count_;
    while (first_ < static_cast<int>(parts_.size()) && !alive_[std::size_t(first_)]) ++first_;
    while (last_ >= 0 && !alive_[std::size_t(last_)]) --last_;
    // Its place in the order: the rank breaks ties of width and length.
    const Candidate& c = *parts_[std::size_t(rank)];
    const auto at = std::lower_bound(order_.begin(), order_.end(), rank, [&](int a, int r) {
      const Candidate& x = *parts_[std::size_t(a)];
      if (x.width != c.width) return x.width < c.width;
      if (x.length != c.length) return x.length < c.length;
      return a < r;
    });
    int i = size_ + static_cast<int>(at - order_.begin());
    min_[std::size_t(i)] = kNoMin;
    max_[std::size_t(i)] = maxPos_[std::size_t(i)] = kNone;
    for (i /= 2; i >= 1; i /= 2) Pull(i);
  }

  // Width groups, narrowest first, and the places of their parts.
  int Groups() const { return static_cast<int>(widths_.size()); }
  int Begin(int g) const { return begins_[std::size_t(g)]; }
  int End(int g) const { return begins_[std::size_t(g) + 1]; }
  // The widest group no wider than `width`, or kNone.
  int GroupAtMost(double width) const {
    return static_cast<int>(std::upper_bound(widths_.begin(), widths_.end(), width) - widths_.begin()) - 1;
  }
  // The group of exactly `width`, or kNone.
  int GroupOf(double width) const {
    const int g = GroupAtMost(width);
    return g >= 0 && widths_[std::size_t(g)] == width ? g : kNone;
  }
  const Candidate& At(int place) const { return *parts_[std::size_t(order_[std::size_t(place)])]; }
  int RankAt(int place) const { return order_[std::size_t(place)]; }

  // Over the parts still there at places [b, e): lowest and highest rank,
  // highest place; kNone when there is none.
  int MinRank(int b, int e) const {
    const int m = Fold(b, e, min_, kNoMin, [](int x, int y) { return std::min(x, y); });
    return m == kNoMin ? kNone : m;
  }
  int MaxRank(int b, int e) const { return Fold(b, e, max_, kNone, [](int x, int y) { return std::max(x, y); }); }
  int MaxPlace(int b, int e) const {
    return Fold(b, e, maxPos_, kNone, [](int x, int y) { return std::max(x, y); });
  }

 private:
  static constexpr int kNoMin = std::numeric_limits<int>::max();

  void Pull(int i) {
    const auto l = std::size_t(2 * i), r = l + 1, n = std::size_t(i);
    min_[n] = std::min(min_[l], min_[r]);
    max_[n] = std::max(max_[l], max_[r]);
    maxPos_[n] = std::max(maxPos_[l], maxPos_[r]);
  }
  template <class Op>
  int Fold(int b, int e, const std::vector<int>& tree, int none, Op op) const {
    int out = none;
    for (int l = b + size_, r = e + size_; l < r; l /= 2, r /= 2) {
      if (l & 1) out = op(out, tree[std::size_t(l++)]);
      if (r & 1) out = op(out, tree[std::size_t(--r)]);
    }
    return out;
  }

  std::vector<Candidate*> parts_;  // by rank
  std::vector<char> alive_;
  std::vector<int> order_;         // ranks by width, length, rank
  std::vector<double> widths_;     // of the groups
  std::vector<int> begins_;        // first place of each group, then the end
  int size_ = 1;
  std::vector<int> min_, max_, maxPos_;
  int count_ = 0, first_ = 0, last_ = -1;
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
    while (left_.Count() > 0) Step();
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

  static constexpr int kNone = PartIndex::kNone;

  const Candidate& C() const { return left_[cand_]; }
  void Load(int rank) {
    cand_ = rank;
    lastLoaded_ = &left_[rank];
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

  // Ends a picker's look-up as the walk over every part in list order it
  // stands for ended: the last part seen is the last in the list, and the
  // part found, if any, becomes the candidate.
  bool Took(int rank) {
    lastLoaded_ = &left_[left_.Last()];
    if (rank == kNone) return false;
    cand_ = rank;
    return true;
  }

  // First place in [b, e) whose part fails `holds`, which holds for the
  // shorter parts only.
  template <class Holds>
  int Until(int b, int e, Holds holds) const {
    while (b < e) {
      const int mid = b + (e - b) / 2;
      if (holds(left_.At(mid)))
        b = mid + 1;
      else
        e = mid;
    }
    return b;
  }

  // The places of group g, from place `from` on, whose parts pass `fits`,
  // a test on the length at the cursor. The length spacing changes once
  // along the group's lengths, and within each stretch of equal spacing
  // `fits` holds for the shorter parts only: two runs of places.
  struct Runs {
    int b0, e0, b1, e1;
  };
  template <class Fits>
  Runs LengthRuns(int g, Fits fits, int from = -1) const {
    const int b = std::max(left_.Begin(g), from), e = left_.End(g);
    const int spaced = Until(b, e, [&](const Candidate& c) { return L_ - 0.04 * L_ > cx_ + c.length; });
    return {b, Until(b, spaced, fits), spaced, Until(spaced, e, fits)};
  }
  Runs FitRuns(int g, int from = -1) const {
    return LengthRuns(g, [&](const Candidate& c) { return FitsRow(c); }, from);
  }
  Runs EndRuns(int g) const {
    return LengthRuns(g, [&](const Candidate& c) { return EndsRow(c); });
  }
  Runs ClearRuns(int g, int from = -1) const {
    return LengthRuns(g, [&](const Candidate& c) { return Clear(c, cx_, cy_); }, from);
  }
  int MinRank(const Runs& r) const {
    const int a = left_.MinRank(r.b0, r.e0), b = left_.MinRank(r.b1, r.e1);
    return a == kNone ? b : b == kNone ? a : std::min(a, b);
  }
  int MaxRank(const Runs& r) const { return std::max(left_.MaxRank(r.b0, r.e0), left_.MaxRank(r.b1, r.e1)); }
  // The longest part of the runs, the last in the list of equals.
  int Longest(const Runs& r) const {
    const int place = std::max(left_.MaxPlace(r.b0, r.e0), left_.MaxPlace(r.b1, r.e1));
    return place == kNone ? kNone : left_.RankAt(place);
  }
  // The first place of group g at least `length` long.
  int FromLength(int g, double length) const {
    return Until(left_.Begin(g), left_.End(g), [&](const Candidate& c) { return c.length < length; });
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

  // The widest part that fits the sheet's remaining width and the row, the
  // first in the list of equals.
  bool PickWidestForWidth() {
    for (int g = left_.Groups() - 1; g >= 0; --g) {
      const Candidate& any = left_.At(left_.Begin(g));
      if (any.width + WidthSpacingAt(cy_, any) + K_ > remWidth_) continue;
      if (const int r = MinRank(FitRuns(g)); r != kNone) return Took(r);
    }
    return Took(kNone);
  }

  // The widest part that ends the row within the strip, the first of equals.
  bool PickWidestForRowEnd() {
    int found = kNone;
    for (int g = left_.GroupAtMost(strip_); g >= 0 && found == kNone; --g) found = MinRank(EndRuns(g));
    const bool took = Took(found);
    if (took) PushGap(C());
    return took;
  }

  // The last part in the list that ends the row within the strip.
  bool PickLastForRowEnd() {
    int found = kNone;
    for (int g = left_.GroupAtMost(strip_); g >= 0; --g) found = std::max(found, MaxRank(EndRuns(g)));
    return Took(found);
  }

  // The longest part of the candidate's width that fits the row, if it is
  // no shorter than the candidate; the last of equals.
  void PickLongestSameWidth() {
    const int g = left_.GroupOf(C().width);
    Took(Longest(FitRuns(g, FromLength(g, C().length))));
  }

  // The widest part of the strip that fits the row, the last of equals.
  bool PickWidestForStrip() {
    int found = kNone;
    for (int g = left_.GroupAtMost(strip_); g >= 0 && found == kNone; --g) found = MaxRank(FitRuns(g));
    const bool took = Took(found);
    if (took) PushGap(C());
    return took;
  }

  // At a row start the widest part; else the last exact fit for the strip,
  // or the widest narrower part that fits the row (each the last of
  // equals). Then the room above it is remembered, or, when it runs past
  // the row's end, a part that ends the row is looked for.
  bool PickForStrip() {
    int found = kNone;
    if (cx_ < 1.0) {
      for (int g = left_.Groups() - 1; g >= 0 && found == kNone; --g)
        found = left_.MaxRank(left_.Begin(g), left_.End(g));
    } else {
      if (const int g = left_.GroupOf(strip_); g != kNone) found = left_.MaxRank(left_.Begin(g), left_.End(g));
      for (int g = left_.GroupAtMost(strip_); g >= 0 && found == kNone; --g) found = MaxRank(FitRuns(g));
    }
    const bool took = Took(found);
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
    Load(left_.First());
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
    d_.NestSkipped.push_back(std::string(left_[left_.First()].path) + ": the part does not fit the sheet");
    left_.Remove(left_.First());
  }

  // The exact fit for the strip, else the widest part, the last of equals,
  // then the longest of that width; only parts clear of the sheet's edges
  // and of every placed part.
  bool PlaceAnyFit() {
    int best = kNone;
    if (const int g = left_.GroupOf(strip_); g != kNone) best = MaxRank(ClearRuns(g));
    for (int g = left_.Groups() - 1; g >= 0 && best == kNone; --g) best = MaxRank(ClearRuns(g));
    if (best == kNone) return false;
    const int g = left_.GroupOf(left_[best].width);
    best = Longest(ClearRuns(g, FromLength(g, left_[best].length)));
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
    left_.Part(cand_).placed = true;
    left_.Remove(cand_);
    cand_ = left_.First();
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
    cand_ = left_.First();
  }

  TDXF& d_;
  const double W_, L_, K_, B_;
  PartIndex left_;  // the material's parts still to place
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

std::pair<double, double> TDXF::SheetSizeFor(std::string_view key) const {
  std::pair<double, double> size{DefaultSheetWidth, DefaultSheetLength};
  for (const std::string& line : SheetSelect) {
    if (GetField(line, 0, ',') != key) continue;
    // A damaged line cannot give a sheet; the size before it stays. A size
    // beyond any the input window takes is as damaged as one that is no
    // number.
    const std::optional<double> w = SheetSizeOf(GetField(line, 1, ',')), l = SheetSizeOf(GetField(line, 2, ','));
    if (w && l) size = {*w, *l};
  }
  return size;
}

bool TDXF::SelectSheet(std::string_view key) {
  std::tie(SheetWidth, SheetLength) = SheetSizeFor(key);
  return true;
}

void TDXF::StartSheet(const std::string& material) {
  if (Writer_.IsOpen()) FinishFile();
  // Written in the output folder as the run opened it; a failure to make
  // it shows as the sheet's own.
  (void)Files.EnsureOutputFolder(OutputFolder().native(), true);
  Writer_.Open((OutputFolder() / (material + "-" + std::to_string(SheetCT) + ".dxf")).string());
  Files.FileList.push_back(Writer_.Path());
  // A sheet replaces the one of its name through a temporary file.
  Fresh_ = Keep_ = false;
  WriteSection("ENTITIES");
}

void TDXF::CloseSheet(const std::string& material, double usedArea) {
  WriteEndSec();
  WriteEof();
  Writer_.Close();
  NestOutPut = std::trunc(100.0 / (SheetWidth * SheetLength / usedArea));
  NestedFiles.push_back(Writer_.Path() + "," + FloatText(SheetWidth) + "," + FloatText(SheetLength) + "," +
                        std::to_string(SheetCT) + "," + material + "," + FloatText(NestOutPut));
}

bool TDXF::NestSheets() {
  BusyGuard busy(OnBusy);
  NestStopped = false;
  OversizePart.clear();
  NestMessage.clear();
  NestSkipped.clear();
  // A run another copy turned away has nothing of its own to nest there.
  if (FolderInUse_) return true;
  NestedBitDiameter = BitDiameter;
  NestedKerf = Kerf;
  NestedSheets.clear();
  NestedInput_ = NestPath;
  if (Writer_.IsOpen()) FinishFile();
  EndRun();
  // The sheets written from here on are this nesting's.
  SheetsFrom_ = Files.FileList.size();
  // Each sheet goes in place through a temporary file: the record that
  // names them is made once for the nesting, not once a sheet.
  const TTemporaryRecordHold temporaries(OutputFolder().native());

  // The parts list by exact file name; the first line of a name wins. It is
  // read in the output folder the run wrote it in; a list the run could not
  // write (a full disk) is taken from the lines it holds.
  const fs::path listPath = PartsListPath();
  const bool own = List_.Path() == listPath.native();
  const int listFolder = own ? ListFolder() : -1;
  const std::string listBytes =
      own && List_.Lost()
          ? List_.Text()
          : (listFolder >= 0 ? ReadWholeFileIn(listFolder, listPath.filename().native()) : ReadWholeFile(listPath))
                .value_or(std::string());
  std::unordered_map<std::string_view, std::string_view> list;
  for (std::string_view rest = listBytes, line; NextLine(rest, line);) {
    const std::string_view name = FieldView(line, 0, ',');
    if (!name.empty()) list.emplace(name, line);
  }

  // Each part file once: this run's own from the copy kept when it was
  // written, while the file on disk is still that write; else from disk.
  struct Loaded {
    std::string why;
    std::string_view bytes;
    std::string read;  // the bytes of a file read from disk
  };
  std::unordered_map<std::string_view, Loaded> loaded;
  std::vector<TDxfGroup> scratch;
  const auto load = [&](const std::string& path, Loaded& file) {
    if (const std::optional<std::string_view> kept = Files.KeptBytes(path)) {
      file.bytes = *kept;
    } else if (std::optional<std::string> bytes = Files.ReadPartFile(path)) {
      file.read = std::move(*bytes);
      file.bytes = file.read;
    } else {
      file.why = "the part file cannot be read";
      return;
    }
    file.why = CheckEntities(file.bytes, scratch);
  };

  // The parts of every material, in NestPath order.
  std::vector<Candidate> parts;
  std::vector<std::size_t> material;
  parts.reserve(NestPath.size());
  for (std::size_t n = 0; n < NestPath.size(); ++n) {
    const std::string& entry = NestPath[n];
    const auto m = std::find(NestFolder.begin(), NestFolder.end(), FolderNameOf(entry));
    if (m == NestFolder.end()) continue;
    Candidate c;
    c.path = entry;
    c.listIndex = n;
    c.fileName = FileNameOf(entry);
    const auto line = list.find(c.fileName);
    if (line == list.end()) {
      NestSkipped.push_back(entry + ": no line in the parts list");
      continue;
    }
    const std::string_view name = FieldView(line->second, 0, ',');
    const std::optional<double> width = ParseFiniteNumber(FieldView(line->second, 1, ',')),
                                length = ParseFiniteNumber(FieldView(line->second, 2, ','));
    if (width) c.width = *width;
    if (length) c.length = *length;
    if (!width || !length || c.width <= 0 || c.length <= 0) {
      NestSkipped.push_back(entry + ": the parts list gives no size");
      continue;
    }
    // A 45-degree corner part counts as a square of its width.
    if (name.find("45X") != std::string_view::npos) c.length = c.width;
    c.area = c.width * c.length;
    c.materialText = FieldView(line->second, 4, ',');
    c.cabinet = FieldView(line->second, 6, ',');
    c.project = FieldView(line->second, 7, ',');
    auto [file, first] = loaded.try_emplace(entry);
    if (first) load(entry, file->second);
    if (!file->second.why.empty()) {
      NestSkipped.push_back(entry + ": " + file->second.why);
      continue;
    }
    c.bytes = file->second.bytes;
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
    NestMessage = "Part name " + OversizePart + "\ris larger than the sheet.\r\rThe nesting has been terminated.";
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
    NestedSheets.push_back({folder, SheetWidth, SheetLength});

    SheetOps ops;
    ops.copy = [&](const Candidate& c, double dx, double dy) {
      if (!Writer_.IsOpen()) StartSheet(folder);
      DXFName = c.cabinet;
      DXFProject = c.project;
      double reachX = 0, reachY = 0;
      const auto reach = [&](double x, double y) {
        reachX = std::max(reachX, x);
        reachY = std::max(reachY, y);
      };
      // The part passed CheckEntities: every entity it copies comes before
      // its end of file.
      ForEachDxfEntity(c.bytes, scratch, [&](const TDxfEntity& e) {
        const std::string_view type = e.Type;
        if (!IsCopied(type)) return;
        // A number in a point's place, whatever the user's locale.
        const double x = ParseFiniteNumber(e.Get("10")).value_or(0), y = ParseFiniteNumber(e.Get("20")).value_or(0);
        const std::string mx = SnappedText(x + dx), my = SnappedText(y + dy);
        if (type == "POLYLINE") {
          LineColor = static_cast<std::uint8_t>(std::atoi(std::string(e.Get("62")).c_str()));
          WritePolyline(e.Get("8"), mx, my, e.Get("30"), e.Get("39"));
        } else if (type == "VERTEX") {
          WriteVertex(e.Get("8"), mx, my, e.Get("30"));
          if (e.Get("8") == "CutOut") reach(x + dx, y + dy);
        } else if (type == "CIRCLE") {
          WriteCircle(e.Get("8"), mx, my, e.Get("30"), e.Get("39"), e.Get("40"), e.Get("210"), e.Get("220"),
                      e.Get("230"));
          reach(x + dx, y + dy);
        } else if (type == "TEXT") {
          const bool text = EnableText;
          EnableText = true;
          WriteText(e.Get("1"), mx, my, e.Get("30"), e.Get("11"), e.Get("21"), e.Get("31"), e.Get("40"),
                    e.Get("50"));
          EnableText = text;
          reach(x + dx, y + dy);
          DXFLable.push_back(PadLabel(std::string(e.Get("1"))) +
                             PadLabel(ShownStock(c.materialText, ShownUnits, ShownHighResolve)));
          DXFLable.push_back("Cabinet: " + StripExtension(c.cabinet));
          DXFLable.push_back("Sheet: " + std::to_string(SheetCT));
          DXFLable.push_back("Project: " + StripExtension(c.project));
        } else if (type == "SEQEND") {
          WriteSeqEnd(e.Get("8"));
        }
      });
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

bool TDXF::NestAgain() {
  // The sheets of the layout being replaced: a machine fed the output
  // folder would cut their parts a second time.
  std::vector<std::string> replaced;
  if (SheetsFrom_ < Files.FileList.size())
    replaced.assign(Files.FileList.begin() + static_cast<std::ptrdiff_t>(SheetsFrom_), Files.FileList.end());
  NestPath = NestedInput_;
  NestedFiles.clear();
  DXFLable.clear();
  const bool nested = NestSheets();
  const std::size_t from = std::min(SheetsFrom_, Files.FileList.size());
  const std::set<std::string> written(Files.FileList.begin() + static_cast<std::ptrdiff_t>(from),
                                      Files.FileList.end());
  replaced.erase(std::remove_if(replaced.begin(), replaced.end(),
                                [&](const std::string& path) { return written.count(path) != 0; }),
                 replaced.end());
  const std::size_t made = Files.FileList.size() - from;
  Files.RemoveWritten(OutputFolder().native(), replaced);
  if (SheetsFrom_ != static_cast<std::size_t>(-1)) SheetsFrom_ = Files.FileList.size() - made;
  return nested;
}

}  // namespace trevona
