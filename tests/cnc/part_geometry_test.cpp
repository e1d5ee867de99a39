// The plane tests the part drawings keep their machining on the part with.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace trevona
