// The drawer lists of the two templates and of a three-section cabinet,
// end to end: rows in order with their sizes and labels, with Compression on
// and off, and the parts-list lines of a run with part files, against stored
// fixtures. TREVONA_WRITE_GOLDEN=1 rewrites the fixtures instead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../../bench/SampleCabinets.h"
#include "CutListRig.h"
#include "cnc/MillingPositions.h"
#include "cutlist/DXFPartDrawing.h"
#include "platform/Files.h"
#include "platform/NumberText.h"

namespace trevona::testing {
namespace {

namespace fs = std::filesystem;

fs::path GoldenFile(const std::string& name) {
  return fs::path(TREVONA_SOURCE_DIR) / "tests/cutlist/golden" / name;
}

std::string RowLines(const std::vector<TPartRowRecord>& rows) {
  std::string out;
  for (const TPartRowRecord& r : rows)
    out += r.PartNames + "|" + std::to_string(r.Quantity) + "|" + FloatText(r.Length) + "|" + FloatText(r.Width) +
           "|" + FloatText(r.Depth) + "|" + r.TextStock + "|" + r.Label + "\n";
  return out;
}

void ExpectEzdxfLoads(const std::vector<fs::path>& files) {
  ASSERT_FALSE(files.empty());
  std::string cmd = "/usr/bin/python3 \"" + std::string(TREVONA_SOURCE_DIR) + "/tests/cnc/dxf_audit.py\"";
  for (const fs::path& f : files) cmd += " \"" + f.string() + "\"";
  cmd += " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buf[512];
  while (fgets(buf, sizeof buf, pipe)) output += buf;
  EXPECT_EQ(pclose(pipe), 0) << "ezdxf audit failed (is python3-ezdxf installed for /usr/bin/python3?)\n" << output;
}

TCabinetRecord Load(const char* name) {
  TCabinetRecord r{};
  const auto path = fs::path(TREVONA_TEST_DATA) / name;
  EXPECT_TRUE(static_cast<bool>(ReadCabinetFile(path, r))) << path;
  return r;
}

// The benchmark's three-section cabinet with its drawer boxes grooved on all
// sides and rabbeted at the ends, so every box part carries its machining.
TCabinetRecord ThreeSectionsMachined() {
  TCabinetRecord r = bench::ThreeSections();
  for (int item : {9, 11, 12, 28}) r.Milling[item] = 1;
  return r;
}

struct DrawerListRig : CutListRig {
  TDXF dxf;
  TDXFForm form;
  TDXFPartDrawing parts{dxf, form, wood};
  TMillingPositions milling;
  std::uint8_t faceFrameFlag = 1;
  fs::path folder = fs::temp_directory_path() / ("trevona_drawer_list_" + std::to_string(::getpid()));

  void SetUp() override {
    CutListRig::SetUp();
    fs::remove_all(folder);
    form.Attach(cabinet, layout, faceFrameFlag, parts.Dims, dxf);
    context.Milling = &milling;
  }
  void TearDown() override { fs::remove_all(folder); }

  void Use(const TCabinetRecord& record) {
    cabinet = record;
    editor.SectionCount = cabinet.SectionCount;
    editor.FaceFrameFlag = cabinet.IsFaceFrame();
    faceFrameFlag = cabinet.IsFaceFrame();
    Rebuild();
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
      {"drawers_FFCab.txt", Load("FFCab.dat")},
      {"drawers_FLCab.txt", Load("FLCab.dat")},
      {"drawers_three_sections.txt", ThreeSectionsMachined()},
  };
  const bool write = std::getenv("TREVONA_WRITE_GOLDEN") != nullptr;
  std::vector<fs::path> written;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    Use(c.record);
    const std::string on = Run(true, false);
    const std::string off = Run(false, false);
    auto slides = milling;

    // With part files: the same rows and slides, one file and one list line a row.
    dxf.FilePath = folder / c.golden;
    fs::create_directories(dxf.FilePath);
    dxf.Enable = true;
    EXPECT_EQ(Run(false, true), off);
    for (int i = 0; i < 42; ++i) EXPECT_EQ(milling.SlideEntry(i), slides.SlideEntry(i)) << i;
    const auto list = ReadWholeFile(dxf.PartsListPath());
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(dxf.WriteFailures, 0);
    std::size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(dxf.OutputFolder()))
      if (e.path().extension() == ".dxf") {
        written.push_back(e.path());
        ++files;
      }
    EXPECT_EQ(files, Rows().size());

    const std::string text = "# Compression on\n" + on + "# Compression off\n" + off + "# DXFParts.txt\n" + *list;
    if (write) {
      std::ofstream(GoldenFile(c.golden), std::ios::binary) << text;
    } else {
      const auto golden = ReadWholeFile(GoldenFile(c.golden));
      ASSERT_TRUE(golden.has_value()) << GoldenFile(c.golden);
      EXPECT_EQ(text, *golden);
    }
  }
  ExpectEzdxfLoads(written);
}

}  // namespace
}  // namespace trevona::testing
