#pragma once
// What the Project tab shares with the main window's other source files: its
// widgets, and the row of the Cabinet tab's Set page its part change takes.
#include <map>
#include <string>

class QComboBox;
class QGroupBox;
class QProgressBar;
class QLineEdit;
class QToolButton;

namespace trevona {

class TShadeComboBox;

// The grid row that stretches below the Set page's controls; the project's
// part change takes the row above it (6 rows of controls in all).
inline constexpr int kSetStretchRow = 6;

// The Project tab: lists, buttons, the customer and shop panels.
struct TProjectWidgets {
  TShadeComboBox* ProjectListing = nullptr;
  TShadeComboBox* CabinetList = nullptr;
  std::map<std::string, QToolButton*> Buttons;  // by object name
  QGroupBox* CustomerForm = nullptr;
  QGroupBox* ShopForm = nullptr;
  std::map<std::string, QLineEdit*> Edits;  // customer and shop edits, LaborCosts
  QProgressBar* ProgressBar = nullptr;
};

}  // namespace trevona
