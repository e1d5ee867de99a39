// The carcass: sides, scribe stiles, raised side frames, bottom, top, the
// corner-45 top and bottom outlines, backs, nailers, raised back frames and
// carcass rails.
#include "model/BoxAccess.h"
#include "model/BoxBuilder.h"
#include "model/BoxTerms.h"
#include "model/Corner45Outline.h"

namespace trevona {

using namespace box;

namespace {

// The right side as built: its raised frame's stile, else the panel.
double RightAsBuilt(TBoxBuild& b, const TTerms& t) {
  // A nonzero t.RFS means the right frame is built, so its stile's depth stands in for the
  // panel's.
  return t.RFS != 0 ? Dp(b.Scene.RSideRStile) : Dp(b.Scene.RSide);
}
double LeftAsBuilt(TBoxBuild& b, const TTerms& t) {
  return t.LFS != 0 ? Dp(b.Scene.LSideRStile) : Dp(b.Scene.LSide);
}
// What the back panel gives up at each side when it stands inside.
double RightBackTerm(TBoxBuild& b, const TTerms& t) {
  // The panel term adds the scribe t.SR; the frame term does not.
  return t.RFS != 0 ? Dp(b.Scene.RSideRStile) : Dp(b.Scene.RSide) + t.SR;
}
double LeftBackTerm(TBoxBuild& b, const TTerms& t) {
  return t.LFS != 0 ? Dp(b.Scene.LSideRStile) : Dp(b.Scene.LSide) + t.SL;
}

// ---- sides -------------------------------------------------------------------

void SizeRSide(TBoxBuild& b, int) {
  const TTerms t = Terms(b);
  const TCabinetRecord& c = b.Cab;
  auto& o = b.Scene.RSide;
  const double trail = Dp(b.Scene.TRail);
  // Half the difference of the rear and front side stile widths, e.g. rear 2 and front 1.5 give
  // 0.25.
  const double stileShift = (c.dims[Dim::StileSideRearWidth] - c.dims[Dim::StileSideFrontWidth]) / 2;
  // t.Hk comes off only when t.Kick is set; t.RFR and t.TOS always come off.
  SetH(o, t.Kick ? t.H - t.Hk - t.RFR - t.TOS : t.H - t.RFR - t.TOS);
  double x = 0;
  if (!t.FaceFrame) {
    // Without a face frame the panel stops at the back. A back on the sides shortens it by the
    // back's depth and moves it forward by half, e.g. FD 24 and back 0.75 give width 23.25 at x
    // 0.375 when t.RFS is 0.
    if (t.BackOnSides) {
      const double back = Dp(b.Scene.CBackA);
      SetW(o, t.FD - t.RFS - back);
      x = back / 2;
    } else {
      SetW(o, t.FD - t.RFS);
    }
  } else if (t.BackOnSides) {
    SetW(o, t.FD - t.RFS - trail - t.BOS + t.CFD / 4);
    x = -t.FFT / 2 + t.BOS / 2 + stileShift + t.CFD / 8;
  } else {
    SetW(o, t.FD - t.RFS - trail + t.CFD / 4);
    x = stileShift - trail / 2 + t.CFD / 8;
  }
  SetX(o, x);
  const double d = Dp(o);
  // The outer face meets -W / 2 and the scribe moves it inward, e.g. W 30, d 0.75 and t.SR 0.5
  // give -14.625 + 0.5 = -14.125.
  if (t.RFS == 0) {
    SetZ(o, -(t.W / 2 - d / 2) + t.SR);
    SetY(o, -t.TOS / 2);
  } else {
    // With a raised frame the panel is centred in the depth of the frame's top rail and offset by
    // half the rail width difference.
    SetZ(o, -(t.W / 2 - d / 2) + (Dp(b.Scene.RSideTRail) - d) / 2);
    SetY(o, -t.TOS / 2 - (Wd(b.Scene.RSideTRail) - Wd(b.Scene.RSideBRail)) / 2);
  }
  // A zero-depth side is hidden, though its sizes are still set.
  SetVisible(o, d != 0);
}

void SizeLSide(TBoxBuild& b, int) {
  const TTerms t = Terms(b);
  const TCabinetRecord& c = b.Cab;
  auto& o = b.Scene.LSide;
  const double trail = Dp(b.Scene.TRail);
  // Same height rule as the right side, using t.LFR.
  SetH(o, t.Kick ? t.H - t.Hk - t.LFR - t.TOS : t.H - t.LFR - t.TOS);
  if (!t.FaceFrame)
    SetW(o, t.FD - t.LFS - (t.BackOnSides ? Dp(b.Scene.CBackA) : 0.0));
  else if (t.BackOnSides)
    SetW(o, t.FD - t.LFS - t.FFT - t.BOS + t.CFD / 4);
  else
    SetW(o, t.FD - t.LFS - trail + t.CFD / 4);
  // A corner-45 left side takes its X from the width; the other branch resets the turn to 0, so an
  // earlier corner-45 build leaves no turn behind.
  if (t.Corner45) {
    SetX(o, t.W - t.FD / 2 - t.LST / 2);
    SetTurn(o, 90);  // the side stands across the back
  } else {
    SetTurn(o, 0);
    if (t.FaceFrame)
      SetX(o, -trail / 2 + t.BOS / 2 + (c.dims[Dim::StileSideRearWidth] - c.dims[Dim::StileSideFrontWidth]) / 2);
    else
      SetX(o, t.BackOnSides ? Dp(b.Scene.CBackA) / 2 : 0.0);
  }
  const double w = Wd(o), d = Dp(o);
  if (t.LFS == 0) {
    // Mirrors the right side at +Z; a corner-45 side is placed by its width instead, inside the
    // offset t.BOS.
    SetZ(o, t.Corner45 ? t.W / 2 - w / 2 - t.BOS : t.W / 2 - d / 2 - t.SL);
    SetY(o, -t.TOS / 2);
  } else {
    SetZ(o, t.Corner45 ? t.W / 2 - w / 2 - t.BOS - t.LFS / 2
                       : t.W / 2 - d / 2 - (Dp(b.Scene.LSideTRail) - d) / 2);
    SetY(o, -t.TOS / 2 - (c.dims[Dim::RailSideTopWidth] - c.dims[Dim::RailSideBottomWidth]) / 2);
  }
  SetVisible(o, d != 0);
}

// Scribe strips at the front edge of a frameless cabinet. Member 0 right, 1 left.
void SizeScribeStile(TBoxBuild& b, int left) {
  const TTerms t = Terms(b);
  auto& o = left ? b.Scene.LScribeStile : b.Scene.RScribeStile;
  const double scribe = left ? t.SL : t.SR;
  const double blind = left ? t.BCL : t.BCR;
  // A scribe strip appears only on a frameless cabinet with a nonzero scribe and no blind corner
  // on that side.
  if (t.FaceFrame || scribe == 0 || blind != 0) {
    Hide(o);
    return;
  }
  // Depth follows the stile and height follows the side, so the sides must already be sized; the
  // table runs SizeRSide and SizeLSide first.
  SetD(o, Dp(left ? b.Scene.LStile : b.Scene.RStile));
  SetH(o, Ht(left ? b.Scene.LSide : b.Scene.RSide));
  SetW(o, scribe);
  const double d = Dp(o), w = Wd(o);
  SetX(o, t.FD / 2 - d / 2);
  // Since w equals the scribe, the left strip spans W / 2 - t.SL to W / 2, and the right strip
  // mirrors it.
  SetZ(o, left ? t.W / 2 + w / 2 - t.SL : -t.W / 2 - w / 2 + t.SR);
  Show(o);
}

// ---- raised side frames --------------------------------------------------------
enum SideFrameMember { kRearStile, kFrontStile, kTopRail, kBottomRail };

void SizeRightSideFrame(TBoxBuild& b, int member) {
  const TTerms t = Terms(b);
  auto& S = b.Scene;
  auto& o = member == kRearStile    ? S.RSideRStile
            : member == kFrontStile ? S.RSideLStile
            : member == kTopRail    ? S.RSideTRail
                                    : S.RSideBRail;
  // The frame exists only for a detached cabinet with the raised right side part on; otherwise all
  // four members hide.
  if (!t.Detached || !On(b.Cab.Parts[PartsItem::RaisedCabinetRightSide])) {
    Hide(o);
    return;
  }
  if (member == kRearStile || member == kFrontStile) {
    SetH(o, t.Kick ? t.H - t.Hk - t.TOS : t.H - t.TOS);
    const double w = Wd(o), d = Dp(o);
    // The rear stile stands t.BOS in from the back; the front stile stands behind the face frame
    // and gains t.CFD / 4 at the front.
    SetX(o, member == kRearStile ? -t.FD / 2 + w / 2 + t.BOS : t.FD / 2 - t.FFT - w / 2 + t.CFD / 4);
    SetY(o, -t.TOS / 2);
    SetZ(o, -t.W / 2 + d / 2);
  } else {
    // Rails fit between the stiles: s is their summed width and e moves the rail centre, e.g. rear
    // 3 and front 2 give s = 5 and e = -0.5, which moves the rail 0.5 towards the front.
    const double s = Wd(S.RSideRStile) + Wd(S.RSideLStile);
    const double e = (Wd(S.RSideLStile) - Wd(S.RSideRStile)) / 2;
    if (!t.Back) {
      SetH(o, t.FD - t.FFT - s);
      SetX(o, -t.FFT / 2 - e);
    } else if (t.BackInside) {
      SetH(o, t.FD - t.FFT - s + t.CFD / 4);
      SetX(o, -t.FFT / 2 - e + t.CFD / 8);
    } else {
      SetH(o, t.FD - t.FFT - s - t.BOS + t.CFD / 4);
      SetX(o, -t.FFT / 2 + t.BOS / 2 - e + t.CFD / 8);
    }
    const double w = Wd(o), d = Dp(o);
    SetZ(o, -t.W / 2 + d / 2);
    // The top rail's upper edge lies t.K / 2 and t.TOS below the top; the bottom rail's lower edge
    // lies t.K / 2 above the bottom.
    SetY(o, member == kTopRail ? t.H / 2 - t.K / 2 - w / 2 - t.TOS : -t.H / 2 + t.K / 2 + w / 2);
  }
  Show(o);
}

// The left frame's rear stile is LSideLStile and its front stile LSideRStile.
void SizeLeftSideFrame(TBoxBuild& b, int member) {
  const TTerms t = Terms(b);
  auto& S = b.Scene;
  auto& o = member == kRearStile    ? S.LSideLStile
            : member == kFrontStile ? S.LSideRStile
            : member == kTopRail    ? S.LSideTRail
                                    : S.LSideBRail;
  if (!t.Detached || !On(b.Cab.Parts[PartsItem::RaisedCabinetLeftSide])) {
    Hide(o);
    return;
  }
  if (member == kRearStile || member == kFrontStile) {
    SetH(o, t.Kick ? t.H - t.Hk - t.TOS : t.H - t.TOS);
    SetY(o, -t.TOS / 2);
    const double w = Wd(o), d = Dp(o);
    // Both branches set the turn, so a cabinet built earlier cannot leave its own turn behind.
    if (!t.Corner45) {
      SetX(o, member == kRearStile ? -t.FD / 2 + w / 2 + t.BOS : t.FD / 2 - t.FFT - w / 2);
      SetZ(o, t.W / 2 - d / 2);
      SetTurn(o, 180);
    } else {
      // In a corner-45 cabinet the left frame stands across the back; the front stile sits further
      // in by its own width and the left panel's width.
      SetX(o, t.W - t.FD / 2 - d / 2);
      SetZ(o, member == kRearStile ? t.W / 2 - w / 2 - t.BOS
                                   : t.W / 2 - w / 2 - w - Wd(S.LSide) - t.BOS);
      SetTurn(o, 90);
    }
  } else {
    const double s = Wd(S.LSideRStile) + Wd(S.LSideLStile);
    const double e = (Wd(S.LSideLStile) - Wd(S.LSideRStile)) / 2;
    if (!t.Back) {
      SetH(o, t.FD - t.FFT - s);
      SetX(o, e - t.FFT / 2);
      // The pitch is set here too, or a corner-45 cabinet built before
      // would leave its rails turned across this one.
      SetPitch(o, t.Corner45 ? 90 : 0);
    } else {
      // The height rule matches the right frame's inside-back and outside-back cases.
      SetH(o, t.BackInside ? t.FD - t.FFT - s + t.CFD / 4 : t.FD - t.FFT - s - t.BOS + t.CFD / 4);
      if (!t.Corner45) {
        SetX(o, t.BackInside ? e - t.FFT / 2 : -t.FFT / 2 + t.BOS / 2 + e);
        SetPitch(o, 0);
      } else {
        SetX(o, t.W - t.FD / 2 - Dp(o) / 2);
        SetPitch(o, 90);
      }
    }
    const double w = Wd(o), h = Ht(o), d = Dp(o);
    // In a corner-45 cabinet the rails are pitched 90, so their Z uses half their length rather
    // than their depth.
    SetZ(o, t.Corner45 ? t.W / 2 - h / 2 - t.LFS / 2 - t.BOS : t.W / 2 - d / 2);
    SetY(o, member == kTopRail ? t.H / 2 - t.K / 2 - w / 2 - t.TOS : -t.H / 2 + t.K / 2 + w / 2);
  }
  Show(o);
}

// ---- bottom and top --------------------------------------------------------------

void SizeCBott(TBoxBuild& b, int) {
  const TTerms t = Terms(b);
  const TCabinetRecord& c = b.Cab;
  auto& o = b.Scene.CBott;
  // A corner-45 cabinet uses the CXBott outline instead, and without the face bottom rail part no
  // bottom shows.
  if (!On(c.Parts[PartsItem::FaceBottomRail]) || t.Corner45) {
    Hide(o);
    return;
  }
  const bool dadoBack = On(c.Milling[MillingItem::DadoBack]);
  // The bottom stops short of the back by the raised back's bottom rail depth or by t.BTT, and by
  // nothing when there is no top and the back is dadoed.
  double back = t.RaisedBack ? Dp(b.Scene.BackABRail) : t.BTT;
  if (!t.Top && dadoBack) back = 0;
  // Length between the built sides and scribes, e.g. W 30 with no scribes and sides of 0.75 each
  // gives 28.5.
  SetH(o, t.W - t.SR - t.SL - RightAsBuilt(b, t) - LeftAsBuilt(b, t));
  const double d = Dp(o);
  // The side's height is read back, so SizeRSide must run first.
  const double sideH = Ht(b.Scene.RSide);
  double w = 0, x = 0, y = 0;
  if (t.FFT == 0) {
    // Frameless with t.BD zero, the bottom loses the back, t.BI and t.SBN and moves forward by
    // half of them; with t.BD nonzero it runs the full depth.
    if (t.BD == 0) {
      w = t.FD - back - t.BI - t.SBN;
      x = back / 2 + t.BI / 2 + t.SBN / 2;
    } else {
      w = t.FD;
      x = 0;
    }
    y = -(sideH / 2 - d / 2) - t.RFS / 2 - t.TOS / 2 - t.OB;
  } else {
    // With a face frame the bottom is raised by the face bottom rail width, less t.RFR / 2 and its
    // own depth.
    y = -(sideH / 2 - d / 2 - (c.dims[Dim::RailFaceBottomWidth] - t.RFR / 2 - d)) - t.TOS / 2 - t.OB;
    w = t.FD - back - t.BI - t.SBN - t.FFT;
    if (!t.Back) {
      x = -t.FFT / 2;
    } else if (!dadoBack) {
      x = -t.FFT / 2 + back / 2 + t.SBN / 2;
    } else if (t.Top) {
      w = t.FD - t.FFT;
      x = -t.FFT / 2;
    } else {
      x = -t.FFT / 2 + back / 2;
      w = t.FD - back - t.SBN - t.FFT;
    }
  }
  SetW(o, w);
  SetX(o, x);
  SetY(o, y);
  // Centres the part between unequal sides and scribes, e.g. t.RST 0.75, t.LST 0.5, t.SR 0.5 and
  // t.SL 0 give 0.125 + 0.25 = 0.375.
  SetZ(o, (t.RST - t.LST) / 2 + t.SR / 2 - t.SL / 2);
  Show(o);
}

void SizeCTop(TBoxBuild& b, int) {
  const TTerms t = Terms(b);
  const TCabinetRecord& c = b.Cab;
  auto& o = b.Scene.CTop;
  if (t.Corner45 || !t.Top) {
    Hide(o);
    return;
  }
  const double back = t.RaisedBack ? Dp(b.Scene.BackATRail) : t.BTT;
  const bool rabbetTop = On(c.Milling[MillingItem::RabbetTop]), dadoTop = On(c.Milling[MillingItem::DadoTop]);
  const bool dadoBack = On(c.Milling[MillingItem::DadoBack]);
  const double d = Dp(o);
  // inner and z match the bottom's length and centring, so top and bottom line up.
  const double inner = t.W - t.SR - t.SL - RightAsBuilt(b, t) - LeftAsBuilt(b, t);
  const double z = (t.RST - t.LST) / 2 + t.SR / 2 - t.SL / 2;
  if (!rabbetTop && !dadoTop) {  // laid over the sides, overhanging evenly
    SetH(o, t.W + c.dims[Dim::OverlayTopLength]);
    SetW(o, t.FD + c.dims[Dim::OverlayTopWidth]);
    SetY(o, t.H / 2 - t.K / 2 - d / 2);
    SetX(o, 0);
    SetZ(o, 0);
  } else if (rabbetTop) {
    // A rabbeted top fits between the sides; a dadoed back lets it run to the back.
    SetH(o, inner);
    SetW(o, dadoBack ? t.FD - t.FFT : t.FD - t.FFT - back - t.SBN);
    SetY(o, t.H / 2 - t.K / 2 - d / 2);
    if (On(c.Milling[MillingItem::RabbetBackFull]) || dadoBack)
      SetX(o, -t.FFT / 2);
    else if (t.Back)
      SetX(o, (back - t.FFT) / 2 + t.SBN / 2);
    else
      SetX(o, -t.FFT / 2 + t.SBN / 2);
    SetZ(o, z);
  } else {
    // A dadoed top also fits between the sides but sits t.OT lower.
    SetH(o, inner);
    SetW(o, dadoBack ? t.FD - t.FFT : t.FD - t.FFT - back);
    SetX(o, -t.FFT / 2);
    SetY(o, t.H / 2 - t.K / 2 - d / 2 - t.OT);
    SetZ(o, z);
  }
  Show(o);
}

// Shared by the corner-45 top and bottom: the outline for depth a and side b,
// the diagonal sizes for the cut list, and the position in the floor plan.
template <class Extrusion>
void PlaceCorner45Outline(TBoxBuild& b, const TTerms& t, Extrusion& e, double a, double side, double (&pair)[2]) {
  // The outline's B goes to pair[0] and its A to pair[1].
  const TCorner45Outline outline = SetCorner45Outline(Ref(e), a, side);
  pair[0] = outline.B;
  pair[1] = outline.A;
  // The same X and Z place both the top and the bottom, so the two stack in the floor plan.
  SetX(e, t.W / 2 - t.FD / 2 - (t.LST - t.BT) / 2 + t.SB / 2);
  SetZ(e, t.FFT / 2 - t.BT / 2 - t.SB / 2);
}

void SizeCXBott(TBoxBuild& b, int) {
  const TTerms t = Terms(b);
  auto& o = b.Scene.CXBott;
  if (!t.Corner45) {
    Hide(o);
    return;
  }
  // Depth and side length both lose t.BT and t.SB; the depth also loses t.FFT and 0.0625.
  PlaceCorner45Outline(b, t, o, t.FD - t.FFT - t.BT - t.SB - 0.0625, t.W - t.LST - t.BT - t.SB,
                       b.Layout.Corner45BottomDiagonal);
  // The extrusion height is read back after the outline is set.
  const double eh = Ref(o).Height;
  const double sideH = Ht(b.Scene.RSide);
  // With a face frame the bottom rises by a full extrusion height; without one, by half.
  SetY(o, t.FaceFrame ? -(sideH / 2 - eh) - t.RFS / 2 - t.TOS / 2 - t.OB
                      : -(sideH / 2 - eh / 2) - t.RFS / 2 - t.TOS / 2 - t.OB);
  Show(o);
}

void SizeCXTop(TBoxBuild& b, int) {
  const TTerms t = Terms(b);
  const TCabinetRecord& c = b.Cab;
  auto& o = b.Scene.CXTop;
  if (!t.Top || !t.Corner45) {
    Hide(o);
    return;
  }
  // A top laid on the sides takes the overlay sizes, while a dadoed or rabbeted one fits inside
  // like the bottom.
  const bool onSides = !On(c.Milling[MillingItem::DadoTop]) && !On(c.Milling[MillingItem::RabbetTop]);
  const double a = onSides ? t.FD + c.dims[Dim::OverlayTopWidth] - 0.0625 : t.FD - t.FFT - t.BT - t.SB - 0.0625;
  const double side = onSides ? t.W + c.dims[Dim::OverlayTopLength] : t.W - t.LST - t.BT - t.SB;
  PlaceCorner45Outline(b, t, o, a, side, b.Layout.Corner45TopDiagonal);
  // Puts the top's upper face at t.H / 2 - t.K / 2.
  SetY(o, t.H / 2 - t.K / 2 - Ref(o).Height);
  Show(o);
}

// ---- backs -------------------------------------------------------------------------

void SizeCBackA(TBoxBuild& b, int) {
  const TTerms t = Terms(b);
  const TCabinetRecord& c = b.Cab;
  auto& S = b.Scene;
  auto& o = S.CBackA;
  if (!t.Back) {
    Hide(o);
    return;
  }
  const double d = Dp(o);
  const double bott = Dp(S.CBott);
  const bool dadoBack = On(c.Milling[MillingItem::DadoBack]), dadoTop = On(c.Milling[MillingItem::DadoTop]), rabbetTop = On(c.Milling[MillingItem::RabbetTop]);
  const double railRise = Wd(S.BackATRail) - Wd(S.BackABRail);
  // An inside back with no top and a dadoed carcass rail spans the full height above the bottom
  // and the width between the built sides.
  if (t.BackInside && !t.Top && On(c.Milling[MillingItem::DadoCarcassRail])) {
    SetH(o, t.H - t.K - t.BFR - bott);
    SetW(o, t.W - RightAsBuilt(b, t) - LeftAsBuilt(b, t));
    SetX(o, -t.FD / 2 + d / 2 + t.BI);
    SetY(o, bott / 2);
    double z = 0;
    // When one side has a raised frame and the other has none, the back moves by half the unframed
    // side's depth towards it: +Z when the left is unframed.
    if (t.RFS != t.LFS) z = t.LFS == 0 ? Dp(S.LSide) / 2 : -Dp(S.RSide) / 2;
    SetZ(o, z);
  } else if (t.BackInside && !t.Top) {
    if (!dadoBack) {
      SetH(o, t.H - t.K - t.BFR + t.OB - c.thk[Category::CabinetBottom]);
      SetY(o, -railRise / 2 - t.TOS / 2 + c.thk[Category::CabinetBottom] / 2);
    } else {
      SetH(o, t.H - t.K - bott - t.BRR + t.OB);
      SetY(o, t.BRR / 2 - t.OB / 2 + bott / 2);
    }
    // A corner-45 back also gives up t.SB.
    SetW(o, t.W - t.BFS - (t.Corner45 ? t.SB : 0.0) - RightBackTerm(b, t) - LeftBackTerm(b, t));
    SetX(o, t.RaisedBack ? -t.FD / 2 + d / 2 + (Dp(S.BackATRail) - d) / 2 + t.SB
                         : -t.FD / 2 + d / 2 + t.BI + t.SB);
    SetZ(o, (t.SR - t.SL) / 2 - (t.Corner45 ? t.SB / 2 : 0.0));
  } else if (t.BackInside && On(c.Milling[MillingItem::RabbetBackFull])) {
    const double top = Dp(S.CTop);
    SetW(o, t.W - t.SR - t.SL - RightAsBuilt(b, t) - LeftAsBuilt(b, t));
    SetH(o, rabbetTop || dadoTop ? t.H - t.K - bott - t.BRR + t.OB - t.TIS
                                 : t.H - t.K - bott - t.BRR - t.TOS);
    SetX(o, -t.FD / 2 + d / 2 + t.SB);
    SetY(o, dadoTop ? -(top - bott) / 2 : -t.OB / 2 + t.BRR / 2 - (top - bott) / 2);
    SetZ(o, t.RST / 2 - t.LST / 2 + t.SR / 2 - t.SL / 2);
  } else if (t.BackInside) {
    const double top = Dp(S.CTop);
    const double backB = Dp(S.CBackB);
    // In a corner-45 cabinet the back stops at CBackB's depth on the left instead of the left side
    // term.
    SetW(o, t.Corner45 ? t.W - t.BFS - t.SB - RightBackTerm(b, t) - backB
                       : t.W - t.BFS - RightBackTerm(b, t) - LeftBackTerm(b, t));
    if (dadoBack) {
      SetH(o, t.H - t.K - bott - t.BRR - t.TOS - t.TIS + t.OB);
      SetX(o, -t.FD / 2 + d / 2 + c.dims[Dim::InsetBackCabinet]);
      SetY(o, dadoTop ? -t.OT / 2 - t.OB / 2 - (top - bott) / 2
                      : t.BRR / 2 - t.OB / 2 - (top - bott) / 2);
    } else {
      // A nonzero t.RB makes the height and Y follow the raised back's rails.
      if (t.RB != 0) {
        SetH(o, t.H - t.K - t.BFR - t.TOS);
        SetY(o, -t.TOS / 2 - railRise / 2);
      } else if (t.Corner45) {
        if (t.Detached) {
          SetH(o, t.H - t.K - t.FBT - t.TOS);
          SetY(o, t.FBT / 2 - t.TOS / 2);
        } else {
          SetH(o, t.H - t.TOS);
          SetY(o, -t.K / 2 - t.TOS / 2);
        }
      } else if (t.FFT != 0) {
        SetH(o, t.H - t.K - t.BFR - t.TOS - c.thk[Category::CabinetBottom]);
        SetY(o, -t.TOS / 2 + c.thk[Category::CabinetBottom] / 2);
      } else {
        SetH(o, t.H - t.K - t.BFR - t.TOS);
        SetY(o, -t.TOS / 2);
      }
      SetX(o, t.RaisedBack ? -t.FD / 2 + d / 2 + (Dp(S.BackATRail) - d) / 2 + t.SB
                           : -t.FD / 2 + d / 2 + t.SB);
    }
    // The raised back's stile width difference moves the panel across.
    const double stileShift = (Wd(S.BackALStile) - Wd(S.BackARStile)) / 2;
    if (!t.Corner45)
      SetZ(o, t.RB != 0 ? stileShift + (t.RST - t.LST) / 2 : (t.RST - t.LST) / 2 + (t.SR - t.SL) / 2);
    else
      SetZ(o, t.RB != 0 ? stileShift + (t.RST - t.LST) / 2 - t.SB / 2
                        : t.W / 2 - Wd(o) / 2 - backB - t.SB);
  } else {  // on the sides
    // A back on the sides spans the full width less the scribes and t.BFS.
    SetW(o, t.W - t.SR - t.SL - t.BFS);
    if (!t.Detached)
      SetH(o, t.H - t.TOS);  // reaches the floor past the kick
    else
      SetH(o, t.Kick ? t.H - t.Hk - t.BFR - t.TOS : t.H - t.BFR - t.TOS);
    if (t.RB != 0) {
      SetX(o, -(t.FD / 2 - d / 2 - (Dp(S.BackATRail) - d) / 2));
      SetY(o, -railRise / 2 - t.TOS / 2);
      SetZ(o, t.SR / 2 - t.SL / 2 + (Wd(S.BackALStile) - Wd(S.BackARStile)) / 2);
    } else {
      SetX(o, -(t.FD / 2 - d / 2));
      SetY(o, t.Detached ? -t.TOS / 2 : -t.K / 2 - t.TOS / 2);
      SetZ(o, t.SR / 2 - t.SL / 2);
    }
  }
  Show(o);
}

// The second back of a corner-45 cabinet, where the left side would stand.
void SizeCBackB(TBoxBuild& b, int) {
  const TTerms t = Terms(b);
  auto& S = b.Scene;
  auto& o = S.CBackB;
  if (!t.Corner45 || !t.Back) {
    Hide(o);
    return;
  }
  const double rise = Wd(S.BackBTRail) - Wd(S.BackBBRail);
  const double stileShift = (Wd(S.BackBLStile) - Wd(S.BackBRStile)) / 2;
  // An inside back spans the width less the left side and t.BFS; an outside one, less t.BOS and
  // t.BFS.
  if (t.BackInside) {
    SetW(o, t.W - t.LST - t.BFS);
    if (!t.Detached) {
      SetH(o, t.H - t.BFR - t.TOS);
      SetY(o, -t.K / 2 - rise / 2 - t.TOS / 2);
    } else {
      if (t.Kick)
        SetH(o, t.RaisedBack ? t.H - t.Hk - t.BFR - t.TOS : t.H - t.K - t.FBT - t.BFR - t.TOS);
      else
        SetH(o, t.RB != 0 ? t.H - t.BFR - t.TOS : t.H - t.BFR - t.FBT - t.TOS);
      // With a raised back the height comes from the rails; otherwise t.FBT raises the panel
      // centre by half its value.
      SetY(o, t.RaisedBack ? -rise / 2 - t.TOS / 2 : t.FBT / 2 - rise / 2 - t.TOS / 2);
    }
    SetX(o, t.W / 2 - t.FD / 2 - t.LST / 2 + stileShift);
    // Z puts the panel where the left side would stand, t.BT / 2 and t.SB in from the +Z edge.
    SetZ(o, t.W / 2 - t.BT / 2 - t.SB);
  } else {
    SetW(o, t.W - t.BOS - t.BFS);
    if (!t.Detached) {
      SetH(o, t.H - t.BFR - t.TOS);
      SetY(o, -t.K / 2 - rise / 2 - t.TOS / 2);
    } else {
      SetH(o, t.Kick ? t.H - t.Hk - t.BFR - t.TOS : t.H - t.BFR - t.TOS);
      SetY(o, -rise / 2 - t.TOS / 2);
    }
    SetX(o, t.W / 2 - t.FD / 2 + t.BOS / 2 + stileShift);
    SetZ(o, t.W / 2 - t.BOS / 2);
  }
  Show(o);
}

// ---- nailers -----------------------------------------------------------------------
// Member 0 upper nailer (NailerA), 1 lower nailer (NailerB).
void SizeNailer(TBoxBuild& b, int lower) {
  const TTerms t = Terms(b);
  const TCabinetRecord& c = b.Cab;
  auto& S = b.Scene;
  auto& o = lower ? S.NailerB : S.NailerA;
  // The lower nailer also hides when the OneNailer switch is nonzero.
  if (!On(c.Parts[PartsItem::Nailers]) || (lower && c.Milling[MillingSwitch::OneNailer] != 0)) {
    Hide(o);
    return;
  }
  // Length between both side thicknesses and both scribes.
  SetH(o, t.W - t.RST - t.LST - t.SR - t.SL);
  const double w = Wd(o), d = Dp(o);
  // Stands in front of the back panel and its inset t.BI.
  const double behindBack = -t.FD / 2 + d / 2 + Dp(S.CBackA) + t.BI;
  if (!lower) {
    // With t.SB zero the upper nailer stands in front of the back and below the top by t.TIS and
    // t.NRT; otherwise it sits at the rear face of the depth.
    if (t.SB == 0) {
      SetX(o, behindBack);
      SetY(o, t.H / 2 - t.K / 2 - w / 2 - t.TIS - t.NRT);
    } else {
      SetX(o, -t.FD / 2 + d / 2);
      SetY(o, On(c.Milling[MillingItem::RabbetBackFull]) ? t.H / 2 - t.K / 2 - w / 2 - t.TIS : t.H / 2 - t.K / 2 - w / 2);
    }
  } else {
    SetX(o, t.SB == 0 ? behindBack : -t.FD / 2 + d / 2);
    // The lower nailer's lower edge lies t.BRR plus the bottom's depth above -H / 2 + t.K / 2.
    SetY(o, -t.H / 2 + t.BRR + Dp(S.CBott) + t.K / 2 + w / 2);
  }
  SetZ(o, -t.SL / 2 + t.SR / 2);
  Show(o);
}

// ---- raised back frames ----------------------------------------------------------------
// Seen from behind, BackARStile stands at the cabinet's left (+Z) and
// BackALStile at its right (-Z).
enum BackFrameMember { kBackRStile, kBackLStile, kBackTRail, kBackBRail };

void SizeBackAFrame(TBoxBuild& b, int member) {
  const TTerms t = Terms(b);
  const TCabinetRecord& c = b.Cab;
  auto& S = b.Scene;
  auto& o = member == kBackRStile   ? S.BackARStile
            : member == kBackLStile ? S.BackALStile
            : member == kBackTRail  ? S.BackATRail
                                    : S.BackABRail;
  // The frame is sized from the back it surrounds; without a back there is
  // nothing to frame, and the hidden back's sizes are those of an earlier
  // cabinet.
  if (!t.RaisedBack || !t.Back) {
    Hide(o);
    return;
  }
  const double d = Dp(o);
  if (member == kBackRStile || member == kBackLStile) {
    // Stiles reach past the back by both rail widths, so CBackA must be sized first; the table
    // runs SizeCBackA before these.
    SetH(o, Ht(S.CBackA) + c.dims[Dim::RailBackTopWidth] + c.dims[Dim::RailBackBottomWidth]);
    SetY(o, -t.TOS / 2);
    SetX(o, -t.FD / 2 + d / 2 + t.BI);
    const double w = Wd(o);
    // With t.InsideSwitch the stiles sit inside the sides' built thickness; otherwise they sit
    // inside the scribes only.
    if (member == kBackRStile)
      SetZ(o, t.InsideSwitch ? t.W / 2 - w / 2 - (t.LFS != 0 ? Dp(S.LSideRStile) : Dp(S.LSide))
                             : t.W / 2 - w / 2 - t.SL);
    else
      SetZ(o, t.InsideSwitch ? -t.W / 2 + w / 2 + t.RST : -t.W / 2 + w / 2 + t.SR);
  } else {
    const double stiles = Wd(S.BackARStile) + Wd(S.BackALStile);
    // Rails fit between the stiles, with the same inside or outside choice.
    SetH(o, t.InsideSwitch ? t.W - stiles - t.LST - t.RST : t.W - stiles - t.SR - t.SL);
    SetX(o, -t.FD / 2 + d / 2 + t.BI);
    // Rails share the back panel's Z, so they follow its sideways shift.
    SetZ(o, PosZ(S.CBackA));
    const double w = Wd(o);
    SetY(o, member == kBackTRail ? t.H / 2 - t.K / 2 - w / 2 - t.TOS : -t.H / 2 + t.K / 2 + w / 2);
  }
  Show(o);
}

void SizeBackBFrame(TBoxBuild& b, int member) {
  const TTerms t = Terms(b);
  const TCabinetRecord& c = b.Cab;
  auto& S = b.Scene;
  auto& o = member == kBackRStile   ? S.BackBRStile
            : member == kBackLStile ? S.BackBLStile
            : member == kBackTRail  ? S.BackBTRail
                                    : S.BackBBRail;
  const bool rail = member == kBackTRail || member == kBackBRail;
  if (!t.RaisedBack || !t.Corner45 || !t.Back) {  // as for the first back
    Hide(o);
    return;
  }
  if (!rail) {
    // Same height rule as the first frame, taken from CBackB's height.
    SetH(o, Ht(S.CBackB) + c.dims[Dim::RailBackTopWidth] + c.dims[Dim::RailBackBottomWidth]);
    const double w = Wd(o), d = Dp(o);
    SetZ(o, t.W / 2 - d / 2);
    // This frame stands at +Z, so the stiles are spaced along X.
    SetX(o, member == kBackLStile ? -t.FD / 2 + w / 2 + t.BOS : t.W - t.FD / 2 - w / 2 - t.LST + t.BOS);
  } else {
    SetH(o, t.W - t.LST - t.BFS);
    const double w = Wd(o), d = Dp(o);
    SetZ(o, t.W / 2 - d / 2);
    SetX(o, t.W / 2 - t.FD / 2 - t.LST / 2 + t.BOS + (Wd(S.BackBLStile) - Wd(S.BackBRStile)) / 2);
    SetY(o, member == kBackTRail ? t.H / 2 - t.K / 2 - w / 2 : -t.H / 2 + t.K / 2 + w / 2);
  }
  Show(o);
}

// ---- carcass rails ------------------------------------------------------------------
// Member 0 front rail (FCarc), 1 rear rail (RCarc).
void SizeCarcassRail(TBoxBuild& b, int rear) {
  const TTerms t = Terms(b);
  const TCabinetRecord& c = b.Cab;
  auto& o = rear ? b.Scene.RCarc : b.Scene.FCarc;
  // The rear rail also hides when the OneCarcassRail switch is nonzero.
  if (!On(c.Parts[PartsItem::CarcassRail]) || (rear && c.Milling[MillingSwitch::OneCarcassRail] != 0)) {
    Hide(o);
    return;
  }
  SetH(o, t.W - t.RST - t.LST - t.SL - t.SR);
  const double w = Wd(o), d = Dp(o);
  // Lies below the top by t.CRO, t.TIS and t.TOS.
  SetY(o, t.H / 2 - t.K / 2 - d / 2 - t.CRO - t.TIS - t.TOS);
  SetZ(o, (t.SR - t.SL) / 2);
  // The rear rail stands in front of the back (t.BTC, t.BI, t.SB); the front rail stands behind
  // the face frame.
  SetX(o, rear ? -t.FD / 2 + w / 2 + t.BTC + t.BI + t.SB : t.FD / 2 - w / 2 - t.FFT);
  Show(o);
}

}  // namespace

// Order matters because later procedures read sizes that earlier ones set: the scribe stiles and
// bottom read the sides' heights, and the back frames read CBackA's and CBackB's. Each entry pairs
// a name and a procedure with the member it receives, so one function serves several parts.
const std::array<TBoxProcedure, 30> kCarcassProcedures = {{
    {"SizeRSide", SizeRSide, 0},
    {"SizeLSide", SizeLSide, 0},
    {"SizeRScribeStile", SizeScribeStile, 0},
    {"SizeLScribeStile", SizeScribeStile, 1},
    {"SizeRSideRStile", SizeRightSideFrame, kRearStile},
    {"SizeRSideLStile", SizeRightSideFrame, kFrontStile},
    {"SizeRSideTRail", SizeRightSideFrame, kTopRail},
    {"SizeRSideBRail", SizeRightSideFrame, kBottomRail},
    {"SizeLSideRStile", SizeLeftSideFrame, kFrontStile},
    {"SizeLSideLStile", SizeLeftSideFrame, kRearStile},
    {"SizeLSideTRail", SizeLeftSideFrame, kTopRail},
    {"SizeLSideBRail", SizeLeftSideFrame, kBottomRail},
    {"SizeCBott", SizeCBott, 0},
    {"SizeCXBott", SizeCXBott, 0},
    {"SizeCTop", SizeCTop, 0},
    {"SizeCXTop", SizeCXTop, 0},
    {"SizeCBackA", SizeCBackA, 0},
    {"SizeCBackB", SizeCBackB, 0},
    {"SizeNailerA", SizeNailer, 0},
    {"SizeNailerB", SizeNailer, 1},
    {"SizeBackARStile", SizeBackAFrame, kBackRStile},
    {"SizeBackALStile", SizeBackAFrame, kBackLStile},
    {"SizeBackATRail", SizeBackAFrame, kBackTRail},
    {"SizeBackABRail", SizeBackAFrame, kBackBRail},
    {"SizeBackBRStile", SizeBackBFrame, kBackRStile},
    {"SizeBackBLStile", SizeBackBFrame, kBackLStile},
    {"SizeBackBTRail", SizeBackBFrame, kBackTRail},
    {"SizeBackBBRail", SizeBackBFrame, kBackBRail},
    {"SizeFCarc", SizeCarcassRail, 0},
    {"SizeRCarc", SizeCarcassRail, 1},
}};

// Runs every procedure once, in table order.
void SizeCarcass(TBoxBuild& build) {
  for (const TBoxProcedure& p : kCarcassProcedures) p.Run(build, p.Member);
}

}  // namespace trevona
