// The carcass of a built box: where the top, sides and back stand, each
// variant of the back, and the corner-45 top and bottom outlines.
#include <cmath>

#include "BoxRig.h"

namespace trevona::testing {
namespace {

// The box without the kick is centred on the origin: top at +(H - K)/2,
// bottom at -(H - K)/2, the sides' outer faces at -W/2 and +W/2.
struct BoxCase {
  const char* Name;
  bool FaceFrame, Kick;
  int Top;  // 0 on the sides, 1 rabbeted, 2 none
};

TEST(Carcass, BoxStandsCentredOnTheOrigin) {
  const BoxCase cases[] = {
      {"face frame, kick, top on sides", true, true, 0},
      {"face frame, no kick, rabbeted top", true, false, 1},
      {"frameless, kick, rabbeted top", false, true, 1},
      {"frameless, no kick, top on sides", false, false, 0},
      {"frameless, kick, no top", false, true, 2},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.Name);
    BoxRig rig;
    rig.R.Parts[kFaceFrameCabinetByte] = c.FaceFrame;
    rig.R.Parts[PartsItem::Toekick] = c.Kick;
    rig.R.Parts[PartsItem::CabinetTop] = c.Top != 2;
    rig.R.Milling[MillingItem::RabbetTop] = c.Top == 1;
    rig.Build();
    const double H = 34.5, W = 36, K = c.Kick ? 4.5 : 0.0;
    auto& S = rig.S;
    // Sides: outer faces at the cabinet's width, the box's height less the
    // top laid over them.
    const double tos = c.Top == 0 ? 0.75 : 0.0;
    EXPECT_NEAR(S.RSide->Position.z - S.RSide->CubeDepth / 2, -W / 2, 1e-5);
    EXPECT_NEAR(S.LSide->Position.z + S.LSide->CubeDepth / 2, W / 2, 1e-5);
    for (scene::TCube* side : {S.RSide, S.LSide}) {
      EXPECT_TRUE(side->Visible);
      EXPECT_NEAR(side->Position.y + side->CubeHeight / 2, (H - K) / 2 - tos, 1e-5);
      EXPECT_NEAR(side->Position.y - side->CubeHeight / 2, -(H - K) / 2, 1e-5);
    }
    if (c.Top != 2) {
      ASSERT_TRUE(S.CTop->Visible);
      EXPECT_NEAR(S.CTop->Position.y + S.CTop->CubeDepth / 2, (H - K) / 2, 1e-5);
    } else {
      EXPECT_FALSE(S.CTop->Visible);
    }
    // Front plane at FD/2: a frameless side reaches it.
    if (!c.FaceFrame) {
      EXPECT_NEAR(S.RSide->Position.x + S.RSide->CubeWidth / 2, 12.0, 1e-5);
    }
  }
}

TEST(Carcass, OverlayTopOverhangsEvenly) {
  BoxRig rig;
  rig.Build();
  ExpectPlaced(*rig.S.CTop, {24.5, 37.0, 0.75, 0, 14.625, 0}, "top on the sides");
}

// Each way the back can stand, with hand-worked sizes and position, and the
// back kept between (or, on the sides, behind) the sides.
struct BackCase {
  const char* Name;
  void (*Setup)(TCabinetRecord&);
  Placed Back;
};

TEST(Carcass, EveryBackVariantStandsBetweenTheSides) {
  const BackCase cases[] = {
      {"inside, no top, dadoed carcass rail",
       [](TCabinetRecord& r) { r.Parts[PartsItem::CabinetTop] = 0; r.Milling[MillingItem::DadoCarcassRail] = 1; },
       {34.5, 29.5, 0.25, -11.875, 0.25, 0}},
      {"inside, no top",
       [](TCabinetRecord& r) { r.Parts[PartsItem::CabinetTop] = 0; },
       {34.5, 29.5, 0.25, -11.875, 0.25, 0}},
      {"inside, no top, dadoed back",
       [](TCabinetRecord& r) { r.Parts[PartsItem::CabinetTop] = 0; r.Milling[MillingItem::DadoBack] = 1; },
       {34.5, 28.5, 0.25, -11.375, 0.75, 0}},
      {"inside, top, rabbeted full",
       [](TCabinetRecord& r) { r.Milling[MillingItem::RabbetBackFull] = 1; },
       {34.5, 27.75, 0.25, -11.875, 0.375, 0}},
      {"inside, top",
       [](TCabinetRecord&) {},
       {34.5, 28.75, 0.25, -11.875, -0.125, 0}},
      {"inside, top, dadoed back",
       [](TCabinetRecord& r) { r.Milling[MillingItem::DadoBack] = 1; },
       {34.5, 27.75, 0.25, -11.375, 0.375, 0}},
      {"on the sides, kick attached (reaches the floor)",
       [](TCabinetRecord& r) { r.Milling[MillingItem::BackInside] = 0; },
       {36.0, 33.75, 0.25, -11.875, -2.625, 0}},
      {"on the sides, kick detached",
       [](TCabinetRecord& r) { r.Milling[MillingItem::BackInside] = 0; r.Milling[MillingItem::ToekickDetached] = 1; },
       {36.0, 29.25, 0.25, -11.875, -0.375, 0}},
  };
  for (const BackCase& c : cases) {
    BoxRig rig;
    c.Setup(rig.R);
    rig.Build();
    auto& S = rig.S;
    ASSERT_TRUE(S.CBackA->Visible) << c.Name;
    ExpectPlaced(*S.CBackA, c.Back, c.Name);
    const double left = S.CBackA->Position.z + S.CBackA->CubeWidth / 2;
    const double right = S.CBackA->Position.z - S.CBackA->CubeWidth / 2;
    const double rear = S.CBackA->Position.x - S.CBackA->CubeDepth / 2;
    EXPECT_GE(rear, -12.0 - 1e-6) << c.Name;
    if (rig.R.Milling[MillingItem::BackInside]) {  // inside: between the inner faces of the sides
      EXPECT_LE(left, S.LSide->Position.z - S.LSide->CubeDepth / 2 + 1e-6) << c.Name;
      EXPECT_GE(right, S.RSide->Position.z + S.RSide->CubeDepth / 2 - 1e-6) << c.Name;
    } else {  // on the sides: across the whole width, the sides in front of it
      EXPECT_NEAR(left, 18.0, 1e-6) << c.Name;
      EXPECT_NEAR(right, -18.0, 1e-6) << c.Name;
      EXPECT_NEAR(S.RSide->Position.x - S.RSide->CubeWidth / 2, rear + S.CBackA->CubeDepth, 1e-5) << c.Name;
    }
  }
}

TEST(Carcass, RaisedBackFrameSurroundsTheBackPanel) {
  BoxRig rig;
  rig.R.Parts[PartsItem::RaisedCabinetBack] = 1;
  rig.R.Milling[MillingItem::ToekickDetached] = 1; // Toekick Detached (the panel shrinks into the frame)
  rig.R.dims[Dim::StileBackLeftWidth] = 2.0;
  rig.R.dims[Dim::RailBackTopWidth] = 2.25;
  rig.R.dims[Dim::RailBackBottomWidth] = 3.0;
  rig.Build();
  auto& S = rig.S;
  // Panel between the rails: H - K - rails - top.
  EXPECT_NEAR(S.CBackA->CubeHeight, 34.5 - 4.5 - 5.25 - 0.75, 1e-5);
  EXPECT_NEAR(S.CBackA->CubeWidth, 36 - 4.5 - 1.5, 1e-5);
  // Stiles as tall as the panel plus both rails; the panel's top meets the top rail.
  EXPECT_NEAR(S.BackARStile->CubeHeight, S.CBackA->CubeHeight + 5.25, 1e-5);
  EXPECT_NEAR(S.CBackA->Position.y + S.CBackA->CubeHeight / 2,
              S.BackATRail->Position.y - S.BackATRail->CubeWidth / 2, 1e-5);
  EXPECT_NEAR(S.CBackA->Position.y - S.CBackA->CubeHeight / 2,
              S.BackABRail->Position.y + S.BackABRail->CubeWidth / 2, 1e-5);
  // Inside: the stiles stand against the inner faces of the sides.
  EXPECT_NEAR(S.BackARStile->Position.z + S.BackARStile->CubeWidth / 2, 17.25, 1e-5);
  EXPECT_NEAR(S.BackALStile->Position.z - S.BackALStile->CubeWidth / 2, -17.25, 1e-5);
}

// A raised side is a frame of two stiles and two rails around a panel: the
// stiles at the outer face, the rails between them, the panel inside.
TEST(Carcass, RaisedSideFramesHoldTheirPanels) {
  BoxRig rig;
  rig.R.Milling[MillingItem::ToekickDetached] = 1;
  rig.R.Parts[PartsItem::RaisedCabinetLeftSide] = 1;
  rig.R.Parts[PartsItem::RaisedCabinetRightSide] = 1;
  rig.Build();
  auto& S = rig.S;
  struct Frame {
    const char* Name;
    scene::TCube *Panel, *Rear, *Front, *Top, *Bottom;
    double Outer;  // Z of the cabinet's outer face on that side
  };
  const Frame frames[] = {
      {"right", S.RSide, S.RSideRStile, S.RSideLStile, S.RSideTRail, S.RSideBRail, -18},
      {"left", S.LSide, S.LSideLStile, S.LSideRStile, S.LSideTRail, S.LSideBRail, 18},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.Name);
    for (scene::TCube* m : {f.Rear, f.Front, f.Top, f.Bottom}) {
      ASSERT_TRUE(m->Visible) << m->Name();
      EXPECT_NEAR(std::abs(m->Position.z) + m->CubeDepth / 2, std::abs(f.Outer), 1e-5) << m->Name();
    }
    // Stiles front and back, the whole box height under the top.
    EXPECT_NEAR(f.Rear->Position.x - f.Rear->CubeWidth / 2, -12, 1e-5);
    EXPECT_NEAR(f.Front->Position.x + f.Front->CubeWidth / 2, 12 - 0.75, 1e-5);
    EXPECT_NEAR(f.Rear->CubeHeight, 34.5 - 4.5 - 0.75, 1e-5);
    // Rails between the stiles, at the top and the bottom of the box.
    for (scene::TCube* rail : {f.Top, f.Bottom}) {
      EXPECT_NEAR(rail->Position.x - rail->CubeHeight / 2, f.Rear->Position.x + f.Rear->CubeWidth / 2, 1e-5);
      EXPECT_NEAR(rail->Position.x + rail->CubeHeight / 2, f.Front->Position.x - f.Front->CubeWidth / 2, 1e-5);
    }
    EXPECT_NEAR(f.Top->Position.y + f.Top->CubeWidth / 2, 15 - 0.75, 1e-5);
    EXPECT_NEAR(f.Bottom->Position.y - f.Bottom->CubeWidth / 2, -15, 1e-5);
    // The panel fills the opening, centred in the frame's thickness.
    EXPECT_NEAR(f.Panel->Position.x - f.Panel->CubeWidth / 2, f.Rear->Position.x + f.Rear->CubeWidth / 2, 1e-5);
    EXPECT_NEAR(f.Panel->Position.x + f.Panel->CubeWidth / 2, f.Front->Position.x - f.Front->CubeWidth / 2, 1e-5);
    EXPECT_NEAR(f.Panel->Position.y + f.Panel->CubeHeight / 2, f.Top->Position.y - f.Top->CubeWidth / 2, 1e-5);
    EXPECT_NEAR(f.Panel->Position.y - f.Panel->CubeHeight / 2, f.Bottom->Position.y + f.Bottom->CubeWidth / 2, 1e-5);
    EXPECT_NEAR(f.Panel->Position.z, f.Top->Position.z, 1e-5);
  }
  EXPECT_FLOAT_EQ(S.LSideLStile->TurnAngle(), 180);
}

TEST(Carcass, RailsAndNailersFollowTheirCountSwitches) {
  BoxRig rig;
  rig.R.Parts[PartsItem::CarcassRail] = 1;
  rig.R.Parts[PartsItem::Nailers] = 1;
  rig.R.Milling[MillingItem::RabbetTop] = 1;
  rig.Build();
  auto& S = rig.S;
  EXPECT_TRUE(S.FCarc->Visible && S.RCarc->Visible && S.NailerA->Visible && S.NailerB->Visible);
  // Front rail behind the face frame, rear rail in front of the back, both
  // between the sides and under the top.
  EXPECT_NEAR(S.FCarc->Position.x + S.FCarc->CubeWidth / 2, 12 - 0.75, 1e-5);
  EXPECT_NEAR(S.RCarc->Position.x - S.RCarc->CubeWidth / 2, -12 + 0.25, 1e-5);
  EXPECT_NEAR(S.FCarc->CubeHeight, 34.5, 1e-5);
  EXPECT_NEAR(S.FCarc->Position.y + S.FCarc->CubeDepth / 2, 15 - 0.75, 1e-5);
  // The upper nailer sits under the rear rail, in front of the back.
  EXPECT_NEAR(S.NailerA->Position.y + S.NailerA->CubeWidth / 2,
              S.RCarc->Position.y - S.RCarc->CubeDepth / 2, 1e-5);
  EXPECT_NEAR(S.NailerA->Position.x - S.NailerA->CubeDepth / 2, -12 + 0.25, 1e-5);
  // The lower nailer stands on the bottom.
  EXPECT_NEAR(S.NailerB->Position.y - S.NailerB->CubeWidth / 2,
              S.CBott->Position.y + S.CBott->CubeDepth / 2, 1e-5);

  rig.R.Milling[MillingSwitch::OneCarcassRail] = 1;
  rig.R.Milling[MillingSwitch::OneNailer] = 1;
  rig.Build();
  EXPECT_TRUE(S.FCarc->Visible && S.NailerA->Visible);
  EXPECT_FALSE(S.RCarc->Visible);
  EXPECT_FALSE(S.NailerB->Visible);
}

TEST(Carcass, BottomSitsOnTheFaceFrameRailOrTheBoxBottom) {
  BoxRig rig;
  rig.Build();
  // Face frame: the bottom's upper face at Rail Face Bottom Width above the box bottom.
  EXPECT_NEAR(rig.S.CBott->Position.y + rig.S.CBott->CubeDepth / 2, -15 + 1.5, 1e-5);
  EXPECT_NEAR(rig.S.CBott->CubeHeight, 34.5, 1e-5);
  rig.R.Parts[kFaceFrameCabinetByte] = 0;
  rig.Build();
  // Frameless: the bottom lies on the box bottom and reaches the front plane.
  EXPECT_NEAR(rig.S.CBott->Position.y - rig.S.CBott->CubeDepth / 2, -15, 1e-5);
  EXPECT_NEAR(rig.S.CBott->Position.x + rig.S.CBott->CubeWidth / 2, 12, 1e-5);
}

TEST(Carcass, ScribeStilesCoverTheScribeAtTheFrontEdge) {
  BoxRig rig;
  rig.R.Parts[kFaceFrameCabinetByte] = 0;
  rig.R.Milling[MillingItem::ScribeRight] = 1;  // Scribe Right, 0.5
  rig.Build();
  auto& st = *rig.S.RScribeStile;
  ASSERT_TRUE(st.Visible);
  EXPECT_FALSE(rig.S.LScribeStile->Visible);
  EXPECT_NEAR(st.Position.z - st.CubeWidth / 2, -18, 1e-6);
  EXPECT_NEAR(st.Position.z + st.CubeWidth / 2, -17.5, 1e-6);
  EXPECT_NEAR(st.Position.x + st.CubeDepth / 2, 12, 1e-6);
  EXPECT_FLOAT_EQ(st.CubeHeight, rig.S.RSide->CubeHeight);
  // The side moves in by the scribe.
  EXPECT_NEAR(rig.S.RSide->Position.z - rig.S.RSide->CubeDepth / 2, -17.5, 1e-6);
  rig.R.Milling[MillingItem::Corner90Right] = 1;
  rig.Build();
  EXPECT_FALSE(rig.S.RScribeStile->Visible);
}

// ---- corner 45 ----------------------------------------------------------------

// A corner-45 cabinet, 36 in. along each wall, 24 in. deep, face frame and
// left side 0.75 thick: corner face diagonal sqrt(2 * 0.5625 * (1 - 0.707107)).
struct Corner45Rig : BoxRig {
  Corner45Rig() {
    R.Milling[MillingItem::Corner45] = 1;
    R.thk[Category::CabinetSideLeft] = 0.75;
  }
  double FaceDepth() const {
    return 24 + std::sqrt(0.5625 + 0.5625 - 2 * 0.5625 * 0.707107) + 0.03125;
  }
};

TEST(Corner45, TopAndBottomOutlinesAndDiagonal) {
  Corner45Rig rig;
  rig.R.Parts[PartsItem::CabinetTop] = 0;  // no top: the diagonal comes from the bottom
  rig.Build();
  auto& S = rig.S;
  const double FD = rig.FaceDepth();
  EXPECT_NEAR(rig.L.CornerFaceDiagonal, 0.574, 5e-4);
  EXPECT_NEAR(rig.L.FaceDepth, FD, 1e-9);
  EXPECT_FALSE(S.CBott->Visible);
  EXPECT_FALSE(S.CTop->Visible);
  EXPECT_FALSE(S.CXTop->Visible);
  ASSERT_TRUE(S.CXBott->Visible);
  EXPECT_TRUE(S.CBackB->Visible);
  const double a = FD - 0.75 - 0.25 - 0.0625, b = 36 - 0.75 - 0.25;
  EXPECT_NEAR(rig.L.Corner45BottomDiagonal[0], b, 1e-9);
  EXPECT_NEAR(rig.L.Corner45BottomDiagonal[1], a, 1e-9);
  const auto& c = S.CXBott->Contours;
  ASSERT_EQ(c.size(), 3u);
  const double q = b / std::sqrt(2.0), p = std::sqrt(2 * a * a);
  EXPECT_NEAR(c[0].Nodes[0].y, q, 1e-4);
  EXPECT_NEAR(c[1].Nodes[2].x, -q, 1e-4);
  EXPECT_NEAR(c[2].Nodes[0].x, p / 2, 1e-4);
  EXPECT_NEAR(c[2].Nodes[0].y, p / 2 + (q - p), 1e-4);
  EXPECT_NEAR(c[2].Nodes[2].x, q + 0.01, 1e-4);
  EXPECT_NEAR(S.CXBott->Position.x, 18 - FD / 2 - (0.75 - 0.25) / 2, 1e-5);
  EXPECT_NEAR(S.CXBott->Position.z, 0.375 - 0.125, 1e-5);
  // Face frame: the 0.75 thick outline ends Rail Face Bottom Width above the box bottom.
  EXPECT_NEAR(S.CXBott->Position.y + S.CXBott->Height, -15 + 1.5, 1e-5);

  rig.R.Parts[PartsItem::CabinetTop] = 1;  // a top laid over the sides has its own, bigger pair
  rig.Build();
  ASSERT_TRUE(S.CXTop->Visible);
  EXPECT_NEAR(rig.L.Corner45TopDiagonal[0], 36 + 1.0, 1e-9);
  EXPECT_NEAR(rig.L.Corner45TopDiagonal[1], FD + 0.5 - 0.0625, 1e-9);
  // ... and the bottom keeps the box's inner size.
  EXPECT_NEAR(rig.L.Corner45BottomDiagonal[0], b, 1e-9);
  EXPECT_NEAR(rig.L.Corner45BottomDiagonal[1], a, 1e-9);
  EXPECT_NEAR(S.CXTop->Position.y + S.CXTop->Height, 15, 1e-5);  // flush with the box top
}

TEST(Corner45, LeftSideTurnsAcrossTheBackAndTurnsBack) {
  Corner45Rig rig;
  rig.Build();
  auto& side = *rig.S.LSide;
  EXPECT_FLOAT_EQ(side.TurnAngle(), 90);
  EXPECT_NEAR(std::abs(side.Direction().x), 1, 1e-6);  // thickness along X
  EXPECT_NEAR(side.Position.x, 36 - rig.FaceDepth() / 2 - 0.375, 1e-5);
  rig.R.Milling[MillingItem::Corner45] = 0;
  rig.Build();
  EXPECT_FLOAT_EQ(side.TurnAngle(), 0);
  EXPECT_NEAR(side.Direction().z, 1, 1e-6);  // back to its own frame
}

// The second back stands along the left wall, from the back corner to the
// turned left side, outer face on the wall.
TEST(Corner45, SecondBackStandsAlongTheLeftWall) {
  for (bool inside : {true, false}) {
    SCOPED_TRACE(inside ? "back inside" : "back on the sides");
    Corner45Rig rig;
    rig.R.Milling[MillingItem::BackInside] = inside;
    rig.Build();
    auto& b = *rig.S.CBackB;
    const double FD = rig.FaceDepth();
    ASSERT_TRUE(b.Visible);
    EXPECT_NEAR(b.Position.z + b.CubeDepth / 2, 18, 1e-5);
    EXPECT_NEAR(b.Position.x - b.CubeWidth / 2, inside ? -FD / 2 : -FD / 2 + 0.25, 1e-5);
    // Down to the floor past the attached kick, up under the top.
    EXPECT_NEAR(b.Position.y - b.CubeHeight / 2, -19.5, 1e-5);
    EXPECT_NEAR(b.Position.y + b.CubeHeight / 2, 15 - 0.75, 1e-5);
    if (inside) {
      // Ends at the inner face of the left side standing across the back.
      EXPECT_NEAR(b.Position.x + b.CubeWidth / 2, rig.S.LSide->Position.x - rig.S.LSide->CubeDepth / 2, 1e-5);
    }
  }
}

TEST(Corner45, DeeperThanTheWallStaysInsideTheSquare) {
  Corner45Rig rig;
  rig.R.dims[Dim::CabinetWidth] = 30;  // wall length
  rig.R.dims[Dim::CabinetDepth] = 40;  // depth
  rig.Build();
  const auto& c = rig.S.CXTop->Contours;
  ASSERT_EQ(c.size(), 3u);
  const double q = c[0].Nodes[0].y;
  for (const auto& n : c[2].Nodes) EXPECT_LE(std::abs(n.x) + std::abs(n.y), q + 0.01 + 1e-4);
  EXPECT_GE(c[2].Nodes[0].y, c[2].Nodes[1].y);
  EXPECT_LE(rig.L.Corner45TopDiagonal[1], rig.L.Corner45TopDiagonal[0]);
}

}  // namespace
}  // namespace trevona::testing
