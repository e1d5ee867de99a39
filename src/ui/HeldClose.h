#pragma once
// A close the window manager gives the main window (Alt+F4, the title
// bar's close) while a box of the program holds the window: Qt drops such
// a close before the window sees it, so a person who closes during a DXF
// run, whose questions come one after another, would see nothing happen.
// The close is kept here and given to the window once no box holds it and
// the run it came in has ended (its steps done, the window it opened
// closed); the window then asks its usual questions, as for File > Exit.
// A close given during a run was given before the run's own words (that
// its files go when the program ends) could change the person's mind: it
// asks first whether to close at all, with No under the focus. A close
// given at a run's first question, which the person then cancels, came
// during no run: it is any close, with the window's usual questions.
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
    // armed. A kept close waits for it, whenever it began.
    std::function<bool()> GoesOn;
    // A run's command asks its first question, or the run waits to begin:
    // nothing of it is done yet. A kept close waits; it was given during
    // the run only if the run then goes on.
    std::function<bool()> Starts;
    // A window the run opened is shown (the nest after "See Nest"). A kept
    // close waits for it, unless it was shown already when the close came:
    // a window left open from an earlier run keeps no close waiting.
    std::function<bool()> Shows;
    // Asks whether the program is to close after a close given during a
    // run; true: close.
    std::function<bool()> MayClose;
  };
  // `window` is the main window. `asking`: the window's own close is asking
  // its questions; a close given then is that close, not another.
  THeldClose(QWidget& window, TRun run, std::function<bool()> asking);
  ~THeldClose() override;
  THeldClose(const THeldClose&) = delete;
  THeldClose& operator=(const THeldClose&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  bool Held() const { return Held_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void HandOn();
  bool Blocked() const;
  bool GoesOn() const { return Run_.GoesOn && Run_.GoesOn(); }
  bool Starts() const { return Run_.Starts && Run_.Starts(); }
  bool Shows() const { return Run_.Shows && Run_.Shows(); }

  QPointer<QWidget> Window_;
  TRun Run_;
  std::function<bool()> Asking_;
  bool Held_ = false;
  bool DuringRun_ = false;    // a run went on while the close was kept
  bool ShownBefore_ = false;  // the run's window was shown when the close came
  bool Confirming_ = false;   // the question after a run is open
  QTimer Again_;  // looks again while the run goes on
  std::uint32_t Protocols_ = 0;
  std::uint32_t DeleteWindow_ = 0;
};

}  // namespace trevona
