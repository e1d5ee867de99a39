#pragma once
// The cabinet box: the carcass (sides, scribe stiles, raised side and back
// frames, bottom, top, corner-45 top and bottom, backs, nailers, carcass
// rails) and the base (toe kicks, sleepers, kick fillers, blind panel).
//
// One procedure per part object, no arguments besides the build context:
// each tests its gate, hides its object when the gate fails (the object keeps
// the sizes and position of the last rebuild that showed it), or else sets
// the sizes, then the position coordinates, then shows the object. Later
// procedures read what earlier ones set, so they run in table order.
#include <array>
#include <cstdint>
#include <string_view>

#include "cabinet/CabinetRecord.h"
#include "model/CabinetLayout.h"

namespace trevona {

struct TCabinetScene;
class TCabinetRebuild;

// What survives from one rebuild to the next inside the base procedures.
struct TBoxBuildState {
  // Set to half the toe-kick depth by the front kick of a mated corner-90
  // cabinet and kept otherwise; the notch filler on the kick reads it.
  double KickEndShift = 0;
};

struct TBoxBuild {
  const TCabinetRecord& Cab;
  const std::uint8_t& FaceFrameFlag;  // 1 face frame, 0 frameless (set by the thickness pass)
  TCabinetLayout& Layout;
  TCabinetScene& Scene;
  TBoxBuildState& State;
};

// A part procedure: its name, the routine that walks its family, and which
// member of the family it sizes.
struct TBoxProcedure {
  std::string_view Name;
  void (*Run)(TBoxBuild&, int member);
  int Member;
};

// The carcass procedures in rebuild order (SizeRSide .. SizeRCarc).
extern const std::array<TBoxProcedure, 30> kCarcassProcedures;
// The base procedures in rebuild order (SizeTKickA .. SizeBPanel). The front
// kick sizes its notch filler NTKick itself.
extern const std::array<TBoxProcedure, 8> kBaseProcedures;

void SizeCarcass(TBoxBuild& build);
void SizeBase(TBoxBuild& build);

// Runs one procedure by its name (without the class prefix), for tests and
// for callers that name a single part; false when no procedure has the name.
bool RunBoxProcedure(TBoxBuild& build, std::string_view name);

// Plugs every carcass and base procedure into its slot of the rebuild.
// `build` and what it refers to must live as long as the rebuild does.
// False when the rebuild lacks a slot for one of them.
bool PlugBoxProcedures(TCabinetRebuild& rebuild, TBoxBuild& build);

}  // namespace trevona
