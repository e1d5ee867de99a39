#pragma once
// A built cabinet box for the carcass and base tests: the cabinet scene, a
// record, the thickness pass, the layout and the box procedures, in the
// order of a rebuild.
#include <gtest/gtest.h>

#include <string>

#include "core/CabinetRecord.h"
#include "model/BoxBuilder.h"
#include "model/CabinetLayout.h"
#include "model/CabinetRebuild.h"
#include "model/CabinetScene.h"
#include "model/PartThicknesses.h"
#include "platform/scene/Scene.h"

namespace trevona::testing {

// A face-frame base cabinet, 34 1/2 in. high, 36 in. wide, 24 in. deep, on a
// 4 1/2 in. kick set back 3 in. Equal sides and equal back rails, so the box
// is symmetric unless a test makes it otherwise.
inline TCabinetRecord BoxCabinet() {
  TCabinetRecord r{};
  r.dims[0] = 34.5;   // Cabinet Height
  r.dims[1] = 36.0;   // Cabinet Width
  r.dims[2] = 24.0;   // Cabinet Depth
  r.dims[3] = 4.5;    // Toekick Height
  r.dims[4] = 3.0;    // Toekick Depth
  r.dims[5] = 1.5;    // Stile Face Right Width
  r.dims[6] = 1.5;    // Stile Face Left Width
  r.dims[7] = 1.5;    // Rail Face Top Width
  r.dims[8] = 1.5;    // Rail Face Bottom Width
  r.dims[9] = 24.0;   // Blind Corner Depth
  r.dims[13] = 1.5;   // Mullion Width
  r.dims[35] = 1.5;   // Rail Partition Width
  r.dims[37] = 3.5;   // Nailer Width
  r.dims[46] = 3.5;   // Rail Carcass Width
  r.dims[53] = 0.25;  // Offset Top/Carcass
  r.dims[61] = 1.0;   // Overlay Top Length
  r.dims[62] = 0.5;   // Overlay Top Width
  r.dims[63] = 0.5;   // Scribe Left
  r.dims[79] = 2.5;   // Stile Side Rear Width
  r.dims[80] = 2.5;   // Stile Side Front Width
  r.dims[81] = 2.5;   // Rail Side Top Width
  r.dims[82] = 2.5;   // Rail Side Bottom Width
  r.dims[83] = 2.5;   // Stile Back Left Width
  r.dims[84] = 2.5;   // Stile Back Right Width
  r.dims[85] = 2.5;   // Rail Back Top Width
  r.dims[86] = 2.5;   // Rail Back Bottom Width
  r.dims[87] = 0.375; // Rabbet/Dado Back
  r.dims[96] = 0.5;   // Inset Back Cabinet
  r.dims[97] = 0.5;   // Scribe Right
  r.dims[100] = 0.5;  // Scribe Back
  r.thk[0] = 0.75;    // Cabinet Top
  r.thk[1] = 0.5;     // Cabinet Bottom
  r.thk[2] = 0.75;    // Cabinet Side Left
  r.thk[3] = 0.75;    // Cabinet Side Right
  r.thk[4] = 0.25;    // Cabinet Back
  r.thk[5] = 0.5;     // Cabinet Nailers
  r.thk[6] = 0.5;     // Cabinet Toekick
  r.thk[7] = 0.75;    // Cabinet Face Frame
  r.thk[8] = 0.75;    // Cabinet Shelves
  r.thk[9] = 0.625;   // Cabinet Rail Carcass
  r.thk[10] = 0.75;   // Cabinet Blind Panel
  r.thk[11] = 0.875;  // Cabinet Side Frame
  r.thk[12] = 0.875;  // Cabinet Back Frame
  r.thk[13] = 0.75;   // Partitions/Dividers
  r.SectionCount = 1;
  r.Parts[kFaceFrameCabinetByte] = 1;
  r.Parts[0] = 1;   // Cabinet Back
  r.Parts[1] = 1;   // Cabinet Top
  r.Parts[54] = 1;  // Face Bottom Rail
  r.Parts[70] = 1;  // Toekick
  r.Milling[0] = 1; // Back Inside
  r.NumberPanels = 1;
  return r;
}

struct BoxRig {
  scene::TScene World;
  TCabinetScene S = TCabinetScene::Build(World.Root());
  TCabinetRecord R = BoxCabinet();
  TCabinetLayout L;
  TBoxBuildState State;

  // One rebuild of the box: thicknesses, layout, carcass, base.
  void Build() {
    std::uint8_t faceFrame = 1;
    ApplyFramelessWidthsRule(R, faceFrame);
    SizePartThicknesses(S, R);
    TLayoutSettings settings;
    settings.FaceFrameFlag = faceFrame;
    settings.SectionCount = R.SectionCount;
    TLayoutSceneSizes sizes;
    sizes.LStileWidth = S.LStile->CubeWidth;
    sizes.MullionAWidth = S.Mullion[0]->CubeWidth;
    sizes.MullionBWidth = S.Mullion[1]->CubeWidth;
    sizes.BackATRailDepth = S.BackATRail->CubeDepth;
    ComputeCabinetLayout(R, settings, sizes, L);
    TBoxBuild build{R, faceFrame, L, S, State};
    SizeCarcass(build);
    SizeBase(build);
  }

  scene::TNode& Node(const std::string& name) {
    scene::TNode* n = World.Find(name);
    if (!n) throw std::runtime_error("no object " + name);
    return *n;
  }
  scene::TCube& Cube(const std::string& name) { return dynamic_cast<scene::TCube&>(Node(name)); }
};

// Sizes and position of a cube, for comparing against hand-computed values.
struct Placed {
  double W, H, D, X, Y, Z;
};

inline void ExpectPlaced(const scene::TCube& c, const Placed& p, const std::string& what) {
  SCOPED_TRACE(what + " " + c.Name());
  EXPECT_NEAR(c.CubeWidth, p.W, 1e-5) << "width";
  EXPECT_NEAR(c.CubeHeight, p.H, 1e-5) << "height";
  EXPECT_NEAR(c.CubeDepth, p.D, 1e-5) << "depth";
  EXPECT_NEAR(c.Position.x, p.X, 1e-5) << "X";
  EXPECT_NEAR(c.Position.y, p.Y, 1e-5) << "Y";
  EXPECT_NEAR(c.Position.z, p.Z, 1e-5) << "Z";
}

}  // namespace trevona::testing
