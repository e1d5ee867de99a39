#pragma once
// The system's paper made letter (or any other) for as long as this lives,
// whatever locales the machine has installed: a locale of the test's own
// that names its paper alone (216 x 279 mm for letter), compiled with
// glibc's localedef into `folder` and found there through LOCPATH,
// LC_PAPER naming it and LC_ALL empty so that LC_PAPER counts.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/CommandRun.h"
#include "support/Environment.h"

namespace trevona::test {

class TLocalePaper {
 public:
  TLocalePaper(const std::filesystem::path& folder, int widthMm, int heightMm) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    std::ofstream(folder / "locale-paper") << "LC_PAPER\nheight " << heightMm << "\nwidth " << widthMm
                                           << "\nEND LC_PAPER\n";
    // The other categories are left out: localedef says so and, told to go
    // on (-c), writes the locale all the same. A name without a character
    // set: glibc would hold one against the locale's own.
    RunCommand("localedef -c -i '" + (folder / "locale-paper").string() + "' '" + (folder / "en_US").string() +
               "' >/dev/null 2>&1");
    Made = fs::exists(folder / "en_US" / "LC_PAPER");
    Path_.emplace("LOCPATH", folder.string());
    All_.emplace("LC_ALL", "");
    Paper_.emplace("LC_PAPER", "en_US");
  }
  bool Made = false;  // localedef wrote the locale

 private:
  std::optional<TSetEnvironment> Path_, All_, Paper_;
};

class TLetterPaper : public TLocalePaper {
 public:
  explicit TLetterPaper(const std::filesystem::path& folder) : TLocalePaper(folder, 216, 279) {}
};

class TA4Paper : public TLocalePaper {
 public:
  explicit TA4Paper(const std::filesystem::path& folder) : TLocalePaper(folder, 210, 297) {}
};

}  // namespace trevona::test
