#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <unistd.h>

#include "dialogs/HelpResolver.h"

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
           "door\ta.html\r\nbroken line\r\nspot\tb.html#part-2\r\nodd\tb.html#a/../b\r\n";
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

// A keyword may name a passage of its page; a passage name that is not a
// plain word is dropped, the page kept. A page is named by its title.
TEST(HelpResolver, KeywordsNameTheirPassageAndPagesTheirTitle) {
  HelpFolder f;
  std::ofstream(f.Help / "a.html") << "<html><head><TITLE> Doors and drawers </title></head></html>";
  THelpResolver help(f.Help);
  using Passages = std::vector<std::pair<fs::path, std::string>>;
  EXPECT_EQ(help.KeywordPassages("Spot"), (Passages{{f.Help / "b.html", "part-2"}}));
  EXPECT_EQ(help.KeywordPassages("odd"), (Passages{{f.Help / "b.html", ""}}));
  EXPECT_EQ(help.Keyword("spot"), std::vector<fs::path>{f.Help / "b.html"});
  EXPECT_EQ(help.PageTitle(f.Help / "a.html"), "Doors and drawers");
  EXPECT_EQ(help.PageTitle(f.Help / "b.html"), "b.html");  // no title: the file name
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

// A missing help folder is told with a way back that puts back that very
// folder: the build the program runs in is built again; a program copied out
// of its build gets the sources' folder copied beside it.
TEST(HelpResolver, AMissingFolderNamesTheWayBackForThatFolder) {
  HelpFolder f;
  const fs::path build = f.Root / "my build";
  fs::create_directories(build / "src" / "app");
  std::ofstream(build / "CMakeCache.txt") << "# cache";
  const std::string head = "The help index cannot be shown: the help folder \"";
  const std::string beside = "\" is missing.\r\rThe program looks for its help in the folder \"help\" beside it. ";
  const fs::path built = build / "src" / "app" / "help";
  EXPECT_EQ(HelpFolderMissingText(built, "The help index"),
            head + built.string() + beside + "That folder comes with the program's build: build it again (cmake --build \"" +
                build.string() + "\") to put it back.");
  // The same folder names without a build around them, and a program copied
  // elsewhere.
  fs::remove(build / "CMakeCache.txt");
  for (const fs::path& program : {build / "src" / "app", f.Root / "opt"}) {
    SCOPED_TRACE(program.string());
    EXPECT_EQ(HelpFolderMissingText(program / "help", "The help index"),
              head + (program / "help").string() + beside +
                  "That folder comes with the program's build, from the folder \"help\" of its sources: copy that "
                  "folder into \"" + program.string() + "\" to put it back.");
  }
}

// Every index entry and every link of the pages that ship resolves to a page
// inside the folder; every page is reached from the contents page, every
// index word opens a page, and no link leads out of the help (a mail or web
// address would only be a placeholder here).
TEST(HelpResolver, ShippedPagesLinkOnlyInsideTheFolder) {
  THelpResolver help(kShipped);
  ASSERT_TRUE(help.Contents());
  ASSERT_FALSE(help.Keywords().empty());
  ASSERT_FALSE(help.Contexts().empty());
  for (const auto& e : help.Keywords()) {
    EXPECT_TRUE(help.Page(e.Page)) << e.Key;
    EXPECT_FALSE(help.Keyword(e.Key).empty()) << e.Key;
  }
  for (const auto& e : help.Contexts()) EXPECT_TRUE(help.Page(e.Page)) << e.Key;
  for (int context : {1, 2, 3, 4, 5, 6, 7, 101, 102, 103, 104, 105, 106, 107})
    EXPECT_TRUE(help.Context(context)) << context;
  // The index files use CRLF line ends.
  for (const char* file : {"keywords.txt", "contexts.txt"}) {
    const std::string text = *ReadWholeFile(kShipped / file);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r')) << file;
  }
  const std::regex href(R"re(href="([^"]*)")re");
  std::set<fs::path> pages, reached;
  for (const auto& entry : fs::recursive_directory_iterator(kShipped))
    if (entry.path().extension() == ".html") pages.insert(fs::canonical(entry.path()));
  std::vector<fs::path> walk{fs::canonical(*help.Contents())};
  reached.insert(walk.back());
  while (!walk.empty()) {
    const fs::path page = walk.back();
    walk.pop_back();
    const std::string text = *ReadWholeFile(page);
    EXPECT_EQ(text.find("example."), std::string::npos) << page.filename() << " holds a placeholder address";
    for (std::sregex_iterator it(text.begin(), text.end(), href), end; it != end; ++it) {
      const std::string link = (*it)[1];
      EXPECT_FALSE(IsExternalHelpLink(link)) << page.filename() << ": " << link;
      auto target = help.Link(page, link);
      EXPECT_TRUE(target) << page.filename() << ": " << link;
      if (target && reached.insert(fs::canonical(*target)).second) walk.push_back(fs::canonical(*target));
    }
  }
  for (const fs::path& page : pages) EXPECT_TRUE(reached.count(page)) << page.filename() << " is not reached from the contents";
}

}  // namespace
}  // namespace trevona
