#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cabinet/Fraction.h"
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

// A length typed in millimetres into the length input, as the program keeps
// it (in inches). "600+16" is a length made of parts typed one by one, as a
// carcass and its door.
double Typed(std::string_view text) {
  double sum = 0;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t plus = std::min(text.find('+', start), text.size());
    TFractionInput input;
    TFractionRequest request;
    request.Mode = TUnitMode::Millimetres;
    input.Begin(request);
    input.EditChanged(std::string(text.substr(start, plus - start)));
    input.PressEnter();
    const TFractionAnswer answer = input.Finish();
    EXPECT_TRUE(answer.Stored) << text;
    sum += answer.Value;
    start = plus + 1;
  }
  return sum;
}

// A room 4000 mm square, every length typed in millimetres: sides that meet
// on paper meet in the room only within a hair (1000 + 800 is stored a trace
// beyond 1800). Each case is measured on every wall from either end.
TEST_F(Measures, LengthsTypedInMillimetresMeetWhereTheyTouch) {
  enum TKind { Cab, Furn };
  struct TTypedItem {
    TKind Kind;
    const char* A;
    const char* Width;
    bool SameEnd = true;     // placed from the measured item's end of the wall
    bool FarCorner = false;  // on the neighbouring wall, at the measured wall's far end
    const char* Depth = "600";
    const char* Height = "870";
    bool Upper = false;
    const char* Top = "0";  // reveal of a cabinet, elevation of a furnishing
  };
  struct TTypedCase {
    const char* Name;
    TTypedItem Measured;
    std::vector<TTypedItem> Others;
    const char* Free;  // "0": touching, no arrow
  } cases[] = {
      {"touching cabinets", {Cab, "1000", "800"}, {{Cab, "1800", "600"}}, "0"},
      {"touching cabinets, rounded the other way", {Cab, "300", "450"}, {{Cab, "750", "600"}}, "0"},
      {"1 mm between cabinets", {Cab, "1000", "800"}, {{Cab, "1801", "600"}}, "1"},
      {"a furnishing touching the cabinet", {Cab, "1000", "800"}, {{Furn, "1800", "600"}}, "0"},
      {"a cabinet touching the furnishing", {Furn, "700", "600"}, {{Cab, "1300", "600"}}, "0"},
      {"1 mm between furnishing and cabinet", {Furn, "700", "600"}, {{Cab, "1301", "600"}}, "1"},
      {"touching a cabinet placed from the other end", {Cab, "100", "600"}, {{Cab, "2500", "800", false}}, "0"},
      {"touching a furnishing placed from the other end", {Cab, "1200", "600"}, {{Furn, "1600", "600", false}}, "0"},
      {"1 mm from a cabinet placed from the other end", {Cab, "100", "600"}, {{Cab, "2499", "800", false}}, "1"},
      {"up to the corner cabinet", {Cab, "2550", "800"}, {{Cab, "0", "600", true, true, "650"}}, "0"},
      {"a furnishing up to the corner cabinet", {Furn, "2550", "800"}, {{Cab, "0", "600", true, true, "650"}}, "0"},
      {"1 mm short of the corner cabinet", {Cab, "2549", "800"}, {{Cab, "0", "600", true, true, "650"}}, "1"},
      {"a corner cabinet standing at its own depth from the corner",
       {Cab, "2583", "800"},
       {{Cab, "616", "600", true, true, "600+16"}},
       "1"},
      {"a wall cabinet resting on the base cabinet's top runs past",
       {Cab, "0", "600", true, false, "600", "860"},
       {{Cab, "1000", "600", true, false, "300", "700", true, "1560"}},
       "3400"},
  };
  const TRoomSize room{Typed("4000"), Typed("4000"), 96};
  for (const TTypedCase& c : cases) {
    for (TWall wall : {TWall::Front, TWall::Left, TWall::Rear, TWall::Right}) {
      for (bool fromLeft : {true, false}) {
        Rooms->CabinetCount[0] = 0;
        Rooms->FurnishCount[0] = 0;
        const TWall far = fromLeft ? RightCornerWall(wall) : LeftCornerWall(wall);
        auto add = [&](const TTypedItem& t, bool measured) {
          const bool itsLeft = t.FarCorner ? LeftCornerWall(far) == wall : t.SameEnd == fromLeft;
          const TItem it{WallText(t.FarCorner ? far : wall), Typed(t.A), Typed(t.Width), Typed(t.Depth),
                         Typed(t.Height), measured ? fromLeft : itsLeft, t.Upper, Typed(t.Top)};
          return t.Kind == Cab ? Cabinet(it) : Furnishing(it);
        };
        const int m = add(c.Measured, true);
        for (const TTypedItem& t : c.Others) add(t, false);
        const TRoomFamily family = c.Measured.Kind == Cab ? TRoomFamily::Cabinets : TRoomFamily::Furnishings;
        const TMeasure measure = MeasureEntry(*Rooms, 0, family, m, room);
        const double free = measure.GapList.Nearest;
        const TMeasureArrow arrow = MeasureArrowFor(free, measure.Width, measure.FromLeft);
        const std::string where = std::string(c.Name) + " on the " + WallText(wall) + " wall from the " +
                                  (fromLeft ? "left" : "right") + " end";
        if (std::string_view(c.Free) == "0") {
          EXPECT_EQ(free, 0) << where;
          EXPECT_FALSE(arrow.Visible) << where;
        } else {
          EXPECT_NEAR(free, Typed(c.Free), 1e-9) << where;
          EXPECT_TRUE(arrow.Visible) << where;
        }
      }
    }
  }
  // A millimetre is a millimetre, not a rounding trace.
  EXPECT_NEAR(Typed("1"), 1 / 25.4, 1e-6);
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
