// The furnishing masters, their sizing, and the Furnish tab's commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include "dialogs/XiDialog.h"
#include "platform/Files.h"
#include "room/CabForm.h"
#include "room/FurnishModels.h"
#include "room/RoomScene.h"
#include "platform/render/ViewCamera.h"

namespace trevona {
namespace {

using namespace scene;

// Fixture shared by every furnishing test: it builds a fresh room scene and slot set, wires the
// cabinet form to a scripted dialog, and swaps the form's file, text and timer hooks for local
// counters so each test can check what a command wrote or armed.
class Furnish : public ::testing::Test {
 protected:
  Furnish() {
    // The folder name joins the process id and the current test's name, so parallel test processes
    // and successive tests never share a room file.
    Folder = fs::temp_directory_path() /
             ("trevona_furnish_" + std::to_string(::getpid()) + "_" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Any folder left by an earlier run under the same name is cleared before it is recreated, so
    // a test never reads a stale Job.krm.
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    // The slots are built on the room, and the form reaches them only through Form.Slots, so the
    // room must exist first and outlive both.
    Room = std::make_unique<TRoomScene>(TRoomScene::Build(S.Root()));
    Slots = std::make_unique<TRoomSlots>(*Room);
    Form.Slots = Slots.get();
    Form.Dialog = &Dialog;
    Dialog.SetPresenter(&Script);
    // Each request for the room file's place counts as one write. Tests compare Writes before and
    // after a command to tell whether the room file was saved. The path is always Job.krm inside
    // the per-test folder.
    Form.RoomFilePlace = [this]() -> std::optional<fs::path> {
      ++Writes;
      return Folder / "Job.krm";
    };
    // "%g" prints whole lengths without a decimal part, so 30 becomes "30". This is why the arrow
    // texts and size fields are compared against plain strings such as "40".
    Form.LengthText = [](double v) {
      char b[32];
      std::snprintf(b, sizeof b, "%g", v);
      return std::string(b);
    };
    // Counts each request to rearm the furnish refresh timer instead of starting a real one.
    Form.ArmReFreshFurnishClock = [this] { ++FurnishRefreshes; };
  }
  // Removes the per-test folder and everything written into it.
  ~Furnish() override { fs::remove_all(Folder); }

  TFurnishModels& M() { return Room->Models; }
  // Fills the four Furnishing fields first and only then calls ChooseFurnishModel, because the
  // chooser sizes the model from those fields. Calling it before setting them would size the model
  // from the previous choice.
  void Choose(const std::string& kind, double w, double h, double d) {
    Form.Furnishing().FurnishName = kind;
    Form.Furnishing().FurnishWidth = w;
    Form.Furnishing().FurnishHeight = h;
    Form.Furnishing().FurnishDepth = d;
    Form.Furnishing().ChooseFurnishModel();
  }

  fs::path Folder;
  TScene S;
  std::unique_ptr<TRoomScene> Room;
  std::unique_ptr<TRoomSlots> Slots;
  TScriptedMessages Script;
  TXiDialog Dialog;
  TCabForm Form;
  // Both counters start at zero for each test; tests may reset Writes to zero to measure a single
  // command.
  int Writes = 0, FurnishRefreshes = 0;
};

// A member's box in its panel's plane (x across, y up).
TBox InPanel(const TCube& member) {
  // Builds the member's bounding box as its parent panel sees it, by pushing each corner of its
  // own box through its local matrix.
  TBox b;
  const TBox own = member.LocalBounds();
  const TAffine m = member.LocalMatrix();
  // Bits 0, 1 and 2 of i pick max or min on x, y and z, so i = 0..7 visits all eight corners. For
  // example, i = 5 takes max x, min y and max z.
  for (int i = 0; i < 8; ++i)
    b.Add(m.Apply({i & 1 ? own.Max.x : own.Min.x, i & 2 ? own.Max.y : own.Min.y, i & 4 ? own.Max.z : own.Min.z}));
  return b;
}

TEST_F(Furnish, EveryKindHasAHiddenMasterUnderFurnishings) {
  // The kind table is expected to hold exactly 11 entries; the tab's item list is checked against
  // the same count.
  ASSERT_EQ(kFurnishKinds.size(), 11u);
  for (const TFurnishKind& k : kFurnishKinds) {
    SCOPED_TRACE(k.Name);
    TGroup* master = M().Master(k.Name);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->Name(), k.Master);
    EXPECT_EQ(master->Parent(), Room->Furnishings);
    EXPECT_FALSE(master->Visible);
    EXPECT_GT(master->ChildCount(), 0);
  }
  // Lookup by name is case-sensitive: "fridge" finds nothing, while "Fridge" finds the fridge
  // master.
  EXPECT_EQ(M().Master("fridge"), nullptr) << "kinds match with letter case";
  // Values as created that sizing leaves alone.
  EXPECT_EQ(S.Find("FGasket"), M().FGasket);
  EXPECT_EQ(M().FGasket->Position, (TVec3f{14, 1.5f, 0}));
  EXPECT_FLOAT_EQ(M().FGasket->CubeWidth, 28);
  EXPECT_FALSE(M().Teapot->Visible);
  EXPECT_FALSE(M().OKnob3->Visible);
  EXPECT_EQ(M().RName->Text, "Trevona 3D");
  EXPECT_FLOAT_EQ(M().Burner1->TopInnerRadius, 3.75f);
  EXPECT_EQ(M().DKnobL->Parent(), M().LHRailL);
  EXPECT_FLOAT_EQ(M().DKnobR->Position.y, 12);
  // The preview starts on the fridge, hidden, beside the room.
  EXPECT_EQ(Room->FurnishMonitor->Master(), M().Fridge);
  EXPECT_FALSE(Room->FurnishMonitor->Visible);
  EXPECT_EQ(Room->FurnishMonitor->Position, (TVec3f{200, 0, 0}));
}

TEST_F(Furnish, SizingTable) {
  // Round and ByFreezer are written into FurnishOptions before sizing. W, H and D go through
  // Choose in that order. Check inspects the resized models.
  struct Case {
    const char* Name;
    bool Round, ByFreezer;
    const char* Kind;
    double W, H, D;
    std::function<void(TFurnishModels&)> Check;
  };
  const Case cases[] = {
      {"round table", true, false, "Table", 48, 30, 3,
       [](TFurnishModels& m) {
         // For a 48 wide, 30 high round table: the top radius is 48 / 2 = 24 and the legs sit at
         // ±18. Each leg is 29 high, centred at y = -15, with the top at y = 14.
         EXPECT_FLOAT_EQ(m.FTable->TopRadius, 24);
         EXPECT_EQ(m.FTable->Slices, 32);
         EXPECT_FLOAT_EQ(m.FTable->Position.y, 14);
         EXPECT_FLOAT_EQ(m.FLeg1->Position.x, 18);
         EXPECT_FLOAT_EQ(m.FLeg2->Position.x, -18);
         EXPECT_FLOAT_EQ(m.FLeg3->Position.z, 18);
         EXPECT_FLOAT_EQ(m.FLeg4->Height, 29);
         EXPECT_FLOAT_EQ(m.FLeg4->Position.y, -15);
       }},
      {"square table", false, false, "Table", 48, 30, 3,
       [](TFurnishModels& m) {
         // The square table reuses the cone with 4 slices. For width 48, the bottom radius is 48 /
         // 1.45 ≈ 33.1 and the legs sit at ±0.45 × 48 = ±21.6.
         EXPECT_FLOAT_EQ(m.FTable->BottomRadius, float(48 / 1.45));
         EXPECT_EQ(m.FTable->Slices, 4);
         EXPECT_FLOAT_EQ(m.FLeg1->Position.x, float(0.45 * 48));
         EXPECT_FLOAT_EQ(m.FLeg4->Position.z, float(-0.45 * 48));
       }},
      {"top-freezer fridge 18 high: handle clamped to the door's centre", true, false, "Fridge", 30, 18, 27,
       [](TFurnishModels& m) {
         // At height 18 the handle is pinned to the door's centre, y = 0. The lower door still
         // scales to 0.651515 × 18 ≈ 11.7.
         EXPECT_FLOAT_EQ(m.FHandleB->Position.y, 0);
         EXPECT_FLOAT_EQ(m.FDoorB->CubeHeight, float(0.651515 * 18));
       }},
      {"top-freezer fridge 66 high", true, false, "Fridge", 30, 66, 27,
       [](TFurnishModels& m) {
         // Worked for H = 66: 0.651515 × 66 / 2 ≈ 21.5, and 21.5 − 4.5 − 2 = 15 for the handle.
         // The upper door sits at 33 − 19 / 2 = 23.5. The gasket is 0.924242 × 66 ≈ 61 high.
         EXPECT_NEAR(m.FHandleB->Position.y, 0.651515 * 66 / 2 - 4.5 - 2, 1e-4);
         EXPECT_FLOAT_EQ(m.FHandleA->Position.x, -11);
         EXPECT_NEAR(m.FDoorA->Position.y, 33 - 0.287879 * 66 / 2, 1e-4);
         EXPECT_FLOAT_EQ(m.FDoorA->Position.z, 0);
         EXPECT_NEAR(m.FGasket->CubeHeight, 0.924242 * 66, 1e-4);
       }},
      {"side-by-side fridge", true, true, "Fridge", 36, 70, 30,
       [](TFurnishModels& m) {
         // For a 36 wide side-by-side fridge, each door is 17.25 wide with its centre 9 to either
         // side on z. The lower door is 67 high, 3 less than the height of 70.
         EXPECT_FLOAT_EQ(m.FDoorA->CubeWidth, 17.25f);
         EXPECT_FLOAT_EQ(m.FDoorA->Position.z, 9);
         EXPECT_FLOAT_EQ(m.FDoorB->Position.z, -9);
         EXPECT_FLOAT_EQ(m.FDoorB->CubeHeight, 67);
         EXPECT_FLOAT_EQ(m.FHandleA->Position.x, 17.25f / 2 + 4);
         EXPECT_FLOAT_EQ(m.FHandleB->Position.y, 3);
         // The seal sits against the box front, behind both doors and
         // within their span, whatever layout came before.
         EXPECT_FLOAT_EQ(m.FGasket->Position.x, 15.5f);
         EXPECT_LE(m.FGasket->CubeWidth, 2 * 17.25f + 1.5f);
         EXPECT_NEAR(m.FDoorA->Position.x - m.FDoorA->CubeDepth / 2, 16, 1e-5);
       }},
      {"range", true, false, "Range", 30, 36, 27,
       [](TFurnishModels& m) {
         EXPECT_FLOAT_EQ(m.RPanel->CubeWidth, 30);
         // For a 30 wide range, the burners and the clock sit at ±0.233333 × 30 = ±7 across.
         EXPECT_FLOAT_EQ(m.Burner4->Position.x, float(0.233333 * 30));
         EXPECT_FLOAT_EQ(m.Clock->Position.x, float(-0.233333 * 30));
         EXPECT_FLOAT_EQ(m.Burner2->Position.y, 18.5f);
         EXPECT_FLOAT_EQ(m.RPanel->Position.y, 21);
       }},
      {"oven", true, false, "Oven", 24, 43, 25,
       [](TFurnishModels& m) {
         EXPECT_EQ(m.OKnob2->Position, (TVec3f{-4, 18.5f, 12.5f}));
         EXPECT_EQ(m.OClock->Position, (TVec3f{7, 18.5f, 12.5f}));
         EXPECT_FLOAT_EQ(m.ODoorA->Position.y, 6);
         EXPECT_FLOAT_EQ(m.ODoorB->Position.y, -9.5f);
         EXPECT_FLOAT_EQ(m.ODoorB->Position.z, 14.5f);
       }},
      {"dish washer", true, false, "Dish Washer", 24, 33, 24,
       [](TFurnishModels& m) {
         EXPECT_FLOAT_EQ(m.DCounter->CubeDepth, 24);
         EXPECT_FLOAT_EQ(m.DCounter->Position.y, 19);
         EXPECT_FLOAT_EQ(m.DWTRail->Position.x, 11.25f);
         // For a 33 high dish washer, the upper door is 0.617647 × 33 ≈ 20.4 high. The lower
         // door's centre is −16.5 + 3.88 + 2.18 ≈ −10.43.
         EXPECT_NEAR(m.DDoorA->CubeHeight, 0.617647 * 33, 1e-4);
         EXPECT_NEAR(m.DDoorB->Position.y, -16.5 + 0.235292 * 33 / 2 + 0.066176 * 33, 1e-4);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A side-by-side fridge after a top-freezer one of another size gives
    // the same model as one sized fresh.
    if (c.ByFreezer) Choose(c.Kind, 24, 60, 20);
    // The options are written between the two Choose calls, so only the second sizing sees the
    // side-by-side layout.
    Form.Furnishing().FurnishOptions = {c.Round, c.ByFreezer};
    Choose(c.Kind, c.W, c.H, c.D);
    c.Check(M());
  }
}

TEST_F(Furnish, WindowAndDoorMembersStayInsideTheirPanel) {
  struct Case {
    const char* Kind;
    double W, H;
  };
  for (Case c : {Case{"Window A", 48, 48}, Case{"Window B", 30, 60}, Case{"Window C", 20, 16},
                 Case{"Door Right", 36, 80}, Case{"Door Left", 30, 84}, Case{"Door Right", 32, 96}}) {
    SCOPED_TRACE(std::string(c.Kind) + " " + std::to_string(c.W) + "x" + std::to_string(c.H));
    Choose(c.Kind, c.W, c.H, 1);
    // The panel is taken as the master's first child and cast straight to a cube. The frame, rail
    // and pane members are that panel's children.
    const TCube* panel = static_cast<const TCube*>(M().Master(c.Kind)->Child(0));
    EXPECT_FLOAT_EQ(panel->CubeWidth, float(c.W));
    EXPECT_FLOAT_EQ(panel->CubeHeight, float(c.H));
    for (const auto& child : panel->Children()) {
      const auto* member = dynamic_cast<const TCube*>(child.get());
      // Children that are not cubes are skipped, since their bounds are not checked here.
      if (!member) continue;
      SCOPED_TRACE(member->Name());
      const TBox b = InPanel(*member);
      // Every member must lie within ±W/2 across and ±H/2 up. The 1e-4 slack absorbs float
      // rounding at the edges.
      EXPECT_GE(b.Min.x, -c.W / 2 - 1e-4);
      EXPECT_LE(b.Max.x, c.W / 2 + 1e-4);
      EXPECT_GE(b.Min.y, -c.H / 2 - 1e-4);
      EXPECT_LE(b.Max.y, c.H / 2 + 1e-4);
    }
  }
  // The frame meets the panel's edges.
  Choose("Window B", 30, 60, 1);
  // For Window B at 30 × 60, the top frame's upper edge must reach y = 30 and the left frame's
  // outer edge must reach x = −15, that is, half of each size.
  EXPECT_NEAR(InPanel(*M().WFrameT2).Max.y, 30, 1e-4);
  EXPECT_NEAR(InPanel(*M().WFrameL2).Min.x, -15, 1e-4);
  Choose("Door Left", 30, 84, 1);
  // For Door Left at 30 × 84, the bottom rail reaches y = −42 and the right rail reaches x = 15.
  EXPECT_NEAR(InPanel(*M().DBRailL).Min.y, -42, 1e-4);
  EXPECT_NEAR(InPanel(*M().DRRailL).Max.x, 15, 1e-4);
}

TEST_F(Furnish, ChoosingAModelPointsTheSlotAndLaysOutItsArrows) {
  TCube arrowText;
  arrowText.Material.Front.Diffuse = {1, 0, 0, 1};
  Form.ArrowText = &arrowText;
  Form.LabelTextHeight = 4;
  struct Case {
    const char* Kind;
    bool Elevated;
  };
  for (Case c : {Case{"Window A", true}, Case{"Door Right", false}, Case{"Oven", true}, Case{"Chair", false},
                 Case{"Fridge", false}}) {
    SCOPED_TRACE(c.Kind);
    // The Elevated flag is first set to the opposite of the kind's expected value, so the test
    // proves that choosing the kind resets it.
    Form.Furnishing().FurnishElevated = !c.Elevated;
    Choose(c.Kind, 30, 40, 10);
    EXPECT_EQ(Form.Furnishing().FurnishElevated, c.Elevated);
    EXPECT_EQ(Slots->CurrentFurnish().Furnish->Master(), M().Master(c.Kind));
  }
  // A chair keeps its model's size whatever the entry says.
  EXPECT_FLOAT_EQ(M().Seat->CubeWidth, 18);
  const TFurnishSlot& s = Slots->CurrentFurnish();
  // Clear of the fridge: the width arrow 2 in. above its top, the height
  // arrow 2 in. beyond its side, both in front of its doors (3.5 in. before
  // its box).
  EXPECT_EQ(s.FWDArrow->Position.y, 22);
  EXPECT_GT(s.FWDArrow->Position.x, 5 + 3.5);
  EXPECT_EQ(s.FHTArrow->Position.x, s.FWDArrow->Position.x);
  EXPECT_FLOAT_EQ(s.FWDArrow->Height, 29);
  EXPECT_EQ(s.FWDText->Text, "30");
  EXPECT_FLOAT_EQ(s.FHTArrow->Position.z, -17);
  EXPECT_FLOAT_EQ(s.FHTArrow->Height, 39);
  EXPECT_EQ(s.FHTText->Text, "40");
  EXPECT_EQ(s.FurnLabel->Position.x, s.FWDArrow->Position.x + 0.25f);
  EXPECT_FLOAT_EQ(s.FurnLabel->TextHeight, 4);
  EXPECT_EQ(s.FurnLabel->Material.Front.Diffuse, arrowText.Material.Front.Diffuse);
  // No such kind: the slot keeps its master; the arrows still follow the size.
  Choose("Sofa", 70, 30, 30);
  EXPECT_EQ(Slots->CurrentFurnish().Furnish->Master(), M().Fridge);
  EXPECT_EQ(s.FWDText->Text, "70");
}

// Maps a node's own coordinates into another node's frame.
TAffine InFrameOf(const TNode& frame, const TNode& node) {
  // Takes the frame's inverse world matrix times the node's world matrix, so the result maps the
  // node's local points into the frame.
  return *frame.WorldMatrix().Inverse() * node.WorldMatrix();
}
TBox BoxInFrame(const TNode& frame, const TNode& node) {
  const TAffine m = InFrameOf(frame, node);
  const TBox own = node.LocalBounds();
  TBox b;
  // Same eight-corner sweep as InPanel, but through the full world-to-frame mapping, so nested
  // parents are included.
  for (int i = 0; i < 8; ++i)
    b.Add(m.Apply({i & 1 ? own.Max.x : own.Min.x, i & 2 ? own.Max.y : own.Min.y, i & 4 ? own.Max.z : own.Min.z}));
  return b;
}
bool Overlap(const TBox& a, const TBox& b) {
  for (int i = 0; i < 3; ++i)
    if (a.Max[i] <= b.Min[i] || b.Max[i] <= a.Min[i]) return false;
  return true;
}
void ExpectAxis(const TVec3d& v, const TVec3d& expected, const std::string& what) {
  // Uses the absolute dot product, so an axis pointing either way along the expected direction
  // passes.
  EXPECT_NEAR(std::abs(Dot(Normalized(v), expected)), 1.0, 1e-6) << what;
}

// In the furnishing's own frame (X out of its front, Y up, Z across): the
// width arrow runs across above the model, the height arrow stands upright
// beside it, each as long as what it measures, and the two texts and the
// label stand upright facing out of the front, reading towards -Z (left to
// right for a person in front), none of them inside the model.
TEST_F(Furnish, ArrowsStandAlongWidthAndHeightOutsideTheModelWithTextsFacingOut) {
  Form.LabelTextHeight = 3;
  for (const TFurnishKind& k : kFurnishKinds) {
    SCOPED_TRACE(k.Name);
    Choose(k.Name, k.Width, k.Height, k.Depth);
    const TFurnishSlot& s = Slots->CurrentFurnish();
    const TNode& frame = *s.Furnish;
    const TBox model = ShownModelBounds(*s.Furnish->Master());
    ASSERT_FALSE(model.Empty());
    const TAffine width = InFrameOf(frame, *s.FWDArrow), height = InFrameOf(frame, *s.FHTArrow);
    ExpectAxis(width.Z, {0, 0, 1}, "width arrow along Z");
    ExpectAxis(height.Z, {0, 1, 0}, "height arrow upright");
    const TBox w = BoxInFrame(frame, *s.FWDArrow), h = BoxInFrame(frame, *s.FHTArrow);
    auto heads = [](const TArrowLine* a) { return double(a->TopArrowHeadHeight) + a->BottomArrowHeadHeight; };
    // Each arrow's extent along its axis is the measured size less 1, floored at 0, plus both head
    // heights. For example, a 30 wide kind spans 29 plus its heads along z.
    EXPECT_NEAR(w.Max.z - w.Min.z, std::max(k.Width - 1, 0.0) + heads(s.FWDArrow), 1e-3);
    EXPECT_NEAR(h.Max.y - h.Min.y, std::max(k.Height - 1, 0.0) + heads(s.FHTArrow), 1e-3);
    EXPECT_NEAR(h.Centre().y, 0, 1e-4);
    // The width arrow must lie wholly above the model's top, and the height arrow wholly on the −Z
    // side of it.
    EXPECT_GT(w.Min.y, model.Max.y);
    EXPECT_LT(h.Max.z, model.Min.z);
    for (const TSpaceText* t : {s.FWDText, s.FHTText, s.FurnLabel}) {
      SCOPED_TRACE(t->Name());
      const TAffine m = InFrameOf(frame, *t);
      EXPECT_NEAR(Dot(Normalized(m.Z), {1, 0, 0}), 1.0, 1e-6);   // faces out of the front
      EXPECT_NEAR(Dot(Normalized(m.Y), {0, 1, 0}), 1.0, 1e-6);   // upright
      EXPECT_NEAR(Dot(Normalized(m.X), {0, 0, -1}), 1.0, 1e-6);  // reads left to right from the front
      EXPECT_FALSE(Overlap(BoxInFrame(frame, *t), model));
      EXPECT_FALSE(Overlap(BoxInFrame(frame, *t), w)) << "clear of the width arrow";
    }
  }
}

// At the room's opening view (camera from beyond the rear wall, Altitude
// 85) a fridge on the front wall shows its label and its width text, and a
// press on them reaches them: the pick ray meets them over most of their
// outline, nothing of the fridge stands in front.
TEST_F(Furnish, TheLabelAndWidthTextArePickableAtTheOpeningAltitude) {
  // The camera targets the room, and CameraViewClick(false) applies the opening view whose
  // altitude of 85 is asserted just below.
  TCamera& camera = S.Root().AddChild<TCamera>("TestRoomCamera");
  camera.SetTarget(Room->Room);
  Form.Camera().RoomCamera = &camera;
  Form.Camera().CameraViewClick(false);
  ASSERT_EQ(Form.Camera().Altitude, 85);
  Room->Room->Visible = true;
  Form.LabelTextHeight = 3;
  Choose("Fridge", 30, 66, 27);
  Form.Placement.CurrentWall = "Front";
  Form.Placement.FromLeftF = true;
  Form.Placement.DistanceA = 100;
  // The fridge goes on the front wall, 100 from the left, and then gets its height. Only after
  // that is the slot made visible, so its label can be shown.
  Form.Placing().PlaceFurnishOnWall(30, 27);
  Form.Placing().SetFurnishHeight(66, false, 80);
  TFurnishSlot& s = Slots->CurrentFurnish();
  s.Furnish->Visible = true;
  ASSERT_TRUE(s.FurnLabel->IsShown());

  // A 900 × 600 viewport stands in for the window. The eight projected corners of each text's
  // world box give its pixel rectangle.
  const int w = 900, h = 600;
  const TViewCamera eye = TViewCamera::FromNode(camera);
  for (TSpaceText* t : {s.FurnLabel, s.FWDText, s.FHTText}) {
    SCOPED_TRACE(t->Name());
    const TBox box = t->WorldBounds(false);
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (int i = 0; i < 8; ++i) {
      double x, y;
      ASSERT_TRUE(eye.ProjectToPixel({i & 1 ? box.Max.x : box.Min.x, i & 2 ? box.Max.y : box.Min.y,
                                      i & 4 ? box.Max.z : box.Min.z},
                                     w, h, x, y));
      // Each projected corner widens the running pixel rectangle. The four checks below then
      // require it to lie fully inside the viewport.
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
    EXPECT_GE(left, 0);
    EXPECT_LE(right, w);
    EXPECT_GE(top, 0);
    EXPECT_LE(bottom, h);
    int hits = 0, area = 0;
    // Casts one ray through each pixel centre of the rectangle. A pixel counts as a hit only when
    // the nearest node struck is that text itself, so anything of the fridge in front lowers the
    // count.
    for (int y = std::max(0, int(top)); y <= std::min(h - 1, int(bottom)); ++y)
      for (int x = std::max(0, int(left)); x <= std::min(w - 1, int(right)); ++x) {
        ++area;
        const TRay ray = eye.RayThroughPixel(x + 0.5, y + 0.5, w, h);
        const auto hit = S.RayCast(ray.Origin, ray.Direction);
        hits += hit && hit->Node == t;
      }
    // A 3 in. text at the opening view is a good many pixels across.
    EXPECT_GT(hits, 100) << "of " << area;
    // More than half of the rectangle must hit, and the check above also requires over 100 pixels,
    // so a text too small to press also fails.
    EXPECT_GT(hits, area / 2);
  }
}

TEST_F(Furnish, TheDishWasherCounterTakesTheCabinetWoodUnlessWireFrame) {
  std::vector<std::string> loaded;
  // Records each wood picture request as "part:wood" instead of loading an image.
  Form.LoadWoodPicture = [&](TNode& part, const std::string& wood) { loaded.push_back(part.Name() + ":" + wood); };
  Form.Furnishing().FurnishItemChange("Dish Washer", "Cherry");
  EXPECT_EQ(Form.Furnishing().FurnishWoodName, "Cherry");
  Choose("Dish Washer", 24, 33, 24);
  // Choosing the dish washer applies the wood chosen with the kind, Cherry, to exactly the counter
  // and the top rail, in that order.
  EXPECT_EQ(loaded, (std::vector<std::string>{"DCounter:Cherry", "DWTRail:Cherry"}));
  Form.WireFrame = true;
  // In wire frame the same choice loads no wood, so the list keeps its two entries.
  Choose("Dish Washer", 24, 33, 24);
  EXPECT_EQ(loaded.size(), 2u);
}

TEST_F(Furnish, ChoosingAKindTakesItsDefaultsOrTheRoomsSize) {
  // The start-up call: the chair, island, no size edits, no page switch.
  EXPECT_FALSE(Form.Furnishing().FurnishItemChange("Chair", "Oak"));
  EXPECT_TRUE(Form.Furnishing().FurnishDefaultsSet);
  EXPECT_TRUE(Form.Placement.IslandFurnish);
  EXPECT_FALSE(Form.Furnishing().FurnishTab.SizeEnabled);
  EXPECT_EQ(Form.Furnishing().FurnishChoiceWidth, 18);
  EXPECT_EQ(Form.Furnishing().FurnishTab.FurnHeight, "15");
  // A glyph of 53 means the island button was left untouched by the start-up call.
  EXPECT_EQ(Form.Placement.IslandFurnishLook.Glyph, 53) << "no island-button update at start-up";
  EXPECT_EQ(Room->FurnishMonitor->Master(), M().Chair);
  EXPECT_EQ(Form.Furnishing().FurnishTab.Items.front(), "Chair");
  EXPECT_EQ(Form.Furnishing().FurnishTab.Items.size(), 11u);

  // The entry is given as name, width, depth, height. The assertions read width 33, depth 28 and
  // height 68 from it.
  Form.AddFurnishEntry({"Fridge", 33, 28, 68});
  EXPECT_TRUE(Form.Furnishing().FurnishItemChange("Fridge", "Oak"));
  EXPECT_FALSE(Form.Placement.IslandFurnish);
  EXPECT_TRUE(Form.Furnishing().FurnishTab.SizeEnabled);
  EXPECT_EQ(Form.Furnishing().FurnishTab.FurnWidth, "33");
  EXPECT_EQ(Form.Furnishing().FurnishChoiceDepth, 28);
  EXPECT_EQ(Form.Furnishing().FurnishChoiceHeight, 68);
  EXPECT_EQ(Room->FurnishMonitor->Master(), M().Fridge);
  // A kind sized when chosen shows its size in the preview at once.
  Form.Furnishing().FurnishItemChange("Window C", "Oak");
  EXPECT_FLOAT_EQ(M().Plane3->CubeWidth, 24);
  EXPECT_EQ(Form.Furnishing().FurnishChoiceWidth, 24);
}

TEST_F(Furnish, SettingAnItemPlacesRecordsAndStopsAtFifteen) {
  // The room size is given as 216, 180, 96. The fourth-from-last test uses 180 as the front and
  // rear span and 216 as the left and right span.
  Form.RoomSize = {216, 180, 96};
  Form.Furnishing().FurnishItemChange("Chair", "Oak");
  Form.Furnishing().FurnishItemChange("Window A", "Oak");
  Form.Placement.CurrentWall = "Rear";
  Form.Placement.DistanceA = 12;
  Form.Furnishing().FurnishTab.Elevation = 84;
  ASSERT_TRUE(Form.Furnishing().SetItemClick());
  const auto& F = Form.Rooms().Furn;
  EXPECT_EQ(Form.Rooms().Furnishings(0), 1);
  EXPECT_EQ(F.Kind[0][0].Get(), "Window A");
  EXPECT_EQ(F.Elevation[0][0], 84);
  EXPECT_EQ(F.Upper[0][0], 1);
  const TProxy& p = *Room->FurnishSlots[0].Furnish;
  EXPECT_TRUE(p.Visible);
  EXPECT_EQ(p.Master(), M().WindowA);
  // The expected centre is the elevation 84 less 48 and 24, i.e. 12. The record's Y must then
  // equal the proxy's own y.
  EXPECT_NEAR(p.Position.y, -48 - 24 + 84, 1e-4) << "its top at the elevation";
  EXPECT_EQ(F.Y[0][0], double(p.Position.y));
  EXPECT_EQ(Writes, 1);

  // Fills the remaining kFurnishSlots − 1 slots, bringing room 0 to 15 furnishings.
  for (int i = 1; i < kFurnishSlots; ++i) ASSERT_TRUE(Form.Furnishing().SetItemClick());
  EXPECT_EQ(Form.Rooms().Furnishings(0), 15);
  const int writes = Writes;
  const TRoomRecord before = Form.Rooms();
  // The limit message is answered with Ok. The refused click must return false, show the message,
  // write no file, and leave the room record byte-for-byte as it was.
  Script.Answers = {TBoxButton::Ok};
  EXPECT_FALSE(Form.Furnishing().SetItemClick());
  ASSERT_FALSE(Script.Shown.empty());
  EXPECT_EQ(Script.Shown.back().Message,
            "I have reached the limit amount of furnishings that can be placed in this room.");
  EXPECT_EQ(Writes, writes);
  EXPECT_EQ(std::memcmp(&before, &Form.Rooms(), sizeof(TRoomRecord)), 0);
}

// A furnishing taken out of the room, the last one or all of them, is
// measured no more: the free space it showed never again sets the distance
// the next item is set by.
TEST_F(Furnish, AFurnishingTakenOutIsMeasuredNoMore) {
  Form.RoomSize = {216, 180, 96};
  // Sets the Fridge as the current kind, which is 30 wide.
  Form.Furnishing().FurnishItemChange("Fridge", "Oak");  // 30 wide
  Form.Placement.CurrentWall = "Front";
  const TFurnishSlot& slot = Room->FurnishSlots[0];
  for (const char* takenOut : {"Remove Last Furnishing", "Remove All Furnishings"}) {
    SCOPED_TRACE(takenOut);
    Form.Placement.DistanceA = 100;
    ASSERT_TRUE(Form.Furnishing().SetItemClick());
    Slots->Select(TSlotFamily::Furnish, 1);
    Form.Measures().MeasureFurnish();
    ASSERT_TRUE(slot.FArrow->Visible);
    // The measured free space to the fridge's far side is 100 + 30 = 130, and measuring writes it
    // back into DistanceA.
    ASSERT_EQ(Form.Placement.DistanceA, 130);
    Script.Answers = {TBoxButton::Yes};
    if (std::string(takenOut) == "Remove Last Furnishing")
      ASSERT_TRUE(Form.Placing().UndoSetClick(TSlotFamily::Furnish, true));
    else
      ASSERT_TRUE(Form.Placing().ClearRoomClick(TSlotFamily::Furnish, true));
    ASSERT_EQ(Form.Rooms().Furnishings(0), 0);
    ASSERT_FALSE(slot.Furnish->Visible);
    // After the removal, the distance typed for the next item must survive every refresh and must
    // not be replaced by the removed fridge's 130.
    Form.Placement.DistanceA = 12;  // typed for the next item
    Form.ShowDistances();
    Form.Measures().RefreshCabinetMeasures();
    Form.Measures().RefreshFurnishMeasures();
    EXPECT_EQ(Form.Placement.DistanceA, 12);
    EXPECT_EQ(Form.Placement.FPositionA, "12");
  }
}

// A table against a wall touches it with its top, round or square, on
// every wall: the top stays inside the room.
TEST_F(Furnish, ATableAgainstAWallKeepsItsTopInsideTheRoom) {
  Form.RoomSize = {216, 180, 96};
  for (const bool round : {true, false}) {
    for (const char* wall : {"Front", "Left", "Rear", "Right"}) {
      SCOPED_TRACE(std::string(wall) + (round ? " round" : " square"));
      Form.Furnishing().FurnishOptions.RoundTable = round;
      Form.Furnishing().FurnishItemChange("Table", "Oak");
      Form.Placement.IslandFurnish = false;
      Form.Placement.CurrentWall = wall;
      Form.Placement.DistanceA = 12;
      // Resets the count and hides all slots on every pass, so each table lands in slot 0 alone.
      Form.Rooms().FurnishCount[0] = 0;
      Slots->HideAllFurnish();
      ASSERT_TRUE(Form.Furnishing().SetItemClick());
      const TProxy& p = *Room->FurnishSlots[0].Furnish;
      const TBox top = ShownModelBounds(*M().Table);
      const double reach = std::max(std::abs(top.Min.x), std::abs(top.Max.x));
      ASSERT_GT(reach, 20);  // a 48 in. top
      const bool frontOrRear = std::string(wall) == "Front" || std::string(wall) == "Rear";
      const double across = frontOrRear ? p.Position.x : p.Position.z;
      // The table's centre offset plus its top's reach must equal half the wall's span. For
      // example, on the front wall a reach of 24 puts |x| at 90 − 24 = 66.
      EXPECT_NEAR(std::abs(across) + reach, (frontOrRear ? 180 : 216) / 2.0, 1e-3);
    }
  }
}

TEST_F(Furnish, ASizeEditResizesAndRePlacesEveryItemOfTheKind) {
  Form.RoomSize = {216, 180, 96};
  Form.Furnishing().FurnishItemChange("Chair", "Oak");
  Form.Furnishing().FurnishItemChange("Window B", "Oak");
  Form.Placement.CurrentWall = "Front";
  Form.Placement.DistanceA = 10;
  ASSERT_TRUE(Form.Furnishing().SetItemClick());
  Form.Furnishing().FurnishItemChange("Chair", "Oak");
  ASSERT_TRUE(Form.Furnishing().SetItemClick());
  Form.Furnishing().FurnishItemChange("Window B", "Oak");
  Form.Placement.CurrentWall = "Left";
  Form.Placement.DistanceA = 30;
  ASSERT_TRUE(Form.Furnishing().SetItemClick());
  const auto& F = Form.Rooms().Furn;
  const double chairZ = F.Z[1][0];
  // The length box is asked with Window B's current width, 36, and answers 40.
  Form.AskLength = [](const std::string& title, double v) -> std::optional<double> {
    EXPECT_EQ(title, "Furnishing Width:");
    EXPECT_EQ(v, 36);
    return 40.0;
  };
  Writes = 0;
  Form.Furnishing().FurnSizeClick(false);
  EXPECT_EQ(Form.Furnishing().FurnishTab.FurnWidth, "40");
  EXPECT_EQ(Writes, 1);
  // Entries 0 and 2 are the two Window B items. Both take width 40 and are re-placed by
  // WallPlacement from their stored wall and distance.
  for (int e : {0, 2}) {
    SCOPED_TRACE(e);
    EXPECT_EQ(F.Width[e][0], 40);
    const TProxy& p = *Room->FurnishSlots[std::size_t(e)].Furnish;
    const auto at = WallPlacement(F.Wall[e][0].Get(), true, F.DistanceA[e][0], 40, 1, Form.RoomSize);
    EXPECT_NEAR(p.Position.x, at->X, 1e-4);
    EXPECT_NEAR(p.Position.z, at->Z, 1e-4);
    EXPECT_EQ(F.Z[e][0], double(p.Position.z));
  }
  // Entry 1 is the chair, which keeps its width of 18 and its position.
  EXPECT_EQ(F.Width[1][0], 18) << "the chair is another kind";
  EXPECT_EQ(F.Z[1][0], chairZ);
  EXPECT_FLOAT_EQ(M().Plane2->CubeWidth, 40);
  // The file holds the new size; the new positions wait for the next write.
  TRoomRecord onDisk{};
  // The write during the edit saved width 40. The re-placed positions are not in the file yet.
  ASSERT_TRUE(ReadRoomRecord(Folder / "Job.krm", onDisk));
  EXPECT_EQ(onDisk.Furn.Width[2][0], 40);

  // A size the length box refused (it told why) changes nothing and writes
  // no room file.
  const auto held = std::make_unique<TRoomRecord>(Form.Rooms());
  const auto file = ReadWholeFile(Folder / "Job.krm");
  // A refusal from the length box comes back as nullopt. It must change neither the record, the
  // file bytes, the size text, nor the model.
  Form.AskLength = [](const std::string&, double) -> std::optional<double> { return std::nullopt; };
  Writes = 0;
  Form.Furnishing().FurnSizeClick(false);
  EXPECT_EQ(Writes, 0);
  EXPECT_TRUE(std::memcmp(held.get(), &Form.Rooms(), sizeof(TRoomRecord)) == 0) << "the room changed";
  EXPECT_EQ(ReadWholeFile(Folder / "Job.krm"), file);
  EXPECT_EQ(Form.Furnishing().FurnishTab.FurnWidth, "40");
  EXPECT_FLOAT_EQ(M().Plane2->CubeWidth, 40);
}

TEST_F(Furnish, TheModelOptionsRebuildOnlyAnOpenRoomWithFurnishings) {
  // RoomOpen points at a byte: 0 means closed, and any other value means open.
  std::uint8_t open = 0;
  Form.RoomOpen = &open;
  EXPECT_FALSE(Form.Furnishing().FurnishOptionChanged());
  open = 1;
  EXPECT_FALSE(Form.Furnishing().FurnishOptionChanged());
  // Only once the room is open and holds an entry does an option change return true and arm the
  // refresh timer exactly once.
  Form.AddFurnishEntry({"Table", 48, 3, 30});
  EXPECT_TRUE(Form.Furnishing().FurnishOptionChanged());
  EXPECT_EQ(FurnishRefreshes, 1);
}

}  // namespace
}  // namespace trevona
