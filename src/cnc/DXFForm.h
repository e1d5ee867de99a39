#pragma once
// The CNC part drawings. A plain class, never shown: it holds the values the
// part emitters and the drawings share (one copy each) and draws every part's
// cut-out outline into the part file DXF1 has open.
//
// Drawing plane: X along the part's length (0..L), Y along its width (0..W),
// Z 0, inches. Every outline is one closed "CutOut" polyline cut through the
// part's thickness plus OverBore.
#include <cstdint>

#include "cnc/DXF.h"
#include "core/CabinetRecord.h"
#include "model/CabinetLayout.h"

namespace trevona {

// A relief step: Length along X, Depth (plus half the bit) along Y.
struct TOutlineStep {
  double Depth = 0;
  double Length = 0;
};

// Notch sizes of the divider outline.
struct TDividerNotches {
  double FrontRailLength = 0;
  double BackRailLength = 0;
  double BottomNailerLength = 0;
  double BottomNailerThickness = 0;
  double RailWidth = 0;
  double NailerThickness = 0;
  double NailerLength = 0;
};

// Indexes of the record's option bytes the drawings read.
namespace DrawingOption {
constexpr int PartsCarcassRail = 2;
constexpr int PartsNailers = 56;
constexpr int PartsRaisedLeftSide = 65;
constexpr int PartsRaisedRightSide = 66;
constexpr int PartsToekick = 70;
constexpr int MillingNotchDividers = 24;
constexpr int MillingScribeBack = 34;
constexpr int MillingToekickDetached = 38;
constexpr int MillingSleeperLeft = 41;
constexpr int MillingSleeperRight = 42;
constexpr int DimToekickDepth = 4;
constexpr int DimNailerWidth = 37;
constexpr int DimRailCarcassWidth = 46;
constexpr int CategoryNailers = 5;
constexpr int CategoryRailCarcass = 9;
}  // namespace DrawingOption

// The rebuild's line-boring values into the CNC output, unconverted.
void SetLineBoring(TDXF& dxf, const TLineBoring& values);

class TDXFForm {
 public:
  TDXFForm() = default;

  // What the drawings read; not owned. Set once by the owner.
  const TCabinetRecord* Cabinet = nullptr;
  const TCabinetLayout* Layout = nullptr;
  const std::uint8_t* FaceFrameFlag = nullptr;
  const TWoodDims* Part = nullptr;  // the current part
  TDXF* DXF1 = nullptr;
  void Attach(const TCabinetRecord& cabinet, const TCabinetLayout& layout, const std::uint8_t& faceFrameFlag,
              const TWoodDims& part, TDXF& dxf) {
    Cabinet = &cabinet;
    Layout = &layout;
    FaceFrameFlag = &faceFrameFlag;
    Part = &part;
    DXF1 = &dxf;
  }

  // --- Values shared with the emitters and the machining, 0 at start ---
  TOutlineStep OutlineStep;
  TOutlineStep OutlineEndStep;
  std::uint8_t DividerNotchMode = 0;  // 1: full divider, 0: drawer divider
  std::uint8_t DrawerDividerSection = 0;  // 1-3 for the drawer dividers of A-C
  double SideKickNotchDepth = 0;
  double ToekickNotchDepth = 0;
  TDividerNotches DividerNotches;
  // Where a dado or rabbet starts short of X = 0 (or Y = 0); the machining
  // routines set it before they draw.
  double MillStartOffset = 0;

  // --- Outline writers ---
  void DrawOutline();
  void DrawTopOutline();
  void DrawCornerOutline();
  void DrawLeftSideKickOutline();
  void DrawRightSideKickOutline();
  void DrawToekickNotchedOutline();
  void DrawDividerOutline();

  // --- Deciding routines ---
  void OutlineLeftSide();
  void OutlineRightSide();
  void OutlineLeftSideWithKick();
  void OutlineRightSideWithKick();
  void OutlineToekickA();
  void DrawNotchedDividerOutline();

  // --- Drawer-box machining (after the outline, before the label) ---
  // The groove that holds the drawer bottom, each under its Milling switch.
  void DrawDrawerFrontDado();
  void DrawDrawerBackDado();
  void DrawDrawerSideBottomDado();
  // The rabbets at both ends of a side that take the front and the back.
  void DrawDrawerLeftSideEndRabbets();
  void DrawDrawerRightSideEndRabbets();
  // A side's groove, then its end rabbets; left and right come out alike.
  void MillDrawerLeftSide();
  void MillDrawerRightSide();

 private:
  struct TPoint {
    double X, Y;
  };
  void WriteOutline(const TPoint* points, int count);
  template <int N>
  void WriteOutline(const TPoint (&points)[N]) {
    WriteOutline(points, N);
  }
  double HalfBit() const;
  void WriteCut(const char* layer, double depth, const TPoint (&corners)[4]);
  void DrawDrawerBottomGroove();
  bool PartsOn(int index) const;
  bool MillingOn(int index) const;
};

}  // namespace trevona
