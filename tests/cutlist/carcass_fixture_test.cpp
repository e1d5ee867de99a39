// The carcass lists of the two templates and a three-section cabinet against
// stored fixtures (rows in order, parts-list lines, recorded dado
// positions), the same with part files off, and every recorded dado on the
// panel that carries it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/SampleCabinets.h"
#include "CutListFixtures.h"
#include "platform/Files.h"
#include "platform/NumberText.h"

namespace trevona::testing {
namespace {

namespace fs = std::filesystem;

// The template widened to three sections: shelves in A, a partition with
// drawers and dividers over a shelf in B, drawers in C.
TCabinetRecord ThreeSections(TCabinetRecord r) {
  r.dims[Dim::CabinetWidth] = 60;
  r.SectionCount = 3;
  using namespace SectionByte;
  test::SetSections(r, {{0, LowerShelves, 2},
                         {1, Partition, 1}, {1, UpperDrawers, 3}, {1, LowerShelves, 1}, {1, UpperShelves, 1},
                         {2, LowerDrawers, 3}, {2, LowerDoors, 0}});
  return r;
}

struct FixtureRig : DxfRunRig {
  FixtureRig() : DxfRunRig("trevona_carcass_fixture") {}

  void SetUp() override {
    DxfRunRig::SetUp();
    fs::create_directories(folder);
    dxf.FilePath = folder;
    context.Drawing = &parts;
  }

  // One carcass run: rows, estimate and positions as text.
  std::string Run(bool files) {
    dxf.Enable = true;
    dxf.ClearOutput();  // as every run starts
    dxf.Enable = files;
    ClearMillingPositions(milling);
    ClearSlidePositions(milling);
    driver.EmitCarcassParts();
    std::ostringstream out;
    for (const TPartRowRecord& row : Rows())
      out << "row|" << row.PartNames << "|" << row.Quantity << "|" << FloatText(row.Length) << "|"
          << FloatText(row.Width) << "|" << FloatText(row.Depth) << "|" << row.TextStock << "|" << row.Label << "\n";
    out << "estimate|" << FloatText(wood.HardwoodSum(0)) << "|" << FloatText(wood.SheetSum(0)) << "\n";
    auto table = [&](const char* name, const double* values, int rows, int columns) {
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
          if (values[r * columns + c] != 0)
            out << "pos|" << name << "[" << r << "][" << c << "]|" << FloatText(values[r * columns + c]) << "\n";
    };
    table("ShelfDados", &milling.ShelfDados[0][0], 8, 8);
    table("PartitionDados", &milling.PartitionDados[0][0], 8, 5);
    table("TopBottomDados", &milling.TopBottomDados[0][0], 2, 2);
    table("DividerDados", &milling.DividerDados[0][0], 2, 2);
    table("DrawerDividerDados", &milling.DrawerDividerDados[0][0], 2, 6);
    return out.str();
  }

  // Every vertical dado lies on the panel that carries it, measured from its
  // top end; every horizontal one on the top or bottom, from its left end. A
  // raised side's dados are cut into its frame's stiles.
  void ExpectDadosOnTheirPanels() {
    const TCabinetScene& s = Scene();
    const int count = cabinet.SectionCount;
    const scene::TCube* left = s.LSideLStile->Visible ? s.LSideLStile : s.LSide;
    const scene::TCube* right = s.RSideRStile->Visible ? s.RSideRStile : s.RSide;
    const scene::TCube* faces[8] = {left,    count == 1 ? right : nullptr, s.DividerA, s.DividerA,
                                    s.DividerB, count == 2 ? right : nullptr, s.DividerB, count == 3 ? right : nullptr};
    for (int f = 0; f < 8; ++f)
      for (const double* row : {milling.ShelfDados[f], milling.PartitionDados[f]})
        for (int e = 0; e < (row == milling.ShelfDados[f] ? 8 : 5); ++e) {
          if (row[e] == 0) continue;
          SCOPED_TRACE("face " + std::to_string(f) + " entry " + std::to_string(e));
          ASSERT_NE(faces[f], nullptr);
          EXPECT_TRUE(faces[f]->Visible);
          EXPECT_GT(row[e], 0);
          EXPECT_LT(row[e], faces[f]->CubeHeight);
        }
    for (int side = 0; side < 2; ++side)
      for (int p = 0; p < 2; ++p)
        if (milling.TopBottomDados[side][p] != 0) {
          EXPECT_GT(milling.TopBottomDados[side][p], 0);
          EXPECT_LT(milling.TopBottomDados[side][p], (side ? right : left)->CubeHeight);
        }
    for (int p = 0; p < 2; ++p)
      for (int d = 0; d < 2; ++d)
        if (milling.DividerDados[p][d] != 0) {
          const scene::TCube* panel = p ? s.CBott : s.CTop;
          if (!panel->Visible) continue;  // a cabinet without a top still records where the top would be
          EXPECT_GT(milling.DividerDados[p][d], 0);
          EXPECT_LT(milling.DividerDados[p][d], panel->CubeHeight + 2 * layout.TopDado + 2 * layout.TopRabbet);
        }
  }
};

TEST_F(FixtureRig, CarcassListsEqualTheirFixturesWithPartFilesOnAndOff) {
  const TCabinetRecord frameless = test::FramelessTemplate();
  struct Case {
    const char* fixture;
    TCabinetRecord record;
  };
  const Case cases[] = {
      {"carcass_FFCab.txt", test::FaceFrameTemplate()},
      {"carcass_FLCab.txt", frameless},
      {"carcass_three_sections.txt", ThreeSections(test::FaceFrameTemplate())},
  };
  const bool update = std::getenv("TREVONA_UPDATE_FIXTURES") != nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    Load(c.record);
    const std::string withFiles = Run(true);
    ExpectDadosOnTheirPanels();
    ExpectEzdxfLoads(DxfFilesBelow(dxf.OutputFolder()));
    const auto list = ReadWholeFile(dxf.PartsListPath());
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(dxf.WriteFailures, 0);
    std::string listed;
    std::istringstream lines(*list);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      listed += "list|" + line + "\n";
    }
    const std::string actual = withFiles + listed;
    const fs::path fixture = GoldenPath(c.fixture);
    if (update) {
      std::ofstream(fixture, std::ios::binary) << actual;
    }
    EXPECT_EQ(actual, ReadText(fixture));
    // Part files off: the same rows, estimate and positions, and no file.
    EXPECT_EQ(Run(false), withFiles);
    EXPECT_FALSE(fs::exists(dxf.PartsListPath()));
  }
}

// Over cabinets of one to three sections, face frame and frameless, with
// dadoed, adjustable or line-bored shelves, raised sides and drawers: the
// part files never change a row, the estimate or a recorded position, and
// every recorded dado lies on a panel that is there.
TEST_F(FixtureRig, PartFilesChangeNothingAndDadosLieOnTheirPanels) {
  const TCabinetRecord frameless = test::FramelessTemplate();
  const char* const shelfModes[3] = {"dado", "adjustable", "line boring"};
  for (int sections = 1; sections <= 3; ++sections)
    for (bool faceFrame : {true, false})
      for (int k = 0; k < 2; ++k) {
        const int mode = (sections + faceFrame + k) % 3;
        const bool raised = k == 1, drawers = (sections + k) % 2 == 1;
        SCOPED_TRACE(std::to_string(sections) + (faceFrame ? " face frame " : " frameless ") + shelfModes[mode] +
                     (raised ? " raised" : "") + (drawers ? " drawers" : ""));
        TCabinetRecord r = ThreeSections(faceFrame ? test::FaceFrameTemplate() : frameless);
        r.SectionCount = static_cast<std::uint8_t>(sections);
        r.dims[Dim::CabinetWidth] = 20.0 * sections;
        // A record whose sections beyond the count are empty.
        for (int unused = sections; unused < 3; ++unused)
          std::fill(std::begin(r.Sections[unused]), std::end(r.Sections[unused]), std::uint8_t{0});
        r.Milling[MillingItem::DadoShelves] = mode == 0;
        r.Milling[MillingItem::ShelvesAdjustable] = mode == 1;
        r.Milling[MillingItem::DadoPartitions] = r.Milling[MillingItem::DadoTop] = r.Milling[MillingItem::DadoDividers] = r.Milling[MillingItem::DadoDrawerDividers] = 1;  // dado partitions, top, dividers
        r.Parts[PartsItem::CabinetTop] = 1;  // a top
        r.Parts[PartsItem::RaisedCabinetLeftSide] = r.Parts[PartsItem::RaisedCabinetRightSide] = raised;
        r.Milling[MillingItem::ToekickDetached] = raised;  // raised sides stand on a detached toekick
        r.Sections[0][SectionByte::LowerDrawers] = drawers ? 2 : 0;
        Load(r);
        const std::string withFiles = Run(true);
        ExpectDadosOnTheirPanels();
        EXPECT_NE(withFiles.find("pos|"), std::string::npos);
        EXPECT_EQ(withFiles.find("Left Side Top Rail(s)") != std::string::npos, raised);
        EXPECT_EQ(Run(false), withFiles);
      }
}

}  // namespace
}  // namespace trevona::testing
