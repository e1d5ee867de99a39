#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "FrameRebuildFixture.h"

namespace trevona {
namespace {

using scene::TCube;
using testing::FrameRebuild;

struct TExpect {
  const char* Name;
  float W, H, X, Y, Z;  // NaN: not checked
  bool Visible;
};
constexpr float kAny = std::numeric_limits<float>::quiet_NaN();

void Check(const scene::TScene& sc, std::initializer_list<TExpect> rows) {
  for (const TExpect& e : rows) {
    const TCube* c = sc.FindAs<TCube>(e.Name);
    ASSERT_NE(c, nullptr) << e.Name;
    EXPECT_EQ(c->Visible, e.Visible) << e.Name;
    auto near = [&](float want, float got, const char* what) {
      if (!std::isnan(want)) {
        EXPECT_NEAR(got, want, 1e-5) << e.Name << ' ' << what;
      }
    };
    near(e.W, c->CubeWidth, "W");
    near(e.H, c->CubeHeight, "H");
    near(e.X, c->Position.x, "X");
    near(e.Y, c->Position.y, "Y");
    near(e.Z, c->Position.z, "Z");
  }
}

TEST_F(FrameRebuild, OuterFrameAndMullionNumbers) {
  Sections(2);
  Block(0)[SectionByte::LowerShelves] = 1;  // something beside divider A
  Run();
  // Box height 30; the top lies on the sides (3/4); the face plane at X = 12.
  Check(sc, {
                {"TRail", 1.5f, 33.0f, 11.625f, 13.5f, 0.0f, true},
                {"BRail", 1.5f, 33.0f, 11.625f, -14.25f, 0.0f, true},
                {"RStile", 1.5f, 29.25f, 11.625f, -0.375f, -17.25f, true},
                {"LStile", 1.5f, 29.25f, 11.625f, -0.375f, 17.25f, true},
                {"MullionA", 2.0f, 26.25f, 11.625f, -0.375f, 0.0f, true},
                {"MullionB", kAny, kAny, kAny, kAny, kAny, false},
                // Behind the mullion, from the face frame to the back: 24 - 0.75 - 0.25.
                {"DividerA", 23.0f, 27.75f, -0.25f, 0.375f, 0.0f, true},
            });
}

TEST_F(FrameRebuild, BlindCornerShortensTheRailsAndMovesAStile) {
  cabinet.Milling[MillingItem::Corner90Right] = 1;
  Run();
  Check(sc, {{"TRail", kAny, 33.0f - 24.0f, kAny, kAny, 12.0f, true},
             {"RStile", kAny, kAny, kAny, kAny, -17.25f + 24.0f, true},
             {"LStile", kAny, kAny, kAny, kAny, 17.25f, true}});
  cabinet.Milling[MillingItem::Corner90Mate] = 1;  // mated: as without a blind corner
  Run();
  Check(sc, {{"TRail", kAny, 33.0f, kAny, kAny, 0.0f, true}, {"RStile", kAny, kAny, kAny, kAny, -17.25f, true}});
}

TEST_F(FrameRebuild, SectionMullionsFollowTheSectionCount) {
  struct {
    int Sections;
    bool A, B;
  } cases[] = {{1, false, false}, {2, true, false}, {3, true, true}};
  for (auto c : cases) {
    Sections(c.Sections);
    Run();
    EXPECT_EQ(cab.Mullion[0]->Visible, c.A) << c.Sections;
    EXPECT_EQ(cab.Mullion[1]->Visible, c.B) << c.Sections;
    // MullionA spans the face opening even when hidden: the rails of A read it.
    EXPECT_FLOAT_EQ(cab.Mullion[0]->CubeHeight, 26.25f);
    if (c.Sections == 3) {
      EXPECT_FLOAT_EQ(cab.Mullion[0]->Position.z, float(L.MullionA));
      EXPECT_FLOAT_EQ(cab.Mullion[1]->Position.z, float(L.MullionB));
    }
  }
  // A frameless cabinet shows no section mullion.
  cabinet.Parts[kFaceFrameCabinetByte] = 0;
  Run();
  EXPECT_FALSE(cab.Mullion[0]->Visible);
  EXPECT_FALSE(cab.Mullion[1]->Visible);
  EXPECT_FALSE(cab.TRail->Visible);
  EXPECT_FALSE(cab.LStile->Visible);
}

TEST_F(FrameRebuild, FlushDividersLeftAndRight) {
  Sections(3);
  for (int s = 0; s < 3; ++s) Block(s)[SectionByte::LowerShelves] = 1;
  // Mullions 2 wide, dividers 3/4 thick: flush moves them by 0.625.
  struct {
    int Milling;
    float ShiftA, ShiftB;
  } cases[] = {{0, 0, 0}, {18, -0.625f, 0}, {17, 0.625f, 0}, {20, 0, -0.625f}, {19, 0, 0.625f}};
  for (auto c : cases) {
    for (int m : {17, 18, 19, 20}) cabinet.Milling[m] = 0;
    if (c.Milling) cabinet.Milling[c.Milling] = 1;
    Run();
    EXPECT_TRUE(cab.DividerA->Visible);
    EXPECT_TRUE(cab.DividerB->Visible);
    EXPECT_NEAR(cab.DividerA->Position.z, L.MullionA + c.ShiftA, 1e-5) << c.Milling;
    EXPECT_NEAR(cab.DividerB->Position.z, L.MullionB + c.ShiftB, 1e-5) << c.Milling;
  }
  // Both switches: flush to the right wins.
  cabinet.Milling[MillingItem::DividerAFlushToLeft] = cabinet.Milling[MillingItem::DividerAFlushToRight] = 1;
  Run();
  EXPECT_NEAR(cab.DividerA->Position.z, L.MullionA - 0.625, 1e-5);
  // Interior parts beside a divider make it follow its Parts item.
  cabinet.Parts[PartsItem::DividerA] = 0;
  Run();
  EXPECT_FALSE(cab.DividerA->Visible);
}

TEST_F(FrameRebuild, MidRailStack) {
  // Two drawers of 6 in section A: rails under them, measured down from
  // the bottom edge of the top rail at 12.75.
  Block(0)[SectionByte::LowerDrawers] = 2;
  cabinet.dims[Dim::OpeningDrawerA1] = cabinet.dims[Dim::OpeningDrawerA2] = 6.0;
  Run();
  Check(sc, {{"MidRail1A", 1.5f, 33.0f, 11.625f, 6.0f, 0.0f, true},
             {"MidRail2A", 1.5f, 33.0f, 11.625f, -1.5f, 0.0f, true},
             {"MidRail3A", kAny, kAny, kAny, kAny, kAny, false}});
  EXPECT_DOUBLE_EQ(L.DrawerSlotHeight, 12.0);

  // With a partition the stack starts under the partition rail.
  Block(0)[SectionByte::Partition] = 1;
  cabinet.Parts[PartsItem::PartitionsRailA] = 1;
  Run();
  ASSERT_DOUBLE_EQ(L.UpperOpeningHeight[0], 12.375);
  Check(sc, {{"PRailA", 1.5f, 33.0f, 11.625f, -0.375f, 0.0f, true},
             {"MidRail1A", kAny, kAny, kAny, -7.875f, kAny, true},
             // Placed, but not built: the two slots take more than the area
             // under the partition, so there is no opening for it to close.
             {"MidRail2A", kAny, kAny, kAny, -15.375f, kAny, false}});
  // The rail's top meets the bottom of drawer opening 1 under the partition rail.
  EXPECT_FLOAT_EQ(cab.MidRail[0]->Position.y + 0.75f, cab.PRail[0]->Position.y - 0.75f - 6.0f);
}

TEST_F(FrameRebuild, MidRailStackWithBankedDrawers) {
  // Three drawers, the bottom two banked: they share the rest equally and
  // the rail under the last one is not shown.
  Block(0)[SectionByte::LowerDrawers] = 3;
  Block(0)[SectionByte::BankedDrawers] = 2;
  Run();
  ASSERT_EQ(L.FirstEqualOpening[0], 2);
  const double eq = L.EqualOpeningHeight[0];
  const double top = 12.75;
  EXPECT_NEAR(cab.MidRail[0]->Position.y, top - 0.75 - cabinet.dims[Dim::OpeningDrawerA1], 1e-5);
  EXPECT_NEAR(cab.MidRail[1]->Position.y, top - 1.5 - 0.75 - cabinet.dims[Dim::OpeningDrawerA1] - eq, 1e-5);
  EXPECT_TRUE(cab.MidRail[0]->Visible);
  EXPECT_TRUE(cab.MidRail[1]->Visible);
  EXPECT_FALSE(cab.MidRail[2]->Visible);
  EXPECT_NEAR(L.DrawerSlotHeight, cabinet.dims[Dim::OpeningDrawerA1] + 2 * eq, 1e-9);
}

// Drawer slots that take the whole lower area, or more, leave it no
// opening: the layout says so, and nothing is built for an opening that is
// not there (the rail under the last slot, the door mullions). The slots
// above keep their rails.
TEST_F(FrameRebuild, SlotsThatFillTheLowerAreaLeaveNoOpeningUnderThem) {
  cabinet.Parts[PartsItem::MullionDoor] = 1;
  Block(0)[SectionByte::LowerDoors] = 2;
  Block(0)[SectionByte::LowerDrawers] = 2;
  Block(0)[SectionByte::Partition] = 1;
  cabinet.dims[Dim::OpeningDrawerA1] = cabinet.dims[Dim::OpeningDrawerA2] = 4.0;
  Run();
  const double lower = L.LowerOpeningHeight[0];
  ASSERT_GT(lower, 0.0);
  EXPECT_TRUE(ShortOpeningsOf(cabinet, 1).empty());
  EXPECT_TRUE(cab.MidRail[1]->Visible);
  EXPECT_TRUE(cab.DrMull[0]->Visible);

  struct TCase {
    double Past;  // how far the second opening reaches past the area
    bool Short;
  };
  // A hair left over, such as a fill typed in millimetres leaves, is no
  // opening either.
  for (const TCase& c : {TCase{0.0, false}, TCase{-0.00005, false}, TCase{1.25, true}, TCase{20.0, true}}) {
    SCOPED_TRACE(c.Past);
    cabinet.dims[Dim::OpeningDrawerA2] = 4.0 + lower + c.Past;
    Run();
    EXPECT_NEAR(L.LowerOpeningHeight[0], -c.Past, 1e-9);
    const std::vector<TShortOpening> found = ShortOpeningsOf(cabinet, 1);
    ASSERT_EQ(found.size(), c.Short ? 1u : 0u);
    if (c.Short) {
      EXPECT_EQ(found[0].Kind, TOpeningKind::LowerArea);
      EXPECT_EQ(found[0].Section, 0);
      EXPECT_NEAR(found[0].Size, -c.Past, 1e-9);
    }
    EXPECT_TRUE(cab.MidRail[0]->Visible);
    EXPECT_FALSE(cab.MidRail[1]->Visible);
    EXPECT_FALSE(cab.DrMull[0]->Visible);
  }
}

// The room check counts what is made. Doors kept in the record whose area a
// drawer fills take no room, however wide the space between them. A corner
// face with no opening is the face's own affair while it holds nothing; a
// drawer, door or partition put into it has no room, and the heights of what
// it holds are checked as anywhere.
TEST_F(FrameRebuild, TheRoomCheckCountsWhatIsMade) {
  Block(0)[SectionByte::LowerDrawers] = 1;
  Block(0)[SectionByte::LowerDoors] = 2;
  Run();
  cabinet.dims[Dim::OpeningDrawerA1] += L.LowerOpeningHeight[0];
  cabinet.dims[Dim::DoubleDoorSpace] = L.SectionWidth[0] + 10;
  Run();
  ASSERT_NEAR(L.LowerOpeningHeight[0], 0.0, 1e-9);
  ASSERT_LT(L.LowerDoorWidth[0], 0.0);
  EXPECT_TRUE(ShortOpeningsOf(cabinet, 1).empty());

  cabinet = test::EvenFaceFrameCabinet();
  cabinet.Milling[MillingItem::Corner45] = 1;
  cabinet.dims[Dim::CabinetWidth] = cabinet.dims[Dim::CabinetDepth];
  Run();
  ASSERT_TRUE(Corner45FaceHasNoOpening(cabinet, L));
  EXPECT_TRUE(ShortOpeningsOf(cabinet, 1).empty());
  struct TCase {
    int Byte, Count;
    bool LowerAreaShort;
  };
  for (const TCase& c : {TCase{SectionByte::LowerDrawers, 1, false}, TCase{SectionByte::LowerDoors, 1, false},
                         TCase{SectionByte::Partition, 1, false}, TCase{SectionByte::LowerDrawers, 4, true}}) {
    SCOPED_TRACE(std::to_string(c.Count) + " of byte " + std::to_string(c.Byte));
    TCabinetRecord r = cabinet;
    r.Block(0)[c.Byte] = std::uint8_t(c.Count);
    for (int n = 0; n < 4; ++n) r.dims[Dim::OpeningDrawerA1 + n] = 8;
    const std::vector<TShortOpening> found = ShortOpeningsOf(r, 1);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].Kind, TOpeningKind::CornerFace);
    EXPECT_EQ(found[0].Section, 0);
    EXPECT_LT(found[0].Size, 0.0);
    EXPECT_EQ(std::any_of(found.begin(), found.end(), [](const TShortOpening& o) { return o.Kind == TOpeningKind::LowerArea; }),
              c.LowerAreaShort);
  }
}

// A rail or mullion of the face frame the model makes is a part: of no
// width it has no room, in the section it stands in. A stile of no width is
// no stile, and a member the cabinet does not make (the bottom rail with
// "Face Bottom Rail" off, a mullion of one section, the mid rails of a
// frameless cabinet, a drawer mullion beside one drawer) takes no room.
TEST_F(FrameRebuild, ARailOrMullionOfNoWidthHasNoRoom) {
  struct TCase {
    const char* What;
    std::function<void(TCabinetRecord&)> Change;
    int Section;  // -1: it fits
  };
  const TCase cases[] = {
      {"a top rail of 0", [](TCabinetRecord& r) { r.dims[Dim::RailFaceTopWidth] = 0; }, 0},
      {"a bottom rail of 0", [](TCabinetRecord& r) { r.dims[Dim::RailFaceBottomWidth] = 0; }, 0},
      {"section mullions of 0", [](TCabinetRecord& r) { r.dims[Dim::MullionWidth] = 0; }, 0},
      {"a partition rail of 0 in B", [](TCabinetRecord& r) {
         r.Block(1)[SectionByte::Partition] = 1;
         r.Parts[PartsItem::PartitionsRailB] = 1;
         r.dims[Dim::RailPartitionWidth] = 0;
       }, 1},
      {"door mullions below 0 in B", [](TCabinetRecord& r) {
         r.Parts[PartsItem::MullionDoor] = 1;
         r.Block(1)[SectionByte::LowerDoors] = 2;
         r.dims[Dim::MullionDoorWidth] = -0.25;
       }, 1},
      {"mid rails of 0 in C", [](TCabinetRecord& r) {
         r.Block(2)[SectionByte::LowerDrawers] = 2;
         r.dims[Dim::RailMidWidth] = 0;
       }, 2},
      {"a drawer mullion of 0 in C", [](TCabinetRecord& r) {
         r.Block(2)[SectionByte::Partition] = 1;
         r.Block(2)[SectionByte::UpperDrawers] = 2;
         r.dims[Dim::MullionDrawerWidth] = 0;
       }, 2},
      {"a left stile of 0", [](TCabinetRecord& r) { r.dims[Dim::StileFaceLeftWidth] = 0; }, -1},
      {"a bottom rail of 0 left out", [](TCabinetRecord& r) {
         r.Parts[PartsItem::FaceBottomRail] = 0;
         r.dims[Dim::RailFaceBottomWidth] = 0;
       }, -1},
      {"a mullion of 0 with one section", [](TCabinetRecord& r) {
         r.SectionCount = 1;
         r.dims[Dim::MullionWidth] = 0;
       }, -1},
      {"door mullions of 0 with the doors' mullion off", [](TCabinetRecord& r) {
         r.Block(1)[SectionByte::LowerDoors] = 2;
         r.dims[Dim::MullionDoorWidth] = 0;
       }, -1},
      {"mid rails of 0 on a frameless cabinet", [](TCabinetRecord& r) {
         r.Parts[kFaceFrameCabinetByte] = 0;
         r.Block(2)[SectionByte::LowerDrawers] = 2;
         r.dims[Dim::RailMidWidth] = 0;
       }, -1},
      {"a drawer mullion of 0 beside one drawer", [](TCabinetRecord& r) {
         r.Block(2)[SectionByte::Partition] = 1;
         r.Block(2)[SectionByte::UpperDrawers] = 1;
         r.dims[Dim::MullionDrawerWidth] = 0;
       }, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    cabinet = test::EvenFaceFrameCabinet();
    cabinet.dims[Dim::CabinetWidth] = 60;
    Sections(3);
    const TCabinetRecord before = cabinet;
    ASSERT_TRUE(ShortOpeningsOf(cabinet, 1).empty());
    c.Change(cabinet);
    const std::vector<TShortOpening> found = ShortOpeningsOf(cabinet, 1);
    if (c.Section < 0) {
      EXPECT_TRUE(found.empty()) << int(found.front().Kind);
      continue;
    }
    ASSERT_FALSE(found.empty());
    for (const TShortOpening& o : found) EXPECT_EQ(o.Kind, TOpeningKind::FaceFrameMembers);
    EXPECT_EQ(found[0].Section, c.Section);
    EXPECT_LE(found[0].Size, 0.0);
    EXPECT_TRUE(NewlyShortOpening(ShortOpeningsOf(before, 1), found));
  }
}

TEST_F(FrameRebuild, PartitionRailsFollowTheRecordBeingBuilt) {
  Block(0)[SectionByte::Partition] = 1;
  Block(1)[SectionByte::Partition] = 1;
  Sections(2);
  cabinet.Parts[PartsItem::PartitionsRailA] = 1;
  cabinet.Parts[PartsItem::PartitionsRailB] = 0;
  Run();
  EXPECT_TRUE(cab.PRail[0]->Visible);
  EXPECT_FALSE(cab.PRail[1]->Visible);
  // Another cabinet (a room or project slot) rebuilt next uses its own items.
  cabinet.Parts[PartsItem::PartitionsRailA] = 0;
  cabinet.Parts[PartsItem::PartitionsRailB] = 1;
  Run();
  EXPECT_FALSE(cab.PRail[0]->Visible);
  EXPECT_TRUE(cab.PRail[1]->Visible);
  EXPECT_NEAR(cab.PRail[1]->Position.z, L.MullionA - 1.0 - L.SectionWidth[1] / 2, 1e-5);
  // The item without a partition in its section shows nothing.
  Block(1)[SectionByte::Partition] = 0;
  Run();
  EXPECT_FALSE(cab.PRail[1]->Visible);
}

TEST_F(FrameRebuild, DoorMullionNumbers) {
  cabinet.Parts[PartsItem::MullionDoor] = 1;
  cabinet.dims[Dim::MullionDoorWidth] = 1.5;  // Mullion Door Width: three doors of 10 in 33
  Block(0)[SectionByte::LowerDoors] = 3;
  Run();
  ASSERT_DOUBLE_EQ(L.LowerDoorWidth[0], 10.0);
  // E = 17.25 - 0.75; D + gap/2, then 2D + 1.5 gap.
  Check(sc, {{"DrMull1A", 1.5f, 26.25f, 11.625f, -0.375f, 5.75f, true},
             {"DrMull2A", 1.5f, 26.25f, 11.625f, -0.375f, -5.75f, true},
             {"DrMull3A", kAny, kAny, kAny, kAny, kAny, false}});
  // Frameless cabinets keep them: they follow Mullion Door alone.
  cabinet.Parts[kFaceFrameCabinetByte] = 0;
  Run();
  EXPECT_TRUE(cab.DrMull[0]->Visible);
  cabinet.Parts[PartsItem::MullionDoor] = 0;
  Run();
  EXPECT_FALSE(cab.DrMull[0]->Visible);
}

TEST_F(FrameRebuild, DrawerMullionsHangFromTheTopRail) {
  Block(1)[SectionByte::UpperDrawers] = 3;
  Block(1)[SectionByte::Partition] = 1;
  Sections(2);
  Run();
  const float y = float(13.5 - 0.75 - L.UpperOpeningHeight[1] / 2);
  Check(sc, {{"DwMull1B", 1.25f, float(L.UpperOpeningHeight[1]), 11.625f, y, float(L.DrawerMullionPos[1][0]), true},
             {"DwMull2B", 1.25f, kAny, kAny, y, float(L.DrawerMullionPos[1][1]), true},
             {"DwMull1A", kAny, kAny, kAny, kAny, kAny, false}});
}

TEST(FaceFrameProcedures, EveryProcedureHasASlotInTheRebuild) {
  const auto& names = RebuildProcedureNames();
  int count = 0;
  for (auto table : {FaceFrameProcedures(), InteriorProcedures(), ShelfProcedures(), Corner45InteriorProcedures()})
    for (const TPartProcedure& p : table) {
      EXPECT_NE(std::find(names.begin(), names.end(), p.Name), names.end()) << p.Name;
      ++count;
    }
  // 4 outer, 4 mullions and dividers, 12 + 3 rails, 21 + 6 mullions; 3 + 1
  // partitions, 12 drawer partitions, 6 drawer dividers, 6 corner-45 panels;
  // 24 + 8 shelves.
  EXPECT_EQ(count, 4 + 4 + 15 + 27 + 28 + 32);
}

}  // namespace
}  // namespace trevona
