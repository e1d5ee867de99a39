#include <benchmark/benchmark.h>

#include <cstring>

#include "model/CabinetModel.h"

namespace {

using namespace trevona;

// A tall three-section cabinet with every kind of door, raised and divided
// into four-panel grids: 18 doors, 108 run-time mid members per rebuild.
TCabinetRecord DividedDoorCabinet() {
  TCabinetRecord r;
  std::memset(&r, 0, sizeof r);
  for (double& t : r.thk) t = 0.75;
  for (double& d : r.dims) d = 1.5;
  r.dims[Dim::CabinetHeight] = 84;
  r.dims[Dim::CabinetWidth] = 120;
  r.dims[Dim::CabinetDepth] = 24;
  r.dims[Dim::ToekickHeight] = 4.5;
  for (int i = 14; i <= 25; ++i) r.dims[i] = 14;
  r.dims[Dim::DoubleDoorSpace] = 0.125;
  r.dims[Dim::OverlayDoorWidth] = r.dims[Dim::OverlayDoorHeight] = 0.375;
  r.dims[Dim::RailStileDoorMidWidth] = 1;
  r.SectionCount = 3;
  r.Parts[kFaceFrameCabinetByte] = 1;
  r.Parts[PartsItem::CabinetTop] = r.Parts[PartsItem::Toekick] = 1;
  for (int item = 6; item <= 11; ++item) r.Parts[item] = 1;
  r.Parts[PartsItem::RaisedDoor] = r.Parts[PartsItem::RaisedDoorMultiPanels] = 1;
  r.NumberPanels = 4;
  for (auto& b : r.Sections) {
    b[SectionByte::Partition] = 1;
    b[SectionByte::UpperDoors] = 2;
    b[SectionByte::LowerDoors] = 2;
    b[SectionByte::LowerDrawers] = 1;
    b[SectionByte::PullOuts] = 1;
    b[SectionByte::PullOutDoors] = 2;
  }
  return r;
}

// One rebuild of the whole cabinet model: every builder, with the old door
// members deleted and the new ones created, named and recorded.
void BM_DividedDoorRebuild(benchmark::State& state) {
  scene::TScene s;
  TCabinetRecord r = DividedDoorCabinet();
  TEditorState editor;
  editor.SectionCount = 3;
  TCabinetModel model(s.Root(), r, editor);
  for (auto _ : state) {
    model.Rebuild();
    benchmark::ClobberMemory();
  }
  state.counters["members"] = double(model.State().MDoorRailCount + model.State().MDoorStileCount);
}
BENCHMARK(BM_DividedDoorRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
