// The door procedures on a hand-made layout: the worked examples, the
// gates, the glass swap, and the run-time mid members with their tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DoorFixture.h"

namespace trevona {
namespace {

using testing::ExpectEqualPanels;
using testing::LyingRect;
using testing::UprightRect;

// The tolerance shared by ExpectCube and the position checks in these door tests.
constexpr double kTol = 1e-4;

// Checks width, height and the three position coordinates, but not depth. The scoped trace puts
// the cube's name on any failure.
void ExpectCube(const scene::TCube& c, double width, double height, double x, double y, double z) {
  SCOPED_TRACE(c.Name());
  EXPECT_NEAR(c.CubeWidth, width, kTol);
  EXPECT_NEAR(c.CubeHeight, height, kTol);
  EXPECT_NEAR(c.Position.x, x, kTol);
  EXPECT_NEAR(c.Position.y, y, kTol);
  EXPECT_NEAR(c.Position.z, z, kTol);
}

struct LowerDoors : testing::DoorFixture {
  // One door in section A hung at E = 20: a share 18 wide, an opening 24
  // high centred at Y = -3, overlays 0.5, the face plane at X = 12.
  void SetUp() override {
    rec.dims[Dim::OverlayDoorWidth] = rec.dims[Dim::OverlayDoorHeight] = 0.5;
    // Record dims 38 to 41 are all set to 2.25. The raised-door tests show this value as the width
    // of every door rail and stile.
    for (int i = 38; i <= 41; ++i) rec.dims[i] = 2.25;
    rec.thk[Category::DoorFaceFrame] = 0.75;
    rec.thk[Category::DoorPanel] = 0.75;
    rec.Parts[PartsItem::DoorPanelsA] = rec.Parts[PartsItem::DoorPanelsB] = rec.Parts[PartsItem::DoorPanelsC] = 1;  // Door Panels A, B, C
    rec.Sections[0][SectionByte::LowerDoors] = 1;
    Thicknesses();
    LeftStileInnerEdge(20);
    L.FaceDepth = 24;
    L.DoorGap = 0.125;
    L.LowerDoorWidth[0] = 18;
    L.LowerOpeningHeight[0] = 24;
    // This is -3 shifted by half the difference between the face frame's top and bottom rail
    // widths. The doors here still come out centred at Y = -3, so the procedures take that
    // half-difference back off.
    L.LowerDoorCentre[0] = -3 + (double(cab.TRail->CubeWidth) - double(cab.BRail->CubeWidth)) / 2;
  }
};

TEST_F(LowerDoors, RowsFollowTheSceneFamilies) {
  for (std::size_t d = 0; d < kDoorRows.size(); ++d) {
    const TDoorRow& row = kDoorRows[d];
    EXPECT_EQ(cab.Panel[d]->Name(), "Panel" + std::string(row.Name));
    EXPECT_EQ(cab.DoorRStile[d]->Name(), "RStile" + std::string(row.Name));
    EXPECT_EQ(cab.MRails[d]->Name(), "MRails" + std::string(row.Name));
  }
}

TEST_F(LowerDoors, FlatOverlayDoor) {
  ASSERT_TRUE(RunDoorProcedure(build, "SizePanel1A"));
  // The door is the share plus an overlay on each side: 18 + 2·0.5 = 19 wide and 24 + 2·0.5 = 25
  // high. X = 12 + 0.75/2. Its left edge is at 20 + 0.5 = 20.5, so its centre is 20.5 - 9.5 = 11.
  ExpectCube(Panel(1, AreaA), 19, 25, 12.375, -3, 11);
  EXPECT_TRUE(Panel(1, AreaA).Visible);
  EXPECT_FALSE(Glass(1, AreaA).Visible);
  // Flat doors have no frame.
  TRail(1, AreaA).Visible = true;
  // The rail is made visible first, so this shows that the rail procedure itself hides it on a
  // flat door.
  ASSERT_TRUE(RunDoorProcedure(build, "SizeTRail1A"));
  EXPECT_FALSE(TRail(1, AreaA).Visible);

  rec.Sections[0][SectionByte::LowerDoors] = 2;
  Rebuild();
  // Each of the two doors is the share plus one outer overlay, 18.5 wide. Door 1 spans Z 20.5 to
  // 2. Door 2 starts a DoorGap of 0.125 further on at 1.875, so its centre is 1.875 - 9.25 =
  // -7.375.
  ExpectCube(Panel(1, AreaA), 18.5, 25, 12.375, -3, 11.25);
  ExpectCube(Panel(2, AreaA), 18.5, 25, 12.375, -3, -7.375);
  EXPECT_FALSE(Panel(3, AreaA).Visible);
  EXPECT_FALSE(Glass(3, AreaA).Visible);
}

TEST_F(LowerDoors, RaisedOverlayDoor) {
  rec.Parts[PartsItem::RaisedDoor] = 1;
  rec.thk[Category::DoorPanel] = 0.25;
  Thicknesses();
  Rebuild();
  // The panel is the door less two 2.25 members: 19 - 4.5 = 14.5 and 25 - 4.5 = 20.5. The top rail
  // sits at -3 + 12.5 - 1.125 = 8.375. The stiles sit 1.125 inside the door edges: 20.5 - 1.125 =
  // 19.375 and 1.5 + 1.125 = 2.625.
  ExpectCube(Panel(1, AreaA), 14.5, 20.5, 12.375, -3, 11);
  ExpectCube(TRail(1, AreaA), 2.25, 14.5, 12.375, 8.375, 11);
  ExpectCube(BRail(1, AreaA), 2.25, 14.5, 12.375, -14.375, 11);
  ExpectCube(LStile(1, AreaA), 2.25, 25, 12.375, -3, 19.375);
  ExpectCube(RStile(1, AreaA), 2.25, 25, 12.375, -3, 2.625);
  for (scene::TCube* c : {&TRail(1, AreaA), &BRail(1, AreaA), &LStile(1, AreaA), &RStile(1, AreaA)})
    EXPECT_TRUE(c->Visible) << c->Name();
  EXPECT_FALSE(TRail(2, AreaA).Visible);

  rec.Sections[0][SectionByte::LowerDoors] = 2;
  Rebuild();
  // With two doors, the rail spans 18.5 - 4.5 = 14. The stiles sit 1.125 inside the edges worked
  // out for the flat pair: 2 + 1.125 = 3.125, 1.875 - 1.125 = 0.75, and -16.625 + 1.125 = -15.5.
  EXPECT_NEAR(TRail(1, AreaA).CubeHeight, 14, kTol);
  EXPECT_NEAR(TRail(1, AreaA).Position.z, 11.25, kTol);
  EXPECT_NEAR(RStile(1, AreaA).Position.z, 3.125, kTol);
  EXPECT_NEAR(TRail(2, AreaA).Position.z, -7.375, kTol);
  EXPECT_NEAR(LStile(2, AreaA).Position.z, 0.75, kTol);
  EXPECT_NEAR(RStile(2, AreaA).Position.z, -15.5, kTol);

  // Count 0 hides every member; the cubes keep their last geometry.
  rec.Sections[0][SectionByte::LowerDoors] = 0;
  Rebuild();
  for (scene::TCube* c : {&Panel(1, AreaA), &TRail(1, AreaA), &LStile(2, AreaA), &Glass(1, AreaA)})
    EXPECT_FALSE(c->Visible) << c->Name();
  // Still door 2's centre from the two-door run, so hiding leaves the geometry alone.
  EXPECT_NEAR(TRail(2, AreaA).Position.z, -7.375, kTol);
}

// A door's members share the shape its panel computed; the panel, run on its
// own, sees the record and the face frame as they are now.
TEST_F(LowerDoors, MembersFollowThePanelsShapeOfThisRun) {
  rec.Parts[PartsItem::RaisedDoor] = 1;
  rec.thk[Category::DoorPanel] = 0.25;
  Thicknesses();
  Rebuild();
  EXPECT_NEAR(LStile(1, AreaA).Position.z, 19.375, kTol);
  // Moving the stile edge by 2 without a Rebuild shifts each member run afterwards by the same 2:
  // 11 to 13, and 19.375 to 21.375.
  LeftStileInnerEdge(22);
  ASSERT_TRUE(RunDoorProcedure(build, "SizePanel1A"));
  ASSERT_TRUE(RunDoorProcedure(build, "SizeLStile1A"));
  ASSERT_TRUE(RunDoorProcedure(build, "SizeTRail1A"));
  EXPECT_NEAR(Panel(1, AreaA).Position.z, 13, kTol);
  EXPECT_NEAR(LStile(1, AreaA).Position.z, 21.375, kTol);
  EXPECT_NEAR(TRail(1, AreaA).Position.z, 13, kTol);
  // A door gone since the last run is hidden by each of its procedures.
  rec.Sections[0][SectionByte::LowerDoors] = 0;
  // The count is now 0, and each procedure run alone hides its own cube from the previous run.
  for (const char* name : {"SizePanel1A", "SizeTRail1A", "SizeRStile1A"}) ASSERT_TRUE(RunDoorProcedure(build, name));
  EXPECT_FALSE(Panel(1, AreaA).Visible);
  EXPECT_FALSE(TRail(1, AreaA).Visible);
  EXPECT_FALSE(RStile(1, AreaA).Visible);
}

TEST_F(LowerDoors, InsetDoorsAreSetBackFlushWithTheFace) {
  rec.Milling[MillingItem::InsetDoors] = 1;
  rec.dims[Dim::InsetDoorPanels] = 0.125;
  L.DoorInsetDepth = 0.75;
  Rebuild();
  // The door is the share less the 0.125 inset gap on each side: 18 - 0.25 = 17.75 and 24 - 0.25 =
  // 23.75. Its left edge is at 19.875, giving centre 11. X = 11.625 puts its 0.75 depth flush with
  // the face plane, as the next check shows.
  ExpectCube(Panel(1, AreaA), 17.75, 23.75, 11.625, -3, 11);
  EXPECT_NEAR(Panel(1, AreaA).Position.x + Panel(1, AreaA).CubeDepth / 2, L.FaceDepth / 2, kTol);
}

TEST_F(LowerDoors, GlassTakesThePanelsPlaceWhenDoorPanelsIsOff) {
  // Section B gets two lower doors and a pull-out door, so one section shows both the glazed doors
  // and the door over the pull-out that is never glazed.
  rec.SectionCount = 2;
  rec.Sections[1][SectionByte::LowerDoors] = 2;
  rec.Sections[1][SectionByte::PullOutDoors] = 1;
  L.MullionA = -1;
  L.LowerDoorWidth[1] = 10;
  L.LowerOpeningHeight[1] = 20;
  L.SectionCentre[1] = -12;
  L.PullOutDoorWidth[1] = 20;
  L.PullOutDoorHeight[1] = 6;
  rec.Parts[PartsItem::DoorPanelsB] = 0;  // Door Panels B off
  for (bool raised : {false, true}) {
    rec.Parts[PartsItem::RaisedDoor] = raised;
    Rebuild();
    for (int n : {1, 2}) {
      const scene::TCube &panel = Panel(n, AreaB), &glass = Glass(n, AreaB);
      EXPECT_FALSE(panel.Visible);
      EXPECT_TRUE(glass.Visible);
      EXPECT_EQ(glass.CubeWidth, panel.CubeWidth);
      EXPECT_EQ(glass.CubeHeight, panel.CubeHeight);
      EXPECT_EQ(glass.Position, panel.Position);
      // Glass is 0.25 deep whatever the panel's thickness, while its size and position are copied
      // from the hidden panel.
      EXPECT_FLOAT_EQ(glass.CubeDepth, 0.25f);
      EXPECT_EQ(glass.Material.Front.Diffuse, cab.Glass->Material.Front.Diffuse);
      EXPECT_EQ(TRail(n, AreaB).Visible, raised);  // the frame stays round the glass
    }
    // Section A keeps its panel, and a door over the pull-outs is never glazed.
    EXPECT_TRUE(Panel(1, AreaA).Visible);
    EXPECT_FALSE(Glass(1, AreaA).Visible);
    EXPECT_TRUE(Panel(5, AreaB).Visible);
    EXPECT_FALSE(Glass(5, AreaB).Visible);
  }
  rec.Parts[PartsItem::DoorPanelsB] = 1;
  Rebuild();
  EXPECT_TRUE(Panel(1, AreaB).Visible);
  EXPECT_FALSE(Glass(1, AreaB).Visible);
}

TEST_F(LowerDoors, SectionsBAndCHangFromTheirMullions) {
  rec.SectionCount = 3;
  rec.Sections[1][SectionByte::LowerDoors] = 1;
  rec.Sections[2][SectionByte::LowerDoors] = 1;
  L.MullionA = 4;
  L.MullionB = -14;
  L.LowerDoorWidth[1] = L.LowerDoorWidth[2] = 15;
  L.LowerOpeningHeight[1] = L.LowerOpeningHeight[2] = 24;
  Rebuild();
  // Mullion Width 2: the run starts at the mullion's -Z face, the door laps it by 0.5.
  EXPECT_NEAR(UprightRect(Panel(1, AreaB)).Left(), 4 - 1 + 0.5, kTol);
  EXPECT_NEAR(UprightRect(Panel(1, AreaC)).Left(), -14 - 1 + 0.5, kTol);
  EXPECT_NEAR(UprightRect(Panel(1, AreaC)).Across, 16, kTol);
}

struct UpperAndPullOutDoors : LowerDoors {};

TEST_F(UpperAndPullOutDoors, TwoUpperOverlayDoors) {
  // E = 10, W = 14, G = 0.125, O = 0.5, H = 20, V = 0.375.
  rec.dims[Dim::OverlayDoorWidth] = 0.5;
  rec.dims[Dim::OverlayDoorHeight] = 0.375;
  rec.Parts[PartsItem::DoorPanelsPA] = 1;
  rec.Sections[0][SectionByte::UpperDoors] = 2;
  LeftStileInnerEdge(10);
  L.UpperDoorWidth[0] = 14;
  L.UpperOpeningHeight[0] = 20;
  // For upper doors the half-difference is subtracted, the opposite sign to the lower doors'
  // centre above, and the doors still land at Y = 5.
  L.UpperDoorCentre[0] = 5 - (double(cab.TRail->CubeWidth) - double(cab.BRail->CubeWidth)) / 2;
  Rebuild();
  // The pattern is the same as the lower pair: 14 + 0.5 = 14.5 wide and 20 + 2·0.375 = 20.75 high.
  // Door 1 runs from Z 10.5 to 3.25 with centre 3.25, and door 2 starts 0.125 further on.
  ExpectCube(Panel(1, AreaAP), 14.5, 20.75, 12.375, 5, 3.25);
  ExpectCube(Panel(2, AreaAP), 14.5, 20.75, 12.375, 5, -11.375);
  EXPECT_FALSE(Panel(3, AreaAP).Visible);
  // Door Panels PA off glazes them.
  rec.Parts[PartsItem::DoorPanelsPA] = 0;
  Rebuild();
  EXPECT_TRUE(Glass(2, AreaAP).Visible);
  EXPECT_FALSE(Panel(2, AreaAP).Visible);
}

TEST_F(UpperAndPullOutDoors, DoorsOverPullOuts) {
  rec.dims[Dim::OverlayDoorWidth] = 0.5;
  rec.SectionCount = 2;
  rec.Sections[1][SectionByte::PullOutDoors] = 2;
  L.SectionCentre[1] = -2;
  L.DoubleDoorSpace = 0.125;
  L.PullOutDoorWidth[1] = 14.9375;
  L.PullOutDoorHeight[1] = 20;
  L.PullOutDoorCentreY[1] = -8;
  L.DoorSizeAllowanceW = 1;
  L.DoorSizeAllowanceH = 1;
  Rebuild();
  // Each door stands half its width plus half the 0.125 double-door space from the section centre:
  // 7.71875 + 0.0625 = 7.78125. The height is 20 + the allowance of 1.
  ExpectCube(Panel(5, AreaB), 15.4375, 21, 12.375, -8, -2 + 7.78125);
  ExpectCube(Panel(6, AreaB), 15.4375, 21, 12.375, -8, -2 - 7.78125);
  // Raised, members 2.5 wide: the frame closes round a panel 16 high.
  rec.Parts[PartsItem::RaisedDoor] = 1;
  for (int i = 38; i <= 41; ++i) rec.dims[i] = 2.5;
  Thicknesses();
  rec.Sections[1][SectionByte::PullOutDoors] = 1;
  L.PullOutDoorWidth[1] = 30;
  Rebuild();
  EXPECT_FALSE(Panel(6, AreaB).Visible);
  EXPECT_FALSE(TRail(6, AreaB).Visible);
  // The door is 30 + 1 = 31 wide and 21 high. Less two 2.5 members, that gives the panel 26 by 16.
  // The rails sit at ±(10.5 - 1.25), and the left stile sits at half the panel width plus half a
  // stile from the section centre.
  ExpectCube(Panel(5, AreaB), 26, 16, 12.375, -8, -2);
  EXPECT_NEAR(TRail(5, AreaB).Position.y, -8 + 9.25, kTol);
  EXPECT_NEAR(BRail(5, AreaB).Position.y, -8 - 9.25, kTol);
  EXPECT_NEAR(LStile(5, AreaB).CubeHeight, 21, kTol);
  EXPECT_NEAR(LStile(5, AreaB).Position.z, -2 + 13 + 1.25, kTol);
}

// Raised doors with section B holding two lower doors, so mid members can come from doors 1A, 1B
// and 2B.
struct MidMembers : LowerDoors {
  void SetUp() override {
    LowerDoors::SetUp();
    rec.Parts[PartsItem::RaisedDoor] = 1;
    rec.SectionCount = 2;
    rec.Sections[1][SectionByte::LowerDoors] = 2;
    L.MullionA = -1;
    L.LowerDoorWidth[1] = 12;
    L.LowerOpeningHeight[1] = 24;
  }
  // Collects the child names row by row in kDoorRows order, each row's rails before its stiles, so
  // tests can compare whole naming sequences.
  std::vector<std::string> ChildNames() {
    std::vector<std::string> names;
    for (std::size_t d = 0; d < kDoorRows.size(); ++d)
      for (const scene::TGroup* g : {cab.MRails[d], cab.MStiles[d]})
        for (const auto& c : g->Children()) names.push_back(c->Name());
    return names;
  }
};

// Two panels give one mid rail per door. railCount is shared by every door, so the names run 0, 1
// and 2 across doors 1A, 1B and 2B, and stileCount stays 0.
TEST_F(MidMembers, TwoPanelsRailsOnlyNamedFromTheSharedCounter) {
  rec.NumberPanels = 2;
  Rebuild();
  const int d1A = Door(1, AreaA), d1B = Door(1, AreaB), d2B = Door(2, AreaB);
  ASSERT_EQ(cab.MRails[std::size_t(d1A)]->ChildCount(), 1);
  const auto& rail = static_cast<const scene::TCube&>(*cab.MRails[std::size_t(d1A)]->Child(0));
  EXPECT_EQ(rail.Name(), "MDoorRail0");
  EXPECT_EQ(cab.MRails[std::size_t(d1B)]->Child(0)->Name(), "MDoorRail1");
  EXPECT_EQ(cab.MRails[std::size_t(d2B)]->Child(0)->Name(), "MDoorRail2");
  EXPECT_EQ(railCount, 3);
  EXPECT_EQ(stileCount, 0);
  EXPECT_EQ(cab.MStiles[std::size_t(d1A)]->ChildCount(), 0);
  // At the panel's centre, as long as the top rail, as wide and thick as the template.
  EXPECT_EQ(rail.Position, (scene::TVec3f{0, 0, 0}));
  EXPECT_EQ(cab.MRails[std::size_t(d1A)]->Position, Panel(1, AreaA).Position);
  EXPECT_EQ(rail.CubeHeight, TRail(1, AreaA).CubeHeight);
  EXPECT_EQ(rail.CubeWidth, cab.MRail->CubeWidth);
  EXPECT_EQ(rail.CubeDepth, cab.MRail->CubeDepth);
  EXPECT_EQ(rail.Direction(), cab.MRail->Direction());
  EXPECT_EQ(rail.Up(), cab.MRail->Up());
  EXPECT_EQ(rail.TurnAngle(), cab.MRail->TurnAngle());
  EXPECT_EQ(rail.PitchAngle(), cab.MRail->PitchAngle());
  EXPECT_TRUE(rail.Visible);
  EXPECT_EQ(sc.Find("MDoorRail2"), cab.MRails[std::size_t(d2B)]->Child(0));
  // Door 1A writes column 0, door 1B column 1, door 2B column 4.
  EXPECT_EQ(tables.MidRailCounts[0], 1);
  EXPECT_EQ(tables.MidRailCounts[6], 1);
  EXPECT_EQ(tables.MidRailCounts[7], 1);
  EXPECT_EQ(tables.MidRailCounts[1], 0);
  EXPECT_EQ(tables.MidRailOffsets[0], 0.0);
}

// With three panels and section B off, door 1A gets a grid of two rails and two stiles. The
// vertical switch makes the rails the thinner kind, 0.001 under the template depth; otherwise the
// stiles are thinner.
TEST_F(MidMembers, GridsMakeTheCrossingKindThinner) {
  rec.NumberPanels = 3;
  rec.Sections[1][SectionByte::LowerDoors] = 0;
  rec.Parts[PartsItem::RaisedDoorMultiPanels] = 1;
  for (bool vertical : {true, false}) {
    rec.Milling[MillingItem::VerticalDoorMidRailStile] = vertical;
    Rebuild();
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"MDoorRail0", "MDoorRail1", "MDoorStile0", "MDoorStile1"}));
    const auto& rail = static_cast<const scene::TCube&>(*cab.MRails[0]->Child(0));
    const auto& stile = static_cast<const scene::TCube&>(*cab.MStiles[0]->Child(0));
    const float thin = float(double(cab.MRail->CubeDepth) - 0.001);
    EXPECT_EQ(rail.CubeDepth, vertical ? thin : cab.MRail->CubeDepth);
    EXPECT_EQ(stile.CubeDepth, vertical ? cab.MStile->CubeDepth : thin);
    EXPECT_EQ(stile.Direction(), cab.MStile->Direction());
    ExpectEqualPanels(Panel(1, AreaA), *cab.MRails[0], true, 2);
    ExpectEqualPanels(Panel(1, AreaA), *cab.MStiles[0], false, 2);
  }
}

// Flat doors and one-panel doors get no members and leave every count at zero. With two panels,
// section B's missing third door gets none either.
TEST_F(MidMembers, NoMembersForFlatDoorsOnePanelOrMissingDoors) {
  rec.NumberPanels = 4;
  rec.Parts[PartsItem::RaisedDoor] = 0;
  Rebuild();
  EXPECT_TRUE(ChildNames().empty());
  rec.Parts[PartsItem::RaisedDoor] = 1;
  rec.NumberPanels = 1;
  Rebuild();
  EXPECT_TRUE(ChildNames().empty());
  EXPECT_EQ(tables.MidRailCounts, (std::array<std::int32_t, 18>{}));
  rec.NumberPanels = 2;
  Rebuild();
  EXPECT_EQ(cab.MRails[std::size_t(Door(3, AreaB))]->ChildCount(), 0);  // section B has two doors
  EXPECT_EQ(tables.MidRailCounts[std::size_t(TDividedDoorTables::LowerCell(1, 3))], 0);
}

// Inset doors and door runs without door mullions are narrower than the
// share-plus-two-overlays the layout's panel values assume: their members are
// spaced for the door as built and stand inside it.
TEST_F(MidMembers, MembersAreSpacedForTheDoorAsBuilt) {
  rec.NumberPanels = 3;
  rec.Parts[PartsItem::RaisedDoorMultiPanels] = 1;
  for (bool inset : {false, true}) {
    rec.Milling[MillingItem::InsetDoors] = inset;
    rec.dims[Dim::InsetDoorPanels] = 0.375;
    Rebuild();
    for (auto [n, area] : {std::pair{1, AreaA}, {1, AreaB}, {2, AreaB}}) {
      SCOPED_TRACE(std::string(inset ? "inset " : "overlay ") + cab.Panel[std::size_t(Door(n, area))]->Name());
      ExpectEqualPanels(Panel(n, area), *cab.MRails[std::size_t(Door(n, area))], true, 2);
      ExpectEqualPanels(Panel(n, area), *cab.MStiles[std::size_t(Door(n, area))], false, 2);
      // The offsets recorded are the members' positions in their group.
      const int column = TDividedDoorTables::LowerColumn(kDoorRows[std::size_t(Door(n, area))].Section, n);
      // So does the division the cut list sizes the panels from.
      const TDoorDivision stiles = DoorStileDivision(rec, L, cab, Door(n, area));
      for (int row = 0; row < 2; ++row) {
        const float z = cab.MStiles[std::size_t(Door(n, area))]->Child(row)->Position.z;
        // The offset tables are laid out as 18 columns per row, so row r of a column is at index
        // 18·r + column.
        EXPECT_EQ(tables.MidStileOffsets[std::size_t(18 * row + column)], double(z));
        EXPECT_EQ(stiles.Offsets[std::size_t(row)], z);
      }
      // Three panel extents plus two mid-stile widths add back up to the panel's width.
      EXPECT_NEAR(3 * stiles.PanelExtent + 2 * rec.dims[Dim::RailStileDoorMidWidth], Panel(n, area).CubeWidth, kTol);
    }
  }
}

TEST_F(MidMembers, PanelCountOutOfRangeNeverWritesPastTheTables) {
  rec.Parts[PartsItem::RaisedDoorMultiPanels] = 1;
  // A panel count too large for the tables is clamped to kMaxMidMembers rails, and a negative
  // count gives none.
  for (std::int32_t panels : {5, 9, 2147483647}) {
    rec.NumberPanels = panels;
    Rebuild();
    EXPECT_EQ(cab.MRails[0]->ChildCount(), kMaxMidMembers) << panels;
    EXPECT_EQ(tables.MidRailCounts[0], kMaxMidMembers);
    ExpectEqualPanels(Panel(1, AreaA), *cab.MRails[0], true, kMaxMidMembers);
  }
  rec.NumberPanels = -3;
  Rebuild();
  EXPECT_TRUE(ChildNames().empty());
  // A door run twice without a reset stops at the last row of its column.
  rec.NumberPanels = 4;
  Rebuild();
  // After a rebuild with four panels, each further run of the procedure adds to the existing
  // column, up to kRows and never past it.
  ASSERT_TRUE(RunDoorProcedure(build, "AddMidRails1A"));
  EXPECT_EQ(tables.MidRailCounts[0], TDividedDoorTables::kRows);
  EXPECT_EQ(cab.MRails[0]->ChildCount(), TDividedDoorTables::kRows);
  ASSERT_TRUE(RunDoorProcedure(build, "AddMidRails1A"));
  EXPECT_EQ(tables.MidRailCounts[0], TDividedDoorTables::kRows);
  EXPECT_EQ(cab.MRails[0]->ChildCount(), TDividedDoorTables::kRows);
}

TEST_F(MidMembers, RebuildingTwiceGivesTheSameNamesAndTables) {
  rec.NumberPanels = 4;
  rec.Parts[PartsItem::RaisedDoorMultiPanels] = 1;
  rec.Sections[0][SectionByte::PullOutDoors] = 2;
  L.PullOutDoorWidth[0] = 8;
  L.PullOutDoorHeight[0] = 14;
  rec.Sections[2][SectionByte::UpperDoors] = 1;
  L.UpperDoorWidth[2] = 12;
  L.UpperOpeningHeight[2] = 12;
  Rebuild();
  const std::vector<std::string> names = ChildNames();
  const TDividedDoorTables first = tables;
  const std::int32_t rails = railCount, stiles = stileCount;
  // Three rails for each of six doors is 18.
  EXPECT_EQ(rails, 3 * 6);  // 1A, 1B, 2B, 5A, 6A, 1CP
  Rebuild();
  EXPECT_EQ(ChildNames(), names);
  EXPECT_EQ(tables.MidRailOffsets, first.MidRailOffsets);
  EXPECT_EQ(tables.MidStileOffsetsP, first.MidStileOffsetsP);
  EXPECT_EQ(tables.MidRailCounts, first.MidRailCounts);
  EXPECT_EQ(tables.MidStileCountsP, first.MidStileCountsP);
  EXPECT_EQ(railCount, rails);
  EXPECT_EQ(stileCount, stiles);
  // Door 6A writes column 15, door 1CP column 2 of the P tables.
  EXPECT_EQ(tables.MidRailCounts[5], 3);
  EXPECT_EQ(tables.MidRailCountsP[10], 3);
  // Fewer panels: row 0 is new, the later rows keep the old values.
  const double oldRow1 = tables.MidRailOffsets[18 + 0];
  rec.NumberPanels = 2;
  Rebuild();
  EXPECT_EQ(cab.MRails[0]->ChildCount(), 1);
  EXPECT_EQ(tables.MidRailOffsets[0], 0.0);
  EXPECT_EQ(tables.MidRailOffsets[18], oldRow1);
}

}  // namespace
}  // namespace trevona
