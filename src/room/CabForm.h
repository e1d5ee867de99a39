#pragma once
// The room designer's routines (a plain class, never shown): the rooms of
// the open project, their file beside the project file, the Room tab's
// settings and the placement state, the entries' bookkeeping and lookups,
// and what the program supplies. Its parts, each for one job, work on
// these: the room build, the placing, the furnishings, the floor plan, the
// measures, the Room tab's commands and the room camera.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "projects/ProjectRooms.h"
#include "room/Placement.h"
#include "room/RoomBuilding.h"
#include "room/RoomCamera.h"
#include "room/RoomFloorPlan.h"
#include "room/RoomFurnishing.h"
#include "room/RoomMeasuring.h"
#include "room/RoomPlacing.h"
#include "room/RoomSettings.h"
#include "room/RoomMeasures.h"
#include "room/RoomRecord.h"
#include "room/RoomBuild.h"
#include "room/RoomScene.h"

namespace trevona {

struct TProjectRecord;
class TRoomSlots;
class IRoomCabinets;
class TXiDialog;
struct TRoomCabinetSize;

// A combo box of the Room tab: its items and the selected index (-1: none).
struct TRoomCombo {
  std::vector<std::string> Items;
  int ItemIndex = -1;
  std::string Text() const;
  // Selects the item with exactly this text; false (selection kept) when no
  // item carries it.
  // Selects the last item that is `text`. A text as long as `field` may be a
  // longer item cut to fit a record's field: without an item of its own it
  // selects the last item it was cut from.
  bool SelectText(const std::string& text, std::size_t field = 0);
};

// The six gamma groups in record order of their scroll bars.
enum class TGammaGroup { Walls, Floor, Wood, Appliances, Windows, Doors };
constexpr int kGammaGroups = 6;

// The room dressing of the 3D view. This base does the least: it keeps the
// gammas and remembers what it was asked, so the room routines can run
// before the dressing is built; the 3D view overrides it.
class IRoomDressing {
 public:
  virtual ~IRoomDressing() = default;
  // Image gamma of the first object of a group, and of the others.
  virtual double FirstGamma(TGammaGroup g) const { return First_[std::size_t(g)]; }
  virtual void SetFirstGamma(TGammaGroup g, double v) { First_[std::size_t(g)] = v; }
  virtual void SetOtherGammas(TGammaGroup g, double v) { Others_[std::size_t(g)] = v; }
  double OtherGamma(TGammaGroup g) const { return Others_[std::size_t(g)]; }
  virtual void SizeRoom(const TRoomSize&) {}
  // The room seen from overhead or in the normal view: the rear wall's name
  // stands where that view shows it.
  virtual void ShowOverheadView(bool /*overhead*/, const TRoomSize&) {}
  virtual void ApplyWallTiling(int /*tiles*/) {}
  virtual void ApplyFloorTiling(int /*tiles*/) {}
  virtual void ApplyWallTexture(const std::string& /*item*/) {}
  virtual void ApplyFloorTexture(const std::string& /*item*/) {}
  // An item's image into the group's first object (FTable, FBoxA, DPanelR,
  // WFrameB1), then the group's routine spreads it.
  virtual void LoadGroupImage(TGammaGroup /*group*/, const std::string& /*item*/) {}
  virtual void ApplyGroupImage(TGammaGroup /*group*/) {}
  virtual void SetCameraLight(bool /*shining*/, double /*attenuation*/) {}
  virtual void SetOverLight(bool /*shining*/, double /*attenuation*/) {}
  virtual void ApplyWindowTextures(bool /*river*/) {}
  virtual void SetWindowBars(bool /*vertical*/, bool /*horizontal*/) {}
  // A wall's floor label red (the current wall) or white.
  virtual void MarkWallLabel(scene::TSpaceText& /*label*/, bool /*current*/) {}

 private:
  std::array<double, kGammaGroups> First_{1, 1, 1, 1, 1, 1};
  std::array<double, kGammaGroups> Others_{1, 1, 1, 1, 1, 1};
};

enum class TWindowStyle { Cross, Horizontal, Vertical, Frame };

// The Room tab and the room actions as the routines see them.
struct TRoomTab {
  std::string RoomWidthEdit = "216", RoomDepthEdit = "180", RoomHeightEdit = "96";
  TRoomCombo WallTexture, FloorTexture, FurnishWood, ApplianceColor, DoorWay, WindowFrame;
  int WallTile = 4, FloorTile = 7;  // item indexes of "1" .. "10"
  std::array<int, kGammaGroups> Gamma{50, 50, 50, 50, 50, 50};  // scroll bars 5-50
  bool RoomLight = true, UpLight = false, DownLight = false, UpDownLightEnabled = true;
  bool HeadLight = false, UpHead = false, DownHead = false, UpDownHeadEnabled = false;
  int RoomLightGlyph = 9, HeadLightGlyph = 64;
  int CheckedRoom = 0;  // the room action with the check mark
  bool River = false;   // Winter marked otherwise
  TWindowStyle WindowStyle = TWindowStyle::Cross;
};

// The placement state of the Position and Furnish tabs.
struct TPlacementState {
  std::string CurrentWall = "Front";
  double DistanceA = 0, DistanceB = 0;
  double RevealHeight = 90, ElevateDepth = 15;
  std::uint8_t UpperItem = 0;
  double IslandTurn = 0;
  bool FromLeft = true, FromFront = true, Island = false;
  bool FromLeftF = true, FromFrontF = false, IslandFurnish = false;
  // The Furnish tab's rear button: up with its twin until an island
  // furnishing first sets one of them.
  bool FromRearF = false;
  std::string PositionA = "0", PositionB = "0", FPositionA = "0", FPositionB = "0";
  // No distance from either end: both tabs show "0" and the next placement
  // starts from the wall's left end.
  void ZeroDistances() {
    DistanceA = DistanceB = 0;
    for (std::string* field : {&PositionA, &PositionB, &FPositionA, &FPositionB}) field->assign(1, '0');
  }
  // The island toggles' look and the controls they enable (rotate, the
  // front buttons and caption, the B distance).
  struct TIslandLook {
    bool ControlsEnabled = false;
    int Glyph = 53;
    std::string Hint = "Press for island position";
  } IslandLook, IslandFurnishLook;
};

// What a placement appends as a cabinet entry.
struct TCabinetEntryInput {
  int Number = 1;  // the cabinet's number in the project (from 1)
  std::string Name;
  double Width = 0, Depth = 0, Height = 0;
  bool Corner45 = false;
  double X = 0, Y = 0, Z = 0, Turn = 0;
};
struct TFurnishEntryInput {
  std::string Kind;
  double Width = 0, Depth = 0, Height = 0;
  double Elevation = 0;
  double X = 0, Y = 0, Z = 0, Turn = 0;
};

class TCabForm : public IProjectRooms {
 public:
  TCabForm();
  ~TCabForm() override;

  // ---- the parts ----
  TRoomBuilding& Building() { return Building_; }
  const TRoomBuilding& Building() const { return Building_; }
  TRoomPlacing& Placing() { return Placing_; }
  const TRoomPlacing& Placing() const { return Placing_; }
  TRoomFurnishing& Furnishing() { return Furnishing_; }
  const TRoomFurnishing& Furnishing() const { return Furnishing_; }
  TRoomFloorPlan& FloorPlan() { return FloorPlan_; }
  const TRoomFloorPlan& FloorPlan() const { return FloorPlan_; }
  TRoomMeasuring& Measures() { return Measures_; }
  const TRoomMeasuring& Measures() const { return Measures_; }
  TRoomSettings& Settings() { return Settings_; }
  const TRoomSettings& Settings() const { return Settings_; }
  TRoomCamera& Camera() { return Camera_; }
  const TRoomCamera& Camera() const { return Camera_; }

  // ---- state ----
  TRoomRecord& Rooms() { return *Rooms_; }
  const TRoomRecord& Rooms() const { return *Rooms_; }
  int CurrentRoom = 0;
  // The flag the project commands look at; the program points it at the
  // session's own.
  std::uint8_t* RoomOpen = &OwnRoomOpen_;
  TRoomSize RoomSize;  // RoomWidth, RoomDepth, RoomHeight
  TRoomTab Tab;
  TPlacementState Placement;
  bool WireFrame = false;
  double LabelTextHeight = 3.0;  // room labels and measure texts
  std::string FoundRoomName;
  int FoundCabinetEntry = 0;
  // A length as the unit mode shows it.
  std::string Length(double v) const;
  // After a change of the unit mode: every length the room's controls and
  // labels show is made again in the new mode (the room's size, the
  // distances, the furnishing's size, the cabinets' and furnishings' texts
  // and the measures), each item left where it stands.
  void ShowLengthsAgain();
  // The one pair of distances both tabs place by, into the distance boxes
  // of both: what they show is what the next placement uses.
  void ShowDistances();

  // ---- what the program supplies ----
  IRoomDressing* Dressing = &LeastDressing_;
  TRoomSlots* Slots = nullptr;  // the room scene's slots, when built
  // The open project's room file; nothing while no project is open (then no
  // room file is written).
  std::function<std::optional<fs::path>()> RoomFilePlace;
  std::function<void(const std::string&)> ReportError;  // failed reads and writes
  std::function<std::string(double)> LengthText;         // lengths as the unit mode shows them
  // The fraction input: title and present value in, the value entered out.
  std::function<std::optional<double>(const std::string&, double)> AskLength;
  std::function<void()> ArmReFreshRoomClock;
  std::function<void()> ArmReFreshFurnishClock;
  std::function<void()> ArmBuildRoomClock;
  // A placed cabinet moved (a distance, the depth or height it elevates to):
  // `rebuild` builds it again in the room and writes the room file. The
  // program runs it with the project's cabinet as the project holds it, so
  // that a move carries no edit the project does not hold; none: as it is.
  std::function<void(const std::function<void()>& rebuild)> RebuildMovedCabinet;
  // The working cabinet, the project and the model a room build uses.
  IRoomCabinets* Cabinets = nullptr;
  TXiDialog* Dialog = nullptr;  // the pick boxes
  // The pictures of the current wall's floor label (red) and the others
  // (white): the view's swatches, whose images are decoded once.
  const scene::TNode* RedSwatch = nullptr;
  const scene::TNode* WhiteSwatch = nullptr;
  // The arrow text whose colour the furnishing dimension texts take (WDText).
  const scene::TNode* ArrowText = nullptr;
  // A wood's picture onto a part (the dish washer's counter); the program
  // loads "Wood/<wood>.jpg" of its data folder.
  std::function<void(scene::TNode&, const std::string& wood)> LoadWoodPicture;

  // ---- the room file ----
  // Writes the rooms to the open project's room file. False (nothing
  // written) without an open project, or when the write failed (reported).
  bool WriteRoomFile();
  // IProjectRooms: the project commands name the file.
  void ReadRoomFile(const fs::path& roomFile) override;
  void WriteRoomFile(const fs::path& roomFile) override;
  void GatherRoomFile(TRoomFileGather gather) override { Gather_ = std::move(gather); }
  std::optional<std::string> FindCabinetRoom(const std::string& cabinetFile) override;
  void StoreRoomSettings() override;
  void ClearRooms() override;
  // IProjectRooms: the room build's and the measures' own.
  void RebuildRoomCabinet(const std::string& cabinetFile) override { Building_.RebuildRoomCabinet(cabinetFile); }
  void HideMeasureArrows() override { Measures_.HideMeasureArrows(); }
  bool LoadRoomPlacement(const std::string& cabinetFile) override { return Placing_.LoadRoomPlacement(cabinetFile); }

  void ApplyRoomSettings();

  // ---- entries ----
  void AddCabinetEntry(const TCabinetEntryInput& in);
  void AddFurnishEntry(const TFurnishEntryInput& in);
  void ShiftRoomCabinetEntry(int to, int from);
  void ShiftRoomFurnishEntry(int to, int from);
  // Entry compaction: the entry goes, the later ones move down one.
  void RemoveCabinetEntry(int entry);
  void RemoveFurnishEntry(int entry);

  // ---- lookups (exact, case-sensitive) ----
  // The last furnishing of the kind in the current room gives its size.
  bool GetFurnishSize(const std::string& kind, double& width, double& height, double& depth) const;
  void SetFurnishSize(const std::string& kind, double width, double height, double depth);
  // The last entry of the name in the current room.
  std::optional<int> FindCabinetEntry(const std::string& name);
  // The working cabinet's entry (by project number, last match) renewed
  // with its size; its slot becomes current. Returns the slot number.
  int FindRoomCabinet(int loadedCabinetNo, double width, double height, double depth);
  int CabinetSlotNo() const;
  int LastCabinetSlotNo = 1;

 private:
  std::unique_ptr<TRoomRecord> Rooms_;
  TRoomFileGather Gather_;
  // A room file refused as damaged when its project opened: the file it
  // was (its place and identity), which the first write keeps aside.
  struct TDamagedRoomFile {
    fs::path Path;
    std::uint64_t Device = 0, Inode = 0;
  };
  std::optional<TDamagedRoomFile> Damaged_;
  // Moves the damaged file at `roomFile` to a free name beside it and says
  // where; false (reported) when it could not be kept, and nothing may be
  // written over it.
  bool KeepDamagedAside(const fs::path& roomFile);
  std::uint8_t OwnRoomOpen_ = 0;
  IRoomDressing LeastDressing_;
  TRoomBuilding Building_{*this};
  TRoomPlacing Placing_{*this};
  TRoomFurnishing Furnishing_{*this};
  TRoomFloorPlan FloorPlan_{*this};
  TRoomMeasuring Measures_{*this};
  TRoomSettings Settings_{*this};
  TRoomCamera Camera_{*this};
};

// The first project slot whose file name is the name; nothing when none.
std::optional<int> FindProjectCabinetIndex(const TProjectRecord& project, const std::string& name);

}  // namespace trevona
