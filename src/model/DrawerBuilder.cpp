/*
 * Sizes and places the cubes of the 21 drawer positions in kPositions (nine upper, twelve lower),
 * ten members each: the face, the box's front, back, sides and bottom, and the raised face's frame
 * rails and stiles. A named procedure reaches its member through RunDrawerProcedure or a plugged
 * closure, then SizeDrawerMember and Run. Lower faces advance the slot stack kept in the layout
 * (DrawerStackPrev, DrawerStackTop, DrawerSlotHeight), and every later member of that slot reads
 * it. So each lower face must run before its box and frame members, and slots 1 to 4 of a section
 * must run in order. Frame members copy the stored face cube, so the face also goes first.
 */
#include "model/DrawerBuilder.h"

#include <vector>

#include "model/CabinetRebuild.h"
#include "model/CabinetScene.h"
#include "platform/scene/Scene.h"

namespace trevona {

namespace {

using scene::TCube;
using L = TSlotLeft;

// clang-format off
constexpr std::array<TDrawerPosition, 21> kPositions = {{
//  suffix  n  sec upper  box face open  M  left          index
  {"1AP",   1, 0, true,   24, 45, -1,   0, L::LStile,   12},
  {"2AP",   2, 0, true,   25, 46, -1,   0, L::DwMull1,  13},
  {"3AP",   3, 0, true,   26, 47, -1,   0, L::DwMull2,  14},
  {"1BP",   1, 1, true,   27, 48, -1,   0, L::MullionA, 15},
  {"2BP",   2, 1, true,   28, 49, -1,   0, L::DwMull1,  16},
  {"3BP",   3, 1, true,   29, 50, -1,   0, L::DwMull2,  17},
  {"1CP",   1, 2, true,   30, 51, -1,   1, L::MullionB, 18},
  {"2CP",   2, 2, true,   31, 52, -1,   1, L::DwMull1,  19},
  {"3CP",   3, 2, true,   32, 53, -1,   1, L::DwMull2,  20},
  {"1A",    1, 0, false,  12, 33, 14,   0, L::LStile,    0},
  {"2A",    2, 0, false,  13, 34, 15,   0, L::LStile,    1},
  {"3A",    3, 0, false,  14, 35, 16,   0, L::LStile,    2},
  {"4A",    4, 0, false,  15, 36, 17,   0, L::LStile,    3},
  {"1B",    1, 1, false,  16, 37, 18,   0, L::MullionA,  4},
  {"2B",    2, 1, false,  17, 38, 19,   0, L::MullionA,  5},
  {"3B",    3, 1, false,  18, 39, 20,   0, L::MullionA,  6},
  {"4B",    4, 1, false,  19, 40, 21,   0, L::MullionA,  7},
  {"1C",    1, 2, false,  20, 41, 22,   1, L::MullionB,  8},
  {"2C",    2, 2, false,  21, 42, 23,   1, L::MullionB,  9},
  {"3C",    3, 2, false,  22, 43, 24,   1, L::MullionB, 10},
  {"4C",    4, 2, false,  23, 44, 25,   1, L::MullionB, 11},
}};
// clang-format on

bool On(std::uint8_t b) { return b == 1; }

// The one narrowing from double to float for a value stored into a cube.
void Store(float& field, double v) { field = static_cast<float>(v); }

// The cubes of one drawer.
struct TDrawerCubes {
  // References into the scene's per-drawer arrays at the position's Index, so every store goes
  // straight into the scene.
  TCube& Face;
  TCube& Front;
  TCube& Back;
  TCube& LSide;
  TCube& RSide;
  TCube& Bott;
  TCube& TFRail;
  TCube& BFRail;
  TCube& RFStile;
  TCube& LFStile;
};

TDrawerCubes Cubes(const TCabinetScene& s, int i) {
  return {*s.DrawerFace[i], *s.Front[i], *s.Back[i],   *s.DrawerLSide[i], *s.DrawerRSide[i],
          *s.Bott[i],       *s.TFRail[i], *s.BFRail[i], *s.RFStile[i],     *s.LFStile[i]};
}

// ---- the drawer's slot --------------------------------------------------------

// How many drawers the slot's area holds (section block byte 1 or 18).
int AreaCount(const TDrawerBuild& b, const TDrawerPosition& p) {
  // Upper slots count against the area's upper-drawer byte, lower slots against its lower-drawer
  // byte.
  const std::uint8_t* blk = b.Cabinet.Block(p.Section);
  return p.Upper ? blk[SectionByte::UpperDrawers] : blk[SectionByte::LowerDrawers];
}

// The underside of the top rail: the top of the face-frame opening.
double OpeningTop(const TDrawerBuild& b, const TDrawerPosition& p) {
  // Half the mullion's height, less half the difference of top and bottom rail widths, less half
  // the top thickness. For example, with mullion 30, rails 2 and 1.5 and thickness 0.75 this gives
  // 15 − 0.25 − 0.375 = 14.375.
  const TCube& m = *b.Scene.Mullion[p.OpeningMullion];
  return double(m.CubeHeight) / 2 - (double(b.Scene.TRail->CubeWidth) - double(b.Scene.BRail->CubeWidth)) / 2 -
         b.Layout.TopOnSidesThickness / 2;
}

const TCube& LeftMember(const TDrawerBuild& b, const TDrawerPosition& p) {
  // Upper drawers 2 and 3 start at the section's door mullions, two per section (Section × 2 and
  // Section × 2 + 1).
  switch (p.Left) {
    case L::LStile: return *b.Scene.LStile;
    case L::MullionA: return *b.Scene.Mullion[0];
    case L::MullionB: return *b.Scene.Mullion[1];
    case L::DwMull1: return *b.Scene.DwMull[p.Section * 2];
    case L::DwMull2: return *b.Scene.DwMull[p.Section * 2 + 1];
  }
  // Reached only for a value outside the enumerators.
  return *b.Scene.LStile;
}

// Scene Z of the slot's left (+Z) edge.
double LeftEdge(const TDrawerBuild& b, const TDrawerPosition& p) {
  const TCube& r = LeftMember(b, p);
  // The −Z face of the member on the slot's left is the slot's +Z edge.
  return double(r.Position.z) - double(r.CubeWidth) / 2;
}

// How far below the opening top the slot starts. A lower slot below the
// first also lies under the mid rails between the slots above it.
double SlotOffset(const TDrawerBuild& b, const TDrawerPosition& p) {
  // Upper slots start at the opening top; lower ones read the stack that TakeLowerSlot left for
  // this slot.
  if (p.Upper) return 0;
  if (p.N == 1) return b.Layout.DrawerStackTop;
  double offset = b.Layout.DrawerStackPrev;
  // Mid rails of the section sit at MidRail[Section × 4 + k]. For slot 3 this adds rails k = 0 and
  // 1 to DrawerStackPrev.
  for (int k = 0; k < p.N - 1; ++k) offset += b.Scene.MidRail[p.Section * 4 + k]->CubeWidth;
  return offset;
}

double SlotHeight(const TDrawerBuild& b, const TDrawerPosition& p) {
  // For lower slots this is the height TakeLowerSlot just set, so it is only this slot's value
  // while the slot is the latest one taken.
  return p.Upper ? b.Layout.UpperOpeningHeight[p.Section] : b.Layout.DrawerSlotHeight;
}

double SlotWidth(const TDrawerBuild& b, const TDrawerPosition& p) {
  return p.Upper ? b.Layout.UpperDrawerWidth[p.Section][p.N - 1] : b.Layout.SectionWidth[p.Section];
}

// ---- faces ------------------------------------------------------------------

// Takes the lower slot: its stack position and its opening height.
void TakeLowerSlot(TDrawerBuild& b, const TDrawerPosition& p) {
  // Layout fields are written here, not only read.
  TCabinetLayout& lay = b.Layout;
  const int s = p.Section;
  if (p.N == 1) {
    // Slot 1 restarts the stack: below the partition opening and its rail when the section has a
    // partition, otherwise at 0.
    const double top =
        lay.HasPartition[s] == 1 ? lay.UpperOpeningHeight[s] + double(b.Scene.PRail[s]->CubeWidth) : 0.0;
    lay.DrawerStackPrev = top;
    lay.DrawerStackTop = top;
  } else {
    // Must run before DrawerSlotHeight is overwritten below, since it adds the previous slot's
    // height.
    lay.DrawerStackPrev += lay.DrawerSlotHeight;  // still the slot above
  }
  // Slots numbered below FirstEqualOpening use their own dimension, the rest share the equal
  // height. For example, with FirstEqualOpening 3, drawers 1 and 2 take their dims and drawers 3
  // and 4 take EqualOpeningHeight.
  lay.DrawerSlotHeight = p.N < lay.FirstEqualOpening[s] ? b.Cabinet.dims[p.OpeningDim] : lay.EqualOpeningHeight[s];
}

// The face's CubeWidth is its vertical extent and CubeHeight its extent across.
void SizeFaceAndY(TDrawerBuild& b, const TDrawerPosition& p, TCube& face, double h, double w) {
  const TCabinetLayout& lay = b.Layout;
  Store(face.CubeWidth, h + lay.DrawerFaceAllowanceH - lay.DrawerFrameRails);
  Store(face.CubeHeight, w + lay.DrawerFaceAllowanceW - lay.DrawerFrameStiles);
  // Uses the float width just stored, so the centre matches the stored size.
  face.SetPosition(1, OpeningTop(b, p) - SlotOffset(b, p) - double(face.CubeWidth) / 2 + lay.DrawerFaceOverlayH -
                          lay.DrawerFrameRails / 2);
}

// Sets X from the face depth and Z at the slot's centre across.
void PlaceFaceXZ(TDrawerBuild& b, const TDrawerPosition& p, TCube& face, double w) {
  const TCabinetLayout& lay = b.Layout;
  // A raised face's panel sits in the middle of the frame's thickness.
  const double t = On(b.Cabinet.Parts[PartsItem::RaisedDrawerFace]) ? b.Cabinet.thk[Category::DrawerFaceFrame] : double(face.CubeDepth);
  // A flat face uses its own depth here.
  face.SetPosition(0, lay.FaceDepth / 2 + t / 2 - lay.DrawerFaceInsetDepth);
  face.SetPosition(2, LeftEdge(b, p) - w / 2);
}

void SizeFace(TDrawerBuild& b, const TDrawerPosition& p, const TDrawerCubes& c) {
  TCube& face = c.Face;
  if (p.Upper) {
    // An upper face is hidden when its Parts item is off or the area holds fewer drawers than N;
    // its slot needs no stacking.
    if (!On(b.Cabinet.Parts[p.FaceItem]) || AreaCount(b, p) < p.N) {
      face.Visible = false;
      return;
    }
    const double w = SlotWidth(b, p);
    // Position X before Y here; the order of the stores changes no value.
    SizeFaceAndY(b, p, face, SlotHeight(b, p), w);
    PlaceFaceXZ(b, p, face, w);
    face.Visible = true;
    return;
  }
  // The stack and DrawerOpeningHeight are left untouched for a slot the area does not hold.
  if (AreaCount(b, p) < p.N) {
    face.Visible = false;
    return;
  }
  // The slot is taken before the face item is checked, so later slots still stack below a pull-out
  // shelf or open opening.
  TakeLowerSlot(b, p);
  const double w = SlotWidth(b, p);
  SizeFaceAndY(b, p, face, b.Layout.DrawerSlotHeight, w);
  b.Layout.DrawerOpeningHeight[p.Section][p.N - 1] = b.Layout.DrawerSlotHeight;
  // A pull-out shelf or an open opening takes its slot without a face.
  if (!On(b.Cabinet.Parts[p.FaceItem])) {
    // A hidden lower face keeps its new size and Y, but its X and Z are left as they were.
    face.Visible = false;
    return;
  }
  PlaceFaceXZ(b, p, face, w);
  face.Visible = true;
}

// ---- box ----------------------------------------------------------------------

bool BoxGate(const TDrawerBuild& b, const TDrawerPosition& p, TCube& member) {
  // Hides the member and stops when the area lacks the slot or the box item is not exactly 1.
  if (AreaCount(b, p) < p.N || !On(b.Cabinet.Parts[p.BoxItem])) {
    member.Visible = false;
    return false;
  }
  return true;
}

// The box's upper edge and its front face.
double BoxTop(const TDrawerBuild& b, const TDrawerPosition& p) {
  // The top of the box, half the height trim below the slot's top.
  return OpeningTop(b, p) - SlotOffset(b, p) - b.Cabinet.dims[Dim::DrawerBoxHeightTrim] / 2;
}
// The box's front plane, at the face depth's front less the face inset.
double BoxFront(const TDrawerBuild& b) { return b.Layout.FaceDepth / 2 - b.Layout.DrawerFaceInsetDepth; }

// Front and back stand between the sides and lose their own raise at the
// lower edge; the sides run the whole box length.
void SizeBoxEnd(TDrawerBuild& b, const TDrawerPosition& p, const TDrawerCubes& c, bool front) {
  TCube& o = front ? c.Front : c.Back;
  if (!BoxGate(b, p, o)) return;
  const TCabinetLayout& lay = b.Layout;
  const double trim = b.Cabinet.dims[Dim::DrawerBoxHeightTrim];
  const double depth = b.Cabinet.dims[Dim::DrawerDepth];
  const double slider = b.Cabinet.dims[Dim::DrawerSlider];
  const double raise = front ? lay.DrawerFrontRaise : lay.DrawerBackRaise;
  const double w = SlotWidth(b, p);
  Store(o.CubeWidth, SlotHeight(b, p) - trim - raise - lay.DrawerBoxRaise);
  // The box's inner width between the sliders and the sides, using the sides' template thickness.
  Store(o.CubeHeight, w - 2 * slider - double(c.LSide.CubeDepth) - double(c.RSide.CubeDepth));
  const double d = o.CubeDepth;
  // For depth 20, thickness 0.5 and BoxFront 10, the front's centre is 9.75 and the back's is
  // −9.75.
  o.SetPosition(0, front ? BoxFront(b) - d / 2 : BoxFront(b) - depth + d / 2);
  o.SetPosition(1, BoxTop(b, p) - double(o.CubeWidth) / 2);
  o.SetPosition(2, LeftEdge(b, p) - w / 2);
  o.Visible = true;
}

void SizeBoxSide(TDrawerBuild& b, const TDrawerPosition& p, const TDrawerCubes& c, bool left) {
  TCube& o = left ? c.LSide : c.RSide;
  if (!BoxGate(b, p, o)) return;
  const double trim = b.Cabinet.dims[Dim::DrawerBoxHeightTrim];
  const double depth = b.Cabinet.dims[Dim::DrawerDepth];
  const double slider = b.Cabinet.dims[Dim::DrawerSlider];
  Store(o.CubeWidth, SlotHeight(b, p) - trim - b.Layout.DrawerBoxRaise);
  Store(o.CubeHeight, depth);
  const double d = o.CubeDepth;
  // Sides run the full drawer depth back from BoxFront.
  o.SetPosition(0, BoxFront(b) - depth / 2);
  o.SetPosition(1, BoxTop(b, p) - double(o.CubeWidth) / 2);
  const double edge = LeftEdge(b, p);
  // Each side stands one slider in from its slot edge. The right edge is LeftEdge − SlotWidth.
  o.SetPosition(2, left ? edge - slider - d / 2 : edge - SlotWidth(b, p) + slider + d / 2);
  o.Visible = true;
}

// The bottom lies in the members' grooves or, without a bottom dado, under
// the whole box; its lower face is DrawerBottomOffset above the sides' lower
// edge.
void SizeBott(TDrawerBuild& b, const TDrawerPosition& p, const TDrawerCubes& c) {
  TCube& o = c.Bott;
  if (!BoxGate(b, p, o)) return;
  const TCabinetLayout& lay = b.Layout;
  const double depth = b.Cabinet.dims[Dim::DrawerDepth];
  const double slider = b.Cabinet.dims[Dim::DrawerSlider];
  const double front = c.Front.CubeDepth, back = c.Back.CubeDepth;
  const double w = SlotWidth(b, p);
  // The bottom's width is the inner box width plus the side trim, and its length is the depth
  // between front and back plus the trims.
  Store(o.CubeWidth,
        w - 2 * slider - double(c.LSide.CubeDepth) - double(c.RSide.CubeDepth) + lay.DrawerBottomSideTrim);
  Store(o.CubeHeight, depth - front - back + lay.DrawerBottomEndTrim + lay.DrawerBottomFrontTrim +
                          lay.DrawerBottomBackTrim);
  o.SetPosition(0, lay.FaceDepth / 2 - depth / 2 - lay.DrawerFaceInsetDepth + (back - front) / 2 -
                       lay.DrawerBottomBackTrim / 2 + lay.DrawerBottomFrontTrim / 2);
  // Reads LSide's stored height, so it reflects the last time the left side was sized.
  o.SetPosition(1, BoxTop(b, p) - double(c.LSide.CubeWidth) + double(o.CubeDepth) / 2 + lay.DrawerBottomOffset);
  o.SetPosition(2, LeftEdge(b, p) - w / 2);
  o.Visible = true;
}

// ---- raised face frame ----------------------------------------------------------

bool FrameGate(const TDrawerBuild& b, const TDrawerPosition& p, TCube& member) {
  const std::uint8_t* blk = b.Cabinet.Block(p.Section);
  // On() accepts only the value 1, so any other byte leaves the frame hidden.
  bool shown = On(b.Cabinet.Parts[PartsItem::RaisedDrawerFace]) && On(b.Cabinet.Parts[p.FaceItem]);
  if (shown) {
    if (p.Upper) {
      shown = blk[SectionByte::UpperDrawers] >= p.N;
    } else {
      // Pull-out shelves take the lowest slots and get no frame.
      const int slots = blk[SectionByte::LowerDrawers];
      // For example, 4 slots with 1 pull-out frame drawers 1 to 3 but not 4.
      shown = slots >= p.N && slots - int(blk[SectionByte::PullOuts]) >= p.N;
    }
  }
  if (!shown) member.Visible = false;
  return shown;
}

// Rails lie on the panel's top and bottom edges, as long as it is wide;
// stiles lie against its sides and run the whole face height.
void SizeFrameRail(TDrawerBuild& b, const TDrawerPosition& p, const TDrawerCubes& c, bool top) {
  TCube& o = top ? c.TFRail : c.BFRail;
  if (!FrameGate(b, p, o)) return;
  const TCube& panel = c.Face;
  // The rail spans the panel's across extent; its own vertical width is the cube's stored value.
  o.CubeHeight = panel.CubeHeight;
  o.CopyPosition(panel);
  const double half = (double(panel.CubeWidth) + double(o.CubeWidth)) / 2;
  // Shifted by half the panel's height plus half the rail's width, so the rail touches the panel's
  // edge.
  o.SetPosition(1, top ? double(panel.Position.y) + half : double(panel.Position.y) - half);
  o.Visible = true;
}

void SizeFrameStile(TDrawerBuild& b, const TDrawerPosition& p, const TDrawerCubes& c, bool left) {
  TCube& o = left ? c.LFStile : c.RFStile;
  if (!FrameGate(b, p, o)) return;
  const TCube& panel = c.Face;
  // A stile spans the panel's height plus the rails' allowance. It is shifted across by half the
  // panel's width plus half its own.
  Store(o.CubeHeight, double(panel.CubeWidth) + b.Layout.DrawerFrameRails);
  o.CopyPosition(panel);
  const double half = (double(panel.CubeHeight) + double(o.CubeWidth)) / 2;
  o.SetPosition(2, left ? double(panel.Position.z) + half : double(panel.Position.z) - half);
  o.Visible = true;
}

void Run(TDrawerBuild& b, const TDrawerPosition& p, TDrawerMember m, const TDrawerCubes& c) {
  switch (m) {
    case TDrawerMember::Face: SizeFace(b, p, c); break;
    case TDrawerMember::Front: SizeBoxEnd(b, p, c, true); break;
    case TDrawerMember::Back: SizeBoxEnd(b, p, c, false); break;
    case TDrawerMember::LSide: SizeBoxSide(b, p, c, true); break;
    case TDrawerMember::RSide: SizeBoxSide(b, p, c, false); break;
    case TDrawerMember::Bott: SizeBott(b, p, c); break;
    case TDrawerMember::TFRail: SizeFrameRail(b, p, c, true); break;
    case TDrawerMember::BFRail: SizeFrameRail(b, p, c, false); break;
    // RFStile is the right stile (−Z side), LFStile the left.
    case TDrawerMember::RFStile: SizeFrameStile(b, p, c, false); break;
    case TDrawerMember::LFStile: SizeFrameStile(b, p, c, true); break;
  }
}

}  // namespace

// Positions come in table order: upper positions first, then 1A to 4C.
std::span<const TDrawerPosition> DrawerPositions() { return kPositions; }

const TDrawerPosition* FindDrawerPosition(std::string_view suffix) {
  // An exact, case-sensitive match of the suffix. nullptr means no position has it.
  for (const TDrawerPosition& p : kPositions)
    if (p.Suffix == suffix) return &p;
  return nullptr;
}

void SizeDrawerMember(TDrawerBuild& build, const TDrawerPosition& p, TDrawerMember m) {
  // Fetches the cubes for this one call.
  Run(build, p, m, Cubes(build.Scene, p.Index));
}

void SizeDrawer(TDrawerBuild& build, const TDrawerPosition& p) {
  const TDrawerCubes c = Cubes(build.Scene, p.Index);
  // Members run in TDrawerMember order, with the cubes fetched once.
  for (int m = 0; m < kDrawerMemberCount; ++m) Run(build, p, TDrawerMember(m), c);
}

void SizeDrawers(TDrawerBuild& build) {
  // Table order keeps each section's lower slots 1 to 4 in sequence, as the slot stack requires.
  for (const TDrawerPosition& p : kPositions) SizeDrawer(build, p);
}

std::span<const std::string> DrawerProcedureNames() {
  // Built once on first use. The list is position-major and member-minor, so entry i belongs to
  // position i / kDrawerMemberCount and member i % kDrawerMemberCount.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    v.reserve(kPositions.size() * kDrawerMemberCount);
    for (const TDrawerPosition& p : kPositions)
      for (std::string_view word : kDrawerMemberWords) v.push_back("Size" + std::string(word) + std::string(p.Suffix));
    return v;
  }();
  return names;
}

// Linear search over every name; false when none matches.
bool RunDrawerProcedure(TDrawerBuild& build, std::string_view name) {
  const auto names = DrawerProcedureNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] != name) continue;
    SizeDrawerMember(build, kPositions[i / kDrawerMemberCount], TDrawerMember(i % kDrawerMemberCount));
    return true;
  }
  return false;
}

bool PlugDrawerProcedures(TCabinetRebuild& rebuild, TDrawerBuild& build) {
  const auto names = DrawerProcedureNames();
  bool all = true;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const TDrawerPosition* p = &kPositions[i / kDrawerMemberCount];
    const auto m = TDrawerMember(i % kDrawerMemberCount);
    // The closure keeps a reference to build and a pointer into the static table. Failed plugs are
    // noted, and plugging continues for the remaining names.
    all &= rebuild.Plug(names[i], [&build, p, m] { SizeDrawerMember(build, *p, m); });
  }
  return all;
}

}  // namespace trevona
