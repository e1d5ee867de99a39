#pragma once
// Until the drawer builders are plugged into the cabinet model, the view's
// test and benchmark size the drawer face of the face-frame template by hand,
// in the opening the face frame leaves (and the door, should no door builder
// have shown it).
#include <cmath>

#include "model/CabinetScene.h"

namespace trevona {

// A shown cube's extent along the cabinet's axes (X to the front, Y up, Z to
// the left).
inline scene::TBox CabinetBox(const TCabinetScene& c, const scene::TNode& node) {
  scene::TBox box;
  const scene::TBox world = node.WorldBounds(false);
  const auto toCabinet = c.Cabinet->WorldMatrix().Inverse();
  for (int i = 0; i < 8; ++i)
    box.Add(toCabinet->Apply({(i & 1) ? world.Max.x : world.Min.x, (i & 2) ? world.Max.y : world.Min.y,
                              (i & 4) ? world.Max.z : world.Min.z}));
  return box;
}

// Sizes a cube by its extents along the cabinet's axes, whatever its
// orientation, and shows it.
inline void Place(scene::TCube* cube, double x0, double x1, double y0, double y1, double z0, double z1) {
  const double extent[3] = {x1 - x0, y1 - y0, z1 - z0};
  const scene::TVec3d axes[3] = {cube->Right(), scene::TVec3d(cube->Up()), scene::TVec3d(cube->Direction())};
  float* sizes[3] = {&cube->CubeWidth, &cube->CubeHeight, &cube->CubeDepth};
  for (int i = 0; i < 3; ++i) {
    int along = 0;
    for (int k = 1; k < 3; ++k)
      if (std::abs(axes[i][k]) > std::abs(axes[i][along])) along = k;
    *sizes[i] = float(extent[along]);
  }
  cube->SetPosition((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
  cube->Visible = true;
}

// An overlay drawer face over the opening above the first mid rail and an
// overlay door over the opening below it, 1/2 over the frame all round; each
// only when no builder has shown it.
inline void SizeDrawerAndDoorByHand(const TCabinetScene& c) {
  const scene::TBox top = CabinetBox(c, *c.TRail), bottom = CabinetBox(c, *c.BRail);
  const scene::TBox mid = CabinetBox(c, *c.MidRail[0]);
  const scene::TBox left = CabinetBox(c, *c.LStile), right = CabinetBox(c, *c.RStile);
  const double front = top.Max.x, overlay = 0.5, z0 = right.Max.z - overlay, z1 = left.Min.z + overlay;
  if (!c.DrawerFace[0]->Visible)
    Place(c.DrawerFace[0], front, front + 0.75, mid.Max.y - overlay, top.Min.y + overlay, z0, z1);
  if (!c.Panel[0]->Visible) Place(c.Panel[0], front, front + 0.75, bottom.Max.y - overlay, mid.Min.y + overlay, z0, z1);
}

}  // namespace trevona
