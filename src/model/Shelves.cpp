// Flat shelves of the lower and partition areas, and the 45-degree shelves
// of a corner-45 cabinet, spaced by one rule over the height of their area.
#include <algorithm>

#include "model/PartProcedures.h"

namespace trevona {

double ShelfY(int count, int n, double centre, double height, double thickness) {
  const double u = height / 3 / 2, t = thickness;
  switch (std::min(count, 4)) {
    case 1: return centre;
    case 2: return n == 1 ? centre - u - t / 2 : centre + u + t / 2;
    case 3:
      if (n == 1) return centre - 1.5 * u - t / 2;
      if (n == 2) return centre + 1.5 * u + t / 2;
      return centre;
    default:
      switch (n) {
        case 1: return centre - 1.75 * u - 1.25 * t;
        case 2: return centre + 1.75 * u + 1.25 * t;
        case 3: return centre + u / 1.75 + t / 2;
        default: return centre - u / 1.75 - t / 2;
      }
  }
}

TShelfArea ShelfArea(const TPartContext& c, int section, bool upper) {
  const TCabinetLayout& L = c.Layout;
  const double rd = RailDifferenceHalf(c);
  if (upper) return {L.UpperOpeningHeight[section], L.UpperDoorCentre[section] + rd};
  return {L.LowerOpeningHeight[section], L.LowerDoorCentre[section] - rd};
}

namespace {

using scene::TCube;

// Room for shelves under the drawers of a lower area: banked drawers share
// out all the height left below the others, and drawers whose openings add
// up to the whole area leave none.
bool LowerAreaOpen(const TPartContext& c, int section) {
  return c.Block(section)[SectionByte::BankedDrawers] == 0 && c.Layout.LowerOpeningHeight[section] > 0;
}

struct TShelfMember {
  std::string_view Procedure;
  TArea Area;
  int N;  // shown when the area's shelf count is at least N
};
constexpr TShelfMember kShelves[] = {
    {"SizeShelf1A", AreaA, 1},   {"SizeShelf2A", AreaA, 2},   {"SizeShelf3A", AreaA, 3},   {"SizeShelf4A", AreaA, 4},
    {"SizeShelf1B", AreaB, 1},   {"SizeShelf2B", AreaB, 2},   {"SizeShelf3B", AreaB, 3},   {"SizeShelf4B", AreaB, 4},
    {"SizeShelf1C", AreaC, 1},   {"SizeShelf2C", AreaC, 2},   {"SizeShelf3C", AreaC, 3},   {"SizeShelf4C", AreaC, 4},
    {"SizeShelf1AP", AreaAP, 1}, {"SizeShelf2AP", AreaAP, 2}, {"SizeShelf3AP", AreaAP, 3}, {"SizeShelf4AP", AreaAP, 4},
    {"SizeShelf1BP", AreaBP, 1}, {"SizeShelf2BP", AreaBP, 2}, {"SizeShelf3BP", AreaBP, 3}, {"SizeShelf4BP", AreaBP, 4},
    {"SizeShelf1CP", AreaCP, 1}, {"SizeShelf2CP", AreaCP, 2}, {"SizeShelf3CP", AreaCP, 3}, {"SizeShelf4CP", AreaCP, 4},
};

void SizeShelf(const TPartContext& c, int member) {
  const TShelfMember& m = kShelves[member];
  const TCabinetLayout& L = c.Layout;
  const bool upper = m.Area >= AreaAP;
  const int s = upper ? int(m.Area) - 3 : int(m.Area);
  TCube& shelf = *c.Scene.Shelf[std::size_t(ShelfIndex(m.N, m.Area))];
  const int count = c.Block(s)[upper ? SectionByte::UpperShelves : SectionByte::LowerShelves];
  bool gate = count >= m.N && c.HasSection(s);
  if (upper) {
    // Partition drawers stand side by side over the whole area's height.
    gate = gate && !c.Corner45() && c.Block(s)[SectionByte::UpperDrawers] == 0;
    if (m.Area == AreaAP && m.N == 1) gate = gate && L.HasPartition[0] == 1;
  } else {
    gate = gate && L.ShelvesAllowed[s] == 1 && LowerAreaOpen(c, s);
  }
  if (!gate) {
    shelf.Visible = false;
    return;
  }
  const double f = L.FaceFrameThickness, b = upper ? 0.0 : L.BlindPanelThickness[s], k = InteriorBackAllowance(c);
  shelf.CubeWidth = float(L.FaceDepth - f - b - k);
  shelf.SetPosition(0, -f / 2 - b / 2 + k / 2);
  // Span and position take the same neighbours, so both ends of the shelf
  // meet the inner faces whatever the left side is made of.
  const TSpanNeighbours n = SectionNeighbours(c, s, !upper && c.Corner45());
  shelf.CubeHeight = float(n.Span());
  const TShelfArea area = ShelfArea(c, s, upper);
  shelf.SetPosition(1, ShelfY(count, m.N, area.Centre, area.Height, shelf.CubeDepth));
  shelf.SetPosition(2, n.LeftAlignedZ(shelf.CubeHeight));
  shelf.Visible = true;
}

std::vector<TPartProcedure> BuildProcedures() {
  std::vector<TPartProcedure> p;
  AddPartFamily(p, kShelves, SizeShelf);
  return p;
}

}  // namespace

std::span<const TPartProcedure> ShelfProcedures() {
  static const std::vector<TPartProcedure> procedures = BuildProcedures();
  return procedures;
}

}  // namespace trevona
