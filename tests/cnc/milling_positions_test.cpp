// Where dados and drawer slides fall on their panels: the section-face rule,
// the lower and partition-area slide rules, and the clears.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cnc/MillingPositions.h"

namespace trevona {
namespace {

// References chosen so every written value tells which one it came from:
// a part at Y = 10 gives 5 against the sides' top, 4 against the dividers'.
TCabinetLayout Reference() {
  TCabinetLayout L;
  L.SideHalfHeight = 15;
  L.DividerHalfHeight = 14;
  L.BoxDividerHalfHeight[0] = L.BoxDividerHalfHeight[1] = 14;
  L.TopHalfWidth = 20;
  L.BottomHalfWidth = 19;
  L.PartitionLeftEnd[0] = 18;
  L.PartitionLeftEnd[1] = 8;
  L.PartitionLeftEnd[2] = -2;
  return L;
}

// Faces of ShelfDados that hold anything, and their values in one column.
std::vector<std::pair<int, double>> ShelfFaces(const TMillingPositions& m, int column) {
  std::vector<std::pair<int, double>> out;
  for (int f = 0; f < 8; ++f)
    if (m.ShelfDados[f][column] != 0) out.emplace_back(f, m.ShelfDados[f][column]);
  return out;
}

// Each listed face must hold a shelf dado and a partition dado: with one section only the two
// sides (0 and 1), with two the sides 0 and 5 and dividers 2 and 3, with three the sides 0 and 7
// and dividers 2, 3, 4 and 6.
TEST(MillingPositions, SectionFaceRuleForOneTwoAndThreeSections) {
  const TCabinetLayout L = Reference();
  struct Case {
    int sections;
    std::set<int> faces;  // faces written by a shelf in every section
  };
  for (const Case& c : {Case{1, {0, 1}}, Case{2, {0, 2, 3, 5}}, Case{3, {0, 2, 3, 4, 6, 7}}}) {
    SCOPED_TRACE(c.sections);
    TMillingPositions m;
    for (int s = 0; s < c.sections; ++s) {
      // Shelf 1 outside the partition area lands in column 7, which the test below confirms, so
      // ShelfFaces reads that column.
      WriteShelfDado(m, L, s, c.sections, false, 1, 10);
      WritePartitionDado(m, L, s, c.sections, 0, 10);
    }
    std::set<int> shelfFaces, partitionFaces;
    for (auto [face, value] : ShelfFaces(m, ShelfDadoColumn(false, 1))) {
      shelfFaces.insert(face);
      // The sides measure from their top, the dividers from theirs.
      const bool side = face == 0 || face == 1 || face == 5 || face == 7;
      // At Y = 10 a side face holds 15 - 10 = 5 and a divider face holds 14 - 10 = 4, so each
      // value also shows which reference the face used.
      EXPECT_EQ(value, side ? 5 : 4) << face;
    }
    for (int f = 0; f < 8; ++f)
      if (m.PartitionDados[f][0] != 0) partitionFaces.insert(f);
    EXPECT_EQ(shelfFaces, c.faces);
    EXPECT_EQ(partitionFaces, c.faces);
  }
}

TEST(MillingPositions, ShelfColumnsPutShelfOneLast) {
  struct Case {
    bool partitionArea;
    int shelf, column;
  };
  // Partition-area shelves 2, 3 and 4 take columns 0 to 2 and shelf 1 takes column 3; the other
  // shelves take the same order four columns later.
  for (const Case c : {Case{true, 2, 0}, {true, 3, 1}, {true, 4, 2}, {true, 1, 3}, {false, 2, 4}, {false, 3, 5},
                       {false, 4, 6}, {false, 1, 7}})
    EXPECT_EQ(ShelfDadoColumn(c.partitionArea, c.shelf), c.column) << c.partitionArea << c.shelf;
}

TEST(MillingPositions, TopBottomDividerAndDrawerDividerDados) {
  const TCabinetLayout L = Reference();
  TMillingPositions m;
  WriteTopDado(m, L, false, 14.5);
  // A top with no dado leaves the entry at 0, so nothing was written.
  EXPECT_EQ(m.TopBottomDados[0][0], 0) << "no dado top, no entry";
  WriteTopDado(m, L, true, 14.5);
  WriteBottomDado(m, L, -14);
  EXPECT_EQ(m.TopBottomDados[0][0], 0.5);
  EXPECT_EQ(m.TopBottomDados[1][0], 0.5);
  EXPECT_EQ(m.TopBottomDados[0][1], 29);
  EXPECT_EQ(m.TopBottomDados[1][1], 29);

  WriteDividerDado(m, L, 1, -3);
  // 23 and 22 equal TopHalfWidth 20 and BottomHalfWidth 19 minus the position -3.
  EXPECT_EQ(m.DividerDados[0][1], 23);
  EXPECT_EQ(m.DividerDados[1][1], 22);
  // Only divider 1 was written, so divider 0 keeps its 0.
  EXPECT_EQ(m.DividerDados[0][0], 0);

  WriteDrawerDividerDado(m, L, 1, 2, 5);  // drawer divider 2 of section B
  // Section B's left end is 8, so the expected 3 is 8 - 5; 15 is 20 - 5.
  EXPECT_EQ(m.DrawerDividerDados[0][3], 15);
  EXPECT_EQ(m.DrawerDividerDados[1][3], 3);
  // A part centred on its reference records 0, which every reader skips.
  WriteDrawerDividerDado(m, L, 2, 1, -2);
  // Section C's left end is -2, so a part at -2 gives 0.
  EXPECT_EQ(m.DrawerDividerDados[1][4], 0);
}

TEST(MillingPositions, LowerSlidesForOneTwoAndThreeSections) {
  const TCabinetLayout L = Reference();
  struct Case {
    int sections, section;
    bool right;
    int face;
    double value;
  };
  const Case cases[] = {
      {1, 0, false, SlideFace::LeftSide, 5},       {1, 0, true, SlideFace::RightSide, 5},
      {2, 0, true, SlideFace::DividerALeft, 4},    {2, 1, false, SlideFace::DividerARight, 4},
      {2, 1, true, SlideFace::RightSide, 5},       {3, 1, true, SlideFace::DividerBLeft, 4},
      {3, 2, false, SlideFace::DividerBRight, 4},  {3, 2, true, SlideFace::RightSide, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sections << c.section << c.right);
    TMillingPositions m;
    // The drawer argument 3 selects slot n == 2, and no other one of the 24 cells may change.
    WriteLowerSlide(m, L, c.section, c.sections, 3, c.right, 10);
    for (int f = 0; f < 6; ++f)
      for (int n = 0; n < 4; ++n) EXPECT_EQ(m.SlidePositions[f][n], f == c.face && n == 2 ? c.value : 0) << f << n;
  }
}

TEST(MillingPositions, PartitionAreaSlides) {
  const TCabinetLayout L = Reference();
  struct Write {
    int drawer;
    bool right;
  };
  struct Case {
    const char* label;
    int sections, section, drawers;
    std::vector<Write> writes;
    std::vector<int> entries;  // slide entries (0-41) expected non-zero
  };
  const Case cases[] = {
      {"one section, one drawer", 1, 0, 1, {{1, false}, {1, true}}, {24, 25}},
      {"A of two, one drawer: right side on divider A", 2, 0, 1, {{1, false}, {1, true}}, {24, 38}},
      {"B of three, two drawers", 3, 1, 2, {{1, false}, {1, true}, {2, false}, {2, true}}, {39, 26 + 0 * 3 + 1, 26 + 1 * 3 + 1, 40}},
      {"C of three, three drawers", 3, 2, 3,
       {{1, false}, {1, true}, {2, false}, {2, true}, {3, false}, {3, true}},
       {41, 26 + 0 * 3 + 2, 26 + 1 * 3 + 2, 26 + 2 * 3 + 2, 26 + 3 * 3 + 2, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TMillingPositions m;
    // Each case writes both sides of every drawer, so the written entries hold the whole rule for
    // that layout.
    for (const Write& w : c.writes) WritePartitionSlide(m, L, c.section, c.sections, c.drawers, w.drawer, w.right, 10);
    std::set<int> written;
    // SlideEntry covers 42 entries: 0-23 are SlidePositions, 24 and 25 are the partition left and
    // right, 26-37 are PartitionSlideDrawerDividers as 26 + row * 3 + column, and 38-41 are
    // PartitionSlideDividers.
    for (int i = 0; i < 42; ++i)
      if (m.SlideEntry(i) != 0) {
        written.insert(i);
        // The sides measure from their top, everything else from the dividers'.
        EXPECT_EQ(m.SlideEntry(i), i == 24 || i == 25 ? 5 : 4) << i;
      }
    EXPECT_EQ(written, std::set<int>(c.entries.begin(), c.entries.end()));
  }
  // The named examples, by field.
  TMillingPositions m;
  WritePartitionSlide(m, L, 1, 3, 2, 1, true, 10);
  // Drawer 1's right side in section B of three is entry 26 + 0 * 3 + 1 = 27.
  EXPECT_EQ(m.PartitionSlideDrawerDividers[0][1], 4);
  WritePartitionSlide(m, L, 1, 3, 2, 2, true, 10);
  // The last drawer's right side falls on divider B, which is entry 40, index 2 of the dividers.
  EXPECT_EQ(m.PartitionSlideDividers[2], 4);
}

TEST(MillingPositions, ClearsAndTheSlideTable) {
  const TCabinetLayout L = Reference();
  TMillingPositions m;
  // Each entry holds its index plus one, so the checks below tie each field to its entry number:
  // SlidePositions[5][3] is entry 23, the last of the 6 x 4 grid.
  for (int i = 0; i < 42; ++i) m.SlideEntry(i) = i + 1;
  EXPECT_EQ(m.SlidePositions[5][3], 24);
  EXPECT_EQ(m.PartitionSlideLeft, 25);
  EXPECT_EQ(m.PartitionSlideRight, 26);
  EXPECT_EQ(m.PartitionSlideDrawerDividers[3][2], 38);
  EXPECT_EQ(m.PartitionSlideDividers[0], 39);
  // The shelf dado is written after the fill, so it is a value outside the slide table that the
  // first clear must not touch.
  WriteShelfDado(m, L, 0, 1, true, 2, 10);

  ClearSlidePositions(m);
  // Only entries 0-23, the SlidePositions grid, return to 0.
  for (int i = 0; i < 24; ++i) EXPECT_EQ(m.SlideEntry(i), 0) << i;
  EXPECT_EQ(m.PartitionSlideLeft, 25) << "only SlidePositions";
  EXPECT_EQ(m.ShelfDados[0][0], 5);

  ClearMillingPositions(m);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&m);
  // The full clear must zero every byte of the object, padding included, not just the named
  // fields.
  for (std::size_t i = 0; i < sizeof m; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

}  // namespace
}  // namespace trevona
