#pragma once
// A room item's label and one of its lengths read as one line ("A3: 30",
// "F2: 48") across the middle of the item's own front, so neither lies
// over a neighbour.
#include <algorithm>
#include <array>
#include <optional>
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

// The sides of a room item its texts may stand by, in the item's own frame
// (X out of its front, Y up, its left side towards +Z).
enum class TItemFace : unsigned char { Front, Back, Left, Right };

// What a room cabinet's copy made to name and measure it: the label, the
// width, height and depth texts (null where the model shows none), the box
// of its own parts in its slot's frame that they stand by, their height,
// and the side they stand by now.
struct TCabinetTexts {
  scene::TSpaceText* Label = nullptr;
  scene::TSpaceText* Width = nullptr;
  scene::TSpaceText* Height = nullptr;
  scene::TSpaceText* Depth = nullptr;
  scene::TBox Box;
  double TextHeight = 3.0;
  std::optional<TItemFace> Face;
};

// The sides of an item that another item stands against: a text there
// would stand inside that one.
using TBlockedFaces = std::array<bool, 4>;  // by TItemFace

// The side of an item (the box of it in its own frame) whose texts read from
// `eye` (in the same frame), of those not `blocked`: the front while the eye
// sees it well enough, else the back, else whichever side it sees most
// squarely. An end of a cabinet stands beside a neighbour in a run, or is
// seen only from far along the run, so it is only taken where the front and
// the back are both seen too nearly edge on to read. With every side
// blocked, the one seen most squarely.
TItemFace FaceSeenFrom(const scene::TBox& box, const scene::TVec3d& eye, const TBlockedFaces& blocked = {});
// Which sides of an item (its box in its own frame) another item (`other`,
// its box in its own frame, `toItem` mapping that frame into the item's)
// stands against, within `reach` of it and no higher than `above` over its
// top: added to `blocked`.
void BlockFaces(TBlockedFaces& blocked, const scene::TBox& box, const scene::TBox& other,
                const scene::TAffine& toItem, double reach, double above);
// Whether the item's texts may stand by its two ends: false keeps them to
// its front or back (a furnishing's arrows run across its front).
TItemFace FrontOrBackSeenFrom(const scene::TBox& box, const scene::TVec3d& eye);

// The cabinet's texts laid out by `face`, upright half an inch out from it
// and facing out, reading from left to right as seen from there, each
// within that side's length (set smaller where it would not fit): the label
// and the width as one line ("A3: 30") just above the top, the depth just
// below the top and the height half-way up, both ending an inch in from the
// right end. A side too short for the line takes the label on a line of
// its own above the width.
void LayCabinetTexts(TCabinetTexts& texts, TItemFace face);

// A text turned half round about its middle, upright, where `eye` (world)
// sees it from behind, so it reads from there and covers the same place.
// True when it turned.
bool TurnTextToward(scene::TSpaceText& text, const scene::TVec3d& eye);

}  // namespace trevona
