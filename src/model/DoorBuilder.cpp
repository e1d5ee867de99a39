/*
 * Builds the frame-and-panel doors of a cabinet scene. kDoorRows gives each of the 33 doors an
 * index, and the same index selects its cubes and groups in the scene. DoorShape turns the record
 * and layout into an outline, then into a panel, two rails and two stiles. The size procedures
 * apply these to the door's cubes, and the mid rails and mid stiles are added as child cubes whose
 * positions go into TDividedDoorTables. TDoorBuild caches one shape per door: the panel procedure
 * refreshes it, the other procedures reuse it, and ClearDoorMembers or the plugged reset hook
 * makes every door recompute.
 */
#include "model/DoorBuilder.h"

#include <string>

#include "model/CabinetRebuild.h"
#include "model/CabinetScene.h"

namespace trevona {

namespace {
using TKind = TDoorKind;
constexpr int kLowerDoors = SectionByte::LowerDoors;
constexpr int kPullOutDoors = SectionByte::PullOutDoors;
constexpr int kUpperDoors = SectionByte::UpperDoors;

// A thin crossing member gives way to the members that run through.
constexpr double kCrossingRelief = 0.001;

// Only the value 1 counts as set, so any other byte (2, 255) reads as off.
bool On(std::uint8_t option) { return option == 1; }
}  // namespace

// Fields in order are name, kind, section (0 = A, 1 = B, 2 = C), number within the section, the
// section byte holding the door count, and the Parts item that decides glazing. That item is -1
// for pull-outs, which have no glass. A door's position here is the index used by every per-door
// scene array and by the shape cache.
const std::array<TDoorRow, 33> kDoorRows = {{
    {"1A", TKind::Lower, 0, 1, kLowerDoors, 6},    {"2A", TKind::Lower, 0, 2, kLowerDoors, 6},
    {"3A", TKind::Lower, 0, 3, kLowerDoors, 6},    {"4A", TKind::Lower, 0, 4, kLowerDoors, 6},
    {"5A", TKind::PullOut, 0, 5, kPullOutDoors, -1}, {"6A", TKind::PullOut, 0, 6, kPullOutDoors, -1},
    {"1B", TKind::Lower, 1, 1, kLowerDoors, 7},    {"2B", TKind::Lower, 1, 2, kLowerDoors, 7},
    {"3B", TKind::Lower, 1, 3, kLowerDoors, 7},    {"4B", TKind::Lower, 1, 4, kLowerDoors, 7},
    {"5B", TKind::PullOut, 1, 5, kPullOutDoors, -1}, {"6B", TKind::PullOut, 1, 6, kPullOutDoors, -1},
    {"1C", TKind::Lower, 2, 1, kLowerDoors, 8},    {"2C", TKind::Lower, 2, 2, kLowerDoors, 8},
    {"3C", TKind::Lower, 2, 3, kLowerDoors, 8},    {"4C", TKind::Lower, 2, 4, kLowerDoors, 8},
    {"5C", TKind::PullOut, 2, 5, kPullOutDoors, -1}, {"6C", TKind::PullOut, 2, 6, kPullOutDoors, -1},
    {"1AP", TKind::Upper, 0, 1, kUpperDoors, 9},   {"2AP", TKind::Upper, 0, 2, kUpperDoors, 9},
    {"3AP", TKind::Upper, 0, 3, kUpperDoors, 9},   {"4AP", TKind::Upper, 0, 4, kUpperDoors, 9},
    {"5AP", TKind::Upper, 0, 5, kUpperDoors, 9},
    {"1BP", TKind::Upper, 1, 1, kUpperDoors, 10},  {"2BP", TKind::Upper, 1, 2, kUpperDoors, 10},
    {"3BP", TKind::Upper, 1, 3, kUpperDoors, 10},  {"4BP", TKind::Upper, 1, 4, kUpperDoors, 10},
    {"5BP", TKind::Upper, 1, 5, kUpperDoors, 10},
    {"1CP", TKind::Upper, 2, 1, kUpperDoors, 11},  {"2CP", TKind::Upper, 2, 2, kUpperDoors, 11},
    {"3CP", TKind::Upper, 2, 3, kUpperDoors, 11},  {"4CP", TKind::Upper, 2, 4, kUpperDoors, 11},
    {"5CP", TKind::Upper, 2, 5, kUpperDoors, 11},
}};

namespace {
// A lower door needs the opening its area leaves under the drawer slots.
bool DoorExists(const TCabinetRecord& r, const TCabinetLayout& L, const TDoorRow& row) {
  // Lower and upper doors count from 1 against their own byte. Pull-outs 5 and 6 count against the
  // pull-out byte, so a count of 1 shows only door 5 of that section.
  const int count = r.Sections[row.Section][row.CountByte];
  if (row.Kind == TKind::PullOut) return count >= row.Number - 4;
  // A lower door also needs LowerOpeningThere for its section; upper doors need only the count.
  return count >= row.Number && (row.Kind != TKind::Lower || LowerOpeningThere(L, row.Section));
}
}  // namespace

// Collects the record's inset and overlay options for RunDoorOutline; only a byte of exactly 1
// turns Inset or MullionDoor on.
TDoorFit DoorFitOf(const TCabinetRecord& r) {
  TDoorFit fit;
  fit.Inset = On(r.Milling[MillingItem::InsetDoors]);
  fit.MullionDoor = On(r.Parts[PartsItem::MullionDoor]);
  fit.OverlayW = r.dims[Dim::OverlayDoorWidth];
  fit.OverlayH = r.dims[Dim::OverlayDoorHeight];
  fit.InsetGap = r.dims[Dim::InsetDoorPanels];
  return fit;
}

// Computes the shape with no cache, straight from record, layout and scene. Exists is set, but the
// outline and members are built even when the door is absent.
TDoorShape DoorShape(const TCabinetRecord& r, const TCabinetLayout& L, const TCabinetScene& sc, int door) {
  const TDoorRow& row = kDoorRows[std::size_t(door)];
  const auto d = std::size_t(door);
  const int s = row.Section;
  const int count = r.Sections[s][row.CountByte];

  TDoorShape shape;
  shape.Raised = On(r.Parts[PartsItem::RaisedDoor]);
  shape.Exists = DoorExists(r, L, row);

  TDoorFrame frame;
  frame.Raised = shape.Raised;
  // The frame widths are read from the door's own cubes, so whatever width those cubes hold now
  // decides the panel opening.
  frame.StileLeft = sc.DoorLStile[d]->CubeWidth;
  frame.StileRight = sc.DoorRStile[d]->CubeWidth;
  frame.RailTop = sc.DoorTRail[d]->CubeWidth;
  frame.RailBottom = sc.DoorBRail[d]->CubeWidth;

  TDoorRect outline;
  if (row.Kind == TKind::PullOut) {
    TPullOutRun run;
    // Pull-outs are centred on the section centre with their own cell width, height and centre Y,
    // and they use the double-door gap instead of DoorGap.
    run.CentreZ = L.SectionCentre[s];
    run.Cell = L.PullOutDoorWidth[s];
    run.Gap = L.DoubleDoorSpace;
    run.CentreY = L.PullOutDoorCentreY[s];
    run.Height = L.PullOutDoorHeight[s];
    run.Count = count;
    run.AllowW = L.DoorSizeAllowanceW;
    run.AllowH = L.DoorSizeAllowanceH;
    outline = PullOutDoorOutline(run, row.Number);
  } else {
    // The run hangs from the inner edge of the face frame's left stile
    // (placed even when hidden) or from the right face of the mullion on
    // the section's left.
    TDoorRun run;
    const double mullionHalf = r.dims[Dim::MullionWidth] / 2;
    // For section A the run starts at the left stile's Z minus half its width. For B and C it
    // starts at the mullion's position minus half MullionWidth, e.g. MullionA 20 with width 2
    // gives 19.
    if (s == 0)
      run.Edge = double(sc.LStile->Position.z) - double(sc.LStile->CubeWidth) / 2;
    else
      run.Edge = (s == 1 ? L.MullionA : L.MullionB) - mullionHalf;
    run.Gap = L.DoorGap;
    run.Count = count;
    // This shifts doors to account for unequal face-frame rails. Example: TRail 3 and BRail 2 give
    // a difference of 1, so lower door centres move down by 0.5 and upper centres move up by 0.5.
    const double railDifference = double(sc.TRail->CubeWidth) - double(sc.BRail->CubeWidth);
    if (row.Kind == TKind::Lower) {
      run.Cell = L.LowerDoorWidth[s];
      run.Height = L.LowerOpeningHeight[s];
      run.CentreY = L.LowerDoorCentre[s] - railDifference / 2;
    } else {
      run.Cell = L.UpperDoorWidth[s];
      run.Height = L.UpperOpeningHeight[s];
      run.CentreY = L.UpperDoorCentre[s] + railDifference / 2;
    }
    outline = RunDoorOutline(run, row.Number, DoorFitOf(r));
  }
  shape.Members = DoorMembers(outline, frame);
  return shape;
}

namespace {
// The mid members of a door as built divide its panel opening: across it
// for mid rails, along it for mid stiles.
TDoorDivision Division(const TCabinetRecord& r, const TCabinetScene& sc, const TDoorShape& shape, bool rails) {
  // Absent or flat doors get a default-built division.
  if (!shape.Exists || !shape.Raised) return {};
  const TDoorRect& opening = shape.Members.Panel;
  // Rails divide the panel opening's height and stiles divide its width (Across), using the
  // record's panel count, the mid width from dims and the template cube's width.
  return DivideDoor(rails ? opening.Height : opening.Across, r.NumberPanels, r.dims[Dim::RailStileDoorMidWidth],
                    rails ? sc.MRail->CubeWidth : sc.MStile->CubeWidth);
}
}  // namespace

// Recomputes the shape on every call without touching any cache, for use outside a build.
TDoorDivision DoorRailDivision(const TCabinetRecord& r, const TCabinetLayout& L, const TCabinetScene& sc, int door) {
  return Division(r, sc, DoorShape(r, L, sc, door), true);
}

TDoorDivision DoorStileDivision(const TCabinetRecord& r, const TCabinetLayout& L, const TCabinetScene& sc, int door) {
  return Division(r, sc, DoorShape(r, L, sc, door), false);
}

namespace {

// The shape of `door` for this rebuild. The panel recomputes it: it runs
// first for every door, and alone (by name) it must see the record as it is
// now. An absent door is only hidden, so its members are never computed.
const TDoorShape& BuildShape(TDoorBuild& b, int door, bool fresh) {
  const auto d = std::size_t(door);
  TDoorShape& shape = b.Shapes[d];
  // A shape is recomputed when the caller asks for it fresh or when this door has not been
  // computed since the last ForgetShapes.
  if (fresh || !b.ShapeKnown[d]) {
    if (DoorExists(b.Cab, b.Layout, kDoorRows[d])) {
      shape = DoorShape(b, door);
    } else {
      // For an absent door only Exists and Raised are updated; Members keep the values of an
      // earlier computation and are never read, since every user checks Exists first.
      shape.Exists = false;
      shape.Raised = On(b.Cab.Parts[PartsItem::RaisedDoor]);
    }
    b.ShapeKnown[d] = true;
  }
  return shape;
}

void ForgetShapes(TDoorBuild& b) { b.ShapeKnown.fill(false); }

// Back plane of the doors: an overlay door stands on the face plane, an
// inset door is set back by its own thickness.
double BackPlane(const TCabinetLayout& L) { return L.FaceDepth / 2 - L.DoorInsetDepth; }

void SizePanel(TDoorBuild& b, int door) {
  const TDoorRow& row = kDoorRows[std::size_t(door)];
  const auto d = std::size_t(door);
  scene::TCube& panel = *b.Scene.Panel[d];
  scene::TCube* glass = row.PanelItem >= 0 ? b.Scene.DoorGlass[d] : nullptr;  // doors over pull-outs are never glazed
  // Always fresh, so the panel procedure run alone by name sees the current record, and later
  // frame and mid procedures reuse its result.
  const TDoorShape& shape = BuildShape(b, door, true);
  if (!shape.Exists) {
    panel.Visible = false;
    if (glass) glass->Visible = false;
    return;
  }
  const TDoorRect& p = shape.Members.Panel;
  panel.CubeHeight = float(p.Height);
  panel.CubeWidth = float(p.Across);
  panel.SetPosition(2, p.Z);
  // A raised panel sits in the middle of its frame's thickness.
  const double depth = shape.Raised ? double(b.Scene.DoorTRail[d]->CubeDepth) : double(panel.CubeDepth);
  panel.SetPosition(0, BackPlane(b.Layout) + depth / 2);
  panel.SetPosition(1, p.Y);
  // A door with glass is glazed unless its Parts item is 1. When glazed, the panel is hidden and
  // the glass cube takes the panel's size, position and the scene's glass material.
  const bool glazed = glass && !On(b.Cab.Parts[row.PanelItem]);
  panel.Visible = !glazed;
  if (!glass) return;
  if (!glazed) {
    glass->Visible = false;
    return;
  }
  glass->CubeWidth = panel.CubeWidth;
  glass->CubeHeight = panel.CubeHeight;
  glass->CopyPosition(panel);
  glass->CopyMaterial(*b.Scene.Glass);
  glass->Visible = true;
}

// Any member other than the three named ones, including the panel or mid kinds, falls to the right
// stile; callers pass only the four frame members.
scene::TCube& FrameCube(const TCabinetScene& sc, std::size_t d, TDoorMember member) {
  switch (member) {
    case TDoorMember::TRail: return *sc.DoorTRail[d];
    case TDoorMember::BRail: return *sc.DoorBRail[d];
    case TDoorMember::LStile: return *sc.DoorLStile[d];
    default: return *sc.DoorRStile[d];
  }
}

void SizeFrameMember(TDoorBuild& b, int door, TDoorMember member) {
  scene::TCube& cube = FrameCube(b.Scene, std::size_t(door), member);
  const TDoorShape& shape = BuildShape(b, door, false);
  if (!shape.Exists || !shape.Raised) {
    cube.Visible = false;
    return;
  }
  const TDoorMembers& m = shape.Members;
  const bool rail = member == TDoorMember::TRail || member == TDoorMember::BRail;
  const TDoorRect& rect = member == TDoorMember::TRail   ? m.TRail
                          : member == TDoorMember::BRail ? m.BRail
                          : member == TDoorMember::LStile ? m.LStile
                                                          : m.RStile;
  // Rails lie across (their length is CubeHeight along Z), stiles upright.
  cube.CubeHeight = float(rail ? rect.Across : rect.Height);
  cube.SetPosition(2, rect.Z);
  cube.SetPosition(1, rect.Y);
  cube.SetPosition(0, BackPlane(b.Layout) + double(cube.CubeDepth) / 2);
  cube.Visible = true;
}

void AddMidMembers(TDoorBuild& b, int door, bool rails) {
  const TDoorRow& row = kDoorRows[std::size_t(door)];
  const auto d = std::size_t(door);
  const TCabinetScene& sc = b.Scene;
  const TDoorShape& shape = BuildShape(b, door, false);
  if (!shape.Exists || !shape.Raised) return;

  const scene::TCube& tmpl = rails ? *sc.MRail : *sc.MStile;
  const TDoorRect& opening = shape.Members.Panel;
  const TDoorDivision div = Division(b.Cab, sc, shape, rails);

  // The kind that does not run through a grid is a little thinner.
  const bool multi = On(b.Cab.Parts[PartsItem::RaisedDoorMultiPanels]), vertical = On(b.Cab.Milling[MillingItem::VerticalDoorMidRailStile]);
  // With multi panels the kind that does not run through is shortened in depth by kCrossingRelief:
  // mid rails when vertical, mid stiles otherwise. With a single kind, neither is reduced.
  const bool thin = rails ? (multi && vertical) : (multi && !vertical);
  const float depth = thin ? float(double(tmpl.CubeDepth) - kCrossingRelief) : tmpl.CubeDepth;
  // A mid rail takes the top rail's length (the opening width set just before); a mid stile takes
  // the panel opening's height.
  const float length = rails ? sc.DoorTRail[d]->CubeHeight : float(opening.Height);

  const bool upper = row.Kind == TKind::Upper;
  TDividedDoorTables& t = b.Tables;
  const int columns = upper ? TDividedDoorTables::kUpperColumns : TDividedDoorTables::kLowerColumns;
  // Example: door 3B (section 1, number 3) is lower column 3·2+1 = 7 and count cell 6·1+2 = 8. Its
  // k-th offset goes to index 18k+7.
  const int column = upper ? t.UpperColumn(row.Section, row.Number) : t.LowerColumn(row.Section, row.Number);
  const int cell = upper ? t.UpperCell(row.Section, row.Number) : t.LowerCell(row.Section, row.Number);
  double* offsets = rails ? (upper ? t.MidRailOffsetsP.data() : t.MidRailOffsets.data())
                          : (upper ? t.MidStileOffsetsP.data() : t.MidStileOffsets.data());
  std::int32_t* counts = rails ? (upper ? t.MidRailCountsP.data() : t.MidRailCounts.data())
                               : (upper ? t.MidStileCountsP.data() : t.MidStileCounts.data());
  std::int32_t& count = counts[cell];
  // The counter runs across all doors and only ClearDoorMembers resets it, so child names stay
  // unique within a build.
  std::int32_t& counter = rails ? b.MDoorRailCount : b.MDoorStileCount;
  scene::TGroup& group = rails ? *sc.MRails[d] : *sc.MStiles[d];

  for (int i = 0; i < div.Members; ++i) {
    // Row r of the door's column describes child r of its group: a member
    // that has no row left is not made.
    if (count < 0 || count >= TDividedDoorTables::kRows) return;
    scene::TCube& cube = group.AddCube((rails ? "MDoorRail" : "MDoorStile") + std::to_string(counter));
    ++counter;
    // Offsets are relative to the group, which BuildDoors places at the panel's position, on Y for
    // rails and on Z for stiles.
    cube.SetPosition(rails ? 1 : 2, double(div.Offsets[std::size_t(i)]));
    // The position is read back from the cube, so the table holds exactly the value the scene
    // stores.
    offsets[columns * count + column] = double(cube.Position[rails ? 1 : 2]);
    ++count;
    cube.CubeWidth = tmpl.CubeWidth;
    cube.CubeHeight = length;
    cube.CubeDepth = depth;
    // The template's turn and pitch are copied, while the new cube keeps its own roll.
    cube.SetStoredAngles(tmpl.TurnAngle(), tmpl.PitchAngle(), cube.RollAngle());
    cube.CopyDirection(tmpl);
    cube.CopyUp(tmpl);
    cube.CopyMaterial(tmpl);
    cube.Visible = true;
  }
}

}  // namespace

void RunDoorProcedure(TDoorBuild& build, int door, TDoorMember member) {
  // Out-of-range door indices are ignored without an error.
  if (door < 0 || door >= int(kDoorRows.size())) return;
  switch (member) {
    case TDoorMember::Panel: SizePanel(build, door); break;
    case TDoorMember::TRail:
    case TDoorMember::BRail:
    case TDoorMember::LStile:
    case TDoorMember::RStile: SizeFrameMember(build, door, member); break;
    case TDoorMember::MidRails: AddMidMembers(build, door, true); break;
    case TDoorMember::MidStiles: AddMidMembers(build, door, false); break;
  }
}

bool RunDoorProcedure(TDoorBuild& build, std::string_view name) {
  // A name is a procedure word followed by a row name. The word's index is used as the
  // TDoorMember, so kDoorProcedureWords must follow that enum's order; for example the Panel word
  // plus "3B" sizes door 13's panel.
  for (std::size_t w = 0; w < kDoorProcedureWords.size(); ++w) {
    const std::string_view word = kDoorProcedureWords[w];
    if (name.substr(0, word.size()) != word) continue;
    const std::string_view door = name.substr(word.size());
    for (std::size_t d = 0; d < kDoorRows.size(); ++d) {
      if (kDoorRows[d].Name != door) continue;
      RunDoorProcedure(build, int(d), TDoorMember(w));
      return true;
    }
  }
  // Returns false when the prefix or the remaining name matches nothing.
  return false;
}

void BuildDoors(TDoorBuild& build) {
  const TCabinetScene& sc = build.Scene;
  const bool multi = On(build.Cab.Parts[PartsItem::RaisedDoorMultiPanels]), vertical = On(build.Cab.Milling[MillingItem::VerticalDoorMidRailStile]);
  for (int door = 0; door < int(kDoorRows.size()); ++door) {
    // The panel runs first so the cached shape is fresh for the frame and mid members of the same
    // door.
    for (TDoorMember m : {TDoorMember::Panel, TDoorMember::TRail, TDoorMember::BRail, TDoorMember::LStile,
                          TDoorMember::RStile})
      RunDoorProcedure(build, door, m);
    // The groups are moved to the panel's centre before their children are added, since mid
    // offsets are relative to it.
    sc.MRails[std::size_t(door)]->CopyPosition(*sc.Panel[std::size_t(door)]);
    sc.MStiles[std::size_t(door)]->CopyPosition(*sc.Panel[std::size_t(door)]);
    // Without multi panels one kind only; with them both, the through kind first.
    if (!multi) {
      // Without multi panels, the vertical option chooses stiles only and otherwise rails only.
      RunDoorProcedure(build, door, vertical ? TDoorMember::MidStiles : TDoorMember::MidRails);
    } else if (vertical) {
      RunDoorProcedure(build, door, TDoorMember::MidStiles);
      RunDoorProcedure(build, door, TDoorMember::MidRails);
    } else {
      RunDoorProcedure(build, door, TDoorMember::MidRails);
      RunDoorProcedure(build, door, TDoorMember::MidStiles);
    }
  }
}

// Deletes every mid member, restarts the name counters, zeroes the table counts and drops the
// cached shapes; the recorded offsets remain.
void ClearDoorMembers(TDoorBuild& build) {
  for (std::size_t d = 0; d < kDoorRows.size(); ++d) {
    build.Scene.MRails[d]->DeleteChildren();
    build.Scene.MStiles[d]->DeleteChildren();
  }
  build.MDoorRailCount = 0;
  build.MDoorStileCount = 0;
  build.Tables.ResetDividedDoorCounts();
  ForgetShapes(build);
}

bool PlugDoorProcedures(TCabinetRebuild& rebuild, TDoorBuild& build) {
  bool all = true;
  for (std::size_t d = 0; d < kDoorRows.size(); ++d) {
    for (std::size_t w = 0; w < kDoorProcedureWords.size(); ++w) {
      const std::string name = std::string(kDoorProcedureWords[w]) + std::string(kDoorRows[d].Name);
      // One closure is made per door and word, each holding build by reference, so the build must
      // outlive the rebuild's use of these procedures.
      all &= rebuild.Plug(name, [&build, door = int(d), member = TDoorMember(w)] {
        RunDoorProcedure(build, door, member);
      });
    }
  }
  // This hook only zeroes the counts and forgets shapes; mid members that already exist in the
  // groups are not deleted.
  rebuild.PlugResetDividedDoorCounts([&build] {
    build.Tables.ResetDividedDoorCounts();
    ForgetShapes(build);
  });
  // False if any single Plug call failed; the remaining plugs are still attempted.
  return all;
}

}  // namespace trevona
