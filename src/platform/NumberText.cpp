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

// Whole sixty-fourths below 128 in. are their own shortest text: a float
// holds them exactly, and every decimal of fewer places lies further from
// them (5e-6 or more) than half a float's step there (3.8e-6 at most). Most
// sizes a drawing writes are such fractions.
bool IsSixtyFourth(double size) {
  const double scaled = size * 64;
  // Below 2^63 a whole number survives the trip through an integer, which
  // costs less than a call to floor on every point a drawing writes.
  return scaled < 128 * 64 && scaled == static_cast<double>(static_cast<std::int64_t>(scaled));
}

// The plain range of FloatText: no exponent form.
constexpr double kPlainLow = 1e-5;
constexpr double kPlainHigh = 1e15;
// The sizes a part is worked out of: a cabinet's, some tens of inches.
constexpr double kOperandSize = 32;

constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                             1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
constexpr int kMostPlaces = 17;
// The most places of a decimal one or two short of a size's own that is
// taken for what the arithmetic meant.
constexpr int kShortPlaces = 4;
// Decimals of at most this many places are exact in a double times their
// power of ten, and the one nearest a size is found by one rounding.
constexpr int kUniquePlaces = 5;
// Half a millimetre at the program's 0.03937 in. to the millimetre, and
// past the most of them a length is ever looked at for (well beyond the
// longest length, and exact in whole numbers times 3937).
constexpr double kHalfMillimetre = 0.019685;
constexpr double kMostHalves = 1e9;
// A float step from 16 and from 32 in.
constexpr double kStepFrom16 = 0x1p-19;
constexpr double kStepFrom32 = 0x1p-18;

// A decimal as the double nearest it, with its places after the point.
struct TDecimal {
  double Value;
  int Places;
};

// The shortest decimal that reads back to the float: its text in fixed
// notation (no exponent) and its value, read from those digits.
struct TShortest {
  char Text[64];
  std::size_t Length;
  TDecimal Decimal;
};

TShortest ShortestOfFloat(float single) {
  TShortest s;
  s.Length = static_cast<std::size_t>(
      std::to_chars(s.Text, s.Text + sizeof s.Text, single, std::chars_format::fixed).ptr - s.Text);
  // At most nine significant digits below 10^15: exact in a double, and
  // one division by an exact power of ten rounds the value once.
  std::uint64_t digits = 0;
  int places = -1;
  for (std::size_t i = 0; i < s.Length; ++i) {
    if (s.Text[i] == '.') {
      places = 0;
      continue;
    }
    digits = digits * 10 + static_cast<std::uint64_t>(s.Text[i] - '0');
    if (places >= 0) ++places;
  }
  places = std::max(places, 0);
  s.Decimal = {static_cast<double>(digits) / kPow10[places], places};
  return s;
}

// A half millimetre typed (843.5 mm is 33.208595 in.) has six places, one
// more than a float holds past 16 in.: its float's own digits (33.2085953)
// or a four-place decimal a float step and more away (33.2086) are lengths
// the person never typed, 843.500127 mm, past the half. Where the float is
// the float of a half millimetre's length, it is that length. A shorter
// decimal whose float it also is (81.24 in., 2063.500127 mm, is the float
// of 2063.5 mm) is what the float names, and stays. 0 where it is none.
double TypedHalfMillimetre(float single) {
  const double halves = static_cast<double>(single) / kHalfMillimetre;
  if (!(halves < kMostHalves)) return 0;
  // The odd number of half millimetres nearest the size, and its length:
  // n x 3937 / 200000 in., one division of exact whole numbers.
  const double odd = 2 * std::nearbyint((halves - 1) / 2) + 1;
  const double length = odd * 3937 / 200000;
  return static_cast<float>(length) == single ? length : 0;
}

// A size worked out of other sizes the scene holds (a shelf between two
// sides 30 in. from the centre) carries their float error, up to a float
// step of the largest of them, into the result: a 12.05 in. shelf comes
// out 12.049999. A decimal of three or more places fewer than the size's
// own, within that error, is what the arithmetic meant; a length a person
// typed or the model made lands that near one only by chance (one in a
// hundred or fewer) and keeps its own digits.
// A two-place decimal and a sixteenth make four places (20.87 less 4 9/16
// is 16.3075), and worked out in floats it comes out with six (16.307499),
// only two more: a decimal of at most four places, fewer than the size's
// own, is meant where the size's float is the float nearest it or one of
// that float's neighbours, a rounding of an operand either way: within one
// and a half float steps of sizes from 16 in. (from 32 in. for larger
// sizes). Every length of five places, whole millimetres among them, lies
// further from one; a six-place length typed lands there one time in 17.
// A fine binary fraction whose float writes it in all its digits (1/1024
// as 0.0009765625) is exactly what it says, and no arithmetic's error.
double ArithmeticMeant(TDecimal own, float single) {
  const double size = own.Value;
  if (own.Places < 3 || size == static_cast<double>(single)) return own.Value;
  if (own.Places > kShortPlaces) {
    if (const double half = TypedHalfMillimetre(single)) return half;
  }
  int exponent = 0;
  std::frexp(std::max(size, kOperandSize), &exponent);
  const double error = std::ldexp(1.0, exponent - 24);  // a float step of the operands
  // Where decimals of the most places looked for lie further apart than
  // twice the error, one of fewer places within it is also the one of the
  // most places nearest the size: one rounding finds it.
  const int most = own.Places - 3;
  if (most <= kUniquePlaces && 2 * error < 1 / kPow10[most]) {
    const double decimal = std::nearbyint(size * kPow10[most]) / kPow10[most];
    if (decimal > 0 && std::fabs(decimal - size) <= error) return decimal;
  } else {
    for (int p = 0; p <= most; ++p) {
      const double decimal = std::nearbyint(size * kPow10[p]) / kPow10[p];
      if (decimal > 0 && std::fabs(decimal - size) <= error) return decimal;
    }
  }
  // The same of a thirty-second, the finest step the fraction input makes,
  // of two places fewer: 5 3/32 worked out as 5.0937495.
  const double steps = std::nearbyint(size * 32);
  if (steps > 0 && std::fabs(steps / 32 - size) <= error) {
    const int places = 5 - std::countr_zero(static_cast<std::uint64_t>(steps) | 32);
    if (places <= own.Places - 2) return steps / 32;
  }
  if (own.Places > kShortPlaces && own.Places <= kShortPlaces + 2) {
    const double step = size < kOperandSize ? kStepFrom16 : kStepFrom32;
    const double decimal = std::nearbyint(size * kPow10[kShortPlaces]) / kPow10[kShortPlaces];
    if (decimal > 0 && std::fabs(decimal - static_cast<double>(single)) <= 1.5 * step) return decimal;
  }
  return own.Value;
}

}  // namespace

double LengthTolerance(double size) {
  static_assert(kOperandSize == 32 && kLengthTolerance == 0x1p-18, "the tolerance of the operands' float step");
  const double operand = std::fabs(size) > kOperandSize && std::isfinite(size) ? std::fabs(size) : kOperandSize;
  int exponent = 0;
  std::frexp(operand, &exponent);
  return std::ldexp(1.0, exponent - 24);  // a float step of the operands
}

double SnappedLength(double value) {
  const double size = std::fabs(value);
  if (!(size > 0) || IsSixtyFourth(size)) return value;
  // Below every length: what is left where two sizes cancel keeps all its
  // digits, and is never taken for 0. Beyond 10^15 no length is.
  if (size < kPlainLow || !(size < kPlainHigh)) return value;
  // What the scene holds of it: its float (a size with a tenon or an offset
  // added in double is no float, but its float is the size it means).
  const auto single = static_cast<float>(size);
  return std::copysign(ArithmeticMeant(ShortestOfFloat(single).Decimal, single), value);
}

double FloatStoredValue(double value) {
  if (!std::isfinite(value)) return value;
  const auto single = static_cast<float>(value);
  if (static_cast<double>(single) != value) return value;  // no float's value
  const double size = std::fabs(value);
  if (IsSixtyFourth(size) || size < kPlainLow || !(size < kPlainHigh)) return value;
  return std::copysign(ShortestOfFloat(static_cast<float>(size)).Decimal.Value, value);
}

std::string SnappedText(double value) {
  const double size = std::fabs(value);
  if (size > 0 && !IsSixtyFourth(size) && size >= kPlainLow && size < kPlainHigh) {
    // Most sizes are their float's own digits, written as they stand.
    const TShortest own = ShortestOfFloat(static_cast<float>(size));
    const double meant = ArithmeticMeant(own.Decimal, static_cast<float>(size));
    if (meant != own.Decimal.Value) return FloatText(std::copysign(meant, value));
    std::string text;
    text.reserve(own.Length + 1);
    if (value < 0) text += '-';
    text.append(own.Text, own.Length);
    return text;
  }
  return FloatText(SnappedLength(value));
}

}  // namespace trevona
