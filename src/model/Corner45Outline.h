#pragma once
// The outline shared by the corner-45 top, bottom, partition and shelves: a
// square of side b whose front corner is cut off by a diagonal at distance a
// (measured across the square's corner), giving a pentagon with two back
// edges of length b and one diagonal front edge.
//
// The outline is stored as three triangles of three nodes each, filled
// even-odd: contours 1 and 2 make the square (drawn as a diamond, since the
// outline plane is turned 45 degrees about Y), contour 3 covers the corner
// that the diagonal removes.
#include <array>

#include "platform/scene/Scene.h"

namespace trevona {

struct TOutlineNode {
  double x = 0;
  double y = 0;
};

struct TCorner45Outline {
  double A = 0;  // diagonal depth actually used (never past the square's corner)
  double B = 0;  // side of the square
  double P = 0;  // sqrt(2 a^2): the cut lies on x = P/2
  double Q = 0;  // sqrt(b^2 / 2): half the square's diagonal
  double R = 0;  // Q - P
  std::array<std::array<TOutlineNode, 3>, 3> Contours{};
};

// Margin by which the cut triangle reaches past the square's corner, so that
// the corner leaves no sliver after even-odd filling.
constexpr double kCorner45CutOverlap = 0.01;

// Builds the three contours for diagonal depth `a` and side `b`. A depth that
// would put the cut beyond the square's front corner (a > b, as when the
// cabinet is deeper than its wall length) is held at the corner: the
// outline then is the whole square, and never crosses itself.
TCorner45Outline MakeCorner45Outline(double a, double b);

// Stores the outline's nodes (z = 0) on an extrusion.
void ApplyCorner45Outline(scene::TExtrusionSolid& extrusion, const TCorner45Outline& outline);

// Both steps at once, for the corner-45 top, bottom, partition and shelves;
// the result's B and A are the two values of TCabinetLayout::Corner45Diagonal.
TCorner45Outline SetCorner45Outline(scene::TExtrusionSolid& extrusion, double a, double b);

}  // namespace trevona
