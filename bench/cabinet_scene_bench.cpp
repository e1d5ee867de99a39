#include <benchmark/benchmark.h>

#include <cstring>

#include "model/CabinetScene.h"
#include "model/PartThicknesses.h"

namespace {

using namespace trevona;

// Building the whole cabinet scene, as at start-up (the scene's teardown is
// timed too, since each iteration needs a fresh scene).
void BM_BuildCabinetScene(benchmark::State& state) {
  for (auto _ : state) {
    scene::TScene s;
    TCabinetScene cab = TCabinetScene::Build(s.Root());
    benchmark::DoNotOptimize(cab.Cabinet);
  }
}
BENCHMARK(BM_BuildCabinetScene)->Unit(benchmark::kMicrosecond);

// The thickness pass that starts every rebuild.
void BM_SizePartThicknesses(benchmark::State& state) {
  scene::TScene s;
  TCabinetScene cab = TCabinetScene::Build(s.Root());
  TCabinetRecord r;
  std::memset(&r, 0, sizeof r);
  for (double& t : r.thk) t = 0.75;
  for (double& d : r.dims) d = 1.5;
  for (auto _ : state) {
    SizePartThicknesses(cab, r);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SizePartThicknesses)->Unit(benchmark::kMicrosecond);

}  // namespace
