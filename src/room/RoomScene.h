#pragma once
// The room scene: the room with its walls, 20 room cabinet slots, 15
// furnishing slots and the floor plan with 20 floor-plan slots, built once
// from RoomSceneTable.inc and reached through typed handles. A slot is free
// while its top object (Cabinet<k>, Furnish<k>, Floor<k>) is hidden; there
// is no other record of occupancy.
#include <array>
#include <string>

#include "platform/scene/Scene.h"
#include "room/FurnishModels.h"
#include "room/LabelLine.h"

namespace trevona {

constexpr int kCabinetSlots = 20;
constexpr int kFurnishSlots = 15;
constexpr int kFloorSlots = 20;

#define RS_NODE(type, field, parent, visible)
#define RS_TEXT(field, parent, text)
#define RS_SLOT(Family, type, field, parent, visible) RS_SLOT_##Family(type, field)

#define RS_SLOT_Cabinet(type, field) scene::type* field = nullptr;
#define RS_SLOT_Furnish(type, field)
#define RS_SLOT_Floor(type, field)
struct TCabinetSlot {
#include "room/RoomSceneTable.inc"
  // The texts its copy made, which turn with the eye (CabinetCopy.h).
  TCabinetTexts Texts;
};
#undef RS_SLOT_Cabinet
#undef RS_SLOT_Furnish
#define RS_SLOT_Cabinet(type, field)
#define RS_SLOT_Furnish(type, field) scene::type* field = nullptr;
struct TFurnishSlot {
#include "room/RoomSceneTable.inc"
};
#undef RS_SLOT_Furnish
#undef RS_SLOT_Floor
#define RS_SLOT_Furnish(type, field)
#define RS_SLOT_Floor(type, field) scene::type* field = nullptr;
struct TFloorSlot {
#include "room/RoomSceneTable.inc"
};
#undef RS_SLOT_Cabinet
#undef RS_SLOT_Furnish
#undef RS_SLOT_Floor
#undef RS_NODE
#undef RS_TEXT
#undef RS_SLOT

enum class TSlotFamily { Cabinet, Furnish, Floor };

// The names of the objects a slot's build makes that a press in the room
// view answers: cabinet slot k's label and height text, floor-plan slot k's
// label. They come and go with every rebuild of the slot; the room view
// knows them by these names alone.
std::string CabinetLabelName(int k);       // "RMCabinet<k>"
std::string CabinetHeightTextName(int k);  // "RMArrow<k>"
std::string FloorLabelName(int k);         // "RMFloor<k>"

struct TRoomScene {
  scene::TNode* Root = nullptr;  // the node the room was built under
#define RS_NODE(type, field, parent, visible) scene::type* field = nullptr;
#define RS_TEXT(field, parent, text) scene::TSpaceText* field = nullptr;
#define RS_SLOT(Family, type, field, parent, visible)
#include "room/RoomSceneTable.inc"
#undef RS_NODE
#undef RS_TEXT
#undef RS_SLOT

  std::array<TCabinetSlot, kCabinetSlots> CabinetSlots{};
  std::array<TFurnishSlot, kFurnishSlots> FurnishSlots{};
  std::array<TFloorSlot, kFloorSlots> FloorSlots{};
  // The furnishing masters under Furnishings.
  TFurnishModels Models;

  // Builds the room and the floor plan under `parent` (normally the scene's
  // root). Names must be free (std::invalid_argument otherwise).
  static TRoomScene Build(scene::TNode& parent);
};

// The current slots and the objects every room routine works on. Selecting
// a floor-plan slot puts its Floor<k> in Cabinet; the cabinet slot stays.
struct TCurrentSlotObjects {
  TCabinetSlot* CabinetSlot = nullptr;
  TFurnishSlot* FurnishSlot = nullptr;
  TFloorSlot* FloorSlot = nullptr;
  scene::TGroup* Cabinet = nullptr;
};

// Slot numbers and references of the room designer.
class TRoomSlots {
 public:
  explicit TRoomSlots(TRoomScene& scene);

  int CabinetSlotNo = 1;
  int FurnishSlotNo = 1;
  int FloorSlotNo = 1;
  TCurrentSlotObjects CurrentSlotObjects;
  TRoomScene& Scene() { return Scene_; }

  // The 55 selectors: slot k of a family becomes current. False (nothing
  // changed) for k outside the family's slots.
  bool Select(TSlotFamily family, int k);
  static int SlotCount(TSlotFamily family);
  // The top object of slot k (Cabinet<k>, Furnish<k>, Floor<k>).
  scene::TNode* TopObject(TSlotFamily family, int k) const;
  bool IsFree(TSlotFamily family, int k) const;

  // Selects the lowest free slot of the family. False (ErrorFlag) when every
  // slot is in use; then the slot numbers and references stay.
  bool SelectFree(TSlotFamily family);

  // Empties and hides the current cabinet slot: the part copies, labels and
  // texts go, the extrusions, the measure arrow and the slot are hidden.
  void ClearCabinetSlot();
  void HideCurrentFurnish();
  // Every furnishing slot hidden; slot 15 stays current.
  void HideAllFurnish();
  // Every cabinet slot cleared; slot 20 stays current.
  void ClearAllCabinetSlots();

  TCabinetSlot& CurrentCabinet() { return *CurrentSlotObjects.CabinetSlot; }
  TFurnishSlot& CurrentFurnish() { return *CurrentSlotObjects.FurnishSlot; }
  TFloorSlot& CurrentFloor() { return *CurrentSlotObjects.FloorSlot; }

 private:
  TRoomScene& Scene_;
};

// The slot's eleven extrusions in order CXTop, CXBott, CXPartition,
// CXShelveA-D, CXShelveAP-DP.
std::array<scene::TExtrusionSolid*, 11> SlotExtrusions(const TCabinetSlot& slot);

}  // namespace trevona
