#pragma once
// File helpers shared by every record and list: whole-file reads, writes that
// go through a temporary file and a rename (a failed write never leaves half a
// file), text lists with CRLF line ends, and fixed-size binary records.
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace trevona {

namespace fs = std::filesystem;

// Result of a file operation: empty Error means success.
struct FileResult {
  std::string Error;
  explicit operator bool() const { return Error.empty(); }
};

std::optional<std::string> ReadWholeFile(const fs::path& path);
FileResult WriteFileAtomic(const fs::path& path, std::string_view bytes);

// Lines of a text list; accepts CRLF, LF or CR line ends. A final line end
// adds no empty line.
std::optional<std::vector<std::string>> ReadTextList(const fs::path& path);
// Writes every line followed by CRLF.
FileResult WriteTextList(const fs::path& path, const std::vector<std::string>& lines);

// Numbers in lists and captions use "." whatever the locale.
std::string FormatNumber(double value);  // shortest text that reads back the same
std::optional<double> ParseNumber(std::string_view text);  // whole text must be a number

// Reads a file that holds exactly one record of type T. A file of any other
// size is refused and `out` stays as it was.
template <typename T>
FileResult ReadRecordFile(const fs::path& path, T& out) {
  static_assert(std::is_trivially_copyable_v<T>);
  auto bytes = ReadWholeFile(path);
  if (!bytes) return {"Cannot read the file \"" + path.filename().string() + "\"."};
  if (bytes->size() != sizeof(T))
    return {"The file \"" + path.filename().string() + "\" is damaged: it holds " +
            std::to_string(bytes->size()) + " bytes instead of " + std::to_string(sizeof(T)) + "."};
  std::memcpy(&out, bytes->data(), sizeof(T));
  return {};
}

template <typename T>
FileResult WriteRecordFile(const fs::path& path, const T& record) {
  static_assert(std::is_trivially_copyable_v<T>);
  return WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(&record), sizeof(T)));
}

// True when `name` is a plain file name: no folder part, no "..", no
// separator, not empty. Names from files or the user pass this before they
// are joined to a folder.
bool IsPlainFileName(std::string_view name);

// Case-insensitive match of a file name against a mask like "*.k3D".
bool MatchesMask(std::string_view name, std::string_view mask);

}  // namespace trevona
