/*
 * Checks the frame rails and stiles around raised drawer faces: their sizes and places around the
 * panel, and which slots get a frame at all. Each test sets section bytes and items, calls
 * Prepare, may adjust the layout, then calls RunAll and reads the cubes by their drawer suffix.
 */
#include <gtest/gtest.h>

#include "DrawerRig.h"

namespace trevona {
namespace {

using testing::DrawerRig;

struct DrawerFrames : DrawerRig {
  // Raised faces are on and the overlay is zero, so every frame size follows from the slot alone.
  DrawerFrames() {
    R.Parts[PartsItem::RaisedDrawerFace] = 1;
    R.dims[Dim::OverlayDrawerWidth] = R.dims[Dim::OverlayDrawerHeight] = 0;  // the face is as large as its opening
  }
  // Top and bottom rails, then right and left stiles, of one drawer; AllShown and NoneShown both
  // walk this set.
  std::array<scene::TCube*, 4> Members(const char* d) { return {&TFRail(d), &BFRail(d), &RFStile(d), &LFStile(d)}; }
  bool AllShown(const char* d) {
    bool all = true;
    for (auto* m : Members(d)) all &= m->Visible;
    return all;
  }
  bool NoneShown(const char* d) {
    bool any = false;
    for (auto* m : Members(d)) any |= m->Visible;
    return !any;
  }
};

// A whole face 6 high and 22 wide.
TEST_F(DrawerFrames, MembersAroundThePanel) {
  struct Case {
    double rail, stile, panelH, panelW;
  };
  // The panel is the face less two members each way: with rail 2.5 and stile 2.5 it is 6 - 5 = 1
  // high and 22 - 5 = 17 across; with rail 2 and stile 3 it is 2 high and 16 across.
  for (const Case& c : {Case{2.5, 2.5, 1, 17}, Case{2, 3, 2, 16}}) {
    SCOPED_TRACE(::testing::Message() << "rail " << c.rail << ", stile " << c.stile);
    Block(0)[SectionByte::LowerDrawers] = 1;
    R.dims[Dim::OpeningDrawerA1] = 6;
    R.dims[Dim::RailDrawerFrameWidth] = c.rail;
    R.dims[Dim::StileDrawerFrameWidth] = c.stile;
    Prepare();
    Lay.SectionWidth[0] = 22;
    RunAll();
    const auto& p = Face("1A");
    ASSERT_FLOAT_EQ(p.CubeWidth, float(c.panelH));
    ASSERT_FLOAT_EQ(p.CubeHeight, float(c.panelW));
    for (auto* r : {&TFRail("1A"), &BFRail("1A")}) {
      EXPECT_FLOAT_EQ(r->CubeHeight, float(c.panelW));
      EXPECT_EQ(r->Position.x, p.Position.x);
      EXPECT_EQ(r->Position.z, p.Position.z);
    }
    // Rail centres sit half the panel plus half the rail from the panel centre, so 0.5 + 1.25 =
    // 1.75 in the first case.
    EXPECT_FLOAT_EQ(TFRail("1A").Position.y, p.Position.y + float(c.panelH / 2 + c.rail / 2));
    EXPECT_FLOAT_EQ(BFRail("1A").Position.y, p.Position.y - float(c.panelH / 2 + c.rail / 2));
    for (auto* s : {&RFStile("1A"), &LFStile("1A")}) {
      // Stiles run the full face height of 6, while rails span only the panel width between the
      // stiles.
      EXPECT_FLOAT_EQ(s->CubeHeight, 6);
      EXPECT_EQ(s->Position.y, p.Position.y);
    }
    EXPECT_FLOAT_EQ(LFStile("1A").Position.z, p.Position.z + float(c.panelW / 2 + c.stile / 2));
    EXPECT_FLOAT_EQ(RFStile("1A").Position.z, p.Position.z - float(c.panelW / 2 + c.stile / 2));
    EXPECT_TRUE(AllShown("1A"));
  }
}

TEST_F(DrawerFrames, Gates) {
  Block(1)[SectionByte::LowerDrawers] = 4;
  Block(1)[SectionByte::PullOuts] = 1;
  Block(0)[SectionByte::UpperDrawers] = 2;
  Block(0)[SectionByte::PullOuts] = 3;  // the partition area ignores pull-outs
  Prepare();
  RunAll();
  // Three drawers over one pull-out: the pull-out slot has no frame even
  // with its face item on.
  EXPECT_TRUE(AllShown("1B") && AllShown("2B") && AllShown("3B"));
  EXPECT_TRUE(NoneShown("4B"));
  EXPECT_TRUE(Face("4B").Visible);
  EXPECT_TRUE(AllShown("1AP") && AllShown("2AP"));
  EXPECT_TRUE(NoneShown("3AP"));

  R.Parts[PartsItem::DrawerFaceB2] = 0;  // Drawer Face B2: no frame, the box stays
  RunAll();
  EXPECT_TRUE(NoneShown("2B"));
  EXPECT_TRUE(Front("2B").Visible);

  // With four pull-outs every slot of B is a pull-out, so no B drawer keeps its frame.
  Block(1)[SectionByte::PullOuts] = 4;
  RunAll();
  for (const char* d : {"1B", "3B"}) EXPECT_TRUE(NoneShown(d)) << d;

  // Without raised faces, no drawer position shows a frame.
  R.Parts[PartsItem::RaisedDrawerFace] = 0;
  RunAll();
  for (const auto& p : DrawerPositions()) {
    EXPECT_TRUE(NoneShown(std::string(p.Suffix).c_str())) << p.Suffix;
  }
}

}  // namespace
}  // namespace trevona
