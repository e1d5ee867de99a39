// The nesting step of the main window stopped by a part larger than its
// sheet: the nesting's own message first, then the output window's, both in
// the nesting window's information box, and no window of sheets.
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "PagesWindow.h"
#include "support/ScreenShot.h"
#include "support/WaitUntil.h"
#include "cnc/DXF.h"
#include "cnc/qt/NestForm.h"
#include "ui/CncMenus.h"
#include "platform/NumberText.h"

namespace trevona {
namespace {

class NestWindow : public PagesWindow {
 protected:
  // One part file of `width` x `length` inches in the run's output.
  void AddPart(const std::string& name, double width, double length) {
    TDXF& dxf = Form->DXF1();
    dxf.DXFOut = "Birch ply-0.75";
    Part = {width, length, 0.75, "Birch ply-3/4", 0};
    dxf.WoodDims = &Part;
    ASSERT_TRUE(dxf.OpenPartFile(name, "Part"));
    dxf.WriteSection("ENTITIES");
    dxf.WritePolyline("CutOut", "0", "0", "0", "-0.75");
    for (auto [x, y] : {std::pair{0.0, 0.0}, {length, 0.0}, {length, width}, {0.0, width}})
      dxf.WriteVertex("CutOut", FloatText(x), FloatText(y), "0");
    dxf.WriteSeqEnd("CutOut");
    dxf.WriteEndSec();
    dxf.WriteEof();
  }
  // A run of "Base1.k3D" begun, its output folder cleared.
  TDXF& StartRun() {
    TDXF& dxf = Form->DXF1();
    dxf.DXFName = "Base1.k3D";
    dxf.Enable = true;
    dxf.ClearOutput();
    return dxf;
  }
  TWoodDims Part;
};

TEST_F(NestWindow, OversizeStopShowsTheNestingsMessageThenTheWindows) {
  TDXF& dxf = StartRun();
  AddPart("Side-A1", 20, 30);
  AddPart("Huge-A1", 30, 200);
  dxf.Enable = false;
  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::Ok, TBoxButton::Ok};
  QTimer* clock = Form->findChild<QTimer*>("NestClock");
  ASSERT_NE(clock, nullptr);
  clock->start();
  RunOut(clock);
  ASSERT_TRUE(test::WaitUntil([&] { return Boxes.Shown.size() >= 2; })) << LastMessage();
  ASSERT_EQ(Boxes.Shown.size(), 2u) << LastMessage();
  EXPECT_EQ(Boxes.Shown[0].Message,
            "Part name Huge-A1.dxf\ris larger than the sheet.\r\rThe nesting has been terminated.");
  EXPECT_EQ(Boxes.Shown[1].Message, "Please correct the part Huge-A1.dxf which will not fit the sheet.");
  for (const TMessageBoxLayout& box : Boxes.Shown) EXPECT_EQ(box.Kind, TBoxKind::Information);
  EXPECT_FALSE(Form->CncMenus().NestForm().isVisible());
  EXPECT_TRUE(dxf.NestedFiles.empty());
}

// Print Setup chosen from the menus while the nesting window, which stays
// on top, is open: the form opens above it, and Escape closes the form,
// then the nesting window.
TEST_F(NestWindow, PrintSetupOpensAboveTheNestingWindowAndEscapeClosesEach) {
  StartRun();
  AddPart("Side-A1", 20, 30);
  // The run stays on, as a DXF run leaves it for the nesting: its sheet is
  // written and the window draws it.
  Boxes.Answers = {TBoxButton::Yes};  // "See Nest"
  QTimer* clock = Form->findChild<QTimer*>("NestClock");
  ASSERT_NE(clock, nullptr);
  clock->start();
  RunOut(clock);
  TNestForm& nest = Form->CncMenus().NestForm();
  ASSERT_TRUE(test::WaitUntil([&] { return nest.isVisible(); })) << LastMessage();
  ASSERT_TRUE(nest.windowFlags() & Qt::WindowStaysOnTopHint);

  bool seen = false, onTop = false, closed = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || dialog->objectName() != "PrintSetupDialog") return;
    poll.stop();
    seen = true;
    onTop = dialog->windowFlags() & Qt::WindowStaysOnTopHint;
    // What the screen shows there, for a person to look at.
    if (test::WaitUntil([&] { return dialog->windowHandle() && dialog->windowHandle()->isExposed(); }))
      test::SaveScreen({&nest, dialog}, TREVONA_TEST_OUTPUT, "nest_print_setup_over_the_nesting_window.png");
    QTest::keyClick(dialog, Qt::Key_Escape);
    closed = !dialog->isVisible();
  });
  poll.start(20);
  ASSERT_TRUE(ByMenu("PrintSetup"));
  ASSERT_TRUE(test::WaitUntil([&] { return seen; }));
  EXPECT_TRUE(onTop) << "the form would open behind the nesting window";
  EXPECT_TRUE(closed);
  EXPECT_TRUE(nest.isVisible());

  QTest::keyClick(&nest, Qt::Key_Escape);
  EXPECT_FALSE(nest.isVisible());
}

}  // namespace
}  // namespace trevona
