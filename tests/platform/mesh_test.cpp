#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/Mesh.h"

namespace trevona {
namespace {

// Signed area of the triangles seen from +Z.
double Area(const TMesh& m) {
  double area = 0;
  for (std::size_t i = 0; i + 2 < m.Indices.size(); i += 3) {
    const auto& a = m.Vertices[m.Indices[i]].Pos;
    const auto& b = m.Vertices[m.Indices[i + 1]].Pos;
    const auto& c = m.Vertices[m.Indices[i + 2]].Pos;
    area += ((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) / 2;
  }
  return area;
}

TOutline Square(double x, double y, double s) { return {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}}; }

TEST(Mesh, EvenOddFillCoversHolesOverlapsAndCrossings) {
  struct Case {
    const char* Name;
    std::vector<TOutline> Contours;
    double Area;
  };
  std::vector<TOutline> reversedHole = {Square(0, 0, 10), {{3, 3}, {3, 7}, {7, 7}, {7, 3}}};
  const Case cases[] = {
      {"square", {Square(0, 0, 10)}, 100},
      {"square with hole", {Square(0, 0, 10), Square(3, 3, 4)}, 84},
      {"hole wound the other way", reversedHole, 84},
      {"two overlapping squares leave the overlap open", {Square(0, 0, 4), Square(2, 2, 4)}, 16 + 16 - 8},
      {"bow tie", {{{0, 0}, {4, 4}, {4, 0}, {0, 4}}}, 8},
      {"triangle", {{{0, 0}, {6, 0}, {3, 2}}}, 6},
      {"degenerate", {{{0, 0}, {1, 1}}}, 0},
  };
  for (const Case& c : cases) {
    TMesh m;
    FillEvenOdd(m, c.Contours, 0, 1);
    EXPECT_NEAR(Area(m), c.Area, 1e-4) << c.Name;
    TMesh down;
    FillEvenOdd(down, c.Contours, 0, -1);
    EXPECT_NEAR(Area(down), -c.Area, 1e-4) << c.Name;
  }
}

// A line of letters side by side: each letter is cut only at its own
// heights, so the row costs the triangles of its letters filled one by one
// (not every letter sliced again at every other letter's corners), covers
// their area, and its picture still spans the whole row.
TEST(Mesh, ALineOfLettersCostsWhatItsLettersCost) {
  auto letter = [](double x, double tilt) {
    // A slanted ring: an outer quadrilateral and a hole, corners at heights
    // no other letter shares.
    return std::vector<TOutline>{{{x, tilt}, {x + 4, 0.5 * tilt}, {x + 4.5, 8 + tilt}, {x + 0.5, 8 - tilt}},
                                 {{x + 1.5, 2 + tilt}, {x + 2.5, 2.2 + tilt}, {x + 3, 5 - tilt}, {x + 1.5, 5.5}}};
  };
  std::vector<TOutline> row;
  std::size_t alone = 0;
  double area = 0;
  for (int i = 0; i < 8; ++i) {
    const std::vector<TOutline> one = letter(6.0 * i, 0.13 * (i + 1));
    TMesh m;
    FillEvenOdd(m, one, 0, 1);
    alone += m.Indices.size();
    area += Area(m);
    row.insert(row.end(), one.begin(), one.end());
  }
  TMesh line;
  FillEvenOdd(line, row, 0, 1);
  EXPECT_NEAR(Area(line), area, 1e-4);
  EXPECT_EQ(line.Indices.size(), alone);
  float least = 1, most = 0;
  for (const TVertex& v : line.Vertices) least = std::min(least, v.Uv[0]), most = std::max(most, v.Uv[0]);
  EXPECT_FLOAT_EQ(least, 0);
  EXPECT_FLOAT_EQ(most, 1);
}

// Total length of the walls under the outline: their area over their height.
double WallLength(const TMesh& m, float height) {
  double area = 0;
  for (std::size_t i = 0; i + 2 < m.Indices.size(); i += 3) {
    const auto& a = m.Vertices[m.Indices[i]].Pos;
    const auto& b = m.Vertices[m.Indices[i + 1]].Pos;
    const auto& c = m.Vertices[m.Indices[i + 2]].Pos;
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    area += std::hypot(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]) / 2;
  }
  return area / height;
}

// Walls stand where the filled cap ends, and nowhere else: not under an edge
// shared by two contours, not along a piece that one contour cuts off
// another, and not beside a cutting contour whose tip reaches just past the
// corner it cuts (as the corner-45 panels store their outline, in float).
TEST(Mesh, ExtrusionWallsFollowTheFilledOutline) {
  const double q = std::sqrt(200.0), h = q / 2;  // a 20 in. square cut 10 in. from its front corner
  auto f = [](double v) { return double(float(v)); };
  const std::vector<TOutline> corner = {{{0, f(q)}, {0, f(-q)}, {f(q), 0}},
                                        {{0, f(q)}, {0, f(-q)}, {f(-q), 0}},
                                        {{f(h), f(h)}, {f(h), f(-h)}, {f(q + 0.01), 0}}};
  struct Case {
    const char* Name;
    std::vector<TOutline> Contours;
    double Area, Walls;
  };
  const Case cases[] = {
      {"square", {Square(0, 0, 10)}, 100, 40},
      {"square with hole", {Square(0, 0, 10), Square(3, 3, 4)}, 84, 56},
      {"two overlapping squares", {Square(0, 0, 4), Square(2, 2, 4)}, 24, 32},
      {"square as two triangles", {{{0, 0}, {10, 0}, {10, 10}}, {{0, 0}, {10, 10}, {0, 10}}}, 100, 40},
      {"corner cut off", corner, 350, 20 + 20 + 10 + 10 + std::sqrt(2.0) * 10},
  };
  for (const Case& c : cases) {
    std::vector<TOutline> outline = c.Contours;
    SnapOutlineNodes(outline);
    TMesh cap;
    FillEvenOdd(cap, outline, 0, 1);
    EXPECT_NEAR(Area(cap), c.Area, 1e-3) << c.Name;
    TMesh walls;
    BuildExtrusionWalls(walls, outline, 0.75f);
    EXPECT_NEAR(WallLength(walls, 0.75f), c.Walls, 1e-3) << c.Name;
    // Every wall faces away from the filled area: a step off the middle of
    // its foot along its normal leaves the cap.
    ASSERT_EQ(walls.Vertices.size() % 4, 0u) << c.Name;
    for (std::size_t w = 0; w < walls.Vertices.size(); w += 4) {
      const TVertex& p = walls.Vertices[w];
      const TVertex& q = walls.Vertices[w + 1];
      const double x = (p.Pos[0] + q.Pos[0]) / 2 + p.Normal[0] * 0.01;
      const double y = (p.Pos[1] + q.Pos[1]) / 2 + p.Normal[1] * 0.01;
      bool inside = false;
      for (std::size_t i = 0; i + 2 < cap.Indices.size() && !inside; i += 3) {
        const float* t[3] = {cap.Vertices[cap.Indices[i]].Pos, cap.Vertices[cap.Indices[i + 1]].Pos,
                             cap.Vertices[cap.Indices[i + 2]].Pos};
        double side[3];
        for (int k = 0; k < 3; ++k) {
          const float* a = t[k];
          const float* b = t[(k + 1) % 3];
          side[k] = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
        }
        inside = (side[0] > 0 && side[1] > 0 && side[2] > 0) || (side[0] < 0 && side[1] < 0 && side[2] < 0);
      }
      EXPECT_FALSE(inside) << c.Name << " at " << x << "," << y;
    }
  }
}

TEST(Mesh, ShapesHaveTheirSizes) {
  TMesh box;
  BuildBox(box, 2, 4, 6);
  EXPECT_EQ(box.TriangleCount(), 12u);
  float lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
  for (const TVertex& v : box.Vertices)
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v.Pos[k]), hi[k] = std::max(hi[k], v.Pos[k]);
  EXPECT_FLOAT_EQ(hi[0] - lo[0], 2);
  EXPECT_FLOAT_EQ(hi[1] - lo[1], 4);
  EXPECT_FLOAT_EQ(hi[2] - lo[2], 6);
  TMesh frontBack;
  BuildBox(frontBack, 1, 1, 1, BoxFaceFront | BoxFaceBack);
  EXPECT_EQ(frontBack.TriangleCount(), 4u);

  TMesh ext;
  BuildExtrusion(ext, {Square(0, 0, 2)}, 3);
  EXPECT_EQ(ext.TriangleCount(), 2u + 2u + 8u);

  TMesh arrow;
  TArrowShape shape;
  shape.Length = 10;
  shape.HeadAtBottom = true;
  BuildArrowLine(arrow, shape);
  float zLo = 1e9, zHi = -1e9;
  for (const TVertex& v : arrow.Vertices) zLo = std::min(zLo, v.Pos[2]), zHi = std::max(zHi, v.Pos[2]);
  EXPECT_FLOAT_EQ(zLo, -5.5f);
  EXPECT_FLOAT_EQ(zHi, 5.5f);

  TMesh grid;
  BuildGridLines(grid, 0, 24, 0, 12, 12, 12);
  EXPECT_TRUE(grid.Lines);
  EXPECT_EQ(grid.Indices.size(), 2u * (3 + 2));
}

// A grid over a room whose size is no length (a float of 1e300 is an
// infinity) draws no lines instead of converting an infinity to a count;
// a huge finite range stops at the line cap.
TEST(Mesh, GridOverSizesThatAreNoLengthsDrawsNoLines) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct TCase {
    float X0, X1, Step;
    std::size_t Lines;  // along X, with the one Y line of the range 0-0
  } cases[] = {
      {-inf, inf, 12, 0}, {0, inf, 12, 0}, {0, nan, 12, 0},  {0, 24, nan, 0}, {0, 24, inf, 0},
      {-3e38f, 3e38f, 1e-30f, 2000}, {0, 24, 0, 0}, {0, 24, -12, 0}, {0, 24, 12, 3},
  };
  for (const TCase& c : cases) {
    TMesh grid;
    BuildGridLines(grid, c.X0, c.X1, 0, 0, c.Step, 12);
    EXPECT_EQ(grid.Indices.size(), 2u * (c.Lines + 1)) << c.X0 << " " << c.X1 << " " << c.Step;
  }
}

}  // namespace
}  // namespace trevona
