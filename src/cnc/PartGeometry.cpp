#include "cnc/PartGeometry.h"

#include <algorithm>
#include <cmath>

namespace trevona {

namespace {

bool Same(TPlanePoint a, TPlanePoint b) {
  return std::fabs(a.X - b.X) <= kPlaneTolerance && std::fabs(a.Y - b.Y) <= kPlaneTolerance;
}

double Cross(TPlanePoint o, TPlanePoint a, TPlanePoint b) { return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X); }

// The sign of a cross product, with lengths near the tolerance counted as 0.
int Turn(TPlanePoint o, TPlanePoint a, TPlanePoint b) {
  const double c = Cross(o, a, b);
  const double scale = std::max({std::hypot(a.X - o.X, a.Y - o.Y), std::hypot(b.X - o.X, b.Y - o.Y), 1.0});
  if (std::fabs(c) <= kPlaneTolerance * scale) return 0;
  return c > 0 ? 1 : -1;
}

bool OnSegment(TPlanePoint a, TPlanePoint b, TPlanePoint p) {
  return p.X >= std::min(a.X, b.X) - kPlaneTolerance && p.X <= std::max(a.X, b.X) + kPlaneTolerance &&
         p.Y >= std::min(a.Y, b.Y) - kPlaneTolerance && p.Y <= std::max(a.Y, b.Y) + kPlaneTolerance;
}

// Segments ab and cd share at least one point.
bool Meet(TPlanePoint a, TPlanePoint b, TPlanePoint c, TPlanePoint d) {
  // Segments whose boxes lie further apart than the tolerance share no
  // point; most pairs of an outline's edges end here, before the turns.
  auto apart = [](double lo1, double hi1, double lo2, double hi2) {
    return hi1 < lo2 - kPlaneTolerance || hi2 < lo1 - kPlaneTolerance;
  };
  if (apart(std::min(a.X, b.X), std::max(a.X, b.X), std::min(c.X, d.X), std::max(c.X, d.X)) ||
      apart(std::min(a.Y, b.Y), std::max(a.Y, b.Y), std::min(c.Y, d.Y), std::max(c.Y, d.Y)))
    return false;
  const int d1 = Turn(a, b, c), d2 = Turn(a, b, d), d3 = Turn(c, d, a), d4 = Turn(c, d, b);
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return (d1 == 0 && OnSegment(a, b, c)) || (d2 == 0 && OnSegment(a, b, d)) || (d3 == 0 && OnSegment(c, d, a)) ||
         (d4 == 0 && OnSegment(c, d, b));
}

// From p to the nearest point of segment ab, along X and along Y.
TPlanePoint SegmentOffset(TPlanePoint a, TPlanePoint b, TPlanePoint p) {
  const double dx = b.X - a.X, dy = b.Y - a.Y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return {a.X + t * dx - p.X, a.Y + t * dy - p.Y};
}

double SegmentDistance(TPlanePoint a, TPlanePoint b, TPlanePoint p) {
  const TPlanePoint d = SegmentOffset(a, b, p);
  return std::hypot(d.X, d.Y);
}

template <class F>
double Nearest(std::span<const TPlanePoint> outline, TPlanePoint p, F distance) {
  double best = INFINITY;
  for (std::size_t i = 0; i < outline.size(); ++i)
    best = std::min(best, distance(outline[i], outline[(i + 1) % outline.size()], p));
  return best;
}

}  // namespace

std::vector<TPlanePoint> CleanOutline(std::span<const TPlanePoint> outline) {
  std::vector<TPlanePoint> v;
  for (const TPlanePoint& p : outline)
    if (v.empty() || !Same(v.back(), p)) v.push_back(p);
  while (v.size() > 1 && Same(v.front(), v.back())) v.pop_back();
  // Drop the middle of three points in a line that keep their direction; a
  // line that turns back on itself stays, for the simplicity test to find.
  bool changed = true;
  while (changed && v.size() >= 3) {
    changed = false;
    for (std::size_t i = 0; i < v.size() && v.size() >= 3; ++i) {
      const TPlanePoint& a = v[(i + v.size() - 1) % v.size()];
      const TPlanePoint& m = v[i];
      const TPlanePoint& b = v[(i + 1) % v.size()];
      const bool forward = (m.X - a.X) * (b.X - m.X) + (m.Y - a.Y) * (b.Y - m.Y) > 0;
      if (Turn(a, m, b) == 0 && forward) {
        v.erase(v.begin() + static_cast<long>(i));
        changed = true;
        break;
      }
    }
  }
  return v;
}

bool IsSimpleOutline(std::span<const TPlanePoint> outline) {
  for (const TPlanePoint& p : outline)
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return false;
  const std::vector<TPlanePoint> v = CleanOutline(outline);
  const std::size_t n = v.size();
  if (n < 3) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const TPlanePoint &a = v[(i + n - 1) % n], &m = v[i], &b = v[(i + 1) % n];
    if (Turn(a, m, b) == 0) return false;  // runs back over its own edge
  }
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j) {
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;
      if (Meet(v[i], v[(i + 1) % n], v[j], v[(j + 1) % n])) return false;
    }
  // A polygon with no area is no outline.
  double area = 0;
  for (std::size_t i = 0; i < n; ++i) area += v[i].X * v[(i + 1) % n].Y - v[(i + 1) % n].X * v[i].Y;
  return std::fabs(area) > kPlaneTolerance;
}

namespace {

// Nearest(outline, p, SegmentDistance) <= 0 without the square roots: a
// distance is 0 exactly when both of its offsets are. The drawings test
// every hole and every step along a cut, so this runs often.
bool OnOutline(std::span<const TPlanePoint> outline, TPlanePoint p) {
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const TPlanePoint a = outline[i], b = outline[(i + 1) % outline.size()];
    // Along a level or upright edge the offset across it is the plain
    // difference, known without the nearest point.
    if ((a.Y == b.Y && a.Y != p.Y) || (a.X == b.X && a.X != p.X)) continue;
    const TPlanePoint d = SegmentOffset(a, b, p);
    if (d.X == 0 && d.Y == 0) return true;
  }
  return false;
}

// Nearest(outline, p, SegmentDistance) >= reach, the same to the last bit:
// a distance is never below the larger of its two offsets, so only edges
// nearer than that on both axes need their square root.
bool NoNearerThan(std::span<const TPlanePoint> outline, TPlanePoint p, double reach) {
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const TPlanePoint d = SegmentOffset(outline[i], outline[(i + 1) % outline.size()], p);
    if (std::max(std::fabs(d.X), std::fabs(d.Y)) >= reach) continue;
    const double distance = std::hypot(d.X, d.Y);
    if (distance < reach) return false;  // a NaN distance counts for nothing, as in Nearest
  }
  return reach <= INFINITY;
}

// The crossing count alone: inside, or on the boundary by chance.
bool Encloses(std::span<const TPlanePoint> outline, TPlanePoint p) {
  bool inside = false;
  for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const TPlanePoint &a = outline[i], &b = outline[j];
    if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < (b.X - a.X) * (p.Y - a.Y) / (b.Y - a.Y) + a.X) inside = !inside;
  }
  return inside;
}

// A stretch a + t (b - a), t from First to Last, of a cut's edge.
struct TSpan {
  double First, Last;
};

// The cut's edge ab lies wholly on the part or within `reach` of it along X
// and along Y. Points within reach of an outline edge pq are those of pq
// swept by a square of half-side `reach`: the box of pq widened by reach,
// cut down by the band of lines parallel to pq that the square touches. The
// stretch of ab in each such region is found by clipping; the stretches of
// ab inside the part lie between the places where ab crosses the outline.
// ab is covered when these stretches leave no gap from t = 0 to t = 1.
bool EdgeCovered(std::span<const TPlanePoint> outline, TPlanePoint a, TPlanePoint b, double reach,
                 std::vector<TSpan>& spans, std::vector<double>& splits) {
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  spans.clear();
  splits.assign({0.0, 1.0});
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TPlanePoint p = outline[i], q = outline[(i + 1) % n];
    // Within reach of pq: clip t to lo <= nx X + ny Y <= hi along ab.
    double t0 = 0, t1 = 1;
    auto clip = [&](double nx, double ny, double lo, double hi) {
      const double start = nx * a.X + ny * a.Y, rate = nx * dx + ny * dy;
      if (rate == 0) return start >= lo && start <= hi;
      double ta = (lo - start) / rate, tb = (hi - start) / rate;
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      return t0 <= t1;
    };
    const double ex = q.X - p.X, ey = q.Y - p.Y;
    bool near = clip(1, 0, std::min(p.X, q.X) - reach, std::max(p.X, q.X) + reach) &&
                clip(0, 1, std::min(p.Y, q.Y) - reach, std::max(p.Y, q.Y) + reach);
    if (near && ex != 0 && ey != 0) {  // a slanted edge: the band along it as well
      const double nx = -ey, ny = ex, c = nx * p.X + ny * p.Y, w = reach * (std::fabs(nx) + std::fabs(ny));
      near = clip(nx, ny, c - w, c + w);
    }
    if (near) spans.push_back({t0, t1});
    // Where ab crosses pq. A run of ab along pq, parallel, lies within
    // reach of pq and needs no crossing; pq widened by the tolerance at
    // both ends catches ab passing through a corner of the outline (a
    // crossing too many only splits ab once more).
    const double denom = dx * ey - dy * ex;
    if (denom == 0) continue;
    const double px = p.X - a.X, py = p.Y - a.Y;
    const double t = (px * ey - py * ex) / denom, u = (px * dy - py * dx) / denom;
    const double slack = kPlaneTolerance / std::hypot(ex, ey);
    if (t > 0 && t < 1 && u >= -slack && u <= 1 + slack) splits.push_back(t);
  }
  // Between two crossings ab is all inside or all outside; its middle tells.
  std::sort(splits.begin(), splits.end());
  for (std::size_t i = 0; i + 1 < splits.size(); ++i) {
    const double t0 = splits[i], t1 = splits[i + 1];
    if (t1 <= t0) continue;
    const double t = (t0 + t1) / 2;
    if (Encloses(outline, {a.X + t * dx, a.Y + t * dy})) spans.push_back({t0, t1});
  }
  std::sort(spans.begin(), spans.end(), [](const TSpan& l, const TSpan& r) { return l.First < r.First; });
  double covered = 0;
  for (const TSpan& s : spans) {
    if (s.First > covered) return false;
    covered = std::max(covered, s.Last);
    if (covered >= 1) return true;
  }
  return false;
}

}  // namespace

bool InsideOutline(std::span<const TPlanePoint> outline, TPlanePoint p, double tolerance) {
  if (outline.empty()) return false;
  if (tolerance == 0 ? OnOutline(outline, p) : Nearest(outline, p, SegmentDistance) <= tolerance) return true;
  return Encloses(outline, p);
}

double DistanceToOutline(std::span<const TPlanePoint> outline, TPlanePoint p) {
  return outline.empty() ? INFINITY : Nearest(outline, p, SegmentDistance);
}

bool CircleInsideOutline(std::span<const TPlanePoint> outline, TPlanePoint centre, double radius) {
  if (!std::isfinite(centre.X) || !std::isfinite(centre.Y) || !std::isfinite(radius)) return false;
  return InsideOutline(outline, centre, 0) && NoNearerThan(outline, centre, std::fabs(radius) - kPlaneTolerance);
}

bool CutInsideOutline(std::span<const TPlanePoint> outline, std::span<const TPlanePoint> cut, double overcut) {
  if (outline.empty() || cut.empty() || !std::isfinite(overcut)) return false;
  for (const TPlanePoint& p : outline)
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return false;
  for (const TPlanePoint& p : cut)
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return false;
  const double reach = std::max(overcut, 0.0) + kPlaneTolerance;
  std::vector<TSpan> spans;
  std::vector<double> splits;
  spans.reserve(2 * outline.size() + 2);
  splits.reserve(outline.size() + 2);
  for (std::size_t i = 0; i < cut.size(); ++i)
    if (!EdgeCovered(outline, cut[i], cut[(i + 1) % cut.size()], reach, spans, splits)) return false;
  return true;
}

TOverrun Overrun(std::span<const TPlanePoint> feature, double length, double width, double allowance) {
  const double lo = -allowance - kPlaneTolerance;
  TOverrun o;
  for (const TPlanePoint& p : feature) {
    o.End = o.End || !(p.X >= lo && p.X <= length - lo);
    o.EdgeAt0 = o.EdgeAt0 || !(p.Y >= lo);
    o.EdgeAtW = o.EdgeAtW || !(p.Y <= width - lo);
  }
  return o;
}

}  // namespace trevona
