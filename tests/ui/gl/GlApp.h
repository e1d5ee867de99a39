#pragma once
// The one application object of the drawing window tests, and waiting on the
// event loop for a condition.
#include <QApplication>
#include <QElapsedTimer>

namespace trevona::test {

// Made on first use and shared by every test file of the run: Qt allows a
// single application object per process.
inline QApplication& App() {
  static int argc = 1;
  static char name[] = "ui_gl_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Under a loaded machine a frame can take far longer than the usual settle
// time: wait for the condition itself, with a generous limit.
template <typename Pred>
bool SettleUntil(Pred done, int limitMs = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < limitMs) App().processEvents();
  return done();
}

}  // namespace trevona::test
