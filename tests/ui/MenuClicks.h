#pragma once
// Choosing a command from the main window's menus by its name, as a person
// does: a click on the menu bar, on each submenu and on the item
// (byhand::ChooseMenu).
#include <gtest/gtest.h>

#include <QAction>

#include "ByHand.h"
#include "ui/MainForm.h"

namespace trevona::test {

inline void ChooseFromMenus(TMainForm& form, const char* name) {
  QAction* target = form.SessionAction(name);
  ASSERT_NE(target, nullptr) << name;
  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), target)) << name << " was not chosen from the menus";
}

}  // namespace trevona::test
