#pragma once
// Choosing a command from the main window's menus as a person does: a click
// on the menu bar, on each submenu and on the item.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <vector>

#include "ui/MainForm.h"

namespace trevona::test {

// The menus and submenus that lead to `target`, below `menu`.
inline bool MenuPath(QMenu* menu, QAction* target, std::vector<QAction*>& path) {
  for (QAction* a : menu->actions()) {
    path.push_back(a);
    if (a == target || (a->menu() && MenuPath(a->menu(), target, path))) return true;
    path.pop_back();
  }
  return false;
}

inline void ChooseFromMenus(TMainForm& form, const char* name) {
  QAction* target = form.SessionAction(name);
  ASSERT_NE(target, nullptr) << name;
  std::vector<QAction*> path;
  for (QAction* top : form.menuBar()->actions()) {
    path = {top};
    if (top->menu() && MenuPath(top->menu(), target, path)) break;
    path.clear();
  }
  ASSERT_GE(path.size(), 2u) << name << " is in no menu";
  QMenuBar* bar = form.menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(path[0]).center());
  QMenu* menu = path[0]->menu();
  for (std::size_t i = 1; i < path.size(); ++i) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000)) << path[i - 1]->text().toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(path[i]).center());
    if (path[i]->menu()) menu = path[i]->menu();
  }
}

}  // namespace trevona::test
