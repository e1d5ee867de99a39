#pragma once
// A room item's label and one of its lengths read as one line ("A3: 30",
// "F2: 48") across the middle of the item's own front, so neither lies
// over a neighbour.
#include <algorithm>
#include <string_view>

#include "platform/scene/Scene.h"

namespace trevona {

struct TLabelLine {
  double TextHeight = 0;  // of both texts
  // Where the label ends and the length begins, along the reading
  // direction from the middle of the front (the label is right-adjusted
  // there, the length left-adjusted).
  double Split = 0;
};

// The line set at `textHeight`, or smaller where it would be wider than
// `width` less `margin` at each end. Widths are the scene's own measure of
// a text (scene::TSpaceText::LocalBounds), which the drawn glyphs stay within.
inline TLabelLine FitLabelLine(std::string_view label, std::string_view length, double textHeight, double width,
                               double margin = 1.0) {
  scene::TSpaceText probe;
  probe.TextHeight = 1.0f;
  probe.Text = std::string(label) + std::string(length);
  const double perHeight = probe.LocalBounds().Empty() ? 0.0 : probe.LocalBounds().Max.x - probe.LocalBounds().Min.x;
  probe.Text = std::string(label);
  const double labelPerHeight = probe.LocalBounds().Empty() ? 0.0 : probe.LocalBounds().Max.x - probe.LocalBounds().Min.x;
  TLabelLine line;
  line.TextHeight = textHeight;
  const double room = std::max(0.0, width - 2 * margin);
  if (perHeight * textHeight > room && perHeight > 0) line.TextHeight = room / perHeight;
  line.Split = (labelPerHeight - perHeight / 2) * line.TextHeight;
  return line;
}

}  // namespace trevona
