#pragma once
// Which doors and drawers a cabinet makes. One rule, shared by the cut list,
// the check every edit of the cabinet passes and the room check: a door or
// drawer is made when every part the model makes for it comes out larger
// than 0 as the cut list measures it. A door or drawer that is not made is
// left out of the list whole, never half listed, and an edit that unmakes
// one is refused.
#include <memory>
#include <vector>

#include "cabinet/InteriorEditor.h"
#include "model/CabinetRebuild.h"

namespace trevona {

struct TCabinetRecord;
struct TCabinetLayout;
struct TCabinetScene;

// The doors and drawers of `cabinet`, built as `layout` and `scene` show
// it, that are not made: each of its parts is measured as the list measures
// it, and one that comes out at 0 or less unmakes it. The doors of an area
// share their rows, so one unmade door unmakes its area; nothing hangs on a
// closed corner-45 face. `found`, when given, gets for each door area and
// drawer unmade by a part its smallest part (no entries for a closed face:
// the face is what is said then).
TUnmadeParts UnmadeDoorsAndDrawers(const TCabinetRecord& cabinet, const TCabinetLayout& layout,
                                   const TCabinetScene& scene, std::vector<TShortOpening>* found = nullptr);

// The room check of a record that is not built: the record is built on a
// model of its own, and what it leaves with no room is the areas that
// ShortOpeningsOf finds, then the doors and drawers it does not make. The
// last answer is kept, so the check before an edit and the one after the
// edit before it cost one build.
class TRoomCheck {
 public:
  TRoomCheck();
  ~TRoomCheck();
  TRoomCheck(const TRoomCheck&) = delete;
  TRoomCheck& operator=(const TRoomCheck&) = delete;

  std::vector<TShortOpening> operator()(const TCabinetRecord& record);

 private:
  struct TSpare;
  std::unique_ptr<TSpare> Spare_;
};

}  // namespace trevona
