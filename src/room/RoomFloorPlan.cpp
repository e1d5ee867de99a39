#include "room/RoomFloorPlan.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

#include "room/CabForm.h"

namespace trevona {

namespace {

// How far a span from `low` to `high` must move to lie between -half and
// half; 0 when it does, or when it is longer than the room.
double IntoRoom(double low, double high, double half) {
  if (high - low > 2 * half) return 0;
  if (high > half) return half - high;
  if (low < -half) return -half - low;
  return 0;
}

// A symbol's texts in the groups that move as one: the label and its
// width, so that a line keeps its words together, then each other text.
std::vector<std::vector<scene::TSpaceText*>> TextGroups(const TFloorSlot& slot) {
  std::vector<scene::TSpaceText*> line, others;
  for (const auto& child : slot.FL->Children())
    if (auto* t = dynamic_cast<scene::TSpaceText*>(child.get()); t && t->Visible)
      (t->Name().empty() && t->HorizontalAlign != scene::THorizontalAlign::Left ? others : line).push_back(t);
  std::vector<std::vector<scene::TSpaceText*>> groups{line};
  for (scene::TSpaceText* t : others) groups.push_back({t});
  return groups;
}

scene::TBox GroupBox(const std::vector<scene::TSpaceText*>& texts, const scene::TAffine& fromWorld) {
  scene::TBox box;
  for (const scene::TSpaceText* t : texts) box.Add(t->BoundsIn(fromWorld));
  return box;
}

// A symbol's texts moved along the floor, where they pass a wall, back
// within the room: the room's size arrows lie just outside its walls, and
// a label wider than its cabinet at a corner would run onto one.
void KeepTextsInsideTheWalls(const TFloorSlot& slot, const scene::TNode& plan, const TRoomSize& room) {
  const std::optional<scene::TAffine> fromWorld = plan.WorldMatrix().Inverse();
  const std::optional<scene::TAffine> toSymbol = slot.FL->WorldMatrix().Inverse();
  if (!fromWorld || !toSymbol) return;
  auto move = [&](const std::vector<scene::TSpaceText*>& texts) {
    const scene::TBox box = GroupBox(texts, *fromWorld);
    if (box.Empty()) return;
    const scene::TVec3d shift{IntoRoom(box.Min.x, box.Max.x, room.Depth / 2), 0,
                              IntoRoom(box.Min.z, box.Max.z, room.Width / 2)};
    if (shift.x == 0 && shift.z == 0) return;
    const scene::TVec3d local = toSymbol->ApplyVector(plan.WorldMatrix().ApplyVector(shift));
    for (scene::TSpaceText* t : texts)
      t->SetPosition(double(t->Position.x) + local.x, double(t->Position.y) + local.y,
                     double(t->Position.z) + local.z);
  };
  for (const auto& group : TextGroups(slot)) move(group);
}

// A symbol's texts moved along its cabinet's depth, towards the room or
// towards the wall, to the nearest place clear of the texts set before
// (`taken`, boxes in the plan's inches) and inside the walls: a wall
// cabinet hangs over a base cabinet, and their symbols' texts would lie on
// one another. Where no such place is, they stay where they are.
void KeepTextsClearOfOthers(const TFloorSlot& slot, const scene::TNode& plan, const TRoomSize& room,
                            std::vector<scene::TBox>& taken) {
  const std::optional<scene::TAffine> fromWorld = plan.WorldMatrix().Inverse();
  if (!fromWorld) return;
  // A quarter inch between texts, so that no two touch.
  constexpr double kGap = 0.25;
  auto clear = [&](const scene::TBox& b) {
    for (const scene::TBox& t : taken)
      if (b.Min.x < t.Max.x + kGap && t.Min.x < b.Max.x + kGap && b.Min.z < t.Max.z + kGap && t.Min.z < b.Max.z + kGap)
        return false;
    return true;
  };
  auto inside = [&](const scene::TBox& b) {
    return b.Min.x >= -room.Depth / 2 && b.Max.x <= room.Depth / 2 && b.Min.z >= -room.Width / 2 &&
           b.Max.z <= room.Width / 2;
  };
  // One inch of the symbol's depth, in the plan.
  const scene::TVec3d along = fromWorld->ApplyVector(slot.FL->WorldMatrix().ApplyVector({1, 0, 0}));
  const double reach = std::max(room.Width, room.Depth);
  for (const auto& group : TextGroups(slot)) {
    scene::TBox box = GroupBox(group, *fromWorld);
    if (box.Empty()) continue;
    double moved = 0;
    if (!clear(box)) {
      for (double step = kGap; step <= reach && moved == 0; step += kGap)
        for (const double s : {step, -step}) {
          const scene::TBox shifted{box.Min + along * s, box.Max + along * s};
          if (inside(shifted) && clear(shifted)) {
            moved = s;
            box = shifted;
            break;
          }
        }
    }
    if (moved != 0)
      for (scene::TSpaceText* t : group) t->SetPosition(0, double(t->Position.x) + moved);
    taken.push_back(box);
  }
}

}  // namespace

void TRoomFloorPlan::ClearFloorSlots() {
  if (!Form_.Slots) return;
  for (int k = 1; k <= kFloorSlots; ++k) {
    Form_.Slots->Select(TSlotFamily::Floor, k);
    TFloorSlot& s = Form_.Slots->CurrentFloor();
    s.FL->DeleteChildren();
    s.CXFloor->Visible = false;
    s.Floor->Visible = false;
  }
}

void TRoomFloorPlan::BuildFloorPlan() {
  if (!Form_.Slots || !Form_.Cabinets) return;
  IRoomCabinets& src = *Form_.Cabinets;
  const int r = Form_.CurrentRoom;
  auto& C = Form_.Rooms().Cab;
  const auto borrowed = src.BorrowWorking();
  const int count = std::min(Form_.Rooms().Cabinets(r), kFloorSlots);
  const float floorY = Form_.Slots->Scene().Floor->Position.y;
  std::vector<scene::TBox> taken;  // the texts of the symbols drawn so far
  for (int e = 0; e < count; ++e) {
    const std::string name = C.Name[e][r].Get();
    Form_.Slots->SelectFree(TSlotFamily::Floor);
    TFloorSlot& fs = Form_.Slots->CurrentFloor();
    const int k = Form_.Slots->FloorSlotNo;
    const auto slot = src.FindProjectSlot(name);
    TFloorPlanLook look = PlanLook;
    look.Upper = C.Upper[e][r] == 1;
    look.LabelTextHeight = PlanTextHeight();
    look.FloorY = floorY;
    if (!slot || !src.LoadProjectSlot(*slot)) {
      // As in the room: a label naming the cabinet, never another's symbol.
      C.Number[e][r] = 0;
      auto& label = fs.FL->AddChild<scene::TSpaceText>(FloorLabelName(k));
      label.Text = "A0: " + name + " (not in the project)";
      label.TextHeight = float(look.LabelTextHeight);
      label.Visible = true;
      fs.Floor->Visible = true;
      continue;
    }
    Form_.Building().ProjectSlot = *slot;
    C.Number[e][r] = *slot + 1;
    Form_.Building().RoomCabinetNo = *slot + 1;
    look.RoomCabinetNo = Form_.Building().RoomCabinetNo;
    src.RebuildPlain();
    src.DrawFloorPlanCabinet(fs, k, look);
    const TRoomCabinetSize size = src.Size();
    Form_.Placing().PlaceCurrentCabinetEntryOn(fs.Floor, e, size);
    fs.Floor->SetPosition(1, 0);
    fs.Floor->Visible = true;
    KeepTextsInsideTheWalls(fs, *Form_.Slots->Scene().FloorPlan, Form_.RoomSize);
    KeepTextsClearOfOthers(fs, *Form_.Slots->Scene().FloorPlan, Form_.RoomSize, taken);
  }
  // The working cabinet comes back as the hold goes.
  // The distances typed for the next placement stay: drawing the plan
  // places nothing.
}

double TRoomFloorPlan::PlanTextHeight() const {
  // Framed whole in the view, the plan shows at most so many pixels to the
  // inch that the room's width spans the view's width and its depth the
  // view's height. A text kTextPixels of them high has figures 8 pixels
  // high and more even when a cabinet's line is set at three quarters of
  // it (kLeastLineShare in RoomBuild.cpp).
  constexpr double kTextPixels = 20.0;
  const double inchesPerPixel = std::max(Form_.RoomSize.Width / std::max(ViewWidth, 1),
                                         Form_.RoomSize.Depth / std::max(ViewHeight, 1));
  return std::max(Form_.LabelTextHeight, kTextPixels * inchesPerPixel);
}

void TRoomFloorPlan::ShowFloorPlanRoomSize() {
  if (!Form_.Slots) return;
  TRoomScene& r = Form_.Slots->Scene();
  const TFloorPlanArrows a = FloorPlanRoomArrows(Form_.RoomSize);
  const float floorY = r.Floor->Position.y;
  r.FTWArrow1->Height = float(a.WidthLength);
  r.FTWArrow1->SetPosition(0, a.WidthX);
  r.FTWArrow1->Position.y = floorY;
  r.LFDArrow1->Height = float(a.DepthLength);
  r.LFDArrow1->SetPosition(2, a.DepthZ);
  r.LFDArrow1->Position.y = floorY;
  r.FTWText1->Text = Form_.Length(Form_.RoomSize.Width);
  r.LFDText1->Text = Form_.Length(Form_.RoomSize.Depth);
  r.FTWText1->TextHeight = r.LFDText1->TextHeight = float(PlanTextHeight());
  // The room's size is drawn in black, whichever colour mode the plan is in.
  if (const scene::TNode* black = PlanLook.Outline)
    for (scene::TNode* n : std::initializer_list<scene::TNode*>{r.FTWArrow1, r.FTWText1, r.LFDArrow1, r.LFDText1}) {
      n->Material.CopyImageFrom(black->Material);
      n->Material.Texture.Enabled = true;
    }
}

}  // namespace trevona
