#pragma once
// The look of the dimension arrows (colour, flat or lit, thickness) and the
// view modes of the cabinet view (inside, face frame, wire frame, shop
// drawing, dimensions on or off, text size). Handlers of the window call
// these and mirror the flags into their buttons and actions.
#include <string>
#include <vector>

#include "cabinet/DesktopRecord.h"
#include "view3d/View3D.h"

namespace trevona {

// The six arrow colours of the menu "Dimension Arrow Colors".
struct TArrowColour {
  const char* Action;   // "GreenArrows"
  const char* Caption;  // "Set Arrows To Green"
  const char* File;     // "DkGreen.jpg", a picture of the data folder
};
extern const TArrowColour kArrowColours[6];

// Copies the template pictures to every dimension object.
void ApplyDimensionColour(TView3D& view, const TDimensionObjects& objects);
// Decal (flat) or modulate (lit) on the 94 arrows.
void SetDimensionTextureMode(const TDimensionObjects& objects, scene::TTextureMode mode);
// Line radius of the 99 arrows.
void SetDimensionArrowThickness(const TDimensionObjects& objects, double radius);

// A picture of the data folder (a plain file name, as Desktop.inf or a
// colour table gives it) into one object. Throws TImageError.
void LoadDataPicture(TView3D& view, scene::TNode* node, const std::string& name);

// A colour action: WDArrow's picture now, the name into the desktop record;
// the other arrows follow when ArrowColorClock fires. Throws TImageError.
void ChooseArrowColour(TView3D& view, int colour, TDesktopRecord& desktop);
// "3D Text White/Black": `white` is the action's new state. Throws TImageError.
void SetLabelColour(TView3D& view, const TDimensionObjects& objects, bool white);
// The section names not chosen white, or black for a light screen; the
// chosen one keeps its red.
void SetSectionNameColour(TView3D& view, bool white);
// Whether white labels read better than black ones on a background of this
// colour (0-255 a channel), by the contrast of their relative luminances:
// the better of the two always reaches 4.5:1.
bool WhiteLabelsReadOn(int red, int green, int blue);
// The contrast ratio (1 to 21) of two colours, 0-255 a channel.
double ContrastRatio(int r1, int g1, int b1, int r2, int g2, int b2);

// The checked and enabled states of the view-mode controls.
struct TViewModeControls {
  bool InsideView = false, FaceFrameView = false;
  bool ShopDrawingEnabled = true, WireFrameEnabled = true, InsideEnabled = true, FaceFrameEnabled = true;
  bool OpeningsDown = false, OpeningsEnabled = true, DrawerOpenEnabled = true;
};

// "Inside (On/Off)" and "Face Frame (On/Off)": toggle, hide or show the
// groups, enable or disable the other controls.
void InsideViewExecute(TView3D& view, TViewModeControls& controls, const TCabinetRecord& cabinet);
void FaceFrameViewExecute(TView3D& view, TViewModeControls& controls);
// "Wire Frame": toggles, and the template material goes on every part. The
// window puts the wood pictures back and rebuilds.
void WireFrameModeExecute(TView3D& view, TViewModeControls& controls);
// "Openings": drawers and doors hidden while the button is down.
void OpeningsClick(TView3D& view, TViewModeControls& controls);

// The scene part of the shop drawing switched on or off (view.ShopDrawing
// already holds the new state): groups, labels, templates, arrow look and
// camera. Throws TImageError for a missing picture.
void ApplyShopDrawing(TView3D& view, TViewModeControls& controls, const TDimensionObjects& objects,
                      const std::string& arrowTextureName, bool corner45);

// After a print capture: the arrows and labels as the mode in force wants
// them (the shop drawing's dark green, black and flat, or the stored colour,
// lit, with the labels white or black as chosen). Throws TImageError.
void RestoreViewLookAfterCapture(TView3D& view, const TDimensionObjects& objects,
                                 const std::string& arrowTextureName, bool whiteLabels = true);

// A view of an output's own cabinet dressed as the editor's view is: the
// data folder's pictures shared with `editor`, the arrows' picture, the
// swatches and the end labels at `textHeight`. Throws TImageError.
void DressLikeEditor(TView3D& own, const TView3D& editor, const std::string& arrowTextureName,
                     double textHeight);

// The text size actions: 0.1 a step within 0.8 .. 1.5; returns the caption of
// "TextSizeUp".
double StepTextSize(double height, bool up);
std::string TextSizeUpCaption(double height);

}  // namespace trevona
