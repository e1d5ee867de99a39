// The main menu bar and the tab strip of a started window.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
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
    titles << top->text();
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
  EXPECT_EQ(views[4], Form->OverHeadLight());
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

}  // namespace
}  // namespace trevona
