#pragma once
// The part emitters' drawing on the DXF writer: each emitted part becomes a
// part file with its outline, machining and label, and a parts-list line.
// With DXF output off the writer writes nothing.
#include "cnc/DXF.h"
#include "cnc/DXFForm.h"
#include "cutlist/PartEmitter.h"

namespace trevona {

class TDXFPartDrawing : public IPartDrawing {
 public:
  // `form` draws from `Dims` (attach it so); `wood` holds the current part.
  TDXFPartDrawing(TDXF& dxf, TDXFForm& form, const TWood& wood) : Dxf_(dxf), Form_(form), Wood_(wood) {}

  TWoodDims Dims;  // the current part as the writer and the drawings read it

  void SetFolder(const std::string& dxfOut) override { Dxf_.DXFOut = dxfOut; }
  bool TextEnabled() const override { return Dxf_.EnableText; }
  void SetTextEnabled(bool on) override { Dxf_.EnableText = on; }
  void SetFlip(bool on) override { Dxf_.Flip = on; }
  void SetOutlineStep(double depth, double length) override { Form_.OutlineStep = {depth, length}; }
  void SetOutlineEndStep(double depth, double length) override { Form_.OutlineEndStep = {depth, length}; }
  void SetPartName(const std::string& name) override { Form_.BeginPart(name); }
  void OpenPartFile(const std::string& name, const std::string& kind) override;
  void DrawOutline() override { Form_.DrawOutline(); }
  void Mill(TMillRoutine routine, const TEmitContext& context) override;
  void DrawOutlineOf(TOutlineKind kind) override;
  void SetFileHoles(double front, double back) override;
  void SetDividerNotchMode(int mode) override { Form_.DividerNotchMode = static_cast<std::uint8_t>(mode); }
  void SetDrawerDividerSection(int section) override { Form_.DrawerDividerSection = section; }
  void WriteText(const std::array<std::string, 9>& a) override {
    Dxf_.WriteText(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
  }
  TDXFForm* Form() override { return &Form_; }
  void EndPartFile() override;
  void EndRun() override { Dxf_.FlushList(); }

 private:
  TDXF& Dxf_;
  TDXFForm& Form_;
  const TWood& Wood_;
  bool HolesKept_ = false;
  double KeptFront_ = 0, KeptBack_ = 0;
};

}  // namespace trevona
