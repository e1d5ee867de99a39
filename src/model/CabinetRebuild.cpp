#include "model/CabinetRebuild.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "model/DoorBuilder.h"
#include "model/DoorGeometry.h"
#include "model/DrawerBuilder.h"
#include "platform/NumberText.h"

namespace trevona {

namespace {

using TKind = TRebuildStep::TKind;

constexpr const char* kSectionSuffix[] = {"A", "B", "C"};
constexpr const char* kAreaSuffix[] = {"AP", "BP", "CP"};

std::vector<TRebuildStep> BuildSteps() {
  std::vector<TRebuildStep> steps;
  auto add = [&](std::initializer_list<const char*> names) {
    for (const char* n : names) steps.push_back({TKind::Procedure, n});
  };
  auto addName = [&](std::string name) { steps.push_back({TKind::Procedure, std::move(name)}); };
  auto n = [](int i) { return std::to_string(i); };

  // Carcass sides, bottom, top, backs, nailers, raised back frames, carcass rails.
  add({"SizeRSide", "SizeLSide", "SizeRScribeStile", "SizeLScribeStile", "SizeRSideRStile", "SizeRSideLStile",
       "SizeRSideTRail", "SizeRSideBRail", "SizeLSideRStile", "SizeLSideLStile", "SizeLSideTRail",
       "SizeLSideBRail"});
  add({"SizeCBott", "SizeCXBott", "SizeCTop", "SizeCXTop", "SizeCBackA", "SizeCBackB", "SizeNailerA",
       "SizeNailerB"});
  add({"SizeBackARStile", "SizeBackALStile", "SizeBackATRail", "SizeBackABRail", "SizeBackBRStile",
       "SizeBackBLStile", "SizeBackBTRail", "SizeBackBBRail"});
  add({"SizeFCarc", "SizeRCarc"});
  steps.push_back({TKind::Corner45, "OrientCorner45Groups"});
  // Outer face frame, base, mullions and dividers, partition dividers and runners.
  add({"SizeTRail", "SizeBRail", "SizeRStile", "SizeLStile"});
  add({"SizeTKickA", "SizeTKickB", "SizeTKickC", "SizeRSleep", "SizeLSleep", "SizeRSleepA", "SizeLSleepA",
       "SizeBPanel"});
  add({"SizeMullionA", "SizeDividerA", "SizeMullionB", "SizeDividerB"});
  add({"SizePartDivA", "SizePartDivB", "SizeDwRunL", "SizeDwRunR", "SizeDwRunPL", "SizeDwRunPR"});
  // Mid rails, partition rails, then the door opening over the pull-outs.
  for (const char* s : kSectionSuffix)
    for (int i = 1; i <= 4; ++i) addName("SizeMidRail" + n(i) + s);
  add({"SizePRailA", "SizePRailB", "SizePRailC"});
  steps.push_back({TKind::LowerDoorTops, "ComputeLowerDoorTops"});
  // Door mullions, partitions, shelves, corner shelves.
  for (const char* s : kSectionSuffix)
    for (int i = 1; i <= 3; ++i) addName("SizeDrMull" + n(i) + s);
  for (const char* s : kAreaSuffix)
    for (int i = 1; i <= 4; ++i) addName("SizeDrMull" + n(i) + s);
  add({"SizeCXPartition", "SizePartitionA", "SizePartitionB", "SizePartitionC"});
  for (const char* s : kSectionSuffix)
    for (int i = 1; i <= 4; ++i) addName("SizeShelf" + n(i) + s);
  for (const char* s : kAreaSuffix)
    for (int i = 1; i <= 4; ++i) addName("SizeShelf" + n(i) + s);
  for (const char* s : {"A", "AP"})
    for (int i = 1; i <= 4; ++i) addName("SizeCXShelf" + n(i) + s);
  // Drawer partitions, dividers and mullions.
  for (const char* s : kSectionSuffix)
    for (int i = 1; i <= 4; ++i) addName("SizeDwPart" + n(i) + s);
  for (const char* s : kSectionSuffix)
    for (int i = 1; i <= 2; ++i) addName("SizeDwDiv" + n(i) + s);
  for (const char* s : kSectionSuffix)
    for (int i = 1; i <= 2; ++i) addName("SizeDwMull" + n(i) + s);
  // Drawers: upper ones first, then lower ones.
  constexpr const char* kDrawerParts[] = {"Face", "Front", "Back", "LSide", "RSide",
                                          "Bott", "TFRail", "BFRail", "RFStile", "LFStile"};
  auto drawer = [&](const std::string& d) {
    for (const char* part : kDrawerParts) addName(std::string("Size") + part + d);
  };
  for (const char* s : kAreaSuffix)
    for (int i = 1; i <= 3; ++i) drawer(n(i) + s);
  for (const char* s : kSectionSuffix)
    for (int i = 1; i <= 4; ++i) drawer(n(i) + s);
  // Doors: lower ones (5 and 6 over the pull-outs), then upper ones.
  int doorIndex = 0;
  auto door = [&](const std::string& d) {
    for (const char* part : {"Panel", "TRail", "BRail", "LStile", "RStile"}) addName(std::string("Size") + part + d);
    steps.push_back({TKind::DoorMemberGroups, d, doorIndex});
    steps.push_back({TKind::DoorMidMembers, d, doorIndex});
    ++doorIndex;
  };
  for (const char* s : kSectionSuffix)
    for (int i = 1; i <= 6; ++i) door(n(i) + s);
  for (const char* s : kAreaSuffix)
    for (int i = 1; i <= 5; ++i) door(n(i) + s);
  return steps;
}

std::vector<std::string> BuildNames() {
  std::vector<std::string> names;
  for (const TRebuildStep& step : RebuildSteps()) {
    if (step.Kind == TKind::Procedure) names.push_back(step.Name);
    if (step.Kind == TKind::DoorMidMembers) {
      names.push_back("AddMidRails" + step.Name);
      names.push_back("AddMidStiles" + step.Name);
    }
  }
  return names;
}

}  // namespace

void ApplyFramelessWidthsRule(TCabinetRecord& r, std::uint8_t& faceFrameFlag) {
  faceFrameFlag = r.Parts[kFaceFrameCabinetByte];
  if (faceFrameFlag == 1) return;
  r.dims[Dim::RailFaceTopWidth] = r.thk[Category::CabinetTop];
  r.dims[Dim::RailFaceBottomWidth] = r.thk[Category::CabinetBottom];
  r.dims[Dim::StileFaceLeftWidth] = r.thk[Category::CabinetSideLeft];
  r.dims[Dim::StileFaceRightWidth] = r.thk[Category::CabinetSideRight];
  for (int i : {13, 35, 12, 68}) r.dims[i] = r.thk[Category::PartitionsDividers];
}

namespace {
// The record with the frameless widths tied as the rebuild ties them, and
// its layout.
TCabinetRecord LaidOut(const TCabinetRecord& cabinet, TCabinetLayout& L) {
  TCabinetRecord r = cabinet;
  std::uint8_t flag = 1;
  ApplyFramelessWidthsRule(r, flag);
  ApplyFramelessRailMidWidth(r, flag);
  TLayoutSettings settings;
  settings.FaceFrameFlag = flag;
  settings.SectionCount = std::clamp<int>(r.SectionCount, 1, kSections);
  ComputeCabinetLayout(r, settings, SceneSizesFromRecord(r), L);
  return r;
}
}  // namespace

bool TUnmadeParts::Any() const {
  auto any = [](const auto& flags) { return std::find(flags.begin(), flags.end(), true) != flags.end(); };
  return any(Doors) || any(Drawers) || any(Rails);
}

int BuiltLowerDoors(const TCabinetRecord& cabinet, const TCabinetLayout& L, int s) {
  return LowerOpeningThere(L, s) ? cabinet.Sections[s][SectionByte::LowerDoors] : 0;
}

bool CabinetHasDoors(const TCabinetRecord& cabinet) {
  TCabinetLayout L;
  LaidOut(cabinet, L);
  for (int s = 0; s < kSections; ++s) {
    const std::uint8_t* b = cabinet.Sections[s];
    if (BuiltLowerDoors(cabinet, L, s) > 0 || b[SectionByte::UpperDoors] > 0 || b[SectionByte::PullOutDoors] > 0)
      return true;
  }
  return false;
}

bool CabinetHasDoors(const TCabinetRecord& cabinet, const TUnmadeParts& unmade) {
  const int sections = std::clamp<int>(cabinet.SectionCount, 1, kSections);
  for (std::size_t d = 0; d < kDoorRows.size(); ++d) {
    const TDoorRow& row = kDoorRows[d];
    const int number = row.Kind == TDoorKind::PullOut ? row.Number - 4 : row.Number;
    if (row.Section < sections && cabinet.Sections[row.Section][row.CountByte] >= number && !unmade.Doors[d])
      return true;
  }
  return false;
}

namespace {
// The width of every rail and mullion of the face frame that the model
// makes, with the section it stands in (the top and bottom rails and
// mullion A in A, mullion B in B). A stile of no width is no stile and is
// not made; a rail or mullion is made whatever its width, and of none it is
// no part.
void VisitFaceFrameMembers(const TCabinetRecord& r, const TCabinetLayout& L,
                           const std::function<void(int, double)>& visit) {
  using namespace SectionByte;
  const int sections = std::clamp<int>(r.SectionCount, 1, kSections);
  const double* d = r.dims;
  // Door mullions follow "Mullion Door" alone, on a frameless cabinet too.
  if (r.Parts[PartsItem::MullionDoor] != 0)
    for (int s = 0; s < sections; ++s)
      if (BuiltLowerDoors(r, L, s) > 1 || r.Sections[s][UpperDoors] > 1) visit(s, d[Dim::MullionDoorWidth]);
  if (r.Parts[kFaceFrameCabinetByte] != 1) return;
  visit(0, d[Dim::RailFaceTopWidth]);
  if (r.Parts[PartsItem::FaceBottomRail] != 0) visit(0, d[Dim::RailFaceBottomWidth]);
  for (int s = 1; s < sections; ++s) visit(s - 1, d[Dim::MullionWidth]);
  for (int s = 0; s < sections; ++s) {
    const std::uint8_t* b = r.Sections[s];
    if (b[Partition] != 0 && r.Parts[PartsItem::PartitionsRailA + s] != 0) visit(s, d[Dim::RailPartitionWidth]);
    for (int k = 1; k <= kLowerSlots; ++k)
      if (MidRailMade(L, b[LowerDrawers], s, k)) visit(s, L.MidRailWidth[s][k - 1]);
    if (b[UpperDrawers] > 1) visit(s, d[Dim::MullionDrawerWidth]);
  }
}
}  // namespace

std::vector<TShortOpening> ShortAreasOf(const TCabinetRecord& r, const TCabinetLayout& L) {
  using namespace SectionByte;
  const int sections = std::clamp<int>(r.SectionCount, 1, kSections);

  std::vector<TShortOpening> shortOnes;
  // A corner-45 face too narrow for its depth has no opening at all. Left
  // empty, the program keeps such a cabinet and says so in its own words;
  // whatever a section puts in that face has no room.
  const bool faceClosed = Corner45FaceHasNoOpening(r, L);
  // An area has no room below zero; a rail or mullion of the face frame, at
  // zero. What arithmetic leaves within the lengths' tolerance of zero is
  // zero: a stack that fills its area exactly fits in every unit.
  const double zero = RoomTolerance(L);
  auto add = [&](TOpeningKind kind, int s, double size, bool holds = false) {
    if (holds ? size > zero : size >= -zero) return;  // a size that is not a number has no room either
    for (TShortOpening& o : shortOnes)
      if (o.Kind == kind && o.Section == s) {
        if (!(o.Size <= size)) o.Size = size;
        return;
      }
    shortOnes.push_back({kind, s, size});
  };
  for (int s = 0; s < sections; ++s) {
    const std::uint8_t* b = r.Sections[s];
    if (!faceClosed) {
      add(TOpeningKind::SectionWidth, s, L.SectionWidth[s]);
    } else if (b[LowerDrawers] > 0 || b[LowerDoors] > 0 || b[Partition] > 0) {
      // Behind the corner the face may come out wider than its stiles and
      // still have no opening: the width missing in front of the face depth
      // stands for it then. A section of a width held fixed keeps it however
      // narrow the face: what the stiles leave of the face stands for it. A
      // face closed exactly has no opening either.
      add(TOpeningKind::CornerFace, s,
          std::min({L.SectionWidth[s], r.dims[Dim::CabinetWidth] - L.FaceDepth,
                    L.FaceWidth - r.dims[Dim::StileFaceLeftWidth] - r.dims[Dim::StileFaceRightWidth]}),
          true);
      // One more drawer or door in a face a file holds closed is one more
      // that is not made, however closed the face was.
      for (TShortOpening& o : shortOnes)
        if (o.Kind == TOpeningKind::CornerFace && o.Section == s)
          o.Number = b[LowerDrawers] + b[LowerDoors] + b[PullOutDoors] + b[Partition] + b[UpperDrawers] + b[UpperDoors];
    }
    if (L.HasPartition[s]) add(TOpeningKind::PartitionArea, s, L.UpperOpeningHeight[s]);
    // Banked drawers share what the slots above them leave; without them the
    // slots leave the lower area's own opening.
    if (b[BankedDrawers] > 0) {
      add(TOpeningKind::BankedDrawers, s, L.EqualOpeningHeight[s]);
    } else {
      add(TOpeningKind::LowerArea, s, L.LowerOpeningHeight[s]);
      // A lower area of drawers alone keeps a rail under its last drawer;
      // banked, they share the area without it.
      const int n = b[LowerDrawers];
      if (!faceClosed && n > 0 && b[LowerDoors] == 0 && b[PullOuts] == 0 && b[LowerShelves] == 0 &&
          !(L.LowerOpeningHeight[s] >= -zero)) {
        TCabinetRecord banked = r;
        banked.Sections[s][BankedDrawers] = std::uint8_t(n);
        TCabinetLayout B;
        LaidOut(banked, B);
        for (TShortOpening& o : shortOnes)
          if (o.Kind == TOpeningKind::LowerArea && o.Section == s) o.FitsBanked = B.EqualOpeningHeight[s] > zero;
      }
    }
  }
  VisitFaceFrameMembers(r, L, [&](int s, double width) { add(TOpeningKind::FaceFrameMembers, s, width, true); });
  return shortOnes;
}

std::vector<TShortOpening> ShortOpeningsOf(const TCabinetRecord& cabinet, std::uint8_t) {
  TCabinetLayout L;
  const TCabinetRecord r = LaidOut(cabinet, L);
  return ShortAreasOf(r, L);
}

const std::vector<TRebuildStep>& RebuildSteps() {
  static const std::vector<TRebuildStep> steps = BuildSteps();
  return steps;
}

const std::vector<std::string>& RebuildProcedureNames() {
  static const std::vector<std::string> names = BuildNames();
  return names;
}

TCabinetRebuild::TCabinetRebuild(TCabinetRecord& cabinet, TEditorState& editor, TModelState& state,
                                 ICabinetSceneAccess& scene, IRebuildServices& services)
    : Cabinet_(cabinet), Editor_(editor), State_(state), Scene_(scene), Services_(services) {
  const auto& names = RebuildProcedureNames();
  Slots_.resize(names.size());
  for (int i = 0; i < int(names.size()); ++i) SlotIndex_.emplace(names[std::size_t(i)], i);
  for (const TRebuildStep& step : RebuildSteps()) {
    int slot = -1;
    std::pair<int, int> door{-1, -1};
    if (step.Kind == TKind::Procedure) slot = SlotIndex_.at(step.Name);
    if (step.Kind == TKind::DoorMidMembers)
      door = {SlotIndex_.at("AddMidRails" + step.Name), SlotIndex_.at("AddMidStiles" + step.Name)};
    StepSlots_.push_back(slot);
    DoorSlots_.push_back(door);
  }
}

bool TCabinetRebuild::Plug(std::string_view name, std::function<void()> procedure) {
  auto it = SlotIndex_.find(name);
  if (it == SlotIndex_.end()) return false;
  Slots_[std::size_t(it->second)] = std::move(procedure);
  return true;
}

void TCabinetRebuild::CallSlot(int slot) {
  if (slot >= 0 && Slots_[std::size_t(slot)]) Slots_[std::size_t(slot)]();
}

void TCabinetRebuild::Run() {
  TCabinetLayout& L = State_.Layout;

  // The view goes back to its assembled, closed state before anything is sized.
  CabinetSaved_ = Editor_.UndoButtonDown ? 1 : 0;
  Services_.CloseDrawers();
  if (State_.ExplodeOffset != 0) {
    State_.ExplodeOffset = 0;
    Scene_.UndoExplode();
    Services_.ReleaseExplode();
    Services_.LayoutPartDimensions(State_);
  }

  Services_.ApplyFramelessWidths(Cabinet_, Editor_.FaceFrameFlag);
  Scene_.SizePartThicknesses(Cabinet_);
  Services_.CalcDoorMidCounts();

  // Layout steps 1 to 13.
  Services_.HighlightSelectedSection(Editor_.SelectedSection);
  ApplyFramelessRailMidWidth(Cabinet_, Editor_.FaceFrameFlag);
  TLayoutSettings settings;
  settings.FaceFrameFlag = Editor_.FaceFrameFlag;
  settings.SectionCount = Editor_.SectionCount;
  ComputeCabinetLayout(Cabinet_, settings, Scene_.LayoutSizes(), L);
  std::copy(std::begin(L.SectionFlags), std::end(L.SectionFlags), Editor_.SectionFlags.begin());
  Services_.SetMullionLabel(MullionLabelText(L));
  Services_.SetLineBoring(L.LineBoring);
  Scene_.SetMidRailWidths(L.MidRailWidth);
  Scene_.DeleteDividedDoorMembers();
  State_.MDoorRailCount = 0;
  State_.MDoorStileCount = 0;
  if (ResetDividedDoorCounts_) ResetDividedDoorCounts_();
  State_.ActiveSection = std::clamp(Editor_.SectionCount, 1, 3);

  const auto& steps = RebuildSteps();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const TRebuildStep& step = steps[i];
    switch (step.Kind) {
      case TKind::Procedure:
        CallSlot(StepSlots_[i]);
        break;
      case TKind::Corner45:
        Scene_.OrientCorner45Groups(Cabinet_.Milling[MillingItem::Corner45] != 0, Cabinet_, L);
        break;
      case TKind::LowerDoorTops:
        ComputeLowerDoorTops(Cabinet_, Scene_.PlacedRails(), L);
        break;
      case TKind::DoorMemberGroups:
        Scene_.PlaceDoorMemberGroups(step.Door);
        break;
      case TKind::DoorMidMembers: {
        // Raised Door Multi Panels decides which come first when both apply;
        // Vertical Door Mid Rail/Stile alone gives stiles only.
        const auto [rails, stiles] = DoorSlots_[i];
        const bool multi = Cabinet_.Parts[PartsItem::RaisedDoorMultiPanels] != 0, vertical = Cabinet_.Milling[MillingItem::VerticalDoorMidRailStile] != 0;
        if (!multi) {
          CallSlot(vertical ? stiles : rails);
        } else if (vertical) {
          CallSlot(stiles);
          CallSlot(rails);
        } else {
          CallSlot(rails);
          CallSlot(stiles);
        }
        break;
      }
    }
  }

  Services_.LayoutCabinetDimensions();
  State_.RoomCopyShape.reset();
}

}  // namespace trevona
