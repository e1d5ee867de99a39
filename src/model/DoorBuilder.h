#pragma once
// The doors of the cabinet: the lower doors 1-4 of sections A, B, C, the
// doors over the pull-outs (5 and 6 of A, B, C) and the partition-area doors
// 1-5 of AP, BP, CP. Per door seven procedures: the panel (or its glass),
// top rail, bottom rail, left stile, right stile, and the run-time mid rails
// and mid stiles of a divided raised door.
//
// Every procedure works from the door's outline (DoorGeometry.h), so the
// panel, rails and stiles of a door always cover its outline exactly and
// the mid members stand inside the panel opening of the door as built.
#include <array>
#include <cstdint>
#include <string_view>

#include "cabinet/CabinetRecord.h"
#include "model/CabinetLayout.h"
#include "model/DividedDoorTables.h"
#include "model/DoorGeometry.h"

namespace trevona {

struct TCabinetScene;
class TCabinetRebuild;

enum class TDoorKind : std::uint8_t {
  Lower,    // doors 1-4 of a lower area
  PullOut,  // doors 5 and 6 of a lower area, over the pull-outs
  Upper,    // doors 1-5 of a partition area
};

// One door position.
struct TDoorRow {
  std::string_view Name;  // "1A" .. "6C", "1AP" .. "5CP"
  TDoorKind Kind;
  int Section;    // 0, 1, 2 for A, B, C (and AP, BP, CP)
  int Number;     // n
  int CountByte;  // byte of the section block that counts the doors
  int PanelItem;  // Parts item "Door Panels ..." of the area; -1: never glazed
};

// The 33 doors in rebuild order (1A .. 6A, 1B .. 6C, 1AP .. 5CP), which is
// also the order of the scene's door families.
extern const std::array<TDoorRow, 33> kDoorRows;

// The door as built by this rebuild: whether it exists and its members.
struct TDoorShape {
  bool Exists = false;
  bool Raised = false;
  TDoorMembers Members;
};

struct TDoorBuild {
  const TCabinetRecord& Cab;
  const TCabinetLayout& Layout;
  const TCabinetScene& Scene;
  std::int32_t& MDoorRailCount;   // running numbers of the member names
  std::int32_t& MDoorStileCount;
  TDividedDoorTables& Tables;
  // This rebuild's door shapes: the panel, each door's first procedure,
  // computes its door's shape and the other six share it; forgotten with the
  // members (ClearDoorMembers and the rebuild's reset). An absent door's
  // entry is only marked absent: its members stay as an earlier rebuild left
  // them, and every reader looks at Exists first.
  std::array<TDoorShape, 33> Shapes{};
  std::array<bool, 33> ShapeKnown{};
};
// Computes door `door` (index in kDoorRows) from the record, the layout and
// the face-frame cubes and door-member widths already placed this rebuild.
// The cut list measures doors with the same routine.
TDoorShape DoorShape(const TCabinetRecord& cab, const TCabinetLayout& layout, const TCabinetScene& scene, int door);
// How the record fits its doors: overlay or inset, door mullions, the sizes.
TDoorFit DoorFitOf(const TCabinetRecord& cab);
inline TDoorShape DoorShape(const TDoorBuild& b, int door) { return DoorShape(b.Cab, b.Layout, b.Scene, door); }

// The mid members door `door` gets, spaced for the door as built: its panel
// opening's height divided for mid rails, its width for mid stiles (nothing
// when the door does not exist or is not raised). The cut list sizes the
// panels of a divided door from the same division.
TDoorDivision DoorRailDivision(const TCabinetRecord& cab, const TCabinetLayout& layout, const TCabinetScene& scene,
                               int door);
TDoorDivision DoorStileDivision(const TCabinetRecord& cab, const TCabinetLayout& layout, const TCabinetScene& scene,
                                int door);

// The seven procedures of a door, in call order.
enum class TDoorMember : std::uint8_t { Panel, TRail, BRail, LStile, RStile, MidRails, MidStiles };
constexpr std::array<std::string_view, 7> kDoorProcedureWords = {
    "SizePanel", "SizeTRail", "SizeBRail", "SizeLStile", "SizeRStile", "AddMidRails", "AddMidStiles"};

void RunDoorProcedure(TDoorBuild& build, int door, TDoorMember member);
// By name (SizePanel1A, AddMidStiles5CP); false when no door procedure has it.
bool RunDoorProcedure(TDoorBuild& build, std::string_view name);

// The whole door sequence of a rebuild for every door: panel, rails,
// stiles, the member groups take the panel's position, then the mid members
// in the order that "Raised Door Multi Panels" and "Vertical Door Mid
// Rail/Stile" choose. The members and counts of the previous run must have
// been cleared (ClearDoorMembers).
void BuildDoors(TDoorBuild& build);
// Deletes every run-time mid member, zeroes both name counters and the
// count tables.
void ClearDoorMembers(TDoorBuild& build);

// Plugs every door procedure and the reset of the count tables into the
// rebuild. `build` and what it refers to must outlive the rebuild. False
// when the rebuild lacks a slot for one of them.
bool PlugDoorProcedures(TCabinetRebuild& rebuild, TDoorBuild& build);

}  // namespace trevona
