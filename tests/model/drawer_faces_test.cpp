#include <gtest/gtest.h>

#include "DrawerRig.h"

namespace trevona {
namespace {

using testing::DrawerRig;

using DrawerFaces = DrawerRig;

// Section A, no partition area, three slots of which the lowest is banked:
// openings 6, 8 and the equal share 10 under 1.5 mid rails.
TEST_F(DrawerFaces, WorkedStackWithFixedAndBankedSlots) {
  Block(0)[SectionByte::LowerDrawers] = 3;
  Block(0)[SectionByte::BankedDrawers] = 1;
  R.dims[Dim::OpeningDrawerA1] = 6;
  R.dims[Dim::OpeningDrawerA2] = 8;
  Prepare();
  ASSERT_EQ(Lay.FirstEqualOpening[0], 3);
  ASSERT_EQ(Lay.HasPartition[0], 0);
  Lay.EqualOpeningHeight[0] = 10;
  Lay.DrawerOpeningHeight[0][3] = 99;
  RunAll();

  struct Row {
    const char* face;
    double opening, startsDown;
  };
  for (const Row& r : {Row{"1A", 6, 0}, Row{"2A", 8, 7.5}, Row{"3A", 10, 17}}) {
    SCOPED_TRACE(r.face);
    const auto& f = Face(r.face);
    EXPECT_TRUE(f.Visible);
    EXPECT_FLOAT_EQ(f.CubeWidth, float(r.opening + 0.75));            // overlay on top and bottom
    EXPECT_FLOAT_EQ(f.Position.y, float(15 - r.startsDown - r.opening / 2));  // centred on the opening
  }
  EXPECT_FALSE(Face("4A").Visible);
  EXPECT_DOUBLE_EQ(Lay.DrawerOpeningHeight[0][0], 6);
  EXPECT_DOUBLE_EQ(Lay.DrawerOpeningHeight[0][1], 8);
  EXPECT_DOUBLE_EQ(Lay.DrawerOpeningHeight[0][2], 10);
  EXPECT_DOUBLE_EQ(Lay.DrawerOpeningHeight[0][3], 99);  // no fourth slot: not written
  EXPECT_DOUBLE_EQ(Lay.DrawerStackPrev, 14);
  EXPECT_DOUBLE_EQ(Lay.DrawerSlotHeight, 10);
}

// A pull-out shelf or opening has its face item off: its face stays hidden
// and unmoved across, but the slot keeps its height and pushes the rest down.
TEST_F(DrawerFaces, SlotWithoutFaceStillTakesItsPlaceInTheStack) {
  Block(1)[SectionByte::LowerDrawers] = 3;
  R.dims[Dim::OpeningDrawerB1] = 6;
  R.dims[Dim::OpeningDrawerB2] = 8;
  R.dims[Dim::OpeningDrawerB3] = 5;
  R.Parts[PartsItem::DrawerFaceB2] = 0;
  Prepare();
  Face("2B").Position = {1, 2, 3};
  RunAll();
  EXPECT_FALSE(Face("2B").Visible);
  EXPECT_EQ(Face("2B").Position.x, 1);
  EXPECT_EQ(Face("2B").Position.z, 3);
  EXPECT_DOUBLE_EQ(Lay.DrawerOpeningHeight[1][1], 8);
  EXPECT_TRUE(Face("3B").Visible);
  EXPECT_FLOAT_EQ(Face("3B").Position.y, float(15 - (6 + 8 + 1.5 + 1.5) - 2.5));
}

// Byte 2 picks which slots share the equal height.
TEST_F(DrawerFaces, BankedSlotsByByteTwo) {
  struct Case {
    int slots, banked;
    bool equal[4];
  };
  for (const Case& c : {Case{4, 0, {false, false, false, false}}, Case{4, 4, {true, true, true, true}},
                        Case{4, 2, {false, false, true, true}}, Case{2, 1, {false, true}}}) {
    SCOPED_TRACE(::testing::Message() << c.slots << " slots, " << c.banked << " banked");
    Block(2)[SectionByte::LowerDrawers] = std::uint8_t(c.slots);
    Block(2)[SectionByte::BankedDrawers] = std::uint8_t(c.banked);
    Prepare();
    Lay.EqualOpeningHeight[2] = 4.25;
    RunAll();
    for (int n = 0; n < c.slots; ++n)
      EXPECT_DOUBLE_EQ(Lay.DrawerOpeningHeight[2][n], c.equal[n] ? 4.25 : R.dims[22 + n]) << "slot " << n + 1;
  }
}

TEST_F(DrawerFaces, MissingSlotsAreHiddenAndNotRecorded) {
  Block(1)[SectionByte::LowerDrawers] = 4;
  Prepare();
  RunAll();
  Block(1)[SectionByte::LowerDrawers] = 2;
  Lay.DrawerOpeningHeight[1][2] = Lay.DrawerOpeningHeight[1][3] = -1;
  RunAll();
  EXPECT_TRUE(Face("1B").Visible);
  EXPECT_TRUE(Face("2B").Visible);
  EXPECT_FALSE(Face("3B").Visible);
  EXPECT_FALSE(Face("4B").Visible);
  EXPECT_EQ(Lay.DrawerOpeningHeight[1][2], -1);
  EXPECT_EQ(Lay.DrawerOpeningHeight[1][3], -1);
}

// Overlay, inset and raised faces on an opening 6 high and 20 wide.
TEST_F(DrawerFaces, FaceSizesOverlayInsetAndRaised) {
  struct Case {
    const char* name;
    bool inset, raised;
    double height, width, x;
  };
  // Face plane at X 12; Drawer Face 0.75, Drawer Face Frame 1 thick.
  for (const Case& c : {Case{"overlay", false, false, 6.75, 21, 12.375},
                        Case{"inset", true, false, 5.875, 19.875, 12 + 0.375 - 0.75},
                        Case{"raised", false, true, 2.75, 17, 12.5}}) {
    SCOPED_TRACE(c.name);
    Block(0)[SectionByte::LowerDrawers] = 1;
    R.dims[Dim::OpeningDrawerA1] = 6;
    R.Milling[MillingItem::InsetDrawers] = c.inset;
    R.Parts[PartsItem::RaisedDrawerFace] = c.raised;
    Prepare();
    RunAll();
    const auto& f = Face("1A");
    EXPECT_TRUE(f.Visible);
    EXPECT_FLOAT_EQ(f.CubeWidth, float(c.height));
    EXPECT_FLOAT_EQ(f.CubeHeight, float(c.width));
    EXPECT_FLOAT_EQ(f.Position.y, 12);    // centre of the opening
    EXPECT_FLOAT_EQ(f.Position.z, 6.5);   // opening from 16.5 to -3.5
    EXPECT_FLOAT_EQ(f.Position.x, float(c.x));
  }
}

// Below a partition area the first slot starts under the area and its rail;
// the partition-area faces take the area's height.
TEST_F(DrawerFaces, PartitionAreaAndTheSlotsBelowIt) {
  Block(0)[SectionByte::LowerDrawers] = 1;
  Block(0)[SectionByte::UpperDrawers] = 1;
  R.dims[Dim::OpeningDrawerA1] = 6;
  Prepare();
  Lay.HasPartition[0] = 1;
  Lay.UpperOpeningHeight[0] = 10;
  Lay.UpperDrawerWidth[0][0] = 20;
  RunAll();
  EXPECT_DOUBLE_EQ(Lay.DrawerStackTop, 11.5);
  EXPECT_FLOAT_EQ(Face("1A").Position.y, float(15 - 11.5 - 3));
  EXPECT_FLOAT_EQ(Face("1AP").CubeWidth, 10.75f);
  EXPECT_FLOAT_EQ(Face("1AP").CubeHeight, 21);
  EXPECT_FLOAT_EQ(Face("1AP").Position.y, 10);
  EXPECT_FLOAT_EQ(Face("1AP").Position.z, 6.5);
}

TEST_F(DrawerFaces, ThreePartitionDrawersBesideTheirMullions) {
  Block(2)[SectionByte::UpperDrawers] = 3;
  Prepare();
  Lay.UpperOpeningHeight[2] = 8;
  Lay.UpperDrawerWidth[2][0] = 6;
  Lay.UpperDrawerWidth[2][1] = 5;
  Lay.UpperDrawerWidth[2][2] = 4;
  RunAll();
  struct Row {
    const char* face;
    double leftEdge, width;
  };
  for (const Row& r : {Row{"1CP", -7, 6}, Row{"2CP", 9.5, 5}, Row{"3CP", 3.5, 4}}) {
    SCOPED_TRACE(r.face);
    EXPECT_TRUE(Face(r.face).Visible);
    EXPECT_FLOAT_EQ(Face(r.face).CubeHeight, float(r.width + 1));
    EXPECT_FLOAT_EQ(Face(r.face).Position.z, float(r.leftEdge - r.width / 2));
  }
  R.Parts[PartsItem::DrawerFacePC2] = 0;  // Drawer Face PC2 off
  Block(2)[SectionByte::UpperDrawers] = 2;  // too few for drawer 3
  RunAll();
  EXPECT_TRUE(Face("1CP").Visible);
  EXPECT_FALSE(Face("2CP").Visible);
  EXPECT_FALSE(Face("3CP").Visible);
}

}  // namespace
}  // namespace trevona
