/*
 * Times the cabinet layout calculation alone and a full TCabinetRebuild::Run on a three-section
 * face-frame cabinet filled in code. The record is zeroed, given 0.75 for every thickness and 1.5
 * for every dimension, and then has its main sizes and per-section drawers, doors and pull-outs
 * set. The rebuild benchmark wires a built cabinet scene, scene access, model state and services
 * into one TCabinetRebuild, which is run each iteration.
 */
#include <benchmark/benchmark.h>

#include <cstring>

#include "model/CabinetRebuild.h"
#include "model/CabinetScene.h"
#include "model/CabinetSceneAccess.h"

namespace {

using namespace trevona;

TCabinetRecord ThreeSectionCabinet() {
  TCabinetRecord r;
  // Zeroing first makes every field the code does not set come out as zero.
  std::memset(&r, 0, sizeof r);
  for (double& t : r.thk) t = 0.75;
  for (double& d : r.dims) d = 1.5;
  r.dims[Dim::CabinetHeight] = 34.5;
  r.dims[Dim::CabinetWidth] = 60;
  r.dims[Dim::CabinetDepth] = 24;
  r.dims[Dim::ToekickHeight] = 4.5;
  // Entries 14 to 25 of dims are all set to 6.
  for (int i = 14; i <= 25; ++i) r.dims[i] = 6;
  r.SectionCount = 3;
  r.Parts[kFaceFrameCabinetByte] = 1;
  r.Parts[PartsItem::CabinetTop] = r.Parts[PartsItem::Toekick] = 1;
  r.NumberPanels = 2;
  r.Sections[0][SectionByte::LowerDrawers] = 4;
  r.Sections[1][SectionByte::LowerDoors] = 2;
  r.Sections[1][SectionByte::Partition] = 1;
  r.Sections[1][SectionByte::UpperDrawers] = 3;
  r.Sections[2][SectionByte::LowerDrawers] = 3;
  r.Sections[2][SectionByte::PullOuts] = 2;
  return r;
}

// The layout calculation alone (steps 1 to 13).
void BM_CabinetLayout(benchmark::State& state) {
  const TCabinetRecord r = ThreeSectionCabinet();
  TLayoutSettings settings;
  settings.SectionCount = 3;
  // A single layout object is reused. Each call writes its results into the same object.
  TCabinetLayout layout;
  for (auto _ : state) {
    ComputeCabinetLayout(r, settings, SceneSizesFromRecord(r), layout);
    // Reading the third section's width keeps the layout call from being optimized away.
    benchmark::DoNotOptimize(layout.SectionWidth[2]);
  }
}
BENCHMARK(BM_CabinetLayout);

// One rebuild on the cabinet scene: view reset, thickness pass, layout,
// corner orientation and the walk over every part-procedure slot.
void BM_CabinetRebuild(benchmark::State& state) {
  scene::TScene s;
  TCabinetScene cab = TCabinetScene::Build(s.Root());
  TCabinetRecord r = ThreeSectionCabinet();
  TEditorState editor;
  editor.SectionCount = 3;
  TModelState model;
  IRebuildServices services;
  TCabinetSceneAccess access(cab);
  // The rebuild holds all of these objects, which stay in scope for the whole benchmark.
  TCabinetRebuild rebuild(r, editor, model, access, services);
  for (auto _ : state) {
    rebuild.Run();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CabinetRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
