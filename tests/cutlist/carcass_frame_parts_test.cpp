// Raised back and side frames, nailers and carcass rails; the corner-45
// panels; the dado positions the inner panels record for the panels that
// carry them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>

#include "CutListRig.h"
#include "cnc/DXF.h"
#include "cutlist/CutListCommands.h"
#include "cnc/DXFForm.h"
#include "cutlist/DXFPartDrawing.h"
#include "platform/NumberText.h"

namespace trevona::testing {
namespace {

// Value-initialised milling table; tests compare against it byte for byte to prove nothing was
// written.
const TMillingPositions kNoPositions{};

struct FrameRig : CutListRig {
  // Shows a cube of the given sizes; thickness 0.75.
  static void Show(scene::TCube* cube, float height, float width) {
    // An ASSERT inside a helper returns from Show only, not from the calling test.
    ASSERT_NE(cube, nullptr);
    cube->Visible = true;
    cube->CubeHeight = height;
    cube->CubeWidth = width;
    // Depth is fixed, which is why every frame row expects Depth 0.75.
    cube->CubeDepth = 0.75f;
  }
};

// Each frame, nailer or carcass-rail member gives one row, 20.5 plus its allowance long, and one
// part file.
TEST_F(FrameRig, FrameNailerAndRailMembersTakeTheirValuesAndAllowances) {
  layout.BackTenon = 0.375;
  layout.LeftSideTenon = 0.5;
  layout.RightSideTenon = 0.625;
  layout.NailerRabbet = 0.25;
  layout.CarcassRailDado = 0.25;   // with the rabbet: 1.25 longer in all
  layout.CarcassRailRabbet = 0.375;
  // Thickness and material at these indices are set to 0.75 Oak; the expected folder Oak-0.75 and
  // the name part Oak-0-75 follow from that.
  for (int k : {5, 9, 11, 12}) {
    cabinet.thk[k] = 0.75;
    cabinet.mat[k].Set("Oak");
  }
  // Every label and file name therefore ends in 3, for example BackTRail A3 and NailerA3.
  wood.FileCount = 2;  // third cabinet of a project
  using S = TCabinetScene;
  struct Case {
    const char* code;
    scene::TCube* S::*object;
    const char* group;
    const char* kind;
    const char* label;
    const char* x;
    const char* y;
    double allowance;
  };
  // Allowances per case: back rails 0.375 (BackTenon), left side rails 0.5, right side rails
  // 0.625, nailers 0.25 (NailerRabbet), carcass rails 2 × 0.25 + 2 × 0.375 = 1.25, stiles 0.
  const Case cases[] = {
      {"BackATRail", &S::BackATRail, "Back Top Rail(s)    A", "BackFrame", "BackTRail A3", "1", "1", 0.375},
      {"BackABRail", &S::BackABRail, "Back Bottom Rail(s) A", "BackFrame", "BackBRail A3", "1", "1", 0.375},
      {"BackALStile", &S::BackALStile, "Back Left Stile(s)  A", "BackFrame", "BackLStile A3", "1", "1", 0},
      {"BackARStile", &S::BackARStile, "Back Right Stile(s) A", "BackFrame", "BackRStile A3", "1", "1", 0},
      {"BackBTRail", &S::BackBTRail, "Back Top Rail(s)    B", "BackFrame", "BackBTRail A3", "1", "1", 0.375},
      {"BackBBRail", &S::BackBBRail, "Back Bottom Rail(s) B", "BackFrame", "BackBBRail A3", "1", "1", 0.375},
      {"BackBLStile", &S::BackBLStile, "Back Left Stile(s)  B", "BackFrame", "BackBLStile A3", "1", "1", 0},
      {"BackBRStile", &S::BackBRStile, "Back Right Stile(s) B", "BackFrame", "BackBRStile A3", "1", "1", 0},
      {"LSideTRail", &S::LSideTRail, "Left Side Top Rail(s)", "SideFrame", "LSideTRail A3", "1", "0.65", 0.5},
      {"LSideBRail", &S::LSideBRail, "Left Side Bottom Rail(s)", "SideFrame", "LSideBRail A3", "1", "0.65", 0.5},
      {"LSideLStile", &S::LSideLStile, "Left Side Left Stile(s)", "SideFrame", "LSideLStile A3", "2", "1", 0},
      {"LSideRStile", &S::LSideRStile, "Left Side Right Stile(s)", "SideFrame", "LSideRStile A3", "2", "1", 0},
      {"RSideTRail", &S::RSideTRail, "Right Side Top Rail(s)", "SideFrame", "RSideTRail A3", "1", "0.65", 0.625},
      {"RSideBRail", &S::RSideBRail, "Right Side Bottom Rail(s)", "SideFrame", "RSideBRail A3", "1", "0.65", 0.625},
      {"RSideLStile", &S::RSideLStile, "Right Side Left Stile(s)", "SideFrame", "RSideLStile A3", "1", "1", 0},
      {"RSideRStile", &S::RSideRStile, "Right Side Right Stile(s)", "SideFrame", "RSideRStile A3", "1", "1", 0},
      {"NailerA", &S::NailerA, "Nailer(s)", "Nailer", "NailerA3", "1", "1", 0.25},
      {"NailerB", &S::NailerB, "Nailer(s)", "Nailer", "NailerB3", "1", "1", 0.25},
      {"FCarcRail", &S::FCarc, "Carcass Rail(s)", "Carcass Rail", "FCarcRail3", "1", "1", 1.25},
      {"RCarcRail", &S::RCarc, "Carcass Rail(s)", "Carcass Rail", "RCarcRail3", "1", "1", 1.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The pointer to member picks this case's cube out of the built scene.
    scene::TCube* cube = Scene().*(c.object);
    // Example: the left side top rail is 20.5 tall, so its row length must be 20.5 + 0.5 = 21.
    Show(cube, 20.5f, 2.25f);
    const TPartRowRecord row = EmitOne(c.code);
    EXPECT_EQ(row.PartNames, c.group);
    EXPECT_DOUBLE_EQ(row.Length, 20.5 + c.allowance);
    EXPECT_DOUBLE_EQ(row.Width, 2.25);
    EXPECT_DOUBLE_EQ(row.Depth, 0.75);
    EXPECT_EQ(row.Quantity, 1);
    ASSERT_EQ(drawing.Files.size(), 1u);
    const TRecordedFile& file = drawing.Files[0];
    EXPECT_EQ(file.Folder, "Oak-0.75");
    EXPECT_EQ(file.Name, std::string(c.code) + "-Oak-0-75-A3");
    EXPECT_EQ(file.Kind, c.kind);
    EXPECT_EQ(file.OutlineKind, TOutlineKind::Plain);
    ASSERT_EQ(file.Texts.size(), 1u);
    // Label, x and y come from the case; the other six arguments are the same for all of these
    // members.
    const std::array<std::string, 9> text{c.label, c.x, c.y, "2", "2", "2", "2", "0.5", "0"};
    EXPECT_EQ(file.Texts[0], text);
    cube->Visible = false;
    // EmitOne cleared the count and the files first, so zero here shows the member itself skipped
    // the hidden cube.
    EmitOne(c.code);
    EXPECT_EQ(wood.PartCount, 0);  // hidden: no row, no file
    EXPECT_TRUE(drawing.Files.empty());
  }
}

// The template has no raised frames; its nailer and carcass rails close
// the carcass order.
TEST_F(FrameRig, TemplateEndsWithItsNailerAndCarcassRails) {
  // A full carcass run on the unchanged template.
  driver.EmitCarcassParts();
  auto rows = Rows();
  ASSERT_GE(rows.size(), 3u);
  // Template rows must have no stile and no top or bottom frame rail.
  for (const TPartRowRecord& row : rows) {
    const std::string group = row.PartNames;
    EXPECT_TRUE(group.find("Stile") == std::string::npos && group.find("Top Rail") == std::string::npos &&
                group.find("Bottom Rail") == std::string::npos)
        << group;
  }
  const std::size_t n = rows.size();
  EXPECT_EQ(rows[n - 3].PartNames, "Nailer(s)");
  EXPECT_EQ(rows[n - 2].PartNames, "Carcass Rail(s)");
  EXPECT_EQ(rows[n - 1].PartNames, "Carcass Rail(s)");
  ASSERT_TRUE(Scene().NailerA->Visible);
  // Nailer length is height + NailerRabbet; carcass rail length is 2 × dado + height + 2 × rabbet.
  EXPECT_DOUBLE_EQ(rows[n - 3].Length, Scene().NailerA->CubeHeight + layout.NailerRabbet);
  EXPECT_DOUBLE_EQ(rows[n - 1].Length, 2 * layout.CarcassRailDado + Scene().RCarc->CubeHeight +
                                           2 * layout.CarcassRailRabbet);
  const std::size_t files = drawing.Files.size();
  ASSERT_GE(files, 3u);
  EXPECT_EQ(drawing.Files[files - 3].Name.substr(0, 8), "NailerA-");
  EXPECT_EQ(drawing.Files[files - 1].Name.substr(0, 10), "RCarcRail-");
  EXPECT_EQ(drawing.Files[files - 1].Texts.at(0)[0], "RCarcRail1");

  // A second nailer of the same size: two equal rows for the builder to merge, two files.
  const scene::TCube& a = *Scene().NailerA;
  // Show forces depth 0.75, so the depth is copied from NailerA next to make the two nailers
  // equal.
  Show(Scene().NailerB, a.CubeHeight, a.CubeWidth);
  Scene().NailerB->CubeDepth = a.CubeDepth;
  drawing.Files.clear();
  driver.EmitCarcassParts();
  rows = Rows();
  // Only one row is added rather than the list doubling, so the driver starts the part table
  // afresh on each run.
  ASSERT_EQ(rows.size(), n + 1);
  EXPECT_EQ(rows[n - 3].PartNames, "Nailer(s)");
  EXPECT_EQ(rows[n - 2].PartNames, "Nailer(s)");
  EXPECT_EQ(rows[n - 2].Length, rows[n - 3].Length);
  EXPECT_EQ(rows[n - 2].Width, rows[n - 3].Width);
  // NailerB's file sits where NailerA's was, with NailerA's one before it.
  EXPECT_EQ(drawing.Files[drawing.Files.size() - 3].Name.substr(0, 8), "NailerB-");
}

// Raised back and sides built by the model: each frame follows its panel,
// rails before stiles.
TEST_F(FrameRig, RaisedFramesFollowTheirPanelsInTheCarcassOrder) {
  // Raised back and both raised sides, then a rebuild so the model makes their frames.
  cabinet.Parts[PartsItem::RaisedCabinetBack] = cabinet.Parts[PartsItem::RaisedCabinetLeftSide] = cabinet.Parts[PartsItem::RaisedCabinetRightSide] = 1;
  cabinet.Milling[MillingItem::ToekickDetached] = 1;  // raised sides stand on a detached toekick
  Rebuild();
  driver.EmitCarcassParts();
  std::vector<std::string> groups;
  for (const TPartRowRecord& row : Rows()) groups.push_back(row.PartNames);
  // Finds the panel's row and requires the rows right after it to be exactly the frame groups, in
  // that order.
  auto follows = [&](const std::string& panel, std::vector<std::string> frame) {
    SCOPED_TRACE(panel);
    const auto at = std::find(groups.begin(), groups.end(), panel);
    ASSERT_NE(at, groups.end());
    // Checks that enough rows follow before building the slice, so the iterators stay in range.
    ASSERT_GE(groups.end() - at, static_cast<long>(frame.size()) + 1);
    EXPECT_EQ(std::vector<std::string>(at + 1, at + 1 + static_cast<long>(frame.size())), frame);
  };
  follows("Back(s)             A",
          {"Back Top Rail(s)    A", "Back Bottom Rail(s) A", "Back Left Stile(s)  A", "Back Right Stile(s) A"});
  follows("Left Side(s)",
          {"Left Side Top Rail(s)", "Left Side Bottom Rail(s)", "Left Side Left Stile(s)", "Left Side Right Stile(s)"});
  follows("Right Side(s)", {"Right Side Top Rail(s)", "Right Side Bottom Rail(s)", "Right Side Left Stile(s)",
                            "Right Side Right Stile(s)"});
  // The rails carry their tenons.
  for (const TPartRowRecord& row : Rows())
    if (std::string(row.PartNames) == "Left Side Top Rail(s)") {
      // Side rails add the side's tenon, like the 0.5 allowance in the first test.
      EXPECT_DOUBLE_EQ(row.Length, Scene().LSideTRail->CubeHeight + layout.LeftSideTenon);
    }
}

// A side-frame stile drills at its own side's hole positions, for its own
// file only: the right side and a later list drill at the cabinet's again.
TEST_F(FrameRig, SideFrameStileHolesHoldForTheirOwnFileOnly) {
  // Each side has its own hole positions in the layout, different from the drawing's 3 and 3.5.
  layout.LeftSideHoleFront = 2;
  layout.LeftSideHoleBack = 20;
  layout.RightSideHoleFront = 2.5;
  layout.RightSideHoleBack = 19;
  for (scene::TCube* cube : {Scene().LSideLStile, Scene().LSideRStile, Scene().RSideLStile, Scene().RSideRStile})
    Show(cube, 30, 2.5f);
  drawing.HoleFront = 3;
  drawing.HoleBack = 3.5;
  drawing.Files.clear();
  driver.EmitCarcassParts();
  bool sawLeft = false, sawRight = false, sawSideAfter = false;
  for (const TRecordedFile& f : drawing.Files) {
    SCOPED_TRACE(f.Name);
    // rfind at position 0 tests whether the name starts with the prefix.
    if (f.Name.rfind("LSide", 0) == 0 && f.Name.find("Stile") != std::string::npos) {
      EXPECT_EQ(f.HoleFront, 2);
      EXPECT_EQ(f.HoleBack, 20);
      sawLeft = true;
    } else if (f.Name.rfind("RSide", 0) == 0 && f.Name.find("Stile") != std::string::npos) {
      EXPECT_EQ(f.HoleFront, 2.5);
      EXPECT_EQ(f.HoleBack, 19);
      sawRight = true;
    } else {
      EXPECT_EQ(f.HoleFront, 3);
      EXPECT_EQ(f.HoleBack, 3.5);
      // A right side panel file after the left stiles that drills at 3/3.5 shows the left override
      // was undone when its file ended.
      sawSideAfter |= sawLeft && f.Name.rfind("RSide-", 0) == 0;
    }
  }
  EXPECT_TRUE(sawLeft && sawRight && sawSideAfter);
  // After the run the drawing is back at the cabinet's values.
  EXPECT_EQ(drawing.HoleFront, 3);
  EXPECT_EQ(drawing.HoleBack, 3.5);

  // The part-file writer gives the DXF component's values back the same way.
  TDXF dxf;
  dxf.Enable = false;
  dxf.HoleFront = 3;
  dxf.HoleBack = 3.5;
  TDXFForm form;
  TDXFPartDrawing writer(dxf, form, wood);
  // Same trace on the real writer: override to 2/20, the open file uses it, ending the file
  // restores 3/3.5.
  writer.SetFileHoles(2, 20);
  writer.OpenPartFile("LSideLStile-Oak-0-75-A1", "SideFrame");
  EXPECT_EQ(dxf.HoleFront, 2);
  EXPECT_EQ(dxf.HoleBack, 20);
  writer.EndPartFile();
  EXPECT_EQ(dxf.HoleFront, 3);
  EXPECT_EQ(dxf.HoleBack, 3.5);
}

// Each member writes its entries, and only those, from its own centre and
// the reference of the panel it meets.
TEST_F(FrameRig, InnerPanelsRecordTheirDadosOnTheirCarryingFaces) {
  // Expected values are a reference minus the member's centre. With centre Y 5, SideHalfHeight
  // gives 20 − 5 = 15 and DividerHalfHeight 18 − 5 = 13. With Z 3, TopHalfWidth gives 17 − 3 = 14,
  // BottomHalfWidth 16 − 3 = 13, and PartitionLeftEnd[1] gives 11 − 3 = 8.
  layout.SideHalfHeight = 20;
  layout.DividerHalfHeight = 18;
  layout.BoxDividerHalfHeight[0] = layout.BoxDividerHalfHeight[1] = 18;
  layout.TopHalfWidth = 17;
  layout.BottomHalfWidth = 16;
  layout.PartitionLeftEnd[0] = 10;
  layout.PartitionLeftEnd[1] = 11;
  layout.PartitionLeftEnd[2] = 12;
  enum Table { Shelf, Partition, TopBottom, Divider, DrawerDivider };
  struct Entry {
    Table table;
    int row, column;
    double value;
  };
  struct Case {
    const char* code;
    // Plain function pointer; the lambdas below capture nothing, so they convert to it.
    scene::TCube* (*object)(const TCabinetScene&);
    int sections;
    std::vector<Entry> want;
  };
  // Centre at Y 5, Z 3.
  const Case cases[] = {
      {"Shelve1A", [](const TCabinetScene& s) { return s.Shelf[ShelfIndex(1, AreaA)]; }, 1,
       {{Shelf, 0, 7, 15}, {Shelf, 1, 7, 15}}},
      {"Shelve2AP", [](const TCabinetScene& s) { return s.Shelf[ShelfIndex(2, AreaAP)]; }, 2,
       {{Shelf, 0, 0, 15}, {Shelf, 2, 0, 13}}},
      {"Shelve4B", [](const TCabinetScene& s) { return s.Shelf[ShelfIndex(4, AreaB)]; }, 2,
       {{Shelf, 3, 6, 13}, {Shelf, 5, 6, 15}}},
      {"Shelve1BP", [](const TCabinetScene& s) { return s.Shelf[ShelfIndex(1, AreaBP)]; }, 3,
       {{Shelf, 3, 3, 13}, {Shelf, 4, 3, 13}}},
      {"Shelve3C", [](const TCabinetScene& s) { return s.Shelf[ShelfIndex(3, AreaC)]; }, 3,
       {{Shelf, 6, 5, 13}, {Shelf, 7, 5, 15}}},
      {"PartitionA", [](const TCabinetScene& s) { return s.Partition[0]; }, 1,
       {{Partition, 0, 0, 15}, {Partition, 1, 0, 15}}},
      {"PartitionC", [](const TCabinetScene& s) { return s.Partition[2]; }, 3,
       {{Partition, 6, 0, 13}, {Partition, 7, 0, 15}}},
      {"DwPart3B", [](const TCabinetScene& s) { return s.DwPart[FamilyIndex(TFamilySpace::Lower12, 3, AreaB)]; }, 3,
       {{Partition, 3, 3, 13}, {Partition, 4, 3, 13}}},
      {"DwPart2A", [](const TCabinetScene& s) { return s.DwPart[FamilyIndex(TFamilySpace::Lower12, 2, AreaA)]; }, 2,
       {{Partition, 0, 2, 15}, {Partition, 2, 2, 13}}},
      {"Bottom", [](const TCabinetScene& s) { return s.CBott; }, 1, {{TopBottom, 0, 1, 15}, {TopBottom, 1, 1, 15}}},
      {"DividerB", [](const TCabinetScene& s) { return s.DividerB; }, 3, {{Divider, 0, 1, 14}, {Divider, 1, 1, 13}}},
      {"DivB2", [](const TCabinetScene& s) { return s.DwDiv[FamilyIndex(TFamilySpace::Lower6, 2, AreaB)]; }, 3,
       {{DrawerDivider, 0, 3, 14}, {DrawerDivider, 1, 3, 8}}},
      {"DivA1", [](const TCabinetScene& s) { return s.DwDiv[FamilyIndex(TFamilySpace::Lower6, 1, AreaA)]; }, 2,
       {{DrawerDivider, 0, 0, 14}, {DrawerDivider, 1, 0, 7}}},
  };
  // Returns a reference so each expected entry can be checked and then zeroed.
  auto at = [&](Table t, int r, int c) -> double& {
    switch (t) {
      case Shelf: return milling.ShelfDados[r][c];
      case Partition: return milling.PartitionDados[r][c];
      case TopBottom: return milling.TopBottomDados[r][c];
      case Divider: return milling.DividerDados[r][c];
      default: return milling.DrawerDividerDados[r][c];
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The section count decides which faces a member meets; for example Shelve2AP with two
    // sections writes rows 0 and 2.
    cabinet.SectionCount = static_cast<std::uint8_t>(c.sections);
    ClearMillingPositions(milling);
    scene::TCube* cube = c.object(Scene());
    ASSERT_NE(cube, nullptr);
    // Visibility and position are saved so the next case starts from the built scene.
    const bool wasVisible = cube->Visible;
    const auto wasPosition = cube->Position;
    cube->Visible = true;
    cube->Position.y = 5;
    cube->Position.z = 3;
    EmitOne(c.code);
    for (const Entry& e : c.want) {
      EXPECT_DOUBLE_EQ(at(e.table, e.row, e.column), e.value) << e.table << " " << e.row << " " << e.column;
      // Matched entries are zeroed, so the table matches the empty one only if the member wrote
      // nothing else.
      at(e.table, e.row, e.column) = 0;
    }
    EXPECT_EQ(std::memcmp(&milling, &kNoPositions, sizeof milling), 0) << "entries beyond its own";
    // Hidden: nothing recorded.
    cube->Visible = false;
    EmitOne(c.code);
    // A hidden member must leave the cleared table untouched.
    EXPECT_EQ(std::memcmp(&milling, &kNoPositions, sizeof milling), 0);
    cube->Visible = wasVisible;
    cube->Position = wasPosition;
  }
}

// The top records its dado only when DadoTop is set. Box and drawer dividers pass their notch mode
// and section to the drawing.
TEST_F(FrameRig, TopRecordsItsDadoOnlyWithDadoTopAndDividersTellTheDrawing) {
  layout.SideHalfHeight = 20;
  scene::TCube* top = Scene().CTop;
  top->Visible = true;
  // Expected dado is SideHalfHeight 20 − Y 19.5 = 0.5 on both sides.
  top->Position.y = 19.5f;
  for (int dado : {0, 1}) {
    SCOPED_TRACE(dado);
    cabinet.Milling[MillingItem::DadoTop] = static_cast<std::uint8_t>(dado);
    ClearMillingPositions(milling);
    EmitOne("Top");
    EXPECT_EQ(milling.TopBottomDados[0][0], dado ? 0.5 : 0.0);
    EXPECT_EQ(milling.TopBottomDados[1][0], dado ? 0.5 : 0.0);
    // The top writes only column 0 of each side.
    EXPECT_EQ(milling.TopBottomDados[0][1], 0.0);
    ASSERT_EQ(drawing.Files.size(), 1u);
    EXPECT_EQ(drawing.Files[0].OutlineKind, TOutlineKind::Top);
  }

  // Box divider: notched full-divider outline on the right face only;
  // drawer divider B2: drawer-divider notches, section 2 while drawn.
  for (auto [code, cube, mode, section] :
       {std::tuple{"DividerA", Scene().DividerA, 1, -1},
        std::tuple{"DivB2", Scene().DwDiv[FamilyIndex(TFamilySpace::Lower6, 2, AreaB)], 0, 2}}) {
    SCOPED_TRACE(code);
    cube->Visible = true;
    // Reset first, so the section seen in the files must come from the emitter.
    drawing.DrawerDividerSection = -1;
    EmitOne(code);
    // Box divider: notch mode 1, section −1. Drawer divider B2: mode 0, section 2. Both files of a
    // member carry the same values.
    ASSERT_EQ(drawing.Files.size(), 2u);
    EXPECT_EQ(drawing.Files[0].OutlineKind, TOutlineKind::NotchedDivider);
    EXPECT_EQ(drawing.Files[1].OutlineKind, TOutlineKind::Plain);
    for (const TRecordedFile& f : drawing.Files) {
      EXPECT_EQ(f.NotchMode, mode);
      EXPECT_EQ(f.DrawerDividerSection, section);
    }
    // Hidden again so the next member's run is not mixed with this one.
    cube->Visible = false;
  }
}

// With a top laid over the sides and neither a corner partition nor corner
// shelves, the top is the outer size and the bottom still the box's inner one.
TEST_F(FrameRig, CornerTopAndBottomAreEachMeasuredFromTheirOwnSizes) {
  // Corner-45 cabinet with a top and no top dado or rabbet, so the top sits over the sides.
  cabinet.Milling[MillingItem::Corner45] = 1;
  cabinet.Parts[PartsItem::CabinetTop] = 1;  // top
  cabinet.Milling[MillingItem::DadoTop] = cabinet.Milling[MillingItem::RabbetTop] = 0;
  for (int k : {0, 1}) {
    cabinet.thk[k] = 0.75;
    cabinet.mat[k].Set("Birch Ply");
  }
  Rebuild();
  ASSERT_TRUE(Scene().CXTop->Visible);
  ASSERT_TRUE(Scene().CXBott->Visible);
  ASSERT_FALSE(Scene().CXPartition->Visible);
  // These point into layout, so they show whatever the latest Rebuild wrote.
  const double* topPair = layout.Corner45TopDiagonal;
  const double* bottomPair = layout.Corner45BottomDiagonal;
  EXPECT_GT(topPair[0], bottomPair[0]);  // overhangs the box
  struct Case {
    const char* code;
    const double* pair;
    const char* group;
    const char* label;
  };
  // Cut from stock thinner than the model's fixed-height corner panels.
  cabinet.thk[Category::CabinetTop] = 0.5;
  // The thicknesses differ from the panels' fixed height, so the Depth check shows that Depth
  // comes from thk.
  cabinet.thk[Category::CabinetBottom] = 0.625;
  for (const Case& c : {Case{"Top45X", topPair, "Top(s)        45 Angle 2 x", "Top45 A1"},
                        Case{"Bottom45X", bottomPair, "Bottom(s)     45 Angle 2 x", "Bottom45 A1"}}) {
    SCOPED_TRACE(c.code);
    const TPartRowRecord row = EmitOne(c.code);
    EXPECT_EQ(row.PartNames, c.group);
    EXPECT_DOUBLE_EQ(row.Width, c.pair[0]);
    EXPECT_DOUBLE_EQ(row.Length, c.pair[1]);
    EXPECT_EQ(row.Depth, c.pair == topPair ? 0.5 : 0.625);  // the thickness its stock names
    ASSERT_EQ(drawing.Files.size(), 1u);
    const TRecordedFile& f = drawing.Files[0];
    EXPECT_EQ(f.Name.substr(0, f.Name.find('-')), c.code);
    EXPECT_EQ(f.OutlineKind, TOutlineKind::Corner);
    // No relief step is set for corner panels.
    EXPECT_EQ(f.StepLength, 0);
    ASSERT_EQ(f.Texts.size(), 1u);
    // The y text is width − 1; for example a width of 20 gives "19", as in the next test.
    const std::array<std::string, 9> text{c.label, "1", FloatText(c.pair[0] - 1.0), "2", "2", "2", "2", "2", "0"};
    EXPECT_EQ(f.Texts[0], text);
  }
  EXPECT_EQ(std::memcmp(&milling, &kNoPositions, sizeof milling), 0);  // nothing let into them

  // Corner shelves built by the model take the inner pair; the top, laid
  // over the sides, keeps its outer one.
  cabinet.Sections[0][SectionByte::LowerShelves] = 2;
  cabinet.Sections[0][SectionByte::LowerDrawers] = 0;  // drawer boxes would keep corner shelves out
  Rebuild();
  // The full run checks that the order and the top's width hold alongside the shelves.
  driver.EmitCarcassParts();
  int shelves = 0;
  for (const TPartRowRecord& row : Rows()) {
    const std::string group = row.PartNames;
    if (group == "Shelve(s)     45 Angle 2 x") {
      ++shelves;
      EXPECT_DOUBLE_EQ(row.Width, layout.Corner45Diagonal[0]);
      EXPECT_DOUBLE_EQ(row.Length, layout.Corner45Diagonal[1]);
    } else if (group == "Top(s)        45 Angle 2 x") {
      EXPECT_DOUBLE_EQ(row.Width, layout.Corner45TopDiagonal[0]);
    }
  }
  // Exactly the two shelves set above appear.
  EXPECT_EQ(shelves, 2);
  EXPECT_GT(layout.Corner45TopDiagonal[0], layout.Corner45Diagonal[0]);  // the shelves wrote last, the top kept its own
  // The corner top and bottom open the carcass order.
  EXPECT_EQ(Rows().at(0).PartNames, "Top(s)        45 Angle 2 x");
  EXPECT_EQ(Rows().at(1).PartNames, "Bottom(s)     45 Angle 2 x");
}

TEST_F(FrameRig, CornerPartitionAndShelvesTakeTheInnerPairWhateverTheOptions) {
  // ShelfDado and ShelfLengthTrim are nonzero, yet every row must keep the inner pair's 20 × 14.5
  // unchanged.
  layout.Corner45Diagonal[0] = 20;
  layout.Corner45Diagonal[1] = 14.5;
  layout.ShelfDado = 0.25;
  layout.ShelfLengthTrim = 0.125;
  cabinet.thk[Category::CabinetShelves] = cabinet.thk[Category::PartitionsDividers] = 0.75;
  struct Case {
    const char* code;
    scene::TExtrusionSolid* object;
    const char* group;
    const char* label;
  };
  const TCabinetScene& s = Scene();
  const Case cases[] = {
      {"Partition45X", s.CXPartition, "Partition(s)  45 Angle 2 x", "Partition45 A1"},
      {"Shelve1A45X", s.CXShelf[FamilyIndex(TFamilySpace::CXShelf8, 1, AreaA)], "Shelve(s)     45 Angle 2 x",
       "Shelve1A45 A1"},
      {"Shelve4AP45X", s.CXShelf[FamilyIndex(TFamilySpace::CXShelf8, 4, AreaAP)], "Shelve(s)     45 Angle 2 x",
       "Shelve4AP45 A1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_NE(c.object, nullptr);
    c.object->Visible = true;
    // The extrusion height gives the row's depth of 0.75.
    c.object->Height = 0.75f;
    const TPartRowRecord row = EmitOne(c.code);
    EXPECT_EQ(row.PartNames, c.group);
    EXPECT_DOUBLE_EQ(row.Width, 20);
    EXPECT_DOUBLE_EQ(row.Length, 14.5);
    EXPECT_DOUBLE_EQ(row.Depth, 0.75);
    ASSERT_EQ(drawing.Files.size(), 1u);
    ASSERT_EQ(drawing.Files[0].Texts.size(), 1u);
    EXPECT_EQ(drawing.Files[0].Texts[0][0], c.label);
    // 20 − 1, the same width-minus-one rule as the corner top.
    EXPECT_EQ(drawing.Files[0].Texts[0][2], "19");
    c.object->Visible = false;
    EmitOne(c.code);
    // A hidden corner panel adds no row.
    EXPECT_EQ(wood.PartCount, 0);
  }
}

// A back is turned to fit the sheet of its own material, not the default one.
TEST_F(FrameRig, BacksFitTheStockSheetOfTheirMaterial) {
  // The commands own a context with a report; the back is emitted through it so the material book
  // is consulted.
  TCutListCommands commands(wood, cut, fraction, cabinet, layout, Scene());
  TMaterialBook book;
  commands.Report.Materials = &book;
  cabinet.mat[Category::CabinetBack].Set("Birch Ply");
  cabinet.thk[Category::CabinetBack] = 0.25;
  fraction.RealValue = 0.25;
  fraction.FormatLength();
  // The key joins the material name and the thickness as the fraction formats it, the way the
  // book's selected entries are named.
  const std::string key = "Birch Ply-" + fraction.ReturnData;
  scene::TCube& back = *Scene().CBackB;
  back.Visible = true;
  back.CubeHeight = 30;
  back.CubeWidth = 50;
  struct Case {
    const char* sheetWidth;
    double length, width;
  };
  // With no sheet listed the back keeps length 50 and width 30. With a 60 × 120 sheet selected for
  // its material it comes out turned, 30 long and 50 wide.
  for (const Case& c : {Case{"", 50, 30}, Case{"60", 30, 50}}) {
    SCOPED_TRACE(c.sheetWidth);
    book.Selected.clear();
    book.SheetWidths.clear();
    book.SheetLengths.clear();
    // The case with an empty width leaves the book empty.
    if (*c.sheetWidth) {
      book.Selected = {key};
      book.SheetWidths = {c.sheetWidth};
      book.SheetLengths = {"120"};
    }
    wood.ClearEstimate();
    wood.PartCount = 0;
    // Counts are cleared by hand because EmitOne, which works on the rig's own context, is not
    // used here.
    wood.PlyWoodCT = wood.HardWoodCT = 0;
    EmitPart(*FindMember("BackB"), commands.Context);
    ASSERT_EQ(wood.PartCount, 1);
    EXPECT_EQ(wood.PartTable[0].Length, c.length);
    EXPECT_EQ(wood.PartTable[0].Width, c.width);
  }
}

}  // namespace
}  // namespace trevona::testing
