#include "ui/GuardedApplication.h"
#include "ui/MainForm.h"

int main(int argc, char** argv) {
  trevona::TGuardedApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Trevona 3D"));
  trevona::TMainForm mainForm;
  mainForm.show();
  // A data folder without its start-up files ends the program here; so does
  // a fault during start-up, after its message.
  bool started = false;
  trevona::DeliverGuarded([&] { return started = mainForm.StartUp(); });
  if (!started) return 0;
  return app.exec();
}
