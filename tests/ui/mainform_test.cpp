#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTabWidget>

#include "ui/MainForm.h"
#include "support/App.h"

namespace trevona {
namespace {

TEST(MainForm, OpensTitledWithItsPagesAndViewArea) {
  const auto app = test::OwnApp();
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
