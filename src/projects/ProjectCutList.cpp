/*
 * Builds the project-wide cut list, rip list and milling report. Run copies a command row's group
 * flags and report mode and arms the cut clock; CutClockTimer then starts the DXF run, calls
 * CalculateProject and may offer nesting. CalculateProject copies every project slot into the
 * engine, emits its parts, collects which features the project has, and merges, checks and sorts
 * the part table. It then writes one of three reports into Cut1 through TReportWriter. The heading
 * blocks and command rows are static tables built on first use. ProjectCheck snapshots the
 * cabinets so later readers can tell whether the project changed.
 */
#include "projects/ProjectCutList.h"

#include <algorithm>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <unordered_map>

#include "model/CabinetRebuild.h"
#include "platform/FixedText.h"

namespace trevona {

namespace {

constexpr const char* kDxfNothingWrittenProject =
    "No DXF files were written: the cabinets of this project have no parts in the cutlist selected.";
constexpr const char* kNoProjectToCalculate =
    "No project to calculate, please open a project, or add a cabinet to this project.";
constexpr const char* kDxfQuestion =
    "Please allow time for procressing. The mouse will be disabled during writing of DXF files and building of the "
    "nest.\r\rAre you ready to continue?";

// Padded by characters: customer and shop names may hold "ü" or "ö".
std::string Pad(std::string_view word, std::size_t width) { return PadToCharacters(word, width); }

// "Door Mullion(s)" A is "Door Mullion(s)     A"; "Top(s)" 45 is
// "Top(s)        45 Angle 2 x".
std::string Coded(std::string_view word, std::string_view code) { return Pad(word, 20) + std::string(code); }
std::string Angle(std::string_view word) { return Pad(word, 14) + "45 Angle 2 x"; }

using Names = std::vector<std::string>;
using Words = std::vector<std::string_view>;

// One word with each code in turn.
void EachCode(Names& out, std::string_view word, const Words& codes) {
  // Keeps code order. "Partition(s)" with A, B, C gives three names: A's first, then B's, then
  // C's.
  for (auto c : codes) out.push_back(Coded(word, c));
}
// For each code in turn, every word with it.
void CodeEach(Names& out, const Words& codes, const Words& words) {
  // Codes form the outer loop. Two codes over five words give ten names: all five with A, then all
  // five with B.
  for (auto c : codes)
    for (auto w : words) out.push_back(Coded(w, c));
}
void Plain(Names& out, const Words& words) {
  for (auto w : words) out.emplace_back(w);
}

// The door codes are the drawer codes plus an L-suffixed variant after each pair.
const Words kDrawerCodes = {"A", "AP", "B", "BP", "C", "CP"};
const Words kDoorCodes = {"A", "AP", "APL", "B", "BP", "BPL", "C", "CP", "CPL"};

// Blocks are written in this order. ReportProjectByPartName reads each one as: a heading, the
// features it needs, a feature whose presence drops it, the TCutGroupFlags member that turns it
// on, its group names, and for the three drawer blocks the per-drawer kind.
std::vector<THeadingBlock> MakeHeadingBlocks() {
  std::vector<THeadingBlock> blocks;
  {
    Names g;
    Plain(g, {"Top Rail(s)", "Bottom Rail(s)", "Left Stile(s)", "Right Stile(s)", "Mullion(s)"});
    // Five names per code, so with the five plain names this block lists 20 groups.
    for (std::string_view s : {"A", "B", "C"}) {
      const std::string p = std::string(s) + "P";
      g.push_back(Coded("Door Mullion(s)", s));
      g.push_back(Coded("Mid Rail(s)", s));
      g.push_back(Coded("Partition Rail(s)", s));
      g.push_back(Coded("Door Mullion(s)", p));
      g.push_back(Coded("Drawer Mullion(s)", p));
    }
    blocks.push_back({"Face Frame(s):", {FeatureFaceFrame}, 0, &TCutGroupFlags::FaceFrame, g});
  }
  // Dropped when any cabinet has a face frame, unless the part table holds a scribe-stile row.
  blocks.push_back({"Scribe Stile(s):", {FeatureScribe}, FeatureFaceFrame, &TCutGroupFlags::FaceFrame,
                    {"Left Scribe Stile(s)", "Right Scribe Stile(s)"}});
  {
    Names g = {Angle("Top(s)"), "Top(s)", Angle("Bottom(s)"), "Bottom(s)"};
    CodeEach(g, {"A", "B"},
             {"Back(s)", "Back Top Rail(s)", "Back Bottom Rail(s)", "Back Left Stile(s)", "Back Right Stile(s)"});
    Plain(g, {"Left Side(s)", "Left Side Top Rail(s)", "Left Side Bottom Rail(s)", "Left Side Left Stile(s)",
              "Left Side Right Stile(s)", "Right Side(s)", "Right Side Top Rail(s)", "Right Side Bottom Rail(s)",
              "Right Side Left Stile(s)", "Right Side Right Stile(s)", "Blind Panel(s)", "Divider(s)",
              "Drawer Runner(s)", "Partition Divider(s)"});
    EachCode(g, "Partition(s)", {"A", "B", "C"});
    EachCode(g, "Drawer Partition(s)", {"A", "B", "C"});
    EachCode(g, "Drawer Divider(s)", {"AP", "BP", "CP"});
    g.push_back(Angle("Partition(s)"));
    g.push_back(Angle("Shelve(s)"));
    EachCode(g, "Shelve(s)", kDrawerCodes);
    // Needs no feature, so it is written whenever the Body flag is set.
    blocks.push_back({"Cabinet(s):", {}, 0, &TCutGroupFlags::Body, g});
  }
  {
    Names g;
    EachCode(g, "Toekick(s)", {"A", "B", "C"});
    Plain(g, {"Right Sleeper(s)", "Left Sleeper(s)"});
    blocks.push_back({"Base(s):", {FeatureBase}, 0, &TCutGroupFlags::Body, g});
  }
  blocks.push_back({"Support Nailer(s): Carcass Rail(s):", {FeatureNailers}, 0, &TCutGroupFlags::Body,
                    {"Carcass Rail(s)", "Nailer(s)"}});
  {
    Names g;
    EachCode(g, "Drawer Face(s)", kDrawerCodes);
    blocks.push_back({"Drawer(s):", {FeatureDrawers, FeatureDrawerFaces}, 0, &TCutGroupFlags::Drawers, g, true,
                      TDrawerGroups::Faces});
  }
  {
    Names g;
    CodeEach(g, kDrawerCodes, {"Face Top Rail(s)", "Face Bottom Rail(s)", "Face Left Stile(s)", "Face Right Stile(s)"});
    blocks.push_back({"Drawer Raised Face(s):", {FeatureDrawers, FeatureRaisedDrawerFaces}, 0,
                      &TCutGroupFlags::Drawers, g, true, TDrawerGroups::Frames});
  }
  {
    Names g;
    CodeEach(g, kDrawerCodes, {"Drawer Front(s)", "Drawer Back(s)", "Drawer Side(s)", "Drawer Bottom(s)"});
    blocks.push_back({"Box(s):", {FeatureDrawers, FeatureDrawerBoxes}, 0, &TCutGroupFlags::Drawers, g, true,
                      TDrawerGroups::Boxes});
  }
  {
    Names g;
    EachCode(g, "Door Panels(s)", kDoorCodes);
    blocks.push_back({"Door(s):", {FeatureDoors}, 0, &TCutGroupFlags::Doors, g});
  }
  {
    Names g;
    EachCode(g, "Door Size", kDoorCodes);
    blocks.push_back({"Door Size(s):", {FeatureDoors}, 0, &TCutGroupFlags::DoorSizes, g});
  }
  {
    Names g;
    CodeEach(g, kDoorCodes,
             {"Door Top Rail(s)", "Door Bottom Rail(s)", "Door Left Stile(s)", "Door Right Stile(s)",
              "Door Mid Rail(s)", "Door Mid Stile(s)"});
    blocks.push_back({"Door Face Frame(s):", {FeatureDoors, FeatureDoorFrames}, 0, &TCutGroupFlags::Doors, g});
  }
  return blocks;
}

// Local time formatted month/day/year. localtime_r is the POSIX reentrant call, and 32 bytes is
// well over the 10 characters plus terminator this format yields.
std::string DefaultToday() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%m/%d/%Y", &tm);
  return buf;
}

}  // namespace

namespace {

// The project's cabinets as its lists read them, slot by slot.
std::vector<TCabinetRecord> ListedCabinets(const TProjectRecord& project) {
  // One record per slot. The copy's result is not checked, so each slot yields a record even when
  // its copy fails.
  std::vector<TCabinetRecord> cabinets(static_cast<std::size_t>(project.Count()));
  for (int i = 0; i < project.Count(); ++i) CopySlotToCabinet(project, i, cabinets[std::size_t(i)], TSlotCopy::All);
  return cabinets;
}

}  // namespace

TSourceCheck ProjectCheck(const TProjectSession& projects) {
  // The snapshot is shared, so copies of the returned check compare against the same cabinets.
  auto kept = std::make_shared<const std::vector<TCabinetRecord>>(ListedCabinets(projects.Project()));
  // Captures `projects` by reference, so the session must outlive every copy of the check. It
  // returns empty while unchanged, kProjectClosed once closed, and kProjectChanged when the count
  // differs or any cabinet fails SameListedCabinet.
  return [&projects, kept]() -> std::string {
    if (!projects.IsOpen()) return kProjectClosed;
    const std::vector<TCabinetRecord> now = ListedCabinets(projects.Project());
    const bool same = now.size() == kept->size() &&
                      std::equal(now.begin(), now.end(), kept->begin(), [](const auto& a, const auto& b) {
                        return SameListedCabinet(a, b);
                      });
    return same ? std::string() : std::string(kProjectChanged);
  };
}

std::optional<TCabinetRecord> StoredCabinet(const TProjectSession& projects, const TCabinetOrigin& origin) {
  TCabinetRecord cabinet{};
  switch (origin.Kind) {
    case TCabinetOrigin::TKind::LibraryFile:
      if (ReadCabinetFile(origin.File, cabinet)) return cabinet;
      return std::nullopt;
    case TCabinetOrigin::TKind::ProjectSlot:
      // A slot is only read while that same project file is open. Otherwise the origin no longer
      // names what is loaded, and the cabinet is absent.
      if (!projects.IsOpen() || projects.SaveJob.FileName != origin.Project ||
          !CopySlotToCabinet(projects.Project(), origin.Slot, cabinet, TSlotCopy::All))
        return std::nullopt;
      return cabinet;
    case TCabinetOrigin::TKind::None: break;
  }
  return std::nullopt;
}

const std::vector<THeadingBlock>& HeadingBlocks() {
  // A function-local static, built once on first call; C++ makes that initialization thread-safe.
  static const std::vector<THeadingBlock> blocks = MakeHeadingBlocks();
  return blocks;
}

const std::vector<TProjectListCommandRow>& ProjectListCommands() {
  using C = TProjectListCommand;
  // Run copies a row's group flags whole into CutGroupFlags and its report triple into ReportMode.
  // The first two rows differ only in label.
  static const std::vector<TProjectListCommandRow> rows = {
      {C::FullJobCutList, "Create Cutlist Of Project", {1, 1, 1, 1, 0}, {0, 0, 0}},
      {C::AllCabinets, "All Cabinets (Part Names)", {1, 1, 1, 1, 0}, {0, 0, 0}},
      {C::CabinetSortByWood, "All Cabinets (Wood Type)", {1, 1, 1, 1, 0}, {1, 0, 0}},
      {C::AllCabinetsRipList, "All Cabinets (Rip List)", {1, 1, 1, 1, 0}, {0, 1, 0}},
      {C::FullJobRipList, "Create Riplist Of Project", {1, 1, 1, 1, 0}, {0, 1, 0}},
      {C::AllFaces, "All Faces", {0, 1, 0, 0, 0}, {0, 0, 0}},
      {C::AllFacesRipList, "All Faces (Rip List)", {0, 1, 0, 0, 0}, {0, 1, 0}},
      {C::AllBodies, "All Bodies", {1, 0, 0, 0, 0}, {0, 0, 0}},
      {C::AllBodiesRip, "All Bodies (Rip List)", {1, 0, 0, 0, 0}, {0, 1, 0}},
      {C::AllDoors, "All Doors", {0, 0, 0, 1, 0}, {0, 0, 0}},
      {C::AllDoorsRip, "All Doors (Rip List)", {0, 0, 0, 1, 0}, {0, 1, 0}},
      {C::AllDrawers, "All Drawers", {0, 0, 1, 0, 0}, {0, 0, 0}},
      {C::AllDrawersRip, "All Drawers (Rip List)", {0, 0, 1, 0, 0}, {0, 1, 0}},
      {C::FullDadoLocations, "All Cabinets (Milling Locations)", {1, 1, 1, 1, 0}, {0, 0, 1}},
      {C::AllDoorSizes, "All Door Sizes", {0, 0, 0, 0, 1}, {0, 0, 0}},
  };
  return rows;
}

const char* TProjectCalculation::PrintName() const {
  // Milling locations win over rip list, and rip list over door sizes, matching how
  // CalculateProject picks its report.
  if (ReportMode.MillingLocations) return "Project milling locations";
  if (ReportMode.RipList) return "Project rip list";
  if (CutGroupFlags.DoorSizes) return "Project door sizes";
  return "Project cut list";
}

// ================================================================ report writer

void TReportWriter::AddColumn(const std::string& text, std::size_t width) {
  // An empty column adds no padding at all, so later columns shift left; ReportCustomerShop passes
  // " " to keep a column's width.
  if (text.empty()) return;
  AppendPaddedToCharacters(Pending_, text, width);
}

void TReportWriter::EndLine() {
  // An empty pending line is still pushed, which gives a blank line.
  List.push_back(Pending_);
  Pending_.clear();
}

void TReportWriter::AddRule() { List.push_back(std::string(95, '-')); }

// ================================================================ calculation

TProjectCalculation::TProjectCalculation(TProjectSession& projects, TCabinetSession& session, TXiDialog& dialog,
                                         IProjectCutEngine& engine, const TShopRecord& shop)
    : Today(DefaultToday), Projects_(projects), Session_(session), XiDialog1_(dialog), Engine_(engine), Shop_(shop) {}

void TProjectCalculation::Run(TProjectListCommand command) {
  // An unknown command matches no row and does nothing. Run only sets state and arms the clock;
  // nothing is calculated here.
  for (const auto& row : ProjectListCommands()) {
    if (row.Command != command) continue;
    if (!MayReadProject()) return;
    DxfEnable = false;
    CutGroupFlags = row.Groups;
    ReportMode = row.Report;
    ProjectListMode = 1;
    if (ArmCutClock) ArmCutClock();
    return;
  }
}

void TProjectCalculation::CutClockTimer() {
  // Set before StartDxfRun so the writer's Enable is in place when the run starts.
  Engine_.SetDxfEnable(DxfEnable);
  // Another copy of the program holding DXF files in the output folder:
  // the run is turned away before anything there is written or removed.
  if (const std::string refused = Engine_.StartDxfRun(); !refused.empty()) {
    ListViewer = true;
    XiDialog1_.ShowWarningBox(refused);
    return;
  }
  // The part files are named under the open project's file name.
  Engine_.SetDxfProject(Projects_.SaveJob.FileName);
  if (ShowProjectTab) ShowProjectTab();
  // False when the project is empty, its saved cabinets may not be read, or the size check refused
  // it.
  const bool calculated = CalculateProject();
  if (DxfEnable)
    if (const std::string problems = Engine_.EndDxfRunAndTakeProblems(); !problems.empty())
      XiDialog1_.ShowWarningBox(problems);
  // A run the size check refused ends here: its part files are incomplete
  // and must not be nested.
  if (DxfEnable && calculated && Projects_.Project().Count() != 0) {
    // Nothing to nest and nothing to remove: the run says so, not that it
    // made folders of files.
    if (Engine_.PartFileCount() == 0) {
      XiDialog1_.ShowOkBox(kDxfNothingWrittenProject);
      return;
    }
    // Every part file failed (told above): no folder of files was made.
    if (Engine_.WrittenPartFileCount() == 0) return;
    // The nest's progress counts nest paths, replacing the part-table count CalculateProject set.
    ProgressMax = Engine_.NestPathCount();
    Engine_.SetDefaultSheet(DefaultSheetWidth, DefaultSheetLength);
    // Nesting starts only after a yes and when a nest clock is wired.
    if (XiDialog1_.ShowYesNoBox(kDxfQuestion) && ArmNestClock) ArmNestClock();
  }
}

void TProjectCalculation::CollectProjectFeatures(const TCabinetRecord& c) {
  // Only ever raises a feature to 1. Features therefore accumulate over the cabinets, and one
  // face-frame cabinet marks the whole project; CalculateProject clears them before the loop.
  auto set = [&](int feature, bool on) {
    if (on) ProjectFeatures[feature] = 1;
  };
  set(FeatureFaceFrame, c.Parts[kFaceFrameCabinetByte] == 1);
  set(FeatureScribe, c.Milling[MillingItem::ScribeLeft] == 1 || c.Milling[MillingItem::ScribeRight] == 1);
  set(FeatureBase, c.Parts[PartsItem::Toekick] == 1);
  set(FeatureNailers, c.Parts[PartsItem::CarcassRail] == 1 || c.Parts[PartsItem::Nailers] == 1);
  // A cabinet has drawers when any of its sections has upper or lower drawers.
  bool drawers = false;
  for (const auto& block : c.Sections)
    drawers = drawers || block[SectionByte::LowerDrawers] != 0 || block[SectionByte::UpperDrawers] != 0;
  // Drawer faces are checked only for cabinets with drawers; the check reads the report the last
  // emit left on the run's commands.
  if (drawers) {
    ProjectFeatures[FeatureDrawers] = 1;
    set(FeatureDrawerFaces, Engine_.CheckDrawerFaces());
  }
  set(FeatureRaisedDrawerFaces, c.Parts[PartsItem::RaisedDrawerFace] == 1);
  set(FeatureDrawerBoxes, Engine_.CheckDrawerBoxes());
  set(FeatureDoors, Engine_.MakesDoors(c));  // the doors made, not the counts
  set(FeatureDoorFrames, c.Parts[PartsItem::RaisedDoor] == 1);
}

bool TProjectCalculation::CalculateProject() {
  // The caller's viewer flag is kept before it is forced on, so ViewerShown is raised only when
  // the viewer was already wanted.
  const bool listViewer = ListViewer;
  ListViewer = true;
  ReportWritten = false;
  const TProjectRecord& project = Projects_.Project();
  if (project.Count() == 0) {
    XiDialog1_.ShowOkBox(kNoProjectToCalculate);
    return false;
  }
  if (!Projects_.MayReadSavedCabinets()) return false;
  // Cleared here because CollectProjectFeatures only ever sets features.
  ProjectFeatures.fill(0);
  Engine_.SetCompression(Compression);
  Engine_.ClearRun();
  // Snapshots the project as it stands now, so exports can later detect an edit made after this
  // run.
  Engine_.MadeFrom(ProjectCheck(Projects_));
  DadoList.List.clear();
  Cut1.List.clear();
  // Each cabinet as the project holds it, built in the engine's own model:
  // the editor, and the edit it may hold, are not the run's.
  auto stored = std::make_unique<TCabinetRecord>();
  for (int i = 0; i < project.Count(); ++i) {
    // A slot that fails to copy is skipped entirely and adds no features.
    if (!CopySlotToCabinet(project, i, *stored, TSlotCopy::All)) continue;
    const TCabinetRecord& c = Engine_.TakeCabinet(*stored);
    // The slot index doubles as the file count the engine passes to its driver.
    Engine_.SetCabinet(i, c.Waste, c.FileName.Get());
    Engine_.ClearMillingPositions();
    Engine_.EmitGroupParts(CutGroupFlags);
    // After its run: the doors it makes are the ones its room judgement made.
    CollectProjectFeatures(c);
    for (std::string& line : Engine_.MillingReports()) Cut1.List.push_back(std::move(line));
  }
  // Closed after the last cabinet, before any check can stop the run, so every part file emitted
  // is finished.
  Engine_.EndDxfRun();  // every part file is written
  // DadoList gathers every cabinet's milling lines; Cut1 is reused below for the report itself.
  DadoList.List.insert(DadoList.List.end(), Cut1.List.begin(), Cut1.List.end());
  // Progress is sized from the table before MergeParts combines rows.
  ProgressMax = static_cast<int>(Engine_.PartTable().size());
  ProgressPosition = 0;
  if (ProgressChanged) ProgressChanged();
  Engine_.MergeParts();
  // When the size check fails, the source check is replaced so any export of this table reports it
  // as a stopped list.
  if (!Engine_.CheckProjectSizes()) {
    // The table holds this run's rows now, of which no list is made: they
    // are exported as no list.
    Engine_.MadeFrom([] { return std::string(kProjectListStopped); });
    ProgressPosition = 0;
    return false;
  }
  Engine_.SortParts();
  // The wood-type report wins over the rip list; neither flag gives the part-name report.
  if (ReportMode.ByWoodType == 1) {
    ReportProjectByWood();
  } else if (ReportMode.RipList == 1) {
    ProgressPosition = 0;
    ReportProjectRipList();
  } else {
    ReportProjectByPartName();
  }
  // Milling mode throws the report away and writes only the customer block and the milling lines.
  if (ReportMode.MillingLocations == 1) {
    Cut1.List.clear();
    if (Projects_.Controls.ShowCustShop) ReportCustomerShop();
    Cut1.List.insert(Cut1.List.end(), DadoList.List.begin(), DadoList.List.end());
  }
  if (listViewer) ViewerShown = true;
  ProgressPosition = 0;
  ReportWritten = true;
  return true;
}

// ================================================================ reports

namespace {
// The city, state and zip line of an address as a person writes it: the
// comma only between a city and a state, the zip after whatever stands
// before it; nothing where all three are empty.
std::string CityLine(std::string_view city, std::string_view state, std::string_view zip) {
  // Example: city "Town", state "", zip "12345" gives "Town 12345". With no city, state "ST" and
  // that zip give "ST 12345".
  std::string line(Trim(city));
  const std::string_view s = Trim(state), z = Trim(zip);
  if (!s.empty()) line.append(line.empty() ? "" : ", ").append(s);
  if (!z.empty()) line.append(line.empty() ? "" : " ").append(z);
  return line;
}
}  // namespace

void TProjectCalculation::ReportCustomerShop() {
  const TProjectRecord& p = Projects_.Project();
  // An empty column adds nothing, except that an empty customer column
  // keeps its width where the shop has words, so they stay in the shop's
  // column: a line with neither is empty.
  auto pair = [&](const std::string& customer, const std::string& shop) {
    // Two 60-character columns, customer on the left and shop on the right.
    Cut1.AddColumn(customer.empty() && !shop.empty() ? " " : customer, 60);
    Cut1.AddColumn(shop, 60);
    Cut1.EndLine();
  };
  Cut1.AddRule();
  pair("Customer:", "Wood Shop:");
  pair(p.FirstName.Get() + " " + p.LastName.Get(), Shop_.First.Get() + " " + Shop_.Last.Get());
  pair(p.Street.Get(), Shop_.Street.Get());
  pair(CityLine(p.City.Get(), p.State.Get(), p.Zip.Get()),
       CityLine(Shop_.City.Get(), Shop_.State.Get(), Shop_.Zip.Get()));
  pair("Phone: " + p.Phone.Get() + "  Date: " + p.JobDate.Get(), "Phone: " + Shop_.Phone.Get());
  pair("Job Number: " + p.JobNumber.Get(), "Fax: " + Shop_.Fax.Get());
  Cut1.AddLine("Job File: " + Projects_.SaveJob.FileName);
}

void TProjectCalculation::ReportCutListHeader() {
  // Clears Cut1 first, so each report starts from an empty list.
  Cut1.List.clear();
  Cut1.AddLine("Todays Date: " + Today());
  if (Projects_.Controls.ShowCustShop) ReportCustomerShop();
  Cut1.AddRule();
  Cut1.AddColumn("Qty:", 6);
  Cut1.AddColumn("Label:", 8);
  Cut1.AddColumn("Parts:", 28);
  Cut1.AddColumn("Width:", 15);
  Cut1.AddColumn("Length:", 15);
  Cut1.AddColumn("Stock:", 15);
  Cut1.EndLine();
}

void TProjectCalculation::WritePartRow(const TProjectPartRow& row) {
  // The widths 6, 8, 28, 15, 15, 15 match the header columns. Width comes before length in both.
  Cut1.AddColumn(std::to_string(row.Quantity), 6);
  Cut1.AddColumn(row.Label, 8);
  Cut1.AddColumn(row.PartNames, 28);
  Cut1.AddColumn(Session_.LengthText(row.Width), 15);
  Cut1.AddColumn(Session_.LengthText(row.Length), 15);
  Cut1.AddColumn(row.Stock, 15);
  Cut1.EndLine();
}

void TProjectCalculation::ReportPartRows(const TRowsByGroup& rows, const std::string& group) {
  const auto found = rows.find(group);
  // A group with no rows writes nothing.
  if (found == rows.end()) return;
  for (const TProjectPartRow* row : found->second) WritePartRow(*row);
}

void TProjectCalculation::WriteEstimate() {
  // The opening rule is always written. The estimate and its closing rule appear only with
  // ShowEstimation.
  Cut1.AddRule();
  if (!ShowEstimation) return;
  for (std::string& line : Engine_.MaterialsReport()) Cut1.List.push_back(std::move(line));
  Cut1.AddRule();
}

void TProjectCalculation::ReportProjectByPartName() {
  ReportCutListHeader();
  // A part the shop cuts must be on the list it cuts from: a block the
  // project's features leave out is still written when the table holds a
  // row of its groups (the scribe stiles of the frameless cabinets of a
  // project that also has a face-frame cabinet, say).
  // The rows of each group in table order, found once: the blocks list
  // hundreds of groups over thousands of rows.
  TRowsByGroup rows;
  // Rows are indexed by part name once. Rows with no name are left out of every block.
  for (const TProjectPartRow& row : Engine_.PartTable())
    if (!row.PartNames.empty()) rows[row.PartNames].push_back(&row);
  for (const THeadingBlock& block : HeadingBlocks()) {
    const std::vector<std::string> groups =
        block.PerDrawer && !Compression ? Engine_.DrawerGroupNames(block.DrawerKind) : block.Groups;
    // A block needs its flag, every required feature and the absence of AbsentFeature. Any row of
    // its groups in the table turns it on regardless.
    bool on = CutGroupFlags.*(block.Group) == 1;
    for (int f : block.Features) on = on && ProjectFeatures[f] == 1;
    if (block.AbsentFeature != 0) on = on && ProjectFeatures[block.AbsentFeature] == 0;
    on = on || std::any_of(groups.begin(), groups.end(), [&](const std::string& g) { return rows.contains(g); });
    if (!on) continue;
    Cut1.AddRule();
    // A heading line followed by a blank line, then the block's rows.
    Cut1.AddLine(std::string(block.Heading));
    Cut1.AddLine(" ");
    for (const std::string& g : groups) ReportPartRows(rows, g);
  }
  WriteEstimate();
}

void TProjectCalculation::ReportProjectByWood() {
  // Rows are grouped by stock in the listed order, then by table order within a stock. Each stock
  // scans the whole table, and a row whose stock is not listed is not written.
  const std::vector<std::string> stock = Engine_.ListStock();
  ReportCutListHeader();
  Cut1.AddRule();
  for (const std::string& s : stock)
    for (const TProjectPartRow& row : Engine_.PartTable())
      if (!row.PartNames.empty() && row.Stock == s) WritePartRow(row);
  WriteEstimate();
}

void TProjectCalculation::ReportProjectRipList() {
  // Grouped before the header, and ListStock is read again below, so the stock order comes from
  // after the grouping.
  const std::vector<TProjectGroupedLine> lines = Engine_.GroupParts();
  Cut1.List.clear();
  Cut1.AddLine("Todays Date: " + Today());
  if (Projects_.Controls.ShowCustShop) ReportCustomerShop();
  Cut1.AddRule();
  Cut1.AddColumn("Qty/Cab", 15);
  Cut1.AddColumn("Parts", 28);
  Cut1.AddColumn("Width", 15);
  Cut1.AddColumn("Length", 15);
  Cut1.AddColumn("Stock", 15);
  Cut1.EndLine();
  Cut1.AddRule();
  for (const std::string& s : Engine_.ListStock()) {
    for (const TProjectGroupedLine& line : lines) {
      // Each stock scans every grouped line, so the lines print grouped by stock.
      if (line.Stock != s) continue;
      Cut1.AddColumn(std::to_string(line.Quantity), 15);
      Cut1.AddColumn(line.PartNames, 28);
      Cut1.AddColumn(Session_.LengthText(line.Width), 15);
      Cut1.AddColumn(Session_.LengthText(line.Length), 15);
      Cut1.AddColumn(line.Stock, 15);
      Cut1.EndLine();
      std::size_t n = 0;
      while (n < line.Labels.size() && !line.Labels[n].empty()) ++n;
      // Each quantity stands under its cabinet's label: the two share a
      // column of 5 characters, or of the wider of them where one is longer.
      // A comma parts one from the next; none follows the last.
      std::vector<std::string> labels, quantities;
      // n counts labels up to the first empty one. Labels {"A1", "B12345"} with quantities {2, 1}
      // give "A1," / "2," with width 5 and "B12345" / "1" with width 6.
      for (std::size_t k = 0; k < n; ++k) {
        const std::string comma = k + 1 < n ? "," : "";
        labels.push_back(line.Labels[k] + comma);
        // A label with no quantity at its index gets an empty cell, which still takes the column's
        // width.
        quantities.push_back(k < line.Quantities.size() ? std::to_string(line.Quantities[k]) + comma : std::string());
      }
      auto width = [&](std::size_t k) {
        return std::max<std::size_t>({5, Utf8Length(labels[k]), Utf8Length(quantities[k])});
      };
      // The trailing spaces only matter for labels wider than 15, since AddColumn pads to 15
      // anyway.
      Cut1.AddColumn("Cabinets:    ", 15);
      for (std::size_t k = 0; k < n; ++k) Cut1.AddColumn(labels[k], width(k));
      Cut1.EndLine();
      Cut1.AddColumn("Quantity:   ", 15);
      for (std::size_t k = 0; k < n; ++k) Cut1.AddColumn(quantities[k], width(k));
      Cut1.EndLine();
      Cut1.AddRule();
    }
  }
  WriteEstimate();
}

}  // namespace trevona
