#include "cnc/DxfRunFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/Files.h"

namespace trevona {

namespace {

// A file or folder of a run's lists is cleared only when it lies strictly
// inside the output folder, links resolved, so a deletion never reaches past
// it; a link the run's list names is itself removed, never what it points to.
// The output folder and each folder of the lists are resolved once a call.
class TInsideOutput {
 public:
  explicit TInsideOutput(const std::string& out) : Check_(out) {}
  bool operator()(const std::string& path) { return Check_.Contains(path, TLastName::Kept); }

 private:
  TFolderCheck Check_;
};

TFileStamp StampFrom(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_ino), static_cast<std::int64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

// Writes an open descriptor whole and closes it; the file's state after
// the write goes to `stamp` when asked for.
bool WriteAndClose(int fd, std::string_view bytes, TFileStamp* stamp) {
  bool written = WriteAllTo(fd, bytes);
  struct stat st {};
  if (written && stamp) {
    written = ::fstat(fd, &st) == 0;
    *stamp = StampFrom(st);
  }
  const bool closed = ::close(fd) == 0;
  return written && closed;
}

bool EnsureFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  fs::create_directories(folder, ec);
  return !ec && fs::is_directory(folder, ec);
}

// Removes every file of `files` that `keep` does not hold back. Each folder
// is opened once and its files removed by name in it: a walk down the whole
// path for every file cost more than the removal itself.
template <class Files, class Keep>
void RemoveFiles(const Files& files, Keep keep) {
  std::unordered_map<std::string_view, int> folders;
  for (const std::string& file : files) {
    if (keep(file)) continue;
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos || slash == 0) {
      ::unlink(file.c_str());
      continue;
    }
    auto [at, made] = folders.try_emplace(std::string_view(file.data(), slash), -1);
    if (made) at->second = ::open(std::string(at->first).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened holds no file to remove.
    if (at->second >= 0) ::unlinkat(at->second, file.c_str() + slash + 1, 0);
  }
  for (const auto& [folder, fd] : folders)
    if (fd >= 0) ::close(fd);
}

// Removes each folder of `folders` that is empty and that `keep` does not
// hold back; one holding other files stays.
template <class Keep>
void RemoveEmptyFolders(const std::vector<std::string>& folders, Keep keep) {
  std::set<std::string_view> seen;
  const std::string* last = nullptr;
  for (const std::string& folder : folders) {
    if (last && *last == folder) continue;  // a run writes a folder's files together
    last = &folder;
    if (seen.insert(folder).second && !keep(folder)) ::rmdir(folder.c_str());
  }
}

}  // namespace

TFileStamp FileStampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return StampFrom(st);
}

bool WriteAllTo(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// A file whole: a new temporary file beside it, then a rename, in every
// mode: no file that stands at the name is ever opened, so a link put there
// (symbolic or hard) is replaced, never written through, and a run that
// stops leaves no half drawing under a part's name. The previous run's own
// file of the name (Replace) is removed first: it was to go, and a rename
// over a file makes ext4 push the new file to disk at once, which a run
// would wait on for every part. Plain descriptors: an export writes a few
// hundred files and stream set-up would cost more than the bytes. A run's
// files can be made again and are not flushed.
bool WriteWholeFile(const std::string& path, std::string_view bytes, TWriteMode mode, TFileStamp* stamp) {
  if (mode == TWriteMode::Replace) ::unlink(path.c_str());
  std::string tmp;
  const int fd = OpenTemporaryBeside(path, tmp);
  if (fd < 0) return false;
  if (!WriteAndClose(fd, bytes, stamp)) {
    ::unlink(tmp.c_str());
    return false;
  }
  return MoveIntoPlace(tmp, path);
}

bool TDxfRunFiles::EnsureOutputFolder(const std::string& out, bool once) {
  if (once && OutputChecked_ == out) return true;
  // The output folder may be a link itself: it is resolved here, once a run.
  if (!Inside_ || InsideOf_ != out) {
    Inside_.emplace(out);
    InsideOf_ = out;
  }
  if (!EnsureFolder(out)) return false;
  if (once) OutputChecked_ = out;
  return true;
}

TFolderState TDxfRunFiles::EnsureMaterialFolder(const std::string& folder) {
  if (KnownFolders_.count(folder)) return TFolderState::Ready;
  if (OutsideFolders_.count(folder)) return TFolderState::Outside;
  // Written as the clearing deletes: only where the folder resolves inside
  // the output folder. A material folder that is a link to a folder
  // elsewhere takes no part files, and none is made through it.
  if (!Inside_ || !Inside_->Contains(folder)) {
    OutsideFolders_.insert(folder);
    return TFolderState::Outside;
  }
  if (!EnsureFolder(folder)) return TFolderState::Failed;
  KnownFolders_.insert(folder);
  return TFolderState::Ready;
}

bool TDxfRunFiles::RemakeFolderOf(const std::string& path) {
  std::error_code ec;
  const fs::path folder = fs::path(path).parent_path();
  return !fs::exists(folder, ec) && fs::create_directories(folder, ec);
}

TWriteMode TDxfRunFiles::ModeFor(const std::string& path, bool fresh) {
  if (!fresh) return TWriteMode::Safe;
  return Retired_.erase(path) != 0 ? TWriteMode::Replace : TWriteMode::Fresh;
}

void TDxfRunFiles::Keep(const std::string& path, const TFileStamp& stamp, std::string_view bytes) {
  TKeptFile& kept = Kept_[path];
  kept.Stamp = stamp;
  kept.Bytes.assign(bytes);
}

void TDxfRunFiles::Forget(const std::string& path) { Kept_.erase(path); }

std::optional<std::string_view> TDxfRunFiles::KeptBytes(const std::string& path) const {
  const auto kept = Kept_.find(path);
  if (kept == Kept_.end() || FileStampOf(path) != kept->second.Stamp) return std::nullopt;
  return std::string_view(kept->second.Bytes);
}

void TDxfRunFiles::RemoveRetired() {
  if (Retired_.empty() && RetiredFolders_.empty()) return;
  // Checked to lie inside the output folder when they were retired.
  RemoveFiles(Retired_, [](const std::string&) { return false; });
  RemoveEmptyFolders(RetiredFolders_, [this](const std::string& f) { return KnownFolders_.count(f) != 0; });
  Retired_.clear();
  RetiredFolders_.clear();
}

void TDxfRunFiles::DeleteInside(const std::string& out) {
  RemoveRetired();
  TInsideOutput inside(out);
  RemoveFiles(FileList, [&](const std::string& f) { return !inside(f); });
  RemoveEmptyFolders(FolderList, [&](const std::string& f) { return !inside(f); });
}

void TDxfRunFiles::Retire(const std::string& out) {
  TInsideOutput inside(out);
  for (const std::string& file : FileList)
    if (inside(file)) Retired_.insert(file);
  for (const std::string& folder : FolderList)
    if ((RetiredFolders_.empty() || RetiredFolders_.back() != folder) && inside(folder))
      RetiredFolders_.push_back(folder);
}

void TDxfRunFiles::Reset(const std::string& out) {
  FileList.clear();
  FolderList.clear();
  ReverseList.clear();
  KnownFolders_.clear();
  OutsideFolders_.clear();
  OutputChecked_.clear();
  Inside_.reset();
  InsideOf_.clear();
  Kept_.clear();
  // What this run writes into the cleared folder is new there.
  ClearedFolder_ = out;
  PartFileCount = 0;
}

}  // namespace trevona
