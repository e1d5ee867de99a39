#include "room/RoomRecord.h"

#include <cmath>
#include <memory>
#include <tuple>
#include <utility>

#include "cabinet/TypedLength.h"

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

namespace {
// A size is 0 (never stored) or a length the inputs can give; a position,
// distance or turn lies within reach of such lengths: a room and the
// distances typed into it.
bool SoundPlace(double v) { return std::isfinite(v) && std::fabs(v) < 10 * LongestTypedLength; }

// Built by appending: GCC 12 warns falsely (-Wrestrict) on a C string put
// in front of a string.
std::string RoomName(int room) { return std::string("\"").append(kRoomKinds[std::size_t(room)]).append("\""); }
}  // namespace

std::string DamagedRoomNumber(const TRoomRecord& R) {
  // A size in the words every length reader uses; a place may be negative.
  auto describe = [](const std::string& what, double v, bool size = true) {
    if (size || std::isnan(v)) return what + " " + NoLengthText(v);
    return what + " is " + NumberInWords(v) + ", which is no length";
  };
  // Columns 10-15 and rows past the counts are never read: what they hold
  // does not matter.
  for (int r = 0; r < kRooms; ++r) {
    const std::pair<const char*, double> sizes[] = {
        {"width", R.Width[r]}, {"depth", R.Depth[r]}, {"height", R.Height[r]}};
    for (auto [name, v] : sizes)
      if (!IsLength(v)) return describe("the " + std::string(name) + " of the room " + RoomName(r), v);
    using TCabField = double(TRoomRecord::TCabinetEntries::*)[kCabinetRows][kRoomColumns];
    const std::tuple<const char*, TCabField, bool> cab[] = {
        {"X", &TRoomRecord::TCabinetEntries::X, false},
        {"Y", &TRoomRecord::TCabinetEntries::Y, false},
        {"Z", &TRoomRecord::TCabinetEntries::Z, false},
        {"turn", &TRoomRecord::TCabinetEntries::Turn, false},
        {"distance A", &TRoomRecord::TCabinetEntries::DistanceA, false},
        {"distance B", &TRoomRecord::TCabinetEntries::DistanceB, false},
        {"width", &TRoomRecord::TCabinetEntries::Width, true},
        {"depth", &TRoomRecord::TCabinetEntries::Depth, true},
        {"height", &TRoomRecord::TCabinetEntries::Height, true},
        {"reveal height", &TRoomRecord::TCabinetEntries::Reveal, false},
        {"elevation", &TRoomRecord::TCabinetEntries::Elevate, false}};
    for (int e = 0; e < R.Cabinets(r); ++e)
      for (auto [name, field, size] : cab) {
        const double v = (R.Cab.*field)[e][r];
        if (size ? !IsLength(v) : !SoundPlace(v))
          return describe(
              "the " + std::string(name) + " of cabinet " + std::to_string(e + 1) + " in the room " + RoomName(r), v,
              size);
      }
    using TFurnField = double(TRoomRecord::TFurnishEntries::*)[kFurnishRows][kRoomColumns];
    const std::tuple<const char*, TFurnField, bool> furn[] = {
        {"X", &TRoomRecord::TFurnishEntries::X, false},
        {"Y", &TRoomRecord::TFurnishEntries::Y, false},
        {"Z", &TRoomRecord::TFurnishEntries::Z, false},
        {"turn", &TRoomRecord::TFurnishEntries::Turn, false},
        {"distance A", &TRoomRecord::TFurnishEntries::DistanceA, false},
        {"distance B", &TRoomRecord::TFurnishEntries::DistanceB, false},
        {"width", &TRoomRecord::TFurnishEntries::Width, true},
        {"depth", &TRoomRecord::TFurnishEntries::Depth, true},
        {"height", &TRoomRecord::TFurnishEntries::Height, true},
        {"elevation", &TRoomRecord::TFurnishEntries::Elevation, false}};
    for (int e = 0; e < R.Furnishings(r); ++e)
      for (auto [name, field, size] : furn) {
        const double v = (R.Furn.*field)[e][r];
        if (size ? !IsLength(v) : !SoundPlace(v))
          return describe(
              "the " + std::string(name) + " of furnishing " + std::to_string(e + 1) + " in the room " + RoomName(r),
              v, size);
      }
  }
  return {};
}

FileResult ReadRoomRecord(const fs::path& path, TRoomRecord& rooms) {
  // Read into a copy: a refused file leaves the rooms in memory alone.
  auto read = std::make_unique<TRoomRecord>();
  if (auto r = ReadRecordFile(path, *read); !r) return r;
  read->Clamp();
  // A size that is no length would reach the drawing as an infinity or a
  // NaN and leave an empty room: the file is as unusable as one cut short.
  if (std::string damage = DamagedRoomNumber(*read); !damage.empty())
    return {"The file \"" + path.filename().string() + "\" is damaged: " + damage + "."};
  rooms = *read;
  return {};
}

FileResult WriteRoomRecord(const fs::path& path, const TRoomRecord& rooms) { return WriteRecordFile(path, rooms); }

}  // namespace trevona
