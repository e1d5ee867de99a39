// The project-wide part-name cut list, DXF run and Quick Save of a 50-cabinet
// project of three-section cabinets with drawers and doors, through the same
// session, project slots and cut-list engine as the program.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <filesystem>
#include <memory>

#include "support/DataCopy.h"
#include "support/OutputRig.h"
#include "support/SampleCabinets.h"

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

// The program's session, projects and output, as the tests rig them.
struct TProjectBench : test::TProjectRig, test::TOutputRig {
  fs::path Root = fs::temp_directory_path() / ("trevona_project_bench_" + std::to_string(::getpid()));
  TQuietBoxes Boxes;

  TProjectBench() {
    fs::remove_all(Root);
    trevona::test::CopyDefaultData(Root);
    Dialog.SetPresenter(&Boxes);
    Session.StandardMessages = &Boxes;
    Session.FormCreate(Root);
    Session.FormShow();
    MakeModel(Session, true);  // each rebuild hands the output its values, as the window's does
    Model->Rebuild();
    Connect(*this, Root);

    TProjectRecord& p = Projects.Project();
    p.CabinetCount = 50;
    for (int i = 0; i < 50; ++i) {
      TCabinetRecord c = test::ThreeSectionsWhole();  // passes the project's size check
      c.dims[Dim::CabinetWidth] = 48 + (i % 5) * 6;
      c.FileName.Set("Cab" + std::to_string(i + 1) + ".k3D");
      CopyCabinetToSlot(c, p, i, TSlotCopy::All);
    }
    Projects.FillCabinetList();
  }
  ~TProjectBench() { fs::remove_all(Root); }

  // The project's part-name list of every group, its part files on or off.
  void PartNameList(bool dxf) {
    Calc->DxfEnable = dxf;
    Calc->CutGroupFlags = {1, 1, 1, 1, 0};
    Calc->ReportMode = {};
    Calc->ProjectListMode = 1;
  }
  // Counts the last run's files and leaves the output folder empty for the
  // next benchmark.
  void EndDxfRuns(benchmark::State& state) {
    state.counters["files"] = static_cast<double>(Dxf.Files.FileList.size());
    Engine->SetDxfEnable(true);
    Engine->ClearDxfOutput();
    Engine->SetDxfEnable(false);
  }
};

TProjectBench& Bench() {
  static TProjectBench bench;
  return bench;
}

void BM_ProjectCutList50(benchmark::State& state) {
  TProjectBench& b = Bench();
  b.PartNameList(false);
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
  b.PartNameList(true);
  // As the project's cut-list clock runs it.
  for (auto _ : state) {
    b.Engine->SetDxfEnable(true);
    b.Engine->StartDxfRun();
    b.Engine->SetDxfProject("Bench.kpJ");
    if (!b.Calc->CalculateProject()) state.SkipWithError("the project was refused");
  }
  b.EndDxfRuns(state);
}
BENCHMARK(BM_ProjectDxfRun50)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same run after a clearing of the last run's output (the first run of
// a session, or one after the output was cleared): every file is new. The
// clearing is not timed.
void BM_ProjectDxfRunCleared50(benchmark::State& state) {
  TProjectBench& b = Bench();
  b.PartNameList(true);
  for (auto _ : state) {
    state.PauseTiming();
    b.Engine->SetDxfEnable(true);
    b.Engine->ClearDxfOutput();
    state.ResumeTiming();
    b.Engine->SetDxfProject("Bench.kpJ");
    if (!b.Calc->CalculateProject()) state.SkipWithError("the project was refused");
  }
  b.EndDxfRuns(state);
}
BENCHMARK(BM_ProjectDxfRunCleared50)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Quick Save of the project: its record written whole and flushed to the
// disk, as every save of a user's record is.
void BM_ProjectSave50(benchmark::State& state) {
  TProjectBench& b = Bench();
  b.Projects.SaveJob.FileName = "Bench.kpJ";
  const fs::path file = b.Projects.ProjectPath();
  for (auto _ : state) b.Projects.QuickJobSaveClick();
  std::error_code ec;
  if (fs::file_size(file, ec) == 0 || ec) state.SkipWithError("the project was not saved");
}
BENCHMARK(BM_ProjectSave50)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Beside the run above: the same files and parts list, captured once from
// a run, deleted and written anew with plain calls and nothing computed.
void BM_ProjectRawFiles50(benchmark::State& state) {
  TProjectBench& b = Bench();
  b.PartNameList(true);
  b.Engine->SetDxfEnable(true);
  b.Engine->ClearDxfOutput();
  b.Engine->SetDxfProject("Bench.kpJ");
  if (!b.Calc->CalculateProject()) state.SkipWithError("the project was refused");
  struct TFile {
    std::string Path, Bytes;
  };
  std::vector<TFile> files;
  for (const std::string& f : b.Dxf.Files.FileList) {
    std::ifstream in(f, std::ios::binary);
    files.push_back({f, std::string(std::istreambuf_iterator<char>(in), {})});
  }
  std::vector<std::string> folders;
  for (const std::string& f : b.Dxf.Files.FolderList)
    if (std::find(folders.begin(), folders.end(), f) == folders.end()) folders.push_back(f);
  const std::string list = b.Dxf.PartsListPath().string();
  std::string listBytes;
  {
    std::ifstream in(list, std::ios::binary);
    listBytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (auto _ : state) {
    for (const TFile& f : files) ::unlink(f.Path.c_str());
    for (const std::string& f : folders) ::rmdir(f.c_str());
    ::unlink(list.c_str());
    for (const std::string& f : folders) ::mkdir(f.c_str(), 0777);
    for (const TFile& f : files) {
      const int fd = ::open(f.Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      if (fd < 0 || ::write(fd, f.Bytes.data(), f.Bytes.size()) != static_cast<ssize_t>(f.Bytes.size()))
        state.SkipWithError("a file was not written");
      if (fd >= 0) ::close(fd);
    }
    const int fd = ::open(list.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (::write(fd, listBytes.data(), listBytes.size()) < 0) state.SkipWithError("the list was not written");
      ::close(fd);
    }
  }
  state.counters["files"] = static_cast<double>(files.size());
  b.Engine->ClearDxfOutput();
  b.Engine->SetDxfEnable(false);
}
BENCHMARK(BM_ProjectRawFiles50)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
