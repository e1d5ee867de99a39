#pragma once
// Waiting on the event loop for a condition, for the drawing window tests,
// with the application and the data-folder copy they share with the others.
#include <QElapsedTimer>

#include "support/App.h"
#include "support/DataCopy.h"

namespace trevona::test {

// Under a loaded machine a frame can take far longer than the usual settle
// time: wait for the condition itself, with a generous limit. Building a
// room in software GL took more than 10 s with every core busy; a minute
// stays well inside a case's time limit.
template <typename Pred>
bool SettleUntil(Pred done, int limitMs = 120000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < limitMs) App().processEvents();
  return done();
}

}  // namespace trevona::test
