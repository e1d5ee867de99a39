#include "room/LabelLine.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <utility>

namespace trevona {

using namespace scene;

namespace {

// How squarely the eye sees a side in the plan: the cosine between the
// side's way out and the way from its middle to the eye, below 0 from
// behind it.
double Seen(const TItemSide& side, const TVec3d& eye) {
  const TVec3d toEye{eye.x - side.Middle.x, 0, eye.z - side.Middle.z};
  const double length = Length(toEye);
  return length > 0 ? Dot(toEye, side.Out) / length : 0.0;
}

// Seen more nearly edge on than this (about 73 degrees off square), a side's
// letters crowd into a sliver.
constexpr double kReadsSquarelyEnough = 0.3;

constexpr double kHalfRoot2 = 0.70710678118654752;

}  // namespace

TItemSides SidesOf(const TPartsOutline& o) {
  const TBox& b = o.Box;
  TItemSides sides{};
  if (b.Empty()) return sides;
  // The eight lines round the outline, each as its way out (n) and how far
  // out it stands along it (n . p <= d), in turn round from the front.
  struct TLine {
    double nx, nz, d;
  };
  const double k = kHalfRoot2;
  // A cut never reaches past the box's corner.
  const auto cut = [](double diagonal, double corner) { return std::min(diagonal, corner); };
  const std::array<TLine, 8> lines = {{
      {1, 0, b.Max.x},
      {k, k, cut(o.Diagonals[0], b.Max.x + b.Max.z) * k},
      {0, 1, b.Max.z},
      {-k, k, cut(o.Diagonals[1], -b.Min.x + b.Max.z) * k},
      {-1, 0, -b.Min.x},
      {-k, -k, cut(o.Diagonals[2], -b.Min.x - b.Min.z) * k},
      {0, -1, -b.Min.z},
      {k, -k, cut(o.Diagonals[3], b.Max.x - b.Min.z) * k},
  }};
  // Corner i, where line i meets the line after it.
  std::array<TVec3d, 8> corners;
  for (std::size_t i = 0; i < 8; ++i) {
    const TLine& p = lines[i];
    const TLine& q = lines[(i + 1) % 8];
    const double det = p.nx * q.nz - p.nz * q.nx;
    corners[i] = {(p.d * q.nz - q.d * p.nz) / det, 0, (p.nx * q.d - q.nx * p.d) / det};
  }
  for (std::size_t i = 0; i < 8; ++i) {
    const TVec3d from = corners[(i + 7) % 8], to = corners[i];
    TItemSide& side = sides[i];
    side.Out = {lines[i].nx, 0, lines[i].nz};
    side.Reads = Cross({0, 1, 0}, side.Out);
    side.Middle = (from + to) * 0.5;
    side.Length = Length(to - from);
  }
  return sides;
}

int SideFacing(const TItemSides& sides, const TVec3d& front) {
  int best = 0;
  for (int i = 1; i < 8; ++i)
    if (Dot(sides[std::size_t(i)].Out, front) > Dot(sides[std::size_t(best)].Out, front)) best = i;
  return best;
}

int SideSeenFrom(const TItemSides& sides, int front, const TVec3d& eye, const TBlockedSides& blocked, double least) {
  std::array<double, 8> seen{};
  for (std::size_t i = 0; i < 8; ++i) seen[i] = Seen(sides[i], eye);
  const int back = (front + 4) % 8;
  const auto there = [&](int i) { return i == front || sides[std::size_t(i)].Length > least; };
  // Only a side the eye sees from before it reads, never mirrored; of
  // those, one no other item stands against, where there is one.
  auto pick = [&](auto&& allowed) -> std::optional<int> {
    for (int i : {front, back})
      if (there(i) && allowed(i) && seen[std::size_t(i)] > kReadsSquarelyEnough) return i;
    std::optional<int> best;
    for (int i = 0; i < 8; ++i)
      if (there(i) && allowed(i) && (!best || seen[std::size_t(i)] > seen[std::size_t(*best)])) best = i;
    return best;
  };
  const auto before = [&](int i) { return seen[std::size_t(i)] > 0; };
  if (auto i = pick([&](int i) { return before(i) && !blocked[std::size_t(i)]; })) return *i;
  if (auto i = pick(before)) return *i;
  if (auto i = pick([](int) { return true; })) return *i;
  return front;
}

void BlockSides(TBlockedSides& blocked, const TItemSides& sides, const TBox& other, const TAffine& toItem,
                double reach, double low, double high) {
  if (other.Empty()) return;
  // The other item in the plan: the corners of its box as they stand in
  // this item's frame, turned as it is; and its height.
  std::array<std::pair<double, double>, 4> corners;
  double bottom = 1e300, top = -1e300;
  for (int i = 0; i < 8; ++i) {
    const TVec3d p = toItem.Apply({i & 1 ? other.Max.x : other.Min.x, i & 2 ? other.Max.y : other.Min.y,
                                   i & 4 ? other.Max.z : other.Min.z});
    if (!(i & 2)) corners[std::size_t((i & 1) | ((i & 4) >> 1))] = {p.x, p.z};
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  // Two sides that touch, or overlap by what a corner's turned parts reach
  // past its width, stand beside each other, not one in front of the other.
  constexpr double kHair = 0.25;
  if (!(bottom < high - kHair && top > low + kHair)) return;
  for (std::size_t s = 0; s < 8; ++s) {
    const TItemSide& side = sides[s];
    if (side.Length <= 0) continue;
    // The strip out of the side, as four corners.
    const TVec3d a = side.Middle - side.Reads * (side.Length / 2), b = side.Middle + side.Reads * (side.Length / 2);
    const TVec3d out = side.Out * reach;
    const std::array<std::pair<double, double>, 4> strip = {
        {{a.x, a.z}, {b.x, b.z}, {a.x + out.x, a.z + out.z}, {b.x + out.x, b.z + out.z}}};
    // Whether the two share more than a hair: no edge of either parts them.
    auto parted = [&](double ax, double az) {
      const double length = std::hypot(ax, az);
      if (length <= 0) return false;
      ax /= length, az /= length;
      double r0 = 1e300, r1 = -1e300, o0 = 1e300, o1 = -1e300;
      for (const auto& [x, z] : strip) r0 = std::min(r0, x * ax + z * az), r1 = std::max(r1, x * ax + z * az);
      for (const auto& [x, z] : corners) o0 = std::min(o0, x * ax + z * az), o1 = std::max(o1, x * ax + z * az);
      return o0 >= r1 - kHair || o1 <= r0 + kHair;
    };
    const bool meets = !parted(side.Out.x, side.Out.z) && !parted(side.Reads.x, side.Reads.z) &&
                       !parted(corners[1].first - corners[0].first, corners[1].second - corners[0].second) &&
                       !parted(corners[2].first - corners[0].first, corners[2].second - corners[0].second);
    if (meets) blocked[s] = true;
  }
}

TItemFace FrontOrBackSeenFrom(const TBox& box, const TVec3d& eye) {
  if (box.Empty()) return TItemFace::Front;
  TPartsOutline outline;
  outline.Box = box;
  outline.Diagonals = {1e300, 1e300, 1e300, 1e300};
  const TItemSides sides = SidesOf(outline);
  return Seen(sides[4], eye) > Seen(sides[0], eye) ? TItemFace::Back : TItemFace::Front;
}

void LayCabinetTexts(TCabinetTexts& t, int sideIndex) {
  t.Side = sideIndex;
  const TBox& box = t.Outline.Box;
  if (box.Empty() || sideIndex < 0 || sideIndex >= 8) return;
  const TItemSide& side = t.Sides[std::size_t(sideIndex)];
  const double top = box.Max.y, middleY = box.Centre().y;
  // A point of the side's text plane: `along` from the side's middle the
  // way the texts read, at height y, half an inch out.
  auto at = [&](TSpaceText& text, double along, double y) {
    text.SetOrientation(side.Out, {0, 1, 0});
    text.SetPosition(side.Middle.x + side.Out.x * 0.5 + side.Reads.x * along, y,
                     side.Middle.z + side.Out.z * 0.5 + side.Reads.z * along);
  };
  const double height = t.TextHeight, length = side.Length;
  const std::string label = t.Label ? t.Label->Text : std::string();
  const std::string widthText = t.Width ? t.Width->Text : std::string();
  const TLabelLine line = FitLabelLine(label, widthText, height, length);
  // One line: the label ends where the width begins. A side too short for
  // it: the label on a line of its own above the width, each line centred
  // and no smaller than it must be to fit.
  double labelAt = line.Split, widthAt = line.Split, labelY = top + 0.5;
  double labelHeight = line.TextHeight, widthHeight = line.TextHeight;
  if (line.TextHeight < 0.75 * height) {
    labelHeight = FitLabelLine(label, "", height, length).TextHeight;
    widthHeight = FitLabelLine("", widthText, height, length).TextHeight;
    labelAt = TextWidth(label, labelHeight) / 2;
    widthAt = -TextWidth(widthText, widthHeight) / 2;
    labelY = top + 0.5 + (t.Width ? 1.2 * widthHeight : 0.0);
  }
  if (t.Width) {
    t.Width->TextHeight = float(widthHeight);
    at(*t.Width, widthAt, top + 0.5);
  }
  if (t.Label) {
    t.Label->TextHeight = float(labelHeight);
    at(*t.Label, labelAt, labelY);
  }
  // The height half-way up and the depth just below the top, each ending an
  // inch in from the side's right end.
  for (auto [text, y] : {std::pair{t.Height, middleY}, std::pair{t.Depth, top - 0.5}}) {
    if (!text) continue;
    text->TextHeight = float(FitLabelLine("", text->Text, height, length).TextHeight);
    at(*text, length / 2 - 1.0, y);
  }
}

bool TurnTextToward(TSpaceText& text, const TVec3d& eye) {
  const TBox own = text.LocalBounds();
  if (own.Empty()) return false;
  const TAffine world = text.WorldMatrix();
  const TVec3d middle = world.Apply(own.Centre());
  if (Dot(eye - middle, world.Z) >= 0) return false;
  // Half round about the upright through its middle: its own X and Z turn
  // the other way, and its origin moves so the middle stays.
  const TVec3d x = text.Right(), z = text.Direction();
  const TVec3d c = own.Centre();
  const TVec3d p = text.Position;
  text.SetPosition(p.x + 2 * (c.x * x.x + c.z * z.x), p.y + 2 * (c.x * x.y + c.z * z.y),
                   p.z + 2 * (c.x * x.z + c.z * z.z));
  text.SetOrientation(z * -1.0, text.Up());
  return true;
}

}  // namespace trevona
