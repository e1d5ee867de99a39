// The plane tests the part drawings keep their machining on the part with.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cnc/PartGeometry.h"

namespace trevona {
namespace {

using Points = std::vector<TPlanePoint>;

TEST(PartGeometry, SimpleOutlines) {
  struct Case {
    const char* what;
    Points outline;
    bool simple;
  };
  const Case cases[] = {
      {"rectangle with its closing vertex and repeated relief points",
       {{0, 12}, {0, 0.1875}, {0, 0.1875}, {0, 0}, {30, 0}, {30, 0.1875}, {30, 0.1875}, {30, 12}, {0, 12}}, true},
      {"relief steps on the lower edge", {{0, 12}, {0, 0.6875}, {0.25, 0.6875}, {0.25, 0}, {29.75, 0}, {29.75, 0.6875},
                                          {30, 0.6875}, {30, 12}}, true},
      {"a relief taller than the part runs back over its edge",
       {{0, 0.0625}, {0, 0.1875}, {0, 0}, {10, 0}, {10, 0.1875}, {10, 0.0625}}, false},
      {"a notch longer than the part crosses it",
       {{0, 11}, {0, 0}, {-0.3125, 0}, {-0.3125, 0.75}, {2.4375, 0.75}, {2.4375, 11}}, false},
      {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, false},
      {"no area", {{0, 0}, {5, 0}, {5, 0}}, false},
      {"corner shape", {{0, 24}, {0, 12}, {12, 0}, {24, 0}, {24, 24}, {0, 24}}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSimpleOutline(c.outline), c.simple) << c.what;
}

// The hole and edge tests skip square roots where they can; they must
// answer as the distances themselves do, at the edges and corners as well.
TEST(PartGeometry, HoleAndEdgeTestsAnswerAsTheDistancesDo) {
  const Points outlines[] = {
      {{0, 8.625}, {0, 0}, {30, 0}, {30, 11.625}, {4.5, 11.625}, {4.5, 8.625}},
      {{0, 24}, {0, 12}, {12, 0}, {24, 0}, {24, 24}, {0, 24}},
      {{0, 0}, {static_cast<double>(10.7f), 0}, {static_cast<double>(10.7f), 3.3}, {0, 3.3}},
  };
  int onEdge = 0, holes = 0;
  for (const Points& o : outlines)
    for (double x = -1; x <= 31; x += 0.0625 * 5)
      for (double y = -1; y <= 25; y += 0.0625 * 3)
        for (const TPlanePoint p : {TPlanePoint{x, y}, TPlanePoint{x, o[1].Y}, TPlanePoint{o[2].X, y}}) {
          // Tolerance -1 leaves the crossing count alone.
          const bool inside = DistanceToOutline(o, p) <= 0 || InsideOutline(o, p, -1);
          ASSERT_EQ(InsideOutline(o, p, 0), inside) << p.X << "," << p.Y;
          onEdge += DistanceToOutline(o, p) <= 0;
          for (double r : {0.0, 0.125, 0.1875, 0.5, 3.0}) {
            const bool hole = inside && DistanceToOutline(o, p) >= r - 1e-6;
            ASSERT_EQ(CircleInsideOutline(o, p, r), hole) << p.X << "," << p.Y << " r " << r;
            holes += hole;
          }
        }
  EXPECT_GT(onEdge, 100);
  EXPECT_GT(holes, 1000);
}

TEST(PartGeometry, HolesAndCutsStayOnThePart) {
  // A side 30 long, 11 5/8 deep, notched 4 1/2 by 3 at its toe kick.
  const Points side{{0, 8.625}, {0, 0}, {30, 0}, {30, 11.625}, {4.5, 11.625}, {4.5, 8.625}};
  EXPECT_TRUE(CircleInsideOutline(side, {10, 11.625 - 1.45669}, 0.125));
  EXPECT_FALSE(CircleInsideOutline(side, {10, 11.625 - 20.35429}, 0.125));  // past the back
  EXPECT_FALSE(CircleInsideOutline(side, {2, 10}, 0.125));                  // in the notch
  EXPECT_FALSE(CircleInsideOutline(side, {10, 0.1}, 0.125));                // breaks out of the edge
  const double b = 0.1875;
  // A dado across the side, half a bit past both edges.
  EXPECT_TRUE(CutInsideOutline(side, Points{{10, 11.8125}, {10, -0.1875}, {10.77, -0.1875}, {10.77, 11.8125}}, b));
  // One more sixteenth is too far.
  EXPECT_FALSE(CutInsideOutline(side, Points{{10, 11.875}, {10, -0.1875}, {10.77, -0.1875}, {10.77, 11.875}}, b));
  // Past the end, and across the notch.
  EXPECT_FALSE(CutInsideOutline(side, Points{{30, 11.8}, {30, -0.18}, {30.77, -0.18}, {30.77, 11.8}}, b));
  EXPECT_FALSE(CutInsideOutline(side, Points{{2, 11.8}, {2, -0.18}, {2.77, -0.18}, {2.77, 11.8}}, b));
}

// A 10 x 12 panel with a notch 1/2 wide (X 5.05 to 5.55) from its top edge
// down to Y = 5: the notch's middle is 1/4 from any wood, more than half a
// 3/8 bit.
const Points kNotchedPanel{{0, 0}, {10, 0}, {10, 12}, {5.55, 12}, {5.55, 5}, {5.05, 5}, {5.05, 12}, {0, 12}};
constexpr double kHalfBit = 0.1875;

Points Box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Whether a cut may be made cannot hang on its length: a dado over the notch
// is refused whether it is 10 long or 1, and a dado below the notch floor is
// kept at every length.
TEST(PartGeometry, ACutOverANotchIsRefusedWhateverItsLength) {
  EXPECT_FALSE(CutInsideOutline(kNotchedPanel, Box(0, 7, 10, 7.77), kHalfBit)) << "10 long";
  EXPECT_FALSE(CutInsideOutline(kNotchedPanel, Box(4.8, 7, 5.8, 7.77), kHalfBit)) << "1 long";
  for (double length = 0.5; length <= 10; length += 1.0 / 32)
    for (double start : {0.0, 5.55 - length, 5.3 - length / 2, 5.05, 10 - length}) {
      const double end = start + length;
      if (start < 0 || end > 10 || start > 5.3 || end < 5.3) continue;  // on the panel, over the notch's middle
      SCOPED_TRACE(testing::Message() << "X " << start << " to " << end);
      EXPECT_FALSE(CutInsideOutline(kNotchedPanel, Box(start, 7, end, 7.77), kHalfBit));
      EXPECT_TRUE(CutInsideOutline(kNotchedPanel, Box(start, 3, end, 3.77), kHalfBit));
    }
}

TEST(PartGeometry, CutsAtEdgesNotchesAndSlants) {
  // The corner-45 shape: its cut edge runs from (0, 12) to (12, 0).
  const Points corner{{0, 24}, {0, 12}, {12, 0}, {24, 0}, {24, 24}, {0, 24}};
  const double b = kHalfBit;
  struct Case {
    const char* what;
    const Points& outline;
    Points cut;
    bool kept;
  };
  const Case cases[] = {
      {"a rabbet along the lower edge, half a bit past both ends", kNotchedPanel, Box(-b, 0, 10 + b, 0.77), true},
      {"its outer edge half a bit below the part", kNotchedPanel, Box(-b, -b, 10 + b, 0.77), true},
      {"a 64th further", kNotchedPanel, Box(-b, -b - 1.0 / 64, 10 + b, 0.77), false},
      {"within the drawing tolerance of half a bit", kNotchedPanel, Box(-b - 5e-7, -b, 10 + b, 0.77), true},
      {"past it", kNotchedPanel, Box(-b - 2e-6, -b, 10 + b, 0.77), false},
      {"along the notch's wall on the wood's side", kNotchedPanel, Box(4.5, 6, 5.05, 11), true},
      {"into the notch by half a bit", kNotchedPanel, Box(4.5, 6, 5.05 + b, 11), true},
      {"into the notch by 0.2", kNotchedPanel, Box(4.5, 6, 5.25, 11), false},
      {"over the notch's floor corner, within half a bit of the floor", kNotchedPanel, Box(4, 4, 5.3, 5 + b), true},
      {"over the corner, 0.2 above the floor", kNotchedPanel, Box(4, 4, 5.3, 5.2), false},
      {"a slanted edge through the corner, stopping near the floor", kNotchedPanel,
       {{4.05, 4}, {5.2, 5.15}, {5.2, 4}}, true},
      {"a slanted edge through the corner into the notch", kNotchedPanel, {{4.05, 4}, {5.3, 5.25}, {5.3, 4}}, false},
      {"an edge along the notch floor, under the air", kNotchedPanel, Box(5.05, 4, 5.55, 5), true},
      {"touching the part's corner from outside", kNotchedPanel, Box(10, 12, 10 + b, 12 + b), true},
      {"a little further from it", kNotchedPanel, Box(10.01, 12.01, 10.2, 12.2), false},
      {"a tiny cut in the wood", kNotchedPanel, Box(2, 2, 2.001, 2.001), true},
      {"a tiny cut in the notch's middle", kNotchedPanel, Box(5.3, 8, 5.301, 8.001), false},
      {"a point in the wood", kNotchedPanel, {{2, 2}, {2, 2}, {2, 2}, {2, 2}}, true},
      {"a point in the notch's middle", kNotchedPanel, {{5.3, 8}, {5.3, 8}, {5.3, 8}, {5.3, 8}}, false},
      {"a dado across the whole corner panel", corner, Box(14, -b, 14.77, 24 + b), true},
      // Past the slant by half a bit along X and along Y at once, which is
      // farther than half a bit square to the slant.
      {"a corner half a bit past the slant", corner, Box(5.8125, 5.8125, 8, 8), true},
      {"a corner 0.2 past it", corner, Box(5.8, 5.8, 8, 8), false},
      {"a band along the slant, half a bit out", corner, {{0, 11.625}, {11.625, 0}, {12, 0}, {0, 12}}, true},
      {"the same band, 0.2 out", corner, {{0, 11.6}, {11.6, 0}, {12, 0}, {0, 12}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CutInsideOutline(c.outline, c.cut, b), c.kept) << c.what;
  EXPECT_FALSE(CutInsideOutline(kNotchedPanel, Points{{2, 2}, {NAN, 2}, {3, 3}}, b));
  EXPECT_FALSE(CutInsideOutline(kNotchedPanel, Points{}, b));
}

// Which way a feature that does not fit leaves the part's rectangle; inside
// it, it falls in a notch.
TEST(PartGeometry, OverrunNamesTheSidesLeft) {
  struct Case {
    Points feature;
    double allowance;
    bool end, edge0, edgeW;
  };
  const Case cases[] = {
      {Box(-kHalfBit, -kHalfBit, 10 + kHalfBit, 12 + kHalfBit), kHalfBit, false, false, false},
      {Box(9, 2, 10.2, 3), kHalfBit, true, false, false},
      {Box(-0.2, 2, 1, 3), kHalfBit, true, false, false},
      {Box(2, -0.2, 3, 1), kHalfBit, false, true, false},
      {Box(2, 11, 3, 12.2), kHalfBit, false, false, true},
      {Box(2, 11, 3, 12.1), 0, false, false, true},
      {Box(-1, -1, 11, 13), 0, true, true, true},
      {{{NAN, 2}}, 0, true, false, false},
  };
  for (const Case& c : cases) {
    const TOverrun o = Overrun(c.feature, 10, 12, c.allowance);
    EXPECT_EQ(o.End, c.end) << c.feature[0].X << "," << c.feature[0].Y;
    EXPECT_EQ(o.EdgeAt0, c.edge0) << c.feature[0].X << "," << c.feature[0].Y;
    EXPECT_EQ(o.EdgeAtW, c.edgeW) << c.feature[0].X << "," << c.feature[0].Y;
    EXPECT_EQ(o.InNotch(), !c.end && !c.edge0 && !c.edgeW);
  }
}

}  // namespace
}  // namespace trevona
