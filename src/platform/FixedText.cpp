/*
 * Converts text between the Windows-1252 bytes of fixed text fields and UTF-8, and counts and pads
 * UTF-8 by code point for fixed-pitch lines. Both conversions share the kHigh table for bytes
 * 0x80-0x9F, and every other byte stands for the code point of the same value.
 * CharactersOutsideCp1252 reuses Utf8ToCp1252 to find the characters that would become '?'.
 */
#include "platform/FixedText.h"

#include <algorithm>

namespace trevona {
namespace {

// Code points of Windows-1252 bytes 0x80-0x9F (0 = undefined there).
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Three bytes are enough because every value passed in is a byte value or a kHigh entry, all below
// 0x10000.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (unsigned char b : in) {
    char32_t c = b;
    // Byte 0x80 becomes U+20AC, written as E2 82 AC, while byte 0x81 has no entry and stays
    // U+0081, written as C2 81.
    if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0) c = kHigh[b - 0x80];
    AppendUtf8(out, c);
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    unsigned char b = static_cast<unsigned char>(in[i]);
    char32_t c;
    std::size_t len;
    if (b < 0x80) { c = b; len = 1; }
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; len = 2; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; len = 3; }
    else if ((b & 0xF8) == 0xF0) { c = b & 0x07; len = 4; }
    else { out += '?'; ++i; continue; }
    if (i + len > in.size()) { out += '?'; break; }
    bool ok = true;
    for (std::size_t k = 1; k < len; ++k) {
      unsigned char cb = static_cast<unsigned char>(in[i + k]);
      if ((cb & 0xC0) != 0x80) { ok = false; break; }
      c = (c << 6) | (cb & 0x3F);
    }
    // Only the lead byte is dropped, so the byte after it is decoded afresh as a possible new
    // lead.
    if (!ok) { out += '?'; ++i; continue; }
    i += len;
    // C3 A9 decodes to 0xE9 and is written as byte 0xE9; undefined slots in 0x80-0x9F pass through
    // too, so those bytes survive a round trip.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF) || (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] == 0)) {
      out += static_cast<char>(c);
      continue;
    }
    // U+20AC is found at kHigh[0] and written as 0x80; code points not in kHigh, including every
    // four-byte one, become '?'.
    char mapped = '?';
    for (int k = 0; k < 32; ++k)
      if (kHigh[k] == c && c != 0) { mapped = static_cast<char>(0x80 + k); break; }
    out += mapped;
  }
  return out;
}

std::vector<std::string> CharactersOutsideCp1252(std::string_view utf8) {
  std::vector<std::string> outside;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t end = i + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    const std::string_view character = utf8.substr(i, end - i);
    i = end;
    // A literal '?' is skipped since its conversion always holds '?'; any other character
    // converting to '?' has no Windows-1252 byte.
    if (character == "?" || Utf8ToCp1252(character).find('?') == std::string::npos) continue;
    if (std::find(outside.begin(), outside.end(), character) == outside.end()) outside.emplace_back(character);
  }
  return outside;
}

std::size_t Utf8Length(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char b : utf8) n += (b & 0xC0) != 0x80;  // continuation bytes add no character
  return n;
}

void AppendPaddedToCharacters(std::string& out, std::string_view utf8, std::size_t width) {
  out.append(utf8);
  // Width counts code points, not bytes: "é" is two bytes but one character, so width 3 adds two
  // blanks.
  if (const std::size_t n = Utf8Length(utf8); n < width) out.append(width - n, ' ');
}

std::string PadToCharacters(std::string_view utf8, std::size_t width) {
  std::string out;
  AppendPaddedToCharacters(out, utf8, width);
  return out;
}

}  // namespace trevona
