#include "model/Corner45Outline.h"

#include <algorithm>
#include <cmath>

namespace trevona {

TCorner45Outline MakeCorner45Outline(double a, double b) {
  TCorner45Outline o;
  o.B = b;
  o.Q = std::sqrt(b * b / 2);
  o.P = std::sqrt(2 * a * a);
  o.A = a;
  // A cut past the corner would turn the third triangle inside out and add
  // a lobe outside the square; stop it at the corner instead.
  if (o.P / 2 > o.Q) {
    o.P = 2 * o.Q;
    o.A = std::copysign(std::abs(b), a);
  }
  o.R = o.Q - o.P;
  const double q = o.Q, p = o.P, r = o.R;
  o.Contours[0] = {{{0, q}, {0, -q}, {q, 0}}};
  o.Contours[1] = {{{0, q}, {0, -q}, {-q, 0}}};
  o.Contours[2] = {{{p / 2, p / 2 + r}, {p / 2, -p / 2 - r}, {q + kCorner45CutOverlap, 0}}};
  return o;
}

void ApplyCorner45Outline(scene::TExtrusionSolid& extrusion, const TCorner45Outline& outline) {
  for (int c = 0; c < 3; ++c)
    for (int n = 0; n < 3; ++n) {
      const TOutlineNode& p = outline.Contours[std::size_t(c)][std::size_t(n)];
      extrusion.SetNode(c, n, p.x, p.y, 0);
    }
}

TCorner45Outline SetCorner45Outline(scene::TExtrusionSolid& extrusion, double a, double b) {
  TCorner45Outline outline = MakeCorner45Outline(a, b);
  ApplyCorner45Outline(extrusion, outline);
  return outline;
}

}  // namespace trevona
