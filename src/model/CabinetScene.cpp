/*
 * Builds the fixed cabinet node tree and gives each family member a flat array index and a name.
 * FamilyIndex maps a position number and an area to an index through per-area offsets, and
 * FamilyMemberName forms the node name from a part word, the number and the area suffix. Build
 * adds `Cabinet` under the given parent and expands each row of CabinetSceneTable.inc through
 * local macros. Each row adds its node under its parent handle, applies one of the fixed
 * orientations and one initial-value set, and stores the pointer in the matching TCabinetScene
 * field. Family rows walk a position list for creation order, while FamilyIndex decides where each
 * pointer lands.
 */
#include "model/CabinetScene.h"

namespace trevona {

using namespace scene;

// Each First table is the running sum of its Count table, so the members of one space fill indices
// 0 to FamilySize-1 with no gap. Example: Drawer21 with n = 2 in AreaAP gives a = 3; count 3 holds
// 2, so the index is kDrawerFirst[3] + 1 = 13. Door33 with n = 6 in AreaBP exceeds count 5 and
// gives -1.
int FamilyIndex(TFamilySpace space, int n, TArea area) {
  static constexpr int kDrawerFirst[6] = {0, 4, 8, 12, 15, 18};
  static constexpr int kDrawerCount[6] = {4, 4, 4, 3, 3, 3};
  static constexpr int kDoorFirst[6] = {0, 6, 12, 18, 23, 28};
  static constexpr int kDoorCount[6] = {6, 6, 6, 5, 5, 5};
  static constexpr int kDrMullFirst[6] = {0, 3, 6, 9, 13, 17};
  static constexpr int kDrMullCount[6] = {3, 3, 3, 4, 4, 4};
  int a = int(area);
  // Rejecting an out-of-range area here keeps the six-entry tables from being read past their end.
  if (a < 0 || a > 5) return -1;
  // Position numbers count from 1, so n = 0 fails every numbered space.
  auto in = [n](int count) { return n >= 1 && n <= count; };
  switch (space) {
    case TFamilySpace::Drawer21: return in(kDrawerCount[a]) ? kDrawerFirst[a] + n - 1 : -1;
    case TFamilySpace::Door33: return in(kDoorCount[a]) ? kDoorFirst[a] + n - 1 : -1;
    // Four per area in all six areas, e.g. n = 3 in AreaC gives 2 * 4 + 2 = 10.
    case TFamilySpace::Shelf24: return in(4) ? a * 4 + n - 1 : -1;
    // Only the three lower areas (a < 3) have members here and in Lower6.
    case TFamilySpace::Lower12: return a < 3 && in(4) ? a * 4 + n - 1 : -1;
    case TFamilySpace::Lower6: return a < 3 && in(2) ? a * 2 + n - 1 : -1;
    case TFamilySpace::DrMull21: return in(kDrMullCount[a]) ? kDrMullFirst[a] + n - 1 : -1;
    case TFamilySpace::CXShelf8:
      // A members take indices 0-3 and AP members 4-7, e.g. n = 2 in AreaAP gives 4 + 1 = 5.
      return (area == AreaA || area == AreaAP) && in(4) ? (area == AreaAP ? 4 : 0) + n - 1 : -1;
    // Families named by area only take n = 0 and use the area itself as the index.
    case TFamilySpace::Section3: return a < 3 && n == 0 ? a : -1;
    case TFamilySpace::Section2: return a < 2 && n == 0 ? a : -1;
  }
  // Reached only for a space value outside the listed enumerators.
  return -1;
}

// Example: word "Door", n = 3 and AreaBP give "Door3BP"; n = 0 leaves the number out, so "Door"
// with AreaA gives "DoorA".
std::string FamilyMemberName(const char* word, int n, TArea area) {
  std::string name = word;
  if (n > 0) name += std::to_string(n);
  name += kAreaSuffix[area];
  return name;
}

namespace {

// ---- orientations: direction, up (parent's frame) and the stored angles ----

struct TOrientation {
  // Direction and Up are in the parent's frame; Turn, Pitch and Roll are stored beside them as
  // given and are not computed from the vectors here.
  TVec3d Direction, Up;
  double Turn, Pitch, Roll;
};

// With kH in both nonzero components, the Extrusion45 up vector has length close to 1 and points
// halfway between -X and -Z.
constexpr double kH = 0.707107;

// The enumerator order must match the rows of kTable, since OrientationOf indexes the table by the
// enumerator's integer value.
enum class TOrient {
  GroupFrame, ZYX_90_0_0, YXZ_0_0_90, XZY_0_90_0, XZY_0_0_90, XYZ_180_0_0, XYZ_0_0_0,
  YZX_90_90_0, XYZ_180_90_90, YXZ_90_0_0, ZYX_90_90_90, YXZ_90_180_0, YZX_90_0_90,
  YZX_0_0_0_Neg, YXZ_90_90_90, NTKickFrame, YXZ_0_0_90_Neg, ZXY_0_0_0_Down, ZXY_90_0_90,
  ZYX_0_0_90, Extrusion45,
};

// The names say along which axes of `Cabinet` CubeWidth, CubeHeight and
// CubeDepth lie, then the stored turn, pitch and roll.
const TOrientation& OrientationOf(TOrient o) {
  // There is one row per enumerator, in enumerator order, so a new orientation needs its row at
  // the same place.
  static const TOrientation kTable[] = {
      {{0, 0, 1}, {0, 1, 0}, 0, 0, 0},            // GroupFrame
      {{1, 0, 0}, {0, 1, 0}, 90, 0, 0},           // ZYX_90_0_0
      {{0, 0, 1}, {-1, 0, 0}, 0, 0, 90},          // YXZ_0_0_90
      {{0, 1, 0}, {0, 0, -1}, 0, 90, 0},          // XZY_0_90_0
      {{0, 1, 0}, {0, 0, -1}, 0, 0, 90},          // XZY_0_0_90
      {{0, 0, -1}, {0, 1, 0}, 180, 0, 0},         // XYZ_180_0_0
      {{0, 0, 1}, {0, 1, 0}, 0, 0, 0},            // XYZ_0_0_0
      {{1, 0, 0}, {0, 0, -1}, 90, 90, 0},         // YZX_90_90_0
      {{0, 0, -1}, {0, 1, 0}, 180, 90, 90},       // XYZ_180_90_90
      {{0, 0, 1}, {1, 0, 0}, 90, 0, 0},           // YXZ_90_0_0
      {{1, 0, 0}, {0, 1, 0}, 90, 90, 90},         // ZYX_90_90_90
      {{0, 0, -1}, {-1, 0, 0}, 90, 180, 0},       // YXZ_90_180_0
      {{1, 0, 0}, {0, 0, 1}, 90, 0, 90},          // YZX_90_0_90
      {{-1, 0, 0}, {0, 0, -1}, 0, 0, 0},          // YZX_0_0_0_Neg
      {{0, 0, 1}, {-1, 0, 0}, 90, 90, 90},        // YXZ_90_90_90
      {{0, 0, 1}, {0, 1, 0}, 0, 90, 90},          // NTKickFrame (in TKickA's frame)
      {{0, 0, -1}, {1, 0, 0}, 0, 0, 90},          // YXZ_0_0_90_Neg
      {{0, -1, 0}, {-1, 0, 0}, 0, 0, 0},          // ZXY_0_0_0_Down
      {{0, 1, 0}, {-1, 0, 0}, 90, 0, 90},         // ZXY_90_0_90
      {{1, 0, 0}, {0, 1, 0}, 0, 0, 90},           // ZYX_0_0_90
      {{0, 1, 0}, {-kH, 0, -kH}, 0, 90, 45},      // Extrusion45
  };
  // There is no range check, so o must be one of the listed enumerators.
  return kTable[int(o)];
}

// Sets both the frame vectors and the stored angles, so a node's angles come from the same row as
// its vectors.
void Orient(TNode& node, TOrient o) {
  const TOrientation& t = OrientationOf(o);
  node.SetOrientation(t.Direction, t.Up);
  node.SetStoredAngles(t.Turn, t.Pitch, t.Roll);
}

// ---- position lists: the members a row creates, in creation order ----------

struct TPos {
  // Position number from 1, or 0 for families named by area only.
  std::uint8_t N;
  TArea Area;
};
struct TRun {
  TArea Area;
  // Inclusive range of position numbers within Area.
  int First, Last;
};
struct TPosList {
  // Forty slots; the longest list here, AllDoors, fills 33.
  TPos Items[40]{};
  int Count = 0;
  // Expands each run in order, so {AreaB, 6, 6} adds a single item and a run with First > Last
  // adds none.
  constexpr TPosList(std::initializer_list<TRun> runs) {
    for (const TRun& r : runs)
      for (int n = r.First; n <= r.Last; ++n) Items[Count++] = {std::uint8_t(n), r.Area};
  }
  // begin and end bound only the filled items, so a range-for visits exactly Count entries.
  const TPos* begin() const { return Items; }
  const TPos* end() const { return Items + Count; }
};

// 21 positions in index order, matching the Drawer21 space.
constexpr TPosList AllDrawers{{AreaA, 1, 4}, {AreaB, 1, 4}, {AreaC, 1, 4},
                           {AreaAP, 1, 3}, {AreaBP, 1, 3}, {AreaCP, 1, 3}};
// This list and DrawersBC together cover the same 21 positions as AllDrawers.
constexpr TPosList DrawersAandUpper{{AreaA, 1, 4}, {AreaAP, 1, 3}, {AreaBP, 1, 3}, {AreaCP, 1, 3}};
constexpr TPosList DrawersBC{{AreaB, 1, 4}, {AreaC, 1, 4}};
constexpr TPosList AllDoors{{AreaA, 1, 6}, {AreaB, 1, 6}, {AreaC, 1, 6},
                         {AreaAP, 1, 5}, {AreaBP, 1, 5}, {AreaCP, 1, 5}};
// DoorsNotB, DoorsB1to5 and Door6B together cover all 33 Door33 positions (22 + 10 + 1);
// DoorsNotB1to5 with DoorsB1to5 covers them too (23 + 10).
constexpr TPosList DoorsNotB{{AreaA, 1, 6}, {AreaC, 1, 6}, {AreaAP, 1, 5}, {AreaCP, 1, 5}};
constexpr TPosList DoorsB1to5{{AreaB, 1, 5}, {AreaBP, 1, 5}};
constexpr TPosList DoorsNotB1to5{{AreaA, 1, 6}, {AreaB, 6, 6}, {AreaC, 1, 6},
                                 {AreaAP, 1, 5}, {AreaCP, 1, 5}};
constexpr TPosList Door6B{{AreaB, 6, 6}};
constexpr TPosList Lower4Each{{AreaA, 1, 4}, {AreaB, 1, 4}, {AreaC, 1, 4}};
constexpr TPosList Upper4Each{{AreaAP, 1, 4}, {AreaBP, 1, 4}, {AreaCP, 1, 4}};
constexpr TPosList MidRailA{{AreaA, 1, 4}};
constexpr TPosList MidRailBC{{AreaB, 1, 4}, {AreaC, 1, 4}};
constexpr TPosList CXShelfA{{AreaA, 1, 4}};
constexpr TPosList CXShelfAP{{AreaAP, 1, 4}};
constexpr TPosList DrMullLower{{AreaA, 1, 3}, {AreaB, 1, 3}, {AreaC, 1, 3}};
constexpr TPosList DrMullUpper{{AreaAP, 1, 4}, {AreaBP, 1, 4}, {AreaCP, 1, 4}};
// Creation order A1, B1, A2, B2, C1, C2 differs from the Lower6 index order; FamilyIndex still
// stores A1 at 0, A2 at 1, B1 at 2, B2 at 3, C1 at 4 and C2 at 5.
constexpr TPosList DwMullOrder{{AreaA, 1, 1}, {AreaB, 1, 1}, {AreaA, 2, 2}, {AreaB, 2, 2}, {AreaC, 1, 2}};
constexpr TPosList DwDivOrder{{AreaA, 1, 2}, {AreaB, 1, 2}, {AreaC, 1, 2}};
// Position 0 because the Section spaces accept only n = 0.
constexpr TPosList Sections3{{AreaA, 0, 0}, {AreaB, 0, 0}, {AreaC, 0, 0}};
constexpr TPosList Sections2{{AreaA, 0, 0}, {AreaB, 0, 0}};

// ---- initial values that no builder overwrites -----------------------------

enum class TInit { None, Extrusion, Depth075, MStileTemplate, MRailTemplate, GlassTemplate, DoorGlass };

// Turns on texturing in modulate mode; Init gives this to every non-group node.
void PartMaterial(TNode& node) {
  node.Material.Texture.Enabled = true;
  node.Material.Texture.Mode = TTextureMode::Modulate;
}

// Front colours are fixed and back colours zeroed, with transparency blending and a camera
// cube-map texture taken from the image named "Reflection".
void GlassMaterial(TMaterial& m) {
  m.Front.Ambient = {0.196078f, 0.6f, 0.8f, 1};
  m.Front.Diffuse = {0, 0.498039f, 1, 0.4f};
  m.Front.Emission = {0.196078f, 0.6f, 0.8f, 1};
  m.Back.Ambient = m.Back.Diffuse = m.Back.Emission = {0, 0, 0, 0};
  m.Blending = TBlending::Transparency;
  m.Texture.Enabled = true;
  m.Texture.Mode = TTextureMode::Modulate;
  m.Texture.Mapping = TTextureMapping::CubeMapCamera;
  m.Texture.ImageName = "Reflection";
}

// PartMaterial runs before the switch, so GlassTemplate's GlassMaterial replaces the part material
// rather than the other way round.
void Init(TNode& node, TInit init) {
  if (node.Kind() != TNodeKind::Group) PartMaterial(node);
  // The cast is unchecked, so only cube rows may use the Depth075, template and DoorGlass sets.
  auto cube = [&node] { return static_cast<TCube*>(&node); };  // the cube rows only
  switch (init) {
    case TInit::None: break;
    case TInit::Extrusion: {
      // This cast is also unchecked, so the Extrusion set is for extrusion-solid rows only.
      auto& x = static_cast<TExtrusionSolid&>(node);
      // Three contours, each of three value-initialised points.
      x.Contours.assign(3, TContour{std::vector<TVec3f>(3)});
      x.Height = 0.75f;
      x.MinSmoothAngle = 5;
      x.Parts = ExtrusionAllParts;
      break;
    }
    case TInit::Depth075: cube()->CubeDepth = 0.75f; break;
    case TInit::MStileTemplate: cube()->CubeHeight = 21.5f; break;
    case TInit::MRailTemplate: cube()->CubeHeight = 17.75f; break;
    case TInit::GlassTemplate:
      cube()->CubeWidth = 24;
      cube()->CubeHeight = 24;
      cube()->CubeDepth = 0.25f;
      GlassMaterial(node.Material);
      break;
    case TInit::DoorGlass: cube()->CubeDepth = 0.25f; break;
  }
}

// ---- dimension arrows --------------------------------------------------------

enum class TDimAxis { W, L, AlongX, AlongY, AlongZ, AlongZThin };

// Orients the arrow and its child label, then sets the arrow's visibility, shaft and head sizes
// and material, and places the label beside the line.
void SetupArrow(TArrowLine& arrow, TSpaceText& text, TDimAxis axis, const char* label, bool visible) {
  // An arrow's line runs along its own Z. Part arrows lie in the part's
  // face (its XY plane): W arrows along the part's X, L arrows along its Y.
  // Cabinet arrows lie along the measured axis of their group.
  TVec3d dir, up, textDir, textUp;
  switch (axis) {
    case TDimAxis::W: dir = {1, 0, 0}; up = {0, 1, 0}; break;
    case TDimAxis::L: dir = {0, 1, 0}; up = {-1, 0, 0}; break;
    case TDimAxis::AlongX: dir = {1, 0, 0}; up = {0, 1, 0}; break;
    // Upright arrows keep their labels on their right (towards -Z, the
    // cabinet's right end), so the overall height reads beside the cabinet.
    case TDimAxis::AlongY: dir = {0, 1, 0}; up = {0, 0, -1}; break;
    case TDimAxis::AlongZ:
    case TDimAxis::AlongZThin: dir = {0, 0, 1}; up = {0, 1, 0}; break;
  }
  arrow.SetOrientation(dir, up);
  arrow.Visible = visible;
  // AlongZThin differs from AlongZ only in this thinner shaft radius.
  arrow.TopRadius = arrow.BottomRadius = axis == TDimAxis::AlongZThin ? 0.05f : 0.1f;
  arrow.TopArrowHeadHeight = arrow.BottomArrowHeadHeight = 0.5f;
  arrow.TopArrowHeadRadius = arrow.BottomArrowHeadRadius = 0.2f;
  PartMaterial(arrow);
  // The label reads upright in the plane the arrow lies in: part labels in
  // the part's face, cabinet labels facing the front (+X of `Cabinet`).
  bool part = axis == TDimAxis::W || axis == TDimAxis::L;
  TVec3d wantDir = part ? TVec3d{0, 0, 1} : TVec3d{1, 0, 0};
  TVec3d wantUp{0, 1, 0};
  // right, up and dir are the arrow's own axes in the parent's frame. Dotting a parent-frame
  // vector with each one expresses it in the arrow's frame, which the child label needs.
  TVec3d right = Cross(up, dir);
  auto toArrow = [&](const TVec3d& v) { return TVec3d{Dot(right, v), Dot(up, v), Dot(dir, v)}; };
  // Example with the usual cross product: for W, dir (1,0,0) and up (0,1,0) give right (0,0,-1),
  // so wantDir (0,0,1) becomes (-1,0,0) and wantUp stays (0,1,0).
  textDir = toArrow(wantDir);
  textUp = toArrow(wantUp);
  text.SetOrientation(textDir, textUp);
  text.Text = std::string(label);
  // Sets the label's position on axis 1, the arrow's up axis, to 0.5, so the label stands off the
  // arrow's line.
  text.SetPosition(1, 0.5);
  // An upright arrow's label starts beside it and reads away from it, so a
  // label beside an end stands wholly outside the cabinet.
  if (axis == TDimAxis::AlongY) text.HorizontalAlign = THorizontalAlign::Left;
  PartMaterial(text);
}

// For a single parent the index is ignored.
template <class T>
TNode* ParentAt(T* node, int) { return node; }
// For a family parent, the member at index is the parent, so a family row under another family
// attaches member i to member i.
template <class T, std::size_t N>
TNode* ParentAt(const std::array<T*, N>& family, int index) { return family[std::size_t(index)]; }

}  // namespace

TCabinetScene TCabinetScene::Build(TNode& parent) {
  TCabinetScene h;
  // Grows the scene's name storage to 1400 beyond its current count before the table adds its
  // nodes.
  if (TScene* scene = parent.Scene()) scene->ReserveNames(scene->NamedCount() + 1400);
  h.Cabinet = &parent.AddChild<TGroup>("Cabinet");
  h.Cabinet->SetPosition(200, 0, 0);
  // Scale 1/32 on all three axes.
  h.Cabinet->Scale = {0.03125f, 0.03125f, 0.03125f};

// These macros turn each table row into statements. They must cover the same row kinds as the
// header's versions, which declare the fields filled here.
#define CS_GROUP(field, parent, visible)                           \
  h.field = &ParentAt(h.parent, 0)->AddChild<TGroup>(#field);      \
  h.field->Visible = visible;
#define CS_OBJ(type, field, parent, orient, init, visible)        \
  h.field = &ParentAt(h.parent, 0)->AddChild<type>(#field);       \
  Orient(*h.field, TOrient::orient);                              \
  Init(*h.field, TInit::init);                                    \
  h.field->Visible = visible;
// Each list entry takes its index from the family's space, so its pointer lands at that index
// whatever the list order. The macro needs kSpace_##field in scope, so a CS_MORE row must follow
// its family's CS_FAMILY row.
#define CS_MORE(type, field, parent, word, list, orient, init, visible)                     \
  for (const TPos& p : list) {                                                              \
    int i = FamilyIndex(kSpace_##field, p.N, p.Area);                                       \
    type& node = ParentAt(h.parent, i)->AddChild<type>(FamilyMemberName(word, p.N, p.Area)); \
    h.field[std::size_t(i)] = &node;                                                        \
    Orient(node, TOrient::orient);                                                          \
    Init(node, TInit::init);                                                                \
    node.Visible = visible;                                                                 \
  }
// The space constant is declared once per family; later CS_MORE rows can add members with other
// lists, orientations or initial values.
#define CS_FAMILY(type, field, space, parent, word, list, orient, init, visible) \
  constexpr TFamilySpace kSpace_##field = TFamilySpace::space;                  \
  CS_MORE(type, field, parent, word, list, orient, init, visible)
// Part dimension arrows start hidden with a fixed label; the label is a child named after the
// arrow with "Text" appended.
#define CS_PARTDIM(field, parent, axis, text)                                                 \
  h.field = &ParentAt(h.parent, 0)->AddChild<TArrowLine>(#field);                             \
  h.field##Text = &h.field->AddChild<TSpaceText>(#field "Text");                              \
  SetupArrow(*h.field, *h.field##Text, TDimAxis::axis, text, false);
// Cabinet dimension arrows start visible with an empty label, whose handle field is named
// separately from the arrow's.
#define CS_CABDIM(field, text, parent, axis)                            \
  h.field = &ParentAt(h.parent, 0)->AddChild<TArrowLine>(#field);       \
  h.text = &h.field->AddChild<TSpaceText>(#text);                       \
  SetupArrow(*h.field, *h.text, TDimAxis::axis, "", true);
#define CS_TEXT(field, parent, text, visible)                           \
  h.field = &ParentAt(h.parent, 0)->AddChild<TSpaceText>(#field);       \
  h.field->Text = text;                                                 \
  h.field->Visible = visible;                                           \
  PartMaterial(*h.field);
// The extra label copies direction, up and position from the label `like`, so both start at the
// same place on the arrow.
#define CS_ARROWTEXT(field, arrow, like)                          \
  h.field = &h.arrow->AddChild<TSpaceText>(#field);               \
  h.field->CopyDirection(*h.like);                                \
  h.field->CopyUp(*h.like);                                       \
  h.field->CopyPosition(*h.like);                                 \
  PartMaterial(*h.field);
#include "model/CabinetSceneTable.inc"
#undef CS_GROUP
#undef CS_OBJ
#undef CS_FAMILY
#undef CS_MORE
#undef CS_PARTDIM
#undef CS_CABDIM
#undef CS_TEXT
#undef CS_ARROWTEXT

  // Section labels carry their section's name.
  h.SectTextA->Text = "Section A";
  h.SectTextB->Text = "Section B";
  h.SectTextC->Text = "Section C";
  // The returned handle holds pointers into parent's tree.
  return h;
}

}  // namespace trevona
