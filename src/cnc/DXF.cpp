#include "cnc/DXF.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/Files.h"
#include "platform/NumberText.h"

namespace trevona {

namespace {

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

}  // namespace

TDXF::TDXF() {
  // The list is named in the run's record before it is made; its identity
  // goes there as it is made.
  List_.Made = [this](std::string_view identity) { Files.SettleNoted(List_.Path(), identity); };
}
TDXF::~TDXF() { EndRun(); }

std::string ShownStock(std::string_view key, TUnitMode mode, bool highResolve) {
  const std::size_t dash = key.rfind('-');
  if (dash == std::string_view::npos) return std::string(key);
  const std::string_view number = key.substr(dash + 1);
  const std::optional<double> inches = ParseFiniteNumber(number);
  if (number.empty() || !inches) return std::string(key);
  return std::string(key.substr(0, dash + 1)) + std::string(Trim(LengthText(*inches, mode, highResolve)));
}

std::string ShownLength(std::string_view inches, TUnitMode mode, bool highResolve) {
  const std::optional<double> value = ParseFiniteNumber(inches);
  if (inches.empty() || !value) return std::string(inches);
  return std::string(Trim(LengthText(*value, mode, highResolve)));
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

void TDXF::Fail(const std::string& path, const TWriteFailure& why) {
  // Each file once, however often its writes failed (a list fails at every
  // flush after the first), with the reason of its last failure.
  const auto [at, first] = Failed_.try_emplace(path, why);
  if (!first) {
    if (why.Error != 0) at->second = why;
    return;
  }
  if (WriteFailures == 0) FirstFailedPath = path;
  ++WriteFailures;
}

void TDXF::NotWritten(const std::string& path, const TWriteFailure& why) {
  Fail(path, why);
  if (StoppedAt.empty() && Files.StoppedWriting()) StoppedAt = path;
}

std::vector<std::string> TDXF::FilesNotWritten() const {
  std::vector<std::string> missing;
  std::set<std::string_view> seen;
  auto check = [&](const std::string& path) {
    if (path.empty() || !seen.insert(path).second) return;
    struct stat st {};
    if (Failed_.count(path) != 0 || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      missing.push_back(path);
  };
  // The list first: without it the part files are of little use to a
  // machine, and it is named whatever else is missing. A run that wrote no
  // part file has no line for it, and makes none.
  if (!List_.Text().empty()) check(List_.Path());
  for (const std::string& path : Files.FileList) check(path);
  return missing;
}

std::vector<std::string> TDXF::SheetsNotWritten() const {
  std::vector<std::string> missing;
  for (std::size_t i = SheetsFrom_; i < Files.FileList.size(); ++i) {
    const std::string& path = Files.FileList[i];
    struct stat st {};
    if ((Failed_.count(path) != 0 || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) &&
        std::find(missing.begin(), missing.end(), path) == missing.end())
      missing.push_back(path);
  }
  return missing;
}

std::string TDXF::NotWrittenReason(const std::string& path) const {
  if (const auto failed = Failed_.find(path); failed != Failed_.end()) return failed->second.Reason(path);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return " It was removed after it was written.";
  return {};
}

void TDXF::Refuse(const std::string& folder) {
  if (std::find(RefusedFolders.begin(), RefusedFolders.end(), folder) != RefusedFolders.end()) return;
  RefusedFolders.push_back(folder);
}

void TDXF::FailFolder(const std::string& folder) {
  if (std::find(FailedFolders.begin(), FailedFolders.end(), folder) == FailedFolders.end())
    FailedFolders.push_back(folder);
}

void TDXF::SwitchList(const std::string& list) {
  if (List_.Path() == list) return;
  FlushList();
  List_.SwitchTo(list);
}

int TDXF::ListFolder() const {
  const std::string& list = List_.Path();
  const std::size_t slash = list.rfind('/');
  return slash == std::string::npos ? -1 : Files.OutputFolderFd(std::string_view(list).substr(0, slash));
}

bool TDXF::FlushList() {
  if (FolderInUse_) return true;  // a run turned away has no list
  // Named in the run's record before it is made: a clearing of a run that
  // did not end takes its list with its part files. One the record cannot
  // name is not written; the nesting takes its lines from memory.
  if (List_.Waiting() && ListFolder() >= 0 && !Files.NoteFile(List_.Path())) List_.Abandon(ListFolder());
  if (List_.Flush(ListFolder())) return true;
  NotWritten(List_.Path(), List_.Failure());
  return false;
}

void TDXF::RewriteListIfRemade() {
  if (!Files.TakeOutputRemade()) return;
  const int folder = ListFolder();
  // The record it was named in went with the folder.
  if (!Files.NoteFile(List_.Path())) List_.Abandon(folder);
  if (!List_.RewriteIfGone(folder)) NotWritten(List_.Path(), List_.Failure());
}

void TDXF::FinishFile() {
  const std::string& path = Writer_.Path();
  // A sheet part is kept for the nesting; a sheet and a reverse-side part
  // file for a nest's save and its window.
  const TKeep keep = Keep_ ? TKeep::Bytes : !PartFile_ || Reverse_ ? TKeep::Copy : TKeep::Nothing;
  const std::string_view bytes = Writer_.Bytes();
  const TWriteMode mode = Files.ModeFor(path, Fresh_);
  // A file whose folder leads outside the output folder is not written,
  // nor one the run's record could not name.
  bool written = !Outside_ && Files.WritePartFile(path, bytes, mode, keep);
  if (!written && !Outside_ && !Files.StoppedWriting()) {
    const TFolderState again = Files.ReopenFolderOf(path);
    if (again == TFolderState::Ready) {
      // The folders went during the run (the output folder perhaps with
      // them, and the list in it): made again, the list written whole again.
      written = Files.WritePartFile(path, bytes, mode, keep);
      RewriteListIfRemade();
    } else if (again == TFolderState::Outside) {
      Refuse(path.substr(0, path.rfind('/')));
    }
  }
  if (!written) {
    NotWritten(path, Outside_ ? Unnamed_ : Files.LastFailure());
    // A file that was not written is not there to nest.
    NestPath.erase(std::remove(NestPath.begin(), NestPath.end(), path), NestPath.end());
    Files.Forget(path);
  } else {
    Failed_.erase(path);
    if (PartFile_) {
      ++Files.WrittenPartFiles;
      if (List_.Add(ListLine_)) FlushList();
    }
  }
  Writer_.Close();
  Fresh_ = Keep_ = Outside_ = PartFile_ = Reverse_ = false;
}

bool TDXF::OpenPartFile(std::string_view name, std::string_view /*kind*/) {
  if (OutputText_.Base != FilePath.native() || OutputText_.Sub != DXFFolder || OutputText_.ListName != CNCList) {
    OutputText_.Base = FilePath.native();
    OutputText_.Sub = DXFFolder;
    OutputText_.ListName = CNCList;
    OutputText_.Folder = OutputFolder().native();
    OutputText_.PartsList = OutputText_.Folder + '/' + CNCList + ".txt";
  }
  const std::string& out = OutputText_.Folder;
  // A run another copy turned away writes nothing, nor makes a folder.
  if (FolderInUse_) {
    Flip = false;
    return false;
  }
  // A part file left open is written first, its line going to the list of
  // its own output folder. The lines of a list in another output folder
  // are written while that folder is still the one the run has open.
  if (Enable && Writer_.IsOpen()) FinishFile();
  if (Enable) SwitchList(OutputText_.PartsList);
  // With output on, the folder is checked once a run; one removed meanwhile
  // is made again when the next part file is written.
  if (!Files.EnsureOutputFolder(out, Enable)) FailFolder(out);
  if (!Enable) {
    Flip = false;
    return false;
  }

  if (!Material_.Known || Material_.Of != DXFOut) {
    Material_.Known = true;
    Material_.Of = DXFOut;
    Material_.Name = OutputName(DXFOut);
    Material_.SheetGoods = IsSheetGoods(Material_.Name);
  }
  const std::string& material = Material_.Name;
  const bool reverse = Flip;
  std::string folder = out;
  folder += '/';
  folder += material;
  if (reverse) folder += "-Rev";
  const TFolderState state = Files.EnsureMaterialFolder(folder);
  // The output folder went during the run and was made again: the list
  // goes in again with it.
  RewriteListIfRemade();
  if (state == TFolderState::Failed) FailFolder(folder);
  if (state == TFolderState::Outside) Refuse(folder);
  const bool nest = !reverse && Material_.SheetGoods;
  if (nest && NestedSeen_.insert(material).second) NestFolder.push_back(material);

  const std::string fileName = OutputName(name) + ".dxf";
  std::string file = folder;
  file += '/';
  file += fileName;
  Writer_.Open(std::move(file));
  Fresh_ = Files.IsFreshIn(out);
  Keep_ = nest;
  Outside_ = state == TFolderState::Outside || state == TFolderState::Unnamed;
  Unnamed_ = state == TFolderState::Unnamed ? Files.LastFailure() : TWriteFailure{};
  PartFile_ = true;
  Reverse_ = reverse;

  const std::string& path = Writer_.Path();
  Files.FileList.push_back(path);
  Files.FolderList.push_back(std::move(folder));
  if (reverse) Files.ReverseList.push_back(path);
  if (nest) NestPath.push_back(path);

  static const TWoodDims kNoPart;
  List_.LineInto(ListLine_, fileName, WoodDims ? *WoodDims : kNoPart, material, DXFName, DXFProject);

  ++Files.PartFileCount;
  Flip = false;
  return true;
}

bool TDXF::WriteSection(std::string_view name) {
  if (!Enable || !Writer_.IsOpen()) return false;
  Writer_.Section(name);
  return true;
}

bool TDXF::WritePolyline(std::string_view layer, std::string_view x, std::string_view y, std::string_view z,
                         std::string_view thickness) {
  if (!Enable || !Writer_.IsOpen()) return false;
  Writer_.Polyline(layer, x, y, z, thickness, LineColor);
  return true;
}

bool TDXF::WriteVertex(std::string_view layer, std::string_view x, std::string_view y, std::string_view z) {
  if (!Enable || !Writer_.IsOpen()) return false;
  Writer_.Vertex(layer, x, y, z);
  return true;
}

bool TDXF::WriteSeqEnd(std::string_view layer) {
  if (!Enable || !Writer_.IsOpen()) return false;
  Writer_.SeqEnd(layer);
  return true;
}

bool TDXF::WriteCircle(std::string_view layer, std::string_view x, std::string_view y, std::string_view z,
                       std::string_view thickness, std::string_view radius, std::string_view extrusionX,
                       std::string_view extrusionY, std::string_view extrusionZ) {
  if (!Enable || !Writer_.IsOpen()) return false;
  Writer_.Circle(layer, x, y, z, thickness, radius, extrusionX, extrusionY, extrusionZ, LineColor);
  return true;
}

bool TDXF::WriteText(std::string_view text, std::string_view x, std::string_view y, std::string_view z,
                     std::string_view alignX, std::string_view alignY, std::string_view alignZ,
                     std::string_view height, std::string_view rotation) {
  if (!Enable || !EnableText || !Writer_.IsOpen()) return false;
  Writer_.Text(text, x, y, z, alignX, alignY, alignZ, height, rotation);
  return true;
}

void TDXF::WriteEndSec() {
  if (!Enable || !Writer_.IsOpen()) return;
  Writer_.EndSec();
}

void TDXF::WriteEof() {
  if (!Enable || !Writer_.IsOpen()) return;
  Writer_.Eof();
  FinishFile();
}

bool TDXF::ClearOutput() {
  if (!Enable) return true;
  const std::string out = OutputFolder().native();
  // The parts list has one name for every copy of the program: while
  // another copy holds the folder, it is that copy's, and so is every file
  // of a name this copy's last run used.
  FolderInUse_ = !Files.Claim(out, TClaimFor::Clearing);
  if (FolderInUse_) return false;
  RemovePartsList();
  Files.DeleteInside(out);
  ResetRun(out);
  return true;
}

bool TDXF::StartRun() {
  if (!Enable) return true;
  const std::string out = OutputFolder().native();
  FolderInUse_ = !Files.Claim(out, TClaimFor::Run);
  if (FolderInUse_) return false;
  RemovePartsList();
  Files.Retire(out);
  ResetRun(out);
  return true;
}

void TDXF::RemovePartsList() {
  // Before the record that names it goes: a program killed meanwhile leaves
  // no list of files that are gone.
  List_.Clear();
  std::error_code ec;
  fs::remove(PartsListPath(), ec);
}

void TDXF::EndRun() {
  if (FolderInUse_) return;
  FlushList();
  Files.RemoveRetired();
  // A run that made nothing holds the folder no longer.
  Files.ReleaseIfUnused();
}

void TDXF::ResetRun(const std::string& out) {
  Writer_.Close();
  Files.Reset(out);
  NestPath.clear();
  NestFolder.clear();
  NestedFiles.clear();
  DXFLable.clear();
  NestedSeen_.clear();
  WriteFailures = 0;
  FirstFailedPath.clear();
  StoppedAt.clear();
  SheetsFrom_ = static_cast<std::size_t>(-1);
  NestedInput_.clear();
  NestedSheets.clear();
  Failed_.clear();
  RefusedFolders.clear();
  FailedFolders.clear();
}

bool TDXF::SetDefaultSheet(double width, double length) {
  DefaultSheetWidth = width;
  DefaultSheetLength = length;
  return true;
}

}  // namespace trevona
