#pragma once
// Every close of the main window passes here, whatever gave it: the window
// manager's (Alt+F4, the title bar's close) or File > Exit, with a box open
// or none. What a close does depends on the phase of the run it came in,
// and this is the one place that looks:
//
// - No run: the window asks its usual questions at once, as for File >
//   Exit. A close the window manager gives while a box of the program holds
//   the window is dropped by Qt before the window sees it; it is kept here
//   and given once no box holds the window.
// - A job print, from its command (its print waiting for the print system
//   included) to its last page: the close asks first whether to stop the
//   job. Only that question stands: what the job has to say meanwhile (its
//   first words, a refusal) waits for the answer, and the question stays
//   whatever the job does under it, so a key or click meant for it never
//   answers another. No keeps everything; Yes stops the job, and the close
//   then waits for its pages to be handed over (a failure is told) before
//   the usual questions.
// - Any other run (a DXF run, a project list, the nesting, the quote, a job
//   print's hand-over): the close waits for every step of it, every box,
//   the nest window it opened and the hand-over of its pages, then asks
//   whether to close at all, with No under the focus: the run's own words
//   (that its files go when the program ends) may have changed the
//   person's mind.
// - A run's first question that the person then cancels: no run came; the
//   close is any close.
// - The CutList Viewer standing (a list command's, or the end of a project
//   list's run): the close is asked about at once, over it, as if it were
//   not there.
// While a kept close waits, the window says so.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace trevona {

class THeldClose : public QObject, public QAbstractNativeEventFilter {
 public:
  struct TRun {
    // A run goes on: one of its steps is running (its boxes open) or
    // armed, or its print is being made or handed over. A close waits for
    // it, whenever it began.
    std::function<bool()> GoesOn;
    // A run's command asks its first question: nothing of it is done yet.
    // A kept close waits; it was given during the run only if the run then
    // goes on.
    std::function<bool()> Starts;
    // A window the run opened is shown (the nest after "See Nest"). A kept
    // close waits for it, unless it was shown already when the close came:
    // a window left open from an earlier run keeps no close waiting.
    std::function<bool()> Shows;
    // A job print is commanded and not yet at its last page: the person
    // can stop it.
    std::function<bool()> Stoppable;
    // Asks whether to stop the job and close; true: stop and close. What
    // the job has to say waits while it is asked, until Answered.
    std::function<bool()> AskStop;
    // Stops the job where it is.
    std::function<void()> Stop;
    // The question is answered (and the job stopped, if so): what the job
    // held back comes now.
    std::function<void()> Answered;
    // Asks whether the program is to close after a close given during a
    // run; true: close.
    std::function<bool()> MayClose;
    // A window stands over the main window that a close need not wait for
    // (the CutList Viewer, with nothing more of its run to come): a close
    // given while it stands is asked about at once, over it.
    std::function<bool()> AsksAtOnce;
    // A kept close waits for a run (its print system's answer included),
    // or no longer does.
    std::function<void(bool waits)> Waits;
  };
  // `window` is the main window. `asking`: the window's own close is asking
  // its questions; a close given then is that close, not another.
  THeldClose(QWidget& window, TRun run, std::function<bool()> asking);
  ~THeldClose() override;
  THeldClose(const THeldClose&) = delete;
  THeldClose& operator=(const THeldClose&) = delete;

  // The window's close event: true when the window is to ask its usual
  // questions now; false when the close waits here, or was answered No.
  bool Decide();

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  bool Held() const { return Held_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A close came: kept, with what the run is doing now.
  void Keep();
  // Looks at a kept close: answers true when the window is to close now.
  bool Settle();
  void HandOn();
  bool Blocked() const;
  // A run holds a close given with no box open.
  bool Holds() const { return GoesOn() || Starts() || Stoppable(); }
  bool GoesOn() const { return Run_.GoesOn && Run_.GoesOn(); }
  bool Starts() const { return Run_.Starts && Run_.Starts(); }
  bool Shows() const { return Run_.Shows && Run_.Shows(); }
  bool Stoppable() const { return Run_.Stoppable && Run_.Stoppable(); }
  bool AsksAtOnce() const { return Run_.AsksAtOnce && Run_.AsksAtOnce(); }
  // Whether a kept close waits now: told to the window when it changes.
  void Waiting(bool waits);

  QPointer<QWidget> Window_;
  TRun Run_;
  std::function<bool()> Asking_;
  bool Held_ = false;
  bool DuringRun_ = false;    // a run went on while the close was kept
  bool ShownBefore_ = false;  // the run's window was shown when the close came
  bool Confirming_ = false;   // a question of the close's own is open
  bool Agreed_ = false;       // the person said Yes to stopping the job: the close is wanted
  bool HandingOn_ = false;    // the kept close is being given to the window
  bool Waiting_ = false;      // the kept close waits for a run
  QTimer Again_;  // looks again while the run goes on
  std::uint32_t Protocols_ = 0;
  std::uint32_t DeleteWindow_ = 0;
};

}  // namespace trevona
