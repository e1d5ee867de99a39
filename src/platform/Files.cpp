#include "platform/Files.h"
#include "platform/TemporaryRecordHold.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

namespace trevona {

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  // Only a regular file is read: a folder, a device or a pipe reports a size
  // (or none) that has nothing to do with what a read would give, and a pipe
  // would wait forever. The size is not trusted either; the file is read
  // until its end.
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data;
  char chunk[1 << 16];
  while (in) {
    in.read(chunk, sizeof chunk);
    data.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  return data;
}

std::optional<std::string> ReadToEnd(int fd) {
  std::string bytes;
  char chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return bytes;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
}

std::optional<std::string> ReadWholeFileIn(int folder, const std::string& name, std::uint64_t* links) {
  // Not blocking: a pipe at the name is no file and must not hold the read.
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (links) *links = static_cast<std::uint64_t>(st.st_nlink);
  std::optional<std::string> bytes;
  if (regular) bytes = ReadToEnd(fd);
  ::close(fd);
  return bytes;
}

std::optional<std::uintmax_t> RegularFileSize(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  return size;
}

std::string CannotReadText(const fs::path& path) {
  return "Cannot read the file \"" + path.filename().string() + "\".";
}

std::string IndexLine(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line;
}

namespace {
// A write past the file-size limit (ulimit -f) would end the program by the
// limit's signal, the edit in memory lost with it. Caught and let go, the
// write fails (EFBIG) and is told as a write to a full disk is: the file is
// not written, the old one stays, and the program goes on. Caught, not
// ignored: a caught signal is back at its default in every program this one
// starts (the desktop's opener, a paint program, the print programs), however
// it is started, where an ignored one would be handed on to each of them.
// Set as the file layer is loaded, before any write.
void LetFileSizeSignalGo(int) {}

bool CatchFileSizeSignal() {
  struct sigaction action {};
  action.sa_handler = LetFileSizeSignalGo;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return ::sigaction(SIGXFSZ, &action, nullptr) == 0;
}

[[maybe_unused]] const bool kFileSizeSignalCaught = CatchFileSizeSignal();
}  // namespace

std::string CannotWriteText(const fs::path& path) {
  return "Cannot write the file \"" + path.filename().string() + "\".";
}

namespace {
std::function<std::uint64_t()>& FixedNumbers() {
  static std::function<std::uint64_t()> next;
  return next;
}

std::uint64_t NextTemporaryNumber() {
  if (FixedNumbers()) return FixedNumbers()();
  static thread_local std::mt19937_64 rng{[] {
    std::random_device seed;
    return (std::uint64_t{seed()} << 32) ^ seed();
  }()};
  return rng() % 1000000000000ULL;
}

constexpr int kTemporaryTries = 100;

// ".tmp" and at most 12 digits after the name.
constexpr std::size_t kTemporaryTail = 4 + 12;
// An extension this long or shorter (its dot included) stays in a name cut
// short for its temporary name.
constexpr std::size_t kKeptExtension = 16;

// What a temporary name of `target` starts with: the target itself, or,
// where the name and the tail would pass NAME_MAX, the name cut short before
// its extension, never inside a UTF-8 character.
std::string TemporaryStem(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::string_view name = std::string_view(target).substr(start);
  if (name.size() + kTemporaryTail <= NAME_MAX) return target;
  const std::size_t dot = name.rfind('.');
  const std::string_view extension =
      dot != std::string_view::npos && dot > 0 && name.size() - dot <= kKeptExtension ? name.substr(dot)
                                                                                       : std::string_view();
  std::size_t keep = NAME_MAX - kTemporaryTail - extension.size();
  while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  std::string stem = target.substr(0, start);
  stem += name.substr(0, keep);
  stem += extension;
  return stem;
}
}  // namespace

void SetTemporaryNumbers(std::function<std::uint64_t()> next) { FixedNumbers() = std::move(next); }

namespace {
std::function<void()>& BeforeRename() {
  static std::function<void()> step;
  return step;
}

void RenameStep() {
  if (BeforeRename()) BeforeRename()();
}
}  // namespace

void SetBeforeRename(std::function<void()> step) { BeforeRename() = std::move(step); }

namespace {
std::optional<unsigned long long> StartTimeOf(long pid);
std::pair<long, unsigned long long> OwnProcess();
std::optional<std::pair<long, unsigned long long>> OwnerIn(std::string_view name, std::string_view prefix);

// The folder a temporary's name lies in: `folder` itself for a plain name,
// else its folder part opened (the descriptor closed with this).
struct TNameIn {
  int Folder = AT_FDCWD;
  std::string Name;
  bool Opened = false;
  int Error = 0;  // why the folder part could not be opened
  TNameIn(int folder, const std::string& name) : Folder(folder), Name(name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return;
    const std::string parent = slash == 0 ? std::string("/") : name.substr(0, slash);
    Folder = ::openat(folder, parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    Opened = Folder >= 0;
    if (!Opened) Error = errno;
    Name = name.substr(slash + 1);
  }
  TNameIn(const TNameIn&) = delete;
  TNameIn& operator=(const TNameIn&) = delete;
  ~TNameIn() {
    if (Opened) ::close(Folder);
  }
};

// This process's id, asked of the system once and again only in a process
// forked since: the record of temporaries is looked at for every temporary.
std::atomic<long>& KnownPid() {
  static std::atomic<long> pid{0};
  return pid;
}

void ForgetPidInChild() { KnownPid().store(0, std::memory_order_relaxed); }

[[maybe_unused]] const bool kPidForgottenInChild = ::pthread_atfork(nullptr, nullptr, ForgetPidInChild) == 0;

long ThisPid() {
  long pid = KnownPid().load(std::memory_order_relaxed);
  if (pid == 0) {
    pid = static_cast<long>(::getpid());
    KnownPid().store(pid, std::memory_order_relaxed);
  }
  return pid;
}

// This program's record of its temporaries in one folder, and what it names
// there not yet in place (temporaries, and the holds on it). The record is
// made new when its first temporary is named, open from then on, and
// written only through that descriptor: a file that stood at its name before
// (planted there, or left by a run of an earlier boot with the same process
// id and start time) is never opened, and the record takes a name of its
// own beside it. It goes when nothing is left to name.
struct TFolderRecord {
  int Count = 0;
  int Fd = -1;     // the record, while made
  int Dir = -1;    // the folder it lies in, held so it is taken out of that one
  dev_t Dev = 0;   // which file the record is
  ino_t Ino = 0;
  off_t End = 0;   // where the next line goes
  off_t First = 0; // where the first line, which ties it to the program, ends
  std::string Name;
};

// This program's temporaries not yet in place, by the folder they lie in;
// kept for the process that made them (a forked child starts with none of
// its own, and lets go of the descriptors it was handed).
struct TOpenTemporaries {
  std::mutex Lock;
  long Pid = 0;
  std::map<std::pair<dev_t, ino_t>, TFolderRecord> Folders;
};

void CloseRecord(TFolderRecord& record) {
  if (record.Fd >= 0) ::close(record.Fd);
  if (record.Dir >= 0) ::close(record.Dir);
  record.Fd = record.Dir = -1;
  record.End = record.First = 0;
}

// The temporaries of this process, as one that may have been forked since
// they were counted sees them. Called with the lock held.
TOpenTemporaries& OwnTemporaries(TOpenTemporaries& open) {
  if (open.Pid != ThisPid()) {
    for (auto& [key, record] : open.Folders) CloseRecord(record);
    open.Folders.clear();
    open.Pid = ThisPid();
  }
  return open;
}

TOpenTemporaries& OpenTemporaries() {
  static TOpenTemporaries open;
  return open;
}

// The name this program's record of temporaries takes in a folder: its
// process id and start time, as a run's record is named; `n` past 0 gives
// the names it takes when another file stands at that one.
std::string OwnTemporaryRecord(unsigned n) {
  const auto [pid, start] = OwnProcess();
  std::string name = std::string(kTemporaryRecord) + '-' + std::to_string(pid) + '-' + std::to_string(start);
  if (n > 0) name += '-' + std::to_string(n);
  return name;
}

// Writes `value` in decimal at `at`; the end. A run writes three of these
// for each of its thousands of files: two digits at a time from the end of
// a buffer, with no count of the digits first, costs a run less than
// std::to_chars, which counts them.
char* PutDecimal(char* at, std::uint64_t value) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char digits[20];
  char* first = digits + sizeof digits;
  while (value >= 100) {
    const std::size_t pair = static_cast<std::size_t>(value % 100) * 2;
    value /= 100;
    *--first = kPairs[pair + 1];
    *--first = kPairs[pair];
  }
  if (value >= 10) {
    const std::size_t pair = static_cast<std::size_t>(value) * 2;
    *--first = kPairs[pair + 1];
    *--first = kPairs[pair];
  } else {
    *--first = static_cast<char>('0' + value);
  }
  const std::size_t n = static_cast<std::size_t>(digits + sizeof digits - first);
  std::memcpy(at, first, n);
  return at + n;
}

// What tells one file from another made later at the same name: its inode,
// and its birth time where the file system keeps one (an inode freed is
// soon given to the next new file). Written at `out` (kIdentityRoom bytes);
// its length, 0 for anything but a regular file.
std::size_t FileIdentityIn(int folder, const char* name, int flags, char* out) {
  struct statx st;
  if (::statx(folder, name, flags | AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_BTIME, &st) != 0 ||
      !S_ISREG(st.stx_mode))
    return 0;
  char* at = PutDecimal(out, st.stx_ino);
  *at++ = '\t';
  if ((st.stx_mask & STATX_BTIME) != 0) {
    at = PutDecimal(at, static_cast<std::uint64_t>(st.stx_btime.tv_sec));
    *at++ = '.';
    at = PutDecimal(at, st.stx_btime.tv_nsec);
  } else {
    *at++ = '-';
  }
  return static_cast<std::size_t>(at - out);
}

// The identity into `into`, its room kept.
void FileIdentityInto(int folder, const char* name, int flags, std::string& into) {
  char id[kIdentityRoom];
  into.assign(id, FileIdentityIn(folder, name, flags, id));
}

std::string FileIdentity(int folder, const char* name, int flags) {
  std::string id;
  FileIdentityInto(folder, name, flags, id);
  return id;
}

std::optional<std::pair<dev_t, ino_t>> FolderKey(int folder) {
  struct stat st {};
  if ((folder == AT_FDCWD ? ::stat(".", &st) : ::fstat(folder, &st)) != 0) return std::nullopt;
  return std::pair{st.st_dev, st.st_ino};
}

}  // namespace

std::string RecordFirstLine(std::string_view kind, int fd) {
  const std::string identity = FileIdentity(fd, "", AT_EMPTY_PATH);
  if (identity.empty()) return {};
  return std::string(kind) + '\t' + identity + '\n';
}

bool IsOwnRecord(std::string_view kind, int fd, std::string_view text, std::string_view* rest) {
  const std::string first = RecordFirstLine(kind, fd);
  if (first.empty() || text.substr(0, first.size()) != first) return false;
  if (rest) *rest = text.substr(first.size());
  return true;
}

std::string OwnRecordName(std::string_view base, unsigned n) {
  std::string name(base);
  if (n > 0) name += '-' + std::to_string(n);
  return name;
}

bool IsOwnRecordName(std::string_view base, std::string_view name) {
  if (name.substr(0, base.size()) != base) return false;
  const std::string_view rest = name.substr(base.size());
  if (rest.empty()) return true;
  if (rest.size() < 2 || rest.size() > 11 || rest[0] != '-' || rest[1] == '0') return false;
  return std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

namespace {
int StepFault(TWriteStep step, const std::string& name);

std::function<void()>& AfterRecordMade() {
  static std::function<void()> step;
  return step;
}

std::atomic<bool>& UnnamedFilesMissing() {
  static std::atomic<bool> missing{false};
  return missing;
}

// Writes all of `bytes` at `fd` from where it stands; false, errno set,
// when it cannot.
bool WriteWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The first line of a record of `kind` and its body into the record just
// made at `fd`, flushed when asked; false, errno set, when they cannot go in.
bool FillRecord(int fd, std::string_view kind, std::string_view body, TDurability durability) {
  const std::string first = RecordFirstLine(kind, fd);
  if (first.empty()) {
    if (errno == 0) errno = EIO;
    return false;
  }
  if (!WriteWhole(fd, first) || !WriteWhole(fd, body)) return false;
  return durability != TDurability::Flushed || ::fsync(fd) == 0;
}

void FlushFolderAt(int folder) {
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}
}  // namespace

void SetAfterRecordMade(std::function<void()> step) { AfterRecordMade() = std::move(step); }

void SetUnnamedFilesMissing(bool missing) { UnnamedFilesMissing() = missing; }

int MakeOwnRecord(int folder, std::string_view kind, std::string_view body,
                  const std::function<std::string(unsigned)>& names, std::string& name,
                  const std::function<bool(int)>& before, TDurability durability) {
  constexpr unsigned kNames = 100;
  // A system that will not let a file be made there, as tests stand for it.
  if (const int fault = StepFault(TWriteStep::Make, names(0)); fault != 0) {
    name.clear();
    errno = fault;
    return -1;
  }
  // Made without a name, filled, then named: no moment leaves a file at a
  // record's name that does not tie it to the program.
  int fd = UnnamedFilesMissing() ? -1 : ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
  if (fd >= 0) {
    if (AfterRecordMade()) AfterRecordMade()();
    if (!FillRecord(fd, kind, body, durability) || (before && !before(fd))) {
      const int error = errno;
      ::close(fd);
      errno = error;
      return -1;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (unsigned n = 0; n < kNames; ++n) {
      name = names(n);
      if (name.empty()) {
        errno = EEXIST;
        break;
      }
      if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        if (durability == TDurability::Flushed) FlushFolderAt(folder);
        return fd;
      }
      if (errno == EEXIST) continue;
      break;
    }
    const int error = errno;
    ::close(fd);
    // A name cannot be given this way (no /proc): made at its name below.
    if (error == EEXIST || (error != ENOENT && error != EXDEV && error != EPERM && error != EOPNOTSUPP)) {
      errno = error;
      return -1;
    }
  } else if (!UnnamedFilesMissing() && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    return -1;
  }
  for (unsigned n = 0; n < kNames; ++n) {
    name = names(n);
    if (name.empty()) break;
    fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    if (AfterRecordMade()) AfterRecordMade()();
    if ((before && !before(fd)) || !FillRecord(fd, kind, body, durability)) {
      const int error = errno;
      ::unlinkat(folder, name.c_str(), 0);
      ::close(fd);
      errno = error;
      return -1;
    }
    if (durability == TDurability::Flushed) FlushFolderAt(folder);
    return fd;
  }
  errno = EEXIST;
  return -1;
}

std::optional<std::string> ReadOwnRecordIn(int folder, const std::string& name, std::string_view kind,
                                           struct stat* st) {
  struct stat own {};
  struct stat& s = st ? *st : own;
  // Looked at first: only a regular file is opened, never a device or a
  // pipe, and never through a link.
  struct stat at {};
  if (::fstatat(folder, name.c_str(), &at, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(at.st_mode)) return std::nullopt;
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text;
  if (::fstat(fd, &s) == 0 && S_ISREG(s.st_mode) && s.st_nlink == 1) {
    const std::optional<std::string> bytes = ReadToEnd(fd);
    std::string_view rest;
    if (bytes && IsOwnRecord(kind, fd, *bytes, &rest)) text = std::string(rest);
  }
  ::close(fd);
  return text;
}

void RemoveOwnRecordIn(int folder, const std::string& name, const struct stat& st) {
  struct stat at {};
  if (::fstatat(folder, name.c_str(), &at, AT_SYMLINK_NOFOLLOW) == 0 && at.st_dev == st.st_dev &&
      at.st_ino == st.st_ino)
    ::unlinkat(folder, name.c_str(), 0);
}

void RemoveOwnRecordAt(int folder, const std::string& name, int fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0) RemoveOwnRecordIn(folder, name, st);
}

std::vector<std::string> FindOwnRecords(int folder, std::string_view base, std::string_view kind) {
  std::vector<std::pair<unsigned long, std::string>> found;
  const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* const listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
  if (!listing) {
    if (listed >= 0) ::close(listed);
    return {};
  }
  while (const dirent* e = ::readdir(listing)) {
    const std::string_view n = e->d_name;
    if (!IsOwnRecordName(base, n)) continue;
    const unsigned long number = n.size() == base.size() ? 0 : std::stoul(std::string(n.substr(base.size() + 1)));
    found.emplace_back(number, std::string(n));
  }
  ::closedir(listing);
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (auto& [number, n] : found)
    if (ReadOwnRecordIn(folder, n, kind)) names.push_back(std::move(n));
  return names;
}

std::string RecordField(std::string_view field) {
  std::string padded(field.substr(0, kRecordField));
  padded.resize(kRecordField, ' ');
  return padded;
}

std::string IdentityField(int fd) { return FileIdentity(fd, "", AT_EMPTY_PATH); }

void IdentityFieldInto(int fd, std::string& into) { FileIdentityInto(fd, "", AT_EMPTY_PATH, into); }

std::size_t IdentityFieldIn(int fd, char* out) { return FileIdentityIn(fd, "", AT_EMPTY_PATH, out); }

std::string IdentityField(int folder, const std::string& name) { return FileIdentity(folder, name.c_str(), 0); }

void AppendTimeBeforeMaking(std::string& to) {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  char field[48] = "-\t";
  char* at = PutDecimal(field + 2, static_cast<std::uint64_t>(now.tv_sec));
  *at++ = '.';
  at = PutDecimal(at, static_cast<std::uint64_t>(now.tv_nsec));
  to.append(field, at);
}

std::string TimeBeforeMakingField() {
  std::string field;
  AppendTimeBeforeMaking(field);
  return field;
}

bool IsRecordedFile(int folder, const std::string& name, std::string_view field) {
  field = field.substr(0, field.find_last_not_of(' ') + 1);
  if (field.empty() || field == kNoneMadeField) return false;
  // Known by its identity: a file put in place since has another name, and
  // one made at the name since is another file.
  if (field.substr(0, 2) != "-\t") {
    const std::string identity = FileIdentity(folder, name.c_str(), 0);
    return !identity.empty() && identity == field;
  }
  // Named, and perhaps made, but not yet known by its identity: the run
  // ended as it made it, before a byte went in. Only an empty file of one
  // name, made at or after the time before it was made, is that one; a file
  // that stood at the name before is older.
  const std::string_view time = field.substr(2);
  const std::size_t dot = time.find('.');
  long long seconds = 0, nanoseconds = 0;
  if (dot == std::string_view::npos ||
      std::from_chars(time.data(), time.data() + dot, seconds).ptr != time.data() + dot ||
      std::from_chars(time.data() + dot + 1, time.data() + time.size(), nanoseconds).ptr != time.data() + time.size())
    return false;
  struct statx made {};
  return ::statx(folder, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_NLINK | STATX_SIZE | STATX_BTIME,
                 &made) == 0 &&
         S_ISREG(made.stx_mode) && made.stx_nlink == 1 && made.stx_size == 0 && (made.stx_mask & STATX_BTIME) != 0 &&
         std::pair<long long, long long>(made.stx_btime.tv_sec, made.stx_btime.tv_nsec) >=
             std::pair(seconds, nanoseconds);
}

namespace {

// A record line is a temporary's name, a tab and a field of kRecordField
// characters, filled with spaces: the field is written as the name is
// drawn, before the file is made, and written over in its place once the
// file is made, so a record names each temporary once, on one line.
// The field holds the file's identity (FileIdentity); or, before the file
// is made, "-", a tab and the time (seconds "." nanoseconds) before it was
// made; or kNoneMadeField for a name at which none was made.

// The place of a temporary's field in this program's record of a folder,
// and which file that record was: a record made again since (the first one
// gone with its last temporary) is not written into at that place.
struct TNamedAt {
  std::pair<dev_t, ino_t> Folder{};
  dev_t RecordDev = 0;
  ino_t RecordIno = 0;
  off_t At = -1;
};

// Takes the record out of its folder, if the file at its name is still
// the one this program made, and lets go of it.
void DropRecord(TFolderRecord& record) {
  struct stat st {};
  if (record.Fd >= 0 && ::fstatat(record.Dir, record.Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
      st.st_dev == record.Dev && st.st_ino == record.Ino)
    ::unlinkat(record.Dir, record.Name.c_str(), 0);
  CloseRecord(record);
}

// One temporary of the folder `key`, or one hold on it, is done: the
// record goes with the folder's last. Called with the lock held.
void ForgetTemporary(TOpenTemporaries& open, const std::pair<dev_t, ino_t>& key) {
  const auto at = open.Folders.find(key);
  if (at == open.Folders.end() || --at->second.Count > 0) return;
  DropRecord(at->second);
  open.Folders.erase(at);
}

// Makes this program's record of temporaries new in `folder` (MakeOwnRecord):
// never opened where a file stands at its name already, which is passed
// over for the next name of its own. False, errno set, when none can be
// made.
bool MakeRecord(int folder, TFolderRecord& record) {
  std::string name;
  const int fd = MakeOwnRecord(folder, kTemporariesKind, {}, OwnTemporaryRecord, name);
  if (fd < 0) return false;
  struct stat st {};
  const int dir = ::fstat(fd, &st) == 0 ? ::openat(folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
  if (dir < 0) {
    const int error = errno;
    ::unlinkat(folder, name.c_str(), 0);
    ::close(fd);
    errno = error;
    return false;
  }
  record.Fd = fd;
  record.Dir = dir;
  record.Dev = st.st_dev;
  record.Ino = st.st_ino;
  record.End = record.First = st.st_size;
  record.Name = name;
  return true;
}

// Names the temporary `name` of `folder`, about to be made, in this
// program's record there, with `field`: its identity where the file it will
// be is known (a second name of a file), else the time before it is made.
// Named before it stands at its name, so no kill leaves one the record does
// not name; the start-up cleaning removes it only where the file at its name
// is still the one made. False, errno set, when the record cannot name it
// (a full disk): then it is not made, and a record this left empty goes.
bool AnnounceTemporary(int folder, const std::string& name, const std::string& field, TNamedAt& named) {
  const auto key = FolderKey(folder);
  if (!key) return false;
  TOpenTemporaries& open = OpenTemporaries();
  std::lock_guard<std::mutex> hold(open.Lock);
  OwnTemporaries(open);
  TFolderRecord& record = open.Folders[*key];
  if (record.Fd < 0 && !MakeRecord(folder, record)) {
    const int error = errno;
    if (record.Count == 0) open.Folders.erase(*key);
    errno = error;
    return false;
  }
  const std::string line = name + '\t' + RecordField(field) + '\n';
  const ssize_t n = ::pwrite(record.Fd, line.data(), line.size(), record.End);
  if (n != static_cast<ssize_t>(line.size())) {
    const int error = n < 0 ? errno : ENOSPC;
    // A line cut short is taken back; a record that names nothing goes.
    if (record.End == record.First)
      DropRecord(record);
    else if (::ftruncate(record.Fd, record.End) != 0) {
      // Left cut short: the cleaning passes over a line without its end.
    }
    if (record.Count == 0) open.Folders.erase(*key);
    errno = error;
    return false;
  }
  named = {*key, record.Dev, record.Ino, record.End + static_cast<off_t>(name.size()) + 1};
  record.End += static_cast<off_t>(line.size());
  ++record.Count;
  return true;
}

// Writes `field` over the field of the temporary `named` names in this
// program's record. A field that cannot be written stays as it was: the
// time before the file was made, which tells the cleaning the file.
void SettleTemporary(const TNamedAt& named, std::string_view field) {
  TOpenTemporaries& open = OpenTemporaries();
  std::lock_guard<std::mutex> hold(open.Lock);
  if (field.empty() || open.Pid != ThisPid()) return;
  const auto at = open.Folders.find(named.Folder);
  if (at == open.Folders.end()) return;
  const TFolderRecord& record = at->second;
  const std::string padded = RecordField(field);
  if (record.Fd >= 0 && record.Dev == named.RecordDev && record.Ino == named.RecordIno &&
      ::pwrite(record.Fd, padded.data(), padded.size(), named.At) < 0) {
    // Stays as it was.
  }
}

// The temporary `named` names was not made: its field says so, and it
// counts no more.
void NoneMade(const TNamedAt& named) {
  SettleTemporary(named, kNoneMadeField);
  TOpenTemporaries& open = OpenTemporaries();
  std::lock_guard<std::mutex> hold(open.Lock);
  if (open.Pid == ThisPid()) ForgetTemporary(open, named.Folder);
}

std::function<void()>& AfterMaking() {
  static std::function<void()> step;
  return step;
}
}  // namespace

void SetAfterTemporaryMade(std::function<void()> step) { AfterMaking() = std::move(step); }

void TemporaryDone(int folder, const std::string& tmp) {
  const TNameIn in(folder, tmp);
  const auto key = FolderKey(in.Folder);
  if (!key) return;
  TOpenTemporaries& open = OpenTemporaries();
  std::lock_guard<std::mutex> hold(open.Lock);
  if (open.Pid != ThisPid()) return;
  ForgetTemporary(open, *key);
}

TTemporaryRecordHold::TTemporaryRecordHold(const std::string& folder) {
  const int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  const auto key = FolderKey(dir);
  ::close(dir);
  if (!key) return;
  TOpenTemporaries& open = OpenTemporaries();
  std::lock_guard<std::mutex> hold(open.Lock);
  ++OwnTemporaries(open).Folders[*key].Count;
  Device_ = static_cast<std::uint64_t>(key->first);
  Inode_ = static_cast<std::uint64_t>(key->second);
  Pid_ = open.Pid;
}

TTemporaryRecordHold::~TTemporaryRecordHold() {
  if (Pid_ == 0) return;
  TOpenTemporaries& open = OpenTemporaries();
  std::lock_guard<std::mutex> hold(open.Lock);
  // A forked child let go of its parent's holds.
  if (open.Pid != Pid_ || Pid_ != ThisPid()) return;
  ForgetTemporary(open, {static_cast<dev_t>(Device_), static_cast<ino_t>(Inode_)});
}

void RemoveTemporaryIn(int folder, const std::string& tmp) {
  ::unlinkat(folder, tmp.c_str(), 0);
  TemporaryDone(folder, tmp);
}

int OpenTemporaryBeside(const std::string& target, std::string& tmp) { return OpenTemporaryIn(AT_FDCWD, target, tmp); }

namespace {
std::function<int(const std::string&)>& WriteAccessFault() {
  static std::function<int(const std::string&)> fault;
  return fault;
}

std::function<int(TWriteStep, const std::string&)>& StepFaultFunction() {
  static std::function<int(TWriteStep, const std::string&)> fault;
  return fault;
}

int StepFault(TWriteStep step, const std::string& name) {
  return StepFaultFunction() ? StepFaultFunction()(step, name) : 0;
}

// The files whose writes fail, as tests stand for a full disk, by their
// device and inode, and the error each write fails with.
std::map<std::pair<dev_t, ino_t>, int>& FailingWrites() {
  static std::map<std::pair<dev_t, ino_t>, int> files;
  return files;
}

void FailWritesTo(int fd, int error) {
  struct stat st {};
  if (::fstat(fd, &st) == 0) FailingWrites()[{st.st_dev, st.st_ino}] = error;
}
}  // namespace

void SetWriteStepFault(std::function<int(TWriteStep, const std::string&)> fault) {
  StepFaultFunction() = std::move(fault);
  if (!StepFaultFunction()) FailingWrites().clear();
}

bool WriteAllTo(int fd, std::string_view bytes) {
  if (!FailingWrites().empty()) {
    struct stat st {};
    if (::fstat(fd, &st) == 0)
      if (const auto failing = FailingWrites().find({st.st_dev, st.st_ino}); failing != FailingWrites().end()) {
        // Once: the inode goes to another file after this one.
        errno = failing->second;
        FailingWrites().erase(failing);
        return false;
      }
  }
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // No room for a byte, yet no error: as a full disk.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

int OpenTemporaryIn(int folder, const std::string& target, std::string& tmp, std::string* identity) {
  const std::string stem = TemporaryStem(target);
  const TNameIn in(folder, stem);
  if (in.Folder < 0 && in.Error != 0) {
    tmp.clear();
    errno = in.Error;
    return -1;
  }
  // A system that will not let a file be made there, as tests stand for it.
  const std::string targetName = target.substr(target.rfind('/') + 1);
  if (const int fault = StepFault(TWriteStep::Make, targetName); fault != 0) {
    tmp.clear();
    errno = fault;
    return -1;
  }
  for (int i = 0; i < kTemporaryTries; ++i) {
    tmp = stem + ".tmp" + std::to_string(NextTemporaryNumber());
    const std::string name = in.Name + tmp.substr(stem.size());
    // A name taken already is passed over before it is named.
    struct stat st {};
    if (::fstatat(in.Folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
    TNamedAt named;
    if (!AnnounceTemporary(in.Folder, name, TimeBeforeMakingField(), named)) break;
    const int fd = ::openat(in.Folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (AfterMaking()) AfterMaking()();
      std::string made;
      std::string& known = identity ? *identity : made;
      IdentityFieldInto(fd, known);
      SettleTemporary(named, known);
      if (const int fault = StepFault(TWriteStep::Write, targetName); fault != 0) FailWritesTo(fd, fault);
      return fd;
    }
    const int error = errno;
    NoneMade(named);
    errno = error;
    if (errno != EEXIST && errno != ELOOP && errno != EINTR) break;
  }
  const int error = errno;
  tmp.clear();
  errno = error;
  return -1;
}

bool MoveIntoPlace(const std::string& tmp, const std::string& target) { return MoveIntoPlaceIn(AT_FDCWD, tmp, target); }

bool MoveIntoPlaceIn(int folder, const std::string& tmp, const std::string& target) {
  RenameStep();
  const int fault = StepFault(TWriteStep::PutInPlace, target.substr(target.rfind('/') + 1));
  if (fault != 0) errno = fault;
  if (fault == 0 && ::renameat(folder, tmp.c_str(), folder, target.c_str()) == 0) {
    TemporaryDone(folder, tmp);
    return true;
  }
  // The caller tells the rename's reason.
  const int error = errno;
  RemoveTemporaryIn(folder, tmp);
  errno = error;
  return false;
}

bool MoveToFreeName(const std::string& tmp, const std::string& target) {
  RenameStep();
  const int fault = StepFault(TWriteStep::PutInPlace, target.substr(target.rfind('/') + 1));
  int error = fault;
  if (fault == 0) {
    if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      TemporaryDone(AT_FDCWD, tmp);
      return true;
    }
    error = errno;
    // A file system that cannot rename without replacing: a second name
    // is made only where none stands, then the temporary's goes.
    if (error == EINVAL || error == ENOSYS) {
      if (::link(tmp.c_str(), target.c_str()) == 0) {
        RemoveTemporaryIn(AT_FDCWD, tmp);
        return true;
      }
      error = errno;
    }
  }
  if (error != EEXIST) RemoveTemporaryIn(AT_FDCWD, tmp);
  errno = error;
  return false;
}

bool IsTemporaryName(std::string_view name) {
  const std::size_t at = name.rfind(".tmp");
  if (at == std::string_view::npos || at == 0) return false;
  const std::string_view digits = name.substr(at + 4);
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  const std::string_view base = name.substr(0, at);
  if (digits.empty()) return base.size() > 4 && MatchesMask(base, "*.dxf");
  const std::size_t dot = base.rfind('.');
  return dot != std::string_view::npos && dot > 0 && dot + 1 < base.size();
}

bool RemoveLeftoverTemporariesIn(int folder) {
  const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* const listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
  if (!listing) {
    if (listed >= 0) ::close(listed);
    return false;
  }
  std::vector<std::string> records;
  const std::string prefix = std::string(kTemporaryRecord) + '-';
  while (const dirent* e = ::readdir(listing))
    if (std::string_view(e->d_name).substr(0, prefix.size()) == prefix) records.emplace_back(e->d_name);
  ::closedir(listing);
  bool live = false;
  for (const std::string& record : records) {
    const auto owner = OwnerIn(record, kTemporaryRecord);
    // Not a name this program gives its records: someone else's file.
    if (!owner) continue;
    // This program's own, or one of a program that still runs: its
    // temporaries may be written now.
    if (*owner == OwnProcess() || StartTimeOf(owner->first) == std::optional(owner->second)) {
      live = true;
      continue;
    }
    // Only a record this program made, as its first line tells: a file of
    // the person's at such a name, one that cannot be read or one cut short
    // before its first line, is neither read further nor removed.
    struct stat made {};
    const std::optional<std::string> text = ReadOwnRecordIn(folder, record, kTemporariesKind, &made);
    if (!text) continue;
    std::string_view rest = *text, line;
    while (!rest.empty()) {
      // A line without its line end was cut short, and is not read.
      const std::size_t end = rest.find('\n');
      if (end == std::string_view::npos) break;
      line = rest.substr(0, end);
      rest.remove_prefix(end + 1);
      // The name, a tab, then the field: the file's identity (FileIdentity:
      // two fields), or the time before it was made, with the spaces that
      // fill it.
      line = line.substr(0, line.find_last_not_of(' ') + 1);
      const std::size_t last = line.rfind('\t');
      if (last == std::string_view::npos || last == 0) continue;
      const std::size_t tab = line.rfind('\t', last - 1);
      if (tab == std::string_view::npos) continue;
      const std::string name(line.substr(0, tab));
      if (!IsPlainFileName(name) || name.rfind(kTemporaryRecord, 0) == 0) continue;
      if (IsRecordedFile(folder, name, line.substr(tab + 1))) ::unlinkat(folder, name.c_str(), 0);
    }
    RemoveOwnRecordIn(folder, record, made);
  }
  return live;
}

bool RemoveLeftoverTemporaries(const fs::path& folder, bool below, const std::string& record) {
  // The temporaries a commit record names are the new files of its group.
  const bool keep = !record.empty() && !FinishReplacement(folder, record);
  bool live = false;
  if (!keep) {
    const int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      live = RemoveLeftoverTemporariesIn(dir);
      ::close(dir);
    }
  }
  if (!below) return live;
  std::error_code ec;
  std::vector<fs::path> folders;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fe;
    if (fs::is_directory(it->symlink_status(fe)) && !fe) folders.push_back(it->path());
  }
  for (const fs::path& f : folders)
    if (RemoveLeftoverTemporaries(f, true, record)) live = true;
  return live;
}

bool IsRunRecordName(std::string_view name) {
  const std::string_view record = kUnfinishedRunRecord;
  return name.substr(0, record.size()) == record && (name.size() == record.size() || name[record.size()] == '-');
}

namespace {

bool& RecordLocksMissing() {
  static bool missing = false;
  return missing;
}

// The open-file-description lock call `cmd` on a record.
int RecordLock(int fd, int cmd, struct flock& lock) {
  if (RecordLocksMissing()) {
    errno = EINVAL;
    return -1;
  }
  return ::fcntl(fd, cmd, &lock);
}

// The start time of the process `pid` (the 22nd field of its stat, in clock
// ticks after the boot) while it runs; none once it has ended, a process
// ended but not yet waited for among them.
std::optional<unsigned long long> StartTimeOf(long pid) {
  if (pid <= 0) return std::nullopt;
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char buf[4096];
  std::size_t got = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buf + got, sizeof buf - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
    if (got == sizeof buf) break;
  }
  ::close(fd);
  // The command name, in brackets, may hold blanks and brackets itself: the
  // fields are counted from the last ")". The state is the third field.
  const std::string_view line(buf, got);
  const std::size_t nameEnd = line.rfind(')');
  if (nameEnd == std::string_view::npos) return std::nullopt;
  std::size_t at = nameEnd + 1;
  unsigned long long start = 0;
  for (int field = 3; field <= 22; ++field) {
    while (at < line.size() && line[at] == ' ') ++at;
    const std::size_t end = std::min(line.find(' ', at), line.size());
    const std::string_view value = line.substr(at, end - at);
    if (value.empty()) return std::nullopt;
    if (field == 3 && (value == "Z" || value == "X" || value == "x")) return std::nullopt;
    if (field == 22 && std::from_chars(value.data(), value.data() + value.size(), start).ec != std::errc())
      return std::nullopt;
    at = end;
  }
  return start;
}

// This process's id and start time, as a record's name holds them; read
// again in a process forked since.
std::pair<long, unsigned long long> OwnProcess() {
  static long pid = 0;
  static unsigned long long start = 0;
  if (pid != ThisPid()) {
    pid = ThisPid();
    start = StartTimeOf(pid).value_or(0);
  }
  return {pid, start};
}

// The process id and start time a record's name holds (`prefix`, "-", the
// id, "-", the start time, "-", a number); none for a name of an earlier
// version ("-" id "-" number).
std::optional<std::pair<long, unsigned long long>> RecordOwner(std::string_view name) {
  const std::string_view prefix = kUnfinishedRunRecord;
  if (name.size() <= prefix.size() + 1 || name.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view rest = name.substr(prefix.size() + 1);
  unsigned long long fields[3] = {};
  for (int i = 0; i < 3; ++i) {
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), fields[i]);
    if (ec != std::errc() || end == rest.data()) return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    if (i < 2) {
      if (rest.empty() || rest.front() != '-') return std::nullopt;
      rest.remove_prefix(1);
    }
  }
  if (!rest.empty() || fields[0] == 0 || fields[0] > static_cast<unsigned long long>(LONG_MAX)) return std::nullopt;
  return std::pair{static_cast<long>(fields[0]), fields[1]};
}

// The process id and start time a record of temporaries names: `prefix`,
// "-", the id, "-", the start time, and where another file stood at that
// name as it was made, "-" and a number.
std::optional<std::pair<long, unsigned long long>> OwnerIn(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() + 1 || name.substr(0, prefix.size()) != prefix || name[prefix.size()] != '-')
    return std::nullopt;
  std::string_view rest = name.substr(prefix.size() + 1);
  unsigned long long fields[3] = {};
  int read = 0;
  while (read < 3) {
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), fields[read]);
    if (ec != std::errc() || end == rest.data()) return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    if (++read == 3 || rest.empty()) break;
    if (rest.front() != '-') return std::nullopt;
    rest.remove_prefix(1);
  }
  if (read < 2 || !rest.empty() || fields[0] == 0 || fields[0] > static_cast<unsigned long long>(LONG_MAX)) return std::nullopt;
  return std::pair{static_cast<long>(fields[0]), fields[1]};
}

}  // namespace

void SetRecordLocksMissing(bool missing) { RecordLocksMissing() = missing; }

std::string RunRecordName(unsigned n) {
  const auto [pid, start] = OwnProcess();
  return std::string(kUnfinishedRunRecord) + '-' + std::to_string(pid) + '-' + std::to_string(start) + '-' +
         std::to_string(n);
}

bool IsOwnRunRecord(std::string_view name) {
  const auto owner = RecordOwner(name);
  return owner && *owner == OwnProcess();
}

bool RunRecordOwnerLives(std::string_view name) {
  const auto owner = RecordOwner(name);
  if (!owner) return false;
  if (*owner == OwnProcess()) return true;
  const auto start = StartTimeOf(owner->first);
  return start && *start == owner->second;
}

bool LockRunRecord(int fd, bool wait) {
  // A lock of the open file, not of the process: a kill lets it go with the
  // descriptor, and another record or clearing in this same program is kept
  // apart from it as from another program's.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // A clearing holds a record only while it reads it; one stopped there
  // keeps the run waiting a few seconds at most.
  for (int tries = 0; tries < (wait ? 5000 : 1); ++tries) {
    if (RecordLock(fd, F_OFD_SETLK, lock) == 0) return true;
    // A file system without these locks: the record's name tells whether its
    // program still runs (RunRecordOwnerLives).
    if (errno == EINVAL) return true;
    if (errno != EAGAIN && errno != EACCES && errno != EINTR) return false;
    ::usleep(1000);
  }
  return false;
}

bool IsLockHeld(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return RecordLock(fd, F_OFD_GETLK, lock) == 0 && lock.l_type != F_UNLCK;
}

TOtherHolders OtherCopiesHolding(const fs::path& folder) {
  const int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return TOtherHolders::None;
  std::vector<std::string> records;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().native();
    if (IsRunRecordName(name) && !IsOwnRunRecord(name)) records.push_back(name);
  }
  const auto [ownPid, ownStart] = OwnProcess();
  TOtherHolders holders = TOtherHolders::None;
  for (const std::string& name : records) {
    const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // Asked, not taken: a run that is making its record meanwhile is not
    // kept waiting.
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    bool held = false;
    if (RecordLock(fd, F_OFD_GETLK, lock) == 0)
      held = lock.l_type != F_UNLCK;
    else
      held = RunRecordOwnerLives(name);
    ::close(fd);
    if (!held) continue;
    const auto owner = RecordOwner(name);
    if (!owner || std::pair{owner->second, owner->first} < std::pair{ownStart, ownPid}) {
      holders = TOtherHolders::AnEarlierCopy;
      break;
    }
    holders = TOtherHolders::OnlyLaterCopies;
  }
  ::close(dir);
  return holders;
}

namespace {

// Removes the files the record `name` in `dir` (the folder `folder`)
// names, then the record; false when a program still holds it. The folders
// it names as made by its program ("Oak-0.75/") go to `folders`, for the
// caller to remove once every record's files are gone.
bool RemoveRecordedRun(const fs::path& folder, int dir, const std::string& name, std::vector<std::string>& folders) {
  const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return true;
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  // A file system without these locks: the name tells whether the program
  // that made the record still runs (a record of an earlier version, whose
  // name does not, is left below, whoever holds it).
  if (RecordLock(fd, F_OFD_SETLK, lock) != 0 && (errno != EINVAL || RunRecordOwnerLives(name))) {
    ::close(fd);
    return false;
  }
  // Held now: its program has ended, or is only making it. One removed
  // meanwhile (its program cleared its files) is not read: the name may be
  // another run's by now.
  struct stat st {}, at {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink == 0 ||
      ::fstatat(dir, name.c_str(), &at, AT_SYMLINK_NOFOLLOW) != 0 || at.st_dev != st.st_dev ||
      at.st_ino != st.st_ino) {
    ::close(fd);
    return true;
  }
  const std::optional<std::string> bytes = ReadToEnd(fd);
  // Only a record a run of this program made, as its first line tells: a
  // file of the person's at such a name, a record of an earlier version
  // (which names its files without what tells them from a file made at
  // their names since) or one cut short before its first line is neither
  // obeyed nor removed.
  std::string_view text;
  if (!bytes || st.st_nlink != 1 || !IsOwnRecord(kRunRecordKind, fd, *bytes, &text)) {
    ::close(fd);
    return true;
  }
  TFolderCheck inside(folder);
  // A file it names that cannot be removed keeps the record: the next
  // clearing tries again.
  bool kept = false;
  while (!text.empty()) {
    // A run's record is given room ahead of its lines, which reads as zero
    // bytes after them. A line without its line end was cut short (a full
    // disk, a limit on file size, a kill as it went in): part of a name,
    // which may be another file's or a folder's, it is passed over.
    std::size_t end = text.find_first_of(std::string_view("\n\0", 2));
    const bool ended = end != std::string_view::npos && text[end] == '\n';
    if (end == std::string_view::npos) end = text.size();
    const std::string_view entry = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!ended) break;
    // The name, a tab and the field that tells the file (RecordField).
    if (entry.size() <= kRecordField + 1 || entry[entry.size() - kRecordField - 1] != '\t') continue;
    const std::string_view line = entry.substr(0, entry.size() - kRecordField - 1);
    const std::string_view field = entry.substr(entry.size() - kRecordField);
    // A name from a file: one file, or one file in one folder, of plain names.
    const std::size_t slash = line.find('/');
    const std::string_view first = line.substr(0, slash);
    if (slash + 1 == line.size() && IsPlainFileName(first)) {
      folders.emplace_back(first);
      continue;
    }
    const std::string_view last = slash == std::string_view::npos ? first : line.substr(slash + 1);
    if (!IsPlainFileName(first) || !IsPlainFileName(last)) continue;
    // Only the file the run made: one put at its name since is another's.
    const fs::path file = folder / fs::path(std::string(line));
    if (inside.Contains(file, TLastName::Kept) && IsRecordedFile(AT_FDCWD, file.native(), field) &&
        ::unlink(file.c_str()) != 0 && errno != ENOENT)
      kept = true;
  }
  if (!kept) ::unlinkat(dir, name.c_str(), 0);
  ::close(fd);
  return true;
}

// Removes the folders `names` of the open folder `dir` that a run made
// there, each only when it is empty once the runs' files are gone: a folder
// holding anything else (a file of the user's) stays, and a link at a
// folder's name is never followed, nor removed. With `temporaries`, the
// temporaries a program that did not end named there (a write the kill cut
// short) go first; a live run may be writing them otherwise.
void RemoveMadeFolders(int dir, const std::vector<std::string>& names, bool temporaries) {
  for (const std::string& name : names) {
    if (temporaries) {
      const int fd = ::openat(dir, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd >= 0) {
        (void)RemoveLeftoverTemporariesIn(fd);
        ::close(fd);
      }
    }
    ::unlinkat(dir, name.c_str(), AT_REMOVEDIR);
  }
}

}  // namespace

bool RemoveUnfinishedRun(const fs::path& folder) {
  const int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  std::vector<std::string> records;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (IsRunRecordName(it->path().filename().native())) records.push_back(it->path().filename().native());
  bool live = false;
  std::vector<std::string> folders;
  for (const std::string& name : records)
    if (!RemoveRecordedRun(folder, dir, name, folders)) live = true;
  RemoveMadeFolders(dir, folders, !live);
  ::close(dir);
  return live;
}

void SetWriteAccessFault(std::function<int(const std::string&)> fault) { WriteAccessFault() = std::move(fault); }

std::string WriteRefusal(int folder, const std::string& name, const struct stat& st) {
  // The mode bits alone would let a user replace another user's file in a
  // folder they may write; the access check takes the effective ids, as the
  // kernel does for an open. Root passes it for any file, so a file with no
  // write bit stays read-only for root too.
  if ((st.st_mode & 0222) == 0) return " It is read-only.";
  int error = 0;
  if (WriteAccessFault()) error = WriteAccessFault()(fs::path(name).filename().string());
  if (error == 0 && ::faccessat(folder, name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) error = errno;
  // Told as the system gave it: a file on a read-only file system, or one
  // the system holds (immutable), is not one the person made read-only, and
  // changing its permissions would not help.
  switch (error) {
    case 0:
      return {};
    case EACCES:
      return " It is read-only.";
    case EROFS:
      return " The file system is read-only.";
    default:
      return " The system does not allow it to be changed (" +
             std::error_code(error, std::generic_category()).message() + ").";
  }
}

std::string WriteRefusal(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return WriteRefusal(AT_FDCWD, path.native(), st);
}

namespace {

// Flushes the folder of `path`, so that a rename into it is on the disk. A
// file system that cannot flush a folder says EINVAL, and has nothing to do.
// A folder this user may write and enter but not read (mode 0333) cannot be
// opened for the flush: the rename is done all the same, so that is no
// failed save either.
bool FlushFolderOf(const fs::path& path) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  const bool flushed = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return flushed;
}

// The name a reason gives a file's folder.
std::string FolderName(const fs::path& path) {
  const fs::path folder = path.parent_path();
  const std::string name = folder.filename().empty() ? folder.string() : folder.filename().string();
  return name.empty() ? std::string(".") : name;
}

// The reasons a write of any file, new or not, can fail for.
std::string CommonReason(int error) {
  switch (error) {
    case ENOSPC:
      return " The disk is full.";
    case EDQUOT:
      return " The disk space allowed to this user is used up.";
    case EFBIG:
      return " The file would be larger than the system lets a file be.";
    case EROFS:
      return " The file system is read-only.";
    case EISDIR:
      return " A folder stands at its name.";
    default:
      return {};
  }
}

// The system's own words for `error`, as the close of a refusal.
std::string SystemSaid(int error) {
  return " The system said: " + std::error_code(error, std::generic_category()).message() + ".";
}
}  // namespace

std::string FolderWriteReason(int error, const fs::path& path) {
  if (error == 0) return {};
  if (std::string common = CommonReason(error); !common.empty()) return common;
  // Permission: the folder's bits, which the person can change. A folder
  // the system holds (immutable, EPERM) is not one they made read-only.
  if (error == EACCES) return " Its folder \"" + FolderName(path) + "\" is read-only.";
  if (error == EPERM)
    return " The system does not allow its folder \"" + FolderName(path) + "\" to be changed (Operation not permitted).";
  return SystemSaid(error);
}

std::string FileWriteReason(int error, const fs::path& path) {
  if (error == 0) return {};
  if (std::string common = CommonReason(error); !common.empty()) return common;
  // A rename over the file refused: an append-only or immutable file, or a
  // folder of another user's with the sticky bit.
  if (error == EPERM) return " The system does not allow it to be changed (Operation not permitted).";
  if (error == EACCES) return " Its folder \"" + FolderName(path) + "\" is read-only.";
  return SystemSaid(error);
}

bool IsReadOnlyFile(const fs::path& path) { return !WriteRefusal(path).empty(); }

namespace {
// What stands at a name a write will replace.
struct TOldFile {
  bool Replacing = false;  // a regular file is there
  struct stat St {};
};

TOldFile OldFileIn(int folder, const std::string& name) {
  TOldFile old;
  old.Replacing = ::fstatat(folder, name.c_str(), &old.St, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.St.st_mode);
  return old;
}

TOldFile OldFileAt(const fs::path& path) { return OldFileIn(AT_FDCWD, path.native()); }

// Writes `bytes` to a new temporary file beside the file `name` of the open
// folder `folder` (AT_FDCWD: a path), its name in `tmp`; `shown` is the
// file the words name. A file that replaces another takes its owner and
// group where this process may give them (root may; a user keeps a group it
// is no member of only when the file's group is one of its own) and its
// permission bits, so a start as root never leaves a user's file root's.
// The system's error goes to `error` when asked for.
FileResult WriteTemporaryIn(int folder, const std::string& name, const fs::path& shown, const TOldFile& old,
                            std::string_view bytes, TDurability durability, std::string& tmp, int* failed = nullptr) {
  const int fd = OpenTemporaryIn(folder, name, tmp);
  if (fd < 0) {
    if (failed) *failed = errno;
    return {CannotWriteText(shown) + FolderWriteReason(errno, shown)};
  }
  int error = WriteAllTo(fd, bytes) ? 0 : errno;
  if (error == 0 && old.Replacing) {
    struct stat made {};
    if (::fstat(fd, &made) == 0 && (made.st_uid != old.St.st_uid || made.st_gid != old.St.st_gid)) {
      // Refused to a user who may not give them: the file is then theirs.
      const bool given = ::fchown(fd, old.St.st_uid, old.St.st_gid) == 0;
      (void)given;
    }
    // After the owner: a change of owner clears the set-id bits.
    if (::fchmod(fd, old.St.st_mode & 07777) != 0) error = errno;
  }
  if (error == 0 && durability == TDurability::Flushed && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    RemoveTemporaryIn(folder, tmp);
    tmp.clear();
    if (failed) *failed = error;
    return {CannotWriteText(shown) + FileWriteReason(error, shown)};
  }
  return {};
}

FileResult WriteTemporary(const fs::path& path, const TOldFile& old, std::string_view bytes, TDurability durability,
                          std::string& tmp) {
  return WriteTemporaryIn(AT_FDCWD, path.native(), path, old, bytes, durability, tmp);
}

bool IsRecordName(const std::string& name) {
  return IsPlainFileName(name) && name.find_first_of("\r\n") == std::string::npos;
}

// A name of a group's file: a plain name of its folder, or one in a folder
// there ("Reverse/Door-A1.dxf"), never a name that leads elsewhere.
bool IsMemberName(const std::string& name) {
  const std::size_t slash = name.find('/');
  if (slash == std::string::npos) return IsRecordName(name);
  return IsRecordName(name.substr(0, slash)) && IsRecordName(name.substr(slash + 1));
}

// A second name for the file `name` of `folder` a group is about to
// replace, a temporary name of it, named as a temporary is (so a run that
// ends leaves it to the start-up cleaning): the old file stays reachable
// until the whole group is new, and a group that cannot be completed puts
// it back. A second link where the file system has them, a copy (flushed
// when `durability` says so) where it has not. Empty when no file stands at
// the name (the group makes it); nothing when no second name can be made.
std::optional<std::string> KeepOldFile(int folder, const std::string& name, TDurability durability) {
  const TOldFile old = OldFileIn(folder, name);
  if (!old.Replacing) return std::string();
  const std::string stem = TemporaryStem(name);
  for (int i = 0; i < kTemporaryTries; ++i) {
    std::string kept = stem + ".tmp" + std::to_string(NextTemporaryNumber());
    // Named with the file's identity before the second name is made: the
    // file is the one at the name.
    const std::string identity = FileIdentity(folder, name.c_str(), 0);
    TNamedAt named;
    if (identity.empty() || !AnnounceTemporary(folder, kept, identity, named)) break;
    if (::linkat(folder, name.c_str(), folder, kept.c_str(), 0) == 0) {
      if (AfterMaking()) AfterMaking()();
      return kept;
    }
    const int error = errno;
    NoneMade(named);
    if (error != EEXIST) break;
  }
  const std::optional<std::string> bytes = ReadWholeFileIn(folder, name);
  std::string kept;
  if (!bytes || !WriteTemporaryIn(folder, name, name, old, *bytes, durability, kept)) return std::nullopt;
  return kept;
}

// A temporary of `target` as OpenTemporaryIn names them.
bool IsTemporaryOf(const std::string& tmp, const std::string& target) {
  const std::string stem = TemporaryStem(target) + ".tmp";
  if (tmp.size() <= stem.size() || tmp.compare(0, stem.size(), stem) != 0) return false;
  return std::all_of(tmp.begin() + static_cast<std::ptrdiff_t>(stem.size()), tmp.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// The folder a group's file lies in: `folder` itself, or its folder of
// that name, opened without following a link; closed with this.
struct TMemberIn {
  int At = -1;
  std::string File;  // its name there
  bool Opened = false;
  TMemberIn(int folder, const std::string& name) {
    const std::size_t slash = name.find('/');
    if (slash == std::string::npos) {
      At = folder;
      File = name;
      return;
    }
    At = ::openat(folder, name.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    Opened = At >= 0;
    File = name.substr(slash + 1);
  }
  TMemberIn(const TMemberIn&) = delete;
  TMemberIn& operator=(const TMemberIn&) = delete;
  ~TMemberIn() {
    if (Opened) ::close(At);
  }
};

// The commit record's lines after its first line: "forward", a blank and
// the number of files, then two lines for each, the temporary (empty for a
// file that goes) and the file; once a rename failed, "back" and the way
// back in the same form, the second name of each old file (empty for one
// the group made) and the file. Each line ends in a line end; a part with
// fewer whole lines than it counts was cut short and is not obeyed.
struct TReplacementPlan {
  std::vector<std::pair<std::string, std::string>> Forward, Back;
  bool Whole = false;    // the forward part is whole
  bool GoesBack = false; // a whole way back follows it
};

std::string PlanPart(const char* word, const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string text = std::string(word) + ' ' + std::to_string(pairs.size()) + '\n';
  for (const auto& [from, to] : pairs) {
    text += from;
    text += '\n';
    text += to;
    text += '\n';
  }
  return text;
}

// Reads a part of the plan from the front of `text`; false where it is cut
// short or is not one.
bool ReadPlanPart(std::string_view& text, std::string_view word, std::vector<std::pair<std::string, std::string>>& out) {
  const auto line = [&text](std::string_view& got) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    got = text.substr(0, end);
    text.remove_prefix(end + 1);
    return true;
  };
  std::string_view head;
  if (!line(head) || head.substr(0, word.size() + 1) != std::string(word) + ' ') return false;
  std::size_t count = 0;
  const std::string_view digits = head.substr(word.size() + 1);
  if (std::from_chars(digits.data(), digits.data() + digits.size(), count).ptr != digits.data() + digits.size() ||
      count > 100000)
    return false;
  for (std::size_t i = 0; i < count; ++i) {
    std::string_view from, to;
    if (!line(from) || !line(to)) return false;
    out.emplace_back(from, to);
  }
  return true;
}

// A plan whose every line names a file of the group and its temporary or
// second name; a record of `record`'s names is never one of them.
bool PlanNamesFiles(const std::vector<std::pair<std::string, std::string>>& pairs, const std::string& record) {
  for (const auto& [from, to] : pairs) {
    if (!IsMemberName(to) || IsOwnRecordName(record, to)) return false;
    if (from.empty()) continue;
    const std::size_t slash = to.find('/');
    const std::string folder = slash == std::string::npos ? std::string() : to.substr(0, slash + 1);
    if (from.compare(0, folder.size(), folder) != 0 || !IsMemberName(from) ||
        !IsTemporaryOf(from.substr(folder.size()), to.substr(folder.size())))
      return false;
  }
  return true;
}

TReplacementPlan ReadPlan(std::string_view text, const std::string& record) {
  TReplacementPlan plan;
  plan.Whole = ReadPlanPart(text, "forward", plan.Forward) && PlanNamesFiles(plan.Forward, record);
  if (!plan.Whole) return plan;
  plan.GoesBack = ReadPlanPart(text, "back", plan.Back) && PlanNamesFiles(plan.Back, record);
  return plan;
}

// A commit record an earlier version wrote at the record's own name, whole
// through its own rename: its first line "Trevona replacement" alone, then
// the temporary and the file, two lines for each. It carries no tie, so
// only a group left half done shows it is the program's: at least one
// temporary it names still stands, a file of its own. One that is not so
// (a person's notes that begin with the same words included) names
// nothing, and is neither obeyed nor removed.
std::optional<TReplacementPlan> EarlierPlan(int folder, const std::string& record, struct stat& st) {
  if (::fstatat(folder, record.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)
    return std::nullopt;
  const std::optional<std::string> bytes = ReadWholeFileIn(folder, record);
  if (!bytes) return std::nullopt;
  const std::vector<std::string> lines = SplitLines(*bytes);
  if (lines.empty() || lines[0] != kReplacementKind || lines.size() % 2 != 1) return std::nullopt;
  TReplacementPlan plan;
  for (std::size_t i = 1; i < lines.size(); i += 2) {
    if (!IsRecordName(lines[i + 1])) return std::nullopt;
    plan.Forward.emplace_back(lines[i], lines[i + 1]);
  }
  if (plan.Forward.empty() || !PlanNamesFiles(plan.Forward, record)) return std::nullopt;
  const bool halfDone = std::any_of(plan.Forward.begin(), plan.Forward.end(), [folder](const auto& pair) {
    struct stat tmp {};
    return !pair.first.empty() && ::fstatat(folder, pair.first.c_str(), &tmp, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(tmp.st_mode) && tmp.st_nlink == 1;
  });
  if (!halfDone) return std::nullopt;
  plan.Whole = true;
  return plan;
}

// Every commit record of `record` in `folder` this program made (its first
// line ties it; and one an earlier version left at the record's own name),
// with what it plans; each with the state of its file.
struct TFoundPlan {
  std::string Name;
  struct stat St {};
  TReplacementPlan Plan;
};
std::vector<TFoundPlan> FoundPlans(int folder, const std::string& record) {
  std::vector<TFoundPlan> found;
  for (const std::string& name : FindOwnRecords(folder, record, kReplacementKind)) {
    TFoundPlan p{name, {}, {}};
    const std::optional<std::string> text = ReadOwnRecordIn(folder, name, kReplacementKind, &p.St);
    if (!text) continue;
    p.Plan = ReadPlan(*text, record);
    found.push_back(std::move(p));
  }
  TFoundPlan earlier{record, {}, {}};
  if (std::optional<TReplacementPlan> plan = EarlierPlan(folder, record, earlier.St)) {
    earlier.Plan = std::move(*plan);
    found.insert(found.begin(), std::move(earlier));
  }
  return found;
}

// Puts in place what `plan` names: each temporary (or second name) still
// there over its file, then the files that go; `shown` names the folder in
// the words.
FileResult ObeyPlan(int folder, const fs::path& shown, const TReplacementPlan& plan) {
  const auto& pairs = plan.GoesBack ? plan.Back : plan.Forward;
  for (const auto& [from, to] : pairs) {
    if (from.empty()) continue;
    const TMemberIn in(folder, to);
    if (in.At < 0) continue;
    const std::string tmp = from.substr(from.rfind('/') + 1);
    // One no longer there was renamed before the run ended.
    struct stat t {};
    if (::fstatat(in.At, tmp.c_str(), &t, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(t.st_mode)) continue;
    if (::renameat(in.At, tmp.c_str(), in.At, in.File.c_str()) != 0) {
      const int error = errno;
      return {CannotWriteText(shown / to) + FileWriteReason(error, shown / to)};
    }
  }
  for (const auto& [from, to] : pairs) {
    if (!from.empty()) continue;
    const TMemberIn in(folder, to);
    if (in.At < 0) continue;
    // Only a file: a folder made at its name since is none of the group's.
    struct stat st {};
    if (::fstatat(in.At, in.File.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)) continue;
    if (::unlinkat(in.At, in.File.c_str(), 0) != 0 && errno != ENOENT) {
      const int error = errno;
      return {CannotWriteText(shown / to) + FileWriteReason(error, shown / to)};
    }
  }
  FlushFolderAt(folder);
  return {};
}

// Why the file at a group's name is not one a group replaces, as the
// sentence that closes a refusal.
std::string NotAFileReason(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return " A folder stands at its name.";
  if (S_ISLNK(st.st_mode)) return " A link stands at its name.";
  return " Something that is no file stands at its name.";
}
}  // namespace

FileResult WriteFileAtomic(const fs::path& path, std::string_view bytes, TDurability durability) {
  const TOldFile old = OldFileAt(path);
  if (old.Replacing)
    if (std::string refusal = WriteRefusal(AT_FDCWD, path.native(), old.St); !refusal.empty())
      return {CannotWriteText(path) + refusal};
  std::string tmp;
  if (FileResult r = WriteTemporary(path, old, bytes, durability, tmp); !r) return r;
  if (!MoveIntoPlace(tmp, path.native())) return {CannotWriteText(path) + FileWriteReason(errno, path)};
  if (durability == TDurability::Flushed && !FlushFolderOf(path))
    return {CannotWriteText(path) + FileWriteReason(errno, path)};
  return {};
}

FileResult ReplaceFilesTogether(const fs::path& folder, const std::string& record,
                                const std::vector<TReplacedFile>& files) {
  const int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    const int error = errno;
    const fs::path first = folder / (files.empty() ? record : files.front().Name);
    return {CannotWriteText(first) + FolderWriteReason(error, first)};
  }
  FileResult r = ReplaceFilesTogetherIn(dir, folder, record, files);
  ::close(dir);
  return r;
}

FileResult ReplaceFilesTogetherIn(int folder, const fs::path& shown, const std::string& record,
                                  const std::vector<TReplacedFile>& files, TDurability durability,
                                  TGroupFailure* failure) {
  TGroupFailure none;
  TGroupFailure& failed = failure ? *failure : none;
  const auto refuse = [&](const std::string& name, int error, std::string reason) {
    failed = {name, error, reason};
    return FileResult{CannotWriteText(shown / name) + reason};
  };
  if (!IsRecordName(record)) return refuse(record, 0, {});
  // Each file's folder, opened once.
  std::vector<std::unique_ptr<TMemberIn>> members;
  for (const TReplacedFile& f : files) {
    if (!IsMemberName(f.Name) || IsOwnRecordName(record, f.Name)) return refuse(f.Name, 0, {});
    members.push_back(std::make_unique<TMemberIn>(folder, f.Name));
    const TMemberIn& in = *members.back();
    if (in.At < 0) return refuse(f.Name, errno, FolderWriteReason(errno, shown / f.Name));
    struct stat st {};
    if (::fstatat(in.At, in.File.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // Only a regular file is replaced: a rename over a folder would fail
    // half-way through the group.
    if (!S_ISREG(st.st_mode)) return refuse(f.Name, S_ISDIR(st.st_mode) ? EISDIR : 0, NotAFileReason(st));
    if (std::string refusal = WriteRefusal(in.At, in.File, st); !refusal.empty()) return refuse(f.Name, EACCES, refusal);
  }
  std::vector<std::string> temporaries;
  auto dropTemporaries = [&] {
    for (std::size_t i = 0; i < temporaries.size(); ++i)
      if (!temporaries[i].empty()) RemoveTemporaryIn(members[i]->At, temporaries[i]);
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    const TReplacedFile& f = files[i];
    if (f.Removed) {
      temporaries.emplace_back();
      continue;
    }
    const TMemberIn& in = *members[i];
    std::string tmp;
    int error = 0;
    if (FileResult r = WriteTemporaryIn(in.At, in.File, shown / f.Name, OldFileIn(in.At, in.File), f.Bytes,
                                        durability, tmp, &error);
        !r) {
      dropTemporaries();
      failed = {f.Name, error, r.Error.substr(CannotWriteText(shown / f.Name).size())};
      return r;
    }
    temporaries.push_back(std::move(tmp));
  }
  // As the record names them: in the folder of the record.
  const auto named = [&](std::size_t i, const std::string& name) {
    if (name.empty()) return name;
    const std::size_t slash = files[i].Name.find('/');
    return slash == std::string::npos ? name : files[i].Name.substr(0, slash + 1) + name;
  };
  std::vector<std::pair<std::string, std::string>> forward;
  for (std::size_t i = 0; i < files.size(); ++i) forward.emplace_back(named(i, temporaries[i]), files[i].Name);
  // The old files keep a second name until the group is whole.
  std::vector<std::string> olds;
  auto dropOlds = [&](std::size_t from) {
    for (std::size_t i = from; i < olds.size(); ++i)
      if (!olds[i].empty()) RemoveTemporaryIn(members[i]->At, olds[i]);
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::optional<std::string> kept =
        files[i].Removed ? std::string() : KeepOldFile(members[i]->At, members[i]->File, durability);
    if (!kept) {
      const int error = errno;
      dropOlds(0);
      dropTemporaries();
      return refuse(files[i].Name, error, FolderWriteReason(error, shown / files[i].Name));
    }
    olds.push_back(std::move(*kept));
  }
  // The record, made new at a name of its own, never over a file of the
  // person's: once it stands, the group goes in whatever ends the run.
  RenameStep();
  std::string recordName;
  const int recordFd =
      MakeOwnRecord(folder, kReplacementKind, PlanPart("forward", forward),
                    [&record](unsigned n) { return OwnRecordName(record, n); }, recordName, {}, durability);
  if (recordFd < 0) {
    const int error = errno;
    dropOlds(0);
    dropTemporaries();
    return refuse(record, error, FolderWriteReason(error, shown / record));
  }
  const auto dropRecord = [&] {
    RenameStep();
    RemoveOwnRecordAt(folder, recordName, recordFd);
    ::close(recordFd);
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i].Removed) continue;
    const TMemberIn& in = *members[i];
    RenameStep();
    const int fault = StepFault(TWriteStep::PutInPlace, in.File);
    const bool renamed = fault == 0 && ::renameat(in.At, temporaries[i].c_str(), in.At, in.File.c_str()) == 0;
    const int error = fault != 0 ? fault : errno;
    if (renamed) TemporaryDone(in.At, temporaries[i]);
    if (renamed) continue;
    const fs::path path = shown / files[i].Name;
    const FileResult refused{CannotWriteText(path) + FileWriteReason(error, path)};
    failed = {files[i].Name, error, FileWriteReason(error, path)};
    // Left as it is the group would stay half new: the files already
    // renamed get their old ones back. The record names the way back
    // first, so a run that ends meanwhile is finished back at the next
    // start, as a forward one would be; until then the new files not yet
    // renamed stay for the forward one.
    std::vector<std::pair<std::string, std::string>> back;
    for (std::size_t j = 0; j < i; ++j)
      if (!files[j].Removed) back.emplace_back(named(j, olds[j]), files[j].Name);
    if (!back.empty()) {
      RenameStep();
      const std::string part = PlanPart("back", back);
      const bool recorded = ::lseek(recordFd, 0, SEEK_END) >= 0 && WriteWhole(recordFd, part) &&
                            (durability != TDurability::Flushed || ::fsync(recordFd) == 0);
      // Not recorded: the forward one finishes the group at the next start.
      if (!recorded) {
        ::close(recordFd);
        return refused;
      }
    }
    for (std::size_t j = i; j < files.size(); ++j)
      if (!temporaries[j].empty()) RemoveTemporaryIn(members[j]->At, temporaries[j]);
    for (std::size_t j = 0; j < i; ++j) {
      if (files[j].Removed) continue;
      const TMemberIn& at = *members[j];
      RenameStep();
      const bool undone = olds[j].empty() ? ::unlinkat(at.At, at.File.c_str(), 0) == 0 || errno == ENOENT
                                          : ::renameat(at.At, olds[j].c_str(), at.At, at.File.c_str()) == 0;
      if (undone && !olds[j].empty()) TemporaryDone(at.At, olds[j]);
      // The record stays: the next start puts back the rest.
      if (!undone) {
        ::close(recordFd);
        return refused;
      }
    }
    dropOlds(i);
    if (durability == TDurability::Flushed) FlushFolderAt(folder);
    dropRecord();
    return refused;
  }
  // The files that go, once the new ones are in place.
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!files[i].Removed) continue;
    RenameStep();
    if (::unlinkat(members[i]->At, members[i]->File.c_str(), 0) != 0 && errno != ENOENT) {
      const int error = errno;
      ::close(recordFd);
      return refuse(files[i].Name, error, FileWriteReason(error, shown / files[i].Name));
    }
  }
  if (durability == TDurability::Flushed) FlushFolderAt(folder);
  dropRecord();
  dropOlds(0);
  return {};
}

FileResult FinishReplacement(const fs::path& folder, const std::string& record) {
  const int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return {};
  FileResult r = FinishReplacementIn(dir, folder, record);
  ::close(dir);
  return r;
}

FileResult FinishReplacementIn(int folder, const fs::path& shown, const std::string& record) {
  // What stands at the record's names and is none of the program's records
  // is the person's: nothing it names is done, and it stays.
  for (const TFoundPlan& found : FoundPlans(folder, record)) {
    // A record made at its name, cut short before the renames: the group
    // never began, and its temporaries go with the cleaning.
    if (found.Plan.Whole)
      if (FileResult r = ObeyPlan(folder, shown, found.Plan); !r) return r;
    RemoveOwnRecordIn(folder, found.Name, found.St);
  }
  return {};
}

bool ReplacementWaits(const fs::path& folder, const std::string& record) {
  const int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  const bool waits = !FoundPlans(dir, record).empty();
  ::close(dir);
  return waits;
}

std::optional<std::vector<TPendingFile>> PendingReplacement(const fs::path& folder, const std::string& record) {
  const int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return std::nullopt;
  const std::vector<TFoundPlan> found = FoundPlans(dir, record);
  std::optional<std::vector<TPendingFile>> files;
  for (const TFoundPlan& p : found) {
    if (!p.Plan.Whole) continue;
    if (!files) files.emplace();
    for (const auto& [from, to] : p.Plan.GoesBack ? p.Plan.Back : p.Plan.Forward) {
      TPendingFile f{to, {}};
      // As ObeyPlan sees it: one no longer there is in place; after the way
      // back, a file the group made goes.
      if (!from.empty()) {
        struct stat t {};
        f.Source = ::fstatat(dir, from.c_str(), &t, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(t.st_mode) ? folder / from
                                                                                                      : folder / to;
      }
      const auto same = std::find_if(files->begin(), files->end(), [&](const TPendingFile& g) { return g.Name == to; });
      if (same != files->end()) *same = std::move(f);
      else files->push_back(std::move(f));
    }
  }
  ::close(dir);
  return files;
}

std::optional<std::vector<std::string>> ReadTextList(const fs::path& path) {
  auto data = ReadWholeFile(path);
  if (!data) return std::nullopt;
  std::vector<std::string> lines;
  std::string cur;
  bool pending = false;
  for (std::size_t i = 0; i < data->size(); ++i) {
    char c = (*data)[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      pending = false;
      if (c == '\r' && i + 1 < data->size() && (*data)[i + 1] == '\n') ++i;
    } else {
      cur += c;
      pending = true;
    }
  }
  if (pending) lines.push_back(cur);
  return lines;
}

bool NextLine(std::string_view& bytes, std::string_view& line) {
  const std::size_t size = bytes.size();
  if (size == 0) return false;
  const char* const data = bytes.data();
  const char* const last = data + size;
  // Most lines read so (a DXF file's group codes and values) are a few
  // characters long: looked through here, they cost less than a call to
  // find the line end; a longer one is searched for it.
  const char* const near = data + std::min<std::size_t>(size, 16);
  const char* end = data;
  while (end != near && *end != '\n') ++end;
  if (end == near && end != last) {
    const void* found = std::memchr(end, '\n', static_cast<std::size_t>(last - end));
    end = found ? static_cast<const char*>(found) : last;
  }
  const char* stop = end;
  if (stop != data && stop[-1] == '\r') --stop;
  line = std::string_view(data, static_cast<std::size_t>(stop - data));
  bytes = end == last ? std::string_view(last, 0) : std::string_view(end + 1, static_cast<std::size_t>(last - end - 1));
  return true;
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string_view rest = bytes, line;
  while (NextLine(rest, line)) lines.emplace_back(line);
  return lines;
}

std::string TextListBytes(const std::vector<std::string>& lines) {
  std::string data;
  for (const auto& l : lines) {
    data += l;
    data += "\r\n";
  }
  return data;
}

FileResult WriteTextList(const fs::path& path, const std::vector<std::string>& lines, TDurability durability) {
  return WriteFileAtomic(path, TextListBytes(lines), durability);
}

std::string FormatNumber(double value) {
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return "0";
  return std::string(buf, ptr);
}

namespace {

bool IsBlank(char c, TBlanks blanks) {
  switch (blanks) {
    case TBlanks::None:
      return false;
    case TBlanks::SpacesAndTabs:
      return c == ' ' || c == '\t';
    case TBlanks::WhiteSpace:
      return std::isspace(static_cast<unsigned char>(c)) != 0;
  }
  return false;
}

template <class T>
std::optional<T> ParseWith(std::string_view text, TNumberRules rules) {
  while (!text.empty() && IsBlank(text.front(), rules.Blanks)) text.remove_prefix(1);
  if (rules.Plus && !text.empty() && text.front() == '+') text.remove_prefix(1);
  T value{};
  const char* const last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value);
  if (error != std::errc()) return std::nullopt;
  if (!rules.Rest)
    for (const char* c = end; c != last; ++c)
      if (!IsBlank(*c, rules.Blanks)) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>)
    if (rules.Finite && !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> ParseDecimal(std::string_view text, TNumberRules rules) { return ParseWith<double>(text, rules); }

std::optional<int> ParseWhole(std::string_view text, TNumberRules rules) { return ParseWith<int>(text, rules); }

std::optional<double> ParseNumber(std::string_view text) { return ParseDecimal(text, kPlainNumber); }

std::optional<double> ParseFiniteNumber(std::string_view text) {
  TNumberRules rules = kPlainNumber;
  rules.Finite = true;
  return ParseDecimal(text, rules);
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  if (name.find("..") != std::string_view::npos) return false;
  return true;
}

bool HasControlCharacter(std::string_view text) {
  for (unsigned char c : text)
    if (c < 32 || c == 127) return true;
  return false;
}

namespace {
// Appends the readable characters of `text` to `out`, "?" for each control
// character, each byte of no whole UTF-8 character and each byte of a
// character that shows no letter; line ends are kept when `lineEnds` says
// so. Every byte in gives one byte out.
void AppendPrintable(std::string_view text, bool lineEnds, std::string& out) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      const bool keep = c >= 32 ? c != 127 : lineEnds && (c == '\r' || c == '\n');
      out.push_back(keep ? static_cast<char>(c) : '?');
      ++i;
      continue;
    }
    const std::size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    bool whole = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (whole) {
      // No overlong form, surrogate or C1 control, nothing beyond U+10FFFF.
      const auto second = static_cast<unsigned char>(text[i + 1]);
      whole = !(c == 0xC2 && second < 0xA0) && !(c == 0xE0 && second < 0xA0) && !(c == 0xED && second > 0x9F) &&
              !(c == 0xF0 && second < 0x90) && !(c == 0xF4 && second > 0x8F);
    }
    if (whole) {
      // A character no font draws as a letter (a private-use symbol, a
      // noncharacter) shows as an empty box, and a direction control turns
      // the words after it around: each shows as "?" too.
      char32_t code = c & (0xFF >> (length + 1));
      for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      const bool privateUse = (code >= 0xE000 && code <= 0xF8FF) || code >= 0xF0000;
      const bool nonCharacter = (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
      const bool direction = (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
      whole = !privateUse && !nonCharacter && !direction;
    }
    if (!whole) {
      out.push_back('?');
      ++i;
      continue;
    }
    out.append(text, i, length);
    i += length;
  }
}
}  // namespace

std::string ShownText(std::string_view text, std::size_t most) {
  // Cut once the stray bytes are "?": a run of them is no character that a
  // cut must not split, and is shown up to the cut like any other text.
  std::string shown;
  AppendPrintable(text, false, shown);
  if (shown.size() <= most) return shown;
  std::size_t cut = most;
  while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;  // inside a UTF-8 character
  shown.resize(cut);
  return shown + "...";
}

std::string PrintableText(std::string_view text) {
  std::string shown;
  AppendPrintable(text, true, shown);
  return shown;
}

namespace {
bool MaskMatch(std::string_view s, std::string_view m) {
  if (m.empty()) return s.empty();
  if (m.front() == '*') {
    for (std::size_t i = 0; i <= s.size(); ++i)
      if (MaskMatch(s.substr(i), m.substr(1))) return true;
    return false;
  }
  if (s.empty()) return false;
  if (m.front() != '?' &&
      std::tolower(static_cast<unsigned char>(m.front())) != std::tolower(static_cast<unsigned char>(s.front())))
    return false;
  return MaskMatch(s.substr(1), m.substr(1));
}
}  // namespace

bool MatchesMask(std::string_view name, std::string_view mask) { return MaskMatch(name, mask); }

bool IsListedFile(std::string_view name, std::string_view mask) {
  if (IsTemporaryName(name)) return false;
  const std::size_t dot = mask.rfind('.');
  if (mask.size() > 2 && mask.back() == '*' && dot != std::string_view::npos && dot + 2 < mask.size())
    mask.remove_suffix(1);
  return MaskMatch(name, mask);
}

bool IsInsideFolder(const fs::path& folder, const fs::path& path, TLastName last) {
  return TFolderCheck(folder).Contains(path, last);
}

TFolderCheck::TFolderCheck(const fs::path& folder) {
  std::error_code ec;
  fs::path base = fs::weakly_canonical(folder, ec);
  if (!ec) Base_ = base.native();
}

const std::optional<std::string>& TFolderCheck::Resolved(const std::string& resolve) {
  auto [at, made] = Resolved_.try_emplace(resolve);
  if (made) {
    std::error_code ec;
    fs::path target = fs::weakly_canonical(fs::path(resolve), ec);
    if (!ec) at->second = target.native();
  }
  return at->second;
}

bool TFolderCheck::Inside(std::string_view target) const {
  // Strictly below: the folder's text, a separator, then at least one name.
  const std::string& base = *Base_;
  if (target.size() <= base.size() || target.compare(0, base.size(), base) != 0) return false;
  if (base.back() == '/') return true;
  return target[base.size()] == '/' && target.find_first_not_of('/', base.size()) != std::string_view::npos;
}

bool TFolderCheck::Contains(const fs::path& path, TLastName last) {
  if (!Base_) return false;
  // A last name of "." or ".." (or none, after a final "/") names a folder
  // above or at its parent: resolved as a whole.
  const fs::path name = path.filename();
  const bool keepName = last == TLastName::Kept && !name.empty() && name != "." && name != "..";
  const fs::path resolve = keepName ? path.parent_path() : path;
  const std::optional<std::string>& resolved = Resolved(resolve.native());
  if (!resolved) return false;
  std::string target = *resolved;
  if (keepName) {
    if (target.empty() || target.back() != '/') target += '/';
    target += name.native();
  }
  return Inside(target);
}

bool TFolderCheck::Contains(std::string_view path, TLastName last) {
  // A plain "folder/name": the name kept, the folder as its text; anything
  // else (no folder, doubled separators, "." or ".." last) as a path.
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (last != TLastName::Kept || slash == std::string_view::npos || slash == 0 || path[slash - 1] == '/' ||
      name.empty() || name == "." || name == "..")
    return Contains(fs::path(path), last);
  if (!Base_) return false;
  const std::string_view folder = path.substr(0, slash);
  if (!LastResolved_ || LastFolder_ != folder) {
    LastFolder_.assign(folder);
    LastResolved_ = &Resolved(LastFolder_);
  }
  if (!*LastResolved_) return false;
  Target_.assign(**LastResolved_);
  if (Target_.empty() || Target_.back() != '/') Target_ += '/';
  Target_.append(name);
  return Inside(Target_);
}

}  // namespace trevona
