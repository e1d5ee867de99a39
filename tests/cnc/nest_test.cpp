// Nesting of sheet parts: parts lists and part files are written through the
// DXF writer as a cut-list run writes them, then nested; the sheet files are
// read back to find where every part landed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>

#include <sys/inotify.h>

#include "CncFixture.h"
#include "support/CommaLocale.h"
#include "platform/NumberText.h"

namespace trevona::test {
namespace {

// Numbers that are the same on every machine and standard library
// (splitmix64), brought into a range by integer arithmetic alone.
class Draws {
 public:
  explicit Draws(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // A whole number in [lo, hi].
  int Between(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
  bool OneIn(int n) { return Next() % static_cast<std::uint64_t>(n) == 0; }

 private:
  std::uint64_t state_;
};

struct Placed {
  double x, y;         // corner on the sheet (the label sits on the part's corner)
  std::string sheet;   // sheet file name
};

// A generated part as the list gave it (a corner part's length is its width).
struct Made {
  std::string material;
  double width, length;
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

  // One generated parts list, written into a folder of its own: sheet
  // settings and parts drawn from `draws`. Coarse lists draw from a few
  // widths and lengths only, so many parts tie.
  std::map<std::string, Made> GenerateList(Draws& draws, int run, int maxCount = 40, bool coarse = false) {
    const std::vector<std::string> materials = {"Birch ply-0.5", "Birch ply-0.5625", "MDF-0.75"};
    Dxf.FilePath = Data / ("run" + std::to_string(run));
    Dxf.ClearOutput();
    Dxf.Kerf = draws.Between(0, 3) * 0.0625;
    Dxf.BitDiameter = draws.Between(0, 3) * 0.125;
    Dxf.SheetSelect = {"MDF-0.75,49,97"};
    std::map<std::string, Made> made;
    const int count = draws.Between(1, maxCount);
    const bool withOversize = run % 5 == 4;
    for (int i = 0; i < count; ++i) {
      const std::string material = materials[std::size_t(draws.Between(0, int(materials.size()) - 1))];
      double w = draws.Between(1, 160) * 0.25;
      double l = draws.Between(1, 320) * 0.25;
      if (coarse) {
        w = 2.5 * (1 + int(w) % 12);
        l = 8 * (1 + int(l) % 11);
      }
      if (draws.OneIn(4)) w = 11.5;  // equal widths
      if (draws.OneIn(10)) w = 48 - 2 * Dxf.Kerf;  // exact fit across
      const bool corner = draws.OneIn(10);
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
  std::string text, line;
};

// The label's stock is the part's folder as the unit mode in force shows it.
TEST_F(Nest, LabelTextsArePaddedToEighteenAndNeverCut) {
  const std::vector<LabelCase> cases = {
      {"Side-A1", "Side-A1           Birch ply-3/4     "},
      {"TwentyCharacterLabel", "TwentyCharacterLabelBirch ply-3/4     "},
      {"EighteenCharacters", "EighteenCharactersBirch ply-3/4     "},
  };
  for (std::size_t i = 0; i < cases.size(); ++i)
    AddPart("P" + std::to_string(i), "Birch ply-0.75", 5, 5, "Birch ply-3/4", cases[i].text);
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
  // A line whose size is no number or beyond any typed length gives no sheet.
  Dxf.SheetSelect = {"Birch ply-0.75,60,120", "Birch ply-0.75,61,122", "Birch ply-0.7,10,10", "Birch ply-0.75,x,1",
                     "Birch ply-0.75,1e300,122", "Birch ply-0.75,61,100000000", "Birch ply-0.75,nan,1"};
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

// The name this process's record of its temporaries takes in a folder:
// the record's prefix, the process id and its start time (the 22nd field of
// /proc/self/stat).
std::string RecordNameOfThisProcess() {
  const std::string stat = ReadBytes("/proc/self/stat");
  std::istringstream fields(stat.substr(stat.rfind(')') + 1));
  std::string field;
  for (int i = 3; i <= 22; ++i) fields >> field;
  return ".trevona-temporaries-" + std::to_string(::getpid()) + "-" + field;
}

// A nesting names each sheet's temporary in a record it makes once, new,
// and writes through while the sheets go; it never opens a file that stood
// at the record's name before it (planted there, or left by a run of an
// earlier boot with the same process id and start time): not a byte goes
// into it, and every sheet is written all the same.
TEST_F(Nest, ASheetRunMakesItsRecordOnceAndNeverWritesAFilePlantedAtItsName) {
  AddPart("One-A1", "Birch ply-0.75", 40, 60);
  AddPart("Two-A1", "Birch ply-0.75", 40, 60);
  AddPart("Three-A1", "Birch ply-0.75", 40, 60);
  const fs::path folder = SheetPath("");
  ASSERT_TRUE(fs::is_directory(folder));
  const fs::path planted = folder / RecordNameOfThisProcess();
  std::ofstream(planted) << "the person's";
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_OPEN | IN_CREATE), 0);

  ASSERT_TRUE(Dxf.NestSheets());

  // What the nesting made and opened of the names its records take.
  std::map<std::string, std::vector<std::string>> seen;
  alignas(inotify_event) char events[1 << 16];
  for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
    for (char* at = events; at < events + n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(at);
      const std::string name = e->len > 0 ? e->name : "";
      if (name.rfind(".trevona-temporaries-", 0) == 0)
        seen[name].push_back((e->mask & IN_CREATE) ? "made" : "opened");
      at += sizeof(inotify_event) + e->len;
    }
  ::close(watch);
  ASSERT_EQ(Dxf.NestedFiles.size(), 3u);
  for (const char* sheet : {"Birch ply-0.75-1.dxf", "Birch ply-0.75-2.dxf", "Birch ply-0.75-3.dxf"})
    EXPECT_TRUE(fs::is_regular_file(SheetPath(sheet))) << sheet;
  EXPECT_EQ(ReadBytes(planted), "the person's");
  ASSERT_EQ(seen.size(), 1u) << "the planted file was touched";
  const auto& [record, steps] = *seen.begin();
  EXPECT_EQ(record, planted.filename().string() + "-1");
  // Made once, whole, and never opened by its name.
  EXPECT_EQ(steps, (std::vector<std::string>{"made"}));
  EXPECT_FALSE(fs::exists(folder / record));
  fs::remove(planted);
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
  Draws draws(21);
  for (int run = 0; run < 40; ++run) {
    const std::map<std::string, Made> made = GenerateList(draws, run);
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

// Where a part landed: its label, the sheet file and the corner as the
// sheet file writes it.
struct Placement {
  std::string part, sheet, x, y;
  bool operator==(const Placement&) const = default;
};

std::string Describe(const Placement& p) {
  return p.part + " on " + p.sheet + " at x " + p.x + ", y " + p.y;
}

// The nesting's placement rules with each choice made by walking every part
// left, in list order: what the nesting did before it looked its parts up in
// an index. Same rules, same ties, so the same placements; kept here as the
// reference the index must agree with. The nesting moves parts without
// turning them, so a placement is a sheet and a corner.
class LinearNest {
 public:
  struct Part {
    std::string name;
    double width, length;
  };

  LinearNest(std::vector<Part> parts, std::string material, double width, double length, double kerf, double bit)
      : left_(std::move(parts)), material_(std::move(material)), W_(width), L_(length), K_(kerf), B_(bit) {
    ResetSheet();
  }

  std::vector<Placement> Run() {
    while (!left_.empty()) Step();
    return out_;
  }

  static bool FitsEmptySheet(const Part& c, double width, double length, double kerf, double bit) {
    const double lengthSpacing = length - 0.04 * length > kerf + c.length ? bit : 0;
    const double widthSpacing = width - 0.04 * width > kerf + c.width ? bit : 0;
    return kerf + c.length + lengthSpacing + kerf <= length && kerf + c.width + widthSpacing + kerf <= width;
  }

 private:
  static constexpr std::size_t kMaxGaps = 11;
  static constexpr double kMinGap = 1.25;
  enum class Next { E, F, G };
  struct Gap {
    double x, y, height;
  };
  struct Rect {
    double x0, y0, x1, y1;
  };

  const Part& C() const { return left_[cand_]; }

  double LengthSpacingAt(double x, const Part& c) const { return L_ - 0.04 * L_ > x + c.length ? B_ : 0; }
  double WidthSpacingAt(double y, const Part& c) const { return W_ - 0.04 * W_ > y + c.width ? B_ : 0; }
  bool FitsRow(const Part& c) const { return cx_ + c.length + LengthSpacingAt(cx_, c) + K_ <= L_; }
  bool FitsWidth(const Part& c) const { return cy_ + c.width + WidthSpacingAt(cy_, c) + K_ <= W_; }
  bool EndsRow(const Part& c) const { return c.length + LengthSpacingAt(cx_, c) + K_ <= remLength_; }
  Rect Footprint(const Part& c, double x, double y) const {
    return {x, y, x + c.length + LengthSpacingAt(x, c) + K_, y + c.width + WidthSpacingAt(y, c) + K_};
  }
  bool Clear(const Part& c, double x, double y) const {
    const Rect r = Footprint(c, x, y);
    if (r.x1 > L_ || r.y1 > W_) return false;
    for (const Rect& p : placed_)
      if (r.x0 < p.x1 && p.x0 < r.x1 && r.y0 < p.y1 && p.y0 < r.y1) return false;
    return true;
  }

  // Every part `take` accepts, in list order, becomes the candidate: the
  // last one taken stays.
  template <class Take>
  bool Walk(Take take) {
    bool took = false;
    for (std::size_t i = 0; i < left_.size(); ++i)
      if (take(left_[i])) {
        cand_ = i;
        took = true;
      }
    return took;
  }

  void PushGap(const Part& c) {
    const double height = strip_ - c.width - B_ - K_;
    if (height >= kMinGap && gaps_.size() < kMaxGaps) gaps_.push_back({cx_, cy_ + c.width + B_ + K_, height});
  }
  bool PopGap() {
    if (gaps_.empty()) return false;
    const Gap g = gaps_.back();
    gaps_.pop_back();
    cx_ = g.x;
    cy_ = g.y;
    strip_ = g.height;
    reachX_ = cx_;
    return true;
  }

  bool PickWidestForWidth() {
    double best = 0;
    return Walk([&](const Part& c) {
      if (c.width + WidthSpacingAt(cy_, c) + K_ > remWidth_ || c.width <= best || !FitsRow(c)) return false;
      best = c.width;
      return true;
    });
  }
  bool PickWidestForRowEnd() {
    double best = 0;
    const bool took = Walk([&](const Part& c) {
      if (!EndsRow(c) || c.width > strip_ || c.width <= best) return false;
      best = c.width;
      return true;
    });
    if (took) PushGap(C());
    return took;
  }
  bool PickLastForRowEnd() {
    return Walk([&](const Part& c) { return EndsRow(c) && c.width <= strip_; });
  }
  void PickLongestSameWidth() {
    Part best = C();
    Walk([&](const Part& c) {
      if (c.width != best.width || c.length < best.length || !FitsRow(c)) return false;
      best = c;
      return true;
    });
  }
  bool PickWidestForStrip() {
    double best = 0;
    const bool took = Walk([&](const Part& c) {
      if (c.width > strip_ || c.width < best || !FitsRow(c)) return false;
      best = c.width;
      return true;
    });
    if (took) PushGap(C());
    return took;
  }
  bool PickForStrip() {
    bool took;
    if (cx_ < 1.0) {
      double best = C().width;
      took = Walk([&](const Part& c) {
        if (c.width < best) return false;
        best = c.width;
        return true;
      });
    } else {
      double best = 0;
      took = Walk([&](const Part& c) {
        if (c.width == strip_) {
          best = c.width;
          return true;
        }
        if (c.width > strip_ || c.width < best || !FitsRow(c)) return false;
        best = c.width;
        return true;
      });
    }
    const Part& c = C();
    const double leftover = strip_ - c.width - B_ - K_;
    const bool pastEnd = cx_ + c.length + B_ + K_ > L_;
    if (leftover >= kMinGap) {
      if (!pastEnd) {
        PushGap(c);
      } else {
        remLength_ = L_ - cx_;
        if (PickLastForRowEnd()) PushGap(C());
      }
    } else if (pastEnd) {
      remLength_ = L_ - cx_;
      if (!PickWidestForRowEnd() && PickLastForRowEnd()) PushGap(C());
    }
    return took;
  }

  void StartRow() {
    cx_ = K_;
    reachX_ = K_;
    cy_ = reachY_ + B_ + K_;
    strip_ = W_;
  }
  void NewRow() {
    StartRow();
    PickForStrip();
    PickLongestSameWidth();
  }

  void Step() {
    cand_ = 0;
    PickForStrip();
    PickLongestSameWidth();
    if (C().width > strip_ && gaps_.empty() && cx_ != K_ && cy_ != K_) NewRow();
    if (!FitsRow(C())) {
      const Next next = RowFull();
      if (next == Next::E) FillStrip();
      if (next == Next::F) AfterRowEnd();
    }
    WiderThanStrip();
    PlaceOrClose();
  }
  Next RowFull() {
    remLength_ = L_ - cx_;
    if (PickWidestForRowEnd()) return Next::F;
    if (gaps_.empty()) {
      NewRow();
      return Next::G;
    }
    PopGap();
    if (FitsRow(C())) return Next::E;
    remLength_ = L_ - cx_;
    if (PickWidestForRowEnd()) return Next::G;
    if (gaps_.empty()) {
      NewRow();
      return Next::G;
    }
    PopGap();
    PickForStrip();
    if (cx_ + C().length + B_ + K_ > L_) NewRow();
    return Next::G;
  }
  void FillStrip() {
    if (PickWidestForStrip()) {
      if (FitsRow(C())) return;
      if (PopGap()) {
        PickForStrip();
        PickLongestSameWidth();
      } else {
        NewRow();
      }
      return;
    }
    if (W_ - (cy_ + C().width + B_ + K_) > 0) {
      PickForStrip();
      PickLongestSameWidth();
      return;
    }
    if (PopGap()) {
      PickForStrip();
      PickLongestSameWidth();
    } else {
      NewRow();
    }
  }
  void AfterRowEnd() {
    if (reachY_ - cy_ >= C().width) return;
    gaps_.clear();
    NewRow();
  }
  void WiderThanStrip() {
    if (C().width <= strip_ || cx_ <= 1.0) return;
    if (!PopGap()) {
      NewRow();
      return;
    }
    if (PickForStrip()) return;
    if (PopGap())
      PickForStrip();
    else
      NewRow();
  }
  void PlaceOrClose() {
    bool full = false;
    if (!FitsWidth(C())) {
      remWidth_ = W_ - cy_;
      full = !PickWidestForWidth();
    }
    if (!full && Clear(C(), cx_, cy_)) {
      PlacePart();
    } else if (full && !placed_.empty()) {
      CloseSheet();
    } else {
      Rescue();
    }
  }
  void Rescue() {
    bool rowTried = false;
    for (;;) {
      if (PlaceAnyFit()) return;
      if (PopGap()) continue;
      if (rowTried) break;
      rowTried = true;
      StartRow();
    }
    if (!placed_.empty()) {
      CloseSheet();
      return;
    }
    ResetSheet();
    if (PlaceAnyFit()) return;
    left_.erase(left_.begin());
  }
  bool PlaceAnyFit() {
    std::size_t best = left_.size();
    bool exact = false;
    for (std::size_t i = 0; i < left_.size(); ++i) {
      const Part& c = left_[i];
      const bool isExact = c.width == strip_;
      if (!isExact && (exact || (best < left_.size() && c.width < left_[best].width))) continue;
      if (!Clear(c, cx_, cy_)) continue;
      best = i;
      exact = exact || isExact;
    }
    if (best == left_.size()) return false;
    for (std::size_t i = 0; i < left_.size(); ++i) {
      const Part& c = left_[i];
      if (c.width == left_[best].width && c.length >= left_[best].length && Clear(c, cx_, cy_)) best = i;
    }
    cand_ = best;
    PlacePart();
    return true;
  }
  void PlacePart() {
    const Part& c = C();
    placed_.push_back(Footprint(c, cx_, cy_));
    out_.push_back({c.name, material_ + "-" + std::to_string(sheet_) + ".dxf", FloatText(cx_), FloatText(cy_)});
    // A generated part's outline reaches its own length and width.
    reachX_ = std::max(reachX_, cx_ + c.length);
    reachY_ = std::max(reachY_, cy_ + c.width);
    strip_ = c.width;
    cx_ = gaps_.empty() ? reachX_ + B_ + K_ : cx_ + c.length + B_ + K_;
    left_.erase(left_.begin() + std::ptrdiff_t(cand_));
    cand_ = 0;
  }
  void CloseSheet() {
    ++sheet_;
    ResetSheet();
  }
  void ResetSheet() {
    cx_ = cy_ = reachX_ = reachY_ = K_;
    strip_ = W_;
    gaps_.clear();
    placed_.clear();
    cand_ = 0;
  }

  std::vector<Part> left_;
  std::string material_;
  const double W_, L_, K_, B_;
  int sheet_ = 1;
  std::size_t cand_ = 0;
  double cx_ = 0, cy_ = 0, strip_ = 0, reachX_ = 0, reachY_ = 0, remLength_ = 0, remWidth_ = 0;
  std::vector<Gap> gaps_;
  std::vector<Rect> placed_;
  std::vector<Placement> out_;
};

// The placements the linear choice gives for the parts the writer queued for
// nesting (NestFolder, NestPath), one material after another; empty with the
// oversize part's file name when a part cannot lie on an empty sheet.
struct LinearResult {
  std::vector<Placement> placements;
  std::string oversize;
};
LinearResult NestLinearly(TDXF& dxf, const std::map<std::string, Made>& made) {
  LinearResult out;
  std::vector<std::vector<LinearNest::Part>> byFolder(dxf.NestFolder.size());
  for (const std::string& entry : dxf.NestPath) {
    const fs::path path(entry);
    const auto folder = std::find(dxf.NestFolder.begin(), dxf.NestFolder.end(), path.parent_path().filename().string());
    if (folder == dxf.NestFolder.end()) continue;
    const Made& m = made.at(path.stem().string());
    const LinearNest::Part part{path.stem().string(), m.width, m.length};
    dxf.SelectSheet(*folder);
    if (!LinearNest::FitsEmptySheet(part, dxf.SheetWidth, dxf.SheetLength, dxf.Kerf, dxf.BitDiameter)) {
      out.oversize = path.filename().string();
      return out;
    }
    byFolder[std::size_t(folder - dxf.NestFolder.begin())].push_back(part);
  }
  for (std::size_t f = 0; f < byFolder.size(); ++f) {
    if (byFolder[f].empty()) continue;
    dxf.SelectSheet(dxf.NestFolder[f]);
    LinearNest pass(std::move(byFolder[f]), dxf.NestFolder[f], dxf.SheetWidth, dxf.SheetLength, dxf.Kerf,
                    dxf.BitDiameter);
    const std::vector<Placement> placed = pass.Run();
    out.placements.insert(out.placements.end(), placed.begin(), placed.end());
  }
  return out;
}

// The placements on the nested sheets, sheet by sheet and in the order the
// parts were copied.
std::vector<Placement> PlacementsOnSheets(const TDXF& dxf) {
  std::vector<Placement> out;
  for (const std::string& line : dxf.NestedFiles) {
    const fs::path sheet = GetField(line, 0, ',');
    const std::vector<std::string> items = Items(ReadBytes(sheet));
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
      if (items[i] != "0" || items[i + 1] != "TEXT") continue;
      Placement p{"", sheet.filename().string(), "", ""};
      for (std::size_t j = i + 2; j + 1 < items.size() && items[j] != "0"; j += 2) {
        if (items[j] == "10") p.x = items[j + 1];
        if (items[j] == "20") p.y = items[j + 1];
        if (items[j] == "1") p.part = items[j + 1];
      }
      out.push_back(p);
    }
  }
  return out;
}

// The nesting looks its parts up in an index ordered by width; on generated
// lists it must place every part where walking the whole list would. The
// last lists are longer and coarse: they tie widths and lengths on purpose,
// since the tie-breaks decide where parts land.
TEST_F(Nest, GeneratedListsPlaceEveryPartAsTheLinearChoiceDoes) {
  Draws draws(21);
  for (int run = 0; run < 44; ++run) {
    const bool coarse = run >= 40;
    const std::map<std::string, Made> made = GenerateList(draws, run, coarse ? 300 : 40, coarse);
    const LinearResult want = NestLinearly(Dxf, made);
    const bool ok = Dxf.NestSheets();
    ASSERT_EQ(ok, want.oversize.empty()) << "list " << run << ": " << Dxf.NestMessage;
    if (!ok) {
      EXPECT_EQ(Dxf.OversizePart, want.oversize) << "list " << run;
    } else {
      EXPECT_TRUE(Dxf.NestPath.empty()) << "list " << run;
      const std::vector<Placement> got = PlacementsOnSheets(Dxf);
      const auto differ = std::mismatch(got.begin(), got.end(), want.placements.begin(), want.placements.end());
      if (differ.first != got.end() || differ.second != want.placements.end()) {
        std::ostringstream why;
        why << "list " << run << ", placement " << (differ.first - got.begin()) + 1 << " of "
            << want.placements.size() << ": the nesting puts "
            << (differ.first != got.end() ? Describe(*differ.first) : std::string("nothing"))
            << ", the linear choice "
            << (differ.second != want.placements.end() ? Describe(*differ.second) : std::string("nothing"));
        ADD_FAILURE() << why.str();
      }
    }
    fs::remove_all(Dxf.FilePath);
  }
}

}  // namespace
}  // namespace trevona::test
