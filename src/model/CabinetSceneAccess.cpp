/*
 * Carries out the rebuild's scene operations through a TCabinetScene's typed handles. It resets
 * explode offsets on a fixed set of groups, hands thickness sizing to the shared
 * SizePartThicknesses, and reads part sizes and rail placements back out. It also writes mid-rail
 * widths, clears and places the run-time door member groups, and turns and shifts the front groups
 * for corner-45 cabinets. It keeps a reference to the handle, so that handle must outlive this
 * object, and it retargets whichever of the two cameras is non-null.
 */
#include "model/CabinetSceneAccess.h"

#include "model/PartThicknesses.h"

namespace trevona {

// Cameras default to null; OrientCorner45Groups skips a null one.
TCabinetSceneAccess::TCabinetSceneAccess(const TCabinetScene& scene, scene::TCamera* cabinetCamera,
                                         scene::TCamera* smallCabCamera)
    : Cab_(scene), CabinetCamera_(cabinetCamera), SmallCabCamera_(smallCabCamera) {}

void TCabinetSceneAccess::UndoExplode() {
  // Each call zeroes a single axis (0, 1 or 2) of the position and leaves the other two alone.
  Cab_.Base->SetPosition(1, 0.0);
  Cab_.Face->SetPosition(0, 0.0);
  Cab_.FaceSlider->SetPosition(0, 0.0);
  Cab_.RaiseBackA->SetPosition(0, 0.0);
  Cab_.RaiseBackB->SetPosition(2, 0.0);
  // A corner-45 cabinet moves its left frame along X, the others along Z.
  Cab_.RaiseLSide->SetPosition(0, 0.0);
  // Both axes are zeroed because the moved axis depends on the cabinet kind.
  Cab_.RaiseLSide->SetPosition(2, 0.0);
  Cab_.RaiseRSide->SetPosition(2, 0.0);
  Cab_.ToeKickA->SetPosition(1, 0.0);
}

void TCabinetSceneAccess::SizePartThicknesses(const TCabinetRecord& cabinet) {
  trevona::SizePartThicknesses(Cab_, cabinet);
}

// Reads the cube sizes as they stand, so the values are those of the last sizing pass.
TLayoutSceneSizes TCabinetSceneAccess::LayoutSizes() const {
  TLayoutSceneSizes s;
  s.LStileWidth = Cab_.LStile->CubeWidth;
  s.MullionAWidth = Cab_.Mullion[0]->CubeWidth;
  s.MullionBWidth = Cab_.Mullion[1]->CubeWidth;
  s.BackATRailDepth = Cab_.BackATRail->CubeDepth;
  return s;
}

// widths[s][k] goes to the Lower12 member of area s at position k + 1, e.g. s = 1, k = 2 lands at
// 1 * 4 + 2 = 6. FamilyIndex gives -1 past three sections or four slots.
void TCabinetSceneAccess::SetMidRailWidths(const double (&widths)[kSections][kLowerSlots]) {
  for (int s = 0; s < kSections; ++s)
    for (int k = 0; k < kLowerSlots; ++k)
      Cab_.MidRail[std::size_t(FamilyIndex(TFamilySpace::Lower12, k + 1, TArea(s)))]->CubeWidth =
          static_cast<float>(widths[s][k]);
}

// Walks every door index and empties the MRails and MStiles groups at the same index, so those
// families are read with the Door family's size.
void TCabinetSceneAccess::DeleteDividedDoorMembers() {
  for (std::size_t d = 0; d < Cab_.Door.size(); ++d) {
    Cab_.MRails[d]->DeleteChildren();
    Cab_.MStiles[d]->DeleteChildren();
  }
}

TPlacedRails TCabinetSceneAccess::PlacedRails() const {
  // Each rail is read as its Y position and its CubeWidth.
  auto read = [](const scene::TCube* c) { return TRailPlacement{c->Position.y, c->CubeWidth}; };
  TPlacedRails r;
  r.TRail = read(Cab_.TRail);
  r.BRail = read(Cab_.BRail);
  for (int s = 0; s < kSections; ++s) {
    r.PRail[s] = read(Cab_.PRail[std::size_t(s)]);
    for (int k = 0; k < kLowerSlots; ++k)
      r.MidRail[s][k] = read(Cab_.MidRail[std::size_t(FamilyIndex(TFamilySpace::Lower12, k + 1, TArea(s)))]);
  }
  return r;
}

void TCabinetSceneAccess::PlaceDoorMemberGroups(int door) {
  // door is a Door33 array index; both member groups take that panel's position.
  const auto d = std::size_t(door);
  Cab_.MRails[d]->CopyPosition(*Cab_.Panel[d]);
  Cab_.MStiles[d]->CopyPosition(*Cab_.Panel[d]);
}

// When corner45 is false, all listed groups go back to turn 0 and zero along axis 0, and the
// cameras aim at Cabinet. Otherwise six groups shift along axis 0 by -FD / 2 + W / 2 (FD 24 and W
// 36 give 6), the front parts move to setBack, and the cameras aim at Face.
void TCabinetSceneAccess::OrientCorner45Groups(bool corner45, const TCabinetRecord& cabinet,
                                               const TCabinetLayout& layout) {
  scene::TNode* const turned[] = {Cab_.Face, Cab_.Doors, Cab_.Drawers, Cab_.ToeKickA,
                                  Cab_.Dividers, Cab_.Shelves, Cab_.Partitions};
  const int door1A = DoorIndex(1, AreaA), drawer1A = DrawerIndex(1, AreaA);
  // The sixth doors of A, B and C are those over the pull-outs; neither path moves them along axis
  // 0.
  auto isSixth = [](std::size_t d) {
    return d == std::size_t(DoorIndex(6, AreaA)) || d == std::size_t(DoorIndex(6, AreaB)) ||
           d == std::size_t(DoorIndex(6, AreaC));
  };
  if (!corner45) {
    for (scene::TNode* n : turned) n->SetTurnAngle(0);
    scene::TNode* const squared[] = {Cab_.Face,     Cab_.Mullions, Cab_.Frame,        Cab_.MidRails,
                                     Cab_.PartitionRails, Cab_.Shelves, Cab_.Partitions, Cab_.Drawers,
                                     Cab_.Doors,    Cab_.MidDoorParts, Cab_.Dividers,  Cab_.Divider,
                                     Cab_.DrawerPartitions, Cab_.Lower, Cab_.Upper,    Cab_.ToeKickA};
    for (scene::TNode* n : squared) n->SetPosition(0, 0.0);
    for (scene::TGroup* g : Cab_.Drawer) g->SetPosition(0, 0.0);
    for (std::size_t d = 0; d < Cab_.Door.size(); ++d)
      if (!isSixth(d)) Cab_.Door[d]->SetPosition(0, 0.0);
    for (scene::TCamera* c : {CabinetCamera_, SmallCabCamera_})
      if (c) c->SetTarget(Cab_.Cabinet);
    return;
  }
  const double FD = layout.FaceDepth, W = cabinet.dims[Dim::CabinetWidth];
  for (scene::TNode* n : turned) n->SetTurnAngle(45);
  for (scene::TNode* n : {static_cast<scene::TNode*>(Cab_.Face), static_cast<scene::TNode*>(Cab_.Dividers),
                          static_cast<scene::TNode*>(Cab_.Shelves), static_cast<scene::TNode*>(Cab_.Partitions),
                          static_cast<scene::TNode*>(Cab_.Doors), static_cast<scene::TNode*>(Cab_.Drawers)})
    n->SetPosition(0, -FD / 2 + W / 2);
  const double setBack = -FD / 2 - layout.FaceFrameThickness / 2 + layout.Corner45FaceSetback;
  scene::TNode* const front[] = {Cab_.Mullions, Cab_.Frame, Cab_.MidRails, Cab_.PartitionRails,
                                 Cab_.Divider,  Cab_.Lower, Cab_.Upper,    Cab_.DrawerPartitions,
                                 Cab_.MidDoorParts, Cab_.Drawer[std::size_t(drawer1A)],
                                 Cab_.Door[std::size_t(door1A)]};
  for (scene::TNode* n : front) n->SetPosition(0, setBack);
  // Read after the front loop has moved drawer 1A, so every drawer takes its set-back position;
  // the doors follow door 1A the same way.
  const float drawerX = Cab_.Drawer[std::size_t(drawer1A)]->Position.x;
  for (scene::TGroup* g : Cab_.Drawer) g->Position.x = drawerX;
  const float doorX = Cab_.Door[std::size_t(door1A)]->Position.x;
  for (std::size_t d = 0; d < Cab_.Door.size(); ++d)
    if (!isSixth(d)) Cab_.Door[d]->Position.x = doorX;  // doors 6 over the pull-outs stay
  // The toe kick follows Face's X, which was already moved above.
  Cab_.ToeKickA->Position.x = Cab_.Face->Position.x;
  for (scene::TCamera* c : {CabinetCamera_, SmallCabCamera_})
    if (c) c->SetTarget(Cab_.Face);
}

}  // namespace trevona
