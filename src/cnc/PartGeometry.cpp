#include "cnc/PartGeometry.h"

#include <algorithm>
#include <cmath>

namespace trevona {

namespace {

constexpr double kTolerance = 1e-7;

bool Same(TPlanePoint a, TPlanePoint b) {
  return std::fabs(a.X - b.X) <= kTolerance && std::fabs(a.Y - b.Y) <= kTolerance;
}

double Cross(TPlanePoint o, TPlanePoint a, TPlanePoint b) { return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X); }

// The sign of a cross product, with lengths near the tolerance counted as 0.
int Turn(TPlanePoint o, TPlanePoint a, TPlanePoint b) {
  const double c = Cross(o, a, b);
  const double scale = std::max({std::hypot(a.X - o.X, a.Y - o.Y), std::hypot(b.X - o.X, b.Y - o.Y), 1.0});
  if (std::fabs(c) <= kTolerance * scale) return 0;
  return c > 0 ? 1 : -1;
}

bool OnSegment(TPlanePoint a, TPlanePoint b, TPlanePoint p) {
  return p.X >= std::min(a.X, b.X) - kTolerance && p.X <= std::max(a.X, b.X) + kTolerance &&
         p.Y >= std::min(a.Y, b.Y) - kTolerance && p.Y <= std::max(a.Y, b.Y) + kTolerance;
}

// Segments ab and cd share at least one point.
bool Meet(TPlanePoint a, TPlanePoint b, TPlanePoint c, TPlanePoint d) {
  // Segments whose boxes lie further apart than the tolerance share no
  // point; most pairs of an outline's edges end here, before the turns.
  if (std::max(a.X, b.X) < std::min(c.X, d.X) - kTolerance || std::max(c.X, d.X) < std::min(a.X, b.X) - kTolerance ||
      std::max(a.Y, b.Y) < std::min(c.Y, d.Y) - kTolerance || std::max(c.Y, d.Y) < std::min(a.Y, b.Y) - kTolerance)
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

// The larger of the distances along X and along Y, at its smallest over the
// segment: a convex broken line in t, so one of its corners is the least.
double SegmentReach(TPlanePoint a, TPlanePoint b, TPlanePoint p) {
  const double ex = a.X - p.X, ey = a.Y - p.Y, dx = b.X - a.X, dy = b.Y - a.Y;
  auto at = [&](double t) {
    t = std::clamp(t, 0.0, 1.0);
    return std::max(std::fabs(ex + t * dx), std::fabs(ey + t * dy));
  };
  double best = std::min(at(0), at(1));
  if (dx != 0) best = std::min(best, at(-ex / dx));
  if (dy != 0) best = std::min(best, at(-ey / dy));
  if (dx != dy) best = std::min(best, at((ey - ex) / (dx - dy)));
  if (dx != -dy) best = std::min(best, at(-(ey + ex) / (dx + dy)));
  return best;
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
  return std::fabs(area) > kTolerance;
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

}  // namespace

bool InsideOutline(std::span<const TPlanePoint> outline, TPlanePoint p, double tolerance) {
  if (outline.empty()) return false;
  if (tolerance == 0 ? OnOutline(outline, p) : Nearest(outline, p, SegmentDistance) <= tolerance) return true;
  bool inside = false;
  for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const TPlanePoint &a = outline[i], &b = outline[j];
    if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < (b.X - a.X) * (p.Y - a.Y) / (b.Y - a.Y) + a.X) inside = !inside;
  }
  return inside;
}

double DistanceToOutline(std::span<const TPlanePoint> outline, TPlanePoint p) {
  return outline.empty() ? INFINITY : Nearest(outline, p, SegmentDistance);
}

bool CircleInsideOutline(std::span<const TPlanePoint> outline, TPlanePoint centre, double radius) {
  if (!std::isfinite(centre.X) || !std::isfinite(centre.Y) || !std::isfinite(radius)) return false;
  return InsideOutline(outline, centre, 0) && NoNearerThan(outline, centre, std::fabs(radius) - 1e-6);
}

bool CutInsideOutline(std::span<const TPlanePoint> outline, std::span<const TPlanePoint> cut, double overcut) {
  if (outline.empty() || cut.empty()) return false;
  constexpr int kSteps = 16;
  for (std::size_t i = 0; i < cut.size(); ++i) {
    const TPlanePoint a = cut[i], b = cut[(i + 1) % cut.size()];
    for (int k = 0; k < kSteps; ++k) {
      const double t = static_cast<double>(k) / kSteps;
      const TPlanePoint p{a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y)};
      if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return false;
      if (InsideOutline(outline, p, 0)) continue;
      if (Nearest(outline, p, SegmentReach) > overcut + 1e-6) return false;
    }
  }
  return true;
}

}  // namespace trevona
