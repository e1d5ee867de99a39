// Drawer-box machining: the bottom groove of fronts, backs and sides and the
// end rabbets of the sides. Y = 0 is the box part's lower edge, X = 0 the
// front end of a side.
#include "cnc/DXFForm.h"
#include "platform/NumberText.h"

namespace trevona {

void TDXFForm::WriteCut(std::string_view layer, double depth, const TPlanePoint (&corners)[4], std::string_view what) {
  TDXF& dxf = *DXF1;
  // A cut may run out past an edge by half the bit, no further.
  const double b = HalfBit();
  if (!CutInsideOutline(Outline(), corners, b)) {
    const double L = Part->Length, W = Part->Width;
    const TOverrun off = Overrun(corners, L, W, b);
    std::string name = what.empty() ? (layer == "Rabbet" ? "A rabbet" : "A dado") : std::string(what);
    const std::string part = PartWord();
    if (off.End)
      name += " is past the end of " + part + " (" + Length(L) + " long)";
    else if (!off.InNotch())
      name += " is past the edge of " + part + " (" + Length(W) + " wide)";
    else
      name += " falls in a notch of " + part;
    Say(Named() + name + " and was left out.");
    return;
  }
  dxf.WritePolyline(layer, "0", "0", "0", SnappedText((0 - depth) - dxf.OverBore));
  for (const TPlanePoint& p : corners) dxf.WriteVertex(layer, SnappedText(p.X), SnappedText(p.Y), "0");
  dxf.WriteSeqEnd(layer);
}

// Half a bit past both ends, "Offset Drawer Bottom" above the lower edge, as
// wide as the bottom plus the over cut.
void TDXFForm::DrawDrawerBottomGroove() {
  const double L = Part->Length, b = HalfBit(), s = MillStartOffset;
  const double o = Cabinet->dims[Dim::OffsetDrawerBottom];
  const double w = Cabinet->thk[Category::DrawerBottom] + Cabinet->thk[Machining::OverCut];
  const TPlanePoint corners[4] = {{L + b, o}, {s, o}, {s, o + w}, {L + b, o + w}};
  WriteCut("Dado", Cabinet->dims[Dim::DadoDrawerBottom], corners, "The bottom groove");
}

void TDXFForm::DrawDrawerFrontDado() {
  MillStartOffset = -HalfBit();
  if (MillingOn(MillingItem::DadoDrawerFronts)) DrawDrawerBottomGroove();
}

void TDXFForm::DrawDrawerBackDado() {
  MillStartOffset = -HalfBit();
  if (MillingOn(MillingItem::DadoDrawerBacks)) DrawDrawerBottomGroove();
}

void TDXFForm::DrawDrawerSideBottomDado() {
  if (!MillingOn(MillingItem::DadoDrawerSides)) return;
  MillStartOffset = -HalfBit();
  DrawDrawerBottomGroove();
}

void TDXFForm::DrawDrawerLeftSideEndRabbets() {
  MillStartOffset = -HalfBit();
  DrawDrawerRightSideEndRabbets();
}

void TDXFForm::DrawDrawerRightSideEndRabbets() {
  if (!MillingOn(MillingItem::RabbetDrawerFrontBack)) return;
  const double b = HalfBit();
  MillStartOffset = -b;
  const double L = Part->Length, W = Part->Width, s = MillStartOffset;
  const double overCut = Cabinet->thk[Machining::OverCut];
  const double wf = Cabinet->thk[Category::DrawerFront] + overCut, wb = Cabinet->thk[Category::DrawerBack] + overCut;
  const double depth = Cabinet->dims[Dim::RabbetDrawer];
  const TPlanePoint front[4] = {{0, W + b}, {wf, W + b}, {wf, s}, {0, s}};
  WriteCut("Rabbet", depth, front, "The front end rabbet");
  const TPlanePoint back[4] = {{L, W + b}, {L - wb, W + b}, {L - wb, s}, {L, s}};
  WriteCut("Rabbet", depth, back, "The back end rabbet");
}

void TDXFForm::MillDrawerLeftSide() {
  DrawDrawerSideBottomDado();
  DrawDrawerLeftSideEndRabbets();
}

void TDXFForm::MillDrawerRightSide() {
  DrawDrawerSideBottomDado();
  DrawDrawerRightSideEndRabbets();
}

}  // namespace trevona
