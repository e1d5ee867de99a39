#pragma once
// What a person does to a window, as mouse and key events on the widget:
// press a button, choose a list entry, type into an edit, change a page,
// drag a scroll bar, follow a link.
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
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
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

// The row of `index` clicked with the mouse where the view shows it. False
// when the row is not in sight.
inline bool ClickRow(QAbstractItemView* view, const QModelIndex& index) {
  Reveal(view);
  const QRect row = view->visualRect(index);
  if (!index.isValid() || !view->viewport()->rect().contains(row.center())) return false;
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
  return true;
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

// Where the style draws `part` of the scroll bar as it stands now.
inline QRect ScrollBarPart(QScrollBar* bar, QStyle::SubControl part) {
  struct Options : QScrollBar {
    using QScrollBar::initStyleOption;
  };
  void (QScrollBar::*fill)(QStyleOptionSlider*) const = &Options::initStyleOption;
  QStyleOptionSlider opt;
  (bar->*fill)(&opt);
  return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
}

// The handle dragged with the mouse to about `value`, then the arrow at
// either end clicked until the bar shows `value` exactly. False when the
// bar will not get there.
inline bool Slide(QScrollBar* bar, int value) {
  Reveal(bar);
  const bool across = bar->orientation() == Qt::Horizontal;
  const QRect handle = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider);
  const QRect groove = ScrollBarPart(bar, QStyle::SC_ScrollBarGroove);
  const int length = across ? handle.width() : handle.height();
  const int room = (across ? groove.width() : groove.height()) - length;
  if (length <= 0 || room <= 0) return false;
  const int along = QStyle::sliderPositionFromValue(bar->minimum(), bar->maximum(), value, room, bar->invertedAppearance()) +
                    (across ? groove.left() : groove.top()) + length / 2;
  const QPoint from = handle.center();
  const QPoint to = across ? QPoint(along, from.y()) : QPoint(from.x(), along);
  QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(bar, (from + to) / 2);
  QTest::mouseMove(bar, to);
  QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, to);
  for (int guard = 0; bar->value() != value && guard < 1000; ++guard) {
    const int before = bar->value();
    const auto arrow = before < value ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, ScrollBarPart(bar, arrow).center());
    if (bar->value() == before) return false;
  }
  return bar->value() == value;
}

// The link that shows `text` clicked with the mouse where the browser shows
// it. False when the page has no such text, the text is no link or it lies
// outside the visible part of the page.
inline bool ClickLink(QTextBrowser* browser, const QString& text) {
  const QTextCursor found = browser->document()->find(text, 0, QTextDocument::FindCaseSensitively);
  if (found.isNull()) return false;
  QTextCursor middle(browser->document());
  middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
  const QPoint at = browser->cursorRect(middle).center();
  if (!browser->viewport()->rect().contains(at) || browser->anchorAt(at).isEmpty()) return false;
  QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  return true;
}

}  // namespace trevona::byhand
