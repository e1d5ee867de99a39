#pragma once
// The CNC part drawings. A plain class, never shown: it holds the values the
// part emitters and the drawings share (one copy each) and draws every part's
// cut-out outline into the part file DXF1 has open.
//
// Drawing plane: X along the part's length (0..L), Y along its width (0..W),
// Z 0, inches. Every outline is one closed "CutOut" polyline cut through the
// part's thickness plus OverBore.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cnc/DXF.h"
#include "cnc/MillingPositions.h"
#include "cnc/PartGeometry.h"
#include "cabinet/CabinetRecord.h"
#include "cabinet/Fraction.h"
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

// Every machining routine a part emitter calls after the outline, by name.
enum class TMillRoutine : std::uint8_t {
  MillLeftSide,
  MillRightSide,
  MillDividerALeftFace,
  MillDividerARightFace,
  MillDividerBLeftFace,
  MillDividerBRightFace,
  MillTop,
  MillBottom,
  MillPartitionA,
  MillPartitionB,
  MillPartitionC,
  DrawSlideHolesLeftSide,
  DrawSlideHolesRightSide,
  DrawSlideHolesDividerALeftFace,
  DrawSlideHolesDividerARightFace,
  DrawSlideHolesDividerBLeftFace,
  DrawSlideHolesDividerBRightFace,
  DrawSlideHolesDrawerDivider1LeftFace,
  DrawSlideHolesDrawerDivider1RightFace,
  DrawSlideHolesDrawerDivider2LeftFace,
  DrawSlideHolesDrawerDivider2RightFace,
  MillTopRail,
  MillBottomRail,
  MillLeftStile,
  MillRightStile,
  MillLeftSideTopRail,
  MillLeftSideBottomRail,
  MillLeftSideLeftStile,
  MillLeftSideRightStile,
  MillRightSideTopRail,
  MillRightSideBottomRail,
  MillRightSideLeftStile,
  MillRightSideRightStile,
  DrawToekickEndRabbets,
  DrawBottomHalfDado,
  Count
};
std::string_view MillRoutineName(TMillRoutine routine);

// The order of the two holes of a pair. FW: faces whose front edge is
// Y = W. F0Rows: faces whose front edge is Y = 0, line boring and shelf
// pins (back hole first). F0Slides: the same faces, slide holes.
enum class THolePair : std::uint8_t { FW, F0Rows, F0Slides };
// What a hole pair is for, to say which holes a part lost.
enum class THoleUse : std::uint8_t { LineBoring, ShelfPins, Slides };

// One cross-dado routine of the carcass panels, as data. A dado runs from
// the back edge to the front edge at every non-zero position of its row.
struct TCrossDadoRoutine {
  enum class TTable : std::uint8_t { Shelf, Partition, TopBottom, Divider, DrawerDivider };
  // x0/x1 from the position: U from the centre line, Dn down the right
  // side, Rt/Rb the right side's top and bottom dados; Half: the bottom's
  // half dado (Hl on the left side, Hr on the right) replaces U or Rb.
  enum class TXRule : std::uint8_t { U, Dn, Rt, Rb };
  enum class TYRule : std::uint8_t { FW, F0 };
  std::string_view Name;
  int Option;           // Milling byte that switches it on
  TTable Table;
  int Row;              // face or row of the table; -1: the right side's face by the section count
  int First, Count;     // entries of the row
  int Category;         // the carried part's thickness
  TXRule X;
  bool FromLeftEnd;     // c = p (top, bottom, partitions) instead of c = L - p
  TYRule Y;
  int DepthItem;        // Dimensions item
  bool HalfBottom;      // Hl/Hr while "Bottom %50 Dado" is on
  THolePair Pins;       // shelf routines: the pin pair with "Shelves Adjustable"
};
const std::array<TCrossDadoRoutine, 22>& CrossDadoRoutines();
const TCrossDadoRoutine* FindCrossDado(std::string_view name);

// The features of the raised side-frame members.
enum class TFrameFeature : std::uint8_t {
  RightFramePartitionDados,
  LeftFramePartitionDados,
  RightFrontStileShelfDados,
  RightRearStileShelfDados,
  LeftFrontStileShelfDados,
  LeftRearStileShelfDados,
  RightFrontStileTopDado,
  RightRearStileTopDado,
  LeftFrontStileTopDado,
  LeftRearStileTopDado,
  RightFrontStileTopRabbet,
  RightRearStileTopRabbet,
  LeftFrontStileTopRabbet,
  LeftRearStileTopRabbet,
  RightFrontStileBottomDado,
  RightRearStileBottomDado,
  LeftFrontStileBottomDado,
  LeftRearStileBottomDado,
  LeftRearStileBackRabbet,
  RightRearStileBackRabbet,
  LeftRearStileBackDado,
  RightRearStileBackDado,
  LeftTopRailTopDado,
  RightTopRailTopDado,
  LeftTopRailTopRabbet,
  RightTopRailTopRabbet,
  LeftBottomRailBottomDado,
  RightBottomRailBottomDado,
};
std::string_view FrameFeatureName(TFrameFeature feature);

// A side-frame member: its dispatcher, its side, whether it is the front
// stile, and its features in calling order.
struct TSideFrameMember {
  TMillRoutine Dispatcher;
  bool RightFrame;
  bool FrontStile;
  bool Stile;
  std::vector<TFrameFeature> Features;
};
const std::array<TSideFrameMember, 8>& SideFrameMembers();

// The rebuild's line-boring values into the CNC output, unconverted.
void SetLineBoring(TDXF& dxf, const TLineBoring& values);

class TDXFForm;
// Ends the DXF run (TDXF::EndRun: the parts list written, what is left of
// the previous run's output deleted), then answers what the run could not
// do, in one text for its owner to show once (empty: nothing): the part
// files that were not written, then what the drawings of `form` (if any)
// left out, whose messages are taken.
std::string EndRunAndTakeProblems(TDXF& dxf, TDXFForm* form);
// The question after a run's nesting ("See Nest" or "Continue"): the run's
// folders of files made, or, when any file the run set out to make is not
// on disk (TDXF::FilesNotWritten), how many are missing and the first few,
// and where the run stopped writing, if it did.
std::string NestedRunQuestion(const TDXF& dxf);
// The warning after a nesting whose sheets were not all written (none:
// empty): how many, and the first. The warning before the nesting
// (EndRunAndTakeProblems) counted the files missing then; the closing
// question (NestedRunQuestion) counts both.
std::string NestedSheetProblems(const TDXF& dxf);
// Where a run stopped writing (TDXF::StoppedAt), shown as `at`, and why.
std::string StoppedWritingText(const TDXF& dxf, const std::string& at);
// What a run that another copy of the program turned away (TDXF::StartRun
// false) tells: the copy holds DXF files in the output folder, left as it
// was, and the run can be made once that copy is closed.
std::string FolderInUseMessage(const TDXF& dxf);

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
  double SideKickNotchDepth = 0;
  double ToekickNotchDepth = 0;
  TDividerNotches DividerNotches;
  // Where a dado or rabbet starts short of X = 0 (or Y = 0), on the edge it
  // always runs out of; the machining routines set it before they draw.
  double MillStartOffset = 0;
  double MillEndOffset = 0;    // added to OutlineStep.Depth at the blind-capable end
  std::int32_t DrawerDividerSection = 1;  // 1-3, the drawer divider being drawn
  // The line-boring rows of the last line-boring routine.
  struct THoleRow {
    std::array<double, 4> Positions{};
    int Count = 0;
    double Start = 0, End = 0;
  };
  std::array<THoleRow, 2> HoleRows;

  // Where the carried parts of this run lie; not owned. None: no part.
  const TMillingPositions* Positions = nullptr;
  // Width of the face frame's bottom rail as the rebuild left it.
  double BottomRailWidth = 0;
  // Problems the drawings met this run, each said once; the run's owner
  // shows and clears them.
  std::vector<std::string> Messages;
  // Lengths in those messages; none: inch fractions to 1/32.
  std::function<std::string(double)> LengthText;
  // The unit mode of LengthText, for the finer texts of two lengths that
  // it shows alike; none: inch fractions.
  std::function<TUnitMode()> LengthUnits;
  // The part file being drawn, by the name the cut list gives its part
  // ("Left Side(s) A1"); empty: none named. Opening a file names it and
  // forgets the last file's outline.
  std::string PartName;
  void BeginPart(std::string name);

  // --- Machining ---
  void Mill(TMillRoutine routine);
  void MachiningSetUp();
  void DrawCrossDados(const TCrossDadoRoutine& routine);
  // A pair at X = x; `position` is the carried part's distance from the
  // panel's top (for the message when the pair does not fit the part).
  void DrawHolePair(double x, THolePair order, THoleUse use = THoleUse::ShelfPins, double position = 0);
  void ComputeHoleRowSpan();
  void LineBore(int face, bool rightSide, THolePair order);
  void DrawSlideHoles(std::span<const double> positions, bool rightSide, THolePair order);
  void DrawFrameFeature(TFrameFeature feature);
  void MillSideFrame(const TSideFrameMember& member);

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
  // `reach`: how far the outline runs along X (the part's length, or its
  // width for the corner shape, which the nesting takes as a square). An
  // outline that is not a simple polygon filling reach x W is drawn as that
  // plain rectangle instead.
  void WriteOutline(const TPlanePoint* points, int count, double reach);
  template <int N>
  void WriteOutline(const TPlanePoint (&points)[N]) {
    WriteOutline(points, N, Part->Length);
  }
  double HalfBit() const;
  // Left out, and said, when it would leave the part by more than half a bit.
  void WriteCut(std::string_view layer, double depth, const TPlanePoint (&corners)[4], std::string_view what = {});
  void DrawDrawerBottomGroove();
  bool PartsOn(int index) const;
  bool MillingOn(int index) const;
  // Whether the side runs down to the floor beside the toe kick (its outline
  // then carries the kick notch): an attached kick, or on a detached base the
  // filler named after the other side.
  bool SideReachesFloor(bool left) const;
  void WriteHole(double x, double y);
  // One hole of a pair at X = x, `offset` from the front edge, which is the
  // edge Y = W when `frontAtW`, else Y = 0 (`second`: the Second Hole
  // Position), drawn only when it lies wholly on the part.
  void PlaceHole(double x, double offset, bool frontAtW, bool second, THoleUse use, double position);
  std::span<const TPlanePoint> Outline();  // the open file's outline, or the plain L x W
  // Every length of a run's messages is in the user's unit mode and names
  // it, the hole positions of the Machining page too: one box, one unit.
  TUnitMode Units() const;
  std::string Number(double inches) const;  // the length's text alone
  std::string Length(double inches) const;  // "12 1/2 inch", "318 mm"
  // Two lengths a message compares, each at a precision where they differ
  // when they are not equal: the mode's texts, else its finer step, else
  // more decimals; each names the unit.
  std::pair<std::string, std::string> Compared(double a, double b) const;
  std::string Named() const;  // the cabinet's name before a message, when there is one
  std::string PartWord() const;
  std::vector<TPlanePoint> Outline_;
  std::array<TPlanePoint, 4> Plain_{};
  void Say(const std::string& message);
  int RightSideFace() const;
  const TMillingPositions& Placed() const;  // the positions, or none
  std::span<const double> Row(const TCrossDadoRoutine& routine) const;
  void ShelfStep(int face, bool rightSide, THolePair order, std::string_view shelfRoutine);
  void BackCuts(TMillRoutine part);
  void FaceFrameMember(TMillRoutine member);
  void ToekickEndRabbets();
  void BottomHalfDado();
};

}  // namespace trevona
