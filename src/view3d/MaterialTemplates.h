#pragma once
// The line views' material templates and the section highlight. A template
// is a swatch whose whole material is copied onto a fixed set of objects:
// BlackWireFrame for the wire frame, BlackPlan for the shop drawing,
// WhiteModFill to go back to the normal view (the wood pictures follow from
// the texture passes).
#include <vector>

#include "view3d/View3D.h"

namespace trevona {

// The objects every template reaches: every cube and extrusion of the cabinet
// except the glass panes and the partition dividers PartDivA and PartDivB,
// then CurrentStock, then `extra` (the room's planes and furnishing shapes,
// supplied by the room designer).
std::vector<scene::TNode*> TemplateSet(const TView3D& view, const std::vector<scene::TNode*>& extra = {});

// The 50 members of the face frame.
std::vector<scene::TCube*> FaceFrameSet(const TView3D& view);

// Every object of the template set takes a copy of MaterialTemplateCube's
// whole material; the drawn faces of cubes stay as they are.
void ApplyTemplateToAllParts(TView3D& view, const std::vector<scene::TNode*>& extra = {});

// Every face-frame member takes the template's whole material and its set of
// drawn cube faces.
void ApplyTemplateToFaceFrame(TView3D& view);

// The label of the selected section (1-3) shows RedSection's picture, the
// others WhiteSection's; any other value leaves all three white.
void HighlightSelectedSection(TView3D& view, int selectedSection);

}  // namespace trevona
