#pragma once
// The cut-list commands of the main window's menus: the part table (Wood1)
// and the report list (Cut1) wired to the data folder, the number formatter,
// the message boxes, the report viewer, the font box and the printer; the
// cut lists of the current cabinet and their switches, and the material
// book the estimate prices against.
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cutlist/CutListCommands.h"

class QAction;

namespace trevona {

namespace scene {
class TScene;
}
class IPageHost;
class TCabinetModel;
class TQtFontChooser;
class TQtReportViewer;

class TCutListMenu : public QObject {
 public:
  // Wires the host's Wood1, Cut1 and printer and makes the commands' actions.
  explicit TCutListMenu(IPageHost& host);
  ~TCutListMenu() override;

  // The cut lists of the current cabinet ("Full Cutlist", "Face Frame" ...),
  // on the attached cabinet model; made at the first use.
  TCutListCommands& Commands();
  // The rebuild's door mid-member counts, once the cut list exists.
  void CalcDoorMidCounts();
  // The desktop's report settings, the unit divisor and the cabinet name to
  // Wood1 and Cut1; at start-up.
  void ApplyReportSettings();
  void RunCutList(TCutListKind kind);
  // The material lists as they are now, for the estimate and the sheets.
  void FillMaterialBook();
  // The commands' own model rebuilt when the view has none attached: the
  // session rebuilds only the view's.
  void RebuildSpareModel();
  // The unit mode changed: the estimate divides by `divideSquare`.
  void UnitModeChanged(double divideSquare);

  // Today's date as every print and report shows it: in the form the job
  // date is typed and shown in (month/day/year, "12/13/2026"), so that a
  // header never sets two forms of a date side by side. Tests fix the day.
  std::function<QDate()> Today = [] { return QDate::currentDate(); };
  std::string TodayText() const;

  // A close of the window waits (for a print system's answer among
  // others), or no longer does: the status bar says so while the print
  // system is asked.
  void CloseWaits(bool waits);

 private:
  void WirePrinter();
  // The status bar's words while the print system is asked, or none.
  void ShowPrintWaiting(bool waiting);
  bool CloseWaits_ = false;
  QString SaidBeforeViewer_;  // the status bar's words as the viewer opened
  void CreateActions();

  IPageHost& Host_;
  std::unique_ptr<TQtReportViewer> ReportViewer_;
  std::unique_ptr<TQtFontChooser> FontChooser_;
  std::vector<QPointer<QAction>> HeldWhilePrinting_;  // print commands off while the print system is asked

  TCabinetModel* Model_ = nullptr;  // the model the commands were made on
  // A model of its own while the view has none attached.
  std::unique_ptr<scene::TScene> SpareScene_;
  std::unique_ptr<TCabinetModel> SpareModel_;
  std::unique_ptr<TCutListCommands> Commands_;
  TMaterialBook Book_;
  QAction* OneNailer_ = nullptr;
  QAction* TwoNailers_ = nullptr;
  QAction* OneCarcassRail_ = nullptr;
  QAction* TwoCarcassRails_ = nullptr;
  QAction* GlassThick_ = nullptr;
};

}  // namespace trevona
