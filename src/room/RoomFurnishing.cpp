// The furnishing models as the room uses them, and the Furnish tab's
// commands: choosing a kind, sizing it and placing it.
#include "room/RoomFurnishing.h"

#include <algorithm>

#include "dialogs/XiDialog.h"
#include "room/CabForm.h"
#include "room/LabelLine.h"
#include "room/RoomScene.h"

namespace trevona {

TRoomFurnishing::TRoomFurnishing(TCabForm& form) : Form_(form) {
  for (const TFurnishKind& k : kFurnishKinds) FurnishTab.Items.emplace_back(k.Name);
  std::sort(FurnishTab.Items.begin(), FurnishTab.Items.end());
}

void TRoomFurnishing::ChooseFurnishModel() {
  if (Form_.Slots) {
    TFurnishModels& models = Form_.Slots->Scene().Models;
    if (const TFurnishKind* kind = FindFurnishKind(FurnishName)) {
      models.Size(FurnishName, FurnishWidth, FurnishHeight, FurnishDepth, FurnishOptions);
      FurnishElevated = kind->Elevated;
      Form_.Slots->CurrentFurnish().Furnish->SetMaster(models.Master(FurnishName));
      if (FurnishName == "Dish Washer" && !Form_.WireFrame && Form_.LoadWoodPicture) {
        Form_.LoadWoodPicture(*models.DCounter, FurnishWoodName);
        Form_.LoadWoodPicture(*models.DWTRail, FurnishWoodName);
      }
    }
  }
  ShowFurnishDims();
}

void TRoomFurnishing::ShowFurnishDims() {
  if (!Form_.Slots) return;
  TFurnishSlot& s = Form_.Slots->CurrentFurnish();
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
  s.FWDText->Text = Form_.Length(W);
  s.FWDText->TextHeight = float(Form_.LabelTextHeight);
  s.FWDText->SetPosition(0, 1.0);  // clear of the arrow's heads
  s.FHTArrow->SetPosition(0, front);
  s.FHTArrow->SetPosition(1, 0);
  s.FHTArrow->SetPosition(2, box.Min.z - Clearance);
  s.FHTArrow->Height = float(H - 1);
  s.FHTText->Text = Form_.Length(H);
  s.FHTText->TextHeight = float(Form_.LabelTextHeight);
  s.FHTText->SetPosition(0, 1.0);
  // The label and the width read as one line over the middle of the width
  // arrow ("F2: 48"), within the model's own width, so the label never lies
  // over a neighbour; a line wider than the model is set smaller.
  const TLabelLine line = FitLabelLine(s.FurnLabel->Text, s.FWDText->Text, Form_.LabelTextHeight, W);
  s.FWDText->TextHeight = s.FurnLabel->TextHeight = float(line.TextHeight);
  // In the width arrow's frame X is up, Y out of the front and Z the
  // reading direction.
  s.FWDText->SetPosition(1, 0.25);
  s.FWDText->SetPosition(2, line.Split);
  s.FurnLabel->SetPosition(front + 0.25, arrowY + 1.0, middle - line.Split);
  if (Form_.ArrowText)
    for (scene::TNode* t : {static_cast<scene::TNode*>(s.FWDText), static_cast<scene::TNode*>(s.FHTText),
                            static_cast<scene::TNode*>(s.FurnLabel)})
      t->Material = Form_.ArrowText->Material;
}

void TRoomFurnishing::ShowAllFurnishDims() {
  if (!Form_.Slots) return;
  const int r = Form_.CurrentRoom, current = Form_.Slots->FurnishSlotNo;
  const std::string name = FurnishName;
  const double width = FurnishWidth, height = FurnishHeight, depth = FurnishDepth;
  const auto& F = Form_.Rooms().Furn;
  const int count = std::min(Form_.Rooms().Furnishings(r), kFurnishSlots);
  for (int e = 0; e < count; ++e) {
    if (!Form_.Slots->Scene().FurnishSlots[std::size_t(e)].Furnish->Visible) continue;
    Form_.Slots->Select(TSlotFamily::Furnish, e + 1);
    FurnishName = F.Kind[e][r].Get();
    FurnishWidth = F.Width[e][r];
    FurnishHeight = F.Height[e][r];
    FurnishDepth = F.Depth[e][r];
    ShowFurnishDims();
  }
  FurnishName = name;
  FurnishWidth = width;
  FurnishHeight = height;
  FurnishDepth = depth;
  Form_.Slots->Select(TSlotFamily::Furnish, current);
}

bool TRoomFurnishing::FurnishItemChange(const std::string& kindName, const std::string& cabinetWood) {
  FurnishName = kindName;
  FurnishChoice = kindName;
  FurnishTab.Selected = kindName;
  const bool showSize = FurnishDefaultsSet;
  if (const TFurnishKind* kind = FindFurnishKind(kindName)) {
    FurnishWidth = kind->Width;
    FurnishHeight = kind->Height;
    FurnishDepth = kind->Depth;
    Form_.GetFurnishSize(kindName, FurnishWidth, FurnishHeight, FurnishDepth);
    if (kind->SizedWhenChosen && Form_.Slots)
      Form_.Slots->Scene().Models.Size(kindName, FurnishWidth, FurnishHeight, FurnishDepth, FurnishOptions);
    Form_.Placement.IslandFurnish = kind->Island;
    FurnishTab.SizeEnabled = kind->SizeEditable;
    if (kindName == "Dish Washer") FurnishWoodName = cabinetWood;
    if (Form_.Slots) Form_.Slots->Scene().FurnishMonitor->SetMaster(Form_.Slots->Scene().Models.Master(kindName));
  }
  FurnishChoiceWidth = FurnishWidth;
  FurnishChoiceHeight = FurnishHeight;
  FurnishChoiceDepth = FurnishDepth;
  if (FurnishDefaultsSet) Form_.Placing().ApplyIslandFurnishButton(FurnishWidth, FurnishDepth);
  else FurnishDefaultsSet = true;
  FurnishTab.FurnWidth = Form_.Length(FurnishWidth);
  FurnishTab.FurnHeight = Form_.Length(FurnishHeight);
  return showSize;
}

bool TRoomFurnishing::SetItemClick() {
  if (!Form_.Slots) return false;
  const bool free = Form_.Slots->SelectFree(TSlotFamily::Furnish);
  FurnishWidth = FurnishChoiceWidth;
  FurnishHeight = FurnishChoiceHeight;
  FurnishDepth = FurnishChoiceDepth;
  FurnishName = FurnishChoice;
  // The room record holds as many furnishings as there are slots; a full
  // record is refused the same way so no placement is shown unrecorded.
  if (!free || Form_.Rooms().Furnishings(Form_.CurrentRoom) >= kMaxRoomFurnish) {
    if (Form_.Dialog)
      Form_.Dialog->ShowWarningBox("I have reached the limit amount of furnishings that can be placed in this room.");
    return false;
  }
  ChooseFurnishModel();
  if (Form_.Placement.IslandFurnish) Form_.Placing().PlaceIslandFurnish(FurnishWidth, FurnishDepth);
  else Form_.Placing().PlaceFurnishOnWall(FurnishWidth, FurnishDepth);
  Form_.Placing().SetFurnishHeight(FurnishHeight, FurnishElevated, FurnishTab.Elevation);
  scene::TProxy* p = Form_.Slots->CurrentFurnish().Furnish;
  p->Visible = true;
  Form_.AddFurnishEntry({FurnishName, FurnishWidth, FurnishDepth, FurnishHeight, FurnishTab.Elevation, p->Position.x,
                         p->Position.y, p->Position.z, p->TurnAngle()});
  Form_.Measures().RefreshCabinetMeasures();
  Form_.Measures().RefreshFurnishMeasures();
  // It stands where it was put, even through a wall; the person is told.
  Form_.Settings().SayIfOutsideRoom(TSlotFamily::Furnish, Form_.Rooms().Furnishings(Form_.CurrentRoom) - 1);
  return true;
}

void TRoomFurnishing::FurnSizeClick(bool height) {
  double& value = height ? FurnishChoiceHeight : FurnishChoiceWidth;
  if (Form_.AskLength) {
    // A refused size changes nothing, and writes no room file.
    const auto v = Form_.AskLength(height ? "Furnishing Height:" : "Furnishing Width:", value);
    if (!v) return;
    value = *v;
  }
  (height ? FurnishTab.FurnHeight : FurnishTab.FurnWidth) = Form_.Length(value);
  Form_.SetFurnishSize(FurnishChoice, FurnishChoiceWidth, FurnishChoiceHeight, FurnishChoiceDepth);
  Form_.StoreRoomSettings();
  Form_.WriteRoomFile();
  ReplaceFurnish();
}

void TRoomFurnishing::ReplaceFurnish() {
  if (!Form_.Slots) return;
  const int r = Form_.CurrentRoom;
  auto& F = Form_.Rooms().Furn;
  const int count = std::min(Form_.Rooms().Furnishings(r), kFurnishSlots);
  for (int e = 0; e < count; ++e) {
    if (F.Kind[e][r].Get() != FurnishChoice) continue;
    Form_.Slots->Select(TSlotFamily::Furnish, e + 1);
    scene::TProxy* p = PlaceStoredFurnish(e);
    F.X[e][r] = p->Position.x;
    F.Y[e][r] = p->Position.y;
    F.Z[e][r] = p->Position.z;
    F.Turn[e][r] = p->TurnAngle();
  }
}

scene::TProxy* TRoomFurnishing::PlaceStoredFurnish(int entry) {
  TPlacementState& P = Form_.Placement;
  const int e = entry, r = Form_.CurrentRoom;
  auto& F = Form_.Rooms().Furn;
  FurnishName = F.Kind[e][r].Get();
  FurnishWidth = F.Width[e][r];
  FurnishHeight = F.Height[e][r];
  FurnishDepth = F.Depth[e][r];
  ChooseFurnishModel();
  P.CurrentWall = F.Wall[e][r].Get();
  P.FromLeftF = F.FromLeft[e][r] != 0;
  P.DistanceA = F.DistanceA[e][r];
  if (F.Island[e][r] == 1) {
    P.FromFrontF = F.FromFront[e][r] != 0;
    P.FromRearF = !P.FromFrontF;
    P.DistanceB = F.DistanceB[e][r];
    Form_.Placing().PlaceIslandFurnish(FurnishWidth, FurnishDepth);
  } else {
    Form_.Placing().PlaceFurnishOnWall(FurnishWidth, FurnishDepth);
  }
  scene::TProxy* p = Form_.Slots->CurrentFurnish().Furnish;
  const double floor = -Form_.RoomSize.Height / 2;
  p->SetPosition(1, F.Upper[e][r] == 0 ? floor + FurnishHeight / 2 : floor - FurnishHeight / 2 + F.Elevation[e][r]);
  ShowFurnishDims();
  return p;
}

bool TRoomFurnishing::FurnishOptionChanged() {
  if (!Form_.RoomOpen || *Form_.RoomOpen != 1 || Form_.Rooms().Furnishings(Form_.CurrentRoom) == 0) return false;
  if (Form_.ArmReFreshFurnishClock) Form_.ArmReFreshFurnishClock();
  return true;
}

}  // namespace trevona
