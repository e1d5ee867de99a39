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
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace trevona {

// The engine's text, which is UTF-8, as the widgets take it.
inline QString Q(const std::string& s) { return QString::fromStdString(s); }

// The address of a file for the desktop to open, made of the path's bytes,
// each kept as it is: a folder whose name is no UTF-8 would become another
// name through a QString. A relative path is taken from the current folder.
inline QUrl FileUrl(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path whole = std::filesystem::absolute(file, ec);
  if (ec) whole = file;
  const QByteArray bytes(whole.native().data(), static_cast<qsizetype>(whole.native().size()));
  return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

// The path a file address names, as the system's bytes (FileUrl's inverse).
inline std::string FilePathBytes(const QUrl& url) {
  return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

// A handler a controller hooks into a callback of an engine object that
// outlives it, marked with the controller: at its end the controller takes
// back its own handler and leaves one another part set since alone.
template <class Sig>
struct THookedBy;
template <class R, class... A>
struct THookedBy<R(A...)> {
  const void* Owner;
  std::function<R(A...)> Handler;
  R operator()(A... a) const { return Handler(std::forward<A>(a)...); }
};

template <class Sig, class F>
void Hook(std::function<Sig>& slot, const void* owner, F&& handler) {
  slot = THookedBy<Sig>{owner, std::function<Sig>(std::forward<F>(handler))};
}

// True while `slot` holds a handler `owner` hooked in.
template <class Sig>
bool HookedBy(const std::function<Sig>& slot, const void* owner) {
  const auto* hooked = slot.template target<THookedBy<Sig>>();
  return hooked && hooked->Owner == owner;
}

// Clears `slot` if it holds `owner`'s handler.
template <class Sig>
void Unhook(std::function<Sig>& slot, const void* owner) {
  if (HookedBy(slot, owner)) slot = nullptr;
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
// taller than its owner chose. Returns the contents widget.
inline QWidget* ScrolledPage(QWidget* page) {
  auto* box = new QVBoxLayout(page);
  box->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(page);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* contents = new QWidget(scroll);
  scroll->setWidget(contents);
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
