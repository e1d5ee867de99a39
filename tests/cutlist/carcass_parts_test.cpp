// The carcass panels: toekicks, sleepers, top, bottom, backs, sides and the
// blind panel, measured from the built face-frame template.
#include <gtest/gtest.h>

#include <string>

#include "support/SampleCabinets.h"
#include "CutListRig.h"

namespace trevona::testing {
namespace {

// The record switches the panel sizes read, by their byte in the record.
TEST(CarcassSwitches, BytesAreTheNamedItems) {
  // Each check ties a byte index, which later cases write through the named constants, to its item
  // name, so a reordered name table fails here first.
  EXPECT_EQ(kPartsItemNames[65], "Raised Cabinet Left Side");
  EXPECT_EQ(kPartsItemNames[66], "Raised Cabinet Right Side");
  EXPECT_EQ(kPartsItemNames[70], "Toekick");
  EXPECT_EQ(kMillingItemNames[1], "Back Split");
  EXPECT_EQ(kMillingItemNames[38], "Toekick Detached");
  EXPECT_EQ(kMillingItemNames[41], "Toekick Sleeper Left");
  EXPECT_EQ(kMillingItemNames[42], "Toekick Sleeper Right");
  EXPECT_EQ(kMillingItemNames[37], "Shelves Adjustable");
  EXPECT_EQ(kMillingItemNames[8], "Dado Dividers");
  EXPECT_EQ(kMillingItemNames[10], "Dado Drawer Dividers");
  EXPECT_EQ(kDimensionNames[57], "Dado Divider");
  EXPECT_EQ(kDimensionNames[69], "Dado Drawer Divider");
}

struct CarcassRig : CutListRig {
  // Cube turns a scene pointer into a reference so a case can set a cube's fields in one
  // expression; a null pointer is reported as a failed expectation.
  scene::TCube& Cube(scene::TCube* cube) {
    EXPECT_NE(cube, nullptr);
    return *cube;
  }
};

// The whole carcass family is emitted from the template as built. The rows must then hold the
// visible panels, in the listing order below, among any rows of other families.
TEST_F(CarcassRig, TemplateCarcassRowsFollowTheOrderWithExactGroupsAndFiles) {
  driver.EmitCarcassParts();
  const auto rows = Rows();
  ASSERT_FALSE(rows.empty());
  // The loop below reads drawing.Files[i] for row i. That pairing only holds while each row has
  // exactly one file, which this equality asserts.
  ASSERT_EQ(drawing.Files.size(), rows.size());
  // The template's visible panels, in the carcass order.
  struct Want {
    const char* group;
    const char* file;
    const char* kind;
    const char* label;
  };
  std::vector<Want> want;
  // Only a non-null, visible cube adds its Want. Hidden template panels are neither required nor
  // looked for, and want keeps the order of these calls.
  auto expect = [&](const scene::TCube* cube, Want w) {
    if (cube && cube->Visible) want.push_back(w);
  };
  const TCabinetScene& s = Scene();
  // Group names are compared exactly, including the run of blanks that pads the name before the
  // area letter.
  expect(s.CBackA, {"Back(s)             A", "BackA", "Back", "Back A1"});
  expect(s.CBackB, {"Back(s)             B", "BackB", "Back", "BackB A1"});
  expect(s.BPanel, {"Blind Panel(s)", "BPanel", "Blind Panel", "B Panel"});
  expect(s.CTop, {"Top(s)", "Top", "Top", "Top A1"});
  expect(s.CBott, {"Bottom(s)", "Bottom", "Bottom", "Bottom A1"});
  expect(s.LSide, {"Left Side(s)", "LSide", "LSide", "LSide A1"});
  expect(s.RSide, {"Right Side(s)", "RSide", "RSide", "RSide A1"});
  // All three toekick areas share the kind and the label "Toekick A1"; only the group and the file
  // code tell them apart.
  expect(s.TKickA, {"Toekick(s)          A", "ToekickA", "Toekick", "Toekick A1"});
  expect(s.TKickB, {"Toekick(s)          B", "ToekickB", "Toekick", "Toekick A1"});
  expect(s.TKickC, {"Toekick(s)          C", "ToekickC", "Toekick", "Toekick A1"});
  // Members of other families may sit between these; keep only ours.
  std::vector<std::size_t> ours;
  // The group names in want are distinct, so each row matches at most one Want. ours lists the
  // matching row indexes in row order, so ours[k] lines up with want[k] only if the rows follow
  // the carcass order.
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (const Want& w : want)
      if (rows[i].PartNames == w.group) ours.push_back(i);
  // An equal count, plus the group check at each index below, shows that every wanted group
  // appears once and in want's order.
  ASSERT_EQ(ours.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE(want[k].file);
    const std::size_t i = ours[k];
    EXPECT_EQ(rows[i].PartNames, want[k].group);
    EXPECT_EQ(rows[i].Label, "A1");
    const TRecordedFile& file = drawing.Files[i];
    // The text before the first '-' is the file code, and the tail from the last '-' is the
    // cabinet label. The material and thickness sit between them and are not checked here.
    EXPECT_EQ(file.Name.substr(0, file.Name.find('-')), want[k].file);
    EXPECT_EQ(file.Name.substr(file.Name.rfind('-')), "-A1");
    EXPECT_EQ(file.Kind, want[k].kind);
    EXPECT_TRUE(file.Outline);
    EXPECT_TRUE(file.Ended);
    // The blind panel's text depends on drawing.Text, so it is left to the blind panel case.
    if (std::string(want[k].file) != "BPanel") {
      ASSERT_EQ(file.Texts.size(), 1u);
      EXPECT_EQ(file.Texts[0][0], want[k].label);
    }
  }
  // The template's box has a top, a bottom and both sides.
  EXPECT_GE(want.size(), 4u);
}

// Both templates, the face-frame and the frameless one.
TEST_F(CarcassRig, DrawingOffGivesTheSameRowsAndEstimate) {
  for (const char* file : {"FFCab.dat", "FLCab.dat"}) {
    SCOPED_TRACE(file);
    // Each pass reloads the cabinet and rebuilds the scene, so nothing from the face-frame
    // template carries into the frameless one.
    cabinet = test::DataFolderCabinet(file);
    editor.SectionCount = cabinet.SectionCount;
    editor.FaceFrameFlag = cabinet.IsFaceFrame();
    Rebuild();
    context.Drawing = &drawing;
    // Files are cleared so that the count below reflects this emission only.
    drawing.Files.clear();
    driver.EmitCarcassParts();
    const auto withFiles = Rows();
    // The sums are taken after the drawn pass. The undrawn pass must leave them equal, so the
    // estimate does not depend on whether files are written.
    const double hard = wood.HardwoodSum(0), sheet = wood.SheetSum(0);
    EXPECT_FALSE(withFiles.empty());
    // The check uses at least, not equal, because some rows draw more than one file, such as split
    // backs and the two faces of a divider.
    EXPECT_GE(drawing.Files.size(), withFiles.size());
    // With no drawing attached, the same rows must still come out; only the file output is
    // dropped.
    context.Drawing = nullptr;
    driver.EmitCarcassParts();
    const auto without = Rows();
    ASSERT_EQ(withFiles.size(), without.size());
    for (std::size_t i = 0; i < without.size(); ++i) {
      EXPECT_EQ(withFiles[i].PartNames, without[i].PartNames);
      EXPECT_EQ(withFiles[i].Quantity, without[i].Quantity);
      EXPECT_EQ(withFiles[i].Length, without[i].Length);
      EXPECT_EQ(withFiles[i].Width, without[i].Width);
    }
    EXPECT_EQ(wood.HardwoodSum(0), hard);
    EXPECT_EQ(wood.SheetSum(0), sheet);
  }
}

TEST_F(CarcassRig, TopAndBottomTakeTheirJointsAndTheFaceRabbet) {
  Cube(Scene().CTop).Visible = true;
  Cube(Scene().CBott).Visible = true;
  layout.TopRabbet = 0.375;
  layout.TopDado = 0.25;
  layout.BottomDado = 0.125;
  layout.FaceRabbet = 0.5;
  const double topH = Scene().CTop->CubeHeight, topW = Scene().CTop->CubeWidth;
  const double botH = Scene().CBott->CubeHeight, botW = Scene().CBott->CubeWidth;
  TPartRowRecord top = EmitOne("Top");
  // Traced: the top's length is its height plus 0.75 plus the 0.5 FaceRabbet, and its width is its
  // width plus 0.5.
  EXPECT_EQ(top.Length, 0.75 + topH + 0.5);
  EXPECT_EQ(top.Width, topW + 0.5);
  ASSERT_EQ(drawing.Files.size(), 1u);
  EXPECT_EQ(drawing.Files[0].Texts[0][2], "2");
  TPartRowRecord bottom = EmitOne("Bottom");
  // The bottom gains 0.25 in length, which is twice BottomDado of 0.125. Its width takes the same
  // 0.5 FaceRabbet as the top.
  EXPECT_EQ(bottom.Length, 0.25 + botH);
  EXPECT_EQ(bottom.Width, botW + 0.5);
}

TEST_F(CarcassRig, BackALetsInItsEndsOnlyUnderATop) {
  Cube(Scene().CBackA).Visible = true;
  scene::TCube& back = Cube(Scene().CBackA);
  back.CubeHeight = 30;
  back.CubeWidth = 20;
  // Every other back joint is zeroed, so only BackRabbetFull and BackRabbetNoTop move the sizes in
  // the first cases.
  layout.BackRabbetHalf = layout.BackDado = layout.BackDadoNoTop = 0;
  layout.BackTenon = layout.BackPanelGroove = layout.BackSlack = 0;
  layout.BackRabbetFull = 0.25;
  struct Case {
    double noTop;
    double length;
  } cases[] = {{0.0, 30.5}, {0.25, 30.25}};
  for (const Case& k : cases) {
    layout.BackRabbetNoTop = k.noTop;
    const TPartRowRecord row = EmitOne("BackA");
    EXPECT_EQ(row.Length, k.length);
    EXPECT_EQ(row.Width, 20.5);
  }
  // A raised back gets the tenons and loses the groove and the slack.
  layout.BackRabbetFull = 0;
  layout.BackRabbetNoTop = 0;
  layout.BackTenon = 0.75;
  layout.BackPanelGroove = 0.25;
  layout.BackSlack = 0.125;
  const TPartRowRecord raised = EmitOne("BackA");
  // With both rabbets zeroed, 30.5 is 30 + 0.75 − 0.25 and 20.625 is 20 + 0.75 − 0.125.
  EXPECT_EQ(raised.Length, 30.5);
  EXPECT_EQ(raised.Width, 20.625);
}

// Both halves of a split back are cut and nested, back B's as well.
TEST_F(CarcassRig, SplitBacksAreTwoHalvesOnOneRowAndTwoFiles) {
  for (const char* code : {"BackA", "BackB"}) {
    SCOPED_TRACE(code);
    // The letter is the fifth character of the code, 'A' or 'B'. It is used below in the split
    // file names.
    const char letter = code[4];
    scene::TCube& back = Cube(std::string(code) == "BackA" ? Scene().CBackA : Scene().CBackB);
    back.Visible = true;
    back.CubeHeight = 30;
    back.CubeWidth = 22;
    // The whole back is emitted first to record the file name's tail past the five-character code,
    // which the split names must keep.
    cabinet.Milling[MillingItem::BackSplit] = 0;
    const TPartRowRecord whole = EmitOne(code);
    ASSERT_EQ(drawing.Files.size(), 1u);
    const std::string rest = drawing.Files[0].Name.substr(5);  // material, thickness, cabinet
    cabinet.Milling[MillingItem::BackSplit] = 1;
    // EmitOne starts from an empty file list. The size checks after consecutive calls, 1 and then
    // 2, show this.
    const TPartRowRecord split = EmitOne(code);
    EXPECT_EQ(whole.Quantity, 1);
    EXPECT_EQ(split.Quantity, 2);
    // A split is one row with quantity 2 and half the width; the length is unchanged.
    EXPECT_EQ(split.Width, whole.Width / 2);
    EXPECT_EQ(split.Length, whole.Length);
    ASSERT_EQ(drawing.Files.size(), 2u);
    for (int n = 0; n < 2; ++n) {
      // Each half's file puts its number before the letter, for example "Back1A" then "Back2A",
      // followed by the whole back's tail. Both halves keep the unsplit label.
      EXPECT_EQ(drawing.Files[n].Name, "Back" + std::to_string(n + 1) + letter + rest);
      EXPECT_EQ(drawing.Files[n].Texts.at(0)[0], letter == 'A' ? "Back A1" : "BackB A1");
    }
  }
}

TEST_F(CarcassRig, SheetGoodsBackWiderThanTheSheetIsTurned) {
  cabinet.mat[Category::CabinetBack].Set("Birch Ply");
  scene::TCube& back = Cube(Scene().CBackB);
  back.Visible = true;
  back.CubeHeight = 30;
  back.CubeWidth = 60;
  // With sheet goods, a 30 × 60 back comes out as length 60 and width 30. With Oak, as rough
  // lumber, it stays 30 × 60.
  const TPartRowRecord turned = EmitOne("BackB");
  EXPECT_EQ(turned.Length, 60);
  EXPECT_EQ(turned.Width, 30);
  ASSERT_EQ(drawing.Files.size(), 1u);
  EXPECT_EQ(drawing.Files[0].Name.substr(0, 15), "BackB-Birch Ply");
  // Rough lumber keeps its sizes.
  cabinet.mat[Category::CabinetBack].Set("Oak");
  const TPartRowRecord kept = EmitOne("BackB");
  EXPECT_EQ(kept.Length, 30);
  EXPECT_EQ(kept.Width, 60);
}

TEST_F(CarcassRig, SleepersOnlyForADetachedToekick) {
  Cube(Scene().LSleep).Visible = true;
  Cube(Scene().RSleep).Visible = true;
  // With the toekick attached, each sleeper gives a row of quantity 0 and draws no file. Once
  // ToekickDetached is set, each sleeper is named and drawn.
  cabinet.Milling[MillingItem::ToekickDetached] = 0;
  EXPECT_EQ(EmitOne("LSleeper").Quantity, 0);
  EXPECT_EQ(EmitOne("RSleeper").Quantity, 0);
  EXPECT_TRUE(drawing.Files.empty());
  cabinet.Milling[MillingItem::ToekickDetached] = 1;
  EXPECT_EQ(EmitOne("LSleeper").PartNames, "Left Sleeper(s)");
  EXPECT_EQ(drawing.Files.at(0).Texts.at(0)[0], "LSleep A1");
  EXPECT_EQ(EmitOne("RSleeper").PartNames, "Right Sleeper(s)");
  EXPECT_EQ(drawing.Files.at(0).Texts.at(0)[0], "RSleep A1");
}

TEST_F(CarcassRig, ToekickAAddsTheNotchFillerOnly) {
  scene::TCube& kick = Cube(Scene().TKickA);
  kick.Visible = true;
  kick.CubeWidth = 4;
  scene::TCube& filler = Cube(Scene().NTKick);
  filler.CubeWidth = 1.5;
  filler.Visible = false;
  // The notch filler widens toekick A only while it is visible: 4 alone, or 4 + 1.5 = 5.5. Toekick
  // B keeps its own 4.
  EXPECT_EQ(EmitOne("ToekickA").Width, 4);
  filler.Visible = true;
  EXPECT_EQ(EmitOne("ToekickA").Width, 5.5);
  scene::TCube& kickB = Cube(Scene().TKickB);
  kickB.Visible = true;
  kickB.CubeWidth = 4;
  EXPECT_EQ(EmitOne("ToekickB").Width, 4);
  // Toekick B's file carries the same "Toekick A1" label as A's.
  EXPECT_EQ(drawing.Files.at(0).Texts.at(0)[0], "Toekick A1");
}

// Side length by raised frame, toekick, detached toekick and the opposite
// sleeper switch (the left side reads the right one, and the reverse); a
// piece below the side counts only while the model shows it.
TEST_F(CarcassRig, SideLengthFollowsFrameAndToekick) {
  const TCabinetScene& s = Scene();
  for (scene::TCube* c : {s.LSide, s.RSide}) {
    Cube(c).Visible = true;
    Cube(c).CubeHeight = 30;
    Cube(c).CubeWidth = 22;
  }
  // Each sleeper cube has its own width, so the expected length shows which one was added. For
  // example, the toekick case gives 30 + 4 on the left and 30 + 4.5 on the right. The sleeper case
  // gives 30 + 3 and 30 + 3.5.
  Cube(s.LSleep).CubeWidth = 4;
  Cube(s.RSleep).CubeWidth = 4.5;
  Cube(s.LSleepA).CubeWidth = 3;
  Cube(s.RSleepA).CubeWidth = 3.5;
  layout.FaceRabbet = 0.25;
  layout.LeftSideTenon = layout.RightSideTenon = 0.75;
  layout.LeftSidePanelGroove = layout.RightSidePanelGroove = 0.25;
  layout.LeftSideSlack = layout.RightSideSlack = 0.125;
  // left and right are the expected side lengths. width is the expected width, where 22.25 is 22
  // plus FaceRabbet 0.25.
  struct Case {
    const char* name;
    bool raised, toekick, detached, sleeper;
    double left, right;  // lengths
    double width;
    bool shown = true;  // the sleepers and fillers
  } cases[] = {
      {"plain", false, false, false, false, 30, 30, 22.25},
      {"toekick", false, true, false, false, 34, 34.5, 22.25},
      {"detached", false, true, true, false, 30, 30, 22.25},
      {"sleeper", false, true, false, true, 33, 33.5, 22.25},
      {"detached sleeper", false, true, true, true, 33, 33.5, 22.25},
      {"raised", true, true, false, true, 30.5, 30.5, 22.875},
      {"toekick, hidden sleepers", false, true, false, false, 30, 30, 22.25, false},
      {"detached sleeper, hidden filler", false, true, true, true, 30, 30, 22.25, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // shown hides or shows all four sleeper and filler cubes together. In the hidden cases the
    // added piece drops out and both lengths fall back to 30.
    for (scene::TCube* c : {s.LSleep, s.RSleep, s.LSleepA, s.RSleepA}) Cube(c).Visible = k.shown;
    cabinet.Parts[PartsItem::RaisedCabinetLeftSide] = cabinet.Parts[PartsItem::RaisedCabinetRightSide] = k.raised;
    cabinet.Parts[PartsItem::Toekick] = k.toekick;
    cabinet.Milling[MillingItem::ToekickDetached] = k.detached;
    // Both sleeper switches are cleared, then only the right one is set before the left side is
    // emitted, because the left side reads the opposite switch.
    cabinet.Milling[MillingItem::ToekickSleeperLeft] = cabinet.Milling[MillingItem::ToekickSleeperRight] = 0;
    cabinet.Milling[MillingItem::ToekickSleeperRight] = k.sleeper;
    TPartRowRecord left = EmitOne("LSide");
    EXPECT_EQ(left.Length, k.left);
    EXPECT_EQ(left.Width, k.width);
    EXPECT_EQ(drawing.Files.at(0).Texts.at(0)[1], "6");
    // Notched for the kick only where it reaches down to the floor.
    const bool reaches = !k.raised && k.left != 30;
    EXPECT_EQ(drawing.Files.at(0).OutlineKind, reaches ? TOutlineKind::LeftSide : TOutlineKind::Plain);
    cabinet.Milling[MillingItem::ToekickSleeperRight] = 0;
    cabinet.Milling[MillingItem::ToekickSleeperLeft] = k.sleeper;
    TPartRowRecord right = EmitOne("RSide");
    EXPECT_EQ(right.Length, k.right);
    EXPECT_EQ(right.Width, k.width);
    EXPECT_EQ(drawing.Files.at(0).Texts.at(0)[1], "1");
    EXPECT_EQ(drawing.Files.at(0).OutlineKind, reaches ? TOutlineKind::RightSide : TOutlineKind::Plain);
  }
}

// The corner-45 partition dividers: a row of the dividers' stock at the size
// the model shows, one plain file each with nothing let into it; one of no
// height is left out and named, not cut.
TEST_F(CarcassRig, PartitionDividersAreRowsOfTheDividersStock) {
  cabinet.mat[Category::PartitionsDividers].Set("Maple ply");
  cabinet.thk[Category::PartitionsDividers] = 0.5;
  for (auto [code, cube] : {std::pair{"PartDivA", Scene().PartDivA}, std::pair{"PartDivB", Scene().PartDivB}}) {
    SCOPED_TRACE(code);
    Cube(cube).Visible = true;
    // 14.4375 and 20.96875 are exact binary fractions (7/16 and 31/32 over whole numbers). The
    // float fields therefore hold them exactly, and the double EXPECT_EQ checks below can pass.
    Cube(cube).CubeHeight = 14.4375f;
    Cube(cube).CubeWidth = 20.96875f;
    Cube(cube).CubeDepth = 0.5f;
    const TPartRowRecord row = EmitOne(code);
    EXPECT_EQ(row.PartNames, "Partition Divider(s)");
    EXPECT_EQ(row.Length, 14.4375);
    EXPECT_EQ(row.Width, 20.96875);
    EXPECT_EQ(row.Depth, 0.5);
    // rfind at position 0 returning 0 is a prefix test: the stock text must begin with the
    // dividers' material.
    EXPECT_EQ(row.TextStock.rfind("Maple ply-", 0), 0u) << row.TextStock;
    ASSERT_EQ(drawing.Files.size(), 1u);
    const TRecordedFile& f = drawing.Files[0];
    // In the file name the 0.5 thickness is written as "0-5", while the folder keeps "0.5".
    EXPECT_EQ(f.Name, std::string(code) + "-Maple ply-0-5-A1");
    EXPECT_EQ(f.Folder, "Maple ply-0.5");
    EXPECT_EQ(f.OutlineKind, TOutlineKind::Plain);
    EXPECT_TRUE(f.Mills.empty());
    EXPECT_EQ(f.Texts.at(0)[0], std::string(code) + " A1");

    // At zero height the divider gives quantity 0 and no file, and its group and label go to the
    // LeftOut list. The cube is hidden afterwards so the next divider's pass sees only itself.
    Cube(cube).CubeHeight = 0;
    EXPECT_EQ(EmitOne(code).Quantity, 0);
    EXPECT_TRUE(drawing.Files.empty());
    EXPECT_EQ(wood.LeftOut, std::vector<std::string>{"Partition Divider(s) A1"});
    Cube(cube).Visible = false;
  }
}

TEST_F(CarcassRig, BlindPanelLabelFollowsTheUsersTextSwitch) {
  Cube(Scene().BPanel).Visible = true;
  // With the text switch off, the blind panel's file carries no text at all. With it on, the file
  // gets exactly one label.
  drawing.Text = false;
  EmitOne("BPanel");
  ASSERT_EQ(drawing.Files.size(), 1u);
  EXPECT_TRUE(drawing.Files[0].Texts.empty());
  drawing.Text = true;
  EmitOne("BPanel");
  ASSERT_EQ(drawing.Files.at(0).Texts.size(), 1u);
  const auto& t = drawing.Files[0].Texts[0];
  EXPECT_EQ(t[0], "B Panel");
  EXPECT_EQ(t[1], "10");
  EXPECT_EQ(t[2], "10");
  EXPECT_EQ(t[7], "2");
}

TEST_F(CarcassRig, PartitionsAreLetInAtBothEnds) {
  layout.PartitionDado = 0.25;
  struct Case {
    scene::TCube* cube;
    const char* code;
    const char* group;
    const char* file;
    const char* label;
  } cases[] = {
      {Scene().Partition[0], "PartitionA", "Partition(s)        A", "PartitionA", "PartA A1"},
      {Scene().Partition[2], "PartitionC", "Partition(s)        C", "PartitionC", "PartC A1"},
      {Scene().DwPart[std::size_t(FamilyIndex(TFamilySpace::Lower12, 1, AreaA))], "DwPart1A",
       "Drawer Partition(s) A", "Dw Part1A", "DwPartA A1"},
      {Scene().DwPart[std::size_t(FamilyIndex(TFamilySpace::Lower12, 4, AreaC))], "DwPart4C",
       "Drawer Partition(s) C", "Dw Part4C", "DwPartC A1"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    scene::TCube& cube = Cube(k.cube);
    cube.Visible = true;
    cube.CubeHeight = 22;
    cube.CubeWidth = 21;
    const TPartRowRecord row = EmitOne(k.code);
    EXPECT_EQ(row.PartNames, k.group);
    // Traced: a height of 22 plus PartitionDado 0.25 at each end gives 22.5, while the width stays
    // 21.
    EXPECT_EQ(row.Length, 22.5);
    EXPECT_EQ(row.Width, 21);
    ASSERT_EQ(drawing.Files.size(), 1u);
    const TRecordedFile& file = drawing.Files[0];
    // Drawer partitions are filed as "Dw Part" with a blank before the number, unlike their code
    // "DwPart".
    EXPECT_EQ(file.Name.substr(0, file.Name.find('-')), k.file);
    EXPECT_EQ(file.Kind, "DividerPartition");
    EXPECT_EQ(file.Texts.at(0)[0], k.label);
  }
}

TEST_F(CarcassRig, ShelvesTakeTheirDadosLessTheAdjustableTrims) {
  struct Case {
    int n;
    TArea area;
    const char* code;
    const char* group;
    const char* label;
  } cases[] = {
      {1, AreaA, "Shelve1A", "Shelve(s)           A", "ShelveA A1"},
      {4, AreaC, "Shelve4C", "Shelve(s)           C", "ShelveC A1"},
      {2, AreaBP, "Shelve2BP", "Shelve(s)           BP", "ShelveB A1"},
  };
  layout.ShelfDado = 0.25;
  layout.ShelfLengthTrim = 0.125;
  layout.ShelfWidthTrim = 1;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    scene::TCube& cube = Cube(Scene().Shelf[std::size_t(ShelfIndex(k.n, k.area))]);
    cube.Visible = true;
    cube.CubeHeight = 22;
    cube.CubeWidth = 11;
    const TPartRowRecord row = EmitOne(k.code);
    EXPECT_EQ(row.PartNames, k.group);
    // Traced: 22 + 2 × 0.25 − 0.125 = 22.375 for the length, and 11 − 1 = 10 for the width.
    EXPECT_EQ(row.Length, 22.375);
    EXPECT_EQ(row.Width, 10);
    ASSERT_EQ(drawing.Files.size(), 1u);
    EXPECT_EQ(drawing.Files[0].Name.substr(0, drawing.Files[0].Name.find('-')), k.code);
    EXPECT_EQ(drawing.Files[0].Kind, "Shelve");
    // The BP shelf files under "ShelveB", not "ShelveBP".
    EXPECT_EQ(drawing.Files[0].Texts.at(0)[0], k.label);
  }
}

// A divider is one row but two drawings: the right face first, as the
// reverse-side copy, then the left face.
TEST_F(CarcassRig, DividersGiveOneRowAndAFilePerFace) {
  layout.DividerDado = 0.5;
  layout.DrawerDividerDado = 0.25;
  struct Case {
    scene::TCube* cube;
    const char* code;
    const char* group;
    double length;
    const char* files[2];
    const char* labels[2];
    const char* y[2];
  } cases[] = {
      {Scene().DividerA, "DividerA", "Divider(s)", 30.5, {"DividerARS", "DividerALS"}, {"ARSDiv A1", "ALSDiv A1R"},
       {"1", "3"}},
      {Scene().DividerB, "DividerB", "Divider(s)", 30.5, {"DividerBRS", "DividerBLS"}, {"BRSDiv A1", "BLSDiv A1R"},
       {"1", "3"}},
      {Scene().DwDiv[std::size_t(FamilyIndex(TFamilySpace::Lower6, 1, AreaA))], "DivA1", "Drawer Divider(s)   AP",
       30.25, {"DivARS1", "DivALS1"}, {"Div A1", "Div A1R"}, {"3", "3"}},
      {Scene().DwDiv[std::size_t(FamilyIndex(TFamilySpace::Lower6, 2, AreaC))], "DivC2", "Drawer Divider(s)   CP",
       30.25, {"DivCRS2", "DivCLS2"}, {"Div A1", "Div A1R"}, {"3", "3"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    scene::TCube& cube = Cube(k.cube);
    cube.Visible = true;
    cube.CubeHeight = 30;
    // drawing.Text is off before the emission, yet each face file gets one label. Afterwards
    // drawing.Text and drawing.Flip are back off, so the emission restores these shared switches.
    drawing.Text = false;
    const TPartRowRecord row = EmitOne(k.code);
    // PartCount stays at 1: the two faces are two drawings of a single row.
    EXPECT_EQ(wood.PartCount, 1);
    EXPECT_EQ(row.PartNames, k.group);
    // The length is the height plus the dado once: 30 + 0.5 for a box divider, and 30 + 0.25 for a
    // drawer divider.
    EXPECT_EQ(row.Length, k.length);
    ASSERT_EQ(drawing.Files.size(), 2u);
    for (int f = 0; f < 2; ++f) {
      const TRecordedFile& file = drawing.Files[std::size_t(f)];
      EXPECT_EQ(file.Name.substr(0, file.Name.find('-')), k.files[f]);
      // Only the first file, the right face, is flipped.
      EXPECT_EQ(file.Flip, f == 0);
      EXPECT_EQ(file.Kind, "DividerPartition");
      ASSERT_EQ(file.Texts.size(), 1u);
      EXPECT_EQ(file.Texts[0][0], k.labels[f]);
      EXPECT_EQ(file.Texts[0][2], k.y[f]);
    }
    EXPECT_FALSE(drawing.Text);
    EXPECT_FALSE(drawing.Flip);
  }
}

// Frameless panels let into blind dados get a relief step as long as the
// dado is deep; face-frame dados run through and adjustable shelves rest on
// pins, so neither gets one. The step never outlives the part.
TEST_F(CarcassRig, FramelessReliefStepsFollowTheDado) {
  cabinet.thk[Machining::BlindEndPoint] = 1.5;
  layout.TopRabbet = 0;
  layout.TopDado = 0.25;
  layout.BottomDado = 0.375;
  layout.PartitionDado = 0.125;
  layout.ShelfDado = 0.3;
  scene::TCube* shelf = Scene().Shelf[std::size_t(ShelfIndex(1, AreaA))];
  for (scene::TCube* c : {Scene().CTop, Scene().CBott, Scene().Partition[0], shelf}) Cube(c).Visible = true;
  struct Case {
    const char* name;
    bool faceFrame, adjustable, topRabbet;
    double depth, top, bottom, partition, shelf;
  } cases[] = {
      {"frameless", false, false, false, 1.5, 0.25, 0.375, 0.125, 0.3},
      {"frameless rabbeted top", false, false, true, 1.5, 0.375, 0.375, 0.125, 0.3},
      {"frameless adjustable", false, true, false, 1.5, 0.25, 0.375, 0.125, 0},
      {"face frame", true, false, false, 0, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Frameless cases get a step as long as each member's dado. The rabbeted top takes 0.375 in
    // place of TopDado 0.25, and the adjustable shelf takes none. The face-frame case has no steps
    // at all.
    cabinet.Parts[kFaceFrameCabinetByte] = k.faceFrame;
    cabinet.Milling[MillingItem::ShelvesAdjustable] = k.adjustable;
    layout.TopRabbet = k.topRabbet ? 0.375 : 0;
    const std::pair<const char*, double> members[] = {
        {"Top", k.top}, {"Bottom", k.bottom}, {"PartitionA", k.partition}, {"Shelve1A", k.shelf}};
    for (const auto& [code, length] : members) {
      SCOPED_TRACE(code);
      EmitOne(code);
      ASSERT_EQ(drawing.Files.size(), 1u);
      EXPECT_EQ(drawing.Files[0].StepLength, length);
      // The step depth is BlindEndPoint 1.5 wherever a step exists, and 0 otherwise.
      EXPECT_EQ(drawing.Files[0].StepDepth, length != 0 ? k.depth : 0);
      // The step values live only on each file. The drawing's own step fields are back to 0 after
      // each emission.
      EXPECT_EQ(drawing.StepLength, 0);
      EXPECT_EQ(drawing.StepDepth, 0);
    }
  }
}

// A frameless divider whose dado is switched off butts flat: no relief
// notch at its front corners.
TEST_F(CarcassRig, FramelessDividerStepsOnlyWithTheirDado) {
  cabinet.thk[Machining::BlindEndPoint] = 1.5;
  cabinet.dims[Dim::DadoDivider] = 0.25;
  cabinet.dims[Dim::DadoDrawerDivider] = 0.375;
  Cube(Scene().DividerA).Visible = true;
  Cube(Scene().DwDiv[std::size_t(FamilyIndex(TFamilySpace::Lower6, 1, AreaA))]).Visible = true;
  struct Case {
    const char* name;
    bool faceFrame, dado, top, rail;
    double start, end;  // step lengths of the box divider; the drawer divider's are 1.5 times
  } cases[] = {
      {"dado, top", false, true, true, false, 0.25, 0.25},
      {"dado, top, front rail", false, true, true, true, 0.25, 0},
      {"dado, no top", false, true, false, false, 0.25, 0},
      {"no dado", false, false, true, false, 0, 0},
      {"face frame", true, true, true, false, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    cabinet.Parts[kFaceFrameCabinetByte] = k.faceFrame;
    // The start step is the divider's dado: 0.25, or 0.375 (1.5 × 0.25) for the drawer divider.
    // The end step needs a visible top and no front rail.
    cabinet.Milling[MillingItem::DadoDividers] = cabinet.Milling[MillingItem::DadoDrawerDividers] = k.dado;
    Cube(Scene().CTop).Visible = k.top;
    Cube(Scene().FCarc).Visible = k.rail;
    for (const auto& [code, scale] : {std::pair{"DividerA", 1.0}, std::pair{"DivA1", 1.5}}) {
      SCOPED_TRACE(code);
      EmitOne(code);
      ASSERT_EQ(drawing.Files.size(), 2u);
      for (const TRecordedFile& file : drawing.Files) {
        EXPECT_EQ(file.StepLength, k.start * scale);
        EXPECT_EQ(file.EndLength, k.end * scale);
      }
      // As with the other steps, the drawing-level fields are back to 0 once the emission returns.
      EXPECT_EQ(drawing.StepLength, 0);
      EXPECT_EQ(drawing.EndLength, 0);
    }
  }
}

TEST_F(CarcassRig, HalfDadoBottomIsOneRowAndTwoDrawings) {
  Cube(Scene().CBott).Visible = true;
  // Without the switch the bottom draws one file, whose name is kept to compare with the half-dado
  // pair.
  cabinet.Milling[MillingSwitch::FiftyPercentDado] = 0;
  EmitOne("Bottom");
  ASSERT_EQ(drawing.Files.size(), 1u);
  const std::string name = drawing.Files[0].Name;
  EXPECT_EQ(drawing.Files[0].Texts.at(0)[0], "Bottom A1");
  cabinet.Milling[MillingSwitch::FiftyPercentDado] = 1;
  EmitOne("Bottom");
  // With the switch on, it is still one row. The same name is drawn twice: first unflipped with a
  // "Rev" label, then flipped with the plain label.
  EXPECT_EQ(wood.PartCount, 1);
  ASSERT_EQ(drawing.Files.size(), 2u);
  EXPECT_EQ(drawing.Files[0].Name, name);
  EXPECT_FALSE(drawing.Files[0].Flip);
  EXPECT_EQ(drawing.Files[0].Texts.at(0)[0], "Bottom A1 Rev");
  EXPECT_EQ(drawing.Files[1].Name, name);
  EXPECT_TRUE(drawing.Files[1].Flip);
  EXPECT_EQ(drawing.Files[1].Texts.at(0)[0], "Bottom A1");
}

}  // namespace
}  // namespace trevona::testing
