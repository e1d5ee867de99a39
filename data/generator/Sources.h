#pragma once
// Reading the readable sources of the default data folder: comment lines,
// "key = value" blocks with [sections] and includes, "a | b | c" tables and
// lengths written as a cabinet maker writes them ("34 1/2", "3/8", "32 mm").
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace datagen {

namespace fs = std::filesystem;

// A fault in the sources; the message names the file and line.
struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& where, const std::string& message);

struct SourceLine {
  std::string Text;   // trimmed
  std::string Where;  // "FFCab.txt:12"
};

// The lines of a source file without blank lines and "#" comment lines.
std::vector<SourceLine> ReadSourceLines(const fs::path& path);

std::string Trim(std::string_view text);
std::vector<std::string> SplitFields(std::string_view text, char separator);

struct Entry {
  std::string Value;
  std::string Where;
};

// "key = value" lines grouped by "[section]" (lines before the first section
// belong to section ""). "Include = file" (before any section) reads another
// file of the same folder first; the including file then overrides its keys.
// A key given twice in one file is a fault.
class KeyValueSource {
 public:
  explicit KeyValueSource(const fs::path& path);

  // Keys of a section in the order they were first given.
  const std::vector<std::string>& Keys(const std::string& section) const;
  bool Has(const std::string& section, const std::string& key) const;
  const Entry& Get(const std::string& section, const std::string& key) const;
  std::vector<std::string> Sections() const;
  std::string Name() const { return name_; }

 private:
  void Load(const fs::path& path, int depth);
  std::string name_;
  std::map<std::string, std::map<std::string, Entry>> values_;
  std::map<std::string, std::vector<std::string>> order_;
};

// A length in inches: "24", "0.025", "3/4", "34 1/2", or millimetres with
// a trailing "mm" (one millimetre is 0.03937 in., as everywhere in the program).
double ParseLength(std::string_view text, const std::string& where);
// A plain number ("1.2", "48"); whole numbers only when `whole` is set.
double ParseNumber(std::string_view text, const std::string& where, bool whole = false);

// A thickness as the material names carry it: whole inches and a fraction in
// 1/16 steps ("3/4", "1 1/4"). Lengths that are not whole sixteenths, or whole
// inches (their text ends in a blank), are refused.
std::string FractionText(double inches, const std::string& where);

}  // namespace datagen
