#include "cutlist/DrawerParts.h"

#include <string>

#include "cutlist/Wood.h"
#include "model/CabinetLayout.h"
#include "model/CabinetScene.h"

namespace trevona {

namespace {

template <auto Member>
scene::TCube* Drawer(const TCabinetScene& scene, int index) {
  const auto& family = scene.*Member;
  return index >= 0 && index < static_cast<int>(family.size()) ? family[static_cast<std::size_t>(index)] : nullptr;
}

std::string Padded(const std::string& word, const std::string& suffix) {
  std::string text = word;
  if (text.size() < 20) text.append(20 - text.size(), ' ');
  return text + suffix;
}

// A raised face is the panel: it reaches into the frame on both sides, less
// the slack, and loses the panel groove along its length.
void FaceAllowances(TEmitContext& c) {
  c.Wood.Length += c.Layout.DrawerFaceTenon - c.Layout.DrawerFacePanelGroove;
  c.Wood.Width += c.Layout.DrawerFaceTenon - c.Layout.DrawerFaceSlack;
}

// The bottom is cut to reach the bottom of every groove that holds it.
void BottomAllowances(TEmitContext& c) {
  c.Wood.Length += c.Layout.DrawerFrontDado + c.Layout.DrawerBackDado;
  c.Wood.Width += c.Layout.DrawerSideDado;
}

struct TPosition {
  int N;
  TArea Area;
};

std::vector<TPosition> Positions() {
  std::vector<TPosition> out;
  for (TArea a : {AreaA, AreaB, AreaC})
    for (int n = 1; n <= 4; ++n) out.push_back({n, a});
  for (TArea a : {AreaAP, AreaBP, AreaCP})
    for (int n = 1; n <= 3; ++n) out.push_back({n, a});
  return out;
}

std::vector<TPartDescriptor> BuildDrawerMembers() {
  std::vector<TPartDescriptor> members;
  auto add = [&](TSceneObjectOf object, TPosition p, const char* word, const char* code) -> TPartDescriptor& {
    const std::string suffix = kAreaSuffix[p.Area];
    const std::string position = std::to_string(p.N) + suffix;
    TPartDescriptor& part = members.emplace_back();
    part.Object = {object, DrawerIndex(p.N, p.Area)};
    part.Group = Padded(word, suffix);
    part.GroupUncompressed = Padded(word, position);
    part.Code = code + position;
    part.Placement[0] = "1";
    part.Placement[1] = "1";
    return part;
  };
  for (TPosition p : Positions()) {
    TPartDescriptor& face = add(&Drawer<&TCabinetScene::DrawerFace>, p, "Drawer Face(s)", "DwFace");
    face.Category = 18;
    face.Kind = "Face";
    const bool upper = p.Area >= AreaAP;
    // The partition-area faces share one label word, half an inch in.
    face.Label = upper ? "Face " : "Face" + std::to_string(p.N) + kAreaSuffix[p.Area] + " ";
    if (upper) face.Placement[0] = "0.5";
    face.Allowances = &FaceAllowances;
  }
  for (TPosition p : Positions()) {
    TPartDescriptor& bottom = add(&Drawer<&TCabinetScene::Bott>, p, "Drawer Bottom(s)", "DwBott");
    bottom.Category = 17;
    bottom.Kind = "Bottoms";
    bottom.Label = "DwBott ";
    bottom.Allowances = &BottomAllowances;
  }
  return members;
}

}  // namespace

const std::vector<TPartDescriptor>& DrawerMembers() {
  static const std::vector<TPartDescriptor> members = BuildDrawerMembers();
  return members;
}

}  // namespace trevona
