/*
 * Unit tests of the drawer-part emitter, run on a CutListRig. Each case either makes chosen cubes
 * of the scene's drawer families visible at given sizes, or rebuilds a cabinet record into the
 * layout. It then calls driver.EmitDrawerParts and checks the rows, drawing files, left-out names
 * and milling slide entries. Cube visibility carries over from one run to the next inside a test,
 * so HideDrawers comes before Show whenever only the shown cubes should yield rows. Allowances
 * such as tenons, grooves, dados and rabbets are set straight on the layout or are derived by
 * Rebuild from the cabinet record.
 */
#include <gtest/gtest.h>

#include "CutListRig.h"
#include "cnc/MillingPositions.h"
#include "cutlist/CutListDriver.h"

namespace trevona::testing {
namespace {

struct DrawerRig : CutListRig {
  // The family is a pointer to one of the 21-slot cube arrays, and DrawerIndex picks the slot. The
  // across value goes into CubeHeight, which the emitter turns into the row's length.
  scene::TCube* Show(std::array<scene::TCube*, 21> TCabinetScene::*family, int n, TArea area, float across,
                     float high, float thick) {
    scene::TCube* cube = (Scene().*family)[std::size_t(DrawerIndex(n, area))];
    cube->Visible = true;
    cube->CubeHeight = across;
    cube->CubeWidth = high;
    cube->CubeDepth = thick;
    return cube;
  }
  // This hides every slot of all ten drawer families, including the frame members, so leftovers
  // from earlier cases produce no rows.
  void HideDrawers() {
    for (auto family : {&TCabinetScene::DrawerFace, &TCabinetScene::Front, &TCabinetScene::Back,
                        &TCabinetScene::DrawerLSide, &TCabinetScene::DrawerRSide, &TCabinetScene::Bott,
                        &TCabinetScene::TFRail, &TCabinetScene::BFRail, &TCabinetScene::RFStile,
                        &TCabinetScene::LFStile})
      for (scene::TCube* cube : Scene().*family) cube->Visible = false;
  }
};

TEST_F(DrawerRig, FaceAndBottomAllowances) {
  struct Case {
    const char* what;
    bool bottom;
    double a, b, c;  // face: tenon, panel groove, slack; bottom: front, back, side dado
    float across, high;
    double length, width;
  } cases[] = {
      {"plain face", false, 0, 0, 0, 15, 6, 15, 6},
      {"raised, space balls", false, 0.75, 0.125, 0.125, 12, 3, 12.625, 3.625},
      {"raised, no space balls", false, 0.75, 0.0625, 0.125, 12, 3, 12.6875, 3.625},
      {"bottom, no dados", true, 0, 0, 0, 20, 14, 20, 14},
      {"bottom, side dados", true, 0, 0, 0.5, 20, 14, 20, 14.5},
      {"bottom, all dados", true, 0.25, 0.25, 0.5, 20, 14, 20.5, 14.5},
  };
  // Lengths follow across plus the tenon less the groove, and widths follow high plus the tenon
  // less the slack. For example, 12 + 0.75 - 0.125 = 12.625 and 3 + 0.75 - 0.125 = 3.625. A bottom
  // adds its front and back dados to its length and its side dado to its width, so 20 + 0.25 +
  // 0.25 = 20.5 and 14 + 0.5 = 14.5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HideDrawers();
    // Whichever trio a case does not test is set to zero, so a face row never picks up bottom
    // dados, and a bottom never picks up face allowances.
    layout.DrawerFaceTenon = c.bottom ? 0 : c.a;
    layout.DrawerFacePanelGroove = c.bottom ? 0 : c.b;
    layout.DrawerFaceSlack = c.bottom ? 0 : c.c;
    layout.DrawerFrontDado = c.bottom ? c.a : 0;
    layout.DrawerBackDado = c.bottom ? c.b : 0;
    layout.DrawerSideDado = c.bottom ? c.c : 0;
    Show(c.bottom ? &TCabinetScene::Bott : &TCabinetScene::DrawerFace, 2, AreaB, c.across, c.high, 0.75f);
    driver.EmitDrawerParts();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].Length, c.length);
    EXPECT_DOUBLE_EQ(rows[0].Width, c.width);
    EXPECT_DOUBLE_EQ(rows[0].Depth, 0.75);
    EXPECT_DOUBLE_EQ(wood.Thick, 1.0);  // board measure never below an inch
  }
}

// A drawer face whose frame leaves it no room, or a face rail with no
// length, is shown at no size: its tenons would make a part of it (a face
// 2 1/2 x 0 cut 3 3/16 x 11/16, a rail 0 long cut 3/4 long). It is named in
// the run's left-out list instead, with no row and no file.
TEST_F(DrawerRig, PartsTheModelShowsAtNoSizeAreNamedNotCut) {
  // With these allowances the comment's numbers follow: 2.5 + 0.75 - 0.0625 = 3.1875, and 0 + 0.75
  // - 0.0625 = 0.6875.
  layout.DrawerFaceTenon = 0.75;
  layout.DrawerFacePanelGroove = 0.0625;
  layout.DrawerFaceSlack = 0.0625;
  context.Compression = true;
  struct Case {
    std::array<scene::TCube*, 21> TCabinetScene::*family;
    float across, high;
    const char* leftOut;
  } cases[] = {
      {&TCabinetScene::DrawerFace, 2.5f, 0, "Drawer Face(s) B A1"},
      {&TCabinetScene::DrawerFace, 2.5f, -0.01f, "Drawer Face(s) B A1"},
      {&TCabinetScene::DrawerFace, 0, 3, "Drawer Face(s) B A1"},
      {&TCabinetScene::TFRail, 0, 2, "Face Top Rail(s) B A1"},
      {&TCabinetScene::BFRail, -0.25f, 2, "Face Bottom Rail(s) B A1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leftOut + std::string(" ") + std::to_string(c.across) + " x " + std::to_string(c.high));
    HideDrawers();
    // The estimate, part count and file list are reset for each case, so the checks see only this
    // case's single part.
    wood.ClearEstimate();
    wood.PartCount = 0;
    drawing.Files.clear();
    Show(c.family, 2, AreaB, c.across, c.high, 0.75f);
    driver.EmitDrawerParts();
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(drawing.Files.empty());
    // The left-out list must hold exactly one name, so a part must not be both named and cut, or
    // named twice.
    EXPECT_EQ(wood.LeftOut, std::vector<std::string>{c.leftOut});
  }
  // Shown with a size, the same face is cut at its tenons' size.
  HideDrawers();
  wood.ClearEstimate();
  wood.PartCount = 0;
  // At a height of 0.25 the face is cut at 0.25 + 0.75 - 0.0625 = 0.9375 wide, and its length
  // stays 3.1875.
  Show(&TCabinetScene::DrawerFace, 2, AreaB, 2.5f, 0.25f, 0.75f);
  driver.EmitDrawerParts();
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_DOUBLE_EQ(Rows()[0].Length, 3.1875);
  EXPECT_DOUBLE_EQ(Rows()[0].Width, 0.9375);
  EXPECT_TRUE(wood.LeftOut.empty());
}

TEST_F(DrawerRig, GroupsFilesAndLabelsOverThePositions) {
  HideDrawers();
  for (TArea area : {AreaA, AreaB, AreaC})
    for (int n = 1; n <= 4; ++n) Show(&TCabinetScene::DrawerFace, n, area, 15, 6, 0.75f);
  for (TArea area : {AreaAP, AreaBP, AreaCP})
    for (int n = 1; n <= 3; ++n) {
      Show(&TCabinetScene::DrawerFace, n, area, 15, 6, 0.75f);
      Show(&TCabinetScene::Bott, n, area, 20, 14, 0.25f);
    }
  Show(&TCabinetScene::Bott, 3, AreaB, 20, 14, 0.25f);
  cabinet.mat[Category::DrawerBottom].Set("Birch Ply");
  cabinet.thk[Category::DrawerBottom] = 0.25;
  cabinet.mat[Category::DrawerFace].Set("Oak");
  cabinet.thk[Category::DrawerFace] = 0.75;
  // Under these counts every expected label below ends in A3.
  wood.FileCount = 2;
  driver.ProjectSlot = 2;

  struct Row {
    std::size_t at;
    const char* compressed;
    const char* plain;
    const char* file;
    const char* label;
    const char* labelX;
  } expected[] = {
      {0, "Drawer Face(s)      A", "Drawer Face(s)      1A", "DwFace1A-Oak-0-75-A3", "Face1A A3", "1"},
      {11, "Drawer Face(s)      C", "Drawer Face(s)      4C", "DwFace4C-Oak-0-75-A3", "Face4C A3", "1"},
      {13, "Drawer Face(s)      AP", "Drawer Face(s)      2AP", "DwFace2AP-Oak-0-75-A3", "Face A3", "0.5"},
      {20, "Drawer Face(s)      CP", "Drawer Face(s)      3CP", "DwFace3CP-Oak-0-75-A3", "Face A3", "0.5"},
      {21, "Drawer Bottom(s)    B", "Drawer Bottom(s)    3B", "DwBott3B-Birch Ply-0-25-A3", "DwBott A3", "1"},
      {22, "Drawer Bottom(s)    AP", "Drawer Bottom(s)    1AP", "DwBott1AP-Birch Ply-0-25-A3", "DwBott A3", "1"},
  };
  for (bool compression : {true, false}) {
    SCOPED_TRACE(compression);
    context.Compression = compression;
    drawing.Files.clear();
    driver.EmitDrawerParts();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 31u);
    ASSERT_EQ(drawing.Files.size(), 31u);
    for (const Row& e : expected) {
      SCOPED_TRACE(e.file);
      // Compression drops the drawer number from the group text but leaves the label and the file
      // name unchanged.
      EXPECT_EQ(rows[e.at].PartNames, compression ? e.compressed : e.plain);
      EXPECT_EQ(rows[e.at].Label, "A3");
      EXPECT_EQ(drawing.Files[e.at].Name, e.file);
      ASSERT_EQ(drawing.Files[e.at].Texts.size(), 1u);
      EXPECT_EQ(drawing.Files[e.at].Texts[0][0], e.label);
      EXPECT_EQ(drawing.Files[e.at].Texts[0][1], e.labelX);
      EXPECT_EQ(drawing.Files[e.at].Texts[0][2], "1");
    }
    EXPECT_EQ(drawing.Files[0].Kind, "Face");
    EXPECT_EQ(drawing.Files[21].Kind, "Bottoms");
    EXPECT_EQ(drawing.Files[21].Folder, "Birch Ply-0.25");
    // The list shows the thickness as a fraction, 1/4, while the folder name shows it as a
    // decimal, 0.25.
    EXPECT_EQ(rows[21].TextStock, "Birch Ply-1/4");
  }
}

// The template's one drawer, measured through the layout its record gives:
// face, box front, back, two sides, bottom.
TEST_F(DrawerRig, TemplateDrawerList) {
  // The cubes are read through Scene, so the formulas below check the rows against the sizes the
  // template's layout produced.
  const int at = DrawerIndex(1, AreaA);
  const scene::TCube& face = *Scene().DrawerFace[std::size_t(at)];
  const scene::TCube& front = *Scene().Front[std::size_t(at)];
  const scene::TCube& side = *Scene().DrawerLSide[std::size_t(at)];
  const scene::TCube& bottom = *Scene().Bott[std::size_t(at)];
  for (bool compression : {true, false}) {
    SCOPED_TRACE(compression);
    context.Compression = compression;
    drawing.Files.clear();
    driver.EmitDrawerParts();
    const auto rows = Rows();
    // The six rows, in order, are the face, box front, box back, two sides and bottom.
    ASSERT_EQ(rows.size(), 6u);
    const char* words[] = {"Drawer Face(s)      ", "Drawer Front(s)     ", "Drawer Back(s)      ",
                           "Drawer Side(s)      ", "Drawer Side(s)      ", "Drawer Bottom(s)    "};
    for (std::size_t i = 0; i < 6; ++i)
      EXPECT_EQ(rows[i].PartNames, std::string(words[i]) + (compression ? "A" : "1A"));
    EXPECT_EQ(rows[0].TextStock, "Oak-3/4");
    EXPECT_EQ(rows[5].TextStock, "Birch ply-1/4");
    EXPECT_DOUBLE_EQ(rows[0].Length, 22);
    EXPECT_DOUBLE_EQ(rows[0].Width, 6.5);
    EXPECT_DOUBLE_EQ(rows[5].Length, 20.5);
    EXPECT_DOUBLE_EQ(rows[5].Width, 19.5);
    EXPECT_DOUBLE_EQ(rows[5].Depth, 0.25);
    // This is the same length rule as in FaceAndBottomAllowances, here applied to the template's
    // own layout values.
    EXPECT_DOUBLE_EQ(rows[0].Length, face.CubeHeight + layout.DrawerFaceTenon - layout.DrawerFacePanelGroove);
    EXPECT_DOUBLE_EQ(rows[1].Length,
                     front.CubeHeight + layout.DrawerBoxRabbetSides - layout.DrawerBoxRabbetEnds);
    EXPECT_DOUBLE_EQ(rows[1].Width, front.CubeWidth);
    EXPECT_DOUBLE_EQ(rows[3].Length, cabinet.dims[Dim::DrawerDepth]);  // sides run the drawer depth
    EXPECT_DOUBLE_EQ(rows[3].Width, side.CubeWidth);
    EXPECT_DOUBLE_EQ(rows[5].Length, bottom.CubeHeight + layout.DrawerFrontDado + layout.DrawerBackDado);
    EXPECT_DOUBLE_EQ(rows[5].Width, bottom.CubeWidth + layout.DrawerSideDado);
    ASSERT_EQ(drawing.Files.size(), 6u);
    EXPECT_EQ(drawing.Files[0].Name, "DwFace1A-Oak-0-75-A1");
    EXPECT_EQ(drawing.Files[5].Folder, "Birch ply-0.25");
    EXPECT_EQ(drawing.Files[5].Name, "DwBott1A-Birch ply-0-25-A1");
  }
}

// What every box and frame family writes: group word, file, label and its
// place, kind, and the measuring rule on a cube of 14 x 5.
TEST_F(DrawerRig, BoxAndFrameFamilies) {
  struct Case {
    std::array<scene::TCube*, 21> TCabinetScene::*family;
    int k;
    const char* word;
    const char* code;
    const char* kind;
    const char* label;
    const char* x;
    const char* y;
    double extra;  // added to the cube's length by the rule
  } cases[] = {
      {&TCabinetScene::Front, 14, "Drawer Front(s)     ", "DwFront", "FrontBack", "Ft A4", "0.5", "1.5", 0.25},
      {&TCabinetScene::Back, 15, "Drawer Back(s)      ", "DwBack", "FrontBack", "Bk A4", "0.5", "1.5", 0.25},
      {&TCabinetScene::DrawerLSide, 16, "Drawer Side(s)      ", "DwLSide", "Sides", "DwSide A4", "1", "1.5", 0},
      {&TCabinetScene::DrawerRSide, 16, "Drawer Side(s)      ", "DwRSide", "Sides", "DwSide A4", "1", "1.5", 0},
      {&TCabinetScene::TFRail, 19, "Face Top Rail(s)    ", "DwTFRail", "DrawerFrames", "DwRailA4", "0.5", "1", 0.75},
      {&TCabinetScene::BFRail, 19, "Face Bottom Rail(s) ", "DwBFRail", "DrawerFrames", "DwRailA4", "0.5", "1", 0.75},
      {&TCabinetScene::RFStile, 19, "Face Right Stile(s) ", "DwRFStile", "DrawerFrames", "DwStileA4", "0.5", "1", 0},
      {&TCabinetScene::LFStile, 19, "Face Left Stile(s)  ", "DwLFStile", "DrawerFrames", "DwStileA4", "0.5", "1", 0},
  };
  layout.DrawerBoxRabbetSides = 1.0;  // two 0.5 sides
  layout.DrawerBoxRabbetEnds = 0.75;  // front and back stand 0.375 proud of their rabbets
  layout.DrawerFaceTenon = 0.75;
  // The indices 14, 15, 16 and 19 are the categories named in the k column, so every family is cut
  // from Maple 1/2.
  for (int k : {14, 15, 16, 19}) {
    cabinet.mat[k].Set("Maple");
    cabinet.thk[k] = 0.5;
  }
  driver.ProjectSlot = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    for (bool compression : {true, false}) {
      HideDrawers();
      // One lower cube and one upper cube are shown, and the lower one, 2B, comes first in the
      // rows.
      Show(c.family, 2, AreaB, 14, 5, 0.5f);
      Show(c.family, 3, AreaCP, 14, 5, 0.5f);
      context.Compression = compression;
      drawing.Files.clear();
      driver.EmitDrawerParts();
      const auto rows = Rows();
      ASSERT_EQ(rows.size(), 2u);
      EXPECT_EQ(rows[0].PartNames, std::string(c.word) + (compression ? "B" : "2B"));
      EXPECT_EQ(rows[1].PartNames, std::string(c.word) + (compression ? "CP" : "3CP"));
      EXPECT_DOUBLE_EQ(rows[0].Length, 14 + c.extra);
      EXPECT_DOUBLE_EQ(rows[0].Width, 5);
      EXPECT_DOUBLE_EQ(rows[0].Depth, 0.5);
      EXPECT_EQ(rows[0].Quantity, 1);
      EXPECT_EQ(rows[0].TextStock, "Maple-1/2");
      EXPECT_EQ(rows[0].Label, "A4");
      ASSERT_EQ(drawing.Files.size(), 2u);
      EXPECT_EQ(drawing.Files[0].Name, std::string(c.code) + "2B-Maple-0-5-A4");
      EXPECT_EQ(drawing.Files[1].Name, std::string(c.code) + "3CP-Maple-0-5-A4");
      EXPECT_EQ(drawing.Files[0].Folder, "Maple-0.5");
      EXPECT_EQ(drawing.Files[0].Kind, c.kind);
      ASSERT_EQ(drawing.Files[1].Texts.size(), 1u);
      const auto& text = drawing.Files[1].Texts[0];
      EXPECT_EQ(text[0], c.label);
      EXPECT_EQ(text[1], c.x);
      EXPECT_EQ(text[2], c.y);
      // The stock key is the one the emitter left in the context after the last part.
      EXPECT_EQ(context.StockKey, "-Maple-0-5-");
    }
  }
}

// Fronts and backs of a rabbeted box, through the layout the record gives.
TEST_F(DrawerRig, RabbetedFrontsAndBacks) {
  struct Case {
    // The gains come from the numbers: 0.5 when front and back are 1/2 thick, and 0.25 when the
    // front is 3/4, with the same sides and rabbet.
    double side, front, back, rabbet, gain;  // gain over the inside width
  } cases[] = {
      {0.5, 0.5, 0.5, 0.25, 0.5},
      {0.5, 0.75, 0.5, 0.25, 0.25},
  };
  // The reference is read again after each Rebuild, so the comparison uses the cube height of the
  // current layout.
  const scene::TCube& front = *Scene().Front[std::size_t(DrawerIndex(1, AreaA))];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.front);
    cabinet.Milling[MillingItem::RabbetDrawerFrontBack] = 1;
    cabinet.thk[Category::DrawerSides] = c.side;
    cabinet.thk[Category::DrawerFront] = c.front;
    cabinet.thk[Category::DrawerBack] = c.back;
    cabinet.dims[Dim::RabbetDrawer] = c.rabbet;
    Rebuild();
    driver.EmitDrawerParts();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_NEAR(rows[1].Length, front.CubeHeight + c.gain, 1e-12);  // front
    EXPECT_NEAR(rows[2].Length, front.CubeHeight + c.gain, 1e-12);  // back
    EXPECT_DOUBLE_EQ(rows[3].Length, cabinet.dims[Dim::DrawerDepth]);  // sides keep the drawer depth
  }
  cabinet.Milling[MillingItem::RabbetDrawerFrontBack] = 0;
  Rebuild();
  driver.EmitDrawerParts();
  // With the rabbet off, the front is cut to exactly its cube's height.
  EXPECT_DOUBLE_EQ(Rows()[1].Length, front.CubeHeight);
}

// Which slide entry each drawer side writes, and from which top edge, over
// the section and drawer layouts the editor allows.
TEST_F(DrawerRig, SideSlideEntries) {
  struct Slide {
    int entry;
    bool right;
    int n;
    TArea area;
    bool fromSideTop;  // else from the dividers' top
  };
  struct Case {
    const char* what;
    int sections;
    std::array<int, 3> lower, upper;  // drawers per section
    int boxOff;                       // Parts item of a drawer box switched off, or 0
    std::vector<Slide> slides;
  } cases[] = {
      {"one section, two drawers", 1, {2, 0, 0}, {0, 0, 0}, 0,
       {{0, false, 1, AreaA, true}, {1, false, 2, AreaA, true}, {4, true, 1, AreaA, true}, {5, true, 2, AreaA, true}}},
      {"box 1A off", 1, {2, 0, 0}, {0, 0, 0}, 12, {{1, false, 2, AreaA, true}, {5, true, 2, AreaA, true}}},
      {"two sections, one drawer each", 2, {1, 1, 0}, {0, 0, 0}, 0,
       {{0, false, 1, AreaA, true}, {8, true, 1, AreaA, false}, {12, false, 1, AreaB, false},
        {4, true, 1, AreaB, true}}},
      {"three sections, one drawer each", 3, {1, 1, 1}, {0, 0, 0}, 0,
       {{0, false, 1, AreaA, true}, {8, true, 1, AreaA, false}, {12, false, 1, AreaB, false},
        {16, true, 1, AreaB, false}, {20, false, 1, AreaC, false}, {4, true, 1, AreaC, true}}},
      {"one section, three partition drawers", 1, {0, 0, 0}, {3, 0, 0}, 0,
       {{24, false, 1, AreaAP, true}, {26, true, 1, AreaAP, false}, {29, false, 2, AreaAP, false},
        {32, true, 2, AreaAP, false}, {35, false, 3, AreaAP, false}, {25, true, 3, AreaAP, true}}},
      {"two sections, partition drawers 1 and 2", 2, {0, 0, 0}, {1, 2, 0}, 0,
       {{24, false, 1, AreaAP, true}, {38, true, 1, AreaAP, false}, {39, false, 1, AreaBP, false},
        {27, true, 1, AreaBP, false}, {30, false, 2, AreaBP, false}, {25, true, 2, AreaBP, true}}},
      {"three sections, partition drawers in C", 3, {0, 0, 0}, {0, 0, 2}, 0,
       {{41, false, 1, AreaCP, false}, {28, true, 1, AreaCP, false}, {31, false, 2, AreaCP, false},
        {25, true, 2, AreaCP, true}}},
  };
  // Every case starts from the same fixture record, so the sections and parts of one case never
  // leak into the next.
  const TCabinetRecord base = cabinet;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cabinet = base;
    cabinet.SectionCount = std::uint8_t(c.sections);
    editor.SectionCount = cabinet.SectionCount;
    for (int s = 0; s < 3; ++s) {
      std::uint8_t* block = cabinet.Sections[s];
      block[SectionByte::LowerDrawers] = std::uint8_t(c.lower[std::size_t(s)]);
      block[SectionByte::LowerDoors] = 0;
      block[SectionByte::PullOuts] = 0;
      block[SectionByte::Partition] = c.upper[std::size_t(s)] > 0;
      block[SectionByte::UpperDrawers] = std::uint8_t(c.upper[std::size_t(s)]);
      block[SectionByte::UpperDoors] = 0;
    }
    // Parts items 12 to 32 are all switched on, then the one named in boxOff is switched off. With
    // box 1A off, only drawer 2's entries 1 and 5 remain.
    for (int item = 12; item <= 32; ++item) cabinet.Parts[item] = 1;
    if (c.boxOff) cabinet.Parts[c.boxOff] = 0;
    Rebuild();
    // Each layout runs once without part files and once with them, and both runs must give the
    // same entries.
    for (bool dxf : {false, true}) {
      context.Drawing = dxf ? &drawing : nullptr;  // the slides do not depend on part files
      ClearMillingPositions(milling);
      driver.EmitDrawerParts();
      // Every entry a case does not list must stay zero.
      std::array<double, 42> expected{};
      for (const Slide& e : c.slides) {
        const auto& family = e.right ? Scene().DrawerRSide : Scene().DrawerLSide;
        const scene::TCube& cube = *family[std::size_t(DrawerIndex(e.n, e.area))];
        ASSERT_TRUE(cube.Visible) << e.entry;
        // Each entry is the top line less the side's centre height. Outer sides measure from the
        // side top, and sides next to a divider measure from the divider top.
        const double top = e.fromSideTop ? layout.SideHalfHeight : layout.DividerHalfHeight;
        expected[std::size_t(e.entry)] = top - double(cube.Position[1]);
        // A listed entry of zero would look the same as an entry that was never written, so each
        // listed one must be nonzero.
        EXPECT_NE(expected[std::size_t(e.entry)], 0) << e.entry;
      }
      for (int i = 0; i < 42; ++i) EXPECT_EQ(milling.SlideEntry(i), expected[std::size_t(i)]) << "entry " << i;
    }
  }
}

// The side's line below the panel top, for a cabinet 34.5 high on a 4 in.
// kick under a 3/4 top and drawer sides centred at 10: the side tops stand
// at 14.5 with the top on the sides and at 15.25 with it let in; with the top
// on the sides and 1/4 divider dados the divider tops stand at 14.75.
TEST_F(DrawerRig, SlidesFromThePanelTops) {
  struct Case {
    const char* what;
    int sections, rabbetTop, dadoDividers;
    int entry;  // the right side's entry of drawer 1A
    double sideTop, dividerTop, left, right;
  } cases[] = {
      {"top on the sides", 1, 0, 0, 4, 14.5, 14.5, 4.5, 4.5},
      {"top let into the sides", 1, 1, 0, 4, 15.25, 15.25, 5.25, 5.25},
      {"dadoed dividers", 2, 0, 1, 8, 14.5, 14.75, 4.5, 4.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cabinet.dims[Dim::CabinetHeight] = 34.5;
    cabinet.dims[Dim::ToekickHeight] = 4;
    cabinet.thk[Category::CabinetTop] = 0.75;
    cabinet.Parts[PartsItem::CabinetTop] = 1;
    cabinet.Parts[PartsItem::Toekick] = 1;
    cabinet.Milling[MillingItem::DadoTop] = 0;  // no "Dado Top"
    cabinet.Milling[MillingItem::RabbetTop] = std::uint8_t(c.rabbetTop);
    cabinet.Milling[MillingItem::DadoDividers] = std::uint8_t(c.dadoDividers);
    cabinet.dims[Dim::DadoDivider] = 0.25;
    cabinet.SectionCount = std::uint8_t(c.sections);
    editor.SectionCount = cabinet.SectionCount;
    Rebuild();
    EXPECT_DOUBLE_EQ(layout.SideHalfHeight, c.sideTop);
    // The divider top is checked only when dividers exist, that is with more than one section.
    if (c.sections > 1) {
      EXPECT_DOUBLE_EQ(layout.DividerHalfHeight, c.dividerTop);
    }
    for (auto family : {&TCabinetScene::DrawerLSide, &TCabinetScene::DrawerRSide}) {
      ASSERT_TRUE((Scene().*family)[std::size_t(DrawerIndex(1, AreaA))]->Visible);
      (Scene().*family)[std::size_t(DrawerIndex(1, AreaA))]->Position[1] = 10;
    }
    ClearMillingPositions(milling);
    driver.EmitDrawerParts();
    EXPECT_DOUBLE_EQ(milling.SlideEntry(0), c.left);
    EXPECT_DOUBLE_EQ(milling.SlideEntry(c.entry), c.right);
  }
}

// A raised face of a drawer 18 wide and 6 high in its opening, overlaid
// 3/8 each way or inset 1/16: rails 2.5 wide with 3/8 tenons between stiles
// 2.25 wide, all 3/4 thick.
TEST_F(DrawerRig, RaisedFaceFrameMembers) {
  cabinet.Parts[PartsItem::RaisedDrawerFace] = 1;
  cabinet.Parts[PartsItem::DrawerFaceA1] = 1;
  cabinet.dims[Dim::OpeningDrawerA1] = 6;
  cabinet.dims[Dim::OverlayDrawerWidth] = 0.375;
  cabinet.dims[Dim::OverlayDrawerHeight] = 0.375;
  cabinet.dims[Dim::StileDrawerFrameWidth] = 2.25;
  cabinet.dims[Dim::RailDrawerFrameWidth] = 2.5;
  cabinet.dims[Dim::MortiseDrawer] = 0.375;
  cabinet.thk[Category::DrawerFaceFrame] = 0.75;
  Rebuild();
  // The cabinet is widened by whatever separates section A from 18, and a second Rebuild then
  // makes the section exactly 18.
  cabinet.dims[Dim::CabinetWidth] += 18 - layout.SectionWidth[0];
  Rebuild();
  ASSERT_DOUBLE_EQ(layout.SectionWidth[0], 18);
  ASSERT_DOUBLE_EQ(layout.DrawerOpeningHeight[0][0], 6);
  struct Case {
    bool inset;
    double rail, stile;
  } cases[] = {{false, 15.0, 6.75}, {true, 14.125, 5.875}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inset);
    cabinet.Milling[MillingItem::InsetDrawers] = c.inset;
    cabinet.dims[Dim::InsetDrawerFaces] = 0.0625;
    Rebuild();
    driver.EmitDrawerParts();
    std::vector<TPartRowRecord> frame;
    for (const TPartRowRecord& row : Rows())
      if (row.PartNames.rfind("Face ", 0) == 0) frame.push_back(row);
    ASSERT_EQ(frame.size(), 4u);
    // The frame members come out in the order top rail, bottom rail, right stile, left stile.
    const char* groups[] = {"Face Top Rail(s)    A", "Face Bottom Rail(s) A", "Face Right Stile(s) A",
                            "Face Left Stile(s)  A"};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(frame[i].PartNames, groups[i]);
      EXPECT_NEAR(frame[i].Length, i < 2 ? c.rail : c.stile, 1e-6);
      EXPECT_DOUBLE_EQ(frame[i].Width, i < 2 ? 2.5 : 2.25);
      EXPECT_DOUBLE_EQ(frame[i].Depth, 0.75);
      EXPECT_EQ(frame[i].Quantity, 1);
    }
  }
  // Without raised faces the frame is not there.
  cabinet.Parts[PartsItem::RaisedDrawerFace] = 0;
  Rebuild();
  driver.EmitDrawerParts();
  // rfind with a start position of 0 returns 0 only when the name begins with "Face ".
  for (const TPartRowRecord& row : Rows()) EXPECT_NE(row.PartNames.rfind("Face ", 0), 0u) << row.PartNames;
}

// Every code of the drawer order has its member, on the cube of its own
// position.
TEST(DrawerMembers, EveryOrderedCodeHasItsMember) {
  // There are 210 codes, which is 10 families times the 21 drawer positions. The codes are grouped
  // by family, so code i belongs to position i % 21.
  ASSERT_EQ(DrawerOrder().size(), 210u);
  const auto& positions = DrawerOrderPositions();
  const TArea areas[] = {AreaA, AreaB, AreaC, AreaAP, AreaBP, AreaCP};
  for (std::size_t i = 0; i < DrawerOrder().size(); ++i) {
    const std::string& code = DrawerOrder()[i];
    SCOPED_TRACE(code);
    const TPartDescriptor* part = FindMember(code);
    ASSERT_NE(part, nullptr);
    const std::string& position = positions[i % 21];
    // The section letter gives an index of 0 to 2, and a trailing P adds 3, so "2BP" maps to
    // AreaBP.
    const int area = (position[1] - 'A') + (position.back() == 'P' ? 3 : 0);
    EXPECT_EQ(part->Object.Index, DrawerIndex(position[0] - '0', areas[area]));
    // Past its 20-column padded word, the uncompressed group text must be exactly the position.
    EXPECT_EQ(part->GroupUncompressed.substr(20), position);
  }
}

}  // namespace
}  // namespace trevona::testing
