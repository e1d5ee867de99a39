#include <QApplication>

#include "ui/MainForm.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Trevona 3D"));
  trevona::TMainForm mainForm;
  mainForm.show();
  // A data folder without its start-up files ends the program here.
  if (!mainForm.StartUp()) return 0;
  return app.exec();
}
