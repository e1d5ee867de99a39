/*
 * Turns a cabinet record into the derived sizes and offsets of `TCabinetLayout`: joinery
 * allowances, carcass offsets, section-content flags, then face, section, opening, drawer, door
 * and panel sizes. `ComputeCabinetLayout` clamps a copy of the record and settings and runs the
 * steps in a fixed order. Each step reads layout fields that earlier steps wrote, so the carcass
 * offsets must come before the section offsets, and the opening heights before the slot and panel
 * steps. `ComputeLowerDoorTops` runs on its own once rail placements exist, and reads
 * `MidRailShown` and `HasPartition` from a finished layout.
 */
#include "model/CabinetLayout.h"

#include <algorithm>
#include <cmath>

namespace trevona {

namespace {

using namespace SectionByte;

// cos 45 degrees as the corner geometry has always used it.
constexpr double kCos45 = 0.707107;

// A thin reader over the record. `P` and `M` treat a part or milling byte as set only when it
// equals 1.
struct Rec {
  const TCabinetRecord& r;
  double d(int i) const { return r.dims[i]; }
  double t(int i) const { return r.thk[i]; }
  bool P(int i) const { return r.Parts[i] == 1; }
  bool M(int i) const { return r.Milling[i] == 1; }
  // Returns byte `k` (a `SectionByte` index such as `LowerDrawers` or `WidthFixed`) of section `s`
  // as an int.
  int b(int s, int k) const { return r.Sections[s][k]; }
  bool Corner45() const { return M(MillingItem::Corner45); }
  // Opening/Drawer S1..S4 of lower slot k (0-based).
  double LowerOpening(int s, int k) const { return d(Dim::OpeningDrawerA1 + 4 * s + k); }
  // Opening/Drawer PS1..PS3 of upper drawer n (0-based).
  double UpperOpening(int s, int n) const { return d(Dim::OpeningDrawerPA1 + 3 * s + n); }
};

// Returns `value` when the gate holds and 0 otherwise, so a switched-off feature adds nothing to
// the sums that use it.
double On(bool gate, double value) { return gate ? value : 0.0; }

// Drawer boxes in section s: a lower drawer count of 1 to 4 and one of the
// Drawer Box items of those slots, or the section's drawer-partition item.
bool HasDrawerBoxes(const Rec& c, int s) {
  const int n = c.b(s, LowerDrawers);
  // A count outside 1..4 means no drawers here. It also keeps the item index below within this
  // section's four slots.
  if (n < 1 || n > 4) return false;
  // The section's drawer-partition item is enough on its own, whatever the drawer-box items hold.
  if (c.P(PartsItem::PartitionsDrawerA + s)) return true;
  for (int k = 0; k < n; ++k)
    if (c.P(PartsItem::DrawerBoxA1 + 4 * s + k)) return true;
  return false;
}

// Step 4: face width, section widths and mullion positions.
void ComputeSectionOffsets(const Rec& c, TCabinetLayout& L) {
  const double W = c.d(Dim::CabinetWidth), SL = c.d(Dim::StileFaceLeftWidth), SR = c.d(Dim::StileFaceRightWidth), MW = c.d(Dim::MullionWidth);
  const bool right90 = c.M(MillingItem::Corner90Right), left90 = c.M(MillingItem::Corner90Left), mate = c.M(MillingItem::Corner90Mate);

  // A frameless face takes the cabinet scribe on each side that has no blind corner. With a face
  // frame, both face scribes stay 0.
  L.FaceScribeLeft = L.FaceScribeRight = 0;
  if (L.FaceFrameThickness == 0) {
    if (L.BlindCornerLeft == 0) L.FaceScribeLeft = L.ScribeLeft;
    if (L.BlindCornerRight == 0) L.FaceScribeRight = L.ScribeRight;
  }
  const double FSL = L.FaceScribeLeft, FSR = L.FaceScribeRight;

  // Cleared first, so a cabinet without a 45-degree corner leaves all three at 0.
  L.Corner45FaceSetback = L.Corner45KickWidth = L.Corner45KickSetback = 0;
  double FW = W;
  double mullionA = 0;
  if (right90 || left90) {
    // A 90-degree blind corner removes its depth from the face and moves the first mullion by half
    // that depth: positive for a right corner, negative for a left one. For example, W 36 and
    // depth 24 give FW 12 and a shift of 12.
    FW = W - c.d(Dim::BlindCornerDepth);
    mullionA = right90 ? c.d(Dim::BlindCornerDepth) / 2 : -c.d(Dim::BlindCornerDepth) / 2;
  } else if (c.Corner45()) {
    const double FD = L.FaceDepth;
    const double run = W - FD;
    // The diagonal face spans the run W−FD on both walls, so FW = run·√2. For example, W 36 and FD
    // 24 give a run of 12 and FW of about 16.97.
    FW = std::sqrt(2 * run * run);
    // D1 and D2 are the altitudes of the right isosceles triangles with legs W and run, so the
    // setback D1−D2 equals FD/√2. For example, W 36 and FD 24 give 25.46 − 8.49 ≈ 16.97.
    const double half = std::sqrt(2 * W * W) / 2;
    const double D1 = std::sqrt(W * W - half * half);
    const double D2 = std::sqrt(run * run - (FW / 2) * (FW / 2));
    L.Corner45FaceSetback = D1 - D2;
    // The kick run X reaches past the face by the toe-kick depth and half the kick diagonal; a
    // detached kick also adds the mean side thickness. The kick width and setback then follow the
    // same triangle rule as the face.
    double X = W - FD + c.d(Dim::ToekickDepth) + L.CornerKickDiagonal / 2;
    if (c.M(MillingItem::ToekickDetached)) X += (L.LeftSideThickness + L.RightSideThickness) / 2;
    L.Corner45KickWidth = std::sqrt(2 * X * X);
    L.Corner45KickSetback = D1 - std::sqrt(X * X - (L.Corner45KickWidth / 2) * (L.Corner45KickWidth / 2));
    // The diagonal is added to an attached kick only after its setback is taken, so the setback
    // uses the bare width.
    if (!c.M(MillingItem::ToekickDetached)) L.Corner45KickWidth += L.CornerKickDiagonal;
    FW += L.CornerFaceDiagonal + L.CornerFaceDiagonal / 2;
  }
  // A mated corner undoes both the blind-corner narrowing and the mullion shift, and also
  // overrides a 45-degree face width computed above.
  if (mate) {
    mullionA = 0;
    FW = W;
  }
  L.FaceWidth = FW;

  double* SW = L.SectionWidth;
  // F is the face between the two stiles, shared by the sections and the mullions.
  const double F = FW - SL - SR;
  const int count = c.r.SectionCount;
  L.MullionB = 0;
  // A single section takes all of F less both face scribes, and has no mullion B.
  if (count <= 1) {
    SW[0] = F - FSL - FSR;
    SW[1] = SW[2] = 0;
    L.MullionA = mullionA;
    return;
  }
  if (count == 2) {
    // Two sections split F less one mullion evenly, each losing its own side's scribe. For
    // example, F 30 and MW 2 give E 14.
    const double E = (F - MW) / 2;
    SW[0] = E - FSL;
    SW[1] = E - FSR;
    SW[2] = 0;
    // (SR−SL)/2 centres the mullion between unequal stiles, on top of any blind-corner shift.
    double mA = (SR - SL) / 2 + mullionA;
    // A fixed width hands its difference to the neighbour, so the two
    // sections and the mullion always fill the face.
    if (c.b(0, WidthFixed)) {
      // For example, a section A of 14 fixed to 12 gives delta 2: the mullion moves by 2 and
      // section B grows to 16.
      const double delta = SW[0] - c.d(Dim::OpeningSectionA);
      mA += delta;
      SW[0] = c.d(Dim::OpeningSectionA);
      SW[1] += delta;
    }
    // When both are fixed, B's pass works on the widths A's pass left, so B keeps its opening and
    // A takes the remainder.
    if (c.b(1, WidthFixed)) {
      const double delta = SW[1] - c.d(Dim::OpeningSectionB);
      mA -= delta;
      SW[1] = c.d(Dim::OpeningSectionB);
      SW[0] += delta;
    }
    L.MullionA = mA;
    return;
  }
  // Three sections.
  const double E = (F - 2 * MW) / 3;
  SW[0] = E - FSL;
  SW[1] = E;
  SW[2] = E - FSR;
  // Blind shifts and unequal stiles move both mullions by the same amount.
  const double shift = L.BlindShiftRight / 2 - L.BlindShiftLeft / 2 + (SR - SL) / 2;
  // The mullions sit half a section plus half a mullion either side of the middle. For example, E
  // 10 and MW 2 give mA 6 and mB −6 before the shift.
  double mA = E / 2 + MW / 2 + shift;
  double mB = -(E / 2 + MW / 2) + shift;
  const double OA = c.d(Dim::OpeningSectionA), OB = c.d(Dim::OpeningSectionB), OC = c.d(Dim::OpeningSectionC);
  const bool fA = c.b(0, WidthFixed), fB = c.b(1, WidthFixed), fC = c.b(2, WidthFixed);
  // Fixed pairs are handled as A with B, A with C, or B with C. With all three fixed, C's opening
  // is not applied once A and B have been.
  if (fA) {
    // Section A gives (or takes) its difference half to B, half to C.
    const double delta = SW[0] - OA;
    mA += delta;
    mB += delta / 2;
    SW[0] = OA;
    SW[1] += delta / 2;
    SW[2] += delta / 2;
    if (fB) {
      // With A and B both fixed, B trades only with C and moves only mullion B.
      const double d = SW[1] - OB;
      mB += d;
      SW[2] += d;
      SW[1] = OB;
    } else if (fC) {
      // Here d is what C gains, and it comes from B alone.
      const double d = OC - SW[2];
      mB += d;
      SW[1] -= d;
      SW[2] = OC;
    }
  } else if (fB) {
    // A fixed B takes its difference evenly from A and C. When B grows, the mullions move apart by
    // half of it each.
    const double d = OB - SW[1];
    mA += d / 2;
    mB -= d / 2;
    SW[0] -= d / 2;
    SW[2] -= d / 2;
    SW[1] = OB;
    if (fC) {
      // C's difference then comes wholly from A, so both mullions move by it.
      const double d2 = OC - SW[2];
      mB += d2;
      mA += d2;
      SW[0] -= d2;
      SW[2] = OC;
    }
  } else if (fC) {
    // A fixed C alone takes its difference half from A and half from B. Mullion B moves the full
    // amount, mullion A half.
    const double d = OC - SW[2];
    mA += d / 2;
    mB += d;
    SW[0] -= d / 2;
    SW[1] -= d / 2;
    SW[2] = OC;
  }
  L.MullionA = mA;
  L.MullionB = mB;
}

// Step 5: heights of the partition areas.
void ComputeUpperOpeningHeights(const Rec& c, TCabinetLayout& L) {
  const double H0 = c.d(Dim::CabinetHeight), K = L.KickAllowance, TT = L.TopOnSidesThickness;
  for (int s = 0; s < kSections; ++s) {
    if (c.b(s, Partition)) {
      const double P = c.d(Dim::OpeningPartitionA + s);
      // H is the upper area when the partition rail sits mid-opening: half of what remains after
      // the kick and three rails, less half the top-on-sides thickness.
      const double H = (H0 - K - c.d(Dim::RailFaceTopWidth) - c.d(Dim::RailFaceBottomWidth) - c.d(Dim::RailPartitionWidth)) / 2 - TT / 2;
      const bool up = c.b(s, PartitionUp), down = c.b(s, PartitionDown);
      double h = H;
      // With both flags, P is the upper height. With only `PartitionUp`, the upper area takes the
      // smaller of P and 2H−P; with only `PartitionDown`, the larger. For example, H 12 with P 10
      // or P 14 gives 10 for up and 14 for down. Neither flag leaves it at H.
      if (up && down)
        h = P;
      else if (up)
        h = H > P ? P : 2 * H - P;
      else if (down)
        h = H > P ? 2 * H - P : P;
      L.UpperOpeningHeight[s] = h;
      L.HasPartition[s] = 1;
    } else {
      // Without a partition, the whole face opening below the rails belongs to the upper area.
      L.UpperOpeningHeight[s] = H0 - K - c.d(Dim::RailFaceTopWidth) - c.d(Dim::RailFaceBottomWidth) - TT / 2;
      L.HasPartition[s] = 0;
    }
  }
}

// Step 6: pull-out openings and mid-rail widths.
void ComputePullOutOpenings(const Rec& c, double railMid, TCabinetLayout& L) {
  // Every slot first gets the mid rail and is shown. The pull-out loop below changes only its own
  // slots.
  for (int s = 0; s < kSections; ++s)
    for (int k = 0; k < kLowerSlots; ++k) {
      L.MidRailWidth[s][k] = railMid;
      L.MidRailShown[s][k] = 1;
    }
  for (int s = 0; s < kSections; ++s) {
    const int n = c.b(s, LowerDrawers), p = c.b(s, PullOuts), banked = c.b(s, BankedDrawers);
    // Pull-outs are the last p of the n lower slots. For example, n 4 and p 2 make index 2
    // (0-based) the first pull-out.
    L.FirstPullOutSlot[s] = n - p;
    // Slots n-p+1 .. n (1-based) are the pull-outs: k below is 0-based.
    for (int k = n - p; k < n; ++k) {
      // Between two pull-outs the rail becomes shelf spacing and is hidden. The last pull-out
      // keeps its rail, and only a banked section turns that rail into spacing while leaving it
      // shown.
      if (k < n - 1) {
        L.MidRailWidth[s][k] = c.d(Dim::PullOutShelveSpacing);
        L.MidRailShown[s][k] = 0;
      } else if (banked != 0) {
        L.MidRailWidth[s][k] = c.d(Dim::PullOutShelveSpacing);
      }
    }
    // The pull-out door height sums the pull-out openings and the spacings between them, but not
    // the rail under the last one.
    double h = 0;
    for (int k = n - p; k < n; ++k) h += c.LowerOpening(s, k);
    for (int k = n - p; k < n - 1; ++k) h += L.MidRailWidth[s][k];
    // With banked drawers, the door takes whatever the face opening leaves after the partition
    // area and the non-pull-out slots with their rails.
    if (banked != 0) {
      h = L.HasPartition[s] ? L.FaceOpeningHeight - L.UpperOpeningHeight[s] - c.d(Dim::RailPartitionWidth) : L.FaceOpeningHeight;
      for (int k = 0; k < n - p; ++k) h -= c.LowerOpening(s, k) + L.MidRailWidth[s][k];
    }
    L.PullOutDoorHeight[s] = h;
  }
}

// Step 7: lower areas.
void ComputeLowerOpeningHeights(const Rec& c, TCabinetLayout& L) {
  const double TT = L.TopOnSidesThickness;
  // Lh is the opening between the top and bottom face rails above the kick, before the
  // top-on-sides thickness is removed.
  const double Lh = c.d(Dim::CabinetHeight) - L.KickAllowance - c.d(Dim::RailFaceTopWidth) - c.d(Dim::RailFaceBottomWidth);
  L.FullOpeningHeight = Lh;
  for (int s = 0; s < kSections; ++s) {
    L.LowerOpeningHeight[s] = Lh;
    if (L.HasPartition[s]) {
      L.LowerOpeningHeight[s] = Lh - L.UpperOpeningHeight[s] - c.d(Dim::RailPartitionWidth);
      // The centre is measured down from the middle of Lh, past the partition rail and the upper
      // area, to the middle of the lower area.
      L.LowerDoorCentre[s] =
          Lh / 2 - c.d(Dim::RailPartitionWidth) / 2 - L.UpperOpeningHeight[s] - c.d(Dim::RailPartitionWidth) / 2 - L.LowerOpeningHeight[s] / 2;
    } else {
      L.LowerDoorCentre[s] = 0;
    }
    // The drawer area is taken before the drawer slots are subtracted from the lower opening.
    L.DrawerAreaHeight[s] = L.LowerOpeningHeight[s] - TT;
    const int n = c.b(s, LowerDrawers);
    double T = 0;
    // T covers every lower slot with its rail. The door loses all of T, and its centre drops by
    // half of it plus half the top thickness.
    for (int k = 0; k < n; ++k) T += c.LowerOpening(s, k) + L.MidRailWidth[s][k];
    L.LowerOpeningHeight[s] -= T;
    L.LowerDoorCentre[s] -= T / 2 + TT / 2;
    L.LowerOpeningHeight[s] -= TT;
  }
}

// Step 8: centres of the partition areas.
void ComputeSectionCentres(const Rec& c, TCabinetLayout& L) {
  const double TT = L.TopOnSidesThickness;
  // T2 is the face opening less the top thickness. The upper centre sits half the upper area below
  // the middle of T2, offset by the difference of the top and bottom rail widths and by half the
  // top thickness.
  const double T2 = c.d(Dim::CabinetHeight) - L.KickAllowance - c.d(Dim::RailFaceTopWidth) - c.d(Dim::RailFaceBottomWidth) - TT;
  for (int s = 0; s < kSections; ++s)
    L.UpperDoorCentre[s] = T2 / 2 - (c.d(Dim::RailFaceTopWidth) - c.d(Dim::RailFaceBottomWidth)) - L.UpperOpeningHeight[s] / 2 - TT / 2;
}

// Step 9: banked drawers share what the upper slots leave.
void ComputeEqualOpeningHeights(const Rec& c, TCabinetLayout& L) {
  for (int s = 0; s < kSections; ++s) {
    const int n = c.b(s, LowerDrawers), banked = c.b(s, BankedDrawers);
    // This value is 1-based. A value of 5 is past the four slots, so no slot takes the equal share
    // when nothing is banked. For example, n 4 with 2 banked gives 3.
    L.FirstEqualOpening[s] = banked > 0 ? n - banked + 1 : 5;
    double R = L.DrawerAreaHeight[s];
    // R is the drawer area less the fixed slots with their rails and the rails between banked
    // slots, shared by the banked ones. For example, area 30 with a fixed slot of 6 and rail 1,
    // then two banked slots with a 1 rail between, gives (30−7−1)/2 = 11.
    for (int k = 0; k < n - banked; ++k) R -= c.LowerOpening(s, k) + L.MidRailWidth[s][k];
    for (int k = n - banked; k < n - 1; ++k) R -= L.MidRailWidth[s][k];
    L.EqualOpeningHeight[s] = banked > 0 ? R / banked : 0.0;
  }
}

// Step 9 as well: where each lower slot and the rail under it end in the
// area. The slots follow one another down from its top, each with the rail
// or pull-out spacing under it; a banked slot takes the equal share.
void ComputeLowerSlotRoom(const Rec& c, TCabinetLayout& L) {
  for (int s = 0; s < kSections; ++s) {
    const int n = c.b(s, LowerDrawers);
    double left = L.DrawerAreaHeight[s];
    for (int k = 0; k < kLowerSlots; ++k) {
      if (k >= n) {
        L.RoomUnderSlot[s][k] = L.RoomUnderRail[s][k] = 0;
        continue;
      }
      // `k + 1` turns the slot index into the 1-based number that `FirstEqualOpening` holds.
      left -= k + 1 < L.FirstEqualOpening[s] ? c.LowerOpening(s, k) : L.EqualOpeningHeight[s];
      // For example, an area of 30 with a first slot of 6 and rail 1 leaves 24 under the slot and
      // 23 under its rail.
      L.RoomUnderSlot[s][k] = left;
      left -= L.MidRailWidth[s][k];
      L.RoomUnderRail[s][k] = left;
    }
  }
}

// Splits a width among doors with one gap between each pair. Zero or fewer doors return the whole
// width. For example, 30 with 2 doors and a 0.5 gap gives 14.75.
double SplitWidth(double width, int doors, double gap) {
  return doors > 0 ? (width - (doors - 1) * gap) / doors : width;
}

// Step 10: door widths.
void ComputeDoorWidths(const Rec& c, TCabinetLayout& L) {
  // A mullion door sets the gap for lower and upper doors. Pull-out doors always use the
  // double-door space.
  const double G = c.P(PartsItem::MullionDoor) ? c.d(Dim::MullionDoorWidth) : c.d(Dim::DoubleDoorSpace);
  L.DoorGap = G;
  for (int s = 0; s < kSections; ++s) {
    L.LowerDoorWidth[s] = SplitWidth(L.SectionWidth[s], c.b(s, LowerDoors), G);
    L.UpperDoorWidth[s] = SplitWidth(L.SectionWidth[s], c.b(s, UpperDoors), G);
    L.PullOutDoorWidth[s] = SplitWidth(L.SectionWidth[s], c.b(s, PullOutDoors), c.d(Dim::DoubleDoorSpace));
  }
}

// Z of the left edge of section A's opening. `stile` is the left stile width;
// `asRow3` follows the form used for three side-by-side drawers.
double SectionALeftEdge(const Rec& c, const TCabinetLayout& L, double stile, bool asRow3) {
  const double FW = L.FaceWidth;
  const bool right90 = c.M(MillingItem::Corner90Right), left90 = c.M(MillingItem::Corner90Left), mate = c.M(MillingItem::Corner90Mate);
  // The three-drawer form applies both blind shifts, and skips the face scribe on a left 90-degree
  // corner.
  if (asRow3)
    return FW / 2 - stile + L.BlindShiftRight / 2 - L.BlindShiftLeft / 2 - (left90 ? 0.0 : L.FaceScribeLeft);
  // An unmated left corner moves the edge half a blind depth with no face scribe. An unmated right
  // corner moves it the other way, after the scribe.
  if (left90 && !mate) return FW / 2 - stile - c.d(Dim::BlindCornerDepth) / 2;
  double le = FW / 2 - stile - L.FaceScribeLeft;
  if (right90 && !mate) le += c.d(Dim::BlindCornerDepth) / 2;
  return le;
}

// Step 11: side-by-side drawers of the partition areas.
void ComputeUpperDrawerWidths(const Rec& c, const TLayoutSceneSizes& sizes, TCabinetLayout& L) {
  const double DMW = c.d(Dim::MullionDrawerWidth);
  for (int s = 0; s < kSections; ++s) {
    const int m = c.b(s, UpperDrawers);
    // A section without upper drawers keeps whatever widths and mullion positions its arrays
    // already held.
    if (m == 0) continue;
    const double SWs = L.SectionWidth[s];
    double Le;
    // Le is the section's left edge: section A's comes from the face, while B's and C's are the
    // near side of the mullion before them.
    if (s == 0)
      Le = m == 3 ? SectionALeftEdge(c, L, sizes.LStileWidth, true) : SectionALeftEdge(c, L, c.d(Dim::StileFaceLeftWidth), false);
    else if (s == 1)
      Le = L.MullionA - double(sizes.MullionAWidth) / 2;
    else
      Le = L.MullionB - double(sizes.MullionBWidth) / 2;
    const double P1 = c.UpperOpening(s, 0), P2 = c.UpperOpening(s, 1), P3 = c.UpperOpening(s, 2);
    // The bytes after `UpperDrawer1Fixed` are read as the fixed flags of drawers 2 and 3.
    const bool f1 = c.b(s, UpperDrawer1Fixed), f2 = c.b(s, UpperDrawer1Fixed + 1), f3 = c.b(s, UpperDrawer1Fixed + 2);
    double* Wd = L.UpperDrawerWidth[s];
    double* Mp = L.DrawerMullionPos[s];
    if (m == 1) {
      Wd[0] = SWs;
    } else if (m == 2) {
      // Two drawers split the section less one drawer mullion. The mullion starts at the section
      // centre, Le − SWs/2, and moves with a fixed drawer as section mullions do.
      const double E2 = (SWs - DMW) / 2;
      double M1 = Le - SWs / 2, W1 = E2, W2 = E2;
      // As with sections: a fixed drawer hands its difference to the other.
      if (f1) {
        const double delta = W1 - P1;
        M1 += delta;
        W1 = P1;
        W2 += delta;
      }
      if (f2) {
        const double delta = W2 - P2;
        M1 -= delta;
        W2 = P2;
        W1 += delta;
      }
      Mp[0] = M1;
      Wd[0] = W1;
      Wd[1] = W2;
    } else {
      const double E3 = (SWs - 2 * DMW) / 3;
      // Three equal drawers put mullion 1 one drawer plus half a mullion from Le, and mullion 2
      // two drawers plus one and a half mullions. For example, Le 0, SWs 32 and DMW 1 give E3 10,
      // M1 −10.5 and M2 −21.5.
      double M1 = Le - DMW / 2 - E3, M2 = Le - 1.5 * DMW - 2 * E3;
      double W1 = E3, W2 = E3, W3 = E3;
      // A fixed drawer 1 shares its difference evenly with drawers 2 and 3. A fixed drawer 2, else
      // 3, then trades with the other; with all three fixed, drawer 3's opening is not applied.
      if (f1) {
        M1 += E3 - P1;
        M2 -= (P1 - E3) / 2;
        W1 = P1;
        W2 = W3 = E3 + (E3 - P1) / 2;
        if (f2) {
          M2 -= P2 - W2;
          W3 += W2 - P2;
          W2 = P2;
        } else if (f3) {
          M2 += P3 - W3;
          W2 += W3 - P3;
          W3 = P3;
        }
      } else if (f2) {
        M1 += (P2 - E3) / 2;
        M2 -= (P2 - E3) / 2;
        W1 = W3 = E3 - (P2 - E3) / 2;
        W2 = P2;
        if (f3) {
          const double d = P3 - W3;
          M2 += d;
          M1 += d;
          W1 -= d;
          W3 = P3;
        }
      } else if (f3) {
        M1 += (P3 - E3) / 2;
        M2 += P3 - E3;
        W1 = W2 = E3 - (P3 - E3) / 2;
        W3 = P3;
      }
      Mp[0] = M1;
      Mp[1] = M2;
      Wd[0] = W1;
      Wd[1] = W2;
      Wd[2] = W3;
    }
  }
}

// Step 12: section centres across.
void ComputeMullionOffsets(const Rec& c, const TLayoutSceneSizes& sizes, TCabinetLayout& L) {
  // Each centre is the section's left edge less half its width. B and C start at the near side of
  // the mullion before them.
  L.SectionCentre[0] = SectionALeftEdge(c, L, c.d(Dim::StileFaceLeftWidth), false) - L.SectionWidth[0] / 2;
  L.SectionCentre[1] = L.MullionA - double(sizes.MullionAWidth) / 2 - L.SectionWidth[1] / 2;
  L.SectionCentre[2] = L.MullionB - double(sizes.MullionBWidth) / 2 - L.SectionWidth[2] / 2;
}

// The inner size is the door plus both overlays, less its stiles or rails. Panels split it with
// mid rails between. For example, inner 20 with two panels and mid 2 gives panels of 9 and shares
// of 10.
void DoorPanels(const Rec& c, int panels, int s, double doorWidth, double openingHeight, TDoorPanels& out) {
  const double midW = c.d(Dim::RailStileDoorMidWidth);
  const double IW = doorWidth + 2 * c.d(Dim::OverlayDoorWidth) - c.d(Dim::StileDoorLeftWidth) - c.d(Dim::StileDoorRightWidth);
  const double IH = openingHeight + 2 * c.d(Dim::OverlayDoorHeight) - c.d(Dim::RailDoorTopWidth) - c.d(Dim::RailDoorBottomWidth);
  out.HalfInnerHeight[s] = IH / 2;
  out.InnerHeightShare[s] = IH / panels;
  out.PanelHeight[s] = (IH - (panels - 1) * midW) / panels;
  out.HalfInnerWidth[s] = IW / 2;
  out.InnerWidthShare[s] = IW / panels;
  out.PanelWidth[s] = (IW - (panels - 1) * midW) / panels;
}

// Step 13 (the arithmetic part): panel sizes of divided doors.
void ComputeDoorPanels(const Rec& c, int sectionCount, TCabinetLayout& L) {
  const int panels = c.r.NumberPanels;
  // Only sections up to the settings' count are sized; the rest keep their earlier panel values.
  for (int s = 0; s < sectionCount; ++s) {
    DoorPanels(c, panels, s, L.LowerDoorWidth[s], L.LowerOpeningHeight[s], L.LowerDoorPanels);
    DoorPanels(c, panels, s, L.PullOutDoorWidth[s], L.PullOutDoorHeight[s], L.PullOutDoorPanels);
    DoorPanels(c, panels, s, L.UpperDoorWidth[s], L.UpperOpeningHeight[s], L.UpperDoorPanels);
  }
}

}  // namespace

// The widths are stored in single precision, so steps that read them see float-rounded values.
// Both mullions take the one mullion width.
TLayoutSceneSizes SceneSizesFromRecord(const TCabinetRecord& r) {
  TLayoutSceneSizes s;
  s.LStileWidth = static_cast<float>(r.dims[Dim::StileFaceLeftWidth]);
  s.MullionAWidth = static_cast<float>(r.dims[Dim::MullionWidth]);
  s.MullionBWidth = static_cast<float>(r.dims[Dim::MullionWidth]);
  s.BackATRailDepth = static_cast<float>(r.thk[Category::CabinetBackFrame]);
  return s;
}

// A face frame uses the mid-rail dimension. A frameless cabinet uses the partition-divider
// thickness, or 0 when the inset-drawers byte is any nonzero value.
double EffectiveRailMidWidth(const TCabinetRecord& r, std::uint8_t faceFrameFlag) {
  if (faceFrameFlag != 0) return r.dims[Dim::RailMidWidth];
  return r.Milling[MillingItem::InsetDrawers] ? 0.0 : r.thk[Category::PartitionsDividers];
}

// Overwrites the record's mid-rail dimension with the effective width.
void ApplyFramelessRailMidWidth(TCabinetRecord& r, std::uint8_t faceFrameFlag) {
  r.dims[Dim::RailMidWidth] = EffectiveRailMidWidth(r, faceFrameFlag);
}

void ComputeJoineryAllowances(const TCabinetRecord& rec, TCabinetLayout& L) {
  const Rec c{rec};
  const bool top = c.P(PartsItem::CabinetTop);
  L.PartitionDado = On(c.M(MillingItem::DadoPartitions), c.d(Dim::DadoPartition));
  L.DrawerDividerDado = On(c.M(MillingItem::DadoDrawerDividers), top ? 2 * c.d(Dim::DadoDrawerDivider) : c.d(Dim::DadoDrawerDivider));
  L.DividerDado = On(c.M(MillingItem::DadoDividers), top ? 2 * c.d(Dim::DadoDivider) : c.d(Dim::DadoDivider));
  // The single top-end divider dado exists only when divider dados and a top are both on.
  L.DividerTopDado = On(c.M(MillingItem::DadoDividers) && top, c.d(Dim::DadoDivider));
  L.ShelfDado = On(c.M(MillingItem::DadoShelves), c.d(Dim::DadoShelf));
  L.BottomDado = On(c.M(MillingItem::DadoRabbetBottom), c.d(Dim::DadoTopBottom));
  L.TopDado = On(c.M(MillingItem::DadoTop), c.d(Dim::DadoTopBottom));
  L.TopOffset = On(c.M(MillingItem::DadoTop), c.d(Dim::OffsetTopCarcass));
  // A 45-degree corner cabinet never gets a top rabbet.
  L.TopRabbet = On(c.M(MillingItem::RabbetTop) && !c.Corner45(), c.d(Dim::RabbetTop));
  L.BackDado = On(c.M(MillingItem::DadoBack), c.d(Dim::RabbetDadoBack));
  L.BackRabbetFull = On(c.M(MillingItem::RabbetBackFull), c.d(Dim::RabbetDadoBack));
  L.BackRabbetHalf = On(c.M(MillingItem::RabbetBackHalf), c.d(Dim::RabbetDadoBack));
  // The no-top variants keep the back dado or full rabbet only in cabinets without a top.
  L.BackDadoNoTop = On(!top, L.BackDado);
  L.BackRabbetNoTop = On(!top, L.BackRabbetFull);
  L.CarcassRailDado = On(c.M(MillingItem::DadoCarcassRail), c.d(Dim::DadoCarcassRail));
  L.CarcassRailRabbet = On(c.M(MillingItem::RabbetCarcassRail), c.d(Dim::RabbetCarcassRail));
  L.NailerRabbet = On(c.M(MillingItem::RabbetNailers), 2 * c.d(Dim::RabbetDadoNailer));
  L.FaceFrameMortise = On(c.M(MillingItem::MortiseFaceFrame), c.d(Dim::MortiseFace));
  L.FaceRabbet = On(c.M(MillingItem::RabbetDadoFace), c.d(Dim::RabbetDadoFace));
  // On an island both kick ends are rabbeted; elsewhere a scribed end is not.
  const bool island = c.M(MillingItem::ToekickIsland);
  L.KickRabbetLeft = On(c.M(MillingItem::RabbetToekickLeft) && (island || !c.M(MillingItem::ScribeLeft)), c.d(Dim::RabbetToekick));
  L.KickRabbetRight = On(c.M(MillingItem::RabbetToekickRight) && (island || !c.M(MillingItem::ScribeRight)), c.d(Dim::RabbetToekick));
  L.DrawerFrontDado = On(c.M(MillingItem::DadoDrawerFronts), c.d(Dim::DadoDrawerBottom));
  L.DrawerBackDado = On(c.M(MillingItem::DadoDrawerBacks), c.d(Dim::DadoDrawerBottom));
  L.DrawerSideDado = On(c.M(MillingItem::DadoDrawerSides), 2 * c.d(Dim::DadoDrawerBottom));
  L.DrawerBoxRabbetEnds = On(c.M(MillingItem::RabbetDrawerFrontBack), (c.t(Category::DrawerFront) - c.d(Dim::RabbetDrawer)) + (c.t(Category::DrawerBack) - c.d(Dim::RabbetDrawer)));
  L.DrawerBoxRabbetSides = On(c.M(MillingItem::RabbetDrawerFrontBack), 2 * c.t(Category::DrawerSides));
  // With `SpaceBallsOff`, the panel grooves of drawer faces and frames use a fixed value in place
  // of the slack.
  const bool noBalls = c.M(MillingSwitch::SpaceBallsOff);
  L.DrawerFaceTenon = On(c.P(PartsItem::RaisedDrawerFace), 2 * c.d(Dim::MortiseDrawer));
  L.DrawerFacePanelGroove = On(c.P(PartsItem::RaisedDrawerFace), noBalls ? 0.0625 : c.d(Dim::MortiseSlackDrawer));
  L.DrawerFaceSlack = On(c.P(PartsItem::RaisedDrawerFace), c.d(Dim::MortiseSlackDrawer));
  L.DoorTenon = On(c.P(PartsItem::RaisedDoor), 2 * c.d(Dim::MortiseDoor));
  L.DoorSlack = On(c.P(PartsItem::RaisedDoor), c.d(Dim::MortiseSlackDoor));
  // The back, left side and right side frames share one tenon, groove and slack, each switched by
  // its own raised part.
  const double frameTenon = 2 * c.d(Dim::MortiseBackSides), frameSlack = c.d(Dim::MortiseSlackBackSides);
  const double frameGroove = noBalls ? 0.0625 : frameSlack;
  L.BackTenon = On(c.P(PartsItem::RaisedCabinetBack), frameTenon);
  L.BackPanelGroove = On(c.P(PartsItem::RaisedCabinetBack), frameGroove);
  L.BackSlack = On(c.P(PartsItem::RaisedCabinetBack), frameSlack);
  L.LeftSideTenon = On(c.P(PartsItem::RaisedCabinetLeftSide), frameTenon);
  L.LeftSidePanelGroove = On(c.P(PartsItem::RaisedCabinetLeftSide), frameGroove);
  L.LeftSideSlack = On(c.P(PartsItem::RaisedCabinetLeftSide), frameSlack);
  L.RightSideTenon = On(c.P(PartsItem::RaisedCabinetRightSide), frameTenon);
  L.RightSidePanelGroove = On(c.P(PartsItem::RaisedCabinetRightSide), frameGroove);
  L.RightSideSlack = On(c.P(PartsItem::RaisedCabinetRightSide), frameSlack);
}

void ComputeCornerDepth(const TCabinetRecord& rec, TCabinetLayout& L) {
  const Rec c{rec};
  if (c.Corner45()) {
    const double side = L.LeftSideThickness;
    const double kick = c.t(Category::CabinetToekick), face = c.t(Category::CabinetFaceFrame);
    // The law of cosines over the side and the kick or face thickness at 45 degrees gives the
    // diagonal across the corner joint. For example, equal thicknesses t give about 0.765·t.
    L.CornerKickDiagonal = std::sqrt(kick * kick + side * side - 2 * kick * side * kCos45);
    L.CornerFaceDiagonal = std::sqrt(face * face + side * side - 2 * face * side * kCos45);
    // A 45-degree corner face stands deeper than the cabinet by the face diagonal and a fixed
    // constant.
    L.FaceDepth = c.d(Dim::CabinetDepth) + L.CornerFaceDiagonal + 0.03125;
  } else {
    L.CornerKickDiagonal = 0;
    L.CornerFaceDiagonal = 0;
    L.FaceDepth = c.d(Dim::CabinetDepth);
  }
}

bool Corner45FaceHasNoOpening(const TCabinetRecord& rec, const TCabinetLayout& L) {
  const Rec c{rec};
  // The corner switches replace the diagonal face with a flat one.
  if (!c.Corner45() || c.M(MillingItem::Corner90Right) || c.M(MillingItem::Corner90Left) ||
      c.M(MillingItem::Corner90Mate))
    return false;
  // Written so that a value that is not a number counts as no opening.
  const bool inFront = c.d(Dim::CabinetWidth) - L.FaceDepth > 0;
  // For example, W 24 with FD 24 makes inFront false, so the face reports no opening.
  const bool open = L.FaceWidth - c.d(Dim::StileFaceLeftWidth) - c.d(Dim::StileFaceRightWidth) > 0;
  return !(inFront && open);
}

void ComputeCarcassOffsets(const TCabinetRecord& rec, const TLayoutSettings& st,
                           const TLayoutSceneSizes& sizes, TCabinetLayout& L) {
  const Rec c{rec};
  const bool corner45 = c.Corner45();
  const bool detached = c.M(MillingItem::ToekickDetached);

  // The face-frame flag must be exactly 1 here. A frameless cabinet gets 0 both for the frame and
  // the framed bottom.
  L.FaceFrameThickness = On(st.FaceFrameFlag == 1, c.t(Category::CabinetFaceFrame));
  L.FramedBottomThickness = On(L.FaceFrameThickness != 0, c.t(Category::CabinetBottom));

  L.BlindCornerRight = On(c.M(MillingItem::Corner90Right), c.d(Dim::BlindCornerDepth));
  L.BlindCornerLeft = On(c.M(MillingItem::Corner90Left), c.d(Dim::BlindCornerDepth));
  // A mated corner keeps the blind-corner depth but drops the shift that the section offsets use.
  L.BlindShiftLeft = On(!c.M(MillingItem::Corner90Mate), L.BlindCornerLeft);
  L.BlindShiftRight = On(!c.M(MillingItem::Corner90Mate), L.BlindCornerRight);

  // Nailer rails count only when the carcass rail and nailers are both on and the one-rail switch
  // is off.
  L.NailerRailThickness = On(c.P(PartsItem::CarcassRail) && c.P(PartsItem::Nailers) && !c.M(MillingSwitch::OneCarcassRail), c.t(Category::CabinetRailCarcass));
  L.ShelfWidthTrim = On(c.M(MillingItem::ShelvesAdjustable), c.d(Dim::ShelveWidthTrim));
  L.ShelfLengthTrim = On(c.M(MillingItem::ShelvesAdjustable), c.d(Dim::ShelveLengthTrim));
  L.SleeperRightScribeRise = On(detached && c.M(MillingItem::ScribeRight), c.d(Dim::RailFaceBottomWidth) - c.t(Category::CabinetBottom) - c.d(Dim::OffsetCabinetBottom));
  L.SleeperLeftScribeRise = On(detached && c.M(MillingItem::ScribeLeft), c.d(Dim::RailFaceBottomWidth) - c.t(Category::CabinetBottom) - c.d(Dim::OffsetCabinetBottom));
  L.SideFaceRabbet = On(c.M(MillingItem::RabbetDadoFace), c.d(Dim::RabbetDadoFace));

  if (c.P(PartsItem::CabinetTop)) {
    // The top sits on the sides only when it is neither rabbeted nor dadoed. A rabbet sinks it by
    // its thickness, a dado by its thickness plus the top offset, and the rabbet wins when both
    // are set.
    L.TopOnSidesThickness = On(!c.M(MillingItem::RabbetTop) && !c.M(MillingItem::DadoTop), c.t(Category::CabinetTop));
    L.TopInSidesDepth = c.M(MillingItem::RabbetTop) ? c.t(Category::CabinetTop) : c.M(MillingItem::DadoTop) ? c.t(Category::CabinetTop) + c.d(Dim::OffsetTopCarcass) : 0.0;
    L.TopRailThickness = 0;
  } else {
    L.TopOnSidesThickness = 0;
    L.TopInSidesDepth = 0;
    // Without a top, the carcass rail takes the top's place unless the dividers are notched.
    L.TopRailThickness = On(c.P(PartsItem::CarcassRail) && !c.M(MillingItem::NotchDividers), c.t(Category::CabinetRailCarcass));
  }

  L.KickAllowance = On(c.P(PartsItem::Toekick), c.d(Dim::ToekickHeight));
  // The bottom rail rises above the bottom only when it is wider, and the rise is never negative.
  L.BottomRailRise = std::max(0.0, c.d(Dim::RailFaceBottomWidth) - c.t(Category::CabinetBottom));
  // Uses `TopOnSidesThickness`, so it must follow the top block above.
  L.FaceOpeningHeight = c.d(Dim::CabinetHeight) - L.KickAllowance - c.d(Dim::RailFaceTopWidth) - c.d(Dim::RailFaceBottomWidth) - L.TopOnSidesThickness;

  L.ScribeLeft = On(c.M(MillingItem::ScribeLeft), c.d(Dim::ScribeLeft));
  L.ScribeRight = On(c.M(MillingItem::ScribeRight), c.d(Dim::ScribeRight));
  L.ScribeBack = On(c.M(MillingItem::ScribeBack), c.d(Dim::ScribeBack));
  // The back scribe is dropped when the back is fully rabbeted, and a 45-degree corner zeroes this
  // and the interior scribe.
  L.ScribeBackNoRabbet = On(!c.M(MillingItem::RabbetBackFull), L.ScribeBack);
  if (corner45) {
    L.InteriorScribeBack = 0;
    L.ScribeBackNoRabbet = 0;
  } else {
    L.InteriorScribeBack = L.ScribeBack;
  }
  L.SleeperScribeBack = On(detached, L.ScribeBackNoRabbet);

  // Without an inset kick, both ends take the kick thickness. With one, an unscribed side insets
  // by its side thickness and a scribed side keeps a kick end instead.
  if (!c.M(MillingItem::ToekickInset)) {
    L.KickEndRight = L.KickEndLeft = c.t(Category::CabinetToekick);
    L.KickInsetRight = L.KickInsetLeft = 0;
  } else {
    L.KickEndRight = L.KickEndLeft = L.KickInsetRight = L.KickInsetLeft = 0;
    if (L.ScribeLeft == 0)
      L.KickInsetLeft = c.t(Category::CabinetSideLeft);
    else
      L.KickEndLeft = c.t(Category::CabinetToekick);
    if (L.ScribeRight == 0)
      L.KickInsetRight = c.t(Category::CabinetSideRight);
    else
      L.KickEndRight = c.t(Category::CabinetToekick);
  }

  // The panel shifts by half the difference between opposite stiles or rails. For example, a right
  // stile of 3 and a left of 2 move it 0.5 across.
  L.DoorPanelShiftAcross = On(c.P(PartsItem::RaisedDoor), (c.d(Dim::StileDoorRightWidth) - c.d(Dim::StileDoorLeftWidth)) / 2);
  L.DoorPanelShiftUp = On(c.P(PartsItem::RaisedDoor), (c.d(Dim::RailDoorBottomWidth) - c.d(Dim::RailDoorTopWidth)) / 2);

  if (!c.M(MillingItem::InsetDrawers)) {
    L.DrawerFaceOverlayH = c.d(Dim::OverlayDrawerHeight);
    L.DrawerFaceAllowanceW = 2 * c.d(Dim::OverlayDrawerWidth);
    L.DrawerFaceAllowanceH = 2 * c.d(Dim::OverlayDrawerHeight);
    L.DrawerFaceInsetDepth = 0;
  } else {
    // Inset drawer faces make the allowances negative, shrinking the face by the inset on each
    // side, and give an inset depth of the face thickness.
    L.DrawerFaceOverlayH = -c.d(Dim::InsetDrawerFaces);
    L.DrawerFaceAllowanceW = -2 * c.d(Dim::InsetDrawerFaces);
    L.DrawerFaceAllowanceH = -2 * c.d(Dim::InsetDrawerFaces);
    L.DrawerFaceInsetDepth = c.t(Category::DrawerFace);
  }

  if (!c.M(MillingItem::InsetDoors)) {
    L.DoorInsetDepth = 0;
    L.DoorSizeAllowanceW = 2 * c.d(Dim::OverlayDoorWidth);
    L.DoorSizeAllowanceH = 2 * c.d(Dim::OverlayDoorHeight);
  } else {
    // Inset doors take the door frame thickness as depth for a raised door, and the panel
    // thickness otherwise.
    L.DoorInsetDepth = c.P(PartsItem::RaisedDoor) ? c.t(Category::DoorFaceFrame) : c.t(Category::DoorPanel);
    L.DoorSizeAllowanceW = L.DoorSizeAllowanceH = -2 * c.d(Dim::InsetDoorPanels);
  }

  L.DrawerFrameStiles = On(c.P(PartsItem::RaisedDrawerFace), 2 * c.d(Dim::StileDrawerFrameWidth));
  L.DrawerFrameRails = On(c.P(PartsItem::RaisedDrawerFace), 2 * c.d(Dim::RailDrawerFrameWidth));
  L.DoorStileLeft = On(c.P(PartsItem::RaisedDoor), c.d(Dim::StileDoorLeftWidth));
  L.DoorStileRight = On(c.P(PartsItem::RaisedDoor), c.d(Dim::StileDoorRightWidth));
  L.DoorRailTop = On(c.P(PartsItem::RaisedDoor), c.d(Dim::RailDoorTopWidth));
  L.DoorRailBottom = On(c.P(PartsItem::RaisedDoor), c.d(Dim::RailDoorBottomWidth));

  // The sleeper bytes are paired crosswise with their list items: byte 42
  // drives the left sleeper, byte 41 the right one. Drawings and cut lists
  // pair them the same way.
  L.SleeperLeftHeight = On(detached && c.M(MillingItem::ToekickSleeperRight), c.d(Dim::ToekickHeight));
  L.SleeperRightHeight = On(detached && c.M(MillingItem::ToekickSleeperLeft), c.d(Dim::ToekickHeight));

  // Side and back frame widths count only with a detached kick and the matching raised part.
  // Otherwise they stay 0 and the plain thicknesses apply.
  L.RightSideFrameStiles = On(detached && c.P(PartsItem::RaisedCabinetRightSide), c.d(Dim::StileSideRearWidth) + c.d(Dim::StileSideFrontWidth));
  L.RightSideFrameRails = On(detached && c.P(PartsItem::RaisedCabinetRightSide), c.d(Dim::RailSideTopWidth) + c.d(Dim::RailSideBottomWidth));
  L.LeftSideFrameStiles = On(detached && c.P(PartsItem::RaisedCabinetLeftSide), c.d(Dim::StileSideRearWidth) + c.d(Dim::StileSideFrontWidth));
  L.LeftSideFrameRails = On(detached && c.P(PartsItem::RaisedCabinetLeftSide), c.d(Dim::RailSideTopWidth) + c.d(Dim::RailSideBottomWidth));
  if (detached && c.P(PartsItem::RaisedCabinetBack)) {
    L.BackFrameStiles = c.d(Dim::StileBackLeftWidth) + c.d(Dim::StileBackRightWidth);
    L.BackFrameRails = c.d(Dim::RailBackTopWidth) + c.d(Dim::RailBackBottomWidth);
    L.RaisedBackFlag = 1.0;
    // A raised back takes its thickness from the scene sizes' back rail depth, which is single
    // precision, rather than the back category.
    L.BackThickness = sizes.BackATRailDepth;
  } else {
    L.BackFrameStiles = L.BackFrameRails = L.RaisedBackFlag = 0;
    L.BackThickness = c.t(Category::CabinetBack);
  }

  // The side thickness switches to the frame thickness when frame stiles were counted above.
  L.LeftSideThickness = L.LeftSideFrameStiles != 0 ? c.t(Category::CabinetSideFrame) : c.t(Category::CabinetSideLeft);
  L.RightSideThickness = L.RightSideFrameStiles != 0 ? c.t(Category::CabinetSideFrame) : c.t(Category::CabinetSideRight);

  L.BackOnSidesThickness = On(c.P(PartsItem::CabinetBack) && !c.M(MillingItem::BackInside), L.RaisedBackFlag == 0 ? c.t(Category::CabinetBack) : c.t(Category::CabinetBackFrame));
  L.SleeperBackThickness = On(!corner45 && detached, L.BackThickness);

  for (double& b : L.BlindPanelThickness) b = 0;
  // Blind panels appear only on frameless cabinets. One section with either blind corner puts the
  // panel in section A; two or three sections get one only for a right corner, in the last
  // section.
  if (L.FaceFrameThickness == 0) {
    const bool anyBlind = L.BlindCornerLeft != 0 || L.BlindCornerRight != 0;
    if (st.SectionCount == 1 && anyBlind) L.BlindPanelThickness[0] = c.t(Category::CabinetBlindPanel);
    if (st.SectionCount == 2 && L.BlindCornerRight != 0) L.BlindPanelThickness[1] = c.t(Category::CabinetBlindPanel);
    if (st.SectionCount == 3 && L.BlindCornerRight != 0) L.BlindPanelThickness[2] = c.t(Category::CabinetBlindPanel);
  }

  if (!c.P(PartsItem::CabinetBack)) {
    L.BackInset = 0;
    L.BackThicknessForTop = 0;
    L.BackThicknessForCarcass = 0;
    // Without a back, a detached sleeper still insets by the kick thickness.
    L.SleeperBackInset = On(detached, c.t(Category::CabinetToekick));
  } else {
    L.BackThicknessForCarcass = L.BackThickness;
    L.BackInset = On(c.M(MillingItem::DadoBack), c.d(Dim::InsetBackCabinet));
    L.BackThicknessForTop = On(!(c.P(PartsItem::CabinetTop) && c.M(MillingItem::RabbetBackFull)), c.t(Category::CabinetBack));
    // With a back, a detached kick insets by the kick thickness. Otherwise the inset is 0 for an
    // inside back, or the back thickness.
    L.SleeperBackInset = detached ? c.t(Category::CabinetToekick) : c.M(MillingItem::BackInside) ? 0.0 : c.t(Category::CabinetBack);
  }

  // halfH is half the carcass above the kick. For example, H 34.5 and kick 4.5 give 15.
  const double halfH = c.d(Dim::CabinetHeight) / 2 - L.KickAllowance / 2;
  L.SideHalfHeight = halfH - L.TopOnSidesThickness;
  L.CarcassRailOffset = On(c.M(MillingItem::DadoCarcassRail), c.d(Dim::OffsetTopCarcass));
  L.DividerRailOffset = On(!c.P(PartsItem::CabinetTop), L.CarcassRailOffset);
  // A 45-degree corner with a partition in section A measures its dividers from the top thickness
  // or the carcass rail instead of the general sum.
  if (c.Corner45() && rec.Sections[0][SectionByte::Partition] != 0) {
    // A corner divider ends at the partition rail; the carcass reference stays.
    if (c.P(PartsItem::CabinetTop))
      L.DividerHalfHeight = halfH - c.t(Category::CabinetTop) + L.DividerTopDado;
    else if (!c.P(PartsItem::CarcassRail) || c.M(MillingItem::NotchDividers))
      L.DividerHalfHeight = halfH;
    else
      L.DividerHalfHeight = halfH - c.t(Category::CabinetRailCarcass);
  } else {
    // The top end of the dividers as they are built and cut: under a top on
    // the sides, below a dadoed top with its offset or a rabbeted top, and
    // into the top's dado by the dado the divider's length takes there; in a
    // cabinet without a top, under an unnotched carcass rail less the rail's
    // offset. Shelves, partitions and slides measured from it then stand
    // level with the same parts measured on the cabinet sides.
    L.DividerHalfHeight = halfH - L.TopOnSidesThickness - L.TopInSidesDepth - L.TopRailThickness -
                          L.DividerRailOffset + L.DividerTopDado;
  }
  L.BoxDividerHalfHeight[0] = L.BoxDividerHalfHeight[1] = L.DividerHalfHeight;
  // Top and bottom are measured from the left side's inner face, reach into their dado or rabbet,
  // and lose the left scribe.
  L.TopHalfWidth = c.d(Dim::CabinetWidth) / 2 - c.t(Category::CabinetSideLeft) + L.TopDado + L.TopRabbet - L.ScribeLeft;
  L.BottomHalfWidth = c.d(Dim::CabinetWidth) / 2 - c.t(Category::CabinetSideLeft) + L.BottomDado - L.ScribeLeft;

  // Any dadoed drawer part uses the bottom offset. Otherwise the box is raised by the bottom
  // thickness, the offset is its negative, and the bottom is trimmed by both sides and both ends.
  if (c.M(MillingItem::DadoDrawerBacks) || c.M(MillingItem::DadoDrawerFronts) || c.M(MillingItem::DadoDrawerSides)) {
    L.DrawerBottomOffset = c.d(Dim::OffsetDrawerBottom);
    L.DrawerBottomSideTrim = 0;
    L.DrawerBottomEndTrim = 0;
    L.DrawerBoxRaise = 0;
  } else {
    L.DrawerBoxRaise = c.t(Category::DrawerBottom);
    L.DrawerBottomOffset = -c.t(Category::DrawerBottom);
    L.DrawerBottomSideTrim = 2 * c.t(Category::DrawerSides);
    L.DrawerBottomEndTrim = c.t(Category::DrawerFront) + c.t(Category::DrawerBack);
  }
  const bool sides = c.M(MillingItem::DadoDrawerSides);
  // With dadoed sides but an undadoed front, the front rises by the bottom thickness plus the
  // offset, and the bottom is trimmed by the front thickness. The back follows the same rule.
  L.DrawerFrontRaise = On(sides && !c.M(MillingItem::DadoDrawerFronts), c.t(Category::DrawerBottom) + c.d(Dim::OffsetDrawerBottom));
  L.DrawerBottomFrontTrim = On(sides && !c.M(MillingItem::DadoDrawerFronts), c.t(Category::DrawerFront));
  L.DrawerBackRaise = On(sides && !c.M(MillingItem::DadoDrawerBacks), c.t(Category::DrawerBottom) + c.d(Dim::OffsetDrawerBottom));
  L.DrawerBottomBackTrim = On(sides && !c.M(MillingItem::DadoDrawerBacks), c.t(Category::DrawerBack));

  TLineBoring& lb = L.LineBoring;
  lb.HoleRadius = c.t(Machining::HoleDiameter) / 2;
  lb.HoleFront = c.t(Machining::FirstHole);
  lb.HoleBack = c.t(Machining::SecondHole);
  lb.HoleDepth = c.t(Machining::HoleDepth);
  lb.HoleSpacing = c.t(Machining::HoleSpacing);
  // A raised side bores into its stiles, three quarters in from each edge.
  const double frontStile = c.d(Dim::StileSideFrontWidth) / 4 * 3, rearStile = c.d(Dim::StileSideRearWidth) / 4 * 3;
  // For example, a raised side with a stile of 2 bores at 1.5 instead of the line-boring hole
  // position.
  L.LeftSideHoleFront = c.P(PartsItem::RaisedCabinetLeftSide) ? frontStile : lb.HoleFront;
  L.LeftSideHoleBack = c.P(PartsItem::RaisedCabinetLeftSide) ? rearStile : lb.HoleBack;
  L.RightSideHoleFront = c.P(PartsItem::RaisedCabinetRightSide) ? frontStile : lb.HoleFront;
  L.RightSideHoleBack = c.P(PartsItem::RaisedCabinetRightSide) ? rearStile : lb.HoleBack;

  L.DoubleDoorSpace = c.d(Dim::DoubleDoorSpace);
  // Runs last because it reads `LeftSideThickness` set above. It sets `FaceDepth`, which the
  // section offsets and `Corner45FaceHasNoOpening` read.
  ComputeCornerDepth(rec, L);
}

void ComputeSectionContents(const TCabinetRecord& rec, const TLayoutSettings& st, TCabinetLayout& L) {
  const Rec c{rec};
  using namespace SectionFlag;
  std::uint8_t* f = L.SectionFlags;
  for (int i : {0, 1, 2, 3, 6, 7}) f[i] = 0;
  const bool corner45 = c.Corner45();

  auto dividerFlags = [&](int s1, int s2, int interior, int beside) {
    // In a 45-degree corner, only lower drawers on either side mark the divider, and its interior
    // flag stays clear.
    if (corner45) {
      if (c.b(s1, LowerDrawers) > 0 || c.b(s2, LowerDrawers) > 0) f[beside] = 1;
      return;
    }
    // Otherwise any drawers, shelves or partition beside a divider mark it. Shelves, a partition
    // or a drawer-partition item mark its interior.
    for (int s : {s1, s2})
      if (c.b(s, LowerDrawers) > 0 || c.b(s, LowerShelves) > 0 || c.b(s, Partition) > 0) f[beside] = 1;
    for (int s : {s1, s2})
      if (c.b(s, LowerShelves) > 0 || c.b(s, Partition) > 0) f[interior] = 1;
    if (c.P(PartsItem::PartitionsDrawerA + s1) || c.P(PartsItem::PartitionsDrawerA + s2)) f[interior] = 1;
  };
  dividerFlags(0, 1, DividerAInterior, BesideDividerA);
  dividerFlags(1, 2, DividerBInterior, BesideDividerB);

  const bool boxesA = HasDrawerBoxes(c, 0), boxesB = HasDrawerBoxes(c, 1), boxesC = HasDrawerBoxes(c, 2);
  // These flags are written only when a neighbouring section has boxes, and then follow the
  // divider's part item.
  if (boxesA || boxesB) f[DividerAWithBoxes] = c.P(PartsItem::DividerA) ? 1 : 0;
  if (boxesB || boxesC) f[DividerBWithBoxes] = c.P(PartsItem::DividerB) ? 1 : 0;

  const int recordCount = std::clamp<int>(rec.SectionCount, 1, 3);
  f[DrawerBoxesA] = boxesA ? 1 : 0;
  // Looks at the record's last section, clamped to 1..3, not the settings' count.
  f[DrawerBoxesLast] = HasDrawerBoxes(c, recordCount - 1) ? 1 : 0;

  if (corner45) {
    if (f[6] == 1 && c.b(0, LowerShelves) > 0) f[4] = 1;
    if (recordCount == 2 && f[6] == 1 && c.b(1, LowerShelves) > 0) f[5] = 1;
    if (recordCount == 3) {
      if ((f[6] == 1 || f[7] == 1) && c.b(2, LowerShelves) > 0) f[5] = f[7] = f[3] = 1;
      if ((f[6] == 1 || f[7] == 1) && c.b(0, LowerShelves) > 0) f[4] = f[6] = f[2] = 1;
    }
  }

  for (auto& a : L.ShelvesAllowed) a = 0;
  // Decided afresh at every rebuild: a value left over from the previous
  // cabinet would make the same record build differently.
  L.Corner45ShelvesAllowed = 0;
  // Outside a 45-degree corner, every section allows shelves.
  if (!corner45) {
    for (auto& a : L.ShelvesAllowed) a = 1;
    return;
  }
  // A passing test allows shelves in that section and clears the corner flag. A failing test sets
  // the corner flag only when flags 4 to 7 are all 0.
  auto test = [&](int section, bool pass) {
    if (pass) {
      L.ShelvesAllowed[section] = 1;
      L.Corner45ShelvesAllowed = 0;
    } else if (f[4] == 0 && f[5] == 0 && f[6] == 0 && f[7] == 0) {
      L.Corner45ShelvesAllowed = 1;
    }
  };
  // Uses the settings' section count, clamped, which can differ from the record count used above.
  switch (std::clamp(st.SectionCount, 1, 3)) {
    case 1:
      test(0, f[4] == 1 && f[5] == 1);
      break;
    case 2:
      test(0, f[4] == 1 && f[6] == 1);
      test(1, f[5] == 1 && f[6] == 1);
      break;
    default:
      test(0, f[4] == 1 && f[6] == 1);
      test(1, f[6] == 1 && f[7] == 1);
      test(2, f[7] == 1 && f[5] == 1);
      break;
  }
}

void ComputeCabinetLayout(const TCabinetRecord& record, const TLayoutSettings& settings,
                          const TLayoutSceneSizes& sizes, TCabinetLayout& L) {
  // A record from a foreign file may hold counts outside their ranges; the
  // steps index tables and divide by them, so work on a clamped copy.
  TCabinetRecord r = record;
  ClampCabinetRecord(r);
  TLayoutSettings st = settings;
  st.SectionCount = std::clamp(st.SectionCount, 1, 3);
  const Rec c{r};

  // Joinery comes first because the carcass step reads `DividerTopDado`, `TopDado`, `TopRabbet`
  // and `BottomDado` from it.
  ComputeJoineryAllowances(r, L);
  ComputeCarcassOffsets(r, st, sizes, L);
  ComputeSectionContents(r, st, L);
  // Needs the face-frame thickness, scribes, blind corners, kick diagonal and `FaceDepth` from the
  // carcass step.
  ComputeSectionOffsets(c, L);
  ComputeUpperOpeningHeights(c, L);
  // Uses the effective mid rail rather than the record's, and needs `HasPartition` and the upper
  // heights from the step before.
  ComputePullOutOpenings(c, EffectiveRailMidWidth(r, st.FaceFrameFlag), L);
  ComputeLowerOpeningHeights(c, L);
  ComputeSectionCentres(c, L);
  ComputeEqualOpeningHeights(c, L);
  // Needs `FirstEqualOpening` and `EqualOpeningHeight` from the step before.
  ComputeLowerSlotRoom(c, L);
  ComputeDoorWidths(c, L);
  // Reads `MullionA` and `MullionB`, so it must follow the section offsets.
  ComputeUpperDrawerWidths(c, sizes, L);
  ComputeMullionOffsets(c, sizes, L);
  // Needs the door widths and all three opening heights.
  ComputeDoorPanels(c, st.SectionCount, L);
}

void ComputeLowerDoorTops(const TCabinetRecord& record, const TPlacedRails& rails, TCabinetLayout& L) {
  TCabinetRecord r = record;
  ClampCabinetRecord(r);
  // Rails are placed by centre Y and width, so each edge is the centre ± half the width.
  auto bottom = [](const TRailPlacement& p) { return double(p.Y) - double(p.Width) / 2; };
  auto topEdge = [](const TRailPlacement& p) { return double(p.Y) + double(p.Width) / 2; };
  for (int s = 0; s < kSections; ++s) {
    const int n = r.Sections[s][SectionByte::LowerDrawers];
    const int m = n - r.Sections[s][SectionByte::PullOuts];
    double& T = L.PullOutDoorTop[s];
    // m counts the non-pull-out slots. With none, the door starts under the partition rail or the
    // top rail; otherwise under the rail of the last non-pull-out slot. With m of 4, T keeps its
    // earlier value.
    if (m == 0)
      T = L.HasPartition[s] ? bottom(rails.PRail[s]) : bottom(rails.TRail);
    else if (m < 4)
      T = bottom(rails.MidRail[s][m - 1]);
    // j is the last shown rail among the pull-out slots (1-based), or 0 for none. For example, m 2
    // and n 4 with slot 3's rail hidden and slot 4's shown give j 4, so the door ends on that
    // rail's top edge rather than the bottom rail's.
    int j = 0;
    for (int k = m + 1; k <= n; ++k)
      if (L.MidRailShown[s][k - 1] == 1) j = k;
    const double Hp = j == 0 ? T - topEdge(rails.BRail) : T - topEdge(rails.MidRail[s][j - 1]);
    // The centre Y lies midway between T and that lower edge.
    L.PullOutDoorCentreY[s] = T - Hp / 2;
  }
}

// A frameless cabinet labels the same parts as dividers.
std::string_view MullionLabelText(const TCabinetLayout& L) {
  return L.FaceFrameThickness != 0 ? "Mullions:" : "Dividers:";
}

}  // namespace trevona
