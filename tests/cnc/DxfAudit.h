#pragma once
// Loads DXF files with the Debian interpreter's ezdxf and audits them. A
// missing ezdxf fails the test, never skips it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace trevona::test {

inline void ExpectEzdxfLoads(const std::vector<std::filesystem::path>& files) {
  ASSERT_FALSE(files.empty());
  std::string cmd = "/usr/bin/python3 \"" + std::string(TREVONA_SOURCE_DIR) + "/tests/cnc/dxf_audit.py\"";
  for (const std::filesystem::path& f : files) cmd += " \"" + f.string() + "\"";
  cmd += " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buf[512];
  while (fgets(buf, sizeof buf, pipe)) output += buf;
  const int status = pclose(pipe);
  EXPECT_EQ(status, 0) << "ezdxf audit failed (is python3-ezdxf installed for /usr/bin/python3?)\n" << output;
}

// Every .dxf file anywhere below `folder`.
inline std::vector<std::filesystem::path> DxfFilesBelow(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.path().extension() == ".dxf") files.push_back(entry.path());
  return files;
}

}  // namespace trevona::test
