// The base of a built box: the toe kick attached, detached and as an island,
// the sleepers and their fillers, and the blind panel.
#include "BoxRig.h"

namespace trevona::testing {
namespace {

scene::TVec3d InCabinet(const scene::TCube& child) {
  return child.Parent()->LocalMatrix().Apply(scene::TVec3d(child.Position));
}

TEST(Base, KickAttachedRunsFromTheFloorToTheBoxBottom) {
  BoxRig rig;
  rig.Build();
  auto& S = rig.S;
  // Set back by Toekick Depth from the front plane, full width, floor (-19.5)
  // to the box bottom (-15).
  ExpectPlaced(*S.TKickA, {4.5, 36, 0.5, 8.75, -17.25, 0}, "front kick");
  EXPECT_TRUE(S.TKickA->Visible);
  EXPECT_FALSE(S.TKickB->Visible);
  EXPECT_FALSE(S.TKickC->Visible);
  // The notch filler stands on the kick and reaches the underside of the bottom.
  ASSERT_TRUE(S.NTKick->Visible);
  const scene::TVec3d notch = InCabinet(*S.NTKick);
  EXPECT_NEAR(notch.y - S.NTKick->CubeWidth / 2, -15, 1e-5);
  EXPECT_NEAR(notch.y + S.NTKick->CubeWidth / 2, S.CBott->Position.y - S.CBott->CubeDepth / 2, 1e-5);
  EXPECT_NEAR(notch.z, 0, 1e-5);
  EXPECT_NEAR(S.NTKick->CubeHeight, 34.5, 1e-5);
  // The sleepers fill under the sides from the back to the kick.
  ExpectPlaced(*S.RSleep, {4.5, 20.5, 0.75, -1.75, -17.25, -17.625}, "right filler");
  ExpectPlaced(*S.LSleep, {4.5, 20.5, 0.75, -1.75, -17.25, 17.625}, "left filler");
  EXPECT_FLOAT_EQ(S.RSleep->Position.z, S.RSide->Position.z);
  EXPECT_FLOAT_EQ(S.LSleep->Position.z, S.LSide->Position.z);
  EXPECT_NEAR(S.RSleep->Position.x + S.RSleep->CubeHeight / 2, 8.5, 1e-5);
  // Without a kick everything of the base hides, but the notch filler is
  // still sized (it is drawn only with its kick).
  rig.R.Parts[PartsItem::Toekick] = 0;
  rig.R.dims[Dim::CabinetWidth] = 30;
  rig.Build();
  for (scene::TCube* c : {S.TKickA, S.TKickB, S.TKickC, S.RSleep, S.LSleep}) EXPECT_FALSE(c->Visible) << c->Name();
  EXPECT_NEAR(S.NTKick->CubeHeight, 28.5, 1e-5);
  EXPECT_FALSE(S.NTKick->IsShown());
  rig.R.Parts[PartsItem::Toekick] = 1;
  rig.R.dims[Dim::CabinetWidth] = 36;
  // A frameless cabinet has no notch filler.
  rig.R.Parts[kFaceFrameCabinetByte] = 0;
  rig.Build();
  EXPECT_FALSE(S.NTKick->Visible);
}

TEST(Base, DetachedBaseIsAFrameUnderTheBox) {
  BoxRig rig;
  rig.R.Milling[MillingItem::ToekickDetached] = 1;
  rig.Build();
  auto& S = rig.S;
  // Front and rear boards between the sides, from the floor up to the bottom's underside.
  ExpectPlaced(*S.TKickA, {5.5, 34.5, 0.5, 8.75, -16.75, 0}, "front board");
  ExpectPlaced(*S.TKickB, {5.5, 34.5, 0.5, -11.5, -16.75, 0}, "rear board");
  // Sleepers inside the sides, from the rear board to the front board.
  ExpectPlaced(*S.RSleep, {5.5, 19.75, 0.5, -1.375, -16.75, -17}, "right sleeper");
  ExpectPlaced(*S.LSleep, {5.5, 19.75, 0.5, -1.375, -16.75, 17}, "left sleeper");
  EXPECT_NEAR(S.RSleep->Position.x + S.RSleep->CubeHeight / 2, S.TKickA->Position.x - 0.25, 1e-5);
  EXPECT_NEAR(S.RSleep->Position.x - S.RSleep->CubeHeight / 2, S.TKickB->Position.x + 0.25, 1e-5);
  EXPECT_FALSE(S.NTKick->Visible);
  EXPECT_FALSE(S.RSleepA->Visible);
  EXPECT_FALSE(S.LSleepA->Visible);
}

TEST(Base, IslandBaseStandsInByTheKickDepthAllRound) {
  BoxRig rig;
  rig.R.Milling[MillingItem::ToekickDetached] = 1;
  rig.R.Milling[MillingItem::ToekickIsland] = 1;
  rig.Build();
  auto& S = rig.S;
  ExpectPlaced(*S.TKickA, {5.5, 30, 0.5, 8.75, -16.75, 0}, "front board");
  ExpectPlaced(*S.TKickB, {5.5, 30, 0.5, -8.75, -16.75, 0}, "rear board");
  ExpectPlaced(*S.RSleep, {5.5, 17, 0.5, 0, -16.75, -14.75}, "right sleeper");
  ExpectPlaced(*S.LSleep, {5.5, 17, 0.5, 0, -16.75, 14.75}, "left sleeper");
  // The sleepers close the frame at the boards' ends.
  EXPECT_NEAR(S.RSleep->Position.z - 0.25, S.TKickA->Position.z - S.TKickA->CubeHeight / 2, 1e-5);
  EXPECT_NEAR(S.LSleep->Position.z + 0.25, S.TKickA->Position.z + S.TKickA->CubeHeight / 2, 1e-5);
}

// Toekick Sleeper Right (Milling[MillingItem::ToekickSleeperRight]) shortens the boards at the right end by
// the kick depth less the side and shows the filler under the left side;
// Toekick Sleeper Left (Milling[MillingItem::ToekickSleeperLeft]) is the mirror.
struct SleeperCase {
  const char* Name;
  int Switch;
  double BoardZ, RightSleeperZ, LeftSleeperZ;
  bool RightFiller;  // RSleepA shown (else LSleepA)
};

TEST(Base, SleepersLeftAndRight) {
  const SleeperCase cases[] = {
      {"sleeper right", 42, 1.125, -14.75, 17, false},
      {"sleeper left", 41, -1.125, -17, 14.75, true},
  };
  for (const SleeperCase& c : cases) {
    SCOPED_TRACE(c.Name);
    BoxRig rig;
    rig.R.Milling[MillingItem::ToekickDetached] = 1;
    rig.R.Milling[c.Switch] = 1;
    rig.Build();
    auto& S = rig.S;
    for (scene::TCube* board : {S.TKickA, S.TKickB}) {
      EXPECT_NEAR(board->CubeHeight, 32.25, 1e-5);
      EXPECT_NEAR(board->Position.z, c.BoardZ, 1e-5);
    }
    EXPECT_NEAR(S.RSleep->Position.z, c.RightSleeperZ, 1e-5);
    EXPECT_NEAR(S.LSleep->Position.z, c.LeftSleeperZ, 1e-5);
    // The shortened end of the boards meets the moved sleeper's outer face.
    if (c.Switch == 42)
      EXPECT_NEAR(S.TKickA->Position.z - S.TKickA->CubeHeight / 2, S.RSleep->Position.z - 0.25, 1e-5);
    else
      EXPECT_NEAR(S.TKickA->Position.z + S.TKickA->CubeHeight / 2, S.LSleep->Position.z + 0.25, 1e-5);
    scene::TCube& filler = c.RightFiller ? *S.RSleepA : *S.LSleepA;
    scene::TCube& other = c.RightFiller ? *S.LSleepA : *S.RSleepA;
    scene::TCube& side = c.RightFiller ? *S.RSide : *S.LSide;
    EXPECT_TRUE(filler.Visible);
    EXPECT_FALSE(other.Visible);
    ExpectPlaced(filler, {4.5, 20.75, 0.75, -1.375, -17.25, side.Position.z}, "filler");
    // From the floor to the box bottom, from the kick's face to behind the sleeper.
    EXPECT_NEAR(filler.Position.x + filler.CubeHeight / 2, 9.0, 1e-5);

    // A scribe on the filler's side with a bottom rail rise hides it.
    rig.R.Milling[c.RightFiller ? 36 : 35] = 1;
    rig.Build();
    EXPECT_FALSE(filler.Visible);
  }
}

TEST(Base, FillersFollowTheToeKickSwitch) {
  BoxRig rig;
  rig.R.Milling[MillingItem::ToekickDetached] = 1;
  rig.R.Milling[MillingItem::ToekickSleeperRight] = 1;
  rig.R.Milling[MillingItem::ToekickSleeperLeft] = 1;
  rig.Build();
  ASSERT_TRUE(rig.S.LSleepA->Visible);
  ASSERT_TRUE(rig.S.RSleepA->Visible);
  // Without a kick the sleepers are hidden and keep this cabinet's length;
  // the fillers must not stand at that stale length under a deeper cabinet.
  rig.R.Parts[PartsItem::Toekick] = 0;
  rig.R.dims[Dim::CabinetDepth] = 30;
  rig.Build();
  EXPECT_FALSE(rig.S.LSleep->Visible);
  EXPECT_FALSE(rig.S.RSleep->Visible);
  EXPECT_FALSE(rig.S.LSleepA->Visible);
  EXPECT_FALSE(rig.S.RSleepA->Visible);
}

TEST(Base, MatedCornerKickReachesIntoTheMateAndKeepsItsNotch) {
  for (int corner : {3, 5}) {
    SCOPED_TRACE(corner == 3 ? "Corner 90 Left" : "Corner 90 Right");
    BoxRig rig;
    rig.R.Milling[MillingItem::Corner90Mate] = 1;
    rig.R.Milling[corner] = 1;
    rig.Build();
    auto& S = rig.S;
    EXPECT_NEAR(S.TKickA->CubeHeight, 39, 1e-5);
    EXPECT_NEAR(S.TKickA->Position.z, corner == 3 ? -1.5 : 1.5, 1e-5);
    EXPECT_NEAR(rig.State.KickEndShift, 1.5, 1e-12);
    // The notch filler stays under the box.
    EXPECT_NEAR(InCabinet(*S.NTKick).z, 0, 1e-5);
    EXPECT_NEAR(S.NTKick->CubeHeight, 34.5, 1e-5);
    EXPECT_FALSE(S.BPanel->Visible);  // a mate has no blind panel
  }
}

// The blind panel stands in the face plane at the blind end: Blind Corner
// Depth wide on a face frame, less the side on a frameless cabinet, whose
// panel also stands between top and bottom.
struct BlindCase {
  const char* Name;
  bool FaceFrame, Left, Right;
  Placed Panel;
};

TEST(Base, BlindPanelLeftRightAndBoth) {
  const BlindCase cases[] = {
      {"face frame, left", true, true, false, {24, 30, 0.75, 11.625, 0, 6}},
      {"face frame, right", true, false, true, {24, 30, 0.75, 11.625, 0, -6}},
      {"face frame, both (right wins)", true, true, true, {24, 30, 0.75, 11.625, 0, -6}},
      {"frameless, left", false, true, false, {23.25, 28.75, 0.75, 11.625, -0.125, 5.625}},
      {"frameless, right", false, false, true, {23.25, 28.75, 0.75, 11.625, -0.125, -5.625}},
      {"frameless, both (right wins)", false, true, true, {23.25, 28.75, 0.75, 11.625, -0.125, -5.625}},
  };
  for (const BlindCase& c : cases) {
    BoxRig rig;
    rig.R.Parts[kFaceFrameCabinetByte] = c.FaceFrame;
    rig.R.Milling[MillingItem::Corner90Left] = c.Left;
    rig.R.Milling[MillingItem::Corner90Right] = c.Right;
    rig.Build();
    auto& p = *rig.S.BPanel;
    EXPECT_TRUE(p.Visible) << c.Name;
    ExpectPlaced(p, c.Panel, c.Name);
    EXPECT_NEAR(p.Position.x + p.CubeDepth / 2, 12, 1e-5) << c.Name;  // in the face plane
    if (!c.FaceFrame) {
      // From the inner face of the side; between the bottom and the top.
      const double end = c.Right ? p.Position.z - p.CubeWidth / 2 : p.Position.z + p.CubeWidth / 2;
      EXPECT_NEAR(end, c.Right ? -17.25 : 17.25, 1e-5) << c.Name;
      EXPECT_NEAR(p.Position.y - p.CubeHeight / 2, -15 + 0.5, 1e-5) << c.Name;
      EXPECT_NEAR(p.Position.y + p.CubeHeight / 2, 15 - 0.75, 1e-5) << c.Name;
    }
  }
}

}  // namespace
}  // namespace trevona::testing
