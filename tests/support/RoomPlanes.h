#pragma once
// The room's floor, ceiling and four walls, each wall with its grid, under
// the names the room scene gives them: what the room dressing sizes and
// paints, on a scene of the test's own instead of the whole room scene.
#include "platform/scene/Scene.h"
#include "view3d/RoomDressing.h"

namespace trevona::test {

// Adds the planes under `root`; the handles of the walls and the floor and
// ceiling are set, the others (grids, arrows, lights, texts) left null.
inline TRoomPlanes AddRoomPlanes(scene::TNode& root) {
  using namespace scene;
  auto wall = [&](const char* name, const char* grid) {
    auto& plane = root.AddChild<TPlane>(name);
    plane.AddChild<TGrid>(grid);
    return &plane;
  };
  TRoomPlanes r;
  r.Floor = &root.AddChild<TPlane>("Floor");
  r.Ceiling = &root.AddChild<TPlane>("Ceiling");
  r.FrontWall = wall("FrontWall", "FrontGrid");
  r.RearWall = wall("RearWall", "RearGrid");
  r.LeftWall = wall("LeftWall", "LeftGrid");
  r.RightWall = wall("RightWall", "RightGrid");
  return r;
}

}  // namespace trevona::test
