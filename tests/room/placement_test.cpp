/*
 * Tests for placing room items against a 216 by 180 by 96 room: wall and island positions,
 * vertical levels, island centring, and the wall order around the room. Each case calls a
 * placement function directly and checks the returned Turn, X, Z, Y or distances; unknown wall
 * text yields an empty result.
 */
#include <gtest/gtest.h>

#include "room/Placement.h"

namespace trevona {
namespace {

const TRoomSize kRoom{216, 180, 96};

TEST(Placement, WallTable) {
  struct TCase {
    const char* Wall;
    bool FromLeft;
    double A, Turn, X, Z;
  } cases[] = {
      {"Front", true, 0, 0, -78, 93},   {"Rear", true, 0, 180, 78, -93},
      {"Left", false, 10, 90, -65, 96}, {"Right", true, 10, 270, -65, -96},
      {"Front", false, 0, 0, -78, -93}, {"Left", true, 10, 90, 65, 96},
      {"Rear", false, 6, 180, 78, 87},  {"Right", false, 0, 270, 75, -96},
  };
  // Front from the left at 0, 30 wide and 24 deep: Z is 216/2 - 30/2 = 93 and X is -(180/2 - 24/2)
  // = -78; from the right Z flips sign.
  for (const TCase& c : cases) {
    auto p = WallPlacement(c.Wall, c.FromLeft, c.A, 30, 24, kRoom);
    ASSERT_TRUE(p) << c.Wall;
    EXPECT_EQ(p->Turn, c.Turn) << c.Wall;
    EXPECT_DOUBLE_EQ(p->X, c.X) << c.Wall << c.FromLeft;
    EXPECT_DOUBLE_EQ(p->Z, c.Z) << c.Wall << c.FromLeft;
  }
  // Wall text must match exactly, so lowercase is rejected.
  EXPECT_FALSE(WallPlacement("front", true, 0, 30, 24, kRoom)) << "wall texts compare exactly";
}

TEST(Placement, IslandTable) {
  struct TCase {
    const char* Wall;
    bool FromFront;
    double Across;
  } cases[] = {
      {"Front", true, -42}, {"Front", false, 42}, {"Rear", true, 42},   {"Rear", false, -42},
      {"Left", true, 60},   {"Left", false, -60}, {"Right", true, -60}, {"Right", false, 60},
  };
  // Across for Front at 36 in, 24 deep: 180/2 - 36 - 24/2 = 42; Left uses 216/2, giving 60.
  for (const TCase& c : cases) {
    auto p = IslandPlacement(c.Wall, true, c.FromFront, 0, 36, 30, 24, kRoom);
    ASSERT_TRUE(p);
    const bool alongZ = std::string(c.Wall) == "Front" || std::string(c.Wall) == "Rear";
    EXPECT_DOUBLE_EQ(alongZ ? p->X : p->Z, c.Across) << c.Wall << c.FromFront;
  }
  // A new island takes the model's own turn plus the wall's angle.
  EXPECT_EQ(45 + IslandPlacement("Left", true, true, 0, 0, 30, 24, kRoom)->Turn, 135);
  EXPECT_FALSE(IslandPlacement("front", true, true, 0, 0, 30, 24, kRoom));
}

TEST(Placement, Levels) {
  struct TCase {
    double Height, Depth, Y;
    bool Upper;
  } cases[] = {{30, 12, 27, true}, {30, 15, 27, true}, {34.5, 15.0625, -28.5, false}};
  // Depth 15 still counts as upper but 15.0625 does not; an upper at 90 and 30 high centres at 75,
  // Y = 75 - 96/2 = 27.
  for (const TCase& c : cases) {
    TLevel l = CabinetLevel(c.Height, c.Depth, 96, 90, 15, 4.5);
    EXPECT_DOUBLE_EQ(l.Y, c.Y) << c.Depth;
    EXPECT_EQ(l.Upper, c.Upper) << c.Depth;
  }
  TLevel window = FurnishLevel(48, true, 80, 96);
  EXPECT_DOUBLE_EQ(window.Y, 8);
  EXPECT_TRUE(window.Upper);
  TLevel fridge = FurnishLevel(66, false, 80, 96);
  EXPECT_DOUBLE_EQ(fridge.Y, -15);
  EXPECT_FALSE(fridge.Upper);
}

TEST(Placement, IslandCentring) {
  // Centred: (216 - 30)/2 = 93 along, (180 - 24)/2 = 78 across.
  auto front = IslandCentre("Front", 30, 24, kRoom);
  ASSERT_TRUE(front);
  EXPECT_EQ(front->DistanceA, 93);
  EXPECT_EQ(front->DistanceB, 78);
  auto left = IslandCentre("Left", 30, 24, kRoom);
  EXPECT_EQ(left->DistanceA, 75);
  EXPECT_EQ(left->DistanceB, 96);
  EXPECT_FALSE(IslandCentre("front", 30, 24, kRoom));
}

TEST(Placement, CornerWallsGoRoundTheRoom) {
  for (TWall w : {TWall::Front, TWall::Left, TWall::Rear, TWall::Right}) {
    EXPECT_EQ(RightCornerWall(LeftCornerWall(w)), w);
    EXPECT_EQ(WallOf(WallText(w)), w);
  }
  EXPECT_EQ(LeftCornerWall(TWall::Front), TWall::Left);
  EXPECT_EQ(LeftCornerWall(TWall::Right), TWall::Front);
}

}  // namespace
}  // namespace trevona
