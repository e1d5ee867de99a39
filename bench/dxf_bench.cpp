// The DXF export of one cabinet: 150 part files (outline, dados, holes,
// label) with their parts-list lines, written through DXF1, against the same
// bytes written to the same paths with plain streams.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cnc/DXF.h"
#include "cnc/DXFForm.h"
#include "platform/NumberText.h"

namespace {

using namespace trevona;
namespace fs = std::filesystem;

constexpr int kParts = 150;
// Materials are used in turn by i % 5, so part 7 gets "MDF-0.5".
const char* const kMaterials[] = {"Birch Ply-0.75", "Oak-0.75", "MDF-0.5", "Maple-0.75", "Birch Ply-0.25"};

fs::path BenchFolder() {
  // The folder name is built once per process from the pid, so concurrent runs write to separate
  // folders.
  static const fs::path folder = fs::temp_directory_path() / ("trevona_dxf_bench_" + std::to_string(::getpid()));
  return folder;
}

// One part: its material, size and whether it is a reverse-side copy.
struct TBenchPart {
  std::string Name;
  std::string Material;
  bool Flip;
  TWoodDims Dims;
};

std::vector<TBenchPart> CabinetParts() {
  std::vector<TBenchPart> parts;
  for (int i = 0; i < kParts; ++i) {
    TBenchPart p;
    p.Material = kMaterials[i % 5];
    // Every tenth part (i = 9, 19, ... 149) is a reverse copy, 15 of the 150.
    p.Flip = i % 10 == 9;  // the two-faced parts' reverse copies
    // The width takes 17 steps of 1.25: i = 0 gives 3, i = 16 gives 23, and i = 17 starts again at
    // 3.
    p.Dims.Width = 3 + (i % 17) * 1.25;
    // The length is rounded to float and then widened. For example, 10.7 keeps float precision
    // rather than double precision.
    p.Dims.Length = static_cast<double>(static_cast<float>(10.7 + i * 0.3));
    p.Dims.Depth = 0.75;
    // The stock text is the material up to its hyphen plus "-3/4", so "Birch Ply-0.75" becomes
    // "Birch Ply-3/4".
    p.Dims.TextStock = p.Material.substr(0, p.Material.find('-')) + "-3/4";
    p.Name = "Part" + std::to_string(i) + "-" + p.Dims.TextStock + "-A1";
    // Slashes and dots become hyphens, so "Part0-Birch Ply-3/4-A1" becomes "Part0-Birch
    // Ply-3-4-A1".
    for (char& c : p.Name)
      if (c == '/' || c == '.') c = '-';
    parts.push_back(std::move(p));
  }
  return parts;
}

// What an emitter draws: outline, four dados, ten holes, the label.
void DrawPart(TDXF& dxf, TDXFForm& form, const TBenchPart& part) {
  form.DrawOutline();
  const double L = part.Dims.Length, W = part.Dims.Width;
  for (int d = 0; d < 4; ++d) {
    // Dados sit at the fifths of the length. With L = 10 they are at x = 2, 4, 6 and 8.
    const double x = L * (d + 1) / 5;
    dxf.WritePolyline("Dado", "0", "0", "0", "-0.375");
    // Each dado is 0.8125 wide, centred on x, and runs 0.1875 past both long edges.
    dxf.WriteVertex("Dado", FloatText(x - 0.40625), "-0.1875", "0");
    dxf.WriteVertex("Dado", FloatText(x + 0.40625), "-0.1875", "0");
    dxf.WriteVertex("Dado", FloatText(x + 0.40625), FloatText(W + 0.1875), "0");
    dxf.WriteVertex("Dado", FloatText(x - 0.40625), FloatText(W + 0.1875), "0");
    dxf.WriteSeqEnd("Dado");
  }
  for (int h = 0; h < 10; ++h)
    dxf.WriteCircle("Hole", FloatText(2 + h * 1.25), FloatText(dxf.HoleFront), "0", "-0.375",
                    FloatText(dxf.HoleRadius), "0", "0", "1");
  dxf.WriteText(part.Name, "1", FloatText(W / 2), "0", "1", FloatText(W / 2), "0", "1", "0");
  // Each part file is closed off with its section end and EOF before the next part file opens.
  dxf.WriteEndSec();
  dxf.WriteEof();
}

struct TRig {
  TDXF Dxf;
  TDXFForm Form;
  TCabinetRecord Cabinet{};
  TCabinetLayout Layout;
  std::uint8_t FaceFrame = 0;
  TWoodDims Current;
  std::vector<TBenchPart> Parts = CabinetParts();

  TRig() {
    SetDXF1Values(Dxf, BenchFolder());
    Dxf.Enable = true;
    Dxf.EnableText = true;
    // The writer keeps a pointer to Current, so each part's dimensions assigned in Export are what
    // it reads for that part.
    Dxf.WoodDims = &Current;
    Dxf.DXFName = "Base3Section.k3D";
    Dxf.DXFProject = "";
    Form.Attach(Cabinet, Layout, FaceFrame, Current, Dxf);
    Form.OutlineStep = {0.5, 0.25};
  }
  void Export() {
    for (const TBenchPart& p : Parts) {
      // All per-part state is set before OpenPartFile, so the file opens with this part's
      // dimensions, material and flip.
      Current = p.Dims;
      Dxf.DXFOut = p.Material;
      Dxf.Flip = p.Flip;
      Dxf.OpenPartFile(p.Name, "Carcass");
      DrawPart(Dxf, Form, p);
    }
    Dxf.FlushList();  // the run's end writes the parts list
  }
};

void BM_DxfExportOneCabinet(benchmark::State& state) {
  TRig rig;
  for (auto _ : state) {
    // Clearing the earlier output is not timed, so each timed export starts with no files.
    state.PauseTiming();
    rig.Dxf.ClearOutput();
    state.ResumeTiming();
    rig.Export();
  }
  // The error is raised if any write failed or the file count differs from kParts.
  if (rig.Dxf.WriteFailures != 0 || rig.Dxf.Files.PartFileCount != kParts) state.SkipWithError("export incomplete");
  state.counters["files"] = rig.Dxf.Files.PartFileCount;
  rig.Dxf.ClearOutput();
  // A run of this benchmark alone leaves no folder behind either.
  fs::remove_all(BenchFolder());
}
BENCHMARK(BM_DxfExportOneCabinet)->Unit(benchmark::kMillisecond);

// The same files and list, captured once from an export, written plainly.
void BM_RawWriteOneCabinet(benchmark::State& state) {
  struct TFile {
    fs::path Path;
    std::string Bytes;
  };
  std::vector<TFile> files;
  std::vector<fs::path> folders;
  std::vector<std::string> listLines;
  fs::path listPath;
  {
    // The rig is scoped so that one export is captured and its writer is destroyed before any
    // timing starts.
    TRig rig;
    rig.Dxf.ClearOutput();
    rig.Export();
    rig.Dxf.WriteFailures += 0;
    for (const std::string& f : rig.Dxf.Files.FileList) {
      std::ifstream in(f, std::ios::binary);
      files.push_back({f, std::string(std::istreambuf_iterator<char>(in), {})});
    }
    for (const std::string& f : rig.Dxf.Files.FolderList)
      if (std::find(folders.begin(), folders.end(), fs::path(f)) == folders.end()) folders.emplace_back(f);
    listPath = rig.Dxf.PartsListPath();
    std::ifstream in(listPath, std::ios::binary);
    // The newline that getline strips is put back, so each line is written back byte for byte.
    for (std::string line; std::getline(in, line);) listLines.push_back(line + "\n");
    rig.Dxf.ClearOutput();
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Only the removal is untimed. Creating the folders and writing the files and list are timed.
    for (const fs::path& f : folders) fs::remove_all(f);
    fs::remove(listPath);
    state.ResumeTiming();
    for (const fs::path& f : folders) fs::create_directories(f);
    // Append mode starts on an empty list, because the untimed step deleted the list file.
    std::ofstream list(listPath, std::ios::binary | std::ios::app);
    for (std::size_t i = 0; i < files.size(); ++i) {
      std::ofstream out(files[i].Path, std::ios::binary | std::ios::trunc);
      out.write(files[i].Bytes.data(), static_cast<std::streamsize>(files[i].Bytes.size()));
      // The i-th list line is written together with the i-th captured file.
      list.write(listLines[i].data(), static_cast<std::streamsize>(listLines[i].size()));
    }
  }
  state.counters["files"] = static_cast<double>(files.size());
  fs::remove_all(BenchFolder());
}
BENCHMARK(BM_RawWriteOneCabinet)->Unit(benchmark::kMillisecond);

}  // namespace
