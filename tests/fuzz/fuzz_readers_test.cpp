#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <random>

#if defined(__SANITIZE_ADDRESS__)
#define TREVONA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TREVONA_ASAN 1
#endif
#endif
#if defined(TREVONA_ASAN)
// AddressSanitizer's count of the bytes the program holds (GCC ships no
// header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>

#include <atomic>
#include <new>

// Without the sanitizer, the bytes the program holds are counted here, at
// every allocation and release, so the count is the program's and nothing
// of the allocator's: blocks it keeps cached for the next allocation (its
// per-thread cache), which a count of its arena takes for blocks in use,
// change it by nothing.
namespace {
std::atomic<long long> gHeldBytes{0};

void* Counted(void* p) {
  gHeldBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
  return p;
}

void Release(void* p) noexcept {
  if (!p) return;
  gHeldBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}

void* Allocate(std::size_t size, std::size_t alignment) {
  if (size == 0) size = 1;
  for (;;) {
    void* p = nullptr;
    if (alignment <= alignof(std::max_align_t))
      p = std::malloc(size);
    else if (posix_memalign(&p, alignment, size) != 0)
      p = nullptr;
    if (p) return Counted(p);
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* AllocateOrNull(std::size_t size, std::size_t alignment) noexcept {
  try {
    return Allocate(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

constexpr std::size_t kPlain = alignof(std::max_align_t);
}  // namespace

void* operator new(std::size_t n) { return Allocate(n, kPlain); }
void* operator new[](std::size_t n) { return Allocate(n, kPlain); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return AllocateOrNull(n, kPlain); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return AllocateOrNull(n, kPlain); }
void* operator new(std::size_t n, std::align_val_t a) { return Allocate(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return Allocate(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateOrNull(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateOrNull(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
#endif

#include "FuzzTargets.h"

namespace trevona::fuzz {
namespace {

// Cases per entry point; TREVONA_FUZZ_CASES asks for a longer run. An
// entry point that runs a whole project chain a case asks for fewer.
int CaseCount(const TFuzzTarget& target) {
  if (const char* n = std::getenv("TREVONA_FUZZ_CASES")) return std::max(1, std::atoi(n));
  return target.SeededCases > 0 ? target.SeededCases : 700;
}

// Every registered entry point runs: a reader added later needs no edit here.
std::vector<std::string> TargetNames() {
  std::vector<std::string> names;
  for (const TFuzzTarget& t : FuzzTargets()) names.push_back(t.Name);
  return names;
}

class FuzzReaders : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    SetFuzzFailureHandler([this](const std::string& what) {
      ADD_FAILURE() << what << " (case " << Case << ")";
      ++Failures;
    });
  }
  static void TearDownTestSuite() { ShutDownFuzzWorld(); }
  int Case = -1;
  int Failures = 0;
};

TEST_P(FuzzReaders, SeededMutationsReadRebuildAndSaveWithoutLoss) {
  const TFuzzTarget* target = FindFuzzTarget(GetParam());
  ASSERT_NE(target, nullptr);
  const std::string seed = target->Seed();
  ASSERT_FALSE(seed.empty()) << "no seed file";
  target->Run(seed);  // the unmutated file passes
  ASSERT_EQ(Failures, 0);
  // A fixed seed per entry point: every run makes the same cases, so a
  // failing case number points at the same file again.
  unsigned seedValue = 2166136261u;
  for (char c : target->Name) seedValue = (seedValue ^ static_cast<unsigned char>(c)) * 16777619u;
  std::mt19937 rng(seedValue);
  const int cases = CaseCount(*target);
  for (Case = 0; Case < cases && Failures < 5; ++Case) target->Run(Mutate(target->Layout, seed, rng));
}

// Bytes the program holds on the heap now: what a long fuzzing run would
// see grow when an entry point keeps something of every input.
long long HeapInUse() {
#if defined(TREVONA_ASAN)
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  return gHeldBytes.load(std::memory_order_relaxed);
#endif
}

// An entry point leaves the program's state as it found it: the same inputs
// run again leave the heap where they left it the first time, however often
// they run. A list that grows by every input (a cut list nothing clears)
// shows here long before a fuzzing run runs out of memory; a cache that
// fills once (pictures) does not.
TEST_P(FuzzReaders, RepeatedInputsLeaveTheHeapFlat) {
  const TFuzzTarget* target = FindFuzzTarget(GetParam());
  ASSERT_NE(target, nullptr);
  const std::string seed = target->Seed();
  const int inputs = target->SeededCases > 0 ? 2 : 20;
  const int perRound = inputs + 1;
  // A round: the same damaged files each time, then the seed.
  auto round = [&] {
    std::mt19937 rng(7);
    for (Case = 0; Case < inputs; ++Case) target->Run(Mutate(target->Layout, seed, rng));
    target->Run(seed);
  };
  constexpr int kSettleRounds = 2;  // worlds, caches and capacities settle
  for (int i = 0; i < kSettleRounds; ++i) round();
  ASSERT_EQ(Failures, 0);
  const long long settled = HeapInUse();
  constexpr int kRounds = 12;
  for (int i = 0; i < kRounds; ++i) round();
  ASSERT_EQ(Failures, 0);
  const long long growth = HeapInUse() - settled;
  // What 64 bytes kept of each input come to: in a block of their own, 64
  // bytes an input at once; in a list that doubles its room as it grows, at
  // least 64 bytes for each input beyond the room the settling left it,
  // which is no more than the settling's inputs. Either way at least 64
  // bytes for each input of the rounds beyond the settling's number: a
  // growth with the rounds. Without the sanitizer, what the program holds
  // between rounds moves by a few hundred bytes either way from run to run
  // without growing (as many blocks, some a little larger or smaller); the
  // rounds are many enough for that to stay far below the limit.
  const long long limit = 64LL * perRound * (kRounds - kSettleRounds);
  EXPECT_LT(growth, limit) << "the heap grew by " << growth << " bytes over " << kRounds << " rounds of " << perRound
                           << " inputs";
}

// Inputs a long fuzzing run once stopped on, run again through their entry
// point: each is a sound reading the check must accept.
TEST(FuzzFindings, InputsOnceFoundPassTheirEntryPoint) {
  struct Finding {
    const char* target;
    std::string bytes;
  };
  const Finding findings[] = {
      // Line 1 refused and quoted in the message, with the word "kerf" in
      // it; the kerf itself is read from line 2.
      {"cnc settings", "0kerf.375\r\n0.125\r\n\r\n"},
      // WoodDefault.inf (the ninth of the material lists; the first eight
      // empty) with a line of stray bytes, a C1 control among them, that
      // the message quotes; then one cut short in the middle of a name.
      {"material lists", std::string(8, kPartSeparator) + "Oak-3/4\r\n\x9c\x01k\xc2\x85\xf3\r\nMaple-3/4\r\n"},
      {"material lists", std::string(8, kPartSeparator) + "Oak-3/4\r\nMap"},
      // A label format whose top is a whole number too large for any page.
      {"label format", "Columns,150,2700\r\nTop,99999999999999999999\r\nGap,40\r\nSpacing,70\r\nTextOffset,20\r\n"
                       "ScreenScale,8\r\nPrintScale,50\r\n"},
  };
  int failures = 0;
  SetFuzzFailureHandler([&](const std::string& what) {
    ADD_FAILURE() << what;
    ++failures;
  });
  for (const Finding& f : findings) {
    const TFuzzTarget* target = FindFuzzTarget(f.target);
    ASSERT_NE(target, nullptr) << f.target;
    target->Run(f.bytes);
  }
  EXPECT_EQ(failures, 0);
  SetFuzzFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
  ShutDownFuzzWorld();
}

TEST(FuzzRegistry, EveryReaderHasItsEntryPoint) {
  const std::vector<std::string> names = TargetNames();
  for (const char* reader : {"cabinet", "desktop", "wood build", "room file", "project file", "shop file", "skin scheme",
                             "cnc settings", "label format", "nest parts list", "nest part file", "help lists",
                             "room lists", "material lists"})
    EXPECT_NE(std::find(names.begin(), names.end(), reader), names.end()) << reader;
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzReaders, ::testing::ValuesIn(TargetNames()),
                         [](const auto& info) {
                           std::string n = info.param;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
}  // namespace trevona::fuzz
