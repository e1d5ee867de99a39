#pragma once
// The door families of the cut list. Frame members (top and bottom rails,
// left and right stiles) are one member table over the 33 door positions
// and read their cubes; door sizes, door panels and the mid rails and mid
// stiles of divided doors list one row per door area and measure the door
// the model builds (its outline, panel opening and mid-member division), so
// the list and the 3D model always describe one door.
#include <array>
#include <cstdint>
#include <vector>

#include "cutlist/PartEmitter.h"

namespace trevona {

struct TCabinetRecord;

// Door panels (PullPanelAPL..CPL, DrPanelA..CP), the frame members
// (DrTRail1A .. DrRStile5CP) and the nine door sizes (DoorSizeAPL ..
// DoorSizeCP).
const std::vector<TPartDescriptor>& DoorPartMembers();

// Entries of the mid-member counts: rails of the lower doors A-C (0-2), of
// the partition-area doors (3-5), stiles likewise (6-8, 9-11), rails and
// stiles of the doors over the pull-outs (12-14, 15-17).
enum class TDoorArea : std::uint8_t { Lower, Upper, PullOut };
int DoorMidEntry(TDoorArea area, int section, bool stiles);

// Pieces per area: without the grid N - 1 of each kind per door; with
// "Raised Door Multi Panels" the through kind N - 1 per door and the
// short kind N (N - 1) per door. Every entry is written at every call.
void CalcDoorMidCounts(const TCabinetRecord& cabinet, std::array<std::int32_t, 18>& counts);

// The mid rails and mid stiles of the divided doors, area by area: lower
// doors A, B, C, then the partition areas, then the doors over the
// pull-outs; rails before stiles in each section.
void EmitDoorMidParts(TEmitContext& context);
// Those of one area of section `section` (0-2) alone.
void EmitDoorMidPartsOf(TEmitContext& context, TDoorArea area, int section);
// The first door of an area in kDoorRows.
int FirstDoorOf(TDoorArea area, int section);

}  // namespace trevona
