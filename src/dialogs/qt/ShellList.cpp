/*
 * Models a folder picker's list: the path from "/" down to the current folder, then its
 * sub-folders, then the files that fit the mask. ChangeDir, EnterFolder and clicks on entries lead
 * to Reload, which reads the folder and then lists its files. Each listing records the folder in
 * the back history and in the shared LastListedFolder, and ends in SelectionChanged, which fills
 * the name text and calls OnChange. New-folder, delete and rename work on the system's path bytes
 * through std::filesystem, ask and report through TXiDialog boxes, and reload afterwards. Free
 * functions find the user's special folders from the XDG settings and turn mounted volumes into
 * drive entries.
 */
#include "dialogs/qt/ShellList.h"

#include <QStorageInfo>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "dialogs/XiDialog.h"
#include "platform/Files.h"

namespace trevona {

namespace fs = std::filesystem;

// This is static and shared by every model, so GoToLastFolder can return to the folder any list
// showed last.
std::string TShellListModel::LastListedFolder;
// A null gradient gives each message box the silver dialog scheme with white buttons.
const TSkinColours* TShellListModel::MessageGradient = nullptr;
// Deleting is refused for this folder and for any folder that holds it; an empty value adds no
// protection.
std::string TShellListModel::ProtectedDataFolder;

namespace {

std::string Lower(std::string s) {
  // Each byte is cast to unsigned char first, because std::tolower needs that for bytes above 127.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Absolute and clean, without a trailing slash except for "/". Worked on
// as the system's bytes: a folder name that is not UTF-8 would not survive
// a trip through text.
std::string CleanFolder(const std::string& folder) {
  // An empty folder stays empty, and ReadFolder takes it as no folder at all.
  if (folder.empty()) return folder;
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(folder), ec);
  // If the absolute path cannot be formed, the folder is kept as given.
  if (ec) p = fs::path(folder);
  // Example: "/home/a/./b/../c/" becomes "/home/a/c". lexically_normal keeps the trailing slash,
  // which the loop removes, while "/" keeps its single slash.
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  // A link to a folder counts as a folder; an error counts as not one.
  return fs::is_directory(fs::path(path), ec);
}

bool LessNoCase(const std::string& a, const std::string& b) {
  const std::string la = Lower(a), lb = Lower(b);
  // Example: "apple" sorts before "Banana". Names equal without case fall back to byte order, so
  // "Readme" comes before "readme".
  return la != lb ? la < lb : a < b;
}

// The names in `folder` of the sub-folders (`folders`) or of the files,
// hidden ones left out, sorted as the user reads them.
std::vector<std::string> NamesIn(const std::string& folder, bool folders) {
  std::vector<std::string> names;
  std::error_code ec;
  // An error opening or advancing the iterator ends the listing with what was read so far; nothing
  // throws.
  for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    std::error_code fe;
    // The type check follows links, and an entry whose type cannot be read is left out.
    if (folders ? it->is_directory(fe) : it->is_regular_file(fe)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), LessNoCase);
  return names;
}

std::string Canonical(const std::string& folder) {
  std::error_code ec;
  // Links and ".." are resolved as far as the path exists. On an error only the lexical form is
  // cleaned.
  fs::path p = fs::weakly_canonical(fs::path(folder), ec);
  if (ec) p = fs::path(folder).lexically_normal();
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// `inner` is `outer` or lies below it.
bool IsAtOrBelow(const std::string& inner, const std::string& outer) {
  if (outer.empty()) return false;
  if (outer == "/") return true;
  // An empty outer folder holds nothing and "/" holds everything. The check for '/' after the
  // prefix stops "/home/ann" from counting as below "/home/an".
  return inner == outer || (inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
                            inner[outer.size()] == '/');
}

std::string LastComponent(const std::string& folder) {
  // Example: "/home/ann/Room" gives "Room"; a name without a slash is returned whole.
  const auto slash = folder.rfind('/');
  return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

std::string ParentOf(const std::string& folder) {
  const auto slash = folder.rfind('/');
  // Example: "/home/ann" gives "/home", "/home" gives "/", and a name without a slash also gives
  // "/".
  if (slash == std::string::npos || slash == 0) return "/";
  return folder.substr(0, slash);
}

// A typed new name that is empty or could reach outside its folder.
bool UnusableName(const std::string& name) {
  // ".." is refused anywhere in the name, so "a..b" is refused as well.
  return name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link still counts as existing and blocks
  // the name.
  return fs::exists(fs::symlink_status(fs::path(path), ec));
}

// A folder on another device than its parent holds a whole volume.
bool IsMountPoint(const std::string& folder) {
  struct stat self {}, parent {};
  // lstat does not follow links, so a link to a folder is never taken for a mount point.
  if (::lstat(folder.c_str(), &self) != 0 || !S_ISDIR(self.st_mode)) return false;
  if (::stat((folder + "/..").c_str(), &parent) != 0) return false;
  // If the folder's device differs from its parent's, a volume is mounted there.
  if (self.st_dev != parent.st_dev) return true;
  // On the same device, the volume root QStorageInfo gives for the folder decides, compared in
  // CleanFolder form.
  const QStorageInfo volume(Q(folder));
  return volume.isValid() && CleanFolder(volume.rootPath().toStdString()) == folder;
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  // Example: ("/", "etc") gives "/etc" and ("/home", "ann") gives "/home/ann"; an empty folder
  // gives the name alone.
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

const std::vector<std::string>& DefaultExtensions() {
  // ListFiles uses an extension's index in this list as the picture number of files of that type,
  // so reordering the list changes the pictures.
  static const std::vector<std::string> e = {".exe", ".dcu", ".txt", ".jpg", ".bmp", ".dat", ".inf", ".hlp",
                                             ".gif", ".log", ".zip", ".dpr", ".pas", ".dfm", ".htm"};
  return e;
}

const std::vector<std::string>& DefaultSafeFolders() {
  // These are matched against a folder's last name by IsSafeFolder; ProtectionReason refuses to
  // delete a folder with one of these names wherever it stands.
  static const std::vector<std::string> s = {"Trevona v9.0", "Cabinets", "Projects", "Picture",
                                             "Room",         "Wood",     "DXFFolder"};
  return s;
}

// Extensions starts as the default list and may be replaced.
TShellListModel::TShellListModel() : Extensions(DefaultExtensions()) {}

// The folder is neither cleaned nor read here; a Reload has to follow for the list to show it.
void TShellListModel::SetDirectory(const std::string& folder) { Directory_ = folder; }

void TShellListModel::ChangeDir(const std::string& folder) {
  Directory_ = CleanFolder(folder);
  Reload();
}

void TShellListModel::SetMask(const std::string& mask) {
  // An unchanged mask returns at once, without listing.
  if (mask == Mask_) return;
  Mask_ = mask;
  ListFiles();
}

void TShellListModel::Reload() {
  // The order matters: ReadFolder clears the entries and puts the path and sub-folders first, then
  // ListFiles appends the files after them.
  ReadFolder();
  ListFiles();
}

void TShellListModel::ReadFolder() {
  // Reading a folder drops any file selection, and Selected_ ends on the current-folder entry.
  FileSelected_ = false;
  Entries_.clear();
  Selected_ = -1;
  if (Directory_.empty()) return;
  // The path from "/" down: every folder above is a path entry, the folder
  // itself the current entry.
  if (Directory_ == "/") {
    Entries_.push_back({"/", TShellEntryKind::Current, -1});
  } else {
    std::vector<std::string> parts;
    // Example: "/home/ann" gives the parts "/", "home" and "ann", where "/" and "home" are path
    // entries and "ann" is the current one. Doubled slashes give no empty part, because a part is
    // only kept when slash > start.
    std::size_t start = Directory_.front() == '/' ? 1 : 0;
    if (start == 1) parts.push_back("/");
    while (start <= Directory_.size()) {
      auto slash = Directory_.find('/', start);
      if (slash == std::string::npos) slash = Directory_.size();
      if (slash > start) parts.push_back(Directory_.substr(start, slash - start));
      start = slash + 1;
    }
    for (std::size_t i = 0; i < parts.size(); ++i)
      Entries_.push_back({parts[i], i + 1 == parts.size() ? TShellEntryKind::Current : TShellEntryKind::PathUp, -1});
  }
  Selected_ = static_cast<int>(Entries_.size()) - 1;

  // A folder that is not there shows its path only, with no sub-folders.
  if (!IsFolder(Directory_)) return;
  for (std::string& f : NamesIn(Directory_, true)) Entries_.push_back({std::move(f), TShellEntryKind::Subfolder, -1});
}

void TShellListModel::ListFiles() {
  // GoBack sets GoingBack_ so the folder it returns to is not pushed again. Every other listing
  // adds the folder to the history, repeats included.
  if (GoingBack_)
    GoingBack_ = false;
  else
    History_.push_back(Directory_);
  LastListedFolder = Directory_;

  bool busy = false;
  // A folder that is missing or cannot be read shows no files at all.
  if (!Directory_.empty() && IsFolder(Directory_) && ::access(Directory_.c_str(), R_OK) == 0) {
    const std::vector<std::string> names = NamesIn(Directory_, false);
    // Files are listed pattern by pattern in the mask's order, and within each pattern in sorted
    // name order.
    for (const QString& pattern : Q(Mask_).split(';', Qt::SkipEmptyParts)) {
      const std::string mask = pattern.trimmed().toStdString();
      for (const std::string& name : names) {
        if (!MatchesMask(name, mask)) continue;
        // A run that did not end may have left one of its temporary files.
        if (IsTemporaryName(name)) continue;
        const std::string ext = [&] {
          const auto dot = name.rfind('.');
          return dot == std::string::npos ? std::string() : Lower(name.substr(dot));
        }();
        // The picture is the index of the file's lower-cased extension in Extensions, or -1.
        // Example: "Plan.TXT" gives ".txt", index 2 in the default list.
        int picture = -1;
        for (std::size_t i = 0; i < Extensions.size(); ++i)
          if (!ext.empty() && Extensions[i] == ext) {
            picture = static_cast<int>(i);
            break;
          }
        Entries_.push_back({name, TShellEntryKind::File, picture});
        // When the 101st entry is added, OnBusy(true) is called once, and OnBusy(false) after the
        // listing. Entries_ also counts the path and folder entries, so this can happen with fewer
        // than 101 files.
        if (Entries_.size() == 101 && !busy && OnBusy) {
          busy = true;
          OnBusy(true);
        }
      }
    }
  }
  if (busy) OnBusy(false);
  // Picked rows refer to the old list, so they are cleared before SelectionChanged rebuilds the
  // name text.
  Picked_.clear();
  if (OnListed) OnListed();
  SelectionChanged();
}

std::string TShellListModel::FileName() const {
  // The result is empty unless a file entry was clicked and its index is still in range.
  if (!FileSelected_ || Selected_ < 0 || Selected_ >= static_cast<int>(Entries_.size())) return {};
  return Entries_[Selected_].Text;
}

void TShellListModel::ItemClicked(int index) {
  if (index < 0 || index >= static_cast<int>(Entries_.size())) return;
  Selected_ = index;
  FileSelected_ = true;
  // The entry is copied because ChangeDir below rebuilds Entries_.
  const TShellEntry entry = Entries_[index];
  switch (entry.Kind) {
    case TShellEntryKind::PathUp: {
      FileSelected_ = false;
      // The path is rebuilt from the first entry down to the clicked one. Example: with entries
      // "/", "home", "ann", a click on "home" (index 1) gives "/home".
      std::string path = Entries_[0].Text;
      for (int i = 1; i <= index; ++i) path = JoinPath(path, Entries_[i].Text);
      ChangeDir(path);
      return;
    }
    case TShellEntryKind::Subfolder:
      FileSelected_ = false;
      ChangeDir(JoinPath(Directory_, entry.Text));
      return;
    // A click on the current folder only clears the file selection and refreshes the name text.
    case TShellEntryKind::Current:
      FileSelected_ = false;
      break;
    case TShellEntryKind::File:
      break;
  }
  SelectionChanged();
}

void TShellListModel::SelectionChanged() {
  if (MultiSelect) {
    // The picked files, each in quotes when there are several; nothing
    // picked, nothing named.
    std::vector<std::string> files;
    for (int r : Picked_)
      if (r >= 0 && r < static_cast<int>(Entries_.size()) && Entries_[r].Kind == TShellEntryKind::File)
        files.push_back(Entries_[r].Text);
    NameText_.clear();
    if (files.size() == 1) NameText_ = files.front();
    if (files.size() > 1)
      for (const std::string& f : files) NameText_ += (NameText_.empty() ? "\"" : " \"") + f + "\"";
  } else if (FileSelected_) {
    NameText_ = FileName();
  } else {
    // With no file selected, the name text falls back to InitialFile.
    NameText_ = InitialFile;
  }
  if (OnChange) OnChange();
}

void TShellListModel::SetPicked(std::vector<int> rows) {
  Picked_ = std::move(rows);
  SelectionChanged();
}

void TShellListModel::Information(const std::string& text) {
  // A box is built from Messages for each message.
  TXiDialog box(Messages);
  box.Gradient = MessageGradient;
  if (!MessageGradient) {
    box.Schemes.SetDialogScheme(TDialogScheme::dsSilver);
    box.Schemes.SetButtonScheme(TButtonScheme::bsBtnWhite);
  }
  box.ShowOkBox(text);
}

bool TShellListModel::Question(const std::string& text) {
  TXiDialog box(Messages);
  box.Gradient = MessageGradient;
  if (!MessageGradient) {
    box.Schemes.SetDialogScheme(TDialogScheme::dsSilver);
    box.Schemes.SetButtonScheme(TButtonScheme::bsBtnWhite);
  }
  return box.ShowYesNoBox(text);
}

void TShellListModel::GoBack() {
  // The last history entry is the folder shown, so going back needs at least two entries: the
  // shown one is dropped and the one before it is entered.
  if (History_.size() > 1) {
    GoingBack_ = true;
    History_.pop_back();
    Directory_ = History_.back();
    Reload();
  } else if (HistoryPrompt) {
    Information("End of directory history, cannot go back.");
  }
}

void TShellListModel::GoToLastFolder() {
  // Every listing by any model sets LastListedFolder, so this goes to the folder listed most
  // recently by any list.
  if (Directory_ == LastListedFolder) return;
  if (!LastListedFolder.empty()) {
    FileSelected_ = false;
    Directory_ = LastListedFolder;
    Reload();
  } else if (LastFolderPrompt) {
    Information("A folder has to visited first.");
  }
}

void TShellListModel::EnterFolder(const std::string& folder) {
  Directory_ = CleanFolder(folder);
  Reload();
}

// ---------------------------------------------------------------- file operations

void TShellListModel::MakeNewFolder() {
  const std::string path = JoinPath(Directory_, "New Folder");
  // If anything named "New Folder" already exists, nothing happens and no message is shown.
  if (Exists(path)) return;
  std::error_code ec;
  // create_directory returns false without an error when the folder is already there, so both
  // outcomes are reported.
  if (!fs::create_directory(fs::path(path), ec) || ec) {
    Information("A folder called \"New Folder\" could not be created in " + Directory_ + ": " +
                (ec ? ec.message() : std::string("unknown error")) + ".");
    return;
  }
  // The parent is reloaded first, so it lists the new folder and enters the history before the new
  // folder is entered.
  Reload();
  if (CreateFolderPrompt) Information("A folder called \"New Folder\" has been created.");
  ChangeDir(path);
}

bool TShellListModel::IsSafeFolder(const std::string& name) const {
  return std::find(SafeFolders.begin(), SafeFolders.end(), name) != SafeFolders.end();
}

std::string TShellListModel::ProtectionReason() const {
  // The checks run in order and the first that applies gives the message; an empty result means
  // the folder may be deleted.
  const std::string here = Canonical(Directory_);
  // The canonical form catches a link or ".." that leads to "/".
  if (here == "/") return "Cannot delete the root folder: " + Directory_;
  // The name is taken from the folder as given, not from its canonical form.
  if (IsSafeFolder(LastComponent(Directory_))) return "Cannot delete this folder: " + LastComponent(Directory_);
  const std::string cannot = "Cannot delete this folder: " + Directory_;
  // A mount point holds a whole volume.
  if (IsMountPoint(here)) return cannot;
  const std::string home = Canonical(HomeFolder());
  // A folder that holds the home folder, such as "/home" for "/home/ann", or is the home folder
  // itself is refused.
  if (IsAtOrBelow(home, here)) return cannot;
  if (!ProtectedDataFolder.empty() && IsAtOrBelow(Canonical(ProtectedDataFolder), here)) return cannot;
  return {};
}

void TShellListModel::ForgetHistoryUnder(const std::string& folder) {
  // Afterwards neither the history nor the shared last folder can lead back into the deleted
  // folder. Entries are compared as stored, not canonically.
  std::erase_if(History_, [&](const std::string& f) { return IsAtOrBelow(f, folder); });
  if (IsAtOrBelow(LastListedFolder, folder)) LastListedFolder.clear();
}

void TShellListModel::DeleteSelected() {
  // Deleting does nothing while several files can be picked.
  if (MultiSelect) return;
  if (FileSelected_) {
    const std::string name = FileName();
    if (!Question("The selected file will be deleted: " + name + "\r\rDo you want to delete this file?")) return;
    std::error_code ec;
    // A link is removed itself; what it points to stays.
    if (!fs::remove(fs::path(JoinPath(Directory_, name)), ec) || ec)
      Information("The file " + name + " could not be deleted: " +
                  (ec ? ec.message() : std::string("it no longer exists")) + ".");
    // The list is reloaded whether or not the removal worked.
    Reload();
    return;
  }
  // With no file selected, the folder shown is the one deleted.
  if (const std::string reason = ProtectionReason(); !reason.empty()) {
    Information(reason);
    return;
  }
  if (!Question("The selected folder will be deleted: " + Directory_ +
                "\r\rAll the files in this folder will be deleted. Do you want to delete this folder and all "
                "files in the folder?"))
    return;
  const std::string deleted = Directory_;
  std::error_code ec;
  // remove_all removes links without following them, so nothing outside
  // the folder is touched.
  fs::remove_all(fs::path(deleted), ec);
  // A partial removal is reported, and the steps below still run because part of the folder may be
  // gone.
  if (ec) Information("The folder " + deleted + " could not be deleted completely: " + ec.message() + ".");
  ForgetHistoryUnder(deleted);
  std::string parent = ParentOf(deleted);
  while (parent != "/" && !IsFolder(parent)) parent = ParentOf(parent);
  // If anything of the folder is left, it is shown again; otherwise its nearest remaining parent
  // is shown.
  EnterFolder(Exists(deleted) ? deleted : parent);
}

void TShellListModel::RenameSelected(const std::string& oldName, bool fileSelected, const std::string& newName) {
  if (fileSelected) {
    // The same name needs no work and no reload.
    if (newName == oldName) return;
    if (UnusableName(newName)) {
      Information("Sorry cannot rename this file. \"" + newName + "\" is not a file name.");
    } else if (Exists(JoinPath(Directory_, newName))) {
      Information("Sorry cannot rename this file. A file or folder already exists under this name.");
    } else {
      std::error_code ec;
      fs::rename(fs::path(JoinPath(Directory_, oldName)), fs::path(JoinPath(Directory_, newName)), ec);
      if (ec) Information("Sorry cannot rename this file: " + ec.message() + ".");
    }
    Reload();
    return;
  }
  // The root folder is never renamed.
  if (Canonical(Directory_) == "/") return;
  // A folder takes the typed name without its extension.
  std::string stem = newName;
  // Example: "Kitchen.old" renames the folder to "Kitchen". A name that is only ".x" leaves an
  // empty stem, which is refused below.
  if (const auto dot = stem.rfind('.'); dot != std::string::npos) stem.erase(dot);
  const std::string parent = ParentOf(Directory_);
  if (stem == LastComponent(Directory_)) return;
  if (UnusableName(stem)) {
    Information("Sorry cannot rename this folder. \"" + newName + "\" is not a folder name.");
  } else if (std::string reason = ProtectionReason(); !reason.empty() && !IsSafeFolder(LastComponent(Directory_))) {
    Information("Sorry cannot rename this folder: " + Directory_ + " is protected.");
  } else if (Exists(JoinPath(parent, stem))) {
    Information("Sorry cannot rename this folder. A folder already exists under this name.");
  } else {
    std::error_code ec;
    fs::rename(fs::path(Directory_), fs::path(JoinPath(parent, stem)), ec);
    if (ec)
      Information("Sorry cannot rename this folder: " + ec.message() + ".");
    else
      Directory_ = JoinPath(parent, stem);
  }
  // The history is cleared after every folder rename attempt, since its entries may name the
  // folder under its old name.
  History_.clear();
  Reload();
}

// ---------------------------------------------------------------- special folders

namespace {
// The user's own folders, found as the desktop finds them, from the
// environment and the user's folder settings, and kept as the system's
// bytes throughout: through a QString, a folder whose name is no UTF-8 text
// would become another name, which no folder has.

// The folder an XDG variable names; `fallback` under the home folder where
// it names none (a relative name counts as none).
std::string XdgFolder(const char* variable, const std::string& fallback) {
  const char* set = std::getenv(variable);
  // Only an absolute value counts. Example: with XDG_DATA_HOME unset, the result is ".local/share"
  // joined under the home folder.
  if (set && set[0] == '/') return CleanFolder(set);
  return JoinPath(HomeFolder(), fallback);
}

// The folder the user's folder settings give `key` ("TEMPLATES"), "$HOME"
// standing for the home folder; empty where they give none.
std::string UserFolderSetting(const std::string& key) {
  // A missing settings file gives no lines, and so no setting.
  std::ifstream in(JoinPath(XdgFolder("XDG_CONFIG_HOME", ".config"), "user-dirs.dirs"));
  const std::string start = "XDG_" + key + "_DIR=\"";
  std::string line;
  while (std::getline(in, line)) {
    // Only lines that begin with, for example, XDG_DESKTOP_DIR=" count, so commented-out lines
    // never match; the value ends at the next quote.
    if (line.rfind(start, 0) != 0) continue;
    std::string value = line.substr(start.size());
    if (auto q = value.find('"'); q != std::string::npos) value.erase(q);
    // Example: "$HOME/Desktop" with HOME set to /home/ann gives "/home/ann/Desktop".
    if (value.rfind("$HOME", 0) == 0) value = HomeFolder() + value.substr(5);
    // An empty value moves on to later lines; the first non-empty one wins.
    if (!value.empty()) return value;
  }
  return {};
}

// `folder` where it is one; empty where it is not.
std::string IfFolder(const std::string& folder) {
  if (folder.empty() || !IsFolder(folder)) return {};
  return CleanFolder(folder);
}

// A folder of the user's folder settings, else its usual place in the home
// folder.
std::string UserFolder(const std::string& key, const std::string& usual) {
  const std::string set = UserFolderSetting(key);
  // A setting that names no folder gives empty, without trying the usual place.
  return IfFolder(set.empty() ? JoinPath(HomeFolder(), usual) : set);
}

// The templates folder has no usual place: a setting that names none, or
// the home folder itself, gives none.
std::string TemplatesFolder() {
  const std::string set = IfFolder(UserFolderSetting("TEMPLATES"));
  // A setting that points at the home folder itself counts as none.
  return set == CleanFolder(HomeFolder()) ? std::string() : set;
}
}  // namespace

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // An unset or empty HOME gives "/".
  return home && home[0] ? CleanFolder(home) : std::string("/");
}

void GetSpecialFolder(int kind, std::string& path) {
  // A kind outside 0 to 10 leaves `path` untouched. Any kind inside that range clears it first, so
  // kinds with no folder here come back empty.
  if (kind < 0 || kind > 10) return;
  path.clear();
  switch (kind) {
    case 1: path = IfFolder(JoinPath(XdgFolder("XDG_DATA_HOME", ".local/share"), "applications")); break;
    case 3:
    // Kinds 3 and 8 both give the desktop folder.
    case 8: path = UserFolder("DESKTOP", "Desktop"); break;
    case 4: path = UserFolder("DOCUMENTS", "Documents"); break;
    case 5: path = IfFolder(XdgFolder("XDG_DATA_HOME", ".local/share")); break;
    case 7: path = TemplatesFolder(); break;
    default: break;  // start menu, computer, favourites, recent, network: no folder here
  }
}

// ---------------------------------------------------------------- drives

bool ClassifyVolume(const TVolume& volume, std::string& kind, TDrivePicture& picture) {
  static const char* const pseudo[] = {"proc",      "sysfs",   "devtmpfs", "devpts",    "cgroup",   "cgroup2",
                                       "securityfs", "pstore",  "bpf",      "tracefs",   "debugfs",  "configfs",
                                       "fusectl",   "mqueue",  "hugetlbfs", "autofs",   "binfmt_misc", "efivarfs",
                                       "squashfs",  "nsfs",    "rpc_pipefs", "fuse.portal", "fuse.gvfsd-fuse"};
  const std::string fsType = Lower(volume.FileSystem);
  // File system types are compared in lower case, and a pseudo file system is never a drive.
  for (const char* p : pseudo)
    if (fsType == p) return false;
  const std::string& root = volume.RootPath;
  for (const char* system : {"/proc", "/sys", "/dev", "/run", "/snap", "/boot/efi"})
    if (IsAtOrBelow(root, system) && !IsAtOrBelow(root, "/run/media")) return false;

  // Order matters: a mount under /media or /run/media is a removable disk whatever its file system
  // type.
  if (IsAtOrBelow(root, "/media") || IsAtOrBelow(root, "/run/media")) {
    kind = "Removable Disk";
    picture = TDrivePicture::FloppyDisk;
  } else if (fsType == "nfs" || fsType == "nfs4" || fsType == "cifs" || fsType == "smb3" || fsType == "smbfs" ||
             fsType == "fuse.sshfs" || fsType == "sshfs" || fsType.find("gvfs") != std::string::npos) {
    kind = "Network Drive";
    picture = TDrivePicture::NetworkCn;
  } else if (fsType == "iso9660" || fsType == "udf") {
    kind = "CD Drive";
    picture = TDrivePicture::CdRomDisk;
  } else if (fsType == "tmpfs" || fsType == "ramfs") {
    kind = "Ram Drive";
    picture = TDrivePicture::RamMem;
  } else {
    kind = "Local Disk";
    picture = TDrivePicture::HardDisk;
  }
  return true;
}

std::vector<TDriveEntry> MakeDriveEntries(const std::vector<TVolume>& volumes, const std::string& home,
                                          TTextCase textCase) {
  // A volume without a label shows no empty brackets.
  auto labelText = [&](const std::string& label) {
    // Example: the label "Data" gives " [DATA]" with tcUpperCase and " [data]" otherwise.
    if (label.empty()) return std::string();
    return " [" + (textCase == TTextCase::tcUpperCase ? Upper(label) : Lower(label)) + "]";
  };
  std::vector<TDriveEntry> entries;
  for (const TVolume& v : volumes) {
    std::string kind;
    TDrivePicture picture;
    if (!ClassifyVolume(v, kind, picture)) continue;
    entries.push_back({v.RootPath, v.RootPath + " " + kind + labelText(v.Label), picture});
  }
  // The home folder is added last, as a hard disk labelled with its own last name. Example:
  // "/home/ann" gives "/home/ann Home Folder [ann]".
  if (!home.empty())
    entries.push_back({home, home + " Home Folder" + labelText(LastComponent(home)), TDrivePicture::HardDisk});
  return entries;
}

std::vector<TVolume> MountedVolumes() {
  std::vector<TVolume> volumes;
  for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
    // Volumes that are not valid or not ready are skipped. The root path is cleaned so it compares
    // with the CleanFolder paths used elsewhere.
    if (!s.isValid() || !s.isReady()) continue;
    volumes.push_back({CleanFolder(s.rootPath().toStdString()), s.fileSystemType().toStdString(),
                       s.name().toStdString()});
  }
  return volumes;
}

int DriveIndexFor(const std::vector<TDriveEntry>& entries, const std::string& folder) {
  int best = -1;
  std::size_t bestLength = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& p = entries[i].Path;
    // The longest matching path wins. Example: with "/" and "/home/ann" both listed,
    // "/home/ann/Room" gives the home entry. The result is -1 when no entry holds the folder.
    if (IsAtOrBelow(folder, p) && (best < 0 || p.size() > bestLength)) {
      best = static_cast<int>(i);
      bestLength = p.size();
    }
  }
  return best;
}

}  // namespace trevona
