#include "dialogs/qt/SingleInstance.h"
#include "ui/GuardedApplication.h"
#include "ui/MainForm.h"

int main(int argc, char** argv) {
  trevona::TGuardedApplication app(argc, argv);
  const QString title = QStringLiteral("Trevona 3D");
  QApplication::setApplicationName(title);
  // A second start hands over to the running copy before anything is shown
  // or written.
  trevona::TOne one(title);
  if (one.Check()) return 0;
  trevona::TMainForm mainForm;
  one.OnRaise = [&mainForm] { trevona::TOne::Raise(&mainForm); };
  mainForm.show();
  // A data folder without its start-up files ends the program here; so does
  // a fault during start-up, after its message.
  bool started = false;
  trevona::DeliverGuarded([&] { return started = mainForm.StartUp(); });
  if (!started) return 0;
  return app.exec();
}
