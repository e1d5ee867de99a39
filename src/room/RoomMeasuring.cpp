#include "room/RoomMeasuring.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/render/ViewCamera.h"
#include "room/CabForm.h"

namespace trevona {

void TRoomMeasuring::ApplyMeasureToPlacement(const TMeasure& m) {
  TPlacementState& P = Form_.Placement;
  P.DistanceA = m.DistanceA;
  P.FromLeft = m.FromLeft;
  P.FromLeftF = m.FromLeft;
  P.CurrentWall = m.Wall;
  P.UpperItem = m.Upper ? 1 : 0;
  if (m.Island) P.DistanceB = m.DistanceB;
  // Both tabs place by these distances: both show them.
  Form_.ShowDistances();
}

namespace {
// The free length stands upright just above its arrow and in front of the
// measured item's face (`front`, in the item's frame), facing out into the
// room: it reads from the room's camera, normal or overhead, and no item
// beside the gap hides it.
void PlaceMeasureText(scene::TSpaceText& text, double front) {
  text.SetOrientation({1, 0, 0}, {0, 1, 0});
  text.SetPosition(0, front + 1.0);
  text.SetPosition(1, 1.0);
  text.SetPosition(2, 0.0);
}

// How many pixels one unit of `text`'s height spans on the screen, seen by
// `camera` where the text stands (upright letters seen from above span
// fewer); nothing when the camera cannot see that place.
std::optional<double> PixelsPerTextUnit(const scene::TCamera& camera, const scene::TNode& text) {
  const TViewCamera eye = TViewCamera::FromNode(camera);
  const scene::TAffine m = text.WorldMatrix();
  // A pixel spans the same length in a view of any size: any size will do.
  constexpr int kSide = 1000;
  double x0, y0, x1, y1;
  if (!eye.ProjectToPixel(m.Apply({0, -0.5, 0}), kSide, kSide, x0, y0) ||
      !eye.ProjectToPixel(m.Apply({0, 0.5, 0}), kSide, kSide, x1, y1))
    return std::nullopt;
  return std::hypot(x1 - x0, y1 - y0);
}
}  // namespace

double TRoomMeasuring::MeasureTextHeight(const scene::TSpaceText& text) const {
  // The room's texts are LabelTextHeight high; a free length as far from
  // the camera as the front wall is then a few pixels high at the opening
  // altitude, and from overhead too few for the view to draw it at all. It
  // is made as high as kTextPixels on the screen where it stands, never
  // lower than the room's texts, nor taller than a few of them however
  // steeply it is seen.
  constexpr double kTextPixels = 18.0;
  constexpr double kMostLabels = 4.0;
  const double least = Form_.LabelTextHeight;
  const scene::TCamera* camera = Form_.Camera().RoomCamera;
  if (!camera) return least;
  const std::optional<double> perUnit = PixelsPerTextUnit(*camera, text);
  if (!perUnit || !(*perUnit > 0)) return least;
  return std::clamp(kTextPixels / *perUnit, least, kMostLabels * least);
}

void TRoomMeasuring::SizeMeasureTexts() {
  if (!Form_.Slots) return;
  TRoomScene& scene = Form_.Slots->Scene();
  for (TCabinetSlot& s : scene.CabinetSlots)
    if (s.MArrow->Visible) s.MText->TextHeight = float(MeasureTextHeight(*s.MText));
  for (TFurnishSlot& s : scene.FurnishSlots)
    if (s.FArrow->Visible) s.FText->TextHeight = float(MeasureTextHeight(*s.FText));
}

void TRoomMeasuring::MeasureCabinet() {
  const int slot = Form_.CabinetSlotNo();
  LastMeasure = MeasureEntry(Form_.Rooms(), Form_.CurrentRoom, TRoomFamily::Cabinets, slot - 1, Form_.RoomSize);
  ApplyMeasureToPlacement(LastMeasure);
  if (!LastMeasure.Measured || !Form_.Slots) return;
  const TMeasureArrow a = MeasureArrowFor(LastMeasure.GapList.Nearest, LastMeasure.Width, LastMeasure.FromLeft);
  TCabinetSlot& s = Form_.Slots->CurrentCabinet();
  s.MArrow->Visible = a.Visible;
  if (!a.Visible) return;
  s.MArrow->Height = float(a.Length);
  s.MArrow->SetPosition(2, a.Z);
  s.MText->Text = Form_.Length(a.Free);
  PlaceMeasureText(*s.MText, Form_.Rooms().Cab.Depth[slot - 1][Form_.CurrentRoom] / 2);
  s.MText->TextHeight = float(MeasureTextHeight(*s.MText));
}

void TRoomMeasuring::MeasureFurnish() {
  const int slot = Form_.Slots ? Form_.Slots->FurnishSlotNo : 1;
  LastMeasure = MeasureEntry(Form_.Rooms(), Form_.CurrentRoom, TRoomFamily::Furnishings, slot - 1, Form_.RoomSize);
  ApplyMeasureToPlacement(LastMeasure);
  if (!LastMeasure.Measured || !Form_.Slots) return;
  const TMeasureArrow a = MeasureArrowFor(LastMeasure.GapList.Nearest, LastMeasure.Width, LastMeasure.FromLeft);
  TFurnishSlot& s = Form_.Slots->CurrentFurnish();
  s.FArrow->Visible = a.Visible;
  if (!a.Visible) return;
  s.FArrow->Height = float(a.Length);
  s.FArrow->SetPosition(2, a.Z);
  s.FText->Text = Form_.Length(a.Free);
  double front = Form_.Rooms().Furn.Depth[slot - 1][Form_.CurrentRoom] / 2;
  if (const scene::TNode* master = s.Furnish->Master()) {
    const scene::TBox shown = ShownModelBounds(*master);
    if (!shown.Empty()) front = std::max(front, shown.Max.x);
  }
  PlaceMeasureText(*s.FText, front);
  s.FText->TextHeight = float(MeasureTextHeight(*s.FText));
}

void TRoomMeasuring::RefreshCabinetMeasures() {
  if (!Form_.Slots) return;
  for (int k = 1; k <= kCabinetSlots; ++k)
    if (Form_.Slots->Scene().CabinetSlots[std::size_t(k - 1)].MArrow->Visible) {
      Form_.Slots->Select(TSlotFamily::Cabinet, k);
      MeasureCabinet();
    }
}

void TRoomMeasuring::RefreshFurnishMeasures() {
  if (!Form_.Slots) return;
  // A furnishing taken out is hidden with its arrow under it; its entry,
  // left beyond the count, is no item of the room to measure.
  for (int k = 1; k <= kFurnishSlots; ++k)
    if (!Form_.Slots->IsFree(TSlotFamily::Furnish, k) &&
        Form_.Slots->Scene().FurnishSlots[std::size_t(k - 1)].FArrow->Visible) {
      Form_.Slots->Select(TSlotFamily::Furnish, k);
      MeasureFurnish();
    }
}

void TRoomMeasuring::ShowMeasureTextsAgain() {
  if (!Form_.Slots) return;
  TRoomScene& scene = Form_.Slots->Scene();
  auto free = [this](TRoomFamily family, int entry) -> std::optional<double> {
    const TMeasure m = MeasureEntry(Form_.Rooms(), Form_.CurrentRoom, family, entry, Form_.RoomSize);
    if (!m.Measured) return std::nullopt;
    const TMeasureArrow a = MeasureArrowFor(m.GapList.Nearest, m.Width, m.FromLeft);
    if (!a.Visible) return std::nullopt;
    return a.Free;
  };
  for (int k = 1; k <= kCabinetSlots; ++k) {
    TCabinetSlot& s = scene.CabinetSlots[std::size_t(k - 1)];
    if (!s.MArrow->Visible) continue;
    if (const auto f = free(TRoomFamily::Cabinets, k - 1)) s.MText->Text = Form_.Length(*f);
  }
  for (int k = 1; k <= kFurnishSlots; ++k) {
    TFurnishSlot& s = scene.FurnishSlots[std::size_t(k - 1)];
    if (!s.FArrow->Visible) continue;
    if (const auto f = free(TRoomFamily::Furnishings, k - 1)) s.FText->Text = Form_.Length(*f);
  }
}

void TRoomMeasuring::HideMeasureArrows() {
  if (!Form_.Slots) return;
  for (TCabinetSlot& s : Form_.Slots->Scene().CabinetSlots) s.MArrow->Visible = false;
  for (TFurnishSlot& s : Form_.Slots->Scene().FurnishSlots) s.FArrow->Visible = false;
}

}  // namespace trevona
