#pragma once
// The cut-list commands of the main window, without the window: each single
// cabinet list runs its builder with DXF output off and shows the viewer;
// the export, the nailer and carcass-rail cuts and the glass thickness.
#include <functional>
#include <memory>
#include <string>

#include "cnc/MillingPositions.h"
#include "cutlist/CutListReport.h"

namespace trevona {

class TCut;
class TWoodForm;

enum class TCutListKind { Full, FaceFrame, Carcass, Drawers, Doors, DoorSizes };

// What a list of the kind is called when it is printed ("Door list"): the
// print of it is named so, with its cabinet.
const char* CutListPrintName(TCutListKind kind);

class TCutListCommands {
 public:
  TCutListCommands(const TCutListCommands&) = delete;
  TCutListCommands& operator=(const TCutListCommands&) = delete;
  TCutListCommands(TWood& wood, TCut& cut, TFraction& fraction, const TCabinetRecord& cabinet, const TCabinetLayout& layout,
                   const TCabinetScene& scene);

  TCutListOptions Options;
  TCutGroupFlags Flags;
  TEmitContext Context;
  TCutListDriver Driver;
  TCutListReport Report;
  TCutListBuilder Builder;
  // Dado and slide positions of the last run; the panels of a run read what
  // its drawer sides and shelves wrote.
  TMillingPositions Milling;

  // The run's hooks. The constructor sets the first two, to the reset of
  // the milling positions and the milling reports of the last run; the
  // window sets the model rebuild and the progress bar. An empty hook is
  // skipped.
  std::function<void()> ClearMillingPositions;  // then the slide positions
  std::function<void()> MillingReports;         // appended to the full list
  std::function<void()> RebuildModel;
  std::function<void(int)> ProgressPosition;
  // The switches and the glass panel change the cabinet the list is of,
  // which its owner writes (the editor's session); without them they
  // change nothing.
  std::function<void(int byte, bool on)> SetMillingByte;
  std::function<void(const std::string& kind, double thickness)> SetGlassPanel;

  // The mid-member counts of the doors, from the cabinet as rebuilt: the
  // rebuild calls it after the part-thickness pass.
  void CalcDoorMidCounts();

  // The material lists the estimate prices against; a run keeps them as
  // they were, and its lists say so when they are changed since. None: a
  // run's lists are asked about their cabinet only.
  const TWoodForm* MaterialLists = nullptr;
  // Where a run's list finds its cabinet once the editor holds another;
  // unset: it is asked about the editor's cabinet only.
  TCabinetPlaces Places;

  // "Full Cutlist", "Face Frame", "Cabinet Body", "Drawers", "Doors", "Door Sizes".
  void RunSingleCabinet(TCutListKind kind);
  // What a run of the working cabinet is made from: the cabinet as it
  // stands (its Parts()) and the material lists.
  TListSourcePtr CabinetRunSource() const;
  // What a run of more than the working cabinet is made from: what `of`
  // answers for (the project: its Parts()) and the material lists.
  TListSourcePtr RunSource(TSourceCheck of) const;
  // The report list holds the list the last run wrote from the rows: it is
  // asked about as they are.
  void ListOfLastRun();
  // What "Export Cutlist To File" tells the user. Rows made before what they
  // were made from was changed are not exported.
  std::string ExportCutList();

  // The nailer and carcass-rail pairs: true when "One ..." carries the mark
  // afterwards. `oneChecked`: the mark of "One ..." before the click.
  bool NailerCut1(bool oneChecked);
  bool NailerCut2(bool twoChecked);
  bool CarcassCut1(bool oneChecked);
  bool CarcassCut2(bool twoChecked);

  // "Glass Panel: 3/16" with the material selected in the material list:
  // the new caption, or empty after telling the user why nothing changed.
  std::string GlassThick(const std::string& kind, const std::string& thicknessText, double thickness,
                         const std::function<void(const std::string&)>& tell);

 private:
  bool SetCut(int byte, bool one);
  TCut& Cut_;
  TWood& Wood_;
  const TCabinetRecord& Cabinet_;
};

}  // namespace trevona
