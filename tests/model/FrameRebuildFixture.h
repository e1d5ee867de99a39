/*
 * Wires a whole rebuild to a cabinet scene over the even face-frame sample cabinet. The rebuild,
 * part context and box build share one record, face-frame flag and layout, so a Run fills the
 * layout that the procedures and L read. A test sets its sections, then runs the rebuild or one
 * procedure by name.
 */
#pragma once
// A whole rebuild of the cabinet scene with the carcass, base, face-frame,
// interior and shelf procedures plugged in, for the tests of the last three.
#include <gtest/gtest.h>

#include "model/BoxBuilder.h"
#include "model/CabinetLayout.h"
#include "model/CabinetRebuild.h"
#include "model/CabinetScene.h"
#include "model/CabinetSceneAccess.h"
#include "model/PartProcedures.h"
#include "platform/scene/Scene.h"
#include "support/SampleCabinets.h"

namespace trevona::testing {

struct FrameRebuild : ::testing::Test {
  scene::TScene sc;
  TCabinetScene cab = TCabinetScene::Build(sc.Root());
  TCabinetRecord cabinet = test::EvenFaceFrameCabinet();
  TEditorState editor;
  TModelState state;
  IRebuildServices services;
  TCabinetSceneAccess access{cab};
  // Declared after the members it binds, which are initialized first, in declaration order.
  TCabinetRebuild rebuild{cabinet, editor, state, access, services};
  TPartContext context{cabinet, editor.FaceFrameFlag, state.Layout, cab};
  TBoxBuildState boxState;
  TBoxBuild box{cabinet, editor.FaceFrameFlag, state.Layout, cab, boxState};
  const TCabinetLayout& L = state.Layout;

  void SetUp() override {
    EXPECT_TRUE(PlugFrameAndInterior(rebuild, context).empty());
    EXPECT_TRUE(PlugBoxProcedures(rebuild, box));
  }

  // Sets the count in both the record and the editor, so the two agree.
  void Sections(int n) {
    cabinet.SectionCount = std::uint8_t(n);
    editor.SectionCount = n;
  }
  std::uint8_t* Block(int s) { return cabinet.Sections[s]; }
  void Run() { rebuild.Run(); }
  bool RunProcedure(std::string_view name) {
    // The first table that runs the name wins; false when none does.
    for (auto table : {FaceFrameProcedures(), InteriorProcedures(), ShelfProcedures(), Corner45InteriorProcedures()})
      if (RunPartProcedure(context, table, name)) return true;
    return false;
  }
};

}  // namespace trevona::testing
