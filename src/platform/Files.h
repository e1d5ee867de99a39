#pragma once
// File helpers shared by every record and list: whole-file reads, writes that
// go through a temporary file and a rename (a failed write never leaves half a
// file), text lists with CRLF line ends, and fixed-size binary records.
#include <cstdint>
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

// Reads a regular file whole; nothing for a missing file, a folder, a
// device or a pipe.
std::optional<std::string> ReadWholeFile(const fs::path& path);
// Size of a regular file; nothing for anything else.
std::optional<std::uintmax_t> RegularFileSize(const fs::path& path);
// The usual message for a file that cannot be read.
std::string CannotReadText(const fs::path& path);
FileResult WriteFileAtomic(const fs::path& path, std::string_view bytes);

// Lines of a text list; accepts CRLF, LF or CR line ends. A final line end
// adds no empty line.
std::optional<std::vector<std::string>> ReadTextList(const fs::path& path);
// Lines of text held in memory: split at "\n", a "\r" before it dropped.
std::vector<std::string> SplitLines(const std::string& bytes);
// The next line of `bytes` as SplitLines splits them, taken off the front;
// false at the end. The line is a view into the bytes.
bool NextLine(std::string_view& bytes, std::string_view& line);
// Writes every line followed by CRLF.
FileResult WriteTextList(const fs::path& path, const std::vector<std::string>& lines);

// A line of an index list (Cabinets.inf, Projects.inf) made from record
// texts: line breaks would shift every line after it, so they become spaces.
std::string IndexLine(std::string_view text);

// Numbers in lists and captions use "." whatever the locale.
std::string FormatNumber(double value);  // shortest text that reads back the same
std::optional<double> ParseNumber(std::string_view text);  // whole text must be a number
// As ParseNumber, and nothing for an infinity or a NaN.
std::optional<double> ParseFiniteNumber(std::string_view text);

// The text without the characters of `chars` at either end.
std::string_view Trim(std::string_view text, std::string_view chars = " \t");

// Reads a file that holds exactly one record of type T. A file of any other
// size is refused and `out` stays as it was.
template <typename T>
FileResult ReadRecordFile(const fs::path& path, T& out) {
  static_assert(std::is_trivially_copyable_v<T>);
  auto wrongSize = [&](std::uintmax_t size) {
    return FileResult{"The file \"" + path.filename().string() + "\" is damaged: it holds " + std::to_string(size) +
                      " bytes instead of " + std::to_string(sizeof(T)) + "."};
  };
  // A file of the wrong size is turned away before it is read into memory.
  auto size = RegularFileSize(path);
  if (!size) return {CannotReadText(path)};
  if (*size != sizeof(T)) return wrongSize(*size);
  auto bytes = ReadWholeFile(path);
  if (!bytes) return {CannotReadText(path)};
  if (bytes->size() != sizeof(T)) return wrongSize(bytes->size());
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

// Whether a link in the last name of a path is followed. Reading a file
// goes through it; removing a file removes the link itself, wherever it
// points, so only the folders above it must lie inside.
enum class TLastName { Followed, Kept };
// True when `path` names something strictly inside `folder` once "." and
// ".." are resolved (symbolic links too, where they exist).
bool IsInsideFolder(const fs::path& folder, const fs::path& path, TLastName last = TLastName::Followed);

}  // namespace trevona
