/*
 * Updates the cabinet view's state held in TView3D. NoteMousePress and every mouse move store
 * LastMouseX/Y, which is the point the next orbit measures from. TakeCaptureRequest runs after
 * each drawing to clear AwaitingRender, which otherwise blocks orbiting and presses.
 */
#include "view3d/CameraControl.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/render/MaterialImage.h"

namespace trevona {

bool OrbitCamera(TView3D& view, scene::TCamera* camera, bool viewerEnabled, bool keysOrButtons, int x, int y) {
  if (view.CabinetLock || view.AwaitingRender == 1 || !viewerEnabled || !keysOrButtons ||
      view.FloorPlanCreatorDown || view.ShopDrawing)
    return false;
  bool moved = false;
  // Any other camera is left still.
  if (camera && (camera == view.View.CabinetCamera || camera == view.View.RoomCamera)) {
    // For example, moving from (100, 50) to (110, 50) passes (0, -10).
    camera->MoveAroundTarget(view.LastMouseY - y, view.LastMouseX - x);
    moved = true;
  }
  // The point is stored even when nothing moved, so a later orbit does not jump by the distance
  // covered meanwhile.
  view.LastMouseX = x;
  view.LastMouseY = y;
  return moved;
}

void NoteMousePress(TView3D& view, bool rightButton, bool viewerEnabled, int x, int y) {
  if (rightButton || view.AwaitingRender == 1 || !viewerEnabled || view.CabinetLock) return;
  view.LastMouseX = x;
  view.LastMouseY = y;
}

void ToggleCabinetLock(TView3D& view) { view.CabinetLock = !view.CabinetLock; }

void SetCabinetZoom(TView3D& view, int position) {
  // Out-of-range positions are clamped first: 250 gives 200 and 10 gives 30.
  view.View.CabinetCamera->FocalLength = float(std::clamp(position, kZoomMin, kZoomMax));
}

bool ToggleOverHeadLight(TView3D& view) {
  view.OverHeadLight = !view.OverHeadLight;
  view.View.GLLightSource1->Shining = view.OverHeadLight;
  view.View.GLLightSource3->Shining = view.OverHeadLight;
  return view.OverHeadLight;
}

bool TakeCaptureRequest(TView3D& view) {
  // The flag is cleared on every call, whether or not a capture was asked for.
  view.AwaitingRender = 0;
  if (view.PrintCaptureRequest != 1) return false;
  view.PrintCaptureRequest = 0;
  return true;
}

void RestoreDimensionPictures(TView3D& view, const std::string& arrowTextureName) {
  const std::filesystem::path arrow = view.DataFolder / arrowTextureName;
  // The name comes from Desktop.inf: a picture of the data folder, never a path.
  if (!IsPlainFileName(arrowTextureName)) throw TImageError(CouldNotOpenFileText(arrow));
  LoadMaterialImage(view.Cab.WDArrow->Material, arrow, *view.Images);
  LoadMaterialImage(view.Cab.WDText->Material, view.DataFolder / "White.jpg", *view.Images);
}

}  // namespace trevona
