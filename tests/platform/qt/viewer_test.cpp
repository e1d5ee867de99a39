// Draws small scenes with OpenGL (Mesa, each case on an X server of its own:
// support/run-on-xvfb.sh) and checks the pixels of the frames.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QMouseEvent>
#include <unistd.h>

#include "platform/Image.h"
#include "platform/qt/GLViewer.h"
#include "platform/render/MaterialImage.h"
#include "support/App.h"
#include "support/WaitUntil.h"

namespace trevona {
namespace {

using namespace scene;
namespace fs = std::filesystem;

using test::App;

// Shows the view and runs the event loop until it has drawn a new frame
// and put every frame it drew on the screen.
void Settle(TGLViewer& view) {
  const std::size_t drawn = view.FrameCount();
  view.show();
  EXPECT_TRUE(test::WaitUntil([&] { return view.FrameCount() > drawn && view.PresentedFrame() == view.FrameCount(); }))
      << "the view drew no frame";
}

struct Rgb {
  int R, G, B;
};
Rgb At(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return {qRed(p), qGreen(p), qBlue(p)};
}

// A stand-in for a cabinet: a box 34.5 high, 24 deep and 30 wide, seen from
// the front as the cabinet camera sees it.
class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    Dir = fs::temp_directory_path() / ("trevona-viewer-" + std::to_string(::getpid()));
    fs::create_directories(Dir);
    ASSERT_TRUE(WriteJpegFile(*MakeSolidImage(32, 32, 190, 130, 70), Dir / "Oak.jpg"));
    ASSERT_TRUE(WriteJpegFile(*MakeSolidImage(32, 32, 240, 240, 240), Dir / "White.jpg"));
    Cabinet = &Scene.Root().AddChild<TGroup>("Cabinet");
    Box = &Cabinet->AddCube("Box");
    Box->CubeWidth = 30, Box->CubeHeight = 34.5f, Box->CubeDepth = 24;
    Box->SetOrientation({1, 0, 0}, {0, 1, 0});  // depth along X, the front faces +X
    Wood(*Box);
    Camera = &Scene.Root().AddChild<TCamera>("CabinetCamera");
    Camera->SetPosition(203.5, 1.5, 0);
    Camera->SetTarget(Cabinet);
    Camera->FocalLength = 88;
    Light = &Camera->AddChild<TLight>("GLLightSource1");
  }
  void TearDown() override { fs::remove_all(Dir); }

  void Wood(TNode& node) {
    node.Material.Texture.Enabled = true;
    node.Material.Texture.Mode = TTextureMode::Modulate;
    node.Material.Front.Diffuse = node.Material.Back.Diffuse = {1, 1, 1, 1};
    LoadMaterialImage(node.Material, Dir / "Oak.jpg", Cache);
  }

  fs::path Dir;
  TImageCache Cache;
  TScene Scene;
  TGroup* Cabinet = nullptr;
  TCube* Box = nullptr;
  TCamera* Camera = nullptr;
  TLight* Light = nullptr;
};

bool IsWood(Rgb c) { return c.R > c.G + 20 && c.G > c.B + 20 && c.R > 80; }

TEST_F(ViewerTest, DrawsTheTexturedBoxInTheMiddleAgainstTheBackground) {
  TGLViewer viewer;
  viewer.resize(400, 300);
  viewer.SetScene(&Scene);
  viewer.SetCamera(Camera);
  viewer.SetBackground(QColor(20, 40, 160));
  QImage captured;
  int posts = 0;
  viewer.OnPostRender = [&] {
    ++posts;
    captured = viewer.SnapshotFrame();
  };
  Settle(viewer);
  ASSERT_GT(posts, 0);
  ASSERT_EQ(captured.size(), QSize(400, 300));
  captured.save(QString::fromStdString((fs::path(TREVONA_TEST_OUTPUT) / "viewer_box.png").string()));
  const Rgb centre = At(captured, 200, 150), corner = At(captured, 5, 5);
  EXPECT_TRUE(IsWood(centre)) << centre.R << "," << centre.G << "," << centre.B;
  EXPECT_EQ(corner.R, 20);
  EXPECT_EQ(corner.B, 160);
  // The box's front edges land where the picking arithmetic projects them.
  const TViewCamera eye = viewer.ViewCamera();
  double x, top, bottom, left, right, y;
  ASSERT_TRUE(eye.ProjectToPixel({12, 17.25, 0}, 400, 300, x, top));
  ASSERT_TRUE(eye.ProjectToPixel({12, -17.25, 0}, 400, 300, x, bottom));
  ASSERT_TRUE(eye.ProjectToPixel({12, 0, 15}, 400, 300, left, y));
  ASSERT_TRUE(eye.ProjectToPixel({12, 0, -15}, 400, 300, right, y));
  EXPECT_LT(left, right);  // +Z is the cabinet's left as seen from the front
  EXPECT_GT(bottom - top, 40);
  EXPECT_TRUE(IsWood(At(captured, 200, int(top) + 3)));
  EXPECT_TRUE(IsWood(At(captured, 200, int(bottom) - 3)));
  EXPECT_TRUE(IsWood(At(captured, int(left) + 3, 150)));
  EXPECT_TRUE(IsWood(At(captured, int(right) - 3, 150)));
  EXPECT_EQ(At(captured, 200, int(top) - 6).B, 160);  // above the top face
  EXPECT_EQ(At(captured, int(left) - 3, 150).B, 160);
  EXPECT_EQ(At(captured, int(right) + 3, 150).B, 160);
  // A grab outside the drawing matches the frame the hook saw.
  EXPECT_EQ(viewer.SnapshotFrame().convertToFormat(QImage::Format_RGB32).pixel(200, 150), captured.pixel(200, 150));

  // Picking at the centre finds the box.
  auto hit = viewer.PickAt(200, 150);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Node, Box);
  EXPECT_FALSE(viewer.PickAt(5, 5));
}

TEST_F(ViewerTest, SharedPicturesAreUploadedOnceAndLinesAndDecalsDrawAsAsked) {
  // Ten more boxes share the oak picture; one shows another picture.
  for (int i = 0; i < 10; ++i) {
    TCube& c = Cabinet->AddCube("Shelf" + std::to_string(i));
    c.CubeWidth = 28, c.CubeHeight = 0.75f, c.CubeDepth = 20;
    c.SetPosition(13, -15 + 3 * i, 0);
    c.Material = Box->Material;
  }
  TCube& white = Cabinet->AddCube("WhiteBox");
  white.SetPosition(15, 25, 0);
  white.CubeWidth = white.CubeHeight = white.CubeDepth = 4;
  white.Material = Box->Material;
  LoadMaterialImage(white.Material, Dir / "White.jpg", Cache);
  EXPECT_EQ(Cache.DecodeCount(), 2u);

  TGLViewer viewer;
  viewer.resize(300, 300);
  viewer.SetScene(&Scene);
  viewer.SetCamera(Camera);
  viewer.SetBackground(Qt::black);
  Settle(viewer);
  viewer.update();
  Settle(viewer);
  EXPECT_GE(viewer.FrameCount(), 2u);
  EXPECT_EQ(viewer.Renderer().TextureUploads(), 2u);

  // Lights off: modulated wood goes dark, a decal keeps its picture's colour.
  Light->Shining = false;
  QImage dark = viewer.SnapshotFrame();
  Box->Material.Texture.Mode = TTextureMode::Decal;
  for (int i = 0; i < 10; ++i) Scene.Find("Shelf" + std::to_string(i))->Visible = false;
  QImage decal = viewer.SnapshotFrame();
  const Rgb d = At(dark, 150, 150), e = At(decal, 150, 150);
  EXPECT_LT(d.R, 100) << d.R;
  EXPECT_NEAR(e.R, 190, 12);
  EXPECT_NEAR(e.G, 130, 12);

  // Line mode draws edges only: the middle of the face shows the background.
  Light->Shining = true;
  Box->Material.PolygonMode = TPolygonMode::Lines;
  QImage lines = viewer.SnapshotFrame();
  EXPECT_EQ(At(lines, 150, 150).R, 0);

  // A half-transparent white pane in front of the box mixes the colours,
  // whatever the order of the objects.
  Box->Material.PolygonMode = TPolygonMode::Fill;
  TCube& pane = Scene.Root().AddCube("Pane");
  pane.SetOrientation({1, 0, 0}, {0, 1, 0});
  pane.SetPosition(20, 0, 0);
  pane.CubeWidth = pane.CubeHeight = 10, pane.CubeDepth = 0.1f;
  pane.Material.Front.Diffuse = pane.Material.Back.Diffuse = {1, 1, 1, 0.5f};
  pane.Material.Front.Emission = {1, 1, 1, 1};
  pane.Material.Blending = TBlending::Transparency;
  QImage glass = viewer.SnapshotFrame();
  const Rgb g = At(glass, 150, 150);
  EXPECT_GT(g.B, e.B + 40);  // lighter than the wood
  EXPECT_LT(g.B, 250);       // but not plain white
}

TEST_F(ViewerTest, TwoViewersShareOneSceneWithTheirOwnCameraAndBackground) {
  TCamera& small = Scene.Root().AddChild<TCamera>("SmallCabCamera");
  small.SetPosition(0, 300, 1);
  small.SetTarget(Cabinet);
  small.FocalLength = 50;
  small.AddChild<TLight>("SmallLight");
  TGLViewer main, second;
  for (TGLViewer* v : {&main, &second}) {
    v->resize(200, 200);
    v->SetScene(&Scene);
  }
  main.SetCamera(Camera);
  second.SetCamera(&small);
  main.SetBackground(Qt::red);
  second.SetBackground(Qt::green);
  second.setEnabled(false);
  Settle(main);
  Settle(second);
  const QImage a = main.SnapshotFrame(), b = second.SnapshotFrame();
  EXPECT_EQ(At(a, 2, 2).R, 255);
  EXPECT_EQ(At(b, 2, 2).G, 255);
  EXPECT_TRUE(IsWood(At(a, 100, 100)));
  EXPECT_TRUE(IsWood(At(b, 100, 100)));  // seen from above: the top
  // The view from above is narrower: less wood across than from the front.
  int woodA = 0, woodB = 0;
  for (int x = 0; x < 200; ++x) woodA += IsWood(At(a, x, 100)), woodB += IsWood(At(b, x, 100));
  EXPECT_NE(woodA, woodB);
  // A disabled viewer takes no mouse input.
  int presses = 0;
  second.OnMousePress = [&](QMouseEvent*) { ++presses; };
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&second, &press);
  EXPECT_EQ(presses, 0);
}

TEST_F(ViewerTest, TextIsDrawnReadable) {
  TSpaceText& text = Scene.Root().AddChild<TSpaceText>("SectTextA");
  text.Text = "Section A";
  text.TextHeight = 6;
  text.Extrusion = 0.5f;
  text.SetOrientation({1, 0, 0}, {0, 1, 0});
  text.SetPosition(14, 0, 0);
  text.Material.Front.Diffuse = text.Material.Back.Diffuse = {0, 0, 0, 1};
  Box->Visible = false;
  TGLViewer viewer;
  viewer.resize(400, 300);
  viewer.SetScene(&Scene);
  viewer.SetCamera(Camera);
  viewer.SetBackground(Qt::white);
  Settle(viewer);
  const QImage frame = viewer.SnapshotFrame();
  frame.save(QString::fromStdString((fs::path(TREVONA_TEST_OUTPUT) / "viewer_text.png").string()));
  // Dark glyph pixels, centred: some on both halves of the frame. The
  // threshold leaves room for whichever sans-serif face the machine has.
  int left = 0, right = 0;
  for (int y = 100; y < 200; ++y)
    for (int x = 0; x < 400; ++x)
      if (qRed(frame.pixel(x, y)) < 100) (x < 200 ? left : right)++;
  EXPECT_GT(left, 80);
  EXPECT_GT(right, 80);
}

// A white label on the wood of a dimly lit box: its letters keep their
// picture's white (no light dims a text), and a black ring runs around them
// where the wood alone would hide them.
TEST_F(ViewerTest, TextKeepsItsColourUnlitWithARingAroundIt) {
  Light->Diffuse = {0.3f, 0.3f, 0.3f, 1};
  Light->Ambient = {0, 0, 0, 1};
  TSpaceText& text = Scene.Root().AddChild<TSpaceText>("Label");
  text.Text = "30";
  text.TextHeight = 8;
  text.Bold = true;
  text.HorizontalAlign = THorizontalAlign::Centre;
  text.VerticalAlign = TVerticalAlign::Centre;
  text.SetOrientation({1, 0, 0}, {0, 1, 0});
  text.SetPosition(12.1, 0, 0);
  text.Material.Texture.Enabled = true;
  text.Material.Texture.Mode = TTextureMode::Modulate;
  LoadMaterialImage(text.Material, Dir / "White.jpg", Cache);
  TGLViewer viewer;
  viewer.resize(400, 300);
  viewer.SetScene(&Scene);
  viewer.SetCamera(Camera);
  viewer.SetBackground(Qt::white);
  Settle(viewer);
  const QImage frame = viewer.SnapshotFrame();
  frame.save(QString::fromStdString((fs::path(TREVONA_TEST_OUTPUT) / "viewer_text_ring.png").string()));
  const TViewCamera eye = viewer.ViewCamera();
  double left, right, top, bottom, x, y;
  ASSERT_TRUE(eye.ProjectToPixel({12.1, 4, 0}, 400, 300, x, top));
  ASSERT_TRUE(eye.ProjectToPixel({12.1, -4, 0}, 400, 300, x, bottom));
  ASSERT_TRUE(eye.ProjectToPixel({12.1, 0, 5}, 400, 300, left, y));
  ASSERT_TRUE(eye.ProjectToPixel({12.1, 0, -5}, 400, 300, right, y));
  int white = 0, black = 0;
  for (int py = int(top); py <= int(bottom); ++py)
    for (int px = int(left); px <= int(right); ++px) {
      const Rgb c = At(frame, px, py);
      white += std::min({c.R, c.G, c.B}) >= 228;
      black += std::max({c.R, c.G, c.B}) <= 24;
    }
  EXPECT_GE(white, 40);
  EXPECT_GE(black, 40);
}

TEST(ViewerShapes, EveryKindOfShapeDraws) {
  App();
  TScene scene;
  TCamera& camera = scene.Root().AddChild<TCamera>("Camera");
  camera.SetPosition(0, 0, 30);
  camera.SetOrientation({0, 0, -1}, {0, 1, 0});  // no target: it looks along its direction
  camera.FocalLength = 50;
  camera.AddChild<TLight>("Light");
  TGroup& shapes = scene.Root().AddChild<TGroup>("Shapes");
  std::vector<TNode*> nodes;
  auto add = [&](TNode& n) {
    n.Visible = false;
    n.Material.Front.Diffuse = n.Material.Back.Diffuse = {0.9f, 0.2f, 0.2f, 1};
    nodes.push_back(&n);
    return &n;
  };
  add(shapes.AddCube("Cube"))->Scale = {3, 3, 3};
  auto* x = static_cast<TExtrusionSolid*>(add(shapes.AddChild<TExtrusionSolid>("Extrusion")));
  for (int i = 0; i < 4; ++i) x->SetNode(0, i, i == 1 || i == 2 ? 3 : -3, i >= 2 ? 3 : -3);
  auto* arrow = static_cast<TArrowLine*>(add(shapes.AddChild<TArrowLine>("Arrow")));
  arrow->Height = 6, arrow->TopRadius = arrow->BottomRadius = 0.5f;
  arrow->SetOrientation({1, 0, 0}, {0, 1, 0});
  auto* text = static_cast<TSpaceText*>(add(shapes.AddChild<TSpaceText>("Text")));
  text->Text = "H";
  text->TextHeight = 5;
  auto* plane = static_cast<TPlane*>(add(shapes.AddChild<TPlane>("Plane")));
  plane->Width = plane->Height = 4;
  auto* grid = static_cast<TGrid*>(add(shapes.AddChild<TGrid>("Grid")));
  grid->XRange = grid->YRange = {-4, 4, 1};
  grid->LineColor = {1, 0, 0, 1};
  add(shapes.AddChild<TCylinder>("Cylinder"))->Scale = {4, 4, 4};
  add(shapes.AddChild<TSphere>("Sphere"))->Scale = {4, 4, 4};
  add(shapes.AddChild<TAnnulus>("Annulus"))->Scale = {4, 4, 4};
  add(shapes.AddChild<TTeapot>("Teapot"))->Scale = {6, 6, 6};
  TCube& master = scene.Root().AddCube("Master");
  master.Visible = false;  // a hidden master still lends its shape
  master.CubeWidth = master.CubeHeight = master.CubeDepth = 3;
  auto* proxy = static_cast<TProxy*>(add(shapes.AddChild<TProxy>("Proxy")));
  proxy->SetMaster(&master);

  TGLViewer viewer;
  viewer.resize(120, 120);
  viewer.SetScene(&scene);
  viewer.SetCamera(&camera);
  viewer.SetBackground(Qt::black);
  Settle(viewer);
  for (TNode* n : nodes) {
    n->Visible = true;
    const QImage frame = viewer.SnapshotFrame();
    n->Visible = false;
    int drawn = 0;
    for (int y = 0; y < frame.height(); ++y)
      for (int x = 0; x < frame.width(); ++x) drawn += qRed(frame.pixel(x, y)) > 40;
    EXPECT_GT(drawn, 60) << n->Name();
  }
}

TEST(ViewerShapes, GammaBrightensOnlyItsOwnTexture) {
  App();
  TScene scene;
  TCamera& camera = scene.Root().AddChild<TCamera>("Camera");
  camera.SetPosition(0, 0, 10);
  camera.SetOrientation({0, 0, -1}, {0, 1, 0});
  TCube& cube = scene.Root().AddCube("Cube");
  cube.Material.Texture.Enabled = true;
  cube.Material.Texture.Mode = TTextureMode::Decal;
  SetMaterialImage(cube.Material, MakeSolidImage(4, 4, 64, 64, 64));
  TGLViewer viewer;
  viewer.resize(80, 80);
  viewer.SetScene(&scene);
  viewer.SetCamera(&camera);
  Settle(viewer);
  const int plain = qRed(viewer.SnapshotFrame().pixel(40, 40));
  cube.Material.Texture.ImageGamma = 2;
  const int brighter = qRed(viewer.SnapshotFrame().pixel(40, 40));
  EXPECT_NEAR(plain, 64, 3);
  EXPECT_NEAR(brighter, 128, 3);  // 255 * (64/255)^(1/2)
  EXPECT_EQ(viewer.Renderer().TextureUploads(), 2u);  // one per picture and gamma
}

}  // namespace
}  // namespace trevona
