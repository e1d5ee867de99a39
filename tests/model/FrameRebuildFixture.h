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
  r.thk[Category::CabinetBack] = 0.25;
  r.dims[Dim::StileFaceRightWidth] = r.dims[Dim::StileFaceLeftWidth] = r.dims[Dim::RailFaceTopWidth] = r.dims[Dim::RailFaceBottomWidth] = r.dims[Dim::RailPartitionWidth] = 1.5;
  r.dims[Dim::OffsetCabinetBottom] = 0;
  r.Parts[PartsItem::CabinetBack] = 1;
  r.Parts[PartsItem::FaceBottomRail] = 1;
  r.Parts[PartsItem::DividerA] = r.Parts[PartsItem::DividerB] = 1;  // Divider A, B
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
