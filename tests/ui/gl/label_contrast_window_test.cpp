// Every 3D label reads against what the screen shows behind it, on each of
// the five shipped colour schemes: the cabinet's dimensions and section
// names on the Cabinet page, the room's size, wall names, furnishing and
// cabinet texts on the Room page, and the floor plan. Each scheme is chosen
// with the Setup page's button, each page with its tab; the contrast is
// measured on the X screen once the window has settled.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "GlApp.h"
#include "GlWindow.h"
#include "ScreenLook.h"
#include "platform/qt/GLViewer.h"
#include "platform/scene/Scene.h"
#include "room/RoomScene.h"
#include "skin/SkinScheme.h"
#include "ui/MainForm.h"
#include "view3d/View3D.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;
using namespace scene;
using test::TScreenBox;

double Luminance(QRgb p) {
  auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(p)) + 0.7152 * linear(qGreen(p)) + 0.0722 * linear(qBlue(p));
}
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// How one label reads: the contrast its own strokes reach against the
// colour around it. The label's pixels are where a press finds it (its
// box as far as nothing hides it) and two pixels beyond, for an outline;
// what lies behind it is the median of a band 4 to 7 pixels outside that.
// The label reads when a twentieth of its pixels, no fewer than a thin
// outline or the strokes of its letters make, stand at least 4.5:1 from
// that colour.
struct TReading {
  std::string Text;
  double Contrast = 0;
  double Behind = 0;  // the luminance around it
};

class LabelContrast : public test::GlWindow, public ::testing::WithParamInterface<int> {
 protected:
  LabelContrast() : GlWindow("trevona-label-contrast-") { SkipShownTab = true; }
  void SetUp() override {
    MakeWindow();
    Form->move(0, 0);
    ASSERT_NO_FATAL_FAILURE(ShowAndStart());
    Viewer = Form->GLSceneViewer1();
    Quiet();
    // The scheme chosen with "Select Next Skin".
    TXiGradient& skin = Form->XiGradient1();
    while (skin.SchemeIndex < GetParam()) {
      const int was = skin.SchemeIndex;
      ASSERT_NO_FATAL_FAILURE(Click("DeskUp"));
      ASSERT_EQ(skin.SchemeIndex, was + 1);
    }
    Scheme = skin.SchemeNames[std::size_t(GetParam())];
  }
  void AfterTab(const char*, test::TViewMark) override { Quiet(); }
  void AfterClick(test::TViewMark) override { Quiet(); }
  void Quiet() { ASSERT_TRUE(test::SettleLikeAPerson(*Form, *Viewer, *Form->GLSceneViewer2(), {}, false)); }

  // Every shown label of the main view read on the screen as it stands;
  // labels too small to read (fewer than 30 pixels), those more than a
  // third hidden and those leaving the view are passed over.
  std::vector<TReading> Read(const std::string& page, const TNode* hidden = nullptr) {
    Quiet();
    const QImage screen = test::ScreenOf(*Viewer);
    screen.save(QString::fromStdString(
        (fs::path(TREVONA_TEST_OUTPUT) / ("label_contrast_" + Scheme + "_" + page + ".png")).string()));
    std::vector<const TSpaceText*> labels;
    Gather(Form->View3D().Scene.Root(), labels);
    const TViewCamera eye = Viewer->ViewCamera();
    const int w = Viewer->width(), h = Viewer->height();
    std::vector<TReading> readings;
    for (const TSpaceText* label : labels) {
      if (label == hidden) continue;
      const TScreenBox box = test::Project(eye, label->WorldBounds(false), w, h);
      if (box.Empty() || !box.Inside(w, h)) continue;
      TScreenBox own;
      int found = 0, all = 0;
      for (int y = std::max(0, int(box.Top) - 1); y < std::min(h, int(box.Bottom) + 2); ++y)
        for (int x = std::max(0, int(box.Left) - 1); x < std::min(w, int(box.Right) + 2); ++x, ++all) {
          const auto hit = Viewer->PickAt(x, y);
          if (hit && hit->Node == label) own.Add(x, y), ++found;
        }
      // A label mostly behind a table leg is a matter of where it stands,
      // not of its colours.
      if (found < 30 || found * 3 < all * 2) continue;
      std::vector<double> around;
      for (int y = int(own.Top) - 7; y <= int(own.Bottom) + 7; ++y)
        for (int x = int(own.Left) - 7; x <= int(own.Right) + 7; ++x) {
          if (x < 0 || y < 0 || x >= screen.width() || y >= screen.height()) continue;
          if (x > own.Left - 4 && x < own.Right + 4 && y > own.Top - 4 && y < own.Bottom + 4) continue;
          around.push_back(Luminance(screen.pixel(x, y)));
        }
      if (around.empty()) continue;
      std::nth_element(around.begin(), around.begin() + std::ptrdiff_t(around.size() / 2), around.end());
      const double behind = around[around.size() / 2];
      std::vector<double> contrasts;
      for (int y = std::max(0, int(own.Top) - 2); y <= std::min(screen.height() - 1, int(own.Bottom) + 2); ++y)
        for (int x = std::max(0, int(own.Left) - 2); x <= std::min(screen.width() - 1, int(own.Right) + 2); ++x)
          contrasts.push_back(Contrast(Luminance(screen.pixel(x, y)), behind));
      std::sort(contrasts.begin(), contrasts.end());
      readings.push_back({label->Text, contrasts[contrasts.size() * 19 / 20], behind});
    }
    std::ostringstream line;
    double least = 21;
    for (const TReading& r : readings) least = std::min(least, r.Contrast);
    line << "contrast " << Scheme << " " << page << ": " << readings.size() << " labels, least " << least << " (";
    for (const TReading& r : readings) line << " \"" << r.Text << "\" " << r.Contrast;
    line << " )";
    std::cout << line.str() << std::endl;
    return readings;
  }
  static void Gather(const TNode& node, std::vector<const TSpaceText*>& out) {
    if (!node.Visible) return;
    if (node.Kind() == TNodeKind::SpaceText && !static_cast<const TSpaceText&>(node).Text.empty())
      out.push_back(static_cast<const TSpaceText*>(&node));
    for (const auto& child : node.Children()) Gather(*child, out);
  }
  // Every label read on the page at least 4.5:1; `least` the labels a page
  // shows at least.
  void ExpectReadable(const std::string& page, std::size_t least, const TNode* hidden = nullptr) {
    const std::vector<TReading> readings = Read(page, hidden);
    EXPECT_GE(readings.size(), least) << Scheme << " " << page;
    for (const TReading& r : readings)
      EXPECT_GE(r.Contrast, 4.5) << Scheme << " " << page << " \"" << r.Text << "\" over luminance " << r.Behind;
  }

  TGLViewer* Viewer = nullptr;
  std::string Scheme;
};

// The cabinet with a mullion: its dimensions, the parts' sizes and the two
// section names, the chosen one red.
TEST_P(LabelContrast, CabinetLabelsRead) {
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarB"));
  ASSERT_NO_FATAL_FAILURE(Click("AddMullion"));
  ASSERT_TRUE(Form->View3D().Cab.SectTextA->IsShown());
  ExpectReadable("cabinet", 3);
}

// Three cabinets, a table, a chair and a fridge: the room's size, the wall
// names, the cabinets' and furnishings' texts, then the floor plan.
TEST_P(LabelContrast, RoomAndFloorPlanLabelsRead) {
  ASSERT_NO_FATAL_FAILURE(FurnishedKitchen());
  // The chair's height stands behind a leg of the table, which the press
  // (through the table's model) does not find: it is left out here.
  ExpectReadable("room", 8, Form->RoomScene().FurnishSlots[1].FHTText);
  ASSERT_NO_FATAL_FAILURE(Click("FloorPlanCreator"));
  ExpectReadable("plan", 4);
}

INSTANTIATE_TEST_SUITE_P(Schemes, LabelContrast, ::testing::Range(0, 5));

}  // namespace
}  // namespace trevona
