#pragma once
// The cabinet model as the program holds it: the cabinet scene under a
// parent node of the view's scene, the model state with the layout, and the
// rebuild with every part builder plugged into its slots. The window layer
// makes one at start-up and lets TControl3DForm run it; tests make their own.
#include <functional>
#include <memory>

#include "cabinet/CabinetRecord.h"
#include "cabinet/InteriorEditor.h"
#include "model/BoxBuilder.h"
#include "model/CabinetRebuild.h"
#include "model/CabinetScene.h"
#include "model/CabinetSceneAccess.h"
#include "model/DoorBuilder.h"
#include "model/DrawerBuilder.h"
#include "model/ModelState.h"
#include "model/PartProcedures.h"
#include "platform/scene/Scene.h"

namespace trevona {

class TCabinetModel {
 public:
  // `cabinet` and `editor` are the program's current cabinet and editor
  // state; they must outlive the model. `services` may be null (the default
  // services that do the least are used). The cameras may be null.
  TCabinetModel(scene::TNode& parent, TCabinetRecord& cabinet, TEditorState& editor,
                IRebuildServices* services = nullptr, scene::TCamera* cabinetCamera = nullptr,
                scene::TCamera* smallCabCamera = nullptr);
  TCabinetModel(const TCabinetModel&) = delete;
  TCabinetModel& operator=(const TCabinetModel&) = delete;

  void Rebuild();

  // Decides after every rebuild which doors and drawers are made: the view
  // shows no other (their groups are hidden; their cubes keep what the
  // builders gave them, for whatever measures them). The window's models
  // take the cut list's judgement of room (JudgeEveryRebuild); without one
  // every door and drawer the record holds is shown.
  using TRoomJudge = std::function<TUnmadeParts(const TCabinetRecord&, const TCabinetLayout&, const TCabinetScene&)>;
  void JudgeRoomWith(TRoomJudge judge) { Judge_ = std::move(judge); }

  const TCabinetScene& Scene() const { return Scene_; }
  TModelState& State() { return State_; }
  const TCabinetLayout& Layout() const { return State_.Layout; }
  TCabinetRebuild& Rebuilder() { return *Rebuild_; }
  // Where the mid members of divided doors stand after the last rebuild (the
  // room designer's copy reads them).
  const TDividedDoorTables& DividedDoors() const { return DividedDoors_; }

 private:
  TCabinetScene Scene_;
  const TCabinetRecord& Cabinet_;
  TRoomJudge Judge_;
  TModelState State_;
  IRebuildServices DefaultServices_;
  TCabinetSceneAccess Access_;
  std::unique_ptr<TCabinetRebuild> Rebuild_;
  TBoxBuildState BoxState_;
  TBoxBuild Box_;
  TPartContext Parts_;
  TDividedDoorTables DividedDoors_;
  TDoorBuild Doors_;
};

// A cabinet model with a record, an editor state and a scene of its own. An
// output that reads stored cabinets (the project's lists and DXF runs, the
// room's builds, the job print) builds each one here: what the editor holds
// is never read back nor written, so nothing of it has to be given back.
class TOwnCabinetModel {
 public:
  explicit TOwnCabinetModel(IRebuildServices* services = nullptr);
  TOwnCabinetModel(const TOwnCabinetModel&) = delete;
  TOwnCabinetModel& operator=(const TOwnCabinetModel&) = delete;

  // `cabinet` into the model's record, its counts brought into their
  // ranges, the editor state as a cabinet just opened has it, and the model
  // rebuilt. Answers the record as built.
  const TCabinetRecord& Build(const TCabinetRecord& cabinet);

  TCabinetRecord& Cabinet() { return *Cabinet_; }
  const TCabinetRecord& Cabinet() const { return *Cabinet_; }
  TEditorState& Editor() { return Editor_; }
  TCabinetModel& Model() { return *Model_; }
  scene::TScene& Scene() { return Scene_; }

 private:
  scene::TScene Scene_;
  std::unique_ptr<TCabinetRecord> Cabinet_ = std::make_unique<TCabinetRecord>();
  TEditorState Editor_;
  std::unique_ptr<TCabinetModel> Model_;
};

}  // namespace trevona
