#pragma once
// The drawers: for each of the 21 drawer positions (lower drawers 1-4 of
// sections A, B, C and partition-area drawers 1-3 of AP, BP, CP) ten part
// procedures size, place and show or hide the drawer's face, box front,
// back, left side, right side, bottom and the four members of a raised
// face's frame.
//
// The lower faces also run the drawer stack of their section: each slot
// takes its own fixed opening height or, when banked, the section's equal
// share, and leaves the slot in the layout's working fields
// (DrawerSlotHeight, DrawerStackTop, DrawerStackPrev, DrawerOpeningHeight)
// for the box, bottom and frame procedures of the same drawer that run
// right after it. Every procedure tests its gate first; a failing gate only
// hides the object, which keeps the sizes and position of its last showing.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cabinet/CabinetRecord.h"
#include "model/CabinetLayout.h"
#include "model/PartProcedures.h"

namespace trevona {

class TCabinetRebuild;

// The drawers work on the same inputs of one rebuild as the face frame.
using TDrawerBuild = TPartContext;

// The face-frame member whose -Z edge is the left edge of a drawer's slot.
enum class TSlotLeft : std::uint8_t { LStile, MullionA, MullionB, DwMull1, DwMull2 };

// One drawer position: where its slot is and which record bytes gate it.
struct TDrawerPosition {
  std::string_view Suffix;  // "1A" .. "4C", "1AP" .. "3CP"
  int N;                    // drawer number in its area, from 1
  int Section;              // 0, 1, 2 for A, B, C (also for AP, BP, CP)
  bool Upper;               // a partition-area drawer
  int BoxItem;              // Parts item "Drawer Box .."
  int FaceItem;             // Parts item "Drawer Face .."
  int OpeningDim;           // dims item "Opening/Drawer .." (lower drawers), else -1
  int OpeningMullion;       // 0 MullionA, 1 MullionB: its CubeHeight gives the opening top
  TSlotLeft Left;
  int Index;                // index in the scene's drawer families
};

// The ten procedures of a drawer, in their call order.
enum class TDrawerMember : std::uint8_t { Face, Front, Back, LSide, RSide, Bott, TFRail, BFRail, RFStile, LFStile };
constexpr int kDrawerMemberCount = 10;
constexpr std::array<std::string_view, kDrawerMemberCount> kDrawerMemberWords = {
    "Face", "Front", "Back", "LSide", "RSide", "Bott", "TFRail", "BFRail", "RFStile", "LFStile"};

// The 21 positions in rebuild order: AP1-AP3, BP1-BP3, CP1-CP3, then
// A1-A4, B1-B4, C1-C4.
std::span<const TDrawerPosition> DrawerPositions();
// The position of a suffix such as "2B" or "3CP"; null when there is none.
const TDrawerPosition* FindDrawerPosition(std::string_view suffix);

// One procedure: member m of drawer position p.
void SizeDrawerMember(TDrawerBuild& build, const TDrawerPosition& p, TDrawerMember m);
// The ten procedures of one drawer, then all 21 drawers in rebuild order.
void SizeDrawer(TDrawerBuild& build, const TDrawerPosition& p);
void SizeDrawers(TDrawerBuild& build);

// Names of the 210 procedures in call order ("SizeFace1AP" .. "SizeLFStile4C").
std::span<const std::string> DrawerProcedureNames();
// Runs one procedure by its name; false when no drawer procedure has it.
bool RunDrawerProcedure(TDrawerBuild& build, std::string_view name);
// Plugs every drawer procedure into its slot of the rebuild. `build` and
// what it refers to must live as long as the rebuild does. False when the
// rebuild lacks a slot for one of them.
bool PlugDrawerProcedures(TCabinetRebuild& rebuild, TDrawerBuild& build);

}  // namespace trevona
