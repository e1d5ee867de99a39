/*
 * Checks the milling reports by setting up a cabinet record and milling positions, running one or
 * more TMillingReports methods or WriteMillingReports into a TCut, and comparing cut.List with
 * lines built the way the reports lay them out. The helpers look up option slots by name in the
 * shared name tables, switch them on or off, and build padded column lines. MillingReportRig
 * starts each test from the face-frame template with every option the reports read switched off,
 * so a test turns on only what it checks. The later tests use CutListRig to run a full cut list,
 * then check the shelf dado levels on dividers and compare the report text with golden files.
 */
#include "cutlist/MillingReports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/SampleCabinets.h"
#include "cnc/MillingPositions.h"
#include "cabinet/CabinetRecord.h"
#include "cabinet/Fraction.h"
#include "CutListFixtures.h"
#include "cutlist/Cut.h"
#include "cutlist/CutListCommands.h"

namespace trevona::testing {
namespace {

template <typename Names>
int Item(const Names& names, std::string_view name) {
  // Finds the position of `name` in a name table such as kMillingItemNames. A missing name is
  // reported as a non-fatal failure that carries the name, so a misspelt option shows up in the
  // test output.
  const auto it = std::find(names.begin(), names.end(), name);
  EXPECT_NE(it, names.end()) << name;
  return static_cast<int>(it - names.begin());
}

// Stores 1 or 0 in the record's Milling slot for the named option. Passing on=false turns an
// option off, which the divider test does before it turns on the options of its case.
void SetMilling(TCabinetRecord& r, std::string_view name, bool on = true) {
  r.Milling[Item(kMillingItemNames, name)] = on ? 1 : 0;
}
void SetParts(TCabinetRecord& r, std::string_view name, bool on = true) {
  r.Parts[Item(kPartsItemNames, name)] = on ? 1 : 0;
}
// Writes a value in inches to the named slot of the record's dims.
void SetDim(TCabinetRecord& r, std::string_view name, double inches) { r.dims[Item(kDimensionNames, name)] = inches; }

// Every option a report reads switched off.
void AllOff(TCabinetRecord& r) {
  // Both loops run over the whole flag tables. "Offset Cabinet Bottom" is zeroed along with the
  // flags, so the reports see no bottom offset.
  for (int i = 0; i < kMillingItemCount; ++i) r.Milling[i] = 0;
  for (int i = 0; i < kPartsItemCount; ++i) r.Parts[i] = 0;
  SetDim(r, "Offset Cabinet Bottom", 0);
}

// Lines starting with `prefix`, by their index.
std::vector<std::size_t> Find(const std::vector<std::string>& lines, const std::string& prefix) {
  // rfind(prefix, 0) can only match at position 0, so the test is "starts with". The indexes come
  // back in ascending order, which lets tests compare them to check the order of sections.
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(prefix, 0) == 0) at.push_back(i);
  return at;
}

// The 95-dash separator line that the reports write between their blocks.
const std::string kRule(95, '-');

// Pads each text with blanks up to its column width. A text as long as its width or longer gets no
// padding and runs on into the next column. For example, {{48,"Cabinet
// Part(s):"},{34,"Width:"},{34,"Depth:"}} puts "Width:" at column 48 and "Depth:" at column 82 (48
// + 34), with trailing blanks out to 116.
std::string Cols(const std::vector<std::pair<int, std::string>>& cols) {
  std::string line;
  for (const auto& [width, text] : cols) line += text + std::string(std::max<int>(0, width - int(text.size())), ' ');
  return line;
}

// Members are built in declaration order, so the cut list, fraction, cabinet and positions handed
// to `reports` exist before it is built.
struct MillingReportRig : ::testing::Test {
  TCabinetRecord cabinet = test::FaceFrameTemplate();
  TMillingPositions positions;
  TFraction fraction;
  TCut cut;
  TMillingReports reports{cut, fraction, cabinet, positions};

  // SetUp runs after the members are built. AllOff also clears the face-frame byte in Parts, so
  // that byte is set back afterwards. The file name set here is the one the "Cabinet Name:" header
  // line shows.
  void SetUp() override {
    AllOff(cabinet);
    cabinet.Parts[kFaceFrameCabinetByte] = 1;
    cabinet.FileName.Set("Base24.k3D");
  }
  // The five lines every report opens with: two rules, the title, the cabinet's name, and the
  // template's size as the reports print it.
  std::vector<std::string> Header(const std::string& title) {
    return {kRule, kRule, title, "Cabinet Name: Base24.k3D", "Cabinet Size: 24 x 34 1/2 x 24"};
  }
};

// With everything off, the dado, mortise and scribe reports write nothing, while the rabbet report
// still writes its header, column heads and rules.
TEST_F(MillingReportRig, NothingOnWritesNoLineButTheRabbetHeader) {
  reports.ReportDadoLocations();
  reports.ReportMortiseTenon();
  reports.ReportScribe();
  EXPECT_TRUE(cut.List.empty()) << Joined(cut.List);

  // The rabbet report names its cabinet whenever the cabinet is square.
  reports.ReportRabbets();
  std::vector<std::string> expected = Header("Milling Rabbets For:");
  expected.insert(expected.end(), {kRule, Cols({{48, "Cabinet Part(s):"}, {34, "Width:"}, {34, "Depth:"}}), kRule});
  EXPECT_EQ(cut.List, expected);

  cut.List.clear();
  // Turning on Corner 45 makes the cabinet non-square, so even the rabbet header goes away and
  // ReportAll leaves the list empty.
  SetMilling(cabinet, "Corner 45");
  reports.ReportAll();
  EXPECT_TRUE(cut.List.empty()) << Joined(cut.List);
}

// Two shelves on the left side number 1A and 2A; only "Dado Shelves" on
// still names the cabinet before the shelves, and the report ends with a rule.
TEST_F(MillingReportRig, ShelvesAloneAreListedUnderTheCabinetHeader) {
  // The shelves sit in slots 4 and 5 of the left-side row, yet they are numbered 1A and 2A. The
  // values 10.25 and 20.5 print as "10 1/4" and "20 1/2", and the depth "1/4" comes from the
  // template.
  SetMilling(cabinet, "Dado Shelves");
  positions.ShelfDados[DadoFace::LeftSide][4] = 10.25;
  positions.ShelfDados[DadoFace::LeftSide][5] = 20.5;
  reports.ReportDadoLocations();
  std::vector<std::string> expected = Header("Milling Dado Locations For:");
  expected.insert(expected.end(),
                  {kRule, Cols({{48, "Dadoes For The Shelve(s):"}, {15, "Measured From Top:"}}),
                   Cols({{48, "Dado: Left Side Of Cabinet"}, {15, "Position: To Center Of Dado       Depth:"}}),
                   kRule, Cols({{48, "For Shelve 1A"}, {34, "10 1/4"}, {34, "1/4"}}),
                   Cols({{48, "For Shelve 2A"}, {34, "20 1/2"}, {34, "1/4"}}), kRule, kRule});
  EXPECT_EQ(cut.List, expected);
  // "Depth:" stands over the depth values.
  EXPECT_EQ(cut.List[7].find("Depth:"), 82u);
  // Searching from column 60 skips the "1/4" inside "10 1/4" (which starts at column 48) and finds
  // the depth value.
  EXPECT_EQ(cut.List[9].find("1/4", 60), 82u);
}

TEST_F(MillingReportRig, PartitionsListFaceFiveBeforeFaceFourShelvesAfter) {
  SetMilling(cabinet, "Dado Shelves");
  SetMilling(cabinet, "Dado Partitions");
  // Shelf slot 4 and partition slot 0 are filled on both faces. Each face heading therefore
  // appears twice: once in the shelf section and once in the partition section.
  for (int face : {DadoFace::DividerBLeft, DadoFace::RightSideTwoSections}) {
    positions.ShelfDados[face][4] = 12;
    positions.PartitionDados[face][0] = 14;
  }
  reports.ReportDadoLocations();
  const auto right = Find(cut.List, "Dado: Right Side Of Cabinet");
  const auto divider = Find(cut.List, "Dado: Left Side Of Divider B");
  const auto partitions = Find(cut.List, "Dadoes For The Partition(s):");
  ASSERT_EQ(right.size(), 2u);
  ASSERT_EQ(divider.size(), 2u);
  ASSERT_EQ(partitions.size(), 1u);
  EXPECT_LT(divider[0], right[0]);  // shelves: face 4 first
  EXPECT_LT(partitions[0], right[1]);
  EXPECT_LT(right[1], divider[1]);  // partitions: face 5 first
  // Two lines below the partition section's right-side heading (the heading, then a rule) is the
  // first row, and partition slot 0 is labelled 1B.
  EXPECT_EQ(cut.List[right[1] + 2].substr(0, 16), "For Partition 1B");
}

TEST_F(MillingReportRig, DrawerDividersAlongPartitionsBAndCRunOn) {
  SetMilling(cabinet, "Dado Drawer Dividers");
  // Slots 2 and 3 of row 1 are listed under Partition B, and slot 5 under Partition C.
  positions.DrawerDividerDados[1][2] = 8;
  positions.DrawerDividerDados[1][3] = 16;
  positions.DrawerDividerDados[1][5] = 9;
  // A zero dado depth makes every depth column read LengthText(0).
  SetDim(cabinet, "Dado Drawer Divider", 0);
  // Building the expected values with fraction.LengthText keeps them independent of how the
  // fraction formats lengths. The Partition C heading follows the last B row with no rule between
  // them.
  const std::vector<std::string> expected = {
      kRule,
      Cols({{48, "Dadoes For The Drawer Dividers:"}, {15, "Measured From Left:"}}),
      kRule,  // partition A has no divider, its closing rule stays
      Cols({{48, "Dado: Partition B"}, {15, "Position: To Center Of Dado       Depth:"}}),
      kRule,
      Cols({{48, "For Divider 1BP"}, {34, fraction.LengthText(8)}, {34, fraction.LengthText(0)}}),
      Cols({{48, "For Divider 2BP"}, {34, fraction.LengthText(16)}, {34, fraction.LengthText(0)}}),
      Cols({{48, "Dado: Partition C"}, {15, "Position: To Center Of Dado       Depth:"}}),
      kRule,
      Cols({{48, "For Divider 1CP"}, {34, fraction.LengthText(9)}, {34, fraction.LengthText(0)}}),
      kRule,
  };
  reports.ReportDrawerDividerDados();
  EXPECT_EQ(cut.List, expected);
}

TEST_F(MillingReportRig, RabbetBackHalfIsListedWithoutABack) {
  // Only the half back rabbet is on and the Cabinet Back part stays off, yet the sides line is
  // still written and a rule still closes the report.
  SetMilling(cabinet, "Rabbet Back Half");
  reports.ReportRabbets();
  ASSERT_EQ(Find(cut.List, "Rabbet Sides For Back:").size(), 1u);
  EXPECT_EQ(cut.List.back(), kRule);
}

// In a project report the reports of each cabinet follow the last: lines
// without their own header read as the cabinet before. Dados with none of
// the header's items, and the rabbets of a corner cabinet, now name theirs.
TEST_F(MillingReportRig, EveryCabinetThatListsSomethingIsNamed) {
  // Each case sets the second cabinet's record and positions through a plain function pointer,
  // which the capture-free lambdas below convert to. `title` is the header title that the second
  // cabinet's lines must follow.
  struct Case {
    const char* label;
    void (*set)(TCabinetRecord&, TMillingPositions&);
    const char* title;
  };
  const Case cases[] = {
      {"bottom dado", [](TCabinetRecord& r, TMillingPositions& m) {
         SetMilling(r, "Dado/Rabbet Bottom");
         m.TopBottomDados[0][1] = 30;
       }, "Milling Dado Locations For:"},
      {"scribed stile", [](TCabinetRecord& r, TMillingPositions&) {
         SetMilling(r, "Rabbet/Dado Face");
         SetMilling(r, "Scribe Right");
       }, "Milling Dado Locations For:"},
      {"corner-45 back", [](TCabinetRecord& r, TMillingPositions&) {
         SetMilling(r, "Corner 45");
         SetMilling(r, "Rabbet Back Full");
         SetParts(r, "Cabinet Back");
       }, "Milling Rabbets For:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both records are copies of the rig's cleared template that differ only in their file names,
    // and then in what the case sets on the second one.
    TCabinetRecord first = cabinet, second = cabinet;
    first.FileName.Set("First.k3D");
    second.FileName.Set("Second.k3D");
    SetMilling(second, "Corner 45");  // no rabbet header of its own
    TMillingPositions m;
    c.set(second, m);
    TCut list;
    // The first cabinet runs with empty positions. firstEnd marks where the second cabinet's lines
    // begin in the shared list.
    WriteMillingReports(list, fraction, first, TMillingPositions{});
    const std::size_t firstEnd = list.List.size();
    WriteMillingReports(list, fraction, second, m);
    const auto titles = Find(list.List, c.title);
    const auto names = Find(list.List, "Cabinet Name: Second.k3D");
    ASSERT_FALSE(names.empty()) << Joined(list.List);
    EXPECT_GE(names[0], firstEnd);
    ASSERT_FALSE(titles.empty());
    // The name line must sit directly below the last matching title.
    EXPECT_EQ(titles.back() + 1, names[0]);
    // Nothing of the second cabinet comes before its name.
    EXPECT_EQ(titles.back(), firstEnd + 2) << Joined(list.List);
  }
}

// Whatever line a report starts with, its header comes first and whole:
// title, name and size, then the rule, heads and rule on lines of their own,
// and only then the report's own lines. A corner-45 record carrying rabbets
// (the editor refuses the pair, an older file may hold it) once had its
// first line run on into the heads line.
TEST_F(MillingReportRig, EachReportsHeaderStandsWholeBeforeItsFirstLine) {
  enum TReport { kDados, kRabbets };
  struct Case {
    const char* label;
    void (*set)(TCabinetRecord&, TMillingPositions&);
    TReport report;
  };
  // The corner-45 and square back-half cases expect the same lines, so the corner flag changes
  // nothing in a rabbet block.
  const Case cases[] = {
      {"corner-45 rabbet back half", [](TCabinetRecord& r, TMillingPositions&) {
         SetMilling(r, "Corner 45");
         SetMilling(r, "Rabbet Back Half");
       }, kRabbets},
      {"square rabbet back half", [](TCabinetRecord& r, TMillingPositions&) { SetMilling(r, "Rabbet Back Half"); },
       kRabbets},
      {"corner-45 rabbet back full", [](TCabinetRecord& r, TMillingPositions&) {
         SetMilling(r, "Corner 45");
         SetMilling(r, "Rabbet Back Full");
         SetMilling(r, "Rabbet Top");
         SetParts(r, "Cabinet Back");
       }, kRabbets},
      {"corner-45 drawer rabbets", [](TCabinetRecord& r, TMillingPositions&) {
         SetMilling(r, "Corner 45");
         SetMilling(r, "Rabbet Drawer Front/Back");
         // Lower drawers are switched on in section block 0, together with the A1 drawer box part,
         // so the drawer rabbet lines have a drawer to list.
         r.Block(0)[SectionByte::LowerDrawers] = 1;
         SetParts(r, "Drawer Box A1");
       }, kRabbets},
      {"bottom dado", [](TCabinetRecord& r, TMillingPositions& m) {
         SetMilling(r, "Dado/Rabbet Bottom");
         m.TopBottomDados[0][1] = 30;
       }, kDados},
      {"back dado", [](TCabinetRecord& r, TMillingPositions&) {
         SetMilling(r, "Dado Back");
         SetParts(r, "Cabinet Back");
       }, kDados},
  };
  auto len = [&](double inches) { return fraction.LengthText(inches); };
  // thk and dim read the rig's cabinet, not the case's copy. This holds only because no case
  // changes a thickness or dimension.
  auto thk = [&](const char* category) { return cabinet.thk[Item(kMaterialCategoryNames, category)]; };
  auto dim = [&](const char* name) { return cabinet.dims[Item(kDimensionNames, name)]; };
  auto joint = [&](const char* label, const std::string& width, double depth) {
    return Cols({{48, label}, {34, width}, {34, len(depth)}});
  };
  const std::string heads = Cols({{48, "Cabinet Part(s):"}, {34, "Width:"}, {34, "Depth:"}});
  const std::string back = len(thk("Cabinet Back"));
  const double backDepth = dim("Rabbet/Dado Back");
  const std::string dadoCaption = "Position: To Center Of Dado       Depth:";
  // The width column of a back dado reads the back's thickness, then " :Inset ", then the inset.
  const std::string backInset = back + " :Inset " + len(dim("Inset Back Cabinet"));

  auto block = [&](const std::string& title, std::vector<std::string> lines) {
    std::vector<std::string> all = Header(title);
    all.insert(all.end(), lines.begin(), lines.end());
    return all;
  };
  // Entries are in the same order as `cases`, and the static_assert checks that the two arrays
  // have the same count. The drawer case first writes an empty cabinet-parts block (rule, heads,
  // rule) before its own drawer heads.
  const std::vector<std::string> expected[] = {
      block("Milling Rabbets For:", {kRule, heads, kRule, joint("Rabbet Sides For Back:", back, backDepth), kRule}),
      block("Milling Rabbets For:", {kRule, heads, kRule, joint("Rabbet Sides For Back:", back, backDepth), kRule}),
      block("Milling Rabbets For:",
            {kRule, heads, kRule, joint("Rabbet Sides For Back:", back, backDepth),
             joint("Rabbet Top For Back:", back, backDepth), joint("Rabbet Bottom For Back:", back, backDepth), kRule}),
      block("Milling Rabbets For:",
            {kRule, heads, kRule, kRule, Cols({{48, "Drawer Part(s):"}, {34, "Width:"}, {34, "Depth:"}}), kRule,
             joint("Rabbet Front End Of Drawer Side(s):", len(thk("Drawer Front")), dim("Rabbet Drawer")),
             joint("Rabbet Back End Of Drawer Side(s):", len(thk("Drawer Back")), dim("Rabbet Drawer")), kRule}),
      block("Milling Dado Locations For:",
            {kRule, Cols({{48, "Dadoes For The Bottom:"}, {15, "Measured From Top:"}}),
             Cols({{48, "Dado: Left Side Of Cabinet"}, {15, dadoCaption}}), kRule,
             Cols({{48, "For Cabinet Bottom"}, {34, len(30)}, {34, len(dim("Dado Top/Bottom"))}}), kRule}),
      block("Milling Dado Locations For:",
            {kRule, kRule, heads, kRule, joint("Dado Length Of Sides For Back:", backInset, backDepth),
             joint("Dado Length Of Bottom For Back:", backInset, backDepth), kRule}),
  };
  static_assert(std::size(cases) == std::size(expected));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.label);
    // Each case gets a fresh copy of the cleared template, fresh positions and a fresh list, so no
    // case sees another's settings or lines.
    TCabinetRecord r = cabinet;
    TMillingPositions m;
    c.set(r, m);
    TCut list;
    TMillingReports one(list, fraction, r, m);
    if (c.report == kRabbets)
      one.ReportRabbets();
    else
      one.ReportDadoLocations();
    EXPECT_EQ(list.List, expected[i]) << Joined(list.List);
  }
}

// A lower door whose drawer slot takes its whole area is not made: the
// mortise report lists no door parts for it.
TEST_F(MillingReportRig, DoorMortisesAreListedForTheDoorsMade) {
  SetParts(cabinet, "Raised Door");
  // These asserts pin the template's section block 0 to having both lower doors and lower drawers,
  // which the two cases below rely on.
  ASSERT_EQ(cabinet.Block(0)[SectionByte::LowerDoors], 1);
  ASSERT_EQ(cabinet.Block(0)[SectionByte::LowerDrawers], 1);
  struct TCase {
    const char* What;
    double Drawer;  // the drawer's opening
    bool Listed;
  };
  // The template's own drawer opening leaves room for the door. An opening as high as the cabinet
  // leaves none, so no door parts are listed.
  for (const TCase& c : {TCase{"the template's drawer", cabinet.dims[Dim::OpeningDrawerA1], true},
                         TCase{"a drawer as high as the cabinet", cabinet.dims[Dim::CabinetHeight], false}}) {
    SCOPED_TRACE(c.What);
    cabinet.dims[Dim::OpeningDrawerA1] = c.Drawer;
    TCut list;
    TMillingReports one(list, fraction, cabinet, positions);
    one.ReportMortiseTenon();
    EXPECT_EQ(Find(list.List, "Mortise Or Tenon For Door Part(s):").size(), c.Listed ? 1u : 0u) << Joined(list.List);
  }
}

TEST_F(MillingReportRig, ScribeAndMortiseLinesReadTheirOptions) {
  SetMilling(cabinet, "Scribe Left");
  SetMilling(cabinet, "Scribe Back");
  // Raised Door stays off after AllOff, so the mortise report lists the right side frame only.
  SetParts(cabinet, "Raised Cabinet Right Side");
  reports.ReportMortiseTenon();
  reports.ReportScribe();
  const auto& l = cut.List;
  ASSERT_EQ(Find(l, "Right Side Frame(s) For Cabinet:").size(), 1u);
  EXPECT_TRUE(Find(l, "Left Side Frame(s) For Cabinet:").empty());
  EXPECT_TRUE(Find(l, "Mortise Or Tenon For Door Part(s):").empty());
  EXPECT_EQ(Find(l, "Scribe For Back:").size(), 1u);
  EXPECT_EQ(Find(l, "Scribe For Left Side:").size(), 1u);
  EXPECT_TRUE(Find(l, "Scribe For Right Side:").empty());
  // The left scribe line is the report's last line.
  EXPECT_EQ(l.back().substr(0, 21), "Scribe For Left Side:");  // no closing rule
}

// A shelf's dado on a box divider is measured from the divider's top end as
// cut: seated in the bottom's dado, the divider's length puts that end where
// the shelf stands level with its dado on the cabinet side. Dadoed tops sit
// lower by their offset and a dadoed carcass rail lowers the dividers; the
// divider reference once ignored both and put the shelves out of level.
using DividerReference = CutListRig;
TEST_F(DividerReference, ShelfOnTheDividerStandsLevelWithTheShelfOnTheSide) {
  struct Case {
    const char* label;
    std::vector<const char*> milling;
    bool top;
  };
  const Case cases[] = {
      {"no top", {}, false},
      {"dadoed carcass rail", {"Dado Carcass Rail"}, false},
      {"top on the sides", {"Dado Dividers"}, true},
      {"dadoed top", {"Dado Top", "Dado Dividers"}, true},
      {"rabbeted top, dadoed rail", {"Rabbet Top", "Dado Carcass Rail", "Dado Dividers"}, true},
      {"dadoed top and rail", {"Dado Top", "Dado Carcass Rail", "Dado Dividers"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts again from the three-section cabinet. Section 0 gets lower drawers and
    // lower shelves, and banked drawers are switched off.
    cabinet = test::ThreeSections();
    cabinet.Sections[0][SectionByte::LowerDrawers] = 1;
    cabinet.Sections[0][SectionByte::BankedDrawers] = 0;
    cabinet.Sections[0][SectionByte::LowerShelves] = 1;
    // These options are cleared first so that only the case's own list decides the top, rail and
    // divider joinery. The bottom dado is on in every case.
    for (const char* name : {"Dado Top", "Rabbet Top", "Dado Carcass Rail", "Dado Dividers", "Notch Dividers"})
      SetMilling(cabinet, name, false);
    SetMilling(cabinet, "Dado/Rabbet Bottom");
    for (const char* name : c.milling) SetMilling(cabinet, name);
    SetParts(cabinet, "Cabinet Top", c.top);
    // The editor is given the record's section count and face-frame flag before Rebuild builds the
    // scene from them.
    editor.SectionCount = cabinet.SectionCount;
    editor.FaceFrameFlag = cabinet.IsFaceFrame();
    Rebuild();
    TCutListCommands commands(wood, cut, fraction, cabinet, layout, Scene());
    // A full single-cabinet run records the shelf dado positions into commands.Milling.
    commands.RunSingleCabinet(TCutListKind::Full);

    const auto* side = sc.FindAs<scene::TCube>("LSide");
    const auto* bottom = sc.FindAs<scene::TCube>("CBott");
    ASSERT_TRUE(side && bottom);
    // The side cube's centre height plus half its height gives the top edge of the left side.
    const double sideTop = double(side->Position[1]) + double(side->CubeHeight) / 2;
    double dividerLength = 0;
    for (const TPartRowRecord& row : Rows())
      if (row.PartNames.rfind("Divider(s)", 0) == 0) dividerLength = row.Length;
    ASSERT_GT(dividerLength, 0) << Joined(cut.List);
    // The bottom is dadoed for the dividers only when "Dado Dividers" is on. Otherwise the divider
    // sits on the bottom's face.
    const double bottomDado = cabinet.Milling[Item(kMillingItemNames, "Dado Dividers")]
                                  ? cabinet.dims[Item(kDimensionNames, "Dado Divider")] : 0;
    // The bottom's upper face (centre plus half its depth, its vertical extent) minus the dado the
    // divider stands in, plus the divider's cut length, gives the height of the divider's top end.
    const double dividerTop =
        double(bottom->Position[1]) + double(bottom->CubeDepth) / 2 - bottomDado + dividerLength;
    const double onSide = commands.Milling.ShelfDados[DadoFace::LeftSide][7];
    const double onDivider = commands.Milling.ShelfDados[DadoFace::DividerALeft][7];
    ASSERT_NE(onSide, 0);
    // The shelf's slot-7 dado, measured down from each reference, must come out at the same height
    // on the side and on divider A.
    EXPECT_NEAR(sideTop - onSide, dividerTop - onDivider, 1e-4) << onSide << " " << onDivider;
    // The divider as cut reaches the bottom of the top's dado, wherever the
    // carcass rails sit.
    const auto* top = sc.FindAs<scene::TCube>("CTop");
    ASSERT_TRUE(top);
    if (c.top) {
      // The divider's top end must sit at the top's underside plus the same dado depth, that is,
      // at the bottom of the top's dado.
      EXPECT_NEAR(dividerTop, double(top->Position[1]) - double(top->CubeDepth) / 2 + bottomDado, 1e-4);
    }
  }
}

// ---- golden reports ----

// The templates and the three-section cabinet with its joinery through
// "Full Cutlist": the reports follow the list, with the positions the
// emitters of the run recorded.
using TemplateReports = CutListRig;
TEST_F(TemplateReports, FullCutlistEndsWithTheCabinetsReports) {
  struct Case {
    const char* label;
    TCabinetRecord record;
    TUnitMode unit;
    const char* golden;
  };
  // Built once and copied into both unit cases.
  const TCabinetRecord threeSections = test::ThreeSectionsMilled();
  const Case cases[] = {
      {"FFCab.dat", test::FaceFrameTemplate(), TUnitMode::Fractions, "milling_ffcab.txt"},
      {"FFCab.dat", test::FaceFrameTemplate(), TUnitMode::Millimetres, "milling_ffcab_mm.txt"},
      {"FLCab.dat", test::FramelessTemplate(), TUnitMode::Fractions, "milling_flcab.txt"},
      {"FLCab.dat", test::FramelessTemplate(), TUnitMode::Millimetres, "milling_flcab_mm.txt"},
      {"three sections", threeSections, TUnitMode::Fractions, "milling_three_sections.txt"},
      {"three sections", threeSections, TUnitMode::Millimetres, "milling_three_sections_mm.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    cabinet = c.record;
    editor.SectionCount = cabinet.SectionCount;
    editor.FaceFrameFlag = cabinet.IsFaceFrame();
    Rebuild();
    cut.List.clear();
    // Fractions mode turns FractionOn on; millimetres mode turns it off, and decimals stay off
    // either way.
    fraction.FractionOn = c.unit == TUnitMode::Fractions;
    fraction.DecimalOn = false;
    TCutListCommands commands(wood, cut, fraction, cabinet, layout, Scene());
    // A fixed date keeps the golden text from changing from day to day.
    commands.Report.Today = "12/12/2026";
    // A nonzero value planted before the run must read 0 after it, which shows that the run clears
    // the positions.
    commands.Milling.ShelfDados[0][0] = 99;  // a run starts from clear positions
    commands.RunSingleCabinet(TCutListKind::Full);
    EXPECT_EQ(commands.Milling.ShelfDados[0][0], 0);
    const auto title = Find(cut.List, "Milling Dado Locations For:");
    ASSERT_EQ(title.size(), 1u) << Joined(cut.List);
    ASSERT_GE(title[0], 2u);
    // The text starts two lines above the single dado title, so it includes the two rules of that
    // title's header, and it runs to the end of the list.
    const std::string text = Joined({cut.List.begin() + static_cast<long>(title[0]) - 2, cut.List.end()});
    // When TREVONA_WRITE_GOLDEN is set, the file is rewritten from this output before the
    // comparison, so the comparison then passes by construction.
    if (std::getenv("TREVONA_WRITE_GOLDEN")) std::ofstream(GoldenPath(c.golden), std::ios::binary) << text;
    EXPECT_EQ(text, Golden(c.golden));
  }
}

}  // namespace
}  // namespace trevona::testing
