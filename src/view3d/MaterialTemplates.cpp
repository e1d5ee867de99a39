/*
 * Collects the objects a material template reaches and copies the template's material onto them.
 * TemplateSet walks the cabinet tree for cubes and extrusion solids outside an exclusion list,
 * then adds CurrentStock and the caller's extras. ApplyTemplateToAllParts copies
 * MaterialTemplateCube's material onto that set. FaceFrameSet feeds ApplyTemplateToFaceFrame,
 * which also copies the drawn cube faces. HighlightSelectedSection recolours the three section
 * labels.
 */
#include "view3d/MaterialTemplates.h"

#include <algorithm>

namespace trevona {

using namespace scene;

namespace {

// Parent before children. Exclusion compares pointers only, so the children of an excluded node
// are still visited.
void CollectParts(TNode& node, const std::vector<const TNode*>& excluded, std::vector<TNode*>& out) {
  const bool part = node.Kind() == TNodeKind::Cube || node.Kind() == TNodeKind::ExtrusionSolid;
  if (part && std::find(excluded.begin(), excluded.end(), &node) == excluded.end()) out.push_back(&node);
  for (const auto& child : node.Children()) CollectParts(*child, excluded, out);
}

}  // namespace

std::vector<TNode*> TemplateSet(const TView3D& view, const std::vector<TNode*>& extra) {
  const TCabinetScene& c = view.Cab;
  std::vector<const TNode*> excluded = {c.Glass, c.PartDivA, c.PartDivB};
  excluded.insert(excluded.end(), c.DoorGlass.begin(), c.DoorGlass.end());
  std::vector<TNode*> set;
  // The set's order is cabinet parts in tree order, then CurrentStock, then `extra`.
  CollectParts(*c.Cabinet, excluded, set);
  set.push_back(view.View.CurrentStock);
  set.insert(set.end(), extra.begin(), extra.end());
  return set;
}

std::vector<TCube*> FaceFrameSet(const TView3D& view) {
  const TCabinetScene& c = view.Cab;
  std::vector<TCube*> set = {c.TRail, c.BRail, c.LStile, c.RStile, c.LScribeStile, c.RScribeStile};
  set.insert(set.end(), c.Mullion.begin(), c.Mullion.end());
  set.insert(set.end(), c.MidRail.begin(), c.MidRail.end());
  set.insert(set.end(), c.DrMull.begin(), c.DrMull.end());
  set.insert(set.end(), c.DwMull.begin(), c.DwMull.end());
  set.insert(set.end(), c.PRail.begin(), c.PRail.end());
  return set;
}

void ApplyTemplateToAllParts(TView3D& view, const std::vector<TNode*>& extra) {
  const TCube& source = *view.MaterialTemplateCube;
  // Skipping the source keeps the template from copying onto itself when it lies in the set.
  for (TNode* node : TemplateSet(view, extra))
    if (node != &source) node->CopyMaterial(source);
}

void ApplyTemplateToFaceFrame(TView3D& view) {
  const TCube& source = *view.MaterialTemplateCube;
  for (TCube* cube : FaceFrameSet(view)) {
    cube->CopyMaterial(source);
    // Parts is copied here too, unlike ApplyTemplateToAllParts, which leaves the drawn faces
    // alone.
    cube->Parts = source.Parts;
  }
}

void HighlightSelectedSection(TView3D& view, int selectedSection) {
  TSpaceText* labels[3] = {view.Cab.SectTextA, view.Cab.SectTextB, view.Cab.SectTextC};
  const TMaterial& other =
      view.SectionNamesWhite ? view.View.WhiteSection->Material : view.View.BlackPlanFill->Material;
  // For example, a value of 2 paints SectTextB red and A and C with `other`; 0 or 4 paints none
  // red.
  for (int s = 1; s <= 3; ++s)
    labels[s - 1]->Material.CopyImageFrom(selectedSection == s ? view.View.RedSection->Material : other);
}

}  // namespace trevona
