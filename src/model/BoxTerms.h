/*
 * Gathers the record dimensions, layout offsets and switch bytes that a box procedure reads into
 * one flat `TTerms` value, so each formula uses short names. `Terms` builds that value afresh from
 * a `TBoxBuild`. It holds copies, so it shows the record and layout only as they stood when it was
 * called. A procedure that reads layout fields changed by an earlier procedure must therefore call
 * it again.
 */
#pragma once
// The record values, switches and layout offsets that the box procedures
// read, under the short names of their formulas.
#include "model/BoxBuilder.h"

namespace trevona::box {

struct TTerms {
  // Record dimensions.
  double H, W, Hk, TD, BCD, OB, OT;
  // Layout offsets.
  double K, FD, FFT, TOS, TIS, SR, SL, SB, SBN, RST, LST, RFS, RFR, LFS, LFR;
  double BFS, BFR, RB, BT, BOS, BI, BTC, BTT, BD, BRR, FBT, CRO, NRT, CFD, BCR, BCL;
  double KIR, KIL, KER, KEL, SBI, SBT, SSB, SLH, SRH, SLR, SRR, CKW, CKS;
  // Switches.
  bool FaceFrame;     // FaceFrameFlag
  bool Back;          // Parts[PartsItem::CabinetBack]
  bool BackInside;    // Parts[PartsItem::CabinetBack] and Milling[MillingItem::BackInside]
  bool BackOnSides;   // Parts[PartsItem::CabinetBack] without Milling[MillingItem::BackInside]
  bool InsideSwitch;  // Milling[MillingItem::BackInside] alone (the base does not test Parts[PartsItem::CabinetBack])
  bool Top;           // Parts[PartsItem::CabinetTop]
  bool Kick;          // Parts[PartsItem::Toekick]
  bool Detached;      // Milling[MillingItem::ToekickDetached]
  bool Island;        // Milling[MillingItem::ToekickIsland]
  bool Corner45;      // Milling[MillingItem::Corner45]
  bool RaisedBack;    // Parts[PartsItem::RaisedCabinetBack]
};

inline bool On(std::uint8_t b) { return b == 1; }  // a switch is on only when it holds 1

inline TTerms Terms(const TBoxBuild& b) {
  const TCabinetRecord& c = b.Cab;
  const TCabinetLayout& L = b.Layout;
  // Starts value-initialised, and every field is then assigned below from the build.
  TTerms t{};
  t.H = c.dims[Dim::CabinetHeight];
  t.W = c.dims[Dim::CabinetWidth];
  t.Hk = c.dims[Dim::ToekickHeight];
  t.TD = c.dims[Dim::ToekickDepth];
  t.BCD = c.dims[Dim::BlindCornerDepth];
  t.OB = c.dims[Dim::OffsetCabinetBottom];
  t.OT = c.dims[Dim::OffsetTopCarcass];
  t.K = L.KickAllowance;
  t.FD = L.FaceDepth;
  t.FFT = L.FaceFrameThickness;
  t.TOS = L.TopOnSidesThickness;
  t.TIS = L.TopInSidesDepth;
  t.SR = L.ScribeRight;
  t.SL = L.ScribeLeft;
  t.SB = L.ScribeBack;
  t.SBN = L.ScribeBackNoRabbet;
  t.RST = L.RightSideThickness;
  t.LST = L.LeftSideThickness;
  t.RFS = L.RightSideFrameStiles;
  t.RFR = L.RightSideFrameRails;
  t.LFS = L.LeftSideFrameStiles;
  t.LFR = L.LeftSideFrameRails;
  t.BFS = L.BackFrameStiles;
  t.BFR = L.BackFrameRails;
  // Stays a double holding the layout's 1.0 or 0, as the carcass offsets set it, so formulas can
  // use it as a factor.
  t.RB = L.RaisedBackFlag;
  t.BT = L.BackThickness;
  t.BOS = L.BackOnSidesThickness;
  t.BI = L.BackInset;
  t.BTC = L.BackThicknessForCarcass;
  t.BTT = L.BackThicknessForTop;
  t.BD = L.BackDado;
  t.BRR = L.BottomRailRise;
  t.FBT = L.FramedBottomThickness;
  t.CRO = L.CarcassRailOffset;
  t.NRT = L.NailerRailThickness;
  t.CFD = L.CornerFaceDiagonal;
  t.BCR = L.BlindCornerRight;
  t.BCL = L.BlindCornerLeft;
  t.KIR = L.KickInsetRight;
  t.KIL = L.KickInsetLeft;
  t.KER = L.KickEndRight;
  t.KEL = L.KickEndLeft;
  t.SBI = L.SleeperBackInset;
  t.SBT = L.SleeperBackThickness;
  t.SSB = L.SleeperScribeBack;
  t.SLH = L.SleeperLeftHeight;
  t.SRH = L.SleeperRightHeight;
  t.SLR = L.SleeperLeftScribeRise;
  t.SRR = L.SleeperRightScribeRise;
  t.CKW = L.Corner45KickWidth;
  t.CKS = L.Corner45KickSetback;
  // The face-frame switch counts any nonzero byte as on, while every other switch goes through
  // `On` and needs exactly 1. A byte of 2 sets `FaceFrame` but leaves, say, `Kick` false.
  t.FaceFrame = b.FaceFrameFlag != 0;
  t.Back = On(c.Parts[PartsItem::CabinetBack]);
  t.InsideSwitch = On(c.Milling[MillingItem::BackInside]);
  // `BackInside` and `BackOnSides` are exclusive placements of one back, and with no back both are
  // false. `InsideSwitch` still reports the milling byte by itself for the base formulas.
  t.BackInside = t.Back && t.InsideSwitch;
  t.BackOnSides = t.Back && !t.InsideSwitch;
  t.Top = On(c.Parts[PartsItem::CabinetTop]);
  t.Kick = On(c.Parts[PartsItem::Toekick]);
  t.Detached = On(c.Milling[MillingItem::ToekickDetached]);
  t.Island = On(c.Milling[MillingItem::ToekickIsland]);
  t.Corner45 = On(c.Milling[MillingItem::Corner45]);
  t.RaisedBack = On(c.Parts[PartsItem::RaisedCabinetBack]);
  return t;
}

}  // namespace trevona::box
