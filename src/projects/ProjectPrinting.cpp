#include "projects/ProjectPrinting.h"

#include <algorithm>

#include "cabinet/DesktopRecord.h"
#include "dialogs/XiDialog.h"
#include "cutlist/Cut.h"
#include "platform/Printer.h"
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
constexpr const char* kJobStartsToFile =
    "The printing is about to begin: the pages go into a PDF file in the \"Prints\" folder of the data folder.\rThis "
    "process takes a few seconds before anything starts to happen, please wait.";
}  // namespace

std::string ListPrintedWithoutViewText(const std::string& cabinet) {
  return "The cut list is of " + cabinet +
         ", and the view shows the cabinet opened since: the list is printed without a picture. To print it with "
         "its cabinet's picture, open " + cabinet + " and choose \"Cutlist Viewer/Screen View\" again.";
}

TPrintCommands::TPrintCommands(TCut& cut, TDesktopRecord& desktop, TXiDialog& dialog, TProjectSession& projects)
    : Cut1_(cut), Desktop_(desktop), XiDialog1_(dialog), Projects_(projects) {}

// A job print still open when the commands go is the printer's to complete
// as it goes; an answer that comes later finds the commands gone (Alive_).
TPrintCommands::~TPrintCommands() = default;

std::string TPrintCommands::ProjectName() const {
  return Projects_.SaveJob.FileName.empty() ? std::string(kUntitledProject) : Projects_.SaveJob.FileName;
}

std::string TPrintCommands::LastFailure() const { return Cut1_.Printer ? Cut1_.Printer->LastError() : std::string(); }

bool TPrintCommands::ShowPrintFailure(const std::string& failure) {
  // A window closed while the print system was asked says nothing more.
  if (WindowGone && WindowGone()) return false;
  if (failure.empty()) return false;
  XiDialog1_.ShowWarningBox(failure);
  return true;
}

void TPrintCommands::Say(std::function<void()> said) {
  if (WordsHeld_) {
    HeldWords_.push_back(std::move(said));
    return;
  }
  said();
}

void TPrintCommands::HoldWords(bool hold) {
  WordsHeld_ = hold;
  if (hold) return;
  // Each may hold them again (a box of its own asks whether to stop).
  while (!WordsHeld_ && !HeldWords_.empty()) {
    std::function<void()> said = std::move(HeldWords_.front());
    HeldWords_.erase(HeldWords_.begin());
    said();
  }
}

std::string TPrintCommands::StoppedBeforeAnyCabinet() const {
  return std::string(JobOfPictures_ ? "Job pictures" : "Job print") + " stopped before any cabinet.";
}

void TPrintCommands::CloseJobPrint() {
  if (!JobOpen_) return;
  JobOpen_ = false;
  if (!Cut1_.Printer) return;
  JobClosing_ = true;
  Cut1_.Printer->Close([this, alive = std::weak_ptr<int>(Alive_)] {
    if (!alive.lock()) return;
    // What came of it as it came: the words may wait, and another print
    // meanwhile forgets it.
    Say([this, failure = LastFailure()] {
      // A failure says why in its box; a stop with no page to go anywhere
      // is told here, as nothing else tells it.
      if (!ShowPrintFailure(failure)) {
        if (std::string words = TakeStoppedWords(); !words.empty() && TellStopped) TellStopped(words);
      }
      JobClosing_ = false;
    });
  });
}

void TPrintCommands::SettleJobPrint() {
  // A job whose last picture never came is over once another print starts.
  if (!JobRunning) {
    CloseJobPrint();
    FinishJob();
  }
}

void TPrintCommands::FinishJob() { EndJobUnderWay(); }

void TPrintCommands::EndJobUnderWay() {
  if (!JobUnderWay_) return;
  JobUnderWay_ = false;
  if (JobChanged) JobChanged();
}

std::string TPrintCommands::JobProgressText() const {
  const int count = std::max(CabinetCount(), 1);
  const int shown = std::clamp(JobPrintIndex + 1, 1, count);
  return "Printing the job \"" + JobProject_ + "\": cabinet " + std::to_string(shown) + " of " +
         std::to_string(count) + ".";
}

void TPrintCommands::StopJob() {
  // Its print still opening: the job ends as it opens, before any cabinet.
  if (JobStarting) {
    StopWhenOpen_ = true;
    return;
  }
  if (!JobUnderWay_ && !JobRunning) return;
  if (DisarmJobPrintingA) DisarmJobPrintingA();
  if (DisarmJobPrintingB) DisarmJobPrintingB();
  EndJob();
  // A picture asked for and not printed yet would be a page of a job the
  // person stopped.
  if (CapturePending_) DropCapture_ = true;
  // The pages are a part of the job: its print says so, not a whole job's
  // title. With no page there is no print to name.
  if (JobOpen_ && JobPages_ > 0 && Cut1_.Printer) {
    const std::string after =
        "stopped after cabinet " + std::to_string(JobPages_) + " of " + std::to_string(std::max(CabinetCount(), 1));
    Cut1_.Printer->Retitle((JobOfPictures_ ? "Job pictures - " : "Job print - ") + JobProject_ + " - " + after);
    StoppedWords_ = (JobOfPictures_ ? "Job pictures " : "Job print ") + after + ".";
  } else if (JobPages_ == 0) {
    // No page to name it: it is told as stopped, not left to pass unsaid.
    StoppedWords_ = StoppedBeforeAnyCabinet();
    if (!JobOpen_ && TellStopped) TellStopped(TakeStoppedWords());
  }
  CloseJobPrint();
  FinishJob();
}

bool TPrintCommands::Refused() {
  const std::string busy = Cut1_.Printer ? Cut1_.Printer->Busy() : std::string();
  if (busy.empty()) return false;
  XiDialog1_.ShowWarningBox(busy);
  return true;
}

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

void TPrintCommands::ListIsOf(const std::vector<std::string>& list, const std::string& title) {
  OtherList_ = list;
  OtherTitle_ = title;
}

void TPrintCommands::PrintCutListExecute() {
  SettleJobPrint();
  if (Refused() || !EnsureList(kSelectForList)) return;
  // A list written since (the working cabinet's) is the cabinet's.
  const bool other = !OtherList_.empty() && Cut1_.List == OtherList_;
  PrintListTitled(other ? OtherTitle_ : "Cut list - " + Cut1_.FileName);
}

void TPrintCommands::PrintReport(const std::string& title, const std::vector<std::string>& lines,
                                 TListSourcePtr madeFrom) {
  SettleJobPrint();
  if (Refused()) return;
  Cut1_.List = lines;
  Cut1_.MadeFrom(std::move(madeFrom));
  PrintListTitled(title, true);
}

void TPrintCommands::PrintListTitled(const std::string& title, bool run) {
  // The list as it is now is what was commanded: the job may wait on the
  // print system, and the window goes on (and may make another list)
  // meanwhile.
  auto pages = std::make_shared<TCut>(Cut1_);
  pages->KeepNoticeAsNow();
  auto print = [pages] {
    pages->BeginPrint();
    pages->SetupPrint();
    pages->PrintList();
    pages->EndPrint();
  };
  if (!pages->Printer) {
    print();
    return;
  }
  if (run) ++ReportsOpen_;
  pages->Printer->Print(title, print, [this, run, alive = std::weak_ptr<int>(Alive_)] {
    if (!alive.lock()) return;
    Say([this, run, failure = LastFailure()] {
      ShowPrintFailure(failure);
      if (run) --ReportsOpen_;
    });
  });
}

std::string TPrintCommands::ListAndViewTitle() const {
  // The list: the one the last list command named, while the report list
  // still holds it, else the working cabinet's cut list.
  const bool other = !OtherList_.empty() && Cut1_.List == OtherList_;
  const std::string list = other ? OtherTitle_ : "Cut list - " + Cut1_.FileName;
  // The picture: the room or its plan where the view shows that.
  const std::string shown = ViewTitle ? ViewTitle() : std::string();
  // A list of the cabinet the view shows, under its cabinet's name once.
  const std::string ofCabinet = " - " + Cut1_.FileName;
  if (shown.empty() && list.size() > ofCabinet.size() && list.ends_with(ofCabinet))
    return list.substr(0, list.size() - ofCabinet.size()) + " and view" + ofCabinet;
  return list + " and " + (shown.empty() ? "Cabinet view - " + Cut1_.FileName : shown);
}

void TPrintCommands::PrintViewCutListExecute() {
  SettleJobPrint();
  if (Refused() || !EnsureList(kSelectForView)) return;
  // The view shows the cabinet in the editor. Above a list of another
  // cabinet its picture would be taken for the listed one's: the list is
  // printed alone, under its own cabinet's name, and the person told why.
  if (const std::string listed = Cut1_.CabinetNotInEditor(); !listed.empty()) {
    XiDialog1_.ShowOkBox(ListPrintedWithoutViewText(listed));
    PrintListTitled("Cut list - " + listed);
    return;
  }
  PrintViewCutList(ListAndViewTitle());
}

void TPrintCommands::PrintViewCutList(const std::string& title) {
  if (!EnsureList(kSelectForView)) return;
  Cut1_.GraphicOnly = JobViewsOnly;
  Cut1_.PictureFillsPage = JobViewsOnly;
  // A job's page goes under the job's title; the name is the page's own.
  CaptureTitle_ = !title.empty() ? title : (JobViewsOnly ? "Cabinet view - " : "Cut list and view - ") + Cut1_.FileName;
  Commanded_.emplace(Cut1_);
  Commanded_->KeepNoticeAsNow();
  CapturePending_ = true;
  DropCapture_ = false;
  if (RequestPrintFrame) RequestPrintFrame();
}

void TPrintCommands::CabinetViewOnlyExecute() {
  SettleJobPrint();
  if (Refused()) return;
  Cut1_.GraphicOnly = true;
  Cut1_.PictureFillsPage = false;
  const std::string shown = ViewTitle ? ViewTitle() : std::string();
  CaptureTitle_ = shown.empty() ? "Cabinet view - " + Cut1_.FileName : shown;
  Commanded_.emplace(Cut1_);
  Commanded_->KeepNoticeAsNow();
  CapturePending_ = true;
  DropCapture_ = false;
  if (RequestPrintFrame) RequestPrintFrame();
}

void TPrintCommands::PrintCaptured(const TImage& picture) {
  CapturePending_ = false;
  if (DropCapture_) {
    DropCapture_ = false;
    Commanded_.reset();
    Cut1_.GraphicOnly = false;
    Cut1_.PictureFillsPage = false;
    return;
  }
  Cut1_.Picture = picture;
  // The list (and whether it is printed at all) as it was when the command
  // was given, whatever was made while the print system is asked.
  auto pages = std::make_shared<TCut>(Commanded_ ? std::move(*Commanded_) : Cut1_);
  Commanded_.reset();
  Cut1_.GraphicOnly = false;
  Cut1_.PictureFillsPage = false;
  pages->Picture = picture;
  pages->KeepNoticeAsNow();
  auto print = [pages] {
    pages->BeginPrint();
    pages->SetupPrint();
    pages->PrintPicture();
    pages->EndPrint();
  };
  if (!JobOpen_) {
    // A command of its own (or a job's page where pages print one by one).
    if (!pages->Printer) {
      print();
    } else {
      pages->Printer->Print(CaptureTitle_, print, [this, alive = std::weak_ptr<int>(Alive_)] {
        if (alive.lock()) Say([this, failure = LastFailure()] { ShowPrintFailure(failure); });
      });
    }
    if (!JobRunning) FinishJob();
    return;
  }
  {
    // Inside a job print this page belongs to the job's print.
    TPrintJob job(pages->Printer, CaptureTitle_);
    print();
  }
  if (WindowGone && WindowGone()) return;
  if (!Cut1_.Printer || Cut1_.Printer->LastError().empty()) ++JobPages_;
  if (Cut1_.Printer && !Cut1_.Printer->LastError().empty()) {
    // The rest of the job would fail the same way: it stops here.
    if (DisarmJobPrintingA) DisarmJobPrintingA();
    if (DisarmJobPrintingB) DisarmJobPrintingB();
    EndJob();
  }
  if (!JobRunning) {
    CloseJobPrint();
    FinishJob();
  }
}

void TPrintCommands::StartJob(bool viewsOnly, const char* noProject) {
  if (CabinetCount() <= 0) {
    XiDialog1_.ShowOkBox(noProject);
    return;
  }
  // A job under way is not ended by another: the second is refused.
  if (JobRunning && Refused()) return;
  // A job whose last picture never came is over.
  FinishJob();
  // The job prints the project's cabinets as the project holds them, each
  // built in a model of its own: the editor's cabinet stays as it is, and
  // only an edit of the project's cabinet not yet in the project is asked
  // about.
  if (!Projects_.MayUseProject() || !Projects_.MayReadSavedCabinets()) return;
  CloseJobPrint();
  if (Refused()) return;
  JobProject_ = ProjectName();
  StopWhenOpen_ = false;
  auto begin = [this, viewsOnly] {
    if (WindowGone && WindowGone()) {
      JobStarting = false;
      return;
    }
    if (std::exchange(StopWhenOpen_, false)) {
      // Stopped while its print opened: nothing of it is printed. A print
      // that could not open says why; else the stop is told.
      JobStarting = false;
      JobOfPictures_ = viewsOnly;
      JobPages_ = 0;
      StoppedWords_ = StoppedBeforeAnyCabinet();
      CloseJobPrint();
      if (!Cut1_.Printer && TellStopped) TellStopped(TakeStoppedWords());
      FinishJob();
      if (JobNotStarted) JobNotStarted();
      return;
    }
    if (Cut1_.Printer && !Cut1_.Printer->LastError().empty()) {
      JobStarting = false;
      CloseJobPrint();
      FinishJob();
      if (JobNotStarted) JobNotStarted();
      return;
    }
    // Still starting while its words are read: the job is not under way
    // yet, and nothing may take it for ended.
    XiDialog1_.ShowOkBox(Cut1_.Printer && Cut1_.Printer->PrintsToFile() ? kJobStartsToFile : kJobStarts);
    JobPrintIndex = 0;
    JobPages_ = 0;
    JobOfPictures_ = viewsOnly;
    StoppedWords_.clear();
    JobViewsOnly = viewsOnly;
    JobRunning = true;
    JobUnderWay_ = true;
    JobStarting = false;
    if (JobChanged) JobChanged();
    if (ArmJobPrintingA) ArmJobPrintingA();
  };
  JobStarting = true;
  if (!Cut1_.Printer) {
    begin();
    return;
  }
  // Where the pages go is known once the job is open: the words of the box
  // fit a printer or a file.
  Cut1_.Printer->Open((viewsOnly ? "Job pictures - " : "Job print - ") + JobProject_,
                      [this, begin, alive = std::weak_ptr<int>(Alive_)] {
                        if (!alive.lock()) return;
                        JobOpen_ = true;
                        Say(begin);
                      });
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
  // A project closed, shortened or changed for another since the job was
  // commanded (the print system may have been asked meanwhile), or the job
  // stopped, ends it.
  if (!ProjectOpen() || JobPrintIndex >= CabinetCount() || ProjectName() != JobProject_ || !JobUnderWay_) {
    EndJob();
    CloseJobPrint();
    FinishJob();
    return;
  }
  if (ShowJobCabinet) ShowJobCabinet(JobPrintIndex);
  if (JobChanged) JobChanged();
  Cut1_.ListViewer = false;
  if (CutJobCabinet) CutJobCabinet();
  Cut1_.ListViewer = true;  // for this list only
  if (ArmJobPrintingB) ArmJobPrintingB();
}

void TPrintCommands::JobPrintingBTimer() {
  if (SetViewBusy) SetViewBusy();
  if (DisarmJobPrintingB) DisarmJobPrintingB();
  PrintViewCutList();
  if (!JobRunning) return;  // its print failed: the job has stopped
  if (ProjectOpen() && JobPrintIndex < CabinetCount() - 1) {
    if (ArmJobPrintingA) ArmJobPrintingA();
  } else {
    EndJob();
    // The last page is printed when its picture comes, unless it came already.
    if (!CapturePending_) {
      CloseJobPrint();
      FinishJob();
    }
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
