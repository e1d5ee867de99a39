#include <benchmark/benchmark.h>

#include "SampleCabinets.h"
#include "core/Fraction.h"
#include "model/CabinetModel.h"
#include "view3d/View3D.h"

namespace {

using namespace trevona;

// A full rebuild of the face-frame template through the 3D view's services:
// the cabinet dimensions and end labels are laid out at its end.
void BM_RebuildWithDimensions(benchmark::State& state) {
  TCabinetRecord cab = bench::Template();
  TEditorState editor;
  editor.SectionCount = cab.SectionCount;
  TView3D view(false);
  TCabinetModel model(view.Scene.Root(), cab, editor, &view.RebuildServices);
  view.AttachCabinet(model.Scene());
  view.Cabinet = &cab;
  view.Model = &model.State();
  view.DimsDown = true;
  view.LengthText = [](double v) { return LengthText(v, TUnitMode::Fractions, false); };
  for (auto _ : state) {
    model.Rebuild();
    benchmark::DoNotOptimize(model.Scene().WDText->Text.data());
  }
}
BENCHMARK(BM_RebuildWithDimensions)->Unit(benchmark::kMicrosecond);

// One explode there and back: 80 steps and two part-dimension layouts.
void BM_ExplodeAndCollapse(benchmark::State& state) {
  TCabinetRecord cab = bench::Template();
  TEditorState editor;
  editor.SectionCount = cab.SectionCount;
  TView3D view(false);
  TCabinetModel model(view.Scene.Root(), cab, editor, &view.RebuildServices);
  view.AttachCabinet(model.Scene());
  view.Cabinet = &cab;
  view.Model = &model.State();
  view.LengthText = [](double v) { return LengthText(v, TUnitMode::Fractions, false); };
  model.Rebuild();
  for (auto _ : state) {
    for (bool out : {true, false}) {
      view.ExplodeDown = out;
      ExplodeClick(view);
      while (view.ExplodeRunning) ExplodeTick(view);
    }
  }
}
BENCHMARK(BM_ExplodeAndCollapse)->Unit(benchmark::kMicrosecond);

}  // namespace
