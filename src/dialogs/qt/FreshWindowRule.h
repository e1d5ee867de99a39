#pragma once
// A window takes only the clicks and keys given to it. A box often opens
// where the last one stood, under the pointer and the fingers that answered
// that one: the second click of a double-click, a key still held, a second
// Enter pressed at once would answer the new box unread. So no window of
// the program (a box, a form, the main window itself) takes, from the moment
// it is shown or a box over it goes:
// - a press of the mouse or of a key that began before that moment (a key
//   held down repeats into it; a button let go there was pressed elsewhere);
// - a click, or an Enter, Space or Escape, within the system's double-click
//   time of that moment.
// Typing into a field that has just opened is taken: only the keys that
// answer a window wait. The moments are measured on the input clock
// (platform/InputClock.h).
#include <QHash>
#include <QObject>
#include <cstdint>

class QEvent;
class QWidget;

namespace trevona {

class TFreshWindowRule : public QObject {
 public:
  // The rule over every window of the application from now on; the second
  // and later calls do nothing.
  static void Install();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TFreshWindowRule() = default;
  // The moment `window` became the person's: shown, or no longer held by a
  // box over it.
  void Mark(QWidget& window);
  // The window of the program an input event is for; null for windows the
  // rule leaves alone (menus, drop-down lists, tips).
  static QWidget* WindowOf(QObject* watched);
  // Whether `window` refuses `event` of the person's.
  bool Refuses(const QWidget& window, QEvent& event);

  std::uint64_t Order_ = 0;  // counts the moments and presses, in the order they came
  // The mouse: the order of its last press and whether that press was refused.
  std::uint64_t PressOrder_ = 0;
  bool PressRefused_ = false;
  // Each key: the order of its last press (not a repeat) and whether that
  // press was refused.
  struct TKeyDown {
    std::uint64_t Order = 0;
    bool Refused = false;
  };
  QHash<int, TKeyDown> KeysDown_;
};

}  // namespace trevona
