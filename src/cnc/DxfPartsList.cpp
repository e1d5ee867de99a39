#include "cnc/DxfPartsList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <optional>

#include <iterator>

#include "cnc/DxfRunFiles.h"
#include "cnc/WoodDims.h"
#include "platform/Files.h"
#include "platform/NumberText.h"

namespace trevona {

namespace {

// Opens the list `name` in the open folder `folder` for the run's lines.
// Only a file the run made itself is appended to: a new one, or, where a
// list is there already (one no clearing removed), a new one that takes its
// lines and then its place. So a link at the name, symbolic or hard, is
// never written through. A symbolic link, or a file with more than one
// name, is not taken for the list's lines either: the list fails. -1 when
// it cannot be opened.
int OpenOwnList(int folder, const std::string& name, const std::function<void(std::string_view)>& made,
                TWriteFailure& failure) {
  const int fd =
      ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd >= 0 && made) made(IdentityField(fd));
  if (fd >= 0 || errno != EEXIST) {
    if (fd < 0) failure = {errno, true};
    return fd;
  }
  std::uint64_t links = 0;
  const std::optional<std::string> before = ReadWholeFileIn(folder, name, &links);
  if (!before || links != 1) return -1;
  std::string tmp;
  const int own = OpenTemporaryIn(folder, name, tmp);
  if (own < 0) {
    failure = {errno, true};
    return -1;
  }
  if (made) made(IdentityField(own));
  if (!WriteAllTo(own, *before)) {
    failure = {errno, false};
    ::close(own);
    RemoveTemporaryIn(folder, tmp);
    return -1;
  }
  if (!MoveIntoPlaceIn(folder, tmp, name)) {
    failure = {errno, false};
    ::close(own);
    return -1;
  }
  return own;
}

}  // namespace

std::string ListField(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == ',')
      c = ';';
    else if (c == '\r' || c == '\n')  // one part, one line
      c = ' ';
  }
  return out;
}

namespace {
// Appends `text` as a field (ListField) to `line`.
void AppendField(std::string& line, std::string_view text) {
  const std::size_t from = line.size();
  line.append(text);
  for (char *c = line.data() + from, *end = line.data() + line.size(); c != end; ++c)
    if (*c == ',')
      *c = ';';
    else if (*c == '\r' || *c == '\n')
      *c = ' ';
}
}  // namespace

void TDxfPartsList::LineInto(std::string& line, std::string_view fileName, const TWoodDims& part,
                             std::string_view stock, std::string_view cabinet, std::string_view project) {
  const long long count = static_cast<long long>(part.FileCount) + 1;
  if (Tail_.Count != count || Tail_.Stock != stock || Tail_.Cabinet != cabinet || Tail_.Project != project) {
    Tail_.Count = count;
    Tail_.Stock.assign(stock);
    Tail_.Cabinet.assign(cabinet);
    Tail_.Project.assign(project);
    std::string& tail = Tail_.Text;
    tail.assign(1, ',');
    AppendField(tail, stock);
    tail += ",A";
    char number[24];
    tail.append(number, std::to_chars(number, number + sizeof number, count).ptr);
    tail += ',';
    AppendField(tail, cabinet);
    tail += ',';
    AppendField(tail, project);
    tail += "\r\n";
  }
  line.assign(fileName);
  line += ',';
  line += StoredText(part.Width);
  line += ',';
  line += StoredText(part.Length);
  line += ',';
  line += StoredText(part.Depth);
  line += Tail_.Text;
}

std::string TDxfPartsList::Line(std::string_view fileName, const TWoodDims& part, std::string_view stock,
                                std::string_view cabinet, std::string_view project) {
  TDxfPartsList list;
  std::string line;
  list.LineInto(line, fileName, part, stock, cabinet, project);
  return line;
}

void TDxfPartsList::CloseFile() {
  if (Fd_ >= 0) ::close(Fd_);
  Fd_ = -1;
}

void TDxfPartsList::SwitchTo(const std::string& path) {
  CloseFile();
  Path_ = path;
  Lost_ = OnDisk_ = false;
  Failure_ = {};
}

bool TDxfPartsList::Add(std::string_view line) {
  Text_ += line;
  // Held until the run ends, or until this much waits.
  return Text_.size() - Written_ >= 65536;
}

std::string TDxfPartsList::Name() const { return Path_.substr(Path_.rfind('/') + 1); }

bool TDxfPartsList::Flush(int folder) {
  if (Lost_) {
    Written_ = Text_.size();
    return false;
  }
  if (Written_ >= Text_.size()) return true;
  if (Fd_ < 0 && folder >= 0) Fd_ = OpenOwnList(folder, Name(), Made, Failure_);
  const std::string_view waiting = std::string_view(Text_).substr(Written_);
  Written_ = Text_.size();
  if (Fd_ < 0 || !WriteAllTo(Fd_, waiting)) {
    if (Fd_ >= 0) Failure_ = {errno, false};
    Lose(folder);
    return false;
  }
  OnDisk_ = true;
  return true;
}

void TDxfPartsList::Lose(int folder) {
  Lost_ = true;
  if (folder < 0) {
    CloseFile();
    return;
  }
  // The file open here, or, where it could not be opened again, the one
  // this run wrote before: a plain file of one name, never a link.
  struct stat own {}, at {};
  const bool open = Fd_ >= 0 && ::fstat(Fd_, &own) == 0;
  const bool there = ::fstatat(folder, Name().c_str(), &at, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(at.st_mode);
  if (there && (open ? own.st_dev == at.st_dev && own.st_ino == at.st_ino : OnDisk_ && at.st_nlink == 1))
    ::unlinkat(folder, Name().c_str(), 0);
  CloseFile();
}

void TDxfPartsList::Abandon(int folder) {
  Written_ = Text_.size();
  if (!Lost_) Lose(folder);
}

bool TDxfPartsList::RewriteIfGone(int folder) {
  if (Lost_) return false;
  struct stat st {};
  if (folder >= 0 && ::fstatat(folder, Name().c_str(), &st, 0) == 0) return true;
  CloseFile();
  Written_ = Text_.size();
  // Whole or not at all: a list that cannot be written whole now would
  // lack these lines under later ones.
  if (folder >= 0 && WriteWholeFileIn(folder, Name(), Text_, TWriteMode::Safe)) {
    if (Made) Made(IdentityField(folder, Name()));
    OnDisk_ = true;
    return true;
  }
  if (folder >= 0) Failure_ = {errno, false};
  Lost_ = true;
  return false;
}

void TDxfPartsList::Clear() {
  Text_.clear();
  Written_ = 0;
  Lost_ = OnDisk_ = false;
  Failure_ = {};
  CloseFile();
}

}  // namespace trevona
