#pragma once
// The derived geometry of the current cabinet: joinery allowances, carcass
// offsets, face and section widths, opening heights, door widths and the
// panel sizes of divided doors. Recomputed from the cabinet record at every
// rebuild; the part builders, cut lists, drawings and the room copy read it.
//
// Indexing: sections are 0, 1, 2 for A, B, C; drawer slots, upper drawers and
// drawer mullions are 0-based as well (slot k of the record is index k - 1).
// Lengths are inches. A value whose option is off is exactly 0.0, so readers
// add or subtract it without testing the option.
#include <cstdint>
#include <string_view>

#include "cabinet/CabinetRecord.h"
#include "platform/NumberText.h"

namespace trevona {

constexpr int kSections = 3;
constexpr int kLowerSlots = 4;
constexpr int kUpperDrawerSlots = 3;

// Bytes of TCabinetLayout::SectionFlags.
namespace SectionFlag {
constexpr int DividerAInterior = 0;
constexpr int DividerBInterior = 1;
constexpr int BesideDividerA = 2;
constexpr int BesideDividerB = 3;
constexpr int DrawerBoxesA = 4;
constexpr int DrawerBoxesLast = 5;
constexpr int DividerAWithBoxes = 6;
constexpr int DividerBWithBoxes = 7;
}  // namespace SectionFlag

// The six panel values of a door divided into NumberPanels panels, per section.
struct TDoorPanels {
  double InnerWidthShare[kSections] = {};
  double InnerHeightShare[kSections] = {};
  double PanelWidth[kSections] = {};
  double PanelHeight[kSections] = {};
  double HalfInnerWidth[kSections] = {};
  double HalfInnerHeight[kSections] = {};
};

// Line-boring values handed to the CNC output at every rebuild.
struct TLineBoring {
  double HoleRadius = 0;
  double HoleFront = 0;
  double HoleBack = 0;
  double HoleDepth = 0;
  double HoleSpacing = 0;
};

struct TCabinetLayout {
  // --- Joinery allowances ---
  double PartitionDado = 0, DrawerDividerDado = 0, DividerDado = 0, DividerTopDado = 0;
  double ShelfDado = 0, BottomDado = 0, TopDado = 0, TopOffset = 0, TopRabbet = 0;
  double BackDado = 0, BackRabbetFull = 0, BackRabbetHalf = 0, BackDadoNoTop = 0, BackRabbetNoTop = 0;
  double CarcassRailDado = 0, CarcassRailRabbet = 0, NailerRabbet = 0;
  double FaceFrameMortise = 0, FaceRabbet = 0, KickRabbetLeft = 0, KickRabbetRight = 0;
  double DrawerFrontDado = 0, DrawerBackDado = 0, DrawerSideDado = 0;
  double DrawerBoxRabbetEnds = 0, DrawerBoxRabbetSides = 0;
  double DrawerFaceTenon = 0, DrawerFacePanelGroove = 0, DrawerFaceSlack = 0;
  double DoorTenon = 0, DoorSlack = 0;
  double BackTenon = 0, BackPanelGroove = 0, BackSlack = 0;
  double LeftSideTenon = 0, LeftSidePanelGroove = 0, LeftSideSlack = 0;
  double RightSideTenon = 0, RightSidePanelGroove = 0, RightSideSlack = 0;

  // --- Carcass offsets ---
  double FaceFrameThickness = 0, FramedBottomThickness = 0;
  double BlindCornerLeft = 0, BlindCornerRight = 0, BlindShiftLeft = 0, BlindShiftRight = 0;
  double NailerRailThickness = 0, ShelfWidthTrim = 0, ShelfLengthTrim = 0;
  double SleeperRightScribeRise = 0, SleeperLeftScribeRise = 0, SideFaceRabbet = 0;
  double TopOnSidesThickness = 0, TopInSidesDepth = 0, TopRailThickness = 0;
  double KickAllowance = 0, BottomRailRise = 0, FaceOpeningHeight = 0;
  double ScribeLeft = 0, ScribeRight = 0, ScribeBack = 0, ScribeBackNoRabbet = 0;
  double InteriorScribeBack = 0, SleeperScribeBack = 0;
  double KickEndLeft = 0, KickEndRight = 0, KickInsetLeft = 0, KickInsetRight = 0;
  double DoorPanelShiftAcross = 0, DoorPanelShiftUp = 0;
  double DrawerFaceOverlayH = 0, DrawerFaceAllowanceW = 0, DrawerFaceAllowanceH = 0, DrawerFaceInsetDepth = 0;
  double DoorSizeAllowanceW = 0, DoorSizeAllowanceH = 0, DoorInsetDepth = 0;
  double DrawerFrameStiles = 0, DrawerFrameRails = 0;
  double DoorStileLeft = 0, DoorStileRight = 0, DoorRailTop = 0, DoorRailBottom = 0;
  double SleeperLeftHeight = 0, SleeperRightHeight = 0;
  double LeftSideFrameStiles = 0, LeftSideFrameRails = 0, RightSideFrameStiles = 0, RightSideFrameRails = 0;
  double BackFrameStiles = 0, BackFrameRails = 0, RaisedBackFlag = 0, BackThickness = 0;
  double LeftSideThickness = 0, RightSideThickness = 0;
  double BackOnSidesThickness = 0, SleeperBackThickness = 0;
  double BlindPanelThickness[kSections] = {};
  double BackInset = 0, BackThicknessForTop = 0, BackThicknessForCarcass = 0, SleeperBackInset = 0;
  double SideHalfHeight = 0, DividerHalfHeight = 0, TopHalfWidth = 0, BottomHalfWidth = 0;
  // The top ends of box dividers A and B as built, from which the positions
  // on their faces are measured: DividerHalfHeight, except where a corner-45
  // divider ends at the partition rail.
  double BoxDividerHalfHeight[2] = {};
  double CarcassRailOffset = 0;
  // CarcassRailOffset where the dividers end under the carcass rails (no
  // top); with a top they reach the top, whatever the rails' offset.
  double DividerRailOffset = 0;
  double DrawerBottomOffset = 0, DrawerBoxRaise = 0, DrawerFrontRaise = 0, DrawerBackRaise = 0;
  double DrawerBottomFrontTrim = 0, DrawerBottomBackTrim = 0, DrawerBottomSideTrim = 0, DrawerBottomEndTrim = 0;
  double LeftSideHoleFront = 0, LeftSideHoleBack = 0, RightSideHoleFront = 0, RightSideHoleBack = 0;
  double DoubleDoorSpace = 0;
  double CornerFaceDiagonal = 0, CornerKickDiagonal = 0, FaceDepth = 0;
  TLineBoring LineBoring;

  // --- Section contents ---
  std::uint8_t SectionFlags[8] = {};
  std::uint8_t ShelvesAllowed[kSections] = {};
  std::uint8_t Corner45ShelvesAllowed = 0;

  // --- Sections, openings and doors ---
  double FaceWidth = 0;
  double SectionWidth[kSections] = {};
  double MullionA = 0, MullionB = 0;
  double FaceScribeLeft = 0, FaceScribeRight = 0;
  double Corner45FaceSetback = 0, Corner45KickWidth = 0, Corner45KickSetback = 0;
  double UpperOpeningHeight[kSections] = {};
  std::uint8_t HasPartition[kSections] = {};
  double MidRailWidth[kSections][kLowerSlots] = {};
  std::uint8_t MidRailShown[kSections][kLowerSlots] = {};
  std::int32_t FirstPullOutSlot[kSections] = {};
  double PullOutDoorHeight[kSections] = {};
  double FullOpeningHeight = 0;
  double LowerOpeningHeight[kSections] = {};
  double LowerDoorCentre[kSections] = {};
  double DrawerAreaHeight[kSections] = {};
  double UpperDoorCentre[kSections] = {};
  std::int32_t FirstEqualOpening[kSections] = {};  // 1-based slot; 5 = none
  double EqualOpeningHeight[kSections] = {};
  // What lower slot k of the stack leaves of its area's height under its
  // own lower edge, and under the rail (or pull-out spacing) below it; less
  // than 0 where it reaches past the area's bottom. Slots the area does not
  // hold are 0.
  double RoomUnderSlot[kSections][kLowerSlots] = {};
  double RoomUnderRail[kSections][kLowerSlots] = {};
  double LowerDoorWidth[kSections] = {}, UpperDoorWidth[kSections] = {}, PullOutDoorWidth[kSections] = {};
  double DoorGap = 0;
  double UpperDrawerWidth[kSections][kUpperDrawerSlots] = {};
  double DrawerMullionPos[kSections][2] = {};
  double SectionCentre[kSections] = {};
  double PullOutDoorCentreY[kSections] = {};
  // Top of the door opening over the pull-outs (step 14); a section with four
  // ordinary drawers keeps the value of the previous rebuild.
  double PullOutDoorTop[kSections] = {};
  TDoorPanels LowerDoorPanels, UpperDoorPanels, PullOutDoorPanels;

  // --- Working fields written by the part procedures during a rebuild ---
  double DrawerOpeningHeight[kSections][kLowerSlots] = {};
  double DrawerSlotHeight = 0, DrawerStackTop = 0, DrawerStackPrev = 0;
  // Sizes of the corner-45 panels, [0] along the wall, [1] the depth. The
  // top and the bottom each keep their own pair (a top laid over the sides
  // is bigger than the box); the partition and the shelves share the inner one.
  double Corner45Diagonal[2] = {};
  double Corner45TopDiagonal[2] = {};
  double Corner45BottomDiagonal[2] = {};
  double PartitionLeftEnd[kSections] = {};
};

// What the layout needs besides the record.
struct TLayoutSettings {
  std::uint8_t FaceFrameFlag = 1;  // copy of Parts[kFaceFrameCabinetByte], set by the frameless widths rule
  int SectionCount = 1;            // sections shown, 1-3
};

// Sizes that the part-thickness pass has stored (single precision) on scene
// cubes before the layout runs. Read from the cubes in a rebuild; tests and the
// room designer take them from the record with SceneSizesFromRecord.
struct TLayoutSceneSizes {
  float LStileWidth = 0;      // dims[Dim::StileFaceLeftWidth]
  float MullionAWidth = 0;    // dims[Dim::MullionWidth]
  float MullionBWidth = 0;    // dims[Dim::MullionWidth]
  float BackATRailDepth = 0;  // thk[Category::CabinetBackFrame]
};
TLayoutSceneSizes SceneSizesFromRecord(const TCabinetRecord& r);

// Placed face-frame rails read by step 14: Y of the centre and vertical size.
struct TRailPlacement {
  float Y = 0;
  float Width = 0;
};
struct TPlacedRails {
  TRailPlacement TRail, BRail;
  TRailPlacement PRail[kSections];
  TRailPlacement MidRail[kSections][kLowerSlots];
};

// Frameless rule of the pull-out step: the record's Rail Mid Width follows the
// divider thickness (0 with inset drawers). Returns the width the layout uses;
// a face-frame cabinet keeps dims[Dim::RailMidWidth].
double EffectiveRailMidWidth(const TCabinetRecord& r, std::uint8_t faceFrameFlag);
// Writes that width back into the record (so the next save keeps it).
void ApplyFramelessRailMidWidth(TCabinetRecord& r, std::uint8_t faceFrameFlag);

// Steps 1 to 13. Counts of the record are brought into their ranges first, so
// a foreign record never divides by zero or indexes outside a table. Panel
// values of sections beyond settings.SectionCount and the working fields keep
// what `layout` held.
void ComputeCabinetLayout(const TCabinetRecord& r, const TLayoutSettings& settings,
                          const TLayoutSceneSizes& sizes, TCabinetLayout& layout);

// The single steps, in their order (ComputeCabinetLayout runs 1-13).
void ComputeJoineryAllowances(const TCabinetRecord& r, TCabinetLayout& L);
void ComputeCarcassOffsets(const TCabinetRecord& r, const TLayoutSettings& s,
                           const TLayoutSceneSizes& sizes, TCabinetLayout& L);
// Face depth of a corner-45 cabinet (also used by the room designer).
void ComputeCornerDepth(const TCabinetRecord& r, TCabinetLayout& L);
void ComputeSectionContents(const TCabinetRecord& r, const TLayoutSettings& s, TCabinetLayout& L);

// Step 14: the centre of the door opening over the pull-outs, from the rails
// the face frame has placed.
void ComputeLowerDoorTops(const TCabinetRecord& r, const TPlacedRails& rails, TCabinetLayout& L);

// True for a corner-45 cabinet whose face, as laid out, has no opening between
// its stiles, or stands at or behind the corner because the cabinet is no
// wider than its face depth. Nothing that hangs on such a face can be made.
bool Corner45FaceHasNoOpening(const TCabinetRecord& r, const TCabinetLayout& L);

// The least opening that is one: 1/16 in., the coarsest step a length is
// written in, so every opening that is made reads above 0 in every unit
// mode. What is left under it is a hair, such as a fill typed in millimetres
// leaves (647.7 mm is 25.49995 in. at 0.03937 in. to the millimetre).
inline constexpr double kLeastOpening = 1.0 / 16.0;

// How near 0 what a layout leaves may come and still be 0: the float step
// of the sizes it is worked out of (LengthTolerance of the face opening). A
// stack that fills its area exactly has room, in every unit.
inline double RoomTolerance(const TCabinetLayout& L) {
  return LengthTolerance(L.FullOpeningHeight > L.FaceWidth ? L.FullOpeningHeight : L.FaceWidth);
}

// The lower area of section s keeps an opening under its drawer slots. When
// the slots take all of its height, or all but less than the least opening,
// there is none: no door, door mullion or rail under the last slot is made
// for it.
inline bool LowerOpeningThere(const TCabinetLayout& L, int s) {
  return L.LowerOpeningHeight[s] > kLeastOpening - RoomTolerance(L);
}

// Lower slot k (1-4) of section s lies within its area, and so does the
// rail or spacing under it. Written so that a size that is not a number has
// no room.
inline bool LowerSlotHasRoom(const TCabinetLayout& L, int s, int k) {
  return L.RoomUnderSlot[s][k - 1] >= -RoomTolerance(L);
}
inline bool MidRailHasRoom(const TCabinetLayout& L, int s, int k) {
  return L.RoomUnderRail[s][k - 1] >= -RoomTolerance(L);
}

// The stack of a lower area of `drawers` slots asks for mid rail k (1-4)
// of section s: a rail under every slot but the last banked one, which
// reaches the bottom rail itself. Spacings between pull-outs are no rails.
inline bool MidRailAskedFor(const TCabinetLayout& L, int drawers, int s, int k) {
  if (drawers < k || L.MidRailShown[s][k - 1] == 0) return false;
  return drawers != k || L.FirstEqualOpening[s] > k;
}

// Mid rail k (1-4) of section s, whose lower area has `drawers` slots, is
// made: the stack asks for it and it has room in the area. The rail under
// the last slot closes the opening below it, and slots that fill the area
// leave no opening to close.
inline bool MidRailMade(const TCabinetLayout& L, int drawers, int s, int k) {
  if (!MidRailAskedFor(L, drawers, s, k) || !MidRailHasRoom(L, s, k)) return false;
  return drawers != k || LowerOpeningThere(L, s);
}

// Caption of the mullion label: "Mullions:" with a face frame, "Dividers:" without.
std::string_view MullionLabelText(const TCabinetLayout& L);

}  // namespace trevona
