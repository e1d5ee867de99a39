#pragma once
// Where an item of a room stands: the wall and island arithmetic on the
// room size (W across, D deep, H high), the item's width w and depth d and
// the distances A (along the wall from its left or right end) and B (island:
// from the chosen wall or the opposite one). Room axes: X from the front
// wall (-D/2) to the rear wall (+D/2), Y up with the floor at -H/2, Z from
// the right wall (-W/2) to the left wall (+W/2). An item's position is its
// centre; its turn is in degrees about Y.
#include <optional>
#include <string_view>

namespace trevona {

struct TRoomSize {
  double Width = 216, Depth = 180, Height = 96;
};

// A hair's allowance: sides that meet within it touch. A length typed in
// millimetres is stored in inches with a rounding trace (1000 mm and 800 mm
// end at 70.86600000000001, 1800 mm at 70.866), and a turn of 90 degrees
// leaves one in the cosine.
inline constexpr double TouchAllowance = 1e-6;

enum class TWall { Front, Left, Rear, Right };
// The wall of a wall text, compared exactly ("front" is no wall).
std::optional<TWall> WallOf(std::string_view text);
const char* WallText(TWall wall);
double WallAngle(TWall wall);  // 0, 90, 180, 270
// The walls that meet a wall at its left and at its right end.
TWall LeftCornerWall(TWall wall);
TWall RightCornerWall(TWall wall);

struct TPlacement {
  double Turn = 0, X = 0, Z = 0;
};

// Against the wall, back touching it. Nothing for an unknown wall text.
std::optional<TPlacement> WallPlacement(std::string_view wall, bool fromLeft, double a, double w, double d,
                                        const TRoomSize& room);
// Free in the room; Turn is the wall's angle (the caller adds the model's
// own turn, or replaces it with the stored one). fromFront: B runs from the
// chosen wall to the item's back, else from the opposite wall to its front.
std::optional<TPlacement> IslandPlacement(std::string_view wall, bool fromLeft, bool fromFront, double a, double b,
                                          double w, double d, const TRoomSize& room);

// Levels: Y of the item's centre and whether it hangs.
struct TLevel {
  double Y = 0;
  bool Upper = false;
};
// A cabinet no deeper than elevateDepth hangs with its top at reveal above
// the floor; a deeper one stands on its kick.
TLevel CabinetLevel(double height, double depth, double roomHeight, double reveal, double elevateDepth,
                    double kickAllowance);
// An elevated furnishing has its top at `elevation` above the floor.
TLevel FurnishLevel(double height, bool elevated, double elevation, double roomHeight);

// Whether an item of w x d standing at (x, z), turned `turn` degrees (its
// width along Z at 0), reaches past a wall of the room.
bool ReachesPastWalls(double x, double z, double w, double d, double turn, const TRoomSize& room);

// The island centring of the Position and Furnish tabs: distances that put
// an item of w x d in the middle of the room. Nothing for an unknown wall.
struct TIslandCentre {
  double DistanceA = 0, DistanceB = 0;
};
std::optional<TIslandCentre> IslandCentre(std::string_view wall, double w, double d, const TRoomSize& room);

}  // namespace trevona
