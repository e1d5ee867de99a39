#include <gtest/gtest.h>

#include <cmath>

#include "FrameRebuildFixture.h"

namespace trevona {
namespace {

using scene::TCube;
using testing::FrameRebuild;

TEST(ShelfSpacing, HeightsOverAThirtyInchArea) {
  struct {
    int Count;
    double Y[4];
  } cases[] = {
      {1, {0}},
      {2, {-5.375, 5.375}},
      {3, {-7.875, 7.875, 0}},
      {4, {-9.6875, 9.6875, 3.2321428571, -3.2321428571}},
      {9, {-9.6875, 9.6875, 3.2321428571, -3.2321428571}},  // spaced as four
  };
  for (auto c : cases)
    for (int n = 1; n <= std::min(c.Count, 4); ++n)
      EXPECT_NEAR(ShelfY(c.Count, n, 0.0, 30.0, 0.75), c.Y[n - 1], 1e-9) << c.Count << " shelf " << n;
  EXPECT_DOUBLE_EQ(ShelfY(2, 2, 4.0, 30.0, 0.75), 9.375);  // about its centre
}

// The shelf procedures run on a layout set by hand, as the worked numbers give it.
struct ShelfNumbers : FrameRebuild {
  void SetUp() override {
    FrameRebuild::SetUp();
    Run();  // place sides and face frame
    state.Layout.FaceDepth = 24;
    state.Layout.FaceFrameThickness = 0.75;
    state.Layout.BackThickness = 0.25;
    state.Layout.BackInset = state.Layout.InteriorScribeBack = 0;
    state.Layout.ShelvesAllowed[0] = 1;
    state.Layout.LowerOpeningHeight[0] = 30;
    state.Layout.LowerDoorCentre[0] = 0;
    cab.TRail->CubeWidth = cab.BRail->CubeWidth = 1.5f;
    for (auto* s : cab.Shelf) s->CubeDepth = 0.75f;
  }
};

TEST_F(ShelfNumbers, DepthHeightsAndSpan) {
  for (int count = 0; count <= 4; ++count) {
    Block(0)[SectionByte::LowerShelves] = std::uint8_t(count);
    for (int n = 1; n <= 4; ++n) ASSERT_TRUE(RunProcedure("SizeShelf" + std::to_string(n) + "A"));
    for (int n = 1; n <= 4; ++n) {
      const TCube& shelf = *cab.Shelf[std::size_t(n - 1)];
      EXPECT_EQ(shelf.Visible, n <= count) << count << " shelf " << n;
      if (!shelf.Visible) continue;
      EXPECT_NEAR(shelf.Position.y, ShelfY(count, n, 0, 30, 0.75), 1e-5);
      EXPECT_FLOAT_EQ(shelf.CubeWidth, 23.0f);
      EXPECT_FLOAT_EQ(shelf.Position.x, -0.25f);  // front edge at F/2 - f = 11.25
      EXPECT_FLOAT_EQ(shelf.CubeHeight, 34.5f);
      EXPECT_FLOAT_EQ(shelf.Position.z, 0.0f);
    }
  }
  cabinet.Parts[PartsItem::CabinetBack] = 0;  // no back: whatever the allowances hold
  state.Layout.BackInset = 0.5;
  RunProcedure("SizeShelf1A");
  EXPECT_FLOAT_EQ(cab.Shelf[0]->CubeWidth, 23.25f);
  EXPECT_FLOAT_EQ(cab.Shelf[0]->Position.x, -0.375f);
}

TEST_F(FrameRebuild, ShelvesSpanTheirSection) {
  struct {
    int Sections;
    TArea Area;
    const TCube* Left;
    const TCube* Right;
  } cases[] = {
      {1, AreaA, cab.LSide, cab.RSide},  {2, AreaB, cab.DividerA, cab.RSide},
      {3, AreaB, cab.DividerA, cab.DividerB}, {3, AreaC, cab.DividerB, cab.RSide},
      {2, AreaBP, cab.DividerA, cab.RSide},
  };
  for (auto c : cases) {
    Sections(c.Sections);
    for (int s = 0; s < 3; ++s) {
      Block(s)[SectionByte::LowerShelves] = s < c.Sections ? 1 : 0;
      Block(s)[SectionByte::Partition] = s < c.Sections ? 1 : 0;
      Block(s)[SectionByte::UpperShelves] = s < c.Sections ? 1 : 0;
    }
    Run();
    const TCube& shelf = *cab.Shelf[std::size_t(ShelfIndex(1, c.Area))];
    ASSERT_TRUE(shelf.Visible) << c.Sections << ' ' << kAreaSuffix[c.Area];
    const double wl = c.Left == cab.LSide ? L.LeftSideThickness : c.Left->CubeDepth;
    const double wr = c.Right == cab.RSide ? L.RightSideThickness : c.Right->CubeDepth;
    EXPECT_NEAR(shelf.Position.z + shelf.CubeHeight / 2, c.Left->Position.z - wl / 2, 1e-4);
    EXPECT_NEAR(shelf.Position.z - shelf.CubeHeight / 2, c.Right->Position.z + wr / 2, 1e-4);
  }
}

// The editor adds partition-area shelves to the section selected while the
// partition button is down, also one without a partition. When nothing
// below calls for the divider beside such a shelf, the shelf still ends
// where that divider stands in this cabinet, not where an earlier cabinet
// left it.
TEST_F(FrameRebuild, PartitionAreaShelvesWithoutADividerSpanTheirOwnSection) {
  enum TEdge { Side, AtMullionA, AtMullionB };
  struct {
    int Sections;
    TArea Area;
    TEdge Left, Right;
  } cases[] = {
      {3, AreaCP, AtMullionB, Side}, {3, AreaBP, AtMullionA, AtMullionB}, {2, AreaBP, AtMullionA, Side},
      {2, AreaAP, Side, AtMullionA},
  };
  for (auto c : cases) {
    SCOPED_TRACE(std::to_string(c.Sections) + " sections, " + kAreaSuffix[c.Area]);
    // The cabinet before: narrower, both dividers standing flush right.
    cabinet = test::EvenFaceFrameCabinet();
    Sections(3);
    cabinet.dims[Dim::CabinetWidth] = 30;
    cabinet.Milling[MillingItem::DividerAFlushToRight] = cabinet.Milling[MillingItem::DividerBFlushToRight] = 1;
    for (int s = 0; s < 3; ++s) Block(s)[SectionByte::LowerShelves] = 1;
    Run();
    ASSERT_TRUE(cab.DividerA->Visible && cab.DividerB->Visible);
    // This one: two shelves in one partition area, no partition, nothing below.
    cabinet = test::EvenFaceFrameCabinet();
    Sections(c.Sections);
    Block(c.Area - AreaAP)[SectionByte::UpperShelves] = 2;
    Run();
    EXPECT_FALSE(cab.DividerA->Visible);
    EXPECT_FALSE(cab.DividerB->Visible);
    const double half = cabinet.thk[Category::PartitionsDividers] / 2;
    const double left = c.Left == Side ? cab.LSide->Position.z - L.LeftSideThickness / 2
                                       : (c.Left == AtMullionA ? L.MullionA : L.MullionB) - half;
    const double right = c.Right == Side ? cab.RSide->Position.z + L.RightSideThickness / 2
                                         : (c.Right == AtMullionA ? L.MullionA : L.MullionB) + half;
    const TCube& shelf = *cab.Shelf[std::size_t(ShelfIndex(2, c.Area))];
    ASSERT_TRUE(shelf.Visible);
    EXPECT_NEAR(shelf.Position.z + shelf.CubeHeight / 2, left, 1e-4);
    EXPECT_NEAR(shelf.Position.z - shelf.CubeHeight / 2, right, 1e-4);
  }
}

TEST_F(FrameRebuild, RaisedLeftSideBoundsBothAreasOfSectionA) {
  // A raised left side is thicker than the side panel's own cube: both the
  // lower and the partition-area shelves of A end on its inner face.
  cabinet.Milling[MillingItem::ToekickDetached] = 1;  // Toekick Detached (raised frames need it)
  cabinet.Parts[PartsItem::RaisedCabinetLeftSide] = 1;
  cabinet.thk[Category::CabinetSideFrame] = 1.25;
  Block(0)[SectionByte::LowerShelves] = 2;
  Block(0)[SectionByte::Partition] = 1;
  Block(0)[SectionByte::UpperShelves] = 2;
  Run();
  ASSERT_DOUBLE_EQ(L.LeftSideThickness, 1.25);
  ASSERT_NE(cab.LSide->CubeDepth, 1.25f);
  const double inner = cab.LSide->Position.z - L.LeftSideThickness / 2;
  for (TArea area : {AreaA, AreaAP})
    for (int n = 1; n <= 2; ++n) {
      const TCube& shelf = *cab.Shelf[std::size_t(ShelfIndex(n, area))];
      ASSERT_TRUE(shelf.Visible);
      EXPECT_NEAR(shelf.Position.z + shelf.CubeHeight / 2, inner, 1e-5) << kAreaSuffix[area] << n;
      EXPECT_NEAR(shelf.Position.z - shelf.CubeHeight / 2, cab.RSide->Position.z + L.RightSideThickness / 2, 1e-5);
    }
}

// Shelves stand in the part of the lower area the drawers leave free: none
// when banked drawers share out all of it, or when the drawer openings add
// up to the whole area (27 in. of face opening in the worked cabinet).
TEST_F(FrameRebuild, LowerShelvesNeedRoomUnderTheDrawers) {
  struct Case {
    const char* what;
    int drawers, banked;
    double opening;  // Opening/Drawer A1
    bool shown;
  } cases[] = {
      {"no drawers", 0, 0, 6, true},
      {"a 6 in. drawer", 1, 0, 6, true},
      {"a drawer filling the area", 1, 0, 25.5, false},
      {"a banked drawer", 1, 1, 6, false},
      {"two drawers, one banked", 2, 1, 6, false},
  };
  Block(0)[SectionByte::LowerShelves] = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Block(0)[SectionByte::LowerDrawers] = std::uint8_t(c.drawers);
    Block(0)[SectionByte::BankedDrawers] = std::uint8_t(c.banked);
    cabinet.dims[Dim::OpeningDrawerA1] = c.opening;
    Run();
    for (int n = 1; n <= 2; ++n) {
      const TCube& shelf = *cab.Shelf[std::size_t(ShelfIndex(n, AreaA))];
      EXPECT_EQ(shelf.Visible, c.shown) << "shelf " << n;
      if (!shelf.Visible) continue;
      // Inside the free area: above the bottom rail, below the drawers.
      const double bottom = cab.BRail->Position.y + cab.BRail->CubeWidth / 2;
      EXPECT_GT(shelf.Position.y - shelf.CubeDepth / 2, bottom);
      EXPECT_LT(shelf.Position.y + shelf.CubeDepth / 2, bottom + L.LowerOpeningHeight[0] + 0.75);
    }
  }
}

TEST_F(FrameRebuild, PartitionAreaShelfGates) {
  Block(0)[SectionByte::UpperShelves] = 2;
  Block(1)[SectionByte::UpperShelves] = 1;
  Sections(2);
  Run();
  // Shelf 1 of A needs A's partition; the others do not.
  EXPECT_FALSE(cab.Shelf[std::size_t(ShelfIndex(1, AreaAP))]->Visible);
  EXPECT_TRUE(cab.Shelf[std::size_t(ShelfIndex(2, AreaAP))]->Visible);
  EXPECT_TRUE(cab.Shelf[std::size_t(ShelfIndex(1, AreaBP))]->Visible);
  Block(0)[SectionByte::Partition] = 1;
  Run();
  EXPECT_TRUE(cab.Shelf[std::size_t(ShelfIndex(1, AreaAP))]->Visible);
  // Partition drawers fill their area: no shelf stands among them.
  Block(1)[SectionByte::UpperDrawers] = 2;
  Run();
  EXPECT_TRUE(cab.Shelf[std::size_t(ShelfIndex(1, AreaAP))]->Visible);
  EXPECT_FALSE(cab.Shelf[std::size_t(ShelfIndex(1, AreaBP))]->Visible);
  Block(1)[SectionByte::UpperDrawers] = 0;
  cabinet.Milling[MillingItem::Corner45] = 1;  // corner 45: no flat partition-area shelves
  Run();
  for (int i = 12; i < 24; ++i) EXPECT_FALSE(cab.Shelf[std::size_t(i)]->Visible);
}

}  // namespace
}  // namespace trevona
