#include "room/RoomCamera.h"

#include <vector>

#include "platform/render/ViewCamera.h"
#include "room/CabForm.h"
#include "room/CabinetCopy.h"
#include "room/FurnishModels.h"
#include "room/LabelLine.h"

namespace trevona {

namespace {

// The frame the room camera starts with. With a target the camera looks at
// the target, and this up decides which way is up on the screen: looking
// straight down at the plan from a hair beside its middle, the plan's
// texts read from left to right.
void SquareUp(scene::TCamera& camera) { camera.SetOrientation({0, 0, -1}, {0, 1, 0}); }

// A furnishing's arrows and texts, which lie across its front in its own
// frame, turned half round about its middle to stand across its back where
// the eye sees its back rather than its front.
void FaceFurnishTexts(TFurnishSlot& slot, const scene::TVec3d& eye) {
  const std::optional<scene::TAffine> toItem = slot.Furnish->WorldMatrix().Inverse();
  if (!toItem) return;
  scene::TBox box;
  if (const scene::TNode* master = slot.Furnish->Master()) box = ShownModelBounds(*master);
  if (box.Empty()) return;
  const bool back = FrontOrBackSeenFrom(box, toItem->Apply(eye)) == TItemFace::Back;
  scene::TGroup& dims = *slot.FurnDims;
  const scene::TVec3d c = box.Centre();
  dims.SetOrientation({0, 0, back ? -1.0 : 1.0}, {0, 1, 0});
  dims.SetStoredAngles(back ? 180 : 0, 0, 0);
  dims.SetPosition(back ? 2 * c.x : 0.0, 0.0, back ? 2 * c.z : 0.0);
}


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

void TRoomCamera::TurnTextsToEye() {
  if (!RoomCamera || !Form_.Slots) return;
  const scene::TVec3d eye = TViewCamera::FromNode(*RoomCamera).Position;
  TRoomScene& r = Form_.Slots->Scene();
  if (!r.Room->Visible) return;
  std::vector<const TCabinetSlot*> placed;
  for (const TCabinetSlot& s : r.CabinetSlots)
    if (s.Cabinet->Visible) placed.push_back(&s);
  for (TCabinetSlot& s : r.CabinetSlots) {
    if (!s.Cabinet->Visible) continue;
    FaceCabinetTexts(s, eye, placed);
    if (s.MArrow->Visible) TurnTextToward(*s.MText, eye);
  }
  for (TFurnishSlot& s : r.FurnishSlots) {
    if (!s.Furnish->Visible) continue;
    FaceFurnishTexts(s, eye);
    if (s.FArrow->Visible) TurnTextToward(*s.FText, eye);
  }
  for (scene::TSpaceText* t : {r.FTWText, r.LFWText}) TurnTextToward(*t, eye);
}

void TRoomCamera::AimAtRoom(scene::TCamera& camera, scene::TNode* room) {
  camera.SetTarget(room);
  camera.SetPosition(3.5, 0, 0);
  SquareUp(camera);
}

}  // namespace trevona
