// The job print's pictures carry the measures the editor shows: each
// cabinet of a three-cabinet project, opened alone on the Cabinet page, and
// the same cabinet as the job draws it for its picture, read in inches and
// in millimetres with the labels' text made smaller, and with the
// "Dimensions" button raised.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GlWindow.h"
#include "cutlist/Cut.h"
#include "platform/Printer.h"
#include "platform/qt/GLViewer.h"
#include "platform/scene/Scene.h"
#include "projects/ProjectPrinting.h"
#include "support/ByHand.h"
#include "ui/OutputMenus.h"
#include "ui/UnitMenu.h"
#include "view3d/View3D.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

// A label a person reads on the cabinet: its words and how tall they stand.
struct TLabel {
  std::string Text;
  float Height = 0;
  bool operator==(const TLabel&) const = default;
  bool operator<(const TLabel& o) const { return std::tie(Text, Height) < std::tie(o.Text, o.Height); }
};

void PrintTo(const TLabel& l, std::ostream* out) { *out << "\"" << l.Text << "\" (" << l.Height << ")"; }

std::string Show(const std::vector<TLabel>& labels) {
  std::ostringstream out;
  for (const TLabel& l : labels) out << "\"" << l.Text << "\" (" << l.Height << ") ";
  return out.str();
}

void AddShownLabels(const scene::TNode& node, std::vector<TLabel>& out) {
  if (!node.Visible) return;
  if (node.Kind() == scene::TNodeKind::SpaceText) {
    const auto& text = static_cast<const scene::TSpaceText&>(node);
    if (!text.Text.empty()) out.push_back({text.Text, text.TextHeight});
  }
  for (const auto& child : node.Children()) AddShownLabels(*child, out);
}

// A label's words as they read: a whole length is written with a space
// where its fraction would stand.
std::string Read(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Every label shown on the cabinet of `scene`, in order of their words.
std::vector<TLabel> ShownLabels(const scene::TScene& scene) {
  std::vector<TLabel> labels;
  const scene::TNode* cabinet = scene.Find("Cabinet");
  if (cabinet && cabinet->IsShown()) AddShownLabels(*cabinet, labels);
  std::sort(labels.begin(), labels.end());
  return labels;
}

// Whether `text` reads among `labels` at `height`.
bool Has(const std::vector<TLabel>& labels, const std::string& text, float height) {
  return std::any_of(labels.begin(), labels.end(),
                     [&](const TLabel& l) { return Read(l.Text) == text && std::abs(l.Height - height) < 1e-4f; });
}

// Keeps every picture printed, in order.
class TPictures : public TRecordingPrinter {
 public:
  using TRecordingPrinter::TRecordingPrinter;
  std::vector<TImage> All;
  void StretchDraw(const TPrintRect& rect, const TImage& picture) override {
    All.push_back(picture);
    TRecordingPrinter::StretchDraw(rect, picture);
  }
};

class JobLabels : public test::MainViewWindow {
 protected:
  JobLabels() : MainViewWindow("trevona-job-labels-") {}
  void TearDown() override {
    if (Form) Form->Cut1().Printer = nullptr;
    MainViewWindow::TearDown();
  }
  void Choose(QAction* action) {
    ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), action));
    Quiet();
  }
  // The project's cabinet `row` picked in the Project page's list and looked
  // at on the Cabinet page, its "Dimensions" button raised when `dimsUp`:
  // the labels the editor shows for it.
  std::vector<TLabel> EditorLabels(int row, bool dimsUp) {
    ClickTab("ToolBarC");
    byhand::Choose(Form->findChild<QComboBox*>("CabinetList"), row);
    Quiet();
    ClickTab("ToolBarB");
    if (dimsUp) Click("DimsButton");
    Save("job_labels_editor_" + std::to_string(row + 1) + ".png");
    return ShownLabels(Form->View3D().Scene);
  }
  // "Cabinets Only" from the menu at a half-second step; for each cabinet
  // the labels of the job's view while it waits to take that cabinet's
  // picture, and the job waited out to its three pictures.
  std::vector<std::vector<TLabel>> JobLabelsOfEachCabinet() {
    std::vector<std::vector<TLabel>> labels;
    Form->Cut1().Printer = &Printer;
    Printer.All.clear();
    for (const char* name : {"JobPrintingA", "JobPrintingB"}) Form->SessionTimer(name)->setInterval(500);
    Boxes.Answers.push_back(TBoxButton::Ok);  // paper
    EXPECT_TRUE(byhand::ChooseMenu(Form->menuBar(), Form->SessionAction("CabinetViewsOnly")));
    TPrintCommands& job = Form->OutputMenus().PrintCommands();
    for (int k = 0; k < 3; ++k) {
      const bool waiting = WaitUntil(
          [&] {
            return job.JobRunning && job.JobPrintIndex == k && Form->SessionTimer("JobPrintingB")->isActive() &&
                   Form->GLSceneViewer1()->Scene() == Form->OutputMenus().JobScene();
          },
          120000);
      EXPECT_TRUE(waiting) << "cabinet " << k + 1;
      if (!waiting) return labels;
      labels.push_back(ShownLabels(*Form->OutputMenus().JobScene()));
    }
    EXPECT_TRUE(WaitUntil([&] { return !job.JobUnderWay() && Printer.All.size() == 3; }, 120000))
        << Printer.All.size() << " pictures";
    Quiet();
    return labels;
  }
  void SavePictures(const std::string& tag) {
    for (std::size_t i = 0; i < Printer.All.size(); ++i) {
      const TImage& p = Printer.All[i];
      QImage image(p.Pixels.data(), p.Width, p.Height, p.Width * p.Channels, QImage::Format_RGB888);
      image.save(QString::fromStdString(
          (fs::path(TREVONA_TEST_OUTPUT) / ("job_labels_" + tag + "_" + std::to_string(i + 1) + ".png")).string()));
    }
  }
  TPictures Printer;
};

// Cab1, Cab2 and Cab3, 24, 30 and 36 wide (34 1/2 high, 24 deep): the job's
// picture of the first, the middle and the last carries every label the
// editor shows for it, at the editor's text height, in the unit in force;
// with the editor's "Dimensions" button raised, none, as in the editor.
TEST_F(JobLabels, EachPictureCarriesTheLabelsTheEditorShowsForItsCabinet) {
  ASSERT_NO_FATAL_FAILURE(AddCabinet("Cab1.k3D", 24));
  ASSERT_NO_FATAL_FAILURE(AddCabinet("Cab2.k3D", 30));
  ASSERT_NO_FATAL_FAILURE(AddCabinet("Cab3.k3D", 36));
  struct TMode {
    const char* Name;
    bool Millimetres;
    bool DimsUp;       // the Cabinet page's "Dimensions" button raised
    float TextHeight;  // of the measures
    // The width, height and depth each cabinet's picture reads, or with the
    // button raised, reads nowhere.
    std::vector<std::vector<std::string>> Sizes;
  };
  const TMode modes[] = {
      {"inches", false, false, 1.5f, {{"24", "34 1/2", "24"}, {"30", "34 1/2", "24"}, {"36", "34 1/2", "24"}}},
      {"millimetres", true, false, 1.3f, {{"610", "876", "610"}, {"762", "876", "610"}, {"914", "876", "610"}}},
      {"dimensions-raised", false, true, 1.3f, {{"610", "876", "610"}, {"762", "876", "610"}, {"914", "876", "610"}}},
  };
  for (const TMode& mode : modes) {
    SCOPED_TRACE(mode.Name);
    if (mode.Millimetres) {
      ASSERT_NO_FATAL_FAILURE(Choose(Form->Units().FractionSelect()));
      // The labels' text made smaller too: the job's pictures follow it.
      ASSERT_NO_FATAL_FAILURE(Choose(Form->SessionAction("TextSizeDown")));
      ASSERT_NO_FATAL_FAILURE(Choose(Form->SessionAction("TextSizeDown")));
    }
    std::vector<std::vector<TLabel>> editor;
    for (int row = 0; row < 3; ++row) editor.push_back(EditorLabels(row, mode.DimsUp));
    const std::vector<std::vector<TLabel>> job = JobLabelsOfEachCabinet();
    SavePictures(mode.Name);
    ASSERT_EQ(job.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE("cabinet " + std::to_string(k + 1));
      for (const std::string& size : mode.Sizes[k]) {
        EXPECT_EQ(Has(editor[k], size, mode.TextHeight), !mode.DimsUp)
            << "the editor, \"" << size << "\" " << mode.TextHeight << " high: " << Show(editor[k]);
        EXPECT_EQ(Has(job[k], size, mode.TextHeight), !mode.DimsUp)
            << "the job's picture, \"" << size << "\" " << mode.TextHeight << " high: " << Show(job[k]);
      }
      EXPECT_EQ(job[k], editor[k]) << "the job's picture shows " << Show(job[k]) << "\nthe editor shows "
                                   << Show(editor[k]);
    }
  }
}

}  // namespace
}  // namespace trevona
