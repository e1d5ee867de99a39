#pragma once
// The copy of the built cabinet model into a room cabinet slot: the
// corner-45 turn of the slot's face groups, the overall dimensions and the
// cabinet label, then 519 part steps walked from one table. The copy does
// not place or show the slot; its caller does.
#include <optional>
#include <string>
#include <vector>

#include "cabinet/CabinetRecord.h"
#include "model/CabinetLayout.h"
#include "model/CabinetScene.h"
#include "model/DividedDoorTables.h"
#include "room/RoomScene.h"

namespace trevona {

// What the copy reads besides the model: the swatches whose materials it
// hands on (any may be null: the part's own material is kept), the room's
// grain switch, the cabinet's project number and the label height.
struct TCopySources {
  const TCabinetScene& Model;
  const TCabinetLayout& Layout;
  const TDividedDoorTables& Divided;
  const TCabinetRecord& Cabinet;
  const scene::TNode* CurrentStock = nullptr;
  const scene::TNode* RoomCabinetArrow = nullptr;
  const scene::TNode* MaterialTemplate = nullptr;
  bool RoomGrain = false;
  int RoomCabinetNo = 1;
  double LabelTextHeight = 3.0;
  // The model's kept outline of its own parts (TModelState::RoomCopyShape):
  // taken here when empty, reused when set. Null: the copy takes it itself.
  std::optional<TPartsOutline>* KeptShape = nullptr;
};

enum class TCopyKind : unsigned char { Plain, Panel, LeftStile, Extrusion };
enum class TSlotGroup : unsigned char {
  Body, Frame, Drawer, Door, Divider, ToeKickA,
  CXTop, CXBott, CXPartition, CXShelveA, CXShelveB, CXShelveC, CXShelveD,
  CXShelveAP, CXShelveBP, CXShelveCP, CXShelveDP,
};

// One part step: the model object, where its copy goes and how.
struct TCopyStep {
  std::string Name;  // the model object's name
  TCopyKind Kind;
  TSlotGroup Target;
  scene::TNode* (*Source)(const TCabinetScene&, int index);
  int Index = 0;  // family index, or 0
  int DoorN = 0;  // panel and left-stile steps: the door
  TArea Area = AreaA;
};

// The 519 steps in copy order.
const std::vector<TCopyStep>& CabinetCopySteps();

// Copies the model into `slot` (number k, 1-20). The slot must hold no
// earlier copy (a free or cleared slot), so the two names it gives,
// "RMArrow<k>" and "RMCabinet<k>", are free.
void CopyCabinetToRoom(const TCopySources& from, TCabinetSlot& slot, int k);

// The slot's texts moved to the side of its cabinet that `eye` (world) sees,
// reading from there, of the sides none of `others` (the room's other
// slots with copies) stands against (FaceSeenFrom); nothing for a slot
// without a copy.
void FaceCabinetTexts(TCabinetSlot& slot, const scene::TVec3d& eye, const std::vector<const TCabinetSlot*>& others);

}  // namespace trevona
