#pragma once
// The message boxes the editors talk through. The window layer answers with
// the program's skinned boxes; tests answer from a script.
#include <string_view>

namespace trevona {

class IMessageBoxes {
 public:
  virtual ~IMessageBoxes() = default;
  // Information box with an Ok button.
  virtual void ShowOkBox(std::string_view text) = 0;
  // Question box; true when the user answered Yes.
  virtual bool ShowYesNoBox(std::string_view text) = 0;
};

}  // namespace trevona
