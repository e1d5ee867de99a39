#include "room/RoomFloorPlan.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

#include "room/CabForm.h"
#include "room/PlanTexts.h"

namespace trevona {

namespace {

// A symbol's texts in the groups that move as one: the label and its
// width, so that a line keeps its words together, then each other text.
std::vector<std::vector<scene::TSpaceText*>> TextGroups(const TFloorSlot& slot) {
  std::vector<scene::TSpaceText*> line, others;
  for (const auto& child : slot.FL->Children())
    if (auto* t = dynamic_cast<scene::TSpaceText*>(child.get()); t && t->Visible)
      (t->Name().empty() && t->HorizontalAlign != scene::THorizontalAlign::Left ? others : line).push_back(t);
  std::vector<std::vector<scene::TSpaceText*>> groups;
  if (!line.empty()) groups.push_back(line);
  for (scene::TSpaceText* t : others) groups.push_back({t});
  return groups;
}

scene::TBox GroupBox(const std::vector<scene::TSpaceText*>& texts, const scene::TAffine& fromWorld) {
  scene::TBox box;
  for (const scene::TSpaceText* t : texts) box.Add(t->BoundsIn(fromWorld));
  return box;
}

// The symbol's outline on the plan: the corners of its bottom and the
// nodes of its corner outline, where they are drawn.
std::vector<TPlanPoint> SymbolOutline(const TFloorSlot& slot, const scene::TAffine& fromWorld) {
  std::vector<TPlanPoint> points;
  auto add = [&](const scene::TAffine& toPlan, const scene::TVec3d& p) {
    const scene::TVec3d q = toPlan.Apply(p);
    points.push_back({q.x, q.z});
  };
  for (const auto& child : slot.FL->Children())
    if (const auto* cube = dynamic_cast<const scene::TCube*>(child.get()); cube && cube->Visible) {
      const scene::TBox b = cube->LocalBounds();
      const scene::TAffine toPlan = fromWorld * cube->WorldMatrix();
      for (int c = 0; c < 8; ++c)
        add(toPlan, {c & 1 ? b.Max.x : b.Min.x, c & 2 ? b.Max.y : b.Min.y, c & 4 ? b.Max.z : b.Min.z});
    }
  if (slot.CXFloor && slot.CXFloor->Visible) {
    const scene::TAffine toPlan = fromWorld * slot.CXFloor->WorldMatrix();
    for (const scene::TContour& contour : slot.CXFloor->Contours)
      for (const scene::TVec3f& n : contour.Nodes) add(toPlan, {n.x, n.y, n.z});
  }
  return points;
}

// Every symbol's texts moved, once all symbols stand, to where each reads
// as its own cabinet's (PlacePlanTexts): a wall cabinet hangs over a base
// cabinet, a pantry stands beside a corner cabinet, and a text left where
// the symbol drew it would lie on another's outline or text, or pass a
// wall onto the room's size arrows.
void PlaceSymbolTexts(const std::vector<TFloorSlot*>& slots, const scene::TNode& plan, const TRoomSize& room,
                      double leastTextHeight) {
  const std::optional<scene::TAffine> fromWorld = plan.WorldMatrix().Inverse();
  if (!fromWorld) return;
  std::vector<TPlanSymbol> symbols;
  std::vector<std::vector<std::vector<scene::TSpaceText*>>> groups;
  for (const TFloorSlot* slot : slots) {
    TPlanSymbol s;
    s.Outline = SymbolOutline(*slot, *fromWorld);
    groups.emplace_back();
    for (auto& g : TextGroups(*slot)) {
      const scene::TBox box = GroupBox(g, *fromWorld);
      if (box.Empty()) continue;
      // Never smaller than the plan's least readable height.
      double height = 0;
      for (const scene::TSpaceText* t : g) height = std::max(height, double(t->TextHeight));
      const double least = height > 0 ? std::min(1.0, leastTextHeight / height) : 1.0;
      s.Texts.push_back({{box.Min.x, box.Min.z, box.Max.x, box.Max.z}, least});
      groups.back().push_back(std::move(g));
    }
    symbols.push_back(std::move(s));
  }
  const auto places = PlacePlanTexts(symbols, room.Width, room.Depth);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const std::optional<scene::TAffine> toSymbol = slots[i]->FL->WorldMatrix().Inverse();
    if (!toSymbol) continue;
    // Plan inches into the symbol's own frame, where its texts stand.
    const scene::TAffine planToSymbol = *toSymbol * plan.WorldMatrix();
    const scene::TAffine symbolToPlan = *fromWorld * slots[i]->FL->WorldMatrix();
    for (std::size_t g = 0; g < groups[i].size(); ++g) {
      const TPlanTextPlace& p = places[i][g];
      if (p.X == 0 && p.Z == 0 && p.Scale == 1) continue;
      // Each text's box is its size about its own position: set smaller
      // about the group's middle, the texts' positions come closer to it
      // by the same share.
      const TPlanRect& box = symbols[i].Texts[g].Box;
      const scene::TVec3d middle{(box.MinX + box.MaxX) / 2, 0, (box.MinZ + box.MaxZ) / 2};
      for (scene::TSpaceText* t : groups[i][g]) {
        const scene::TVec3d at = symbolToPlan.Apply(t->Position);
        const scene::TVec3d to{middle.x + (at.x - middle.x) * p.Scale + p.X, at.y,
                               middle.z + (at.z - middle.z) * p.Scale + p.Z};
        const scene::TVec3d local = planToSymbol.Apply(to);
        t->SetPosition(local.x, local.y, local.z);
        t->TextHeight = float(double(t->TextHeight) * p.Scale);
      }
    }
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
  std::vector<TFloorSlot*> drawn;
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
      drawn.push_back(&fs);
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
    drawn.push_back(&fs);
  }
  // The texts of a cabinet too small for them may be set smaller, down to
  // the share of the plan's height a line of the symbol may take.
  PlaceSymbolTexts(drawn, *Form_.Slots->Scene().FloorPlan, Form_.RoomSize, kLeastPlanLineShare * PlanTextHeight());
  // The working cabinet comes back as the hold goes.
  // The distances typed for the next placement stay: drawing the plan
  // places nothing.
}

double TRoomFloorPlan::PlanTextHeight() const {
  // Framed whole in the view, the plan shows at most so many pixels to the
  // inch that the room's width spans the view's width and its depth the
  // view's height. A text kTextPixels of them high has figures 8 pixels
  // high and more even when a cabinet's line is set at three quarters of
  // it (kLeastPlanLineShare).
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
  const double textHeight = PlanTextHeight();
  r.FTWText1->TextHeight = r.LFDText1->TextHeight = float(textHeight);
  // Each wall is named outside the room beside its own edge, as the room
  // view shows it: the front wall, which that view looks at, at the top and
  // the left wall on the left. Without them nothing tells which edge is
  // which, and a distance read from the wrong edge lands at the other end of
  // the wall. The front's and the left's stand on the line of the room's
  // size there, before it as it reads ("Front Wall 216"); the rear's and the
  // right's read as those on their own side, the right's up the plan like
  // the depth beside the left wall.
  const double halfWidth = Form_.RoomSize.Width / 2, halfDepth = Form_.RoomSize.Depth / 2;
  const double gap = textHeight / 2, nameY = floorY + 1.0;
  for (scene::TSpaceText* t : {r.FrontText1, r.LeftText1, r.RearText1, r.RightText1}) t->TextHeight = float(textHeight);
  scene::TBox width, depth;
  if (const std::optional<scene::TAffine> toPlan = r.FloorPlan->WorldMatrix().Inverse()) {
    width = r.FTWText1->BoundsIn(*toPlan);
    depth = r.LFDText1->BoundsIn(*toPlan);
  }
  // The texts' foot is on the room's side: +X for the front's, -Z for the left's.
  if (!width.Empty()) r.FrontText1->SetPosition(width.Max.x, nameY, width.Max.z + textHeight);
  if (!depth.Empty()) r.LeftText1->SetPosition(depth.Max.x + textHeight, nameY, depth.Min.z);
  r.RearText1->SetPosition(halfDepth + gap, nameY, 0);
  r.RightText1->SetPosition(0, nameY, -halfWidth - gap);
  // The room's size and its walls' names are drawn in black, whichever
  // colour mode the plan is in.
  if (const scene::TNode* black = PlanLook.Outline)
    for (scene::TNode* n : std::initializer_list<scene::TNode*>{r.FTWArrow1, r.FTWText1, r.LFDArrow1, r.LFDText1,
                                                                r.FrontText1, r.LeftText1, r.RearText1, r.RightText1}) {
      n->Material.CopyImageFrom(black->Material);
      n->Material.Texture.Enabled = true;
    }
}

}  // namespace trevona
