#pragma once
// The placing of the room's items: the Position tab's commands (a project
// cabinet set in the room, its distances, elevate and reveal, its turn and
// the island toggle, undo and clearing), the current cabinet or furnishing
// slot placed against a wall or as an island and raised to its level, a
// stored cabinet entry placed again, and the pick box with its move and
// delete. The room's state is the room designer's.
#include <optional>
#include <string>

#include "room/RoomScene.h"

namespace trevona {

class TCabForm;
struct TRoomCabinetSize;

// How a pick box was closed.
enum class TPickAnswer { None, Move, Measure, Delete };

class TRoomPlacing {
 public:
  explicit TRoomPlacing(TCabForm& form) : Form_(form) {}

  std::string ElevateText = "15", RevealText = "90";  // the Elevate and Reveal edits
  // ElevateDepth and RevealHeight into their edits' texts, as lengths.
  void ShowLevelTexts();

  // ---- the Position and Furnish tabs ----
  // The project cabinet chosen in the list (project slot chosenSlot) placed
  // in the current room as the editor shows it (slot editedSlot). Refused
  // with a warning, nothing changed, when a room holds its name already or
  // every cabinet slot is taken.
  bool SetCabinetClick(int chosenSlot, int editedSlot, int positionIndex, double modelTurn);
  // Undo of the last cabinet or furnishing, and clearing all of them from
  // the room, each after its question.
  bool UndoSetClick(TSlotFamily family, bool projectOpen);
  // A click on a distance, elevate or reveal edit: the length input, then,
  // for the project cabinet chosen (slot chosenSlot) when it stands in the
  // current room, its entry changed and its copy renewed. Distances renew
  // only from the Position tab. Returns the name of the placed cabinet the
  // edit moved, empty when none moved.
  enum class TPlacementEdit { PositionA, PositionB, Elevate, Reveal };
  std::string PlacementEditClick(TPlacementEdit edit, int chosenSlot, bool projectCabinetLoaded,
                                 bool positionTabActive);
  bool ClearRoomClick(TSlotFamily family, bool projectOpen);
  // The model's turn kept in the current room's entry of the project
  // cabinet in slot positionSlot, in memory (the next room write saves it).
  // False when the current room holds no entry of it: nothing is stored.
  bool StoreCabinetTurn(int positionSlot, double modelTurn);
  // The Island toggle, just moved to Placement.Island; modelTurn becomes 0
  // when it went up. For a cabinet not standing in the current room it says
  // how the next one is placed: the model's turn stored as above, then the
  // island controls and their centred distances. A cabinet standing in it
  // is stood free as an island where it stands, or back against its wall,
  // its copy renewed and the room file written; returns its name when that
  // moved it, else empty.
  std::string IslandClick(int positionSlot, double& modelTurn, double cabinetWidth, double faceDepth);
  // RotateButton: RotateValue's whole degrees added to the turn of the
  // island standing in the current room, or else to the model's turn,
  // stored as above. Text that is no whole number is reported and changes
  // nothing.
  std::optional<double> RotateClick(const std::string& rotateValue, int positionSlot, double modelTurn);

  // The project cabinet of that file name just loaded: when the open room
  // is the current room and holds it, its entry's reveal, distance along
  // the wall, elevate depth and, for an island, distance from the wall
  // become the placement state, shown on both tabs, and its slot is the
  // current one. False (nothing changed) when the current room holds no
  // such entry.
  bool LoadRoomPlacement(const std::string& cabinetFile);

  // ---- pick, move, delete ----
  // A room item's label was picked: the box asks what to do with slot k of
  // the family (Cabinet 1-20, Furnish 1-15) and does it.
  TPickAnswer Pick(TSlotFamily family, int k);
  void MoveCabinet();
  void MoveFurnish();
  void DeleteCabinet();
  void DeleteFurnish();

  // ---- placement on the current slots ----
  // The current room cabinet slot group (w: Cabinet Width, d: the face
  // depth) or furnishing proxy against CurrentWall, or as an island. Only
  // the turn and X, Z change; an unknown wall text changes nothing.
  void PlaceCabinetOnWall(double w, double d);
  void PlaceIslandCabinet(double modelTurn, double w, double d);  // a new island: model turn + wall angle
  void RestoreIslandCabinet(double w, double d);                  // at IslandTurn
  void PlaceFurnishOnWall(double w, double d);
  void PlaceIslandFurnish(double w, double d);
  // Levels: only Y and UpperItem change.
  void SetRoomCabinetHeight(double height, double depth, double kickAllowance);
  void SetFurnishHeight(double height, bool elevated, double elevation);
  // The island toggles: the centring of the tab's distances.
  void ApplyIslandButton(double cabinetWidth, double faceDepth);
  void ApplyIslandFurnishButton(double furnishWidth, double furnishDepth);
  // The current room's cabinet entry e placed as it was stored (its wall,
  // sides, distances and island turn) on the current cabinet slot, or on
  // `target`; the placement state is left as it was.
  void PlaceCurrentCabinetEntry(int e, const TRoomCabinetSize& size);
  void PlaceCurrentCabinetEntryOn(scene::TGroup* target, int e, const TRoomCabinetSize& size);

 private:
  void PlaceGroup(scene::TGroup* target, bool island, const TRoomCabinetSize& size);
  // The current room's entry of the project cabinet in slot positionSlot.
  std::optional<int> PlacedEntry(int positionSlot);
  // Entry e (cabinet `name`) built again where its entry now puts it and
  // the room file written; whether it stands elsewhere than before.
  bool RenewPlacedCabinet(const std::string& name, int e, bool remeasure);
  // A refusal in words.
  void Tell(const std::string& words);
  TPickAnswer AskPick(TSlotFamily family);
  // The length typed for `value`; nothing when it was refused (the person
  // was told, and the command changes nothing).
  std::optional<double> AskDistance(const char* prompt, double value);
  TCabForm& Form_;
};

}  // namespace trevona
