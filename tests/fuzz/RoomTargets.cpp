// Entry point for the room file reader: the bytes go where the open
// project's room file lies, the rooms are read and measured, written again
// and read back.
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

#include "FuzzSupport.h"
#include "cabinet/TypedLength.h"
#include "room/CabForm.h"
#include "room/RoomRecord.h"

namespace trevona::fuzz {
namespace {

// The seed is built on the heap because the record runs past 124000 bytes, as the layout's offsets
// show. Room 0 is 216 by 180 by 96. It holds three cabinets, each 30 wide, 24 deep and 34.5 high,
// at distances 0, 30 and 60 on Front, Left and Front, plus one fridge.
std::string SeedRooms() {
  auto r = std::make_unique<TRoomRecord>();
  // Zeroing first makes every byte the fields below do not set, padding included, zero, so the
  // seed is the same on every run.
  std::memset(r.get(), 0, sizeof(TRoomRecord));
  r->Width[0] = 216;
  r->Depth[0] = 180;
  r->Height[0] = 96;
  r->WallTexture[0].Set("Brick");
  r->WallTile[0] = 4;
  r->FloorTile[0] = 7;
  const char* walls[] = {"Front", "Left", "Front"};
  for (int e = 0; e < 3; ++e) {
    r->Cab.Wall[e][0].Set(walls[e]);
    r->Cab.Name[e][0].Set("Cab" + std::to_string(e) + ".k3D");
    r->Cab.Number[e][0] = e + 1;
    r->Cab.DistanceA[e][0] = 30.0 * e;
    r->Cab.Width[e][0] = 30;
    r->Cab.Depth[e][0] = 24;
    r->Cab.Height[e][0] = 34.5;
    r->Cab.Reveal[e][0] = 90;
    r->Cab.FromLeft[e][0] = 1;
  }
  r->CabinetCount[0] = 3;
  r->Furn.Kind[0][0].Set("Fridge");
  r->Furn.Wall[0][0].Set("Front");
  r->Furn.Width[0][0] = 36;
  r->Furn.Height[0][0] = 66;
  r->FurnishCount[0] = 1;
  // The seed is the record's raw bytes, exactly sizeof(TRoomRecord) long, so the reader takes it.
  return std::string(reinterpret_cast<const char*>(r.get()), sizeof(TRoomRecord));
}

// These are fixed byte offsets into TRoomRecord. The text offsets step by whole arrays:
// Cab.Wall[e][0] lies 16 * 16 bytes after Cab.Wall[e-1][0], so e = 2 gives 61952 + 512 = 62464.
// Cab.Name steps by 16 * 51 bytes.
TFuzzLayout RoomLayout() {
  TFuzzLayout l;
  l.Doubles = {{0, 48}, {384, 11 * 416}, {68608, 9 * 336}, {94144, 336}, {124592, 96}};
  l.Bytes = {{36992, 5 * 416}, {92800, 4 * 336}};
  // These are 64 int32s, 4 bytes apart, starting at 124464.
  for (std::size_t i = 0; i < 64; ++i) l.Int32s.push_back(124464 + 4 * i);  // tiles and counts
  for (std::size_t e = 0; e < 3; ++e) {
    l.Texts.push_back({61952 + e * 16 * 16, 15});  // Cab.Wall[e][0]
    l.Texts.push_back({39072 + e * 16 * 51, 50});  // Cab.Name[e][0]
  }
  l.Texts.push_back({96832, 30});   // Furn.Kind[0][0]
  l.Texts.push_back({113968, 40});  // WallTexture[0]
  return l;
}

// The folder exists once for all room cases and is removed with its contents when the holder is
// destroyed.
struct TRoomFolder {
  fs::path Folder = FuzzFolder("rooms");
  ~TRoomFolder() {
    std::error_code ec;
    fs::remove_all(Folder, ec);
  }
};

void RunRooms(std::string_view bytes) {
  const fs::path& folder = WorldOf<TRoomFolder>().Folder;
  const fs::path file = folder / "Job.krm";
  {
    // Any room file left by the previous case is removed before this case's file is written in its
    // place.
    std::error_code ec;
    fs::remove(file, ec);
  }
  FuzzCheck(bool(WriteFileAtomic(file, bytes)), "the case file could not be written");
  TCabForm form;
  int reported = 0;
  // Every report is counted and still shown through ShowAsABox. The checks below expect exactly
  // one report for a refused file and none otherwise.
  form.ReportError = [&reported](const std::string& m) {
    ++reported;
    ShowAsABox(m);
  };
  // RoomFilePlace points the form's write at the case file, so WriteRoomFile below overwrites it.
  form.RoomFilePlace = [&file]() -> std::optional<fs::path> { return file; };
  form.ReadRoomFile(file);
  const TRoomRecord& R = form.Rooms();
  // A file of the wrong size must be refused with one report and must leave no cabinets or
  // furnishings in any room column.
  if (bytes.size() != sizeof(TRoomRecord)) {
    FuzzCheck(*form.RoomOpen == 0 && reported == 1, "a room file of the wrong size was taken silently");
    for (int r = 0; r < kRoomColumns; ++r)
      FuzzCheck(R.CabinetCount[r] == 0 && R.FurnishCount[r] == 0, "a refused room file left entries");
    return;
  }
  // A file of the right size is refused exactly when one of its sizes or
  // places is no length; the rooms then stay empty and the file as it was.
  auto clamped = std::make_unique<TRoomRecord>();
  std::memcpy(clamped.get(), bytes.data(), sizeof(TRoomRecord));
  clamped->Clamp();
  if (!DamagedRoomNumber(*clamped).empty()) {
    FuzzCheck(*form.RoomOpen == 0 && reported == 1, "a room file with sizes that are no lengths was taken");
    for (int r = 0; r < kRoomColumns; ++r)
      FuzzCheck(R.CabinetCount[r] == 0 && R.FurnishCount[r] == 0, "a refused room file left entries");
    FuzzCheck(Bytes(file) == bytes, "a refused room file was changed on disk");
    return;
  }
  // From here on the file was taken silently. Counts must stay within their maxima and tiles
  // within 0 to 9.
  FuzzCheck(*form.RoomOpen == 1 && reported == 0, "a room file of the right size was refused");
  for (int r = 0; r < kRoomColumns; ++r) {
    FuzzCheck(R.CabinetCount[r] >= 0 && R.CabinetCount[r] <= kMaxRoomCabinets, "cabinet count out of range");
    FuzzCheck(R.FurnishCount[r] >= 0 && R.FurnishCount[r] <= kMaxRoomFurnish, "furnishing count out of range");
    FuzzCheck(R.WallTile[r] >= 0 && R.WallTile[r] <= 9 && R.FloorTile[r] >= 0 && R.FloorTile[r] <= 9,
              "tile out of range");
  }
  const TRoomSize& size = form.RoomSize;
  // Width, depth and height of the room size must all be positive lengths.
  for (double v : {size.Width, size.Depth, size.Height})
    FuzzCheck(v > 0 && IsLength(v), "the room took a size that is no length");
  for (int room = 0; room < kRooms; ++room) {
    // Each cabinet and furnishing in each room is measured against the room size, so the code
    // after the reader also runs on the fuzzed entries.
    for (int e = 0; e < R.Cabinets(room); ++e) MeasureEntry(R, room, TRoomFamily::Cabinets, e, size);
    for (int e = 0; e < R.Furnishings(room); ++e) MeasureEntry(R, room, TRoomFamily::Furnishings, e, size);
  }
  // Written again and read back: nothing lost.
  auto before = std::make_unique<TRoomRecord>();
  // This copy of the rooms as read is compared byte for byte with what a fresh read of the written
  // file gives.
  std::memcpy(before.get(), &R, sizeof(TRoomRecord));
  FuzzCheck(form.WriteRoomFile() && reported == 0, "the rooms could not be written");
  auto back = std::make_unique<TRoomRecord>();
  FuzzCheck(bool(ReadRoomRecord(file, *back)), "the written room file cannot be read");
  FuzzCheck(std::memcmp(back.get(), before.get(), sizeof(TRoomRecord)) == 0, "the room file changed on the way");
}

// The seed is SeedRooms, not a shipped file.
const TFuzzRegistration kRooms{{"room file", SeedRooms, RoomLayout(), RunRooms}};

}  // namespace
}  // namespace trevona::fuzz
