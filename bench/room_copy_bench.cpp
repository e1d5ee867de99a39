/*
 * Times how the room is built from cabinets. The first benchmark rebuilds one three-section model,
 * selects cabinet slot 1, and on each iteration clears that slot and copies the model into it. It
 * then counts the child nodes in the slot's groups. The second benchmark stores four cabinet
 * records in a zeroed project and hands the model, working record, project and wood name to a cab
 * form through TModelRoomCabinets. It then adds twenty placed entries and, on each iteration,
 * clears every cabinet slot and builds the room's cabinets again.
 */
#include <benchmark/benchmark.h>

#include "support/SampleCabinets.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <cstring>
#include <memory>
#include <string>

#include "model/CabinetModel.h"
#include "projects/ProjectRecord.h"
#include "room/CabForm.h"
#include "room/RoomBuild.h"
#include "room/CabinetCopy.h"
#include "room/RoomScene.h"

namespace {

using namespace trevona;

using test::FaceFrameTemplate;
using test::ThreeSections;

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
  // Selecting slot 1 makes it the target returned by CurrentCabinet.
  slots.Select(TSlotFamily::Cabinet, 1);
  TCopySources from{model.Scene(), model.Layout(), model.DividedDoors(), r};
  from.KeptShape = &model.State().RoomCopyShape;
  for (auto _ : state) {
    // The slot is cleared before each copy, so copies never pile up in it.
    slots.ClearCabinetSlot();
    CopyCabinetToRoom(from, slots.CurrentCabinet(), 1);
    benchmark::ClobberMemory();
  }
  int copies = 0;
  // These groups are counted once, after the last copy.
  for (auto* g : {slots.CurrentCabinet().Body, slots.CurrentCabinet().Frame, slots.CurrentCabinet().Drawer,
                  slots.CurrentCabinet().Door, slots.CurrentCabinet().Divider, slots.CurrentCabinet().ToeKickA})
    copies += g->ChildCount();
  state.counters["copies"] = copies;
}
BENCHMARK(BM_CopyCabinetToRoom)->Unit(benchmark::kMicrosecond);

// A whole room of 20 cabinets built from its record: three-section base
// cabinets along two walls, a corner-45 one, hanging wall cabinets and two
// islands, each loaded from the project, rebuilt, copied and placed; then
// the working cabinet back.
void BM_RoomRebuild20(benchmark::State& state) {
  scene::TScene s;
  TCabinetRecord working = FaceFrameTemplate();
  working.FileName.Set("Working.dat");
  TEditorState editor;
  TCabinetModel model(s.Root(), working, editor);
  model.Rebuild();
  TRoomScene room = TRoomScene::Build(s.Root());
  TRoomSlots slots(room);
  auto project = std::make_unique<TProjectRecord>();
  // The project record is zeroed before any slot is filled.
  std::memset(project.get(), 0, sizeof(TProjectRecord));
  TCabinetRecord base = ThreeSections();
  base.FileName.Set("Base.dat");
  TCabinetRecord corner = FaceFrameTemplate();
  corner.Milling[MillingItem::Corner45] = 1;
  corner.FileName.Set("Corner.dat");
  TCabinetRecord upper = ThreeSections();
  upper.FileName.Set("Upper.dat");
  upper.dims[Dim::CabinetDepth] = 12;
  upper.dims[Dim::CabinetHeight] = 30;
  TCabinetRecord island = ThreeSections();
  island.FileName.Set("Island.dat");
  const TCabinetRecord* cabs[] = {&base, &corner, &upper, &island};
  // The records go into project slots 0 to 3, in the order of cabs.
  for (int i = 0; i < 4; ++i) CopyCabinetToSlot(*cabs[i], *project, i, TSlotCopy::KeepReserved);
  project->CabinetCount = 4;
  std::string wood = "Oak";
  TModelRoomCabinets source(model, working, *project, wood);
  TCabForm form;
  form.Slots = &slots;
  form.Cabinets = &source;
  form.RoomSize = {400, 300, 96};
  const char* walls[] = {"Front", "Left", "Rear", "Right"};
  for (int e = 0; e < 20; ++e) {
    // Entries 0 to 9 are Base, 10 is Corner, 11 to 17 are Upper and 18 and 19 are Island: 10 + 1 +
    // 7 + 2 = 20.
    const char* name = e < 10 ? "Base.dat" : e == 10 ? "Corner.dat" : e < 18 ? "Upper.dat" : "Island.dat";
    // Walls are used in turn by e % 4. For example, entry 5 goes on the Left wall.
    form.Placement.CurrentWall = walls[e % 4];
    // DistanceA grows by 5 per entry, from 10 for entry 0 to 105 for entry 19.
    form.Placement.DistanceA = 10 + 5 * e;
    form.Placement.DistanceB = 100;
    form.Placement.Island = e >= 18;
    form.AddCabinetEntry({1, name, 36, 24, 34.5});
  }
  // The entry count is checked before timing, so an empty or short room is reported as an error.
  if (form.Rooms().Cabinets(0) != 20) state.SkipWithError("the room holds no 20 cabinets");
  for (auto _ : state) {
    // All slots are cleared first, so each timed build starts from an empty room.
    slots.ClearAllCabinetSlots();
    form.Building().BuildRoomCabinets();
    benchmark::ClobberMemory();
  }
  int shown = 0, copies = 0;
  // Counts the cabinet slots left visible and the child nodes of their body, frame, drawer and
  // door groups after the last build.
  for (const TCabinetSlot& slot : room.CabinetSlots) {
    shown += slot.Cabinet->Visible ? 1 : 0;
    copies += slot.Body->ChildCount() + slot.Frame->ChildCount() + slot.Drawer->ChildCount() + slot.Door->ChildCount();
  }
  state.counters["slots"] = shown;
  state.counters["copies"] = copies;
}
BENCHMARK(BM_RoomRebuild20)->Unit(benchmark::kMillisecond);

}  // namespace
