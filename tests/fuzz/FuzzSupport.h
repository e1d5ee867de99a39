#pragma once
// What the entry points share: a folder of their own in memory, a message
// presenter that answers every box, and the views of a folder the checks
// compare before and after a case.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "FuzzTargets.h"
#include "dialogs/XiDialog.h"
#include "platform/Files.h"
#include "platform/Files.h"

namespace trevona::fuzz {

// Answers every box with its first button, or with `Answer` when set.
class TQuietBoxes : public IMessagePresenter {
 public:
  TBoxButton ShowBox(const TMessageBoxLayout& box) override {
    ++Count;
    if (box.Kind == TBoxKind::Error) ++Errors;
    Last = box.Message;
    if (Answer != TBoxButton::None) return Answer;
    return box.Buttons.empty() ? TBoxButton::Ok : box.Buttons.front().Button;
  }
  void ShowStandardMessage(const std::string& text) override {
    ++Count;
    Last = text;
  }
  int Count = 0, Errors = 0;
  std::string Last;
  TBoxButton Answer = TBoxButton::None;
};

// One world of a kind, made on first use and removed by ShutDownFuzzWorld.
// The slot itself is never destroyed: the removal may run from atexit in
// any order with the program's static objects.
template <typename T>
T& WorldOf() {
  static std::unique_ptr<T>& slot = *new std::unique_ptr<T>;
  if (!slot) {
    slot = std::make_unique<T>();
    OnFuzzShutDown([] { slot.reset(); });
  }
  return *slot;
}

inline std::string Bytes(const fs::path& p) { return ReadWholeFile(p).value_or(std::string()); }

template <typename T>
std::string_view View(const T& record) {
  return {reinterpret_cast<const char*>(&record), sizeof record};
}

// A new empty folder for one world, in memory where the system offers a
// memory folder; `name` keeps the worlds of one process apart.
inline fs::path FuzzFolder(const std::string& name) {
  std::error_code ec;
  const fs::path shm = "/dev/shm";
  const fs::path temp = fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0 ? shm : fs::temp_directory_path(ec);
  const fs::path root = temp / ("trevona_fuzz_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(root, ec);
  fs::create_directories(root, ec);
  FuzzCheck(!ec, "cannot make the folder " + root.string());
  return root;
}

// Every file under `folder` with its bytes, by path relative to the folder;
// entries whose relative path starts with one of `skip` are left out.
inline std::map<std::string, std::string> FolderFiles(const fs::path& folder,
                                                      std::initializer_list<std::string_view> skip = {}) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fe;
    if (!it->is_regular_file(fe)) continue;
    const std::string rel = it->path().lexically_relative(folder).generic_string();
    bool skipped = false;
    for (std::string_view s : skip) skipped = skipped || rel.rfind(s, 0) == 0;
    if (!skipped) files[rel] = Bytes(it->path());
  }
  return files;
}

// Every file under `folder` with its size and time of last change: what
// FolderFiles tells for a folder of pictures, without reading them.
inline std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> FolderStamps(
    const fs::path& folder, std::initializer_list<std::string_view> skip = {}) {
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fe;
    if (!it->is_regular_file(fe)) continue;
    const std::string rel = it->path().lexically_relative(folder).generic_string();
    bool skipped = false;
    for (std::string_view s : skip) skipped = skipped || rel.rfind(s, 0) == 0;
    if (!skipped) files[rel] = {it->file_size(fe), it->last_write_time(fe)};
  }
  return files;
}

// The entries directly in `folder`, by name.
inline std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}


}  // namespace trevona::fuzz
