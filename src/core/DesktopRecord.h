/*
 * Fixes the byte layout of the display preferences record: each field sits at the offset noted
 * beside it, and the two checks below hold the size at 136 and the type trivially copyable, so it
 * can be copied byte for byte.
 */
#pragma once
// Desktop.inf: the display preferences, 136 bytes.
#include <cstdint>
#include <type_traits>

#include "platform/FixedText.h"
#include "platform/Files.h"

namespace trevona {

struct TDesktopRecord {
  std::int32_t TextSpacing;      // 0
  std::int32_t ViewerFontSize;   // 4
  std::int32_t PrintFontSize;    // 8
  std::int32_t PrintZoom;        // 12
  double TextSize3D;             // 16
  std::uint8_t Reserved[4];      // 24
  std::int32_t SkinIndex;        // 28
  TFixedText<100> ArrowTexture;  // 32
  std::uint8_t FractionsOn;      // 133
  std::uint8_t LowResolution;    // 134: 1 = steps of 1/16, 0 = steps of 1/32
  std::uint8_t DecimalsOn;       // 135
};
static_assert(sizeof(TDesktopRecord) == 136);
static_assert(std::is_trivially_copyable_v<TDesktopRecord>);

}  // namespace trevona
