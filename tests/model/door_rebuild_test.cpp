// The doors through the whole rebuild (real layout, real driver), over a
// table of options: every door's panel, rails and stiles cover its outline
// exactly, the doors of a run span their opening as a cabinet maker expects,
// and the mid members stand inside their door.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DoorFixture.h"
#include "cabinet/InteriorEditor.h"
#include "model/CabinetModel.h"

namespace trevona {
namespace {

using testing::ExpectEqualPanels;
using testing::LyingRect;
using test::DistinctWidthsCabinet;
using testing::UprightRect;

constexpr double kTol = 2e-4;  // sizes pass through float

double Overlap(const TDoorRect& a, const TDoorRect& b) {
  const double w = std::min(a.Left(), b.Left()) - std::max(a.Right(), b.Right());
  const double h = std::min(a.Top(), b.Top()) - std::max(a.Bottom(), b.Bottom());
  return w > kTol && h > kTol ? w * h : 0;
}

struct DoorRebuild : ::testing::Test {
  scene::TScene sc;
  TCabinetRecord cabinet = DistinctWidthsCabinet();
  TEditorState editor;
  TCabinetModel model{sc.Root(), cabinet, editor};
  const TCabinetScene& cab = model.Scene();
  TModelState& state = model.State();
  const TDividedDoorTables& tables = model.DividedDoors();

  void SetUp() override {
    cabinet.SectionCount = 3;
    editor.SectionCount = 3;
    cabinet.dims[Dim::CabinetHeight] = 84;  // a tall cabinet: partition area, pull-out and lower doors all fit
    cabinet.dims[Dim::CabinetWidth] = 120;  // wide enough for four divided doors in each of three sections
    cabinet.dims[Dim::RailStileDoorMidWidth] = 1;
    for (int s = 0; s < 3; ++s) cabinet.dims[14 + 4 * s] = 14;  // the pull-out slot
    cabinet.dims[Dim::InsetDoorPanels] = 0.25;
    for (int item = 6; item <= 11; ++item) cabinet.Parts[item] = 1;  // Door Panels A .. PC
    for (int item = 61; item <= 63; ++item) cabinet.Parts[item] = 1;  // Partitions Rail A .. C
  }

  // Every section: a partition area with `count` doors, one pull-out slot
  // with min(count, 2) doors over it, and `count` lower doors below.
  void Doors(int count) {
    for (int s = 0; s < 3; ++s) {
      std::uint8_t* b = cabinet.Sections[s];
      b[SectionByte::Partition] = 1;
      b[SectionByte::UpperDoors] = std::uint8_t(count);
      b[SectionByte::LowerDoors] = std::uint8_t(count);
      b[SectionByte::LowerDrawers] = 1;
      b[SectionByte::PullOuts] = 1;
      b[SectionByte::PullOutDoors] = std::uint8_t(std::min(count, 2));
    }
  }

  // The members of door d as shown, in the door plane.
  std::vector<TDoorRect> Members(std::size_t d, bool raised) {
    std::vector<TDoorRect> parts;
    const scene::TCube& panel = *cab.Panel[d];
    const scene::TCube* glass = cab.DoorGlass[d];
    EXPECT_TRUE(panel.Visible || glass->Visible) << panel.Name();
    parts.push_back(UprightRect(panel));
    for (const scene::TCube* c : {cab.DoorTRail[d], cab.DoorBRail[d], cab.DoorLStile[d], cab.DoorRStile[d]}) {
      EXPECT_EQ(c->Visible, raised) << c->Name();
      if (!raised) continue;
      const bool rail = c == cab.DoorTRail[d] || c == cab.DoorBRail[d];
      parts.push_back(rail ? LyingRect(*c) : UprightRect(*c));
    }
    return parts;
  }

  // Checks that the members tile their bounding box and returns it.
  TDoorRect Outline(std::size_t d, bool raised) {
    SCOPED_TRACE(cab.Panel[d]->Name());
    const std::vector<TDoorRect> parts = Members(d, raised);
    double left = -1e9, right = 1e9, top = -1e9, bottom = 1e9, area = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      left = std::max(left, parts[i].Left());
      right = std::min(right, parts[i].Right());
      top = std::max(top, parts[i].Top());
      bottom = std::min(bottom, parts[i].Bottom());
      area += parts[i].Across * parts[i].Height;
      for (std::size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_EQ(Overlap(parts[i], parts[j]), 0) << i << ' ' << j << ": " << parts[i].Z << ',' << parts[i].Y << ' '
                                                  << parts[i].Across << 'x' << parts[i].Height << " / " << parts[j].Z
                                                  << ',' << parts[j].Y << ' ' << parts[j].Across << 'x'
                                                  << parts[j].Height;
    }
    const TDoorRect box = RectFromEdges(left, right, top, bottom);
    EXPECT_NEAR(area, box.Across * box.Height, 1e-3);
    return box;
  }

  std::vector<std::string> MemberNames() {
    std::vector<std::string> names;
    for (std::size_t d = 0; d < kDoorRows.size(); ++d)
      for (const scene::TGroup* g : {cab.MRails[d], cab.MStiles[d]})
        for (const auto& c : g->Children()) names.push_back(c->Name());
    return names;
  }
};

TEST_F(DoorRebuild, EveryDoorTilesItsOutlineOverTheOptionTable) {
  cabinet.NumberPanels = 3;
  cabinet.Parts[PartsItem::RaisedDoorMultiPanels] = 1;  // grids: mid rails and mid stiles
  for (bool inset : {false, true})
    for (int count = 1; count <= 4; ++count)
      for (bool mullionDoor : {false, true})
        for (bool raised : {false, true}) {
          SCOPED_TRACE(::testing::Message() << (inset ? "inset" : "overlay") << ", " << count << " doors, mullion door "
                                            << mullionDoor << ", raised " << raised);
          cabinet.Milling[MillingItem::InsetDoors] = inset;
          cabinet.Parts[PartsItem::MullionDoor] = mullionDoor;
          cabinet.Parts[PartsItem::RaisedDoor] = raised;
          Doors(count);
          model.Rebuild();
          const TCabinetLayout& L = state.Layout;
          const double O = cabinet.dims[Dim::OverlayDoorWidth], V = cabinet.dims[Dim::OverlayDoorHeight], I = cabinet.dims[Dim::InsetDoorPanels];
          const double halfBox = (cabinet.dims[Dim::CabinetHeight] - L.KickAllowance) / 2;

          for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(::testing::Message() << "section " << s);
            const double E = s == 0   ? double(cab.LStile->Position.z) - double(cab.LStile->CubeWidth) / 2
                             : s == 1 ? L.MullionA - cabinet.dims[Dim::MullionWidth] / 2
                                      : L.MullionB - cabinet.dims[Dim::MullionWidth] / 2;
            const double SW = L.SectionWidth[s];
            for (TArea area : {TArea(s), TArea(s + 3)}) {
              std::vector<TDoorRect> run;
              for (int n = 1; n <= count; ++n) run.push_back(Outline(std::size_t(DoorIndex(n, area)), raised));
              // The run spans the opening, lapping its outer edges or inset from them.
              EXPECT_NEAR(run.front().Left(), inset ? E - I : E + O, kTol);
              EXPECT_NEAR(run.back().Right(), inset ? E - SW + I : E - SW - O, kTol);
              const double gap = inset ? L.DoorGap + 2 * I : mullionDoor ? L.DoorGap - 2 * O : L.DoorGap;
              for (int n = 1; n < count; ++n)
                EXPECT_NEAR(run[std::size_t(n - 1)].Right() - run[std::size_t(n)].Left(), gap, kTol);
              // Lower doors stand on the bottom rail, partition-area doors hang from the top rail.
              if (area < AreaAP)
                EXPECT_NEAR(run.front().Bottom(), -halfBox + cabinet.dims[Dim::RailFaceBottomWidth] + (inset ? I : -V), kTol);
              else
                EXPECT_NEAR(run.front().Top(),
                            halfBox - cabinet.dims[Dim::RailFaceTopWidth] - L.TopOnSidesThickness + (inset ? -I : V), kTol);
              for (int n = count + 1; n <= (area < AreaAP ? 4 : 5); ++n)
                EXPECT_FALSE(cab.Panel[std::size_t(DoorIndex(n, area))]->Visible);
            }
            // The doors over the pull-out slot share the section's width and
            // lap the partition rail above and the mid rail below the slot;
            // the lower doors lap that mid rail from below.
            const double zc = L.SectionCentre[s], AW = L.DoorSizeAllowanceW;
            const TDoorRect d5 = Outline(std::size_t(DoorIndex(5, TArea(s))), raised);
            const scene::TCube& partitionRail = *cab.PRail[std::size_t(s)];
            const scene::TCube& slotRail = *cab.MidRail[std::size_t(FamilyIndex(TFamilySpace::Lower12, 1, TArea(s)))];
            const double lap = inset ? -I : V;
            EXPECT_NEAR(d5.Top(), partitionRail.Position.y - partitionRail.CubeWidth / 2 + lap, kTol);
            EXPECT_NEAR(d5.Bottom(), slotRail.Position.y + slotRail.CubeWidth / 2 - lap, kTol);
            const TDoorRect lower1 = Outline(std::size_t(DoorIndex(1, TArea(s))), raised);
            EXPECT_NEAR(lower1.Top(), slotRail.Position.y - slotRail.CubeWidth / 2 + lap, kTol);
            if (count == 1) {
              EXPECT_NEAR(d5.Z, zc, kTol);
              EXPECT_NEAR(d5.Across, SW + AW, kTol);
              EXPECT_FALSE(cab.Panel[std::size_t(DoorIndex(6, TArea(s)))]->Visible);
            } else {
              const TDoorRect d6 = Outline(std::size_t(DoorIndex(6, TArea(s))), raised);
              EXPECT_NEAR(d5.Left(), zc + SW / 2 + AW / 2, kTol);
              EXPECT_NEAR(d6.Right(), zc - SW / 2 - AW / 2, kTol);
              EXPECT_NEAR(d5.Right() - d6.Left(), L.DoubleDoorSpace, kTol);
            }
          }

          // Mid members inside every raised door, none on flat ones.
          for (std::size_t d = 0; d < kDoorRows.size(); ++d) {
            if (!cab.Panel[d]->Visible || !raised) {
              EXPECT_EQ(cab.MRails[d]->ChildCount(), 0);
              continue;
            }
            ExpectEqualPanels(*cab.Panel[d], *cab.MRails[d], true, 2);
            ExpectEqualPanels(*cab.Panel[d], *cab.MStiles[d], false, 2);
          }
        }
}

TEST_F(DoorRebuild, RebuildingTwiceGivesTheSameNamesAndTables) {
  cabinet.NumberPanels = 4;
  cabinet.Parts[PartsItem::RaisedDoor] = 1;
  cabinet.Parts[PartsItem::RaisedDoorMultiPanels] = 1;
  cabinet.Milling[MillingItem::VerticalDoorMidRailStile] = 1;
  Doors(2);
  model.Rebuild();
  const std::vector<std::string> names = MemberNames();
  const TDividedDoorTables first = tables;
  // 2 lower, 2 over the pull-outs and 2 upper doors in each of 3 sections,
  // 3 members of each kind: rails numbered on after the lower doors' ones.
  ASSERT_EQ(names.size(), 2u * 3 * 18);
  EXPECT_EQ(state.MDoorRailCount, 54);
  EXPECT_EQ(cab.MRails[std::size_t(DoorIndex(1, AreaAP))]->Child(0)->Name(), "MDoorRail36");
  model.Rebuild();
  EXPECT_EQ(MemberNames(), names);
  EXPECT_EQ(state.MDoorRailCount, 54);
  EXPECT_EQ(state.MDoorStileCount, 54);
  EXPECT_EQ(tables.MidRailOffsets, first.MidRailOffsets);
  EXPECT_EQ(tables.MidStileOffsets, first.MidStileOffsets);
  EXPECT_EQ(tables.MidRailOffsetsP, first.MidRailOffsetsP);
  EXPECT_EQ(tables.MidStileOffsetsP, first.MidStileOffsetsP);
  EXPECT_EQ(tables.MidRailCounts, first.MidRailCounts);
  EXPECT_EQ(tables.MidStileCountsP, first.MidStileCountsP);
  // Each door's rows describe the children of its groups in order.
  for (std::size_t d = 0; d < kDoorRows.size(); ++d) {
    const TDoorRow& row = kDoorRows[d];
    const bool upper = row.Kind == TDoorKind::Upper;
    const int columns = upper ? 15 : 18;
    const int column = 3 * (row.Number - 1) + row.Section;
    const double* offsets = upper ? tables.MidStileOffsetsP.data() : tables.MidStileOffsets.data();
    for (int r = 0; r < cab.MStiles[d]->ChildCount(); ++r)
      EXPECT_EQ(offsets[std::size_t(columns * r + column)], double(cab.MStiles[d]->Child(r)->Position.z));
  }
}

TEST_F(DoorRebuild, PanelCountsTheLoaderWouldRefuseStayInsideTheTables) {
  cabinet.Parts[PartsItem::RaisedDoor] = 1;
  cabinet.Parts[PartsItem::RaisedDoorMultiPanels] = 1;
  Doors(2);
  for (std::int32_t panels : {0, -5, 5, 40}) {
    SCOPED_TRACE(panels);
    cabinet.NumberPanels = panels;
    model.Rebuild();
    const int members = panels > 4 ? kMaxMidMembers : 0;
    for (std::size_t d = 0; d < kDoorRows.size(); ++d) {
      if (!cab.Panel[d]->Visible) continue;
      EXPECT_EQ(cab.MRails[d]->ChildCount(), members) << cab.Panel[d]->Name();
      if (members) ExpectEqualPanels(*cab.Panel[d], *cab.MStiles[d], false, members);
    }
    for (std::int32_t c : tables.MidStileCounts) EXPECT_LE(c, TDividedDoorTables::kRows);
    for (std::int32_t c : tables.MidRailCountsP) EXPECT_LE(c, TDividedDoorTables::kRows);
  }
}

}  // namespace
}  // namespace trevona
