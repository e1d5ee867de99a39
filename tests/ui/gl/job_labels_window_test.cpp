// The job print's pictures carry the measures the editor shows: each
// cabinet of a three-cabinet project, opened alone on the Cabinet page, and
// the same cabinet as the job draws it for its picture, read in inches and
// in millimetres with the labels' text made smaller, and with the
// "Dimensions" button raised. And each picture framed as the editor frames
// its cabinet just opened, a 45 corner cabinet first, in the middle or last
// among ordinary ones.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <filesystem>
#include <functional>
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
  // "Cabinets Only" from the menu at a half-second step; `atEach(k)` run
  // while the job waits to take cabinet k's picture, and the job waited out
  // to its three pictures. False when the job stopped short.
  bool RunJob(const std::function<void(int)>& atEach, const char* command = "CabinetViewsOnly") {
    Form->Cut1().Printer = &Printer;
    Printer.All.clear();
    for (const char* name : {"JobPrintingA", "JobPrintingB"}) Form->SessionTimer(name)->setInterval(500);
    Boxes.Answers.push_back(TBoxButton::Ok);  // paper
    EXPECT_TRUE(byhand::ChooseMenu(Form->menuBar(), Form->SessionAction(command)));
    TPrintCommands& job = Form->OutputMenus().PrintCommands();
    for (int k = 0; k < 3; ++k) {
      const bool waiting = WaitUntil(
          [&] {
            return job.JobRunning && job.JobPrintIndex == k && Form->SessionTimer("JobPrintingB")->isActive() &&
                   Form->GLSceneViewer1()->Scene() == Form->OutputMenus().JobScene();
          },
          120000);
      EXPECT_TRUE(waiting) << "cabinet " << k + 1;
      if (!waiting) return false;
      atEach(k);
    }
    const bool done = WaitUntil([&] { return !job.JobUnderWay() && Printer.All.size() == 3; }, 120000);
    EXPECT_TRUE(done) << Printer.All.size() << " pictures";
    Quiet();
    return done;
  }
  // For each cabinet the labels of the job's view while it waits to take
  // that cabinet's picture.
  std::vector<std::vector<TLabel>> JobLabelsOfEachCabinet() {
    std::vector<std::vector<TLabel>> labels;
    RunJob([&](int) { labels.push_back(ShownLabels(*Form->OutputMenus().JobScene())); });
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

// Where a picture's drawing stands: the box of every pixel that is not the
// print's white background.
struct TDrawn {
  int Left = 0, Top = 0, Right = -1, Bottom = -1;
};

TDrawn DrawnBox(const TImage& p) {
  TDrawn box{p.Width, p.Height, -1, -1};
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x)
      if (p.RgbAt(x, y) != 0xFFFFFFu) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x);
        box.Bottom = std::max(box.Bottom, y);
      }
  return box;
}

// How many pixels of `a` and `b`, of one size, differ by more than a
// shade in any colour.
int Differing(const TImage& a, const TImage& b) {
  if (a.Width != b.Width || a.Height != b.Height) return a.Width * a.Height;
  int n = 0;
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x) {
      const std::uint32_t p = a.RgbAt(x, y), q = b.RgbAt(x, y);
      for (int shift : {0, 8, 16})
        if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > 8) {
          ++n;
          break;
        }
    }
  return n;
}

std::string Show(const TDrawn& b) {
  std::ostringstream out;
  out << "(" << b.Left << ", " << b.Top << ") to (" << b.Right << ", " << b.Bottom << ")";
  return out.str();
}

std::string Show(const scene::TVec3f& v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

// How a view frames its cabinet: where its camera stands and how far the
// cabinet is turned.
struct TFraming {
  scene::TVec3f Camera;
  float Turn = 0;
};

TFraming FramingOf(const scene::TScene& scene) {
  const auto* camera = scene.Find("CabinetCamera");
  const auto* cabinet = scene.Find("Cabinet");
  return {camera ? camera->Position : scene::TVec3f{}, cabinet ? cabinet->TurnAngle() : -1.0f};
}

// Where the 45 corner cabinet stands among the project's three.
struct TCornerAt {
  const char* Name;
  int Row;
};

void PrintTo(const TCornerAt& c, std::ostream* out) { *out << c.Name; }

class JobFraming : public JobLabels, public ::testing::WithParamInterface<TCornerAt> {
 protected:
  // The project's cabinet `row` picked in the Project page's list, looked at
  // on the Cabinet page and printed with "Screen View Only": the picture and
  // how the editor frames it.
  std::pair<TImage, TFraming> EditorPicture(int row) {
    ClickTab("ToolBarC");
    byhand::Choose(Form->findChild<QComboBox*>("CabinetList"), row);
    Quiet();
    ClickTab("ToolBarB");
    Form->Cut1().Printer = &Printer;
    const std::size_t before = Printer.All.size();
    EXPECT_TRUE(byhand::ChooseMenu(Form->menuBar(), Form->SessionAction("CabinetViewOnly")));
    EXPECT_TRUE(WaitUntil([&] { return Printer.All.size() == before + 1; })) << "no picture of cabinet " << row + 1;
    Quiet();
    if (Printer.All.size() != before + 1) return {};
    SavePicture(Printer.All.back(), "job_framing_" + std::string(GetParam().Name) + "_editor_" + std::to_string(row + 1));
    return {Printer.All.back(), FramingOf(Form->View3D().Scene)};
  }
  static void SavePicture(const TImage& p, const std::string& name) {
    QImage image(p.Pixels.data(), p.Width, p.Height, p.Width * p.Channels, QImage::Format_RGB888);
    image.save(QString::fromStdString((fs::path(TREVONA_TEST_OUTPUT) / (name + ".png")).string()));
  }
};

// A 45 corner cabinet first, in the middle or last among two ordinary ones
// (24, 30 or 36 wide; the corner 36). The person picks each in the
// project's list and prints the Cabinet page's view with "Screen View
// Only": the corner first, so that the editor turns and frames each cabinet
// anew as it opens it (a cabinet opened after one of its own kind keeps the
// view where it was). Then "All Cabinets/ With Cutlist Each": each
// cabinet's picture is the editor's picture of it, the corner turned to
// show its face and seen from the corner's camera, the ordinary ones
// straight on. Then "Cabinets Only", whose pictures are zoomed to fill
// their pages: while the job waits to take each cabinet's picture, its
// cabinet is turned and its camera stands as the editor's did.
TEST_P(JobFraming, EachPictureIsFramedAsTheEditorFramesItsCabinetJustOpened) {
  const int cornerRow = GetParam().Row;
  for (int row = 0; row < 3; ++row) {
    const std::string name = (row == cornerRow ? "Corner" : "Base") + std::to_string(row + 1) + ".k3D";
    ASSERT_NO_FATAL_FAILURE(AddCabinet(name.c_str(), row == cornerRow ? 36 : 24 + 6 * row, row == cornerRow));
  }
  std::vector<std::pair<TImage, TFraming>> editor(3);
  editor[std::size_t(cornerRow)] = EditorPicture(cornerRow);
  for (int row = 0; row < 3; ++row)
    if (row != cornerRow) editor[std::size_t(row)] = EditorPicture(row);
  for (int k = 0; k < 3; ++k) {
    ASSERT_GT(editor[std::size_t(k)].first.Width, 10) << "cabinet " << k + 1;
    ASSERT_EQ(editor[std::size_t(k)].second.Turn, k == cornerRow ? -45.0f : 0.0f) << "the editor, cabinet " << k + 1;
  }
  for (const char* command : {"AllCabinetsJobCutList", "CabinetViewsOnly"}) {
    SCOPED_TRACE(command);
    const bool withList = std::string(command) == "AllCabinetsJobCutList";
    std::vector<TFraming> job;
    ASSERT_TRUE(RunJob([&](int) { job.push_back(FramingOf(*Form->OutputMenus().JobScene())); }, command));
    ASSERT_EQ(job.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE("cabinet " + std::to_string(k + 1) + (int(k) == cornerRow ? " (the corner)" : ""));
      const TFraming& e = editor[k].second;
      EXPECT_EQ(job[k].Turn, e.Turn) << "the job's cabinet turned";
      EXPECT_EQ(job[k].Camera, e.Camera)
          << "the job's camera at " << Show(job[k].Camera) << ", the editor's at " << Show(e.Camera);
      if (!withList) continue;
      const TImage& picture = Printer.All[k];
      SavePicture(picture, "job_framing_" + std::string(GetParam().Name) + "_job_" + std::to_string(k + 1));
      const TDrawn inJob = DrawnBox(picture), inEditor = DrawnBox(editor[k].first);
      ASSERT_EQ(picture.Width, editor[k].first.Width);
      ASSERT_EQ(picture.Height, editor[k].first.Height);
      EXPECT_LE(std::abs(inJob.Left - inEditor.Left), 2) << "job " << Show(inJob) << ", editor " << Show(inEditor);
      EXPECT_LE(std::abs(inJob.Top - inEditor.Top), 2) << "job " << Show(inJob) << ", editor " << Show(inEditor);
      EXPECT_LE(std::abs(inJob.Right - inEditor.Right), 2) << "job " << Show(inJob) << ", editor " << Show(inEditor);
      EXPECT_LE(std::abs(inJob.Bottom - inEditor.Bottom), 2) << "job " << Show(inJob) << ", editor " << Show(inEditor);
      // Edges drawn a pixel apart are allowed for; a picture framed anew is
      // not.
      EXPECT_LE(Differing(picture, editor[k].first), picture.Width * picture.Height / 100)
          << "pixels differing from the editor's picture";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(CornerFirstMiddleLast, JobFraming,
                         ::testing::Values(TCornerAt{"CornerFirst", 0}, TCornerAt{"CornerMiddle", 1},
                                           TCornerAt{"CornerLast", 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace trevona
