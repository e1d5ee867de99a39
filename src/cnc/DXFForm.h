#pragma once
// The CNC part drawings. A plain class, never shown.
namespace trevona {
class TDXFForm {
 public:
  TDXFForm() = default;
};
}  // namespace trevona
