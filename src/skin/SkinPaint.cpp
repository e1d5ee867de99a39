/*
 * Pure arithmetic for skinned controls, with no drawing: gradient line lists, the status bar's
 * gradient rows and panel rectangles, the progress fill extents and text, the speed button's state
 * changes and the progress colour table. Callers paint from the returned values. RoundHalfEven is
 * the shared rounding for every colour and fill step.
 */
#include "skin/SkinPaint.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace trevona {

int RoundHalfEven(double value) {
  const double r = std::round(value);
  // std::round sends halves away from zero; bring an odd result of a half back.
  if (std::fabs(value - std::trunc(value)) == 0.5 && std::fmod(r, 2.0) != 0.0) return static_cast<int>(r - std::copysign(1.0, value));
  return static_cast<int>(r);
}

// The extent n is the width for horizontal fills, the height for vertical ones and their sum for
// diagonal ones. Colours grow by a fixed step per line: red from 0 to 100 with n = 4 steps 25,
// giving lines of 0, 25, 50, 75 and 100, so both end colours are drawn.
std::vector<TGradientLine> GradientLines(int left, int top, int right, int bottom, TColour a, TColour b,
                                         TFillDirection direction) {
  const int n = direction == TFillDirection::fdHorizontal ? right - left
                : direction == TFillDirection::fdVertical ? bottom - top
                                                          : (right - left) + (bottom - top);
  std::vector<TGradientLine> lines;
  if (n < 0) return lines;
  double r = RedOf(a), g = GreenOf(a), bl = BlueOf(a);
  // A fill of no extent has no steps to take: its one line is colour a.
  const double dr = n == 0 ? 0.0 : (RedOf(b) - RedOf(a)) / static_cast<double>(n);
  const double dg = n == 0 ? 0.0 : (GreenOf(b) - GreenOf(a)) / static_cast<double>(n);
  const double db = n == 0 ? 0.0 : (BlueOf(b) - BlueOf(a)) / static_cast<double>(n);
  lines.reserve(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    const TColour c = MakeColour(RoundHalfEven(r), RoundHalfEven(g), RoundHalfEven(bl));
    switch (direction) {
      case TFillDirection::fdHorizontal: lines.push_back({k, top, k, top + bottom, c}); break;
      case TFillDirection::fdVertical: lines.push_back({left, k, left + right, k, c}); break;
      case TFillDirection::fdDiagonal: lines.push_back({k, top, left, k, c}); break;
    }
    r += dr;
    g += dg;
    bl += db;
  }
  return lines;
}

// With top 0, bottom 9 and no bevel, n is 10 and rows 0 to 8 are drawn, nine rows, row k taking k
// tenths of the way from s to e, so e itself is never reached. The single bevel makes n 11, draws
// ten rows and widens each row by one pixel on both sides.
std::vector<TGradientLine> StatusGradientRows(int left, int top, int right, int bottom, TColour s, TColour e,
                                              bool singleBevel) {
  const int n = bottom - top + (singleBevel ? 2 : 1);
  std::vector<TGradientLine> rows;
  if (n < 2) return rows;
  const int x1 = singleBevel ? left - 1 : left;
  const int x2 = singleBevel ? right + 1 : right;
  // Each row's channel is worked out from k directly rather than by adding a step, so rounding
  // error does not build up down the rows.
  auto channel = [n](int from, int to, int k) { return RoundHalfEven(from + k * (to - from) / static_cast<double>(n)); };
  for (int k = 0; k < n - 1; ++k) {
    const TColour c = MakeColour(channel(RedOf(s), RedOf(e), k), channel(GreenOf(s), GreenOf(e), k),
                                 channel(BlueOf(s), BlueOf(e), k));
    rows.push_back({x1, top + k, x2, top + k, c});
  }
  return rows;
}

// Edges add up the panel widths, with hidden panels counting 0 but still getting a rectangle.
// Example: widths 50 and 50, client right 200, no scroll bar: edges 50 and 100, the last stretched
// to 200, giving rectangles ending at 48 and at 200, each panel but the last stopping 2 pixels
// short of the next.
TStatusLayout LayoutStatusPanels(const std::vector<TStatusPanelSize>& panels, TPanelRect client, int scrollBarWidth) {
  TStatusLayout out;
  const std::size_t count = panels.size();
  if (count == 0) return out;
  std::vector<int> edge(count);
  for (std::size_t i = 0; i < count; ++i) {
    const int width = panels[i].Visible ? panels[i].Width : 0;
    edge[i] = (i == 0 ? 0 : edge[i - 1]) + width;
  }
  // The scroll bar's width joins the last edge only when there are several panels and the last one
  // is visible.
  if (count > 1 && panels.back().Visible) edge.back() += scrollBarWidth;
  if (edge.back() <= client.Right) edge.back() = client.Right;
  for (std::size_t i = 0; i < count; ++i) {
    TPanelRect r;
    r.Left = i == 0 ? client.Left : edge[i - 1];
    r.Right = i + 1 == count ? edge[i] : edge[i] - 2;
    r.Top = client.Top + 2;
    r.Bottom = client.Bottom;
    out.Rects.push_back(r);
  }
  // Visible panels are painted in order up to and including the first whose right edge passes the
  // client's; that one is clipped to the edge and none after it is painted, even when the cut
  // panel is hidden.
  for (std::size_t i = 0; i < count; ++i) {
    TPanelRect& r = out.Rects[i];
    const bool cut = r.Right > client.Right;
    if (cut) r.Right = client.Right;
    if (panels[i].Visible) out.Painted.push_back(static_cast<int>(i));
    if (cut) break;
  }
  return out;
}

// Example: width 102, position 50, range 0 to 100 gives 100 * 50 / 100 = 50. The product is taken
// in long long so that wide bitmaps and ranges do not overflow int.
int ProgressFillHorizontal(int bitmapWidth, int position, int min, int max) {
  if (max == min) return 0;
  const long long product = static_cast<long long>(bitmapWidth - 2) * (position - min);
  return RoundHalfEven(static_cast<double>(product) / (max - min));
}

// Example: height 102, position 50, range 0 to 100 gives t = 50 + 1 = 51 and a top of 51. The
// range is taken as its absolute value; an empty range returns the full height, so nothing is
// filled.
int ProgressFillTop(int bitmapHeight, int position, int min, int max) {
  if (max == min) return bitmapHeight;
  const long long product = static_cast<long long>(bitmapHeight - 2) * (position - min);
  const int t = RoundHalfEven(static_cast<double>(product) / std::abs(max - min) + 1);
  return bitmapHeight - t;
}

// Zero gives "0%" whatever the prefix and suffix; 40 with an empty prefix and "%" gives "40%".
std::string ProgressText(int position, const std::string& prefix, const std::string& suffix) {
  if (position == 0) return "0%";
  return prefix + std::to_string(position) + suffix;
}

// Going down always sets state 2; going up returns only a down state to normal and leaves any
// other state as it was.
bool WriteDown(TGroupButtonState& b, bool value) {
  if (value == b.Down) return false;
  b.Down = value;
  if (value) b.State = 2;
  else if (b.State == 2) b.State = 0;
  return true;
}

// Hover lights only a normal button; a down button keeps state 2.
void MouseEnter(TGroupButtonState& b) {
  if (b.HotTrack && b.State == 0) b.State = 1;
}

// A down button keeps its state on leaving and needs no repaint.
bool MouseLeave(TGroupButtonState& b) {
  if (b.State == 2) return false;
  b.State = 0;
  return true;
}

// WasDown records whether the button was already down before this press; MouseUp uses it to decide
// whether a grouped button may go up.
void MouseDown(TGroupButtonState& b) {
  if (!b.Enabled) return;
  b.WasDown = b.Down;
  if (!b.Down) WriteDown(b, true);
}

// A disabled button gives no click. On release an ungrouped down button goes up; a grouped one
// goes up only when it was down before the press and AllowAllUp is set. A grouped button that ends
// down asks for the rest of its group to go up.
TReleaseResult MouseUp(TGroupButtonState& b) {
  TReleaseResult r;
  if (!b.Enabled) return r;
  if (b.Down && (!b.Grouped || (b.WasDown && b.AllowAllUp))) WriteDown(b, false);
  r.ReleaseGroup = b.Grouped && b.Down;
  r.Click = true;
  return r;
}

// An ungrouped button is forced up on every change, to enabled or to disabled alike.
void EnabledChanged(TGroupButtonState& b, bool enabled) {
  b.Enabled = enabled;
  if (!b.Grouped) WriteDown(b, false);
}

// The table is indexed by the scheme's enumerator value; row 0 stands for the custom scheme, which
// returns before the table is read and leaves the colours untouched.
void LoadProgressScheme(TProgressScheme scheme, TProgressColours& c) {
  static constexpr TProgressColours kRows[] = {
      {},                                                       // csCustom: not used
      {0x005680, 0xC6ECFF, 0xFFFFFF, 0x9BDEFF, 0x007BB7},       // csDesert
      {0x156F37, 0xCBF5DC, 0xFFFFFF, 0xC9F5DB, 0x28C162},       // csGrass
      {0x6B6B6B, 0xE0E0E0, 0xFFFFFF, 0xF0F0F0, 0xADADAD},       // csSilver
      {0xB35900, 0xFFEAD5, 0xFFFFFF, 0xFFEEDD, 0xFFAE5E},       // csSky
      {0x00009D, 0xD7D7FF, 0xFFFFFF, 0xE8E8FF, 0x8080FF},       // csRose
      {0x006464, 0xCEFFFF, 0xFFFFFF, 0xDFFFFF, 0x05BCDC},       // csSun
      {0x000000, 0x005500, 0x008000, 0x91ECAE, 0x00AA00},       // csHackers
      {0x000000, 0x804000, 0xA85400, 0xFFCB97, 0xEC7600},       // csNight
      {0x000000, 0x000059, 0x46468C, 0x9F9FF2, 0x4848BB},       // csVelvet
      {0x000000, 0x464646, 0x6F6F6F, 0xCECECE, 0x737373},       // csMetal
      {0x000000, 0x800040, 0xCA0065, 0xFFB7DB, 0xFF3399},       // csViolet
      {0x000000, 0x2C5656, 0x3E7B7B, 0xBCDEDE, 0x468E8E},       // csToxic
  };
  if (scheme == TProgressScheme::csCustom) return;
  c = kRows[static_cast<int>(scheme)];
}

}  // namespace trevona
