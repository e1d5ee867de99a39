#pragma once
// A camera as the renderer sees it: where it stands, what it looks at, which
// way is up and its focal length. Holds the view and projection arithmetic so
// that picking and tests need no graphics context.
#include "platform/render/Matrix.h"

namespace trevona {

struct TRay {
  TVec3d Origin;
  TVec3d Direction;  // unit length
};

struct TViewCamera {
  TVec3d Position{0, 0, 10};
  TVec3d Target{0, 0, 0};
  TVec3d Up{0, 1, 0};
  double FocalLength = 50;  // larger is narrower
  double NearPlaneBias = 1;
  double FarPlane = 2000;
  // Logical dots per inch of the screen the view is drawn on (times the
  // device pixel ratio when drawing in device pixels): the focal length is
  // in millimetres of that screen, so a scene unit at a given distance
  // spans the same number of pixels in a small view as in a large one.
  double Dpi = 96;

  // From a scene camera: its world position, looking at its target (or
  // along its direction when it has none), its world up, its focal length.
  static TViewCamera FromNode(const scene::TCamera& camera);

  TMat4 ViewMatrix() const;
  TMat4 ProjectionMatrix(int width, int height) const;
  // Half extents of the view at one unit distance.
  void HalfExtents(int width, int height, double& halfW, double& halfH) const;
  // Distance of the near clipping plane for a view of this size.
  double NearPlane(int width, int height) const;

  // The ray from the eye through pixel (x, y), y down from the top.
  TRay RayThroughPixel(double x, double y, int width, int height) const;
  // Pixel of a world point (x right, y down); false when behind the eye.
  bool ProjectToPixel(const TVec3d& world, int width, int height, double& x, double& y) const;
};

}  // namespace trevona
