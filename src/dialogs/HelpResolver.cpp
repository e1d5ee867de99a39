/*
 * Turns help requests into files inside one help folder. The constructor reads the keyword and
 * context index files once, only when the folder exists. Every lookup except PageTitle ends in
 * Page. Page refuses backslashes, colons, NULs, rooted paths and "." or ".." parts, then wants a
 * regular file that IsInsideFolder accepts. So a bad index entry, topic or link finds nothing
 * rather than a file elsewhere. HelpFolderMissingText is the message used when the folder itself
 * is gone.
 */
#include "dialogs/HelpResolver.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace trevona {

namespace {

// Each byte goes through unsigned char before tolower, so bytes above 127 never reach it as
// negative values, and the result keeps the input's length and offsets.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Any white space of the C library, line ends and form feeds included,
// not only the spaces and tabs Trim takes.
std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Each line is "key<tab>page" with an optional "#anchor". For example, "Close
// up\ttab-position.html#closeup" gives key "Close up", page "tab-position.html" and anchor
// "closeup". Lines without a tab are skipped. Everything after the first tab belongs to the page.
// No list from ReadTextList means no entries.
std::vector<THelpResolver::TEntry> ReadIndex(const fs::path& file) {
  std::vector<THelpResolver::TEntry> entries;
  const auto lines = ReadTextList(file);
  if (!lines) return entries;
  for (const std::string& line : *lines) {
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::string_view key = TrimSpace(std::string_view(line).substr(0, tab));
    std::string_view page = TrimSpace(std::string_view(line).substr(tab + 1));
    std::string_view anchor;
    if (const auto hash = page.find('#'); hash != std::string_view::npos) {
      anchor = page.substr(hash + 1);
      page = page.substr(0, hash);
    }
    // A passage name is a plain word: it never carries a path or a query.
    if (!std::all_of(anchor.begin(), anchor.end(), [](char c) {
          return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
        }))
      anchor = {};
    // A line such as "key\t#x" leaves an empty page and is skipped.
    if (key.empty() || page.empty()) continue;
    entries.push_back({std::string(key), std::string(page), std::string(anchor)});
  }
  return entries;
}

}  // namespace

bool IsExternalHelpLink(std::string_view link) {
  const std::string l = Lower(TrimSpace(link));
  return l.starts_with("http://") || l.starts_with("https://") || l.starts_with("mailto:");
}

std::string HelpFolderMissingText(const fs::path& folder, std::string_view request) {
  // The build puts the help beside the program (its "src/app" folder) at
  // every build of that folder. The run command builds one build folder
  // only: the way back names the program's own build, or, for a program
  // copied out of its build, the copy by hand.
  const std::string text = std::string(request) + " cannot be shown: the help folder \"" + folder.string() +
                           "\" is missing.\r\rThe program looks for its help in the folder \"help\" beside it. ";
  // The folder is "<program>/help", and the build lies two levels above the program. For example,
  // "b/src/app/help" gives program "b/src/app" and build "b".
  const fs::path program = folder.parent_path();
  const fs::path build = program.parent_path().parent_path();
  std::error_code ec;
  // The rebuild advice is given only for a program in "src/app" whose build folder holds
  // CMakeCache.txt; otherwise the message says to copy the sources' help folder.
  if (program.filename() == "app" && program.parent_path().filename() == "src" &&
      fs::is_regular_file(build / "CMakeCache.txt", ec))
    return text + "That folder comes with the program's build: build it again (cmake --build \"" + build.string() +
           "\") to put it back.";
  return text + "That folder comes with the program's build, from the folder \"help\" of its sources: copy that "
                "folder into \"" + program.string() + "\" to put it back.";
}

THelpResolver::THelpResolver(fs::path folder) : Folder_(std::move(folder)) {
  // Without the folder both lists stay empty, so every keyword and context lookup finds nothing.
  if (!Available()) return;
  Keywords_ = ReadIndex(Folder_ / kHelpKeywordFile);
  Contexts_ = ReadIndex(Folder_ / kHelpContextFile);
}

bool THelpResolver::Available() const {
  std::error_code ec;
  return !Folder_.empty() && fs::is_directory(Folder_, ec);
}

std::optional<fs::path> THelpResolver::Page(std::string_view relative) const {
  relative = TrimSpace(relative);
  if (relative.empty() || !Available()) return std::nullopt;
  // Pages are named with "/" only; a drive, a root or a step up never
  // reaches past the folder, whatever the index files or links say.
  if (relative.find('\\') != std::string_view::npos || relative.find(':') != std::string_view::npos ||
      relative.find('\0') != std::string_view::npos)
    return std::nullopt;
  const fs::path rel(relative);
  // has_root_path also catches a root name without a root directory.
  if (rel.is_absolute() || rel.has_root_path()) return std::nullopt;
  for (const fs::path& part : rel)
    if (part == ".." || part == ".") return std::nullopt;
  const fs::path full = Folder_ / rel;
  std::error_code ec;
  if (!fs::is_regular_file(full, ec) || !IsInsideFolder(Folder_, full)) return std::nullopt;
  return full;
}

std::optional<fs::path> THelpResolver::Contents() const { return Page(kHelpContentsPage); }

std::vector<fs::path> THelpResolver::Keyword(std::string_view keyword) const {
  std::vector<fs::path> pages;
  const std::string wanted = Lower(TrimSpace(keyword));
  // An empty request finds nothing instead of matching anything.
  if (wanted.empty()) return pages;
  for (const TEntry& e : Keywords_) {
    if (Lower(e.Key) != wanted) continue;
    // A page filed twice under the keyword appears once. Entries whose page Page rejects are left
    // out.
    if (auto page = Page(e.Page); page && std::find(pages.begin(), pages.end(), *page) == pages.end())
      pages.push_back(*page);
  }
  return pages;
}

std::vector<std::pair<fs::path, std::string>> THelpResolver::KeywordPassages(std::string_view keyword) const {
  std::vector<std::pair<fs::path, std::string>> found;
  const std::string wanted = Lower(TrimSpace(keyword));
  if (wanted.empty()) return found;
  for (const TEntry& e : Keywords_) {
    if (Lower(e.Key) != wanted) continue;
    auto page = Page(e.Page);
    if (!page) continue;
    // Pairs are compared whole, so one page with two different anchors gives two results.
    std::pair<fs::path, std::string> target{*page, e.Anchor};
    if (std::find(found.begin(), found.end(), target) == found.end()) found.push_back(std::move(target));
  }
  return found;
}

std::string THelpResolver::PageTitle(const fs::path& page) const {
  const auto text = ReadWholeFile(page);
  if (text) {
    // The title is found in a lower-cased copy but cut from the original text, which works because
    // Lower keeps offsets. The 7 is the length of "<title>", so "<TITLE> Tabs </TITLE>" gives
    // "Tabs".
    const std::string lower = Lower(*text);
    const auto open = lower.find("<title>");
    const auto close = open == std::string::npos ? open : lower.find("</title>", open);
    if (close != std::string::npos) {
      const std::string_view title = TrimSpace(std::string_view(*text).substr(open + 7, close - open - 7));
      if (!title.empty()) return std::string(title);
    }
  }
  return page.filename().string();
}

std::optional<fs::path> THelpResolver::Topic(std::string_view topic) const {
  static constexpr std::string_view kSeparator = " ::/";
  // "help ::/tabs.html" resolves "tabs.html" when the folder is named "help". Text with no
  // separator is taken as a page name.
  const auto at = topic.find(kSeparator);
  if (at == std::string_view::npos) return Page(topic);
  const std::string_view file = TrimSpace(topic.substr(0, at));
  if (!file.empty()) {
    // The named help must be this folder: by name, or by its full path.
    std::error_code ec;
    const fs::path named(file);
    // A failure inside equivalent is reported through `ec` and counts as "not the same".
    const bool same = named == Folder_.filename() || fs::equivalent(named, Folder_, ec);
    if (!same) return std::nullopt;
  }
  return Page(topic.substr(at + kSeparator.size()));
}

std::optional<fs::path> THelpResolver::Context(int number) const {
  for (const TEntry& e : Contexts_) {
    int n = 0;
    const char* end = e.Key.data() + e.Key.size();
    // Only a key that is a whole decimal number matches; "12a" and "+12" never do. The first
    // matching entry decides, even when its page is not found.
    auto [p, err] = std::from_chars(e.Key.data(), end, n);
    if (err == std::errc() && p == end && n == number) return Page(e.Page);
  }
  return std::nullopt;
}

std::optional<fs::path> THelpResolver::Link(const fs::path& from, std::string_view link) const {
  link = TrimSpace(link);
  if (const auto cut = link.find_first_of("#?"); cut != std::string_view::npos) link = link.substr(0, cut);
  if (link.empty() || IsExternalHelpLink(link) || !IsInsideFolder(Folder_, from)) return std::nullopt;
  if (link.front() == '/') return std::nullopt;
  // The link's folder is the page's folder, written relative to the help.
  std::error_code ec;
  const fs::path dir = fs::weakly_canonical(from, ec).parent_path();
  const fs::path base = fs::weakly_canonical(Folder_, ec);
  if (ec) return std::nullopt;
  const fs::path relDir = dir.lexically_relative(base);
  // A link from "guide/a.html" to "../b.html" gives "b.html". A link "../../x" normalises to
  // "../x" and finds nothing.
  fs::path joined = (relDir == "." ? fs::path(link) : relDir / fs::path(link)).lexically_normal();
  const std::string text = joined.generic_string();
  if (text.starts_with("..")) return std::nullopt;
  return Page(text);
}

}  // namespace trevona
