/*
 * Checks the part emitter through CutListRig, which supplies the driver, the scene, the wood
 * totals, a recording drawing and the emit context. Tests run the driver's Emit*Parts groups, or
 * EmitPart on a single member, then read the part rows, the recorded drawing files, the stock key
 * and the wood counters. A separate test checks the sizes, uniqueness and a few entries of the
 * fixed member order tables.
 */
#include <gtest/gtest.h>

#include <set>

#include "CutListRig.h"

namespace trevona::testing {
namespace {

// One member's expected PartNames group, the code that begins its file name, and the first text
// drawn in its file.
struct Expected {
  const char* group;
  const char* code;
  const char* label;
};

// Each row's length, width and depth must equal its scene cube's CubeHeight, CubeWidth and
// CubeDepth. Each file name is the code, then the stock key's text, then the label.
TEST_F(CutListRig, TemplateFaceFrameListsItsFiveMembersWithFiles) {
  driver.EmitFaceFrameParts();
  const auto rows = Rows();
  const Expected expected[] = {
      {"Top Rail(s)", "TopRail", "TopRail A1"},
      {"Bottom Rail(s)", "BotRail", "BottomRail A1"},
      {"Left Stile(s)", "LeftStile", "LFStile A1"},
      {"Right Stile(s)", "RightStile", "RFStile A1"},
      {"Mid Rail(s)         A", "MidRail1A", "MidRailA1"},
  };
  const scene::TCube* cubes[] = {Scene().TRail, Scene().BRail, Scene().LStile, Scene().RStile,
                                 Scene().MidRail[std::size_t(FamilyIndex(TFamilySpace::Lower12, 1, AreaA))]};
  ASSERT_EQ(rows.size(), 5u);
  ASSERT_EQ(drawing.Files.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(expected[i].code);
    EXPECT_EQ(rows[i].PartNames, expected[i].group);
    EXPECT_EQ(rows[i].TextStock, "Oak-3/4");
    EXPECT_EQ(rows[i].Label, "A1");
    EXPECT_EQ(rows[i].Quantity, 1);
    EXPECT_EQ(rows[i].Length, double(cubes[i]->CubeHeight));
    EXPECT_EQ(rows[i].Width, double(cubes[i]->CubeWidth));
    EXPECT_EQ(rows[i].Depth, double(cubes[i]->CubeDepth));
    const TRecordedFile& file = drawing.Files[i];
    EXPECT_EQ(file.Folder, "Oak-0.75");
    EXPECT_EQ(file.Name, std::string(expected[i].code) + "-Oak-0-75-A1");
    EXPECT_EQ(file.Kind, "FaceFrame");
    EXPECT_TRUE(file.Outline);
    EXPECT_TRUE(file.Ended);
    ASSERT_EQ(file.Texts.size(), 1u);
    EXPECT_EQ(file.Texts[0][0], expected[i].label);
  }
  EXPECT_EQ(drawing.Files[1].Texts[0][2], "0.80");  // the bottom rail's label sits lower
  // Thickness 0.75 becomes "-0-75-" in the stock key and "0.75" in the folder name.
  EXPECT_EQ(context.StockKey, "-Oak-0-75-");
  EXPECT_EQ(wood.HardWoodCT, 1);
  EXPECT_EQ(wood.HardwoodNames[0], "Oak-3/4");
}

TEST_F(CutListRig, DrawingOffGivesTheSameRowsAndEstimate) {
  driver.EmitFaceFrameParts();
  const auto withFiles = Rows();
  const double estimate = wood.HardwoodSum(0);
  // With no drawing attached, the same rows and hardwood estimate must come out, and DXFOut still
  // names the folder.
  context.Drawing = nullptr;
  driver.EmitFaceFrameParts();
  const auto without = Rows();
  ASSERT_EQ(without.size(), withFiles.size());
  for (std::size_t i = 0; i < without.size(); ++i) {
    EXPECT_EQ(without[i].PartNames, withFiles[i].PartNames);
    EXPECT_EQ(without[i].Length, withFiles[i].Length);
  }
  EXPECT_EQ(wood.HardwoodSum(0), estimate);
  EXPECT_EQ(context.DXFOut, "Oak-0.75");
}

TEST_F(CutListRig, HiddenMemberAddsNothingAndKeepsTheStockKey) {
  // A hidden member must add no part, no hardwood entry and no file, and must leave the stock key
  // untouched.
  Scene().TRail->Visible = false;
  context.StockKey = "kept";
  EmitPart(*FindMember("TopRail"), context);
  EXPECT_EQ(wood.PartCount, 0);
  EXPECT_EQ(wood.HardWoodCT, 0);
  EXPECT_TRUE(drawing.Files.empty());
  EXPECT_EQ(context.StockKey, "kept");
}

TEST_F(CutListRig, ProjectSlotNumbersRowFileAndLabel) {
  // Project slot 4 gives the label A5, which is also used in the file name and the drawn text.
  driver.ProjectSlot = 4;
  driver.EmitFaceFrameParts();
  EXPECT_EQ(Rows()[0].Label, "A5");
  EXPECT_EQ(drawing.Files[0].Name, "TopRail-Oak-0-75-A5");
  EXPECT_EQ(drawing.Files[0].Texts[0][0], "TopRail A5");
}

TEST_F(CutListRig, ThicknessTextsAndBoardMeasure) {
  struct Case {
    double thickness;
    const char* segment;
    const char* folder;
    float depth;
    double thick;
  };
  // 1.0 prints as "1" with no decimals. For these cases the board-measure thickness is 1.0 for
  // both 0.75 and 1.0, and stays 1.5 for 1.5.
  const Case cases[] = {{0.75, "-Oak-0-75-", "Oak-0.75", 0.75f, 1.0},
                        {1.0, "-Oak-1-", "Oak-1", 1.0f, 1.0},
                        {1.5, "-Oak-1-5-", "Oak-1.5", 1.5f, 1.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    cabinet.thk[Category::CabinetFaceFrame] = c.thickness;
    Scene().TRail->CubeDepth = c.depth;
    EmitPart(*FindMember("TopRail"), context);
    EXPECT_EQ(context.StockKey, c.segment);
    EXPECT_EQ(drawing.Folder, c.folder);
    EXPECT_EQ(wood.Thick, c.thick);
    EXPECT_EQ(wood.Depth, double(c.depth));
  }
}

// Every member shown with its own length: only the top and bottom rails
// take the tenons.
TEST_F(CutListRig, MortiseLengthensOnlyTheTopAndBottomRails) {
  // A mortise of 0.25 adds 0.5 to the top and bottom rails only.
  layout.FaceFrameMortise = 0.25;
  float length = 10;
  for (const TPartDescriptor& part : FaceFrameMembers()) {
    scene::TCube* cube = part.Object(Scene());
    ASSERT_NE(cube, nullptr) << part.Code;
    cube->Visible = true;
    // All 50 members are made visible with heights 10, 11, 12 and so on, so row i expects 10 + i
    // (plus the tenons). This relies on the rows coming out in FaceFrameMembers order.
    cube->CubeHeight = length++;
  }
  driver.EmitFaceFrameParts();
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 50u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string& code = FaceFrameMembers()[i].Code;
    const double extra = code == "TopRail" || code == "BotRail" ? 0.5 : 0.0;
    EXPECT_EQ(rows[i].Length, 10.0 + double(i) + extra) << code;
  }
}

TEST_F(CutListRig, TextSwitchOffKeepsForcedLabelsOnly) {
  for (const char* code : {"TopRail", "LScribeStile", "RScribeStile", "DwMullion1AP"})
    FindMember(code)->Object(Scene())->Visible = true;
  // With text off, TopRail and the drawer mullion keep their labels while the scribe stiles get
  // none, and emitting leaves the switch off.
  drawing.Text = false;
  driver.EmitFaceFrameParts();
  std::set<std::string> labelled;
  for (const TRecordedFile& f : drawing.Files)
    if (!f.Texts.empty()) labelled.insert(f.Texts[0][0]);
  EXPECT_TRUE(labelled.count("TopRail A1"));
  EXPECT_TRUE(labelled.count("DwMA1"));
  EXPECT_FALSE(labelled.count("LScribeStile"));
  EXPECT_FALSE(labelled.count("RScribeStile"));
  EXPECT_FALSE(drawing.Text);
  drawing.Text = true;
  drawing.Files.clear();
  driver.EmitFaceFrameParts();
  // With text back on, the right scribe stile is labelled with its bare code.
  for (const TRecordedFile& f : drawing.Files)
    if (f.Name.starts_with("RScribeStile")) {
      EXPECT_EQ(f.Texts.at(0)[0], "RScribeStile");
    }
}

TEST(CutListOrders, CountsAndMembers) {
  EXPECT_EQ(FaceFrameOrder().size(), 50u);
  // Besides the sizes, each order holds no duplicate codes (the set has the same size), and the
  // face-frame members match FaceFrameOrder one for one.
  EXPECT_EQ(CarcassOrder().size(), 96u);  // with the corner-45 drawer runners and partition dividers
  EXPECT_EQ(DrawerOrder().size(), 210u);
  EXPECT_EQ(DoorSizeOrder().size(), 9u);
  EXPECT_EQ(DoorOrder().size(), 141u);
  for (const auto* order : {&FaceFrameOrder(), &CarcassOrder(), &DrawerOrder(), &DoorOrder()})
    EXPECT_EQ(std::set<std::string>(order->begin(), order->end()).size(), order->size());
  ASSERT_EQ(FaceFrameMembers().size(), 50u);
  for (std::size_t i = 0; i < 50; ++i) EXPECT_EQ(FaceFrameMembers()[i].Code, FaceFrameOrder()[i]);
  EXPECT_EQ(DrawerOrder()[63], "DwLSide1A");
  EXPECT_EQ(DrawerOrder()[104], "DwRSide3CP");
  EXPECT_EQ(DoorOrder()[9 + 4], "DrTRail5APL");
  EXPECT_EQ(CarcassOrder().back(), "RCarcRail");
}

TEST_F(CutListRig, FullListDropsDoorSizesAndGroupRunsAdd) {
  // A full list clears the DoorSizes flag and sets the other four.
  flags = {0, 0, 0, 0, 1};
  driver.EmitAllParts();
  EXPECT_EQ(flags.DoorSizes, 0);
  EXPECT_EQ(flags.Body + flags.FaceFrame + flags.Drawers + flags.Doors, 4);
  const int whole = wood.PartCount;
  driver.EmitFaceFrameParts();
  // PartCount restarts with each group run, so each reading is that group's count alone, and
  // together they add up to the full list.
  const int frame = wood.PartCount;
  driver.EmitCarcassParts();
  const int carcass = wood.PartCount;
  driver.EmitDrawerParts();
  const int drawers = wood.PartCount;
  driver.EmitDoorParts();
  const int doors = wood.PartCount;
  EXPECT_EQ(frame, 5);
  EXPECT_EQ(drawers, 6);  // the drawer's face, box front, back, two sides and bottom
  EXPECT_EQ(doors, 6);    // the door's panels, four frame members and its mid rail
  EXPECT_EQ(whole, frame + carcass + drawers + doors);
  // A project gathers the rows of each cabinet into one table.
  driver.EmitAllParts();
  // In project mode with one file already counted, a group run adds this cabinet's rows after the
  // earlier ones. The count doubles and the last label becomes A2.
  driver.ProjectListMode = 1;
  wood.FileCount = 1;
  driver.EmitGroupParts();
  EXPECT_EQ(wood.PartCount, 2 * whole);
  EXPECT_EQ(Rows().back().Label, "A2");
  // A single group run afterwards counts only its own 5 parts again and takes its waste from the
  // cabinet record.
  driver.EmitFaceFrameParts();
  EXPECT_EQ(wood.PartCount, 5);
  EXPECT_EQ(wood.Waste, cabinet.Waste);
}

}  // namespace
}  // namespace trevona::testing
