#pragma once
// Finds the page a help request asks for in the help folder beside the
// program: the contents page, a keyword, a topic written "folder ::/page", or
// a context number. The folder's keywords.txt and contexts.txt map a keyword
// or a number to a page (one entry a line, a tab between the two); a keyword's
// page may name a passage in it after "#" ("tab-position.html#closeup"). A request
// that names a missing folder or page, or a page outside the folder, finds
// nothing, and the caller then says which page it could not find, or, when
// the whole folder is gone, where it looked.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Files.h"

namespace trevona {

inline constexpr std::string_view kHelpContentsPage = "index.html";
inline constexpr std::string_view kHelpKeywordFile = "keywords.txt";
inline constexpr std::string_view kHelpContextFile = "contexts.txt";

class THelpResolver {
 public:
  struct TEntry {
    std::string Key;   // keyword, or the context number as text
    std::string Page;  // relative to the folder, "/" between folders
    std::string Anchor;  // the passage of the page, empty for its top
  };

  THelpResolver() = default;
  // Reads the two index files of `folder` (when they exist).
  explicit THelpResolver(fs::path folder);

  const fs::path& Folder() const { return Folder_; }
  bool Available() const;  // the folder exists

  std::optional<fs::path> Contents() const;
  // Every page filed under the keyword (case does not matter), in file
  // order, each page once.
  std::vector<fs::path> Keyword(std::string_view keyword) const;
  // The same entries with the passage each names, each page and passage once.
  std::vector<std::pair<fs::path, std::string>> KeywordPassages(std::string_view keyword) const;
  // The text of the page's <title>, or its file name when it has none.
  std::string PageTitle(const fs::path& page) const;
  // "page" or "folder ::/page"; a named folder must be this one.
  std::optional<fs::path> Topic(std::string_view topic) const;
  std::optional<fs::path> Context(int number) const;
  // A page given relative to the folder, when it is a file inside it.
  std::optional<fs::path> Page(std::string_view relative) const;
  // The page `link` points to from inside page `from` (both inside the
  // folder); anchors and queries are dropped.
  std::optional<fs::path> Link(const fs::path& from, std::string_view link) const;

  const std::vector<TEntry>& Keywords() const { return Keywords_; }
  const std::vector<TEntry>& Contexts() const { return Contexts_; }

 private:
  fs::path Folder_;
  std::vector<TEntry> Keywords_;
  std::vector<TEntry> Contexts_;
};

// True for links that leave the help for the web or mail.
bool IsExternalHelpLink(std::string_view link);

// What a request says when the help folder itself is not there: where the
// help was looked for and how it comes back for that folder: the build the
// program runs from, when it runs in one, makes it again; otherwise the
// sources' "help" folder is copied there. `request` names what was asked for
// ("The help page \"index.html\"").
std::string HelpFolderMissingText(const fs::path& folder, std::string_view request);

}  // namespace trevona
