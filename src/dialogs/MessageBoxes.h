#pragma once
// The message boxes the editors talk through. TXiDialog implements it, so
// XiDialog1 serves here directly; tests answer from a script.
#include <string>

namespace trevona {

class IMessageBoxes {
 public:
  virtual ~IMessageBoxes() = default;
  // Information box with an Ok button; true when the button was pressed.
  virtual bool ShowOkBox(const std::string& message) = 0;
  // Question box; true when the user answered Yes.
  virtual bool ShowYesNoBox(const std::string& message) = 0;
  // Error box: the operation stops. True when the box was cancelled.
  virtual bool ShowErrorBox(const std::string& message) = 0;
  // Warning box: the operation goes on. True when the box was cancelled.
  virtual bool ShowWarningBox(const std::string& message) = 0;
};

}  // namespace trevona
