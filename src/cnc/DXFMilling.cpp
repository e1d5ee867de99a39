// The machining of the part drawings: dados, rabbets and holes drawn into
// the open part file after the outline. Every dado and rabbet is one closed
// four-vertex polyline as wide as the inserted part plus the over-cut; every
// hole is one circle on layer "Hole".
#include <algorithm>

#include "cnc/DXFForm.h"
#include "platform/NumberText.h"

namespace trevona {

namespace {

using R = TCrossDadoRoutine;
using T = R::TTable;
using X = R::TXRule;
using Y = R::TYRule;

// One row per cross-dado routine, in the field order of TCrossDadoRoutine. Row -1 means the right
// side's face is chosen by RightSideFace. Right sides measure down (X::Dn), while the other panels
// measure from the centre line. The three drawer-divider partition rows split row 1 into entries
// 0-1, 2-3 and 4-5. Only the two bottom rows switch to half dados.
constexpr std::array<TCrossDadoRoutine, 22> kCrossDados{{
    {"DrawPartitionDadosLeftSide", MillingItem::DadoPartitions, T::Partition, DadoFace::LeftSide, 0, 5, Category::PartitionsDividers, X::U, false,
     Y::FW, Dim::DadoPartition, false, THolePair::FW},
    {"DrawPartitionDadosRightSide", MillingItem::DadoPartitions, T::Partition, -1, 0, 5, Category::PartitionsDividers, X::Dn, false, Y::FW,
     Dim::DadoPartition, false, THolePair::FW},
    {"DrawPartitionDadosDividerALeftFace", MillingItem::DadoPartitions, T::Partition, DadoFace::DividerALeft, 0, 5, Category::PartitionsDividers,
     X::U, false, Y::F0, Dim::DadoPartition, false, THolePair::F0Rows},
    {"DrawPartitionDadosDividerARightFace", MillingItem::DadoPartitions, T::Partition, DadoFace::DividerARight, 0, 5,
     Category::PartitionsDividers, X::U, false, Y::FW, Dim::DadoPartition, false, THolePair::FW},
    {"DrawPartitionDadosDividerBLeftFace", MillingItem::DadoPartitions, T::Partition, DadoFace::DividerBLeft, 0, 5, Category::PartitionsDividers,
     X::U, false, Y::F0, Dim::DadoPartition, false, THolePair::F0Rows},
    {"DrawPartitionDadosDividerBRightFace", MillingItem::DadoPartitions, T::Partition, DadoFace::DividerBRight, 0, 5,
     Category::PartitionsDividers, X::U, false, Y::FW, Dim::DadoPartition, false, THolePair::FW},
    {"DrawShelfDadosLeftSide", MillingItem::DadoShelves, T::Shelf, DadoFace::LeftSide, 0, 8, Category::CabinetShelves, X::U, false, Y::FW,
     Dim::DadoShelf, false, THolePair::FW},
    {"DrawShelfDadosRightSide", MillingItem::DadoShelves, T::Shelf, -1, 0, 8, Category::CabinetShelves, X::Dn, false, Y::FW, Dim::DadoShelf, false,
     THolePair::FW},
    {"DrawShelfDadosDividerALeftFace", MillingItem::DadoShelves, T::Shelf, DadoFace::DividerALeft, 0, 8, Category::CabinetShelves, X::U, false,
     Y::F0, Dim::DadoShelf, false, THolePair::F0Rows},
    {"DrawShelfDadosDividerARightFace", MillingItem::DadoShelves, T::Shelf, DadoFace::DividerARight, 0, 8, Category::CabinetShelves, X::U, false,
     Y::FW, Dim::DadoShelf, false, THolePair::FW},
    {"DrawShelfDadosDividerBLeftFace", MillingItem::DadoShelves, T::Shelf, DadoFace::DividerBLeft, 0, 8, Category::CabinetShelves, X::U, false,
     Y::F0, Dim::DadoShelf, false, THolePair::F0Rows},
    {"DrawShelfDadosDividerBRightFace", MillingItem::DadoShelves, T::Shelf, DadoFace::DividerBRight, 0, 8, Category::CabinetShelves, X::U, false,
     Y::FW, Dim::DadoShelf, false, THolePair::FW},
    {"DrawTopDadoLeftSide", MillingItem::DadoTop, T::TopBottom, 0, 0, 1, Category::CabinetTop, X::U, false, Y::FW, Dim::DadoTopBottom, false,
     THolePair::FW},
    {"DrawTopDadoRightSide", MillingItem::DadoTop, T::TopBottom, 1, 0, 1, Category::CabinetTop, X::Rt, false, Y::FW, Dim::DadoTopBottom, false,
     THolePair::FW},
    {"DrawBottomDadoLeftSide", MillingItem::DadoRabbetBottom, T::TopBottom, 0, 1, 1, Category::CabinetBottom, X::U, false, Y::FW, Dim::DadoTopBottom,
     true, THolePair::FW},
    {"DrawBottomDadoRightSide", MillingItem::DadoRabbetBottom, T::TopBottom, 1, 1, 1, Category::CabinetBottom, X::Rb, false, Y::FW, Dim::DadoTopBottom,
     true, THolePair::FW},
    {"DrawDividerDadosTop", MillingItem::DadoDividers, T::Divider, 0, 0, 2, Category::PartitionsDividers, X::U, true, Y::FW, 57, false,
     THolePair::FW},
    {"DrawDividerDadosBottom", MillingItem::DadoDividers, T::Divider, 1, 0, 2, Category::PartitionsDividers, X::U, true, Y::F0, 57, false,
     THolePair::FW},
    {"DrawDrawerDividerDadosTop", MillingItem::DadoDrawerDividers, T::DrawerDivider, 0, 0, 6, Category::PartitionsDividers, X::U, true, Y::FW, 69,
     false, THolePair::FW},
    {"DrawDrawerDividerDadosPartitionA", MillingItem::DadoDrawerDividers, T::DrawerDivider, 1, 0, 2, Category::PartitionsDividers, X::U, true,
     Y::F0, 69, false, THolePair::FW},
    {"DrawDrawerDividerDadosPartitionB", MillingItem::DadoDrawerDividers, T::DrawerDivider, 1, 2, 2, Category::PartitionsDividers, X::U, true,
     Y::F0, 69, false, THolePair::FW},
    {"DrawDrawerDividerDadosPartitionC", MillingItem::DadoDrawerDividers, T::DrawerDivider, 1, 4, 2, Category::PartitionsDividers, X::U, true,
     Y::F0, 69, false, THolePair::FW},
}};

// Indexed by TMillRoutine. The static_assert below stops the build if an enumerator is added
// without a name.
constexpr std::string_view kRoutineNames[] = {
    "MillLeftSide",
    "MillRightSide",
    "MillDividerALeftFace",
    "MillDividerARightFace",
    "MillDividerBLeftFace",
    "MillDividerBRightFace",
    "MillTop",
    "MillBottom",
    "MillPartitionA",
    "MillPartitionB",
    "MillPartitionC",
    "DrawSlideHolesLeftSide",
    "DrawSlideHolesRightSide",
    "DrawSlideHolesDividerALeftFace",
    "DrawSlideHolesDividerARightFace",
    "DrawSlideHolesDividerBLeftFace",
    "DrawSlideHolesDividerBRightFace",
    "DrawSlideHolesDrawerDivider1LeftFace",
    "DrawSlideHolesDrawerDivider1RightFace",
    "DrawSlideHolesDrawerDivider2LeftFace",
    "DrawSlideHolesDrawerDivider2RightFace",
    "MillTopRail",
    "MillBottomRail",
    "MillLeftStile",
    "MillRightStile",
    "MillLeftSideTopRail",
    "MillLeftSideBottomRail",
    "MillLeftSideLeftStile",
    "MillLeftSideRightStile",
    "MillRightSideTopRail",
    "MillRightSideBottomRail",
    "MillRightSideLeftStile",
    "MillRightSideRightStile",
    "DrawToekickEndRabbets",
    "DrawBottomHalfDado",
};
static_assert(std::size(kRoutineNames) == static_cast<std::size_t>(TMillRoutine::Count));

// Indexed by TFrameFeature in declaration order through FrameFeatureName, so a new feature needs
// its name at the same place.
constexpr std::string_view kFeatureNames[] = {
    "DrawRightFramePartitionDados", "DrawLeftFramePartitionDados",   "DrawRightFrontStileShelfDados",
    "DrawRightRearStileShelfDados", "DrawLeftFrontStileShelfDados",  "DrawLeftRearStileShelfDados",
    "DrawRightFrontStileTopDado",   "DrawRightRearStileTopDado",     "DrawLeftFrontStileTopDado",
    "DrawLeftRearStileTopDado",     "DrawRightFrontStileTopRabbet",  "DrawRightRearStileTopRabbet",
    "DrawLeftFrontStileTopRabbet",  "DrawLeftRearStileTopRabbet",    "DrawRightFrontStileBottomDado",
    "DrawRightRearStileBottomDado", "DrawLeftFrontStileBottomDado",  "DrawLeftRearStileBottomDado",
    "DrawLeftRearStileBackRabbet",  "DrawRightRearStileBackRabbet",  "DrawLeftRearStileBackDado",
    "DrawRightRearStileBackDado",   "DrawLeftTopRailTopDado",        "DrawRightTopRailTopDado",
    "DrawLeftTopRailTopRabbet",     "DrawRightTopRailTopRabbet",     "DrawLeftBottomRailBottomDado",
    "DrawRightBottomRailBottomDado",
};

const std::array<TSideFrameMember, 8>& BuildSideFrameMembers() {
  using F = TFrameFeature;
  using M = TMillRoutine;
  // Built once, on the first call, as a function-local static. Each row lists one member's
  // features in the order they are drawn. The front stiles are the left frame's right stile and
  // the right frame's left stile.
  static const std::array<TSideFrameMember, 8> members{{
      {M::MillLeftSideTopRail, false, false, false, {F::LeftTopRailTopDado, F::LeftTopRailTopRabbet}},
      {M::MillLeftSideBottomRail, false, false, false, {F::LeftBottomRailBottomDado}},
      {M::MillLeftSideLeftStile,
       false,
       false,
       true,
       {F::LeftFramePartitionDados, F::LeftRearStileShelfDados, F::LeftRearStileBackRabbet, F::LeftRearStileBackDado,
        F::LeftRearStileTopDado, F::LeftRearStileTopRabbet, F::LeftRearStileBottomDado}},
      {M::MillLeftSideRightStile,
       false,
       true,
       true,
       {F::LeftFramePartitionDados, F::LeftFrontStileShelfDados, F::LeftFrontStileTopDado, F::LeftFrontStileTopRabbet,
        F::LeftFrontStileBottomDado}},
      {M::MillRightSideTopRail, true, false, false, {F::RightTopRailTopDado, F::RightTopRailTopRabbet}},
      {M::MillRightSideBottomRail, true, false, false, {F::RightBottomRailBottomDado}},
      {M::MillRightSideLeftStile,
       true,
       true,
       true,
       {F::RightFramePartitionDados, F::RightFrontStileShelfDados, F::RightFrontStileTopDado,
        F::RightFrontStileTopRabbet, F::RightFrontStileBottomDado}},
      // The right rear stile draws its top rabbet before its top dado.
      {M::MillRightSideRightStile,
       true,
       false,
       true,
       {F::RightFramePartitionDados, F::RightRearStileShelfDados, F::RightRearStileBackRabbet,
        F::RightRearStileBackDado, F::RightRearStileTopRabbet, F::RightRearStileTopDado,
        F::RightRearStileBottomDado}},
  }};
  return members;
}

}  // namespace

std::string_view MillRoutineName(TMillRoutine routine) {
  const auto i = static_cast<std::size_t>(routine);
  // A value outside the table, Count included, gives an empty name.
  return i < std::size(kRoutineNames) ? kRoutineNames[i] : std::string_view{};
}

std::string_view FrameFeatureName(TFrameFeature feature) {
  const auto i = static_cast<std::size_t>(feature);
  return i < std::size(kFeatureNames) ? kFeatureNames[i] : std::string_view{};
}

const std::array<TCrossDadoRoutine, 22>& CrossDadoRoutines() { return kCrossDados; }

// A linear search by exact name. Mill's dados helper and ShelfStep dereference the result without
// a check, so every name they pass must be a row of kCrossDados.
const TCrossDadoRoutine* FindCrossDado(std::string_view name) {
  for (const TCrossDadoRoutine& r : kCrossDados)
    if (r.Name == name) return &r;
  return nullptr;
}

const std::array<TSideFrameMember, 8>& SideFrameMembers() { return BuildSideFrameMembers(); }

// --- Writers ---

void TDXFForm::WriteHole(double x, double y) {
  TDXF& dxf = *DXF1;
  // Every hole is a circle on layer "Hole", centred on the snapped point, HoleDepth below the top
  // face and HoleRadius in size.
  dxf.WriteCircle("Hole", SnappedText(x), SnappedText(y), "0", FloatText(0 - dxf.HoleDepth), FloatText(dxf.HoleRadius),
                  "0", "0", "1");
}

void TDXFForm::DrawHolePair(double x, THolePair order, THoleUse use, double position) {
  const TDXF& dxf = *DXF1;
  const double front = dxf.HoleFront, back = dxf.HoleBack;
  // The order of the two calls decides which hole is written first. FW measures both holes from Y
  // = W, front first; F0Rows measures from Y = 0 with the back hole first; F0Slides measures from
  // Y = 0 with the front hole first. The HoleBack hole is always the "second" one.
  switch (order) {
    case THolePair::FW:
      PlaceHole(x, front, true, false, use, position);
      PlaceHole(x, back, true, true, use, position);
      break;
    case THolePair::F0Rows:
      PlaceHole(x, back, false, true, use, position);
      PlaceHole(x, front, false, false, use, position);
      break;
    case THolePair::F0Slides:
      PlaceHole(x, front, false, false, use, position);
      PlaceHole(x, back, false, true, use, position);
      break;
  }
}

// A hole that would break out of the part, or drill into the air of a notch,
// is left out and the run says which part lost which holes and why.
void TDXFForm::PlaceHole(double x, double offset, bool frontAtW, bool second, THoleUse use, double position) {
  const double r = DXF1->HoleRadius, L = Part->Length, W = Part->Width;
  // The offset is measured from the front edge: with the front at W 12, an offset of 2 puts the
  // hole at Y 10.
  const double y = frontAtW ? W - offset : offset;
  // The test is against Outline(), so a hole that lands in a notch of the written outline fails
  // even when it sits inside the L x W box.
  if (CircleInsideOutline(Outline(), {x, y}, r)) {
    WriteHole(x, y);
    return;
  }
  const TPlanePoint box[] = {{x - r, y - r}, {x + r, y + r}};
  // Overrun of the circle's bounding box, with no margin, tells which edges of the L x W box the
  // hole crosses.
  const TOverrun off = Overrun(box, L, W, 0);
  const bool pastBack = frontAtW ? off.EdgeAt0 : off.EdgeAtW, pastFront = frontAtW ? off.EdgeAtW : off.EdgeAt0;
  const std::string setting = second ? "Second Hole Position " : "First Hole Position ";
  const std::string part = PartWord();
  static constexpr const char* kHoles[] = {"line-boring holes", "shelf-pin holes", "drawer-slide holes"};
  const std::string holes = kHoles[static_cast<int>(use)];
  std::string why;
  // The first reason that applies wins: past the back edge, then past the front edge, then past an
  // end, and otherwise the hole must lie in a notch.
  if (pastBack) {
    const auto [at, deep] = Compared(offset, W);
    why = setting + at + " is past the back of " + part + " (" + deep + " deep): its holes were left out.";
  } else if (pastFront) {
    why = setting + Length(offset) + " leaves no wood in front of the hole on " + part +
          ": its holes were left out.";
  } else if (off.End) {
    const auto [at, length] = Compared(position, L);
    if (use == THoleUse::LineBoring)
      why = "Line-boring holes past the ends of " + part + " (" + Length(L) + " long) were left out.";
    else if (position < 0 || position > L)
      why = "The " + holes + " at " + at + " from the top are past the end of " + part + " (" + length +
            " long) and were left out.";
    else  // on the part, but the drill would cut through its end
      why = "The " + holes + " at " + at + " from the top sit " +
            (position == 0 || position == L ? "at the end of " : "too near the end of ") + part + " (" + length +
            " long), where they would break out, and were left out.";
  } else {
    why = use == THoleUse::LineBoring
              ? "Line-boring holes in the notches of " + part + " were left out."
              : "The " + holes + " at " + Length(position) + " from the top fall in a notch of " + part +
                    " and were left out.";
  }
  // Say drops repeated text, so every hole of one bad row produces a single message.
  Say(Named() + why);
}

void TDXFForm::Say(const std::string& message) {
  // Exact duplicates are dropped, and the first occurrence keeps its place in the order.
  if (std::find(Messages.begin(), Messages.end(), message) == Messages.end()) Messages.push_back(message);
}

int TDXFForm::RightSideFace() const {
  // A count outside 1-3 never comes from a checked record; read the nearest.
  switch (std::clamp<int>(Cabinet->SectionCount, 1, 3)) {
    case 1:
      return DadoFace::RightSideOneSection;
    case 2:
      return DadoFace::RightSideTwoSections;
    default:
      return DadoFace::RightSideThreeSections;
  }
}

const TMillingPositions& TDXFForm::Placed() const {
  // With no Positions, the routines read a default-constructed set shared by every form.
  static const TMillingPositions kNone{};
  return Positions ? *Positions : kNone;
}

// --- Carcass panels ---

void TDXFForm::MachiningSetUp() {
  const double b = HalfBit();
  // With face frame flag 1, the cuts run half a bit past the front edge (no step, end offset -b);
  // otherwise they stop BlindEndPoint short of it. The start always runs half a bit past the
  // opposite edge. For a Y::FW dado, the far end is W + b with the face frame, or W -
  // BlindEndPoint without it.
  if (*FaceFrameFlag == 1) {
    OutlineStep.Depth = 0;
    MillEndOffset = -b;
  } else {
    OutlineStep.Depth = Cabinet->thk[Machining::BlindEndPoint];
    MillEndOffset = 0;
  }
  MillStartOffset = -b;
}

std::span<const double> TDXFForm::Row(const TCrossDadoRoutine& r) const {
  const TMillingPositions& m = Placed();
  // A negative Row selects the right side's face from the section count.
  const int row = r.Row < 0 ? RightSideFace() : r.Row;
  const double* first = nullptr;
  switch (r.Table) {
    case T::Shelf:
      first = m.ShelfDados[row];
      break;
    case T::Partition:
      first = m.PartitionDados[row];
      break;
    case T::TopBottom:
      first = m.TopBottomDados[row];
      break;
    case T::Divider:
      first = m.DividerDados[row];
      break;
    case T::DrawerDivider:
      first = m.DrawerDividerDados[row];
      break;
  }
  // Count entries starting at First. The PartitionB routine, for example, reads entries 2 and 3 of
  // row 1.
  return {first + r.First, static_cast<std::size_t>(r.Count)};
}

namespace {
// What a cross dado takes, for the message when it does not fit its panel.
std::string CarriedPart(const TCrossDadoRoutine& r, int entry) {
  // `entry` indexes the whole row: partition entry 0 is the partition and later entries are drawer
  // partitions; top/bottom entry 0 is the top and entry 1 the bottom.
  switch (r.Table) {
    case T::Shelf: return "shelf";
    case T::Partition: return entry == 0 ? "partition" : "drawer partition";
    case T::TopBottom: return entry == 0 ? "top" : "bottom";
    case T::Divider: return "divider";
    case T::DrawerDivider: return "drawer divider";
  }
  return "shelf";
}
}  // namespace

void TDXFForm::DrawCrossDados(const TCrossDadoRoutine& r) {
  const bool shelf = r.Table == T::Shelf;
  // Adjustable shelves turn shelf routines into pin holes even when the shelf dado switch is off.
  const bool pins = shelf && MillingOn(MillingItem::ShelvesAdjustable);
  if (!pins && !MillingOn(r.Option)) return;
  const TCabinetRecord& c = *Cabinet;
  const double L = Part->Length, W = Part->Width;
  const double OC = c.thk[Machining::OverCut];
  const double t = c.thk[r.Category];
  const double D = OutlineStep.Depth, e = MillEndOffset, s = MillStartOffset;
  // A half dado only on the bottom rows, and only while the FiftyPercentDado byte is exactly 1.
  const bool half = r.HalfBottom && c.Milling[MillingSwitch::FiftyPercentDado] == 1;
  const std::span<const double> row = Row(r);
  for (std::size_t i = 0; i < row.size(); ++i) {
    const double p = row[i];
    // A zero position means no carried part at that entry.
    if (p == 0) continue;
    // The dado is as wide as the carried part plus the over-cut.
    double w = t + OC;
    double x0 = 0, x1 = 0;
    // Left side (Hl): half the bottom's thickness plus the over-cut, starting OC/2 before L - p.
    if (half && r.X == X::U) {  // Hl
      w = t / 2 + OC;
      x0 = (L - p) - OC / 2;
      x1 = x0 + w;
    } else if (half) {  // Hr
      w = t / 2 + OC;
      x0 = p - w - OC / 2;
      x1 = x0 + w;
    } else {
      // Where the over-cut goes depends on the rule. With t 0.75, OC 0.02, L 30 and p 10, U gives
      // a centre of 20 and a cut from 19.625 to 20.395: the edge toward X = 0 sits at centre - t/2
      // and the whole over-cut lies toward X = L. Dn spans p - t/2 - OC to p + t/2, drawn
      // downward. Rt spans p - t/2 to p + t/2 + OC. Rb spans p - t/2 - OC to p + t/2.
      switch (r.X) {
        case X::U: {
          const double centre = r.FromLeftEnd ? p : L - p;
          x0 = centre - w / 2 + OC / 2;
          x1 = x0 + w;
          break;
        }
        case X::Dn:
          x0 = p + w / 2 - OC / 2;
          x1 = x0 - w;
          break;
        case X::Rt:
          x0 = p - w / 2 + OC / 2;
          x1 = x0 + w;
          break;
        case X::Rb:
          x0 = p - w / 2 - OC / 2;
          x1 = x0 + w;
          break;
      }
    }
    // A shelf-pin pair sits at the cut's x0, with p passed along for the message, and replaces the
    // dado.
    if (pins) {
      DrawHolePair(x0, r.Pins, THoleUse::ShelfPins, p);
      continue;
    }
    const double depth = c.dims[r.DepthItem];
    const std::string what = "The " + CarriedPart(r, r.First + static_cast<int>(i)) + " dado at " + Length(p) +
                             (r.FromLeftEnd ? " from the left" : " from the top");
    // A Y::FW cut runs from half a bit before Y = 0 to the front-edge end at Y = W. A Y::F0 cut
    // mirrors this, running from W + b down to D + e.
    if (r.Y == Y::FW) {
      WriteCut("Dado", depth, {{x0, W - D - e}, {x0, s}, {x1, s}, {x1, W - D - e}}, what);
    } else {
      WriteCut("Dado", depth, {{x0, W - s}, {x0, D + e}, {x1, D + e}, {x1, W - s}}, what);
    }
  }
}

void TDXFForm::ShelfStep(int face, bool rightSide, THolePair order, std::string_view shelfRoutine) {
  // Line boring takes over only when shelves are adjustable and the LineBoreEnable byte is 1.
  // Otherwise the shelf routine draws dados, or a pin pair for each shelf.
  if (MillingOn(MillingItem::ShelvesAdjustable) && Cabinet->Milling[MillingSwitch::LineBoreEnable] == 1)
    LineBore(face, rightSide, order);
  else
    DrawCrossDados(*FindCrossDado(shelfRoutine));
}

// The back's dado or rabbet along a panel, b beyond both ends.
void TDXFForm::BackCuts(TMillRoutine part) {
  const TCabinetRecord& c = *Cabinet;
  const double L = Part->Length, W = Part->Width, s = MillStartOffset;
  const double OC = c.thk[Machining::OverCut];
  // The rabbet is wider than the dado by ScribeBack.
  const double w = c.thk[Category::CabinetBack] + OC, wr = w + Layout->ScribeBack, I = c.dims[Dim::InsetBackCabinet];
  const double depth = c.dims[Dim::RabbetDadoBack];
  // The top receives back cuts only when it is itself let into the sides by a rabbet or a dado.
  const bool topLetIn = MillingOn(MillingItem::RabbetTop) || MillingOn(MillingItem::DadoTop);
  switch (part) {
    case TMillRoutine::MillTop:
      if (MillingOn(MillingItem::RabbetBackFull) && topLetIn)
        WriteCut("Rabbet", depth, {{s, 0}, {L - s, 0}, {L - s, wr}, {s, wr}}, "The back rabbet");
      if (MillingOn(MillingItem::DadoBack) && topLetIn)
        WriteCut("Dado", depth, {{s, I}, {L - s, I}, {L - s, I + w}, {s, I + w}}, "The back dado");
      break;
    case TMillRoutine::MillBottom:
      if (MillingOn(MillingItem::RabbetBackFull))
        WriteCut("Rabbet", depth, {{s, W}, {L - s, W}, {L - s, W - wr}, {s, W - wr}}, "The back rabbet");
      if (MillingOn(MillingItem::DadoBack))
        WriteCut("Dado", depth, {{s, W - I}, {L - s, W - I}, {L - s, W - I - w}, {s, W - I - w}}, "The back dado");
      break;
    default: {  // the sides
      if (MillingOn(MillingItem::DadoBack))
        WriteCut("Dado", depth, {{L - s, I}, {s, I}, {s, I + w}, {L - s, I + w}}, "The back dado");
      // Only the sides take the half back rabbet; the top and bottom react only to the full one.
      if (!MillingOn(MillingItem::RabbetBackFull) && !MillingOn(MillingItem::RabbetBackHalf)) break;
      // The rabbet ends at the bottom: above the kick only where the side
      // runs down beside it; a side standing on a detached base ends at the
      // bottom itself.
      const bool left = part == TMillRoutine::MillLeftSide;
      const bool detachedBase = MillingOn(MillingItem::ToekickDetached) && !SideReachesFloor(left);
      // A detached base drops the kick allowance, so the rabbet ends at the bottom itself.
      const double T0 = c.thk[Category::CabinetTop], K = detachedBase ? 0 : Layout->KickAllowance;
      const double t1 = c.thk[Category::CabinetBottom];
      // With FiftyPercentDado on, a 0.75 bottom reaches 0.5625 into the rabbet's end; otherwise it
      // reaches 0.375.
      const double B = c.Milling[MillingSwitch::FiftyPercentDado] == 1 ? t1 - t1 / 4 : t1 / 2;
      // The left side's rabbet runs from half the top's thickness below X = L down to K + B. The
      // right side's runs from T0/2 up to L - B - K.
      if (left)
        WriteCut("Rabbet", depth, {{L - T0 / 2, 0}, {K + B, 0}, {K + B, wr}, {L - T0 / 2, wr}}, "The back rabbet");
      else
        WriteCut("Rabbet", depth, {{L - B - K, 0}, {T0 / 2, 0}, {T0 / 2, wr}, {L - B - K, wr}}, "The back rabbet");
      break;
    }
  }
}

// --- Line boring and slide holes ---

void TDXFForm::ComputeHoleRowSpan() {
  for (THoleRow& row : HoleRows) {
    // A row with one shelf or none has no span, since the hole step comes from the first two
    // positions.
    if (row.Count < 2) {
      row.Start = row.End = 0;
      continue;
    }
    const double q = row.Positions[1] - row.Positions[0];
    // The span runs from half a step before the first position to three quarters of a step past
    // the last. Positions 10, 14, 18 give q 4, Start 8 and End 21.
    row.Start = row.Positions[0] - q / 2;
    row.End = q / 2 + row.Positions[static_cast<std::size_t>(row.Count - 1)] + q / 4;
  }
}

void TDXFForm::LineBore(int face, bool rightSide, THolePair order) {
  const TMillingPositions& m = Placed();
  const double* shelves = m.ShelfDados[face];
  // Rows are rebuilt for each face and kept afterwards, so HoleRows reflects the last face bored.
  HoleRows = {};
  for (int i = 0; i < 4; ++i) {
    // Entries 0-3 of the face's shelf row fill hole row 0 and entries 4-7 fill row 1; zeros are
    // skipped.
    if (shelves[i] != 0) HoleRows[0].Positions[static_cast<std::size_t>(HoleRows[0].Count++)] = shelves[i];
    if (shelves[i + 4] != 0) HoleRows[1].Positions[static_cast<std::size_t>(HoleRows[1].Count++)] = shelves[i + 4];
  }
  ComputeHoleRowSpan();
  const double L = Part->Length, h = DXF1->HoleSpacing;
  // A row never needs more holes than this; a spacing so small that it
  // would is refused like one of 0.
  constexpr long kMostHoles = 10000;
  for (const THoleRow& row : HoleRows) {
    if (row.Count == 1) {
      // A single shelf gets one pair at its own position: X = p on the right side, or L - p
      // elsewhere.
      DrawHolePair(rightSide ? row.Positions[0] : L - row.Positions[0], order, THoleUse::LineBoring);
      continue;
    }
    if (row.Count < 2) continue;
    // !(h > 0) also rejects NaN. The cap stops a tiny spacing from running millions of steps.
    if (!(h > 0) || (row.End - row.Start) / h > kMostHoles) {
      // Named, so a project run tells which of its cabinets has no line boring.
      const std::string& name = DXF1->DXFName;
      Say("The line-boring rows" + (name.empty() ? std::string() : " of " + name) +
          " were not drawn: the cabinet's \"Hole Spacing\" is 0, less than 0 or too small to step along a row.");
      continue;
    }
    if (rightSide) {
      // A step is drawn only while the next step still fits. With Start 8, End 21 and h 1.25,
      // pairs fall at 8, 9.25 … 19.25, ten in all.
      for (double x = row.Start; x + h <= row.End; x += h) DrawHolePair(x, order, THoleUse::LineBoring);
    } else {
      const double end = L - row.End;
      // The same steps mirrored, going down from L - Start to no lower than L - End.
      for (double x = L - row.Start; x - h >= end; x -= h) DrawHolePair(x, order, THoleUse::LineBoring);
    }
  }
}

void TDXFForm::DrawSlideHoles(std::span<const double> positions, bool rightSide, THolePair order) {
  const double L = Part->Length;
  // As in the cross dados, the right side measures from X = 0 and every other face from X = L;
  // zero entries are skipped.
  for (const double p : positions)
    if (p != 0) DrawHolePair(rightSide ? p : L - p, order, THoleUse::Slides, p);
}

// --- Frame members ---

void TDXFForm::FaceFrameMember(TMillRoutine member) {
  // Without the RabbetDadoFace switch the member gets no cuts. With it, the shared offsets are
  // left set for what is drawn after.
  if (!MillingOn(MillingItem::RabbetDadoFace)) return;
  const TCabinetRecord& c = *Cabinet;
  const double b = HalfBit();
  OutlineStep.Depth = 0;
  MillStartOffset = MillEndOffset = -b;
  const double L = Part->Length, W = Part->Width, Dp = 0, s = -b, e = -b;
  const double OC = c.thk[Machining::OverCut], D = c.dims[Dim::RabbetDadoFace];
  // With Dp 0 and e -b, every cut runs half a bit past the far end and the far edge.
  const double far = L - Dp - e, across = W - Dp - e;
  // A dado lies `offset` below Y = W. A rabbet starts at the edge Y = W itself.
  auto band = [&](double width, double offset, bool dado) {
    if (dado)
      WriteCut("Dado", D, {{far, W - offset}, {s, W - offset}, {s, W - offset - width}, {far, W - offset - width}});
    else
      WriteCut("Rabbet", D, {{far, W}, {s, W}, {s, W - width}, {far, W - width}});
  };
  switch (member) {
    case TMillRoutine::MillTopRail:
      band(c.thk[Category::CabinetTop] + OC, c.dims[Dim::OffsetTopCarcass], MillingOn(MillingItem::DadoTop));
      break;
    case TMillRoutine::MillBottomRail:
      // The bottom rail gets a dado when the bottom is offset, otherwise a rabbet.
      band(c.thk[Category::CabinetBottom] + OC, c.dims[Dim::OffsetCabinetBottom], c.dims[Dim::OffsetCabinetBottom] != 0);
      break;
    case TMillRoutine::MillLeftStile:
    case TMillRoutine::MillRightStile: {
      const bool left = member == TMillRoutine::MillLeftStile;
      // A top that is offset from the end sits in a dado; one flush with it sits in a rabbet.
      const std::string_view topLayer = Layout->TopOffset != 0 ? "Dado" : "Rabbet";
      const double side = c.thk[left ? Category::CabinetSideLeft : Category::CabinetSideRight];
      const bool scribe = MillingOn(left ? MillingItem::ScribeLeft : MillingItem::ScribeRight);
      // A scribe moves the side's cut in from the edge, so it is widened by the scribe and drawn
      // as a dado.
      const double ws = scribe ? (side + c.dims[left ? Dim::ScribeLeft : Dim::ScribeRight]) + OC : side + OC;
      WriteCut(scribe ? "Dado" : "Rabbet", D, {{far, W}, {s, W}, {s, W - ws}, {far, W - ws}});
      const double wt = c.thk[Category::CabinetTop] + OC, wb = c.thk[Category::CabinetBottom] + OC;
      if (left) {
        const double T0 = 0 + Layout->TopOffset;
        WriteCut(topLayer, D, {{T0, s}, {T0, across}, {T0 + wt, across}, {T0 + wt, s}});
        // The left stile counts from X = 0 and the right from X = L: the top sits TopOffset from
        // that end, and the bottom dado sits RailFaceBottomWidth back from the opposite end, less
        // the bottom's offset.
        const double B = (0 + L) - c.dims[Dim::RailFaceBottomWidth] + c.dims[Dim::OffsetCabinetBottom];
        WriteCut("Dado", D, {{B, s}, {B, across}, {B + wb, across}, {B + wb, s}});
      } else {
        const double T0 = L - Layout->TopOffset;
        WriteCut(topLayer, D, {{T0, s}, {T0, across}, {T0 - wt, across}, {T0 - wt, s}});
        const double B = (0 + c.dims[Dim::RailFaceBottomWidth]) - c.dims[Dim::OffsetCabinetBottom];
        WriteCut("Dado", D, {{B, s}, {B, across}, {B - wb, across}, {B - wb, s}});
      }
      break;
    }
    default:
      break;
  }
}

void TDXFForm::MillSideFrame(const TSideFrameMember& member) {
  // Only a raised side on that frame is machined.
  if (!PartsOn(member.RightFrame ? PartsItem::RaisedCabinetRightSide : PartsItem::RaisedCabinetLeftSide)) return;
  const double b = HalfBit();
  // Only a front stile without a face frame stops blind at the front edge; every other member's
  // cuts run through.
  if (member.FrontStile && *FaceFrameFlag != 1) {
    OutlineStep.Depth = Cabinet->thk[Machining::BlindEndPoint];
    MillEndOffset = 0;
  } else {
    OutlineStep.Depth = 0;
    MillEndOffset = -b;
  }
  MillStartOffset = -b;
  // A stile drills at its own side's hole positions, for its own file only:
  // parts drawn after it keep the cabinet's.
  TDXF& dxf = *DXF1;
  const double front = dxf.HoleFront, back = dxf.HoleBack;
  // The side's own hole positions apply to a stile only; the saved values are restored after its
  // features, so later parts use the cabinet's.
  if (member.Stile) {
    dxf.HoleFront = member.RightFrame ? Layout->RightSideHoleFront : Layout->LeftSideHoleFront;
    dxf.HoleBack = member.RightFrame ? Layout->RightSideHoleBack : Layout->LeftSideHoleBack;
  }
  for (TFrameFeature f : member.Features) DrawFrameFeature(f);
  dxf.HoleFront = front;
  dxf.HoleBack = back;
}

void TDXFForm::DrawFrameFeature(TFrameFeature f) {
  using F = TFrameFeature;
  const TMillingPositions& m = Placed();
  const TCabinetRecord& c = *Cabinet;
  const double L = Part->Length, W = Part->Width;
  const double Dp = OutlineStep.Depth, e = MillEndOffset, s = MillStartOffset;
  const double OC = c.thk[Machining::OverCut];
  // `along` and `across` are the far ends of a cut: past the edge by half a bit when it runs
  // through, or short of it by the blind depth.
  const double along = L - Dp - e, across = W - Dp - e;
  const double t0 = c.thk[Category::CabinetTop], t1 = c.thk[Category::CabinetBottom], t4 = c.thk[Category::CabinetBack], t8 = c.thk[Category::CabinetShelves],
               t13 = c.thk[Category::PartitionsDividers];
  // Across a stile: the right frame counts from its top end at X = 0 and
  // puts the cut below c, the left frame from X = L and puts it above.
  auto crossRight = [&](double x, double w, double depth) {
    WriteCut("Dado", depth, {{x, across}, {x, s}, {x - w, s}, {x - w, across}});
  };
  auto crossLeft = [&](std::string_view layer, double x, double w, double depth) {
    WriteCut(layer, depth, {{x, across}, {x, s}, {x + w, s}, {x + w, across}});
  };
  switch (f) {
    case F::RightFramePartitionDados:
    case F::LeftFramePartitionDados: {
      if (!MillingOn(MillingItem::DadoPartitions)) break;
      const bool right = f == F::RightFramePartitionDados;
      const double* row = m.PartitionDados[right ? RightSideFace() : DadoFace::LeftSide];
      const double w = t13 + OC, depth = c.dims[Dim::DadoPartition];
      for (int i = 0; i < 5; ++i) {
        const double P = row[i];
        if (P == 0) continue;
        // The right frame counts from X = 0 and cuts from P + t/2 down to P - t/2 - OC. The left
        // frame counts from X = L and cuts from L - P - t/2 up to L - P + t/2 + OC.
        if (right)
          crossRight(((t13 + OC) / 2 + P) - OC / 2, w, depth);
        else
          crossLeft("Dado", (L - P - (t13 + OC) / 2) + OC / 2, w, depth);
      }
      break;
    }
    case F::RightFrontStileShelfDados:
    case F::RightRearStileShelfDados:
    case F::LeftFrontStileShelfDados:
    case F::LeftRearStileShelfDados: {
      const bool right = f == F::RightFrontStileShelfDados || f == F::RightRearStileShelfDados;
      const bool front = f == F::RightFrontStileShelfDados || f == F::LeftFrontStileShelfDados;
      const bool holes = MillingOn(MillingItem::ShelvesAdjustable);
      if (!holes && !MillingOn(MillingItem::DadoShelves)) break;
      const double* row = m.ShelfDados[right ? RightSideFace() : DadoFace::LeftSide];
      const double w = t8 + OC, depth = c.dims[Dim::DadoShelf];
      for (int i = 0; i < 8; ++i) {
        const double P = row[i];
        if (P == 0) continue;
        const double x = right ? ((t8 + OC) / 2 + P) - OC / 2 : (L - P - (t8 + OC) / 2) + OC / 2;
        // In pin mode x is the dado's edge. The front stile measures HoleFront from Y = W; the
        // rear stile measures HoleBack from Y = 0 as the second hole.
        if (holes)
          PlaceHole(x, front ? DXF1->HoleFront : DXF1->HoleBack, front, !front, THoleUse::ShelfPins, P);
        else if (right)
          crossRight(x, w, depth);
        else
          crossLeft("Dado", x, w, depth);
      }
      break;
    }
    case F::RightFrontStileTopDado:
    case F::RightRearStileTopDado:
    case F::LeftFrontStileTopDado:
    case F::LeftRearStileTopDado: {
      // Both frames are gated on the left entry [0][0]. The right frame then places its dado from
      // [1][0].
      if (!MillingOn(MillingItem::DadoTop) || m.TopBottomDados[0][0] == 0) break;
      const bool right = f == F::RightFrontStileTopDado || f == F::RightRearStileTopDado;
      const double w = t0 + OC;
      const double x = right ? (m.TopBottomDados[1][0] - (t0 + OC) / 2) + OC / 2
                             : (L - m.TopBottomDados[0][0] - (t0 + OC) / 2) + OC / 2;
      crossLeft("Dado", x, w, c.dims[Dim::DadoTopBottom]);
      break;
    }
    case F::RightFrontStileTopRabbet:
    case F::RightRearStileTopRabbet:
      // The right frame's top is at X = 0; the left frame's, below, is at X = L.
      if (MillingOn(MillingItem::RabbetTop)) crossLeft("Rabbet", 0, t0 + OC, c.dims[Dim::RabbetTop]);
      break;
    case F::LeftFrontStileTopRabbet:
    case F::LeftRearStileTopRabbet:
      if (MillingOn(MillingItem::RabbetTop)) {
        const double w = t0 + OC;
        WriteCut("Rabbet", c.dims[Dim::RabbetTop], {{L, across}, {L, s}, {L - w, s}, {L - w, across}});
      }
      break;
    case F::RightFrontStileBottomDado:
    case F::RightRearStileBottomDado:
      if (MillingOn(MillingItem::DadoRabbetBottom) && m.TopBottomDados[1][1] != 0)
        crossRight(((t1 + OC) / 2 + m.TopBottomDados[1][1]) - OC / 2, t1 + OC, c.dims[Dim::DadoTopBottom]);
      break;
    case F::LeftFrontStileBottomDado:
    case F::LeftRearStileBottomDado:
      if (MillingOn(MillingItem::DadoRabbetBottom)) {
        // On the left frame the bottom dado is placed from the bottom rail's width, not from the
        // position table.
        const double h = BottomRailWidth - c.dims[Dim::OffsetCabinetBottom], w = t1 + OC;
        WriteCut("Dado", c.dims[Dim::DadoTopBottom], {{h, s}, {h, across}, {h - w, across}, {h - w, s}});
      }
      break;
    case F::LeftRearStileBackRabbet:
    case F::RightRearStileBackRabbet:
      if (MillingOn(MillingItem::RabbetBackFull) || MillingOn(MillingItem::RabbetBackHalf)) {
        const double w = t4 + OC;
        // The back's rabbet and dado run along the rear stile at Y = 0, or at the back's inset.
        WriteCut("Rabbet", c.dims[Dim::RabbetDadoBack], {{s, 0}, {along, 0}, {along, 0 + w}, {s, 0 + w}});
      }
      break;
    case F::LeftRearStileBackDado:
    case F::RightRearStileBackDado:
      if (MillingOn(MillingItem::DadoBack)) {
        const double i = c.dims[Dim::InsetBackCabinet], w = t4 + OC;
        WriteCut("Dado", c.dims[Dim::RabbetDadoBack], {{along, i}, {s, i}, {s, i + w}, {along, i + w}});
      }
      break;
    case F::LeftTopRailTopDado:
    case F::RightTopRailTopDado:
      if (MillingOn(MillingItem::DadoTop) && m.TopBottomDados[0][0] != 0) {
        const double P = m.TopBottomDados[0][0], w = t0 + OC;
        // The top rail holds the top's dado across its width, P measured down from Y = W.
        const double y = W - ((P - (t0 + OC) / 2) + OC / 2);
        WriteCut("Dado", c.dims[Dim::DadoTopBottom], {{s, y}, {along, y}, {along, y - w}, {s, y - w}});
      }
      break;
    case F::LeftTopRailTopRabbet:
    case F::RightTopRailTopRabbet:
      if (MillingOn(MillingItem::RabbetTop)) {
        const double w = t0 + OC;
        WriteCut("Rabbet", c.dims[Dim::RabbetTop], {{s, W}, {along, W}, {along, W - w}, {s, W - w}});
      }
      break;
    case F::LeftBottomRailBottomDado:
    case F::RightBottomRailBottomDado:
      if (MillingOn(MillingItem::DadoRabbetBottom)) {
        const double h = BottomRailWidth - c.dims[Dim::OffsetCabinetBottom], w = t1 + OC;
        WriteCut("Dado", c.dims[Dim::DadoTopBottom], {{s, h}, {along, h}, {along, h - w}, {s, h - w}});
      }
      break;
  }
}

// --- Toe kick and the bottom's reverse side ---

void TDXFForm::ToekickEndRabbets() {
  const TCabinetRecord& c = *Cabinet;
  const double b = HalfBit();
  // The start offset is shared state, and it is set here for the calls that follow.
  MillStartOffset = -b;
  const double L = Part->Length, W = Part->Width, n = ToekickNotchDepth, s = MillStartOffset;
  const double OC = c.thk[Machining::OverCut], depth = c.dims[Dim::RabbetToekick];
  const bool detached = MillingOn(MillingItem::ToekickDetached);
  // The rabbet ends half a bit past the edge as OutlineToekickA notched it, so ToekickNotchDepth
  // must come from that call.
  const double top = (W - n) + b;
  if (MillingOn(MillingItem::RabbetToekickLeft)) {
    // On a detached kick the rabbet takes the kick's own thickness; otherwise the side's.
    const double wl = (detached ? c.thk[Category::CabinetToekick] : c.thk[Category::CabinetSideLeft]) + OC;
    WriteCut("Rabbet", depth, {{0, top}, {wl, top}, {wl, s}, {0, s}}, "The left end rabbet");
  }
  if (MillingOn(MillingItem::RabbetToekickRight)) {
    const double wr = (detached ? c.thk[Category::CabinetToekick] : c.thk[Category::CabinetSideRight]) + OC;
    WriteCut("Rabbet", depth, {{L, s}, {L, top}, {L - wr, top}, {L - wr, s}}, "The right end rabbet");
  }
}

void TDXFForm::BottomHalfDado() {
  const TCabinetRecord& c = *Cabinet;
  const double L = Part->Length, W = Part->Width, b = HalfBit();
  const double g = c.dims[Dim::DadoTopBottom], depth = c.thk[Category::CabinetBottom] / 2;
  // Two bands g wide, at X L-g..L and X 0..g, each running from half a bit below Y = 0 to half a
  // bit past W and half the bottom's thickness deep.
  WriteCut("Dado", depth, {{L - g, W + b}, {L - g, 0 - b}, {(L - g) + g, 0 - b}, {(L - g) + g, W + b}},
           "The half dado");
  WriteCut("Dado", depth, {{0 + g, W + b}, {0 + g, 0 - b}, {(0 + g) - g, 0 - b}, {(0 + g) - g, W + b}},
           "The half dado");
}

// --- The routines by name ---

void TDXFForm::Mill(TMillRoutine routine) {
  using M = TMillRoutine;
  const TMillingPositions& m = Placed();
  auto dados = [&](std::string_view name) { DrawCrossDados(*FindCrossDado(name)); };
  auto one = [](const double& entry) { return std::span<const double>(&entry, 1); };
  switch (routine) {
    case M::MillLeftSide:
      // Setup runs before the raised-side test, so the offsets are set even when the side is left
      // uncut.
      MachiningSetUp();
      if (PartsOn(PartsItem::RaisedCabinetLeftSide)) return;
      dados("DrawBottomDadoLeftSide");
      ShelfStep(DadoFace::LeftSide, false, THolePair::FW, "DrawShelfDadosLeftSide");
      dados("DrawPartitionDadosLeftSide");
      dados("DrawTopDadoLeftSide");
      BackCuts(routine);
      // A top rabbet at the side's top end: X = L on the left side, X = 0 on the right, cut the
      // same way as the dados.
      if (MillingOn(MillingItem::RabbetTop)) {
        const double L = Part->Length, W = Part->Width, w = Cabinet->thk[Category::CabinetTop] + Cabinet->thk[Machining::OverCut];
        const double top = W - OutlineStep.Depth - MillEndOffset, s = MillStartOffset;
        WriteCut("Rabbet", Cabinet->dims[Dim::RabbetTop], {{L, top}, {L, s}, {L - w, s}, {L - w, top}}, "The top rabbet");
      }
      return;
    case M::MillRightSide:
      MachiningSetUp();
      if (PartsOn(PartsItem::RaisedCabinetRightSide)) return;
      dados("DrawBottomDadoRightSide");
      ShelfStep(RightSideFace(), true, THolePair::FW, "DrawShelfDadosRightSide");
      dados("DrawPartitionDadosRightSide");
      dados("DrawTopDadoRightSide");
      BackCuts(routine);
      if (MillingOn(MillingItem::RabbetTop)) {
        const double W = Part->Width, w = Cabinet->thk[Category::CabinetTop] + Cabinet->thk[Machining::OverCut];
        const double top = W - OutlineStep.Depth - MillEndOffset, s = MillStartOffset;
        WriteCut("Rabbet", Cabinet->dims[Dim::RabbetTop], {{0, top}, {0, s}, {w, s}, {w, top}}, "The top rabbet");
      }
      return;
    case M::MillDividerALeftFace:
      MachiningSetUp();
      ShelfStep(DadoFace::DividerALeft, false, THolePair::F0Rows, "DrawShelfDadosDividerALeftFace");
      dados("DrawPartitionDadosDividerALeftFace");
      return;
    case M::MillDividerARightFace:
      MachiningSetUp();
      ShelfStep(DadoFace::DividerARight, false, THolePair::FW, "DrawShelfDadosDividerARightFace");
      dados("DrawPartitionDadosDividerARightFace");
      return;
    case M::MillDividerBLeftFace:
      MachiningSetUp();
      ShelfStep(DadoFace::DividerBLeft, false, THolePair::F0Rows, "DrawShelfDadosDividerBLeftFace");
      dados("DrawPartitionDadosDividerBLeftFace");
      return;
    case M::MillDividerBRightFace:
      MachiningSetUp();
      ShelfStep(DadoFace::DividerBRight, false, THolePair::FW, "DrawShelfDadosDividerBRightFace");
      dados("DrawPartitionDadosDividerBRightFace");
      return;
    case M::MillTop:
      MachiningSetUp();
      dados("DrawDividerDadosTop");
      dados("DrawDrawerDividerDadosTop");
      BackCuts(routine);
      return;
    case M::MillBottom:
      MachiningSetUp();
      dados("DrawDividerDadosBottom");
      BackCuts(routine);
      return;
    case M::MillPartitionA:
    case M::MillPartitionB:
    case M::MillPartitionC: {
      MachiningSetUp();
      static constexpr std::string_view kPartition[] = {"DrawDrawerDividerDadosPartitionA",
                                                        "DrawDrawerDividerDadosPartitionB",
                                                        "DrawDrawerDividerDadosPartitionC"};
      // PartitionA, B and C are consecutive enumerators, so the offset picks the matching routine.
      dados(kPartition[static_cast<int>(routine) - static_cast<int>(M::MillPartitionA)]);
      return;
    }
    case M::DrawSlideHolesLeftSide:
      DrawSlideHoles(m.SlidePositions[SlideFace::LeftSide], false, THolePair::FW);
      DrawSlideHoles(one(m.PartitionSlideLeft), false, THolePair::FW);
      return;
    case M::DrawSlideHolesRightSide:
      DrawSlideHoles(m.SlidePositions[SlideFace::RightSide], true, THolePair::FW);
      DrawSlideHoles(one(m.PartitionSlideRight), true, THolePair::FW);
      return;
    case M::DrawSlideHolesDividerALeftFace:
    case M::DrawSlideHolesDividerARightFace:
    case M::DrawSlideHolesDividerBLeftFace:
    case M::DrawSlideHolesDividerBRightFace: {
      // k 0-3 selects the face at DividerALeft + k. Even k, the left faces, measure from Y = 0;
      // odd k measure from Y = W.
      const int k = static_cast<int>(routine) - static_cast<int>(M::DrawSlideHolesDividerALeftFace);
      const THolePair order = k % 2 == 0 ? THolePair::F0Slides : THolePair::FW;
      DrawSlideHoles(m.SlidePositions[SlideFace::DividerALeft + k], false, order);
      DrawSlideHoles(one(m.PartitionSlideDividers[k]), false, order);
      return;
    }
    case M::DrawSlideHolesDrawerDivider1LeftFace:
    case M::DrawSlideHolesDrawerDivider1RightFace:
    case M::DrawSlideHolesDrawerDivider2LeftFace:
    case M::DrawSlideHolesDrawerDivider2RightFace: {
      const int k = static_cast<int>(routine) - static_cast<int>(M::DrawSlideHolesDrawerDivider1LeftFace);
      // Clamped so the section always indexes 0-2.
      const int section = std::clamp<int>(DrawerDividerSection, 1, 3);
      DrawSlideHoles(one(m.PartitionSlideDrawerDividers[k][section - 1]), false,
                     k % 2 == 0 ? THolePair::F0Slides : THolePair::FW);
      return;
    }
    case M::MillTopRail:
    case M::MillBottomRail:
    case M::MillLeftStile:
    case M::MillRightStile:
      FaceFrameMember(routine);
      return;
    case M::MillLeftSideTopRail:
    case M::MillLeftSideBottomRail:
    case M::MillLeftSideLeftStile:
    case M::MillLeftSideRightStile:
    case M::MillRightSideTopRail:
    case M::MillRightSideBottomRail:
    case M::MillRightSideLeftStile:
    case M::MillRightSideRightStile:
      // Each dispatcher appears once in the table, so exactly one member is milled.
      for (const TSideFrameMember& member : SideFrameMembers())
        if (member.Dispatcher == routine) MillSideFrame(member);
      return;
    case M::DrawToekickEndRabbets:
      ToekickEndRabbets();
      return;
    case M::DrawBottomHalfDado:
      BottomHalfDado();
      return;
    // Count is no routine and draws nothing.
    case M::Count:
      return;
  }
}

}  // namespace trevona
