// The door outline, its members and the spacing of divided doors, on the
// pure routine that the builders and the cut list share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "model/DoorGeometry.h"

namespace trevona {
namespace {

// The expected values are multiples of 1/32, which doubles hold exactly, so the tolerance can be
// this tight. DivideDoor's thirds are checked separately with a looser 1e-4.
constexpr double kTol = 1e-9;

// SCOPED_TRACE tags each failure with `what`, so the four near-checks of one rectangle can be told
// apart from those of another.
void ExpectRect(const TDoorRect& r, double z, double y, double across, double height, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(r.Z, z, kTol);
  EXPECT_NEAR(r.Y, y, kTol);
  EXPECT_NEAR(r.Across, across, kTol);
  EXPECT_NEAR(r.Height, height, kTol);
}

TDoorFit Overlay(double ow, double oh, bool mullionDoor = false) {
  TDoorFit f;
  f.OverlayW = ow;
  f.OverlayH = oh;
  f.MullionDoor = mullionDoor;
  return f;
}

TDoorRun DoorsRun(double edge, double cell, double gap, double centreY, double height, int count) {
  TDoorRun r;
  r.Edge = edge;
  r.Cell = cell;
  r.Gap = gap;
  r.CentreY = centreY;
  r.Height = height;
  r.Count = count;
  return r;
}

// Frame always marks the door raised. A row built with Flat() is what makes a door flat.
// WorkedExamples checks stile Y only when Raised is set.
TDoorFrame Frame(double lw, double rw, double tw, double bw) {
  TDoorFrame f;
  f.Raised = true;
  f.StileLeft = lw;
  f.StileRight = rw;
  f.RailTop = tw;
  f.RailBottom = bw;
  return f;
}

// The worked examples of doors, one row each: a door of a run or over the
// pull-outs, flat or framed, and the members it must get. NaN: not checked.
constexpr double kNo = std::numeric_limits<double>::quiet_NaN();

struct TWorkedDoor {
  const char* What;
  bool PullOut;
  TDoorRun Run;
  TPullOutRun PullOutRun;
  int N;
  TDoorFit Fit;
  TDoorFrame Frame;
  double PanelZ, PanelY, PanelAcross, PanelHeight;
  double RailZ, RailLength, TRailY, BRailY;
  double LStileZ, RStileZ, StileLength;
};

// Gap 0.125 and both allowances of 1 are the same for every pull-out row, as the comment above
// those rows assumes.
TPullOutRun PullOuts(double centreZ, double cell, int count, double centreY, double height) {
  TPullOutRun r;
  r.CentreZ = centreZ;
  r.Cell = cell;
  r.Gap = 0.125;
  r.CentreY = centreY;
  r.Height = height;
  r.Count = count;
  r.AllowW = r.AllowH = 1;
  return r;
}

TDoorFrame Flat() { return {}; }

// Trace for upper door 1: its left edge is E + O = 10.5. It is 14 + 0.5 = 14.5 across, since it
// laps only the outer edge. So Z = 10.5 - 7.25 = 3.25. Its height is 20 + 2 * 0.375 = 20.75. Door
// 2's right edge is 10 - 28.125 - 0.5 = -18.625, giving Z = -11.375. That leaves 0.125 between the
// two doors.
const TWorkedDoor kWorkedDoors[] = {
    // Two upper overlay doors without door mullions: E = 10, W = 14, G = 0.125, O = 0.5, H = 20, V = 0.375.
    {"upper door 1 of 2", false, DoorsRun(10, 14, 0.125, 0, 20, 2), {}, 1, Overlay(0.5, 0.375), Flat(),
     3.25, 0, 14.5, 20.75, kNo, kNo, kNo, kNo, kNo, kNo, kNo},
    {"upper door 2 of 2", false, DoorsRun(10, 14, 0.125, 0, 20, 2), {}, 2, Overlay(0.5, 0.375), Flat(),
     -11.375, 0, 14.5, 20.75, kNo, kNo, kNo, kNo, kNo, kNo, kNo},
    // Lower doors: E = 20, w = 18, h = 24 centred at -3, overlays 0.5.
    {"one flat lower door", false, DoorsRun(20, 18, 0.125, -3, 24, 1), {}, 1, Overlay(0.5, 0.5), Flat(),
     11, -3, 19, 25, kNo, kNo, kNo, kNo, kNo, kNo, kNo},
    {"flat lower door 1 of 2", false, DoorsRun(20, 18, 0.125, -3, 24, 2), {}, 1, Overlay(0.5, 0.5), Flat(),
     11.25, -3, 18.5, 25, kNo, kNo, kNo, kNo, kNo, kNo, kNo},
    {"flat lower door 2 of 2", false, DoorsRun(20, 18, 0.125, -3, 24, 2), {}, 2, Overlay(0.5, 0.5), Flat(),
     -7.375, -3, 18.5, 25, kNo, kNo, kNo, kNo, kNo, kNo, kNo},
    {"one raised lower door", false, DoorsRun(20, 18, 0.125, -3, 24, 1), {}, 1, Overlay(0.5, 0.5),
     Frame(2.25, 2.25, 2.25, 2.25), 11, -3, 14.5, 20.5, 11, 14.5, 8.375, -14.375, 19.375, 2.625, 25},
    {"raised lower door 1 of 2", false, DoorsRun(20, 18, 0.125, -3, 24, 2), {}, 1, Overlay(0.5, 0.5),
     Frame(2.25, 2.25, 2.25, 2.25), kNo, kNo, kNo, kNo, 11.25, 14, kNo, kNo, kNo, 3.125, kNo},
    {"raised lower door 2 of 2", false, DoorsRun(20, 18, 0.125, -3, 24, 2), {}, 2, Overlay(0.5, 0.5),
     Frame(2.25, 2.25, 2.25, 2.25), kNo, kNo, kNo, kNo, -7.375, 14, kNo, kNo, 0.75, -15.5, kNo},
    {"stiles 2 and 3, rails 2 and 3", false, DoorsRun(20, 18, 0.125, -3, 24, 1), {}, 1, Overlay(0.5, 0.5),
     Frame(2, 3, 2, 3), 11.5, -2.5, kNo, kNo, 11.5, kNo, kNo, kNo, 19.5, 3, kNo},
    // Doors over the pull-outs: allowances 1, gap 0.125.
    {"one door over pull-outs, section 30 wide", true, {}, PullOuts(0, 30, 1, 0, 20), 5, {}, Flat(),
     0, 0, 31, 21, kNo, kNo, kNo, kNo, kNo, kNo, kNo},
    {"left door of two over pull-outs", true, {}, PullOuts(0, 14.9375, 2, 0, 20), 5, {}, Flat(),
     7.78125, 0, 15.4375, 21, kNo, kNo, kNo, kNo, kNo, kNo, kNo},
    {"right door of two over pull-outs", true, {}, PullOuts(0, 14.9375, 2, 0, 20), 6, {}, Flat(),
     -7.78125, 0, 15.4375, 21, kNo, kNo, kNo, kNo, kNo, kNo, kNo},
    {"raised door over pull-outs, members 2.5", true, {}, PullOuts(0, 20, 1, 4, 20), 5, {},
     Frame(2.5, 2.5, 2.5, 2.5), 0, 4, 16, 16, 0, 16, 13.25, -5.25, 9.25, -9.25, 21},
};

// A NaN in the table means the column is not checked. This lets rows assert only the members they
// care about.
void ExpectNear(double actual, double expected, const char* what) {
  if (!std::isnan(expected)) {
    EXPECT_NEAR(actual, expected, kTol) << what;
  }
}

// For the raised lower door, the stiles run the full 25 height. The rails fit between the stiles
// at 19 - 4.5 = 14.5, which is also the panel width. The top rail centre is 9.5 - 1.125 = 8.375.
TEST(DoorMembers, WorkedExamples) {
  for (const TWorkedDoor& w : kWorkedDoors) {
    SCOPED_TRACE(w.What);
    const TDoorRect outline = w.PullOut ? PullOutDoorOutline(w.PullOutRun, w.N) : RunDoorOutline(w.Run, w.N, w.Fit);
    const TDoorMembers m = DoorMembers(outline, w.Frame);
    ExpectNear(m.Panel.Z, w.PanelZ, "panel Z");
    ExpectNear(m.Panel.Y, w.PanelY, "panel Y");
    ExpectNear(m.Panel.Across, w.PanelAcross, "panel width");
    ExpectNear(m.Panel.Height, w.PanelHeight, "panel height");
    ExpectNear(m.TRail.Z, w.RailZ, "top rail Z");
    ExpectNear(m.BRail.Z, w.RailZ, "bottom rail Z");
    ExpectNear(m.TRail.Across, w.RailLength, "top rail length");
    ExpectNear(m.BRail.Across, w.RailLength, "bottom rail length");
    ExpectNear(m.TRail.Y, w.TRailY, "top rail Y");
    ExpectNear(m.BRail.Y, w.BRailY, "bottom rail Y");
    ExpectNear(m.LStile.Z, w.LStileZ, "left stile Z");
    ExpectNear(m.RStile.Z, w.RStileZ, "right stile Z");
    ExpectNear(m.LStile.Height, w.StileLength, "left stile length");
    ExpectNear(m.RStile.Height, w.StileLength, "right stile length");
    if (w.Frame.Raised) {
      ExpectNear(m.LStile.Y, outline.Y, "stiles centred on the door");
      ExpectNear(m.RStile.Y, outline.Y, "stiles centred on the door");
    }
  }
}

// Mullion doors take the overlay on both edges (18 + 2 * 0.5 = 19), yet stay centred on their
// cells: Z is 11 for the first door and -7.125 for the second. The pull-out pair is centred at 2
// to show that the 0.125 gap does not depend on the centre.
TEST(DoorOutline, MullionDoorsLapBothEdgesAndPullOutPairsKeepTheirGap) {
  const TDoorRun pair = DoorsRun(20, 18, 0.125, -3, 24, 2);
  for (int n : {1, 2}) {
    const TDoorRect r = RunDoorOutline(pair, n, Overlay(0.5, 0.5, true));
    EXPECT_NEAR(r.Across, 19, kTol);
    EXPECT_NEAR(r.Z, 20 - (n - 0.5) * 18 - (n - 1) * 0.125, kTol);
  }
  const TPullOutRun two = PullOuts(2, 14.9375, 2, 0, 20);
  EXPECT_NEAR(PullOutDoorOutline(two, 5).Right() - PullOutDoorOutline(two, 6).Left(), 0.125, kTol);
}

// Middle doors of a run without mullions lap nothing, so they are exactly the cell width 8. Inset
// doors lose InsetGap on each side, 8 - 0.125 across and 24 - 0.125 high, whether or not the
// mullion flag is set.
TEST(DoorOutline, MiddleDoorsWithoutMullionsAndInsetDoors) {
  const TDoorRun four = DoorsRun(20, 8, 0.125, 1, 24, 4);
  for (int n : {2, 3}) {
    const TDoorRect r = RunDoorOutline(four, n, Overlay(0.5, 0.5));
    EXPECT_NEAR(r.Across, 8, kTol) << "door " << n;
    EXPECT_NEAR(r.Z, 20 - (n - 0.5) * 8 - (n - 1) * 0.125, kTol);
  }
  TDoorFit inset;
  inset.Inset = true;
  inset.InsetGap = 0.0625;
  inset.OverlayW = inset.OverlayH = 0.5;  // not used by inset doors
  for (bool mullionDoor : {false, true}) {
    inset.MullionDoor = mullionDoor;
    for (int n = 1; n <= 4; ++n) {
      const TDoorRect r = RunDoorOutline(four, n, inset);
      ExpectRect(r, 20 - (n - 0.5) * 8 - (n - 1) * 0.125, 1, 8 - 0.125, 24 - 0.125, "inset");
    }
  }
}

// With Raised cleared, the stile and rail widths of 2 must have no effect. The panel is the whole
// outline, built from left 5, right -7, top 10 and bottom -11.
TEST(DoorMembers, FlatDoorIsItsPanel) {
  const TDoorRect outline = RectFromEdges(5, -7, 10, -11);
  TDoorFrame flat = Frame(2, 2, 2, 2);
  flat.Raised = false;
  const TDoorMembers m = DoorMembers(outline, flat);
  ExpectRect(m.Panel, outline.Z, outline.Y, outline.Across, outline.Height, "flat panel");
}

// Area of the overlap of two rectangles (0 when they only touch).
double Overlap(const TDoorRect& a, const TDoorRect& b) {
  // Left is the larger Z and Right the smaller, so the lesser Left minus the greater Right is the
  // shared width. That width is negative when the two do not meet. Top and Bottom work the same
  // way.
  const double w = std::min(a.Left(), b.Left()) - std::max(a.Right(), b.Right());
  const double h = std::min(a.Top(), b.Top()) - std::max(a.Bottom(), b.Bottom());
  return w > 0 && h > 0 ? w * h : 0;
}

// Three checks together prove an exact tiling: every member lies wholly inside the outline, no two
// members overlap, and the areas sum to the outline's. This runs over 24 frames, with unequal left
// and right widths and unequal top and bottom widths.
TEST(DoorMembers, MembersTileTheOutlineForEveryFrame) {
  const TDoorRect outline = RectFromEdges(12.5, -3.25, 9, -14);
  for (double lw : {1.5, 2.25, 3.0})
    for (double rw : {1.5, 2.75})
      for (double tw : {2.0, 3.5})
        for (double bw : {2.0, 2.5}) {
          const TDoorMembers m = DoorMembers(outline, Frame(lw, rw, tw, bw));
          const std::vector<TDoorRect> parts = {m.Panel, m.TRail, m.BRail, m.LStile, m.RStile};
          double area = 0;
          for (std::size_t i = 0; i < parts.size(); ++i) {
            area += parts[i].Across * parts[i].Height;
            EXPECT_NEAR(Overlap(parts[i], outline), parts[i].Across * parts[i].Height, 1e-9);
            for (std::size_t j = i + 1; j < parts.size(); ++j) EXPECT_NEAR(Overlap(parts[i], parts[j]), 0, 1e-9);
          }
          EXPECT_NEAR(area, outline.Across * outline.Height, 1e-9);
        }
}

// Panel extent is the inner extent minus the members, shared equally. For three panels that is (20
// - 2 * 2) / 3 = 16/3. The first member centre is then 10 - 16/3 - 1 ≈ 3.6667 from the middle, and
// later members mirror it downward. For four panels the extent is (20 - 6) / 4 = 3.5 and the
// offset is 10 - 3.5 - 1 = 5.5.
TEST(DivideDoor, EqualPanelsFromTheTopOrLeft) {
  // Inner extent 20, members 2 wide.
  const TDoorDivision two = DivideDoor(20, 2, 2, 2.0f);
  ASSERT_EQ(two.Members, 1);
  EXPECT_FLOAT_EQ(two.Offsets[0], 0.0f);
  const TDoorDivision three = DivideDoor(20, 3, 2, 2.0f);
  ASSERT_EQ(three.Members, 2);
  EXPECT_NEAR(three.PanelExtent, 16.0 / 3, kTol);
  EXPECT_NEAR(three.Offsets[0], 3.6667, 1e-4);
  EXPECT_NEAR(three.Offsets[1], -3.6667, 1e-4);
  const TDoorDivision four = DivideDoor(20, 4, 2, 2.0f);
  ASSERT_EQ(four.Members, 3);
  EXPECT_NEAR(four.PanelExtent, 3.5, kTol);
  EXPECT_FLOAT_EQ(four.Offsets[0], 5.5f);
  EXPECT_FLOAT_EQ(four.Offsets[1], 0.0f);
  EXPECT_FLOAT_EQ(four.Offsets[2], -5.5f);
  // Inner height 20.5 in three panels.
  const TDoorDivision lower = DivideDoor(20.5, 3, 2, 2.0f);
  EXPECT_NEAR(lower.PanelExtent, 5.5, kTol);
  EXPECT_FLOAT_EQ(lower.Offsets[0], 3.75f);
  EXPECT_FLOAT_EQ(lower.Offsets[1], -3.75f);
}

// Counts of one or less give a single panel with no members, and an extent equal to the whole 20.
// Counts of five or more, up to the largest int32, give four panels and kMaxMidMembers.
TEST(DivideDoor, PanelCountOutsideOneToFourIsBroughtIntoRange) {
  // A record that no loader clamped cannot ask for more members than the
  // offset tables have rows, nor divide by zero.
  for (std::int32_t n : {-7, 0, 1}) {
    const TDoorDivision d = DivideDoor(20, n, 2, 2.0f);
    EXPECT_EQ(d.Panels, 1) << n;
    EXPECT_EQ(d.Members, 0) << n;
    EXPECT_NEAR(d.PanelExtent, 20, kTol);
  }
  for (std::int32_t n : {5, 6, 1000, 2147483647}) {
    const TDoorDivision d = DivideDoor(20, n, 2, 2.0f);
    EXPECT_EQ(d.Panels, 4) << n;
    EXPECT_EQ(d.Members, kMaxMidMembers) << n;
  }
}

}  // namespace
}  // namespace trevona
