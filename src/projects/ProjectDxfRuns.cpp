/*
 * Drives the DXF runs: one cabinet's cut list written as part files and then nested, or a
 * project-wide run handed to the project lists. Two static tables map each command kind to its
 * caption, action names and flags. A single command sets the DXF output up and arms a clock, and
 * SingleClockTimer later builds the list with the part drawing attached, reports file problems and
 * arms the nest clock. A project command sets the project lists' flags and arms their cut clock
 * instead. The part drawing is owned here and wired to the form once, at construction.
 */
#include "projects/ProjectDxfRuns.h"

#include "cnc/DXF.h"
#include "cnc/DXFForm.h"
#include "cabinet/CabinetSession.h"
#include "cabinet/Fraction.h"
#include "cutlist/CutListCommands.h"
#include "cutlist/DXFPartDrawing.h"
#include "cutlist/Wood.h"
#include "projects/ProjectCutList.h"

namespace trevona {

const char* const kDxfProcessingQuestion =
    "Please allow time for procressing. The mouse will be disabled during writing of DXF files and building of the "
    "nest.\r\rAre you ready to continue?";

const char* const kDxfNothingWrittenCabinet =
    "No DXF files were written: this cabinet has no parts in the cutlist selected.";

// SingleClockTimer looks rows up by kind; a kind missing from this table makes that call return
// without doing anything.
const std::vector<TDxfSingleRow>& DxfSingleCommands() {
  using K = TDxfSingleKind;
  static const std::vector<TDxfSingleRow> rows = {
      {K::Full, "Full Cutlist DXF", "CutListDXFSingle", "DXFSingleClock", true, true},
      {K::FaceFrame, "Face Frame DXF", "CutListDXFFace", "DXFFaceClock", false, false},
      {K::Body, "Cabinet Body DXF", "CutListDXFBody", "DXFBodyClock", false, false},
      {K::Drawers, "Drawers DXF", "CutListDXFDrawers", "DXFDrawerClock", false, true},
      {K::Doors, "Doors DXF", "CutListDXFDoors", "DXFDoorClock", false, true},
  };
  return rows;
}

const std::vector<TDxfProjectRow>& DxfProjectCommands() {
  using K = TDxfProjectKind;
  // Each row's flags become the project lists' CutGroupFlags when its command runs.
  static const std::vector<TDxfProjectRow> rows = {
      {K::AllCabinets, "All Cabinets Cutlist DXF", "ProjectAllCabinetsDXF", {1, 1, 1, 1, 0}},
      {K::AllFaces, "All Faces DXF", "ProjectAllFacesDXF", {0, 1, 0, 0, 0}},
      {K::AllBodies, "All Bodies DXF", "ProjectAllBodiesDXF", {1, 0, 0, 0, 0}},
      {K::AllDoors, "All Doors DXF", "ProjectAllDoorsDXF", {0, 0, 0, 1, 0}},
      {K::AllDrawers, "All Drawers DXF", "ProjectAllDrawersDXF", {0, 0, 1, 0, 0}},
  };
  return rows;
}

TDxfRuns::TDxfRuns(TCutListCommands& commands, TDXF& dxf, TDXFForm& form, TWood& wood,
                   TProjectCalculation& projectLists, TXiDialog& dialog, TCabinetSession& session)
    : Commands_(commands),
      Dxf_(dxf),
      ProjectLists_(projectLists),
      XiDialog1_(dialog),
      Session_(session),
      Drawing_(std::make_unique<TDXFPartDrawing>(dxf, form, wood)) {
  const TEmitContext& c = commands.Context;
  // The form reads the same cabinet and layout the builder emits from, so the drawings match the
  // listed parts.
  form.Attach(c.Cabinet, c.Layout, session.State().FaceFrameFlag, Drawing_->Dims, dxf);
  // What the drawings tell the user is in the unit mode of every other
  // length the program shows.
  form.LengthText = [&fraction = c.Fraction](double inches) { return fraction.LengthText(inches); };
  form.LengthUnits = [&fraction = c.Fraction] { return fraction.UnitMode(); };
}

TDxfRuns::~TDxfRuns() = default;

IPartDrawing& TDxfRuns::Drawing() { return *Drawing_; }

void TDxfRuns::SingleCommand(TDxfSingleKind kind) {
  // Mode 0 marks a single-cabinet run; the project name is cleared here and set again only after
  // the files are written.
  ProjectLists_.ProjectListMode = 0;
  Dxf_.DXFName = Session_.Cabinet().FileName.Get();
  Dxf_.DXFProject.clear();
  Dxf_.Enable = true;
  ProjectLists_.DxfEnable = true;
  if (CloseNestForm) CloseNestForm();
  if (ArmSingleClock) ArmSingleClock(kind);
}

void TDxfRuns::SingleClockTimer(TDxfSingleKind kind) {
  const TDxfSingleRow* row = nullptr;
  for (const TDxfSingleRow& r : DxfSingleCommands())
    if (r.Kind == kind) row = &r;
  if (!row) return;
  // Another copy of the program holding DXF files in the output folder:
  // the run is turned away before anything there is written or removed.
  if (!Dxf_.StartRun()) {
    XiDialog1_.ShowWarningBox(FolderInUseMessage(Dxf_));
    return;
  }
  Drawing_->Form()->Messages.clear();
  if (Commands_.ClearMillingPositions) Commands_.ClearMillingPositions();

  TEmitContext& context = Commands_.Context;
  IPartDrawing* const drawing = context.Drawing;
  // The DXF drawing is swapped in for this build only and restored below, so later builds without
  // DXF output draw nothing.
  context.Drawing = Dxf_.Enable ? Drawing_.get() : nullptr;
  context.Compression = Commands_.Options.Compression;
  // Driver and report are both put in single-cabinet mode, whatever mode a previous run left them
  // in.
  Commands_.Driver.ProjectListMode = 0;
  Commands_.Report.ProjectListMode = 0;
  Commands_.Driver.ProjectSlot = Session_.ProjectSlot;  // labels carry the cabinet's place in the project
  TCutListBuilder& b = Commands_.Builder;
  switch (kind) {
    case TDxfSingleKind::Full: b.BuildFullCutList(); break;
    case TDxfSingleKind::FaceFrame: b.BuildFaceFrameCutList(); break;
    case TDxfSingleKind::Body: b.BuildCarcassCutList(); break;
    case TDxfSingleKind::Drawers: b.BuildDrawerCutList(); break;
    case TDxfSingleKind::Doors: b.BuildDoorCutList(); break;
  }
  context.Drawing = drawing;
  if (row->MillingReports && Commands_.MillingReports) Commands_.MillingReports();
  // The run's list is taken before the DXF run is ended, so the problems told next come from this
  // build.
  Commands_.ListOfLastRun();
  // Told before the nesting question: files with parts missing may not be
  // worth nesting.
  if (const std::string problems = EndRunAndTakeProblems(Dxf_, Drawing_->Form()); !problems.empty())
    XiDialog1_.ShowWarningBox(problems);

  // A run that wrote no part file has nothing to nest: it says so and ends.
  if (Dxf_.Enable && Dxf_.Files.PartFileCount == 0) {
    XiDialog1_.ShowOkBox(kDxfNothingWrittenCabinet);
    return;
  }
  // Every part file failed (told above): no folder of files was made.
  if (Dxf_.Enable && Dxf_.Files.WrittenPartFiles == 0) return;
  // The progress range is the number of nest paths this run produced.
  ProgressPosition = 0;
  ProgressMax = static_cast<int>(Dxf_.NestPath.size());
  Dxf_.SetDefaultSheet(ProjectLists_.DefaultSheetWidth, ProjectLists_.DefaultSheetLength);
  // Empty when no saved-name callback is set.
  Dxf_.DXFProject = SavedCabinetName ? SavedCabinetName() : std::string();
  // Only rows flagged Asks put the question, and a No ends the run without nesting.
  if (row->Asks && !XiDialog1_.ShowYesNoBox(kDxfProcessingQuestion)) return;
  if (ArmNestClock) ArmNestClock();
}

void TDxfRuns::ProjectCommand(TDxfProjectKind kind) {
  for (const TDxfProjectRow& row : DxfProjectCommands()) {
    if (row.Kind != kind) continue;
    // Checked before any flag changes, so a refusal leaves the last run's settings as they were.
    if (!ProjectLists_.MayReadProject()) return;
    Dxf_.Enable = true;
    ProjectLists_.DxfEnable = true;
    ProjectLists_.CutGroupFlags = row.Groups;
    ProjectLists_.ProjectListMode = 1;
    ProjectLists_.ReportMode = {};
    // The project run ends without the viewer; that lasts for this one run only.
    ProjectLists_.ListViewer = false;
    if (CloseNestForm) CloseNestForm();
    if (ShowProjectTab) ShowProjectTab();
    // The project lists' own clock runs the calculation with DXF output on; nothing is written
    // here.
    if (ProjectLists_.ArmCutClock) ProjectLists_.ArmCutClock();
    return;
  }
}

void TDxfRuns::DxfTextEnableExecute(bool checked) { Dxf_.EnableText = checked; }

}  // namespace trevona
