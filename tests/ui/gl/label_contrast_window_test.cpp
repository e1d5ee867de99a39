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
#include "platform/Image.h"
#include "platform/qt/GLViewer.h"
#include "platform/scene/Scene.h"
#include "room/RoomScene.h"
#include "skin/SkinScheme.h"
#include "support/ByHand.h"
#include "ui/ViewCommands.h"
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
//
// A ring of the letters' own colour around them joins them into a box and
// fills the holes of small figures ("5 1/2" reads "512"): the share of the
// label's pixels (as above) in its letters' colour, black or white, stays
// below what the letters with such a ring cover.
struct TReading {
  std::string Text;
  double Contrast = 0;
  double Behind = 0;  // the luminance around it
  double Ink = 0;     // the share of its pixels in the letters' colour (0 when neither black nor white)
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
      std::vector<QPoint> at;
      for (int y = std::max(0, int(box.Top) - 1); y < std::min(h, int(box.Bottom) + 2); ++y)
        for (int x = std::max(0, int(box.Left) - 1); x < std::min(w, int(box.Right) + 2); ++x) at.push_back({x, y});
      const auto hits = Viewer->PickEach(at);
      const int all = int(at.size());
      int found = 0;
      for (std::size_t i = 0; i < at.size(); ++i)
        if (hits[i] && hits[i]->Node == label) own.Add(at[i].x(), at[i].y()), ++found;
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
      int black = 0, white = 0;
      for (int y = std::max(0, int(own.Top) - 2); y <= std::min(screen.height() - 1, int(own.Bottom) + 2); ++y)
        for (int x = std::max(0, int(own.Left) - 2); x <= std::min(screen.width() - 1, int(own.Right) + 2); ++x) {
          const double l = Luminance(screen.pixel(x, y));
          contrasts.push_back(Contrast(l, behind));
          black += l < 0.01;
          white += l > 0.9;
        }
      std::sort(contrasts.begin(), contrasts.end());
      const int letters = LettersColour(*label);
      readings.push_back({label->Text, contrasts[contrasts.size() * 19 / 20], behind,
                          letters < 0 ? 0.0 : double(letters == 0 ? black : white) / double(contrasts.size())});
    }
    std::ostringstream line;
    double least = 21;
    for (const TReading& r : readings) least = std::min(least, r.Contrast);
    line << "contrast " << Scheme << " " << page << ": " << readings.size() << " labels, least " << least << " (";
    for (const TReading& r : readings) line << " \"" << r.Text << "\" " << r.Contrast << " ink " << r.Ink;
    line << " )";
    std::cout << line.str() << std::endl;
    return readings;
  }
  // The colour of the label's letters, from their picture or their own
  // colour: 0 black, 1 white, -1 neither.
  static int LettersColour(const TSpaceText& label) {
    const TMaterial& m = label.Material;
    float rgb[3] = {m.Front.Diffuse.r + m.Front.Emission.r, m.Front.Diffuse.g + m.Front.Emission.g,
                    m.Front.Diffuse.b + m.Front.Emission.b};
    if (m.Texture.Enabled && m.Texture.Image) {
      const auto* image = static_cast<const TImage*>(m.Texture.Image.get());
      if (!image || image->Pixels.size() < 3) return -1;
      for (int c = 0; c < 3; ++c) rgb[c] = image->Pixels[std::size_t(c)] / 255.f;
    }
    const float least = std::min({rgb[0], rgb[1], rgb[2]}), most = std::max({rgb[0], rgb[1], rgb[2]});
    return most < 0.1f ? 0 : least > 0.9f ? 1 : -1;
  }
  static void Gather(const TNode& node, std::vector<const TSpaceText*>& out) {
    if (!node.Visible) return;
    if (node.Kind() == TNodeKind::SpaceText && !static_cast<const TSpaceText&>(node).Text.empty())
      out.push_back(static_cast<const TSpaceText*>(&node));
    for (const auto& child : node.Children()) Gather(*child, out);
  }
  // Every label read on the page at least 4.5:1; `least` the labels a page
  // shows at least.
  std::vector<TReading> ExpectReadable(const std::string& page, std::size_t least, const TNode* hidden = nullptr) {
    const std::vector<TReading> readings = Read(page, hidden);
    EXPECT_GE(readings.size(), least) << Scheme << " " << page;
    for (const TReading& r : readings)
      EXPECT_GE(r.Contrast, 4.5) << Scheme << " " << page << " \"" << r.Text << "\" over luminance " << r.Behind;
    return readings;
  }
  // Every black or white label's letters stand without a ring of their own
  // colour.
  void ExpectOpenLetters(const std::string& page, const std::vector<TReading>& readings) {
    for (const TReading& r : readings)
      EXPECT_LT(r.Ink, kInkWithRing) << Scheme << " " << page << " \"" << r.Text << "\"";
  }
  static constexpr double kInkWithRing = 0.22;

  TGLViewer* Viewer = nullptr;
  std::string Scheme;
};

// The cabinet with a mullion: its dimensions, the parts' sizes and the two
// section names, the chosen one red.
TEST_P(LabelContrast, CabinetLabelsRead) {
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarB"));
  ASSERT_NO_FATAL_FAILURE(Click("AddMullion"));
  ASSERT_TRUE(Form->View3D().Cab.SectTextA->IsShown());
  ExpectOpenLetters("cabinet", ExpectReadable("cabinet", 3));
}

// Views > Shop Drawing, the printable drawing on white: its labels stand on
// the plain page as black figures on white, no black ring making a box of
// each.
TEST_P(LabelContrast, ShopDrawingLabelsAreBlackOnWhite) {
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarB"));
  ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), Form->ViewCommands().ViewAction("ShopDrawing")));
  Quiet();
  ASSERT_TRUE(Form->View3D().ShopDrawing);
  ExpectOpenLetters("shop", ExpectReadable("shop", 3));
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

// Labels a view sees at a grazing angle: their faces turned more than 80
// degrees from the eye. Those standing in the view leave no pixel of pure
// white or black (a ring's colours) where they stand, outside the places
// of the labels that face the eye, as no label stands there to read.
// `least` of them stand in the view.
class EdgeOnLabels : public LabelContrast {
 protected:
  void ExpectNoEdgeOnSliver(const std::string& shot, std::size_t least);
};
void EdgeOnLabels::ExpectNoEdgeOnSliver(const std::string& shot, std::size_t least) {
  const TGLViewer& viewer = *Viewer;
  const QImage screen = test::ScreenOf(viewer);
  screen.save(QString::fromStdString((fs::path(TREVONA_TEST_OUTPUT) / shot).string()));
  std::vector<const TSpaceText*> labels, edgeOn, facing;
  Gather(Form->View3D().Scene.Root(), labels);
  const TViewCamera eye = viewer.ViewCamera();
  const int w = viewer.width(), h = viewer.height();
  for (const TSpaceText* label : labels) {
    const TAffine m = label->WorldMatrix();
    const TVec3d normal = m.ApplyVector({0, 0, 1}), toEye = eye.Position - m.Apply({0, 0, 0});
    const double cosine = std::abs(Dot(normal, toEye)) / (Length(normal) * Length(toEye));
    (cosine < std::cos(80 * M_PI / 180) ? edgeOn : facing).push_back(label);
  }
  std::size_t inView = 0;
  for (const TSpaceText* label : edgeOn) {
    const TScreenBox box = test::Project(eye, label->WorldBounds(false), w, h);
    if (!box.Inside(w, h)) continue;
    ++inView;
    int ring = 0;
    for (int y = int(box.Top) - 2; y <= int(box.Bottom) + 2; ++y)
      for (int x = int(box.Left) - 2; x <= int(box.Right) + 2; ++x) {
        if (x < 0 || y < 0 || x >= screen.width() || y >= screen.height()) continue;
        const bool other = std::any_of(facing.begin(), facing.end(), [&](const TSpaceText* f) {
          const TScreenBox b = test::Project(eye, f->WorldBounds(false), w, h);
          return x >= b.Left - 3 && x <= b.Right + 3 && y >= b.Top - 3 && y <= b.Bottom + 3;
        });
        const QRgb p = screen.pixel(x, y);
        ring += !other && (std::min({qRed(p), qGreen(p), qBlue(p)}) >= 245 || std::max({qRed(p), qGreen(p), qBlue(p)}) <= 10);
      }
    EXPECT_LE(ring, 2) << shot << ": pixels of a ring where \"" << label->Text << "\" (" << label->Name()
                       << ") stands edge on, " << box.Left << "," << box.Top << " " << box.Right << "," << box.Bottom;
  }
  EXPECT_GE(inView, least) << shot;
}

// The Cabinet page as it opens sees the section's width label edge on, and
// after a person drags the view a little to the side at a grazing angle.
TEST_P(EdgeOnLabels, ALabelSeenEdgeOnLeavesNoSliver) {
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarB"));
  Quiet();
  ExpectNoEdgeOnSliver("label_edge_on_cabinet.png", 1);
  const QPoint from = Viewer->rect().center(), to = from + QPoint(6, 0);
  QTest::mousePress(Viewer, Qt::LeftButton, {}, from);
  QTest::mouseMove(Viewer, to);
  QTest::mouseRelease(Viewer, Qt::LeftButton, {}, to);
  Quiet();
  ExpectNoEdgeOnSliver("label_edge_on_cabinet_turned.png", 1);
}
INSTANTIATE_TEST_SUITE_P(FirstScheme, EdgeOnLabels, ::testing::Values(0));

}  // namespace
}  // namespace trevona
