#include "cnc/DxfRunFiles.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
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
  bool operator()(const std::string& path) { return Check_.Contains(std::string_view(path), TLastName::Kept); }

 private:
  TFolderCheck Check_;
};

TFileStamp StampFrom(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_ino), static_cast<std::int64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

// Writes an open descriptor whole and closes it; 0, or the error that
// stopped it. The file's state after the write goes to `stamp` when asked
// for.
int WriteAndClose(int fd, std::string_view bytes, TFileStamp* stamp) {
  int error = WriteAllTo(fd, bytes) ? 0 : errno;
  struct stat st {};
  if (error == 0 && stamp) {
    if (::fstat(fd, &st) == 0)
      *stamp = StampFrom(st);
    else
      error = errno;
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

// True when the file `name` in `folder` is a plain file of this user's,
// with no other name, that holds `bytes` already; its state goes to
// `stamp`. A link, another user's file or one with other names is never
// taken as the run's own.
bool HoldsAlready(int folder, const char* name, std::string_view bytes, TFileStamp* stamp) {
  const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid() &&
              static_cast<std::uint64_t>(st.st_size) == bytes.size();
  if (same) {
    // One read: a file that changes size while it is read is no match.
    thread_local std::string held;
    held.resize(bytes.size() + 1);
    const ssize_t n = ::read(fd, held.data(), held.size());
    same = n == static_cast<ssize_t>(bytes.size()) && std::string_view(held.data(), bytes.size()) == bytes;
  }
  ::close(fd);
  if (same && stamp) *stamp = StampFrom(st);
  return same;
}

bool EnsureFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  fs::create_directories(folder, ec);
  return !ec && fs::is_directory(folder, ec);
}

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when the folder open at `fd` lies strictly below the one open at
// `top`, as the folders hang now: its parents are climbed to the root.
bool LiesBelow(int fd, int top) {
  struct stat topSt {}, st {};
  if (::fstat(top, &topSt) != 0 || ::fstat(fd, &st) != 0 || SameFile(st, topSt)) return false;
  int at = fd;
  bool below = false;
  for (int depth = 0; depth < 4096; ++depth) {
    const int parent = ::openat(at, "..", kFolderFlags);
    if (at != fd) ::close(at);
    at = parent;
    struct stat parentSt {};
    if (at < 0 || ::fstat(at, &parentSt) != 0) break;
    if (SameFile(parentSt, topSt)) {
      below = true;
      break;
    }
    if (SameFile(parentSt, st)) break;  // the root is its own parent
    st = parentSt;
  }
  if (at >= 0 && at != fd) ::close(at);
  return below;
}

// The name of `folder` in the output folder `out`: what follows "out/", when
// that is one plain name.
std::string_view NameIn(std::string_view out, std::string_view folder) {
  while (out.size() > 1 && out.back() == '/') out.remove_suffix(1);
  if (folder.size() <= out.size() + 1 || folder.compare(0, out.size(), out) != 0) return {};
  std::string_view name = folder.substr(out.size());
  if (name.front() == '/' && out != "/") name.remove_prefix(1);
  if (name.find('/') != std::string_view::npos || name == "." || name == "..") return {};
  return name;
}

// Removes every file of `files` that `keep` does not hold back. Each folder
// is opened once and its files removed by name in it: a walk down the whole
// path for every file cost more than the removal itself.
template <class Files, class Keep>
bool RemoveFiles(const Files& files, Keep keep) {
  std::unordered_map<std::string_view, int> folders;
  bool gone = true;
  for (const std::string& file : files) {
    if (keep(file)) continue;
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos || slash == 0) {
      if (::unlink(file.c_str()) != 0 && errno != ENOENT) gone = false;
      continue;
    }
    auto [at, made] = folders.try_emplace(std::string_view(file.data(), slash), -1);
    if (made) at->second = ::open(std::string(at->first).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened holds no file to remove.
    if (at->second >= 0 && ::unlinkat(at->second, file.c_str() + slash + 1, 0) != 0 && errno != ENOENT) gone = false;
  }
  for (const auto& [folder, fd] : folders)
    if (fd >= 0) ::close(fd);
  return gone;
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
  return WriteWholeFileIn(AT_FDCWD, path, bytes, mode, stamp);
}

bool PutTemporaryInPlace(int folder, int fd, const std::string& tmp, const std::string& name, std::string_view bytes,
                         TFileStamp* stamp, TWriteFailure* failure) {
  int error = WriteAndClose(fd, bytes, stamp);
  if (error != 0) {
    RemoveTemporaryIn(folder, tmp);
  } else if (!MoveIntoPlaceIn(folder, tmp, name)) {
    error = errno;
  }
  if (error == 0) return true;
  if (failure) *failure = {error, false};
  errno = error;
  return false;
}

bool WriteWholeFileIn(int folder, const std::string& name, std::string_view bytes, TWriteMode mode,
                      TFileStamp* stamp) {
  if (mode == TWriteMode::Replace) ::unlinkat(folder, name.c_str(), 0);
  std::string tmp;
  const int fd = OpenTemporaryIn(folder, name, tmp);
  return fd >= 0 && PutTemporaryInPlace(folder, fd, tmp, name, bytes, stamp);
}

std::string TWriteFailure::Reason(const std::string& path) const {
  if (!In.empty()) return FolderWriteReason(Error, fs::path(In) / fs::path(path).filename());
  return Making ? FolderWriteReason(Error, path) : FileWriteReason(Error, path);
}

TDxfRunFiles::~TDxfRunFiles() {
  CloseFolders();
  DropRecord();
}

void TDxfRunFiles::CloseFolders() {
  for (const auto& [folder, fd] : KnownFolders_) ::close(fd);
  LastFolder_ = KnownFolders_.cend();
  KnownFolders_.clear();
  if (OutputFd_ >= 0) ::close(OutputFd_);
  OutputFd_ = -1;
  OpenedOutput_.clear();
}

bool TDxfRunFiles::OpenOutputFolder(const std::string& out) {
  if (OutputFd_ >= 0) ::close(OutputFd_);
  OutputFd_ = ::open(out.c_str(), kFolderFlags);
  OpenedOutput_ = out;
  // The record goes on while the folder is the one it lies in; the files
  // made in another folder (or in one removed meanwhile) are whole, and
  // their record ends.
  if (OutputFd_ < 0 || !RecordIsIn(OutputFd_)) DropRecord();
  return OutputFd_ >= 0;
}

bool TDxfRunFiles::EnsureOutputFolder(const std::string& out, bool once) {
  if (once && OutputChecked_ == out) return true;
  if (!EnsureFolder(out)) return false;
  // The output folder may be a link itself: it is resolved here, once a
  // run, by opening it.
  if ((OutputFd_ < 0 || OpenedOutput_ != out) && !OpenOutputFolder(out)) return false;
  if (once) OutputChecked_ = out;
  return true;
}

// Written as the clearing deletes: only where the folder resolves inside
// the output folder. The folder is opened in the output folder as that was
// opened, never through a link at its name, and made there when missing.
// A link there is taken only where the folder it opens lies inside the
// output folder; one to a folder elsewhere takes no part files, and none is
// made through it.
TFolderState TDxfRunFiles::OpenMaterialFolder(const std::string& folder, int& fd, bool& made) {
  fd = -1;
  made = false;
  const std::string name(NameIn(OpenedOutput_, folder));
  if (name.empty() || OutputFd_ < 0) return TFolderState::Failed;
  fd = ::openat(OutputFd_, name.c_str(), kFolderFlags | O_NOFOLLOW);
  if (fd < 0 && errno == ENOENT) {
    // Named in the record as the program's own before it is made: a
    // clearing after a kill removes it with the files. One made meanwhile
    // by someone else is named all the same; a clearing removes it only
    // where it holds nothing but the runs' files.
    if (!Record(folder + '/')) return TFolderState::Unnamed;
    made = ::mkdirat(OutputFd_, name.c_str(), 0777) == 0;
    if (made || errno == EEXIST) fd = ::openat(OutputFd_, name.c_str(), kFolderFlags | O_NOFOLLOW);
    made = made && fd >= 0;
  }
  if (fd >= 0) return TFolderState::Ready;
  struct stat st {};
  if (::fstatat(OutputFd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
    return TFolderState::Failed;
  fd = ::openat(OutputFd_, name.c_str(), kFolderFlags);
  if (fd < 0) {
    // A link to nowhere: named when it would lead outside.
    return IsInsideFolder(OpenedOutput_, folder) ? TFolderState::Failed : TFolderState::Outside;
  }
  if (LiesBelow(fd, OutputFd_)) return TFolderState::Ready;
  ::close(fd);
  fd = -1;
  return TFolderState::Outside;
}

bool TDxfRunFiles::RemakeOutputIfRemoved() {
  struct stat st {};
  // A folder removed keeps no name: nothing can be made in it any more.
  if (OutputFd_ < 0 || ::fstat(OutputFd_, &st) != 0 || st.st_nlink != 0) return false;
  const std::string out = OpenedOutput_;
  if (!EnsureFolder(out) || !OpenOutputFolder(out)) return false;
  OutputRemade_ = true;
  return true;
}

TFolderState TDxfRunFiles::EnsureMaterialFolder(const std::string& folder) {
  if (KnownFolders_.count(folder)) return TFolderState::Ready;
  if (OutsideFolders_.count(folder)) return TFolderState::Outside;
  int fd = -1;
  bool made = false;
  TFolderState state = OpenMaterialFolder(folder, fd, made);
  // The output folder removed during the run (cleaned up by a person or
  // another program) is made again where it was, and the folder in it.
  if (state == TFolderState::Failed && RemakeOutputIfRemoved()) state = OpenMaterialFolder(folder, fd, made);
  if (made) MadeFolders_.insert(folder);
  if (state == TFolderState::Ready) KnownFolders_.emplace(folder, fd);
  if (state == TFolderState::Outside) OutsideFolders_.insert(folder);
  return state;
}

int TDxfRunFiles::FolderOf(const std::string& path) const {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return -1;
  const std::string_view folder = std::string_view(path).substr(0, slash);
  // A run writes a material's files one after another: the folder of the
  // last is looked at first.
  if (LastFolder_ != KnownFolders_.end() && LastFolder_->first == folder) return LastFolder_->second;
  if (const auto known = KnownFolders_.find(folder); known != KnownFolders_.end()) {
    LastFolder_ = known;
    return known->second;
  }
  // The nesting's sheets lie in the output folder itself.
  return OutputFolderFd(folder);
}

bool TDxfRunFiles::WritePartFile(const std::string& path, std::string_view bytes, TWriteMode mode, TKeep keep) {
  Failure_ = {};
  TFileStamp stamp;
  if (!WriteInFolder(path, bytes, mode, keep == TKeep::Bytes ? &stamp : nullptr)) {
    // What was kept of an earlier write of the name is not this write's.
    if (!Kept_.empty()) Kept_.erase(path);
    return false;
  }
  // The previous run's file of this name is this run's now. One not written
  // (the run stopped writing, the write failed) stays due to go: an old
  // drawing never stays under a name this run did not write.
  Retired_.erase(path);
  if (keep != TKeep::Nothing) {
    TKeptFile& kept = Kept_[path];
    kept.Stamped = keep == TKeep::Bytes;
    kept.Stamp = stamp;
    // A file left as it was (the previous run's of the same drawing) is
    // known by its identity now.
    if (keep == TKeep::Copy && Identity_.empty()) Identity_ = IdentityField(FolderOf(path), Name_);
    if (keep == TKeep::Copy)
      kept.Identity = Identity_;
    else
      kept.Identity.clear();
    kept.Bytes.assign(bytes);
  }
  return true;
}

bool TDxfRunFiles::WriteInFolder(const std::string& path, std::string_view bytes, TWriteMode mode,
                                 TFileStamp* stamp) {
  Identity_.clear();
  const int fd = FolderOf(path);
  if (fd < 0) return false;
  // Held between calls: a run writes thousands of names.
  std::string& name = Name_;
  name.assign(path, path.rfind('/') + 1);
  // The previous run's file with the same drawing stays as it is: a run
  // over an unchanged project then writes nothing, and a machine that has
  // the drawing open keeps reading it whole. The record names it already:
  // Retire named it, with its identity.
  if (mode == TWriteMode::Replace && HoldsAlready(fd, name.c_str(), bytes, stamp)) return true;
  // Every file the program makes is named first: a program killed at any
  // point leaves none the next start does not clear. One the record cannot
  // name is not written.
  if (!Record(path)) return false;
  if (mode == TWriteMode::Safe) return WriteSafeIn(fd, name, bytes, stamp);
  // A new file in a folder this run cleared, or in place of the previous
  // run's file, due to go: made under its own name, so a run that does not
  // end leaves no half drawing the next start does not clear. A rename cost
  // as much as the whole file besides.
  if (mode == TWriteMode::Replace) ::unlinkat(fd, name.c_str(), 0);
  // O_EXCL: nothing standing at the name (a link put there) is opened.
  const int file = ::openat(fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (file >= 0) {
    // Known by its identity before a byte goes in: the next start clears
    // this file, and no other made at its name later.
    char identity[kIdentityRoom];
    Identity_.assign(identity, IdentityFieldIn(file, identity));
    Settle(Identity_);
    const int error = WriteAndClose(file, bytes, stamp);
    if (error == 0) return true;
    ::unlinkat(fd, name.c_str(), 0);
    Settle(kNoneMadeField);
    Failure_ = {error, false};
    return false;
  }
  if (errno != EEXIST && errno != ELOOP) {
    Failure_ = {errno, true};
    Settle(kNoneMadeField);
    return false;
  }
  // Taken after all: whatever is there is replaced whole.
  return WriteSafeIn(fd, name, bytes, stamp);
}

bool TDxfRunFiles::WriteSafeIn(int folder, const std::string& name, std::string_view bytes, TFileStamp* stamp) {
  std::string tmp;
  const int fd = OpenTemporaryIn(folder, name, tmp, &Identity_);
  if (fd < 0) {
    Failure_ = {errno, true};
    Settle(kNoneMadeField);
    return false;
  }
  // The temporary is the file that will stand at the name: the record knows
  // it by its identity before a byte goes in.
  Settle(Identity_);
  if (PutTemporaryInPlace(folder, fd, tmp, name, bytes, stamp, &Failure_)) return true;
  Settle(kNoneMadeField);
  return false;
}

namespace {
// The span of the record mapped: its names are a few dozen bytes each, so
// this holds a run of hundreds of thousands of part files; a run past it
// writes the rest through temporaries.
constexpr std::size_t kRecordSpan = std::size_t{64} << 20;
// Room given to the record at a time.
constexpr std::size_t kRecordStep = std::size_t{256} << 10;
}  // namespace

bool TDxfRunFiles::StartRecord(int folder) {
  static unsigned made = 0;
  TRecord record;
  for (int tries = 0; tries < 64 && record.Fd < 0; ++tries) {
    // A name of this run's own: the end of another run in the folder never
    // removes it, nor this one's end the other's record. It names this
    // process and its start, which tell on a file system without the lock
    // whether the program that made it still runs. Made by the one maker of
    // the program's records: tied to the program by its first line, and
    // locked, before it stands at its name; a name taken (by a program of
    // the same number, or a person's file) is passed over.
    record.Fd = MakeOwnRecord(folder, kRunRecordKind, {}, [](unsigned) { return RunRecordName(made++); },
                              record.Name, [](int fd) { return LockRunRecord(fd); });
    if (record.Fd < 0) return false;
    // Where the file system makes no file without a name, a clearing that
    // looked at it before the lock was taken may have removed it: it is
    // made again under another name.
    struct stat st {}, at {};
    if (::fstat(record.Fd, &st) == 0 && ::fstatat(folder, record.Name.c_str(), &at, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(st, at))
      break;
    ::close(record.Fd);
    record.Fd = -1;
  }
  if (record.Fd < 0) return false;
  struct stat st {};
  record.In = ::fstat(record.Fd, &st) == 0 ? ::fcntl(folder, F_DUPFD_CLOEXEC, 0) : -1;
  if (record.In < 0) {
    RemoveOwnRecordAt(folder, record.Name, record.Fd);
    ::close(record.Fd);
    return false;
  }
  const std::size_t first = static_cast<std::size_t>(st.st_size);
  record.Used = first;
  // Every file it names is made after this: the time before each is made.
  AppendTimeBeforeMaking(record.Time);
  // A write to the record for every part file cost as much as the part
  // file's own write: each one stamps the record's time in the file
  // system's journal. Lines copied into the file's pages are in the file
  // all the same when the program is killed.
  void* map = ::mmap(nullptr, kRecordSpan, PROT_READ | PROT_WRITE, MAP_SHARED, record.Fd, 0);
  record.Map = map == MAP_FAILED ? nullptr : static_cast<char*>(map);
  Record_ = std::move(record);
  Noted_.clear();
  return true;
}

bool TDxfRunFiles::Record(const std::string& path) {
  if (Stopped_) return false;
  if (OutputFd_ < 0 || path.size() <= OpenedOutput_.size() + 1 || path.compare(0, OpenedOutput_.size(), OpenedOutput_) != 0 ||
      path[OpenedOutput_.size()] != '/')
    return false;
  if (Record_.Fd < 0 && !RecordRefused_) {
    RecordRefused_ = !StartRecord(OutputFd_);
    if (RecordRefused_) RecordError_ = errno;
  }
  // None can be made there (a folder this user may not write in, or that
  // the system holds; one removed meanwhile, made again when the write
  // fails): the file is not written, for the reason the record was not.
  if (Record_.Fd < 0) {
    Failure_ = {RecordError_, true, OpenedOutput_};
    return false;
  }
  // The name, a tab and its field, the time before the file is made; its
  // identity goes over that once it stands at its name (Settle).
  RecordLine_.assign(path, OpenedOutput_.size() + 1);
  RecordLine_ += '\t';
  const std::size_t field = RecordLine_.size();
  RecordLine_ += Record_.Time;
  RecordLine_.resize(field + kRecordField, ' ');
  RecordLine_ += '\n';
  const std::size_t at = Record_.Used + field;
  if (AppendToRecord(RecordLine_)) {
    Record_.FieldAt = at;
    return true;
  }
  // One that cannot grow (a full disk, a limit on file size): what it does
  // not name is never written, so the run stops writing here; the next
  // files would fail alike.
  Stopped_ = true;
  return false;
}

bool TDxfRunFiles::NoteFile(const std::string& path) {
  if (Record_.Fd >= 0 && path == Noted_) return true;
  if (!Record(path)) return false;
  Noted_ = path;
  NotedAt_ = Record_.FieldAt;
  return true;
}

namespace {
// Writes `field`, filled to its width, at `at` of a record open at `fd`
// (mapped at `map` where it is).
void WriteField(int fd, char* map, std::size_t at, std::string_view field) {
  char padded[kRecordField];
  const std::size_t n = std::min(field.size(), kRecordField);
  std::copy(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(n), padded);
  std::fill(padded + n, padded + kRecordField, ' ');
  if (map) {
    std::copy(padded, padded + kRecordField, map + at);
  } else if (::pwrite(fd, padded, kRecordField, static_cast<off_t>(at)) < 0) {
    // Left as it was: the time before the file was made, which tells the
    // clearing an empty file made since.
  }
}
}  // namespace

void TDxfRunFiles::Settle(std::string_view field) {
  if (Record_.Fd >= 0 && Record_.FieldAt > 0) WriteField(Record_.Fd, Record_.Map, Record_.FieldAt, field);
}

void TDxfRunFiles::SettleNoted(const std::string& path, std::string_view field) {
  if (Record_.Fd >= 0 && path == Noted_ && NotedAt_ > 0) WriteField(Record_.Fd, Record_.Map, NotedAt_, field);
}

bool TDxfRunFiles::AppendToRecord(std::string_view line) {
  TRecord& r = Record_;
  r.Named = true;
  if (r.Map && r.Used + line.size() > r.Room) {
    const std::size_t room = (r.Used + line.size() + kRecordStep - 1) / kRecordStep * kRecordStep;
    // The room is taken on the disk now: a page of the mapping with no
    // block behind it on a full disk would stop the program. Where it
    // cannot be taken (a file system without it, a full disk, a run past
    // the span), the record goes on by plain writes after its last line.
    if (room > kRecordSpan || ::fallocate(r.Fd, 0, 0, static_cast<off_t>(room)) != 0) {
      ::munmap(r.Map, kRecordSpan);
      r.Map = nullptr;
      if (::lseek(r.Fd, static_cast<off_t>(r.Used), SEEK_SET) < 0) return false;
    } else {
      r.Room = room;
    }
  }
  if (r.Map) {
    std::copy(line.begin(), line.end(), r.Map + r.Used);
    r.Used += line.size();
    return true;
  }
  if (WriteAllTo(r.Fd, line)) {
    r.Used += line.size();
    return true;
  }
  // Cut at the limit or the full disk: the part of the line written goes,
  // so that the record ends on a whole name, never a part of one that a
  // clearing would take for another file or folder.
  if (::ftruncate(r.Fd, static_cast<off_t>(r.Used)) == 0) ::lseek(r.Fd, static_cast<off_t>(r.Used), SEEK_SET);
  return false;
}

std::string TDxfRunFiles::RecordText(const TRecord& r) {
  std::string text;
  if (r.Fd < 0) return text;
  if (r.Map) {
    text.assign(r.Map, r.Used);
  } else {
    text.resize(r.Used);
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::pread(r.Fd, text.data() + got, text.size() - got, static_cast<off_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    text.resize(got);
  }
  // Its first line is its own.
  const std::size_t first = text.find('\n');
  text.erase(0, first == std::string::npos ? text.size() : first + 1);
  return text;
}

void TDxfRunFiles::DropRecord(TRecord& r) {
  if (r.Map) ::munmap(r.Map, kRecordSpan);
  if (r.Fd >= 0) {
    // Removed under its lock, and only while its name is still the file
    // this run made.
    struct stat st {}, at {};
    if (r.In >= 0 && ::fstat(r.Fd, &st) == 0 && ::fstatat(r.In, r.Name.c_str(), &at, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(st, at))
      ::unlinkat(r.In, r.Name.c_str(), 0);
    ::close(r.Fd);
  }
  if (r.In >= 0) ::close(r.In);
  r = TRecord{};
}

void TDxfRunFiles::DropRecord() {
  DropRecord(Record_);
  RecordRefused_ = false;
  Noted_.clear();
}

bool TDxfRunFiles::RecordIsIn(int folder) const {
  struct stat a {}, b {};
  return Record_.In >= 0 && folder >= 0 && ::fstat(Record_.In, &a) == 0 && ::fstat(folder, &b) == 0 &&
         SameFile(a, b);
}

std::optional<std::string> TDxfRunFiles::ReadPartFile(const std::string& path) const {
  const int fd = FolderOf(path);
  if (fd < 0) return ReadWholeFile(path);
  return ReadWholeFileIn(fd, path.substr(path.rfind('/') + 1));
}

TFolderState TDxfRunFiles::ReopenFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return TFolderState::Failed;
  const std::string folder = path.substr(0, slash);
  const auto known = KnownFolders_.find(folder);
  const bool inOutput = known == KnownFolders_.end();
  if (inOutput && (folder != OpenedOutput_ || OpenedOutput_.empty())) return TFolderState::Failed;
  // The output folder first: one removed during the run is made again.
  struct stat now {}, had {};
  if (OutputFd_ < 0 || ::stat(OpenedOutput_.c_str(), &now) != 0 || ::fstat(OutputFd_, &had) != 0 ||
      !SameFile(now, had)) {
    const std::string out = OpenedOutput_;
    if (!EnsureFolder(out) || !OpenOutputFolder(out)) return TFolderState::Failed;
    OutputRemade_ = true;
    if (inOutput) return TFolderState::Ready;
  }
  if (inOutput) return TFolderState::Failed;
  // Still there (through the link it was opened by, if so): the write
  // failed for a reason of its own.
  const std::string name(NameIn(OpenedOutput_, folder));
  if (!name.empty() && ::fstatat(OutputFd_, name.c_str(), &now, 0) == 0 && ::fstat(known->second, &had) == 0 &&
      SameFile(now, had))
    return TFolderState::Failed;
  ::close(known->second);
  LastFolder_ = KnownFolders_.cend();
  KnownFolders_.erase(known);
  return EnsureMaterialFolder(folder);
}

TWriteMode TDxfRunFiles::ModeFor(const std::string& path, bool fresh) const {
  if (!fresh) return TWriteMode::Safe;
  return Retired_.count(path) != 0 ? TWriteMode::Replace : TWriteMode::Fresh;
}

void TDxfRunFiles::Forget(const std::string& path) { Kept_.erase(path); }

std::optional<std::string> TDxfRunFiles::ReadAsWritten(const std::string& path, TWrittenState* state) const {
  TWrittenState none;
  TWrittenState& said = state ? *state : none;
  said = TWrittenState::NotWritten;
  const auto kept = Kept_.find(path);
  const int folder = kept == Kept_.end() ? -1 : FolderOf(path);
  if (folder < 0) return std::nullopt;
  // Looked at in its folder as the run opened it, never through a link, and
  // read from the file looked at: another put at its name meanwhile is
  // never read for it.
  const int fd = ::openat(folder, path.c_str() + path.rfind('/') + 1, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    said = errno == ENOENT ? TWrittenState::Gone : TWrittenState::Changed;
    return std::nullopt;
  }
  struct stat st {};
  said = TWrittenState::Changed;
  const TKeptFile& k = kept->second;
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (same && k.Stamped) {
    same = StampFrom(st) == k.Stamp;
  } else if (same) {
    // The file the run made, holding what it wrote: one put at the name
    // since is another file, and one changed in place holds other bytes.
    same = static_cast<std::uint64_t>(st.st_size) == k.Bytes.size() && IdentityField(fd) == k.Identity;
    if (same) {
      const std::optional<std::string> read = ReadToEnd(fd);
      same = read && *read == k.Bytes;
    }
  }
  ::close(fd);
  if (!same) return std::nullopt;
  said = TWrittenState::AsWritten;
  return k.Bytes;
}

std::optional<std::string> TDxfRunFiles::WrittenBytes(const std::string& path) const {
  const auto kept = Kept_.find(path);
  if (kept == Kept_.end() || kept->second.Stamped) return std::nullopt;
  return kept->second.Bytes;
}

void TDxfRunFiles::RemoveWritten(const std::string& out, const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  const std::unordered_set<std::string> gone(paths.begin(), paths.end());
  TInsideOutput inside(out);
  std::unordered_set<std::string> removed;
  for (const std::string& path : FileList) {
    if (gone.count(path) == 0 || removed.count(path) != 0 || !inside(path)) continue;
    const int fd = FolderOf(path);
    if (fd >= 0) ::unlinkat(fd, path.c_str() + path.rfind('/') + 1, 0);
    else ::unlink(path.c_str());
    removed.insert(path);
    Kept_.erase(path);
  }
  FileList.erase(std::remove_if(FileList.begin(), FileList.end(),
                                [&](const std::string& f) { return removed.count(f) != 0; }),
                 FileList.end());
}

std::optional<std::string_view> TDxfRunFiles::KeptBytes(const std::string& path) const {
  const auto kept = Kept_.find(path);
  if (kept == Kept_.end() || !kept->second.Stamped) return std::nullopt;
  // Looked at in its folder as the run opened it, as it was written.
  const int fd = FolderOf(path);
  struct stat st {};
  if (fd < 0 || ::fstatat(fd, path.c_str() + path.rfind('/') + 1, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
      StampFrom(st) != kept->second.Stamp)
    return std::nullopt;
  return std::string_view(kept->second.Bytes);
}

template <class Hold>
void TDxfRunFiles::RemoveMadeFolders(const std::vector<std::string>& folders, Hold keep) {
  RemoveEmptyFolders(folders, [&](const std::string& f) { return MadeFolders_.count(f) == 0 || keep(f); });
  // One gone is no longer the program's; one that holds a file of the
  // user's stays its own, to go once that is gone.
  for (auto f = MadeFolders_.begin(); f != MadeFolders_.end();) {
    struct stat st {};
    if (::lstat(f->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      f = MadeFolders_.erase(f);
    else
      ++f;
  }
}

bool TDxfRunFiles::RemoveRetired() {
  if (Retired_.empty() && RetiredFolders_.empty()) return true;
  // Checked to lie inside the output folder when they were retired.
  const bool gone = RemoveFiles(Retired_, [](const std::string&) { return false; });
  RemoveMadeFolders(RetiredFolders_, [this](const std::string& f) { return KnownFolders_.count(f) != 0; });
  Retired_.clear();
  RetiredFolders_.clear();
  return gone;
}

void TDxfRunFiles::DeleteInside(const std::string& out) {
  bool gone = RemoveRetired();
  RemoveUnfinishedRun(out);
  TInsideOutput inside(out);
  gone = RemoveFiles(FileList, [&](const std::string& f) { return !inside(f); }) && gone;
  // Every folder the program made there, those of earlier runs in place
  // included.
  const std::vector<std::string> made(MadeFolders_.begin(), MadeFolders_.end());
  RemoveMadeFolders(made, [&](const std::string& f) { return !inside(f); });
  // The files it names are gone. One that could not be removed (a folder
  // this user may not change, a file the system holds) stays named: the
  // record stays, let go, and a later clearing or start takes it out.
  if (gone) {
    DropRecord();
  } else {
    LetGoOfRecord();
  }
}

void TDxfRunFiles::LetGoOfRecord() {
  if (Record_.Map) ::munmap(Record_.Map, kRecordSpan);
  if (Record_.Fd >= 0) ::close(Record_.Fd);
  if (Record_.In >= 0) ::close(Record_.In);
  Record_ = TRecord{};
  RecordRefused_ = false;
  Noted_.clear();
}

void TDxfRunFiles::Retire(const std::string& out) {
  // One a program that did not end left is cleared first; ours is held.
  RemoveUnfinishedRun(out);
  TInsideOutput inside(out);
  for (const std::string& file : FileList)
    if (inside(file)) Retired_.insert(file);
  for (const std::string& folder : FolderList)
    if ((RetiredFolders_.empty() || RetiredFolders_.back() != folder) && inside(folder))
      RetiredFolders_.push_back(folder);
  // The folders the program made there, whichever run made them: this run
  // may write in them without making them.
  std::vector<std::string> made;
  for (const std::string& folder : MadeFolders_)
    if (!NameIn(out, folder).empty() && inside(folder)) made.push_back(folder);
  // This run's record names the previous run's files still there before
  // the last record goes, so no moment leaves them unnamed; it then names
  // this run's files as they are written.
  if (Retired_.empty() && made.empty()) return;
  const int folder = ::open(out.c_str(), kFolderFlags);
  if (folder < 0) return;
  TRecord last = std::exchange(Record_, TRecord{});
  // Each file as the last record tells it (its identity, written as it was
  // made); one it does not tell, as it stands now.
  const std::string told = RecordText(last);
  std::unordered_map<std::string_view, std::string_view> fields;
  for (std::string_view rest = told, entry; NextLine(rest, entry);)
    if (entry.size() > kRecordField + 1 && entry[entry.size() - kRecordField - 1] == '\t')
      fields.emplace(entry.substr(0, entry.size() - kRecordField - 1), entry.substr(entry.size() - kRecordField));
  if (StartRecord(folder)) {
    std::string line;
    bool whole = true;
    for (auto file = Retired_.begin(); whole && file != Retired_.end(); ++file) {
      if (file->size() <= out.size() + 1 || file->compare(0, out.size(), out) != 0 || (*file)[out.size()] != '/')
        continue;
      line.assign(*file, out.size() + 1);
      const auto known = fields.find(line);
      line += '\t';
      line += known != fields.end() ? std::string(known->second) : RecordField(IdentityField(AT_FDCWD, *file));
      line += '\n';
      whole = AppendToRecord(line);
    }
    for (auto f = made.begin(); whole && f != made.end(); ++f) {
      line.assign(NameIn(out, *f));
      line += "/\t";
      line += RecordField(Record_.Time);
      line += '\n';
      whole = AppendToRecord(line);
    }
    // One that cannot name them all (a full disk, a limit on file size)
    // goes, and the last one stays: this run's files are named after them
    // there, as far as it grows.
    if (whole) {
      DropRecord(last);
    } else {
      DropRecord(Record_);
      Record_ = std::move(last);
    }
  } else {
    Record_ = std::move(last);
  }
  ::close(folder);
}

namespace {
std::function<void(TClaimMoment)>& AtClaimMoment() {
  static std::function<void(TClaimMoment)> step;
  return step;
}
}  // namespace

void SetAtClaimMoment(std::function<void(TClaimMoment)> step) { AtClaimMoment() = std::move(step); }

bool TDxfRunFiles::Claim(const std::string& out, TClaimFor purpose) {
  // Two copies that start at the same moment may each make their record
  // before the other looks again, and each then sees the other's. The copy
  // started first keeps its record and looks again a little later, while
  // the other lets its record go, waits a short random time and starts
  // over: it then finds the folder held, as a copy coming a moment later
  // does. A copy that lets go of its record for another reason (the other
  // went on before this record was made, or did not let go in time) starts
  // over in the same way. Both bounded, so no copy waits long.
  constexpr int kLooksForALaterCopy = 100;  // a millisecond apart
  constexpr int kRounds = 5;
  for (int round = 1;; ++round) {
    if (OtherCopiesHolding(out) != TOtherHolders::None) return false;
    if (AtClaimMoment()) AtClaimMoment()(TClaimMoment::FolderFoundFree);
    if (purpose == TClaimFor::Run) EnsureFolder(out);
    const int folder = ::open(out.c_str(), kFolderFlags);
    // No folder: no copy writes there, and the run fails on its own.
    if (folder < 0) return true;
    bool made = false;
    if (!RecordIsIn(folder)) {
      // One in another folder ends, as a run into this one would end it.
      DropRecord();
      made = StartRecord(folder);
    }
    ::close(folder);
    if (AtClaimMoment()) AtClaimMoment()(TClaimMoment::RecordMade);
    // A copy that took the folder since the first look sees this record in
    // turn: one of the two goes on at most.
    TOtherHolders others = OtherCopiesHolding(out);
    if (AtClaimMoment()) AtClaimMoment()(TClaimMoment::LookedAgain);
    for (int look = 0; others == TOtherHolders::OnlyLaterCopies && look < kLooksForALaterCopy; ++look) {
      ::usleep(1000);
      others = OtherCopiesHolding(out);
    }
    if (others == TOtherHolders::None) return true;
    // A record this copy held before (its files are named there) is kept.
    if (!made || round == kRounds) {
      if (made) DropRecord();
      return false;
    }
    DropRecord();
    // Drawn afresh in each copy: copies forked from one program wait apart.
    std::random_device random;
    ::usleep(1000 + std::uniform_int_distribution<useconds_t>(0, 4000)(random));
  }
}

void TDxfRunFiles::ReleaseIfUnused() {
  if (Record_.Fd >= 0 && !Record_.Named) DropRecord();
}

void TDxfRunFiles::Reset(const std::string& out) {
  FileList.clear();
  FolderList.clear();
  ReverseList.clear();
  CloseFolders();
  OutsideFolders_.clear();
  OutputChecked_.clear();
  Kept_.clear();
  // What this run writes into the cleared folder is new there.
  ClearedFolder_ = out;
  // A new run names its files again, in a record that may grow now.
  Stopped_ = false;
  PartFileCount = 0;
  WrittenPartFiles = 0;
}

}  // namespace trevona
