#pragma once
// 4x4 matrices for drawing: column-major floats as OpenGL takes them, built
// in double and rounded once.
#include <array>
#include <cmath>

#include "platform/scene/Scene.h"

namespace trevona {

using scene::TVec3d;

// m[col * 4 + row]
struct TMat4 {
  std::array<double, 16> M{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static TMat4 Identity() { return {}; }
  // Columns x, y, z are the images of the local axes, t the origin.
  static TMat4 FromBasis(const TVec3d& x, const TVec3d& y, const TVec3d& z, const TVec3d& t) {
    TMat4 r;
    r.M = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
    return r;
  }
  static TMat4 FromAffine(const scene::TAffine& a) { return FromBasis(a.X, a.Y, a.Z, a.T); }
  static TMat4 Scale(double sx, double sy, double sz) {
    TMat4 r;
    r.M[0] = sx, r.M[5] = sy, r.M[10] = sz;
    return r;
  }
  TMat4 operator*(const TMat4& b) const {
    TMat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        double s = 0;
        for (int k = 0; k < 4; ++k) s += M[k * 4 + row] * b.M[c * 4 + k];
        r.M[c * 4 + row] = s;
      }
    return r;
  }
  TVec3d TransformPoint(const TVec3d& p) const {
    return {M[0] * p.x + M[4] * p.y + M[8] * p.z + M[12], M[1] * p.x + M[5] * p.y + M[9] * p.z + M[13],
            M[2] * p.x + M[6] * p.y + M[10] * p.z + M[14]};
  }
  TVec3d TransformVector(const TVec3d& p) const {
    return {M[0] * p.x + M[4] * p.y + M[8] * p.z, M[1] * p.x + M[5] * p.y + M[9] * p.z,
            M[2] * p.x + M[6] * p.y + M[10] * p.z};
  }
  std::array<float, 16> ToFloat() const {
    std::array<float, 16> f{};
    for (int i = 0; i < 16; ++i) f[i] = static_cast<float>(M[i]);
    return f;
  }
};

}  // namespace trevona
