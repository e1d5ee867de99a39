// The door outline, its members and the spacing of divided doors, on the
// pure routine that the builders and the cut list share.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/DoorGeometry.h"

namespace trevona {
namespace {

constexpr double kTol = 1e-9;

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

TDoorFrame Frame(double lw, double rw, double tw, double bw) {
  TDoorFrame f;
  f.Raised = true;
  f.StileLeft = lw;
  f.StileRight = rw;
  f.RailTop = tw;
  f.RailBottom = bw;
  return f;
}

TEST(DoorOutline, WorkedExamplesOfDoorRuns) {
  // Two overlay doors without door mullions: each laps only its outer edge.
  const TDoorRun two = DoorsRun(10, 14, 0.125, 0, 20, 2);
  const TDoorFit fit = Overlay(0.5, 0.375);
  const TDoorRect d1 = RunDoorOutline(two, 1, fit), d2 = RunDoorOutline(two, 2, fit);
  EXPECT_NEAR(d1.Left(), 10.5, kTol);
  EXPECT_NEAR(d1.Right(), -4, kTol);
  ExpectRect(d1, 3.25, 0, 14.5, 20.75, "door 1 of 2");
  EXPECT_NEAR(d2.Left(), -4.125, kTol);
  EXPECT_NEAR(d2.Right(), -18.625, kTol);
  ExpectRect(d2, -11.375, 0, 14.5, 20.75, "door 2 of 2");

  // One flat door, then two, in a lower area hung at E = 20.
  const TDoorFit half = Overlay(0.5, 0.5);
  ExpectRect(RunDoorOutline(DoorsRun(20, 18, 0.125, -3, 24, 1), 1, half), 11, -3, 19, 25, "single door");
  const TDoorRun pair = DoorsRun(20, 18, 0.125, -3, 24, 2);
  ExpectRect(RunDoorOutline(pair, 1, half), 11.25, -3, 18.5, 25, "door 1 of a pair");
  ExpectRect(RunDoorOutline(pair, 2, half), -7.375, -3, 18.5, 25, "door 2 of a pair");
  // With door mullions each door laps both edges and stays on its cell's middle.
  for (int n : {1, 2}) {
    const TDoorRect r = RunDoorOutline(pair, n, Overlay(0.5, 0.5, true));
    EXPECT_NEAR(r.Across, 19, kTol);
    EXPECT_NEAR(r.Z, 20 - (n - 0.5) * 18 - (n - 1) * 0.125, kTol);
  }
}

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

TEST(DoorOutline, DoorsOverPullOuts) {
  TPullOutRun run;
  run.CentreZ = 2;
  run.CentreY = -5;
  run.Height = 20;
  run.Gap = 0.125;
  run.AllowW = 1;
  run.AllowH = 1;
  run.Count = 1;
  run.Cell = 30;
  ExpectRect(PullOutDoorOutline(run, 5), 2, -5, 31, 21, "one door");
  run.Count = 2;
  run.Cell = (30 - 0.125) / 2;
  EXPECT_NEAR(run.Cell, 14.9375, kTol);
  ExpectRect(PullOutDoorOutline(run, 5), 2 + 7.78125, -5, 15.4375, 21, "left door");
  ExpectRect(PullOutDoorOutline(run, 6), 2 - 7.78125, -5, 15.4375, 21, "right door");
  // The inner edges of the two doors are the gap apart.
  EXPECT_NEAR(PullOutDoorOutline(run, 5).Right() - PullOutDoorOutline(run, 6).Left(), 0.125, kTol);
}

TEST(DoorMembers, FramedDoorWorkedExamples) {
  // One raised overlay door, members 2.25 wide.
  const TDoorRect outline = RunDoorOutline(DoorsRun(20, 18, 0.125, -3, 24, 1), 1, Overlay(0.5, 0.5));
  const TDoorMembers m = DoorMembers(outline, Frame(2.25, 2.25, 2.25, 2.25));
  ExpectRect(m.Panel, 11, -3, 14.5, 20.5, "panel");
  ExpectRect(m.TRail, 11, 8.375, 14.5, 2.25, "top rail");
  ExpectRect(m.BRail, 11, -14.375, 14.5, 2.25, "bottom rail");
  ExpectRect(m.LStile, 19.375, -3, 2.25, 25, "left stile");
  ExpectRect(m.RStile, 2.625, -3, 2.25, 25, "right stile");

  // Two doors without door mullions.
  const TDoorRun pair = DoorsRun(20, 18, 0.125, -3, 24, 2);
  const TDoorMembers a = DoorMembers(RunDoorOutline(pair, 1, Overlay(0.5, 0.5)), Frame(2.25, 2.25, 2.25, 2.25));
  const TDoorMembers b = DoorMembers(RunDoorOutline(pair, 2, Overlay(0.5, 0.5)), Frame(2.25, 2.25, 2.25, 2.25));
  EXPECT_NEAR(a.TRail.Across, 14, kTol);
  EXPECT_NEAR(a.TRail.Z, 11.25, kTol);
  EXPECT_NEAR(a.RStile.Z, 3.125, kTol);
  EXPECT_NEAR(b.TRail.Across, 14, kTol);
  EXPECT_NEAR(b.TRail.Z, -7.375, kTol);
  EXPECT_NEAR(b.LStile.Z, 0.75, kTol);
  EXPECT_NEAR(b.RStile.Z, -15.5, kTol);

  // Unequal stiles and rails move the panel and the rails towards the narrow
  // member: left 2, right 3 gives 0.5 to the left; top 2, bottom 3 gives 0.5 up.
  const TDoorMembers u = DoorMembers(outline, Frame(2, 3, 2, 3));
  EXPECT_NEAR(u.Panel.Z - outline.Z, 0.5, kTol);
  EXPECT_NEAR(u.Panel.Y - outline.Y, 0.5, kTol);
  EXPECT_NEAR(u.TRail.Z, u.Panel.Z, kTol);
  EXPECT_NEAR(u.LStile.Left(), outline.Left(), kTol);
  EXPECT_NEAR(u.RStile.Right(), outline.Right(), kTol);

  // A raised door over the pull-outs with members 2.5 wide closes exactly.
  TPullOutRun run;
  run.Cell = 20;
  run.Height = 20;
  run.AllowW = 1;
  run.AllowH = 1;
  run.Count = 1;
  run.CentreY = 4;
  const TDoorMembers p = DoorMembers(PullOutDoorOutline(run, 5), Frame(2.5, 2.5, 2.5, 2.5));
  EXPECT_NEAR(p.Panel.Height, 16, kTol);
  EXPECT_NEAR(p.TRail.Y, 4 + 9.25, kTol);
  EXPECT_NEAR(p.BRail.Y, 4 - 9.25, kTol);
  EXPECT_NEAR(p.LStile.Height, 21, kTol);
}

TEST(DoorMembers, FlatDoorIsItsPanel) {
  const TDoorRect outline = RectFromEdges(5, -7, 10, -11);
  TDoorFrame flat = Frame(2, 2, 2, 2);
  flat.Raised = false;
  const TDoorMembers m = DoorMembers(outline, flat);
  ExpectRect(m.Panel, outline.Z, outline.Y, outline.Across, outline.Height, "flat panel");
}

// Area of the overlap of two rectangles (0 when they only touch).
double Overlap(const TDoorRect& a, const TDoorRect& b) {
  const double w = std::min(a.Left(), b.Left()) - std::max(a.Right(), b.Right());
  const double h = std::min(a.Top(), b.Top()) - std::max(a.Bottom(), b.Bottom());
  return w > 0 && h > 0 ? w * h : 0;
}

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
