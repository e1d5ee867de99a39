/*
 * Connects the part procedures of the face-frame and interior builders to the rebuild driver, and
 * holds the geometry helpers they share. Plugging wraps each table row in a closure bound to one
 * context, so the driver can run it later by name without knowing the member tables. A name the
 * driver has no slot for is handed back, not dropped. The helpers read depths, widths and
 * positions already set on the scene objects.
 */
#include "model/PartProcedures.h"

#include "model/CabinetRebuild.h"

namespace trevona {

std::vector<std::string_view> PlugPartProcedures(TCabinetRebuild& rebuild, const TPartContext& context,
                                                 std::span<const TPartProcedure> procedures) {
  std::vector<std::string_view> unplugged;
  for (const TPartProcedure& p : procedures) {
    auto size = p.Size;
    int member = p.Member;
    // The context is copied into the closure, but its members are references, so the copy still
    // points at the rebuild's record, layout and scene.
    if (!rebuild.Plug(p.Name, [context, size, member] { size(context, member); })) unplugged.push_back(p.Name);
  }
  return unplugged;
}

bool RunPartProcedure(const TPartContext& context, std::span<const TPartProcedure> procedures,
                      std::string_view name) {
  for (const TPartProcedure& p : procedures)
    if (p.Name == name) {
      p.Size(context, p.Member);
      return true;
    }
  return false;
}

std::vector<std::string_view> PlugFrameAndInterior(TCabinetRebuild& rebuild, const TPartContext& context) {
  std::vector<std::string_view> unplugged;
  // The tables are plugged in this order, and their leftover names are collected in the same
  // order.
  for (auto table : {FaceFrameProcedures(), InteriorProcedures(), ShelfProcedures(), Corner45InteriorProcedures()}) {
    auto missing = PlugPartProcedures(rebuild, context, table);
    unplugged.insert(unplugged.end(), missing.begin(), missing.end());
  }
  return unplugged;
}

TSpanNeighbours SectionNeighbours(const TPartContext& c, int section, bool runners) {
  const TCabinetScene& s = c.Scene;
  const TCabinetLayout& L = c.Layout;
  const int sections = c.Sections();
  TSpanNeighbours n;
  auto left = [&](const scene::TCube& cube, double w) { n.ZL = cube.Position.z, n.wL = w; };
  auto right = [&](const scene::TCube& cube, double w) { n.ZR = cube.Position.z, n.wR = w; };
  auto leftWall = [&] {
    if (runners) left(*s.DwRunL, s.DwRunL->CubeDepth);
    else left(*s.LSide, L.LeftSideThickness);
  };
  auto rightWall = [&] {
    if (runners) right(*s.DwRunR, s.DwRunR->CubeDepth);
    else right(*s.RSide, L.RightSideThickness);
  };
  // Section 0 ends at DividerA only when there is a second section, and section 1 ends at DividerB
  // only with three. Any other section number falls to the last case, between DividerB and the
  // right wall.
  switch (section) {
    case 0:
      leftWall();
      if (sections > 1) right(*s.DividerA, s.DividerA->CubeDepth);
      else rightWall();
      break;
    case 1:
      left(*s.DividerA, s.DividerA->CubeDepth);
      if (sections == 3) right(*s.DividerB, s.DividerB->CubeDepth);
      else rightWall();
      break;
    default:
      left(*s.DividerB, s.DividerB->CubeDepth);
      rightWall();
      break;
  }
  return n;
}

double InteriorBackAllowance(const TPartContext& c) {
  const TCabinetLayout& L = c.Layout;
  return c.Cabinet.Parts[PartsItem::CabinetBack] == 1 ? L.BackThickness + L.BackInset + L.InteriorScribeBack : 0.0;
}

double RailDifferenceHalf(const TPartContext& c) {
  return (double(c.Scene.TRail->CubeWidth) - double(c.Scene.BRail->CubeWidth)) / 2;
}

// For example, a mullion 30 high, rd 0, a rail 1.5 wide, upper 12 and a top 0.75 thick give 15 -
// 0.75 - 12 - 0.375 = 1.875.
double PartitionRailY(const TPartContext& c, int mullion, double railWidth, double upper) {
  const scene::TCube& m = *c.Scene.Mullion[std::size_t(mullion)];
  return double(m.CubeHeight) / 2 - RailDifferenceHalf(c) - railWidth / 2 - upper -
         c.Layout.TopOnSidesThickness / 2;
}

}  // namespace trevona
