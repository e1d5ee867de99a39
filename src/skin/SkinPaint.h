#pragma once
// The arithmetic of the skinned controls, apart from any window: gradient
// lines, the status bar's panel layout and gradient rows, the progress
// fill, the speed button's press and release, the progress bar's schemes.
#include <array>
#include <string>
#include <vector>

#include "dialogs/SkinColours.h"

namespace trevona {

enum class TFillDirection { fdHorizontal, fdVertical, fdDiagonal };

// One line of a gradient; the end point is not drawn.
struct TGradientLine {
  int X1, Y1, X2, Y2;
  TColour Colour;
  bool operator==(const TGradientLine&) const = default;
};

// Nearest integer, halves to even.
int RoundHalfEven(double value);

// n + 1 lines from colour a to colour b over (left, top, right, bottom), n
// the extent in the fill direction; line positions count from 0 and the far
// ends add right or bottom to left or top. n = 0 draws one line of a; a
// negative extent draws nothing.
std::vector<TGradientLine> GradientLines(int left, int top, int right, int bottom, TColour a, TColour b,
                                         TFillDirection direction);

// The status bar's vertical gradient: n - 1 rows from row `top`, row k of
// colour s + k (e - s) / n, n = bottom - top + 1 (+ 1 for the single bevel,
// whose rows also run one pixel further each way). n < 2 draws nothing.
std::vector<TGradientLine> StatusGradientRows(int left, int top, int right, int bottom, TColour s, TColour e,
                                              bool singleBevel);

// Status bar panel layout. `Width` is the panel's set or fitted width.
struct TStatusPanelSize {
  int Width = 50;
  bool Visible = true;
};
struct TPanelRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TPanelRect&) const = default;
};
struct TStatusLayout {
  std::vector<TPanelRect> Rects;  // one per panel, hidden ones included
  std::vector<int> Painted;       // the panels painted, in order, cut at the edge
};
TStatusLayout LayoutStatusPanels(const std::vector<TStatusPanelSize>& panels, TPanelRect client, int scrollBarWidth);

// Fill of a progress bar: horizontal, the right edge of the fore gradient;
// vertical, its top. Max = Min fills nothing (0, or the bottom).
int ProgressFillHorizontal(int bitmapWidth, int position, int min, int max);
int ProgressFillTop(int bitmapHeight, int position, int min, int max);
std::string ProgressText(int position, const std::string& prefix, const std::string& suffix);

// The speed button's state: 0 normal, 1 over, 2 down.
struct TGroupButtonState {
  bool Down = false;
  bool WasDown = false;
  int State = 0;
  bool Grouped = false;
  bool AllowAllUp = false;
  bool HotTrack = true;
  bool Enabled = true;
};
// WriteDown: true when Down changed (the state-change event fires).
bool WriteDown(TGroupButtonState& b, bool value);
void MouseEnter(TGroupButtonState& b);
// True when the button must repaint.
bool MouseLeave(TGroupButtonState& b);
void MouseDown(TGroupButtonState& b);
struct TReleaseResult {
  bool ReleaseGroup = false;  // the other down buttons of the group go up
  bool Click = false;
};
TReleaseResult MouseUp(TGroupButtonState& b);
void EnabledChanged(TGroupButtonState& b, bool enabled);

// Progress bar schemes.
enum class TProgressScheme { csCustom, csDesert, csGrass, csSilver, csSky, csRose, csSun, csHackers, csNight, csVelvet, csMetal, csViolet, csToxic };
struct TProgressColours {
  TColour Border = 0x005680, BackFace = 0xC6ECFF, BackGrad = 0xFFFFFF, ForeFace = 0x9BDEFF, ForeGrad = 0x007BB7;
  bool operator==(const TProgressColours&) const = default;
};
void LoadProgressScheme(TProgressScheme scheme, TProgressColours& colours);

}  // namespace trevona
