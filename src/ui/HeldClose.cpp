#include "ui/HeldClose.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <xcb/xcb.h>

namespace trevona {

namespace {

std::uint32_t InternAtom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (!reply) return 0;
  const std::uint32_t atom = reply->atom;
  std::free(reply);
  return atom;
}

}  // namespace

THeldClose::THeldClose(QWidget& window, TRun run, std::function<bool()> asking)
    : Window_(&window), Run_(std::move(run)), Asking_(std::move(asking)) {
  // Only X11 hands a window manager's close to the program as a message it
  // can see; elsewhere (offscreen) there is none to keep.
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return;
  Protocols_ = InternAtom(x11->connection(), "WM_PROTOCOLS");
  DeleteWindow_ = InternAtom(x11->connection(), "WM_DELETE_WINDOW");
  if (!Protocols_ || !DeleteWindow_) return;
  Again_.setSingleShot(true);
  Again_.setInterval(50);
  connect(&Again_, &QTimer::timeout, this, &THeldClose::HandOn);
  window.installEventFilter(this);
  qApp->installNativeEventFilter(this);
}

THeldClose::~THeldClose() {
  if (qApp && Protocols_) qApp->removeNativeEventFilter(this);
}

bool THeldClose::Blocked() const {
  // An application-modal box holds every other window; a box modal to the
  // main window holds it. Either stands as the modal window.
  const QWindow* modal = QGuiApplication::modalWindow();
  return modal && Window_ && modal != Window_->windowHandle();
}

bool THeldClose::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || !Window_) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
  const auto* client = static_cast<const xcb_client_message_event_t*>(message);
  if (client->format != 32 || client->type != Protocols_ || client->data.data32[0] != DeleteWindow_) return false;
  if (client->window != Window_->internalWinId()) return false;
  // Qt goes on and drops it, as the window is held; a close it lets
  // through reaches the window and takes the place of the kept one. The
  // window's own questions and the question after a run are that close.
  if (!Blocked() || Asking_() || Confirming_) return false;
  if (!Held_) {
    Held_ = true;
    DuringRun_ = false;
    ShownBefore_ = Shows();
  }
  DuringRun_ = DuringRun_ || GoesOn();
  return false;
}

bool THeldClose::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Window_) {
    if (event->type() == QEvent::Close) Held_ = DuringRun_ = false;
    // Looked at once the box's answer has been taken: what it starts (the
    // nesting after a DXF run's question) is armed by then.
    if (event->type() == QEvent::WindowUnblocked && Held_) QTimer::singleShot(0, this, &THeldClose::HandOn);
  }
  return QObject::eventFilter(watched, event);
}

void THeldClose::HandOn() {
  if (!Held_ || !Window_) return;
  // A box opened again waits for its answer: its unblocking looks again.
  if (Blocked()) return;
  // Never in the middle of a run: its next step would open its box over
  // the close's questions, or go on after the program was asked to end.
  // Nor while a run's command is still at its first question: whether a
  // run comes is not known until it has been answered.
  if (GoesOn() || Starts()) {
    DuringRun_ = DuringRun_ || GoesOn();
    Again_.start();
    return;
  }
  if (!Shows()) {
    ShownBefore_ = false;
  } else if (!ShownBefore_) {
    DuringRun_ = true;
    Again_.start();
    return;
  }
  Held_ = false;
  if (std::exchange(DuringRun_, false) && Run_.MayClose) {
    const QScopedValueRollback confirming(Confirming_, true);
    if (!Run_.MayClose() || !Window_) return;
  }
  Window_->close();
}

}  // namespace trevona
