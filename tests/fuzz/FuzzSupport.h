#pragma once
// What the entry points share: a folder of their own in memory, a message
// presenter that answers every box, and the views of a folder the checks
// compare before and after a case.
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "FuzzTargets.h"
#include "dialogs/XiDialog.h"
#include "platform/Files.h"

namespace trevona::fuzz {

// What a message about a file shows a person, where it is not readable
// words: a control character other than a line end, a byte of no UTF-8
// character (a damaged file's stray bytes, shown as they stand), a
// private-use symbol, a noncharacter or a direction control, or a
// number that is none ("nan", "inf") outside the quotes of a line quoted
// as the file holds it. Empty when it reads well.
inline std::string UnreadableInMessage(std::string_view text) {
  bool quoted = false;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if ((c < 32 && c != '\r' && c != '\n') || c == 127) return "the control character " + std::to_string(c);
      if (c == '"') quoted = !quoted;
      const auto word = [&](std::string_view w) {
        if (text.size() - i < w.size()) return false;
        for (std::size_t k = 0; k < w.size(); ++k)
          if (std::tolower(static_cast<unsigned char>(text[i + k])) != w[k]) return false;
        const auto letter = [](char x) { return std::isalnum(static_cast<unsigned char>(x)) != 0; };
        const bool startsWord = i == 0 || (!letter(text[i - 1]) && text[i - 1] != '.');
        const bool endsWord = i + w.size() == text.size() || !letter(text[i + w.size()]);
        return startsWord && endsWord;
      };
      if (!quoted && (word("nan") || word("inf")))
        return "the number that is none \"" + std::string(text.substr(i, 3)) + "\"";
      ++i;
      continue;
    }
    // A character of 2 to 4 bytes, none of them a C1 control (U+0080-U+009F).
    const std::size_t n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return "the stray byte " + std::to_string(c);
    std::uint32_t code = c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) return "the stray byte " + std::to_string(c);
      code = (code << 6) | (b & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return "the stray byte " + std::to_string(c);
    if (code <= 0x9F) return "the control character " + std::to_string(code);
    // Drawn as an empty box, or turning the words after it around.
    if ((code >= 0xE000 && code <= 0xF8FF) || code >= 0xF0000) return "the private-use symbol " + std::to_string(code);
    if ((code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE) return "the noncharacter " + std::to_string(code);
    if ((code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069))
      return "the direction control " + std::to_string(code);
    i += n;
  }
  return {};
}

// Fails the case when a message the program shows is not readable words.
inline void CheckMessageReads(std::string_view text) {
  const std::string fault = UnreadableInMessage(text);
  FuzzCheck(fault.empty(), "a message shows " + fault + ": " + std::string(text));
}

// Answers every box with its first button, or with `Answer` when set.
// Every box of a world passes here: each is read as a person would.
class TQuietBoxes : public IMessagePresenter {
 public:
  TBoxButton ShowBox(const TMessageBoxLayout& box) override {
    CheckMessageReads(box.Message);
    ++Count;
    if (box.Kind == TBoxKind::Error) ++Errors;
    Last = box.Message;
    if (Answer != TBoxButton::None) return Answer;
    return box.Buttons.empty() ? TBoxButton::Ok : box.Buttons.front().Button;
  }
  void ShowStandardMessage(const std::string& text) override {
    CheckMessageReads(text);
    ++Count;
    Last = text;
  }
  int Count = 0, Errors = 0;
  std::string Last;
  TBoxButton Answer = TBoxButton::None;
};

// A message a reader hands its window, shown as the window shows it: in a
// box, read as a person reads it.
inline void ShowAsABox(const std::string& text) {
  static TQuietBoxes& boxes = *new TQuietBoxes;
  TXiDialog dialog(&boxes);
  dialog.ShowErrorBox(text);
}

// One world of a kind, made on first use and removed by ShutDownFuzzWorld.
// The slot itself is never destroyed: the removal may run from atexit in
// any order with the program's static objects.
template <typename T>
T& WorldOf() {
  static std::unique_ptr<T>& slot = *new std::unique_ptr<T>;
  if (!slot) {
    slot = std::make_unique<T>();
    OnFuzzShutDown([] { slot.reset(); });
  }
  return *slot;
}

inline std::string Bytes(const fs::path& p) { return ReadWholeFile(p).value_or(std::string()); }

template <typename T>
std::string_view View(const T& record) {
  return {reinterpret_cast<const char*>(&record), sizeof record};
}

// A new empty folder for one world, in memory where the system offers a
// memory folder; `name` keeps the worlds of one process apart.
inline fs::path FuzzFolder(const std::string& name) {
  std::error_code ec;
  const fs::path shm = "/dev/shm";
  const fs::path temp = fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0 ? shm : fs::temp_directory_path(ec);
  const fs::path root = temp / ("trevona_fuzz_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(root, ec);
  fs::create_directories(root, ec);
  FuzzCheck(!ec, "cannot make the folder " + root.string());
  return root;
}

// Every file under `folder` with its bytes, by path relative to the folder;
// entries whose relative path starts with one of `skip` are left out.
inline std::map<std::string, std::string> FolderFiles(const fs::path& folder,
                                                      std::initializer_list<std::string_view> skip = {}) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fe;
    if (!it->is_regular_file(fe)) continue;
    const std::string rel = it->path().lexically_relative(folder).generic_string();
    bool skipped = false;
    for (std::string_view s : skip) skipped = skipped || rel.rfind(s, 0) == 0;
    if (!skipped) files[rel] = Bytes(it->path());
  }
  return files;
}

// Every file under `folder` with its size and time of last change: what
// FolderFiles tells for a folder of pictures, without reading them.
inline std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> FolderStamps(
    const fs::path& folder, std::initializer_list<std::string_view> skip = {}) {
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fe;
    if (!it->is_regular_file(fe)) continue;
    const std::string rel = it->path().lexically_relative(folder).generic_string();
    bool skipped = false;
    for (std::string_view s : skip) skipped = skipped || rel.rfind(s, 0) == 0;
    if (!skipped) files[rel] = {it->file_size(fe), it->last_write_time(fe)};
  }
  return files;
}

// The entries directly in `folder`, by name.
inline std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}


}  // namespace trevona::fuzz
