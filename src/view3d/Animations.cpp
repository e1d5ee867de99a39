/*
 * Steps the explode and drawer animations one cadencer tick at a time by moving scene nodes of the
 * attached cabinet scene. StepExplode records where every moved node stands before the first
 * outward step (TakeAssembled). Move then shifts each part by a fraction of the current offset.
 * When the collapse reaches zero, RestoreAssembled puts the recorded positions back. StepDrawers
 * slides the drawer slider and the six pull-out doors together. TDrawerAnimationView maps door
 * names such as "Door5B" to the scene's door groups for the rebuild.
 */
#include "view3d/Animations.h"

namespace trevona {

namespace {
constexpr double kExplodeStep = 0.25, kExplodeEnd = 10, kDrawerStep = 0.2;

void Add(scene::TNode* n, int axis, double delta) { n->SetPosition(axis, double(n->Position[axis]) + delta); }

// Door5A, Door6A, Door5B, Door6B, Door5C, Door6C: the doors over the pull-outs.
std::array<scene::TGroup*, 6> PullOutDoors(const TCabinetScene& c) {
  // The order is Door5A, Door6A, Door5B, Door6B, Door5C, Door6C, with the area in the outer loop.
  std::array<scene::TGroup*, 6> doors{};
  int i = 0;
  for (TArea a : {AreaA, AreaB, AreaC})
    for (int n : {5, 6}) doors[std::size_t(i++)] = c.Door[std::size_t(DoorIndex(n, a))];
  return doors;
}
}  // namespace

std::vector<scene::TNode*> TViewAnimations::Moved() const {
  const TCabinetScene& c = *Cab_;
  return {c.FaceSlider, c.CBackA,  c.CBackB, c.NailerA,    c.NailerB,    c.RSide,      c.RSleepA, c.RaiseRSide,
          c.RaiseBackA, c.RaiseBackB, c.LSide, c.RaiseLSide, c.LSleepA, c.CTop,       c.CXTop,   c.CBott,
          c.CXBott,     c.Base,    c.ToeKickA, c.RSleep,   c.LSleep,     c.TKickA};
}

void TViewAnimations::TakeAssembled() {
  Assembled_.clear();
  for (scene::TNode* n : Moved()) Assembled_.emplace_back(n, n->Position);
}

void TViewAnimations::RestoreAssembled() {
  for (auto& [node, position] : Assembled_) node->Position = position;
  Assembled_.clear();
}

// sign +1 takes the parts out by e, -1 brings them back by e.
void TViewAnimations::Move(double e, int sign, bool corner45, bool detached) {
  const TCabinetScene& c = *Cab_;
  // Add accumulates, so a part's total shift is the sum of every step's fraction. For example,
  // outward steps apply offsets 0, 0.25, …, 9.75 and inward steps apply the same values in
  // reverse, so the sums cancel.
  const double s = sign, e8 = s * e / 8, e12 = s * e / 12, e28 = s * e / 28;
  c.FaceSlider->SetPosition(0, e);
  Add(c.CBackA, 0, -e8);
  Add(c.CBackB, 2, e8);
  Add(c.NailerA, 0, -e8);
  Add(c.NailerB, 0, -e8);
  Add(c.RSide, 2, -e8);
  Add(c.RSleepA, 2, -e8);
  c.RaiseRSide->SetPosition(2, -e);
  c.RaiseBackA->SetPosition(0, -e);
  c.RaiseBackB->SetPosition(2, e);
  const int across = corner45 ? 0 : 2;
  Add(c.LSide, across, e8);
  c.RaiseLSide->SetPosition(across, e);
  Add(c.LSleepA, across, e8);
  Add(c.CTop, 1, e12);
  Add(c.CXTop, 1, e12);
  Add(c.CBott, 1, -e28);
  Add(c.CXBott, 1, -e28);
  if (detached) {
    c.Base->SetPosition(1, -e);
    c.ToeKickA->SetPosition(1, -e);
  } else {
    Add(c.RSleep, 2, -e8);
    Add(c.LSleep, across, e8);
    Add(c.TKickA, 1, -e12);
  }
}

bool TViewAnimations::StepExplode(double& offset, bool exploding, bool corner45, bool detached) {
  // With no scene attached, the step reports an end so the cadencer stops.
  if (!Cab_) return true;
  if (exploding) {
    if (offset >= kExplodeEnd) return true;
    // The snapshot is taken only on the first outward step, at offset 0, so later steps cannot
    // overwrite the assembled positions.
    if (offset <= 0) {
      offset = 0;
      TakeAssembled();
    }
    Move(offset, +1, corner45, detached);
    offset += kExplodeStep;
    return offset >= kExplodeEnd;
  }
  if (offset <= 0) {
    // Nothing left to bring back (a rebuild put the model together).
    offset = 0;
    return true;
  }
  // Decrementing before Move reuses the offset the matching outward step applied before its
  // increment.
  offset -= kExplodeStep;
  Move(offset, -1, corner45, detached);
  if (offset > 0) return false;
  // The steps are symmetric, but single-precision sums of thirds and
  // twenty-eighths need not land on the stored value again.
  offset = 0;
  RestoreAssembled();
  return true;
}

bool TViewAnimations::StepDrawers(bool open, double drawerDepth) {
  if (!Cab_) return true;
  const TCabinetScene& c = *Cab_;
  const double delta = open ? kDrawerStep : -kDrawerStep;
  Add(c.DrawerSlider, 0, delta);
  const auto doors = PullOutDoors(c);
  for (scene::TGroup* d : doors) Add(d, 0, delta);
  // The negated test also catches a NaN position. Once closed, the pull-out doors snap to Door1A's
  // x.
  if (!(c.DrawerSlider->Position.x > 0)) {
    c.DrawerSlider->Position.x = 0;
    const float rest = c.Door[std::size_t(DoorIndex(1, AreaA))]->Position.x;
    for (scene::TGroup* d : doors) d->Position.x = rest;
    return true;
  }
  // For example, with a drawer depth of 20, opening stops on the first step that takes the slider
  // beyond x = 10. Closing keeps returning false until the snap above.
  return open && double(c.DrawerSlider->Position.x) > drawerDepth / 2;
}

scene::TGroup* TDrawerAnimationView::Door(std::string_view door) const {
  // The seven doors the closing step names; anything else is no door of it.
  if (door.size() != 6 || door.substr(0, 4) != "Door") return nullptr;
  // For example, "Door5B" gives n = 5 and area index 1 ('B' - 'A').
  const int n = door[4] - '0';
  const char s = door[5];
  if ((n != 1 && n != 5 && n != 6) || s < 'A' || s > 'C') return nullptr;
  return Cab_.Door[std::size_t(DoorIndex(n, TArea(s - 'A')))];
}

float TDrawerAnimationView::DoorX(std::string_view door) const {
  scene::TGroup* d = Door(door);
  return d ? d->Position.x : 0.0f;
}

void TDrawerAnimationView::SetDoorX(std::string_view door, float x) {
  if (scene::TGroup* d = Door(door)) d->Position.x = x;
}

}  // namespace trevona
