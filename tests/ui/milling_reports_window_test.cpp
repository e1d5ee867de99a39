#include <QAction>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/SampleCabinets.h"
#include "cabinet/CabinetRecord.h"
#include "cutlist/Cut.h"
#include "PagesWindow.h"

namespace trevona {
namespace {

struct TShownLists : IReportViewer {
  std::vector<TCutViewerContent> Shown;
  void ShowModal(const TCutViewerContent& content) override { Shown.push_back(content); }
};

std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& prefix) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(prefix, 0) == 0) return i;
  return lines.size();
}

std::string Golden(const char* name) {
  std::ifstream in(std::filesystem::path(TREVONA_SOURCE_DIR) / "tests/cutlist/golden" / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// "Full Cutlist" of the three-section cabinet with its joinery: the cut
// list, then the dado, rabbet, mortise-and-tenon and scribe reports, all in
// one viewer list, the reports as the engine writes them.
TEST_F(PagesWindow, FullCutlistShowsTheMillingReportsAfterTheCutList) {
  OpenCabinetFile(test::ThreeSectionsMilled(), "Three Section.k3D", true);
  const TCabinetRecord& c = Cab();
  ASSERT_EQ(Form->Session().State().SectionCount, 3);

  TShownLists viewer;
  Form->Cut1().Viewer = &viewer;
  // The doors over C's pull-out are too low for their two panels: the list
  // leaves those doors out and its warning names them.
  // Opening the file said so first.
  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::Ok};
  ASSERT_TRUE(ByMenu("CutSingleCabinet"));
  Form->Cut1().Viewer = nullptr;
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Kind, TBoxKind::Warning);
  EXPECT_NE(Boxes.Shown[0].Message.find("\rDoor 1CPL\rDoor 2CPL\r"), std::string::npos) << Boxes.Shown[0].Message;
  ASSERT_EQ(viewer.Shown.size(), 1u);
  const std::vector<std::string>& lines = viewer.Shown[0].Lines;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].rfind("Todays Date: ", 0), 0u);
  const std::size_t total = IndexOf(lines, "Total Materials:");
  std::vector<std::size_t> at;
  for (const char* title : {"Milling Dado Locations For:", "Milling Rabbets For:", "Milling Mortise/Tenon For:",
                            "Scribe Setting For:"}) {
    at.push_back(IndexOf(lines, title));
    EXPECT_LT(at.back(), lines.size()) << title;
    EXPECT_EQ(lines[at.back() + 1], "Cabinet Name: " + c.FileName.Get()) << title;
  }
  EXPECT_LT(total, at[0]);
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
  ASSERT_GE(at[0], 2u);
  std::string reports;
  for (std::size_t i = at[0] - 2; i < lines.size(); ++i) reports += lines[i] + "\n";
  EXPECT_EQ(reports, Golden("milling_three_sections.txt"));
}

}  // namespace
}  // namespace trevona
