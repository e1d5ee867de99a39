#pragma once
// The build record of one wood ("Wood/<name>.kbl"), 1688 bytes.
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "platform/FixedText.h"
#include "platform/Files.h"

namespace trevona {

namespace RaisedDivisor {
constexpr int DrawerFace = 0;
constexpr int DoorPanel = 1;
constexpr int Back = 2;
constexpr int LeftSide = 3;
constexpr int RightSide = 4;
}  // namespace RaisedDivisor

struct TWoodBuildRecord {
  TFixedText<25> DoorBuild[6];       // 0
  TFixedText<25> DrawerBuild[6];     // 156
  TFixedText<25> CategoryMaterial[51];  // 312: index = material category 0-21
  std::uint8_t Padding[2];           // 1638
  double RaisedDivisors[5];          // 1640
  std::int32_t DoorBuildChoice;      // 1680
  std::int32_t DrawerBuildChoice;    // 1684
};
static_assert(sizeof(TWoodBuildRecord) == 1688);
static_assert(std::is_trivially_copyable_v<TWoodBuildRecord>);

constexpr int kBuildSlotCount = 6;
// A 3/4 in. frame around a 5/8 in. raised panel.
constexpr double kDefaultRaisedDivisor = 1.2;

// The build record of a wood that has no build file yet: every category, the
// first door-build and the first drawer-build slot of that wood, both chosen,
// and the usual raised-panel divisors.
TWoodBuildRecord DefaultWoodBuild(std::string_view woodUtf8);

// Brings the build choices read from a file into the slots 0-5. Returns true
// when anything was changed.
bool ClampWoodBuildRecord(TWoodBuildRecord& record);

// Thickness of a raised part made from a frame of thickness `frame`. A
// divisor that is 0, negative or not a number gives no thickness, and the
// caller keeps the thickness it had.
std::optional<double> RaisedPanelThickness(double frame, double divisor);

}  // namespace trevona
