#include "room/CabForm.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "projects/ProjectRecord.h"
#include "room/RoomScene.h"

namespace trevona {

std::string TRoomCombo::Text() const {
  if (ItemIndex < 0 || ItemIndex >= int(Items.size())) return {};
  return Items[std::size_t(ItemIndex)];
}

bool TRoomCombo::SelectText(const std::string& text, std::size_t field) {
  int exact = -1, cut = -1;
  for (std::size_t i = 0; i < Items.size(); ++i) {
    if (Items[i] == text) exact = int(i);
    else if (field > 0 && text.size() == field && Items[i].size() > field && Items[i].compare(0, field, text) == 0)
      cut = int(i);
  }
  const int found = exact >= 0 ? exact : cut;
  if (found < 0) return false;
  ItemIndex = found;
  return true;
}

TCabForm::TCabForm() : Rooms_(std::make_unique<TRoomRecord>()) {
  std::memset(Rooms_.get(), 0, sizeof(TRoomRecord));
  for (const TFurnishKind& k : kFurnishKinds) FurnishTab.Items.emplace_back(k.Name);
  std::sort(FurnishTab.Items.begin(), FurnishTab.Items.end());
}
TCabForm::~TCabForm() = default;

std::string TCabForm::Length(double v) const { return LengthText ? LengthText(v) : FormatNumber(v); }

// ---- the room file ------------------------------------------------------------

namespace {
// A room file name as the project commands give it: a plain name ending in
// ".krm". Anything else would write beside or over other files.
bool IsRoomFilePath(const fs::path& p) {
  const std::string name = p.filename().string();
  return IsPlainFileName(name) && MatchesMask(name, "*.krm") && !MatchesMask(name, "*.kpJ");
}
}  // namespace

bool TCabForm::WriteRoomFile() {
  std::optional<fs::path> place = RoomFilePlace ? RoomFilePlace() : std::nullopt;
  if (!place) return false;  // no project open: the rooms stay in memory only
  WriteRoomFile(*place);
  return *RoomOpen == 1;
}

void TCabForm::WriteRoomFile(const fs::path& roomFile) {
  if (!IsRoomFilePath(roomFile)) {
    if (ReportError) ReportError("The room file name \"" + roomFile.filename().string() + "\" is not valid.");
    return;
  }
  *RoomOpen = 1;
  if (auto r = WriteRoomRecord(roomFile, *Rooms_); !r) {
    if (ReportError) ReportError("The rooms could not be saved: " + r.Error);
  }
}

void TCabForm::ReadRoomFile(const fs::path& roomFile) {
  *RoomOpen = 0;
  ReportedMissing_.clear();
  Tab.CheckedRoom = 0;
  CurrentRoom = 0;
  for (int r = 0; r < kRoomColumns; ++r) {
    Rooms_->CabinetCount[r] = 0;
    Rooms_->FurnishCount[r] = 0;
  }
  if (!IsRoomFilePath(roomFile)) return;
  std::error_code ec;
  if (!fs::exists(roomFile, ec)) return;
  if (auto r = ReadRoomRecord(roomFile, *Rooms_); !r) {
    // The rooms stay empty and nothing of the file is taken.
    if (ReportError) ReportError(r.Error);
    return;
  }
  ApplyRoomSettings();
  *RoomOpen = 1;
}

void TCabForm::ClearRooms() {
  for (int r = 0; r < kRoomColumns; ++r) {
    Rooms_->CabinetCount[r] = 0;
    Rooms_->FurnishCount[r] = 0;
  }
  if (Slots) {
    Slots->ClearAllCabinetSlots();
    Slots->HideAllFurnish();
  }
}

// ---- settings -----------------------------------------------------------------

namespace {
TRoomText40* TextureColumn(TRoomRecord& r, int which) {
  switch (which) {
    case 0: return r.WallTexture;
    case 1: return r.FloorTexture;
    case 2: return r.FurnishWood;
    case 3: return r.ApplianceColor;
    case 4: return r.DoorWay;
    default: return r.WindowFrame;
  }
}
double* GammaColumn(TRoomRecord& r, TGammaGroup g) {
  switch (g) {
    case TGammaGroup::Walls: return r.WallGamma;
    case TGammaGroup::Floor: return r.FloorGamma;
    case TGammaGroup::Wood: return r.WoodGamma;
    case TGammaGroup::Appliances: return r.ApplianceGamma;
    case TGammaGroup::Windows: return r.WindowGamma;
    case TGammaGroup::Doors: return r.DoorWayGamma;
  }
  return r.WallGamma;
}
constexpr TGammaGroup kGroups[kGammaGroups] = {TGammaGroup::Walls, TGammaGroup::Floor,   TGammaGroup::Wood,
                                              TGammaGroup::Appliances, TGammaGroup::Windows, TGammaGroup::Doors};
}  // namespace

void TCabForm::StoreRoomSettings() {
  const int r = CurrentRoom;
  Rooms_->Width[r] = RoomSize.Width;
  Rooms_->Depth[r] = RoomSize.Depth;
  Rooms_->Height[r] = RoomSize.Height;
  const TRoomCombo* combos[6] = {&Tab.WallTexture, &Tab.FloorTexture, &Tab.FurnishWood,
                                 &Tab.ApplianceColor, &Tab.DoorWay, &Tab.WindowFrame};
  // The lists hold their names as the record does (Windows-1252), so the
  // bytes go in as they are: a name is found again when the room is read.
  for (int i = 0; i < 6; ++i) TextureColumn(*Rooms_, i)[r].SetRaw(combos[i]->Text());
  Rooms_->WallTile[r] = Tab.WallTile;
  Rooms_->FloorTile[r] = Tab.FloorTile;
  for (TGammaGroup g : kGroups) GammaColumn(*Rooms_, g)[r] = Dressing->FirstGamma(g);
}

void TCabForm::ApplyRoomSettings() {
  const int r = CurrentRoom;
  TRoomRecord& R = *Rooms_;
  // A stored size that is no length (a damaged file) counts as never stored.
  auto take = [](double stored, double& size) {
    if (stored != 0 && std::isfinite(stored) && stored > 0) size = stored;
  };
  take(R.Width[r], RoomSize.Width);
  take(R.Depth[r], RoomSize.Depth);
  take(R.Height[r], RoomSize.Height);
  Tab.RoomWidthEdit = Length(RoomSize.Width);
  Tab.RoomDepthEdit = Length(RoomSize.Depth);
  Tab.RoomHeightEdit = Length(RoomSize.Height);
  if (R.Cabinets(r) == 0) {
    if (R.WallTile[r] == 0) R.WallTile[r] = 4;
    if (R.FloorTile[r] == 0) R.FloorTile[r] = 7;
  }
  R.Clamp();
  Tab.WallTile = R.WallTile[r];
  Tab.FloorTile = R.FloorTile[r];
  for (TGammaGroup g : kGroups) {
    double& stored = GammaColumn(R, g)[r];
    if (stored != 0) {
      Dressing->SetFirstGamma(g, stored);
    } else {
      Dressing->SetFirstGamma(g, 1.0);
      stored = 1.0;
    }
    Dressing->SetOtherGammas(g, stored);
  }
  Dressing->ApplyWallTiling(Tab.WallTile + 1);
  Dressing->ApplyFloorTiling(Tab.FloorTile + 1);
  Dressing->SizeRoom(RoomSize);
  constexpr std::size_t kField = TRoomText40::Capacity;
  if (Tab.WallTexture.SelectText(R.WallTexture[r].Raw(), kField)) Dressing->ApplyWallTexture(Tab.WallTexture.Text());
  if (Tab.FloorTexture.SelectText(R.FloorTexture[r].Raw(), kField))
    Dressing->ApplyFloorTexture(Tab.FloorTexture.Text());
  struct TGroupCombo {
    TRoomCombo* Combo;
    TRoomText40* Column;
    TGammaGroup Group;
  };
  const TGroupCombo groups[] = {{&Tab.FurnishWood, R.FurnishWood, TGammaGroup::Wood},
                                {&Tab.ApplianceColor, R.ApplianceColor, TGammaGroup::Appliances},
                                {&Tab.DoorWay, R.DoorWay, TGammaGroup::Doors},
                                {&Tab.WindowFrame, R.WindowFrame, TGammaGroup::Windows}};
  for (const TGroupCombo& g : groups) {
    if (!g.Combo->SelectText(g.Column[r].Raw(), kField)) continue;
    if (!(g.Group == TGammaGroup::Wood && WireFrame)) Dressing->LoadGroupImage(g.Group, g.Combo->Text());
    Dressing->ApplyGroupImage(g.Group);
  }
}

// ---- entries ------------------------------------------------------------------

void TCabForm::AddCabinetEntry(const TCabinetEntryInput& in) {
  const int r = CurrentRoom;
  const int e = Rooms_->Cabinets(r);
  if (e >= kMaxRoomCabinets) return;  // every slot is taken: the caller refuses first
  auto& C = Rooms_->Cab;
  C.Number[e][r] = in.Number;
  C.Name[e][r].Set(in.Name);
  C.Width[e][r] = in.Width;
  C.Depth[e][r] = in.Depth;
  C.Height[e][r] = in.Height;
  C.Corner45[e][r] = in.Corner45 ? 1 : 0;
  C.X[e][r] = in.X;
  C.Y[e][r] = in.Y;
  C.Z[e][r] = in.Z;
  C.Turn[e][r] = in.Turn;
  C.Wall[e][r].Set(Placement.CurrentWall);
  C.DistanceA[e][r] = Placement.DistanceA;
  C.DistanceB[e][r] = Placement.DistanceB;
  C.FromLeft[e][r] = Placement.FromLeft ? 1 : 0;
  C.FromFront[e][r] = Placement.FromFront ? 1 : 0;
  C.Island[e][r] = Placement.Island ? 1 : 0;
  C.Upper[e][r] = Placement.UpperItem;
  C.Reveal[e][r] = Placement.RevealHeight;
  C.Elevate[e][r] = Placement.ElevateDepth;
  Rooms_->CabinetCount[r] = e + 1;
  StoreRoomSettings();
  WriteRoomFile();
}

void TCabForm::AddFurnishEntry(const TFurnishEntryInput& in) {
  const int r = CurrentRoom;
  const int e = Rooms_->Furnishings(r);
  if (e >= kMaxRoomFurnish) return;
  auto& F = Rooms_->Furn;
  F.Kind[e][r].Set(in.Kind);
  F.Width[e][r] = in.Width;
  F.Depth[e][r] = in.Depth;
  F.Height[e][r] = in.Height;
  F.Upper[e][r] = Placement.UpperItem;
  F.Elevation[e][r] = in.Elevation;
  F.X[e][r] = in.X;
  F.Y[e][r] = in.Y;
  F.Z[e][r] = in.Z;
  F.Turn[e][r] = in.Turn;
  F.Wall[e][r].Set(Placement.CurrentWall);
  F.DistanceA[e][r] = Placement.DistanceA;
  F.DistanceB[e][r] = Placement.DistanceB;
  F.FromLeft[e][r] = Placement.FromLeftF ? 1 : 0;
  F.FromFront[e][r] = Placement.FromFrontF ? 1 : 0;
  F.Island[e][r] = Placement.IslandFurnish ? 1 : 0;
  Rooms_->FurnishCount[r] = e + 1;
  StoreRoomSettings();
  WriteRoomFile();
}

void TCabForm::ShiftRoomCabinetEntry(int to, int from) {
  if (to < 0 || from < 0 || to >= kCabinetRows || from >= kCabinetRows) return;
  const int r = CurrentRoom;
  auto& C = Rooms_->Cab;
  for (auto* f : {&C.X, &C.Y, &C.Z, &C.Turn, &C.DistanceA, &C.DistanceB, &C.Width, &C.Depth, &C.Height, &C.Reveal,
                  &C.Elevate})
    (*f)[to][r] = (*f)[from][r];
  for (auto* f : {&C.Corner45, &C.Upper, &C.Island, &C.FromLeft, &C.FromFront}) (*f)[to][r] = (*f)[from][r];
  C.Name[to][r] = C.Name[from][r];
  C.Number[to][r] = C.Number[from][r];
  C.Wall[to][r] = C.Wall[from][r];
}

void TCabForm::ShiftRoomFurnishEntry(int to, int from) {
  if (to < 0 || from < 0 || to >= kFurnishRows || from >= kFurnishRows) return;
  const int r = CurrentRoom;
  auto& F = Rooms_->Furn;
  for (auto* f : {&F.X, &F.Y, &F.Z, &F.Turn, &F.DistanceA, &F.DistanceB, &F.Width, &F.Depth, &F.Height, &F.Elevation})
    (*f)[to][r] = (*f)[from][r];
  for (auto* f : {&F.Upper, &F.Island, &F.FromLeft, &F.FromFront}) (*f)[to][r] = (*f)[from][r];
  F.Kind[to][r] = F.Kind[from][r];
  F.Wall[to][r] = F.Wall[from][r];
}

void TCabForm::RemoveCabinetEntry(int entry) {
  const int r = CurrentRoom;
  const int count = Rooms_->Cabinets(r);
  if (entry < 0 || entry >= count) return;
  for (int to = entry; to < count; ++to) ShiftRoomCabinetEntry(to, to + 1);
  Rooms_->CabinetCount[r] = count - 1;
}

void TCabForm::RemoveFurnishEntry(int entry) {
  const int r = CurrentRoom;
  const int count = Rooms_->Furnishings(r);
  if (entry < 0 || entry >= count) return;
  for (int to = entry; to < count; ++to) ShiftRoomFurnishEntry(to, to + 1);
  Rooms_->FurnishCount[r] = count - 1;
}

// ---- lookups ------------------------------------------------------------------

bool TCabForm::GetFurnishSize(const std::string& kind, double& width, double& height, double& depth) const {
  const int r = CurrentRoom;
  bool found = false;
  for (int e = 0; e < Rooms_->Furnishings(r); ++e)
    if (Rooms_->Furn.Kind[e][r].Get() == kind) {
      width = Rooms_->Furn.Width[e][r];
      height = Rooms_->Furn.Height[e][r];
      depth = Rooms_->Furn.Depth[e][r];
      found = true;
    }
  return found;
}

void TCabForm::SetFurnishSize(const std::string& kind, double width, double height, double depth) {
  const int r = CurrentRoom;
  for (int e = 0; e < Rooms_->Furnishings(r); ++e)
    if (Rooms_->Furn.Kind[e][r].Get() == kind) {
      Rooms_->Furn.Width[e][r] = width;
      Rooms_->Furn.Height[e][r] = height;
      Rooms_->Furn.Depth[e][r] = depth;
    }
}

std::optional<int> TCabForm::FindCabinetEntry(const std::string& name) {
  const int r = CurrentRoom;
  std::optional<int> found;
  for (int e = 0; e < Rooms_->Cabinets(r); ++e)
    if (Rooms_->Cab.Name[e][r].Get() == name) found = e;
  if (found) FoundCabinetEntry = *found;
  return found;
}

std::optional<std::string> TCabForm::FindCabinetRoom(const std::string& name) {
  std::optional<int> room;
  for (int r = 0; r < kRooms; ++r)
    for (int e = 0; e < Rooms_->Cabinets(r); ++e)
      if (Rooms_->Cab.Name[e][r].Get() == name) room = r;
  if (!room) return std::nullopt;
  FoundRoomName = kRoomKinds[std::size_t(*room)];
  return FoundRoomName;
}

int TCabForm::CabinetSlotNo() const { return Slots ? Slots->CabinetSlotNo : LastCabinetSlotNo; }

int TCabForm::FindRoomCabinet(int loadedCabinetNo, double width, double height, double depth) {
  const int r = CurrentRoom;
  int slot = CabinetSlotNo();
  for (int e = 0; e < Rooms_->Cabinets(r); ++e)
    if (Rooms_->Cab.Number[e][r] == loadedCabinetNo) {
      slot = e + 1;
      Rooms_->Cab.Width[e][r] = width;
      Rooms_->Cab.Height[e][r] = height;
      Rooms_->Cab.Depth[e][r] = depth;
    }
  LastCabinetSlotNo = slot;
  if (Slots) Slots->Select(TSlotFamily::Cabinet, slot);
  return slot;
}

std::optional<int> FindProjectCabinetIndex(const TProjectRecord& project, const std::string& name) {
  for (int i = 0; i < project.Count(); ++i)
    if (project.FileName[i].Get() == name) return i;
  return std::nullopt;
}

// ---- the Room tab ---------------------------------------------------------------

bool TCabForm::SelectRoom(int room) {
  if (room < 0 || room > kLastRoom || Tab.CheckedRoom == room) return false;
  Tab.CheckedRoom = room;
  CurrentRoom = room;
  Placement.DistanceA = 0;
  Placement.DistanceB = 0;
  Placement.PositionA = Placement.PositionB = Placement.FPositionA = Placement.FPositionB = "0";
  Placement.FromLeft = true;
  HideMeasureArrows();
  if (ArmReFreshRoomClock) ArmReFreshRoomClock();
  return true;
}

void TCabForm::SelectRoomClockTimer(bool floorPlanShown, std::uint8_t& roomRefreshPending) {
  if (!floorPlanShown && Slots) Slots->Scene().Room->Visible = true;
  if (roomRefreshPending != 1) return;
  roomRefreshPending = 0;
  if (*RoomOpen == 1 && ArmReFreshRoomClock) ArmReFreshRoomClock();
}

void TCabForm::RoomSizeEditClick(TSizeEdit edit) {
  static const char* const kTitles[] = {"Room Width:", "Room Depth:", "Room Height:"};
  double* value = edit == TSizeEdit::Width ? &RoomSize.Width : edit == TSizeEdit::Depth ? &RoomSize.Depth
                                                                                           : &RoomSize.Height;
  std::string* text = edit == TSizeEdit::Width ? &Tab.RoomWidthEdit
                      : edit == TSizeEdit::Depth ? &Tab.RoomDepthEdit
                                                 : &Tab.RoomHeightEdit;
  if (!AskLength) return;
  std::optional<double> entered = AskLength(kTitles[int(edit)], *value);
  if (!entered) return;
  // A room needs a floor: a size that is not a positive length changes nothing.
  if (!std::isfinite(*entered) || *entered <= 0) {
    if (ReportError) ReportError("A room size must be more than 0.");
    return;
  }
  *value = *entered;
  *text = Length(*value);
  StoreRoomSettings();
  WriteRoomFile();
  if (ArmReFreshRoomClock) ArmReFreshRoomClock();
}

void TCabForm::WallTextureChange() {
  StoreRoomSettings();
  WriteRoomFile();
  Dressing->ApplyWallTexture(Tab.WallTexture.Text());
}

void TCabForm::FloorTextureChange() {
  StoreRoomSettings();
  WriteRoomFile();
  Dressing->ApplyFloorTexture(Tab.FloorTexture.Text());
}

void TCabForm::WallTileChange() {
  StoreRoomSettings();
  WriteRoomFile();
  Dressing->ApplyWallTiling(Tab.WallTile + 1);
}

void TCabForm::FloorTileChange() {
  StoreRoomSettings();
  WriteRoomFile();
  Dressing->ApplyFloorTiling(Tab.FloorTile + 1);
}

void TCabForm::GroupTextureChange(TGammaGroup group) {
  const TRoomCombo* combo = group == TGammaGroup::Wood         ? &Tab.FurnishWood
                            : group == TGammaGroup::Appliances ? &Tab.ApplianceColor
                            : group == TGammaGroup::Doors      ? &Tab.DoorWay
                            : group == TGammaGroup::Windows    ? &Tab.WindowFrame
                                                               : nullptr;
  if (!combo) return;
  Dressing->LoadGroupImage(group, combo->Text());
  StoreRoomSettings();
  WriteRoomFile();
  Dressing->ApplyGroupImage(group);
}

void TCabForm::GammaChange(TGammaGroup group) {
  int pos = Tab.Gamma[std::size_t(group)];
  pos = pos < 5 ? 5 : pos > 50 ? 50 : pos;
  Dressing->SetFirstGamma(group, pos / 50.0);
  Dressing->SetOtherGammas(group, pos / 50.0);
  StoreRoomSettings();
}

void TCabForm::RoomLightClick() {
  Tab.UpDownLightEnabled = Tab.RoomLight;
  Tab.RoomLightGlyph = Tab.RoomLight ? 9 : 64;
  Dressing->SetCameraLight(Tab.RoomLight, RoomLightAttenuation);
}

void TCabForm::HeadLightClick() {
  Tab.UpDownHeadEnabled = Tab.HeadLight;
  Tab.HeadLightGlyph = Tab.HeadLight ? 9 : 64;
  Dressing->SetOverLight(Tab.HeadLight, HeadLightAttenuation);
}

namespace {
// Brighter: less attenuation, down to 0; dimmer: more, up to 1. The
// button stays down at its end of the range.
void StepLight(double& value, double step, double low, double high, bool& up, bool& down) {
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

void TCabForm::UpLightClick() {
  StepLight(RoomLightAttenuation, -0.1, 0.01, 0.99, Tab.UpLight, Tab.DownLight);
  Dressing->SetCameraLight(Tab.RoomLight, RoomLightAttenuation);
}

void TCabForm::DownLightClick() {
  StepLight(RoomLightAttenuation, 0.1, 0.01, 0.99, Tab.UpLight, Tab.DownLight);
  Dressing->SetCameraLight(Tab.RoomLight, RoomLightAttenuation);
}

void TCabForm::UpHeadClick() {
  StepLight(HeadLightAttenuation, -0.1, 0.001, 0.999, Tab.UpHead, Tab.DownHead);
  Dressing->SetOverLight(Tab.HeadLight, HeadLightAttenuation);
}

void TCabForm::DownHeadClick() {
  StepLight(HeadLightAttenuation, 0.1, 0.001, 0.999, Tab.UpHead, Tab.DownHead);
  Dressing->SetOverLight(Tab.HeadLight, HeadLightAttenuation);
}

bool TCabForm::SetWindowScenery(bool river) {
  if (Tab.River == river) return false;
  Tab.River = river;
  Dressing->ApplyWindowTextures(river);
  return true;
}

bool TCabForm::SetWindowStyle(TWindowStyle style) {
  if (style != TWindowStyle::Cross && Tab.WindowStyle == style) return false;
  Tab.WindowStyle = style;
  const bool vertical = style == TWindowStyle::Vertical || style == TWindowStyle::Cross;
  const bool horizontal = style == TWindowStyle::Horizontal || style == TWindowStyle::Cross;
  Dressing->SetWindowBars(vertical, horizontal);
  return true;
}

// ---- measures -------------------------------------------------------------------

void TCabForm::ApplyMeasureToPlacement(const TMeasure& m, bool furnishing) {
  Placement.DistanceA = m.DistanceA;
  Placement.FromLeft = m.FromLeft;
  Placement.FromLeftF = m.FromLeft;
  Placement.CurrentWall = m.Wall;
  Placement.UpperItem = m.Upper ? 1 : 0;
  if (m.Island) {
    Placement.DistanceB = m.DistanceB;
    Placement.PositionA = Length(m.DistanceA);
    Placement.PositionB = Length(m.DistanceB);
    if (furnishing) {
      Placement.FPositionA = Placement.PositionA;
      Placement.FPositionB = Placement.PositionB;
    }
    return;
  }
  Placement.PositionA = Placement.FPositionA = Length(m.DistanceA);
}

namespace {
// The free length stands upright just above its arrow and in front of the
// measured item's face (`front`, in the item's frame), facing out into the
// room: it reads from the room's camera, normal or overhead, and no item
// beside the gap hides it.
void PlaceMeasureText(scene::TSpaceText& text, double front, double textHeight) {
  text.SetPosition(0, front + 1.0);
  text.SetPosition(1, 1.0);
  text.SetPosition(2, 0.0);
  text.TextHeight = float(textHeight);
}
}  // namespace

void TCabForm::MeasureCabinet() {
  const int slot = CabinetSlotNo();
  LastMeasure = MeasureEntry(*Rooms_, CurrentRoom, TRoomFamily::Cabinets, slot - 1, RoomSize);
  ApplyMeasureToPlacement(LastMeasure, false);
  if (!LastMeasure.Measured || !Slots) return;
  const TMeasureArrow a = MeasureArrowFor(LastMeasure.GapList.Nearest, LastMeasure.Width, LastMeasure.FromLeft);
  TCabinetSlot& s = Slots->CurrentCabinet();
  s.MArrow->Visible = a.Visible;
  if (!a.Visible) return;
  s.MArrow->Height = float(a.Length);
  s.MArrow->SetPosition(2, a.Z);
  s.MText->Text = Length(a.Free);
  PlaceMeasureText(*s.MText, Rooms_->Cab.Depth[slot - 1][CurrentRoom] / 2, LabelTextHeight);
}

void TCabForm::MeasureFurnish() {
  const int slot = Slots ? Slots->FurnishSlotNo : 1;
  LastMeasure = MeasureEntry(*Rooms_, CurrentRoom, TRoomFamily::Furnishings, slot - 1, RoomSize);
  ApplyMeasureToPlacement(LastMeasure, true);
  if (!LastMeasure.Measured || !Slots) return;
  const TMeasureArrow a = MeasureArrowFor(LastMeasure.GapList.Nearest, LastMeasure.Width, LastMeasure.FromLeft);
  TFurnishSlot& s = Slots->CurrentFurnish();
  s.FArrow->Visible = a.Visible;
  if (!a.Visible) return;
  s.FArrow->Height = float(a.Length);
  s.FArrow->SetPosition(2, a.Z);
  s.FText->Text = Length(a.Free);
  double front = Rooms_->Furn.Depth[slot - 1][CurrentRoom] / 2;
  if (const scene::TNode* master = s.Furnish->Master()) {
    const scene::TBox shown = ShownModelBounds(*master);
    if (!shown.Empty()) front = std::max(front, shown.Max.x);
  }
  PlaceMeasureText(*s.FText, front, LabelTextHeight);
}

void TCabForm::RefreshCabinetMeasures() {
  if (!Slots) return;
  for (int k = 1; k <= kCabinetSlots; ++k)
    if (Slots->Scene().CabinetSlots[std::size_t(k - 1)].MArrow->Visible) {
      Slots->Select(TSlotFamily::Cabinet, k);
      MeasureCabinet();
    }
}

void TCabForm::RefreshFurnishMeasures() {
  if (!Slots) return;
  for (int k = 1; k <= kFurnishSlots; ++k)
    if (Slots->Scene().FurnishSlots[std::size_t(k - 1)].FArrow->Visible) {
      Slots->Select(TSlotFamily::Furnish, k);
      MeasureFurnish();
    }
}

void TCabForm::HideMeasureArrows() {
  if (!Slots) return;
  for (TCabinetSlot& s : Slots->Scene().CabinetSlots) s.MArrow->Visible = false;
  for (TFurnishSlot& s : Slots->Scene().FurnishSlots) s.FArrow->Visible = false;
}

namespace {
void Put(scene::TNode* node, const std::optional<TPlacement>& p, double turn) {
  if (!node || !p) return;
  node->SetTurnAngle(turn);
  node->SetPosition(0, p->X);
  node->SetPosition(2, p->Z);
}
}  // namespace

void TCabForm::PlaceCabinetOnWall(double w, double d) {
  if (!Slots) return;
  auto p = WallPlacement(Placement.CurrentWall, Placement.FromLeft, Placement.DistanceA, w, d, RoomSize);
  Put(Slots->CurrentCabinet().Cabinet, p, p ? p->Turn : 0);
}

void TCabForm::PlaceIslandCabinet(double modelTurn, double w, double d) {
  if (!Slots) return;
  auto p = IslandPlacement(Placement.CurrentWall, Placement.FromLeft, Placement.FromFront, Placement.DistanceA,
                           Placement.DistanceB, w, d, RoomSize);
  Put(Slots->CurrentCabinet().Cabinet, p, p ? modelTurn + p->Turn : 0);
}

void TCabForm::RestoreIslandCabinet(double w, double d) {
  if (!Slots) return;
  auto p = IslandPlacement(Placement.CurrentWall, Placement.FromLeft, Placement.FromFront, Placement.DistanceA,
                           Placement.DistanceB, w, d, RoomSize);
  Put(Slots->CurrentCabinet().Cabinet, p, Placement.IslandTurn);
}

void TCabForm::PlaceGroup(scene::TGroup* target, bool island, const TRoomCabinetSize& size) {
  if (island) {
    auto p = IslandPlacement(Placement.CurrentWall, Placement.FromLeft, Placement.FromFront, Placement.DistanceA,
                             Placement.DistanceB, size.Width, size.FaceDepth, RoomSize);
    Put(target, p, Placement.IslandTurn);
  } else {
    auto p = WallPlacement(Placement.CurrentWall, Placement.FromLeft, Placement.DistanceA, size.Width, size.FaceDepth,
                           RoomSize);
    Put(target, p, p ? p->Turn : 0);
  }
}

void TCabForm::PlaceFurnishOnWall(double w, double d) {
  if (!Slots) return;
  auto p = WallPlacement(Placement.CurrentWall, Placement.FromLeftF, Placement.DistanceA, w, d, RoomSize);
  Put(Slots->CurrentFurnish().Furnish, p, p ? p->Turn : 0);
}

void TCabForm::PlaceIslandFurnish(double w, double d) {
  if (!Slots) return;
  auto p = IslandPlacement(Placement.CurrentWall, Placement.FromLeftF, Placement.FromFrontF, Placement.DistanceA,
                           Placement.DistanceB, w, d, RoomSize);
  Put(Slots->CurrentFurnish().Furnish, p, p ? p->Turn : 0);
}

void TCabForm::SetRoomCabinetHeight(double height, double depth, double kickAllowance) {
  const TLevel l =
      CabinetLevel(height, depth, RoomSize.Height, Placement.RevealHeight, Placement.ElevateDepth, kickAllowance);
  Placement.UpperItem = l.Upper ? 1 : 0;
  if (Slots) Slots->CurrentCabinet().Cabinet->SetPosition(1, l.Y);
}

void TCabForm::SetFurnishHeight(double height, bool elevated, double elevation) {
  const TLevel l = FurnishLevel(height, elevated, elevation, RoomSize.Height);
  Placement.UpperItem = l.Upper ? 1 : 0;
  if (Slots) Slots->CurrentFurnish().Furnish->SetPosition(1, l.Y);
}

double TCabForm::PlanTextHeight() const {
  // The plan is seen from above in a view about 1.4 times as wide as it is
  // high; framed whole, its larger extent spans the view. At kPlanTextsAcross
  // text heights to that extent a text's figures stand at least 8 pixels
  // high in a view of the window's opening size.
  constexpr double kViewAspect = 1.4, kPlanTextsAcross = 42.0;
  const double extent = std::max(RoomSize.Width, kViewAspect * RoomSize.Depth);
  return std::max(LabelTextHeight, extent / kPlanTextsAcross);
}

void TCabForm::ShowFloorPlanRoomSize() {
  if (!Slots) return;
  TRoomScene& r = Slots->Scene();
  const TFloorPlanArrows a = FloorPlanRoomArrows(RoomSize);
  const float floorY = r.Floor->Position.y;
  r.FTWArrow1->Height = float(a.WidthLength);
  r.FTWArrow1->SetPosition(0, a.WidthX);
  r.FTWArrow1->Position.y = floorY;
  r.LFDArrow1->Height = float(a.DepthLength);
  r.LFDArrow1->SetPosition(2, a.DepthZ);
  r.LFDArrow1->Position.y = floorY;
  r.FTWText1->Text = Length(RoomSize.Width);
  r.LFDText1->Text = Length(RoomSize.Depth);
  r.FTWText1->TextHeight = r.LFDText1->TextHeight = float(PlanTextHeight());
  // The room's size is drawn in black, whichever colour mode the plan is in.
  if (const scene::TNode* black = PlanLook.Outline)
    for (scene::TNode* n : std::initializer_list<scene::TNode*>{r.FTWArrow1, r.FTWText1, r.LFDArrow1, r.LFDText1}) {
      n->Material.CopyImageFrom(black->Material);
      n->Material.Texture.Enabled = true;
    }
}

namespace {
void ShowIslandLook(TPlacementState::TIslandLook& look, bool down) {
  look.ControlsEnabled = down;
  look.Glyph = down ? 54 : 53;
  look.Hint = down ? "Press for wall position" : "Press for island position";
}
}  // namespace

void TCabForm::ApplyIslandButton(double cabinetWidth, double faceDepth) {
  ShowIslandLook(Placement.IslandLook, Placement.Island);
  if (!Placement.Island) return;
  auto c = IslandCentre(Placement.CurrentWall, cabinetWidth, faceDepth, RoomSize);
  if (!c) return;
  Placement.DistanceA = c->DistanceA;
  Placement.PositionA = Length(c->DistanceA);
  Placement.DistanceB = c->DistanceB;
  Placement.PositionB = Length(c->DistanceB);
}

void TCabForm::ApplyIslandFurnishButton(double furnishWidth, double furnishDepth) {
  ShowIslandLook(Placement.IslandFurnishLook, Placement.IslandFurnish);
  if (!Placement.IslandFurnish) return;
  Placement.FromFrontF = true;
  Placement.FromRearF = false;
  auto c = IslandCentre(Placement.CurrentWall, furnishWidth, furnishDepth, RoomSize);
  if (!c) return;
  Placement.DistanceA = c->DistanceA;
  Placement.FPositionA = Length(c->DistanceA);
  Placement.DistanceB = c->DistanceB;
  Placement.FPositionB = Length(c->DistanceB);
}

}  // namespace trevona
