#pragma once
// The material lists and the per-wood build records. A plain class: it groups
// the routines and data of the material area and is never shown.
namespace trevona {
class TWoodForm {
 public:
  TWoodForm() = default;
};
}  // namespace trevona
