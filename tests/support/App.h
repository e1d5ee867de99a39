#pragma once
// The application object of a window or drawing test. Qt allows one at a
// time per process, and a widget needs one before it is made.
#include <errno.h>  // program_invocation_short_name

#include <QApplication>
#include <memory>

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

// Made on first use and shared by every test file of the run; the process
// end reclaims it (destroying it at exit races QTest's own static input
// devices). While an OwnApp lives, that one.
inline QApplication& App() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  return *new QApplication(AppArgc(), AppArgv());
}

// An application of one test's own, ended with it: for the executables in
// which a test makes an application of its own kind (the guarded
// application), which cannot start while one made for the whole run lives.
inline std::unique_ptr<QApplication> OwnApp() { return std::make_unique<QApplication>(AppArgc(), AppArgv()); }

}  // namespace trevona::test
