// The room in the main window's 3D view: its start-up pictures, the arrow
// colours reaching the room, and the shop drawing holding the room and
// project controls.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

#include "platform/Files.h"
#include "room/CabForm.h"
#include "room/RoomScene.h"
#include "PagesWindow.h"
#include "ui/CabinetPage.h"
#include "view3d/View3D.h"

namespace trevona {
namespace {

std::string Picture(const scene::TNode* n) {
  const std::string name = n->Material.Texture.ImageName;
  const auto slash = name.find_last_of('/');
  const auto folder = name.find_last_of('/', slash - 1);
  return name.substr(folder + 1);
}

TEST_F(PagesWindow, StartUpDressesTheRoomAndItsArrows) {
  TRoomScene& room = Form->RoomScene();
  TView3D& view = Form->View3D();
  EXPECT_EQ(Picture(room.CabinetSlots[0].MArrow), "data/Red.jpg");
  EXPECT_EQ(Picture(room.CabinetSlots[19].MArrow), "data/Red.jpg");
  EXPECT_EQ(Picture(view.View.RoomCabinetArrow), "data/" + Form->Desktop().ArrowTexture.Get());
  EXPECT_EQ(Picture(room.FTWArrow), Picture(view.Cab.WDArrow));
  EXPECT_EQ(Picture(room.Ceiling), "Room/Ceiling.jpg");
  EXPECT_EQ(Picture(room.FrontText), "data/Red.jpg");
  EXPECT_EQ(Picture(room.RearText), "data/White.jpg");
  // The fifteenth wall name in sorted order dresses every wall.
  auto walls = *ReadTextList(Data / "Wall.inf");
  std::sort(walls.begin(), walls.end());
  EXPECT_EQ(Picture(room.LeftWall), "Room/" + walls[14] + ".jpg");
  EXPECT_FLOAT_EQ(room.FrontWall->XTiles, 5);
  EXPECT_FLOAT_EQ(room.Floor->XTiles, 8);
  // The furnishing models take their start-up finishes.
  const std::pair<const char*, const char*> furnishings[] = {
      {"FDoorA", "Room/Gold.jpg"},     {"OLDoorB", "Room/Gold.jpg"},   {"FLeg1", "Wood/ChestNut.jpg"},
      {"DCounter", "Wood/ChestNut.jpg"}, {"FHandleA", "data/White.jpg"}, {"Knob1", "data/Black.jpg"},
      {"Plane2", "Room/Winter.jpg"},   {"OClock", "Room/Clock.jpg"}};
  for (auto [name, file] : furnishings) {
    const scene::TNode* n = view.Scene.Find(name);
    ASSERT_NE(n, nullptr) << name;
    EXPECT_EQ(Picture(n), file) << name;
  }
  for (const char* rail : {"DTRailR", "UVRailL"}) {
    const scene::TNode* n = view.Scene.Find(rail);
    ASSERT_NE(n, nullptr) << rail;
    EXPECT_EQ(Picture(n), Picture(view.Scene.Find("DPanelR"))) << rail;
  }
  // A page change sizes the room from the size in force.
  Form->CabForm().RoomSize = {240, 200, 100};
  QTabWidget* pages = Form->PageControl();
  byhand::ShowPage(pages, pages->currentIndex() == 0 ? 1 : 0);
  EXPECT_FLOAT_EQ(room.Floor->Width, 240);
  EXPECT_FLOAT_EQ(room.LeftWall->Position.z, 120);
}

// The wire frame switched off dresses the room again; the rooms, when open,
// are built again.
TEST_F(PagesWindow, WireFrameOffDressesTheRoomAgain) {
  int refreshes = 0;
  QObject::connect(Form->SessionTimer("ReFreshRoomClock"), &QTimer::timeout, [&] { ++refreshes; });
  TRoomScene& room = Form->RoomScene();
  const std::string wall = Picture(room.RearWall);
  Form->Session().RoomOpen = 1;
  // Each switch arms the refresh; it runs 10 ms later, so it is run out
  // before the next step rather than raced against it.
  ASSERT_TRUE(ByMenu(Form->ViewCommands().ViewAction("WireFrameMode")));
  RunOut(Form->SessionTimer("ReFreshRoomClock"));
  EXPECT_EQ(refreshes, 1);
  room.RearWall->Material.SetImage("");
  room.Ceiling->Material.SetImage("");
  ASSERT_TRUE(ByMenu(Form->ViewCommands().ViewAction("WireFrameMode")));
  EXPECT_EQ(Picture(room.RearWall), wall);
  EXPECT_EQ(Picture(room.Ceiling), "Room/Ceiling.jpg");
  RunOut(Form->SessionTimer("ReFreshRoomClock"));
  EXPECT_EQ(refreshes, 2);
}

TEST_F(PagesWindow, ArrowColoursReachTheRoomCopiesAndRefreshOpenRooms) {
  int refreshes = 0;
  QObject::connect(Form->SessionTimer("ReFreshRoomClock"), &QTimer::timeout, [&] { ++refreshes; });
  TView3D& view = Form->View3D();
  ASSERT_TRUE(ByMenu(Form->ViewCommands().ViewAction("BlueArrows")));
  // The room copies' template follows only when the timer has run.
  EXPECT_NE(Picture(view.View.RoomCabinetArrow), "data/Blue.jpg");
  RunOut(Form->ViewCommands().ViewTimer("ArrowColorClock"));
  EXPECT_EQ(Picture(view.View.RoomCabinetArrow), "data/Blue.jpg");
  EXPECT_EQ(Picture(Form->RoomScene().LFWArrow), "data/Blue.jpg");
  EXPECT_FALSE(Form->SessionTimer("ReFreshRoomClock")->isActive());
  EXPECT_EQ(refreshes, 0);
  Form->Session().RoomOpen = 1;
  ASSERT_TRUE(ByMenu(Form->ViewCommands().ViewAction("RedArrows")));
  RunOut(Form->ViewCommands().ViewTimer("ArrowColorClock"));
  RunOut(Form->SessionTimer("ReFreshRoomClock"));
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(Picture(view.View.RoomCabinetArrow), "data/Red.jpg");
}

TEST_F(PagesWindow, ShopDrawingShowsTheCabinetPageAndHoldsRoomAndProjectControls) {
  QTabWidget* pages = Form->PageControl();
  byhand::ShowPage(pages, "ToolBarD");
  auto enabled = [&](const char* name) {
    if (QAction* a = Form->findChild<QAction*>(QString::fromUtf8(name))) return a->isEnabled();
    QWidget* w = Form->findChild<QWidget*>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w && w->isEnabled();
  };
  const char* held[] = {"KitchenRoom", "BedRoomD", "RoomGrain", "TextMedium", "WoodTexture", "ProjectListing",
                        "UndoSetCabinet", "BlueArrows"};
  ASSERT_TRUE(ByMenu(Form->ViewCommands().ViewAction("ShopDrawing")));
  RunOut(Form->ViewCommands().ViewTimer("ShopDrawingClock"));
  EXPECT_TRUE(Form->View3D().ShopDrawing);
  EXPECT_TRUE(Form->Session().Controls.ShopDrawing);
  EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("ToolBarB"));
  for (const char* name : held) EXPECT_FALSE(enabled(name)) << name;
  EXPECT_FALSE(enabled("SetCabinet"));
  // A later show of the placement controls does not let "set cabinet" loose.
  Form->PositionPage().ShowPositionControls();
  EXPECT_FALSE(enabled("SetCabinet"));

  // A rebuild before the clock fires keeps the click: the dimension list,
  // on the Cabinet page the drawing shows, takes Enter and a new width.
  QComboBox* dims = Form->Cabinet().DimsSort();
  ASSERT_TRUE(dims->isVisible());
  ASSERT_EQ(dims->currentText(), QStringLiteral("Cabinet Width"));
  ASSERT_TRUE(ByMenu(Form->ViewCommands().ViewAction("ShopDrawing")));
  const int rebuilds = Rebuilds();
  AnswerWhole(30);
  QTest::keyClick(dims, Qt::Key_Return);
  ASSERT_EQ(Rebuilds(), rebuilds + 1);
  ASSERT_TRUE(Form->ViewCommands().ViewTimer("ShopDrawingClock")->isActive());
  RunOut(Form->ViewCommands().ViewTimer("ShopDrawingClock"));
  EXPECT_FALSE(Form->View3D().ShopDrawing);
  for (const char* name : held) EXPECT_TRUE(enabled(name)) << name;
  EXPECT_FALSE(Form->Session().Controls.ShopDrawing);
  // Placing waits for a project with cabinets.
  EXPECT_FALSE(enabled("SetCabinet"));
}

// Wall and floor lists too short for their start items: no selection, a box
// naming the list, and the start goes on with the rest of the room.
class ShortPictureLists : public PagesWindow {
 protected:
  void PrepareData() override {
    QuietStart = false;
    Boxes.Answers = {TBoxButton::Ok, TBoxButton::Ok, TBoxButton::Ok, TBoxButton::Ok};
    auto walls = *ReadTextList(Data / "Wall.inf");
    walls.resize(10);
    ASSERT_TRUE(WriteTextList(Data / "Wall.inf", walls));
    auto floors = *ReadTextList(Data / "Floor.inf");
    floors.resize(29);
    ASSERT_TRUE(WriteTextList(Data / "Floor.inf", floors));
  }
};

TEST_F(ShortPictureLists, LeaveNoSelectionAndSayWhichList) {
  for (const char* list : {"WallTexture", "FloorTexture"}) {
    auto* combo = Form->findChild<QComboBox*>(QString::fromUtf8(list));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentIndex(), -1) << list;
    // The box names the list by the caption beside it on the Room tab.
    QString caption;
    for (QLabel* label : Form->findChildren<QLabel*>())
      if (label->buddy() == combo) caption = label->text();
    ASSERT_TRUE(caption.endsWith(u':')) << list;
    caption.chop(1);
    const std::string said = "No picture is selected in the list \"" + caption.toStdString() +
                             "\"; the room keeps the picture it has.";
    EXPECT_TRUE(std::any_of(Boxes.Shown.begin(), Boxes.Shown.end(),
                            [&](const auto& box) { return box.Message == said; }))
        << said;
  }
  TRoomScene& room = Form->RoomScene();
  EXPECT_EQ(room.FrontWall->Material.Texture.ImageName, "");
  EXPECT_EQ(Picture(room.Ceiling), "Room/Ceiling.jpg");
  EXPECT_EQ(Picture(room.FrontText), "data/Red.jpg");
  // The other lists keep their start items.
  EXPECT_GE(Form->findChild<QComboBox*>(QStringLiteral("DoorWay"))->currentIndex(), 0);
}

// The scenery and the window styles: one mark each, a marked action chosen
// again changes nothing, the panes follow after the menu has closed.
TEST_F(PagesWindow, WindowSceneryAndStylesKeepOneMark) {
  auto action = [&](const char* name) { return Form->findChild<QAction*>(QString::fromUtf8(name)); };
  TCabForm& room = Form->CabForm();
  ASSERT_NE(action("Winter"), nullptr);
  EXPECT_TRUE(action("Winter")->isChecked());
  EXPECT_TRUE(action("CrossWindow")->isChecked());
  ASSERT_TRUE(ByMenu(action("River")));
  EXPECT_FALSE(action("Winter")->isChecked());
  EXPECT_FALSE(room.Tab.River);
  RunOut(Form->findChild<QTimer*>(QStringLiteral("WindowPlaneClock")));
  EXPECT_TRUE(room.Tab.River);
  ASSERT_TRUE(ByMenu(action("River")));
  EXPECT_TRUE(action("River")->isChecked());
  EXPECT_FALSE(Form->findChild<QTimer*>(QStringLiteral("WindowPlaneClock"))->isActive());

  for (const char* style : {"VerticalWindow", "VerticalWindow", "FrameWindow", "CrossWindow"}) {
    ASSERT_TRUE(ByMenu(action(style)));
    for (const char* other : {"CrossWindow", "HorizontalWindow", "VerticalWindow", "FrameWindow"})
      EXPECT_EQ(action(other)->isChecked(), std::string(other) == style) << style << " " << other;
  }
  EXPECT_EQ(room.Tab.WindowStyle, TWindowStyle::Cross);
}

}  // namespace
}  // namespace trevona
