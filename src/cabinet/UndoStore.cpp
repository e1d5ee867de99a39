/*
 * Keeps the interior-layout undo history in a ring of kCapacity + 1 slots, with first_ at the
 * oldest snapshot and count_ the number held. Push, Pop and DropUnchanged work together so that a
 * push which gave up the oldest can be taken back whole. KeepLaterParts writes later Parts changes
 * into the held snapshots, the given-up one included.
 */
#include "cabinet/UndoStore.h"

#include <cassert>
#include <cstring>

namespace trevona {

TLayoutBytes LayoutBytes(const TCabinetRecord& record) {
  TLayoutBytes bytes;
  bytes[0] = record.SectionCount;
  std::memcpy(bytes.data() + 1, record.Sections, sizeof(record.Sections));
  return bytes;
}

void SetLayoutBytes(TCabinetRecord& record, const TLayoutBytes& bytes) {
  record.SectionCount = bytes[0];
  std::memcpy(record.Sections, bytes.data() + 1, sizeof(record.Sections));
}

void TUndoStore::Push(const TUndoSnapshot& snapshot) {
  // Example: with 50 held and first_ at 0, first_ moves to 1 and the new snapshot lands in slot
  // 50, the spare one. Slot 0 keeps the given-up oldest until the next full push overwrites it.
  evicted_ = count_ == kCapacity;
  if (evicted_) {
    first_ = Slot(1);
    --count_;
  }
  slots_[Slot(count_)] = snapshot;
  ++count_;
}

const TUndoSnapshot& TUndoStore::Newest() const {
  assert(count_ > 0);
  return slots_[Slot(count_ - 1)];
}

std::optional<TUndoSnapshot> TUndoStore::Pop() {
  if (count_ == 0) return std::nullopt;
  --count_;
  TUndoSnapshot newest = slots_[Slot(count_)];
  if (evicted_) {
    // The given-up snapshot still sits in the spare slot before the oldest.
    first_ = (first_ + kSlots - 1) % kSlots;
    ++count_;
    evicted_ = false;
  }
  return newest;
}

bool TUndoStore::DropUnchanged(const TCabinetRecord& record) {
  if (count_ == 0 || Newest().Layout != LayoutBytes(record)) return false;
  Pop();
  return true;
}

void TUndoStore::KeepLaterParts(const std::uint8_t* before, const std::uint8_t* after, int skipNewest) {
  // The given-up snapshot in the spare slot may come back: it follows too.
  const int firstAge = evicted_ ? -1 : 0;
  for (int item = 0; item < kPartsItemCount; ++item) {
    if (before[item] == after[item]) continue;
    for (int age = firstAge; age < count_ - skipNewest; ++age)
      slots_[(first_ + kSlots + age) % kSlots].Parts[item] = after[item];
  }
}

}  // namespace trevona
