#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>

#include "PagesWindow.h"
#include "room/CabForm.h"
#include "room/RoomScene.h"
#include "view3d/View3D.h"

namespace trevona {
namespace {

using RoomWindow = PagesWindow;

void Click(QWidget* w) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QApplication::sendEvent(w, &release);
}

TEST_F(RoomWindow, RoomTabWithoutAProjectWritesNoRoomFile) {
  namespace fs = std::filesystem;
  auto* width = Form->findChild<QLineEdit*>("RoomWidthEdit");
  auto* wallTile = Form->findChild<QComboBox*>("WallTile");
  auto* wall = Form->findChild<QComboBox*>("WallTexture");
  ASSERT_TRUE(width && wallTile && wall);
  EXPECT_EQ(width->toolTip(), "Room Width");
  EXPECT_TRUE(width->isReadOnly());
  EXPECT_EQ(wallTile->currentText(), "5");
  EXPECT_EQ(Form->findChild<QComboBox*>("FloorTile")->currentText(), "8");
  EXPECT_EQ(wall->currentIndex(), 14);
  EXPECT_EQ(Form->findChild<QScrollBar*>("RoomGamma")->value(), 50);
  // The room and its slots live in the view's scene.
  EXPECT_NE(Form->View3D().Scene.Find("Cabinet20"), nullptr);
  EXPECT_NE(Form->View3D().Scene.Find("Furnish15"), nullptr);

  // Changes without an open project are kept in memory only.
  wall->setCurrentIndex(3);
  emit wall->activated(3);
  EXPECT_EQ(Form->CabForm().Rooms().WallTexture[0].Get(), wall->itemText(3).toStdString());
  AnswerWhole(240);
  Click(width);
  EXPECT_EQ(Form->CabForm().RoomSize.Width, 240);
  EXPECT_EQ(width->text().toStdString(), Form->Fraction1().LengthText(240));
  for (const auto& entry : fs::recursive_directory_iterator(Data))
    EXPECT_NE(entry.path().extension(), ".krm") << entry.path();
  EXPECT_EQ(Form->Session().RoomOpen, 0);
}

TEST_F(RoomWindow, RoomActionsAndLights) {
  QAction* kitchen = Form->RoomAction(0);
  QAction* bath = Form->RoomAction(3);
  ASSERT_TRUE(kitchen && bath);
  EXPECT_TRUE(kitchen->isChecked());
  EXPECT_EQ(bath->text(), "Bath Room A");
  bath->trigger();
  EXPECT_TRUE(bath->isChecked());
  EXPECT_FALSE(kitchen->isChecked());
  EXPECT_EQ(Form->CabForm().CurrentRoom, 3);

  auto* light = Form->findChild<QToolButton*>("RoomLight");
  auto* up = Form->findChild<QToolButton*>("UpLight");
  ASSERT_TRUE(light && up);
  EXPECT_TRUE(up->isEnabled());
  light->click();
  EXPECT_FALSE(light->isChecked());
  EXPECT_FALSE(up->isEnabled());
}

}  // namespace
}  // namespace trevona
