#include "room/RoomScene.h"

#include <string>
#include <tuple>
#include <utility>

namespace trevona {

using namespace scene;

namespace {

constexpr double kH = 0.707107;

void Prepare(TNode& node) {
  if (node.Kind() == TNodeKind::Group) return;
  node.Material.Texture.Enabled = true;
  node.Material.Texture.Mode = TTextureMode::Modulate;
}

// The slot extrusions are declared as the model's: three contours of three
// nodes, pitched 90 and rolled 45, 0.75 high.
void PrepareExtrusion(TExtrusionSolid& x) {
  x.Contours.assign(3, TContour{std::vector<TVec3f>(3)});
  x.Height = 0.75f;
  x.SetOrientation({0, 1, 0}, {-kH, 0, -kH});
  x.SetStoredAngles(0, 90, 45);
}
void PrepareExtrusion(TNode&) {}

void PrepareText(TSpaceText& t) {
  t.TextHeight = 3.0f;
  t.Bold = true;
  t.HorizontalAlign = THorizontalAlign::Centre;
}

template <class T>
T& Make(TNode& parent, std::string name, bool visible) {
  T& node = parent.AddChild<T>(std::move(name));
  node.Visible = visible;
  Prepare(node);
  PrepareExtrusion(node);
  return node;
}

}  // namespace

TRoomScene TRoomScene::Build(TNode& root) {
  TRoomScene h;
  if (TScene* scene = root.Scene()) scene->ReserveNames(scene->NamedCount() + 1500);
  h.Root = &root;

  // The fixed objects and, slot row by slot row, every slot of the family.
#define RS_NODE(type, field, parent, visible) h.field = &Make<type>(*h.parent, #field, visible);
#define RS_TEXT(field, parent, text)                               \
  h.field = &Make<TSpaceText>(*h.parent, #field, true);            \
  PrepareText(*h.field);                                           \
  h.field->Text = text;
#define RS_SLOT(Family, type, field, parent, visible)                                           \
  for (int k = 1; k <= int(h.Family##Slots.size()); ++k) {                                      \
    auto& slot = h.Family##Slots[std::size_t(k - 1)];                                           \
    slot.field = &Make<type>(*RS_PARENT_##parent(slot), #field + std::to_string(k), visible);  \
  }
  // A parent is the same slot's member, or a fixed object of the room.
#define RS_PARENT_Fixed_Furnish(slot) h.Furnish
#define RS_PARENT_Fixed_Cabinets(slot) h.Cabinets
#define RS_PARENT_Fixed_FloorPlan(slot) h.FloorPlan
#define RS_PARENT_Furnish(slot) slot.Furnish
#define RS_PARENT_FurnDims(slot) slot.FurnDims
#define RS_PARENT_FWDArrow(slot) slot.FWDArrow
#define RS_PARENT_FHTArrow(slot) slot.FHTArrow
#define RS_PARENT_FArrow(slot) slot.FArrow
#define RS_PARENT_Cabinet(slot) slot.Cabinet
#define RS_PARENT_Face(slot) slot.Face
#define RS_PARENT_Drawers(slot) slot.Drawers
#define RS_PARENT_Doors(slot) slot.Doors
#define RS_PARENT_Dividers(slot) slot.Dividers
#define RS_PARENT_MArrow(slot) slot.MArrow
#define RS_PARENT_Floor(slot) slot.Floor
#define RS_PARENT_(x) x
#define RS_PARENT_Fixed(x) RS_PARENT_Fixed_##x
#include "room/RoomSceneTable.inc"
#undef RS_NODE
#undef RS_TEXT
#undef RS_SLOT

  h.Models = TFurnishModels::Build(*h.Furnishings);
  h.FurnishMonitor->SetPosition(200, 0, 0);
  h.FurnishMonitor->Scale = {0.03125f, 0.03125f, 0.03125f};
  h.FurnishMonitor->SetMaster(h.Models.Fridge);
  h.Room->Scale = {0.03125f, 0.03125f, 0.03125f};
  // The room's planes face its centre (X front to rear, Y up, Z right to
  // left): a plane's own X runs along its Width and Y along its Height. Each
  // is one-sided, so the walls between the camera and the room let it see in.
  for (auto [plane, direction, up] : {std::tuple{h.FrontWall, TVec3d{1, 0, 0}, TVec3d{0, 1, 0}},
                                      {h.RearWall, TVec3d{-1, 0, 0}, TVec3d{0, 1, 0}},
                                      {h.LeftWall, TVec3d{0, 0, -1}, TVec3d{0, 1, 0}},
                                      {h.RightWall, TVec3d{0, 0, 1}, TVec3d{0, 1, 0}},
                                      {h.Floor, TVec3d{0, 1, 0}, TVec3d{1, 0, 0}},
                                      {h.Ceiling, TVec3d{0, -1, 0}, TVec3d{1, 0, 0}}}) {
    plane->SetOrientation(direction, up);
    plane->TwoSided = false;
  }
  // The wall grids draw a line every foot; only the grid of the wall being
  // worked on shows, the front wall's at start.
  for (TGrid* g : {h.FrontGrid, h.LeftGrid, h.RearGrid, h.RightGrid}) g->XRange.Step = g->YRange.Step = 12.0f;
  for (TGrid* g : {h.LeftGrid, h.RearGrid, h.RightGrid}) g->Visible = false;
  // The two size arrows run along their wall's width, their labels read on
  // the wall from inside the room.
  for (TArrowLine* arrow : {h.FTWArrow, h.LFWArrow}) {
    arrow->SetOrientation({1, 0, 0}, {0, 1, 0});
    // As thick as the furnishings' arrows: a line, not a hair, across the room.
    arrow->TopRadius = arrow->BottomRadius = 0.3f;
    arrow->TopArrowHeadRadius = arrow->BottomArrowHeadRadius = 0.8f;
    arrow->TopArrowHeadHeight = arrow->BottomArrowHeadHeight = 1.5f;
  }
  // In an arrow's frame its X points out of the room and its Z along the
  // wall, towards the front wall on the left wall. The width faces into the
  // room, the depth is turned half-way towards the camera's side of it.
  for (TSpaceText* text : {h.FTWText, h.LFWText}) {
    PrepareText(*text);  // the room texts' starting size
    text->VerticalAlign = TVerticalAlign::Top;
  }
  h.FTWText->SetOrientation({-1, 0, 0}, {0, 1, 0});
  h.LFWText->SetOrientation({-0.707107, 0, -0.707107}, {0, 1, 0});
  // A turned text starts at its wall and reads away from it.
  h.LFWText->HorizontalAlign = THorizontalAlign::Left;
  // The wall names stand upright at the top of their walls, under the size
  // texts, where the room's camera looks (the floor's X is the room's Z,
  // its Y the room's X, its Z the room's up). The front's faces the camera,
  // the side walls' are turned half-way towards the camera's side of the
  // room so they read across it.
  constexpr double kHalf = 0.707107;
  for (auto [text, facing] : {std::pair{h.FrontText, TVec3d{0, 1, 0}}, {h.LeftText, TVec3d{-kHalf, kHalf, 0}},
                              {h.RightText, TVec3d{kHalf, kHalf, 0}}}) {
    text->SetOrientation(facing, {0, 0, 1});
    text->VerticalAlign = TVerticalAlign::Top;
  }
  // The rear wall's name stands by the room's view (SizeRoom): the camera
  // looks through the rear wall, and a name at the wall's top would hang
  // over the ceiling in a wide normal view.
  h.RearText->SetOrientation({0, 0, 1}, {0, -1, 0});
  h.RearText->VerticalAlign = TVerticalAlign::Bottom;
  // A side wall's name touches its wall and reads into the room (the left
  // wall's from it, the right wall's towards it), none of it behind the wall.
  h.LeftText->HorizontalAlign = THorizontalAlign::Left;
  h.RightText->HorizontalAlign = THorizontalAlign::Right;
  h.FloorPlan->Scale = {0.03125f, 0.03125f, 0.03125f};
  // The plan is seen from above with the front wall at the top: the width
  // arrow runs along the room's Z in front of the front wall, the depth
  // arrow along its X beyond the left wall. Their texts lie flat, facing
  // up, outside the room (towards each arrow's own -X), the depth text
  // reading up the screen.
  h.FTWArrow1->SetOrientation({0, 0, 1}, {0, 1, 0});
  h.LFDArrow1->SetOrientation({1, 0, 0}, {0, 1, 0});
  // Thick enough to show as a line a pixel or two wide from the plan's camera.
  for (TArrowLine* a : {h.FTWArrow1, h.LFDArrow1}) {
    a->TopRadius = a->BottomRadius = 0.3f;
    a->TopArrowHeadRadius = a->BottomArrowHeadRadius = 1.0f;
    a->TopArrowHeadHeight = a->BottomArrowHeadHeight = 2.0f;
  }
  for (TSpaceText* t : {h.FTWText1, h.LFDText1}) {
    t->SetOrientation({0, 1, 0}, {-1, 0, 0});
    // Standing off the arrow's heads, whatever the plan's text height.
    t->SetPosition(-1.5, 0, 0);
    t->VerticalAlign = TVerticalAlign::Bottom;
  }
  // The walls' names lie flat outside the room, facing up: the front's and
  // the rear's read from left to right, the left's and the right's up the
  // plan as the depth does, their tops towards the room on the rear and the
  // right (the plan's step lays them out for the room's size).
  h.FrontText1->SetOrientation({0, 1, 0}, {-1, 0, 0});
  h.RearText1->SetOrientation({0, 1, 0}, {-1, 0, 0});
  h.LeftText1->SetOrientation({0, 1, 0}, {0, 0, 1});
  h.RightText1->SetOrientation({0, 1, 0}, {0, 0, 1});
  h.FrontText1->HorizontalAlign = h.LeftText1->HorizontalAlign = THorizontalAlign::Right;
  h.FrontText1->VerticalAlign = h.LeftText1->VerticalAlign = TVerticalAlign::Bottom;
  h.RearText1->VerticalAlign = h.RightText1->VerticalAlign = TVerticalAlign::Top;
  // A measure's length faces out of the measured item's front (its frame's
  // X; the arrow keeps that frame) and reads from left to right.
  auto measureText = [](TSpaceText& t) {
    t.SetOrientation({1, 0, 0}, {0, 1, 0});
    t.HorizontalAlign = THorizontalAlign::Centre;
    t.VerticalAlign = TVerticalAlign::Bottom;
  };
  // A measure's arrow as thick as the furnishings' arrows, a line from
  // across the room; its heads keep their length, so its tips still fall on
  // the two sides of the free space.
  auto measureArrow = [](TArrowLine& a) {
    a.TopRadius = a.BottomRadius = 0.3f;
    a.TopArrowHeadRadius = a.BottomArrowHeadRadius = 0.8f;
  };
  for (TCabinetSlot& s : h.CabinetSlots) {
    measureText(*s.MText);
    measureArrow(*s.MArrow);
  }
  for (TFurnishSlot& s : h.FurnishSlots) {
    measureText(*s.FText);
    measureArrow(*s.FArrow);
  }
  // A furnishing's dimensions in its own frame (X out of its front, Y up, Z
  // across, its right side towards -Z): the width arrow runs across, the
  // height arrow stands upright, and the texts and the label stand upright
  // facing out of the front, reading from left to right.
  for (int k = 1; k <= kFurnishSlots; ++k) {
    TFurnishSlot& s = h.FurnishSlots[std::size_t(k - 1)];
    PrepareText(*s.FurnLabel);
    s.FurnLabel->Text = "F" + std::to_string(k) + ": ";
    s.FurnLabel->SetOrientation({1, 0, 0}, {0, 1, 0});
    s.FurnLabel->HorizontalAlign = THorizontalAlign::Right;
    // Thick enough to show as a line from across the room.
    for (TArrowLine* a : {s.FWDArrow, s.FHTArrow}) {
      a->TopRadius = a->BottomRadius = 0.3f;
      a->TopArrowHeadRadius = a->BottomArrowHeadRadius = 0.8f;
      a->TopArrowHeadHeight = a->BottomArrowHeadHeight = 1.5f;
    }
    // The width arrow's own X points up: its text stands on it.
    s.FWDArrow->SetOrientation({0, 0, -1}, {1, 0, 0});
    s.FWDText->SetOrientation({0, 1, 0}, {1, 0, 0});
    s.FWDText->HorizontalAlign = THorizontalAlign::Left;
    s.FWDText->VerticalAlign = TVerticalAlign::Bottom;
    s.FurnLabel->VerticalAlign = TVerticalAlign::Bottom;
    // The height arrow's own X points away from the model's right side: its
    // text starts beside it.
    s.FHTArrow->SetOrientation({0, 1, 0}, {-1, 0, 0});
    s.FHTText->SetOrientation({0, -1, 0}, {0, 0, 1});
    s.FHTText->HorizontalAlign = THorizontalAlign::Left;
  }
  return h;
}

std::string CabinetLabelName(int k) { return "RMCabinet" + std::to_string(k); }
std::string CabinetHeightTextName(int k) { return "RMArrow" + std::to_string(k); }
std::string FloorLabelName(int k) { return "RMFloor" + std::to_string(k); }

TRoomSlots::TRoomSlots(TRoomScene& scene) : Scene_(scene) {
  CurrentSlotObjects.CabinetSlot = &Scene_.CabinetSlots[0];
  CurrentSlotObjects.FurnishSlot = &Scene_.FurnishSlots[0];
  CurrentSlotObjects.FloorSlot = &Scene_.FloorSlots[0];
  CurrentSlotObjects.Cabinet = Scene_.CabinetSlots[0].Cabinet;
}

int TRoomSlots::SlotCount(TSlotFamily family) {
  switch (family) {
    case TSlotFamily::Cabinet: return kCabinetSlots;
    case TSlotFamily::Furnish: return kFurnishSlots;
    case TSlotFamily::Floor: return kFloorSlots;
  }
  return 0;
}

bool TRoomSlots::Select(TSlotFamily family, int k) {
  if (k < 1 || k > SlotCount(family)) return false;
  const std::size_t i = std::size_t(k - 1);
  switch (family) {
    case TSlotFamily::Cabinet:
      CabinetSlotNo = k;
      CurrentSlotObjects.CabinetSlot = &Scene_.CabinetSlots[i];
      CurrentSlotObjects.Cabinet = Scene_.CabinetSlots[i].Cabinet;
      break;
    case TSlotFamily::Furnish:
      FurnishSlotNo = k;
      CurrentSlotObjects.FurnishSlot = &Scene_.FurnishSlots[i];
      break;
    case TSlotFamily::Floor:
      FloorSlotNo = k;
      CurrentSlotObjects.FloorSlot = &Scene_.FloorSlots[i];
      CurrentSlotObjects.Cabinet = Scene_.FloorSlots[i].Floor;
      break;
  }
  return true;
}

TNode* TRoomSlots::TopObject(TSlotFamily family, int k) const {
  if (k < 1 || k > SlotCount(family)) return nullptr;
  const std::size_t i = std::size_t(k - 1);
  switch (family) {
    case TSlotFamily::Cabinet: return Scene_.CabinetSlots[i].Cabinet;
    case TSlotFamily::Furnish: return Scene_.FurnishSlots[i].Furnish;
    case TSlotFamily::Floor: return Scene_.FloorSlots[i].Floor;
  }
  return nullptr;
}

bool TRoomSlots::IsFree(TSlotFamily family, int k) const {
  const TNode* top = TopObject(family, k);
  return top && !top->Visible;
}

bool TRoomSlots::SelectFree(TSlotFamily family) {
  for (int k = 1; k <= SlotCount(family); ++k)
    if (IsFree(family, k)) return Select(family, k);
  return false;
}

std::array<TExtrusionSolid*, 11> SlotExtrusions(const TCabinetSlot& s) {
  return {s.CXTop,     s.CXBott,     s.CXPartition, s.CXShelveA,  s.CXShelveB, s.CXShelveC,
          s.CXShelveD, s.CXShelveAP, s.CXShelveBP,  s.CXShelveCP, s.CXShelveDP};
}

void TRoomSlots::ClearCabinetSlot() {
  TCabinetSlot& s = CurrentCabinet();
  for (TGroup* g : {s.Body, s.Dims, s.Frame, s.Drawer, s.Door, s.Divider, s.ToeKickA}) g->DeleteChildren();
  s.Texts = {};
  for (TExtrusionSolid* x : SlotExtrusions(s)) x->Visible = false;
  s.MArrow->Visible = false;
  if (CurrentSlotObjects.Cabinet) CurrentSlotObjects.Cabinet->Visible = false;
}

void TRoomSlots::HideCurrentFurnish() { CurrentFurnish().Furnish->Visible = false; }

void TRoomSlots::HideAllFurnish() {
  for (int k = 1; k <= kFurnishSlots; ++k) {
    Select(TSlotFamily::Furnish, k);
    HideCurrentFurnish();
  }
}

void TRoomSlots::ClearAllCabinetSlots() {
  for (int k = 1; k <= kCabinetSlots; ++k) {
    Select(TSlotFamily::Cabinet, k);
    ClearCabinetSlot();
  }
}

}  // namespace trevona
