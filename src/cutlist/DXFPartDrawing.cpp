/*
 * Passes the part emitters' drawing calls to the DXF writer and its form. OpenPartFile copies the
 * current part's sizes from the wood into Dims and points the writer at them before the file
 * opens. SetFileHoles and EndPartFile work as a pair: hole positions changed for one part go back
 * to the writer's own values once that part's file ends.
 */
#include "cutlist/DXFPartDrawing.h"

#include "cutlist/Wood.h"
#include "model/CabinetScene.h"

namespace trevona {

void TDXFPartDrawing::OpenPartFile(const std::string& name, const std::string& kind) {
  // Dims is refreshed at each open, so the file takes the part now in the wood.
  Dims.Width = Wood_.Width;
  Dims.Length = Wood_.Length;
  Dims.Depth = Wood_.Depth;
  Dims.TextStock = Wood_.TextStock;
  Dims.FileCount = Wood_.FileCount;
  Dxf_.WoodDims = &Dims;
  Dxf_.OpenPartFile(name, kind);
}

void TDXFPartDrawing::Mill(TMillRoutine routine, const TEmitContext& context) {
  const scene::TCube* rail = context.Scene.BRail;
  // A scene without a bottom rail cube gives a width of 0.
  Form_.BottomRailWidth = rail ? rail->CubeWidth : 0.0;
  Form_.Positions = context.Milling;  // the run's positions; none: no carried part
  Form_.Mill(routine);
}

void TDXFPartDrawing::DrawOutlineOf(TOutlineKind kind) {
  switch (kind) {
    case TOutlineKind::Plain: Form_.DrawOutline(); break;
    case TOutlineKind::Top: Form_.DrawTopOutline(); break;
    case TOutlineKind::Corner: Form_.DrawCornerOutline(); break;
    case TOutlineKind::NotchedDivider: Form_.DrawNotchedDividerOutline(); break;
    case TOutlineKind::LeftSide: Form_.OutlineLeftSide(); break;
    case TOutlineKind::RightSide: Form_.OutlineRightSide(); break;
    case TOutlineKind::ToekickA: Form_.OutlineToekickA(); break;
  }
}

void TDXFPartDrawing::SetFileHoles(double front, double back) {
  // Only the first call since the last end saves the writer's values, so repeated calls still
  // restore the originals.
  if (!HolesKept_) {
    KeptFront_ = Dxf_.HoleFront;
    KeptBack_ = Dxf_.HoleBack;
    HolesKept_ = true;
  }
  Dxf_.HoleFront = front;
  Dxf_.HoleBack = back;
}

void TDXFPartDrawing::EndPartFile() {
  Dxf_.WriteEndSec();
  Dxf_.WriteEof();
  // The saved values are put back only after the end records are written.
  if (HolesKept_) {
    Dxf_.HoleFront = KeptFront_;
    Dxf_.HoleBack = KeptBack_;
    HolesKept_ = false;
  }
}

}  // namespace trevona
