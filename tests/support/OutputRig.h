#pragma once
// The program's engine parts as the main window holds them, for tests, fuzz
// targets and benchmarks that run without a window: the cabinet session, the
// project session on it, and the output side (the model, the cut-list
// engine, the DXF writer and the output pipeline that joins them).
//
// A fixture takes the rigs as bases, so that its cases name the parts as the
// window does (Session, Projects, Dxf, Calc, ...). What answers the boxes
// and the data folder stay the fixture's own.
#include <filesystem>
#include <memory>
#include <string>

#include "cnc/DXF.h"
#include "cnc/DXFForm.h"
#include "cutlist/Cut.h"
#include "cutlist/CutListCommands.h"
#include "cutlist/CutListReport.h"
#include "cutlist/MadeParts.h"
#include "cutlist/Wood.h"
#include "model/CabinetModel.h"
#include "platform/scene/Scene.h"
#include "projects/OutputPipeline.h"
#include "projects/ProjectCutEngine.h"
#include "projects/ProjectCutList.h"
#include "projects/ProjectDxfRuns.h"
#include "projects/ProjectSession.h"
#include "support/SessionRig.h"

namespace trevona::test {

// The session with the projects on it and the shop their lists name.
struct TProjectRig : TSessionRig {
  TShopRecord Shop{};
  TProjectSession Projects{Session, Dialog, Wood, Shop};
};

// The date every run of a rig with still clocks writes as today.
inline constexpr const char* kRigToday = "12/25/2026";

// The output side: the model of the session's cabinet, the cut-list engine
// and the DXF writer, joined by the output pipeline.
struct TOutputRig {
  // The model of the session's cabinet, rebuilt by the session's rebuild.
  // With `handOn`, each rebuild also hands the output what it takes of the
  // model (the line boring, the doors' mid-member counts), as the main
  // window's rebuild does.
  void MakeModel(TCabinetSession& session, bool handOn = false) {
    Model = std::make_unique<TCabinetModel>(Scene.Root(), session.EditorModelRecord(), session.State());
    // As the window's model: what has no room is not shown.
    JudgeEveryRebuild(*Model);
    session.Services.RebuildCabinetModel = [this, handOn] {
      Model->Rebuild();
      if (handOn && Output) Output->TakeRebuild(Model->Layout());
    };
  }

  // The cut-list commands on the model, the DXF writer on `data` and the
  // pipeline over them; the material book is empty (default sheets, no
  // prices) until a case fills it.
  void Connect(TProjectRig& rig, const std::filesystem::path& data) {
    Wood1.Fraction = &rig.Fraction1;
    Wood1.Messages = &rig.Dialog;
    SetDXF1Values(Dxf, data);
    Commands = std::make_unique<TCutListCommands>(Wood1, Cut1, rig.Fraction1, rig.Session.Cabinet(),
                                                  Model->Layout(), Model->Scene());
    Commands->Report.Materials = &Book;
    Output = std::make_unique<TOutputPipeline>(
        TOutputParts{*Commands, Wood1, Cut1, Dxf, Form, rig.Dialog, rig.Session}, rig.Projects, rig.Shop);
    Engine = &Output->Engine();
    Calc = &Output->Calculation();
    Runs = &Output->Runs();
  }

  // The clocks the runs arm are counted, never started (a case runs their
  // timers itself), and today is kRigToday, so that a run writes the same
  // on any day.
  void StillClocks() {
    Calc->Today = [] { return std::string(kRigToday); };
    Calc->ArmCutClock = [this] { ++CutClocks; };
    Calc->ArmNestClock = [this] { ++NestClocks; };
    Runs->ArmNestClock = Calc->ArmNestClock;
  }

  scene::TScene Scene;
  std::unique_ptr<TCabinetModel> Model;
  TWood Wood1;
  TCut Cut1;
  TDXF Dxf;
  TDXFForm Form;
  TMaterialBook Book;
  std::unique_ptr<TCutListCommands> Commands;
  std::unique_ptr<TOutputPipeline> Output;
  // The pipeline's parts by short names.
  TProjectCutEngine* Engine = nullptr;
  TProjectCalculation* Calc = nullptr;
  TDxfRuns* Runs = nullptr;
  // How often the runs armed each clock since StillClocks.
  int CutClocks = 0, NestClocks = 0;
};

}  // namespace trevona::test
