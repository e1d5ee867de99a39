#pragma once
// Plane geometry of a part drawing: is an outline a simple polygon, and does
// a hole or a cut stay on the part. Outlines are closed: a last vertex equal
// to the first is only the closing point.
#include <span>
#include <vector>

namespace trevona {

// A point of the drawing plane: X along the part's length, Y along its
// width, inches.
struct TPlanePoint {
  double X = 0, Y = 0;
};

// How far apart two drawing numbers may lie and still count as one: far
// below anything a router or a tape measure tells apart, far above the
// rounding of the sums that place the machining.
constexpr double kPlaneTolerance = 1e-6;

// The outline without repeated vertices, without its closing vertex and
// without the middle points of straight runs.
std::vector<TPlanePoint> CleanOutline(std::span<const TPlanePoint> outline);

// At least three corners, no edge running back over the one before it, no
// two edges that are not neighbours meeting.
bool IsSimpleOutline(std::span<const TPlanePoint> outline);

// Inside or on the boundary (within `tolerance`).
bool InsideOutline(std::span<const TPlanePoint> outline, TPlanePoint p, double tolerance = kPlaneTolerance);

// Euclidean distance from p to the nearest edge.
double DistanceToOutline(std::span<const TPlanePoint> outline, TPlanePoint p);

// A hole of `radius` lies wholly on the part.
bool CircleInsideOutline(std::span<const TPlanePoint> outline, TPlanePoint centre, double radius);

// Every point of the edges of a cut (a closed polygon) lies on the part or
// within `overcut` of it, measured along X and along Y: a router cut may run
// out past an edge by half its bit, and no further anywhere along its length.
// The inside of the cut follows from its edges, as the notches and steps of
// the drawn outlines open to the outside no narrower than they run inward.
// A negative overcut counts as none.
bool CutInsideOutline(std::span<const TPlanePoint> outline, std::span<const TPlanePoint> cut, double overcut);

// Which way a feature that does not fit its part leaves the part's L x W
// rectangle, widened by `allowance` on every side. None of the three: the
// feature stays within the rectangle and falls in a notch of the outline.
struct TOverrun {
  bool End = false;      // past X = 0 or X = L
  bool EdgeAt0 = false;  // past the edge Y = 0
  bool EdgeAtW = false;  // past the edge Y = W
  bool InNotch() const { return !End && !EdgeAt0 && !EdgeAtW; }
};
// `feature`: the points that bound it (a cut's corners, a hole's box). A
// number that is not a number leaves the rectangle.
TOverrun Overrun(std::span<const TPlanePoint> feature, double length, double width, double allowance);

}  // namespace trevona
