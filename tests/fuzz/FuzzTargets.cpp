/*
 * Keeps the registry of fuzz entry points, a replaceable failure handler and the shutdown hooks,
 * each in a function-local static that is built on first use. It also provides the mutator that
 * damages a seed file. Mutate applies one to three steps. Each step is either a byte-level change
 * placed by the record's TFuzzLayout or, for line files, a line-level change done by MutateLines.
 * SplitParts and JoinParts pack several files into one input around kPartSeparator.
 */
#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace trevona::fuzz {

// The static is created on first call, so a TFuzzRegistration built during static initialisation
// of another file always finds a constructed vector.
std::vector<TFuzzTarget>& FuzzTargets() {
  static std::vector<TFuzzTarget> targets;
  return targets;
}

// Linear search where the first registration of a name wins. The pointer is into the vector, so a
// later push_back can invalidate it.
const TFuzzTarget* FindFuzzTarget(std::string_view name) {
  for (const TFuzzTarget& t : FuzzTargets())
    if (t.Name == name) return &t;
  return nullptr;
}

namespace {
std::function<void(const std::string&)>& FailureHandler() {
  // Default handler used until SetFuzzFailureHandler replaces it: print and abort, so a libFuzzer
  // run keeps the input.
  static std::function<void(const std::string&)> handler = [](const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
  };
  return handler;
}

template <typename T>
void Put(std::string& bytes, std::size_t offset, T value) {
  // Writes only if the whole value fits. For example, a double at offset 4 of a 10-byte input
  // would end at 12, so nothing is written.
  if (offset + sizeof value <= bytes.size()) std::memcpy(bytes.data() + offset, &value, sizeof value);
}

template <typename T>
const T& Pick(const std::vector<T>& v, std::mt19937& rng) {
  // The vector must not be empty; every caller checks that or passes a fixed non-empty table.
  return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)];
}
}  // namespace

void SetFuzzFailureHandler(std::function<void(const std::string&)> handler) { FailureHandler() = std::move(handler); }

void FuzzCheck(bool ok, const std::string& what) {
  // A replacement handler may return, so the code after a failed check still runs.
  if (!ok) FailureHandler()(what);
}

namespace {

// The lines of a text with their ends ("\r\n", "\n" or none), so that a
// mutation keeps the rest of the file byte for byte.
std::vector<std::string> LinesWithEnds(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    // A line takes its '\n' with it: "a\r\nb" gives "a\r\n" and "b", and an empty input gives no
    // lines.
    end = end == std::string::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(start, end - start));
    start = end;
  }
  return lines;
}

// Texts a hand-edited or damaged list shows: numbers no router, sheet or
// printer can use, names that steer a path, separators the lists are read by.
const std::vector<std::string>& SpecialLineTexts() {
  static const std::vector<std::string> texts = {
      "", " ", "0", "-1", "-0.5", "1e308", "-1e308", "1e-320", "nan", "NaN", "inf", "-inf", "2147483648",
      "-2147483649", "99999999999999999999", "999999999", "-999999999", "100000", "0x10", "1,5", "3/4", "..", "../../escaped", "..\\..\\escaped",
      "/tmp/escaped", "C:\\Windows", "a/b", "Oak,ply", "Oak\tply", "\t", "EOF", "0\r\nEOF", "SECTION", "POLYLINE",
      "VERTEX", "CIRCLE", "TEXT", "SEQEND", "10", "20", std::string("Oak\0Ash", 7), "\x80\x81\xff",
      std::string(300, 'W'), "Red Oak.k3D", "index.html", "..\\index.html", "#top", "45X"};
  return texts;
}

std::string MutateLines(std::string bytes, std::size_t kind, std::mt19937& rng) {
  // Uniform in [0, n-1]; n of 0 gives 0 instead of an empty range.
  auto below = [&](std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  std::vector<std::string> lines = LinesWithEnds(bytes);
  // Drawn on every call, even for kinds that do not use it.
  const std::string& special = Pick(SpecialLineTexts(), rng);
  switch (kind) {
    case 0:  // a line replaced by an odd text
      if (!lines.empty()) {
        std::string& l = lines[below(lines.size())];
        const bool crlf = l.size() >= 2 && l.compare(l.size() - 2, 2, "\r\n") == 0;
        const bool lf = !crlf && !l.empty() && l.back() == '\n';
        // Keeps the line's own ending. "abc\r\n" becomes the special text plus "\r\n", so the next
        // line is not joined to it.
        l = special + (crlf ? "\r\n" : lf ? "\n" : "");
      }
      break;
    case 1:  // an odd text put into a line, or a field of it replaced
      if (!lines.empty()) {
        std::string& l = lines[below(lines.size())];
        // Searches for a comma from a random start. In "Oak,ply,3\n" with the comma at 3, the
        // field ends at 7, so "ply" is replaced.
        const std::size_t comma = l.find(',', below(l.size() + 1));
        if (comma != std::string::npos && below(2) == 0) {
          std::size_t end = l.find_first_of(",\r\n", comma + 1);
          if (end == std::string::npos) end = l.size();
          l.replace(comma + 1, end - comma - 1, special);
        } else {
          l.insert(below(l.size() + 1), special);
        }
      }
      break;
    case 2:  // a line dropped or doubled
      if (!lines.empty()) {
        const std::size_t i = below(lines.size());
        // One line is dropped or doubled in place, with an even chance each.
        if (below(2) == 0) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        else lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), lines[i]);
      }
      break;
    default:  // two lines swapped, or the line ends changed
      if (lines.size() >= 2 && below(2) == 0) {
        // Both indices are drawn separately and may be equal, leaving the order unchanged.
        std::swap(lines[below(lines.size())], lines[below(lines.size())]);
      } else if (!lines.empty()) {
        std::string& l = lines[below(lines.size())];
        static const char* const ends[] = {"\r\n", "\n", "\r", ""};
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        l += ends[below(4)];
      }
      break;
  }
  std::string out;
  for (const std::string& l : lines) out += l;
  return out;
}

}  // namespace

std::vector<std::optional<std::string>> SplitParts(std::string_view bytes, std::size_t count) {
  std::vector<std::optional<std::string>> parts(count);
  std::size_t start = 0;
  // The condition stops once the input is used up, leaving the remaining parts nullopt. For
  // "a\x1e" with count 3 the parts are "a", "" and nullopt. An empty input still gives an empty
  // first part.
  for (std::size_t i = 0; i < count && start <= bytes.size(); ++i) {
    std::size_t end = bytes.find(kPartSeparator, start);
    // The last part takes the rest, separators included: "a\x1eb\x1ec" with count 2 gives "a" and
    // "b\x1ec".
    if (end == std::string_view::npos || i + 1 == count) end = bytes.size();
    parts[i] = std::string(bytes.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string JoinParts(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Only round-trips through SplitParts when no part contains kPartSeparator.
    if (i > 0) out += kPartSeparator;
    out += parts[i];
  }
  return out;
}

namespace {
// Never destroyed: ShutDownFuzzWorld may run from atexit after the static
// objects are gone.
std::vector<std::function<void()>>& ShutDowns() {
  static auto& hooks = *new std::vector<std::function<void()>>;
  return hooks;
}
}  // namespace

void OnFuzzShutDown(std::function<void()> shutDown) { ShutDowns().push_back(std::move(shutDown)); }

void ShutDownFuzzWorld() {
  std::vector<std::function<void()>> hooks;
  // The list is emptied before the hooks run. A second call therefore runs nothing, and hooks
  // added while running wait for the next call.
  hooks.swap(ShutDowns());
  for (auto& hook : hooks) hook();
}

std::string Mutate(const TFuzzLayout& layout, std::string bytes, std::mt19937& rng) {
  auto below = [&](std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  static const std::vector<double> kSpecialDoubles = {
      std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::infinity(),  -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::max(),       std::numeric_limits<double>::lowest(),
      std::numeric_limits<double>::denorm_min(), -0.0, 0.0, -1.0, 1e-300, 1e300, -1e9, 4096.0};
  static const std::vector<std::uint8_t> kSpecialBytes = {0, 1, 2, 3, 4, 5, 6, 9, 50, 0x7f, 0x80, 0xfe, 0xff};
  static const std::vector<std::int32_t> kSpecialInts = {std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::int32_t>::max(), -1, 0, 1, 4, 5,
                                                         25, 26, 255, 65536};
  static const std::vector<std::string> kSpecialTexts = {"", "..", "../../escaped", "a/b", "a\\b", "C:x", ".",
                                                         "Oak\r\nMaple", "\n", std::string("Oak\0Ash", 7),
                                                         std::string(1, '\0'), "Red Oak.k3D", "\x80\x81\xff"};

  // Kinds 0-6 are byte-level; kinds 7-10 exist only for line files and reach MutateLines as 0-3.
  const int kinds = layout.Lines ? 11 : 7;
  const int steps = 1 + static_cast<int>(below(3));
  for (int s = 0; s < steps; ++s) {
    const std::size_t kind = below(kinds);
    if (kind >= 7) {
      bytes = MutateLines(std::move(bytes), kind - 7, rng);
      continue;
    }
    switch (kind) {
      case 0: {  // a wrong size: cut, grown or empty
        const std::size_t choice = below(4);
        if (choice == 0) bytes.clear();
        else if (choice == 1) bytes.resize(below(bytes.size() + 1));
        else if (choice == 2) bytes.resize(bytes.size() + 1 + below(16), static_cast<char>(below(256)));
        else if (!bytes.empty()) bytes.pop_back();
        break;
      }
      case 1:
        if (!layout.Doubles.empty()) {
          const auto& r = Pick(layout.Doubles, rng);
          // Picks one of the range's 8-byte items. With a Count of 0, below gives 0, so the
          // range's own offset is hit.
          Put(bytes, r.Offset + 8 * below(r.Count), Pick(kSpecialDoubles, rng));
        }
        break;
      case 2:
        if (!layout.Bytes.empty()) {
          const auto& r = Pick(layout.Bytes, rng);
          Put(bytes, r.Offset + below(r.Count), Pick(kSpecialBytes, rng));
        }
        break;
      case 3:
        if (!layout.Int32s.empty()) Put(bytes, Pick(layout.Int32s, rng), Pick(kSpecialInts, rng));
        break;
      case 4:
        if (!layout.Texts.empty()) {
          const auto& t = Pick(layout.Texts, rng);
          const std::string& text = Pick(kSpecialTexts, rng);
          // Copies at most the field's capacity; bytes past n keep their old content.
          const std::size_t n = std::min(text.size(), t.Capacity);
          // Skipped unless the length byte and the whole capacity lie inside the input.
          if (t.Offset + 1 + t.Capacity <= bytes.size()) {
            // Sometimes a length byte beyond the capacity.
            bytes[t.Offset] = static_cast<char>(below(5) == 0 ? 255 : n);
            std::memcpy(bytes.data() + t.Offset + 1, text.data(), n);
          }
        }
        break;
      default:  // a few random bytes anywhere
        // One to four random bytes; an empty input is left as it is.
        for (std::size_t k = 1 + below(4); k > 0 && !bytes.empty(); --k)
          bytes[below(bytes.size())] = static_cast<char>(below(256));
        break;
    }
  }
  return bytes;
}

}  // namespace trevona::fuzz
