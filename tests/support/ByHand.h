#pragma once
// What a person does to a window, as mouse and key events on the widget:
// press a button, choose a list entry, type into an edit, change a page,
// move a slider or scroll bar, follow a link.
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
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
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "support/WaitUntil.h"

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

// Where the style draws the parts of `slider`, as it sees it now.
inline QStyleOptionSlider SliderOption(const QAbstractSlider* slider) {
  QStyleOptionSlider option;
  option.initFrom(slider);
  option.subControls = QStyle::SC_All;
  option.orientation = slider->orientation();
  option.minimum = slider->minimum();
  option.maximum = slider->maximum();
  option.sliderPosition = slider->sliderPosition();
  option.sliderValue = slider->value();
  option.singleStep = slider->singleStep();
  option.pageStep = slider->pageStep();
  const bool horizontal = slider->orientation() == Qt::Horizontal;
  if (horizontal) option.state |= QStyle::State_Horizontal;
  // A scroll bar and a slider read "inverted" differently.
  option.upsideDown = qobject_cast<const QScrollBar*>(slider)
                          ? slider->invertedAppearance()
                          : horizontal ? slider->invertedAppearance() != slider->isRightToLeft()
                                       : !slider->invertedAppearance();
  return option;
}

// `slider` moved to `value`, its page shown first. A control that takes
// the focus is clicked on its handle and keyed: Home or End, then the page
// and arrow keys, each key's move watched, as a person watches the handle.
// A scroll bar takes no focus: its handle is dragged near the value and its
// arrow buttons clicked until the value shows.
inline void SlideTo(QAbstractSlider* slider, int value) {
  Reveal(slider);
  if (slider->value() == value) return;
  const bool bar = qobject_cast<QScrollBar*>(slider) != nullptr;
  const QStyle::ComplexControl control = bar ? QStyle::CC_ScrollBar : QStyle::CC_Slider;
  const auto part = [&](QStyle::SubControl sub) {
    const QStyleOptionSlider option = SliderOption(slider);
    return slider->style()->subControlRect(control, &option, sub, slider);
  };
  const QRect handle = part(bar ? QStyle::SC_ScrollBarSlider : QStyle::SC_SliderHandle);
  const int limit = slider->maximum() - slider->minimum() + 2;
  if (slider->focusPolicy() & Qt::ClickFocus) {
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, handle.center());
    if (value <= slider->minimum()) return QTest::keyClick(slider, Qt::Key_Home);
    if (value >= slider->maximum()) return QTest::keyClick(slider, Qt::Key_End);
    // From the low end the key that lowers does nothing: one try tells
    // which arrow and page key raise the value.
    QTest::keyClick(slider, Qt::Key_Home);
    QTest::keyClick(slider, Qt::Key_Up);
    const bool upRaises = slider->value() > slider->minimum();
    const Qt::Key arrow = upRaises ? Qt::Key_Up : Qt::Key_Down;
    const Qt::Key page = upRaises ? Qt::Key_PageUp : Qt::Key_PageDown;
    if (!upRaises) QTest::keyClick(slider, arrow);
    for (int i = 0; i < limit && value - slider->value() >= slider->pageStep(); ++i) QTest::keyClick(slider, page);
    for (int i = 0; i < limit && slider->value() < value; ++i) QTest::keyClick(slider, arrow);
    return;
  }
  // The handle dragged along the groove to where the value puts it.
  const QStyleOptionSlider option = SliderOption(slider);
  const QRect groove = part(bar ? QStyle::SC_ScrollBarGroove : QStyle::SC_SliderGroove);
  const bool horizontal = slider->orientation() == Qt::Horizontal;
  const int span = horizontal ? groove.width() - handle.width() : groove.height() - handle.height();
  const int at = QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), value, span, option.upsideDown);
  const QPoint from = handle.center();
  const QPoint to = horizontal ? QPoint(groove.x() + at + (from.x() - handle.x()), from.y())
                               : QPoint(from.x(), groove.y() + at + (from.y() - handle.y()));
  QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(slider, to);
  QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, to);
  // The last steps with the arrow buttons, while each one brings it nearer.
  if (!bar) return;
  for (int i = 0; i < limit && slider->value() != value; ++i) {
    const int before = slider->value();
    const QRect arrow = part(before < value ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine);
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, arrow.center());
    if (std::abs(slider->value() - value) >= std::abs(before - value)) break;
  }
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

// The edit clicked into, all it held selected with Home, then Shift+End,
// and `text` typed over it; an empty `text` deletes the selection.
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
  return test::WaitUntil([widget] { return widget->isVisible(); });
}

// `action` chosen from the window's menus with the mouse: its menu opened
// from the bar, each sub-menu from its item, then the item itself. Returns
// once the program has acted on the choice (the action fired) and the menus
// have closed, so that the next step starts where a person's would; false
// when no menu shows it, a menu did not open or close or the click chose
// nothing.
inline bool ChooseMenu(QMenuBar* bar, QAction* action) {
  std::vector<QMenu*> path;
  for (QAction* top : bar->actions())
    if (top->menu() && MenuPath(top->menu(), action, path)) break;
  if (path.empty()) return false;
  // A menu of the last step still closing would take this click on the bar
  // as the one that closes it.
  if (!test::WaitUntil([] { return QApplication::activePopupWidget() == nullptr; })) return false;
  // A list's drop-down already hidden can still hold the activation, whose
  // late loss would close the menu about to open. A person's click on the
  // window would have the window manager give it back to the window; the
  // offscreen platform has none to do so, so it is asked for here.
  const auto heldByHiddenPopup = [] {
    const QWidget* active = QApplication::activeWindow();
    return active && active->windowType() == Qt::Popup;
  };
  if (heldByHiddenPopup()) {
    bar->window()->activateWindow();
    if (!test::WaitUntil([&] { return !heldByHiddenPopup(); })) return false;
  }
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
  std::vector<QPointer<QMenu>> menus(path.begin(), path.end());
  bool acted = false;
  const QMetaObject::Connection watch = QObject::connect(action, &QAction::triggered, [&acted] { acted = true; });
  QTest::mouseClick(last, Qt::LeftButton, Qt::NoModifier, at);
  const bool done = test::WaitUntil([&] {
    return acted && std::none_of(menus.begin(), menus.end(), [](const QPointer<QMenu>& m) { return m && m->isVisible(); });
  });
  QObject::disconnect(watch);
  return done;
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
