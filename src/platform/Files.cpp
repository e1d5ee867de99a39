#include "platform/Files.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

namespace trevona {

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  // Only a regular file is read: a folder, a device or a pipe reports a size
  // (or none) that has nothing to do with what a read would give, and a pipe
  // would wait forever. The size is not trusted either; the file is read
  // until its end.
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data;
  char chunk[1 << 16];
  while (in) {
    in.read(chunk, sizeof chunk);
    data.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  return data;
}

std::optional<std::uintmax_t> RegularFileSize(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  return size;
}

std::string CannotReadText(const fs::path& path) {
  return "Cannot read the file \"" + path.filename().string() + "\".";
}

std::string IndexLine(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line;
}

FileResult WriteFileAtomic(const fs::path& path, std::string_view bytes) {
  static thread_local std::mt19937 rng{std::random_device{}()};
  fs::path tmp = path;
  tmp += ".tmp" + std::to_string(rng() % 1000000);
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return {"Cannot write the file \"" + path.filename().string() + "\"."};
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::error_code ec;
      fs::remove(tmp, ec);
      return {"Cannot write the file \"" + path.filename().string() + "\"."};
    }
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return {"Cannot write the file \"" + path.filename().string() + "\"."};
  }
  return {};
}

std::optional<std::vector<std::string>> ReadTextList(const fs::path& path) {
  auto data = ReadWholeFile(path);
  if (!data) return std::nullopt;
  std::vector<std::string> lines;
  std::string cur;
  bool pending = false;
  for (std::size_t i = 0; i < data->size(); ++i) {
    char c = (*data)[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      pending = false;
      if (c == '\r' && i + 1 < data->size() && (*data)[i + 1] == '\n') ++i;
    } else {
      cur += c;
      pending = true;
    }
  }
  if (pending) lines.push_back(cur);
  return lines;
}

bool NextLine(std::string_view& bytes, std::string_view& line) {
  if (bytes.empty()) return false;
  std::size_t end = bytes.find('\n');
  if (end == std::string_view::npos) end = bytes.size();
  std::size_t stop = end;
  if (stop > 0 && bytes[stop - 1] == '\r') --stop;
  line = bytes.substr(0, stop);
  bytes.remove_prefix(std::min(end + 1, bytes.size()));
  return true;
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string_view rest = bytes, line;
  while (NextLine(rest, line)) lines.emplace_back(line);
  return lines;
}

FileResult WriteTextList(const fs::path& path, const std::vector<std::string>& lines) {
  std::string data;
  for (const auto& l : lines) {
    data += l;
    data += "\r\n";
  }
  return WriteFileAtomic(path, data);
}

std::string FormatNumber(double value) {
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return "0";
  return std::string(buf, ptr);
}

std::optional<double> ParseNumber(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<double> ParseFiniteNumber(std::string_view text) {
  const std::optional<double> v = ParseNumber(text);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::string_view Trim(std::string_view text, std::string_view chars) {
  const std::size_t first = text.find_first_not_of(chars);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(chars) - first + 1);
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  if (name.find("..") != std::string_view::npos) return false;
  return true;
}

namespace {
bool MaskMatch(std::string_view s, std::string_view m) {
  if (m.empty()) return s.empty();
  if (m.front() == '*') {
    for (std::size_t i = 0; i <= s.size(); ++i)
      if (MaskMatch(s.substr(i), m.substr(1))) return true;
    return false;
  }
  if (s.empty()) return false;
  if (m.front() != '?' &&
      std::tolower(static_cast<unsigned char>(m.front())) != std::tolower(static_cast<unsigned char>(s.front())))
    return false;
  return MaskMatch(s.substr(1), m.substr(1));
}
}  // namespace

bool MatchesMask(std::string_view name, std::string_view mask) { return MaskMatch(name, mask); }

bool IsInsideFolder(const fs::path& folder, const fs::path& path, TLastName last) {
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  // A last name of "." or ".." (or none, after a final "/") names a folder
  // above or at its parent: resolved as a whole.
  const fs::path name = path.filename();
  const bool keepName = last == TLastName::Kept && !name.empty() && name != "." && name != "..";
  fs::path target = fs::weakly_canonical(keepName ? path.parent_path() : path, ec);
  if (ec) return false;
  if (keepName) target /= name;
  auto b = base.begin(), t = target.begin();
  for (; b != base.end(); ++b, ++t)
    if (t == target.end() || *b != *t) return false;
  return t != target.end();
}

}  // namespace trevona
