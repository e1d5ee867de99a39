#pragma once
// The material pages of the Cabinet tab: the Selection Editor with prices and
// thicknesses ("Material"), the special sheet list ("Size"), the build choices
// ("Build"), the grain, and the material of each part category ("Set" tab of
// MillingPartsSet). TWoodForm does the work on its mirror of these controls;
// a handler copies the user's choices in, runs it, and shows what it left.
#include <QObject>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;

namespace trevona {

class IPageHost;

class TMaterialPages : public QObject {
 public:
  explicit TMaterialPages(IPageHost& host);
  ~TMaterialPages() override;

  // TWoodForm's controls shown in the widgets, and the widgets' choices
  // copied into them.
  void Show();
  void ReadControls();
  // The lengths of the pages in the unit mode now in force.
  void UnitModeChanged();
  // The Material, Size and Build pages beside the dimension editor
  // ("AdvPageControl4"), and the Size and Build pages among them.
  QTabWidget* SidePages() const { return W_.AdvPageControl4; }
  QWidget* SizePage() const { return W_.SizeSettings; }
  QWidget* BuildPage() const { return W_.BuildSettings; }

 private:
  struct TMaterialWidgets {
    QTabWidget* AdvPageControl4 = nullptr;
    QWidget* SizeSettings = nullptr;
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

  IPageHost& Host_;
  TMaterialWidgets W_;
};

}  // namespace trevona
