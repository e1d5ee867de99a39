#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace trevona::fuzz {

std::vector<TFuzzTarget>& FuzzTargets() {
  static std::vector<TFuzzTarget> targets;
  return targets;
}

const TFuzzTarget* FindFuzzTarget(std::string_view name) {
  for (const TFuzzTarget& t : FuzzTargets())
    if (t.Name == name) return &t;
  return nullptr;
}

namespace {
std::function<void(const std::string&)>& FailureHandler() {
  static std::function<void(const std::string&)> handler = [](const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
  };
  return handler;
}

template <typename T>
void Put(std::string& bytes, std::size_t offset, T value) {
  if (offset + sizeof value <= bytes.size()) std::memcpy(bytes.data() + offset, &value, sizeof value);
}

template <typename T>
const T& Pick(const std::vector<T>& v, std::mt19937& rng) {
  return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)];
}
}  // namespace

void SetFuzzFailureHandler(std::function<void(const std::string&)> handler) { FailureHandler() = std::move(handler); }

void FuzzCheck(bool ok, const std::string& what) {
  if (!ok) FailureHandler()(what);
}

std::string Mutate(const TFuzzLayout& layout, std::string bytes, std::mt19937& rng) {
  auto below = [&](std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  static const std::vector<double> kSpecialDoubles = {
      std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::infinity(),  -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::max(),       std::numeric_limits<double>::lowest(),
      std::numeric_limits<double>::denorm_min(), -0.0, 0.0, -1.0, 1e-300, 1e300, -1e9, 4096.0};
  static const std::vector<std::uint8_t> kSpecialBytes = {0, 1, 2, 3, 4, 5, 6, 9, 50, 0x7f, 0x80, 0xfe, 0xff};
  static const std::vector<std::int32_t> kSpecialInts = {std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::int32_t>::max(), -1, 0, 1, 4, 5,
                                                         25, 26, 255, 65536};
  static const std::vector<std::string> kSpecialTexts = {"", "..", "../../escaped", "a/b", "a\\b", "C:x", ".",
                                                         "Oak\r\nMaple", "\n", std::string("Oak\0Ash", 7),
                                                         std::string(1, '\0'), "Red Oak.k3D", "\x80\x81\xff"};

  const int kinds = 7;
  const int steps = 1 + static_cast<int>(below(3));
  for (int s = 0; s < steps; ++s) {
    switch (below(kinds)) {
      case 0: {  // a wrong size: cut, grown or empty
        const std::size_t choice = below(4);
        if (choice == 0) bytes.clear();
        else if (choice == 1) bytes.resize(below(bytes.size() + 1));
        else if (choice == 2) bytes.resize(bytes.size() + 1 + below(16), static_cast<char>(below(256)));
        else if (!bytes.empty()) bytes.pop_back();
        break;
      }
      case 1:
        if (!layout.Doubles.empty()) {
          const auto& r = Pick(layout.Doubles, rng);
          Put(bytes, r.Offset + 8 * below(r.Count), Pick(kSpecialDoubles, rng));
        }
        break;
      case 2:
        if (!layout.Bytes.empty()) {
          const auto& r = Pick(layout.Bytes, rng);
          Put(bytes, r.Offset + below(r.Count), Pick(kSpecialBytes, rng));
        }
        break;
      case 3:
        if (!layout.Int32s.empty()) Put(bytes, Pick(layout.Int32s, rng), Pick(kSpecialInts, rng));
        break;
      case 4:
        if (!layout.Texts.empty()) {
          const auto& t = Pick(layout.Texts, rng);
          const std::string& text = Pick(kSpecialTexts, rng);
          const std::size_t n = std::min(text.size(), t.Capacity);
          if (t.Offset + 1 + t.Capacity <= bytes.size()) {
            // Sometimes a length byte beyond the capacity.
            bytes[t.Offset] = static_cast<char>(below(5) == 0 ? 255 : n);
            std::memcpy(bytes.data() + t.Offset + 1, text.data(), n);
          }
        }
        break;
      default:  // a few random bytes anywhere
        for (std::size_t k = 1 + below(4); k > 0 && !bytes.empty(); --k)
          bytes[below(bytes.size())] = static_cast<char>(below(256));
        break;
    }
  }
  return bytes;
}

}  // namespace trevona::fuzz
