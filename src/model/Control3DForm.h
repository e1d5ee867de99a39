#pragma once
// The model builders and the 3D view routines. A plain class, never shown.
#include "model/CabinetModel.h"

namespace trevona {
class TControl3DForm {
 public:
  TControl3DForm() = default;

  // The model that RebuildCabinetModel rebuilds; attached once the view's
  // scene exists (not owned).
  void AttachModel(TCabinetModel* model) { Model_ = model; }
  TCabinetModel* Model() const { return Model_; }

  // Turns the current cabinet record into the 3D model (after every edit).
  void RebuildCabinetModel() {
    if (Model_) Model_->Rebuild();
  }

 private:
  TCabinetModel* Model_ = nullptr;
};
}  // namespace trevona
