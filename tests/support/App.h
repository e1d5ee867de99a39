#pragma once
// The application object of a window or drawing test. Qt allows one at a
// time per process, and a widget needs one before it is made.
#include <errno.h>  // program_invocation_short_name

#include <QApplication>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/InputClock.h"

namespace trevona::test {

// What every test application is made with: the test executable's name.
inline int& AppArgc() {
  static int argc = 1;
  return argc;
}
inline char** AppArgv() {
  static char* argv[] = {program_invocation_short_name, nullptr};
  return argv;
}

// The input clock of the tests: a person reads a window before answering
// it, so every look at the clock finds it a second on, and a click or key a
// test gives a window is never taken for the second half of a
// double-click, however fast or slow the machine runs. Held still, it moves
// only as the test steps it: the time between a double-click's two clicks.
class TPersonsClock {
 public:
  static TPersonsClock& Get() {
    static TPersonsClock clock;
    return clock;
  }
  std::int64_t Read() {
    if (Still_ == 0) Now_ += 1000;
    return Now_;
  }
  void Step(int ms) { Now_ += ms; }
  void Hold() { ++Still_; }
  void Let() { --Still_; }
  bool Still() const { return Still_ > 0; }

 private:
  std::int64_t Now_ = 0;
  int Still_ = 0;
};

inline void PersonsPace() {
  [[maybe_unused]] static const bool paced = [] {
    SetInputClock([] { return TPersonsClock::Get().Read(); });
    return true;
  }();
}

// The input clock held still for as long as it lives.
class TStillInputClock {
 public:
  TStillInputClock() {
    PersonsPace();
    TPersonsClock::Get().Hold();
  }
  ~TStillInputClock() { TPersonsClock::Get().Let(); }
  TStillInputClock(const TStillInputClock&) = delete;
  TStillInputClock& operator=(const TStillInputClock&) = delete;
  void Step(int ms) { TPersonsClock::Get().Step(ms); }
};

// Made on first use and shared by every test file of the run; the process
// end reclaims it (destroying it at exit races QTest's own static input
// devices). While an OwnApp lives, that one.
inline QApplication& App() {
  PersonsPace();
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  return *new QApplication(AppArgc(), AppArgv());
}

// An application of one test's own, ended with it: for the executables in
// which a test makes an application of its own kind (the guarded
// application), which cannot start while one made for the whole run lives.
inline std::unique_ptr<QApplication> OwnApp() {
  PersonsPace();
  return std::make_unique<QApplication>(AppArgc(), AppArgv());
}

}  // namespace trevona::test
