#pragma once
// A close the window manager gives the main window (Alt+F4, the title
// bar's close) while a box of the program holds the window: Qt drops such
// a close before the window sees it, so a person who closes during a DXF
// run, whose questions come one after another, would see nothing happen.
// The close is kept here and given to the window once no box holds it and
// what the box belongs to has ended; the window then asks its usual
// questions, as for File > Exit.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace trevona {

class THeldClose : public QObject, public QAbstractNativeEventFilter {
 public:
  // `window` is the main window. `underWay`: what the box belonged to goes
  // on (its next step armed, or a window it opened still shown), so the
  // close waits; what was under way already when the close came does not
  // hold it. `asking`: the window's own close is asking its questions;
  // a close given then is that close, not another.
  THeldClose(QWidget& window, std::function<bool()> underWay, std::function<bool()> asking);
  ~THeldClose() override;
  THeldClose(const THeldClose&) = delete;
  THeldClose& operator=(const THeldClose&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  bool Held() const { return Held_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void HandOn();
  bool Blocked() const;

  QPointer<QWidget> Window_;
  std::function<bool()> UnderWay_;
  std::function<bool()> Asking_;
  bool Held_ = false;
  bool WaitUnderWay_ = false;  // nothing was under way when the close came
  QTimer Again_;  // looks again while what the box belonged to goes on
  std::uint32_t Protocols_ = 0;
  std::uint32_t DeleteWindow_ = 0;
};

}  // namespace trevona
