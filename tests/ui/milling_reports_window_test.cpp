#include <QAction>
#include <algorithm>
#include <string>
#include <vector>

#include "core/CabinetRecord.h"
#include "cutlist/Cut.h"
#include "model/Control3DForm.h"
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

// "Full Cutlist" of a three-section cabinet: the cut list, then the dado,
// rabbet, mortise-and-tenon and scribe reports, all in one viewer list.
TEST_F(PagesWindow, FullCutlistShowsTheMillingReportsAfterTheCutList) {
  TCabinetRecord& c = Cab();
  c.dims[1] = 60;
  c.SectionCount = 3;
  Form->Session().State().SectionCount = 3;
  c.Sections[1][SectionByte::Partition] = 1;
  c.Sections[1][SectionByte::UpperDrawers] = 2;
  c.Sections[2][SectionByte::LowerDoors] = 2;
  const auto milling = [&](std::string_view name) {
    const auto it = std::find(kMillingItemNames.begin(), kMillingItemNames.end(), name);
    ASSERT_NE(it, kMillingItemNames.end()) << name;
    c.Milling[it - kMillingItemNames.begin()] = 1;
  };
  milling("Scribe Left");
  milling("Rabbet Back Half");
  Form->Control3DForm().RebuildCabinetModel();

  TShownLists viewer;
  Form->Cut1().Viewer = &viewer;
  Form->SessionAction("CutSingleCabinet")->trigger();
  Form->Cut1().Viewer = nullptr;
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
  EXPECT_LT(IndexOf(lines, "Dado Length Of Sides For Back:"), at[1]);
  EXPECT_LT(at[1], IndexOf(lines, "Rabbet Sides For Back:"));
  EXPECT_LT(at[2], IndexOf(lines, "Door Frame For Wood Panel(s):"));
  EXPECT_EQ(lines.back().rfind("Scribe For Left Side:", 0), 0u);
}

}  // namespace
}  // namespace trevona
