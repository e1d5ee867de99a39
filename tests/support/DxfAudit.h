#pragma once
// Loads DXF files with the Debian interpreter's ezdxf and audits them. A
// missing ezdxf fails the test, never skips it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/CommandRun.h"

namespace trevona::test {

// What the audit found in the files (paths or path texts): empty when every
// file loads and audits clean.
template <class Paths>
std::string AuditDxf(const Paths& files) {
  std::string cmd = "/usr/bin/python3 \"" + std::string(TREVONA_SOURCE_DIR) + "/tests/support/dxf_audit.py\"";
  for (const auto& f : files) cmd += " \"" + std::filesystem::path(f).string() + "\"";
  const TCommandRun run = RunCommand(cmd + " 2>&1");
  if (run.Status == -1) return "cannot run the audit";
  return run.Status == 0 ? std::string() : "audit failed: " + run.Output;
}

inline void ExpectEzdxfLoads(const std::vector<std::filesystem::path>& files) {
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(AuditDxf(files), "") << "(is python3-ezdxf installed for /usr/bin/python3?)";
}

// Every .dxf file anywhere below `folder`.
inline std::vector<std::filesystem::path> DxfFilesBelow(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.path().extension() == ".dxf") files.push_back(entry.path());
  return files;
}

}  // namespace trevona::test
