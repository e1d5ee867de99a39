#pragma once
// The interior editor (drawers, pull-outs, openings, doors, shelves,
// partitions, mullions, undo, the resets) and the Parts and Milling option
// rules. The tool buttons and the two check lists of the main window only
// call in here; everything is decided on the cabinet record, so it runs and
// is tested without a window.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cabinet/CabinetRecord.h"
#include "dialogs/MessageBoxes.h"
#include "cabinet/UndoStore.h"
#include "cabinet/WoodBuildRecord.h"

namespace trevona {

// Where the cabinet group is turned and where its two cameras stand. The
// window layer applies it to the scene.
struct TCabinetView {
  float CabinetTurnAngle;                // degrees, group `Cabinet`
  std::array<float, 3> CabinetCamera;    // X, Y, Z of `CabinetCamera`
  std::array<float, 3> SmallCabCamera;   // X, Y, Z of `SmallCabCamera`
  bool operator==(const TCabinetView&) const = default;
};
inline constexpr TCabinetView kCorner45View{-45.0f, {203.5f, 1.0f, 0.25f}, {203.5f, 0.0f, 0.25f}};
// Shown when a command leaves a corner-45 cabinet whose face has no opening.
inline constexpr const char* kCorner45NoOpeningText =
    "This 45 corner cabinet is too narrow for its depth: its face has no opening between the stiles. "
    "Make the \"Cabinet Width\" larger or the \"Cabinet Depth\" smaller.";
inline constexpr TCabinetView kSquareView{0.0f, {203.5f, 1.5f, 0.0f}, {203.5f, 0.0f, 0.0f}};

// Milling items switched on again when a cabinet leaves corner 45, and the
// items a corner-45 cabinet cannot use.
extern const std::array<int, 9> kCorner45RestoreGroup;
extern const std::array<int, 26> kCorner45ClearGroup;

// Editor state shared with the window, the dimension editor and the rebuild.
struct TEditorState {
  int SelectedSection = 1;       // 1-3
  int SectionCount = 1;          // kept equal to the record's section count
  int CurrentDimension = 0;      // Dimensions item shown next
  int DimensionItem = 0;         // item selected in the Dimensions list
  std::uint8_t ErrorFlag = 0;
  bool AddPartitionDown = false; // next additions go into the partition area
  bool UndoButtonDown = true;    // down = nothing to undo
  bool ClearCabinetDown = true;
  bool AddPullOutDown = false;
  std::uint8_t LoadedCorner45 = 0;  // 1 while the view is turned for corner 45
  std::uint8_t FaceFrameFlag = 1;   // copy of Parts[kFaceFrameCabinetByte]
  // TCabinetLayout.SectionFlags as the last rebuild left them.
  std::array<std::uint8_t, 8> SectionFlags{};
  // The last rebuild left a corner-45 face with no opening (set by the
  // window layer from the built layout).
  bool Corner45FaceClosed = false;
};

// What a cabinet as laid out and built has no room for: an area whose size
// came out below zero, a rail or mullion of the face frame at zero or
// below, a part the model makes for a door or drawer at zero or below, a
// drawer reaching past the bottom of its area (then the door or drawer is
// not made), and each door, drawer and rail that is not made.
enum class TOpeningKind {
  SectionWidth,
  PartitionArea,
  LowerArea,       // what the drawer slots leave under them
  BankedDrawers,   // the height each banked drawer gets
  CornerFace,      // a 45 corner face with no opening that a section fills
  FaceFrameMembers,     // a rail or mullion of the face frame that is made
  // A door or drawer with a part the model makes for it at 0 or less, as
  // the cut list measures it: Index and Part say which.
  DoorPart,             // Index: 0 lower doors, 1 doors over the pull outs, 2 partition doors
  DrawerPart,           // Index: the drawer in the scene's drawer families
  // A lower drawer that reaches past the bottom of its area under the slots
  // above it: Size is what the area leaves under it (below 0), Index the
  // drawer in the scene's drawer families.
  DrawerBelowArea,
  // A door, drawer or mid rail that is not made: Part is its name in the
  // lists ("Door 1A", "Drawer 3A", "Mid Rail 3A"), Index tells it from the
  // others of its section.
  NotMade,
};
struct TShortOpening {
  TOpeningKind Kind = TOpeningKind::LowerArea;
  int Section = 0;   // 0-2 for A-C
  double Size = 0;   // inches, below zero (zero or below for what holds a door or drawer)
  int Index = -1;    // which door area or drawer of the section (DoorPart, DrawerPart)
  int Number = 0;    // the drawer's number in its area (DrawerPart), the doors of the area (DoorPart),
                     // the drawers, doors and partition a closed face holds (CornerFace)
  std::string Part{};  // the part that comes out at Size ("side", "panel")
  // Under the last drawer slot of the lower area stands a rail, and banked
  // drawers have none: banked, the slots would fit (LowerArea).
  bool FitsBanked = false;
  // The least size the door or drawer is made at, where that is more than
  // 0 (a door's opening under the drawer slots); 0: any size above 0.
  double Least = 0;
};

// The one check every change of the cabinet goes through: the opening that
// `now` leaves below zero that was not short `before`, or that came out
// shorter than it was, or a door area left unmade (a closed corner face)
// that holds more doors (or drawers) than it did, or a door, drawer or rail
// not made that was made; none when the change fits. An opening that came
// short from a file and stays as short does not count, so such a cabinet
// can still be edited towards one that fits.
std::optional<TShortOpening> NewlyShortOpening(const std::vector<TShortOpening>& before,
                                               const std::vector<TShortOpening>& now);
// A length as the unit mode in force writes it.
using TLengthWriter = std::function<std::string(double inches)>;
// The step a refusal answers: one that adds a drawer slot to the lower
// area is told how banking makes room for it.
enum class TRefusedStep { AddsSlot, Other };
// What a refusal for `opening` says, its sizes written by `lengthText`:
// "There is no room for this in section B: ... Nothing was changed." A size
// below 0 that the unit writes as 0 comes out "below 0"; one under the
// least a door is made at names that least.
std::string NoRoomText(const TShortOpening& opening, const TLengthWriter& lengthText, TRefusedStep step);
// What Undo says when the layout it put back has no room with the sizes
// typed since it was taken: each opening that has none and how short it
// comes out, the doors, drawers and rails not made, and what to change.
std::string UndoneNoRoomText(const std::vector<TShortOpening>& openings, const TLengthWriter& lengthText);
// The same words for a cabinet file opened whose layout has no room:
// `name` the file's name.
std::string OpenedNoRoomText(const std::string& name, const std::vector<TShortOpening>& openings,
                             const TLengthWriter& lengthText);

// What the editor needs of other parts of the program. Every member has a
// do-nothing default so a caller overrides only what it provides.
class IInteriorServices {
 public:
  virtual ~IInteriorServices() = default;
  // Rebuilds the 3D model from the record (and refreshes SectionFlags).
  virtual void RebuildCabinetModel() {}
  // Shows the value of the given Dimensions item in the dimension editor.
  virtual void SelectDimension(int item) {}
  // The opening-size commands of the dimension editor. True: the width is
  // fixed and the cabinet is to be rebuilt, which the editor does through
  // the check every command passes; false: refused for its count, in words.
  virtual bool FixSectionOpening() { return false; }
  virtual bool FixPartitionDrawerWidth(int position) { return false; }
  // What `record` would have no room for once built (the one judgement of
  // room); nothing where no model is at hand.
  virtual std::vector<TShortOpening> ShortOpenings(const TCabinetRecord& record) { return {}; }
  // A length as the unit mode writes it.
  virtual std::string SizeText(double inches) const;
};

// What one command did, for the window to show and for tests.
struct TEditResult {
  std::vector<std::string> Messages;  // every box shown, questions included
  int Rebuilds = 0;
  bool RecordChanged = false;         // any byte of the record changed
  bool ChecksChanged = false;         // the check lists must be shown again
  std::optional<TCabinetView> View;   // turn the cabinet and its cameras
  std::optional<std::string> StatusText;  // panel 2 of StatusBar2
  bool LineBoreUnchecked = false;     // uncheck the action LineBoreEnable
  bool ShowMullionDoorItem = false;   // show item "Mullion Door" of the Parts page
  bool NoRoom = false;                // refused: it left an opening with no room
};

enum class TInteriorCommand {
  AddDrawer,
  AddFace,
  AddOpening,
  AddPullOut,
  AddDoor,
  AddShelf,
  BankDrawers,
  AddMullion,
  AddPartition,  // a click on the toggle button: flips it first
  PartitionUp,
  PartitionDown,
  CenterPartition,
  SetSectionOpening,
  SetPartitionDrawerWidth,
  Undo,
  StartOver,
  ForceEmpty,
};

class TInteriorEditor {
 public:
  TInteriorEditor(TCabinetRecord& record, IMessageBoxes& boxes, IInteriorServices& services)
      : record_(record), boxes_(boxes), services_(services) {}

  TEditorState State;
  TUndoStore UndoStore;
  // Build record of the current wood, for the raised-panel divisors.
  const TWoodBuildRecord* WoodBuild = nullptr;
  // The carcass pass of the wood pictures. A Milling click runs it alone,
  // in every view mode, before its rebuild, so the sleepers follow "Toekick
  // Detached". Empty: nothing to dress.
  std::function<void()> CarcassTextures;

  TEditResult Run(TInteriorCommand command);
  // The NumberPanels combo: item 0-3 = "1 Panel" ... "4 Panel".
  TEditResult NumberPanelsChange(int itemIndex);
  // A click on a check mark of the Parts or Milling list: the item and the
  // state it has now.
  TEditResult PartsClickCheck(int item, bool checked);
  TEditResult MillingClickCheck(int item, bool checked);

  // What every cabinet load does here: the undo store emptied and Undo and
  // Start Over greyed with it, the section count taken from the new record,
  // section 1 selected.
  void ResetForLoadedCabinet();

 private:
  enum class Kind { Drawer, Face, Opening };
  friend struct TOptionRuleRun;  // one pass over the option rules

  // Command bodies; the nested runs of the "No" answers call them again.
  void AddSlot(Kind kind, TEditResult& out);
  void AddPullOut(TEditResult& out);
  void AddDoor(TEditResult& out);
  void AddShelf(TEditResult& out);
  void BankDrawers(TEditResult& out);
  void AddMullion(TEditResult& out);
  void AddPartitionClick(TEditResult& out);
  void MovePartition(bool up, TEditResult& out);
  void CenterPartition(TEditResult& out);
  void SetSectionOpening(TEditResult& out);
  void SetPartitionDrawerWidth(TEditResult& out);
  void Undo(TEditResult& out);
  void ResetLayout(bool askFirst, bool startOver, TEditResult& out);
  TEditResult OptionClick(bool partsList, int item, bool checked);

  // squareBefore: the step turns the square cabinet into a 45 corner one.
  void PushUndo(bool squareBefore = false);
  // A refused command takes its own step back whole; only an unchanged step is dropped here.
  bool DropUnchangedUndo() {
    if (fit_ && fit_->Refused) return false;
    return UndoStore.DropUnchanged(record_);
  }
  void ClearUnusedSections();
  void DividerRule();
  void SelectDimension(int item);
  void Rebuild(TEditResult& out);
  void Inform(std::string_view text, TEditResult& out);
  bool Ask(std::string_view text, TEditResult& out);
  bool Corner45() const { return record_.Milling[MillingItem::Corner45] != 0; }
  std::uint8_t* Block() { return record_.Block(SectionIndex()); }
  int SectionIndex() const;

  // A command's result that leaves an opening below zero is refused: the
  // command is put back whole (record, editor state, undo store) as it ends,
  // and says which opening has no room. Only openings that were not short before the
  // command, or that it made shorter, count: a cabinet that came short from
  // a file can still be edited towards one that fits.
  struct TFitGuard {
    TCabinetRecord Record;
    TEditorState State;
    TUndoStore Undo;
    int LastMullionCount = 0;
    std::vector<TShortOpening> Short;
    TRefusedStep Step = TRefusedStep::Other;
    bool Refused = false;
    std::string Said{};  // the refusal's words
  };
  bool RefusedForRoom(TEditResult& out);
  // The record, the editor state and the undo steps as the command found
  // them (the refusal's error flag kept).
  void PutBackRefused();
  // The one exit of every guarded command: a refused one is put back there,
  // then says why.
  void EndGuard(TEditResult& out);

  TCabinetRecord& record_;
  IMessageBoxes& boxes_;
  IInteriorServices& services_;
  int lastMullionCount_ = 0;
  std::optional<TFitGuard> fit_;  // set while a command that may not fit runs
};

// Puts the drawer-open animation back to closed: the first step of every
// rebuild. The scene and the buttons it touches come from the 3D view.
class IDrawerAnimation {
 public:
  virtual ~IDrawerAnimation() = default;
  virtual void SetDrawerSliderX(float x) = 0;
  virtual void SetDrawerOpenDown(bool down) = 0;
  virtual void SetOpenDrawerChecked(bool checked) = 0;
  virtual float DoorX(std::string_view door) const = 0;
  virtual void SetDoorX(std::string_view door, float x) = 0;
};
void CloseDrawers(IDrawerAnimation& view);

}  // namespace trevona
