#include <gtest/gtest.h>

#include <tuple>

#include "platform/scene/Scene.h"

namespace trevona::scene {
namespace {

void ExpectVec(const TVec3d& v, double x, double y, double z, double eps = 1e-5) {
  EXPECT_NEAR(v.x, x, eps);
  EXPECT_NEAR(v.y, y, eps);
  EXPECT_NEAR(v.z, z, eps);
}

TEST(Scene, NamesAreUniqueExactAndFreedOnDelete) {
  TScene scene;
  auto& g = scene.Root().AddChild<TGroup>("MRails1A");
  TCube& a = g.AddCube("MDoorRail1");
  g.AddCube("MDoorRail2");
  EXPECT_EQ(scene.Find("MDoorRail1"), &a);
  EXPECT_EQ(scene.Find("mdoorrail1"), nullptr);  // case matters
  EXPECT_EQ(scene.FindAs<TCube>("MDoorRail1"), &a);
  EXPECT_EQ(scene.FindAs<TGroup>("MDoorRail1"), nullptr);
  EXPECT_THROW(g.AddCube("MDoorRail1"), std::invalid_argument);
  EXPECT_EQ(g.ChildCount(), 2);
  EXPECT_EQ(scene.Find("MDoorRail1"), &a);  // the refused node did not take the name away
  EXPECT_EQ(g.Child(1)->Name(), "MDoorRail2");

  g.DeleteChildren();
  EXPECT_EQ(g.ChildCount(), 0);
  EXPECT_EQ(scene.Find("MDoorRail1"), nullptr);
  EXPECT_NO_THROW(g.AddCube("MDoorRail1"));  // the name is free again

  // Unnamed nodes never collide and are never found.
  g.AddCube("");
  g.AddCube("");
  EXPECT_EQ(scene.Find(""), nullptr);
}

TEST(Scene, TurnRotatesAboutUpByTheDifference) {
  TScene scene;
  auto& face = scene.Root().AddChild<TGroup>("Face");
  face.SetTurnAngle(45);
  // The group's +X axis (Up x Direction) goes to (0.707, 0, -0.707).
  ExpectVec(face.Right(), 0.707107, 0, -0.707107);
  face.SetTurnAngle(45);  // the stored value again changes nothing
  ExpectVec(face.Right(), 0.707107, 0, -0.707107);
  face.SetTurnAngle(0);
  ExpectVec(face.Right(), 1, 0, 0);
  EXPECT_EQ(face.TurnAngle(), 0.0f);

  // Pitch turns about Up x Direction: +90 takes direction (0,0,1) to (0,-1,0)
  // and up (0,1,0) to (0,0,1).
  auto& c = scene.Root().AddCube("c");
  c.SetPitchAngle(90);
  ExpectVec(c.Direction(), 0, -1, 0);
  ExpectVec(c.Up(), 0, 0, 1);
}

TEST(Scene, CubeExtentsFollowDirectionAndUpThroughParents) {
  TScene scene;
  auto& cab = scene.Root().AddChild<TGroup>("Cabinet");
  cab.SetPosition(200, 0, 0);
  cab.Scale = {0.03125f, 0.03125f, 0.03125f};
  auto& box = cab.AddChild<TGroup>("Box");
  TCube& shelf = box.AddCube("Shelf1A");
  shelf.SetOrientation({0, 1, 0}, {0, 0, -1});
  shelf.CubeWidth = 20;   // along X
  shelf.CubeHeight = 30;  // along Z
  shelf.CubeDepth = 0.75f;
  shelf.SetPosition(1, 3.0);
  TBox b = shelf.WorldBounds();
  TVec3d size = b.Size();
  ExpectVec(size, 20 * 0.03125, 0.75 * 0.03125, 30 * 0.03125);
  ExpectVec(b.Centre(), 200, 3 * 0.03125, 0);
  // Groups have no geometry of their own but include their children.
  EXPECT_TRUE(box.WorldBounds(false).Empty());
  ExpectVec(cab.WorldBounds().Size(), size.x, size.y, size.z);
}

TEST(Scene, RayCastFindsTheFrontMostShownNode) {
  TScene scene;
  auto& g = scene.Root().AddChild<TGroup>("G");
  TCube& front = g.AddCube("Front");
  front.SetPosition(5, 0, 0);
  TCube& back = g.AddCube("Back");
  back.SetPosition(-5, 0, 0);
  // Looking from +X towards -X.
  auto hit = scene.RayCast({100, 0, 0}, {-1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Node, &front);
  EXPECT_NEAR(hit->Distance, 94.5, 1e-9);
  ExpectVec(hit->Point, 5.5, 0, 0);
  front.Visible = false;
  hit = scene.RayCast({100, 0, 0}, {-1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Node, &back);
  g.Visible = false;  // a hidden parent hides its subtree
  EXPECT_FALSE(scene.RayCast({100, 0, 0}, {-1, 0, 0}));
  g.Visible = true;
  EXPECT_FALSE(scene.RayCast({100, 5, 0}, {-1, 0, 0}));  // misses everything
}

TEST(Scene, MaterialCopiesShareImagesUntilTheSourceLoadsAnother) {
  TScene scene;
  auto& a = scene.Root().AddCube("A");
  auto& b = scene.Root().AddCube("B");
  auto oak = std::make_shared<int>(1);
  a.Material.SetImage("Wood/Oak.jpg", oak);
  a.Material.Texture.ImageGamma = 2;
  b.Material.CopyImageFrom(a.Material);
  EXPECT_EQ(b.Material.Texture.Image, oak);
  EXPECT_EQ(b.Material.Texture.ImageName, "Wood/Oak.jpg");
  EXPECT_EQ(b.Material.Texture.ImageGamma, 1.0f);  // gamma stays with the texture
  a.Material.SetImage("Wood/Ash.jpg", std::make_shared<int>(2));
  EXPECT_EQ(b.Material.Texture.Image, oak);
  b.CopyMaterial(a);
  EXPECT_EQ(b.Material.Texture.ImageName, "Wood/Ash.jpg");
  EXPECT_EQ(b.Material.Texture.ImageGamma, 2.0f);
}

TEST(Scene, ProxyAndCameraForgetDeletedNodes) {
  TScene scene;
  auto& furn = scene.Root().AddChild<TGroup>("Furn");
  auto& master = furn.AddCube("Master");
  auto& proxy = scene.Root().AddChild<TProxy>("Proxy");
  auto& cam = scene.Root().AddChild<TCamera>("Cam");
  proxy.SetMaster(&master);
  cam.SetTarget(&master);
  proxy.SetPosition(10, 0, 0);
  EXPECT_NEAR(proxy.WorldBounds().Size().x, 1.0, 1e-9);
  furn.DeleteChildren();
  EXPECT_EQ(proxy.Master(), nullptr);
  EXPECT_EQ(cam.Target(), nullptr);
  EXPECT_TRUE(proxy.WorldBounds().Empty());
}

TEST(Scene, CameraOrbitKeepsDistanceToTarget) {
  TScene scene;
  auto& target = scene.Root().AddChild<TGroup>("Target");
  target.SetPosition(1, 2, 3);
  auto& cam = scene.Root().AddChild<TCamera>("Cam");
  cam.SetPosition(11, 2, 3);
  cam.SetTarget(&target);
  cam.MoveAroundTarget(0, 90);
  ExpectVec(cam.Position, 1, 2, -7);
  ExpectVec(cam.Direction(), 0, 0, 1);
  cam.MoveAroundTarget(30, 0);
  EXPECT_NEAR(Length(TVec3d(cam.Position) - TVec3d(target.Position)), 10, 1e-4);
}

TEST(Scene, PixelRaysPickWhatTheCameraSees) {
  TScene scene;
  auto& box = scene.Root().AddCube("Box");
  box.CubeWidth = 2;
  box.CubeHeight = 2;
  auto& cam = scene.Root().AddChild<TCamera>("Cam");
  cam.SetPosition(10, 0, 0);
  cam.SetTarget(&box);
  cam.FocalLength = 50;
  auto view = cam.View();
  ExpectVec(view.Forward, -1, 0, 0);
  ExpectVec(view.Up, 0, 1, 0);
  // The centre pixel looks at the box; the corner pixel misses it.
  auto [o, d] = cam.PixelRay(320, 240, 640, 480);
  auto hit = scene.RayCast(o, d);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Node, &box);
  EXPECT_NEAR(hit->Distance, 9.0, 1e-9);  // the box is 2 wide along X
  std::tie(o, d) = cam.PixelRay(0, 0, 640, 480);
  EXPECT_FALSE(scene.RayCast(o, d));
  // Screen right is world -Z when looking along -X with Y up; screen top is +Y.
  std::tie(o, d) = cam.PixelRay(639, 240, 640, 480);
  EXPECT_LT(d.z, 0);
  std::tie(o, d) = cam.PixelRay(320, 0, 640, 480);
  EXPECT_GT(d.y, 0);
  // A longer focal length narrows the view.
  double wide = cam.Frustum(640, 480).Right / cam.Frustum(640, 480).Near;
  cam.FocalLength = 200;
  EXPECT_NEAR(cam.Frustum(640, 480).Right / cam.Frustum(640, 480).Near, wide / 4, 1e-12);
}

}  // namespace
}  // namespace trevona::scene
