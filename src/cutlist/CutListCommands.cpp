#include "cutlist/CutListCommands.h"

#include <memory>

#include "cabinet/CabinetRecord.h"
#include "cutlist/Cut.h"
#include "cutlist/DoorParts.h"
#include "cutlist/MillingReports.h"
#include "cutlist/Wood.h"

namespace trevona {

const char* CutListPrintName(TCutListKind kind) {
  switch (kind) {
    case TCutListKind::Full: break;
    case TCutListKind::FaceFrame: return "Face frame list";
    case TCutListKind::Carcass: return "Cabinet body list";
    case TCutListKind::Drawers: return "Drawer list";
    case TCutListKind::Doors: return "Door list";
    case TCutListKind::DoorSizes: return "Door sizes";
  }
  return "Cut list";
}

TCutListCommands::TCutListCommands(TWood& wood, TCut& cut, TFraction& fraction, const TCabinetRecord& cabinet,
                                   const TCabinetLayout& layout, const TCabinetScene& scene)
    : Context{wood, fraction, cabinet, layout, scene},
      Driver(Context, Flags),
      Report(cut, wood, fraction, cabinet),
      Builder(Driver, Report, cut, wood, cabinet, Options),
      Cut_(cut),
      Wood_(wood),
      Cabinet_(cabinet) {
  Context.Milling = &Milling;
  Context.SetStockSheetSize = [this] { Report.SetStockSheetSize(); };
  ClearMillingPositions = [this] {
    trevona::ClearMillingPositions(Milling);
    ClearSlidePositions(Milling);
  };
  CalcDoorMidCounts();
  // The reports follow a run of the list: what its room judgement left out
  // has no milling.
  MillingReports = [this, &fraction] { WriteMillingReports(Cut_, fraction, Cabinet_, Milling, &Driver.Unmade()); };
  Report.Unmade = &Driver.Unmade();
  Driver.RunSource = [this] { return CabinetRunSource(); };
  // A report written from the rows without saying what it was made from
  // is asked about as they are.
  cut.RowsSource = &wood.Source;
}

TListSourcePtr TCutListCommands::CabinetRunSource() const {
  TListSourcePtr parts = CabinetSource(Cabinet_, {}, Places);
  return MaterialLists ? WithCheck(parts, MaterialsCheck(*MaterialLists)) : parts;
}

TListSourcePtr TCutListCommands::RunSource(TSourceCheck of) const {
  auto parts = std::make_shared<const TListSource>(std::vector<TSourceCheck>{std::move(of)});
  return MaterialLists ? WithCheck(parts, MaterialsCheck(*MaterialLists)) : parts;
}

void TCutListCommands::ListOfLastRun() { Cut_.MadeFrom(Wood_.Source); }

void TCutListCommands::CalcDoorMidCounts() { trevona::CalcDoorMidCounts(Cabinet_, Context.DoorMidCounts); }

void TCutListCommands::RunSingleCabinet(TCutListKind kind) {
  Driver.ProjectListMode = 0;
  Report.ProjectListMode = 0;
  IPartDrawing* drawing = Context.Drawing;
  Context.Drawing = nullptr;  // a cut list writes no part files
  Context.Compression = Options.Compression;
  if (ClearMillingPositions) ClearMillingPositions();
  switch (kind) {
    case TCutListKind::Full: Builder.BuildFullCutList(); break;
    case TCutListKind::FaceFrame: Builder.BuildFaceFrameCutList(); break;
    case TCutListKind::Carcass: Builder.BuildCarcassCutList(); break;
    case TCutListKind::Drawers: Builder.BuildDrawerCutList(); break;
    case TCutListKind::Doors: Builder.BuildDoorCutList(); break;
    case TCutListKind::DoorSizes: Builder.BuildDoorSizeCutList(); break;
  }
  Context.Drawing = drawing;
  if (kind == TCutListKind::Full && MillingReports) MillingReports();
  if (kind == TCutListKind::DoorSizes && ProgressPosition) ProgressPosition(0);
  // The viewer may show this list again later, after the cabinet was edited.
  ListOfLastRun();
  Cut_.ShowViewer();
  if (ProgressPosition) ProgressPosition(0);
}

std::string TCutListCommands::ExportCutList() {
  // A file of old sizes looks like any other: it is not written at all. Nor
  // is one while the viewer calls its list old (a quote whose labour was
  // typed over since): the export says what the viewer says.
  if (Wood_.PartCount != 0) {
    std::string change = Cut_.ChangeSince();
    if (change.empty() && Wood_.Source) change = Wood_.Source->ChangeSince();
    if (!change.empty()) return OutdatedExportText(change);
  }
  return trevona::ExportCutList(Wood_);
}

bool TCutListCommands::SetCut(int byte, bool one) {
  if (SetMillingByte) SetMillingByte(byte, one);
  if (RebuildModel) RebuildModel();
  return one;
}

bool TCutListCommands::NailerCut1(bool oneChecked) { return SetCut(MillingSwitch::OneNailer, !oneChecked); }
bool TCutListCommands::NailerCut2(bool twoChecked) { return SetCut(MillingSwitch::OneNailer, twoChecked); }
bool TCutListCommands::CarcassCut1(bool oneChecked) { return SetCut(MillingSwitch::OneCarcassRail, !oneChecked); }
bool TCutListCommands::CarcassCut2(bool twoChecked) { return SetCut(MillingSwitch::OneCarcassRail, twoChecked); }

std::string TCutListCommands::GlassThick(const std::string& kind, const std::string& thicknessText, double thickness,
                                         const std::function<void(const std::string&)>& tell) {
  if (kind != "Glass") {
    if (tell) tell("Only glass can be entered here. Select desired glass thickness from material first.");
    return {};
  }
  if (SetGlassPanel) SetGlassPanel(kind, thickness);
  return kind + " Panel-" + thicknessText;
}

}  // namespace trevona
