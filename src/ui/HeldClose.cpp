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
  Again_.setSingleShot(true);
  Again_.setInterval(50);
  connect(&Again_, &QTimer::timeout, this, &THeldClose::HandOn);
  window.installEventFilter(this);
  // Only X11 hands a window manager's close to the program as a message it
  // can see while a box holds the window; elsewhere (offscreen) every close
  // reaches the window itself.
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return;
  Protocols_ = InternAtom(x11->connection(), "WM_PROTOCOLS");
  DeleteWindow_ = InternAtom(x11->connection(), "WM_DELETE_WINDOW");
  if (!Protocols_ || !DeleteWindow_) return;
  qApp->installNativeEventFilter(this);
}

THeldClose::~THeldClose() {
  if (qApp && Protocols_ && DeleteWindow_) qApp->removeNativeEventFilter(this);
}

bool THeldClose::Blocked() const {
  // An application-modal box holds every other window; a box modal to the
  // main window holds it. Either stands as the modal window.
  const QWindow* modal = QGuiApplication::modalWindow();
  return modal && Window_ && modal != Window_->windowHandle();
}

void THeldClose::Keep() {
  if (!Held_) {
    Held_ = true;
    DuringRun_ = false;
    Agreed_ = false;
    ShownBefore_ = Shows();
  }
  DuringRun_ = DuringRun_ || GoesOn();
}

bool THeldClose::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || !Window_) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
  const auto* client = static_cast<const xcb_client_message_event_t*>(message);
  if (client->format != 32 || client->type != Protocols_ || client->data.data32[0] != DeleteWindow_) return false;
  if (client->window != Window_->internalWinId()) return false;
  // Qt goes on and drops it, as the window is held; a close it lets
  // through reaches the window (Decide). The window's own questions and
  // the close's own are that close, not another.
  if (!Blocked() || Asking_() || Confirming_) return false;
  Keep();
  // Over a window the close need not wait for, it is asked about now.
  if (AsksAtOnce()) QTimer::singleShot(0, this, &THeldClose::HandOn);
  return false;
}

void THeldClose::Waiting(bool waits) {
  if (waits == Waiting_) return;
  Waiting_ = waits;
  if (Run_.Waits) Run_.Waits(waits);
}

bool THeldClose::Decide() {
  // The kept close, given on.
  if (HandingOn_) return true;
  // A close while the close's own question stands is that close.
  if (Confirming_) return false;
  if (!Holds()) {
    // No run to wait for: this close is the one to answer now, whatever
    // a kept one still waited for (the nest window a run showed).
    Held_ = DuringRun_ = Agreed_ = false;
    Waiting(false);
    return true;
  }
  Keep();
  return Settle();
}

bool THeldClose::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Window_) {
    // Looked at once the box's answer has been taken: what it starts (the
    // nesting after a DXF run's question) is armed by then.
    if (event->type() == QEvent::WindowUnblocked && Held_) QTimer::singleShot(0, this, &THeldClose::HandOn);
  }
  return QObject::eventFilter(watched, event);
}

bool THeldClose::Settle() {
  if (!Held_ || !Window_) return false;
  // A box opened again waits for its answer: its unblocking looks again;
  // a window the close need not wait for does not hold it.
  if (Blocked() && !AsksAtOnce()) return false;
  // A job print commanded: whether to stop it is asked at once, and only
  // once; the question stays until it is answered, whatever the job does
  // meanwhile, and its answer is the person's.
  if (!Agreed_ && Stoppable() && Run_.AskStop) {
    bool stop = false;
    {
      const QScopedValueRollback confirming(Confirming_, true);
      stop = Run_.AskStop();
    }
    if (!Window_) return false;
    if (!stop) {
      Held_ = DuringRun_ = false;
      Waiting(false);
      if (Run_.Answered) Run_.Answered();
      return false;
    }
    Agreed_ = true;
    if (Stoppable() && Run_.Stop) Run_.Stop();
    if (Run_.Answered) Run_.Answered();
  }
  // Never in the middle of a run: its next step would open its box over
  // the close's questions, or go on after the program was asked to end;
  // and never before its pages are handed over and what came of them said.
  // Nor while a run's command is still at its first question: whether a
  // run comes is not known until it has been answered.
  if (GoesOn() || Starts() || Stoppable()) {
    DuringRun_ = DuringRun_ || GoesOn();
    Waiting(true);
    Again_.start();
    return false;
  }
  if (!Shows() || Agreed_) {
    ShownBefore_ = false;
  } else if (!ShownBefore_) {
    DuringRun_ = true;
    Waiting(true);
    Again_.start();
    return false;
  }
  Held_ = false;
  Waiting(false);
  const bool agreed = std::exchange(Agreed_, false);
  if (std::exchange(DuringRun_, false) && !agreed && Run_.MayClose) {
    bool close = false;
    {
      const QScopedValueRollback confirming(Confirming_, true);
      close = Run_.MayClose();
    }
    if (!close || !Window_) return false;
  }
  return true;
}

void THeldClose::HandOn() {
  if (!Held_ || !Window_ || !Settle()) return;
  const QScopedValueRollback handing(HandingOn_, true);
  Window_->close();
}

}  // namespace trevona
