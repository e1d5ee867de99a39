#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/Files.h"
#include "support/CommaLocale.h"

namespace trevona {
namespace {

constexpr std::nullopt_t no = std::nullopt;
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

bool Same(std::optional<double> a, std::optional<double> b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (std::isnan(*a) && std::isnan(*b)) || *a == *b;
}

std::string Shown(std::optional<double> v) { return v ? std::to_string(*v) : std::string("none"); }

// What each set of rules makes of a text: the readers that share a rule read
// alike, and the ones whose files and fields were always read otherwise keep
// their own reading (a "+", blanks around, text after the number, infinities).
TEST(NumberRules, EachRuleReadsAsItsReadersAlwaysDid) {
  test::TCommaLocale comma;
  ASSERT_TRUE(comma.Active()) << "no decimal-comma locale could be made (is the locales package installed?)";
  struct Case {
    const char* text;
    std::optional<double> exact, padded, leading, looseLeading, plain, finite;
    std::optional<int> wholeExact, wholeLeading;
  } cases[] = {
      // text; as a decimal: exact, padded, leading, loose leading, ParseNumber,
      // ParseFiniteNumber; as a whole number: exact, leading.
      {"1.5", 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, no, 1},
      {"-2", -2, -2, -2, -2, -2, -2, -2, -2},
      {"0", 0, 0, 0, 0, 0, 0, 0, 0},
      {".5", 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, no, no},
      {"5.", 5, 5, 5, 5, 5, 5, no, 5},
      {"2e3", 2000, 2000, 2000, 2000, 2000, 2000, no, 2},
      {"12.9", 12.9, 12.9, 12.9, 12.9, 12.9, 12.9, no, 12},
      // Blanks: spaces and tabs, other white space, before and after.
      {" 1.5", no, 1.5, no, 1.5, 1.5, 1.5, no, no},
      {"1.5 ", no, 1.5, 1.5, 1.5, 1.5, 1.5, no, 1},
      {"\t2\t", no, 2, no, 2, 2, 2, no, no},
      {"\n2", no, no, no, 2, 2, 2, no, no},
      {"2\r", no, no, 2, 2, 2, 2, no, 2},
      {"\v2\f", no, no, no, 2, 2, 2, no, no},
      {"  ", no, no, no, no, no, no, no, no},
      {"", no, no, no, no, no, no, no, no},
      // A "+": one is passed over where the rules take it, and the number
      // after it is read as it stands, a "-" included.
      {"+2", no, no, no, 2, 2, 2, no, no},
      {" +2 ", no, no, no, 2, 2, 2, no, no},
      {"+-2", no, no, no, -2, -2, -2, no, no},
      {"++2", no, no, no, no, no, no, no, no},
      {"+ 2", no, no, no, no, no, no, no, no},
      {"- 2", no, no, no, no, no, no, no, no},
      // Text after the number: read up to it where the rules allow.
      {"2 in", no, no, 2, 2, no, no, no, 2},
      {"3/4", no, no, 3, 3, no, no, no, 3},
      {"1,5", no, no, 1, 1, no, no, no, 1},
      {"0x10", no, no, 0, 0, no, no, no, 0},
      {"1e", no, no, 1, 1, no, no, no, 1},
      {"Oak", no, no, no, no, no, no, no, no},
      // Infinities and NaN are numbers except where finite ones only are.
      {"inf", inf, inf, inf, no, inf, no, no, no},
      {"-Infinity", -inf, -inf, -inf, no, -inf, no, no, no},
      {"nan", nan, nan, nan, no, nan, no, no, no},
      {"infield", no, no, inf, no, no, no, no, no},
      // Out of the type's range: no number (a whole number ends at the "e").
      {"1e400", no, no, no, no, no, no, no, 1},
      {"2147483647", 2147483647.0, 2147483647.0, 2147483647.0, 2147483647.0, 2147483647.0, 2147483647.0,
       2147483647, 2147483647},
      {"2147483648", 2147483648.0, 2147483648.0, 2147483648.0, 2147483648.0, 2147483648.0, 2147483648.0, no, no},
      {"-2147483648", -2147483648.0, -2147483648.0, -2147483648.0, -2147483648.0, -2147483648.0, -2147483648.0,
       -2147483647 - 1, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text \"" + std::string(c.text) + "\"");
    const struct {
      const char* name;
      std::optional<double> got, want;
    } decimals[] = {
        {"exact", ParseDecimal(c.text, kExactNumber), c.exact},
        {"padded", ParseDecimal(c.text, kPaddedNumber), c.padded},
        {"leading", ParseDecimal(c.text, kLeadingNumber), c.leading},
        {"loose leading", ParseDecimal(c.text, kLooseLeadingNumber), c.looseLeading},
        {"ParseNumber", ParseNumber(c.text), c.plain},
        {"ParseFiniteNumber", ParseFiniteNumber(c.text), c.finite},
    };
    for (const auto& d : decimals)
      EXPECT_TRUE(Same(d.got, d.want)) << d.name << ": " << Shown(d.got) << " instead of " << Shown(d.want);
    EXPECT_EQ(ParseWhole(c.text, kExactNumber), c.wholeExact) << "whole, exact";
    EXPECT_EQ(ParseWhole(c.text, kLeadingNumber), c.wholeLeading) << "whole, leading";
  }
}

}  // namespace
}  // namespace trevona
