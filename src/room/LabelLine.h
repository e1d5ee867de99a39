#pragma once
// A room item's label and one of its lengths read as one line ("A3: 30",
// "F2: 48") across the middle of the item's own front, so neither lies
// over a neighbour.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/ModelState.h"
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

// A side of a room item's outline in the plan that its texts may stand by,
// in the item's own frame (X out of its front, Y up, Z across): the way
// out of it, level; the way a text standing by it reads as seen from out
// there (the up axis crossed with the way out, as a text's own X is); its
// middle (at height 0) and its length.
struct TItemSide {
  scene::TVec3d Out, Reads, Middle;
  double Length = 0;
};
// The eight sides of an outline, round it from its front (+X): front, the
// cut of its corner towards +Z, its left end (+Z), ..., its right end (-Z)
// and the cut towards its front right. A corner that is not cut has a cut
// of no length.
using TItemSides = std::array<TItemSide, 8>;
TItemSides SidesOf(const TPartsOutline& outline);
// The side whose way out is nearest to `front` (level).
int SideFacing(const TItemSides& sides, const scene::TVec3d& front);

// What a room cabinet's copy made to name and measure it: the label, the
// width, height and depth texts (null where the model shows none), the
// outline of its own parts in its slot's frame that they stand by, its
// sides and which is its front (a corner cabinet's front runs across its
// corner), the texts' height, and the side they stand by now.
struct TCabinetTexts {
  scene::TSpaceText* Label = nullptr;
  scene::TSpaceText* Width = nullptr;
  scene::TSpaceText* Height = nullptr;
  scene::TSpaceText* Depth = nullptr;
  TPartsOutline Outline;
  TItemSides Sides{};
  int Front = 0;
  double TextHeight = 3.0;
  std::optional<int> Side;
};

// The sides another item stands against: a text there would stand inside
// that one.
using TBlockedSides = std::array<bool, 8>;

// The side whose texts read from `eye` (in the item's frame): of the front
// and the sides longer than `least` that the eye sees from before them (from behind, a
// text reads mirrored), preferably one not `blocked`, the front while the
// eye sees it well enough, else the side opposite, else whichever it sees
// most squarely. An end of a cabinet stands beside a neighbour in a run, or
// is seen only from far along the run, so it is only taken where the front
// and the back are both seen too nearly edge on to read.
int SideSeenFrom(const TItemSides& sides, int front, const scene::TVec3d& eye, const TBlockedSides& blocked = {},
                 double least = 0);
// Which sides another item (`other`, its box in its own frame, `toItem`
// mapping that frame into the item's) stands against, within `reach` out
// of them: added to `blocked`. `low` and `high` are the heights the texts
// take; an item wholly above or below them stands against nothing.
void BlockSides(TBlockedSides& blocked, const TItemSides& sides, const scene::TBox& other,
                const scene::TAffine& toItem, double reach, double low, double high);

// The sides of a room furnishing its texts and arrows stand by.
enum class TItemFace : unsigned char { Front, Back };
// Front or back, whichever `eye` (in the item's frame, its box `box`) sees
// more squarely: a furnishing's arrows run across its front, or its back.
TItemFace FrontOrBackSeenFrom(const scene::TBox& box, const scene::TVec3d& eye);

// The cabinet's texts laid out by side `side`, upright half an inch out
// from it and facing out, reading from left to right as seen from there,
// each within that side's length (set smaller where it would not fit): the
// label and the width as one line ("A3: 30") just above the top, the depth
// just below the top and the height half-way up, both ending an inch in
// from the right end. A side too short for the line takes the label on a
// line of its own above the width.
void LayCabinetTexts(TCabinetTexts& texts, int side);

// A text turned half round about its middle, upright, where `eye` (world)
// sees it from behind, so it reads from there and covers the same place.
// True when it turned.
bool TurnTextToward(scene::TSpaceText& text, const scene::TVec3d& eye);

}  // namespace trevona
