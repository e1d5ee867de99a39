// The door-size and door lists of whole cabinets, with their part files,
// against stored fixtures. TREVONA_UPDATE_GOLDEN=1 writes the fixtures
// instead (read them before committing).
#include <gtest/gtest.h>
#include <unistd.h>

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

struct DoorListRig : DxfRunRig {
  TMaterialBook book;
  TCutListOptions options;
  TCutListReport report{cut, wood, fraction, cabinet};
  TCutListBuilder builder{driver, report, cut, wood, cabinet, options};

  DoorListRig() : DxfRunRig("trevona_door_lists") {}

  void SetUp() override {
    DxfRunRig::SetUp();
    dxf.FilePath = folder;
    context.Drawing = &parts;
    report.Today = "12/12/2026";
    report.Materials = &book;
  }

  std::string RowLines() const {
    std::string out;
    for (const TPartRowRecord& r : Rows())
      out += std::to_string(r.Quantity) + "|" + FloatText(r.Length) + "|" + FloatText(r.Width) + "|" +
             FloatText(r.Depth) + "|" + r.TextStock + "|" + r.PartNames + "|" + r.Label + "\n";
    return out;
  }

  // The door-size list, then the door list with its parts-list lines.
  std::string Lists(std::vector<fs::path>* files = nullptr) {
    dxf.ClearOutput();
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string out = "[door sizes]\n";
    driver.EmitDoorSizeParts();
    out += RowLines();
    EXPECT_FALSE(fs::exists(dxf.PartsListPath()));  // door sizes have no part files
    out += "[doors]\n";
    driver.EmitDoorParts();
    out += RowLines();
    out += "[DXFParts.txt]\n";
    const auto list = ReadWholeFile(dxf.PartsListPath());
    if (list) out += *list;
    if (files)
      for (const auto& entry : fs::recursive_directory_iterator(folder / "DXFFolder"))
        if (entry.path().extension() == ".dxf") files->push_back(entry.path());
    EXPECT_EQ(dxf.WriteFailures, 0);
    // The reports print every door group by its name.
    context.Drawing = nullptr;
    for (void (TCutListBuilder::*build)() : {&TCutListBuilder::BuildDoorSizeCutList, &TCutListBuilder::BuildDoorCutList}) {
      (builder.*build)();
      out += "[report]\n";
      for (const std::string& line : cut.List) out += line + "\n";
    }
    context.Drawing = &parts;
    return out;
  }
};

TEST_F(DoorListRig, WholeCabinetsMatchTheirFixtures) {
  struct Case {
    const char* fixture;
    TCabinetRecord record;
  } cases[] = {
      {"doors_FFCab.txt", test::FaceFrameTemplate()},
      {"doors_FLCab.txt", test::FramelessTemplate()},
      {"doors_ThreeSections.txt", test::ThreeSections()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    Load(c.record);
    std::vector<fs::path> files;
    context.Compression = true;
    const std::string on = Lists(&files);
    // The door groups never carry a position: Compression changes nothing.
    context.Compression = false;
    const std::string off = Lists();
    EXPECT_EQ(off, on);
    if (std::getenv("TREVONA_UPDATE_GOLDEN")) {
      std::ofstream(GoldenPath(c.fixture), std::ios::binary) << on;
      continue;
    }
    EXPECT_EQ(on, ReadText(GoldenPath(c.fixture)));
    // The second run wrote the same files again.
    if (std::string(c.fixture) != "doors_ThreeSections.txt") continue;
    ExpectEzdxfLoads(files);
    // A pane is cut through at the glass's thickness, not the panel's.
    const auto pane = ReadWholeFile(folder / "DXFFolder" / "Glass-0.125" / "DrPanel1B-Glass-0-125-A1.dxf");
    ASSERT_TRUE(pane.has_value());
    EXPECT_NE(pane->find("CutOut\r\n66\r\n1\r\n62\r\n0\r\n10\r\n0\r\n20\r\n0\r\n30\r\n0\r\n39\r\n-0.125\r\n"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace trevona::testing
