#pragma once
// A fresh data folder per test and the readers the CNC tests share.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/DxfAudit.h"
#include "cnc/DXF.h"
#include "platform/Files.h"

namespace trevona::test {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// What the records of the program's at the names a record of `base` takes
// in `folder` hold after their first line, which ties each to the
// program, one after the other; "no record of the program's" where there
// is none.
inline std::string OwnRecordsIn(const fs::path& folder, std::string_view base, std::string_view kind) {
  const int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "no folder";
  std::string text;
  const std::vector<std::string> names = FindOwnRecords(fd, base, kind);
  for (const std::string& name : names) text += ReadOwnRecordIn(fd, name, kind).value_or("?");
  ::close(fd);
  return names.empty() ? "no record of the program's" : text;
}

// CRLF-separated items of a file.
inline std::vector<std::string> Items(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      out.push_back(bytes.substr(start));
      break;
    }
    out.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

// Writes `bytes` at `file` as the DXF run of `dxf` writes a sheet (in its
// output folder) or a reverse-side part file (in a material folder of it):
// the run keeps it as its own, and a nest's save takes it as the run's.
inline void WriteAsTheRun(TDXF& dxf, const fs::path& file, const std::string& bytes) {
  ASSERT_TRUE(dxf.Files.EnsureOutputFolder(dxf.OutputFolder().string(), true));
  if (file.parent_path() != dxf.OutputFolder()) {
    ASSERT_EQ(dxf.Files.EnsureMaterialFolder(file.parent_path().string()), TFolderState::Ready);
  }
  ASSERT_TRUE(dxf.Files.WritePartFile(file.string(), bytes, TWriteMode::Safe, TKeep::Copy)) << file;
}

// The entries a run's record names, each by its name without the field
// that tells its file: the lines after the record's first, which ties it to
// the program, up to the room it is given ahead.
inline std::vector<std::string> RecordedNames(const std::string& record) {
  std::vector<std::string> names;
  const std::string text = record.substr(0, record.find('\0'));
  std::size_t start = text.find('\n');
  if (start == std::string::npos) return names;
  for (std::size_t end; (end = text.find('\n', ++start)) != std::string::npos; start = end) {
    const std::string line = text.substr(start, end - start);
    names.push_back(line.size() > kRecordField ? line.substr(0, line.size() - kRecordField - 1) : line);
  }
  return names;
}

// A line of a run's record that names `name`, with the identity of the file
// at `file` as it stands now, as a run names a file it made.
inline std::string RecordedLine(const std::string& name, const fs::path& file) {
  return name + "\t" + RecordField(IdentityField(AT_FDCWD, file.string())) + "\n";
}

// Writes the run's record `record` again in place (the same file, so its
// first line still ties it to the program) as its first line and `lines`.
inline void RewriteRecord(const fs::path& record, const std::string& lines) {
  std::string text;
  {
    std::ifstream in(record, std::ios::binary);
    std::getline(in, text);
  }
  std::ofstream(record, std::ios::binary | std::ios::trunc) << text << "\n" << lines;
}

inline fs::path GoldenPath(const std::string& name) {
  return fs::path(TREVONA_SOURCE_DIR) / "tests" / "cnc" / "golden" / name;
}

// Every DXF file a test writes is kept here when its test ends and audited
// by ezdxf once, when the whole run ends.
inline fs::path AuditFolder() {
  static const fs::path folder = fs::temp_directory_path() / ("trevona_cnc_audit_" + std::to_string(::getpid()));
  return folder;
}

class EzdxfAuditEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    std::vector<fs::path> files;
    if (fs::exists(AuditFolder()))
      for (const auto& e : fs::directory_iterator(AuditFolder())) files.push_back(e.path());
    if (!files.empty()) ExpectEzdxfLoads(files);
    std::error_code ec;
    fs::remove_all(AuditFolder(), ec);
  }
};
inline ::testing::Environment* const kEzdxfAudit = ::testing::AddGlobalTestEnvironment(new EzdxfAuditEnvironment);

class TempDataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "trevona_cnc_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    Root = fs::temp_directory_path() / name;
    fs::remove_all(Root);
    fs::create_directories(Root);
    Data = Root / "Data";
    fs::create_directories(Data);
    Dxf.FilePath = Data;
    Dxf.WoodDims = &Part;
  }
  void TearDown() override {
    std::error_code ec;
    fs::create_directories(AuditFolder(), ec);
    static int serial = 0;
    for (const auto& e : fs::recursive_directory_iterator(Root, ec))
      if (e.is_regular_file() && e.path().extension() == ".dxf")
        fs::copy_file(e.path(), AuditFolder() / (std::to_string(++serial) + "_" + e.path().filename().string()), ec);
    fs::remove_all(Root, ec);
  }
  // Every file below `folder` (a link by its own name), as paths relative
  // to it; the run's record (RunRecords) is the program's own, not output.
  static std::vector<std::string> FilesBelow(const fs::path& folder) {
    std::vector<std::string> out;
    if (!fs::exists(folder)) return out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (!IsRunRecord(e.path()))
        out.push_back(e.path().lexically_relative(folder).generic_string() + (e.is_directory() ? "/" : ""));
    std::sort(out.begin(), out.end());
    return out;
  }
  // The records of runs in the output folder `folder`.
  static std::vector<fs::path> RunRecords(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
      if (IsRunRecord(e.path())) out.push_back(e.path());
    return out;
  }
  static bool IsRunRecord(const fs::path& path) {
    return path.filename().native().rfind(kUnfinishedRunRecord, 0) == 0;
  }

  fs::path Root, Data;
  TDXF Dxf;
  TWoodDims Part;
};

}  // namespace trevona::test
