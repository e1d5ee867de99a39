#pragma once
// Named fuzz entry points for the readers of the program's files. Each entry
// point takes the bytes of one file, puts them where the program reads that
// file, runs the reader and what follows it in the program (a full rebuild,
// a save and a read back), and checks that nothing was lost on the way.
//
// The seeded mutation test runs every entry point on mutations of its seed;
// the libFuzzer build (TREVONA_LIBFUZZER) runs the same entry points on
// libFuzzer's inputs. A later reader adds itself with one TFuzzRegistration
// in a *Targets.cpp file of this folder.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace trevona::fuzz {

// Where the fields of a record lie, so that mutations hit them the way a
// damaged or hand-edited file would.
struct TFuzzLayout {
  struct TRange {
    std::size_t Offset, Count;  // Count items from Offset
  };
  struct TText {
    std::size_t Offset, Capacity;  // length byte at Offset, then Capacity bytes
  };
  std::vector<TRange> Doubles;  // 8-byte numbers
  std::vector<TRange> Bytes;    // counts and switches
  std::vector<std::size_t> Int32s;
  std::vector<TText> Texts;
  // A text file of lines (lists, settings, drawings): mutations also cut,
  // double and swap lines and put odd numbers, names and separators in them.
  bool Lines = false;
};

struct TFuzzTarget {
  std::string Name;
  std::function<std::string()> Seed;  // a valid file
  TFuzzLayout Layout;
  std::function<void(std::string_view bytes)> Run;
  // Cases of the seeded mutation test when the entry point runs much more
  // than a reader (a whole project run); 0: the test's usual count.
  int SeededCases = 0;
};

std::vector<TFuzzTarget>& FuzzTargets();
const TFuzzTarget* FindFuzzTarget(std::string_view name);

struct TFuzzRegistration {
  explicit TFuzzRegistration(TFuzzTarget target) { FuzzTargets().push_back(std::move(target)); }
};

// What a run found wrong. The mutation test turns it into a test failure;
// the libFuzzer build aborts so that libFuzzer keeps the input.
void SetFuzzFailureHandler(std::function<void(const std::string&)> handler);
void FuzzCheck(bool ok, const std::string& what);

// One mutation of `bytes` as a damaged file would show it: a wrong size, a
// special number, a count or switch out of range, a text with separators,
// "..", line breaks or NUL, or a few random bytes.
std::string Mutate(const TFuzzLayout& layout, std::string bytes, std::mt19937& rng);

// Removes the data folders the entry points work in (made on first use).
void ShutDownFuzzWorld();
// What ShutDownFuzzWorld runs: each world adds the removal of its folder.
void OnFuzzShutDown(std::function<void()> shutDown);

// Several files in one input: the parts between separator bytes (0x1E), as
// many as `count`; a part left out is nothing (the caller keeps its file).
inline constexpr char kPartSeparator = '\x1e';
std::vector<std::optional<std::string>> SplitParts(std::string_view bytes, std::size_t count);
std::string JoinParts(const std::vector<std::string>& parts);

}  // namespace trevona::fuzz
