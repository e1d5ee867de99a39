// Picking: the pick table resolved over the real cabinet scene, the editor
// selections a press makes, and the ray from the camera to the part.
#include <gtest/gtest.h>

#include <memory>

#include "support/SampleCabinets.h"
#include "cabinet/CabinetSession.h"
#include "cabinet/WoodForm.h"
#include "model/CabinetModel.h"
#include "view3d/Picking.h"
#include "view3d/View3D.h"

namespace trevona {
namespace {

using namespace scene;

class PickingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fraction.SetWindow(&input);
    Table.Resolve(View.Scene, View.Cab);
    Session.State().CurrentDimension = 1;
    Session.CurrentCategory = 0;
    Session.State().SelectedSection = 1;
    Session.State().AddPartitionDown = true;
  }
  const TNode* Node(const char* name) const { return View.Scene.Find(name); }

  TScriptedMessages boxes;
  TScriptedFractionWindow input;
  TFraction fraction;
  TXiDialog dialog{&boxes};
  TDesktopRecord desktop{};
  TUnitActions units;
  TWoodForm wood;
  TCabinetSession Session{fraction, dialog, desktop, units, wood};
  TView3D View;
  TPickTable Table;
};

TEST_F(PickingTest, EachKindOfRowSelectsWhatItShould) {
  // A mid rail made by a rebuild, as the door builder names it.
  TCube& midRail = View.Cab.MRails[0]->AddCube("MDoorRail7");
  struct Case {
    const TNode* node;
    int dimension, category, section;
    bool partitionDown;
  };
  const Case cases[] = {
      {Node("Face2BP"), 74, 18, 2, true},       // partition drawer face of section B
      {Node("Front3C"), 24, 14, 3, true},       // drawer front selects its section
      {Node("RSide"), 1, 3, 1, true},           // material only
      {&midRail, 44, 20, 1, true},              // run-time member, by its group
      {Node("ShelfAWText"), 1, 8, 1, true},     // prefix row reaches the arrow labels
      {Node("Panel6A"), 42, 21, 1, true},       // prefix row covers door 6 panels
      {Node("LStile6A"), 1, 0, 1, true},        // door 6 frame matches no row
      {Node("Front1AP"), 1, 0, 1, true},        // nor do partition drawer fronts
      {Node("SectTextC"), 67, 0, 3, false},     // section label: section, button up, dimension last
      {Node("TRail2A"), 40, 20, 1, true},
  };
  for (const Case& k : cases) {
    ASSERT_NE(k.node, nullptr);
    SetUp();
    const std::size_t finds = View.Scene.FindCount();
    ApplyPick(View, Table, Session, k.node, true);
    EXPECT_EQ(View.Scene.FindCount(), finds);  // a press compares no names
    SCOPED_TRACE(k.node->Name());
    EXPECT_EQ(Session.State().CurrentDimension, k.dimension);
    EXPECT_EQ(Session.CurrentCategory, k.category);
    EXPECT_EQ(Session.State().SelectedSection, k.section);
    EXPECT_EQ(Session.State().AddPartitionDown, k.partitionDown);
  }
  // The selected section's label is the red one.
  EXPECT_EQ(View.Cab.SectTextC->Material.Texture.Image, View.View.RedSection->Material.Texture.Image);
}

TEST_F(PickingTest, RoomRowsRunThroughTheirSeamAndWallsOnlyWithDimensions) {
  int walls = 0, labels = 0;
  TCube& wall = View.Scene.Root().AddCube("FrontWall");
  TCube& label = View.Scene.Root().AddCube("RMCabinet1");
  Table.RoomRows[wall.Name()] = {true, [&] { ++walls; }};
  Table.RoomRows[label.Name()] = {false, [&] { ++labels; }};
  ApplyPick(View, Table, Session, &wall, false);
  EXPECT_EQ(walls, 0);
  ApplyPick(View, Table, Session, &wall, true);
  ApplyPick(View, Table, Session, &label, false);
  EXPECT_EQ(walls, 1);
  EXPECT_EQ(labels, 1);
}

// A room slot rebuilt: its label deleted with the rest of the slot's texts
// and made again, a width text first. The row goes with the label that now
// bears its name; the text made after the deleted label (where the old one
// lay, as often as not) and a press on the deleted slot answer nothing.
TEST_F(PickingTest, ARoomRowFollowsItsLabelThroughARebuildOfTheSlot) {
  TGroup& dims = View.Scene.Root().AddChild<TGroup>("Dims1");
  int asked = 0;
  Table.RoomRows["RMCabinet1"] = {false, [&] { ++asked; }};
  const TNode* label = &dims.AddChild<TSpaceText>("RMCabinet1");
  dims.AddChild<TSpaceText>("");  // the cabinet's width beside it
  ApplyPick(View, Table, Session, label, false);
  ASSERT_EQ(asked, 1);
  for (int rebuild = 0; rebuild < 3; ++rebuild) {
    SCOPED_TRACE(rebuild);
    dims.DeleteChildren();
    const TNode* width = &dims.AddChild<TSpaceText>("");
    label = &dims.AddChild<TSpaceText>("RMCabinet1");
    ApplyPick(View, Table, Session, width, false);
    EXPECT_EQ(asked, rebuild + 1) << "the width text acted as the label";
    ApplyPick(View, Table, Session, label, false);
    EXPECT_EQ(asked, rebuild + 2) << "the new label answered nothing";
  }
  // An emptied slot keeps no label a row could reach.
  dims.DeleteChildren();
  EXPECT_EQ(Table.FindRoomRow(View.Scene.Find("RMCabinet1")), nullptr);
  EXPECT_NE(Table.FindRoomRow(&dims.AddChild<TSpaceText>("RMCabinet1")), nullptr);
}

TEST(PickRay, APressOnTheDrawerFaceFindsItWithoutLookingNamesUp) {
  TCabinetRecord cab = test::FaceFrameTemplate();
  TEditorState editor;
  editor.SectionCount = cab.SectionCount;
  TView3D view(false);
  TCabinetModel model(view.Scene.Root(), cab, editor, &view.RebuildServices);
  view.AttachCabinet(model.Scene());
  model.Rebuild();
  const TCube* face = model.Scene().DrawerFace[std::size_t(DrawerIndex(1, AreaA))];
  ASSERT_TRUE(face->IsShown());
  const TBox box = face->WorldBounds(false);
  const TVec3d centre = (box.Min + box.Max) * 0.5;
  TCamera& camera = *view.View.CabinetCamera;
  camera.SetPosition(centre.x + 3, centre.y, centre.z);  // in front (+X)
  camera.SetTarget(const_cast<TCube*>(face));
  const std::size_t finds = view.Scene.FindCount();
  EXPECT_EQ(PickObject(view.Scene, camera, 320, 240, 640, 480), face);
  EXPECT_EQ(PickObject(view.Scene, camera, 0, 0, 640, 480), nullptr);  // empty space above the cabinet
  EXPECT_EQ(view.Scene.FindCount(), finds);
}

}  // namespace
}  // namespace trevona
