#pragma once
// A cabinet scene with its part thicknesses set, a record and a layout
// filled by hand, and the door builder over them; plus helpers that read a
// door member's rectangle in the door's plane back from its cube.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "support/SampleCabinets.h"
#include "model/CabinetScene.h"
#include "model/DoorBuilder.h"
#include "model/PartThicknesses.h"
#include "platform/scene/Scene.h"

namespace trevona::testing {

// Rectangle of a cube in the door plane. Panels, glass and stiles stand
// upright (CubeWidth across); rails lie across (CubeWidth vertical).
inline TDoorRect UprightRect(const scene::TCube& c, double dz = 0, double dy = 0) {
  TDoorRect r;
  r.Z = double(c.Position.z) + dz;
  r.Y = double(c.Position.y) + dy;
  r.Across = c.CubeWidth;
  r.Height = c.CubeHeight;
  return r;
}
inline TDoorRect LyingRect(const scene::TCube& c, double dz = 0, double dy = 0) {
  TDoorRect r;
  r.Z = double(c.Position.z) + dz;
  r.Y = double(c.Position.y) + dy;
  r.Across = c.CubeHeight;
  r.Height = c.CubeWidth;
  return r;
}

// Reads the door's mid members back and checks that they stand inside the
// panel opening and divide it into equal panels.
inline void ExpectEqualPanels(const scene::TCube& panel, const scene::TGroup& group, bool rails, int members) {
  SCOPED_TRACE(group.Name());
  ASSERT_EQ(group.ChildCount(), members);
  const TDoorRect opening = UprightRect(panel);
  std::vector<TDoorRect> rects;
  for (const auto& child : group.Children()) {
    const auto& cube = static_cast<const scene::TCube&>(*child);
    const TDoorRect r = rails ? LyingRect(cube, group.Position.z, group.Position.y)
                              : UprightRect(cube, group.Position.z, group.Position.y);
    EXPECT_GE(r.Left(), opening.Right() - 1e-4);
    EXPECT_LE(r.Left(), opening.Left() + 1e-4);
    EXPECT_GE(r.Right(), opening.Right() - 1e-4);
    EXPECT_LE(r.Top(), opening.Top() + 1e-4);
    EXPECT_GE(r.Bottom(), opening.Bottom() - 1e-4);
    // Each member spans the whole opening the other way.
    EXPECT_NEAR(rails ? r.Across : r.Height, rails ? opening.Across : opening.Height, 1e-4);
    rects.push_back(r);
  }
  // The pieces between the edges and the members are equal.
  std::vector<double> pieces;
  double edge = rails ? opening.Top() : opening.Left();
  for (const TDoorRect& r : rects) {
    pieces.push_back(edge - (rails ? r.Top() : r.Left()));
    edge = rails ? r.Bottom() : r.Right();
  }
  pieces.push_back(edge - (rails ? opening.Bottom() : opening.Right()));
  for (double p : pieces) EXPECT_NEAR(p, pieces.front(), 1e-4);
}

struct DoorFixture : ::testing::Test {
  scene::TScene sc;
  TCabinetScene cab = TCabinetScene::Build(sc.Root());
  TCabinetRecord rec = test::DistinctWidthsCabinet();
  TCabinetLayout L{};
  std::int32_t railCount = 0, stileCount = 0;
  TDividedDoorTables tables;
  TDoorBuild build{rec, L, cab, railCount, stileCount, tables};

  static int Door(int n, TArea area) { return DoorIndex(n, area); }
  scene::TCube& Panel(int n, TArea a) { return *cab.Panel[std::size_t(Door(n, a))]; }
  scene::TCube& Glass(int n, TArea a) { return *cab.DoorGlass[std::size_t(Door(n, a))]; }
  scene::TCube& TRail(int n, TArea a) { return *cab.DoorTRail[std::size_t(Door(n, a))]; }
  scene::TCube& BRail(int n, TArea a) { return *cab.DoorBRail[std::size_t(Door(n, a))]; }
  scene::TCube& LStile(int n, TArea a) { return *cab.DoorLStile[std::size_t(Door(n, a))]; }
  scene::TCube& RStile(int n, TArea a) { return *cab.DoorRStile[std::size_t(Door(n, a))]; }

  // Sets the thicknesses and member widths as the rebuild's pass does.
  void Thicknesses() { SizePartThicknesses(cab, rec); }

  // The face frame's left stile with its inner edge at `edge`.
  void LeftStileInnerEdge(double edge) {
    cab.LStile->SetPosition(2, edge + double(cab.LStile->CubeWidth) / 2);
  }

  void Rebuild() {
    ClearDoorMembers(build);
    BuildDoors(build);
  }
};

}  // namespace trevona::testing
