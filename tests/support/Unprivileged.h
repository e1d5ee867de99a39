#pragma once
// Work done in a child process, and by a user without privileges, for real.
// Run as root (as the suite is in CI), the unprivileged work goes to a child
// process that has dropped to the user and group 65534 (nobody), and the
// fixtures it needs are given to that user first; run as anyone else, the
// suite is unprivileged already and the work runs in place. The work
// answers with text (its problems, say): a child's test failures would not
// reach the parent, its answer does.
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace trevona::test {

inline constexpr uid_t kUnprivilegedId = 65534;

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// Everything a child wrote to the pipe end `fd`, until the child closed it;
// `fd` is closed afterwards.
inline std::string ReadAllAndClose(int fd) {
  std::string bytes;
  char chunk[4096];
  for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

// Writes all of `bytes` to the pipe end `fd`, then closes it; false when
// not all went.
inline bool WriteAllAndClose(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n <= 0) break;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  ::close(fd);
  return left == 0;
}

// The answer of `work`, run in a child process of its own (a limit it sets,
// or a kill it meets, stays there); how the child ended goes to `status`
// (waitpid's). A child killed answers what it wrote before: nothing.
inline std::string AnswerOfChild(const std::function<std::string()>& work, int& status) {
  status = -1;
  int pipe[2];
  if (::pipe(pipe) != 0) return "no pipe to the child";
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipe[0]);
    ::close(pipe[1]);
    return "no child";
  }
  if (child == 0) {
    ::close(pipe[0]);
    ::_exit(WriteAllAndClose(pipe[1], work()) ? 0 : 1);
  }
  ::close(pipe[1]);
  const std::string answer = ReadAllAndClose(pipe[0]);
  ::waitpid(child, &status, 0);
  return answer;
}

// Makes `path` and everything below it the unprivileged user's when the
// suite runs as root; nothing otherwise (the files are that user's already).
inline void GiveToUnprivileged(const std::filesystem::path& path) {
  if (!RunningAsRoot()) return;
  (void)::lchown(path.c_str(), kUnprivilegedId, kUnprivilegedId);
  std::error_code ec;
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) return;
  for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    (void)::lchown(it->path().c_str(), kUnprivilegedId, kUnprivilegedId);
}

// The answer of `work`, run without privileges.
inline std::string RunUnprivileged(const std::function<std::string()>& work) {
  if (!RunningAsRoot()) return work();
  int pipe[2];
  if (::pipe(pipe) != 0) return "no pipe to the child";
  const pid_t child = ::fork();
  if (child < 0) return "no child";
  if (child == 0) {
    ::close(pipe[0]);
    std::string answer;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0 ||
        ::geteuid() != kUnprivilegedId)
      answer = "the child kept its privileges";
    else
      answer = work();
    ::_exit(WriteAllAndClose(pipe[1], answer) ? 0 : 1);
  }
  ::close(pipe[1]);
  const std::string answer = ReadAllAndClose(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child did not end well: " + answer;
  return answer;
}

}  // namespace trevona::test
