/*
 * Drives the main window's units menu with the mouse and checks how each choice changes the way
 * the window's fraction object writes a length. It also checks which menu actions end up checked
 * or enabled, what the desktop settings record, and that each switch emits one UnitModeChanged
 * signal carrying a divisor. The steps run in order on one window, so each expectation depends on
 * the mode the previous choice left behind.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <vector>

#include "cabinet/qt/FractionForm.h"
#include "dialogs/qt/MessageForm.h"
#include "ui/MainForm.h"
#include "ui/UnitMenu.h"
#include "support/ByHand.h"
#include "support/App.h"

namespace trevona {
namespace {

TEST(MainForm, UnitActionsSwitchTheLengthTexts) {
  const auto app = test::OwnApp();
  TMainForm form;
  form.show();  // its menus are chosen with the mouse
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // The window's own boxes and input serve every subsystem.
  EXPECT_NE(dynamic_cast<TQtMessagePresenter*>(DefaultMessagePresenter()), nullptr);
  EXPECT_NE(dynamic_cast<TQtFractionWindow*>(DefaultFractionWindow()), nullptr);
  EXPECT_EQ(form.XiDialog1().TitleError, "Please Stop!");

  TFraction& fraction = form.Fraction1();
  // In the starting fraction mode, a whole 30 is written with a trailing space.
  EXPECT_EQ(fraction.LengthText(30), "30 ");
  std::vector<double> changed;
  QObject::connect(&form, &TMainForm::UnitModeChanged, [&](double divisor) { changed.push_back(divisor); });

  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.Units().FractionSelect()));  // to millimetres
  // 30 × 25.4 = 762: the length is taken in inches and written whole in millimetres.
  EXPECT_EQ(fraction.LengthText(30), "762");
  EXPECT_FALSE(form.Units().FractionSelect()->isChecked());
  EXPECT_FALSE(form.Units().Resolution()->isEnabled());
  EXPECT_EQ(form.Desktop().FractionsOn, 0);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_DOUBLE_EQ(changed[0], 1549.9969);

  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.Units().DecimalOn()));  // to decimals
  EXPECT_EQ(fraction.LengthText(30), "30.00");
  EXPECT_TRUE(form.Units().DecimalOn()->isChecked());
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_DOUBLE_EQ(changed[1], 144.0);

  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.Units().DecimalOn()));  // back to fractions
  // The resolution action was disabled in millimetres, so it is chosen only after returning to
  // fractions.
  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.Units().Resolution()));  // 1/32
  // At the 1/32 resolution, 0.09375 is exactly 3/32.
  EXPECT_EQ(fraction.LengthText(0.09375), "3/32");
  EXPECT_FALSE(form.Units().Resolution()->isChecked());
  EXPECT_EQ(form.Desktop().LowResolution, 0);
}

}  // namespace
}  // namespace trevona
