#pragma once
// The face-frame template as the view's test and benchmark draw it: the real
// rebuild with the carcass and base procedures plugged in, and, until the
// face-frame, door and drawer builders are plugged in too, the face frame,
// the drawer face and the door sized by hand where those builders put them.
#include <cmath>

#include "core/CabinetRecord.h"
#include "core/InteriorEditor.h"
#include "model/BoxBuilder.h"
#include "model/CabinetRebuild.h"
#include "model/CabinetScene.h"
#include "model/CabinetSceneAccess.h"
#include "model/ModelState.h"
#include "view3d/View3D.h"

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

// The front of the 24 wide face-frame template: the box stands from Y = -15
// to 15 on its 4 1/2 kick, its carcass front at X = 11 1/4 and the face
// frame's front plane at 12; one drawer over one door.
inline void SizeFaceFrameFront(const TCabinetScene& c) {
  const double top = 15, bottom = -15, carcassFront = 11.25, front = 12, half = 12;
  Place(c.LStile, carcassFront, front, bottom, top, half - 1.5, half);
  Place(c.RStile, carcassFront, front, bottom, top, -half, -half + 1.5);
  Place(c.TRail, carcassFront, front, top - 1.5, top, -half + 1.5, half - 1.5);
  Place(c.BRail, carcassFront, front, bottom, bottom + 1.5, -half + 1.5, half - 1.5);
  Place(c.MidRail[0], carcassFront, front, 6, 7.5, -half + 1.5, half - 1.5);
  Place(c.DrawerFace[0], front, front + 0.75, 7, top - 1, -half + 1, half - 1);
  Place(c.Panel[0], front, front + 0.75, bottom + 1, 6.5, -half + 1, half - 1);
}

// The rebuild of the view's cabinet with the box procedures plugged in.
struct TBoxRebuildRig {
  TBoxRebuildRig(TView3D& view, TCabinetRecord& cabinet)
      : Build{cabinet, Editor.FaceFrameFlag, State.Layout, view.Cab, BoxState},
        Access{view.Cab, view.View.CabinetCamera, view.View.SmallCabCamera},
        Rebuild{cabinet, Editor, State, Access, Services} {
    Plugged = PlugBoxProcedures(Rebuild, Build);
  }
  TEditorState Editor;
  TModelState State;
  TBoxBuildState BoxState;
  TBoxBuild Build;
  IRebuildServices Services;
  TCabinetSceneAccess Access;
  TCabinetRebuild Rebuild;
  bool Plugged = false;
};

}  // namespace trevona
