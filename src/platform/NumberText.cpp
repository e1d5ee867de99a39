#include "platform/NumberText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace trevona {

std::string FloatText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0.0) return "0";  // also -0

  // Quickest path: sizes in 1/1024ths below 100000, which most drawing
  // numbers are. Their decimals are exact in at most 5 + 10 digits, so the
  // 15-digit rounding leaves them as they are.
  const double scaled = std::fabs(value) * 1024;
  if (scaled < 100000.0 * 1024 && scaled == std::floor(scaled)) {
    const auto m = static_cast<std::uint64_t>(scaled);
    char out[32];
    int n = 0;
    if (value < 0) out[n++] = '-';
    n = static_cast<int>(std::to_chars(out + n, out + sizeof out, m >> 10).ptr - out);
    if (const unsigned f = static_cast<unsigned>(m & 1023)) {
      // f/1024 with its trailing zero bits gone is k/2^d: exactly d decimals,
      // k * 5^d as a whole number.
      static constexpr std::uint64_t kPow5[] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125, 9765625};
      const int zeros = std::countr_zero(f);
      const int digits = 10 - zeros;
      const std::uint64_t decimals = (f >> zeros) * kPow5[digits];
      char text[16];
      const int len = static_cast<int>(std::to_chars(text, text + sizeof text, decimals).ptr - text);
      out[n++] = '.';
      std::memset(out + n, '0', static_cast<std::size_t>(digits - len));
      std::memcpy(out + n + digits - len, text, static_cast<std::size_t>(len));
      n += digits;
    }
    return std::string(out, static_cast<std::size_t>(n));
  }

  // 15 significant digits, rounded once; the digits and the decimal
  // exponent are then laid out by hand so no locale reaches the text.
  //
  // Quick path (a DXF export formats some ten thousand numbers): the
  // shortest digits that read back as the value (to_chars). With at most 15
  // of them they are the value rounded to 15 digits, since a double's own
  // rounding error is far below half a step of the 15th digit. With 16 or 17
  // they round to the same 15 digits as the exact value, unless they end on
  // the midpoint itself ("...5" as 16th and last digit): only then, and for
  // subnormal values, the exact value is rounded (to_chars with precision).
  char sci[40];
  auto res = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific);
  char digits[20];
  int count = 0;
  const char* p = sci;
  for (; p != res.ptr && *p != 'e'; ++p)
    if (*p != '.') digits[count++] = *p;
  const bool midpoint = count == 16 && digits[15] == '5';
  if (midpoint || !std::isnormal(value)) {
    res = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, 14);
    count = 0;
    for (p = sci; p != res.ptr && *p != 'e'; ++p)
      if (*p != '.') digits[count++] = *p;
  }
  int exponent = 0;
  const bool negativeExponent = p + 1 < res.ptr && p[1] == '-';
  for (const char* q = p + 2; q < res.ptr; ++q) exponent = exponent * 10 + (*q - '0');
  if (negativeExponent) exponent = -exponent;
  if (count > 15) {
    const bool up = digits[15] >= '5';
    count = 15;
    if (up) {
      int i = 14;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {  // 999...9 rounds to 1000...0
        digits[0] = '1';
        ++exponent;
      }
    }
  }
  while (count > 1 && digits[count - 1] == '0') --count;

  char out[40];
  int n = 0;
  if (value < 0) out[n++] = '-';
  auto put = [&](const char* from, int len) {
    std::memcpy(out + n, from, static_cast<std::size_t>(len));
    n += len;
  };
  if (exponent < -5 || exponent >= 15) {
    out[n++] = digits[0];
    if (count > 1) {
      out[n++] = '.';
      put(digits + 1, count - 1);
    }
    out[n++] = 'E';
    const auto e = std::to_chars(out + n, out + sizeof out, exponent);
    n = static_cast<int>(e.ptr - out);
  } else if (exponent < 0) {
    out[n++] = '0';
    out[n++] = '.';
    for (int i = 0; i < -exponent - 1; ++i) out[n++] = '0';
    put(digits, count);
  } else {
    const int intDigits = exponent + 1;
    if (count <= intDigits) {
      put(digits, count);
      for (int i = count; i < intDigits; ++i) out[n++] = '0';
    } else {
      put(digits, intDigits);
      out[n++] = '.';
      put(digits + intDigits, count - intDigits);
    }
  }
  return std::string(out, static_cast<std::size_t>(n));
}

double StoredValue(double value) {
  if (!std::isfinite(value)) return value;
  const auto single = static_cast<float>(value);
  if (static_cast<double>(single) != value) return value;  // no float's value
  // Sizes in 1/1024ths below 100000 are written in all their digits:
  // a float's shortest text could cut a fine fraction of a long length.
  const double scaled = std::fabs(value) * 1024;
  if (scaled < 100000.0 * 1024 && scaled == std::floor(scaled)) return value;
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, single);
  double decimal = value;
  std::from_chars(text, written.ptr, decimal);
  return decimal;
}

std::string StoredText(double value) { return FloatText(StoredValue(value)); }

}  // namespace trevona
