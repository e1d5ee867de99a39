#pragma once
// The CNC settings file "CNCSettings.inf" (router bit, saw kerf, the folder
// nests are saved to), the stock-sheet list of the nesting, and the checks of
// the CNC values the user enters.
#include <filesystem>
#include <string>
#include <vector>

#include "cnc/DXF.h"

namespace trevona {

// Reads the three lines into `dxf`. A missing file or a line that is not a
// usable value leaves that value as it was; the text says what was kept
// (empty when every line was read).
std::string ReadCNCSettings(const std::filesystem::path& dataFolder, TDXF& dxf);
// Writes the file whole (temporary file, then rename); the error text, or
// empty when it was written.
std::string WriteCNCSettings(const std::filesystem::path& dataFolder, const TDXF& dxf);

// The selected materials with their sheet sizes, in the material editor's
// order (parallel lists).
struct TSelectedSheets {
  std::vector<std::string> Materials;  // "Birch ply-0.75"
  std::vector<std::string> Widths;
  std::vector<std::string> Lengths;
  double DefaultWidth = 48;
  double DefaultLength = 96;
};
// Reads the settings, then rebuilds SheetSelect and the fallback sheet.
std::string BuildSheetSelect(const std::filesystem::path& dataFolder, TDXF& dxf, const TSelectedSheets& sheets);

// The CNC values a command edits.
enum class TCncValue { HoleDiameter, HoleFront, HoleBack, HoleDepth, HoleSpacing, EndPoint, BitDiameter, Kerf };
// Empty when `inches` may be stored, else the message that refuses it.
std::string CheckCncValue(TCncValue which, double inches);

// The over-cut window's text: the value to store and the message to show
// (empty when none).
struct TOverCut {
  double Value;
  std::string Message;
};
TOverCut OverCutFromText(const std::string& text, double current);

}  // namespace trevona
