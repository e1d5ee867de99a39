#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "CutListRig.h"
#include "dialogs/XiDialog.h"
#include "model/DoorBuilder.h"

namespace trevona::testing {
namespace {

constexpr int kLower = SectionByte::LowerDoors, kUpper = SectionByte::UpperDoors,
              kPull = SectionByte::PullOutDoors;

struct DoorRig : CutListRig {
  std::int32_t railNames = 0, stileNames = 0;
  TDividedDoorTables tables;

  void SetUp() override {
    CutListRig::SetUp();
    Reset();
  }
  // The template with known door values and no doors; Build lays it out.
  void Reset() {
    cabinet = test::FaceFrameTemplate();
    drawing = TRecordingDrawing();
    context.Compression = true;
    for (auto& block : cabinet.Sections)
      for (int byte : {kLower, kUpper, kPull}) block[byte] = 0;
    cabinet.mat[Category::DoorFaceFrame].Set("Oak");
    cabinet.thk[Category::DoorFaceFrame] = 0.75;
    cabinet.mat[Category::DoorPanel].Set("Oak");
    cabinet.thk[Category::DoorPanel] = 0.625;
    cabinet.mat[Machining::GlassThickness].Set("Glass");
    cabinet.thk[Machining::GlassThickness] = 0.1875;
    Frame(2.25, 2.25, 2.25, 2.25);
    cabinet.dims[Dim::OverlayDoorWidth] = cabinet.dims[Dim::OverlayDoorHeight] = 0.5;  // overlay across and in height
    cabinet.dims[Dim::MortiseDoor] = 0.375;
    cabinet.dims[Dim::MortiseSlackDoor] = 0.125;
    cabinet.dims[Dim::RailStileDoorMidWidth] = 2.0;  // mid width
    cabinet.dims[Dim::DoubleDoorSpace] = 0.125;
    cabinet.dims[Dim::InsetDoorPanels] = 0.0625;
    cabinet.Parts[PartsItem::MullionDoor] = 0;
    cabinet.Parts[PartsItem::RaisedDoor] = 1;
    cabinet.Parts[PartsItem::RaisedDoorMultiPanels] = 0;
    cabinet.Milling[MillingItem::InsetDoors] = 0;
    cabinet.Milling[MillingItem::VerticalDoorMidRailStile] = 0;
    cabinet.Milling[MillingSwitch::SpaceBallsOff] = 0;
    cabinet.NumberPanels = 1;
  }
  void Frame(double left, double right, double top, double bottom) {
    cabinet.dims[Dim::StileDoorLeftWidth] = left;
    cabinet.dims[Dim::StileDoorRightWidth] = right;
    cabinet.dims[Dim::RailDoorTopWidth] = top;
    cabinet.dims[Dim::RailDoorBottomWidth] = bottom;
  }
  // Rebuilds, then lays the doors out again on openings of the given size
  // (height, one door's share) for the lower doors and the doors over the
  // pull-outs of section A.
  void Build(double height = 0, double share = 0) {
    Rebuild();
    if (height == 0) return;
    layout.LowerOpeningHeight[0] = layout.PullOutDoorHeight[0] = height;
    layout.LowerDoorWidth[0] = layout.PullOutDoorWidth[0] = share;
    TDoorBuild b{cabinet, layout, Scene(), railNames, stileNames, tables};
    ClearDoorMembers(b);
    BuildDoors(b);
  }
  // The rows of one group (a whole group text) or of every group a word
  // begins (shorter texts).
  std::vector<TPartRowRecord> Group(const std::string& text) const {
    std::vector<TPartRowRecord> out;
    for (const TPartRowRecord& row : Rows())
      if (text.size() > 20 ? row.PartNames == text : row.PartNames.rfind(text, 0) == 0) out.push_back(row);
    return out;
  }
};

// Every slot of the door orders has its member, under its own code.
TEST(DoorMembers, FillEveryDoorSlotOfTheDriverOrders) {
  for (const auto* order : {&DoorOrder(), &DoorSizeOrder()})
    for (const std::string& code : *order) {
      const TPartDescriptor* part = FindMember(code);
      ASSERT_NE(part, nullptr) << code;
      EXPECT_EQ(part->Code, code);
    }
}

TEST_F(DoorRig, FrameRailsAndStilesOfTheWorkedExamples) {
  struct Case {
    const char* what;
    bool mullion, inset;
    double railLength;
  } cases[] = {
      {"overlay, two doors without door mullions", false, false, 11.6875},
      {"overlay with door mullions", true, false, 12.1875},
      {"inset", false, true, 11.0625},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Frame(2.25, 2.25, 2.25, 2.75);
    cabinet.dims[Dim::MullionDoorWidth] = 0.125;
    cabinet.Parts[PartsItem::MullionDoor] = c.mullion;
    cabinet.Milling[MillingItem::InsetDoors] = c.inset;
    cabinet.Sections[0][kLower] = 2;
    Build(30, (30 - 0.125) / 2);
    driver.EmitDoorParts();
    for (const auto& [group, width] : {std::pair{"Door Top Rail(s)    A", 2.25}, {"Door Bottom Rail(s) A", 2.75}}) {
      const auto rows = Group(group);
      ASSERT_EQ(rows.size(), 2u) << group;
      for (const TPartRowRecord& row : rows) {
        EXPECT_DOUBLE_EQ(row.Length, c.railLength);
        EXPECT_DOUBLE_EQ(row.Width, width);
        EXPECT_DOUBLE_EQ(row.Depth, 0.75);
        EXPECT_EQ(row.Quantity, 1);
        EXPECT_EQ(row.TextStock, "Oak-3/4");
      }
    }
  }

  // Stiles run the full door height, left and right at their own widths.
  for (bool inset : {false, true}) {
    Reset();
    Frame(2.25, 2.5, 2.25, 2.25);
    cabinet.dims[Dim::OverlayDoorHeight] = 0.375;
    cabinet.Milling[MillingItem::InsetDoors] = inset;
    cabinet.Sections[0][kLower] = 2;
    Build(30, 14);
    driver.EmitDoorParts();
    for (const auto& [group, width] : {std::pair{"Door Left Stile(s)  A", 2.25}, {"Door Right Stile(s) A", 2.5}}) {
      const auto rows = Group(group);
      ASSERT_EQ(rows.size(), 2u) << group;
      for (const TPartRowRecord& row : rows) {
        EXPECT_DOUBLE_EQ(row.Length, inset ? 29.875 : 30.75);
        EXPECT_DOUBLE_EQ(row.Width, width);
      }
    }
  }
}

TEST_F(DoorRig, FrameMembersNameTheirFilesGroupsAndLabels) {
  cabinet.Sections[0][kLower] = 1;
  cabinet.Sections[0][kPull] = 2;
  Build(30, 14);
  wood.FileCount = 0;
  for (bool compression : {true, false}) {
    context.Compression = compression;
    drawing.Files.clear();
    driver.EmitDoorParts();
    std::vector<std::string> groups, names, labels;
    for (const TPartRowRecord& row : Rows())
      if (row.PartNames.find("Stile") != std::string::npos || row.PartNames.find("Rail") != std::string::npos)
        groups.push_back(row.PartNames);
    for (const TRecordedFile& f : drawing.Files)
      if (f.Kind == "DoorsFrames") {
        names.push_back(f.Name);
        labels.push_back(f.Texts.at(0)[0]);
        EXPECT_EQ(f.Folder, "Oak-0.75");
      }
    const std::vector<std::string> wantGroups{
        "Door Top Rail(s)    A",   "Door Top Rail(s)    APL",   "Door Top Rail(s)    APL",
        "Door Bottom Rail(s) A",   "Door Bottom Rail(s) APL",   "Door Bottom Rail(s) APL",
        "Door Left Stile(s)  A",   "Door Left Stile(s)  APL",   "Door Left Stile(s)  APL",
        "Door Right Stile(s) A",   "Door Right Stile(s) APL",   "Door Right Stile(s) APL"};
    EXPECT_EQ(groups, wantGroups);
    const std::vector<std::string> wantNames{
        "DrTRail1A-Oak-0-75-A1",  "DrTRail5APL-Oak-0-75-A1",  "DrTRail6APL-Oak-0-75-A1",
        "DrBRail1A-Oak-0-75-A1",  "DrBRail5APL-Oak-0-75-A1",  "DrBRail6APL-Oak-0-75-A1",
        "DrLStile1A-Oak-0-75-A1", "DrLStile5APL-Oak-0-75-A1", "DrLStile6APL-Oak-0-75-A1",
        "DrRStile1A-Oak-0-75-A1", "DrRStile5APL-Oak-0-75-A1", "DrRStile6APL-Oak-0-75-A1"};
    EXPECT_EQ(names, wantNames);
    for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i], i < 6 ? "DrRailA1" : "DrStileA A1");
  }

  // Without "Raised Door" the doors are flat: no frame rows at all.
  cabinet.Parts[PartsItem::RaisedDoor] = 0;
  Build();
  driver.EmitDoorParts();
  EXPECT_TRUE(Group("Door Top").empty());
  EXPECT_TRUE(Group("Door Left").empty());
  EXPECT_EQ(Group("Door Panels(s)      A").size(), 1u);
}

TEST_F(DoorRig, DoorSizesFollowTheModelsOutline) {
  struct Case {
    const char* what;
    int lower, pull;
    bool mullion, inset;
    double length, width, pullWidth;
  } cases[] = {
      {"one overlay door", 1, 1, false, false, 31, 21, 21},
      {"two without door mullions", 2, 2, false, false, 31, 20.5, 20.5},
      {"two with door mullions", 2, 2, true, false, 31, 21, 20.5},
      // Inset doors are smaller than their opening by the inset on every
      // side, however many share the area; two over the pull-outs split it.
      {"one inset door", 1, 1, false, true, 29.875, 19.875, 19.875},
      {"two inset doors", 2, 2, false, true, 29.875, 19.875, 19.9375},
      {"two inset mullion doors", 2, 0, true, true, 29.875, 19.875, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    cabinet.Parts[PartsItem::MullionDoor] = c.mullion;
    cabinet.Milling[MillingItem::InsetDoors] = c.inset;
    cabinet.Sections[0][kLower] = std::uint8_t(c.lower);
    cabinet.Sections[0][kPull] = std::uint8_t(c.pull);
    Build(30, 20);
    driver.EmitDoorSizeParts();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), c.pull ? 2u : 1u);
    const TPartRowRecord& lower = rows.back();
    EXPECT_EQ(lower.PartNames, "Door Size           A");
    EXPECT_EQ(lower.Quantity, c.lower);
    EXPECT_DOUBLE_EQ(lower.Length, c.length);
    EXPECT_DOUBLE_EQ(lower.Width, c.width);
    EXPECT_DOUBLE_EQ(lower.Depth, 0.625);
    EXPECT_EQ(lower.TextStock, "Oak-5/8");
    if (c.pull) {
      EXPECT_EQ(rows[0].PartNames, "Door Size           APL");
      EXPECT_DOUBLE_EQ(rows[0].Width, c.pullWidth);
    }
    EXPECT_TRUE(drawing.Files.empty());  // door sizes have no part files
  }

  // The inset frame and the door size describe one door.
  Reset();
  cabinet.Milling[MillingItem::InsetDoors] = 1;
  cabinet.Sections[0][kLower] = 2;
  Build(30, (30 - 0.125) / 2);
  driver.EmitDoorSizeParts();
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_DOUBLE_EQ(Rows()[0].Width, 14.8125);
}

// The door over the pull-outs of section A, which has no pull-outs, is an
// inch high: its rails leave it nothing, and it is not listed.
TEST_F(DoorRig, DoorSizeRowsComeAreaByAreaAndNameTheGlass) {
  for (auto& block : cabinet.Sections)
    for (int byte : {kLower, kUpper, kPull}) block[byte] = 1;
  cabinet.Parts[PartsItem::DoorPanelsA] = 0;  // glass in the lower doors of A
  Build();
  driver.EmitDoorSizeParts();
  std::vector<std::string> groups;
  for (const TPartRowRecord& row : Rows()) groups.push_back(row.PartNames.substr(20));
  EXPECT_EQ(groups, (std::vector<std::string>{"BPL", "CPL", "A", "B", "C", "AP", "BP", "CP"}));
  EXPECT_EQ(wood.Unmade, std::vector<std::string>{"Door 1APL"});
  EXPECT_EQ(Rows()[0].TextStock, "Oak-5/8");  // never glass over the pull-outs
  EXPECT_EQ(Rows()[2].TextStock, "Glass-3/16");
  EXPECT_DOUBLE_EQ(Rows()[2].Depth, 0.625);  // the whole door keeps the panel thickness
  EXPECT_EQ(Rows()[3].TextStock, "Oak-5/8");
}

TEST_F(DoorRig, PanelsOfTheWorkedExamples) {
  struct Case {
    const char* what;
    int panels;
    bool grid, vertical, noSpaceBalls;
    int quantity;
    double length, width;
  } cases[] = {
      {"one panel", 1, false, false, false, 1, 27.125, 12.125},
      {"two above each other", 2, false, false, false, 2, 12.875, 12.125},
      {"without space balls only the length loses a sixteenth", 2, false, false, true, 2, 12.9375, 12.125},
      {"two side by side", 2, false, true, false, 2, 27.125, 5.375},
      {"grid of two", 2, true, false, false, 4, 12.875, 5.375},
      {"grid of one divides nothing", 1, true, false, false, 1, 27.125, 12.125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    cabinet.NumberPanels = c.panels;
    cabinet.Parts[PartsItem::RaisedDoorMultiPanels] = c.grid;
    cabinet.Milling[MillingItem::VerticalDoorMidRailStile] = c.vertical;
    cabinet.Milling[MillingSwitch::SpaceBallsOff] = c.noSpaceBalls;
    cabinet.Sections[0][kLower] = 1;
    Build(30, 15);
    driver.EmitDoorParts();
    const auto rows = Group("Door Panels(s)      A");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Quantity, c.quantity);
    EXPECT_DOUBLE_EQ(rows[0].Length, c.length);
    EXPECT_DOUBLE_EQ(rows[0].Width, c.width);
    EXPECT_DOUBLE_EQ(rows[0].Depth, 0.625);
  }
}

TEST_F(DoorRig, PanelFilesOnePerPanelAndGlassAtItsOwnThickness) {
  // Flat doors: the panel is the whole door, one file per door.
  cabinet.Parts[PartsItem::RaisedDoor] = 0;
  cabinet.NumberPanels = 3;
  cabinet.Sections[0][kLower] = 2;
  Build(30, 20);
  driver.EmitDoorParts();
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].Quantity, 2);
  EXPECT_DOUBLE_EQ(Rows()[0].Length, 31);
  EXPECT_DOUBLE_EQ(Rows()[0].Width, 20.5);
  ASSERT_EQ(drawing.Files.size(), 2u);
  EXPECT_EQ(drawing.Files[0].Name, "DrPanel1A-Oak-0-625-A1");
  EXPECT_EQ(drawing.Files[1].Name, "DrPanel2A-Oak-0-625-A1");

  // Three raised doors of two panels: six files, one label and outline.
  Reset();
  cabinet.Parts[PartsItem::MullionDoor] = 1;
  cabinet.NumberPanels = 2;
  cabinet.Sections[0][kLower] = 3;
  cabinet.Sections[0][kPull] = 1;
  cabinet.Parts[PartsItem::DoorPanelsA] = 0;  // glass in A
  Build(30, 15);
  drawing.Text = false;
  driver.EmitDoorParts();
  const auto panes = Group("Door Panels(s)      A");
  ASSERT_EQ(panes.size(), 1u);
  EXPECT_EQ(panes[0].Quantity, 6);
  EXPECT_EQ(panes[0].TextStock, "Glass-3/16");
  EXPECT_DOUBLE_EQ(panes[0].Depth, 0.1875);  // not the 5/8 of a wood panel
  const auto pull = Group("Door Panels(s)      APL");
  ASSERT_EQ(pull.size(), 1u);
  EXPECT_EQ(pull[0].TextStock, "Oak-5/8");
  EXPECT_DOUBLE_EQ(pull[0].Depth, 0.625);
  std::vector<std::string> names;
  for (const TRecordedFile& f : drawing.Files)
    if (f.Kind == "DoorPanels") {
      names.push_back(f.Folder + "/" + f.Name);
      ASSERT_EQ(f.Texts.size(), 1u);
      EXPECT_EQ(f.Texts[0], (std::array<std::string, 9>{"PanelA1", "0.5", "1", "2", "2", "2", "2", "0.5", "0"}));
    }
  EXPECT_EQ(names, (std::vector<std::string>{
                       "Oak-0.625/PullPanel1APL-Oak-0-625-A1", "Oak-0.625/PullPanel2APL-Oak-0-625-A1",
                       "Glass-0.1875/DrPanel1A-Glass-0-1875-A1", "Glass-0.1875/DrPanel2A-Glass-0-1875-A1",
                       "Glass-0.1875/DrPanel3A-Glass-0-1875-A1", "Glass-0.1875/DrPanel4A-Glass-0-1875-A1",
                       "Glass-0.1875/DrPanel5A-Glass-0-1875-A1", "Glass-0.1875/DrPanel6A-Glass-0-1875-A1"}));
  EXPECT_FALSE(drawing.Text);  // the user's text switch is back as it was
}

// Doors over pull-outs in a section without a pull-out opening come out
// shorter than their own rails: no part of theirs makes a row or a file,
// and the run names each door once.
TEST_F(DoorRig, PartsOfNoSizeAreLeftOutAndNamedOnce) {
  TScriptedMessages script;
  TXiDialog dialog(&script);
  wood.Messages = &dialog;
  cabinet.Sections[0][kPull] = 2;
  cabinet.Sections[0][kLower] = 1;
  cabinet.NumberPanels = 2;
  cabinet.Parts[PartsItem::RaisedDoor] = 1;  // raised panels: frames, panels and mid members
  Build();
  script.Answers = {TBoxButton::Ok};
  driver.EmitDoorParts();
  // The doors over the pull-outs, one inch high, leave their panels less
  // than nothing between the rails: neither panels nor frames are parts.
  EXPECT_TRUE(wood.LeftOut.empty());
  EXPECT_EQ(wood.Unmade, (std::vector<std::string>{"Door 1APL", "Door 2APL"}));
  for (const TPartRowRecord& row : Rows()) {
    EXPECT_GT(row.Length, 0) << row.PartNames;
    EXPECT_GT(row.Width, 0) << row.PartNames;
    EXPECT_NE(row.PartNames.substr(20), "APL") << row.PartNames;
  }
  for (const TRecordedFile& f : drawing.Files) EXPECT_EQ(f.Name.find("APL-"), std::string::npos) << f.Name;
  EXPECT_TRUE(std::any_of(drawing.Files.begin(), drawing.Files.end(),
                          [](const TRecordedFile& f) { return f.Name.rfind("DrPanel1A-", 0) == 0; }));
  ASSERT_EQ(script.Shown.size(), 1u);
  EXPECT_EQ(script.Shown[0].Kind, TBoxKind::Warning);
  EXPECT_EQ(script.Shown[0].Message,
            "There is no room to make these doors and drawers. None of their parts is in the cutlist or the part "
            "files:\r\rDoor 1APL\rDoor 2APL\r\rMore doors or drawers than fit. Make the cabinet or its openings "
            "larger, or give it fewer doors or drawers, and save it.");

  // A cabinet on a detached toe kick, or a corner one, hears of them too.
  for (int item : {MillingItem::ToekickDetached, MillingItem::Corner90Left}) {
    SCOPED_TRACE(item);
    cabinet.Milling[item] = 1;
    Build();
    script.Answers = {TBoxButton::Ok};
    driver.EmitDoorParts();
    ASSERT_EQ(script.Shown.size(), item == MillingItem::ToekickDetached ? 2u : 3u);
    EXPECT_EQ(script.Shown.back().Message,
              "There is no room to make these doors and drawers. None of their parts is in the cutlist or the part "
              "files:\r\rDoor 1APL\rDoor 2APL\r\rMore doors then can fit, corner cabinet detached toekick. Correct "
              "the cabinet and save it.");
    cabinet.Milling[item] = 0;
  }

  // The next run starts with nothing left out.
  cabinet.Sections[0][kPull] = 0;
  Build();
  driver.EmitDoorParts();
  EXPECT_TRUE(wood.LeftOut.empty());
  EXPECT_TRUE(wood.Unmade.empty());
  EXPECT_EQ(script.Shown.size(), 3u);
}

// A door whose stiles leave no room between them: the model shows its
// rails and panels at no width or less. Their tenons would lift the cut
// sizes above nothing (rails 3/4 long, panels 5/8 wide), and the stiles
// alone would be cut for a door that cannot be made: no part of the door is
// listed or drawn, and the run names the door.
TEST_F(DoorRig, ADoorTheStilesLeaveNoRoomInIsNotListedAtAll) {
  for (const auto& [share, panels] : {std::pair{3.25, 1}, {3.5 - 0.0104, 2}}) {
    SCOPED_TRACE(share);
    Reset();
    cabinet.Sections[0][kLower] = 1;
    cabinet.NumberPanels = panels;
    cabinet.Parts[PartsItem::RaisedDoorMultiPanels] = panels > 1;
    Build(20, share);
    const TDoorMembers shown = DoorShape(cabinet, layout, Scene(), 0).Members;
    ASSERT_LE(shown.TRail.Across, 0);
    ASSERT_LE(shown.Panel.Across, 0);
    wood.ClearEstimate();
    wood.PartCount = 0;
    driver.EmitDoorParts();
    EXPECT_TRUE(wood.LeftOut.empty());
    EXPECT_EQ(wood.Unmade, std::vector<std::string>{"Door 1A"});
    for (const TPartRowRecord& row : Rows()) ADD_FAILURE() << row.PartNames << " " << row.Length << " x " << row.Width;
    for (const TRecordedFile& f : drawing.Files) ADD_FAILURE() << f.Name;
  }
}

TEST_F(DoorRig, MidCountsOverTheOptions) {
  struct Case {
    int panels;
    bool grid, vertical;
    int rails, stiles;  // per door
  } cases[] = {
      {1, false, false, 0, 0}, {1, true, true, 0, 0},  {2, false, false, 1, 1}, {3, false, true, 2, 2},
      {3, true, false, 2, 6},  {3, true, true, 6, 2},  {4, true, false, 3, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panels * 100 + c.grid * 10 + c.vertical);
    cabinet.NumberPanels = c.panels;
    cabinet.Parts[PartsItem::RaisedDoorMultiPanels] = c.grid;
    cabinet.Milling[MillingItem::VerticalDoorMidRailStile] = c.vertical;
    for (int s = 0; s < 3; ++s) {
      cabinet.Sections[s][kLower] = std::uint8_t(s + 1);
      cabinet.Sections[s][kUpper] = std::uint8_t(s + 2);
      cabinet.Sections[s][kPull] = std::uint8_t(s == 2 ? 0 : s + 1);
    }
    std::array<std::int32_t, 18> counts;
    counts.fill(-7);
    CalcDoorMidCounts(cabinet, counts);
    for (int s = 0; s < 3; ++s) {
      EXPECT_EQ(counts[s], c.rails * (s + 1));
      EXPECT_EQ(counts[3 + s], c.rails * (s + 2));
      EXPECT_EQ(counts[6 + s], c.stiles * (s + 1));
      EXPECT_EQ(counts[9 + s], c.stiles * (s + 2));
      EXPECT_EQ(counts[12 + s], c.rails * (s == 2 ? 0 : s + 1));
      EXPECT_EQ(counts[15 + s], c.stiles * (s == 2 ? 0 : s + 1));
    }
  }
}

TEST_F(DoorRig, MidMembersOfTheWorkedExamples) {
  struct Row {
    const char* group;
    int quantity;
    double length;
  };
  struct Case {
    const char* what;
    int panels, doors;
    bool grid, vertical;
    std::vector<Row> rows;
  } cases[] = {
      {"rails", 2, 1, false, false, {{"Door Mid Rail(s)    A", 1, 12.25}}},
      {"stiles", 2, 1, false, true, {{"Door Mid Stile(s)   A", 1, 26.5}}},
      {"grid, rails through", 2, 1, true, false,
       {{"Door Mid Rail(s)    A", 1, 12.25}, {"Door Mid Stile(s)   A", 2, 12.625}}},
      {"grid, stiles through", 2, 1, true, true,
       {{"Door Mid Rail(s)    A", 2, 5.5}, {"Door Mid Stile(s)   A", 1, 26.5}}},
      {"grid of three, two doors", 3, 2, true, false,
       {{"Door Mid Rail(s)    A", 4, 12.25}, {"Door Mid Stile(s)   A", 12, 8.0}}},
      {"one panel", 1, 1, true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Frame(2.25, 2.25, 2.25, 3.0);
    cabinet.Parts[PartsItem::MullionDoor] = 1;  // every door keeps its whole overlay
    cabinet.NumberPanels = c.panels;
    cabinet.Parts[PartsItem::RaisedDoorMultiPanels] = c.grid;
    cabinet.Milling[MillingItem::VerticalDoorMidRailStile] = c.vertical;
    cabinet.Sections[0][kLower] = std::uint8_t(c.doors);
    Build(30, 15);
    driver.EmitDoorParts();
    const auto rows = Group("Door Mid");
    ASSERT_EQ(rows.size(), c.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].PartNames, c.rows[i].group);
      EXPECT_EQ(rows[i].Quantity, c.rows[i].quantity);
      EXPECT_DOUBLE_EQ(rows[i].Length, c.rows[i].length);
      EXPECT_DOUBLE_EQ(rows[i].Width, 2.0);
      EXPECT_EQ(rows[i].TextStock, "Oak-3/4");
    }
  }

  // Without "Raised Door" nothing is divided, though the counts are kept.
  Reset();
  cabinet.Parts[PartsItem::RaisedDoor] = 0;
  cabinet.NumberPanels = 2;
  cabinet.Sections[0][kLower] = 1;
  Build();
  driver.EmitDoorParts();
  EXPECT_TRUE(Group("Door Mid").empty());
  EXPECT_EQ(context.DoorMidCounts[0], 1);
}

TEST_F(DoorRig, EveryMidPieceGetsItsOwnFile) {
  cabinet.NumberPanels = 4;
  cabinet.Milling[MillingItem::VerticalDoorMidRailStile] = 1;  // three mid stiles a door
  cabinet.Sections[0][kLower] = 1;
  cabinet.Sections[0][kPull] = 2;
  Build(30, 15);
  driver.EmitDoorParts();
  std::vector<std::string> names;
  for (const TRecordedFile& f : drawing.Files)
    if (f.Name.rfind("DrM", 0) == 0) {
      names.push_back(f.Name);
      EXPECT_EQ(f.Texts.at(0)[0], "DrStileA1");
      EXPECT_EQ(f.Kind, "DoorsFrames");
    }
  EXPECT_EQ(names, (std::vector<std::string>{"DrMStileA1-Oak-0-75-A1", "DrMStileA2-Oak-0-75-A1",
                                             "DrMStileA3-Oak-0-75-A1", "DrMStileAPL1-Oak-0-75-A1",
                                             "DrMStileAPL2-Oak-0-75-A1", "DrMStileAPL3-Oak-0-75-A1",
                                             "DrMStileAPL4-Oak-0-75-A1", "DrMStileAPL5-Oak-0-75-A1",
                                             "DrMStileAPL6-Oak-0-75-A1"}));
  const auto pull = Group("Door Mid Stile(s)   APL");
  ASSERT_EQ(pull.size(), 1u);
  EXPECT_EQ(pull[0].Quantity, 6);
}

// A flat door is one board: its size row and its panel row are the model's
// door, whatever the fit and the count.
TEST_F(DoorRig, FlatDoorsAreTheModelsDoors) {
  for (bool inset : {false, true})
    for (bool mullion : {true, false})
      for (int doors = 1; doors <= (mullion ? 4 : 2); ++doors) {
        SCOPED_TRACE(::testing::Message() << "inset " << inset << " mullion " << mullion << " doors " << doors);
        Reset();
        cabinet.dims[Dim::CabinetWidth] = 60;
        cabinet.dims[Dim::MullionDoorWidth] = 1.5;
        cabinet.Parts[PartsItem::RaisedDoor] = 0;
        cabinet.NumberPanels = 3;
        cabinet.Milling[MillingItem::InsetDoors] = inset;
        cabinet.Parts[PartsItem::MullionDoor] = mullion;
        cabinet.Sections[0][kLower] = std::uint8_t(doors);
        Build();
        driver.EmitDoorSizeParts();
        const auto sizes = Rows();
        driver.EmitDoorParts();
        const auto panels = Rows();
        ASSERT_EQ(sizes.size(), 1u);
        ASSERT_EQ(panels.size(), 1u);
        EXPECT_EQ(panels[0].Quantity, doors);
        for (int d = 0; d < doors; ++d) {
          const scene::TCube& panel = *Scene().Panel[std::size_t(d)];
          ASSERT_TRUE(panel.Visible);
          for (const TPartRowRecord& row : {sizes[0], panels[0]}) {
            EXPECT_NEAR(row.Length, panel.CubeHeight, 1e-5);
            EXPECT_NEAR(row.Width, panel.CubeWidth, 1e-5);
          }
        }
      }
}

// For every door the model builds, the rows of its area, less tenons and
// clearance, cover the door's outline exactly: stiles the full height, rails
// between them, panels in the cells, mid members between the panels. Over
// the lower doors, the partition-area doors and the doors over the pull-outs
// of section A.
TEST_F(DoorRig, RowsTileTheModelsDoors) {
  struct Area {
    TDoorArea area;
    const char* suffix;
    int byte, first, panelItem, mostWithMullions;
  };
  const Area areas[] = {{TDoorArea::Lower, "A", kLower, 0, 6, 4},
                        {TDoorArea::Upper, "AP", kUpper, 18, 9, 5},
                        {TDoorArea::PullOut, "APL", kPull, 4, -1, 2}};
  auto group = [](const char* word, const char* suffix) {
    std::string text = word;
    return text + std::string(20 - text.size(), ' ') + suffix;
  };
  for (const Area& a : areas)
    for (bool inset : {false, true})
      for (bool mullion : {true, false})
        for (int doors = 1; doors <= (mullion ? a.mostWithMullions : 2); ++doors)
          for (int n = 1; n <= 4; ++n)
            for (int mode = 0; mode < 4; ++mode)
              for (bool glass : {false, true}) {
                const bool grid = mode >= 2, vertical = mode % 2 == 1;
                SCOPED_TRACE(::testing::Message() << a.suffix << " inset " << inset << " mullion " << mullion
                                                  << " doors " << doors << " N " << n << " grid " << grid
                                                  << " vertical " << vertical << " glass " << glass);
                Reset();
                cabinet.dims[Dim::CabinetWidth] = 60;  // room for five doors
                Frame(2.25, 2.5, 2.0, 3.0);
                cabinet.dims[Dim::MullionDoorWidth] = 1.5;
                cabinet.Milling[MillingItem::InsetDoors] = inset;
                cabinet.Parts[PartsItem::MullionDoor] = mullion;
                cabinet.NumberPanels = n;
                cabinet.Parts[PartsItem::RaisedDoorMultiPanels] = grid;
                cabinet.Milling[MillingItem::VerticalDoorMidRailStile] = vertical;
                cabinet.Milling[MillingSwitch::SpaceBallsOff] = glass;  // both clearances
                if (a.panelItem >= 0) cabinet.Parts[a.panelItem] = !glass;
                cabinet.Sections[0][SectionByte::Partition] = a.area == TDoorArea::Upper;
                if (a.area == TDoorArea::PullOut)  // three pull-outs behind the doors
                  cabinet.Sections[0][SectionByte::LowerDrawers] = cabinet.Sections[0][SectionByte::PullOuts] = 3;
                cabinet.Sections[0][a.byte] = std::uint8_t(doors);
                Build();
                driver.EmitDoorSizeParts();
                const auto sizes = Rows();
                driver.EmitDoorParts();

                const double T = layout.DoorTenon, slack = layout.DoorSlack, M = cabinet.dims[Dim::RailStileDoorMidWidth];
                const double play = glass ? 0.0625 : slack;
                const bool glazed = glass && a.panelItem >= 0;
                const int rowsN = n > 1 && (grid || !vertical) ? n : 1;
                const int colsN = n > 1 && (grid || vertical) ? n : 1;
                const auto panel = Group(group("Door Panels(s)", a.suffix));
                if (panel.empty()) {
                  // Too narrow a door for N panels and their mid members: the
                  // model's cells are no size. The door cannot be made: no
                  // part of the area's doors is listed, and the doors are named.
                  const TCabinetScene& sc = Scene();
                  const auto cube = std::size_t(a.first);
                  const double stiles = double(sc.DoorLStile[cube]->CubeWidth) + sc.DoorRStile[cube]->CubeWidth;
                  const double rails = double(sc.DoorTRail[cube]->CubeWidth) + sc.DoorBRail[cube]->CubeWidth;
                  const double cellW = (sc.DoorTRail[cube]->CubeHeight - (colsN - 1) * M) / colsN;
                  const double cellH = (sc.DoorLStile[cube]->CubeHeight - rails - (rowsN - 1) * M) / rowsN;
                  EXPECT_TRUE(cellW <= 1e-6 || cellH <= 1e-6) << cellW << " x " << cellH << " beside " << stiles;
                  EXPECT_TRUE(sizes.empty());
                  for (const TPartRowRecord& row : Rows()) EXPECT_NE(row.PartNames.substr(20), a.suffix);
                  const std::string name = "Door 1" + std::string(a.suffix);
                  EXPECT_NE(std::find(wood.Unmade.begin(), wood.Unmade.end(), name), wood.Unmade.end());
                  continue;
                }
                ASSERT_EQ(sizes.size(), 1u);
                EXPECT_EQ(sizes[0].PartNames, group("Door Size", a.suffix));
                EXPECT_EQ(sizes[0].Quantity, doors);
                ASSERT_EQ(panel.size(), 1u);
                EXPECT_EQ(panel[0].Quantity, doors * rowsN * colsN);
                EXPECT_DOUBLE_EQ(panel[0].Depth, glazed ? 0.1875 : 0.625);
                const auto tops = Group(group("Door Top Rail(s)", a.suffix));
                const auto bottoms = Group(group("Door Bottom Rail(s)", a.suffix));
                const auto lefts = Group(group("Door Left Stile(s)", a.suffix));
                const auto rights = Group(group("Door Right Stile(s)", a.suffix));
                ASSERT_EQ(tops.size(), std::size_t(doors));
                ASSERT_EQ(bottoms.size(), std::size_t(doors));
                ASSERT_EQ(lefts.size(), std::size_t(doors));
                ASSERT_EQ(rights.size(), std::size_t(doors));
                const auto midRails = Group(group("Door Mid Rail(s)", a.suffix));
                const auto midStiles = Group(group("Door Mid Stile(s)", a.suffix));
                ASSERT_EQ(midRails.size(), rowsN > 1 ? 1u : 0u);
                ASSERT_EQ(midStiles.size(), colsN > 1 ? 1u : 0u);
                if (rowsN > 1) {
                  EXPECT_EQ(midRails[0].Quantity, context.DoorMidCounts[std::size_t(DoorMidEntry(a.area, 0, false))]);
                }
                if (colsN > 1) {
                  EXPECT_EQ(midStiles[0].Quantity, context.DoorMidCounts[std::size_t(DoorMidEntry(a.area, 0, true))]);
                }

                double frameArea = 0;
                for (int d = 0; d < doors; ++d) {
                  const TCabinetScene& sc = Scene();
                  const auto i = std::size_t(d), cube = std::size_t(a.first + d);
                  // The model's door: stiles the full height, the rails between them.
                  const double height = sc.DoorLStile[cube]->CubeHeight;
                  const double across = double(sc.DoorTRail[cube]->CubeHeight) + sc.DoorLStile[cube]->CubeWidth +
                                        sc.DoorRStile[cube]->CubeWidth;
                  ASSERT_GT(height, tops[i].Width + bottoms[i].Width + M);  // a real door of the area
                  ASSERT_GT(across, lefts[i].Width + rights[i].Width + M);
                  EXPECT_NEAR(sizes[0].Length, height, 1e-5);
                  EXPECT_NEAR(sizes[0].Width, across, 1e-5);
                  EXPECT_NEAR(lefts[i].Length, height, 1e-5);
                  EXPECT_NEAR(rights[i].Length, height, 1e-5);
                  EXPECT_NEAR(tops[i].Length - T + lefts[i].Width + rights[i].Width, across, 1e-5);
                  EXPECT_NEAR(bottoms[i].Length, tops[i].Length, 1e-9);
                  // Across: stiles, the panels of a row and the mid stiles between; up: likewise.
                  const double cellW = panel[0].Width - T + slack, cellH = panel[0].Length - T + play;
                  EXPECT_NEAR(lefts[i].Width + rights[i].Width + colsN * cellW + (colsN - 1) * M, across, 1e-5);
                  EXPECT_NEAR(tops[i].Width + bottoms[i].Width + rowsN * cellH + (rowsN - 1) * M, height, 1e-5);
                  // Less the rails and stiles, the rest is panels and mid members.
                  frameArea += height * across - height * (lefts[i].Width + rights[i].Width) -
                               (tops[i].Length - T) * (tops[i].Width + bottoms[i].Width);
                }
                double inner = panel[0].Quantity * (panel[0].Width - T + slack) * (panel[0].Length - T + play);
                for (const auto* mids : {&midRails, &midStiles})
                  for (const TPartRowRecord& row : *mids) inner += row.Quantity * (row.Length - T) * row.Width;
                EXPECT_NEAR(inner, frameArea, 1e-3);
              }
}

}  // namespace
}  // namespace trevona::testing
