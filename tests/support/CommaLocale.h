#pragma once
// A C library locale with a decimal comma, as Qt sets from a German or
// French user's settings, for the tests of number reading. The machine may
// have no such locale installed, so it is compiled once per test process
// with localedef (the "locales" package) into a folder of the test's own.
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace trevona::test {

class TCommaLocale {
 public:
  TCommaLocale() {
    static const std::string folder = Compile();
    if (folder.empty()) return;
    ::setenv("LOCPATH", folder.c_str(), 1);
    Active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr && *std::localeconv()->decimal_point == ',';
  }
  ~TCommaLocale() {
    std::setlocale(LC_NUMERIC, "C");
    ::unsetenv("LOCPATH");
  }
  TCommaLocale(const TCommaLocale&) = delete;
  TCommaLocale& operator=(const TCommaLocale&) = delete;

  // False when no comma locale could be made: a test must fail then.
  bool Active() const { return Active_; }

 private:
  // The compiled locale's folder, removed when the test process ends.
  struct TFolder {
    std::filesystem::path Path =
        std::filesystem::temp_directory_path() / ("trevona_locale_" + std::to_string(::getpid()));
    ~TFolder() {
      std::error_code ec;
      std::filesystem::remove_all(Path, ec);
    }
  };
  static std::string Compile() {
    static TFolder made;
    std::filesystem::create_directories(made.Path);
    const std::string command =
        "localedef -c -i de_DE -f UTF-8 '" + (made.Path / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    (void)std::system(command.c_str());  // warnings give a non-zero code; the folder tells
    if (!std::filesystem::exists(made.Path / "de_DE.UTF-8" / "LC_NUMERIC")) return {};
    return made.Path.string();
  }
  bool Active_ = false;
};

}  // namespace trevona::test
