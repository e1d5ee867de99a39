#include "cutlist/ListSource.h"

#include <cstring>

#include "cabinet/CabinetRecord.h"

namespace trevona {

namespace {

// The material names that hold the cabinet's note (see TCabinetRecord::Note).
constexpr int kNoteFirst = 48, kNoteSecond = 49;

TCabinetRecord WithoutNote(const TCabinetRecord& cabinet) {
  TCabinetRecord copy = cabinet;
  std::memset(&copy.mat[kNoteFirst], 0, sizeof copy.mat[kNoteFirst]);
  std::memset(&copy.mat[kNoteSecond], 0, sizeof copy.mat[kNoteSecond]);
  return copy;
}

}  // namespace

std::string TListSource::ChangeSince() const {
  for (const TSourceCheck& check : Checks_)
    if (check)
      if (std::string change = check(); !change.empty()) return change;
  return {};
}

TListSourcePtr WithCheck(const TListSourcePtr& base, TSourceCheck more) {
  std::vector<TSourceCheck> checks;
  if (base) checks.push_back([base] { return base->ChangeSince(); });
  checks.push_back(std::move(more));
  std::shared_ptr<const TListSource> parts = base ? (base->Parts_ ? base->Parts_ : base) : nullptr;
  return std::make_shared<const TListSource>(std::move(checks), base ? base->Cabinet : nullptr, std::move(parts));
}

std::string OutdatedListNotice(const std::string& change) {
  return "NOT CURRENT: " + change + " after this list was made. Make the list again.";
}

std::string OutdatedExportText(const std::string& change) {
  return "The cut list was made before " + change + ", so it was not exported. Make the list again, then export it.";
}

std::string OutdatedNestNotice(const std::string& change) {
  return "NOT CURRENT: " + change + " after this nest was made. Make the DXF cutlist again.";
}

std::string OutdatedNestSaveText(const std::string& change) {
  return "The nest was made before " + change + ", so it was not saved. Make the DXF cutlist again, then save the nest.";
}

bool SameListedCabinet(const TCabinetRecord& a, const TCabinetRecord& b) {
  const TCabinetRecord x = WithoutNote(a), y = WithoutNote(b);
  return SameCabinetValues(x, y);
}

TListSourcePtr CabinetSource(const TCabinetRecord& now, std::vector<TSourceCheck> more) {
  auto kept = std::make_shared<const TCabinetRecord>(now);
  std::vector<TSourceCheck> checks{[&now, kept]() -> std::string {
    return SameListedCabinet(*kept, now) ? std::string() : std::string(kCabinetChanged);
  }};
  for (TSourceCheck& check : more) checks.push_back(std::move(check));
  return std::make_shared<const TListSource>(std::move(checks), std::move(kept));
}

}  // namespace trevona
