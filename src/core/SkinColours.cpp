/*
 * Turns scheme choices into concrete colour sets for dialogs. Panel schemes are copied straight
 * from a table. Button schemes expand one row of base colours into normal, over, down and disabled
 * states by blending with Mix. TDialogSchemes keeps the chosen schemes and their loaded colours,
 * reloading them on each Set call, and Resolve hands out either a skin's colours or these.
 */
#include "core/SkinColours.h"

#include <algorithm>
#include <array>

namespace trevona {

namespace {

// Face, gradient, light, dark, in the order of TDialogScheme (dsCustom has no row).
constexpr std::array<TPanelColours, 9> kPanelRows = {{
    {13624553, 12114140, 16777215, 27035},      // dsMine
    {14412526, 13098978, 12632256, 8421504},    // dsBtnFace
    {},                                         // dsCustom: not used
    {16777215, 10805759, 36821, 27035},         // dsDesert
    {16777215, 11596491, 4109674, 1404727},     // dsGrass
    {16777215, 14344414, 8224125, 6447714},     // dsSilver
    {16777215, 16769217, 15767117, 11753728},   // dsSky
    {16777215, 13421823, 414156, 157},          // dsRose
    {16777215, 12582911, 38293, 25700},         // dsSun
}};

// The look of each button scheme from a few base colours; the four states
// are derived from them so that every scheme reads the same way: "over"
// lightens, "down" turns the gradient round, "disabled" greys the text.
struct ButtonBase {
  // Face and Gradient fill the button body and Text is the caption colour. Border is also the
  // focus colour and the source of the darkened and greyed edges.
  TColour Face, Gradient, Text, Border;
  bool GradientFace;
};

// Indexed by the TButtonScheme value, so the 17 rows must stay in that enum's order; bsCustom
// returns before any indexing.
constexpr std::array<ButtonBase, 17> kButtonRows = {{
    {MakeColour(235, 242, 252), MakeColour(181, 205, 235), MakeColour(0, 0, 0), MakeColour(60, 100, 170), false},    // bsFlatBlue
    {MakeColour(240, 246, 255), MakeColour(150, 185, 230), MakeColour(0, 0, 60), MakeColour(40, 80, 150), true},     // bsBtnBlue
    {MakeColour(255, 250, 235), MakeColour(230, 200, 150), MakeColour(60, 30, 0), MakeColour(150, 105, 0), true},    // bsNeoDesert
    {MakeColour(245, 250, 255), MakeColour(170, 210, 245), MakeColour(0, 30, 80), MakeColour(0, 85, 180), true},     // bsNeoSky
    {MakeColour(245, 255, 240), MakeColour(180, 225, 170), MakeColour(0, 50, 0), MakeColour(55, 120, 20), true},     // bsNeoGrass
    {MakeColour(255, 255, 255), MakeColour(215, 215, 222), MakeColour(0, 0, 0), MakeColour(98, 98, 110), true},      // bsNeoSilver
    {MakeColour(255, 245, 245), MakeColour(255, 200, 205), MakeColour(80, 0, 0), MakeColour(157, 0, 0), true},       // bsNeoRose
    {MakeColour(255, 255, 240), MakeColour(255, 235, 160), MakeColour(70, 45, 0), MakeColour(150, 100, 0), true},    // bsNeoSun
    {MakeColour(250, 235, 205), MakeColour(225, 190, 130), MakeColour(60, 30, 0), MakeColour(150, 105, 0), false},   // bsDesert
    {MakeColour(225, 245, 215), MakeColour(175, 220, 160), MakeColour(0, 50, 0), MakeColour(55, 120, 20), false},    // bsGrass
    {MakeColour(220, 238, 255), MakeColour(165, 205, 245), MakeColour(0, 30, 80), MakeColour(0, 85, 180), false},    // bsSky
    {MakeColour(255, 245, 200), MakeColour(250, 220, 120), MakeColour(70, 45, 0), MakeColour(150, 100, 0), false},   // bsSun
    {MakeColour(255, 225, 228), MakeColour(245, 185, 190), MakeColour(80, 0, 0), MakeColour(157, 0, 0), false},      // bsRose
    {MakeColour(238, 238, 242), MakeColour(205, 205, 212), MakeColour(0, 0, 0), MakeColour(98, 98, 110), false},     // bsSilver
    {MakeColour(236, 233, 216), MakeColour(190, 205, 230), MakeColour(0, 0, 0), MakeColour(0, 60, 116), true},       // bsBtnFaceBlue
    {MakeColour(236, 233, 216), MakeColour(235, 210, 140), MakeColour(0, 0, 0), MakeColour(130, 95, 0), true},       // bsBtnFaceGold
    {MakeColour(255, 255, 255), MakeColour(236, 236, 236), MakeColour(0, 0, 0), MakeColour(128, 128, 128), true},    // bsBtnWhite
}};

// Blends each channel with integer division, which truncates: percentB 0 gives a and 100 gives b.
// For example, red 60 taken 60% toward grey is (60*40 + 128*60)/100 = 100.
TColour Mix(TColour a, TColour b, int percentB) {
  auto mix = [&](int x, int y) { return (x * (100 - percentB) + y * percentB) / 100; };
  return MakeColour(mix(RedOf(a), RedOf(b)), mix(GreenOf(a), GreenOf(b)), mix(BlueOf(a), BlueOf(b)));
}

constexpr TColour kWhite = 16777215;
constexpr TColour kGrey = MakeColour(128, 128, 128);

}  // namespace

// For dsCustom the colours are left untouched, so the caller's existing panel survives. Every
// other value indexes kPanelRows directly, which relies on the row order above.
void LoadDialogScheme(TDialogScheme scheme, TPanelColours& colours) {
  if (scheme == TDialogScheme::dsCustom) return;
  colours = kPanelRows[static_cast<std::size_t>(scheme)];
}

void LoadButtonScheme(TButtonScheme scheme, TButtonColours& colours) {
  if (scheme == TButtonScheme::bsCustom) return;
  const ButtonBase& b = kButtonRows[static_cast<std::size_t>(scheme)];
  // The dark edge is the border taken 30% toward colour 0, and both over and down reuse it.
  TButtonStateColours normal{b.Face, b.Gradient, kWhite, Mix(b.Border, 0, 30), b.Text, b.Border};
  TButtonStateColours over{Mix(b.Face, kWhite, 50), Mix(b.Gradient, kWhite, 35), kWhite, normal.Dark, b.Text, b.Border};
  // Down swaps face and gradient, and swaps the white and dark edges of normal, which turns the
  // bevel over.
  TButtonStateColours down{b.Gradient, b.Face, normal.Dark, kWhite, b.Text, b.Border};
  // Disabled pulls face, gradient and border toward grey by 15, 25 and 60 percent, and draws the
  // dark edge and the text in grey.
  TButtonStateColours disabled{Mix(b.Face, kGrey, 15), Mix(b.Gradient, kGrey, 25), kWhite, kGrey, kGrey, Mix(b.Border, kGrey, 60)};
  colours.Normal = normal;
  colours.Over = over;
  colours.Down = down;
  colours.Disabled = disabled;
  colours.Focus = b.Border;
  colours.GradientFace = b.GradientFace;
}

// Even rows are white and odd rows sit halfway between the panel gradient and white. Selection
// uses the panel's dark colour with white text.
TListColours ListColoursForPanel(const TPanelColours& panel) {
  TListColours lists;
  lists.Even = kWhite;
  lists.Odd = Mix(panel.Gradient, kWhite, 50);
  lists.Text = 0;
  lists.SelectedFace = panel.Dark;
  lists.SelectedText = kWhite;
  return lists;
}

// dsMine and bsFlatBlue are loaded first, so Panel_ and Buttons_ hold defined colours even when a
// custom scheme is passed, since the Set calls then leave them untouched.
TDialogSchemes::TDialogSchemes(TDialogScheme dialog, TButtonScheme button)
    : DialogScheme_(dialog), ButtonScheme_(button) {
  LoadDialogScheme(TDialogScheme::dsMine, Panel_);
  LoadButtonScheme(TButtonScheme::bsFlatBlue, Buttons_);
  SetDialogScheme(dialog);
  SetButtonScheme(button);
}

void TDialogSchemes::SetDialogScheme(TDialogScheme scheme) {
  DialogScheme_ = scheme;
  LoadDialogScheme(scheme, Panel_);
}

void TDialogSchemes::SetButtonScheme(TButtonScheme scheme) {
  ButtonScheme_ = scheme;
  LoadButtonScheme(scheme, Buttons_);
}

// A non-null skin supplies every colour. Without one, the loaded schemes are used, text is colour
// 0 and the list colours are derived from the panel.
TDialogColours TDialogSchemes::Resolve(const TSkinColours* skin) const {
  TDialogColours out;
  if (skin) {
    out.Panel = skin->Panel;
    out.Buttons = skin->Buttons;
    out.Text = skin->Text;
    out.Lists = skin->Lists;
  } else {
    out.Panel = Panel_;
    out.Buttons = Buttons_;
    out.Text = 0;
    out.Lists = ListColoursForPanel(Panel_);
  }
  return out;
}

}  // namespace trevona
