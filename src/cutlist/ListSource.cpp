/*
 * Builds the records that tell whether a list or nest still matches what it was made from, and the
 * words shown when it does not. A source holds checks run in order, and the first non-empty answer
 * is the change. CabinetSource keeps a copy of the cabinet and compares it, notes aside, with the
 * live record. Given places, it also keeps the cabinet's origin, so that once the editor holds
 * another cabinet the list is judged by what that origin holds. WithCheck adds one check to a
 * source and keeps the source its parts came from.
 */
#include "cutlist/ListSource.h"

#include <cstring>

#include "cabinet/CabinetRecord.h"
#include "cabinet/CabinetSession.h"

namespace trevona {

namespace {

// The material names that hold the cabinet's note (see TCabinetRecord::Note).
constexpr int kNoteFirst = 48, kNoteSecond = 49;

TCabinetRecord WithoutNote(const TCabinetRecord& cabinet) {
  TCabinetRecord copy = cabinet;
  // Zeroing both note names on each copy makes cabinets that differ only in their notes compare
  // equal.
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

std::string TListSource::OfCabinetNotInEditor() const {
  // A list that no longer stands names no other cabinet: the name is asked only while every check
  // is empty.
  if (!Elsewhere_ || !ChangeSince().empty()) return {};
  return Elsewhere_();
}

TListSourcePtr WithCheck(const TListSourcePtr& base, TSourceCheck more) {
  std::vector<TSourceCheck> checks;
  // The base's checks run first, through one captured check; the captured pointer keeps the base
  // alive as long as this source.
  if (base) checks.push_back([base] { return base->ChangeSince(); });
  checks.push_back(std::move(more));
  // Parts point past every added check to the first base: WithCheck(WithCheck(cab, materials),
  // labour)->Parts() is cab's source, not the middle one.
  std::shared_ptr<const TListSource> parts = base ? (base->Parts_ ? base->Parts_ : base) : nullptr;
  return std::make_shared<const TListSource>(std::move(checks), base ? base->Cabinet : nullptr, std::move(parts),
                                             base ? base->Elsewhere_ : TSourceCheck());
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

std::string OtherCabinetListNote(const std::string& cabinet) {
  return "Made from " + cabinet + ": another cabinet was opened after this list was made.";
}

std::string OtherCabinetNestNote(const std::string& cabinet) {
  return "Made from " + cabinet + ": another cabinet was opened after this nest was made.";
}

bool SameListedCabinet(const TCabinetRecord& a, const TCabinetRecord& b) {
  const TCabinetRecord x = WithoutNote(a), y = WithoutNote(b);
  return SameCabinetValues(x, y);
}

TListSourcePtr CabinetSource(const TCabinetRecord& now, std::vector<TSourceCheck> more, const TCabinetPlaces& places) {
  auto kept = std::make_shared<const TCabinetRecord>(now);
  if (!places.InEditor || !places.Stored) {
    // `now` is captured by reference, so the caller's record must outlive the source.
    std::vector<TSourceCheck> checks{[&now, kept]() -> std::string {
      return SameListedCabinet(*kept, now) ? std::string() : std::string(kCabinetChanged);
    }};
    for (TSourceCheck& check : more) checks.push_back(std::move(check));
    return std::make_shared<const TListSource>(std::move(checks), std::move(kept));
  }
  // The list's cabinet by its origin, and what the origin held then: once
  // the editor holds another cabinet, the list's own is found there.
  struct TPlace {
    TCabinetOrigin Origin;
    bool AsStored = false;
    std::optional<TCabinetRecord> Stored;
  };
  auto place = std::make_shared<TPlace>();
  place->Origin = places.InEditor();
  // Records whether the editor held nothing unsaved when the list was made; a missing function
  // counts as unsaved.
  place->AsStored = places.EditorAsStored && places.EditorAsStored();
  place->Stored = places.Stored(place->Origin);
  const auto inEditor = places.InEditor;
  const auto stored = places.Stored;
  // An edit listed but never saved is held by nothing once the editor
  // holds another cabinet; a saved change is found in the origin. An edit
  // listed unsaved and saved afterwards as it was listed is held there too.
  const auto standsElsewhere = [place, stored, kept] {
    const std::optional<TCabinetRecord> there = stored(place->Origin);
    if (there && SameListedCabinet(*there, *kept)) return true;
    // An unsaved edit stands elsewhere only as a saved copy matching the list, which the test
    // above already found.
    if (!place->AsStored) return false;
    // With a clean editor, the list stands while the origin holds what it held then; both holding
    // nothing counts as unchanged.
    if (there.has_value() != place->Stored.has_value()) return false;
    return !there || SameListedCabinet(*there, *place->Stored);
  };
  std::vector<TSourceCheck> checks{[&now, kept, place, inEditor, standsElsewhere]() -> std::string {
    // While the editor still holds the origin, the live record is compared; otherwise the origin
    // is read again.
    const bool stands = inEditor() == place->Origin ? SameListedCabinet(*kept, now) : standsElsewhere();
    return stands ? std::string() : std::string(kCabinetChanged);
  }};
  for (TSourceCheck& check : more) checks.push_back(std::move(check));
  TSourceCheck elsewhere = [kept, place, inEditor]() -> std::string {
    if (inEditor() == place->Origin) return {};
    const std::string name = kept->FileName.Get();
    // The kept record's file name comes first; an empty one falls back to the origin file's name.
    return name.empty() ? place->Origin.File.filename().string() : name;
  };
  return std::make_shared<const TListSource>(std::move(checks), std::move(kept), nullptr, std::move(elsewhere));
}

}  // namespace trevona
