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
  // The box of the cabinet's own parts as a room copy lays them out, in the
  // copy's frame. The first copy after a rebuild takes it and the copies
  // after it reuse it; the rebuild and whatever moves parts without one
  // (the explode, the drawers) let it go.
  std::optional<scene::TBox> RoomCopyBox;
};

}  // namespace trevona
