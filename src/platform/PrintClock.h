#pragma once
// The clock every time limit on the print system is measured on: the
// machine's steady clock, moved on by whatever StepPrintClock has added.
// The program never steps it. A test of a print system that never answers
// steps it past the limit instead of sitting the limit out; each wait
// looks at the clock at least every kPrintClockLookMs.
#include <chrono>

namespace trevona {

using TPrintClock = std::chrono::steady_clock;

inline constexpr int kPrintClockLookMs = 20;

TPrintClock::time_point PrintClockNow();
void StepPrintClock(std::chrono::milliseconds by);

// Milliseconds from `from` to now on the print clock.
inline long long PrintClockSince(TPrintClock::time_point from) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(PrintClockNow() - from).count();
}

}  // namespace trevona
