#pragma once
// The measures of the placed items: the free space beside the current
// cabinet or furnishing shown by its measure arrow, the shown arrows
// renewed after a change, and all of them hidden. Measuring takes the
// item's wall and distances into the placement state. The room's state is
// the room designer's.
#include "platform/scene/Scene.h"
#include "room/RoomMeasures.h"

namespace trevona {

class TCabForm;

class TRoomMeasuring {
 public:
  explicit TRoomMeasuring(TCabForm& form) : Form_(form) {}

  TMeasure LastMeasure;
  void MeasureCabinet();
  void MeasureFurnish();
  void RefreshCabinetMeasures();
  void RefreshFurnishMeasures();
  void HideMeasureArrows();
  // The free space of every shown arrow written again in the unit mode now
  // in force; the placement state is left as it is.
  void ShowMeasureTextsAgain();
  // The free space of every shown arrow sized again for where the room's
  // camera now looks from (its view or its altitude changed).
  void SizeMeasureTexts();
  // The height of a free space's text that reads from the room's camera.
  double MeasureTextHeight(const scene::TSpaceText& text) const;

 private:
  void ApplyMeasureToPlacement(const TMeasure& m);
  TCabForm& Form_;
};

}  // namespace trevona
