/*
 * Holds the table of furnishing kinds and builds, measures and resizes the master models that
 * placed furnishings draw. Build turns each row of FurnishModelTable.inc into a child node under
 * the Furnishings group and stores a handle to it in the field named by that row. Master finds a
 * kind's group by the master name in its kind row. Size dispatches on the kind's item text to one
 * sizing method, which rewrites the dimensions and positions of that group's parts. The sizing
 * methods dereference the handles and read back the parts' stored float sizes, so Build must run
 * before any Size call.
 */
#include "room/FurnishModels.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace trevona {

using namespace scene;

// Each row holds the item text, the master group name, the default width, height and depth, then
// the Island, SizeEditable, SizedWhenChosen and Elevated flags; Table and Chair are the only
// island kinds, and Chair is the only one whose size is not editable.
const std::array<TFurnishKind, 11> kFurnishKinds{{
    {"Fridge", "Fridge", 30, 66, 27, false, true, false, false},
    {"Range", "Range", 36, 36, 27, false, true, false, false},
    {"Oven", "Oven", 24, 43, 25, false, true, true, true},
    {"Dish Washer", "Dish", 24, 33, 24, false, true, false, false},
    {"Table", "Table", 48, 30, 3, true, true, false, false},
    {"Chair", "Chair", 18, 15, 20, true, false, false, false},
    {"Window A", "WindowA", 48, 48, 1, false, true, true, true},
    {"Window B", "WindowB", 36, 36, 1, false, true, true, true},
    {"Window C", "WindowC", 24, 24, 1, false, true, true, true},
    {"Door Right", "DoorR", 36, 80, 1, false, true, true, false},
    {"Door Left", "DoorL", 36, 80, 1, false, true, true, false},
}};

// A linear, case-sensitive match on the item text, not the master name: "Dish" finds nothing,
// while "Dish Washer" finds the fourth row.
const TFurnishKind* FindFurnishKind(std::string_view name) {
  for (const TFurnishKind& k : kFurnishKinds)
    if (name == k.Name) return &k;
  return nullptr;
}

namespace {

// A square top is a four-sided cylinder turned 45 degrees: the radius of
// its corners.
double TableTopRadius(double width, bool round) { return round ? width / 2 : width / 1.45; }

}  // namespace

double FurnishFloorDepth(std::string_view kind, double width, double depth, bool roundTable) {
  if (kind != "Table") return depth;
  const double radius = TableTopRadius(width, roundTable);
  // A square top turned 45 degrees has its flat sides r·sqrt(0.5) from the centre, so it spans
  // 2r·sqrt(0.5). For width 48 the square radius is 48/1.45 ≈ 33.1, giving a span of about 46.8; a
  // round top spans 48. Both are far over the row depth of 3.
  return std::max(depth, roundTable ? 2 * radius : 2 * radius * std::sqrt(0.5));
}

namespace {

// Adds a named child of type T under parent, places it and turns it by its direction and up
// vectors; groups keep their default material.
template <class T>
T& Make(TNode& parent, const char* name, double px, double py, double pz, TVec3d dir, TVec3d up) {
  T& n = parent.AddChild<T>(name);
  n.SetPosition(px, py, pz);
  n.SetOrientation(dir, up);
  if constexpr (!std::is_same_v<T, TGroup>) {
    // Every part shows the picture the room dressing gives it (appliance
    // colour, furniture and door wood, window frames), lit by the room.
    n.Material.Texture.Enabled = true;
    n.Material.Texture.Mode = TTextureMode::Modulate;
  }
  return n;
}

}  // namespace

// The rows expand in file order, so a row may name as parent only Root or a field set by an
// earlier row; a later or unset field would still be null when it is dereferenced.
TFurnishModels TFurnishModels::Build(TNode& furnishings) {
  TFurnishModels h;
  h.Root = &furnishings;
  // The row macros take their arguments through a second level so the
  // shorthand orientation macros split into their numbers first.
#define FM_GROUP(...) FM_GROUP_(__VA_ARGS__)
#define FM_BOX(...) FM_BOX_(__VA_ARGS__)
#define FM_CYL(...) FM_CYL_(__VA_ARGS__)
#define FM_RING(...) FM_RING_(__VA_ARGS__)
#define FM_SPHERE(...) FM_SPHERE_(__VA_ARGS__)
#define FM_TEXT(...) FM_TEXT_(__VA_ARGS__)
#define FM_TEAPOT(...) FM_TEAPOT_(__VA_ARGS__)
#define FM_GROUP_(field, parent, visible, px, py, pz)                                                  \
  h.field = &Make<TGroup>(*FM_P(parent), #field, px, py, pz, {0, 0, 1}, {0, 1, 0});                   \
  h.field->Visible = visible;
#define FM_BOX_(field, parent, w, hh, d, px, py, pz, dx, dy, dz, ux, uy, uz)                           \
  h.field = &Make<TCube>(*FM_P(parent), #field, px, py, pz, {dx, dy, dz}, {ux, uy, uz});              \
  h.field->CubeWidth = float(w);                                                                       \
  h.field->CubeHeight = float(hh);                                                                     \
  h.field->CubeDepth = float(d);
#define FM_CYL_(field, parent, r, hh, px, py, pz, dx, dy, dz, ux, uy, uz)                              \
  h.field = &Make<TCylinder>(*FM_P(parent), #field, px, py, pz, {dx, dy, dz}, {ux, uy, uz});          \
  h.field->TopRadius = h.field->BottomRadius = float(r);                                               \
  h.field->Height = float(hh);
// A ring takes separate inner radii at its bottom and top, but one outer radius for both ends.
#define FM_RING_(field, parent, r, inB, inT, hh, px, py, pz, dx, dy, dz, ux, uy, uz, visible)          \
  h.field = &Make<TAnnulus>(*FM_P(parent), #field, px, py, pz, {dx, dy, dz}, {ux, uy, uz});           \
  h.field->TopRadius = h.field->BottomRadius = float(r);                                               \
  h.field->BottomInnerRadius = float(inB);                                                             \
  h.field->TopInnerRadius = float(inT);                                                                \
  h.field->Height = float(hh);                                                                         \
  h.field->Visible = visible;
#define FM_SPHERE_(field, parent, r, px, py, pz)                                                       \
  h.field = &Make<TSphere>(*FM_P(parent), #field, px, py, pz, {0, 0, 1}, {0, 1, 0});                  \
  h.field->Radius = float(r);
#define FM_TEXT_(field, parent, text, hh, extrusion, px, py, pz)                                       \
  h.field = &Make<TSpaceText>(*FM_P(parent), #field, px, py, pz, {0, 0, 1}, {0, 1, 0});               \
  h.field->Text = text;                                                                                \
  h.field->TextHeight = float(hh);                                                                     \
  h.field->Extrusion = float(extrusion);
// Teapots are always built hidden, whatever the row says, and are scaled evenly on all three axes.
#define FM_TEAPOT_(field, parent, scale, px, py, pz, dx, dy, dz)                                       \
  h.field = &Make<TTeapot>(*FM_P(parent), #field, px, py, pz, {dx, dy, dz}, {0, 1, 0});               \
  h.field->Scale = {float(scale), float(scale), float(scale)};                                         \
  h.field->Visible = false;
  // A parent is the Furnishings group (Root) or an object built before.
#define FM_P(parent) h.parent
#include "room/FurnishModelTable.inc"
  return h;
}

namespace {
// Grows the box by the corners of node and of each visible descendant, each mapped through frame,
// the product of the local matrices from the master down. A hidden child cuts off its whole
// subtree; the node passed in is counted whatever its own visibility.
void AddShownParts(TBox& box, const TNode& node, const TAffine& frame) {
  // A cylinder is drawn as a ring of slices about its own Y: its corners
  // are the ring's points, so a top turned on its axis (the table's) is as
  // wide as it looks, not as its turned box.
  if (node.Kind() == TNodeKind::Cylinder) {
    const auto& c = static_cast<const TCylinder&>(node);
    // A slice count of 4 (a square table top) adds 8 points, the four corners at each end.
    const int slices = std::clamp(c.Slices, 3, 64);
    for (int end = 0; end < 2; ++end) {
      const double r = end ? c.TopRadius : c.BottomRadius, y = (end ? 0.5 : -0.5) * double(c.Height);
      for (int i = 0; i < slices; ++i) {
        // Point i sits at angle 2πi/slices, measured from +X toward -Z. With 4 slices the points
        // lie on ±X and ±Z at distance r, before the frame turns them.
        const double a = 2 * 3.14159265358979323846 * i / slices;
        box.Add(frame.Apply({r * std::cos(a), y, -r * std::sin(a)}));
      }
    }
  } else if (const TBox own = node.LocalBounds(); !own.Empty())
    for (int i = 0; i < 8; ++i)
      box.Add(frame.Apply({i & 1 ? own.Max.x : own.Min.x, i & 2 ? own.Max.y : own.Min.y,
                           i & 4 ? own.Max.z : own.Min.z}));
  for (const auto& child : node.Children())
    if (child->Visible) AddShownParts(box, *child, frame * child->LocalMatrix());
}
}  // namespace

// Starts from an empty box and the identity frame, so the result is in the master's own
// coordinates; if every part is hidden or has empty bounds, the box stays empty.
TBox ShownModelBounds(const TNode& master) {
  TBox box;
  AddShownParts(box, master, TAffine{});
  return box;
}

// Two lookups: the item text gives the kind row, and that row's Master name is then matched by
// node name against the eleven group handles. A handle that is still null is skipped.
TGroup* TFurnishModels::Master(std::string_view kind) const {
  const TFurnishKind* k = FindFurnishKind(kind);
  if (!k || !Root) return nullptr;
  const std::string_view m = k->Master;
  for (TGroup* g : {Fridge, Range, Oven, Dish, Table, Chair, WindowA, WindowB, WindowC, DoorR, DoorL})
    if (g && g->Name() == m) return g;
  return nullptr;
}

// Returns true for any known kind, even Chair, which matches no branch. D reaches only the fridge,
// range, oven and dish washer sizers.
bool TFurnishModels::Size(std::string_view kind, double W, double H, double D, const TFurnishOptions& options) {
  if (!FindFurnishKind(kind)) return false;
  if (kind == "Fridge") {
    if (options.FridgeByFreezer) SizeFridgeByFreezer(W, H, D);
    else SizeFridgeTopFreezer(W, H, D);
  } else if (kind == "Range") {
    SizeRange(W, H, D);
  } else if (kind == "Oven") {
    SizeOven(W, H, D);
  } else if (kind == "Dish Washer") {
    SizeDish(W, H, D);
  } else if (kind == "Table") {
    SizeTable(W, H, options.RoundTable);
  } else if (kind == "Window A") {
    SizeWindow(1, W, H);
  } else if (kind == "Window B") {
    SizeWindow(2, W, H);
  } else if (kind == "Window C") {
    SizeWindow(3, W, H);
  } else if (kind == "Door Right") {
    SizeDoor(true, W, H);
  } else if (kind == "Door Left") {
    SizeDoor(false, W, H);
  }
  return true;
}

namespace {
void SetBox(TCube& c, double w, double h, double d) {
  c.CubeWidth = float(w);
  c.CubeHeight = float(h);
  c.CubeDepth = float(d);
}
// Sizes below read other parts back as stored (float), as the formulas
// are written on the model's present values.
double Wd(const TCube* c) { return c->CubeWidth; }
double Ht(const TCube* c) { return c->CubeHeight; }
double Dp(const TCube* c) { return c->CubeDepth; }
}  // namespace

// Stacks the upper door A and the lower door B on the box front, A flush with the box top and B
// one below A. For H 66, A is 19 tall (centred at 23.5) and B is 43 tall (centred at 33 - 21.5 -
// 19 - 1 = -8.5).
void TFurnishModels::SizeFridgeTopFreezer(double W, double H, double D) {
  SetBox(*FBoxA, W, H, D);
  FGasket->CubeWidth = float(0.933333 * W);
  // X runs out of the front: the seal's centre sits half its own depth beyond the box face, with
  // its depth left as the table set it.
  FGasket->SetPosition(0, Dp(FBoxA) / 2 + Dp(FGasket) / 2);
  FGasket->CubeHeight = float(0.924242 * Ht(FBoxA));
  // The seal's top is 1.5 below the box top: for H 66 the seal is 61 tall and centred at (66 -
  // 61)/2 - 1.5 = 1.
  FGasket->SetPosition(1, (Ht(FBoxA) - Ht(FGasket)) / 2 - 1.5);
  FDoorB->CubeWidth = FBoxA->CubeWidth;
  FDoorB->CubeHeight = float(0.651515 * Ht(FBoxA));
  FDoorB->SetPosition(2, 0);
  FDoorA->CubeWidth = FBoxA->CubeWidth;
  FDoorA->CubeHeight = float(0.287879 * Ht(FBoxA));
  FDoorA->SetPosition(0, Dp(FBoxA) / 2 + Dp(FDoorA) / 2 + Dp(FGasket));
  FDoorA->SetPosition(1, Ht(FBoxA) / 2 - Ht(FDoorA) / 2);
  FDoorA->SetPosition(2, 0);
  FDoorB->SetPosition(0, Dp(FBoxA) / 2 + Dp(FDoorB) / 2 + Dp(FGasket));
  // Door B's Y subtracts door A's height, so A must be sized first. Each door's centre lies half
  // the box depth, plus the seal depth, plus half its own depth out from the box centre.
  FDoorB->SetPosition(1, Ht(FBoxA) / 2 - Ht(FDoorB) / 2 - Ht(FDoorA) - 1);
  // A short fridge door would push its handle below the door's centre.
  const double handleB = Ht(FDoorB) / 2 - double(FHandleB->Height) / 2 - 2;
  FHandleB->SetPosition(1, handleB < 0 ? 0.0 : handleB);
  FHandleA->SetPosition(1, 0);
  FHandleA->SetPosition(0, -Wd(FDoorA) / 2 + 4);
  FHandleB->SetPosition(0, -Wd(FDoorB) / 2 + 4);
}

// Sets two side-by-side doors, each W/2 - 0.75 wide and centred at ±W/4 on Z. For W 30 the doors
// are 14.25 wide, centred at ±7.5, and leave a 0.75 seam where the seal shows.
void TFurnishModels::SizeFridgeByFreezer(double W, double H, double D) {
  SetBox(*FBoxA, W, H, D);
  FGasket->CubeHeight = float(Ht(FBoxA) - 5);
  FGasket->SetPosition(1, 1.5);
  // The seal between the box and the two doors: as wide as the top-freezer
  // seal and right against the box front, so it shows in the seam between
  // the doors whatever was sized before.
  FGasket->CubeWidth = float(0.933333 * W);
  FGasket->SetPosition(0, Dp(FBoxA) / 2 + Dp(FGasket) / 2);
  for (TCube* door : {FDoorA, FDoorB}) {
    door->CubeWidth = float(Wd(FBoxA) / 2 - 0.75);
    // Doors are 3 shorter than the box and raised 1.5, so for H 66 they span -30 to 33, flush with
    // the box top.
    door->CubeHeight = float(Ht(FBoxA) - 3);
    door->SetPosition(0, Dp(FBoxA) / 2 + Dp(door) / 2 + Dp(FGasket));
    door->SetPosition(1, 1.5);
  }
  FDoorA->SetPosition(2, Wd(FBoxA) / 4);
  FDoorB->SetPosition(2, -Wd(FBoxA) / 4);
  // Both handles' X and Y are rewritten each time, since the top-freezer layout leaves them at
  // other places.
  FHandleA->SetPosition(0, Wd(FDoorA) / 2 + 4);
  FHandleB->SetPosition(0, -(Wd(FDoorB) / 2) - 4);
  FHandleA->SetPosition(1, 3);
  FHandleB->SetPosition(1, 3);
}

void TFurnishModels::SizeRange(double W, double H, double D) {
  SetBox(*RBoxA, W, H, D);
  RPanel->CubeWidth = float(W);
  for (TNode* n : {static_cast<TNode*>(Burner1), static_cast<TNode*>(Burner2), static_cast<TNode*>(Clock)})
    n->SetPosition(0, -0.233333 * W);
  for (TNode* n : {static_cast<TNode*>(Burner3), static_cast<TNode*>(Burner4), static_cast<TNode*>(RName)})
    n->SetPosition(0, 0.233333 * W);
  for (TAnnulus* b : {Burner1, Burner2, Burner3, Burner4}) b->SetPosition(1, H / 2 + 0.5);
  RPanel->SetPosition(1, H / 2 + Ht(RPanel) / 2);
}

// The oven's face is at +Z: the knobs sit 3 and 8 in from the -X edge and the clock 5 in from the
// +X edge, all 3 below the top. Both doors stand 2 out from the face; for H 43, door A's centre is
// at 21.5 - 15.5 = 6.
void TFurnishModels::SizeOven(double W, double H, double D) {
  SetBox(*OBoxA, W, H, D);
  OKnob1->SetPosition(-W / 2 + 3, H / 2 - 3, D / 2);
  OKnob2->SetPosition(-W / 2 + 8, H / 2 - 3, D / 2);
  OClock->SetPosition(W / 2 - 5, H / 2 - 3, D / 2);
  ODoorA->SetPosition(2, D / 2 + 2);
  ODoorA->SetPosition(1, H / 2 - 9.5 - 6);
  ODoorB->SetPosition(1, -H / 2 + Ht(OGasketB) / 2 + 3);
  ODoorB->SetPosition(2, D / 2 + 2);
}

// Door A hangs 2 below the box top and door B sits 0.066176·H above the bottom. For H 33 they are
// about 20.4 and 7.8 tall, leaving about 0.67 between them.
void TFurnishModels::SizeDish(double W, double H, double D) {
  SetBox(*DWash, W, H, D);
  // The counter is turned half round, so its depth runs across.
  DCounter->CubeDepth = float(W);
  DCounter->CubeWidth = float(D);
  // The rail sits 0.75 behind the front face; like the counter, it is turned so that its height
  // spans the width W. The counter's centre is 2.5 above the box top.
  DWTRail->SetPosition(0, D / 2 - 0.75);
  DWTRail->CubeHeight = float(W);
  DCounter->SetPosition(1, H / 2 + 2.5);
  DGasket->CubeWidth = float(W - 1);
  DGasket->CubeHeight = float(0.852941 * H);
  DDoorA->CubeWidth = DDoorB->CubeWidth = float(W);
  DDoorA->CubeHeight = float(0.617647 * H);
  DDoorB->CubeHeight = float(0.235292 * H);
  DDoorA->SetPosition(1, H / 2 - Ht(DDoorA) / 2 - 2);
  DDoorB->SetPosition(1, -H / 2 + Ht(DDoorB) / 2 + 0.066176 * H);
}

// For W 48, a round top has radius 24 with its legs at ±18, and a square top has radius 33.1 with
// its legs at ±21.6, inside its half span of about 23.4. The legs, H - 1 long, sit on ±X and ±Z.
void TFurnishModels::SizeTable(double W, double H, bool round) {
  // A square top is a four-sided cylinder, turned 45 degrees by its direction.
  const double radius = TableTopRadius(W, round);
  FTable->TopRadius = FTable->BottomRadius = float(radius);
  FTable->Slices = round ? 32 : 4;
  FTable->SetPosition(1, H / 2 - 1);
  for (TCylinder* leg : {FLeg1, FLeg2, FLeg3, FLeg4}) {
    leg->Height = float(H - 1);
    leg->SetPosition(1, -H / 2);
  }
  const double out = (round ? 0.375 : 0.45) * W;
  FLeg1->SetPosition(0, out);
  FLeg2->SetPosition(0, -out);
  FLeg3->SetPosition(2, out);
  FLeg4->SetPosition(2, -out);
}

// Picks one door's ten parts, right or left, then sizes the panel and frame from W and H.
void TFurnishModels::SizeDoor(bool right, double W, double H) {
  TCube* panel = right ? DPanelR : DPanelL;
  TCube* top = right ? DTRailR : DTRailL;
  TCube* bottom = right ? DBRailR : DBRailL;
  TCube* left = right ? DLRailR : DLRailL;
  TCube* rightRail = right ? DRRailR : DRRailL;
  TCube* upperH = right ? UHRailR : UHRailL;
  TCube* lowerH = right ? LHRailR : LHRailL;
  TCube* lowerV = right ? LVRailR : LVRailL;
  TCube* midV = right ? MVRailR : MVRailL;
  TCube* upperV = right ? UVRailR : UVRailL;
  panel->CubeWidth = float(W);
  panel->CubeHeight = float(H);
  left->CubeHeight = rightRail->CubeHeight = float(H);
  // The cross rails lie across the door, so their height runs along its width.
  const double across = W - 2 * Wd(left);
  // With stiles w wide, the cross rails fill the W - 2w between them, and the top and bottom rails
  // sit flush with the panel's top and bottom edges.
  top->CubeHeight = bottom->CubeHeight = float(across);
  top->SetPosition(1, H / 2 - Wd(top) / 2);
  bottom->SetPosition(1, -H / 2 + Wd(bottom) / 2);
  upperH->CubeHeight = float(across);
  upperH->SetPosition(1, H / 4 - Wd(upperH) / 2 + 1);
  lowerH->CubeHeight = float(across);
  lowerH->SetPosition(1, -2);
  left->SetPosition(0, -W / 2 + Wd(left) / 2);
  rightRail->SetPosition(0, W / 2 - Wd(rightRail) / 2);
  // For H 80, the lower bar is 26 tall and rests on the bottom rail, the middle bar is 15 tall
  // from 2 to 17, and the upper bar is 15 tall from 21 to 36, 4 below the top edge.
  lowerV->CubeHeight = float(H / 2 - 14);
  lowerV->SetPosition(1, -H / 2 + Ht(lowerV) / 2 + Wd(bottom));
  midV->CubeHeight = float(H / 4 - 5);
  midV->SetPosition(1, Ht(midV) / 2 + 2);
  upperV->CubeHeight = float(H / 4 - 5);
  upperV->SetPosition(1, H / 2 - Ht(upperV) / 2 - 4);
}

void TFurnishModels::SizeWindow(int n, double W, double H) {
  struct TMembers {
    TCube *Plane, *HCenter, *Center, *B, *T, *R, *L;
  };
  // Any n other than 1 or 2 picks window C's parts.
  const TMembers m = n == 1   ? TMembers{Plane1, WHCenter1, WCenter1, WFrameB1, WFrameT1, WFrameR1, WFrameL1}
                     : n == 2 ? TMembers{Plane2, WHCenter2, WCenter2, WFrameB2, WFrameT2, WFrameR2, WFrameL2}
                              : TMembers{Plane3, WHCenter3, WCenter3, WFrameB3, WFrameT3, WFrameR3, WFrameL3};
  m.Plane->CubeWidth = float(W);
  m.Plane->CubeHeight = float(H);
  m.T->CubeWidth = m.B->CubeWidth = float(W);
  // The side pieces fill the height between the bottom and top pieces, and the two centre bars
  // fill the space between the frames on each axis.
  m.R->CubeHeight = float(H - 2 * Ht(m.B));
  m.L->CubeHeight = float(H - 2 * Ht(m.T));
  m.R->SetPosition(0, W / 2 - Wd(m.R) / 2);
  m.L->SetPosition(0, -W / 2 + Wd(m.R) / 2);
  // The vertical bar is turned, so its width runs along the window's height.
  m.HCenter->CubeWidth = float(H - 2 * Wd(m.R));
  m.Center->CubeWidth = float(W - 2 * Ht(m.T));
  m.B->SetPosition(1, -H / 2 + Ht(m.B) / 2);
  m.T->SetPosition(1, H / 2 - Ht(m.T) / 2);
}

}  // namespace trevona
