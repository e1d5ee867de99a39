#pragma once
// The quote of the open project (labour plus the project's own material
// total, the customer block and one line per cabinet, sent to the printer)
// and the linear-feet reports of the last cut list.
#include <functional>
#include <string>
#include <vector>

#include "cutlist/ListSource.h"

namespace trevona {

class TCabinetSession;
class TFraction;
class TProjectCalculation;
class TProjectSession;
class TWood;
class TXiDialog;

extern const char* const kLaborNotNumeric;
inline constexpr const char* kLaborChanged = "the labor costs were changed";

class TProjectQuote {
 public:
  TProjectQuote(TProjectSession& projects, TCabinetSession& session, TXiDialog& dialog, TProjectCalculation& lists,
                TFraction& fraction, TWood& wood);

  std::function<void()> ArmQuoteClock;
  // Prints the lines as a report (begin, set-up, list, end).
  std::function<void(const std::vector<std::string>&)> Print;
  // Shows the lines in the cut-list viewer.
  std::function<void(const std::vector<std::string>&)> ShowViewer;
  // What the quote handed to Print was made from: the project, the material
  // lists and the labor costs. (The linear feet are a report of the rows,
  // and are asked about as they are.)
  TListSourcePtr MadeFrom;

  // "Quote Form".
  void PrintQuoteFormExecute();
  // The deferred quote. False when nothing was printed.
  bool QuoteClockTimer();
  // The labour edit's text changed: a number is taken. A text that is no
  // number is warned about once the person is done with the edit
  // (LaborCostsDone), not at the key: a box opened there would take the
  // keys still being typed ("12,5" would leave "12,").
  void LaborCostsChange(const std::string& text);
  // The person pressed Return in the labour edit or left it.
  void LaborCostsDone();
  // "Linear Feet (1x2 1x3 1x4 ect)" and "Exact Linear Feet".
  void LinearFeetExecute();
  void ExactLinearFeetExecute();

 private:
  void LinearFeetHeader();
  void FeetLines(bool exact);

  TProjectSession& Projects_;
  TCabinetSession& Session_;
  TXiDialog& XiDialog1_;
  TProjectCalculation& Lists_;
  TFraction& Fraction1_;
  TWood& Wood1_;
};

}  // namespace trevona
