#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace trevona {

std::string FloatText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0.0) return "0";  // also -0

  // 15 significant digits, rounded once; the digits and the decimal
  // exponent are then laid out by hand so no locale reaches the text.
  // to_chars rounds correctly like printf, but is much quicker and never
  // reads the locale; a DXF export formats some ten thousand numbers.
  // The shortest text that reads back as the value, when it has at most 15
  // digits, is also the value rounded to 15 digits (the rounding error of a
  // double is far below half a step of the 15th digit); longer ones are
  // rounded to 15 digits.
  char sci[40];
  auto res = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific);
  int mantissaDigits = 0;
  for (const char* q = sci; q != res.ptr && *q != 'e'; ++q)
    if (*q != '.') ++mantissaDigits;
  if (mantissaDigits > 15 || !std::isnormal(value))
    res = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, 14);
  // sci: d.dddddddddddddde[+-]xx
  char digits[16];
  int count = 0;
  const char* p = sci;
  for (; p != res.ptr && *p != 'e'; ++p)
    if (*p != '.') digits[count++] = *p;
  while (count > 1 && digits[count - 1] == '0') --count;
  int exponent = 0;
  const bool negativeExponent = p + 1 < res.ptr && p[1] == '-';
  for (const char* q = p + 2; q < res.ptr; ++q) exponent = exponent * 10 + (*q - '0');
  if (negativeExponent) exponent = -exponent;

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

}  // namespace trevona
