#pragma once
// A shape drawn flat (a cabinet's outline on the floor plan, a text's box,
// either on the plan or on the screen) as a person measures it with a rule:
// the convex polygon round its points, whether it holds or meets another,
// and how far apart two stand.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace trevona::test {

// The convex polygon round some points (x, y), counter-clockwise.
struct TDrawnShape {
  std::vector<std::pair<double, double>> Points;

  static TDrawnShape Around(std::vector<std::pair<double, double>> p) {
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end(),
                        [](const auto& a, const auto& b) {
                          return std::abs(a.first - b.first) < 1e-9 && std::abs(a.second - b.second) < 1e-9;
                        }),
            p.end());
    auto turn = [](const auto& o, const auto& a, const auto& b) {
      return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
    };
    TDrawnShape s;
    if (p.size() < 3) {
      s.Points = p;
      return s;
    }
    std::vector<std::pair<double, double>> h(2 * p.size());
    std::size_t k = 0;
    for (const auto& q : p) {
      while (k >= 2 && turn(h[k - 2], h[k - 1], q) <= 1e-12) --k;
      h[k++] = q;
    }
    for (std::size_t i = p.size() - 1, low = k + 1; i-- > 0;) {
      while (k >= low && turn(h[k - 2], h[k - 1], p[i]) <= 1e-12) --k;
      h[k++] = p[i];
    }
    h.resize(k - 1);
    s.Points = h;
    return s;
  }
  bool Empty() const { return Points.size() < 3; }
  // Every point of `other` within this shape, a hair's tolerance.
  bool Holds(const TDrawnShape& other) const {
    const std::size_t n = Points.size();
    for (const auto& c : other.Points)
      for (std::size_t i = 0; i < n; ++i) {
        const auto &a = Points[i], &b = Points[(i + 1) % n];
        if ((b.first - a.first) * (c.second - a.second) - (b.second - a.second) * (c.first - a.first) < -1e-6)
          return false;
      }
    return true;
  }
  // The two shapes share some area: no side of either parts them.
  bool Meets(const TDrawnShape& other) const { return !Parts(*this, other) && !Parts(other, *this); }
  // The shortest distance between the shapes' sides (0 where they meet).
  double Gap(const TDrawnShape& other) const {
    if (Meets(other)) return 0;
    auto toSide = [](const std::pair<double, double>& c, const std::pair<double, double>& a,
                     const std::pair<double, double>& b) {
      const double dx = b.first - a.first, dz = b.second - a.second, len = dx * dx + dz * dz;
      const double t =
          len > 0 ? std::clamp(((c.first - a.first) * dx + (c.second - a.second) * dz) / len, 0.0, 1.0) : 0.0;
      return std::hypot(c.first - a.first - t * dx, c.second - a.second - t * dz);
    };
    double gap = std::numeric_limits<double>::max();
    for (const TDrawnShape* s : {this, &other}) {
      const TDrawnShape& t = s == this ? other : *this;
      for (const auto& c : s->Points)
        for (std::size_t i = 0; i < t.Points.size(); ++i)
          gap = std::min(gap, toSide(c, t.Points[i], t.Points[(i + 1) % t.Points.size()]));
    }
    return gap;
  }

 private:
  static bool Parts(const TDrawnShape& by, const TDrawnShape& other) {
    const std::size_t n = by.Points.size();
    for (std::size_t i = 0; i < n; ++i) {
      const auto &a = by.Points[i], &b = by.Points[(i + 1) % n];
      const double len = std::hypot(b.first - a.first, b.second - a.second);
      bool all = true;
      for (const auto& c : other.Points)
        all = all && ((b.first - a.first) * (c.second - a.second) - (b.second - a.second) * (c.first - a.first)) /
                             len <=
                         1e-6;
      if (all) return true;
    }
    return false;
  }
};

}  // namespace trevona::test
