#pragma once
// A whole rebuild of the cabinet scene with the carcass, base, face-frame,
// interior and shelf procedures plugged in, for the tests of the last three.
#include <gtest/gtest.h>

#include "LayoutFixture.h"
#include "model/BoxBuilder.h"
#include "model/CabinetRebuild.h"
#include "model/CabinetScene.h"
#include "model/CabinetSceneAccess.h"
#include "model/PartProcedures.h"
#include "platform/scene/Scene.h"

namespace trevona::testing {

// The worked cabinet: 34 1/2 high, 36 wide, 24 deep, 4 1/2 kick, all face
// members 1 1/2 wide and 3/4 thick, a 3/4 top on the sides, a 1/4 back.
inline TCabinetRecord WorkedCabinet() {
  TCabinetRecord r = StandardCabinet();
  for (int i = 0; i < kThicknessCount; ++i) r.thk[i] = 0.75;
  r.thk[4] = 0.25;  // Cabinet Back
  r.dims[5] = r.dims[6] = r.dims[7] = r.dims[8] = r.dims[35] = 1.5;
  r.dims[47] = 0;     // Offset Cabinet Bottom
  r.Parts[0] = 1;     // Cabinet Back
  r.Parts[54] = 1;    // Face Bottom Rail
  r.Parts[3] = r.Parts[4] = 1;  // Divider A, B
  return r;
}

struct FrameRebuild : ::testing::Test {
  scene::TScene sc;
  TCabinetScene cab = TCabinetScene::Build(sc.Root());
  TCabinetRecord cabinet = WorkedCabinet();
  TEditorState editor;
  TModelState state;
  IRebuildServices services;
  TCabinetSceneAccess access{cab};
  TCabinetRebuild rebuild{cabinet, editor, state, access, services};
  TPartContext context{cabinet, editor.FaceFrameFlag, state.Layout, cab};
  TBoxBuildState boxState;
  TBoxBuild box{cabinet, editor.FaceFrameFlag, state.Layout, cab, boxState};
  const TCabinetLayout& L = state.Layout;

  void SetUp() override {
    EXPECT_TRUE(PlugFrameAndInterior(rebuild, context).empty());
    EXPECT_TRUE(PlugBoxProcedures(rebuild, box));
  }

  void Sections(int n) {
    cabinet.SectionCount = std::uint8_t(n);
    editor.SectionCount = n;
  }
  std::uint8_t* Block(int s) { return cabinet.Sections[s]; }
  void Run() { rebuild.Run(); }
  bool RunProcedure(std::string_view name) {
    for (auto table : {FaceFrameProcedures(), InteriorProcedures(), ShelfProcedures(), Corner45InteriorProcedures()})
      if (RunPartProcedure(context, table, name)) return true;
    return false;
  }
};

}  // namespace trevona::testing
