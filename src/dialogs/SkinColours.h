#pragma once
// Colours of the small dialogs (message boxes, the fraction helper): the
// panel and button colour sets, the named schemes a dialog falls back on
// when no skin is given, and the colours a skin hands to a dialog.
#include <cstdint>

namespace trevona {

// A Windows colour value: 0x00BBGGRR.
using TColour = std::uint32_t;

constexpr TColour MakeColour(int r, int g, int b) {
  return static_cast<TColour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// A value whose high byte is FF names a system colour; the only one a
// scheme table holds is the button shadow.
constexpr TColour kBtnShadow = 0xFF000010;
// Marks a table cell that leaves the colour as it was.
constexpr TColour kKeep = 0xFFFFFFFF;

constexpr int RedOf(TColour c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(TColour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(TColour c) { return static_cast<int>((c >> 16) & 0xFF); }

struct TPanelColours {
  TColour Face = 13624553;
  TColour Gradient = 12114140;
  TColour Light = 16777215;
  TColour Dark = 27035;
  bool operator==(const TPanelColours&) const = default;
};

struct TButtonStateColours {
  TColour Face = 0, Gradient = 0, Light = 0, Dark = 0, Text = 0, Border = 0;
  bool operator==(const TButtonStateColours&) const = default;
};

// The 24 button colours (six for each of the four states), the focus
// rectangle and whether the face is drawn as a gradient.
struct TButtonColours {
  TButtonStateColours Normal, Over, Down, Disabled;
  TColour Focus = 0;
  bool GradientFace = true;
  bool operator==(const TButtonColours&) const = default;
};

// Rows of an owner-drawn list: alternating even and odd rows, the selection.
struct TListColours {
  TColour Even = 16777215;
  TColour Odd = 15790320;
  TColour Text = 0;
  TColour SelectedFace = 8388608;
  TColour SelectedText = 16777215;
  bool operator==(const TListColours&) const = default;
};

// What a skin gives a dialog. The skin component fills one of these from its
// current scheme; a dialog reads it each time it is shown.
struct TSkinColours {
  TPanelColours Panel;
  TButtonColours Buttons;
  TColour Text = 0;
  TListColours Lists;
  TColour NotesShade = 16777215;  // shade of the hints; the report viewer's list
};

enum class TDialogScheme { dsMine, dsBtnFace, dsCustom, dsDesert, dsGrass, dsSilver, dsSky, dsRose, dsSun };

enum class TButtonScheme {
  bsFlatBlue, bsBtnBlue, bsNeoDesert, bsNeoSky, bsNeoGrass, bsNeoSilver, bsNeoRose, bsNeoSun,
  bsDesert, bsGrass, bsSky, bsSun, bsRose, bsSilver, bsBtnFaceBlue, bsBtnFaceGold, bsBtnWhite, bsCustom
};

// Loads the colours of a scheme into `colours`; the custom schemes keep the
// colours that are there.
void LoadDialogScheme(TDialogScheme scheme, TPanelColours& colours);
void LoadButtonScheme(TButtonScheme scheme, TButtonColours& colours);

// A button colour by its indexed-colour number: 0-23 are face, grad, dark,
// light, border, text of the normal, over, down and disabled sets; 24 the
// focus rectangle.
TColour& ButtonColourAt(TButtonColours& colours, int index);

// Row colours of a list in a dialog without a skin, taken from its panel.
TListColours ListColoursForPanel(const TPanelColours& panel);

// The colours a dialog uses: those of the skin when there is one, otherwise
// those of its schemes.
struct TDialogColours {
  TPanelColours Panel;
  TButtonColours Buttons;
  TColour Text = 0;
  TListColours Lists;
};

// Holds a dialog's `DialogScheme` and `ButtonScheme`; setting either loads
// its colour set at once.
class TDialogSchemes {
 public:
  TDialogSchemes(TDialogScheme dialog, TButtonScheme button);
  TDialogScheme DialogScheme() const { return DialogScheme_; }
  TButtonScheme ButtonScheme() const { return ButtonScheme_; }
  void SetDialogScheme(TDialogScheme scheme);
  void SetButtonScheme(TButtonScheme scheme);
  const TPanelColours& PanelColours() const { return Panel_; }
  const TButtonColours& ButtonColours() const { return Buttons_; }
  // Skin colours when `skin` is set, else the scheme colours and black text.
  TDialogColours Resolve(const TSkinColours* skin) const;

 private:
  TDialogScheme DialogScheme_;
  TButtonScheme ButtonScheme_;
  TPanelColours Panel_;
  TButtonColours Buttons_;
};

}  // namespace trevona
