#pragma once
// The project-wide lists: every cabinet of the open project runs through
// the cut-list engine into one part table, labelled A1, A2 ..., and one
// report is written from it: by part name, by wood, the rip list or the
// milling locations. The cut-list engine is reached only through
// IProjectCutEngine.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cutlist/CutListDriver.h"
#include "cutlist/ListSource.h"
#include "projects/ProjectSession.h"

namespace trevona {

struct TProjectReportMode {
  std::uint8_t ByWoodType = 0, RipList = 0, MillingLocations = 0;
  bool operator==(const TProjectReportMode&) const = default;
};

// One row of the part table as the project reports read it.
struct TProjectPartRow {
  int Quantity = 0;
  double Length = 0, Width = 0;
  std::string Stock;      // TextStock
  std::string PartNames;  // group name
  std::string Label;
};

// A line of the grouped (rip) list: equal parts of every cabinet joined.
struct TProjectGroupedLine {
  int Quantity = 0;
  double Length = 0, Width = 0;
  std::string PartNames, Stock;
  std::vector<std::string> Labels;  // parallel lists; end at the first empty label
  std::vector<int> Quantities;
};

enum class TDrawerGroups { Faces, Frames, Boxes };

// What a project's lists are made from: its cabinets as they stand now.
// Later asked, whether the project has been changed since (a cabinet saved
// into it, added or deleted, a part or the grain changed in all, another
// project opened) or closed. Its customer, shop and labour fields, and the
// notes of its cabinets, are not what its cut lists are made from.
TSourceCheck ProjectCheck(const TProjectSession& projects);
// What a cabinet's origin holds now, as a list of one cabinet finds it
// again: its library file as read, or its slot of the project open under
// its name as the project's lists read it; none for anything else.
std::optional<TCabinetRecord> StoredCabinet(const TProjectSession& projects, const TCabinetOrigin& origin);
inline constexpr const char* kProjectChanged = "the project was changed";
inline constexpr const char* kProjectClosed = "the project was closed";
// What the rows of a project run stopped by its size check answer: no list
// was made of them, and the list on screen is older.
inline constexpr const char* kProjectListStopped = "a project list was stopped";

// What the project lists use of the cut-list engine. Each call of a cabinet
// works on the one last taken (TakeCabinet).
class IProjectCutEngine {
 public:
  virtual ~IProjectCutEngine() = default;
  // Estimate sums, part texts, part counters and the part table emptied.
  virtual void ClearRun() = 0;
  // What the run about to fill the table is made from: what `project`
  // answers for, and whatever else the engine reads (the material lists).
  virtual void MadeFrom(TSourceCheck project) { (void)project; }
  // The cabinet the calls below work on until the next: read into a model
  // of the engine's own and built there, never into the editor. Answers the
  // record as built.
  virtual const TCabinetRecord& TakeCabinet(const TCabinetRecord& cabinet) = 0;
  // The cabinet's number in the project (labels "A" + (n + 1)), its waste
  // percentage and its file name for the part files.
  virtual void SetCabinet(int fileCount, int waste, const std::string& fileName) = 0;
  virtual void ClearMillingPositions() = 0;  // the dado and the slide tables
  virtual bool CheckDrawerFaces() = 0;
  virtual bool CheckDrawerBoxes() = 0;
  virtual void EmitGroupParts(const TCutGroupFlags& groups) = 0;
  // The cabinet taken has a door that is made, as its last run judged its
  // room (`cabinet` the record as built).
  virtual bool MakesDoors(const TCabinetRecord& cabinet) { return CabinetHasDoors(cabinet); }
  // The four milling reports of the working cabinet, in order.
  virtual std::vector<std::string> MillingReports() = 0;
  virtual void MergeParts() = 0;
  // False (after the engine's own error box) when a part has a negative size.
  virtual bool CheckProjectSizes() = 0;
  virtual void SortParts() = 0;
  virtual const std::vector<TProjectPartRow>& PartTable() const = 0;
  virtual std::vector<std::string> ListStock() = 0;
  virtual std::vector<TProjectGroupedLine> GroupParts() = 0;
  virtual std::vector<std::string> MaterialsReport() = 0;  // the estimate block
  // The per-drawer group names listed when "Compression" is off.
  virtual std::vector<std::string> DrawerGroupNames(TDrawerGroups kind) = 0;

  // How the emitters name their groups ("Compression").
  virtual void SetCompression(bool on) { (void)on; }
  // The materials total of this run's estimate, whether or not its block
  // was written.
  virtual double MaterialsTotal() { return 0; }

  // The DXF side of a run: with output on, the emitters also write part
  // files and parts-list lines.
  virtual void SetDxfEnable(bool on) { (void)on; }
  virtual void ClearDxfOutput() {}
  // A DXF run in place of the previous one (TDXF::StartRun), and its end
  // once every cabinet's part files are written (TDXF::EndRun). The start
  // answers the words that turn the run away when another copy of the
  // program holds the output folder (empty: the run goes on).
  virtual std::string StartDxfRun() { return {}; }
  virtual void EndDxfRun() {}
  // Ends the DXF run as EndDxfRun does, then answers what its part files
  // could not hold, in one text (empty: nothing), taken so that it is told
  // once.
  virtual std::string EndDxfRunAndTakeProblems() { return {}; }
  virtual void SetDxfProject(const std::string& name) { (void)name; }
  virtual int NestPathCount() const { return 0; }
  // Part files the DXF run went to write since its start, and of them the
  // ones it wrote.
  virtual int PartFileCount() const { return 0; }
  virtual int WrittenPartFileCount() const { return PartFileCount(); }
  virtual void SetDefaultSheet(double width, double length) { (void)width, (void)length; }
};

// The report columns: a text padded to its width and never cut; an empty
// text adds nothing.
class TReportWriter {
 public:
  std::vector<std::string> List;
  void AddColumn(const std::string& text, std::size_t width);
  void EndLine();
  void AddRule();  // 95 "-"
  void AddLine(const std::string& text) {
    AddColumn(text, 0);
    EndLine();
  }

 private:
  std::string Pending_;
};

// The project features, indexed 1 to 10.
enum TProjectFeature {
  FeatureFaceFrame = 1,
  FeatureScribe = 2,
  FeatureBase = 3,
  FeatureNailers = 4,
  FeatureDrawerFaces = 5,
  FeatureRaisedDrawerFaces = 6,
  FeatureDrawerBoxes = 7,
  FeatureDoors = 8,
  FeatureDoorFrames = 9,
  FeatureDrawers = 10,
};

// One heading block of the by-part-name report.
struct THeadingBlock {
  std::string_view Heading;
  std::vector<int> Features;   // all must be set
  int AbsentFeature = 0;       // must not be set (0: none)
  std::uint8_t TCutGroupFlags::*Group;
  std::vector<std::string> Groups;  // with "Compression" (or always)
  bool PerDrawer = false;           // without "Compression": the engine's per-drawer names
  TDrawerGroups DrawerKind = TDrawerGroups::Faces;
};
const std::vector<THeadingBlock>& HeadingBlocks();

// The project-wide commands and the flags each sets.
enum class TProjectListCommand {
  FullJobCutList, AllCabinets, CabinetSortByWood, AllCabinetsRipList, FullJobRipList, AllFaces, AllFacesRipList,
  AllBodies, AllBodiesRip, AllDoors, AllDoorsRip, AllDrawers, AllDrawersRip, FullDadoLocations, AllDoorSizes,
};
struct TProjectListCommandRow {
  TProjectListCommand Command;
  std::string_view Caption;
  TCutGroupFlags Groups;
  TProjectReportMode Report;
};
const std::vector<TProjectListCommandRow>& ProjectListCommands();

class TProjectCalculation {
 public:
  TProjectCalculation(TProjectSession& projects, TCabinetSession& session, TXiDialog& dialog,
                      IProjectCutEngine& engine, const TShopRecord& shop);
  // Before a project list or DXF run is armed: the project's cabinet on
  // screen is asked about. False: nothing runs.
  bool MayReadProject() { return Projects_.MayUseProject(); }

  // Run-mode flags, kept between runs.
  std::uint8_t ProjectListMode = 0;
  TProjectReportMode ReportMode;
  TCutGroupFlags CutGroupFlags;
  bool DxfEnable = false;
  std::array<std::uint8_t, 11> ProjectFeatures{};  // 1-10 used
  bool ShowEstimation = true;
  bool Compression = true;
  double DefaultSheetWidth = 48.0, DefaultSheetLength = 96.0;

  TReportWriter Cut1, DadoList;
  bool ViewerShown = false;  // the "CutList Viewer" window was asked for
  bool ReportWritten = false;  // the last run ended with its report in Cut1
  // Off: the next run ends without the viewer. It is for that one run only:
  // every way a run ends turns it back on.
  bool ListViewer = true;
  int ProgressMax = 0, ProgressPosition = 0;

  std::function<std::string()> Today;     // the short date; a fixed one in tests
  std::function<void()> ArmCutClock;
  std::function<void()> ArmNestClock;
  std::function<void()> ShowProjectTab;
  // The progress bar's range was set (before the merge and the grouping
  // step it once per part row).
  std::function<void()> ProgressChanged;

  IProjectCutEngine& Engine() { return Engine_; }

  // A command of the table: its flags, then the cut clock.
  void Run(TProjectListCommand command);
  // What the last run's report is called when it is printed ("Project rip
  // list"): the print of it is named so, with its project.
  const char* PrintName() const;
  void CutClockTimer();
  // False when the run stopped early (no project, a negative part size):
  // no report was written.
  bool CalculateProject();
  void CollectProjectFeatures(const TCabinetRecord& c);
  void ReportProjectByPartName();
  void ReportProjectByWood();
  void ReportProjectRipList();
  void ReportCutListHeader();
  void ReportCustomerShop();

 private:
  // The rows of each part group, in table order.
  using TRowsByGroup = std::unordered_map<std::string, std::vector<const TProjectPartRow*>>;
  void ReportPartRows(const TRowsByGroup& rows, const std::string& group);
  void WritePartRow(const TProjectPartRow& row);
  void WriteEstimate();

  TProjectSession& Projects_;
  TCabinetSession& Session_;
  TXiDialog& XiDialog1_;
  IProjectCutEngine& Engine_;
  const TShopRecord& Shop_;
};

}  // namespace trevona
