// Every visible face-frame and interior part of a furnished cabinet stays
// inside the box, and no interior part reaches into a side or a divider.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameRebuildFixture.h"

namespace trevona {
namespace {

using scene::TBox;
using scene::TCube;
using scene::TNode;
using testing::FrameRebuild;

// Bounds of a node in the frame of `Cabinet` (inches).
TBox CabinetBounds(const TNode& node) {
  // World bounds of the node, taken without whatever the false argument turns off, before
  // conversion to the cabinet frame.
  TBox w = node.WorldBounds(false);
  // Shifts only x and scales all three axes by the factors written here. For example, a world x of
  // 200.5 maps to 16.
  auto local = [](scene::TVec3d p) { return scene::TVec3d{(p.x - 200) * 32, p.y * 32, p.z * 32}; };
  // Both converted corners are added to a fresh box. The scale is positive, so Min stays the
  // minimum and Max the maximum on every axis.
  TBox b;
  b.Add(local(w.Min));
  b.Add(local(w.Max));
  return b;
}

bool Overlap(const TBox& a, const TBox& b, double tol) {
  for (int i = 0; i < 3; ++i)
    if (a.Min[i] >= b.Max[i] - tol || b.Min[i] >= a.Max[i] - tol) return false;
  return true;
}

// Collects every visible cube at or below node, depth first.
void VisibleCubes(const TNode& node, std::vector<const TCube*>& out) {
  // A hidden node prunes its whole subtree, so a cube under a hidden parent is skipped even when
  // its own flag is set.
  if (!node.Visible) return;
  if (auto* c = dynamic_cast<const TCube*>(&node)) out.push_back(c);
  for (const auto& child : node.Children()) VisibleCubes(*child, out);
}

// Runs 0 to 2 build face-frame cabinets with one, two and three sections. Runs 3 to 5 repeat them
// frameless.
TEST_F(FrameRebuild, FurnishedCabinetsOfOneTwoAndThreeSectionsFitTheirBox) {
  constexpr double kTol = 1e-4;
  for (int run = 0; run < 6; ++run) {
    const int sections = run % 3 + 1;
    // The fixture's cabinet persists across runs, so clearing the byte once at run 3 keeps runs 4
    // and 5 frameless as well.
    if (run == 3) cabinet.Parts[kFaceFrameCabinetByte] = 0;  // then the frameless twin
    Sections(sections);
    cabinet.Parts[PartsItem::Partitions] = 1;
    cabinet.Parts[PartsItem::DividerDrawer] = 1;
    cabinet.Parts[PartsItem::MullionDoor] = 1;
    for (int i = 58; i <= 63; ++i) cabinet.Parts[i] = 1;  // drawer partitions, partition rails
    for (int i = 12; i <= 32; ++i) cabinet.Parts[i] = 1;  // drawer boxes
    for (int i = 14; i <= 25; ++i) cabinet.dims[i] = 3.0;  // drawer openings that fit under the partition
    // All three blocks are written every run, so unused sections are emptied rather than keeping
    // contents from the previous run.
    for (int s = 0; s < 3; ++s) {
      std::uint8_t* b = Block(s);
      const bool used = s < sections;
      b[SectionByte::LowerShelves] = used ? 2 : 0;
      b[SectionByte::LowerDrawers] = used ? 2 : 0;
      b[SectionByte::LowerDoors] = used ? 2 : 0;
      b[SectionByte::Partition] = used ? 1 : 0;
      // The middle section gets shelves and doors above its partition, while the other sections
      // get three drawers there.
      b[SectionByte::UpperDrawers] = used && s != 1 ? 3 : 0;
      b[SectionByte::UpperShelves] = used && s == 1 ? 2 : 0;
      b[SectionByte::UpperDoors] = used && s == 1 ? 2 : 0;
    }
    Run();

    // The box is centred on the origin: x spans the face depth, y the height less the kick
    // allowance, and z the width.
    const double W = cabinet.dims[Dim::CabinetWidth], F = L.FaceDepth, Hb = cabinet.dims[Dim::CabinetHeight] - L.KickAllowance;
    TBox box;
    box.Add({-F / 2, -Hb / 2, -W / 2});
    box.Add({F / 2, Hb / 2, W / 2});
    // The left side lies at +z and the right at -z. Each inner limit is the side's centre moved
    // inward by half its thickness.
    const double leftInner = cab.LSide->Position.z - L.LeftSideThickness / 2;
    const double rightInner = cab.RSide->Position.z + L.RightSideThickness / 2;

    std::vector<const TCube*> face, interior;
    VisibleCubes(*cab.FaceSlider, face);
    VisibleCubes(*cab.Dividers, interior);
    VisibleCubes(*cab.Partitions, interior);
    VisibleCubes(*cab.Shelves, interior);
    // The face-part count is only asserted for the face-frame runs.
    if (run < 3) {
      ASSERT_GT(face.size(), 8u);
    }
    // Each used section must contribute at least seven visible interior cubes.
    ASSERT_GE(interior.size(), std::size_t(7 * sections));
    std::vector<const TCube*> dividers;
    for (const TCube* d : {cab.DividerA, cab.DividerB})
      if (d->Visible) dividers.push_back(d);
    // Only as many dividers are visible as there are gaps between sections.
    EXPECT_EQ(int(dividers.size()), sections - 1);

    for (const TCube* part : face) {
      const TBox b = CabinetBounds(*part);
      for (int i = 0; i < 3; ++i) {
        EXPECT_GE(b.Min[i], box.Min[i] - kTol) << sections << ' ' << part->Name() << " axis " << i;
        EXPECT_LE(b.Max[i], box.Max[i] + kTol) << sections << ' ' << part->Name() << " axis " << i;
      }
    }
    for (const TCube* part : interior) {
      const TBox b = CabinetBounds(*part);
      const std::string who = std::to_string(sections) + ' ' + part->Name();
      EXPECT_GE(b.Min.x, box.Min.x - kTol) << who;
      EXPECT_LE(b.Max.x, box.Max.x - L.FaceFrameThickness + kTol) << who;  // behind the face frame
      EXPECT_GE(b.Min.y, box.Min.y - kTol) << who;
      EXPECT_LE(b.Max.y, box.Max.y + kTol) << who;
      // Interior parts must stay between the inner faces of the two sides.
      EXPECT_GE(b.Min.z, rightInner - kTol) << who;
      EXPECT_LE(b.Max.z, leftInner + kTol) << who;
      // The dividers are also collected into interior from cab.Dividers, so a divider is not
      // compared with itself.
      for (const TCube* d : dividers)
        if (d != part) {
          EXPECT_FALSE(Overlap(b, CabinetBounds(*d), kTol)) << who << " into " << d->Name();
        }
    }
  }
}

}  // namespace
}  // namespace trevona
