/*
 * Controls the look of the dimension arrows and labels and the view modes of the cabinet view.
 * TDimensionObjects::Resolve gathers the cabinet's arrows and labels once; ApplyDimensionColour
 * then copies the pictures of WDArrow and WDText onto them, so a colour change loads one picture
 * and copies it out. The view-mode functions toggle flags in TViewModeControls, show or hide node
 * groups, and work out which other controls stay enabled. ApplyShopDrawing also swaps the template
 * material and arrow look, and keeps the camera pose so it can be given back. Loading any picture
 * can throw TImageError.
 */
#include "view3d/ViewModes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Files.h"
#include "platform/render/MaterialImage.h"
#include "view3d/Dimensions.h"
#include "view3d/ViewScene.h"
#include "view3d/MaterialTemplates.h"

namespace trevona {

using scene::TArrowLine;
using scene::TNode;

// Indexed by the colour number that ChooseArrowColour clamps to 0..5.
const TArrowColour kArrowColours[6] = {
    {"GreenArrows", "Set Arrows To Green", "DkGreen.jpg"}, {"BlueArrows", "Set Arrows To Blue", "Blue.jpg"},
    {"RedArrows", "Set Arrows To Red", "Red.jpg"},         {"YellowArrows", "Set Arrows To Yellow", "Yellow.jpg"},
    {"BlackArrows", "Set Arrows To Black", "Black.jpg"},   {"WhiteArrows", "Set Arrows To White", "White.jpg"},
};

TDimensionObjects TDimensionObjects::Resolve(const TCabinetScene& c) {
  TDimensionObjects o;
  const std::vector<std::pair<TArrowLine*, TNode*>> cabinet = {
      {c.HTArrow, c.HTText},         {c.DPArrow, c.DPText},         {c.Upper1Arrow, c.Upper1Text},
      {c.Upper2Arrow, c.Upper2Text}, {c.Upper3Arrow, c.Upper3Text}, {c.Low1Arrow, c.Low1Text},
      {c.Low2Arrow, c.Low2Text},     {c.Low3Arrow, c.Low3Text},     {c.Sec1Door, c.Sec1Text},
      {c.Sec2Door, c.Sec2Text},      {c.Sec3Door, c.Sec3Text},      {c.Sec1DrawerA, c.Sec1TextA},
      {c.Sec1DrawerB, c.Sec1TextB},  {c.Sec1DrawerC, c.Sec1TextC},  {c.Sec1DrawerD, c.Sec1TextD},
      {c.Sec2DrawerA, c.Sec2TextA},  {c.Sec2DrawerB, c.Sec2TextB},  {c.Sec2DrawerC, c.Sec2TextC},
      {c.Sec2DrawerD, c.Sec2TextD},  {c.Sec3DrawerA, c.Sec3TextA},  {c.Sec3DrawerB, c.Sec3TextB},
      {c.Sec3DrawerC, c.Sec3TextC},  {c.Sec3DrawerD, c.Sec3TextD},  {c.SectionA, c.Sec1Width},
      {c.SectionB, c.Sec2Width},     {c.SectionC, c.Sec3Width},     {c.Sec1PA, c.UD1AText},
      {c.Sec1PB, c.UD2AText},        {c.Sec1PC, c.UD3AText},        {c.Sec2PA, c.UD1BText},
      {c.Sec2PB, c.UD2BText},        {c.Sec2PC, c.UD3BText},        {c.Sec3PA, c.UD1CText},
      {c.Sec3PB, c.UD2CText},        {c.Sec3PC, c.UD3CText},        {c.Sec1DoorP, c.Sec1TextP},
      {c.Sec2DoorP, c.Sec2TextP},    {c.Sec3DoorP, c.Sec3TextP},    {c.StileHeight, c.StileText},
      {c.MullHeight, c.MullText},    {c.KickHeight, c.KickTextA},   {c.KickDepth, c.KickTextB},
      {c.KickDepthA, c.KickTextC}};
  // WDArrow goes into Arrows only, for thickness and shading, and not into ArrowTargets, because
  // ApplyDimensionColour copies its picture onto the others.
  o.Arrows.push_back(c.WDArrow);
  for (auto [arrow, label] : cabinet) {
    o.Arrows.push_back(arrow);
    o.ArrowTargets.push_back(arrow);
    o.LabelTargets.push_back(label);
  }
  // These end labels take the label colour but have no arrow of their own.
  for (TNode* end : {c.FinshedL, c.FinshedR, c.FinshedBA, c.FinshedBB, c.ScribeLeft, c.ScribeRight, c.ScribeBkA,
                     c.ScribeBkB})
    o.LabelTargets.push_back(end);
  // Part-dimension arrows join the same lists, so colour, thickness and shading changes reach them
  // too.
  for (const TPartArrow& a : PartDimensionArrows(c)) {
    o.Arrows.push_back(a.Arrow);
    o.ArrowTargets.push_back(a.Arrow);
    o.LabelTargets.push_back(a.Label);
  }
  // Five drawer divider arrows keep their shading in every view.
  const TArrowLine* const shaded[] = {c.DwDivAW, c.DwDivBL, c.DwDivBW, c.DwDivCL, c.DwDivCW};
  // Pointer comparison against the five shaded arrows: every other arrow becomes a flat one,
  // including WDArrow.
  for (TArrowLine* a : o.Arrows)
    if (std::find(std::begin(shaded), std::end(shaded), a) == std::end(shaded)) o.FlatArrows.push_back(a);
  return o;
}

void ApplyDimensionColour(TView3D& view, const TDimensionObjects& o) {
  const TCabinetScene& c = view.Cab;
  for (TNode* t : o.ArrowTargets) t->Material.CopyImageFrom(c.WDArrow->Material);
  for (TNode* t : o.LabelTargets) t->Material.CopyImageFrom(c.WDText->Material);
  // The measuring-arrow and furnishing-label groups are copied only once a source node has been
  // set.
  if (o.MeasureArrowSource)
    for (TNode* t : o.MeasureArrowTargets) t->Material.CopyImageFrom(o.MeasureArrowSource->Material);
  if (o.FurnishLabelSource)
    for (TNode* t : o.FurnishLabelTargets) t->Material.CopyImageFrom(o.FurnishLabelSource->Material);
  // Wall labels always take the white section swatch, whatever the label colour.
  for (TNode* t : o.WallLabels) t->CopyMaterial(*view.View.WhiteSection);
}

void SetDimensionTextureMode(const TDimensionObjects& o, scene::TTextureMode mode) {
  for (TArrowLine* a : o.FlatArrows) a->Material.Texture.Mode = mode;
}

void SetDimensionArrowThickness(const TDimensionObjects& o, double radius) {
  // One radius serves as both the top and bottom radius, so each arrow line has an even thickness.
  for (TArrowLine* a : o.Arrows) a->TopRadius = a->BottomRadius = float(radius);
}

void LoadDataPicture(TView3D& view, TNode* node, const std::string& name) {
  const std::filesystem::path path = view.DataFolder / name;
  // Names come from Desktop.inf and the colour table: pictures of the data
  // folder, never a path.
  if (!IsPlainFileName(name)) throw TImageError(CouldNotOpenFileText(path));
  LoadMaterialImage(node->Material, path, *view.Images);
}

namespace {
void LoadPicture(TView3D& view, TNode* node, const std::string& name) { LoadDataPicture(view, node, name); }
}  // namespace

void ChooseArrowColour(TView3D& view, int colour, TDesktopRecord& desktop) {
  // Out-of-range colours clamp to the nearest entry; colour 9, for example, picks White.jpg.
  const TArrowColour& k = kArrowColours[std::clamp(colour, 0, 5)];
  LoadPicture(view, view.Cab.WDArrow, k.File);
  // Stored only after the load succeeded; a throw leaves the desktop record unchanged.
  desktop.ArrowTexture.Set(k.File);
}

// The section names are not dimension labels: they keep their own red and
// white, which mark the section chosen.
void SetSectionNameColour(TView3D& view, bool white) {
  // The flag is stored even when the section names do not exist yet.
  view.SectionNamesWhite = white;
  const TCabinetScene& c = view.Cab;
  if (!c.SectTextA) return;
  // A label counts as the chosen section while it shares RedSection's picture pointer; if
  // RedSection has no picture, every label is recoloured.
  const void* red = view.View.RedSection->Material.Texture.Image.get();
  const scene::TMaterial& other = white ? view.View.WhiteSection->Material : view.View.BlackPlanFill->Material;
  for (TNode* label : {c.SectTextA, c.SectTextB, c.SectTextC})
    if (!red || label->Material.Texture.Image.get() != red) label->Material.CopyImageFrom(other);
}

void SetLabelColour(TView3D& view, const TDimensionObjects& objects, bool white) {
  LoadPicture(view, view.Cab.WDText, white ? "White.jpg" : "Black.jpg");
  ApplyDimensionColour(view, objects);
}

namespace {
double RelativeLuminance(int red, int green, int blue) {
  auto linear = [](int channel) {
    // The sRGB transfer curve: each channel is clamped to 0..255, then linearised before
    // weighting.
    const double c = std::clamp(channel, 0, 255) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}
}  // namespace

double ContrastRatio(int r1, int g1, int b1, int r2, int g2, int b2) {
  const double a = RelativeLuminance(r1, g1, b1), b = RelativeLuminance(r2, g2, b2);
  // The lighter luminance plus 0.05 over the darker plus 0.05; white against black gives 1.05 /
  // 0.05 = 21.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool WhiteLabelsReadOn(int red, int green, int blue) {
  // Ties go to white. Mid grey 128 has luminance about 0.216: about 3.95 against white, 5.32
  // against black, so black labels win.
  return ContrastRatio(red, green, blue, 255, 255, 255) >= ContrastRatio(red, green, blue, 0, 0, 0);
}

namespace {
void ShowDrawersAndDoors(TView3D& view, const TViewModeControls& k) {
  view.Cab.Drawers->Visible = !k.OpeningsDown;
  view.Cab.Doors->Visible = !k.OpeningsDown;
}
// The shop drawing excludes the inside, face-frame and wire-frame views.
bool ShopDrawingAllowed(const TView3D& view, const TViewModeControls& k) {
  return !view.WireFrameMode && !k.InsideView && !k.FaceFrameView;
}
}  // namespace

void InsideViewExecute(TView3D& view, TViewModeControls& k, const TCabinetRecord& r) {
  const TCabinetScene& c = view.Cab;
  // Toggles first; every step below reads the new state.
  k.InsideView = !k.InsideView;
  const bool on = k.InsideView;
  for (TNode* n : std::initializer_list<TNode*>{c.ToeKick, c.Base, c.Face}) n->Visible = !on;
  if (on) {
    for (TNode* n : std::initializer_list<TNode*>{c.Drawers, c.Doors, c.CBackA, c.BackARStile, c.BackALStile,
                                                  c.BackATRail, c.BackABRail})
      n->Visible = false;
  } else {
    // Coming back, the back panel returns only when the record has a cabinet back (value 1), and
    // its raised frame only when RaisedCabinetBack is also 1.
    if (r.Parts[PartsItem::CabinetBack] == 1) {
      c.CBackA->Visible = true;
      if (r.Parts[PartsItem::RaisedCabinetBack] == 1)
        for (TNode* n : std::initializer_list<TNode*>{c.BackARStile, c.BackALStile, c.BackATRail, c.BackABRail})
          n->Visible = true;
    }
    // Drawers and doors follow the Openings button rather than simply reappearing.
    ShowDrawersAndDoors(view, k);
  }
  // Openings, drawer opening and face frame are disabled while the inside view is on.
  k.OpeningsEnabled = k.DrawerOpenEnabled = k.FaceFrameEnabled = !on;
  k.ShopDrawingEnabled = ShopDrawingAllowed(view, k);
}

void FaceFrameViewExecute(TView3D& view, TViewModeControls& k) {
  const TCabinetScene& c = view.Cab;
  k.FaceFrameView = !k.FaceFrameView;
  const bool on = k.FaceFrameView;
  for (TNode* n : std::initializer_list<TNode*>{c.HTArrow, c.DPArrow, c.ToeKick, c.Box, c.Base, c.ToeKickA})
    n->Visible = !on;
  if (on) {
    c.Drawers->Visible = false;
    c.Doors->Visible = false;
  } else {
    ShowDrawersAndDoors(view, k);
  }
  // Face frame and inside view exclude each other through their enabled flags.
  k.OpeningsEnabled = k.DrawerOpenEnabled = k.InsideEnabled = !on;
  k.ShopDrawingEnabled = ShopDrawingAllowed(view, k);
}

void WireFrameModeExecute(TView3D& view, TViewModeControls& k) {
  view.WireFrameMode = !view.WireFrameMode;
  // The template swatch swaps before ApplyTemplateToAllParts copies it onto the parts.
  view.MaterialTemplateCube = view.WireFrameMode ? view.View.BlackWireFrame : view.View.WhiteModFill;
  ApplyTemplateToAllParts(view);
  // Switching the wire frame off must not re-enable the shop drawing while
  // the inside or face-frame view still holds it off.
  k.ShopDrawingEnabled = ShopDrawingAllowed(view, k);
}

void OpeningsClick(TView3D& view, TViewModeControls& k) {
  view.Cab.Drawers->Visible = !k.OpeningsDown;
  view.Cab.Doors->Visible = !k.OpeningsDown;
  // Drawers cannot be opened while the openings view hides them.
  k.DrawerOpenEnabled = !k.OpeningsDown;
}

void ApplyShopDrawing(TView3D& view, TViewModeControls& k, const TDimensionObjects& o,
                      const std::string& arrowTextureName, bool corner45) {
  const TCabinetScene& c = view.Cab;
  const bool on = view.ShopDrawing;
  k.WireFrameEnabled = !on;
  // While the shop drawing is on, no other view mode can be switched.
  k.InsideEnabled = k.FaceFrameEnabled = k.OpeningsEnabled = !on;
  // The openings-only view outlasts the shop drawing, and with it the
  // drawers it hides stay shut.
  k.DrawerOpenEnabled = !on && !k.OpeningsDown;
  // Labels turn black on the drawing's fill and go back to the white section swatch when it is
  // off.
  c.WDText->CopyMaterial(on ? *view.View.BlackPlanFill : *view.View.WhiteSection);
  view.MaterialTemplateCube = on ? view.View.BlackPlan : view.View.WhiteModFill;
  for (TNode* n : std::initializer_list<TNode*>{c.HTArrow, c.DPArrow, c.ToeKick, c.Box, c.Base, c.ToeKickA})
    n->Visible = !on;
  for (TNode* n : std::initializer_list<TNode*>{c.SectTextA, c.SectTextB, c.SectTextC}) n->Visible = !on;
  if (on) {
    c.Drawers->Visible = false;
    c.Doors->Visible = false;
  }
  ApplyTemplateToFaceFrame(view);
  // Thinner lines on the drawing: radius 0.075 against 0.1.
  SetDimensionArrowThickness(o, on ? 0.075 : 0.1);
  SetDimensionTextureMode(o, on ? scene::TTextureMode::Decal : scene::TTextureMode::Modulate);
  LoadPicture(view, c.WDArrow, on ? std::string("DkGreen.jpg") : arrowTextureName);
  ApplyDimensionColour(view, o);
  // The drawing looks straight at the front, in the light the view started
  // with. Left, the camera is given back as the person had turned it.
  scene::TCamera* cam = view.View.CabinetCamera;
  TView3D::TCameraPose& before = view.CameraBeforeShopDrawing;
  // A 45-degree corner cabinet puts both cameras 0.25 along Z; otherwise 0.
  const double z = corner45 ? 0.25 : 0.0;
  // The pose is saved only once, so switching on twice does not overwrite the person's pose with
  // the drawing's.
  if (on && !before.Held) before = {true, cam->Position, cam->Direction(), cam->Up()};
  // Switching off with a saved pose restores it; switching on, or off with nothing saved, faces
  // the front at X 203.5 and Y 0 on the drawing or 1.5 off it.
  if (!on && before.Held) {
    cam->Position = before.Position;
    cam->SetOrientation(scene::TVec3d(before.Direction), scene::TVec3d(before.Up));
    before.Held = false;
  } else {
    FaceCabinetFront(*cam);
    cam->SetPosition(0, 203.5);
    cam->SetPosition(1, on ? 0.0 : 1.5);
    cam->SetPosition(2, z);
  }
  view.View.SmallCabCamera->SetPosition(2, z);
  // WDArrow is hidden only on a corner-45 shop drawing.
  c.WDArrow->Visible = !(on && corner45);
  if (!on) ShowDrawersAndDoors(view, k);
}

void RestoreViewLookAfterCapture(TView3D& view, const TDimensionObjects& o, const std::string& arrowTextureName,
                                 bool whiteLabels) {
  const TCabinetScene& c = view.Cab;
  // The capture kept the shop drawing's look, so that look goes back rather than the stored
  // colour.
  if (view.ShopDrawing) {
    // The capture took place in the shop drawing: its look, not the screen's.
    LoadPicture(view, c.WDArrow, "DkGreen.jpg");
    c.WDText->CopyMaterial(*view.View.BlackPlanFill);
    ApplyDimensionColour(view, o);
    SetDimensionTextureMode(o, scene::TTextureMode::Decal);
    return;
  }
  LoadPicture(view, c.WDArrow, arrowTextureName);
  LoadPicture(view, c.WDText, whiteLabels ? "White.jpg" : "Black.jpg");
  ApplyDimensionColour(view, o);
  SetDimensionTextureMode(o, scene::TTextureMode::Modulate);
}

double StepTextSize(double height, bool up) {
  const double next = height + (up ? 0.1 : -0.1);
  // Clamped to the range 0.8 to 1.5: 1.45 up gives 1.5, and 0.85 down gives 0.8.
  return up ? std::min(next, 1.5) : std::max(next, 0.8);
}

std::string TextSizeUpCaption(double height) {
  char text[40];
  // Fifteen significant digits hide the floating-point remainder of the 0.1 steps:
  // 1.2000000000000002 prints as 1.2.
  std::snprintf(text, sizeof text, "%.15g", height);
  return std::string("3D Cabinet Text Size Up: ") + text;
}

void DressLikeEditor(TView3D& own, const TView3D& editor, const std::string& arrowTextureName,
                     double textHeight) {
  own.DataFolder = editor.DataFolder;
  own.Images = editor.Images;
  // The arrow picture loads only after the data folder and cache have been taken from the editor,
  // so it comes from the editor's folder.
  LoadDataPicture(own, own.Cab.WDArrow, arrowTextureName);
  LoadSwatchTextures(own.View, own.DataFolder, *own.Images);
  SizeEndLabels(own.Cab, textHeight);
  // White labels are always requested here, and the shop-drawing look applies if own.ShopDrawing
  // is set.
  RestoreViewLookAfterCapture(own, own.Dims, arrowTextureName, true);
}

}  // namespace trevona
