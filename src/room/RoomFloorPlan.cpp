#include "room/RoomFloorPlan.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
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

// The way a text reads on the plan: its own X, flat on the floor.
TPlanPoint ReadsOnPlan(const scene::TSpaceText& t, const scene::TAffine& fromWorld) {
  const scene::TVec3d x = fromWorld.ApplyVector(t.WorldMatrix().X);
  const double length = std::hypot(x.x, x.z);
  return length > 0 ? TPlanPoint{x.x / length, x.z / length} : TPlanPoint{1, 0};
}

// Texts that would read upside down on the plan (a cabinet on the rear or
// the right wall, an island turned past a quarter) turned half round about
// their middle on the floor, as one: each text's place is mirrored through
// the middle and its letters' tops turn the other way, so the group covers
// the same floor and reads the other way, the label still before its width.
void TurnUpright(const std::vector<scene::TSpaceText*>& texts, const scene::TAffine& fromWorld) {
  if (texts.empty() || !ReadsUpsideDown(ReadsOnPlan(*texts.front(), fromWorld))) return;
  // The symbol's own frame, which turns only about the plan's upright.
  const scene::TNode* symbol = texts.front()->Parent();
  const std::optional<scene::TAffine> toSymbol = symbol ? symbol->WorldMatrix().Inverse() : std::nullopt;
  if (!toSymbol) return;
  scene::TBox box;
  for (const scene::TSpaceText* t : texts) box.Add(t->BoundsIn(*toSymbol));
  const scene::TVec3d middle = box.Centre();
  auto halfRound = [](const scene::TVec3f& v) { return scene::TVec3d{-double(v.x), double(v.y), -double(v.z)}; };
  for (scene::TSpaceText* t : texts) {
    t->SetPosition(2 * middle.x - double(t->Position.x), double(t->Position.y), 2 * middle.z - double(t->Position.z));
    t->SetOrientation(halfRound(t->Direction()), halfRound(t->Up()));
  }
}

// A text's box without the blanks it ends with ("24 "), which draw
// nothing: how far the word stands off an outline is measured to what it
// draws. Only a text set from its start ends its glyphs where its box says;
// one set back from its end has its glyphs nearer the end by what its
// blanks really take, and keeps its box.
scene::TBox InkBounds(const scene::TSpaceText& t) {
  scene::TBox b = t.LocalBounds();
  const std::size_t last = t.Text.find_last_not_of(' ');
  if (b.Empty() || last == std::string::npos) return {};
  const std::size_t blanks = t.Text.size() - 1 - last;
  if (t.HorizontalAlign == scene::THorizontalAlign::Left)
    b.Max.x -= (b.Max.x - b.Min.x) * double(blanks) / double(t.Text.size());
  return b;
}

// The texts' boxes on the plan in their own axes, along the way they read
// and across it: the box round them, and each text's where they are more.
TPlanText TextsOnPlan(const std::vector<scene::TSpaceText*>& texts, const scene::TAffine& fromWorld) {
  TPlanText plan;
  plan.Reads = ReadsOnPlan(*texts.front(), fromWorld);
  const TPlanPoint a = plan.Reads;
  for (const scene::TSpaceText* t : texts) {
    const scene::TBox b = InkBounds(*t);
    if (b.Empty()) continue;
    const scene::TAffine toPlan = fromWorld * t->WorldMatrix();
    std::optional<TPlanRect> box;
    for (int c = 0; c < 8; ++c) {
      const scene::TVec3d p =
          toPlan.Apply({c & 1 ? b.Max.x : b.Min.x, c & 2 ? b.Max.y : b.Min.y, c & 4 ? b.Max.z : b.Min.z});
      const double along = p.x * a.X + p.z * a.Z, across = -p.x * a.Z + p.z * a.X;
      if (!box) box = TPlanRect{along, across, along, across};
      box = TPlanRect{std::min(box->MinX, along), std::min(box->MinZ, across), std::max(box->MaxX, along),
                      std::max(box->MaxZ, across)};
    }
    plan.Parts.push_back(*box);
  }
  if (plan.Parts.empty()) {
    plan.Box = {0, 0, -1, -1};  // nothing drawn
    return plan;
  }
  plan.Box = plan.Parts.front();
  for (const TPlanRect& r : plan.Parts)
    plan.Box = {std::min(plan.Box.MinX, r.MinX), std::min(plan.Box.MinZ, r.MinZ), std::max(plan.Box.MaxX, r.MaxX),
                std::max(plan.Box.MaxZ, r.MaxZ)};
  if (plan.Parts.size() == 1) plan.Parts.clear();
  return plan;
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

// A leader from `from` to `to` on the plan, in the symbol's own frame: a
// line ending in an arrow's head inside the cabinet's outline, a pixel and
// a half thick on the screen, drawn as the room's arrows are.
void AddLeader(scene::TGroup& symbol, const scene::TAffine& planToSymbol, const TPlanPoint& from,
               const TPlanPoint& to, double y, double pixelsPerInch, const scene::TNode* look) {
  const scene::TVec3d a = planToSymbol.Apply({from.X, y, from.Z}), b = planToSymbol.Apply({to.X, y, to.Z});
  const scene::TVec3d way{b.x - a.x, b.y - a.y, b.z - a.z};
  const double length = std::sqrt(way.x * way.x + way.y * way.y + way.z * way.z);
  if (length <= 0) return;
  const double pixel = 1 / std::max(pixelsPerInch, 1e-6);
  const double head = std::min(7 * pixel, length);
  auto& leader = symbol.AddChild<scene::TArrowLine>("");
  leader.Parts = scene::ArrowLinePart | scene::ArrowTop;
  leader.Height = float(length - head);
  leader.TopRadius = leader.BottomRadius = float(0.75 * pixel);
  leader.TopArrowHeadRadius = float(3 * pixel);
  leader.TopArrowHeadHeight = float(head);
  leader.BottomArrowHeadRadius = leader.BottomArrowHeadHeight = 0;
  // The line's middle, its head at `to`.
  const double middle = (length - head) / 2 / length;
  leader.Position = scene::TVec3f{float(a.x + way.x * middle), float(a.y + way.y * middle), float(a.z + way.z * middle)};
  const scene::TVec3d up = planToSymbol.ApplyVector({0, 1, 0});
  leader.SetOrientation({way.x / length, way.y / length, way.z / length}, up);
  if (look) leader.Material = look->Material;
  leader.Visible = true;
}

// Every symbol's texts turned to read upright and moved, once all symbols
// stand, to where each reads as its own cabinet's (PlacePlanTexts): a wall
// cabinet hangs over a base cabinet, a pantry stands beside a corner
// cabinet, and a text left where the symbol drew it would lie on another's
// outline or text, or pass a wall onto the room's size arrows. A symbol's
// texts may be set smaller, down to `leastTextHeight` and never below it;
// a text that finds no place on or beside its cabinet at that size stands
// off it, tied to it by a leader.
void PlaceSymbolTexts(const std::vector<TFloorSlot*>& slots, const std::vector<bool>& hangs, const scene::TNode& plan,
                      const TRoomSize& room, double leastTextHeight, double pixelsPerInch,
                      const scene::TNode* leaderLook) {
  const std::optional<scene::TAffine> fromWorld = plan.WorldMatrix().Inverse();
  if (!fromWorld) return;
  std::vector<TPlanSymbol> symbols;
  std::vector<std::vector<std::vector<scene::TSpaceText*>>> groups;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const TFloorSlot* slot = slots[i];
    TPlanSymbol s;
    s.Outline = SymbolOutline(*slot, *fromWorld);
    s.Hangs = hangs[i];
    groups.emplace_back();
    for (auto& g : TextGroups(*slot)) {
      TurnUpright(g, *fromWorld);
      TPlanText text = TextsOnPlan(g, *fromWorld);
      if (text.Box.MinX > text.Box.MaxX) continue;
      double height = 0;
      for (const scene::TSpaceText* t : g) height = std::max(height, double(t->TextHeight));
      text.LeastScale = height > 0 ? std::min(1.0, leastTextHeight / height) : 1.0;
      s.Texts.push_back(text);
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
      if (p.X == 0 && p.Z == 0 && p.Scale == 1 && !p.Leader) continue;
      // Each text's box is its size about its own position: set smaller
      // about the group's middle, the texts' positions come closer to it
      // by the same share.
      const TPlanPoint middle = symbols[i].Texts[g].Middle();
      double y = 0;
      for (scene::TSpaceText* t : groups[i][g]) {
        const scene::TVec3d at = symbolToPlan.Apply(t->Position);
        y = at.y;
        const scene::TVec3d to{middle.X + (at.x - middle.X) * p.Scale + p.X, at.y,
                               middle.Z + (at.z - middle.Z) * p.Scale + p.Z};
        const scene::TVec3d local = planToSymbol.Apply(to);
        t->SetPosition(local.x, local.y, local.z);
        t->TextHeight = float(double(t->TextHeight) * p.Scale);
      }
      if (p.Leader) AddLeader(*slots[i]->FL, planToSymbol, p.From, p.To, y, pixelsPerInch, leaderLook);
    }
  }
}

// The box of what the plan draws in its own frame, as the view that frames
// it finds it: the room, which every cabinet stands in, the room's size
// and the walls' names outside it, and the symbols drawn so far (a corner
// cabinet's outline takes a larger box than it covers). A symbol's texts
// are left out: they are set within the room.
scene::TBox PlanContent(const TRoomScene& r, const TRoomSize& room) {
  scene::TBox box;
  box.Add({-room.Depth / 2, 0, -room.Width / 2});
  box.Add({room.Depth / 2, 0, room.Width / 2});
  const std::optional<scene::TAffine> toPlan = r.FloorPlan->WorldMatrix().Inverse();
  if (!toPlan) return box;
  std::function<void(const scene::TNode&)> add = [&](const scene::TNode& n) {
    for (const auto& child : n.Children()) {
      if (!child->Visible) continue;
      const bool symbolText = child->Kind() == scene::TNodeKind::SpaceText && n.Parent() &&
                              n.Parent()->Parent() == r.FloorPlan && n.Kind() == scene::TNodeKind::Group;
      if (const scene::TBox b = child->BoundsIn(*toPlan); !b.Empty() && !symbolText) {
        box.Add(b.Min);
        box.Add(b.Max);
      }
      add(*child);
    }
  };
  add(*r.FloorPlan);
  return box;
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
  FrameTexts();
  IRoomCabinets& src = *Form_.Cabinets;
  const int r = Form_.CurrentRoom;
  auto& C = Form_.Rooms().Cab;
  const auto borrowed = src.BorrowWorking();
  const int count = std::min(Form_.Rooms().Cabinets(r), kFloorSlots);
  const float floorY = Form_.Slots->Scene().Floor->Position.y;
  std::vector<TFloorSlot*> drawn;
  std::vector<bool> hangs;  // the stored level of each drawn entry
  for (int e = 0; e < count; ++e) {
    const std::string name = C.Name[e][r].Get();
    Form_.Slots->SelectFree(TSlotFamily::Floor);
    TFloorSlot& fs = Form_.Slots->CurrentFloor();
    const int k = Form_.Slots->FloorSlotNo;
    const auto slot = src.FindProjectSlot(name);
    TFloorPlanLook look = PlanLook;
    look.Upper = C.Upper[e][r] == 1;
    look.LabelTextHeight = TextHeight_;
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
      hangs.push_back(look.Upper);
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
    hangs.push_back(look.Upper);
  }
  // The symbols take their share of the view too: their texts follow the
  // view's inch.
  const double drawnAt = TextHeight_;
  FrameTexts();
  if (TextHeight_ != drawnAt)
    for (const TFloorSlot* fs : drawn)
      for (const auto& child : fs->FL->Children())
        if (auto* t = dynamic_cast<scene::TSpaceText*>(child.get()))
          t->TextHeight = float(double(t->TextHeight) * TextHeight_ / drawnAt);
  // The texts of a cabinet too small for them may be set smaller, down to
  // the least height that reads, and where even that finds no place on or
  // beside the cabinet (a narrow wall cabinet between others, hung over
  // base cabinets), they stand off it with a leader.
  PlaceSymbolTexts(drawn, hangs, *Form_.Slots->Scene().FloorPlan, Form_.RoomSize, LeastTextHeight(), PixelsPerInch_,
                   PlanLook.Leader);
  // The working cabinet comes back as the hold goes.
  // The distances typed for the next placement stay: drawing the plan
  // places nothing.
}

void TRoomFloorPlan::FrameTexts() {
  if (!Form_.Slots) return;
  const TRoomScene& r = Form_.Slots->Scene();
  // Framed whole, the view shows the plan about its middle, the room's,
  // so that its furthest edge from the middle each way just fits: the
  // room's size stands on the front and the left, the rear's and the
  // right's names on the other sides. The view's framing goes in steps
  // that may leave it a little smaller than that.
  constexpr double kFramingSteps = 0.97;
  auto pixelsPerInch = [&](const scene::TBox& box) {
    const double across = 2 * std::max(std::abs(box.Min.z), std::abs(box.Max.z));
    const double down = 2 * std::max(std::abs(box.Min.x), std::abs(box.Max.x));
    double ppi = kFramingSteps * std::min(std::max(ViewWidth, 1) / std::max(across, 1e-6),
                                          std::max(ViewHeight, 1) / std::max(down, 1e-6));
    if (MostPixelsPerInch > 0) ppi = std::min(ppi, MostPixelsPerInch);
    return ppi;
  };
  auto height = [&](double ppi) { return std::max(Form_.LabelTextHeight, kPlanFigurePixels / Share() / ppi); };
  // The texts outside the room take more of the view the larger they are:
  // a few rounds bring their height and the view's inch together.
  double ppi = pixelsPerInch(PlanContent(r, Form_.RoomSize));
  for (int round = 0; round < 4; ++round) {
    LayOutRoomSize(height(ppi));
    ppi = pixelsPerInch(PlanContent(r, Form_.RoomSize));
  }
  PixelsPerInch_ = ppi;
  TextHeight_ = height(ppi);
  LayOutRoomSize(TextHeight_);
}

void TRoomFloorPlan::ShowFloorPlanRoomSize() { FrameTexts(); }

void TRoomFloorPlan::LayOutRoomSize(double textHeight) {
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
