#pragma once
// A cabinet scene with a hand-placed face frame for the drawer tests. The
// opening top lies at Y 15 (mullions 30 high, top and bottom rails equally
// wide, no top on the sides); the slot of section A starts at Z 16.5, of B
// at 5, of C at -7; the partition-area drawer mullions of every section have
// their -Z edges at 9.5 (DwMull1) and 3.5 (DwMull2). Mid rails and partition
// rails are 1.5 wide. The record is the distinct-widths sample cabinet with
// the drawer values of the worked examples.
#include <gtest/gtest.h>

#include "LayoutFixture.h"
#include "support/SampleCabinets.h"
#include "model/CabinetLayout.h"
#include "model/CabinetScene.h"
#include "model/DrawerBuilder.h"
#include "model/PartThicknesses.h"
#include "platform/scene/Scene.h"

namespace trevona::testing {

struct DrawerRig : ::testing::Test {
  scene::TScene Sc;
  TCabinetScene Cab = TCabinetScene::Build(Sc.Root());
  TCabinetRecord R = test::DistinctWidthsCabinet();
  TCabinetLayout Lay;
  TDrawerBuild Build{R, R.Parts[kFaceFrameCabinetByte], Lay, Cab};

  DrawerRig() {
    R.SectionCount = 3;
    R.dims[Dim::DrawerBoxHeightTrim] = 1.0;
    R.dims[Dim::DrawerDepth] = 20.0;
    R.dims[Dim::DrawerSlider] = 0.5;
    R.dims[Dim::OverlayDrawerWidth] = 0.5;
    R.dims[Dim::InsetDrawerFaces] = 0.0625;
    R.dims[Dim::OffsetDrawerBottom] = 0.5;
    R.dims[Dim::OverlayDrawerHeight] = 0.375;
    R.dims[Dim::RailDrawerFrameWidth] = 2.0;
    R.dims[Dim::StileDrawerFrameWidth] = 2.0;
    R.thk[Category::DrawerFront] = R.thk[Category::DrawerBack] = R.thk[Category::DrawerSides] = 0.5;  // Drawer Front, Back, Sides
    R.thk[Category::DrawerBottom] = 0.25;
    R.thk[Category::DrawerFace] = 0.75;
    R.thk[Category::DrawerFaceFrame] = 1.0;
    R.Parts[PartsItem::CabinetTop] = 0;  // no top, so nothing lies on the sides
    for (int i = 12; i <= 53; ++i) R.Parts[i] = 1;  // every box and face item
  }

  // Thickness pass, layout and face frame, as the rebuild would leave them
  // before the drawers run. Tests adjust the layout afterwards.
  void Prepare() {
    SizePartThicknesses(Cab, R);
    Lay = Layout(R, 3);
    Lay.TopOnSidesThickness = 0;
    Lay.FaceDepth = 24;
    for (double& w : Lay.SectionWidth) w = 20;
    for (auto* m : Cab.Mullion) {
      m->CubeHeight = 30;
      m->CubeWidth = 2;
    }
    Cab.Mullion[0]->Position.z = 6;
    Cab.Mullion[1]->Position.z = -6;
    Cab.TRail->CubeWidth = Cab.BRail->CubeWidth = 1.5f;
    Cab.LStile->CubeWidth = 1.5f;
    Cab.LStile->Position.z = 17.25f;
    for (auto* r : Cab.MidRail) r->CubeWidth = 1.5f;
    for (auto* r : Cab.PRail) r->CubeWidth = 1.5f;
    for (int s = 0; s < 3; ++s) {
      Cab.DwMull[2 * s]->CubeWidth = Cab.DwMull[2 * s + 1]->CubeWidth = 1;
      Cab.DwMull[2 * s]->Position.z = 10;
      Cab.DwMull[2 * s + 1]->Position.z = 4;
    }
  }

  void RunAll() { SizeDrawers(Build); }

  static int Idx(const char* suffix) { return FindDrawerPosition(suffix)->Index; }
  scene::TCube& Face(const char* s) { return *Cab.DrawerFace[Idx(s)]; }
  scene::TCube& Front(const char* s) { return *Cab.Front[Idx(s)]; }
  scene::TCube& Back(const char* s) { return *Cab.Back[Idx(s)]; }
  scene::TCube& LSide(const char* s) { return *Cab.DrawerLSide[Idx(s)]; }
  scene::TCube& RSide(const char* s) { return *Cab.DrawerRSide[Idx(s)]; }
  scene::TCube& Bott(const char* s) { return *Cab.Bott[Idx(s)]; }
  scene::TCube& TFRail(const char* s) { return *Cab.TFRail[Idx(s)]; }
  scene::TCube& BFRail(const char* s) { return *Cab.BFRail[Idx(s)]; }
  scene::TCube& RFStile(const char* s) { return *Cab.RFStile[Idx(s)]; }
  scene::TCube& LFStile(const char* s) { return *Cab.LFStile[Idx(s)]; }
  std::uint8_t* Block(int s) { return R.Sections[s]; }
};

// Upper and lower edges of a cube whose CubeWidth is vertical.
inline double TopEdge(const scene::TCube& c) { return double(c.Position.y) + double(c.CubeWidth) / 2; }
inline double LowEdge(const scene::TCube& c) { return double(c.Position.y) - double(c.CubeWidth) / 2; }

}  // namespace trevona::testing
