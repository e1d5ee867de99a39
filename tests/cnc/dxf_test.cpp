// Part files, the parts list, the writers' switches and the clearing of a run.
#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <utility>

#include "CncFixture.h"
#include "cnc/DXFForm.h"
#include "cnc/DxfRunFiles.h"
#include "support/KilledRun.h"
#include "support/PlantedLinks.h"
#include "support/Unprivileged.h"

namespace trevona::test {
namespace {

// Opens, writes a minimal drawing and closes one part file; `meanwhile`
// runs after the file is opened (its folder checked) and before it is written.
void WritePart(TDXF& dxf, const std::string& name, const std::function<void()>& meanwhile = {}) {
  dxf.OpenPartFile(name, "Carcass");
  if (meanwhile) meanwhile();
  dxf.WriteSection("ENTITIES");
  dxf.WritePolyline("CutOut", "0", "0", "0", "-0.75");
  dxf.WriteVertex("CutOut", "0", "0", "0");
  dxf.WriteVertex("CutOut", "10", "0", "0");
  dxf.WriteVertex("CutOut", "10", "5", "0");
  dxf.WriteSeqEnd("CutOut");
  dxf.WriteEndSec();
  dxf.WriteEof();
}

// One part file whose drawing is the text `label`: runs tell their drawings
// apart by it.
void WriteLabelled(TDXF& dxf, const std::string& name, const std::string& label) {
  dxf.OpenPartFile(name, "Carcass");
  dxf.WriteSection("ENTITIES");
  dxf.WriteText(label, "1", "1", "0", "1", "1", "0", "0.5", "0");
  dxf.WriteEndSec();
  dxf.WriteEof();
}

using DxfFiles = TempDataFolder;

struct OpenCase {
  const char* label;
  const char* dataFolder;  // below the test root
  const char* material;    // DXFOut
  bool flip;
  bool enable;
  const char* file;        // expected, relative to the output folder; "" for none
  bool nested;             // in NestPath
  bool nestFolder;         // in NestFolder
};

class OpenPartFileTable : public DxfFiles, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenPartFileTable, FileListLineAndNesting) {
  const OpenCase& c = GetParam();
  Dxf.FilePath = Root / c.dataFolder;
  Dxf.DXFOut = c.material;
  Dxf.Flip = c.flip;
  Dxf.Enable = c.enable;
  Part = {12, 30, 0.75, "Stock-3/4", 0};
  Dxf.DXFName = "Base1.k3D";
  Dxf.DXFProject = "";

  const bool opened = Dxf.OpenPartFile("Part-A1", "Carcass");
  Dxf.WriteSection("ENTITIES");
  Dxf.WriteEndSec();
  Dxf.WriteEof();
  Dxf.FlushList();

  const fs::path out = Dxf.OutputFolder();
  EXPECT_TRUE(fs::is_directory(out)) << "the output folder is made on every call";
  EXPECT_FALSE(Dxf.Flip);
  EXPECT_EQ(opened, c.enable);
  if (!c.enable) {
    EXPECT_EQ(FilesBelow(out), std::vector<std::string>{});
    EXPECT_EQ(Dxf.Files.PartFileCount, 0);
    EXPECT_TRUE(Dxf.Files.FileList.empty());
    return;
  }
  const fs::path file = out / c.file;
  EXPECT_TRUE(fs::is_regular_file(file)) << file;
  EXPECT_EQ(Dxf.Files.FileList, std::vector<std::string>{file.string()});
  EXPECT_EQ(Dxf.Files.FolderList, std::vector<std::string>{file.parent_path().string()});
  EXPECT_EQ(Dxf.Files.ReverseList.size(), c.flip ? 1u : 0u);
  EXPECT_EQ(Dxf.NestPath, c.nested ? std::vector<std::string>{file.string()} : std::vector<std::string>{});
  EXPECT_EQ(Dxf.NestFolder, c.nestFolder ? std::vector<std::string>{c.material} : std::vector<std::string>{});
  EXPECT_EQ(Dxf.Files.PartFileCount, 1);
  // The stock is the material folder's name, a reverse copy's included.
  std::string stock = file.parent_path().filename().string();
  if (c.flip) stock.resize(stock.size() - 4);
  EXPECT_EQ(ReadBytes(Dxf.PartsListPath()), "Part-A1.dxf,12,30,0.75," + stock + ",A1,Base1.k3D,\r\n");
  EXPECT_EQ(Dxf.WriteFailures, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenPartFileTable,
    ::testing::Values(
        OpenCase{"SolidWood", "Data", "Oak-0.75", false, true, "Oak-0.75/Part-A1.dxf", false, false},
        OpenCase{"SheetGoods", "Data", "Birch Ply-0.75", false, true, "Birch Ply-0.75/Part-A1.dxf", true, true},
        OpenCase{"MdfAnyCase", "Data", "mDf-0.625", false, true, "mDf-0.625/Part-A1.dxf", true, true},
        OpenCase{"ReverseCopy", "Data", "Birch Ply-0.75", true, true, "Birch Ply-0.75-Rev/Part-A1.dxf", false, false},
        OpenCase{"EnableOff", "Data", "Birch Ply-0.75", true, false, "", false, false},
        // The data folder's own name decides nothing: "ply" in "Supply"
        // nests no solid wood, "Rev" keeps no sheet part from the nesting.
        OpenCase{"SupplySolid", "Supply", "Oak-0.75", false, true, "Oak-0.75/Part-A1.dxf", false, false},
        OpenCase{"SupplyRevSolid", "Supply Rev", "Oak-0.75", false, true, "Oak-0.75/Part-A1.dxf", false, false},
        OpenCase{"SupplyRevSheet", "Supply Rev", "MDF-0.625", false, true, "MDF-0.625/Part-A1.dxf", true, true},
        OpenCase{"Revisions", "Revisions", "Birch Ply-0.75", false, true, "Birch Ply-0.75/Part-A1.dxf", true, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DxfFiles, ListLineOfTopRailMatchesGolden) {
  Data = Root / "C" / "Data";
  Dxf.FilePath = Data;
  Dxf.Enable = true;
  Dxf.DXFOut = "Oak-0.75";
  Dxf.DXFName = "Base1.k3D";
  Dxf.DXFProject = "";
  // Sizes come from single-precision scene cubes, widened unchanged; the
  // list writes them as they were stored (1.7).
  Part = {static_cast<double>(1.7f), 30.5, 0.75, "Oak-3/4", 0};
  WritePart(Dxf, "TopRail-Oak-0-75-A1");
  Dxf.FlushList();
  EXPECT_TRUE(fs::is_regular_file(Data / "DXFFolder" / "Oak-0.75" / "TopRail-Oak-0-75-A1.dxf"));
  EXPECT_EQ(ReadBytes(Dxf.PartsListPath()), ReadBytes(GoldenPath("DXFParts.txt")));
}

TEST_F(DxfFiles, SheetFolderEntersNestFolderOnceAndEveryPartIsListed) {
  Dxf.Enable = true;
  Dxf.DXFOut = "Birch Ply-0.75";
  WritePart(Dxf, "Bottom-A1");
  Dxf.Flip = true;
  WritePart(Dxf, "Bottom-A1");
  WritePart(Dxf, "ShelfA-A1");
  Dxf.DXFOut = "Oak-0.75";
  WritePart(Dxf, "TopRail-A1");
  Dxf.FlushList();
  EXPECT_EQ(Dxf.NestFolder, std::vector<std::string>{"Birch Ply-0.75"});
  EXPECT_EQ(Dxf.NestPath.size(), 2u);
  EXPECT_EQ(Dxf.Files.ReverseList.size(), 1u);
  EXPECT_EQ(Dxf.Files.PartFileCount, 4);
  const auto lines = Items(ReadBytes(Dxf.PartsListPath()));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(GetField(lines[1], 0, ','), "Bottom-A1.dxf");
  EXPECT_EQ(GetField(lines[3], 0, ','), "TopRail-A1.dxf");
  EXPECT_EQ(FilesBelow(Dxf.OutputFolder()),
            (std::vector<std::string>{"Birch Ply-0.75-Rev/", "Birch Ply-0.75-Rev/Bottom-A1.dxf", "Birch Ply-0.75/",
                                      "Birch Ply-0.75/Bottom-A1.dxf", "Birch Ply-0.75/ShelfA-A1.dxf", "DXFParts.txt",
                                      "Oak-0.75/", "Oak-0.75/TopRail-A1.dxf"}));
}

TEST_F(DxfFiles, FolderFromAnEarlierRunIsNestedWithItsFirstSheetPart) {
  // A folder the previous program run left, holding a file of someone else's
  // that the clearing keeps.
  const fs::path old = Data / "DXFFolder" / "Birch Ply-0.75";
  fs::create_directories(old);
  std::ofstream(old / "foreign.txt") << "x";
  Dxf.Enable = true;
  Dxf.ClearOutput();
  Dxf.DXFOut = "Birch Ply-0.75";
  WritePart(Dxf, "Bottom-A1");
  WritePart(Dxf, "Back-A1");
  EXPECT_EQ(Dxf.NestFolder, std::vector<std::string>{"Birch Ply-0.75"});
  // And again after a clearing that kept the folder for the foreign file.
  Dxf.ClearOutput();
  EXPECT_TRUE(fs::exists(old / "foreign.txt"));
  EXPECT_TRUE(Dxf.NestFolder.empty());
  WritePart(Dxf, "Bottom-A1");
  EXPECT_EQ(Dxf.NestFolder, std::vector<std::string>{"Birch Ply-0.75"});
}

// After a clearing the run's part files are written under their own names;
// a file of that name the clearing kept (an earlier program run's) or that
// this run already wrote is replaced whole, and a folder removed meanwhile is
// made again. No temporary file is left.
TEST_F(DxfFiles, PartFilesAfterAClearingReplaceWhatIsThereWhole) {
  const fs::path folder = Data / "DXFFolder" / "Oak-0.75";
  fs::create_directories(folder);
  std::ofstream(folder / "Old-A1.dxf") << std::string(50000, 'x');
  Dxf.Enable = true;
  Dxf.ClearOutput();
  Dxf.DXFOut = "Oak-0.75";
  WritePart(Dxf, "Old-A1");
  WritePart(Dxf, "New-A1");
  const std::string drawing = ReadBytes(folder / "New-A1.dxf");
  ASSERT_NE(drawing.find("EOF"), std::string::npos);
  EXPECT_EQ(ReadBytes(folder / "Old-A1.dxf"), drawing);
  WritePart(Dxf, "New-A1");
  Dxf.EndRun();
  EXPECT_EQ(ReadBytes(folder / "New-A1.dxf"), drawing);
  EXPECT_EQ(FilesBelow(Dxf.OutputFolder()),
            (std::vector<std::string>{"DXFParts.txt", "Oak-0.75/", "Oak-0.75/New-A1.dxf", "Oak-0.75/Old-A1.dxf"}));
  fs::remove_all(Dxf.OutputFolder());
  WritePart(Dxf, "Gone-A1");
  Dxf.FlushList();
  EXPECT_EQ(ReadBytes(folder / "Gone-A1.dxf"), drawing);
  EXPECT_EQ(Items(ReadBytes(Dxf.PartsListPath())).size(), 4u);
  EXPECT_EQ(Dxf.WriteFailures, 0);
}

// The files a run set out to make that are not on disk at its end: none
// when the output folder went before the run's first file was in place (it
// is made again), the ones written before it went, and one a folder stands
// in place of.
TEST_F(DxfFiles, TheFilesARunLostAreNamedInItsOrder) {
  const fs::path out = Dxf.OutputFolder(), oak = out / "Oak-0.75";
  const auto gone = [&] { fs::remove_all(out); };
  struct Case {
    const char* what;
    std::function<void()> first, third;  // between the open and the write of part A, of part C
    std::vector<std::string> missing;
  };
  const Case cases[] = {
      {"the folder removed at the first write", gone, {}, {}},
      {"the folder removed at the part files", {}, gone, {"A-A1.dxf", "B-A1.dxf"}},
      {"a folder at a part file's name", {}, [&] { fs::create_directories(oak / "C-A1.dxf"); }, {"C-A1.dxf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dxf.Enable = true;
    Dxf.ClearOutput();
    fs::remove_all(out);
    Dxf.DXFOut = "Oak-0.75";
    WritePart(Dxf, "A-A1", c.first);
    WritePart(Dxf, "B-A1");
    WritePart(Dxf, "C-A1", c.third);
    Dxf.EndRun();
    std::vector<std::string> missing;
    for (const std::string& name : c.missing) missing.push_back((oak / name).string());
    EXPECT_EQ(Dxf.FilesNotWritten(), missing);
  }
}

// A run makes its part files under their own names, each named in the
// run's record first. One that did not end (the program killed) leaves its
// record, and the next run's start, or the program's, removes the files it
// names, the half-written one among them. Nothing else goes: a file of the
// user's stays, and a name that leads outside the output folder is not
// followed.
TEST_F(DxfFiles, ARunThatDidNotEndIsClearedAtTheNextStart) {
  const fs::path out = Dxf.OutputFolder(), oak = out / "Oak-0.75";
  std::ofstream(Root / "precious.txt") << "keep";
  // The record is given room ahead on the disk where it can be; where that
  // is refused (here by a limit on file size) it is written line by line.
  for (const auto& [programStart, roomRefused] : {std::pair{false, false}, {true, false}, {false, true}}) {
    SCOPED_TRACE(std::string(programStart ? "at the program's start" : "at the next run's start") +
                 (roomRefused ? ", no room ahead for the record" : ""));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (roomRefused) {
        // The limit's signal is the program's own to catch.
        const rlimit limit{16 << 10, 16 << 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      TDXF killed;
      killed.FilePath = Data;
      killed.WoodDims = &Part;
      killed.Enable = true;
      killed.StartRun();
      killed.DXFOut = "Oak-0.75";
      WritePart(killed, "A-A1");
      WritePart(killed, "B-A1");
      ::_exit(0);  // as a kill: the run never ends
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(RunRecords(out).size(), 1u);
    const fs::path record = RunRecords(out).front();
    // The record is given room ahead of its lines: the rest reads as zeros.
    std::string named = ReadBytes(record);
    named.erase(std::find(named.begin(), named.end(), '\0'), named.end());
    // The folder too, where the run made it: the first time.
    std::vector<std::string> entries = {"Oak-0.75/A-A1.dxf", "Oak-0.75/B-A1.dxf"};
    if (!fs::exists(out / "Oak-0.75" / "notes.txt")) entries.insert(entries.begin(), "Oak-0.75/");
    ASSERT_EQ(RecordedNames(named), entries);
    EXPECT_EQ(fs::file_size(record) > named.size(), !roomRefused);
    // The last file was still being written when the run stopped.
    fs::resize_file(oak / "B-A1.dxf", 40);
    std::ofstream(oak / "notes.txt") << "mine";
    // Names that lead out of the output folder, each with the identity of
    // the file they lead to.
    fs::create_directory_symlink(Root, out / "Elsewhere");
    RewriteRecord(record, named.substr(named.find('\n') + 1) + RecordedLine("Elsewhere/precious.txt", Root / "precious.txt") +
                              RecordedLine("../../precious.txt", Root / "precious.txt"));
    if (programStart) {
      RemoveUnfinishedRun(out);
    } else {
      Dxf.Enable = true;
      Dxf.StartRun();
      // A run that makes nothing holds the folder no longer once it ends:
      // the next round's run is another copy's.
      Dxf.EndRun();
    }
    fs::remove(out / "Elsewhere");
    EXPECT_EQ(FilesBelow(out), (std::vector<std::string>{"Oak-0.75/", "Oak-0.75/notes.txt"}));
    EXPECT_EQ(ReadBytes(Root / "precious.txt"), "keep");
  }
}

// Another copy of the program writing into the same output folder: a run
// of its own in the test's child process, left alive after it, or killed.
class DxfRunBeside : public DxfFiles {
 protected:
  // A run in a copy of its own: never destroyed, as the copy never ends.
  TDXF& OtherRun() {
    TDXF& run = *new TDXF;
    run.FilePath = Data;
    run.WoodDims = &Part;
    run.Enable = true;
    run.DXFOut = "Oak-0.75";
    return run;
  }
  void RunParts(TDXF& run, std::initializer_list<const char*> names, const std::string& label = "run") {
    run.StartRun();
    run.DXFOut = "Oak-0.75";
    for (const char* name : names) WriteLabelled(run, name, label);
  }
};

// While a copy's run lives, neither the program's start nor a run or a
// clearing of another copy removes what it wrote, its record included; once
// it is killed, the next start clears it all.
TEST_F(DxfRunBeside, AStartLeavesTheFilesOfARunThatStillLives) {
  const fs::path out = Dxf.OutputFolder();
  TLiveRun other([&] { RunParts(OtherRun(), {"A-A1", "B-A1"}); });
  ASSERT_TRUE(other.Ready());
  const std::vector<std::string> written = {"Oak-0.75/", "Oak-0.75/A-A1.dxf", "Oak-0.75/B-A1.dxf"};
  ASSERT_EQ(FilesBelow(out), written);
  RemoveUnfinishedRun(out);  // as the program's start does
  EXPECT_EQ(FilesBelow(out), written) << "the program's start";
  Dxf.Enable = true;
  RunParts(Dxf, {"C-A1"});
  Dxf.EndRun();
  Dxf.ClearOutput();
  EXPECT_EQ(FilesBelow(out), written) << "a run of this copy and its clearing";
  EXPECT_EQ(RunRecords(out).size(), 1u);
  other.Kill();
  RemoveUnfinishedRun(out);
  EXPECT_EQ(FilesBelow(out), std::vector<std::string>{}) << "the start after the kill";
  EXPECT_TRUE(RunRecords(out).empty());
}

// A run's end and its clearing remove its own record, never that of a run
// started since in the folder: killed, that run is cleared at the next start.
// (Another copy's run started while this one holds the folder is turned
// away and makes nothing, so the folder ends empty.)
TEST_F(DxfRunBeside, ARunsEndLeavesTheRecordOfARunStartedSince) {
  const fs::path out = Dxf.OutputFolder();
  Dxf.Enable = true;
  RunParts(Dxf, {"A-A1"});
  TLiveRun other([&] { RunParts(OtherRun(), {"B-A1", "C-A1"}); });
  ASSERT_TRUE(other.Ready());
  Dxf.EndRun();
  Dxf.ClearOutput();
  other.Kill();
  RemoveUnfinishedRun(out);
  EXPECT_EQ(FilesBelow(out), std::vector<std::string>{});
  EXPECT_TRUE(RunRecords(out).empty());
}

// A killed run whose parts list is partly on disk: the clearing takes the
// list with the part files it names.
TEST_F(DxfRunBeside, ClearingAKilledRunTakesItsPartsList) {
  const fs::path out = Dxf.OutputFolder();
  TLiveRun other([&] {
    TDXF& run = OtherRun();
    // Long lines: the list is written once this much waits.
    run.DXFProject = std::string(4000, 'P');
    RunParts(run, {"A-A1", "B-A1", "C-A1", "D-A1", "E-A1", "F-A1", "G-A1", "H-A1", "I-A1", "J-A1", "K-A1",
                   "L-A1", "M-A1", "N-A1", "O-A1", "P-A1", "Q-A1", "R-A1", "S-A1", "T-A1"});
  });
  ASSERT_TRUE(other.Ready());
  ASSERT_TRUE(fs::exists(Dxf.PartsListPath()));
  other.Kill();
  RemoveUnfinishedRun(out);
  EXPECT_EQ(FilesBelow(out), std::vector<std::string>{});
}

// A run in place of the last one, killed during it or after it: the next
// start and run leave the folder as a run into an emptied folder would.
TEST_F(DxfRunBeside, ARunAfterAKilledRunInPlaceLeavesOnlyItsOwnFiles) {
  const fs::path out = Dxf.OutputFolder();
  for (const bool ended : {false, true}) {
    SCOPED_TRACE(ended ? "killed after the second run" : "killed during the second run");
    TLiveRun other([&] {
      TDXF& run = OtherRun();
      RunParts(run, {"A-A1", "B-A1", "C-A1"}, "first");
      run.EndRun();
      // The project changed: B and C are no longer made.
      RunParts(run, {"A-A1", "D-A1"}, "second");
      if (ended) run.EndRun();
    });
    ASSERT_TRUE(other.Ready());
    other.Kill();
    RemoveUnfinishedRun(out);  // the next start
    Dxf.Enable = true;
    RunParts(Dxf, {"A-A1", "E-A1"}, "third");
    Dxf.EndRun();
    EXPECT_EQ(FilesBelow(out), (std::vector<std::string>{"DXFParts.txt", "Oak-0.75/", "Oak-0.75/A-A1.dxf",
                                                         "Oak-0.75/E-A1.dxf"}));
    EXPECT_NE(ReadBytes(out / "Oak-0.75" / "A-A1.dxf").find("third"), std::string::npos);
    Dxf.ClearOutput();
  }
}

// The folders a killed run made go with its files at the next start: every
// one it made, each where nothing of the user's is in it. A folder the
// user made stays, though the run wrote in it, and so does a link put at a
// folder's name, with the folder it leads to.
TEST_F(DxfRunBeside, AStartAfterAKilledRunRemovesTheFoldersItMade) {
  const fs::path out = Dxf.OutputFolder(), elsewhere = Root / "Elsewhere";
  fs::create_directories(out / "Walnut-0.75");
  fs::create_directories(elsewhere);
  TLiveRun other([&] {
    TDXF& run = OtherRun();
    run.StartRun();
    for (const char* material : {"Oak-0.75", "Birch ply-0.75", "MDF-0.5", "Maple-0.75", "Walnut-0.75"}) {
      run.DXFOut = material;
      WriteLabelled(run, "A-A1", "killed");
      run.Flip = true;
      WriteLabelled(run, "A-A1", "killed");
    }
    run.FlushList();
    // A write the kill cuts short leaves its temporary file.
    std::string tmp;
    const int fd = OpenTemporaryBeside((out / "Birch ply-0.75" / "B-A1.dxf").string(), tmp);
    if (fd >= 0) ::close(fd);
  });
  ASSERT_TRUE(other.Ready());
  other.Kill();
  std::ofstream(out / "Oak-0.75" / "notes.txt") << "mine";
  fs::remove_all(out / "MDF-0.5");
  fs::create_directory_symlink(elsewhere, out / "MDF-0.5");
  RemoveUnfinishedRun(out);  // as the program's start does
  EXPECT_TRUE(fs::is_symlink(out / "MDF-0.5"));
  EXPECT_TRUE(fs::is_directory(elsewhere));
  fs::remove(out / "MDF-0.5");
  EXPECT_EQ(FilesBelow(out), (std::vector<std::string>{"Oak-0.75/", "Oak-0.75/notes.txt", "Walnut-0.75/"}));
  EXPECT_TRUE(RunRecords(out).empty());
}

// A run in place of the last one after the project's materials changed,
// killed during it or after it, or ending: the next start and run leave
// the folder as a run into an emptied folder does, without the folders of
// the materials no longer used.
TEST_F(DxfRunBeside, ARunAfterAMaterialChangeLeavesNoFolderOfTheOldMaterials) {
  const fs::path out = Dxf.OutputFolder();
  const auto run = [](TDXF& dxf, std::initializer_list<const char*> materials, const std::string& label) {
    dxf.StartRun();
    for (const char* material : materials) {
      dxf.DXFOut = material;
      WriteLabelled(dxf, "A-A1", label);
    }
  };
  enum class End { KilledDuring, KilledAfter, InThisCopy };
  for (const End end : {End::KilledDuring, End::KilledAfter, End::InThisCopy}) {
    SCOPED_TRACE(end == End::KilledDuring  ? "killed during the second run"
                 : end == End::KilledAfter ? "killed after the second run"
                                           : "both runs in this copy");
    const auto firstTwo = [&](TDXF& dxf) {
      run(dxf, {"Oak-0.75", "Birch ply-0.75", "Cherry-0.75"}, "first");
      dxf.EndRun();
      // The project changed: Birch and Cherry are no longer used.
      run(dxf, {"Oak-0.75", "Maple-0.75", "MDF-0.5"}, "second");
      if (end != End::KilledDuring) dxf.EndRun();
    };
    if (end == End::InThisCopy) {
      Dxf.Enable = true;
      firstTwo(Dxf);
    } else {
      TLiveRun other([&] { firstTwo(OtherRun()); });
      ASSERT_TRUE(other.Ready());
      other.Kill();
      RemoveUnfinishedRun(out);  // the next start
      Dxf.Enable = true;
    }
    run(Dxf, {"Oak-0.75", "Maple-0.75"}, "third");
    Dxf.EndRun();
    EXPECT_EQ(FilesBelow(out), (std::vector<std::string>{"DXFParts.txt", "Maple-0.75/", "Maple-0.75/A-A1.dxf",
                                                         "Oak-0.75/", "Oak-0.75/A-A1.dxf"}));
    // The close: nothing the program made is left.
    Dxf.ClearOutput();
    EXPECT_EQ(FilesBelow(out), std::vector<std::string>{});
  }
}

// A killed run's record whose last line lost its line end (the disk filled,
// or the kill came as the line went in): what is left of the name may name a
// file or folder of the user's, which the next start leaves; the files of
// the whole lines go.
TEST_F(DxfRunBeside, AStartPassesOverARecordLineCutShort) {
  const fs::path out = Dxf.OutputFolder(), oak = out / "Oak-0.75";
  struct Case {
    const char* what;
    std::string cut;  // the record's last line, as it was left
  };
  const Case cases[] = {
      {"a file's name, at the record's end", "Oak-0.75/A"},
      {"a file's name, before the room given ahead", "Oak-0.75/A" + std::string(64, '\0')},
      {"a folder's name, at the record's end", "Maple-0.75/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TLiveRun other([&] { RunParts(OtherRun(), {"A-A1"}); });
    ASSERT_TRUE(other.Ready());
    other.Kill();
    ASSERT_EQ(RunRecords(out).size(), 1u);
    const fs::path record = RunRecords(out).front();
    fs::create_directories(out / "Maple-0.75");
    std::ofstream(oak / "A") << "mine";
    RewriteRecord(record, RecordedLine("Oak-0.75/A-A1.dxf", oak / "A-A1.dxf") + c.cut);
    RemoveUnfinishedRun(out);  // as the program's start does
    EXPECT_EQ(FilesBelow(out), (std::vector<std::string>{"Maple-0.75/", "Oak-0.75/", "Oak-0.75/A"}));
  }
}

// A file at the name of a run's record that no run of the program wrote
// there is neither obeyed nor removed, by the program's start or by a run's:
// a person's list of files at the name an earlier version gave its record,
// or at the name of a record of a program that ended, a record copied from
// another file (its first line ties it to that file, not to this one), and
// an empty one. Every file it names stays, and so does it.
TEST_F(DxfRunBeside, AFileAtARunRecordsNameTheProgramDidNotWriteIsNeitherObeyedNorRemoved) {
  const fs::path out = Dxf.OutputFolder();
  fs::create_directories(out / "Templates");
  std::ofstream(out / "MyNotes.txt") << "glue the backs";
  const std::string door = "0\r\nSECTION\r\n2\r\nENTITIES\r\n999\r\nthe shop's door\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
  std::ofstream(out / "Templates" / "Door.dxf", std::ios::binary) << door;
  // The first line of a run's record, as a killed run left it.
  std::string copied;
  {
    TLiveRun other([&] { RunParts(OtherRun(), {"A-A1"}); });
    ASSERT_TRUE(other.Ready());
    other.Kill();
    ASSERT_EQ(RunRecords(out).size(), 1u);
    const std::string record = ReadBytes(RunRecords(out).front());
    copied = record.substr(0, record.find('\n') + 1);
    RemoveUnfinishedRun(out);
  }
  const std::string list = "MyNotes.txt\nTemplates/Door.dxf\nTemplates/\n";
  struct Case {
    const char* what;
    std::string name, text;
  };
  // No process runs with the id past the largest one the system gives.
  const Case cases[] = {
      {"a person's list at an earlier version's name", kUnfinishedRunRecord, list},
      {"a person's list at the name of an ended program's record", std::string(kUnfinishedRunRecord) + "-4194305-9-0",
       list},
      {"a run's record copied from another file", std::string(kUnfinishedRunRecord) + "-4194305-9-1",
       copied + RecordedLine("MyNotes.txt", out / "MyNotes.txt") +
           RecordedLine("Templates/Door.dxf", out / "Templates" / "Door.dxf")},
      {"an empty file", std::string(kUnfinishedRunRecord) + "-4194305-9-2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(out / c.name, std::ios::binary) << c.text;
    const std::vector<std::string> before = FilesBelow(out);
    RemoveUnfinishedRun(out);  // as the program's start does
    Dxf.Enable = true;
    Dxf.StartRun();
    Dxf.EndRun();
    EXPECT_EQ(FilesBelow(out), before);
    EXPECT_EQ(ReadBytes(out / c.name), c.text);
    EXPECT_EQ(ReadBytes(out / "MyNotes.txt"), "glue the backs");
    EXPECT_EQ(ReadBytes(out / "Templates" / "Door.dxf"), door);
    Dxf.ClearOutput();
    fs::remove(out / c.name);
  }
}

// Everything below `folder` as it stands: each file's bytes and each
// folder, by its path relative to `folder`; a run's record by the lines
// before the room it is given ahead.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(e.path(), folder).generic_string();
    if (e.is_directory()) {
      out[name + "/"] = "";
      continue;
    }
    std::string bytes = ReadBytes(e.path());
    if (name.rfind(kUnfinishedRunRecord, 0) == 0) bytes.erase(std::find(bytes.begin(), bytes.end(), '\0'), bytes.end());
    out[name] = bytes;
  }
  return out;
}

// Tests stand for a file system without open-file-description locks while
// this lives; forked copies started meanwhile have none either.
struct TNoRecordLocks {
  explicit TNoRecordLocks(bool missing) : Missing(missing) { SetRecordLocksMissing(missing); }
  ~TNoRecordLocks() { SetRecordLocksMissing(false); }
  TNoRecordLocks(const TNoRecordLocks&) = delete;
  TNoRecordLocks& operator=(const TNoRecordLocks&) = delete;
  bool Missing;
};

// The parts list of one copy's run is that run's own: while another copy's
// run lives in the output folder (in the middle of its run, or after its
// end with its files still there), a run of this copy, its end and its
// clearing, and the program's start, leave every file there as it was:
// the other run's list, part files and record. Killed, the other run is
// cleared by this copy's next run, which then writes its own list. On a
// file system without open-file-description locks, a record's name holds
// its program's process id and start time, which a kill ends as it ends
// the lock.
TEST_F(DxfRunBeside, ARunOrClearingBesideALiveRunLeavesItsFilesAndListAsTheyWere) {
  const fs::path out = Dxf.OutputFolder();
  const std::pair<bool, bool> rows[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (const auto& [ended, locks] : rows) {
    SCOPED_TRACE(std::string(ended ? "the other run has ended" : "the other run is writing") +
                 (locks ? "" : ", no record locks"));
    const TNoRecordLocks noLocks(!locks);
    TLiveRun other([&] {
      TDXF& run = OtherRun();
      RunParts(run, {"A-A1", "B-A1"}, "other");
      if (ended) run.EndRun();
    });
    ASSERT_TRUE(other.Ready());
    ASSERT_EQ(fs::exists(Dxf.PartsListPath()), ended);
    ASSERT_EQ(RunRecords(out).size(), 1u);
    const auto before = Contents(out);
    Dxf.Enable = true;
    RunParts(Dxf, {"A-A1", "C-A1"}, "this");
    Dxf.EndRun();
    EXPECT_EQ(Contents(out), before) << "a run of this copy";
    Dxf.ClearOutput();
    EXPECT_EQ(Contents(out), before) << "a clearing of this copy";
    RemoveUnfinishedRun(out);
    EXPECT_EQ(Contents(out), before) << "the program's start";
    other.Kill();
    RunParts(Dxf, {"C-A1"}, "this");
    Dxf.EndRun();
    EXPECT_EQ(FilesBelow(out), (std::vector<std::string>{"DXFParts.txt", "Oak-0.75/", "Oak-0.75/C-A1.dxf"}))
        << "the run after the kill";
    const std::vector<std::string> lines = Items(ReadBytes(Dxf.PartsListPath()));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("C-A1.dxf,", 0), 0u) << lines[0];
    Dxf.ClearOutput();
    EXPECT_EQ(FilesBelow(out), std::vector<std::string>{});
    EXPECT_TRUE(RunRecords(out).empty());
  }
}

// Two copies of the program start a DXF run on one data folder at the same
// moment, round after round: one of them goes on and the other is turned
// away, never both and never neither, with the record locks and without.
// The copies are released together; in half the rounds they also meet
// after each found the folder free at its first look, once both have made
// their records, and once both have looked again, each seeing the other's:
// the moments at which both would go on without the second look, and both
// were turned away by one that could not settle who goes. Each copy stays alive until
// both have started, as a copy holds the folder for as long as it lives.
TEST_F(DxfRunBeside, OfTwoCopiesStartingTogetherOneGoesOn) {
  const fs::path out = Dxf.OutputFolder();
  constexpr int kRounds = 25;
  // Where the copies wait, each spinning, so that they go within a moment
  // of each other: for the start, and for the meeting after the first look.
  struct TStartLine {
    std::atomic<bool> Go{false};
    std::atomic<int> Met[3]{0, 0, 0};  // by TClaimMoment
  };
  void* const shared = ::mmap(nullptr, sizeof(TStartLine), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  for (const bool locks : {true, false})
    for (const bool meet : {true, false}) {
      SCOPED_TRACE(std::string(locks ? "record locks" : "no record locks") +
                   (meet ? ", meeting after the first look" : ", released together"));
      const TNoRecordLocks noLocks(!locks);
      std::map<std::string, int> rounds;  // by what the copies told
      for (int round = 0; round < kRounds; ++round) {
        TStartLine& line = *new (shared) TStartLine;
        // Each copy tells over `told` that it is ready, then whether it
        // went on; each ends at the end of `hold`.
        int told[2], hold[2];
        ASSERT_EQ(::pipe(told), 0);
        ASSERT_EQ(::pipe(hold), 0);
        pid_t copies[2] = {-1, -1};
        for (pid_t& copy : copies) {
          copy = ::fork();
          ASSERT_GE(copy, 0);
          if (copy != 0) continue;
          ::close(told[0]);
          ::close(hold[1]);
          TDXF& run = *new TDXF;  // never destroyed: the copy ends as a kill ends it
          run.FilePath = Data;
          run.Enable = true;
          // Each moment once: a copy that starts its claim over goes on alone.
          if (meet)
            SetAtClaimMoment([&line, seen = std::array<bool, 3>{}](TClaimMoment moment) mutable {
              const auto at = static_cast<std::size_t>(moment);
              if (std::exchange(seen[at], true)) return;
              line.Met[at].fetch_add(1);
              while (line.Met[at].load() < 2) ::sched_yield();
            });
          char byte = 'r';
          if (::write(told[1], &byte, 1) != 1) ::_exit(1);
          while (!line.Go.load()) ::sched_yield();
          byte = run.StartRun() ? 'G' : 't';
          if (::write(told[1], &byte, 1) != 1) ::_exit(1);
          while (::read(hold[0], &byte, 1) > 0) {
          }
          ::_exit(0);
        }
        ::close(told[1]);
        ::close(hold[0]);
        std::string answers;
        char byte = 0;
        while (answers.size() < 2 && ::read(told[0], &byte, 1) == 1) answers += byte;
        line.Go.store(true);  // both copies start now
        answers.clear();
        while (answers.size() < 2 && ::read(told[0], &byte, 1) == 1) answers += byte;
        ::close(told[0]);
        ::close(hold[1]);
        for (const pid_t copy : copies) ::waitpid(copy, nullptr, 0);
        RemoveUnfinishedRun(out);  // as the next start does
        std::sort(answers.begin(), answers.end());
        ++rounds[answers == "Gt"   ? "one went on"
                 : answers == "GG" ? "both went on"
                 : answers == "tt" ? "both were turned away"
                                   : "the copies told " + answers];
      }
      EXPECT_EQ(rounds, (std::map<std::string, int>{{"one went on", kRounds}}));
    }
  ::munmap(shared, sizeof(TStartLine));
}

// Where there is no lock, a record's name tells whether the program that
// made it still runs: this program's own, and one of a running process with
// its start time, do; one whose process runs with another start time (its
// number taken again), one of an ended process, and one of an earlier
// version's name, which holds no start time, do not.
TEST(RunRecordNames, TellWhetherTheirProgramStillRuns) {
  const std::string parent = std::to_string(::getppid());
  std::string stat = ReadBytes("/proc/" + parent + "/stat");
  stat.erase(0, stat.rfind(')') + 2);
  std::istringstream fields(stat);
  std::string field, start;
  for (int i = 3; i <= 22 && fields >> field; ++i) start = field;
  ASSERT_FALSE(start.empty());
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
  const std::string prefix = std::string(kUnfinishedRunRecord) + "-";
  const std::pair<std::string, bool> cases[] = {
      {RunRecordName(7), true},
      {prefix + parent + "-" + start + "-0", true},
      {prefix + parent + "-" + std::to_string(std::stoull(start) + 1) + "-0", false},
      {prefix + std::to_string(ended) + "-" + start + "-0", false},
      {prefix + std::to_string(::getpid()) + "-0", false},
      {kUnfinishedRunRecord, false},
  };
  for (const auto& [name, lives] : cases) EXPECT_EQ(RunRecordOwnerLives(name), lives) << name;
  EXPECT_TRUE(IsOwnRunRecord(RunRecordName(0)));
  EXPECT_FALSE(IsOwnRunRecord(prefix + parent + "-" + start + "-0"));
}

TEST_F(DxfFiles, ClearOutputLeavesOnlyTheOutputFolder) {
  Dxf.Enable = true;
  for (const char* material : {"Oak-0.75", "Birch Ply-0.75", "MDF-0.5"}) {
    Dxf.DXFOut = material;
    WritePart(Dxf, "A-A1");
    Dxf.Flip = true;
    WritePart(Dxf, "A-A1");
  }
  Dxf.FlushList();
  ASSERT_EQ(Dxf.Files.PartFileCount, 6);

  Dxf.Enable = false;  // the clearing follows the switch
  Dxf.ClearOutput();
  EXPECT_EQ(Dxf.Files.PartFileCount, 6);
  EXPECT_TRUE(fs::exists(Dxf.PartsListPath()));

  Dxf.Enable = true;
  Dxf.ClearOutput();
  EXPECT_TRUE(fs::is_directory(Dxf.OutputFolder()));
  EXPECT_EQ(FilesBelow(Dxf.OutputFolder()), std::vector<std::string>{});
  EXPECT_EQ(Dxf.Files.PartFileCount, 0);
  for (const auto* list :
       {&Dxf.Files.FileList, &Dxf.Files.FolderList, &Dxf.NestPath, &Dxf.NestFolder, &Dxf.Files.ReverseList})
    EXPECT_TRUE(list->empty());

  // The next run's list starts afresh.
  Dxf.DXFOut = "Oak-0.75";
  WritePart(Dxf, "B-A1");
  Dxf.FlushList();
  EXPECT_EQ(Items(ReadBytes(Dxf.PartsListPath())).size(), 1u);
}

TEST_F(DxfFiles, ClearOutputNeverDeletesOutsideTheOutputFolder) {
  const fs::path precious = Root / "precious.txt";
  std::ofstream(precious) << "keep";
  fs::create_directories(Root / "EmptyNeighbour");
  fs::create_directories(Dxf.OutputFolder());
  Dxf.Enable = true;
  Dxf.Files.FileList.push_back(precious.string());
  Dxf.Files.FileList.push_back((Dxf.OutputFolder() / ".." / ".." / "precious.txt").string());
  Dxf.Files.FolderList.push_back((Root / "EmptyNeighbour").string());
  Dxf.Files.FolderList.push_back(Dxf.OutputFolder().string());
  Dxf.ClearOutput();
  EXPECT_TRUE(fs::exists(precious));
  EXPECT_TRUE(fs::exists(Root / "EmptyNeighbour"));
  EXPECT_TRUE(fs::exists(Dxf.OutputFolder()));
}

// A material folder of the output that is a link to a folder elsewhere:
// the files of the last run are reached through the link and lie outside,
// so the clearing leaves them; a part file that is itself a link is removed
// as a link, its target kept.
TEST_F(DxfFiles, ClearOutputFollowsLinksOutOfTheOutputFolder) {
  const fs::path elsewhere = Root / "Elsewhere";
  fs::create_directories(elsewhere);
  // Not named .dxf: the audit at the end reads every DXF file below Root.
  std::ofstream(elsewhere / "A-A1.txt") << "keep";
  std::ofstream(Root / "precious.txt") << "keep";
  fs::create_directories(Dxf.OutputFolder() / "Birch Ply-0.75");
  fs::create_directory_symlink(elsewhere, Dxf.OutputFolder() / "Oak-0.75");
  fs::create_symlink(Root / "precious.txt", Dxf.OutputFolder() / "Birch Ply-0.75" / "B-A1.dxf");
  Dxf.Enable = true;
  Dxf.Files.FileList.push_back((Dxf.OutputFolder() / "Oak-0.75" / "A-A1.txt").string());
  Dxf.Files.FileList.push_back((Dxf.OutputFolder() / "Birch Ply-0.75" / "B-A1.dxf").string());
  Dxf.ClearOutput();
  EXPECT_EQ(ReadBytes(elsewhere / "A-A1.txt"), "keep");
  EXPECT_FALSE(fs::is_symlink(Dxf.OutputFolder() / "Birch Ply-0.75" / "B-A1.dxf"));
  EXPECT_EQ(ReadBytes(Root / "precious.txt"), "keep");
}

TEST_F(DxfFiles, NamesNeverLeaveTheOutputFolderNorShiftListFields) {
  Dxf.Enable = true;
  Dxf.DXFOut = "../../Evil:Ply\\x/y-0.75";
  Dxf.DXFName = "Base, Left.k3D";
  Dxf.DXFProject = "Smith, John.j3D";
  Part = {12, 30, 0.75, "Oak, Red-3/4", 0};
  WritePart(Dxf, "Side, Left-A1");
  Dxf.Flip = true;
  WritePart(Dxf, "../Side-A1");
  Dxf.FlushList();

  // Nothing outside the output folder; both files in it.
  EXPECT_EQ(FilesBelow(Root), (std::vector<std::string>{
                                  "Data/", "Data/DXFFolder/", "Data/DXFFolder/.._.._Evil_Ply_x_y-0.75-Rev/",
                                  "Data/DXFFolder/.._.._Evil_Ply_x_y-0.75-Rev/.._Side-A1.dxf",
                                  "Data/DXFFolder/.._.._Evil_Ply_x_y-0.75/",
                                  "Data/DXFFolder/.._.._Evil_Ply_x_y-0.75/Side; Left-A1.dxf",
                                  "Data/DXFFolder/DXFParts.txt"}));
  EXPECT_EQ(Dxf.NestFolder, std::vector<std::string>{".._.._Evil_Ply_x_y-0.75"});
  const auto lines = Items(ReadBytes(Dxf.PartsListPath()));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Side; Left-A1.dxf,12,30,0.75,.._.._Evil_Ply_x_y-0.75,A1,Base; Left.k3D,Smith; John.j3D");
  EXPECT_EQ(GetField(lines[1], 7, ','), "Smith; John.j3D");
  EXPECT_EQ(GetField(lines[1], 8, ','), "");

  Dxf.ClearOutput();
  EXPECT_EQ(FilesBelow(Root), (std::vector<std::string>{"Data/", "Data/DXFFolder/"}));
}

// A name on two lines (a cabinet, stock or project name, or a material
// folder) gives one list line per part file all the same.
TEST_F(DxfFiles, LineBreaksInNamesKeepOneListLinePerPartFile) {
  Dxf.Enable = true;
  Dxf.DXFOut = "Oak\r\nPly-0.75";
  Dxf.DXFName = "Base\r\nLeft.k3D";
  Dxf.DXFProject = "Smith\nJob.kpJ";
  Part = {12, 30, 0.75, "Oak\rRed-3/4", 0};
  WritePart(Dxf, "Side\r\nLeft-A1");
  WritePart(Dxf, "Top-A1");
  Dxf.FlushList();
  const auto lines = Items(ReadBytes(Dxf.PartsListPath()));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Side  Left-A1.dxf,12,30,0.75,Oak  Ply-0.75,A1,Base  Left.k3D,Smith Job.kpJ");
  EXPECT_EQ(GetField(lines[1], 0, ','), "Top-A1.dxf");
  EXPECT_EQ(FilesBelow(Dxf.OutputFolder()), (std::vector<std::string>{"DXFParts.txt", "Oak  Ply-0.75/",
                                                                      "Oak  Ply-0.75/Side  Left-A1.dxf",
                                                                      "Oak  Ply-0.75/Top-A1.dxf"}));
}

TEST_F(DxfFiles, WriteFailuresAreCountedAndTheRunGoesOn) {
  Dxf.Enable = true;
  // A plain file where the material folder belongs: nothing can go in it.
  fs::create_directories(Dxf.OutputFolder());
  std::ofstream(Dxf.OutputFolder() / "Birch Ply-0.75") << "in the way";
  Dxf.DXFOut = "Birch Ply-0.75";
  WritePart(Dxf, "Bottom-A1");
  WritePart(Dxf, "Back-A1");
  Dxf.DXFOut = "Oak-0.75";
  WritePart(Dxf, "TopRail-A1");
  Dxf.FlushList();

  // The files are counted, the folder named once on its own.
  const std::string folder = (Dxf.OutputFolder() / "Birch Ply-0.75").string();
  EXPECT_EQ(EndRunAndTakeProblems(Dxf, nullptr), "2 DXF file(s) could not be written, the first: " + folder +
                                                     "/Bottom-A1.dxf\r\rThe folder " + folder + " could not be made.");
  EXPECT_EQ(Dxf.Files.WrittenPartFiles, 1);
  EXPECT_TRUE(Dxf.NestPath.empty()) << "a part that was not written is not nested";
  EXPECT_TRUE(fs::is_regular_file(Dxf.OutputFolder() / "Oak-0.75" / "TopRail-A1.dxf"));
  // The list names the part file written alone.
  const auto lines = Items(ReadBytes(Dxf.PartsListPath()));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(GetField(lines[0], 0, ','), "TopRail-A1.dxf");

  Dxf.ClearOutput();
  EXPECT_EQ(EndRunAndTakeProblems(Dxf, nullptr), "");
  EXPECT_EQ(Dxf.FirstFailedPath, "");
}

// A run started in place of the last one writes its files over the last
// run's, and only its end removes what the last run wrote and this one did
// not; a file of the user's stays, and a link put where a part file was is
// replaced, not written through.
TEST_F(DxfFiles, ARunInPlaceOfTheLastReplacesItsFilesAndRemovesTheRestAtItsEnd) {
  const fs::path outside = Root / "precious.txt";
  std::ofstream(outside) << "keep";
  auto writeLabelled = [&](const std::string& name, const std::string& label) { WriteLabelled(Dxf, name, label); };
  Dxf.Enable = true;
  Dxf.EnableText = true;
  Dxf.ClearOutput();
  const std::string longer = "first, and longer than the second";
  Dxf.DXFOut = "Oak-0.75";
  writeLabelled("A-A1", longer);
  writeLabelled("B-A1", longer);
  writeLabelled("L-A1", longer);
  Dxf.DXFOut = "Birch Ply-0.75";
  writeLabelled("C-A1", longer);
  writeLabelled("P-A1", longer);
  Dxf.EndRun();
  const fs::path oak = Dxf.OutputFolder() / "Oak-0.75";
  std::ofstream(oak / "notes.txt") << "mine";
  fs::remove(oak / "L-A1.dxf");
  fs::create_symlink(outside, oak / "L-A1.dxf");

  Dxf.StartRun();
  EXPECT_FALSE(fs::exists(Dxf.PartsListPath()));
  EXPECT_TRUE(fs::exists(oak / "B-A1.dxf")) << "the last run's files go at the run's end";
  Dxf.DXFOut = "Oak-0.75";
  writeLabelled("A-A1", "second");
  writeLabelled("L-A1", "second");
  writeLabelled("N-A1", "second");  // new in this run
  Dxf.DXFOut = "Birch Ply-0.75";
  writeLabelled("P-A1", "second");  // a sheet part, kept for the nesting
  Dxf.EndRun();

  EXPECT_EQ(FilesBelow(Dxf.OutputFolder()),
            (std::vector<std::string>{"Birch Ply-0.75/", "Birch Ply-0.75/P-A1.dxf", "DXFParts.txt", "Oak-0.75/",
                                      "Oak-0.75/A-A1.dxf", "Oak-0.75/L-A1.dxf", "Oak-0.75/N-A1.dxf",
                                      "Oak-0.75/notes.txt"}));
  // Written over and cut to the new drawing's size: as a new file is.
  const std::string second = ReadBytes(oak / "N-A1.dxf");
  EXPECT_NE(second.find("second"), std::string::npos);
  EXPECT_EQ(ReadBytes(oak / "A-A1.dxf"), second);
  EXPECT_EQ(ReadBytes(Dxf.OutputFolder() / "Birch Ply-0.75" / "P-A1.dxf"), second);
  EXPECT_FALSE(fs::is_symlink(oak / "L-A1.dxf"));
  EXPECT_NE(ReadBytes(oak / "L-A1.dxf").find("second"), std::string::npos);
  EXPECT_EQ(ReadBytes(outside), "keep");
  EXPECT_EQ(Items(ReadBytes(Dxf.PartsListPath())).size(), 4u);
  EXPECT_EQ(Dxf.WriteFailures, 0);

  // A run that never reached its end: the next clearing takes its leftovers.
  Dxf.StartRun();
  Dxf.ClearOutput();
  EXPECT_EQ(FilesBelow(Dxf.OutputFolder()), (std::vector<std::string>{"Oak-0.75/", "Oak-0.75/notes.txt"}));
  EXPECT_EQ(ReadBytes(outside), "keep");
}

// A run over a project whose drawings did not change: each part file the
// last run wrote with the same bytes stays the file it was, so a machine
// that has it open reads it whole; a changed drawing is a new file. A file
// with the same bytes that also has another name is no file of the run's
// own: it is replaced, and the other name keeps what it held.
TEST_F(DxfFiles, ARunOverAnUnchangedDrawingLeavesItsFileAsItWas) {
  auto writeLabelled = [&](const std::string& name, const std::string& label) { WriteLabelled(Dxf, name, label); };
  auto run = [&](const std::string& changed) {
    Dxf.DXFOut = "Oak-0.75";
    writeLabelled("A-A1", "same");
    writeLabelled("B-A1", changed);
    writeLabelled("C-A1", "same");
    Dxf.DXFOut = "Birch Ply-0.75";
    writeLabelled("P-A1", "same");  // a sheet part, kept for the nesting
    Dxf.EndRun();
  };
  // A machine's hold on a file: whether the file still has its name, and
  // what it reads.
  struct THeld {
    int Fd;
    bool Named() const {
      struct stat st {};
      return ::fstat(Fd, &st) == 0 && st.st_nlink > 0;
    }
    std::string Read() const {
      std::string bytes(1 << 16, '\0');
      const ssize_t n = ::pread(Fd, bytes.data(), bytes.size(), 0);
      bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
      return bytes;
    }
  };
  Dxf.Enable = true;
  Dxf.EnableText = true;
  Dxf.ClearOutput();
  run("first");
  const fs::path oak = Dxf.OutputFolder() / "Oak-0.75", sheet = Dxf.OutputFolder() / "Birch Ply-0.75" / "P-A1.dxf";
  const std::string drawing = ReadBytes(oak / "A-A1.dxf"), first = ReadBytes(oak / "B-A1.dxf");
  const fs::path other = Root / "other.dxf";
  fs::create_hard_link(oak / "C-A1.dxf", other);
  std::map<std::string, THeld> held;
  for (const fs::path& f : {oak / "A-A1.dxf", oak / "B-A1.dxf", oak / "C-A1.dxf", sheet}) {
    held[f.filename().string()] = {::open(f.c_str(), O_RDONLY | O_CLOEXEC)};
    ASSERT_GE(held[f.filename().string()].Fd, 0);
  }

  Dxf.StartRun();
  run("second");

  EXPECT_TRUE(held["A-A1.dxf"].Named());
  EXPECT_TRUE(held["P-A1.dxf"].Named());
  EXPECT_FALSE(held["B-A1.dxf"].Named());
  EXPECT_EQ(held["B-A1.dxf"].Read(), first);
  EXPECT_NE(ReadBytes(oak / "B-A1.dxf").find("second"), std::string::npos);
  // The other name alone is left to the file with two.
  struct stat st {};
  ASSERT_EQ(::fstat(held["C-A1.dxf"].Fd, &st), 0);
  EXPECT_EQ(st.st_nlink, 1u);
  EXPECT_EQ(ReadBytes(oak / "C-A1.dxf"), drawing);
  EXPECT_EQ(ReadBytes(other), drawing);
  for (const auto& [name, file] : held) {
    if (name != "B-A1.dxf") {
      EXPECT_EQ(file.Read(), drawing) << name;
    }
    ::close(file.Fd);
  }
  // The nesting takes the sheet part as this run has it.
  EXPECT_EQ(Dxf.Files.KeptBytes(sheet.string()), std::optional<std::string_view>(drawing));
  EXPECT_EQ(Items(ReadBytes(Dxf.PartsListPath())).size(), 4u);
  EXPECT_EQ(Dxf.WriteFailures, 0);
}

// Links left in the output folder at a part file's name and at its
// temporary name, in each way a run writes a part file: through a
// temporary file (no clearing yet), new after a clearing, and over the last
// run's file. None is written through; the parts list is not written
// through a link either.
TEST_F(DxfFiles, PartFilesAndTheListNeverWriteThroughALink) {
  const fs::path outside = Root / "outside";
  const fs::path oak = Dxf.OutputFolder() / "Oak-0.75";
  fs::create_directories(outside);
  fs::create_directories(oak);
  Dxf.Enable = true;
  Dxf.DXFOut = "Oak-0.75";
  auto writeBeside = [&](const char* mode, const char* part) {
    test::TPlantedLinks links(oak / (std::string(part) + ".dxf"), outside);
    WritePart(Dxf, part);
    EXPECT_TRUE(links.OutsideUnchanged()) << mode;
    EXPECT_TRUE(links.TargetReplaced()) << mode;
    EXPECT_NE(ReadBytes(links.Target).find("EOF"), std::string::npos) << mode;
  };
  writeBeside("through a temporary file", "A-A1");
  Dxf.ClearOutput();
  writeBeside("new after a clearing", "B-A1");
  Dxf.EndRun();
  Dxf.StartRun();
  writeBeside("over the last run's file", "B-A1");

  std::ofstream(outside / "list.txt") << "outside";
  fs::create_symlink(outside / "list.txt", Dxf.PartsListPath());
  Dxf.EndRun();
  EXPECT_EQ(ReadBytes(outside / "list.txt"), "outside");
  EXPECT_EQ(Dxf.WriteFailures, 1);
}

// A run of the output folder of `root` (made there, for whoever runs it)
// with a hard link to a file elsewhere planted at a part file's name before
// each way a part file is written, and at the parts list's name. Answers
// what went wrong; nothing when all held.
std::string HardLinkedRun(const fs::path& root) {
  TDXF dxf;
  TWoodDims part;
  dxf.FilePath = root / "Data";
  dxf.WoodDims = &part;
  dxf.Enable = true;
  dxf.DXFOut = "Oak-0.75";
  const fs::path outside = root / "outside", oak = dxf.OutputFolder() / "Oak-0.75";
  fs::create_directories(outside);
  std::string problems;
  auto check = [&problems](bool held, const std::string& what) {
    if (!held) problems += what + "; ";
  };
  auto plant = [&](const fs::path& at, const std::string& name) {
    fs::create_directories(at.parent_path());
    std::ofstream(outside / name) << "outside";
    std::error_code ec;
    fs::remove(at, ec);
    fs::create_hard_link(outside / name, at);
  };
  auto replaced = [&](const char* name) {
    check(fs::hard_link_count(oak / name) == 1, std::string(name) + " is still linked");
    check(ReadBytes(oak / name).find("EOF") != std::string::npos, std::string(name) + " holds no drawing");
  };
  plant(oak / "A-A1.dxf", "a");
  WritePart(dxf, "A-A1");  // through a temporary file: no clearing yet
  replaced("A-A1.dxf");
  dxf.ClearOutput();
  plant(oak / "B-A1.dxf", "b");
  WritePart(dxf, "B-A1");  // new after a clearing
  dxf.EndRun();
  dxf.StartRun();
  plant(oak / "B-A1.dxf", "c");
  WritePart(dxf, "B-A1");  // over the last run's file
  plant(dxf.PartsListPath(), "list");
  dxf.EndRun();
  for (const char* name : {"a", "b", "c", "list"})
    check(ReadBytes(outside / name) == "outside", std::string("the outside file ") + name + " was written");
  replaced("B-A1.dxf");
  check(dxf.WriteFailures == 1 && dxf.FirstFailedPath == dxf.PartsListPath().string(), "the list was not refused");

  // A list no clearing removed is continued in a new file of the run's own.
  std::error_code ec;
  fs::remove(dxf.PartsListPath(), ec);
  std::ofstream(dxf.PartsListPath(), std::ios::binary) << "Old-A1.dxf\r\n";
  TDXF next;
  next.FilePath = dxf.FilePath;
  next.WoodDims = &part;
  next.Enable = true;
  next.DXFOut = "Oak-0.75";
  WritePart(next, "C-A1");
  next.EndRun();
  const auto lines = Items(ReadBytes(next.PartsListPath()));
  check(lines.size() == 2 && lines[0] == "Old-A1.dxf" && GetField(lines[1], 0, ',') == "C-A1.dxf",
        "the list was not continued");
  check(next.WriteFailures == 0, "the continued list failed");
  return problems;
}

// A run that answers what went wrong, made as the suite's user and again
// without privileges, each in a folder of its own: both must hold.
void ExpectHeldAsUserAndUnprivileged(const fs::path& root, std::string (*run)(const fs::path&)) {
  EXPECT_EQ(run(root / "asUser"), "");
  fs::create_directories(root / "unprivileged");
  GiveToUnprivileged(root / "unprivileged");
  EXPECT_EQ(RunUnprivileged([&] { return run(root / "unprivileged"); }), "");
}

// A hard link at a part file's name or the list's is replaced, never written
// through, whatever way the file is written: as the suite's user and
// without privileges.
TEST_F(DxfFiles, HardLinksAtPartFilesAndTheListAreNeverWrittenThrough) {
  ExpectHeldAsUserAndUnprivileged(Root, HardLinkedRun);
}

// A run into an output folder that is a link itself, with a material folder
// that is a link to a folder outside it and one that links to a folder
// inside it. Answers what went wrong; nothing when all held.
std::string RunWithLinkedFolders(const fs::path& root) {
  TDXF dxf;
  TWoodDims part;
  dxf.FilePath = root / "Data";
  dxf.WoodDims = &part;
  dxf.Enable = true;
  const fs::path out = root / "Out", elsewhere = root / "Elsewhere";
  for (const fs::path& f : {dxf.FilePath, out, elsewhere, out / "Shared"}) fs::create_directories(f);
  fs::create_directory_symlink(out, dxf.OutputFolder());
  fs::create_directory_symlink(elsewhere, out / "Oak-0.75");
  fs::create_directory_symlink("Shared", out / "Maple Ply-0.75");
  std::string problems;
  auto check = [&problems](bool held, const std::string& what) {
    if (!held) problems += what + "; ";
  };
  dxf.ClearOutput();
  dxf.DXFOut = "Oak-0.75";
  WritePart(dxf, "A-A1");
  WritePart(dxf, "B-A1");
  dxf.Flip = true;
  WritePart(dxf, "A-A1");
  dxf.DXFOut = "Maple Ply-0.75";
  WritePart(dxf, "C-A1");
  const std::string problemsTold = EndRunAndTakeProblems(dxf, nullptr);
  check(fs::is_empty(elsewhere), "written outside");
  check(fs::is_regular_file(out / "Oak-0.75-Rev" / "A-A1.dxf"), "the reverse copy is missing");
  check(fs::is_regular_file(out / "Shared" / "C-A1.dxf"), "nothing in the folder linked inside");
  check(fs::is_regular_file(out / "DXFParts.txt"), "no list");
  check(dxf.NestPath == std::vector<std::string>{(dxf.OutputFolder() / "Maple Ply-0.75" / "C-A1.dxf").string()},
        "a part not written is nested");
  const std::string refused = (dxf.OutputFolder() / "Oak-0.75").string();
  const std::string told = "2 DXF file(s) could not be written, the first: " + refused +
                           "/A-A1.dxf\r\rNothing was written in the folder " + refused +
                           ": it leads outside the output folder " + dxf.OutputFolder().string() + ".";
  check(problemsTold == told, "told \"" + problemsTold + "\"");
  return problems;
}

// Part files are written where the clearing would delete them: nowhere a
// material folder leads outside the output folder, which may be a link
// itself. The run names the folder it refused.
TEST_F(DxfFiles, NothingIsWrittenWhereAMaterialFolderLeadsOutside) {
  ExpectHeldAsUserAndUnprivileged(Root, RunWithLinkedFolders);
}

// A run whose material folder is swapped for a link to a folder outside
// the output folder after the run has checked it: while a part file is
// open in it, or between two part files. The checked folder is moved aside
// (still inside) or removed. Or the output folder is a link re-pointed to
// another folder while a part file is open: the run's files, the parts list
// and the nesting's sheets included, stay in the folder it opened. Answers
// what went wrong; nothing when all held.
std::string RunWithFoldersSwappedForLinks(const fs::path& root) {
  std::string problems;
  auto check = [&problems](bool held, const std::string& what) {
    if (!held) problems += what + "; ";
  };
  struct Case {
    const char* label;
    bool betweenParts;  // else while the part file is open
    bool removed;       // else moved aside
    bool outputLink = false;  // else the material folder: the output folder, a link, re-pointed
  };
  for (const Case c : {Case{"moved aside while a part is open", false, false},
                       Case{"moved aside between parts", true, false},
                       Case{"removed between parts", true, true},
                       Case{"output link re-pointed while a part is open", false, false, true}}) {
    const fs::path at = root / c.label;
    TDXF dxf;
    TWoodDims part{10, 5, 0.75, "Birch ply-3/4", 0};
    dxf.FilePath = at / "Data";
    dxf.WoodDims = &part;
    dxf.Enable = true;
    dxf.DXFOut = c.outputLink ? "Birch ply-0.75" : "Oak-0.75";
    const fs::path out = dxf.OutputFolder(), oak = out / "Oak-0.75", aside = out / "Aside", outside = at / "Outside";
    const fs::path opened = at / "Opened";
    fs::create_directories(outside);
    if (c.outputLink) {
      fs::create_directories(opened);
      fs::create_directories(out.parent_path());
      fs::create_directory_symlink(opened, out);
    }
    dxf.ClearOutput();
    auto swap = [&] {
      if (c.outputLink) {
        fs::remove(out);
        fs::create_directory_symlink(outside, out);
        return;
      }
      if (c.removed)
        fs::remove_all(oak);
      else
        fs::rename(oak, aside);
      fs::create_directory_symlink(outside, oak);
    };
    if (c.outputLink) {
      WritePart(dxf, "A-A1", swap);
      WritePart(dxf, "B-A1");
    } else if (c.betweenParts) {
      WritePart(dxf, "A-A1");
      swap();
      WritePart(dxf, "B-A1");
    } else {
      WritePart(dxf, "A-A1", swap);
    }
    const std::string told = EndRunAndTakeProblems(dxf, nullptr);
    const std::string label = std::string(c.label) + ": ";
    if (c.outputLink) {
      // The nesting reads the list the run wrote and puts its sheet beside it.
      check(dxf.NestSheets(), label + "not nested");
      check(dxf.NestSkipped.empty(), label + "nesting left parts out");
      const std::vector<std::string> lines = Items(ReadBytes(opened / "DXFParts.txt"));
      check(lines.size() == 2 && GetField(lines[0], 0, ',') == "A-A1.dxf" && GetField(lines[1], 0, ',') == "B-A1.dxf",
            label + "the list is not in the opened folder");
      check(fs::is_regular_file(opened / "Birch ply-0.75" / "B-A1.dxf"), label + "not in the opened folder");
      check(fs::is_regular_file(opened / "Birch ply-0.75-1.dxf"), label + "no sheet in the opened folder");
    }
    check(fs::is_empty(outside), label + "written outside");
    if (c.outputLink) {
      check(told.empty(), label + "told \"" + told + "\"");
    } else if (c.removed) {
      // A-A1 went with the folder: counted as the closing question counts it.
      const std::string refused = oak.string();
      check(told == "2 DXF file(s) could not be written, the first: " + refused +
                        "/A-A1.dxf. It was removed after it was written.\r\rNothing was written in the folder " +
                        refused + ": it leads outside the output folder " + out.string() + ".",
            label + "told \"" + told + "\"");
    } else {
      // The folder the run checked takes the part file, wherever it went.
      check(fs::is_regular_file(aside / (c.betweenParts ? "B-A1.dxf" : "A-A1.dxf")), label + "not in the checked folder");
      check(told.empty(), label + "told \"" + told + "\"");
    }
  }
  return problems;
}

// The folder a part file goes to is the one the run checked: a link put in
// its place later is never followed, and a folder lost to one is named.
TEST_F(DxfFiles, AMaterialFolderSwappedForALinkDuringARunLeadsNowhereOutside) {
  ExpectHeldAsUserAndUnprivileged(Root, RunWithFoldersSwappedForLinks);
}

// The list's lines wait for the run's end; a list that cannot be written
// then is one of the run's problems.
TEST_F(DxfFiles, AListThatCannotBeWrittenIsToldAtTheRunsEnd) {
  Dxf.Enable = true;
  Dxf.ClearOutput();
  fs::create_directories(Dxf.PartsListPath());  // a folder where the list goes
  Dxf.DXFOut = "Oak-0.75";
  WritePart(Dxf, "A-A1");
  WritePart(Dxf, "B-A1");
  EXPECT_EQ(Dxf.WriteFailures, 0);
  const std::string problems = EndRunAndTakeProblems(Dxf, nullptr);
  EXPECT_EQ(Dxf.WriteFailures, 1);
  // The list alone: no DXF file is said to be missing.
  EXPECT_EQ(problems, "The parts list " + Dxf.PartsListPath().string() + " was not written.");
  EXPECT_TRUE(fs::is_regular_file(Dxf.OutputFolder() / "Oak-0.75" / "B-A1.dxf"));
}

// A limit on file size (as `ulimit -f` sets it, its signal caught by the
// program's own handler) met in the middle of the parts list: the run goes on,
// the list is not left under its name cut at the limit, the run says it was
// not written, its warning and its closing question count the same files,
// and the nesting still finds every part's line.
TEST_F(DxfFiles, AListCutByAFileSizeLimitIsNotLeftAndTheRunSaysSo) {
  const fs::path out = Dxf.OutputFolder();
  constexpr int kParts = 12;
  int status = 0;
  const std::string told = test::AnswerOfChild(
      [&] {
        const rlimit limit{8 << 10, 8 << 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Dxf.Enable = true;
        Dxf.EnableText = true;
        Dxf.StartRun();
        Dxf.DXFOut = "Birch ply-0.75";
        // Long project names: a list of about 12 KiB, each part file well
        // under the limit; one drawing is past it.
        Dxf.DXFProject = std::string(1000, 'P');
        Part = {10, 5, 0.75, "Birch ply-3/4", 0};
        for (int i = 0; i < kParts; ++i) {
          WriteLabelled(Dxf, "P" + std::to_string(i) + "-A1", "part");
          // Each cabinet's cut list writes what its lines hold.
          if (i % 4 == 3) Dxf.FlushList();
        }
        WriteLabelled(Dxf, "Big-A1", std::string(9000, 'B'));
        std::string text = EndRunAndTakeProblems(Dxf, nullptr) + "\n";
        const bool nested = Dxf.NestSheets();
        text += "nested " + std::to_string(nested) + ", left out " + std::to_string(Dxf.NestSkipped.size());
        for (const std::string& s : Dxf.NestSkipped) text += ", " + s;
        return text + "\n" + NestedRunQuestion(Dxf);
      },
      status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  const fs::path list = Dxf.PartsListPath();
  // A list cut short would send the nesting a part of the run as if it were
  // all of it: none is left.
  EXPECT_FALSE(fs::exists(list)) << ReadBytes(list).size() << " bytes";
  const std::string first = told.substr(0, told.find('\n'));
  // One count for the same run: the list and the drawing past the limit.
  // Each with the system's reason.
  const std::string limit = " The file would be larger than the system lets a file be.";
  EXPECT_EQ(first, "The parts list " + list.string() + " was not written." + limit +
                       "\r\r1 DXF file(s) could not be written, the first: " +
                       (out / "Birch ply-0.75" / "Big-A1.dxf").string() + "." + limit);
  EXPECT_NE(told.find("\nnested 1, left out 0\n"), std::string::npos) << told;
  EXPECT_NE(told.find("has been written: 2 file(s) are missing.\rDXFParts.txt:" + limit + "\rBirch ply-0.75/Big-A1.dxf:" +
                      limit + "\r"),
            std::string::npos)
      << told;
  for (int i = 0; i < kParts; ++i)
    EXPECT_NE(ReadBytes(out / "Birch ply-0.75" / ("P" + std::to_string(i) + "-A1.dxf")).find("EOF"),
              std::string::npos);
  EXPECT_FALSE(fs::exists(out / "Birch ply-0.75" / "Big-A1.dxf"));
  EXPECT_TRUE(fs::is_regular_file(out / "Birch ply-0.75-1.dxf")) << "the sheet";
}

// A run of two parts, P1-A1 and P2-A1, into "Birch ply-0.75" under `data`,
// left open for the test to end.
void WriteTwoBirchParts(TDXF& dxf, TWoodDims& part, const fs::path& data) {
  dxf.FilePath = data;
  dxf.WoodDims = &part;
  dxf.Enable = true;
  dxf.StartRun();
  dxf.DXFOut = "Birch ply-0.75";
  for (const char* name : {"P1-A1", "P2-A1"}) WriteLabelled(dxf, name, "part");
}

// A DXF run into a DXF folder this user may not write in (read-only), or
// one the system will not let be changed (immutable), from the start: not
// a file is written, not even the record that names them, and the
// warning gives the reason as the system gave it for that record, as it
// does for a file.
TEST_F(DxfFiles, ARunIntoAFolderThatCannotBeWrittenFromTheStartSaysWhy) {
  const fs::path out = Dxf.OutputFolder();
  struct Case {
    const char* what;
    bool readOnly;  // else immutable: the system refuses every file made there
    std::string why;
  };
  const Case cases[] = {
      {"read-only", true, ". Its folder \"DXFFolder\" is read-only."},
      {"immutable", false, ". The system does not allow its folder \"DXFFolder\" to be changed (Operation not permitted)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(out);
    fs::create_directories(out);
    const auto run = [&] {
      TDXF dxf;
      TWoodDims part{10, 5, 0.75, "Birch ply-3/4", 0};
      WriteTwoBirchParts(dxf, part, Data);
      return EndRunAndTakeProblems(dxf, nullptr);
    };
    std::string told;
    if (c.readOnly) {
      test::GiveToUnprivileged(Root);
      ::chmod(out.c_str(), 0555);
      told = test::RunUnprivileged(run);
      ::chmod(out.c_str(), 0755);
    } else {
      SetWriteStepFault([](TWriteStep step, const std::string&) { return step == TWriteStep::Make ? EPERM : 0; });
      told = run();
      SetWriteStepFault({});
    }
    EXPECT_EQ(told, "2 DXF file(s) could not be written, the first: " + (out / "Birch ply-0.75" / "P1-A1.dxf").string() +
                        c.why);
    EXPECT_TRUE(fs::is_empty(out));
  }
}

// The program closed (its DXF output cleared, as the close does) when the
// run's files in one folder cannot be removed: that folder was made
// read-only meanwhile. Those files stay named in the run's record, which
// stays; the next start, once the folder may be changed, takes them out,
// and then the record.
TEST_F(DxfFiles, FilesTheCloseCannotRemoveStayNamedForTheNextStart) {
  const fs::path out = Dxf.OutputFolder(), held = out / "Birch ply-0.75";
  test::GiveToUnprivileged(Root);
  const std::string left = test::RunUnprivileged([&] {
    TDXF dxf;
    TWoodDims part{10, 5, 0.75, "Birch ply-3/4", 0};
    WriteTwoBirchParts(dxf, part, Data);
    dxf.EndRun();
    ::chmod(held.c_str(), 0555);
    (void)dxf.ClearOutput();
    std::string names;
    for (const std::string& name : FilesBelow(held)) names += name + " ";
    return names + std::to_string(RunRecords(out).size()) + " record";
  });
  ::chmod(held.c_str(), 0755);
  EXPECT_EQ(left, "P1-A1.dxf P2-A1.dxf 1 record");
  // The next start.
  EXPECT_FALSE(RemoveUnfinishedRun(out));
  EXPECT_EQ(FilesBelow(out), std::vector<std::string>{});
  EXPECT_EQ(RunRecords(out), std::vector<fs::path>{});
}

// Part files and nest sheets that cannot be written (a folder standing at
// each name): the warning before the nesting counts the part files missing
// then, the nesting's own warning counts its sheets, and the closing
// question counts both; one count at each moment.
TEST_F(DxfFiles, TheNestingsSheetsNotWrittenAreCountedInAWarningOfTheirOwn) {
  const fs::path out = Dxf.OutputFolder();
  for (const char* blocked : {"Birch ply-0.75/P1-A1.dxf", "MDF-0.625/P3-A1.dxf", "MDF-0.625/P4-A1.dxf",
                              "Birch ply-0.75-1.dxf", "MDF-0.625-1.dxf"})
    fs::create_directories(out / blocked);
  Dxf.Enable = true;
  Dxf.StartRun();
  Part = {10, 5, 0.75, "Birch ply-3/4", 0};
  for (int i = 0; i < 6; ++i) {
    Dxf.DXFOut = i < 3 ? "Birch ply-0.75" : "MDF-0.625";
    WriteLabelled(Dxf, "P" + std::to_string(i) + "-A1", "part");
  }
  // Each with the system's reason.
  const std::string folder = ". A folder stands at its name.";
  EXPECT_EQ(EndRunAndTakeProblems(Dxf, nullptr),
            "3 DXF file(s) could not be written, the first: " + (out / "Birch ply-0.75" / "P1-A1.dxf").string() + folder);
  EXPECT_EQ(NestedSheetProblems(Dxf), "") << "before the nesting";
  ASSERT_TRUE(Dxf.NestSheets());
  EXPECT_EQ(NestedSheetProblems(Dxf),
            "2 nest sheet file(s) could not be written, the first: " + (out / "Birch ply-0.75-1.dxf").string() + folder);
  const std::string question = NestedRunQuestion(Dxf);
  EXPECT_EQ(question.rfind("Not every DXF file for cutlist selected has been written: 5 file(s) are missing.\r"
                           "Birch ply-0.75/P1-A1.dxf: A folder stands at its name.\rMDF-0.625/P3-A1.dxf: A folder "
                           "stands at its name.\rMDF-0.625/P4-A1.dxf: A folder stands at its name.\r"
                           "Birch ply-0.75-1.dxf: A folder stands at its name.\rMDF-0.625-1.dxf: A folder stands at "
                           "its name.\r\rDo not quit",
                           0),
            0u)
      << question;
}

// A run under a limit on file size (`ulimit -f`) that its record of the
// files it writes meets: every file and folder is named in the record
// before it is written or made, so once the record cannot grow the run
// writes nothing more, the folders of its later materials included. The
// warning and the closing question say where it stopped and count every
// file not written. Killed after that, or ended and left, the next start
// (of the program, or of a run) leaves nothing of it. The limits: lines
// written one by one from the start; and past the room given to the record
// ahead, the lines that follow written one by one.
TEST_F(DxfFiles, ARunWritesNothingItsRecordCannotName) {
  const fs::path out = Dxf.OutputFolder(), list = Dxf.PartsListPath();
  struct Case {
    const char* what;
    rlim_t limit;
    bool ended;         // else killed after its files
    bool programStart;  // the clearing after it: the program's start, else a run's
  };
  const char* const materials[] = {"Oak-0.75", "Maple-0.75", "Cherry-0.75", "Walnut-0.75", "Ash-0.75", "Alder-0.75"};
  for (const Case& c : {Case{"8 KiB, killed", 8 << 10, false, true}, Case{"64 KiB, ended", 64 << 10, true, false},
                        Case{"320 KiB, ended", 320 << 10, true, true}}) {
    SCOPED_TRACE(c.what);
    fs::remove_all(out);
    // Long names: a record line of about 300 bytes; the run goes well past
    // the limit, and its last materials come after it. A long project
    // name: a list line of about 850 bytes, so the list passes the limit
    // too.
    const int parts = static_cast<int>(c.limit / 250 * 3 / 2) + 60;
    auto name = [](int i) { return std::string(230, 'N') + std::to_string(i) + "-A1"; };
    auto material = [&](int i) { return std::string(materials[i * 6 / parts]); };
    int status = 0;
    const std::string told = test::AnswerOfChild(
        [&] {
          const rlimit limit{c.limit, c.limit};
          ::setrlimit(RLIMIT_FSIZE, &limit);
          Dxf.Enable = true;
          Dxf.DXFProject = std::string(600, 'P');
          Dxf.StartRun();
          for (int i = 0; i < parts; ++i) {
            Dxf.DXFOut = material(i);
            WritePart(Dxf, name(i));
          }
          if (!c.ended) ::raise(SIGKILL);
          // The child ends as a kill ends it: the run's files stay.
          return EndRunAndTakeProblems(Dxf, nullptr) + "\n" + NestedRunQuestion(Dxf);
        },
        status);
    if (c.ended)
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    else
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    // The record stopped at the limit, on a whole line.
    ASSERT_EQ(RunRecords(out).size(), 1u);
    std::string record = ReadBytes(RunRecords(out).front());
    record.erase(std::find(record.begin(), record.end(), '\0'), record.end());
    EXPECT_LE(record.size(), c.limit);
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record.back(), '\n');
    const std::vector<std::string> names = RecordedNames(record);
    const std::set<std::string> named(names.begin(), names.end());
    // Every file and folder of the run is named in it.
    const std::vector<std::string> left = FilesBelow(out);
    for (const std::string& entry : left) EXPECT_EQ(named.count(entry), 1u) << entry << " is not named";
    int written = 0;
    std::string firstMissing;
    for (int i = 0; i < parts; ++i) {
      const std::string rel = material(i) + "/" + name(i) + ".dxf";
      if (fs::exists(out / rel))
        ++written;
      else if (firstMissing.empty())
        firstMissing = rel;
    }
    EXPECT_GT(written, 0);
    ASSERT_FALSE(firstMissing.empty()) << "every part file was written";
    EXPECT_FALSE(fs::exists(out / (std::string(materials[5]) + "/"))) << "the last material's folder";
    EXPECT_FALSE(fs::exists(list)) << "a list past the limit is removed";

    if (c.ended) {
      // The list and every part file not written, one count, and where the
      // run stopped.
      const std::string missing = std::to_string(parts - written + 1);
      const std::string stopped = ": the file in " + out.string() +
                                  " that names the files it writes could not grow (the disk is full, or a limit on the "
                                  "size of a file was met). No file after it was written.";
      const std::string warning = told.substr(0, told.find('\n'));
      // The list met the limit itself, and says so.
      const std::string limit = " The file would be larger than the system lets a file be.";
      EXPECT_EQ(warning, "The parts list " + list.string() + " was not written." + limit + "\r\r" +
                             std::to_string(parts - written) + " DXF file(s) could not be written, the first: " +
                             (out / firstMissing).string() + "\r\rThe run stopped writing at " +
                             (out / firstMissing).string() + stopped);
      const std::string question = told.substr(told.find('\n') + 1);
      EXPECT_EQ(question.rfind("Not every DXF file for cutlist selected has been written: " + missing +
                                   " file(s) are missing.\rDXFParts.txt:" + limit + "\r",
                               0),
                0u)
          << question;
      EXPECT_NE(question.find(" more.\r\rThe run stopped writing at " + firstMissing + stopped + "\r\rDo not quit"),
                std::string::npos)
          << question;
    }

    if (c.programStart) {
      RemoveUnfinishedRun(out);
    } else {
      Dxf.Enable = true;
      Dxf.StartRun();
      Dxf.EndRun();
    }
    EXPECT_EQ(FilesBelow(out), std::vector<std::string>{}) << left.size() << " left by the run";
  }
}

// A run in place of the last one (the same part names, other sizes) under a
// limit on file size (`ulimit -f`). Its record meets the limit during the
// run, which ends: every part file left in the folder is its own drawing,
// the last run's others are gone, and the parts list names only the files
// it wrote. Or the record meets the limit as it names the last run's files,
// and the program is killed: the last run's record still names them. Either
// way the next start leaves nothing of either run.
TEST_F(DxfFiles, ARunInPlaceThatStopsWritingLeavesNoDrawingOfTheLastRun) {
  const fs::path out = Dxf.OutputFolder(), list = Dxf.PartsListPath();
  constexpr int kLastParts = 60, kParts = 40;
  const std::string lastSize = "8 1/2 x 1", size = "9 1/4 x 1";
  // Long names: the last run's files take about 10 KiB of the record, each
  // of this run's 180 bytes more.
  for (const auto& [limit, killed] : {std::pair<rlim_t, bool>{14 << 10, false}, {4 << 10, true}}) {
    SCOPED_TRACE(killed ? "killed, its record stopped naming the last run's files" : "stopped during the run");
    fs::remove_all(out);
    int status = 0;
    // Both runs in a child: its records are held by nobody once it is gone.
    test::AnswerOfChild(
        [&] {
          const auto run = [&](int parts, double width, const std::string& label) {
            Dxf.StartRun();
            Part = {width, 1, 0.75, "Oak-3/4", 0};
            Dxf.DXFOut = "Oak-0.75";
            for (int i = 0; i < parts; ++i) {
              WriteLabelled(Dxf, std::string(100, 'P') + std::to_string(100 + i) + "-A1", label);
              // Each cabinet's cut list writes what its lines hold.
              if (i % 5 == 4) Dxf.FlushList();
            }
          };
          Dxf.Enable = Dxf.EnableText = true;
          run(kLastParts, 8.5, lastSize);
          Dxf.EndRun();
          const rlimit limited{limit, limit};
          ::setrlimit(RLIMIT_FSIZE, &limited);
          run(kParts, 9.25, size);
          if (killed) ::raise(SIGKILL);
          Dxf.EndRun();
          return std::string();  // the child ends as a kill ends it: its files stay
        },
        status);
    if (killed) {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
      std::set<std::string> drawn;
      for (const std::string& entry : FilesBelow(out)) {
        if (entry.back() == '/' || entry == list.filename().string()) continue;
        const std::string bytes = ReadBytes(out / entry);
        EXPECT_EQ(bytes.find(lastSize), std::string::npos) << entry << " is the last run's drawing";
        EXPECT_NE(bytes.find(size), std::string::npos) << entry;
        drawn.insert(fs::path(entry).filename().string());
      }
      EXPECT_GT(drawn.size(), 0u);
      EXPECT_LT(drawn.size(), static_cast<std::size_t>(kParts)) << "the run did not stop";
      std::set<std::string> listed;
      for (const std::string& line : Items(ReadBytes(list))) {
        EXPECT_EQ(GetField(line, 1, ','), "9.25") << line;
        listed.insert(GetField(line, 0, ','));
      }
      EXPECT_EQ(listed, drawn);
    }
    RemoveUnfinishedRun(out);  // the next start
    EXPECT_EQ(FilesBelow(out), std::vector<std::string>{});
  }
}

// A run that stopped writing at a limit on file size, then a run once the
// limit is lifted (space freed on a full disk), in place of the stopped one
// or after a clearing: the new run names and writes every file again.
TEST_F(DxfFiles, ARunAfterOneThatStoppedWritesEveryFile) {
  const fs::path oak = Dxf.OutputFolder() / "Oak-0.75";
  constexpr int kParts = 30;
  for (const bool cleared : {false, true}) {
    SCOPED_TRACE(cleared ? "after a clearing" : "in place of the stopped run");
    fs::remove_all(Dxf.OutputFolder());
    int status = 0;
    const std::string told = test::AnswerOfChild(
        [&] {
          // Record lines of over 200 bytes: the first run stops well before its end.
          const auto run = [&](const std::string& label) {
            if (cleared)
              Dxf.ClearOutput();
            else
              Dxf.StartRun();
            Dxf.DXFOut = "Oak-0.75";
            for (int i = 0; i < kParts; ++i)
              WriteLabelled(Dxf, std::string(200, 'N') + std::to_string(i) + "-A1", label);
            return EndRunAndTakeProblems(Dxf, nullptr);
          };
          Dxf.Enable = Dxf.EnableText = true;
          rlimit limit{};
          ::getrlimit(RLIMIT_FSIZE, &limit);
          const rlim_t unlimited = limit.rlim_cur;
          limit.rlim_cur = 4 << 10;
          ::setrlimit(RLIMIT_FSIZE, &limit);
          std::string problems = run("stopped").find("The run stopped writing at") == std::string::npos
                                     ? "the first run did not stop\n"
                                     : "";
          limit.rlim_cur = unlimited;
          ::setrlimit(RLIMIT_FSIZE, &limit);
          return problems + run("again");
        },
        status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(told, "");
    const std::vector<std::string> written = FilesBelow(oak);
    EXPECT_EQ(written.size(), static_cast<std::size_t>(kParts));
    for (const std::string& file : written) EXPECT_NE(ReadBytes(oak / file).find("again"), std::string::npos) << file;
  }
}

// A material folder, or the whole output folder with the parts list in it,
// removed between two part files (a person cleaning up): the next part
// files are written all the same, into folders made again where they were,
// whether the next part goes to a folder the run has opened already or to
// one it has not met yet.
TEST_F(DxfFiles, FoldersRemovedDuringARunAreMadeAgain) {
  struct Case {
    const char* label;
    bool cleared;          // the run started with a clearing, else writes beside what is there
    bool wholeOutput;      // else the material folder alone
    const char* material;  // of the parts after the removal
  };
  for (const Case c : {Case{"material folder, same material", false, false, "Oak-0.75"},
                       Case{"output folder, same material", false, true, "Oak-0.75"},
                       Case{"output folder, new material", false, true, "Birch Ply-0.75"},
                       Case{"output folder, new material, cleared run", true, true, "Birch Ply-0.75"}}) {
    SCOPED_TRACE(c.label);
    TDXF dxf;
    dxf.FilePath = Root / c.label / "Data";
    dxf.WoodDims = &Part;
    dxf.Enable = true;
    if (c.cleared) dxf.ClearOutput();
    dxf.DXFOut = "Oak-0.75";
    WritePart(dxf, "A-A1");
    WritePart(dxf, "B-A1");
    fs::remove_all(c.wholeOutput ? dxf.OutputFolder() : dxf.OutputFolder() / "Oak-0.75");
    dxf.DXFOut = c.material;
    WritePart(dxf, "C-A1");
    dxf.Flip = true;
    WritePart(dxf, "C-A1");
    dxf.DXFOut = "Maple-0.75";
    WritePart(dxf, "D-A1");
    const std::string told = EndRunAndTakeProblems(dxf, nullptr);

    EXPECT_EQ(told, "");
    const fs::path out = dxf.OutputFolder();
    EXPECT_TRUE(fs::is_regular_file(out / c.material / "C-A1.dxf"));
    EXPECT_TRUE(fs::is_regular_file(out / (std::string(c.material) + "-Rev") / "C-A1.dxf"));
    EXPECT_TRUE(fs::is_regular_file(out / "Maple-0.75" / "D-A1.dxf"));
    std::vector<std::string> listed;
    for (const std::string& line : Items(ReadBytes(dxf.PartsListPath()))) listed.push_back(GetField(line, 0, ','));
    EXPECT_EQ(listed, (std::vector<std::string>{"A-A1.dxf", "B-A1.dxf", "C-A1.dxf", "C-A1.dxf", "D-A1.dxf"}));
  }
}

TEST_F(DxfFiles, WritersFollowEnableAndEnableText) {
  struct Case {
    bool enable, enableText, wrote, textWrote;
  };
  for (const Case c : {Case{true, true, true, true}, Case{true, false, true, false}, Case{false, true, false, false}}) {
    SCOPED_TRACE(std::to_string(c.enable) + std::to_string(c.enableText));
    Dxf.Enable = true;
    Dxf.ClearOutput();
    Dxf.OpenPartFile("P", "Kind");  // opened while on, so only the writers' switch is tested
    Dxf.Enable = c.enable;
    Dxf.EnableText = c.enableText;
    EXPECT_EQ(Dxf.WriteSection("ENTITIES"), c.wrote);
    EXPECT_EQ(Dxf.WritePolyline("CutOut", "0", "0", "0", "-1"), c.wrote);
    EXPECT_EQ(Dxf.WriteVertex("CutOut", "0", "0", "0"), c.wrote);
    EXPECT_EQ(Dxf.WriteSeqEnd("CutOut"), c.wrote);
    EXPECT_EQ(Dxf.WriteCircle("Hole", "1", "1", "0", "-0.375", "0.125", "0", "0", "1"), c.wrote);
    EXPECT_EQ(Dxf.WriteText("P A1", "1", "1", "0", "1", "1", "0", "0.5", "0"), c.textWrote);
    Dxf.WriteEndSec();
    Dxf.WriteEof();
    if (!c.enable) {
      EXPECT_TRUE(Dxf.FileOpen()) << "nothing written, nothing closed";
      continue;
    }
    const std::string bytes = ReadBytes(Dxf.OutputFolder() / "DXFOut" / "P.dxf");
    EXPECT_EQ(bytes.find("TEXT") != std::string::npos, c.textWrote);
    EXPECT_EQ(bytes.substr(bytes.size() - 8), "0\r\nEOF\r\n");
  }
}

TEST_F(DxfFiles, CircleAndTextLinesInTheirOrder) {
  Dxf.Enable = true;
  Dxf.LineColor = 3;
  Dxf.OpenPartFile("P", "Kind");
  Dxf.WriteSection("ENTITIES");
  Dxf.WriteCircle("Hole", "1", "2", "0", "-0.375", "0.125", "0", "0", "1");
  Dxf.WriteText("Label", "1", "2", "0", "3", "4", "0", "0.5", "90");
  Dxf.WriteEndSec();
  Dxf.WriteEof();
  EXPECT_EQ(Items(ReadBytes(Dxf.OutputFolder() / "DXFOut" / "P.dxf")),
            (std::vector<std::string>{"0", "SECTION", "2", "ENTITIES", "0", "CIRCLE", "8", "Hole", "62", "3", "10", "1", "20", "2", "30", "0", "39",
                                      "-0.375", "40", "0.125", "210", "0", "220", "0", "230", "1", "0", "TEXT", "8",
                                      "0", "7", "Style1", "10", "1", "20", "2", "30", "0", "11", "3", "21", "4", "31",
                                      "0", "40", "0.5", "50", "90", "1", "Label", "0", "ENDSEC", "0", "EOF"}));
}

TEST(DxfComponent, DefaultsAtCreationAndOnTheMainWindow) {
  TDXF d;
  EXPECT_EQ(d.DXFFolder, "DXFFolder");
  EXPECT_EQ(d.DXFOut, "DXFOut");
  EXPECT_EQ(d.DXFProject, "DXFProject");
  EXPECT_EQ(d.DXFName, "DXFName");
  EXPECT_EQ(d.CNCList, "DXFParts");
  EXPECT_TRUE(d.Enable);
  EXPECT_TRUE(d.EnableText);
  EXPECT_FALSE(d.Flip);
  EXPECT_EQ(d.SheetCT, 1);
  EXPECT_EQ(d.NestFolderCT, 0);
  EXPECT_EQ(d.Files.PartFileCount, 0);
  const double values[] = {d.OverBore, d.HoleRadius, d.HoleFront, d.HoleBack, d.HoleDepth, d.HoleSpacing,
                           d.BitDiameter, d.Kerf, d.SheetLength, d.SheetWidth};
  const double expected[] = {0, 0.125, 3, 3, 0.375, 1.25, 0.375, 0.1, 96, 48};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(values[i], expected[i]) << i;

  SetDXF1Values(d, "/data");
  EXPECT_FALSE(d.Enable);
  EXPECT_FALSE(d.EnableText);
  EXPECT_EQ(d.FilePath, fs::path("/data"));
  EXPECT_EQ(d.OutputFolder(), fs::path("/data/DXFFolder"));
  EXPECT_EQ(d.PartsListPath(), fs::path("/data/DXFFolder/DXFParts.txt"));
  EXPECT_EQ(d.FontPrint.Name, "Courier New");
  EXPECT_TRUE(d.FontPrint.Bold);
  EXPECT_EQ(d.FontPrint.Height, -13);
  EXPECT_EQ(d.FontNest.Name, "Kartika");
  EXPECT_FALSE(d.FontNest.Bold);
  EXPECT_EQ(d.FontNest.Height, -12);

  EXPECT_TRUE(d.SetDefaultSheet(60, 120));
  EXPECT_EQ(d.DefaultSheetWidth, 60);
  EXPECT_EQ(d.DefaultSheetLength, 120);
  EXPECT_EQ(d.SheetWidth, 48) << "the current sheet is not changed";
}

TEST(DxfText, FieldsExtensionsPathsAndNames) {
  struct FieldCase {
    const char* line;
    int index;
    const char* field;
  };
  for (const FieldCase c : {FieldCase{"a,b", 0, "a"}, {"a,b", 1, "b"}, {"a,b", 2, ""}, {"a,,c", 1, ""},
                            {"a,,c", 2, "c"}, {"a,b", -1, ""}, {"", 0, ""}, {"x.dxf,12,30", 2, "30"}})
    EXPECT_EQ(GetField(c.line, c.index, ','), c.field) << c.line << " " << c.index;

  struct Pair {
    const char* in;
    const char* out;
  };
  for (const Pair c : {Pair{"Base1.k3D", "Base1"}, {"abcd", ""}, {"abcde", "a"}, {"", ""}, {"Oak.dxf", "Oak"}})
    EXPECT_EQ(StripExtension(c.in), c.out) << c.in;
  for (const Pair c : {Pair{"C:\\Data\\DXFFolder\\Oak-0.75-1.dxf", "Oak-0.75-1.dxf"},
                       {"", ""},
                       {"plain.dxf", "plain.dxf"},
                       {"C:\\Data\\", ""},
                       {"/data/DXFFolder/Oak-0.75-1.dxf", "Oak-0.75-1.dxf"}})
    EXPECT_EQ(StripPath(c.in), c.out) << c.in;
  for (const Pair c : {Pair{"Oak-0.75", "Oak-0.75"}, {"a/b\\c:d", "a_b_c_d"}, {"Red, Oak", "Red; Oak"},
                       {"..", "__"}, {".", "_"}, {"", "_"}, {"..x", "..x"}, {"a\r\nb", "a  b"}})
    EXPECT_EQ(OutputName(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace trevona::test
