#pragma once
// The message boxes the editors talk through. The signatures are those of
// TXiDialog, so XiDialog1 serves here directly (or through a one-line
// adapter); tests answer from a script.
#include <string>

namespace trevona {

class IMessageBoxes {
 public:
  virtual ~IMessageBoxes() = default;
  // Information box with an Ok button; true when the button was pressed.
  virtual bool ShowOkBox(const std::string& message) = 0;
  // Question box; true when the user answered Yes.
  virtual bool ShowYesNoBox(const std::string& message) = 0;
};

}  // namespace trevona
