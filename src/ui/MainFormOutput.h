#pragma once
// What the main window's output commands work on (MainFormOutput.cpp).
#include <memory>

#include "projects/OutputPipeline.h"
#include "projects/ProjectCutEngine.h"
#include "projects/ProjectDxfRuns.h"
#include "projects/ProjectPrinting.h"
#include "projects/ProjectQuote.h"

namespace trevona {

struct TProjectOutputUi {
  TCutListCommands* Commands = nullptr;  // what the pipeline was made on
  std::unique_ptr<TOutputPipeline> Pipeline;
  std::unique_ptr<TProjectQuote> Quote;
  std::unique_ptr<TPrintCommands> Print;
};

}  // namespace trevona
