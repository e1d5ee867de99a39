#include "ui/GuardedApplication.h"

#include <clocale>
#include <cstdio>
#include <exception>

#include "dialogs/XiDialog.h"

namespace trevona {

namespace {
bool gShowingFault = false;

void ReportFault(const std::string& what) {
  std::fprintf(stderr, "Trevona 3D: unhandled fault: %s\n", what.c_str());
  // The box runs its own event loop; a fault inside it would otherwise open
  // box after box.
  if (gShowingFault) return;
  gShowingFault = true;
  try {
    TXiDialog box;
    box.ShowErrorBox(UnhandledFaultText(what));
  } catch (...) {
    // Nothing more can be shown; the program carries on.
  }
  gShowingFault = false;
}
}  // namespace

std::string UnhandledFaultText(const std::string& what) {
  return "The last command could not be completed: " + (what.empty() ? std::string("unknown fault") : what) +
         ".\rThe program keeps running. Save your cabinet under a new name and check it before using it.";
}

bool DeliverGuarded(const std::function<bool()>& deliver) {
  try {
    return deliver();
  } catch (const std::exception& e) {
    ReportFault(e.what());
  } catch (...) {
    ReportFault("");
  }
  return false;
}

TGuardedApplication::TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {
  std::setlocale(LC_NUMERIC, "C");
}

bool TGuardedApplication::notify(QObject* receiver, QEvent* event) {
  return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

}  // namespace trevona
