/*
 * Checks that the drawer procedures join the cabinet rebuild in its order and can be run by name.
 * It also rebuilds a face-frame template through the whole model, checking that drawer faces and
 * boxes show as its items say and that each lower slot records its opening height.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/SampleCabinets.h"
#include "model/CabinetModel.h"
#include "model/CabinetRebuild.h"
#include "model/CabinetScene.h"
#include "model/CabinetSceneAccess.h"
#include "model/DrawerBuilder.h"
#include "platform/scene/Scene.h"

namespace trevona {
namespace {

struct DrawerRebuild : ::testing::Test {
  scene::TScene sc;
  TCabinetScene cab = TCabinetScene::Build(sc.Root());
  TCabinetRecord cabinet{};
  TEditorState editor;
  TModelState state;
  IRebuildServices services;
  TCabinetSceneAccess access{cab};
  TCabinetRebuild rebuild{cabinet, editor, state, access, services};
  // The drawer build shares the cabinet record and the rebuild state's layout with the rebuild
  // above, so both read the same numbers.
  TDrawerBuild build{cabinet, cabinet.Parts[kFaceFrameCabinetByte], state.Layout, cab};
};

// The drawer procedures fill their slots of the rebuild in the rebuild's own
// order: upper drawers before lower ones, ten procedures per drawer.
TEST_F(DrawerRebuild, ProceduresPlugIntoTheRebuildInItsOrder) {
  EXPECT_TRUE(PlugDrawerProcedures(rebuild, build));
  const auto& all = RebuildProcedureNames();
  const auto names = DrawerProcedureNames();
  // 210 is 21 drawer positions times ten procedures each.
  ASSERT_EQ(names.size(), 210u);
  EXPECT_EQ(names.front(), "SizeFace1AP");
  EXPECT_EQ(names[10], "SizeFace2AP");
  EXPECT_EQ(names.back(), "SizeLFStile4C");
  // Each search starts where the last name was found, so a name that is absent, or that comes
  // before its predecessor in the rebuild's list, reaches end().
  auto at = all.begin();
  for (const std::string& n : names) {
    at = std::find(at, all.end(), n);
    ASSERT_NE(at, all.end()) << n << " missing or out of order";
  }
  TDrawerBuild b{cabinet, cabinet.Parts[kFaceFrameCabinetByte], state.Layout, cab};
  EXPECT_TRUE(RunDrawerProcedure(b, "SizeBott2BP"));
  // There is no fifth lower drawer, so a name outside the table is refused.
  EXPECT_FALSE(RunDrawerProcedure(b, "SizeBott5A"));
}

// The face-frame template through the whole model: every lower slot it
// holds records its opening height, and faces and boxes show as its items say.
TEST(DrawerTemplate, FaceFrameTemplate) {
  TCabinetRecord cabinet = test::FaceFrameTemplate();
  TEditorState editor;
  editor.SectionCount = cabinet.SectionCount;
  scene::TScene sc;
  TCabinetModel model(sc.Root(), cabinet, editor);
  model.Rebuild();
  const TCabinetScene& cab = model.Scene();
  const TCabinetLayout& L = model.Layout();
  int shown = 0;
  for (const TDrawerPosition& p : DrawerPositions()) {
    SCOPED_TRACE(std::string(p.Suffix));
    const std::uint8_t* blk = cabinet.Sections[p.Section];
    const int count = p.Upper ? blk[SectionByte::UpperDrawers] : blk[SectionByte::LowerDrawers];
    const bool exists = p.N <= count;
    EXPECT_EQ(cab.DrawerFace[p.Index]->Visible, exists && cabinet.Parts[p.FaceItem] == 1);
    EXPECT_EQ(cab.Front[p.Index]->Visible, exists && cabinet.Parts[p.BoxItem] == 1);
    shown += cab.DrawerFace[p.Index]->Visible;
    if (!p.Upper && exists) {
      // Slots before the first equal opening keep their own opening dimension; the rest take the
      // section's equal share.
      const double expected =
          p.N < L.FirstEqualOpening[p.Section] ? cabinet.dims[p.OpeningDim] : L.EqualOpeningHeight[p.Section];
      EXPECT_DOUBLE_EQ(L.DrawerOpeningHeight[p.Section][p.N - 1], expected);
    }
  }
  // Guards against the loop passing without any face shown.
  EXPECT_GT(shown, 0);
}

}  // namespace
}  // namespace trevona
