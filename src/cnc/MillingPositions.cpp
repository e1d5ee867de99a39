/*
 * Records where each dado and drawer-slide hole of a cabinet falls on the panels that carry it, as
 * a distance from the panel's reference (side or divider half-height, top/bottom half-width) minus
 * the part's scene coordinate. Each writer first rejects out-of-range section, shelf, drawer or
 * divider numbers and then writes nothing. SectionDadoFaces and DadoFaceReference together turn a
 * section into the two panel faces it touches and their reference heights. The slide writers fill
 * either the lower-drawer table or the partition-area fields, which SlideEntry exposes as one flat
 * table of 42.
 */
#include "cnc/MillingPositions.h"

#include <algorithm>

namespace trevona {

// Out-of-range indices clamp to the nearest end (-5 reads entry 0, 99 reads entry 41). Index 13
// maps to SlidePositions[3][1]; index 30 maps to PartitionSlideDrawerDividers[1][1].
double& TMillingPositions::SlideEntry(int index) {
  index = std::clamp(index, 0, 41);
  if (index < 24) return SlidePositions[index / 4][index % 4];
  if (index == 24) return PartitionSlideLeft;
  if (index == 25) return PartitionSlideRight;
  if (index < 38) return PartitionSlideDrawerDividers[(index - 26) / 3][(index - 26) % 3];
  return PartitionSlideDividers[index - 38];
}

// Value-initialising resets every field, through its default member initializer, to 0, the "no
// part" mark.
void ClearMillingPositions(TMillingPositions& m) { m = TMillingPositions{}; }

void ClearSlidePositions(TMillingPositions& m) {
  // The partition-area slide fields keep their values.
  for (auto& row : m.SlidePositions) std::fill(std::begin(row), std::end(row), 0.0);
}

// Section 0 with one section gives LeftSide and RightSideOneSection. Any section above 1, or a
// negative one, falls to the third-section pair, so callers check the section first.
TFacePair SectionDadoFaces(int section, int sectionCount) {
  switch (section) {
    case 0:
      return {DadoFace::LeftSide, sectionCount == 1 ? DadoFace::RightSideOneSection : DadoFace::DividerALeft};
    case 1:
      return {DadoFace::DividerARight, sectionCount == 2 ? DadoFace::RightSideTwoSections : DadoFace::DividerBLeft};
    default:
      return {DadoFace::DividerBRight, DadoFace::RightSideThreeSections};
  }
}

// Every face not listed, meaning divider B's two faces, takes the second divider's height.
double DadoFaceReference(int face, const TCabinetLayout& layout) {
  switch (face) {
    case DadoFace::LeftSide:
    case DadoFace::RightSideOneSection:
    case DadoFace::RightSideTwoSections:
    case DadoFace::RightSideThreeSections:
      return layout.SideHalfHeight;
    case DadoFace::DividerALeft:
    case DadoFace::DividerARight:
      return layout.BoxDividerHalfHeight[0];
    default:
      return layout.BoxDividerHalfHeight[1];
  }
}

// Shelf 1 maps to column 3 and shelves 2-4 to 0-2; lower shelves add 4, so lower shelf 1 is column
// 7. Shelf numbers outside 1-4 are clamped, but WriteShelfDado rejects them first.
int ShelfDadoColumn(bool partitionArea, int shelf) {
  // Shelves 2, 3, 4 come first, shelf 1 last.
  const int column = shelf == 1 ? 3 : std::clamp(shelf, 2, 4) - 2;
  return partitionArea ? column : 4 + column;
}

namespace {
bool ValidSection(int section) { return section >= 0 && section < kSections; }
}  // namespace

void WriteShelfDado(TMillingPositions& m, const TCabinetLayout& layout, int section, int sectionCount,
                    bool partitionArea, int shelf, double y) {
  if (!ValidSection(section) || shelf < 1 || shelf > 4) return;
  const int column = ShelfDadoColumn(partitionArea, shelf);
  const TFacePair faces = SectionDadoFaces(section, sectionCount);
  // With SideHalfHeight 30 and y 12, both faces store 18.
  for (int face : {faces.First, faces.Second}) m.ShelfDados[face][column] = DadoFaceReference(face, layout) - y;
}

void WritePartitionDado(TMillingPositions& m, const TCabinetLayout& layout, int section, int sectionCount,
                        int entry, double y) {
  if (!ValidSection(section) || entry < 0 || entry > 4) return;
  const TFacePair faces = SectionDadoFaces(section, sectionCount);
  for (int face : {faces.First, faces.Second}) m.PartitionDados[face][entry] = DadoFaceReference(face, layout) - y;
}

void WriteTopDado(TMillingPositions& m, const TCabinetLayout& layout, bool dadoTop, double y) {
  if (!dadoTop) return;
  // Rows 0 and 1 are the left and right sides, so the top writes both at once.
  m.TopBottomDados[0][0] = m.TopBottomDados[1][0] = layout.SideHalfHeight - y;
}

void WriteBottomDado(TMillingPositions& m, const TCabinetLayout& layout, double y) {
  m.TopBottomDados[0][1] = m.TopBottomDados[1][1] = layout.SideHalfHeight - y;
}

void WriteDividerDado(TMillingPositions& m, const TCabinetLayout& layout, int divider, double z) {
  if (divider < 0 || divider > 1) return;
  // The top panel and the bottom panel each measure from their own half-width.
  m.DividerDados[0][divider] = layout.TopHalfWidth - z;
  m.DividerDados[1][divider] = layout.BottomHalfWidth - z;
}

void WriteDrawerDividerDado(TMillingPositions& m, const TCabinetLayout& layout, int section, int k, double z) {
  if (!ValidSection(section) || k < 1 || k > 2) return;
  // Section 2 with k 2 gives 5, the last of the 6 columns.
  const int i = 2 * section + k - 1;
  m.DrawerDividerDados[0][i] = layout.TopHalfWidth - z;
  m.DrawerDividerDados[1][i] = layout.PartitionLeftEnd[section] - z;
}

void WriteLowerSlide(TMillingPositions& m, const TCabinetLayout& layout, int section, int sectionCount, int drawer,
                     bool rightSide, double y) {
  if (!ValidSection(section) || drawer < 1 || drawer > 4) return;
  const double side = layout.SideHalfHeight - y;
  const double dividerA = layout.BoxDividerHalfHeight[0] - y, dividerB = layout.BoxDividerHalfHeight[1] - y;
  double* column = nullptr;
  double value = 0;
  if (!rightSide) {
    // On its left, a section meets the left side, then divider A's right face, then divider B's
    // right face.
    static constexpr int kLeftFace[] = {SlideFace::LeftSide, SlideFace::DividerARight, SlideFace::DividerBRight};
    column = m.SlidePositions[kLeftFace[section]];
    value = section == 0 ? side : section == 1 ? dividerA : dividerB;
  } else if (section == 2 || sectionCount == section + 1) {
    // The section beside the cabinet's right side.
    column = m.SlidePositions[SlideFace::RightSide];
    value = side;
  } else {
    // A section that is not rightmost ends at the left face of the next divider.
    column = m.SlidePositions[section == 0 ? SlideFace::DividerALeft : SlideFace::DividerBLeft];
    value = section == 0 ? dividerA : dividerB;
  }
  // Drawer n fills column n-1.
  column[drawer - 1] = value;
}

void WritePartitionSlide(TMillingPositions& m, const TCabinetLayout& layout, int section, int sectionCount,
                         int drawerCount, int drawer, bool rightSide, double y) {
  if (!ValidSection(section) || drawer < 1 || drawer > 3) return;
  const int s = section;
  // Drawer dividers reach the carcass top; box dividers end where they are built.
  const double side = layout.SideHalfHeight - y, divider = layout.DividerHalfHeight - y;
  const double dividerA = layout.BoxDividerHalfHeight[0] - y, dividerB = layout.BoxDividerHalfHeight[1] - y;
  if (!rightSide) {
    if (drawer == 1) {
      if (section == 0)
        m.PartitionSlideLeft = side;
      else
        m.PartitionSlideDividers[section == 1 ? 1 : 3] = section == 1 ? dividerA : dividerB;
    } else {
      // Drawers 2 and 3 sit to the right of drawer divider 1 or 2, so they use that divider's
      // right face (row 1 or 3).
      m.PartitionSlideDrawerDividers[drawer == 2 ? 1 : 3][s] = divider;
    }
    return;
  }
  // With drawerCount 3, drawer 2's right side meets drawer divider 2's left face, row 2.
  if (drawer < drawerCount) {
    m.PartitionSlideDrawerDividers[drawer == 1 ? 0 : 2][s] = divider;
    return;
  }
  // The last drawer of the area: beside the right side or the next divider.
  if (section == 2 || sectionCount == section + 1)
    m.PartitionSlideRight = side;
  else
    m.PartitionSlideDividers[section == 0 ? 0 : 2] = section == 0 ? dividerA : dividerB;
}

}  // namespace trevona
