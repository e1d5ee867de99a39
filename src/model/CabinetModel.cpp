#include "model/CabinetModel.h"

#include <stdexcept>

namespace trevona {

TCabinetModel::TCabinetModel(scene::TNode& parent, TCabinetRecord& cabinet, TEditorState& editor,
                             IRebuildServices* services, scene::TCamera* cabinetCamera,
                             scene::TCamera* smallCabCamera)
    : Scene_(TCabinetScene::Build(parent)),
      Access_(Scene_, cabinetCamera, smallCabCamera),
      Rebuild_(std::make_unique<TCabinetRebuild>(cabinet, editor, State_, Access_,
                                                 services ? *services : DefaultServices_)),
      Box_{cabinet, editor.FaceFrameFlag, State_.Layout, Scene_, BoxState_},
      Parts_{cabinet, editor.FaceFrameFlag, State_.Layout, Scene_},
      Doors_{cabinet, State_.Layout, Scene_, State_.MDoorRailCount, State_.MDoorStileCount, DividedDoors_} {
  // Every builder plugs its procedures into the rebuild's fixed order here.
  if (!PlugBoxProcedures(*Rebuild_, Box_)) throw std::logic_error("a box procedure has no rebuild slot");
  if (!PlugFrameAndInterior(*Rebuild_, Parts_).empty())
    throw std::logic_error("a face-frame or interior procedure has no rebuild slot");
  if (!PlugDoorProcedures(*Rebuild_, Doors_)) throw std::logic_error("a door procedure has no rebuild slot");
  if (!PlugDrawerProcedures(*Rebuild_, Parts_)) throw std::logic_error("a drawer procedure has no rebuild slot");
}

}  // namespace trevona
