#include "room/RoomMeasures.h"

#include <algorithm>
#include <cmath>

namespace trevona {

namespace {

// One entry of either family as the measures see it.
struct TEntryView {
  std::string Wall;
  bool Island = false, Upper = false, FromLeft = false;
  double DistanceA = 0, DistanceB = 0, Width = 0, Height = 0;
  double Top = 0;  // Reveal of a cabinet, Elevation of a furnishing
};

TEntryView Entry(const TRoomRecord& r, int room, TRoomFamily family, int e) {
  TEntryView v;
  if (family == TRoomFamily::Cabinets) {
    v.Wall = r.Cab.Wall[e][room].Raw();
    v.Island = r.Cab.Island[e][room] == 1;
    v.Upper = r.Cab.Upper[e][room] == 1;
    v.FromLeft = r.Cab.FromLeft[e][room] == 1;
    v.DistanceA = r.Cab.DistanceA[e][room];
    v.DistanceB = r.Cab.DistanceB[e][room];
    v.Width = r.Cab.Width[e][room];
    v.Height = r.Cab.Height[e][room];
    v.Top = r.Cab.Reveal[e][room];
  } else {
    v.Wall = r.Furn.Wall[e][room].Raw();
    v.Island = r.Furn.Island[e][room] == 1;
    v.Upper = r.Furn.Upper[e][room] == 1;
    v.FromLeft = r.Furn.FromLeft[e][room] == 1;
    v.DistanceA = r.Furn.DistanceA[e][room];
    v.DistanceB = r.Furn.DistanceB[e][room];
    v.Width = r.Furn.Width[e][room];
    v.Height = r.Furn.Height[e][room];
    v.Top = r.Furn.Elevation[e][room];
  }
  return v;
}

int Count(const TRoomRecord& r, int room, TRoomFamily family) {
  return family == TRoomFamily::Cabinets ? r.Cabinets(room) : r.Furnishings(room);
}

// The four collectors: which list is searched for which measured family,
// and whether island entries of that list are passed over.
struct TCollector {
  TRoomFamily Measured;
  TRoomFamily Searched;
  bool SkipIslands;
};
constexpr TCollector kCollectors[] = {
    {TRoomFamily::Cabinets, TRoomFamily::Cabinets, true},        // CollectCabinetGapsFromCabinets
    {TRoomFamily::Cabinets, TRoomFamily::Furnishings, false},    // CollectCabinetGapsFromFurnish
    {TRoomFamily::Furnishings, TRoomFamily::Cabinets, false},    // CollectFurnishGapsFromCabinets
    {TRoomFamily::Furnishings, TRoomFamily::Furnishings, false}, // CollectFurnishGapsFromFurnish
};

}  // namespace

double ComputeCornerOffset(const TRoomRecord& rooms, int room, std::string_view text, bool fromLeft, bool upper) {
  auto wall = WallOf(text);
  if (!wall) return 0;
  // The far end of the measured wall, and the neighbouring wall there.
  const TWall far = fromLeft ? RightCornerWall(*wall) : LeftCornerWall(*wall);
  // The end of the neighbouring wall that meets the measured one.
  const bool cornerAtItsLeft = LeftCornerWall(far) == *wall;
  double offset = 0;
  for (int j = 0; j < rooms.Cabinets(room); ++j) {
    if (rooms.Cab.Wall[j][room].Raw() != WallText(far)) continue;
    if ((rooms.Cab.Upper[j][room] == 1) != upper) continue;
    if ((rooms.Cab.FromLeft[j][room] == 1) != cornerAtItsLeft) continue;
    if (rooms.Cab.DistanceA[j][room] > rooms.Cab.Depth[j][room] + TouchAllowance) continue;
    offset = rooms.Cab.Corner45[j][room] == 1 ? rooms.Cab.Width[j][room] : rooms.Cab.Depth[j][room];
  }
  return offset;
}

TMeasure MeasureEntry(const TRoomRecord& rooms, int room, TRoomFamily family, int m, const TRoomSize& size) {
  TMeasure out;
  if (room < 0 || room >= kRoomColumns) return out;
  const int rows = family == TRoomFamily::Cabinets ? kCabinetRows : kFurnishRows;
  if (m < 0 || m >= rows) return out;
  const TEntryView me = Entry(rooms, room, family, m);
  out.DistanceA = me.DistanceA + me.Width;
  out.FromLeft = me.FromLeft;
  out.Wall = me.Wall;
  out.Upper = me.Upper;
  out.Width = me.Width;
  if (me.Island) {
    out.Island = true;
    out.DistanceB = me.DistanceB;
    return out;
  }
  out.Measured = true;
  TGapList& list = out.GapList;
  list.WallLength = (out.Wall == "Front" || out.Wall == "Rear") ? size.Width : size.Depth;
  // A cabinet in the far corner shortens the wall for a furnishing as much
  // as for a cabinet.
  out.CornerOffset = ComputeCornerOffset(rooms, room, out.Wall, out.FromLeft, out.Upper);
  for (const TCollector& c : kCollectors) {
    if (c.Measured != family) continue;
    for (int j = 0; j < Count(rooms, room, c.Searched); ++j) {
      const TEntryView it = Entry(rooms, room, c.Searched, j);
      if (it.Wall != out.Wall) continue;
      if (c.SkipIslands && it.Island) continue;
      // Sides typed in millimetres meet only within a hair: a bottom on a
      // lower item's top, a neighbour's near side on the measured far side.
      if (it.Upper != out.Upper && !(it.Top - it.Height < me.Height - TouchAllowance)) continue;
      const double v = it.FromLeft == out.FromLeft ? it.DistanceA : list.WallLength - it.DistanceA - it.Width;
      if (v >= out.DistanceA - TouchAllowance) list.Gaps.push_back(v);
    }
  }
  if (!list.Gaps.empty()) list.Nearest = *std::min_element(list.Gaps.begin(), list.Gaps.end());
  if (list.Nearest == 0)
    list.Nearest = list.WallLength - out.CornerOffset - out.DistanceA;
  else
    list.Nearest -= out.DistanceA;
  // Touching leaves no space, and no arrow reading "0".
  if (std::abs(list.Nearest) <= TouchAllowance) list.Nearest = 0;
  return out;
}

TMeasureArrow MeasureArrowFor(double free, double width, bool fromLeft) {
  TMeasureArrow a;
  a.Free = free;
  if (free == 0) return a;
  a.Visible = true;
  a.Length = free - 1;
  a.Z = fromLeft ? -(free / 2 + width / 2) : free / 2 + width / 2;
  return a;
}

TFloorPlanArrows FloorPlanRoomArrows(const TRoomSize& size) {
  return {size.Width - 2, -size.Depth / 2 - 3, size.Depth - 2, size.Width / 2 + 3};
}

}  // namespace trevona
