/*
 * Holds the fixed colour tables of the named dialog and button schemes, and the functions that
 * copy a scheme's row into a panel or button colour set. Both loaders use the scheme's enum value
 * as the row index, so the row order must follow the enum order. The custom schemes return before
 * the lookup and keep whatever the set already holds. TDialogSchemes keeps a chosen scheme pair
 * with its loaded colours, and Resolve chooses between those colours and a skin's colours.
 */
#include "dialogs/SkinColours.h"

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

// Colours 0-23 of each button scheme in the order of the buttons' indexed
// colours (face, grad, dark, light, border, text for normal, over, down and
// disabled), then whether the face is a gradient and the focus colour.
// kKeep leaves a colour as it was.
constexpr TColour K = kKeep;
// Cells holding S copy kBtnShadow, whose high byte marks a system colour, into the set unchanged;
// it differs from kKeep, so LoadButtonScheme does write it.
constexpr TColour S = kBtnShadow;
// One button scheme: Colours follows ButtonColourAt's numbering, six cells per state. Focus may be
// kKeep to leave the focus colour alone. GradientFace is written on every load.
struct ButtonRow {
  std::array<TColour, 24> Colours;
  bool GradientFace;
  TColour Focus;
};

// Indexed by the TButtonScheme value, so the 17 rows match bsFlatBlue through bsBtnWhite in enum
// order; bsCustom has no row. The plain colour schemes hold kKeep in every gradient cell (1, 7,
// 13, 19) and set GradientFace false, so the gradient colours left by an earlier scheme stay in
// the set.
constexpr std::array<ButtonRow, 17> kButtonRows = {{
    {{0xE7D6C0, 0xF5DEC9, 0xE7D6C0, 0xF5DEC9, 0x000000, 0x000000, 0xE7D6C0, 0xFBF0EA, 0xC29961, 0xC29961, 0x000000, 0x000000,
      0xF8E8DA, 0xF8E8DA, 0xF7E4D5, 0xF7E4D5, 0x535353, 0xC0C0C0, 0xF8E8DA, 0xF8E8DA, 0xF7E4D5, 0xF7E4D5, 0x535353, 0xC0C0C0}, true, K},  // FlatBlue
    {{0xE7D6C0, 0xF9E9DB, 0xE1CDB3, 0xFAEDE2, 0x000000, 0x000000, 0xE7D6C0, 0xFBF0EA, 0xDEC9AB, 0xDEC9AB, 0x000000, 0x000000,
      0xF8E8DA, 0xF8E8DA, 0xF7E4D5, 0xF7E4D5, 0x535353, 0xC0C0C0, 0xFBF0E6, 0xF8E8DA, 0xF7E4D5, 0xF7E4D5, 0x535353, 0xC0C0C0}, true, K},  // BtnBlue
    {{0xC6ECFF, 0x37BEFF, 0x009CE8, 0xB9E7FF, 0x005680, 0x000000, 0xB3E7FF, 0x00A3F0, 0x008ED2, 0x95DAFF, 0x005680, 0x000000,
      0x2BBAFF, 0x77D2FF, 0x8AD9FF, 0x0077B7, 0x0070A6, 0x000000, 0xEEEEEE, 0xFFFFFF, 0xD2D2D2, 0xFFFFFF, 0x808080, 0x808080}, true, 0x4080FF},  // NeoDesert
    {{0xFFEEDD, 0xFFB66C, 0xFFA851, 0xFFECD9, 0xB35900, 0x000000, 0xFFEBD7, 0xFFA346, 0xFF9E3E, 0xFFE4CA, 0xB35900, 0x000000,
      0xFFB366, 0xFFCE9D, 0xFFD3A8, 0xFF9E3E, 0xB35900, 0x000000, 0xEEEEEE, 0xFFFFFF, 0xD2D2D2, 0xFFFFFF, 0x808080, 0x808080}, true, 0xFFA953},  // NeoSky
    {{0xDDF9E8, 0x5EDF8E, 0x24B95C, 0xCBF5DB, 0x156F37, 0x000000, 0xBFF2D2, 0x3DD877, 0x23B459, 0xB5F0CB, 0x17793D, 0x000000,
      0x4EDC83, 0x80E6A6, 0x89E7AC, 0x177D3E, 0x167439, 0x000000, 0xEEEEEE, 0xFFFFFF, 0xD2D2D2, 0xFFFFFF, 0x808080, 0x808080}, true, 0x24B95C},  // NeoGrass
    {{0xF3F3F3, 0xBCBCBC, 0xA7A7A7, 0xF7F7F7, 0x626262, 0x000000, 0xF0F0F0, 0xA6A6A6, 0xA2A2A2, 0xEEEEEE, 0x757575, 0x000000,
      0xCACACA, 0xDADADA, 0xE9E9E9, 0x7C7C7C, 0x4E4E4E, 0x000000, 0xEEEEEE, 0xFFFFFF, 0xD2D2D2, 0xFFFFFF, 0x808080, 0x808080}, true, 0xADADAD},  // NeoSilver
    {{0xE8E8FF, 0x9595FF, 0x8282FF, 0xDDDDFF, 0x00009D, 0x000000, 0xDFDFFF, 0x7777FF, 0x6A6AFF, 0xD7D7FF, 0x00009D, 0x000000,
      0xA6A6FF, 0xB9B9FF, 0xCECEFF, 0x5E5EFF, 0x00009D, 0x000000, 0xEEEEEE, 0xFFFFFF, 0xD2D2D2, 0xFFFFFF, 0x808080, 0x808080}, true, 0x5E5EFF},  // NeoRose
    {{0xF0FFFF, 0x20D8F9, 0x00BBBB, 0xF2FFFF, 0x006464, 0x000000, 0xD5FCFF, 0x05BCDC, 0x00A6A6, 0xCCFFFF, 0x006464, 0x000000,
      0x05D1F5, 0x66F0FB, 0x66F3FF, 0x008484, 0x006464, 0x000000, 0xEEEEEE, 0xFFFFFF, 0xD2D2D2, 0xFFFFFF, 0x808080, 0x808080}, true, 0x00BBBB},  // NeoSun
    {{0x95DDFF, K, 0x009CE8, 0xB9E7FF, 0x005680, 0x000000, 0x6FD0FF, K, 0x008ED2, 0x95DAFF, 0x005680, 0x000000,
      0x6FD0FF, K, 0x8AD9FF, 0x0077B7, 0x0070A6, 0x000000, 0xE2E2E2, K, 0xD8D8D8, 0xEAEAEA, 0xC4C4C4, 0x808080}, false, 0x4080FF},  // Desert
    {{0x98EBB7, K, 0x24B95C, 0xCBF5DB, 0x156F37, 0x000000, 0x68E196, K, 0x23B459, 0xB5F0CB, 0x17793D, 0x000000,
      0x4EDC83, K, 0x89E7AC, 0x177D3E, 0x167439, 0x000000, 0xE2E2E2, K, 0xD8D8D8, 0xEAEAEA, 0xC4C4C4, 0x808080}, false, 0x00A421},  // Grass
    {{0xFFE0C1, K, 0xFFA953, 0xFFECD9, 0xB35900, 0x000000, 0xFFCD9B, K, 0xFFB164, 0xFFE4CA, 0xB35900, 0x000000,
      0xFFC082, K, 0xFFD3A8, 0xFF9122, 0xB35900, 0x000000, 0xE2E2E2, K, 0xD8D8D8, 0xEAEAEA, 0xC4C4C4, 0x808080}, false, 0xDC9B14},  // Sky
    {{0xA8FFFF, K, 0x00BBBB, 0xF2FFFF, 0x006464, 0x000000, 0x66F3FF, K, 0x00A6A6, 0xCCFFFF, 0x006464, 0x000000,
      0x22EEFF, K, 0x66F3FF, 0x008484, 0x006464, 0x000000, 0xE2E2E2, K, 0xD8D8D8, 0xEAEAEA, 0xC4C4C4, 0x808080}, false, 0x008CF4},  // Sun
    {{0xC6C6FF, K, 0x8282FF, 0xDDDDFF, 0x00009D, 0x000000, 0xB0B0FF, K, 0x6A6AFF, 0xD7D7FF, 0x00009D, 0x000000,
      0x9F9FFF, K, 0x8888FF, 0x5E5EFF, 0x00009D, 0x000000, 0xE2E2E2, K, 0xD8D8D8, 0xEAEAEA, 0xC4C4C4, 0x808080}, false, 0x5E5EFF},  // Rose
    {{0xE0E0E0, K, 0xAEAEAE, 0xF7F7F7, 0x626262, 0x000000, 0xCFCFCF, K, 0x797979, 0xEEEEEE, 0x757575, 0x000000,
      0xD3D3D3, K, 0xE9E9E9, 0x7C7C7C, 0x4E4E4E, 0x000000, 0xE2E2E2, K, 0xD8D8D8, 0xEAEAEA, 0xC4C4C4, 0x808080}, false, 0x8A8A8A},  // Silver
    {{0xDBEAEE, 0xC7DFE2, 0x808080, 0xC0C0C0, 0x000000, 0x000000, 0xCFE6E9, 0xC7DFE2, 0xFFCD9B, 0xFFCD9B, 0x000000, 0x000000,
      0xDBEAEE, 0xC7DFE2, 0x808080, 0xC0C0C0, 0x000000, 0x000000, 0xE2EFF1, 0xFFFFFF, S, 0xC0C0C0, 0x400040, 0x808080}, true, K},  // BtnFaceBlue
    {{0xDBEAEE, 0xC7DFE2, 0x808080, 0xC0C0C0, 0x000000, 0x000000, 0xCFE6E9, 0xC7DFE2, 0x00CCFF, 0x00CCFF, 0x400040, 0x000000,
      0xDBEAEE, 0xC7DFE2, 0x808080, 0xC0C0C0, 0x000000, 0x000000, 0xCFE6E9, 0xC7DFE2, S, 0xC0C0C0, 0x400040, 0x808080}, true, K},  // BtnFaceGold
    {{0xFFFFFF, 0xC9BABB, 0x7E9296, 0xC0C0C0, 0x000000, 0x000000, 0xFFFFFF, 0xCDCDCD, 0x00CCFF, 0x00CCFF, 0x808080, 0x000000,
      0xD1D1D1, 0xFFFFFF, S, 0xD8D8D8, 0x808080, 0x808080, 0xD1D1D1, 0xFFFFFF, S, 0xD8D8D8, 0x000000, 0x808080}, true, K},  // BtnWhite
}};

constexpr TColour kWhite = 16777215;

}  // namespace

// Every scheme except dsCustom copies its whole row, so all four panel colours are replaced at
// once; dsCustom's empty row is never read.
void LoadDialogScheme(TDialogScheme scheme, TPanelColours& colours) {
  if (scheme == TDialogScheme::dsCustom) return;
  colours = kPanelRows[static_cast<std::size_t>(scheme)];
}

// Each of the 24 cells is written through ButtonColourAt unless it holds kKeep, then Focus in the
// same way, while GradientFace is always overwritten. For example, loading bsDesert over
// bsFlatBlue leaves bsFlatBlue's four gradient colours in place but turns GradientFace off.
void LoadButtonScheme(TButtonScheme scheme, TButtonColours& colours) {
  if (scheme == TButtonScheme::bsCustom) return;
  const ButtonRow& row = kButtonRows[static_cast<std::size_t>(scheme)];
  for (int i = 0; i < 24; ++i)
    if (row.Colours[static_cast<std::size_t>(i)] != kKeep) ButtonColourAt(colours, i) = row.Colours[static_cast<std::size_t>(i)];
  if (row.Focus != kKeep) colours.Focus = row.Focus;
  colours.GradientFace = row.GradientFace;
}

// Index 24 is tested before clamping and returns Focus. Any other number is clamped to 0-23,
// divided by 6 to choose the state set and taken modulo 6 to choose the colour. For index 14, 14 /
// 6 = 2 gives Down and 14 % 6 = 2 gives Dark. Numbers out of range still return a field: -3
// reaches Normal.Face and 30 reaches Disabled.Text.
TColour& ButtonColourAt(TButtonColours& colours, int index) {
  TButtonStateColours* sets[] = {&colours.Normal, &colours.Over, &colours.Down, &colours.Disabled};
  if (index == 24) return colours.Focus;
  TButtonStateColours& set = *sets[std::clamp(index, 0, 23) / 6];
  switch (std::clamp(index, 0, 23) % 6) {
    case 0: return set.Face;
    case 1: return set.Gradient;
    case 2: return set.Dark;
    case 3: return set.Light;
    case 4: return set.Border;
    default: return set.Text;
  }
}

// Odd rows lie halfway between the panel's gradient colour and white, channel by channel, using
// integer division. A red of 100 becomes (100 + 255) / 2 = 177. The selection uses the panel's
// dark edge with white text.
TListColours ListColoursForPanel(const TPanelColours& panel) {
  TListColours lists;
  lists.Even = kWhite;
  lists.Odd = MakeColour((RedOf(panel.Gradient) + 255) / 2, (GreenOf(panel.Gradient) + 255) / 2,
                         (BlueOf(panel.Gradient) + 255) / 2);
  lists.Text = 0;
  lists.SelectedFace = panel.Dark;
  lists.SelectedText = kWhite;
  return lists;
}

// The table colours of dsMine and bsFlatBlue are loaded first, so a custom scheme, which keeps
// what is there, starts from them and not from the struct defaults.
TDialogSchemes::TDialogSchemes(TDialogScheme dialog, TButtonScheme button)
    : DialogScheme_(dialog), ButtonScheme_(button) {
  LoadDialogScheme(TDialogScheme::dsMine, Panel_);
  LoadButtonScheme(TButtonScheme::bsFlatBlue, Buttons_);
  SetDialogScheme(dialog);
  SetButtonScheme(button);
}

// The scheme is stored even when it is dsCustom, which loads nothing, so the panel keeps whatever
// scheme was loaded before.
void TDialogSchemes::SetDialogScheme(TDialogScheme scheme) {
  DialogScheme_ = scheme;
  LoadDialogScheme(scheme, Panel_);
}

void TDialogSchemes::SetButtonScheme(TButtonScheme scheme) {
  ButtonScheme_ = scheme;
  LoadButtonScheme(scheme, Buttons_);
}

// A skin is used in full, including its own list colours. Without a skin, the text is 0 and the
// list rows are derived from the current panel. The result is a copy, so later scheme changes do
// not alter it.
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
