#pragma once
// What a length may be. No shop ever needs a single length past 100 m: not a
// cabinet, a sheet, a room nor a distance in it. 100 m is 3937 in. and, at
// the program's 0.03937 in. to the millimetre, 100000 mm exactly, so the
// same bound reads as a whole number in every unit mode. A length read from
// a file past it was never typed, and one typed past it (a billion
// millimetres is some 39 million inches) would only ever be a slip of the
// keys.
//
// Every length a file or the input window hands the program is judged here,
// whatever unit it was typed in, so that the window never takes what a
// reader would refuse, and the readers of cabinets, projects and rooms say
// the same words about the same value.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Files.h"
#include "platform/NumberText.h"

namespace trevona {

inline constexpr double LongestTypedLength = 3937.0;

enum class TLengthFault {
  None,
  NotANumber,
  Negative,  // below 0 (-0 is 0)
  TooShort,  // nearer 0 than a double holds in full: a denormal, which no part can be cut to
  TooLong,   // beyond LongestTypedLength, infinity included
};

inline TLengthFault LengthFault(double v) {
  if (std::isnan(v)) return TLengthFault::NotANumber;
  if (v < 0) return TLengthFault::Negative;
  // The bound itself is a length, also where it comes back from millimetres
  // a hair above: what the model keeps of a length (its float) decides.
  if (v > LongestTypedLength && SnappedLength(v) > LongestTypedLength) return TLengthFault::TooLong;
  if (v != 0 && !std::isnormal(v)) return TLengthFault::TooShort;
  return TLengthFault::None;
}

inline bool IsLength(double v) { return LengthFault(v) == TLengthFault::None; }

// A number as a message about a file names it: a value that is none in
// words ("not a number", "infinity", "minus infinity"), never as the bytes
// of a number a person could take for a typing slip ("nan", "inf").
inline std::string NumberInWords(double v) {
  if (std::isnan(v)) return "not a number";
  if (std::isinf(v)) return v > 0 ? "infinity" : "minus infinity";
  return FormatNumber(v);
}

// A stock sheet's width or length as the material lists and the sheet list
// hold it: a length above 0. Nothing for any other text, so that the
// estimate, the nesting and the "Size" tab take the same sheets.
inline std::optional<double> SheetSizeOf(std::string_view text) {
  const std::optional<double> v = ParseFiniteNumber(text);
  if (!v || !(*v > 0) || !IsLength(*v)) return std::nullopt;
  return v;
}

// The end of a reader's message about a value that is no length, after the
// value's name: "is not a number", "is -30, which is no length: a length is
// never negative", "is 1e+09, longer than 3937 inch, the longest length the
// program takes". Empty for a length.
std::string NoLengthText(double v);

}  // namespace trevona
