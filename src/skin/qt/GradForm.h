#pragma once
// The skin designer: six sheets of red, green and blue bars for the face,
// shade, light, dark, text and border colours of one assignment kind, the
// brightness steps, the tab-colour and scheme lists, the scheme files and a
// preview. Every edit goes straight into the skin's current scheme.
#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QScrollBar;
class QStatusBar;
class QTabWidget;
class QAction;

namespace trevona {

class TXiGradient;
class TXiPanel;
class TXiGroupButton;

class TGradientForm : public QDialog {
  Q_OBJECT
 public:
  explicit TGradientForm(TXiGradient& skin, QWidget* parent = nullptr);

  // What the window does each time it opens (before it is shown).
  void FormShow();
  void LoadLists();
  void LoadBars();
  void RefreshPreview();

  // The assignment kind being edited (0-8).
  int Kind() const;
  QComboBox* AssignPT() const { return AssignPT_; }
  QComboBox* TabColors() const { return TabColors_; }
  QComboBox* Scheme() const { return Scheme_; }
  QScrollBar* Bar(int sheet, int channel) const { return Bars_[static_cast<std::size_t>(sheet * 3 + channel)]; }
  QLabel* ValueLabel(int sheet, int channel) const { return Values_[static_cast<std::size_t>(sheet * 3 + channel)]; }
  QLineEdit* Swatch(int sheet) const { return Swatches_[static_cast<std::size_t>(sheet)]; }
  int Brightness(int sheet) const { return Counters_[static_cast<std::size_t>(sheet)]; }
  void BrightnessStep(int sheet, bool up);
  TXiPanel* PanelMonitor() const { return PanelMonitor_; }
  TXiGroupButton* SampleButton(int which) const { return Samples_[static_cast<std::size_t>(which)]; }

  void OpenSchemeExecute();
  void SaveExecute();
  void SaveColorsExecute();

 public:
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BarChange(int sheet, int channel);
  void SchemeChange(int index);
  void AfterSchemeLoaded();
  void ShowLists();
  void LoadTabPictures(QTabWidget* pages);

  TXiGradient& Skin_;
  QMenuBar* Menu_ = nullptr;
  QTabWidget* Sheets_ = nullptr;
  std::array<QScrollBar*, 18> Bars_{};
  std::array<QLabel*, 18> Values_{};
  std::array<QLineEdit*, 6> Swatches_{};
  std::array<int, 6> Counters_{100, 100, 100, 100, 100, 100};
  QComboBox* AssignPT_ = nullptr;
  QComboBox* TabColors_ = nullptr;
  QComboBox* Scheme_ = nullptr;
  TXiPanel* PanelMonitor_ = nullptr;
  std::array<TXiGroupButton*, 3> Samples_{};
  std::array<QLabel*, 3> SampleLabels_{};
  QTabWidget* PageMonitor_ = nullptr;
  QStatusBar* StatusBar1_ = nullptr;
  bool Filling_ = false;
};

}  // namespace trevona
