// The panels that divide the inside of the box: partitions under the
// partition areas, drawer
// partitions behind the mid rails, drawer dividers between side-by-side
// upper drawers, and the drawer runners and partition dividers of corner-45
// cabinets.
#include <algorithm>

#include "model/PartProcedures.h"

namespace trevona {

namespace {

using scene::TCube;

// ---- member tables ----------------------------------------------------------

struct TPartitionMember {
  std::string_view Procedure;
  int Section;
};
constexpr TPartitionMember kPartitions[] = {
    {"SizePartitionA", 0},
    {"SizePartitionB", 1},
    {"SizePartitionC", 2},
};

struct TDrawerPartitionMember {
  std::string_view Procedure;
  int Section;
  int Slot;  // the web lies under lower drawer slot Slot, behind mid rail Slot
};
constexpr TDrawerPartitionMember kDrawerPartitions[] = {
    {"SizeDwPart1A", 0, 1}, {"SizeDwPart2A", 0, 2}, {"SizeDwPart3A", 0, 3}, {"SizeDwPart4A", 0, 4},
    {"SizeDwPart1B", 1, 1}, {"SizeDwPart2B", 1, 2}, {"SizeDwPart3B", 1, 3}, {"SizeDwPart4B", 1, 4},
    {"SizeDwPart1C", 2, 1}, {"SizeDwPart2C", 2, 2}, {"SizeDwPart3C", 2, 3}, {"SizeDwPart4C", 2, 4},
};

struct TDrawerDividerMember {
  std::string_view Procedure;
  int Section;
  int K;  // between upper drawer K and K + 1
};
constexpr TDrawerDividerMember kDrawerDividers[] = {
    {"SizeDwDiv1A", 0, 1}, {"SizeDwDiv2A", 0, 2}, {"SizeDwDiv1B", 1, 1},
    {"SizeDwDiv2B", 1, 2}, {"SizeDwDiv1C", 2, 1}, {"SizeDwDiv2C", 2, 2},
};

// The corner-45 panels of the partition area: runners behind the stiles and
// partition dividers behind the section mullions.
enum class TUpperPanel : std::uint8_t { RunnerLeft, RunnerRight, DividerA, DividerB };
struct TUpperPanelMember {
  std::string_view Procedure;
  TUpperPanel Panel;
};
constexpr TUpperPanelMember kUpperPanels[] = {
    {"SizePartDivA", TUpperPanel::DividerA},
    {"SizePartDivB", TUpperPanel::DividerB},
    {"SizeDwRunPL", TUpperPanel::RunnerLeft},
    {"SizeDwRunPR", TUpperPanel::RunnerRight},
};

// Drawer-box item of partition drawer `slot` (1-3) of `section`.
constexpr int UpperDrawerBoxItem(int section, int slot) { return PartsItem::DrawerBoxPA1 + 3 * section + slot - 1; }

// ---- shorthands ------------------------------------------------------------------

// The corner-45 back allowance: no interior scribe there.
double Corner45BackAllowance(const TPartContext& c) {
  return c.Cabinet.Parts[PartsItem::CabinetBack] == 1 ? c.Layout.BackThickness + c.Layout.BackInset : 0.0;
}

// Width and X of a panel standing right behind the face frame.
void BehindFaceFrame(const TPartContext& c, TCube& panel, double backAllowance) {
  const TCabinetLayout& L = c.Layout;
  panel.CubeWidth = float(L.FaceDepth - L.FaceFrameThickness - backAllowance);
  panel.SetPosition(0, L.FaceDepth / 2 - double(panel.CubeWidth) / 2 - L.FaceFrameThickness);
}

// Z of a runner behind a stile, its inner face flush with the stile's inner edge.
double RunnerZ(const TPartContext& c, const TCube& runner, bool left) {
  const TCube& stile = left ? *c.Scene.LStile : *c.Scene.RStile;
  const double half = double(stile.CubeWidth) / 2, d = double(runner.CubeDepth) / 2;
  return left ? double(stile.Position.z) - half + d : double(stile.Position.z) + half - d;
}

// ---- partitions -----------------------------------------------------------------

void SizePartition(const TPartContext& c, int member) {
  const int s = kPartitions[member].Section;
  TCabinetLayout& L = c.Layout;
  TCube& part = *c.Scene.Partition[std::size_t(s)];
  if (c.Corner45() || c.Cabinet.Parts[PartsItem::Partitions] != 1 || c.Block(s)[SectionByte::Partition] == 0 || !c.HasSection(s)) {
    part.Visible = false;
    return;
  }
  const double f = L.FaceFrameThickness, b = L.BlindPanelThickness[s], k = InteriorBackAllowance(c);
  part.CubeWidth = float(L.FaceDepth - f - b - k);
  part.SetPosition(0, -f / 2 - b / 2 + k / 2);
  const TSpanNeighbours n = SectionNeighbours(c, s, false);
  part.CubeHeight = float(n.Span());
  part.SetPosition(1, PartitionRailY(c, s == 2 ? 1 : 0, c.Scene.PRail[0]->CubeWidth, L.UpperOpeningHeight[s]));
  part.SetPosition(2, n.LeftAlignedZ(part.CubeHeight));
  L.PartitionLeftEnd[s] = double(part.Position.z) + double(part.CubeHeight) / 2 + L.PartitionDado;
  part.Visible = true;
}

// ---- drawer partitions and dividers ---------------------------------------------

void SizeDrawerPartition(const TPartContext& c, int member) {
  const TDrawerPartitionMember& m = kDrawerPartitions[member];
  const TCabinetLayout& L = c.Layout;
  const auto& d = c.Cabinet.dims;
  const int s = m.Section, n = m.Slot;
  TCube& web = *c.Scene.DwPart[std::size_t(s * 4 + n - 1)];
  const int drawers = c.Block(s)[SectionByte::LowerDrawers], pullOuts = c.Block(s)[SectionByte::PullOuts];
  // A web under every slot that is not a pull-out, and under the last slot.
  const bool slotWeb = (drawers >= n && drawers - pullOuts >= n) || drawers == n;
  if (c.Cabinet.Parts[PartsItem::PartitionsDrawerA + s] != 1 || !slotWeb || !c.HasSection(s)) {
    web.Visible = false;
    return;
  }
  BehindFaceFrame(c, web, InteriorBackAllowance(c));
  web.SetPosition(0, -L.FaceFrameThickness / 2 + InteriorBackAllowance(c) / 2);
  const TSpanNeighbours nb = SectionNeighbours(c, s, c.Corner45());
  web.CubeHeight = float(nb.Span());
  const double span = web.CubeHeight;
  if (s == 0 && !c.Corner45())
    web.SetPosition(2, d[Dim::CabinetWidth] / 2 - L.LeftSideThickness - span / 2 - L.ScribeLeft);
  else
    web.SetPosition(2, nb.LeftAlignedZ(span));
  // Its top face is level with the top edge of the mid rail under the slot
  // (placed also in a frameless cabinet, where the rails stay hidden).
  const TCube& rail = *c.Scene.MidRail[std::size_t(s * 4 + n - 1)];
  web.SetPosition(1, double(rail.Position.y) + d[Dim::RailMidWidth] / 2 - double(web.CubeDepth) / 2);
  web.Visible = L.FirstEqualOpening[s] > n ? true : drawers != n;
}

void SizeDrawerDivider(const TPartContext& c, int member) {
  const TDrawerDividerMember& m = kDrawerDividers[member];
  const TCabinetLayout& L = c.Layout;
  const auto& d = c.Cabinet.dims;
  const int s = m.Section;
  TCube& divider = *c.Scene.DwDiv[std::size_t(s * 2 + m.K - 1)];
  if (c.Cabinet.Parts[PartsItem::DividerDrawer] != 1 || c.Block(s)[SectionByte::UpperDrawers] <= m.K || !c.HasSection(s)) {
    divider.Visible = false;
    return;
  }
  const TCube& rail = *c.Scene.PRail[std::size_t(s)];
  const TCube& partition = *c.Scene.Partition[std::size_t(s)];
  // The top end as the box dividers': under the top, or under the carcass
  // rails of a cabinet without one.
  const double h = L.UpperOpeningHeight[s] + double(c.Scene.TRail->CubeWidth) +
                   (double(rail.CubeWidth) - double(partition.CubeDepth)) / 2 - L.DividerRailOffset -
                   L.TopInSidesDepth - L.TopRailThickness;
  divider.CubeHeight = float(h);
  BehindFaceFrame(c, divider, InteriorBackAllowance(c));
  divider.SetPosition(1, d[Dim::CabinetHeight] / 2 - L.KickAllowance / 2 - double(divider.CubeHeight) / 2 - L.TopInSidesDepth -
                             L.TopOnSidesThickness - L.DividerRailOffset - L.TopRailThickness);
  divider.SetPosition(2, L.DrawerMullionPos[s][m.K - 1]);
  divider.Visible = c.Cabinet.Parts[UpperDrawerBoxItem(s, m.K)] != 0 || c.Cabinet.Parts[UpperDrawerBoxItem(s, m.K + 1)] != 0;
}

// ---- corner-45 runners and partition dividers ----------------------------------

void SizeLowerRunner(const TPartContext& c, int member) {
  const bool left = member == 0;
  const TCabinetLayout& L = c.Layout;
  const auto& d = c.Cabinet.dims;
  const std::uint8_t* a = c.Block(0);
  TCube& runner = left ? *c.Scene.DwRunL : *c.Scene.DwRunR;
  if (!c.Corner45() || (left && a[SectionByte::LowerDrawers] == 0 && a[SectionByte::LowerShelves] == 0)) {
    runner.Visible = false;
    return;
  }
  const double T = L.TopOnSidesThickness;
  if (a[SectionByte::Partition] != 0) {
    // Up to the partition's centre line (all sections of a corner-45
    // cabinet move their partition together).
    const double h = L.FullOpeningHeight - L.UpperOpeningHeight[0] - d[Dim::RailPartitionWidth] + (d[Dim::RailPartitionWidth] - c.Cabinet.thk[Category::PartitionsDividers]) + d[Dim::OffsetCabinetBottom];
    runner.CubeHeight = float(h);
    runner.SetPosition(1, PartitionRailY(c, 0, c.Scene.PRail[0]->CubeWidth, L.UpperOpeningHeight[0]) -
                              double(runner.CubeHeight) / 2);
  } else {
    const double bottomRail = c.Scene.BRail->CubeWidth;
    runner.CubeHeight = float(d[Dim::CabinetHeight] - L.KickAllowance - bottomRail - L.CarcassRailOffset - T - L.TopInSidesDepth +
                              d[Dim::OffsetCabinetBottom] - L.TopRailThickness);
    runner.SetPosition(1, bottomRail / 2 - L.CarcassRailOffset / 2 - T / 2 - L.TopInSidesDepth / 2 - d[Dim::OffsetCabinetBottom] / 2 -
                              L.TopRailThickness / 2);
  }
  BehindFaceFrame(c, runner, Corner45BackAllowance(c));
  runner.SetPosition(2, RunnerZ(c, runner, left));
  runner.Visible = L.SectionFlags[left ? SectionFlag::DrawerBoxesA : SectionFlag::DrawerBoxesLast] != 0;
}

TCube& UpperPanel(const TPartContext& c, TUpperPanel panel) {
  switch (panel) {
    case TUpperPanel::RunnerLeft: return *c.Scene.DwRunPL;
    case TUpperPanel::RunnerRight: return *c.Scene.DwRunPR;
    case TUpperPanel::DividerA: return *c.Scene.PartDivA;
    case TUpperPanel::DividerB: break;
  }
  return *c.Scene.PartDivB;
}

// The box item of the rightmost partition drawer of `section`, or -1 without
// drawers there. A count above three still means the third drawer: the item
// table has no more.
int RightmostUpperDrawerItem(const TPartContext& c, int section) {
  const int m = c.Block(section)[SectionByte::UpperDrawers];
  return m > 0 ? UpperDrawerBoxItem(section, std::min(m, kUpperDrawerSlots)) : -1;
}

void SizeUpperPanel(const TPartContext& c, int member) {
  const TUpperPanel kind = kUpperPanels[member].Panel;
  const TCabinetLayout& L = c.Layout;
  const TCabinetRecord& r = c.Cabinet;
  const auto& d = r.dims;
  const int sections = c.Sections();
  auto upperDrawers = [&](int s) { return int(c.Block(s)[SectionByte::UpperDrawers]); };
  TCube& panel = UpperPanel(c, kind);
  bool gate = c.Corner45();
  if (kind == TUpperPanel::RunnerLeft) gate = gate && upperDrawers(0) != 0;
  if (kind == TUpperPanel::DividerA) gate = gate && sections != 1 && (upperDrawers(0) != 0 || upperDrawers(1) != 0);
  if (kind == TUpperPanel::DividerB) gate = gate && sections >= 3 && (upperDrawers(1) != 0 || upperDrawers(2) != 0);
  if (!gate) {
    panel.Visible = false;
    return;
  }
  const double h = L.UpperOpeningHeight[0] + double(c.Scene.TRail->CubeWidth) +
                   (double(c.Scene.PRail[0]->CubeWidth) - double(c.Scene.Partition[0]->CubeDepth)) / 2 -
                   L.CarcassRailOffset - L.TopInSidesDepth;
  panel.CubeHeight = float(h);
  BehindFaceFrame(c, panel, Corner45BackAllowance(c));
  panel.SetPosition(1, d[Dim::CabinetHeight] / 2 - L.KickAllowance / 2 - double(panel.CubeHeight) / 2 - L.TopInSidesDepth -
                           L.TopOnSidesThickness - L.CarcassRailOffset);
  switch (kind) {
    case TUpperPanel::RunnerLeft:
      panel.SetPosition(2, RunnerZ(c, panel, true));
      panel.Visible = r.Parts[UpperDrawerBoxItem(0, 1)] != 0;
      break;
    case TUpperPanel::RunnerRight: {
      panel.SetPosition(2, RunnerZ(c, panel, false));
      panel.Visible = false;
      const int last = sections - 1, m = upperDrawers(last);
      if (m >= 1 && m <= kUpperDrawerSlots) panel.Visible = r.Parts[UpperDrawerBoxItem(last, m)] != 0;
      break;
    }
    case TUpperPanel::DividerA:
    case TUpperPanel::DividerB: {
      // Shown by the drawer on either side: the rightmost of the section to
      // its left, the first of the section to its right.
      const int leftSection = kind == TUpperPanel::DividerA ? 0 : 1;
      panel.SetPosition(2, kind == TUpperPanel::DividerA ? L.MullionA : L.MullionB);
      panel.Visible = false;
      const int item = RightmostUpperDrawerItem(c, leftSection);
      if (item >= 0 && r.Parts[item] == 1) panel.Visible = true;
      if (upperDrawers(leftSection + 1) > 0 && r.Parts[UpperDrawerBoxItem(leftSection + 1, 1)] == 1)
        panel.Visible = true;
      break;
    }
  }
}

// ---- the procedure table ---------------------------------------------------------

std::vector<TPartProcedure> BuildProcedures() {
  std::vector<TPartProcedure> p;
  AddPartFamily(p, kUpperPanels, SizeUpperPanel);
  p.push_back({"SizeDwRunL", SizeLowerRunner, 0});
  p.push_back({"SizeDwRunR", SizeLowerRunner, 1});
  AddPartFamily(p, kPartitions, SizePartition);
  AddPartFamily(p, kDrawerPartitions, SizeDrawerPartition);
  AddPartFamily(p, kDrawerDividers, SizeDrawerDivider);
  return p;
}

}  // namespace

std::span<const TPartProcedure> InteriorProcedures() {
  static const std::vector<TPartProcedure> procedures = BuildProcedures();
  return procedures;
}

}  // namespace trevona
