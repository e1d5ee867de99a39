// Which objects of the box are shown: every row of the carcass and the base
// gate tables against many mixes of the switches they read.
#include <functional>
#include <random>
#include <vector>

#include "BoxRig.h"

namespace trevona::testing {
namespace {

using Gate = std::function<bool(const TCabinetRecord&)>;

// Pairs the name of an object in the built scene with a predicate that works out from the record
// alone whether that object should be shown. CheckGates compares the two after every build.
struct GateRow {
  const char* Object;
  Gate Shown;
};

// Any nonzero byte counts as on. The index must lie within Parts (for P) or Milling (for M).
bool P(const TCabinetRecord& r, int i) { return r.Parts[i] != 0; }
bool M(const TCabinetRecord& r, int i) { return r.Milling[i] != 0; }
// Reads the same byte that MixedCabinet randomises on its own, so frameless mixes come up about
// half the time.
bool FaceFrame(const TCabinetRecord& r) { return r.Parts[kFaceFrameCabinetByte] != 0; }
bool Detached(const TCabinetRecord& r) { return M(r, MillingItem::ToekickDetached); }
bool Corner45(const TCabinetRecord& r) { return M(r, MillingItem::Corner45); }

// A record with the switches of the box set at random. Scribes, blind
// corners and zero thicknesses come up often enough to reach every branch.
TCabinetRecord MixedCabinet(std::mt19937& rng) {
  // Fields that are not randomised below keep their template values, so only the listed switches
  // and thicknesses differ from one mix to the next.
  TCabinetRecord r = test::SymmetricBaseCabinet();
  // coin(p) is true when the draw mod 100 falls below p. For example, coin(15) is true for
  // remainders 0 to 14.
  auto coin = [&rng](int percent) { return int(rng() % 100) < percent; };
  // Each listed Parts byte becomes 0 or 1 with even odds, overwriting the template's value.
  for (int i : {0, 1, 2, 54, 56, 64, 65, 66, 70}) r.Parts[i] = coin(50);
  // Milling index 2 is switched on less often (25 percent) than the others (40 percent).
  for (int i : {0, 2, 3, 4, 5, 6, 7, 15, 25, 32, 34, 35, 36, 38, 39, 40, 41, 42, 69, 70})
    r.Milling[i] = coin(i == 2 ? 25 : 40);
  r.Parts[kFaceFrameCabinetByte] = coin(50);
  // A zero thickness is how a member is removed: the RSide, LSide, BPanel and sleeper gates all
  // test for a nonzero thickness. At 15 percent, about 60 of 400 mixes lack each one.
  if (coin(15)) r.thk[Category::CabinetSideLeft] = 0;  // no left side
  if (coin(15)) r.thk[Category::CabinetSideRight] = 0;  // no right side
  if (coin(15)) r.thk[Category::CabinetBlindPanel] = 0;  // no blind panel material
  if (coin(15)) r.thk[Category::CabinetToekick] = 0;  // no kick material
  // Rail Face Bottom Width = bottom thickness + Offset Cabinet Bottom gives a
  // sleeper scribe rise of 0; otherwise it is not 0.
  r.dims[Dim::OffsetCabinetBottom] = coin(50) ? 0.0 : 1.0;
  // The record is returned by value, so each mix is independent of the one before.
  return r;
}

// Takes any range of GateRow, so each test can pass its own table.
template <class Rows>
void CheckGates(const Rows& rows, int cabinets, unsigned seed) {
  // A fixed seed makes the sequence of mixes repeat on every run, so a failure reported as "in mix
  // k" can be reproduced.
  std::mt19937 rng(seed);
  // One rig serves every mix. A build that only ever turned objects on would leave them shown in a
  // later mix whose gate is false, and the check would catch it.
  BoxRig rig;
  for (int k = 0; k < cabinets; ++k) {
    rig.R = MixedCabinet(rng);
    rig.Build();
    // Each row is checked against the record the rig has just built from, not against a copy.
    for (const GateRow& row : rows)
      EXPECT_EQ(rig.Node(row.Object).Visible, row.Shown(rig.R))
          << row.Object << " in mix " << k;
  }
}

TEST(BoxGates, CarcassObjectsFollowTheirGates) {
  // For example, RScribeStile is expected only when the cabinet is frameless, ScribeRight is on
  // and Corner90Right is off.
  const std::vector<GateRow> rows = {
      {"RSide", [](auto& r) { return r.thk[Category::CabinetSideRight] != 0; }},
      {"LSide", [](auto& r) { return r.thk[Category::CabinetSideLeft] != 0; }},
      {"RScribeStile", [](auto& r) { return !FaceFrame(r) && M(r, MillingItem::ScribeRight) && !M(r, MillingItem::Corner90Right); }},
      {"LScribeStile", [](auto& r) { return !FaceFrame(r) && M(r, MillingItem::ScribeLeft) && !M(r, MillingItem::Corner90Left); }},
      {"RSideRStile", [](auto& r) { return Detached(r) && P(r, PartsItem::RaisedCabinetRightSide); }},
      {"RSideLStile", [](auto& r) { return Detached(r) && P(r, PartsItem::RaisedCabinetRightSide); }},
      {"RSideTRail", [](auto& r) { return Detached(r) && P(r, PartsItem::RaisedCabinetRightSide); }},
      {"RSideBRail", [](auto& r) { return Detached(r) && P(r, PartsItem::RaisedCabinetRightSide); }},
      {"LSideRStile", [](auto& r) { return Detached(r) && P(r, PartsItem::RaisedCabinetLeftSide); }},
      {"LSideLStile", [](auto& r) { return Detached(r) && P(r, PartsItem::RaisedCabinetLeftSide); }},
      {"LSideTRail", [](auto& r) { return Detached(r) && P(r, PartsItem::RaisedCabinetLeftSide); }},
      {"LSideBRail", [](auto& r) { return Detached(r) && P(r, PartsItem::RaisedCabinetLeftSide); }},
      {"CBott", [](auto& r) { return P(r, PartsItem::FaceBottomRail) && !Corner45(r); }},
      {"CXBott", [](auto& r) { return Corner45(r); }},
      {"CTop", [](auto& r) { return P(r, PartsItem::CabinetTop) && !Corner45(r); }},
      {"CXTop", [](auto& r) { return P(r, PartsItem::CabinetTop) && Corner45(r); }},
      {"CBackA", [](auto& r) { return P(r, PartsItem::CabinetBack); }},
      {"CBackB", [](auto& r) { return P(r, PartsItem::CabinetBack) && Corner45(r); }},
      {"NailerA", [](auto& r) { return P(r, PartsItem::Nailers); }},
      {"NailerB", [](auto& r) { return P(r, PartsItem::Nailers) && !M(r, MillingSwitch::OneNailer); }},
      {"BackARStile", [](auto& r) { return P(r, PartsItem::CabinetBack) && P(r, PartsItem::RaisedCabinetBack); }},
      {"BackALStile", [](auto& r) { return P(r, PartsItem::CabinetBack) && P(r, PartsItem::RaisedCabinetBack); }},
      {"BackATRail", [](auto& r) { return P(r, PartsItem::CabinetBack) && P(r, PartsItem::RaisedCabinetBack); }},
      {"BackABRail", [](auto& r) { return P(r, PartsItem::CabinetBack) && P(r, PartsItem::RaisedCabinetBack); }},
      {"BackBRStile", [](auto& r) { return P(r, PartsItem::CabinetBack) && P(r, PartsItem::RaisedCabinetBack) && Corner45(r); }},
      {"BackBLStile", [](auto& r) { return P(r, PartsItem::CabinetBack) && P(r, PartsItem::RaisedCabinetBack) && Corner45(r); }},
      {"BackBTRail", [](auto& r) { return P(r, PartsItem::CabinetBack) && P(r, PartsItem::RaisedCabinetBack) && Corner45(r); }},
      {"BackBBRail", [](auto& r) { return P(r, PartsItem::CabinetBack) && P(r, PartsItem::RaisedCabinetBack) && Corner45(r); }},
      {"FCarc", [](auto& r) { return P(r, PartsItem::CarcassRail); }},
      {"RCarc", [](auto& r) { return P(r, PartsItem::CarcassRail) && !M(r, MillingSwitch::OneCarcassRail); }},
  };
  // 400 random mixes from seed 2105.
  CheckGates(rows, 400, 2105);
}

TEST(BoxGates, BaseObjectsFollowTheirGates) {
  // The sleeper of a kick that is not detached is as thick as its side.
  auto sleeperThickness = [](const TCabinetRecord& r, bool left) {
    // With a detached kick the toe kick thickness decides. Otherwise the entry for the sleeper's
    // side does, so a zero side thickness hides that sleeper.
    return Detached(r) ? r.thk[Category::CabinetToekick] : r.thk[left ? 2 : 3];
  };
  // Sleeper scribe rise: Rail Face Bottom Width - bottom - Offset Cabinet Bottom.
  auto rise = [](const TCabinetRecord& r, int scribeSwitch) {
    // Zero unless the kick is detached and the given scribe switch is on. The fillers' gates
    // compare the result with exactly 0, so the subtraction must come out exactly zero for them to
    // show.
    return Detached(r) && M(r, scribeSwitch) ? r.dims[Dim::RailFaceBottomWidth] - r.thk[Category::CabinetBottom] - r.dims[Dim::OffsetCabinetBottom] : 0.0;
  };
  const std::vector<GateRow> rows = {
      {"TKickA", [](auto& r) { return P(r, PartsItem::Toekick); }},
      {"NTKick", [](auto& r) { return !Detached(r) && FaceFrame(r) && r.thk[Category::CabinetFaceFrame] != 0; }},
      {"TKickB", [](auto& r) { return P(r, PartsItem::Toekick) && Detached(r); }},
      {"TKickC", [](auto& r) { return P(r, PartsItem::Toekick) && Detached(r) && Corner45(r); }},
      {"RSleep", [&](auto& r) { return P(r, PartsItem::Toekick) && sleeperThickness(r, false) != 0; }},
      {"LSleep", [&](auto& r) { return P(r, PartsItem::Toekick) && sleeperThickness(r, true) != 0; }},
      // The fillers stand only on a toe kick (they take the sleeper's length).
      {"RSleepA", [&](auto& r) { return P(r, PartsItem::Toekick) && Detached(r) && M(r, MillingItem::ToekickSleeperLeft) && rise(r, 36) == 0; }},
      {"LSleepA", [&](auto& r) { return P(r, PartsItem::Toekick) && Detached(r) && M(r, MillingItem::ToekickSleeperRight) && rise(r, 35) == 0; }},
      {"BPanel", [](auto& r) { return (M(r, MillingItem::Corner90Right) || M(r, MillingItem::Corner90Left)) && !M(r, MillingItem::Corner90Mate) && r.thk[Category::CabinetBlindPanel] != 0; }},
  };
  // A different seed from the carcass test, so the two tables see different mixes.
  CheckGates(rows, 400, 2106);
}

}  // namespace
}  // namespace trevona::testing
