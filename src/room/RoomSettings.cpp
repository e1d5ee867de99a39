/*
 * Handlers for the room settings tab. Each one changes the form's state (current room, room size,
 * textures, tiling, gamma, lights, window scenery) and usually then stores the settings, writes
 * the room file and hands the change to the dressing object or arms the room refresh clock. A size
 * change then checks every cabinet and furnishing in use in the current room against the new size
 * and warns with their labels. The light buttons step an attenuation between 0 and 1 and keep the
 * button at the reached end of the range down.
 */
#include "room/RoomSettings.h"

#include <cmath>

#include "dialogs/XiDialog.h"
#include "room/CabForm.h"
#include "room/FurnishModels.h"
#include "room/LabelLine.h"
#include "room/Placement.h"

namespace trevona {

// Returns false with nothing changed for a room outside 0 to kLastRoom or for the room already
// checked. Otherwise it also zeroes the placement distances and goes back to measuring from the
// left, so no entry of the previous room carries over.
bool TRoomSettings::SelectRoom(int room) {
  if (room < 0 || room > kLastRoom || Form_.Tab.CheckedRoom == room) return false;
  Form_.Tab.CheckedRoom = room;
  Form_.CurrentRoom = room;
  Form_.Placement.ZeroDistances();
  Form_.Placement.FromLeft = true;
  Form_.Measures().HideMeasureArrows();
  if (Form_.ArmReFreshRoomClock) Form_.ArmReFreshRoomClock();
  return true;
}

// The room is shown unless the floor plan is. A pending flag of exactly 1 is consumed, and it
// re-arms the clock only while RoomOpen is 1.
void TRoomSettings::SelectRoomClockTimer(bool floorPlanShown, std::uint8_t& roomRefreshPending) {
  if (!floorPlanShown && Form_.Slots) Form_.Slots->Scene().Room->Visible = true;
  if (roomRefreshPending != 1) return;
  roomRefreshPending = 0;
  if (*Form_.RoomOpen == 1 && Form_.ArmReFreshRoomClock) Form_.ArmReFreshRoomClock();
}

void TRoomSettings::RoomSizeEditClick(TSizeEdit edit) {
  // Indexed by the enum's value, so the titles follow TSizeEdit's order of width, depth, height.
  static const char* const kTitles[] = {"Room Width:", "Room Depth:", "Room Height:"};
  // Any edit other than Width or Depth falls through to the height, both here and for the text.
  double* value = edit == TSizeEdit::Width   ? &Form_.RoomSize.Width
                  : edit == TSizeEdit::Depth ? &Form_.RoomSize.Depth
                                             : &Form_.RoomSize.Height;
  std::string* text = edit == TSizeEdit::Width   ? &Form_.Tab.RoomWidthEdit
                      : edit == TSizeEdit::Depth ? &Form_.Tab.RoomDepthEdit
                                                 : &Form_.Tab.RoomHeightEdit;
  if (!Form_.AskLength) return;
  std::optional<double> entered = Form_.AskLength(kTitles[int(edit)], *value);
  // An empty result (the question dismissed) leaves the size, the file and the scene as they were.
  if (!entered) return;
  // A room needs a floor: a size that is not a positive length changes nothing.
  if (!std::isfinite(*entered) || *entered <= 0) {
    if (Form_.ReportError) Form_.ReportError("A room size must be more than 0.");
    return;
  }
  // A stored Y is measured from the room's mid-height, so the height check needs the height the
  // items were placed with.
  const double oldHeight = Form_.RoomSize.Height;
  *value = *entered;
  *text = Form_.Length(*value);
  // Stored and written before the refresh is armed, so the rebuild reads the new size.
  Form_.StoreRoomSettings();
  Form_.WriteRoomFile();
  if (Form_.ArmReFreshRoomClock) Form_.ArmReFreshRoomClock();
  SayOutsideRoom(ItemsOutsideRoom(oldHeight));
}

// Joins the labels with ", ", for example "A2: Base24.k3D, F1: Table". It uses a warning box when
// there is a dialog, an error report otherwise, and says nothing with neither.
void TRoomSettings::SayOutsideRoom(const std::vector<std::string>& outside) const {
  if (outside.empty()) return;
  std::string list;
  for (const std::string& item : outside) list += (list.empty() ? "" : ", ") + item;
  const std::string message = "These items now stand outside the room: " + list + ". Move them into the room, or make the room larger.";
  if (Form_.Dialog)
    Form_.Dialog->ShowWarningBox(message);
  else if (Form_.ReportError)
    Form_.ReportError(message);
}

// Only entries below each clamped count are checked, cabinets first, so the warning lists cabinets
// before furnishings.
std::vector<std::string> TRoomSettings::ItemsOutsideRoom(double oldHeight) const {
  const int r = Form_.CurrentRoom;
  std::vector<std::string> outside;
  for (int e = 0; e < Form_.Rooms().Cabinets(r); ++e)
    if (CabinetOutsideRoom(e, oldHeight)) outside.push_back(CabinetLabel(e));
  for (int e = 0; e < Form_.Rooms().Furnishings(r); ++e)
    if (FurnishOutsideRoom(e, oldHeight)) outside.push_back(FurnishLabel(e));
  return outside;
}

bool TRoomSettings::CabinetOutsideRoom(int e, double oldHeight) const {
  // The cabinet as the room's next build places it: from its wall and
  // distances in the room as it now is, at its height above the floor.
  const TRoomSize& S = Form_.RoomSize;
  const int r = Form_.CurrentRoom;
  const auto& C = Form_.Rooms().Cab;
  const double w = C.Width[e][r], d = C.Depth[e][r];
  const bool island = C.Island[e][r] == 1;
  const std::string wall = C.Wall[e][r].Get();
  // An island is placed by both distances and a wall item by DistanceA alone. With no placement
  // (the wall is not recognised) the item is not called outside.
  const auto p = island ? IslandPlacement(wall, C.FromLeft[e][r] != 0, C.FromFront[e][r] != 0, C.DistanceA[e][r],
                                          C.DistanceB[e][r], w, d, S)
                        : WallPlacement(wall, C.FromLeft[e][r] != 0, C.DistanceA[e][r], w, d, S);
  if (!p) return false;
  // An island keeps its stored turn, a wall item takes its wall's turn. Top above the floor, for
  // example: Y 10, old height 96, cabinet height 30 gives 10 + 48 + 15 = 73, outside a room now 70
  // high unless TouchAllowance covers the 3.
  return ReachesPastWalls(p->X, p->Z, w, d, island ? C.Turn[e][r] : p->Turn, S) ||
         C.Y[e][r] + oldHeight / 2 + C.Height[e][r] / 2 > S.Height + TouchAllowance;
}

// As the cabinet's label in the room names it, with its file: "A2: Base24.k3D".
std::string TRoomSettings::CabinetLabel(int e) const {
  const auto& C = Form_.Rooms().Cab;
  return RoomCabinetLabel(C.Number[e][Form_.CurrentRoom]) + C.Name[e][Form_.CurrentRoom].Get();
}

// As the furnishing's label in the room names it, with its kind: two tables
// read "F1: Table" and "F3: Table".
std::string TRoomSettings::FurnishLabel(int e) const {
  // Appended piece by piece: GCC 12's optimiser warns (-Wrestrict) inside
  // std::string for a chain of + that starts with a literal.
  std::string label = "F";
  // Entries count from 0 and labels from 1: entry 2 reads "F3: ".
  label += std::to_string(e + 1);
  label += ": ";
  label += Form_.Rooms().Furn.Kind[e][Form_.CurrentRoom].Get();
  return label;
}

// Only entries in use are checked, and the floor-plan family is ignored. The current height serves
// as the old one because the size has not changed.
void TRoomSettings::SayIfOutsideRoom(TSlotFamily family, int e) const {
  const int r = Form_.CurrentRoom;
  const double height = Form_.RoomSize.Height;
  if (family == TSlotFamily::Cabinet && e >= 0 && e < Form_.Rooms().Cabinets(r) && CabinetOutsideRoom(e, height))
    SayOutsideRoom({CabinetLabel(e)});
  else if (family == TSlotFamily::Furnish && e >= 0 && e < Form_.Rooms().Furnishings(r) &&
           FurnishOutsideRoom(e, height))
    SayOutsideRoom({FurnishLabel(e)});
}

bool TRoomSettings::FurnishOutsideRoom(int e, double oldHeight) const {
  const TRoomSize& S = Form_.RoomSize;
  const int r = Form_.CurrentRoom;
  const auto& F = Form_.Rooms().Furn;
  const std::string kind = F.Kind[e][r].Get(), wall = F.Wall[e][r].Get();
  // The depth the furnishing takes on the floor depends on its kind and on the round-table option.
  // It is used for wall placement and for the reach check.
  const double w = F.Width[e][r], d = FurnishFloorDepth(kind, w, F.Depth[e][r], Form_.Furnishing().FurnishOptions.RoundTable);
  // An island stands by its stored depth; the floor depth tells how far it reaches.
  const auto p = F.Island[e][r] == 1
                     ? IslandPlacement(wall, F.FromLeft[e][r] != 0, F.FromFront[e][r] != 0, F.DistanceA[e][r],
                                       F.DistanceB[e][r], w, F.Depth[e][r], S)
                     : WallPlacement(wall, F.FromLeft[e][r] != 0, F.DistanceA[e][r], w, d, S);
  if (!p) return false;
  return ReachesPastWalls(p->X, p->Z, w, d, p->Turn, S) ||
         F.Y[e][r] + oldHeight / 2 + F.Height[e][r] / 2 > S.Height + TouchAllowance;
}

// The settings are stored and the file written before the dressing applies the chosen texture.
void TRoomSettings::WallTextureChange() {
  Form_.StoreRoomSettings();
  Form_.WriteRoomFile();
  Form_.Dressing->ApplyWallTexture(Form_.Tab.WallTexture.Text());
}

void TRoomSettings::FloorTextureChange() {
  Form_.StoreRoomSettings();
  Form_.WriteRoomFile();
  Form_.Dressing->ApplyFloorTexture(Form_.Tab.FloorTexture.Text());
}

void TRoomSettings::WallTileChange() {
  Form_.StoreRoomSettings();
  Form_.WriteRoomFile();
  // The tab's tile index is passed one higher: index 0 gives tiling 1.
  Form_.Dressing->ApplyWallTiling(Form_.Tab.WallTile + 1);
}

void TRoomSettings::FloorTileChange() {
  Form_.StoreRoomSettings();
  Form_.WriteRoomFile();
  Form_.Dressing->ApplyFloorTiling(Form_.Tab.FloorTile + 1);
}

void TRoomSettings::GroupTextureChange(TGammaGroup group) {
  // Only the four groups listed have a combo. Any other group returns at the next line without
  // loading, storing or writing.
  const TRoomCombo* combo = group == TGammaGroup::Wood         ? &Form_.Tab.FurnishWood
                            : group == TGammaGroup::Appliances ? &Form_.Tab.ApplianceColor
                            : group == TGammaGroup::Doors      ? &Form_.Tab.DoorWay
                            : group == TGammaGroup::Windows    ? &Form_.Tab.WindowFrame
                                                               : nullptr;
  if (!combo) return;
  // The image is loaded before the store and write, and applied to the group after them.
  Form_.Dressing->LoadGroupImage(group, combo->Text());
  Form_.StoreRoomSettings();
  Form_.WriteRoomFile();
  Form_.Dressing->ApplyGroupImage(group);
}

void TRoomSettings::GammaChange(TGammaGroup group) {
  int pos = Form_.Tab.Gamma[std::size_t(group)];
  // The slider is kept in 5 to 50 and then divided by 50, giving 0.1 to 1.0: position 3 becomes 5,
  // which is 0.1, and 40 becomes 0.8.
  pos = pos < 5 ? 5 : pos > 50 ? 50 : pos;
  Form_.Dressing->SetFirstGamma(group, pos / 50.0);
  Form_.Dressing->SetOtherGammas(group, pos / 50.0);
  Form_.StoreRoomSettings();
}

void TRoomSettings::RoomLightClick() {
  // The step buttons are enabled only while their light is on.
  Form_.Tab.UpDownLightEnabled = Form_.Tab.RoomLight;
  Form_.Tab.RoomLightGlyph = Form_.Tab.RoomLight ? 9 : 64;
  Form_.Dressing->SetCameraLight(Form_.Tab.RoomLight, RoomLightAttenuation);
}

void TRoomSettings::HeadLightClick() {
  Form_.Tab.UpDownHeadEnabled = Form_.Tab.HeadLight;
  Form_.Tab.HeadLightGlyph = Form_.Tab.HeadLight ? 9 : 64;
  Form_.Dressing->SetOverLight(Form_.Tab.HeadLight, HeadLightAttenuation);
}

namespace {
// Brighter: less attenuation, down to 0; dimmer: more, up to 1. The
// button stays down at its end of the range.
void StepLight(double& value, double step, double low, double high, bool& up, bool& down) {
  // The low and high bounds snap the drift of repeated 0.1 steps to the exact ends. For example
  // 0.05 stepped by -0.1 gives -0.05, below 0.01, so the value becomes 0, `up` stays down and
  // `down` is released.
  value += step;
  if (step < 0) {
    if (value < low) value = 0.0;
    down = false;
    up = value == 0.0;
  } else {
    if (value > high) value = 1.0;
    up = false;
    down = value == 1.0;
  }
}
}  // namespace

void TRoomSettings::UpLightClick() {
  // The room light snaps within 0.01 of either end.
  StepLight(RoomLightAttenuation, -0.1, 0.01, 0.99, Form_.Tab.UpLight, Form_.Tab.DownLight);
  Form_.Dressing->SetCameraLight(Form_.Tab.RoomLight, RoomLightAttenuation);
}

void TRoomSettings::DownLightClick() {
  StepLight(RoomLightAttenuation, 0.1, 0.01, 0.99, Form_.Tab.UpLight, Form_.Tab.DownLight);
  Form_.Dressing->SetCameraLight(Form_.Tab.RoomLight, RoomLightAttenuation);
}

void TRoomSettings::UpHeadClick() {
  // The head light snaps within 0.001 of either end.
  StepLight(HeadLightAttenuation, -0.1, 0.001, 0.999, Form_.Tab.UpHead, Form_.Tab.DownHead);
  Form_.Dressing->SetOverLight(Form_.Tab.HeadLight, HeadLightAttenuation);
}

void TRoomSettings::DownHeadClick() {
  StepLight(HeadLightAttenuation, 0.1, 0.001, 0.999, Form_.Tab.UpHead, Form_.Tab.DownHead);
  Form_.Dressing->SetOverLight(Form_.Tab.HeadLight, HeadLightAttenuation);
}

bool TRoomSettings::SetWindowScenery(bool river) {
  // Returns false and applies nothing when the scenery is already the one asked for.
  if (Form_.Tab.River == river) return false;
  Form_.Tab.River = river;
  Form_.Dressing->ApplyWindowTextures(river);
  return true;
}

bool TRoomSettings::SetWindowStyle(TWindowStyle style) {
  // Cross is applied again even when it is already set, while any other style is applied only on a
  // change. Vertical shows only vertical bars, Horizontal only horizontal bars, Cross shows both.
  if (style != TWindowStyle::Cross && Form_.Tab.WindowStyle == style) return false;
  Form_.Tab.WindowStyle = style;
  const bool vertical = style == TWindowStyle::Vertical || style == TWindowStyle::Cross;
  const bool horizontal = style == TWindowStyle::Horizontal || style == TWindowStyle::Cross;
  Form_.Dressing->SetWindowBars(vertical, horizontal);
  return true;
}

}  // namespace trevona
