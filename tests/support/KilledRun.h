#pragma once
// A run of the program killed before one of its renames: `work` runs in a
// child process that ends at once (no clean-up, no handlers, as a kill
// leaves it) before the rename numbered `kill` (from 0) that the write layer
// is about to make. True when the child ended there.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace trevona::test
