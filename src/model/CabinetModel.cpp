/*
 * Wires the cabinet model together and runs it. The constructor builds the scene under the parent
 * node, then each builder plugs its procedures into the rebuild's named slots, throwing if any
 * name has no slot. Rebuild runs the fixed step order, then asks the room judge, if one is set,
 * which doors and drawers are unmade, and hides their groups. TOwnCabinetModel copies a record in,
 * clamps it, resets the editor state and rebuilds.
 */
#include "model/CabinetModel.h"

#include <algorithm>
#include <stdexcept>

namespace trevona {

// Members initialise in declaration order, so State_, DefaultServices_ and Access_ exist before
// Rebuild_ binds to them, and DividedDoors_ exists before Doors_.
TCabinetModel::TCabinetModel(scene::TNode& parent, TCabinetRecord& cabinet, TEditorState& editor,
                             IRebuildServices* services, scene::TCamera* cabinetCamera,
                             scene::TCamera* smallCabCamera)
    : Scene_(TCabinetScene::Build(parent)),
      Cabinet_(cabinet),
      Access_(Scene_, cabinetCamera, smallCabCamera),
      Rebuild_(std::make_unique<TCabinetRebuild>(cabinet, editor, State_, Access_,
                                                 services ? *services : DefaultServices_)),
      Box_{cabinet, editor.FaceFrameFlag, State_.Layout, Scene_, BoxState_},
      Parts_{cabinet, editor.FaceFrameFlag, State_.Layout, Scene_},
      Doors_{cabinet, State_.Layout, Scene_, State_.MDoorRailCount, State_.MDoorStileCount, DividedDoors_} {
  // Every builder plugs its procedures into the rebuild's fixed order here.
  if (!PlugBoxProcedures(*Rebuild_, Box_)) throw std::logic_error("a box procedure has no rebuild slot");
  // This plug answers a collection rather than a bool; anything left in it throws.
  if (!PlugFrameAndInterior(*Rebuild_, Parts_).empty())
    throw std::logic_error("a face-frame or interior procedure has no rebuild slot");
  if (!PlugDoorProcedures(*Rebuild_, Doors_)) throw std::logic_error("a door procedure has no rebuild slot");
  if (!PlugDrawerProcedures(*Rebuild_, Parts_)) throw std::logic_error("a drawer procedure has no rebuild slot");
}

void TCabinetModel::Rebuild() {
  Rebuild_->Run();
  // With no judge, the default TUnmadeParts has every flag false, so every door and drawer stays
  // visible.
  const TUnmadeParts unmade = Judge_ ? Judge_(Cabinet_, State_.Layout, Scene_) : TUnmadeParts{};
  // The scene's door and drawer counts must not exceed the 33 door and 21 drawer flags.
  for (std::size_t d = 0; d < Scene_.Door.size(); ++d) Scene_.Door[d]->Visible = !unmade.Doors[d];
  for (std::size_t i = 0; i < Scene_.Drawer.size(); ++i) Scene_.Drawer[i]->Visible = !unmade.Drawers[i];
}

TOwnCabinetModel::TOwnCabinetModel(IRebuildServices* services)
    : Model_(std::make_unique<TCabinetModel>(Scene_.Root(), *Cabinet_, Editor_, services)) {}

const TCabinetRecord& TOwnCabinetModel::Build(const TCabinetRecord& cabinet) {
  *Cabinet_ = cabinet;
  ClampCabinetRecord(*Cabinet_);
  // Nothing of the cabinet built before is left: the state is a new one's.
  Editor_ = TEditorState{};
  // A count of 0 becomes 1, and 5 becomes 3.
  Editor_.SectionCount = std::clamp<int>(Cabinet_->SectionCount, 1, 3);
  // Only the byte value 1 gives a face frame; 0, 2 or any other value gives frameless.
  Editor_.FaceFrameFlag = Cabinet_->Parts[kFaceFrameCabinetByte] == 1 ? 1 : 0;
  Model_->Rebuild();
  return *Cabinet_;
}

}  // namespace trevona
