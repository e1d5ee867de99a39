// Merge, sort and group of a 50-cabinet project's part table: what the
// project cut list does before it prints.
#include <benchmark/benchmark.h>

#include <string>

#include "cutlist/Wood.h"

namespace {

using namespace trevona;

// 10,000 rows: 200 per cabinet from 60 kinds of parts in four stocks; most
// parts repeat within their cabinet and across cabinets, as real ones do.
TWood ProjectRows() {
  static const char* const stocks[] = {"Oak-3/4", "Maple Plywood-3/4", "Birch Ply-1/4", "Poplar-1/2"};
  static const char* const groups[] = {"Stile(s)", "Top Rail(s)", "Bottom Rail(s)", "Side(s)", "Shelve(s)",
                                       "Drawer Side(s)", "Door Panel(s)", "Back(s)"};
  TWood wood;
  for (int cabinet = 0; cabinet < 50; ++cabinet) {
    wood.FileCount = cabinet;
    for (int i = 0; i < 200; ++i) {
      const int kind = (i * 7 + cabinet) % 60;
      wood.Quantity = 1 + i % 3;
      wood.Length = static_cast<float>(10.0 + kind * 0.5 + (cabinet % 5) * 3.0);
      wood.Width = static_cast<float>(1.5 + (kind % 9) * 1.25);
      wood.Depth = 0.75;
      wood.TextStock = stocks[kind % 4];
      wood.PartNames = std::string(groups[kind % 8]) + std::string(20 - std::char_traits<char>::length(groups[kind % 8]), ' ') + "A";
      wood.AddPart();
    }
  }
  return wood;
}

void BM_PartTable10000Rows(benchmark::State& state) {
  const TWood rows = ProjectRows();
  int progress = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TWood wood = rows;
    wood.OnProgress = [&] { ++progress; };
    state.ResumeTiming();
    wood.MergeParts();
    wood.SortParts();
    wood.GroupParts();
    benchmark::DoNotOptimize(wood.LineCount);
  }
  state.counters["rows"] = rows.PartCount;
}
BENCHMARK(BM_PartTable10000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
