#pragma once
// Picking in the cabinet view: the object under the pointer comes from a ray
// cast along the camera's pixel ray, and its effects from the pick table,
// resolved to the scene's nodes once, so a press compares no names.
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/CabinetScene.h"
#include "platform/scene/Scene.h"

namespace trevona {

// What picking an object selects in the editor.
struct TPickEffect {
  int Dimension = -1;          // Dimensions item, -1: leave the dimension
  int Category = -1;           // material category, -1: leave the material
  int Section = 0;             // 1-3: the drawer's or label's section
  bool CategoryFirst = false;  // the material is selected before the dimension
  bool SectionLabel = false;   // SectTextA-C: section, AddPartition up, dimension last
};

// One row of the table: exact names, or a prefix matched against every
// named object of the scene when the table is resolved.
struct TPickRow {
  std::vector<std::string> Names;
  std::string Prefix;
  TPickEffect Effect;
};
// The cabinet rows in table order.
const std::vector<TPickRow>& PartPickRows();

class TPickTable {
 public:
  // Resolves every row over the scene once (at start-up, and again by the
  // room designer after it adds its objects). The run-time mid rails and
  // stiles are recognised by the MRails/MStiles group they are made in.
  void Resolve(const scene::TScene& scene, const TCabinetScene& cab);
  // The effect of a picked node; null when it matches no cabinet row.
  const TPickEffect* Find(const scene::TNode* node) const;

  // Room rows (walls, room cabinet and furnishing labels, floor-plan
  // labels), filled once by the room designer and keyed by the name each
  // object is built with. A slot's labels are deleted and made again by
  // every command that rebuilds the slot; by name a row answers the label
  // that stands there now, and never an object made later where a deleted
  // one lay. `Wall` rows run only while the dimensions are shown.
  struct TRoomRow {
    bool Wall = false;
    std::function<void()> Run;
  };
  std::unordered_map<std::string, TRoomRow> RoomRows;
  // The room row of a picked node; null for a node without a name or row.
  const TRoomRow* FindRoomRow(const scene::TNode* node) const;

 private:
  std::unordered_map<const scene::TNode*, TPickEffect> Rows_;
  std::unordered_set<const scene::TNode*> MidMemberGroups_;
  TPickEffect MidMember_;
};

// The front-most shown object under viewer pixel (x, y) of a viewer of the
// given size looking through `camera`; null over empty space.
scene::TNode* PickObject(const scene::TScene& scene, const scene::TCamera& camera, int x, int y, int width,
                         int height);

class TCabinetSession;
struct TView3D;

// A press that went through the opening of a section, past its face frame,
// and met the carcass behind it (back, bottom, top, sides, nailers): the
// section's body, with no door or drawer in the way. Returns that section's
// label (SectTextA-C), which stands for the section in the pick table, or
// `hit` itself for any other press. The ray is the press's world ray and
// `distance` where it met `hit`. Not while the cabinet is exploded or its
// face frame is hidden: then every part is picked as itself.
const scene::TNode* SectionBehindOpening(const TView3D& view, const scene::TNode* hit, const scene::TVec3d& origin,
                                         const scene::TVec3d& direction, double distance);

// A press that found `picked` (may be null): the editor selections of its
// row through the session, the room rows, then the section highlight. The
// window has already dropped presses while the view awaits a drawing and
// noted the orbit point.
void ApplyPick(TView3D& view, const TPickTable& table, TCabinetSession& session, const scene::TNode* picked,
               bool viewDims);

}  // namespace trevona
