#pragma once
// Where the mid rails and mid stiles of divided doors stand, recorded at
// every rebuild for the room designer, which rebuilds the doors of a cabinet
// in a room from them. The cabinet model holds them (TCabinetModel), so the
// door builders that fill them need no room code.
//
// For each door and kind, row r of the door's column holds the local Y (mid
// rails) or Z (mid stiles) of child r of the door's MRails or MStiles group,
// for every r below that group's child count. Rows at or beyond a door's
// count keep values of earlier rebuilds.
#include <array>
#include <cstdint>

namespace trevona {

struct TDividedDoorTables {
  static constexpr int kRows = 4;
  static constexpr int kLowerColumns = 18;  // doors 1-6 of A, B, C
  static constexpr int kUpperColumns = 15;  // doors 1-5 of AP, BP, CP

  // Row r, column c at index Columns x r + c; column 3(n - 1) + section.
  std::array<double, kRows * kLowerColumns> MidRailOffsets{};
  std::array<double, kRows * kLowerColumns> MidStileOffsets{};
  std::array<double, kRows * kUpperColumns> MidRailOffsetsP{};
  std::array<double, kRows * kUpperColumns> MidStileOffsetsP{};
  // One cell per door, section-major: 6s + (n - 1), or 5s + (n - 1) for P.
  std::array<std::int32_t, kLowerColumns> MidRailCounts{};
  std::array<std::int32_t, kLowerColumns> MidStileCounts{};
  std::array<std::int32_t, kUpperColumns> MidRailCountsP{};
  std::array<std::int32_t, kUpperColumns> MidStileCountsP{};

  static constexpr int LowerColumn(int section, int n) { return 3 * (n - 1) + section; }
  static constexpr int LowerCell(int section, int n) { return 6 * section + (n - 1); }
  static constexpr int UpperColumn(int section, int n) { return 3 * (n - 1) + section; }
  static constexpr int UpperCell(int section, int n) { return 5 * section + (n - 1); }

  // Zeroes all 66 counts; the offsets stay as they are.
  void ResetDividedDoorCounts() {
    MidRailCounts.fill(0);
    MidStileCounts.fill(0);
    MidRailCountsP.fill(0);
    MidStileCountsP.fill(0);
  }
};

}  // namespace trevona
