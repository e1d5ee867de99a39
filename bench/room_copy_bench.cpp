#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "model/CabinetModel.h"
#include "room/CabinetCopy.h"
#include "room/RoomScene.h"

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

// The three-section cabinet of the rebuild benchmark.
TCabinetRecord ThreeSections() {
  TCabinetRecord r = Template();
  r.dims[1] = 60;
  r.SectionCount = 3;
  for (int i = 12; i <= 53; ++i) r.Parts[i] = 1;
  r.Parts[69] = 1;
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
  r.Parts[43] = 0;
  for (int item = 6; item <= 11; ++item) r.Parts[item] = 1;
  for (int item = 61; item <= 63; ++item) r.Parts[item] = 1;
  return r;
}

// One copy of the built model into a room slot, the slot cleared first.
void BM_CopyCabinetToRoom(benchmark::State& state) {
  scene::TScene s;
  TCabinetRecord r = ThreeSections();
  TEditorState editor;
  editor.SectionCount = r.SectionCount;
  TCabinetModel model(s.Root(), r, editor);
  model.Rebuild();
  TRoomScene room = TRoomScene::Build(s.Root());
  TRoomSlots slots(room);
  slots.Select(TSlotFamily::Cabinet, 1);
  const TCopySources from{model.Scene(), model.Layout(), model.DividedDoors(), r};
  for (auto _ : state) {
    slots.ClearCabinetSlot();
    CopyCabinetToRoom(from, slots.CurrentCabinet(), 1);
    benchmark::ClobberMemory();
  }
  int copies = 0;
  for (auto* g : {slots.CurrentCabinet().Body, slots.CurrentCabinet().Frame, slots.CurrentCabinet().Drawer,
                  slots.CurrentCabinet().Door, slots.CurrentCabinet().Divider, slots.CurrentCabinet().ToeKickA})
    copies += g->ChildCount();
  state.counters["copies"] = copies;
}
BENCHMARK(BM_CopyCabinetToRoom)->Unit(benchmark::kMicrosecond);

}  // namespace
