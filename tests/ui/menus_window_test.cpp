// The main menu bar and the tab strip of a started window.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QApplication>
#include <QTest>
#include <set>

#include "PagesWindow.h"

namespace trevona {
namespace {

void Collect(const QMenu* menu, std::set<const QAction*>& into) {
  for (QAction* a : menu->actions()) {
    into.insert(a);
    if (a->menu()) Collect(a->menu(), into);
  }
}

TEST_F(PagesWindow, EveryActionIsReachableFromTheMainMenus) {
  QStringList titles;
  std::set<const QAction*> reachable;
  for (QAction* top : Form->menuBar()->actions()) {
    // As the bar shows them: the mnemonic marks are no part of the caption.
    titles << QString(top->text()).remove(QLatin1Char('&'));
    ASSERT_NE(top->menu(), nullptr);
    Collect(top->menu(), reachable);
  }
  EXPECT_EQ(titles.join(QStringLiteral(", ")).toStdString(), "File, Cabinet, Builder, Views, Cut List, Project, Help");
  for (int m = 0; m < 7; ++m)
    EXPECT_EQ(Form->MainMenu(static_cast<TMainMenu>(m))->menuAction(), Form->menuBar()->actions()[m]) << m;

  // Placed where they belong: the cabinet lighting fifth in the fourth menu,
  // About fifth in the seventh.
  const QList<QAction*> views = Form->MainMenu(TMainMenu::Views)->actions();
  ASSERT_GE(views.size(), 5);
  EXPECT_EQ(views[4], Form->MainView().OverHeadLight());
  EXPECT_EQ(views[4]->text(), QStringLiteral("Cabinet Camera Lighting (On/Off)"));
  const QList<QAction*> help = Form->MainMenu(TMainMenu::Help)->actions();
  ASSERT_GE(help.size(), 5);
  EXPECT_EQ(help[4]->objectName(), QStringLiteral("About"));
  EXPECT_EQ(help[4]->text(), QStringLiteral("About Trevona 3D 1.0 Studio 3D CNC"));

  // Every action of the window, the unit switches among them.
  for (const char* name : {"FractionSelect", "DecimalOn", "Resolution"})
    EXPECT_TRUE(reachable.count(Form->SessionAction(name))) << name;
  for (const QAction* action : Form->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
    EXPECT_TRUE(reachable.count(action)) << action->objectName().toStdString() << " is in no menu";

  // A unit switch chosen from its menu changes the lengths shown.
  const QString inches = Form->StatusPanel("StatusBar1", 1)->text();
  ASSERT_TRUE(ByMenu("FractionSelect"));
  EXPECT_NE(Form->StatusPanel("StatusBar1", 1)->text(), inches);
}

TEST_F(PagesWindow, AllSevenTabCaptionsAreInSight) {
  QTabBar* bar = Form->PageControl()->tabBar();
  QCoreApplication::processEvents();
  ASSERT_EQ(bar->count(), 7);
  for (int i = 0; i < bar->count(); ++i) {
    const QRect r = bar->tabRect(i);
    EXPECT_TRUE(bar->rect().contains(r)) << bar->tabText(i).toStdString();
    EXPECT_GE(r.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i))) << bar->tabText(i).toStdString();
  }
  EXPECT_LE(bar->geometry().right(), Form->PageControl()->width());
}

// The menus from the keyboard, as a person reaches them without the mouse:
// Alt and the marked letter, or F10; the arrow keys and Enter then choose.
TEST_F(PagesWindow, TheMenusOpenFromTheKeyboard) {
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  const auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = QApplication::activePopupWidget();
    if (!target) target = QApplication::focusWidget() ? QApplication::focusWidget() : Form.get();
    QTest::keyClick(target, k, mods);
  };
  struct Case {
    const char* what;
    Qt::Key k;
    Qt::KeyboardModifiers mods;
    TMainMenu menu;
  };
  const Case cases[] = {
      {"Alt+F", Qt::Key_F, Qt::AltModifier, TMainMenu::File},
      {"Alt+V", Qt::Key_V, Qt::AltModifier, TMainMenu::Views},
      {"Alt+L", Qt::Key_L, Qt::AltModifier, TMainMenu::CutList},
      {"Alt+H", Qt::Key_H, Qt::AltModifier, TMainMenu::Help},
      {"F10", Qt::Key_F10, Qt::NoModifier, TMainMenu::File},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QMenu* menu = Form->MainMenu(c.menu);
    key(c.k, c.mods);
    ASSERT_TRUE(test::WaitUntil([&] { return menu->isVisible(); }, 60000));
    EXPECT_EQ(QApplication::activePopupWidget(), menu);
    key(Qt::Key_Escape);
    ASSERT_TRUE(test::WaitUntil([&] { return !menu->isVisible(); }, 60000));
  }
  // Each menu of the bar has a letter of its own.
  std::set<QChar> letters;
  for (QAction* top : Form->menuBar()->actions()) {
    const QString text = top->text();
    const int at = text.indexOf(QLatin1Char('&'));
    ASSERT_GE(at, 0) << text.toStdString();
    EXPECT_TRUE(letters.insert(text.at(at + 1).toLower()).second) << text.toStdString();
  }

  // Views, its first item taken with Enter: the unit switch acts.
  const QString inches = Form->StatusPanel("StatusBar1", 1)->text();
  QMenu* views = Form->MainMenu(TMainMenu::Views);
  key(Qt::Key_V, Qt::AltModifier);
  ASSERT_TRUE(test::WaitUntil([&] { return views->isVisible(); }, 60000));
  ASSERT_EQ(views->actions().front(), Form->SessionAction("FractionSelect"));
  if (views->activeAction() != views->actions().front()) key(Qt::Key_Down);
  ASSERT_EQ(views->activeAction(), views->actions().front());
  key(Qt::Key_Return);
  ASSERT_TRUE(test::WaitUntil([&] { return !views->isVisible(); }, 60000));
  EXPECT_NE(Form->StatusPanel("StatusBar1", 1)->text(), inches);
}

}  // namespace
}  // namespace trevona
