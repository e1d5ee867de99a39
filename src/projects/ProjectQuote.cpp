#include "projects/ProjectQuote.h"

#include <cmath>

#include "cabinet/CabinetSession.h"
#include "cabinet/Fraction.h"
#include "cutlist/Wood.h"
#include "platform/Files.h"
#include "projects/ProjectCutList.h"
#include "projects/ProjectSession.h"

namespace trevona {

const char* const kLaborNotNumeric = "Must be numeric \"123.00\" with or without decimal.";

namespace {

constexpr const char* kNoProjectToQuote = "No project to quote, please open a project.";
constexpr const char* kNoCutList = "Please select the desired cutlist first.";
constexpr const char* kFeetTitles = "Feet:                         Material Type:                Selection:";


}  // namespace

TProjectQuote::TProjectQuote(TProjectSession& projects, TCabinetSession& session, TXiDialog& dialog,
                             TProjectCalculation& lists, TFraction& fraction, TWood& wood)
    : Projects_(projects), Session_(session), XiDialog1_(dialog), Lists_(lists), Fraction1_(fraction), Wood1_(wood) {}

void TProjectQuote::PrintQuoteFormExecute() {
  if (Projects_.Project().Count() <= 0) {
    XiDialog1_.ShowOkBox(kNoProjectToQuote);
    return;
  }
  if (!Lists_.MayReadProject()) return;
  Lists_.CutGroupFlags = {1, 1, 1, 1, 0};
  Lists_.ProjectListMode = 1;
  Lists_.ReportMode = {};
  // The page under the pointer stays: the quote shows nothing of its own,
  // and another page brought forward would take the person's next click
  // on a button of its own.
  Lists_.ListViewer = false;
  if (ArmQuoteClock) ArmQuoteClock();
}

bool TProjectQuote::QuoteClockTimer() {
  // The labour is read before the long calculation: a text that is not a
  // number stops the quote with the same warning as the edit.
  const auto labor = ParseFiniteNumber(Projects_.Controls.LaborCosts);
  if (!labor) {
    Lists_.ListViewer = true;
    XiDialog1_.ShowWarningBox(kLaborNotNumeric);
    return false;
  }
  // The quote only prices the job: it writes no part files, whatever the
  // last DXF run left switched on, and the DXF folder keeps that run's output.
  IProjectCutEngine& engine = Lists_.Engine();
  engine.SetDxfEnable(false);
  const bool calculated = Lists_.CalculateProject();
  engine.SetDxfEnable(Lists_.DxfEnable);
  if (!calculated) return false;
  Session_.ProjectSlot = Projects_.Controls.CabinetIndex;

  TReportWriter& cut = Lists_.Cut1;
  cut.List.clear();
  cut.AddRule();
  Fraction1_.RealValue = *labor + engine.MaterialsTotal();
  Fraction1_.FormatDecimal();
  cut.AddColumn("Todays Date: " + Lists_.Today(), 60);
  cut.AddColumn("Quote: $" + Fraction1_.ReturnData, 60);
  cut.EndLine();
  Lists_.ReportCustomerShop();
  cut.AddRule();
  cut.AddColumn("Cabinet(s):", 30);
  cut.AddColumn("Size(s):", 30);
  cut.AddColumn("Material(s):", 30);
  cut.EndLine();
  cut.AddRule();
  // Each cabinet as the project holds it, read into a record of the
  // quote's own: the editor is not the quote's.
  if (!Projects_.MayReadSavedCabinets()) return false;
  auto stored = std::make_unique<TCabinetRecord>();
  for (int i = 0; i < Projects_.Project().Count(); ++i) {
    if (!CopySlotToCabinet(Projects_.Project(), i, *stored, TSlotCopy::All)) continue;
    ClampCabinetRecord(*stored);
    const TCabinetRecord& c = *stored;
    cut.AddColumn(c.FileName.Get(), 30);
    cut.AddColumn(SizesText(Session_.LengthText(c.dims[Dim::CabinetWidth]), Session_.LengthText(c.dims[Dim::CabinetHeight]),
                            Session_.LengthText(c.dims[Dim::CabinetDepth])),
                  30);
    cut.AddColumn(c.WoodName.Get(), 30);
    cut.EndLine();
  }
  cut.AddRule();
  // The price stands on the labor costs as typed when it was made.
  MadeFrom = WithCheck(Wood1_.Source, [&projects = Projects_, priced = *labor]() -> std::string {
    return ParseFiniteNumber(projects.Controls.LaborCosts) == priced ? std::string() : std::string(kLaborChanged);
  });
  if (Print) Print(cut.List);
  return true;
}

void TProjectQuote::LaborCostsChange(const std::string& text) {
  Projects_.Controls.LaborCosts = text;
  if (text.empty()) return;
  // A cost of "nan" or "inf" prices nothing, and the project file that
  // held it would be refused when it is opened again.
  if (const auto value = ParseFiniteNumber(text)) Projects_.Project().LaborCost = *value;
}

void TProjectQuote::LaborCostsDone() {
  const std::string& text = Projects_.Controls.LaborCosts;
  if (!text.empty() && !ParseFiniteNumber(text)) XiDialog1_.ShowWarningBox(kLaborNotNumeric);
}

void TProjectQuote::LinearFeetHeader() {
  if (!Projects_.Project().IsOpen()) Lists_.ProjectListMode = 0;
  TReportWriter& cut = Lists_.Cut1;
  cut.List.clear();
  cut.AddLine("Todays Date: " + Lists_.Today());
  if (Lists_.ProjectListMode == 1) {
    if (Projects_.Controls.ShowCustShop) Lists_.ReportCustomerShop();
  } else {
    // The cabinet the rows were made from, which the editor may no longer
    // hold as it was. Rows of a project closed since were made from no one
    // cabinet: none is named over its figures.
    const TListSource* rows = Wood1_.Source.get();
    if (rows && !rows->Cabinet) return;
    const TCabinetRecord& c = rows && rows->Cabinet ? *rows->Cabinet : Session_.Cabinet();
    cut.AddLine("Cabinet Name: " + c.FileName.Get());
    cut.AddLine("Cabinet Size: " + SizesText(Session_.LengthText(c.dims[Dim::CabinetWidth]),
                                             Session_.LengthText(c.dims[Dim::CabinetHeight]),
                                             Session_.LengthText(c.dims[Dim::CabinetDepth])));
  }
}

void TProjectQuote::FeetLines(bool exact) {
  TReportWriter& cut = Lists_.Cut1;
  for (const TLinearFeetLine& line : Wood1_.LinearFeetLines(exact)) {
    cut.AddColumn(std::to_string(line.Feet), 30);
    cut.AddColumn(line.Species, 30);
    cut.AddColumn(line.Label, 30);
    cut.EndLine();
  }
  cut.AddRule();
  if (ShowViewer) ShowViewer(cut.List);
}

void TProjectQuote::LinearFeetExecute() {
  if (Wood1_.PartCount == 0) {
    XiDialog1_.ShowOkBox(kNoCutList);
    return;
  }
  LinearFeetHeader();
  TReportWriter& cut = Lists_.Cut1;
  cut.AddRule();
  Wood1_.BuildLinearFeet();
  cut.AddLine("Linear Feet Calculation:");
  cut.AddLine(kFeetTitles);
  cut.AddRule();
  FeetLines(false);
}

void TProjectQuote::ExactLinearFeetExecute() {
  if (Wood1_.PartCount == 0) {
    XiDialog1_.ShowOkBox(kNoCutList);
    return;
  }
  Fraction1_.Title = "Machine Loss:";
  Fraction1_.DataWhole = std::floor(Wood1_.MachineLoss);
  Fraction1_.DataFraction = Wood1_.MachineLoss - Fraction1_.DataWhole;
  if (!Fraction1_.Execute()) return;  // the user was told what could not be read
  Wood1_.MachineLoss = Fraction1_.RealValue;
  const std::string lossText = Fraction1_.ReturnData;
  LinearFeetHeader();
  TReportWriter& cut = Lists_.Cut1;
  cut.AddRule();
  // Without a number formatter the engine has told the user and built nothing.
  const bool built = Wood1_.BuildExactLinearFeet();
  cut.AddLine("Exact Linear Feet Calculation: Plus Machine Loss: " + lossText);
  cut.AddLine(kFeetTitles);
  cut.AddRule();
  if (built) FeetLines(true);
}

}  // namespace trevona
