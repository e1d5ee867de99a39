#pragma once
// Shared state of the model builder: the layout of the last rebuild and the
// program-wide settings that the builders, the view and the editors share.
// None of it is saved with a cabinet.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/CabinetLayout.h"
#include "platform/scene/Scene.h"

namespace trevona {

// Where a cabinet's parts stand in the plan, in its own frame: the box of
// them, and how far they reach along the plan's diagonals, as the furthest
// X + Z, -X + Z, -X - Z and X - Z of any of their corners: a corner cut
// across stands back from the box's corner there.
struct TPartsOutline {
  scene::TBox Box;
  std::array<double, 4> Diagonals{};
};

struct TModelState {
  TCabinetLayout Layout;
  // SelectedSection and SectionCount live in the editor state (TEditorState).
  int ActiveSection = 1;    // section the interior editor last worked on
  double PartDimArrowOffset = 1.5;
  double ExplodeOffset = 0;
  double RoomWidth = 216, RoomDepth = 180, RoomHeight = 96;
  double DimArrowRadius = 0.1;
  std::array<std::string_view, 2> UnfinishedMaterialWords{"ply", "mdf"};
  // Running numbers in the names of the run-time mid rails and mid stiles.
  std::int32_t MDoorRailCount = 0;
  std::int32_t MDoorStileCount = 0;
  // The outline of the cabinet's own parts as a room copy lays them out, in
  // the copy's frame. The first copy after a rebuild takes it and the
  // copies after it reuse it; the rebuild and whatever moves parts without
  // one (the explode, the drawers) let it go.
  std::optional<TPartsOutline> RoomCopyShape;
};

}  // namespace trevona
