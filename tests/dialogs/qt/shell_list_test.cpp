#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <unistd.h>

#include "dialogs/XiDialog.h"
#include "dialogs/qt/ShellList.h"
#include "platform/Files.h"
#include "support/DataCopy.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A small tree in a temporary folder:
//   Root/  alpha/  Beta/  Jobs/  Wood/  wood/  .hidden/
//          Kitchen.k3D  bath.K3D  Job1.kpJ  plan.LOG  notes.txt  .secret.k3D  Odd.xyz
class ShellList : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = (fs::temp_directory_path() / ("trevona_shell_list_" + std::to_string(::getpid()))).string();
    fs::remove_all(Root);
    for (const char* d : {"alpha", "Beta", "Jobs", "Wood", "wood", ".hidden"}) fs::create_directories(At(d));
    for (const char* f : {"Kitchen.k3D", "bath.K3D", "Job1.kpJ", "plan.LOG", "notes.txt", ".secret.k3D", "Odd.xyz"})
      std::ofstream(At(f)) << f;
    List.Messages = &Boxes;
    List.SafeFolders = DefaultSafeFolders();
    TShellListModel::LastListedFolder.clear();
    TShellListModel::ProtectedDataFolder.clear();
    StartDir = fs::current_path();
  }
  void TearDown() override {
    EXPECT_EQ(fs::current_path(), StartDir) << "the working directory must never change";
    TShellListModel::ProtectedDataFolder.clear();
    fs::remove_all(Root);
  }
  std::string At(const std::string& name) const { return Root + "/" + name; }

  std::vector<std::string> Texts(TShellEntryKind kind) const {
    std::vector<std::string> out;
    for (const TShellEntry& e : List.Entries())
      if (e.Kind == kind) out.push_back(e.Text);
    return out;
  }
  int IndexOf(const std::string& text) const {
    for (std::size_t i = 0; i < List.Entries().size(); ++i)
      if (List.Entries()[i].Text == text) return static_cast<int>(i);
    return -1;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& b : Boxes.Shown) out.push_back(b.Message);
    return out;
  }

  std::string Root;
  fs::path StartDir;
  TShellListModel List;
  TScriptedMessages Boxes;
};

TEST_F(ShellList, ListsPathFoldersAndFilesOfEachPattern) {
  List.SetMask("*.k3D;*.kpJ");
  List.ChangeDir(Root);
  // "/" and every folder above, the folder itself, its folders sorted
  // without regard to case (hidden ones left out), then the files.
  std::vector<std::string> path = {"/"};
  for (const auto& part : fs::path(Root).relative_path()) path.push_back(part.string());
  const std::string current = path.back();
  path.pop_back();
  EXPECT_EQ(Texts(TShellEntryKind::PathUp), path);
  EXPECT_EQ(Texts(TShellEntryKind::Current), std::vector<std::string>{current});
  auto folders = Texts(TShellEntryKind::Subfolder);
  ASSERT_EQ(folders.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(folders.begin(), folders.begin() + 3),
            (std::vector<std::string>{"alpha", "Beta", "Jobs"}));
  EXPECT_EQ(Lower(folders[3]) + Lower(folders[4]), "woodwood");
  EXPECT_EQ(Texts(TShellEntryKind::File), (std::vector<std::string>{"bath.K3D", "Kitchen.k3D", "Job1.kpJ"}));
  EXPECT_EQ(List.Entries()[List.SelectedIndex()].Kind, TShellEntryKind::Current);

  // Pictures come from the extension list; others get the unknown picture.
  List.SetMask("*.*");
  List.Reload();
  struct {
    const char* file;
    int picture;
  } pictures[] = {{"plan.LOG", 9}, {"notes.txt", 2}, {"Odd.xyz", -1}, {"Kitchen.k3D", -1}};
  for (const auto& p : pictures) {
    ASSERT_GE(IndexOf(p.file), 0) << p.file;
    EXPECT_EQ(List.Entries()[IndexOf(p.file)].Picture, p.picture) << p.file;
  }
  EXPECT_EQ(IndexOf(".secret.k3D"), -1);

  // "/" is listed as the current folder itself.
  List.ChangeDir("/");
  ASSERT_FALSE(List.Entries().empty());
  EXPECT_EQ(List.Entries()[0], (TShellEntry{"/", TShellEntryKind::Current, -1}));
}

TEST_F(ShellList, ClicksNavigateAndFillTheNameBox) {
  List.InitialFile = "Untitled.k3D";
  List.SetMask("*.k3D");
  List.ChangeDir(Root);
  EXPECT_EQ(List.NameText(), "Untitled.k3D");
  List.ItemClicked(IndexOf("Kitchen.k3D"));
  EXPECT_TRUE(List.FileSelected());
  EXPECT_EQ(List.NameText(), "Kitchen.k3D");
  List.ItemClicked(IndexOf("Jobs"));
  EXPECT_EQ(List.Directory(), At("Jobs"));
  EXPECT_EQ(List.NameText(), "Untitled.k3D");
  // The path entry of the tree's folder goes back up.
  List.ItemClicked(IndexOf(fs::path(Root).filename().string()));
  EXPECT_EQ(List.Directory(), Root);
}

TEST_F(ShellList, HistoryAndLastFolderWithTheirMessages) {
  List.ChangeDir(Root);
  List.ItemClicked(IndexOf("Jobs"));
  EXPECT_EQ(List.History(), (std::vector<std::string>{Root, At("Jobs")}));
  EXPECT_EQ(TShellListModel::LastListedFolder, At("Jobs"));
  List.GoBack();
  EXPECT_EQ(List.Directory(), Root);
  EXPECT_EQ(List.History(), std::vector<std::string>{Root});

  // At the start of the history: said only with the prompt on.
  List.GoBack();
  EXPECT_TRUE(Boxes.Shown.empty());
  List.HistoryPrompt = true;
  Boxes.Answers = {TBoxButton::Ok};
  List.GoBack();
  EXPECT_EQ(Messages(), std::vector<std::string>{"End of directory history, cannot go back."});

  // Last folder: back to a folder listed before, or a message when none.
  TShellListModel::LastListedFolder = At("Beta");
  List.GoToLastFolder();
  EXPECT_EQ(List.Directory(), At("Beta"));
  Boxes.Shown.clear();
  TShellListModel::LastListedFolder.clear();
  List.GoToLastFolder();
  EXPECT_TRUE(Boxes.Shown.empty());
  List.LastFolderPrompt = true;
  Boxes.Answers = {TBoxButton::Ok};
  List.GoToLastFolder();
  EXPECT_EQ(Messages(), std::vector<std::string>{"A folder has to visited first."});
  EXPECT_EQ(List.Directory(), At("Beta"));
}

TEST_F(ShellList, AMissingFolderListsNoFiles) {
  List.ChangeDir(Root);
  List.ChangeDir(At("Gone"));
  EXPECT_EQ(Texts(TShellEntryKind::Current), std::vector<std::string>{"Gone"});
  EXPECT_TRUE(Texts(TShellEntryKind::Subfolder).empty());
  EXPECT_TRUE(Texts(TShellEntryKind::File).empty());
}

// A folder whose name is no UTF-8 text is entered and listed as the
// system's bytes; a temporary file the program left is never listed.
TEST_F(ShellList, AFolderNamedInBytesThatAreNoTextIsListedAsItIs) {
  const std::string odd = At("d\xe9ta\xff");
  fs::create_directories(odd + "/Cabinets");
  for (const char* f : {"Base.k3D", "Base.k3D.tmp918414"}) std::ofstream(odd + "/" + f) << f;
  List.SetMask("*.k3D*");
  List.ChangeDir(odd + "/./");
  EXPECT_EQ(List.Directory(), odd);
  EXPECT_EQ(Texts(TShellEntryKind::Subfolder), std::vector<std::string>{"Cabinets"});
  EXPECT_EQ(Texts(TShellEntryKind::File), std::vector<std::string>{"Base.k3D"});
  List.ItemClicked(IndexOf("Cabinets"));
  EXPECT_EQ(List.Directory(), odd + "/Cabinets");
}

TEST_F(ShellList, NewFolderIsEnteredAndReported) {
  List.CreateFolderPrompt = true;
  List.ChangeDir(Root);
  Boxes.Answers = {TBoxButton::Ok, TBoxButton::Ok};
  List.MakeNewFolder();
  EXPECT_EQ(List.Directory(), At("New Folder"));
  List.MakeNewFolder();  // a second press makes one inside the first
  EXPECT_TRUE(fs::is_directory(At("New Folder/New Folder")));
  EXPECT_EQ(Messages(), std::vector<std::string>(2, "A folder called \"New Folder\" has been created."));

  // Where one exists already nothing happens and nothing is said.
  Boxes.Shown.clear();
  List.ChangeDir(Root);
  List.MakeNewFolder();
  EXPECT_EQ(List.Directory(), Root);
  EXPECT_TRUE(Boxes.Shown.empty());

  // A folder that cannot be made is reported, never announced as made.
  List.ChangeDir(At("Gone"));
  Boxes.Answers = {TBoxButton::Ok};
  List.MakeNewFolder();
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_NE(Boxes.Shown[0].Message.find("could not be created"), std::string::npos);
  EXPECT_FALSE(fs::exists(At("Gone")));
}

TEST_F(ShellList, RenameInPlaceRefusesNamesThatWouldLoseOrEscape) {
  List.ChangeDir(Root);
  List.RenameSelected("Kitchen.k3D", true, "Galley.k3D");
  EXPECT_TRUE(fs::exists(At("Galley.k3D")));
  EXPECT_FALSE(fs::exists(At("Kitchen.k3D")));
  EXPECT_GE(IndexOf("Galley.k3D"), 0);

  // An existing name would be replaced without a word on Linux.
  for (const char* bad : {"bath.K3D", "Jobs", "", "../Galley.k3D", "sub/Galley.k3D", ".."}) {
    SCOPED_TRACE(bad);
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::Ok};
    List.RenameSelected("Galley.k3D", true, bad);
    EXPECT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_TRUE(fs::exists(At("Galley.k3D")));
  }
  std::ifstream kept(At("bath.K3D"));
  std::string content;
  kept >> content;
  EXPECT_EQ(content, "bath.K3D");

  // The current folder takes the typed name without its extension.
  List.ChangeDir(At("Jobs"));
  List.RenameSelected("Jobs", false, "Jobs 2.5");
  EXPECT_EQ(List.Directory(), At("Jobs 2"));
  EXPECT_TRUE(fs::is_directory(At("Jobs 2")));
  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::Ok};
  List.RenameSelected("Jobs 2", false, "alpha");
  EXPECT_EQ(Messages(), std::vector<std::string>{"Sorry cannot rename this folder. A folder already exists under this name."});
  EXPECT_TRUE(fs::is_directory(At("Jobs 2")));
}

TEST_F(ShellList, DeleteRefusesFoldersThatHoldTheSystemOrTheData) {
  // The data folder lies inside the tree; it and every folder above it stay.
  fs::create_directories(At("Shop/Data"));
  TShellListModel::ProtectedDataFolder = At("Shop/Data");
  const std::string mount = "/proc";  // a mount point on every Linux machine

  struct {
    std::string folder;
    std::string message;
  } cases[] = {
      {"/", "Cannot delete the root folder: /"},
      {QDir::homePath().toStdString(), "Cannot delete this folder: " + QDir::homePath().toStdString()},
      {At("Shop/Data"), "Cannot delete this folder: " + At("Shop/Data")},
      {At("Shop"), "Cannot delete this folder: " + At("Shop")},
      {mount, "Cannot delete this folder: " + mount},
      {At("Wood"), "Cannot delete this folder: Wood"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::Ok};  // a question would be answered "not Yes"
    List.ChangeDir(c.folder);
    List.DeleteSelected();
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_TRUE(fs::is_directory(c.folder));
  }

  // "wood" is not a protected name; the question names the whole path.
  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::Yes};
  List.ChangeDir(At("wood"));
  List.DeleteSelected();
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Message.rfind("The selected folder will be deleted: " + At("wood") + "\r\r", 0), 0u);
  EXPECT_FALSE(fs::exists(At("wood")));
  EXPECT_TRUE(fs::is_directory(At("Wood")));

  // In a multi-select showing nothing is deleted.
  List.MultiSelect = true;
  Boxes.Shown.clear();
  List.ChangeDir(At("Beta"));
  List.DeleteSelected();
  EXPECT_TRUE(Boxes.Shown.empty());
  EXPECT_TRUE(fs::is_directory(At("Beta")));
}

TEST_F(ShellList, DeletingAFolderRemovesItsLinksNotWhatTheyPointTo) {
  const std::string outside = Root + "_outside";
  fs::create_directories(outside);
  std::ofstream(outside + "/keep.k3D") << "keep";
  fs::create_directories(At("Doomed/inner"));
  fs::create_directory_symlink(outside, At("Doomed/inner/link"));
  std::ofstream(At("Doomed/old.k3D")) << "old";

  List.ChangeDir(Root);
  List.ItemClicked(IndexOf("Doomed"));
  List.ItemClicked(IndexOf("inner"));
  Boxes.Answers = {TBoxButton::Yes};
  List.ChangeDir(At("Doomed"));
  List.DeleteSelected();
  EXPECT_FALSE(fs::exists(At("Doomed")));
  EXPECT_TRUE(fs::exists(outside + "/keep.k3D"));
  // The list shows the parent, and the history no longer leads into the
  // deleted folder.
  EXPECT_EQ(List.Directory(), Root);
  for (const std::string& h : List.History()) EXPECT_EQ(h.find(At("Doomed")), std::string::npos) << h;
  fs::remove_all(outside);

  // A file: asked by name, then gone.
  List.ItemClicked(IndexOf("notes.txt"));
  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::Yes};
  List.DeleteSelected();
  EXPECT_EQ(Messages(), std::vector<std::string>{"The selected file will be deleted: notes.txt\r\rDo you want to delete this file?"});
  EXPECT_FALSE(fs::exists(At("notes.txt")));
  EXPECT_EQ(IndexOf("notes.txt"), -1);
}

TEST_F(ShellList, FailedDeleteAndRenameAreReported) {
  List.ChangeDir(Root);
  List.ItemClicked(IndexOf("notes.txt"));
  fs::remove(At("notes.txt"));  // gone behind the list's back
  Boxes.Answers = {TBoxButton::Yes, TBoxButton::Ok};
  List.DeleteSelected();
  ASSERT_EQ(Boxes.Shown.size(), 2u);
  EXPECT_EQ(Boxes.Shown[1].Message.rfind("The file notes.txt could not be deleted", 0), 0u);
  EXPECT_EQ(IndexOf("notes.txt"), -1);

  fs::remove(At("plan.LOG"));
  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::Ok};
  List.RenameSelected("plan.LOG", true, "plan2.LOG");
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Message.rfind("Sorry cannot rename this file: ", 0), 0u);
  EXPECT_FALSE(fs::exists(At("plan2.LOG")));
}

TEST(DriveBox, VolumesByKindWithTheirLabels) {
  struct {
    TVolume volume;
    bool listed;
    std::string kind;
    TDrivePicture picture;
  } cases[] = {
      {{"/", "ext4", "system"}, true, "Local Disk", TDrivePicture::HardDisk},
      {{"/media/joe/STICK", "vfat", "Stick"}, true, "Removable Disk", TDrivePicture::FloppyDisk},
      {{"/run/media/joe/CARD", "exfat", ""}, true, "Removable Disk", TDrivePicture::FloppyDisk},
      {{"/mnt/shop", "nfs4", ""}, true, "Network Drive", TDrivePicture::NetworkCn},
      {{"/mnt/office", "cifs", ""}, true, "Network Drive", TDrivePicture::NetworkCn},
      {{"/mnt/remote", "fuse.sshfs", ""}, true, "Network Drive", TDrivePicture::NetworkCn},
      {{"/mnt/cdrom", "iso9660", "PLANS"}, true, "CD Drive", TDrivePicture::CdRomDisk},
      {{"/tmp", "tmpfs", ""}, true, "Ram Drive", TDrivePicture::RamMem},
      {{"/proc", "proc", ""}, false, "", TDrivePicture::HardDisk},
      {{"/sys/fs/cgroup", "cgroup2", ""}, false, "", TDrivePicture::HardDisk},
      {{"/run/user/1000", "tmpfs", ""}, false, "", TDrivePicture::HardDisk},
      {{"/snap/core/1", "squashfs", ""}, false, "", TDrivePicture::HardDisk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volume.RootPath);
    std::string kind;
    TDrivePicture picture = TDrivePicture::HardDisk;
    EXPECT_EQ(ClassifyVolume(c.volume, kind, picture), c.listed);
    if (!c.listed) continue;
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(picture, c.picture);
  }

  const std::vector<TVolume> volumes = {{"/", "ext4", "System"}, {"/media/joe/Stick", "vfat", "Stick"},
                                        {"/proc", "proc", ""}};
  auto upper = MakeDriveEntries(volumes, "/home/joe", TTextCase::tcUpperCase);
  ASSERT_EQ(upper.size(), 3u);
  EXPECT_EQ(upper[0].Text, "/ Local Disk [SYSTEM]");
  EXPECT_EQ(upper[1].Text, "/media/joe/Stick Removable Disk [STICK]");  // the path keeps its case
  EXPECT_EQ(upper[2].Text, "/home/joe Home Folder [JOE]");
  EXPECT_EQ(MakeDriveEntries(volumes, "", TTextCase::tcLowerCase)[0].Text, "/ Local Disk [system]");
  // A volume without a label shows no empty brackets.
  EXPECT_EQ(MakeDriveEntries({{"/", "overlay", ""}}, "", TTextCase::tcUpperCase)[0].Text, "/ Local Disk");

  // The list's folder selects the entry that holds it most closely.
  EXPECT_EQ(DriveIndexFor(upper, "/media/joe/Stick/Jobs"), 1);
  EXPECT_EQ(DriveIndexFor(upper, "/home/joe/Cabinets"), 2);
  EXPECT_EQ(DriveIndexFor(upper, "/media/joe/Sticky"), 0);
}

TEST(SpecialFolders, KindsWithoutAFolderGiveAnEmptyPath) {
  std::string path = "unchanged";
  GetSpecialFolder(11, path);
  EXPECT_EQ(path, "unchanged");
  GetSpecialFolder(2, path);  // the computer itself is no folder
  EXPECT_EQ(path, "");
  for (int kind = 0; kind <= 10; ++kind) {
    GetSpecialFolder(kind, path);
    if (!path.empty()) {
      EXPECT_TRUE(fs::is_directory(path)) << kind << " " << path;
    }
  }
}

// The user's folder settings name the templates folder in bytes that are no
// UTF-8 text: the forms' special folder is that folder, by its bytes.
TEST(SpecialFolders, ATemplatesFolderNamedInBytesThatAreNoTextIsFound) {
  test::TTempFolder root("trevona-templates-bytes-");
  const fs::path templates = root.Root / "d\xe4ta\xff";
  fs::create_directories(templates);
  fs::create_directories(root.Root / "config");
  ASSERT_TRUE(WriteFileAtomic(root.Root / "config" / "user-dirs.dirs",
                              "XDG_TEMPLATES_DIR=\"" + templates.native() + "\"\n"));
  const char* before = std::getenv("XDG_CONFIG_HOME");
  const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
  ::setenv("XDG_CONFIG_HOME", (root.Root / "config").c_str(), 1);
  std::string path;
  GetSpecialFolder(7, path);
  if (kept)
    ::setenv("XDG_CONFIG_HOME", kept->c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(path, templates.native());
}

}  // namespace
}  // namespace trevona
