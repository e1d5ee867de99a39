#pragma once
// The DXF export runs: five commands for one part group of the working
// cabinet and five for every cabinet of the open project. A command sets
// DXF1 and the run flags and arms its clock; the clock's step writes the
// part files and the parts list; the nesting is the step after that.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cutlist/CutListDriver.h"

namespace trevona {

class TCabinetSession;
class TCutListCommands;
class TDXF;
class TDXFForm;
class TDXFPartDrawing;
class IPartDrawing;
class TProjectCalculation;
class TWood;
class TXiDialog;

enum class TDxfSingleKind { Full, FaceFrame, Body, Drawers, Doors };
enum class TDxfProjectKind { AllCabinets, AllFaces, AllBodies, AllDoors, AllDrawers };

struct TDxfSingleRow {
  TDxfSingleKind Kind;
  std::string_view Caption, Action, Clock;
  bool MillingReports;  // appended to the list after the parts
  bool Asks;            // the processing question before the nesting
};
const std::vector<TDxfSingleRow>& DxfSingleCommands();

struct TDxfProjectRow {
  TDxfProjectKind Kind;
  std::string_view Caption, Action;
  TCutGroupFlags Groups;
};
const std::vector<TDxfProjectRow>& DxfProjectCommands();

extern const char* const kDxfProcessingQuestion;
// What a DXF run that wrote no part file tells, in place of the nesting.
extern const char* const kDxfNothingWrittenCabinet;

class TDxfRuns {
 public:
  TDxfRuns(TCutListCommands& commands, TDXF& dxf, TDXFForm& form, TWood& wood, TProjectCalculation& projectLists,
           TXiDialog& dialog, TCabinetSession& session);
  ~TDxfRuns();

  // What the emitters draw on while a run has output on.
  IPartDrawing& Drawing();

  std::function<void(TDxfSingleKind)> ArmSingleClock;
  std::function<void()> ArmNestClock;
  std::function<void()> CloseNestForm;
  std::function<void()> ShowProjectTab;
  std::function<std::string()> SavedCabinetName;  // the cabinet save dialog's file name
  int ProgressMax = 0, ProgressPosition = 0;

  void SingleCommand(TDxfSingleKind kind);
  void SingleClockTimer(TDxfSingleKind kind);
  void ProjectCommand(TDxfProjectKind kind);
  // "DXF Text Enable": the check mark after the click.
  void DxfTextEnableExecute(bool checked);

 private:
  TCutListCommands& Commands_;
  TDXF& Dxf_;
  TProjectCalculation& ProjectLists_;
  TXiDialog& XiDialog1_;
  TCabinetSession& Session_;
  std::unique_ptr<TDXFPartDrawing> Drawing_;
};

}  // namespace trevona
