// The room rebuilt from its record: every cabinet entry loaded from its
// project slot, built, copied into a slot and placed; every furnishing
// entry placed; the edited cabinet's copy renewed; undo, the room view
// switches and the pick, move and delete commands.
#include "room/RoomBuild.h"

#include <algorithm>

#include "dialogs/XiDialog.h"
#include "projects/ProjectRecord.h"
#include "room/LabelLine.h"
#include "room/CabForm.h"
#include "room/CabinetCopy.h"

namespace trevona {

// ---- the model side -----------------------------------------------------------

void TModelRoomCabinets::BackupCabinet() {
  Backup_ = Working_;
  BackupWood_ = CurrentWood_;
}

void TModelRoomCabinets::RestoreCabinet() {
  Working_ = Backup_;
  // The editor's grain goes back with its cabinet: a save after a room
  // build must not write this cabinet into another cabinet's wood.
  CurrentWood_ = BackupWood_;
  if (ApplyWoodTextures) ApplyWoodTextures(Working_, CurrentWood_);
  Rebuild();
}

std::optional<int> TModelRoomCabinets::FindProjectSlot(const std::string& name) const {
  return FindProjectCabinetIndex(Project_, name);
}

std::string TModelRoomCabinets::ProjectCabinetName(int slot) const {
  return slot >= 0 && slot < Project_.Count() ? Project_.FileName[slot].Get() : std::string();
}

bool TModelRoomCabinets::LoadProjectSlot(int slot) {
  if (slot < 0 || slot >= Project_.Count()) return false;
  if (!CopySlotToCabinet(Project_, slot, Working_, TSlotCopy::KeepReserved)) return false;
  ClampCabinetRecord(Working_);
  return true;
}

void TModelRoomCabinets::BuildModel(const std::string& wood) {
  CurrentWood_ = wood;
  if (ApplyWoodTextures) ApplyWoodTextures(Working_, wood);
  Rebuild();
}

void TModelRoomCabinets::Rebuild() {
  if (RebuildModel) RebuildModel();
  else Model_.Rebuild();
}

TRoomCabinetSize TModelRoomCabinets::Size() {
  TRoomCabinetSize s;
  s.Width = Working_.dims[Dim::CabinetWidth];
  s.Depth = Working_.dims[Dim::CabinetDepth];
  s.Height = Working_.dims[Dim::CabinetHeight];
  TCabinetLayout& L = Model_.State().Layout;
  ComputeCornerDepth(Working_, L);
  s.FaceDepth = L.FaceDepth;
  s.KickAllowance = L.KickAllowance;
  s.Corner45 = Working_.Milling[MillingItem::Corner45] != 0;
  return s;
}

void TModelRoomCabinets::CopyInto(TCabinetSlot& slot, int k, int roomCabinetNo, double labelTextHeight,
                                  bool roomGrain) {
  TCopySources from{Model_.Scene(), Model_.Layout(), Model_.DividedDoors(), Working_};
  from.CurrentStock = CurrentStock;
  from.RoomCabinetArrow = RoomCabinetArrow;
  from.MaterialTemplate = MaterialTemplate;
  from.RoomGrain = roomGrain;
  from.RoomCabinetNo = roomCabinetNo;
  from.LabelTextHeight = labelTextHeight;
  CopyCabinetToRoom(from, slot, k);
}

namespace {
void TakeMaterial(scene::TNode& to, const scene::TNode* swatch, const scene::TNode* fallback) {
  if (swatch) to.Material = swatch->Material;
  else if (fallback) to.Material = fallback->Material;
}
}  // namespace

void TModelRoomCabinets::DrawFloorPlanCabinet(TFloorSlot& slot, int k, const TFloorPlanLook& look) {
  using namespace scene;
  const TCabinetScene& m = Model_.Scene();
  TGroup& fl = *slot.FL;
  // The plan texts lie on the floor facing the camera above, reading along
  // the cabinet's width away from its +Z side with their tops towards the
  // wall (its -X), so a cabinet on the front wall reads left to right.
  // The frame is set outright: a quarter pitch from a new text's +Z would
  // turn its face down (right-handed), and the camera would see it from
  // behind, mirrored. The angles are only stored for whoever reads them.
  auto layFlat = [](TSpaceText& t, double turn, double pitch, double roll) {
    t.SetOrientation({0, 1, 0}, {-1, 0, 0});
    t.SetStoredAngles(turn, pitch, roll);
  };
  // The label and the width read as one line across the middle of the
  // symbol; where that line is wider than the cabinet, the width goes on a
  // second line under the label, each line centred, at the size that reads.
  const std::string labelText = "A" + std::to_string(look.RoomCabinetNo) + ": ";
  const bool widthShown = m.WDText && m.WDArrow && m.WDText->Visible;
  const std::string widthText = widthShown ? m.WDText->Text : "";
  const double cabinetWidth = m.WDArrow ? double(m.WDArrow->Height) + 1.0 : 0.0;
  const double height = look.LabelTextHeight;
  TLabelLine line = FitLabelLine(labelText, widthText, height, cabinetWidth, 0.5);
  double labelZ = -line.Split, widthZ = -line.Split, widthRow = 0;
  if (line.TextHeight < height) {
    line.TextHeight = height;
    labelZ = -TextWidth(labelText, height) / 2;
    widthZ = TextWidth(widthText, height) / 2;
    widthRow = 1.2 * height;
  }
  auto flatText = [&](TSpaceText& t, const TSpaceText& like) {
    t.Extrusion = 0.1f;
    t.TextHeight = float(line.TextHeight);
    layFlat(t, like.TurnAngle(), like.PitchAngle() + 90, like.RollAngle());
    t.Bold = true;
  };
  if (widthShown) {
    auto& t = fl.AddChild<TSpaceText>("");
    t.Position = m.WDArrow->Position;
    t.SetPosition(0, double(m.WDArrow->Position.x) + 4.0 + widthRow);
    t.SetPosition(2, double(m.WDArrow->Position.z) + widthZ);
    t.SetPosition(1, look.FloorY + 1.0);
    t.Text = m.WDText->Text;
    t.HorizontalAlign = THorizontalAlign::Left;
    flatText(t, *m.WDText);
    t.Visible = true;
    TakeMaterial(t, look.Width, m.WDText);
  }
  if (m.DPText && m.DPArrow && m.DPText->Visible) {
    auto& t = fl.AddChild<TSpaceText>("");
    t.Position = m.DPArrow->Position;
    // Just inside the cabinet's right end, reading up to it: a text beyond
    // the end would lie on the outline of a cabinet standing next to it.
    t.SetPosition(2, double(m.DPArrow->Position.z) + 0.5);
    t.SetPosition(0, double(m.DPArrow->Position.x) + (look.Upper ? 1.0 : 8.0));
    t.SetPosition(1, look.FloorY + 1.0);
    t.Text = m.DPText->Text;
    t.HorizontalAlign = THorizontalAlign::Right;
    t.VerticalAlign = TVerticalAlign::Baseline;
    t.Extrusion = 0.1f;
    t.TextHeight = float(look.LabelTextHeight);
    layFlat(t, 90, 90, 0);
    t.Bold = true;
    t.Visible = true;
    TakeMaterial(t, look.Depth, m.DPText);
  }
  auto& label = fl.AddChild<TSpaceText>("RMFloor" + std::to_string(k));
  if (m.WDArrow) {
    label.Position = m.WDArrow->Position;
    label.SetPosition(0, double(m.WDArrow->Position.x) + 4.0);
    label.SetPosition(2, double(m.WDArrow->Position.z) + labelZ);
  }
  label.SetPosition(1, look.FloorY + 1.0);
  label.Text = labelText;
  label.HorizontalAlign = THorizontalAlign::Right;
  if (m.WDText) flatText(label, *m.WDText);
  else label.TextHeight = float(line.TextHeight);
  label.Visible = true;
  TakeMaterial(label, look.Label, m.WDText);
  const TCube* panel = m.CBott && m.CBott->Visible ? m.CBott : m.CTop && m.CTop->Visible ? m.CTop : nullptr;
  if (panel) {
    TCube& c = fl.AddCube("");
    c.Position = panel->Position;
    c.SetPosition(1, look.FloorY);
    c.SetPosition(0, 0);
    c.CubeDepth = float(double(panel->CubeDepth) + Model_.Layout().FaceFrameThickness);
    c.CubeWidth = panel->CubeWidth;
    c.CubeHeight = panel->CubeHeight;
    c.SetStoredAngles(panel->TurnAngle(), panel->PitchAngle(), panel->RollAngle());
    c.CopyDirection(*panel);
    c.CopyUp(*panel);
    c.Visible = true;
    TakeMaterial(c, look.Outline, panel);
  }
  TExtrusionSolid& x = *slot.CXFloor;
  if (m.CXBott && m.CXBott->Visible) {
    for (int c = 0; c < 3; ++c)
      for (int j = 0; j < 3; ++j) {
        const auto& contours = m.CXBott->Contours;
        const bool has = c < int(contours.size()) && j < int(contours[std::size_t(c)].Nodes.size());
        const TVec3f p = has ? contours[std::size_t(c)].Nodes[std::size_t(j)] : TVec3f{};
        x.SetNode(c, j, p.x, p.y, p.z);
      }
    x.Position = m.CXBott->Position;
    x.SetPosition(1, look.FloorY);
    x.Visible = true;
    TakeMaterial(x, look.CornerLine, m.CXBott);
  } else {
    x.Visible = false;
  }
}

// ---- building -----------------------------------------------------------------

namespace {
// The slot's only part when its cabinet has left the project: a label that
// names it, so the entry can still be seen, picked and deleted.
void MissingCabinetLabel(TCabinetSlot& s, int k, const std::string& name, double textHeight) {
  auto& label = s.Dims->AddChild<scene::TSpaceText>("RMCabinet" + std::to_string(k));
  label.Text = "A0: " + name + " (not in the project)";
  label.TextHeight = float(textHeight);
  label.Extrusion = 0.1f;
  label.Bold = true;
  label.Visible = true;
}
}  // namespace

void TCabForm::PlaceCurrentCabinetEntry(int e, const TRoomCabinetSize& size) {
  PlaceCurrentCabinetEntryOn(Slots->CurrentCabinet().Cabinet, e, size);
}

void TCabForm::PlaceCurrentCabinetEntryOn(scene::TGroup* target, int e, const TRoomCabinetSize& size) {
  const int r = CurrentRoom;
  auto& C = Rooms_->Cab;
  Placement.CurrentWall = C.Wall[e][r].Get();
  Placement.FromLeft = C.FromLeft[e][r] != 0;
  Placement.DistanceA = C.DistanceA[e][r];
  if (C.Island[e][r] == 1) {
    Placement.IslandTurn = C.Turn[e][r];
    Placement.FromFront = C.FromFront[e][r] != 0;
    Placement.DistanceB = C.DistanceB[e][r];
    PlaceGroup(target, true, size);
  } else {
    PlaceGroup(target, false, size);
  }
}

void TCabForm::LevelAndStoreCabinetEntry(int e, const TRoomCabinetSize& size) {
  const int r = CurrentRoom;
  auto& C = Rooms_->Cab;
  scene::TGroup* g = Slots->CurrentCabinet().Cabinet;
  const double floor = -RoomSize.Height / 2;
  // Decided anew from the present depth; a depth equal to Elevate hangs.
  const bool hangs = C.Elevate[e][r] >= size.Depth;
  g->SetPosition(1, hangs ? floor - size.Height / 2 + C.Reveal[e][r] : floor + size.Height / 2 + size.KickAllowance / 2);
  C.X[e][r] = g->Position.x;
  C.Y[e][r] = g->Position.y;
  C.Z[e][r] = g->Position.z;
  C.Turn[e][r] = g->TurnAngle();
  CabinetHints[std::size_t(Slots->CabinetSlotNo - 1)] = C.Name[e][r].Get();
  g->Visible = true;
}

void TCabForm::BuildRoomCabinets() {
  if (!Slots || !Cabinets) return;
  IRoomCabinets& src = *Cabinets;
  const int r = CurrentRoom;
  auto& C = Rooms_->Cab;
  src.BackupCabinet();
  std::vector<std::string> missing;
  const int count = std::min(Rooms_->Cabinets(r), kCabinetSlots);
  for (int e = 0; e < count; ++e) {
    const std::string name = C.Name[e][r].Get();
    Slots->SelectFree(TSlotFamily::Cabinet);
    const auto slot = src.FindProjectSlot(name);
    if (!slot || !src.LoadProjectSlot(*slot)) {
      // Never built from another project slot: the slot stays taken by a
      // label that names the cabinet, and its number loads nothing.
      C.Number[e][r] = 0;
      MissingCabinetLabel(Slots->CurrentCabinet(), Slots->CabinetSlotNo, name, LabelTextHeight);
      CabinetHints[std::size_t(Slots->CabinetSlotNo - 1)] = name;
      Slots->CurrentCabinet().Cabinet->Visible = true;
      missing.push_back(name);
      continue;
    }
    ProjectSlot = *slot;
    C.Number[e][r] = *slot + 1;
    RoomCabinetNo = *slot + 1;
    const std::string wood = RoomGrain ? GrainSelected : src.WorkingWood();
    FurnishWoodName = wood;
    src.BuildModel(wood);
    const TRoomCabinetSize size = src.Size();
    C.Width[e][r] = size.Width;
    C.Depth[e][r] = size.Depth;
    C.Height[e][r] = size.Height;
    src.CopyInto(Slots->CurrentCabinet(), Slots->CabinetSlotNo, RoomCabinetNo, LabelTextHeight, RoomGrain);
    PlaceCurrentCabinetEntry(e, size);
    LevelAndStoreCabinetEntry(e, size);
  }
  src.RestoreCabinet();
  for (const std::string& name : missing)
    if (ReportedMissing_.insert(name).second && ReportError)
      ReportError("The cabinet \"" + name + "\" of this room is no longer in the project. It shows as a label only; pick it to delete it from the room.");
  if (ArmReFreshFurnishClock) ArmReFreshFurnishClock();
}

void TCabForm::BuildRoomFurnish() {
  if (!Slots) return;
  const int r = CurrentRoom;
  auto& F = Rooms_->Furn;
  const int count = std::min(Rooms_->Furnishings(r), kFurnishSlots);
  for (int e = 0; e < count; ++e) {
    Slots->SelectFree(TSlotFamily::Furnish);
    scene::TProxy* p = PlaceStoredFurnish(e);
    p->Visible = true;
    F.X[e][r] = p->Position.x;
    F.Y[e][r] = p->Position.y;
    F.Z[e][r] = p->Position.z;
    F.Turn[e][r] = p->TurnAngle();
    Placement.CurrentWall = "Front";
    Placement.DistanceA = 0;
    Placement.PositionA = "0";
    Placement.DistanceB = 0;
    Placement.PositionB = "0";
  }
}

void TCabForm::RebuildRoomCabinet() {
  if (!Slots || !Cabinets) return;
  const int r = CurrentRoom;
  // The entry is the working cabinet's own, found by its name in this room:
  // a cabinet standing in another room (or a stale number) leaves this room
  // as it was.
  const auto entry = FindCabinetEntry(Cabinets->WorkingName());
  if (!entry || *entry >= kCabinetSlots) return;
  const int e = *entry;
  auto& C = Rooms_->Cab;
  const TRoomCabinetSize size = Cabinets->Size();
  C.Width[e][r] = size.Width;
  C.Height[e][r] = size.Height;
  C.Depth[e][r] = size.Depth;
  RoomCabinetNo = C.Number[e][r];
  Slots->Select(TSlotFamily::Cabinet, e + 1);
  LastCabinetSlotNo = e + 1;
  Slots->ClearCabinetSlot();
  Cabinets->CopyInto(Slots->CurrentCabinet(), e + 1, RoomCabinetNo, LabelTextHeight, RoomGrain);
  PlaceCurrentCabinetEntry(e, size);
  LevelAndStoreCabinetEntry(e, size);
  StoreRoomSettings();
  WriteRoomFile();
}

bool TCabForm::UndoLast(TSlotFamily family) {
  if (!Slots) return false;
  const int last = TRoomSlots::SlotCount(family);
  for (int k = last; k >= 1; --k) {
    if (Slots->IsFree(family, k)) continue;
    Slots->Select(family, k);
    const int r = CurrentRoom;
    if (family == TSlotFamily::Cabinet) {
      Rooms_->CabinetCount[r] = std::max(0, Rooms_->Cabinets(r) - 1);
      Slots->ClearCabinetSlot();
    } else {
      Rooms_->FurnishCount[r] = std::max(0, Rooms_->Furnishings(r) - 1);
      Slots->HideCurrentFurnish();
    }
    RefreshCabinetMeasures();
    RefreshFurnishMeasures();
    WriteRoomFile();
    return true;
  }
  return false;
}

void TCabForm::RefreshRoom() {
  if (!Slots) return;
  Slots->ClearAllCabinetSlots();
  Slots->HideAllFurnish();
  ApplyRoomSettings();
  if (Rooms_->Cabinets(CurrentRoom) > 0) {
    if (ArmBuildRoomClock) ArmBuildRoomClock();
  } else if (ArmReFreshFurnishClock) {
    ArmReFreshFurnishClock();
  }
}

void TCabForm::RefreshRoomFurnish() {
  if (!Slots) return;
  Slots->HideAllFurnish();
  ApplyRoomSettings();
  if (Rooms_->Furnishings(CurrentRoom) > 0) BuildRoomFurnish();
  else Placement.CurrentWall = "Front";
}

void TCabForm::HighlightCurrentWall() {
  if (!Slots) return;
  const auto wall = WallOf(Placement.CurrentWall);
  if (!wall) return;
  TRoomScene& s = Slots->Scene();
  scene::TGrid* grids[4] = {s.FrontGrid, s.LeftGrid, s.RearGrid, s.RightGrid};
  scene::TSpaceText* texts[4] = {s.FrontText, s.LeftText, s.RearText, s.RightText};
  for (int i = 0; i < 4; ++i) {
    const bool on = i == int(*wall);
    grids[i]->Visible = on;
    if (const scene::TNode* swatch = on ? RedSwatch : WhiteSwatch) texts[i]->Material.CopyImageFrom(swatch->Material);
    if (Dressing) Dressing->MarkWallLabel(*texts[i], on);
  }
}

void TCabForm::ShowRoomDims(bool viewDims) {
  if (!Slots) return;
  TRoomScene& s = Slots->Scene();
  for (TCabinetSlot& c : s.CabinetSlots) c.Dims->Visible = viewDims;
  for (TFurnishSlot& f : s.FurnishSlots) f.FurnDims->Visible = viewDims;
  s.FloorText->Visible = viewDims;
  s.FTWArrow->Visible = s.LFWArrow->Visible = viewDims;
  if (viewDims) {
    HighlightCurrentWall();
  } else {
    for (scene::TGrid* g : {s.FrontGrid, s.LeftGrid, s.RearGrid, s.RightGrid}) g->Visible = false;
  }
  HideMeasureArrows();
}

void TCabForm::ShowRoomOpenings(bool openingsView) {
  if (!Slots) return;
  for (TCabinetSlot& c : Slots->Scene().CabinetSlots) {
    c.Drawers->Visible = !openingsView;
    c.Doors->Visible = !openingsView;
  }
}

// ---- the floor plan ------------------------------------------------------------

void TCabForm::ClearFloorSlots() {
  if (!Slots) return;
  for (int k = 1; k <= kFloorSlots; ++k) {
    Slots->Select(TSlotFamily::Floor, k);
    TFloorSlot& s = Slots->CurrentFloor();
    s.FL->DeleteChildren();
    s.CXFloor->Visible = false;
    s.Floor->Visible = false;
  }
}

void TCabForm::BuildFloorPlan() {
  if (!Slots || !Cabinets) return;
  IRoomCabinets& src = *Cabinets;
  const int r = CurrentRoom;
  auto& C = Rooms_->Cab;
  src.BackupCabinet();
  const int count = std::min(Rooms_->Cabinets(r), kFloorSlots);
  const float floorY = Slots->Scene().Floor->Position.y;
  for (int e = 0; e < count; ++e) {
    const std::string name = C.Name[e][r].Get();
    Slots->SelectFree(TSlotFamily::Floor);
    TFloorSlot& fs = Slots->CurrentFloor();
    const int k = Slots->FloorSlotNo;
    const auto slot = src.FindProjectSlot(name);
    TFloorPlanLook look = PlanLook;
    look.Upper = C.Upper[e][r] == 1;
    look.LabelTextHeight = PlanTextHeight();
    look.FloorY = floorY;
    if (!slot || !src.LoadProjectSlot(*slot)) {
      // As in the room: a label naming the cabinet, never another's symbol.
      C.Number[e][r] = 0;
      auto& label = fs.FL->AddChild<scene::TSpaceText>("RMFloor" + std::to_string(k));
      label.Text = "A0: " + name + " (not in the project)";
      label.TextHeight = float(look.LabelTextHeight);
      label.Visible = true;
      fs.Floor->Visible = true;
      continue;
    }
    ProjectSlot = *slot;
    C.Number[e][r] = *slot + 1;
    RoomCabinetNo = *slot + 1;
    look.RoomCabinetNo = RoomCabinetNo;
    src.RebuildPlain();
    src.DrawFloorPlanCabinet(fs, k, look);
    const TRoomCabinetSize size = src.Size();
    PlaceCurrentCabinetEntryOn(fs.Floor, e, size);
    fs.Floor->SetPosition(1, 0);
    fs.Floor->Visible = true;
  }
  src.RestoreCabinet();
  Placement.DistanceA = 0;
  Placement.PositionA = "0";
  Placement.DistanceB = 0;
  Placement.PositionB = "0";
}

// ---- the Position and Furnish tabs ---------------------------------------------

namespace {
const char* SidePrompt(bool fromLeft) { return fromLeft ? "Wall To Left Side:" : "Wall To Right Side:"; }
const char* BackPrompt(bool fromFront) { return fromFront ? "Wall To Back:" : "Wall To Front:"; }
}  // namespace


bool TCabForm::SetCabinetClick(int chosenSlot, int editedSlot, int positionIndex, double modelTurn) {
  if (!Slots || !Cabinets) return false;
  const std::string name = Cabinets->ProjectCabinetName(chosenSlot);
  if (name.empty()) return false;
  if (const auto room = FindCabinetRoom(name)) {
    if (Dialog)
      Dialog->ShowWarningBox("This cabinet is in the " + *room +
                             ".\r\rYou can have two identical cabinets, but not two identical cabinet names. Choose "
                             "save cabinet file as, from files, then add this cabinet to your project.");
    return false;
  }
  ProjectSlot = editedSlot;
  Cabinets->LoadProjectSlot(editedSlot);
  const TRoomCabinetSize size = Cabinets->Size();
  if (!Slots->SelectFree(TSlotFamily::Cabinet)) {
    if (Dialog) Dialog->ShowWarningBox("I have reached the limit amount of cabinets that can be placed in this room.");
    return false;
  }
  RoomCabinetNo = std::max(1, positionIndex + 1);
  const int k = Slots->CabinetSlotNo;
  Cabinets->CopyInto(Slots->CurrentCabinet(), k, RoomCabinetNo, LabelTextHeight, RoomGrain);
  if (Placement.Island) PlaceIslandCabinet(modelTurn, size.Width, size.FaceDepth);
  else PlaceCabinetOnWall(size.Width, size.FaceDepth);
  SetRoomCabinetHeight(size.Height, size.Depth, size.KickAllowance);
  scene::TGroup* g = Slots->CurrentCabinet().Cabinet;
  g->Visible = true;
  CabinetHints[std::size_t(k - 1)] = Cabinets->WorkingName();
  TCabinetEntryInput in;
  in.Number = RoomCabinetNo;
  in.Name = Cabinets->WorkingName();
  in.Width = size.Width;
  in.Depth = size.Depth;
  in.Height = size.Height;
  in.Corner45 = size.Corner45;
  in.X = g->Position.x;
  in.Y = g->Position.y;
  in.Z = g->Position.z;
  in.Turn = g->TurnAngle();
  AddCabinetEntry(in);
  RefreshCabinetMeasures();
  RefreshFurnishMeasures();
  return true;
}

void TCabForm::PlacementEditClick(TPlacementEdit edit, int chosenSlot, bool projectCabinetLoaded,
                                  bool positionTabActive) {
  TPlacementState& p = Placement;
  const bool distance = edit == TPlacementEdit::PositionA || edit == TPlacementEdit::PositionB;
  switch (edit) {
    case TPlacementEdit::PositionA:
      p.DistanceA = AskDistance(SidePrompt(p.FromLeft), p.DistanceA);
      p.PositionA = p.FPositionA = Length(p.DistanceA);
      break;
    case TPlacementEdit::PositionB:
      p.DistanceB = AskDistance(BackPrompt(p.FromFront), p.DistanceB);
      p.PositionB = p.FPositionB = Length(p.DistanceB);
      break;
    case TPlacementEdit::Elevate:
      p.ElevateDepth = AskDistance("Depth To Elevate:", p.ElevateDepth);
      ElevateText = Length(p.ElevateDepth);
      break;
    case TPlacementEdit::Reveal:
      p.RevealHeight = AskDistance("Elevate From Floor:", p.RevealHeight);
      RevealText = Length(p.RevealHeight);
      break;
  }
  if (!projectCabinetLoaded || (distance && !positionTabActive) || !Cabinets || *RoomOpen != 1) return;
  const std::string name = Cabinets->ProjectCabinetName(chosenSlot);
  if (name.empty() || !FindCabinetRoom(name)) return;
  // Only the current room's own entry of that cabinet is written.
  const auto entry = FindCabinetEntry(name);
  if (!entry) return;
  auto& C = Rooms_->Cab;
  const int e = *entry, r = CurrentRoom;
  switch (edit) {
    case TPlacementEdit::PositionA: C.DistanceA[e][r] = p.DistanceA; break;
    case TPlacementEdit::PositionB: C.DistanceB[e][r] = p.DistanceB; break;
    case TPlacementEdit::Elevate: C.Elevate[e][r] = p.ElevateDepth; break;
    case TPlacementEdit::Reveal: C.Reveal[e][r] = p.RevealHeight; break;
  }
  RebuildRoomCabinet();
  if (distance) {
    RefreshCabinetMeasures();
    RefreshFurnishMeasures();
  }
}

bool TCabForm::UndoSetClick(TSlotFamily family, bool projectOpen) {
  if (!Dialog) return false;
  const bool cabinets = family == TSlotFamily::Cabinet;
  if (!projectOpen) {
    Dialog->ShowOkBox(cabinets ? "There must be a project opened to use this delete button."
                               : "There must be a project opened to use this undo button.");
    return false;
  }
  if (!Dialog->ShowYesNoBox(cabinets ? "Remove the last cabinet that was added to the room?"
                                     : "Remove the last furnishing that was added to the room?"))
    return false;
  if (UndoLast(family)) return true;
  Dialog->ShowOkBox(cabinets ? "No more cabinets to undo." : "No more furnishings to undo.");
  return false;
}

bool TCabForm::ClearRoomClick(TSlotFamily family, bool projectOpen) {
  if (!Dialog || !Slots) return false;
  if (!projectOpen) {
    Dialog->ShowOkBox("There must be a project opened to use this trash button.");
    return false;
  }
  const bool cabinets = family == TSlotFamily::Cabinet;
  if (!Dialog->ShowYesNoBox(cabinets ? "Would you like to remove all cabinets from this room?"
                                     : "Would you like to delete all furishings from this room?"))
    return false;
  if (cabinets) {
    Slots->ClearAllCabinetSlots();
    Rooms_->CabinetCount[CurrentRoom] = 0;
  } else {
    Slots->HideAllFurnish();
    Rooms_->FurnishCount[CurrentRoom] = 0;
  }
  WriteRoomFile();
  return true;
}

// ---- pick, move, delete ---------------------------------------------------------

TPickAnswer TCabForm::AskPick(TSlotFamily family) {
  if (!Dialog) return TPickAnswer::None;
  Dialog->ButtonYes = "Move";
  Dialog->ButtonNo = "Delete";
  Dialog->ButtonCancel = "Measure";
  const std::string what = family == TSlotFamily::Cabinet ? "this cabinet." : "this furnishing.";
  const bool yes = Dialog->ShowYesNoCancelBox(
      "\"Delete\" will remove it from the room only.\r\"Move\" if you would like to reposition " + what +
      "\r\"Measure\" to next position, show the remaining space.");
  if (yes) return TPickAnswer::Move;
  if (Dialog->Cancel) return TPickAnswer::Measure;
  if (Dialog->No) return TPickAnswer::Delete;
  return TPickAnswer::None;
}

TPickAnswer TCabForm::Pick(TSlotFamily family, int k) {
  if (family == TSlotFamily::Floor || k < 1 || k > TRoomSlots::SlotCount(family) || !Slots) return TPickAnswer::None;
  const TPickAnswer answer = AskPick(family);
  // A box closed without a button leaves the item where it is.
  if (answer == TPickAnswer::None) return answer;
  Slots->Select(family, k);
  const bool cabinet = family == TSlotFamily::Cabinet;
  switch (answer) {
    case TPickAnswer::Move: cabinet ? MoveCabinet() : MoveFurnish(); break;
    case TPickAnswer::Measure: cabinet ? MeasureCabinet() : MeasureFurnish(); break;
    case TPickAnswer::Delete: cabinet ? DeleteCabinet() : DeleteFurnish(); break;
    case TPickAnswer::None: break;
  }
  return answer;
}

double TCabForm::AskDistance(const char* prompt, double value) {
  if (!AskLength) return value;
  const auto v = AskLength(prompt, value);
  return v ? *v : value;
}

void TCabForm::MoveCabinet() {
  if (!Slots) return;
  const int r = CurrentRoom;
  const int m = Slots->CabinetSlotNo - 1;
  if (m < 0 || m >= Rooms_->Cabinets(r)) return;
  auto& C = Rooms_->Cab;
  const bool island = C.Island[m][r] == 1;
  bool loaded = false;
  if (Cabinets) {
    Cabinets->BackupCabinet();
    if (const auto slot = Cabinets->FindProjectSlot(C.Name[m][r].Get())) loaded = Cabinets->LoadProjectSlot(*slot);
  }
  if (island) Placement.IslandTurn = C.Turn[m][r];
  Placement.DistanceA = C.DistanceA[m][r];
  Placement.FromLeft = C.FromLeft[m][r] != 0;
  if (island) {
    Placement.DistanceB = C.DistanceB[m][r];
    Placement.FromFront = C.FromFront[m][r] != 0;
  }
  Placement.CurrentWall = C.Wall[m][r].Get();
  Placement.DistanceA = AskDistance(SidePrompt(Placement.FromLeft), Placement.DistanceA);
  Placement.PositionA = Placement.FPositionA = Length(Placement.DistanceA);
  C.DistanceA[m][r] = Placement.DistanceA;
  if (island) {
    Placement.DistanceB = AskDistance(BackPrompt(Placement.FromFront), Placement.DistanceB);
    Placement.PositionB = Placement.FPositionB = Length(Placement.DistanceB);
    C.DistanceB[m][r] = Placement.DistanceB;
  }
  // The stored size places it: a cabinet that left the project still moves.
  TRoomCabinetSize size;
  size.Width = C.Width[m][r];
  size.FaceDepth = C.Depth[m][r];
  if (loaded) size = Cabinets->Size();
  if (island) RestoreIslandCabinet(size.Width, size.FaceDepth);
  else PlaceCabinetOnWall(size.Width, size.FaceDepth);
  const scene::TGroup* g = Slots->CurrentCabinet().Cabinet;
  C.X[m][r] = g->Position.x;
  C.Y[m][r] = g->Position.y;
  C.Z[m][r] = g->Position.z;
  RefreshCabinetMeasures();
  RefreshFurnishMeasures();
  StoreRoomSettings();
  WriteRoomFile();
  if (Cabinets) Cabinets->RestoreCabinet();
}

void TCabForm::MoveFurnish() {
  if (!Slots) return;
  const int r = CurrentRoom;
  const int m = Slots->FurnishSlotNo - 1;
  if (m < 0 || m >= Rooms_->Furnishings(r)) return;
  auto& F = Rooms_->Furn;
  const bool island = F.Island[m][r] == 1;
  Placement.DistanceA = F.DistanceA[m][r];
  if (island) Placement.DistanceB = F.DistanceB[m][r];
  FurnishWidth = F.Width[m][r];
  FurnishHeight = F.Height[m][r];
  FurnishDepth = F.Depth[m][r];
  Placement.FromLeftF = F.FromLeft[m][r] != 0;
  if (island) {
    Placement.FromFrontF = F.FromFront[m][r] != 0;
    Placement.FromRearF = !Placement.FromFrontF;
  }
  Placement.CurrentWall = F.Wall[m][r].Get();
  Placement.DistanceA = AskDistance(SidePrompt(Placement.FromLeftF), Placement.DistanceA);
  Placement.PositionA = Placement.FPositionA = Length(Placement.DistanceA);
  F.DistanceA[m][r] = Placement.DistanceA;
  if (island) {
    Placement.DistanceB = AskDistance(BackPrompt(Placement.FromFrontF), Placement.DistanceB);
    Placement.PositionB = Placement.FPositionB = Length(Placement.DistanceB);
    F.DistanceB[m][r] = Placement.DistanceB;
  }
  if (island) PlaceIslandFurnish(FurnishWidth, FurnishDepth);
  else PlaceFurnishOnWall(FurnishWidth, FurnishDepth);
  const scene::TProxy* p = Slots->CurrentFurnish().Furnish;
  F.X[m][r] = p->Position.x;
  F.Y[m][r] = p->Position.y;
  F.Z[m][r] = p->Position.z;
  RefreshCabinetMeasures();
  RefreshFurnishMeasures();
  StoreRoomSettings();
  WriteRoomFile();
}

void TCabForm::DeleteCabinet() {
  if (!Slots) return;
  const int m = Slots->CabinetSlotNo - 1;
  if (m < 0 || m >= Rooms_->Cabinets(CurrentRoom)) return;
  RemoveCabinetEntry(m);
  WriteRoomFile();
  if (ArmReFreshRoomClock) ArmReFreshRoomClock();
}

void TCabForm::DeleteFurnish() {
  if (!Slots) return;
  const int m = Slots->FurnishSlotNo - 1;
  if (m < 0 || m >= Rooms_->Furnishings(CurrentRoom)) return;
  RemoveFurnishEntry(m);
  WriteRoomFile();
  if (ArmReFreshFurnishClock) ArmReFreshFurnishClock();
}

}  // namespace trevona
