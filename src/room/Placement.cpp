/*
 * Maps wall names to walls and back, and turns a wall, the distances A and B and an item's width
 * and depth into a centre position and turn in room axes. WallPlacement and IslandPlacement each
 * find an across value per wall, get the position along the wall from Along, and pass both to
 * Compose. Compose puts them into Z and X for the Front and Rear walls, or into X and Z for Left
 * and Right. The level functions place an item's centre height from the floor at -H/2, and
 * ReachesPastWalls tests a turned item's half extents against the room's half sizes.
 */
#include "room/Placement.h"

#include <cmath>
#include <numbers>

namespace trevona {

std::optional<TWall> WallOf(std::string_view text) {
  if (text == "Front") return TWall::Front;
  if (text == "Left") return TWall::Left;
  if (text == "Rear") return TWall::Rear;
  if (text == "Right") return TWall::Right;
  return std::nullopt;
}

const char* WallText(TWall wall) {
  switch (wall) {
    case TWall::Front: return "Front";
    case TWall::Left: return "Left";
    case TWall::Rear: return "Rear";
    case TWall::Right: return "Right";
  }
  // Reached only for a value outside the four enumerators; such a value reads as Front.
  return "Front";
}

double WallAngle(TWall wall) { return 90.0 * static_cast<int>(wall); }

// Walking round the room Front, Left, Rear, Right: each wall's left end
// meets the next wall, its right end the previous one.
TWall LeftCornerWall(TWall wall) { return static_cast<TWall>((static_cast<int>(wall) + 1) % 4); }
// Adding 3 steps back one wall without going below zero: Front (0) gives 3, Right.
TWall RightCornerWall(TWall wall) { return static_cast<TWall>((static_cast<int>(wall) + 3) % 4); }

namespace {

// Position along the wall of an item whose near side is a from the chosen end.
double Along(TWall wall, bool fromLeft, double a, double w, const TRoomSize& room) {
  const double W = room.Width, D = room.Depth;
  switch (wall) {
    // With W = 216, a = 10 and w = 30 from the left, the centre is at 108 - 10 - 15 = 83, towards
    // the left wall at +Z.
    case TWall::Front: return fromLeft ? W / 2 - a - w / 2 : -W / 2 + a + w / 2;
    case TWall::Left: return fromLeft ? D / 2 - a - w / 2 : -D / 2 + a + w / 2;
    case TWall::Rear: return fromLeft ? -W / 2 + a + w / 2 : W / 2 - a - w / 2;
    case TWall::Right: return fromLeft ? -D / 2 + a + w / 2 : D / 2 - a - w / 2;
  }
  return 0;
}

bool AlongZ(TWall wall) { return wall == TWall::Front || wall == TWall::Rear; }

TPlacement Compose(TWall wall, double along, double across) {
  TPlacement p;
  p.Turn = WallAngle(wall);
  if (AlongZ(wall)) {
    p.Z = along;
    p.X = across;
  } else {
    p.X = along;
    p.Z = across;
  }
  return p;
}

}  // namespace

std::optional<TPlacement> WallPlacement(std::string_view text, bool fromLeft, double a, double w, double d,
                                        const TRoomSize& room) {
  auto wall = WallOf(text);
  if (!wall) return std::nullopt;
  const double W = room.Width, D = room.Depth;
  double across = 0;
  switch (*wall) {
    // The back touches the wall, so the centre stands half the depth in: with D = 180 and d = 24,
    // -90 + 12 = -78.
    case TWall::Front: across = -D / 2 + d / 2; break;
    case TWall::Left: across = W / 2 - d / 2; break;
    case TWall::Rear: across = D / 2 - d / 2; break;
    case TWall::Right: across = -W / 2 + d / 2; break;
  }
  return Compose(*wall, Along(*wall, fromLeft, a, w, room), across);
}

std::optional<TPlacement> IslandPlacement(std::string_view text, bool fromLeft, bool fromFront, double a, double b,
                                          double w, double d, const TRoomSize& room) {
  auto wall = WallOf(text);
  if (!wall) return std::nullopt;
  const double W = room.Width, D = room.Depth;
  double across = 0;
  switch (*wall) {
    // With fromFront, B runs from the chosen wall to the back, so the centre is b + d/2 off that
    // wall; otherwise it is measured the same way from the opposite wall.
    case TWall::Front: across = fromFront ? -D / 2 + b + d / 2 : D / 2 - b - d / 2; break;
    case TWall::Left: across = fromFront ? W / 2 - b - d / 2 : -W / 2 + b + d / 2; break;
    case TWall::Rear: across = fromFront ? D / 2 - b - d / 2 : -D / 2 + b + d / 2; break;
    case TWall::Right: across = fromFront ? -W / 2 + b + d / 2 : W / 2 - b - d / 2; break;
  }
  return Compose(*wall, Along(*wall, fromLeft, a, w, room), across);
}

TLevel CabinetLevel(double height, double depth, double roomHeight, double reveal, double elevateDepth,
                    double kickAllowance) {
  const double floor = -roomHeight / 2;
  // The top sits at reveal above the floor: with roomHeight 96, height 30 and reveal 84, Y = -48 -
  // 15 + 84 = 21 and the top is at 36.
  if (elevateDepth >= depth) return {floor - height / 2 + reveal, true};
  return {floor + height / 2 + kickAllowance / 2, false};
}

TLevel FurnishLevel(double height, bool elevated, double elevation, double roomHeight) {
  const double floor = -roomHeight / 2;
  if (!elevated) return {floor + height / 2, false};
  return {floor - height / 2 + elevation, true};
}

bool ReachesPastWalls(double x, double z, double w, double d, double turn, const TRoomSize& room) {
  const double a = turn * std::numbers::pi / 180.0;
  // The absolute values give the half extents for any turn; at 90 degrees alongZ becomes d/2 and
  // alongX becomes w/2.
  const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
  // An item against a wall touches it.
  const double alongZ = w / 2 * c + d / 2 * s, alongX = w / 2 * s + d / 2 * c;
  return std::abs(z) + alongZ > room.Width / 2 + TouchAllowance ||
         std::abs(x) + alongX > room.Depth / 2 + TouchAllowance;
}

std::optional<TIslandCentre> IslandCentre(std::string_view text, double w, double d, const TRoomSize& room) {
  auto wall = WallOf(text);
  if (!wall) return std::nullopt;
  const bool acrossWidth = AlongZ(*wall);
  TIslandCentre c;
  // Half the room length along the wall less half the width puts the centre in the middle: on
  // Front with W = 216 and w = 36, A = 90 and Along gives 108 - 90 - 18 = 0.
  c.DistanceA = (acrossWidth ? room.Width : room.Depth) / 2 - w / 2;
  c.DistanceB = (acrossWidth ? room.Depth : room.Width) / 2 - d / 2;
  return c;
}

}  // namespace trevona
