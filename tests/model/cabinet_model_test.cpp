#include <gtest/gtest.h>

#include <cstring>

#include "support/SampleCabinets.h"
#include "model/CabinetModel.h"
#include "platform/scene/Scene.h"

namespace trevona {
namespace {

// The program's own template rebuilt through the model: the box stands where
// the record says, and a second rebuild changes nothing.
TEST(CabinetModel, FaceFrameTemplateRebuildsIntoItsBox) {
  TCabinetRecord cab = test::FaceFrameTemplate();
  TEditorState editor;
  editor.SectionCount = cab.SectionCount;
  scene::TScene scene;
  TCabinetModel model(scene.Root(), cab, editor);
  model.Rebuild();

  const double width = cab.dims[Dim::CabinetWidth];
  auto* left = model.Scene().LSide;
  auto* right = model.Scene().RSide;
  ASSERT_TRUE(left->IsShown());
  ASSERT_TRUE(right->IsShown());
  auto l = left->WorldBounds();
  auto r = right->WorldBounds();
  // The cabinet group is scaled to 1/32 in the view's frame.
  const double scale = 0.03125;
  EXPECT_NEAR((l.Max.z - l.Min.z) / scale, cab.thk[Category::CabinetSideLeft], 1e-4);
  EXPECT_NEAR(std::max(l.Max.z, r.Max.z) - std::min(l.Min.z, r.Min.z), width * scale, 1e-5);

  TCabinetRecord before = cab;
  auto positionOf = [&](const scene::TNode* n) { return n->Position; };
  auto leftPos = positionOf(left);
  model.Rebuild();
  EXPECT_EQ(positionOf(left), leftPos);
  EXPECT_EQ(std::memcmp(&before, &cab, sizeof cab), 0);
}

}  // namespace
}  // namespace trevona

namespace trevona {
namespace {

// The doors over the pull-outs hang from the partition rail's place. With the
// rail left out by its option, a fresh model must still put them there, not
// at wherever an earlier rebuild (or nothing) left the hidden rail.
TEST(CabinetModel, PullOutDoorsUnderAPartitionDoNotDependOnTheRailOption) {
  TCabinetRecord cab = test::FaceFrameTemplate();
  using namespace SectionByte;
  // PartitionUp: the rail stands off the centre.
  test::SetSections(cab, {{0, Partition, 1}, {0, LowerDrawers, 2}, {0, PullOuts, 2}, {0, PullOutDoors, 1},
                           {0, BankedDrawers, 0}, {0, LowerDoors, 0}, {0, PartitionUp, 1}});
  cab.dims[Dim::OpeningPartitionA] = 10.0;
  auto doorTop = [](TCabinetRecord record) {
    TEditorState editor;
    editor.SectionCount = record.SectionCount;
    scene::TScene scene;
    TCabinetModel model(scene.Root(), record, editor);
    model.Rebuild();
    return std::pair{model.Layout().PullOutDoorTop[0], model.Scene().PRail[0]->Visible};
  };
  cab.Parts[PartsItem::PartitionsRailA] = 1;
  auto [withRail, shown] = doorTop(cab);
  EXPECT_TRUE(shown);
  cab.Parts[PartsItem::PartitionsRailA] = 0;
  auto [withoutRail, hidden] = doorTop(cab);
  EXPECT_FALSE(hidden);
  EXPECT_DOUBLE_EQ(withoutRail, withRail);
}

}  // namespace
}  // namespace trevona

namespace trevona {
namespace {

// Without the 3D view the rebuild still puts back every group the explode
// moves, the toe kick, the second raised back and a corner-45 left frame too.
TEST(CabinetModel, RebuildOfAnExplodedModelPutsEveryMovedGroupBack) {
  TCabinetRecord cab = test::FaceFrameTemplate();
  TEditorState editor;
  editor.SectionCount = cab.SectionCount;
  scene::TScene scene;
  TCabinetModel model(scene.Root(), cab, editor);
  model.Rebuild();
  const TCabinetScene& c = model.Scene();
  c.ToeKickA->SetPosition(1, -9.75);
  c.RaiseBackB->SetPosition(2, 9.75);
  c.RaiseLSide->SetPosition(0, 9.75);
  c.RaiseLSide->SetPosition(2, 9.75);
  c.Base->SetPosition(1, -9.75);
  model.State().ExplodeOffset = 10;
  model.Rebuild();
  EXPECT_EQ(c.ToeKickA->Position.y, 0.0f);
  EXPECT_EQ(c.RaiseBackB->Position.z, 0.0f);
  EXPECT_EQ(c.RaiseLSide->Position, scene::TVec3f{});
  EXPECT_EQ(c.Base->Position.y, 0.0f);
  EXPECT_EQ(model.State().ExplodeOffset, 0.0);
}

}  // namespace
}  // namespace trevona
