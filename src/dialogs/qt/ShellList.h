#pragma once
// The folder-and-file list of the open and save forms as a model: what it
// lists, how it navigates, its history and its file operations (new folder,
// rename, delete). It reads the file system through QtCore and never
// changes the process working directory. The list widget draws it.
#include <functional>
#include <string>
#include <vector>

#include "dialogs/SkinColours.h"

namespace trevona {

class IMessagePresenter;

enum class TShellEntryKind { PathUp, Current, Subfolder, File };

struct TShellEntry {
  std::string Text;
  TShellEntryKind Kind = TShellEntryKind::File;
  int Picture = -1;  // files: index into Extensions, -1 the unknown-type picture
  bool operator==(const TShellEntry&) const = default;
};

// Folder and name joined with one slash.
std::string JoinPath(const std::string& folder, const std::string& name);

class TShellListModel {
 public:
  TShellListModel();

  std::vector<std::string> Extensions;   // entry i uses type picture i
  std::vector<std::string> SafeFolders;  // folder names that may not be deleted
  std::string InitialFile;               // name box text when no file is selected
  bool MultiSelect = false;
  bool HistoryPrompt = false;
  bool CreateFolderPrompt = false;
  bool LastFolderPrompt = false;
  IMessagePresenter* Messages = nullptr;  // null: the default presenter
  std::function<void()> OnChange;         // after every selection change
  std::function<void()> OnListed;         // the entries have changed
  std::function<void(bool)> OnBusy;       // a long listing starts (true) and ends (false)

  const std::string& Directory() const { return Directory_; }
  void SetDirectory(const std::string& folder);  // stores only
  void ChangeDir(const std::string& folder);     // stores and lists
  const std::string& Mask() const { return Mask_; }
  // A different mask lists the current folder's files again (appended).
  void SetMask(const std::string& mask);

  void Reload();  // ReadFolder, then ListFiles
  void ReadFolder();
  void ListFiles();

  const std::vector<TShellEntry>& Entries() const { return Entries_; }
  int SelectedIndex() const { return Selected_; }
  bool FileSelected() const { return FileSelected_; }
  std::string FileName() const;  // selected entry when it is a file
  // A click on entry `index`: path and subfolder entries are entered.
  void ItemClicked(int index);
  void SelectionChanged();
  // The rows picked in a multi-select showing (Ctrl- or Shift-click): the
  // name box names their files. A new listing picks nothing.
  void SetPicked(std::vector<int> rows);
  // The linked name box.
  const std::string& NameText() const { return NameText_; }
  void SetNameText(const std::string& text) { NameText_ = text; }

  const std::vector<std::string>& History() const { return History_; }
  void ClearHistory() { History_.clear(); }
  void GoBack();
  void GoToLastFolder();
  void EnterFolder(const std::string& folder);

  // File operations.
  void MakeNewFolder();
  bool IsSafeFolder(const std::string& name) const;
  // Why the current folder may not be deleted or renamed; empty when it may.
  std::string ProtectionReason() const;
  void DeleteSelected();
  // Renames the file selected when the rename began, or the current folder.
  void RenameSelected(const std::string& oldName, bool fileSelected, const std::string& newName);

  // Shared by every list of the program.
  static std::string LastListedFolder;
  static const TSkinColours* MessageGradient;
  // The program's data folder: neither it nor any folder above it may be
  // deleted or renamed from a list.
  static std::string ProtectedDataFolder;

 private:
  void Information(const std::string& text);
  bool Question(const std::string& text);
  void ForgetHistoryUnder(const std::string& folder);

  std::string Directory_ = "/";
  std::string Mask_ = "*.*";
  std::vector<TShellEntry> Entries_;
  int Selected_ = -1;
  bool FileSelected_ = false;
  bool GoingBack_ = false;
  std::vector<int> Picked_;
  std::string NameText_;
  std::vector<std::string> History_;
};

// The default type-picture extensions.
const std::vector<std::string>& DefaultExtensions();
// The folder names the forms protect.
const std::vector<std::string>& DefaultSafeFolders();

// The user's home folder, as the system's bytes name it.
std::string HomeFolder();
// Paths of the eleven shell folder kinds (0-10): empty where Linux has no
// such folder; any other kind leaves `path` untouched.
void GetSpecialFolder(int kind, std::string& path);

// ---------------------------------------------------------------- drives

enum class TTextCase { tcLowerCase, tcUpperCase };
enum class TDrivePicture { FloppyDisk, HardDisk, NetworkCn, CdRomDisk, RamMem };

struct TVolume {
  std::string RootPath;
  std::string FileSystem;
  std::string Label;
};

struct TDriveEntry {
  std::string Path;
  std::string Text;
  TDrivePicture Picture = TDrivePicture::HardDisk;
};

// Kind name and picture of a volume, from where it is mounted and its file
// system; false for pseudo and system mounts that are no place for files.
bool ClassifyVolume(const TVolume& volume, std::string& kind, TDrivePicture& picture);
// One entry per listed volume and the home folder.
std::vector<TDriveEntry> MakeDriveEntries(const std::vector<TVolume>& volumes, const std::string& home,
                                          TTextCase textCase);
// The mounted volumes of this machine that are valid and ready.
std::vector<TVolume> MountedVolumes();
// The entry whose path holds `folder` most closely; -1 when none does.
int DriveIndexFor(const std::vector<TDriveEntry>& entries, const std::string& folder);

}  // namespace trevona
