#pragma once
// The 3D view's scene and module state: the one scene of the main window
// with its cabinet tree and view objects, the data folder the pictures come
// from, and the view flags the window's handlers read and set.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "model/CabinetRebuild.h"
#include "model/CabinetScene.h"
#include "platform/Image.h"
#include "platform/scene/Scene.h"
#include "view3d/Animations.h"
#include "view3d/Dimensions.h"
#include "view3d/Picking.h"
#include "view3d/ViewScene.h"

namespace trevona {

struct TView3D;

// What the rebuild asks of the 3D view; the rest keeps the defaults.
class TViewRebuildServices : public IRebuildServices {
 public:
  explicit TViewRebuildServices(TView3D& view) : View_(view) {}
  void HighlightSelectedSection(int selectedSection) override;
  void CloseDrawers() override;
  void ReleaseExplode() override;
  void LayoutPartDimensions(TModelState& state) override;
  void LayoutCabinetDimensions() override;
  void SetMullionLabel(std::string_view text) override;
  void SetLineBoring(const TLineBoring& values) override {
    if (LineBoring) LineBoring(values);
  }
  void CalcDoorMidCounts() override {
    if (DoorMidCounts) DoorMidCounts();
  }
  // The CNC output's hole values, set by the window that owns it.
  std::function<void(const TLineBoring&)> LineBoring;
  // The cut list's door mid-member counts, set by the window that owns it.
  std::function<void()> DoorMidCounts;

 private:
  TView3D& View_;
};

struct TView3D {
  // Builds the scene's view objects and, with `withCabinet`, the cabinet
  // scene under the root. Without it the owner of the cabinet model builds
  // it under Scene.Root() and hands its handles to AttachCabinet.
  explicit TView3D(bool withCabinet = true);
  TView3D(const TView3D&) = delete;
  TView3D& operator=(const TView3D&) = delete;

  scene::TScene Scene;
  TCabinetScene Cab;  // handles into Scene (copies of the builder's handles)
  TViewScene View;

  // Takes the handles of a cabinet scene built under Scene.Root(); the
  // cameras aim at its `Cabinet`.
  void AttachCabinet(const TCabinetScene& cabinet);

  std::filesystem::path DataFolder;  // the data folder (the current directory at start-up)
  TImageCache* Images = &SharedImageCache();

  // The swatch whose material the line-view templates copy: WhiteModFill
  // unless a line view is on.
  scene::TCube* MaterialTemplateCube = nullptr;
  // The view-mode actions "Wire Frame" and "Shop Drawing".
  bool WireFrameMode = false;
  bool ShopDrawing = false;
  // Where the cabinet camera stood and looked when the shop drawing was
  // switched on, given back when it is switched off.
  struct TCameraPose {
    bool Held = false;
    scene::TVec3f Position, Direction, Up;
  } CameraBeforeShopDrawing;

  // View flags of the main window. While AwaitingRender is 1 the view takes
  // no presses and no orbit drags; every drawing clears it.
  std::uint8_t AwaitingRender = 0;
  std::uint8_t PrintCaptureRequest = 0;
  std::int32_t LastMouseX = 0;
  std::int32_t LastMouseY = 0;
  bool CabinetLock = false;     // action "View (Lock)"
  bool OverHeadLight = true;    // action "Cabinet Camera Lighting (On/Off)"
  bool FloorPlanCreatorDown = false;
  // The section names not chosen: white, or black on a screen too light
  // for white to read. They follow the screen, not "3D Text White/Black",
  // which colours the dimension labels alone.
  bool SectionNamesWhite = true;
  // The cabinet and model state the dimension routines read (set with the
  // cabinet model; the routines do nothing without them).
  const TCabinetRecord* Cabinet = nullptr;
  TModelState* Model = nullptr;
  // The text height of every dimension label: the session's, once attached.
  double OwnDimTextHeight = 0.9;
  const double* DimTextHeight = &OwnDimTextHeight;
  // Length as text in the unit mode in force.
  std::function<std::string(double)> LengthText;

  // Buttons and actions the view routines read and set; the window mirrors
  // them. A running flag is its cadencer's Enabled.
  bool ExplodeDown = false;      // button "Explode" (action "ExplodeM" follows it)
  bool DrawerOpenDown = false;   // button "DrawerOpen"
  bool OpenDrawerChecked = false;
  bool DimsDown = false;         // button "DimsButton" (action "ViewDims" follows it)
  bool SmallViewVisible = false;
  bool ExplodeRunning = false;
  bool DrawersRunning = false;
  TViewAnimations Animations;
  // The dimension objects and the pick table, resolved once the cabinet
  // scene is there.
  TDimensionObjects Dims;
  TPickTable Picks;

  TDimensionInputs DimensionInputs() const;
  // "Mullions:" or "Dividers:" as the last rebuild named the cabinet's
  // section members, and who shows it.
  std::string MullionLabel;
  std::function<void(const std::string&)> MullionLabelChanged;

  // Hand to the cabinet model's rebuild.
  TViewRebuildServices RebuildServices{*this};
};

// The explode command: the button (ExplodeDown) has been pressed; the
// cadencer starts or turns round.
void ExplodeClick(TView3D& view);
// One tick of the explode cadencer; at either end it stops and lays the part
// dimensions out. Returns true when the view is to be drawn again.
bool ExplodeTick(TView3D& view);
// The drawer command: the button (DrawerOpenDown) has been pressed.
void DrawerOpenClick(TView3D& view);
// One tick of the drawer cadencer. Returns true when something moved.
bool DrawerTick(TView3D& view);

}  // namespace trevona
