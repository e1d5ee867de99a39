#include "model/CabinetSceneAccess.h"

namespace trevona {

namespace {
constexpr const char* kSectionSuffix[] = {"A", "B", "C"};
constexpr const char* kAreaSuffix[] = {"AP", "BP", "CP"};
}  // namespace

const std::vector<std::string>& TCabinetSceneAccess::DoorNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const char* s : kSectionSuffix)
      for (int n = 1; n <= 6; ++n) v.push_back(std::to_string(n) + s);
    for (const char* s : kAreaSuffix)
      for (int n = 1; n <= 5; ++n) v.push_back(std::to_string(n) + s);
    return v;
  }();
  return names;
}

const std::vector<std::string>& TCabinetSceneAccess::DrawerNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const char* s : kSectionSuffix)
      for (int n = 1; n <= 4; ++n) v.push_back(std::to_string(n) + s);
    for (const char* s : kAreaSuffix)
      for (int n = 1; n <= 3; ++n) v.push_back(std::to_string(n) + s);
    return v;
  }();
  return names;
}

template <class T>
T* TCabinetSceneAccess::Need(std::string_view name) {
  T* node = Scene_.FindAs<T>(name);
  if (!node) Missing_.emplace_back(name);
  return node;
}

TCabinetSceneAccess::TCabinetSceneAccess(scene::TScene& scene, TThicknessPass thicknessPass)
    : Scene_(scene), ThicknessPass_(std::move(thicknessPass)) {
  using scene::TCamera;
  using scene::TCube;
  using scene::TNode;
  Cabinet_ = Need("Cabinet");
  Base_ = Need("Base");
  Face_ = Need("Face");
  FaceSlider_ = Need("FaceSlider");
  RaiseBackA_ = Need("RaiseBackA");
  RaiseLSide_ = Need("RaiseLSide");
  RaiseRSide_ = Need("RaiseRSide");
  ToeKickA_ = Need("ToeKickA");
  Drawer1A_ = Need("Drawer1A");
  Door1A_ = Need("Door1A");
  LStile_ = Need<TCube>("LStile");
  MullionA_ = Need<TCube>("MullionA");
  MullionB_ = Need<TCube>("MullionB");
  BackATRail_ = Need<TCube>("BackATRail");
  TRail_ = Need<TCube>("TRail");
  BRail_ = Need<TCube>("BRail");
  for (int s = 0; s < kSections; ++s) {
    PRail_[s] = Need<TCube>(std::string("PRail") + kSectionSuffix[s]);
    for (int k = 0; k < kLowerSlots; ++k)
      MidRail_[s][k] = Need<TCube>("MidRail" + std::to_string(k + 1) + kSectionSuffix[s]);
  }
  CabinetCamera_ = Need<TCamera>("CabinetCamera");
  SmallCabCamera_ = Need<TCamera>("SmallCabCamera");

  for (const std::string& d : DoorNames()) {
    DoorIndex_.emplace(d, Doors_.size());
    Doors_.push_back({Need("MRails" + d), Need("MStiles" + d), Need("Panel" + d)});
  }

  auto list = [&](std::initializer_list<const char*> names) {
    std::vector<TNode*> v;
    for (const char* n : names)
      if (TNode* node = Need(n)) v.push_back(node);
    return v;
  };
  Turned_ = list({"Face", "Doors", "Drawers", "ToeKickA", "Dividers", "Shelves", "Partitions"});
  Diagonal_ = list({"Face", "Dividers", "Shelves", "Partitions", "Doors", "Drawers"});
  SetBack_ = list({"Mullions", "Frame", "MidRails", "PartitionRails", "Divider", "Lower", "Upper",
                   "DrawerPartitions", "MidDoorParts", "Drawer1A", "Door1A"});
  Squared_ = list({"Face", "Mullions", "Frame", "MidRails", "PartitionRails", "Shelves", "Partitions", "Drawers",
                   "Doors", "MidDoorParts", "Dividers", "Divider", "DrawerPartitions", "Lower", "Upper",
                   "ToeKickA"});
  for (const std::string& d : DrawerNames()) {
    TNode* group = Need("Drawer" + d);
    if (!group) continue;
    Squared_.push_back(group);
    if (d != "1A") LikeDrawer1A_.push_back(group);
  }
  for (const std::string& d : DoorNames()) {
    TNode* group = Need("Door" + d);
    if (!group || d[0] == '6') continue;  // the second doors over the pull-outs stay where they are
    Squared_.push_back(group);
    if (d != "1A") LikeDoor1A_.push_back(group);
  }
}

void TCabinetSceneAccess::UndoExplode() {
  if (Base_) Base_->SetPosition(1, 0.0);
  for (scene::TNode* n : {Face_, FaceSlider_, RaiseBackA_})
    if (n) n->SetPosition(0, 0.0);
  for (scene::TNode* n : {RaiseLSide_, RaiseRSide_})
    if (n) n->SetPosition(2, 0.0);
}

void TCabinetSceneAccess::SizePartThicknesses(TCabinetRecord& cabinet, std::uint8_t& faceFrameFlag) {
  if (ThicknessPass_) {
    ThicknessPass_(cabinet, faceFrameFlag);
    return;
  }
  // Without the full pass: the face-frame flag and the sizes the layout reads.
  faceFrameFlag = cabinet.Parts[kFaceFrameCabinetByte];
  const TLayoutSceneSizes s = SceneSizesFromRecord(cabinet);
  if (LStile_) LStile_->CubeWidth = s.LStileWidth;
  if (MullionA_) MullionA_->CubeWidth = s.MullionAWidth;
  if (MullionB_) MullionB_->CubeWidth = s.MullionBWidth;
  if (BackATRail_) BackATRail_->CubeDepth = s.BackATRailDepth;
}

TLayoutSceneSizes TCabinetSceneAccess::LayoutSizes() const {
  TLayoutSceneSizes s;
  if (LStile_) s.LStileWidth = LStile_->CubeWidth;
  if (MullionA_) s.MullionAWidth = MullionA_->CubeWidth;
  if (MullionB_) s.MullionBWidth = MullionB_->CubeWidth;
  if (BackATRail_) s.BackATRailDepth = BackATRail_->CubeDepth;
  return s;
}

void TCabinetSceneAccess::SetMidRailWidths(const double (&widths)[kSections][kLowerSlots]) {
  for (int s = 0; s < kSections; ++s)
    for (int k = 0; k < kLowerSlots; ++k)
      if (MidRail_[s][k]) MidRail_[s][k]->CubeWidth = static_cast<float>(widths[s][k]);
}

void TCabinetSceneAccess::DeleteDividedDoorMembers() {
  for (TDoor& d : Doors_) {
    if (d.Rails) d.Rails->DeleteChildren();
    if (d.Stiles) d.Stiles->DeleteChildren();
  }
}

TPlacedRails TCabinetSceneAccess::PlacedRails() const {
  auto read = [](const scene::TCube* c) {
    return c ? TRailPlacement{c->Position.y, c->CubeWidth} : TRailPlacement{};
  };
  TPlacedRails r;
  r.TRail = read(TRail_);
  r.BRail = read(BRail_);
  for (int s = 0; s < kSections; ++s) {
    r.PRail[s] = read(PRail_[s]);
    for (int k = 0; k < kLowerSlots; ++k) r.MidRail[s][k] = read(MidRail_[s][k]);
  }
  return r;
}

void TCabinetSceneAccess::PlaceDoorMemberGroups(std::string_view door) {
  auto it = DoorIndex_.find(std::string(door));
  if (it == DoorIndex_.end()) return;
  TDoor& d = Doors_[it->second];
  if (!d.Panel) return;
  if (d.Rails) d.Rails->CopyPosition(*d.Panel);
  if (d.Stiles) d.Stiles->CopyPosition(*d.Panel);
}

void TCabinetSceneAccess::OrientCorner45Groups(bool corner45, const TCabinetRecord& cabinet,
                                               const TCabinetLayout& layout) {
  if (!corner45) {
    for (scene::TNode* n : Turned_) n->SetTurnAngle(0);
    for (scene::TNode* n : Squared_) n->SetPosition(0, 0.0);
    for (scene::TCamera* c : {CabinetCamera_, SmallCabCamera_})
      if (c) c->SetTarget(Cabinet_);
    return;
  }
  const double FD = layout.FaceDepth, W = cabinet.dims[1];
  for (scene::TNode* n : Turned_) n->SetTurnAngle(45);
  for (scene::TNode* n : Diagonal_) n->SetPosition(0, -FD / 2 + W / 2);
  for (scene::TNode* n : SetBack_)
    n->SetPosition(0, -FD / 2 - layout.FaceFrameThickness / 2 + layout.Corner45FaceSetback);
  if (Drawer1A_)
    for (scene::TNode* n : LikeDrawer1A_) n->Position.x = Drawer1A_->Position.x;
  if (Door1A_)
    for (scene::TNode* n : LikeDoor1A_) n->Position.x = Door1A_->Position.x;
  if (ToeKickA_ && Face_) ToeKickA_->Position.x = Face_->Position.x;
  for (scene::TCamera* c : {CabinetCamera_, SmallCabCamera_})
    if (c) c->SetTarget(Face_);
}

}  // namespace trevona
