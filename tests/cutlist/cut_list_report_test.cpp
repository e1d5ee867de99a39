#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "CutListFixtures.h"
#include "platform/Files.h"

namespace trevona::testing {
namespace {

struct ReportRig : CutListRig {
  TMaterialBook book;
  std::vector<std::string> messages;
  TCutListOptions options;
  TCutListReport report{cut, wood, fraction, cabinet};
  TCutListBuilder builder{driver, report, cut, wood, cabinet, options};

  void SetUp() override {
    CutListRig::SetUp();
    report.Today = "12/12/2026";
    report.Materials = &book;
    report.Message = [this](const std::string& m) { messages.push_back(m); };
    book.Prices = {{"Oak-3/4", 4.5}, {"Birch Ply-3/4", 30}};
    context.Drawing = nullptr;
  }
  void Unit(const char* mode) {
    fraction.FractionOn = std::string(mode) == "fraction";
    fraction.DecimalOn = std::string(mode) == "decimal";
  }
};

TEST_F(ReportRig, TemplateFaceFrameReportAndExportMatchGolden) {
  builder.BuildFaceFrameCutList();
  EXPECT_EQ(Joined(cut.List), Golden("face_frame_report.txt"));
  EXPECT_TRUE(messages.empty());

  char folder[] = "/tmp/trevona-cutlistXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  wood.FilePath = folder;
  // The message names the folder the file is in, by its full path.
  EXPECT_EQ(ExportCutList(wood), "Export saved as \"Cutlist.csv\" in the \"" + std::string(folder) + "\" Folder.");
  const auto csv = ReadWholeFile(wood.FilePath / "Cutlist.csv");
  ASSERT_TRUE(csv.has_value());
  EXPECT_EQ(*csv, Golden("face_frame_cutlist.csv"));
  std::filesystem::remove_all(folder);
}

// The corner cabinet's names fill nearly all of the Parts column; their "2 x"
// must stay clear of the Width figure beside them.
TEST_F(ReportRig, CornerPartNamesKeepClearOfTheWidth) {
  cabinet.Milling[MillingItem::Corner45] = 1;
  Rebuild();
  builder.BuildFullCutList();
  int corner = 0;
  for (const std::string& line : cut.List) {
    if (line.find("45 Angle") == std::string::npos) continue;
    ++corner;
    SCOPED_TRACE(line);
    ASSERT_GT(line.size(), 42u);
    EXPECT_EQ(line.substr(38, 4), "    ");  // at least four blanks before the Width
    EXPECT_NE(line[42], ' ');                // which still starts where the other rows' do

  }
  EXPECT_GT(corner, 0) << Joined(cut.List);
}

// A failed write used to be reported as saved.
TEST_F(ReportRig, ExportTellsEmptyTablesAndFailedWrites) {
  EXPECT_EQ(ExportCutList(wood), "Cutlist is empty. Please select a cutlist, then export.");
  driver.EmitFaceFrameParts();
  wood.FilePath = "/nonexistent/trevona";
  const std::string said = ExportCutList(wood);
  EXPECT_EQ(said.find("Export saved"), std::string::npos) << said;
  EXPECT_NE(said.find("/nonexistent/trevona/Cutlist.csv"), std::string::npos) << said;
}

// The stock key carries the unit mode's thickness text, the material lists
// inch fractions: the price used to be lost outside the fraction mode.
TEST_F(ReportRig, PriceFoundInEveryUnitMode) {
  for (const char* mode : {"fraction", "decimal", "millimetre"}) {
    SCOPED_TRACE(mode);
    Unit(mode);
    messages.clear();
    builder.BuildFaceFrameCutList();
    const std::string stock = wood.HardwoodNames[0];
    EXPECT_EQ(stock, std::string("Oak-") + (std::string(mode) == "fraction" ? "3/4"
                                            : std::string(mode) == "decimal" ? "0.75"
                                                                             : "19"));
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_GT(report.TotalMaterials, 0);
    EXPECT_NE(Joined(cut.List).find("  " + stock + " "), std::string::npos);  // the stock text as the mode makes it
  }
  wood.SearchWood = "Walnut-19";
  EXPECT_EQ(report.LookUpPrice(), 0);
  EXPECT_EQ(messages.back(), "No price was found in the selection editor for Walnut-19");
  wood.SearchWood = "Oak-25";  // 1 inch is not 3/4
  EXPECT_EQ(report.LookUpPrice(), 0);
}

// The prices count board feet, sheets and square feet of glass: the quote
// of one cabinet is the same whatever unit its lengths are shown in.
TEST_F(ReportRig, TheQuoteIsTheSameInEveryUnitMode) {
  book.Prices = {{"Oak-3/4", 5.6}, {"Birch Ply-3/4", 30}, {"Oak Ply-3/4", 30}, {"Oak Ply-1/4", 20}};
  std::vector<double> totals;
  for (const char* mode : {"fraction", "decimal", "millimetre"}) {
    SCOPED_TRACE(mode);
    Unit(mode);
    wood.DivideSquare = fraction.UnitDivisor();  // as the unit switch sets it
    cut.List.clear();
    builder.BuildFullCutList();
    totals.push_back(report.TotalMaterials);
    EXPECT_NE(Joined(cut.List).find("BdFeet:"), std::string::npos);
  }
  EXPECT_GT(totals[0], 0);
  EXPECT_EQ(totals, std::vector<double>(3, totals[0]));
}

// Door glass is bought by the square foot: it has its own lines and total,
// never a share of the lumber's.
TEST_F(ReportRig, GlassIsTotalledApartFromTheLumber) {
  book.Prices = {{"Oak-3/4", 5.6}, {"Glass-1/8", 8.5}};
  auto line = [this](const std::string& text) {
    for (const std::string& l : cut.List)
      if (l.find(text) != std::string::npos) return l;
    return std::string();
  };
  for (const char* mode : {"fraction", "millimetre"}) {
    SCOPED_TRACE(mode);
    Unit(mode);
    wood.DivideSquare = fraction.UnitDivisor();
    wood.ClearEstimate();
    wood.HardWoodCT = wood.PlyWoodCT = wood.GlassCT = 0;
    wood.Waste = 5;
    auto add = [this](const std::string& stock, double length, double width) {
      wood.SearchWood = stock;
      wood.Length = length;
      wood.Width = width;
      wood.Thick = 1;
      wood.Quantity = 1;
      wood.AddToEstimate();
    };
    add("Oak-3/4", 24, 4);     // 0.7 board feet with the waste: 1 bought
    add("Glass-1/8", 24, 30);  // 5.25 square feet with the waste: 6 bought
    cut.List.clear();
    report.ReportMaterials();
    EXPECT_NE(line("HardWood Total:").find("$5.60"), std::string::npos) << Joined(cut.List);
    EXPECT_NE(line("Glass Total:").find("$51.00"), std::string::npos) << Joined(cut.List);
    EXPECT_NE(line("Glass-1/8").find("6"), std::string::npos) << Joined(cut.List);
    EXPECT_NE(line("Total Materials:").find("$56.60"), std::string::npos) << Joined(cut.List);
    EXPECT_EQ(line("Oak-3/4").find("Glass"), std::string::npos);
  }
}

TEST(StockThickness, ReadsEachModesText) {
  struct Case {
    const char* text;
    bool mm;
    double inches;
  };
  const Case cases[] = {{"3/4", false, 0.75}, {"1 1/2", false, 1.5}, {"0.75", false, 0.75}, {"1", false, 1},
                        {"19", true, 19 / 25.4}, {"abc", false, -1},  {"3/0", false, -1},  {"", true, -1}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(StockThickness(c.text, c.mm), c.inches) << c.text;
}

// A sheet size of the special list that is no length is said by the file,
// the line and the value a person can mend, and the estimate takes the
// default sheet.
TEST_F(ReportRig, SheetGoodsPriceOnTheirSheetOrTheDefault) {
  struct Case {
    const char* width;
    const char* length;
    double sheets;  // 2.4 default sheets of area
    const char* told;  // the whole message; empty: none
  };
  const Case cases[] = {
      {"48", "96", 3, ""},
      {"0", "96", 3,
       "The sheet size of Birch Ply-3/4 is damaged: line 2 of \"Width.inf\", \"0\", is no sheet width. It is priced "
       "on the default sheet 48 x 96."},
      {"abc", "96", 3,
       "The sheet size of Birch Ply-3/4 is damaged: line 2 of \"Width.inf\", \"abc\", is no sheet width. It is "
       "priced on the default sheet 48 x 96."},
      {"-48", "96", 3,
       "The sheet size of Birch Ply-3/4 is damaged: line 2 of \"Width.inf\", \"-48\", is no sheet width. It is "
       "priced on the default sheet 48 x 96."},
      {"48", "nan", 3,
       "The sheet size of Birch Ply-3/4 is damaged: line 2 of \"Length.inf\", \"nan\", is no sheet length. It is "
       "priced on the default sheet 48 x 96."},
      {"48", "1e308", 3,
       "The sheet size of Birch Ply-3/4 is damaged: line 2 of \"Length.inf\", \"1e308\", is no sheet length. It is "
       "priced on the default sheet 48 x 96."},
      {"24", "96", 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.width) + " x " + c.length);
    book.Selected = {"Oak Ply-1/2", "Birch Ply-3/4", "Birch Ply-1/2"};
    book.SheetWidths = {"60", c.width, "60"};
    book.SheetLengths = {"120", c.length, "120"};
    messages.clear();
    wood.ClearEstimate();
    wood.PlyWoodCT = wood.HardWoodCT = 0;
    wood.Waste = 0;
    wood.SearchWood = "Birch Ply-3/4";
    wood.Length = 96 * 2.4;
    wood.Width = 48;
    wood.Quantity = 1;
    wood.AddToEstimate();
    cut.List.clear();
    report.ReportMaterials();
    EXPECT_EQ(wood.RealValue, c.sheets);
    EXPECT_EQ(messages, *c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{});
    if (c.sheets == 3) {
      EXPECT_NE(Joined(cut.List).find("$90.00"), std::string::npos) << Joined(cut.List);
    }
  }
}

std::vector<std::string> Headings(const std::vector<std::string>& list) {
  std::vector<std::string> headings;
  for (std::size_t i = 0; i + 1 < list.size(); ++i)
    if (list[i + 1] == " " && !list[i].empty() && list[i].back() == ':') headings.push_back(list[i]);
  return headings;
}

TEST_F(ReportRig, HeadingsFollowTheCabinet) {
  using H = std::vector<std::string>;
  auto parts = [&](const char* name) -> std::uint8_t& {
    return cabinet.Parts[std::find(kPartsItemNames.begin(), kPartsItemNames.end(), name) - kPartsItemNames.begin()];
  };
  auto milling = [&](const char* name) -> std::uint8_t& {
    return cabinet.Milling[std::find(kMillingItemNames.begin(), kMillingItemNames.end(), name) -
                           kMillingItemNames.begin()];
  };
  const H templateFull = Headings([&] {
    builder.BuildFullCutList();
    return cut.List;
  }());
  EXPECT_EQ(templateFull.front(), "Face Frame(s):");
  EXPECT_EQ(std::count(templateFull.begin(), templateFull.end(), "Scribe Stile(s):"), 0);
  EXPECT_EQ(std::count(templateFull.begin(), templateFull.end(), "Door(s):"), 1);

  // The model rebuilt after each change: the lists list what it shows.
  auto rebuild = [&] {
    editor.FaceFrameFlag = cabinet.IsFaceFrame();
    Rebuild();
  };
  cabinet.Parts[kFaceFrameCabinetByte] = 0;
  rebuild();
  builder.BuildFullCutList();
  H frameless = Headings(cut.List);
  EXPECT_EQ(frameless.front(), "Cabinet(s):");
  builder.BuildFaceFrameCutList();
  EXPECT_EQ(Headings(cut.List), (H{"Face Frame(s):", "Scribe Stile(s):"}));
  milling("Scribe Right") = 1;
  rebuild();
  builder.BuildFullCutList();
  EXPECT_EQ(Headings(cut.List)[0], "Scribe Stile(s):");

  // Drawer faces all off: no "Drawer(s):", the raised faces still listed.
  for (const char* s : {"A", "B", "C"})
    for (int n = 1; n <= 4; ++n) parts((std::string("Drawer Face ") + s + std::to_string(n)).c_str()) = 0;
  parts("Raised Drawer Face") = 1;
  rebuild();
  builder.BuildDrawerCutList();
  const H drawers = Headings(cut.List);
  EXPECT_EQ(std::count(drawers.begin(), drawers.end(), "Drawer(s):"), 0);
  EXPECT_EQ(drawers.front(), "Drawer Raised Face(s):");

  // Door sizes of a cabinet without doors: header, one rule, no estimate.
  for (int s = 0; s < 3; ++s)
    for (int b : {SectionByte::LowerDoors, SectionByte::UpperDoors, SectionByte::PullOutDoors}) cabinet.Sections[s][b] = 0;
  rebuild();
  builder.BuildDoorSizeCutList();
  EXPECT_EQ(cut.List.size(), 6u);
  EXPECT_EQ(cut.List.back(), std::string(95, '-'));
}

// A lower door whose drawer slots take all of its area, or more, is not
// made: the full list heads no door and no door frame for it, whatever the
// record's door count says.
TEST_F(ReportRig, ALowerDoorThatIsNotMadeHeadsNoDoorList) {
  auto raised = std::find(kPartsItemNames.begin(), kPartsItemNames.end(), "Raised Door") - kPartsItemNames.begin();
  cabinet.Parts[raised] = 1;
  ASSERT_EQ(cabinet.Sections[0][SectionByte::LowerDoors], 1);
  ASSERT_EQ(cabinet.Sections[0][SectionByte::LowerDrawers], 1);
  const double drawer = cabinet.dims[Dim::OpeningDrawerA1];
  Rebuild();
  const double lower = layout.LowerOpeningHeight[0];
  ASSERT_GT(lower, 0.0);
  struct TCase {
    double Past;  // how far the drawer opening reaches past the area; below 0: short of it
    bool Made;
  };
  // Short of the area by enough for a raised door's rails and panel, the
  // door is made; a sliver under the drawer leaves its panel no room.
  for (const TCase& c : {TCase{-8.0, true}, TCase{-0.5, false}, TCase{0.0, false}, TCase{1.25, false}}) {
    SCOPED_TRACE(c.Past);
    cabinet.dims[Dim::OpeningDrawerA1] = drawer + lower + c.Past;
    Rebuild();
    builder.BuildFullCutList();
    const std::vector<std::string> headings = Headings(cut.List);
    const auto count = [&](const char* h) { return std::count(headings.begin(), headings.end(), h); };
    EXPECT_EQ(count("Door(s):"), c.Made ? 1 : 0);
    EXPECT_EQ(count("Door Face Frame(s):"), c.Made ? 1 : 0);
  }
}

TEST_F(ReportRig, UncompressedDrawerBoxesListBottomsFirstOnlyFor2AP) {
  auto row = [&](const char* group) {
    wood.PartNames = group;
    wood.AddPart();
  };
  wood.PartCount = 0;
  for (const char* group : {"Drawer Bottom(s)    2AP", "Drawer Side(s)      2AP", "Drawer Bottom(s)    1A",
                            "Drawer Side(s)      1A"})
    row(group);
  cut.List.clear();
  builder.WriteDrawerBoxLines();
  ASSERT_EQ(cut.List.size(), 4u);
  EXPECT_NE(cut.List[0].find("Drawer Side(s)      1A"), std::string::npos);
  EXPECT_NE(cut.List[1].find("Drawer Bottom(s)    1A"), std::string::npos);
  EXPECT_NE(cut.List[2].find("Drawer Bottom(s)    2AP"), std::string::npos);
  EXPECT_NE(cut.List[3].find("Drawer Side(s)      2AP"), std::string::npos);
}


// A cabinet typed in decimals: the drawing works its parts out in single
// precision, and a rail of 60.2 in. of sink base is 8.3499999 before it is
// listed. One length prints one way on the list and in "Cutlist.csv": the
// three rails of a door, a shelf and the drawer face above it.
TEST_F(ReportRig, SizesTypedInDecimalsPrintAndExportAsTyped) {
  struct Case {
    double width;
    std::vector<std::string> lines, rows;
  };
  const Case cases[] = {
      {60.2,
       {"1     A1      Door Top Rail(s)    A       2.25           8.35           Oak-0.75",
        "1     A1      Door Bottom Rail(s) A       2.25           8.35           Oak-0.75",
        "1     A1      Door Mid Rail(s)    A       2.25           8.35           Oak-0.75",
        "1     A1      Door Top Rail(s)    C       2.25           8.35           Oak-0.75",
        "1     A1      Door Bottom Rail(s) C       2.25           8.35           Oak-0.75",
        "1     A1      Door Mid Rail(s)    C       2.25           8.35           Oak-0.75"},
       {"A1,Door Top Rail(s)    A,1,0.75,8.35,2.25,Rough Lumber,Oak",
        "A1,Door Bottom Rail(s) A,1,0.75,8.35,2.25,Rough Lumber,Oak",
        "A1,Door Mid Rail(s)    A,1,0.75,8.35,2.25,Rough Lumber,Oak",
        "A1,Door Bottom Rail(s) C,1,0.75,8.35,2.25,Rough Lumber,Oak"}},
      {60.1,
       {"1     A1      Shelve(s)           A       21.75          12.05          Oak ply-0.75",
        "1     A1      Drawer Face(s)      A       6.50           12.05          Oak-0.75",
        "1     A1      Shelve(s)           C       21.75          12.05          Oak ply-0.75"},
       {"A1,Shelve(s)           A,1,0.75,12.05,21.75,Sheet Goods,Oak ply",
        "A1,Drawer Face(s)      A,1,0.75,12.05,6.5,Rough Lumber,Oak",
        "A1,Shelve(s)           C,1,0.75,12.05,21.75,Sheet Goods,Oak ply"}},
  };
  Unit("decimal");
  char folder[] = "/tmp/trevona-decimalsXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  wood.FilePath = folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    cabinet = test::SinkBase(c.width);
    editor.SectionCount = cabinet.SectionCount;
    Rebuild();
    cut.List.clear();
    builder.BuildFullCutList();
    std::vector<std::string> printed;
    for (std::string line : cut.List) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      printed.push_back(line);
    }
    for (const std::string& line : c.lines)
      EXPECT_NE(std::find(printed.begin(), printed.end(), line), printed.end()) << line << "\n" << Joined(printed);
    ExportCutList(wood);
    const std::string csv = ReadWholeFile(wood.FilePath / "Cutlist.csv").value_or("");
    for (const std::string& row : c.rows) EXPECT_NE(csv.find(row + "\r\n"), std::string::npos) << row << "\n" << csv;
  }
  std::filesystem::remove_all(folder);
}


// A printed list says in every unit what "Cutlist.csv" says of the same
// part: a left stile of 2.5 in. is 64 mm on the list (63.500127 mm), not
// 63, and one of 81.24 in. (2063.500127 mm) or 65.492 in. (1663.500127 mm)
// is above the half too. One typed 843.5 mm is written as typed, 33.208595
// in., and is 843, an exact half rounded down; one typed 1663.5 mm is the
// float of 65.492 in., and the file and the list say that.
TEST_F(ReportRig, EveryUnitPrintsWhatTheCsvSays) {
  struct Case {
    double stile;
    const char* csv;
    const char* millimetres;
  };
  const Case cases[] = {{2.5, "2.5", "64"},
                        {41.87, "41.87", "1064"},
                        {81.24, "81.24", "2064"},
                        {65.492, "65.492", "1664"},
                        {843.5 * InchPerMillimetre, "33.208595", "843"},
                        {50.5 * InchPerMillimetre, "1.988185", "50"},
                        {1663.5 * InchPerMillimetre, "65.492", "1664"}};
  char folder[] = "/tmp/trevona-unitsXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  wood.FilePath = folder;
  // The left stile's line as the list prints it: its width and length columns.
  auto stileLine = [&]() -> std::pair<std::string, std::string> {
    for (const std::string& line : cut.List)
      if (line.find("Left Stile(s)") != std::string::npos && line.size() > 57) {
        std::string width = line.substr(42, 15), length = line.substr(57, 15);
        width.erase(width.find_last_not_of(' ') + 1);
        length.erase(length.find_last_not_of(' ') + 1);
        return {width, length};
      }
    return {};
  };
  auto stileRow = [&]() -> std::vector<std::string> {
    ExportCutList(wood);
    const std::string csv = ReadWholeFile(wood.FilePath / "Cutlist.csv").value_or("");
    for (const std::string& row : SplitLines(csv))
      if (row.find(",Left Stile(s),") != std::string::npos) {
        std::vector<std::string> fields;
        std::stringstream in(row);
        for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
        return fields;
      }
    return {};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stile);
    cabinet = test::SinkBase(60.1);
    cabinet.dims[Dim::StileFaceLeftWidth] = c.stile;
    editor.SectionCount = cabinet.SectionCount;
    Rebuild();
    for (const char* mode : {"fraction", "decimal", "mm"}) {
      SCOPED_TRACE(mode);
      Unit(mode);
      cut.List.clear();
      builder.BuildFullCutList();
      const auto [width, length] = stileLine();
      const std::vector<std::string> row = stileRow();
      ASSERT_EQ(row.size(), 8u);
      EXPECT_EQ(row[5], c.csv);
      // The CSV's Length and Width, read back and put in the list's unit.
      EXPECT_EQ(width, Trim(fraction.LengthText(*ParseNumber(row[5]))));
      EXPECT_EQ(length, Trim(fraction.LengthText(*ParseNumber(row[4]))));
      if (std::string(mode) == "mm") {
        EXPECT_EQ(width, c.millimetres);
      }
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace trevona::testing
