#pragma once
// A window closed as a window manager closes it (Alt+F4, the title bar's
// close): a WM_DELETE_WINDOW message sent to it from a connection of its
// own, on an X server. Returns once the program has read the message (Qt
// has then taken or dropped it).
#include <gtest/gtest.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "support/WaitUntil.h"

namespace trevona::test {

namespace wm_close_detail {

inline std::uint32_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  if (!reply) return 0;
  const std::uint32_t atom = reply->atom;
  std::free(reply);
  return atom;
}

// Counts the window manager's closes that reach the program for a window.
class TCloseWatch : public QAbstractNativeEventFilter {
 public:
  TCloseWatch(std::uint32_t protocols, std::uint32_t deleteWindow, std::uint32_t window)
      : Protocols_(protocols), Delete_(deleteWindow), Window_(window) {
    qApp->installNativeEventFilter(this);
  }
  ~TCloseWatch() override { qApp->removeNativeEventFilter(this); }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_client_message_event_t*>(message);
    if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE && e->type == Protocols_ && e->data.data32[0] == Delete_ &&
        e->window == Window_)
      ++Seen;
    return false;
  }
  int Seen = 0;

 private:
  std::uint32_t Protocols_, Delete_, Window_;
};

}  // namespace wm_close_detail

inline void CloseAsTheWindowManager(QWidget& window) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  ASSERT_EQ(xcb_connection_has_error(c), 0);
  const std::uint32_t protocols = wm_close_detail::Atom(c, "WM_PROTOCOLS");
  const std::uint32_t deleteWindow = wm_close_detail::Atom(c, "WM_DELETE_WINDOW");
  const auto id = static_cast<std::uint32_t>(window.winId());
  wm_close_detail::TCloseWatch watch(protocols, deleteWindow, id);
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = id;
  e.type = protocols;
  e.data.data32[0] = deleteWindow;
  e.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(c, 0, id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  xcb_disconnect(c);
  ASSERT_TRUE(WaitUntil([&] { return watch.Seen == 1; })) << "the program never read the close";
}

}  // namespace trevona::test
