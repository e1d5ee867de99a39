#include <gtest/gtest.h>

#include <clocale>

#include "support/CommaLocale.h"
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
