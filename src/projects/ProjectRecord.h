#pragma once
// The project record: up to 50 cabinets with the customer's and the job's
// data, 161,192 bytes, identical in memory and in project files (".kpJ").
// A slot is a transposed cabinet record: element e of slot s of a per-slot
// array lies at array + e * 51 * size + s * size.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "cabinet/CabinetRecord.h"
#include "platform/Files.h"
#include "platform/FixedText.h"

namespace trevona {

constexpr int kProjectSlots = 51;       // slot 50 is the spare deletion copies from
constexpr int kMaxProjectCabinets = 50;
constexpr int kLayoutBytes = 1 + 3 * kSectionBlockSize;  // section count + blocks A, B, C

struct TProjectRecord {
  double Dims[kDimensionCount][kProjectSlots];                 // 0
  double Thick[kThicknessCount][kProjectSlots];                // 53448
  TFixedText<25> Mat[kMaterialCount][kProjectSlots];           // 74256
  std::uint8_t Layout[kLayoutBytes][kProjectSlots];            // 141882
  std::uint8_t Parts[kPartsCount][kProjectSlots];              // 149583
  std::uint8_t Milling[kMillingCount][kProjectSlots];          // 153714
  std::uint8_t Padding1;                                       // 157335
  std::int32_t NumberPanels[kProjectSlots];                    // 157336
  std::int32_t Reserved[kProjectSlots];                        // 157540
  std::int32_t Waste[kProjectSlots];                           // 157744
  TFixedText<25> Wood[kProjectSlots];                          // 157948
  TFixedText<30> FileName[kProjectSlots];                      // 159274
  TFixedText<50> FirstName;                                    // 160855
  TFixedText<50> LastName;                                     // 160906
  TFixedText<50> Street;                                       // 160957
  TFixedText<50> City;                                         // 161008
  TFixedText<10> State;                                        // 161059
  TFixedText<15> Zip;                                          // 161070
  TFixedText<20> Phone;                                        // 161086
  TFixedText<20> JobDate;                                      // 161107
  TFixedText<10> JobNumber;                                    // 161128
  std::uint8_t ReservedBytes[37];                              // 161139
  double LaborCost;                                            // 161176
  std::int32_t CabinetCount;                                   // 161184
  std::uint8_t Padding2[4];                                    // 161188

  // The number of cabinets, brought into 0-50.
  int Count() const { return CabinetCount < 0 ? 0 : CabinetCount > kMaxProjectCabinets ? kMaxProjectCabinets : CabinetCount; }
  bool IsOpen() const { return Count() > 0; }
};

static_assert(sizeof(TProjectRecord) == 161192);
static_assert(std::is_trivially_copyable_v<TProjectRecord>);

// The information flag ("project information attached"). Older files keep it
// in Milling byte 68 of slot 0, which is also that cabinet's line-boring
// switch; a file that carries the marker below keeps it apart, in the
// reserved bytes, so the two no longer change each other.
constexpr int kInfoMarkerByte = 0;   // index into ReservedBytes
constexpr int kInfoFlagByte = 1;
constexpr std::uint8_t kInfoMarker = 0xA7;
bool InfoAttached(const TProjectRecord& project);
void SetInfoAttached(TProjectRecord& project, bool attached);

// What a slot copy leaves out.
enum class TSlotCopy {
  All,              // every field
  KeepReserved,     // all but the reserved integer, which keeps the target's value
  KeepFileName,     // all but the file name
};

// One row of the slot table: a field of the cabinet record and its per-slot
// array in the project record.
struct TSlotField {
  std::string_view Name;
  std::size_t CabinetOffset;
  std::size_t ProjectOffset;
  std::size_t ElementSize;
  int Elements;
};
extern const TSlotField kSlotFields[11];
inline constexpr int kReservedField = 7;
inline constexpr int kFileNameField = 10;

bool ValidSlot(int slot);  // 0-50

// The copies between the working cabinet and the slots. A slot outside 0-50
// is refused (false, nothing copied).
void CopyCabinet(const TCabinetRecord& from, TCabinetRecord& to, TSlotCopy rule);
bool CopyCabinetToSlot(const TCabinetRecord& from, TProjectRecord& project, int slot, TSlotCopy rule);
bool CopySlotToCabinet(const TProjectRecord& project, int slot, TCabinetRecord& to, TSlotCopy rule);
bool CopySlot(TProjectRecord& project, int from, int to);

// A project file name: a plain "*.kpJ" name (any letter case).
bool IsProjectFileName(std::string_view name);

// Reads one project record. A file of the wrong size, a cabinet count
// outside 0-50 or other than the number of named slots (a cabinet's slot
// holds its file name; a slot beyond the count holds none), a damaged
// length or a labour cost that is not a finite number is refused with its
// name and `project` stays as it was.
FileResult ReadProjectFile(const fs::path& path, TProjectRecord& project);
FileResult WriteProjectFile(const fs::path& path, const TProjectRecord& project);

// The room file beside a project file: a ".kpJ" ending (any letter case)
// becomes ".krm", any other name gets ".krm" added, so a room file never
// names a project file. Empty when the project name is not a plain name.
std::string RoomFileName(const std::string& projectFile);

}  // namespace trevona
