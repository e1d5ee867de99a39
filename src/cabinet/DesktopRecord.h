#pragma once
// Desktop.inf: the display preferences, 136 bytes.
#include <cstdint>
#include <string>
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

// Bounds of the settings the "Up" and "Down" commands step through.
constexpr int kLineGapMin = 30, kLineGapMax = 150, kLineGapStep = 10;
constexpr int kPrintZoomMin = 1, kPrintZoomMax = 10;
constexpr double kTextSize3DMin = 0.8, kTextSize3DMax = 1.5;
// The largest point size the font dialog takes.
constexpr int kLargestFontSize = 512;

// The 3D text size, text spacing, print zoom, the cut-list font sizes and
// the unit switches read from a file, brought into the bounds their commands
// keep. A text size that is no number, or a font size below 1, cannot be
// brought anywhere: the result then names the field and its value ("3D text
// size is not a number"), and is empty when the record was usable. What was
// brought goes to `brought`, as the message about "Desktop.inf" lists it
// ("its print zoom is -7, taken as 1 (1 to 10); ..."), empty when nothing.
std::string BringDesktopIntoRange(TDesktopRecord& record, std::string* brought = nullptr);

// What is wrong with the skin index, as the message about "Desktop.inf" goes
// on after "its skin index": below 0, or past the skins ("*.tbf") of
// `dataFolder`. Empty when it is usable.
std::string SkinIndexFault(const TDesktopRecord& record, const fs::path& dataFolder);

// What is wrong with the arrow picture the record names, as the message
// about "Desktop.inf" goes on after "its arrow picture": a name that is no
// picture file name, or one not in `dataFolder`. Empty when it is usable.
std::string ArrowPictureFault(const TDesktopRecord& record, const fs::path& dataFolder);

}  // namespace trevona
