#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <random>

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
