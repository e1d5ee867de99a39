#pragma once
// A run of the program killed before one of its renames: `work` runs in a
// child process that ends at once (no clean-up, no handlers, as a kill
// leaves it) before the rename numbered `kill` (from 0) that the write layer
// is about to make. True when the child ended there.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <functional>

#include "platform/Files.h"

namespace trevona::test {

inline bool KilledBeforeRename(int kill, const std::function<void()>& work) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    int seen = 0;
    SetBeforeRename([&] {
      if (seen++ == kill) ::_exit(0);
    });
    work();
    ::_exit(1);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The same, the child ending just after the temporary numbered `kill`
// (from 0) that the write layer makes stands at its name, before anything
// is written to it.
inline bool KilledAfterTemporaryMade(int kill, const std::function<void()>& work) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    int seen = 0;
    SetAfterTemporaryMade([&] {
      if (seen++ == kill) ::_exit(0);
    });
    work();
    ::_exit(1);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The same, the child ending just after the record numbered `kill` (from
// 0) that the program makes has its file, before its first line is in it.
inline bool KilledAfterRecordMade(int kill, const std::function<void()>& work) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    int seen = 0;
    SetAfterRecordMade([&] {
      if (seen++ == kill) ::_exit(0);
    });
    work();
    ::_exit(1);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Another copy of the program beside the test: `work` runs in a child
// process, which then stays alive, doing nothing more, until Kill ends it as
// a kill does (no clean-up). Ready tells that `work` was done.
class TLiveRun {
 public:
  explicit TLiveRun(const std::function<void()>& work) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    Child_ = ::fork();
    if (Child_ == 0) {
      ::close(ready[0]);
      work();
      const char done = 1;
      if (::write(ready[1], &done, 1) != 1) ::_exit(1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char done = 0;
    Ready_ = Child_ > 0 && ::read(ready[0], &done, 1) == 1;
    ::close(ready[0]);
  }
  ~TLiveRun() { Kill(); }
  TLiveRun(const TLiveRun&) = delete;
  TLiveRun& operator=(const TLiveRun&) = delete;

  bool Ready() const { return Ready_; }
  void Kill() {
    if (Child_ <= 0) return;
    ::kill(Child_, SIGKILL);
    int status = 0;
    ::waitpid(Child_, &status, 0);
    Child_ = -1;
  }

 private:
  pid_t Child_ = -1;
  bool Ready_ = false;
};

}  // namespace trevona::test
