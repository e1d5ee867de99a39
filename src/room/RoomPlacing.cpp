/*
 * Carries out the Position and Furnish tabs' placing commands: a project cabinet set into a free
 * cabinet slot, typed distances and levels, the island toggle and rotation written to the current
 * room's cabinet entry, and the pick box's move, measure and delete for cabinets and furnishings.
 * Each command reads and writes the form's shared placement state (wall, start end, distances,
 * island flags and turn). It then gets a position from WallPlacement or IslandPlacement and sets
 * it on the current slot's node through Put. After an entry changes, its stored position is taken
 * back from the node or the cabinet is rebuilt, and the shown measure arrows of both families are
 * renewed. Where an entry is placed from its own record, the placement state is saved first and
 * put back afterwards, so the distance fields keep what the user left.
 */
#include "room/RoomPlacing.h"

#include <algorithm>
#include <cmath>

#include "dialogs/XiDialog.h"
#include "room/CabForm.h"
#include "room/FurnishModels.h"

namespace trevona {

namespace {
// Does nothing when the node or the placement is missing, so a wall WallPlacement or
// IslandPlacement rejects leaves the node where it stood; only the turn, X and Z are set, and the
// height is left to the level setters.
void Put(scene::TNode* node, const std::optional<TPlacement>& p, double turn) {
  if (!node || !p) return;
  node->SetTurnAngle(turn);
  node->SetPosition(0, p->X);
  node->SetPosition(2, p->Z);
}

// The prompt names the end the distance runs from, so the typed number is read from the end whose
// button is down.
const char* SidePrompt(bool fromLeft) { return fromLeft ? "Wall To Left Side:" : "Wall To Right Side:"; }
const char* BackPrompt(bool fromFront) { return fromFront ? "Wall To Back:" : "Wall To Front:"; }

// The look follows the island flag: with it down the controls are enabled and the hint offers the
// wall position, otherwise the hint offers the island position.
void ShowIslandLook(TPlacementState::TIslandLook& look, bool down) {
  look.ControlsEnabled = down;
  look.Glyph = down ? 54 : 53;
  look.Hint = down ? "Press for wall position" : "Press for island position";
}
}  // namespace

// ---- the Position and Furnish tabs ---------------------------------------------

bool TRoomPlacing::SetCabinetClick(int chosenSlot, int editedSlot, int positionIndex, double modelTurn) {
  // False means nothing was placed; each refusal that needs the person's attention shows its own
  // warning first.
  if (!Form_.Slots || !Form_.Cabinets) return false;
  const std::string name = Form_.Cabinets->ProjectCabinetName(chosenSlot);
  if (name.empty()) return false;
  // A name already standing in any room is refused with a warning naming that room, because
  // entries are looked up by name.
  if (const auto room = Form_.FindCabinetRoom(name)) {
    if (Form_.Dialog)
      Form_.Dialog->ShowWarningBox(
          "This cabinet is in the " + *room +
          ".\r\rYou can have two identical cabinets, but not two identical cabinet names. Choose "
          "save cabinet file as, from files, then add this cabinet to your project.");
    return false;
  }
  Form_.Building().ProjectSlot = editedSlot;
  // The cabinet as the project holds it, built in the room's own model.
  auto borrowed = Form_.Cabinets->BorrowWorking();
  if (!Form_.Cabinets->LoadProjectSlot(editedSlot)) return false;
  // With room grain on, the room's selected grain is built in; otherwise the cabinet's own wood.
  Form_.Cabinets->BuildModel(Form_.Building().RoomGrain ? Form_.Building().GrainSelected
                                                        : Form_.Cabinets->WorkingWood());
  const TRoomCabinetSize size = Form_.Cabinets->Size();
  // The free slot is sought only after the model is built; when none is free, false returns with
  // ProjectSlot already set to editedSlot.
  if (!Form_.Slots->SelectFree(TSlotFamily::Cabinet)) {
    if (Form_.Dialog)
      Form_.Dialog->ShowWarningBox("I have reached the limit amount of cabinets that can be placed in this room.");
    return false;
  }
  // Never below 1: a position index of -1 or 0 both give 1, index 2 gives 3.
  Form_.Building().RoomCabinetNo = std::max(1, positionIndex + 1);
  const int k = Form_.Slots->CabinetSlotNo;
  Form_.Cabinets->CopyInto(Form_.Slots->CurrentCabinet(), k, Form_.Building().RoomCabinetNo, Form_.LabelTextHeight,
                           Form_.Building().RoomGrain);
  // An island takes the preview's turn added to the placement's turn; a wall cabinet takes the
  // wall's turn alone.
  if (Form_.Placement.Island) PlaceIslandCabinet(modelTurn, size.Width, size.FaceDepth);
  else PlaceCabinetOnWall(size.Width, size.FaceDepth);
  // Raised after X and Z are placed, because Put sets no height.
  SetRoomCabinetHeight(size.Height, size.Depth, size.KickAllowance);
  scene::TGroup* g = Form_.Slots->CurrentCabinet().Cabinet;
  g->Visible = true;
  Form_.Building().CabinetHints[std::size_t(k - 1)] = Form_.Cabinets->WorkingName();
  TCabinetEntryInput in;
  in.Number = Form_.Building().RoomCabinetNo;
  in.Name = Form_.Cabinets->WorkingName();
  in.Width = size.Width;
  in.Depth = size.Depth;
  in.Height = size.Height;
  in.Corner45 = size.Corner45;
  // The entry records the group's position after both placing and raising, so it matches what is
  // drawn.
  in.X = g->Position.x;
  in.Y = g->Position.y;
  in.Z = g->Position.z;
  in.Turn = g->TurnAngle();
  Form_.AddCabinetEntry(in);
  // Both families are measured again, since the new cabinet can shorten a cabinet's gap or a
  // furnishing's gap on the same wall.
  Form_.Measures().RefreshCabinetMeasures();
  Form_.Measures().RefreshFurnishMeasures();
  // It stands where it was put, even through a wall; the person is told.
  Form_.Settings().SayIfOutsideRoom(TSlotFamily::Cabinet, Form_.Rooms().Cabinets(Form_.CurrentRoom) - 1);
  return true;
}

// Written in the unit Form_.Length uses now, so calling this again after a unit change renews both
// texts.
void TRoomPlacing::ShowLevelTexts() {
  ElevateText = Form_.Length(Form_.Placement.ElevateDepth);
  RevealText = Form_.Length(Form_.Placement.RevealHeight);
}

// False leaves the tabs unchanged: no room open, an empty name, a cabinet not in any room, or no
// entry of it in the current room.
bool TRoomPlacing::LoadRoomPlacement(const std::string& cabinetFile) {
  // Only the current room's own entry: a cabinet standing in another room
  // leaves the tabs as they were.
  if (*Form_.RoomOpen != 1 || cabinetFile.empty() || !Form_.FindCabinetRoom(cabinetFile)) return false;
  const auto entry = Form_.FindCabinetEntry(cabinetFile);
  if (!entry) return false;
  // The room arrays are indexed entry first, room column second.
  const int e = *entry, r = Form_.CurrentRoom;
  const auto& C = Form_.Rooms().Cab;
  TPlacementState& P = Form_.Placement;
  P.RevealHeight = C.Reveal[e][r];
  P.DistanceA = C.DistanceA[e][r];
  P.ElevateDepth = C.Elevate[e][r];
  // A distance means nothing without its wall and the end it runs from:
  // the tab shows the cabinet's own, and a distance typed next moves it
  // from there, not from where the last cabinet handled stood.
  P.CurrentWall = C.Wall[e][r].Get();
  P.FromLeft = C.FromLeft[e][r] != 0;
  P.Island = C.Island[e][r] == 1;
  ShowIslandLook(P.IslandLook, P.Island);
  // The second distance and its end are loaded only for an island; a wall cabinet leaves the
  // previous values in the state.
  if (P.Island) {
    P.DistanceB = C.DistanceB[e][r];
    P.FromFront = C.FromFront[e][r] != 0;
  }
  Form_.ShowDistances();
  ShowLevelTexts();
  // The wall the room marks, when it marks one, is the cabinet's own.
  Form_.Building().MoveWallMark();
  // Slots count from 1 and entries from 0: entry 0 is slot 1.
  Form_.LastCabinetSlotNo = e + 1;
  if (Form_.Slots) Form_.Slots->Select(TSlotFamily::Cabinet, e + 1);
  return true;
}

// Returns the cabinet's name when the edit moved it, an empty string otherwise.
std::string TRoomPlacing::PlacementEditClick(TPlacementEdit edit, int chosenSlot, bool projectCabinetLoaded,
                                             bool positionTabActive) {
  TPlacementState& p = Form_.Placement;
  // The whole state is kept so that a refused front/back distance can be put back field by field.
  const TPlacementState before = p;
  const bool distance = edit == TPlacementEdit::PositionA || edit == TPlacementEdit::PositionB;
  // The field takes the typed value only when it is accepted; the return says whether it was.
  const auto ask = [this](const char* prompt, double& field) {
    const std::optional<double> typed = AskDistance(prompt, field);
    if (typed) field = *typed;
    return typed.has_value();
  };
  // A refused length leaves the placement, the room and its file as they were.
  switch (edit) {
    case TPlacementEdit::PositionA:
      if (!ask(SidePrompt(p.FromLeft), p.DistanceA)) return {};
      // Both tabs' texts get the same length, since both place by DistanceA.
      p.PositionA = p.FPositionA = Form_.Length(p.DistanceA);
      break;
    case TPlacementEdit::PositionB:
      if (!ask(BackPrompt(p.FromFront), p.DistanceB)) return {};
      p.PositionB = p.FPositionB = Form_.Length(p.DistanceB);
      break;
    case TPlacementEdit::Elevate:
      if (!ask("Depth To Elevate:", p.ElevateDepth)) return {};
      ShowLevelTexts();
      break;
    case TPlacementEdit::Reveal:
      if (!ask("Elevate From Floor:", p.RevealHeight)) return {};
      ShowLevelTexts();
      break;
  }
  // The typed value stays in the placement state even when no entry is written: no project cabinet
  // loaded, a distance typed away from the Position tab, or no room open.
  if (!projectCabinetLoaded || (distance && !positionTabActive) || !Form_.Cabinets || *Form_.RoomOpen != 1) return {};
  const std::string name = Form_.Cabinets->ProjectCabinetName(chosenSlot);
  // A cabinet that is in no room has no entry to write.
  if (name.empty() || !Form_.FindCabinetRoom(name)) return {};
  // Only the current room's own entry of that cabinet is written.
  const auto entry = Form_.FindCabinetEntry(name);
  if (!entry) return {};
  auto& C = Form_.Rooms().Cab;
  const int e = *entry, r = Form_.CurrentRoom;
  // How far it stands from its wall's front or back means something only
  // for an island: against a wall the value would be written and place
  // nothing. The person is told; the tab shows where it stands again.
  if (edit == TPlacementEdit::PositionB && C.Island[e][r] != 1) {
    p.DistanceB = before.DistanceB;
    p.FromFront = before.FromFront;
    p.PositionB = before.PositionB;
    p.FPositionB = before.FPositionB;
    Tell("\"" + name + "\" stands against the " + C.Wall[e][r].Get() +
         " wall: \"From front/back:\" places only an island, and nothing was changed. Press for island "
         "position first to stand it free in the room.");
    return {};
  }
  // Generic so one helper stores into fields of any element type.
  const auto store = [](auto& field, double value) { field = value; };
  // A distance runs from the end whose button is down: the entry takes that
  // end with it, or the cabinet would stand the distance from the other end.
  const auto storeEnd = [](std::uint8_t& field, bool down) { field = down ? 1 : 0; };
  switch (edit) {
    case TPlacementEdit::PositionA:
      store(C.DistanceA[e][r], p.DistanceA);
      storeEnd(C.FromLeft[e][r], p.FromLeft);
      break;
    case TPlacementEdit::PositionB:
      store(C.DistanceB[e][r], p.DistanceB);
      storeEnd(C.FromFront[e][r], p.FromFront);
      break;
    case TPlacementEdit::Elevate:
      store(C.Elevate[e][r], p.ElevateDepth);
      break;
    case TPlacementEdit::Reveal:
      store(C.Reveal[e][r], p.RevealHeight);
      break;
  }
  // Only a distance edit measures again; elevate and reveal change height alone.
  return RenewPlacedCabinet(name, e, distance) ? name : std::string();
}

// Rebuilds the named cabinet and judges whether it moved from the entry's X, Y, Z and Turn as the
// rebuild leaves them.
bool TRoomPlacing::RenewPlacedCabinet(const std::string& name, int e, bool remeasure) {
  auto& C = Form_.Rooms().Cab;
  const int r = Form_.CurrentRoom;
  const double before[] = {C.X[e][r], C.Y[e][r], C.Z[e][r], C.Turn[e][r]};
  // The name is captured by value, so the rebuild does not depend on the caller's string.
  const auto rebuild = [this, name] { Form_.Building().RebuildRoomCabinet(name); };
  // When RebuildMovedCabinet is set it is handed the rebuild to run; otherwise the rebuild runs
  // here.
  if (Form_.RebuildMovedCabinet) Form_.RebuildMovedCabinet(rebuild);
  else rebuild();
  if (remeasure) {
    Form_.Measures().RefreshCabinetMeasures();
    Form_.Measures().RefreshFurnishMeasures();
  }
  // Moved is where it stands now, not what was typed: a value that puts it
  // where it stood moved nothing.
  const double after[] = {C.X[e][r], C.Y[e][r], C.Z[e][r], C.Turn[e][r]};
  bool moved = false;
  // Each of the four values must differ by more than TouchAllowance; an X of 100 that comes back
  // within the allowance of 100 counts as not moved.
  for (int i = 0; i < 4; ++i) moved = moved || std::abs(after[i] - before[i]) > TouchAllowance;
  if (moved) Form_.Settings().SayIfOutsideRoom(TSlotFamily::Cabinet, e);
  return moved;
}

// True only when UndoLast removed an item; every refusal or empty list shows its own box.
bool TRoomPlacing::UndoSetClick(TSlotFamily family, bool projectOpen) {
  if (!Form_.Dialog) return false;
  const bool cabinets = family == TSlotFamily::Cabinet;
  if (!projectOpen) {
    Form_.Dialog->ShowOkBox(cabinets ? "There must be a project opened to use this delete button."
                                     : "There must be a project opened to use this undo button.");
    return false;
  }
  if (!Form_.Dialog->ShowYesNoBox(cabinets ? "Remove the last cabinet that was added to the room?"
                                           : "Remove the last furnishing that was added to the room?"))
    return false;
  if (Form_.Building().UndoLast(family)) return true;
  Form_.Dialog->ShowOkBox(cabinets ? "No more cabinets to undo." : "No more furnishings to undo.");
  return false;
}

// Only the current room's count is set to zero; the entries' rows stay in the arrays beyond it.
bool TRoomPlacing::ClearRoomClick(TSlotFamily family, bool projectOpen) {
  if (!Form_.Dialog || !Form_.Slots) return false;
  if (!projectOpen) {
    Form_.Dialog->ShowOkBox("There must be a project opened to use this trash button.");
    return false;
  }
  const bool cabinets = family == TSlotFamily::Cabinet;
  if (!Form_.Dialog->ShowYesNoBox(cabinets ? "Would you like to remove all cabinets from this room?"
                                           : "Would you like to delete all furishings from this room?"))
    return false;
  if (cabinets) {
    Form_.Slots->ClearAllCabinetSlots();
    Form_.Rooms().CabinetCount[Form_.CurrentRoom] = 0;
  } else {
    Form_.Slots->HideAllFurnish();
    Form_.Rooms().FurnishCount[Form_.CurrentRoom] = 0;
  }
  // The file is written only after the person confirmed.
  Form_.WriteRoomFile();
  return true;
}

// Writes the turn to the current room's entry of the cabinet in that slot; false when the slot
// names nothing or the room holds no entry of it.
bool TRoomPlacing::StoreCabinetTurn(int positionSlot, double modelTurn) {
  if (!Form_.Cabinets) return false;
  const std::string name = Form_.Cabinets->ProjectCabinetName(positionSlot);
  if (name.empty()) return false;
  const auto entry = Form_.FindCabinetEntry(name);
  if (!entry) return false;
  Form_.Rooms().Cab.Turn[*entry][Form_.CurrentRoom] = modelTurn;
  return true;
}

// The entry of the cabinet in that slot in the current room, and nothing while no room is open.
std::optional<int> TRoomPlacing::PlacedEntry(int positionSlot) {
  if (!Form_.Cabinets || *Form_.RoomOpen != 1) return std::nullopt;
  const std::string name = Form_.Cabinets->ProjectCabinetName(positionSlot);
  if (name.empty()) return std::nullopt;
  return Form_.FindCabinetEntry(name);
}

// Falls back to ReportError when there is no dialog, and says nothing when neither is set.
void TRoomPlacing::Tell(const std::string& words) {
  if (Form_.Dialog) Form_.Dialog->ShowOkBox(words);
  else if (Form_.ReportError) Form_.ReportError(words);
}

std::string TRoomPlacing::IslandClick(int positionSlot, double& modelTurn, double cabinetWidth, double faceDepth) {
  TPlacementState& P = Form_.Placement;
  // Leaving island mode drops the preview's turn back to 0 before it is stored.
  if (!P.Island) modelTurn = 0;
  const std::optional<int> placed = PlacedEntry(positionSlot);
  auto& C = Form_.Rooms().Cab;
  const int r = Form_.CurrentRoom;
  if (!placed) {
    // The toggle says how the next cabinet is placed.
    StoreCabinetTurn(positionSlot, modelTurn);
    ApplyIslandButton(cabinetWidth, faceDepth);
    return {};
  }
  // The chosen cabinet stands in this room: the toggle stands it free as an
  // island where it stands (its back against its wall, its turn kept), or
  // back against its wall the distance along it it stood at; the tab shows
  // it as it then stands.
  const int e = *placed;
  // A change is only a stored island flag that differs from the toggle; pressing to the state it
  // already has rewrites nothing that places it.
  const bool change = (C.Island[e][r] == 1) != P.Island;
  // Becoming an island: a zero distance from the front keeps its back against its wall where it
  // stood.
  if (change && P.Island) {
    C.DistanceB[e][r] = 0;
    C.FromFront[e][r] = 1;
  }
  C.Island[e][r] = P.Island ? 1 : 0;
  P.CurrentWall = C.Wall[e][r].Get();
  P.FromLeft = C.FromLeft[e][r] != 0;
  P.DistanceA = C.DistanceA[e][r];
  P.DistanceB = C.DistanceB[e][r];
  P.FromFront = C.FromFront[e][r] != 0;
  ShowIslandLook(P.IslandLook, P.Island);
  Form_.ShowDistances();
  // With no change, the tab is updated and nothing is rebuilt.
  if (!change) return {};
  const std::string name = C.Name[e][r].Get();
  return RenewPlacedCabinet(name, e, true) ? name : std::string();
}

// Accepts only spaces, an optional sign and digits: " -45 " gives -45, "+90" gives 90, while "",
// "-" and "4x" are refused with a message.
std::optional<double> TRoomPlacing::RotateClick(const std::string& rotateValue, int positionSlot, double modelTurn) {
  // A whole number of degrees, optionally signed, with nothing else.
  std::size_t i = 0;
  while (i < rotateValue.size() && rotateValue[i] == ' ') ++i;
  const std::size_t start = i;
  if (i < rotateValue.size() && (rotateValue[i] == '-' || rotateValue[i] == '+')) ++i;
  const std::size_t digits = i;
  long value = 0;
  // Reading stops once the value reaches 100000000, so it never overflows; a nine-digit value such
  // as 123456789 is then refused below.
  while (i < rotateValue.size() && rotateValue[i] >= '0' && rotateValue[i] <= '9' && value < 100000000)
    value = value * 10 + (rotateValue[i++] - '0');
  std::size_t end = i;
  while (end < rotateValue.size() && rotateValue[end] == ' ') ++end;
  if (i == digits || end != rotateValue.size() || value >= 100000000) {
    if (Form_.ReportError) Form_.ReportError("'" + rotateValue + "' is not a valid whole number of degrees.");
    return std::nullopt;
  }
  // Safe to index at start here, since at least one digit follows it.
  if (rotateValue[start] == '-') value = -value;
  // An island standing in this room turns by the value from where it
  // stands, whatever the preview was turned to since.
  double from = modelTurn;
  // For an island already in this room the stored turn is the base, so 30 typed twice turns it 60
  // from where it first stood.
  if (const std::optional<int> placed = PlacedEntry(positionSlot);
      placed && Form_.Rooms().Cab.Island[*placed][Form_.CurrentRoom] == 1)
    from = Form_.Rooms().Cab.Turn[*placed][Form_.CurrentRoom];
  // The sum is not wrapped: 350 plus 20 gives 370.
  const double turn = from + double(value);
  StoreCabinetTurn(positionSlot, turn);
  return turn;
}

// ---- pick, move, delete ---------------------------------------------------------

TPickAnswer TRoomPlacing::AskPick(TSlotFamily family) {
  if (!Form_.Dialog) return TPickAnswer::None;
  Form_.Dialog->ButtonYes = "Move";
  Form_.Dialog->ButtonNo = "Delete";
  Form_.Dialog->ButtonCancel = "Measure";
  const std::string what = family == TSlotFamily::Cabinet ? "this cabinet." : "this furnishing.";
  const bool yes = Form_.Dialog->ShowYesNoCancelBox(
      "\"Delete\" will remove it from the room only.\r\"Move\" if you would like to reposition " + what +
      "\r\"Measure\" to next position, show the remaining space.");
  if (yes) return TPickAnswer::Move;
  if (Form_.Dialog->Cancel) return TPickAnswer::Measure;
  if (Form_.Dialog->No) return TPickAnswer::Delete;
  return TPickAnswer::None;
}

TPickAnswer TRoomPlacing::Pick(TSlotFamily family, int k) {
  // Floor picks and slot numbers out of range answer None without asking.
  if (family == TSlotFamily::Floor || k < 1 || k > TRoomSlots::SlotCount(family) || !Form_.Slots)
    return TPickAnswer::None;
  const TPickAnswer answer = AskPick(family);
  // A box closed without a button leaves the item where it is.
  if (answer == TPickAnswer::None) return answer;
  // The slot is selected only once an answer came, because every action works on the current slot.
  Form_.Slots->Select(family, k);
  const bool cabinet = family == TSlotFamily::Cabinet;
  switch (answer) {
    case TPickAnswer::Move:
      cabinet ? MoveCabinet() : MoveFurnish();
      break;
    case TPickAnswer::Measure:
      cabinet ? Form_.Measures().MeasureCabinet() : Form_.Measures().MeasureFurnish();
      break;
    case TPickAnswer::Delete:
      cabinet ? DeleteCabinet() : DeleteFurnish();
      break;
    case TPickAnswer::None:
      break;
  }
  return answer;
}

// Without AskLength every ask is accepted with the value unchanged.
std::optional<double> TRoomPlacing::AskDistance(const char* prompt, double value) {
  if (!Form_.AskLength) return value;
  return Form_.AskLength(prompt, value);
}

// Asks new distances for the cabinet in the current slot, places it again by them and stores its
// new position in the entry and the room file.
void TRoomPlacing::MoveCabinet() {
  TPlacementState& P = Form_.Placement;
  if (!Form_.Slots) return;
  const int r = Form_.CurrentRoom;
  const int m = Form_.Slots->CabinetSlotNo - 1;
  if (m < 0 || m >= Form_.Rooms().Cabinets(r)) return;
  auto& C = Form_.Rooms().Cab;
  const bool island = C.Island[m][r] == 1;
  // Kept so that a refused distance puts back the whole placement state.
  const TPlacementState before = P;
  if (island) P.IslandTurn = C.Turn[m][r];
  P.DistanceA = C.DistanceA[m][r];
  P.FromLeft = C.FromLeft[m][r] != 0;
  if (island) {
    P.DistanceB = C.DistanceB[m][r];
    P.FromFront = C.FromFront[m][r] != 0;
  }
  P.CurrentWall = C.Wall[m][r].Get();
  // A refused distance ends the move: the entry, the room file and the
  // placement the tabs show stay as they were.
  const std::optional<double> a = AskDistance(SidePrompt(P.FromLeft), P.DistanceA);
  // The second distance is asked only for an island, and only once the first was accepted.
  const std::optional<double> b = a && island ? AskDistance(BackPrompt(P.FromFront), P.DistanceB) : std::nullopt;
  if (!a || (island && !b)) {
    P = before;
    return;
  }
  // The accepted distance goes into the entry and the state together, so the tabs show what is
  // stored.
  P.DistanceA = C.DistanceA[m][r] = *a;
  if (island) P.DistanceB = C.DistanceB[m][r] = *b;
  Form_.ShowDistances();
  // The distances are asked first: nothing is built while the question waits.
  bool loaded = false;
  std::shared_ptr<void> borrowed;
  if (Form_.Cabinets) {
    borrowed = Form_.Cabinets->BorrowWorking();
    if (const auto slot = Form_.Cabinets->FindProjectSlot(C.Name[m][r].Get()))
      loaded = Form_.Cabinets->LoadProjectSlot(*slot);
  }
  // The stored size places it: a cabinet that left the project still moves.
  TRoomCabinetSize size;
  size.Width = C.Width[m][r];
  size.FaceDepth = C.Depth[m][r];
  if (loaded) size = Form_.Cabinets->Size();
  if (island) RestoreIslandCabinet(size.Width, size.FaceDepth);
  else PlaceCabinetOnWall(size.Width, size.FaceDepth);
  const scene::TGroup* g = Form_.Slots->CurrentCabinet().Cabinet;
  // Y is copied as the node has it; placing sets only X and Z.
  C.X[m][r] = g->Position.x;
  C.Y[m][r] = g->Position.y;
  C.Z[m][r] = g->Position.z;
  Form_.Measures().RefreshCabinetMeasures();
  Form_.Measures().RefreshFurnishMeasures();
  Form_.StoreRoomSettings();
  Form_.WriteRoomFile();
  // The borrow is released after the room file is written and before any warning is shown.
  borrowed.reset();
  Form_.Settings().SayIfOutsideRoom(TSlotFamily::Cabinet, m);
}

// Like MoveCabinet for the current furnishing slot, with the furnishing's kind and size taken from
// its entry; after a move they stay the entry's.
void TRoomPlacing::MoveFurnish() {
  TPlacementState& P = Form_.Placement;
  if (!Form_.Slots) return;
  const int r = Form_.CurrentRoom;
  const int m = Form_.Slots->FurnishSlotNo - 1;
  if (m < 0 || m >= Form_.Rooms().Furnishings(r)) return;
  auto& F = Form_.Rooms().Furn;
  const bool island = F.Island[m][r] == 1;
  TRoomFurnishing& furnishing = Form_.Furnishing();
  const TPlacementState before = P;
  const std::string nameBefore = furnishing.FurnishName;
  const double widthBefore = furnishing.FurnishWidth, heightBefore = furnishing.FurnishHeight,
               depthBefore = furnishing.FurnishDepth;
  // The kind is set before placing because PlaceFurnishOnWall reads it for the depth the item puts
  // on the floor.
  Form_.Furnishing().FurnishName = F.Kind[m][r].Get();
  P.DistanceA = F.DistanceA[m][r];
  if (island) P.DistanceB = F.DistanceB[m][r];
  Form_.Furnishing().FurnishWidth = F.Width[m][r];
  Form_.Furnishing().FurnishHeight = F.Height[m][r];
  Form_.Furnishing().FurnishDepth = F.Depth[m][r];
  P.FromLeftF = F.FromLeft[m][r] != 0;
  if (island) {
    P.FromFrontF = F.FromFront[m][r] != 0;
    // The rear flag is kept as the opposite of the front flag.
    P.FromRearF = !P.FromFrontF;
  }
  P.CurrentWall = F.Wall[m][r].Get();
  const std::optional<double> a = AskDistance(SidePrompt(P.FromLeftF), P.DistanceA);
  const std::optional<double> b = a && island ? AskDistance(BackPrompt(P.FromFrontF), P.DistanceB) : std::nullopt;
  // A refusal puts back the placement state and the furnishing's kind and size as they were before
  // the move.
  if (!a || (island && !b)) {
    P = before;
    furnishing.FurnishName = nameBefore;
    furnishing.FurnishWidth = widthBefore;
    furnishing.FurnishHeight = heightBefore;
    furnishing.FurnishDepth = depthBefore;
    return;
  }
  P.DistanceA = F.DistanceA[m][r] = *a;
  if (island) P.DistanceB = F.DistanceB[m][r] = *b;
  Form_.ShowDistances();
  if (island) PlaceIslandFurnish(Form_.Furnishing().FurnishWidth, Form_.Furnishing().FurnishDepth);
  else PlaceFurnishOnWall(Form_.Furnishing().FurnishWidth, Form_.Furnishing().FurnishDepth);
  // The proxy's position after placing is stored, with its height as it already stood.
  const scene::TProxy* p = Form_.Slots->CurrentFurnish().Furnish;
  F.X[m][r] = p->Position.x;
  F.Y[m][r] = p->Position.y;
  F.Z[m][r] = p->Position.z;
  Form_.Measures().RefreshCabinetMeasures();
  Form_.Measures().RefreshFurnishMeasures();
  Form_.StoreRoomSettings();
  Form_.WriteRoomFile();
  Form_.Settings().SayIfOutsideRoom(TSlotFamily::Furnish, m);
}

// Removes the current slot's entry, writes the room file, and arms the room refresh clock when one
// is set.
void TRoomPlacing::DeleteCabinet() {
  if (!Form_.Slots) return;
  const int m = Form_.Slots->CabinetSlotNo - 1;
  if (m < 0 || m >= Form_.Rooms().Cabinets(Form_.CurrentRoom)) return;
  Form_.RemoveCabinetEntry(m);
  Form_.WriteRoomFile();
  if (Form_.ArmReFreshRoomClock) Form_.ArmReFreshRoomClock();
}

// The same for the current furnishing slot, arming the furnishing refresh clock.
void TRoomPlacing::DeleteFurnish() {
  if (!Form_.Slots) return;
  const int m = Form_.Slots->FurnishSlotNo - 1;
  if (m < 0 || m >= Form_.Rooms().Furnishings(Form_.CurrentRoom)) return;
  Form_.RemoveFurnishEntry(m);
  Form_.WriteRoomFile();
  if (Form_.ArmReFreshFurnishClock) Form_.ArmReFreshFurnishClock();
}

// ---- placement on the current slots ----------------------------------------------

void TRoomPlacing::PlaceCabinetOnWall(double w, double d) {
  TPlacementState& P = Form_.Placement;
  if (!Form_.Slots) return;
  // Cabinets run from FromLeft; furnishings use their own FromLeftF.
  auto p = WallPlacement(P.CurrentWall, P.FromLeft, P.DistanceA, w, d, Form_.RoomSize);
  Put(Form_.Slots->CurrentCabinet().Cabinet, p, p ? p->Turn : 0);
}

void TRoomPlacing::PlaceIslandCabinet(double modelTurn, double w, double d) {
  TPlacementState& P = Form_.Placement;
  if (!Form_.Slots) return;
  // The island's turn is the preview's turn plus the placement's turn.
  auto p = IslandPlacement(P.CurrentWall, P.FromLeft, P.FromFront, P.DistanceA, P.DistanceB, w, d, Form_.RoomSize);
  Put(Form_.Slots->CurrentCabinet().Cabinet, p, p ? modelTurn + p->Turn : 0);
}

// Unlike PlaceIslandCabinet, the stored IslandTurn is used as it stands, with nothing added.
void TRoomPlacing::RestoreIslandCabinet(double w, double d) {
  TPlacementState& P = Form_.Placement;
  if (!Form_.Slots) return;
  auto p = IslandPlacement(P.CurrentWall, P.FromLeft, P.FromFront, P.DistanceA, P.DistanceB, w, d, Form_.RoomSize);
  Put(Form_.Slots->CurrentCabinet().Cabinet, p, P.IslandTurn);
}

// Places any given group by the current placement state: an island by its stored turn, a wall item
// by the wall's turn.
void TRoomPlacing::PlaceGroup(scene::TGroup* target, bool island, const TRoomCabinetSize& size) {
  TPlacementState& P = Form_.Placement;
  if (island) {
    auto p = IslandPlacement(P.CurrentWall, P.FromLeft, P.FromFront, P.DistanceA, P.DistanceB, size.Width,
                             size.FaceDepth, Form_.RoomSize);
    Put(target, p, P.IslandTurn);
  } else {
    auto p = WallPlacement(P.CurrentWall, P.FromLeft, P.DistanceA, size.Width, size.FaceDepth, Form_.RoomSize);
    Put(target, p, p ? p->Turn : 0);
  }
}

void TRoomPlacing::PlaceFurnishOnWall(double w, double d) {
  TPlacementState& P = Form_.Placement;
  if (!Form_.Slots) return;
  // Against a wall an item stands by what it puts on the floor: a table's
  // top, not its frame, touches the wall.
  const TRoomFurnishing& f = Form_.Furnishing();
  // The depth used against the wall is the one the kind puts on the floor, not its frame depth.
  d = FurnishFloorDepth(f.FurnishName, w, d, f.FurnishOptions.RoundTable);
  auto p = WallPlacement(P.CurrentWall, P.FromLeftF, P.DistanceA, w, d, Form_.RoomSize);
  Put(Form_.Slots->CurrentFurnish().Furnish, p, p ? p->Turn : 0);
}

void TRoomPlacing::PlaceIslandFurnish(double w, double d) {
  TPlacementState& P = Form_.Placement;
  if (!Form_.Slots) return;
  auto p = IslandPlacement(P.CurrentWall, P.FromLeftF, P.FromFrontF, P.DistanceA, P.DistanceB, w, d, Form_.RoomSize);
  Put(Form_.Slots->CurrentFurnish().Furnish, p, p ? p->Turn : 0);
}

void TRoomPlacing::SetRoomCabinetHeight(double height, double depth, double kickAllowance) {
  TPlacementState& P = Form_.Placement;
  // The level also decides whether the cabinet counts as upper, which the measures compare by
  // level.
  const TLevel l = CabinetLevel(height, depth, Form_.RoomSize.Height, P.RevealHeight, P.ElevateDepth, kickAllowance);
  P.UpperItem = l.Upper ? 1 : 0;
  if (Form_.Slots) Form_.Slots->CurrentCabinet().Cabinet->SetPosition(1, l.Y);
}

// Sets the current furnishing's height and its upper flag from its level.
void TRoomPlacing::SetFurnishHeight(double height, bool elevated, double elevation) {
  const TLevel l = FurnishLevel(height, elevated, elevation, Form_.RoomSize.Height);
  Form_.Placement.UpperItem = l.Upper ? 1 : 0;
  if (Form_.Slots) Form_.Slots->CurrentFurnish().Furnish->SetPosition(1, l.Y);
}

// Centres an island on the current wall; the front/back end is left as it was.
void TRoomPlacing::ApplyIslandButton(double cabinetWidth, double faceDepth) {
  TPlacementState& P = Form_.Placement;
  ShowIslandLook(P.IslandLook, P.Island);
  if (!P.Island) return;
  auto c = IslandCentre(P.CurrentWall, cabinetWidth, faceDepth, Form_.RoomSize);
  if (!c) return;
  P.DistanceA = c->DistanceA;
  P.DistanceB = c->DistanceB;
  // The Furnish tab places by the same two distances: it shows them too.
  Form_.ShowDistances();
}

// Centres an island furnishing and measures its second distance from the front.
void TRoomPlacing::ApplyIslandFurnishButton(double furnishWidth, double furnishDepth) {
  TPlacementState& P = Form_.Placement;
  ShowIslandLook(P.IslandFurnishLook, P.IslandFurnish);
  if (!P.IslandFurnish) return;
  P.FromFrontF = true;
  P.FromRearF = false;
  auto c = IslandCentre(P.CurrentWall, furnishWidth, furnishDepth, Form_.RoomSize);
  if (!c) return;
  P.DistanceA = c->DistanceA;
  P.DistanceB = c->DistanceB;
  Form_.ShowDistances();
}

void TRoomPlacing::PlaceCurrentCabinetEntry(int e, const TRoomCabinetSize& size) {
  // Places entry e on the current cabinet slot's group.
  PlaceCurrentCabinetEntryOn(Form_.Slots->CurrentCabinet().Cabinet, e, size);
}

// Places entry e on the given group from the entry's own wall, end, distances and, for an island,
// its turn.
void TRoomPlacing::PlaceCurrentCabinetEntryOn(scene::TGroup* target, int e, const TRoomCabinetSize& size) {
  // The entry is placed from its own wall, sides and distances; the tabs'
  // placement state, which the distance fields show and the next placement
  // uses, is as the user left it afterwards.
  const TPlacementState shown = Form_.Placement;
  TPlacementState& P = Form_.Placement;
  const int r = Form_.CurrentRoom;
  auto& C = Form_.Rooms().Cab;
  P.CurrentWall = C.Wall[e][r].Get();
  P.FromLeft = C.FromLeft[e][r] != 0;
  P.DistanceA = C.DistanceA[e][r];
  const bool island = C.Island[e][r] == 1;
  if (island) {
    P.IslandTurn = C.Turn[e][r];
    P.FromFront = C.FromFront[e][r] != 0;
    P.DistanceB = C.DistanceB[e][r];
  }
  PlaceGroup(target, island, size);
  // The placement state the tabs show is put back exactly as it was before this entry was placed.
  P = shown;
}

}  // namespace trevona
