#pragma once
// The model builders and the 3D view routines. A plain class, never shown.
#include <functional>

#include "model/CabinetRebuild.h"

namespace trevona {
class TControl3DForm {
 public:
  TControl3DForm() = default;

  // The rebuild that RebuildCabinetModel runs; wired once the cabinet scene
  // exists (not owned).
  void AttachRebuild(TCabinetRebuild* rebuild) { Rebuild_ = rebuild; }
  TCabinetRebuild* Rebuild() const { return Rebuild_; }

  // Turns the current cabinet record into the 3D model (after every edit).
  void RebuildCabinetModel() {
    if (Rebuild_) Rebuild_->Run();
    if (ModelChanged) ModelChanged();
  }

  // Runs after every rebuild: the main window redraws its 3D view.
  std::function<void()> ModelChanged;

 private:
  TCabinetRebuild* Rebuild_ = nullptr;
};
}  // namespace trevona
