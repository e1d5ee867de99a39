// The room as a person sees it in the main window at its opening size,
// drawn on an Xvfb screen: the normal view frames the room with the cabinets
// and the fridge against the far wall, the overhead view shows the floor,
// the altitude bar zooms, the floor plan draws its symbols, the first
// placement of a new project shows at once and the Furnish page's small
// view shows the furnishing. Everything is done with mouse and keys.
#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "GlApp.h"
#include "support/ByHand.h"
#include "GlWindow.h"
#include "ScreenLook.h"
#include "cabinet/CabinetSession.h"
#include "dialogs/FileDialogs.h"
#include "cabinet/Fraction.h"
#include "dialogs/XiDialog.h"
#include "platform/qt/GLViewer.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectSession.h"
#include "room/CabForm.h"
#include "room/RoomRecord.h"
#include "room/RoomScene.h"
#include "ui/MainForm.h"
#include "view3d/View3D.h"
#include "model/CabinetScene.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;
using namespace scene;
using test::App;
using test::WaitUntil;

using test::Project;
using test::PartInRoom;
using test::ShownBox;
using test::TScreenBox;

using test::IsWood;

class RoomViewGl : public test::GlWindow {
 protected:
  RoomViewGl() : GlWindow("trevona-room-view-gl-") {}
  void SetUp() override {
    MakeWindow();
    ASSERT_NO_FATAL_FAILURE(ShowAndStart());  // at the window's own opening size
    Viewer = Form->GLSceneViewer1();
  }
  // After every press the window is let settle as a person waits.
  void AfterTab(const char*, test::TViewMark) override { Quiet(); }
  void AfterClick(test::TViewMark) override { Quiet(); }

  // Waits as a person does: no page set-up or room refresh step pending, the
  // caption free of " : Rendering....", every drawn frame on the screen.
  void Quiet() {
    test::SettleLikeAPerson(*Form, *Form->GLSceneViewer1(), *Form->GLSceneViewer2(), {}, false);
  }
  // What the screen shows of a view once the window has settled.
  QImage Frame(TGLViewer* viewer) {
    Quiet();
    return test::ScreenOf(*viewer);
  }
  void Save(const QImage& image, const char* name) {
    image.save(QString::fromStdString((fs::path(TREVONA_TEST_OUTPUT) / name).string()));
  }
  // The corners of the room's far (front) wall, or of its floor, in the world.
  TBox WallBox(const TNode* plane) { return plane->WorldBounds(false); }
  TViewCamera Eye() { return Viewer->ViewCamera(); }
  int Wood(const QImage& image, const TScreenBox& b) {
    int n = 0;
    for (int y = std::max(0, int(b.Top)); y < std::min(image.height(), int(b.Bottom)); ++y)
      for (int x = std::max(0, int(b.Left)); x < std::min(image.width(), int(b.Right)); ++x) n += IsWood(image.pixel(x, y));
    return n;
  }

  TGLViewer* Viewer = nullptr;
};

// Three cabinets from the Front wall's left end at 0, 30 and 66 and a
// fridge at 100: the normal room view shows all four whole, on the floor
// against the far wall, between the side walls' edges. The first cabinet
// shows the moment it is set.
TEST_F(RoomViewGl, TheNormalViewFramesTheRoomAndTheFirstPlacementShowsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(AddCabinet("Sink.k3D", 30));
  ASSERT_NO_FATAL_FAILURE(AddCabinet("Drawers.k3D", 36));
  ASSERT_NO_FATAL_FAILURE(AddCabinet("Filler.k3D", 24));
  ASSERT_EQ(Form->Projects().Project().CabinetCount, 3);
  Boxes.Shown.clear();
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
  ASSERT_NO_FATAL_FAILURE(SetCabinet(0, 0));
  TRoomScene& room = Form->RoomScene();
  ASSERT_TRUE(room.CabinetSlots[0].Cabinet->Visible);
  // At once: the first cabinet of the new project stands in the drawn room.
  QImage first = Frame(Viewer);
  Save(first, "room_first_placement.png");
  const int w = first.width(), h = first.height();
  EXPECT_EQ(Viewer->Camera(), Form->View3D().View.RoomCamera);
  EXPECT_TRUE(room.Room->IsShown());
  const TScreenBox one = Project(Eye(), ShownBox(*room.CabinetSlots[0].Cabinet), w, h);
  EXPECT_TRUE(one.Inside(w, h)) << one.Left << "," << one.Top << " " << one.Right << "," << one.Bottom;
  EXPECT_GT(Wood(first, one), one.Width() * one.Height() / 4);

  ASSERT_NO_FATAL_FAILURE(SetCabinet(1, 30));
  ASSERT_NO_FATAL_FAILURE(SetCabinet(2, 66));
  // The room before the fridge comes, to see what the fridge adds.
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarD"));
  const QImage noFridge = Frame(Viewer);
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarF"));
  auto* kinds = Form->findChild<QComboBox*>("FurnishItem");
  kinds->setFocus();
  for (int i = 0; i < kinds->count() && kinds->currentText() != "Fridge"; ++i) QTest::keyClick(kinds, Qt::Key_Down);
  ASSERT_EQ(kinds->currentText(), QStringLiteral("Fridge"));
  Quiet();
  Answer(100);
  ASSERT_NO_FATAL_FAILURE(Click("FPositionA"));
  ASSERT_NO_FATAL_FAILURE(Click("SetItem"));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarD"));
  ASSERT_EQ(Form->CabForm().Rooms().Cabinets(0), 3);
  ASSERT_EQ(Form->CabForm().Rooms().Furnishings(0), 1);
  EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.back().Message;

  const QImage frame = Frame(Viewer);
  Save(frame, "room_normal_view.png");
  ASSERT_EQ(frame.size(), first.size());
  const TViewCamera eye = Eye();
  // The far wall whole, and with it the edges where the side walls meet it.
  const TScreenBox far = Project(eye, WallBox(room.FrontWall), w, h);
  EXPECT_TRUE(far.Inside(w, h)) << far.Left << "," << far.Top << " " << far.Right << "," << far.Bottom;
  const double floorY = room.Floor->WorldMatrix().T.y;
  const double wallX = room.FrontWall->WorldMatrix().T.x;
  const double inch = 1.0 / 32;
  std::vector<TScreenBox> items;
  for (TNode* item : {static_cast<TNode*>(room.CabinetSlots[0].Cabinet), static_cast<TNode*>(room.CabinetSlots[1].Cabinet),
                      static_cast<TNode*>(room.CabinetSlots[2].Cabinet),
                      static_cast<TNode*>(room.FurnishSlots[0].Furnish)}) {
    ASSERT_TRUE(item->IsShown()) << item->Name();
    const TBox box = ShownBox(*item);
    EXPECT_NEAR(box.Min.y, floorY, 1.5 * inch) << item->Name() << " stands on the floor";
    EXPECT_NEAR(box.Min.x, wallX, 1.5 * inch) << item->Name() << " backs onto the far wall";
    const TScreenBox s = Project(eye, box, w, h);
    EXPECT_TRUE(s.Inside(w, h)) << item->Name() << " " << s.Left << "," << s.Top << " " << s.Right << "," << s.Bottom;
    items.push_back(s);
  }
  // Left to right as placed.
  for (std::size_t i = 0; i + 1 < items.size(); ++i) EXPECT_LT(items[i].Left, items[i + 1].Left);
  // Each cabinet shows its wood; the fridge is drawn where it stands.
  for (int k = 0; k < 3; ++k) EXPECT_GT(Wood(frame, items[std::size_t(k)]), items[std::size_t(k)].Width() * items[std::size_t(k)].Height() / 4) << k;
  // The fridge with its dimensions.
  const TScreenBox f = Project(eye, ShownBox(*room.FurnishSlots[0].Furnish, true), w, h);
  int changed = 0, outside = 0;
  for (int y = 0; y < h; y += 2)
    for (int x = 0; x < w; x += 2) {
      if (frame.pixel(x, y) == noFridge.pixel(x, y)) continue;
      (x >= f.Left - 2 && x <= f.Right + 2 && y >= f.Top - 2 && y <= f.Bottom + 2 ? changed : outside)++;
    }
  EXPECT_GT(changed, items.back().Width() * items.back().Height() / 8);
  EXPECT_LT(outside, changed / 10);

  // The altitude bar from 85 to 170 doubles the far wall on screen.
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
  auto* altitude = Form->findChild<QScrollBar*>("Altitude");
  ASSERT_EQ(altitude->value(), 85);
  // One step a click on the bar's arrow.
  auto arrow = [&](QStyle::SubControl which) {
    QStyleOptionSlider option;
    option.initFrom(altitude);
    option.orientation = altitude->orientation();
    option.minimum = altitude->minimum();
    option.maximum = altitude->maximum();
    option.sliderPosition = option.sliderValue = altitude->value();
    option.singleStep = altitude->singleStep();
    option.pageStep = altitude->pageStep();
    option.subControls = QStyle::SC_All;
    return altitude->style()->subControlRect(QStyle::CC_ScrollBar, &option, which, altitude).center();
  };
  for (int i = 0; i < 85; ++i) QTest::mouseClick(altitude, Qt::LeftButton, {}, arrow(QStyle::SC_ScrollBarAddLine));
  ASSERT_EQ(altitude->value(), 170);
  const QImage closer = Frame(Viewer);
  Save(closer, "room_altitude_170.png");
  const TScreenBox far2 = Project(Eye(), WallBox(room.FrontWall), w, h);
  EXPECT_NEAR(far2.Width() / far.Width(), 2.0, 0.02);
  EXPECT_NEAR(far2.Height() / far.Height(), 2.0, 0.02);
  // On screen too: the fridge's gold (its colour at start), twice as wide, a
  // quarter down from its top.
  auto whiteRun = [&](const QImage& image, const TScreenBox& b) {
    const int y = std::clamp(int(b.Top + b.Height() / 4), 0, h - 1);
    int first = -1, last = -1;
    for (int x = std::max(0, int(b.Left) - 2); x < std::min(w, int(b.Right) + 3); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qRed(p) > 120 && qRed(p) - qBlue(p) > 40) {
        if (first < 0) first = x;
        last = x;
      }
    }
    return last - first;
  };
  const TScreenBox fridge2 = Project(Eye(), ShownBox(*room.FurnishSlots[0].Furnish), w, h);
  ASSERT_GT(whiteRun(frame, items.back()), 10);
  EXPECT_NEAR(double(whiteRun(closer, fridge2)) / whiteRun(frame, items.back()), 2.0, 0.1);
  for (int i = 0; i < 85; ++i) QTest::mouseClick(altitude, Qt::LeftButton, {}, arrow(QStyle::SC_ScrollBarSubLine));
  ASSERT_EQ(altitude->value(), 85);

  // The overhead view: the whole floor from above.
  ASSERT_NO_FATAL_FAILURE(Click("CameraView"));
  const QImage overhead = Frame(Viewer);
  Save(overhead, "room_overhead_view.png");
  const TScreenBox floor = Project(Eye(), WallBox(room.Floor), w, h);
  EXPECT_TRUE(floor.Inside(w, h)) << floor.Left << "," << floor.Top << " " << floor.Right << "," << floor.Bottom;
  EXPECT_GT(floor.Width() * floor.Height(), w * h / 8.0);
  ASSERT_NO_FATAL_FAILURE(Click("CameraView"));

  // The floor plan: white, the room's size arrows across its width and
  // depth, and a symbol for each cabinet where it stands.
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarD"));
  ASSERT_NO_FATAL_FAILURE(Click("FloorPlanCreator"));
  const QImage plan = Frame(Viewer);
  Save(plan, "room_floor_plan.png");
  EXPECT_EQ(plan.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
  const TViewCamera planEye = Eye();
  auto dark = [&](const TScreenBox& b) {
    int n = 0;
    for (int y = std::max(0, int(b.Top) - 1); y <= std::min(h - 1, int(b.Bottom) + 1); ++y)
      for (int x = std::max(0, int(b.Left) - 1); x <= std::min(w - 1, int(b.Right) + 1); ++x)
        n += qRed(plan.pixel(x, y)) + qGreen(plan.pixel(x, y)) + qBlue(plan.pixel(x, y)) < 600;
    return n;
  };
  for (TNode* arrow : {static_cast<TNode*>(room.FTWArrow1), static_cast<TNode*>(room.LFDArrow1)}) {
    ASSERT_TRUE(arrow->IsShown());
    const TScreenBox a = Project(planEye, arrow->WorldBounds(), w, h);
    EXPECT_TRUE(a.Inside(w, h)) << arrow->Name() << " " << a.Left << "," << a.Top << " " << a.Right << "," << a.Bottom;
    EXPECT_GT(std::max(a.Width(), a.Height()), 150) << arrow->Name();
    EXPECT_GT(dark(a), 100) << arrow->Name();
  }
  std::vector<TScreenBox> symbols;
  for (int k = 0; k < 3; ++k) {
    const TFloorSlot& slot = room.FloorSlots[std::size_t(k)];
    ASSERT_TRUE(slot.Floor->IsShown()) << k;
    const TScreenBox s = Project(planEye, ShownBox(*slot.Floor), w, h);
    EXPECT_TRUE(s.Inside(w, h)) << k << " " << s.Left << "," << s.Top << " " << s.Right << "," << s.Bottom;
    EXPECT_GT(s.Width(), 20) << k;
    EXPECT_GT(dark(s), 30) << k;
    symbols.push_back(s);
  }
  // Side by side from the left along the front wall, which is at the top.
  for (std::size_t i = 0; i + 1 < symbols.size(); ++i) EXPECT_LT(symbols[i].Right, symbols[i + 1].Left + 3);
  const TScreenBox width = Project(planEye, room.FTWArrow1->WorldBounds(), w, h);
  const TScreenBox depth = Project(planEye, room.LFDArrow1->WorldBounds(), w, h);
  for (const TScreenBox& s : symbols) {
    EXPECT_LT(s.Top - width.Bottom, 20);
    EXPECT_GT(s.Left, depth.Right);
  }
  EXPECT_LT(symbols.front().Left - depth.Right, 20);

  // The first label "A1: " (red) and its width text (blue) read upright and
  // left to right from the camera above: a text seen from behind or turned
  // shows its glyphs mirrored, upside down or stacked down the screen.
  {
    const TNode* label = nullptr;
    for (const auto& child : room.FloorSlots[0].FL->Children())
      if (child->Name() == "RMFloor1") label = child.get();
    ASSERT_NE(label, nullptr);
    double ax, ay;
    ASSERT_TRUE(planEye.ProjectToPixel(label->WorldMatrix().T, w, h, ax, ay));
    auto isRed = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110; };
    auto isBlue = [](QRgb p) { return qBlue(p) > 150 && qRed(p) < 110 && qGreen(p) < 140; };
    const int x0 = std::max(0, int(ax) - 60), x1 = std::min(w - 1, int(ax) + 60);
    const int y0 = std::max(0, int(ay) - 60), y1 = std::min(h - 1, int(ay) + 60);
    std::vector<int> redColumns(std::size_t(w), 0);
    TScreenBox red, blue;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const QRgb p = plan.pixel(x, y);
        TScreenBox* box = isRed(p) ? &red : isBlue(p) ? &blue : nullptr;
        if (!box) continue;
        if (box == &red) ++redColumns[std::size_t(x)];
        box->Left = std::min(box->Left, double(x));
        box->Right = std::max(box->Right, double(x));
        box->Top = std::min(box->Top, double(y));
        box->Bottom = std::max(box->Bottom, double(y));
      }
    ASSERT_GT(red.Width(), 0);
    ASSERT_GT(blue.Width(), 0);
    // A line of text across the screen, the width after the label.
    EXPECT_GT(red.Width(), 1.5 * red.Height()) << red.Width() << "x" << red.Height();
    EXPECT_GT(blue.Left, red.Right - 1);
    EXPECT_LT(std::abs((blue.Top + blue.Bottom) - (red.Top + red.Bottom)) / 2, 3);
    // The glyphs "A", "1", ":" are runs of red columns, left to right.
    std::vector<std::pair<int, int>> glyphs;
    for (int x = int(red.Left); x <= int(red.Right); ++x) {
      if (!redColumns[std::size_t(x)]) continue;
      if (glyphs.empty() || glyphs.back().second < x - 1) glyphs.push_back({x, x});
      else glyphs.back().second = x;
    }
    ASSERT_EQ(glyphs.size(), 3u) << "red columns " << red.Left << ".." << red.Right;
    // "A": narrow at its apex, wide across its feet.
    auto spread = [&](int top, int bottom) {
      int left = w, right = -1;
      for (int y = top; y <= bottom; ++y)
        for (int x = glyphs[0].first; x <= glyphs[0].second; ++x)
          if (isRed(plan.pixel(x, y))) left = std::min(left, x), right = std::max(right, x);
      return right - left;
    };
    const int third = std::max(1, int(red.Height() + 1) / 3);
    EXPECT_LT(spread(int(red.Top), int(red.Top) + third - 1), spread(int(red.Bottom) - third + 1, int(red.Bottom)));
    // ":": two dots, one above the other, the last glyph.
    int dots = 0;
    bool inDot = false;
    for (int y = int(red.Top); y <= int(red.Bottom); ++y) {
      bool any = false;
      for (int x = glyphs[2].first; x <= glyphs[2].second; ++x) any = any || isRed(plan.pixel(x, y));
      dots += any && !inDot;
      inDot = any;
    }
    EXPECT_EQ(dots, 2);
  }
  ASSERT_NO_FATAL_FAILURE(Click("FloorPlanCreator"));
}

// The Cabinet page at the zoom bar's start (88): the whole template cabinet
// with its dimension arrows and texts, in wood, inside the view.
// File > Close Project while the Room page shows the job's cabinet and
// fridge: the screen shows the empty room and the lists name no cabinet.
TEST_F(RoomViewGl, ClosingTheProjectTakesItsCabinetsAndFurnishingsOffTheScreen) {
  ASSERT_NO_FATAL_FAILURE(AddCabinet("Sink.k3D", 30));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
  ASSERT_NO_FATAL_FAILURE(SetCabinet(0, 0));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarF"));
  ASSERT_NO_FATAL_FAILURE(SetFurnishing("Fridge", 100));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarD"));
  TRoomScene& room = Form->RoomScene();
  const QImage before = Frame(Viewer);
  const int w = before.width(), h = before.height();
  const TScreenBox cabinet = Project(Eye(), ShownBox(*room.CabinetSlots[0].Cabinet), w, h);
  const TScreenBox fridge = Project(Eye(), ShownBox(*room.FurnishSlots[0].Furnish), w, h);
  ASSERT_GT(Wood(before, cabinet), cabinet.Width() * cabinet.Height() / 4);
  Boxes.Shown.clear();

  ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), Form->SessionAction("CloseProject")));
  const QImage after = Frame(Viewer);
  Save(after, "room_after_close.png");
  EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.back().Message;
  EXPECT_FALSE(room.CabinetSlots[0].Cabinet->IsShown());
  EXPECT_FALSE(room.FurnishSlots[0].Furnish->IsShown());
  EXPECT_TRUE(room.Room->IsShown());
  EXPECT_LT(Wood(after, cabinet), cabinet.Width() * cabinet.Height() / 50);
  // Where the fridge stood the wall behind it shows.
  int changed = 0, inside = 0;
  for (int y = std::max(0, int(fridge.Top)); y < std::min(h, int(fridge.Bottom)); y += 2)
    for (int x = std::max(0, int(fridge.Left)); x < std::min(w, int(fridge.Right)); x += 2, ++inside)
      changed += after.pixel(x, y) != before.pixel(x, y);
  EXPECT_GT(changed, inside / 2);
  EXPECT_EQ(Form->findChild<QComboBox*>("CabinetList")->count(), 0);
  EXPECT_EQ(Form->findChild<QComboBox*>("PositionList")->count(), 0);
}

TEST_F(RoomViewGl, TheCabinetViewShowsTheWholeCabinetWithItsDimensions) {
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarB"));
  ASSERT_EQ(Form->MainView().Zoom()->value(), 88);
  const TCabinetScene& cab = Form->View3D().Cab;
  ASSERT_TRUE(cab.Arrows->IsShown());
  ASSERT_TRUE(cab.WDText->IsShown() && cab.HTText->IsShown());
  const QImage frame = Frame(Viewer);
  Save(frame, "cabinet_view_zoom88.png");
  const int w = frame.width(), h = frame.height();
  EXPECT_GT(w, 700);
  const TScreenBox whole = Project(Eye(), ShownBox(*cab.Cabinet, true), w, h);
  EXPECT_TRUE(whole.Inside(w, h)) << whole.Left << "," << whole.Top << " " << whole.Right << "," << whole.Bottom;
  const TScreenBox body = Project(Eye(), ShownBox(*cab.Cabinet), w, h);
  // A good part of the view's height, and wood across it.
  EXPECT_GT(body.Height(), h / 4.0);
  EXPECT_GT(Wood(frame, body), body.Width() * body.Height() / 3);
  // The texts are drawn: the screen differs where they stand once the
  // Dimensions button has put them away.
  const TViewCamera eye = Eye();
  ASSERT_NO_FATAL_FAILURE(Click("DimsButton"));
  const QImage without = Frame(Viewer);
  ASSERT_NO_FATAL_FAILURE(Click("DimsButton"));
  for (TSpaceText* text : {cab.WDText, cab.HTText}) {
    const TScreenBox t = Project(eye, text->WorldBounds(), w, h);
    EXPECT_TRUE(t.Inside(w, h)) << text->Name();
    int changed = 0;
    for (int y = std::max(0, int(t.Top)); y < std::min(h, int(t.Bottom) + 1); ++y)
      for (int x = std::max(0, int(t.Left)); x < std::min(w, int(t.Right) + 1); ++x)
        changed += frame.pixel(x, y) != without.pixel(x, y);
    EXPECT_GT(changed, 10) << text->Name();
  }
}

// The Furnish page's small view shows the chosen furnishing, not the cabinet.
TEST_F(RoomViewGl, TheFurnishPreviewShowsTheChosenFurnishing) {
  // From the Position page, whose small view shows the cabinet.
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarF"));
  TGLViewer* small = Form->GLSceneViewer2();
  ASSERT_TRUE(small->isVisible());
  auto* kinds = Form->findChild<QComboBox*>("FurnishItem");
  kinds->setFocus();
  for (int i = 0; i < kinds->count() && kinds->currentText() != "Fridge"; ++i) QTest::keyClick(kinds, Qt::Key_Down);
  ASSERT_EQ(kinds->currentText(), QStringLiteral("Fridge"));
  Quiet();
  TRoomScene& room = Form->RoomScene();
  ASSERT_EQ(room.FurnishMonitor->Master(), room.Models.Fridge);
  const QImage preview = Frame(small);
  Save(preview, "furnish_preview.png");
  const int w = preview.width(), h = preview.height();
  // The fridge whole inside the small view, and no cabinet wood there.
  TViewCamera eye = small->ViewCamera();
  const TScreenBox fridge = Project(eye, ShownBox(*room.FurnishMonitor), w, h);
  EXPECT_TRUE(fridge.Inside(w, h)) << fridge.Left << "," << fridge.Top << " " << fridge.Right << "," << fridge.Bottom;
  EXPECT_GT(fridge.Height(), h / 2.0);
  EXPECT_FALSE(Form->View3D().Cab.Cabinet->IsShown());
  // The fridge shows its gold; cabinet wood anywhere else would be the cabinet.
  int wood = 0, differs = 0;
  const QRgb background = small->Background().rgb();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool in = x >= fridge.Left && x <= fridge.Right && y >= fridge.Top && y <= fridge.Bottom;
      if (!in) wood += IsWood(preview.pixel(x, y)) && (preview.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF);
      if (in) differs += (preview.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF);
    }
  EXPECT_LT(wood, w * h / 50);
  EXPECT_GT(differs, fridge.Width() * fridge.Height() * 0.8);
  // The range chosen next takes its place.
  for (int i = 0; i < kinds->count() && kinds->currentText() != "Range"; ++i) QTest::keyClick(kinds, Qt::Key_Down);
  ASSERT_EQ(kinds->currentText(), QStringLiteral("Range"));
  Quiet();
  EXPECT_EQ(room.FurnishMonitor->Master(), room.Models.Range);
  const QImage range = Frame(small);
  Save(range, "furnish_preview_range.png");
  EXPECT_NE(range, preview);
}

// What the viewer showed last, once it has drawn again after `frames` (the
// count taken before a person's last step): the program's own redraw, not
// one the test asks for.
QImage Shown(TGLViewer* viewer, std::size_t frames) {
  EXPECT_TRUE(WaitUntil([&] { return viewer->FrameCount() > frames; }, 120000)) << "no redraw";
  return viewer->SnapshotFrame().convertToFormat(QImage::Format_RGB32);
}

// The mean colour over the middle half of a screen box.
struct TMean {
  double R = 0, G = 0, B = 0;
};
TMean MeanColour(const QImage& image, const TScreenBox& b) {
  TMean m;
  int n = 0;
  const double dx = b.Width() / 4, dy = b.Height() / 4;
  for (int y = std::max(0, int(b.Top + dy)); y <= std::min(image.height() - 1, int(b.Bottom - dy)); ++y)
    for (int x = std::max(0, int(b.Left + dx)); x <= std::min(image.width() - 1, int(b.Right - dx)); ++x) {
      const QRgb p = image.pixel(x, y);
      m.R += qRed(p), m.G += qGreen(p), m.B += qBlue(p), ++n;
    }
  if (n) m.R /= n, m.G /= n, m.B /= n;
  return m;
}

bool IsArrowGreen(QRgb p) { return qGreen(p) > qRed(p) + 20 && qGreen(p) > qBlue(p) + 20; }

void ChooseItem(QComboBox* combo, const char* text) {
  ASSERT_NE(combo, nullptr);
  combo->setFocus();
  const QString want = QString::fromUtf8(text);
  const Qt::Key key = combo->findText(want) < combo->currentIndex() ? Qt::Key_Up : Qt::Key_Down;
  for (int i = 0; i < combo->count() && combo->currentText() != want; ++i) QTest::keyClick(combo, key);
  ASSERT_EQ(combo->currentText(), want);
}

// A fridge on the front wall and a table in the room, then an appliance
// colour and a furniture wood chosen on the Room tab: the fridge's doors
// show the almond colour and the table top the walnut, and the fridge's
// height arrow stands upright beside it, its width arrow across above it.
TEST_F(RoomViewGl, FurnishingsShowTheirFinishesAndTheirArrowsStandBesideThem) {
  ASSERT_NO_FATAL_FAILURE(AddCabinet("Sink.k3D", 30));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
  ASSERT_NO_FATAL_FAILURE(SetCabinet(0, 0));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarF"));
  auto* kinds = Form->findChild<QComboBox*>("FurnishItem");
  ASSERT_NO_FATAL_FAILURE(ChooseItem(kinds, "Fridge"));
  Quiet();
  // Towards the wall's right end, clear of the cabinet and of the table.
  Answer(150);
  ASSERT_NO_FATAL_FAILURE(Click("FPositionA"));
  ASSERT_NO_FATAL_FAILURE(Click("SetItem"));
  ASSERT_NO_FATAL_FAILURE(ChooseItem(kinds, "Table"));
  Quiet();
  ASSERT_NO_FATAL_FAILURE(Click("SetItem"));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarD"));
  ASSERT_EQ(Form->CabForm().Rooms().Furnishings(0), 2);
  // Almond is the list's first item: away and back to it.
  auto* colours = Form->findChild<QComboBox*>("ApplianceColor");
  ASSERT_NO_FATAL_FAILURE(ChooseItem(colours, "Bisque"));
  Quiet();
  ASSERT_NO_FATAL_FAILURE(ChooseItem(colours, "Almond"));
  Quiet();
  const std::size_t frames = Viewer->FrameCount();
  ASSERT_NO_FATAL_FAILURE(ChooseItem(Form->findChild<QComboBox*>("FurnishWood"), "Walnut"));
  Quiet();
  const QImage frame = Shown(Viewer, frames);
  Save(frame, "room_furnishing_finishes.png");
  const int w = frame.width(), h = frame.height();
  const TViewCamera eye = Eye();
  TRoomScene& room = Form->RoomScene();
  const TFurnishSlot& fridge = room.FurnishSlots[0];
  const TFurnishSlot& table = room.FurnishSlots[1];
  ASSERT_EQ(fridge.Furnish->Master(), room.Models.Fridge);
  ASSERT_EQ(table.Furnish->Master(), room.Models.Table);
  // The wall worked on (the front, where the fridge went) shows its grid.
  EXPECT_TRUE(room.FrontGrid->IsShown());
  for (const TGrid* other : {room.LeftGrid, room.RearGrid, room.RightGrid}) EXPECT_FALSE(other->IsShown()) << other->Name();

  // Almond (EFE3C8) under the room's white lights: warmer than white.
  const TScreenBox door = Project(eye, PartInRoom(*fridge.Furnish, *room.Models.FDoorB), w, h);
  ASSERT_TRUE(door.Inside(w, h));
  const TMean almond = MeanColour(frame, door);
  EXPECT_GT(almond.R - almond.B, 12) << almond.R << "," << almond.G << "," << almond.B;
  // Walnut (6B4A33), not grey.
  const TScreenBox top = Project(eye, PartInRoom(*table.Furnish, *room.Models.FTable), w, h);
  ASSERT_TRUE(top.Inside(w, h));
  const TMean walnut = MeanColour(frame, top);
  EXPECT_GT(walnut.R - walnut.B, 15) << walnut.R << "," << walnut.G << "," << walnut.B;

  // The height arrow: tall and narrow on screen, right of the fridge, green
  // (the arrow colour) down most of its length.
  const TScreenBox body = Project(eye, ShownBox(*fridge.Furnish), w, h);
  const TScreenBox upright = Project(eye, fridge.FHTArrow->WorldBounds(false), w, h);
  ASSERT_TRUE(upright.Inside(w, h));
  EXPECT_GT(upright.Height(), 4 * upright.Width()) << upright.Width() << "x" << upright.Height();
  EXPECT_GT(upright.Height(), body.Height() * 0.8);
  EXPECT_GT(upright.Left, body.Right - 1);
  int rows = 0, greenRows = 0;
  for (int y = int(upright.Top) + 2; y < int(upright.Bottom) - 2; ++y, ++rows)
    for (int x = std::max(0, int(upright.Left) - 1); x <= std::min(w - 1, int(upright.Right) + 1); ++x)
      if (IsArrowGreen(frame.pixel(x, y))) {
        ++greenRows;
        break;
      }
  EXPECT_GT(greenRows, rows * 7 / 10) << greenRows << " of " << rows;
  // The width arrow: wide and flat, above the fridge.
  const TScreenBox across = Project(eye, fridge.FWDArrow->WorldBounds(false), w, h);
  ASSERT_TRUE(across.Inside(w, h));
  EXPECT_GT(across.Width(), 4 * across.Height());
  EXPECT_LT(across.Bottom, body.Top + 1);
  int columns = 0, greenColumns = 0;
  for (int x = int(across.Left) + 2; x < int(across.Right) - 2; ++x, ++columns)
    for (int y = std::max(0, int(across.Top) - 1); y <= std::min(h - 1, int(across.Bottom) + 1); ++y)
      if (IsArrowGreen(frame.pixel(x, y))) {
        ++greenColumns;
        break;
      }
  EXPECT_GT(greenColumns, columns * 7 / 10) << greenColumns << " of " << columns;
}

// The floor plan writes the room's width and depth in black, beside their
// arrows and clear of the cabinet symbols; two cabinets side by side keep
// their texts off each other's outline.
TEST_F(RoomViewGl, TheFloorPlanWritesTheRoomSizeInBlackClearOfTheCabinets) {
  ASSERT_NO_FATAL_FAILURE(AddCabinet("Sink.k3D", 30));
  ASSERT_NO_FATAL_FAILURE(AddCabinet("Drawers.k3D", 36));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
  ASSERT_NO_FATAL_FAILURE(SetCabinet(0, 0));
  ASSERT_NO_FATAL_FAILURE(SetCabinet(1, 30));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarD"));
  const std::size_t frames = Viewer->FrameCount();
  ASSERT_NO_FATAL_FAILURE(Click("FloorPlanCreator"));
  const QImage plan = Shown(Viewer, frames);
  Save(plan, "room_floor_plan_size.png");
  const int w = plan.width(), h = plan.height();
  TRoomScene& room = Form->RoomScene();
  const TViewCamera eye = Eye();
  const TScreenBox symbol = Project(eye, ShownBox(*room.FloorSlots[0].Floor, true), w, h);
  for (TSpaceText* text : {room.FTWText1, room.LFDText1}) {
    SCOPED_TRACE(text->Name());
    ASSERT_TRUE(text->IsShown());
    const TScreenBox t = Project(eye, text->WorldBounds(false), w, h);
    ASSERT_TRUE(t.Inside(w, h));
    int black = 0, inked = 0;
    for (int y = int(t.Top); y <= int(t.Bottom); ++y)
      for (int x = int(t.Left); x <= int(t.Right); ++x) {
        const QRgb p = plan.pixel(x, y);
        if (qRed(p) + qGreen(p) + qBlue(p) > 600) continue;  // the white page
        ++inked;
        black += std::max({qRed(p), qGreen(p), qBlue(p)}) < 70;
      }
    EXPECT_GT(black, 10);
    EXPECT_GT(black, inked / 2) << black << " of " << inked;
    const bool apart = t.Right < symbol.Left || t.Left > symbol.Right || t.Bottom < symbol.Top || t.Top > symbol.Bottom;
    EXPECT_TRUE(apart) << t.Left << "," << t.Top << " " << t.Right << "," << t.Bottom << " symbol " << symbol.Left
                       << "," << symbol.Top << " " << symbol.Right << "," << symbol.Bottom;
  }
  // Each symbol's texts (label, width, depth) off the other symbol's outline.
  auto outline = [&](const TFloorSlot& slot) {
    TBox box;
    for (const auto& child : slot.FL->Children())
      if (child->Visible && child->Kind() == TNodeKind::Cube) box.Add(child->WorldBounds(false));
    return Project(eye, box, w, h);
  };
  for (int k = 0; k < 2; ++k) {
    const TScreenBox other = outline(room.FloorSlots[std::size_t(1 - k)]);
    ASSERT_GT(other.Width(), 10);
    int texts = 0;
    for (const auto& child : room.FloorSlots[std::size_t(k)].FL->Children()) {
      if (!child->Visible || child->Kind() != TNodeKind::SpaceText) continue;
      ++texts;
      const TScreenBox t = Project(eye, child->WorldBounds(false), w, h);
      const bool apart = t.Right <= other.Left || t.Left >= other.Right || t.Bottom <= other.Top || t.Top >= other.Bottom;
      EXPECT_TRUE(apart) << "symbol " << k + 1 << " text \"" << static_cast<const TSpaceText&>(*child).Text << "\" "
                         << t.Left << "," << t.Top << " " << t.Right << "," << t.Bottom << " on " << other.Left << ","
                         << other.Top << " " << other.Right << "," << other.Bottom;
    }
    EXPECT_EQ(texts, 3) << k;
  }
  ASSERT_NO_FATAL_FAILURE(Click("FloorPlanCreator"));
}

// A project whose room file holds a room width that is no length, opened
// with the Project page's "Open" button: the room file is refused with a
// message naming it and the value, left as it is, and the Room page draws
// the room at its last size.
TEST_F(RoomViewGl, ARoomFileWhoseWidthIsNoLengthIsRefusedInWords) {
  ASSERT_NO_FATAL_FAILURE(AddCabinet("Sink.k3D", 30));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
  ASSERT_NO_FATAL_FAILURE(SetCabinet(0, 0));
  const fs::path projects = Dir / "Projects";
  ASSERT_TRUE(fs::exists(projects / "Untitled.kpJ"));
  auto rooms = std::make_unique<TRoomRecord>();
  ASSERT_TRUE(ReadRoomRecord(projects / "Untitled.krm", *rooms));
  ASSERT_EQ(rooms->CabinetCount[0], 1);
  fs::copy_file(projects / "Untitled.kpJ", projects / "Job.kpJ");
  const double shownWidth = Form->CabForm().RoomSize.Width;
  struct TCase {
    double Width;
    const char* Shown;
  } cases[] = {{1e300, "1e+300"}, {std::numeric_limits<double>::infinity(), "inf"}, {std::nan(""), "not a number"}, {-96, "-96"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Shown);
    rooms->Width[0] = c.Width;
    ASSERT_TRUE(WriteRoomRecord(projects / "Job.krm", *rooms));
    const auto onDisk = ReadWholeFile(projects / "Job.krm");
    Boxes.Shown.clear();
    Boxes.Answers.push_back(TBoxButton::Ok);
    Files.Answers.push_back(projects / "Job.kpJ");
    ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarC"));
    ASSERT_NO_FATAL_FAILURE(Click("OpenProject"));
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    const std::string& message = Boxes.Shown[0].Message;
    EXPECT_NE(message.find("\"Job.krm\""), std::string::npos) << message;
    EXPECT_NE(message.find(std::string("the width of the room \"Kitchen\" is ") + c.Shown), std::string::npos)
        << message;
    EXPECT_EQ(Form->Projects().SaveJob.FileName, "Job.kpJ");
    EXPECT_EQ(Form->Session().RoomOpen, 0);
    EXPECT_EQ(Form->CabForm().Rooms().CabinetCount[0], 0);

    ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarD"));
    EXPECT_EQ(Form->CabForm().RoomSize.Width, shownWidth);
    EXPECT_TRUE(Form->RoomScene().Room->IsShown());
    EXPECT_FALSE(Form->RoomScene().CabinetSlots[0].Cabinet->Visible);
    const QImage room = Frame(Viewer);
    if (c.Width > 0) Save(room, "room_refused_width.png");
    // The room's walls are drawn: the picture is not one flat colour.
    int differing = 0;
    const QRgb corner = room.pixel(0, 0);
    for (int y = 0; y < room.height(); y += 4)
      for (int x = 0; x < room.width(); x += 4) differing += room.pixel(x, y) != corner;
    EXPECT_GT(differing, room.width() * room.height() / 64);
    EXPECT_EQ(ReadWholeFile(projects / "Job.krm"), onDisk);
    EXPECT_TRUE(Boxes.Answers.empty());
  }
}

// The Cabinet page from a fresh start: the white labels stand out from the
// screen colour, tall enough to read, the height beside the cabinet's right
// end rather than over its side.
TEST_F(RoomViewGl, TheCabinetPagesLabelsReadBesideTheCabinet) {
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarB"));
  const QImage frame = Shown(Viewer, 0);
  Save(frame, "cabinet_view_labels.png");
  const int w = frame.width(), h = frame.height();
  const TCabinetScene& cab = Form->View3D().Cab;
  const QRgb background = frame.pixel(2, 2);
  auto luminance = [](QRgb p) {
    auto lin = [](int c) {
      const double v = c / 255.0;
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(p)) + 0.7152 * lin(qGreen(p)) + 0.0722 * lin(qBlue(p));
  };
  const double back = luminance(background);
  const TScreenBox body = Project(Eye(), ShownBox(*cab.Cabinet), w, h);
  for (TSpaceText* text : {cab.WDText, cab.HTText}) {
    const TScreenBox t = Project(Eye(), text->WorldBounds(false), w, h);
    EXPECT_TRUE(t.Inside(w, h)) << text->Name();
    EXPECT_GE(t.Height(), 8.0) << text->Name();
  }
  // The height label stands on the screen colour beside the cabinet's right
  // end (taken at the label's own depth): its glyphs stand out from it.
  const TBox label = cab.HTText->WorldBounds(false);
  const TScreenBox height = Project(Eye(), label, w, h);
  double endX = 0, endY = 0;
  ASSERT_TRUE(Eye().ProjectToPixel({label.Centre().x, label.Centre().y, ShownBox(*cab.Cabinet).Min.z}, w, h, endX, endY));
  EXPECT_GT(height.Left, endX - 0.5) << height.Left << " " << endX;
  EXPECT_GT(height.Left, body.Left);
  // The label's light glyph pixels, each well apart from the screen colour.
  int clear = 0;
  for (int y = int(height.Top); y <= int(height.Bottom); ++y)
    for (int x = int(height.Left); x <= int(height.Right); ++x) {
      const double l = luminance(frame.pixel(x, y));
      clear += l > back && (l + 0.05) / (back + 0.05) > 4.5;
    }
  EXPECT_GT(clear, 15);
}

}  // namespace
}  // namespace trevona
