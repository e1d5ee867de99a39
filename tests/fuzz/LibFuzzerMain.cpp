// libFuzzer driver for the reader entry points (built with TREVONA_LIBFUZZER).
// The first input byte picks the entry point, the rest is the file; with
// TREVONA_FUZZ_TARGET set, the whole input goes to that entry point. The
// mutator mostly applies the entry point's own record-aware mutations, so
// that inputs keep the record size often enough to reach the builders.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "FuzzTargets.h"

using namespace trevona::fuzz;

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

const TFuzzTarget* ForcedTarget() {
  static const TFuzzTarget* target = [] {
    const char* name = std::getenv("TREVONA_FUZZ_TARGET");
    return name ? FindFuzzTarget(name) : nullptr;
  }();
  return target;
}

void ShutDown() { ShutDownFuzzWorld(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    std::atexit(ShutDown);
    return true;
  }();
  (void)once;
  const auto& targets = FuzzTargets();
  if (targets.empty()) return 0;
  if (const TFuzzTarget* forced = ForcedTarget()) {
    forced->Run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
  }
  if (size == 0) return 0;
  targets[data[0] % targets.size()].Run(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  const auto& targets = FuzzTargets();
  if (targets.empty() || maxSize < 2) return LLVMFuzzerMutate(data, size, maxSize);
  std::mt19937 rng(seed);
  const TFuzzTarget* forced = ForcedTarget();
  const std::size_t head = forced ? 0 : 1;
  const std::size_t which = forced ? 0 : (size > 0 ? data[0] % targets.size() : rng() % targets.size());
  const TFuzzTarget& target = forced ? *forced : targets[which];
  std::string body(reinterpret_cast<const char*>(data) + std::min(head, size), reinterpret_cast<const char*>(data) + size);
  if (body.empty() || rng() % 8 == 0) body = target.Seed();
  if (rng() % 4 == 0) {
    std::vector<uint8_t> buffer(maxSize);
    std::memcpy(buffer.data(), body.data(), std::min(body.size(), maxSize));
    const size_t n = LLVMFuzzerMutate(buffer.data(), std::min(body.size(), maxSize), maxSize - head);
    body.assign(reinterpret_cast<const char*>(buffer.data()), n);
  } else {
    body = Mutate(target.Layout, std::move(body), rng);
  }
  if (body.size() + head > maxSize) body.resize(maxSize - head);
  if (head) data[0] = static_cast<uint8_t>(which);
  std::memcpy(data + head, body.data(), body.size());
  return body.size() + head;
}
