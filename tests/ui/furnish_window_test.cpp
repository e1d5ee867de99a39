#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "PagesWindow.h"
#include "platform/qt/GLViewer.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectSession.h"
#include "room/CabForm.h"
#include "room/RoomScene.h"
#include "view3d/Picking.h"
#include "view3d/View3D.h"

namespace trevona {
namespace {

using FurnishWindow = PagesWindow;

QString SizePageCaption(TMainForm& form) {
  auto* side = form.findChild<QTabWidget*>("AdvPageControl4");
  QWidget* size = side ? side->findChild<QWidget*>("SizeSettings") : nullptr;
  return size ? side->tabText(side->indexOf(size)) : QString();
}

TEST_F(FurnishWindow, FurnishTabChoosesSizesAndPlacesAndThePagesSetUpTheView) {
  namespace fs = std::filesystem;
  auto* item = Form->findChild<QComboBox*>("FurnishItem");
  auto* width = Form->findChild<QLineEdit*>("FurnWidth");
  auto* set = Form->findChild<QToolButton*>("SetItem");
  auto* island = Form->findChild<QToolButton*>("IslandFurnish");
  ASSERT_TRUE(item && width && set && island);
  TCabForm& room = Form->CabForm();
  TRoomScene& scene = Form->RoomScene();
  // Start-up: the chair, an island, its size fixed; nothing to place yet.
  EXPECT_EQ(item->currentText(), "Chair");
  EXPECT_EQ(item->count(), 11);
  EXPECT_FALSE(width->isEnabled());
  EXPECT_TRUE(island->isChecked());
  EXPECT_FALSE(set->isEnabled());
  EXPECT_EQ(room.Furnishing().FurnishWoodName, "ChestNut");
  EXPECT_EQ(scene.FurnishMonitor->Master(), scene.Models.Chair);
  ASSERT_NE(Form->findChild<QAction*>("RoundTable"), nullptr);
  EXPECT_TRUE(Form->findChild<QAction*>("RoundTable")->isChecked());
  EXPECT_EQ(Form->findChild<QComboBox*>("FurnElevation")->currentText(), "80");

  // A project of one cabinet.
  ASSERT_NO_FATAL_FAILURE(AddCabinetToProject("Base.k3D"));
  RunOut(Form->SessionTimer("OpenRoomClock"));
  RunOut(Form->SessionTimer("ReFreshRoomClock"));

  // The Furnish page: the preview shows, the cabinet model does not.
  auto* pages = Form->findChild<QTabWidget*>("AdvPageControl2");
  ASSERT_NE(pages, nullptr);
  byhand::ShowPage(pages, "ToolBarF");
  RunOut(Form->SessionTimer("ToolBarFClock"));
  EXPECT_TRUE(set->isEnabled());
  EXPECT_TRUE(scene.FurnishMonitor->Visible);
  EXPECT_FALSE(Form->View3D().Cab.Cabinet->Visible);
  EXPECT_EQ(Form->View3D().View.SmallCabCamera->Target(), static_cast<scene::TNode*>(scene.FurnishMonitor));
  EXPECT_EQ(SizePageCaption(*Form), "Furnish");
  EXPECT_EQ(Form->GLSceneViewer1()->Camera()->Name(), "RoomCamera");
  // The room camera's lamp follows the room light button (down at start).
  EXPECT_TRUE(Form->View3D().View.RoomCameraLight->Shining);

  // A fridge: its defaults, the Size page, on the front wall.
  byhand::Choose(item, item->findText("Fridge"));
  EXPECT_TRUE(width->isEnabled());
  EXPECT_FALSE(island->isChecked());
  EXPECT_EQ(width->text().toStdString(), Form->Fraction1().LengthText(30));
  EXPECT_EQ(SizePageCaption(*Form), "Furnish");
  EXPECT_EQ(scene.FurnishMonitor->Master(), scene.Models.Fridge);
  byhand::Press(set);
  ASSERT_EQ(room.Rooms().Furnishings(0), 1);
  EXPECT_EQ(room.Rooms().Furn.Kind[0][0].Get(), "Fridge");
  EXPECT_TRUE(scene.FurnishSlots[0].Furnish->Visible);
  EXPECT_NE(Form->View3D().Picks.FindRoomRow(scene.FurnishSlots[0].FurnLabel), nullptr);
  // Its width: every fridge of the room takes it.
  AnswerWhole(33);
  byhand::Press(width);
  EXPECT_EQ(room.Rooms().Furn.Width[0][0], 33);
  EXPECT_FLOAT_EQ(scene.Models.FBoxA->CubeWidth, 33);
  EXPECT_EQ(width->text().toStdString(), Form->Fraction1().LengthText(33));

  // The side-by-side fridge rebuilds the furnishings of the open room.
  Form->Session().RoomOpen = 1;
  ASSERT_TRUE(ByMenu(Form->findChild<QAction*>("FridgeByFreezer")));
  EXPECT_TRUE(room.Furnishing().FurnishOptions.FridgeByFreezer);
  EXPECT_TRUE(Form->findChild<QTimer*>("ReFreshFurnishClock")->isActive());
  RunOut(Form->findChild<QTimer*>("ReFreshFurnishClock"));
  EXPECT_NE(scene.Models.FDoorA->Position.z, 0);

  // The Position page: the cabinet in the small view, the camera views.
  byhand::ShowPage(pages, "ToolBarE");
  RunOut(Form->SessionTimer("ToolBarEClock"));
  EXPECT_FALSE(scene.FurnishMonitor->Visible);
  EXPECT_TRUE(Form->View3D().Cab.Cabinet->Visible);
  EXPECT_EQ(SizePageCaption(*Form), "Cabinet");
  EXPECT_TRUE(Form->findChild<QToolButton*>("SetCabinet")->isEnabled());
  // Choosing a cabinet in its list loads it from the project.
  auto* list = Form->findChild<QComboBox*>("PositionList");
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->currentIndex(), 0);
  byhand::Choose(list, 0);  // the one cabinet chosen again
  EXPECT_TRUE(Form->windowTitle().endsWith(" : Rendering...."));
  EXPECT_TRUE(Form->SessionTimer("CabinetLoadClock")->isActive());
  RunOut(Form->SessionTimer("CabinetLoadClock"));
  EXPECT_TRUE(Form->Session().CabinetFromProject());
  auto* cameraView = Form->findChild<QToolButton*>("CameraView");
  auto* altitude = Form->findChild<QScrollBar*>("Altitude");
  ASSERT_TRUE(cameraView && altitude);
  EXPECT_EQ(altitude->value(), 85);
  byhand::Press(cameraView);
  EXPECT_EQ(altitude->value(), 170);
  byhand::SlideTo(altitude, 120);
  ASSERT_EQ(altitude->value(), 120);
  EXPECT_FLOAT_EQ(Form->View3D().View.RoomCamera->FocalLength, 120);
  byhand::Press(cameraView);
  EXPECT_EQ(altitude->value(), 85);
  byhand::Press(cameraView);
  EXPECT_EQ(altitude->value(), 120);
  byhand::Press(cameraView);
  // Rotate refuses text that is no number, and turns the model otherwise.
  // The turn controls answer only an island.
  auto* rotateValue = Form->findChild<QLineEdit*>("RotateValue");
  auto* placeIsland = Form->findChild<QToolButton*>("Island");
  ASSERT_TRUE(rotateValue && placeIsland);
  byhand::Press(placeIsland);
  ASSERT_TRUE(rotateValue->isEnabled());
  byhand::Type(rotateValue, "abc");
  Boxes.Answers = {TBoxButton::Ok};
  byhand::Press(Form->findChild<QToolButton*>("RotateButton"));
  EXPECT_NE(LastMessage().find("abc"), std::string::npos);
  EXPECT_EQ(Form->View3D().Cab.Cabinet->TurnAngle(), 0);

  // The Cabinet page: its own camera, no small view, "Size" again.
  byhand::ShowPage(pages, "ToolBarB");
  RunOut(Form->SessionTimer("ToolBarBClock"));
  RunOut(Form->SessionTimer("SelectCabinetClock"));
  EXPECT_EQ(SizePageCaption(*Form), "Size");
  EXPECT_EQ(Form->GLSceneViewer1()->Camera()->Name(), "CabinetCamera");
  EXPECT_FALSE(Form->View3D().View.RoomCameraLight->Shining);
  EXPECT_TRUE(Form->View3D().Cab.Cabinet->Visible);
}

}  // namespace
}  // namespace trevona
