/*
 * Gives every part object of the scene its stock thickness and, for frame and door members, its
 * member width, by walking one fixed table. Each row pairs the sets of objects it covers, reached
 * through member pointers of the scene, with a slot of the record's thickness list and an optional
 * slot of its dimension list. SizePartThicknesses reads the two values once per row and writes
 * them into every object of every set. It then gives the corner-45 partition its thickness as a
 * height.
 */
#include "model/PartThicknesses.h"

#include <type_traits>

namespace trevona {

namespace {

using scene::TCube;

// Turns one member of the scene into the span the pass walks. A lone handle becomes a span of one
// over the member itself, and a family becomes its whole container. The span points into the
// scene, so it sees the handles as they stand when the pass runs.
template <auto Member>
std::span<TCube* const> Set(const TCabinetScene& s) {
  const auto& m = s.*Member;
  if constexpr (std::is_same_v<std::remove_cvref_t<decltype(m)>, TCube*>)
    return {&m, 1};
  else
    return {m.data(), m.size()};
}

using S = TCabinetScene;

// Slots left out of a row's Sets are value-initialised to null, and the first null ends the walk
// of that row. A row with Width -1 leaves CubeWidth untouched. For example, the mullion row sets
// CubeDepth to thk[7] and CubeWidth to dims[13] on both mullions.
const TThicknessRow kRows[] = {
    {"NailerA, NailerB", {Set<&S::NailerA>, Set<&S::NailerB>}, 5, 37},
    {"BPanel", {Set<&S::BPanel>}, 10, -1},
    {"FCarc, RCarc", {Set<&S::FCarc>, Set<&S::RCarc>}, 9, 46},
    {"CTop", {Set<&S::CTop>}, 0, -1},
    {"CBott", {Set<&S::CBott>}, 1, -1},
    {"CBackA, CBackB", {Set<&S::CBackA>, Set<&S::CBackB>}, 4, -1},
    {"LSide", {Set<&S::LSide>}, 2, -1},
    {"RSide", {Set<&S::RSide>}, 3, -1},
    {"DividerA, DividerB, DwDiv{n}{S}, PartitionA-C, PartDivA, PartDivB, DwRunL, DwRunR, DwRunPL, DwRunPR, DwPart{n}{S}",
     {Set<&S::DividerA>, Set<&S::DividerB>, Set<&S::DwDiv>, Set<&S::Partition>, Set<&S::PartDivA>,
      Set<&S::PartDivB>, Set<&S::DwRunL>, Set<&S::DwRunR>, Set<&S::DwRunPL>, Set<&S::DwRunPR>, Set<&S::DwPart>},
     13, -1},
    {"Shelf{n}{S}", {Set<&S::Shelf>}, 8, -1},
    {"MullionA, MullionB", {Set<&S::Mullion>}, 7, 13},
    {"DrMull{n}{S}", {Set<&S::DrMull>}, 7, 43},
    {"DwMull{n}{S}", {Set<&S::DwMull>}, 7, 68},
    {"LScribeStile, RScribeStile", {Set<&S::LScribeStile>, Set<&S::RScribeStile>}, 7, 6},
    {"LStile", {Set<&S::LStile>}, 7, 6},
    {"RStile", {Set<&S::RStile>}, 7, 5},
    {"TRail", {Set<&S::TRail>}, 7, 7},
    {"BRail", {Set<&S::BRail>}, 7, 8},
    {"MidRail{n}{S}", {Set<&S::MidRail>}, 7, -1},  // the layout sets their width
    {"PRailA-C", {Set<&S::PRail>}, 7, 35},
    {"TKickA, TKickB, TKickC, RSleep, LSleep",
     {Set<&S::TKickA>, Set<&S::TKickB>, Set<&S::TKickC>, Set<&S::RSleep>, Set<&S::LSleep>}, 6, -1},
    {"RSleepA", {Set<&S::RSleepA>}, 3, -1},
    {"LSleepA", {Set<&S::LSleepA>}, 2, -1},
    {"Face{n}{S}", {Set<&S::DrawerFace>}, 18, -1},
    {"Front{n}{S}", {Set<&S::Front>}, 14, -1},
    {"Back{n}{S}", {Set<&S::Back>}, 15, -1},
    {"LSide{n}{S}, RSide{n}{S}", {Set<&S::DrawerLSide>, Set<&S::DrawerRSide>}, 16, -1},
    {"Bott{n}{S}", {Set<&S::Bott>}, 17, -1},
    {"TFRail{n}{S}, BFRail{n}{S}", {Set<&S::TFRail>, Set<&S::BFRail>}, 19, 93},
    {"RFStile{n}{S}, LFStile{n}{S}", {Set<&S::RFStile>, Set<&S::LFStile>}, 19, 99},
    {"Panel{n}{S}", {Set<&S::Panel>}, 21, -1},
    {"MRail, MStile", {Set<&S::MRail>, Set<&S::MStile>}, 20, 44},
    {"TRail{n}{S}", {Set<&S::DoorTRail>}, 20, 40},
    {"BRail{n}{S}", {Set<&S::DoorBRail>}, 20, 41},
    {"LStile{n}{S}", {Set<&S::DoorLStile>}, 20, 38},
    {"RStile{n}{S}", {Set<&S::DoorRStile>}, 20, 39},
    {"BackARStile, BackBRStile", {Set<&S::BackARStile>, Set<&S::BackBRStile>}, 12, 84},
    {"BackALStile, BackBLStile", {Set<&S::BackALStile>, Set<&S::BackBLStile>}, 12, 83},
    {"BackATRail, BackBTRail", {Set<&S::BackATRail>, Set<&S::BackBTRail>}, 12, 85},
    {"BackABRail, BackBBRail", {Set<&S::BackABRail>, Set<&S::BackBBRail>}, 12, 86},
    {"LSideRStile, RSideLStile", {Set<&S::LSideRStile>, Set<&S::RSideLStile>}, 11, 80},
    {"LSideLStile, RSideRStile", {Set<&S::LSideLStile>, Set<&S::RSideRStile>}, 11, 79},
    {"LSideTRail, RSideTRail", {Set<&S::LSideTRail>, Set<&S::RSideTRail>}, 11, 81},
    {"LSideBRail, RSideBRail", {Set<&S::LSideBRail>, Set<&S::RSideBRail>}, 11, 82},
};

}  // namespace

std::span<const TThicknessRow> PartThicknessTable() { return kRows; }

void SizePartThicknesses(const TCabinetScene& scene, const TCabinetRecord& record) {
  for (const TThicknessRow& row : kRows) {
    // Converted once per row, so every object of the row gets the very same float.
    float depth = float(record.thk[row.Thickness]);
    bool hasWidth = row.Width >= 0;
    float width = hasWidth ? float(record.dims[row.Width]) : 0.0f;
    for (TPartSet set : row.Sets) {
      // Sets are packed from the front, so nothing follows the first null slot.
      if (!set) break;
      for (TCube* cube : set(scene)) {
        cube->CubeDepth = depth;
        if (hasWidth) cube->CubeWidth = width;
      }
    }
  }
  // The corner-45 partition is an extrusion standing on the partition
  // rail's centre line, as thick as the partitions' stock: the cut list
  // reads its thickness here. (The corner top, bottom and shelves are placed
  // by their fixed height and keep it.)
  if (scene.CXPartition) scene.CXPartition->Height = float(record.thk[Category::PartitionsDividers]);
}

}  // namespace trevona
