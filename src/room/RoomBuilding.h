#pragma once
// The room built from its record: every cabinet entry loaded from its
// project slot, built, copied into a slot and placed; every furnishing
// entry placed; the edited cabinet's copy renewed; undo of the last item,
// the refreshes and the room view's switches (dimensions, openings, the
// current wall). The room's state is the room designer's.
#include <array>
#include <set>
#include <string>

#include "room/RoomScene.h"

namespace trevona {

class TCabForm;
struct TRoomCabinetSize;

class TRoomBuilding {
 public:
  explicit TRoomBuilding(TCabForm& form) : Form_(form) {}

  bool RoomGrain = false;     // "Room Uses Grain"
  std::string GrainSelected;  // the grain chosen in the wood list
  int RoomCabinetNo = 1;
  int ProjectSlot = 0;
  std::array<std::string, 20> CabinetHints;  // the name shown over each cabinet slot

  void BuildRoomCabinets();
  void BuildRoomFurnish();
  // The copy of the project's cabinet of that file name renewed in the
  // current room, built as the project now holds it; a cabinet with no entry
  // there, or none in the project, leaves the room as it was.
  void RebuildRoomCabinet(const std::string& cabinetFile);
  // Every shown cabinet of the current room copied again where it stands,
  // from its project cabinet as it builds now (its texts in the unit mode
  // in force); the placement state and the shown measures stay.
  void CopyRoomCabinetsAgain();
  // The highest shown item of the family goes; false when none is shown.
  bool UndoLast(TSlotFamily family);
  bool UndoLastCabinet() { return UndoLast(TSlotFamily::Cabinet); }
  bool UndoLastFurnish() { return UndoLast(TSlotFamily::Furnish); }
  void RefreshRoom();
  void RefreshRoomFurnish();
  void HighlightCurrentWall();
  // The mark moved to CurrentWall when a wall is marked now; a room that
  // marks none (its dimensions hidden) stays unmarked.
  void MoveWallMark();
  void ShowRoomDims(bool viewDims);
  void ShowRoomOpenings(bool openingsView);
  // A newly read room file reports its missing cabinets again.
  void ForgetReportedMissing() { ReportedMissing_.clear(); }

 private:
  void LevelAndStoreCabinetEntry(int e, const TRoomCabinetSize& size);
  std::set<std::string> ReportedMissing_;
  TCabForm& Form_;
};

}  // namespace trevona
