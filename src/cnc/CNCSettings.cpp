/*
 * Loads and saves the three-line CNCSettings.inf file (router bit size, kerf, nest save folder)
 * into a TDXF, and checks CNC values the user enters. ReadCNCSettings parses the first two lines
 * in a locale-independent way and runs each through CheckCncValue; a refused value leaves the TDXF
 * field unchanged and adds to a message naming it. BuildSheetSelect rereads the settings, then
 * rebuilds the sheet list from parallel material, width and length lists. OverCutFromText
 * validates the over-cut entry on its own fixed range.
 */
#include "cnc/CNCSettings.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/Files.h"
#include "platform/NumberText.h"

namespace trevona {

namespace fs = std::filesystem;

namespace {

// A point whatever the user's locale (strtod would take a decimal comma).
bool ReadNumber(std::string_view text, double& out) {
  // When parsing fails, out is left untouched.
  const std::optional<double> v = ParseFiniteNumber(text);
  if (!v) return false;
  out = *v;
  return true;
}

}  // namespace

std::string ReadCNCSettings(const fs::path& dataFolder, TDXF& dxf) {
  const fs::path path = dataFolder / "CNCSettings.inf";
  const auto lines = ReadTextList(path);
  if (!lines) return "CNCSettings.inf could not be read; the router bit, kerf and nest folder keep their values.";
  std::string kept, why;
  int refusedCount = 0;
  // Each refusal names its setting and the line it read, once.
  auto take = [&](std::size_t line, TCncValue which, const char* name, const char* setting, double& into) {
    double v = 0;
    std::string refused;
    if (line >= lines->size())
      refused = std::string("There is no line ") + std::to_string(line + 1) + " for the " + setting + ".";
    else if (!ReadNumber((*lines)[line], v))
      refused = std::string("The ") + setting + " on line " + std::to_string(line + 1) + ", \"" +
                ShownText((*lines)[line]) + "\", is not a number.";
    else
      refused = CheckCncValue(which, v);
    if (refused.empty()) {
      into = v;
      return;
    }
    ++refusedCount;
    kept += kept.empty() ? " " : ", ";
    kept += name;
    why += " " + refused;
  };
  take(0, TCncValue::BitDiameter, "router bit", "router bit size", dxf.BitDiameter);
  take(1, TCncValue::Kerf, "kerf", "kerf", dxf.Kerf);
  // The folder line is taken unchecked; when it is absent, NestSavePath keeps its old value.
  if (lines->size() > 2) dxf.NestSavePath = (*lines)[2];
  if (kept.empty()) return {};
  return "CNCSettings.inf holds no usable value for:" + kept +
         (refusedCount > 1 ? "; the values before are kept." : "; the value before is kept.") + why;
}

std::string WriteCNCSettings(const fs::path& dataFolder, const TDXF& dxf) {
  const FileResult r =
      WriteTextList(dataFolder / "CNCSettings.inf", {FloatText(dxf.BitDiameter), FloatText(dxf.Kerf), dxf.NestSavePath});
  // A failed write returns the error text from the file helper; success gives an empty string.
  return r ? std::string() : r.Error;
}

std::string BuildSheetSelect(const fs::path& dataFolder, TDXF& dxf, const TSelectedSheets& sheets) {
  // The settings message is returned, but the sheet list is rebuilt whatever it says.
  std::string message = ReadCNCSettings(dataFolder, dxf);
  dxf.SheetSelect.clear();
  dxf.SetDefaultSheet(sheets.DefaultWidth, sheets.DefaultLength);
  for (std::size_t i = 0; i < sheets.Materials.size(); ++i)
    dxf.SheetSelect.push_back(sheets.Materials[i] + "," + (i < sheets.Widths.size() ? sheets.Widths[i] : "") + "," +
                              (i < sheets.Lengths.size() ? sheets.Lengths[i] : ""));
  return message;
}

std::string CheckCncValue(TCncValue which, double inches) {
  // NaN and infinity are refused before any per-value check.
  if (!std::isfinite(inches)) return "The value is not a number.";
  switch (which) {
    // Above 10 in. no router cuts: such a value is a typing slip, and the
    // nesting would blame the parts for it.
    case TCncValue::HoleSpacing:
      return inches <= 0 ? "The hole spacing must be above 0." : inches > 10 ? "The hole spacing cannot be above 10 in." : "";
    case TCncValue::HoleDiameter:
      return inches > 0 ? "" : "The hole diameter must be above 0.";
    case TCncValue::BitDiameter:
      return inches < 0 ? "The router bit size cannot be below 0." : inches > 10 ? "The router bit size cannot be above 10 in." : "";
    case TCncValue::Kerf:
      return inches < 0 ? "The kerf cannot be below 0." : inches > 10 ? "The kerf cannot be above 10 in." : "";
    // HoleFront, HoleBack, HoleDepth and EndPoint accept any finite value.
    default:
      return {};
  }
}

TOverCut OverCutFromText(const std::string& text, double current) {
  constexpr const char* kRange = "Value must be in the 0.000 to 0.035 range.";
  double v = 0;
  // Unreadable text keeps current; out-of-range text resets to 0.025. Example: "0.05" gives
  // {0.025, kRange}, and "0.02" gives {0.02, ""}.
  if (!ReadNumber(text, v)) return {current, kRange};
  if (v < 0 || v > 0.035) return {0.025, kRange};
  return {v, {}};
}

}  // namespace trevona
