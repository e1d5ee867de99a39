#pragma once
// The model builders and the 3D view routines. A plain class, never shown.
#include <functional>

#include "model/CabinetModel.h"

namespace trevona {
class TControl3DForm {
 public:
  TControl3DForm() = default;

  // The model that RebuildCabinetModel rebuilds; attached once the view's
  // scene exists (not owned).
  void AttachModel(TCabinetModel* model) { Model_ = model; }
  TCabinetModel* Model() const { return Model_; }
  // The attached model itself, for a part that attaches its own for a while
  // and then puts back the one that was there.
  TCabinetModel*& ModelSlot() { return Model_; }

  // Turns the current cabinet record into the 3D model (after every edit).
  void RebuildCabinetModel() {
    if (Model_) Model_->Rebuild();
    if (ModelChanged) ModelChanged();
  }

  // Runs after every rebuild: the main window redraws its 3D view.
  std::function<void()> ModelChanged;

 private:
  TCabinetModel* Model_ = nullptr;
};
}  // namespace trevona
