#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <functional>
#include <sstream>

#include "support/CommaLocale.h"
#include "support/DataCopy.h"
#include "support/KilledRun.h"
#include "support/PlantedLinks.h"
#include "support/Unprivileged.h"
#include "platform/FileDurability.h"
#include "platform/Files.h"
#include "platform/TemporaryRecordHold.h"

namespace {
// Every flush to the disk this program asks for passes here on its way to
// the C library, so a test can see what was flushed and when.
std::function<void(int)> gFlushWatch;
}  // namespace

extern "C" int fsync(int fd) {
  if (gFlushWatch) gFlushWatch(fd);
  static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
  return real(fd);
}

namespace trevona {
namespace {

TEST(Files, TextListsUseCrlfAndReadAnyLineEnd) {
  fs::path dir = fs::temp_directory_path() / ("trevona-files-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ASSERT_TRUE(WriteTextList(dir / "a.inf", {"Oak", "", "Maple 3/4"}));
  EXPECT_EQ(*ReadWholeFile(dir / "a.inf"), "Oak\r\n\r\nMaple 3/4\r\n");
  EXPECT_EQ(*ReadTextList(dir / "a.inf"), (std::vector<std::string>{"Oak", "", "Maple 3/4"}));
  ASSERT_TRUE(WriteFileAtomic(dir / "b.inf", "one\ntwo"));
  EXPECT_EQ(*ReadTextList(dir / "b.inf"), (std::vector<std::string>{"one", "two"}));
  EXPECT_FALSE(ReadTextList(dir / "missing.inf"));
  // A write into a folder that does not exist fails and says so.
  EXPECT_FALSE(WriteTextList(dir / "nope" / "c.inf", {"x"}));
  fs::remove_all(dir);
}

std::uintmax_t ModeOf(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : ~0u;
}

// Every writer of whole files: a link at the file's name or at its
// temporary name is never written through, the file's own name ends up a
// file of the program's, and the temporary name taken is another one.
TEST(Files, WritersNeverWriteThroughALink) {
  struct Writer {
    const char* label;
    std::function<FileResult(const fs::path&)> write;
  };
  struct Record {
    std::int32_t A = 7;
    double B = 2.5;
  };
  const Writer writers[] = {
      {"whole file", [](const fs::path& p) { return WriteFileAtomic(p, "bytes"); }},
      {"text list", [](const fs::path& p) { return WriteTextList(p, {"Oak", "Maple"}); }},
      {"record", [](const fs::path& p) { return WriteRecordFile(p, Record{}); }},
  };
  test::TTempFolder dir("trevona-files-links-");
  fs::create_directories(dir.Root / "data");
  fs::create_directories(dir.Root / "outside");
  for (const Writer& w : writers) {
    const fs::path target = dir.Root / "data" / (std::string(w.label) + ".inf");
    test::TPlantedLinks links(target, dir.Root / "outside");
    ASSERT_TRUE(w.write(target)) << w.label;
    EXPECT_TRUE(links.OutsideUnchanged()) << w.label;
    EXPECT_TRUE(links.TargetReplaced()) << w.label;
    EXPECT_FALSE(fs::exists(target.string() + ".tmp2")) << w.label;
  }
  EXPECT_EQ(*ReadWholeFile(dir.Root / "data" / "text list.inf"), "Oak\r\nMaple\r\n");
}

// A file the user made read-only is refused by name and keeps its bytes and
// mode; a writable file is replaced and keeps its mode too.
TEST(Files, ReadOnlyFilesAreRefusedAndModesKept) {
  test::TTempFolder dir("trevona-files-modes-");
  const fs::path locked = dir.Root / "Kitchen.kpJ", open = dir.Root / "Kitchen.krm";
  ASSERT_TRUE(WriteFileAtomic(locked, "old"));
  ASSERT_TRUE(WriteFileAtomic(open, "old"));
  ::chmod(locked.c_str(), 0444);
  ::chmod(open.c_str(), 0640);
  const FileResult refused = WriteFileAtomic(locked, "new");
  EXPECT_EQ(refused.Error, "Cannot write the file \"Kitchen.kpJ\". It is read-only.");
  EXPECT_EQ(*ReadWholeFile(locked), "old");
  EXPECT_EQ(ModeOf(locked), 0444u);
  ASSERT_TRUE(WriteFileAtomic(open, "new"));
  EXPECT_EQ(*ReadWholeFile(open), "new");
  EXPECT_EQ(ModeOf(open), 0640u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Root), fs::directory_iterator()), 2);
}

// A file this user may not write in a folder it may write is refused as a
// read-only one, and a folder it may not write in is named as the reason:
// planted for real and tried without privileges. As root that is root's own
// file tried by another user; as anyone else, the user's own file that only
// its group and others may write.
TEST(Files, FilesAndFoldersThisUserMayNotWriteAreRefused) {
  test::TTempFolder dir("trevona-files-others-");
  const fs::path open = dir.Root / "open", shut = dir.Root / "shut";
  fs::create_directories(open);
  fs::create_directories(shut);
  const fs::path theirs = open / "Kitchen.kpJ";
  ASSERT_TRUE(WriteFileAtomic(theirs, "old"));
  test::GiveToUnprivileged(open);
  if (test::RunningAsRoot()) {
    ASSERT_EQ(::lchown(theirs.c_str(), 0, 0), 0);
    ::chmod(theirs.c_str(), 0644);
  } else {
    ::chmod(theirs.c_str(), 0466);
    ::chmod(shut.c_str(), 0555);
  }
  const std::string answer = test::RunUnprivileged([&] {
    return WriteFileAtomic(theirs, "new").Error + "|" + (IsReadOnlyFile(theirs) ? "read-only" : "writable") + "|" +
           WriteFileAtomic(shut / "Kitchen.krm", "new").Error + "|" + WriteFileAtomic(open / "Mine.kpJ", "new").Error;
  });
  EXPECT_EQ(answer,
            "Cannot write the file \"Kitchen.kpJ\". It is read-only.|read-only|"
            "Cannot write the file \"Kitchen.krm\". Its folder \"shut\" is read-only.|");
  EXPECT_EQ(*ReadWholeFile(theirs), "old");
  EXPECT_EQ(*ReadWholeFile(open / "Mine.kpJ"), "new");
  struct stat st {};
  ASSERT_EQ(::lstat(theirs.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, test::RunningAsRoot() ? 0u : ::getuid()) << "the file stays its owner's";
  ::chmod(shut.c_str(), 0755);
}

// A folder the user may write and enter but not read (mode 0333) cannot be
// opened for its flush; the new file is in place all the same, and the save
// is no failure.
TEST(Files, AFolderThatCannotBeOpenedForItsFlushFailsNoSave) {
  test::TTempFolder dir("trevona-files-unreadable-");
  const fs::path shut = dir.Root / "shut";
  fs::create_directories(shut);
  ASSERT_TRUE(WriteFileAtomic(shut / "Kitchen.kpJ", "old"));
  test::GiveToUnprivileged(shut);
  ::chmod(shut.c_str(), 0333);
  const std::string answer = test::RunUnprivileged([&] {
    const std::string one = WriteFileAtomic(shut / "Kitchen.kpJ", "new").Error;
    return one + "|" +
           ReplaceFilesTogether(shut, "Job.replacing", {{"Kitchen.kpJ", "newer"}, {"Kitchen.krm", "room"}}).Error;
  });
  ::chmod(shut.c_str(), 0755);
  EXPECT_EQ(answer, "|");
  EXPECT_EQ(ReadWholeFile(shut / "Kitchen.kpJ"), "newer");
  EXPECT_EQ(ReadWholeFile(shut / "Kitchen.krm"), "room");
  EXPECT_EQ(std::distance(fs::directory_iterator(shut), fs::directory_iterator()), 2);
}

// Root replacing a user's files (a start as root in the user's data folder)
// leaves them the user's, with their modes: the user's next start may still
// write them.
TEST(Files, RootReplacingAUsersFileLeavesItTheUsers) {
  if (!test::RunningAsRoot()) GTEST_SKIP() << "only root may make a file another user's";
  test::TTempFolder dir("trevona-files-owners-");
  const fs::path one = dir.Root / "Desktop.inf", two = dir.Root / "WoodM.inf", three = dir.Root / "WoodP.inf";
  for (const fs::path& p : {one, two, three}) {
    ASSERT_TRUE(WriteFileAtomic(p, "old"));
    ASSERT_EQ(::lchown(p.c_str(), test::kUnprivilegedId, test::kUnprivilegedId), 0);
    ::chmod(p.c_str(), 0640);
  }
  ASSERT_TRUE(WriteFileAtomic(one, "new"));
  ASSERT_TRUE(ReplaceFilesTogether(dir.Root, "Lists.replacing", {{"WoodM.inf", "new"}, {"WoodP.inf", "new"}}));
  for (const fs::path& p : {one, two, three}) {
    struct stat st {};
    ASSERT_EQ(::lstat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, test::kUnprivilegedId) << p.filename();
    EXPECT_EQ(st.st_gid, test::kUnprivilegedId) << p.filename();
    EXPECT_EQ(st.st_mode & 07777, 0640u) << p.filename();
  }
  EXPECT_EQ(ReadWholeFile(three), "new");
  // A new file is the process's own.
  ASSERT_TRUE(WriteFileAtomic(dir.Root / "New.inf", "new"));
  struct stat made {};
  ASSERT_EQ(::lstat((dir.Root / "New.inf").c_str(), &made), 0);
  EXPECT_EQ(made.st_uid, 0u);
}

// Files replaced together, the run killed before each of its renames and
// removals: the files are all old, or, once the commit record is written,
// the finishing at the next start makes them all new (the file that goes,
// gone). A group with a target that may not be replaced writes nothing; a
// record that is not the program's renames nothing.
TEST(Files, FilesReplacedTogetherAreAllOldOrAllNew) {
  test::TTempFolder dir("trevona-files-together-");
  const std::vector<TReplacedFile> group = {{"A.inf", "new a"}, {"B.inf", "new b"}, {"C.inf", "", true}};
  auto contents = [&] {
    std::string all;
    for (const TReplacedFile& f : group) all += ReadWholeFile(dir.Root / f.Name).value_or("missing") + "|";
    return all;
  };
  auto reset = [&] {
    fs::remove_all(dir.Root);
    fs::create_directories(dir.Root);
    for (const char* name : {"A.inf", "B.inf", "C.inf"}) ASSERT_TRUE(WriteFileAtomic(dir.Root / name, "old"));
  };
  // The record's rename, one for each file (a rename or a removal), the
  // record's removal.
  const int steps = 1 + static_cast<int>(group.size()) + 1;
  for (int kill = 0; kill < steps; ++kill) {
    SCOPED_TRACE(kill);
    reset();
    ASSERT_TRUE(test::KilledBeforeRename(kill, [&] { (void)ReplaceFilesTogether(dir.Root, "Group.replacing", group); }));
    EXPECT_EQ(fs::exists(dir.Root / "Group.replacing"), kill > 0);
    ASSERT_TRUE(FinishReplacement(dir.Root, "Group.replacing"));
    EXPECT_EQ(contents(), kill == 0 ? "old|old|old|" : "new a|new b|missing|");
    RemoveLeftoverTemporaries(dir.Root);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Root), fs::directory_iterator()), kill == 0 ? 3 : 2);
  }
  reset();
  ASSERT_FALSE(test::KilledBeforeRename(steps, [&] { (void)ReplaceFilesTogether(dir.Root, "Group.replacing", group); }));
  EXPECT_EQ(contents(), "new a|new b|missing|");

  reset();
  ::chmod((dir.Root / "C.inf").c_str(), 0444);
  EXPECT_EQ(ReplaceFilesTogether(dir.Root, "Group.replacing", group).Error,
            "Cannot write the file \"C.inf\". It is read-only.");
  fs::remove(dir.Root / "B.inf");
  fs::create_directory(dir.Root / "B.inf");
  EXPECT_EQ(ReplaceFilesTogether(dir.Root, "Group.replacing", group).Error,
            "Cannot write the file \"B.inf\". A folder stands at its name.");
  EXPECT_EQ(ReadWholeFile(dir.Root / "A.inf"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Root), fs::directory_iterator()), 3);

  // A file at the record's name that is none of the program's records (it
  // names a file that is no temporary of its target): nothing it names is
  // done, and it stays as it is.
  reset();
  ASSERT_TRUE(WriteFileAtomic(dir.Root / "Other.inf", "other"));
  ASSERT_TRUE(WriteTextList(dir.Root / "Group.replacing", {"Trevona replacement", "Other.inf", "A.inf"}));
  ASSERT_TRUE(FinishReplacement(dir.Root, "Group.replacing"));
  EXPECT_EQ(ReadWholeFile(dir.Root / "A.inf"), "old");
  EXPECT_EQ(ReadWholeFile(dir.Root / "Other.inf"), "other");
  EXPECT_EQ(ReadWholeFile(dir.Root / "Group.replacing"), "Trevona replacement\r\nOther.inf\r\nA.inf\r\n");
}

// A rename of the group that fails after others were made (a folder stands
// at the last file's name for a moment) puts the renamed files back: every
// file old, the one the group would have made not there, nothing left
// behind. A run killed on the way back leaves them all old, or, before the
// way back is recorded, all new once the next start finishes the group.
TEST(Files, AGroupWhoseLaterRenameFailsEndsAllOld) {
  test::TTempFolder dir("trevona-files-rename-fails-");
  const std::vector<TReplacedFile> group = {{"A.inf", "new a"}, {"N.inf", "new n"}, {"B.inf", "new b"}};
  const fs::path b = dir.Root / "B.inf", held = dir.Root / "held";
  auto contents = [&] {
    std::string all;
    for (const TReplacedFile& f : group) all += ReadWholeFile(dir.Root / f.Name).value_or("missing") + "|";
    return all;
  };
  // Steps: the record, A, N, B (fails), the way back recorded, A back, N
  // back, the record removed.
  constexpr int kFails = 3, kNoKill = -1;
  for (int kill : {kNoKill, 4, 5, 6, 7}) {
    SCOPED_TRACE(kill);
    fs::remove_all(dir.Root);
    fs::create_directories(dir.Root);
    for (const char* name : {"A.inf", "B.inf"}) ASSERT_TRUE(WriteFileAtomic(dir.Root / name, "old"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int seen = 0;
      SetBeforeRename([&] {
        const int step = seen++;
        if (step == kFails) {
          fs::rename(b, held);
          fs::create_directory(b);
        } else if (step == kFails + 1) {
          fs::remove(b);
          fs::rename(held, b);
        }
        if (step == kill) ::_exit(3);
      });
      const FileResult r = ReplaceFilesTogether(dir.Root, "Group.replacing", group);
      ::_exit(r.Error == "Cannot write the file \"B.inf\". A folder stands at its name." ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kill == kNoKill ? 0 : 3);
    if (kill == kNoKill) {
      EXPECT_EQ(contents(), "old|missing|old|");
    }
    // The next start.
    ASSERT_TRUE(FinishReplacement(dir.Root, "Group.replacing"));
    RemoveLeftoverTemporaries(dir.Root);
    EXPECT_EQ(contents(), kill == kFails + 1 ? "new a|new n|new b|" : "old|missing|old|");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Root), fs::directory_iterator()), kill == kFails + 1 ? 3 : 2);
  }
}

// A name as long as the file system takes is saved: its temporary name is
// cut short before its extension, within the limit, whole characters only,
// and still one no list shows.
TEST(Files, LongNamesAreSavedAndTheirTemporaryNamesKnown) {
  std::string accented;
  while (accented.size() + 2 <= 240) accented += "\xC3\xA9";  // "é"
  const std::string names[] = {std::string(246, 'K') + ".kpJ", std::string(NAME_MAX - 4, 'R') + ".krm",
                               accented + ".k3D", std::string(NAME_MAX, 'x')};
  test::TTempFolder dir("trevona-files-long-");
  for (const std::string& name : names) {
    const fs::path target = dir.Root / name;
    ASSERT_TRUE(WriteFileAtomic(target, "saved")) << name.size();
    EXPECT_EQ(*ReadWholeFile(target), "saved") << name.size();
    std::string tmp;
    const int fd = OpenTemporaryBeside(target.string(), tmp);
    ASSERT_GE(fd, 0) << name.size();
    ::close(fd);
    const std::string taken = fs::path(tmp).filename().string();
    EXPECT_LE(taken.size(), static_cast<std::size_t>(NAME_MAX)) << taken;
    EXPECT_EQ(taken.compare(0, 40, name, 0, 40), 0) << taken;
    if (name.find('.') != std::string::npos) {
      EXPECT_TRUE(IsTemporaryName(taken)) << taken;
      EXPECT_FALSE(IsListedFile(taken, "*" + name.substr(name.rfind('.')) + "*")) << taken;
      EXPECT_NE(taken.find(name.substr(name.rfind('.')) + ".tmp"), std::string::npos) << taken;
    }
    RemoveTemporaryIn(AT_FDCWD, tmp);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Root), fs::directory_iterator()), 1) << taken;
    fs::remove(target);
  }
  // The accented name is cut between two characters.
  std::string tmp;
  const int fd = OpenTemporaryBeside((dir.Root / (accented + ".k3D")).string(), tmp);
  ASSERT_GE(fd, 0);
  ::close(fd);
  RemoveTemporaryIn(AT_FDCWD, tmp);
  const std::string stem = fs::path(tmp).filename().string();
  EXPECT_EQ(stem.find(".k3D.tmp") % 2, 0u) << stem;
}

// A record the user makes is on the disk before the rename puts it in
// place, and its folder's new entry after it; output made again is not
// flushed.
TEST(Files, RecordsReachTheDiskBeforeTheyCountAsSaved) {
  test::TTempFolder dir("trevona-files-flush-");
  const fs::path target = dir.Root / "Kitchen.kpJ";
  ASSERT_TRUE(WriteFileAtomic(target, "old", TDurability::Remade));
  std::vector<std::string> flushed;
  gFlushWatch = [&](int fd) {
    char link[PATH_MAX] = {};
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
    const fs::path what(std::string(link, n > 0 ? static_cast<std::size_t>(n) : 0));
    flushed.push_back((fs::is_directory(what) ? "folder " : "file ") + what.filename().string() + " with " +
                      ReadWholeFile(target).value_or("nothing") + " in place");
  };
  SetTemporaryNumbers([] { return 7; });
  const bool saved = WriteFileAtomic(target, "new") && WriteTextList(target, {"list"}) &&
                     WriteRecordFile(target, std::int32_t{0x64726f77}) &&
                     WriteFileAtomic(target, "remade", TDurability::Remade) &&
                     WriteTextList(target, {"remade"}, TDurability::Remade);
  SetTemporaryNumbers({});
  gFlushWatch = nullptr;
  ASSERT_TRUE(saved);
  const std::string folder = dir.Root.filename().string();
  EXPECT_EQ(flushed, (std::vector<std::string>{
                         "file Kitchen.kpJ.tmp7 with old in place", "folder " + folder + " with new in place",
                         "file Kitchen.kpJ.tmp7 with new in place", "folder " + folder + " with list\r\n in place",
                         "file Kitchen.kpJ.tmp7 with list\r\n in place", "folder " + folder + " with word in place"}));
}

// Lists never show a temporary name and take the extension of "*.kpJ*"
// exactly.
TEST(Files, TemporaryNamesAreNeverListed) {
  struct Name {
    const char* name;
    bool temporary, listedAsProject;
  };
  const Name names[] = {
      {"Kitchen.kpJ", false, true},          {"Kitchen.KPJ", false, true},
      {"Kitchen.kpJ.tmp918414", true, false}, {"Kitchen.krm.tmp1", true, false},
      {"Projects.inf.tmp000123456789", true, false}, {"Top-A1.dxf.tmp", true, false},
      {"Kitchen.kpJ.bak", false, false},      {"notes.tmp", false, false},
      {"notes.tmp5", false, false},           {"Kitchen.kpJ.tmp", false, false},
      {"Top-A1.dxf.tmpx", false, false},      {"Kitchen.kpJx", false, false},
  };
  for (const Name& n : names) {
    EXPECT_EQ(IsTemporaryName(n.name), n.temporary) << n.name;
    EXPECT_EQ(IsListedFile(n.name, "*.kpJ*"), n.listedAsProject) << n.name;
  }
}

// The cleaning after a run that did not end takes out the temporaries that
// run made, as its record of them names them, and nothing else: a person's
// files named as temporaries are, in any folder, stay; so does a file put
// at a recorded name since, and everything a program that still runs is
// writing.
TEST(Files, OnlyTheTemporariesARunMadeAreCleanedAway) {
  test::TTempFolder dir("trevona-files-leftovers-");
  fs::create_directories(dir.Root / "Shop jobs" / "2024");
  fs::create_directories(dir.Root / "outside");
  const std::vector<fs::path> theirs = {dir.Root / "Oak ply-0.75-2.dxf.tmp1234",
                                        dir.Root / "Shop jobs" / "Budget.xlsx.tmp43",
                                        dir.Root / "Shop jobs" / "2024" / "report.doc.tmp2",
                                        dir.Root / "Kitchen.kpJ.tmp918414"};
  for (const fs::path& p : theirs) std::ofstream(p) << "the person's";
  // A write in a sub-folder of the person's, ended at its rename, leaves its
  // temporary; another ended just the same, whose temporary was replaced by
  // a file of the person's at its name since.
  const fs::path kitchen = dir.Root / "Shop jobs" / "Kitchen.k3D", bath = dir.Root / "Bath.k3D";
  ASSERT_TRUE(WriteFileAtomic(kitchen, "old"));
  ASSERT_TRUE(test::KilledBeforeRename(0, [&] { (void)WriteFileAtomic(kitchen, "new"); }));
  ASSERT_TRUE(test::KilledBeforeRename(0, [&] { (void)WriteFileAtomic(bath, "new"); }));
  const auto named = [&](const fs::path& folder, const std::string& start) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename().string().rfind(start, 0) == 0) found.push_back(e.path());
    return found;
  };
  ASSERT_EQ(named(kitchen.parent_path(), "Kitchen.k3D.tmp").size(), 1u);
  const std::vector<fs::path> bathTemporary = named(dir.Root, "Bath.k3D.tmp");
  ASSERT_EQ(bathTemporary.size(), 1u);
  fs::remove(bathTemporary[0]);
  std::ofstream(bathTemporary[0]) << "the person's";

  // A program that still runs and writes there meanwhile.
  std::string liveTemporary;
  test::TLiveRun live([&] {
    const int fd = OpenTemporaryBeside((dir.Root / "Shop jobs" / "Live.kpJ").string(), liveTemporary);
    if (fd >= 0) ::close(fd);
  });
  ASSERT_TRUE(live.Ready());

  EXPECT_TRUE(RemoveLeftoverTemporaries(dir.Root, true));
  EXPECT_EQ(ReadWholeFile(kitchen), "old");
  EXPECT_TRUE(named(kitchen.parent_path(), "Kitchen.k3D.tmp").empty());
  for (const fs::path& p : theirs) EXPECT_EQ(ReadWholeFile(p), "the person's") << p;
  EXPECT_EQ(ReadWholeFile(bathTemporary[0]), "the person's");
  EXPECT_EQ(named(dir.Root / "Shop jobs", "Live.kpJ.tmp").size(), 1u);
  // The ended runs' records went with their temporaries; the live one's stays.
  EXPECT_TRUE(named(dir.Root, kTemporaryRecord).empty());
  EXPECT_EQ(named(dir.Root / "Shop jobs", kTemporaryRecord).size(), 1u);
  live.Kill();
  EXPECT_FALSE(RemoveLeftoverTemporaries(dir.Root, true));
  EXPECT_TRUE(named(dir.Root / "Shop jobs", "Live.kpJ.tmp").empty());
  EXPECT_TRUE(named(dir.Root / "Shop jobs", kTemporaryRecord).empty());

  // A write that ends well leaves no record; nor does one that fails.
  ASSERT_TRUE(WriteFileAtomic(kitchen, "newer"));
  fs::create_directory(dir.Root / "A folder.k3D");
  EXPECT_FALSE(WriteFileAtomic(dir.Root / "A folder.k3D", "x"));
  EXPECT_TRUE(named(dir.Root, kTemporaryRecord).empty());
  EXPECT_TRUE(named(dir.Root / "Shop jobs", kTemporaryRecord).empty());
}

// The names in `folder`, sorted.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A file the person made read-only is told as read-only; one the system
// will not let be changed (on a read-only file system, or immutable),
// made, filled or put in place (a new file on a read-only file system or in
// a folder the system holds, a full disk, an append-only file) is told with
// the reason the system gave, by the single write and by a group write, and
// every file stays as it was. A disk past the space allowed to this user
// (a quota) is told so, not as a full disk.
TEST(Files, AFileThatMayNotBeWrittenIsToldWithTheSystemsReason) {
  test::TTempFolder dir("trevona-files-reasons-");
  const std::string folder = dir.Root.filename().string();
  struct Case {
    const char* what;
    const char* name;  // the file written: Kitchen.krm stands there, New.krm does not
    int access;        // the access check's answer (-1: the file's permissions say it)
    TWriteStep step;   // else the step that fails, and with what
    int error;
    std::string said;
  };
  const Case cases[] = {
      {"made read-only by the person", "Kitchen.krm", -1, {}, 0, "Cannot write the file \"Kitchen.krm\". It is read-only."},
      {"on a read-only file system", "Kitchen.krm", EROFS, {}, 0,
       "Cannot write the file \"Kitchen.krm\". The file system is read-only."},
      {"immutable", "Kitchen.krm", EPERM, {}, 0,
       "Cannot write the file \"Kitchen.krm\". The system does not allow it to be changed (Operation not "
       "permitted)."},
      {"a new file on a read-only file system", "New.krm", 0, TWriteStep::Make, EROFS,
       "Cannot write the file \"New.krm\". The file system is read-only."},
      {"a new file in a folder the system holds", "New.krm", 0, TWriteStep::Make, EPERM,
       "Cannot write the file \"New.krm\". The system does not allow its folder \"" + folder +
           "\" to be changed (Operation not permitted)."},
      {"on a full disk", "Kitchen.krm", 0, TWriteStep::Write, ENOSPC,
       "Cannot write the file \"Kitchen.krm\". The disk is full."},
      {"past this user's share of the disk", "Kitchen.krm", 0, TWriteStep::Write, EDQUOT,
       "Cannot write the file \"Kitchen.krm\". The disk space allowed to this user is used up."},
      {"a new file past this user's share of the disk", "New.krm", 0, TWriteStep::Make, EDQUOT,
       "Cannot write the file \"New.krm\". The disk space allowed to this user is used up."},
      {"append-only", "Kitchen.krm", 0, TWriteStep::PutInPlace, EPERM,
       "Cannot write the file \"Kitchen.krm\". The system does not allow it to be changed (Operation not "
       "permitted)."},
  };
  const std::vector<std::string> names = {"Kitchen.kpJ", "Kitchen.krm", "Projects.inf"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir.Root);
    fs::create_directories(dir.Root);
    for (const std::string& name : names) ASSERT_TRUE(WriteFileAtomic(dir.Root / name, "old"));
    const std::string refused = c.name;
    if (c.access < 0)
      ::chmod((dir.Root / refused).c_str(), 0444);
    else if (c.access > 0)
      SetWriteAccessFault([&](const std::string& name) { return name == refused ? c.access : 0; });
    else
      SetWriteStepFault([&](TWriteStep step, const std::string& name) { return step == c.step && name == refused ? c.error : 0; });
    EXPECT_EQ(WriteFileAtomic(dir.Root / refused, "new").Error, c.said);
    EXPECT_EQ(ReplaceFilesTogether(dir.Root, "Kitchen.replacing",
                                   {{"Kitchen.kpJ", "new"}, {refused, "new"}, {"Projects.inf", "new"}})
                  .Error,
              c.said);
    EXPECT_EQ(IsReadOnlyFile(dir.Root / "Kitchen.krm"), c.access != 0);
    EXPECT_FALSE(IsReadOnlyFile(dir.Root / "Kitchen.kpJ"));
    SetWriteAccessFault({});
    SetWriteStepFault({});
    for (const std::string& name : names) EXPECT_EQ(ReadWholeFile(dir.Root / name), "old") << name;
    EXPECT_EQ(NamesIn(dir.Root), names);
  }
}

// A run killed just as a temporary stands at its name, before a byte is in
// it: a write's temporary, a group's new files, the second names a group
// keeps of the old files. The next start's cleaning leaves every file as
// it was and the person's files named like temporaries, an empty one among
// them at the name drawn first, and nothing else.
TEST(Files, ARunKilledAsItMakesATemporaryLeavesNothingTheNextStartKeeps) {
  test::TTempFolder dir("trevona-files-made-");
  const std::vector<TReplacedFile> group = {{"A.inf", "new a"}, {"B.inf", "new b"}, {"C.inf", "new c"}};
  const auto write = [&] { (void)WriteFileAtomic(dir.Root / "Job.krm", "new"); };
  const auto replace = [&] { (void)ReplaceFilesTogether(dir.Root, "Group.replacing", group); };
  struct Case {
    const char* what;
    int kill;  // the temporary made last, from 0
    std::function<void()> work;
  };
  // A group makes its three new files first, then a second name of each
  // old one.
  const std::vector<Case> cases = {
      {"a write's temporary", 0, write},
      {"a group's first new file", 0, replace},
      {"a group's last new file", 2, replace},
      {"the second name of a group's first old file", 3, replace},
      {"the second name of a group's last old file", 5, replace},
  };
  const std::vector<std::string> kept = {"A.inf", "B.inf", "Budget.xlsx.tmp43", "C.inf", "Job.krm", "Job.krm.tmp7"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir.Root);
    fs::create_directories(dir.Root);
    for (const char* name : {"A.inf", "B.inf", "C.inf", "Job.krm"}) ASSERT_TRUE(WriteFileAtomic(dir.Root / name, "old"));
    std::ofstream(dir.Root / "Job.krm.tmp7").close();
    std::ofstream(dir.Root / "Budget.xlsx.tmp43") << "the person's";
    std::uint64_t next = 7;
    SetTemporaryNumbers([&next] { return next++; });
    const bool killed = test::KilledAfterTemporaryMade(c.kill, c.work);
    SetTemporaryNumbers({});
    ASSERT_TRUE(killed);
    ASSERT_GT(NamesIn(dir.Root).size(), kept.size()) << "the run left nothing to clear";
    EXPECT_FALSE(RemoveLeftoverTemporaries(dir.Root));
    EXPECT_EQ(NamesIn(dir.Root), kept);
    for (const char* name : {"A.inf", "B.inf", "C.inf", "Job.krm"}) EXPECT_EQ(ReadWholeFile(dir.Root / name), "old");
    EXPECT_EQ(ReadWholeFile(dir.Root / "Job.krm.tmp7"), "");
    EXPECT_EQ(ReadWholeFile(dir.Root / "Budget.xlsx.tmp43"), "the person's");
  }
}

// A disk with no room for a byte (a file-size limit of nothing stands for
// it): each write fails, says why as the system did, and leaves no record
// of temporaries and no temporary behind. A record of a run that ended
// which holds nothing, or cannot be read, is not one the program can tell
// for its own: the next start neither reads nor removes it.
TEST(Files, AFullDiskLeavesNoRecordOfTemporariesAndAnEmptyOrUnreadableOneStays) {
  test::TTempFolder dir("trevona-files-full-");
  for (const char* name : {"A.inf", "B.inf", "Job.krm"}) ASSERT_TRUE(WriteFileAtomic(dir.Root / name, "old"));
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit none = old;
  none.rlim_cur = 0;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
  const FileResult one = WriteFileAtomic(dir.Root / "Job.krm", "new");
  const FileResult together = ReplaceFilesTogether(dir.Root, "Group.replacing", {{"A.inf", "new a"}, {"B.inf", "new b"}});
  const FileResult fresh = WriteFileAtomic(dir.Root / "New.krm", "new");
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
  EXPECT_EQ(one.Error, "Cannot write the file \"Job.krm\". The file would be larger than the system lets a file be.");
  EXPECT_EQ(together.Error, "Cannot write the file \"A.inf\". The file would be larger than the system lets a file be.");
  EXPECT_EQ(fresh.Error, "Cannot write the file \"New.krm\". The file would be larger than the system lets a file be.");
  EXPECT_EQ(NamesIn(dir.Root), (std::vector<std::string>{"A.inf", "B.inf", "Job.krm"}));

  // A run that made a temporary and ended, its record emptied or made
  // unreadable since; the cleaning is done by a user who may not read it.
  const std::pair<const char*, std::function<void(const fs::path&)>> records[] = {
      {"empty", [](const fs::path& r) { fs::resize_file(r, 0); }},
      {"unreadable", [](const fs::path& r) { ::chmod(r.c_str(), 0); }},
  };
  for (const auto& [what, spoil] : records) {
    SCOPED_TRACE(what);
    std::string made;
    test::TLiveRun run([&] {
      const int fd = OpenTemporaryBeside((dir.Root / "Job.krm").string(), made);
      if (fd >= 0) ::close(fd);
    });
    ASSERT_TRUE(run.Ready());
    run.Kill();
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir.Root))
      if (e.path().filename().string().rfind(kTemporaryRecord, 0) == 0) found.push_back(e.path());
    ASSERT_EQ(found.size(), 1u);
    spoil(found[0]);
    const std::vector<std::string> before = NamesIn(dir.Root);
    test::GiveToUnprivileged(dir.Root);
    EXPECT_EQ(test::RunUnprivileged([&] { return RemoveLeftoverTemporaries(dir.Root) ? "a live run" : ""; }), "");
    EXPECT_EQ(NamesIn(dir.Root), before);
    for (const auto& e : fs::directory_iterator(dir.Root))
      if (IsTemporaryName(e.path().filename().string()) || e.path() == found[0]) fs::remove(e.path());
  }
}

// The name this process's record of its temporaries takes in a folder:
// the record's prefix, the process id and its start time (the 22nd field of
// /proc/self/stat).
std::string RecordNameOfThisProcess() {
  const std::string stat = ReadWholeFile("/proc/self/stat").value_or("");
  std::istringstream fields(stat.substr(stat.rfind(')') + 1));
  std::string field;
  for (int i = 3; i <= 22; ++i) fields >> field;
  return ".trevona-temporaries-" + std::to_string(::getpid()) + "-" + field;
}

// A file that stands at the name this program's record of its temporaries
// takes, before its first temporary there (planted, or left by a run of an
// earlier boot with the same process id and start time), is never written,
// nor a file a link there leads to. The saves go on: each temporary is
// named, before it is made, in a record of a name of its own beside it,
// which goes when they are done; and a run killed as it makes one leaves
// nothing the next start keeps.
TEST(Files, AFilePlantedAtTheRecordsNameReceivesNothingAndTheSavesGoOn) {
  test::TTempFolder dir("trevona-files-planted-");
  const fs::path folder = dir.Root / "Jobs", elsewhere = dir.Root / "Notes.txt";
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> plant;
    bool link;
  };
  const Case cases[] = {
      {"a file of the person's", [](const fs::path& at) { std::ofstream(at) << "the person's"; }, false},
      {"an empty file", [](const fs::path& at) { std::ofstream(at).close(); }, false},
      {"a link to a file elsewhere", [&](const fs::path& at) { fs::create_symlink(elsewhere, at); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(elsewhere) << "the person's";
    const fs::path planted = folder / RecordNameOfThisProcess();
    c.plant(planted);
    const std::optional<std::string> before = ReadWholeFile(planted);

    EXPECT_TRUE(WriteFileAtomic(folder / "Job.krm", "saved"));
    {
      // Sheets after sheets, as a nesting writes them.
      const TTemporaryRecordHold hold(folder.string());
      const int in = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      ASSERT_GE(in, 0);
      for (const std::string sheet : {"MDF-0.75-1.dxf", "MDF-0.75-2.dxf", "MDF-0.75-3.dxf"}) {
        std::string tmp;
        const int fd = OpenTemporaryIn(in, sheet, tmp);
        ASSERT_GE(fd, 0) << sheet;
        std::vector<std::string> naming;
        for (const auto& e : fs::directory_iterator(folder))
          if (ReadWholeFile(e.path()).value_or("").find(tmp + "\t") != std::string::npos)
            naming.push_back(e.path().filename().string());
        EXPECT_EQ(naming, std::vector<std::string>{planted.filename().string() + "-1"}) << sheet;
        EXPECT_EQ(::write(fd, "sheet", 5), 5);
        ::close(fd);
        EXPECT_TRUE(MoveIntoPlaceIn(in, tmp, sheet)) << sheet;
      }
      ::close(in);
    }
    EXPECT_EQ(ReadWholeFile(folder / "Job.krm"), "saved");
    EXPECT_EQ(ReadWholeFile(folder / "MDF-0.75-3.dxf"), "sheet");
    EXPECT_EQ(ReadWholeFile(planted), before);
    EXPECT_EQ(ReadWholeFile(elsewhere), "the person's");
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{planted.filename().string(), "Job.krm", "MDF-0.75-1.dxf",
                                                         "MDF-0.75-2.dxf", "MDF-0.75-3.dxf"}));

    // A run whose record's name was taken the same way, killed as it made
    // a temporary: the next start clears what it made there.
    fs::remove(planted);
    ASSERT_TRUE(test::KilledAfterTemporaryMade(0, [&] {
      c.plant(folder / RecordNameOfThisProcess());
      (void)WriteFileAtomic(folder / "Job.krm", "new");
    }));
    (void)RemoveLeftoverTemporaries(folder);
    // What the run made goes. The file planted at its record's name, which
    // the program never wrote, is neither read nor removed: it stays as it
    // was planted. A planted link is neither a temporary nor a record, and
    // stays.
    std::vector<std::string> left;
    for (const std::string& name : NamesIn(folder))
      if ((IsTemporaryName(name) || name.rfind(".trevona-temporaries-", 0) == 0) && !fs::is_symlink(folder / name))
        left.push_back(name);
    if (c.link) {
      EXPECT_EQ(left, std::vector<std::string>{});
    } else {
      ASSERT_EQ(left.size(), 1u) << ::testing::PrintToString(left);
      EXPECT_EQ(ReadWholeFile(folder / left[0]), before);
      fs::remove(folder / left[0]);
    }
    EXPECT_EQ(ReadWholeFile(folder / "Job.krm"), "saved");
  }
}

// What stands at a name, as a person sees it: its kind, and the bytes of a
// file, the names in a folder or where a link leads.
std::string Standing(const fs::path& at) {
  struct stat st {};
  if (::lstat(at.c_str(), &st) != 0) return "nothing";
  std::string what = std::to_string(st.st_ino) + ":";
  if (S_ISLNK(st.st_mode)) return what + "link to " + fs::read_symlink(at).string();
  if (S_ISFIFO(st.st_mode)) return what + "pipe";
  if (S_ISDIR(st.st_mode)) {
    what += "folder of";
    for (const std::string& name : NamesIn(at)) what += " " + name + "=" + ReadWholeFile(at / name).value_or("?");
    return what;
  }
  return what + "file of " + ReadWholeFile(at).value_or("?");
}

// What a person keeps at the name of a commit record (notes that name
// files, an empty file, a link, a pipe, a folder) is the person's: a group
// never writes it, reads it as a record or removes it, and it blocks no
// group and no start. Each group's record takes a name of its own beside
// it, whether it is made without a name and then named or, as on a file
// server, at its name; and a group a kill cut short is finished from there.
TEST(Files, WhatStandsAtACommitRecordsNameIsThePersonsAndBlocksNoGroup) {
  test::TTempFolder dir("trevona-files-record-name-");
  const fs::path elsewhere = dir.Root / "Elsewhere.txt";
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> plant;
  };
  const Case cases[] = {
      {"a file of notes",
       [](const fs::path& at) { std::ofstream(at, std::ios::binary) << "MyNotes.txt\nTemplates/Door.dxf\n"; }},
      {"an empty file", [](const fs::path& at) { std::ofstream(at).close(); }},
      // Notes that begin as an earlier version's record did, naming no
      // group left half done.
      {"notes headed as an earlier record, naming nothing",
       [](const fs::path& at) { std::ofstream(at, std::ios::binary) << "Trevona replacement\r\n"; }},
      {"notes headed as an earlier record, naming a temporary not there",
       [](const fs::path& at) {
         std::ofstream(at, std::ios::binary) << "Trevona replacement\r\nA.inf.tmp12\r\nA.inf\r\n";
       }},
      {"a link to a file elsewhere", [&](const fs::path& at) { fs::create_symlink(elsewhere, at); }},
      {"a pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
      {"a folder",
       [](const fs::path& at) {
         fs::create_directory(at);
         std::ofstream(at / "Plan.txt") << "the plan";
       }},
  };
  const std::vector<TReplacedFile> group = {{"A.inf", "new a"}, {"B.inf", "new b"}};
  const fs::path folder = dir.Root / "Jobs", record = folder / "Group.replacing";
  const auto contents = [&] {
    return ReadWholeFile(folder / "A.inf").value_or("missing") + "|" + ReadWholeFile(folder / "B.inf").value_or("missing");
  };
  for (const bool fileServer : {false, true}) {
    SCOPED_TRACE(fileServer ? "made at its name, as on a file server" : "named once it is whole");
    SetUnnamedFilesMissing(fileServer);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      fs::remove_all(folder);
      fs::create_directories(folder);
      std::ofstream(elsewhere) << "the person's";
      for (const char* name : {"A.inf", "B.inf"}) ASSERT_TRUE(WriteFileAtomic(folder / name, "old"));
      c.plant(record);
      const std::string planted = Standing(record);

      EXPECT_EQ(ReplaceFilesTogether(folder, "Group.replacing", group).Error, "");
      EXPECT_EQ(contents(), "new a|new b");
      EXPECT_TRUE(FinishReplacement(folder, "Group.replacing"));
      EXPECT_FALSE(ReplacementWaits(folder, "Group.replacing"));
      EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"A.inf", "B.inf", "Group.replacing"}));

      // Killed once its record stands: the record of a name of its own
      // waits, and the next start finishes the group from it.
      for (const char* name : {"A.inf", "B.inf"}) ASSERT_TRUE(WriteFileAtomic(folder / name, "old"));
      ASSERT_TRUE(test::KilledBeforeRename(1, [&] { (void)ReplaceFilesTogether(folder, "Group.replacing", group); }));
      EXPECT_TRUE(ReplacementWaits(folder, "Group.replacing"));
      EXPECT_TRUE(fs::exists(folder / "Group.replacing-1"));
      EXPECT_EQ(FinishReplacement(folder, "Group.replacing").Error, "");
      EXPECT_FALSE(RemoveLeftoverTemporaries(folder, false, "Group.replacing"));
      EXPECT_EQ(contents(), "new a|new b");
      EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"A.inf", "B.inf", "Group.replacing"}));
      EXPECT_EQ(Standing(record), planted);
      EXPECT_EQ(ReadWholeFile(elsewhere), "the person's");
      if (fs::is_directory(record)) fs::remove_all(record);
      else fs::remove(record);
    }
  }
  SetUnnamedFilesMissing(false);
}

// A run killed just as a record's file is made, before its first line is
// in it: the record of temporaries of a write, or of a group, and a
// group's commit record. No name holds a record that does not tie itself
// to the program, so the next start leaves nothing it cannot tell for its
// own, and every file as it was.
TEST(Files, ARunKilledAsItMakesARecordLeavesNoneCutShort) {
  test::TTempFolder dir("trevona-files-record-made-");
  const std::vector<TReplacedFile> group = {{"A.inf", "new a"}, {"B.inf", "new b"}};
  struct Case {
    const char* what;
    int kill;  // the record made last, from 0
    std::function<void()> work;
  };
  const std::vector<Case> cases = {
      {"the record of temporaries of a write", 0, [&] { (void)WriteFileAtomic(dir.Root / "Job.krm", "new"); }},
      {"the record of temporaries of a group", 0,
       [&] { (void)ReplaceFilesTogether(dir.Root, "Group.replacing", group); }},
      {"a group's commit record", 1, [&] { (void)ReplaceFilesTogether(dir.Root, "Group.replacing", group); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir.Root);
    fs::create_directories(dir.Root);
    for (const char* name : {"A.inf", "B.inf", "Job.krm"}) ASSERT_TRUE(WriteFileAtomic(dir.Root / name, "old"));
    ASSERT_TRUE(test::KilledAfterRecordMade(c.kill, c.work));
    EXPECT_TRUE(FinishReplacement(dir.Root, "Group.replacing"));
    EXPECT_FALSE(RemoveLeftoverTemporaries(dir.Root));
    EXPECT_EQ(NamesIn(dir.Root), (std::vector<std::string>{"A.inf", "B.inf", "Job.krm"}));
    for (const char* name : {"A.inf", "B.inf", "Job.krm"}) EXPECT_EQ(ReadWholeFile(dir.Root / name), "old");
  }
}

// One check that remembers the folders it resolved answers as a fresh check
// does for each path, asked in any order and again.
TEST(Files, AFolderCheckRemembersFoldersAndAnswersAsAFreshOne) {
  test::TTempFolder dir("trevona-files-inside-");
  const fs::path out = dir.Root / "DXFFolder";
  fs::create_directories(out / "Oak-0.75");
  fs::create_directories(dir.Root / "Elsewhere");
  std::ofstream(dir.Root / "precious.txt") << "keep";
  fs::create_directory_symlink(dir.Root / "Elsewhere", out / "Linked");
  fs::create_symlink(dir.Root / "precious.txt", out / "Oak-0.75" / "L-A1.dxf");
  struct Case {
    fs::path path;
    TLastName last;
    bool inside;
  };
  const Case cases[] = {
      {out / "Oak-0.75" / "A-A1.dxf", TLastName::Kept, true},
      {out / "Oak-0.75", TLastName::Kept, true},
      {out / "Oak-0.75" / "L-A1.dxf", TLastName::Kept, true},  // the link itself
      {out / "Oak-0.75" / "L-A1.dxf", TLastName::Followed, false},
      {out / "Linked" / "A-A1.dxf", TLastName::Kept, false},
      {out / "Oak-0.75" / ".." / ".." / "precious.txt", TLastName::Kept, false},
      {out / "Oak-0.75" / "..", TLastName::Kept, false},
      {out / ".", TLastName::Kept, false},
      {out, TLastName::Kept, false},
      {dir.Root / "DXFFolderX" / "a.dxf", TLastName::Kept, false},
  };
  TFolderCheck check(out);
  for (int round = 0; round < 2; ++round)
    for (const Case& c : cases) {
      EXPECT_EQ(IsInsideFolder(out, c.path, c.last), c.inside) << c.path;
      EXPECT_EQ(check.Contains(c.path, c.last), c.inside) << c.path << " round " << round;
    }
}

TEST(Files, NumbersIgnoreTheLocale) {
  test::TCommaLocale comma;
  ASSERT_TRUE(comma.Active()) << "no decimal-comma locale could be made (is the locales package installed?)";
  EXPECT_EQ(FormatNumber(0.75), "0.75");
  EXPECT_EQ(FormatNumber(48), "48");
  EXPECT_EQ(*ParseNumber(" 1.5 "), 1.5);
  EXPECT_FALSE(ParseNumber("1,5"));
  EXPECT_FALSE(ParseNumber("abc"));
  EXPECT_FALSE(ParseNumber(""));
}

TEST(Files, PlainNamesAndMasks) {
  EXPECT_TRUE(IsPlainFileName("Red Oak"));
  for (const char* bad : {"", "..", "../x", "a/b", "a\\b", "C:x", "x..y"}) EXPECT_FALSE(IsPlainFileName(bad)) << bad;
  EXPECT_TRUE(MatchesMask("Base 24.K3D", "*.k3D"));
  EXPECT_FALSE(MatchesMask("Base 24.k3D.bak", "*.k3D"));
}

}  // namespace
}  // namespace trevona
