// A cabinet gives the same scene whatever was built before it: building
// record B after record A must leave, node by node, what building B on a
// fresh model leaves. Hidden nodes may keep stale sizes; what they may not do
// is lend them to a shown part.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/SampleCabinets.h"
#include "model/CabinetModel.h"
#include "platform/scene/Scene.h"

namespace trevona {
namespace {

using scene::TNode;

// A record the editor could have left: counts inside their ranges and
// consistent with each other, blocks beyond the section count zero, every
// switch 0 or 1.
TCabinetRecord RandomCabinet(std::mt19937& rng, const TCabinetRecord& faceFrame, const TCabinetRecord& frameless) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto chance = [&](int percent) { return pick(1, 100) <= percent; };
  TCabinetRecord r = chance(50) ? faceFrame : frameless;
  r.dims[Dim::CabinetHeight] = pick(48, 192) / 2.0;  // height 24..96
  r.dims[Dim::CabinetWidth] = pick(24, 96) / 2.0;  // width 12..48
  r.dims[Dim::CabinetDepth] = pick(24, 60) / 2.0;  // depth 12..30
  if (r.dims[Dim::DrawerDepth] + 2.0 > r.dims[Dim::CabinetDepth]) r.dims[Dim::DrawerDepth] = r.dims[Dim::CabinetDepth] - 3.0;
  for (int i = 0; i < kPartsItemCount; ++i) r.Parts[i] = chance(65);
  for (int i = 0; i < kMillingItemCount; ++i) r.Milling[i] = chance(25);
  for (int i = 66; i <= 70; ++i) r.Milling[i] = chance(50);
  r.NumberPanels = pick(1, 4);
  const bool corner45 = chance(25);
  r.Milling[MillingItem::Corner45] = corner45;
  std::memset(r.Sections, 0, sizeof r.Sections);
  if (corner45) {
    for (int i : kCorner45ClearGroup) r.Milling[i] = 0;
    r.Parts[PartsItem::PartitionsDrawerA] = r.Parts[PartsItem::PartitionsDrawerB] = r.Parts[PartsItem::PartitionsDrawerC] = 0;
    r.dims[Dim::OpeningPartitionB] = r.dims[Dim::OpeningPartitionC] = r.dims[Dim::OpeningPartitionA];
  }
  r.SectionCount = corner45 ? 1 : pick(1, 3);
  const bool mullionDoor = r.Parts[PartsItem::MullionDoor] != 0;
  int fixedSections = 0;
  for (int s = 0; s < r.SectionCount; ++s) {
    std::uint8_t* b = r.Sections[s];
    b[SectionByte::LowerShelves] = pick(0, 4);
    const int slots = pick(0, 4);
    b[SectionByte::LowerDrawers] = slots;
    const int pullOuts = chance(25) ? pick(0, slots) : 0;
    b[SectionByte::PullOuts] = pullOuts;
    b[SectionByte::PullOutDoors] = pullOuts > 0 ? pick(0, 2) : 0;
    b[SectionByte::BankedDrawers] = chance(30) ? pick(0, pullOuts > 0 ? pullOuts : slots) : 0;
    b[SectionByte::LowerOpenings] = pick(0, slots - pullOuts);
    b[SectionByte::LowerDoors] = b[SectionByte::BankedDrawers] > 0 ? 0 : pick(0, mullionDoor ? 4 : 2);
    if (fixedSections < r.SectionCount - 1 && chance(30)) {
      b[SectionByte::WidthFixed] = 1;
      ++fixedSections;
    }
    if (chance(40)) {
      b[SectionByte::Partition] = 1;
      const int move = pick(0, 2);
      b[SectionByte::PartitionUp] = move == 1;
      b[SectionByte::PartitionDown] = move == 2;
      b[SectionByte::UpperShelves] = pick(0, 4);
      b[SectionByte::UpperDoors] = pick(0, mullionDoor ? 5 : 2);
      const int upper = pick(0, 3);
      b[SectionByte::UpperDrawers] = upper;
      b[SectionByte::UpperOpenings] = pick(0, upper);
      for (int n = 0; n + 1 < upper; ++n) b[SectionByte::UpperDrawer1Fixed + n] = chance(30);
    }
  }
  return r;
}

// A group places only what it holds: an empty one, or one whose parts are
// all hidden, may stand anywhere.
bool DrawsSomething(const TNode& n) {
  if (!n.IsShown()) return false;
  if (n.Kind() != scene::TNodeKind::Group) return true;
  for (const auto& child : n.Children())
    if (DrawsSomething(*child)) return true;
  return false;
}

// Where two builds of one record differ: a node's name and what differs.
void Compare(const TNode& want, const TNode& got, std::vector<std::string>& out) {
  auto differ = [&](const char* what) { out.push_back(want.Name() + ": " + what); };
  if (want.Name() != got.Name() || want.Kind() != got.Kind() || want.ChildCount() != got.ChildCount()) {
    differ("tree");
    return;
  }
  if (want.Visible != got.Visible) differ("visibility");
  if (DrawsSomething(want)) {
    auto near = [](float a, float b, float tol) { return std::fabs(a - b) <= tol * std::max(1.0f, std::fabs(a)); };
    auto same3 = [&](const scene::TVec3f& a, const scene::TVec3f& b, float tol) {
      return near(a.x, b.x, tol) && near(a.y, b.y, tol) && near(a.z, b.z, tol);
    };
    if (!same3(want.Position, got.Position, 1e-5f)) differ("position");
    if (!same3(want.Scale, got.Scale, 1e-6f)) differ("scale");
    // Turning by differences leaves float dust on the axes.
    if (!same3(want.Direction(), got.Direction(), 1e-4f) || !same3(want.Up(), got.Up(), 1e-4f)) differ("orientation");
    if (auto* a = dynamic_cast<const scene::TCube*>(&want)) {
      auto* b = static_cast<const scene::TCube*>(&got);
      if (!near(a->CubeWidth, b->CubeWidth, 1e-5f) || !near(a->CubeHeight, b->CubeHeight, 1e-5f) ||
          !near(a->CubeDepth, b->CubeDepth, 1e-5f))
        differ("size");
    }
    if (auto* a = dynamic_cast<const scene::TExtrusionSolid*>(&want)) {
      auto* b = static_cast<const scene::TExtrusionSolid*>(&got);
      bool same = near(a->Height, b->Height, 1e-5f) && a->Contours.size() == b->Contours.size();
      for (std::size_t c = 0; same && c < a->Contours.size(); ++c) {
        same = a->Contours[c].Nodes.size() == b->Contours[c].Nodes.size();
        for (std::size_t n = 0; same && n < a->Contours[c].Nodes.size(); ++n)
          same = same3(a->Contours[c].Nodes[n], b->Contours[c].Nodes[n], 1e-5f);
      }
      if (!same) differ("outline");
    }
  }
  for (int i = 0; i < want.ChildCount(); ++i) Compare(*want.Child(i), *got.Child(i), out);
}

// One model on its own scene, driven by one record and editor state.
struct TModelRig {
  scene::TScene Scene;
  TCabinetRecord Cabinet{};
  TEditorState Editor;
  TCabinetModel Model{Scene.Root(), Cabinet, Editor};
  void Build(const TCabinetRecord& r) {
    Cabinet = r;
    Editor.SectionCount = r.SectionCount;
    Editor.FaceFrameFlag = r.Parts[kFaceFrameCabinetByte];
    Model.Rebuild();
  }
};

std::string Describe(const TCabinetRecord& r) {
  std::ostringstream s;
  s << "sections " << int(r.SectionCount) << " corner45 " << int(r.Milling[MillingItem::Corner45]) << " frame "
    << int(r.Parts[kFaceFrameCabinetByte]) << "\n  Parts:";
  for (int i = 0; i < kPartsItemCount; ++i) s << int(r.Parts[i]);
  s << "\n  Milling:";
  for (int i = 0; i < kMillingCount; ++i) s << int(r.Milling[i]);
  s << "\n  blocks:";
  for (int k = 0; k < 3; ++k) {
    s << " |";
    for (int i = 0; i < 22; ++i) s << ' ' << int(r.Sections[k][i]);
  }
  return s.str();
}

void ExpectSameScene(const TModelRig& fresh, const TModelRig& built, const std::string& context) {
  std::vector<std::string> diffs;
  Compare(fresh.Scene.Root(), built.Scene.Root(), diffs);
  std::string list;
  for (std::size_t d = 0; d < diffs.size() && d < 12; ++d) list += "\n    " + diffs[d];
  EXPECT_TRUE(diffs.empty()) << context << ": " << diffs.size() << " differences" << list;
}

TEST(RebuildOrder, EveryRecordBuildsTheSameSceneWhateverCameBefore) {
  const TCabinetRecord faceFrame = test::FaceFrameTemplate(), frameless = test::FramelessTemplate();
  std::mt19937 rng(20261212);
  // Each record is built on a model that built nothing else, and on each of
  // a few walking models right after a random record of its own. Making a
  // model costs far more than a rebuild, so one fresh model serves them all.
  constexpr int kRecords = 64, kWalkers = 32;
  std::vector<std::unique_ptr<TModelRig>> walkers;
  for (int k = 0; k < kWalkers; ++k) walkers.push_back(std::make_unique<TModelRig>());
  for (int i = 0; i < kRecords && !::testing::Test::HasFailure(); ++i) {
    const TCabinetRecord record = RandomCabinet(rng, faceFrame, frameless);
    TModelRig fresh;
    fresh.Build(record);
    for (auto& walker : walkers) {
      const TCabinetRecord before = RandomCabinet(rng, faceFrame, frameless);
      walker->Build(before);
      walker->Build(record);
      ExpectSameScene(fresh, *walker,
                      "record " + std::to_string(i) + "\nbefore: " + Describe(before) + "\nafter: " + Describe(record));
    }
  }
}

// The case a user reaches from the editor: a corner-45 cabinet with a back
// and a raised, detached left side, then a square one without a back.
TEST(RebuildOrder, LeftSideRailsLieAlongASquareCabinetBuiltAfterACorner) {
  TCabinetRecord corner = test::FaceFrameTemplate();
  corner.Milling[MillingItem::Corner45] = 1;
  corner.Milling[MillingItem::ToekickDetached] = 1;
  corner.Parts[PartsItem::CabinetBack] = 1;
  corner.Parts[PartsItem::RaisedCabinetLeftSide] = 1;
  TCabinetRecord square = corner;
  square.Milling[MillingItem::Corner45] = 0;
  square.Parts[PartsItem::CabinetBack] = 0;
  TModelRig walker, fresh;
  walker.Build(corner);
  walker.Build(square);
  fresh.Build(square);
  ASSERT_TRUE(fresh.Model.Scene().LSideTRail->IsShown());
  ExpectSameScene(fresh, walker, "square after corner");
  EXPECT_EQ(walker.Model.Scene().LSideTRail->PitchAngle(), 0.0f);
  EXPECT_EQ(walker.Model.Scene().LSideBRail->PitchAngle(), 0.0f);
}

// A raised back without the back (from a file of another source): the
// frame has nothing to surround and must not borrow the size of the back an
// earlier cabinet had.
TEST(RebuildOrder, RaisedBackFrameWithoutABackIsNotBuilt) {
  TCabinetRecord withBack = test::FaceFrameTemplate();
  withBack.Milling[MillingItem::ToekickDetached] = 1;
  withBack.Parts[PartsItem::CabinetBack] = 1;
  withBack.Parts[PartsItem::RaisedCabinetBack] = 1;
  withBack.dims[Dim::CabinetHeight] = 42;
  TCabinetRecord noBack = withBack;
  noBack.Parts[PartsItem::CabinetBack] = 0;
  noBack.dims[Dim::CabinetHeight] = 30;
  TModelRig walker, fresh;
  walker.Build(withBack);
  ASSERT_TRUE(walker.Model.Scene().BackARStile->IsShown());
  walker.Build(noBack);
  fresh.Build(noBack);
  ExpectSameScene(fresh, walker, "no back after back");
  for (const scene::TNode* n : {walker.Model.Scene().BackARStile, walker.Model.Scene().BackALStile,
                                walker.Model.Scene().BackATRail, walker.Model.Scene().BackABRail})
    EXPECT_FALSE(n->Visible) << n->Name();
}

}  // namespace
}  // namespace trevona
