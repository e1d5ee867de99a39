#pragma once
// The scene graph: a tree of named nodes that the model builders size and
// place, the cut list and the room designer read back, and the renderer
// draws. No OpenGL here; picking is a ray cast on the tree.
//
// Geometry is stored in float. Builders compute in double and store once
// (the setters taking double round exactly once); readers see the stored
// float. Positions, directions and up vectors are in the parent's frame.
//
// A node's own frame: X = Up x Direction, Y = Up, Z = Direction, each
// scaled by Scale, origin at Position. A cube is centred on its origin and
// spans CubeWidth along X, CubeHeight along Y and CubeDepth along Z.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/Material.h"

namespace trevona::scene {

struct TVec3f {
  float x = 0, y = 0, z = 0;
  float& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
  float operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
  friend bool operator==(const TVec3f&, const TVec3f&) = default;
};

// Double vector for computing; stored values are TVec3f.
struct TVec3d {
  double x = 0, y = 0, z = 0;
  TVec3d() = default;
  constexpr TVec3d(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
  TVec3d(const TVec3f& v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT: widening is exact
  double& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
  double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
  TVec3f ToFloat() const { return {float(x), float(y), float(z)}; }
};
TVec3d operator+(const TVec3d& a, const TVec3d& b);
TVec3d operator-(const TVec3d& a, const TVec3d& b);
TVec3d operator*(const TVec3d& a, double s);
double Dot(const TVec3d& a, const TVec3d& b);
TVec3d Cross(const TVec3d& a, const TVec3d& b);
double Length(const TVec3d& a);
TVec3d Normalized(const TVec3d& a);  // zero stays zero

// Affine map p -> X*p.x + Y*p.y + Z*p.z + T.
struct TAffine {
  TVec3d X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1}, T{0, 0, 0};
  TVec3d Apply(const TVec3d& p) const;
  TVec3d ApplyVector(const TVec3d& v) const;
  TAffine operator*(const TAffine& inner) const;  // this after inner
  std::optional<TAffine> Inverse() const;         // none when singular
};

// Axis-aligned box; Empty() when nothing was added.
struct TBox {
  TVec3d Min{1, 1, 1}, Max{-1, -1, -1};
  bool Empty() const { return Min.x > Max.x; }
  void Add(const TVec3d& p);
  void Add(const TBox& b);
  TVec3d Size() const { return Empty() ? TVec3d{} : Max - Min; }
  TVec3d Centre() const { return (Min + Max) * 0.5; }
};

enum class TNodeKind : unsigned char {
  Group, Cube, ExtrusionSolid, ArrowLine, SpaceText, Plane, Grid,
  Cylinder, Sphere, Annulus, Teapot, Proxy, Light, Camera
};
const char* KindName(TNodeKind kind);

class TScene;
class TCube;

class TNode {
 public:
  explicit TNode(TNodeKind kind) : Kind_(kind) {}
  virtual ~TNode();
  TNode(const TNode&) = delete;
  TNode& operator=(const TNode&) = delete;

  TNodeKind Kind() const { return Kind_; }
  const std::string& Name() const { return Name_; }
  TScene* Scene() const { return Scene_; }
  TNode* Parent() const { return Parent_; }

  // Children in creation order.
  int ChildCount() const { return int(Children_.size()); }
  TNode* Child(int i) const { return Children_.at(std::size_t(i)).get(); }
  const std::vector<std::unique_ptr<TNode>>& Children() const { return Children_; }

  // Adds a new child of kind T at the end. The name must be free in the
  // scene (std::invalid_argument otherwise); an empty name is allowed and
  // is never found by lookup.
  template <class T>
  T& AddChild(std::string name) {
    auto node = std::make_unique<T>();
    T& ref = *node;
    Attach(std::move(node), std::move(name));
    return ref;
  }
  TCube& AddCube(std::string name);
  // Deletes every child with its subtree; their names become free again.
  void DeleteChildren();
  // Deletes one child (its subtree too). False when it is not a child.
  bool DeleteChild(TNode* child);
  // Gives the node a new name; false (and no change) when it is taken.
  bool Rename(std::string name);

  // Whether the node is drawn (and its subtree); see IsShown().
  bool Visible = true;
  // True when this node and every ancestor are visible.
  bool IsShown() const;

  // Position of the origin in the parent's frame; set one coordinate by
  // index 0 = X, 1 = Y, 2 = Z (SetPosition rounds a double once).
  TVec3f Position;
  void SetPosition(int axis, double value) {
    if (axis >= 0 && axis < 3) Position[axis] = float(value);  // other indexes are ignored
  }
  void SetPosition(double x, double y, double z) { Position = {float(x), float(y), float(z)}; }
  void CopyPosition(const TNode& other) { Position = other.Position; }

  TVec3f Scale{1, 1, 1};

  // Direction and up: unit vectors. Setting one keeps the pair
  // perpendicular by adjusting the other only when they are not already.
  const TVec3f& Direction() const { return Direction_; }
  const TVec3f& Up() const { return Up_; }
  void SetDirection(const TVec3d& d);
  void SetUp(const TVec3d& u);
  // Sets both as given (normalised), with no adjustment of either.
  void SetOrientation(const TVec3d& direction, const TVec3d& up);
  void CopyDirection(const TNode& other) { Direction_ = other.Direction_; }
  void CopyUp(const TNode& other) { Up_ = other.Up_; }
  TVec3d Right() const;  // Up x Direction, the node's X axis

  // Stored angles in degrees. Setting the turn angle rotates direction and
  // up about up, the pitch about Up x Direction, the roll about direction,
  // by the difference from the stored angle (right-handed), then stores it.
  float TurnAngle() const { return Turn_; }
  float PitchAngle() const { return Pitch_; }
  float RollAngle() const { return Roll_; }
  void SetTurnAngle(double degrees);
  void SetPitchAngle(double degrees);
  void SetRollAngle(double degrees);
  // Stores angle values without turning anything (scene design, copies).
  void SetStoredAngles(double turn, double pitch, double roll);

  TMaterial Material;
  void CopyMaterial(const TNode& other) { Material = other.Material; }

  // Frames: local maps own coordinates into the parent's, world into the
  // scene's (the root's frame).
  TAffine LocalMatrix() const;
  TAffine WorldMatrix() const;
  // The node's own geometry in its own frame (empty for groups, lights,
  // cameras).
  virtual TBox LocalBounds() const { return {}; }
  // World-space box of the node's own geometry, and of its subtree's when
  // withChildren is set. Visibility is not considered.
  TBox WorldBounds(bool withChildren = true) const;
  // The box of the node's own geometry in the frame `fromWorld` maps world
  // points into (a cabinet's or the room's own).
  TBox BoundsIn(const TAffine& fromWorld) const;

  // Ray against the node's own geometry in its own frame; returns the ray
  // parameter of the first hit at t >= 0.
  virtual std::optional<double> HitLocal(const TVec3d& origin, const TVec3d& dir) const;

 private:
  friend class TScene;
  void Attach(std::unique_ptr<TNode> node, std::string name);
  void Detach();  // unregister names of this subtree
  static void RotateAbout(TVec3f& v, const TVec3d& axis, double degrees);

  TNodeKind Kind_;
  std::string Name_;
  TScene* Scene_ = nullptr;
  TNode* Parent_ = nullptr;
  std::vector<std::unique_ptr<TNode>> Children_;
  TVec3f Direction_{0, 0, 1};
  TVec3f Up_{0, 1, 0};
  float Turn_ = 0, Pitch_ = 0, Roll_ = 0;
};

// An invisible node with children (a dummy cube).
class TGroup : public TNode {
 public:
  TGroup() : TNode(TNodeKind::Group) {}
};

enum TCubePart : unsigned char {
  CubeFront = 1, CubeBack = 2, CubeTop = 4, CubeBottom = 8, CubeLeft = 16, CubeRight = 32,
  CubeAllParts = 63
};

class TCube : public TNode {
 public:
  TCube() : TNode(TNodeKind::Cube) {}
  float CubeWidth = 1, CubeHeight = 1, CubeDepth = 1;
  unsigned char Parts = CubeAllParts;  // faces drawn
  TBox LocalBounds() const override;
};

struct TContour {
  std::vector<TVec3f> Nodes;  // outline points in the node's XY plane
};

enum TExtrusionPart : unsigned char {
  ExtrusionOutside = 1, ExtrusionInside = 2, ExtrusionStart = 4, ExtrusionStop = 8,
  ExtrusionAllParts = 15
};

// Outline of contours in the node's XY plane, extruded from Z = 0 to
// Z = Height.
class TExtrusionSolid : public TNode {
 public:
  TExtrusionSolid() : TNode(TNodeKind::ExtrusionSolid) {}
  std::vector<TContour> Contours;
  float Height = 1;
  float MinSmoothAngle = 5;
  unsigned char Parts = ExtrusionAllParts;
  // Sets node i of contour c, growing the lists as needed.
  void SetNode(int contour, int node, double x, double y, double z = 0);
  TBox LocalBounds() const override;
  // Hits the box of the outline; an outline without area is never hit.
  std::optional<double> HitLocal(const TVec3d& origin, const TVec3d& dir) const override;
};

enum TArrowPart : unsigned char { ArrowLinePart = 1, ArrowTop = 2, ArrowBottom = 4, ArrowAllParts = 7 };

// A shaft of length Height along the node's Z, centred on its origin, with
// a head stacked beyond each end.
class TArrowLine : public TNode {
 public:
  TArrowLine() : TNode(TNodeKind::ArrowLine) {}
  float Height = 1;
  float TopRadius = 0.1f, BottomRadius = 0.1f;
  float TopArrowHeadHeight = 0.5f, TopArrowHeadRadius = 0.2f;
  float BottomArrowHeadHeight = 0.5f, BottomArrowHeadRadius = 0.2f;
  unsigned char Parts = ArrowAllParts;
  TBox LocalBounds() const override;
};

enum class THorizontalAlign : unsigned char { Left, Centre, Right };
enum class TVerticalAlign : unsigned char { Top, Centre, Bottom, Baseline };

// Extruded text in the node's XY plane, extruded towards -Z by Extrusion.
class TSpaceText : public TNode {
 public:
  TSpaceText() : TNode(TNodeKind::SpaceText) {}
  std::string Text;  // UTF-8
  std::string FontName = "Arial";
  bool Bold = true;
  float Extrusion = 0.1f;
  float TextHeight = 0.75f;
  THorizontalAlign HorizontalAlign = THorizontalAlign::Centre;
  TVerticalAlign VerticalAlign = TVerticalAlign::Centre;
  // Rough extent (0.6 of the height per character) for bounds and picking.
  TBox LocalBounds() const override;
};

// A rectangle in the node's XY plane.
class TPlane : public TNode {
 public:
  TPlane() : TNode(TNodeKind::Plane) {}
  float Width = 1, Height = 1;
  float XTiles = 1, YTiles = 1;
  // A one-sided plane shows and answers picks from its front (+Z) only, so a
  // room's near wall lets the camera look in from outside.
  bool TwoSided = true;
  TBox LocalBounds() const override;
  std::optional<double> HitLocal(const TVec3d& origin, const TVec3d& dir) const override;
};

struct TGridRange {
  float Min = -1, Max = 1, Step = 1;
};

// Lines in the node's XY plane (no Z range by default).
class TGrid : public TNode {
 public:
  TGrid() : TNode(TNodeKind::Grid) {}
  TGridRange XRange, YRange;
  TGridRange ZRange{0, 0, 1};
  TColor LineColor{0.5f, 0.5f, 0.5f, 1};
  float LineWidth = 1;
  TBox LocalBounds() const override;
  std::optional<double> HitLocal(const TVec3d&, const TVec3d&) const override { return {}; }
};

// Axis along the node's Y, centred on its origin.
class TCylinder : public TNode {
 public:
  TCylinder() : TNode(TNodeKind::Cylinder) {}
  float TopRadius = 0.5f, BottomRadius = 0.5f, Height = 1;
  int Slices = 16, Stacks = 1;
  TBox LocalBounds() const override;
};

class TSphere : public TNode {
 public:
  TSphere() : TNode(TNodeKind::Sphere) {}
  float Radius = 0.5f;
  int Slices = 16, Stacks = 16;
  TBox LocalBounds() const override;
  std::optional<double> HitLocal(const TVec3d& origin, const TVec3d& dir) const override;
};

// A ring (tube with a hole) along the node's Y, centred on its origin.
class TAnnulus : public TNode {
 public:
  TAnnulus() : TNode(TNodeKind::Annulus) {}
  float TopRadius = 0.5f, BottomRadius = 0.5f;
  float TopInnerRadius = 0.3f, BottomInnerRadius = 0.3f;
  float Height = 1;
  int Slices = 16, Stacks = 1;
  TBox LocalBounds() const override;
};

// The classic teapot, about one unit across before scaling.
class TTeapot : public TNode {
 public:
  TTeapot() : TNode(TNodeKind::Teapot) {}
  TBox LocalBounds() const override;
};

// Draws its master's geometry (not its subtree) in its own frame.
class TProxy : public TNode {
 public:
  TProxy() : TNode(TNodeKind::Proxy) {}
  ~TProxy() override;
  TNode* Master() const { return Master_; }
  void SetMaster(TNode* master);  // cleared when the master is deleted
  TBox LocalBounds() const override;
  std::optional<double> HitLocal(const TVec3d& origin, const TVec3d& dir) const override;

 private:
  friend class TScene;
  TNode* Master_ = nullptr;
};

enum class TLightStyle : unsigned char { Omni, Spot, Parallel };

class TLight : public TNode {
 public:
  TLight() : TNode(TNodeKind::Light) {}
  bool Shining = true;
  TLightStyle Style = TLightStyle::Omni;
  TColor Ambient{0, 0, 0, 1};
  TColor Diffuse{1, 1, 1, 1};
  TColor Specular{0, 0, 0, 1};
  float ConstAttenuation = 1, LinearAttenuation = 0, QuadraticAttenuation = 0;
  float SpotCutOff = 180, SpotExponent = 0;
  std::optional<double> HitLocal(const TVec3d&, const TVec3d&) const override { return {}; }
};

class TCamera : public TNode {
 public:
  TCamera() : TNode(TNodeKind::Camera) {}
  ~TCamera() override;
  float FocalLength = 50;
  float DepthOfView = 100;
  float NearPlaneBias = 1;
  float SceneScale = 1;
  TNode* Target() const { return Target_; }
  void SetTarget(TNode* target);  // cleared when the target is deleted
  // Orbits the camera about its target's world position, keeping the
  // distance: turn about the world Y axis, pitch about the camera's right.
  void MoveAroundTarget(double pitchDegrees, double turnDegrees);
  std::optional<double> HitLocal(const TVec3d&, const TVec3d&) const override { return {}; }

  // Where the camera stands and looks, in world coordinates: towards its
  // target when it has one, else along its direction; Up is perpendicular
  // to Forward.
  struct TView {
    TVec3d Eye, Forward, Up;
  };
  TView View() const;
  // The perspective the renderer and picking share: the larger side of the
  // viewport covers what a 36 mm film width covers at FocalLength mm. Near
  // and far planes in world units.
  struct TFrustum {
    double Left, Right, Bottom, Top, Near, Far;
  };
  TFrustum Frustum(int width, int height) const;
  // World-space ray (origin on the eye, unit direction) through viewport
  // point (x, y), measured in pixels from the top-left corner.
  std::pair<TVec3d, TVec3d> PixelRay(double x, double y, int width, int height) const;

 private:
  friend class TScene;
  TNode* Target_ = nullptr;
};

struct THit {
  TNode* Node = nullptr;
  double Distance = 0;  // ray parameter: origin + Distance * direction
  TVec3d Point;         // world point of the hit
};

// The whole scene: an unnamed root group and the name registry.
class TScene {
 public:
  TScene();
  ~TScene();
  TScene(const TScene&) = delete;
  TScene& operator=(const TScene&) = delete;

  TGroup& Root() { return *Root_; }
  const TGroup& Root() const { return *Root_; }

  // Exact, case-sensitive lookup; nullptr when no node has the name.
  TNode* Find(std::string_view name) const;
  // Lookup that also checks the kind; nullptr when missing or of another kind.
  template <class T>
  T* FindAs(std::string_view name) const {
    return dynamic_cast<T*>(Find(name));
  }
  std::size_t NamedCount() const { return Names_.size(); }
  // How many lookups by name were made: the builders and the animations
  // work through handles, and tests hold them to it.
  std::size_t FindCount() const { return FindCount_; }
  void ReserveNames(std::size_t n) { Names_.reserve(n); }

  // Front-most node under a world-space ray whose own geometry is hit, among
  // the shown nodes of the subtree of `under` (the whole scene by default).
  std::optional<THit> RayCast(const TVec3d& origin, const TVec3d& direction,
                              const TNode* under = nullptr) const;

 private:
  friend class TNode;
  friend class TProxy;
  friend class TCamera;
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  void Register(TNode* node);
  void Unregister(TNode* node);
  void Forget(TNode* node);  // clears proxies and cameras that point at it

  std::unique_ptr<TGroup> Root_;
  std::unordered_map<std::string, TNode*, Hash, std::equal_to<>> Names_;
  std::vector<TProxy*> Proxies_;
  std::vector<TCamera*> Cameras_;
  mutable std::size_t FindCount_ = 0;
};

}  // namespace trevona::scene
