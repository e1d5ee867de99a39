/*
 * Wires the output objects together in a fixed order. Build makes the engine on the caller's
 * parts. Connect then takes either a calculation the pipeline owns or one returned by the caller's
 * factory, makes the DXF runs on it, and points the engine's Drawing at the runs' drawing. The
 * destructor tears them down in reverse.
 */
#include "projects/OutputPipeline.h"

#include <utility>

#include "cnc/DXF.h"
#include "cnc/DXFForm.h"
#include "cutlist/CutListCommands.h"
#include "model/CabinetLayout.h"
#include "projects/ProjectCutEngine.h"
#include "projects/ProjectCutList.h"
#include "projects/ProjectDxfRuns.h"

namespace trevona {

TOutputPipeline::TOutputPipeline(const TOutputParts& parts, TProjectSession& projects, const TShopRecord& shop)
    : Parts_(parts) {
  Build();
  // Made only after Build, because the calculation is handed *Engine_; doing it earlier would
  // dereference a null engine.
  OwnCalculation_ = std::make_unique<TProjectCalculation>(projects, Parts_.Session, Parts_.Dialog, *Engine_, shop);
  Connect(*OwnCalculation_);
}

TOutputPipeline::TOutputPipeline(const TOutputParts& parts, const TMakeCalculation& makeCalculation)
    : Parts_(parts) {
  Build();
  Connect(makeCalculation(*Engine_));
}

TOutputPipeline::~TOutputPipeline() {
  // The runs first: they hold the calculation, which holds the engine.
  Runs_.reset();
  OwnCalculation_.reset();
  Engine_.reset();
}

void TOutputPipeline::Build() {
  Engine_ = std::make_unique<TProjectCutEngine>(Parts_.Commands, Parts_.Wood, Parts_.Cut, &Parts_.Dxf);
}

void TOutputPipeline::Connect(TProjectCalculation& calculation) {
  Calculation_ = &calculation;
  Runs_ = std::make_unique<TDxfRuns>(Parts_.Commands, Parts_.Dxf, Parts_.Form, Parts_.Wood, calculation,
                                     Parts_.Dialog, Parts_.Session);
  // Set last, since the drawing belongs to the runs made just above.
  Engine_->Drawing = &Runs_->Drawing();
}

void TOutputPipeline::TakeRebuild(const TCabinetLayout& layout) {
  // The layout's line boring becomes the writer's standing values, which EmitGroupParts saves and
  // puts back around each project cabinet.
  SetLineBoring(Parts_.Dxf, layout.LineBoring);
  Parts_.Commands.CalcDoorMidCounts();
}

}  // namespace trevona
