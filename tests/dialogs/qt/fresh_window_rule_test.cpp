// A window takes only the clicks and keys given to it: each kind of window
// the program shows (its box, Qt's own message box, a form with a default
// button such as Print Setup, an input box such as the Note Editor, a plain
// window such as the nesting window, and a window that a box stood over)
// refuses the second click of a double-click and an Enter held from before
// it was there, and takes the person's click once it has been read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "dialogs/XiDialog.h"
#include "dialogs/qt/FreshWindowRule.h"
#include "dialogs/qt/MessageForm.h"
#include "support/App.h"
#include "support/WaitUntil.h"

namespace trevona {
namespace {

// One window under the rule, as a person meets it.
struct TRuledWindow {
  std::unique_ptr<QWidget> Window;
  QAbstractButton* Button = nullptr;  // the button a click answers with
  QWidget* Keys = nullptr;            // where the keys go as it opens
  QLineEdit* Field = nullptr;         // a field typed into, if it has one
  int AnswerKey = Qt::Key_Return;     // the key that answers it
  std::function<bool()> Answered;
};

struct TWindowKind {
  const char* Name;
  std::function<TRuledWindow()> Make;
  // The window is one a box stood over: it becomes the person's again
  // when the box goes, not when it is shown.
  bool UnderABox = false;
};
void PrintTo(const TWindowKind& k, std::ostream* out) { *out << k.Name; }

TRuledWindow ProgramsBox() {
  TXiDialog dialog;
  auto box = std::make_unique<TMessageForm>(
      dialog.MakeLayout(TBoxKind::Question, "The window was closed during the run. Close the program now?"));
  TRuledWindow w;
  w.Button = box->Button(TBoxButton::Yes);
  w.Keys = w.Button;
  TMessageForm* form = box.get();
  w.Answered = [form] { return form->Pressed() != TBoxButton::Ok || !form->isVisible(); };
  w.Window = std::move(box);
  return w;
}

TRuledWindow QtsMessageBox() {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Information, "Trevona 3D", "A folder was made.",
                                           QMessageBox::Ok);
  TRuledWindow w;
  w.Button = box->button(QMessageBox::Ok);
  w.Keys = w.Button;
  QMessageBox* shown = box.get();
  w.Answered = [shown] { return !shown->isVisible(); };
  w.Window = std::move(box);
  return w;
}

TRuledWindow FormWithADefaultButton() {
  auto form = std::make_unique<QDialog>();
  auto* buttons = new QDialogButtonBox(form.get());
  QPushButton* use = buttons->addButton(QStringLiteral("Use This Setup"), QDialogButtonBox::AcceptRole);
  use->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, form.get(), &QDialog::accept);
  auto* layout = new QVBoxLayout(form.get());
  auto* file = new QLineEdit(form.get());
  layout->addWidget(file);
  layout->addWidget(buttons);
  file->setFocus();
  TRuledWindow w;
  w.Button = use;
  w.Keys = file;
  QDialog* shown = form.get();
  w.Answered = [shown] { return shown->result() == QDialog::Accepted; };
  w.Window = std::move(form);
  return w;
}

TRuledWindow InputBox() {
  auto box = std::make_unique<QDialog>(nullptr, Qt::Tool);
  auto* layout = new QVBoxLayout(box.get());
  auto* edit = new QLineEdit(box.get());
  layout->addWidget(edit);
  auto* keep = new QPushButton(QStringLiteral("Keep"), box.get());
  layout->addWidget(keep);
  QObject::connect(edit, &QLineEdit::returnPressed, box.get(), &QDialog::accept);
  QObject::connect(keep, &QPushButton::clicked, box.get(), &QDialog::accept);
  edit->setFocus();
  TRuledWindow w;
  w.Button = keep;
  w.Keys = edit;
  w.Field = edit;
  QDialog* shown = box.get();
  w.Answered = [shown] { return shown->result() == QDialog::Accepted; };
  w.Window = std::move(box);
  return w;
}

TRuledWindow PlainWindow() {
  auto window = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(window.get());
  auto* save = new QPushButton(QStringLiteral("Save"), window.get());
  layout->addWidget(save);
  auto pressed = std::make_shared<bool>(false);
  QObject::connect(save, &QPushButton::clicked, [pressed] { *pressed = true; });
  save->setFocus();
  TRuledWindow w;
  w.Button = save;
  w.Keys = save;
  w.AnswerKey = Qt::Key_Space;
  w.Answered = [pressed] { return *pressed; };
  w.Window = std::move(window);
  return w;
}

class FreshWindowBase : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    TFreshWindowRule::Install();
    // A window the person worked in before: where the keys were pressed.
    Before = std::make_unique<QWidget>();
    Before->show();
    ASSERT_TRUE(test::WaitUntil([this] { return Before->isVisible(); }));
    Clock.Step(5000);
  }
  std::unique_ptr<QWidget> Before;
  test::TStillInputClock Clock;
};

class FreshWindow : public FreshWindowBase, public ::testing::WithParamInterface<TWindowKind> {
 protected:
  // The window shown, or freed from the box that stood over it, now.
  TRuledWindow Open() {
    TRuledWindow w = GetParam().Make();
    w.Window->show();
    if (GetParam().UnderABox) {
      QDialog box;
      box.setModal(true);
      box.show();
      Clock.Step(5000);  // the person reads the box, then answers it
      box.hide();
    }
    return w;
  }
  // A click on `w`'s button; whether it answered the window.
  static bool Click(TRuledWindow& w) {
    QTest::mouseClick(w.Button, Qt::LeftButton);
    return w.Answered();
  }
};

// The second click of a double-click, 150 ms after the first: the window
// stays; a click once the person has read it answers.
TEST_P(FreshWindow, TheSecondClickOfADoubleClickAnswersNothing) {
  TRuledWindow w = Open();
  Clock.Step(150);
  QTest::mousePress(w.Button, Qt::LeftButton);
  QTest::mouseDClick(w.Button, Qt::LeftButton);
  QTest::mouseRelease(w.Button, Qt::LeftButton);
  EXPECT_FALSE(w.Answered()) << "the second click of a double-click answered it";
  Clock.Step(1000);
  EXPECT_TRUE(Click(w)) << "a click a second later did not answer it";
}

// The key that answers the window, pressed before it was there and held:
// its repeats answer nothing, nor does a second press at once; a press once
// it has been read does.
TEST_P(FreshWindow, AKeyHeldFromBeforeOrPressedAtOnceAnswersNothing) {
  TRuledWindow w = GetParam().Make();
  QTest::simulateEvent(Before.get(), true, w.AnswerKey, Qt::NoModifier, QString(), false);
  w.Window->show();
  if (GetParam().UnderABox) {
    QDialog box;
    box.setModal(true);
    box.show();
    box.hide();
  }
  Clock.Step(1000);
  for (int repeat = 0; repeat < 3; ++repeat) {
    QTest::simulateEvent(w.Keys, true, w.AnswerKey, Qt::NoModifier, QString(), true);
    QTest::simulateEvent(w.Keys, false, w.AnswerKey, Qt::NoModifier, QString(), true);
  }
  QTest::simulateEvent(w.Keys, false, w.AnswerKey, Qt::NoModifier, QString(), false);
  EXPECT_FALSE(w.Answered()) << "a key held from before answered it";

  TRuledWindow again = Open();
  Clock.Step(150);
  QTest::keyClick(again.Keys, Qt::Key(again.AnswerKey));
  EXPECT_FALSE(again.Answered()) << "a key pressed at once answered it";
  Clock.Step(1000);
  QTest::keyClick(again.Keys, Qt::Key(again.AnswerKey));
  EXPECT_TRUE(again.Answered()) << "a key pressed a second later did not answer it";
}

// Typing goes into an input box's field at once: only the keys that answer
// it wait.
TEST_F(FreshWindowBase, TypingIntoAnInputBoxIsTakenAtOnce) {
  TRuledWindow w = InputBox();
  w.Window->show();
  Clock.Step(150);
  QTest::keyClicks(w.Field, "3/4");
  EXPECT_EQ(w.Field->text().toStdString(), "3/4");
  EXPECT_FALSE(w.Answered());
}

INSTANTIATE_TEST_SUITE_P(Windows, FreshWindow,
                         ::testing::Values(TWindowKind{"TheProgramsBox", ProgramsBox},
                                           TWindowKind{"QtsMessageBox", QtsMessageBox},
                                           TWindowKind{"AFormWithADefaultButton", FormWithADefaultButton},
                                           TWindowKind{"AnInputBox", InputBox},
                                           TWindowKind{"APlainWindow", PlainWindow},
                                           TWindowKind{"AWindowABoxStoodOver", PlainWindow, true}),
                         [](const ::testing::TestParamInfo<TWindowKind>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace trevona
