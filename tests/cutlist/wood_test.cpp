/*
 * Exercises TWood, which takes its inputs through public fields followed by a call. Emit fills the
 * part fields and calls AddPart, and the estimate tests set SearchWood, the sizes and Waste before
 * AddToEstimate. The part tests run the table through MergeParts, SortParts and GroupParts in that
 * order, then read PartTable, GroupedLines and the group vectors. Size checks report through a
 * TXiDialog backed by TScriptedMessages: Answers supplies each box's button and Shown records each
 * box. The CSV tests write into a per-process temporary folder and compare the whole file.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "dialogs/XiDialog.h"
#include "cutlist/CutListReport.h"
#include "cutlist/Wood.h"
#include "platform/Files.h"

namespace trevona {
namespace {

// One part as Emit loads it. The cabinet goes to FileCount, and the expected labels read "A"
// followed by cabinet + 1, so cabinet 0 is A1 and cabinet 59 is A60.
struct Row {
  int quantity;
  double length, width, depth;
  std::string stock, names;
  int cabinet;  // FileCount
};

// Copies every field of the row into TWood's input fields and then calls AddPart, which reads
// them. Nothing is reset in between, so each Emit overwrites all seven fields before adding.
void Emit(TWood& wood, const Row& r) {
  wood.Quantity = r.quantity;
  wood.Length = r.length;
  wood.Width = r.width;
  wood.Depth = r.depth;
  wood.TextStock = r.stock;
  wood.PartNames = r.names;
  wood.FileCount = r.cabinet;
  wood.AddPart();
}

// Builds a fresh TWood whose PartTable holds the rows in the given order, with PartCount counting
// them.
TWood WoodWith(const std::vector<Row>& rows) {
  TWood wood;
  for (const Row& r : rows) Emit(wood, r);
  return wood;
}

// One stock's estimate input. The sum is the expected result of a single AddToEstimate, so the
// test checks twice it after its two calls.
struct EstimateCase {
  const char* name;
  std::string stock;
  double length, width, thick;
  int quantity;
  bool sheet;
  double sum;
};

// The expected sums are area or volume plus 5% waste. For the sheet cases, 30 x 20 in x 2 is 1200
// sq in, which is 8.33 sq ft, and times 1.05 gives 8.75. For thin oak, 24 x 4 x 1 in is 96 cu in,
// which is 0.667 board feet, and times 1.05 gives 0.7.
TEST(WoodEstimate, AddsMeasurePlusWasteToOneEntryPerStock) {
  const EstimateCase cases[] = {
      {"plywood area", "Maple Plywood-3/4", 30, 20, 1, 2, true, 8.75},
      {"mdf in capitals", "MDF-1/2", 30, 20, 1, 2, true, 8.75},
      {"thin hardwood counts an inch", "Oak-3/4", 24, 4, 1.0, 1, false, 0.7},
      {"thick hardwood", "Oak-8/4", 24, 4, 2.0, 1, false, 1.4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TWood wood;
    wood.Waste = 5;
    wood.SearchWood = c.stock;
    wood.Length = c.length;
    wood.Width = c.width;
    wood.Thick = c.thick;
    wood.Quantity = c.quantity;
    wood.AddToEstimate();
    wood.AddToEstimate();  // the same stock again finds its entry
    if (c.sheet) {
      ASSERT_EQ(wood.PlyWoodCT, 1);
      EXPECT_EQ(wood.HardWoodCT, 0);
      EXPECT_NEAR(wood.SheetSum(0), 2 * c.sum, 1e-12);
    } else {
      ASSERT_EQ(wood.HardWoodCT, 1);
      EXPECT_EQ(wood.PlyWoodCT, 0);
      EXPECT_NEAR(wood.HardwoodSum(0), 2 * c.sum, 1e-12);
    }
  }
}

// Each price takes the whole part of the measure and adds one unit. The 72 x 6 in oak is 3.0 board
// feet, priced as 4 units at 2.5, so Price becomes 10.
TEST(WoodEstimate, PricesTheWholePartPlusOne) {
  TWood wood;
  wood.Waste = 0;
  wood.SearchWood = "Oak-3/4";
  wood.Length = 72;
  wood.Width = 6;  // 3.0 board feet exactly
  wood.AddToEstimate();
  wood.SearchWood = "Birch Ply-3/4";
  wood.Length = 48;
  wood.Width = 48;  // 16 square feet: half a 4 x 8 sheet
  wood.AddToEstimate();
  wood.SearchWood = "Oak Ply-1/4";
  wood.Length = 96;
  wood.Width = 115.2;  // 2.4 sheets
  wood.AddToEstimate();

  // Total accumulates across the Price calls and Pointer picks the estimate entry to price, so
  // both are set before the first call.
  wood.Total = 0;
  wood.Pointer = 0;
  wood.Price = 2.5;
  wood.PriceHardWood();
  EXPECT_EQ(wood.RealValue, 4.0);
  EXPECT_EQ(wood.Price, 10.0);

  // The sheet counts come from each sheet sum over SheetSize. Birch is 16 / 32 = 0.5, priced as 1
  // sheet. The 96 x 115.2 in oak ply is 76.8 sq ft, and 76.8 / 32 = 2.4, priced as 3 sheets.
  wood.CalcSheetSize();
  EXPECT_EQ(wood.SheetSize, 32.0);
  const double sheets[] = {1.0, 3.0};
  for (int i = 0; i < 2; ++i) {
    wood.Pointer = i;
    wood.Price = 40;
    wood.PricePlyWood();
    EXPECT_EQ(wood.RealValue, sheets[i]);
  }
  // 4 x 2.5 for the oak, plus 1 x 40 and 3 x 40 for the two sheets.
  EXPECT_EQ(wood.Total, 10.0 + 40.0 + 120.0);

  // ListStock fills Stock with the three estimate names in the order they were added.
  wood.ListStock();
  EXPECT_EQ(wood.Stock, (std::vector<std::string>{"Oak-3/4", "Birch Ply-3/4", "Oak Ply-1/4"}));
  // ClearEstimate zeroes the sums.
  wood.ClearEstimate();
  EXPECT_EQ(wood.HardwoodSum(0), 0.0);
  EXPECT_EQ(wood.SheetSum(1), 0.0);
  EXPECT_EQ(wood.HardWoodCT, 1);  // names and counts stay for the driver to reset
}

// Every AddToEstimate of a name already listed must find that entry again, however long the name
// and however many names are listed. Here 12 x 12 in adds 1.0 per call to either kind of sum, so
// three calls give 3.0.
TEST(WoodEstimate, LongKeysAndManyStocksEachKeepOneEntry) {
  TWood wood;
  wood.Waste = 0;
  wood.Length = wood.Width = 12;
  const std::string longKey = "Quarter Sawn White Oak Select Grade-13/16";
  for (int i = 0; i < 3; ++i) {
    wood.SearchWood = longKey;
    wood.AddToEstimate();
  }
  ASSERT_EQ(wood.HardWoodCT, 1);
  EXPECT_EQ(wood.HardwoodNames[0], longKey);
  EXPECT_DOUBLE_EQ(wood.HardwoodSum(0), 3.0);

  // Four hundred distinct sheet names, each a new entry. The last is then added again so the
  // lookup must reach past all the earlier entries, giving 2.0.
  for (int i = 0; i < 400; ++i) {
    wood.SearchWood = "Stock " + std::to_string(i) + " Ply-3/4";
    wood.AddToEstimate();
  }
  wood.SearchWood = "Stock 399 Ply-3/4";
  wood.AddToEstimate();
  EXPECT_EQ(wood.PlyWoodCT, 400);
  EXPECT_DOUBLE_EQ(wood.SheetSum(399), 2.0);
}

// The expected 5 in row 0 is 2 + 3, because the third row is summed into the first although its
// Depth is 0.5. Rows that differ in cabinet, or in any one of length, width, stock and names, stay
// apart, even where their texts joined end to end would read the same.
TEST(WoodParts, MergeSumsEqualRowsIntoTheFirstAndComparesFieldByField) {
  TWood wood = WoodWith({
      {2, 24.5, 1.5, 0.75, "Oak-3/4", "Top Rail(s)", 0},
      {1, 30, 2, 0.75, "Oak-3/4", "Stile(s)", 0},
      {3, 24.5, 1.5, 0.5, "Oak-3/4", "Top Rail(s)", 0},  // equal but for the thickness
      {1, 24.5, 1.5, 0.75, "Oak-3/4", "Top Rail(s)", 1},  // another cabinet
      {1, 2, 21.5, 0.75, "Oak-3/4", "Panel(s)", 0},
      {1, 22, 1.5, 0.75, "Oak-3/4", "Panel(s)", 0},  // runs together with the row above as one text
      {1, 2, 21.5, 0.75, "Oak-3", "/4Panel(s)", 0},  // so does this one
  });
  int progress = 0;
  // Counts one call per table row scanned, so seven rows give seven calls.
  wood.OnProgress = [&] { ++progress; };
  wood.MergeParts();
  EXPECT_EQ(progress, 7);
  const auto& t = wood.PartTable;
  EXPECT_EQ(t[0].Quantity, 5);
  EXPECT_EQ(t[2].Quantity, 3);  // keeps its quantity and thickness, prints nowhere
  EXPECT_EQ(t[2].Depth, 0.5);
  EXPECT_EQ(t[2].Length, 0);
  EXPECT_EQ(t[2].Width, 0);
  EXPECT_TRUE(t[2].TextStock.empty() && t[2].PartNames.empty() && t[2].Label.empty());
  // Each row left on its own keeps quantity 1 and a label.
  for (int i : {1, 3, 4, 5, 6}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t[i].Quantity, 1);
    EXPECT_FALSE(t[i].Label.empty());
  }
  // The fourth row has FileCount 1, so its label is A2.
  EXPECT_EQ(t[3].Label, "A2");
}

TEST(WoodParts, GroupPutsTheSamePartOfEveryCabinetOnOneLine) {
  std::vector<Row> rows = {
      {2, 24.5, 1.5, 0.75, "Oak-3/4", "Top Rail(s)", 0},
      {1, 30, 2, 0.75, "Oak-3/4", "Stile(s)", 0},
      {3, 24.5, 1.5, 0.75, "Oak-3/4", "Top Rail(s)", 1},
      {1, 2, 21.5, 0.75, "Oak-3/4", "Panel(s)", 0},
      {1, 22, 1.5, 0.75, "Oak-3/4", "Panel(s)", 1},
  };
  // The same stile in 59 more cabinets: more labels than a line once held.
  for (int c = 1; c < 60; ++c) rows.push_back({1, 30, 2, 0.75, "Oak-3/4", "Stile(s)", c});
  TWood wood = WoodWith(rows);
  int progress = 0;
  wood.OnProgress = [&] { ++progress; };
  wood.GroupParts();
  // GroupParts reports progress once per table row, not once per line.
  EXPECT_EQ(progress, static_cast<int>(rows.size()));
  ASSERT_EQ(wood.LineCount, 4);
  EXPECT_EQ(wood.GroupedLines[0], (TGroupedLine{"A1", "5", "24.5", "1.5", "Top Rail(s)", "Oak-3/4", "0.75"}));
  EXPECT_EQ(wood.GroupLabels[0], (std::vector<std::string>{"A1", "A2"}));
  EXPECT_EQ(wood.GroupQuantities[0], (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(wood.GroupedLines[1][gfQuantity], "60");
  ASSERT_EQ(wood.GroupLabels[1].size(), 60u);
  EXPECT_EQ(wood.GroupLabels[1].back(), "A60");
  EXPECT_EQ(wood.GroupedLines[2][gfLength], "2");
  EXPECT_EQ(wood.GroupedLines[3][gfLength], "22");
  EXPECT_TRUE(wood.PartTable[2].PartNames.empty());  // counted on line 0
  // The joined row keeps its own label after losing its name.
  EXPECT_EQ(wood.PartTable[2].Label, "A2");

  // ClearPartText empties the group vectors as well as every row's text.
  wood.ClearPartText();
  EXPECT_TRUE(wood.GroupLabels[1].empty());
  EXPECT_TRUE(wood.PartTable[0].TextStock.empty());
}

// Rows stay together by stock; within a stock they run widest first, then longest, with ties kept
// in table order. Oak of width 5 gives d (30), h (30), a (10); width 3 gives g (24), c (20); then
// Pine gives f (50), b (40). The blanked row e becomes no line.
TEST(WoodParts, SortKeepsEachStockTogetherWidestThenLongestFirst) {
  TWood wood = WoodWith({
      {1, 10, 5, 0.75, "Oak-3/4", "a", 0},
      {1, 40, 2, 0.75, "Pine-3/4", "b", 0},
      {1, 20, 3, 0.75, "Oak-3/4", "c", 0},
      {1, 30, 5, 0.75, "Oak-3/4", "d", 0},
      {1, 30, 5, 0.75, "Oak-3/4", "e", 0},  // tie: table order
      {1, 50, 2, 0.75, "Pine-3/4", "f", 0},
      {1, 24, 3, 0.75, "Oak-3/4", "g", 0},
  });
  // Blanks row e the way MergeParts blanks a summed row, with empty texts and zero sizes, so
  // SortParts has to pass it by.
  wood.PartTable[4].TextStock.clear();  // as a merged row
  wood.PartTable[4].Length = wood.PartTable[4].Width = 0;
  wood.PartTable[4].PartNames = "merged";
  // A row added after the blank one makes PartCount 8, and its tie with d must keep d first.
  Emit(wood, {1, 30, 5, 0.75, "Oak-3/4", "h", 0});
  wood.SortParts();
  // Seven lines come from eight rows, because the blank row is not a line.
  EXPECT_EQ(wood.LineCount, 7);
  EXPECT_EQ(wood.PartCount, 8);
  std::string order;
  for (int i = 0; i < wood.LineCount; ++i) order += wood.PartTable[i].PartNames;
  EXPECT_EQ(order, "dhagcfb");
  // The slot after the last line is left with empty texts and quantity 0, even though row e had
  // been given the name "merged".
  const TPartRowRecord& last = wood.PartTable[7];
  EXPECT_TRUE(last.TextStock.empty() && last.PartNames.empty() && last.Label.empty());
  EXPECT_EQ(last.Quantity, 0);
}

// 12000 rows fill 60 cabinets of 200 rows each, with lengths cycling 10 to 16. Merging leaves
// seven rows per cabinet, one per length. Grouping then yields seven lines, each labelled by all
// sixty cabinets.
TEST(WoodParts, TablesGrowPastTenThousandRowsAndClearEveryRow) {
  TWood wood;
  for (int i = 0; i < 12000; ++i) Emit(wood, {1, 10.0 + i % 7, 2, 0.75, "Oak-3/4", "Stile(s)", i / 200});
  ASSERT_EQ(wood.PartCount, 12000);
  // 11999 / 200 is 59, so the last row belongs to cabinet A60.
  EXPECT_EQ(wood.PartTable[11999].Label, "A60");
  wood.MergeParts();
  EXPECT_EQ(wood.PartTable[0].Quantity, 29);  // rows 0, 7, ... 196 of cabinet 1
  wood.SortParts();
  wood.GroupParts();
  // One line for each length from 10 to 16.
  EXPECT_EQ(wood.LineCount, 7);
  EXPECT_EQ(wood.GroupLabels[0].size(), 60u);
  wood.ClearPartText();
  for (const TPartRowRecord& row : wood.PartTable) ASSERT_TRUE(row.TextStock.empty() && row.PartNames.empty());

  wood.PartCount = 0;  // a new run overwrites from the first row
  Emit(wood, {4, 1, 1, 1, "Ash-1", "x", 0});
  EXPECT_EQ(wood.PartCount, 1);
  // Emit writes row 0 again, even though PartTable still holds 12000 rows.
  EXPECT_EQ(wood.PartTable[0].Quantity, 4);
}

// A cabinet's size fault shows as a Warning box and a project's as an Error box, and each box
// consumes one scripted answer. A zero length, as merged rows hold, passes both checks without a
// box.
TEST(WoodParts, SizeChecksShowTheirTextsInTheirKindOfBox) {
  TScriptedMessages script;
  TXiDialog dialog(&script);
  TWood wood = WoodWith({{1, 1, 2, 0.75, "Oak-3/4", "a", 0}});
  wood.Messages = &dialog;
  wood.PartTable[0].Length = 0;  // merged rows hold 0
  EXPECT_TRUE(wood.CheckCabinetSizes());
  EXPECT_TRUE(wood.CheckProjectSizes());
  EXPECT_TRUE(script.Shown.empty());

  // A row of negative size (none comes from a part) is told as it stands.
  wood.PartTable[0].Width = -0.1;
  // One Ok for each of the two boxes expected.
  script.Answers = {TBoxButton::Ok, TBoxButton::Ok};
  EXPECT_FALSE(wood.CheckCabinetSizes());
  EXPECT_FALSE(wood.CheckProjectSizes());
  ASSERT_EQ(script.Shown.size(), 2u);
  EXPECT_EQ(script.Shown[0].Kind, TBoxKind::Warning);
  EXPECT_EQ(script.Shown[0].Message, TWood::CabinetSizeWarning);
  EXPECT_EQ(script.Shown[1].Kind, TBoxKind::Error);
  EXPECT_EQ(script.Shown[1].Message, TWood::ProjectSizeError);
  // The warning's sentences are split into paragraphs by "\r\r".
  EXPECT_NE(std::string(TWood::CabinetSizeWarning).find("result.\r\rMore doors"), std::string::npos);
  wood.PartTable[0].Width = 2;

  // Parts of no size never become rows nor count in the estimate; each is
  // named once, in the box of the run's kind.
  script.Shown.clear();
  wood.SearchWood = "Oak-3/4";
  // A negative, a zero and a NaN width. NaN compares false with everything, so a check such as
  // width <= 0 alone would let it through.
  for (double width : {-0.1, 0.0, std::nan("")}) {
    wood.Length = 10;
    wood.Width = width;
    wood.AddToEstimate();
    // Runs of spaces in the name collapse to one in LeftOut, and FileCount 2 appends A3. The three
    // emits of the same name produce one entry.
    Emit(wood, {1, 10, width, 0.75, "Oak-3/4", "Door   Stile(s)   APL", 2});
  }
  Emit(wood, {1, -3, 2, 0.75, "Oak-3/4", "Shelve(s)", 2});
  // Only the row made by WoodWith is left, so none of the four sizeless parts became a row.
  EXPECT_EQ(wood.PartCount, 1);
  EXPECT_EQ(wood.HardwoodSum(0), 0);
  // Names appear in the order first told: the door stile from the loop, then the shelf with its
  // negative length.
  EXPECT_EQ(wood.LeftOut, (std::vector<std::string>{"Door Stile(s) APL A3", "Shelve(s) A3"}));
  script.Answers = {TBoxButton::Ok, TBoxButton::Ok};
  EXPECT_FALSE(wood.CheckCabinetSizes());
  EXPECT_FALSE(wood.CheckProjectSizes());
  ASSERT_EQ(script.Shown.size(), 2u);
  EXPECT_EQ(script.Shown[0].Kind, TBoxKind::Warning);
  EXPECT_EQ(script.Shown[1].Kind, TBoxKind::Error);
  for (const auto& box : script.Shown)
    EXPECT_NE(box.Message.find("left out of the cutlist and the part files:\r\rDoor Stile(s) APL A3\rShelve(s) A3\r\r"),
              std::string::npos)
        << box.Message;
  // ClearEstimate also empties LeftOut, so a new run starts without the old names.
  wood.ClearEstimate();
  EXPECT_TRUE(wood.LeftOut.empty());
}

// Every part of an unmade door or drawer tells of it. A project's list names
// each once for each cabinet it is in, in the order first told, also where a
// cabinet's parts come again after another cabinet's (a run by groups).
TEST(WoodParts, AnUnmadeDoorOrDrawerIsNamedOnceForEachCabinetItIsIn) {
  TScriptedMessages script;
  TXiDialog dialog(&script);
  TWood wood;
  wood.Messages = &dialog;
  // Each pair is the FileCount and the name told: cabinet 0 reads as A1, cabinet 1 as A2 and
  // cabinet 4 as A5.
  const std::pair<int, const char*> told[] = {
      {0, "Drawer 1A"}, {0, "Door 1A"},   {0, "Drawer 1A"}, {0, "Door 1A"},  // the first cabinet, told twice
      {1, "Drawer 1A"}, {1, "Drawer 2B"}, {1, "Drawer 1A"},                  // the same drawer in the next
      {0, "Drawer 1A"}, {0, "Door 1A"},                                      // the first again, later
      {4, "Door 1A"},   {1, "Drawer 2B"}, {4, "Door 1A"},                    // the last, and the middle again
  };
  for (const auto& [cabinet, name] : told) {
    wood.FileCount = cabinet;
    // Records the name under the current FileCount. A pair already recorded adds nothing, even
    // when other cabinets came in between.
    wood.NoteUnmade(name);
  }
  script.Answers = {TBoxButton::Ok};
  EXPECT_FALSE(wood.CheckProjectSizes());
  ASSERT_EQ(script.Shown.size(), 1u);
  // The message is compared up to the next paragraph. The list holds the five distinct cabinet and
  // name pairs in first-told order.
  EXPECT_EQ(script.Shown[0].Message.substr(0, script.Shown[0].Message.find("\r\rDoors or drawers in a")),
            "There is no room to make these doors and drawers. None of their parts is in the cutlist or the part "
            "files:\r\rDrawer 1A of cabinet A1\rDoor 1A of cabinet A1\rDrawer 1A of cabinet A2\rDrawer 2B of "
            "cabinet A2\rDoor 1A of cabinet A5");
}

// FitSheetWidth swaps Length and Width only for sheet stock, and only when the length fits across
// the sheet. Birch 30 x 60 becomes 60 x 30, while birch 50 x 60 and oak 30 x 60 stay as they are.
TEST(WoodParts, FitSheetWidthTurnsOnlySheetPartsThatFitAcross) {
  struct Case {
    std::string stock;
    double length, width, length2, width2;
  } cases[] = {
      {"Birch Ply-3/4", 30, 60, 60, 30},
      {"Birch Ply-3/4", 50, 60, 50, 60},  // the length does not fit across either
      {"Oak-3/4", 30, 60, 30, 60},
  };
  for (const auto& c : cases) {
    TWood wood;
    wood.SearchWood = c.stock;
    wood.Length = c.length;
    wood.Width = c.width;
    wood.FitSheetWidth();
    EXPECT_EQ(wood.Length, c.length2) << c.stock << " " << c.length;
    EXPECT_EQ(wood.Width, c.width2);
  }
}

class WoodCsv : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps concurrent test processes from sharing a folder.
    Dir = fs::temp_directory_path() / ("trevona-cutlist-csv-" + std::to_string(::getpid()));
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }
  // An absent file reads as "<missing>", so it shows as a clear mismatch in the failure message.
  std::string Written() { return ReadWholeFile(Dir / "Cutlist.csv").value_or("<missing>"); }
  fs::path Dir;
};

constexpr const char* kHeader = "Label,Parts,Quan,Thick,Length,Width,Material Type,Material Name\r\n";

// One line per labelled row, in table order; the merged second row is absent and the first shows
// quantity 2. Material Name is the stock up to its last hyphen, so Red-Oak-1/2 gives Red-Oak. A
// field holding a comma or quote is quoted, with inner quotes doubled. Trailing spaces in part
// names are kept.
TEST_F(WoodCsv, WritesOneLinePerLabelledRow) {
  TWood wood = WoodWith({
      {1, 24.5, 1.5, 0.75, "Oak-3/4", "Top Rail(s)", 0},
      {1, 24.5, 1.5, 0.75, "Oak-3/4", "Top Rail(s)", 0},  // merged away
      {2, 30, 20, 0.75, "Maple Plywood-3/4", "Side(s)", 0},
      {1, static_cast<double>(1.7f), 3, 0.5, "Red-Oak-1/2", "Panel(s)           A", 1},
      {1, 10, 4, 0.75, "Oak, \"Select\"-3/4", "Shelve(s)", 0},
      // Sizes the drawing kept in floats: written as they were stored.
      {1, static_cast<double>(36.0727f), static_cast<double>(22.622f), 0.75, "Oak-3/4", "Side(s)", 2},
  });
  wood.FilePath = Dir;
  // MergeParts must run before the export so the duplicate row is blanked and left out.
  wood.MergeParts();
  ASSERT_TRUE(wood.ExportCsv());
  EXPECT_EQ(Written(), std::string(kHeader) +
                           "A1,Top Rail(s),2,0.75,24.5,1.5,Rough Lumber,Oak\r\n"
                           "A1,Side(s),2,0.75,30,20,Sheet Goods,Maple Plywood\r\n"
                           "A2,Panel(s)           A,1,0.5,1.7,3,Rough Lumber,Red-Oak\r\n"
                           "A1,Shelve(s),1,0.75,10,4,Rough Lumber,\"Oak, \"\"Select\"\"\"\r\n"
                           "A3,Side(s),1,0.75,36.0727,22.622,Rough Lumber,Oak\r\n");

  // Each export rewrites Cutlist.csv whole; nothing from the first export remains.
  TWood one = WoodWith({{1, 24.5, 1.5, 0.75, "Oak-3/4", "Top Rail(s)", 0}});
  one.FilePath = Dir;
  ASSERT_TRUE(one.ExportCsv());
  EXPECT_EQ(Written(), std::string(kHeader) + "A1,Top Rail(s),1,0.75,24.5,1.5,Rough Lumber,Oak\r\n");

  // With no parts the file still gets its header line.
  TWood empty;
  empty.FilePath = Dir;
  ASSERT_TRUE(empty.ExportCsv());
  EXPECT_EQ(Written(), kHeader);
}

// A rip list puts the same part of several cabinets on one line; in the
// exported file each cabinet keeps its own row, named as the line is.
TEST_F(WoodCsv, ARowJoinedToARipListLineIsNamedByItsGroup) {
  TWood wood = WoodWith({
      {1, 33, 1.5, 0.75, "Oak-3/4", "Top Rail(s)", 2},
      {2, 30, 2, 0.75, "Oak-3/4", "Stile(s)", 2},
      {1, 33, 1.5, 0.75, "Oak-3/4", "Top Rail(s)", 3},
      {2, 30, 2, 0.75, "Oak-3/4", "Stile(s)", 3},
  });
  wood.FilePath = Dir;
  wood.MergeParts();
  wood.SortParts();
  wood.GroupParts();
  ASSERT_EQ(wood.LineCount, 2);
  ASSERT_EQ(wood.GroupedLines[1][gfPartNames], "Top Rail(s)");
  EXPECT_EQ(wood.GroupLabels[1], (std::vector<std::string>{"A3", "A4"}));
  // ExportCutList writes the file and returns a message; rfind at position 0 tests that the
  // message starts with this text.
  EXPECT_EQ(ExportCutList(wood).rfind("Export saved as \"Cutlist.csv\"", 0), 0u);
  // Each cabinet of a grouped line gets its own row, with its label and quantity and the line's
  // part name, although table rows 1 and 3 lost their names.
  EXPECT_EQ(Written(), std::string(kHeader) +
                           "A3,Stile(s),2,0.75,30,2,Rough Lumber,Oak\r\n"
                           "A4,Stile(s),2,0.75,30,2,Rough Lumber,Oak\r\n"
                           "A3,Top Rail(s),1,0.75,33,1.5,Rough Lumber,Oak\r\n"
                           "A4,Top Rail(s),1,0.75,33,1.5,Rough Lumber,Oak\r\n");
  // The report still counts the joined rows on their line only.
  EXPECT_TRUE(wood.PartTable[1].PartNames.empty());
  EXPECT_TRUE(wood.PartTable[3].PartNames.empty());
}

// A folder that does not exist: ExportCsv returns a false FileResult carrying an error text and
// does not create the folder.
TEST_F(WoodCsv, AFailedWriteIsReported) {
  TWood wood = WoodWith({{1, 24.5, 1.5, 0.75, "Oak-3/4", "Top Rail(s)", 0}});
  wood.FilePath = Dir / "no such folder";
  const FileResult result = wood.ExportCsv();
  EXPECT_FALSE(result);
  EXPECT_FALSE(result.Error.empty());
  EXPECT_FALSE(fs::exists(Dir / "no such folder"));
}

}  // namespace
}  // namespace trevona
