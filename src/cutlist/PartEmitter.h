#pragma once
// The part emitters. Every part position of the cabinet scene is one row of
// a member table (a part descriptor); one routine turns a descriptor and the
// built scene into a row of the part table, its share of the estimate and,
// with DXF output on, its part file. The carcass, drawer and door families
// plug their descriptors into the same tables.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trevona {

struct TCabinetScene;
struct TCabinetRecord;
struct TCabinetLayout;
class TWood;
class TFraction;
class TDXFForm;
struct TMillingPositions;
struct TUnmadeParts;
namespace scene {
class TCube;
class TExtrusionSolid;
}
enum class TMillRoutine : std::uint8_t;
struct TEmitContext;

// The outline routines of the part drawings a member can ask for.
enum class TOutlineKind { Plain, Top, Corner, NotchedDivider, LeftSide, RightSide, ToekickA };

// Where an emitter's part file goes. The DXF writer sits behind it; with
// DXF output off every call writes nothing.
class IPartDrawing {
 public:
  virtual ~IPartDrawing() = default;
  virtual void SetFolder(const std::string& dxfOut) = 0;  // material folder of the next file
  virtual bool TextEnabled() const = 0;
  virtual void SetTextEnabled(bool on) = 0;
  // The next part file is drawn from the reverse face; cleared by opening it.
  virtual void SetFlip(bool) {}
  // Relief steps of the outlines for blind dados; the emitter clears them
  // after the part's files.
  virtual void SetOutlineStep(double /*depth*/, double /*length*/) {}
  virtual void SetOutlineEndStep(double /*depth*/, double /*length*/) {}  // far end of a divider
  // The part as the cut list names it ("Left Side(s) A1"), told before its
  // file opens, for what the drawings say about the file.
  virtual void SetPartName(const std::string& /*name*/) {}
  virtual void OpenPartFile(const std::string& name, const std::string& kind) = 0;
  virtual void DrawOutline() = 0;  // reads the current part of the part table
  // A machining routine of the part drawings, after the outline.
  virtual void Mill(TMillRoutine /*routine*/, const TEmitContext& /*context*/) {}
  // A writer without the special outlines draws the plain rectangle.
  virtual void DrawOutlineOf(TOutlineKind /*kind*/) { DrawOutline(); }
  // Line-boring rows of the next part file only: ending that file gives the
  // cabinet's own values back, so later panels never drill at a frame's.
  virtual void SetFileHoles(double /*front*/, double /*back*/) {}
  // Read by the divider outline and the drawer-divider slide holes.
  virtual void SetDividerNotchMode(int /*mode*/) {}
  virtual void SetDrawerDividerSection(int /*section*/) {}
  // label text, insertion X, Y, Z, alignment X, Y, Z, height, rotation
  virtual void WriteText(const std::array<std::string, 9>& args) = 0;
  virtual void EndPartFile() = 0;  // end of section and of file
  // A run's parts are all emitted: whatever is held for them goes to disk.
  virtual void EndRun() {}
  // The machining drawings of the open file; none: the part gets its outline only.
  virtual TDXFForm* Form() { return nullptr; }
};

// A scene object reached through its typed handle: a single object or one
// member of a family array, resolved without names.
using TSceneObjectOf = scene::TCube* (*)(const TCabinetScene& scene, int index);
struct TSceneHandle {
  TSceneObjectOf Get = nullptr;
  int Index = 0;
  scene::TCube* operator()(const TCabinetScene& scene) const { return Get ? Get(scene, Index) : nullptr; }
};
// The 45-degree corner panels are extrusions, sized by their own pair of the
// layout rather than by the object.
using TCornerObjectOf = scene::TExtrusionSolid* (*)(const TCabinetScene& scene, int index);
struct TCornerHandle {
  TCornerObjectOf Get = nullptr;
  int Index = 0;
  double (TCabinetLayout::*Pair)[2] = nullptr;  // [0] width, [1] length
  scene::TExtrusionSolid* operator()(const TCabinetScene& scene) const {
    return Get ? Get(scene, Index) : nullptr;
  }
};

enum class TMeasureRule {
  Plain,        // length, width and thickness of the object
  MortiseEnds,  // plus a tenon at each end when face frames are mortised
};

using TEmitStep = void (*)(TEmitContext& context);
using TEmitGate = bool (*)(const TEmitContext& context);
struct TPartDescriptor;
using TEmitMember = void (*)(const TPartDescriptor& part, TEmitContext& context);

// One file of a part drawn in several: the halves of a split back, the two
// faces of a divider.
struct TPieceFile {
  std::string Code;
  std::string Label{};        // empty: the part's
  std::string LabelSuffix{};  // after the cabinet number
  std::string LabelY{};       // empty: the part's placement
  bool Flip = false;        // the reverse-side copy, never nested
  std::optional<TOutlineKind> Outline = std::nullopt;  // empty: the part's
  std::vector<TEmitStep> Machining{};                  // none: the part's
};

struct TPartDescriptor {
  TSceneHandle Object;
  TCornerHandle Corner;             // set instead of Object for a corner panel
  // Where the member sits, for the steps that record its position: area
  // (sections A-C, then their partition areas) and number within it.
  int Area = 0;
  int Number = 0;
  int Category = 7;                 // thickness and material of the cabinet record
  std::string Group;                // group text with Compression on
  std::string GroupUncompressed;    // with Compression off; empty: the same
  std::string Code;                 // first part of the file name
  std::string Kind = "FaceFrame";   // second argument of the part file
  std::string Label;                // label text, or its prefix
  bool LabelNumbered = true;        // "A" + cabinet number follows the prefix
  std::string NumberPrefix = "A";   // what stands between the prefix and the number
  std::array<std::string, 8> Placement{"1", "1", "2", "2", "2", "2", "0.5", "0"};
  bool ForceText = true;            // label written whatever the user's text switch
  bool HasPartFile = true;          // door sizes list a row only
  TEmitStep Outline = nullptr;      // none: the drawing's outline of OutlineKind
  TOutlineKind OutlineKind = TOutlineKind::Plain;
  bool LabelYFromWidth = false;     // label one inch inside the far edge (corner panels)
  std::vector<TEmitStep> Machining;  // in order, after the outline
  TMeasureRule Measure = TMeasureRule::Plain;
  TEmitStep Allowances = nullptr;   // adjusts the measured length and width before the stock key
  TEmitStep Resize = nullptr;       // after the plain sizes and the stock key, before the estimate
  int Quantity = 1;
  TEmitStep ExtraWork = nullptr;    // after the row, before the part file
  TEmitGate Gate = nullptr;         // besides the object's visibility
  // One file per piece instead of the one file of Code, always or while
  // Split holds.
  TEmitGate Split = nullptr;
  std::vector<TPieceFile> Pieces;
  // A member counted and measured from the record and the layout instead of
  // a scene object (door sizes, door panels): it runs in place of the
  // object's road. `Door` is the first door of the area it lists.
  TEmitMember Emit = nullptr;
  int Door = -1;
  // The door (index in kDoorRows; for a member of a whole area, its first
  // door) or the drawer (index in the scene's drawer families) the part is
  // of; -1: neither.
  int OfDoor = -1;
  int OfDrawer = -1;
  // The mid rail (MidRail1A .. MidRail4C, 0-11) the part is; -1: none.
  int OfRail = -1;
};

struct TEmitContext {
  TWood& Wood;
  TFraction& Fraction;
  const TCabinetRecord& Cabinet;
  const TCabinetLayout& Layout;
  const TCabinetScene& Scene;
  IPartDrawing* Drawing = nullptr;
  bool Compression = true;
  // Where the run records the dados and slides it cuts for the panels
  // emitted later in the run; none: nothing is recorded.
  TMillingPositions* Milling = nullptr;
  const TPartDescriptor* Part = nullptr;  // the member being emitted
  // The stock key before the measuring, the file-name segment after it.
  std::string StockKey{};
  std::string DXFOut{};
  // Chooses the stock sheet of the material in SearchWood (backs fit to it).
  std::function<void()> SetStockSheetSize = nullptr;
  // The door areas: the section (1-3) and door count being listed, and the
  // mid-member counts of the last rebuild (rails A-C, AP-CP, stiles A-C,
  // AP-CP, rails APL-CPL, stiles APL-CPL).
  int EmitSection = 1;
  int EmitDoorCount = 0;
  std::array<std::int32_t, 18> DoorMidCounts{};
  // The doors and drawers of the cabinet that cannot be made: no part of
  // theirs is listed. None: every door and drawer is.
  const TUnmadeParts* Unmade = nullptr;
};

// The part is of a door or drawer that cannot be made: it is not listed,
// and the door (every one of its area) or drawer is named in the run's
// list of what was not made.
bool OfUnmadeDoorOrDrawer(const TPartDescriptor& part, TEmitContext& context);
// The names the lists give a door (index in kDoorRows), a drawer (in the
// scene's drawer families) or a mid rail (0-11) that is not made: "Door
// 1A", "Door 1APL", "Drawer 3A", "Mid Rail 3A".
std::string UnmadeDoorName(int door);
std::string UnmadeDrawerName(int drawer);
std::string UnmadeRailName(int rail);

// Decimal text of a thickness: 0.75, 1, 0.625.
std::string DecimalThickness(double inches);

// The step that draws one machining routine of the part drawings into the
// part's file; members list these in their Machining.
TEmitStep MachiningStep(TMillRoutine routine);

// One emitter run. A hidden object (or a closed gate) adds nothing and
// leaves the context as it was.
void EmitPart(const TPartDescriptor& part, TEmitContext& context);

// The stock key of material category k as rows and the estimate name it:
// material, "-", the thickness as length text.
void SetStockForm(TEmitContext& context, int k);
// After the row: the file form of the stock key and the material folder
// from category k, then one part file per piece (the part's own code when
// `pieces` is empty).
void WritePartFiles(const TPartDescriptor& part, TEmitContext& context, int k,
                    const std::vector<TPieceFile>& pieces = {});

// The members with a descriptor, family by family; FindMember looks a DXF
// code up in these and in DrawerMembers (DrawerParts.h) and DoorPartMembers
// (DoorParts.h).
const std::vector<TPartDescriptor>& FaceFrameMembers();
const std::vector<TPartDescriptor>& CarcassPanelMembers();
const std::vector<TPartDescriptor>& CarcassFrameMembers();  // raised back and side frames, nailers, carcass rails
const TPartDescriptor* FindMember(const std::string& code);

}  // namespace trevona
