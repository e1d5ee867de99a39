/*
 * Times the cut-list engine on the three-section sample cabinet. TBench rebuilds a cabinet model,
 * then wires an emit context, driver, report and builder that all take the same wood table,
 * fraction settings and cut list. The constructor's order is required: the model is rebuilt before
 * the context takes its layout and scene, the driver is made from the context, and the builder is
 * made last from the driver and report. Two benchmarks repeat BuildFullCutList, the second with
 * fraction and decimal output off. The third emits the group parts fifty times, once per project
 * slot, then merges, sorts and groups the table.
 */
#include <benchmark/benchmark.h>

#include "support/SampleCabinets.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "cabinet/CabinetRecord.h"
#include "cabinet/Fraction.h"
#include "cutlist/Cut.h"
#include "cutlist/CutListReport.h"
#include "cutlist/Wood.h"
#include "model/CabinetModel.h"

namespace {

using namespace trevona;

using test::ThreeSections;

struct TBench {
  scene::TScene Scene;
  // Filled by its default initializer before the constructor body runs, so the body can copy its
  // section count and face-frame flag into the editor state.
  TCabinetRecord Cabinet = ThreeSections();
  TEditorState Editor;
  std::unique_ptr<TCabinetModel> Model;
  TWood Wood;
  TFraction Fraction;
  TCut Cut;
  TCutGroupFlags Flags;
  TCutListOptions Options;
  std::unique_ptr<TEmitContext> Context;
  std::unique_ptr<TCutListDriver> Driver;
  std::unique_ptr<TCutListReport> Report;
  std::unique_ptr<TCutListBuilder> Builder;

  TBench() {
    Editor.SectionCount = Cabinet.SectionCount;
    Editor.FaceFrameFlag = Cabinet.IsFaceFrame();
    Model = std::make_unique<TCabinetModel>(Scene.Root(), Cabinet, Editor);
    // The model is rebuilt before the context is made, because the context takes the model's
    // layout and scene.
    Model->Rebuild();
    Context = std::make_unique<TEmitContext>(
        TEmitContext{Wood, Fraction, Cabinet, Model->Layout(), Model->Scene(), nullptr, true, {}, {}});
    // The door mid counts are written into the context before the driver is built from that
    // context.
    CalcDoorMidCounts(Cabinet, Context->DoorMidCounts);
    Driver = std::make_unique<TCutListDriver>(*Context, Flags);
    Report = std::make_unique<TCutListReport>(Cut, Wood, Fraction, Cabinet);
    Report->Today = "12/12/2026";
    Builder = std::make_unique<TCutListBuilder>(*Driver, *Report, Cut, Wood, Cabinet, Options);
  }
};

// Driver, merge and report of one cabinet, DXF output off.
void BM_FullCutListThreeSections(benchmark::State& state) {
  TBench b;
  for (auto _ : state) {
    b.Builder->BuildFullCutList();
    benchmark::DoNotOptimize(b.Cut.List.data());
  }
  // PartCount is read once, after the last iteration, so it shows the rows of one build.
  state.counters["rows"] = b.Wood.PartCount;
}
BENCHMARK(BM_FullCutListThreeSections)->Unit(benchmark::kMicrosecond);

// The same list with every size in whole millimetres.
void BM_FullCutListThreeSectionsMillimetres(benchmark::State& state) {
  TBench b;
  // Both switches are cleared after TBench is built and before the timed loop starts.
  b.Fraction.FractionOn = false;
  b.Fraction.DecimalOn = false;
  for (auto _ : state) {
    b.Builder->BuildFullCutList();
    benchmark::DoNotOptimize(b.Cut.List.data());
  }
  state.counters["rows"] = b.Wood.PartCount;
}
BENCHMARK(BM_FullCutListThreeSectionsMillimetres)->Unit(benchmark::kMicrosecond);

// A project of 50 cabinets into one table, merged, sorted and grouped.
void BM_CutList50Cabinets(benchmark::State& state) {
  TBench b;
  b.Driver->ProjectListMode = 1;
  for (auto _ : state) {
    // The table and its counters are emptied on each iteration, so rows never pile up from one
    // iteration to the next.
    b.Wood.ClearEstimate();
    b.Wood.ClearPartText();
    b.Wood.PartCount = b.Wood.PlyWoodCT = b.Wood.HardWoodCT = 0;
    b.Flags = {1, 1, 1, 1, 0};
    for (int slot = 0; slot < 50; ++slot) {
      // FileCount carries the slot number, so each of the fifty emissions counts as a separate
      // cabinet of the project.
      b.Wood.FileCount = slot;
      b.Driver->EmitGroupParts();
    }
    // The steps run in this order: merge, then sort, then group.
    b.Wood.MergeParts();
    b.Wood.SortParts();
    b.Wood.GroupParts();
    benchmark::DoNotOptimize(b.Wood.LineCount);
  }
  state.counters["rows"] = b.Wood.PartCount;
}
BENCHMARK(BM_CutList50Cabinets)->Unit(benchmark::kMillisecond);

}  // namespace
