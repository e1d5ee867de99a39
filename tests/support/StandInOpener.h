#pragma once
// The desktop's opener ("xdg-open", which the desktop services start for a
// file or a link) replaced by a stand-in first in PATH for one test. Each
// start of it adds a line to its log: the signals it was started with
// ignored (its /proc status "SigIgn" mask, in hex) and what it was handed.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/Environment.h"

namespace trevona::test {

struct TOpened {
  unsigned long long Ignored = 0;  // the SigIgn mask
  std::string Handed;              // its first argument
  bool FileSizeSignalIgnored() const { return (Ignored & (1ULL << (SIGXFSZ - 1))) != 0; }
};

class TStandInOpener {
 public:
  // The stand-in and its log in `folder`, which must exist.
  explicit TStandInOpener(const std::filesystem::path& folder)
      : Bin_(folder / "opener-bin"), Log_(folder / "opened.txt"), Path_("PATH", PathWith(Bin_)) {
    std::filesystem::create_directories(Bin_);
    std::ofstream(Bin_ / "xdg-open") << "#!/bin/sh\n"
                                     << "ignored=$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status)\n"
                                     << "printf '%s %s\\n' \"$ignored\" \"$1\" >> '" << Log_.string() << "'\n";
    std::filesystem::permissions(Bin_ / "xdg-open", std::filesystem::perms::owner_all);
  }
  // Every start so far, in order.
  std::vector<TOpened> Opened() const {
    std::vector<TOpened> all;
    std::ifstream in(Log_);
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string mask;
      TOpened o;
      if (!(words >> mask)) continue;
      o.Ignored = std::strtoull(mask.c_str(), nullptr, 16);
      std::getline(words >> std::ws, o.Handed);
      all.push_back(o);
    }
    return all;
  }

 private:
  static std::string PathWith(const std::filesystem::path& bin) {
    const char* path = std::getenv("PATH");
    return bin.string() + ":" + (path ? path : "/usr/bin:/bin");
  }
  std::filesystem::path Bin_, Log_;
  TSetEnvironment Path_;
};

}  // namespace trevona::test
