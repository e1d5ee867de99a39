#pragma once
// What a length may be. The longest length the program's input window takes
// is eight digits in its decimal box; a length read from a file at or beyond
// it was never typed, and would turn into an infinity where the drawing
// stores it in a float.
//
// Every length a file or the input window hands the program is judged here,
// so that the window never takes what a reader would refuse, and the readers
// of cabinets, projects and rooms say the same words about the same value.
#include <cmath>
#include <string>

namespace trevona {

inline constexpr double LongestTypedLength = 1e8;

enum class TLengthFault {
  None,
  NotANumber,
  Negative,  // below 0 (-0 is 0)
  TooShort,  // nearer 0 than a double holds in full: a denormal, which no part can be cut to
  TooLong,   // at or beyond LongestTypedLength, infinity included
};

inline TLengthFault LengthFault(double v) {
  if (std::isnan(v)) return TLengthFault::NotANumber;
  if (v < 0) return TLengthFault::Negative;
  if (v >= LongestTypedLength) return TLengthFault::TooLong;
  if (v != 0 && !std::isnormal(v)) return TLengthFault::TooShort;
  return TLengthFault::None;
}

inline bool IsLength(double v) { return LengthFault(v) == TLengthFault::None; }

// The end of a reader's message about a value that is no length, after the
// value's name: "is not a number", "is -30, which is no length: a length is
// never negative", "is 1e+09, longer than any length the program takes".
// Empty for a length.
std::string NoLengthText(double v);

}  // namespace trevona
