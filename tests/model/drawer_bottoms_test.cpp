#include <gtest/gtest.h>

#include "DrawerRig.h"

namespace trevona {
namespace {

using testing::DrawerRig;
using testing::LowEdge;

// One drawer in section A: slot 6 high and 20 wide, depth 20, slider 0.5,
// sides, front and back 0.5, bottom 0.25, "Offset Drawer Bottom" 0.5.
struct DrawerBottoms : DrawerRig {
  void Make(bool backs, bool fronts, bool sides, double front = 0.5, bool inset = false) {
    Block(0)[SectionByte::LowerDrawers] = 1;
    R.dims[Dim::OpeningDrawerA1] = 6;
    R.Milling[MillingItem::DadoDrawerBacks] = backs;
    R.Milling[MillingItem::DadoDrawerFronts] = fronts;
    R.Milling[MillingItem::DadoDrawerSides] = sides;
    R.Milling[MillingItem::InsetDrawers] = inset;
    R.thk[Category::DrawerFront] = front;
    Prepare();
    RunAll();
  }
  // Bottom faces: CubeDepth is the bottom's thickness, vertical.
  double Lower(const char* d) { return double(Bott(d).Position.y) - double(Bott(d).CubeDepth) / 2; }
};

TEST_F(DrawerBottoms, Cases) {
  struct Case {
    const char* name;
    bool backs, fronts, sides;
    double front;
    double width, length, x, lift;  // lift: lower face above the sides' lower edge
  };
  for (const Case& c : {
           // Under the box: the outer footprint, top face at the sides' lower edge.
           Case{"no dado", false, false, false, 0.5, 19, 20, 2, -0.25},
           // Between front and back; a thicker front moves it back.
           Case{"no dado, thick front", false, false, false, 0.75, 19, 20, 1.875, -0.25},
           // In the sides' grooves, under front and back.
           Case{"sides", false, false, true, 0.5, 18, 20, 2, 0.5},
           Case{"sides and fronts", false, true, true, 0.5, 18, 19.5, 1.75, 0.5},
           Case{"all three", true, true, true, 0.5, 18, 19, 2, 0.5},
           Case{"fronts only", false, true, false, 0.5, 18, 19, 2, 0.5},
       }) {
    SCOPED_TRACE(c.name);
    Make(c.backs, c.fronts, c.sides, c.front);
    const auto& b = Bott("1A");
    EXPECT_TRUE(b.Visible);
    EXPECT_FLOAT_EQ(b.CubeWidth, float(c.width));
    EXPECT_FLOAT_EQ(b.CubeHeight, float(c.length));
    EXPECT_FLOAT_EQ(b.Position.x, float(c.x));
    EXPECT_NEAR(Lower("1A") - LowEdge(LSide("1A")), c.lift, 1e-6);
    EXPECT_FLOAT_EQ(b.Position.z, 6.5);
  }
}

TEST_F(DrawerBottoms, InsetMovesOnlyBack) {
  Make(false, false, true);
  const scene::TVec3f pos = Bott("1A").Position;
  const float w = Bott("1A").CubeWidth, h = Bott("1A").CubeHeight;
  Make(false, false, true, 0.5, true);
  EXPECT_FLOAT_EQ(Bott("1A").Position.x, pos.x - 0.75f);
  EXPECT_EQ(Bott("1A").Position.y, pos.y);
  EXPECT_EQ(Bott("1A").CubeWidth, w);
  EXPECT_EQ(Bott("1A").CubeHeight, h);
}

TEST_F(DrawerBottoms, PartitionDrawerTwo) {
  Block(1)[SectionByte::UpperDrawers] = 2;
  R.Milling[MillingItem::DadoDrawerSides] = 1;
  Prepare();
  Lay.UpperOpeningHeight[1] = 9;
  Lay.UpperDrawerWidth[1][1] = 8;
  RunAll();
  const auto& b = Bott("2BP");
  EXPECT_TRUE(b.Visible);
  EXPECT_FLOAT_EQ(b.CubeWidth, 8 - 1 - 1);
  EXPECT_FLOAT_EQ(b.Position.z, 9.5f - 4);
  EXPECT_NEAR(Lower("2BP"), 15 - 0.5 - 8 + 0.5, 1e-6);  // sides 8 high under the half trim
}

}  // namespace
}  // namespace trevona
