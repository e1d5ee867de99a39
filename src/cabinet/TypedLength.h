#pragma once
// The longest length the program's input window takes: eight digits in its
// decimal box. A length read from a file at or beyond it was never typed,
// and would turn into an infinity where the drawing stores it in a float.

namespace trevona {

inline constexpr double LongestTypedLength = 1e8;

}  // namespace trevona
