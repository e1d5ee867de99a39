#include "room/PlanTexts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>
#include <map>
#include <queue>
#include <tuple>

namespace trevona {

namespace {

double Cross(const TPlanPoint& o, const TPlanPoint& a, const TPlanPoint& b) {
  return (a.X - o.X) * (b.Z - o.Z) - (a.Z - o.Z) * (b.X - o.X);
}

// An outline with its box, which most tests need no more than.
struct TOutline {
  std::vector<TPlanPoint> Hull;  // counter-clockwise; empty: no outline
  TPlanRect Box;
};

TOutline MakeOutline(const std::vector<TPlanPoint>& points) {
  TOutline o;
  o.Hull = PlanHull(points);
  if (o.Hull.size() < 3) {
    o.Hull.clear();
    return o;
  }
  o.Box = {o.Hull[0].X, o.Hull[0].Z, o.Hull[0].X, o.Hull[0].Z};
  for (const TPlanPoint& p : o.Hull) {
    o.Box.MinX = std::min(o.Box.MinX, p.X);
    o.Box.MaxX = std::max(o.Box.MaxX, p.X);
    o.Box.MinZ = std::min(o.Box.MinZ, p.Z);
    o.Box.MaxZ = std::max(o.Box.MaxZ, p.Z);
  }
  return o;
}

std::array<TPlanPoint, 4> Corners(const TPlanRect& r) {
  return {{{r.MinX, r.MinZ}, {r.MaxX, r.MinZ}, {r.MaxX, r.MaxZ}, {r.MinX, r.MaxZ}}};
}

// The box lies wholly within the outline.
bool Inside(const TPlanRect& r, const TOutline& o) {
  if (o.Hull.empty() || r.MinX < o.Box.MinX || r.MaxX > o.Box.MaxX || r.MinZ < o.Box.MinZ || r.MaxZ > o.Box.MaxZ)
    return false;
  const std::size_t n = o.Hull.size();
  for (const TPlanPoint& c : Corners(r))
    for (std::size_t i = 0; i < n; ++i)
      if (Cross(o.Hull[i], o.Hull[(i + 1) % n], c) < 0) return false;
  return true;
}

// The box and the outline share some area (touching is not meeting). The
// outline is convex: they meet unless one of the outline's sides, or a
// side of the box, parts them.
bool Meets(const TPlanRect& r, const TOutline& o) {
  if (o.Hull.empty() || !r.Meets(o.Box)) return false;
  const std::array<TPlanPoint, 4> corners = Corners(r);
  const std::size_t n = o.Hull.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TPlanPoint& a = o.Hull[i];
    const TPlanPoint& b = o.Hull[(i + 1) % n];
    if (std::all_of(corners.begin(), corners.end(), [&](const TPlanPoint& c) { return Cross(a, b, c) <= 0; }))
      return false;
  }
  return true;
}

// How far the box stands off the outline: the shortest way between their
// sides, as a rule measures it (0 where they meet).
double Gap(const TPlanRect& r, const TOutline& o) {
  if (o.Hull.empty()) return std::numeric_limits<double>::infinity();
  if (Meets(r, o)) return 0;
  // The square of the way from a point to a side.
  auto toSide = [](const TPlanPoint& c, const TPlanPoint& a, const TPlanPoint& b) {
    const double dx = b.X - a.X, dz = b.Z - a.Z, length = dx * dx + dz * dz;
    const double t = length > 0 ? std::clamp(((c.X - a.X) * dx + (c.Z - a.Z) * dz) / length, 0.0, 1.0) : 0.0;
    const double x = c.X - a.X - t * dx, z = c.Z - a.Z - t * dz;
    return x * x + z * z;
  };
  const std::array<TPlanPoint, 4> corners = Corners(r);
  double gap = std::numeric_limits<double>::infinity();
  const std::size_t n = o.Hull.size();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < 4; ++k) {
      gap = std::min(gap, toSide(corners[k], o.Hull[i], o.Hull[(i + 1) % n]));
      gap = std::min(gap, toSide(o.Hull[i], corners[k], corners[(k + 1) % 4]));
    }
  return std::sqrt(gap);
}

// How far inside the outline `p` is: its distance to the nearest side,
// below 0 outside.
double InsideBy(const TPlanPoint& p, const TOutline& o) {
  double by = std::numeric_limits<double>::infinity();
  const std::size_t n = o.Hull.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TPlanPoint& a = o.Hull[i];
    const TPlanPoint& b = o.Hull[(i + 1) % n];
    const double length = std::hypot(b.X - a.X, b.Z - a.Z);
    if (length > 0) by = std::min(by, Cross(a, b, p) / length);
  }
  return n < 3 ? -1 : by;
}

// The line from `a` to `b` passes through the outline (touching is not
// passing): some of it lies inside every side.
bool SegmentMeets(const TPlanPoint& a, const TPlanPoint& b, const TOutline& o) {
  if (o.Hull.size() < 3) return false;
  // The share of the line inside each side's half plane, narrowed side by
  // side (the outline is convex and counter-clockwise).
  double from = 0, to = 1;
  const std::size_t n = o.Hull.size();
  for (std::size_t i = 0; i < n && from < to; ++i) {
    const double ca = Cross(o.Hull[i], o.Hull[(i + 1) % n], a), cb = Cross(o.Hull[i], o.Hull[(i + 1) % n], b);
    if (ca <= 0 && cb <= 0) return false;
    if (ca < 0) from = std::max(from, ca / (ca - cb));
    else if (cb < 0) to = std::min(to, ca / (ca - cb));
  }
  return from < to;
}

// Two outlines share some area: a wall cabinet hung over a base cabinet.
bool Overlap(const TOutline& a, const TOutline& b) {
  if (a.Hull.empty() || b.Hull.empty() || !a.Box.Meets(b.Box)) return false;
  auto parted = [](const TOutline& by, const TOutline& other) {
    const std::size_t n = by.Hull.size();
    for (std::size_t i = 0; i < n; ++i) {
      const TPlanPoint& p = by.Hull[i];
      const TPlanPoint& q = by.Hull[(i + 1) % n];
      if (std::all_of(other.Hull.begin(), other.Hull.end(), [&](const TPlanPoint& c) { return Cross(p, q, c) <= 1e-9; }))
        return true;
    }
    return false;
  };
  return !parted(a, b) && !parted(b, a);
}

// How well a place keeps the rules, best first; kNone: outside the room.
enum TPlaceClass {
  kInOwnAlone,        // inside its own outline, on no other
  kInOwnOverAnother,  // inside its own, on cabinets under or over it only
  kBesideOwn,         // beside its own, on no other
  kLed,               // off its own and every other, tied to its own by a leader
  kOnAnother,         // inside or beside its own, but on another cabinet
  kClearOfTexts,
  kInRoom,
  kNone
};

}  // namespace

std::vector<TPlanPoint> PlanHull(std::vector<TPlanPoint> points) {
  std::sort(points.begin(), points.end(),
            [](const TPlanPoint& a, const TPlanPoint& b) { return a.X < b.X || (a.X == b.X && a.Z < b.Z); });
  points.erase(std::unique(points.begin(), points.end(),
                           [](const TPlanPoint& a, const TPlanPoint& b) { return a.X == b.X && a.Z == b.Z; }),
               points.end());
  if (points.size() < 3) return points;
  std::vector<TPlanPoint> hull(2 * points.size());
  std::size_t k = 0;
  for (const TPlanPoint& p : points) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  for (std::size_t i = points.size() - 1, low = k + 1; i-- > 0;) {
    while (k >= low && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

namespace {

// The texts' own axes: along the way they read, and across it.
struct TTextAxes {
  TPlanPoint Reads;
  TPlanPoint Into(const TPlanPoint& p) const { return {p.X * Reads.X + p.Z * Reads.Z, -p.X * Reads.Z + p.Z * Reads.X}; }
  TPlanPoint OnPlan(double along, double across) const {
    return {along * Reads.X - across * Reads.Z, along * Reads.Z + across * Reads.X};
  }
};

TTextAxes AxesOf(const TPlanText& t) {
  const double length = std::hypot(t.Reads.X, t.Reads.Z);
  return {length > 0 ? TPlanPoint{t.Reads.X / length, t.Reads.Z / length} : TPlanPoint{1, 0}};
}

// An outline, or the corners of a text, seen in a text's own axes.
TOutline InAxes(const std::vector<TPlanPoint>& points, const TTextAxes& axes) {
  std::vector<TPlanPoint> turned;
  turned.reserve(points.size());
  for (const TPlanPoint& p : points) turned.push_back(axes.Into(p));
  return MakeOutline(turned);
}

// `r` set `scale` times its size about the point (x, z).
TPlanRect ScaledAbout(const TPlanRect& r, double x, double z, double scale) {
  return {x + (r.MinX - x) * scale, z + (r.MinZ - z) * scale, x + (r.MaxX - x) * scale, z + (r.MaxZ - z) * scale};
}

// The boxes of texts set `scale` times their size about the middle of
// their box, in their own axes: each text's, or the one box where they are
// one text.
std::vector<TPlanRect> ScaledParts(const TPlanText& text, double scale) {
  const TPlanRect& b = text.Box;
  const double x = (b.MinX + b.MaxX) / 2, z = (b.MinZ + b.MaxZ) / 2;
  std::vector<TPlanRect> parts;
  for (const TPlanRect& r : text.Parts) parts.push_back(ScaledAbout(r, x, z, scale));
  if (parts.empty()) parts.push_back(ScaledAbout(b, x, z, scale));
  return parts;
}

// The one box round `parts` (never empty).
TPlanRect BoxRound(const std::vector<TPlanRect>& parts) {
  TPlanRect box = parts.front();
  for (const TPlanRect& r : parts)
    box = {std::min(box.MinX, r.MinX), std::min(box.MinZ, r.MinZ), std::max(box.MaxX, r.MaxX),
           std::max(box.MaxZ, r.MaxZ)};
  return box;
}

// The corners of the box round the texts where `place` puts them, on the
// plan: what the texts placed after them keep clear of.
std::vector<TPlanPoint> PlacedCorners(const TPlanText& text, const TPlanTextPlace& place) {
  const TTextAxes axes = AxesOf(text);
  const TPlanRect& b = text.Box;
  std::vector<TPlanPoint> corners;
  for (const TPlanPoint& c : Corners(ScaledAbout(b, (b.MinX + b.MaxX) / 2, (b.MinZ + b.MaxZ) / 2, place.Scale))) {
    const TPlanPoint p = axes.OnPlan(c.X, c.Z);
    corners.push_back({p.X + place.X, p.Z + place.Z});
  }
  return corners;
}

struct TFound {
  TPlaceClass Class = kNone;
  TPlanTextPlace Place;
};

// A step of size by which texts are set smaller.
constexpr double kScaleStep = 0.125;

class TPlanTextPlacer {
 public:
  TPlanTextPlacer(const std::vector<TPlanSymbol>& symbols, double roomWidth, double roomDepth)
      : Symbols_(symbols),
        Room_{{-roomDepth / 2, -roomWidth / 2},
              {roomDepth / 2, -roomWidth / 2},
              {roomDepth / 2, roomWidth / 2},
              {-roomDepth / 2, roomWidth / 2}} {
    for (const TPlanSymbol& s : symbols) Outlines_.push_back(MakeOutline(s.Outline));
    // Which outlines share area with which: on a plan a wall cabinet lies
    // over the base cabinets it hangs above, and a text on it lies on them.
    Overlapping_.assign(symbols.size(), std::vector<bool>(symbols.size(), false));
    for (std::size_t i = 0; i < symbols.size(); ++i)
      for (std::size_t j = 0; j < i; ++j)
        Overlapping_[i][j] = Overlapping_[j][i] = Overlap(Outlines_[i], Outlines_[j]);
    HangsOver_ = Overlapping_;
    for (std::size_t i = 0; i < symbols.size(); ++i)
      for (std::size_t j = 0; j < symbols.size(); ++j)
        HangsOver_[i][j] = Overlapping_[i][j] && symbols[i].Hangs && !symbols[j].Hangs;
  }

  std::vector<std::vector<TPlanTextPlace>> Place() {
    // A symbol boxed in by others (a base cabinet in a corner, hung over)
    // may find no way for a leader through the texts the others set on
    // their own cabinets: it is set first on the next round.
    std::vector<bool> first(Symbols_.size(), false);
    std::vector<std::vector<TPlanTextPlace>> best;
    int bestStranded = std::numeric_limits<int>::max();
    for (int round = 0; round < 3; ++round) {
      std::vector<bool> stranded(Symbols_.size(), false);
      std::vector<std::vector<TPlanTextPlace>> places = PlaceAll(first, stranded);
      const int count = int(std::count(stranded.begin(), stranded.end(), true));
      if (count < bestStranded) {
        bestStranded = count;
        best = std::move(places);
      }
      if (count == 0) break;
      for (std::size_t i = 0; i < first.size(); ++i) first[i] = first[i] || stranded[i];
    }
    return best;
  }

 private:
  // Every symbol's texts placed, those marked `first` before all others;
  // `stranded` marks the symbols a text of which found no place on or
  // beside its cabinet nor off it with a leader.
  std::vector<std::vector<TPlanTextPlace>> PlaceAll(const std::vector<bool>& first, std::vector<bool>& stranded) {
    Placed_.clear();
    std::vector<std::vector<TPlanTextPlace>> places(Symbols_.size());
    // Texts of symbols without an outline stand where they are; the others
    // keep clear of them.
    for (std::size_t i = 0; i < Symbols_.size(); ++i) {
      places[i].assign(Symbols_[i].Texts.size(), TPlanTextPlace{});
      if (Outlines_[i].Hull.empty())
        for (const TPlanText& t : Symbols_[i].Texts) Placed_.push_back({PlacedCorners(t, {}), i, false});
    }
    // Then every symbol whose texts find a place on or beside it, then the
    // others, off their cabinets with leaders, in what room is left: a text
    // set off first would take the place in front of a cabinet whose own
    // texts fit there.
    std::vector<std::size_t> off;
    auto take = [&](std::size_t i, const std::vector<TFound>& found) {
      for (std::size_t t = 0; t < found.size(); ++t) {
        if (found[t].Class != kNone) places[i][t] = found[t].Place;
        stranded[i] = stranded[i] || found[t].Class > kLed;
      }
    };
    const std::vector<std::size_t> order = Order();
    for (const std::size_t i : order)
      if (first[i] && !Outlines_[i].Hull.empty()) take(i, PlaceOff(i));
    for (const std::size_t i : order) {
      if (first[i] || Outlines_[i].Hull.empty()) continue;
      if (auto found = PlaceOnOwn(i)) take(i, *found);
      else off.push_back(i);
    }
    for (const std::size_t i : off) take(i, PlaceOff(i));
    return places;
  }

  // The symbols with the least room of their own first: a wall cabinet
  // lies wholly on the base cabinets under it, which have room in front of
  // it, and a base's texts set first would take all the wall cabinet has.
  std::vector<std::size_t> Order() const {
    std::vector<double> own(Symbols_.size(), 0);
    for (std::size_t i = 0; i < Symbols_.size(); ++i) {
      const TOutline& o = Outlines_[i];
      if (o.Hull.empty()) continue;
      // The share of an inch grid over the outline on no other outline.
      int inside = 0, alone = 0;
      for (double x = o.Box.MinX + 0.5; x < o.Box.MaxX; x += 1)
        for (double z = o.Box.MinZ + 0.5; z < o.Box.MaxZ; z += 1) {
          const TPlanRect cell{x - 0.01, z - 0.01, x + 0.01, z + 0.01};
          if (!Inside(cell, o)) continue;
          ++inside;
          bool shared = false;
          for (std::size_t j = 0; j < Symbols_.size() && !shared; ++j)
            shared = j != i && Overlapping_[i][j] && Meets(cell, Outlines_[j]);
          alone += !shared;
        }
      own[i] = inside > 0 ? double(alone) / inside : 1;
    }
    std::vector<std::size_t> order(Symbols_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return own[a] < own[b]; });
    return order;
  }

  static TPlaceClass Worst(const std::vector<TFound>& found) {
    TPlaceClass worst = kInOwnAlone;
    for (const TFound& f : found) worst = std::max(worst, f.Class);
    return worst;
  }
  // `a` keeps the rules better than `b`: its worst text better, or as good
  // with the rules kept better over all its texts.
  static bool Better(const std::vector<TFound>& a, const std::vector<TFound>& b) {
    if (Worst(a) != Worst(b)) return Worst(a) < Worst(b);
    int sa = 0, sb = 0;
    for (const TFound& f : a) sa += f.Class;
    for (const TFound& f : b) sb += f.Class;
    return sa < sb;
  }

  // A symbol's texts where they read as its own, at a size that reads,
  // and never smaller (PlaceOnOwn): at their own size, each set smaller
  // down to its least where it needs to; where one of them then finds no
  // place on or beside its cabinet, in the other order, then all of them no
  // larger than a step smaller, down to their least size. The first text
  // set near where it was drawn may take all the room the other needs (a
  // wall cabinet's label and its depth), and only both set smaller fit.
  // None where that finds no place; then (PlaceOff) a text that finds none
  // on or beside its cabinet is set off it with a leader, and where even
  // that finds none, they go wherever they keep the most rules.
  // The orders a symbol's texts are tried in: as drawn, and the other way.
  std::vector<std::vector<std::size_t>> Orders(std::size_t i) const {
    const std::size_t count = Symbols_[i].Texts.size();
    std::vector<std::size_t> drawn(count);
    for (std::size_t t = 0; t < count; ++t) drawn[t] = t;
    std::vector<std::vector<std::size_t>> orders{drawn};
    if (count > 1) orders.emplace_back(drawn.rbegin(), drawn.rend());
    return orders;
  }
  std::vector<TFound> Keep(std::size_t i, std::size_t before, const std::vector<TFound>& found) {
    Placed_.resize(before);
    for (std::size_t t = 0; t < found.size(); ++t) Occupy(i, Symbols_[i].Texts[t], found[t]);
    return found;
  }

  std::optional<std::vector<TFound>> PlaceOnOwn(std::size_t i) {
    double least = 0;
    for (const TPlanText& t : Symbols_[i].Texts) least = std::max(least, std::clamp(t.LeastScale, 0.0, 1.0));
    const std::size_t before = Placed_.size();
    Remember(i);
    // The first placing in either order, at each size from 1 down to
    // `least`, whose every text stands on or beside its cabinet.
    for (double cap = 1;; cap = std::max(least, cap - kScaleStep)) {
      for (const std::vector<std::size_t>& order : Orders(i)) {
        Placed_.resize(before);
        if (auto found = PlaceInOrder(i, order, cap, false, kBesideOwn)) return Keep(i, before, *found);
      }
      if (cap <= least) break;
    }
    Placed_.resize(before);
    return std::nullopt;
  }

  std::vector<TFound> PlaceOff(std::size_t i) {
    const std::size_t before = Placed_.size();
    Remember(i);
    const std::vector<std::vector<std::size_t>> orders = Orders(i);
    for (const std::vector<std::size_t>& order : orders) {
      Placed_.resize(before);
      if (auto found = PlaceInOrder(i, order, 1, true, kLed)) return Keep(i, before, *found);
    }
    std::vector<TFound> best;
    for (const std::vector<std::size_t>& order : orders) {
      Placed_.resize(before);
      std::vector<TFound> found = *PlaceInOrder(i, order, 1, true, kNone);
      if (best.empty() || Better(found, best)) best = std::move(found);
    }
    return Keep(i, before, best);
  }

  // What texts placed later keep clear of: the box round the texts where
  // they went, and their leader.
  void Occupy(std::size_t i, const TPlanText& text, const TFound& found) {
    Placed_.push_back({PlacedCorners(text, found.Class == kNone ? TPlanTextPlace{} : found.Place), i, false});
    if (found.Class == kNone || !found.Place.Leader) return;
    const TPlanPoint a = found.Place.From, b = found.Place.To;
    const double length = std::hypot(b.X - a.X, b.Z - a.Z);
    if (length <= 0) return;
    // A hair wide: texts keep their gap from it as from a line.
    const double nx = -(b.Z - a.Z) / length * kLineHalfWidth, nz = (b.X - a.X) / length * kLineHalfWidth;
    Placed_.push_back({{{a.X + nx, a.Z + nz}, {b.X + nx, b.Z + nz}, {b.X - nx, b.Z - nz}, {a.X - nx, a.Z - nz}}, i, true});
  }

  // The texts of symbol i placed in `order`, none larger than `cap`, each
  // on or beside its outline, or, where it finds no place there and
  // `lead`, set off it with a leader; what each found, by text, or none
  // where one of them keeps the rules worse than `enough`.
  std::optional<std::vector<TFound>> PlaceInOrder(std::size_t i, const std::vector<std::size_t>& order, double cap,
                                                  bool lead, TPlaceClass enough) {
    std::vector<TFound> found(order.size());
    for (const std::size_t t : order) {
      const TPlanText& text = Symbols_[i].Texts[t];
      found[t] = PlaceText(i, text, cap);
      if (lead && found[t].Class > kBesideOwn)
        if (TFound led = PlaceLed(i, text); led.Class != kNone) found[t] = led;
      if (found[t].Class > enough) return std::nullopt;
      Occupy(i, text, found[t]);
    }
    return found;
  }

  TFound PlaceText(std::size_t i, const TPlanText& text, double cap) {
    // At its size, no larger than `cap`; a text that finds no place inside
    // its cabinet alone is tried smaller, down to its least size, or, where
    // `cap` is already below that, at `cap` only. Never below its least.
    // A better kept rule wins over a larger size.
    const double least = std::clamp(text.LeastScale, 0.0, 1.0);
    const double low = least;
    const double top = std::max(std::min(1.0, cap), low);
    std::vector<TFound> found;
    for (double scale = top;; scale = std::max(low, scale - kScaleStep)) {
      found.push_back(Search(i, text, scale));
      if (found.back().Class == kInOwnAlone || scale <= low) break;
    }
    // The largest size that stands inside on no other cabinet, else inside
    // on those under or over it, else beside; where none does, the place
    // that keeps the most rules at any size.
    const TFound* chosen = &found.front();
    for (const TFound& f : found)
      if (f.Class < chosen->Class) chosen = &f;
    for (const TPlaceClass wanted : {kInOwnAlone, kInOwnOverAnother, kBesideOwn}) {
      const auto it = std::find_if(found.begin(), found.end(), [&](const TFound& f) { return f.Class <= wanted; });
      if (it != found.end()) {
        chosen = &*it;
        break;
      }
    }
    return *chosen;
  }

  // A text set off its cabinet with a leader, at its own size, or where
  // that finds no place, smaller down to its least.
  // Where none is clear of every other leader and of the outlines' sides,
  // one that crosses another's leader; where none does either, one that
  // runs along a side (a cabinet boxed in by others).
  TFound PlaceLed(std::size_t i, const TPlanText& text) const {
    const double least = std::clamp(text.LeastScale, 0.0, 1.0);
    const bool remembered = i == MemoSymbol_ && Placed_.size() == MemoBase_;
    for (const TLeaderRule rule : {kLeaderClearOfAll, kLeaderCrossing, kLeaderAlongSides})
      for (const double scale : {1.0, least}) {
        const TMemoKey key{&text, scale, int(rule)};
        TFound f;
        if (const auto it = Memo_.find(key); remembered && it != Memo_.end()) {
          f = it->second;
        } else {
          f = SearchLed(i, text, scale, rule);
          if (remembered) Memo_[key] = f;
        }
        if (f.Class != kNone) return f;
      }
    return {};
  }

  // What Search and SearchLed found for symbol `i` with nothing of it
  // placed yet, by text, size and leader rule (-1: none).
  void Remember(std::size_t i) {
    MemoSymbol_ = i;
    MemoBase_ = Placed_.size();
    Memo_.clear();
  }
  using TMemoKey = std::tuple<const TPlanText*, double, int>;

  // The nearest place of `text` set `scale` times its size and how well it
  // keeps the rules: every place up to kPlanTextBeside off the outline,
  // nearest first. The work is done in the text's own axes, where its box
  // is a box.
  TFound Search(std::size_t i, const TPlanText& plan, double scale) const {
    // A symbol's texts are tried in both orders and at each size: where
    // nothing of the symbol is placed yet, the answer is the one found
    // before.
    const bool remembered = i == MemoSymbol_ && Placed_.size() == MemoBase_;
    const TMemoKey key{&plan, scale, -1};
    if (remembered)
      if (const auto it = Memo_.find(key); it != Memo_.end()) return it->second;
    const TFound found = SearchAfresh(i, plan, scale);
    if (remembered) Memo_[key] = found;
    return found;
  }
  TFound SearchAfresh(std::size_t i, const TPlanText& plan, double scale) const {
    const double reachOff = kPlanTextBeside;
    const TTextAxes axes = AxesOf(plan);
    const std::vector<TPlanRect> parts = ScaledParts(plan, scale);
    const TPlanRect text = BoxRound(parts);
    const TOutline own = InAxes(Outlines_[i].Hull, axes);
    const TOutline room = InAxes(Room_, axes);
    const double reachX = reachOff + (text.MaxX - text.MinX);
    const double reachZ = reachOff + (text.MaxZ - text.MinZ);
    // Half an inch apart, or further apart for a large text: places a hand
    // would tell apart on the plan beside it.
    const double kStep = std::max(kLeastStep, (text.MaxZ - text.MinZ) / 8);
    const auto lowX = long(std::floor((own.Box.MinX - reachX - text.MinX) / kStep));
    const auto highX = long(std::ceil((own.Box.MaxX + reachX - text.MinX) / kStep));
    const auto lowZ = long(std::floor((own.Box.MinZ - reachZ - text.MinZ) / kStep));
    const auto highZ = long(std::ceil((own.Box.MaxZ + reachZ - text.MinZ) / kStep));
    // Only what lies within reach can stand in the way.
    const TPlanRect reach = TPlanRect{std::min(text.MinX, own.Box.MinX - reachX), std::min(text.MinZ, own.Box.MinZ - reachZ),
                                      std::max(text.MaxX, own.Box.MaxX + reachX), std::max(text.MaxZ, own.Box.MaxZ + reachZ)}
                                .Grown(kPlanTextGap + 1);
    std::vector<TOutline> texts;
    for (const TPlaced& p : Placed_) {
      TOutline o = InAxes(p.Corners, axes);
      if (!o.Hull.empty() && reach.Meets(o.Box)) texts.push_back(std::move(o));
    }
    std::vector<std::pair<std::size_t, TOutline>> others;
    for (std::size_t j = 0; j < Outlines_.size(); ++j) {
      if (j == i || Outlines_[j].Hull.empty()) continue;
      TOutline o = InAxes(Outlines_[j].Hull, axes);
      if (reach.Meets(o.Box)) others.emplace_back(j, std::move(o));
    }
    // How well the texts moved by (x, z) keep the rules. They move as one
    // and keep clear of lines and texts as one box, but stand beside their
    // outline only where each of them is within reach of it: a label over
    // its width off a corner of the cabinet may have the box's corner near
    // it and both words further off.
    auto classOf = [&](double x, double z) {
      const TPlanRect r = text.Moved(x, z);
      if (!Inside(r, room)) return kNone;
      const TPlanRect clear = r.Grown(kPlanTextGap);
      for (const TOutline& p : texts)
        if (Meets(clear, p)) return kInRoom;
      const bool inOwn = Inside(clear, own);
      // Beside: each word no further off its outline than kPlanTextBeside.
      bool beside = !inOwn && !Meets(clear, own) && Meets(r.Grown(kPlanTextBeside), own);
      for (std::size_t k = 0; k < parts.size() && beside; ++k)
        beside = Gap(parts[k].Moved(x, z), own) <= kPlanTextBeside;
      if (!inOwn && !beside) return kClearOfTexts;
      bool over = false;
      for (const auto& [j, other] : others) {
        if (!Meets(clear, other)) continue;
        // Inside its own outline a wall cabinet's text still reads as its
        // own where it lies on the cabinets it hangs over; a text of the
        // cabinet under it never lies on the wall cabinet's outline.
        if (inOwn && HangsOver_[i][j]) over = true;
        else return kOnAnother;
      }
      if (inOwn) return over ? kInOwnOverAnother : kInOwnAlone;
      // Off its outline, a text reads as its own cabinet's only where no
      // other cabinet's outline is clearly nearer to it (beside the side two
      // cabinets share, or in front of a filler, either).
      for (const TPlanRect& part : parts) {
        const TPlanRect at = part.Moved(x, z);
        const double ownGap = Gap(at, own);
        for (const auto& [j, other] : others)
          if (Gap(at, other) + kPlanTextNearer < ownGap) return kClearOfTexts;
      }
      return kBesideOwn;
    };
    // The moves along each axis: every half inch, and those that set the
    // text flush against a line or text in reach (a quarter inch off it),
    // where the room is often just enough.
    std::vector<double> xs, zs;
    for (long x = std::min(lowX, 0L); x <= std::max(highX, 0L); ++x) xs.push_back(double(x) * kStep);
    for (long z = std::min(lowZ, 0L); z <= std::max(highZ, 0L); ++z) zs.push_back(double(z) * kStep);
    auto flush = [&](const TPlanRect& b) {
      for (const double e : {b.MinX, b.MaxX}) {
        xs.push_back(e + kPlanTextGap + kHair - text.MinX);
        xs.push_back(e - kPlanTextGap - kHair - text.MaxX);
      }
      for (const double e : {b.MinZ, b.MaxZ}) {
        zs.push_back(e + kPlanTextGap + kHair - text.MinZ);
        zs.push_back(e - kPlanTextGap - kHair - text.MaxZ);
      }
    };
    flush(own.Box);
    for (const TOutline& p : texts) flush(p.Box);
    for (const auto& [j, other] : others) flush(other.Box);
    auto within = [](std::vector<double>& v, double low, double high) {
      std::sort(v.begin(), v.end());
      v.erase(std::unique(v.begin(), v.end()), v.end());
      std::erase_if(v, [&](double d) { return d != 0 && (d < low || d > high); });
    };
    within(xs, double(lowX) * kStep, double(highX) * kStep);
    within(zs, double(lowZ) * kStep, double(highZ) * kStep);
    // Nearest first, each row of moves taken up where it was left: the
    // search mostly ends within a few steps of where the text was drawn,
    // long before the far end of its reach.
    auto nearestFirst = [](std::vector<double>& v) {
      std::sort(v.begin(), v.end(), [](double a, double b) { return a * a != b * b ? a * a < b * b : a < b; });
    };
    nearestFirst(xs);
    nearestFirst(zs);
    // The moves of `alongX` and `alongZ` nearest first, each row of moves
    // taken up where it was left, until one keeps the rules as well as
    // `enough`: the search mostly ends a few steps from where the text was
    // drawn, long before the far end of its reach.
    struct TNext {
      double Way, X, Z;
      std::size_t K;  // the index of Z
      bool operator>(const TNext& o) const { return Way != o.Way ? Way > o.Way : X != o.X ? X > o.X : Z > o.Z; }
    };
    TFound found;
    auto walk = [&](const std::vector<double>& alongX, const std::vector<double>& alongZ, TPlaceClass enough) {
      if (alongX.empty() || alongZ.empty()) return;
      std::priority_queue<TNext, std::vector<TNext>, std::greater<>> next;
      for (const double x : alongX) next.push({x * x + alongZ.front() * alongZ.front(), x, alongZ.front(), 0});
      while (!next.empty() && found.Class > enough) {
        const TNext at = next.top();
        next.pop();
        if (at.K + 1 < alongZ.size())
          next.push({at.X * at.X + alongZ[at.K + 1] * alongZ[at.K + 1], at.X, alongZ[at.K + 1], at.K + 1});
        const TPlaceClass c = classOf(at.X, at.Z);
        if (c < found.Class) {
          const TPlanPoint move = axes.OnPlan(at.X, at.Z);
          found.Class = c;
          found.Place = TPlanTextPlace{};
          found.Place.X = move.X;
          found.Place.Z = move.Z;
          found.Place.Scale = scale;
        }
      }
    };
    // First the moves that keep the text within its outline's box, where
    // alone it is best and over a cabinet under or above it the best the
    // other moves never beat; then, where none of those stands inside, all
    // of them, the first beside the outline being the best of the rest.
    const TPlanRect clear = text.Grown(kPlanTextGap);
    std::vector<double> inX, inZ;
    std::copy_if(xs.begin(), xs.end(), std::back_inserter(inX), [&](double x) {
      return clear.MinX + x >= own.Box.MinX && clear.MaxX + x <= own.Box.MaxX;
    });
    std::copy_if(zs.begin(), zs.end(), std::back_inserter(inZ), [&](double z) {
      return clear.MinZ + z >= own.Box.MinZ && clear.MaxZ + z <= own.Box.MaxZ;
    });
    walk(inX, inZ, kInOwnAlone);
    if (found.Class > kInOwnOverAnother) {
      found = TFound{};
      walk(xs, zs, kBesideOwn);
    }
    return found;
  }

  // Where `plan` set `scale` times its size stands off its cabinet with a
  // leader: the place nearest its outline within the room where it lies on
  // no outline and clear of every text and leader, and from which a
  // leader to a point a little inside its own outline crosses no text and
  // no other leader; none where there is no such place.
  enum TLeaderRule { kLeaderClearOfAll, kLeaderCrossing, kLeaderAlongSides };
  TFound SearchLed(std::size_t i, const TPlanText& plan, double scale, TLeaderRule rule) const {
    const TTextAxes axes = AxesOf(plan);
    const std::vector<TPlanRect> parts = ScaledParts(plan, scale);
    const TPlanRect text = BoxRound(parts);
    const TOutline own = InAxes(Outlines_[i].Hull, axes);
    const TOutline room = InAxes(Room_, axes);
    std::vector<TOutline> lines, words, leaders, crossed;
    for (std::size_t j = 0; j < Outlines_.size(); ++j)
      if (!Outlines_[j].Hull.empty()) lines.push_back(InAxes(Outlines_[j].Hull, axes));
    // A leader crosses no text and, by the first rule, no other cabinet's
    // leader; it may meet its own cabinet's other leader, at the end they
    // share.
    for (const TPlaced& p : Placed_)
      if (TOutline o = InAxes(p.Corners, axes); !o.Hull.empty()) {
        if (!p.Leader || (p.Symbol != i && rule == kLeaderClearOfAll)) crossed.push_back(o);
        (p.Leader ? leaders : words).push_back(std::move(o));
      }
    // Where a leader may end: inside the outline, plainly in from its
    // sides (halfway across a narrow one, a filler's), where no text lies;
    // a few places each way.
    std::vector<std::pair<TPlanPoint, double>> inside;
    double deepest = 0;
    const double wide = own.Box.MaxX - own.Box.MinX, deep = own.Box.MaxZ - own.Box.MinZ;
    const int acrossX = std::clamp(int(std::ceil(wide / kLedStep)), 1, 6);
    const int acrossZ = std::clamp(int(std::ceil(deep / kLedStep)), 1, 6);
    for (int ix = 0; ix < acrossX; ++ix)
      for (int iz = 0; iz < acrossZ; ++iz) {
        const TPlanPoint p{own.Box.MinX + wide * (ix + 0.5) / acrossX, own.Box.MinZ + deep * (iz + 0.5) / acrossZ};
        const double by = InsideBy(p, own);
        deepest = std::max(deepest, by);
        if (by > 0) inside.push_back({p, by});
      }
    const double in = std::min(kLeaderIn, 0.9 * deepest);
    std::vector<TPlanPoint> tips;
    for (const auto& [p, by] : inside) {
      const TPlanRect spot = TPlanRect{p.X, p.Z, p.X, p.Z}.Grown(kPlanTextGap);
      if (by >= in && std::none_of(crossed.begin(), crossed.end(), [&](const TOutline& o) { return Meets(spot, o); }))
        tips.push_back(p);
    }
    if (tips.empty()) return {};
    // Every place of the text within the room a step apart, nearest to its
    // outline first: first within a reach that mostly holds the place, then
    // anywhere in the room; the nearest free places only, for a leader
    // from further off reads as another's.
    auto apart = [](const TPlanRect& a, const TPlanRect& b) {
      return std::hypot(std::max({0.0, a.MinX - b.MaxX, b.MinX - a.MaxX}), std::max({0.0, a.MinZ - b.MaxZ, b.MinZ - a.MaxZ}));
    };
    struct TAt {
      double Off, Way, X, Z;
    };
    const double fromX = room.Box.MinX - text.MinX, toX = room.Box.MaxX - text.MaxX;
    const double fromZ = room.Box.MinZ - text.MinZ, toZ = room.Box.MaxZ - text.MaxZ;
    double tried = -1;
    int free = 0, checks = 0;
    for (const double reach : {kLedReach, std::numeric_limits<double>::infinity()}) {
      std::vector<TAt> at;
      for (double x = fromX; x <= toX; x += kLedStep)
        for (double z = fromZ; z <= toZ; z += kLedStep) {
          const TPlanRect r = text.Moved(x, z);
          const double off = apart(r, own.Box);
          if (off <= tried || off > reach || !Inside(r, room)) continue;
          at.push_back({std::round(off / kLedStep), x * x + z * z, x, z});
        }
      tried = reach;
      std::sort(at.begin(), at.end(), [](const TAt& a, const TAt& b) {
        return a.Off != b.Off ? a.Off < b.Off : a.Way != b.Way ? a.Way < b.Way : a.X != b.X ? a.X < b.X : a.Z < b.Z;
      });
      std::vector<std::pair<double, TPlanPoint>> near(tips.size());
      for (const TAt& a : at) {
        const TPlanRect r = text.Moved(a.X, a.Z);
        const TPlanRect clear = r.Grown(kPlanTextGap);
        // Set off, a text leaves room round it for other cabinets' leaders
        // to pass between it and the texts beside it.
        const TPlanRect spaced = r.Grown(std::max(kPlanTextGap, kLedSpacing * (text.MaxZ - text.MinZ)));
        auto meets = [&](const TOutline& o) { return Meets(clear, o); };
        auto crowds = [&](const TOutline& o) { return Meets(spaced, o); };
        if (std::any_of(lines.begin(), lines.end(), meets) || std::any_of(leaders.begin(), leaders.end(), meets) ||
            std::any_of(words.begin(), words.end(), crowds))
          continue;
        if (++free > kLedTries || checks > kLedChecks) return {};
        // The nearest end whose leader, from the edge of the word nearest
        // it, crosses no text.
        auto start = [&](const TPlanPoint& to) {
          TPlanPoint from;
          double way = std::numeric_limits<double>::infinity();
          for (const TPlanRect& part : parts) {
            const TPlanRect w = part.Moved(a.X, a.Z);
            const TPlanPoint p{std::clamp(to.X, w.MinX, w.MaxX), std::clamp(to.Z, w.MinZ, w.MaxZ)};
            if (const double d = std::hypot(p.X - to.X, p.Z - to.Z); d < way) {
              way = d;
              from = p;
            }
          }
          return std::pair{way, from};
        };
        for (std::size_t k = 0; k < tips.size(); ++k) near[k] = {start(tips[k]).first, tips[k]};
        std::sort(near.begin(), near.end(), [](const auto& p, const auto& q) {
          return p.first != q.first ? p.first < q.first : p.second.X != q.second.X ? p.second.X < q.second.X : p.second.Z < q.second.Z;
        });
        for (const auto& [way, to] : near) {
          const TPlanPoint from = start(to).second;
          ++checks;
          // Never along an outline: a leader near a side and as good as
          // parallel to it reads as part of that outline.
          if (rule != kLeaderAlongSides && AlongALine(from, to, lines)) continue;
          if (std::any_of(crossed.begin(), crossed.end(), [&](const TOutline& o) { return SegmentMeets(from, to, o); }))
            continue;
          TFound found;
          found.Class = kLed;
          const TPlanPoint move = axes.OnPlan(a.X, a.Z);
          found.Place = {move.X, move.Z, scale, true, axes.OnPlan(from.X, from.Z), axes.OnPlan(to.X, to.Z)};
          return found;
        }
      }
    }
    return {};
  }

  // Whether the line from `a` to `b` runs along a side of one of
  // `outlines`: within kLeaderClear of it and turned less than
  // kLeaderTurn from it.
  static bool AlongALine(const TPlanPoint& a, const TPlanPoint& b, const std::vector<TOutline>& outlines) {
    const double length = std::hypot(b.X - a.X, b.Z - a.Z);
    if (length <= 0) return false;
    const double sine = std::sin(kLeaderTurn * M_PI / 180);
    auto toSide = [](const TPlanPoint& c, const TPlanPoint& p, const TPlanPoint& q) {
      const double dx = q.X - p.X, dz = q.Z - p.Z, l = dx * dx + dz * dz;
      const double t = l > 0 ? std::clamp(((c.X - p.X) * dx + (c.Z - p.Z) * dz) / l, 0.0, 1.0) : 0.0;
      return std::hypot(c.X - p.X - t * dx, c.Z - p.Z - t * dz);
    };
    for (const TOutline& o : outlines) {
      const std::size_t n = o.Hull.size();
      for (std::size_t k = 0; k < n; ++k) {
        const TPlanPoint& p = o.Hull[k];
        const TPlanPoint& q = o.Hull[(k + 1) % n];
        const double side = std::hypot(q.X - p.X, q.Z - p.Z);
        if (side <= 0) continue;
        const double cross = ((b.X - a.X) * (q.Z - p.Z) - (b.Z - a.Z) * (q.X - p.X)) / (length * side);
        if (std::abs(cross) >= sine) continue;
        if (std::min({toSide(a, p, q), toSide(b, p, q), toSide(p, a, b), toSide(q, a, b)}) < kLeaderClear) return true;
      }
    }
    return false;
  }

  // The least step between the places a text is tried at.
  static constexpr double kLeastStep = 0.5;
  // The places a text set off its cabinet is tried at, an inch apart.
  static constexpr double kLedStep = 1.0;
  // How far inside its outline a leader ends, and how far off it a text set
  // off with a leader is first looked for.
  static constexpr double kLeaderIn = 1.5;
  static constexpr double kLedReach = 36.0;
  static constexpr int kLedTries = 1500, kLedChecks = 20000;
  // The room a text set off leaves round it, for its height.
  static constexpr double kLedSpacing = 0.4;
  // A leader keeps this far from a side it runs as good as parallel to,
  // turned less than kLeaderTurn degrees from it.
  static constexpr double kLeaderClear = 2.0;
  static constexpr double kLeaderTurn = 15.0;
  static constexpr double kLineHalfWidth = 0.01;
  static constexpr double kHair = 1e-6;
  const std::vector<TPlanSymbol>& Symbols_;
  std::vector<TPlanPoint> Room_;  // the room's corners
  std::vector<TOutline> Outlines_;
  std::vector<std::vector<bool>> Overlapping_;
  std::vector<std::vector<bool>> HangsOver_;  // a wall cabinet over a cabinet under it
  // What the texts placed so far cover: the corners of each text's box, or
  // of its leader, and whose they are.
  struct TPlaced {
    std::vector<TPlanPoint> Corners;
    std::size_t Symbol = 0;
    bool Leader = false;
  };
  std::vector<TPlaced> Placed_;
  std::size_t MemoSymbol_ = std::numeric_limits<std::size_t>::max(), MemoBase_ = 0;
  mutable std::map<TMemoKey, TFound> Memo_;
};

}  // namespace

std::vector<std::vector<TPlanTextPlace>> PlacePlanTexts(const std::vector<TPlanSymbol>& symbols, double roomWidth,
                                                        double roomDepth) {
  return TPlanTextPlacer(symbols, roomWidth, roomDepth).Place();
}

bool ReadsUpsideDown(TPlanPoint reads) {
  // Shown, the plan's -Z is the page's right and its -X the page's top.
  const double right = -reads.Z, up = -reads.X;
  const double length = std::hypot(right, up);
  if (length == 0) return false;
  constexpr double kLevel = 1e-6;  // a float's noise off a quarter turn
  return right / length < -kLevel || (right / length <= kLevel && up < 0);
}

}  // namespace trevona
