#include "room/RoomRecord.h"

#include <memory>

namespace trevona {

const std::array<const char*, kRooms> kRoomKinds = {
    "Kitchen",    "Living Room A", "Living Room B", "Bath Room A", "Bath Room B",
    "Bath Room C", "Bed Room A",   "Bed Room B",    "Bed Room C",  "Bed Room D"};

namespace {
std::int32_t Within(std::int32_t v, std::int32_t hi) { return v < 0 ? 0 : v > hi ? hi : v; }
}  // namespace

void TRoomRecord::Clamp() {
  for (int r = 0; r < kRoomColumns; ++r) {
    CabinetCount[r] = Within(CabinetCount[r], kMaxRoomCabinets);
    FurnishCount[r] = Within(FurnishCount[r], kMaxRoomFurnish);
    WallTile[r] = Within(WallTile[r], kTileItems - 1);
    FloorTile[r] = Within(FloorTile[r], kTileItems - 1);
  }
}

int TRoomRecord::Cabinets(int room) const {
  if (room < 0 || room >= kRoomColumns) return 0;
  return Within(CabinetCount[room], kMaxRoomCabinets);
}

int TRoomRecord::Furnishings(int room) const {
  if (room < 0 || room >= kRoomColumns) return 0;
  return Within(FurnishCount[room], kMaxRoomFurnish);
}

FileResult ReadRoomRecord(const fs::path& path, TRoomRecord& rooms) {
  // Read into a copy: a refused file leaves the rooms in memory alone.
  auto read = std::make_unique<TRoomRecord>();
  if (auto r = ReadRecordFile(path, *read); !r) return r;
  read->Clamp();
  rooms = *read;
  return {};
}

FileResult WriteRoomRecord(const fs::path& path, const TRoomRecord& rooms) { return WriteRecordFile(path, rooms); }

}  // namespace trevona
