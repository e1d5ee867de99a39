/*
 * Checks one cabinet rebuild run against a scene made by TCabinetScene, plus the two cameras the
 * run aims. The fixture ties a record, editor state, model state, scene access and services into a
 * single TCabinetRebuild, and plugs a hook that hangs a run-time mid rail on door 1A. Dump walks
 * the tree depth-first and writes each node's name, kind, visibility, position, orientation,
 * angles, cube size and camera target, so two scenes compare as plain text. The tests check that a
 * second run changes nothing, that corner-45 turns the front groups and squaring puts them back,
 * and that a run undoes explode offsets and sizes the mid rails.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "LayoutFixture.h"
#include "support/SampleCabinets.h"
#include "model/CabinetRebuild.h"
#include "model/CabinetScene.h"
#include "model/CabinetSceneAccess.h"
#include "platform/scene/Scene.h"

namespace trevona {
namespace {

using namespace scene;
using test::DistinctWidthsCabinet;

void Dump(const TNode& n, std::ostringstream& out) {
  out << n.Name() << ' ' << int(n.Kind()) << ' ' << n.Visible << ' ' << n.Position.x << ',' << n.Position.y << ','
      << n.Position.z << ' ' << n.Direction().x << ',' << n.Direction().y << ',' << n.Direction().z << ' '
      << n.Up().x << ',' << n.Up().y << ',' << n.Up().z << ' ' << n.TurnAngle() << ' ' << n.PitchAngle();
  if (auto* c = dynamic_cast<const TCube*>(&n)) out << ' ' << c->CubeWidth << ' ' << c->CubeHeight << ' ' << c->CubeDepth;
  // A camera with no target prints an empty name after the arrow, so losing a target still changes
  // the dump.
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
  TCabinetScene cab = TCabinetScene::Build(sc.Root());
  TCamera& cabinetCamera = sc.Root().AddChild<TCamera>("CabinetCamera");
  TCamera& smallCamera = sc.Root().AddChild<TCamera>("SmallCabCamera");
  TCabinetRecord cabinet = DistinctWidthsCabinet();
  TEditorState editor;
  TModelState state;
  IRebuildServices services;
  TCabinetSceneAccess access{cab, &cabinetCamera, &smallCamera};
  TCabinetRebuild rebuild{cabinet, editor, state, access, services};

  void SetUp() override {
    // A divided door adds one run-time mid rail to door 1A, as the door builders do.
    rebuild.Plug("AddMidRails1A", [this] {
      // The rail's name comes from state.MDoorRailCount. Finding MDoorRail0 as the only child
      // after two runs therefore shows the run drops the earlier rail and restarts the count.
      TCube& rail = cab.MRails[0]->AddCube("MDoorRail" + std::to_string(state.MDoorRailCount++));
      rail.SetPosition(1, 2.5);
    });
  }
};

TEST_F(SceneRebuild, RebuildingTwiceGivesTheSameScene) {
  // Both passes share one fixture, so the corner pass rebuilds a scene that has already had a
  // square build.
  for (bool corner45 : {false, true}) {
    cabinet.Milling[MillingItem::Corner45] = corner45;
    cabinet.SectionCount = 3;
    editor.SectionCount = 3;
    cabinet.Sections[1][SectionByte::LowerDrawers] = 2;
    cabinet.Sections[1][SectionByte::PullOuts] = 1;
    rebuild.Run();
    const std::string first = DumpScene(sc);
    rebuild.Run();
    EXPECT_EQ(DumpScene(sc), first) << "corner 45: " << corner45;
    // Two runs leave exactly one run-time rail, not two.
    EXPECT_EQ(cab.MRails[0]->ChildCount(), 1);
    EXPECT_NE(sc.Find("MDoorRail0"), nullptr);
  }
}

TEST_F(SceneRebuild, Corner45TurnsTheFrontGroupsAndSquaringPutsThemBack) {
  cabinet.Milling[MillingItem::Corner45] = 1;
  // Door 6 is moved to x = 7 before the run. The test expects the turn and the squaring to leave
  // that offset in place.
  TGroup* door6 = cab.Door[std::size_t(DoorIndex(6, AreaA))];
  door6->SetPosition(0, 7.0);
  rebuild.Run();
  const TCabinetLayout& L = state.Layout;
  EXPECT_FLOAT_EQ(cab.Face->Position.x, float(-L.FaceDepth / 2 + cabinet.dims[Dim::CabinetWidth] / 2));
  EXPECT_FLOAT_EQ(cab.Face->TurnAngle(), 45.0f);
  EXPECT_EQ(cabinetCamera.Target(), cab.Face);
  EXPECT_EQ(smallCamera.Target(), cab.Face);
  EXPECT_EQ(cab.ToeKickA->Position.x, cab.Face->Position.x);
  const float setBack = float(-L.FaceDepth / 2 - L.FaceFrameThickness / 2 + L.Corner45FaceSetback);
  EXPECT_FLOAT_EQ(cab.Frame->Position.x, setBack);
  EXPECT_EQ(sc.Find("Drawer3CP")->Position.x, sc.Find("Drawer1A")->Position.x);
  EXPECT_EQ(sc.Find("Door5CP")->Position.x, sc.Find("Door1A")->Position.x);
  EXPECT_EQ(door6->Position.x, 7.0f);

  cabinet.Milling[MillingItem::Corner45] = 0;
  rebuild.Run();
  for (const char* n : {"Face", "Frame", "Drawer3CP", "Door5CP", "ToeKickA", "Shelves", "MidDoorParts"})
    EXPECT_EQ(sc.Find(n)->Position.x, 0.0f) << n;
  EXPECT_EQ(cab.Face->TurnAngle(), 0.0f);
  EXPECT_FLOAT_EQ(cab.Face->Direction().z, 1.0f);
  EXPECT_EQ(cabinetCamera.Target(), cab.Cabinet);
  EXPECT_EQ(door6->Position.x, 7.0f);
}

TEST_F(SceneRebuild, UndoesTheExplodeAndSizesTheMidRails) {
  // The offset and the three displaced groups stand for an exploded view; the run is expected to
  // zero each one.
  state.ExplodeOffset = 2.0;
  cab.Base->SetPosition(1, -3.0);
  cab.RaiseLSide->SetPosition(2, 4.0);
  cab.FaceSlider->SetPosition(0, 5.0);
  // Three lower drawers with two pull-outs: MidRail2A takes the pull-out shelf spacing and
  // MidRail1A the plain mid-rail width.
  cabinet.Sections[0][SectionByte::LowerDrawers] = 3;
  cabinet.Sections[0][SectionByte::PullOuts] = 2;
  rebuild.Run();
  EXPECT_EQ(cab.Base->Position.y, 0.0f);
  EXPECT_EQ(cab.RaiseLSide->Position.z, 0.0f);
  EXPECT_EQ(cab.FaceSlider->Position.x, 0.0f);
  EXPECT_EQ(sc.FindAs<TCube>("MidRail2A")->CubeWidth, float(cabinet.dims[Dim::PullOutShelveSpacing]));
  EXPECT_EQ(sc.FindAs<TCube>("MidRail1A")->CubeWidth, float(cabinet.dims[Dim::RailMidWidth]));
  // The layout read the stile and mullion widths the thickness pass stored.
  EXPECT_EQ(cab.LStile->CubeWidth, float(cabinet.dims[Dim::StileFaceLeftWidth]));
  EXPECT_EQ(cab.Mullion[1]->CubeWidth, float(cabinet.dims[Dim::MullionWidth]));
}

}  // namespace
}  // namespace trevona
