#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <unistd.h>

#include "core/HelpResolver.h"

namespace trevona {
namespace {

const fs::path kShipped = fs::path(TREVONA_SOURCE_DIR) / "help";

// A small help folder with a page in a subfolder, a keyword filed twice and
// index entries that point outside.
struct HelpFolder {
  fs::path Root = fs::temp_directory_path() / ("trevona_help_" + std::to_string(::getpid()));
  fs::path Help = Root / "help";
  HelpFolder() {
    fs::remove_all(Root);
    fs::create_directories(Help / "tabs");
    for (const char* page : {"index.html", "a.html", "b.html", "tabs/c.html"}) std::ofstream(Help / page) << "<p>x</p>";
    std::ofstream(Root / "secret.html") << "outside";
    std::ofstream(Help / "keywords.txt", std::ios::binary)
        << "Door\ta.html\r\ndoor\tb.html\r\nshelf\ttabs/c.html\r\nescape\t../secret.html\r\nroot\t/etc/passwd\r\n"
           "door\ta.html\r\nbroken line\r\n";
    std::ofstream(Help / "contexts.txt", std::ios::binary) << "2\ttabs/c.html\r\n7\tmissing.html\r\n9\t../secret.html\r\n";
  }
  ~HelpFolder() { fs::remove_all(Root); }
};

TEST(HelpResolver, EachRequestKindFindsItsPage) {
  HelpFolder f;
  THelpResolver help(f.Help);
  EXPECT_EQ(help.Contents(), f.Help / "index.html");
  // One match opens; several are listed, each page once, in file order.
  EXPECT_EQ(help.Keyword("SHELF"), std::vector<fs::path>{f.Help / "tabs/c.html"});
  EXPECT_EQ(help.Keyword("door"), (std::vector<fs::path>{f.Help / "a.html", f.Help / "b.html"}));
  EXPECT_TRUE(help.Keyword("hinge").empty());
  EXPECT_EQ(help.Topic("help ::/tabs/c.html"), f.Help / "tabs/c.html");
  EXPECT_EQ(help.Topic((f.Help.string() + " ::/a.html")), f.Help / "a.html");
  EXPECT_EQ(help.Topic("b.html"), f.Help / "b.html");
  EXPECT_EQ(help.Context(2), f.Help / "tabs/c.html");
  EXPECT_EQ(help.Link(f.Help / "tabs/c.html", "../a.html#top"), f.Help / "a.html");
}

TEST(HelpResolver, NothingOutsideTheFolderOrMissingIsFound) {
  HelpFolder f;
  THelpResolver help(f.Help);
  for (const char* page : {"../secret.html", "tabs/../../secret.html", "/etc/passwd", "missing.html", "", "tabs",
                           "C:\\x.html", "tabs\\c.html"})
    EXPECT_FALSE(help.Page(page)) << page;
  EXPECT_TRUE(help.Keyword("escape").empty());
  EXPECT_TRUE(help.Keyword("root").empty());
  EXPECT_FALSE(help.Context(7));
  EXPECT_FALSE(help.Context(9));
  EXPECT_FALSE(help.Context(3));
  EXPECT_FALSE(help.Topic("other ::/a.html"));  // another help file
  EXPECT_FALSE(help.Topic("help ::/../secret.html"));
  EXPECT_FALSE(help.Link(f.Help / "a.html", "../secret.html"));
  EXPECT_FALSE(help.Link(f.Help / "a.html", "https://example.com/"));
  // A page reached through a link out of the folder is refused too.
  fs::create_directory_symlink(f.Root, f.Help / "up");
  EXPECT_FALSE(help.Page("up/secret.html"));

  // Without the folder every request does nothing.
  THelpResolver none(f.Root / "nohelp");
  EXPECT_FALSE(none.Available());
  EXPECT_FALSE(none.Contents());
  EXPECT_FALSE(none.Context(2));
  EXPECT_TRUE(none.Keyword("door").empty());
}

// Every index entry and every link of the pages that ship resolves to a page
// inside the folder.
TEST(HelpResolver, ShippedPagesLinkOnlyInsideTheFolder) {
  THelpResolver help(kShipped);
  ASSERT_TRUE(help.Contents());
  ASSERT_FALSE(help.Keywords().empty());
  ASSERT_FALSE(help.Contexts().empty());
  for (const auto& e : help.Keywords()) EXPECT_TRUE(help.Page(e.Page)) << e.Key;
  for (const auto& e : help.Contexts()) EXPECT_TRUE(help.Page(e.Page)) << e.Key;
  for (int tab = 1; tab <= 7; ++tab) EXPECT_TRUE(help.Context(tab)) << tab;
  // The index files use CRLF line ends.
  for (const char* file : {"keywords.txt", "contexts.txt"}) {
    const std::string text = *ReadWholeFile(kShipped / file);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r')) << file;
  }
  const std::regex href(R"re(href="([^"]*)")re");
  int links = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kShipped)) {
    if (entry.path().extension() != ".html") continue;
    const std::string text = *ReadWholeFile(entry.path());
    for (std::sregex_iterator it(text.begin(), text.end(), href), end; it != end; ++it) {
      const std::string link = (*it)[1];
      ++links;
      if (IsExternalHelpLink(link)) continue;
      EXPECT_TRUE(help.Link(entry.path(), link)) << entry.path().filename() << ": " << link;
    }
  }
  EXPECT_GT(links, 0);
}

}  // namespace
}  // namespace trevona
