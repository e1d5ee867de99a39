#pragma once
// Widgets of the Cabinet tab's interior tool buttons and of the material
// pages, shared by the main window's source files.
#include <map>
#include <string>

class QAction;
class QComboBox;
class QGroupBox;
class QProgressBar;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;

namespace trevona {

// The grid row that stretches below the Set page's controls; the project's
// part change takes the row above it (6 rows of controls in all).
inline constexpr int kSetStretchRow = 6;

struct TInteriorWidgets {
  std::map<std::string, QToolButton*> Buttons;  // by object name
  QAction* EmptyCabinet = nullptr;              // "Force Empty Cabinet"
  QLabel* MullionLabelText = nullptr;           // "Mullions:" / "Dividers:"
};

struct TMaterialWidgets {
  QTabWidget* AdvPageControl4 = nullptr;
  QWidget* BuildSettings = nullptr;
  QTabWidget* MillingPartsSet = nullptr;

  // "Material" tab.
  QComboBox* SelectionEditor = nullptr;
  QToolButton* SubString = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* PriceType = nullptr;
  QLabel* WoodKind = nullptr;
  QLabel* Thickness = nullptr;
  QLineEdit* EnterPrice = nullptr;
  QComboBox* WoodTexture = nullptr;
  QTimer* ChangeGrainClock = nullptr;

  // "Size" tab.
  QComboBox* SelectedSort = nullptr;
  QLabel* SelectedWidth = nullptr;
  QLabel* SelectedLength = nullptr;
  QLabel* WidthPanel = nullptr;
  QLabel* LengthPanel = nullptr;

  // "Build" tab.
  QComboBox* DrawerBuild = nullptr;
  QComboBox* DoorBuild = nullptr;
  QLabel* BuildBox = nullptr;
  QLabel* BuildFace = nullptr;

  // "Set" tab of MillingPartsSet.
  QComboBox* CabinetPartsSort = nullptr;
  QLabel* CabinetPartWood = nullptr;
  QLabel* CabinetPartThick = nullptr;
  QComboBox* Waste = nullptr;
};

// The Project tab: lists, buttons, the customer and shop panels.
struct TProjectWidgets {
  QComboBox* ProjectListing = nullptr;
  QComboBox* CabinetList = nullptr;
  std::map<std::string, QToolButton*> Buttons;  // by object name
  QGroupBox* CustomerForm = nullptr;
  QGroupBox* ShopForm = nullptr;
  std::map<std::string, QLineEdit*> Edits;  // customer and shop edits, LaborCosts
  QProgressBar* ProgressBar = nullptr;
};

}  // namespace trevona
