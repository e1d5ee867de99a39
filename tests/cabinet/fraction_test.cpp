#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <vector>
#include <locale>
#include <optional>
#include <cstring>
#include <functional>
#include <iomanip>
#include <string>

#include "support/CommaLocale.h"
#include "cabinet/CabinetRecord.h"
#include "cabinet/DesktopRecord.h"
#include "cabinet/Fraction.h"
#include "cabinet/RecordIndex.h"
#include "cabinet/TypedLength.h"
#include "platform/Files.h"
#include "platform/NumberText.h"

namespace trevona {
namespace {

struct LengthCase {
  double value;
  TUnitMode mode;
  bool highResolve;
  const char* text;
};

constexpr auto F = TUnitMode::Fractions;
constexpr auto D = TUnitMode::Decimals;
constexpr auto M = TUnitMode::Millimetres;

TEST(Fraction, LengthTextInEveryUnitMode) {
  const LengthCase cases[] = {
      // Fractions at 1/16.
      {32.5, F, false, "32 1/2"},
      {0.5, F, false, "1/2"},
      {0, F, false, "0"},
      {32, F, false, "32 "},          // whole inches keep the trailing blank
      {0.0625, F, false, "1/16"},
      {0.03125, F, false, "0"},       // half a step: below one step is cut
      {5.03, F, false, "5 "},
      {0.09375, F, false, "1/8"},     // 1.5 steps: halves go to the even step
      {5.09375, F, false, "5 1/8"},
      {5.1, F, false, "5 1/8"},       // 1.6 steps
      {0.15625, F, false, "1/8"},     // 2.5 steps -> 2
      {0.21875, F, false, "1/4"},     // 3.5 steps -> 4
      {0.9375, F, false, "15/16"},
      {23.96, F, false, "24 "},       // above 15/16: the next whole inch
      {0.95, F, false, "1 "},
      // Fractions at 1/32.
      {0.96875, F, true, "31/32"},
      {0.09375, F, true, "3/32"},
      {0.99, F, true, "1 "},
      {12.015625, F, true, "12 "},     // half a step is below one step
      {12.03125, F, true, "12 1/32"},
      // Negative lengths keep their sign and their fraction.
      {-1.5, F, false, "-1 1/2"},
      {-0.5, F, false, "-1/2"},
      {-2, F, false, "-2 "},
      {-0.97, F, false, "-1 "},
      {-0.01, F, false, "0"},
      // Decimals: two places, digits beyond the second dropped.
      {1.236, D, false, "1.23"},
      {1.5, D, false, "1.50"},
      {12, D, false, "12.00"},
      {0.999, D, false, "0.99"},
      {1.24, D, false, "1.24"},       // 15 significant digits: no 1.2399999 -> 1.23
      {static_cast<double>(1.13f), D, false, "1.13"},  // as stored: 1.13f is no 1.1299999 -> 1.12
      {0, D, false, "0"},
      {-1.5, D, false, "-1.50"},
      {0.00001, D, false, "0.00"},
      // Millimetres: an exact half stays down, above a half goes up.
      {1, M, false, "25"},
      {30, M, false, "762"},
      {0.19685, M, false, "5"},
      {2.6 * 0.03937, M, false, "3"},
      {2.4 * 0.03937, M, false, "2"},
      {-1, M, false, "-25"},
      // The longest length, written out whole in every unit.
      {3937, M, false, "100000"},
      {3937, F, false, "3937 "},
      {3937, D, false, "3937.00"},
      // Far past it, whole numbers are still written out to the last digit,
      // on either side of the largest a 64-bit integer holds with room.
      {39370, M, false, "1000000"},
      {1234567.5, F, false, "1234567 1/2"},
      {4611686018427386880.0, F, false, "4611686018427386880 "},
      {4611686018427387904.0, F, false, "4611686018427387904 "},
      {-1e20, F, false, "-100000000000000000000 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LengthText(c.value, c.mode, c.highResolve), c.text)
        << c.value << " mode " << static_cast<int>(c.mode) << " high " << c.highResolve;
  }
  // An exact half millimetre stays down.
  for (double inches : {2.5 * 0.03937, 10.5 * 0.03937, 0.5 * 0.03937}) {
    double mm = inches / 0.03937;
    if (mm - static_cast<long>(mm) == 0.5) {
      EXPECT_EQ(LengthText(inches, M, false), std::to_string(static_cast<long>(mm)));
    }
  }
}

// The drawing works sizes out in single precision: a size a float step
// beside the length it means is that length in every mode, while true
// lengths keep the modes' own cutting and rounding.
TEST(Fraction, ASizeAFloatStepOffIsTheLengthItMeans) {
  const LengthCase cases[] = {
      {8.3499999046325684, D, false, "8.35"},   // a door rail of a 60.2 in. cabinet
      {12.049999237060547, D, false, "12.05"},  // the float below 12.05
      {12.050000190734863, D, false, "12.05"},  // the float nearest it
      {0.6399993896484375, D, false, "0.64"},   // a small part, out of 30-odd inch sizes
      {-12.049999237060547, D, false, "-12.05"},
      {14.1875, D, false, "14.18"},             // a true 14 3/16 is still cut
      {14.187499046325684, D, false, "14.18"},
      {14.187499046325684, F, false, "14 3/16"},
      {5.093749523162842, F, false, "5 1/8"},   // 1.5 steps a float below: halves go to the even step
      {5.093750476837158, F, false, "5 1/8"},
      {0.05905500054359436, M, false, "1"},     // 1.5 mm a float above: an exact half stays down
      {27.59837, M, false, "701"},              // typed 701 mm
      {static_cast<double>(27.59837f), M, false, "701"},
      {14.18, D, false, "14.18"},
      {1.236, D, false, "1.23"},                // a true third decimal is still cut
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LengthText(c.value, c.mode, c.highResolve), c.text)
        << std::setprecision(17) << c.value << " mode " << static_cast<int>(c.mode);
  }
}

// A list says in every unit what the cut list file says: a length is
// shown from the decimal the files write, then put in the unit. A 2.5 in.
// part is 63.5001 mm, 64 and not 63; a half millimetre typed stays down.
TEST(Fraction, EveryUnitShowsTheSizeTheFilesWrite) {
  const LengthCase cases[] = {
      {2.5, M, false, "64"},
      {static_cast<double>(2.5f), M, false, "64"},
      {static_cast<double>(41.87f), M, false, "1064"},
      // 81.24 in. is 2063.500127 mm, above the half. Its float is also the
      // float of 2063.5 mm typed, and the files write it 81.24.
      {81.24, M, false, "2064"},
      {static_cast<double>(81.24f), M, false, "2064"},
      {63.5 * 0.03937, M, false, "63"},  // 63.5 mm typed: an exact half stays down
      {static_cast<double>(static_cast<float>(63.5 * 0.03937)), M, false, "63"},
      // 843.5 mm typed is 33.208595 in., a digit more than its float holds:
      // the files write it as typed, and it stays down.
      {static_cast<double>(static_cast<float>(843.5 * 0.03937)), M, false, "843"},
      {701 * 0.03937, M, false, "701"},
      {static_cast<double>(40.38574f), D, false, "40.38"},
      {static_cast<double>(40.38574f), F, true, "40 3/8"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LengthText(c.value, c.mode, c.highResolve), c.text)
        << std::setprecision(17) << c.value << " mode " << static_cast<int>(c.mode);

  // Whatever the size, the text of a length is the text of the number the
  // files write for it, read back.
  std::vector<double> sizes = {2.5, 41.87, 81.24, 8.3499999046325684, 12.049999237060547, 0.059055000543594360};
  for (int mm = 1; mm <= 2500; mm += 7) sizes.push_back(static_cast<float>(mm * 0.03937));
  for (int step = 1; step <= 3000; step += 13) sizes.push_back(static_cast<float>(step / 32.0 + 0.005 * (step % 3)));
  for (double size : sizes)
    for (auto [mode, high] : {std::pair{F, false}, std::pair{F, true}, std::pair{D, false}, std::pair{M, false}}) {
      const std::string written = StoredText(size);
      const std::optional<double> read = ParseNumber(written);
      ASSERT_TRUE(read) << written;
      EXPECT_EQ(LengthText(size, mode, high), LengthText(*read, mode, high))
          << std::setprecision(17) << size << " written " << written << " mode " << static_cast<int>(mode);
    }
}

// One rule for whole millimetres: an exact half, a half millimetre typed
// give or take the roundings of the double that keeps it, rounds down, and
// anything above it rounds up, however little and however long the length.
TEST(Fraction, OnlyAnExactHalfMillimetreRoundsDown) {
  struct Case {
    const char* name;
    double inches;
    const char* text;
  };
  const float typed843 = static_cast<float>(843.5 * InchPerMillimetre);
  const Case cases[] = {
      {"2.5 in., 63.500127 mm", 2.5, "64"},
      {"81.24 in., 2063.500127 mm", 81.24, "2064"},
      {"65.492 in., 1663.500127 mm", 65.492, "1664"},
      {"2.50001 mm typed", 2.50001 * InchPerMillimetre, "3"},
      {"843.5 mm typed", 843.5 * InchPerMillimetre, "843"},
      {"843.5 mm typed, kept by the model", static_cast<double>(typed843), "843"},
      {"843.5 mm typed, read back from a file", *ParseNumber(FloatText(843.5 * InchPerMillimetre)), "843"},
      {"a float step above 843.5 mm typed", static_cast<double>(std::nextafter(typed843, 1e9f)), "844"},
      {"a float step below 843.5 mm typed", static_cast<double>(std::nextafter(typed843, 0.0f)), "843"},
      {"843.49 mm typed", 843.49 * InchPerMillimetre, "843"},
      {"843.51 mm typed", 843.51 * InchPerMillimetre, "844"},
      {"0.5 mm typed", 0.5 * InchPerMillimetre, "0"},
      {"2063.5 mm typed", 2063.5 * InchPerMillimetre, "2063"},
      {"1663.5 mm typed", 1663.5 * InchPerMillimetre, "1663"},
      {"99999.5 mm typed", 99999.5 * InchPerMillimetre, "99999"},
      {"843.5 mm typed, below 0", -843.5 * InchPerMillimetre, "-843"},
      {"81.24 in. below 0", -81.24, "-2064"},
  };
  for (const Case& c : cases) EXPECT_EQ(MillimetreText(c.inches), c.text) << c.name;

  // The millimetre box shows a length in two decimals, the half a person
  // typed included.
  struct Offer {
    const char* name;
    double inches;
    const char* text;
  };
  const Offer offers[] = {
      {"843.5 mm typed", 843.5 * InchPerMillimetre, "843.50"},
      {"4 1/2 in.", 4.5, "114.30"},
      {"1 1/2 in.", 1.5, "38.10"},
      {"5 mm typed", 5 * InchPerMillimetre, "5.00"},
      {"30 in.", 30, "762.00"},
      {"2499.5 mm typed", 2499.5 * InchPerMillimetre, "2499.50"},
      {"0.5 mm typed", 0.5 * InchPerMillimetre, "0.50"},
  };
  for (const Offer& o : offers) {
    TFractionInput input;
    TFractionRequest request;
    request.Mode = M;
    request.DataWhole = std::trunc(o.inches);
    request.DataFraction = o.inches - request.DataWhole;
    input.Begin(request);
    EXPECT_EQ(input.EditText(), o.text) << o.name;
  }
}

// Every half millimetre from 0.5 to 2499.5, typed in the input window,
// shows rounded down, as an exact half does: as the window answers it and
// as the cabinet keeps it (a double of 0.03937 in. to the millimetre, a
// hair either side of the half). The model keeps it in a float, and the
// files write the half as it was typed: it shows rounded down there too,
// except where the float is also the float of a decimal of fewer places
// (2063.5 mm and 81.24 in.): the files write that decimal, above the half,
// and every list says what they say. Opened again, the window offers the
// half in two decimals and, closed untouched, gives the length back as it
// was.
TEST(Fraction, EveryHalfMillimetreTypedShowsRoundedDown) {
  std::vector<std::string> sharedFloats;
  for (int whole = 0; whole < 2500; ++whole) {
    const std::string typed = std::to_string(whole) + ".5", shown = std::to_string(whole);
    SCOPED_TRACE(typed);
    TFractionInput input;
    TFractionRequest request;
    request.Title = "Cabinet Width";
    request.Mode = M;
    request.DataWhole = 30;
    input.Begin(request);
    input.EditChanged(typed);
    ASSERT_EQ(input.PressEnter(), "");
    const TFractionAnswer answer = input.Finish();
    ASSERT_TRUE(answer.Stored);
    EXPECT_EQ(answer.Text, shown);
    EXPECT_EQ(LengthText(answer.Value, M, false), shown);

    // In inches, (2 x whole + 1) x 3937 / 200000: whole millionths.
    std::string inches = std::to_string((2 * whole + 1) * 3937LL * 5);
    if (inches.size() < 7) inches.insert(0, 7 - inches.size(), '0');
    inches.insert(inches.size() - 6, ".");
    inches.erase(inches.find_last_not_of('0') + 1);
    const double kept = static_cast<float>(answer.Value);
    const std::string written = StoredText(kept);
    if (written == inches) {
      EXPECT_EQ(LengthText(kept, M, false), shown);
    } else {
      sharedFloats.push_back(typed + " mm, written " + written + " in.");
      EXPECT_LE(written.size() - written.find('.'), 5u) << written;  // four places or fewer
    }
    EXPECT_EQ(LengthText(kept, M, false), LengthText(*ParseNumber(written), M, false));

    request.DataWhole = std::trunc(answer.Value);
    request.DataFraction = answer.Value - request.DataWhole;
    input.Begin(request);
    EXPECT_EQ(input.EditText(), typed + "0");
    input.PressEnter();
    EXPECT_EQ(input.Finish().Value, answer.Value);
  }
  // Past 64 in. a float's step is wider than a ten-thousandth.
  ASSERT_FALSE(sharedFloats.empty());
  EXPECT_EQ(sharedFloats.front(), "1626.5 mm, written 64.0353 in.");
  EXPECT_NE(std::find(sharedFloats.begin(), sharedFloats.end(), "2063.5 mm, written 81.24 in."), sharedFloats.end());
  EXPECT_EQ(sharedFloats.size(), 62u) << sharedFloats.back();
}

TEST(Fraction, ComponentFormatsInItsUnitModeAndKeepsTheTable) {
  TFraction fraction;
  EXPECT_EQ(fraction.FractionTable().size(), 16u);
  fraction.RealValue = 32.5;
  fraction.FormatLength();
  EXPECT_EQ(fraction.ReturnData, "32 1/2");

  // A resolution switched without refilling the table still formats in its own steps.
  fraction.HighResolve = true;
  EXPECT_EQ(fraction.LengthText(0.96875), "31/32");
  fraction.HighResolve = false;

  // The desktop record decides the unit mode: low resolution 0 means 1/32.
  TDesktopRecord desk{};
  desk.FractionsOn = 1;
  desk.LowResolution = 0;
  fraction.LoadUnitSwitches(desk);
  EXPECT_EQ(fraction.FractionTable().size(), 32u);
  EXPECT_EQ(fraction.FractionTable()[3], "3/32");
  EXPECT_EQ(fraction.LengthText(0.09375), "3/32");

  desk.FractionsOn = 0;
  desk.DecimalsOn = 0;
  fraction.LoadUnitSwitches(desk);
  EXPECT_EQ(fraction.UnitMode(), TUnitMode::Millimetres);
  EXPECT_DOUBLE_EQ(fraction.UnitDivisor(), 1549.9969);

  // Money: "0" when not above zero.
  fraction.RealValue = 90;
  fraction.FormatDecimal();
  EXPECT_EQ(fraction.ReturnData, "90.00");
  fraction.RealValue = -4;
  fraction.FormatDecimal();
  EXPECT_EQ(fraction.ReturnData, "0");
}

struct CommaPoint : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(Fraction, NumbersUseAPointWhateverTheLocale) {
  // Qt sets the C locale from the user's settings; a decimal comma there
  // (or in the C++ global locale) must not reach lengths or their input.
  test::TCommaLocale comma;
  ASSERT_TRUE(comma.Active()) << "no decimal-comma locale could be made (is the locales package installed?)";
  const std::locale savedCpp = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));

  EXPECT_EQ(LengthText(1.5, D, false), "1.50");
  EXPECT_EQ(LengthText(12.25, D, false), "12.25");
  TFractionInput input;
  TFractionRequest request;
  request.Mode = D;
  input.Begin(request);
  input.EditChanged("7.5");
  EXPECT_EQ(input.PressEnter(), "");
  EXPECT_DOUBLE_EQ(input.Finish().Value, 7.5);

  std::locale::global(savedCpp);
}

// One input: the offer, the actions of the user, the answer.
struct InputCase {
  const char* name;
  TUnitMode mode;
  bool highResolve;
  bool styleDownBefore;
  double whole, fraction;
  std::function<std::string(TFractionInput&)> act;  // returns the last message
  bool stored;
  double value;
  const char* text;
  int selectedOnOpen;
  bool styleDownOnOpen;
};

TEST(Fraction, InputWindowAnswers) {
  const double step16 = 1.0 / 16;
  const InputCase cases[] = {
      {"Enter keeps the preselected fraction", F, false, false, 32, 0.5,
       [](TFractionInput& in) { return in.PressEnter(); }, true, 32.5, "32 1/2", 7, false},
      {"the no-fraction button answers the whole number", F, false, false, 32, 0.5,
       [](TFractionInput& in) { return in.AbortClick(); }, true, 32, "32 ", 7, false},
      {"a click on 3/4 answers it", F, false, false, 32, 0.5,
       [](TFractionInput& in) { return in.ClickItem(11); }, true, 32.75, "32 3/4", 7, false},
      {"typed whole number and a click", F, false, false, 32, 0.5,
       [](TFractionInput& in) {
         in.EditChanged("30");
         return in.ClickItem(0);
       },
       true, 30 + step16, "30 1/16", 7, false},
      {"3/32 at high resolution switches to the 1/32 list", F, true, false, 12, 0.09375,
       [](TFractionInput& in) { return in.PressEnter(); }, true, 12.09375, "12 3/32", 2, true},
      {"the 1/32 list stays down and answers in 1/32 steps", F, true, true, 1, 0,
       [](TFractionInput& in) { return in.ClickItem(4); }, true, 1 + 5.0 / 32, "1 5/32", -1, true},
      {"the toggle reloads the list without a selection", F, false, false, 32, 0.5,
       [](TFractionInput& in) {
         in.StyleListClick();
         return in.PressEnter();
       },
       true, 32, "32 ", 7, false},
      {"an untouched odd length goes back exactly", F, false, false, 32, 0.53,
       [](TFractionInput& in) { return in.PressEnter(); }, true, 32.53, "32 1/2", 7, false},
      {"an untouched length under one step goes back exactly", F, false, false, 32, 0.01,
       [](TFractionInput& in) {
         in.CloseWindow();
         return std::string();
       },
       true, 32.01, "32 ", -1, true},
      {"a negative length is offered with its sign and goes back untouched", F, false, false, -1, -0.5,
       [](TFractionInput& in) { return in.PressEnter(); }, true, -1.5, "-1 1/2", 7, false},
      {"a typed negative whole number is refused: no reader takes it", F, false, false, -1, -0.5,
       [](TFractionInput& in) {
         EXPECT_EQ(in.EditChanged("-2"), TFractionInput::WholeNumberMessage);
         EXPECT_EQ(in.ClickItem(7), TFractionInput::WholeNumberMessage);
         EXPECT_FALSE(in.Closed());
         in.CloseWindow();
         return std::string();
       },
       false, 0, "", 7, false},
      {"a word in the whole-number box is refused and nothing is stored", F, false, false, 32, 0.5,
       [](TFractionInput& in) {
         EXPECT_EQ(in.EditChanged("ab"), TFractionInput::WholeNumberMessage);
         EXPECT_EQ(in.PressEnter(), TFractionInput::WholeNumberMessage);
         EXPECT_FALSE(in.Closed());
         in.CloseWindow();
         return std::string();
       },
       false, 0, "", 7, false},
      {"decimals: untouched keeps every digit", D, false, false, 12, 0.3456,
       [](TFractionInput& in) { return in.PressEnter(); }, true, 12.3456, "12.34", -1, false},
      {"decimals: typed text is read with a point", D, false, false, 12, 0,
       [](TFractionInput& in) {
         in.EditChanged("7.125");
         return in.PressEnter();
       },
       true, 7.125, "7.12", -1, false},
      {"decimals: a comma number is refused", D, false, false, 12, 0,
       [](TFractionInput& in) {
         in.EditChanged("7,5");
         EXPECT_NE(in.PressEnter(), "");
         in.CloseWindow();
         return std::string();
       },
       false, 0, "", -1, false},
      {"millimetres: untouched keeps the inch value", M, false, false, 0, 0.19,
       [](TFractionInput& in) { return in.PressEnter(); }, true, 0.19, "5", -1, false},
      {"millimetres: 5 typed is 0.19685 inch", M, false, false, 1, 0,
       [](TFractionInput& in) {
         in.EditChanged("5");
         return in.PressEnter();
       },
       true, 5 * 0.03937, "5", -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFractionInput input;
    if (c.styleDownBefore) {
      TFractionRequest prime;
      input.Begin(prime);
      input.StyleListClick();
      input.CloseWindow();
    }
    TFractionRequest request;
    request.Title = "Cabinet Width";
    request.Mode = c.mode;
    request.HighResolve = c.highResolve;
    request.DataWhole = c.whole;
    request.DataFraction = c.fraction;
    input.Begin(request);
    EXPECT_EQ(input.Selected(), c.selectedOnOpen);
    EXPECT_EQ(input.StyleListDown(), c.styleDownOnOpen);
    c.act(input);
    TFractionAnswer answer = input.Finish();
    EXPECT_EQ(answer.Stored, c.stored);
    if (c.stored) {
      EXPECT_DOUBLE_EQ(answer.Value, c.value);
      EXPECT_EQ(answer.Text, c.text);
    } else {
      // Each refusal here was told while the window was open; closing on
      // the same text tells it no second time.
      EXPECT_EQ(answer.Message, "");
    }
  }
}

// Whatever the length box takes, in any unit mode, a cabinet file holds and
// its reader takes back; whatever it refuses is told and changes nothing.
TEST(Fraction, TheInputTakesNoLengthTheReadersRefuse) {
  const char* texts[] = {"1e9", "1e8", "1e10", "99999999", "-3", "", "12..5", "30,5", "1e-320", "3937", "100000"};
  const struct {
    TUnitMode Mode;
    std::vector<std::string> Taken;  // the texts taken; every other one is refused
  } modes[] = {
      {F, {""}},  // an emptied whole-number box keeps the whole number
      {D, {"3937"}},
      {M, {"3937", "100000"}},  // a billion millimetres is some 39 million inches: refused
  };
  const fs::path dir = fs::temp_directory_path() / ("trevona_typed_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const auto& m : modes)
    for (const char* text : texts) {
      SCOPED_TRACE(std::string("mode ") + std::to_string(static_cast<int>(m.Mode)) + " \"" + text + "\"");
      TFractionInput input;
      TFractionRequest request;
      request.Title = "Cabinet Width";
      request.Mode = m.Mode;
      request.DataWhole = 30;
      input.Begin(request);
      input.EditChanged(text);
      const std::string message = input.PressEnter();
      const bool taken = std::find(m.Taken.begin(), m.Taken.end(), text) != m.Taken.end();
      EXPECT_EQ(input.Closed(), taken) << message;
      if (!taken) {
        ASSERT_FALSE(message.empty());
        if (m.Mode != F) {
          EXPECT_NE(message.find("Nothing was changed."), std::string::npos) << message;
        }
        input.CloseWindow();
      }
      const TFractionAnswer answer = input.Finish();
      ASSERT_EQ(answer.Stored, taken) << answer.Message;
      if (!taken) continue;
      // The saved cabinet opens again with the length it was given.
      TCabinetRecord cabinet{};
      cabinet.dims[Dim::CabinetWidth] = answer.Value;
      ASSERT_TRUE(WriteCabinetFile(dir / "Huge.k3D", cabinet));
      TCabinetRecord back{};
      const FileResult read = ReadCabinetFile(dir / "Huge.k3D", back);
      ASSERT_TRUE(read) << read.Error;
      EXPECT_EQ(back.dims[Dim::CabinetWidth], answer.Value);
    }
  fs::remove_all(dir);
}

// One bound holds every typed length, whatever unit it was typed in: the
// bound itself is taken (in millimetres as the whole number it comes to),
// and one step past it is refused in words that name the bound in the unit
// typed. A box opened on a length of four digits takes four in fractions.
TEST(Fraction, ALengthPastTheLongestIsRefusedNamingTheLongestInTheUnitTyped) {
  const struct {
    TUnitMode Mode;
    const char* Typed;
    int Clicked;  // the fraction clicked after typing; -1: Enter
    std::optional<double> Taken;
    const char* Says;  // the refusal when nothing is taken
  } cases[] = {
      {F, "3937", -1, 3937.0, ""},
      {F, "3936", 14, 3936.9375, ""},  // 15/16
      {F, "3937", 0, std::nullopt,
       "\"3937 1/16\" is longer than 3937 inch, the longest length the program takes. Nothing was changed."},
      {F, "3938", -1, std::nullopt,
       "\"3938\" is longer than 3937 inch, the longest length the program takes. Nothing was changed."},
      {D, "3937", -1, 3937.0, ""},
      {D, "3937.01", -1, std::nullopt,
       "\"3937.01\" is longer than 3937.00 inch, the longest length the program takes. Nothing was changed."},
      {D, "99999", -1, std::nullopt,
       "\"99999\" is longer than 3937.00 inch, the longest length the program takes. Nothing was changed."},
      {M, "100000", -1, 3937.0, ""},
      {M, "100001", -1, std::nullopt,
       "\"100001\" is longer than 100000 mm, the longest length the program takes. Nothing was changed."},
      {M, "1e9", -1, std::nullopt,
       "\"1e9\" is longer than 100000 mm, the longest length the program takes. Nothing was changed."},
      // Too long for a double, and still a number: past the longest.
      {M, "1e400", -1, std::nullopt,
       "\"1e400\" is longer than 100000 mm, the longest length the program takes. Nothing was changed."},
      {D, "+2.5E999", -1, std::nullopt,
       "\"+2.5E999\" is longer than 3937.00 inch, the longest length the program takes. Nothing was changed."},
      {M, "-1e400", -1, std::nullopt, "\"-1e400\" is below 0, and a length is never negative. Nothing was changed."},
      {D, ".001e-400", -1, std::nullopt,
       "\".001e-400\" is nearer 0 than any length the program takes. Nothing was changed."},
      {M, "1e400x", -1, std::nullopt,
       "\"1e400x\" is not a number. Type the length as a number with \".\" as the decimal point, for example 305. "
       "Nothing was changed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(UnitWord(c.Mode)) + " \"" + c.Typed + "\"");
    TFractionInput input;
    TFractionRequest request;
    request.Title = "Room Width:";
    request.Mode = c.Mode;
    request.DataWhole = 3000;
    input.Begin(request);
    EXPECT_EQ(input.EditChanged(c.Typed), "");
    const std::string said = c.Clicked < 0 ? input.PressEnter() : input.ClickItem(c.Clicked);
    if (c.Taken) {
      EXPECT_EQ(said, "");
      ASSERT_TRUE(input.Closed());
      const TFractionAnswer answer = input.Finish();
      ASSERT_TRUE(answer.Stored);
      EXPECT_NEAR(answer.Value, *c.Taken, 1e-9);
      EXPECT_TRUE(IsLength(answer.Value)) << "the readers take it back";
    } else {
      EXPECT_EQ(said, c.Says);
      EXPECT_FALSE(input.Closed()) << "the box stays open so the text can be mended";
      input.CloseWindow();
      EXPECT_FALSE(input.Finish().Stored);
    }
  }
  // The readers hold a file's lengths to the same bound, in the same words.
  EXPECT_TRUE(IsLength(3937.0));
  EXPECT_TRUE(IsLength(100000 * InchPerMillimetre));
  EXPECT_FALSE(IsLength(3937.01));
  EXPECT_FALSE(IsLength(100001 * InchPerMillimetre));
  EXPECT_EQ(NoLengthText(5000), "is 5000, longer than 3937 inch, the longest length the program takes");
}

TEST(Fraction, InputWindowShowsTheModeItAsksIn) {
  TFractionInput input;
  TFractionRequest request;
  request.Title = "Sheet Width:";
  request.DataWhole = 48;
  input.Begin(request);
  EXPECT_EQ(input.Caption(), "Sheet Width:");
  EXPECT_EQ(input.Measure(), "Inches:");
  EXPECT_EQ(input.EditText(), "48");
  EXPECT_EQ(input.MaxLength(), 3);
  EXPECT_TRUE(input.ListVisible());
  EXPECT_EQ(input.Listing().size(), 15u);

  request.Mode = TUnitMode::Millimetres;
  request.DataWhole = 24;
  input.Begin(request);
  EXPECT_EQ(input.Measure(), "Milli Meters:");
  EXPECT_EQ(input.Hint(), "Type whole number here in milli meters.");
  // The length in two decimals; closed untouched, the window gives back
  // the length it was opened with.
  EXPECT_EQ(input.EditText(), "609.60");
  EXPECT_EQ(input.PressEnter(), "");
  EXPECT_EQ(input.Finish().Value, 24.0);
  input.Begin(request);
  EXPECT_FALSE(input.ListVisible());
  EXPECT_FALSE(input.AbortEnabled());
}

// A text typed is the answer, even where it is the very text the box
// opened on and the length behind that text is finer; a fraction chosen
// again, or the list switched and switched back, alike. Closed with no key
// typed and nothing chosen, the box gives the length back as it came.
TEST(Fraction, WhatIsTypedIsTheAnswerEvenWhereItIsTheTextShown) {
  struct Case {
    const char* name;
    TUnitMode mode;
    double offered;
    const char* shown;
    std::function<void(TFractionInput&)> act;
    double answer;
  };
  const auto type = [](const char* text) { return [text](TFractionInput& in) { in.EditChanged(text); }; };
  const Case cases[] = {
      {"114 mm over 114.3 mm", M, 4.5, "114.30", type("114"), 114 * InchPerMillimetre},
      {"114.30 mm over 114.3 mm", M, 4.5, "114.30", type("114.30"), 114.3 * InchPerMillimetre},
      {"38.10 mm over 38.1 mm", M, 1.5, "38.10", type("38.10"), 38.1 * InchPerMillimetre},
      {"843.50 mm over 843.5 mm", M, 843.5 * InchPerMillimetre, "843.50", type("843.50"), 843.5 * InchPerMillimetre},
      {"34.44 over 34.44875", D, 34.44875, "34.44", type("34.44"), 34.44},
      {"5 over 5.3, 5/16 chosen", F, 5.3, "5", type("5"), 5.3125},
      {"5/16 chosen again over 5.3", F, 5.3, "5",
       [](TFractionInput& in) {
         in.SelectItem(5);
         in.SelectItem(4);
       },
       5.3125},
      {"the 1/32 list and back over 5.3", F, 5.3, "5",
       [](TFractionInput& in) {
         in.StyleListClick();
         in.StyleListClick();
       },
       5},
      {"nothing typed, 114.3 mm", M, 4.5, "114.30", [](TFractionInput&) {}, 4.5},
      {"nothing typed, 34.44875", D, 34.44875, "34.44", [](TFractionInput&) {}, 34.44875},
      {"nothing typed, 5.3", F, 5.3, "5", [](TFractionInput&) {}, 5.3},
  };
  for (const Case& c : cases) {
    TFractionInput input;
    TFractionRequest request;
    request.Mode = c.mode;
    request.DataWhole = std::trunc(c.offered);
    request.DataFraction = c.offered - request.DataWhole;
    input.Begin(request);
    EXPECT_EQ(input.EditText(), c.shown) << c.name;
    c.act(input);
    EXPECT_EQ(input.PressEnter(), "") << c.name;
    const TFractionAnswer answer = input.Finish();
    EXPECT_TRUE(answer.Stored) << c.name;
    EXPECT_EQ(answer.Value, c.answer) << c.name;
  }
}

TEST(Fraction, ExecuteStoresOnlyReadableAnswers) {
  TScriptedFractionWindow window;
  TFractionInput input;
  TFraction fraction;
  fraction.SetWindow(&window);
  fraction.SetInput(&input);
  fraction.Title = "Cabinet Height";
  fraction.DataWhole = 34;
  fraction.DataFraction = 0.5;

  window.Steps.push_back([](TFractionInput& in) { in.ClickItem(11); });
  ASSERT_TRUE(fraction.Execute());
  EXPECT_DOUBLE_EQ(fraction.RealValue, 34.75);
  EXPECT_EQ(fraction.ReturnData, "34 3/4");

  fraction.FractionOn = false;
  fraction.DecimalOn = true;
  window.Steps.push_back([](TFractionInput& in) { in.EditChanged("abc"); });
  EXPECT_FALSE(fraction.Execute());
  EXPECT_DOUBLE_EQ(fraction.RealValue, 34.75);
  EXPECT_EQ(fraction.ReturnData, "34 3/4");
  ASSERT_EQ(window.Messages.size(), 1u);
  EXPECT_NE(window.Messages[0].find("\"abc\" is not a number"), std::string::npos);
  EXPECT_EQ(window.Captions, (std::vector<std::string>{"Cabinet Height", "Cabinet Height"}));

  // No script left: the input fails loudly instead of waiting.
  EXPECT_THROW(fraction.Execute(), std::runtime_error);
}

TEST(Fraction, UnitActionsSwitchModesAndTheDesktopRecord) {
  TUnitActions actions;
  TFraction fraction;
  TDesktopRecord desk{};
  desk.FractionsOn = 1;
  desk.LowResolution = 1;

  EXPECT_TRUE(FractionSelectExecute(actions, fraction, desk));  // to millimetres
  EXPECT_EQ(fraction.UnitMode(), TUnitMode::Millimetres);
  EXPECT_FALSE(actions.ResolutionEnabled);
  EXPECT_EQ(desk.FractionsOn, 0);
  EXPECT_DOUBLE_EQ(fraction.UnitDivisor(), MetricUnitDivisor);

  EXPECT_TRUE(DecimalOnExecute(actions, fraction, desk));  // to decimals
  EXPECT_EQ(fraction.UnitMode(), TUnitMode::Decimals);
  EXPECT_EQ(desk.DecimalsOn, 1);
  EXPECT_FALSE(actions.FractionSelectChecked);
  EXPECT_DOUBLE_EQ(fraction.UnitDivisor(), InchUnitDivisor);

  EXPECT_TRUE(DecimalOnExecute(actions, fraction, desk));  // back to fractions
  EXPECT_EQ(fraction.UnitMode(), TUnitMode::Fractions);
  EXPECT_EQ(desk.FractionsOn, 1);
  EXPECT_TRUE(actions.FractionSelectChecked);
  EXPECT_TRUE(actions.ResolutionEnabled);

  ResolutionExecute(actions, fraction, desk);  // to 1/32
  EXPECT_TRUE(fraction.HighResolve);
  EXPECT_EQ(desk.LowResolution, 0);
  EXPECT_EQ(fraction.FractionTable().size(), 32u);
}

}  // namespace
}  // namespace trevona
