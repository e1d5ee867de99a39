#pragma once
// The camera of the cabinet view: orbit with the mouse, the lock, the zoom,
// the camera lights, and the bookkeeping of a drawing (print capture).
#include "view3d/View3D.h"

namespace trevona {

// One mouse move over the main view. `keysOrButtons` is false when no mouse
// button and no Shift, Ctrl or Alt key is held. Orbits the viewer's current
// camera about its target (one degree per pixel) when it is the cabinet or
// the room camera and nothing holds the view still; returns true when the
// camera moved.
bool OrbitCamera(TView3D& view, scene::TCamera* currentCamera, bool viewerEnabled, bool keysOrButtons, int x, int y);

// A press in the main view: where the next orbit starts. A right press
// belongs to the placing command alone and sets nothing here; any other
// press is ignored while the view awaits its redraw or is disabled, and
// leaves the orbit point alone while the camera is locked.
void NoteMousePress(TView3D& view, bool rightButton, bool viewerEnabled, int x, int y);

// "View (Lock)".
void ToggleCabinetLock(TView3D& view);

// The zoom scroll bar (30-200): the cabinet camera's focal length.
constexpr int kZoomMin = 30, kZoomMax = 200, kZoomStart = 88;
void SetCabinetZoom(TView3D& view, int position);

// "Cabinet Camera Lighting (On/Off)": both cabinet lights follow the action;
// returns the new state.
bool ToggleOverHeadLight(TView3D& view);

// Runs after every drawing of the main view: clears AwaitingRender; returns
// true (and clears the request) when this frame is to be captured for
// printing.
bool TakeCaptureRequest(TView3D& view);

// After a capture the print commands' black arrows are put back:
// WDArrow's picture from "\" + the desktop record's arrow texture name and
// WDText's from "\White.jpg". Throws TImageError like any picture load.
void RestoreDimensionPictures(TView3D& view, const std::string& arrowTextureName);

}  // namespace trevona
