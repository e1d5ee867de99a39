#pragma once
// The project lists on the cut-list engine of the main window: Wood1's part
// table and estimate, and DXF1's part files while a DXF run has output on.
// Each cabinet of a run is built in a model of the engine's own and emitted
// by cut-list commands on that model: the editor's cabinet and model, and
// the single cabinet's commands, are not the run's.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/CabinetModel.h"

#include "projects/ProjectCutList.h"

namespace trevona {

class TCutListCommands;
class TWood;
class TCut;
class TDXF;
class IPartDrawing;

class TProjectCutEngine : public IProjectCutEngine {
 public:
  // Without `dxf` and a Drawing the runs write no part files.
  TProjectCutEngine(TCutListCommands& commands, TWood& wood, TCut& cut, TDXF* dxf = nullptr);
  ~TProjectCutEngine() override;

  IPartDrawing* Drawing = nullptr;  // the part files on `dxf`

  void ClearRun() override;
  const TCabinetRecord& TakeCabinet(const TCabinetRecord& cabinet) override;
  void MadeFrom(TSourceCheck project) override;
  void SetCabinet(int fileCount, int waste, const std::string& fileName) override;
  void ClearMillingPositions() override;
  bool CheckDrawerFaces() override;
  bool CheckDrawerBoxes() override;
  bool MakesDoors(const TCabinetRecord& cabinet) override;
  void EmitGroupParts(const TCutGroupFlags& groups) override;
  std::vector<std::string> MillingReports() override;
  void MergeParts() override;
  bool CheckProjectSizes() override;
  void SortParts() override;
  const std::vector<TProjectPartRow>& PartTable() const override;
  std::vector<std::string> ListStock() override;
  std::vector<TProjectGroupedLine> GroupParts() override;
  std::vector<std::string> MaterialsReport() override;
  std::vector<std::string> DrawerGroupNames(TDrawerGroups kind) override;
  void SetCompression(bool on) override { Compression_ = on; }
  double MaterialsTotal() override;

  void SetDxfEnable(bool on) override;
  void ClearDxfOutput() override;
  std::string StartDxfRun() override;
  void EndDxfRun() override;
  std::string EndDxfRunAndTakeProblems() override;
  void SetDxfProject(const std::string& name) override;
  int NestPathCount() const override;
  int PartFileCount() const override;
  int WrittenPartFileCount() const override;
  void SetDefaultSheet(double width, double length) override;

 private:
  // The lines `write` appends to the report list, taken out of it again.
  std::vector<std::string> Capture(const std::function<void()>& write);

  // The single cabinet's commands: what a run shares with them (the
  // material lists and book, the estimate's words, the options).
  TCutListCommands& Commands_;
  // The model each cabinet of a run is built in, and the commands on it.
  TOwnCabinetModel Own_;
  std::unique_ptr<TCutListCommands> Cabinet_;
  TWood& Wood_;
  TCut& Cut_;
  TDXF* Dxf_;
  bool Compression_ = true;
  bool DxfOn_ = false;
  mutable bool RowsStale_ = true;
  mutable std::vector<TProjectPartRow> Rows_;
};

}  // namespace trevona
