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

// The folder made absolute and normal; empty when that fails.
fs::path NormalFolder(const fs::path& folder) {
  std::error_code ec;
  fs::path base = fs::absolute(folder, ec).lexically_normal();
  return ec ? fs::path() : base;
}

// True when `path` lies strictly inside `folder`, whose absolute, normal
// form is `base`, so a deletion never leaves the output folder. The files a
// run wrote are the folder's text, "/" and names without "." or ".."
// components: those are inside as they stand.
bool Inside(const std::string& folder, const fs::path& base, const std::string& path) {
  if (path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/') {
    bool plain = true;
    for (std::size_t at = folder.size() + 1; at <= path.size() && plain;) {
      std::size_t end = path.find('/', at);
      if (end == std::string::npos) end = path.size();
      const std::string_view part(path.data() + at, end - at);
      plain = part != "." && part != "..";
      at = end + 1;
    }
    if (plain && path.back() != '/') return true;
  }
  if (base.empty()) return false;
  std::error_code ec;
  fs::path p = fs::absolute(path, ec).lexically_normal();
  if (ec) return false;
  auto b = base.begin(), pe = p.begin();
  for (; b != base.end(); ++b, ++pe) {
    if (b->empty()) continue;  // trailing separator of the folder
    if (pe == p.end() || *b != *pe) return false;
  }
  return pe != p.end() && !pe->empty();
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
bool WriteAndClose(int fd, std::string_view bytes, TFileStamp* stamp) {
  bool written = WriteAll(fd, bytes);
  struct stat st {};
  if (written && stamp) {
    written = ::fstat(fd, &st) == 0;
    *stamp = StampFrom(st);
  }
  const bool closed = ::close(fd) == 0;
  return written && closed;
}

// A file whole, so a failed write never leaves half a drawing: a temporary
// file beside it, then a rename. A new file (`fresh`: in a folder this run
// cleared) is written under its own name: no older file can be lost there,
// and O_EXCL sends one that is there after all through the temporary file.
// A failed fresh file is removed. Plain descriptors: an export writes a few
// hundred files and stream set-up would cost more than the bytes.
bool WriteWholeFile(const std::string& path, std::string_view bytes, bool fresh, TFileStamp* stamp = nullptr) {
  if (fresh) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (WriteAndClose(fd, bytes, stamp)) return true;
      ::unlink(path.c_str());
      return false;
    }
    if (errno != EEXIST) return false;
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
TDXF::~TDXF() { CloseList(); }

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

std::string GetField(std::string_view line, int index, char separator) {
  if (index < 0) return {};
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    const std::size_t sep = line.find(separator, start);
    if (sep == std::string_view::npos) return {};
    start = sep + 1;
  }
  const std::size_t end = line.find(separator, start);
  return std::string(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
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

void TDXF::Pair(std::string_view code, std::string_view value) {
  // One resize per pair: an export writes some hundred thousand lines.
  const std::size_t at = Buffer_.size();
  Buffer_.resize(at + code.size() + value.size() + 4);
  char* p = Buffer_.data() + at;
  // An empty view may carry no pointer at all, which memcpy must not see.
  if (!code.empty()) std::memcpy(p, code.data(), code.size());
  p += code.size();
  *p++ = '\r';
  *p++ = '\n';
  if (!value.empty()) std::memcpy(p, value.data(), value.size());
  p += value.size();
  *p++ = '\r';
  *p = '\n';
}

void TDXF::AppendListLine(const std::string& list, const std::string& line) {
  ListText_ += line;
  if (ListFd_ < 0 || ListOpenPath_ != list) {
    CloseList();
    ListFd_ = ::open(list.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    ListOpenPath_ = list;
  }
  // One write per line: the list is complete whenever a part file is.
  if (ListFd_ < 0 || !WriteAll(ListFd_, line)) {
    Fail(list);
    CloseList();
  }
}

void TDXF::FinishFile() {
  Open_ = false;
  const std::string& path = CurrentFile_;
  TFileStamp stamp;
  TFileStamp* const keep = Keep_ ? &stamp : nullptr;
  bool written = WriteWholeFile(path, Buffer_, Fresh_, keep);
  std::error_code ec;
  if (const fs::path folder = written ? fs::path() : fs::path(path).parent_path();
      !written && !fs::exists(folder, ec) && fs::create_directories(folder, ec)) {
    // The folders went during the run (the output folder with them, and
    // the list in it): make them again and write the list whole again.
    written = WriteWholeFile(path, Buffer_, Fresh_, keep);
    if (!fs::exists(ListOpenPath_, ec)) {
      CloseList();
      if (!WriteWholeFile(ListOpenPath_, ListText_, false)) Fail(ListOpenPath_);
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
    kept.Bytes.assign(Buffer_);
  }
  Buffer_.clear();
  Fresh_ = Keep_ = false;
}

bool TDXF::OpenPartFile(std::string_view name, std::string_view /*kind*/) {
  // Plain strings: path objects split every component again on each join.
  if (OutputBase_ != FilePath.native() || OutputSub_ != DXFFolder) {
    OutputBase_ = FilePath.native();
    OutputSub_ = DXFFolder;
    OutputText_ = OutputFolder().native();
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
  Buffer_.clear();
  Buffer_.reserve(16384);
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
  AppendListLine(out + '/' + CNCList + ".txt", line);

  ++PartFileCount;
  Flip = false;
  return true;
}

bool TDXF::WriteSection(std::string_view name) {
  if (!Enable || !Open_) return false;
  Pair("0", "SECTION");
  Pair("2", name);
  return true;
}

bool TDXF::WritePolyline(std::string_view layer, std::string_view x, std::string_view y, std::string_view z,
                         std::string_view thickness) {
  if (!Enable || !Open_) return false;
  const std::string color = std::to_string(LineColor);
  Pair("0", "POLYLINE");
  Pair("8", layer);
  Pair("66", "1");
  Pair("62", color);
  Pair("10", x);
  Pair("20", y);
  Pair("30", z);
  Pair("39", thickness);
  Pair("70", "1");
  return true;
}

bool TDXF::WriteVertex(std::string_view layer, std::string_view x, std::string_view y, std::string_view z) {
  if (!Enable || !Open_) return false;
  Pair("0", "VERTEX");
  Pair("8", layer);
  Pair("10", x);
  Pair("20", y);
  Pair("30", z);
  return true;
}

bool TDXF::WriteSeqEnd(std::string_view layer) {
  if (!Enable || !Open_) return false;
  Pair("0", "SEQEND");
  Pair("8", layer);
  return true;
}

bool TDXF::WriteCircle(std::string_view layer, std::string_view x, std::string_view y, std::string_view z,
                       std::string_view thickness, std::string_view radius, std::string_view extrusionX,
                       std::string_view extrusionY, std::string_view extrusionZ) {
  if (!Enable || !Open_) return false;
  Pair("0", "CIRCLE");
  Pair("8", layer);
  Pair("62", std::to_string(LineColor));
  Pair("10", x);
  Pair("20", y);
  Pair("30", z);
  Pair("39", thickness);
  Pair("40", radius);
  Pair("210", extrusionX);
  Pair("220", extrusionY);
  Pair("230", extrusionZ);
  return true;
}

bool TDXF::WriteText(std::string_view text, std::string_view x, std::string_view y, std::string_view z,
                     std::string_view alignX, std::string_view alignY, std::string_view alignZ,
                     std::string_view height, std::string_view rotation) {
  if (!Enable || !EnableText || !Open_) return false;
  Pair("0", "TEXT");
  Pair("8", "0");
  Pair("7", "Style1");
  Pair("10", x);
  Pair("20", y);
  Pair("30", z);
  Pair("11", alignX);
  Pair("21", alignY);
  Pair("31", alignZ);
  Pair("40", height);
  Pair("50", rotation);
  Pair("1", text);
  return true;
}

void TDXF::WriteEndSec() {
  if (!Enable || !Open_) return;
  Pair("0", "ENDSEC");
}

void TDXF::WriteEof() {
  if (!Enable || !Open_) return;
  Pair("0", "EOF");
  FinishFile();
}

void TDXF::ClearOutput() {
  if (!Enable) return;
  if (Open_) {
    Open_ = false;
    Buffer_.clear();
  }
  const std::string out = OutputFolder().native();
  // Normalised once for the whole clearing.
  const fs::path base = NormalFolder(out);
  std::error_code ec;
  for (const std::string& file : FileList)
    if (Inside(out, base, file)) ::unlink(file.c_str());
  // fs::remove takes an empty folder only; one holding other files stays.
  std::set<std::string_view> seen;
  for (const std::string& folder : FolderList)
    if (seen.insert(folder).second && Inside(out, base, folder)) ::rmdir(folder.c_str());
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
  Kept_.clear();
  CloseList();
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
