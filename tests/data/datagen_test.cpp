// The generator of the default data folder: the same sources always give the
// same bytes, and sources that do not fit together are refused with a message
// that names the fault, before anything is written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/CommandRun.h"
#include "platform/Files.h"

namespace trevona {
namespace {

// The default data folder the build produced; generated output is compared with it byte for byte.
const fs::path kData = TREVONA_TEST_DATA;
const fs::path kSources = fs::path(TREVONA_SOURCE_DIR) / "data" / "sources";

using GeneratorRun = test::TCommandRun;

// Runs the generator as a shell command with each path in double quotes, so a path with spaces
// stays one argument. 2>&1 folds its error output into Output, where the refusal messages are
// searched for.
GeneratorRun Generate(const fs::path& sources, const fs::path& out) {
  return test::RunCommand("\"" + std::string(TREVONA_DATAGEN) + "\" \"" + sources.string() + "\" \"" + out.string() +
                          "\" 2>&1");
}

class DataGenerator : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the process id and the test name, so the two tests and parallel runs
    // never share a folder. remove_all first clears anything left by an earlier run with the same
    // id.
    root_ = fs::temp_directory_path() /
            ("trevona-datagen-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

// Every file of the data folder must come out byte for byte equal. Counting files on both sides
// also catches an extra file that the generator writes but the data folder lacks.
TEST_F(DataGenerator, SameSourcesGiveTheSameBytes) {
  GeneratorRun run = Generate(kSources, root_ / "out");
  ASSERT_EQ(run.Status, 0) << run.Output;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kData)) {
    fs::path other = root_ / "out" / fs::relative(entry.path(), kData);
    if (entry.is_directory()) {
      EXPECT_TRUE(fs::is_directory(other)) << other;
      continue;
    }
    ++files;
    EXPECT_EQ(ReadWholeFile(entry.path()), ReadWholeFile(other)) << entry.path();
  }
  int generated = 0;
  // A bool adds as 0 or 1, so only regular files are counted.
  for (const auto& entry : fs::recursive_directory_iterator(root_ / "out")) generated += !entry.is_directory();
  EXPECT_EQ(generated, files);
}

// Each case makes one edit to a fresh copy of the sources. It expects a nonzero exit, the case's
// message in the output, and neither FFCab.dat nor WoodM.inf in the output folder.
TEST_F(DataGenerator, RefusesSourcesThatDoNotFitTogether) {
  struct Case {
    const char* file;
    const char* from;  // text replaced in the copy of the sources
    const char* to;
    const char* message;
  };
  const Case cases[] = {
      {"FFCab.txt", "Drawer Depth = 21\n", "", "misses \"Drawer Depth\""},
      {"FFCab.txt", "Drawer Depth = 21", "Drawer Depth = 23", "Drawer Depth + 2 exceeds Cabinet Depth"},
      {"FFCab.txt", "Cabinet Back = 1/4, Oak ply", "Cabinet Back = 3/8, Oak ply", "\"Oak ply-3/8\" is no material"},
      {"FFCab.txt", "Waste = 15", "Waste = 40", "Waste (0-25) is out of range"},
      {"FFCab.txt", "Cabinet Height = 34 1/2", "Cabinet Height = 34 1/2 in", "is not a length"},
      {"FLCab.txt", "Face Frame Cabinet = 0", "Face Frame Cabinet = 2", "a switch is 0 or 1"},
      {"FFCab.txt", "File Name = Untitled.k3D", "File Name = Untitled.k3D\nNote = Wall cabinet",
       "a template carries no note"},
      {"FLCab.txt", "Face Frame Cabinet = 0", "Face Frame Cabinet = 0\n[Cabinet]\nNote = Frameless base",
       "a template carries no note"},
      {"Wall.txt", "White\n", "White\nWood Paneling\n", "no image Room/Wood Paneling.jpg"},
      {"Grains.txt", "ChestNut\n", "", "ChestNut"},
      {"Materials.txt", "Oak ply    | 3/4 | 92.00  | 48 x 96", "Oak ply    | 3/4 | 92.00", "stock sheet size"},
      {"Materials.txt", "Oak       | 5/8 | 5.60", "Oak       | 0.6 | 5.60", "not a whole number of sixteenths"},
      {"WoodBuild.txt", "Drawer Build 3 = Poplar", "Drawer Build 3 = Balsa", "\"Balsa\" (for Alder) is no kind"},
      {"Images.txt", "Wood | Oak       | grain | C8A165 | 9C7440\n", "", "no image Wood/Oak.jpg"},
      {"Desktop.txt", "Arrow Texture = DkGreen.jpg", "Arrow Texture = ../Green.jpg", "arrow texture"},
      {"LableFormat.txt", "Gap,40", "Gap,1.5", "not a whole number"},
      {"Skins.txt", "[Sky.tbf]\nTab = 1", "[Sky.tbf]\nTab = 5", "tab pair is 0 to 4"},
      {"Skins.txt", "SilverActive = ", "SilverActives = ", "needs the picture \"SilverActive\""},
      {"Skins.txt", "[Rose.tbf]\nTab = 3\nDialog = FFCCCC\nTool Bars = FFFFFF", "[Rose.tbf]\nTab = 3\nDialog = FFCCCC\nTool Bars = FFFFFG",
       "is no colour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.from);
    fs::path sources = root_ / "sources";
    fs::path out = root_ / "out";
    // Both folders are cleared so an earlier case's edit or output cannot carry over into this
    // one.
    fs::remove_all(sources);
    fs::remove_all(out);
    fs::copy(kSources, sources, fs::copy_options::recursive);
    auto text = ReadWholeFile(sources / c.file);
    ASSERT_TRUE(text);
    auto at = text->find(c.from);
    // If the from text no longer occurs, the copy stays valid and the case would test nothing;
    // asserting that it is found keeps each case meaningful.
    ASSERT_NE(at, std::string::npos);
    // Only the first occurrence is replaced; an empty to deletes the line.
    text->replace(at, std::string(c.from).size(), c.to);
    ASSERT_TRUE(WriteFileAtomic(sources / c.file, *text));

    GeneratorRun run = Generate(sources, out);
    EXPECT_NE(run.Status, 0);
    EXPECT_NE(run.Output.find(c.message), std::string::npos) << run.Output;
    EXPECT_FALSE(fs::exists(out / "FFCab.dat")) << "nothing is written from faulty sources";
    EXPECT_FALSE(fs::exists(out / "WoodM.inf"));
  }
}

}  // namespace
}  // namespace trevona
