#pragma once
// The rebuild's own work on the cabinet scene: undoing the explode, the
// mid-rail widths, the run-time door members, the rails read back by the
// pull-out step, and the corner-45 orientation of the front groups.
//
// Every node it touches is looked up by name once, when it is built, and
// reached through a pointer afterwards; a rebuild does no name lookups.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/CabinetRebuild.h"
#include "platform/scene/Scene.h"

namespace trevona {

class TCabinetSceneAccess : public ICabinetSceneAccess {
 public:
  // The thickness pass of the cabinet scene: applies the frameless widths
  // rule (setting the face-frame flag) and gives every part its thickness.
  using TThicknessPass = std::function<void(TCabinetRecord&, std::uint8_t&)>;

  explicit TCabinetSceneAccess(scene::TScene& scene, TThicknessPass thicknessPass = {});

  // Names the cabinet scene should hold but does not (empty for a full scene).
  const std::vector<std::string>& MissingNames() const { return Missing_; }

  void UndoExplode() override;
  void SizePartThicknesses(TCabinetRecord& cabinet, std::uint8_t& faceFrameFlag) override;
  TLayoutSceneSizes LayoutSizes() const override;
  void SetMidRailWidths(const double (&widths)[kSections][kLowerSlots]) override;
  void DeleteDividedDoorMembers() override;
  TPlacedRails PlacedRails() const override;
  void PlaceDoorMemberGroups(std::string_view door) override;
  void OrientCorner45Groups(bool corner45, const TCabinetRecord& cabinet, const TCabinetLayout& layout) override;

  // The door suffixes in rebuild order: 1A .. 6A, 1B .. 6C, 1AP .. 5CP.
  static const std::vector<std::string>& DoorNames();
  // The drawer suffixes: 1A .. 4A, 1B .. 4C, 1AP .. 3CP.
  static const std::vector<std::string>& DrawerNames();

 private:
  template <class T = scene::TNode>
  T* Need(std::string_view name);

  struct TDoor {
    scene::TNode* Rails = nullptr;
    scene::TNode* Stiles = nullptr;
    scene::TNode* Panel = nullptr;
  };

  scene::TScene& Scene_;
  TThicknessPass ThicknessPass_;
  std::vector<std::string> Missing_;

  scene::TNode *Cabinet_ = nullptr, *Base_ = nullptr, *Face_ = nullptr, *FaceSlider_ = nullptr;
  scene::TNode *RaiseBackA_ = nullptr, *RaiseLSide_ = nullptr, *RaiseRSide_ = nullptr;
  scene::TNode *ToeKickA_ = nullptr, *Drawer1A_ = nullptr, *Door1A_ = nullptr;
  scene::TCube *LStile_ = nullptr, *MullionA_ = nullptr, *MullionB_ = nullptr, *BackATRail_ = nullptr;
  scene::TCube *TRail_ = nullptr, *BRail_ = nullptr;
  scene::TCube* PRail_[kSections] = {};
  scene::TCube* MidRail_[kSections][kLowerSlots] = {};
  scene::TCamera *CabinetCamera_ = nullptr, *SmallCabCamera_ = nullptr;
  std::vector<TDoor> Doors_;  // in DoorNames() order
  std::unordered_map<std::string, std::size_t> DoorIndex_;
  // Corner-45 orientation.
  std::vector<scene::TNode*> Turned_;        // turned 45 degrees
  std::vector<scene::TNode*> Diagonal_;      // X := (W - FD) / 2
  std::vector<scene::TNode*> SetBack_;       // X := -FD/2 - FFT/2 + setback
  std::vector<scene::TNode*> LikeDrawer1A_;  // the other 20 drawer groups
  std::vector<scene::TNode*> LikeDoor1A_;    // door groups 1-5 but Door1A
  std::vector<scene::TNode*> Squared_;       // X := 0 on a square cabinet
};

}  // namespace trevona
