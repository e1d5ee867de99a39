#include "room/RoomCamera.h"

#include "room/CabForm.h"

namespace trevona {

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
    RoomCamera->SetDirection({0, 0, -1});
  }
  Altitude = RoomAltitudes[down ? 1 : 0];
  if (RoomCamera) RoomCamera->FocalLength = float(Altitude);
}

void TRoomCamera::AltitudeChange(int position) {
  Altitude = position;
  if (RoomCamera) RoomCamera->FocalLength = float(position);
  RoomAltitudes[CameraViewDown ? 1 : 0] = position;
}

void TRoomCamera::RestoreNormalAltitude() {
  CameraViewDown = false;
  Altitude = RoomAltitudes[0];
  if (RoomCamera) RoomCamera->FocalLength = float(Altitude);
}

}  // namespace trevona
