#pragma once
// Waiting on the event loop for what a test needs next (a window shown, a
// file written, a process gone, a frame drawn, a deferred command run),
// never for a fixed time: a loaded machine can take far longer than an idle
// one, and a pause long enough for the one wastes time on the other.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace trevona::test {

// The limit a wait gets unless it says otherwise. Building a room in
// software GL took more than 10 s with every core busy; two minutes stay
// inside a case's time limit and far beyond any wait of an idle machine.
inline constexpr int kWaitLimitMs = 120000;

// Runs the event loop until `done()` holds or `limitMs` has passed;
// whether it holds. Between looks it sleeps in the event loop until an
// event comes or a short tick passes, so that a condition outside the
// process (a file, another process) is seen soon without spinning.
template <typename Condition>
[[nodiscard]] bool WaitUntil(Condition done, int limitMs = kWaitLimitMs) {
  if (done()) return true;
  const QDeadlineTimer deadline(limitMs);
  QTimer tick;
  tick.start(5);
  while (!done()) {
    if (deadline.hasExpired()) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// Runs the event loop until every event posted so far, and every command
// deferred with a zero-time timer, has been handled: a marker posted now
// comes after them. For the checks that something did not happen: the
// program has gone past the point where it would have.
[[nodiscard]] inline bool WaitPastPostedEvents(int limitMs = kWaitLimitMs) {
  bool reached = false;
  QObject marker;
  QTimer::singleShot(0, &marker, [&reached] { reached = true; });
  return WaitUntil([&reached] { return reached; }, limitMs);
}

}  // namespace trevona::test
