#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace trevona {

namespace {

constexpr double Pi = std::numbers::pi;

std::uint32_t Add(TMesh& m, float x, float y, float z, float nx, float ny, float nz, float u, float v) {
  m.Vertices.push_back(TVertex{{x, y, z}, {nx, ny, nz}, {u, v}});
  return static_cast<std::uint32_t>(m.Vertices.size() - 1);
}

void Quad(TMesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  m.Indices.insert(m.Indices.end(), {a, b, c, a, c, d});
}

struct Edge {
  double X0, Y0, X1, Y1;  // Y0 < Y1
};

}  // namespace

void TMesh::Append(const TMesh& other) {
  const auto base = static_cast<std::uint32_t>(Vertices.size());
  Vertices.insert(Vertices.end(), other.Vertices.begin(), other.Vertices.end());
  for (auto i : other.Indices) Indices.push_back(base + i);
  for (auto i : other.Edges) Edges.push_back(base + i);
}

void BuildBox(TMesh& m, float w, float h, float d, unsigned faces) {
  const float x = w / 2, y = h / 2, z = d / 2;
  struct Face {
    unsigned Bit;
    float N[3];
    float C[4][3];
  };
  const Face table[6] = {
      {BoxFaceFront, {0, 0, 1}, {{-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}}},
      {BoxFaceBack, {0, 0, -1}, {{x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}}},
      {BoxFaceLeft, {-1, 0, 0}, {{-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}}},
      {BoxFaceRight, {1, 0, 0}, {{x, -y, z}, {x, -y, -z}, {x, y, -z}, {x, y, z}}},
      {BoxFaceTop, {0, 1, 0}, {{-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}}},
      {BoxFaceBottom, {0, -1, 0}, {{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}}},
  };
  static const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const Face& f : table) {
    if (!(faces & f.Bit)) continue;
    std::uint32_t i[4];
    for (int k = 0; k < 4; ++k)
      i[k] = Add(m, f.C[k][0], f.C[k][1], f.C[k][2], f.N[0], f.N[1], f.N[2], uv[k][0], uv[k][1]);
    Quad(m, i[0], i[1], i[2], i[3]);
    m.Edges.insert(m.Edges.end(), {i[0], i[1], i[1], i[2], i[2], i[3], i[3], i[0]});
  }
}

// Calls f(a, b, i) for each edge a -> b of every contour of three or more
// points, the last point joined to the first; i counts a contour's edges
// from 0.
template <class F>
static void ForEachEdge(const std::vector<TOutline>& contours, F&& f) {
  for (const TOutline& c : contours) {
    const std::size_t n = c.size();
    if (n < 3) continue;
    for (std::size_t i = 0; i < n; ++i) f(c[i], c[(i + 1) % n], i);
  }
}

// Even-odd fill by horizontal slabs: between two neighbouring event heights
// (vertex heights and crossing heights) no two edges cross, so sorting the
// edges that span the slab and pairing them left to right gives the inside
// as trapezoids. Contours whose widths do not overlap (the letters of a
// text, side by side) share no slab: each such group is cut at its own
// heights only, so a line of text costs its letters' trapezoids, not every
// letter cut at every other letter's heights.
void FillEvenOdd(TMesh& m, const std::vector<TOutline>& contours, float z, float normalZ) {
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  struct Span {
    double Left, Right;
    std::size_t Contour;
  };
  std::vector<Span> spans;
  for (std::size_t i = 0; i < contours.size(); ++i) {
    const TOutline& c = contours[i];
    if (c.size() < 3) continue;
    Span s{1e300, -1e300, i};
    for (const TPoint2& p : c) {
      s.Left = std::min(s.Left, p.X), s.Right = std::max(s.Right, p.X);
      minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
    }
    minX = std::min(minX, s.Left), maxX = std::max(maxX, s.Right);
    spans.push_back(s);
  }
  if (spans.empty()) return;
  const double sx = maxX > minX ? maxX - minX : 1, sy = maxY > minY ? maxY - minY : 1;
  auto vertex = [&](double x, double y) {
    return Add(m, float(x), float(y), z, 0, 0, normalZ, float((x - minX) / sx), float((y - minY) / sy));
  };
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.Left < b.Left; });
  struct Cut {
    double Mid, X0, X1;
  };
  std::vector<Edge> edges;
  std::vector<double> ys;
  std::vector<Cut> cuts;
  for (std::size_t first = 0; first < spans.size();) {
    // The contours from `first` whose widths reach into each other's.
    std::size_t end = first + 1;
    double right = spans[first].Right;
    while (end < spans.size() && spans[end].Left <= right) right = std::max(right, spans[end++].Right);
    edges.clear();
    ys.clear();
    for (std::size_t k = first; k < end; ++k) {
      const TOutline& c = contours[spans[k].Contour];
      for (std::size_t i = 0; i < c.size(); ++i) {
        const TPoint2& a = c[i];
        const TPoint2& b = c[(i + 1) % c.size()];
        ys.push_back(a.Y);
        if (a.Y != b.Y) edges.push_back(a.Y < b.Y ? Edge{a.X, a.Y, b.X, b.Y} : Edge{b.X, b.Y, a.X, a.Y});
      }
    }
    first = end;
    if (edges.empty()) continue;
    // Crossing heights.
    for (std::size_t i = 0; i < edges.size(); ++i)
      for (std::size_t j = i + 1; j < edges.size(); ++j) {
        const Edge& a = edges[i];
        const Edge& b = edges[j];
        const double lo = std::max(a.Y0, b.Y0), hi = std::min(a.Y1, b.Y1);
        if (hi <= lo) continue;
        auto xAt = [](const Edge& e, double y) { return e.X0 + (e.X1 - e.X0) * (y - e.Y0) / (e.Y1 - e.Y0); };
        const double d0 = xAt(a, lo) - xAt(b, lo), d1 = xAt(a, hi) - xAt(b, hi);
        if ((d0 < 0 && d1 > 0) || (d0 > 0 && d1 < 0)) ys.push_back(lo + (hi - lo) * d0 / (d0 - d1));
      }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    for (std::size_t s = 0; s + 1 < ys.size(); ++s) {
      const double y0 = ys[s], y1 = ys[s + 1];
      if (y1 - y0 <= 1e-12) continue;
      const double ym = (y0 + y1) / 2;
      cuts.clear();
      for (const Edge& e : edges) {
        if (e.Y0 > ym || e.Y1 < ym) continue;
        auto xAt = [&](double y) { return e.X0 + (e.X1 - e.X0) * (y - e.Y0) / (e.Y1 - e.Y0); };
        cuts.push_back({xAt(ym), xAt(y0), xAt(y1)});
      }
      std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.Mid < b.Mid; });
      for (std::size_t k = 0; k + 1 < cuts.size(); k += 2) {
        const Cut& l = cuts[k];
        const Cut& r = cuts[k + 1];
        const auto a = vertex(l.X0, y0), b = vertex(r.X0, y0), c = vertex(r.X1, y1), d = vertex(l.X1, y1);
        if (normalZ > 0)
          Quad(m, a, b, c, d);
        else
          Quad(m, a, d, c, b);
      }
    }
  }
}

void SnapOutlineNodes(std::vector<TOutline>& contours) {
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const TOutline& c : contours)
    for (const TPoint2& p : c) minX = std::min(minX, p.X), maxX = std::max(maxX, p.X), minY = std::min(minY, p.Y),
                                maxY = std::max(maxY, p.Y);
  if (minX > maxX) return;
  const double near = 1e-3 * std::hypot(maxX - minX, maxY - minY);
  std::vector<TPoint2> kept;
  for (TOutline& c : contours)
    for (TPoint2& p : c) {
      const auto same = std::find_if(kept.begin(), kept.end(),
                                     [&](const TPoint2& k) { return std::hypot(k.X - p.X, k.Y - p.Y) <= near; });
      if (same != kept.end())
        p = *same;
      else
        kept.push_back(p);
    }
}

void BuildExtrusion(TMesh& m, const std::vector<TOutline>& contours, float height) {
  FillEvenOdd(m, contours, 0, -1);
  FillEvenOdd(m, contours, height, 1);
  BuildExtrusionWalls(m, contours, height);
}

namespace {

// Whether (x, y) lies inside the contours by the even-odd rule, as the caps
// are filled.
bool InsideEvenOdd(const std::vector<TOutline>& contours, double x, double y) {
  bool inside = false;
  ForEachEdge(contours, [&](const TPoint2& a, const TPoint2& b, std::size_t) {
    if ((a.Y > y) != (b.Y > y) && x < a.X + (y - a.Y) * (b.X - a.X) / (b.Y - a.Y)) inside = !inside;
  });
  return inside;
}

// Where along a -> b (0..1, ends excluded) another contour edge crosses it,
// touches it or, lying on the same line (within `tol`), begins or ends.
void SplitPoints(const std::vector<TOutline>& contours, const TPoint2& a, const TPoint2& b, double tol,
                 std::vector<double>& out) {
  const double dx = b.X - a.X, dy = b.Y - a.Y, len2 = dx * dx + dy * dy, len = std::sqrt(len2);
  auto add = [&](double t) {
    if (t > 1e-9 && t < 1 - 1e-9) out.push_back(t);
  };
  ForEachEdge(contours, [&](const TPoint2& p, const TPoint2& q, std::size_t) {
    const double apx = p.X - a.X, apy = p.Y - a.Y, aqx = q.X - a.X, aqy = q.Y - a.Y;
    // Distances of p and q from the line through a and b.
    const double dp = (dx * apy - dy * apx) / len, dq = (dx * aqy - dy * aqx) / len;
    if (std::abs(dp) <= tol && std::abs(dq) <= tol) {
      add((apx * dx + apy * dy) / len2);
      add((aqx * dx + aqy * dy) / len2);
      return;
    }
    const double ex = q.X - p.X, ey = q.Y - p.Y;
    const double denom = dx * ey - dy * ex;
    if (std::abs(denom) <= 1e-12 * len * std::hypot(ex, ey)) return;
    const double t = (apx * ey - apy * ex) / denom, u = (dx * apy - dy * apx) / denom;
    if (u >= -1e-9 && u <= 1 + 1e-9) add(t);
  });
}

}  // namespace

void BuildExtrusionWalls(TMesh& m, const std::vector<TOutline>& contours, float height) {
  // A wall stands only where the filled cap ends: the parts of an edge with
  // the filled area on both sides, or on neither (an edge inside an
  // overlapping contour, or one that only cuts a piece away), draw nothing.
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const TOutline& c : contours)
    for (const TPoint2& p : c) minX = std::min(minX, p.X), maxX = std::max(maxX, p.X), minY = std::min(minY, p.Y),
                                maxY = std::max(maxY, p.Y);
  // Contours are stored in float: points meant to lie on another edge lie
  // within a few millionths of the outline's size of it.
  const double size = std::max(1e-3, std::hypot(maxX - minX, maxY - minY));
  const double tol = 1e-5 * size, probe = 1e-4 * size;
  std::vector<double> cuts;
  double length = 0;  // along the contour, for the walls' texture
  ForEachEdge(contours, [&](const TPoint2& a, const TPoint2& b, std::size_t i) {
    if (i == 0) length = 0;
    const double dx = b.X - a.X, dy = b.Y - a.Y, len = std::hypot(dx, dy);
    if (len <= 0) return;
    cuts.assign({0.0, 1.0});
    SplitPoints(contours, a, b, tol, cuts);
    std::sort(cuts.begin(), cuts.end());
    // The normal on the right of a -> b; `side` is +1 where the filled area
    // lies on the left (the wall faces right), -1 where it lies on the
    // right, 0 where no wall stands. Neighbouring pieces that face the same
    // way make one wall.
    const double nx = dy / len, ny = -dx / len;
    double runStart = 0;
    int runSide = 0;
    auto wall = [&](double t0, double t1, int side) {
      if (side == 0 || t1 <= t0) return;
      const float sx = float(side * nx), sy = float(side * ny);
      const double x0 = a.X + dx * t0, y0 = a.Y + dy * t0, x1 = a.X + dx * t1, y1 = a.Y + dy * t1;
      const float u0 = float(length + len * t0), u1 = float(length + len * t1);
      const auto p = Add(m, float(x0), float(y0), 0, sx, sy, 0, u0, 0);
      const auto q = Add(m, float(x1), float(y1), 0, sx, sy, 0, u1, 0);
      const auto r = Add(m, float(x1), float(y1), height, sx, sy, 0, u1, 1);
      const auto s = Add(m, float(x0), float(y0), height, sx, sy, 0, u0, 1);
      if (side > 0)
        Quad(m, p, q, r, s);
      else
        Quad(m, p, s, r, q);
      m.Edges.insert(m.Edges.end(), {p, q, s, r, p, s, q, r});
    };
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
      const double t0 = cuts[k], t1 = cuts[k + 1];
      if (t1 - t0 <= 1e-9) continue;
      const double tm = (t0 + t1) / 2, mx = a.X + dx * tm, my = a.Y + dy * tm;
      const bool left = InsideEvenOdd(contours, mx - nx * probe, my - ny * probe);
      const bool right = InsideEvenOdd(contours, mx + nx * probe, my + ny * probe);
      const int side = left == right ? 0 : left ? 1 : -1;
      if (side != runSide) {
        wall(runStart, t0, runSide);
        runStart = t0;
        runSide = side;
      }
    }
    wall(runStart, 1.0, runSide);
    length += len;
  });
}

void BuildConeZ(TMesh& m, float r0, float r1, float z0, float z1, int slices, bool caps) {
  slices = std::max(slices, 3);
  const float slope = (r0 - r1) / ((z1 - z0) != 0 ? (z1 - z0) : 1);
  const float nl = std::sqrt(1 + slope * slope);
  const auto base = static_cast<std::uint32_t>(m.Vertices.size());
  for (int i = 0; i <= slices; ++i) {
    const double a = 2 * Pi * i / slices;
    const float c = float(std::cos(a)), s = float(std::sin(a)), u = float(i) / slices;
    Add(m, r0 * c, r0 * s, z0, c / nl, s / nl, slope / nl, u, 0);
    Add(m, r1 * c, r1 * s, z1, c / nl, s / nl, slope / nl, u, 1);
  }
  for (int i = 0; i < slices; ++i) {
    const std::uint32_t a = base + 2 * i;
    Quad(m, a, a + 2, a + 3, a + 1);
  }
  if (!caps) return;
  for (int end = 0; end < 2; ++end) {
    const float r = end ? r1 : r0, z = end ? z1 : z0, nz = end ? 1.f : -1.f;
    if (r <= 0) continue;
    const auto centre = Add(m, 0, 0, z, 0, 0, nz, 0.5f, 0.5f);
    const auto ring = static_cast<std::uint32_t>(m.Vertices.size());
    for (int i = 0; i <= slices; ++i) {
      const double a = 2 * Pi * i / slices;
      const float c = float(std::cos(a)), s = float(std::sin(a));
      Add(m, r * c, r * s, z, 0, 0, nz, 0.5f + c / 2, 0.5f + s / 2);
    }
    for (int i = 0; i < slices; ++i) m.Indices.insert(m.Indices.end(), {centre, ring + i, ring + i + 1});
  }
}

void BuildCylinder(TMesh& m, float bottomRadius, float topRadius, float height, int slices, bool caps) {
  TMesh z;
  BuildConeZ(z, bottomRadius, topRadius, -height / 2, height / 2, slices, caps);
  // Turn Z into Y: (x, y, z) -> (x, z, -y) keeps the handedness.
  for (TVertex& v : z.Vertices) {
    const float py = v.Pos[1], ny = v.Normal[1];
    v.Pos[1] = v.Pos[2], v.Pos[2] = -py;
    v.Normal[1] = v.Normal[2], v.Normal[2] = -ny;
  }
  m.Append(z);
}

void BuildSphere(TMesh& m, float radius, int slices, int stacks) {
  const auto base = static_cast<std::uint32_t>(m.Vertices.size());
  for (int j = 0; j <= stacks; ++j) {
    const double phi = Pi * j / stacks - Pi / 2;
    for (int i = 0; i <= slices; ++i) {
      const double th = 2 * Pi * i / slices;
      const float x = float(std::cos(phi) * std::cos(th)), y = float(std::sin(phi)),
                  z = float(std::cos(phi) * std::sin(th));
      Add(m, radius * x, radius * y, radius * z, x, y, z, float(i) / slices, float(j) / stacks);
    }
  }
  const std::uint32_t row = slices + 1;
  for (int j = 0; j < stacks; ++j)
    for (int i = 0; i < slices; ++i) {
      const std::uint32_t a = base + j * row + i;
      Quad(m, a, a + row, a + row + 1, a + 1);
    }
}

void BuildAnnulus(TMesh& m, float bi, float bo, float ti, float to, float h, int slices) {
  TMesh z;
  BuildConeZ(z, bo, to, -h / 2, h / 2, slices, false);
  TMesh inner;
  BuildConeZ(inner, bi, ti, -h / 2, h / 2, slices, false);
  for (TVertex& v : inner.Vertices)
    for (float& n : v.Normal) n = -n;
  z.Append(inner);
  // Rings at both ends.
  for (int end = 0; end < 2; ++end) {
    const float ri = end ? ti : bi, ro = end ? to : bo, zz = end ? h / 2 : -h / 2, nz = end ? 1.f : -1.f;
    const auto base = static_cast<std::uint32_t>(z.Vertices.size());
    for (int i = 0; i <= slices; ++i) {
      const double a = 2 * Pi * i / slices;
      const float c = float(std::cos(a)), s = float(std::sin(a));
      Add(z, ri * c, ri * s, zz, 0, 0, nz, float(i) / slices, 0);
      Add(z, ro * c, ro * s, zz, 0, 0, nz, float(i) / slices, 1);
    }
    for (int i = 0; i < slices; ++i) {
      const std::uint32_t a = base + 2 * i;
      Quad(z, a, a + 1, a + 3, a + 2);
    }
  }
  for (TVertex& v : z.Vertices) {
    const float py = v.Pos[1], ny = v.Normal[1];
    v.Pos[1] = v.Pos[2], v.Pos[2] = -py;
    v.Normal[1] = v.Normal[2], v.Normal[2] = -ny;
  }
  m.Append(z);
}

void BuildPlane(TMesh& m, float w, float h, float xTiles, float yTiles) {
  const float x = w / 2, y = h / 2;
  const auto a = Add(m, -x, -y, 0, 0, 0, 1, 0, 0);
  const auto b = Add(m, x, -y, 0, 0, 0, 1, xTiles, 0);
  const auto c = Add(m, x, y, 0, 0, 0, 1, xTiles, yTiles);
  const auto d = Add(m, -x, y, 0, 0, 0, 1, 0, yTiles);
  Quad(m, a, b, c, d);
}

void BuildArrowLine(TMesh& m, const TArrowShape& a) {
  const float half = a.Length / 2;
  BuildConeZ(m, a.BottomRadius, a.TopRadius, -half, half, a.Slices, true);
  if (a.HeadAtTop) BuildConeZ(m, a.TopHeadRadius, 0, half, half + a.TopHeadLength, a.Slices, true);
  if (a.HeadAtBottom) BuildConeZ(m, 0, a.BottomHeadRadius, -half - a.BottomHeadLength, -half, a.Slices, true);
}

void BuildGridLines(TMesh& m, float x0, float x1, float y0, float y1, float xStep, float yStep) {
  m.Lines = true;
  auto line = [&](float ax, float ay, float bx, float by) {
    const auto p = Add(m, ax, ay, 0, 0, 0, 1, 0, 0);
    const auto q = Add(m, bx, by, 0, 0, 0, 1, 0, 0);
    m.Indices.insert(m.Indices.end(), {p, q});
  };
  // A grid of absurd density would hang the drawing; cap the line count.
  // A range or step that is no number (a damaged size) draws no lines: the
  // count is worked out in double and checked before it becomes an int.
  constexpr int MaxLines = 2000;
  auto count = [](float from, float to, float step) {
    if (!(step > 0) || !std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step)) return -1;
    const double n = std::floor((double(to) - double(from)) / double(step) + 1e-6);
    return std::isfinite(n) ? int(std::clamp(n, -1.0, double(MaxLines))) : -1;
  };
  const int nx = count(x0, x1, xStep);
  for (int i = 0; i <= nx && i < MaxLines; ++i) line(x0 + i * xStep, y0, x0 + i * xStep, y1);
  const int ny = count(y0, y1, yStep);
  for (int j = 0; j <= ny && j < MaxLines; ++j) line(x0, y0 + j * yStep, x1, y0 + j * yStep);
}

void BuildTeapot(TMesh& m) {
  TMesh body;
  BuildSphere(body, 0.35f, 24, 16);
  for (TVertex& v : body.Vertices) v.Pos[1] *= 0.75f;
  m.Append(body);
  TMesh knob;
  BuildSphere(knob, 0.06f, 12, 8);
  for (TVertex& v : knob.Vertices) v.Pos[1] += 0.29f;
  m.Append(knob);
  // Spout: a cone leaning out of the +X side; handle: a ring on the -X side.
  TMesh spout;
  BuildConeZ(spout, 0.08f, 0.04f, 0, 0.3f, 12, true);
  for (TVertex& v : spout.Vertices) {
    const float x = v.Pos[0], z = v.Pos[2];
    v.Pos[0] = 0.28f + z * 0.8f;
    v.Pos[1] = -0.05f + z * 0.6f;
    v.Pos[2] = x;
  }
  m.Append(spout);
  TMesh handle;
  BuildAnnulus(handle, 0.1f, 0.14f, 0.1f, 0.14f, 0.05f, 16);
  for (TVertex& v : handle.Vertices) {  // stand the ring up in the XY plane
    const float y = v.Pos[1], ny = v.Normal[1];
    v.Pos[1] = v.Pos[2], v.Pos[2] = -y;
    v.Normal[1] = v.Normal[2], v.Normal[2] = -ny;
    v.Pos[0] -= 0.38f;
  }
  m.Append(handle);
}

}  // namespace trevona
