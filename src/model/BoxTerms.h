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
  bool Back;          // Parts[0] Cabinet Back
  bool BackInside;    // Parts[0] and Milling[0]
  bool BackOnSides;   // Parts[0] without Milling[0]
  bool InsideSwitch;  // Milling[0] alone (the base does not test Parts[0])
  bool Top;           // Parts[1] Cabinet Top
  bool Kick;          // Parts[70] Toekick
  bool Detached;      // Milling[38] Toekick Detached
  bool Island;        // Milling[40] Toekick Island
  bool Corner45;      // Milling[2]
  bool RaisedBack;    // Parts[64]
};

inline bool On(std::uint8_t b) { return b == 1; }  // a switch is on only when it holds 1

inline TTerms Terms(const TBoxBuild& b) {
  const TCabinetRecord& c = b.Cab;
  const TCabinetLayout& L = b.Layout;
  TTerms t{};
  t.H = c.dims[0];
  t.W = c.dims[1];
  t.Hk = c.dims[3];
  t.TD = c.dims[4];
  t.BCD = c.dims[9];
  t.OB = c.dims[47];
  t.OT = c.dims[53];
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
  t.FaceFrame = b.FaceFrameFlag != 0;
  t.Back = On(c.Parts[0]);
  t.InsideSwitch = On(c.Milling[0]);
  t.BackInside = t.Back && t.InsideSwitch;
  t.BackOnSides = t.Back && !t.InsideSwitch;
  t.Top = On(c.Parts[1]);
  t.Kick = On(c.Parts[70]);
  t.Detached = On(c.Milling[38]);
  t.Island = On(c.Milling[40]);
  t.Corner45 = On(c.Milling[2]);
  t.RaisedBack = On(c.Parts[64]);
  return t;
}

}  // namespace trevona::box
