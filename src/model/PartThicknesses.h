#pragma once
// The part-thickness pass: before the layout runs, every part object takes
// its material thickness (CubeDepth) and, for frame members, its member
// width (CubeWidth) from the cabinet record, whether it will be shown or not;
// the corner-45 partition, an extrusion, takes its as its Height.
#include <array>
#include <span>

#include "cabinet/CabinetRecord.h"
#include "model/CabinetScene.h"

namespace trevona {

// The objects of one row: a single handle or a whole family.
using TPartSet = std::span<scene::TCube* const> (*)(const TCabinetScene&);

struct TThicknessRow {
  const char* Members;           // the row's objects, as they are named
  std::array<TPartSet, 12> Sets;  // unused slots are null
  int Thickness;                 // thk[] slot for CubeDepth
  int Width;                     // dims[] slot for CubeWidth, -1 for none
};

// The table the pass walks, in its order.
std::span<const TThicknessRow> PartThicknessTable();

// Sets CubeDepth and CubeWidth of every object of the table, rounding each
// record value to float once. A frameless cabinet's face widths must
// already have been tied to its carcass thicknesses (the frameless widths
// rule of the dimension editor runs first in the rebuild).
void SizePartThicknesses(const TCabinetScene& scene, const TCabinetRecord& record);

}  // namespace trevona
