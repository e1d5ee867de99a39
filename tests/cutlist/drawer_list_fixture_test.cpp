// The drawer lists of the two templates and of a three-section cabinet,
// end to end: rows in order with their sizes and labels, with Compression on
// and off, and the parts-list lines of a run with part files, against stored
// fixtures. TREVONA_WRITE_GOLDEN=1 rewrites the fixtures instead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/SampleCabinets.h"
#include "CutListFixtures.h"
#include "cnc/MillingPositions.h"
#include "platform/Files.h"
#include "platform/NumberText.h"

namespace trevona::testing {
namespace {

namespace fs = std::filesystem;

// Each row becomes one line with its fields separated by pipes: part names, quantity, length,
// width, depth, stock text and label. The sizes go through FloatText, so the fixture holds the
// same number text the program prints. An empty row list gives an empty string.
std::string RowLines(const std::vector<TPartRowRecord>& rows) {
  std::string out;
  for (const TPartRowRecord& r : rows)
    out += r.PartNames + "|" + std::to_string(r.Quantity) + "|" + FloatText(r.Length) + "|" + FloatText(r.Width) +
           "|" + FloatText(r.Depth) + "|" + r.TextStock + "|" + r.Label + "\n";
  return out;
}

// The benchmark's three-section cabinet with its drawer boxes grooved on all
// sides and rabbeted at the ends, so every box part carries its machining.
TCabinetRecord ThreeSectionsMachined() {
  TCabinetRecord r = test::ThreeSections();
  // The record is a copy of the sample, so every other test that calls test::ThreeSections still
  // gets the cabinet without this machining.
  for (int item : {9, 11, 12, 28}) r.Milling[item] = 1;
  return r;
}

// The rig adds its own milling-position table to the DXF run rig. SetUp points the context at that
// table, so every emit records its slide entries there.
struct DrawerListRig : DxfRunRig {
  TMillingPositions milling;

  DrawerListRig() : DxfRunRig("trevona_drawer_list") {}

  void SetUp() override {
    DxfRunRig::SetUp();
    // This must come after the base SetUp. The table is a member of the rig, so it lives exactly
    // as long as the test does.
    context.Milling = &milling;
  }

  std::string Run(bool compression, bool files) {
    context.Compression = compression;
    context.Drawing = files ? &parts : nullptr;
    ClearMillingPositions(milling);
    driver.EmitDrawerParts();
    return RowLines(Rows());
  }
};

TEST_F(DrawerListRig, ListsEqualTheirFixtures) {
  struct Case {
    const char* golden;
    TCabinetRecord record;
  } cases[] = {
      {"drawers_FFCab.txt", test::FaceFrameTemplate()},
      {"drawers_FLCab.txt", test::FramelessTemplate()},
      {"drawers_three_sections.txt", ThreeSectionsMachined()},
  };
  // Any value makes this a writing run, even an empty one, because only the variable's presence is
  // tested.
  const bool write = std::getenv("TREVONA_WRITE_GOLDEN") != nullptr;
  // The .dxf paths of every case are collected here and checked together once, after the loop.
  std::vector<fs::path> written;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    Load(c.record);
    const std::string on = Run(true, false);
    const std::string off = Run(false, false);
    // The copy holds the slide entries of the run with Compression off and no files. The file run
    // below must reproduce them exactly.
    auto slides = milling;

    // With part files: the same rows and slides, one file and one list line a row.
    dxf.FilePath = folder / c.golden;
    fs::create_directories(dxf.FilePath);
    dxf.Enable = true;
    // Writing part files must not change the rows, so this text must equal the earlier run with
    // Compression off.
    EXPECT_EQ(Run(false, true), off);
    // All 42 slide entries are compared, and each failure reports its index.
    for (int i = 0; i < 42; ++i) EXPECT_EQ(milling.SlideEntry(i), slides.SlideEntry(i)) << i;
    const auto list = ReadWholeFile(dxf.PartsListPath());
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(dxf.WriteFailures, 0);
    std::size_t files = 0;
    // The walk is recursive because the part files go into one subfolder per stock, as the paths
    // below such as "Birch ply-0.5/..." show. Only .dxf files are counted, and there must be one
    // for each row.
    for (const auto& e : fs::recursive_directory_iterator(dxf.OutputFolder()))
      if (e.path().extension() == ".dxf") {
        written.push_back(e.path());
        ++files;
      }
    EXPECT_EQ(files, Rows().size());

    // Whole part files of the machined box and frame members.
    if (std::string(c.golden) == "drawers_three_sections.txt") {
      const std::pair<const char*, const char*> parts[] = {
          {"Birch ply-0.5/DwFront1A-Birch ply-0-5-A1.dxf", "drawer_front_1A.dxf"},
          {"Birch ply-0.5/DwLSide1A-Birch ply-0-5-A1.dxf", "drawer_side_1A.dxf"},
          {"Oak-0.75/DwTFRail1A-Oak-0-75-A1.dxf", "drawer_top_rail_1A.dxf"},
      };
      for (const auto& [file, golden] : parts) {
        SCOPED_TRACE(golden);
        const auto bytes = ReadWholeFile(dxf.OutputFolder() / file);
        ASSERT_TRUE(bytes.has_value());
        // In writing mode the fixture is replaced and nothing is compared, so such a run can never
        // fail on content.
        if (write) {
          std::ofstream(GoldenPath(golden), std::ios::binary) << *bytes;
        } else {
          const auto expected = ReadWholeFile(GoldenPath(golden));
          ASSERT_TRUE(expected.has_value());
          EXPECT_EQ(*bytes, *expected);
        }
      }
    }
    // The header lines split the fixture into its three lists, so a difference shows which run
    // produced it.
    const std::string text = "# Compression on\n" + on + "# Compression off\n" + off + "# DXFParts.txt\n" + *list;
    if (write) {
      // The stream is binary so that line endings are stored byte for byte and the later
      // comparison stays exact.
      std::ofstream(GoldenPath(c.golden), std::ios::binary) << text;
    } else {
      const auto golden = ReadWholeFile(GoldenPath(c.golden));
      ASSERT_TRUE(golden.has_value()) << GoldenPath(c.golden);
      EXPECT_EQ(text, *golden);
    }
  }
  ExpectEzdxfLoads(written);
}

// For every drawer the list gives, over raised faces, inset faces and
// rabbeted boxes on and off: the frame members less their tenons tile the
// face outline around the panel, and the box parts with their slides fill
// the opening across.
TEST_F(DrawerListRig, PartsTileTheirOpenings) {
  struct Base {
    const char* what;
    TCabinetRecord record;
  } bases[] = {{"FFCab.dat", test::FaceFrameTemplate()}, {"three sections", ThreeSectionsMachined()}};
  // Both counters must end above zero. Otherwise the loops could pass without ever checking a
  // drawer or a face frame.
  int drawersSeen = 0, framesSeen = 0;
  // Two bases times raised, inset and rabbet each on and off give 16 loaded cabinets.
  for (const Base& base : bases)
    for (int raised : {0, 1})
      for (int inset : {0, 1})
        for (int rabbet : {0, 1}) {
          SCOPED_TRACE(::testing::Message() << base.what << " raised " << raised << " inset " << inset << " rabbet "
                                          << rabbet);
          TCabinetRecord r = base.record;
          r.Parts[PartsItem::RaisedDrawerFace] = std::uint8_t(raised);
          r.Milling[MillingItem::InsetDrawers] = std::uint8_t(inset);
          // The inset amount stays at 1/16, so the inset flag alone decides between inset and
          // overlay.
          r.dims[Dim::InsetDrawerFaces] = 0.0625;
          r.Milling[MillingItem::RabbetDrawerFrontBack] = std::uint8_t(rabbet);
          Load(r);
          Run(false, false);
          const auto rows = Rows();
          // A row matches only if its PartNames equals the group text exactly. Uncompressed names
          // carry the drawer number, so each position yields its own rows.
          auto find = [&](const std::string& group) {
            std::vector<TPartRowRecord> out;
            for (const TPartRowRecord& row : rows)
              if (row.PartNames == group) out.push_back(row);
            return out;
          };
          // The word is padded to 20 columns and the position is appended, which matches the
          // PartNames layout. For example, "Drawer Face(s)" has 14 characters, takes 6 spaces,
          // then "1A".
          auto padded = [](std::string word, const std::string& position) {
            word.resize(20, ' ');
            return word + position;
          };
          const double stileW = cabinet.dims[Dim::StileDrawerFrameWidth], railW = cabinet.dims[Dim::RailDrawerFrameWidth];
          for (const std::string& position : DrawerOrderPositions()) {
            SCOPED_TRACE(position);
            // A position is a drawer digit, a section letter A to C, and a trailing P for upper
            // drawers. For example, "2BP" gives n 2, s 1 and upper true.
            const bool upper = position.back() == 'P';
            const int n = position[0] - '0';
            const int s = position[1] - 'A';
            // Upper drawers each have their own width and share one opening height per section.
            // Lower drawers span the section width, and each has its own height.
            const double openingW = upper ? layout.UpperDrawerWidth[s][n - 1] : layout.SectionWidth[s];
            const double openingH = upper ? layout.UpperOpeningHeight[s] : layout.DrawerOpeningHeight[s][n - 1];
            const double outlineW = openingW + layout.DrawerFaceAllowanceW;
            const double outlineH = openingH + layout.DrawerFaceAllowanceH;

            const auto face = find(padded("Drawer Face(s)", position));
            const auto top = find(padded("Face Top Rail(s)", position));
            const auto bottom = find(padded("Face Bottom Rail(s)", position));
            const auto left = find(padded("Face Left Stile(s)", position));
            const auto right = find(padded("Face Right Stile(s)", position));
            // A position may lack a face, but it never has two face rows.
            ASSERT_LE(face.size(), 1u);
            if (!face.empty() && raised) {
              ASSERT_EQ(top.size(), 1u);
              ASSERT_EQ(bottom.size(), 1u);
              ASSERT_EQ(left.size(), 1u);
              ASSERT_EQ(right.size(), 1u);
              ++framesSeen;
              for (const auto* stile : {&left[0], &right[0]}) {
                EXPECT_NEAR(stile->Length, outlineH, 1e-4);
                EXPECT_DOUBLE_EQ(stile->Width, stileW);
              }
              for (const auto* rail : {&top[0], &bottom[0]}) {
                // A rail less its tenons, plus two stile widths, spans the outline. In
                // RaisedFaceFrameMembers, for example, 15 - 0.75 + 2 x 2.25 = 18.75, which is 18
                // plus two 3/8 overlays.
                EXPECT_NEAR(rail->Length - layout.DrawerFaceTenon + 2 * stileW, outlineW, 1e-4);
                EXPECT_DOUBLE_EQ(rail->Width, railW);
              }
              EXPECT_NEAR(face[0].Length - layout.DrawerFaceTenon + layout.DrawerFacePanelGroove + 2 * stileW,
                          outlineW, 1e-4);
              EXPECT_NEAR(face[0].Width - layout.DrawerFaceTenon + layout.DrawerFaceSlack + 2 * railW, outlineH,
                          1e-4);
            } else {
              // Without raised faces no frame rows exist, and a plain face is cut to the outline
              // itself.
              EXPECT_TRUE(top.empty() && bottom.empty() && left.empty() && right.empty());
              if (!face.empty()) {
                EXPECT_NEAR(face[0].Length, outlineW, 1e-4);
                EXPECT_NEAR(face[0].Width, outlineH, 1e-4);
              }
            }

            const auto fronts = find(padded("Drawer Front(s)", position));
            const auto backs = find(padded("Drawer Back(s)", position));
            const auto sides = find(padded("Drawer Side(s)", position));
            // No front means no box at this position, and then no back or side may appear either.
            if (fronts.empty()) {
              EXPECT_TRUE(backs.empty() && sides.empty());
              continue;
            }
            ++drawersSeen;
            ASSERT_EQ(fronts.size(), 1u);
            ASSERT_EQ(backs.size(), 1u);
            ASSERT_EQ(sides.size(), 2u);
            // This is the clear width inside the box: the opening less two slide allowances and
            // two side thicknesses.
            const double across = openingW - 2 * cabinet.dims[Dim::DrawerSlider] - 2 * cabinet.thk[Category::DrawerSides];  // inside the box
            for (const auto* end : {&fronts[0], &backs[0]})
              EXPECT_NEAR(end->Length - layout.DrawerBoxRabbetSides + layout.DrawerBoxRabbetEnds, across, 1e-4);
            const double boxH = openingH - cabinet.dims[Dim::DrawerBoxHeightTrim];
            // Box height is the opening less the trim. Each part's row width plus its own raise
            // and the common box raise must give that height back.
            EXPECT_NEAR(fronts[0].Width + layout.DrawerFrontRaise + layout.DrawerBoxRaise, boxH, 1e-4);
            EXPECT_NEAR(backs[0].Width + layout.DrawerBackRaise + layout.DrawerBoxRaise, boxH, 1e-4);
            for (const TPartRowRecord& side : sides) {
              // Sides always run the full drawer depth, whatever the rabbet setting.
              EXPECT_DOUBLE_EQ(side.Length, cabinet.dims[Dim::DrawerDepth]);
              EXPECT_NEAR(side.Width + layout.DrawerBoxRaise, boxH, 1e-4);
            }
          }
        }
  EXPECT_GT(drawersSeen, 0);
  EXPECT_GT(framesSeen, 0);
}

// The drawer report finds every row the emitters wrote by its group text:
// the printed quantities add up to the pieces, with Compression on and off.
TEST_F(DrawerListRig, DrawerReportPrintsEveryPiece) {
  TCutListOptions options;
  TCutListReport report{cut, wood, fraction, cabinet};
  TCutListBuilder builder{driver, report, cut, wood, cabinet, options};
  report.Today = "12/12/2026";
  Load(ThreeSectionsMachined());
  for (bool compression : {true, false}) {
    SCOPED_TRACE(compression);
    Run(compression, false);
    const std::size_t pieces = Rows().size();
    // The floor of 90 rows makes sure the sum below covers a full cabinet and not an empty or
    // partial list.
    ASSERT_GT(pieces, 90u);
    options.Compression = compression;
    // The list is cleared so that each builder pass counts only the lines of its own Compression
    // setting.
    cut.List.clear();
    builder.BuildDrawerCutList();
    std::size_t printed = 0;
    for (const std::string& line : cut.List) {
      int quantity = 0;
      char label[8] = {};
      // Only lines that parse as a quantity followed by the label A1 are counted, so headings and
      // other text are skipped. The %7s width fits label's 8 bytes.
      if (std::sscanf(line.c_str(), "%d %7s", &quantity, label) == 2 && std::string(label) == "A1")
        printed += std::size_t(quantity);
    }
    // The printed quantities must add up to exactly the number of rows the emitter wrote.
    EXPECT_EQ(printed, pieces);
  }
}

}  // namespace
}  // namespace trevona::testing
