#pragma once
// The cabinet scene: the fixed tree of named part objects under `Cabinet`,
// built once from CabinetSceneTable.inc. Builders reach every object
// through a typed handle of TCabinetScene (never by name); the scene's name
// lookup stays for picking, the cut list and the room designer.
//
// Inside `Cabinet` (scale 1/32, so sizes are inches): +X towards the front,
// Y up, Z across with the cabinet's left side at +Z.
#include <array>
#include <cstdint>
#include <string>

#include "platform/scene/Scene.h"

namespace trevona {

// The areas of a cabinet: the lower areas of sections A, B, C and their
// partition (upper) areas AP, BP, CP.
enum TArea : std::uint8_t { AreaA, AreaB, AreaC, AreaAP, AreaBP, AreaCP };
constexpr const char* kAreaSuffix[6] = {"A", "B", "C", "AP", "BP", "CP"};

// Index spaces of the families. A family handle is an array in the order
// of its space; FamilyIndex turns a position number (from 1; 0 for
// families named by area only) and an area into the array index.
enum class TFamilySpace : std::uint8_t {
  Drawer21,  // n 1-4 in A, B, C; 1-3 in AP, BP, CP
  Door33,    // n 1-6 in A, B, C; 1-5 in AP, BP, CP (5, 6 of a lower area: over pull-outs)
  Shelf24,   // n 1-4 in each of the six areas
  Lower12,   // n 1-4 in A, B, C (mid rails, drawer partitions)
  Lower6,    // n 1-2 in A, B, C (drawer dividers, drawer mullions)
  DrMull21,  // n 1-3 in A, B, C; 1-4 in AP, BP, CP
  CXShelf8,  // n 1-4 in A and AP
  Section3,  // A, B, C (no number)
  Section2,  // A, B (no number)
};

constexpr int FamilySize(TFamilySpace space) {
  switch (space) {
    case TFamilySpace::Drawer21: return 21;
    case TFamilySpace::Door33: return 33;
    case TFamilySpace::Shelf24: return 24;
    case TFamilySpace::Lower12: return 12;
    case TFamilySpace::Lower6: return 6;
    case TFamilySpace::DrMull21: return 21;
    case TFamilySpace::CXShelf8: return 8;
    case TFamilySpace::Section3: return 3;
    case TFamilySpace::Section2: return 2;
  }
  return 0;
}

// Array index of position n of area `area` in a family of `space`; -1 when
// the family has no such position.
int FamilyIndex(TFamilySpace space, int n, TArea area);
inline int DrawerIndex(int n, TArea area) { return FamilyIndex(TFamilySpace::Drawer21, n, area); }
inline int DoorIndex(int n, TArea area) { return FamilyIndex(TFamilySpace::Door33, n, area); }
inline int ShelfIndex(int n, TArea area) { return FamilyIndex(TFamilySpace::Shelf24, n, area); }
// Name of position n of `area` in a family with the part word `word`.
std::string FamilyMemberName(const char* word, int n, TArea area);

struct TCabinetScene {
  scene::TGroup* Cabinet = nullptr;

#define CS_GROUP(field, parent, visible) scene::TGroup* field = nullptr;
#define CS_OBJ(type, field, parent, orient, init, visible) scene::type* field = nullptr;
#define CS_FAMILY(type, field, space, parent, word, list, orient, init, visible) \
  std::array<scene::type*, FamilySize(TFamilySpace::space)> field{};
#define CS_MORE(type, field, parent, word, list, orient, init, visible)
#define CS_PARTDIM(field, parent, axis, text) \
  scene::TArrowLine* field = nullptr;         \
  scene::TSpaceText* field##Text = nullptr;
#define CS_CABDIM(field, text, parent, axis) \
  scene::TArrowLine* field = nullptr;        \
  scene::TSpaceText* text = nullptr;
#define CS_TEXT(field, parent, text, visible) scene::TSpaceText* field = nullptr;
#define CS_ARROWTEXT(field, arrow, like) scene::TSpaceText* field = nullptr;
#include "model/CabinetSceneTable.inc"
#undef CS_GROUP
#undef CS_OBJ
#undef CS_FAMILY
#undef CS_MORE
#undef CS_PARTDIM
#undef CS_CABDIM
#undef CS_TEXT
#undef CS_ARROWTEXT

  // Builds the whole tree as a new child `Cabinet` of `parent` (normally the
  // scene's root) at (200, 0, 0) with scale 1/32. Names must be free in the
  // scene (std::invalid_argument otherwise).
  static TCabinetScene Build(scene::TNode& parent);
};

}  // namespace trevona
