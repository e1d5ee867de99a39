#include <QApplication>

#include "ui/MainForm.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Trevona 3D"));
  trevona::TMainForm mainForm;
  mainForm.show();
  mainForm.StartView3D();
  return app.exec();
}
