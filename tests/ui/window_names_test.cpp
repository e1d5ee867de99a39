#include <gtest/gtest.h>

#include <QAction>
#include <QTabWidget>
#include <QTimer>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "PagesWindow.h"
#include "support/ByHand.h"
#include "support/WaitUntil.h"
#include "ui/MainForm.h"

namespace trevona {
namespace {

// The names the window's parts ask the host's lookup for, as they ask:
// (name, whether a timer) and how often.
using TAsked = std::map<std::pair<std::string, bool>, int>;

// The page controllers reach the actions and timers other parts of the
// window made through the host's one lookup by name. A name no part made
// leaves a command doing nothing; a name two parts made leaves one of them
// unreached. The names are taken from the code as it runs: every name asked
// while the window is made, started and walked over its pages.
class WindowNames : public PagesWindow {
 protected:
  void SetUp() override {
    TMainForm::NameAsked = [this](const char* name, bool timer) { ++Asked[{name, timer}]; };
    // A missing name is counted below, not stopped at.
    TMainForm::StopAtMissingName = false;
    PagesWindow::SetUp();
  }
  void TearDown() override {
    PagesWindow::TearDown();
    TMainForm::NameAsked = nullptr;
    TMainForm::StopAtMissingName = StopBefore;
  }
  // Every page's tab pressed with the mouse, each page's deferred set-up run
  // out before the next.
  void WalkPages() {
    QTabWidget* pages = Form->PageControl();
    for (int page = 0; page < pages->count(); ++page) {
      byhand::ShowPage(pages, page);
      ASSERT_EQ(pages->currentIndex(), page);
      ASSERT_TRUE(test::WaitUntil([this] {
        for (QTimer* t : Form->findChildren<QTimer*>())
          if (t->isActive() && t->isSingleShot()) return false;
        return true;
      })) << pages->widget(page)->objectName().toStdString();
    }
  }

  TAsked Asked;
  const bool StopBefore = TMainForm::StopAtMissingName;
};

TEST_F(WindowNames, EveryNameAskedForIsMadeOnce) {
  ASSERT_NO_FATAL_FAILURE(WalkPages());
  ASSERT_FALSE(Asked.empty());
  for (const auto& [key, times] : Asked) {
    const auto& [name, timer] = key;
    const QString n = QString::fromStdString(name);
    const qsizetype made = timer ? Form->findChildren<QTimer*>(n).size() : Form->findChildren<QAction*>(n).size();
    EXPECT_EQ(made, 1) << (timer ? "timer " : "action ") << name << ", asked for " << times << " times";
  }
  // The menu bar's table asks for every action it places.
  for (const char* name : TMainForm::MenuTableActions()) {
    EXPECT_EQ(Asked.count({name, false}), 1u) << "menu action " << name << " was not asked for";
    EXPECT_EQ(Form->findChildren<QAction*>(QString::fromUtf8(name)).size(), 1) << "menu action " << name;
  }
}

// A release build goes on past a name no part made: the name is logged, and
// the stand-in that comes back reaches nothing of the window, so the one
// command that asked does nothing and the next one runs.
TEST_F(WindowNames, AMissingNameCostsOneCommandNotTheProgram) {
  static std::vector<std::string> logged;
  logged.clear();
  const QtMessageHandler before = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& text) { logged.push_back(text.toStdString()); });
  QAction* action = Form->SessionAction("NoSuchAction");
  QTimer* timer = Form->SessionTimer("NoSuchClock");
  QAction* notAnAction = Form->SessionAction("NestClock");  // a timer's name is not an action's
  qInstallMessageHandler(before);

  ASSERT_NE(action, nullptr);
  ASSERT_NE(timer, nullptr);
  ASSERT_NE(notAnAction, nullptr);
  EXPECT_EQ(Form->SessionAction("NoSuchAction"), action) << "a name asked again gets the same stand-in";
  EXPECT_TRUE(Form->findChildren<QAction*>(QStringLiteral("NoSuchAction")).isEmpty());
  EXPECT_TRUE(Form->findChildren<QTimer*>(QStringLiteral("NoSuchClock")).isEmpty());
  EXPECT_TRUE(action->associatedObjects().isEmpty()) << "no menu shows the stand-in";
  timer->start();
  EXPECT_TRUE(timer->isSingleShot());
  EXPECT_TRUE(test::WaitUntil([timer] { return !timer->isActive(); }));
  for (const char* name : {"NoSuchAction", "NoSuchClock", "NestClock"}) {
    bool said = false;
    for (const std::string& line : logged) said |= line.find(name) != std::string::npos;
    EXPECT_TRUE(said) << name << " was not logged";
  }
  // The window goes on: a real name still answers.
  EXPECT_EQ(Form->SessionTimer("ToolBarBClock"), Form->findChild<QTimer*>(QStringLiteral("ToolBarBClock")));
}

// A name asked for that no part made stops a debug build, naming it.
TEST_F(WindowNames, AMissingNameStopsADebugBuild) {
  TMainForm::StopAtMissingName = true;
  EXPECT_DEATH(Form->SessionTimer("NoSuchClock"), "NoSuchClock");
  EXPECT_DEATH(Form->SessionAction("NoSuchAction"), "NoSuchAction");
  EXPECT_DEATH(Form->SessionAction("NestClock"), "NestClock");
}

}  // namespace
}  // namespace trevona
