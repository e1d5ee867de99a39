#pragma once
// The program's own message boxes shown for real and answered as a person
// answers them: each box that opens takes the next step of the script (a
// key on the control that has the focus, a click on one of its buttons, or
// the close of its window), and its message is kept. A box with no step
// left, or still open after its step, is closed and the test fails, so no
// test waits for a person.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/qt/MessageForm.h"

namespace trevona::test {

// Enter: the Return key on the button that has the focus, as the box opened.
// Leave: the box is left standing; the test answers it as it goes on.
enum class TBoxStep { Escape, CloseWindow, Yes, No, Ok, Enter, Leave };

inline const char* StepName(TBoxStep step) {
  switch (step) {
    case TBoxStep::Escape: return "Escape";
    case TBoxStep::CloseWindow: return "the window's close";
    case TBoxStep::Yes: return "Yes";
    case TBoxStep::No: return "No";
    case TBoxStep::Ok: return "Ok";
    case TBoxStep::Enter: return "Enter";
    case TBoxStep::Leave: return "nothing";
  }
  return "";
}

class TRealBoxes {
 public:
  // The real boxes in place of `script` until the end of the scope.
  explicit TRealBoxes(IMessagePresenter* script) : Script_(script) {
    SetDefaultMessagePresenter(&Real_);
    QObject::connect(&Watch_, &QTimer::timeout, [this] { Look(); });
    Watch_.start(10);
  }
  ~TRealBoxes() { SetDefaultMessagePresenter(Script_); }
  TRealBoxes(const TRealBoxes&) = delete;
  TRealBoxes& operator=(const TRealBoxes&) = delete;

  std::deque<TBoxStep> Steps;
  // The messages, in order, as a person reads them: the blank no line
  // breaks at (inside a length) reads as any blank.
  std::vector<std::string> Shown;
  // Run with each box on the screen, before its step: what the window
  // behind it shows while the person reads the question.
  std::function<void()> WhileOpen;

 private:
  void Look() {
    auto* box = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box == Left_) return;
    Shown.push_back(box->MessageLabel()->text().replace(QChar(QChar::Nbsp), QLatin1Char(' ')).toStdString());
    if (WhileOpen) WhileOpen();
    if (Steps.empty()) {
      ADD_FAILURE() << "a box the script has no step for: " << Shown.back();
      box->done(0);
      return;
    }
    const TBoxStep step = Steps.front();
    Steps.pop_front();
    if (step == TBoxStep::Leave) {
      Left_ = box;
      return;
    }
    const auto click = [box](TBoxButton which) {
      QPushButton* button = box->Button(which);
      if (button) QTest::mouseClick(button, Qt::LeftButton);
      else ADD_FAILURE() << "the box has no such button";
    };
    switch (step) {
      case TBoxStep::Escape:
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
        break;
      case TBoxStep::CloseWindow: {
        QCloseEvent close;
        QApplication::sendEvent(box, &close);
        break;
      }
      case TBoxStep::Yes: click(TBoxButton::Yes); break;
      case TBoxStep::No: click(TBoxButton::No); break;
      case TBoxStep::Ok: click(TBoxButton::Ok); break;
      case TBoxStep::Enter:
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        break;
      case TBoxStep::Leave: break;
    }
    if (box->isVisible()) {
      ADD_FAILURE() << StepName(step) << " left the box open: " << Shown.back();
      box->done(0);
    }
  }

  IMessagePresenter* Script_;
  TQtMessagePresenter Real_;
  QPointer<TMessageForm> Left_;  // the box left standing
  QTimer Watch_;
};

}  // namespace trevona::test
