#include "view3d/View3D.h"

namespace trevona {

TView3D::TView3D() : DataFolder(std::filesystem::current_path()) {
  Cab = TCabinetScene::Build(Scene.Root());
  View = TViewScene::Build(Scene.Root(), Cab.Cabinet);
  MaterialTemplateCube = View.WhiteModFill;
}

}  // namespace trevona
