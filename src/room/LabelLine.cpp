#include "room/LabelLine.h"

#include <array>
#include <cmath>
#include <utility>

namespace trevona {

using namespace scene;

namespace {

// A side of a box in the plan: its outward normal, the way a text standing
// by it reads seen from outside (the up axis crossed with the normal, as a
// text's own X is), where it stands out from the middle and how long it is.
struct TSide {
  TVec3d Out, Reads;
  double Reach = 0, Length = 0;
};

TSide SideOf(const TBox& box, TItemFace face) {
  const TVec3d size = box.Size();
  switch (face) {
    case TItemFace::Front: return {{1, 0, 0}, {0, 0, -1}, size.x / 2, size.z};
    case TItemFace::Back: return {{-1, 0, 0}, {0, 0, 1}, size.x / 2, size.z};
    case TItemFace::Left: return {{0, 0, 1}, {1, 0, 0}, size.z / 2, size.x};
    case TItemFace::Right: return {{0, 0, -1}, {-1, 0, 0}, size.z / 2, size.x};
  }
  return {};
}

// How squarely the eye sees a side in the plan: the cosine between the
// side's normal and the way from its middle to the eye, below 0 from
// behind it.
double Seen(const TBox& box, TItemFace face, const TVec3d& eye) {
  const TSide s = SideOf(box, face);
  const TVec3d c = box.Centre();
  const TVec3d middle{c.x + s.Out.x * s.Reach, 0, c.z + s.Out.z * s.Reach};
  const TVec3d toEye{eye.x - middle.x, 0, eye.z - middle.z};
  const double length = Length(toEye);
  return length > 0 ? Dot(toEye, s.Out) / length : 0.0;
}

// Seen more nearly edge on than this (about 73 degrees off square), a side's
// letters crowd into a sliver.
constexpr double kReadsSquarelyEnough = 0.3;

}  // namespace

TItemFace FaceSeenFrom(const TBox& box, const TVec3d& eye, const TBlockedFaces& blocked) {
  if (box.Empty()) return TItemFace::Front;
  constexpr TItemFace kAll[] = {TItemFace::Front, TItemFace::Back, TItemFace::Left, TItemFace::Right};
  const bool allBlocked = std::all_of(blocked.begin(), blocked.end(), [](bool b) { return b; });
  auto free = [&](TItemFace f) { return allBlocked || !blocked[std::size_t(f)]; };
  for (TItemFace f : {TItemFace::Front, TItemFace::Back})
    if (free(f) && Seen(box, f, eye) > kReadsSquarelyEnough) return f;
  std::optional<TItemFace> best;
  double most = 0;
  for (TItemFace f : kAll)
    if (const double seen = Seen(box, f, eye); free(f) && (!best || seen > most)) {
      most = seen;
      best = f;
    }
  return *best;
}

void BlockFaces(TBlockedFaces& blocked, const TBox& box, const TBox& other, const TAffine& toItem, double reach,
                double above) {
  if (box.Empty() || other.Empty()) return;
  // The other item in the plan: the corners of its box as they stand in
  // this item's frame, turned as it is; and its height.
  std::array<std::pair<double, double>, 4> corners;
  double low = 1e300, high = -1e300;
  for (int i = 0; i < 8; ++i) {
    const TVec3d p = toItem.Apply({i & 1 ? other.Max.x : other.Min.x, i & 2 ? other.Max.y : other.Min.y,
                                   i & 4 ? other.Max.z : other.Min.z});
    if (!(i & 2)) corners[std::size_t((i & 1) | ((i & 4) >> 1))] = {p.x, p.z};
    low = std::min(low, p.y);
    high = std::max(high, p.y);
  }
  // Two sides that touch, or overlap by what a corner's turned parts reach
  // past its width, stand beside each other, not one in front of the other.
  constexpr double kHair = 0.25;
  if (!(low < box.Max.y + above - kHair && high > box.Min.y + kHair)) return;
  // Whether the other's outline and the rectangle x0..x1, z0..z1 share more
  // than a hair: no axis of either parts them (the other's axes are its
  // box's edges, corners 0-1 and 0-2).
  auto meets = [&](double x0, double x1, double z0, double z1) {
    const std::pair<double, double> rect[4] = {{x0, z0}, {x1, z0}, {x0, z1}, {x1, z1}};
    auto parted = [&](double ax, double az) {
      const double length = std::hypot(ax, az);
      if (length <= 0) return false;
      ax /= length, az /= length;
      double r0 = 1e300, r1 = -1e300, o0 = 1e300, o1 = -1e300;
      for (const auto& [x, z] : rect) r0 = std::min(r0, x * ax + z * az), r1 = std::max(r1, x * ax + z * az);
      for (const auto& [x, z] : corners) o0 = std::min(o0, x * ax + z * az), o1 = std::max(o1, x * ax + z * az);
      return o0 >= r1 - kHair || o1 <= r0 + kHair;
    };
    return !parted(1, 0) && !parted(0, 1) && !parted(corners[1].first - corners[0].first, corners[1].second - corners[0].second) &&
           !parted(corners[2].first - corners[0].first, corners[2].second - corners[0].second);
  };
  const TBox& b = box;
  if (meets(b.Max.x, b.Max.x + reach, b.Min.z, b.Max.z)) blocked[std::size_t(TItemFace::Front)] = true;
  if (meets(b.Min.x - reach, b.Min.x, b.Min.z, b.Max.z)) blocked[std::size_t(TItemFace::Back)] = true;
  if (meets(b.Min.x, b.Max.x, b.Max.z, b.Max.z + reach)) blocked[std::size_t(TItemFace::Left)] = true;
  if (meets(b.Min.x, b.Max.x, b.Min.z - reach, b.Min.z)) blocked[std::size_t(TItemFace::Right)] = true;
}

TItemFace FrontOrBackSeenFrom(const TBox& box, const TVec3d& eye) {
  if (box.Empty()) return TItemFace::Front;
  return Seen(box, TItemFace::Back, eye) > Seen(box, TItemFace::Front, eye) ? TItemFace::Back : TItemFace::Front;
}

void LayCabinetTexts(TCabinetTexts& t, TItemFace face) {
  t.Face = face;
  const TBox& box = t.Box;
  if (box.Empty()) return;
  const TSide side = SideOf(box, face);
  const TVec3d c = box.Centre();
  const double top = box.Max.y, middleY = c.y;
  // A point of the side's text plane: `along` from the side's middle the
  // way the texts read, at height y.
  auto at = [&](TSpaceText& text, double along, double y) {
    text.SetOrientation(side.Out, {0, 1, 0});
    text.SetPosition(c.x + side.Out.x * (side.Reach + 0.5) + side.Reads.x * along, y,
                     c.z + side.Out.z * (side.Reach + 0.5) + side.Reads.z * along);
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
