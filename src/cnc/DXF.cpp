#include "cnc/DXF.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/Files.h"
#include "platform/NumberText.h"

namespace trevona {

namespace {

constexpr std::string_view kCrLf = "\r\n";

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Sheet goods are nested; solid wood is not. The material folder alone
// decides: the data folder's own name ("Supply", "Revisions") must not.
bool IsSheetGoods(std::string_view materialFolder) {
  const std::string lower = Lower(materialFolder);
  return lower.find("ply") != std::string::npos || lower.find("mdf") != std::string::npos;
}

// True when the file or folder `path` lies strictly inside the output
// folder, links resolved, so a deletion never reaches past it; a link the
// run's list names is itself removed, never what it points to.
bool Inside(const fs::path& folder, const std::string& path) {
  return IsInsideFolder(folder, path, TLastName::Kept);
}

// Writes all of `bytes` to an open descriptor.
bool WriteAll(int fd, std::string_view bytes) {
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

TFileStamp StampFrom(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_ino), static_cast<std::int64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

// Writes an open descriptor whole and closes it; the file's state after
// the write goes to `stamp` when asked for.
bool WriteAndClose(int fd, std::string_view bytes, TFileStamp* stamp, bool cutToSize = false) {
  bool written = WriteAll(fd, bytes);
  const auto size = static_cast<off_t>(bytes.size());
  struct stat st {};
  if (written && (stamp || cutToSize)) {
    written = ::fstat(fd, &st) == 0;
    // Only an old file longer than the new bytes is cut (and looked at
    // again): cutting to the same size still costs ext4 a journal entry.
    if (written && cutToSize && st.st_size != size)
      written = ::ftruncate(fd, size) == 0 && ::fstat(fd, &st) == 0;
    if (stamp) *stamp = StampFrom(st);
  }
  const bool closed = ::close(fd) == 0;
  return written && closed;
}

// How a file is written (WriteWholeFile).
enum class TWriteMode {
  Safe,     // through a temporary file and a rename
  Fresh,    // new in a folder this run cleared: under its own name
  Replace,  // the previous run's file of this name, due to go: over it
};

// A file whole, so a failed write never leaves half a drawing: a temporary
// file beside it, then a rename. A new file (Fresh: in a folder this run
// cleared) is written under its own name: no older file can be lost there,
// and O_EXCL sends one that is there after all through the temporary file.
// The previous run's own file (Replace) is written over in place: it was to
// be deleted, and a new file per part cost more than the drawing; a link
// put in its place goes through the temporary file. A failed file written
// under its own name is removed. Plain descriptors: an export writes a few
// hundred files and stream set-up would cost more than the bytes.
bool WriteWholeFile(const std::string& path, std::string_view bytes, TWriteMode mode, TFileStamp* stamp = nullptr) {
  if (mode != TWriteMode::Safe) {
    // The old file is written over and then cut to size, not emptied
    // first: ext4 pushes a file emptied and written again to disk when it
    // closes, and a run would wait on every part.
    const bool over = mode == TWriteMode::Replace;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (over ? O_NOFOLLOW : O_EXCL), 0666);
    if (fd >= 0) {
      if (WriteAndClose(fd, bytes, stamp, over)) return true;
      ::unlink(path.c_str());
      return false;
    }
    if (errno != EEXIST && errno != ELOOP) return false;
  }
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  if (!WriteAndClose(fd, bytes, stamp) || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace

TFileStamp FileStampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return StampFrom(st);
}

TDXF::TDXF() = default;
TDXF::~TDXF() {
  EndRun();
  CloseList();
}

void TDXF::CloseList() {
  if (ListFd_ >= 0) ::close(ListFd_);
  ListFd_ = -1;
}

void SetDXF1Values(TDXF& dxf, const fs::path& dataFolder) {
  dxf.FilePath = dataFolder;
  dxf.FontPrint = {"Courier New", true, -13};
  dxf.FontNest = {"Kartika", false, -12};
  dxf.Enable = false;
  dxf.EnableText = false;
}

std::string OutputName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c == '/' || c == '\\' || c == ':' || c == '\0')
      c = '_';
    else if (c == ',')
      c = ';';
    else if (c == '\r' || c == '\n')  // a name on two lines would split its list line
      c = ' ';
  }
  if (out.empty() || out == "." || out == "..") out = std::string(std::max<std::size_t>(out.size(), 1), '_');
  return out;
}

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

std::string_view FieldView(std::string_view line, int index, char separator) {
  if (index < 0) return {};
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    const std::size_t sep = line.find(separator, start);
    if (sep == std::string_view::npos) return {};
    start = sep + 1;
  }
  const std::size_t end = line.find(separator, start);
  return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::string GetField(std::string_view line, int index, char separator) {
  return std::string(FieldView(line, index, separator));
}

std::string StripExtension(std::string_view name) {
  if (name.size() <= 4) return {};
  return std::string(name.substr(0, name.size() - 4));
}

std::string StripPath(std::string_view path) {
  // Our own paths use "/"; lists written elsewhere may use "\".
  const std::size_t sep = path.find_last_of("\\/");
  if (sep == std::string_view::npos) return std::string(path);
  return std::string(path.substr(sep + 1));
}

void TDXF::Fail(const fs::path& path) {
  if (WriteFailures == 0) FirstFailedPath = path.string();
  ++WriteFailures;
}

bool TDXF::EnsureFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) {
    Fail(folder);
    return false;
  }
  return true;
}

namespace {

// Copies a piece of text to `to`; most are a few characters, where a call
// to memcpy would cost more than the copy.
char* CopyPiece(char* to, std::string_view piece) {
  const std::size_t n = piece.size();
  const char* from = piece.data();
  if (n > 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {  // two overlapping words
    std::uint64_t a, b;
    std::memcpy(&a, from, 8);
    std::memcpy(&b, from + n - 8, 8);
    std::memcpy(to, &a, 8);
    std::memcpy(to + n - 8, &b, 8);
  } else if (n >= 4) {
    std::uint32_t a, b;
    std::memcpy(&a, from, 4);
    std::memcpy(&b, from + n - 4, 4);
    std::memcpy(to, &a, 4);
    std::memcpy(to + n - 4, &b, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
  return to + n;
}

}  // namespace

void TDXF::Put(std::initializer_list<std::string_view> pieces) {
  // An entity in one go: one size check and straight copies. An export
  // writes some hundred thousand lines, and a resize per line zero-filled
  // every byte before it was written.
  std::size_t total = 0;
  for (std::string_view piece : pieces) total += piece.size();
  if (Used_ + total > Buffer_.size()) Buffer_.resize(std::max(Buffer_.size() * 2, Used_ + total + 16384));
  char* p = Buffer_.data() + Used_;
  for (std::string_view piece : pieces) p = CopyPiece(p, piece);
  Used_ += total;
}

void TDXF::AppendListLine(const std::string& list, const std::string& line) {
  if (ListOpenPath_ != list) {
    FlushList();
    CloseList();
    ListOpenPath_ = list;
  }
  ListText_ += line;
  // Held until the run ends: a write per line cost as much as a part file.
  if (ListText_.size() - ListWritten_ >= 65536) FlushList();
}

bool TDXF::FlushList() {
  if (ListWritten_ >= ListText_.size()) return true;
  if (ListFd_ < 0) ListFd_ = ::open(ListOpenPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  const std::string_view waiting = std::string_view(ListText_).substr(ListWritten_);
  ListWritten_ = ListText_.size();
  if (ListFd_ < 0 || !WriteAll(ListFd_, waiting)) {
    Fail(ListOpenPath_);
    CloseList();
    return false;
  }
  return true;
}

void TDXF::FinishFile() {
  Open_ = false;
  const std::string& path = CurrentFile_;
  TFileStamp stamp;
  TFileStamp* const keep = Keep_ ? &stamp : nullptr;
  const std::string_view bytes = Bytes();
  const TWriteMode mode = !Fresh_ ? TWriteMode::Safe
                          : Retired_.erase(path) != 0 ? TWriteMode::Replace
                                                      : TWriteMode::Fresh;
  bool written = WriteWholeFile(path, bytes, mode, keep);
  std::error_code ec;
  if (const fs::path folder = written ? fs::path() : fs::path(path).parent_path();
      !written && !fs::exists(folder, ec) && fs::create_directories(folder, ec)) {
    // The folders went during the run (the output folder with them, and
    // the list in it): make them again and write the list whole again.
    written = WriteWholeFile(path, bytes, mode, keep);
    if (!fs::exists(ListOpenPath_, ec)) {
      CloseList();
      if (!WriteWholeFile(ListOpenPath_, ListText_, TWriteMode::Safe)) Fail(ListOpenPath_);
      ListWritten_ = ListText_.size();
    }
  }
  if (!written) {
    Fail(path);
    // A file that was not written is not there to nest.
    NestPath.erase(std::remove(NestPath.begin(), NestPath.end(), CurrentFile_), NestPath.end());
    Kept_.erase(CurrentFile_);
  } else if (keep) {
    // The nesting reads this run's sheet parts from here.
    TKeptFile& kept = Kept_[CurrentFile_];
    kept.Stamp = stamp;
    kept.Bytes.assign(bytes);
  }
  Used_ = 0;
  Fresh_ = Keep_ = false;
}

bool TDXF::OpenPartFile(std::string_view name, std::string_view /*kind*/) {
  // Plain strings: path objects split every component again on each join.
  if (OutputBase_ != FilePath.native() || OutputSub_ != DXFFolder || ListName_ != CNCList) {
    OutputBase_ = FilePath.native();
    OutputSub_ = DXFFolder;
    ListName_ = CNCList;
    OutputText_ = OutputFolder().native();
    ListPath_ = OutputText_ + '/' + CNCList + ".txt";
  }
  const std::string& out = OutputText_;
  // With output on, the folder is checked once a run; one removed meanwhile
  // is made again when the next part file is written.
  if (!Enable || OutputChecked_ != out) {
    if (EnsureFolder(out) && Enable) OutputChecked_ = out;
  }
  if (!Enable) {
    Flip = false;
    return false;
  }
  if (Open_) FinishFile();

  if (!MaterialKnown_ || MaterialOf_ != DXFOut) {
    MaterialKnown_ = true;
    MaterialOf_ = DXFOut;
    Material_ = OutputName(DXFOut);
    SheetGoods_ = IsSheetGoods(Material_);
  }
  const std::string& material = Material_;
  const bool reverse = Flip;
  std::string folder = out;
  folder += '/';
  folder += material;
  if (reverse) folder += "-Rev";
  if (!KnownFolders_.count(folder) && EnsureFolder(folder)) KnownFolders_.insert(folder);
  const bool nest = !reverse && SheetGoods_;
  if (nest && NestedSeen_.insert(material).second) NestFolder.push_back(material);

  const std::string fileName = OutputName(name) + ".dxf";
  CurrentFile_ = folder;
  CurrentFile_ += '/';
  CurrentFile_ += fileName;
  Used_ = 0;
  Open_ = true;
  Fresh_ = out == ClearedFolder_;
  Keep_ = nest;

  FileList.push_back(CurrentFile_);
  FolderList.push_back(std::move(folder));
  if (reverse) ReverseList.push_back(CurrentFile_);
  if (nest) NestPath.push_back(CurrentFile_);

  static const TWoodDims kNoPart;
  const TWoodDims& part = WoodDims ? *WoodDims : kNoPart;
  std::string line;
  line.reserve(128);
  line += fileName;
  line += ',';
  line += FloatText(part.Width);
  line += ',';
  line += FloatText(part.Length);
  line += ',';
  line += FloatText(part.Depth);
  line += ',';
  line += ListField(part.TextStock);
  line += ",A";
  line += std::to_string(static_cast<long long>(part.FileCount) + 1);
  line += ',';
  line += ListField(DXFName);
  line += ',';
  line += ListField(DXFProject);
  line += kCrLf;
  AppendListLine(ListPath_, line);

  ++PartFileCount;
  Flip = false;
  return true;
}

bool TDXF::WriteSection(std::string_view name) {
  if (!Enable || !Open_) return false;
  Put({"0\r\nSECTION\r\n2\r\n", name, kCrLf});
  return true;
}

bool TDXF::WritePolyline(std::string_view layer, std::string_view x, std::string_view y, std::string_view z,
                         std::string_view thickness) {
  if (!Enable || !Open_) return false;
  Put({"0\r\nPOLYLINE\r\n8\r\n", layer, "\r\n66\r\n1\r\n62\r\n", ColorText(), "\r\n10\r\n", x, "\r\n20\r\n", y,
       "\r\n30\r\n", z, "\r\n39\r\n", thickness, "\r\n70\r\n1\r\n"});
  return true;
}

bool TDXF::WriteVertex(std::string_view layer, std::string_view x, std::string_view y, std::string_view z) {
  if (!Enable || !Open_) return false;
  Put({"0\r\nVERTEX\r\n8\r\n", layer, "\r\n10\r\n", x, "\r\n20\r\n", y, "\r\n30\r\n", z, kCrLf});
  return true;
}

bool TDXF::WriteSeqEnd(std::string_view layer) {
  if (!Enable || !Open_) return false;
  Put({"0\r\nSEQEND\r\n8\r\n", layer, kCrLf});
  return true;
}

bool TDXF::WriteCircle(std::string_view layer, std::string_view x, std::string_view y, std::string_view z,
                       std::string_view thickness, std::string_view radius, std::string_view extrusionX,
                       std::string_view extrusionY, std::string_view extrusionZ) {
  if (!Enable || !Open_) return false;
  Put({"0\r\nCIRCLE\r\n8\r\n", layer, "\r\n62\r\n", ColorText(), "\r\n10\r\n", x, "\r\n20\r\n", y, "\r\n30\r\n", z,
       "\r\n39\r\n", thickness, "\r\n40\r\n", radius, "\r\n210\r\n", extrusionX, "\r\n220\r\n", extrusionY,
       "\r\n230\r\n", extrusionZ, kCrLf});
  return true;
}

bool TDXF::WriteText(std::string_view text, std::string_view x, std::string_view y, std::string_view z,
                     std::string_view alignX, std::string_view alignY, std::string_view alignZ,
                     std::string_view height, std::string_view rotation) {
  if (!Enable || !EnableText || !Open_) return false;
  Put({"0\r\nTEXT\r\n8\r\n0\r\n7\r\nStyle1\r\n10\r\n", x, "\r\n20\r\n", y, "\r\n30\r\n", z, "\r\n11\r\n", alignX,
       "\r\n21\r\n", alignY, "\r\n31\r\n", alignZ, "\r\n40\r\n", height, "\r\n50\r\n", rotation, "\r\n1\r\n", text,
       kCrLf});
  return true;
}

std::string_view TDXF::ColorText() {
  if (ColorOf_ != LineColor || ColorText_.empty()) {
    ColorOf_ = LineColor;
    ColorText_ = std::to_string(LineColor);
  }
  return ColorText_;
}

void TDXF::WriteEndSec() {
  if (!Enable || !Open_) return;
  Put({"0\r\nENDSEC\r\n"});
}

void TDXF::WriteEof() {
  if (!Enable || !Open_) return;
  Put({"0\r\nEOF\r\n"});
  FinishFile();
}

namespace {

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

void TDXF::RemoveRetired() {
  // Checked to lie inside the output folder when they were retired.
  RemoveFiles(Retired_, [](const std::string&) { return false; });
  RemoveEmptyFolders(RetiredFolders_, [this](const std::string& f) { return KnownFolders_.count(f) != 0; });
  Retired_.clear();
  RetiredFolders_.clear();
}

void TDXF::ClearOutput() {
  if (!Enable) return;
  RemoveRetired();
  const std::string out = OutputFolder().native();
  RemoveFiles(FileList, [&](const std::string& f) { return !Inside(out, f); });
  RemoveEmptyFolders(FolderList, [&](const std::string& f) { return !Inside(out, f); });
  ResetRun(out);
}

void TDXF::StartRun() {
  if (!Enable) return;
  const std::string out = OutputFolder().native();
  for (const std::string& file : FileList)
    if (Inside(out, file)) Retired_.insert(file);
  for (const std::string& folder : FolderList)
    if ((RetiredFolders_.empty() || RetiredFolders_.back() != folder) && Inside(out, folder))
      RetiredFolders_.push_back(folder);
  ResetRun(out);
}

void TDXF::EndRun() {
  FlushList();
  if (!Retired_.empty() || !RetiredFolders_.empty()) RemoveRetired();
}

void TDXF::ResetRun(const std::string& out) {
  if (Open_) {
    Open_ = false;
    Used_ = 0;
  }
  FileList.clear();
  FolderList.clear();
  NestPath.clear();
  NestFolder.clear();
  NestedFiles.clear();
  ReverseList.clear();
  DXFLable.clear();
  NestedSeen_.clear();
  KnownFolders_.clear();
  OutputChecked_.clear();
  ListText_.clear();
  ListWritten_ = 0;
  Kept_.clear();
  CloseList();
  std::error_code ec;
  fs::remove(PartsListPath(), ec);
  // What this run writes into the cleared folder is new there.
  ClearedFolder_ = out;
  PartFileCount = 0;
  WriteFailures = 0;
  FirstFailedPath.clear();
}

bool TDXF::SetDefaultSheet(double width, double length) {
  DefaultSheetWidth = width;
  DefaultSheetLength = length;
  return true;
}

}  // namespace trevona
