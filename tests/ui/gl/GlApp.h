#pragma once
// The one application object of the drawing window tests, waiting on the
// event loop for a condition, and a test's own copy of the data folder.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <filesystem>
#include <string>
#include <system_error>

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

// A copy of the default data folder under the temporary folder, the working
// folder while it lives; the working folder is put back and the copy
// removed however the test ends.
class TDataCopy {
 public:
  explicit TDataCopy(const std::string& tag)
      : Dir(std::filesystem::temp_directory_path() / (tag + "-" + std::to_string(::getpid()))),
        Previous_(std::filesystem::current_path()) {
    std::filesystem::remove_all(Dir);
    std::filesystem::copy(TREVONA_TEST_DATA, Dir, std::filesystem::copy_options::recursive);
    std::filesystem::current_path(Dir);
  }
  ~TDataCopy() {
    std::error_code ec;
    std::filesystem::current_path(Previous_, ec);
    std::filesystem::remove_all(Dir, ec);
  }
  TDataCopy(const TDataCopy&) = delete;
  TDataCopy& operator=(const TDataCopy&) = delete;

  const std::filesystem::path Dir;

 private:
  const std::filesystem::path Previous_;
};

}  // namespace trevona::test
