// The floor plan as a person sees it on an Xvfb screen after what was done
// to the view before it: the room view dragged about, the plan itself
// dragged, the screen view printed. Each is read from the X screen and set
// against the plan as it was first drawn.
#include <gtest/gtest.h>

#include <QImage>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "GlApp.h"
#include "GlWindow.h"
#include "ScreenLook.h"
#include "platform/qt/GLViewer.h"
#include "platform/qt/QtPrinter.h"
#include "room/CabForm.h"
#include "support/ByHand.h"
#include "ui/MainForm.h"

namespace trevona {
namespace {

class FloorPlanView : public test::MainViewWindow {
 protected:
  FloorPlanView() : MainViewWindow("trevona-floor-plan-view-") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainViewWindow::SetUp());
    // Cabinets 30, 36 and 12 wide along the front wall of the 216 x 180 kitchen.
    ASSERT_NO_FATAL_FAILURE(FurnishedKitchen(66, false));
    ASSERT_EQ(Form->CabForm().Rooms().Cabinets(0), 3);
  }

  // A drag with the left button from the middle of the view `up` pixels
  // upward, the pointer moving a few pixels at a time as a hand moves it.
  void DragUp(int up) {
    const QPoint from = Viewer->rect().center();
    QTest::mousePress(Viewer, Qt::LeftButton, Qt::NoModifier, from);
    for (int dy = 5; dy <= up; dy += 5) QTest::mouseMove(Viewer, from - QPoint(0, dy));
    QTest::mouseRelease(Viewer, Qt::LeftButton, Qt::NoModifier, from - QPoint(0, up));
    Quiet();
  }
};

// The pixels in which two pictures of the view differ, and where.
struct TDifference {
  int Pixels = 0;
  test::TScreenBox Where;
};
TDifference Compare(const QImage& a, const QImage& b) {
  TDifference d;
  if (a.size() != b.size()) {
    d.Pixels = -1;
    return d;
  }
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) > 8) {
        ++d.Pixels;
        d.Where.Add(x, y);
      }
    }
  return d;
}
void ExpectSamePicture(const QImage& a, const QImage& b, const std::string& when) {
  const TDifference d = Compare(a, b);
  EXPECT_EQ(d.Pixels, 0) << when << ": pixels differ between " << d.Where.Left << "," << d.Where.Top << " and "
                         << d.Where.Right << "," << d.Where.Bottom;
}

// The plan after the room view was dragged upward 225 pixels (the camera
// swung under the floor), after a drag on the plan itself, and after the
// plan was switched off and on again, is the picture of the plan drawn
// first.
TEST_F(FloorPlanView, ThePlanIsTheSamePictureWhateverTheViewWasDraggedTo) {
  ASSERT_NO_FATAL_FAILURE(Click("FloorPlanCreator"));
  const QImage fresh = Save("floor_plan_fresh.png");
  ASSERT_NO_FATAL_FAILURE(Click("FloorPlanCreator"));
  const QImage room = Save("floor_plan_room_before_drag.png");
  DragUp(225);
  ASSERT_GT(Compare(room, Save("floor_plan_room_dragged.png")).Pixels, 1000) << "the drag turned nothing";
  ASSERT_NO_FATAL_FAILURE(Click("FloorPlanCreator"));
  ExpectSamePicture(fresh, Save("floor_plan_after_room_drag.png"), "after a drag in the room view");
  DragUp(225);
  ExpectSamePicture(fresh, Save("floor_plan_dragged.png"), "after a drag on the plan");
  ASSERT_NO_FATAL_FAILURE(Click("FloorPlanCreator"));
  ASSERT_NO_FATAL_FAILURE(Click("FloorPlanCreator"));
  ExpectSamePicture(fresh, Save("floor_plan_off_and_on.png"), "switched off and on again");
}

// "Screen View Only" prints the view to a PDF (the tests have no print
// system) and leaves the view on the screen as it was, with the plan on as
// with it off, the room view printed before it.
TEST_F(FloorPlanView, APrintOfTheScreenViewLeavesTheViewAsItWas) {
  // The first print puts its words under the view, which makes the view a
  // line shorter; from then on a print has nothing to change but the words.
  {
    const std::size_t printed = Form->Printer().Written().size();
    ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), Form->SessionAction("CabinetViewOnly")));
    ASSERT_TRUE(test::WaitUntil([&] { return Form->Printer().Written().size() > printed; }));
  }
  for (const bool plan : {true, false}) {
    SCOPED_TRACE(plan ? "plan on" : "plan off");
    const std::string tag = plan ? "plan" : "room";
    if (plan) {
      ASSERT_NO_FATAL_FAILURE(Click("FloorPlanCreator"));
    }
    const QImage before = Save("screen_view_print_" + tag + "_before.png");
    const std::size_t printed = Form->Printer().Written().size();
    ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), Form->SessionAction("CabinetViewOnly")));
    ASSERT_TRUE(test::WaitUntil([&] { return Form->Printer().Written().size() > printed; }));
    ExpectSamePicture(before, Save("screen_view_print_" + tag + "_after.png"), "after the print");
    if (plan) {
      ASSERT_NO_FATAL_FAILURE(Click("FloorPlanCreator"));
    }
  }
  EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.back().Message;
}

}  // namespace
}  // namespace trevona
