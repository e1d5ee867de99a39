#pragma once
// The output pipeline, put together in one place: the cut-list commands feed
// the project cut engine, the engine feeds the project calculation, the DXF
// runs drive the calculation, and the engine draws its part files on the
// runs' drawing. The main window, the test fixtures, the fuzz targets and the
// benchmarks all build their output through it; the clocks, boxes and
// progress they hang on the parts stay theirs.
#include <functional>
#include <memory>

namespace trevona {

class IProjectCutEngine;
class TCabinetSession;
class TCut;
class TCutListCommands;
class TDXF;
class TDXFForm;
class TDxfRuns;
class TProjectCalculation;
class TProjectCutEngine;
class TProjectSession;
class TWood;
class TXiDialog;
struct TCabinetLayout;
struct TShopRecord;

// What the pipeline runs on; all of it is the caller's and outlives it.
struct TOutputParts {
  TCutListCommands& Commands;
  TWood& Wood;
  TCut& Cut;
  TDXF& Dxf;
  TDXFForm& Form;
  TXiDialog& Dialog;
  TCabinetSession& Session;
};

class TOutputPipeline {
 public:
  // Makes the calculation on the engine and returns it; the caller owns it
  // (the main window keeps its run-mode flags across engine changes).
  using TMakeCalculation = std::function<TProjectCalculation&(IProjectCutEngine&)>;

  // The calculation is the pipeline's own, on `projects` and `shop`.
  TOutputPipeline(const TOutputParts& parts, TProjectSession& projects, const TShopRecord& shop);
  // The calculation is the one `makeCalculation` makes on the engine.
  TOutputPipeline(const TOutputParts& parts, const TMakeCalculation& makeCalculation);
  ~TOutputPipeline();
  TOutputPipeline(const TOutputPipeline&) = delete;
  TOutputPipeline& operator=(const TOutputPipeline&) = delete;

  TProjectCutEngine& Engine() { return *Engine_; }
  TProjectCalculation& Calculation() { return *Calculation_; }
  TDxfRuns& Runs() { return *Runs_; }

  // What a rebuild of the cabinet hands the output: the line-boring values
  // to the DXF writer, the doors' mid-member counts to the cut list.
  void TakeRebuild(const TCabinetLayout& layout);

 private:
  void Build();
  void Connect(TProjectCalculation& calculation);

  TOutputParts Parts_;
  // Made in this order, gone in the reverse one: the runs read the
  // calculation, the calculation reads the engine.
  std::unique_ptr<TProjectCutEngine> Engine_;
  std::unique_ptr<TProjectCalculation> OwnCalculation_;
  TProjectCalculation* Calculation_ = nullptr;
  std::unique_ptr<TDxfRuns> Runs_;
};

}  // namespace trevona
