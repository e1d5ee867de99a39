#include "view3d/View3D.h"

#include "view3d/MaterialTemplates.h"

namespace trevona {

namespace {
std::filesystem::path CurrentFolder() {
  std::error_code ec;  // a current folder that has gone away leaves the path empty
  return std::filesystem::current_path(ec);
}
}  // namespace

TView3D::TView3D(bool withCabinet) : DataFolder(CurrentFolder()) {
  if (withCabinet) Cab = TCabinetScene::Build(Scene.Root());
  View = TViewScene::Build(Scene.Root(), Cab.Cabinet);
  MaterialTemplateCube = View.WhiteModFill;
}

void TView3D::AttachCabinet(const TCabinetScene& cabinet) {
  Cab = cabinet;
  View.CabinetCamera->SetTarget(Cab.Cabinet);
  View.SmallCabCamera->SetTarget(Cab.Cabinet);
}

void TViewRebuildServices::HighlightSelectedSection(int selectedSection) {
  if (View_.Cab.Cabinet) trevona::HighlightSelectedSection(View_, selectedSection);
}

void TViewRebuildServices::SetMullionLabel(std::string_view text) {
  if (View_.MullionLabel == text) return;
  View_.MullionLabel = std::string(text);
  if (View_.MullionLabelChanged) View_.MullionLabelChanged(View_.MullionLabel);
}

}  // namespace trevona
