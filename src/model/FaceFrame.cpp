// The face frame: top and bottom rails, stiles, section mullions with the
// box dividers behind them, mid rails, partition rails, door mullions and
// drawer mullions. Every member's front face lies on the face plane.
#include <array>

#include "model/PartProcedures.h"

namespace trevona {

namespace {

using scene::TCube;

// ---- member tables --------------------------------------------------------

struct TSectionMullionMember {
  std::string_view Procedure;
  int Index;        // 0 = MullionA, 1 = MullionB
  int MinSections;  // shown from this section count on
};
constexpr TSectionMullionMember kSectionMullions[] = {
    {"SizeMullionA", 0, 2},
    {"SizeMullionB", 1, 3},
};

struct TDividerMember {
  std::string_view Procedure;
  int Index;            // 0 = DividerA behind MullionA, 1 = DividerB behind MullionB
  int MinSections;
  int BesideFlag;       // SectionFlags byte: something stands beside it
  int WithBoxesFlag;    // SectionFlags byte: shown with drawer boxes
  int InteriorFlag;     // SectionFlags byte: carries interior parts
  int DividerItem;      // Parts item Divider A / B
  int FlushRight, FlushLeft;  // Milling items
};
constexpr TDividerMember kDividers[] = {
    {"SizeDividerA", 0, 2, SectionFlag::BesideDividerA, SectionFlag::DividerAWithBoxes,
     SectionFlag::DividerAInterior, 3, 18, 17},
    {"SizeDividerB", 1, 3, SectionFlag::BesideDividerB, SectionFlag::DividerBWithBoxes,
     SectionFlag::DividerBInterior, 4, 20, 19},
};

struct TMidRailMember {
  std::string_view Procedure;
  int Section;
  int Slot;         // 1-4: the rail closes the bottom of drawer opening Slot
  int OpeningDim;   // dims[] of Opening/Drawer {S}{Slot}
};
constexpr TMidRailMember kMidRails[] = {
    {"SizeMidRail1A", 0, 1, 14}, {"SizeMidRail2A", 0, 2, 15}, {"SizeMidRail3A", 0, 3, 16}, {"SizeMidRail4A", 0, 4, 17},
    {"SizeMidRail1B", 1, 1, 18}, {"SizeMidRail2B", 1, 2, 19}, {"SizeMidRail3B", 1, 3, 20}, {"SizeMidRail4B", 1, 4, 21},
    {"SizeMidRail1C", 2, 1, 22}, {"SizeMidRail2C", 2, 2, 23}, {"SizeMidRail3C", 2, 3, 24}, {"SizeMidRail4C", 2, 4, 25},
};

struct TPartitionRailMember {
  std::string_view Procedure;
  int Section;
  int RailItem;  // Parts item "Partitions Rail A/B/C"
};
constexpr TPartitionRailMember kPartitionRails[] = {
    {"SizePRailA", 0, 61},
    {"SizePRailB", 1, 62},
    {"SizePRailC", 2, 63},
};

struct TDoorMullionMember {
  std::string_view Procedure;
  TArea Area;
  int K;  // between door K and door K + 1
};
constexpr TDoorMullionMember kDoorMullions[] = {
    {"SizeDrMull1A", AreaA, 1},   {"SizeDrMull2A", AreaA, 2},   {"SizeDrMull3A", AreaA, 3},
    {"SizeDrMull1B", AreaB, 1},   {"SizeDrMull2B", AreaB, 2},   {"SizeDrMull3B", AreaB, 3},
    {"SizeDrMull1C", AreaC, 1},   {"SizeDrMull2C", AreaC, 2},   {"SizeDrMull3C", AreaC, 3},
    {"SizeDrMull1AP", AreaAP, 1}, {"SizeDrMull2AP", AreaAP, 2}, {"SizeDrMull3AP", AreaAP, 3}, {"SizeDrMull4AP", AreaAP, 4},
    {"SizeDrMull1BP", AreaBP, 1}, {"SizeDrMull2BP", AreaBP, 2}, {"SizeDrMull3BP", AreaBP, 3}, {"SizeDrMull4BP", AreaBP, 4},
    {"SizeDrMull1CP", AreaCP, 1}, {"SizeDrMull2CP", AreaCP, 2}, {"SizeDrMull3CP", AreaCP, 3}, {"SizeDrMull4CP", AreaCP, 4},
};

struct TDrawerMullionMember {
  std::string_view Procedure;
  int Section;
  int K;  // between upper drawer K and K + 1
};
constexpr TDrawerMullionMember kDrawerMullions[] = {
    {"SizeDwMull1A", 0, 1}, {"SizeDwMull2A", 0, 2}, {"SizeDwMull1B", 1, 1},
    {"SizeDwMull2B", 1, 2}, {"SizeDwMull1C", 2, 1}, {"SizeDwMull2C", 2, 2},
};

// ---- shorthands -----------------------------------------------------------

// Box height: the cabinet less its kick.
double BoxHeight(const TPartContext& c) { return c.Cabinet.dims[Dim::CabinetHeight] - c.Layout.KickAllowance; }

// X that puts the member's front face on the face plane.
double FrontX(const TPartContext& c, const TCube& cube) {
  return c.Layout.FaceDepth / 2 - double(cube.CubeDepth) / 2;
}

// A blind corner that is not mated.
bool BlindCorner(const TPartContext& c) {
  const auto& m = c.Cabinet.Milling;
  return (m[5] != 0 || m[3] != 0) && m[4] == 0;
}

void HideWhenFrameless(const TPartContext& c, TCube& cube) {
  if (c.Frameless()) cube.Visible = false;
}

// Left edge of the opening of `section`, from the placed stile or mullion.
double OpeningLeftEdge(const TPartContext& c, int section) {
  const TCube& edge = section == 0 ? *c.Scene.LStile : *c.Scene.Mullion[std::size_t(section - 1)];
  return double(edge.Position.z) - double(edge.CubeWidth) / 2;
}

// Mullion whose height spans the face opening of `section`.
int OpeningMullion(int section) { return section == 2 ? 1 : 0; }

// Top of the face opening less R/2 less T/2 is where the section's members
// are measured down from: M.H/2 - R/2 - T/2.
double OpeningTop(const TPartContext& c, int section) {
  const TCube& m = *c.Scene.Mullion[std::size_t(OpeningMullion(section))];
  return double(m.CubeHeight) / 2 - RailDifferenceHalf(c) - c.Layout.TopOnSidesThickness / 2;
}

// ---- top and bottom rail, stiles -------------------------------------------

void SizeOuterRail(const TPartContext& c, TCube& rail) {
  const auto& d = c.Cabinet.dims;
  const TCabinetLayout& L = c.Layout;
  const double stileShift = (double(c.Scene.RStile->CubeWidth) - double(c.Scene.LStile->CubeWidth)) / 2;
  if (!BlindCorner(c)) {
    rail.CubeHeight = float(c.Corner45() ? L.FaceWidth - d[Dim::StileFaceRightWidth] - d[Dim::StileFaceLeftWidth] : d[Dim::CabinetWidth] - d[Dim::StileFaceRightWidth] - d[Dim::StileFaceLeftWidth]);
    rail.SetPosition(2, stileShift);
  } else {
    rail.CubeHeight = float(d[Dim::CabinetWidth] - d[Dim::StileFaceRightWidth] - d[Dim::StileFaceLeftWidth] - d[Dim::BlindCornerDepth]);
    if (c.Cabinet.Milling[MillingItem::Corner90Right]) rail.SetPosition(2, d[Dim::BlindCornerDepth] / 2 + stileShift);
    if (c.Cabinet.Milling[MillingItem::Corner90Left]) rail.SetPosition(2, -d[Dim::BlindCornerDepth] / 2 + stileShift);
  }
  rail.SetPosition(0, FrontX(c, rail));
}

void SizeTRail(const TPartContext& c, int) {
  TCube& rail = *c.Scene.TRail;
  SizeOuterRail(c, rail);
  rail.SetPosition(1, BoxHeight(c) / 2 - c.Cabinet.dims[Dim::RailFaceTopWidth] / 2 - c.Layout.TopOnSidesThickness);
  rail.Visible = c.FaceFrameFlag == 1;
}

void SizeBRail(const TPartContext& c, int) {
  TCube& rail = *c.Scene.BRail;
  SizeOuterRail(c, rail);
  rail.SetPosition(1, -(BoxHeight(c) / 2 - c.Cabinet.dims[Dim::RailFaceBottomWidth] / 2));
  rail.Visible = c.Cabinet.Parts[PartsItem::FaceBottomRail] != 0;
  HideWhenFrameless(c, rail);
}

void SizeStileLengthAndX(const TPartContext& c, TCube& stile) {
  const TCabinetLayout& L = c.Layout;
  if (L.FaceFrameThickness != 0) {
    stile.CubeHeight = float(BoxHeight(c) - L.TopOnSidesThickness);
    stile.SetPosition(1, -L.TopOnSidesThickness / 2);
  } else {
    stile.CubeHeight = float(BoxHeight(c) - c.Cabinet.thk[Category::CabinetTop] - c.Cabinet.thk[Category::CabinetBottom]);
    stile.SetPosition(1, 0.0);
  }
  stile.SetPosition(0, FrontX(c, stile));
}

void SizeRStile(const TPartContext& c, int) {
  const auto& d = c.Cabinet.dims;
  TCube& stile = *c.Scene.RStile;
  SizeStileLengthAndX(c, stile);
  double z = -(d[Dim::CabinetWidth] / 2 - d[Dim::StileFaceRightWidth] / 2);
  if (!BlindCorner(c)) {
    if (c.Corner45()) z = -(c.Layout.FaceWidth / 2 - d[Dim::StileFaceRightWidth] / 2);
  } else if (c.Cabinet.Milling[MillingItem::Corner90Right]) {
    z += d[Dim::BlindCornerDepth];
  }
  stile.SetPosition(2, z);
  stile.Visible = c.FaceFrameFlag == 1 ? stile.CubeWidth != 0 : c.Layout.BlindCornerRight != 0;
}

void SizeLStile(const TPartContext& c, int) {
  const auto& d = c.Cabinet.dims;
  const TCabinetLayout& L = c.Layout;
  TCube& stile = *c.Scene.LStile;
  SizeStileLengthAndX(c, stile);
  double z;
  if (!BlindCorner(c))
    z = (c.Corner45() ? L.FaceWidth / 2 : d[Dim::CabinetWidth] / 2) - d[Dim::StileFaceLeftWidth] / 2 - L.FaceScribeLeft;
  else if (c.Cabinet.Milling[MillingItem::Corner90Right])
    z = d[Dim::CabinetWidth] / 2 - d[Dim::StileFaceLeftWidth] / 2 - L.FaceScribeLeft;
  else
    z = d[Dim::CabinetWidth] / 2 - d[Dim::StileFaceLeftWidth] / 2 - d[Dim::BlindCornerDepth];
  stile.SetPosition(2, z);
  stile.Visible = c.FaceFrameFlag == 1 ? stile.CubeWidth != 0 : L.BlindCornerLeft != 0;
}

// ---- section mullions and box dividers ----------------------------------------

void SizeSectionMullion(const TPartContext& c, int member) {
  const TSectionMullionMember& m = kSectionMullions[member];
  TCube& mullion = *c.Scene.Mullion[std::size_t(m.Index)];
  const double T = c.Layout.TopOnSidesThickness;
  const double top = c.Scene.TRail->CubeWidth, bottom = c.Scene.BRail->CubeWidth;
  // MullionA's length is set even with one section: the rails of sections A
  // and B measure down from it. MullionB keeps its sizes while hidden.
  if (m.Index == 0 || c.Sections() >= m.MinSections)
    mullion.CubeHeight = float(BoxHeight(c) - top - bottom - T);
  if (c.Sections() >= m.MinSections) {
    mullion.SetPosition(0, FrontX(c, mullion));
    mullion.SetPosition(1, (bottom - top) / 2 - T / 2);
    mullion.SetPosition(2, m.Index == 0 ? c.Layout.MullionA : c.Layout.MullionB);
    mullion.Visible = true;
  } else {
    mullion.Visible = false;
  }
  HideWhenFrameless(c, mullion);
}

void SizeDivider(const TPartContext& c, int member) {
  const TDividerMember& m = kDividers[member];
  const TCabinetLayout& L = c.Layout;
  const TCabinetScene& s = c.Scene;
  const auto& d = c.Cabinet.dims;
  TCube& divider = m.Index == 0 ? *s.DividerA : *s.DividerB;
  // Sized and placed whether it stands or not: the shelves of the sections
  // beside it are measured from where it stands, and a partition-area shelf
  // may stand where nothing below calls for the divider. Left where an older
  // cabinet put it, the shelf would take that cabinet's width.
  const bool stands = c.Sections() >= m.MinSections && L.SectionFlags[m.BesideFlag] == 1;
  const double T = L.TopOnSidesThickness;
  const double bottomRail = s.BRail->CubeWidth;
  if (!c.Corner45() || c.Block(0)[SectionByte::Partition] == 0) {
    // Up to the top, or under the carcass rails of a cabinet without one: its
    // cut length adds the dado into the top, which it must reach.
    const double rail = L.DividerRailOffset;
    divider.CubeHeight = float(BoxHeight(c) - bottomRail - rail - T - L.TopInSidesDepth + d[Dim::OffsetCabinetBottom] - L.TopRailThickness);
    divider.SetPosition(1, bottomRail / 2 - rail / 2 - T / 2 - L.TopInSidesDepth / 2 - d[Dim::OffsetCabinetBottom] / 2 -
                               L.TopRailThickness / 2);
  } else {
    // A corner-45 cabinet shares section A's partition: the divider's top
    // meets the middle of the partition rail.
    const double h = (L.FullOpeningHeight - L.UpperOpeningHeight[0] - d[Dim::RailPartitionWidth]) + (d[Dim::RailPartitionWidth] - c.Cabinet.thk[Category::PartitionsDividers]) + d[Dim::OffsetCabinetBottom];
    divider.CubeHeight = float(h);
    const double top = PartitionRailY(c, m.Index, s.PRail[0]->CubeWidth, L.UpperOpeningHeight[0]);
    divider.SetPosition(1, top - h / 2);
    // The shelves and slides on its faces are measured from where it ends,
    // not from the carcass top the drawer dividers reach.
    if (stands) c.Layout.BoxDividerHalfHeight[m.Index] = top + L.DividerTopDado;
  }
  double depth = L.FaceDepth - L.FaceFrameThickness;
  if (c.Cabinet.Parts[PartsItem::CabinetBack] != 0) depth -= L.BackThickness + L.BackInset + L.InteriorScribeBack;
  divider.CubeWidth = float(depth);
  divider.SetPosition(0, L.FaceDepth / 2 - L.FaceFrameThickness - double(divider.CubeWidth) / 2);
  const double centre = m.Index == 0 ? L.MullionA : L.MullionB;
  const double flushShift = (double(s.Mullion[std::size_t(m.Index)]->CubeWidth) - double(divider.CubeDepth)) / 2;
  if (c.Cabinet.Milling[m.FlushRight])
    divider.SetPosition(2, centre - flushShift);
  else if (c.Cabinet.Milling[m.FlushLeft])
    divider.SetPosition(2, centre + flushShift);
  else
    divider.SetPosition(2, centre);
  if (!stands) {
    divider.Visible = false;
    return;
  }
  divider.Visible = L.SectionFlags[m.WithBoxesFlag] != 0;
  if (L.SectionFlags[m.InteriorFlag] == 1) divider.Visible = c.Cabinet.Parts[m.DividerItem] != 0;
}

// ---- mid rails and partition rails ----------------------------------------------

TCube& MidRail(const TPartContext& c, int section, int slot) {
  return *c.Scene.MidRail[std::size_t(section * 4 + slot - 1)];
}

void SizeMidRail(const TPartContext& c, int member) {
  const TMidRailMember& m = kMidRails[member];
  TCabinetLayout& L = c.Layout;
  const int s = m.Section, k = m.Slot;
  const int drawers = c.Block(s)[SectionByte::LowerDrawers];
  TCube& rail = MidRail(c, s, k);
  if (drawers < k) {
    rail.Visible = false;
    HideWhenFrameless(c, rail);
    return;
  }
  const bool equal = L.FirstEqualOpening[s] <= k;
  const double opening = equal ? L.EqualOpeningHeight[s] : c.Cabinet.dims[m.OpeningDim];
  // The running sum of opening heights from the top of the face opening
  // down to this rail (the drawer faces restart it for their own stack).
  if (k == 1) {
    L.DrawerSlotHeight = opening;
    if (L.HasPartition[s] == 1)
      L.DrawerSlotHeight += double(c.Scene.PRail[std::size_t(s)]->CubeWidth) + L.UpperOpeningHeight[s];
  } else {
    L.DrawerSlotHeight += opening;
  }
  rail.CubeHeight = float(L.SectionWidth[s]);
  rail.SetPosition(0, FrontX(c, rail));
  rail.SetPosition(2, OpeningLeftEdge(c, s) - L.SectionWidth[s] / 2);
  double above = 0;
  for (int j = 1; j < k; ++j) above += double(MidRail(c, s, j).CubeWidth);
  rail.SetPosition(1, OpeningTop(c, s) - above - double(rail.CubeWidth) / 2 - L.DrawerSlotHeight);
  rail.Visible = MidRailMade(L, drawers, s, k);
  HideWhenFrameless(c, rail);
}

void SizePartitionRail(const TPartContext& c, int member) {
  const TPartitionRailMember& m = kPartitionRails[member];
  const TCabinetLayout& L = c.Layout;
  const int s = m.Section;
  TCube& rail = *c.Scene.PRail[std::size_t(s)];
  if (c.Block(s)[SectionByte::Partition] == 0) {
    rail.Visible = false;
    HideWhenFrameless(c, rail);
    return;
  }
  // The doors over the pull-outs hang from this rail's place, so it is
  // placed whenever the section has a partition area, also when the option
  // leaves the rail itself out.
  rail.CubeHeight = float(L.SectionWidth[s]);
  rail.SetPosition(0, FrontX(c, rail));
  rail.SetPosition(1, OpeningTop(c, s) - double(rail.CubeWidth) / 2 - L.UpperOpeningHeight[s]);
  rail.SetPosition(2, OpeningLeftEdge(c, s) - L.SectionWidth[s] / 2);
  // The option comes from the record being built, so a cabinet rebuilt for
  // a room or a project slot keeps its own partition rails.
  rail.Visible = c.Cabinet.Parts[m.RailItem] != 0;
  HideWhenFrameless(c, rail);
}

// ---- door and drawer mullions ---------------------------------------------------

void SizeDoorMullion(const TPartContext& c, int member) {
  const TDoorMullionMember& m = kDoorMullions[member];
  const TCabinetLayout& L = c.Layout;
  const bool upper = m.Area >= AreaAP;
  const int s = upper ? int(m.Area) - 3 : int(m.Area);
  TCube& mullion = *c.Scene.DrMull[std::size_t(FamilyIndex(TFamilySpace::DrMull21, m.K, m.Area))];
  const int doors = c.Block(s)[upper ? SectionByte::UpperDoors : SectionByte::LowerDoors];
  if (c.Cabinet.Parts[PartsItem::MullionDoor] == 0 || doors <= m.K || (!upper && !LowerOpeningThere(L, s))) {
    mullion.Visible = false;
    return;
  }
  const double rd = RailDifferenceHalf(c);
  mullion.CubeHeight = float(upper ? L.UpperOpeningHeight[s] : L.LowerOpeningHeight[s]);
  mullion.SetPosition(0, FrontX(c, mullion));
  mullion.SetPosition(1, upper ? L.UpperDoorCentre[s] + rd : L.LowerDoorCentre[s] - rd);
  // Sections B and C start at the layout's mullion line less the record's
  // mullion width, not at the placed cube.
  const double mullionWidth = c.Cabinet.dims[Dim::MullionWidth];
  const double edge = s == 0   ? OpeningLeftEdge(c, 0)
                      : s == 1 ? L.MullionA - mullionWidth / 2
                               : L.MullionB - mullionWidth / 2;
  const double doorWidth = upper ? L.UpperDoorWidth[s] : L.LowerDoorWidth[s];
  mullion.SetPosition(2, edge - m.K * doorWidth - (m.K - 1) * L.DoorGap - L.DoorGap / 2);
  mullion.Visible = true;
}

void SizeDrawerMullion(const TPartContext& c, int member) {
  const TDrawerMullionMember& m = kDrawerMullions[member];
  const TCabinetLayout& L = c.Layout;
  const int s = m.Section;
  TCube& mullion = *c.Scene.DwMull[std::size_t(s * 2 + m.K - 1)];
  if (c.Block(s)[SectionByte::UpperDrawers] <= m.K) {
    mullion.Visible = false;
    HideWhenFrameless(c, mullion);
    return;
  }
  const TCube& top = *c.Scene.TRail;
  mullion.CubeHeight = float(L.UpperOpeningHeight[s]);
  mullion.SetPosition(0, FrontX(c, mullion));
  mullion.SetPosition(1, double(top.Position.y) - double(top.CubeWidth) / 2 - L.UpperOpeningHeight[s] / 2);
  mullion.SetPosition(2, L.DrawerMullionPos[s][m.K - 1]);
  mullion.Visible = true;
  HideWhenFrameless(c, mullion);
}

// ---- the procedure table --------------------------------------------------------

std::vector<TPartProcedure> BuildProcedures() {
  std::vector<TPartProcedure> p = {
      {"SizeTRail", SizeTRail, 0},
      {"SizeBRail", SizeBRail, 0},
      {"SizeRStile", SizeRStile, 0},
      {"SizeLStile", SizeLStile, 0},
      {"SizeMullionA", SizeSectionMullion, 0},
      {"SizeDividerA", SizeDivider, 0},
      {"SizeMullionB", SizeSectionMullion, 1},
      {"SizeDividerB", SizeDivider, 1},
  };
  AddPartFamily(p, kMidRails, SizeMidRail);
  AddPartFamily(p, kPartitionRails, SizePartitionRail);
  AddPartFamily(p, kDoorMullions, SizeDoorMullion);
  AddPartFamily(p, kDrawerMullions, SizeDrawerMullion);
  return p;
}

}  // namespace

std::span<const TPartProcedure> FaceFrameProcedures() {
  static const std::vector<TPartProcedure> procedures = BuildProcedures();
  return procedures;
}

}  // namespace trevona
