#pragma once
// Plane geometry of a part drawing: is an outline a simple polygon, and does
// a hole or a cut stay on the part. Outlines are closed: a last vertex equal
// to the first is only the closing point.
#include <span>
#include <vector>

namespace trevona {

struct TPlanePoint {
  double X = 0, Y = 0;
};

// The outline without repeated vertices, without its closing vertex and
// without the middle points of straight runs.
std::vector<TPlanePoint> CleanOutline(std::span<const TPlanePoint> outline);

// At least three corners, no edge running back over the one before it, no
// two edges that are not neighbours meeting.
bool IsSimpleOutline(std::span<const TPlanePoint> outline);

// Inside or on the boundary (within `tolerance`).
bool InsideOutline(std::span<const TPlanePoint> outline, TPlanePoint p, double tolerance = 1e-7);

// Euclidean distance from p to the nearest edge.
double DistanceToOutline(std::span<const TPlanePoint> outline, TPlanePoint p);

// A hole of `radius` lies wholly on the part.
bool CircleInsideOutline(std::span<const TPlanePoint> outline, TPlanePoint centre, double radius);

// A cut (a closed polygon) stays within `overcut` of the part, measured
// along X and along Y: a router cut may run out past an edge by half its bit.
bool CutInsideOutline(std::span<const TPlanePoint> outline, std::span<const TPlanePoint> cut, double overcut);

}  // namespace trevona
