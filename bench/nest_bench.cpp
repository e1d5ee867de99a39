// Nesting of a run's sheet parts: N part files (outline, hole, label) in two
// sheet materials, written once through the DXF writer; every iteration nests
// them again onto sheets written to disk.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cnc/DXF.h"
#include "platform/NumberText.h"

namespace {

using namespace trevona;
namespace fs = std::filesystem;

void WritePart(TDXF& dxf, TWoodDims& dims, int i) {
  // Every third part (i = 0, 3, 6, ...) is MDF and the rest are Birch ply, so the parts fall into
  // two sheet materials.
  dxf.DXFOut = i % 3 == 0 ? "MDF-0.75" : "Birch ply-0.75";
  // Widths run from 2 to 35 in steps of 1.5. For i = 1, (7 % 23) * 1.5 + 2 = 12.5.
  dims.Width = 2 + (i * 7 % 23) * 1.5;
  // For i = 1, 6 + 13 * 1.75 = 28.75. Lengths run from 6 up to 76.
  dims.Length = 6 + (i * 13 % 41) * 1.75;
  dims.Depth = 0.75;
  dims.TextStock = "Birch ply-3/4";
  dxf.OpenPartFile("Part" + std::to_string(i) + "-A1", "Part");
  dxf.WriteSection("ENTITIES");
  dxf.WritePolyline("CutOut", "0", "0", "0", "-0.75");
  // The outline is a closed rectangle of four vertices, starting at the origin.
  for (auto [x, y] : {std::pair{0.0, 0.0}, {dims.Length, 0.0}, {dims.Length, dims.Width}, {0.0, dims.Width}})
    dxf.WriteVertex("CutOut", FloatText(x), FloatText(y), "0");
  dxf.WriteSeqEnd("CutOut");
  dxf.WriteCircle("Hole", "2", "2", "0", "-0.375", "0.125", "0", "0", "1");
  dxf.WriteText("Part" + std::to_string(i), "1", "1", "0", "0", "0", "0", "0.5", "0");
  dxf.WriteEndSec();
  dxf.WriteEof();
}

void BM_NestParts(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const fs::path folder = fs::temp_directory_path() / ("trevona_nest_bench_" + std::to_string(::getpid()));
  // Leftovers from an earlier run in the same folder are removed before the parts are written.
  fs::remove_all(folder);
  fs::create_directories(folder);
  TDXF dxf;
  TWoodDims dims;
  dxf.FilePath = folder;
  dxf.WoodDims = &dims;
  dxf.Enable = true;
  for (int i = 0; i < n; ++i) WritePart(dxf, dims, i);
  // The part list collected while writing is saved once. It is restored before each timed call,
  // with the output lists emptied, so every iteration nests the same parts from the same state.
  const std::vector<std::string> parts = dxf.NestPath;
  for (auto _ : state) {
    state.PauseTiming();
    dxf.NestPath = parts;
    dxf.NestedFiles.clear();
    dxf.DXFLable.clear();
    state.ResumeTiming();
    benchmark::DoNotOptimize(dxf.NestSheets());
  }
  // The sheet count comes from the last iteration.
  state.counters["sheets"] = static_cast<double>(dxf.NestedFiles.size());
  fs::remove_all(folder);
}
// One run for each part count, from 100 to 20000.
BENCHMARK(BM_NestParts)->Arg(100)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
