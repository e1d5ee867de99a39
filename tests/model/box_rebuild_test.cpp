// The box procedures plugged into the rebuild driver: every slot is found,
// and a full rebuild places the box as the procedures do on their own.
#include "BoxRig.h"
#include "model/CabinetRebuild.h"
#include "model/CabinetSceneAccess.h"
#include "model/ModelState.h"

namespace trevona::testing {
namespace {

// Members are initialised in declaration order. S must exist before Build and Access take
// references to it, and Cabinet, Editor and State before Rebuild does, so reordering the fields
// would hand out references to unbuilt members.
struct WiredRebuild {
  scene::TScene World;
  TCabinetScene S = TCabinetScene::Build(World.Root());
  scene::TCamera& CabinetCamera = World.Root().AddChild<scene::TCamera>("CabinetCamera");
  scene::TCamera& SmallCabCamera = World.Root().AddChild<scene::TCamera>("SmallCabCamera");
  TCabinetRecord Cabinet = test::SymmetricBaseCabinet();
  TEditorState Editor;
  TModelState State;
  TBoxBuildState BoxState;
  // Build takes its face frame flag from the editor state here, whereas the rig build below passes
  // the record's face frame byte.
  TBoxBuild Build{Cabinet, Editor.FaceFrameFlag, State.Layout, S, BoxState};
  IRebuildServices Services;
  TCabinetSceneAccess Access{S, &CabinetCamera, &SmallCabCamera};
  TCabinetRebuild Rebuild{Cabinet, Editor, State, Access, Services};
};

TEST(BoxRebuild, EveryProcedureHasItsSlotAndNamesAreUnique) {
  WiredRebuild w;
  // Plugging succeeds only if every box procedure finds its slot in the rebuild.
  EXPECT_TRUE(PlugBoxProcedures(w.Rebuild, w.Build));
  // The table names match the rebuild's order for the carcass and the base.
  const auto& names = RebuildProcedureNames();
  // Returns -1 for a name not in the table. The first procedure then fails the check against last
  // = -1, and any later one fails because -1 is never greater than an earlier position.
  auto position = [&](std::string_view n) {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == n) return int(i);
    return -1;
  };
  int last = -1;
  // Carcass procedures must appear in strictly increasing positions, which also rules out
  // duplicate names.
  for (const TBoxProcedure& p : kCarcassProcedures) {
    EXPECT_GT(position(p.Name), last) << p.Name;
    last = position(p.Name);
  }
  // The whole carcass block must come before SizeTRail.
  EXPECT_LT(last, position("SizeTRail"));
  // The base block starts counting after SizeLStile and must end before SizeMullionA.
  last = position("SizeLStile");
  for (const TBoxProcedure& p : kBaseProcedures) {
    EXPECT_GT(position(p.Name), last) << p.Name;
    last = position(p.Name);
  }
  EXPECT_LT(last, position("SizeMullionA"));
  TBoxBuildState state;
  BoxRig rig;
  TBoxBuild build{rig.R, rig.R.Parts[kFaceFrameCabinetByte], rig.L, rig.S, state};
  EXPECT_TRUE(RunBoxProcedure(build, "SizeBPanel"));
  // Lookup by name reports failure for an unknown name instead of running anything.
  EXPECT_FALSE(RunBoxProcedure(build, "SizeNoSuchPart"));
}

TEST(BoxRebuild, FullRebuildPlacesTheBoxAsTheProceduresDo) {
  struct Case {
    const char* Name;
    void (*Setup)(TCabinetRecord&);
  };
  const Case cases[] = {
      {"face frame on an attached kick", [](TCabinetRecord&) {}},
      {"frameless, detached island base",
       [](TCabinetRecord& r) { r.Parts[kFaceFrameCabinetByte] = 0; r.Milling[MillingItem::ToekickDetached] = 1; r.Milling[MillingItem::ToekickIsland] = 1; }},
      {"corner 45, raised back", [](TCabinetRecord& r) { r.Milling[MillingItem::Corner45] = 1; r.Parts[PartsItem::RaisedCabinetBack] = 1; r.Milling[MillingItem::ToekickDetached] = 1; }},
  };
  // Each case gets its own WiredRebuild and rig, so no state carries over between cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WiredRebuild w;
    ASSERT_TRUE(PlugBoxProcedures(w.Rebuild, w.Build));
    // Setup runs after plugging. Build and Rebuild hold references to w.Cabinet, so Run sees these
    // changes.
    c.Setup(w.Cabinet);
    w.Rebuild.Run();
    BoxRig rig;
    c.Setup(rig.R);
    rig.Build();
    for (const char* name : {"RSide", "LSide", "CBott", "CTop", "CBackA", "CBackB", "TKickA", "TKickB",
                             "RSleep", "LSleep", "BackATRail", "NTKick"}) {
      // A dynamic_cast to a reference throws std::bad_cast if the named object is not a cube, and
      // the test reports that as a failure.
      auto& a = dynamic_cast<scene::TCube&>(*w.World.Find(name));
      auto& b = rig.Cube(name);
      EXPECT_EQ(a.Visible, b.Visible) << name;
      // Exact equality, so the full rebuild and the procedures run alone must produce the same
      // floating-point results.
      EXPECT_EQ(a.Position, b.Position) << name;
      EXPECT_EQ(a.CubeWidth, b.CubeWidth) << name;
      EXPECT_EQ(a.CubeHeight, b.CubeHeight) << name;
      EXPECT_EQ(a.CubeDepth, b.CubeDepth) << name;
    }
    // Pointers to members pick each corner-45 diagonal array in turn, and both entries of each are
    // compared.
    for (auto pair : {&TCabinetLayout::Corner45TopDiagonal, &TCabinetLayout::Corner45BottomDiagonal})
      for (int i : {0, 1}) EXPECT_EQ((w.State.Layout.*pair)[i], (rig.L.*pair)[i]);
  }
}

}  // namespace
}  // namespace trevona::testing
