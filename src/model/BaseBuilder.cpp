// The base: the front toe kick with its notch filler, the rear and corner-45
// boards and sleepers of a detached base, the kick-height fillers under the
// sides, and the blind panel of a 90-degree corner cabinet.
#include "model/BoxAccess.h"
#include "model/BoxBuilder.h"
#include "model/BoxTerms.h"

namespace trevona {

using namespace box;

namespace {

// The notch filler on top of the front kick of a face-frame cabinet. It is a
// child of TKickA, so its sizes and position are in the kick's frame (x along
// world -Y, y along world -Z, z along world +X).
void SizeNTKick(TBoxBuild& b) {
  const TTerms t = Terms(b);
  const TCabinetRecord& c = b.Cab;
  auto& S = b.Scene;
  auto& o = S.NTKick;
  if (t.Detached) {
    Hide(o);
    return;
  }
  SetD(o, Dp(S.TKickA));
  double y = 0;
  if (On(c.Milling[MillingItem::Corner90Mate])) {
    SetH(o, t.W - t.RST - t.LST - t.SR - t.SL);
    y = On(c.Milling[MillingItem::Corner90Left]) ? y - b.State.KickEndShift : y + b.State.KickEndShift;
  } else if (t.Corner45) {
    SetH(o, Ht(S.TKickA));
    y = 0;
  } else {
    SetH(o, t.W - t.RST - t.LST - t.SR - t.SL);
    y = t.SR == 0 && t.SL == 0 && On(c.Milling[MillingItem::ToekickInset]) ? 0.0 : (t.LST - t.RST) / 2;
    if (t.SR != 0 || t.SL != 0) y = y - t.SR / 2 + t.SL / 2 + t.KIR / 2 - t.KIL / 2;
  }
  SetY(o, y);
  SetW(o, t.BRR - t.OB);
  SetX(o, -Wd(S.TKickA) / 2 - Wd(o) / 2);
  SetVisible(o, t.FFT != 0);
}

void SizeTKickA(TBoxBuild& b, int) {
  const TTerms t = Terms(b);
  const TCabinetRecord& c = b.Cab;
  auto& o = b.Scene.TKickA;
  if (!t.Kick) {
    Hide(o);
    SizeNTKick(b);
    return;
  }
  const bool mate = On(c.Milling[MillingItem::Corner90Mate]);
  const double rs = mate ? 0.0 : t.RST, ls = mate ? 0.0 : t.LST;
  double z = 0;
  double h = t.Corner45 ? t.CKW : t.W - t.KIR - t.KIL;
  if (t.Detached && !t.Island) {
    // Between the inner faces of the sides, and past a side that is scribed.
    if (t.SR == 0) h -= rs;
    if (t.SL == 0) h -= ls;
    z = (t.SR == 0 ? rs / 2 : 0.0) - (t.SL == 0 ? ls / 2 : 0.0);
  }
  if (t.Detached) {
    if (t.Island)
      h -= 2 * t.TD;
    else if (On(c.Milling[MillingItem::ToekickSleeperRight]))
      h = h - t.TD + rs;
    else if (On(c.Milling[MillingItem::ToekickSleeperLeft]))
      h = h - t.TD + ls;
    SetW(o, t.Hk + t.BRR - t.OB);
    SetY(o, -t.H / 2 + t.BRR / 2 - t.OB / 2);
  } else {
    SetW(o, t.Hk);
    SetY(o, -t.H / 2);
    if (On(c.Milling[MillingItem::ToekickInset])) {
      if (t.SR != 0 && t.SL == 0)
        z = -ls / 2;
      else if (t.SL != 0 && t.SR == 0)
        z = rs / 2;
      else if (t.SR == 0 && t.SL == 0)
        z = (rs - ls) / 2;
    }
  }
  const double d = Dp(o);
  SetX(o, t.Corner45 ? t.CKS - d : t.FD / 2 - t.TD - d / 2);
  if (mate) {
    h += t.TD;
    b.State.KickEndShift = t.TD / 2;
    z = On(c.Milling[MillingItem::Corner90Left]) ? z - t.TD / 2 : z + t.TD / 2;
  }
  if (On(c.Milling[MillingItem::ToekickSleeperRight])) z += t.TD / 2 - rs / 2;
  if (On(c.Milling[MillingItem::ToekickSleeperLeft])) z += -t.TD / 2 + ls / 2;
  SetH(o, h);
  SetZ(o, z);
  Show(o);
  SizeNTKick(b);
}

void SizeTKickB(TBoxBuild& b, int) {
  const TTerms t = Terms(b);
  const TCabinetRecord& c = b.Cab;
  auto& S = b.Scene;
  auto& o = S.TKickB;
  SetZ(o, 0);
  if (!t.Kick || !t.Detached) {
    Hide(o);
    return;
  }
  const double d = Dp(o);
  if (t.Island) {
    SetH(o, t.W - 2 * t.TD);
    SetX(o, -t.FD / 2 + t.TD + d / 2);
  } else {
    const double sleeper = Dp(S.RSleep);
    double h = t.W - t.RST - t.SR - t.LST - t.SL;
    if (t.Corner45) h = t.InsideSwitch ? t.W - t.RST - t.LST - sleeper - t.SB : t.W - t.RST - t.LST;
    const double cc = t.Corner45 && t.InsideSwitch ? sleeper : 0.0;
    SetX(o, t.Corner45 ? -t.FD / 2 + d / 2 + cc + t.SB : -t.FD / 2 + d / 2 + cc + t.SBN + t.BT);
    double z = 0;
    if (On(c.Milling[MillingItem::ToekickSleeperRight])) {
      h = h - t.TD + t.RST;
      z = (t.RST - t.LST) / 2 + t.TD / 2 - t.RST / 2 - (t.SL != 0 ? t.SL / 2 : 0.0);
    } else if (On(c.Milling[MillingItem::ToekickSleeperLeft])) {
      h = h - t.TD + t.LST;
      z = (t.RST - t.LST) / 2 - t.TD / 2 + t.LST / 2 + (t.SR != 0 ? t.SR / 2 : 0.0);
    } else {
      z = t.Corner45 ? -t.SL / 2 + t.SR / 2 + cc / 2 - t.SB / 2
                     : t.RST / 2 - t.LST / 2 + t.SR / 2 - t.SL / 2;
    }
    SetH(o, h);
    SetZ(o, z);
  }
  if (t.Corner45 && !t.InsideSwitch) {
    SetW(o, t.Hk - t.OB);
    SetY(o, -t.H / 2 - t.OB / 2);
  } else {
    SetW(o, t.Hk + t.BRR - t.OB);
    SetY(o, -t.H / 2 + t.BRR / 2 - t.OB / 2);
  }
  Show(o);
}

// Side board of a corner-45 detached base, along the wall of the turned left side.
void SizeTKickC(TBoxBuild& b, int) {
  const TTerms t = Terms(b);
  auto& S = b.Scene;
  auto& o = S.TKickC;
  if (!t.Kick || !t.Detached || !t.Corner45) {
    Hide(o);
    return;
  }
  const double d = Dp(o);
  if (t.InsideSwitch) {
    const double rear = Dp(S.TKickB);
    SetW(o, t.Hk + t.BRR - t.OB);
    SetY(o, -t.H / 2 + t.BRR / 2 - t.OB / 2);
    SetH(o, t.W - t.LST - Dp(S.LSleep) - Dp(S.CBackA) - rear - t.SB);
    SetX(o, t.W / 2 - t.FD / 2 - t.LST / 2 + rear / 2 + t.SB / 2);
    SetZ(o, t.W / 2 - d / 2 - d - t.SB);
  } else {
    SetH(o, t.W - t.LST);
    SetW(o, t.Hk);
    SetY(o, -t.H / 2 - t.OB / 2);
    SetX(o, t.W / 2 - t.FD / 2 - t.LST / 2);
    SetZ(o, t.W / 2 - d / 2);
  }
  Show(o);
}

// Sleepers: member 0 right (RSleep), 1 left (LSleep). Under a kick that is
// not detached a sleeper becomes the side-thickness filler between the kick
// and the back.
void SizeSleeper(TBoxBuild& b, int left) {
  const TTerms t = Terms(b);
  const TCabinetRecord& c = b.Cab;
  auto& S = b.Scene;
  auto& o = left ? S.LSleep : S.RSleep;
  if (!t.Kick) {
    Hide(o);
    return;
  }
  const double kickEnd = left ? t.KEL : t.KER;
  const double kickInset = left ? t.KIL : t.KIR;
  SetH(o, t.Island ? t.FD - 2 * t.TD - Dp(S.TKickA) - Dp(S.TKickB)
                   : t.FD - t.TD - kickEnd - t.SBI - t.SSB - t.SBT);
  const double h = Ht(o);
  double d = Dp(o);
  const double behindKick = t.FD / 2 - t.TD - h / 2 - d + (kickInset != 0 ? Dp(S.TKickA) : 0.0);
  if (!left) {
    SetX(o, behindKick);
    if (t.Detached) {
      double z = t.Island ? -t.W / 2 + d / 2 : -t.W / 2 + d / 2 + t.RST + t.SR;
      if (t.Island)
        z += t.TD;
      else if (On(c.Milling[MillingItem::ToekickSleeperRight]))
        z += t.TD - t.RST;
      SetZ(o, z);
      SetW(o, t.Hk + t.BRR - t.OB);
      SetY(o, -t.H / 2 + t.BRR / 2 - t.OB / 2);
    } else {
      SetW(o, t.Hk);
      SetD(o, c.thk[Category::CabinetSideRight]);
      d = Dp(o);
      SetZ(o, -t.W / 2 + d / 2 + t.SR);
      SetY(o, -t.H / 2);
    }
  } else {
    if (!t.Corner45) {
      SetX(o, behindKick);
      SetPitch(o, 0);
    } else {
      SetX(o, t.Detached ? t.W - t.FD / 2 - d / 2 - d : t.W - t.FD / 2 - d / 2);
      SetPitch(o, 90);  // follows the turned left side
    }
    if (t.Detached) {
      double z = 0;
      if (t.Island)
        z = t.W / 2 - d / 2;
      else if (t.FFT != 0 && t.Corner45)
        z = t.InsideSwitch ? t.W / 2 - h / 2 - t.BOS - Dp(S.TKickB) : t.W / 2 - h / 2 - Dp(S.TKickC);
      else
        z = t.W / 2 - d / 2 - t.LST - t.SL;
      if (t.Island)
        z -= t.TD;
      else if (On(c.Milling[MillingItem::ToekickSleeperLeft]))
        z += -t.TD + t.LST;
      SetZ(o, z);
      SetW(o, t.Hk + t.BRR - t.OB);
      SetY(o, -t.H / 2 + t.BRR / 2 - t.OB / 2);
    } else {
      SetD(o, c.thk[Category::CabinetSideLeft]);
      d = Dp(o);
      SetZ(o, t.Corner45 ? t.W / 2 - h / 2 - t.BOS : t.W / 2 - d / 2 - t.SL);
      SetW(o, t.Hk);
      SetY(o, -t.H / 2);
    }
  }
  SetVisible(o, Dp(o) != 0);
}

// Kick-height fillers under the sides of a detached base: member 0 RSleepA
// (under the right side, with Toekick Sleeper Left), 1 LSleepA (under the
// left side, with Toekick Sleeper Right). They take the sleeper's length
// and position, so they stand only while there is a toe kick: without one
// the sleepers are hidden and hold the sizes of an older cabinet.
void SizeSleeperFiller(TBoxBuild& b, int left) {
  const TTerms t = Terms(b);
  const TCabinetRecord& c = b.Cab;
  auto& S = b.Scene;
  auto& o = left ? S.LSleepA : S.RSleepA;
  const double height = left ? t.SLH : t.SRH;
  const double rise = left ? t.SLR : t.SRR;
  if (!t.Kick || height == 0 || rise != 0) {
    Hide(o);
    return;
  }
  auto& sleeper = left ? S.LSleep : S.RSleep;
  const double kick = Dp(S.TKickA);
  SetW(o, t.Hk);
  const bool shortForm = On(c.Milling[MillingItem::Corner90Mate]) && On(c.Milling[left ? 5 : 3]);
  if (shortForm) {
    SetH(o, Ht(sleeper) + kick);
    SetX(o, kick / 2 + PosX(sleeper) - t.SBI);
  } else {
    SetH(o, Ht(sleeper) + kick + t.SBI);
    SetX(o, kick / 2 + PosX(sleeper) - t.SBI / 2);
  }
  SetY(o, -t.H / 2);
  SetZ(o, PosZ(left ? S.LSide : S.RSide));
  Show(o);
}

// Blind panel of a 90-degree corner cabinet, in the face plane at the blind end.
void SizeBPanel(TBoxBuild& b, int) {
  const TTerms t = Terms(b);
  const TCabinetRecord& c = b.Cab;
  auto& S = b.Scene;
  auto& o = S.BPanel;
  const bool left = On(c.Milling[MillingItem::Corner90Left]), right = On(c.Milling[MillingItem::Corner90Right]);
  if (!(left || right) || On(c.Milling[MillingItem::Corner90Mate])) {
    Hide(o);
    return;
  }
  double s = 0;
  if (t.FFT == 0) {
    if (right)
      s = Dp(S.RSide) + t.SR;
    else if (left)
      s = Dp(S.LSide) + t.SL;
    SetW(o, t.BCD - s);
    SetH(o, t.H - t.K - c.thk[Category::CabinetTop] - c.thk[Category::CabinetBottom]);
    SetY(o, (c.thk[Category::CabinetBottom] - c.thk[Category::CabinetTop]) / 2);
  } else {
    SetW(o, t.BCD);
    SetH(o, t.H - t.K);
    SetY(o, 0);
  }
  const double d = Dp(o);
  SetX(o, t.FD / 2 - d / 2);
  if (left) SetZ(o, t.W / 2 - t.BCD / 2 - s / 2);
  if (right) SetZ(o, -(t.W / 2 - t.BCD / 2 - s / 2));  // right wins when both are on
  SetVisible(o, d != 0);
}

}  // namespace

const std::array<TBoxProcedure, 8> kBaseProcedures = {{
    {"SizeTKickA", SizeTKickA, 0},
    {"SizeTKickB", SizeTKickB, 0},
    {"SizeTKickC", SizeTKickC, 0},
    {"SizeRSleep", SizeSleeper, 0},
    {"SizeLSleep", SizeSleeper, 1},
    {"SizeRSleepA", SizeSleeperFiller, 0},
    {"SizeLSleepA", SizeSleeperFiller, 1},
    {"SizeBPanel", SizeBPanel, 0},
}};

void SizeBase(TBoxBuild& build) {
  for (const TBoxProcedure& p : kBaseProcedures) p.Run(build, p.Member);
}

}  // namespace trevona
