#pragma once
// A room item's label and one of its lengths read as one line ("A3: 30",
// "F2: 48") across the middle of the item's own front, so neither lies
// over a neighbour.
#include <algorithm>
#include <string>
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

// A room cabinet's label as it stands before its width: "A3: ".
inline std::string RoomCabinetLabel(int number) {
  std::string label = "A";
  label += std::to_string(number);
  label += ": ";
  return label;
}

// How wide a text of `height` is by the scene's own measure
// (scene::TSpaceText::LocalBounds), which the drawn glyphs stay within.
inline double TextWidth(std::string_view text, double height) {
  scene::TSpaceText probe;
  probe.TextHeight = float(height);
  probe.Text = std::string(text);
  const scene::TBox b = probe.LocalBounds();
  return b.Empty() ? 0.0 : b.Max.x - b.Min.x;
}

// The line set at `textHeight`, or smaller where it would be wider than
// `width` less `margin` at each end.
inline TLabelLine FitLabelLine(std::string_view label, std::string_view length, double textHeight, double width,
                               double margin = 1.0) {
  const double perHeight = TextWidth(std::string(label) + std::string(length), 1.0);
  TLabelLine line;
  line.TextHeight = textHeight;
  const double room = std::max(0.0, width - 2 * margin);
  if (perHeight * textHeight > room && perHeight > 0) line.TextHeight = room / perHeight;
  line.Split = (TextWidth(label, 1.0) - perHeight / 2) * line.TextHeight;
  return line;
}

}  // namespace trevona
