#include <benchmark/benchmark.h>

#include <cstring>

#include "model/CabinetRebuild.h"
#include "model/CabinetScene.h"
#include "model/CabinetSceneAccess.h"
#include "model/DoorBuilder.h"

namespace {

using namespace trevona;

// A tall three-section cabinet with every kind of door, raised and divided
// into four-panel grids: 18 doors, 108 run-time mid members per rebuild.
TCabinetRecord DividedDoorCabinet() {
  TCabinetRecord r;
  std::memset(&r, 0, sizeof r);
  for (double& t : r.thk) t = 0.75;
  for (double& d : r.dims) d = 1.5;
  r.dims[0] = 84;
  r.dims[1] = 120;
  r.dims[2] = 24;
  r.dims[3] = 4.5;
  for (int i = 14; i <= 25; ++i) r.dims[i] = 14;
  r.dims[31] = 0.125;
  r.dims[42] = r.dims[89] = 0.375;
  r.dims[44] = 1;
  r.SectionCount = 3;
  r.Parts[kFaceFrameCabinetByte] = 1;
  r.Parts[1] = r.Parts[70] = 1;
  for (int item = 6; item <= 11; ++item) r.Parts[item] = 1;
  r.Parts[67] = r.Parts[68] = 1;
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

// One rebuild with the door procedures plugged in: the old members are
// deleted and the new ones created, named and recorded.
void BM_DividedDoorRebuild(benchmark::State& state) {
  scene::TScene s;
  TCabinetScene cab = TCabinetScene::Build(s.Root());
  TCabinetRecord r = DividedDoorCabinet();
  TEditorState editor;
  editor.SectionCount = 3;
  TModelState model;
  IRebuildServices services;
  TCabinetSceneAccess access(cab);
  TCabinetRebuild rebuild(r, editor, model, access, services);
  TDividedDoorTables tables;
  TDoorBuild build{r, model.Layout, cab, model.MDoorRailCount, model.MDoorStileCount, tables};
  PlugDoorProcedures(rebuild, build);
  for (auto _ : state) {
    rebuild.Run();
    benchmark::ClobberMemory();
  }
  state.counters["members"] = double(model.MDoorRailCount + model.MDoorStileCount);
}
BENCHMARK(BM_DividedDoorRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
