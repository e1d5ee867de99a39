#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

#include "ProjectFixture.h"
#include "cutlist/CutListReport.h"
#include "cutlist/DoorParts.h"
#include "cutlist/DrawerParts.h"
#include "cutlist/PartEmitter.h"
#include "platform/FixedText.h"
#include "projects/ProjectCutList.h"
#include "support/PersonsEdit.h"
using trevona::test::PersonsEdit;

namespace trevona {
namespace {

using test::ProjectFixture;
using Strings = std::vector<std::string>;

// The cut-list engine as far as the project lists see it: each cabinet
// emits one side and one shelf per section, sized from its width, and a
// face-frame cabinet its top rail; a cabinet of negative width gives a
// part of negative size.
class FakeCutEngine : public IProjectCutEngine {
 public:
  FakeCutEngine() = default;
  std::vector<TProjectPartRow> Rows;
  Strings Calls;
  bool DrawerFaces = false, DrawerBoxes = false;
  int FileCount = -1;

  void ClearRun() override {
    Rows.clear();
    Calls.push_back("ClearRun");
  }
  const TCabinetRecord& TakeCabinet(const TCabinetRecord& cabinet) override {
    Taken = cabinet;
    return Taken;
  }
  void SetCabinet(int fileCount, int waste, const std::string& fileName) override {
    FileCount = fileCount;
    Calls.push_back("SetCabinet " + std::to_string(fileCount) + " " + std::to_string(waste) + " " + fileName);
  }
  void ClearMillingPositions() override {}
  bool CheckDrawerFaces() override { return DrawerFaces; }
  bool CheckDrawerBoxes() override { return DrawerBoxes; }
  void EmitGroupParts(const TCutGroupFlags& groups) override {
    const TCabinetRecord& c = Taken;
    const std::string label = std::string("A").append(std::to_string(FileCount + 1));
    if (groups.Body) {
      Rows.push_back({2, c.dims[Dim::CabinetHeight], c.dims[Dim::CabinetDepth], "Maple-Ply", "Left Side(s)", label});
      Rows.push_back({1, c.dims[Dim::CabinetWidth] - 1.5, 11.25, "Maple-Ply", Coded("Shelve(s)", "A"), label});
    }
    if (groups.FaceFrame && c.IsFaceFrame())
      Rows.push_back({1, c.dims[Dim::CabinetWidth], 1.5, "Oak-Solid", "Top Rail(s)", label});
  }
  Strings MillingReports() override { return {"Dado Locations: " + Taken.FileName.Get()}; }
  void MergeParts() override {}
  bool CheckProjectSizes() override {
    for (const auto& r : Rows)
      if (r.Length < 0 || r.Width < 0) return false;
    return true;
  }
  void SortParts() override {}
  const std::vector<TProjectPartRow>& PartTable() const override { return Rows; }
  Strings ListStock() override {
    Strings s;
    for (const auto& r : Rows)
      if (std::find(s.begin(), s.end(), r.Stock) == s.end()) s.push_back(r.Stock);
    return s;
  }
  std::vector<TProjectGroupedLine> GroupParts() override {
    std::vector<TProjectGroupedLine> lines;
    for (const auto& r : Rows) {
      auto it = std::find_if(lines.begin(), lines.end(), [&](const TProjectGroupedLine& l) {
        return std::tie(l.Length, l.Width, l.Stock, l.PartNames) == std::tie(r.Length, r.Width, r.Stock, r.PartNames);
      });
      if (it == lines.end()) it = lines.insert(lines.end(), TProjectGroupedLine{0, r.Length, r.Width, r.PartNames, r.Stock, {}, {}});
      it->Quantity += r.Quantity;
      it->Labels.push_back(r.Label);
      it->Quantities.push_back(r.Quantity);
    }
    return lines;
  }
  Strings MaterialsReport() override { return {"Total Materials:"}; }
  // The engine's own per-drawer names.
  Strings DrawerGroupNames(TDrawerGroups kind) override {
    return DrawerLineGroups(kind == TDrawerGroups::Faces    ? TDrawerLines::Faces
                            : kind == TDrawerGroups::Frames ? TDrawerLines::Frames
                                                            : TDrawerLines::Boxes);
  }

  static std::string Coded(const std::string& word, const std::string& code) {
    return word + std::string(20 - word.size(), ' ') + code;
  }

 private:
  // The cabinet the run took last: the engine's own, not the editor's.
  TCabinetRecord Taken{};
};

class ProjectLists : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    Calc.Today = [] { return "12/25/2026"; };
    Calc.ArmCutClock = [this] { ++CutClocks; };
  }
  // A project in memory of cabinets of these widths, each shaped by `shape`.
  void MakeProject(const std::vector<double>& widths,
                   const std::function<void(int, TCabinetRecord&)>& shape = [](int, TCabinetRecord&) {}) {
    TProjectRecord& p = Projects.Project();
    p.CabinetCount = static_cast<int>(widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i) {
      TCabinetRecord c = Session.Cabinet();
      c.dims[Dim::CabinetWidth] = widths[i];
      c.Reserved = 900 + static_cast<int>(i);
      c.FileName.Set("Cab" + std::to_string(i + 1) + ".k3D");
      shape(static_cast<int>(i), c);
      ASSERT_TRUE(CopyCabinetToSlot(c, p, static_cast<int>(i), TSlotCopy::All));
    }
    Projects.FillCabinetList();
  }
  // The headings written, in order: the line after each rule.
  Strings Headings() const {
    Strings h;
    const auto& l = Calc.Cut1.List;
    for (std::size_t i = 0; i + 2 < l.size(); ++i)
      if (l[i] == std::string(95, '-') && l[i + 2] == " ") h.push_back(l[i + 1]);
    return h;
  }
  // A line of Cut1, its trailing padding aside.
  bool Has(const std::string& line) const {
    return std::any_of(Calc.Cut1.List.begin(), Calc.Cut1.List.end(), [&](std::string l) {
      l.erase(l.find_last_not_of(' ') + 1);
      return l == line;
    });
  }

  FakeCutEngine Engine;
  TProjectCalculation Calc{Projects, Session, Dialog, Engine, Shop};
  int CutClocks = 0;
};

TEST_F(ProjectLists, EveryCabinetIsLabelledAndTheEditorIsNotTouched) {
  MakeProject({12, 18, 24});
  PersonsEdit(Session).Reserved = 77;
  PersonsEdit(Session).Padding2[0] = 5;
  Session.ProjectSlot = 2;
  const TCabinetRecord before = Session.Cabinet();
  const int rebuilds = Session.RebuildCount;
  Projects.Controls.CabinetIndex = 1;

  Calc.Run(TProjectListCommand::AllCabinets);
  EXPECT_EQ(CutClocks, 1);
  EXPECT_EQ(Calc.ProjectListMode, 1);
  Calc.CutClockTimer();

  // Each cabinet was the engine's own: the editor's record, its slot and
  // its model are as they were, never loaded nor rebuilt.
  EXPECT_EQ(std::memcmp(&Session.Cabinet(), &before, sizeof before), 0);
  EXPECT_EQ(Session.ProjectSlot, 2);
  EXPECT_EQ(Session.RebuildCount, rebuilds);
  EXPECT_TRUE(Calc.ViewerShown);
  EXPECT_EQ((Strings{Engine.Calls[1], Engine.Calls[3]}), (Strings{"SetCabinet 0 15 Cab1.k3D", "SetCabinet 2 15 Cab3.k3D"}))
      << Engine.Calls[1];
  Strings labels;
  for (const auto& r : Engine.Rows) labels.push_back(r.Label);
  EXPECT_EQ(labels, (Strings{"A1", "A1", "A1", "A2", "A2", "A2", "A3", "A3", "A3"}));

  // The part-name list: header with the customer block, then the rows.
  EXPECT_EQ(Calc.Cut1.List[0], "Todays Date: 12/25/2026");
  EXPECT_TRUE(Has("Customer:                                                   Wood Shop:"));
  EXPECT_TRUE(Has("Job File: Untitled.kpJ"));
  EXPECT_TRUE(Has("1     A3      Top Rail(s)                 1 1/2          24             Oak-Solid"));
  EXPECT_EQ(std::count_if(Calc.Cut1.List.begin(), Calc.Cut1.List.end(),
                          [](const std::string& l) { return l.rfind("Cabinet Name:", 0) == 0; }),
            0);
  EXPECT_EQ(Calc.Cut1.List[Calc.Cut1.List.size() - 2], "Total Materials:");
}

TEST_F(ProjectLists, ARunStoppedByTheSizeCheckLeavesTheEditorAsItWas) {
  MakeProject({12, -3});
  PersonsEdit(Session).Reserved = 77;
  const TCabinetRecord before = Session.Cabinet();
  const int rebuilds = Session.RebuildCount;
  Calc.Run(TProjectListCommand::AllCabinets);
  Calc.CutClockTimer();
  EXPECT_EQ(std::memcmp(&Session.Cabinet(), &before, sizeof before), 0);
  EXPECT_EQ(Session.RebuildCount, rebuilds);  // the cabinets were built in the engine's own model
  EXPECT_TRUE(Calc.Cut1.List.back().rfind("Dado Locations:", 0) == 0);  // no report written
  EXPECT_FALSE(Calc.ViewerShown);
}

TEST_F(ProjectLists, NoProjectNoRun) {
  Boxes.Answers = {TBoxButton::Ok};
  Calc.CalculateProject();
  EXPECT_EQ(LastBox(), "No project to calculate, please open a project, or add a cabinet to this project.");
  EXPECT_TRUE(Engine.Calls.empty());
}

TEST_F(ProjectLists, FeaturesAreOredOverTheCabinets) {
  MakeProject({12, 18, 24}, [](int i, TCabinetRecord& c) {
    std::memset(c.Sections, 0, sizeof c.Sections);
    std::memset(c.Parts, 0, sizeof c.Parts);
    std::memset(c.Milling, 0, sizeof c.Milling);
    if (i == 0) c.Milling[MillingItem::ScribeRight] = 1;
    if (i == 1) c.Sections[2][SectionByte::UpperDrawers] = 1;     // drawers in C
    if (i == 2) c.Sections[1][SectionByte::PullOutDoors] = 1, c.Parts[PartsItem::Toekick] = 1;
  });
  Engine.DrawerFaces = true;
  Calc.Run(TProjectListCommand::AllCabinets);
  Calc.CutClockTimer();
  std::array<std::uint8_t, 11> expected{};
  for (int f : {FeatureScribe, FeatureDrawers, FeatureDrawerFaces, FeatureDoors, FeatureBase}) expected[f] = 1;
  EXPECT_EQ(Calc.ProjectFeatures, expected);
  EXPECT_EQ(Headings(), (Strings{"Scribe Stile(s):", "Cabinet(s):", "Base(s):", "Drawer(s):", "Door(s):"}));
}

// A lower door whose drawer slot takes its whole area is not made: a
// project whose only door is such a door has no doors to list.
TEST_F(ProjectLists, ALowerDoorThatIsNotMadeIsNoDoorOfTheProject) {
  for (const bool made : {true, false}) {
    SCOPED_TRACE(made ? "a drawer over the door" : "a drawer as high as the cabinet");
    MakeProject({24}, [made](int, TCabinetRecord& c) {
      std::memset(c.Sections, 0, sizeof c.Sections);
      c.SectionCount = 1;
      c.Sections[0][SectionByte::LowerDrawers] = 1;
      c.Sections[0][SectionByte::LowerDoors] = 1;
      if (!made) c.dims[Dim::OpeningDrawerA1] = c.dims[Dim::CabinetHeight];
    });
    Calc.Run(TProjectListCommand::AllCabinets);
    Calc.CutClockTimer();
    EXPECT_EQ(Calc.ProjectFeatures[FeatureDoors], made ? 1 : 0);
    const Strings h = Headings();
    EXPECT_EQ(std::count(h.begin(), h.end(), "Door(s):"), made ? 1 : 0);
  }
}

TEST_F(ProjectLists, HeadingBlocksFollowFeaturesAndGroups) {
  struct Case {
    const char* Name;
    std::vector<int> Features;
    TCutGroupFlags Groups;
    bool Compression;
    Strings Headings;
    std::vector<TProjectPartRow> Rows = {};  // the part table
  };
  const Case cases[] = {
      {"face frame wins over scribe", {FeatureFaceFrame, FeatureScribe}, {1, 1, 0, 0, 0}, true,
       {"Face Frame(s):", "Cabinet(s):"}},
      {"frameless with scribe", {FeatureScribe}, {0, 1, 0, 0, 0}, true, {"Scribe Stile(s):"}},
      {"door sizes only", {FeatureDoors, FeatureDoorFrames}, {0, 0, 0, 0, 1}, true, {"Door Size(s):"}},
      {"door sizes without doors", {}, {0, 0, 0, 0, 1}, true, {}},
      {"doors with frames", {FeatureDoors, FeatureDoorFrames}, {0, 0, 0, 1, 0}, true,
       {"Door(s):", "Door Face Frame(s):"}},
      {"drawer parts need drawers", {FeatureDrawerFaces, FeatureDrawerBoxes}, {0, 0, 1, 0, 0}, true, {}},
      {"drawers", {FeatureDrawers, FeatureDrawerFaces, FeatureRaisedDrawerFaces, FeatureDrawerBoxes},
       {0, 0, 1, 0, 0}, true, {"Drawer(s):", "Drawer Raised Face(s):", "Box(s):"}},
      {"body", {FeatureBase, FeatureNailers}, {1, 0, 0, 0, 0}, true,
       {"Cabinet(s):", "Base(s):", "Support Nailer(s): Carcass Rail(s):"}},
      // A block the features leave out is written when a part of it is cut.
      {"scribe stiles cut beside a face-frame cabinet", {FeatureFaceFrame, FeatureScribe}, {0, 1, 0, 0, 0}, true,
       {"Face Frame(s):", "Scribe Stile(s):"}, {{1, 30, 0.25, "Oak-Solid", "Left Scribe Stile(s)", "A2"}}},
      {"the blind-corner stile of a frameless corner cabinet", {}, {0, 1, 0, 0, 0}, true, {"Face Frame(s):"},
       {{1, 28.5, 0.75, "Oak-Solid", "Left Stile(s)", "A1"}}},
  };
  MakeProject({12});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Calc.ProjectFeatures.fill(0);
    for (int f : c.Features) Calc.ProjectFeatures[f] = 1;
    Calc.CutGroupFlags = c.Groups;
    Calc.Compression = c.Compression;
    Engine.Rows = c.Rows;
    Calc.ReportProjectByPartName();
    EXPECT_EQ(Headings(), c.Headings);
    for (const TProjectPartRow& row : c.Rows)
      EXPECT_EQ(std::count_if(Calc.Cut1.List.begin(), Calc.Cut1.List.end(),
                              [&](const std::string& l) { return l.find(row.PartNames) != std::string::npos; }),
                1)
          << row.PartNames;
  }
}

TEST_F(ProjectLists, GroupNamesAreBuiltFromWordAndCode) {
  const auto& blocks = HeadingBlocks();
  auto groups = [&](std::string_view heading) {
    for (const auto& b : blocks)
      if (b.Heading == heading) return b.Groups;
    return Strings{};
  };
  const Strings face = groups("Face Frame(s):");
  ASSERT_EQ(face.size(), 20u);
  EXPECT_EQ(face[5], "Door Mullion(s)     A");
  EXPECT_EQ(face[9], "Drawer Mullion(s)   AP");
  EXPECT_EQ(face[19], "Drawer Mullion(s)   CP");
  const Strings body = groups("Cabinet(s):");
  EXPECT_EQ(body[0], "Top(s)        45 Angle 2 x");
  EXPECT_EQ(body[4], "Back(s)             A");
  EXPECT_EQ(body[9], "Back(s)             B");
  EXPECT_EQ(body.back(), "Shelve(s)           CP");
  // The corner-45 runners and partition dividers follow the dividers.
  const auto divider = std::find(body.begin(), body.end(), "Divider(s)");
  ASSERT_LT(divider + 2, body.end());
  EXPECT_EQ(divider[1], "Drawer Runner(s)");
  EXPECT_EQ(divider[2], "Partition Divider(s)");
  EXPECT_EQ(groups("Door Face Frame(s):").size(), 54u);
  EXPECT_EQ(groups("Door Size(s):")[2], "Door Size           APL");

  // Without "Compression" the drawer blocks list the engine's per-drawer groups.
  MakeProject({12});
  Engine.Rows = {{1, 20, 6, "Oak-Solid", "Drawer Face(s)      1A", "A1"}};
  Calc.ProjectFeatures[FeatureDrawers] = Calc.ProjectFeatures[FeatureDrawerFaces] = 1;
  Calc.CutGroupFlags = {0, 0, 1, 0, 0};
  Calc.Compression = false;
  Calc.ReportProjectByPartName();
  EXPECT_TRUE(Has("1     A1      Drawer Face(s)      1A      6              20             Oak-Solid"));
}

// Every group a part emitter writes, with "Compression" and without, has
// its block in the list by part name: a part cut is never left off the
// list, whichever project features hold.
TEST_F(ProjectLists, EveryGroupAnEmitterWritesIsListed) {
  MakeProject({12});
  for (const bool compression : {true, false}) {
    SCOPED_TRACE(compression ? "Compression" : "drawer by drawer");
    Strings groups;
    for (const auto* family :
         {&FaceFrameMembers(), &CarcassPanelMembers(), &CarcassFrameMembers(), &DrawerMembers(), &DoorPartMembers()})
      for (const TPartDescriptor& m : *family)
        groups.push_back(!compression && !m.GroupUncompressed.empty() ? m.GroupUncompressed : m.Group);
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    ASSERT_GT(groups.size(), 100u);
    Engine.Rows.clear();
    for (const std::string& g : groups) Engine.Rows.push_back({1, 20, 6, "Oak-Solid", g, "A1"});
    Calc.ProjectFeatures.fill(0);
    Calc.CutGroupFlags = {1, 1, 1, 1, 1};
    Calc.Compression = compression;
    Calc.ReportProjectByPartName();
    Strings listed;
    for (const std::string& line : Calc.Cut1.List)
      if (line.rfind("1     A1      ", 0) == 0 && line.size() > 42) {
        std::string group = line.substr(14, 28);
        group.erase(group.find_last_not_of(' ') + 1);
        listed.push_back(group);
      }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, groups);
  }
}

TEST_F(ProjectLists, RipListJoinsEqualPartsAcrossCabinets) {
  MakeProject({12, 18, 12});
  Projects.Controls.ShowCustShop = false;
  Calc.Run(TProjectListCommand::AllFacesRipList);
  Calc.CutClockTimer();
  const Strings& l = Calc.Cut1.List;
  EXPECT_EQ(l[0], "Todays Date: 12/25/2026");
  EXPECT_EQ(l[2], "Qty/Cab        Parts                       Width          Length         Stock          ");
  const auto at = std::find(l.begin(), l.end(), "2              Top Rail(s)                 1 1/2          12             Oak-Solid      ");
  ASSERT_NE(at, l.end());
  EXPECT_EQ(at[1], "Cabinets:      A1,  A3   ");
  EXPECT_EQ(at[2], "Quantity:      1,   1    ");
}

// The customer's and the shop's city, state and zip as a person writes
// them, whichever of them are empty: a comma only between a city and a
// state, never one left alone; the shop's words stay in the shop's column
// where the customer's are empty.
TEST_F(ProjectLists, TheCityLineOfEachAddressHasNoCommaLeftAlone) {
  MakeProject({12});
  Projects.Project().Street.Set("");
  Shop.Street.Set("1 Quay Street");
  const struct {
    const char *city, *state, *zip, *line;
  } cases[] = {
      {"Truro", "CO", "TR1 2AB", "Truro, CO TR1 2AB"}, {"", "", "", ""},
      {"Truro", "", "", "Truro"},                      {"", "CO", "", "CO"},
      {"", "", "TR1 2AB", "TR1 2AB"},                  {"Truro", "", "TR1 2AB", "Truro TR1 2AB"},
      {"", "CO", "TR1 2AB", "CO TR1 2AB"},             {"Truro", "CO", "", "Truro, CO"},
      {"  ", " ", "TR1 2AB ", "TR1 2AB"},
  };
  TProjectRecord& p = Projects.Project();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    p.City.Set(c.city), p.State.Set(c.state), p.Zip.Set(c.zip);
    // The shop's address the other way round: the last case's in the first.
    const auto& shop = cases[&c == &cases[0] ? std::size(cases) - 1 : 0];
    Shop.City.Set(shop.city), Shop.State.Set(shop.state), Shop.Zip.Set(shop.zip);
    Calc.Cut1.List.clear();
    Calc.ReportCustomerShop();
    const Strings& l = Calc.Cut1.List;
    const auto customer = std::find_if(l.begin(), l.end(), [](const std::string& x) { return x.rfind("Customer:", 0) == 0; });
    ASSERT_LE(customer + 4, l.end());
    EXPECT_EQ(customer[2], PadToCharacters("", 60) + PadToCharacters("1 Quay Street", 60));
    EXPECT_EQ(customer[3], PadToCharacters(c.line, 60) + PadToCharacters(shop.line, 60));
  }
}

// An empty column of the customer and shop block adds nothing: the street
// line of a customer and a shop with no street is empty, and a customer's
// street with none of the shop's is the customer's column alone.
TEST_F(ProjectLists, AnEmptyStreetAddsNothingToTheCustomerBlock) {
  MakeProject({12});
  const struct {
    const char *customer, *shop;
    std::string line;
  } cases[] = {
      {"", "", ""},
      {"Dorfstrasse 1", "", PadToCharacters("Dorfstrasse 1", 60)},
      {"", "1 Quay Street", std::string(60, ' ') + PadToCharacters("1 Quay Street", 60)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.customer) + " / " + c.shop);
    Projects.Project().Street.Set(c.customer);
    Shop.Street.Set(c.shop);
    Calc.Cut1.List.clear();
    Calc.ReportCustomerShop();
    const Strings& l = Calc.Cut1.List;
    const auto customer = std::find_if(l.begin(), l.end(), [](const std::string& x) { return x.rfind("Customer:", 0) == 0; });
    ASSERT_LE(customer + 3, l.end());
    EXPECT_EQ(customer[2], c.line);
  }
}

// Columns count characters, not bytes: a customer in "Zürich-Höngg" keeps
// the shop column at character 60 as every other line; each quantity of
// the rip list stands under its cabinet's label, also when one of them is
// wider than its five characters.
TEST_F(ProjectLists, CustomerColumnsAndRipListQuantitiesLineUpByCharacters) {
  MakeProject({12, 18});
  TProjectRecord& p = Projects.Project();
  p.City.Set("Zürich-Höngg");
  p.State.Set("ZH");
  p.Zip.Set("8049");
  p.FirstName.Set("Jürg");
  p.Street.Set("Dorfstrasse 1");
  Shop.City.Set("Bern");
  Shop.Street.Set("Marktgasse 2");
  Projects.Controls.ShowCustShop = true;
  Calc.Run(TProjectListCommand::AllFacesRipList);
  Calc.CutClockTimer();
  const Strings& l = Calc.Cut1.List;
  const auto customer = std::find_if(l.begin(), l.end(), [](const std::string& x) { return x.rfind("Customer:", 0) == 0; });
  const auto job = std::find_if(l.begin(), l.end(), [](const std::string& x) { return x.rfind("Job File:", 0) == 0; });
  ASSERT_LT(customer, job);
  EXPECT_EQ(job - customer, 6);
  for (auto line = customer; line != job; ++line) EXPECT_EQ(Utf8Length(*line), 120u) << *line;
  EXPECT_TRUE(Has(PadToCharacters("Zürich-Höngg, ZH 8049", 60) + "Bern"));

  Engine.Rows = {{12345, 20, 6, "Oak-Solid", "Top Rail(s)", "A1"},
                 {1, 20, 6, "Oak-Solid", "Top Rail(s)", "A2"},
                 {3, 20, 6, "Oak-Solid", "Top Rail(s)", "A10"}};
  Calc.ReportProjectRipList();
  const auto at = std::find_if(l.begin(), l.end(), [](const std::string& x) { return x.rfind("Cabinets:", 0) == 0; });
  ASSERT_NE(at, l.end());
  EXPECT_EQ(at[0], "Cabinets:      A1,   A2,  A10  ");
  EXPECT_EQ(at[1], "Quantity:      12345,1,   3    ");
}

TEST_F(ProjectLists, MillingLocationsReplaceTheReportUntilAnotherCommand) {
  MakeProject({12, 18});
  Calc.Run(TProjectListCommand::FullDadoLocations);
  Calc.CutClockTimer();
  EXPECT_TRUE(Has("Dado Locations: Cab1.k3D"));
  EXPECT_TRUE(Has("Dado Locations: Cab2.k3D"));
  EXPECT_TRUE(Headings().empty());

  Calc.Run(TProjectListCommand::AllCabinets);
  Calc.CutClockTimer();
  EXPECT_FALSE(Has("Dado Locations: Cab1.k3D"));
  ASSERT_FALSE(Headings().empty());
  EXPECT_EQ(Headings().front(), "Face Frame(s):");
}

}  // namespace
}  // namespace trevona
