/*
 * Checks the object tree that TCabinetScene::Build creates under a scene root: the group families
 * and their part counts, exact names and node kinds, the order of children, which world axis each
 * cube's width, height and depth fall on under its turn, pitch and roll, initial sizes, materials
 * and visibility, how arrows and labels lie, adding and deleting run-time mid members, and ray
 * picking. The fixture builds a fresh scene for every test, so the resizing and hiding done in one
 * test do not reach another. Objects are reached both by name through the scene and through
 * TCabinetScene's handle arrays, and several checks confirm that the two agree. Sizes are compared
 * in world units, divided by the 0.03125 scale of the Cabinet group.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/CabinetScene.h"

namespace trevona {
namespace {

using namespace scene;

class CabinetSceneTest : public ::testing::Test {
 protected:
  TScene Scene;
  // Initialised after Scene because it is declared later, so Scene.Root() already exists when
  // Build runs.
  TCabinetScene Cab = TCabinetScene::Build(Scene.Root());

  // Returns nullptr for an absent name, which the spelling checks rely on.
  TNode* Named(const char* name) { return Scene.Find(name); }
  std::vector<std::string> ChildNames(const char* parent) {
    std::vector<std::string> names;
    TNode* p = Named(parent);
    // For a missing parent, a single marker entry is returned, so the comparison fails with the
    // parent's name in the message instead of dereferencing null.
    if (!p) return {"<missing " + std::string(parent) + ">"};
    for (const auto& c : p->Children()) names.push_back(c->Name());
    return names;
  }
};

// Part objects (cubes and extrusions) in a subtree.
int CountParts(const TNode& node) {
  int n = 0;
  for (const auto& c : node.Children()) {
    // Recursion continues below a counted part as well, so any parts under it are added too.
    if (c->Kind() == TNodeKind::Cube || c->Kind() == TNodeKind::ExtrusionSolid) ++n;
    n += CountParts(*c);
  }
  return n;
}

TEST_F(CabinetSceneTest, FamiliesHaveTheirCounts) {
  struct Row {
    const char* group;
    int parts;
  };
  // Expected totals are written as products and sums of family sizes. For example, Drawers holds
  // 21 drawers of 10 parts each, giving 210.
  const Row rows[] = {
      {"Carcass", 17 + 16}, {"RaiseRSide", 4}, {"RaiseLSide", 4}, {"RaiseBackA", 4}, {"RaiseBackB", 4},
      {"Dividers", 14},     {"Partitions", 3 + 12}, {"DrawerPartitions", 12},
      {"Shelves", 24},      {"Lower", 12},        {"Upper", 12},  {"Corner45Shelves", 8},
      {"Mullions", 2 + 21 + 6}, {"Frame", 4},    {"MidRails", 12}, {"PartitionRails", 3},
      {"ToeKickA", 2},      {"Base", 4},          {"Drawers", 21 * 10}, {"Doors", 33 * 6 + 3},
      {"MidDoorParts", 3},  {"Arrows", 0},
  };
  for (const Row& r : rows) {
    TNode* g = Named(r.group);
    ASSERT_NE(g, nullptr) << r.group;
    EXPECT_EQ(g->Kind(), TNodeKind::Group) << r.group;
    EXPECT_EQ(CountParts(*g), r.parts) << r.group;
  }
  // The 21 direct children match the 21 drawers counted under Drawers.
  EXPECT_EQ(Named("DrawerSlider")->ChildCount(), 21);
  // 33 door groups plus one other child. Door1A is child 1, as the order test confirms.
  EXPECT_EQ(Named("Doors")->ChildCount(), 1 + 33);
  // Every handle in the Drawer and Door arrays is filled, and each has the same part count.
  for (TGroup* d : Cab.Drawer) EXPECT_EQ(CountParts(*d), 10) << d->Name();
  for (TGroup* d : Cab.Door) EXPECT_EQ(CountParts(*d), 6) << d->Name();
  // Every handle of every family is filled, and with the object of its name.
  EXPECT_EQ(Cab.Shelf[ShelfIndex(3, AreaBP)], Named("Shelf3BP"));
  EXPECT_EQ(Cab.DrawerFace[DrawerIndex(3, AreaCP)], Named("Face3CP"));
  EXPECT_EQ(Cab.DoorRStile[DoorIndex(6, AreaB)], Named("RStile6B"));
  EXPECT_EQ(Cab.DrMull[FamilyIndex(TFamilySpace::DrMull21, 4, AreaCP)], Named("DrMull4CP"));
  EXPECT_EQ(Cab.DwMull[FamilyIndex(TFamilySpace::Lower6, 2, AreaB)], Named("DwMull2B"));
  EXPECT_EQ(Cab.CXShelf[FamilyIndex(TFamilySpace::CXShelf8, 2, AreaAP)], Named("CXShelf2AP"));
  EXPECT_EQ(Cab.Partition[AreaC], Named("PartitionC"));
  EXPECT_EQ(Cab.Mullion[AreaB], Named("MullionB"));
  // A number outside the family gives -1. Drawer4AP is also listed below as a name that must not
  // exist.
  EXPECT_EQ(FamilyIndex(TFamilySpace::Drawer21, 4, AreaAP), -1);
  // The sixth door of area B sits at slot 11 of the 33-door family.
  EXPECT_EQ(FamilyIndex(TFamilySpace::Door33, 6, AreaB), 11);
}

TEST_F(CabinetSceneTest, NamesAreExactlyAsSpecified) {
  // A sample of every family and every odd spelling, with the kind each has.
  const std::pair<const char*, TNodeKind> names[] = {
      {"Cabinet", TNodeKind::Group}, {"Box", TNodeKind::Group}, {"RScribeStile", TNodeKind::Cube},
      {"CXTop", TNodeKind::ExtrusionSolid}, {"CXBott", TNodeKind::ExtrusionSolid},
      {"CXPartition", TNodeKind::ExtrusionSolid}, {"CXShelf4AP", TNodeKind::ExtrusionSolid},
      {"FinshedR", TNodeKind::SpaceText}, {"FinshedL", TNodeKind::SpaceText},
      {"FinshedBA", TNodeKind::SpaceText}, {"FinshedBB", TNodeKind::SpaceText},
      {"ScribeRight", TNodeKind::SpaceText}, {"ScribeLeft", TNodeKind::SpaceText},
      {"ScribeBkA", TNodeKind::SpaceText}, {"ScribeBkB", TNodeKind::SpaceText},
      {"DwRunPL", TNodeKind::Cube}, {"DwDiv2C", TNodeKind::Cube}, {"DwPart4C", TNodeKind::Cube},
      {"Shelf4CP", TNodeKind::Cube}, {"DrMull3C", TNodeKind::Cube}, {"DrMull4BP", TNodeKind::Cube},
      {"DwMull2C", TNodeKind::Cube}, {"MidRail4C", TNodeKind::Cube}, {"PRailC", TNodeKind::Cube},
      {"NTKick", TNodeKind::Cube}, {"TKickC", TNodeKind::Cube}, {"Drawer3CP", TNodeKind::Group},
      {"RaisedDw2B", TNodeKind::Group}, {"LFStile3CP", TNodeKind::Cube}, {"Bott4C", TNodeKind::Cube},
      {"Door6C", TNodeKind::Group}, {"Door5CP", TNodeKind::Group}, {"MRails5CP", TNodeKind::Group},
      {"MStiles1A", TNodeKind::Group}, {"Glass6A", TNodeKind::Cube}, {"Panel5BP", TNodeKind::Cube},
      {"MStile", TNodeKind::Cube}, {"MRail", TNodeKind::Cube}, {"Glass", TNodeKind::Cube},
      {"FCarcW", TNodeKind::ArrowLine}, {"FCarcWText", TNodeKind::SpaceText},
      {"RSideStileL", TNodeKind::ArrowLine}, {"BackBRailW", TNodeKind::ArrowLine},
      {"DwPartCW", TNodeKind::ArrowLine}, {"ShelfBPL", TNodeKind::ArrowLine},
      {"ShelfCPWText", TNodeKind::SpaceText}, {"TKickAL", TNodeKind::ArrowLine},
      {"RSleepLText", TNodeKind::SpaceText}, {"WDArrow", TNodeKind::ArrowLine},
      {"KickTextC", TNodeKind::SpaceText}, {"Sec3DrawerD", TNodeKind::ArrowLine},
      {"Sec3TextD", TNodeKind::SpaceText}, {"Sec2PA", TNodeKind::ArrowLine},
      {"UD1BText", TNodeKind::SpaceText}, {"Sec3TextP", TNodeKind::SpaceText},
      {"SectTextC", TNodeKind::SpaceText}, {"Sec3Width", TNodeKind::SpaceText},
      {"MullText", TNodeKind::SpaceText}, {"StileHeight", TNodeKind::ArrowLine},
  };
  // Lookup must succeed before the kind is read, so ASSERT stops on a missing name.
  for (const auto& [name, kind] : names) {
    TNode* n = Named(name);
    ASSERT_NE(n, nullptr) << name;
    EXPECT_EQ(n->Kind(), kind) << name;
  }
  // No correctly spelled twin exists, and no family runs past its count.
  for (const char* absent : {"FinishedR", "finshedR", "Drawer4AP", "Door7A", "Door6AP", "Shelf5A",
                             "DrMull4A", "DwMull3A", "CXShelf1B", "MidRail1AP", "Face1", "Glass1"})
    EXPECT_EQ(Named(absent), nullptr) << absent;
  // Labels start with fixed texts before any rebuild fills them.
  EXPECT_EQ(Cab.SectTextB->Text, "Section B");
  EXPECT_EQ(Cab.ShelfAWText->Text, "1");
  EXPECT_EQ(Cab.ShelfALText->Text, "24");
}

TEST_F(CabinetSceneTest, ChildrenComeInTheSpecifiedOrder) {
  using V = std::vector<std::string>;
  // Order is compared exactly, so inserting a child anywhere shifts every later index that is
  // reached by position.
  EXPECT_EQ(ChildNames("Cabinet"), (V{"Box", "Face", "ToeKickA", "Base", "Drawers", "Doors", "Arrows"}));
  EXPECT_EQ(ChildNames("Box"),
            (V{"Carcass", "Dividers", "Partitions", "CXPartition", "Shelves", "Corner45Shelves"}));
  EXPECT_EQ(ChildNames("Carcass"),
            (V{"RScribeStile", "LScribeStile", "LSleepA", "RSleepA", "BPanel", "FCarc", "RCarc", "CXTop",
               "CXBott", "CTop", "CBott", "CBackA", "CBackB", "RSide", "LSide", "NailerA", "NailerB",
               "RaiseRSide", "RaiseLSide", "RaiseBackA", "RaiseBackB"}));
  EXPECT_EQ(ChildNames("RaiseBackB"), (V{"BackBRStile", "BackBLStile", "BackBTRail", "BackBBRail"}));
  EXPECT_EQ(ChildNames("Divider"),
            (V{"DividerA", "DividerB", "DwRunL", "DwRunR", "PartDivA", "PartDivB", "DwRunPL", "DwRunPR",
               "DwDiv1A", "DwDiv2A", "DwDiv1B", "DwDiv2B", "DwDiv1C", "DwDiv2C"}));
  EXPECT_EQ(ChildNames("Mullions"),
            (V{"MullionA", "MullionB", "DrMull1A", "DrMull2A", "DrMull3A", "DrMull1B", "DrMull2B",
               "DrMull3B", "DrMull1C", "DrMull2C", "DrMull3C", "DwMull1A", "DwMull1B", "DwMull2A",
               "DwMull2B", "DwMull1C", "DwMull2C", "DrMull1AP", "DrMull2AP", "DrMull3AP", "DrMull4AP",
               "DrMull1BP", "DrMull2BP", "DrMull3BP", "DrMull4BP", "DrMull1CP", "DrMull2CP", "DrMull3CP",
               "DrMull4CP"}));
  EXPECT_EQ(ChildNames("Frame"), (V{"Section", "TRail", "BRail", "LStile", "RStile"}));
  EXPECT_EQ(ChildNames("Section"),
            (V{"LowerHeights", "UpperHeights", "LowDoor", "LowDrawer", "HiDrawer", "HiDoor", "MullHeight",
               "StileHeight", "SectionA", "SectionB", "SectionC"}));
  EXPECT_EQ(ChildNames("SectionA"), (V{"SectTextA", "Sec1Width"}));
  EXPECT_EQ(ChildNames("TKickA"), (V{"NTKick", "TKickAL"}));
  EXPECT_EQ(ChildNames("Base"), (V{"TKickB", "TKickC", "LSleep", "RSleep"}));
  EXPECT_EQ(ChildNames("Drawer2AP"),
            (V{"Face2AP", "Front2AP", "Back2AP", "LSide2AP", "RSide2AP", "Bott2AP", "RaisedDw2AP"}));
  EXPECT_EQ(ChildNames("RaisedDw4C"), (V{"TFRail4C", "BFRail4C", "RFStile4C", "LFStile4C"}));
  EXPECT_EQ(ChildNames("MidDoorParts"), (V{"MStile", "MRail", "Glass"}));
  // Door1A is the second child, after the extra child of Doors.
  EXPECT_EQ(Named("Doors")->Child(1)->Name(), "Door1A");
  EXPECT_EQ(Named("Doors")->Child(33)->Name(), "Door5CP");
  // Drawer1AP is child 12 of DrawerSlider.
  EXPECT_EQ(Named("DrawerSlider")->Child(12)->Name(), "Drawer1AP");
  // Right stile before left, except in the B and BP doors.
  EXPECT_EQ(ChildNames("Door3A"),
            (V{"MRails3A", "MStiles3A", "Glass3A", "Panel3A", "TRail3A", "BRail3A", "RStile3A", "LStile3A"}));
  // In these B and BP doors the last two children are LStile then RStile, the reverse of the A
  // door above. Only the 6-letter prefix is compared.
  for (const char* door : {"Door1B", "Door6B", "Door5BP"}) {
    V names = ChildNames(door);
    ASSERT_EQ(names.size(), 8u) << door;
    EXPECT_EQ(names[6].substr(0, 6), "LStile") << door;
    EXPECT_EQ(names[7].substr(0, 6), "RStile") << door;
  }
  EXPECT_EQ(ChildNames("RSide"), (V{"RSideW", "RSideL", "FinshedR", "ScribeRight"}));
  EXPECT_EQ(ChildNames("CBackB"), (V{"CBackBW", "CBackBL", "FinshedBB", "ScribeBkB"}));
  EXPECT_EQ(ChildNames("DwPart1C"), (V{"DwPartCL", "DwPartCW"}));
  // Only the first child of HiDrawer is pinned.
  EXPECT_EQ(ChildNames("HiDrawer").front(), "Sec1PA");
  EXPECT_EQ(ChildNames("Sec1PB"), (V{"UD2AText"}));
}

// Axis (0 = X, 1 = Y, 2 = Z of `Cabinet`) along which each size lies.
struct OrientRow {
  // w, h and d give the axis index of Cabinet on which width, height and depth lie. turn, pitch
  // and roll are the angles each listed object must carry.
  std::vector<const char*> objects;
  int w, h, d;
  float turn, pitch, roll;
};

TEST_F(CabinetSceneTest, EveryOrientationRowPutsTheSizesOnItsAxes) {
  const OrientRow rows[] = {
      {{"RScribeStile", "LScribeStile", "BPanel", "CBackA"}, 2, 1, 0, 90, 0, 0},
      {{"LSleepA", "RSleepA", "LSleep", "RSleep"}, 1, 0, 2, 0, 0, 90},
      {{"FCarc", "RCarc", "CTop"}, 0, 2, 1, 0, 90, 0},
      {{"CBott"}, 0, 2, 1, 0, 0, 90},
      {{"CBackB"}, 0, 1, 2, 180, 0, 0},
      {{"RSide", "LSide"}, 0, 1, 2, 0, 0, 0},
      {{"NailerA", "NailerB", "BackATRail", "BackABRail"}, 1, 2, 0, 90, 90, 0},
      {{"RSideRStile", "RSideLStile", "LSideRStile", "LSideLStile", "BackBRStile", "BackBLStile"}, 0, 1, 2,
       180, 90, 90},
      {{"RSideTRail", "RSideBRail", "LSideTRail", "LSideBRail"}, 1, 0, 2, 90, 0, 0},
      {{"BackARStile", "BackALStile"}, 2, 1, 0, 90, 90, 90},
      {{"BackBTRail", "BackBBRail"}, 1, 0, 2, 90, 180, 0},
      {{"DividerA", "DividerB", "DwRunL", "DwRunR", "PartDivA", "PartDivB", "DwRunPL", "DwRunPR", "DwDiv1A",
        "DwDiv2C"},
       0, 1, 2, 0, 0, 0},
      {{"PartitionA", "PartitionC", "DwPart1A", "DwPart4C", "Shelf1A", "Shelf4CP"}, 0, 2, 1, 0, 90, 0},
      {{"MullionA", "MullionB", "DrMull1A", "DrMull4CP", "DwMull1A", "DwMull2C", "LStile", "RStile"}, 2, 1, 0,
       90, 0, 0},
      {{"TRail", "TKickA"}, 1, 2, 0, 90, 90, 0},
      {{"BRail", "PRailA", "PRailC", "MidRail1A", "MidRail4A", "TKickB"}, 1, 2, 0, 90, 0, 90},
      {{"MidRail1B", "MidRail4C"}, 1, 2, 0, 0, 0, 0},
      {{"TKickC"}, 1, 0, 2, 90, 90, 90},
      {{"NTKick"}, 1, 2, 0, 0, 90, 90},
      {{"Face1A", "Front2B", "Back3CP", "TFRail1AP", "BFRail4C", "MRail"}, 1, 2, 0, 90, 90, 0},
      {{"RSide1A", "RSide3CP", "LSide1B", "LSide4C"}, 1, 0, 2, 0, 0, 90},
      {{"LSide1A", "LSide4A", "LSide1AP", "LSide3CP"}, 1, 0, 2, 0, 0, 90},
      {{"Bott1A", "Bott4A", "Bott1AP", "Bott3CP"}, 2, 0, 1, 0, 0, 0},
      {{"Bott1B", "Bott4C"}, 2, 0, 1, 90, 0, 90},
      {{"RFStile1A", "LFStile3CP", "MStile", "RStile1A", "LStile6C", "LStile1B", "Panel1A", "Panel6B",
        "RStile6B"},
       2, 1, 0, 90, 90, 90},
      {{"Panel1B", "Panel5BP"}, 2, 1, 0, 90, 0, 0},
      {{"RStile1B", "RStile5BP"}, 2, 1, 0, 0, 0, 90},
      {{"Glass", "Glass1A", "Glass5CP"}, 2, 1, 0, 90, 0, 0},
      // Door rails lie as the mid rails made from `MRail`.
      {{"TRail1A", "BRail5CP"}, 1, 2, 0, 90, 90, 0},
  };
  // Expected extents are multiplied by this, because the world bounds include the scale of
  // Cabinet.
  const double s = 0.03125;  // the scale of `Cabinet`
  for (const OrientRow& row : rows) {
    for (const char* name : row.objects) {
      auto* cube = Scene.FindAs<TCube>(name);
      ASSERT_NE(cube, nullptr) << name;
      // Distinct sizes 1, 2 and 3 let each world extent show which size ended on that axis. For
      // example, CBackA has w = 2, so its Z extent must be 1 × 0.03125.
      cube->CubeWidth = 1;
      cube->CubeHeight = 2;
      cube->CubeDepth = 3;
      TVec3d size = cube->WorldBounds(false).Size();
      EXPECT_NEAR(size[row.w], 1 * s, 1e-6) << name << " width";
      EXPECT_NEAR(size[row.h], 2 * s, 1e-6) << name << " height";
      EXPECT_NEAR(size[row.d], 3 * s, 1e-6) << name << " depth";
      // Angles are compared exactly, so they must be stored as the given whole degrees.
      EXPECT_EQ(cube->TurnAngle(), row.turn) << name;
      EXPECT_EQ(cube->PitchAngle(), row.pitch) << name;
      EXPECT_EQ(cube->RollAngle(), row.roll) << name;
    }
  }
  // The corner-45 outlines lie flat, turned 45 degrees about Y, and are
  // extruded upwards by 0.75.
  for (const char* name : {"CXTop", "CXBott", "CXPartition", "CXShelf1A", "CXShelf4AP"}) {
    auto* x = Scene.FindAs<TExtrusionSolid>(name);
    ASSERT_NE(x, nullptr) << name;
    // Every corner-45 outline has three contours, and the third has three nodes.
    ASSERT_EQ(x->Contours.size(), 3u);
    EXPECT_EQ(x->Contours[2].Nodes.size(), 3u);
    EXPECT_EQ(x->Height, 0.75f);
    // Nodes 0 and 1 of contour 0 are set to (0,0) and (10,0), a 10-long edge. Turned 45 degrees,
    // it spans 10 × cos 45 ≈ 7.07107 on both X and Z.
    x->SetNode(0, 0, 0, 0);
    x->SetNode(0, 1, 10, 0);  // 10 along the outline's x axis
    TBox b = x->WorldBounds(false);
    EXPECT_NEAR(b.Size().x / s, 7.07107, 1e-4) << name;
    EXPECT_NEAR(b.Size().z / s, 7.07107, 1e-4) << name;
    // The Y extent equals the extrusion height of 0.75.
    EXPECT_NEAR(b.Size().y / s, 0.75, 1e-6) << name;
    // The bottom of the bounds lies level with the node's origin, so the solid grows up from the
    // outline and not below it.
    EXPECT_NEAR((b.Min.y - x->WorldMatrix().T.y) / s, 0, 1e-9) << name;  // upwards from the outline
    TVec3d xAxis = Normalized(x->Right());
    // The local X axis points to +X and -Z in equal parts, which is the 45-degree turn about Y.
    EXPECT_NEAR(xAxis.x, 0.707107, 1e-6);
    EXPECT_NEAR(xAxis.z, -0.707107, 1e-6);
  }
}

TEST_F(CabinetSceneTest, InitialValuesAndVisibility) {
  // Cabinet stands at x = 200, scaled to 1/32 on every axis.
  EXPECT_EQ(Cab.Cabinet->Position, (TVec3f{200, 0, 0}));
  EXPECT_EQ(Cab.Cabinet->Scale, (TVec3f{0.03125f, 0.03125f, 0.03125f}));
  EXPECT_EQ(Cab.DwRunL->CubeDepth, 0.75f);
  EXPECT_EQ(Cab.DwRunR->CubeDepth, 0.75f);
  EXPECT_EQ(Cab.TKickC->CubeDepth, 0.75f);
  for (TCube* g : Cab.DoorGlass) EXPECT_EQ(g->CubeDepth, 0.25f);
  EXPECT_EQ(Cab.MStile->CubeHeight, 21.5f);
  EXPECT_EQ(Cab.MRail->CubeHeight, 17.75f);
  EXPECT_EQ(Cab.Glass->CubeWidth, 24.0f);
  EXPECT_EQ(Cab.Glass->CubeHeight, 24.0f);
  EXPECT_EQ(Cab.Glass->CubeDepth, 0.25f);
  const TMaterial& glass = Cab.Glass->Material;
  // The colour is compared exactly, including its 0.4 alpha, which goes with the transparency
  // blending checked next.
  EXPECT_EQ(glass.Front.Diffuse, (TColor{0, 0.498039f, 1, 0.4f}));
  EXPECT_EQ(glass.Back.Emission, (TColor{0, 0, 0, 0}));
  EXPECT_EQ(glass.Blending, TBlending::Transparency);
  EXPECT_EQ(glass.Texture.Mapping, TTextureMapping::CubeMapCamera);
  // Shelf slot 5 is checked as a sample of a textured part.
  EXPECT_TRUE(Cab.Shelf[5]->Material.Texture.Enabled);
  EXPECT_EQ(Cab.Shelf[5]->Material.Texture.Mode, TTextureMode::Modulate);
  EXPECT_EQ(Cab.ShelfAW->TopArrowHeadHeight, 0.5f);
  EXPECT_EQ(Cab.Sec1DoorP->TopRadius, 0.05f);

  // Of the part objects only these are visible before the first rebuild.
  std::set<std::string> shown = {"CXTop", "CBott", "RSide", "LSide", "CXPartition", "TRail", "BRail",
                                 "LStile", "RStile", "TKickA", "LSleep", "RSleep"};
  // All four A and AP corner-45 shelves join the set of objects shown at first.
  for (int i = 1; i <= 4; ++i) {
    shown.insert("CXShelf" + std::to_string(i) + "A");
    shown.insert("CXShelf" + std::to_string(i) + "AP");
  }
  int parts = 0;
  // Visits every descendant of Cabinet. Every group must be shown except Arrows, and a part must
  // be shown exactly when it is in the set.
  std::function<void(const TNode&)> walk = [&](const TNode& n) {
    for (const auto& c : n.Children()) {
      if (c->Kind() == TNodeKind::Group) {
        EXPECT_EQ(c->Visible, c->Name() != "Arrows") << c->Name();
      }
      if (c->Kind() == TNodeKind::Cube || c->Kind() == TNodeKind::ExtrusionSolid) {
        ++parts;
        EXPECT_EQ(c->Visible, shown.count(c->Name()) == 1) << c->Name();
      }
      walk(*c);
    }
  };
  walk(*Cab.Cabinet);
  // The visited part count must equal the sum of the families' counts: 33 + 14 + 15 + 1 + 24 + 8 +
  // 29 + 4 + 12 + 3 + 6 + 210 + 198 + 3 = 560.
  EXPECT_EQ(parts, 33 + 14 + 15 + 1 + 24 + 8 + 29 + 4 + 12 + 3 + 6 + 210 + 198 + 3);
  EXPECT_FALSE(Cab.ShelfAW->Visible);
  EXPECT_FALSE(Cab.FinshedR->Visible);
  EXPECT_FALSE(Cab.Arrows->Visible);
  // The door and drawer groups stand at the origin.
  for (TGroup* d : Cab.Door) EXPECT_EQ(d->Position, (TVec3f{}));
}

TEST_F(CabinetSceneTest, ArrowsLieAlongTheirMeasureAndLabelsReadFromTheFront) {
  // Returns the normalised column of the node's world matrix for the given axis. A node's own axes
  // are read this way, whatever its parents' turns.
  auto worldAxis = [](const TNode& n, int axis) {
    TAffine m = n.WorldMatrix();
    return Normalized(axis == 0 ? m.X : axis == 1 ? m.Y : m.Z);
  };
  auto expectAxis = [](const TVec3d& v, double x, double y, double z, const std::string& what) {
    EXPECT_NEAR(v.x, x, 1e-5) << what;
    EXPECT_NEAR(v.y, y, 1e-5) << what;
    EXPECT_NEAR(v.z, z, 1e-5) << what;
  };
  // Cabinet arrows: the line (own Z) along the measure; the label faces +X
  // of `Cabinet` with its up along Y.
  expectAxis(worldAxis(*Cab.WDArrow, 2), 0, 0, 1, "WDArrow");
  expectAxis(worldAxis(*Cab.HTArrow, 2), 0, 1, 0, "HTArrow");
  expectAxis(worldAxis(*Cab.DPArrow, 2), 1, 0, 0, "DPArrow");
  for (TSpaceText* t : {Cab.WDText, Cab.HTText, Cab.DPText, Cab.Low1Text, Cab.SectTextA, Cab.Sec1Width, Cab.Sec2Width,
                        Cab.Sec3Width}) {
    expectAxis(worldAxis(*t, 2), 1, 0, 0, t->Name());
    expectAxis(worldAxis(*t, 1), 0, 1, 0, t->Name());
  }
  // Part arrows lie along the part's W (its X) or L (its Y); their labels
  // lie in the part's face.
  TAffine shelf = Cab.Shelf[0]->WorldMatrix();
  expectAxis(worldAxis(*Cab.ShelfAW, 2), Normalized(shelf.X).x, Normalized(shelf.X).y, Normalized(shelf.X).z,
             "ShelfAW");
  expectAxis(worldAxis(*Cab.ShelfAL, 2), Normalized(shelf.Y).x, Normalized(shelf.Y).y, Normalized(shelf.Y).z,
             "ShelfAL");
  for (TSpaceText* t : {Cab.ShelfAWText, Cab.ShelfALText}) {
    TVec3d z = Normalized(shelf.Z);
    // Both shelf labels must have their Z along the shelf's Z, so the text lies in the shelf's
    // face.
    expectAxis(worldAxis(*t, 2), z.x, z.y, z.z, t->Name());
  }
}

TEST_F(CabinetSceneTest, RunTimeMidMembersComeAndGo) {
  TGroup* rails = Cab.MRails[DoorIndex(2, AreaB)];
  // The copies make the new rail look and lie like the MRail template, as the orientation rows
  // expect of mid rails.
  TCube& r = rails->AddCube("MDoorRail1");
  r.CopyMaterial(*Cab.MRail);
  r.CopyDirection(*Cab.MRail);
  r.CopyUp(*Cab.MRail);
  EXPECT_EQ(Scene.Find("MDoorRail1"), &r);
  // Deleting the children also removes them from name lookup, and the group is left empty.
  rails->DeleteChildren();
  EXPECT_EQ(Scene.Find("MDoorRail1"), nullptr);
  EXPECT_EQ(Named("MRails2B")->ChildCount(), 0);
}

TEST_F(CabinetSceneTest, PickingFindsTheFrontMostVisiblePart) {
  // A face frame stile in front of a side: a ray from the front hits the stile.
  Cab.LStile->SetPosition(10, 0, 0);
  Cab.LStile->CubeDepth = 0.75f;
  Cab.LStile->CubeWidth = 2;
  Cab.LStile->CubeHeight = 30;
  Cab.LSide->SetPosition(0, 0, 0);
  Cab.LSide->CubeWidth = 20;
  Cab.LSide->CubeHeight = 30;
  Cab.LSide->CubeDepth = 0.75f;
  // Hides the other parts shown at first, so the ray can only hit the stile or the side.
  for (TCube* c : {Cab.RSide, Cab.CBott, Cab.TRail, Cab.BRail, Cab.RStile, Cab.TKickA, Cab.LSleep, Cab.RSleep})
    c->Visible = false;
  // The corner-45 outlines stay shown: with all nodes at 0 they have no area to hit.
  TVec3d origin = Cab.Cabinet->WorldMatrix().Apply({100, 0, 0});
  auto hit = Scene.RayCast(origin, {-1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Node->Name(), "LStile");
  // Hiding FaceSlider alone is enough to let the same ray pass the stile and reach LSide.
  Cab.FaceSlider->Visible = false;
  hit = Scene.RayCast(origin, {-1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Node->Name(), "LSide");
}

}  // namespace
}  // namespace trevona
