#pragma once
// A built cabinet box for the carcass and base tests: the cabinet scene, the
// symmetric sample cabinet, the thickness pass, the layout and the box
// procedures, in the order of a rebuild.
#include <gtest/gtest.h>

#include <string>

#include "cabinet/CabinetRecord.h"
#include "model/BoxBuilder.h"
#include "model/CabinetLayout.h"
#include "model/CabinetRebuild.h"
#include "model/CabinetScene.h"
#include "model/PartThicknesses.h"
#include "platform/scene/Scene.h"
#include "support/SampleCabinets.h"

namespace trevona::testing {

struct BoxRig {
  scene::TScene World;
  TCabinetScene S = TCabinetScene::Build(World.Root());
  TCabinetRecord R = test::SymmetricBaseCabinet();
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
