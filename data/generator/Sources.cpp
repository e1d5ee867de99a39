/*
 * Parsing helpers for the generator's text sources. ReadSourceLines trims each line and drops
 * blank and "#" lines, tagging every kept line with "file:line". Those tags appear in every fault
 * that Fail throws as a SourceError. KeyValueSource builds section -> key -> Entry maps from such
 * lines and follows Include lines recursively. ParseNumber, ParseLength and FractionText convert
 * and check numeric text.
 */
#include "Sources.h"

#include <cctype>
#include <cmath>
#include <numeric>

#include "platform/Files.h"

namespace datagen {

void Fail(const std::string& where, const std::string& message) {
  throw SourceError(where + ": " + message);
}

// isspace receives unsigned char values, because a negative char is not a valid argument to it.
std::string Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return std::string(text);
}

// Empty fields are kept and every field is trimmed: "a||b" gives "a", "", "b", and empty text
// gives one empty field.
std::vector<std::string> SplitFields(std::string_view text, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(separator, start);
    fields.push_back(Trim(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start)));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return fields;
}

std::vector<SourceLine> ReadSourceLines(const fs::path& path) {
  auto lines = trevona::ReadTextList(path);
  if (!lines) Fail(path.filename().string(), "cannot read the file");
  std::vector<SourceLine> out;
  // Line numbers are 1-based and count skipped blank and comment lines too, so Where matches the
  // line in the file.
  for (std::size_t i = 0; i < lines->size(); ++i) {
    std::string text = Trim((*lines)[i]);
    if (text.empty() || text.front() == '#') continue;
    out.push_back({text, path.filename().string() + ":" + std::to_string(i + 1)});
  }
  return out;
}

KeyValueSource::KeyValueSource(const fs::path& path) : name_(path.filename().string()) { Load(path, 0); }

// The constructor starts at depth 0 and the check fails at depth 5, so includes nest at most four
// deep. A file that includes itself fails there instead of recursing forever.
void KeyValueSource::Load(const fs::path& path, int depth) {
  if (depth > 4) Fail(path.filename().string(), "includes nest too deep");
  std::string section;
  bool sawSection = false;
  // Duplicate keys are tracked per call, so only a repeat within one file is a fault. A key from
  // an included file, loaded earlier, is silently overwritten by the including file.
  std::map<std::string, std::map<std::string, std::string>> seenHere;
  for (const SourceLine& line : ReadSourceLines(path)) {
    if (line.Text.front() == '[') {
      if (line.Text.back() != ']') Fail(line.Where, "a section line reads [name]");
      section = Trim(std::string_view(line.Text).substr(1, line.Text.size() - 2));
      sawSection = true;
      continue;
    }
    std::size_t eq = line.Text.find('=');
    if (eq == std::string::npos) Fail(line.Where, "expected \"name = value\"");
    std::string key = Trim(std::string_view(line.Text).substr(0, eq));
    std::string value = Trim(std::string_view(line.Text).substr(eq + 1));
    if (key.empty()) Fail(line.Where, "a name is missing before \"=\"");
    // Include is special only before the first section line; inside a section it is stored as an
    // ordinary key.
    if (key == "Include" && !sawSection) {
      if (!trevona::IsPlainFileName(value)) Fail(line.Where, "an included file lies beside the including one");
      Load(path.parent_path() / value, depth + 1);
      continue;
    }
    auto& seen = seenHere[section];
    if (seen.count(key)) Fail(line.Where, "\"" + key + "\" is given twice (first at " + seen[key] + ")");
    seen[key] = line.Where;
    auto& values = values_[section];
    // A key's position is recorded only the first time it appears in any file, so an override
    // keeps the place it had in the included file.
    if (!values.count(key)) order_[section].push_back(key);
    values[key] = {value, line.Where};
  }
}

const std::vector<std::string>& KeyValueSource::Keys(const std::string& section) const {
  // A static empty vector lets an unknown section still return a valid reference.
  static const std::vector<std::string> none;
  auto it = order_.find(section);
  return it == order_.end() ? none : it->second;
}

bool KeyValueSource::Has(const std::string& section, const std::string& key) const {
  auto it = values_.find(section);
  return it != values_.end() && it->second.count(key) != 0;
}

// A missing key fails with a message that names the source file and section but no line, because
// the key has no line to point at.
const Entry& KeyValueSource::Get(const std::string& section, const std::string& key) const {
  if (!Has(section, key)) Fail(name_, "[" + section + "] misses \"" + key + "\"");
  return values_.at(section).at(key);
}

// Sections come in sorted map order, not file order. A section line with no keys under it never
// enters values_, so it is not listed.
std::vector<std::string> KeyValueSource::Sections() const {
  std::vector<std::string> out;
  for (const auto& [name, values] : values_) out.push_back(name);
  return out;
}

double ParseNumber(std::string_view text, const std::string& where, bool whole) {
  auto value = trevona::ParseNumber(text);
  // Text that parses to infinity or NaN is refused, as is text that does not parse at all.
  if (!value || !std::isfinite(*value)) Fail(where, "\"" + std::string(text) + "\" is not a number");
  if (whole && *value != std::floor(*value)) Fail(where, "\"" + std::string(text) + "\" is not a whole number");
  return *value;
}

double ParseLength(std::string_view text, const std::string& where) {
  std::string t = Trim(text);
  double scale = 1.0;
  // The size check stops "mm" alone from being read as an empty number. "32 mm" becomes 32 *
  // 0.03937 = 1.25984 inches.
  if (t.size() > 2 && t.compare(t.size() - 2, 2, "mm") == 0) {
    scale = 0.03937;
    t = Trim(std::string_view(t).substr(0, t.size() - 2));
  }
  std::vector<std::string> parts;
  for (const std::string& p : SplitFields(t, ' '))
    if (!p.empty()) parts.push_back(p);
  // One or two blank-separated parts. "34 1/2" is 34 + 0.5 = 34.5, and "3/4" alone is 0.75.
  if (parts.empty() || parts.size() > 2) Fail(where, std::string("\"").append(text).append("\" is not a length"));
  double value = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::size_t slash = parts[i].find('/');
    if (slash == std::string::npos) {
      if (i != 0) Fail(where, std::string("\"").append(text).append("\" is not a length"));
      value += ParseNumber(parts[i], where);
    } else {
      double num = ParseNumber(parts[i].substr(0, slash), where, true);
      double den = ParseNumber(parts[i].substr(slash + 1), where, true);
      // Numerator and denominator must be whole numbers, with 0 <= numerator < denominator, so
      // "5/4" and "3/0" fail.
      if (den <= 0 || num < 0 || num >= den) Fail(where, "\"" + parts[i] + "\" is not a proper fraction");
      value += num / den;
    }
  }
  return value * scale;
}

std::string FractionText(double inches, const std::string& where) {
  // The comparison is exact, so only values that are exact multiples of 1/16 in binary pass. 0.75
  // gives 12 steps, which is 0 whole inches and 12 sixteenths, reduced by gcd 4 to "3/4". 1.25
  // gives 20 steps, which becomes "1 1/4".
  double steps = inches * 16.0;
  if (inches <= 0 || steps != std::floor(steps))
    Fail(where, "a thickness of " + trevona::FormatNumber(inches) + " in. is not a whole number of sixteenths");
  long n = static_cast<long>(steps);
  long whole = n / 16, rest = n % 16;
  if (rest == 0) Fail(where, "a thickness of whole inches gives a material name ending in a blank; use 1/16 less or more");
  long g = std::gcd(rest, 16L);
  std::string frac = std::to_string(rest / g) + "/" + std::to_string(16 / g);
  return whole == 0 ? frac : std::to_string(whole) + " " + frac;
}

}  // namespace datagen
