#pragma once
// The room designer's routines. A plain class, never shown.
namespace trevona {
class TCabForm {
 public:
  TCabForm() = default;
};
}  // namespace trevona
