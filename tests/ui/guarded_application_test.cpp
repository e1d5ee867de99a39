#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <stdexcept>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/CommaLocale.h"
#include "support/WaitUntil.h"
#include "dialogs/XiDialog.h"
#include "ui/GuardedApplication.h"

namespace trevona {
namespace {

class Thrower : public QObject {
 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw std::runtime_error("handler fault");
    return QObject::event(e);
  }
};

// A box that, while it is up, gets an event whose handler fails too.
class FaultingBox : public IMessagePresenter {
 public:
  explicit FaultingBox(QObject* target) : Target(target) {}
  TBoxButton ShowBox(const TMessageBoxLayout&) override {
    ++Boxes;
    QEvent again(QEvent::User);
    QCoreApplication::sendEvent(Target, &again);
    return TBoxButton::Ok;
  }
  void ShowStandardMessage(const std::string&) override {}
  QObject* Target;
  int Boxes = 0;
};

TEST(GuardedApplication, AFaultInAHandlerOrTimerIsShownOnceAndTheProgramRunsOn) {
  int argc = 1;
  char arg0[] = "ui_tests";
  char* argv[] = {arg0, nullptr};
  TGuardedApplication app(argc, argv);
  TScriptedMessages boxes;
  boxes.Answers = {TBoxButton::Ok, TBoxButton::Ok};
  SetDefaultMessagePresenter(&boxes);

  Thrower thrower;
  QEvent event(QEvent::User);
  EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Message, UnhandledFaultText("handler fault"));

  // A failing timer, then one after it that still runs.
  bool later = false;
  QTimer::singleShot(0, &app, [] { throw std::out_of_range("timer fault"); });
  QTimer::singleShot(0, &app, [&] { later = true; });
  EXPECT_TRUE(test::WaitUntil([&] { return later; }));
  ASSERT_EQ(boxes.Shown.size(), 2u);
  EXPECT_NE(boxes.Shown[1].Message.find("timer fault"), std::string::npos);

  // A fault while the box is up opens no second box.
  FaultingBox faulting(&thrower);
  SetDefaultMessagePresenter(&faulting);
  EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));
  EXPECT_EQ(faulting.Boxes, 1);
  // And the next fault is shown again.
  EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));
  EXPECT_EQ(faulting.Boxes, 2);
  SetDefaultMessagePresenter(nullptr);
}

// A German or French user's settings give the C library a decimal comma
// when Qt starts; the program's numbers keep their point.
TEST(GuardedApplication, NumbersKeepTheirPointUnderAUsersDecimalComma) {
  test::TCommaLocale comma;
  ASSERT_TRUE(comma.Active()) << "no decimal-comma locale could be made (is the locales package installed?)";
  std::setlocale(LC_NUMERIC, "C");
  const char* old = std::getenv("LC_ALL");
  const std::string saved = old ? old : "";
  ::setenv("LC_ALL", "de_DE.UTF-8", 1);
  {
    int argc = 1;
    char arg0[] = "ui_tests";
    char* argv[] = {arg0, nullptr};
    TGuardedApplication app(argc, argv);
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", 0.75);
    EXPECT_STREQ(text, "0.75");
    EXPECT_EQ(std::strtod("12.5", nullptr), 12.5);
  }
  if (old)
    ::setenv("LC_ALL", saved.c_str(), 1);
  else
    ::unsetenv("LC_ALL");
}

}  // namespace
}  // namespace trevona
