#pragma once
// The rebuild's own work on the cabinet scene: the thickness pass, undoing
// the explode, the mid-rail widths, the run-time door members, the rails
// read back by the pull-out step, and the corner-45 orientation of the front
// groups. Every object is reached through the scene's typed handles.
#include <string_view>

#include "model/CabinetRebuild.h"
#include "model/CabinetScene.h"
#include "platform/scene/Scene.h"

namespace trevona {

class TCabinetSceneAccess : public ICabinetSceneAccess {
 public:
  // The cameras live in the view's scene; either may be null (no view).
  explicit TCabinetSceneAccess(const TCabinetScene& scene, scene::TCamera* cabinetCamera = nullptr,
                               scene::TCamera* smallCabCamera = nullptr);

  void UndoExplode() override;
  void SizePartThicknesses(const TCabinetRecord& cabinet) override;
  TLayoutSceneSizes LayoutSizes() const override;
  void SetMidRailWidths(const double (&widths)[kSections][kLowerSlots]) override;
  void DeleteDividedDoorMembers() override;
  TPlacedRails PlacedRails() const override;
  void PlaceDoorMemberGroups(int door) override;
  void OrientCorner45Groups(bool corner45, const TCabinetRecord& cabinet, const TCabinetLayout& layout) override;

 private:
  const TCabinetScene& Cab_;
  scene::TCamera* CabinetCamera_;
  scene::TCamera* SmallCabCamera_;
};

}  // namespace trevona
