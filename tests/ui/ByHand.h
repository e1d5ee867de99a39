#pragma once
// What a person does to a window, as mouse and key events on the widget:
// press a button, choose a list entry, type into an edit, change a page,
// drag a scroll bar.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <utility>
#include <vector>

namespace trevona::byhand {

// The tab of `page` pressed with the mouse.
inline void ShowPage(QTabWidget* pages, int page) {
  QTabBar* bar = pages->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(page).center());
}

// Every tab between the window and `widget` turned, with the mouse, to the
// page that holds it, outermost first: what a person does before reaching
// a control.
inline void Reveal(QWidget* widget) {
  std::vector<std::pair<QTabWidget*, int>> tabs;
  for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
    QWidget* stack = w->parentWidget();
    if (auto* pages = qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr))
      if (int i = pages->indexOf(w); i >= 0) tabs.emplace_back(pages, i);
  }
  for (auto it = tabs.rbegin(); it != tabs.rend(); ++it)
    if (it->first->currentIndex() != it->second) ShowPage(it->first, it->second);
}

// A left press and release in the middle of the widget, its page shown first.
inline void Press(QWidget* widget) {
  Reveal(widget);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

inline void ShowPage(QTabWidget* pages, const char* objectName) {
  for (int i = 0; i < pages->count(); ++i)
    if (pages->widget(i)->objectName() == QLatin1String(objectName)) ShowPage(pages, i);
}

// Entry `index` chosen from the list: the list opened with the mouse, the
// entry reached with the arrow keys and taken with Return.
inline void Choose(QComboBox* box, int index) {
  Press(box);
  QAbstractItemView* view = box->view();
  QTest::keyClick(view, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Return);
}

// The edit clicked into, what it held selected with Ctrl+A, and `text`
// typed over it.
inline void Type(QLineEdit* edit, const QString& text) {
  Press(edit);
  QTest::keyClick(edit, Qt::Key_Home);
  QTest::keyClick(edit, Qt::Key_End, Qt::ShiftModifier);
  if (!text.isEmpty()) QTest::keyClicks(edit, text);
  else QTest::keyClick(edit, Qt::Key_Delete);
}

// The handle of `bar` dragged with the left button to where `value` sits,
// or past the end of the bar for a value beyond its range. The drag keeps
// the height it started at, so the bar never snaps back.
inline void Slide(QScrollBar* bar, int value) {
  Reveal(bar);
  QStyleOptionSlider opt;
  opt.initFrom(bar);
  opt.subControls = QStyle::SC_All;
  opt.orientation = bar->orientation();
  if (opt.orientation == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
  opt.minimum = bar->minimum();
  opt.maximum = bar->maximum();
  opt.sliderPosition = opt.sliderValue = bar->value();
  opt.singleStep = bar->singleStep();
  opt.pageStep = bar->pageStep();
  opt.upsideDown = bar->invertedAppearance();
  const QStyle* style = bar->style();
  const QRect groove = style->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, bar);
  const QRect handle = style->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
  const bool across = opt.orientation == Qt::Horizontal;
  const int start = across ? groove.x() : groove.y();
  const int span = across ? groove.width() - handle.width() : groove.height() - handle.height();
  int to = start + QStyle::sliderPositionFromValue(opt.minimum, opt.maximum, value, span, opt.upsideDown);
  if (value > opt.maximum) to = start + span + 40;
  if (value < opt.minimum) to = start - 40;
  const QPoint grip = handle.center();
  const QPoint offset = grip - handle.topLeft();
  const QPoint end = across ? QPoint(to + offset.x(), grip.y()) : QPoint(grip.x(), to + offset.y());
  QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, grip);
  QTest::mouseMove(bar, (grip + end) / 2);
  QTest::mouseMove(bar, end);
  QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, end);
}

// The menus from the menu bar down to `action`, outermost first; empty when
// no menu of the bar holds it.
inline bool MenuPath(QMenu* menu, QAction* action, std::vector<QMenu*>& path) {
  path.push_back(menu);
  for (QAction* a : menu->actions()) {
    if (a == action) return true;
    if (a->menu() && MenuPath(a->menu(), action, path)) return true;
  }
  path.pop_back();
  return false;
}

inline bool WaitShown(QWidget* widget) {
  QElapsedTimer clock;
  clock.start();
  while (!widget->isVisible() && clock.elapsed() < 3000) QTest::qWait(10);
  return widget->isVisible();
}

// `action` chosen from the window's menus with the mouse: its menu opened
// from the bar, each sub-menu from its item, then the item itself. False
// when no menu shows it or a menu did not open.
inline bool ChooseMenu(QMenuBar* bar, QAction* action) {
  std::vector<QMenu*> path;
  for (QAction* top : bar->actions())
    if (top->menu() && MenuPath(top->menu(), action, path)) break;
  if (path.empty()) return false;
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(path[0]->menuAction()).center());
  if (!WaitShown(path[0])) return false;
  for (std::size_t i = 1; i < path.size(); ++i) {
    QMenu* parent = path[i - 1];
    const QPoint at = parent->actionGeometry(path[i]->menuAction()).center();
    QTest::mouseMove(parent, at);
    QTest::mouseClick(parent, Qt::LeftButton, Qt::NoModifier, at);
    if (!WaitShown(path[i])) return false;
  }
  QMenu* last = path.back();
  const QPoint at = last->actionGeometry(action).center();
  QTest::mouseMove(last, at);
  QTest::mouseClick(last, Qt::LeftButton, Qt::NoModifier, at);
  return true;
}

}  // namespace trevona::byhand
