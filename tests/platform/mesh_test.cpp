#include <gtest/gtest.h>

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
