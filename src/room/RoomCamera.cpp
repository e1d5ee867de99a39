#include "room/RoomCamera.h"

#include "room/CabForm.h"

namespace trevona {

namespace {

// The frame the room camera starts with. With a target the camera looks at
// the target, and this up decides which way is up on the screen: looking
// straight down at the plan from a hair beside its middle, the plan's
// texts read from left to right.
void SquareUp(scene::TCamera& camera) { camera.SetOrientation({0, 0, -1}, {0, 1, 0}); }

}  // namespace

void TRoomCamera::CameraViewClick(bool down) {
  CameraViewDown = down;
  if (Form_.Slots) {
    scene::TGroup* room = Form_.Slots->Scene().Room;
    if (down) room->SetPosition(0, -10.0);
    else room->SetPosition(0, 0, 0);
    room->SetDirection({0, 0, 1});
  }
  if (RoomCamera) {
    if (down) RoomCamera->SetPosition(0, 10.0, 0);
    else RoomCamera->SetPosition(3.5, 0, 0);
    SquareUp(*RoomCamera);
  }
  Altitude = RoomAltitudes[down ? 1 : 0];
  if (RoomCamera) RoomCamera->FocalLength = float(Altitude);
  if (Form_.Dressing) Form_.Dressing->ShowOverheadView(down, Form_.RoomSize);
  Form_.Measures().SizeMeasureTexts();
}

void TRoomCamera::AltitudeChange(int position) {
  Altitude = position;
  if (RoomCamera) RoomCamera->FocalLength = float(position);
  RoomAltitudes[CameraViewDown ? 1 : 0] = position;
  Form_.Measures().SizeMeasureTexts();
}

void TRoomCamera::RestoreNormalAltitude() {
  CameraViewDown = false;
  if (Form_.Dressing) Form_.Dressing->ShowOverheadView(false, Form_.RoomSize);
  Altitude = RoomAltitudes[0];
  if (RoomCamera) RoomCamera->FocalLength = float(Altitude);
  Form_.Measures().SizeMeasureTexts();
}

void TRoomCamera::AimAtFloorPlan(scene::TCamera& camera, scene::TNode* plan) {
  camera.SetTarget(plan);
  camera.SetPosition(0.001, 5.0, 0);
  SquareUp(camera);
}

void TRoomCamera::AimAtRoom(scene::TCamera& camera, scene::TNode* room) {
  camera.SetTarget(room);
  camera.SetPosition(3.5, 0, 0);
  SquareUp(camera);
}

}  // namespace trevona
