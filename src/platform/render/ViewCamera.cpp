#include "platform/render/ViewCamera.h"

#include <algorithm>

namespace trevona {

using namespace scene;

namespace {

// Eye frame: right, true up, backward (OpenGL looks down -Z).
void EyeFrame(const TViewCamera& c, TVec3d& right, TVec3d& up, TVec3d& back) {
  TVec3d forward = Normalized(c.Target - c.Position);
  if (Length(forward) == 0) forward = {0, 0, -1};
  right = Cross(forward, Normalized(c.Up));
  if (Length(right) < 1e-9)  // looking along the up vector: any perpendicular will do
    right = Cross(forward, std::abs(forward.y) < 0.9 ? TVec3d{0, 1, 0} : TVec3d{1, 0, 0});
  right = Normalized(right);
  up = Normalized(Cross(right, forward));
  back = forward * -1;
}

}  // namespace

TViewCamera TViewCamera::FromNode(const TCamera& camera) {
  TViewCamera v;
  const TAffine world = camera.WorldMatrix();
  v.Position = world.T;
  // The node's own Z is its direction and its own Y its up.
  v.Target = camera.Target() ? camera.Target()->WorldMatrix().T
                             : v.Position + Normalized(world.ApplyVector({0, 0, 1}));
  v.Up = Normalized(world.ApplyVector({0, 1, 0}));
  v.FocalLength = camera.FocalLength;
  v.NearPlaneBias = camera.NearPlaneBias;
  return v;
}

TMat4 TViewCamera::ViewMatrix() const {
  TVec3d r, u, b;
  EyeFrame(*this, r, u, b);
  TMat4 m;
  m.M = {r.x, u.x, b.x, 0, r.y, u.y, b.y, 0, r.z, u.z, b.z, 0,
         -Dot(r, Position), -Dot(u, Position), -Dot(b, Position), 1};
  return m;
}

// The rule of the scene's cameras (scene::TCamera::Frustum) on this
// screen: at distance d one scene unit spans 2 x F x Dpi / (25.4 x d)
// pixels, so at unit distance the view is w x 25.4 / (2 x F x Dpi) units
// wide.
void TViewCamera::HalfExtents(int width, int height, double& halfW, double& halfH) const {
  const double w = std::max(width, 1), h = std::max(height, 1);
  const double unitPixels = 2 * std::max(FocalLength, 1e-3) * (Dpi > 0 ? Dpi : 96.0) / 25.4;
  halfW = w / 2 / unitPixels;
  halfH = h / 2 / unitPixels;
}

// At focal x 2 x Dpi / (25.4 x the larger side), where the view spans the
// width and the height each divided by the larger side.
double TViewCamera::NearPlane(int width, int height) const {
  const double larger = std::max({width, height, 1});
  return std::max(FocalLength, 1e-3) * 2 * (Dpi > 0 ? Dpi : 96.0) / (25.4 * larger) *
         (NearPlaneBias > 0 ? NearPlaneBias : 1.0);
}

TMat4 TViewCamera::ProjectionMatrix(int width, int height) const {
  double hw, hh;
  HalfExtents(width, height, hw, hh);
  const double n = NearPlane(width, height), f = std::max(FarPlane, 2 * n);
  TMat4 m;
  m.M = {1 / hw, 0, 0, 0, 0, 1 / hh, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0};
  return m;
}

TRay TViewCamera::RayThroughPixel(double x, double y, int width, int height) const {
  double hw, hh;
  HalfExtents(width, height, hw, hh);
  TVec3d r, u, b;
  EyeFrame(*this, r, u, b);
  const double nx = (2 * x / std::max(width, 1) - 1) * hw;
  const double ny = (1 - 2 * y / std::max(height, 1)) * hh;
  return {Position, Normalized(r * nx + u * ny - b)};
}

bool TViewCamera::ProjectToPixel(const TVec3d& world, int width, int height, double& x, double& y) const {
  double hw, hh;
  HalfExtents(width, height, hw, hh);
  TVec3d r, u, b;
  EyeFrame(*this, r, u, b);
  const TVec3d d = world - Position;
  const double depth = -Dot(d, b);
  if (depth <= 0) return false;
  x = (Dot(d, r) / depth / hw + 1) / 2 * width;
  y = (1 - Dot(d, u) / depth / hh) / 2 * height;
  return true;
}

}  // namespace trevona
