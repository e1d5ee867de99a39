/*
 * Makes, repairs and reads a wood's fixed 1688-byte build record: defaults for a wood with no
 * file, a clamp for build choices read from one, and raised-part thicknesses from its divisors.
 */
#include "cabinet/WoodBuildRecord.h"

#include <cmath>
#include <cstring>

#include "cabinet/TypedLength.h"

namespace trevona {

TWoodBuildRecord DefaultWoodBuild(std::string_view woodUtf8) {
  TWoodBuildRecord r;
  std::memset(&r, 0, sizeof r);
  for (auto& t : r.DoorBuild) t.SetRaw("");
  for (auto& t : r.DrawerBuild) t.SetRaw("");
  r.DoorBuild[0].Set(woodUtf8);
  r.DrawerBuild[0].Set(woodUtf8);
  for (int c = 0; c < 22; ++c) r.CategoryMaterial[c].Set(woodUtf8);
  for (double& d : r.RaisedDivisors) d = kDefaultRaisedDivisor;
  r.DoorBuildChoice = 0;
  r.DrawerBuildChoice = 0;
  return r;
}

bool ClampWoodBuildRecord(TWoodBuildRecord& record) {
  bool changed = false;
  // Example: a stored choice of 6 or -1 becomes 0, so later code that indexes the six build slots
  // by it stays inside the array.
  for (std::int32_t* choice : {&record.DoorBuildChoice, &record.DrawerBuildChoice}) {
    if (*choice < 0 || *choice >= kBuildSlotCount) {
      *choice = 0;
      changed = true;
    }
  }
  return changed;
}

std::optional<double> RaisedPanelThickness(double frame, double divisor) {
  if (!std::isfinite(divisor) || !(divisor > 0.0)) return std::nullopt;
  // A divisor near 0 from a damaged file gives a thickness no input could;
  // it would reach the model as an infinity.
  double t = frame / divisor;
  if (!std::isfinite(t) || LengthFault(std::fabs(t)) == TLengthFault::TooLong) return std::nullopt;
  return t;
}

}  // namespace trevona
