#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>

#include "ui/MainForm.h"

namespace trevona {
namespace {

TEST(MainForm, OpensTitledWithItsPagesAndViewArea) {
  int argc = 1;
  char arg0[] = "ui_tests";
  char* argv[] = {arg0, nullptr};
  QApplication app(argc, argv);
  TMainForm form;
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Trevona 3D"));
  EXPECT_EQ(form.size(), QSize(837, 701));
  EXPECT_GT(form.PageControl()->count(), 0);
  EXPECT_NE(form.ViewArea(), nullptr);
}

}  // namespace
}  // namespace trevona
