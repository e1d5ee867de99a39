/*
 * Implements the scene graph declared in Scene.h: vector and affine arithmetic, the node tree with
 * its name registry, orientation setters, each kind's bounds and ray hits, camera views and pixel
 * rays, and the ray caster. A node attached under a parent in a scene registers its name there;
 * detaching unregisters it, and Forget clears any proxy master or camera target that pointed at
 * it. A node's local frame comes from Direction, Up, Scale and Position, and its world frame
 * multiplies the local frames of its ancestors in from the left. Picking flattens the shown
 * subtree depth first into entries that hold inverse frames and padded world boxes; Cast then
 * walks them, skipping any subtree whose box the ray misses or enters beyond the best hit so far.
 */
#include "platform/scene/Scene.h"
#include "platform/scene/RayCaster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace trevona::scene {

// ---- vectors and frames ----------------------------------------------------

TVec3d operator+(const TVec3d& a, const TVec3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
TVec3d operator-(const TVec3d& a, const TVec3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
TVec3d operator*(const TVec3d& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(const TVec3d& a, const TVec3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
TVec3d Cross(const TVec3d& a, const TVec3d& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(const TVec3d& a) { return std::sqrt(Dot(a, a)); }
// A zero vector comes back unchanged, so callers test Length afterwards (SetDirection and SetUp
// ignore such input).
TVec3d Normalized(const TVec3d& a) {
  double len = Length(a);
  return len > 0 ? a * (1.0 / len) : a;
}

TVec3d TAffine::Apply(const TVec3d& p) const { return X * p.x + Y * p.y + Z * p.z + T; }
TVec3d TAffine::ApplyVector(const TVec3d& v) const { return X * v.x + Y * v.y + Z * v.z; }
// The result maps p to this(inner(p)): inner's axes are vectors, so only inner's T picks up this
// map's translation.
TAffine TAffine::operator*(const TAffine& inner) const {
  return {ApplyVector(inner.X), ApplyVector(inner.Y), ApplyVector(inner.Z), Apply(inner.T)};
}
std::optional<TAffine> TAffine::Inverse() const {
  // Rows of the inverse of [X Y Z] are the cross products divided by the
  // determinant.
  TVec3d r0 = Cross(Y, Z), r1 = Cross(Z, X), r2 = Cross(X, Y);
  double det = Dot(X, r0);
  // A determinant that is tiny, infinite or NaN gives no inverse; the ray caster then leaves the
  // node untestable and MoveAroundTarget does nothing.
  if (std::abs(det) < 1e-300 || !std::isfinite(det)) return std::nullopt;
  double k = 1.0 / det;
  r0 = r0 * k;
  r1 = r1 * k;
  r2 = r2 * k;
  TAffine inv;
  // Rows become columns. For example, X = (2,0,0) with unit Y and Z gives r0 = (1,0,0), det = 2, k
  // = 0.5 and inv.X = (0.5,0,0).
  inv.X = {r0.x, r1.x, r2.x};
  inv.Y = {r0.y, r1.y, r2.y};
  inv.Z = {r0.z, r1.z, r2.z};
  // The inverse translation is minus the inverted linear part applied to T.
  inv.T = TVec3d{} - inv.ApplyVector(T);
  return inv;
}

void TBox::Add(const TVec3d& p) {
  // A default box has Min > Max, so the first point sets both corners rather than being compared
  // against the sentinel values.
  if (Empty()) {
    Min = Max = p;
    return;
  }
  Min = {std::min(Min.x, p.x), std::min(Min.y, p.y), std::min(Min.z, p.z)};
  Max = {std::max(Max.x, p.x), std::max(Max.y, p.y), std::max(Max.z, p.z)};
}
void TBox::Add(const TBox& b) {
  // Adding only the two corners of an axis-aligned box is enough to enclose all of it.
  if (b.Empty()) return;
  Add(b.Min);
  Add(b.Max);
}

// A zero size, such as a plane's depth, still gives a non-empty flat box, because Empty only
// checks Min.x > Max.x.
static TBox CentredBox(double w, double h, double d) {
  TBox b;
  b.Add({-w / 2, -h / 2, -d / 2});
  b.Add({w / 2, h / 2, d / 2});
  return b;
}

// Slab test of a ray against a box; the first t >= 0 inside it.
static std::optional<double> HitBox(const TBox& box, const TVec3d& o, const TVec3d& d) {
  if (box.Empty()) return std::nullopt;
  // t0 starts at 0, so a ray whose origin lies inside the box returns 0, and a box lying wholly
  // behind the origin ends with t1 < t0 and misses.
  double t0 = 0, t1 = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces never crosses them, so it hits only when its origin
    // already lies between them.
    if (std::abs(d[i]) < 1e-300) {
      if (o[i] < box.Min[i] || o[i] > box.Max[i]) return std::nullopt;
      continue;
    }
    // Example: a box spanning x = 1 to 3, with o.x = 0 and d.x = 2, gives the interval 0.5 to 1.5.
    double a = (box.Min[i] - o[i]) / d[i], b = (box.Max[i] - o[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return std::nullopt;
  }
  return t0;
}

const char* KindName(TNodeKind kind) {
  switch (kind) {
    case TNodeKind::Group: return "group";
    case TNodeKind::Cube: return "cube";
    case TNodeKind::ExtrusionSolid: return "extrusion solid";
    case TNodeKind::ArrowLine: return "arrow line";
    case TNodeKind::SpaceText: return "3D text";
    case TNodeKind::Plane: return "plane";
    case TNodeKind::Grid: return "grid";
    case TNodeKind::Cylinder: return "cylinder";
    case TNodeKind::Sphere: return "sphere";
    case TNodeKind::Annulus: return "annulus";
    case TNodeKind::Teapot: return "teapot";
    case TNodeKind::Proxy: return "proxy";
    case TNodeKind::Light: return "light";
    case TNodeKind::Camera: return "camera";
  }
  // Reached only for a value outside the enumeration.
  return "node";
}

// ---- nodes -------------------------------------------------------------------

TNode::~TNode() = default;

void TNode::Attach(std::unique_ptr<TNode> node, std::string name) {
  node->Name_ = std::move(name);
  node->Parent_ = this;
  node->Scene_ = Scene_;
  // Register throws on a taken name before the push_back, so the unique_ptr destroys the new node
  // during unwinding. Only this node is registered, which suffices because AddChild always
  // attaches a fresh node without children.
  if (Scene_ && !node->Name_.empty()) Scene_->Register(node.get());
  Children_.push_back(std::move(node));
}

TCube& TNode::AddCube(std::string name) { return AddChild<TCube>(std::move(name)); }

// Works children first. It leaves Scene_ set and frees nothing; the caller erases the node
// afterwards, and by then Forget has already removed a proxy or camera from the scene lists, so
// their destructors find nothing left to erase.
void TNode::Detach() {
  for (auto& child : Children_) child->Detach();
  if (Scene_) {
    if (!Name_.empty()) Scene_->Unregister(this);
    Scene_->Forget(this);
  }
}

void TNode::DeleteChildren() {
  for (auto& child : Children_) child->Detach();
  Children_.clear();
}

bool TNode::DeleteChild(TNode* child) {
  auto it = std::find_if(Children_.begin(), Children_.end(),
                         [child](const std::unique_ptr<TNode>& c) { return c.get() == child; });
  if (it == Children_.end()) return false;
  (*it)->Detach();
  Children_.erase(it);
  return true;
}

bool TNode::Rename(std::string name) {
  // Returning early here stops Find from matching the node's own entry and reporting its unchanged
  // name as taken.
  if (name == Name_) return true;
  // The check comes before unregistering, so a refused rename leaves both the registry and the
  // name as they were.
  if (Scene_ && !name.empty() && Scene_->Find(name)) return false;
  if (Scene_ && !Name_.empty()) Scene_->Unregister(this);
  Name_ = std::move(name);
  if (Scene_ && !Name_.empty()) Scene_->Register(this);
  return true;
}

bool TNode::IsShown() const {
  for (const TNode* n = this; n; n = n->Parent_)
    if (!n->Visible) return false;
  return true;
}

// If the new direction is not perpendicular to up, up is replaced by its component perpendicular
// to the direction. Example: up (0,1,0) with direction (0,1,1)/√2 gives (0,0.5,-0.5), which
// normalises to (0,0.707,-0.707). If up is parallel to the direction, up stays as it was.
void TNode::SetDirection(const TVec3d& d) {
  TVec3d dir = Normalized(d);
  if (Length(dir) == 0) return;
  TVec3d up = Up_;
  if (std::abs(Dot(dir, up)) > 1e-6) {
    // Keep up in the plane of the old up and the new direction.
    TVec3d ortho = up - dir * Dot(dir, up);
    if (Length(ortho) > 1e-9) Up_ = Normalized(ortho).ToFloat();
  }
  Direction_ = dir.ToFloat();
}

void TNode::SetUp(const TVec3d& u) {
  TVec3d up = Normalized(u);
  if (Length(up) == 0) return;
  TVec3d dir = Direction_;
  if (std::abs(Dot(dir, up)) > 1e-6) {
    TVec3d ortho = dir - up * Dot(dir, up);
    if (Length(ortho) > 1e-9) Direction_ = Normalized(ortho).ToFloat();
  }
  Up_ = up.ToFloat();
}

void TNode::SetOrientation(const TVec3d& direction, const TVec3d& up) {
  Direction_ = Normalized(direction).ToFloat();
  Up_ = Normalized(up).ToFloat();
}

// With the defaults Up (0,1,0) and Direction (0,0,1), this gives (1,0,0).
TVec3d TNode::Right() const { return Cross(Up_, Direction_); }

// Right-handed rotation of v about a unit axis (Rodrigues).
void TNode::RotateAbout(TVec3f& v, const TVec3d& axis, double degrees) {
  double a = degrees * std::numbers::pi / 180.0;
  double c = std::cos(a), s = std::sin(a);
  TVec3d p = v;
  TVec3d r = p * c + Cross(axis, p) * s + axis * (Dot(axis, p) * (1 - c));
  v = r.ToFloat();
}

// Up is the axis, so only the direction moves. Example: turning from 0 to 90 degrees takes the
// direction from (0,0,1) to (1,0,0). Because the rotation uses the difference from the stored
// angle, SetStoredAngles shifts every later turn.
void TNode::SetTurnAngle(double degrees) {
  double delta = degrees - Turn_;
  if (delta != 0) {
    TVec3d axis = Normalized(TVec3d(Up_));
    RotateAbout(Direction_, axis, delta);
  }
  Turn_ = float(degrees);
}

// Both vectors rotate about the right axis, which keeps them perpendicular.
void TNode::SetPitchAngle(double degrees) {
  double delta = degrees - Pitch_;
  if (delta != 0) {
    TVec3d axis = Normalized(Right());
    RotateAbout(Direction_, axis, delta);
    RotateAbout(Up_, axis, delta);
  }
  Pitch_ = float(degrees);
}

// The direction is the axis, so only up moves.
void TNode::SetRollAngle(double degrees) {
  double delta = degrees - Roll_;
  if (delta != 0) {
    TVec3d axis = Normalized(TVec3d(Direction_));
    RotateAbout(Up_, axis, delta);
  }
  Roll_ = float(degrees);
}

void TNode::SetStoredAngles(double turn, double pitch, double roll) {
  Turn_ = float(turn);
  Pitch_ = float(pitch);
  Roll_ = float(roll);
}

// Columns are the images of the node's own unit axes; the default values give the identity.
TAffine TNode::LocalMatrix() const {
  TAffine m;
  TVec3d dir = Direction_, up = Up_;
  m.X = Cross(up, dir) * double(Scale.x);
  m.Y = up * double(Scale.y);
  m.Z = dir * double(Scale.z);
  m.T = Position;
  return m;
}

TAffine TNode::WorldMatrix() const {
  TAffine m = LocalMatrix();
  // The root's own LocalMatrix is included as well, so moving the root moves every node.
  for (const TNode* p = Parent_; p; p = p->Parent_) m = p->LocalMatrix() * m;
  return m;
}

// All eight corners are mapped because a rotated box is no longer axis-aligned; the result
// encloses the rotated box.
static void AddTransformedBox(TBox& out, const TBox& local, const TAffine& m) {
  if (local.Empty()) return;
  for (int i = 0; i < 8; ++i) {
    TVec3d c{(i & 1) ? local.Max.x : local.Min.x, (i & 2) ? local.Max.y : local.Min.y,
             (i & 4) ? local.Max.z : local.Min.z};
    out.Add(m.Apply(c));
  }
}

// Each child's frame is its parent's world frame times its own local frame. Visibility is not
// checked here.
static void AddSubtreeBounds(TBox& out, const TNode& node, const TAffine& world, bool withChildren) {
  AddTransformedBox(out, node.LocalBounds(), world);
  if (!withChildren) return;
  for (const auto& child : node.Children())
    AddSubtreeBounds(out, *child, world * child->LocalMatrix(), true);
}

TBox TNode::WorldBounds(bool withChildren) const {
  TBox box;
  AddSubtreeBounds(box, *this, WorldMatrix(), withChildren);
  return box;
}

TBox TNode::BoundsIn(const TAffine& fromWorld) const {
  TBox box;
  // Covers the node's own geometry only, never its children.
  AddTransformedBox(box, LocalBounds(), fromWorld * WorldMatrix());
  return box;
}

std::optional<double> TNode::HitLocal(const TVec3d& origin, const TVec3d& dir) const {
  // The default hit is the bounding box, so a kind with empty bounds, such as a group, is never
  // hit.
  return HitBox(LocalBounds(), origin, dir);
}

// ---- kinds ---------------------------------------------------------------------

TBox TCube::LocalBounds() const { return CentredBox(CubeWidth, CubeHeight, CubeDepth); }

void TExtrusionSolid::SetNode(int contour, int node, double x, double y, double z) {
  // Negative indexes are ignored. Lists grow with zeroed points, and Z is stored but LocalBounds
  // reads only X and Y.
  if (contour < 0 || node < 0) return;
  if (std::size_t(contour) >= Contours.size()) Contours.resize(std::size_t(contour) + 1);
  auto& nodes = Contours[std::size_t(contour)].Nodes;
  if (std::size_t(node) >= nodes.size()) nodes.resize(std::size_t(node) + 1);
  nodes[std::size_t(node)] = {float(x), float(y), float(z)};
}

TBox TExtrusionSolid::LocalBounds() const {
  TBox b;
  for (const auto& c : Contours)
    for (const auto& n : c.Nodes) {
      b.Add({n.x, n.y, 0.0});
      b.Add({n.x, n.y, double(Height)});
    }
  return b;
}

std::optional<double> TExtrusionSolid::HitLocal(const TVec3d& origin, const TVec3d& dir) const {
  TBox b = LocalBounds();
  // An outline whose box is flat in X or in Y, for example all its points on one vertical line, is
  // never hit.
  if (b.Empty() || b.Max.x <= b.Min.x || b.Max.y <= b.Min.y) return std::nullopt;
  return HitBox(b, origin, dir);
}

TBox TArrowLine::LocalBounds() const {
  // The widest of the four radii bounds the shaft and both heads. Example: Height 1 with heads of
  // height 0.5 gives Z from -1 to 1.
  double r = std::max({double(TopRadius), double(BottomRadius), double(TopArrowHeadRadius),
                       double(BottomArrowHeadRadius)});
  TBox b;
  b.Add({-r, -r, -(Height / 2.0 + BottomArrowHeadHeight)});
  b.Add({r, r, Height / 2.0 + TopArrowHeadHeight});
  return b;
}

TBox TSpaceText::LocalBounds() const {
  if (Text.empty()) return {};
  // Text.size() counts UTF-8 bytes. Example: "abc" at height 0.75 gives w = 1.35, and Centre puts
  // x0 at -0.675. Baseline falls to the last branch, the same as Bottom.
  double w = 0.6 * TextHeight * double(Text.size()), h = TextHeight;
  double x0 = HorizontalAlign == THorizontalAlign::Left     ? 0
              : HorizontalAlign == THorizontalAlign::Right ? -w
                                                           : -w / 2;
  double y0 = VerticalAlign == TVerticalAlign::Top      ? -h
              : VerticalAlign == TVerticalAlign::Centre ? -h / 2
                                                        : 0;
  TBox b;
  b.Add({x0, y0, -double(Extrusion)});
  b.Add({x0 + w, y0 + h, 0.0});
  return b;
}

TBox TPlane::LocalBounds() const { return CentredBox(Width, Height, 0); }

std::optional<double> TPlane::HitLocal(const TVec3d& o, const TVec3d& d) const {
  // The plane is local z = 0. A ray moving towards +Z meets it from behind, so a one-sided plane
  // refuses that ray. Example: o.z = 5 and d.z = -1 give t = 5; the edges count as hits.
  if (std::abs(d.z) < 1e-300) return std::nullopt;
  if (!TwoSided && d.z > 0) return std::nullopt;
  double t = -o.z / d.z;
  if (t < 0) return std::nullopt;
  double x = o.x + t * d.x, y = o.y + t * d.y;
  if (std::abs(x) > Width / 2.0 || std::abs(y) > Height / 2.0) return std::nullopt;
  return t;
}

// Flat in Z by default. A grid is never hit, so this box serves only for bounds.
TBox TGrid::LocalBounds() const {
  TBox b;
  b.Add({XRange.Min, YRange.Min, ZRange.Min});
  b.Add({XRange.Max, YRange.Max, ZRange.Max});
  return b;
}

TBox TCylinder::LocalBounds() const {
  double r = std::max(TopRadius, BottomRadius);
  return CentredBox(2 * r, Height, 2 * r);
}

TBox TSphere::LocalBounds() const { return CentredBox(2.0 * Radius, 2.0 * Radius, 2.0 * Radius); }

std::optional<double> TSphere::HitLocal(const TVec3d& o, const TVec3d& d) const {
  // Solves |o + t·d|² = r² for t. Example: o = (0,0,5), d = (0,0,-1), r = 0.5 gives disc = 1 and
  // t0 = 4.5. If t1 < 0 the sphere is behind the origin; an origin inside it gives 0.
  double a = Dot(d, d), b = 2 * Dot(o, d), c = Dot(o, o) - double(Radius) * Radius;
  double disc = b * b - 4 * a * c;
  if (a == 0 || disc < 0) return std::nullopt;
  double s = std::sqrt(disc);
  double t0 = (-b - s) / (2 * a), t1 = (-b + s) / (2 * a);
  if (t1 < 0) return std::nullopt;
  return t0 >= 0 ? t0 : 0.0;
}

TBox TAnnulus::LocalBounds() const {
  double r = std::max(TopRadius, BottomRadius);
  return CentredBox(2 * r, Height, 2 * r);
}

TBox TTeapot::LocalBounds() const { return CentredBox(1.0, 0.8, 0.7); }

TProxy::~TProxy() {
  // Only a proxy that has a master is listed; Forget has already unlisted a proxy whose master was
  // deleted.
  if (Scene() && Master_) {
    auto& v = Scene()->Proxies_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
}

void TProxy::SetMaster(TNode* master) {
  // The list changes only when the master goes from null to set or from set to null, so a proxy is
  // never listed twice. A proxy is listed only if it is already in a scene when this is called.
  if (Scene() && !Master_ && master) Scene()->Proxies_.push_back(this);
  if (Scene() && Master_ && !master) {
    auto& v = Scene()->Proxies_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  Master_ = master;
}

// Bounds and hits are the master's own geometry taken in the proxy's frame; the master's children
// are not included.
TBox TProxy::LocalBounds() const { return Master_ ? Master_->LocalBounds() : TBox{}; }

std::optional<double> TProxy::HitLocal(const TVec3d& origin, const TVec3d& dir) const {
  return Master_ ? Master_->HitLocal(origin, dir) : std::nullopt;
}

TCamera::~TCamera() {
  if (Scene() && Target_) {
    auto& v = Scene()->Cameras_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
}

void TCamera::SetTarget(TNode* target) {
  // Follows the same listing rule as SetMaster: a camera is listed only while it has a target and
  // a scene.
  if (Scene() && !Target_ && target) Scene()->Cameras_.push_back(this);
  if (Scene() && Target_ && !target) {
    auto& v = Scene()->Cameras_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  Target_ = target;
}

void TCamera::MoveAroundTarget(double pitchDegrees, double turnDegrees) {
  // Position is in the parent's frame, so the target and the world Y axis are brought into that
  // frame first.
  if (!Target_ || !Parent()) return;
  // Work in the camera's parent frame.
  auto parentWorld = Parent()->WorldMatrix();
  auto inv = parentWorld.Inverse();
  if (!inv) return;
  TVec3d centre = inv->Apply(Target_->WorldMatrix().T);
  TVec3d offset = TVec3d(Position) - centre;
  TVec3d worldUp = Normalized(inv->ApplyVector({0, 1, 0}));
  auto rotate = [](const TVec3d& v, const TVec3d& axis, double deg) {
    double a = deg * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
    return v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1 - c));
  };
  // This is zero when the camera sits straight above or below the target, and the pitch is then
  // skipped.
  TVec3d right = Normalized(Cross(worldUp, offset));
  if (Length(right) > 0) {
    TVec3d pitched = rotate(offset, right, pitchDegrees);
    // Stop short of the poles so the view never flips over.
    if (std::abs(Dot(Normalized(pitched), worldUp)) < 0.999) offset = pitched;
  }
  // The turn is always applied. The stored angles are not updated.
  offset = rotate(offset, worldUp, turnDegrees);
  Position = (centre + offset).ToFloat();
  TVec3d dir = Normalized(TVec3d{} - offset);
  // The camera is aimed at the target, and up is world Y made perpendicular to that aim.
  SetOrientation(dir, worldUp - dir * Dot(dir, worldUp));
}

TCamera::TView TCamera::View() const {
  TAffine m = WorldMatrix();
  TView v;
  v.Eye = m.T;
  // m.Z carries Scale.z, hence the normalising. A target at the eye's own position is ignored.
  v.Forward = Normalized(m.Z);
  if (Target_) {
    TVec3d toTarget = Target_->WorldMatrix().T - v.Eye;
    if (Length(toTarget) > 1e-12) v.Forward = Normalized(toTarget);
  }
  TVec3d up = Normalized(m.Y);
  TVec3d ortho = up - v.Forward * Dot(v.Forward, up);
  if (Length(ortho) < 1e-9) {
    // Looking straight along up: take any perpendicular.
    ortho = std::abs(v.Forward.y) < 0.9 ? TVec3d{0, 1, 0} - v.Forward * v.Forward.y
                                        : TVec3d{1, 0, 0} - v.Forward * v.Forward.x;
  }
  v.Up = Normalized(ortho);
  return v;
}

// The focal length is in millimetres of a standard 96 dots-per-inch screen:
// the near plane lies at focal x 2 x 96 / (25.4 x the viewport's larger
// side) and spans there the width and the height each divided by the
// larger side, so at distance d one scene unit spans 2 x focal x 96 /
// (25.4 x d) pixels whatever the viewport's size (the renderer's
// TViewCamera uses the screen's own dots per inch).
TCamera::TFrustum TCamera::Frustum(int width, int height) const {
  constexpr double kDpi = 96;
  // Sizes are clamped to at least 1, a focal length of 0 or less falls back to 50, and a bias of 0
  // or less falls back to 1. Example: focal 50 at 800×600 gives Near ≈ 0.472, Right = 0.5 and Top
  // = 0.375. Far is at least twice Near.
  const double w = std::max(width, 1), h = std::max(height, 1), larger = std::max(w, h);
  const double focal = FocalLength > 0 ? double(FocalLength) : 50.0;
  TFrustum f;
  f.Near = focal * 2 * kDpi / (25.4 * larger) * (NearPlaneBias > 0 ? double(NearPlaneBias) : 1.0);
  f.Right = w / larger / 2;
  f.Left = -f.Right;
  f.Top = h / larger / 2;
  f.Bottom = -f.Top;
  f.Far = std::max(double(DepthOfView), f.Near * 2);
  return f;
}

std::pair<TVec3d, TVec3d> TCamera::PixelRay(double x, double y, int width, int height) const {
  TView v = View();
  TFrustum f = Frustum(width, height);
  double w = std::max(width, 1), h = std::max(height, 1);
  // u runs from Left at x = 0 to Right at x = width, and t from Top at y = 0 down to Bottom; the
  // ray passes through that point on the near plane.
  double u = f.Left + (f.Right - f.Left) * (x / w);
  double t = f.Top - (f.Top - f.Bottom) * (y / h);
  // Forward × Up points right. Example: forward (0,0,-1) with up (0,1,0) gives (1,0,0). The centre
  // pixel gives u = t = 0, so the ray runs along Forward.
  TVec3d right = Cross(v.Forward, v.Up);
  TVec3d dir = v.Forward * f.Near + right * u + v.Up * t;
  return {v.Eye, Normalized(dir)};
}

// ---- the scene -------------------------------------------------------------------

TScene::TScene() : Root_(std::make_unique<TGroup>()) { Root_->Scene_ = this; }

TScene::~TScene() {
  // Children go first, while the registry still exists.
  Root_->DeleteChildren();
}

TNode* TScene::Find(std::string_view name) const {
  // Every lookup counts, including the one Rename makes.
  ++FindCount_;
  auto it = Names_.find(name);
  return it == Names_.end() ? nullptr : it->second;
}

void TScene::Register(TNode* node) {
  // On a clash try_emplace leaves the existing entry in place, so the node already registered
  // keeps its name.
  auto [it, inserted] = Names_.try_emplace(node->Name_, node);
  if (!inserted) {
    std::string name = node->Name_;
    node->Name_.clear();  // so that the failed node does not unregister the owner
    throw std::invalid_argument("scene node name already in use: " + name);
  }
}

void TScene::Unregister(TNode* node) {
  auto it = Names_.find(node->Name_);
  // Only an entry that points at this node is erased, so a node whose name belongs to another
  // leaves that entry alone.
  if (it != Names_.end() && it->second == node) Names_.erase(it);
}

// First clears pointers to the node, then drops the node itself if it is listed, then drops every
// proxy or camera left without a master or target.
void TScene::Forget(TNode* node) {
  for (TProxy* p : Proxies_)
    if (p->Master_ == node) p->Master_ = nullptr;
  for (TCamera* c : Cameras_)
    if (c->Target_ == node) c->Target_ = nullptr;
  auto self = [node](auto* x) { return static_cast<TNode*>(x) == node; };
  Proxies_.erase(std::remove_if(Proxies_.begin(), Proxies_.end(), self), Proxies_.end());
  Cameras_.erase(std::remove_if(Cameras_.begin(), Cameras_.end(), self), Cameras_.end());
  std::erase_if(Proxies_, [](TProxy* p) { return p->Master_ == nullptr; });
  std::erase_if(Cameras_, [](TCamera* c) { return c->Target_ == nullptr; });
}

// Kinds whose HitLocal finds nothing whatever the ray: lights, cameras and
// grids say so outright, and a group has no bounds of its own. A click
// passes through many groups, so their inverse matrix is not worth making.
static bool NeverHit(const TNode& node) {
  switch (node.Kind()) {
    case TNodeKind::Group:
    case TNodeKind::Light:
    case TNodeKind::Camera:
    case TNodeKind::Grid:
      return true;
    default:
      return false;
  }
}

// The world box of a node's own geometry, grown by far more than the
// rounding of its frame and of a ray's parameter, so that a ray that misses
// it misses the geometry.
static TBox GrownWorldBox(const TBox& local, const TAffine& world) {
  TBox b;
  for (int i = 0; i < 8; ++i)
    b.Add(world.Apply({i & 1 ? local.Max.x : local.Min.x, i & 2 ? local.Max.y : local.Min.y,
                       i & 4 ? local.Max.z : local.Min.z}));
  // The reach is at least 1, so even a box near the origin gets a pad of 1e-7. Example: a box
  // reaching 2000 is padded by 2e-4.
  double reach = 1;
  for (int i = 0; i < 3; ++i) reach = std::max({reach, std::abs(b.Min[i]), std::abs(b.Max[i])});
  const TVec3d pad{reach * 1e-7, reach * 1e-7, reach * 1e-7};
  b.Min = b.Min - pad;
  b.Max = b.Max + pad;
  return b;
}

TRayCaster::TRayCaster(const TScene& scene, const TNode* under) {
  const TNode* start = under ? under : &scene.Root();
  // If the start or one of its ancestors is hidden, there are no entries and every cast finds
  // nothing.
  if (start->IsShown()) Add(*start, start->WorldMatrix());
}

void TRayCaster::Add(const TNode& node, const TAffine& world) {
  // A hidden node is skipped together with its whole subtree.
  if (!node.Visible) return;
  // Holds an index rather than a reference, because recursive push_backs can reallocate Entries_.
  const std::size_t at = Entries_.size();
  Entries_.push_back({});
  {
    TEntry& e = Entries_.back();
    e.Node = &node;
    if (!NeverHit(node)) {
      // A singular frame leaves the node untestable, but its children are still added.
      if (auto inv = world.Inverse()) {
        e.Testable = true;
        e.Inverse = *inv;
        // Every kind's own hits lie in its LocalBounds; a node without
        // one is still tested, whatever the ray, so that a kind hit
        // without a box would never be missed.
        if (const TBox local = node.LocalBounds(); !local.Empty()) {
          e.Bounded = true;
          e.Own = GrownWorldBox(local, world);
        }
      }
    }
    // A testable node without a box makes its subtree unbounded, so that subtree is never skipped.
    e.SubtreeBounded = !e.Testable || e.Bounded;
    // An untestable node begins with an empty subtree box; if no child adds to it, HitBox misses
    // and the whole subtree is skipped.
    if (e.Testable && e.Bounded) e.Subtree = e.Own;
  }
  for (const auto& child : node.Children()) {
    const std::size_t first = Entries_.size();
    Add(*child, world * child->LocalMatrix());
    // A hidden child added no entry.
    if (first == Entries_.size()) continue;
    TEntry& e = Entries_[at];
    // A child's first entry summarises that child's whole subtree.
    const TEntry& c = Entries_[first];
    e.SubtreeBounded = e.SubtreeBounded && c.SubtreeBounded;
    e.Subtree.Add(c.Subtree);
  }
  Entries_[at].End = Entries_.size();
}

std::optional<THit> TRayCaster::Cast(const TVec3d& o, const TVec3d& d) const {
  std::optional<THit> best;
  // A box entered beyond the best hit so far holds nothing nearer: its
  // geometry's hits lie at or beyond where the ray enters it.
  auto worth = [&](const TBox& box) {
    const auto t = HitBox(box, o, d);
    return t && (!best || *t <= best->Distance);
  };
  for (std::size_t i = 0; i < Entries_.size();) {
    const TEntry& e = Entries_[i];
    // End jumps past the subtree.
    if (e.SubtreeBounded && !worth(e.Subtree)) {
      i = e.End;
      continue;
    }
    if (e.Testable && (!e.Bounded || worth(e.Own))) {
      // The local direction is not normalised, so t stays the parameter of the world ray.
      if (auto t = e.Node->HitLocal(e.Inverse.Apply(o), e.Inverse.ApplyVector(d))) {
        // The strict < keeps the earlier entry in depth-first order when two hits tie.
        if (!best || *t < best->Distance) best = THit{const_cast<TNode*>(e.Node), *t, o + d * *t};
      }
    }
    ++i;
  }
  return best;
}

std::optional<THit> TScene::RayCast(const TVec3d& origin, const TVec3d& direction,
                                    const TNode* under) const {
  // Builds a fresh caster on every call; for many rays on an unchanged scene, keep a TRayCaster.
  return TRayCaster(*this, under).Cast(origin, direction);
}

}  // namespace trevona::scene
