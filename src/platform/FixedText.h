#pragma once
// Fixed text fields of the binary records: a length byte followed by N
// characters in Windows-1252. The bytes behind the length are no part of
// the text: a text set leaves zeros there, so nothing of an earlier, longer
// text stays behind it; a record read keeps what its file held there, so a
// record read and written again stays identical. Two texts are the same
// when their characters are, whatever lies behind them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trevona {

// Windows-1252 <-> UTF-8. Bytes that Windows-1252 leaves undefined map to
// the C1 control of the same value; characters outside Windows-1252 become '?'.
std::string Cp1252ToUtf8(std::string_view cp1252);
std::string Utf8ToCp1252(std::string_view utf8);
// The characters of `utf8` that Windows-1252 has no place for, each once,
// in the order they first come.
std::vector<std::string> CharactersOutsideCp1252(std::string_view utf8);

// Characters (code points) of UTF-8 text: what a fixed-pitch line shows.
std::size_t Utf8Length(std::string_view utf8);
// `utf8` with blanks added up to `width` characters; never cut.
std::string PadToCharacters(std::string_view utf8, std::size_t width);
// The same, appended to `out` in place: a report line built column by column
// makes no text of its own for each column.
void AppendPaddedToCharacters(std::string& out, std::string_view utf8, std::size_t width);

template <std::size_t N>
struct TFixedText {
  static_assert(N < 256);
  std::uint8_t Length;
  char Chars[N];

  // The stored Windows-1252 bytes, length clamped to the capacity.
  std::string Raw() const { return std::string(View()); }
  // The stored characters, without a copy.
  std::string_view View() const { return std::string_view(Chars, Length <= N ? Length : N); }
  // Stores at most N bytes of Windows-1252 text; longer text is cut, and
  // the rest of the field is zeroed.
  void SetRaw(std::string_view cp1252) {
    std::size_t n = cp1252.size() < N ? cp1252.size() : N;
    for (std::size_t i = 0; i < n; ++i) Chars[i] = cp1252[i];
    for (std::size_t i = n; i < N; ++i) Chars[i] = 0;
    Length = static_cast<std::uint8_t>(n);
  }
  std::string Get() const { return Cp1252ToUtf8(Raw()); }
  void Set(std::string_view utf8) { SetRaw(Utf8ToCp1252(utf8)); }
  static constexpr std::size_t Capacity = N;
  friend bool operator==(const TFixedText& a, const TFixedText& b) { return a.View() == b.View(); }
};

}  // namespace trevona
