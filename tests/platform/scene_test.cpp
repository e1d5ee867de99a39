#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/scene/RayCaster.h"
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

// The pick as it is defined: every shown node's own geometry tested in its
// own frame, walking the tree depth first; the nearest hit wins, the first
// of equals.
void PickEveryNode(const TNode& node, const TAffine& world, const TVec3d& o, const TVec3d& d,
                   std::optional<THit>& best) {
  if (!node.Visible) return;
  if (auto inv = world.Inverse())
    if (auto t = node.HitLocal(inv->Apply(o), inv->ApplyVector(d)))
      if (!best || *t < best->Distance) best = THit{const_cast<TNode*>(&node), *t, o + d * *t};
  for (const auto& child : node.Children()) PickEveryNode(*child, world * child->LocalMatrix(), o, d, best);
}

// Numbers that are the same on every machine.
struct TDraws {
  std::uint64_t State = 88172645463325252ull;
  double Next(double lo, double hi) {
    State ^= State << 13;
    State ^= State >> 7;
    State ^= State << 17;
    return lo + (hi - lo) * double(State >> 11) / double(1ull << 53);
  }
  int Pick(int n) { return int(Next(0, n)) % n; }
};

// Groups nested four deep, turned, tilted, rolled and scaled (some shapes
// flat, some mirrored), holding every kind that can be picked, some hidden, and
// proxies of some of them elsewhere in the tree.
void Furnish(TNode& parent, TDraws& draw, int depth, int& count, std::vector<TNode*>& made) {
  for (int i = 0; i < 5; ++i) {
    const std::string name = "N" + std::to_string(++count);
    const int kind = depth < 4 && i < 2 ? -1 : draw.Pick(9);
    TNode* node = nullptr;
    switch (kind) {
      case -1: node = &parent.AddChild<TGroup>(name); break;
      case 0: {
        TCube& c = parent.AddCube(name);
        c.CubeWidth = float(draw.Next(0, 6)), c.CubeHeight = float(draw.Next(0.5, 6)), c.CubeDepth = float(draw.Next(0.5, 6));
        node = &c;
        break;
      }
      case 1: {
        TPlane& p = parent.AddChild<TPlane>(name);
        p.Width = float(draw.Next(1, 8)), p.Height = float(draw.Next(1, 8)), p.TwoSided = draw.Pick(2) == 0;
        node = &p;
        break;
      }
      case 2: {
        TSphere& s = parent.AddChild<TSphere>(name);
        s.Radius = float(draw.Next(-2, 3));  // a negative radius is still a ball
        node = &s;
        break;
      }
      case 3: node = &parent.AddChild<TCylinder>(name); break;
      case 4: {
        TSpaceText& t = parent.AddChild<TSpaceText>(name);
        t.Text = draw.Pick(4) ? "30 1/2" : "";
        node = &t;
        break;
      }
      case 5: node = &parent.AddChild<TArrowLine>(name); break;
      case 6: {
        TExtrusionSolid& e = parent.AddChild<TExtrusionSolid>(name);
        const int corners = draw.Pick(4) + 1;  // one or two points make no area
        for (int k = 0; k < corners; ++k) e.SetNode(0, k, draw.Next(-3, 3), draw.Next(-3, 3));
        node = &e;
        break;
      }
      case 7: {
        TProxy& p = parent.AddChild<TProxy>(name);
        if (!made.empty()) p.SetMaster(made[std::size_t(draw.Pick(int(made.size())))]);
        node = &p;
        break;
      }
      default: node = &parent.AddChild<TGroup>(name); break;
    }
    node->SetPosition(draw.Next(-20, 20), draw.Next(-20, 20), draw.Next(-20, 20));
    node->SetTurnAngle(draw.Next(0, 360));
    node->SetPitchAngle(draw.Next(0, 360));
    node->SetRollAngle(draw.Next(0, 360));
    const int scale = draw.Pick(8);
    // A flat frame has no inverse; under one, a child's frame is no frame
    // at all (rounding may still invert it), and the program makes none.
    const bool leaf = kind != -1 && kind != 8;
    if (scale == 0 && leaf) node->Scale = {1, 0, 1};
    else if (scale == 1) node->Scale = {-1, 1, 2};
    else if (scale == 2) node->Scale = {float(draw.Next(0.2, 3)), float(draw.Next(0.2, 3)), float(draw.Next(0.2, 3))};
    node->Visible = draw.Pick(10) != 0;
    if (kind >= 0 && kind <= 2) made.push_back(node);
    if (kind == -1 || kind == 8) Furnish(*node, draw, depth + 1, count, made);
  }
}

// A caster finds, for every ray, the very node, distance and point that
// testing every shown node finds: from outside and from inside shapes,
// along the axes, at the shapes' corners and at random, under the whole
// scene and under one branch.
TEST(Scene, ACasterFindsWhatTestingEveryShownNodeFinds) {
  TScene scene;
  TDraws draw;
  int count = 0;
  std::vector<TNode*> made;
  Furnish(scene.Root(), draw, 0, count, made);
  ASSERT_GT(count, 150);
  TNode* branch = scene.Root().Child(0);
  int hits = 0, rays = 0;
  for (const TNode* under : {static_cast<const TNode*>(nullptr), static_cast<const TNode*>(branch)}) {
    const TRayCaster caster(scene, under);
    const TNode& start = under ? *under : scene.Root();
    for (int i = 0; i < 2500; ++i) {
      TVec3d o{draw.Next(-40, 40), draw.Next(-40, 40), draw.Next(-40, 40)};
      TVec3d d{draw.Next(-1, 1), draw.Next(-1, 1), draw.Next(-1, 1)};
      if (i % 3 == 1) {
        // At a corner of a shape, where its edges meet: the first or last
        // point of it a ray can hit.
        const TNode& at = *made[std::size_t(draw.Pick(int(made.size())))];
        const TBox b = at.LocalBounds();
        const int c = draw.Pick(8);
        d = at.WorldMatrix().Apply({c & 1 ? b.Max.x : b.Min.x, c & 2 ? b.Max.y : b.Min.y, c & 4 ? b.Max.z : b.Min.z}) - o;
      } else if (i % 3 == 0) {
        // From a shape's middle, or along an axis through it.
        const TNode& at = *made[std::size_t(draw.Pick(int(made.size())))];
        o = at.WorldMatrix().Apply({0, 0, 0});
        if (i % 2) {
          const int axis = draw.Pick(3);
          d = {};
          d[axis] = draw.Pick(2) ? 1 : -1;
          o[axis] += 60 * d[axis] * -1;
        }
      }
      std::optional<THit> expected;
      if (start.IsShown()) PickEveryNode(start, start.WorldMatrix(), o, d, expected);
      const auto found = caster.Cast(o, d);
      ++rays;
      ASSERT_EQ(bool(found), bool(expected)) << "ray " << i;
      if (!found) continue;
      ++hits;
      ASSERT_EQ(found->Node, expected->Node) << "ray " << i;
      ASSERT_EQ(found->Distance, expected->Distance) << "ray " << i;
      ASSERT_EQ(found->Point.x, expected->Point.x);
      ASSERT_EQ(found->Point.y, expected->Point.y);
      ASSERT_EQ(found->Point.z, expected->Point.z);
      if (!under) {
        const auto once = scene.RayCast(o, d);
        ASSERT_TRUE(once);
        ASSERT_EQ(once->Node, found->Node);
      }
    }
  }
  // Enough of both to mean something.
  EXPECT_GT(hits, rays / 10);
  EXPECT_LT(hits, rays * 9 / 10);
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
