/*
 * Builds the project's lists on the main window's cut-list objects. Each cabinet of a run is built
 * into Own_ and emitted through Cabinet_, a second TCutListCommands on that model that writes into
 * the shared Wood_ and Cut_. Report lines are copied out of Cut_ and the list is cut back to its
 * old length, so they never stay there. EmitGroupParts points the DXF form and line-boring values
 * at the run's cabinet and restores them afterwards. Every call that changes Wood_'s parts marks
 * RowsStale_, so PartTable rebuilds its cached rows on the next read. The DXF methods skip the
 * writer when none was given.
 */
#include "projects/ProjectCutEngine.h"

#include <algorithm>
#include <optional>

#include "cnc/DXF.h"
#include "cnc/DXFForm.h"
#include "cutlist/Cut.h"
#include "cutlist/CutListCommands.h"
#include "cutlist/PartEmitter.h"
#include "cutlist/Wood.h"
#include "platform/Files.h"

namespace trevona {

namespace {

// The number a field of a grouped line starts with; 0 for none.
double Decimal(const std::string& text) { return ParseDecimal(text, kLeadingNumber).value_or(0); }
// Same rule as Decimal for whole numbers: no leading number, or text that does not parse, gives 0.
int Whole(const std::string& text) { return ParseWhole(text, kLeadingNumber).value_or(0); }

}  // namespace

// Cabinet_ reads Own_'s cabinet, layout and scene, so Own_ must be constructed first; the header
// declares it before Cabinet_ for that reason. Only the fraction setting comes from the main
// commands' context.
TProjectCutEngine::TProjectCutEngine(TCutListCommands& commands, TWood& wood, TCut& cut, TDXF* dxf)
    : Commands_(commands),
      Cabinet_(std::make_unique<TCutListCommands>(wood, cut, commands.Context.Fraction, Own_.Cabinet(),
                                                  Own_.Model().Layout(), Own_.Model().Scene())),
      Wood_(wood),
      Cut_(cut),
      Dxf_(dxf) {}

TProjectCutEngine::~TProjectCutEngine() = default;

// The door mid-member counts are recalculated on the run's commands so they describe the cabinet
// just built. The returned reference points into Own_, not into the argument.
const TCabinetRecord& TProjectCutEngine::TakeCabinet(const TCabinetRecord& cabinet) {
  const TCabinetRecord& built = Own_.Build(cabinet);
  Cabinet_->CalcDoorMidCounts();
  return built;
}

// Works by length mark. If the list holds 10 lines and `write` appends 3, those 3 are returned and
// the list is resized back to 10. A null `write` returns an empty vector.
std::vector<std::string> TProjectCutEngine::Capture(const std::function<void()>& write) {
  const std::size_t before = Cut_.List.size();
  if (write) write();
  std::vector<std::string> lines(Cut_.List.begin() + static_cast<long>(before), Cut_.List.end());
  Cut_.List.resize(before);
  return lines;
}

// Resets every per-run counter on Wood_ before the first cabinet, so the part table and estimate
// start from nothing.
void TProjectCutEngine::ClearRun() {
  Wood_.ClearEstimate();
  Wood_.ClearPartText();
  Wood_.PartCount = 0;
  Wood_.PlyWoodCT = 0;
  Wood_.HardWoodCT = 0;
  Wood_.GlassCT = 0;
  RowsStale_ = true;
}

void TProjectCutEngine::MadeFrom(TSourceCheck project) { Wood_.Source = Commands_.RunSource(std::move(project)); }

// CalculateProject passes the slot index as `fileCount`, which also becomes the run driver's
// ProjectSlot. The file name reaches the DXF writer only when one exists.
void TProjectCutEngine::SetCabinet(int fileCount, int waste, const std::string& fileName) {
  Wood_.FileCount = fileCount;
  Wood_.Waste = waste;
  Cabinet_->Driver.ProjectSlot = fileCount;
  if (Dxf_) Dxf_->DXFName = fileName;
}

void TProjectCutEngine::ClearMillingPositions() {
  // Skipped when the run's commands have no handler set.
  if (Cabinet_->ClearMillingPositions) Cabinet_->ClearMillingPositions();
}

bool TProjectCutEngine::CheckDrawerFaces() {
  Cabinet_->Report.CheckDrawerFaces();
  return Cabinet_->Report.HasDrawerFaces;
}

bool TProjectCutEngine::MakesDoors(const TCabinetRecord& cabinet) {
  // Judged against the run driver's Unmade state, so it reflects what the last EmitGroupParts
  // actually made, not the door counts.
  return CabinetHasDoors(cabinet, Cabinet_->Driver.Unmade());
}

bool TProjectCutEngine::CheckDrawerBoxes() {
  Cabinet_->Report.CheckDrawerBoxes();
  return Cabinet_->Report.HasDrawerBoxes;
}

namespace {

// The DXF writer's line-boring values, as a rebuild sets them.
struct TLineBoringValues {
  // A copy of the five writer values taken before a cabinet's own line boring is applied, so Into
  // can restore them exactly.
  double Radius, Front, Back, Depth, Spacing;
  explicit TLineBoringValues(const TDXF& d)
      : Radius(d.HoleRadius), Front(d.HoleFront), Back(d.HoleBack), Depth(d.HoleDepth), Spacing(d.HoleSpacing) {}
  void Into(TDXF& d) const {
    d.HoleRadius = Radius;
    d.HoleFront = Front;
    d.HoleBack = Back;
    d.HoleDepth = Depth;
    d.HoleSpacing = Spacing;
  }
};

}  // namespace

void TProjectCutEngine::EmitGroupParts(const TCutGroupFlags& groups) {
  // The run's commands copy the options, materials and message handler from the single cabinet's
  // commands on every call, so changes made there between cabinets are picked up.
  TCutListCommands& c = *Cabinet_;
  // What the run shares with the single cabinet's lists, as they are now.
  c.Options = Commands_.Options;
  c.Report.Materials = Commands_.Report.Materials;
  c.Report.Message = Commands_.Report.Message;
  TEmitContext& context = c.Context;
  // With output off, or with no writer, the context gets no drawing and no part files are drawn.
  context.Drawing = DxfOn_ ? Drawing : nullptr;
  context.Compression = Compression_;
  c.Flags = groups;
  c.Driver.ProjectListMode = 1;  // the project checks its sizes once, over every cabinet
  // The part files draw this cabinet, with its line boring; the single
  // cabinet's drawings read the editor's again after it.
  TDXFForm* form = Drawing ? Drawing->Form() : nullptr;
  // The form's current pointers are saved so the editor's cabinet, layout and face-frame flag can
  // be restored after the emit.
  const TCabinetRecord* formCabinet = form ? form->Cabinet : nullptr;
  const TCabinetLayout* formLayout = form ? form->Layout : nullptr;
  const std::uint8_t* formFlag = form ? form->FaceFrameFlag : nullptr;
  if (form) {
    form->Cabinet = &Own_.Cabinet();
    form->Layout = &Own_.Model().Layout();
    form->FaceFrameFlag = &Own_.Editor().FaceFrameFlag;
  }
  // Only filled when a writer exists, so the restore below runs exactly when the values were
  // changed.
  std::optional<TLineBoringValues> boring;
  if (Dxf_) {
    boring.emplace(*Dxf_);
    SetLineBoring(*Dxf_, Own_.Model().Layout().LineBoring);
  }
  c.Driver.EmitGroupParts();
  if (form) {
    form->Cabinet = formCabinet;
    form->Layout = formLayout;
    form->FaceFrameFlag = formFlag;
  }
  // Restores the saved line boring.
  if (boring) boring->Into(*Dxf_);
  RowsStale_ = true;
}

std::vector<std::string> TProjectCutEngine::MillingReports() { return Capture(Cabinet_->MillingReports); }

void TProjectCutEngine::MergeParts() {
  Wood_.MergeParts();
  RowsStale_ = true;
}

bool TProjectCutEngine::CheckProjectSizes() { return Wood_.CheckProjectSizes(); }

void TProjectCutEngine::SortParts() {
  Wood_.SortParts();
  RowsStale_ = true;
}

// The row count is clamped on both sides. A negative PartCount gives 0 rows, and PartCount 12 over
// a 10-entry table gives 10. The cache is only rebuilt after a call that marked it stale.
const std::vector<TProjectPartRow>& TProjectCutEngine::PartTable() const {
  if (!RowsStale_) return Rows_;
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max(Wood_.PartCount, 0)),
                                                  Wood_.PartTable.size());
  Rows_.clear();
  Rows_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const TPartRowRecord& r = Wood_.PartTable[i];
    Rows_.push_back({r.Quantity, r.Length, r.Width, r.TextStock, r.PartNames, r.Label});
  }
  RowsStale_ = false;
  return Rows_;
}

std::vector<std::string> TProjectCutEngine::ListStock() {
  Wood_.ListStock();
  return Wood_.Stock;
}

// Text fields are parsed into numbers. A grouped line with no labels or quantities at its index
// keeps empty lists rather than failing.
std::vector<TProjectGroupedLine> TProjectCutEngine::GroupParts() {
  Wood_.GroupParts();
  RowsStale_ = true;
  std::vector<TProjectGroupedLine> lines;
  lines.reserve(Wood_.GroupedLines.size());
  for (std::size_t i = 0; i < Wood_.GroupedLines.size(); ++i) {
    const TGroupedLine& g = Wood_.GroupedLines[i];
    TProjectGroupedLine line{Whole(g[gfQuantity]), Decimal(g[gfLength]), Decimal(g[gfWidth]), g[gfPartNames],
                             g[gfTextStock], {}, {}};
    if (i < Wood_.GroupLabels.size()) line.Labels = Wood_.GroupLabels[i];
    if (i < Wood_.GroupQuantities.size())
      for (const std::string& q : Wood_.GroupQuantities[i]) line.Quantities.push_back(Whole(q));
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> TProjectCutEngine::MaterialsReport() {
  return Capture([this] { Commands_.Report.ReportMaterials(); });
}

// The handler is moved out so ReportMaterials cannot show boxes, then moved back. The captured
// lines are discarded; only the total is read.
double TProjectCutEngine::MaterialsTotal() {
  // Priced again without its boxes: a missing price was told when the
  // block was written, or the block was not asked for.
  auto message = std::move(Commands_.Report.Message);
  Commands_.Report.Message = nullptr;
  Capture([this] { Commands_.Report.ReportMaterials(); });
  Commands_.Report.Message = std::move(message);
  return Commands_.Report.TotalMaterials;
}

std::vector<std::string> TProjectCutEngine::DrawerGroupNames(TDrawerGroups kind) {
  switch (kind) {
    case TDrawerGroups::Faces: return DrawerLineGroups(TDrawerLines::Faces);
    case TDrawerGroups::Frames: return DrawerLineGroups(TDrawerLines::Frames);
    case TDrawerGroups::Boxes: return DrawerLineGroups(TDrawerLines::Boxes);
  }
  // Reached only for a value outside the three enumerators.
  return {};
}

void TProjectCutEngine::SetDxfEnable(bool on) {
  // Drawing needs both the request and a writer. The writer's Enable still takes the requested
  // value.
  DxfOn_ = on && Dxf_;
  if (Dxf_) Dxf_->Enable = on;
}

void TProjectCutEngine::ClearDxfOutput() {
  if (Dxf_) Dxf_->ClearOutput();
  if (TDXFForm* form = Drawing ? Drawing->Form() : nullptr) form->Messages.clear();
}

// Returns a non-empty message when the writer refuses the run. In that case the form's messages
// are left as they were and the caller stops. An empty string means the run may go on.
std::string TProjectCutEngine::StartDxfRun() {
  if (Dxf_ && !Dxf_->StartRun()) return FolderInUseMessage(*Dxf_);
  if (TDXFForm* form = Drawing ? Drawing->Form() : nullptr) form->Messages.clear();
  return {};
}

void TProjectCutEngine::EndDxfRun() {
  if (Dxf_) Dxf_->EndRun();
}

std::string TProjectCutEngine::EndDxfRunAndTakeProblems() {
  // Without a writer, an empty string, which the caller reads as no problems.
  return Dxf_ ? EndRunAndTakeProblems(*Dxf_, Drawing ? Drawing->Form() : nullptr) : std::string();
}

void TProjectCutEngine::SetDxfProject(const std::string& name) {
  if (Dxf_) Dxf_->DXFProject = name;
}

int TProjectCutEngine::NestPathCount() const { return Dxf_ ? static_cast<int>(Dxf_->NestPath.size()) : 0; }

int TProjectCutEngine::PartFileCount() const { return Dxf_ ? Dxf_->Files.PartFileCount : 0; }

int TProjectCutEngine::WrittenPartFileCount() const { return Dxf_ ? Dxf_->Files.WrittenPartFiles : 0; }

void TProjectCutEngine::SetDefaultSheet(double width, double length) {
  if (Dxf_) Dxf_->SetDefaultSheet(width, length);
}

}  // namespace trevona
