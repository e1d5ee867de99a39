// The dimension arrows, the explode and the drawer animations on the
// program's own face-frame template, rebuilt through the cabinet model with
// the 3D view's rebuild services.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "support/SampleCabinets.h"
#include "cabinet/Fraction.h"
#include "model/CabinetModel.h"
#include "view3d/View3D.h"

namespace trevona {
namespace {

using namespace scene;

// Writes a length in the fraction unit mode, so label checks follow LengthText rather than fixed
// strings.
std::string Frac(double v) { return LengthText(v, TUnitMode::Fractions, false); }

// Builds the face-frame template into the 3D view's scene through a TCabinetModel. Each test edits
// Cab or the view's flags, then calls Rebuild and reads the result from the scene nodes.
class ViewModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Cab = test::FaceFrameTemplate();
    // The model hangs its nodes under the view's scene root and uses the view's rebuild services,
    // so View must exist before Model is made.
    Model = std::make_unique<TCabinetModel>(View.Scene.Root(), Cab, Editor, &View.RebuildServices);
    View.AttachCabinet(Model->Scene());
    View.Cabinet = &Cab;
    View.Model = &Model->State();
    View.LengthText = Frac;
    // The dimension button starts pressed, so the overall arrows show unless a test lifts it.
    View.DimsDown = true;
    Rebuild();
  }
  void Rebuild() {
    // The editor's section count is copied from the record before every rebuild, so a test that
    // changes Cab.SectionCount only needs to call Rebuild.
    Editor.SectionCount = Cab.SectionCount;
    Model->Rebuild();
  }
  const TCabinetScene& C() const { return View.Cab; }
  const TCabinetLayout& L() const { return Model->Layout(); }
  // Every node's position and visibility, by name, for node-by-node compares;
  // the hidden part arrows keep the place of their last layout and are left out.
  std::map<std::string, std::pair<TVec3f, bool>> Snapshot() const {
    std::set<const TNode*> partArrows;
    // Both the arrow and the label of each part arrow are left out, matched by pointer.
    for (const TPartArrow& a : PartDimensionArrows(C())) partArrows.insert({a.Arrow, a.Label});
    std::map<std::string, std::pair<TVec3f, bool>> out;
    // Depth-first walk over every node under the cabinet; names are map keys, so two nodes sharing
    // a name keep only the last one visited.
    std::vector<const TNode*> stack{C().Cabinet};
    while (!stack.empty()) {
      const TNode* n = stack.back();
      stack.pop_back();
      if (!partArrows.count(n)) out[n->Name()] = {n->Position, n->Visible};
      for (const auto& child : n->Children()) stack.push_back(child.get());
    }
    return out;
  }
  // Presses or lifts the explode button, then ticks until the animation stops. The cap of 100
  // makes a run that never ends fail on the count instead of hanging. Ticks keeps the count for
  // the tests.
  void Explode(bool out) {
    View.ExplodeDown = out;
    ExplodeClick(View);
    Ticks = 0;
    while (View.ExplodeRunning && Ticks < 100) {
      ExplodeTick(View);
      ++Ticks;
    }
  }

  TView3D View{false};
  TCabinetRecord Cab{};
  TEditorState Editor;
  std::unique_ptr<TCabinetModel> Model;
  int Ticks = 0;
};

// ---- cabinet dimensions ----

TEST_F(ViewModelTest, OverallArrowsSpanTheCabinetAndReadInTheUnitMode) {
  EXPECT_TRUE(C().Arrows->Visible);
  // The width arrow spans one unit less than the width its label reads.
  EXPECT_FLOAT_EQ(C().WDArrow->Height, float(Cab.dims[Dim::CabinetWidth] - 1));
  EXPECT_EQ(C().WDText->Text, Frac(Cab.dims[Dim::CabinetWidth]));
  EXPECT_EQ(C().HTText->Text, Frac(Cab.dims[Dim::CabinetHeight]));
  // The height arrow stands at minus half the width in z.
  EXPECT_FLOAT_EQ(C().HTArrow->Position.z, float(-Cab.dims[Dim::CabinetWidth] / 2));
  EXPECT_FLOAT_EQ(C().DPArrow->Height, float(Cab.dims[Dim::CabinetDepth] - 1));
  EXPECT_FLOAT_EQ(C().WDText->TextHeight, 0.9f);

  // The shop drawing lifts the width arrow; the dimension button hides the group.
  const float y = C().WDArrow->Position.y;
  View.ShopDrawing = true;
  View.DimsDown = false;
  Rebuild();
  // The shop drawing lifts the width arrow by exactly 0.3.
  EXPECT_FLOAT_EQ(C().WDArrow->Position.y, y + 0.3f);
  EXPECT_FALSE(C().Arrows->Visible);
}

// The overall labels read from the front outside the cabinet: the width
// and depth above its top, the height beside its right end (a label over
// the side shows only the characters that stick out past it).
void AddBody(TBox& box, const TNode& node, const TAffine& frame, const TNode* skip) {
  // Grows box around every visible cube or extrusion under node, in the frame of the first call,
  // and skips the subtree rooted at skip.
  if (!node.Visible || &node == skip) return;
  if (node.Kind() == TNodeKind::Cube || node.Kind() == TNodeKind::ExtrusionSolid) {
    const TBox own = node.LocalBounds();
    if (!own.Empty())
      for (int i = 0; i < 8; ++i)
        box.Add(frame.Apply({i & 1 ? own.Max.x : own.Min.x, i & 2 ? own.Max.y : own.Min.y, i & 4 ? own.Max.z : own.Min.z}));
  }
  // Each child's frame is its parent's frame times its local matrix.
  for (const auto& child : node.Children()) AddBody(box, *child, frame * child->LocalMatrix(), skip);
}

TEST_F(ViewModelTest, OverallLabelsStandOutsideTheCabinetSeenFromTheFront) {
  // The inverse world matrix brings label boxes into the cabinet's own frame, where the body box
  // was gathered.
  const TAffine toCabinet = *C().Cabinet->WorldMatrix().Inverse();
  TBox body;
  // The Arrows group is skipped, so labels and arrows never count as body.
  for (const auto& child : C().Cabinet->Children()) AddBody(body, *child, child->LocalMatrix(), C().Arrows);
  ASSERT_FALSE(body.Empty());
  auto box = [&](const TNode& n) {
    const TAffine m = toCabinet * n.WorldMatrix();
    const TBox own = n.LocalBounds();
    TBox b;
    for (int i = 0; i < 8; ++i)
      b.Add(m.Apply({i & 1 ? own.Max.x : own.Min.x, i & 2 ? own.Max.y : own.Min.y, i & 4 ? own.Max.z : own.Min.z}));
    return b;
  };
  // The width and depth labels lie wholly above the body's top, with a 1e-3 tolerance.
  for (const TSpaceText* t : {C().WDText, C().DPText}) EXPECT_GT(box(*t).Min.y, body.Max.y - 1e-3) << t->Name();
  const TBox height = box(*C().HTText);
  // The height label ends before the body's lowest z, and its y span overlaps the body's.
  EXPECT_LT(height.Max.z, body.Min.z + 1e-3) << "beside the right end";
  EXPECT_GT(height.Max.y, body.Min.y);
  EXPECT_LT(height.Min.y, body.Max.y);
}

TEST_F(ViewModelTest, SectionCountDecidesTheSectionArrows) {
  struct Case {
    int sections;
    bool b, c, mull;
  };
  // With one section, only section A shows; three sections show B, C and the mullion height.
  for (Case k : {Case{1, false, false, false}, Case{3, true, true, true}}) {
    Cab.SectionCount = std::uint8_t(k.sections);
    Rebuild();
    SCOPED_TRACE(k.sections);
    EXPECT_TRUE(C().SectionA->Visible);
    EXPECT_EQ(C().SectionB->Visible, k.b);
    EXPECT_EQ(C().SectionC->Visible, k.c);
    EXPECT_EQ(C().Low2Arrow->Visible, k.b);
    EXPECT_EQ(C().Low3Arrow->Visible, k.c);
    EXPECT_FALSE(C().Upper2Arrow->Visible);  // no partition area in the template
    EXPECT_EQ(C().MullHeight->Visible, k.mull);
    if (k.mull) {
      // The mullion height arrow stands at the layout's MullionA in z.
      EXPECT_FLOAT_EQ(C().MullHeight->Position.z, float(L().MullionA));
      EXPECT_EQ(C().Sec3Width->Text, Frac(L().SectionWidth[2]));
    }
  }
}

TEST_F(ViewModelTest, BankedDrawersShowTheirOpeningsButNoAreaHeight) {
  std::uint8_t* a = Cab.Sections[0];
  a[SectionByte::LowerDrawers] = 3;
  a[SectionByte::BankedDrawers] = 0;
  a[SectionByte::LowerDoors] = 0;
  Rebuild();
  // Three unbanked drawers give this FirstEqualOpening and show the area height; banking must move
  // it off that value.
  EXPECT_EQ(L().FirstEqualOpening[0], 5);
  EXPECT_TRUE(C().Low1Arrow->Visible);

  a[SectionByte::BankedDrawers] = 3;
  Rebuild();
  ASSERT_NE(L().FirstEqualOpening[0], 5);
  EXPECT_FALSE(C().Low1Arrow->Visible);
  TArrowLine* const drawers[] = {C().Sec1DrawerA, C().Sec1DrawerB, C().Sec1DrawerC, C().Sec1DrawerD};
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    // Three banked drawers show the first three arrows. Each lines up in y with drawer face n+1 of
    // area A and spans its opening minus 1.
    EXPECT_EQ(drawers[n]->Visible, n < 3);
    if (n < 3) {
      EXPECT_FLOAT_EQ(drawers[n]->Position.y, C().DrawerFace[std::size_t(DrawerIndex(n + 1, AreaA))]->Position.y);
      EXPECT_FLOAT_EQ(drawers[n]->Height, float(L().DrawerOpeningHeight[0][n] - 1));
    }
  }
}

// Drawer slots that take the whole lower area, or more, leave it no
// opening: no height is shown for it (never a negative one), nor the width
// of the doors that are not made.
TEST_F(ViewModelTest, DrawersThatFillTheLowerAreaShowNoAreaHeight) {
  std::uint8_t* a = Cab.Sections[0];
  a[SectionByte::LowerDrawers] = 2;
  a[SectionByte::BankedDrawers] = 0;
  a[SectionByte::LowerDoors] = 2;
  Rebuild();
  ASSERT_GT(L().LowerOpeningHeight[0], 0.0);
  EXPECT_TRUE(C().Low1Arrow->Visible);
  EXPECT_TRUE(C().Sec1Door->Visible);

  // Grows the second drawer opening by the remaining lower opening plus 1.25. With a remaining
  // opening h, adding h + 1.25 leaves exactly -1.25.
  Cab.dims[Dim::OpeningDrawerA2] += L().LowerOpeningHeight[0] + 1.25;
  Rebuild();
  ASSERT_NEAR(L().LowerOpeningHeight[0], -1.25, 1e-9);
  EXPECT_FALSE(C().Low1Arrow->Visible);
  EXPECT_FALSE(C().Sec1Door->Visible);
  EXPECT_TRUE(C().Sec1DrawerB->Visible);  // the drawers keep theirs
}

TEST_F(ViewModelTest, DoorWidthShowsForTwoDoorsOnlyWithDoorMullions) {
  std::uint8_t* a = Cab.Sections[0];
  for (auto [doors, mullion, arrow, group] :
       {std::tuple{1, 1, false, true}, {2, 1, true, true}, {2, 0, true, false}}) {
    a[SectionByte::LowerDoors] = std::uint8_t(doors);
    Cab.Parts[PartsItem::MullionDoor] = std::uint8_t(mullion);
    Rebuild();
    SCOPED_TRACE(testing::Message() << doors << " doors, mullion door " << mullion);
    EXPECT_EQ(C().Sec1Door->Visible, arrow);
    EXPECT_EQ(C().LowDoor->Visible, group);
    EXPECT_EQ(C().Sec1Door->IsShown(), arrow && group);
    EXPECT_EQ(C().Sec1Text->Text, Frac(L().LowerDoorWidth[0]));
  }
}

TEST_F(ViewModelTest, PartitionDrawerWidthsOnlyOnFaceFrameCabinets) {
  std::uint8_t* a = Cab.Sections[0];
  a[SectionByte::Partition] = 1;
  a[SectionByte::UpperDrawers] = 2;
  Rebuild();
  EXPECT_TRUE(C().HiDrawer->Visible);
  EXPECT_TRUE(C().Sec1PA->Visible);
  EXPECT_TRUE(C().Sec1PB->Visible);
  EXPECT_FALSE(C().Sec1PC->Visible);
  EXPECT_EQ(C().UD2AText->Text, Frac(L().UpperDrawerWidth[0][1]));

  // Clearing the face-frame byte hides the upper drawer group and the partition widths with it.
  Cab.Parts[kFaceFrameCabinetByte] = 0;
  Rebuild();
  EXPECT_FALSE(C().HiDrawer->Visible);
  EXPECT_FALSE(C().Sec1PA->IsShown());
}

TEST_F(ViewModelTest, EndLabelsTellFinishedFacesAndScribes) {
  struct Case {
    const char* material;
    int raisedLeft;
    const char* left;
  };
  // A plywood or MDF-core side reads UnFinished, raising the left side makes Birch Ply read
  // Finished, and Solid Oak reads Finished.
  for (Case k : {Case{"Birch PLY", 0, "UnFinished"}, Case{"Oak Mdf Core", 0, "UnFinished"},
                 Case{"Birch Ply", 1, "Finished"}, Case{"Solid Oak", 0, "Finished"}}) {
    Cab.mat[Category::CabinetSideLeft].Set(k.material);
    Cab.Parts[PartsItem::RaisedCabinetLeftSide] = std::uint8_t(k.raisedLeft);
    Rebuild();
    EXPECT_EQ(C().FinshedL->Text, k.left) << k.material << " raised " << k.raisedLeft;
    EXPECT_TRUE(C().FinshedL->Visible);
  }
  Cab.Milling[MillingItem::ScribeLeft] = 1;
  Cab.dims[Dim::ScribeLeft] = 0.5;
  Cab.Milling[MillingItem::ScribeBack] = 1;
  Rebuild();
  EXPECT_TRUE(C().ScribeLeft->Visible);
  // A shown scribe label reads "Scribe: " followed by the scribe width in the current unit mode.
  EXPECT_EQ(C().ScribeLeft->Text, "Scribe: " + Frac(0.5));
  EXPECT_TRUE(C().ScribeBkA->Visible);
  EXPECT_FALSE(C().ScribeBkB->Visible);  // no second back without corner 45

  // Button up: the end labels go, the back scribes keep their state.
  View.DimsDown = false;
  Rebuild();
  EXPECT_FALSE(C().FinshedL->Visible);
  EXPECT_FALSE(C().ScribeLeft->Visible);
  EXPECT_TRUE(C().ScribeBkA->Visible);
}

// Every shown end label stands just off the outer face of the panel it
// names and faces out of the cabinet: nothing of the cabinet stands in front
// of its letters, the first thing behind them is its own panel, clear of
// their depth, and a scribe label stands apart from its finished label.
// Square and corner-45 boxes, raised frames, every unit mode, assembled and
// exploded.
TEST_F(ViewModelTest, EndLabelsStandOutsideTheFacesTheyName) {
  struct Case {
    const char* name;
    bool corner45, raised, explode;
    TUnitMode units;
  };
  const Case cases[] = {
      {"square", false, false, false, TUnitMode::Fractions},
      {"square exploded in decimals", false, false, true, TUnitMode::Decimals},
      {"raised sides and back in mm", false, true, false, TUnitMode::Millimetres},
      {"raised and exploded", false, true, true, TUnitMode::Fractions},
      {"corner 45", true, false, false, TUnitMode::Decimals},
      {"corner 45 exploded in mm", true, false, true, TUnitMode::Millimetres},
  };
  // Each case starts from the untouched template, so one case's parts and milling never carry into
  // the next.
  const TCabinetRecord plain = Cab;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Cab = plain;
    // Label widths change with the unit mode, so each mode checks a different letter box.
    View.LengthText = [mode = k.units](double v) { return LengthText(v, mode, false); };
    Cab.Parts[PartsItem::CabinetBack] = 1;
    Cab.Milling[MillingItem::Corner45] = k.corner45 ? 1 : 0;
    for (int m : {MillingItem::ScribeLeft, MillingItem::ScribeRight, MillingItem::ScribeBack}) Cab.Milling[m] = 1;
    Cab.dims[Dim::ScribeLeft] = Cab.dims[Dim::ScribeRight] = Cab.dims[Dim::ScribeBack] = 0.5;
    if (k.raised) {
      Cab.Milling[MillingItem::ToekickDetached] = 1;
      for (int p : {PartsItem::RaisedCabinetBack, PartsItem::RaisedCabinetLeftSide, PartsItem::RaisedCabinetRightSide})
        Cab.Parts[p] = 1;
    }
    Rebuild();
    // Explodes after the rebuild, so the labels are checked at their exploded places.
    if (k.explode) Explode(true);
    if (k.raised) {
      EXPECT_TRUE(C().LSideTRail->IsShown());
      EXPECT_TRUE(C().BackATRail->IsShown());
    }

    struct TEnd {
      const TSpaceText* finished;
      const TSpaceText* scribe;
    };
    const TEnd ends[] = {{C().FinshedL, C().ScribeLeft},
                         {C().FinshedR, C().ScribeRight},
                         {C().FinshedBA, C().ScribeBkA},
                         {C().FinshedBB, C().ScribeBkB}};
    // Where each label stands, then the cabinet without its texts and
    // arrows for the rays.
    struct TSeen {
      const TSpaceText* label;
      TAffine frame;  // the label's own frame in the world
      TBox box;       // its letters in its own frame
    };
    std::vector<TSeen> seen;
    for (const TEnd& e : ends)
      for (const TSpaceText* t : {e.finished, e.scribe})
        if (t->IsShown()) seen.push_back({t, t->WorldMatrix(), t->LocalBounds()});
    // A square box shows a finished and a scribe label for the left, right and one back end (6).
    // Corner 45 adds the second back's pair (8).
    EXPECT_EQ(seen.size(), k.corner45 ? 8u : 6u);
    // A scribe label and its finished label share no line.
    for (const TEnd& e : ends) {
      if (!e.scribe->IsShown()) continue;
      auto rows = [](const TSpaceText* t) {
        const TBox b = t->LocalBounds();
        // The y span of a label's letters in its parent's frame: its position plus its local box
        // bounds.
        return std::pair{double(t->Position.y) + b.Min.y, double(t->Position.y) + b.Max.y};
      };
      // The scribe rows lie wholly below or wholly above the finished rows.
      EXPECT_TRUE(rows(e.scribe).second < rows(e.finished).first || rows(e.finished).second < rows(e.scribe).first)
          << e.scribe->Name() << " over " << e.finished->Name();
    }
    // Only nodes that were visible are recorded, so restoring them later brings back exactly the
    // earlier state.
    std::vector<TNode*> hidden;
    auto hide = [&](TNode* n) {
      if (n->Visible) hidden.push_back(n);
      n->Visible = false;
    };
    hide(C().Arrows);
    hide(C().Section);
    for (const TPartArrow& a : PartDimensionArrows(C())) hide(a.Arrow);
    // The labels themselves are hidden too, so no ray stops on a label.
    for (const TSeen& s : seen) hide(const_cast<TSpaceText*>(s.label));

    const double scale = double(C().Cabinet->WorldMatrix().X.x);  // world units to inches
    for (const TSeen& s : seen) {
      const std::string name = s.label->Name() + " \"" + s.label->Text + "\"";
      // The label's +z in the world, the way its letters face.
      const TVec3d out = s.frame.ApplyVector({0, 0, 1});
      const TVec3d back = s.frame.ApplyVector({0, 0, -1});
      // The four corners of the letters' face and their middle look out
      // onto open air.
      for (const TVec3d corner : {TVec3d{s.box.Min.x, s.box.Min.y, 0}, TVec3d{s.box.Max.x, s.box.Min.y, 0},
                                  TVec3d{s.box.Min.x, s.box.Max.y, 0}, TVec3d{s.box.Max.x, s.box.Max.y, 0},
                                  TVec3d{s.box.Centre().x, s.box.Centre().y, 0}}) {
        // A ray from each corner outward, limited to the cabinet's subtree, must hit nothing.
        const auto hit = View.Scene.RayCast(s.frame.Apply(corner), out, C().Cabinet);
        EXPECT_FALSE(hit) << name << " is covered by " << hit->Node->Name();
      }
      // Behind the middle of the letters: their own panel, past their
      // depth and no more than half an inch away.
      const auto behind = View.Scene.RayCast(s.frame.Apply({s.box.Centre().x, s.box.Centre().y, 0}), back,
                                             C().Cabinet);
      ASSERT_TRUE(behind) << name << " has nothing behind it";
      // The first hit behind must be the label's parent node, the panel it names.
      EXPECT_EQ(behind->Node, s.label->Parent()) << name << " stands in front of " << behind->Node->Name();
      // The ray distance times the length of back, divided by the scale, gives the gap in inches.
      // It must clear the label's extrusion and stay under half an inch.
      const double gap = behind->Distance * Length(back) / scale;
      EXPECT_GT(gap, double(s.label->Extrusion)) << name;
      EXPECT_LT(gap, 0.5) << name;
    }
    // Restores visibility and collapses, so the next case starts assembled with everything shown.
    for (TNode* n : hidden) n->Visible = true;
    if (k.explode) Explode(false);
  }
}

// ---- part dimensions ----

TEST_F(ViewModelTest, ShelfLabelsTakeTheTrimOrTheDadoNeverBoth) {
  // A local empty layout shadows L(), so only the trims and dado set below feed
  // LayoutPartDimensions.
  TCabinetLayout L{};
  TCube& shelf = *C().Shelf[0];
  shelf.CubeWidth = 20;
  shelf.CubeHeight = 22;
  TDimensionInputs in = View.DimensionInputs();
  in.Layout = &L;
  struct Case {
    double widthTrim, lengthTrim, dado;
    double w, l;
  };
  // With a width trim: 20 - 0.125 = 19.875 and 22 - 0.25 = 21.75, and the dado is ignored. With no
  // width trim and a dado: 22 + 2 × 0.375 = 22.75. With neither: 20 and 22, untrimmed.
  for (Case k : {Case{0.125, 0.25, 0.375, 19.875, 21.75}, Case{0, 0.25, 0.375, 20, 22.75}, Case{0, 0.25, 0, 20, 22}}) {
    L.ShelfWidthTrim = k.widthTrim;
    L.ShelfLengthTrim = k.lengthTrim;
    L.ShelfDado = k.dado;
    LayoutPartDimensions(C(), in);
    EXPECT_EQ(C().ShelfAWText->Text, Frac(k.w)) << k.widthTrim;
    EXPECT_EQ(C().ShelfALText->Text, Frac(k.l)) << k.widthTrim;
  }
}

TEST_F(ViewModelTest, BackWithoutTopTakesOneDadoTheSecondBackTwo) {
  TCabinetLayout L{};
  L.BackDado = 0.25;
  L.BackDadoNoTop = 0.25;  // no top
  C().CBackA->CubeHeight = 30;
  C().CBackB->CubeHeight = 30;
  TDimensionInputs in = View.DimensionInputs();
  in.Layout = &L;
  LayoutPartDimensions(C(), in);
  // Back A: 30 + one no-top dado of 0.25 = 30.25. Back B: 30 + 2 × 0.25 = 30.5.
  EXPECT_EQ(C().CBackALText->Text, Frac(30.25));
  EXPECT_EQ(C().CBackBLText->Text, Frac(30.5));
}

TEST_F(ViewModelTest, ExplodedPartArrowsSpanTheirPartsAndNeverGoNegative) {
  TCube& rStile = *C().RSideLStile;
  rStile.CubeWidth = 2;
  C().RSideTRail->CubeHeight = 18;
  C().RSideRStile->CubeHeight = 0.5;  // shorter than the arrow heads
  TDimensionInputs in = View.DimensionInputs();
  in.ExplodeDown = true;
  in.ExplodeOffset = 10;
  const TPartDimensionResult r = LayoutPartDimensions(C(), in);
  // Exploded part arrows stand 0.25 off their parts; assembled, the offset is 1.5.
  EXPECT_DOUBLE_EQ(r.PartDimArrowOffset, 0.25);
  EXPECT_TRUE(r.DimsTurnedOn);
  // -(3 + 18 + 0.125) = -21.125, with 18 the top rail height set above.
  EXPECT_FLOAT_EQ(C().RSideStileL->Position.x, -(1.5f * 2 + 18 + 0.125f));
  EXPECT_FLOAT_EQ(C().RSideStileL->Height, rStile.CubeHeight - 1);  // spans the left stile
  EXPECT_EQ(C().RSideStileLText->Text, Frac(0.5));                   // labels the right one
  for (const TPartArrow& a : PartDimensionArrows(C())) {
    EXPECT_TRUE(a.Arrow->Visible) << a.Arrow->Name();
    EXPECT_GE(a.Arrow->Height, 0.0f) << a.Arrow->Name();
  }
  // Counts every part arrow in the list; adding or removing one shows here.
  EXPECT_EQ(PartDimensionArrows(C()).size(), 55u);

  in.ExplodeDown = false;
  in.ExplodeOffset = 0;
  EXPECT_DOUBLE_EQ(LayoutPartDimensions(C(), in).PartDimArrowOffset, 1.5);
  // Assembled, every part arrow is hidden.
  for (const TPartArrow& a : PartDimensionArrows(C())) EXPECT_FALSE(a.Arrow->Visible) << a.Arrow->Name();
}

// ---- explode and drawers ----

TEST_F(ViewModelTest, ExplodeTakesFortyTicksAndComesBackToEveryPosition) {
  struct Case {
    int corner45, detached;
  };
  for (Case k : {Case{0, 0}, Case{1, 0}, Case{0, 1}}) {
    SCOPED_TRACE(testing::Message() << "corner45 " << k.corner45 << " detached " << k.detached);
    Cab.Milling[MillingItem::Corner45] = std::uint8_t(k.corner45);
    Cab.Milling[MillingItem::ToekickDetached] = std::uint8_t(k.detached);
    Rebuild();
    // Taken before exploding, to compare every node after the collapse.
    const auto assembled = Snapshot();
    const float backX = C().CBackA->Position.x, baseY = C().Base->Position.y;
    const float lSideZ = C().LSide->Position.z, lSideX = C().LSide->Position.x;
    // The explode and the collapse must leave the scene's FindCount where it was.
    const std::size_t finds = View.Scene.FindCount();

    Explode(true);
    // 40 ticks at 0.25 each reach the offset of 10.
    EXPECT_EQ(Ticks, 40);
    EXPECT_DOUBLE_EQ(Model->State().ExplodeOffset, 10);
    EXPECT_FLOAT_EQ(C().CBackA->Position.x, backX - 24.375f);
    EXPECT_TRUE(C().ShelfAW->Visible);
    EXPECT_DOUBLE_EQ(Model->State().PartDimArrowOffset, 0.25);
    // Corner-45 boxes move the left side along x instead of z.
    if (k.corner45) {
      EXPECT_FLOAT_EQ(C().LSide->Position.x, lSideX + 24.375f);
      EXPECT_FLOAT_EQ(C().LSide->Position.z, lSideZ);
    } else {
      EXPECT_FLOAT_EQ(C().LSide->Position.z, lSideZ + 24.375f);
    }
    // A detached toekick base drops to -9.75 in y; an attached one stays.
    EXPECT_FLOAT_EQ(C().Base->Position.y, k.detached ? -9.75f : baseY);

    Explode(false);
    EXPECT_EQ(Ticks, 40);
    EXPECT_DOUBLE_EQ(Model->State().ExplodeOffset, 0);
    EXPECT_FALSE(C().ShelfAW->Visible);
    EXPECT_EQ(View.Scene.FindCount(), finds);
    auto now = Snapshot();
    for (auto& [name, state] : assembled) EXPECT_EQ(now[name], state) << name;
  }
}

TEST_F(ViewModelTest, DrawersStopPastHalfTheirDepthAndSnapShut) {
  // The test depends on a drawer depth of 21; half of it, 10.5, is where the drawers stop.
  ASSERT_DOUBLE_EQ(Cab.dims[Dim::DrawerDepth], 21);
  Cab.Sections[0][SectionByte::PullOutDoors] = 1;
  const TGroup* door5 = C().Door[std::size_t(DoorIndex(5, AreaA))];
  const float rest = C().Door[std::size_t(DoorIndex(1, AreaA))]->Position.x;
  View.DrawerOpenDown = true;
  DrawerOpenClick(View);
  EXPECT_TRUE(View.OpenDrawerChecked);
  int ticks = 0;
  float before = 0;
  while (View.DrawersRunning && ticks < 200) {
    // before keeps the slider's x from before the last tick, so the two checks after the loop show
    // that this tick crossed 10.5.
    before = C().DrawerSlider->Position.x;
    DrawerTick(View);
    ++ticks;
  }
  EXPECT_LE(before, 10.5f);
  EXPECT_GT(C().DrawerSlider->Position.x, 10.5f);
  // Opening takes exactly 53 ticks.
  EXPECT_EQ(ticks, 53);
  // Door 5 of area A moves with the slider, measured from door 1's resting x.
  EXPECT_NEAR(door5->Position.x - rest, C().DrawerSlider->Position.x, 1e-4);

  View.DrawerOpenDown = false;
  DrawerOpenClick(View);
  // ticks carries on from the opening, so the cap of 400 covers both runs.
  while (View.DrawersRunning && ticks < 400) {
    DrawerTick(View);
    ++ticks;
  }
  // Closing ends at exactly 0 and the door exactly at rest, a snap rather than a near value.
  EXPECT_EQ(C().DrawerSlider->Position.x, 0.0f);
  EXPECT_EQ(door5->Position.x, rest);
}

TEST_F(ViewModelTest, RebuildAfterExplodeOrOpenEqualsAFreshRebuild) {
  Cab.Sections[0][SectionByte::PullOutDoors] = 1;
  Cab.Parts[PartsItem::RaisedCabinetBack] = 1;  // raised back: its frame group moves too
  Rebuild();
  const auto fresh = Snapshot();

  Explode(true);
  View.DrawerOpenDown = true;
  DrawerOpenClick(View);
  // Thirty drawer ticks leave the drawers partway open when Rebuild runs.
  for (int i = 0; i < 30; ++i) DrawerTick(View);
  const std::size_t finds = View.Scene.FindCount();
  Rebuild();
  EXPECT_EQ(View.Scene.FindCount(), finds);
  // Rebuild lifts the explode and drawer buttons and clears the open-drawer check.
  EXPECT_FALSE(View.ExplodeDown);
  EXPECT_FALSE(View.DrawerOpenDown);
  EXPECT_FALSE(View.OpenDrawerChecked);
  EXPECT_EQ(Snapshot(), fresh);
}

TEST_F(ViewModelTest, RebuildInMidExplodeStopsTheAnimation) {
  View.ExplodeDown = true;
  ExplodeClick(View);
  for (int i = 0; i < 12; ++i) ExplodeTick(View);
  // 12 ticks reach 3, that is 0.25 per tick.
  ASSERT_DOUBLE_EQ(Model->State().ExplodeOffset, 3);
  Rebuild();
  EXPECT_FALSE(View.ExplodeRunning);
  // A tick already queued by the timer finds nothing to do.
  EXPECT_FALSE(ExplodeTick(View));
  EXPECT_DOUBLE_EQ(Model->State().ExplodeOffset, 0);
  // And a collapse that finds the model assembled ends at once.
  View.ExplodeDown = false;
  ExplodeClick(View);
  // One tick is enough to end a collapse that starts assembled.
  ExplodeTick(View);
  EXPECT_FALSE(View.ExplodeRunning);
  EXPECT_DOUBLE_EQ(Model->State().ExplodeOffset, 0);
}

}  // namespace
}  // namespace trevona
