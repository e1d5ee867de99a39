#pragma once
// The program's own message boxes shown for real and answered as a person
// answers them: each box that opens takes the next step of the script (a
// key on the control that has the focus, a click on one of its buttons, a
// double-click on one, or the close of its window), and its message is
// kept. A box with no step left, or still open after its step, is closed
// and the test fails, so no test waits for a person.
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
#include <utility>
#include <string>
#include <vector>

#include "dialogs/qt/MessageForm.h"
#include "support/App.h"

namespace trevona::test {

// Enter: the Return key on the button that has the focus, as the box opened.
// Leave: the box is left standing; the test answers it as it goes on.
// DoubleYes, DoubleNo, DoubleOk: a double-click on the button. Its second
// click, 150 ms after the first, lands on the next box to open, on its
// button that stands under the pointer (else on the button of the same
// name, else on its Yes or its Ok), and must answer nothing: the next box
// then takes its own step.
enum class TBoxStep { Escape, CloseWindow, Yes, No, Ok, Enter, Leave, DoubleYes, DoubleNo, DoubleOk };

inline const char* StepName(TBoxStep step) {
  switch (step) {
    case TBoxStep::Escape: return "Escape";
    case TBoxStep::CloseWindow: return "the window's close";
    case TBoxStep::Yes: return "Yes";
    case TBoxStep::No: return "No";
    case TBoxStep::Ok: return "Ok";
    case TBoxStep::Enter: return "Enter";
    case TBoxStep::Leave: return "nothing";
    case TBoxStep::DoubleYes: return "a double-click on Yes";
    case TBoxStep::DoubleNo: return "a double-click on No";
    case TBoxStep::DoubleOk: return "a double-click on Ok";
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
  ~TRealBoxes() {
    SetDefaultMessagePresenter(Script_);
    if (std::exchange(Second_, false)) TPersonsClock::Get().Let();
  }
  TRealBoxes(const TRealBoxes&) = delete;
  TRealBoxes& operator=(const TRealBoxes&) = delete;

  std::deque<TBoxStep> Steps;
  // The messages, in order, as a person reads them: the blank no line
  // breaks at (inside a length) reads as any blank.
  std::vector<std::string> Shown;
  // Where each double-click's second click landed: the button's name.
  std::vector<std::string> SecondClicks;
  // Run with each box on the screen, before its step: what the window
  // behind it shows while the person reads the question.
  std::function<void()> WhileOpen;

 private:
  void Look() {
    auto* box = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box == Left_) return;
    Shown.push_back(box->MessageLabel()->text().replace(QChar(QChar::Nbsp), QLatin1Char(' ')).toStdString());
    if (std::exchange(Second_, false) && !SecondClick(*box)) return;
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
      case TBoxStep::DoubleYes: FirstClick(*box, TBoxButton::Yes); break;
      case TBoxStep::DoubleNo: FirstClick(*box, TBoxButton::No); break;
      case TBoxStep::DoubleOk: FirstClick(*box, TBoxButton::Ok); break;
    }
    if (box->isVisible()) {
      ADD_FAILURE() << StepName(step) << " left the box open: " << Shown.back();
      box->done(0);
    }
  }

  // The first click of a double-click: the clock stands still from the
  // person's reading of the box until the second click.
  void FirstClick(TMessageForm& box, TBoxButton which) {
    QPushButton* button = box.Button(which);
    if (!button) {
      ADD_FAILURE() << "the box has no such button";
      return;
    }
    Spot_ = button->mapToGlobal(button->rect().center());
    Role_ = which;
    TPersonsClock& clock = TPersonsClock::Get();
    clock.Hold();
    clock.Step(1000);
    Second_ = true;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The second click, on the box that opened after the first: false when it
  // answered it.
  bool SecondClick(TMessageForm& box) {
    TPersonsClock& clock = TPersonsClock::Get();
    clock.Step(150);
    QPushButton* target = qobject_cast<QPushButton*>(box.childAt(box.mapFromGlobal(Spot_)));
    for (TBoxButton which : {Role_, TBoxButton::Yes, TBoxButton::Ok})
      if (!target) target = box.Button(which);
    if (target) {
      SecondClicks.push_back(target->objectName().toStdString());
      // Pressed, taken by the system for the second press of a
      // double-click, and let go.
      QTest::mousePress(target, Qt::LeftButton);
      QTest::mouseDClick(target, Qt::LeftButton);
      QTest::mouseRelease(target, Qt::LeftButton);
    }
    // The person reads the box from now on.
    clock.Let();
    if (!target) {
      ADD_FAILURE() << "the box has no button for the second click";
      return true;
    }
    if (box.isVisible()) return true;
    ADD_FAILURE() << "the second click of a double-click answered \"" << Shown.back() << "\" with its "
                  << SecondClicks.back();
    return false;
  }

  IMessagePresenter* Script_;
  bool Second_ = false;  // a double-click's second click is to come
  QPoint Spot_;          // where its first click was, on the screen
  TBoxButton Role_ = TBoxButton::Ok;
  TQtMessagePresenter Real_;
  QPointer<TMessageForm> Left_;  // the box left standing
  QTimer Watch_;
};

}  // namespace trevona::test
