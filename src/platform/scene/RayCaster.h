#pragma once
// Many picks on one unchanged scene: a sweep over a view's pixels and a
// single press go through the same cast.
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/scene/Scene.h"

namespace trevona::scene {

// Casts rays through a scene as it stands when the caster is made: each
// shown node's frame and world box are worked out once, so a subtree a ray
// passes clear of costs one box test. A cast finds what TScene::RayCast
// finds (RayCast is one cast of a caster). The scene must not change while
// a caster is in use.
class TRayCaster {
 public:
  explicit TRayCaster(const TScene& scene, const TNode* under = nullptr);
  std::optional<THit> Cast(const TVec3d& origin, const TVec3d& direction) const;

 private:
  struct TEntry {
    const TNode* Node = nullptr;
    TAffine Inverse;         // world to the node's own frame
    bool Testable = false;   // its own geometry can be hit
    bool Bounded = false;    // every hit on it lies in Own
    bool SubtreeBounded = true;
    TBox Own, Subtree;       // world boxes, a hair larger than the geometry
    std::size_t End = 0;     // one past the last entry of its subtree
  };
  void Add(const TNode& node, const TAffine& world);
  std::vector<TEntry> Entries_;  // depth first, in the order of a cast
};

}  // namespace trevona::scene
