#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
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
  // The view beside the pages as wide as the 837 x 701 window's, within the screen.
  const QSize screen = form.screen()->availableGeometry().size();
  EXPECT_EQ(form.size(), QSize(837 + form.PageControl()->maximumWidth(), 701).boundedTo(screen));
  EXPECT_GT(form.PageControl()->count(), 0);
  EXPECT_NE(form.ViewArea(), nullptr);
}

}  // namespace
}  // namespace trevona
