/*
 * Gathers each frame's draw items and lights from the scene tree, keeps per-node meshes in a
 * cache, picks ink colours and readability for 3D texts, and hashes a finished draw list. Collect
 * walks the tree and asks TSceneMeshCache::MeshFor for each shape; MeshFor keys the node with
 * ShapeKey and runs BuildShape only when that key is new or changed. Cache entries are keyed by
 * node address and hold a Seen flag that MeshFor sets and Sweep clears, so Sweep belongs after a
 * full collection: any entry not asked for since the previous sweep is dropped.
 */
#include "platform/render/SceneDraw.h"

#include "platform/Image.h"
#include "platform/render/MaterialImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace trevona {

using namespace scene;

namespace {

// The key is one byte of the kind followed by the raw bytes of each value in turn, so any bit
// change in any value, even 0.0 becoming -0.0, makes a different key and forces a rebuild.
template <class... T>
std::string KeyOf(TNodeKind kind, const T&... values) {
  std::string key(1, char(kind));
  (key.append(reinterpret_cast<const char*>(&values), sizeof(values)), ...);
  return key;
}

// The key holds every value the mesh depends on; an unchanged key reuses the
// mesh. Texts and extrusions append their variable parts.
std::string ShapeKey(const TNode& node) {
  switch (node.Kind()) {
    case TNodeKind::Cube: {
      const auto& c = static_cast<const TCube&>(node);
      return KeyOf(node.Kind(), c.CubeWidth, c.CubeHeight, c.CubeDepth, c.Parts);
    }
    case TNodeKind::ExtrusionSolid: {
      const auto& e = static_cast<const TExtrusionSolid&>(node);
      std::string key = KeyOf(node.Kind(), e.Height, e.Parts);
      for (const TContour& c : e.Contours) {
        // Whole TVec3f nodes go in, z included, although BuildShape keeps only x and y; the '|'
        // after each contour keeps the contours' boundaries in the key.
        key.append(reinterpret_cast<const char*>(c.Nodes.data()), c.Nodes.size() * sizeof(TVec3f));
        key.push_back('|');
      }
      return key;
    }
    case TNodeKind::ArrowLine: {
      const auto& a = static_cast<const TArrowLine&>(node);
      return KeyOf(node.Kind(), a.Height, a.TopRadius, a.BottomRadius, a.TopArrowHeadHeight,
                   a.TopArrowHeadRadius, a.BottomArrowHeadHeight, a.BottomArrowHeadRadius, a.Parts);
    }
    case TNodeKind::SpaceText: {
      const auto& t = static_cast<const TSpaceText&>(node);
      // The NUL after the font name keeps font "ab" with text "c" apart from font "a" with text
      // "bc".
      return KeyOf(node.Kind(), t.Bold, t.Extrusion, t.TextHeight, t.HorizontalAlign, t.VerticalAlign) +
             t.FontName + '\0' + t.Text;
    }
    case TNodeKind::Plane: {
      const auto& p = static_cast<const TPlane&>(node);
      return KeyOf(node.Kind(), p.Width, p.Height, p.XTiles, p.YTiles);
    }
    case TNodeKind::Grid: {
      const auto& g = static_cast<const TGrid&>(node);
      return KeyOf(node.Kind(), g.XRange.Min, g.XRange.Max, g.XRange.Step, g.YRange.Min, g.YRange.Max,
                   g.YRange.Step);
    }
    case TNodeKind::Cylinder: {
      const auto& c = static_cast<const TCylinder&>(node);
      return KeyOf(node.Kind(), c.TopRadius, c.BottomRadius, c.Height, c.Slices);
    }
    case TNodeKind::Sphere: {
      const auto& s = static_cast<const TSphere&>(node);
      return KeyOf(node.Kind(), s.Radius, s.Slices, s.Stacks);
    }
    case TNodeKind::Annulus: {
      const auto& a = static_cast<const TAnnulus&>(node);
      return KeyOf(node.Kind(), a.TopRadius, a.BottomRadius, a.TopInnerRadius, a.BottomInnerRadius, a.Height,
                   a.Slices);
    }
    case TNodeKind::Teapot:
      return KeyOf(node.Kind());
    // An empty key makes MeshFor return null, so other kinds, lights and proxies among them, get
    // no mesh of their own.
    default:
      return {};
  }
}

// Builders append to `m`; MeshFor hands in an emptied mesh.
void BuildShape(TMesh& m, const TNode& node, const TTextMeshBuilder& text) {
  switch (node.Kind()) {
    case TNodeKind::Cube: {
      const auto& c = static_cast<const TCube&>(node);
      BuildBox(m, c.CubeWidth, c.CubeHeight, c.CubeDepth, c.Parts);
      break;
    }
    case TNodeKind::ExtrusionSolid: {
      const auto& e = static_cast<const TExtrusionSolid&>(node);
      std::vector<TOutline> outlines;
      for (const TContour& c : e.Contours) {
        TOutline o;
        for (const TVec3f& p : c.Nodes) o.push_back({p.x, p.y});
        outlines.push_back(std::move(o));
      }
      // Snapping runs before caps and walls so both are built from the same snapped nodes.
      SnapOutlineNodes(outlines);
      if (e.Parts & ExtrusionStart) FillEvenOdd(m, outlines, 0, -1);
      if (e.Parts & ExtrusionStop) FillEvenOdd(m, outlines, e.Height, 1);
      // One call serves either wall bit: walls are built whole, never one side alone.
      if (e.Parts & (ExtrusionOutside | ExtrusionInside)) BuildExtrusionWalls(m, outlines, e.Height);
      break;
    }
    case TNodeKind::ArrowLine: {
      const auto& a = static_cast<const TArrowLine&>(node);
      TArrowShape s;
      s.Length = a.Height;
      s.TopRadius = a.TopRadius;
      s.BottomRadius = a.BottomRadius;
      s.HeadAtTop = a.Parts & ArrowTop;
      s.HeadAtBottom = a.Parts & ArrowBottom;
      s.TopHeadLength = a.TopArrowHeadHeight;
      s.TopHeadRadius = a.TopArrowHeadRadius;
      s.BottomHeadLength = a.BottomArrowHeadHeight;
      s.BottomHeadRadius = a.BottomArrowHeadRadius;
      // Without the line part, both shaft radii become zero, leaving the heads to carry the shape.
      if (!(a.Parts & ArrowLinePart)) s.TopRadius = s.BottomRadius = 0;
      BuildArrowLine(m, s);
      break;
    }
    case TNodeKind::SpaceText:
      // With no text builder the mesh stays empty, and MeshFor then returns null, so the text is
      // not drawn.
      if (text) text(m, static_cast<const TSpaceText&>(node));
      break;
    case TNodeKind::Plane: {
      const auto& p = static_cast<const TPlane&>(node);
      BuildPlane(m, p.Width, p.Height, p.XTiles, p.YTiles);
      break;
    }
    case TNodeKind::Grid: {
      const auto& g = static_cast<const TGrid&>(node);
      BuildGridLines(m, g.XRange.Min, g.XRange.Max, g.YRange.Min, g.YRange.Max, g.XRange.Step, g.YRange.Step);
      break;
    }
    case TNodeKind::Cylinder: {
      const auto& c = static_cast<const TCylinder&>(node);
      // Slices are raised to at least 3 here (and stacks to 2 below), though the key keeps the raw
      // value: 1 and 2 slices make different keys but the same mesh.
      BuildCylinder(m, c.BottomRadius, c.TopRadius, c.Height, std::max(c.Slices, 3));
      break;
    }
    case TNodeKind::Sphere: {
      const auto& s = static_cast<const TSphere&>(node);
      BuildSphere(m, s.Radius, std::max(s.Slices, 3), std::max(s.Stacks, 2));
      break;
    }
    case TNodeKind::Annulus: {
      const auto& a = static_cast<const TAnnulus&>(node);
      BuildAnnulus(m, a.BottomInnerRadius, a.BottomRadius, a.TopInnerRadius, a.TopRadius, a.Height,
                   std::max(a.Slices, 3));
      break;
    }
    case TNodeKind::Teapot:
      BuildTeapot(m);
      break;
    default:
      break;
  }
}

// Either a blending mode or a front diffuse alpha below 1 counts, so an Opaque material with alpha
// 0.5 is still sorted as transparent.
bool IsTransparent(const TMaterial& m) {
  return m.Blending != TBlending::Opaque || m.Front.Diffuse.a < 1;
}

// Proxies draw their master's subtree too (a furnishing's model is a group
// of parts); the depth limit keeps a proxy inside its own master finite.
constexpr int kMaxProxyDepth = 4;

// `subject`: the node whose shapes are drawn; null once inside it (or when
// every shape is drawn). Lights are gathered everywhere.
void Collect(const TNode& node, const TAffine& parent, TSceneMeshCache& cache, TDrawList& out, int proxyDepth = 0,
             const TNode* subject = nullptr) {
  // A hidden node hides its whole subtree, lights included.
  if (!node.Visible) return;
  // Reaching the subject clears it, so the subject and every descendant draw; nodes outside it
  // still pass lights on.
  if (&node == subject) subject = nullptr;
  const TAffine world = parent * node.LocalMatrix();
  const TNode* shape = &node;
  const TMaterial* material = &node.Material;
  // A proxy draws its master's shape and material at the proxy's own place, while item.Node stays
  // the proxy.
  if (node.Kind() == TNodeKind::Proxy) {
    shape = static_cast<const TProxy&>(node).Master();
    if (shape) material = &shape->Material;
  }
  if (shape && !subject) {
    if (const TMesh* mesh = cache.MeshFor(*shape)) {
      TDrawItem item;
      item.World = TMat4::FromAffine(world).ToFloat();
      item.Mesh = mesh;
      item.Material = material;
      item.Node = &node;
      item.Lines = mesh->Lines;
      item.Text = shape->Kind() == TNodeKind::SpaceText;
      if (item.Text) item.TextHeight = static_cast<const TSpaceText&>(*shape).TextHeight;
      if (shape->Kind() == TNodeKind::Grid) {
        const auto& g = static_cast<const TGrid&>(*shape);
        item.LineColor = g.LineColor;
        item.LineWidth = g.LineWidth;
      }
      // Only planes can set CullBack; every other kind leaves it false.
      if (shape->Kind() == TNodeKind::Plane) item.CullBack = !static_cast<const TPlane&>(*shape).TwoSided;
      item.Transparent = IsTransparent(*material);
      // The centre of the shape's local bounds, carried to world space, is what transparent items
      // are sorted by.
      item.Centre = world.Apply(shape->LocalBounds().Centre());
      out.Items.push_back(item);
    }
  }
  if (node.Kind() == TNodeKind::Light) {
    const auto& l = static_cast<const TLight&>(node);
    if (l.Shining) {
      TDrawLight light;
      light.Parallel = l.Style == TLightStyle::Parallel;
      // For a parallel light, Position holds the reversed world direction, pointing toward the
      // light; otherwise it holds the node's world origin.
      light.Position = light.Parallel ? world.ApplyVector(TVec3d(l.Direction())) * -1 : world.T;
      light.Ambient = l.Ambient;
      light.Diffuse = l.Diffuse;
      light.Specular = l.Specular;
      light.Attenuation[0] = l.ConstAttenuation;
      light.Attenuation[1] = l.LinearAttenuation;
      light.Attenuation[2] = l.QuadraticAttenuation;
      out.Lights.push_back(light);
    }
  }
  // The master's children are walked under the proxy's world matrix with the depth raised by one;
  // plain children keep the depth, so only master descents count toward kMaxProxyDepth.
  if (node.Kind() == TNodeKind::Proxy && shape && proxyDepth < kMaxProxyDepth)
    for (const auto& child : shape->Children()) Collect(*child, world, cache, out, proxyDepth + 1, subject);
  for (const auto& child : node.Children()) Collect(*child, world, cache, out, proxyDepth, subject);
}

}  // namespace

const TMesh* TSceneMeshCache::MeshFor(const TNode& node) {
  std::string key = ShapeKey(node);
  if (key.empty()) return nullptr;
  auto [it, fresh] = Entries_.try_emplace(&node);
  Entry& e = it->second;
  e.Seen = true;
  // An unchanged key reuses the mesh; Seen is still set, so Sweep keeps it.
  if (fresh || e.Key != key) {
    e.Mesh = TMesh();
    BuildShape(e.Mesh, node, Text_);
    e.Key = std::move(key);
    ++Builds_;
  }
  // An empty mesh stays cached under its key but is reported as null, so nothing is drawn for it.
  return e.Mesh.Vertices.empty() ? nullptr : &e.Mesh;
}

// A node skipped for one collection loses its mesh at the next sweep and is rebuilt if asked for
// again.
void TSceneMeshCache::Sweep() {
  for (auto it = Entries_.begin(); it != Entries_.end();) {
    if (!it->second.Seen) {
      it = Entries_.erase(it);
    } else {
      it->second.Seen = false;
      ++it;
    }
  }
}

double RelativeLuminance(const TColor& c) {
  // Each channel is clamped to 0..1 and turned from sRGB to linear light. Mid grey 0.5 gives
  // (0.555/1.055)^2.4 ≈ 0.214.
  auto linear = [](float channel) {
    const double v = std::clamp(double(channel), 0.0, 1.0);
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// Symmetric in its arguments: white against black gives 1.05/0.05 = 21.
double ContrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

TTextInks TextInks(const TColor& fill) {
  const TColor black{0, 0, 0, 1}, white{1, 1, 1, 1};
  const double l = RelativeLuminance(fill);
  // A light fill gets a dark ring. For l = 0.214, the contrast against black is 0.264/0.05 ≈ 5.3
  // and against white 1.05/0.264 ≈ 4.0, so the ring is black.
  const bool darkRing = ContrastRatio(l, 0) >= ContrastRatio(l, 1);
  // A background below 4.5:1 from both black and white does not exist; one
  // below 4.5:1 from both the fill and its inner ring does unless the fill
  // is black or white itself. Letters meant to be black or white (a
  // picture's black is seldom quite black) are drawn so, without the outer
  // ring.
  const TColor& outer = darkRing ? white : black;
  // A fill within 1.2:1 of its own end is drawn in that end's plain colour, with the opposite
  // inner ring and no outer ring. Near white, that means l ≥ 1.05/1.2 − 0.05 ≈ 0.825; near black,
  // l ≤ 0.01.
  if (ContrastRatio(l, darkRing ? 1 : 0) <= 1.2) return {outer, darkRing ? black : white, outer, false};
  // Otherwise the letters keep their colour, the inner ring contrasts with them, and the outer
  // ring is the other of black and white.
  return {fill, darkRing ? black : white, outer, true};
}

bool TextSeenEdgeOn(const TDrawItem& item, const TVec3d& eye) {
  // The glyphs lie in the text's own XY plane: its Z axis is their normal.
  const TVec3d normal{item.World[8], item.World[9], item.World[10]};
  const TVec3d toEye = eye - item.Centre;
  const double lengths = Length(normal) * Length(toEye);
  // A zero-length normal or the eye at the centre gives zero, and NaN fails the test too; both
  // count as not edge on.
  if (!(lengths > 0)) return false;
  // The test |cos| < 0.2 is a tilt of more than about 78.5 degrees from facing the eye.
  return std::abs(Dot(normal, toEye)) < 0.2 * lengths;
}

double TextLinePixels(const TDrawItem& item, const TViewCamera& camera, int width, int height) {
  // The text's own Y, scaled by its frame, is the way its letters stand up.
  const TVec3d half = TVec3d{item.World[4], item.World[5], item.World[6]} * (0.5 * double(item.TextHeight));
  double x0, y0, x1, y1;
  if (!camera.ProjectToPixel(item.Centre - half, width, height, x0, y0) ||
      !camera.ProjectToPixel(item.Centre + half, width, height, x1, y1))
    return -1;
  return std::hypot(x1 - x0, y1 - y0);
}

bool TextTooSmallToRead(const TDrawItem& item, const TViewCamera& camera, int width, int height) {
  const double pixels = TextLinePixels(item, camera, width, height);
  // The threshold scales with Dpi over 96, so at 192 dpi a line needs 12 pixels; an unknown height
  // (−1) never counts as too small.
  const double perPixel = (camera.Dpi > 0 ? camera.Dpi : 96.0) / 96.0;
  return pixels >= 0 && pixels < kLeastReadableTextPixels * perPixel;
}

TColor TextFill(const TMaterial& material, const TColor* pictureMean) {
  if (pictureMean) return {pictureMean->r, pictureMean->g, pictureMean->b, 1};
  const TFaceColors& f = material.Front;
  // Diffuse and emission are summed per channel and capped: 0.8 plus 0.5 gives 1. Alpha is always
  // 1.
  return {std::min(1.f, f.Diffuse.r + f.Emission.r), std::min(1.f, f.Diffuse.g + f.Emission.g),
          std::min(1.f, f.Diffuse.b + f.Emission.b), 1};
}

void CollectDrawList(const TNode& root, TSceneMeshCache& cache, TDrawList& out, const TNode* subject) {
  out.Clear();
  // Starting from the root's parent's world matrix places the subtree where it stands in the
  // world, even when the root is not the scene's top.
  const TAffine parent = root.Parent() ? root.Parent()->WorldMatrix() : TAffine{};
  Collect(root, parent, cache, out, 0, subject);
}

namespace {

struct TStamp {
  std::uint64_t Value = 1469598103934665603ull;
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Each byte is XORed in and the value multiplied by the prime, wrapping in 64 bits, so the
    // order of the bytes matters.
    for (std::size_t i = 0; i < size; ++i) Value = (Value ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& value) {
    Bytes(&value, sizeof value);
  }
  void Add(const scene::TColor& c) {
    // Colours are hashed channel by channel rather than as the bytes of the whole struct.
    for (float v : {c.r, c.g, c.b, c.a}) Add(v);
  }
  void Add(const scene::TFaceColors& f) {
    Add(f.Ambient), Add(f.Diffuse), Add(f.Specular), Add(f.Emission), Add(f.Shininess);
  }
};

}  // namespace

std::uint64_t DrawListStamp(const TDrawList& list) {
  TStamp s;
  // The counts come first, so items cannot shift into lights and give the same bytes.
  s.Add(list.Items.size());
  for (const TDrawItem& item : list.Items) {
    for (float v : item.World) s.Add(v);
    // The mesh pointer is hashed, not its contents; a mesh rebuilt in place keeps its address,
    // which is why BuildCount must be checked as well.
    s.Add(item.Mesh);
    s.Add(item.Transparent), s.Add(item.Lines), s.Add(item.CullBack), s.Add(item.Text), s.Add(item.LineColor), s.Add(item.LineWidth);
    if (const scene::TMaterial* m = item.Material) {
      s.Add(m->Front), s.Add(m->Back), s.Add(m->Blending), s.Add(m->PolygonMode);
      const scene::TTexture& t = m->Texture;
      // By its serial, not its address: a picture freed and another made at
      // its address is another picture.
      const TImage* picture = PictureOf(*m);
      s.Add(t.Enabled), s.Add(t.Mode), s.Add(t.Mapping), s.Add(picture ? picture->Serial : 0), s.Add(t.ImageGamma);
    }
  }
  s.Add(list.Lights.size());
  for (const TDrawLight& light : list.Lights) {
    s.Add(light.Position.x), s.Add(light.Position.y), s.Add(light.Position.z), s.Add(light.Parallel);
    s.Add(light.Ambient), s.Add(light.Diffuse), s.Add(light.Specular);
    for (float a : light.Attenuation) s.Add(a);
  }
  return s.Value;
}

}  // namespace trevona
