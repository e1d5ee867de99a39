#pragma once
// The objects of the 3D view outside the cabinet: the swatch objects (hidden
// cubes and one extrusion that only hold a material for others to copy), the
// cameras and the cabinet lights.
#include <filesystem>

#include "platform/Image.h"
#include "platform/scene/Scene.h"

namespace trevona {

struct TViewScene {
  // Swatches, hidden, directly under the scene's root.
  scene::TCube* CurrentStock = nullptr;
  scene::TCube* WhiteModFill = nullptr;
  scene::TCube* BlackModFill = nullptr;
  scene::TCube* BlackPlan = nullptr;
  scene::TCube* BlackWireFrame = nullptr;
  scene::TCube* BlackPlanFill = nullptr;
  scene::TExtrusionSolid* BlackCXPlan = nullptr;
  scene::TCube* RedSection = nullptr;
  scene::TCube* WhiteSection = nullptr;
  scene::TCube* RedPlanLabel = nullptr;
  scene::TCube* BluePlanWidth = nullptr;
  scene::TCube* GreenPlanDepth = nullptr;
  // The arrow colour of the room copies of the cabinet: the stored arrow
  // colour, renewed when a colour is chosen.
  scene::TCube* RoomCabinetArrow = nullptr;

  // The main view's camera, the small view's camera, the room camera; the
  // two cabinet lights ride on the cabinet camera so the faces it sees stay
  // lit while it orbits.
  scene::TCamera* CabinetCamera = nullptr;
  scene::TCamera* SmallCabCamera = nullptr;
  scene::TCamera* RoomCamera = nullptr;
  scene::TLight* RoomCameraLight = nullptr;
  scene::TLight* GLLightSource1 = nullptr;
  scene::TLight* GLLightSource3 = nullptr;

  // Adds the objects under `root` with their designed materials. `cabinet`
  // is the cameras' target (may be null); `room` the room camera's.
  static TViewScene Build(scene::TNode& root, scene::TNode* cabinet, scene::TNode* room = nullptr);
};

// The cabinet camera turned as it starts: looking at the cabinet's front,
// upright. The lights it carries stand in its frame, so a camera turned
// any other way lights the faces it sees from elsewhere.
void FaceCabinetFront(scene::TCamera& camera);

// The swatches' first images, from the data folder: "\White.jpg" for
// WhiteSection and WhiteModFill, "\Red.jpg" for RedSection and
// RedPlanLabel, "\Black.jpg" for BlackPlan with copies in BlackCXPlan,
// BlackPlanFill, BlackWireFrame and BlackModFill, "\Blue.jpg" for
// BluePlanWidth, "\DkGreen.jpg" for GreenPlanDepth. Stops at the first
// picture that cannot be loaded (TImageError).
void LoadSwatchTextures(TViewScene& view, const std::filesystem::path& dataFolder,
                        TImageCache& cache = SharedImageCache());

}  // namespace trevona
