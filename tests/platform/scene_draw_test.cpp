// What a frame draws, gathered from the scene without a display, and the
// camera arithmetic that picking shares with the renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/render/SceneDraw.h"
#include "platform/render/ViewCamera.h"

namespace trevona {
namespace {

using namespace scene;

TEST(SceneDraw, GathersShownShapesWithTheirWorldFramesAndCachesTheirMeshes) {
  TScene s;
  TGroup& cabinet = s.Root().AddChild<TGroup>("Cabinet");
  cabinet.SetPosition(200, 0, 0);
  cabinet.Scale = {0.5f, 0.5f, 0.5f};
  TCube& side = cabinet.AddCube("LSide");
  side.CubeWidth = 24, side.CubeHeight = 30, side.CubeDepth = 0.75f;
  side.SetPosition(0, 0, 10);
  TGroup& hidden = cabinet.AddChild<TGroup>("Drawers");
  hidden.Visible = false;
  hidden.AddCube("Face1A");
  TCube& glass = cabinet.AddCube("Glass");
  glass.Material.Blending = TBlending::Transparency;
  TProxy& proxy = s.Root().AddChild<TProxy>("FurnishMonitor");
  proxy.SetMaster(&side);
  proxy.SetPosition(0, 50, 0);
  TGrid& grid = s.Root().AddChild<TGrid>("FrontGrid");
  grid.XRange = {0, 24, 12};
  grid.YRange = {0, 12, 12};
  TLight& on = s.Root().AddChild<TLight>("GLLightSource1");
  on.SetPosition(1, 2, 3);
  s.Root().AddChild<TLight>("GLLightSource3").Shining = false;
  s.Root().AddChild<TCamera>("CabinetCamera");

  TSceneMeshCache cache;
  TDrawList list;
  CollectDrawList(s.Root(), cache, list);
  ASSERT_EQ(list.Items.size(), 4u);  // side, glass, proxy, grid; nothing of the hidden group
  EXPECT_EQ(list.Items[0].Node, &side);
  EXPECT_EQ(list.Items[1].Node, &glass);
  EXPECT_TRUE(list.Items[1].Transparent);
  EXPECT_FALSE(list.Items[0].Transparent);
  EXPECT_EQ(list.Items[2].Mesh, list.Items[0].Mesh);  // the proxy draws its master's shape
  EXPECT_EQ(list.Items[2].Material, &side.Material);
  EXPECT_TRUE(list.Items[3].Lines);
  // The side's world frame: parent scale and position applied once.
  const auto& m = list.Items[0].World;
  EXPECT_FLOAT_EQ(m[12], 200);
  EXPECT_FLOAT_EQ(m[14], 5);
  EXPECT_FLOAT_EQ(m[0], 0.5f);
  ASSERT_EQ(list.Lights.size(), 1u);
  EXPECT_DOUBLE_EQ(list.Lights[0].Position.z, 3);

  // A second frame builds nothing; a resized part builds one mesh; a
  // deleted part's mesh is dropped at the sweep.
  cache.Sweep();
  const std::size_t builds = cache.BuildCount();
  CollectDrawList(s.Root(), cache, list);
  EXPECT_EQ(cache.BuildCount(), builds);
  side.CubeHeight = 31;
  side.SetPosition(0, 1, 10);
  CollectDrawList(s.Root(), cache, list);
  EXPECT_EQ(cache.BuildCount(), builds + 1);
  cache.Sweep();
  const std::size_t size = cache.Size();
  cabinet.DeleteChild(&glass);
  CollectDrawList(s.Root(), cache, list);
  cache.Sweep();
  EXPECT_EQ(cache.Size(), size - 1);
}

TEST(SceneDraw, AProxyOfAHiddenGroupDrawsItsShownPartsInTheProxysFrame) {
  TScene s;
  TGroup& master = s.Root().AddChild<TGroup>("Fridge");
  master.Visible = false;
  TCube& box = master.AddCube("FBoxA");
  TCube& door = box.AddCube("FDoorA");
  door.SetPosition(0, 10, 0);
  box.AddCube("FHidden").Visible = false;
  TProxy& a = s.Root().AddChild<TProxy>("Furnish1");
  a.SetMaster(&master);
  a.SetPosition(100, 0, 0);
  TSceneMeshCache cache;
  TDrawList list;
  CollectDrawList(s.Root(), cache, list);
  ASSERT_EQ(list.Items.size(), 2u);  // box and door; the master itself is hidden
  EXPECT_EQ(list.Items[0].Node, &box);
  EXPECT_EQ(list.Items[1].Node, &door);
  EXPECT_FLOAT_EQ(list.Items[0].World[12], 100);
  EXPECT_FLOAT_EQ(list.Items[1].World[12], 100);
  EXPECT_FLOAT_EQ(list.Items[1].World[13], 10);
  // A master holding a proxy of itself is drawn a few times, not forever.
  TProxy& inner = master.AddChild<TProxy>("Loop");
  inner.SetMaster(&master);
  CollectDrawList(s.Root(), cache, list);
  EXPECT_GT(list.Items.size(), 2u);
  EXPECT_LT(list.Items.size(), 20u);
}

TEST(ViewCamera, PixelsAndRaysAgree) {
  TViewCamera cam;
  cam.Position = {203.5, 1.5, 0};
  cam.Target = {200, 0, 0};
  cam.FocalLength = 88;
  // The target sits in the middle of the view.
  double x, y;
  ASSERT_TRUE(cam.ProjectToPixel(cam.Target, 640, 480, x, y));
  EXPECT_NEAR(x, 320, 1e-6);
  EXPECT_NEAR(y, 240, 1e-6);
  // A ray through any pixel projects back onto that pixel.
  for (auto [px, py] : {std::pair{10.0, 20.0}, {600.0, 470.0}, {320.0, 5.0}}) {
    const TRay ray = cam.RayThroughPixel(px, py, 640, 480);
    ASSERT_TRUE(cam.ProjectToPixel(ray.Origin + ray.Direction * 3, 640, 480, x, y));
    EXPECT_NEAR(x, px, 1e-6);
    EXPECT_NEAR(y, py, 1e-6);
  }
  // +Z is on the left of a camera looking down -X; behind the eye is no pixel.
  ASSERT_TRUE(cam.ProjectToPixel({200, 0, 0.5}, 640, 480, x, y));
  EXPECT_LT(x, 320);
  EXPECT_FALSE(cam.ProjectToPixel({210, 0, 0}, 640, 480, x, y));
  // A longer focal length narrows the view: the same point lands nearer the edge.
  cam.FocalLength = 176;
  double x2, y2;
  ASSERT_TRUE(cam.ProjectToPixel({200, 0, 0.5}, 640, 480, x2, y2));
  EXPECT_NEAR(320 - x2, 2 * (320 - x), 1e-6);
  // The projection matrix agrees with the pixel arithmetic.
  const TMat4 clip = cam.ProjectionMatrix(640, 480) * cam.ViewMatrix();
  const TVec3d p{200, 0.3, 0.5};
  const auto& M = clip.M;
  const double cx = M[0] * p.x + M[4] * p.y + M[8] * p.z + M[12];
  const double cw = M[3] * p.x + M[7] * p.y + M[11] * p.z + M[15];
  ASSERT_TRUE(cam.ProjectToPixel(p, 640, 480, x, y));
  EXPECT_NEAR((cx / cw + 1) / 2 * 640, x, 1e-6);
}

// The focal length is millimetres on the screen: at distance d one scene
// unit spans 2 x F x dpi / (25.4 x d) pixels in any size of view, and the
// near plane sits where the view spans its sides over the larger one.
TEST(ViewCamera, AUnitSpansTheSamePixelsInEveryViewSize) {
  TViewCamera cam;
  cam.Position = {3.5, 0, 0};
  cam.Target = {0, 0, 0};
  cam.FocalLength = 85;
  for (double dpi : {96.0, 144.0})
    for (auto [w, h] : {std::pair{800, 600}, {300, 500}, {200, 160}}) {
      cam.Dpi = dpi;
      double x0, y0, x1, y1;
      // One unit across at 6.3125 units away (the far wall of the room).
      ASSERT_TRUE(cam.ProjectToPixel({-2.8125, 0, 0.5}, w, h, x0, y0));
      ASSERT_TRUE(cam.ProjectToPixel({-2.8125, 1, -0.5}, w, h, x1, y1));
      const double expected = 2 * 85 * dpi / (25.4 * 6.3125);
      EXPECT_NEAR(x1 - x0, expected, 1e-6) << w << "x" << h;
      EXPECT_NEAR(y0 - y1, expected, 1e-6) << w << "x" << h;
      const double n = cam.NearPlane(w, h);
      EXPECT_NEAR(n, 85 * 2 * dpi / (25.4 * std::max(w, h)), 1e-9);
      double hw, hh;
      cam.HalfExtents(w, h, hw, hh);
      EXPECT_NEAR(2 * hw * n, double(w) / std::max(w, h), 1e-9);
      EXPECT_NEAR(2 * hh * n, double(h) / std::max(w, h), 1e-9);
    }
  // The scene's own cameras follow the same rule on a standard screen.
  scene::TScene s;
  scene::TCamera& node = s.Root().AddChild<scene::TCamera>("Cam");
  node.FocalLength = 85;
  const auto f = node.Frustum(800, 600);
  EXPECT_NEAR(f.Near, 85 * 2 * 96 / (25.4 * 800), 1e-9);
  EXPECT_NEAR(f.Right - f.Left, 1.0, 1e-9);
  EXPECT_NEAR(f.Top - f.Bottom, 0.75, 1e-9);
}

// Over any background some ink a text is drawn with stands at least 4.5:1
// from it: the letters, their ring, or the outer ring where one is drawn.
// Letters meant black or white (a picture's 16/255 black, 245/255 white)
// are drawn plain so, with no outer ring of their own colour.
TEST(SceneDraw, ATextsInksReadOverEveryBackground) {
  const struct {
    TColor Fill;
    bool Plain;  // drawn plain black or white, no outer ring
  } fills[] = {{{0, 0, 0, 1}, true},          {{1, 1, 1, 1}, true},        {{16 / 255.f, 16 / 255.f, 16 / 255.f, 1}, true},
               {{0.96f, 0.96f, 0.96f, 1}, true}, {{0.78f, 0.12f, 0.12f, 1}, false}, {{0.5f, 0.5f, 0.5f, 1}, false},
               {{0.2f, 0.4f, 0.9f, 1}, false}};
  for (const auto& f : fills) {
    const TTextInks inks = TextInks(f.Fill);
    EXPECT_EQ(!inks.OuterRing, f.Plain) << f.Fill.r << " " << f.Fill.g << " " << f.Fill.b;
    for (int step = 0; step <= 1000; ++step) {
      const double behind = step / 1000.0;
      double best = std::max(ContrastRatio(RelativeLuminance(inks.Fill), behind),
                             ContrastRatio(RelativeLuminance(inks.Inner), behind));
      if (inks.OuterRing) best = std::max(best, ContrastRatio(RelativeLuminance(inks.Outer), behind));
      ASSERT_GE(best, 4.5) << f.Fill.r << " " << f.Fill.g << " " << f.Fill.b << " over " << behind;
    }
  }
}

// A text is passed over only when its face is turned nearly edge on to the
// eye.
TEST(SceneDraw, ATextSeenNearlyEdgeOnIsPassedOver) {
  TDrawItem item;
  item.World = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // its face towards +Z
  item.Centre = {0, 0, 0};
  for (auto [degrees, edgeOn] : {std::pair{0.0, false}, {60.0, false}, {75.0, false}, {80.0, true}, {90.0, true},
                                 {100.0, true}, {180.0, false}}) {
    const double a = degrees * M_PI / 180;
    EXPECT_EQ(TextSeenEdgeOn(item, {10 * std::sin(a), 0, 10 * std::cos(a)}), edgeOn) << degrees;
  }
}

// A text is passed over while its line stands fewer than 6 pixels high on
// a 96 dpi screen, measured through the camera on the view's size: a 1 in.
// line, upright or leaning back from the eye, at several distances, and on
// a screen of twice the pixels to the inch, where the same text needs twice
// the pixels.
TEST(SceneDraw, ATextTooSmallOnTheScreenToReadIsPassedOver) {
  TViewCamera eye;
  eye.Position = {0, 0, 0};
  eye.Target = {0, 0, -1};
  eye.FocalLength = 50;
  // One unit at distance d spans 2 x 50 x 96 / (25.4 x d) pixels: 6 pixels
  // at about 63 units.
  const double sixAt = 2 * 50 * 96 / (25.4 * 6);
  const struct {
    double Distance, LeanDegrees, Dpi;
    bool TooSmall;
  } cases[] = {{20, 0, 96, false},         {sixAt * 0.95, 0, 96, false}, {sixAt * 1.05, 0, 96, true},
               {200, 0, 96, true},         {sixAt * 0.6, 30, 96, false}, {sixAt * 0.6, 60, 96, true},
               {sixAt * 0.95, 0, 192, false}, {sixAt * 1.05, 0, 192, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Distance) + " units, leaning " + std::to_string(c.LeanDegrees) + ", " +
                 std::to_string(c.Dpi) + " dpi");
    eye.Dpi = c.Dpi;
    const double a = c.LeanDegrees * M_PI / 180;
    TDrawItem item;
    // Its up turned back from the eye about X by the lean; its face still
    // towards the eye (+Z).
    item.World = {1, 0, 0, 0, 0, float(std::cos(a)), float(-std::sin(a)), 0, 0, float(std::sin(a)),
                  float(std::cos(a)), 0, 0, 0, float(-c.Distance), 1};
    item.Centre = {0, 0, -c.Distance};
    item.Text = true;
    item.TextHeight = 1;
    EXPECT_EQ(TextTooSmallToRead(item, eye, 800, 600), c.TooSmall) << TextLinePixels(item, eye, 800, 600);
  }
  // Behind the eye nothing is measured, and the text is left to the clipping.
  TDrawItem behind;
  behind.World = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 500, 1};
  behind.Centre = {0, 0, 500};
  behind.TextHeight = 1;
  EXPECT_FALSE(TextTooSmallToRead(behind, eye, 800, 600));
}

}  // namespace
}  // namespace trevona
