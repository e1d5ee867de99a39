#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "cabinet/CabinetRecord.h"
#include "model/CabinetModel.h"
#include "model/CabinetRebuild.h"
#include "room/CabForm.h"
#include "room/CabinetCopy.h"
#include "room/RoomScene.h"
#include "support/SampleCabinets.h"
#include "view3d/View3D.h"
#include "view3d/ViewScene.h"

namespace trevona {
namespace {

using namespace scene;

// The sample three-section cabinet with no doors on C's pull-out, its raised
// doors divided into panels both ways.
TCabinetRecord ThreeSections() {
  TCabinetRecord r = test::ThreeSections();
  r.Sections[2][SectionByte::PullOutDoors] = 0;
  r.Parts[PartsItem::RaisedDoor] = 1;  // raised doors
  r.Parts[PartsItem::RaisedDoorMultiPanels] = 1;  // divided into panels both ways
  r.NumberPanels = 3;
  r.dims[Dim::RailStileDoorMidWidth] = 1;
  return r;
}

TCabinetRecord Corner45() {
  TCabinetRecord r = test::FaceFrameTemplate();
  r.Milling[MillingItem::Corner45] = 1;
  return r;
}

// The cabinet model, the 3D view's own objects and the room in one scene,
// as the program holds them.
struct TRig {
  TScene Scene;
  TCabinetRecord Cabinet;
  TEditorState Editor;
  TCabinetModel Model;
  TViewScene View;
  TRoomScene Room;
  TRoomSlots Slots;

  explicit TRig(const TCabinetRecord& r)
      : Cabinet(r),
        Editor(MakeEditor(r)),
        Model(Scene.Root(), Cabinet, Editor),
        View(TViewScene::Build(Scene.Root(), Model.Scene().Cabinet)),
        Room(TRoomScene::Build(Scene.Root())),
        Slots(Room) {}
  static TEditorState MakeEditor(const TCabinetRecord& r) {
    TEditorState e;
    e.SectionCount = r.SectionCount;
    return e;
  }
  void Load(const TCabinetRecord& r) {
    Cabinet = r;
    Editor.SectionCount = r.SectionCount;
    Model.Rebuild();
  }
  TCopySources Sources(bool grain = false, int number = 1) {
    TCopySources f{Model.Scene(), Model.Layout(), Model.DividedDoors(), Cabinet};
    f.CurrentStock = View.CurrentStock;
    f.RoomCabinetArrow = View.BlackPlan;
    f.MaterialTemplate = View.WhiteModFill;
    f.RoomGrain = grain;
    f.RoomCabinetNo = number;
    return f;
  }
  void CopyInto(int k, bool grain = false, int number = 1) {
    ASSERT_TRUE(Slots.Select(TSlotFamily::Cabinet, k));
    CopyCabinetToRoom(Sources(grain, number), Slots.CurrentCabinet(), k);
    Slots.CurrentCabinet().Cabinet->Visible = true;
  }
};

TEST(RoomSlots, FreeSlotSearchAndClearing) {
  TRig rig(test::FaceFrameTemplate());
  TRoomSlots& s = rig.Slots;
  EXPECT_EQ(rig.Room.CabinetSlots[19].Cabinet->Name(), "Cabinet20");
  EXPECT_EQ(rig.Room.FurnishSlots[0].FurnLabel->Text, "F1: ");
  EXPECT_EQ(rig.Room.FloorSlots[4].CXFloor->Name(), "CXFloor5");
  EXPECT_EQ(rig.Room.CabinetSlots[2].Frame->Parent(), rig.Room.CabinetSlots[2].Face);
  for (int k : {1, 2, 4}) rig.Room.CabinetSlots[std::size_t(k - 1)].Cabinet->Visible = true;
  ASSERT_TRUE(s.SelectFree(TSlotFamily::Cabinet));
  EXPECT_EQ(s.CabinetSlotNo, 3);
  EXPECT_EQ(s.CurrentSlotObjects.Cabinet, rig.Room.CabinetSlots[2].Cabinet);
  for (auto& slot : rig.Room.CabinetSlots) slot.Cabinet->Visible = true;
  s.Select(TSlotFamily::Cabinet, 7);
  EXPECT_FALSE(s.SelectFree(TSlotFamily::Cabinet));
  EXPECT_EQ(s.CabinetSlotNo, 7);
  EXPECT_EQ(s.CurrentSlotObjects.CabinetSlot, &rig.Room.CabinetSlots[6]);
  EXPECT_FALSE(s.Select(TSlotFamily::Furnish, 16));
  EXPECT_FALSE(s.Select(TSlotFamily::Floor, 0));

  // A floor-plan slot takes the place of the current cabinet group only.
  s.Select(TSlotFamily::Floor, 5);
  EXPECT_EQ(s.CurrentSlotObjects.Cabinet, rig.Room.FloorSlots[4].Floor);
  EXPECT_EQ(s.CurrentSlotObjects.CabinetSlot, &rig.Room.CabinetSlots[6]);

  s.ClearAllCabinetSlots();
  EXPECT_EQ(s.CabinetSlotNo, 20);
  for (int k = 1; k <= kCabinetSlots; ++k) EXPECT_TRUE(s.IsFree(TSlotFamily::Cabinet, k));
  for (auto& slot : rig.Room.FurnishSlots) slot.Furnish->Visible = true;
  s.HideAllFurnish();
  EXPECT_EQ(s.FurnishSlotNo, 15);
  for (int k = 1; k <= kFurnishSlots; ++k) EXPECT_TRUE(s.IsFree(TSlotFamily::Furnish, k));
}

TEST(CabinetCopyTable, StepsNameTheirModelObjects) {
  TRig rig(test::FaceFrameTemplate());
  const auto& steps = CabinetCopySteps();
  ASSERT_EQ(steps.size(), 519u);
  std::map<TSlotGroup, int> perGroup;
  std::set<std::string> names;
  for (const TCopyStep& step : steps) {
    TNode* source = step.Source(rig.Model.Scene(), step.Index);
    ASSERT_NE(source, nullptr) << step.Name;
    EXPECT_EQ(source->Name(), step.Name);
    EXPECT_TRUE(names.insert(step.Name).second) << step.Name << " twice";
    ++perGroup[step.Target];
  }
  EXPECT_EQ(perGroup[TSlotGroup::Body], 31);
  EXPECT_EQ(perGroup[TSlotGroup::Frame], 48);
  EXPECT_EQ(perGroup[TSlotGroup::Divider], 53);
  EXPECT_EQ(perGroup[TSlotGroup::ToeKickA], 1);
  EXPECT_EQ(perGroup[TSlotGroup::Drawer], 210);
  EXPECT_EQ(perGroup[TSlotGroup::Door], 165);
  for (const char* never : {"FCarc", "RCarc", "NailerA", "NailerB", "NTKick", "MRail", "MStile", "Glass", "Glass1A"})
    EXPECT_FALSE(names.count(never)) << never;
  int panels = 0, stiles = 0;
  for (const TCopyStep& step : steps) {
    panels += step.Kind == TCopyKind::Panel;
    stiles += step.Kind == TCopyKind::LeftStile;
  }
  EXPECT_EQ(panels, 27);
  EXPECT_EQ(stiles, 33);
}

bool SameCube(const TCube& a, const TCube& b) {
  return a.Position == b.Position && a.CubeWidth == b.CubeWidth && a.CubeHeight == b.CubeHeight &&
         a.CubeDepth == b.CubeDepth && a.Direction() == b.Direction() && a.Up() == b.Up();
}

TGroup* Target(TCabinetSlot& s, TSlotGroup g) {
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

// Every shown part has one copy of its size and place; hidden parts none,
// except the glass pane of a glazed door; the doors carry the model's mid
// members.
void CheckCopy(TRig& rig, int k) {
  TCabinetSlot& slot = rig.Room.CabinetSlots[std::size_t(k - 1)];
  const TCabinetScene& m = rig.Model.Scene();
  std::map<TGroup*, int> expected;
  int panes = 0, mids = 0;
  for (const TCopyStep& step : CabinetCopySteps()) {
    if (step.Kind == TCopyKind::Extrusion) continue;
    auto* part = static_cast<TCube*>(step.Source(m, step.Index));
    TGroup* into = Target(slot, step.Target);
    if (part->Visible) {
      ++expected[into];
      int copies = 0;
      for (const auto& c : into->Children())
        copies += c->Kind() == TNodeKind::Cube && SameCube(static_cast<const TCube&>(*c), *part);
      EXPECT_EQ(copies, 1) << step.Name;
    }
    if (step.Kind == TCopyKind::Panel && !part->Visible) {
      const int s = int(step.Area) % 3;
      const int doors = step.Area <= AreaC ? BuiltLowerDoors(rig.Cabinet, rig.Model.Layout(), s)
                                           : rig.Cabinet.Sections[s][SectionByte::UpperDoors];
      if (doors >= step.DoorN) {
        ++expected[into];
        ++panes;
      }
    }
    if (step.Kind == TCopyKind::LeftStile) {
      const int d = DoorIndex(step.DoorN, step.Area);
      const int n = m.MRails[std::size_t(d)]->ChildCount() + m.MStiles[std::size_t(d)]->ChildCount();
      expected[into] += n;
      mids += n;
    }
  }
  for (TGroup* g : {slot.Body, slot.Frame, slot.Drawer, slot.Door, slot.Divider, slot.ToeKickA})
    EXPECT_EQ(g->ChildCount(), expected[g]) << g->Name();
  // Panes stand where the glazed panels are, 1/8 deep.
  int thin = 0;
  for (const auto& c : slot.Door->Children()) thin += static_cast<const TCube&>(*c).CubeDepth == 0.125f;
  EXPECT_EQ(thin, panes);
  // The model's own record of its mid members agrees.
  const TDividedDoorTables& t = rig.Model.DividedDoors();
  int counted = 0;
  for (auto* a : {&t.MidRailCounts, &t.MidStileCounts}) for (int v : *a) counted += v;
  for (auto* a : {&t.MidRailCountsP, &t.MidStileCountsP}) for (int v : *a) counted += v;
  EXPECT_EQ(mids, counted);
}

TEST(CabinetCopy, EveryShownPartOnceWithPanesAndMidMembers) {
  struct TCase {
    const char* Name;
    TCabinetRecord Record;
  } cases[] = {{"template", test::FaceFrameTemplate()}, {"three sections", ThreeSections()}, {"corner 45", Corner45()}};
  TRig rig(test::FaceFrameTemplate());
  for (TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    rig.Load(c.Record);
    rig.Slots.ClearAllCabinetSlots();
    rig.CopyInto(3);
    CheckCopy(rig, 3);
  }
}

TEST(CabinetCopy, ThreeSectionsHasGlassAndMidMembers) {
  TRig rig(ThreeSections());
  rig.Load(ThreeSections());
  const TCabinetScene& m = rig.Model.Scene();
  EXPECT_FALSE(m.Panel[std::size_t(DoorIndex(1, AreaB))]->Visible) << "the fixture has a glass door";
  int mids = 0;
  for (const TGroup* g : m.MRails) mids += g->ChildCount();
  for (const TGroup* g : m.MStiles) mids += g->ChildCount();
  EXPECT_GT(mids, 0) << "the fixture has divided doors";
  rig.CopyInto(1);
  int thin = 0;
  for (const auto& c : rig.Room.CabinetSlots[0].Door->Children())
    thin += static_cast<const TCube&>(*c).CubeDepth == 0.125f;
  EXPECT_EQ(thin, 2);
}

// A glazed lower door whose drawer slot takes its whole area is not made:
// no glass pane stands in the room for it.
TEST(CabinetCopy, AGlazedDoorThatIsNotMadeHasNoPane) {
  TCabinetRecord glazed = test::FaceFrameTemplate();
  glazed.Parts[PartsItem::DoorPanelsA] = 0;
  ASSERT_EQ(glazed.Sections[0][SectionByte::LowerDoors], 1);
  TRig rig(glazed);
  for (const bool made : {true, false}) {
    SCOPED_TRACE(made ? "a drawer over the door" : "a drawer as high as the cabinet");
    TCabinetRecord r = glazed;
    if (!made) r.dims[Dim::OpeningDrawerA1] = r.dims[Dim::CabinetHeight];
    rig.Load(r);
    rig.Slots.ClearAllCabinetSlots();
    rig.CopyInto(1);
    int thin = 0;
    for (const auto& c : rig.Room.CabinetSlots[0].Door->Children())
      thin += static_cast<const TCube&>(*c).CubeDepth == 0.125f;
    EXPECT_EQ(thin, made ? 1 : 0);
    CheckCopy(rig, 1);
  }
}

TEST(CabinetCopy, ClearAndCopyAgainLeavesNoNames) {
  TRig rig(ThreeSections());
  rig.Load(ThreeSections());
  rig.Model.Scene().Arrows->Visible = true;
  const std::size_t before = rig.Scene.NamedCount();
  rig.CopyInto(3, false, 12);
  TCabinetSlot& slot = rig.Room.CabinetSlots[2];
  auto* label = rig.Scene.FindAs<TSpaceText>("RMCabinet3");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Text, "A12: ");
  EXPECT_EQ(label->Parent(), slot.Dims);
  EXPECT_EQ(rig.Scene.Find("RMArrow3") != nullptr, rig.Model.Scene().HTText->Visible);
  std::vector<int> counts;
  for (TGroup* g : {slot.Body, slot.Frame, slot.Drawer, slot.Door, slot.Divider, slot.ToeKickA, slot.Dims})
    counts.push_back(g->ChildCount());
  rig.Slots.Select(TSlotFamily::Cabinet, 3);
  rig.Slots.ClearCabinetSlot();
  EXPECT_EQ(rig.Scene.NamedCount(), before);
  EXPECT_FALSE(slot.Cabinet->Visible);
  rig.CopyInto(3, false, 12);
  std::vector<int> again;
  for (TGroup* g : {slot.Body, slot.Frame, slot.Drawer, slot.Door, slot.Divider, slot.ToeKickA, slot.Dims})
    again.push_back(g->ChildCount());
  EXPECT_EQ(again, counts);
}

TEST(CabinetCopy, DimensionsHiddenGiveOnlyTheLabel) {
  TRig rig(test::FaceFrameTemplate());
  rig.Load(test::FaceFrameTemplate());
  rig.Model.Scene().WDArrow->Visible = false;
  rig.Model.Scene().WDText->Visible = false;
  rig.Model.Scene().HTArrow->Visible = false;
  rig.Model.Scene().HTText->Visible = false;
  rig.Model.Scene().DPArrow->Visible = false;
  rig.Model.Scene().DPText->Visible = false;
  rig.CopyInto(2);
  EXPECT_EQ(rig.Room.CabinetSlots[1].Dims->ChildCount(), 1);
  EXPECT_EQ(rig.Scene.Find("RMArrow2"), nullptr);
  EXPECT_TRUE(rig.Scene.Find("RMCabinet2")->Visible);
}

TEST(CabinetCopy, CornerGroupsAndMaterials) {
  TRig rig(Corner45());
  rig.Load(Corner45());
  rig.CopyInto(1, true);
  TCabinetSlot& slot = rig.Room.CabinetSlots[0];
  const TCabinetLayout& L = rig.Model.Layout();
  for (TGroup* g : {slot.Face, slot.Drawers, slot.Doors, slot.Dividers, slot.ToeKickA}) {
    EXPECT_EQ(g->TurnAngle(), 45) << g->Name();
    EXPECT_FLOAT_EQ(g->Position.x, float(rig.Cabinet.dims[Dim::CabinetWidth] / 2 - L.FaceDepth / 2)) << g->Name();
  }
  for (TGroup* g : {slot.Frame, slot.Drawer, slot.Door, slot.Divider})
    EXPECT_FLOAT_EQ(g->Position.x, float(L.Corner45FaceSetback - L.FaceDepth / 2 - L.FaceFrameThickness / 2));
  int shownX = 0;
  for (TExtrusionSolid* x : SlotExtrusions(slot))
    if (x->Visible) {
      ++shownX;
      EXPECT_EQ(x->Material.Texture.ImageName, rig.View.WhiteModFill->Material.Texture.ImageName);
    }
  EXPECT_GT(shownX, 0) << "a corner-45 cabinet shows its extrusions";
  // With the room's grain every cube copy wears the current stock.
  rig.View.CurrentStock->Material.Texture.ImageName = "Wood/Oak.jpg";
  rig.Slots.Select(TSlotFamily::Cabinet, 1);
  rig.Slots.ClearCabinetSlot();
  rig.CopyInto(1, true);
  for (TGroup* g : {slot.Body, slot.Frame, slot.Drawer, slot.Divider})
    for (const auto& c : g->Children()) EXPECT_EQ(c->Material.Texture.ImageName, "Wood/Oak.jpg");

  // The same slot then holding a cabinet without the option: groups back
  // at 0 and every extrusion hidden.
  rig.Load(test::FaceFrameTemplate());
  rig.Slots.Select(TSlotFamily::Cabinet, 1);
  rig.Slots.ClearCabinetSlot();
  rig.CopyInto(1);
  for (TGroup* g : {slot.Face, slot.Drawers, slot.Doors, slot.Dividers, slot.ToeKickA}) {
    EXPECT_EQ(g->TurnAngle(), 0);
    EXPECT_EQ(g->Position.x, 0);
    EXPECT_NEAR(g->Direction().z, 1, 1e-6);
  }
  for (TExtrusionSolid* x : SlotExtrusions(slot)) EXPECT_FALSE(x->Visible);
}

// The box of what a slot shows of its cabinet (no texts, arrows or
// dimensions), from the eight corners of every part carried into the slot
// group's frame, and from the nodes of every outline drawn at both ends of
// its extrusion.
void AddEightCorners(TBox& box, const TNode& node, const TAffine& frame) {
  if (!node.Visible || node.Kind() == TNodeKind::SpaceText || node.Kind() == TNodeKind::ArrowLine) return;
  if (node.Kind() == TNodeKind::ExtrusionSolid) {
    const auto& x = static_cast<const TExtrusionSolid&>(node);
    for (const TContour& c : x.Contours)
      for (const TVec3f& n : c.Nodes)
        for (const double z : {0.0, double(x.Height)}) box.Add(frame.Apply({n.x, n.y, z}));
  } else if (const TBox own = node.LocalBounds(); !own.Empty())
    for (int i = 0; i < 8; ++i)
      box.Add(frame.Apply({i & 1 ? own.Max.x : own.Min.x, i & 2 ? own.Max.y : own.Min.y,
                           i & 4 ? own.Max.z : own.Min.z}));
  for (const auto& child : node.Children()) AddEightCorners(box, *child, frame * child->LocalMatrix());
}
TBox EightCornerBox(const TCabinetSlot& s) {
  TBox box;
  for (const auto& child : s.Cabinet->Children())
    if (child.get() != s.Dims) AddEightCorners(box, *child, child->LocalMatrix());
  return box;
}
// How far the farther of two boxes' faces lies from its match.
double Apart(const TBox& a, const TBox& b) {
  double d = 0;
  for (int i = 0; i < 3; ++i) d = std::max({d, std::abs(a.Min[i] - b.Min[i]), std::abs(a.Max[i] - b.Max[i])});
  return d;
}
void ExpectSameBox(const TBox& a, const TBox& b) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(a.Min[i], b.Min[i], 1e-9) << "axis " << i;
    EXPECT_NEAR(a.Max[i], b.Max[i], 1e-9) << "axis " << i;
  }
}

// The sides of a cabinet's outline in the plan, round from its front: a
// box's four, then the same box with its front right corner cut across
// (a corner cabinet's face); and the side its texts stand by, seen from
// before it, clear of a neighbour where there is such a side, never from
// behind.
TEST(LabelLine, SidesRoundAnOutlineAndTheOneTheEyeReads) {
  TPartsOutline box;
  box.Box.Add({-10, 0, -20});
  box.Box.Add({30, 34, 20});
  box.Diagonals = {50, 30, 30, 50};  // no corner cut
  struct Side {
    double length, x, z;
  };
  auto expectSides = [](const TItemSides& sides, const std::array<Side, 8>& want) {
    for (std::size_t i = 0; i < 8; ++i) {
      SCOPED_TRACE("side " + std::to_string(i));
      EXPECT_NEAR(sides[i].Length, want[i].length, 1e-9);
      if (want[i].length > 0) {
        EXPECT_NEAR(sides[i].Middle.x, want[i].x, 1e-9);
        EXPECT_NEAR(sides[i].Middle.z, want[i].z, 1e-9);
      }
      // A text by it reads to the right as seen from out there.
      EXPECT_NEAR(Dot(sides[i].Reads, sides[i].Out), 0, 1e-12);
      EXPECT_NEAR(Cross(sides[i].Out, sides[i].Reads).y, 1, 1e-9);
    }
  };
  const TItemSides square = SidesOf(box);
  expectSides(square, {{{40, 30, 0}, {0, 0, 0}, {40, 10, 20}, {0, 0, 0}, {40, -10, 0}, {0, 0, 0}, {40, 10, -20}, {0, 0, 0}}});
  EXPECT_EQ(SideFacing(square, {1, 0, 0}), 0);
  box.Diagonals[3] = 30;  // X - Z: the front right corner cut from (30, 0) to (10, -20)
  const TItemSides cut = SidesOf(box);
  expectSides(cut, {{{20, 30, 10}, {0, 0, 0}, {40, 10, 20}, {0, 0, 0}, {40, -10, 0}, {0, 0, 0}, {20, 0, -20},
                     {std::sqrt(800.0), 20, -10}}});
  EXPECT_EQ(SideFacing(cut, {std::sqrt(0.5), 0, -std::sqrt(0.5)}), 7);

  struct Case {
    const char* what;
    TVec3d eye;
    TBlockedSides blocked;
    int side;
  };
  for (const Case& c : {Case{"in front", {100, 50, 0}, {}, 0},
                        Case{"in front, well to one end", {100, 50, 90}, {}, 0},
                        Case{"behind", {-100, 50, 0}, {}, 4},
                        Case{"beside it", {10, 50, 100}, {}, 2},
                        Case{"in front, a neighbour before it", {100, 50, -30}, {{true}}, 6},
                        Case{"behind, a neighbour behind it", {-100, 50, 0}, {{false, false, false, false, true}}, 4}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SideSeenFrom(square, 0, c.eye, c.blocked, 6), c.side);
  }
  // A corner cabinet: its front across the corner while the eye sees it;
  // the corner behind is not cut, so the eye behind finds a whole side.
  EXPECT_EQ(SideSeenFrom(cut, 7, {100, 50, -100}, {}, 6), 7);
  const int behind = SideSeenFrom(cut, 7, {-100, 50, 100}, {}, 6);
  EXPECT_TRUE(behind == 2 || behind == 4) << behind;
}

// The label stands half an inch in front of the copied parts' front and on
// their top, whether the parts are turned (corner 45: across the corner)
// or not; the model keeps the box for its next copies until it is rebuilt,
// and a copy after an edit places the label at the new size.
TEST(CabinetCopy, LabelOnThePartsBoxKeptUntilTheNextRebuild) {
  TCabinetRecord wide = Corner45();
  wide.dims[Dim::CabinetWidth] = 48;
  for (const TCabinetRecord& r : {test::FaceFrameTemplate(), Corner45(), ThreeSections(), wide}) {
    SCOPED_TRACE(r.Milling[MillingItem::Corner45] ? "corner 45" : r.SectionCount > 1 ? "three sections" : "face frame");
    TRig rig(r);
    rig.Load(r);
    std::optional<TPartsOutline>& kept = rig.Model.State().RoomCopyShape;
    EXPECT_FALSE(kept) << "a rebuild keeps no box";
    auto copy = [&](int k) {
      ASSERT_TRUE(rig.Slots.Select(TSlotFamily::Cabinet, k));
      rig.Slots.ClearCabinetSlot();
      TCopySources f = rig.Sources(false, k);
      f.KeptShape = &kept;
      CopyCabinetToRoom(f, rig.Slots.CurrentCabinet(), k);
    };
    auto labelX = [&](int k) { return rig.Scene.FindAs<TSpaceText>("RMCabinet" + std::to_string(k))->Position.x; };
    // How far the label stands out of the front: across the corner of a
    // corner cabinet, which its face groups turn to.
    auto outOfFront = [&](int k, const TBox& parts) {
      const TCabinetSlot& slot = rig.Room.CabinetSlots[std::size_t(k - 1)];
      const TVec3d p = rig.Scene.FindAs<TSpaceText>("RMCabinet" + std::to_string(k))->Position;
      const TVec3d out = slot.Face->Right();
      double reach = -1e300;
      for (int i = 0; i < 8; ++i)
        reach = std::max(reach, Dot(out, {i & 1 ? parts.Max.x : parts.Min.x, 0, i & 4 ? parts.Max.z : parts.Min.z}));
      return Dot(out, {p.x, 0, p.z}) - (r.Milling[MillingItem::Corner45] ? kept->Diagonals[3] / std::sqrt(2.0) : reach);
    };
    copy(1);
    const TBox box = EightCornerBox(rig.Room.CabinetSlots[0]);
    ASSERT_TRUE(kept);
    ExpectSameBox(kept->Box, box);
    EXPECT_NEAR(outOfFront(1, box), 0.5, 1e-4);
    copy(2);
    ExpectSameBox(EightCornerBox(rig.Room.CabinetSlots[1]), box);
    EXPECT_FLOAT_EQ(labelX(2), labelX(1));

    rig.Cabinet.dims[Dim::CabinetDepth] += 4;
    rig.Model.Rebuild();
    EXPECT_FALSE(kept);
    copy(2);
    const TBox deeper = EightCornerBox(rig.Room.CabinetSlots[1]);
    EXPECT_GT(Apart(deeper, box), 1);
    ASSERT_TRUE(kept);
    ExpectSameBox(kept->Box, deeper);
    EXPECT_NEAR(outOfFront(2, deeper), 0.5, 1e-4);
  }
}

// Exploding the model or running its drawers moves parts without a
// rebuild: a copy taken then sits its label on the parts as they stand.
TEST(CabinetCopy, ExplodeAndDrawersLetTheKeptBoxGo) {
  TView3D view(false);
  TCabinetRecord cab = test::FaceFrameTemplate();
  TEditorState editor = TRig::MakeEditor(cab);
  TCabinetModel model(view.Scene.Root(), cab, editor, &view.RebuildServices);
  view.AttachCabinet(model.Scene());
  view.Cabinet = &cab;
  view.Model = &model.State();
  model.Rebuild();
  TRoomScene room = TRoomScene::Build(view.Scene.Root());
  TRoomSlots slots(room);
  std::optional<TPartsOutline>& kept = model.State().RoomCopyShape;
  auto copy = [&](int k) {
    EXPECT_TRUE(slots.Select(TSlotFamily::Cabinet, k));
    TCopySources f{model.Scene(), model.Layout(), model.DividedDoors(), cab};
    f.RoomCabinetNo = k;
    f.KeptShape = &kept;
    CopyCabinetToRoom(f, slots.CurrentCabinet(), k);
    return EightCornerBox(slots.CurrentCabinet());
  };
  const TBox assembled = copy(1);
  ASSERT_TRUE(kept);

  view.ExplodeDown = true;
  ExplodeClick(view);
  for (int i = 0; i < 100 && view.ExplodeRunning; ++i) ExplodeTick(view);
  ASSERT_GT(model.State().ExplodeOffset, 0);
  EXPECT_FALSE(kept);
  const TBox exploded = copy(2);
  EXPECT_GT(Apart(exploded, assembled), 1) << "the parts stand apart";
  ASSERT_TRUE(kept);
  ExpectSameBox(kept->Box, exploded);
  EXPECT_NEAR(view.Scene.FindAs<TSpaceText>("RMCabinet2")->Position.x, exploded.Max.x + 0.5, 1e-4);
  const auto* height = view.Scene.FindAs<TSpaceText>("RMArrow2");
  ASSERT_NE(height, nullptr);
  // The front's right end: where the parts standing furthest forward end,
  // a door standing proud of the frame behind it.
  const TItemSides sides = SidesOf(*kept);
  EXPECT_NEAR(height->Position.z, sides[0].Middle.z - sides[0].Length / 2 + 1, 1e-4)
      << "the height ends an inch in from the right end";
  EXPECT_GE(height->Position.z, exploded.Min.z + 1 - 1e-4);

  view.DrawerOpenDown = true;
  DrawerOpenClick(view);
  DrawerTick(view);
  EXPECT_FALSE(kept);
}

}  // namespace
}  // namespace trevona

namespace trevona {
namespace {

// The placement and measure routines on the room's own slot objects.
TEST(RoomSlotPlacement, PlacesLevelsAndMeasuresTheCurrentSlots) {
  TScene scene;
  TRoomScene room = TRoomScene::Build(scene.Root());
  TRoomSlots slots(room);
  TCabForm form;
  form.Slots = &slots;
  form.Placement.CurrentWall = "Left";
  form.Placement.FromLeft = false;
  form.Placement.DistanceA = 10;
  slots.Select(TSlotFamily::Cabinet, 2);
  form.Placing().PlaceCabinetOnWall(30, 24);
  TGroup& cab = *room.CabinetSlots[1].Cabinet;
  EXPECT_EQ(cab.TurnAngle(), 90);
  EXPECT_EQ(cab.Position.x, -65);
  EXPECT_EQ(cab.Position.z, 96);
  form.Placing().SetRoomCabinetHeight(30, 12, 4.5);
  EXPECT_EQ(cab.Position.y, 27);
  EXPECT_EQ(form.Placement.UpperItem, 1);
  form.Placement.CurrentWall = "left";
  form.Placing().PlaceCabinetOnWall(60, 24);
  EXPECT_EQ(cab.Position.z, 96) << "an unknown wall leaves the slot where it was";

  form.Placement.CurrentWall = "Front";
  form.Placement.DistanceB = 36;
  form.Placing().PlaceIslandCabinet(45, 30, 24);
  EXPECT_EQ(cab.TurnAngle(), 45);
  EXPECT_EQ(cab.Position.x, -42);
  form.Placement.IslandTurn = 200;
  form.Placing().RestoreIslandCabinet(30, 24);
  EXPECT_EQ(cab.TurnAngle(), 200);

  slots.Select(TSlotFamily::Furnish, 4);
  form.Placing().SetFurnishHeight(48, true, 80);
  EXPECT_EQ(room.FurnishSlots[3].Furnish->Position.y, 8);

  // Two cabinets on the Front wall; measuring the first shows 30 beside it.
  form.Placement = {};
  form.Placement.CurrentWall = "Front";
  for (auto [a, w] : {std::pair{0.0, 30.0}, {60.0, 24.0}}) {
    form.Placement.DistanceA = a;
    form.AddCabinetEntry({1, "C", w, 24, 34.5});
  }
  slots.Select(TSlotFamily::Cabinet, 1);
  form.Measures().MeasureCabinet();
  TCabinetSlot& one = room.CabinetSlots[0];
  EXPECT_TRUE(one.MArrow->Visible);
  EXPECT_EQ(one.MArrow->Height, 29);
  EXPECT_EQ(one.MArrow->Position.z, -30);
  EXPECT_EQ(one.MText->Text, "30");
  EXPECT_EQ(form.Placement.DistanceA, 30);
  form.HideMeasureArrows();
  EXPECT_FALSE(one.MArrow->Visible);

  form.FloorPlan().ShowFloorPlanRoomSize();
  EXPECT_EQ(room.FTWArrow1->Height, 214);
  EXPECT_EQ(room.FTWArrow1->Position.x, -93);
  EXPECT_EQ(room.LFDArrow1->Height, 178);
  EXPECT_EQ(room.LFDArrow1->Position.z, 111);
  EXPECT_EQ(room.FTWText1->Text, "216");
}

}  // namespace
}  // namespace trevona
