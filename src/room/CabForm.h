#pragma once
// The room designer's routines. A plain class, never shown.
#include "model/DividedDoorTables.h"

namespace trevona {
class TCabForm {
 public:
  TCabForm() = default;

  // Where the mid rails and mid stiles of divided doors stood after the last
  // rebuild; the door builders fill them, the room copy reads them.
  TDividedDoorTables DividedDoors;
  void ResetDividedDoorCounts() { DividedDoors.ResetDividedDoorCounts(); }
};
}  // namespace trevona
