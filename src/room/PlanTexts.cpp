#include "room/PlanTexts.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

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

std::vector<TPlanPoint> Corners(const TPlanRect& r) {
  return {{r.MinX, r.MinZ}, {r.MaxX, r.MinZ}, {r.MaxX, r.MaxZ}, {r.MinX, r.MaxZ}};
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
  const std::vector<TPlanPoint> corners = Corners(r);
  const std::size_t n = o.Hull.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TPlanPoint& a = o.Hull[i];
    const TPlanPoint& b = o.Hull[(i + 1) % n];
    if (std::all_of(corners.begin(), corners.end(), [&](const TPlanPoint& c) { return Cross(a, b, c) <= 0; }))
      return false;
  }
  return true;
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
  kNearOwn,           // a little further off, on no other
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

// The box of a text set `scale` times its size about its middle and moved
// to its place.
TPlanRect PlacedBox(const TPlanRect& b, const TPlanTextPlace& p) {
  const double cx = (b.MinX + b.MaxX) / 2, cz = (b.MinZ + b.MaxZ) / 2, s = p.Scale;
  return TPlanRect{cx + (b.MinX - cx) * s, cz + (b.MinZ - cz) * s, cx + (b.MaxX - cx) * s, cz + (b.MaxZ - cz) * s}
      .Moved(p.X, p.Z);
}

struct TFound {
  TPlaceClass Class = kNone;
  TPlanTextPlace Place;
};

class TPlanTextPlacer {
 public:
  TPlanTextPlacer(const std::vector<TPlanSymbol>& symbols, double roomWidth, double roomDepth)
      : Symbols_(symbols), HalfDepth_(roomDepth / 2), HalfWidth_(roomWidth / 2) {
    for (const TPlanSymbol& s : symbols) Outlines_.push_back(MakeOutline(s.Outline));
    // Which outlines share area with which: on a plan a wall cabinet lies
    // over the base cabinets it hangs above, and a text on it lies on them.
    Overlapping_.assign(symbols.size(), std::vector<bool>(symbols.size(), false));
    for (std::size_t i = 0; i < symbols.size(); ++i)
      for (std::size_t j = 0; j < i; ++j)
        Overlapping_[i][j] = Overlapping_[j][i] = Overlap(Outlines_[i], Outlines_[j]);
  }

  std::vector<std::vector<TPlanTextPlace>> Place() {
    std::vector<std::vector<TPlanTextPlace>> places(Symbols_.size());
    // Texts of symbols without an outline stand where they are; the others
    // keep clear of them.
    for (std::size_t i = 0; i < Symbols_.size(); ++i) {
      places[i].assign(Symbols_[i].Texts.size(), TPlanTextPlace{});
      if (Outlines_[i].Hull.empty())
        for (const TPlanText& t : Symbols_[i].Texts) Placed_.push_back(t.Box);
    }
    for (const std::size_t i : Order()) {
      if (Outlines_[i].Hull.empty()) continue;
      // A symbol's texts in the order drawn, and where one of them then
      // finds no place on or beside its cabinet, in the other order: the
      // first text set near where it was drawn may take the room the
      // other needs (a wall cabinet's label and its depth).
      const std::size_t count = Symbols_[i].Texts.size();
      std::vector<std::size_t> order(count);
      for (std::size_t t = 0; t < count; ++t) order[t] = t;
      const std::size_t before = Placed_.size();
      std::vector<TFound> first = PlaceInOrder(i, order);
      if (Worst(first) > kBesideOwn && count > 1) {
        const std::vector<TFound> kept(first);
        Placed_.resize(before);
        std::reverse(order.begin(), order.end());
        std::vector<TFound> second = PlaceInOrder(i, order);
        if (Worse(second, first)) {
          Placed_.resize(before);
          std::reverse(order.begin(), order.end());
          for (std::size_t k = 0; k < count; ++k) Placed_.push_back(PlacedBox(Symbols_[i].Texts[k].Box, kept[k].Place));
        } else {
          first = second;
        }
      }
      for (std::size_t t = 0; t < count; ++t)
        if (first[t].Class != kNone) places[i][t] = first[t].Place;
    }
    return places;
  }

 private:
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
  static bool Worse(const std::vector<TFound>& a, const std::vector<TFound>& b) {
    if (Worst(a) != Worst(b)) return Worst(a) > Worst(b);
    int sa = 0, sb = 0;
    for (const TFound& f : a) sa += f.Class;
    for (const TFound& f : b) sb += f.Class;
    return sa >= sb;
  }

  // The texts of symbol i placed in `order`; what each found, by text.
  std::vector<TFound> PlaceInOrder(std::size_t i, const std::vector<std::size_t>& order) {
    std::vector<TFound> found(order.size());
    std::vector<TPlanRect> boxes(order.size());
    for (const std::size_t t : order) {
      const TPlanText& text = Symbols_[i].Texts[t];
      found[t] = PlaceText(i, text);
      boxes[t] = found[t].Class == kNone ? text.Box : PlacedBox(text.Box, found[t].Place);
      Placed_.push_back(boxes[t]);
    }
    // Kept in the symbol's own order, as the other order would keep them.
    Placed_.resize(Placed_.size() - order.size());
    Placed_.insert(Placed_.end(), boxes.begin(), boxes.end());
    return found;
  }

  TFound PlaceText(std::size_t i, const TPlanText& text) {
    // At its own size first; a text that finds no place inside its
    // cabinet alone at that size is tried smaller, down to its least size.
    // A better kept rule wins over a larger size.
    std::vector<TFound> found;
    const double least = std::clamp(text.LeastScale, 0.0, 1.0);
    for (double scale = 1.0;; scale = std::max(least, scale - 0.125)) {
      found.push_back(Search(i, PlacedBox(text.Box, {0, 0, scale}), scale));
      if (found.back().Class == kInOwnAlone || scale <= least) break;
    }
    // The largest size that stands inside on no other cabinet, else inside
    // on those under or over it, else beside, else near; where none does,
    // the place that keeps the most rules at any size.
    const TFound* chosen = &found.front();
    for (const TFound& f : found)
      if (f.Class < chosen->Class) chosen = &f;
    for (const TPlaceClass wanted : {kInOwnAlone, kInOwnOverAnother, kBesideOwn, kNearOwn}) {
      const auto it = std::find_if(found.begin(), found.end(), [&](const TFound& f) { return f.Class <= wanted; });
      if (it != found.end()) {
        chosen = &*it;
        break;
      }
    }
    return *chosen;
  }

  // The nearest place of `text` (already at `scale`) and how well it keeps
  // the rules: every place within reach of the outline, nearest first.
  TFound Search(std::size_t i, const TPlanRect& text, double scale) const {
    const TOutline& own = Outlines_[i];
    const double reachX = kPlanTextNear + (text.MaxX - text.MinX);
    const double reachZ = kPlanTextNear + (text.MaxZ - text.MinZ);
    const auto lowX = long(std::floor((own.Box.MinX - reachX - text.MinX) / kStep));
    const auto highX = long(std::ceil((own.Box.MaxX + reachX - text.MinX) / kStep));
    const auto lowZ = long(std::floor((own.Box.MinZ - reachZ - text.MinZ) / kStep));
    const auto highZ = long(std::ceil((own.Box.MaxZ + reachZ - text.MinZ) / kStep));
    // Only what lies within reach can stand in the way.
    const TPlanRect reach = TPlanRect{std::min(text.MinX, own.Box.MinX - reachX), std::min(text.MinZ, own.Box.MinZ - reachZ),
                                      std::max(text.MaxX, own.Box.MaxX + reachX), std::max(text.MaxZ, own.Box.MaxZ + reachZ)}
                                .Grown(kPlanTextGap + 1);
    std::vector<const TPlanRect*> texts;
    for (const TPlanRect& p : Placed_)
      if (reach.Meets(p)) texts.push_back(&p);
    std::vector<std::size_t> others;
    for (std::size_t j = 0; j < Outlines_.size(); ++j)
      if (j != i && !Outlines_[j].Hull.empty() && reach.Meets(Outlines_[j].Box)) others.push_back(j);
    auto classOf = [&](const TPlanRect& r) {
      if (r.MinX < -HalfDepth_ || r.MaxX > HalfDepth_ || r.MinZ < -HalfWidth_ || r.MaxZ > HalfWidth_) return kNone;
      const TPlanRect clear = r.Grown(kPlanTextGap);
      for (const TPlanRect* p : texts)
        if (clear.Meets(*p)) return kInRoom;
      const bool inOwn = Inside(clear, own);
      const bool outside = !inOwn && !Meets(clear, own);
      const bool beside = outside && Meets(r.Grown(kPlanTextBeside), own);
      const bool near = outside && Meets(r.Grown(kPlanTextNear), own);
      if (!inOwn && !near) return kClearOfTexts;
      bool over = false;
      for (const std::size_t j : others) {
        if (!Meets(clear, Outlines_[j])) continue;
        // Inside its own outline a text still reads as its own where it
        // lies on a cabinet hung over (or standing under) its own.
        if (inOwn && Overlapping_[i][j]) over = true;
        else return beside || inOwn ? kOnAnother : kClearOfTexts;
      }
      return inOwn ? (over ? kInOwnOverAnother : kInOwnAlone) : beside ? kBesideOwn : kNearOwn;
    };
    // The moves along each axis: every half inch, and those that set the
    // text flush against a line or text in reach (a quarter inch off it),
    // where the room is often just enough.
    std::vector<double> xs, zs;
    for (long x = std::min(lowX, 0L); x <= std::max(highX, 0L); ++x) xs.push_back(double(x) * kStep);
    for (long z = std::min(lowZ, 0L); z <= std::max(highZ, 0L); ++z) zs.push_back(double(z) * kStep);
    constexpr double kHair = 1e-6;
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
    for (const TPlanRect* p : texts) flush(*p);
    for (const std::size_t j : others) flush(Outlines_[j].Box);
    auto within = [](std::vector<double>& v, double low, double high) {
      std::sort(v.begin(), v.end());
      v.erase(std::unique(v.begin(), v.end()), v.end());
      std::erase_if(v, [&](double d) { return d != 0 && (d < low || d > high); });
    };
    within(xs, double(lowX) * kStep, double(highX) * kStep);
    within(zs, double(lowZ) * kStep, double(highZ) * kStep);
    std::vector<std::pair<double, double>> moves;
    moves.reserve(xs.size() * zs.size());
    for (const double x : xs)
      for (const double z : zs) moves.emplace_back(x, z);
    std::sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) {
      const double da = a.first * a.first + a.second * a.second, db = b.first * b.first + b.second * b.second;
      return da != db ? da < db : a < b;
    });
    TFound found;
    for (const auto& [x, z] : moves) {
      const TPlaceClass c = classOf(text.Moved(x, z));
      if (c < found.Class) {
        found.Class = c;
        found.Place = {x, z, scale};
        if (c == kInOwnAlone) break;
      }
    }
    return found;
  }

  // Half an inch apart: places a hand would tell apart on the plan.
  static constexpr double kStep = 0.5;
  const std::vector<TPlanSymbol>& Symbols_;
  double HalfDepth_, HalfWidth_;
  std::vector<TOutline> Outlines_;
  std::vector<std::vector<bool>> Overlapping_;
  std::vector<TPlanRect> Placed_;  // the texts placed so far
};

}  // namespace

std::vector<std::vector<TPlanTextPlace>> PlacePlanTexts(const std::vector<TPlanSymbol>& symbols, double roomWidth,
                                                        double roomDepth) {
  return TPlanTextPlacer(symbols, roomWidth, roomDepth).Place();
}

}  // namespace trevona
