#pragma once
// What a room build needs besides the room: the working cabinet, the
// project's cabinets and the single-cabinet model. The program wires the
// editor's own; tests and benchmarks use TModelRoomCabinets over a model of
// their own.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cabinet/CabinetRecord.h"
#include "model/CabinetModel.h"
#include "room/RoomScene.h"

namespace trevona {

struct TProjectRecord;

// The size of the cabinet in the model, as placement and levels use it.
struct TRoomCabinetSize {
  double Width = 0, Depth = 0, Height = 0;
  double FaceDepth = 0;  // the depth a wall placement uses (corner-45 aware)
  double KickAllowance = 0;
  bool Corner45 = false;
};

// How a plan symbol is drawn: the cabinet's number, whether it hangs, the
// label height, the floor's level and the swatches of the colour or the
// all-black plan (any may be null: the part's own material is kept).
struct TFloorPlanLook {
  int RoomCabinetNo = 1;
  bool Upper = false;
  double LabelTextHeight = 3.0;
  double FloorY = 0;
  const scene::TNode* Width = nullptr;  // BluePlanWidth or BlackPlanFill
  const scene::TNode* Depth = nullptr;  // GreenPlanDepth or BlackPlanFill
  const scene::TNode* Label = nullptr;  // RedPlanLabel or BlackPlanFill
  const scene::TNode* Outline = nullptr;    // BlackPlan
  const scene::TNode* CornerLine = nullptr;  // BlackCXPlan
  const scene::TNode* Leader = nullptr;      // BlackPlanFill: a text's leader to its cabinet
};

// The least share of the plan's text height a symbol's text is set at to
// fit its cabinet; the plan's height is chosen so that at this share its
// figures still read in the view.
inline constexpr double kLeastPlanLineShare = 0.75;

class IRoomCabinets {
 public:
  virtual ~IRoomCabinets() = default;
  // The working cabinet held by the room build for as long as the hold it
  // gives is kept: when the hold goes, a working cabinet that is not the
  // build's own is back with its grain and textures and its model rebuilt.
  [[nodiscard]] virtual std::shared_ptr<void> BorrowWorking() = 0;
  // The first project slot holding a cabinet of this file name.
  virtual std::optional<int> FindProjectSlot(const std::string& name) const = 0;
  // Project slot into the working cabinet; false for a slot the project
  // does not hold.
  virtual bool LoadProjectSlot(int slot) = 0;
  virtual std::string ProjectCabinetName(int slot) const = 0;  // empty outside the project
  virtual std::string WorkingName() const = 0;  // the working cabinet's file name
  virtual std::string WorkingWood() const = 0;  // its wood name
  // The working cabinet's model rebuilt with this grain.
  virtual void BuildModel(const std::string& wood) = 0;
  virtual TRoomCabinetSize Size() = 0;
  // The working cabinet's model rebuilt as it is (no grain applied).
  virtual void RebuildPlain() = 0;
  // The plan symbol of the model into a cleared floor-plan slot k.
  virtual void DrawFloorPlanCabinet(TFloorSlot& slot, int k, const TFloorPlanLook& look) = 0;
  // The model copied into a cleared slot k.
  virtual void CopyInto(TCabinetSlot& slot, int k, int roomCabinetNo, double labelTextHeight, bool roomGrain) = 0;
};

// Over a cabinet model, the working record it builds and a project record.
class TModelRoomCabinets : public IRoomCabinets {
 public:
  TModelRoomCabinets(TCabinetModel& model, TCabinetRecord& working, const TProjectRecord& project,
                     std::string& currentWood)
      : Model_(model), Working_(working), Project_(project), CurrentWood_(currentWood) {}

  // The grain onto the model's parts (the window's textures); optional.
  std::function<void(const TCabinetRecord&, const std::string&)> ApplyWoodTextures;
  // The model rebuilt for the working cabinet (the program's redraw follows);
  // by default the model alone.
  std::function<void()> RebuildModel;
  // The working record and model are the build's own (the program's room
  // builds never use the editor's): a hold has nothing to put back.
  bool OwnsWorking = false;
  const scene::TNode* CurrentStock = nullptr;
  const scene::TNode* RoomCabinetArrow = nullptr;
  const scene::TNode* MaterialTemplate = nullptr;

  std::shared_ptr<void> BorrowWorking() override;
  std::optional<int> FindProjectSlot(const std::string& name) const override;
  bool LoadProjectSlot(int slot) override;
  std::string ProjectCabinetName(int slot) const override;
  std::string WorkingName() const override { return Working_.FileName.Get(); }
  std::string WorkingWood() const override { return Working_.WoodName.Get(); }
  void BuildModel(const std::string& wood) override;
  TRoomCabinetSize Size() override;
  void RebuildPlain() override { Rebuild(); }
  void DrawFloorPlanCabinet(TFloorSlot& slot, int k, const TFloorPlanLook& look) override;
  void CopyInto(TCabinetSlot& slot, int k, int roomCabinetNo, double labelTextHeight, bool roomGrain) override;

 private:
  void Rebuild();
  TCabinetModel& Model_;
  TCabinetRecord& Working_;
  const TProjectRecord& Project_;
  std::string& CurrentWood_;
};

}  // namespace trevona
