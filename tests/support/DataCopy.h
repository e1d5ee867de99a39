#pragma once
// A test's own copy of the default data folder (TREVONA_TEST_DATA, the one
// the build makes), so that what a test writes never reaches the original
// or another test.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace trevona::test {

// The default data folder copied, with every folder below it, to `to`,
// which must not exist yet; what went wrong in `ec`.
inline void CopyDefaultData(const std::filesystem::path& to, std::error_code& ec) {
  std::filesystem::copy(TREVONA_TEST_DATA, to, std::filesystem::copy_options::recursive, ec);
}

// The same; a failed copy throws.
inline void CopyDefaultData(const std::filesystem::path& to) {
  std::error_code ec;
  CopyDefaultData(to, ec);
  if (ec) throw std::filesystem::filesystem_error("cannot copy the default data folder", TREVONA_TEST_DATA, to, ec);
}

// A folder of the test's own under the temporary folder, named by `tag` and
// the process, made empty; removed with everything in it however the test
// ends.
class TTempFolder {
 public:
  explicit TTempFolder(const std::string& tag)
      : Root(std::filesystem::temp_directory_path() / (tag + std::to_string(::getpid()))) {
    std::filesystem::remove_all(Root);
    std::filesystem::create_directories(Root);
  }
  ~TTempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(Root, ec);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::filesystem::path Root;
};

// The default data folder copied into a temporary folder of the test's own
// (Root / "data"), and that copy the working folder from EnterData() on (at
// once unless told to Stay): the program looks for its files in the working
// folder. The working folder is put back and the copy removed however the
// test ends.
class TDataCopy {
 public:
  enum TEnter { Stay, Enter };
  explicit TDataCopy(const std::string& tag, TEnter enter = Enter) : Folder_(tag), Data(Folder_.Root / "data") {
    CopyDefaultData(Data);
    if (enter == Enter) EnterData();
  }
  ~TDataCopy() {
    std::error_code ec;
    if (!Previous_.empty()) std::filesystem::current_path(Previous_, ec);
  }
  TDataCopy(const TDataCopy&) = delete;
  TDataCopy& operator=(const TDataCopy&) = delete;

  void EnterData() {
    if (Previous_.empty()) Previous_ = std::filesystem::current_path();
    std::filesystem::current_path(Data);
  }

 private:
  TTempFolder Folder_;

 public:
  const std::filesystem::path& Root = Folder_.Root;
  const std::filesystem::path Data;

 private:
  std::filesystem::path Previous_;
};

}  // namespace trevona::test
