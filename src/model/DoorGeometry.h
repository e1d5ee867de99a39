#pragma once
// The geometry of one door, shared by the model builders of the lower doors,
// the doors over the pull-outs and the partition-area doors, and by the cut
// list that measures them: the door's outline, the rectangles of its panel,
// rails and stiles inside that outline, and the spacing of the mid rails and
// mid stiles of a divided door.
//
// Coordinates are those of the door group: Z across (+Z is the cabinet's
// left), Y up. Everything is computed in double; the builders round once
// when they store into a cube.
#include <array>
#include <cstdint>

namespace trevona {

// A rectangle in the door's plane: its centre and extents.
struct TDoorRect {
  double Z = 0, Y = 0;            // centre
  double Across = 0, Height = 0;  // extent along Z and along Y
  double Left() const { return Z + Across / 2; }  // +Z edge
  double Right() const { return Z - Across / 2; }
  double Top() const { return Y + Height / 2; }
  double Bottom() const { return Y - Height / 2; }
};

// The outline of a door from its four edges (left is the +Z edge).
TDoorRect RectFromEdges(double left, double right, double top, double bottom);

// How the doors of a cabinet are fitted: overlay (lapping the face frame,
// mullions and door mullions) or inset (inside the opening, smaller by the
// inset on every side).
struct TDoorFit {
  bool Inset = false;        // Milling "Inset Doors"
  bool MullionDoor = false;  // Parts "Mullion Door": every door laps a door mullion
  double OverlayW = 0;       // "Overlay Door Width"
  double OverlayH = 0;       // "Overlay Door Height"
  double InsetGap = 0;       // "Inset Door Panels"
};

// A run of doors side by side in one opening: door n owns a cell `Cell`
// wide; the cells start at the +Z edge `Edge` and are `Gap` apart.
struct TDoorRun {
  double Edge = 0;
  double Cell = 0;
  double Gap = 0;
  double CentreY = 0;  // vertical centre of the opening
  double Height = 0;   // height of the opening
  int Count = 0;       // doors in the run
};

// Outline of door n (from 1) of a run. An overlay door laps its outer edges
// (the first door's left, the last door's right) by the overlay width and,
// with door mullions, both edges; inset doors sit inside their cell.
TDoorRect RunDoorOutline(const TDoorRun& run, int n, const TDoorFit& fit);

// The doors over the pull-outs: one door centred on the section, or two
// (n = 5 left, n = 6 right) whose cells start Gap / 2 from the centre and
// which share the width allowance, each on its outer side only.
struct TPullOutRun {
  double CentreZ = 0;  // across centre of the section's opening
  double Cell = 0;     // one door's share of the width
  double Gap = 0;      // "Double Door Space"
  double CentreY = 0;
  double Height = 0;
  int Count = 0;       // 1 or 2
  double AllowW = 0;   // door width less cell width (negative for inset doors)
  double AllowH = 0;
};
TDoorRect PullOutDoorOutline(const TPullOutRun& run, int n);

// Member widths of a frame-and-panel door: stiles across, rails vertically.
struct TDoorFrame {
  bool Raised = false;     // Parts "Raised Door"
  double StileLeft = 0, StileRight = 0, RailTop = 0, RailBottom = 0;
};

// The members of one door. A flat door is its panel; a raised door has two
// stiles the full height of the outline at its side edges, two rails between
// the stiles at its top and bottom edges, and the panel in the opening they
// leave. Together they cover the outline exactly, without overlap.
struct TDoorMembers {
  TDoorRect Outline;
  TDoorRect Panel, TRail, BRail, LStile, RStile;  // frame members only when Raised
};
TDoorMembers DoorMembers(const TDoorRect& outline, const TDoorFrame& frame);

// NumberPanels as the builders use it: 1 to 4 panels (at most three mid
// members of each kind, the rows of the offset tables). A record the loader
// did not clamp cannot ask for more.
constexpr int kMaxDoorPanels = 4;
constexpr int kMaxMidMembers = kMaxDoorPanels - 1;
int DoorPanelCount(std::int32_t numberPanels);

// A divided door: `Inner` (the panel opening's height for mid rails, its
// width for mid stiles) split into equal panels by members `MidWidth` wide.
// Offsets are the members' centres from the middle of the opening, first
// member nearest the top (rails) or the left (stiles), rounded to float as
// a cube stores them; each member starts below (or right of) the stored
// position of the one before.
struct TDoorDivision {
  int Panels = 1;
  int Members = 0;         // Panels - 1
  double Inner = 0;
  double Share = 0;        // Inner / Panels
  double PanelExtent = 0;  // (Inner - Members x MidWidth) / Panels
  std::array<float, kMaxMidMembers> Offsets{};
};
// `memberWidth` is the width stored on the member template (the same
// dimension as midWidth, in float).
TDoorDivision DivideDoor(double inner, std::int32_t numberPanels, double midWidth, float memberWidth);

}  // namespace trevona
