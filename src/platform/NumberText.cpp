#include "platform/NumberText.h"

#include <algorithm>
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

namespace {

// Single precision holds a size to one part in 2^24 (6e-8) and the drawing
// works a part out from the cabinet's own sizes, some tens of inches: a part
// lands within some 4e-6 in. of the length it means, however small the part.
// Its error is taken as 1e-7 of its size or of 64 in., whichever is more.
constexpr double kFloatStep = 1e-7;
constexpr double kOperandSize = 64;
// Sizes in 1/1024ths below 100000 are written in all their digits: a
// float's shortest text could cut a fine fraction of a long length.
constexpr double kFineFraction = 1024;
constexpr double kLongest = 100000;
// Below this error no two decimals of four places both lie within it of a
// size (they stand 1e-4 apart), with room for the rounding of size * 1e4.
constexpr double kFourPlaceSearch = 4e-5;

bool IsFineFraction(double size) {
  const double scaled = size * kFineFraction;
  // Below 2^63 a whole number survives the trip through an integer, which
  // costs less than a call to floor on every point a drawing writes.
  return scaled >= 0 && scaled < kLongest * kFineFraction &&
         scaled == static_cast<double>(static_cast<std::int64_t>(scaled));
}

// The double nearest the multiple of 1/scale nearest size: below 10^10 the
// multiple is exact in a double, and one division rounds it once.
double Nearest(double size, double scale) { return std::nearbyint(size * scale) / scale; }

}  // namespace

double SnappedLength(double value, double inchesPerUnit) {
  const double size = std::fabs(value);
  if (!(size > 0) || size >= kLongest || IsFineFraction(size)) return value;
  const double inches = size * inchesPerUnit;
  const double error = kFloatStep * std::max(inches, kOperandSize) / inchesPerUnit;
  // The fewest decimals first: 8.35 rather than 8.34999, and a length typed
  // in four places keeps them.
  if (error < kFourPlaceSearch) {
    // Decimals of four places lie further apart than twice the error: one
    // within it is the four-place decimal nearest the size, and its fewest
    // places are those its last digits leave. One rounding finds it.
    const double units = std::nearbyint(size * 1e4);
    if (units > 0 && std::fabs(size - units / 1e4) <= error) {
      auto digits = static_cast<std::int64_t>(units);
      double scale = 1e4;
      for (; scale > 1 && digits % 10 == 0; scale /= 10) digits /= 10;
      return std::copysign(static_cast<double>(digits) / scale, value);
    }
  } else {
    for (double scale = 1; scale <= 1e4; scale *= 10) {
      const double decimal = Nearest(size, scale);
      if (decimal > 0 && std::fabs(size - decimal) <= error) return std::copysign(decimal, value);
    }
  }
  const double scale = 1e5;
  // A sixty-fourth or finer, of an inch.
  if (inchesPerUnit == 1) {
    const double fine = Nearest(size, kFineFraction);
    if (fine > 0 && std::fabs(size - fine) <= error) return std::copysign(fine, value);
  }
  // Five places (thirty-seconds, millimetres in inches) lie closer together
  // than that error: only a value a float step beside one is that decimal.
  const double decimal = Nearest(size, scale);
  if (decimal > 0 && std::fabs(size - decimal) <= kFloatStep * size) return std::copysign(decimal, value);
  return value;
}

double FloatStoredValue(double value) {
  if (!std::isfinite(value)) return value;
  const auto single = static_cast<float>(value);
  if (static_cast<double>(single) != value) return value;  // no float's value
  if (IsFineFraction(std::fabs(value))) return value;
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, single);
  double decimal = value;
  std::from_chars(text, written.ptr, decimal);
  return decimal;
}

double StoredValue(double value) {
  const double snapped = SnappedLength(value);
  return snapped != value ? snapped : FloatStoredValue(value);
}

std::string StoredText(double value) { return FloatText(StoredValue(value)); }

std::string SnappedText(double value) { return FloatText(SnappedLength(value)); }

}  // namespace trevona
