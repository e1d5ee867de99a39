// The room's texts and arrows where a person looks, on an Xvfb screen: the
// room's own size and the wall names, the free-space measure, the
// furnishings' and cabinets' dimensions and labels, and the floor plan of
// a large room, each read on the screen after the person's steps or found
// by the view's own pick under the pointer.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "GlApp.h"
#include "GlWindow.h"
#include "ScreenLook.h"
#include "support/ByHand.h"
#include "support/DrawnShape.h"
#include "support/StatusMessage.h"
#include "ui/RealBoxes.h"
#include "platform/qt/GLViewer.h"
#include "room/CabForm.h"
#include "room/RoomRecord.h"
#include "room/FurnishModels.h"
#include "room/RoomScene.h"
#include "ui/CabinetPage.h"
#include "ui/MainForm.h"
#include "view3d/View3D.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;
using namespace scene;
using test::Project;
using test::ShownBox;
using test::TScreenBox;

class RoomTexts : public test::MainViewWindow {
 protected:
  RoomTexts() : MainViewWindow("trevona-room-texts-") {}
  TScreenBox OnScreen(const TBox& box) {
    return Project(Viewer->ViewCamera(), box, Viewer->width(), Viewer->height());
  }
  // The view's pixels where a press finds `node`.
  std::vector<QPoint> PickedAt(const TNode* node) {
    const int w = Viewer->width(), h = Viewer->height();
    const TScreenBox b = OnScreen(node->WorldBounds(false));
    std::vector<QPoint> around, at;
    if (b.Empty()) return at;
    for (int y = std::max(0, int(b.Top) - 2); y < std::min(h, int(b.Bottom) + 3); ++y)
      for (int x = std::max(0, int(b.Left) - 2); x < std::min(w, int(b.Right) + 3); ++x) around.push_back({x, y});
    const auto hits = Viewer->PickEach(around);
    for (std::size_t i = 0; i < around.size(); ++i)
      if (hits[i] && hits[i]->Node == node) at.push_back(around[i]);
    return at;
  }
  int Picks(const TNode* node) { return int(PickedAt(node).size()); }
  // A press in the middle of where the view finds `node`.
  void PressOn(const TNode* node) {
    const std::vector<QPoint> at = PickedAt(node);
    ASSERT_FALSE(at.empty()) << node->Name();
    QTest::mouseClick(Viewer, Qt::LeftButton, Qt::NoModifier, at[at.size() / 2]);
    Quiet();
  }
  // Whether `text` reads upright and from left to right on the screen.
  bool ReadsUpright(const TNode& text) {
    const TViewCamera eye = Viewer->ViewCamera();
    const TAffine m = text.WorldMatrix();
    const int w = Viewer->width(), h = Viewer->height();
    double x0, y0, xr, yr, xu, yu;
    if (!eye.ProjectToPixel(m.Apply({0, 0, 0}), w, h, x0, y0) || !eye.ProjectToPixel(m.Apply({1, 0, 0}), w, h, xr, yr) ||
        !eye.ProjectToPixel(m.Apply({0, 1, 0}), w, h, xu, yu))
      return false;
    return xr - x0 > std::abs(yr - y0) && y0 - yu > std::abs(xu - x0);
  }

  // The shared kitchen, with each count it must leave.
  void Kitchen(int third, bool table) {
    ASSERT_NO_FATAL_FAILURE(FurnishedKitchen(third, table));
    ASSERT_EQ(Form->CabForm().Rooms().Cabinets(0), 3);
    ASSERT_EQ(Form->CabForm().Rooms().Furnishings(0), table ? 3 : 1);
  }

  void ExpectWholePlanToRead(const std::string& shot, bool linesAsAtOpening);
  void ExpectTextsReadOnTheirOwnCabinets(const QImage& shot, int cabinets);

  // The window made `size`, as the window manager does when a person drags
  // its frame.
  void DragFrameTo(QSize size) {
    Form->windowHandle()->resize(size);
    ASSERT_TRUE(test::WaitUntil([&] { return Form->size() == size; }))
        << Form->width() << "x" << Form->height() << " for " << size.width() << "x" << size.height();
    Quiet();
  }
};

// The box of what a placed furnishing draws, in its own frame (X out of
// its front, Y up, Z across): its master's parts, a cylinder by the ring of
// slices it is drawn with (a turned round top is no wider than it looks).
void AddDrawn(TBox& box, const TNode& node, const TAffine& frame) {
  if (!node.Visible) return;
  if (node.Kind() == TNodeKind::Cylinder) {
    const auto& c = static_cast<const TCylinder&>(node);
    for (int end = 0; end < 2; ++end)
      for (int i = 0; i < std::max(c.Slices, 3); ++i) {
        const double a = 2 * M_PI * i / std::max(c.Slices, 3), r = end ? c.TopRadius : c.BottomRadius;
        box.Add(frame.Apply({r * std::cos(a), (end ? 0.5 : -0.5) * c.Height, -r * std::sin(a)}));
      }
  } else if (const TBox own = node.LocalBounds(); !own.Empty()) {
    for (int i = 0; i < 8; ++i)
      box.Add(frame.Apply({i & 1 ? own.Max.x : own.Min.x, i & 2 ? own.Max.y : own.Min.y, i & 4 ? own.Max.z : own.Min.z}));
  }
  for (const auto& child : node.Children()) AddDrawn(box, *child, frame * child->LocalMatrix());
}
TBox DrawnBox(const TProxy& furnishing) {
  TBox box;
  for (const auto& child : furnishing.Master()->Children()) AddDrawn(box, *child, child->LocalMatrix());
  return box;
}
// A node's box in a furnishing's own frame.
TBox InFrame(const TNode& frame, const TNode& node) {
  const TAffine m = *frame.WorldMatrix().Inverse() * node.WorldMatrix();
  const TBox own = node.LocalBounds();
  TBox b;
  for (int i = 0; i < 8; ++i)
    b.Add(m.Apply({i & 1 ? own.Max.x : own.Min.x, i & 2 ? own.Max.y : own.Min.y, i & 4 ? own.Max.z : own.Min.z}));
  return b;
}

// The arrows' dark green, lit or in the shade of their own roundness.
bool IsArrowGreen(QRgb p) { return qGreen(p) >= qRed(p) + 15 && qGreen(p) >= qBlue(p) + 15; }

// At the opening altitude the room's width and depth, their arrows and the
// wall names stand where the room's camera sees them, read upright from
// left to right, and a press finds each of them.
TEST_F(RoomTexts, TheRoomSizeAndTheWallNamesReadAtTheOpeningAltitude) {
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarD"));
  const QImage screen = Save("room_texts_opening.png");
  ASSERT_EQ(Form->findChild<QScrollBar*>("Altitude")->value(), 85);
  TRoomScene& room = Form->RoomScene();
  for (const TSpaceText* text : {room.FTWText, room.LFWText, room.FrontText, room.LeftText, room.RightText}) {
    SCOPED_TRACE(text->Name());
    ASSERT_TRUE(text->IsShown());
    EXPECT_GE(Picks(text), 20);
    EXPECT_TRUE(ReadsUpright(*text));
  }
  // The arrows are lines, not hairs: along most of the width arrow the
  // screen shows its colour at least two pixels deep.
  const TScreenBox across = OnScreen(room.FTWArrow->WorldBounds(false));
  ASSERT_TRUE(across.Inside(screen.width(), screen.height()));
  int columns = 0, thick = 0;
  for (int x = int(across.Left) + 4; x < int(across.Right) - 4; ++x, ++columns) {
    int deep = 0;
    for (int y = std::max(0, int(across.Top) - 2); y <= std::min(screen.height() - 1, int(across.Bottom) + 2); ++y)
      deep += IsArrowGreen(screen.pixel(x, y));
    thick += deep >= 2;
  }
  EXPECT_GT(thick, columns * 8 / 10) << thick << " of " << columns;
  EXPECT_GE(Picks(room.LFWArrow), 100);
}

// A press on the second cabinet's height, and one on the fridge's, shows
// the free space beyond each: the length stands upright over its arrow and
// a press finds it, in the normal view and from overhead.
TEST_F(RoomTexts, TheFreeSpaceReadsBesideItsArrowInTheNormalAndOverheadViews) {
  ASSERT_NO_FATAL_FAILURE(Kitchen(100, false));
  TRoomScene& room = Form->RoomScene();
  const TNode* height = Form->View3D().Scene.Find("RMArrow2");
  ASSERT_NE(height, nullptr);
  ASSERT_NO_FATAL_FAILURE(PressOn(height));
  ASSERT_NO_FATAL_FAILURE(PressOn(room.FurnishSlots[0].FHTText));
  struct TMeasured {
    const TArrowLine* Arrow;
    const TSpaceText* Text;
    const char* Free;
  };
  const TMeasured measures[] = {{room.CabinetSlots[1].MArrow, room.CabinetSlots[1].MText, "34"},  // 100 - (30 + 36)
                                {room.FurnishSlots[0].FArrow, room.FurnishSlots[0].FText, "36"}};  // 216 - 180
  for (const TMeasured& m : measures) {
    ASSERT_TRUE(m.Arrow->IsShown()) << m.Arrow->Name();
    EXPECT_EQ(m.Text->Text.substr(0, 2), m.Free);
  }
  for (const std::string view : {"normal", "overhead"}) {
    if (view == "overhead") {
      ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
      ASSERT_NO_FATAL_FAILURE(Click("CameraView"));
    }
    Save("room_texts_measure_" + view + ".png");
    for (const TMeasured& m : measures) {
      SCOPED_TRACE(view + " " + m.Text->Name());
      const std::vector<QPoint> text = PickedAt(m.Text);
      EXPECT_GE(int(text.size()), 20);
      EXPECT_TRUE(ReadsUpright(*m.Text));
      // Over the gap it measures.
      const TScreenBox arrow = OnScreen(m.Arrow->WorldBounds(false));
      int over = 0;
      for (const QPoint& p : text) over += p.x() >= arrow.Left - 2 && p.x() <= arrow.Right + 2;
      EXPECT_GT(over, int(text.size()) * 9 / 10);
    }
  }
}

// What a measure's figure draws on the screen: the pixels about its text's
// box that differ from `before`, the same view before the measure, less the
// red of its arrow.
TScreenBox DrawnFigure(const QImage& before, const QImage& after, const TScreenBox& box) {
  TScreenBox drawn;
  for (int y = std::max(0, int(box.Top) - 3); y <= std::min(after.height() - 1, int(box.Bottom) + 3); ++y)
    for (int x = std::max(0, int(box.Left) - 6); x <= std::min(after.width() - 1, int(box.Right) + 6); ++x) {
      const QRgb a = after.pixel(x, y), b = before.pixel(x, y);
      const bool red = qRed(a) > 150 && qGreen(a) < 110 && qBlue(a) < 110;
      if (!red && std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 60)
        drawn.Add(x, y);
    }
  return drawn;
}

// "Measure" pressed in the question of the second cabinet's label, and in
// the fridge's: at the opening altitude the free space beside each is shown
// by a red line along most of its length with figures at least 11 pixels
// high over it, in the normal view and from overhead, in inches,
// millimetres and decimals alike.
// Brought as close as the altitude bar goes, the figure reads as the room's
// own texts do there, no larger.
TEST_F(RoomTexts, TheMeasuredFreeSpaceReadsAtTheOpeningAltitudeInEveryUnit) {
  ASSERT_NO_FATAL_FAILURE(Kitchen(100, false));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
  TRoomScene& room = Form->RoomScene();
  auto* altitude = Form->findChild<QScrollBar*>("Altitude");
  ASSERT_NE(altitude, nullptr);
  ASSERT_EQ(altitude->value(), 85);
  struct TUnit {
    const char* Name;
    const char* Action;  // chosen from the "Views" menu to come to this unit
    std::string Cabinet, Fridge;
  };
  const TUnit units[] = {{"inches", nullptr, "34", "36"},  // 100 - (30 + 36); 216 - (150 + 30)
                         {"millimetres", "FractionSelect", "864", "914"},
                         {"decimals", "DecimalOn", "34.00", "36.00"}};
  auto choose = [&](const char* action) {
    ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), Form->findChild<QAction*>(action))) << action;
    Quiet();
  };
  // Each unit's room, in the normal view and from overhead, before anything
  // is measured; then as close as the altitude bar goes.
  std::map<std::string, QImage> before;
  for (const TUnit& unit : units) {
    if (unit.Action) {
      ASSERT_NO_FATAL_FAILURE(choose(unit.Action));
    }
    before[std::string(unit.Name) + " normal"] = Save(std::string("room_measure_before_") + unit.Name + ".png");
    ASSERT_NO_FATAL_FAILURE(Click("CameraView"));
    before[std::string(unit.Name) + " overhead"] = Save(std::string("room_measure_before_") + unit.Name + "_overhead.png");
    ASSERT_NO_FATAL_FAILURE(Click("CameraView"));
  }
  ASSERT_NO_FATAL_FAILURE(choose("DecimalOn"));  // inches again
  byhand::SlideTo(altitude, altitude->maximum());
  Quiet();
  const QImage closeBefore = Save("room_measure_before_close.png");
  byhand::SlideTo(altitude, 85);
  ASSERT_EQ(altitude->value(), 85);
  Quiet();

  test::TRealBoxes boxes(&Boxes);
  for (const char* label : {"RMCabinet2", "FurnLabel1"}) {
    const TNode* node = Form->View3D().Scene.Find(label);
    ASSERT_NE(node, nullptr) << label;
    boxes.Shown.clear();
    boxes.Steps = {test::TBoxStep::Ok};  // the box's middle button, "Measure"
    ASSERT_NO_FATAL_FAILURE(PressOn(node));
    ASSERT_EQ(boxes.Shown.size(), 1u) << label;
    EXPECT_NE(boxes.Shown[0].find("\"Measure\" to next position"), std::string::npos) << boxes.Shown[0];
  }
  struct TMeasured {
    const char* Item;
    const TArrowLine* Arrow;
    const TSpaceText* Text;
  };
  const TMeasured measured[] = {{"the second cabinet", room.CabinetSlots[1].MArrow, room.CabinetSlots[1].MText},
                                {"the fridge", room.FurnishSlots[0].FArrow, room.FurnishSlots[0].FText}};
  for (const TMeasured& m : measured) ASSERT_TRUE(m.Arrow->IsShown()) << m.Item;
  // How high the figure of `m` stands on the screen now, against `was`;
  // it stands over its arrow.
  auto figureHeight = [&](const TMeasured& m, const QImage& was, const QImage& now) {
    const TScreenBox drawn = DrawnFigure(was, now, OnScreen(m.Text->WorldBounds(false)));
    if (drawn.Empty()) return 0;
    const TScreenBox arrow = OnScreen(m.Arrow->WorldBounds(false));
    const double middle = (drawn.Left + drawn.Right) / 2;
    EXPECT_TRUE(middle >= arrow.Left && middle <= arrow.Right)
        << "the figure's middle at x " << middle << ", the arrow from " << arrow.Left << " to " << arrow.Right;
    std::cout << m.Item << ": \"" << m.Text->Text << "\" drawn " << drawn.Width() + 1 << " x " << drawn.Height() + 1
              << " pixels" << std::endl;
    return int(drawn.Height()) + 1;
  };
  // The share of the columns along the arrow of `m` where the screen shows
  // its red: a line, not a hair too thin to be drawn (what stands in front
  // of it may hide some).
  auto redAlong = [&](const TMeasured& m, const QImage& now) {
    const TScreenBox arrow = OnScreen(m.Arrow->WorldBounds(false));
    int columns = 0, red = 0;
    for (int x = std::max(0, int(arrow.Left) + 4); x < std::min(now.width(), int(arrow.Right) - 4); ++x, ++columns) {
      bool seen = false;
      for (int y = std::max(0, int(arrow.Top) - 2); y <= std::min(now.height() - 1, int(arrow.Bottom) + 2); ++y) {
        const QRgb p = now.pixel(x, y);
        seen = seen || (qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110);
      }
      red += seen;
    }
    return columns > 0 ? double(red) / columns : 0.0;
  };
  for (const TUnit& unit : units) {
    if (unit.Action) {
      ASSERT_NO_FATAL_FAILURE(choose(unit.Action));
    }
    for (const std::string view : {"normal", "overhead"}) {
      SCOPED_TRACE(std::string(unit.Name) + ", " + view + " view");
      if (view == "overhead") {
        ASSERT_NO_FATAL_FAILURE(Click("CameraView"));
      }
      const QImage now = Save("room_measure_" + std::string(unit.Name) + "_" + view + ".png");
      for (const TMeasured& m : measured) {
        SCOPED_TRACE(m.Item);
        std::string text = m.Text->Text;
        while (!text.empty() && text.back() == ' ') text.pop_back();  // a whole inch's unseen blank
        EXPECT_EQ(text, m.Item == measured[0].Item ? unit.Cabinet : unit.Fridge);
        EXPECT_GE(figureHeight(m, before[std::string(unit.Name) + " " + view], now), 11);
        if (!unit.Action) {
          EXPECT_GE(redAlong(m, now), 0.7) << "of the columns along the arrow show its red";
        }
      }
      if (view == "overhead") {
        ASSERT_NO_FATAL_FAILURE(Click("CameraView"));
      }
    }
  }
  ASSERT_NO_FATAL_FAILURE(choose("DecimalOn"));  // inches again
  byhand::SlideTo(altitude, altitude->maximum());
  const QImage close = Save("room_measure_close.png");
  // The altitude bar's last step brings the room nearly three times as
  // close, the fridge out of sight: the cabinet's figure stands as high as
  // the room's own 3 in. texts there, about 22 pixels.
  const int closeHeight = figureHeight(measured[0], closeBefore, close);
  EXPECT_GE(closeHeight, 11);
  EXPECT_LE(closeHeight, 30);
}

// The lengths the room shows, each read where the person reads it: the Room
// page's size boxes, the wall's label, the second cabinet's width on its
// front, the table's and the fridge's sizes and the free space beside the
// fridge, and the distance the Position page shows.
struct TRoomLengths {
  std::string Width, Depth, Height, Wall, Cabinet, Table, Fridge, FridgeHeight, Free, Side;
  bool operator==(const TRoomLengths&) const = default;
};
std::ostream& operator<<(std::ostream& out, const TRoomLengths& l) {
  return out << '[' << l.Width << '|' << l.Depth << '|' << l.Height << '|' << l.Wall << '|' << l.Cabinet << '|'
             << l.Table << '|' << l.Fridge << '|' << l.FridgeHeight << '|' << l.Free << '|' << l.Side << ']';
}

// A unit chosen from the "Views" menu with the mouse shows every length of
// the room in the new unit at once, the room's own size boxes as much as
// its labels, and going back gives the inch texts again.
TEST_F(RoomTexts, AUnitChosenFromTheMenuShowsTheWholeRoomInIt) {
  ASSERT_NO_FATAL_FAILURE(Kitchen(66, true));
  TRoomScene& room = Form->RoomScene();
  ASSERT_NO_FATAL_FAILURE(PressOn(room.FurnishSlots[2].FHTText));  // the free space right of the fridge
  auto shown = [&] {
    TRoomLengths l;
    auto box = [&](const char* name) { return Form->findChild<QLineEdit*>(name)->text().toStdString(); };
    l.Width = box("RoomWidthEdit");
    l.Depth = box("RoomDepthEdit");
    l.Height = box("RoomHeightEdit");
    l.Wall = room.FTWText->Text;
    for (const auto& child : room.CabinetSlots[1].Dims->Children())
      if (auto* t = dynamic_cast<const TSpaceText*>(child.get()); t && t->HorizontalAlign == THorizontalAlign::Left)
        l.Cabinet = t->Text;
    l.Table = room.FurnishSlots[0].FWDText->Text;
    l.Fridge = room.FurnishSlots[2].FWDText->Text;
    l.FridgeHeight = room.FurnishSlots[2].FHTText->Text;
    l.Free = room.FurnishSlots[2].FArrow->IsShown() ? room.FurnishSlots[2].FText->Text : "(none)";
    l.Side = box("PositionA");  // the far side of the measured fridge
    // A whole inch's text ends in a blank no one sees.
    for (std::string* t : {&l.Width, &l.Depth, &l.Height, &l.Wall, &l.Cabinet, &l.Table, &l.Fridge, &l.FridgeHeight,
                           &l.Free, &l.Side})
      while (!t->empty() && t->back() == ' ') t->pop_back();
    return l;
  };
  const TRoomLengths inches{"216", "180", "96", "216", "36", "48", "30", "66", "36", "180"};
  ASSERT_EQ(shown(), inches);
  const struct {
    const char* action;
    TRoomLengths lengths;
  } steps[] = {
      {"FractionSelect", {"5486", "4572", "2438", "5486", "914", "1219", "762", "1676", "914", "4572"}},  // millimetres
      {"DecimalOn", {"216.00", "180.00", "96.00", "216.00", "36.00", "48.00", "30.00", "66.00", "36.00", "180.00"}},
      {"DecimalOn", inches},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.action);
    ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), Form->findChild<QAction*>(step.action)));
    Quiet();
    EXPECT_EQ(shown(), step.lengths);
    if (&step == &steps[0]) {
      Save("room_texts_metric.png");
      test::ScreenOf(*Form).save(QString::fromStdString((fs::path(TREVONA_TEST_OUTPUT) / "room_page_metric.png").string()));
    }
  }
}

// Three cabinets side by side (the last 12 in. wide), a table and a chair
// in the room and a fridge on the wall: each furnishing's arrows keep
// within 3 in. of what it draws, and every cabinet's texts stand on its own
// front, read upright, whole, none on a neighbour; no furnishing's label
// lies on a cabinet.
TEST_F(RoomTexts, DimensionsAndLabelsKeepToWhatTheyName) {
  ASSERT_NO_FATAL_FAILURE(Kitchen(66, true));
  Save("room_texts_labels.png");
  TRoomScene& room = Form->RoomScene();
  for (const TFurnishSlot* f : {&room.FurnishSlots[0], &room.FurnishSlots[1], &room.FurnishSlots[2]}) {
    SCOPED_TRACE(f->Furnish->Master()->Name());
    TBox near = DrawnBox(*f->Furnish);
    for (int axis = 0; axis < 3; ++axis) near.Min[axis] -= 3, near.Max[axis] += 3;
    for (const TArrowLine* arrow : {f->FWDArrow, f->FHTArrow}) {
      const TBox a = InFrame(*f->Furnish, *arrow);
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(a.Min[axis], near.Min[axis]) << arrow->Name() << " axis " << axis;
        EXPECT_LE(a.Max[axis], near.Max[axis]) << arrow->Name() << " axis " << axis;
      }
    }
  }
  // Each cabinet's front as the screen shows it (the wall's cabinets face
  // the camera along the room's X).
  std::vector<TScreenBox> fronts;
  for (int k = 0; k < 3; ++k) {
    TBox box = ShownBox(*room.CabinetSlots[std::size_t(k)].Cabinet);
    box.Min.x = box.Max.x;
    fronts.push_back(OnScreen(box));
  }
  for (int k = 0; k < 3; ++k) {
    for (const auto& child : room.CabinetSlots[std::size_t(k)].Dims->Children()) {
      if (child->Kind() != TNodeKind::SpaceText) continue;
      SCOPED_TRACE("cabinet " + std::to_string(k + 1) + " \"" + static_cast<const TSpaceText&>(*child).Text + "\"");
      const std::vector<QPoint> at = PickedAt(child.get());
      EXPECT_GE(int(at.size()), 20);
      EXPECT_TRUE(ReadsUpright(*child));
      // Whole: nothing of its own cabinet hides a part of it (the table in
      // front of the cabinets may).
      const TScreenBox box = OnScreen(child->WorldBounds(false));
      std::vector<QPoint> inside;
      for (int y = std::max(0, int(box.Top) + 1); y < std::min(Viewer->height(), int(box.Bottom)); ++y)
        for (int x = std::max(0, int(box.Left) + 1); x < std::min(Viewer->width(), int(box.Right)); ++x)
          inside.push_back({x, y});
      int buried = 0;
      const int seen = int(inside.size());
      for (const auto& hit : Viewer->PickEach(inside)) {
        bool own = false;
        for (const TNode* n = hit ? hit->Node : nullptr; n && hit->Node != child.get(); n = n->Parent())
          own = own || n == room.CabinetSlots[std::size_t(k)].Cabinet;
        buried += own;
      }
      EXPECT_LT(buried, seen / 5) << buried << " of " << seen;
      for (const QPoint& p : at) {
        ASSERT_GE(p.x(), fronts[std::size_t(k)].Left - 1);
        ASSERT_LE(p.x(), fronts[std::size_t(k)].Right + 1);
      }
    }
  }
  for (const TFurnishSlot* f : {&room.FurnishSlots[0], &room.FurnishSlots[1], &room.FurnishSlots[2]}) {
    SCOPED_TRACE(f->FurnLabel->Text);
    const std::vector<QPoint> at = PickedAt(f->FurnLabel);
    EXPECT_GE(int(at.size()), 20);
    for (const QPoint& p : at)
      for (const TScreenBox& front : fronts)
        ASSERT_FALSE(p.x() >= front.Left && p.x() <= front.Right && p.y() >= front.Top && p.y() <= front.Bottom);
  }
}

// Each cabinet's label, width, depth and height as the screen shows them:
// drawn (ink of the letters and of their dark rim where the view finds the
// text), read from left to right and upright, over its own cabinet (or
// just above it) and clear of every other cabinet's.
void RoomTexts::ExpectTextsReadOnTheirOwnCabinets(const QImage& shot, int cabinets) {
  TRoomScene& room = Form->RoomScene();
  const TViewCamera eye = Viewer->ViewCamera();
  // Where a cabinet's own parts are drawn on the screen, with room above
  // its top for its label's lines.
  auto cabinetOnScreen = [&](const TCabinetSlot& slot) {
    const TBox& b = slot.Texts.Outline.Box;
    const TAffine m = slot.Cabinet->WorldMatrix();
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 8; ++i) {
      double x, y;
      if (eye.ProjectToPixel(m.Apply({i & 1 ? b.Max.x + 1 : b.Min.x - 1,
                                      i & 2 ? b.Max.y + 4 * slot.Texts.TextHeight : b.Min.y,
                                      i & 4 ? b.Max.z + 1 : b.Min.z - 1}),
                             Viewer->width(), Viewer->height(), x, y))
        points.push_back({x, y});
    }
    return test::TDrawnShape::Around(points);
  };
  const double scale = double(shot.width()) / Viewer->width();
  std::vector<std::pair<int, test::TDrawnShape>> texts;
  for (int k = 0; k < cabinets; ++k) {
    const TCabinetSlot& slot = room.CabinetSlots[std::size_t(k)];
    ASSERT_TRUE(slot.Cabinet->Visible);
    const test::TDrawnShape own = cabinetOnScreen(slot);
    for (const TSpaceText* t : {slot.Texts.Label, slot.Texts.Width, slot.Texts.Height, slot.Texts.Depth}) {
      ASSERT_NE(t, nullptr);
      SCOPED_TRACE("\"" + t->Text + "\" of " + slot.Texts.Label->Text);
      const std::vector<QPoint> at = PickedAt(t);
      std::vector<std::pair<double, double>> points;
      int light = 0, dark = 0;
      for (const QPoint& p : at) {
        points.push_back({double(p.x()), double(p.y())});
        const QRgb c = shot.pixel(std::min(shot.width() - 1, int(p.x() * scale)),
                                  std::min(shot.height() - 1, int(p.y() * scale)));
        light += qRed(c) > 225 && qGreen(c) > 225 && qBlue(c) > 225;
        dark += qRed(c) < 70 && qGreen(c) < 70 && qBlue(c) < 70;
      }
      const test::TDrawnShape drawn = test::TDrawnShape::Around(points);
      ASSERT_FALSE(drawn.Empty()) << "no press finds it";
      EXPECT_GE(light, 3) << "its letters are not drawn";
      EXPECT_GE(dark, 3) << "its letters' rim is not drawn";
      EXPECT_TRUE(ReadsUpright(*t));
      EXPECT_TRUE(own.Holds(drawn)) << "it stands off its own cabinet";
      for (const auto& [other, shape] : texts)
        EXPECT_FALSE(other != k && shape.Meets(drawn))
            << "it lies on a text of " << room.CabinetSlots[std::size_t(other)].Texts.Label->Text;
      texts.push_back({k, drawn});
    }
  }
}

// A kitchen on the rear wall, whose cabinets the room's camera sees from
// behind: their labels and lengths read on their own backs. Then, the
// kitchen taken out, a corner cabinet set as an island in the middle and
// turned by Rotate an eighth of a turn at a time round to where it began:
// at every turn its texts read on the side of it the camera sees.
TEST_F(RoomTexts, EveryCabinetsTextsReadOnItsOwnCabinetOnTheRearWallAndOnATurnedIsland) {
  ASSERT_NO_FATAL_FAILURE(AddCabinet("Base24.k3D", 24));
  ASSERT_NO_FATAL_FAILURE(AddCabinet("Sink30.k3D", 30));
  ASSERT_NO_FATAL_FAILURE(AddCabinet("Corner45.k3D", 48, true));
  Boxes.Shown.clear();
  // A room 150 in. deep: its rear wall stands far enough from the camera
  // for the cabinets along it to be seen whole.
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarD"));
  Answer(150);
  ASSERT_NO_FATAL_FAILURE(Click("RoomDepthEdit"));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
  // The rear wall chosen by its name, seen from overhead.
  ASSERT_NO_FATAL_FAILURE(Click("CameraView"));
  ASSERT_NO_FATAL_FAILURE(PressOn(Form->RoomScene().RearText));
  ASSERT_EQ(Form->CabForm().Placement.CurrentWall, "Rear");
  ASSERT_NO_FATAL_FAILURE(Click("CameraView"));
  // Side by side across the middle; the window as large as the screen and
  // the camera drawn back as far as it goes.
  ASSERT_NO_FATAL_FAILURE(SetCabinet(0, 84));
  ASSERT_NO_FATAL_FAILURE(SetCabinet(1, 108));
  ASSERT_NO_FATAL_FAILURE(DragFrameTo(Form->screen()->availableGeometry().size()));
  auto* altitude = Form->findChild<QScrollBar*>("Altitude");
  ASSERT_NE(altitude, nullptr);
  byhand::SlideTo(altitude, altitude->minimum());
  ASSERT_EQ(altitude->value(), altitude->minimum());
  ASSERT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.back().Message;
  {
    SCOPED_TRACE("the kitchen on the rear wall");
    ASSERT_NO_FATAL_FAILURE(ExpectTextsReadOnTheirOwnCabinets(Save("room_texts_rear_wall_kitchen.png"), 2));
  }

  Boxes.Answers.push_back(TBoxButton::Yes);
  ASSERT_NO_FATAL_FAILURE(Click("DeleteRoom"));
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  ASSERT_EQ(Boxes.Shown[0].Message, "Would you like to remove all cabinets from this room?");
  Boxes.Shown.clear();
  const TRoomRecord& rooms = Form->CabForm().Rooms();
  ASSERT_EQ(rooms.Cabinets(0), 0);
  auto* list = Form->findChild<QComboBox*>("PositionList");
  ASSERT_NE(list, nullptr);
  byhand::Choose(list, 2);
  Quiet();
  ASSERT_NO_FATAL_FAILURE(Click("Island"));
  ASSERT_NO_FATAL_FAILURE(Click("SetCabinet"));
  ASSERT_EQ(rooms.Cabinets(0), 1);
  ASSERT_EQ(rooms.Cab.Island[0][0], 1);
  auto* value = Form->findChild<QLineEdit*>("RotateValue");
  ASSERT_NE(value, nullptr);
  ASSERT_EQ(value->text(), QStringLiteral("45"));
  const double start = rooms.Cab.Turn[0][0];
  for (int step = 0; step <= 8; ++step) {
    const int turned = 45 * step;
    SCOPED_TRACE("the island turned " + std::to_string(turned) + " from where it was set");
    if (step > 0) {
      ASSERT_NO_FATAL_FAILURE(Click("RotateButton"));
    }
    EXPECT_NEAR(rooms.Cab.Turn[0][0], start + turned, 1e-9);
    ASSERT_NO_FATAL_FAILURE(
        ExpectTextsReadOnTheirOwnCabinets(Save("room_texts_island_turned_" + std::to_string(turned) + ".png"), 1));
  }
  EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.back().Message;
}

// A cabinet's label picked in the room view while another cabinet is
// highlighted: the Position list and the Project page's list show the
// picked one while its Move / Measure / Delete question is open; Escape
// closes the question.
TEST_F(RoomTexts, ThePickedCabinetIsTheOneTheListsShowWhileItsQuestionIsOpen) {
  ASSERT_NO_FATAL_FAILURE(Kitchen(66, false));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
  auto* list = Form->findChild<QComboBox*>("PositionList");
  auto* projectList = Form->findChild<QComboBox*>("CabinetList");
  ASSERT_TRUE(list && projectList);
  ASSERT_EQ(list->currentIndex(), 2);
  test::TRealBoxes boxes(&Boxes);
  std::vector<std::string> shown;  // what each list showed while the box was open
  boxes.WhileOpen = [&] {
    shown.push_back(list->currentText().toStdString() + "; project list " + projectList->currentText().toStdString());
  };
  const struct {
    int slot, row;  // the label "A<slot>" picked, the row that names its cabinet
  } picks[] = {{1, 0}, {2, 1}, {3, 2}};
  for (const auto& p : picks) {
    SCOPED_TRACE("A" + std::to_string(p.slot));
    const TNode* label = Form->View3D().Scene.Find("RMCabinet" + std::to_string(p.slot));
    ASSERT_NE(label, nullptr);
    shown.clear();
    boxes.Shown.clear();
    boxes.Steps = {test::TBoxStep::Escape};
    ASSERT_NO_FATAL_FAILURE(PressOn(label));
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_NE(boxes.Shown[0].find("\"Measure\""), std::string::npos) << boxes.Shown[0];
    const std::string row = list->itemText(p.row).toStdString();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], row + "; project list " + projectList->itemText(p.row).toStdString());
  }
}

// The project's cabinet in the editor (the filler, A3) given another wood,
// not saved into the project, then A1's label picked in the room: the edit
// is asked about first, naming the project. Escape keeps the edit and the
// pick goes no further; No lets the edit go, A1 comes into the editor and
// its Move / Measure / Delete question follows.
TEST_F(RoomTexts, APickedLabelAsksAboutTheEditOnScreenFirst) {
  ASSERT_NO_FATAL_FAILURE(Kitchen(66, false));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarB"));
  auto* grain = Form->findChild<QComboBox*>(QStringLiteral("WoodTexture"));
  ASSERT_NE(grain, nullptr);
  const int other = grain->findText(grain->currentText() == QStringLiteral("Cherry") ? QStringLiteral("Oak")
                                                                                     : QStringLiteral("Cherry"));
  ASSERT_GE(other, 0);
  byhand::Choose(grain, other);
  Quiet();
  const std::string wood = grain->itemText(other).toStdString();
  ASSERT_EQ(Form->Session().Cabinet().WoodName.Get(), wood);
  ASSERT_EQ(Form->StatusPanel("StatusBar3", 1)->text().toStdString(), "Filler.k3D");
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
  const std::string question =
      "This cabinet has not been saved, do you wish to save it into the project \"Untitled.kpJ\"?";
  const TNode* label = Form->View3D().Scene.Find("RMCabinet1");
  ASSERT_NE(label, nullptr);
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {test::TBoxStep::Escape};
  ASSERT_NO_FATAL_FAILURE(PressOn(label));
  EXPECT_EQ(boxes.Shown, std::vector<std::string>{question});
  EXPECT_EQ(Form->StatusPanel("StatusBar3", 1)->text().toStdString(), "Filler.k3D");
  EXPECT_EQ(Form->Session().Cabinet().WoodName.Get(), wood);

  boxes.Shown.clear();
  boxes.Steps = {test::TBoxStep::No, test::TBoxStep::Escape};
  label = Form->View3D().Scene.Find("RMCabinet1");
  ASSERT_NE(label, nullptr);
  ASSERT_NO_FATAL_FAILURE(PressOn(label));
  ASSERT_EQ(boxes.Shown.size(), 2u);
  EXPECT_EQ(boxes.Shown[0], question);
  EXPECT_NE(boxes.Shown[1].find("\"Measure\""), std::string::npos) << boxes.Shown[1];
  EXPECT_EQ(Form->StatusPanel("StatusBar3", 1)->text().toStdString(), "Sink.k3D");
}

// Every command that builds a placed cabinet's copy in the room again
// deletes its label and makes a new one. After each, a press on the
// label's drawn text asks the question about that cabinet (the project's
// list shows it while the question is open; Escape closes it and measures
// nothing), and a press on the width written beside the label asks
// nothing.
TEST_F(RoomTexts, ACabinetsLabelAsksAboutItAfterEveryCommandThatRebuildsItsCopy) {
  ASSERT_NO_FATAL_FAILURE(Kitchen(66, false));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
  auto* list = Form->findChild<QComboBox*>("PositionList");
  auto* projectList = Form->findChild<QComboBox*>("CabinetList");
  ASSERT_TRUE(list && projectList);
  ASSERT_EQ(list->currentIndex(), 2);  // the filler, in the room's slot 3
  const std::string filler = projectList->itemText(2).toStdString();
  TCabForm& room = Form->CabForm();
  const std::string fillerFile = room.Rooms().Cab.Name[2][0].Get();
  const TCabinetSlot& slot = Form->RoomScene().CabinetSlots[2];
  auto width = [&]() -> const TNode* {
    for (const auto& child : slot.Dims->Children())
      if (auto* t = dynamic_cast<const TSpaceText*>(child.get());
          t && t->Name().empty() && t->HorizontalAlign == THorizontalAlign::Left)
        return t;
    return nullptr;
  };
  auto typed = [&](int value, const char* edit) {
    ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
    Answer(value);
    ASSERT_NO_FATAL_FAILURE(Click(edit));
    ASSERT_TRUE(Input.Steps.empty()) << edit;
  };
  const struct {
    const char* way;
    std::function<void()> run;
  } ways[] = {
      {"a new From side typed",
       [&] {
         ASSERT_NO_FATAL_FAILURE(typed(90, "PositionA"));
         const std::string moved = "Moved the placed cabinet \"" + fillerFile + "\" in the room.";
         EXPECT_EQ(test::ShownStatusMessage(*Form, QString::fromStdString(moved)).toStdString(), moved);
         EXPECT_EQ(room.Rooms().Cab.DistanceA[2][0], 90);
       }},
      {"a depth to elevate at typed",
       [&] {
         ASSERT_NO_FATAL_FAILURE(typed(12, "Elevate"));
         EXPECT_EQ(room.Rooms().Cab.Elevate[2][0], 12);
       }},
      {"a height to elevate to typed",
       [&] {
         ASSERT_NO_FATAL_FAILURE(typed(50, "Reveal"));
         EXPECT_EQ(room.Rooms().Cab.Reveal[2][0], 50);
       }},
      {"the cabinet rotated",
       [&] {
         ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
         ASSERT_NO_FATAL_FAILURE(Click("Island"));
         auto* value = Form->findChild<QLineEdit*>("RotateValue");
         ASSERT_NE(value, nullptr);
         QTest::mouseClick(value, Qt::LeftButton, {}, value->rect().center());
         QTest::keyClick(value, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClicks(value, QStringLiteral("90"));
         ASSERT_NO_FATAL_FAILURE(Click("RotateButton"));
         ASSERT_NO_FATAL_FAILURE(Click("Island"));
       }},
      {"its width edited and the project saved",
       [&] {
         ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarB"));
         QComboBox* dims = Form->Cabinet().DimsSort();
         byhand::Reveal(dims);
         const Qt::Key key = dims->findText(QStringLiteral("Cabinet Width")) < dims->currentIndex() ? Qt::Key_Up
                                                                                                   : Qt::Key_Down;
         for (int i = 0; i < dims->count() && dims->currentText() != QStringLiteral("Cabinet Width"); ++i)
           QTest::keyClick(dims, key);
         ASSERT_EQ(dims->currentText(), QStringLiteral("Cabinet Width"));
         Answer(14);
         QTest::keyClick(dims, Qt::Key_Return);
         Quiet();
         ASSERT_TRUE(Input.Steps.empty());
         ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarC"));
         ASSERT_NO_FATAL_FAILURE(Click("QuickJobSave"));
         EXPECT_EQ(room.Rooms().Cab.Width[2][0], 14);
       }},
      {"the units changed to millimetres",
       [&] {
         ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), Form->findChild<QAction*>("FractionSelect")));
         Quiet();
       }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    // The floor plan looked at and left first: the room's labels as a
    // whole build leaves them.
    ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarD"));
    ASSERT_NO_FATAL_FAILURE(Click("FloorPlanCreator"));
    ASSERT_TRUE(Form->RoomScene().FloorPlan->IsShown());
    ASSERT_NO_FATAL_FAILURE(Click("FloorPlanCreator"));
    ASSERT_TRUE(Form->RoomScene().Room->IsShown());
    Boxes.Shown.clear();
    ASSERT_NO_FATAL_FAILURE(w.run());
    for (const auto& shown : Boxes.Shown) ADD_FAILURE() << "a box on the way: " << shown.Message;
    // The room as the Position page shows it.
    ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
    const TNode* label = Form->View3D().Scene.Find("RMCabinet3");
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->IsShown());
    test::TRealBoxes boxes(&Boxes);
    std::vector<std::string> lists;  // what the project's list showed while the question was open
    boxes.WhileOpen = [&] { lists.push_back(projectList->currentText().toStdString()); };
    boxes.Steps = {test::TBoxStep::Escape};
    ASSERT_NO_FATAL_FAILURE(PressOn(label));
    EXPECT_EQ(boxes.Shown.size(), 1u) << "the label asked nothing";
    if (boxes.Shown.size() == 1) {
      EXPECT_NE(boxes.Shown[0].find("\"Move\" if you would like to reposition this cabinet."), std::string::npos)
          << boxes.Shown[0];
      EXPECT_EQ(lists, std::vector<std::string>{filler});
      // Escape leaves the room as it was: no free space is measured.
      EXPECT_FALSE(slot.MArrow->IsShown());
    }
    boxes.Steps.clear();
    const std::size_t asked = boxes.Shown.size();
    const TNode* widthText = width();
    ASSERT_NE(widthText, nullptr);
    ASSERT_NO_FATAL_FAILURE(PressOn(widthText));
    EXPECT_EQ(boxes.Shown.size(), asked) << "the width text asked: " << boxes.Shown.back();
  }
  Save("room_texts_label_after_rebuilds.png");
}

// The floor plan as the screen shows it (saved as `shot`) is whole in the
// view, and every text on it (the room's size, each cabinet's label, width
// and depth) reads at least 8 pixels high: the figures' own pixels, in their
// colours on the white page, measured across their lines. With
// `linesAsAtOpening`, the view of the window's opening size, the 30 and
// 36 in. cabinets' labels and widths read as one line, "A1: 30", and a 12 in.
// filler's width stands under its label; in a smaller view any may.
void RoomTexts::ExpectWholePlanToRead(const std::string& shot, bool linesAsAtOpening) {
  const QImage plan = Save(shot);
  const int w = plan.width(), h = plan.height();
  TRoomScene& room = Form->RoomScene();
  ASSERT_TRUE(room.FloorPlan->IsShown());
  for (const TNode* n : {static_cast<const TNode*>(room.FTWArrow1), static_cast<const TNode*>(room.LFDArrow1),
                         static_cast<const TNode*>(room.FTWText1), static_cast<const TNode*>(room.LFDText1)}) {
    const TScreenBox b = OnScreen(n->WorldBounds(false));
    EXPECT_TRUE(b.Inside(w, h)) << n->Name() << " " << b.Left << "," << b.Top << " " << b.Right << "," << b.Bottom;
  }
  for (int k = 0; k < 3; ++k) {
    const TScreenBox b = OnScreen(ShownBox(*room.FloorSlots[std::size_t(k)].Floor));
    EXPECT_TRUE(b.Inside(w, h)) << "cabinet " << k + 1 << " " << b.Left << "," << b.Top << " " << b.Right << ","
                                << b.Bottom;
  }
  using TInk = bool (*)(QRgb);
  const TInk black = [](QRgb p) { return std::max({qRed(p), qGreen(p), qBlue(p)}) < 90; };
  const TInk red = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110; };
  const TInk blue = [](QRgb p) { return qBlue(p) > 150 && qRed(p) < 110 && qGreen(p) < 140; };
  const TInk green = [](QRgb p) { return qGreen(p) > qRed(p) + 40 && qGreen(p) > qBlue(p) + 40; };
  std::vector<std::pair<const TSpaceText*, TInk>> texts = {{room.FTWText1, black}, {room.LFDText1, black}};
  for (int k = 0; k < 3; ++k)
    for (const auto& child : room.FloorSlots[std::size_t(k)].FL->Children()) {
      if (child->Kind() != TNodeKind::SpaceText || !child->Visible) continue;
      const auto* t = static_cast<const TSpaceText*>(child.get());
      texts.push_back({t, t->Name().rfind("RMFloor", 0) == 0                  ? red
                          : t->HorizontalAlign == THorizontalAlign::Left ? blue
                                                                          : green});
    }
  EXPECT_EQ(texts.size(), 2u + 3 * 3);
  std::map<const TSpaceText*, TScreenBox> inked;
  for (auto [text, ink] : texts) {
    SCOPED_TRACE("\"" + text->Text + "\"");
    const TScreenBox b = OnScreen(text->WorldBounds(false));
    ASSERT_TRUE(b.Inside(w, h));
    TScreenBox drawn;
    for (int y = int(b.Top); y <= int(b.Bottom); ++y)
      for (int x = int(b.Left); x <= int(b.Right); ++x)
        if (ink(plan.pixel(x, y))) drawn.Add(x, y);
    ASSERT_FALSE(drawn.Empty());
    EXPECT_GE(std::min(drawn.Width(), drawn.Height()) + 1, 8) << drawn.Width() + 1 << "x" << drawn.Height() + 1;
    inked[text] = drawn;
  }
  for (int k = 0; k < 3 && linesAsAtOpening; ++k) {
    const TSpaceText *label = nullptr, *width = nullptr;
    for (const auto& child : room.FloorSlots[std::size_t(k)].FL->Children())
      if (child->Kind() == TNodeKind::SpaceText && child->Visible) {
        const auto* t = static_cast<const TSpaceText*>(child.get());
        if (t->Name().rfind("RMFloor", 0) == 0) label = t;
        else if (t->HorizontalAlign == THorizontalAlign::Left) width = t;
      }
    ASSERT_TRUE(label && width);
    SCOPED_TRACE("\"" + label->Text + "\" \"" + width->Text + "\"");
    const TScreenBox a = inked[label], b = inked[width];
    const bool oneLine = b.Top < a.Bottom && a.Top < b.Bottom && a.Right < b.Left && b.Left - a.Right < a.Height();
    EXPECT_EQ(oneLine, width->Text.rfind("12", 0) != 0)
        << a.Left << "," << a.Top << " " << a.Right << "," << a.Bottom << " / " << b.Left << "," << b.Top << " "
        << b.Right << "," << b.Bottom;
  }
}

// A range on the front wall: from the room's opening altitude the letters
// of its name plate stand a few pixels high, too small to read, and the
// screen shows no white of the plate's ring where it stands, only the
// range's own colours. Brought closer with the Position page's altitude
// bar, the letters grow to a size that reads and the plate shows.
TEST_F(RoomTexts, TheRangesNamePlateShowsOnlyWhenItsLettersRead) {
  ASSERT_NO_FATAL_FAILURE(AddCabinet("Sink.k3D", 30));
  Boxes.Shown.clear();  // the question whether to add to the project
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
  ASSERT_NO_FATAL_FAILURE(SetCabinet(0, 0));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarF"));
  ASSERT_NO_FATAL_FAILURE(SetFurnishing("Range", 90));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarD"));
  ASSERT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.back().Message;
  TRoomScene& room = Form->RoomScene();
  const TProxy& range = *room.FurnishSlots[0].Furnish;
  ASSERT_EQ(range.Master(), room.Models.Range);
  // The pure white pixels where the plate stands, two pixels beyond its box.
  auto whiteOfThePlate = [&](const std::string& shot) {
    const QImage screen = Save(shot);
    const TScreenBox plate = OnScreen(test::PartInRoom(range, *room.Models.RName));
    EXPECT_TRUE(plate.Inside(screen.width(), screen.height()))
        << shot << ": " << plate.Left << "," << plate.Top << " " << plate.Right << "," << plate.Bottom;
    int white = 0;
    for (int y = std::max(0, int(plate.Top) - 2); y <= std::min(screen.height() - 1, int(plate.Bottom) + 2); ++y)
      for (int x = std::max(0, int(plate.Left) - 2); x <= std::min(screen.width() - 1, int(plate.Right) + 2); ++x) {
        const QRgb p = screen.pixel(x, y);
        white += std::min({qRed(p), qGreen(p), qBlue(p)}) >= 245;
      }
    std::cout << shot << ": plate " << plate.Width() << " x " << plate.Height() << " px, " << white
              << " white pixels" << std::endl;
    return white;
  };
  EXPECT_LE(whiteOfThePlate("room_texts_range_plate_far.png"), 2);
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
  auto* altitude = Form->findChild<QScrollBar*>("Altitude");
  ASSERT_NE(altitude, nullptr);
  byhand::SlideTo(altitude, altitude->maximum());
  ASSERT_EQ(altitude->value(), altitude->maximum());
  Quiet();
  EXPECT_GE(whiteOfThePlate("room_texts_range_plate_near.png"), 20);
}

// A 300 x 200 room's floor plan opens showing the whole room, its texts
// read.
TEST_F(RoomTexts, ALargeRoomsFloorPlanOpensWholeWithTextsToRead) {
  ASSERT_NO_FATAL_FAILURE(Kitchen(66, false));
  Answer(300);
  ASSERT_NO_FATAL_FAILURE(Click("RoomWidthEdit"));
  Answer(200);
  ASSERT_NO_FATAL_FAILURE(Click("RoomDepthEdit"));
  ASSERT_NO_FATAL_FAILURE(Click("FloorPlanCreator"));
  ASSERT_FLOAT_EQ(Form->RoomScene().Floor->Width, 300);
  ExpectWholePlanToRead("room_texts_large_plan.png", true);
}

// In an 800 x 600 window (or as near as the window goes) the plan of a
// kitchen whose last cabinet stands in the right-hand corner opens whole,
// its texts read; made as small as the window goes while the plan shows,
// and back to the opening size, the plan is framed again and its texts
// still read.
TEST_F(RoomTexts, ThePlanIsWholeAndReadsInASmallWindow) {
  const QSize opening = Form->size(), least = Form->minimumSizeHint();
  auto resize = [&](QSize size) {
    size = size.expandedTo(least);
    Form->resize(size);
    ASSERT_TRUE(test::WaitUntil([&] { return Form->size() == size; }))
        << Form->width() << "x" << Form->height() << " for " << size.width() << "x" << size.height();
    Quiet();
  };
  ASSERT_NO_FATAL_FAILURE(resize({800, 600}));
  ASSERT_NO_FATAL_FAILURE(Kitchen(204, false));
  ASSERT_NO_FATAL_FAILURE(Click("FloorPlanCreator"));
  ExpectWholePlanToRead("room_texts_small_plan.png", false);
  ASSERT_NO_FATAL_FAILURE(resize(opening));
  ExpectWholePlanToRead("room_texts_plan_made_large.png", true);
  ASSERT_NO_FATAL_FAILURE(resize(least));
  ExpectWholePlanToRead("room_texts_plan_made_least.png", false);
}

// The plan made at the window's opening size, the window made 800 x 600 (or
// as near as it goes) while the Setup page shows, then the plan's page
// again: the plan is framed whole for the smaller view, filling it, its
// texts read. Made large again behind the Cabinet page, which hides the
// plan, the same.
TEST_F(RoomTexts, ThePlanIsFramedAgainWhenTheWindowWasResizedBehindAnotherPage) {
  const QSize opening = Form->size(), least = Form->minimumSizeHint();
  // Framed, what the plan draws on the white page spans most of the view's
  // width or most of its height.
  auto expectFilled = [&](const char* where) {
    const QImage screen = test::ScreenOf(*Viewer);
    TScreenBox drawn;
    for (int y = 0; y < screen.height(); ++y)
      for (int x = 0; x < screen.width(); ++x)
        if (std::min({qRed(screen.pixel(x, y)), qGreen(screen.pixel(x, y)), qBlue(screen.pixel(x, y))}) < 200)
          drawn.Add(x, y);
    ASSERT_FALSE(drawn.Empty()) << where;
    EXPECT_GE(std::max((drawn.Width() + 1) / screen.width(), (drawn.Height() + 1) / screen.height()), 0.8)
        << where << ": the plan draws " << drawn.Width() + 1 << " x " << drawn.Height() + 1 << " pixels of a view of "
        << screen.width() << " x " << screen.height();
  };
  auto resize = [&](QSize size) { DragFrameTo(size.expandedTo(least)); };
  ASSERT_NO_FATAL_FAILURE(Kitchen(204, false));
  ASSERT_NO_FATAL_FAILURE(Click("FloorPlanCreator"));
  ExpectWholePlanToRead("room_texts_plan_before_setup.png", true);
  expectFilled("at the opening size");
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarA"));
  ASSERT_NO_FATAL_FAILURE(resize({800, 600}));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarD"));
  ExpectWholePlanToRead("room_texts_plan_after_setup_resize.png", false);
  expectFilled("made small behind the Setup page");
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarB"));
  ASSERT_NO_FATAL_FAILURE(resize(opening));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarD"));
  ExpectWholePlanToRead("room_texts_plan_after_cabinet_resize.png", true);
  expectFilled("made large behind the Cabinet page");
}

// The kitchen a person reported, set with the mouse on the front wall of the
// 216 x 180 room: a 24 in. base at 48, a 12 and a 15 in. wall cabinet hung
// at 48 and 60 over it and the sink, a 45 corner cabinet at 0 and a 60 in.
// sink at 72; and a tall 48 in. cabinet in the middle of the room as an
// island turned 135 degrees. Its floor plan as the screen shows it at the
// window's opening size, in a 1000 x 720 window and as wide as the screen
// goes, at the Medium and the Large text size, in inches, millimetres and
// decimals: every text of every cabinet
// is drawn (its own colour stands inside its box), reads from left to right
// or up the screen, never upside down; each word's box stands inside its
// own cabinet's outline or beside it, 3 in. of the plan at most off it, on
// no other cabinet's outline and, off its own, no nearer to another's; no
// text lies on another. A wall cabinet's text may stand inside its own
// outline over the base it hangs above; no base's text lies on the wall
// cabinet over it.
TEST_F(RoomTexts, ThePlansTextsReadUprightOnTheirOwnCabinetAtEveryWindowSize) {
  struct Cabinet {
    const char* name;
    double width, depth, height;
    bool corner45;
  };
  for (const Cabinet& c : {Cabinet{"Base24.k3D", 24, 24, 34.5, false}, Cabinet{"Corner45.k3D", 36, 24, 34.5, true},
                           Cabinet{"Sink60.k3D", 60, 24, 34.5, false}, Cabinet{"Tall48.k3D", 48, 24, 84, false},
                           Cabinet{"Wall12.k3D", 12, 12, 30, false}, Cabinet{"Wall15.k3D", 15, 12, 30, false}}) {
    TCabinetRecord r = Form->Session().Cabinet();
    r.FileName.Set(c.name);
    r.dims[Dim::CabinetWidth] = c.width;
    r.dims[Dim::CabinetDepth] = c.depth;
    r.dims[Dim::CabinetHeight] = c.height;
    r.Milling[MillingItem::Corner45] = c.corner45 ? 1 : 0;
    ASSERT_TRUE(WriteCabinetFile(Dir / "Cabinets" / c.name, r));
    Files.Selections.push_back(std::vector<fs::path>{Dir / "Cabinets" / c.name});
    if (Form->Projects().Project().CabinetCount > 0) Boxes.Answers.push_back(TBoxButton::No);
    ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarC"));
    ASSERT_NO_FATAL_FAILURE(Click("AddCabinets"));
    ASSERT_TRUE(Boxes.Answers.empty());
  }
  Boxes.Shown.clear();  // the questions whether to add to the project
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
  ASSERT_NO_FATAL_FAILURE(SetCabinet(0, 48));
  ASSERT_NO_FATAL_FAILURE(SetCabinet(4, 48));
  ASSERT_NO_FATAL_FAILURE(SetCabinet(5, 60));
  ASSERT_NO_FATAL_FAILURE(SetCabinet(1, 0));
  ASSERT_NO_FATAL_FAILURE(SetCabinet(2, 72));
  byhand::Choose(Form->findChild<QComboBox*>("PositionList"), 3);
  Quiet();
  ASSERT_NO_FATAL_FAILURE(Click("Island"));
  ASSERT_NO_FATAL_FAILURE(Click("SetCabinet"));
  auto* turn = Form->findChild<QLineEdit*>("RotateValue");
  ASSERT_NE(turn, nullptr);
  QTest::mouseClick(turn, Qt::LeftButton, Qt::NoModifier, turn->rect().center());
  QTest::keyClick(turn, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(turn, QStringLiteral("135"));
  ASSERT_NO_FATAL_FAILURE(Click("RotateButton"));
  ASSERT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.back().Message;
  const TRoomRecord& rooms = Form->CabForm().Rooms();
  ASSERT_EQ(rooms.Cabinets(0), 6);
  ASSERT_EQ(rooms.Cab.Turn[5][0], 135);
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarD"));
  ASSERT_NO_FATAL_FAILURE(Click("FloorPlanCreator"));

  // Each entry's texts as the plan writes them, in the order set, in
  // inches, millimetres and decimals (a whole inch's text ends in a blank
  // no one sees, left out here).
  struct TWritten {
    std::array<const char*, 6> Lines, Depths;
  };
  const TWritten inches{{"A1: 24", "A5: 12", "A6: 15", "A2: 36", "A3: 60", "A4: 48"},
                        {"24", "12", "12", "24", "24", "24"}};
  const TWritten millimetres{{"A1: 610", "A5: 305", "A6: 381", "A2: 914", "A3: 1524", "A4: 1219"},
                             {"610", "305", "305", "610", "610", "610"}};
  const TWritten decimals{{"A1: 24.00", "A5: 12.00", "A6: 15.00", "A2: 36.00", "A3: 60.00", "A4: 48.00"},
                          {"24.00", "12.00", "12.00", "24.00", "24.00", "24.00"}};
  const TWritten* written = &inches;
  TRoomScene& room = Form->RoomScene();
  using TInk = bool (*)(QRgb);
  const TInk red = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110; };
  const TInk blue = [](QRgb p) { return qBlue(p) > 150 && qRed(p) < 110 && qGreen(p) < 140; };
  const TInk green = [](QRgb p) { return qGreen(p) > qRed(p) + 40 && qGreen(p) > qBlue(p) + 40; };
  auto expectOnTheirOwn = [&](const std::string& shot) {
    SCOPED_TRACE(shot);
    const auto& lines = written->Lines;
    const QImage screen = Save(shot);
    const TViewCamera eye = Viewer->ViewCamera();
    const int w = screen.width(), h = screen.height();
    auto pixel = [&](const TVec3d& world) {
      double x = -1, y = -1;
      EXPECT_TRUE(eye.ProjectToPixel(world, w, h, x, y));
      return std::pair{x, y};
    };
    // Pixels to the plan's inch where the plan lies.
    const TAffine plan = room.FloorPlan->WorldMatrix();
    const double floorY = room.Floor->Position.y;
    const auto [x0, y0] = pixel(plan.Apply({0, floorY, 0}));
    const auto [x1, y1] = pixel(plan.Apply({1, floorY, 0}));
    const double inch = std::hypot(x1 - x0, y1 - y0);
    ASSERT_GT(inch, 1);
    // The plan read as the flat drawing it is: an outline where the texts
    // lie, an inch over the floor (seen from above, a line on the floor
    // near the plan's edge shows up to a pixel nearer its middle).
    const std::optional<TAffine> toPlan = plan.Inverse();
    ASSERT_TRUE(toPlan);
    auto onTextsPlane = [&](const TVec3d& world) {
      TVec3d p = toPlan->Apply(world);
      p.y = floorY + 1.0;
      return pixel(plan.Apply(p));
    };
    struct Drawn {
      int slot;
      std::string text;
      std::vector<std::pair<double, double>> corners;
      std::vector<std::pair<std::string, test::TDrawnShape>> words;  // each text's box
    };
    std::vector<test::TDrawnShape> outlines;
    std::vector<Drawn> texts;
    for (int k = 1; k <= 6; ++k) {
      const TFloorSlot& f = room.FloorSlots[std::size_t(k - 1)];
      std::vector<std::pair<double, double>> outline;
      Drawn line{k, "", {}, {}}, depth{k, "", {}, {}};
      std::string label;
      for (const auto& child : f.FL->Children()) {
        if (!child->Visible) continue;
        const TAffine m = child->WorldMatrix();
        const TBox b = child->LocalBounds();
        if (child->Kind() == TNodeKind::Cube)
          for (int i = 0; i < 8; ++i)
            outline.push_back(onTextsPlane(m.Apply({i & 1 ? b.Max.x : b.Min.x, i & 2 ? b.Max.y : b.Min.y,
                                                    i & 4 ? b.Max.z : b.Min.z})));
        if (child->Kind() != TNodeKind::SpaceText) continue;
        const auto* t = static_cast<const TSpaceText*>(child.get());
        const bool isLabel = t->Name() == "RMFloor" + std::to_string(k);
        const bool isWidth = !isLabel && t->HorizontalAlign == THorizontalAlign::Left;
        Drawn& into = isLabel || isWidth ? line : depth;
        (isLabel ? label : into.text) += t->Text;
        SCOPED_TRACE("\"" + t->Text + "\" of " + lines[std::size_t(k - 1)]);
        // Its face on the screen, the way it reads, and its colour inside.
        // Its box: a text set from its start ends its glyphs before the
        // blanks it ends with ("24 "), which draw nothing.
        TBox word = b;
        if (t->HorizontalAlign == THorizontalAlign::Left) {
          const std::size_t blanks = t->Text.size() - 1 - t->Text.find_last_not_of(' ');
          word.Max.x -= (b.Max.x - b.Min.x) * double(blanks) / double(t->Text.size());
        }
        std::vector<std::pair<double, double>> face;
        for (int i = 0; i < 4; ++i)
          face.push_back(pixel(m.Apply({i & 1 ? word.Max.x : word.Min.x, i & 2 ? word.Max.y : word.Min.y, word.Max.z})));
        const auto [ox, oy] = pixel(m.Apply({0, 0, 0}));
        const auto [rx, ry] = pixel(m.Apply({1, 0, 0}));
        const double along = std::hypot(rx - ox, ry - oy);
        EXPECT_TRUE(rx - ox > 1e-3 * along || (std::abs(rx - ox) <= 1e-3 * along && ry < oy))
            << "reads at " << std::atan2(oy - ry, rx - ox) * 180 / M_PI << " degrees on the screen";
        // Drawn: its colour stands inside its box.
        const test::TDrawnShape shape = test::TDrawnShape::Around(face);
        const TInk ink = isLabel ? red : isWidth ? blue : green;
        TScreenBox around;
        for (const auto& [x, y] : face) around.Add(x, y);
        int inked = 0;
        for (int y = std::max(0, int(around.Top)); y <= std::min(h - 1, int(around.Bottom)); ++y)
          for (int x = std::max(0, int(around.Left)); x <= std::min(w - 1, int(around.Right)); ++x)
            inked += ink(screen.pixel(x, y)) && shape.Holds(test::TDrawnShape{{{x + 0.5, y + 0.5}}});
        EXPECT_GT(inked, 4) << "not drawn where it stands";
        for (const auto& p : face) into.corners.push_back(p);
        into.words.emplace_back(t->Text, shape);
      }
      if (f.CXFloor->Visible) {
        const TAffine m = f.CXFloor->WorldMatrix();
        for (const TContour& c : f.CXFloor->Contours)
          for (const TVec3f& n : c.Nodes) outline.push_back(onTextsPlane(m.Apply({n.x, n.y, n.z})));
      }
      line.text = label + line.text;
      for (std::string* t : {&line.text, &depth.text})
        while (!t->empty() && t->back() == ' ') t->pop_back();
      EXPECT_EQ(line.text, lines[std::size_t(k - 1)]);
      EXPECT_EQ(depth.text, written->Depths[std::size_t(k - 1)]) << lines[std::size_t(k - 1)];
      outlines.push_back(test::TDrawnShape::Around(outline));
      ASSERT_FALSE(outlines.back().Empty()) << lines[std::size_t(k - 1)];
      texts.push_back(line);
      if (!depth.corners.empty()) texts.push_back(depth);
    }
    std::vector<test::TDrawnShape> boxes;
    for (const Drawn& d : texts) {
      const std::string who = "\"" + d.text + "\" of " + lines[std::size_t(d.slot - 1)];
      const test::TDrawnShape box = test::TDrawnShape::Around(d.corners);
      boxes.push_back(box);
      // Each word inside its own outline or beside it (3 in. at most off
      // it), on no other cabinet's outline but one its own hangs over, and,
      // off its own, no other cabinet's clearly (an inch) nearer to it.
      const test::TDrawnShape& own = outlines[std::size_t(d.slot - 1)];
      for (const auto& [text, word] : d.words) {
        const bool inOwn = own.Holds(word);
        EXPECT_TRUE(inOwn || (!own.Meets(word) && own.Gap(word) <= 3.01 * inch))
            << who << ": \"" << text << "\""
            << (own.Meets(word) ? " lies across its own outline"
                                : " stands " + std::to_string(own.Gap(word) / inch) + " in. off its own outline");
        for (int j = 1; j <= 6; ++j) {
          if (j == d.slot) continue;
          const test::TDrawnShape& other = outlines[std::size_t(j - 1)];
          if (other.Meets(word)) {
            // The wall cabinets are A5 and A6, the second and third set.
            const bool hangsOver = (d.slot == 2 || d.slot == 3) && j != 2 && j != 3;
            EXPECT_TRUE(inOwn && hangsOver && own.Meets(other))
                << who << ": \"" << text << "\" lies on " << lines[std::size_t(j - 1)];
          } else if (!inOwn) {
            EXPECT_GE(other.Gap(word) + inch, own.Gap(word))
                << who << ": \"" << text << "\" stands nearer to " << lines[std::size_t(j - 1)]
                << " than to its own cabinet";
          }
        }
      }
      for (std::size_t j = 0; j + 1 < boxes.size(); ++j)
        EXPECT_FALSE(boxes[j].Meets(box)) << who << " lies on \"" << texts[j].text << "\"";
    }
  };

  const QSize opening = Form->size(), least = Form->minimumSizeHint();
  const QSize widest(Form->screen()->availableGeometry().width(), 768);
  auto resize = [&](QSize size) { DragFrameTo(size.expandedTo(least)); };
  // In inches at the Medium text size, then at the Large (the plan off, the
  // size chosen, the plan on again), then in millimetres and in decimals,
  // each chosen from the "Views" menu while the plan shows.
  const struct {
    const char* tag;
    const char* action;  // chosen before
    const TWritten* lengths;
  } steps[] = {{"inches", nullptr, &inches},
               {"inches_large", "TextLarge", &inches},
               {"millimetres", "FractionSelect", &millimetres},
               {"decimals", "DecimalOn", &decimals}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.tag);
    if (step.action && std::string(step.action) == "TextLarge") {
      ASSERT_NO_FATAL_FAILURE(Click("FloorPlanCreator"));
      ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), Form->SessionAction(step.action)));
      Quiet();
      ASSERT_NO_FATAL_FAILURE(Click("FloorPlanCreator"));
    } else if (step.action) {
      ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), Form->findChild<QAction*>(step.action)));
      Quiet();
    }
    written = step.lengths;
    for (const auto& [size, what] : {std::pair{opening, "opening"}, std::pair{QSize(1000, 720), "1000x720"},
                                     std::pair{widest, "widest"}}) {
      ASSERT_NO_FATAL_FAILURE(resize(size));
      ASSERT_TRUE(room.FloorPlan->IsShown());
      std::cout << what << ": the view " << Viewer->width() << " x " << Viewer->height() << std::endl;
      expectOnTheirOwn(std::string("room_texts_plan_kitchen_") + what + "_" + step.tag + ".png");
    }
  }
}

// A room 120 deep, the window as large as the screen and the Position
// page's altitude bar at its widest view: the room's camera stands beyond
// the rear wall, which it looks through, and the rear wall's name lies on
// the floor along the wall, reading from left to right; it never hangs over
// the ceiling. From overhead it stands at the wall's top, and a press on it
// chooses the rear wall; back in the normal view it lies on the floor again.
TEST_F(RoomTexts, TheRearWallsNameLiesOnTheFloorAlongItsWall) {
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarD"));
  Answer(120);
  ASSERT_NO_FATAL_FAILURE(Click("RoomDepthEdit"));
  ASSERT_NO_FATAL_FAILURE(DragFrameTo(Form->screen()->availableGeometry().size()));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
  auto* altitude = Form->findChild<QScrollBar*>("Altitude");
  ASSERT_NE(altitude, nullptr);
  byhand::SlideTo(altitude, altitude->minimum());
  ASSERT_EQ(altitude->value(), altitude->minimum());
  Quiet();
  TRoomScene& room = Form->RoomScene();
  const TSpaceText& rear = *room.RearText;
  ASSERT_TRUE(rear.IsShown());
  // The floor as the screen shows it: the polygon of its corners.
  auto onScreen = [&](const TNode& n, bool face) {
    const TViewCamera eye = Viewer->ViewCamera();
    const TAffine m = n.WorldMatrix();
    const TBox b = n.LocalBounds();
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 8; ++i) {
      if (face && (i & 4)) continue;
      double x, y;
      if (eye.ProjectToPixel(m.Apply({i & 1 ? b.Max.x : b.Min.x, i & 2 ? b.Max.y : b.Min.y,
                                      face ? b.Max.z : (i & 4 ? b.Max.z : b.Min.z)}),
                             Viewer->width(), Viewer->height(), x, y))
        points.push_back({x, y});
    }
    return test::TDrawnShape::Around(points);
  };
  const QImage normal = Save("room_texts_rear_wall_name_widest.png");
  const test::TDrawnShape floor = onScreen(*room.Floor, true), name = onScreen(rear, true);
  const test::TDrawnShape view =
      test::TDrawnShape::Around({{0, 0}, {double(normal.width()), 0}, {double(normal.width()), double(normal.height())},
                                 {0, double(normal.height())}});
  ASSERT_FALSE(floor.Empty());
  if (!name.Empty() && view.Meets(name)) {
    EXPECT_TRUE(floor.Holds(name)) << "\"Rear Wall\" shows off the floor, over the ceiling";
    EXPECT_TRUE(ReadsUpright(rear));
  }

  // From overhead, where the cabinets along the rear wall would hide the
  // floor by it, the name stands at the wall's top as the others do,
  // upright, and a press on it chooses the rear wall: the name turns red.
  ASSERT_NO_FATAL_FAILURE(Click("CameraView"));
  Save("room_texts_rear_wall_name_overhead.png");
  const test::TDrawnShape nameFromAbove = onScreen(rear, true);
  ASSERT_TRUE(view.Holds(nameFromAbove));
  EXPECT_TRUE(ReadsUpright(rear));
  EXPECT_NEAR(rear.WorldMatrix().T.y, room.FrontText->WorldMatrix().T.y, 1e-4) << "as high as the front wall's name";
  ASSERT_NE(Form->CabForm().Placement.CurrentWall, "Rear");
  ASSERT_NO_FATAL_FAILURE(PressOn(&rear));
  EXPECT_EQ(Form->CabForm().Placement.CurrentWall, "Rear");
  auto redIn = [&](const QImage& shot, const test::TDrawnShape& where) {
    TScreenBox box;
    for (const auto& [x, y] : where.Points) box.Add(x, y);
    int red = 0;
    for (int y = std::max(0, int(box.Top)); y <= std::min(shot.height() - 1, int(box.Bottom)); ++y)
      for (int x = std::max(0, int(box.Left)); x <= std::min(shot.width() - 1, int(box.Right)); ++x) {
        const QRgb p = shot.pixel(x, y);
        red += qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110;
      }
    return red;
  };
  EXPECT_GT(redIn(Save("room_texts_rear_wall_chosen.png"), nameFromAbove), 4)
      << "the chosen wall's name is not drawn red where it stands";
  // Back in the normal view, the name lies on the floor again, red.
  ASSERT_NO_FATAL_FAILURE(Click("CameraView"));
  const QImage back = Save("room_texts_rear_wall_name_back.png");
  const test::TDrawnShape nameBack = onScreen(rear, true);
  ASSERT_TRUE(view.Holds(nameBack));
  EXPECT_TRUE(onScreen(*room.Floor, true).Holds(nameBack)) << "\"Rear Wall\" shows off the floor, over the ceiling";
  EXPECT_GT(redIn(back, nameBack), 4);
}

}  // namespace
}  // namespace trevona
