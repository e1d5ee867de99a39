/*
 * Keeps one replaceable clock function in a function-local static. InputClockMs calls it when it
 * is set, otherwise steady_clock in milliseconds.
 */
#include "platform/InputClock.h"

#include <chrono>
#include <utility>

namespace trevona {

namespace {
std::function<std::int64_t()>& Clock() {
  static std::function<std::int64_t()> clock;
  return clock;
}
}  // namespace

std::int64_t InputClockMs() {
  if (const auto& clock = Clock()) return clock();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::function<std::int64_t()> SetInputClock(std::function<std::int64_t()> clock) {
  // Returns the previous function, so a test can put it back.
  return std::exchange(Clock(), std::move(clock));
}

}  // namespace trevona
