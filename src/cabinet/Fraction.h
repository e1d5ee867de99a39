#pragma once
// Lengths as text (inch fractions, two-place decimals, whole millimetres)
// and the "Fraction Helper" input window's behaviour. Everything here runs
// without a window: the window layer shows a TFractionInput and forwards the
// user's actions to it; tests drive the same object from a script.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/SkinColours.h"

namespace trevona {

struct TDesktopRecord;

enum class TUnitMode { Fractions, Decimals, Millimetres };

inline constexpr double InchPerMillimetre = 0.03937;
// Divisor of the material estimate: square feet / board feet in the inch
// modes, square metres in millimetres.
inline constexpr double InchUnitDivisor = 144.0;
inline constexpr double MetricUnitDivisor = 1549.9969;

// The lists the input window offers ("1/16" .. "15/16" and "1/32" .. "31/32").
const std::vector<std::string>& FractionList16();
const std::vector<std::string>& FractionList32();
// "0" followed by the 1/32 list (high resolution) or the 1/16 list.
const std::vector<std::string>& FractionTableFor(bool highResolve);

// Length texts. A whole-inch fraction text keeps its trailing blank ("32 "):
// captions and reports are built on it.
std::string FractionText(double inches, bool highResolve);
std::string TwoDecimalText(double value);  // "0" when not above 0; digits beyond two are dropped
std::string DecimalLengthText(double inches);  // TwoDecimalText with the sign of a negative length
std::string MillimetreText(double inches);
std::string LengthText(double inches, TUnitMode mode, bool highResolve);
// A cabinet's width x height x depth as a person reads them, one blank on
// either side of each "x": a whole-inch text's trailing blank is left off.
std::string SizesText(std::string_view width, std::string_view height, std::string_view depth);
// The unit a message names after a length: "inch" in the inch modes, "mm".
const char* UnitWord(TUnitMode mode);
// The longest length the program takes, as a message names it in a unit
// mode: "3937 inch", "3937.00 inch", "100000 mm".
std::string LongestLengthText(TUnitMode mode);

// Whole number as typed in the fraction window: optional sign and digits.
bool ParseWholeNumber(const std::string& text, long& value, bool& negative);

class TFractionInput;

// The window that asks the user for a length. RunModal returns when the
// input has closed; ShowMessage is the platform's plain information message.
class IFractionWindow {
 public:
  virtual ~IFractionWindow() = default;
  virtual void RunModal(TFractionInput& input) = 0;
  virtual void ShowMessage(const std::string& text) = 0;
};

// The window used by every TFraction that has none of its own (the program
// installs its Qt window at start-up). Returns the previous one.
IFractionWindow* SetDefaultFractionWindow(IFractionWindow* window);
IFractionWindow* DefaultFractionWindow();

// What TFraction.Execute hands to the window.
struct TFractionRequest {
  std::string Title;
  TUnitMode Mode = TUnitMode::Fractions;
  bool HighResolve = false;
  double DataWhole = 0;
  double DataFraction = 0;
  TDialogColours Colours;
};

// The answer of one input. Stored is false when the text could not be read:
// the caller keeps its value.
struct TFractionAnswer {
  bool Stored = false;
  double Value = 0;
  std::string Text;
  std::string Message;
};

// State of the input window during one input: what it shows and how it
// answers. The window is shared by every TFraction and kept for the run, so
// the 1/32 toggle carries over from one input to the next.
class TFractionInput {
 public:
  static constexpr const char* WholeNumberMessage =
      "Type in a whole number, anywhere from 0 to 999!\r\rSelect the fraction from the list below, if needed.";

  void Begin(const TFractionRequest& request);

  // Shown state.
  const std::string& Caption() const { return Caption_; }
  const std::string& Measure() const { return Measure_; }
  const std::string& Hint() const { return Hint_; }
  int MaxLength() const { return MaxLength_; }
  bool ListVisible() const { return Mode_ == TUnitMode::Fractions; }
  bool StyleListEnabled() const { return Mode_ == TUnitMode::Fractions; }
  bool AbortEnabled() const { return Mode_ == TUnitMode::Fractions; }
  bool StyleListDown() const { return StyleListDown_; }
  const std::vector<std::string>& Listing() const;
  int Selected() const { return Selected_; }
  const std::string& EditText() const { return EditText_; }
  TUnitMode Mode() const { return Mode_; }
  bool HighResolve() const { return HighResolve_; }
  const TDialogColours& Colours() const { return Colours_; }
  bool Closed() const { return Closed_; }

  // The user's actions. A returned text is a message to show (empty: none).
  std::string EditChanged(const std::string& text);
  void SelectItem(int index);             // the list's selection moves (keys)
  std::string ClickItem(int index);       // a click on a fraction: answers and closes
  std::string AbortClick();               // no fraction: the whole number only; closes
  void StyleListClick();                  // toggles the 1/32 list
  std::string PressEnter();               // closes unless the text cannot be read
  void CloseWindow();                     // any other way of closing

  // The answer after the window has closed.
  TFractionAnswer Finish() const;

 private:
  enum class CloseBy { None, Enter, Click, Abort, Window };
  std::string TryClose(CloseBy how);
  bool Unchanged() const;
  bool WholeNumberFits(const std::string& text) const;  // within the whole-number box's length
  double FractionStep() const;
  // The length the window answers when closed that way, once its text has
  // been found readable.
  double Answered(CloseBy how) const;
  // Message when the text cannot give an answer closed that way, else empty.
  std::string ReadFailure(CloseBy how) const;

  TUnitMode Mode_ = TUnitMode::Fractions;
  bool HighResolve_ = false;
  bool StyleListDown_ = false;
  std::string Caption_, Measure_, Hint_;
  int MaxLength_ = 3;
  std::string EditText_;
  int Selected_ = -1;
  double EntryValue_ = 0;
  bool EntryNegative_ = false;
  double Offered_ = 0;
  bool Closed_ = false;
  // A key typed in the box, a fraction chosen or the list switched: the
  // window answers from what it then holds.
  bool Touched_ = false;
  CloseBy ClosedBy_ = CloseBy::None;
  // The refusal last told while the window was open, and the text it was
  // told of: the same refusal is not told again as the window closes.
  std::string Told_, ToldText_;
  TDialogColours Colours_;
};

// The number formatter and length input. Other engine code formats lengths
// with LengthText/FormatLength and needs no window.
class TFraction {
 public:
  TFraction();

  std::string Title = "Item Name";
  std::string ReturnData = "32 1/2";
  bool FractionOn = true;
  bool DecimalOn = false;
  bool HighResolve = false;
  double DataFraction = 0.5;
  double DataWhole = 32.0;
  double RealValue = 0;
  const TSkinColours* Gradient = nullptr;
  TDialogSchemes Schemes{TDialogScheme::dsSilver, TButtonScheme::bsBtnWhite};

  TUnitMode UnitMode() const;
  double UnitDivisor() const { return FractionOn || DecimalOn ? InchUnitDivisor : MetricUnitDivisor; }

  void FormatLength();   // ReturnData := length text of RealValue
  void FormatDecimal();  // ReturnData := RealValue with two decimals (money)
  void FillFractionTable();
  const std::vector<std::string>& FractionTable() const { return Table_; }
  std::string LengthText(double inches) const;  // text of a length in this unit mode; no state changes

  // Asks for a length, offering DataWhole + DataFraction. True when an
  // answer was stored in RealValue and ReturnData; false when the typed text
  // could not be read (the user was told; RealValue and ReturnData stay).
  bool Execute();

  // Unit switches of the desktop record: fractions, decimals, resolution.
  void LoadUnitSwitches(const TDesktopRecord& desktop);
  void StoreUnitSwitches(TDesktopRecord& desktop) const;

  // Window and shared state used by Execute; null means the shared ones.
  void SetWindow(IFractionWindow* window) { Window_ = window; }
  void SetInput(TFractionInput* input) { Input_ = input; }

 private:
  std::vector<std::string> Table_;
  IFractionWindow* Window_ = nullptr;
  TFractionInput* Input_ = nullptr;
};

// The one input window state the whole program shares.
TFractionInput& SharedFractionInput();

// A window that answers from a script, for tests and for code that must ask
// without a person. Each RunModal runs the next step; a step that leaves the
// input open closes it like the window's close box. Running out of steps
// throws: nothing ever waits for a person.
class TScriptedFractionWindow : public IFractionWindow {
 public:
  using Step = std::function<void(TFractionInput&)>;
  std::deque<Step> Steps;
  std::vector<std::string> Messages;  // every message the window showed
  std::vector<std::string> Captions;  // caption of each input

  void RunModal(TFractionInput& input) override;
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
};

// The unit actions of the main window, as state the engine can switch.
struct TUnitActions {
  bool FractionSelectChecked = true;
  bool DecimalOnChecked = false;
  bool ResolutionChecked = true;  // low resolution: steps of 1/16
  bool ResolutionEnabled = true;
};

// "Fractions/Metric", "Decimals", "Resolution Low/High (Detail 16 Or 32)".
// The first two return true: the caller sets the estimate divisor from
// fraction.UnitDivisor() and rebuilds the model so every length is made again.
bool FractionSelectExecute(TUnitActions& actions, TFraction& fraction, TDesktopRecord& desktop);
bool DecimalOnExecute(TUnitActions& actions, TFraction& fraction, TDesktopRecord& desktop);
void ResolutionExecute(TUnitActions& actions, TFraction& fraction, TDesktopRecord& desktop);

}  // namespace trevona
