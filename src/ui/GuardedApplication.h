#pragma once
// The application object of the program: every event and timer is delivered
// inside a last guard, so a fault in one handler is shown once and the
// program keeps running instead of ending with the user's work unsaved.
#include <QApplication>
#include <functional>
#include <string>

namespace trevona {

// Runs `deliver` and catches whatever it throws. The first fault is shown in
// one error box (through the default message presenter); faults raised while
// that box is up are not shown again. Returns what `deliver` returned, or
// false when it threw.
bool DeliverGuarded(const std::function<bool()>& deliver);

// Text of the error box for a fault described by `what`.
std::string UnhandledFaultText(const std::string& what);

class TGuardedApplication : public QApplication {
 public:
  // Qt takes the user's locale for the C library as well; the shop's files
  // and lists write and read their numbers with a point whatever it is.
  TGuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace trevona
