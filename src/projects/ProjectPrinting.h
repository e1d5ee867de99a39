#pragma once
// The print commands: the report alone, the report under a picture of the
// 3D view, the picture alone, and the whole project cabinet by cabinet; the
// print font, line spacing and picture zoom, kept in the desktop record.
// Taking the picture is the window's: it asks for a print frame and hands
// the captured frame back to PrintCaptured. Each command is one print job on
// the printer, named for the command and its cabinet or project; a job print
// is one from its start to its last cabinet's page. A printer failure is
// shown once, in the warning box, at the end of the command that met it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cabinet/DesktopRecord.h"
#include "cutlist/Cut.h"
#include "platform/Printer.h"

namespace trevona {

class TProjectSession;
class TXiDialog;
struct TDesktopRecord;
struct TImage;

// What "Cutlist Viewer/Screen View" says when the list is of `cabinet` and
// the editor (whose cabinet the view shows) holds another.
std::string ListPrintedWithoutViewText(const std::string& cabinet);

class TPrintCommands {
 public:
  TPrintCommands(TCut& cut, TDesktopRecord& desktop, TXiDialog& dialog, TProjectSession& projects);
  ~TPrintCommands();
  TPrintCommands(const TPrintCommands&) = delete;
  TPrintCommands& operator=(const TPrintCommands&) = delete;

  // The working cabinet's full cut list into the report list.
  std::function<void()> BuildFullCutList;
  // The print look on the view and a capture of its next frame; the window
  // calls PrintCaptured with that frame.
  std::function<void()> RequestPrintFrame;
  // The job loop's two clocks (2,000 ms each; A fires again while it is armed).
  std::function<void()> ArmJobPrintingA, DisarmJobPrintingA, ArmJobPrintingB, DisarmJobPrintingB;
  // A redraw of the view is pending; SetViewBusy raises it.
  std::function<bool()> ViewBusy;
  std::function<void()> SetViewBusy;
  // Project cabinet `index`, as the project holds it, built in the job's
  // own model and shown in the view: the editor, its cabinet and its view
  // are not the job's.
  std::function<void(int index)> ShowJobCabinet;
  // "Full Cutlist" of the job's cabinet, with its milling reports.
  std::function<void()> CutJobCabinet;
  // The title of a print of the view where it shows more than the working
  // cabinet ("Room view - Kitchen - Untitled.kpJ"); empty for the cabinet.
  std::function<std::string()> ViewTitle;
  // The window's close was accepted: a print ending late tells nothing.
  std::function<bool()> WindowGone;

  int JobPrintIndex = 0;
  bool JobViewsOnly = false;
  bool JobRunning = false;
  // The job print is commanded and waits for its print to open, then for
  // its first words to be read.
  bool JobStarting = false;
  // The job print's print did not open: nothing of the job was done.
  std::function<void()> JobNotStarted;
  // Told when a job print begins, goes on to its next cabinet, and ends.
  std::function<void()> JobChanged;
  // From the job's first cabinet until its last page is printed (or it is
  // stopped): the window takes no command of the person's meanwhile.
  bool JobUnderWay() const { return JobUnderWay_; }
  // What the window shows while the job is under way: "Printing the job
  // "Kitchen.kpJ": cabinet 2 of 3."
  std::string JobProgressText() const;
  // The person's Stop: the job ends where it is, its pages printed so far
  // printed, a picture asked for and not yet printed left out. Its print
  // is titled as stopped, after the cabinets it holds.
  void StopJob();
  // What the last job stopped part way says before where its pages went
  // ("Job print stopped after cabinet 2 of 3."), given once; empty when
  // the last print is no stopped job.
  std::string TakeStoppedWords() { return std::exchange(StoppedWords_, std::string()); }
  // A job stopped before any cabinet has no pages to go anywhere: it is
  // told so ("Job print stopped before any cabinet.") here.
  std::function<void(const std::string&)> TellStopped;
  // A job print or a report (the quote) is being made: from its command
  // until its pages are handed over and what came of them is said.
  bool Printing() const { return JobStarting || JobUnderWay_ || JobClosing_ || ReportsOpen_ > 0; }
  // While the window asks whether to stop the job, what the commands have
  // to say waits, and so does the start of a job whose print opened
  // meanwhile: no box of theirs opens over the question, and the answer
  // decides whether the job starts at all. Let go, they come in order.
  void HoldWords(bool hold);

  // "Cutlist Viewer", "Cutlist Viewer/Screen View", "Screen View Only".
  void PrintCutListExecute();
  void PrintViewCutListExecute();
  void CabinetViewOnlyExecute();
  // The captured frame: the picture, then the report unless only the
  // picture was asked for.
  void PrintCaptured(const TImage& picture);
  // The open project's file name, for the names of print jobs.
  std::string ProjectName() const;
  // The report list now holds `list`, a report of more than the working
  // cabinet (the project-wide lists): "Cutlist Viewer" prints it under
  // `title` for as long as the list is unchanged.
  void ListIsOf(const std::vector<std::string>& list, const std::string& title);
  // Any report the commands compose elsewhere (the quote), as one print job;
  // the report list keeps it, made from `madeFrom`.
  void PrintReport(const std::string& title, const std::vector<std::string>& lines, TListSourcePtr madeFrom = nullptr);

  // "All Cabinets/ With Cutlist Each" and "Cabinets Only".
  void AllCabinetsJobCutListExecute();
  void CabinetViewsOnlyExecute();
  void JobPrintingATimer();
  void JobPrintingBTimer();

  // The settings; each answers the new caption of its "Up" action and
  // writes the value into the desktop record.
  std::string TextSpacingExecute(bool up);
  std::string PrintZoomExecute(bool up);
  std::string CutlistFontSizeExecute();

 private:
  bool EnsureList(const char* whereToSelect);
  // Another print command is open (a job print under way): said, and true.
  bool Refused();
  // The picture and list of the working cabinet asked for, whether the
  // user commanded it or the job print does for its cabinet.
  void PrintViewCutList(const std::string& title = {});
  void StartJob(bool viewsOnly, const char* noProject);
  void EndJob();
  // The job print's print command: opened with the job, closed after its
  // last cabinet's page (or when the job stops).
  void CloseJobPrint();
  void SettleJobPrint();
  // The job is over: its last page printed, stopped, or never begun.
  void FinishJob();
  // Cut1_'s list printed as one job of `title`, and a failure told; a
  // `run`'s print counts as being made until then.
  void PrintListTitled(const std::string& title, bool run = false);
  // What "Cutlist Viewer/Screen View" prints: the list's and the picture's.
  std::string ListAndViewTitle() const;
  // Why the last print failed, as the printer says now; empty when it did not.
  std::string LastFailure() const;
  // `failure` told in the warning box, unless the window has gone; true
  // when told.
  bool ShowPrintFailure(const std::string& failure);
  bool ProjectOpen() const;
  int CabinetCount() const;

  TCut& Cut1_;
  TDesktopRecord& Desktop_;
  TXiDialog& XiDialog1_;
  TProjectSession& Projects_;
  // The job print's print command is open, from the job's start to its
  // last page.
  bool JobOpen_ = false;
  bool JobUnderWay_ = false;
  // The job is no longer under way: said once.
  void EndJobUnderWay();
  // Gone with the commands: a print's answer that comes later finds
  // nothing to tell.
  std::shared_ptr<int> Alive_ = std::make_shared<int>(0);
  std::string CaptureTitle_;  // the print job of the frame asked for
  std::optional<TCut> Commanded_;  // the list as it was when the frame was asked for
  std::string JobProject_;  // the project whose job print was commanded
  std::vector<std::string> OtherList_;  // the last list given to ListIsOf
  std::string OtherTitle_;
  bool CapturePending_ = false;
  int JobPages_ = 0;  // the job's cabinets whose page is printed
  bool JobOfPictures_ = false;  // the job prints the pictures only ("Cabinets Only")
  std::string StoppedWords_;
  // The picture asked for is of a job stopped since: it is not printed.
  bool DropCapture_ = false;
  // The job was stopped while its print was opening: it ends when it opens.
  bool StopWhenOpen_ = false;
  // The job's print is closed and its pages not yet handed over.
  bool JobClosing_ = false;
  int ReportsOpen_ = 0;  // reports printing, not yet handed over
  bool WordsHeld_ = false;
  std::vector<std::function<void()>> HeldWords_;
  // `said` now, or once the words are let go.
  void Say(std::function<void()> said);
  // The words of a job stopped before its first page.
  std::string StoppedBeforeAnyCabinet() const;
};

}  // namespace trevona
