#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "LayoutFixture.h"
#include "model/CabinetRebuild.h"
#include "model/CabinetSceneAccess.h"
#include "platform/scene/Scene.h"

namespace trevona {
namespace {

using namespace scene;
using testing::StandardCabinet;

// The part of the cabinet tree that the rebuild itself touches.
void BuildCabinetTree(TScene& sc) {
  TGroup& cab = sc.Root().AddChild<TGroup>("Cabinet");
  sc.Root().AddChild<TCamera>("CabinetCamera");
  sc.Root().AddChild<TCamera>("SmallCabCamera");
  TGroup& box = cab.AddChild<TGroup>("Box");
  TGroup& carcass = box.AddChild<TGroup>("Carcass");
  carcass.AddChild<TGroup>("RaiseRSide");
  carcass.AddChild<TGroup>("RaiseLSide");
  carcass.AddChild<TGroup>("RaiseBackA").AddCube("BackATRail");
  box.AddChild<TGroup>("Dividers").AddChild<TGroup>("Divider");
  box.AddChild<TGroup>("Partitions").AddChild<TGroup>("DrawerPartitions");
  TGroup& shelves = box.AddChild<TGroup>("Shelves");
  shelves.AddChild<TGroup>("Lower");
  shelves.AddChild<TGroup>("Upper");
  TGroup& slider = cab.AddChild<TGroup>("Face").AddChild<TGroup>("FaceSlider");
  TGroup& mullions = slider.AddChild<TGroup>("Mullions");
  mullions.AddCube("MullionA");
  mullions.AddCube("MullionB");
  TGroup& frame = slider.AddChild<TGroup>("Frame");
  for (const char* n : {"TRail", "BRail", "LStile", "RStile"}) frame.AddCube(n);
  TGroup& mid = slider.AddChild<TGroup>("MidRails");
  for (const char* s : {"A", "B", "C"})
    for (int k = 1; k <= 4; ++k) mid.AddCube("MidRail" + std::to_string(k) + s);
  TGroup& prails = slider.AddChild<TGroup>("PartitionRails");
  for (const char* n : {"PRailA", "PRailB", "PRailC"}) prails.AddCube(n);
  cab.AddChild<TGroup>("ToeKickA");
  cab.AddChild<TGroup>("Base");
  TGroup& dslider = cab.AddChild<TGroup>("Drawers").AddChild<TGroup>("DrawerSlider");
  for (const std::string& d : TCabinetSceneAccess::DrawerNames()) dslider.AddChild<TGroup>("Drawer" + d);
  TGroup& doors = cab.AddChild<TGroup>("Doors");
  doors.AddChild<TGroup>("MidDoorParts");
  for (const std::string& d : TCabinetSceneAccess::DoorNames()) {
    TGroup& door = doors.AddChild<TGroup>("Door" + d);
    door.AddChild<TGroup>("MRails" + d);
    door.AddChild<TGroup>("MStiles" + d);
    door.AddCube("Panel" + d);
  }
}

void Dump(const TNode& n, std::ostringstream& out) {
  out << n.Name() << ' ' << int(n.Kind()) << ' ' << n.Visible << ' ' << n.Position.x << ',' << n.Position.y << ','
      << n.Position.z << ' ' << n.Direction().x << ',' << n.Direction().z << ' ' << n.TurnAngle();
  if (auto* c = dynamic_cast<const TCube*>(&n)) out << ' ' << c->CubeWidth << ' ' << c->CubeHeight << ' ' << c->CubeDepth;
  if (auto* c = dynamic_cast<const TCamera*>(&n)) out << " ->" << (c->Target() ? c->Target()->Name() : "");
  out << '\n';
  for (const auto& child : n.Children()) Dump(*child, out);
}

std::string DumpScene(const TScene& sc) {
  std::ostringstream out;
  Dump(sc.Root(), out);
  return out.str();
}

struct SceneRebuild : ::testing::Test {
  TScene sc;
  TCabinetRecord cabinet = StandardCabinet();
  std::uint8_t faceFrameFlag = 1;
  TModelState state;
  IRebuildServices services;
  std::unique_ptr<TCabinetSceneAccess> access;
  std::unique_ptr<TCabinetRebuild> rebuild;

  void SetUp() override {
    BuildCabinetTree(sc);
    access = std::make_unique<TCabinetSceneAccess>(sc);
    rebuild = std::make_unique<TCabinetRebuild>(cabinet, faceFrameFlag, state, *access, services);
    // A divided door adds one run-time mid rail to door 1A, as the door builders do.
    rebuild->Plug("AddMidRails1A", [this] {
      TCube& rail = sc.FindAs<TGroup>("MRails1A")->AddCube("MDoorRail" + std::to_string(state.MDoorRailCount++));
      rail.SetPosition(1, 2.5);
    });
  }
};

TEST_F(SceneRebuild, TheTreeHoldsEveryNodeTheRebuildUses) { EXPECT_TRUE(access->MissingNames().empty()); }

TEST_F(SceneRebuild, RebuildingTwiceGivesTheSameScene) {
  for (bool corner45 : {false, true}) {
    cabinet.Milling[2] = corner45;
    cabinet.SectionCount = 3;
    state.SectionCount = 3;
    cabinet.Sections[1][SectionByte::LowerDrawers] = 2;
    cabinet.Sections[1][SectionByte::PullOuts] = 1;
    rebuild->Run();
    const std::string first = DumpScene(sc);
    rebuild->Run();
    EXPECT_EQ(DumpScene(sc), first) << "corner 45: " << corner45;
    EXPECT_EQ(sc.FindAs<TGroup>("MRails1A")->ChildCount(), 1);
    EXPECT_NE(sc.Find("MDoorRail0"), nullptr);
  }
}

TEST_F(SceneRebuild, Corner45TurnsTheFrontGroupsAndSquaringPutsThemBack) {
  cabinet.Milling[2] = 1;
  TNode* door6 = sc.Find("Door6A");
  door6->SetPosition(0, 7.0);
  rebuild->Run();
  const TCabinetLayout& L = state.Layout;
  TNode* face = sc.Find("Face");
  EXPECT_FLOAT_EQ(face->Position.x, float(-L.FaceDepth / 2 + cabinet.dims[1] / 2));
  EXPECT_FLOAT_EQ(face->TurnAngle(), 45.0f);
  EXPECT_EQ(sc.FindAs<TCamera>("CabinetCamera")->Target(), face);
  EXPECT_EQ(sc.FindAs<TCamera>("SmallCabCamera")->Target(), face);
  EXPECT_EQ(sc.Find("ToeKickA")->Position.x, face->Position.x);
  const float setBack = float(-L.FaceDepth / 2 - L.FaceFrameThickness / 2 + L.Corner45FaceSetback);
  EXPECT_FLOAT_EQ(sc.Find("Frame")->Position.x, setBack);
  EXPECT_EQ(sc.Find("Drawer3CP")->Position.x, sc.Find("Drawer1A")->Position.x);
  EXPECT_EQ(sc.Find("Door5CP")->Position.x, sc.Find("Door1A")->Position.x);
  EXPECT_EQ(door6->Position.x, 7.0f);

  cabinet.Milling[2] = 0;
  rebuild->Run();
  for (const char* n : {"Face", "Frame", "Drawer3CP", "Door5CP", "ToeKickA", "Shelves"})
    EXPECT_EQ(sc.Find(n)->Position.x, 0.0f) << n;
  EXPECT_EQ(face->TurnAngle(), 0.0f);
  EXPECT_FLOAT_EQ(face->Direction().z, 1.0f);
  EXPECT_EQ(sc.FindAs<TCamera>("CabinetCamera")->Target(), sc.Find("Cabinet"));
  EXPECT_EQ(door6->Position.x, 7.0f);
}

TEST_F(SceneRebuild, UndoesTheExplodeAndSizesTheMidRails) {
  state.ExplodeOffset = 2.0;
  sc.Find("Base")->SetPosition(1, -3.0);
  sc.Find("RaiseLSide")->SetPosition(2, 4.0);
  sc.Find("FaceSlider")->SetPosition(0, 5.0);
  cabinet.Sections[0][SectionByte::LowerDrawers] = 3;
  cabinet.Sections[0][SectionByte::PullOuts] = 2;
  rebuild->Run();
  EXPECT_EQ(sc.Find("Base")->Position.y, 0.0f);
  EXPECT_EQ(sc.Find("RaiseLSide")->Position.z, 0.0f);
  EXPECT_EQ(sc.Find("FaceSlider")->Position.x, 0.0f);
  EXPECT_EQ(sc.FindAs<TCube>("MidRail2A")->CubeWidth, float(cabinet.dims[101]));
  EXPECT_EQ(sc.FindAs<TCube>("MidRail1A")->CubeWidth, float(cabinet.dims[12]));
  EXPECT_EQ(sc.FindAs<TCube>("LStile")->CubeWidth, float(cabinet.dims[6]));
}

}  // namespace
}  // namespace trevona
