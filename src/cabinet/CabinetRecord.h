#pragma once
// The cabinet record: one cabinet, 3168 bytes, identical in memory, in
// cabinet files (".k3D") and in the templates FFCab.dat and FLCab.dat.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cabinet/RecordIndex.h"
#include "platform/FixedText.h"
#include "platform/Files.h"

namespace trevona {

constexpr int kDimensionCount = 131;      // 0-101 named, 102-130 reserved
constexpr int kNamedDimensionCount = 102;
constexpr int kThicknessCount = 51;
constexpr int kMaterialCount = 51;
constexpr int kCategoryCount = 22;        // material categories 0-21
constexpr int kPartsCount = 81;
constexpr int kPartsItemCount = 71;
constexpr int kMillingCount = 71;
constexpr int kMillingItemCount = 44;
constexpr int kSectionBlockSize = 50;
constexpr int kFaceFrameCabinetByte = 80; // Parts[80]

using TMaterialName = TFixedText<25>;

struct TCabinetRecord {
  double dims[kDimensionCount];              // 0
  double thk[kThicknessCount];               // 1048
  TMaterialName mat[kMaterialCount];         // 1456
  std::uint8_t SectionCount;                 // 2782
  std::uint8_t Sections[3][kSectionBlockSize];  // 2783: blocks A, B, C
  std::uint8_t Parts[kPartsCount];           // 2933
  std::uint8_t Milling[kMillingCount];       // 3014
  std::uint8_t Padding1[3];                  // 3085
  std::int32_t NumberPanels;                 // 3088
  std::int32_t Reserved;                     // 3092
  std::int32_t Waste;                        // 3096
  TFixedText<25> WoodName;                   // 3100
  TFixedText<30> FileName;                   // 3126
  std::uint8_t Padding2[11];                 // 3157

  std::uint8_t* Block(int section) { return Sections[section]; }
  const std::uint8_t* Block(int section) const { return Sections[section]; }
  bool IsFaceFrame() const { return Parts[kFaceFrameCabinetByte] != 0; }

  // The cabinet note: mat[48] holds its first 25 characters, mat[49] the next 25.
  std::string Note() const;
  void SetNote(std::string_view utf8);
};

static_assert(sizeof(TCabinetRecord) == 3168);
static_assert(std::is_trivially_copyable_v<TCabinetRecord>);

// Fixed item lists that index the record.
extern const std::array<std::string_view, kNamedDimensionCount> kDimensionNames;
extern const std::array<std::string_view, kCategoryCount> kMaterialCategoryNames;
extern const std::array<std::string_view, kPartsItemCount> kPartsItemNames;
extern const std::array<std::string_view, kMillingItemCount> kMillingItemNames;

// Index of a named dimension, or -1.
int DimensionIndex(std::string_view name);

// Brings counts and indexes read from a file into the ranges the builders
// and editors rely on: section count 1-3, the section-block counts,
// NumberPanels 1-4, Waste 0-25, and the switches as NormaliseSwitches
// leaves them. Reserved bytes are left as they are. Returns true when
// anything was changed.
bool ClampCabinetRecord(TCabinetRecord& record);
// The Parts and Milling switches (list items, Parts[80], Milling[66-70])
// hold 0 or 1; any other value becomes 0. Returns true when any changed.
bool NormaliseSwitches(TCabinetRecord& record);

// Index of the first length a builder reads (dimensions 0-101, then
// thicknesses as kDimensionCount + 0-21 and 43-50) that is no length
// (IsLength of TypedLength.h: not a number, negative, denormal, or as long
// as no input of the program gives). -1 when all are sound. Reserved
// entries are not looked at.
int FirstDamagedLength(const TCabinetRecord& record);
// What is wrong with the length at `index` of FirstDamagedLength, as a
// message ends (NoLengthText): "is not a number", "is -30, which is no length: ...".
std::string DamagedLengthText(const TCabinetRecord& record, int index);
// What a user reads for index `index` of FirstDamagedLength: the
// dimension, thickness or machining value by name.
std::string LengthName(int index);

// Whether two cabinets hold the same values: the one test of whether a
// cabinet was changed, for its lists and nests, the kept edit, the presets
// and the save question. Lengths and thicknesses compare by value (any two
// not-a-numbers alike, so a cabinet is always the same as itself), texts by
// their characters (what lies behind a text's length is no part of it),
// switches, counts and the reserved entries as they are; the padding
// between fields holds no value and is not compared.
bool SameCabinetValues(const TCabinetRecord& a, const TCabinetRecord& b);

// Into `into`, every field of the cabinet that `edited` changed from `base`,
// and nothing else: an edit put over the cabinet as another command left it.
// The section layout goes as one: its counts and blocks belong together.
void TakeEditorChanges(const TCabinetRecord& base, const TCabinetRecord& edited, TCabinetRecord& into);

// Reads one cabinet record. A file of the wrong size or with a used length
// that is no length (FirstDamagedLength) is refused with a message and `record` stays
// as it was; a read record is clamped.
FileResult ReadCabinetFile(const fs::path& path, TCabinetRecord& record);
FileResult WriteCabinetFile(const fs::path& path, const TCabinetRecord& record);

}  // namespace trevona
