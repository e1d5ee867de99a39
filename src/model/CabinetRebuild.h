#pragma once
// The rebuild: turns the cabinet record into the 3D model after every edit.
// It puts the view back into its assembled state, gives every part its
// thickness, computes the layout and then runs the part procedures in one
// fixed order (later procedures read what earlier ones placed), with the
// cabinet dimensions last.
//
// The part procedures are a table of named slots; the builders of each part
// family plug their procedures in by name. A slot with nothing plugged in
// does nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cabinet/CabinetRecord.h"
#include "cabinet/InteriorEditor.h"
#include "model/CabinetLayout.h"
#include "model/ModelState.h"

namespace trevona {

void ApplyFramelessWidthsRule(TCabinetRecord& cabinet, std::uint8_t& faceFrameFlag);

// The layout's half of the room judgement (the cut list's JudgeRoom): the
// areas of the sections there are that the record `built`, as `layout`
// lays it out, leaves below zero, and the rails and mullions of its face
// frame it leaves at zero or less: for each kind of opening of a section its
// smallest size. Whether its doors, drawers and rails have room is the rest
// of that judgement.
std::vector<TShortOpening> ShortAreasOf(const TCabinetRecord& built, const TCabinetLayout& layout);
// The same of a record that is not built: it is laid out as a rebuild
// would lay it out (the face-frame flag is the record's own,
// Parts[kFaceFrameCabinetByte]). Nothing is built and the record is not
// touched.
std::vector<TShortOpening> ShortOpeningsOf(const TCabinetRecord& cabinet, std::uint8_t faceFrameFlag);

// The doors (by index in kDoorRows), drawers (by index in the scene's
// drawer families) and mid rails (MidRail1A .. MidRail4C) of a cabinet
// that are not made for want of room (the cut list's JudgeRoom finds them).
struct TUnmadeParts {
  std::array<bool, 33> Doors{};
  std::array<bool, 21> Drawers{};
  std::array<bool, 12> Rails{};
  bool Any() const;
};

// The lower doors of section s that are made: none in a lower area whose
// drawer slots leave it no opening (`L` the cabinet's layout).
int BuiltLowerDoors(const TCabinetRecord& cabinet, const TCabinetLayout& L, int s);
// The cabinet, laid out as a rebuild lays it out, has a door that is made:
// what the reports count doors by, rather than the counts of the record.
bool CabinetHasDoors(const TCabinetRecord& cabinet);
// The same, with the doors the room judgement of the built cabinet did not
// make (`unmade`) left out.
bool CabinetHasDoors(const TCabinetRecord& cabinet, const TUnmadeParts& unmade);

// What the rebuild needs of the windows, the 3D view, the cut list and the
// CNC output. The default implementation does the least: it keeps the values
// it is given so that tests and a window-less program can read them back.
class IRebuildServices {
 public:
  virtual ~IRebuildServices() = default;
  // The frameless widths rule of the dimension editor: copies Parts[kFaceFrameCabinetByte] into
  // the face-frame flag and ties a frameless cabinet's face widths to its
  // carcass thicknesses. Runs first in the thickness pass.
  virtual void ApplyFramelessWidths(TCabinetRecord& cabinet, std::uint8_t& faceFrameFlag) {
    ApplyFramelessWidthsRule(cabinet, faceFrameFlag);
  }
  // Stops the drawer animation, releases the drawer button, unchecks its
  // action and closes the drawers (the doors over the pull-outs too).
  virtual void CloseDrawers() {}
  // Releases the explode button (allowing all up), unchecks its action and
  // stops the explode animation with every moved part back in place.
  virtual void ReleaseExplode() {}
  // Lays out the part-dimension arrows again; sets PartDimArrowOffset.
  virtual void LayoutPartDimensions(TModelState& state) { state.PartDimArrowOffset = 1.5; }
  virtual void HighlightSelectedSection(int /*selectedSection*/) {}
  virtual void SetMullionLabel(std::string_view /*text*/) {}
  // Line-boring values of the CNC output.
  virtual void SetLineBoring(const TLineBoring& /*values*/) {}
  // Door mid-member counts of the cut list.
  virtual void CalcDoorMidCounts() {}
  virtual void LayoutCabinetDimensions() {}
};

// What the rebuild does to the cabinet scene itself.
class ICabinetSceneAccess {
 public:
  virtual ~ICabinetSceneAccess() = default;
  // Puts the exploded groups back: Base and ToeKickA Y, Face, FaceSlider and
  // RaiseBackA X, RaiseBackB and RaiseRSide Z, RaiseLSide X and Z to 0.
  virtual void UndoExplode() = 0;
  // The part-thickness pass.
  virtual void SizePartThicknesses(const TCabinetRecord& cabinet) = 0;
  // Sizes the layout reads back from the cubes after the thickness pass.
  virtual TLayoutSceneSizes LayoutSizes() const = 0;
  // Widths of the twelve mid rails MidRail1A .. MidRail4C.
  virtual void SetMidRailWidths(const double (&widths)[kSections][kLowerSlots]) = 0;
  // Deletes the children of MRails{d} and MStiles{d} of every door.
  virtual void DeleteDividedDoorMembers() = 0;
  // The face-frame rails as placed by this rebuild.
  virtual TPlacedRails PlacedRails() const = 0;
  // MRails{d} and MStiles{d} take the position of Panel{d}; door is the index
  // in the order 1A .. 6A, 1B .. 6C, 1AP .. 5CP.
  virtual void PlaceDoorMemberGroups(int door) = 0;
  // Turns and moves the front groups of a corner-45 cabinet, or puts them back.
  virtual void OrientCorner45Groups(bool corner45, const TCabinetRecord& cabinet, const TCabinetLayout& layout) = 0;
};

// One entry of the fixed order of part procedures.
struct TRebuildStep {
  enum class TKind : std::uint8_t {
    Procedure,         // a named part procedure
    Corner45,          // OrientCorner45Groups
    LowerDoorTops,     // layout step 14
    DoorMemberGroups,  // MRails/MStiles of Door take the panel's position
    DoorMidMembers,    // AddMidRails/AddMidStiles of Door, ordered by the options
  };
  TKind Kind = TKind::Procedure;
  std::string Name;  // procedure name, or the door ("1A", "5CP")
  int Door = -1;     // door index (1A .. 6A, 1B .. 6C, 1AP .. 5CP) of the door steps
};

// The fixed order of everything the rebuild calls after the layout.
const std::vector<TRebuildStep>& RebuildSteps();
// Every name a part procedure can be plugged in under, in call order (the
// door mid members appear as AddMidRails{d} then AddMidStiles{d}).
const std::vector<std::string>& RebuildProcedureNames();

class TCabinetRebuild {
 public:
  // The editor state supplies the selected section, the section count, the
  // face-frame flag and the undo button; the rebuild hands it the section
  // flags of the new layout.
  TCabinetRebuild(TCabinetRecord& cabinet, TEditorState& editor, TModelState& state, ICabinetSceneAccess& scene,
                  IRebuildServices& services);

  // Plugs a part procedure into its slot; false when no slot has that name.
  bool Plug(std::string_view name, std::function<void()> procedure);
  // Also runs in step 13 of the layout: clears the divided-door count tables.
  void PlugResetDividedDoorCounts(std::function<void()> reset) { ResetDividedDoorCounts_ = std::move(reset); }

  // The whole rebuild.
  void Run();

  // CabinetSaved follows the undo button at every rebuild.
  std::uint8_t CabinetSaved() const { return CabinetSaved_; }

 private:
  void RunStep(const TRebuildStep& step);
  void CallSlot(int slot);

  TCabinetRecord& Cabinet_;
  TEditorState& Editor_;
  TModelState& State_;
  ICabinetSceneAccess& Scene_;
  IRebuildServices& Services_;
  std::vector<std::function<void()>> Slots_;  // by index in RebuildProcedureNames()
  std::unordered_map<std::string_view, int> SlotIndex_;
  std::vector<int> StepSlots_;  // per step: slot of a Procedure step, else -1
  std::vector<std::pair<int, int>> DoorSlots_;  // per step: AddMidRails / AddMidStiles slots
  std::function<void()> ResetDividedDoorCounts_;
  std::uint8_t CabinetSaved_ = 0;
};

}  // namespace trevona
