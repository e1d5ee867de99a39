#pragma once
// The cut-list drivers: fixed sequences of part emitters. The order of a
// sequence is the order of the rows, of the part files in the parts list
// and of the milling positions that later parts draw from.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cutlist/DoorParts.h"
#include "cutlist/ListSource.h"
#include "cutlist/PartEmitter.h"
#include "model/CabinetRebuild.h"

namespace trevona {

// Which groups EmitGroupParts runs; a group runs only when its byte is 1.
// Program-wide: no run clears them.
struct TCutGroupFlags {
  std::uint8_t Body = 0;
  std::uint8_t FaceFrame = 0;
  std::uint8_t Drawers = 0;
  std::uint8_t Doors = 0;
  std::uint8_t DoorSizes = 0;
  bool operator==(const TCutGroupFlags&) const = default;
};

// The emit orders by member code. A code without a descriptor yet is an
// empty slot of its order.
const std::vector<std::string>& FaceFrameOrder();  // 50
const std::vector<std::string>& CarcassOrder();    // 90
const std::vector<std::string>& DrawerOrder();     // 210: ten families over the 21 drawer positions
const std::vector<std::string>& DoorSizeOrder();   // 9
const std::vector<std::string>& DoorOrder();       // 141, then the door mid parts
// The 21 drawer positions in emit order: 1A..4A, 1B..4B, 1C..4C, 1AP..3AP, 1BP..3BP, 1CP..3CP.
const std::vector<std::string>& DrawerOrderPositions();

class TCutListDriver {
 public:
  TCutListDriver(TEmitContext& context, TCutGroupFlags& flags);

  int ProjectSlot = 0;
  int ProjectListMode = 0;  // 1 in a project run: the project makes its own size check
  // The mid rails and mid stiles of multi-panel doors, after the frames.
  std::function<void(TEmitContext&)> EmitDoorMidParts = &trevona::EmitDoorMidParts;
  // What a run of the working cabinet is made from, kept with the rows it
  // starts; unset: the rows carry no source.
  std::function<TListSourcePtr()> RunSource;

  void EmitFaceFrameParts();
  void EmitCarcassParts();
  void EmitDrawerParts();
  void EmitDoorSizeParts();
  void EmitDoorParts();
  void EmitAllParts();
  void EmitGroupParts();
  // What the room judgement of the last run's cabinet does not make.
  const TUnmadeParts& Unmade() const { return Unmade_; }

 private:
  using TOrder = std::vector<const TPartDescriptor*>;
  void Reset(bool clearText);
  void Run(const TOrder& order);
  void RunDoors();
  // The sizes check of a cabinet run, and the drawing told the run is done.
  void EndRun();

  // The doors, drawers and rails of the cabinet in the context that cannot
  // be made (the room judgement), taken at the start of each run of its
  // parts.
  void TakeUnmade();
  TUnmadeParts Unmade_{};
  TEmitContext& Context_;
  TCutGroupFlags& Flags_;
};

}  // namespace trevona
