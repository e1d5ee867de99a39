#include "room/PlanTexts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>
#include <queue>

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
    std::vector<std::vector<TPlanTextPlace>> places(Symbols_.size());
    // Texts of symbols without an outline stand where they are; the others
    // keep clear of them.
    for (std::size_t i = 0; i < Symbols_.size(); ++i) {
      places[i].assign(Symbols_[i].Texts.size(), TPlanTextPlace{});
      if (Outlines_[i].Hull.empty())
        for (const TPlanText& t : Symbols_[i].Texts) Placed_.push_back({PlacedCorners(t, {}), i, false});
    }
    for (const std::size_t i : Order()) {
      if (Outlines_[i].Hull.empty()) continue;
      const std::vector<TFound> found = PlaceSymbol(i);
      for (std::size_t t = 0; t < found.size(); ++t)
        if (found[t].Class != kNone) places[i][t] = found[t].Place;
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
  // and never smaller: at their own size, each set smaller down to its
  // least where it needs to; where one of them then finds no place on or
  // beside its cabinet, in the other order, then all of them no larger
  // than a step smaller, down to their least size. The first text set near
  // where it was drawn may take all the room the other needs (a wall
  // cabinet's label and its depth), and only both set smaller fit. Where
  // none of that finds a place, a text that finds none on or beside its
  // cabinet is set off it with a leader; where even that finds none,
  // wherever they keep the most rules.
  std::vector<TFound> PlaceSymbol(std::size_t i) {
    const std::size_t count = Symbols_[i].Texts.size();
    std::vector<std::size_t> drawn(count);
    for (std::size_t t = 0; t < count; ++t) drawn[t] = t;
    std::vector<std::vector<std::size_t>> orders{drawn};
    if (count > 1) orders.emplace_back(drawn.rbegin(), drawn.rend());
    double least = 0;
    for (const TPlanText& t : Symbols_[i].Texts) least = std::max(least, std::clamp(t.LeastScale, 0.0, 1.0));
    const std::size_t before = Placed_.size();
    auto keep = [&](const std::vector<TFound>& found) {
      Placed_.resize(before);
      for (std::size_t t = 0; t < count; ++t) Occupy(i, Symbols_[i].Texts[t], found[t]);
      return found;
    };
    // The first placing in either order, at each size from 1 down to
    // `least`, whose every text keeps the rules as well as `enough`.
    for (double cap = 1;; cap = std::max(least, cap - kScaleStep)) {
      for (const std::vector<std::size_t>& order : orders) {
        Placed_.resize(before);
        if (auto found = PlaceInOrder(i, order, cap, false, kBesideOwn)) return keep(*found);
      }
      if (cap <= least) break;
    }
    for (const std::vector<std::size_t>& order : orders) {
      Placed_.resize(before);
      if (auto found = PlaceInOrder(i, order, 1, true, kLed)) return keep(*found);
    }
    std::vector<TFound> best;
    for (const std::vector<std::size_t>& order : orders) {
      Placed_.resize(before);
      std::vector<TFound> found = *PlaceInOrder(i, order, 1, true, kNone);
      if (best.empty() || Better(found, best)) best = std::move(found);
    }
    return keep(best);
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
  TFound PlaceLed(std::size_t i, const TPlanText& text) const {
    const double least = std::clamp(text.LeastScale, 0.0, 1.0);
    for (double scale = 1;; scale = std::max(least, scale - kScaleStep)) {
      if (TFound f = SearchLed(i, text, scale); f.Class != kNone) return f;
      if (scale <= least) return {};
    }
  }

  // The nearest place of `text` set `scale` times its size and how well it
  // keeps the rules: every place up to kPlanTextBeside off the outline,
  // nearest first. The work is done in the text's own axes, where its box
  // is a box.
  TFound Search(std::size_t i, const TPlanText& plan, double scale) const {
    const double reachOff = kPlanTextBeside;
    const TTextAxes axes = AxesOf(plan);
    const std::vector<TPlanRect> parts = ScaledParts(plan, scale);
    TPlanRect text = parts.front();
    for (const TPlanRect& r : parts)
      text = {std::min(text.MinX, r.MinX), std::min(text.MinZ, r.MinZ), std::max(text.MaxX, r.MaxX),
              std::max(text.MaxZ, r.MaxZ)};
    const TOutline own = InAxes(Outlines_[i].Hull, axes);
    const TOutline room = InAxes(Room_, axes);
    const double reachX = reachOff + (text.MaxX - text.MinX);
    const double reachZ = reachOff + (text.MaxZ - text.MinZ);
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
  TFound SearchLed(std::size_t i, const TPlanText& plan, double scale) const {
    const TTextAxes axes = AxesOf(plan);
    const std::vector<TPlanRect> parts = ScaledParts(plan, scale);
    TPlanRect text = parts.front();
    for (const TPlanRect& r : parts)
      text = {std::min(text.MinX, r.MinX), std::min(text.MinZ, r.MinZ), std::max(text.MaxX, r.MaxX),
              std::max(text.MaxZ, r.MaxZ)};
    const TOutline own = InAxes(Outlines_[i].Hull, axes);
    const TOutline room = InAxes(Room_, axes);
    std::vector<TOutline> lines, texts, crossed;
    for (std::size_t j = 0; j < Outlines_.size(); ++j)
      if (!Outlines_[j].Hull.empty()) lines.push_back(InAxes(Outlines_[j].Hull, axes));
    // A leader crosses no text and no other cabinet's leader; it may meet
    // its own cabinet's other leader, at the end they share.
    for (const TPlaced& p : Placed_)
      if (TOutline o = InAxes(p.Corners, axes); !o.Hull.empty()) {
        if (!p.Leader || p.Symbol != i) crossed.push_back(o);
        texts.push_back(std::move(o));
      }
    // Where a leader may end: a little in from each side of the outline,
    // an inch apart, where no text lies.
    std::vector<TPlanPoint> tips;
    const std::size_t n = own.Hull.size();
    for (std::size_t k = 0; k < n; ++k) {
      const TPlanPoint& a = own.Hull[k];
      const TPlanPoint& b = own.Hull[(k + 1) % n];
      const double length = std::hypot(b.X - a.X, b.Z - a.Z);
      if (length <= 0) continue;
      // Inward, to the left of a side going counter-clockwise, and no
      // further than halfway across a narrow outline (a filler's).
      const double nx = -(b.Z - a.Z) / length, nz = (b.X - a.X) / length;
      double across = 0;
      for (const TPlanPoint& p : own.Hull) across = std::max(across, (p.X - a.X) * nx + (p.Z - a.Z) * nz);
      const double in = std::min(kLeaderIn, across / 2);
      for (double t = std::fmod(length, kLedStep) / 2; t <= length; t += kLedStep) {
        const TPlanPoint p{a.X + (b.X - a.X) * t / length + nx * in, a.Z + (b.Z - a.Z) * t / length + nz * in};
        const TPlanRect spot{p.X - kHair, p.Z - kHair, p.X + kHair, p.Z + kHair};
        if (Inside(spot, own) && std::none_of(crossed.begin(), crossed.end(), [&](const TOutline& o) {
              return Meets(spot.Grown(kPlanTextGap), o);
            }))
          tips.push_back(p);
      }
    }
    if (tips.empty()) return {};
    // Every place of the text within the room a step apart, nearest to its
    // outline first: first within a reach that mostly holds the place, then
    // anywhere in the room.
    auto apart = [](const TPlanRect& a, const TPlanRect& b) {
      return std::hypot(std::max({0.0, a.MinX - b.MaxX, b.MinX - a.MaxX}), std::max({0.0, a.MinZ - b.MaxZ, b.MinZ - a.MaxZ}));
    };
    struct TAt {
      double Off, Way, X, Z;
    };
    const double fromX = room.Box.MinX - text.MinX, toX = room.Box.MaxX - text.MaxX;
    const double fromZ = room.Box.MinZ - text.MinZ, toZ = room.Box.MaxZ - text.MaxZ;
    double tried = -1;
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
        auto meets = [&](const TOutline& o) { return Meets(clear, o); };
        if (std::any_of(lines.begin(), lines.end(), meets) || std::any_of(texts.begin(), texts.end(), meets)) continue;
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

  // Half an inch apart: places a hand would tell apart on the plan.
  static constexpr double kStep = 0.5;
  // The places a text set off its cabinet is tried at, an inch apart.
  static constexpr double kLedStep = 1.0;
  // How far inside its outline a leader ends, and how far off it a text set
  // off with a leader is first looked for.
  static constexpr double kLeaderIn = 1.5;
  static constexpr double kLedReach = 36.0;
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
