#pragma once
// Meshes of 3D texts from the system's fonts (bold Arial or its nearest
// match): the glyph outlines filled and, with an extrusion, given walls and a
// back face. Needs a QGuiApplication.
#include <string>

#include "platform/render/Mesh.h"
#include "platform/scene/Scene.h"

namespace trevona {

// The text lies in the node's XY plane, readable from +Z, its front face at
// Z = 0 and its back at Z = -Extrusion.
void BuildTextMesh(TMesh& mesh, const scene::TSpaceText& text);

// The share of a text's height (TextHeight) its figures and capitals stand
// as BuildTextMesh draws them in the font `fontName`: from a half to two
// thirds, as fonts differ.
double FigureHeightShare(const std::string& fontName, bool bold);

}  // namespace trevona
