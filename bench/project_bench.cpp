// The project-wide part-name cut list and DXF run of a 50-cabinet project of
// three-section cabinets with drawers and doors, through the same session,
// project slots and cut-list engine as the program.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "SampleCabinets.h"
#include "cnc/DXF.h"
#include "cnc/DXFForm.h"
#include "core/CabinetSession.h"
#include "core/WoodForm.h"
#include "core/XiDialog.h"
#include "cutlist/Cut.h"
#include "cutlist/CutListCommands.h"
#include "cutlist/Wood.h"
#include "model/CabinetModel.h"
#include "platform/scene/Scene.h"
#include "projects/ProjectCutEngine.h"
#include "projects/ProjectCutList.h"
#include "projects/ProjectDxfRuns.h"
#include "projects/ProjectSession.h"

namespace {

using namespace trevona;
namespace fs = std::filesystem;

// Answers every box with its first button and keeps nothing.
class TQuietBoxes : public IMessagePresenter {
 public:
  TBoxButton ShowBox(const TMessageBoxLayout& box) override {
    return box.Buttons.empty() ? TBoxButton::None : box.Buttons.front().Button;
  }
  void ShowStandardMessage(const std::string&) override {}
};

struct TProjectBench {
  fs::path Root = fs::temp_directory_path() / ("trevona_project_bench_" + std::to_string(::getpid()));
  TQuietBoxes Boxes;
  TFraction Fraction1;
  TXiDialog Dialog;
  TDesktopRecord Desktop{};
  TUnitActions Units;
  TWoodForm WoodForm;
  std::unique_ptr<TCabinetSession> Session;
  TShopRecord Shop{};
  std::unique_ptr<TProjectSession> Projects;
  scene::TScene Scene;
  std::unique_ptr<TCabinetModel> Model;
  TWood Wood1;
  TCut Cut1;
  TDXF Dxf;
  TDXFForm Form;
  TMaterialBook Book;
  std::unique_ptr<TCutListCommands> Commands;
  std::unique_ptr<TProjectCutEngine> Engine;
  std::unique_ptr<TProjectCalculation> Calc;
  std::unique_ptr<TDxfRuns> Runs;

  TProjectBench() {
    fs::remove_all(Root);
    fs::copy(TREVONA_TEST_DATA, Root, fs::copy_options::recursive);
    Dialog.SetPresenter(&Boxes);
    Session = std::make_unique<TCabinetSession>(Fraction1, Dialog, Desktop, Units, WoodForm);
    Session->StandardMessages = &Boxes;
    Session->FormCreate(Root);
    Session->FormShow();
    Projects = std::make_unique<TProjectSession>(*Session, Dialog, WoodForm, Shop);
    Model = std::make_unique<TCabinetModel>(Scene.Root(), Session->CurrentCabinet, Session->State());
    Session->Services.RebuildCabinetModel = [this] { Model->Rebuild(); };
    Model->Rebuild();
    Wood1.Fraction = &Fraction1;
    SetDXF1Values(Dxf, Root);
    Commands = std::make_unique<TCutListCommands>(Wood1, Cut1, Fraction1, Session->CurrentCabinet, Model->Layout(),
                                                  Model->Scene());
    Commands->Report.Materials = &Book;
    Engine = std::make_unique<TProjectCutEngine>(*Commands, Wood1, Cut1, &Dxf);
    Calc = std::make_unique<TProjectCalculation>(*Projects, *Session, Dialog, *Engine, Shop);
    Runs = std::make_unique<TDxfRuns>(*Commands, Dxf, Form, Wood1, *Calc, Dialog, *Session);
    Engine->Drawing = &Runs->Drawing();

    TProjectRecord& p = Projects->Project();
    p.CabinetCount = 50;
    for (int i = 0; i < 50; ++i) {
      TCabinetRecord c = bench::ThreeSections();
      c.dims[1] = 48 + (i % 5) * 6;
      c.FileName.Set("Cab" + std::to_string(i + 1) + ".k3D");
      CopyCabinetToSlot(c, p, i, TSlotCopy::All);
    }
    Projects->FillCabinetList();
  }
  ~TProjectBench() { fs::remove_all(Root); }
};

TProjectBench& Bench() {
  static TProjectBench bench;
  return bench;
}

void BM_ProjectCutList50(benchmark::State& state) {
  TProjectBench& b = Bench();
  b.Calc->DxfEnable = false;
  b.Calc->CutGroupFlags = {1, 1, 1, 1, 0};
  b.Calc->ReportMode = {};
  b.Calc->ProjectListMode = 1;
  b.Engine->SetDxfEnable(false);
  for (auto _ : state) {
    if (!b.Calc->CalculateProject()) state.SkipWithError("the project was refused");
    benchmark::DoNotOptimize(b.Calc->Cut1.List.data());
  }
  state.counters["rows"] = b.Wood1.PartCount;
  state.counters["lines"] = static_cast<double>(b.Calc->Cut1.List.size());
}
BENCHMARK(BM_ProjectCutList50)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ProjectDxfRun50(benchmark::State& state) {
  TProjectBench& b = Bench();
  b.Calc->DxfEnable = true;
  b.Calc->CutGroupFlags = {1, 1, 1, 1, 0};
  b.Calc->ReportMode = {};
  b.Calc->ProjectListMode = 1;
  for (auto _ : state) {
    b.Engine->SetDxfEnable(true);
    b.Engine->ClearDxfOutput();
    b.Engine->SetDxfProject("Bench.kpJ");
    if (!b.Calc->CalculateProject()) state.SkipWithError("the project was refused");
  }
  state.counters["files"] = static_cast<double>(b.Dxf.FileList.size());
  b.Engine->SetDxfEnable(true);
  b.Engine->ClearDxfOutput();
  b.Engine->SetDxfEnable(false);
}
BENCHMARK(BM_ProjectDxfRun50)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
