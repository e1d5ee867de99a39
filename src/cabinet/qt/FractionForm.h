#pragma once
// The "Fraction Helper" input window: a thin Qt face over TFractionInput.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "cabinet/Fraction.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace trevona {

class IMessagePresenter;

class TFractionForm : public QDialog {
  Q_OBJECT
 public:
  // The least size; a long title or prompt widens the window.
  static constexpr int ClientWidth = 142;
  static constexpr int ClientHeight = 287;

  explicit TFractionForm(QWidget* parent = nullptr);

  // Binds the window to one input and shows its state. Messages for the
  // user go to `showMessage`.
  void Load(TFractionInput& input, std::function<void(const std::string&)> showMessage);

  // The dimension being edited, in full and in bold, above the box.
  QLabel* Heading() const { return Heading_; }
  QLabel* Measure() const { return Measure_; }
  QLineEdit* Edit1() const { return Edit1_; }
  QListWidget* FractionListing() const { return FractionListing_; }
  QPushButton* StyleList() const { return StyleList_; }
  QPushButton* FractionAbort() const { return FractionAbort_; }

 public slots:
  void Edit1Change(const QString& text);
  void Edit1Return();
  void FractionListingClick(QListWidgetItem* item);
  void FractionListingSelectionChange();
  void FractionAbortClick();
  void StyleListClick();

 protected:
  void reject() override;  // Escape or the close box: closing any way gives an answer
  void showEvent(QShowEvent* event) override;
  // Up and Down in Edit1 move through the fractions, so the whole input can
  // be made from the keyboard.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Sync();         // widgets := the input's state
  void Arrange();      // the heading's lines, then the controls under it
  // The width that shows the whole title in the title bar and the whole
  // prompt over the box; never below ClientWidth.
  int FittingWidth() const;
  void AfterAction(const std::string& message);

  int Width_ = ClientWidth;
  TFractionInput* Input_ = nullptr;
  std::function<void(const std::string&)> ShowMessage_;
  bool Syncing_ = false;
  QLabel* Heading_ = nullptr;
  QLabel* Measure_ = nullptr;
  QLineEdit* Edit1_ = nullptr;
  QListWidget* FractionListing_ = nullptr;
  QPushButton* StyleList_ = nullptr;
  QPushButton* FractionAbort_ = nullptr;
};

// The program's fraction input window: made on first use and kept for the
// run. Messages go to `messages` (null: the default presenter, else Qt's
// standard box).
class TQtFractionWindow : public IFractionWindow {
 public:
  explicit TQtFractionWindow(IMessagePresenter* messages = nullptr);
  ~TQtFractionWindow() override;

  void RunModal(TFractionInput& input) override;
  void ShowMessage(const std::string& text) override;
  TFractionForm* Form();

 private:
  IMessagePresenter* Messages_;
  std::unique_ptr<TFractionForm> Form_;
};

}  // namespace trevona
