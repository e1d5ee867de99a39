#include <benchmark/benchmark.h>

#include "cabinet/Fraction.h"
#include "model/CabinetModel.h"
#include "support/SampleCabinets.h"
#include "view3d/View3D.h"

namespace {

using namespace trevona;

// The face-frame template's model on the 3D view, lengths in fractions.
struct TViewRig {
  TCabinetRecord Cab = test::FaceFrameTemplate();
  TEditorState Editor;
  TView3D View{false};
  TCabinetModel Model;
  TViewRig() : Editor(MakeEditor(Cab)), Model(View.Scene.Root(), Cab, Editor, &View.RebuildServices) {
    View.AttachCabinet(Model.Scene());
    View.Cabinet = &Cab;
    View.Model = &Model.State();
    View.LengthText = [](double v) { return LengthText(v, TUnitMode::Fractions, false); };
  }
  static TEditorState MakeEditor(const TCabinetRecord& cab) {
    TEditorState editor;
    editor.SectionCount = cab.SectionCount;
    return editor;
  }
};

// A full rebuild of the face-frame template through the 3D view's services:
// the cabinet dimensions and end labels are laid out at its end.
void BM_RebuildWithDimensions(benchmark::State& state) {
  TViewRig rig;
  TView3D& view = rig.View;
  TCabinetModel& model = rig.Model;
  view.DimsDown = true;
  for (auto _ : state) {
    model.Rebuild();
    benchmark::DoNotOptimize(model.Scene().WDText->Text.data());
  }
}
BENCHMARK(BM_RebuildWithDimensions)->Unit(benchmark::kMicrosecond);

// One explode there and back: 80 steps and two part-dimension layouts.
void BM_ExplodeAndCollapse(benchmark::State& state) {
  TViewRig rig;
  TView3D& view = rig.View;
  TCabinetModel& model = rig.Model;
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
