#include "cutlist/DXFPartDrawing.h"

#include "cutlist/Wood.h"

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

}  // namespace trevona
