#include "room/CabinetCopy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "model/CabinetRebuild.h"
#include "room/LabelLine.h"

namespace trevona {

using namespace scene;

namespace {

struct TRunList {
  TArea Area;
  int First, Last;
};
const TRunList kAllDrawers[] = {{AreaA, 1, 4}, {AreaB, 1, 4}, {AreaC, 1, 4},
                                {AreaAP, 1, 3}, {AreaBP, 1, 3}, {AreaCP, 1, 3}};
const TRunList kAllDoors[] = {{AreaA, 1, 6}, {AreaB, 1, 6}, {AreaC, 1, 6},
                              {AreaAP, 1, 5}, {AreaBP, 1, 5}, {AreaCP, 1, 5}};

bool IsLower(TArea a) { return a == AreaA || a == AreaB || a == AreaC; }
int SectionOf(TArea a) { return int(a) % 3; }

class TStepTable {
 public:
  std::vector<TCopyStep> Steps;

  void Add(std::string name, TCopyKind kind, TSlotGroup target, TNode* (*source)(const TCabinetScene&, int),
           int index = 0, int n = 0, TArea area = AreaA) {
    Steps.push_back({std::move(name), kind, target, source, index, n, area});
  }
};

#define ONE(table, target, field) \
  table.Add(#field, TCopyKind::Plain, TSlotGroup::target, [](const TCabinetScene& s, int) -> TNode* { return s.field; })
#define EXTRUDE(table, target, field) \
  table.Add(#field, TCopyKind::Extrusion, TSlotGroup::target, [](const TCabinetScene& s, int) -> TNode* { return s.field; })
// Member n of `area` of a family.
#define MEMBER(table, kind, target, field, word, space, n, area)                                     \
  table.Add(FamilyMemberName(word, n, area), kind, TSlotGroup::target,                                 \
            [](const TCabinetScene& s, int i) -> TNode* { return s.field[std::size_t(i)]; },          \
            FamilyIndex(TFamilySpace::space, n, area), n, area)
#define RUN(table, target, field, word, space, area, first, last) \
  for (int n = first; n <= last; ++n) MEMBER(table, TCopyKind::Plain, target, field, word, space, n, area)
// Members named by area only (MullionA, PartitionA ...).
#define BY_AREA(table, target, field, word, space, area)                                               \
  table.Add(std::string(word) + kAreaSuffix[area], TCopyKind::Plain, TSlotGroup::target,              \
            [](const TCabinetScene& s, int i) -> TNode* { return s.field[std::size_t(i)]; },          \
            FamilyIndex(TFamilySpace::space, 0, area))

std::vector<TCopyStep> BuildSteps() {
  TStepTable t;
  // 1-5: carcass and the corner-45 top and bottom.
  ONE(t, Body, RSide);
  ONE(t, Body, LSide);
  ONE(t, Body, CBackA);
  ONE(t, Body, CBackB);
  EXTRUDE(t, CXTop, CXTop);
  ONE(t, Body, CTop);
  EXTRUDE(t, CXBott, CXBott);
  ONE(t, Body, CBott);
  // 6: the face frame.
  ONE(t, Frame, TRail);
  ONE(t, Frame, BRail);
  ONE(t, Frame, LStile);
  ONE(t, Frame, RStile);
  BY_AREA(t, Frame, Mullion, "Mullion", Section2, AreaA);
  BY_AREA(t, Frame, Mullion, "Mullion", Section2, AreaB);
  for (TArea a : {AreaA, AreaB, AreaC}) RUN(t, Frame, DrMull, "DrMull", DrMull21, a, 1, 3);
  for (TArea a : {AreaAP, AreaBP, AreaCP}) RUN(t, Frame, DrMull, "DrMull", DrMull21, a, 1, 4);
  for (TArea a : {AreaA, AreaB, AreaC}) RUN(t, Frame, DwMull, "DwMull", Lower6, a, 1, 2);
  for (TArea a : {AreaA, AreaB, AreaC}) RUN(t, Frame, MidRail, "MidRail", Lower12, a, 1, 4);
  for (TArea a : {AreaA, AreaB, AreaC}) BY_AREA(t, Frame, PRail, "PRail", Section3, a);
  // 7-9: runners, dividers and partitions.
  ONE(t, Divider, DwRunL);
  ONE(t, Divider, DwRunR);
  ONE(t, Divider, DwRunPL);
  ONE(t, Divider, DwRunPR);
  ONE(t, Divider, DividerA);
  ONE(t, Divider, DividerB);
  ONE(t, Divider, PartDivA);
  ONE(t, Divider, PartDivB);
  EXTRUDE(t, CXPartition, CXPartition);
  for (TArea a : {AreaA, AreaB, AreaC}) BY_AREA(t, Divider, Partition, "Partition", Section3, a);
  for (TArea a : {AreaA, AreaB, AreaC}) RUN(t, Divider, DwPart, "DwPart", Lower12, a, 1, 4);
  // 10-11: kicks and sleepers.
  ONE(t, ToeKickA, TKickA);
  ONE(t, Body, TKickB);
  ONE(t, Body, TKickC);
  ONE(t, Body, LSleep);
  ONE(t, Body, RSleep);
  // 12: drawers, each face, raised-face frame, then box.
  for (const TRunList& r : kAllDrawers)
    for (int n = r.First; n <= r.Last; ++n) {
      MEMBER(t, TCopyKind::Plain, Drawer, DrawerFace, "Face", Drawer21, n, r.Area);
      MEMBER(t, TCopyKind::Plain, Drawer, TFRail, "TFRail", Drawer21, n, r.Area);
      MEMBER(t, TCopyKind::Plain, Drawer, BFRail, "BFRail", Drawer21, n, r.Area);
      MEMBER(t, TCopyKind::Plain, Drawer, RFStile, "RFStile", Drawer21, n, r.Area);
      MEMBER(t, TCopyKind::Plain, Drawer, LFStile, "LFStile", Drawer21, n, r.Area);
      MEMBER(t, TCopyKind::Plain, Drawer, Front, "Front", Drawer21, n, r.Area);
      MEMBER(t, TCopyKind::Plain, Drawer, Back, "Back", Drawer21, n, r.Area);
      MEMBER(t, TCopyKind::Plain, Drawer, DrawerLSide, "LSide", Drawer21, n, r.Area);
      MEMBER(t, TCopyKind::Plain, Drawer, DrawerRSide, "RSide", Drawer21, n, r.Area);
      MEMBER(t, TCopyKind::Plain, Drawer, Bott, "Bott", Drawer21, n, r.Area);
    }
  // 13: doors: panel (a glass pane where the door exists and its panel is
  // hidden; not over pull-outs), rails, stiles, then the mid members.
  for (const TRunList& r : kAllDoors)
    for (int n = r.First; n <= r.Last; ++n) {
      const bool glassPane = !IsLower(r.Area) || n <= 4;
      MEMBER(t, glassPane ? TCopyKind::Panel : TCopyKind::Plain, Door, Panel, "Panel", Door33, n, r.Area);
      MEMBER(t, TCopyKind::Plain, Door, DoorTRail, "TRail", Door33, n, r.Area);
      MEMBER(t, TCopyKind::Plain, Door, DoorBRail, "BRail", Door33, n, r.Area);
      MEMBER(t, TCopyKind::Plain, Door, DoorRStile, "RStile", Door33, n, r.Area);
      MEMBER(t, TCopyKind::LeftStile, Door, DoorLStile, "LStile", Door33, n, r.Area);
    }
  // 14: raised sides and backs.
  ONE(t, Body, RSideRStile);
  ONE(t, Body, RSideLStile);
  ONE(t, Body, RSideTRail);
  ONE(t, Body, RSideBRail);
  ONE(t, Body, LSideRStile);
  ONE(t, Body, LSideLStile);
  ONE(t, Body, LSideTRail);
  ONE(t, Body, LSideBRail);
  ONE(t, Body, BackATRail);
  ONE(t, Body, BackABRail);
  ONE(t, Body, BackALStile);
  ONE(t, Body, BackARStile);
  ONE(t, Body, BackBTRail);
  ONE(t, Body, BackBBRail);
  ONE(t, Body, BackBLStile);
  ONE(t, Body, BackBRStile);
  ONE(t, Body, BPanel);
  ONE(t, Body, LSleepA);
  ONE(t, Body, RSleepA);
  // 15-24: shelves, corner-45 ones into the slot's extrusions.
  const TSlotGroup lowerX[] = {TSlotGroup::CXShelveA, TSlotGroup::CXShelveB, TSlotGroup::CXShelveC,
                               TSlotGroup::CXShelveD};
  const TSlotGroup upperX[] = {TSlotGroup::CXShelveAP, TSlotGroup::CXShelveBP, TSlotGroup::CXShelveCP,
                               TSlotGroup::CXShelveDP};
  auto shelfX = [&t](TArea area, int n, TSlotGroup target) {
    t.Add(FamilyMemberName("CXShelf", n, area), TCopyKind::Extrusion, target,
          [](const TCabinetScene& s, int i) -> TNode* { return s.CXShelf[std::size_t(i)]; },
          FamilyIndex(TFamilySpace::CXShelf8, n, area));
  };
  for (int n = 1; n <= 4; ++n) shelfX(AreaA, n, lowerX[n - 1]);
  for (TArea a : {AreaA, AreaB, AreaC}) RUN(t, Divider, Shelf, "Shelf", Shelf24, a, 1, 4);
  for (int n = 1; n <= 4; ++n) shelfX(AreaAP, n, upperX[n - 1]);
  for (TArea a : {AreaAP, AreaBP, AreaCP}) RUN(t, Divider, Shelf, "Shelf", Shelf24, a, 1, 4);
  // 25-26: scribe stiles and drawer dividers.
  ONE(t, Body, LScribeStile);
  ONE(t, Body, RScribeStile);
  for (TArea a : {AreaA, AreaB, AreaC}) RUN(t, Divider, DwDiv, "DwDiv", Lower6, a, 1, 2);
  return std::move(t.Steps);
}

#undef ONE
#undef EXTRUDE
#undef MEMBER
#undef RUN
#undef BY_AREA

TGroup* TargetGroup(TCabinetSlot& s, TSlotGroup g) {
  switch (g) {
    case TSlotGroup::Body: return s.Body;
    case TSlotGroup::Frame: return s.Frame;
    case TSlotGroup::Drawer: return s.Drawer;
    case TSlotGroup::Door: return s.Door;
    case TSlotGroup::Divider: return s.Divider;
    case TSlotGroup::ToeKickA: return s.ToeKickA;
    default: return nullptr;
  }
}

TExtrusionSolid* TargetExtrusion(TCabinetSlot& s, TSlotGroup g) {
  const auto all = SlotExtrusions(s);
  const int i = int(g) - int(TSlotGroup::CXTop);
  return i >= 0 && i < int(all.size()) ? all[std::size_t(i)] : nullptr;
}

// Orientation as the source has it: stored angles, then its vectors.
void CopyOrientation(TNode& to, const TNode& from) {
  to.SetStoredAngles(from.TurnAngle(), from.PitchAngle(), from.RollAngle());
  to.CopyDirection(from);
  to.CopyUp(from);
}

void CopyMaterialOf(TNode& to, const TNode* swatch, const TNode& fallback) {
  to.Material = swatch ? swatch->Material : fallback.Material;
}

// The box of what the slot shows of the cabinet itself (no texts, arrows
// or dimensions), in the slot group's frame, taken as the copy adds each
// part rather than by a walk over the slot afterwards. Each part adds the
// box of its turned box: its centre carried through its frame and its half
// sizes along the frame's axes, the same box its eight corners would give.
// A cube's frame is worked out here from its stored orientation in the same
// steps and order TNode::LocalMatrix and TAffine take, so the box is the
// one a walk with them gives, to the last bit; a part in a hidden group, or
// hidden itself, adds nothing, as a walk would skip it.
// The plan's diagonals as TPartsOutline keeps them: X + Z, -X + Z, -X - Z,
// X - Z, each as its X and Z.
constexpr double kDiagonals[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};

class TPartsBox {
 public:
  explicit TPartsBox(const TCabinetSlot& s) {
    auto set = [this](TSlotGroup g, std::initializer_list<const TNode*> chain) {
      TFrame& f = Groups_[std::size_t(g)];
      f.Shown = true;
      bool first = true;
      for (const TNode* n : chain) {
        f.Shown = f.Shown && n->Visible;
        f.M = first ? n->LocalMatrix() : f.M * n->LocalMatrix();
        first = false;
      }
      for (int i = 0; i < 3; ++i) {
        f.Row[i] = {f.M.X[i], f.M.Y[i], f.M.Z[i], f.M.T[i]};
        f.Reach[i] = {std::abs(f.M.X[i]), std::abs(f.M.Y[i]), std::abs(f.M.Z[i])};
      }
      const TVec3d columns[3] = {f.M.X, f.M.Y, f.M.Z};
      for (std::size_t q = 0; q < 4; ++q)
        for (std::size_t j = 0; j < 3; ++j)
          f.DiagonalReach[q][j] = std::abs(kDiagonals[q][0] * columns[j].x + kDiagonals[q][1] * columns[j].z);
    };
    set(TSlotGroup::Body, {s.Body});
    set(TSlotGroup::Frame, {s.Face, s.Frame});
    set(TSlotGroup::Drawer, {s.Drawers, s.Drawer});
    set(TSlotGroup::Door, {s.Doors, s.Door});
    set(TSlotGroup::Divider, {s.Dividers, s.Divider});
    set(TSlotGroup::ToeKickA, {s.ToeKickA});
  }

  void AddCube(TSlotGroup into, const TCube& c) {
    if (!c.Visible || std::size_t(into) >= Groups_.size()) return;
    const TFrame& f = Groups_[std::size_t(into)];
    if (!f.Shown) return;
    const TAffine& G = f.M;
    const double p[3] = {c.Position.x, c.Position.y, c.Position.z};
    // A cube is centred on its origin: its box's centre is the frame's
    // origin and its half sizes are half its sizes.
    const double h[3] = {std::abs(double(c.CubeWidth)) * 0.5, std::abs(double(c.CubeHeight)) * 0.5,
                         std::abs(double(c.CubeDepth)) * 0.5};
    double low[3]{}, high[3]{};
    const int along = AxisOf(c.Direction()), up = AxisOf(c.Up());
    if (along >= 0 && up >= 0 && along != up && c.Scale == TVec3f{1, 1, 1}) {
      // Most parts lie along the group's axes, each of their own axes on
      // one of the group's (either way): the product's axes are then the
      // group's, in another order and to a sign, and the reach takes only
      // their sizes.
      const int right = 3 - along - up;
      double centre[3]{};
      for (int i = 0; i < 3; ++i) {
        const auto& g = f.Row[std::size_t(i)];
        const auto& a = f.Reach[std::size_t(i)];
        centre[i] = g[0] * p[0] + g[1] * p[1] + g[2] * p[2] + g[3];
        const double reach = a[std::size_t(right)] * h[0] + a[std::size_t(up)] * h[1] + a[std::size_t(along)] * h[2];
        low[i] = centre[i] - reach;
        high[i] = centre[i] + reach;
      }
      Take(low, high);
      for (std::size_t q = 0; q < 4; ++q) {
        const auto& a = f.DiagonalReach[q];
        TakeDiagonal(q, kDiagonals[q][0] * centre[0] + kDiagonals[q][1] * centre[2] + a[std::size_t(right)] * h[0] +
                            a[std::size_t(up)] * h[1] + a[std::size_t(along)] * h[2]);
      }
      return;
    }
    // The cube's own frame (TNode::LocalMatrix).
    const double dx = c.Direction().x, dy = c.Direction().y, dz = c.Direction().z;
    const double ux = c.Up().x, uy = c.Up().y, uz = c.Up().z;
    const double sx = c.Scale.x, sy = c.Scale.y, sz = c.Scale.z;
    const double Lx[3] = {(uy * dz - uz * dy) * sx, (uz * dx - ux * dz) * sx, (ux * dy - uy * dx) * sx};
    const double Ly[3] = {ux * sy, uy * sy, uz * sy};
    const double Lz[3] = {dx * sz, dy * sz, dz * sz};
    double centre[3]{}, mx[3]{}, my[3]{}, mz[3]{};
    for (int i = 0; i < 3; ++i) {
      // Row i of the group's frame after the cube's (TAffine::operator*).
      const double gx = G.X[i], gy = G.Y[i], gz = G.Z[i];
      mx[i] = gx * Lx[0] + gy * Lx[1] + gz * Lx[2];
      my[i] = gx * Ly[0] + gy * Ly[1] + gz * Ly[2];
      mz[i] = gx * Lz[0] + gy * Lz[1] + gz * Lz[2];
      centre[i] = gx * p[0] + gy * p[1] + gz * p[2] + G.T[i];
      const double reach = std::abs(mx[i]) * h[0] + std::abs(my[i]) * h[1] + std::abs(mz[i]) * h[2];
      low[i] = centre[i] - reach;
      high[i] = centre[i] + reach;
    }
    Take(low, high);
    for (std::size_t q = 0; q < 4; ++q) {
      const double dx = kDiagonals[q][0], dz = kDiagonals[q][1];
      TakeDiagonal(q, dx * centre[0] + dz * centre[2] + std::abs(dx * mx[0] + dz * mx[2]) * h[0] +
                          std::abs(dx * my[0] + dz * my[2]) * h[1] + std::abs(dx * mz[0] + dz * mz[2]) * h[2]);
    }
  }

  // An extrusion by its outline's nodes at both ends of its height: a
  // corner's outline lies across the extrusion's own axes, and the box of
  // its own box, turned, would reach half as far again past the cabinet.
  // Its nodes count for the box only: a corner's outline is a square with
  // its front corner cut away as a hole, and that corner's node draws
  // nothing; the parts of the face across the corner stand at least as far
  // out as its cut.
  void AddExtrusion(const TExtrusionSolid& x) {
    if (!x.Visible) return;
    const TAffine frame = x.LocalMatrix();
    for (const TContour& contour : x.Contours)
      for (const TVec3f& n : contour.Nodes)
        for (const double z : {0.0, double(x.Height)}) {
          const TVec3d p = frame.Apply({n.x, n.y, z});
          const double at[3] = {p.x, p.y, p.z};
          Take(at, at);
        }
  }

  TPartsOutline Outline() const {
    TPartsOutline o;
    o.Box = Box_;
    o.Diagonals = Diagonals_;
    return o;
  }

 private:
  // The group axis a unit vector lies on, either way, or -1.
  static int AxisOf(const TVec3f& v) {
    if (v.y == 0 && v.z == 0 && (v.x == 1 || v.x == -1)) return 0;
    if (v.x == 0 && v.z == 0 && (v.y == 1 || v.y == -1)) return 1;
    if (v.x == 0 && v.y == 0 && (v.z == 1 || v.z == -1)) return 2;
    return -1;
  }
  struct TFrame {
    TAffine M;
    // Row i of the frame (its axes' and origin's components along axis i),
    // and the sizes of its axes' components.
    std::array<std::array<double, 4>, 3> Row{};
    std::array<std::array<double, 3>, 3> Reach{};
    // How far each of its axes reaches along each plan diagonal.
    std::array<std::array<double, 3>, 4> DiagonalReach{};
    bool Shown = false;
  };
  void TakeDiagonal(std::size_t q, double reach) { Diagonals_[q] = std::max(Diagonals_[q], reach); }
  // What TBox::Add of the two corners does, in place.
  void Take(const double (&low)[3], const double (&high)[3]) {
    if (Box_.Empty()) {
      Box_.Min = {low[0], low[1], low[2]};
      Box_.Max = {high[0], high[1], high[2]};
      return;
    }
    for (int i = 0; i < 3; ++i) {
      Box_.Min[i] = std::min(Box_.Min[i], low[i]);
      Box_.Max[i] = std::max(Box_.Max[i], high[i]);
    }
  }
  std::array<TFrame, 6> Groups_{};
  TBox Box_;
  std::array<double, 4> Diagonals_{-1e300, -1e300, -1e300, -1e300};
};

TCube& CubeCopy(const TCopySources& f, TGroup& into, const TCube& part) {
  TCube& c = into.AddCube("");
  c.Position = part.Position;
  c.CubeDepth = part.CubeDepth;
  c.CubeWidth = part.CubeWidth;
  c.CubeHeight = part.CubeHeight;
  CopyOrientation(c, part);
  c.Visible = true;
  CopyMaterialOf(c, f.RoomGrain ? f.CurrentStock : nullptr, part);
  return c;
}

TCube& GlassPane(const TCopySources& f, TGroup& into, const TCube& panel) {
  TCube& c = into.AddCube("");
  c.Position = panel.Position;
  c.CubeWidth = panel.CubeWidth;
  c.CubeHeight = panel.CubeHeight;
  c.CubeDepth = 0.125f;
  CopyOrientation(c, panel);
  if (f.Model.Glass) c.Material = f.Model.Glass->Material;
  c.Visible = true;
  return c;
}

// The group of the drawer or door a step copies a member of is shown: a
// door or drawer not made has its group hidden.
bool MadeGroupShown(const TCabinetScene& m, const TCopyStep& step) {
  const auto shown = [&](const auto& groups) {
    return step.Index < 0 || std::size_t(step.Index) >= groups.size() || groups[std::size_t(step.Index)]->Visible;
  };
  if (step.Target == TSlotGroup::Drawer) return shown(m.Drawer);
  if (step.Target == TSlotGroup::Door) return shown(m.Door);
  return true;
}

// The doors of the area that are made: a lower area whose drawer slots fill
// it has none, so no glass stands in for their panels either.
int DoorCount(const TCopySources& f, TArea area) {
  const int s = SectionOf(area);
  return IsLower(area) ? BuiltLowerDoors(f.Cabinet, f.Layout, s) : f.Cabinet.Sections[s][SectionByte::UpperDoors];
}

double Offset(const TDividedDoorTables& t, bool rails, TArea area, int row, int n) {
  const int col = 3 * (n - 1) + SectionOf(area);
  if (IsLower(area)) {
    const auto& table = rails ? t.MidRailOffsets : t.MidStileOffsets;
    return table[std::size_t(TDividedDoorTables::kLowerColumns * row + col)];
  }
  const auto& table = rails ? t.MidRailOffsetsP : t.MidStileOffsetsP;
  return table[std::size_t(TDividedDoorTables::kUpperColumns * row + col)];
}

void MidMembers(const TCopySources& f, TGroup& door, int n, TArea area, TPartsBox* box) {
  const TCabinetScene& m = f.Model;
  const int i = DoorIndex(n, area);
  if (i < 0) return;
  const TCube& panel = *m.Panel[std::size_t(i)];
  const TCube& topRail = *m.DoorTRail[std::size_t(i)];
  const bool multi = f.Cabinet.Parts[PartsItem::RaisedDoorMultiPanels] == 1;
  const bool vertical = f.Cabinet.Milling[MillingItem::VerticalDoorMidRailStile] == 1;
  const TNode* grain = f.RoomGrain ? f.CurrentStock : nullptr;
  const TGroup& rails = *m.MRails[std::size_t(i)];
  for (int r = 0; r < rails.ChildCount() && r < TDividedDoorTables::kRows; ++r) {
    const TNode& child = *rails.Child(r);
    TCube& c = door.AddCube("");
    c.SetPosition(topRail.Position.x, double(panel.Position.y) + Offset(f.Divided, true, area, r, n),
                  panel.Position.z);
    c.CubeDepth = float(double(m.MRail->CubeDepth) - (multi && vertical ? 0.001 : 0.0));
    c.CubeWidth = m.MRail->CubeWidth;
    c.CubeHeight = topRail.CubeHeight;
    CopyOrientation(c, child);
    c.Visible = child.Visible;
    CopyMaterialOf(c, grain, *m.MRail);
    if (box) box->AddCube(TSlotGroup::Door, c);
  }
  const int s = SectionOf(area);
  const TCabinetLayout& L = f.Layout;
  const double opening = !IsLower(area) ? L.UpperOpeningHeight[s] : n >= 5 ? L.PullOutDoorHeight[s]
                                                                             : L.LowerOpeningHeight[s];
  const double stileLength = opening - f.Cabinet.dims[Dim::RailDoorTopWidth] - f.Cabinet.dims[Dim::RailDoorBottomWidth] +
                             L.DoorSizeAllowanceH;
  const TGroup& stiles = *m.MStiles[std::size_t(i)];
  for (int r = 0; r < stiles.ChildCount() && r < TDividedDoorTables::kRows; ++r) {
    const TNode& child = *stiles.Child(r);
    TCube& c = door.AddCube("");
    c.SetPosition(topRail.Position.x, panel.Position.y,
                  double(topRail.Position.z) + Offset(f.Divided, false, area, r, n));
    c.CubeDepth = float(double(m.MStile->CubeDepth) - (multi && !vertical ? 0.001 : 0.0));
    c.CubeWidth = m.MStile->CubeWidth;
    c.CubeHeight = float(stileLength);
    CopyOrientation(c, child);
    c.Visible = child.Visible;
    CopyMaterialOf(c, grain, *m.MStile);
    if (box) box->AddCube(TSlotGroup::Door, c);
  }
}

void Corner45Groups(const TCopySources& f, TCabinetSlot& s) {
  const bool corner = f.Cabinet.Milling[MillingItem::Corner45] == 1;
  const double outerX = corner ? f.Cabinet.dims[Dim::CabinetWidth] / 2 - f.Layout.FaceDepth / 2 : 0.0;
  const double innerX =
      corner ? f.Layout.Corner45FaceSetback - f.Layout.FaceDepth / 2 - f.Layout.FaceFrameThickness / 2 : 0.0;
  for (TGroup* g : {s.Face, s.Drawers, s.Doors, s.Dividers, s.ToeKickA}) {
    g->SetTurnAngle(corner ? 45.0 : 0.0);
    g->SetPosition(0, outerX);
  }
  for (TGroup* g : {s.Frame, s.Drawer, s.Door, s.Divider}) g->SetPosition(0, innerX);
}

// Every copy of one built cabinet lays out the same parts, so the box is
// taken by the first copy after a rebuild and kept by the model for the
// copies after it.
TPartsOutline CabinetOutline(const TCopySources& f, const TPartsBox* taken) {
  if (f.KeptShape && *f.KeptShape) return **f.KeptShape;
  const TPartsOutline outline = taken ? taken->Outline() : TPartsOutline{};
  if (f.KeptShape) *f.KeptShape = outline;
  return outline;
}

void Dimensions(const TCopySources& f, TCabinetSlot& s, int k, const TPartsBox* taken) {
  const TCabinetScene& m = f.Model;
  auto arrow = [&](const TArrowLine* src) {
    if (!src || !src->Visible) return;
    TArrowLine& a = s.Dims->AddChild<TArrowLine>("");
    a.Position = src->Position;
    a.SetPosition(0, double(src->Position.x) + 1);
    a.Height = src->Height;
    CopyOrientation(a, *src);
    a.Parts = src->Parts;
    a.TopRadius = a.BottomRadius = 0.1f;
    a.Visible = true;
    CopyMaterialOf(a, f.RoomCabinetArrow, *src);
  };
  arrow(m.WDArrow);
  arrow(m.HTArrow);
  arrow(m.DPArrow);

  // The texts stand by the cabinet's own parts (LayCabinetTexts), at first
  // by its front; the room turns them to the side its eye sees
  // (FaceCabinetTexts).
  TPartsOutline outline = CabinetOutline(f, taken);
  if (outline.Box.Empty()) {
    const double w = f.Cabinet.dims[Dim::CabinetWidth], h = f.Cabinet.dims[Dim::CabinetHeight];
    outline.Box.Add({-f.Layout.FaceDepth / 2, -h / 2, -w / 2});
    outline.Box.Add({f.Layout.FaceDepth / 2, h / 2, w / 2});
    outline.Diagonals = {1e300, 1e300, 1e300, 1e300};
  }
  auto text = [&](const TSpaceText* src, std::string name, const std::string& words) -> TSpaceText& {
    TSpaceText& t = s.Dims->AddChild<TSpaceText>(std::move(name));
    t.Extrusion = 0.1f;
    t.Text = words;
    t.TextHeight = float(f.LabelTextHeight);
    t.SetOrientation({1, 0, 0}, {0, 1, 0});
    t.Bold = true;
    t.Visible = true;
    if (src) t.Material = src->Material;
    return t;
  };
  TCabinetTexts& texts = s.Texts;
  texts = {};
  texts.Outline = outline;
  texts.Sides = SidesOf(outline);
  // A corner cabinet's front runs across its corner, as its face groups
  // turn.
  texts.Front = SideFacing(texts.Sides, s.Face->Right());
  texts.TextHeight = f.LabelTextHeight;
  if (m.WDText && m.WDText->Visible) {
    texts.Width = &text(m.WDText, "", m.WDText->Text);
    texts.Width->HorizontalAlign = THorizontalAlign::Left;
    texts.Width->VerticalAlign = TVerticalAlign::Bottom;
  }
  auto atRightEnd = [&](const TSpaceText* src, std::string name, TVerticalAlign align) -> TSpaceText* {
    if (!src || !src->Visible) return nullptr;
    TSpaceText& t = text(src, std::move(name), src->Text);
    t.HorizontalAlign = THorizontalAlign::Right;
    t.VerticalAlign = align;
    return &t;
  };
  texts.Height = atRightEnd(m.HTText, CabinetHeightTextName(k), TVerticalAlign::Centre);
  texts.Depth = atRightEnd(m.DPText, "", TVerticalAlign::Top);

  // Its name, read before the width.
  TSpaceText& name = text(m.WDText, CabinetLabelName(k), RoomCabinetLabel(f.RoomCabinetNo));
  name.HorizontalAlign = THorizontalAlign::Right;
  name.VerticalAlign = TVerticalAlign::Bottom;
  texts.Label = &name;
  LayCabinetTexts(texts, texts.Front);
}

void CopyExtrusion(const TCopySources& f, const TExtrusionSolid& from, TExtrusionSolid& to) {
  if (!from.Visible) {
    to.Visible = false;
    return;
  }
  for (int c = 0; c < 3; ++c)
    for (int j = 0; j < 3; ++j) {
      const bool has = c < int(from.Contours.size()) && j < int(from.Contours[std::size_t(c)].Nodes.size());
      const TVec3f p = has ? from.Contours[std::size_t(c)].Nodes[std::size_t(j)] : TVec3f{};
      to.SetNode(c, j, p.x, p.y, p.z);
    }
  to.Position = from.Position;
  CopyMaterialOf(to, f.MaterialTemplate, from);
  to.Visible = true;
}

}  // namespace

const std::vector<TCopyStep>& CabinetCopySteps() {
  static const std::vector<TCopyStep> steps = BuildSteps();
  return steps;
}

void CopyCabinetToRoom(const TCopySources& f, TCabinetSlot& s, int k) {
  Corner45Groups(f, s);
  // The box the texts stand on is taken as the parts go in, unless the
  // model still keeps the one an earlier copy of the same build took.
  std::optional<TPartsBox> taken;
  if (!f.KeptShape || !*f.KeptShape) taken.emplace(s);
  TPartsBox* box = taken ? &*taken : nullptr;
  for (const TCopyStep& step : CabinetCopySteps()) {
    TNode* source = step.Source(f.Model, step.Index);
    if (!source) continue;
    if (step.Kind == TCopyKind::Extrusion) {
      auto* from = dynamic_cast<TExtrusionSolid*>(source);
      TExtrusionSolid* to = TargetExtrusion(s, step.Target);
      if (from && to) {
        CopyExtrusion(f, *from, *to);
        if (box) box->AddExtrusion(*to);
      }
      continue;
    }
    TGroup* into = TargetGroup(s, step.Target);
    auto* part = dynamic_cast<TCube*>(source);
    if (!into || !part) continue;
    // A door or drawer the cabinet has no room for is not made: the model
    // hides its group, and nothing of it, glass and mid members included,
    // stands in the room.
    if (!MadeGroupShown(f.Model, step)) continue;
    if (part->Visible) {
      TCube& c = CubeCopy(f, *into, *part);
      if (box) box->AddCube(step.Target, c);
    } else if (step.Kind == TCopyKind::Panel && DoorCount(f, step.Area) > step.DoorN - 1) {
      TCube& c = GlassPane(f, *into, *part);
      if (box) box->AddCube(step.Target, c);
    }
    if (step.Kind == TCopyKind::LeftStile) MidMembers(f, *into, step.DoorN, step.Area, box);
  }
  // The texts are placed from the copied parts.
  Dimensions(f, s, k, box);
}

void FaceCabinetTexts(TCabinetSlot& slot, const TVec3d& eye, const std::vector<const TCabinetSlot*>& others) {
  TCabinetTexts& t = slot.Texts;
  const TBox& box = t.Outline.Box;
  if (box.Empty() || !slot.Cabinet) return;
  const std::optional<TAffine> toSlot = slot.Cabinet->WorldMatrix().Inverse();
  if (!toSlot) return;
  // A text stands half an inch out and is a tenth deep; the label line may
  // stand a few of its heights over the top.
  TBlockedSides blocked{};
  for (const TCabinetSlot* other : others)
    if (other != &slot && other->Cabinet && !other->Texts.Outline.Box.Empty())
      BlockSides(blocked, t.Sides, other->Texts.Outline.Box, *toSlot * other->Cabinet->WorldMatrix(), 1.0, box.Min.y,
                 box.Max.y + 4 * t.TextHeight);
  // A side shorter than a couple of letters (a corner not cut, or hardly)
  // holds no line of them.
  const int side = SideSeenFrom(t.Sides, t.Front, toSlot->Apply(eye), blocked, 2 * t.TextHeight);
  if (t.Side != side) LayCabinetTexts(t, side);
}

}  // namespace trevona
