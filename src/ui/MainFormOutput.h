#pragma once
// What the main window's output commands work on (MainFormOutput.cpp).
#include <memory>

#include "projects/ProjectCutEngine.h"
#include "projects/ProjectDxfRuns.h"
#include "projects/ProjectPrinting.h"
#include "projects/ProjectQuote.h"

namespace trevona {

struct TProjectOutputUi {
  TCutListCommands* Commands = nullptr;  // what the engine and the runs were made on
  std::unique_ptr<TProjectCutEngine> Engine;
  std::unique_ptr<TDxfRuns> Dxf;
  std::unique_ptr<TProjectQuote> Quote;
  std::unique_ptr<TPrintCommands> Print;
};

}  // namespace trevona
