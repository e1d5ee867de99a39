#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "model/CabinetModel.h"
#include "model/DrawerBuilder.h"

namespace {

using namespace trevona;

TCabinetRecord Template() {
  TCabinetRecord r{};
  const auto path = std::filesystem::path(TREVONA_TEST_DATA) / "FFCab.dat";
  if (!ReadCabinetFile(path, r)) {
    std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
    std::exit(1);
  }
  return r;
}

// The template widened to three sections: four drawers (two banked) in A;
// a partition area with three drawers over two doors and two shelves in B;
// two drawers over a pull-out, two doors and a shelf in C.
TCabinetRecord ThreeSections() {
  TCabinetRecord r = Template();
  r.dims[1] = 60;
  r.SectionCount = 3;
  for (int i = 12; i <= 53; ++i) r.Parts[i] = 1;  // drawer boxes and faces
  r.Parts[69] = 1;                                // raised drawer faces
  std::uint8_t* a = r.Sections[0];
  std::uint8_t* b = r.Sections[1];
  std::uint8_t* c = r.Sections[2];
  a[SectionByte::LowerDrawers] = 4;
  a[SectionByte::BankedDrawers] = 2;
  a[SectionByte::LowerDoors] = 0;
  b[SectionByte::Partition] = 1;
  b[SectionByte::UpperDrawers] = 3;
  b[SectionByte::LowerDoors] = 2;
  b[SectionByte::LowerShelves] = 2;
  c[SectionByte::LowerDrawers] = 3;
  c[SectionByte::PullOuts] = 1;
  c[SectionByte::LowerDoors] = 2;
  c[SectionByte::LowerShelves] = 1;
  r.Parts[43] = 0;  // no face on the pull-out C3
  for (int item = 6; item <= 11; ++item) r.Parts[item] = 1;       // door panels
  for (int item = 61; item <= 63; ++item) r.Parts[item] = 1;      // partition rails
  return r;
}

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
  state.counters["shown"] = ShownCubes(*model.Scene().Cabinet);
}

void BM_FullRebuildThreeSections(benchmark::State& state) { Run(state, ThreeSections()); }
BENCHMARK(BM_FullRebuildThreeSections)->Unit(benchmark::kMicrosecond);

void BM_FullRebuildFaceFrameTemplate(benchmark::State& state) { Run(state, Template()); }
BENCHMARK(BM_FullRebuildFaceFrameTemplate)->Unit(benchmark::kMicrosecond);

// The 210 drawer procedures alone, on the three-section cabinet.
void BM_Drawers(benchmark::State& state) {
  scene::TScene s;
  TCabinetRecord r = ThreeSections();
  TEditorState editor;
  editor.SectionCount = r.SectionCount;
  TCabinetModel model(s.Root(), r, editor);
  model.Rebuild();
  TDrawerBuild drawers{r, r.Parts[kFaceFrameCabinetByte], model.State().Layout, model.Scene()};
  for (auto _ : state) {
    SizeDrawers(drawers);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Drawers)->Unit(benchmark::kMicrosecond);

}  // namespace
