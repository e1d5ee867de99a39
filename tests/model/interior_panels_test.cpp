#include <gtest/gtest.h>

#include <string>

#include "FrameRebuildFixture.h"

namespace trevona {
namespace {

using testing::FrameRebuild;

TEST_F(FrameRebuild, PartitionAndDrawerDividerWorkedExample) {
  Block(0)[SectionByte::Partition] = 1;
  Block(0)[SectionByte::UpperDrawers] = 2;
  cabinet.Parts[PartsItem::Partitions] = 1;
  cabinet.Parts[PartsItem::DividerDrawer] = 1;
  cabinet.Parts[PartsItem::DrawerBoxPA1] = 1;
  Run();
  ASSERT_DOUBLE_EQ(L.UpperOpeningHeight[0], 12.375);
  ASSERT_FLOAT_EQ(cab.LSide->Position.z, 17.625f);
  ASSERT_FLOAT_EQ(cab.Mullion[0]->CubeHeight, 26.25f);
  const auto& p = *cab.Partition[0];
  EXPECT_TRUE(p.Visible);
  EXPECT_FLOAT_EQ(p.CubeWidth, 23.0f);
  EXPECT_FLOAT_EQ(p.Position.x, -0.25f);
  EXPECT_FLOAT_EQ(p.CubeHeight, 34.5f);
  EXPECT_FLOAT_EQ(p.Position.y, -0.375f);
  EXPECT_FLOAT_EQ(p.Position.z, 0.0f);
  EXPECT_DOUBLE_EQ(L.PartitionLeftEnd[0], 17.25);

  const auto& d = *cab.DwDiv[0];
  EXPECT_TRUE(d.Visible);
  EXPECT_FLOAT_EQ(d.CubeHeight, 14.25f);
  EXPECT_FLOAT_EQ(d.CubeWidth, 23.0f);
  EXPECT_FLOAT_EQ(d.Position.x, -0.25f);
  EXPECT_FLOAT_EQ(d.Position.y, 7.125f);
  EXPECT_FLOAT_EQ(d.Position.z, float(L.DrawerMullionPos[0][0]));
  // Its top is the underside of the top, its bottom the partition's top face.
  EXPECT_FLOAT_EQ(d.Position.y + d.CubeHeight / 2, 14.25f);
  EXPECT_FLOAT_EQ(d.Position.y - d.CubeHeight / 2, p.Position.y + p.CubeDepth / 2);
  EXPECT_FALSE(cab.DwDiv[1]->Visible);  // two drawers need one divider

  // Without a back every panel reaches the back.
  cabinet.Parts[PartsItem::CabinetBack] = 0;
  Run();
  EXPECT_FLOAT_EQ(p.CubeWidth, 23.25f);
  EXPECT_FLOAT_EQ(p.Position.x, -0.375f);
  EXPECT_FLOAT_EQ(d.CubeWidth, 23.25f);
  EXPECT_FLOAT_EQ(d.Position.x, -0.375f);

  // Dado Partitions moves the recorded left end by the dado depth.
  cabinet.Milling[MillingItem::DadoPartitions] = 1;
  cabinet.dims[Dim::DadoPartition] = 0.25;
  Run();
  EXPECT_DOUBLE_EQ(L.PartitionLeftEnd[0], 17.5);
  // A hidden partition keeps the value of the rebuild that showed it.
  cabinet.Parts[PartsItem::Partitions] = 0;
  Run();
  EXPECT_FALSE(p.Visible);
  EXPECT_DOUBLE_EQ(L.PartitionLeftEnd[0], 17.5);
}

TEST_F(FrameRebuild, DrawerDividersFollowTheirDrawerBoxes) {
  Block(0)[SectionByte::Partition] = 1;
  Block(0)[SectionByte::UpperDrawers] = 3;
  cabinet.Parts[PartsItem::Partitions] = 1;
  cabinet.Parts[PartsItem::DividerDrawer] = 1;
  struct {
    int PA1, PA2, PA3;
    bool Div1, Div2;
  } cases[] = {{1, 0, 0, true, false}, {0, 0, 1, false, true}, {0, 1, 0, true, true}, {0, 0, 0, false, false}};
  for (auto c : cases) {
    cabinet.Parts[PartsItem::DrawerBoxPA1] = std::uint8_t(c.PA1);
    cabinet.Parts[PartsItem::DrawerBoxPA2] = std::uint8_t(c.PA2);
    cabinet.Parts[PartsItem::DrawerBoxPA3] = std::uint8_t(c.PA3);
    Run();
    EXPECT_EQ(cab.DwDiv[0]->Visible, c.Div1) << c.PA1 << c.PA2 << c.PA3;
    EXPECT_EQ(cab.DwDiv[1]->Visible, c.Div2) << c.PA1 << c.PA2 << c.PA3;
  }
  cabinet.Parts[PartsItem::DrawerBoxPA1] = cabinet.Parts[PartsItem::DrawerBoxPA2] = cabinet.Parts[PartsItem::DrawerBoxPA3] = 1;
  cabinet.Parts[PartsItem::DividerDrawer] = 0;
  Run();
  for (auto* d : cab.DwDiv) EXPECT_FALSE(d->Visible);
}

TEST_F(FrameRebuild, DrawerPartitionsUnderTheirSlots) {
  cabinet.Parts[PartsItem::PartitionsDrawerA] = 1;
  struct {
    int Drawers, PullOuts, Banked;
    bool Shown[4];
  } cases[] = {
      {3, 1, 0, {true, true, true, false}},
      {4, 2, 0, {true, true, false, true}},
      {3, 0, 2, {true, true, false, false}},
  };
  for (auto c : cases) {
    Block(0)[SectionByte::LowerDrawers] = std::uint8_t(c.Drawers);
    Block(0)[SectionByte::PullOuts] = std::uint8_t(c.PullOuts);
    Block(0)[SectionByte::BankedDrawers] = std::uint8_t(c.Banked);
    Run();
    for (int n = 0; n < 4; ++n) {
      EXPECT_EQ(cab.DwPart[std::size_t(n)]->Visible, c.Shown[n]) << c.Drawers << '/' << c.PullOuts << " web " << n + 1;
      if (cab.DwPart[std::size_t(n)]->Visible) {
        // Top face level with the top edge of its mid rail (dims[Dim::RailMidWidth] = 1.5).
        EXPECT_FLOAT_EQ(cab.DwPart[std::size_t(n)]->Position.y, cab.MidRail[std::size_t(n)]->Position.y + 0.375f);
        EXPECT_FLOAT_EQ(cab.DwPart[std::size_t(n)]->CubeHeight, 34.5f);
      }
    }
  }
  cabinet.Parts[PartsItem::PartitionsDrawerA] = 0;
  Run();
  for (auto* w : cab.DwPart) EXPECT_FALSE(w->Visible);
}

TEST_F(FrameRebuild, FramelessBlindCornerRecessesItsSectionsPartition) {
  cabinet.Parts[kFaceFrameCabinetByte] = 0;
  cabinet.Milling[MillingItem::Corner90Right] = 1;
  cabinet.thk[Category::CabinetBlindPanel] = 0.75;
  cabinet.Parts[PartsItem::Partitions] = 1;
  Sections(2);
  Block(0)[SectionByte::Partition] = 1;
  Block(1)[SectionByte::Partition] = 1;
  Run();
  ASSERT_DOUBLE_EQ(L.BlindPanelThickness[1], 0.75);
  const auto& a = *cab.Partition[0];
  const auto& b = *cab.Partition[1];
  EXPECT_FLOAT_EQ(a.CubeWidth, 23.75f);  // no face frame: up to the front
  EXPECT_FLOAT_EQ(a.Position.x + a.CubeWidth / 2, 12.0f);
  EXPECT_FLOAT_EQ(b.CubeWidth, 23.0f);  // behind the blind panel
  EXPECT_FLOAT_EQ(b.Position.x + b.CubeWidth / 2, 11.25f);
  EXPECT_FLOAT_EQ(b.Position.x - b.CubeWidth / 2, -11.75f);  // in front of the back
}

// A divider's cut length adds the dado into the top, so with a top it must
// reach the top whatever the carcass rails' offset; without a top it ends
// under the front rail, or level with its top face when notched round it.
// The reference the cut list measures divider faces from is that end plus
// the dado.
TEST_F(FrameRebuild, DividersReachTheTopOrStopUnderTheCarcassRail) {
  Sections(2);
  Block(0)[SectionByte::LowerShelves] = 1;
  Block(0)[SectionByte::Partition] = 1;
  Block(0)[SectionByte::UpperDrawers] = 2;
  cabinet.Parts[PartsItem::Partitions] = 1;
  cabinet.Parts[PartsItem::DividerDrawer] = 1;
  cabinet.Parts[PartsItem::DrawerBoxPA1] = 1;
  cabinet.Parts[PartsItem::CarcassRail] = 1;
  cabinet.Milling[MillingItem::DadoCarcassRail] = 1;  // Dado Carcass Rail: the rails sit 1/2 down
  cabinet.Milling[MillingItem::DadoDividers] = 1;
  struct Case {
    const char* what;
    int top, dadoTop, rabbetTop, notch;
  } cases[] = {
      {"top on the sides", 1, 0, 0, 0},
      {"dadoed top", 1, 1, 0, 0},
      {"rabbeted top", 1, 0, 1, 0},
      {"no top", 0, 0, 0, 0},
      {"no top, notched dividers", 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cabinet.Parts[PartsItem::CabinetTop] = std::uint8_t(c.top);
    cabinet.Milling[MillingItem::DadoTop] = std::uint8_t(c.dadoTop);
    cabinet.Milling[MillingItem::RabbetTop] = std::uint8_t(c.rabbetTop);
    cabinet.Milling[MillingItem::NotchDividers] = std::uint8_t(c.notch);
    Run();
    const auto& top = *cab.CTop;
    const auto& rail = *cab.FCarc;
    ASSERT_TRUE(rail.Visible);
    ASSERT_EQ(top.Visible, c.top == 1);
    double end = rail.Position.y + (c.notch ? 0.5 : -0.5) * rail.CubeDepth;
    if (c.top) end = top.Position.y - top.CubeDepth / 2;
    for (const auto* divider : {cab.DividerA, cab.DwDiv[0]}) {
      ASSERT_TRUE(divider->Visible);
      EXPECT_NEAR(divider->Position.y + divider->CubeHeight / 2, end, 1e-4) << divider->Name();
    }
    EXPECT_NEAR(L.DividerHalfHeight, end + L.DividerTopDado, 1e-4);
  }
}

// A block beyond the section count may still hold contents (a record from a
// file): none of its panels stands against dividers that are not there.
TEST_F(FrameRebuild, BlocksBeyondTheSectionCountBuildNothing) {
  cabinet.Parts[PartsItem::Partitions] = cabinet.Parts[PartsItem::DividerDrawer] = 1;  // Partitions, Divider Drawer
  for (int item = 58; item <= 60; ++item) cabinet.Parts[item] = 1;  // Partitions Drawer A-C
  for (int item = 24; item <= 32; ++item) cabinet.Parts[item] = 1;  // Drawer Box PA1-PC3
  // Partition areas with shelves, then with drawers in their place.
  for (int upperDrawers : {0, 2}) {
    for (int s = 0; s < 3; ++s) {
      Block(s)[SectionByte::LowerShelves] = 1;
      Block(s)[SectionByte::LowerDrawers] = 1;
      Block(s)[SectionByte::Partition] = 1;
      Block(s)[SectionByte::UpperShelves] = upperDrawers ? 0 : 1;
      Block(s)[SectionByte::UpperDrawers] = std::uint8_t(upperDrawers);
    }
    for (int count = 1; count <= 3; ++count) {
      Sections(count);
      Run();
      for (int s = 0; s < 3; ++s) {
        const bool present = s < count;
        SCOPED_TRACE(std::to_string(count) + " sections, block " + kAreaSuffix[s]);
        EXPECT_EQ(cab.Shelf[std::size_t(ShelfIndex(1, TArea(s)))]->Visible, present);
        EXPECT_EQ(cab.Shelf[std::size_t(ShelfIndex(1, TArea(s + 3)))]->Visible, present && !upperDrawers);
        EXPECT_EQ(cab.Partition[std::size_t(s)]->Visible, present);
        EXPECT_EQ(cab.DwPart[std::size_t(s * 4)]->Visible, present);
        EXPECT_EQ(cab.DwDiv[std::size_t(s * 2)]->Visible, present && upperDrawers);
      }
    }
  }
}

// A corner-45 cabinet with two sections and partition drawers in B only.
struct Corner45Panels : FrameRebuild {
  void SetUp() override {
    FrameRebuild::SetUp();
    cabinet.Milling[MillingItem::Corner45] = 1;
    Sections(2);
    for (int s = 0; s < 3; ++s) Block(s)[SectionByte::Partition] = 1;
    cabinet.Parts[PartsItem::Partitions] = 1;
    Block(1)[SectionByte::UpperDrawers] = 2;
  }
};

TEST_F(Corner45Panels, PartitionAreaRunnersAndDividers) {
  cabinet.Parts[PartsItem::DrawerBoxPB1] = 1;
  cabinet.Parts[PartsItem::DrawerBoxPB2] = 0;
  Run();
  for (auto* p : cab.Partition) EXPECT_FALSE(p->Visible);
  EXPECT_FALSE(cab.DwRunPL->Visible);  // no drawers in A
  EXPECT_TRUE(cab.PartDivA->Visible);  // PB1 beside it
  EXPECT_FLOAT_EQ(cab.PartDivA->Position.z, float(L.MullionA));
  EXPECT_FALSE(cab.DwRunPR->Visible);  // PB2, the last drawer of B, is off
  cabinet.Parts[PartsItem::DrawerBoxPB2] = 1;
  Run();
  EXPECT_TRUE(cab.DwRunPR->Visible);
  EXPECT_FALSE(cab.PartDivB->Visible);  // two sections
}

TEST_F(Corner45Panels, RecordBytesOutOfRangeStayInsideTheItemTables) {
  // A foreign record: a section count and an upper drawer count that no
  // editor writes. The rebuild must not index past the Parts items.
  cabinet.SectionCount = 9;
  editor.SectionCount = 3;
  Block(0)[SectionByte::UpperDrawers] = 250;
  Block(2)[SectionByte::UpperDrawers] = 200;
  cabinet.Parts[PartsItem::DrawerBoxPA3] = 1;  // Drawer Box PA3: the rightmost drawer A can have
  Run();
  EXPECT_TRUE(cab.PartDivA->Visible);
  EXPECT_FALSE(cab.DwRunPR->Visible);  // a count above three names no drawer
  EXPECT_TRUE(cab.Mullion[1]->Visible);  // counted as three sections
}

TEST_F(Corner45Panels, LowerRunnersStandBehindTheStiles) {
  cabinet.dims[Dim::StileFaceLeftWidth] = 2.0;
  cabinet.dims[Dim::StileFaceRightWidth] = 1.5;
  Block(0)[SectionByte::LowerDrawers] = 1;
  cabinet.Parts[PartsItem::DrawerBoxA1] = 1;
  Run();
  ASSERT_EQ(L.SectionFlags[SectionFlag::DrawerBoxesA], 1);
  EXPECT_TRUE(cab.DwRunL->Visible);
  EXPECT_FLOAT_EQ(cab.DwRunL->Position.z, cab.LStile->Position.z - 1.0f + 0.375f);
  EXPECT_FLOAT_EQ(cab.DwRunR->Position.z, cab.RStile->Position.z + 0.75f - 0.375f);
  // With the partition the runner's top meets the partition rail's centre line.
  cabinet.Parts[PartsItem::PartitionsRailA] = 1;
  Run();
  EXPECT_FLOAT_EQ(cab.DwRunL->Position.y + cab.DwRunL->CubeHeight / 2, cab.PRail[0]->Position.y);
  // Section A with neither drawers nor shelves has no left runner.
  Block(0)[SectionByte::LowerDrawers] = 0;
  Run();
  EXPECT_FALSE(cab.DwRunL->Visible);
}

}  // namespace
}  // namespace trevona
