#pragma once
// Reading the entities of a DXF file in place: the nesting copies the part
// files through it, the sheet drawing draws the nested sheets through it,
// and the tests read the written files back through it.
#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace trevona {

// One group of an entity: its code, spaces and tabs around it dropped, and
// its value line as written. Both are views into the bytes read.
struct TDxfGroup {
  std::string_view Code, Value;
};

// One entity: its type (the value of its "0" group) and the groups after it.
struct TDxfEntity {
  std::string_view Type;
  const std::vector<TDxfGroup>& Groups;

  // The value of the first group of `code`; empty when there is none.
  std::string_view Get(std::string_view code) const {
    for (const TDxfGroup& g : Groups)
      if (g.Code == code) return g.Value;
    return {};
  }
  // The value of the last group of `code`; empty when there is none.
  std::string_view Last(std::string_view code) const {
    for (auto g = Groups.rbegin(); g != Groups.rend(); ++g)
      if (g->Code == code) return g->Value;
    return {};
  }
};

// Calls `each(const TDxfEntity&)` for every entity of `bytes` in file order,
// up to the end of file ("0", "EOF") or the end of the bytes; true when the
// end of file was reached. Lines are split as SplitLines splits them and
// read two by two, code and value; groups before the first entity belong to
// none. `scratch` holds the groups of the entity at hand, so a caller
// reading many files keeps one: a run nests thousands of parts, and holding
// each one's entities apart would cost more than the copying.
template <class Each>
bool ForEachDxfEntity(std::string_view bytes, std::vector<TDxfGroup>& scratch, Each each) {
  std::string_view type, codeLine, value;
  bool inEntity = false;
  scratch.clear();
  while (NextLine(bytes, codeLine) && NextLine(bytes, value)) {
    const std::string_view code = Trim(codeLine);
    if (code == "0") {
      if (inEntity) each(TDxfEntity{type, scratch});
      scratch.clear();
      if (value == "EOF") return true;
      type = value;
      inEntity = true;
    } else if (inEntity) {
      scratch.push_back({code, value});
    }
  }
  if (inEntity) each(TDxfEntity{type, scratch});
  return false;
}

}  // namespace trevona
