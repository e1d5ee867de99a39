#pragma once
// The current part as the cut list's measuring routine left it. The part
// table lives above this library and hands its current part over as this.
#include <cstdint>
#include <string>

namespace trevona {

struct TWoodDims {
  double Width = 0;
  double Length = 0;
  double Depth = 0;           // the part's thickness
  std::string TextStock;      // stock text, e.g. "Oak-3/4"
  std::int32_t FileCount = 0;  // 0-based cabinet number in the project
};

}  // namespace trevona
