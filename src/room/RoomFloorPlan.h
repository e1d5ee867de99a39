#pragma once
// The room's floor plan: a plan symbol per cabinet entry of the current
// room, the room's two size arrows and the height of the plan's texts. The
// room's state is the room designer's.
#include "room/RoomBuild.h"

namespace trevona {

class TCabForm;

// How high the figures of the plan's texts stand in pixels of the view that
// shows the whole plan, and the least they are ever set at to fit their
// cabinet: 7.5 pixels, which printed at the view's pixels to about 110 to
// the inch stand 1.7 mm high on paper. A text that finds no place on or
// beside its cabinet at that size stands off it with a leader.
inline constexpr double kPlanFigurePixels = 10;
inline constexpr double kLeastPlanFigurePixels = 7.5;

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
  // The share of a text's height its figures stand in the font the view
  // draws the plan's texts in.
  double FigureShare = 0.6;
  // The pixels to the plan's inch at which the view shows the whole plan
  // as it is now laid out (a little under, for the steps the view's
  // framing goes in), and the height of the plan's texts: the room's text
  // height, or more in a large room or a small view, their figures
  // kPlanFigurePixels high on the screen; never set below LeastTextHeight,
  // their figures kLeastPlanFigurePixels high. Worked out by each build
  // and each layout of the room's size.
  double PixelsPerInch() const { return PixelsPerInch_; }
  double PlanTextHeight() const { return TextHeight_; }
  double LeastTextHeight() const { return kLeastPlanFigurePixels / Share() / PixelsPerInch_; }
  // The floor plan's two room arrows and their texts, and the walls' names.
  void ShowFloorPlanRoomSize();

 private:
  // The pixels to the inch and the text height worked out together: the
  // room's size and the walls' names stand outside the room, as large as
  // the texts, and take their share of the view.
  void FrameTexts();
  double Share() const { return FigureShare > 0 ? FigureShare : 0.6; }
  void LayOutRoomSize(double textHeight);
  TCabForm& Form_;
  double PixelsPerInch_ = 1, TextHeight_ = 3;
};

}  // namespace trevona
