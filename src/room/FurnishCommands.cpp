// The furnishing models as the room uses them, and the Furnish tab's
// commands: choosing a kind, sizing it and placing it.
#include <algorithm>

#include "dialogs/XiDialog.h"
#include "room/CabForm.h"
#include "room/LabelLine.h"
#include "room/RoomScene.h"

namespace trevona {

void TCabForm::ChooseFurnishModel() {
  if (Slots) {
    TFurnishModels& models = Slots->Scene().Models;
    if (const TFurnishKind* kind = FindFurnishKind(FurnishName)) {
      models.Size(FurnishName, FurnishWidth, FurnishHeight, FurnishDepth, FurnishOptions);
      FurnishElevated = kind->Elevated;
      Slots->CurrentFurnish().Furnish->SetMaster(models.Master(FurnishName));
      if (FurnishName == "Dish Washer" && !WireFrame && LoadWoodPicture) {
        LoadWoodPicture(*models.DCounter, FurnishWoodName);
        LoadWoodPicture(*models.DWTRail, FurnishWoodName);
      }
    }
  }
  ShowFurnishDims();
}

void TCabForm::ShowFurnishDims() {
  if (!Slots) return;
  TFurnishSlot& s = Slots->CurrentFurnish();
  const double W = FurnishWidth, H = FurnishHeight, D = FurnishDepth;
  // Every kind follows one rule from the box of its drawn model (X out of
  // its front, Y up, Z across with its right side towards -Z): the width
  // arrow runs across Clearance above the model's top, the height arrow
  // stands upright Clearance beyond its right side about the model's
  // middle (its origin), both at the model's front, so neither hides in or
  // behind the model nor floats away from it. A kind without a model is
  // taken as W x H x D.
  scene::TBox box;
  box.Add({-D / 2, -H / 2, -W / 2});
  box.Add({D / 2, H / 2, W / 2});
  if (const scene::TNode* master = s.Furnish->Master()) {
    const scene::TBox shown = ShownModelBounds(*master);
    if (!shown.Empty()) box = shown;
  }
  constexpr double Clearance = 2.0;
  const double front = box.Max.x, middle = (box.Min.z + box.Max.z) / 2;
  const double arrowY = box.Max.y + Clearance;
  s.FWDArrow->SetPosition(0, front);
  s.FWDArrow->SetPosition(1, arrowY);
  s.FWDArrow->SetPosition(2, middle);
  s.FWDArrow->Height = float(W - 1);
  s.FWDText->Text = Length(W);
  s.FWDText->TextHeight = float(LabelTextHeight);
  s.FWDText->SetPosition(0, 1.0);  // clear of the arrow's heads
  s.FHTArrow->SetPosition(0, front);
  s.FHTArrow->SetPosition(1, 0);
  s.FHTArrow->SetPosition(2, box.Min.z - Clearance);
  s.FHTArrow->Height = float(H - 1);
  s.FHTText->Text = Length(H);
  s.FHTText->TextHeight = float(LabelTextHeight);
  s.FHTText->SetPosition(0, 1.0);
  // The label and the width read as one line over the middle of the width
  // arrow ("F2: 48"), within the model's own width, so the label never lies
  // over a neighbour; a line wider than the model is set smaller.
  const TLabelLine line = FitLabelLine(s.FurnLabel->Text, s.FWDText->Text, LabelTextHeight, W);
  s.FWDText->TextHeight = s.FurnLabel->TextHeight = float(line.TextHeight);
  // In the width arrow's frame X is up, Y out of the front and Z the
  // reading direction.
  s.FWDText->SetPosition(1, 0.25);
  s.FWDText->SetPosition(2, line.Split);
  s.FurnLabel->SetPosition(front + 0.25, arrowY + 1.0, middle - line.Split);
  if (ArrowText)
    for (scene::TNode* t : {static_cast<scene::TNode*>(s.FWDText), static_cast<scene::TNode*>(s.FHTText),
                            static_cast<scene::TNode*>(s.FurnLabel)})
      t->Material = ArrowText->Material;
}

bool TCabForm::FurnishItemChange(const std::string& kindName, const std::string& cabinetWood) {
  FurnishName = kindName;
  FurnishChoice = kindName;
  FurnishTab.Selected = kindName;
  const bool showSize = FurnishDefaultsSet;
  if (const TFurnishKind* kind = FindFurnishKind(kindName)) {
    FurnishWidth = kind->Width;
    FurnishHeight = kind->Height;
    FurnishDepth = kind->Depth;
    GetFurnishSize(kindName, FurnishWidth, FurnishHeight, FurnishDepth);
    if (kind->SizedWhenChosen && Slots)
      Slots->Scene().Models.Size(kindName, FurnishWidth, FurnishHeight, FurnishDepth, FurnishOptions);
    Placement.IslandFurnish = kind->Island;
    FurnishTab.SizeEnabled = kind->SizeEditable;
    if (kindName == "Dish Washer") FurnishWoodName = cabinetWood;
    if (Slots) Slots->Scene().FurnishMonitor->SetMaster(Slots->Scene().Models.Master(kindName));
  }
  FurnishChoiceWidth = FurnishWidth;
  FurnishChoiceHeight = FurnishHeight;
  FurnishChoiceDepth = FurnishDepth;
  if (FurnishDefaultsSet)
    ApplyIslandFurnishButton(FurnishWidth, FurnishDepth);
  else
    FurnishDefaultsSet = true;
  FurnishTab.FurnWidth = Length(FurnishWidth);
  FurnishTab.FurnHeight = Length(FurnishHeight);
  return showSize;
}

bool TCabForm::SetItemClick() {
  if (!Slots) return false;
  const bool free = Slots->SelectFree(TSlotFamily::Furnish);
  FurnishWidth = FurnishChoiceWidth;
  FurnishHeight = FurnishChoiceHeight;
  FurnishDepth = FurnishChoiceDepth;
  FurnishName = FurnishChoice;
  // The room record holds as many furnishings as there are slots; a full
  // record is refused the same way so no placement is shown unrecorded.
  if (!free || Rooms_->Furnishings(CurrentRoom) >= kMaxRoomFurnish) {
    if (Dialog) Dialog->ShowWarningBox("I have reached the limit amount of furnishings that can be placed in this room.");
    return false;
  }
  ChooseFurnishModel();
  if (Placement.IslandFurnish)
    PlaceIslandFurnish(FurnishWidth, FurnishDepth);
  else
    PlaceFurnishOnWall(FurnishWidth, FurnishDepth);
  SetFurnishHeight(FurnishHeight, FurnishElevated, FurnishTab.Elevation);
  scene::TProxy* p = Slots->CurrentFurnish().Furnish;
  p->Visible = true;
  AddFurnishEntry({FurnishName, FurnishWidth, FurnishDepth, FurnishHeight, FurnishTab.Elevation, p->Position.x,
                   p->Position.y, p->Position.z, p->TurnAngle()});
  RefreshCabinetMeasures();
  RefreshFurnishMeasures();
  return true;
}

void TCabForm::FurnSizeClick(bool height) {
  double& value = height ? FurnishChoiceHeight : FurnishChoiceWidth;
  if (AskLength) {
    if (auto v = AskLength(height ? "Furnishing Height:" : "Furnishing Width:", value)) value = *v;
  }
  (height ? FurnishTab.FurnHeight : FurnishTab.FurnWidth) = Length(value);
  SetFurnishSize(FurnishChoice, FurnishChoiceWidth, FurnishChoiceHeight, FurnishChoiceDepth);
  StoreRoomSettings();
  WriteRoomFile();
  ReplaceFurnish();
}

void TCabForm::ReplaceFurnish() {
  if (!Slots) return;
  const int r = CurrentRoom;
  auto& F = Rooms_->Furn;
  const int count = std::min(Rooms_->Furnishings(r), kFurnishSlots);
  for (int e = 0; e < count; ++e) {
    if (F.Kind[e][r].Get() != FurnishChoice) continue;
    Slots->Select(TSlotFamily::Furnish, e + 1);
    scene::TProxy* p = PlaceStoredFurnish(e);
    F.X[e][r] = p->Position.x;
    F.Y[e][r] = p->Position.y;
    F.Z[e][r] = p->Position.z;
    F.Turn[e][r] = p->TurnAngle();
  }
}

scene::TProxy* TCabForm::PlaceStoredFurnish(int entry) {
  const int e = entry, r = CurrentRoom;
  auto& F = Rooms_->Furn;
  FurnishName = F.Kind[e][r].Get();
  FurnishWidth = F.Width[e][r];
  FurnishHeight = F.Height[e][r];
  FurnishDepth = F.Depth[e][r];
  ChooseFurnishModel();
  Placement.CurrentWall = F.Wall[e][r].Get();
  Placement.FromLeftF = F.FromLeft[e][r] != 0;
  Placement.DistanceA = F.DistanceA[e][r];
  if (F.Island[e][r] == 1) {
    Placement.FromFrontF = F.FromFront[e][r] != 0;
    Placement.FromRearF = !Placement.FromFrontF;
    Placement.DistanceB = F.DistanceB[e][r];
    PlaceIslandFurnish(FurnishWidth, FurnishDepth);
  } else {
    PlaceFurnishOnWall(FurnishWidth, FurnishDepth);
  }
  scene::TProxy* p = Slots->CurrentFurnish().Furnish;
  const double floor = -RoomSize.Height / 2;
  p->SetPosition(1, F.Upper[e][r] == 0 ? floor + FurnishHeight / 2 : floor - FurnishHeight / 2 + F.Elevation[e][r]);
  ShowFurnishDims();
  return p;
}

bool TCabForm::FurnishOptionChanged() {
  if (!RoomOpen || *RoomOpen != 1 || Rooms_->Furnishings(CurrentRoom) == 0) return false;
  if (ArmReFreshFurnishClock) ArmReFreshFurnishClock();
  return true;
}

}  // namespace trevona

namespace trevona {

bool TCabForm::StoreCabinetTurn(int positionSlot, double modelTurn) {
  if (!Cabinets) return false;
  const std::string name = Cabinets->ProjectCabinetName(positionSlot);
  if (name.empty()) return false;
  const auto entry = FindCabinetEntry(name);
  if (!entry) return false;
  Rooms_->Cab.Turn[*entry][CurrentRoom] = modelTurn;
  return true;
}

double TCabForm::IslandClick(int positionSlot, double modelTurn, double cabinetWidth, double faceDepth) {
  if (!Placement.Island) modelTurn = 0;
  StoreCabinetTurn(positionSlot, modelTurn);
  ApplyIslandButton(cabinetWidth, faceDepth);
  return modelTurn;
}

std::optional<double> TCabForm::RotateClick(const std::string& rotateValue, int positionSlot, double modelTurn) {
  // A whole number of degrees, optionally signed, with nothing else.
  std::size_t i = 0;
  while (i < rotateValue.size() && rotateValue[i] == ' ') ++i;
  const std::size_t start = i;
  if (i < rotateValue.size() && (rotateValue[i] == '-' || rotateValue[i] == '+')) ++i;
  const std::size_t digits = i;
  long value = 0;
  while (i < rotateValue.size() && rotateValue[i] >= '0' && rotateValue[i] <= '9' && value < 100000000)
    value = value * 10 + (rotateValue[i++] - '0');
  std::size_t end = i;
  while (end < rotateValue.size() && rotateValue[end] == ' ') ++end;
  if (i == digits || end != rotateValue.size() || value >= 100000000) {
    if (ReportError) ReportError("'" + rotateValue + "' is not a valid whole number of degrees.");
    return std::nullopt;
  }
  if (rotateValue[start] == '-') value = -value;
  const double turn = modelTurn + double(value);
  StoreCabinetTurn(positionSlot, turn);
  return turn;
}

}  // namespace trevona

namespace trevona {

void TCabForm::CameraViewClick(bool down) {
  CameraViewDown = down;
  if (Slots) {
    scene::TGroup* room = Slots->Scene().Room;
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

void TCabForm::AltitudeChange(int position) {
  Altitude = position;
  if (RoomCamera) RoomCamera->FocalLength = float(position);
  RoomAltitudes[CameraViewDown ? 1 : 0] = position;
}

void TCabForm::RestoreNormalAltitude() {
  CameraViewDown = false;
  Altitude = RoomAltitudes[0];
  if (RoomCamera) RoomCamera->FocalLength = float(Altitude);
}

}  // namespace trevona
