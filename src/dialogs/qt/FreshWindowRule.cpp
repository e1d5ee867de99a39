#include "dialogs/qt/FreshWindowRule.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QStyleHints>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include "platform/InputClock.h"

namespace trevona {

namespace {

// Where a window keeps the moment it became the person's.
constexpr const char* kSince = "trevonaFreshSince";
constexpr const char* kOrder = "trevonaFreshOrder";

QPointer<TFreshWindowRule>& Installed() {
  static QPointer<TFreshWindowRule> rule;
  return rule;
}

// The windows a person answers or works in: not a menu, a drop-down list or
// a tip, each of which opens under the press that asked for it.
bool Ruled(const QWidget& window) {
  switch (window.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
      return true;
    default:
      return false;
  }
}

// The keys that answer a window: its default or focused button, a button
// pressed with the space bar, Escape.
bool Answers(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Escape;
}

}  // namespace

void TFreshWindowRule::Install() {
  if (Installed() || !qApp) return;
  auto* rule = new TFreshWindowRule;
  rule->setParent(qApp);
  qApp->installEventFilter(rule);
  Installed() = rule;
}

void TFreshWindowRule::Mark(QWidget& window) {
  window.setProperty(kSince, QVariant::fromValue<qint64>(InputClockMs()));
  window.setProperty(kOrder, QVariant::fromValue<quint64>(++Order_));
}

QWidget* TFreshWindowRule::WindowOf(QObject* watched) {
  QWidget* window = nullptr;
  if (watched->isWidgetType()) {
    window = static_cast<QWidget*>(watched)->window();
  } else if (watched->isWindowType()) {
    // A press reaches a widget through its window, where Qt hands the
    // widget the focus first: a press refused stops there.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->windowHandle() == watched) {
        window = top;
        break;
      }
  }
  return window && Ruled(*window) && window->property(kOrder).isValid() ? window : nullptr;
}

bool TFreshWindowRule::Refuses(const QWidget& window, QEvent& event) {
  const std::uint64_t since = window.property(kOrder).value<quint64>();
  const auto soon = [&window] {
    const qint64 at = window.property(kSince).value<qint64>();
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    return InputClockMs() - at < interval;
  };
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      PressOrder_ = ++Order_;
      PressRefused_ = soon();
      return PressRefused_;
    case QEvent::MouseButtonRelease:
      // Let go here after a press refused, or made before the window was there.
      return PressRefused_ || PressOrder_ < since;
    case QEvent::KeyPress: {
      const auto& key = static_cast<const QKeyEvent&>(event);
      if (key.isAutoRepeat()) {
        const auto down = KeysDown_.constFind(key.key());
        // Held down from before the window was there, or refused.
        return down == KeysDown_.cend() || down->Order < since || down->Refused;
      }
      TKeyDown& down = KeysDown_[key.key()];
      down.Order = ++Order_;
      down.Refused = Answers(key.key()) && soon();
      return down.Refused;
    }
    case QEvent::KeyRelease: {
      const auto& key = static_cast<const QKeyEvent&>(event);
      // Its press stays on record: the release goes up through the
      // widgets that let it pass, each looking at it.
      const auto down = KeysDown_.constFind(key.key());
      return down == KeysDown_.cend() || down->Order < since || down->Refused;
    }
    default:
      return false;
  }
}

bool TFreshWindowRule::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::WindowUnblocked:
      if (watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && Ruled(*widget)) Mark(*widget);
      }
      return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // A key goes from the window to the widget with the focus, which
      // alone looks at it: each key is counted once.
      if (!watched->isWidgetType()) return false;
      [[fallthrough]];
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
      // Only the person's own input: what the program sends itself is not
      // a click or key that lands where it was not aimed.
      if (!event->spontaneous()) return false;
      if (QWidget* window = WindowOf(watched)) return Refuses(*window, *event);
      return false;
    default:
      return false;
  }
}

}  // namespace trevona
