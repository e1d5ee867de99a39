#pragma once
// The room's floor plan: a plan symbol per cabinet entry of the current
// room, the room's two size arrows and the height of the plan's texts. The
// room's state is the room designer's.
#include "room/RoomBuild.h"

namespace trevona {

class TCabForm;

class TRoomFloorPlan {
 public:
  explicit TRoomFloorPlan(TCabForm& form) : Form_(form) {}

  TFloorPlanLook PlanLook;  // the swatches of the chosen colour mode
  void ClearFloorSlots();
  // One plan symbol per cabinet entry of the current room, entry e in
  // floor-plan slot e + 1, placed as in the room; the editor's cabinet is
  // back afterwards and the distances are 0.
  void BuildFloorPlan();
  // The size in pixels of the view the plan is framed in.
  int ViewWidth = 837, ViewHeight = 598;
  // The height of the plan's texts: the room's text height, or more in a
  // large room or a small view, so they read in the view that shows the
  // whole plan.
  double PlanTextHeight() const;
  // The floor plan's two room arrows and their texts, and the walls' names.
  void ShowFloorPlanRoomSize();

 private:
  TCabForm& Form_;
};

}  // namespace trevona
