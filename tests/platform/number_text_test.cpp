#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <string>

#include "support/CommaLocale.h"

namespace trevona {
namespace {

TEST(FloatText, WritesFifteenDigitsWithoutTrailingZeros) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.0, "1"},
      {24.0, "24"},
      {-3.0, "-3"},
      {0.75, "0.75"},
      {24.5, "24.5"},
      {-1.5, "-1.5"},
      {static_cast<double>(1.7f), "1.70000004768372"},
      {1.0 / 3.0, "0.333333333333333"},
      {0.00001, "0.00001"},
      {0.000001, "1E-6"},
      {-0.0000015, "-1.5E-6"},
      {1.5e20, "1.5E20"},
      {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1.23456789012346E15"},
      {100.0, "100"},
      {0.1 + 0.2, "0.3"},
      {9.9999999999999999, "10"},
      {4.9406564584124654e-324, "4.94065645841247E-324"},  // subnormal: fewer bits than 15 digits need
  };
  for (const auto& c : cases) EXPECT_EQ(FloatText(c.value), c.text) << c.value;
}

// Sizes in fine fractions of an inch take a path of their own; it must
// write what 15 significant digits without trailing zeros write.
TEST(FloatText, FractionsOfAnInchReadAsFifteenDigits) {
  auto reference = [](double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", v);
    return std::string(text);
  };
  for (double denominator : {1.0, 2.0, 16.0, 64.0, 1024.0, 2048.0})
    for (std::int64_t k = -5000; k <= 5000; ++k) {
      const double v = static_cast<double>(k) / denominator;
      if (v != 0) {
        ASSERT_EQ(FloatText(v), reference(v)) << k << "/" << denominator;
      }
    }
  for (double v : {99999.9990234375, 100000.0, 100000.5, 123456.0009765625, 0.0009765625, 0.00048828125, 1e-5 * 1024})
    EXPECT_EQ(FloatText(v), reference(v)) << v;
}

// A size the drawing kept in a float is written as the decimal it was
// stored as, not as the digits of the float's binary neighbour; what no
// float holds, and whole fine fractions, keep all their digits.
TEST(StoredText, WritesAFloatAsTheDecimalItWasStoredAs) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {static_cast<double>(22.622f), "22.622"},
      {static_cast<double>(36.0727f), "36.0727"},
      {static_cast<double>(1.7f), "1.7"},
      {static_cast<double>(-0.19685f), "-0.19685"},
      {static_cast<double>(609.6f), "609.6"},
      {22.622, "22.622"},
      {0.75, "0.75"},
      {24.03125, "24.03125"},
      {50.015625, "50.015625"},  // a sixty-fourth is its own shortest decimal
      {0.0, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(StoredText(c.value), c.text) << FloatText(c.value);
  // What is written reads back to the float it came from.
  for (const float f : {22.622f, 36.0727f, 0.1f, 3.3333333f, 1e-7f, 7.5e9f}) {
    const std::string text = StoredText(f);
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(static_cast<float>(back), f) << StoredText(f);
  }
}

// The drawing works sizes out in single precision, a float step or more
// beside the length they mean: such a size is written as that length. True
// fractions, lengths typed in four places or in millimetres keep their
// digits; what is left where two sizes cancel is never taken for 0.
TEST(StoredText, WritesASizeAFloatStepOffAsTheLengthItMeans) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {8.3499999046325684, "8.35"},    // a float widened, and a mortise added in double
      {12.049999237060547, "12.05"},   // a shelf of a 60.1 in. sink base, between sides 30 in. out
      {27.564998626708984, "27.565"},  // the float below 27.565
      {10.874999046325684, "10.875"},  // the float below 10 7/8
      {5.093749523162842, "5.09375"},  // the float below 5 3/32
      {16.3900003433228, "16.39"},
      {0.6399993896484375, "0.64"},    // a small part worked out of 30-odd inch sizes
      {-12.049999237060547, "-12.05"},
      {14.1875, "14.1875"},            // true fractions stay
      {50.015625, "50.015625"},
      {static_cast<double>(20.0166f), "20.0166"},    // typed in four places
      {static_cast<double>(27.67711f), "27.67711"},  // 703 mm
      {static_cast<double>(609.6f), "609.6"},
      {5.7208333333333332, "5.7208333"},  // worked out in double: as its float holds it
      {1.0 / 3.0, "0.33333"},             // within the arithmetic's error of five places
      {static_cast<double>(1e-7f), "1.0000000116861E-7"},  // below every length: no length becomes 0
  };
  for (const auto& c : cases) EXPECT_EQ(StoredText(c.value), c.text) << FloatText(c.value);
  // The part drawings snap alike, and write what is not snapped in full.
  EXPECT_EQ(SnappedText(12.049999237060547), "12.05");
  EXPECT_EQ(SnappedText(-8.67361737988404E-18), "-8.67361737988404E-18");
}

// A size is the shortest decimal its float reads back as, not the nearest
// point of a grid the person never typed: every whole millimetre typed
// (0.03937 in. each) is written with the digits it was typed as, and sizes
// of no few decimals keep their float's digits at 12 in. as at 24 in.
TEST(StoredText, KeepsTrueSizesOffEveryGrid) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {static_cast<double>(40.38574f), "40.38574"},  // not the 1/1024 beside it, 40.3857421875
      {static_cast<double>(2.12598f), "2.12598"},    // 54 mm, not 2.1259765625
      {static_cast<double>(29.88183f), "29.88183"},  // 759 mm
      {static_cast<double>(static_cast<float>(610 / 25.4)), "24.015749"},  // not the five places 24.01575
      {static_cast<double>(static_cast<float>(305 / 25.4)), "12.0078745"},  // its half, alike
      {static_cast<float>(610 / 25.4) + 0.75, "24.765749"},  // with a tenon added in double
      {static_cast<double>(23.99878f), "23.99878"},
      {static_cast<double>(11.998781f), "11.998781"},
      // Half millimetres typed, a digit more than their floats hold: as
      // typed, not 33.2086 (843.500127 mm) nor the float's 16.043276.
      {static_cast<double>(static_cast<float>(843.5 * 0.03937)), "33.208595"},
      {static_cast<double>(static_cast<float>(407.5 * 0.03937)), "16.043275"},
      {static_cast<double>(static_cast<float>(2499.5 * 0.03937)), "98.405315"},
      {843.5 * 0.03937, "33.208595"},
      // Where a decimal of fewer places has the same float, it is written.
      {static_cast<double>(static_cast<float>(2063.5 * 0.03937)), "81.24"},
      {static_cast<double>(static_cast<float>(1626.5 * 0.03937)), "64.0353"},
  };
  for (const auto& c : cases) EXPECT_EQ(StoredText(c.value), c.text) << FloatText(c.value);

  int moved = 0;
  for (int mm = 1; mm <= 2500; ++mm) {
    const long long units = mm * 3937LL;  // hundred-thousandths of an inch
    std::string typed = std::to_string(units / 100000);
    if (const long long rest = units % 100000) {
      std::string decimals = std::to_string(100000 + rest).substr(1);
      decimals.erase(decimals.find_last_not_of('0') + 1);
      typed += "." + decimals;
    }
    const auto stored = static_cast<float>(mm * 0.03937);
    if (StoredText(stored) != typed) {
      ++moved;
      ADD_FAILURE() << mm << " mm, typed " << typed << " in., is written " << StoredText(stored);
    }
  }
  EXPECT_EQ(moved, 0);
}

// A size worked out in floats from a two-place decimal or a millimetre size
// and a fraction lands a float step or two beside the short decimal it
// means, and every file writes that decimal: the cut list file and the
// parts list (StoredText), the part drawings and the nest's sheets
// (SnappedText). Whole millimetres, fine fractions and true sizes keep
// their own digits.
TEST(StoredText, EveryFileWritesAShortDecimalWorkedOutAFloatStepOffAsThatDecimal) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {static_cast<double>(20.87f - 4.5625f), "16.3075"},  // the float nearest it
      {16.307498931884766, "16.3075"},                     // the float below it, written 16.307499 before
      {16.307502746582031, "16.3075"},                     // the float above it
      {4.6124992370605469, "4.6125"},                      // two floats below it
      {27.569801330566406, "27.5698"},                     // worked out of millimetres
      {-16.307498931884766, "-16.3075"},                   // a cut depth
      {36.307502746582031, "36.3075"},                     // a float above it, past 32 in.
      {1.0 / 1024, "0.0009765625"},                        // a fine fraction as it is
      {3.0 / 1024, "0.0029296875"},
      {static_cast<double>(static_cast<float>(610 * 0.03937)), "24.0157"},    // 610 mm
      {static_cast<double>(static_cast<float>(610 / 25.4)), "24.015749"},     // 610 mm at 25.4 to the inch
      {static_cast<double>(static_cast<float>(2473 * 0.03937)), "97.36201"},  // 2473 mm, a float step from 97.362
      {34.5, "34.5"},
      {static_cast<double>(34.5f - 0.75f), "33.75"},
      {static_cast<double>(static_cast<float>(700.2 * 0.03937)), "27.566874"},  // a tenth of a millimetre typed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StoredText(c.value), c.text) << "the cut list file and parts list, of " << FloatText(c.value);
    EXPECT_EQ(SnappedText(c.value), c.text) << "the part drawings and sheets, of " << FloatText(c.value);
  }
}

TEST(FloatText, IgnoresTheLocale) {
  test::TCommaLocale comma;
  ASSERT_TRUE(comma.Active()) << "no decimal-comma locale could be made (is the locales package installed?)";
  EXPECT_EQ(FloatText(0.75), "0.75");
  EXPECT_EQ(FloatText(1.5e20), "1.5E20");
  EXPECT_EQ(FloatText(static_cast<double>(1.7f)), "1.70000004768372");
  EXPECT_EQ(StoredText(static_cast<double>(22.622f)), "22.622");
}

}  // namespace
}  // namespace trevona
