#pragma once
// What a list was made from. Every run that fills the part table keeps what
// it read (the cabinet in the editor, or the project's cabinets, and the
// material lists the estimate prices against) as it was then; every list,
// report and export made from those rows carries that record, and asks it
// whenever it is shown, printed or exported. A change made since, by any
// command, is found by comparing what was kept with what stands now, so a
// list of old sizes is never taken for a current one.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace trevona {

struct TCabinetRecord;
struct TCabinetOrigin;

// One thing a list was made from, kept as it then was. Asked later, it
// answers what has changed since, in words that fit "NOT CURRENT: ... after
// this list was made" ("the cabinet was changed"); nothing while it stands.
using TSourceCheck = std::function<std::string()>;

class TListSource {
 public:
  TListSource() = default;
  explicit TListSource(std::vector<TSourceCheck> checks,
                       std::shared_ptr<const TCabinetRecord> cabinet = nullptr,
                       std::shared_ptr<const TListSource> parts = nullptr, TSourceCheck elsewhere = {})
      : Cabinet(std::move(cabinet)),
        Checks_(std::move(checks)),
        Parts_(std::move(parts)),
        Elsewhere_(std::move(elsewhere)) {}

  // The first change found since the list was made; empty while all it was
  // made from stands.
  std::string ChangeSince() const;
  // A list of one cabinet that stands while the editor holds another
  // cabinet: the name of the cabinet its rows are of, which the list says
  // above them. Empty while the editor holds the list's own cabinet, for a
  // project's list, and for a list that no longer stands.
  std::string OfCabinetNotInEditor() const;
  // The same, whether or not the list still stands: the name of the
  // cabinet a list of one cabinet was made from while the editor holds
  // another. Empty while the editor holds the list's own cabinet, and for a
  // project's list.
  std::string CabinetNotInEditor() const { return Elsewhere_ ? Elsewhere_() : std::string(); }

  // What the rows' parts alone were made from: the cabinet or the project,
  // without the material lists the estimate prices against (or the labour
  // a quote adds). A nest laid out from the run's part files asks this: a
  // price changes no part.
  const TListSource& Parts() const { return Parts_ ? *Parts_ : *this; }

  // The cabinet a list of one cabinet was made from, as it was then; none
  // for a project's list. What a report made from the rows says of their
  // cabinet is read here, not from the editor, which may hold another.
  std::shared_ptr<const TCabinetRecord> Cabinet;

 private:
  friend std::shared_ptr<const TListSource> WithCheck(const std::shared_ptr<const TListSource>& base,
                                                     TSourceCheck more);
  std::vector<TSourceCheck> Checks_;
  std::shared_ptr<const TListSource> Parts_;
  TSourceCheck Elsewhere_;
};
using TListSourcePtr = std::shared_ptr<const TListSource>;

// A source that is `base` and, besides, `more` (the material lists, the
// quote's labour); its parts are those of `base`.
TListSourcePtr WithCheck(const TListSourcePtr& base, TSourceCheck more);

// What each kind of change is called.
inline constexpr const char* kCabinetChanged = "the cabinet was changed";
inline constexpr const char* kMaterialsChanged = "the material lists were changed";

// The words above a list whose source changed, shown first in the viewer
// and printed first on its pages; and what the export says instead of
// writing such a list.
std::string OutdatedListNotice(const std::string& change);
std::string OutdatedExportText(const std::string& change);
// The same of a nest laid out from a DXF run's part files: the words the
// nesting window shows above the sheet and prints under it, and what Save
// Nest says instead of writing the machine's files of such a nest.
std::string OutdatedNestNotice(const std::string& change);
std::string OutdatedNestSaveText(const std::string& change);
// The line above a list (a nest) of one cabinet that stands while the
// editor holds another: it names the cabinet the rows are of. The list is
// exported, the nest saved and printed, as any that stands.
std::string OtherCabinetListNote(const std::string& cabinet);
std::string OtherCabinetNestNote(const std::string& cabinet);

// Where a list of one cabinet finds its cabinet once the editor holds
// another. Unset: a list is asked about the editor's cabinet only.
struct TCabinetPlaces {
  // Where the editor's cabinet came from now.
  std::function<TCabinetOrigin()> InEditor;
  // The editor's cabinet is as its origin holds it: nothing unsaved.
  std::function<bool()> EditorAsStored;
  // What an origin holds now (its library file, its project slot), read
  // the same way every time; none: it holds nothing that can be read.
  std::function<std::optional<TCabinetRecord>(const TCabinetOrigin&)> Stored;
};

// A list of the cabinet `now` (the editor's, which lives on) as it stands,
// and of `more` besides: later asked, whether the cabinet has been changed
// since. Its note is listed nowhere, so a note attached or removed changes
// no list. With `places`, the list names the cabinet it was made from by
// its origin too: another cabinet opened in the editor is no change of
// the list's cabinet, which stands while its origin holds it as it was
// when the list was made (and the editor held no unsaved change of it).
TListSourcePtr CabinetSource(const TCabinetRecord& now, std::vector<TSourceCheck> more = {},
                             const TCabinetPlaces& places = {});
// Whether two cabinets give the same lists: equal but for their notes.
bool SameListedCabinet(const TCabinetRecord& a, const TCabinetRecord& b);

}  // namespace trevona
