#include "projects/ProjectPrinting.h"

#include <algorithm>

#include "core/DesktopRecord.h"
#include "core/XiDialog.h"
#include "cutlist/Cut.h"
#include "projects/ProjectSession.h"

namespace trevona {

namespace {
constexpr const char* kEmptyQuestion =
    "Cannot print, cutlist is empty. Would you like me to calculate a cutlist for the entire cabinet then print it?";
constexpr const char* kSelectForList =
    "Select from \"Cutlists\" the type of cutlist that is needed, then return here and select \"Cutlist Viewer\".";
constexpr const char* kSelectForView =
    "Select from \"Cutlists\" the type of cutlist that is needed, then return here and select \"Cutlist/Cabinet "
    "View\".";
constexpr const char* kJobStarts =
    "The printing is about to begin, please be sure there is paper in the printer.\rThis process takes a few seconds "
    "before anything starts to happen, please wait.";
}  // namespace

TPrintCommands::TPrintCommands(TCut& cut, TDesktopRecord& desktop, TXiDialog& dialog, TProjectSession& projects)
    : Cut1_(cut), Desktop_(desktop), XiDialog1_(dialog), Projects_(projects) {}

bool TPrintCommands::ProjectOpen() const { return Projects_.Project().IsOpen(); }
int TPrintCommands::CabinetCount() const { return Projects_.Project().Count(); }

bool TPrintCommands::EnsureList(const char* whereToSelect) {
  if (!Cut1_.List.empty()) return true;
  if (!XiDialog1_.ShowYesNoBox(kEmptyQuestion)) {
    XiDialog1_.ShowOkBox(whereToSelect);
    return false;
  }
  if (BuildFullCutList) BuildFullCutList();
  return true;
}

void TPrintCommands::PrintCutListExecute() {
  if (!EnsureList(kSelectForList)) return;
  Cut1_.BeginPrint();
  Cut1_.SetupPrint();
  Cut1_.PrintList();
  Cut1_.EndPrint();
}

void TPrintCommands::PrintViewCutListExecute() {
  if (!EnsureList(kSelectForView)) return;
  Cut1_.GraphicOnly = JobViewsOnly;
  if (RequestPrintFrame) RequestPrintFrame();
}

void TPrintCommands::CabinetViewOnlyExecute() {
  Cut1_.GraphicOnly = true;
  if (RequestPrintFrame) RequestPrintFrame();
}

void TPrintCommands::PrintCaptured(const TImage& picture) {
  Cut1_.Picture = picture;
  Cut1_.BeginPrint();
  Cut1_.SetupPrint();
  Cut1_.PrintPicture();
  Cut1_.EndPrint();
}

void TPrintCommands::StartJob(bool viewsOnly, const char* noProject) {
  if (CabinetCount() <= 0) {
    XiDialog1_.ShowOkBox(noProject);
    return;
  }
  XiDialog1_.ShowOkBox(kJobStarts);
  JobPrintIndex = 0;
  JobViewsOnly = viewsOnly;
  JobRunning = true;
  if (ArmJobPrintingA) ArmJobPrintingA();
}

void TPrintCommands::AllCabinetsJobCutListExecute() { StartJob(false, "Please open a project to print."); }
void TPrintCommands::CabinetViewsOnlyExecute() { StartJob(true, "Please open a job to print."); }

void TPrintCommands::EndJob() {
  JobViewsOnly = false;
  JobRunning = false;
}

void TPrintCommands::JobPrintingATimer() {
  if (ViewBusy && ViewBusy()) return;  // fires again while the view has not drawn
  if (DisarmJobPrintingA) DisarmJobPrintingA();
  // A project closed or shortened since the last cabinet ends the job.
  if (!ProjectOpen() || JobPrintIndex >= CabinetCount()) {
    EndJob();
    return;
  }
  if (LoadProjectCabinet) LoadProjectCabinet(JobPrintIndex);
  Cut1_.ListViewer = false;
  if (CutSingleCabinet) CutSingleCabinet();
  Cut1_.ListViewer = true;  // for this list only
  if (ArmJobPrintingB) ArmJobPrintingB();
}

void TPrintCommands::JobPrintingBTimer() {
  if (SetViewBusy) SetViewBusy();
  if (DisarmJobPrintingB) DisarmJobPrintingB();
  PrintViewCutListExecute();
  if (ProjectOpen() && JobPrintIndex < CabinetCount() - 1) {
    if (ArmJobPrintingA) ArmJobPrintingA();
  } else {
    EndJob();
  }
  ++JobPrintIndex;
}

std::string TPrintCommands::TextSpacingExecute(bool up) {
  Cut1_.LineGap = std::clamp(Cut1_.LineGap + (up ? kLineGapStep : -kLineGapStep), kLineGapMin, kLineGapMax);
  Desktop_.TextSpacing = Cut1_.LineGap;
  return "Text Spacing Up: " + std::to_string(Cut1_.LineGap);
}

std::string TPrintCommands::PrintZoomExecute(bool up) {
  Cut1_.PrintZoom = std::clamp(Cut1_.PrintZoom + (up ? 1 : -1), kPrintZoomMin, kPrintZoomMax);
  Desktop_.PrintZoom = Cut1_.PrintZoom;
  return "Print Zoom Up: " + std::to_string(Cut1_.PrintZoom);
}

std::string TPrintCommands::CutlistFontSizeExecute() {
  Cut1_.ChooseFontPrint();
  Desktop_.PrintFontSize = Cut1_.FontPrint.Size;
  return "Cutlist Font Size: " + std::to_string(Cut1_.FontPrint.Size);
}

}  // namespace trevona
