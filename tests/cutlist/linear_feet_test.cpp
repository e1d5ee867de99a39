/*
 * Checks how TWood turns a part table into board-foot-free linear footage per species, rough
 * thickness and width. The fixture links a TWood to a formatter and to a box stub that records
 * every message. The rounded list (BuildLinearFeet) groups widths by WidthClass. The exact list
 * (BuildExactLinearFeet) keeps each width plus MachineLoss. LinearFeetLines prints either list
 * with whole feet plus one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "cabinet/Fraction.h"
#include "dialogs/MessageBoxes.h"
#include "cutlist/Wood.h"

namespace trevona::testing {
namespace {

// One part row; thickness defaults to 3/4 so most cases name only stock, quantity, length and
// width.
struct Row {
  const char* stock;
  int quantity;
  double length, width, thickness = 0.75;
};

// Ok and yes/no boxes answer true, error and warning boxes false, and every text is kept in Said
// for the tests to compare.
struct TSaidBoxes : IMessageBoxes {
  std::vector<std::string> Said;
  bool ShowOkBox(const std::string& m) override { return Said.push_back(m), true; }
  bool ShowYesNoBox(const std::string& m) override { return Said.push_back(m), true; }
  bool ShowErrorBox(const std::string& m) override { return Said.push_back(m), false; }
  bool ShowWarningBox(const std::string& m) override { return Said.push_back(m), false; }
};

struct LinearFeet : ::testing::Test {
  TWood wood;
  TFraction fraction;
  TSaidBoxes boxes;

  // Waste is zeroed so footage equals plain length; only the waste test sets it.
  void SetUp() override {
    wood.Fraction = &fraction;
    wood.Messages = &boxes;
    wood.Waste = 0;
  }
  void Rows(const std::vector<Row>& rows) {
    wood.PartTable.clear();
    // TWood's row order is quantity, length, thickness, width, stock, which differs from Row's
    // order.
    for (const Row& r : rows) wood.PartTable.push_back({r.quantity, r.length, r.thickness, r.width, r.stock, "Part", "A1"});
    wood.PartCount = static_cast<int>(rows.size());
  }
  // Adds every cell of LinearFeet, so a row counted twice or dropped shows up against the expected
  // sum.
  double TotalFeet() const {
    double sum = 0;
    for (const auto& column : wood.LinearFeet)
      for (double feet : column) sum += feet;
    return sum;
  }
};

TEST(LinearFeetClasses, BoardWidthClassOfAWidth) {
  // A width equal to a bound stays in the lower class (0.75 gives 1, 0.76 gives 2). Negative and
  // NaN widths fall to class 1. Anything from 999.25 up, infinity included, is capped at 1000.
  const std::pair<double, int> cases[] = {
      {-2, 1},   {0, 1},     {0.75, 1},  {0.76, 2},  {1.5, 2},   {2.5, 3},    {3.5, 4},   {3.51, 5},
      {4.25, 5}, {4.26, 6},  {5.25, 6},  {5.26, 7},  {38.25, 39}, {39.25, 40}, {39.26, 41}, {40, 41},
      {41.25, 42}, {41.3, 43}, {NAN, 1},  {999.25, 1000}, {1e9, 1000}, {INFINITY, 1000},
  };
  for (auto [width, cls] : cases) EXPECT_EQ(TWood::WidthClass(width), cls) << width;
}

// A part wider than the classes once went into whatever column the list
// before had used.
TEST_F(LinearFeet, WideBoardHasItsOwnClassAfterANarrowList) {
  // A narrow list first, so the second build must not reuse its columns.
  Rows({{"Oak-3/4", 1, 12, 1}});
  wood.BuildLinearFeet();
  Rows({{"Oak-3/4", 1, 24, 40}, {"Oak-3/4", 1, 12, 3.5}});
  wood.BuildLinearFeet();
  // 24 in. is 2 ft, printed as 3. 12 in. at 3.5 wide is class 4, 1 ft printed as 2.
  EXPECT_EQ(wood.LinearFeetLines(false),
            (std::vector<TLinearFeetLine>{{3, "Oak", "1 x 41"}, {2, "Oak", "1 x 4"}}));
  EXPECT_EQ(wood.LinearFeet[40][0], 2);
  EXPECT_EQ(wood.LinearFeet[0][0], 0);
}

// A species whose name holds a "-" keeps it whole, in both lists.
TEST_F(LinearFeet, HyphenatedSpeciesKeepTheirWholeName) {
  Rows({{"Red-Oak-3/4", 2, 48, 3.5}});
  for (bool exact : {false, true}) {
    SCOPED_TRACE(exact);
    if (exact) {
      // The species is the stock name without its last "-" part, so "Red-Oak-3/4" gives "Red-Oak".
      ASSERT_TRUE(wood.BuildExactLinearFeet());
    } else {
      wood.BuildLinearFeet();
    }
    const auto lines = wood.LinearFeetLines(exact);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Species, "Red-Oak");
  }
}

// A machine loss that leaves a width of nothing or less still ends the sort
// with every row counted.
TEST_F(LinearFeet, ExactListEndsWhateverTheMachineLoss) {
  // A loss of -10 makes every width negative, which must not stop the sort. Three rows of 12 in.
  // still sum to 3 ft.
  wood.MachineLoss = -10;
  Rows({{"Oak-3/4", 1, 12, 2}, {"Oak-3/4", 1, 12, 5}, {"Maple-3/4", 1, 12, 3}});
  ASSERT_TRUE(wood.BuildExactLinearFeet());
  EXPECT_DOUBLE_EQ(TotalFeet(), 3.0);
}

TEST_F(LinearFeet, ExactListIsWidestFirstPerSpeciesWithMachineLoss) {
  // Each width grows by 1/8: 3 becomes 3 1/8 and 2.5 becomes 2 5/8. The stale Stock entry must be
  // replaced, not added to.
  wood.MachineLoss = 0.125;
  wood.Stock = {"stale"};
  Rows({{"Oak-3/4", 1, 12, 2.5}, {"Maple-3/4", 1, 24, 3}, {"Oak-3/4", 2, 12, 3}});
  ASSERT_TRUE(wood.BuildExactLinearFeet());
  // Oak's two rows at 3 in. give 2 ft, printed as 3. Oak at 2.5 gives 1 ft, printed as 2. Maple's
  // 24 in. gives 2 ft, printed as 3.
  EXPECT_EQ(wood.LinearFeetLines(true), (std::vector<TLinearFeetLine>{
                                            {3, "Oak", "1 x 3 1/8"},
                                            {2, "Oak", "1 x 2 5/8"},
                                            {3, "Maple", "1 x 3 1/8"},
                                        }));
  // Two species share the column of 3 in. and keep a cell each.
  EXPECT_EQ(wood.Stock, (std::vector<std::string>{"3", "2.5"}));
  // Cells are indexed [width column][species], with Maple the second species.
  EXPECT_EQ(wood.LumberCount, 2);
  EXPECT_EQ(wood.LinearWidths[0][1], 3.125);
  EXPECT_EQ(wood.LinearSpecies[0][1], "Maple");
  EXPECT_EQ(wood.LinearFeet[1][1], 0);  // Maple has one width only
}

// Rows of one species and width but of boards of another rough thickness
// once summed into one cell, printed with the thickness of the last row.
TEST_F(LinearFeet, RoughThicknessesOfOneSpeciesStayApart) {
  wood.MachineLoss = 0;
  // The 3/4 and 5/8 rows share one rough class: 36 in. plus 24 in. is 5 ft, printed as 6. The 5/4
  // row's 1 ft stands apart under "2 x".
  Rows({{"Oak-3/4", 1, 36, 3}, {"Oak-5/4", 1, 12, 3, 1.25}, {"Oak-5/8", 1, 24, 3, 0.625}});
  for (bool exact : {false, true}) {
    SCOPED_TRACE(exact);
    exact ? (void)wood.BuildExactLinearFeet() : wood.BuildLinearFeet();
    const std::string width = exact ? fraction.LengthText(3) : "4";
    EXPECT_EQ(wood.LinearFeetLines(exact), (std::vector<TLinearFeetLine>{{6, "Oak", "1 x " + width},
                                                                        {2, "Oak", "2 x " + width}}));
  }
}

TEST_F(LinearFeet, FeetCarryTheWasteAndPrintWholeFeetPlusOne) {
  wood.Waste = 5;
  Rows({{"Oak-3/4", 2, 48, 3}});
  wood.BuildLinearFeet();
  // 96 in. is 8 ft, and 5 percent waste makes 8.4. The line prints floor(8.4) plus one, which is
  // 9.
  EXPECT_NEAR(wood.LinearFeet[3][0], 8.4, 1e-12);
  EXPECT_EQ(wood.LinearFeetLines(false), (std::vector<TLinearFeetLine>{{9, "Oak", "1 x 4"}}));
}

TEST_F(LinearFeet, SheetGoodsAndEmptyRowsAreLeftOutAndTheTableSorted) {
  Rows({{"Birch Ply-3/4", 4, 30, 20}, {"MDF-1/2", 1, 20, 10}, {"", 3, 10, 3}, {"Oak-3/4", 1, 12, 2},
        {"Oak-3/4", 1, 12, 5}});
  for (bool exact : {false, true}) {
    SCOPED_TRACE(exact);
    exact ? (void)wood.BuildExactLinearFeet() : wood.BuildLinearFeet();
    // Only the two Oak rows count, 1 ft each. The ply, the MDF and the row with no stock add
    // nothing.
    EXPECT_EQ(wood.LumberCount, 1);
    EXPECT_EQ(TotalFeet(), 2);
    for (const TLinearFeetLine& line : wood.LinearFeetLines(exact)) EXPECT_EQ(line.Species, "Oak");
    // The part table is left sorted: stocks in first-use order, widest first.
    EXPECT_EQ(wood.PartTable[2].TextStock, "Oak-3/4");
    EXPECT_EQ(wood.PartTable[2].Width, 5);
  }
}

TEST_F(LinearFeet, ExactListRefusesWithoutAFormatter) {
  Rows({{"Oak-3/4", 1, 12, 3}});
  wood.BuildLinearFeet();
  // With no formatter the exact build refuses after one FractionMissing message and leaves the
  // earlier rounded list in place.
  wood.Fraction = nullptr;
  EXPECT_FALSE(wood.BuildExactLinearFeet());
  EXPECT_EQ(boxes.Said, std::vector<std::string>{TWood::FractionMissing});
  EXPECT_EQ(wood.LinearFeetLines(false).size(), 1u);  // the last list stays
}

// The tables held 101 species and 41 widths and nothing checked them.
TEST_F(LinearFeet, ManySpeciesAndWidthsFillWithoutLoss) {
  std::vector<Row> rows;
  std::vector<std::string> names;
  for (int s = 0; s < 150; ++s) names.push_back("Wood" + std::to_string(s) + "-3/4");
  double expected = 0;
  std::set<int> classes;
  for (int s = 0; s < 150; ++s)
    for (int w = 0; w < 60; ++w) {
      // Widths run from 1 to 45.25 in 0.75 steps, past the 41 classes. Quantities cycle 1 to 3 and
      // lengths run 12 to 71.
      rows.push_back({names[static_cast<std::size_t>(s)].c_str(), 1 + s % 3, 12.0 + w, 1.0 + w * 0.75});
      expected += (1 + s % 3) * (12.0 + w) / 12;
      classes.insert(TWood::WidthClass(1.0 + w * 0.75));
    }
  Rows(rows);
  for (bool exact : {false, true}) {
    SCOPED_TRACE(exact);
    exact ? (void)wood.BuildExactLinearFeet() : wood.BuildLinearFeet();
    EXPECT_EQ(wood.LumberCount, 150);
    EXPECT_NEAR(TotalFeet(), expected, 1e-6);
    // The rounded list has one line per distinct class per species; the exact list has one per
    // distinct width.
    EXPECT_EQ(wood.LinearFeetLines(exact).size(), 150 * (exact ? 60 : classes.size()));
  }
  // The 60 exact widths are shared by all species, so Stock holds 60 columns.
  EXPECT_EQ(wood.Stock.size(), 60u);
}

}  // namespace
}  // namespace trevona::testing
