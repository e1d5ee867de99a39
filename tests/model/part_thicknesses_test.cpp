#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "model/PartThicknesses.h"

namespace trevona {
namespace {

using namespace scene;

// A record with a distinct value in every thickness and dimension slot.
TCabinetRecord DistinctRecord() {
  TCabinetRecord r;
  std::memset(&r, 0, sizeof r);
  for (int i = 0; i < kThicknessCount; ++i) r.thk[i] = 0.1 + i / 100.0;
  for (int i = 0; i < kDimensionCount; ++i) r.dims[i] = 10.3 + i;
  return r;
}

struct Expect {
  const char* object;
  int thk;
  int dim;  // -1: the width is not set by the pass
};

// One member of every row of the pass, by name, with the record slots it
// takes: some first members, some last, some from the middle of a family.
const Expect kExpect[] = {
    {"NailerB", 5, 37},     {"BPanel", 10, -1},      {"RCarc", 9, 46},        {"CTop", 0, -1},
    {"CBott", 1, -1},       {"CBackB", 4, -1},       {"LSide", 2, -1},        {"RSide", 3, -1},
    {"DwPart3C", 13, -1},   {"PartitionB", 13, -1},  {"DwRunPR", 13, -1},     {"DwDiv2C", 13, -1},
    {"Shelf4CP", 8, -1},    {"MullionB", 7, 13},     {"DrMull4CP", 7, 43},    {"DwMull2B", 7, 68},
    {"RScribeStile", 7, 6}, {"LStile", 7, 6},        {"RStile", 7, 5},        {"TRail", 7, 7},
    {"BRail", 7, 8},        {"MidRail3B", 7, -1},    {"PRailC", 7, 35},       {"LSleep", 6, -1},
    {"TKickB", 6, -1},      {"RSleepA", 3, -1},      {"LSleepA", 2, -1},      {"Face3CP", 18, -1},
    {"Front2B", 14, -1},    {"Back1AP", 15, -1},     {"LSide2C", 16, -1},     {"RSide3BP", 16, -1},
    {"Bott4A", 17, -1},     {"BFRail2CP", 19, 93},   {"LFStile1B", 19, 99},   {"Panel6C", 21, -1},
    {"MStile", 20, 44},     {"MRail", 20, 44},       {"TRail5CP", 20, 40},    {"BRail6A", 20, 41},
    {"LStile3BP", 20, 38},  {"RStile2B", 20, 39},    {"BackBRStile", 12, 84}, {"BackALStile", 12, 83},
    {"BackBTRail", 12, 85}, {"BackABRail", 12, 86},  {"RSideLStile", 11, 80}, {"RSideRStile", 11, 79},
    {"LSideTRail", 11, 81}, {"RSideBRail", 11, 82},
};

TEST(PartThicknesses, EveryRowTakesItsSlots) {
  TScene scene;
  TCabinetScene cab = TCabinetScene::Build(scene.Root());
  TCabinetRecord r = DistinctRecord();
  SizePartThicknesses(cab, r);
  for (const Expect& e : kExpect) {
    auto* cube = scene.FindAs<TCube>(e.object);
    ASSERT_NE(cube, nullptr) << e.object;
    EXPECT_EQ(cube->CubeDepth, float(r.thk[e.thk])) << e.object;
    if (e.dim >= 0) {
      EXPECT_EQ(cube->CubeWidth, float(r.dims[e.dim])) << e.object;
    } else {
      EXPECT_EQ(cube->CubeWidth, 1.0f) << e.object << " keeps its width";
    }
  }
  // Every object the table names is reached, and each exactly once.
  std::size_t total = 0;
  std::set<const TCube*> seen;
  for (const TThicknessRow& row : PartThicknessTable())
    for (TPartSet set : row.Sets)
      if (set)
        for (const TCube* c : set(cab)) {
          ASSERT_NE(c, nullptr);
          EXPECT_TRUE(seen.insert(c).second) << c->Name();
          ++total;
        }
  EXPECT_EQ(total, 2u + 1 + 2 + 1 + 1 + 2 + 1 + 1 + 29 + 24 + 2 + 21 + 6 + 2 + 1 + 1 + 1 + 1 + 12 + 3 + 5 + 1 +
                       1 + 21 * 6 + 21 * 4 + 33 + 2 + 33 * 4 + 16);
}

TEST(PartThicknesses, HiddenObjectsAreSizedAndOthersLeftAlone) {
  TScene scene;
  TCabinetScene cab = TCabinetScene::Build(scene.Root());
  TCabinetRecord r = DistinctRecord();
  // Hidden from the start, and hidden by a later rebuild.
  ASSERT_FALSE(cab.Shelf[7]->Visible);
  cab.TRail->Visible = false;
  SizePartThicknesses(cab, r);
  EXPECT_EQ(cab.Shelf[7]->CubeDepth, float(r.thk[Category::CabinetShelves]));
  EXPECT_EQ(cab.TRail->CubeDepth, float(r.thk[Category::CabinetFaceFrame]));
  EXPECT_EQ(cab.TRail->CubeWidth, float(r.dims[Dim::RailFaceTopWidth]));
  // The lower corner runners are cut from the dividers' stock and are as
  // thick as it.
  EXPECT_EQ(cab.DwRunL->CubeDepth, float(r.thk[Category::PartitionsDividers]));
  EXPECT_EQ(cab.DwRunR->CubeDepth, float(r.thk[Category::PartitionsDividers]));
  EXPECT_EQ(cab.TKickC->CubeDepth, float(r.thk[Category::CabinetToekick]));  // the corner-45 kick, as its stock
  // So is the corner-45 partition, an extrusion.
  EXPECT_EQ(cab.CXPartition->Height, float(r.thk[Category::PartitionsDividers]));
  // Left to their own procedures and templates.
  EXPECT_EQ(cab.NTKick->CubeDepth, 1.0f);
  EXPECT_EQ(cab.Glass->CubeDepth, 0.25f);
  EXPECT_EQ(cab.DoorGlass[0]->CubeDepth, 0.25f);
  EXPECT_EQ(cab.CXShelf[0]->Height, 0.75f);
  EXPECT_EQ(cab.CTop->CubeWidth, 1.0f);  // carcass board widths

  // Door Face Frame reaches the 132 door rails and stiles and the two
  // templates, not the panels; Drawer Face Frame the 84 drawer-face members.
  r.thk[Category::DoorFaceFrame] = 0.8125;
  r.thk[Category::DrawerFaceFrame] = 0.6875;
  SizePartThicknesses(cab, r);
  for (int i = 0; i < 33; ++i) {
    for (TCube* c : {cab.DoorTRail[i], cab.DoorBRail[i], cab.DoorLStile[i], cab.DoorRStile[i]})
      EXPECT_EQ(c->CubeDepth, 0.8125f) << c->Name();
    EXPECT_EQ(cab.Panel[i]->CubeDepth, float(r.thk[Category::DoorPanel]));
  }
  EXPECT_EQ(cab.MRail->CubeDepth, 0.8125f);
  EXPECT_EQ(cab.MStile->CubeDepth, 0.8125f);
  for (int i = 0; i < 21; ++i)
    for (TCube* c : {cab.TFRail[i], cab.BFRail[i], cab.RFStile[i], cab.LFStile[i]})
      EXPECT_EQ(c->CubeDepth, 0.6875f) << c->Name();
  EXPECT_EQ(cab.DrawerFace[0]->CubeDepth, float(r.thk[Category::DrawerFace]));
}

}  // namespace
}  // namespace trevona
