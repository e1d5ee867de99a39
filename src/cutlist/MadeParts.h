#pragma once
// Which doors, drawers and rails a cabinet makes: the one judgement of room
// that every step and every list asks. The check every edit passes, Undo's
// words, the words of a cabinet file opened, the cut lists, the CSV, the
// DXF runs and the 3D view all take it: a door or drawer is made when it
// lies within its area and every part the model makes for it comes out
// larger than 0 as the cut list measures it; a mid rail, when it lies
// within its area. What is not made is left out whole, never half listed,
// never drawn, and named; an edit that newly leaves something without room
// is refused.
#include <memory>
#include <vector>

#include "cabinet/InteriorEditor.h"
#include "model/CabinetRebuild.h"

namespace trevona {

struct TCabinetRecord;
struct TCabinetLayout;
struct TCabinetScene;
class TCabinetModel;

// What a built cabinet has no room for: the doors, drawers and rails not
// made and, when asked for, the words of it: every area short of room and
// every door area and drawer not made, each with its smallest size, in the
// order a refusal names the first of them.
struct TRoomJudgement {
  TUnmadeParts Unmade;
  std::vector<TShortOpening> NoRoom;
};

// The one judgement of `cabinet`, built as `layout` and `scene` show it
// (the record as the rebuild left it). Each part of a door or drawer is
// measured as the list measures it, and one that comes out at 0 or less
// unmakes it; so does an opening of no height or width, a lower slot that
// reaches past the bottom of its area, and a closed corner-45 face. The
// doors of an area share their rows, so one unmade door unmakes its area.
// A rail the stack asks for that reaches past its area is not made. With
// `words` false only the flags are found (what a list needs).
TRoomJudgement JudgeRoom(const TCabinetRecord& cabinet, const TCabinetLayout& layout, const TCabinetScene& scene,
                         bool words = true);
// Its flags alone.
inline TUnmadeParts UnmadeDoorsAndDrawers(const TCabinetRecord& cabinet, const TCabinetLayout& layout,
                                          const TCabinetScene& scene) {
  return JudgeRoom(cabinet, layout, scene, false).Unmade;
}

// The model's view shows only what the judgement makes, after every
// rebuild (the models the window draws).
void JudgeEveryRebuild(TCabinetModel& model);

// The judgement of a record that is not built: the record is built on a
// model of its own and judged, in words. The last answer is kept, so the
// check before an edit and the one after the edit before it cost one build.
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
