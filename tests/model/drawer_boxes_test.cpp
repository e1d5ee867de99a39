#include <gtest/gtest.h>

#include "DrawerRig.h"

namespace trevona {
namespace {

using testing::DrawerRig;
using testing::LowEdge;
using testing::TopEdge;

struct DrawerBoxes : DrawerRig {
  // One drawer in section A: slot 6 high and 20 wide from Y 15 and Z 16.5.
  void OneDrawer() {
    Block(0)[SectionByte::LowerDrawers] = 1;
    R.dims[Dim::OpeningDrawerA1] = 6;
  }
};

// Slot 6 high, trim 1, bottom 0.25, "Offset Drawer Bottom" 0.5: which
// members the bottom's joinery shortens. Upper edges stay half the trim
// below the slot top.
TEST_F(DrawerBoxes, JoineryTable) {
  struct Case {
    const char* name;
    bool backs, fronts, sides;
    double front, back, side;
  };
  for (const Case& c : {Case{"no dado", false, false, false, 4.75, 4.75, 4.75},
                        Case{"sides", false, false, true, 4.25, 4.25, 5},
                        Case{"sides and fronts", false, true, true, 5, 4.25, 5},
                        Case{"sides and backs", true, false, true, 4.25, 5, 5},
                        Case{"fronts only", false, true, false, 5, 5, 5},
                        Case{"backs only", true, false, false, 5, 5, 5},
                        Case{"all three", true, true, true, 5, 5, 5}}) {
    SCOPED_TRACE(c.name);
    OneDrawer();
    R.Milling[MillingItem::DadoDrawerBacks] = c.backs;
    R.Milling[MillingItem::DadoDrawerFronts] = c.fronts;
    R.Milling[MillingItem::DadoDrawerSides] = c.sides;
    Prepare();
    RunAll();
    EXPECT_FLOAT_EQ(Front("1A").CubeWidth, float(c.front));
    EXPECT_FLOAT_EQ(Back("1A").CubeWidth, float(c.back));
    EXPECT_FLOAT_EQ(LSide("1A").CubeWidth, float(c.side));
    EXPECT_FLOAT_EQ(RSide("1A").CubeWidth, float(c.side));
    for (auto* m : {&Front("1A"), &Back("1A"), &LSide("1A"), &RSide("1A")}) {
      EXPECT_TRUE(m->Visible);
      EXPECT_DOUBLE_EQ(TopEdge(*m), 14.5);
    }
  }
}

// Slot 20 wide, slider 0.5, sides 0.5: the ends meet the sides' inner faces.
TEST_F(DrawerBoxes, AcrossTheSlot) {
  OneDrawer();
  Prepare();
  RunAll();
  EXPECT_FLOAT_EQ(Front("1A").CubeHeight, 18);
  EXPECT_FLOAT_EQ(Back("1A").CubeHeight, 18);
  EXPECT_FLOAT_EQ(Front("1A").Position.z, 6.5);
  EXPECT_FLOAT_EQ(LSide("1A").Position.z, 16.5 - 0.75);
  EXPECT_FLOAT_EQ(RSide("1A").Position.z, -3.5 + 0.75);
  EXPECT_FLOAT_EQ(LSide("1A").Position.z - 0.25f, Front("1A").Position.z + 9);
  EXPECT_FLOAT_EQ(LSide("1A").CubeHeight, 20);
}

// Face depth 24, drawer depth 20, front and back 0.5.
TEST_F(DrawerBoxes, FrontToBackAndInset) {
  for (bool inset : {false, true}) {
    SCOPED_TRACE(inset ? "inset" : "overlay");
    OneDrawer();
    R.Milling[MillingItem::InsetDrawers] = inset;
    Prepare();
    RunAll();
    const float shift = inset ? 0.75f : 0.0f;
    EXPECT_FLOAT_EQ(Front("1A").Position.x, 11.75f - shift);
    EXPECT_FLOAT_EQ(Back("1A").Position.x, -7.75f - shift);
    EXPECT_FLOAT_EQ(LSide("1A").Position.x, 2 - shift);
    EXPECT_FLOAT_EQ(RSide("1A").Position.x, 2 - shift);
    EXPECT_FLOAT_EQ(Front("1A").CubeWidth, 4.75f);
  }
}

TEST_F(DrawerBoxes, GatesHideOnlyTheirOwnBox) {
  Block(1)[SectionByte::LowerDrawers] = 2;
  Prepare();
  RunAll();
  for (const char* d : {"1B", "2B", "3B", "4B"}) {
    const bool shown = d[0] <= '2';
    for (auto* m : {&Front(d), &Back(d), &LSide(d), &RSide(d), &Bott(d)}) EXPECT_EQ(m->Visible, shown) << d;
  }
  Block(1)[SectionByte::LowerDrawers] = 4;
  R.Parts[PartsItem::DrawerBoxB3] = 0;
  RunAll();
  for (const char* d : {"1B", "2B", "3B", "4B"}) {
    const bool shown = d[0] != '3';
    for (auto* m : {&Front(d), &Back(d), &LSide(d), &RSide(d), &Bott(d)}) EXPECT_EQ(m->Visible, shown) << d;
    EXPECT_TRUE(Face(d).Visible) << d;
  }
  // The hidden box's slot still counts: drawer 4 lies below all three.
  EXPECT_DOUBLE_EQ(TopEdge(Front("4B")),
                   15 - (R.dims[Dim::OpeningDrawerB1] + R.dims[Dim::OpeningDrawerB2] + R.dims[Dim::OpeningDrawerB3] + 3 * 1.5) - 0.5);
}

// Pull-out shelves keep their boxes; the box ignores the face item.
TEST_F(DrawerBoxes, PullOutSlotsAndFacelessSlotsKeepTheirBoxes) {
  Block(2)[SectionByte::LowerDrawers] = 3;
  Block(2)[SectionByte::PullOuts] = 2;
  R.Parts[PartsItem::DrawerFaceC2] = R.Parts[PartsItem::DrawerFaceC3] = 0;  // no faces on the pull-outs C2, C3
  Prepare();
  RunAll();
  for (const char* d : {"1C", "2C", "3C"}) EXPECT_TRUE(LSide(d).Visible) << d;
  EXPECT_FALSE(Face("3C").Visible);
}

TEST_F(DrawerBoxes, PartitionAreaAndStackBelowIt) {
  Block(0)[SectionByte::UpperDrawers] = 2;
  Block(0)[SectionByte::LowerDrawers] = 3;
  Prepare();
  Lay.HasPartition[0] = 1;
  Lay.UpperOpeningHeight[0] = 10;
  Lay.UpperDrawerWidth[0][0] = 12;
  Lay.UpperDrawerWidth[0][1] = 7;
  RunAll();
  // Partition-area drawer 2 hangs beside DwMull1A (its -Z edge at 9.5).
  EXPECT_FLOAT_EQ(LSide("2AP").Position.z, 9.5f - 0.5f - 0.25f);
  EXPECT_FLOAT_EQ(RSide("2AP").Position.z, 9.5f - 7 + 0.5f + 0.25f);
  EXPECT_FLOAT_EQ(Front("2AP").CubeHeight, 7 - 1 - 1);
  EXPECT_FLOAT_EQ(LSide("2AP").CubeWidth, 10 - 1 - 0.25f);
  EXPECT_DOUBLE_EQ(TopEdge(LSide("2AP")), 14.5);
  // Lower drawer 3 starts under the area, its rail, slots 1 and 2 and two mid rails.
  EXPECT_DOUBLE_EQ(TopEdge(LSide("3A")), 15 - (10 + 1.5 + R.dims[Dim::OpeningDrawerA1] + R.dims[Dim::OpeningDrawerA2] + 3) - 0.5);
  EXPECT_DOUBLE_EQ(LowEdge(LSide("3A")), TopEdge(LSide("3A")) - (R.dims[Dim::OpeningDrawerA3] - 1 - 0.25));
}

// A top laid on the sides lowers the opening top by half its thickness here
// (the shorter mullion gives the other half).
TEST_F(DrawerBoxes, TopOnTheSides) {
  OneDrawer();
  Prepare();
  Lay.TopOnSidesThickness = 0.75;
  RunAll();
  EXPECT_DOUBLE_EQ(TopEdge(Front("1A")), 14.5 - 0.375);
}

}  // namespace
}  // namespace trevona
