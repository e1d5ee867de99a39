#pragma once
// The room record: ten rooms of a project in one fixed record of 125,488
// bytes, identical in memory and in the room file (".krm") beside the
// project file. Entry fields are [entry][room] arrays stored entry-major;
// room columns 10-15, the furnishing spares and the spare texture columns
// mean nothing and are carried through unchanged.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/Files.h"
#include "platform/FixedText.h"

namespace trevona {

constexpr int kRoomColumns = 16;
constexpr int kRooms = 10;        // columns 0-9 are rooms
constexpr int kLastRoom = 9;
constexpr int kCabinetRows = 26;
constexpr int kFurnishRows = 21;
constexpr int kMaxRoomCabinets = 20;  // one per cabinet slot
constexpr int kMaxRoomFurnish = 15;   // one per furnishing slot
constexpr int kTileItems = 10;        // "1" .. "10"

template <typename T, int Rows>
using TEntryField = T[Rows][kRoomColumns];
using TRoomText40 = TFixedText<40>;

struct TRoomRecord {
  double Width[kRoomColumns];
  double Depth[kRoomColumns];
  double Height[kRoomColumns];
  struct TCabinetEntries {
    TEntryField<double, kCabinetRows> X, Y, Z, Turn, DistanceA, DistanceB, Width, Depth, Height, Reveal, Elevate;
    TEntryField<std::uint8_t, kCabinetRows> Upper, Corner45, Island, FromLeft, FromFront;
    TEntryField<TFixedText<50>, kCabinetRows> Name;
    TEntryField<std::int32_t, kCabinetRows> Number;
    TEntryField<TFixedText<15>, kCabinetRows> Wall;
  } Cab;
  struct TFurnishEntries {
    TEntryField<double, kFurnishRows> X, Y, Z, Turn, DistanceA, DistanceB, Width, Depth, Height;
    TEntryField<std::uint8_t, kFurnishRows> Island, FromLeft, FromFront, Upper;
    TEntryField<double, kFurnishRows> Elevation;
    TEntryField<TFixedText<30>, kFurnishRows> Kind;
    std::uint8_t Spare[kFurnishRows][kRoomColumns][4];
    TEntryField<TFixedText<15>, kFurnishRows> Wall;
  } Furn;
  TRoomText40 WallTexture[kRoomColumns];
  TRoomText40 FloorTexture[kRoomColumns];
  TRoomText40 FurnishWood[kRoomColumns];
  TRoomText40 ApplianceColor[kRoomColumns];
  TRoomText40 DoorWay[kRoomColumns];
  TRoomText40 WindowFrame[kRoomColumns];
  TRoomText40 TextureSpare[10][kRoomColumns];
  std::int32_t WallTile[kRoomColumns];
  std::int32_t FloorTile[kRoomColumns];
  double WallGamma[kRoomColumns];
  double FloorGamma[kRoomColumns];
  double WoodGamma[kRoomColumns];
  double ApplianceGamma[kRoomColumns];
  double WindowGamma[kRoomColumns];
  double DoorWayGamma[kRoomColumns];
  std::int32_t CabinetCount[kRoomColumns];
  std::int32_t FurnishCount[kRoomColumns];

  // Counts and tiles brought into their ranges (0-20, 0-15, 0-9) in every
  // column, so nothing read from a file indexes outside the slot arrays.
  void Clamp();
  int Cabinets(int room) const;
  int Furnishings(int room) const;
};

static_assert(sizeof(TRoomRecord) == 125488);
static_assert(std::is_trivially_copyable_v<TRoomRecord>);

// The ten rooms by column.
extern const std::array<const char*, kRooms> kRoomKinds;

// What is wrong with the first number of the ten rooms that is no length
// (a room size, or a size, position, distance or turn of an entry in use):
// a size that is no length by IsLength of TypedLength.h, a place not
// finite or beyond what any input of the program gives. Empty when every number is sound. Counts are taken as clamped.
std::string DamagedRoomNumber(const TRoomRecord& rooms);

// Reads the whole record. A file of another size, or one whose numbers are
// no lengths (DamagedRoomNumber), is refused with a message naming the file
// and the value, and nothing of it is taken: `rooms` stays as it was. Counts
// and tiles are clamped after a read.
FileResult ReadRoomRecord(const fs::path& path, TRoomRecord& rooms);
FileResult WriteRoomRecord(const fs::path& path, const TRoomRecord& rooms);

}  // namespace trevona
