/*
 * Lays out one wood's build record as a fixed 1688-byte block, with each field's byte offset noted
 * beside it. The asserts hold that size and keep the struct byte-copyable.
 */
#pragma once
// The build record of one wood ("Wood/<name>.kbl"), 1688 bytes.
#include <cstdint>
#include <type_traits>

#include "platform/FixedText.h"
#include "platform/Files.h"

namespace trevona {

namespace RaisedDivisor {
// Indexes into RaisedDivisors.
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
  // Brings the doubles to offset 1640, a multiple of 8.
  std::uint8_t Padding[2];           // 1638
  double RaisedDivisors[5];          // 1640
  std::int32_t DoorBuildChoice;      // 1680
  std::int32_t DrawerBuildChoice;    // 1684
};
static_assert(sizeof(TWoodBuildRecord) == 1688);
static_assert(std::is_trivially_copyable_v<TWoodBuildRecord>);

}  // namespace trevona
