// docs/LAYOUT.md is the map a newcomer reads before the code: every folder
// and header of src/ (and every shared test helper) must be on it, each in
// the paragraph of its own folder, and nothing it names may be gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Root of the source tree; the map file, the src/ folders and tests/support are all found from it.
const fs::path kRoot = TREVONA_SOURCE_DIR;

// An unreadable file gives an empty string, which the first test stops on before anything else.
std::string ReadLayout() {
  std::ifstream in(kRoot / "docs" / "LAYOUT.md");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The paragraph of each folder: from its bold name ("**`src/cnc/`**") to the
// next bold name.
std::map<std::string, std::string> Sections(const std::string& layout) {
  // A folder named in bold twice gets both stretches joined. For "**`src/cnc/`** a **`src/ui/`**
  // b", src/cnc/ holds "**`src/cnc/`** a " and src/ui/ holds the rest.
  std::map<std::string, std::string> sections;
  static const std::regex bold(R"(\*\*`([^`]+/)`\*\*)");
  std::vector<std::pair<std::string, size_t>> starts;
  for (auto it = std::sregex_iterator(layout.begin(), layout.end(), bold); it != std::sregex_iterator(); ++it)
    starts.emplace_back((*it)[1].str(), static_cast<size_t>(it->position(0)));
  for (size_t i = 0; i < starts.size(); ++i) {
    // The last bold name's paragraph runs to the end of the file.
    const size_t end = i + 1 < starts.size() ? starts[i + 1].second : layout.size();
    sections[starts[i].first] += layout.substr(starts[i].second, end - starts[i].second);
  }
  return sections;
}

std::set<std::string> Quoted(const std::string& text, const std::regex& pattern) {
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
    names.insert((*it)[1].str());
  return names;
}

// The backticks make the match whole: "`DXF.h`" is not found inside "`NestDXF.h`", nor in an
// unquoted DXF.h.
bool Names(const std::string& text, const std::string& name) {
  return text.find("`" + name + "`") != std::string::npos;
}

// The folders the map must cover, as "src/cnc/", and each one's own files
// (its subfolders' included) by file name.
struct TFolder {
  std::string Name;
  fs::path Path;
  // Headers are .h and .inc files; every other file is a source. SubFolders hold relative names
  // ending in '/', such as "a/" and "a/b/".
  std::set<std::string> Headers, Sources, SubFolders;
};

std::vector<TFolder> MappedFolders() {
  std::vector<TFolder> folders;
  auto add = [&](const std::string& name, const fs::path& path) {
    TFolder f{name, path, {}, {}, {}};
    // Files at any depth are kept by bare name, so two files of one name in different subfolders
    // count once.
    for (const auto& entry : fs::recursive_directory_iterator(path)) {
      const std::string file = entry.path().filename().string();
      if (entry.is_directory()) {
        // generic_string gives forward slashes, so the names match the map's spelling on any
        // system.
        f.SubFolders.insert(fs::relative(entry.path(), path).generic_string() + "/");
      } else if (entry.path().extension() == ".h" || entry.path().extension() == ".inc") {
        f.Headers.insert(file);
      } else {
        f.Sources.insert(file);
      }
    }
    folders.push_back(f);
  };
  std::vector<fs::path> tops;
  for (const auto& entry : fs::directory_iterator(kRoot / "src"))
    if (entry.is_directory()) tops.push_back(entry.path());
  // Sorted so the folders, and their failures, come in a fixed order.
  std::sort(tops.begin(), tops.end());
  for (const fs::path& top : tops) add("src/" + top.filename().string() + "/", top);
  add("tests/support/", kRoot / "tests" / "support");
  return folders;
}

TEST(Layout, NamesEveryFolderAndHeaderInItsOwnParagraph) {
  const std::string layout = ReadLayout();
  ASSERT_FALSE(layout.empty()) << "docs/LAYOUT.md cannot be read";
  const auto sections = Sections(layout);
  for (const TFolder& folder : MappedFolders()) {
    const auto section = sections.find(folder.Name);
    ASSERT_NE(section, sections.end()) << "docs/LAYOUT.md has no paragraph for " << folder.Name;
    // A subfolder passes when its paragraph names it relatively ("a/") or the map anywhere names
    // its full path ("src/cnc/a/").
    for (const std::string& sub : folder.SubFolders)
      if (!Names(section->second, sub) && !Names(layout, folder.Name + sub))
        ADD_FAILURE() << "docs/LAYOUT.md does not name the folder " << folder.Name << sub;
    // Only headers must be named; sources may be left out of a paragraph.
    for (const std::string& header : folder.Headers)
      if (!Names(section->second, header))
        ADD_FAILURE() << "the paragraph of " << folder.Name << " in docs/LAYOUT.md does not name " << header;
  }
}

TEST(Layout, NamesNothingThatIsGone) {
  const std::string layout = ReadLayout();
  const auto sections = Sections(layout);
  // Every quoted path starting with src/ or tests/ must exist under the root, wherever in the map
  // it stands.
  for (const std::string& path : Quoted(layout, std::regex(R"(`((?:src|tests)/[\w./-]*)`)")))
    if (!fs::exists(kRoot / path)) ADD_FAILURE() << "docs/LAYOUT.md names " << path << ", which is not there";
  const std::regex file(R"(`([\w-]+\.(?:h|inc|cpp))`)");
  const std::regex sub(R"(`([\w-]+(?:/[\w-]+)*/)`)");
  for (const TFolder& folder : MappedFolders()) {
    const auto section = sections.find(folder.Name);
    // A missing paragraph is reported by the other test.
    if (section == sections.end()) continue;
    // A quoted file name must be one of this folder's files at any depth, header or source.
    for (const std::string& name : Quoted(section->second, file))
      if (!folder.Headers.count(name) && !folder.Sources.count(name))
        ADD_FAILURE() << "the paragraph of " << folder.Name << " names " << name << ", which is not in that folder";
    for (const std::string& name : Quoted(section->second, sub)) {
      // The folder's own name and full paths are skipped; full paths were already checked against
      // the disk.
      if (name == folder.Name || name.rfind("src/", 0) == 0 || name.rfind("tests/", 0) == 0) continue;
      if (!folder.SubFolders.count(name))
        ADD_FAILURE() << "the paragraph of " << folder.Name << " names the folder " << name << ", which is not in it";
    }
  }
}

}  // namespace
