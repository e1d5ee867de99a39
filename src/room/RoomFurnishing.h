#pragma once
// The furnishings as the room uses them and the Furnish tab's commands:
// choosing a kind, sizing it, placing it, the master model sized and shown
// by the current furnishing slot with its dimension arrows, and the stored
// furnishings placed again. The room's state is the room designer's.
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "room/FurnishModels.h"

namespace trevona {

class TCabForm;

class TRoomFurnishing {
 public:
  explicit TRoomFurnishing(TCabForm& form);

  // The wood of the dish washer's counter: "ChestNut" at start, the last room
  // cabinet's after a room build, the editor's when "Dish Washer" is chosen.
  std::string FurnishWoodName = "ChestNut";
  std::string FurnishName;
  double FurnishWidth = 0, FurnishHeight = 0, FurnishDepth = 0;
  bool FurnishElevated = false;
  TFurnishOptions FurnishOptions;  // "Round Table", "Fridge Next To Freezer"
  // The master of FurnishName sized from the furnishing size and shown by
  // the current furnishing slot; its dimension arrows laid out. A name that
  // is no kind leaves the slot's master as it was.
  void ChooseFurnishModel();
  void ShowFurnishDims();
  // The size texts and labels of every shown furnishing of the current
  // room made again from its entry (in the unit mode in force).
  void ShowAllFurnishDims();

  // ---- the Furnish tab ----
  struct TFurnishTab {
    std::vector<std::string> Items;  // the kinds, sorted
    std::string Selected = "Chair";
    std::string FurnWidth = "30", FurnHeight = "66";
    bool SizeEnabled = true;
    double Elevation = 80;  // FurnElevation, "0" .. "120"
  } FurnishTab;
  std::string FurnishChoice;
  double FurnishChoiceWidth = 0, FurnishChoiceHeight = 0, FurnishChoiceDepth = 0;
  bool FurnishDefaultsSet = false;
  // The kind chosen in the list, with the size the current room already
  // gives it or its defaults. True when the side pages should show "Size".
  bool FurnishItemChange(const std::string& kind, const std::string& cabinetWood);
  // A furnishing of the chosen kind placed in the current room; refused
  // with a warning, nothing changed, when all its slots are taken.
  bool SetItemClick();
  // The chosen kind's width (or height) asked for, given to every entry of
  // the kind in the current room, and those re-placed.
  void FurnSizeClick(bool height);
  void ReplaceFurnish();
  // The current room's stored furnishing `entry` sized, placed on its wall
  // or as an island and raised to its height in the current furnishing
  // slot; its proxy.
  scene::TProxy* PlaceStoredFurnish(int entry);
  // After "Round Table" or "Fridge Next To Freezer" changed: true when the
  // room's furnishings are built again (the caller shows the work).
  bool FurnishOptionChanged();

 private:
  TCabForm& Form_;
};

}  // namespace trevona
