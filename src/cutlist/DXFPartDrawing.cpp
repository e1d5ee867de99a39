#include "cutlist/DXFPartDrawing.h"

#include "cutlist/Wood.h"
#include "model/CabinetScene.h"

namespace trevona {

void TDXFPartDrawing::OpenPartFile(const std::string& name, const std::string& kind) {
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
  Form_.BottomRailWidth = rail ? rail->CubeWidth : 0.0;
  Form_.Positions = context.Milling;  // the run's positions; none: no carried part
  Form_.Mill(routine);
}

}  // namespace trevona
