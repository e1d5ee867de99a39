#pragma once
// The message box window and the presenter that shows it for TXiDialog.
#include <QDialog>
#include <QPoint>
#include <map>

#include "dialogs/XiDialog.h"

class QLabel;
class QPushButton;
class QWidget;

namespace trevona {

// One box, built anew for every message from the engine's layout.
class TMessageForm : public QDialog {
  Q_OBJECT
 public:
  explicit TMessageForm(const TMessageBoxLayout& box, QWidget* parent = nullptr);

  TBoxButton Pressed() const { return Pressed_; }
  QPushButton* Button(TBoxButton which) const;  // null when the box has no such button
  QLabel* MessageLabel() const { return Mess_; }
  QLabel* IconLabel() const { return Icon_; }
  QWidget* Panel() const { return ThePanel_; }

 public:
  // Records the answer and closes the box.
  void ButtonClicked(TBoxButton which);

 protected:
  // Escape and the window manager's close answer a one-button box with its
  // button and the three-way box with Cancel; they close a yes/no question
  // with no answer (TBoxButton::None).
  void reject() override;
  // A box placed by its layout is kept whole on the screen once its frame
  // is known.
  void showEvent(QShowEvent* event) override;

 private:
  bool Centred_ = true;
  QPoint PlaceAt_;
  QWidget* ThePanel_ = nullptr;
  QLabel* Icon_ = nullptr;
  QLabel* Mess_ = nullptr;
  std::map<TBoxButton, QPushButton*> Buttons_;
  TBoxButton Pressed_ = TBoxButton::Ok;
};

// Shows TXiDialog's boxes as TMessageForm windows and the plain information
// message as Qt's standard message box.
class TQtMessagePresenter : public IMessagePresenter {
 public:
  TBoxButton ShowBox(const TMessageBoxLayout& box) override;
  void ShowStandardMessage(const std::string& text) override;
};

// The text of a message as a window shows it: carriage returns become line
// breaks, bytes no one can read (a damaged file's) become "?", and the
// blank inside a length in fractions ("-1 1/8") one no line breaks at.
QString MessageText(const std::string& text);

}  // namespace trevona
