#include <gtest/gtest.h>

#include "CutListRig.h"

namespace trevona::testing {
namespace {

struct DrawerRig : CutListRig {
  scene::TCube* Show(std::array<scene::TCube*, 21> TCabinetScene::*family, int n, TArea area, float across,
                     float high, float thick) {
    scene::TCube* cube = (Scene().*family)[std::size_t(DrawerIndex(n, area))];
    cube->Visible = true;
    cube->CubeHeight = across;
    cube->CubeWidth = high;
    cube->CubeDepth = thick;
    return cube;
  }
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HideDrawers();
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
  cabinet.mat[17].Set("Birch Ply");
  cabinet.thk[17] = 0.25;
  cabinet.mat[18].Set("Oak");
  cabinet.thk[18] = 0.75;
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
    EXPECT_EQ(rows[21].TextStock, "Birch Ply-1/4");
  }
}

// The template's one drawer, measured through the layout its record gives.
TEST_F(DrawerRig, TemplateDrawerList) {
  const scene::TCube& face = *Scene().DrawerFace[std::size_t(DrawerIndex(1, AreaA))];
  const scene::TCube& bottom = *Scene().Bott[std::size_t(DrawerIndex(1, AreaA))];
  for (bool compression : {true, false}) {
    SCOPED_TRACE(compression);
    context.Compression = compression;
    drawing.Files.clear();
    driver.EmitDrawerParts();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].PartNames, compression ? "Drawer Face(s)      A" : "Drawer Face(s)      1A");
    EXPECT_EQ(rows[1].PartNames, compression ? "Drawer Bottom(s)    A" : "Drawer Bottom(s)    1A");
    EXPECT_EQ(rows[0].TextStock, "Oak-3/4");
    EXPECT_EQ(rows[1].TextStock, "Birch ply-1/4");
    EXPECT_DOUBLE_EQ(rows[0].Length, 22);
    EXPECT_DOUBLE_EQ(rows[0].Width, 6.5);
    EXPECT_DOUBLE_EQ(rows[1].Length, 20.5);
    EXPECT_DOUBLE_EQ(rows[1].Width, 19.5);
    EXPECT_DOUBLE_EQ(rows[1].Depth, 0.25);
    EXPECT_DOUBLE_EQ(rows[0].Length, face.CubeHeight + layout.DrawerFaceTenon - layout.DrawerFacePanelGroove);
    EXPECT_DOUBLE_EQ(rows[1].Length, bottom.CubeHeight + layout.DrawerFrontDado + layout.DrawerBackDado);
    EXPECT_DOUBLE_EQ(rows[1].Width, bottom.CubeWidth + layout.DrawerSideDado);
    ASSERT_EQ(drawing.Files.size(), 2u);
    EXPECT_EQ(drawing.Files[0].Name, "DwFace1A-Oak-0-75-A1");
    EXPECT_EQ(drawing.Files[1].Folder, "Birch ply-0.25");
    EXPECT_EQ(drawing.Files[1].Name, "DwBott1A-Birch ply-0-25-A1");
  }
}

}  // namespace
}  // namespace trevona::testing
