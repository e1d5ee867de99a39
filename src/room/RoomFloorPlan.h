#pragma once
// The room's floor plan: a plan symbol per cabinet entry of the current
// room, the room's two size arrows and the height of the plan's texts. The
// room's state is the room designer's.
#include "room/RoomBuild.h"

namespace trevona {

class TCabForm;

// The height of the plan's texts in pixels of the view that shows the whole
// plan, and the least a text is ever set at to fit its cabinet: 12 pixels,
// whose figures stand 7 to 8 pixels high on the screen and, printed at the
// view's pixels to about 110 to the inch, 1.7 mm high on paper. A text
// that finds no place on or beside its cabinet at that size stands off it
// with a leader.
inline constexpr double kPlanTextPixels = 16;
inline constexpr double kLeastPlanTextPixels = 12;

class TRoomFloorPlan {
 public:
  explicit TRoomFloorPlan(TCabForm& form) : Form_(form) {}

  TFloorPlanLook PlanLook;  // the swatches of the chosen colour mode
  void ClearFloorSlots();
  // One plan symbol per cabinet entry of the current room, entry e in
  // floor-plan slot e + 1, placed as in the room; the editor's cabinet is
  // back afterwards and the distances are 0.
  void BuildFloorPlan();
  // The size in pixels of the view the plan is framed in, and the most
  // pixels to the plan's inch the view goes to when the plan is small in
  // it (0: no limit).
  int ViewWidth = 837, ViewHeight = 598;
  double MostPixelsPerInch = 0;
  // The pixels to the plan's inch at which the view shows the whole plan
  // as it is now laid out (a little under, for the steps the view's
  // framing goes in), and the height of the plan's texts: the room's text
  // height, or more in a large room or a small view, kPlanTextPixels high
  // on the screen; never set below LeastTextHeight. Worked out by each
  // build and each layout of the room's size.
  double PixelsPerInch() const { return PixelsPerInch_; }
  double PlanTextHeight() const { return TextHeight_; }
  double LeastTextHeight() const { return kLeastPlanTextPixels / PixelsPerInch_; }
  // The floor plan's two room arrows and their texts, and the walls' names.
  void ShowFloorPlanRoomSize();

 private:
  // The pixels to the inch and the text height worked out together: the
  // room's size and the walls' names stand outside the room, as large as
  // the texts, and take their share of the view.
  void FrameTexts();
  void LayOutRoomSize(double textHeight);
  TCabForm& Form_;
  double PixelsPerInch_ = 1, TextHeight_ = 3;
};

}  // namespace trevona
