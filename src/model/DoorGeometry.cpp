#include "model/DoorGeometry.h"

#include <algorithm>

namespace trevona {

TDoorRect RectFromEdges(double left, double right, double top, double bottom) {
  TDoorRect r;
  r.Z = (left + right) / 2;
  r.Y = (top + bottom) / 2;
  r.Across = left - right;
  r.Height = top - bottom;
  return r;
}

TDoorRect RunDoorOutline(const TDoorRun& run, int n, const TDoorFit& fit) {
  const double cellLeft = run.Edge - (n - 1) * (run.Cell + run.Gap);
  const double cellRight = cellLeft - run.Cell;
  const double top = run.CentreY + run.Height / 2;
  const double bottom = run.CentreY - run.Height / 2;
  if (fit.Inset) {
    const double i = fit.InsetGap;
    return RectFromEdges(cellLeft - i, cellRight + i, top - i, bottom + i);
  }
  // A door laps its left edge when it is the first of the run, its right
  // edge when it is the last; with door mullions it laps both.
  const double lo = (fit.MullionDoor || n == 1) ? fit.OverlayW : 0.0;
  const double ro = (fit.MullionDoor || run.Count <= n) ? fit.OverlayW : 0.0;
  return RectFromEdges(cellLeft + lo, cellRight - ro, top + fit.OverlayH, bottom - fit.OverlayH);
}

TDoorRect PullOutDoorOutline(const TPullOutRun& run, int n) {
  TDoorRect r;
  r.Y = run.CentreY;
  r.Height = run.Height + run.AllowH;
  if (run.Count <= 1) {
    r.Z = run.CentreZ;
    r.Across = run.Cell + run.AllowW;
    return r;
  }
  // Two doors: each widened on its outer side by half the allowance.
  const double a = run.AllowW / 2;
  const double offset = run.Cell / 2 + run.Gap / 2 + a / 2;
  r.Z = n == 5 ? run.CentreZ + offset : run.CentreZ - offset;
  r.Across = run.Cell + a;
  return r;
}

TDoorMembers DoorMembers(const TDoorRect& outline, const TDoorFrame& frame) {
  TDoorMembers m;
  m.Outline = outline;
  if (!frame.Raised) {
    m.Panel = outline;
    return m;
  }
  const double lw = frame.StileLeft, rw = frame.StileRight, tw = frame.RailTop, bw = frame.RailBottom;
  const double innerLeft = outline.Left() - lw, innerRight = outline.Right() + rw;
  const double innerTop = outline.Top() - tw, innerBottom = outline.Bottom() + bw;
  m.Panel = RectFromEdges(innerLeft, innerRight, innerTop, innerBottom);
  // Stiles the full height at the side edges, rails between the stiles.
  m.LStile = RectFromEdges(outline.Left(), innerLeft, outline.Top(), outline.Bottom());
  m.RStile = RectFromEdges(innerRight, outline.Right(), outline.Top(), outline.Bottom());
  m.TRail = RectFromEdges(innerLeft, innerRight, outline.Top(), innerTop);
  m.BRail = RectFromEdges(innerLeft, innerRight, innerBottom, outline.Bottom());
  return m;
}

int DoorPanelCount(std::int32_t numberPanels) { return std::clamp<std::int32_t>(numberPanels, 1, kMaxDoorPanels); }

TDoorDivision DivideDoor(double inner, std::int32_t numberPanels, double midWidth, float memberWidth) {
  TDoorDivision d;
  d.Panels = DoorPanelCount(numberPanels);
  d.Members = d.Panels - 1;
  d.Inner = inner;
  d.Share = inner / d.Panels;
  d.PanelExtent = (inner - d.Members * midWidth) / d.Panels;
  // From the top (or left) edge of the opening: a panel, then a member,
  // each member starting at the lower edge of the one before as stored.
  double start = inner / 2;
  for (int i = 0; i < d.Members; ++i) {
    const double centre = d.Panels == 2 ? start - d.Share : start - d.PanelExtent - midWidth / 2;
    d.Offsets[std::size_t(i)] = float(centre);
    start = double(d.Offsets[std::size_t(i)]) - double(memberWidth) / 2;
  }
  return d;
}

}  // namespace trevona
