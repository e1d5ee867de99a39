#pragma once
// Until the carcass, face-frame, door and drawer builders are plugged into the
// rebuild, the view's tests and benchmark size the face-frame template's
// main parts by hand, where those builders put them.
#include <cmath>

#include "model/CabinetScene.h"

namespace trevona {

// Sizes a cube of the cabinet by its extents along the cabinet's axes (X to
// the front, Y up, Z to the left), whatever its orientation, and shows it.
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

// The face-frame template, 24 wide, 34 1/2 high and 24 deep, with a 4 1/2
// toe kick 3 deep and one drawer over one door, sized by hand the way the
// model builders size it, centred on the cabinet's origin.
inline void SizeFaceFrameCabinet(const TCabinetScene& c) {
  const double top = 17.25, floor = -17.25, kick = floor + 4.5, front = 12, carcassFront = 11.25;
  const double half = 12;
  Place(c.LSide, -12, carcassFront, kick, top, half - 0.75, half);
  Place(c.RSide, -12, carcassFront, kick, top, -half, -half + 0.75);
  Place(c.CBott, -11.75, carcassFront, kick, kick + 0.75, -half + 0.75, half - 0.75);
  Place(c.CBackA, -12, -11.75, kick, top, -half + 0.75, half - 0.75);
  Place(c.TKickA, carcassFront - 3 - 0.75, carcassFront - 3, floor, kick, -half, half);
  Place(c.LStile, carcassFront, front, kick, top, half - 1.5, half);
  Place(c.RStile, carcassFront, front, kick, top, -half, -half + 1.5);
  Place(c.TRail, carcassFront, front, top - 1.5, top, -half + 1.5, half - 1.5);
  Place(c.BRail, carcassFront, front, kick, kick + 1.5, -half + 1.5, half - 1.5);
  Place(c.MidRail[0], carcassFront, front, 8.25, 9.75, -half + 1.5, half - 1.5);
  Place(c.DrawerFace[0], front, front + 0.75, 9.25, top - 1, -half + 1, half - 1);
  Place(c.Panel[0], front, front + 0.75, kick + 1, 8.75, -half + 1, half - 1);
}

}  // namespace trevona
