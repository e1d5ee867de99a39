#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>
#include <functional>

#include "support/CommaLocale.h"
#include "support/DataCopy.h"
#include "support/PlantedLinks.h"
#include "platform/Files.h"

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

// The program's temporary names are its own pattern only; lists never show
// them and take the extension of "*.kpJ*" exactly; leftovers go, nothing else.
TEST(Files, TemporaryNamesAreListedNeverAndCleanedAway) {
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
  test::TTempFolder dir("trevona-files-leftovers-");
  fs::create_directories(dir.Root / "below");
  fs::create_directories(dir.Root / "outside");
  for (const Name& n : names) {
    EXPECT_EQ(IsTemporaryName(n.name), n.temporary) << n.name;
    EXPECT_EQ(IsListedFile(n.name, "*.kpJ*"), n.listedAsProject) << n.name;
    std::ofstream(dir.Root / n.name) << "x";
    std::ofstream(dir.Root / "below" / n.name) << "x";
  }
  // A leftover that is a link goes as a link.
  std::ofstream(dir.Root / "outside" / "kept.txt") << "kept";
  fs::create_symlink(dir.Root / "outside" / "kept.txt", dir.Root / "below" / "Link.dxf.tmp77");
  RemoveLeftoverTemporaries(dir.Root);
  for (const Name& n : names) {
    EXPECT_EQ(fs::exists(dir.Root / n.name), !n.temporary) << n.name;
    EXPECT_TRUE(fs::exists(dir.Root / "below" / n.name)) << "only with `below`: " << n.name;
  }
  RemoveLeftoverTemporaries(dir.Root, true);
  for (const Name& n : names) EXPECT_EQ(fs::exists(dir.Root / "below" / n.name), !n.temporary) << n.name;
  EXPECT_FALSE(fs::is_symlink(dir.Root / "below" / "Link.dxf.tmp77"));
  EXPECT_EQ(*ReadWholeFile(dir.Root / "outside" / "kept.txt"), "kept");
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
