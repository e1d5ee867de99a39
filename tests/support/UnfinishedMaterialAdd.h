#pragma once
// A data folder as a start finds it after a material Add was killed once
// its commit record was in place, before any of its four lists was, with a
// folder put at WoodO.inf meanwhile: no start can finish the change, and
// every later write of the material lists is refused until one does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace trevona::test {

struct TUnfinishedMaterialAdd {
  // The four lists of the change, in the order the commit record names them.
  static inline const std::vector<std::string> Group = {"WoodM.inf", "WoodP.inf", "WoodO.inf", "Frac.inf"};
  // Each list as the change makes it: the folder's own with "Walnut-7/8",
  // its price, kind and thickness added at its end.
  std::vector<std::vector<std::string>> Changed;

  explicit TUnfinishedMaterialAdd(const std::filesystem::path& data) {
    namespace fs = std::filesystem;
    const std::vector<std::string> added = {"Walnut-7/8", "9.5", "Walnut", "0.875"};
    std::vector<std::string> record{"Trevona replacement"};
    for (std::size_t i = 0; i < Group.size(); ++i) {
      auto lines = ReadTextList(data / Group[i]);
      if (!lines) {
        ADD_FAILURE() << "the data folder has no readable " << Group[i];
        lines.emplace();
      }
      lines->push_back(added[i]);
      Changed.push_back(*lines);
      const std::string tmp = Group[i] + ".tmp" + std::to_string(7001 + i);
      EXPECT_TRUE(WriteTextList(data / tmp, *lines)) << tmp;
      record.push_back(tmp);
      record.push_back(Group[i]);
    }
    EXPECT_TRUE(WriteTextList(data / "MaterialLists.replacing", record));
    fs::remove(data / "WoodO.inf");
    fs::create_directory(data / "WoodO.inf");
  }
};

}  // namespace trevona::test
