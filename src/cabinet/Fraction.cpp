#include "cabinet/Fraction.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "cabinet/DesktopRecord.h"
#include "cabinet/TypedLength.h"
#include "platform/Files.h"
#include "platform/NumberText.h"

namespace trevona {

const std::vector<std::string>& FractionList16() {
  static const std::vector<std::string> list = {"1/16", "1/8",   "3/16", "1/4",   "5/16",
                                                "3/8",  "7/16",  "1/2",  "9/16",  "5/8",
                                                "11/16", "3/4",  "13/16", "7/8",  "15/16"};
  return list;
}

const std::vector<std::string>& FractionList32() {
  static const std::vector<std::string> list = {
      "1/32",  "1/16", "3/32",  "1/8",  "5/32",  "3/16", "7/32",  "1/4",  "9/32",  "5/16", "11/32",
      "3/8",   "13/32", "7/16", "15/32", "1/2",  "17/32", "9/16", "19/32", "5/8",  "21/32", "11/16",
      "23/32", "3/4",  "25/32", "13/16", "27/32", "7/8",  "29/32", "15/16", "31/32"};
  return list;
}

const std::vector<std::string>& FractionTableFor(bool highResolve) {
  auto make = [](const std::vector<std::string>& list) {
    std::vector<std::string> table{"0"};
    table.insert(table.end(), list.begin(), list.end());
    return table;
  };
  static const std::vector<std::string> table16 = make(FractionList16());
  static const std::vector<std::string> table32 = make(FractionList32());
  return highResolve ? table32 : table16;
}

namespace {

// Nearest integer, halves to the even one.
long RoundHalfEven(double q) {
  double r = std::floor(q);
  double diff = q - r;
  long k = static_cast<long>(r);
  if (diff > 0.5) return k + 1;
  if (diff < 0.5) return k;
  return (k % 2 == 0) ? k : k + 1;
}

// A whole number as a person writes it: 100000, never the "1e+05" the
// shortest text of the number would be. Every size a list writes is such a
// number, so it goes through the integer writer: the fixed-point writer of a
// double costs several times as much.
std::string WholeText(double whole) {
  char buf[400];
  if (std::fabs(whole) < 0x1p62) {
    const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(whole));
    return std::string(buf, res.ptr);
  }
  const auto res = std::to_chars(buf, buf + sizeof buf, whole, std::chars_format::fixed, 0);
  return res.ec == std::errc() ? std::string(buf, res.ptr) : FormatNumber(whole);
}

// A negative length carries its sign in front of the text of its size;
// a text that shows nothing but zero gets no sign.
std::string WithSign(bool negative, std::string text) {
  if (!negative) return text;
  bool nonZero = std::any_of(text.begin(), text.end(), [](char c) { return c >= '1' && c <= '9'; });
  return nonZero ? "-" + text : text;
}


}  // namespace

std::string FractionText(double inches, bool highResolve) {
  if (!std::isfinite(inches)) return "0";
  const bool negative = inches < 0;
  // A size a float step beside a half step is rounded as the length it means.
  const double v = std::fabs(SnappedLength(inches));
  const double step = highResolve ? 1.0 / 32.0 : 1.0 / 16.0;
  const long last = highResolve ? 31 : 15;
  double w = std::trunc(v);
  const double f = v - w;
  long k = 0;
  if (f >= step) {
    const double q = f / step;
    if (q > static_cast<double>(last)) {
      w += 1;  // above the last step: the next whole inch, not the nearest step
    } else {
      k = RoundHalfEven(q);
    }
  }
  std::string text = FractionTableFor(highResolve)[static_cast<std::size_t>(k)];
  if (k == 0 && w != 0) text.clear();
  std::string result = w != 0 ? WholeText(w) + " " + text : text;
  return WithSign(negative, result);
}

std::string TwoDecimalText(double value) {
  if (!(value > 0) || !std::isfinite(value)) return "0";
  // The digits are cut, not rounded: an amount kept in a float (1.13f is
  // 1.12999999523...) is cut from the decimal it was stored as.
  value = FloatStoredValue(value);
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string text(buf, res.ptr);
  if (text.find('e') != std::string::npos) {
    if (value < 1) return "0.00";
    res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 0);
    text.assign(buf, res.ptr);
  }
  auto point = text.find('.');
  if (point == std::string::npos) return text + ".00";
  std::string decimals = text.substr(point + 1, 2);
  decimals.resize(2, '0');
  return text.substr(0, point) + "." + decimals;
}

std::string DecimalLengthText(double inches) {
  // A size worked out a float step below 8.35 is 8.35 before it is cut: one
  // length never shows as 8.34 on one line and 8.35 on the next.
  inches = SnappedLength(inches);
  if (inches < 0) return WithSign(true, TwoDecimalText(-inches));
  return TwoDecimalText(inches);
}

namespace {

// Whether a length is `whole` and a half millimetres as a person types it:
// the double nearest the decimal (whole + 0.5) x 0.03937, give or take the
// roundings of the double it is kept in (the typed number times 0.03937,
// or the file's fifteen digits read back).
bool IsHalfMillimetre(double size, double whole) {
  const double half = (2 * whole + 1) * 3937 / 200000;
  return std::fabs(size - half) <= half * 0x1p-50;
}

}  // namespace

std::string MillimetreText(double inches) {
  if (!std::isfinite(inches)) return "0";
  const double size = std::fabs(inches);
  // A half typed, as the window answers it and the cabinet keeps it, shows
  // rounded down, also where its float is the float of a shorter decimal
  // the files write in its place (2063.5 mm and 81.24 in.).
  const double below = std::floor(size / InchPerMillimetre);
  if (IsHalfMillimetre(size, below)) return WithSign(inches < 0, WholeText(below));
  // Any other length as the files write it, so a list says in whole
  // millimetres what its file says: a 2.5 in. part is 63.500127 mm and
  // shows 64. A length no float holds keeps its own digits where the
  // files' value would be another float's (2.50001 mm typed, which a file
  // writes as the 0.098425 in. of 2.5 mm, is above the half).
  double length = SnappedLength(size);
  const auto single = static_cast<float>(size);
  if (static_cast<float>(length) != single && static_cast<double>(single) != size) length = size;
  // Only an exact half rounds down; anything above it rounds up.
  const double m = length / InchPerMillimetre;
  double w = std::floor(m);
  if (m - w > 0.5 && !IsHalfMillimetre(length, w)) w += 1;
  return WithSign(inches < 0, WholeText(w));
}

std::string NoLengthText(double v) {
  switch (LengthFault(v)) {
    case TLengthFault::None: return {};
    case TLengthFault::NotANumber: return "is not a number";
    case TLengthFault::Negative: return "is " + NumberInWords(v) + ", which is no length: a length is never negative";
    case TLengthFault::TooShort:
      return "is " + FormatNumber(v) + ", which is no length: it is nearer 0 than any length the program takes";
    case TLengthFault::TooLong:
      return "is " + NumberInWords(v) + ", longer than " + LongestLengthText(TUnitMode::Fractions) +
             ", the longest length the program takes";
  }
  return {};
}

std::string LongestLengthText(TUnitMode mode) {
  return std::string(Trim(LengthText(LongestTypedLength, mode, false))) + " " + UnitWord(mode);
}

std::string LengthText(double inches, TUnitMode mode, bool highResolve) {
  switch (mode) {
    case TUnitMode::Fractions: return FractionText(inches, highResolve);
    case TUnitMode::Decimals: return DecimalLengthText(inches);
    case TUnitMode::Millimetres: return MillimetreText(inches);
  }
  return "0";
}

std::string SizesText(std::string_view width, std::string_view height, std::string_view depth) {
  return std::string(Trim(width)) + " x " + std::string(Trim(height)) + " x " + std::string(Trim(depth));
}

const char* UnitWord(TUnitMode mode) { return mode == TUnitMode::Millimetres ? "mm" : "inch"; }

bool ParseWholeNumber(const std::string& text, long& value, bool& negative) {
  std::string t(Trim(text));
  negative = false;
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
    negative = t[i] == '-';
    ++i;
  }
  if (i == t.size() || t.size() - i > 9) return false;
  long v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
  }
  value = v;
  return true;
}

// ---------------------------------------------------------------------------
// The input window's state.

namespace {
IFractionWindow* gDefaultWindow = nullptr;

std::string NotANumberMessage(const std::string& text, TUnitMode mode) {
  return "\"" + text + "\" is not a number. Type the length as a number with \".\" as the decimal point, " +
         (mode == TUnitMode::Millimetres ? "for example 305." : "for example 12.5.") +
         " Nothing was changed.";
}

// A number that the readers would refuse as a length is refused where it is
// typed, or a saved cabinet could never be opened again. The bound is named
// in the unit the person typed in.
std::string NoLengthMessage(const std::string& text, double inches, TUnitMode mode) {
  const TLengthFault fault = LengthFault(inches);
  if (fault == TLengthFault::None) return {};
  // Appended piece by piece: a chain of "+" on temporaries makes GCC's
  // optimiser warn of overlapping copies (-Wrestrict) where there are none.
  std::string message = "\"";
  message += Trim(text);
  message += "\" ";
  switch (fault) {
    case TLengthFault::None: break;
    case TLengthFault::NotANumber: message += "is not a number"; break;
    case TLengthFault::Negative: message += "is below 0, and a length is never negative"; break;
    case TLengthFault::TooShort: message += "is nearer 0 than any length the program takes"; break;
    case TLengthFault::TooLong:
      message += "is longer than ";
      message += LongestLengthText(mode);
      message += ", the longest length the program takes";
      break;
  }
  message += ". Nothing was changed.";
  return message;
}

// A number too large or too small for a double (1e400, 1e-400), as the
// length rule judges it: an infinity, or the least double above 0, with its
// sign. Nothing for any other text.
std::optional<double> OutOfRangeNumber(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc::result_out_of_range || end != text.data() + text.size()) return std::nullopt;
  // Where its first digit that is not 0 stands: n digits before the point
  // make n, k zeros after the point make -k. Then the exponent.
  long long magnitude = 0;
  bool leading = true, afterPoint = false;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      afterPoint = true;
    } else if (leading && text[i] == '0') {
      if (afterPoint) --magnitude;
    } else {
      leading = false;
      if (!afterPoint) ++magnitude;
    }
  }
  long long exponent = 0;
  bool exponentNegative = false;
  if (i < text.size()) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponentNegative = text[i++] == '-';
    for (; i < text.size(); ++i) exponent = std::min<long long>(exponent * 10 + (text[i] - '0'), 1LL << 40);
  }
  const bool huge = magnitude + (exponentNegative ? -exponent : exponent) > 0;
  const double size = huge ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::denorm_min();
  return negative ? -size : size;
}
}  // namespace

IFractionWindow* SetDefaultFractionWindow(IFractionWindow* window) {
  IFractionWindow* old = gDefaultWindow;
  gDefaultWindow = window;
  return old;
}
IFractionWindow* DefaultFractionWindow() { return gDefaultWindow; }

TFractionInput& SharedFractionInput() {
  static TFractionInput input;
  return input;
}

const std::vector<std::string>& TFractionInput::Listing() const {
  return StyleListDown_ ? FractionList32() : FractionList16();
}

double TFractionInput::FractionStep() const { return StyleListDown_ ? 1.0 / 32.0 : 1.0 / 16.0; }

void TFractionInput::Begin(const TFractionRequest& request) {
  Mode_ = request.Mode;
  HighResolve_ = request.HighResolve;
  Caption_ = request.Title;
  Colours_ = request.Colours;
  Offered_ = request.DataWhole + request.DataFraction;
  EntryValue_ = std::isfinite(request.DataWhole) ? request.DataWhole : 0.0;
  Selected_ = -1;
  Closed_ = false;
  ClosedBy_ = CloseBy::None;
  Told_.clear();
  ToldText_.clear();
  Touched_ = false;

  switch (Mode_) {
    case TUnitMode::Fractions: {
      Measure_ = "Inches:";
      Hint_ = "Type whole number here then select fraction from list below.";
      EntryNegative_ = Offered_ < 0;
      EditText_ = std::string(EntryNegative_ ? "-" : "") + FormatNumber(std::trunc(std::fabs(EntryValue_)));
      MaxLength_ = std::max<int>(3, static_cast<int>(EditText_.size()));
      if (request.DataFraction != 0 && std::isfinite(request.DataFraction)) {
        const std::string wanted = FractionText(std::fabs(request.DataFraction), HighResolve_);
        auto find = [&]() {
          const auto& list = Listing();
          auto it = std::find(list.begin(), list.end(), wanted);
          return it == list.end() ? -1 : static_cast<int>(it - list.begin());
        };
        Selected_ = find();
        if (Selected_ < 0) {
          StyleListDown_ = true;
          Selected_ = find();
        }
      }
      break;
    }
    case TUnitMode::Decimals:
      Measure_ = "Decimals:";
      Hint_ = "Type decimal number here.";
      EditText_ = DecimalLengthText(Offered_);
      MaxLength_ = std::max<int>(8, static_cast<int>(EditText_.size()));
      break;
    case TUnitMode::Millimetres:
      Measure_ = "Milli Meters:";
      Hint_ = "Type whole number here in milli meters.";
      // Two decimals, so a half typed is seen again ("843.50"); closed
      // without a key typed, the window gives back what it was opened with.
      EditText_ = std::isfinite(Offered_) ? WithSign(Offered_ < 0, TwoDecimalText(std::fabs(Offered_) / InchPerMillimetre))
                                          : std::string("0");
      MaxLength_ = std::max<int>(8, static_cast<int>(EditText_.size()));
      break;
  }
}

bool TFractionInput::WholeNumberFits(const std::string& text) const {
  return static_cast<int>(Trim(text).size()) <= MaxLength_;
}

std::string TFractionInput::EditChanged(const std::string& text) {
  EditText_ = text;
  Touched_ = true;
  if (Mode_ != TUnitMode::Fractions || Trim(text).empty()) return {};
  long whole = 0;
  bool negative = false;
  // The length is judged on what was typed: "30 1/2" is refused as a whole,
  // never read as the "30" its first characters make.
  if (!WholeNumberFits(text) || !ParseWholeNumber(text, whole, negative) || negative) {
    Told_ = WholeNumberMessage;
    ToldText_ = EditText_;
    return WholeNumberMessage;
  }
  EntryNegative_ = negative;
  EntryValue_ = negative ? -static_cast<double>(whole) : static_cast<double>(whole);
  return {};
}

void TFractionInput::SelectItem(int index) {
  if (Mode_ != TUnitMode::Fractions) return;
  const int selected = (index >= 0 && index < static_cast<int>(Listing().size())) ? index : -1;
  Touched_ = Touched_ || selected != Selected_;
  Selected_ = selected;
}

std::string TFractionInput::ClickItem(int index) {
  SelectItem(index);
  if (Selected_ < 0) return {};
  return TryClose(CloseBy::Click);
}

std::string TFractionInput::AbortClick() {
  if (Mode_ != TUnitMode::Fractions) return {};
  return TryClose(CloseBy::Abort);
}

void TFractionInput::StyleListClick() {
  if (Mode_ != TUnitMode::Fractions) return;
  StyleListDown_ = !StyleListDown_;
  Selected_ = -1;  // the list is loaded anew
  Touched_ = true;
}

std::string TFractionInput::PressEnter() { return TryClose(CloseBy::Enter); }

void TFractionInput::CloseWindow() {
  if (Closed_) return;
  Closed_ = true;
  ClosedBy_ = CloseBy::Window;
}

std::string TFractionInput::ReadFailure(CloseBy how) const {
  // What the window was opened with goes back as it came.
  if (Unchanged()) return {};
  if (Mode_ == TUnitMode::Fractions) {
    long whole = 0;
    bool negative = false;
    if (!Trim(EditText_).empty() &&
        (!WholeNumberFits(EditText_) || !ParseWholeNumber(EditText_, whole, negative) || negative))
      return WholeNumberMessage;
    // A box opened on a length of four digits or more takes as many: what
    // it makes is judged as every typed length is.
    std::string typed(Trim(EditText_));
    if (how != CloseBy::Abort && Selected_ >= 0)
      typed += (typed.empty() ? "" : " ") + Listing()[static_cast<std::size_t>(Selected_)];
    return NoLengthMessage(typed, Answered(how), Mode_);
  }
  const auto value = ParseNumber(EditText_);
  if (!value) {
    // Digits too many for a double are still a number, past the longest
    // length (1e400) or nearer 0 than any (1e-400).
    if (const auto outOfRange = OutOfRangeNumber(EditText_)) return NoLengthMessage(EditText_, *outOfRange, Mode_);
  }
  if (!value || !std::isfinite(*value)) return NotANumberMessage(EditText_, Mode_);
  return NoLengthMessage(EditText_, Answered(how), Mode_);
}

double TFractionInput::Answered(CloseBy how) const {
  if (Mode_ == TUnitMode::Fractions) {
    if (how == CloseBy::Abort || Selected_ < 0) return EntryValue_;
    long whole = 0;
    bool negative = false;
    if (!Trim(EditText_).empty()) ParseWholeNumber(EditText_, whole, negative);
    const double value = static_cast<double>(whole) + FractionStep() * (Selected_ + 1);
    return negative ? -value : value;
  }
  const double value = ParseNumber(EditText_).value_or(0.0);
  return Mode_ == TUnitMode::Millimetres ? value * InchPerMillimetre : value;
}

std::string TFractionInput::TryClose(CloseBy how) {
  if (Closed_) return {};
  std::string failure = ReadFailure(how);
  if (!failure.empty()) {  // the window stays open so the text can be mended
    Told_ = failure;
    ToldText_ = EditText_;
    return failure;
  }
  Closed_ = true;
  ClosedBy_ = how;
  return {};
}

// Judged by what the person did, not by what the box ends up holding:
// "114" typed over the "114" a box opened on is 114 mm, not the 114.3 mm
// behind the box's text.
bool TFractionInput::Unchanged() const { return !Touched_; }

TFractionAnswer TFractionInput::Finish() const {
  TFractionAnswer answer;
  const CloseBy how = Closed_ ? ClosedBy_ : CloseBy::Window;
  const bool plainClose = how == CloseBy::Enter || how == CloseBy::Window;
  if (plainClose && Unchanged()) {
    // Nothing was touched: the length goes back exactly as it came.
    answer.Stored = true;
    answer.Value = Offered_;
  } else {
    std::string failure = ReadFailure(how);
    if (!failure.empty()) {
      // Refused already, and the text left as it was: closing says nothing more.
      if (failure != Told_ || EditText_ != ToldText_) answer.Message = failure;
      return answer;
    }
    const double value = Answered(how);
    answer.Stored = true;
    answer.Value = value;
  }
  answer.Text = LengthText(answer.Value, Mode_, HighResolve_);
  return answer;
}

// ---------------------------------------------------------------------------

TFraction::TFraction() { FillFractionTable(); }

TUnitMode TFraction::UnitMode() const {
  if (FractionOn) return TUnitMode::Fractions;
  if (DecimalOn) return TUnitMode::Decimals;
  return TUnitMode::Millimetres;
}

std::string TFraction::LengthText(double inches) const {
  return trevona::LengthText(inches, UnitMode(), HighResolve);
}

void TFraction::FormatLength() { ReturnData = LengthText(RealValue); }

void TFraction::FormatDecimal() { ReturnData = TwoDecimalText(RealValue); }

void TFraction::FillFractionTable() { Table_ = FractionTableFor(HighResolve); }

bool TFraction::Execute() {
  IFractionWindow* window = Window_ ? Window_ : DefaultFractionWindow();
  if (!window) throw std::logic_error("No fraction input window is installed.");
  TFractionInput& input = Input_ ? *Input_ : SharedFractionInput();
  TFractionRequest request;
  request.Title = Title;
  request.Mode = UnitMode();
  request.HighResolve = HighResolve;
  request.DataWhole = DataWhole;
  request.DataFraction = DataFraction;
  request.Colours = Schemes.Resolve(Gradient);
  input.Begin(request);
  window->RunModal(input);
  TFractionAnswer answer = input.Finish();
  if (!answer.Stored) {
    if (!answer.Message.empty()) window->ShowMessage(answer.Message);
    return false;
  }
  RealValue = answer.Value;
  ReturnData = answer.Text;
  return true;
}

void TFraction::LoadUnitSwitches(const TDesktopRecord& desktop) {
  FractionOn = desktop.FractionsOn != 0;
  DecimalOn = desktop.DecimalsOn != 0;
  HighResolve = desktop.LowResolution == 0;
  FillFractionTable();
}

void TFraction::StoreUnitSwitches(TDesktopRecord& desktop) const {
  desktop.FractionsOn = FractionOn ? 1 : 0;
  desktop.DecimalsOn = DecimalOn ? 1 : 0;
  desktop.LowResolution = HighResolve ? 0 : 1;
}

void TScriptedFractionWindow::RunModal(TFractionInput& input) {
  Captions.push_back(input.Caption());
  if (Steps.empty())
    throw std::runtime_error("The fraction window was opened for \"" + input.Caption() +
                             "\" but the script has no answer for it.");
  Step step = std::move(Steps.front());
  Steps.pop_front();
  step(input);
  if (!input.Closed()) input.CloseWindow();
}

// ---------------------------------------------------------------------------
// Unit actions.

bool FractionSelectExecute(TUnitActions& actions, TFraction& fraction, TDesktopRecord& desktop) {
  actions.FractionSelectChecked = !actions.FractionSelectChecked;
  const bool on = actions.FractionSelectChecked;
  fraction.FractionOn = on;
  actions.ResolutionEnabled = on;
  desktop.FractionsOn = on ? 1 : 0;
  actions.DecimalOnChecked = false;
  fraction.DecimalOn = false;
  desktop.DecimalsOn = 0;
  return true;
}

bool DecimalOnExecute(TUnitActions& actions, TFraction& fraction, TDesktopRecord& desktop) {
  actions.DecimalOnChecked = !actions.DecimalOnChecked;
  const bool on = actions.DecimalOnChecked;
  fraction.DecimalOn = on;
  desktop.DecimalsOn = on ? 1 : 0;
  fraction.FractionOn = !on;
  desktop.FractionsOn = on ? 0 : 1;
  actions.FractionSelectChecked = !on;
  // The resolution only means something with fractions; leaving it as it was
  // would keep it disabled after millimetres -> decimals -> fractions.
  actions.ResolutionEnabled = !on;
  return true;
}

void ResolutionExecute(TUnitActions& actions, TFraction& fraction, TDesktopRecord& desktop) {
  actions.ResolutionChecked = !actions.ResolutionChecked;
  desktop.LowResolution = actions.ResolutionChecked ? 1 : 0;
  fraction.HighResolve = !actions.ResolutionChecked;
  fraction.FillFractionTable();
}

}  // namespace trevona
