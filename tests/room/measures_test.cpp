#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "room/RoomMeasures.h"

namespace trevona {
namespace {

const TRoomSize kRoom{216, 180, 96};

struct TItem {
  const char* Wall;
  double A, Width, Depth, Height;
  bool FromLeft = true;
  bool Upper = false;
  double Top = 90;  // reveal of a cabinet, elevation of a furnishing
  bool Island = false;
  bool Corner45 = false;
};

class Measures : public ::testing::Test {
 protected:
  Measures() : Rooms(std::make_unique<TRoomRecord>()) { std::memset(Rooms.get(), 0, sizeof(TRoomRecord)); }
  int Cabinet(const TItem& it) {
    const int e = Rooms->CabinetCount[0]++;
    auto& C = Rooms->Cab;
    C.Wall[e][0].Set(it.Wall);
    C.DistanceA[e][0] = it.A;
    C.Width[e][0] = it.Width;
    C.Depth[e][0] = it.Depth;
    C.Height[e][0] = it.Height;
    C.FromLeft[e][0] = it.FromLeft;
    C.Upper[e][0] = it.Upper;
    C.Reveal[e][0] = it.Top;
    C.Island[e][0] = it.Island;
    C.Corner45[e][0] = it.Corner45;
    return e;
  }
  int Furnishing(const TItem& it) {
    const int e = Rooms->FurnishCount[0]++;
    auto& F = Rooms->Furn;
    F.Wall[e][0].Set(it.Wall);
    F.DistanceA[e][0] = it.A;
    F.Width[e][0] = it.Width;
    F.Depth[e][0] = it.Depth;
    F.Height[e][0] = it.Height;
    F.FromLeft[e][0] = it.FromLeft;
    F.Upper[e][0] = it.Upper;
    F.Elevation[e][0] = it.Top;
    F.Island[e][0] = it.Island;
    return e;
  }
  double FreeOfCabinet(int e) { return MeasureEntry(*Rooms, 0, TRoomFamily::Cabinets, e, kRoom).GapList.Nearest; }
  std::unique_ptr<TRoomRecord> Rooms;
};

TEST_F(Measures, FreeSpaceOnTheFrontWall) {
  const int one = Cabinet({"Front", 0, 30, 24, 34.5});
  const int two = Cabinet({"Front", 60, 24, 24, 34.5});
  TMeasure m = MeasureEntry(*Rooms, 0, TRoomFamily::Cabinets, one, kRoom);
  EXPECT_EQ(m.DistanceA, 30);
  ASSERT_EQ(m.GapList.Gaps.size(), 1u);
  EXPECT_EQ(m.GapList.Gaps[0], 60);
  EXPECT_EQ(m.GapList.Nearest, 30);
  TMeasureArrow arrow = MeasureArrowFor(m.GapList.Nearest, 30, m.FromLeft);
  EXPECT_TRUE(arrow.Visible);
  EXPECT_EQ(arrow.Length, 29);
  EXPECT_EQ(arrow.Z, -30);
  EXPECT_EQ(FreeOfCabinet(two), 132);
}

// The cabinet at the far corner: measured from the Front wall's left end,
// the far corner is where the Right wall begins (its left end).
TEST_F(Measures, CornerCabinetOnTheNeighbouringWall) {
  Cabinet({"Front", 0, 30, 24, 34.5});
  const int two = Cabinet({"Front", 60, 24, 24, 34.5});
  struct TCase {
    bool FromLeft, Corner45;
    double Free;
  } cases[] = {
      {true, false, 108},   // at the Front corner, 24 deep
      {true, true, 96},     // a corner-45 cabinet 36 wide there
      {false, false, 132},  // measured from the Right wall's other end: at the Rear corner
      {false, true, 132},
  };
  for (const TCase& c : cases) {
    Rooms->CabinetCount[0] = 2;
    Cabinet({"Right", 0, c.Corner45 ? 36.0 : 24.0, 24, 34.5, c.FromLeft, false, 90, false, c.Corner45});
    EXPECT_EQ(FreeOfCabinet(two), c.Free) << c.FromLeft << c.Corner45;
  }
  // Hanging cabinets at the corner do not shorten a floor cabinet's space.
  Rooms->CabinetCount[0] = 2;
  Cabinet({"Right", 0, 24, 12, 30, true, true});
  EXPECT_EQ(FreeOfCabinet(two), 132);
}

// A furnishing's free space stops at the corner cabinet too.
TEST_F(Measures, FurnishingBesideACornerCabinet) {
  Cabinet({"Right", 0, 24, 24, 34.5});
  const int fridge = Furnishing({"Front", 100, 30, 30, 66});
  const TMeasure m = MeasureEntry(*Rooms, 0, TRoomFamily::Furnishings, fridge, kRoom);
  EXPECT_EQ(m.CornerOffset, 24);
  EXPECT_EQ(m.GapList.Nearest, 62);
  // A hanging corner cabinet leaves a standing fridge's space alone.
  Rooms->Cab.Upper[0][0] = 1;
  EXPECT_EQ(MeasureEntry(*Rooms, 0, TRoomFamily::Furnishings, fridge, kRoom).GapList.Nearest, 86);
}

TEST_F(Measures, OtherSideOtherLevelsAndIslands) {
  const int base = Cabinet({"Front", 0, 30, 24, 34.5});
  // Placed from the right end at 0, 30 wide: its near side is 216 - 0 - 30.
  Cabinet({"Front", 0, 30, 24, 34.5, false});
  EXPECT_EQ(MeasureEntry(*Rooms, 0, TRoomFamily::Cabinets, base, kRoom).GapList.Gaps.at(0), 186);
  EXPECT_EQ(FreeOfCabinet(base), 156);

  // A hanging cabinet (bottom at 60) beyond a floor cabinet 34.5 high does
  // not count; beyond a fridge 66 high it does.
  Rooms->CabinetCount[0] = 1;
  Cabinet({"Front", 100, 30, 12, 30, true, true, 90});
  EXPECT_EQ(FreeOfCabinet(base), 216 - 30);
  const int fridge = Furnishing({"Front", 40, 36, 30, 66});
  EXPECT_EQ(MeasureEntry(*Rooms, 0, TRoomFamily::Furnishings, fridge, kRoom).GapList.Nearest, 100 - 76);

  // A hanging cabinet above a standing one (reveal 90, 34.5 high) runs past it.
  Rooms->CabinetCount[0] = 0;
  Rooms->FurnishCount[0] = 0;
  const int upper = Cabinet({"Left", 0, 30, 12, 30, true, true, 90});
  Cabinet({"Left", 50, 30, 24, 34.5, true, false, 90});
  EXPECT_EQ(FreeOfCabinet(upper), 180 - 30);

  // Island entries are passed over by the cabinet collector and are never measured.
  Rooms->CabinetCount[0] = 0;
  const int wall = Cabinet({"Front", 0, 30, 24, 34.5});
  Cabinet({"Front", 50, 30, 24, 34.5, true, false, 90, true});
  EXPECT_EQ(FreeOfCabinet(wall), 186);
  Rooms->Cab.DistanceB[1][0] = 40;
  TMeasure island = MeasureEntry(*Rooms, 0, TRoomFamily::Cabinets, 1, kRoom);
  EXPECT_TRUE(island.Island);
  EXPECT_FALSE(island.Measured);
  EXPECT_EQ(island.DistanceA, 80);
  EXPECT_EQ(island.DistanceB, 40);

  // Two touching cabinets leave no space: the arrow is hidden.
  Rooms->CabinetCount[0] = 0;
  const int a = Cabinet({"Rear", 0, 30, 24, 34.5});
  Cabinet({"Rear", 30, 30, 24, 34.5});
  EXPECT_EQ(FreeOfCabinet(a), 0);
  EXPECT_FALSE(MeasureArrowFor(0, 30, true).Visible);
  EXPECT_EQ(MeasureArrowFor(12, 30, false).Z, 21);
}

TEST(FloorPlanArrows, RoomSize) {
  TFloorPlanArrows a = FloorPlanRoomArrows({216, 180, 96});
  EXPECT_EQ(a.WidthLength, 214);
  EXPECT_EQ(a.DepthLength, 178);
  EXPECT_EQ(a.WidthX, -93);
  EXPECT_EQ(a.DepthZ, 111);
}

}  // namespace
}  // namespace trevona
