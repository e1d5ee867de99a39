#pragma once
// The explode and drawer animations: one step per cadencer tick (20 ms),
// moving the objects of the cabinet scene through their handles.
#include <utility>
#include <vector>

#include "cabinet/InteriorEditor.h"
#include "model/CabinetScene.h"

namespace trevona {

class TViewAnimations {
 public:
  TViewAnimations() = default;
  explicit TViewAnimations(const TCabinetScene& cab) : Cab_(&cab) {}
  void Attach(const TCabinetScene& cab) {
    Cab_ = &cab;
    Assembled_.clear();
  }

  // Explode distance steps by 0.25 between 0 (assembled) and 10. `exploding`
  // is the explode button's state. Returns true when this step reached an
  // end (10 outward, 0 inward): the cadencer stops there. A collapse that
  // finds the offset not above 0 ends at once.
  bool StepExplode(double& offset, bool exploding, bool corner45, bool toekickDetached);

  // Drawers and the doors over the pull-outs slide 0.2 per step. Returns true
  // when the step reached an end: closed (snapped to 0, doors back to the
  // doors' depth) or, opening, past half the drawer depth.
  bool StepDrawers(bool open, double drawerDepth);

  // Puts every object the explode moves where it stood before the first
  // outward step; nothing when the model is not exploded.
  void RestoreAssembled();

 private:
  void Move(double e, int sign, bool corner45, bool detached);
  void TakeAssembled();
  std::vector<scene::TNode*> Moved() const;

  const TCabinetScene* Cab_ = nullptr;
  std::vector<std::pair<scene::TNode*, scene::TVec3f>> Assembled_;
};

// The drawer part of the rebuild's first step, on the scene's handles.
class TDrawerAnimationView : public IDrawerAnimation {
 public:
  TDrawerAnimationView(const TCabinetScene& cab, bool& drawerOpenDown, bool& openDrawerChecked)
      : Cab_(cab), Down_(drawerOpenDown), Checked_(openDrawerChecked) {}
  void SetDrawerSliderX(float x) override { Cab_.DrawerSlider->Position.x = x; }
  void SetDrawerOpenDown(bool down) override { Down_ = down; }
  void SetOpenDrawerChecked(bool checked) override { Checked_ = checked; }
  float DoorX(std::string_view door) const override;
  void SetDoorX(std::string_view door, float x) override;

 private:
  scene::TGroup* Door(std::string_view door) const;
  const TCabinetScene& Cab_;
  bool& Down_;
  bool& Checked_;
};

}  // namespace trevona
