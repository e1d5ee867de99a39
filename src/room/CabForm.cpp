/*
 * Keeps the open project's rooms in one zeroed record owned by the form, whose columns are indexed
 * [entry][room], with per-room counts bounding the live entries. Reading a room file resets the
 * counts and the open flag, fills the record, then pushes the current room's size, tiles, gammas
 * and textures into the Room tab and the dressing. Storing goes the other way before each write,
 * and each added entry is written at once. A file that failed to read is remembered by device and
 * inode and renamed aside before the first write to that path.
 */
#include "room/CabForm.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "projects/ProjectRecord.h"
#include "room/RoomScene.h"

namespace trevona {

// Empty for no selection (-1) or an index past the items, so callers never index out of range.
std::string TRoomCombo::Text() const {
  if (ItemIndex < 0 || ItemIndex >= int(Items.size())) return {};
  return Items[std::size_t(ItemIndex)];
}

// The loop runs over every item, so the last exact match and the last cut match win, and an exact
// match beats a cut one. Example: with field 40, a 40-character text selects a 45-character item
// that starts with it, unless some item equals the text. With neither, ItemIndex stays unchanged.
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

// Zero bytes give every room zero cabinet and furnishing counts, so a new form holds no entries
// until a file is read.
TCabForm::TCabForm() : Rooms_(std::make_unique<TRoomRecord>()) {
  std::memset(Rooms_.get(), 0, sizeof(TRoomRecord));
}
TCabForm::~TCabForm() = default;

std::string TCabForm::Length(double v) const { return LengthText ? LengthText(v) : FormatNumber(v); }

void TCabForm::ShowLengthsAgain() {
  Tab.RoomWidthEdit = Length(RoomSize.Width);
  Tab.RoomDepthEdit = Length(RoomSize.Depth);
  Tab.RoomHeightEdit = Length(RoomSize.Height);
  ShowDistances();
  Placing_.ShowLevelTexts();
  Furnishing_.FurnishTab.FurnWidth = Length(Furnishing_.FurnishChoiceWidth);
  Furnishing_.FurnishTab.FurnHeight = Length(Furnishing_.FurnishChoiceHeight);
  Dressing->SizeRoom(RoomSize);  // the wall labels
  Building_.CopyRoomCabinetsAgain();
  Furnishing_.ShowAllFurnishDims();
  Measures_.ShowMeasureTextsAgain();
}

void TCabForm::ShowDistances() {
  TPlacementState& P = Placement;
  P.PositionA = P.FPositionA = Length(P.DistanceA);
  P.PositionB = P.FPositionB = Length(P.DistanceB);
}

// ---- the room file ------------------------------------------------------------

namespace {
// A room file name as the project commands give it: a plain name ending in
// ".krm". Anything else would write beside or over other files.
bool IsRoomFilePath(const fs::path& p) {
  const std::string name = p.filename().string();
  return IsPlainFileName(name) && MatchesMask(name, "*.krm") && !MatchesMask(name, "*.kpJ");
}
}  // namespace

// The result is what *RoomOpen holds afterwards; the path version sets it to 1 once the name is
// valid and any damaged file is out of the way.
bool TCabForm::WriteRoomFile() {
  std::optional<fs::path> place = RoomFilePlace ? RoomFilePlace() : std::nullopt;
  if (!place) return false;  // no project open: the rooms stay in memory only
  WriteRoomFile(*place);
  return *RoomOpen == 1;
}

// Tries "x.krm.damaged", then "x.krm.damaged2", up to "x.krm.damaged999", each by a rename that
// refuses an existing target; a taken name moves on, and any other error stops.
bool TCabForm::KeepDamagedAside(const fs::path& roomFile) {
  const TDamagedRoomFile damaged = *Damaged_;
  // lstat looks at the path itself rather than a link's target, so a link put in its place counts
  // as another file.
  struct stat now {};
  // Gone, or another file since: nothing of the damaged one is left to lose.
  if (::lstat(roomFile.c_str(), &now) != 0 || static_cast<std::uint64_t>(now.st_dev) != damaged.Device ||
      static_cast<std::uint64_t>(now.st_ino) != damaged.Inode) {
    Damaged_.reset();
    return true;
  }
  const std::string name = roomFile.filename().string();
  for (int n = 1; n < 1000; ++n) {
    const std::string aside = name + ".damaged" + (n == 1 ? std::string() : std::to_string(n));
    const fs::path to = roomFile.parent_path() / aside;
    // Never over another file: a name in use is passed by.
    if (::renameat2(AT_FDCWD, roomFile.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
      Damaged_.reset();
      if (ReportError)
        ReportError("The file \"" + name + "\" could not be read when its project was opened: it is damaged. It is kept as \"" +
                    aside + "\" in the folder \"" + roomFile.parent_path().string() +
                    "\", and the rooms are saved in a new \"" + name + "\".");
      return true;
    }
    // errno is left from the last rename for the report below; it reads EEXIST when all 999 names
    // were taken.
    if (errno != EEXIST) break;
  }
  if (ReportError)
    ReportError("The rooms were not saved: the file \"" + name +
                "\" is damaged and could not be kept aside (" + std::strerror(errno) +
                "), so it was not written over.");
  return false;
}

// The name is checked and any damaged file moved aside before the flag is set, so a refused name
// or an unkept file leaves the flag as it was.
void TCabForm::WriteRoomFile(const fs::path& roomFile) {
  if (!IsRoomFilePath(roomFile)) {
    if (ReportError) ReportError("The room file name \"" + roomFile.filename().string() + "\" is not valid.");
    return;
  }
  // The damaged file is a person's rooms, part of which may still be read:
  // it is kept, never written over.
  if (Damaged_ && Damaged_->Path == roomFile && !KeepDamagedAside(roomFile)) return;
  *RoomOpen = 1;
  // A project save that replaces the project and its rooms as one writes it.
  if (Gather_ && Gather_(roomFile, RecordBytes(*Rooms_))) return;
  // Reached only without a gather or when it returned false; the flag stays 1 even if this write
  // fails.
  if (auto r = WriteRoomRecord(roomFile, *Rooms_); !r) {
    if (ReportError) ReportError("The rooms could not be saved: " + r.Error);
  }
}

// Everything is reset before any check, so a bad name or a missing file leaves empty rooms with
// the flag 0 and nothing reported.
void TCabForm::ReadRoomFile(const fs::path& roomFile) {
  *RoomOpen = 0;
  Building_.ForgetReportedMissing();
  Tab.CheckedRoom = 0;
  CurrentRoom = 0;
  for (int r = 0; r < kRoomColumns; ++r) {
    Rooms_->CabinetCount[r] = 0;
    Rooms_->FurnishCount[r] = 0;
  }
  Damaged_.reset();
  if (!IsRoomFilePath(roomFile)) return;
  std::error_code ec;
  if (!fs::exists(roomFile, ec)) return;
  // Only a regular file is marked as damaged; anything else is reported, but a later write never
  // moves it aside.
  if (auto r = ReadRoomRecord(roomFile, *Rooms_); !r) {
    // The rooms stay empty and nothing of the file is taken; the file is
    // remembered, so that the first write keeps it aside.
    if (struct stat st {}; ::lstat(roomFile.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      Damaged_ = TDamagedRoomFile{roomFile, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    if (ReportError) ReportError(r.Error);
    return;
  }
  ApplyRoomSettings();
  *RoomOpen = 1;
}

// Only the counts and the scene's slots are cleared; column values, the open flag and any damaged
// mark stay.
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
// Column order matches the combos in StoreRoomSettings; any index past 4 gives the window frame.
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

// Writes the tab's values into column CurrentRoom; an unselected combo stores an empty text, and
// each gamma is the dressing's first-object gamma.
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

// Reads column CurrentRoom back: size first, then tiles, gammas, the room's size in the view, and
// last the texture choices.
void TCabForm::ApplyRoomSettings() {
  const int r = CurrentRoom;
  TRoomRecord& R = *Rooms_;
  // A stored size that is no length (a damaged file) counts as never stored.
  auto take = [](double stored, double& size) {
    // Example: a stored width of 0, -5 or NaN leaves RoomSize.Width as it was.
    if (stored != 0 && std::isfinite(stored) && stored > 0) size = stored;
  };
  take(R.Width[r], RoomSize.Width);
  take(R.Depth[r], RoomSize.Depth);
  take(R.Height[r], RoomSize.Height);
  Tab.RoomWidthEdit = Length(RoomSize.Width);
  Tab.RoomDepthEdit = Length(RoomSize.Depth);
  Tab.RoomHeightEdit = Length(RoomSize.Height);
  // A room without cabinets whose tile index is 0 gets the tab's defaults 4 and 7 before Clamp
  // runs.
  if (R.Cabinets(r) == 0) {
    if (R.WallTile[r] == 0) R.WallTile[r] = 4;
    if (R.FloorTile[r] == 0) R.FloorTile[r] = 7;
  }
  R.Clamp();
  Tab.WallTile = R.WallTile[r];
  Tab.FloorTile = R.FloorTile[r];
  for (TGammaGroup g : kGroups) {
    double& stored = GammaColumn(R, g)[r];
    // A stored 0 means none was stored: the dressing and the record both get 1.0, and the group's
    // other objects take the same value.
    if (stored != 0) {
      Dressing->SetFirstGamma(g, stored);
    } else {
      Dressing->SetFirstGamma(g, 1.0);
      stored = 1.0;
    }
    Dressing->SetOtherGammas(g, stored);
  }
  // Tab tiles are item indexes of "1" to "10", so index 4 asks for 5 tiles.
  Dressing->ApplyWallTiling(Tab.WallTile + 1);
  Dressing->ApplyFloorTiling(Tab.FloorTile + 1);
  Dressing->SizeRoom(RoomSize);
  // A stored name that fills the field may be a longer item name cut to fit, and SelectText
  // matches it by prefix.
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
    // A name not in the list leaves the combo's selection and the dressing unchanged.
    if (!g.Combo->SelectText(g.Column[r].Raw(), kField)) continue;
    // In wire frame the wood image is not loaded, but the group routine still runs.
    if (!(g.Group == TGammaGroup::Wood && WireFrame)) Dressing->LoadGroupImage(g.Group, g.Combo->Text());
    Dressing->ApplyGroupImage(g.Group);
  }
}

// ---- entries ------------------------------------------------------------------

void TCabForm::AddCabinetEntry(const TCabinetEntryInput& in) {
  // Appends at index e, the room's count. Wall, distances and toggles come from the placement
  // state, not the input, and the file is written at once.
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

// As AddCabinetEntry, but the left, front and island toggles are the Furnish tab's own, while the
// upper flag is the shared UpperItem.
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

// Copies every column of row from over row to in the current room, leaving row from intact; an
// index outside kCabinetRows does nothing.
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

// Example: count 3, entry 1: row 2 moves to 1, then row 3 (past the last entry) to 2. The count
// drops to 2, so that copy is never read.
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
  // The loop runs on after a match, so the last furnishing of the kind gives the size; with no
  // match the outputs stay untouched.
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

// Every furnishing of the kind takes the new size; no file is written here.
void TCabForm::SetFurnishSize(const std::string& kind, double width, double height, double depth) {
  const int r = CurrentRoom;
  for (int e = 0; e < Rooms_->Furnishings(r); ++e)
    if (Rooms_->Furn.Kind[e][r].Get() == kind) {
      Rooms_->Furn.Width[e][r] = width;
      Rooms_->Furn.Height[e][r] = height;
      Rooms_->Furn.Depth[e][r] = depth;
    }
}

// FoundCabinetEntry changes only on a match and otherwise keeps the previous find.
std::optional<int> TCabForm::FindCabinetEntry(const std::string& name) {
  const int r = CurrentRoom;
  std::optional<int> found;
  for (int e = 0; e < Rooms_->Cabinets(r); ++e)
    if (Rooms_->Cab.Name[e][r].Get() == name) found = e;
  if (found) FoundCabinetEntry = *found;
  return found;
}

// Searches every room; a name found in several rooms gives the highest room index, named through
// kRoomKinds.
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

// Slots count from 1, so a match at entry 2 gives slot 3. Every entry with the number gets the new
// size, and with no match the current slot is selected again.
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

// Unlike the room lookups, the first match returns at once.
std::optional<int> FindProjectCabinetIndex(const TProjectRecord& project, const std::string& name) {
  for (int i = 0; i < project.Count(); ++i)
    if (project.FileName[i].Get() == name) return i;
  return std::nullopt;
}

}  // namespace trevona
