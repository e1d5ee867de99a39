#pragma once
// The free space beside an item of a room: from its far side to the next
// item on the same wall and level, or to the far corner less what a cabinet
// standing at that corner on the neighbouring wall takes of it.
#include <string>
#include <vector>

#include "room/Placement.h"
#include "room/RoomRecord.h"

namespace trevona {

enum class TRoomFamily { Cabinets, Furnishings };

struct TGapList {
  std::vector<double> Gaps;  // near sides of the items found beyond, in the order found
  double WallLength = 0;
  double Nearest = 0;  // the free space; 0 = nothing to show
};

// What measuring an entry leaves: the placement state loaded from it and
// the free space. For an island entry nothing is measured (Measured false).
struct TMeasure {
  bool Island = false;
  bool Measured = false;
  double DistanceA = 0;  // the entry's far side from its start end
  double DistanceB = 0;  // island only
  std::string Wall;
  bool Upper = false;
  bool FromLeft = true;
  double Width = 0;
  double CornerOffset = 0;
  TGapList GapList;
};

// How far a cabinet at the far corner of `wall` (the end away from the
// measured item's start end) reaches along it. Only a cabinet standing on
// the neighbouring wall within its depth of the corner it shares with
// `wall`, on the same level, counts; the last such entry wins.
double ComputeCornerOffset(const TRoomRecord& rooms, int room, std::string_view wall, bool fromLeft, bool upper);

// Measures entry m of the family in `room` of a room of the given size.
TMeasure MeasureEntry(const TRoomRecord& rooms, int room, TRoomFamily family, int m, const TRoomSize& size);

// The measure arrow beside the item, in the item's frame.
struct TMeasureArrow {
  bool Visible = false;
  double Length = 0;  // arrow height
  double Z = 0;
  double Free = 0;  // the length its text shows
};
TMeasureArrow MeasureArrowFor(double free, double width, bool fromLeft);

// The floor plan's two room arrows.
struct TFloorPlanArrows {
  double WidthLength = 0, WidthX = 0;  // FTWArrow1
  double DepthLength = 0, DepthZ = 0;  // LFDArrow1
};
TFloorPlanArrows FloorPlanRoomArrows(const TRoomSize& size);

}  // namespace trevona
