/*
 * Tests for the corner-45 interior: the diagonal partition that replaces the flat partitions, the
 * shelves in the partition area, and a shelf example worked by hand. The Corner45Interior fixture
 * turns on the Corner45 milling flag and fixes the face-frame rail widths and shelf depths before
 * each test. Tests set section bytes through Block, then either call Run for a whole rebuild or
 * RunProcedure for single named procedures, and read the layout and cube visibility afterwards.
 */
#include <gtest/gtest.h>

#include "FrameRebuildFixture.h"

namespace trevona {
namespace {

using testing::FrameRebuild;

struct Corner45Interior : FrameRebuild {
  void SetUp() override {
    FrameRebuild::SetUp();
    cabinet.Milling[MillingItem::Corner45] = 1;
    // The 1.5 rail width is the value passed again to PartitionRailY below, so the expected
    // partition height matches these rails.
    cab.TRail->CubeWidth = cab.BRail->CubeWidth = 1.5f;
    for (auto* s : cab.Shelf) s->CubeDepth = 0.75f;
  }
};

TEST_F(Corner45Interior, PartitionTakesThePlaceOfTheFlatOnes) {
  Sections(2);
  // The partition flag is set in section B only, yet the corner partition still appears.
  Block(1)[SectionByte::Partition] = 1;  // any section's flag will do
  cabinet.Parts[PartsItem::Partitions] = 1;
  Run();
  for (auto* p : cab.Partition) EXPECT_FALSE(p->Visible);
  EXPECT_TRUE(cab.CXPartition->Visible);
  // With the defaults this is 36 - 0.75 - 0.25 = 35, the same width the shelf example below gets.
  EXPECT_DOUBLE_EQ(L.Corner45Diagonal[0], cabinet.dims[Dim::CabinetWidth] - L.LeftSideThickness - L.BackThickness);
  EXPECT_DOUBLE_EQ(L.Corner45Diagonal[1], L.FaceDepth - L.FaceFrameThickness - L.BackThickness - 0.0625);
  // Centred on section A's partition rail line, placed like the corner-45 bottom.
  EXPECT_NEAR(cab.CXPartition->Position.y, PartitionRailY(context, 0, 1.5, L.UpperOpeningHeight[0]), 1e-5);
  // Centred between the face frame and the back: (0.75 - 0.25) / 2 = 0.25 with the shelf example's
  // thicknesses.
  EXPECT_NEAR(cab.CXPartition->Position.z, L.FaceFrameThickness / 2 - L.BackThickness / 2, 1e-6);
  cabinet.Parts[PartsItem::Partitions] = 0;
  Run();
  EXPECT_FALSE(cab.CXPartition->Visible);
  cabinet.Parts[PartsItem::Partitions] = 1;
  // With Corner45 off, the flat partitions return even though the Partitions part is still on.
  cabinet.Milling[MillingItem::Corner45] = 0;
  Run();
  EXPECT_FALSE(cab.CXPartition->Visible);
  EXPECT_TRUE(cab.Partition[1]->Visible);
}

TEST_F(Corner45Interior, PartitionAreaShelvesFollowTheirCountOnly) {
  Block(0)[SectionByte::UpperShelves] = 2;  // no partition flag anywhere
  Run();
  // Upper shelves use CXShelf from index 4, so a count of 2 shows 4 and 5 only, and the flat
  // shelves 12 to 23 stay hidden.
  EXPECT_TRUE(cab.CXShelf[4]->Visible);
  EXPECT_TRUE(cab.CXShelf[5]->Visible);
  EXPECT_FALSE(cab.CXShelf[6]->Visible);
  for (int i = 12; i < 24; ++i) EXPECT_FALSE(cab.Shelf[std::size_t(i)]->Visible);
}

TEST_F(Corner45Interior, ShelfWorkedExample) {
  TCabinetLayout& M = state.Layout;
  M.FaceDepth = 25;
  M.FaceFrameThickness = 0.75;
  M.BackThickness = 0.25;
  M.ScribeBack = 0;
  M.LeftSideThickness = 0.75;
  M.UpperOpeningHeight[0] = 30;
  M.UpperDoorCentre[0] = 0;
  Block(0)[SectionByte::UpperShelves] = 4;
  // Only these four procedures run, so they read the layout values set by hand above. Diagonal 0 =
  // 36 - 0.75 - 0.25 = 35 and diagonal 1 = 25 - 0.75 - 0.25 - 0.0625 = 23.9375. Then q = 35/√2 ≈
  // 24.748737, the cut x = 23.9375/√2 ≈ 16.926369 and the cut y = q - x ≈ 7.822369.
  for (const char* n : {"SizeCXShelf1AP", "SizeCXShelf2AP", "SizeCXShelf3AP", "SizeCXShelf4AP"})
    ASSERT_TRUE(RunProcedure(n));
  EXPECT_DOUBLE_EQ(M.Corner45Diagonal[0], 35.0);
  EXPECT_DOUBLE_EQ(M.Corner45Diagonal[1], 23.9375);
  const auto& shelf = *cab.CXShelf[4];
  ASSERT_EQ(shelf.Contours.size(), 3u);
  const auto& cut = shelf.Contours[2].Nodes;
  EXPECT_NEAR(cut[0].x, 16.926369, 1e-5);
  EXPECT_NEAR(cut[0].y, 7.822369, 1e-5);
  EXPECT_NEAR(cut[1].y, -7.822369, 1e-5);
  EXPECT_NEAR(cut[2].x, 24.758737, 1e-5);
  EXPECT_NEAR(shelf.Contours[0].Nodes[0].y, 24.748737, 1e-5);
  // 18 - 25/2 - (0.75 - 0.25)/2 = 5.25, the same placement the corner-45 bottom uses.
  EXPECT_FLOAT_EQ(shelf.Position.x, 5.25f);
  EXPECT_FLOAT_EQ(shelf.Position.z, 0.25f);
  // The heights come in ± pairs about the opening centre, which is set to 0 above.
  const double want[4] = {-9.6875, 9.6875, 3.232143, -3.232143};
  for (int n = 0; n < 4; ++n) {
    EXPECT_TRUE(cab.CXShelf[std::size_t(4 + n)]->Visible);
    EXPECT_NEAR(cab.CXShelf[std::size_t(4 + n)]->Position.y, want[n], 1e-5) << n + 1;
  }
  // The lower ones follow the layout's permission, whatever the count.
  Block(0)[SectionByte::LowerShelves] = 4;
  // Lower corner shelves ignore the count of 4 and show only when the layout allows them.
  M.Corner45ShelvesAllowed = 0;
  RunProcedure("SizeCXShelf1A");
  EXPECT_FALSE(cab.CXShelf[0]->Visible);
  M.Corner45ShelvesAllowed = 1;
  RunProcedure("SizeCXShelf1A");
  EXPECT_TRUE(cab.CXShelf[0]->Visible);
  // A square cabinet has none.
  cabinet.Milling[MillingItem::Corner45] = 0;
  RunProcedure("SizeCXShelf1A");
  RunProcedure("SizeCXShelf1AP");
  EXPECT_FALSE(cab.CXShelf[0]->Visible);
  EXPECT_FALSE(cab.CXShelf[4]->Visible);
}

}  // namespace
}  // namespace trevona
