#pragma once
// The room camera: the normal and the overhead view, each with the
// altitude (focal length) last chosen for it.
#include <array>

#include "platform/scene/Scene.h"

namespace trevona {

class TCabForm;

class TRoomCamera {
 public:
  explicit TRoomCamera(TCabForm& form) : Form_(form) {}

  scene::TCamera* RoomCamera = nullptr;
  std::array<int, 2> RoomAltitudes{85, 170};  // focal length of the normal and the overhead view
  bool CameraViewDown = false;                // CameraView: the overhead view
  int Altitude = 85;                          // the Altitude bar, 50 .. 250
  // CameraView toggled to `down`: the room and its camera moved to that
  // view, which comes back at the altitude last chosen for it.
  void CameraViewClick(bool down);
  void AltitudeChange(int position);
  // The floor plan switched on or off: the normal view's altitude again.
  void RestoreNormalAltitude();
  // The camera looking down at the floor plan `plan`, or at `room` from
  // beyond its rear wall, its whole frame set as at start-up: an orbit of
  // the room view turns the camera's up with it, and the plan must read as
  // a fresh one, the room stand upright, whatever the view did before.
  static void AimAtFloorPlan(scene::TCamera& camera, scene::TNode* plan);
  static void AimAtRoom(scene::TCamera& camera, scene::TNode* room);

  // Every text of the room turned to read from where the room camera now
  // stands, never mirrored, wherever it was moved or turned: a cabinet's
  // label and lengths stand by the side of it the camera sees, a
  // furnishing's by its front or back with their arrows, a free length and
  // the room's own size face the camera. The view runs it before it draws.
  void TurnTextsToEye();

 private:
  TCabForm& Form_;
};

}  // namespace trevona
