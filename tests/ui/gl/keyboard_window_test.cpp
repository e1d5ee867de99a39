// The main window from the keyboard on an Xvfb screen: Tab on the Cabinet page
// walks its controls as a person reads them, and the control that has the
// focus shows it on the screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <vector>

#include "GlWindow.h"
#include "support/ByHand.h"
#include "ui/InteriorTools.h"

namespace trevona {
namespace {

class KeyboardWindow : public test::GlWindow {
 protected:
  KeyboardWindow() : GlWindow("trevona-keyboard-") {}
  void AfterTab(const char*, test::TViewMark before) override { Settle(before); }
  void AfterClick(test::TViewMark before) override { Settle(before); }
  void Settle(test::TViewMark before) {
    ASSERT_TRUE(test::SettleLikeAPerson(*Form, *Form->GLSceneViewer1(), *Form->GLSceneViewer2(), before, false));
  }
  // The key pressed where the keys go: the control with the focus.
  QWidget* Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : Form.get(), key, mods);
    return QApplication::focusWidget();
  }
  // Where `w` stands on the page.
  QRect OnPage(QWidget* w) { return QRect(w->mapTo(Form->PageControl(), QPoint(0, 0)), w->size()); }
};

TEST_F(KeyboardWindow, TabWalksTheCabinetPageInReadingOrderWithTheFocusShown) {
  MakeWindow();
  ASSERT_NO_FATAL_FAILURE(ShowAndStart());
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarB"));
  QTabWidget* pages = Form->PageControl();
  QWidget* page = pages->currentWidget();

  // The tool buttons first, row by row as they stand, the greyed ones left out.
  std::vector<std::string> buttons;
  for (const char* name : {"AddDrawer", "AddFace", "AddOpening", "AddPullOut", "AddDoor", "AddShelves", "BankDrawers",
                           "AddMullion", "AddPartition", "PartitionUp", "PartitionDown", "ClearPartitionOffset",
                           "AddSpace", "AddDrawerSpace", "UndoButton", "ClearCabinet"})
    if (Form->Interior().Button(name)->isEnabled()) buttons.push_back(name);
  ASSERT_GE(buttons.size(), 12u);

  // Tab until the page's own tab has the focus: every control on the way is
  // on the page, shown, and no higher than the one before it unless it
  // stands in the same row to its right.
  std::vector<QWidget*> walk;
  for (int i = 0; i < 200; ++i) {
    QWidget* w = Key(Qt::Key_Tab);
    ASSERT_NE(w, nullptr);
    if (w == pages->tabBar()) break;
    walk.push_back(w);
  }
  ASSERT_EQ(QApplication::focusWidget(), pages->tabBar());
  ASSERT_GT(walk.size(), buttons.size() + 3);
  for (std::size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(walk[i]->objectName().toStdString(), buttons[i]) << i;
  for (std::size_t i = 0; i < walk.size(); ++i) {
    QWidget* w = walk[i];
    EXPECT_TRUE(page->isAncestorOf(w) && w->isVisible()) << i << " " << w->objectName().toStdString();
    if (i == 0) continue;
    const QRect before = OnPage(walk[i - 1]), at = OnPage(w);
    const bool sameRow = at.center().y() <= before.bottom() && at.center().y() >= before.top();
    EXPECT_TRUE(sameRow ? at.left() > before.left() : at.top() >= before.top())
        << i << " " << w->objectName().toStdString() << " after " << walk[i - 1]->objectName().toStdString();
  }
  for (const char* name : {"DimsSort", "NumberPanels"})
    EXPECT_EQ(std::count_if(walk.begin(), walk.end(), [&](QWidget* w) { return w->objectName() == name; }), 1)
        << name;

  // Round again to the first button; Shift+Tab goes back the same way.
  EXPECT_EQ(Key(Qt::Key_Tab), walk.front());
  EXPECT_EQ(Key(Qt::Key_Tab, Qt::ShiftModifier), pages->tabBar());
  EXPECT_EQ(Key(Qt::Key_Tab, Qt::ShiftModifier), walk.back());
  EXPECT_EQ(Key(Qt::Key_Tab, Qt::ShiftModifier), walk[walk.size() - 2]);

  // A tool button shows the focus: its face on the screen changes when the
  // focus comes to it, and Space presses it.
  while (QApplication::focusWidget() != walk.front()) Key(Qt::Key_Tab);
  QWidget* second = walk[1];
  const QImage unfocused = test::ScreenOf(*second);
  Key(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), second);
  ASSERT_TRUE(test::WaitUntil([&] { return test::ScreenOf(*second) != unfocused; }, 30000))
      << "no focus shown on " << second->objectName().toStdString();
  test::ScreenOf(*Form).save(QStringLiteral(TREVONA_TEST_OUTPUT "/keyboard_focus.png"));
  const int rebuilds = Form->Session().RebuildCount;
  Key(Qt::Key_Space);
  EXPECT_EQ(Form->Session().RebuildCount, rebuilds + 1);
  EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.back().Message;
}

// Alt alone, as in the skin designer: the bar takes the keys, its first menu
// marked; Down opens it and Escape closes it again.
TEST_F(KeyboardWindow, AltAloneLeadsIntoTheMenus) {
  MakeWindow();
  ASSERT_NO_FATAL_FAILURE(ShowAndStart());
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  QMenu* file = Form->MainMenu(TMainMenu::File);
  Key(Qt::Key_Alt, Qt::AltModifier);
  Key(Qt::Key_Down);
  ASSERT_TRUE(test::WaitUntil([&] { return file->isVisible(); }, 30000));
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  ASSERT_TRUE(test::WaitUntil([&] { return !file->isVisible(); }, 30000));
}

}  // namespace
}  // namespace trevona
