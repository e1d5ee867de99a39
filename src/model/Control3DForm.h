#pragma once
// The model builders and the 3D view routines. A plain class, never shown.
namespace trevona {
class TControl3DForm {
 public:
  TControl3DForm() = default;
};
}  // namespace trevona
