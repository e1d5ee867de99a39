// The main window's part table and report list: Wood1 and Cut1 with the
// data folder, the number formatter, the message boxes, the viewer, the font
// dialog and the printer they work through.
#include "core/CabinetSession.h"
#include "cutlist/Cut.h"
#include "cutlist/Wood.h"
#include "cutlist/qt/CutListForm.h"
#include "platform/qt/QtPrinter.h"
#include "ui/MainForm.h"

namespace trevona {

void TMainForm::CreateCutList() {
  Wood1_ = std::make_unique<TWood>();
  Cut1_ = std::make_unique<TCut>();
  ReportViewer_ = std::make_unique<TQtReportViewer>();
  FontChooser_ = std::make_unique<TQtFontChooser>();
  // Where no printer is installed, every printed page becomes a PDF file in
  // the data folder's "Prints".
  Printer_ = std::make_unique<TQtPrinter>(Session_->DataFolder / "Prints");

  Wood1_->FilePath = Session_->DataFolder;
  Wood1_->Fraction = &Fraction1_;
  Wood1_->Messages = &XiDialog1_;
  Wood1_->DivideSquare = Session_->DivideSquare;
  Cut1_->FilePath = Session_->DataFolder;
  Cut1_->FileName = Session_->CabinetName.empty() ? Cut1_->FileName : Session_->CabinetName;
  Cut1_->Viewer = ReportViewer_.get();
  Cut1_->FontChooser = FontChooser_.get();
  Cut1_->Printer = Printer_.get();

  connect(this, &TMainForm::UnitModeChanged, this, [this](double divideSquare) { Wood1_->DivideSquare = divideSquare; });
}

void TMainForm::ApplyReportSettings() {
  const TReportSettings& r = Session_->Report;
  Cut1_->LineGap = r.LineGap;
  Cut1_->PrintZoom = r.PrintZoom;
  // A size of nothing would print nothing readable: the font keeps its own.
  if (r.ViewerFontSize > 0) Cut1_->FontCut.Size = r.ViewerFontSize;
  if (r.PrintFontSize > 0) Cut1_->FontPrint.Size = r.PrintFontSize;
  Wood1_->DivideSquare = Session_->DivideSquare;
  Cut1_->FileName = Session_->CabinetName;
}

}  // namespace trevona
