// The 45-degree interior parts of a corner-45 cabinet: the partition and
// the shelves of section A, pentagons of the same outline as the corner-45
// bottom and top. Each shown part records the outline's two sizes for the
// cut list.
#include "model/Corner45Outline.h"
#include "model/PartProcedures.h"

namespace trevona {

namespace {

struct TCorner45ShelfMember {
  std::string_view Procedure;
  bool Upper;  // partition area of section A
  int N;
};
constexpr TCorner45ShelfMember kCorner45Shelves[] = {
    {"SizeCXShelf1A", false, 1}, {"SizeCXShelf2A", false, 2}, {"SizeCXShelf3A", false, 3}, {"SizeCXShelf4A", false, 4},
    {"SizeCXShelf1AP", true, 1}, {"SizeCXShelf2AP", true, 2}, {"SizeCXShelf3AP", true, 3}, {"SizeCXShelf4AP", true, 4},
};

// Outline, X and Z shared with the corner-45 bottom and top; the outline's
// wall length and depth go to the layout.
void PlaceCorner45Panel(const TPartContext& c, scene::TExtrusionSolid& panel) {
  TCabinetLayout& L = c.Layout;
  const auto& d = c.Cabinet.dims;
  const double a = L.FaceDepth - L.FaceFrameThickness - L.BackThickness - L.ScribeBack - 0.0625;
  const double b = d[Dim::CabinetWidth] - L.LeftSideThickness - L.BackThickness - L.ScribeBack;
  const TCorner45Outline outline = SetCorner45Outline(panel, a, b);
  L.Corner45Diagonal[1] = outline.A;
  L.Corner45Diagonal[0] = outline.B;
  panel.SetPosition(0, d[Dim::CabinetWidth] / 2 - L.FaceDepth / 2 - (L.LeftSideThickness - L.BackThickness) / 2 + L.ScribeBack / 2);
  panel.SetPosition(2, L.FaceFrameThickness / 2 - L.BackThickness / 2 - L.ScribeBack / 2);
}

void SizeCXPartition(const TPartContext& c, int) {
  const TCabinetLayout& L = c.Layout;
  scene::TExtrusionSolid& part = *c.Scene.CXPartition;
  bool anyPartition = false;
  for (int s = 0; s < 3; ++s) anyPartition |= c.Block(s)[SectionByte::Partition] != 0;
  if (c.Cabinet.Parts[PartsItem::Partitions] != 1 || !anyPartition || !c.Corner45()) {
    part.Visible = false;
    return;
  }
  PlaceCorner45Panel(c, part);
  part.SetPosition(1, PartitionRailY(c, 0, c.Scene.PRail[0]->CubeWidth, L.UpperOpeningHeight[0]));
  part.Visible = true;
}

void SizeCorner45Shelf(const TPartContext& c, int member) {
  const TCorner45ShelfMember& m = kCorner45Shelves[member];
  const TCabinetLayout& L = c.Layout;
  scene::TExtrusionSolid& shelf = *c.Scene.CXShelf[std::size_t(member)];
  const int count = c.Block(0)[m.Upper ? SectionByte::UpperShelves : SectionByte::LowerShelves];
  bool gate = c.Corner45() && count >= m.N;
  if (!m.Upper) gate = gate && L.Corner45ShelvesAllowed == 1;
  if (!gate) {
    shelf.Visible = false;
    return;
  }
  PlaceCorner45Panel(c, shelf);
  // Spaced with the thickness of the flat shelf of the same number.
  const double t = c.Scene.Shelf[std::size_t(ShelfIndex(m.N, AreaA))]->CubeDepth;
  const TShelfArea area = ShelfArea(c, 0, m.Upper);
  shelf.SetPosition(1, ShelfY(count, m.N, area.Centre, area.Height, t));
  shelf.Visible = true;
}

std::vector<TPartProcedure> BuildProcedures() {
  std::vector<TPartProcedure> p = {{"SizeCXPartition", SizeCXPartition, 0}};
  AddPartFamily(p, kCorner45Shelves, SizeCorner45Shelf);
  return p;
}

}  // namespace

std::span<const TPartProcedure> Corner45InteriorProcedures() {
  static const std::vector<TPartProcedure> procedures = BuildProcedures();
  return procedures;
}

}  // namespace trevona
