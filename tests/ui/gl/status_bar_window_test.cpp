// The status bar on an Xvfb screen after a cabinet with fine lengths and a
// long name is opened from the File menu: each length reads whole in every
// unit mode, and the name reads whole where the window has room for it and
// ends in "…" where it has not, never cut off in the middle of a letter.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QStatusBar>
#include <QTest>

#include <filesystem>
#include <string>

#include "GlWindow.h"
#include "skin/qt/WqStatusBar.h"
#include "support/ByHand.h"
#include "ui/UnitMenu.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;

class StatusBarWindow : public test::GlWindow {
 protected:
  StatusBarWindow() : GlWindow("trevona-status-bar-") {}
  void AfterTab(const char*, test::TViewMark before) override { Settle(before); }
  void AfterClick(test::TViewMark before) override { Settle(before); }
  void Settle(test::TViewMark before) {
    ASSERT_TRUE(test::SettleLikeAPerson(*Form, *Form->GLSceneViewer1(), *Form->GLSceneViewer2(), before, false));
  }
  // A menu command chosen; a unit's change need not draw the view again.
  void Choose(QAction* action) {
    ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), action));
    Settle({});
  }
  TWqStatusBar* Bar(const char* name) { return Form->findChild<TWqStatusBar*>(QString::fromUtf8(name)); }
  // The panel's text as the bar paints it, and whether that fits where it
  // is painted.
  struct TShown {
    QString Text, Shown;
    bool Fits = false;
  };
  TShown Shown(const char* name, int panel) {
    TWqStatusBar* bar = Bar(name);
    const QString shown = bar->ShownText(panel);
    return {bar->GetItem(panel).text(), shown,
            QFontMetrics(bar->font()).horizontalAdvance(shown) <= bar->TextRect(panel).width()};
  }
  void SaveBar(const std::string& name) {
    test::ScreenOf(*Form->statusBar()).save(QString::fromStdString((fs::path(TREVONA_TEST_OUTPUT) / name).string()));
  }
};

TEST_F(StatusBarWindow, TheLengthsReadWholeInEveryUnitModeAndALongNameEndsInAnEllipsis) {
  MakeWindow();
  ASSERT_NO_FATAL_FAILURE(ShowAndStart());
  fs::copy_file(fs::path(TREVONA_SOURCE_DIR) / "tests/ui/gl/cases/SlideHolesAtTheEnd.k3D",
                Dir / "Cabinets" / "SlideHolesAtTheEnd.k3D");
  Files.Answers.push_back(Dir / "Cabinets" / "SlideHolesAtTheEnd.k3D");
  // Its lower drawers of section B reach past their area: the file says so.
  Boxes.Answers.push_back(TBoxButton::Ok);
  ASSERT_NO_FATAL_FAILURE(Choose(Form->SessionAction("OpenFile")));
  ASSERT_EQ(Form->Session().CabinetName, "SlideHolesAtTheEnd.k3D");
  ASSERT_TRUE(Boxes.Answers.empty());
  ASSERT_EQ(Boxes.Shown.back().Message.rfind("The cabinet \"SlideHolesAtTheEnd.k3D\" has no room for these:", 0), 0u);

  struct TMode {
    const char* Name;
    QAction* Action;  // chosen from the menu before the mode is read
    const char* Width;
  };
  TUnitMenu& units = Form->Units();
  const TMode modes[] = {{"sixteenths", nullptr, "29 13/16"},
                         {"thirty-seconds", units.Resolution(), "29 13/16"},
                         {"millimetres", units.FractionSelect(), "757"},
                         {"decimals", units.DecimalOn(), "29.81"}};
  for (const TMode& mode : modes) {
    SCOPED_TRACE(mode.Name);
    if (mode.Action) {
      ASSERT_NO_FATAL_FAILURE(Choose(mode.Action));
    }
    SaveBar(std::string("status_bar_") + mode.Name + ".png");
    EXPECT_EQ(Form->StatusPanel("StatusBar1", 0)->text().toStdString(), mode.Width);
    for (auto [name, panel] : {std::pair{"StatusSettings", 1}, {"StatusBar1", 0}, {"StatusBar1", 1}, {"StatusBar1", 2}}) {
      const TShown s = Shown(name, panel);
      EXPECT_TRUE(s.Fits && s.Shown == s.Text) << name << " " << panel << " \"" << s.Text.toStdString() << "\" shows \""
                                               << s.Shown.toStdString() << "\"";
    }
  }
  // At the window's opening size the name reads whole.
  TShown name = Shown("StatusBar3", 1);
  EXPECT_TRUE(name.Fits && name.Shown == QStringLiteral("SlideHolesAtTheEnd.k3D")) << name.Shown.toStdString();

  // A window made narrow leaves the name less room: it ends in "…".
  const int narrow = Form->minimumSizeHint().width();
  Form->resize(narrow, Form->height());
  ASSERT_TRUE(test::WaitUntil([&] { return Form->width() == narrow; })) << Form->width() << " for " << narrow;
  Settle({});
  SaveBar("status_bar_narrow.png");
  name = Shown("StatusBar3", 1);
  EXPECT_TRUE(name.Fits) << name.Shown.toStdString();
  EXPECT_TRUE(name.Shown.endsWith(QChar(0x2026)) && name.Shown.size() > 1) << name.Shown.toStdString();
  for (int panel = 0; panel < 3; ++panel) EXPECT_EQ(Shown("StatusBar1", panel).Shown, Shown("StatusBar1", panel).Text);
}

}  // namespace
}  // namespace trevona
