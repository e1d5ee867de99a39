#pragma once
// The main window's cut-list commands and what they work on.
#include <QAction>
#include <memory>

#include "cutlist/CutListCommands.h"
#include "model/CabinetModel.h"
#include "platform/scene/Scene.h"

namespace trevona {

struct TCutListUi {
  TCabinetModel* Model = nullptr;  // the model the commands were made on
  // A model of its own while the view has none attached.
  std::unique_ptr<scene::TScene> SpareScene;
  std::unique_ptr<TCabinetModel> SpareModel;
  std::unique_ptr<TCutListCommands> Commands;
  TMaterialBook Book;
  QAction* OneNailer = nullptr;
  QAction* TwoNailers = nullptr;
  QAction* OneCarcassRail = nullptr;
  QAction* TwoCarcassRails = nullptr;
  QAction* GlassThick = nullptr;
};

}  // namespace trevona
