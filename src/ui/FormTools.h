#pragma once
// Small pieces the main window's pages, menus and commands are built from.
#include <QAction>
#include <QByteArray>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QScrollArea>
#include <QString>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/qt/FileBytes.h"

namespace trevona {

// The engine's text, which is UTF-8, as the widgets take it.
inline QString Q(const std::string& s) { return QString::fromStdString(s); }

// The folder the program runs from, as the system names it: its name need
// not be UTF-8 text. Qt's own answer is the stand-in where the link cannot
// be read.
std::filesystem::path ProgramFolder();

// A handler a controller hooks into a callback of an engine object that
// outlives it, marked with the controller and holding the handler it took
// the place of. Hooks stack: the newest runs, and when a controller goes its
// hook leaves the chain wherever it stands in it, so the handlers below come
// back whatever order the controllers go in.
template <class Sig>
struct THookedBy;
template <class R, class... A>
struct THookedBy<R(A...)> {
  const void* Owner;
  std::function<R(A...)> Handler;
  std::function<R(A...)> Before;  // what this hook took the place of
  bool RunsBefore = false;        // a chained hook runs Before after its own handler
  R operator()(A... a) const {
    if constexpr (std::is_void_v<R>) {
      if (RunsBefore) {
        Handler(a...);
        if (Before) Before(std::forward<A>(a)...);
        return;
      }
    }
    return Handler(std::forward<A>(a)...);
  }
};

// What a test sees of each hook as it is set: who set it, over whose hook,
// and, asked later, whether it is still in its slot's chain and whose hook
// the slot runs first.
struct THookSeen {
  const void* Owner = nullptr;
  const void* Below = nullptr;  // null: over no one's hook
  std::function<bool()> Held;
  std::function<const void*()> Top;
};
// Told of every hook set (Hook, Chain, HookPointer) while a test has set it.
inline std::function<void(THookSeen)>& HookWatch() {
  static std::function<void(THookSeen)> watch;
  return watch;
}

namespace hook_detail {
template <class Sig>
const void* TopOwner(const std::function<Sig>& slot) {
  const auto* hooked = slot.template target<THookedBy<Sig>>();
  return hooked ? hooked->Owner : nullptr;
}
template <class Sig>
bool Holds(const std::function<Sig>& slot, const void* owner) {
  for (const auto* hooked = slot.template target<THookedBy<Sig>>(); hooked;
       hooked = hooked->Before.template target<THookedBy<Sig>>())
    if (hooked->Owner == owner) return true;
  return false;
}
}  // namespace hook_detail

// `owner`'s handler in `slot`, in place of the one there; that one comes
// back when `owner` unhooks.
template <class Sig, class F>
void Hook(std::function<Sig>& slot, const void* owner, F&& handler) {
  const void* below = hook_detail::TopOwner(slot);
  std::function<Sig> before = std::move(slot);
  slot = THookedBy<Sig>{owner, std::function<Sig>(std::forward<F>(handler)), std::move(before)};
  if (auto& watch = HookWatch())
    watch({owner, below, [&slot, owner] { return hook_detail::Holds(slot, owner); },
           [&slot] { return hook_detail::TopOwner(slot); }});
}

// As Hook, but the handler it replaces still runs, after `owner`'s.
template <class... A, class F>
void Chain(std::function<void(A...)>& slot, const void* owner, F&& handler) {
  Hook(slot, owner, std::forward<F>(handler));
  slot.template target<THookedBy<void(A...)>>()->RunsBefore = true;
}

// Takes `owner`'s hooks out of `slot`'s chain, wherever they stand: each
// gives its place back to the handler it replaced.
template <class Sig>
void Unhook(std::function<Sig>& slot, const void* owner) {
  std::function<Sig>* link = &slot;
  while (auto* hooked = link->template target<THookedBy<Sig>>()) {
    if (hooked->Owner == owner) {
      std::function<Sig> before = std::move(hooked->Before);
      *link = std::move(before);
    } else {
      link = &hooked->Before;
    }
  }
}

// The same for a pointer an engine object or a widget reads: the pointers
// set over it are kept, by the slot's address, until the last of their
// owners has gone. An owner that sets its pointer again takes the top anew.
namespace hook_detail {
struct TPointerLink {
  const void* Owner;  // null: what the slot held before any hook
  const void* Value;
};
inline std::map<const void*, std::vector<TPointerLink>>& PointerChains() {
  static std::map<const void*, std::vector<TPointerLink>> chains;
  return chains;
}
inline bool PointerHeld(const void* slot, const void* owner) {
  const auto& chains = PointerChains();
  const auto it = chains.find(slot);
  return it != chains.end() &&
         std::any_of(it->second.begin(), it->second.end(), [owner](const TPointerLink& l) { return l.Owner == owner; });
}
inline const void* PointerTop(const void* slot) {
  const auto& chains = PointerChains();
  const auto it = chains.find(slot);
  return it == chains.end() ? nullptr : it->second.back().Owner;
}
}  // namespace hook_detail

template <class T>
void HookPointer(T*& slot, const void* owner, T* value) {
  auto& chain = hook_detail::PointerChains()[&slot];
  if (chain.empty()) chain.push_back({nullptr, slot});
  std::erase_if(chain, [owner](const hook_detail::TPointerLink& l) { return l.Owner == owner; });
  const void* below = chain.back().Owner;
  chain.push_back({owner, value});
  slot = value;
  if (auto& watch = HookWatch())
    watch({owner, below, [&slot, owner] { return hook_detail::PointerHeld(&slot, owner); },
           [&slot] { return hook_detail::PointerTop(&slot); }});
}

// As HookPointer, for a slot of `holder`, whose chain goes with it should
// it go before the owners: no later object at its address inherits it.
template <class T>
void HookPointer(QObject* holder, T*& slot, const void* owner, T* value) {
  const void* key = &slot;
  const bool fresh = !hook_detail::PointerChains().contains(key);
  HookPointer(slot, owner, value);
  if (fresh) QObject::connect(holder, &QObject::destroyed, [key] { hook_detail::PointerChains().erase(key); });
}

template <class T>
void UnhookPointer(T*& slot, const void* owner) {
  auto& chains = hook_detail::PointerChains();
  const auto it = chains.find(&slot);
  if (it == chains.end()) return;
  std::vector<hook_detail::TPointerLink>& chain = it->second;
  if (!std::erase_if(chain, [owner](const hook_detail::TPointerLink& l) { return l.Owner == owner; })) return;
  slot = static_cast<T*>(const_cast<void*>(chain.back().Value));
  if (chain.size() == 1) chains.erase(it);
}

// The menu bar's menu of that object name, added with `title` when there is
// none: the parts of the window add their commands to the menus they share.
inline QMenu* FindOrAddMenu(QMenuBar* bar, const char* name, const char* title) {
  if (auto* menu = bar->findChild<QMenu*>(QString::fromUtf8(name))) return menu;
  QMenu* menu = bar->addMenu(QString::fromUtf8(title));
  menu->setObjectName(QString::fromUtf8(name));
  return menu;
}

// Calls back on every mouse release over the widgets it watches: clicks on
// the read-only edits start their input.
class TClickFilter : public QObject {
 public:
  TClickFilter(QObject* parent, std::function<void(QObject*)> onClick) : QObject(parent), OnClick_(std::move(onClick)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) OnClick_(watched);
    return false;
  }

 private:
  std::function<void(QObject*)> OnClick_;
};

// Watches the whole application: a key sent to a control of `window` that
// is not shown (a control of a page left behind) is dropped, wherever the
// focus was left.
class THiddenKeyGuard : public QObject {
 public:
  explicit THiddenKeyGuard(QWidget* window) : QObject(window), Window_(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    if (watched == Window_ || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    return !widget->isVisible() && Window_->isAncestorOf(widget);
  }

 private:
  QWidget* Window_;
};

// A tab page whose contents scroll, so the pages never make the window
// taller than its owner chose. Returns the contents widget. `pageBehind`:
// the page's own background shows behind the contents, as on a page that
// does not scroll.
inline QWidget* ScrolledPage(QWidget* page, bool pageBehind = false) {
  auto* box = new QVBoxLayout(page);
  box->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(page);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* contents = new QWidget(scroll);
  scroll->setWidget(contents);
  if (pageBehind) {
    scroll->viewport()->setAutoFillBackground(false);
    contents->setAutoFillBackground(false);
  }
  box->addWidget(scroll);
  return contents;
}

// A tool button on `page`, captioned and hinted with `hint`, added to `into`.
inline QToolButton* MakeToolButton(QWidget* page, QLayout* into, const char* name, const char* hint, bool checkable,
                                   bool down) {
  auto* b = new QToolButton(page);
  b->setObjectName(QString::fromUtf8(name));
  b->setToolTip(QString::fromUtf8(hint));
  b->setText(QString::fromUtf8(hint));
  b->setCheckable(checkable);
  b->setChecked(down);
  into->addWidget(b);
  return b;
}

// A caption beside `field` in `form`, named after the field with "Cap".
inline QLabel* AddCaptionedRow(QFormLayout* form, QWidget* page, const char* caption, QWidget* field) {
  auto* label = new QLabel(QString::fromUtf8(caption), page);
  label->setObjectName(field->objectName() + QStringLiteral("Cap"));
  label->setBuddy(field);
  form->addRow(label, field);
  return label;
}

// The owner's action of that name, made with `caption` when there is none:
// the session may have made it already (the cabinet's switches show their
// state there), so one name always means one action.
inline QAction* NamedAction(QWidget* owner, const char* name, const char* caption, bool checkable = false) {
  auto* action = owner->findChild<QAction*>(QString::fromUtf8(name));
  if (!action) {
    action = new QAction(QString::fromUtf8(caption), owner);
    action->setObjectName(QString::fromUtf8(name));
    owner->addAction(action);
  }
  action->setCheckable(checkable);
  return action;
}

// As NamedAction, added to `menu` when there is one.
inline QAction* NamedMenuAction(QWidget* owner, QMenu* menu, const char* name, const char* caption,
                                bool checkable = false) {
  QAction* action = NamedAction(owner, name, caption, checkable);
  if (menu) menu->addAction(action);
  return action;
}

// The owner's timer of that name, made with `ms` when there is none.
inline QTimer* NamedTimer(QObject* owner, const char* name, int ms, bool singleShot = true) {
  if (auto* t = owner->findChild<QTimer*>(QString::fromUtf8(name))) return t;
  auto* timer = new QTimer(owner);
  timer->setObjectName(QString::fromUtf8(name));
  timer->setSingleShot(singleShot);
  timer->setInterval(ms);
  return timer;
}

}  // namespace trevona
