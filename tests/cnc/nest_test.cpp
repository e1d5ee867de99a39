// Nesting of sheet parts: parts lists and part files are written through the
// DXF writer as a cut-list run writes them, then nested; the sheet files are
// read back to find where every part landed.
#include <cmath>
#include <map>
#include <random>

#include "CncFixture.h"
#include "../platform/CommaLocale.h"
#include "platform/NumberText.h"

namespace trevona::test {
namespace {

struct Placed {
  double x, y;         // corner on the sheet (the label sits on the part's corner)
  std::string sheet;   // sheet file name
};

class Nest : public TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    Dxf.Enable = true;
    Dxf.EnableText = false;  // labels are forced on for the copy
    Dxf.DXFName = "Base1.k3D";
    Dxf.DXFProject = "Kitchen.prj";
  }

  // A part file as an emitter writes it: a closed outline, a hole, a label.
  void AddPart(const std::string& name, const std::string& material, double width, double length,
               const std::string& stock = "Birch ply-3/4", const std::string& label = "") {
    Dxf.DXFOut = material;
    Part.Width = width;
    Part.Length = length;
    Part.Depth = 0.75;
    Part.TextStock = stock;
    ASSERT_TRUE(Dxf.OpenPartFile(name, "Part"));
    Dxf.WriteSection("ENTITIES");
    Dxf.WritePolyline("CutOut", "0", "0", "0", "-0.75");
    const double len = name.find("45X") != std::string::npos ? width : length;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {len, 0.0}, {len, width}, {0.0, width}})
      Dxf.WriteVertex("CutOut", FloatText(x), FloatText(y), "0");
    Dxf.WriteSeqEnd("CutOut");
    Dxf.WriteCircle("Hole", FloatText(len / 2), FloatText(width / 2), "0", "-0.375", "0.125", "0", "0", "1");
    const bool text = Dxf.EnableText;
    Dxf.EnableText = true;
    Dxf.WriteText(label.empty() ? name : label, "0", "0", "0", "0", "0", "0", "0.5", "0");
    Dxf.EnableText = text;
    Dxf.WriteEndSec();
    Dxf.WriteEof();
  }

  struct Made {
    std::string material;
    double width, length;
  };
  // One generated parts list, written into a folder of its own: sheet
  // settings and parts drawn from `rng`. Coarse lists draw from a few
  // widths and lengths only, so many parts tie.
  std::map<std::string, Made> GenerateList(std::mt19937& rng, int run, int maxCount = 40, bool coarse = false) {
    const std::vector<std::string> materials = {"Birch ply-0.5", "Birch ply-0.5625", "MDF-0.75"};
    Dxf.FilePath = Data / ("run" + std::to_string(run));
    Dxf.ClearOutput();
    Dxf.Kerf = std::uniform_int_distribution<int>(0, 3)(rng) * 0.0625;
    Dxf.BitDiameter = std::uniform_int_distribution<int>(0, 3)(rng) * 0.125;
    Dxf.SheetSelect = {"MDF-0.75,49,97"};
    std::map<std::string, Made> made;
    const int count = std::uniform_int_distribution<int>(1, maxCount)(rng);
    const bool withOversize = run % 5 == 4;
    for (int i = 0; i < count; ++i) {
      const std::string material = materials[rng() % materials.size()];
      double w = std::uniform_int_distribution<int>(1, 160)(rng) * 0.25;
      double l = std::uniform_int_distribution<int>(1, 320)(rng) * 0.25;
      if (coarse) {
        w = 2.5 * (1 + int(w) % 12);
        l = 8 * (1 + int(l) % 11);
      }
      if (rng() % 4 == 0) w = 11.5;  // equal widths
      if (rng() % 10 == 0) w = 48 - 2 * Dxf.Kerf;  // exact fit across
      const bool corner = rng() % 10 == 0;
      std::string name = (corner ? "Top45X-" : "P-") + std::to_string(i);
      if (withOversize && i == count / 2) l = 96 + 0.5;
      AddPart(name, material, w, l);
      made[name] = {material, w, corner ? w : l};
    }
    return made;
  }

  fs::path SheetPath(const std::string& name) const { return Data / "DXFFolder" / name; }

  // Where each label landed, by label text, over every sheet of NestedFiles.
  std::map<std::string, Placed> Landed() const {
    std::map<std::string, Placed> out;
    for (const std::string& line : Dxf.NestedFiles) {
      const fs::path sheet = GetField(line, 0, ',');
      const std::vector<std::string> items = Items(ReadBytes(sheet));
      for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        if (items[i] != "0" || items[i + 1] != "TEXT") continue;
        double x = 0, y = 0;
        std::string text;
        for (std::size_t j = i + 2; j + 1 < items.size() && items[j] != "0"; j += 2) {
          if (items[j] == "10") x = std::stod(items[j + 1]);
          if (items[j] == "20") y = std::stod(items[j + 1]);
          if (items[j] == "1") text = items[j + 1];
        }
        out[text] = {x, y, sheet.filename().string()};
      }
    }
    return out;
  }
};

TEST_F(Nest, SinglePartLandsAtTheKerfWithItsYieldAndLabels) {
  AddPart("Side-A1", "Birch ply-0.75", 20, 30);
  AddPart("Rail-A1", "Oak-0.75", 3, 30, "Oak-3/4");
  ASSERT_TRUE(Dxf.NestSheets());

  const fs::path sheet = SheetPath("Birch ply-0.75-1.dxf");
  ASSERT_EQ(Dxf.NestedFiles, std::vector<std::string>{sheet.string() + ",48,96,1,Birch ply-0.75,13"});
  EXPECT_EQ(Dxf.NestOutPut, 13);
  const auto landed = Landed();
  EXPECT_DOUBLE_EQ(landed.at("Side-A1").x, 0.1);
  EXPECT_DOUBLE_EQ(landed.at("Side-A1").y, 0.1);
  EXPECT_EQ(Dxf.DXFLable, (std::vector<std::string>{"Side-A1           Birch ply-3/4     ", "Cabinet: Base1",
                                                    "Sheet: 1", "Project: Kitchen"}));
  EXPECT_TRUE(Dxf.NestPath.empty());
  EXPECT_EQ(Dxf.Files.FileList.back(), sheet.string());
  // The sheet is one ENTITIES section ending the file.
  const std::vector<std::string> items = Items(ReadBytes(sheet));
  ASSERT_GE(items.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(items.begin(), items.begin() + 4),
            (std::vector<std::string>{"0", "SECTION", "2", "ENTITIES"}));
  EXPECT_EQ(std::vector<std::string>(items.end() - 4, items.end()),
            (std::vector<std::string>{"0", "ENDSEC", "0", "EOF"}));
}

// Qt sets the C library's locale from the user's settings: under a decimal
// comma the parts list and the part files still read with a point.
TEST_F(Nest, PartsOfFractionalSizesNestUnderADecimalCommaLocale) {
  AddPart("Side-A1", "Birch ply-0.75", 20.5, 30.25);
  AddPart("Back-A1", "Birch ply-0.75", 22.75, 30.25);
  {
    TCommaLocale comma;
    ASSERT_TRUE(comma.Active()) << "no decimal-comma locale could be made (is the locales package installed?)";
    ASSERT_TRUE(Dxf.NestSheets());
  }
  EXPECT_EQ(Dxf.NestSkipped, std::vector<std::string>{});
  const auto landed = Landed();
  EXPECT_EQ(landed.size(), 2u);
  EXPECT_DOUBLE_EQ(landed.at("Side-A1").y, 0.1);
}

TEST_F(Nest, SmallNestMatchesGoldenSheet) {
  Dxf.DXFProject = "";
  AddPart("Side-A1", "Birch ply-0.75", 20, 30);
  AddPart("Shelf-A1", "Birch ply-0.75", 12.5, 28.25);
  ASSERT_TRUE(Dxf.NestSheets());
  EXPECT_EQ(ReadBytes(SheetPath("Birch ply-0.75-1.dxf")), ReadBytes(GoldenPath("nest_small_sheet.dxf")));
  EXPECT_EQ(Dxf.DXFLable[3], "Project: ");
}

struct LabelCase {
  std::string text, stock, line;
};

TEST_F(Nest, LabelTextsArePaddedToEighteenAndNeverCut) {
  const std::vector<LabelCase> cases = {
      {"Side-A1", "Birch ply-3/4", "Side-A1           Birch ply-3/4     "},
      {"TwentyCharacterLabel", "Birch ply-3/4", "TwentyCharacterLabelBirch ply-3/4     "},
      {"Side-A1", "", "Side-A1           "},
  };
  for (std::size_t i = 0; i < cases.size(); ++i)
    AddPart("P" + std::to_string(i), "Birch ply-0.75", 5, 5, cases[i].stock, cases[i].text);
  ASSERT_TRUE(Dxf.NestSheets());
  ASSERT_EQ(Dxf.DXFLable.size(), 4 * cases.size());
  // Equal parts are placed in their own order; each label keeps its line.
  std::vector<std::string> expected, first;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    expected.push_back(cases[i].line);
    first.push_back(Dxf.DXFLable[4 * i]);
  }
  std::sort(expected.begin(), expected.end());
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, expected);
}

// Parts that cannot lie on an empty sheet stop the nesting before any sheet
// is written; placement and the test agree, so no part makes empty sheets.
struct OversizeCase {
  const char* what;
  double width, length;
  bool stops;
};

class NestOversize : public Nest, public ::testing::WithParamInterface<OversizeCase> {};

TEST_P(NestOversize, StopsBeforeAnySheetWithTheMessage) {
  const OversizeCase& c = GetParam();
  AddPart("Small-A1", "Birch ply-0.75", 10, 10);
  AddPart("Big-A1", "Birch ply-0.75", c.width, c.length);
  int busy = 0;
  std::vector<bool> calls;
  Dxf.OnBusy = [&](bool on) {
    calls.push_back(on);
    busy += on ? 1 : -1;
  };
  const bool ok = Dxf.NestSheets();
  EXPECT_EQ(busy, 0);
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  if (c.stops) {
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Dxf.NestStopped);
    EXPECT_EQ(Dxf.OversizePart, "Big-A1.dxf");
    EXPECT_EQ(Dxf.NestMessage, "Part name Big-A1.dxf\ris larger than the sheet.\r\rThe nesting has been terminated.");
    EXPECT_TRUE(Dxf.NestedFiles.empty());
    EXPECT_FALSE(fs::exists(SheetPath("Birch ply-0.75-1.dxf")));
  } else {
    EXPECT_TRUE(ok);
    EXPECT_FALSE(Dxf.NestStopped);
    EXPECT_TRUE(Dxf.NestPath.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NestOversize,
    ::testing::Values(OversizeCase{"longer than the sheet with its kerf", 20, 95.95, true},
                      // Passes a test of size + kerf alone but not two kerfs.
                      OversizeCase{"between one kerf and two", 20, 95.85, true},
                      OversizeCase{"width between one kerf and two", 47.85, 20, true},
                      // Ends within the last 4 % of the length: no bit allowance.
                      OversizeCase{"within the last 4 percent", 20, 95.7, false},
                      OversizeCase{"full width with two kerfs", 47.8, 20, false}));

TEST_F(Nest, SolidWoodAndReverseCopiesNeverStopTheNesting) {
  AddPart("Rail-A1", "Oak-0.75", 3, 120, "Oak-3/4");
  Dxf.Flip = true;
  AddPart("Side-A1", "Birch ply-0.75", 60, 120);
  AddPart("Back-A1", "Birch ply-0.75", 20, 30);
  ASSERT_TRUE(Dxf.NestSheets());
  EXPECT_EQ(Dxf.NestedFiles.size(), 1u);
}

TEST_F(Nest, FortyFiveCornerCountsAsSquareOfItsWidth) {
  AddPart("Top45X-A1", "Birch ply-0.75", 20, 28);
  ASSERT_TRUE(Dxf.NestSheets());
  // 400 of 4,608 square inches.
  EXPECT_EQ(GetField(Dxf.NestedFiles[0], 5, ','), "8");
}

TEST_F(Nest, SheetSizesComeFromTheLastExactSheetLine) {
  Dxf.SetDefaultSheet(49, 97);
  Dxf.SheetSelect = {"Birch ply-0.75,60,120", "Birch ply-0.75,61,122", "Birch ply-0.7,10,10", "Birch ply-0.75,x,1"};
  struct Case {
    const char* key;
    double width, length;
  };
  for (const Case& c : {Case{"Birch ply-0.75", 61, 122}, Case{"Birch ply-0.7", 10, 10}, Case{"Birch ply", 49, 97}}) {
    EXPECT_TRUE(Dxf.SelectSheet(c.key));
    EXPECT_EQ(Dxf.SheetWidth, c.width) << c.key;
    EXPECT_EQ(Dxf.SheetLength, c.length) << c.key;
  }
}

TEST_F(Nest, MaterialsMatchTheirFolderExactly) {
  AddPart("A-A1", "Birch ply-0.5625", 20, 30);
  AddPart("B-A1", "Birch ply-0.5", 20, 30);
  AddPart("C-A1", "Birch ply-0.5625", 20, 30);
  ASSERT_EQ(Dxf.NestFolder, (std::vector<std::string>{"Birch ply-0.5625", "Birch ply-0.5"}));
  ASSERT_TRUE(Dxf.NestSheets());
  const auto landed = Landed();
  EXPECT_EQ(landed.at("A-A1").sheet, "Birch ply-0.5625-1.dxf");
  EXPECT_EQ(landed.at("C-A1").sheet, "Birch ply-0.5625-1.dxf");
  EXPECT_EQ(landed.at("B-A1").sheet, "Birch ply-0.5-1.dxf");
  EXPECT_EQ(Dxf.NestedFiles.size(), 2u);
}

TEST_F(Nest, TwoSheetsNumberTheirLinesAndLabels) {
  AddPart("One-A1", "Birch ply-0.75", 40, 60);
  AddPart("Two-A1", "Birch ply-0.75", 40, 60);
  ASSERT_TRUE(Dxf.NestSheets());
  ASSERT_EQ(Dxf.NestedFiles.size(), 2u);
  EXPECT_EQ(GetField(Dxf.NestedFiles[0], 3, ','), "1");
  EXPECT_EQ(GetField(Dxf.NestedFiles[1], 3, ','), "2");
  EXPECT_EQ(GetField(Dxf.NestedFiles[1], 0, ','), SheetPath("Birch ply-0.75-2.dxf").string());
  ASSERT_EQ(Dxf.DXFLable.size(), 8u);
  EXPECT_EQ(Dxf.DXFLable[2], "Sheet: 1");
  EXPECT_EQ(Dxf.DXFLable[6], "Sheet: 2");
}

TEST_F(Nest, EqualWidthsLineUpLongestFirstAndExactFitsWinTheStrip) {
  AddPart("Short-A1", "Birch ply-0.75", 10, 12);
  AddPart("Long-A1", "Birch ply-0.75", 10, 30);
  AddPart("Narrow-A1", "Birch ply-0.75", 6, 20);
  AddPart("Exact-A1", "Birch ply-0.75", 10, 20);
  ASSERT_TRUE(Dxf.NestSheets());
  const auto landed = Landed();
  EXPECT_DOUBLE_EQ(landed.at("Long-A1").x, 0.1);
  // After the first part the strip is 10 high: the other 10-wide parts come
  // before the narrower one, the longer first.
  EXPECT_LT(landed.at("Exact-A1").x, landed.at("Short-A1").x);
  EXPECT_LT(landed.at("Short-A1").x, landed.at("Narrow-A1").x);
  for (const char* n : {"Exact-A1", "Short-A1", "Narrow-A1"}) EXPECT_DOUBLE_EQ(landed.at(n).y, 0.1) << n;
}

// Where the strip rules put small lists on a 96 x 48 sheet (kerf 0.1, bit
// 0.375): the last of equal widest parts starts the row and the other fills
// the room remembered above it; a candidate that runs past the row's end
// gives way to the widest part that ends the row, and then goes to the
// first row's gap.
TEST_F(Nest, StripRulesPlaceSmallLists) {
  struct Part {
    const char* name;
    double width, length;
    double x, y;
  };
  const std::vector<std::vector<Part>> cases = {
      {{"A-A1", 20, 60, 0.1, 20.575}, {"B-A1", 20, 60, 0.1, 0.1}},
      {{"P1-A1", 20, 60, 0.1, 0.1}, {"P2-A1", 20, 40, 0.1, 20.575}, {"P3-A1", 15, 30, 60.575, 0.1}},
  };
  int run = 0;
  for (const std::vector<Part>& parts : cases) {
    Dxf.FilePath = Data / ("strip" + std::to_string(run++));
    Dxf.ClearOutput();
    for (const Part& p : parts) AddPart(p.name, "Birch ply-0.75", p.width, p.length);
    ASSERT_TRUE(Dxf.NestSheets());
    ASSERT_EQ(Dxf.NestedFiles.size(), 1u);
    const auto landed = Landed();
    for (const Part& p : parts) {
      EXPECT_DOUBLE_EQ(landed.at(p.name).x, p.x) << p.name;
      EXPECT_DOUBLE_EQ(landed.at(p.name).y, p.y) << p.name;
    }
    if (run > 1) fs::remove_all(Dxf.FilePath);
  }
}

// Left to the strip rules alone, this list would put the 4.75 x 72 part in
// the room above the second sheet's 32.5-wide part, at x 37.875, running to
// x 109.875 on a 96-long sheet, and then in the gap above the square, across
// the part beside it. The part chosen in its place is one that lies
// clear there, and the long part starts a sheet of its own.
TEST_F(Nest, NoPartRunsPastTheSheetOrOntoAnother) {
  Dxf.Kerf = 0.125;
  Dxf.BitDiameter = 0.125;
  struct Part {
    const char* name;
    double width, length;
    const char* sheet;
    double x, y;
  };
  const std::vector<Part> parts = {
      {"P0-A1", 32.5, 47.75, "Birch ply-0.5-2.dxf", 37.875, 0.125},
      {"P1-A1", 11.75, 40.25, "Birch ply-0.5-2.dxf", 37.875, 32.875},
      {"P2-A1", 47.75, 32, "Birch ply-0.5-1.dxf", 0.125, 0.125},
      {"P3-A1", 37.5, 37.5, "Birch ply-0.5-2.dxf", 0.125, 0.125},
      {"P4-A1", 38, 28, "Birch ply-0.5-1.dxf", 32.375, 0.125},
      {"P5-A1", 4.75, 72, "Birch ply-0.5-3.dxf", 0.125, 0.125},
  };
  for (const Part& p : parts) AddPart(p.name, "Birch ply-0.5", p.width, p.length, "Birch ply-1/2");
  ASSERT_TRUE(Dxf.NestSheets());
  ASSERT_EQ(Dxf.NestedFiles.size(), 3u);
  const auto landed = Landed();
  for (const Part& p : parts) {
    EXPECT_EQ(landed.at(p.name).sheet, p.sheet) << p.name;
    EXPECT_DOUBLE_EQ(landed.at(p.name).x, p.x) << p.name;
    EXPECT_DOUBLE_EQ(landed.at(p.name).y, p.y) << p.name;
  }
}

// A leftover of 1.25 above a part is remembered and filled; one of 1.249 is
// not, and the small part goes to the room above the first part instead.
TEST_F(Nest, LeftoverOfOnePointTwoFiveIsKept) {
  for (const double leftover : {1.25, 1.249}) {
    Dxf.FilePath = Data / (leftover == 1.25 ? "a" : "b");
    Dxf.ClearOutput();
    const double second = 40 - leftover - Dxf.BitDiameter - Dxf.Kerf;
    AddPart("First-A1", "Birch ply-0.75", 40, 50);
    AddPart("Second-A1", "Birch ply-0.75", second, 40);
    AddPart("Small-A1", "Birch ply-0.75", 1, 5);
    ASSERT_TRUE(Dxf.NestSheets());
    const auto landed = Landed();
    const double secondX = 0.1 + 50 + 0.375 + 0.1;
    if (leftover == 1.25) {
      EXPECT_DOUBLE_EQ(landed.at("Small-A1").x, secondX);
      EXPECT_DOUBLE_EQ(landed.at("Small-A1").y, 0.1 + second + 0.375 + 0.1);
    } else {
      EXPECT_DOUBLE_EQ(landed.at("Small-A1").x, 0.1);
      EXPECT_DOUBLE_EQ(landed.at("Small-A1").y, 0.1 + 40 + 0.375 + 0.1);
    }
  }
}

TEST_F(Nest, DamagedEntriesAreReportedAndLeftOut) {
  AddPart("Good-A1", "Birch ply-0.75", 20, 30);
  AddPart("NoEnd-A1", "Birch ply-0.75", 20, 30);
  AddPart("Unlisted-A1", "Birch ply-0.75", 20, 30);
  // A part file cut short, and a list without the third part's line.
  const fs::path noEnd = Data / "DXFFolder" / "Birch ply-0.75" / "NoEnd-A1.dxf";
  std::string bytes = ReadBytes(noEnd);
  bytes.resize(bytes.find("EOF") - 4);
  { std::ofstream(noEnd, std::ios::binary) << bytes; }
  Dxf.FlushList();  // the run ends
  const fs::path list = Dxf.PartsListPath();
  std::string listBytes = ReadBytes(list);
  listBytes.erase(listBytes.find("Unlisted-A1.dxf"));
  { std::ofstream(list, std::ios::binary) << listBytes; }
  // A list line of a longer name holding this one is no match.
  { std::ofstream(list, std::ios::binary | std::ios::app) << "XUnlisted-A1.dxf,1,1,0.75,Birch ply-3/4,A1,,\r\n"; }

  ASSERT_TRUE(Dxf.NestSheets());
  EXPECT_EQ(Landed().count("Good-A1"), 1u);
  ASSERT_EQ(Dxf.NestSkipped.size(), 2u);
  EXPECT_NE(Dxf.NestSkipped[0].find("NoEnd-A1.dxf: the part file has no end of file"), std::string::npos);
  EXPECT_NE(Dxf.NestSkipped[1].find("Unlisted-A1.dxf: no line in the parts list"), std::string::npos);
  fs::remove(noEnd);  // no DXF file for the audit
}

// The nesting copies a run's own part files from what the run wrote, and
// reads a file again from disk once it has changed there.
TEST_F(Nest, RunsPartFilesComeFromMemoryWhileUnchangedOnDisk) {
  AddPart("Kept-A1", "Birch ply-0.75", 20, 30);
  AddPart("Changed-A1", "Birch ply-0.75", 10, 30);
  const fs::path folder = Data / "DXFFolder" / "Birch ply-0.75";
  // Same length and modification time: still the run's file as far as the
  // nesting can tell, so the garbage on disk is never read.
  const fs::path kept = folder / "Kept-A1.dxf";
  const auto keptTime = fs::last_write_time(kept);
  const std::string garbage(fs::file_size(kept), 'x');
  { std::ofstream(kept, std::ios::binary) << garbage; }
  fs::last_write_time(kept, keptTime);
  // Cut short: read again, and left out.
  const fs::path changed = folder / "Changed-A1.dxf";
  std::string bytes = ReadBytes(changed);
  bytes.resize(bytes.find("EOF") - 4);
  { std::ofstream(changed, std::ios::binary) << bytes; }

  ASSERT_TRUE(Dxf.NestSheets());
  EXPECT_EQ(Landed().count("Kept-A1"), 1u);
  EXPECT_EQ(Landed().count("Changed-A1"), 0u);
  ASSERT_EQ(Dxf.NestSkipped.size(), 1u);
  EXPECT_NE(Dxf.NestSkipped[0].find("Changed-A1.dxf: the part file has no end of file"), std::string::npos);
  fs::remove(kept);  // no DXF files for the audit
  fs::remove(changed);
}

TEST_F(Nest, GapStackOverflowDropsTheTwelfthGap) {
  // Each part of a falling staircase leaves a gap above itself.
  for (int i = 0; i < 14; ++i) AddPart("Step" + std::to_string(i), "Birch ply-0.75", 40 - 2 * i, 6);
  ASSERT_TRUE(Dxf.NestSheets());
  EXPECT_TRUE(Dxf.NestPath.empty());
}

// Generated parts lists: every run ends; an oversize part stops it, else
// every part lies once on a sheet of its own material, wholly inside it,
// apart from every other part, with no empty sheet and yields from the
// placed areas.
TEST_F(Nest, GeneratedListsNestSoundly) {
  std::mt19937 rng(21);
  for (int run = 0; run < 40; ++run) {
    const std::map<std::string, Made> made = GenerateList(rng, run);
    const bool ok = Dxf.NestSheets();
    if (!ok) {
      ASSERT_TRUE(made.count(StripExtension(Dxf.OversizePart))) << Dxf.OversizePart;
      EXPECT_NE(Dxf.NestMessage.find(Dxf.OversizePart), std::string::npos);
      EXPECT_TRUE(Dxf.NestedFiles.empty());
    } else {
      EXPECT_TRUE(Dxf.NestPath.empty());
      const auto landed = Landed();
      EXPECT_EQ(landed.size(), made.size());
      std::map<std::string, std::vector<std::pair<std::string, Placed>>> bySheet;
      for (const auto& [name, p] : landed) bySheet[p.sheet].push_back({name, p});
      for (const std::string& line : Dxf.NestedFiles) {
        const std::string sheet = fs::path(GetField(line, 0, ',')).filename().string();
        const std::string material = GetField(line, 4, ',');
        const double W = std::stod(GetField(line, 1, ',')), L = std::stod(GetField(line, 2, ','));
        const auto& parts = bySheet[sheet];
        ASSERT_FALSE(parts.empty()) << sheet;
        double used = 0;
        for (std::size_t a = 0; a < parts.size(); ++a) {
          const Made& m = made.at(parts[a].first);
          const Placed& p = parts[a].second;
          EXPECT_EQ(m.material, material);
          EXPECT_GE(p.x, Dxf.Kerf - 1e-9);
          EXPECT_GE(p.y, Dxf.Kerf - 1e-9);
          EXPECT_LE(p.x + m.length + Dxf.Kerf, L + 1e-9) << parts[a].first;
          EXPECT_LE(p.y + m.width + Dxf.Kerf, W + 1e-9) << parts[a].first;
          used += m.width * m.length;
          for (std::size_t b = a + 1; b < parts.size(); ++b) {
            const Made& n = made.at(parts[b].first);
            const Placed& q = parts[b].second;
            const bool apart = p.x + m.length + Dxf.Kerf <= q.x + 1e-9 || q.x + n.length + Dxf.Kerf <= p.x + 1e-9 ||
                               p.y + m.width + Dxf.Kerf <= q.y + 1e-9 || q.y + n.width + Dxf.Kerf <= p.y + 1e-9;
            EXPECT_TRUE(apart) << parts[a].first << " and " << parts[b].first << " on " << sheet;
          }
        }
        EXPECT_EQ(GetField(line, 5, ','), FloatText(std::trunc(100.0 / (W * L / used))));
      }
    }
    // One run's sheets are enough for the file audit at the end.
    if (run > 0) fs::remove_all(Dxf.FilePath);
  }
}

// The sheets the generated lists give, byte for byte: per list a hash of
// every sheet line (its folder left out) and sheet file, the labels, the
// names the output window reads and the parts left over. The first lists are
// those of GeneratedListsNestSoundly; the longer, coarse ones tie widths and
// lengths on purpose, since the pickers' tie-breaks decide where parts land.
TEST_F(Nest, GeneratedListsGiveTheSameSheets) {
  const std::vector<std::uint64_t> expected = {
      4711263652034329617ull,
      12866172467754922876ull,
      8283924917481744038ull,
      7606665428669602189ull,
      15868070921308538261ull,
      5422558460948642374ull,
      8318993448373949642ull,
      7743530406767474114ull,
      17971587268521134716ull,
      2947653165626387845ull,
      3542946835756614966ull,
      8102227937414646886ull,
      4152104108086405370ull,
      13934904736508377138ull,
      2434653251925777846ull,
      15841075585656163207ull,
      11531071259231890534ull,
      15301312795748544370ull,
      2720757775211060960ull,
      1368979053113908930ull,
      8679353467634246240ull,
      3835592196599196595ull,
      11998746018129766184ull,
      12546784104738964369ull,
      14076862440772535460ull,
      7952740967429284620ull,
      16896425906535922660ull,
      4295853923136438516ull,
      5956619240823675037ull,
      10680609744634262531ull,
      5091154595883340148ull,
      5628633380192438667ull,
      8452147732173179875ull,
      2591406854511276913ull,
      6767714453500871381ull,
      11209124230385944908ull,
      1314356688735566183ull,
      13541166942153472507ull,
      7990839282414555066ull,
      17978332329709857559ull,
      15960554382271077742ull,
      12550643853743751845ull,
      11815623667822635094ull,
      9756912108255528310ull,
  };
  std::vector<std::uint64_t> got;
  const auto runList = [&](std::mt19937& rng, int run, int maxCount, bool coarse) {
    GenerateList(rng, run, maxCount, coarse);
    const bool ok = Dxf.NestSheets();
    std::uint64_t h = 1469598103934665603ull;
    const auto add = [&h](std::string_view bytes) {
      for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
      h = (h ^ 0xff) * 1099511628211ull;
    };
    add(ok ? "ok" : "stopped");
    add(Dxf.OversizePart);
    for (const std::string& line : Dxf.NestedFiles) {
      const std::string path = GetField(line, 0, ',');
      add(fs::path(path).filename().string());
      add(line.substr(path.size()));
      add(ReadBytes(path));
    }
    for (const std::string& label : Dxf.DXFLable) add(label);
    for (const std::string& rest : Dxf.NestPath) add(fs::path(rest).filename().string());
    add(Dxf.DXFName);
    add(Dxf.DXFProject);
    got.push_back(h);
    fs::remove_all(Dxf.FilePath);
  };
  std::mt19937 rng(21);
  for (int run = 0; run < 40; ++run) runList(rng, run, 40, false);
  std::mt19937 coarse(7);
  for (int run = 40; run < 44; ++run) runList(coarse, run, 700, true);
  std::string table;
  for (std::uint64_t h : got) table += "      " + std::to_string(h) + "ull,\n";
  EXPECT_EQ(expected, got) << table;
}

}  // namespace
}  // namespace trevona::test
