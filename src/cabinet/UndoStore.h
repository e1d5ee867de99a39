#pragma once
// Snapshots of the interior layout, so the user can step back through the
// edits of the interior editor.
#include <array>
#include <cstdint>
#include <optional>

#include "cabinet/CabinetRecord.h"

namespace trevona {

// The section-count byte and the three section blocks, in record order.
constexpr int kLayoutByteCount = 1 + 3 * kSectionBlockSize;  // 151

using TLayoutBytes = std::array<std::uint8_t, kLayoutByteCount>;

TLayoutBytes LayoutBytes(const TCabinetRecord& record);
void SetLayoutBytes(TCabinetRecord& record, const TLayoutBytes& bytes);

struct TUndoSnapshot {
  TLayoutBytes Layout{};
  std::array<std::uint8_t, kPartsCount> Parts{};
  std::int32_t Dimension = 0;     // item selected in the Dimensions list
  std::uint8_t PartitionDown = 0;  // the AddPartition button was down
  std::int32_t Section = 1;       // SelectedSection
  // The step that made a square cabinet a 45 corner cabinet: its undo gives
  // the square cabinet back with the Milling items and partition openings
  // the change took.
  bool SquareBefore = false;
  std::array<std::uint8_t, kMillingItemCount> Milling{};
  double OpeningPartitionB = 0, OpeningPartitionC = 0;
  bool operator==(const TUndoSnapshot&) const = default;
};

// Holds the newest kCapacity snapshots. A push into a full store gives up
// the oldest snapshot only, so a long session keeps its recent history; when
// that push is dropped again at once (the command changed nothing), the
// oldest snapshot comes back.
class TUndoStore {
 public:
  static constexpr int kCapacity = 50;

  int Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  void Clear() {
    count_ = 0;
    evicted_ = false;
  }
  void Push(const TUndoSnapshot& snapshot);
  // The newest snapshot; the store must not be empty.
  const TUndoSnapshot& Newest() const;
  // Removes and returns the newest snapshot; nothing when empty.
  std::optional<TUndoSnapshot> Pop();
  // Removes the newest snapshot when its layout equals the record's.
  // Parts bytes take no part: a change of Parts items alone leaves no step.
  bool DropUnchanged(const TCabinetRecord& record);
  // Parts items the person set after the held steps were taken: every held
  // snapshot takes the items that differ between before and after, so undo
  // gives back only what its own step changed. The newest skipNewest
  // snapshots are the setting's own steps and keep what they took.
  void KeepLaterParts(const std::uint8_t* before, const std::uint8_t* after, int skipNewest = 0);

 private:
  static constexpr int kSlots = kCapacity + 1;  // one more for the given-up oldest
  int Slot(int age) const { return (first_ + age) % kSlots; }

  std::array<TUndoSnapshot, kSlots> slots_{};
  int first_ = 0;  // slot of the oldest snapshot
  int count_ = 0;
  bool evicted_ = false;  // the last push gave up the oldest snapshot
};

}  // namespace trevona
