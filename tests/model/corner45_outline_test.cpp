// The outline shared by the corner-45 top, bottom, partition and shelves.
#include <gtest/gtest.h>

#include <cmath>

#include "model/Corner45Outline.h"

namespace trevona {
namespace {

TEST(Corner45Outline, SquareWithItsFrontCornerCut) {
  const TCorner45Outline o = MakeCorner45Outline(10, 20);
  const double q = std::sqrt(200.0), cut = 10 / std::sqrt(2.0);
  EXPECT_NEAR(o.Q, q, 1e-12);
  EXPECT_NEAR(o.P / 2, cut, 1e-12);
  // The square as two triangles (a diamond in the turned outline plane).
  EXPECT_NEAR(o.Contours[0][0].y, q, 1e-12);
  EXPECT_NEAR(o.Contours[0][1].y, -q, 1e-12);
  EXPECT_NEAR(o.Contours[0][2].x, q, 1e-12);
  EXPECT_NEAR(o.Contours[1][2].x, -q, 1e-12);
  // The cut: a vertical edge at x = a/sqrt(2) that spans the square there,
  // and a tip just past the corner.
  EXPECT_NEAR(o.Contours[2][0].x, cut, 1e-12);
  EXPECT_NEAR(o.Contours[2][1].x, cut, 1e-12);
  EXPECT_NEAR(o.Contours[2][0].y, q - cut, 1e-12);
  EXPECT_NEAR(o.Contours[2][1].y, -(q - cut), 1e-12);
  EXPECT_NEAR(o.Contours[2][2].x, q + 0.01, 1e-12);
  EXPECT_EQ(o.A, 10);
  EXPECT_EQ(o.B, 20);
}

TEST(Corner45Outline, DepthPastTheCornerKeepsTheWholeSquare) {
  // Deeper than the wall: the cut would lie beyond the corner and turn the
  // third triangle inside out, outside the square.
  const TCorner45Outline o = MakeCorner45Outline(30, 20);
  EXPECT_NEAR(o.P / 2, o.Q, 1e-12);
  for (const TOutlineNode& n : o.Contours[2])
    EXPECT_LE(std::abs(n.x) + std::abs(n.y), o.Q + 0.01 + 1e-9);
  EXPECT_GE(o.Contours[2][0].y, o.Contours[2][1].y);
  EXPECT_NEAR(o.A, 20, 1e-12);
}

TEST(Corner45Outline, StoredOnAnExtrusionAsThreeTriangles) {
  scene::TExtrusionSolid e;
  const TCorner45Outline o = SetCorner45Outline(e, 10, 20);
  ASSERT_EQ(e.Contours.size(), 3u);
  for (int c = 0; c < 3; ++c) {
    ASSERT_EQ(e.Contours[std::size_t(c)].Nodes.size(), 3u);
    for (int n = 0; n < 3; ++n) {
      const auto& node = e.Contours[std::size_t(c)].Nodes[std::size_t(n)];
      EXPECT_FLOAT_EQ(node.x, float(o.Contours[std::size_t(c)][std::size_t(n)].x));
      EXPECT_FLOAT_EQ(node.y, float(o.Contours[std::size_t(c)][std::size_t(n)].y));
      EXPECT_EQ(node.z, 0.0f);
    }
  }
}

}  // namespace
}  // namespace trevona
