/*
 * Looks each procedure up by name in the carcass table, then the base table, and either runs it at
 * once or binds it into the rebuild slot of that name.
 */
#include "model/BoxBuilder.h"

#include "model/CabinetRebuild.h"

namespace trevona {

bool RunBoxProcedure(TBoxBuild& build, std::string_view name) {
  auto run = [&](const auto& table) {
    for (const TBoxProcedure& p : table)
      if (p.Name == name) {
        p.Run(build, p.Member);
        return true;
      }
    return false;
  };
  return run(kCarcassProcedures) || run(kBaseProcedures);
}

bool PlugBoxProcedures(TCabinetRebuild& rebuild, TBoxBuild& build) {
  bool all = true;
  auto plug = [&](const auto& table) {
    for (const TBoxProcedure& p : table)
      all = rebuild.Plug(p.Name, [&build, run = p.Run, member = p.Member] { run(build, member); }) && all;
  };
  plug(kCarcassProcedures);
  plug(kBaseProcedures);
  return all;
}

}  // namespace trevona
