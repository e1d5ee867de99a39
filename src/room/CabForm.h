#pragma once
// The room designer's routines (a plain class, never shown): the rooms of
// the open project, their file beside the project file, the Room tab's
// settings and the room choice, the entries' bookkeeping and lookups, and
// the measures of the placed items.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "projects/ProjectRooms.h"
#include "room/Placement.h"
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

// How a pick box was closed.
enum class TPickAnswer { None, Move, Measure, Delete };

class TCabForm : public IProjectRooms {
 public:
  TCabForm();
  ~TCabForm() override;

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

  // ---- the room build ----
  bool RoomGrain = false;      // "Room Uses Grain"
  std::string GrainSelected;   // the grain chosen in the wood list
  // The wood of the dish washer's counter: "ChestNut" at start, the last room
  // cabinet's after a room build, the editor's when "Dish Washer" is chosen.
  std::string FurnishWoodName = "ChestNut";
  int RoomCabinetNo = 1;
  int ProjectSlot = 0;
  std::string FurnishName;
  double FurnishWidth = 0, FurnishHeight = 0, FurnishDepth = 0;
  bool FurnishElevated = false;
  TFurnishOptions FurnishOptions;  // "Round Table", "Fridge Next To Freezer"
  // The master of FurnishName sized from the furnishing size and shown by
  // the current furnishing slot; its dimension arrows laid out. A name that
  // is no kind leaves the slot's master as it was.
  void ChooseFurnishModel();
  void ShowFurnishDims();
  std::array<std::string, 20> CabinetHints;
  std::string ElevateText = "15", RevealText = "90";  // the Elevate and Reveal edits  // the name shown over each cabinet slot
  void BuildRoomCabinets();
  void BuildRoomFurnish();
  // The working cabinet's copy renewed in the current room; a cabinet with
  // no entry there leaves the room as it was.
  void RebuildRoomCabinet() override;
  // The highest shown item of the family goes; false when none is shown.
  bool UndoLast(TSlotFamily family);
  bool UndoLastCabinet() { return UndoLast(TSlotFamily::Cabinet); }
  bool UndoLastFurnish() { return UndoLast(TSlotFamily::Furnish); }
  void RefreshRoom();
  void RefreshRoomFurnish();
  void HighlightCurrentWall();
  void ShowRoomDims(bool viewDims);
  void ShowRoomOpenings(bool openingsView);

  // ---- the floor plan ----
  TFloorPlanLook PlanLook;  // the swatches of the chosen colour mode
  void ClearFloorSlots();
  // One plan symbol per cabinet entry of the current room, entry e in
  // floor-plan slot e + 1, placed as in the room; the editor's cabinet is
  // back afterwards and the distances are 0.
  void BuildFloorPlan();
  // The height of the plan's texts: the room's text height, or more in a
  // large room, so they read in the view that shows the whole plan.
  double PlanTextHeight() const;

  // ---- the Position and Furnish tabs ----
  // The project cabinet chosen in the list (project slot chosenSlot) placed
  // in the current room as the editor shows it (slot editedSlot). Refused
  // with a warning, nothing changed, when a room holds its name already or
  // every cabinet slot is taken.
  bool SetCabinetClick(int chosenSlot, int editedSlot, int positionIndex, double modelTurn);
  // Undo of the last cabinet or furnishing, and clearing all of them from
  // the room, each after its question.
  bool UndoSetClick(TSlotFamily family, bool projectOpen);
  // A click on a distance, elevate or reveal edit: the length input, then,
  // for the project cabinet chosen (slot chosenSlot) when it stands in the
  // current room, its entry changed and its copy renewed. Distances renew
  // only from the Position tab.
  enum class TPlacementEdit { PositionA, PositionB, Elevate, Reveal };
  void PlacementEditClick(TPlacementEdit edit, int chosenSlot, bool projectCabinetLoaded, bool positionTabActive);
  bool ClearRoomClick(TSlotFamily family, bool projectOpen);
  // The model's turn kept in the current room's entry of the project
  // cabinet in slot positionSlot, in memory (the next room write saves it).
  // False when the current room holds no entry of it: nothing is stored.
  bool StoreCabinetTurn(int positionSlot, double modelTurn);
  // The Island toggle: the model's turn (0 when the toggle went up) stored
  // as above, then the island controls. Returns the model's turn.
  double IslandClick(int positionSlot, double modelTurn, double cabinetWidth, double faceDepth);
  // RotateButton: the model's turn plus RotateValue's whole degrees, stored
  // as above. Text that is no whole number is reported and changes nothing.
  std::optional<double> RotateClick(const std::string& rotateValue, int positionSlot, double modelTurn);

  // ---- the room camera ----
  scene::TCamera* RoomCamera = nullptr;
  std::array<int, 2> RoomAltitudes{85, 170};  // focal length of the normal and the overhead view
  bool CameraViewDown = false;                  // CameraView: the overhead view
  int Altitude = 85;                            // the Altitude bar, 50 .. 250
  // CameraView toggled to `down`: the room and its camera moved to that
  // view, which comes back at the altitude last chosen for it.
  void CameraViewClick(bool down);
  void AltitudeChange(int position);
  // The floor plan switched on or off: the normal view's altitude again.
  void RestoreNormalAltitude();

  // ---- the Furnish tab ----
  struct TFurnishTab {
    std::vector<std::string> Items;  // the kinds, sorted
    std::string Selected = "Chair";
    std::string FurnWidth = "30", FurnHeight = "66";
    bool SizeEnabled = true;
    double Elevation = 80;  // FurnElevation, "0" .. "120"
  } FurnishTab;
  std::string FurnishChoice;
  double FurnishChoiceWidth = 0, FurnishChoiceHeight = 0, FurnishChoiceDepth = 0;
  bool FurnishDefaultsSet = false;
  // The kind chosen in the list, with the size the current room already
  // gives it or its defaults. True when the side pages should show "Size".
  bool FurnishItemChange(const std::string& kind, const std::string& cabinetWood);
  // A furnishing of the chosen kind placed in the current room; refused
  // with a warning, nothing changed, when all its slots are taken.
  bool SetItemClick();
  // The chosen kind's width (or height) asked for, given to every entry of
  // the kind in the current room, and those re-placed.
  void FurnSizeClick(bool height);
  void ReplaceFurnish();
  // The current room's stored furnishing `entry` sized, placed on its wall
  // or as an island and raised to its height in the current furnishing
  // slot; its proxy.
  scene::TProxy* PlaceStoredFurnish(int entry);
  // After "Round Table" or "Fridge Next To Freezer" changed: true when the
  // room's furnishings are built again (the caller shows the work).
  bool FurnishOptionChanged();

  // ---- pick, move, delete ----
  // A room item's label was picked: the box asks what to do with slot k of
  // the family (Cabinet 1-20, Furnish 1-15) and does it.
  TPickAnswer Pick(TSlotFamily family, int k);
  void MoveCabinet();
  void MoveFurnish();
  void DeleteCabinet();
  void DeleteFurnish();

  // ---- the room file ----
  // Writes the rooms to the open project's room file. False (nothing
  // written) without an open project, or when the write failed (reported).
  bool WriteRoomFile();
  // IProjectRooms: the project commands name the file.
  void ReadRoomFile(const fs::path& roomFile) override;
  void WriteRoomFile(const fs::path& roomFile) override;
  std::optional<std::string> FindCabinetRoom(const std::string& cabinetFile) override;
  void StoreRoomSettings() override;
  void ClearRooms() override;
  void HideMeasureArrows() override;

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

  // ---- the Room tab (rooms, sizes, textures, gammas, lights, windows) ----
  // A room action; false when its room is already marked (nothing happens).
  bool SelectRoom(int room);
  // The deferred room display: the room is shown unless the floor plan is,
  // and a refresh that a project change left pending runs while the rooms
  // are open.
  void SelectRoomClockTimer(bool floorPlanShown, std::uint8_t& roomRefreshPending);
  enum class TSizeEdit { Width, Depth, Height };
  void RoomSizeEditClick(TSizeEdit edit);
  void WallTextureChange();
  void FloorTextureChange();
  void WallTileChange();
  void FloorTileChange();
  void GroupTextureChange(TGammaGroup group);  // FurnishWood, ApplianceColor, DoorWay, WindowFrame
  void GammaChange(TGammaGroup group);
  void RoomLightClick();
  void UpLightClick();
  void DownLightClick();
  void HeadLightClick();
  void UpHeadClick();
  void DownHeadClick();
  double RoomLightAttenuation = 0, HeadLightAttenuation = 0;
  bool SetWindowScenery(bool river);  // false when already marked
  bool SetWindowStyle(TWindowStyle style);

  // ---- measures ----
  TMeasure LastMeasure;
  void MeasureCabinet();
  void MeasureFurnish();
  void RefreshCabinetMeasures();
  void RefreshFurnishMeasures();

  // ---- placement on the current slots ----
  // The current room cabinet slot group (w: Cabinet Width, d: the face
  // depth) or furnishing proxy against CurrentWall, or as an island. Only
  // the turn and X, Z change; an unknown wall text changes nothing.
  void PlaceCabinetOnWall(double w, double d);
  void PlaceIslandCabinet(double modelTurn, double w, double d);  // a new island: model turn + wall angle
  void RestoreIslandCabinet(double w, double d);                  // at IslandTurn
  void PlaceFurnishOnWall(double w, double d);
  void PlaceIslandFurnish(double w, double d);
  // Levels: only Y and UpperItem change.
  void SetRoomCabinetHeight(double height, double depth, double kickAllowance);
  void SetFurnishHeight(double height, bool elevated, double elevation);
  // The floor plan's two room arrows and their texts.
  void ShowFloorPlanRoomSize();
  // The island toggles: the centring of the tab's distances.
  void ApplyIslandButton(double cabinetWidth, double faceDepth);
  void ApplyIslandFurnishButton(double furnishWidth, double furnishDepth);

 private:
  std::string Length(double v) const;
  void PlaceCurrentCabinetEntry(int e, const TRoomCabinetSize& size);
  void PlaceCurrentCabinetEntryOn(scene::TGroup* target, int e, const TRoomCabinetSize& size);
  void PlaceGroup(scene::TGroup* target, bool island, const TRoomCabinetSize& size);
  void LevelAndStoreCabinetEntry(int e, const TRoomCabinetSize& size);
  TPickAnswer AskPick(TSlotFamily family);
  double AskDistance(const char* prompt, double value);
  std::set<std::string> ReportedMissing_;
  void ApplyMeasureToPlacement(const TMeasure& m, bool furnishing);
  std::unique_ptr<TRoomRecord> Rooms_;
  std::uint8_t OwnRoomOpen_ = 0;
  IRoomDressing LeastDressing_;
};

// The first project slot whose file name is the name; nothing when none.
std::optional<int> FindProjectCabinetIndex(const TProjectRecord& project, const std::string& name);

}  // namespace trevona
