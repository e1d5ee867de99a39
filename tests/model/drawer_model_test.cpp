// The drawers through the whole model (real layout, face frame and driver):
// every slot fits between the rails the face frame placed, faces overlap or
// sit inside their openings, boxes hang inside them, and each cube lies the
// way its sizes say.
#include <gtest/gtest.h>

#include <string>

#include "support/SampleCabinets.h"
#include "LayoutFixture.h"
#include "model/CabinetModel.h"
#include "model/DrawerBuilder.h"
#include "platform/scene/Scene.h"

namespace trevona {
namespace {

constexpr double kTol = 1e-3;  // inches; sizes pass through float and the 1/32 scale

// A cube's box in the cabinet's inches (the cabinet group stands at X 200,
// scaled to 1/32).
scene::TBox Inches(const scene::TCube& c) {
  scene::TBox b = c.WorldBounds(false);
  for (scene::TVec3d* v : {&b.Min, &b.Max}) *v = {(v->x - 200) * 32, v->y * 32, v->z * 32};
  return b;
}

struct DrawerModel : ::testing::Test {
  scene::TScene sc;
  TCabinetRecord cabinet = test::DistinctWidthsCabinet();
  TEditorState editor;
  TCabinetModel model{sc.Root(), cabinet, editor};
  const TCabinetScene& cab = model.Scene();

  void SetUp() override {
    cabinet.SectionCount = 3;
    editor.SectionCount = 3;
    cabinet.dims[Dim::CabinetWidth] = 72;
    cabinet.dims[Dim::DrawerBoxHeightTrim] = 1;
    cabinet.dims[Dim::DrawerDepth] = 20;
    cabinet.dims[Dim::DrawerSlider] = 0.5;
    cabinet.dims[Dim::OverlayDrawerWidth] = 0.5;
    cabinet.dims[Dim::InsetDrawerFaces] = 0.0625;
    cabinet.dims[Dim::OverlayDrawerHeight] = 0.375;
    cabinet.thk[Category::DrawerBottom] = 0.25;
    for (int i = 12; i <= 53; ++i) cabinet.Parts[i] = 1;
    for (int i = 14; i <= 25; ++i) cabinet.dims[i] = 5;
    using namespace SectionByte;
    test::SetSections(cabinet, {{0, LowerDrawers, 4}, {0, BankedDrawers, 2},
                                 {1, Partition, 1}, {1, UpperDrawers, 3}, {1, LowerDrawers, 2}, {1, LowerDoors, 1},
                                 {2, LowerDrawers, 3}, {2, PullOuts, 1}});
    cabinet.Parts[PartsItem::DrawerFaceC3] = 0;  // the pull-out C3 has no face
    cabinet.Parts[PartsItem::PartitionsRailA] = cabinet.Parts[PartsItem::PartitionsRailB] = cabinet.Parts[PartsItem::PartitionsRailC] = 1;  // partition rails
  }
};

TEST_F(DrawerModel, DrawersFitTheFaceFrame) {
  for (bool inset : {false, true}) {
    SCOPED_TRACE(inset ? "inset" : "overlay");
    cabinet.Milling[MillingItem::InsetDrawers] = inset;
    model.Rebuild();
    const TCabinetLayout& L = model.Layout();
    const double gapH = inset ? -0.0625 : 0.375;  // face beyond its opening, vertically
    const double gapW = inset ? -0.0625 : 0.5;
    for (const TDrawerPosition& p : DrawerPositions()) {
      const std::uint8_t* blk = cabinet.Sections[p.Section];
      const int count = p.Upper ? blk[SectionByte::UpperDrawers] : blk[SectionByte::LowerDrawers];
      if (p.N > count) continue;
      SCOPED_TRACE(std::string(p.Suffix));
      // Vertical bounds of the opening: the rail above and the rail below.
      const scene::TCube* above = cab.TRail;
      const scene::TCube* below = nullptr;
      if (p.Upper) {
        below = cab.PRail[p.Section];
      } else {
        if (p.N > 1) above = cab.MidRail[p.Section * 4 + p.N - 2];
        else if (L.HasPartition[p.Section]) above = cab.PRail[p.Section];
        if (p.N < count) below = cab.MidRail[p.Section * 4 + p.N - 1];
      }
      const double top = Inches(*above).Min.y;
      ASSERT_TRUE(above->Visible);
      const double height = p.Upper ? L.UpperOpeningHeight[p.Section] : L.DrawerOpeningHeight[p.Section][p.N - 1];
      if (below) {
        ASSERT_TRUE(below->Visible);
        EXPECT_NEAR(Inches(*below).Max.y, top - height, kTol);
      }
      const auto& face = *cab.DrawerFace[p.Index];
      if (face.Visible) {
        const scene::TBox f = Inches(face);
        EXPECT_NEAR(f.Max.y, top + gapH, kTol);
        EXPECT_NEAR(f.Min.y, top - height - gapH, kTol);
        const double width = p.Upper ? L.UpperDrawerWidth[p.Section][p.N - 1] : L.SectionWidth[p.Section];
        EXPECT_NEAR(f.Max.z - f.Min.z, width + 2 * gapW, kTol);
        // An overlay face's back lies on the face frame's front plane, an inset
        // face's front.
        EXPECT_NEAR(inset ? f.Max.x : f.Min.x, Inches(*cab.TRail).Max.x, kTol);
      }
      // The box hangs inside the opening, its front on the face frame's front
      // plane pushed back by an inset face.
      const scene::TBox front = Inches(*cab.Front[p.Index]);
      const scene::TBox l = Inches(*cab.DrawerLSide[p.Index]);
      const scene::TBox r = Inches(*cab.DrawerRSide[p.Index]);
      const scene::TBox bott = Inches(*cab.Bott[p.Index]);
      EXPECT_NEAR(front.Max.x, Inches(*cab.TRail).Max.x - (inset ? face.CubeDepth : 0), kTol);
      EXPECT_NEAR(l.Max.y, top - 0.5, kTol);
      EXPECT_NEAR(bott.Min.y, top - height + 0.5, kTol);  // box and bottom fill the slot less the trim
      EXPECT_NEAR(l.Max.z - r.Min.z, (p.Upper ? L.UpperDrawerWidth[p.Section][p.N - 1] : L.SectionWidth[p.Section]) - 1,
                  kTol);
      EXPECT_NEAR(l.Min.z, front.Max.z, kTol);  // front between the sides
      EXPECT_NEAR(r.Max.z, front.Min.z, kTol);
    }
  }
}

// Each kind of cube lies the way its sizes are meant: the world box of a
// face is CubeWidth high and CubeHeight across, of a side CubeHeight long
// front to back, of a bottom CubeDepth thick, of a frame stile CubeWidth
// across.
TEST_F(DrawerModel, CubesLieTheWayTheirSizesSay) {
  cabinet.Parts[PartsItem::RaisedDrawerFace] = 1;  // raised faces, so the frames show
  model.Rebuild();
  enum Axis { X, Y, Z };
  struct Kind {
    const char* name;
    const std::array<scene::TCube*, 21>& family;
    Axis width, height, depth;
  };
  const Kind kinds[] = {
      {"Face", cab.DrawerFace, Y, Z, X},  {"Front", cab.Front, Y, Z, X},     {"Back", cab.Back, Y, Z, X},
      {"LSide", cab.DrawerLSide, Y, X, Z}, {"RSide", cab.DrawerRSide, Y, X, Z}, {"Bott", cab.Bott, Z, X, Y},
      {"TFRail", cab.TFRail, Y, Z, X},    {"BFRail", cab.BFRail, Y, Z, X},   {"RFStile", cab.RFStile, Z, Y, X},
      {"LFStile", cab.LFStile, Z, Y, X},
  };
  auto extent = [](const scene::TBox& b, Axis a) {
    return a == X ? b.Max.x - b.Min.x : a == Y ? b.Max.y - b.Min.y : b.Max.z - b.Min.z;
  };
  for (const Kind& k : kinds) {
    for (const TDrawerPosition& p : DrawerPositions()) {
      const scene::TCube& c = *k.family[p.Index];
      if (!c.Visible) continue;
      SCOPED_TRACE(std::string(k.name) + std::string(p.Suffix));
      const scene::TBox b = Inches(c);
      EXPECT_NEAR(extent(b, k.width), c.CubeWidth, kTol);
      EXPECT_NEAR(extent(b, k.height), c.CubeHeight, kTol);
      EXPECT_NEAR(extent(b, k.depth), c.CubeDepth, kTol);
    }
  }
}

}  // namespace
}  // namespace trevona
