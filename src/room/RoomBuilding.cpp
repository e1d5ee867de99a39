/*
 * Builds the current room's scene from its record, whose entries are indexed [entry][room],
 * through the form's slots and its IRoomCabinets source. For each cabinet entry the steps run in a
 * fixed order: take a slot, find and load the project cabinet by name, build its model with the
 * chosen grain, read its size, copy it into the slot, place it, then level it and store its
 * position back into the record. The working cabinet is held through the hold BorrowWorking
 * returns, and it is put back when that hold is released. Furnishings are placed from their stored
 * entries, and the remaining methods only switch parts of the scene on or off.
 */
#include "room/RoomBuilding.h"

#include <algorithm>
#include <vector>

#include "room/CabForm.h"

namespace trevona {

namespace {
// The slot's only part when its cabinet has left the project: a label that
// names it, so the entry can still be seen, picked and deleted.
void MissingCabinetLabel(TCabinetSlot& s, int k, const std::string& name, double textHeight) {
  // The label is a child of the slot's Dims group, so ShowRoomDims(false) hides it along with the
  // dimensions.
  auto& label = s.Dims->AddChild<scene::TSpaceText>(CabinetLabelName(k));
  label.Text = "A0: " + name + " (not in the project)";
  label.TextHeight = float(textHeight);
  label.Extrusion = 0.1f;
  label.Bold = true;
  label.Visible = true;
}
}  // namespace

// Expects the entry's cabinet to be in the current slot, already placed by
// PlaceCurrentCabinetEntry; only its height is set here.
void TRoomBuilding::LevelAndStoreCabinetEntry(int e, const TRoomCabinetSize& size) {
  const int r = Form_.CurrentRoom;
  auto& C = Form_.Rooms().Cab;
  scene::TGroup* g = Form_.Slots->CurrentCabinet().Cabinet;
  const double floor = -Form_.RoomSize.Height / 2;
  // Decided anew from the present depth; a depth equal to Elevate hangs.
  const bool hangs = C.Elevate[e][r] >= size.Depth;
  // The floor is at -Height/2 because the room's middle is 0. For a room 96 high, a standing
  // cabinet 34.5 high with a kick of 4 gets -48 + 17.25 + 2 = -28.75, and a hanging cabinet 30
  // high with Reveal 54 gets -48 - 15 + 54 = -9.
  g->SetPosition(1,
                 hangs ? floor - size.Height / 2 + C.Reveal[e][r] : floor + size.Height / 2 + size.KickAllowance / 2);
  C.X[e][r] = g->Position.x;
  C.Y[e][r] = g->Position.y;
  C.Z[e][r] = g->Position.z;
  C.Turn[e][r] = g->TurnAngle();
  // Slot numbers start at 1, so slot k's hint is at index k-1.
  CabinetHints[std::size_t(Form_.Slots->CabinetSlotNo - 1)] = C.Name[e][r].Get();
  g->Visible = true;
}

void TRoomBuilding::BuildRoomCabinets() {
  if (!Form_.Slots || !Form_.Cabinets) return;
  IRoomCabinets& src = *Form_.Cabinets;
  const int r = Form_.CurrentRoom;
  auto& C = Form_.Rooms().Cab;
  // A single hold covers the whole loop, so the working cabinet is put back once, after every
  // entry is built.
  auto borrowed = src.BorrowWorking();
  std::vector<std::string> missing;
  // Entries beyond kCabinetSlots are not built.
  const int count = std::min(Form_.Rooms().Cabinets(r), kCabinetSlots);
  for (int e = 0; e < count; ++e) {
    const std::string name = C.Name[e][r].Get();
    // A slot is taken before the lookup, so a missing cabinet still occupies a slot with its
    // label.
    Form_.Slots->SelectFree(TSlotFamily::Cabinet);
    const auto slot = src.FindProjectSlot(name);
    if (!slot || !src.LoadProjectSlot(*slot)) {
      // Never built from another project slot: the slot stays taken by a
      // label that names the cabinet, and its number loads nothing.
      C.Number[e][r] = 0;
      MissingCabinetLabel(Form_.Slots->CurrentCabinet(), Form_.Slots->CabinetSlotNo, name, Form_.LabelTextHeight);
      CabinetHints[std::size_t(Form_.Slots->CabinetSlotNo - 1)] = name;
      Form_.Slots->CurrentCabinet().Cabinet->Visible = true;
      missing.push_back(name);
      continue;
    }
    // Number stores slot+1; 0 marks a missing cabinet, which CopyRoomCabinetsAgain skips.
    ProjectSlot = *slot;
    C.Number[e][r] = *slot + 1;
    RoomCabinetNo = *slot + 1;
    // With RoomGrain on, every cabinet takes the grain chosen in the list instead of its own wood.
    const std::string wood = RoomGrain ? GrainSelected : src.WorkingWood();
    Form_.Furnishing().FurnishWoodName = wood;
    src.BuildModel(wood);
    // The size is read after BuildModel, so it belongs to this entry's cabinet and not the one
    // built before it.
    const TRoomCabinetSize size = src.Size();
    C.Width[e][r] = size.Width;
    C.Depth[e][r] = size.Depth;
    C.Height[e][r] = size.Height;
    src.CopyInto(Form_.Slots->CurrentCabinet(), Form_.Slots->CabinetSlotNo, RoomCabinetNo, Form_.LabelTextHeight,
                 RoomGrain);
    Form_.Placing().PlaceCurrentCabinetEntry(e, size);
    LevelAndStoreCabinetEntry(e, size);
  }
  // The working cabinet is put back before any error is reported.
  borrowed.reset();
  // insert().second is true only the first time a name is added, so each missing name is reported
  // once until ForgetReportedMissing.
  for (const std::string& name : missing)
    if (ReportedMissing_.insert(name).second && Form_.ReportError)
      Form_.ReportError(
          "The cabinet \"" + name +
          "\" of this room is no longer in the project. It shows as a label only; pick it to delete it from the room.");
  // Furnishings come after the cabinets, through the clock.
  if (Form_.ArmReFreshFurnishClock) Form_.ArmReFreshFurnishClock();
}

void TRoomBuilding::BuildRoomFurnish() {
  TPlacementState& P = Form_.Placement;
  if (!Form_.Slots) return;
  const int r = Form_.CurrentRoom;
  auto& F = Form_.Rooms().Furn;
  const int count = std::min(Form_.Rooms().Furnishings(r), kFurnishSlots);
  for (int e = 0; e < count; ++e) {
    Form_.Slots->SelectFree(TSlotFamily::Furnish);
    scene::TProxy* p = Form_.Furnishing().PlaceStoredFurnish(e);
    p->Visible = true;
    F.X[e][r] = p->Position.x;
    F.Y[e][r] = p->Position.y;
    F.Z[e][r] = p->Position.z;
    F.Turn[e][r] = p->TurnAngle();
    // The placement state is reset after each furnishing, so after the build it starts at the
    // front wall with zero distances.
    P.CurrentWall = "Front";
    P.ZeroDistances();
  }
}

void TRoomBuilding::RebuildRoomCabinet(const std::string& cabinetFile) {
  if (!Form_.Slots || !Form_.Cabinets) return;
  IRoomCabinets& src = *Form_.Cabinets;
  const int r = Form_.CurrentRoom;
  // The entry is the cabinet's own, found by its name in this room: a
  // cabinet standing in another room (or a stale number) leaves this room
  // as it was.
  const auto entry = Form_.FindCabinetEntry(cabinetFile);
  if (!entry || *entry >= kCabinetSlots) return;
  const int e = *entry;
  const auto slot = src.FindProjectSlot(cabinetFile);
  // The hold is taken before the load, so the early return on the next line still puts the working
  // cabinet back when the hold goes out of scope.
  auto borrowed = src.BorrowWorking();
  if (!slot || !src.LoadProjectSlot(*slot)) return;
  src.BuildModel(RoomGrain ? GrainSelected : src.WorkingWood());
  auto& C = Form_.Rooms().Cab;
  const TRoomCabinetSize size = Form_.Cabinets->Size();
  C.Width[e][r] = size.Width;
  C.Height[e][r] = size.Height;
  C.Depth[e][r] = size.Depth;
  // The entry keeps its stored number and is not renumbered from the project slot.
  RoomCabinetNo = C.Number[e][r];
  // Entry e lives in slot e+1; the slot is cleared first because CopyInto expects a cleared slot.
  Form_.Slots->Select(TSlotFamily::Cabinet, e + 1);
  Form_.LastCabinetSlotNo = e + 1;
  Form_.Slots->ClearCabinetSlot();
  Form_.Cabinets->CopyInto(Form_.Slots->CurrentCabinet(), e + 1, RoomCabinetNo, Form_.LabelTextHeight, RoomGrain);
  Form_.Placing().PlaceCurrentCabinetEntry(e, size);
  LevelAndStoreCabinetEntry(e, size);
  // The settings are stored before the room file is written, so the file holds the new sizes.
  Form_.StoreRoomSettings();
  Form_.WriteRoomFile();
}

// The current slot is remembered and selected again at the end. The hold is taken only at the
// first cabinet actually copied, so a room with nothing to copy never borrows the working cabinet.
void TRoomBuilding::CopyRoomCabinetsAgain() {
  if (!Form_.Slots || !Form_.Cabinets) return;
  IRoomCabinets& src = *Form_.Cabinets;
  const int r = Form_.CurrentRoom;
  auto& C = Form_.Rooms().Cab;
  const int count = std::min(Form_.Rooms().Cabinets(r), kCabinetSlots);
  const int current = Form_.Slots->CabinetSlotNo;
  std::shared_ptr<void> borrowed;
  for (int e = 0; e < count; ++e) {
    TCabinetSlot& s = Form_.Slots->Scene().CabinetSlots[std::size_t(e)];
    // A cabinet gone from the project shows its name only: nothing to copy.
    if (!s.Cabinet->Visible || C.Number[e][r] < 1) continue;
    if (!borrowed) borrowed = src.BorrowWorking();
    const auto slot = src.FindProjectSlot(C.Name[e][r].Get());
    if (!slot || !src.LoadProjectSlot(*slot)) continue;
    ProjectSlot = *slot;
    RoomCabinetNo = *slot + 1;
    src.BuildModel(RoomGrain ? GrainSelected : src.WorkingWood());
    const TRoomCabinetSize size = src.Size();
    // The measure arrow's visibility is read before ClearCabinetSlot and restored after the copy.
    const bool measured = s.MArrow->Visible;
    Form_.Slots->Select(TSlotFamily::Cabinet, e + 1);
    Form_.Slots->ClearCabinetSlot();
    src.CopyInto(s, e + 1, RoomCabinetNo, Form_.LabelTextHeight, RoomGrain);
    Form_.Placing().PlaceCurrentCabinetEntry(e, size);
    LevelAndStoreCabinetEntry(e, size);
    s.MArrow->Visible = measured;
  }
  borrowed.reset();
  Form_.Slots->Select(TSlotFamily::Cabinet, current);
}

// Scans from the highest slot down and removes the first one in use; the room's count drops by
// one, never below 0.
bool TRoomBuilding::UndoLast(TSlotFamily family) {
  if (!Form_.Slots) return false;
  const int last = TRoomSlots::SlotCount(family);
  for (int k = last; k >= 1; --k) {
    if (Form_.Slots->IsFree(family, k)) continue;
    Form_.Slots->Select(family, k);
    const int r = Form_.CurrentRoom;
    if (family == TSlotFamily::Cabinet) {
      Form_.Rooms().CabinetCount[r] = std::max(0, Form_.Rooms().Cabinets(r) - 1);
      Form_.Slots->ClearCabinetSlot();
    } else {
      Form_.Rooms().FurnishCount[r] = std::max(0, Form_.Rooms().Furnishings(r) - 1);
      Form_.Slots->HideCurrentFurnish();
    }
    Form_.Measures().RefreshCabinetMeasures();
    Form_.Measures().RefreshFurnishMeasures();
    Form_.WriteRoomFile();
    return true;
  }
  return false;
}

// When cabinets exist, the furnish clock is armed only by BuildRoomCabinets at its end, so
// furnishings always follow cabinets.
void TRoomBuilding::RefreshRoom() {
  if (!Form_.Slots) return;
  Form_.Slots->ClearAllCabinetSlots();
  Form_.Slots->HideAllFurnish();
  Form_.ApplyRoomSettings();
  if (Form_.Rooms().Cabinets(Form_.CurrentRoom) > 0) {
    if (Form_.ArmBuildRoomClock) Form_.ArmBuildRoomClock();
  } else if (Form_.ArmReFreshFurnishClock) {
    Form_.ArmReFreshFurnishClock();
  }
}

void TRoomBuilding::RefreshRoomFurnish() {
  if (!Form_.Slots) return;
  Form_.Slots->HideAllFurnish();
  Form_.ApplyRoomSettings();
  if (Form_.Rooms().Furnishings(Form_.CurrentRoom) > 0) BuildRoomFurnish();
  else Form_.Placement.CurrentWall = "Front";
}

// The arrays follow WallOf's order: front, left, rear, right. Only the current wall's grid shows,
// and its label takes the red swatch while the others take the white; a null swatch leaves a
// label's material as it is.
void TRoomBuilding::HighlightCurrentWall() {
  if (!Form_.Slots) return;
  const auto wall = WallOf(Form_.Placement.CurrentWall);
  // A CurrentWall name that WallOf does not know leaves the marks as they are.
  if (!wall) return;
  TRoomScene& s = Form_.Slots->Scene();
  scene::TGrid* grids[4] = {s.FrontGrid, s.LeftGrid, s.RearGrid, s.RightGrid};
  scene::TSpaceText* texts[4] = {s.FrontText, s.LeftText, s.RearText, s.RightText};
  for (int i = 0; i < 4; ++i) {
    const bool on = i == int(*wall);
    grids[i]->Visible = on;
    if (const scene::TNode* swatch = on ? Form_.RedSwatch : Form_.WhiteSwatch)
      texts[i]->Material.CopyImageFrom(swatch->Material);
    if (Form_.Dressing) Form_.Dressing->MarkWallLabel(*texts[i], on);
  }
}

// A visible grid means the dimensions are shown and a wall is marked.
void TRoomBuilding::MoveWallMark() {
  if (!Form_.Slots) return;
  const TRoomScene& s = Form_.Slots->Scene();
  if (s.FrontGrid->Visible || s.LeftGrid->Visible || s.RearGrid->Visible || s.RightGrid->Visible)
    HighlightCurrentWall();
}

// Hiding the dimensions hides every wall grid; showing them marks the current wall again. The
// measure arrows are hidden in both cases.
void TRoomBuilding::ShowRoomDims(bool viewDims) {
  if (!Form_.Slots) return;
  TRoomScene& s = Form_.Slots->Scene();
  for (TCabinetSlot& c : s.CabinetSlots) c.Dims->Visible = viewDims;
  for (TFurnishSlot& f : s.FurnishSlots) f.FurnDims->Visible = viewDims;
  s.FloorText->Visible = viewDims;
  s.FTWArrow->Visible = s.LFWArrow->Visible = viewDims;
  if (viewDims) {
    HighlightCurrentWall();
  } else {
    for (scene::TGrid* g : {s.FrontGrid, s.LeftGrid, s.RearGrid, s.RightGrid}) g->Visible = false;
  }
  Form_.Measures().HideMeasureArrows();
}

// In the openings view, every slot's doors and drawers are hidden.
void TRoomBuilding::ShowRoomOpenings(bool openingsView) {
  if (!Form_.Slots) return;
  for (TCabinetSlot& c : Form_.Slots->Scene().CabinetSlots) {
    c.Drawers->Visible = !openingsView;
    c.Doors->Visible = !openingsView;
  }
}

}  // namespace trevona
