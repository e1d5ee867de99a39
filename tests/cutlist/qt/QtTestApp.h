#pragma once
// One application for the whole test run, left for the process end to
// reclaim; every test file of the run shares it.
#include <QApplication>

namespace trevona::test {

inline QApplication& App() {
  static int argc = 1;
  static char arg0[] = "cutlist_qt_tests";
  static char* argv[] = {arg0, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace trevona::test
