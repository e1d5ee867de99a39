#pragma once
// A built cabinet box for the carcass and base tests: the cabinet scene, a
// record, the thickness pass, the layout and the box procedures, in the
// order of a rebuild.
#include <gtest/gtest.h>

#include <string>

#include "cabinet/CabinetRecord.h"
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
  r.dims[Dim::CabinetHeight] = 34.5;
  r.dims[Dim::CabinetWidth] = 36.0;
  r.dims[Dim::CabinetDepth] = 24.0;
  r.dims[Dim::ToekickHeight] = 4.5;
  r.dims[Dim::ToekickDepth] = 3.0;
  r.dims[Dim::StileFaceRightWidth] = 1.5;
  r.dims[Dim::StileFaceLeftWidth] = 1.5;
  r.dims[Dim::RailFaceTopWidth] = 1.5;
  r.dims[Dim::RailFaceBottomWidth] = 1.5;
  r.dims[Dim::BlindCornerDepth] = 24.0;
  r.dims[Dim::MullionWidth] = 1.5;
  r.dims[Dim::RailPartitionWidth] = 1.5;
  r.dims[Dim::NailerWidth] = 3.5;
  r.dims[Dim::RailCarcassWidth] = 3.5;
  r.dims[Dim::OffsetTopCarcass] = 0.25;
  r.dims[Dim::OverlayTopLength] = 1.0;
  r.dims[Dim::OverlayTopWidth] = 0.5;
  r.dims[Dim::ScribeLeft] = 0.5;
  r.dims[Dim::StileSideRearWidth] = 2.5;
  r.dims[Dim::StileSideFrontWidth] = 2.5;
  r.dims[Dim::RailSideTopWidth] = 2.5;
  r.dims[Dim::RailSideBottomWidth] = 2.5;
  r.dims[Dim::StileBackLeftWidth] = 2.5;
  r.dims[Dim::StileBackRightWidth] = 2.5;
  r.dims[Dim::RailBackTopWidth] = 2.5;
  r.dims[Dim::RailBackBottomWidth] = 2.5;
  r.dims[Dim::RabbetDadoBack] = 0.375;
  r.dims[Dim::InsetBackCabinet] = 0.5;
  r.dims[Dim::ScribeRight] = 0.5;
  r.dims[Dim::ScribeBack] = 0.5;
  r.thk[Category::CabinetTop] = 0.75;
  r.thk[Category::CabinetBottom] = 0.5;
  r.thk[Category::CabinetSideLeft] = 0.75;
  r.thk[Category::CabinetSideRight] = 0.75;
  r.thk[Category::CabinetBack] = 0.25;
  r.thk[Category::CabinetNailers] = 0.5;
  r.thk[Category::CabinetToekick] = 0.5;
  r.thk[Category::CabinetFaceFrame] = 0.75;
  r.thk[Category::CabinetShelves] = 0.75;
  r.thk[Category::CabinetRailCarcass] = 0.625;
  r.thk[Category::CabinetBlindPanel] = 0.75;
  r.thk[Category::CabinetSideFrame] = 0.875;
  r.thk[Category::CabinetBackFrame] = 0.875;
  r.thk[Category::PartitionsDividers] = 0.75;
  r.SectionCount = 1;
  r.Parts[kFaceFrameCabinetByte] = 1;
  r.Parts[PartsItem::CabinetBack] = 1;
  r.Parts[PartsItem::CabinetTop] = 1;
  r.Parts[PartsItem::FaceBottomRail] = 1;
  r.Parts[PartsItem::Toekick] = 1;
  r.Milling[MillingItem::BackInside] = 1;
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
