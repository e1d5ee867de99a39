/*
 * Times TCabinetModel::Rebuild on two sample cabinets, and the drawer sizing pass on its own. Run
 * builds a fresh scene and model for the given record and reports, after the loop, how many cube
 * nodes are shown. The drawer benchmark rebuilds once, untimed, so its TDrawerBuild can use the
 * layout and scene of a built model.
 */
#include <benchmark/benchmark.h>

#include "support/SampleCabinets.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "model/CabinetModel.h"
#include "model/DrawerBuilder.h"

namespace {

using namespace trevona;

using test::FaceFrameTemplate;
using test::ThreeSections;

// The walk skips an invisible node together with its whole subtree, so a cube under a hidden group
// is not counted.
int ShownCubes(const scene::TNode& n) {
  int count = 0;
  for (const auto& c : n.Children()) {
    if (!c->Visible) continue;
    if (c->Kind() == scene::TNodeKind::Cube) ++count;
    count += ShownCubes(*c);
  }
  return count;
}

// One rebuild of the whole cabinet model, with every part builder plugged in.
void Run(benchmark::State& state, TCabinetRecord r) {
  scene::TScene s;
  TEditorState editor;
  editor.SectionCount = r.SectionCount;
  TCabinetModel model(s.Root(), r, editor);
  for (auto _ : state) {
    model.Rebuild();
    benchmark::ClobberMemory();
  }
  // Counted once, after the last rebuild.
  state.counters["shown"] = ShownCubes(*model.Scene().Cabinet);
}

void BM_FullRebuildThreeSections(benchmark::State& state) { Run(state, ThreeSections()); }
BENCHMARK(BM_FullRebuildThreeSections)->Unit(benchmark::kMicrosecond);

void BM_FullRebuildFaceFrameTemplate(benchmark::State& state) { Run(state, FaceFrameTemplate()); }
BENCHMARK(BM_FullRebuildFaceFrameTemplate)->Unit(benchmark::kMicrosecond);

// The 210 drawer procedures alone, on the three-section cabinet.
void BM_Drawers(benchmark::State& state) {
  scene::TScene s;
  TCabinetRecord r = ThreeSections();
  TEditorState editor;
  editor.SectionCount = r.SectionCount;
  TCabinetModel model(s.Root(), r, editor);
  // Rebuilt once before the loop, so the layout and scene handed to TDrawerBuild already hold the
  // built cabinet.
  model.Rebuild();
  // The face-frame flag is read from the record's Parts byte.
  TDrawerBuild drawers{r, r.Parts[kFaceFrameCabinetByte], model.State().Layout, model.Scene()};
  for (auto _ : state) {
    SizeDrawers(drawers);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Drawers)->Unit(benchmark::kMicrosecond);

}  // namespace
