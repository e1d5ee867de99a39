#pragma once
// The clock a window measures a person's first moments with it on: how long
// a window has stood when a click or key reaches it, in milliseconds. The
// machine's steady clock; a test puts a clock of its own in its place, one
// that moves only as the test says, so that what a window takes never
// depends on how fast the machine runs.
#include <cstdint>
#include <functional>

namespace trevona {

// Now, in milliseconds, on the clock in place.
std::int64_t InputClockMs();

// Puts `clock` in place of the steady clock (empty: the steady clock
// again); answers the one it replaces.
std::function<std::int64_t()> SetInputClock(std::function<std::int64_t()> clock);

}  // namespace trevona
