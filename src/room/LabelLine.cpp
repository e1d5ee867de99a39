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

TItemFace FaceSeenFrom(const TBox& box, const TVec3d& eye) {
  if (box.Empty()) return TItemFace::Front;
  const double front = Seen(box, TItemFace::Front, eye), back = Seen(box, TItemFace::Back, eye);
  if (front > kReadsSquarelyEnough) return TItemFace::Front;
  if (back > kReadsSquarelyEnough) return TItemFace::Back;
  TItemFace best = front >= back ? TItemFace::Front : TItemFace::Back;
  double most = std::max(front, back);
  for (TItemFace side : {TItemFace::Left, TItemFace::Right})
    if (const double seen = Seen(box, side, eye); seen > most) {
      most = seen;
      best = side;
    }
  return best;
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
