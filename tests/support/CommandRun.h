#pragma once
// A command of the test's own (a checker, pdftotext, the data generator)
// run through the shell, with what it printed and its exit status.
#include <cstdio>
#include <string>

namespace trevona::test {

struct TCommandRun {
  int Status = -1;  // as pclose gives it; -1 when the command could not start
  std::string Output;
};

inline TCommandRun RunCommand(const std::string& command) {
  TCommandRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.Output.append(buffer, n);
  run.Status = ::pclose(pipe);
  return run;
}

}  // namespace trevona::test
