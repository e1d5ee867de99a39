// The main window's 3D view on a copy of the default data folder, drawn with
// OpenGL (Mesa, on an X server of its own): the face-frame cabinet stands in the middle
// of the frame in wood colours, a press at its centre picks a part of its
// face, and the camera follows the mouse, the zoom bar and the light switch.
#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTimer>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <unistd.h>

#include "cabinet/CabinetRecord.h"
#include "cabinet/Fraction.h"
#include "cabinet/DesktopRecord.h"
#include "platform/Files.h"
#include "dialogs/XiDialog.h"
#include "model/Control3DForm.h"
#include "cabinet/CabinetSession.h"
#include "cabinet/WoodForm.h"
#include "skin/qt/XiWidgets.h"
#include "platform/qt/GLViewer.h"
#include "platform/render/MaterialImage.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectSession.h"
#include "room/CabForm.h"
#include "support/ByHand.h"
#include "room/RoomScene.h"
#include "GlApp.h"
#include "ScreenLook.h"
#include "ui/CabinetPage.h"
#include "ui/MainForm.h"
#include "view3d/MaterialTemplates.h"
#include "view3d/PartTextures.h"
#include "view3d/View3D.h"
#include "support/PersonsEdit.h"
using trevona::test::PersonsEdit;

namespace trevona {
namespace {

using namespace scene;
namespace fs = std::filesystem;

using test::App;
using test::WaitUntil;

// Runs the event loop until the window has settled: nothing it deferred is
// pending and every frame its views drew is on the screen.
void Settle(TMainForm& form) {
  EXPECT_TRUE(test::SettleLikeAPerson(form, *form.GLSceneViewer1(), *form.GLSceneViewer2(), {}, false))
      << "the window did not settle";
}

// Error boxes are recorded, never shown: no test waits on a person.
class TRecordingPresenter : public IMessagePresenter {
 public:
  TBoxButton ShowBox(const TMessageBoxLayout&) override { return TBoxButton::Ok; }
  void ShowStandardMessage(const std::string& text) override { Messages.push_back(text); }
  std::vector<std::string> Messages;
};

using test::IsWood;

class View3DWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    Dir = Data.emplace("trevona-view3d-window-").Data;
  }
  void TearDown() override {
    SetDefaultFractionWindow(nullptr);
    Data.reset();
  }
  // The next length input takes the value it offers, as Enter does. The
  // script stands in for the window the main window installed.
  void AnswerOffered() {
    SetDefaultFractionWindow(&Input);
    Input.Steps.push_back([](TFractionInput& in) { in.PressEnter(); });
  }
  std::optional<test::TDataCopy> Data;
  fs::path Dir;
  TScriptedFractionWindow Input;
};

TEST_F(View3DWindowTest, ShowsTheFaceFrameCabinetInWoodAndPicksItsFace) {
  TMainForm form;
  TRecordingPresenter boxes;
  SetDefaultMessagePresenter(&boxes);
  form.resize(1000, 700);
  form.show();
  // The start-up loads the face-frame template, dresses it and rebuilds it.
  ASSERT_TRUE(form.StartUp());
  EXPECT_TRUE(boxes.Messages.empty()) << boxes.Messages.front();
  TView3D& view = form.View3D();
  const TCabinetRecord& cabinet = form.Session().Cabinet();
  const std::string wood = form.WoodForm().CurrentWood;
  EXPECT_EQ(wood, cabinet.WoodName.Get());
  EXPECT_NE(PictureOf(view.Cab.TRail->Material), nullptr);
  EXPECT_TRUE(view.Cab.LSide->Visible);
  EXPECT_TRUE(view.Cab.TRail->Visible);
  EXPECT_TRUE(view.Cab.MidRail[0]->Visible);
  EXPECT_TRUE(view.Cab.DrawerFace[0]->Visible);
  EXPECT_TRUE(view.Cab.Panel[0]->Visible);
  // The rebuild marked the selected section's label.
  EXPECT_EQ(view.Cab.SectTextA->Material.Texture.Image, view.View.RedSection->Material.Texture.Image);
  EXPECT_EQ(view.Cab.SectTextB->Material.Texture.Image, view.View.WhiteSection->Material.Texture.Image);
  TGLViewer* viewer = form.GLSceneViewer1();
  // The Cabinet page, where the door panels are chosen below; showing it
  // turns the dimensions on again, so it is shown first.
  byhand::ShowPage(form.PageControl(), "ToolBarB");
  EXPECT_TRUE(WaitUntil([&] {
    for (const char* clock : {"ToolBarBClock", "SelectCabinetClock", "RenderMessageWaitClock"})
      if (form.SessionTimer(clock)->isActive()) return false;
    return true;
  }));
  // The dimensions start on; the wood checks below want the bare cabinet.
  ASSERT_TRUE(view.Cab.Arrows->Visible);
  byhand::Press(form.ViewCommands().ViewButton("DimsButton"));
  EXPECT_FALSE(view.Cab.Arrows->Visible);
  // Every rebuild redraws the view: the door panels chosen again from
  // their list.
  Settle(form);
  const std::size_t frames = viewer->FrameCount();
  const int rebuilds = form.Session().RebuildCount;
  auto* panels = form.findChild<QComboBox*>(QStringLiteral("NumberPanels"));
  ASSERT_NE(panels, nullptr);
  byhand::Choose(panels, panels->currentIndex());
  EXPECT_EQ(form.Session().RebuildCount, rebuilds + 1);
  EXPECT_TRUE(WaitUntil([&] { return viewer->FrameCount() > frames; }));
  Settle(form);

  const QImage frame = viewer->SnapshotFrame().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(frame.isNull());
  frame.save(QString::fromStdString((fs::path(TREVONA_TEST_OUTPUT) / "view3d_cabinet.png").string()));
  const int w = frame.width(), h = frame.height();
  const QRgb background = form.MainView().ScreenColor.rgb();
  // Wood in the middle, and across a good part of the frame.
  EXPECT_TRUE(IsWood(frame.pixel(w / 2, h / 2)));
  int woodRows = 0, woodColumns = 0;
  for (int y = 0; y < h; ++y) woodRows += IsWood(frame.pixel(w / 2, y));
  for (int x = 0; x < w; ++x) woodColumns += IsWood(frame.pixel(x, h / 2));
  EXPECT_GT(woodRows, h / 3);
  EXPECT_LT(woodRows, h);
  EXPECT_GT(woodColumns, w / 6);
  // Background all round: corners and the middle of each border.
  for (QPoint p : {QPoint(2, 2), QPoint(w - 3, 2), QPoint(2, h - 3), QPoint(w - 3, h - 3), QPoint(w / 2, 2),
                   QPoint(2, h / 2), QPoint(w - 3, h / 2)})
    EXPECT_EQ(frame.pixel(p) & 0xFFFFFF, background & 0xFFFFFF) << p.x() << "," << p.y();
  // The wood is centred: as much of it left of the middle as right of it.
  int left = 0, right = 0;
  for (int x = 0; x < w; ++x)
    if (IsWood(frame.pixel(x, h / 2))) (x < w / 2 ? left : right)++;
  EXPECT_NEAR(left, right, w / 20);

  // A press at the centre picks a shown part of the cabinet's face.
  auto hit = viewer->PickAt(w / 2, h / 2);
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit->Node->IsShown());
  // A part of the front: the face frame, a door or a drawer.
  auto inFront = [&](const TNode* n) {
    for (; n; n = n->Parent())
      if (n == view.Cab.Face || n == view.Cab.Doors || n == view.Cab.Drawers) return true;
    return false;
  };
  EXPECT_TRUE(inFront(hit->Node)) << hit->Node->Name();

  // The wire frame draws every part in black lines: the middle of the door
  // shows the background through it; back to wood afterwards.
  view.MaterialTemplateCube = view.View.BlackWireFrame;
  ApplyTemplateToAllParts(view);
  viewer->update();
  Settle(form);
  const QImage wire = viewer->SnapshotFrame().convertToFormat(QImage::Format_RGB32);
  wire.save(QString::fromStdString((fs::path(TREVONA_TEST_OUTPUT) / "view3d_wireframe.png").string()));
  // Between the cabinet's top and bottom lines the middle column is mostly
  // background: the doors and drawer are outlines only.
  int topLine = -1, bottomLine = -1, through = 0;
  for (int y = 0; y < h; ++y)
    if (qRed(wire.pixel(w / 2, y)) < 60) {
      if (topLine < 0) topLine = y;
      bottomLine = y;
    }
  for (int y = topLine + 1; y < bottomLine; ++y) through += (wire.pixel(w / 2, y) & 0xFFFFFF) == (background & 0xFFFFFF);
  EXPECT_GT(bottomLine - topLine, h / 5);
  EXPECT_GT(through, (bottomLine - topLine) * 2 / 3);
  int black = 0;
  for (int x = 0; x < w; ++x) black += qRed(wire.pixel(x, h * 2 / 3)) < 60;
  EXPECT_GE(black, 4);  // the stiles' and sides' edges
  view.MaterialTemplateCube = view.View.WhiteModFill;
  ApplyTemplateToAllParts(view);
  ApplyWoodTextures(view, cabinet, wood);
  viewer->update();
  Settle(form);
  EXPECT_TRUE(IsWood(viewer->SnapshotFrame().convertToFormat(QImage::Format_RGB32).pixel(w / 2, h / 2)));

  // Orbit: a drag with Ctrl held turns the camera; the frame changes.
  QTest::mousePress(viewer, Qt::LeftButton, Qt::ControlModifier, QPoint(w / 2, h / 2));
  const TVec3f before = view.View.CabinetCamera->Position;
  QTest::mouseEvent(QTest::MouseMove, viewer, Qt::NoButton, Qt::ControlModifier, QPoint(w / 2 + 40, h / 2));
  EXPECT_NE(view.View.CabinetCamera->Position, before);
  QTest::mouseRelease(viewer, Qt::LeftButton, Qt::ControlModifier, QPoint(w / 2 + 40, h / 2));
  Settle(form);
  EXPECT_NE(viewer->SnapshotFrame().convertToFormat(QImage::Format_RGB32), frame);

  // Zoom in: the cabinet grows (its wood spans more rows of the middle
  // column), and the bar keeps the focal length in its range.
  auto woodSpan = [&](const QImage& image) {
    int first = -1, last = -1;
    for (int y = 0; y < h; ++y)
      if (IsWood(image.pixel(w / 2, y))) {
        if (first < 0) first = y;
        last = y;
      }
    return first < 0 ? 0 : last - first;
  };
  const int span = woodSpan(viewer->SnapshotFrame().convertToFormat(QImage::Format_RGB32));
  byhand::SlideTo(form.MainView().Zoom(), 110);
  EXPECT_EQ(view.View.CabinetCamera->FocalLength, 110);
  Settle(form);
  const QImage zoomed = viewer->SnapshotFrame().convertToFormat(QImage::Format_RGB32);
  EXPECT_GT(woodSpan(zoomed), span * 110 / 88 - 20);
  EXPECT_LT(woodSpan(zoomed), span * 110 / 88 + 20);
  byhand::SlideTo(form.MainView().Zoom(), 500);  // beyond the bar: its end
  EXPECT_EQ(view.View.CabinetCamera->FocalLength, 200);
  byhand::SlideTo(form.MainView().Zoom(), 110);
  EXPECT_EQ(view.View.CabinetCamera->FocalLength, 110);

  // Lights off: darker wood, and the small view goes away.
  form.GLSceneViewer2()->show();
  Settle(form);
  EXPECT_TRUE(IsWood(form.GLSceneViewer2()->SnapshotFrame().pixel(100, 80)));
  const QRgb lit = zoomed.pixel(w / 2, h / 2);
  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.MainView().OverHeadLight()));
  EXPECT_FALSE(form.MainView().OverHeadLight()->isChecked());
  EXPECT_FALSE(form.GLSceneViewer2()->isVisible());
  Settle(form);
  const QRgb dark = viewer->SnapshotFrame().convertToFormat(QImage::Format_RGB32).pixel(w / 2, h / 2);
  EXPECT_LT(qRed(dark), qRed(lit) - 40);
  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.MainView().OverHeadLight()));
  EXPECT_TRUE(form.MainView().OverHeadLight()->isChecked());

  // A print capture request takes the next drawn frame.
  int captures = 0;
  form.MainView().AfterPrintCapture = [&] { ++captures; };
  view.PrintCaptureRequest = 1;
  view.AwaitingRender = 1;
  viewer->update();
  EXPECT_TRUE(WaitUntil([&] { return captures == 1; }));
  EXPECT_EQ(view.PrintCaptureRequest, 0);
  EXPECT_EQ(view.AwaitingRender, 0);
  EXPECT_EQ(form.MainView().CapturedFrame.size(), frame.size());
  EXPECT_TRUE(boxes.Messages.empty());

  // A missing arrow picture ends the capture step with the error box.
  form.Desktop().ArrowTexture.Set("Purple.jpg");
  view.PrintCaptureRequest = 1;
  viewer->update();
  // The box comes from a zero-time timer after the drawing.
  EXPECT_TRUE(WaitUntil([&] { return !boxes.Messages.empty(); }));
  EXPECT_EQ(captures, 1);
  ASSERT_EQ(boxes.Messages.size(), 1u);
  EXPECT_EQ(boxes.Messages[0], "Could not open file: " + (Dir / "Purple.jpg").string());
  // So does a cabinet whose material names a wood without a picture.
  TCabinetRecord bubinga = cabinet;
  bubinga.mat[Category::CabinetBack].SetRaw("Bubinga back");
  EXPECT_FALSE(form.MainView().ShowWoodTextures(bubinga, wood));
  ASSERT_EQ(boxes.Messages.size(), 2u);
  EXPECT_EQ(boxes.Messages[1],
            "The picture \"Wood/Bubinga.jpg\" named by the material \"Bubinga back\" of \"Cabinet Back\" of the "
            "cabinet \"Untitled.k3D\" could not be opened. Could not open file: " +
                (Dir / "Wood" / "Bubinga.jpg").string());
  SetDefaultMessagePresenter(nullptr);
}

}  // namespace
}  // namespace trevona

namespace trevona {
namespace {

// The view commands of the window: a press on the drawer face selects its
// opening and material, the blue arrows reach every arrow once their timer
// has run and are kept in Desktop.inf, the explode runs on its cadencer and a
// rebuild stops it, and the shop drawing draws on white.
TEST_F(View3DWindowTest, ViewCommandsPickColourExplodeAndDrawTheShopDrawing) {
  TRecordingPresenter boxes;
  SetDefaultMessagePresenter(&boxes);
  {
    TMainForm form;
    form.resize(1000, 700);
    form.show();
    ASSERT_TRUE(form.StartUp());
    TView3D& view = form.View3D();
    TGLViewer* viewer = form.GLSceneViewer1();
    byhand::Press(form.ViewCommands().ViewButton("DimsButton"));  // nothing in front of the face
    Settle(form);

    // Find the drawer face down the middle column and press it.
    const TNode* face = view.Cab.DrawerFace[std::size_t(DrawerIndex(1, AreaA))];
    int faceY = -1;
    for (int y = 0; y < viewer->height() && faceY < 0; y += 4) {
      auto hit = viewer->PickAt(viewer->width() / 2, y);
      if (hit && hit->Node == face) faceY = y;
    }
    ASSERT_GE(faceY, 0);
    QTest::mouseClick(viewer, Qt::LeftButton, Qt::NoModifier, QPoint(viewer->width() / 2, faceY));
    EXPECT_EQ(form.Session().State().CurrentDimension, 14);  // "Opening/Drawer A1"
    EXPECT_EQ(form.Session().CurrentCategory, 18);           // "Drawer Face"
    EXPECT_EQ(form.Cabinet().DimsSort()->currentText(), QStringLiteral("Opening/Drawer A1"));

    // Blue arrows: the template at once, the rest after the timer.
    byhand::Press(form.ViewCommands().ViewButton("DimsButton"));
    ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.ViewCommands().ViewAction("BlueArrows")));
    const auto* blue = view.Cab.WDArrow->Material.Texture.Image.get();
    EXPECT_NE(view.Cab.HTArrow->Material.Texture.Image.get(), blue);
    EXPECT_TRUE(form.ViewCommands().ViewTimer("ArrowColorClock")->isActive());
    ASSERT_TRUE(WaitUntil([&] { return !form.ViewCommands().ViewTimer("ArrowColorClock")->isActive(); }));
    for (const TArrowLine* a : view.Dims.Arrows) EXPECT_EQ(a->Material.Texture.Image.get(), blue) << a->Name();
    EXPECT_EQ(form.Desktop().ArrowTexture.Get(), "Blue.jpg");

    // Explode on its cadencer; a rebuild in mid-run stops it and raises the
    // button. The rebuild: Enter in the dimension list, on the Cabinet page,
    // takes the length it offers again.
    byhand::Reveal(form.Cabinet().DimsSort());
    auto* explode = qobject_cast<TXiGroupButton*>(form.ViewCommands().ViewButton("Explode"));
    ASSERT_NE(explode, nullptr);
    EXPECT_FALSE(explode->AllowAllUp());  // the first press only lowers it
    byhand::Press(form.ViewCommands().ViewButton("Explode"));
    EXPECT_TRUE(explode->AllowAllUp());
    EXPECT_TRUE(explode->Down());
    EXPECT_TRUE(form.ViewCommands().ViewAction("ExplodeM")->isChecked());
    ASSERT_TRUE(WaitUntil([&] { return view.Model->ExplodeOffset > 0; }));
    ASSERT_LT(view.Model->ExplodeOffset, 10);
    EXPECT_TRUE(form.ViewCommands().ViewTimer("Explode1")->isActive());
    const int rebuilds = form.Session().RebuildCount;
    AnswerOffered();
    QTest::keyClick(form.Cabinet().DimsSort(), Qt::Key_Return);
    EXPECT_EQ(form.Session().RebuildCount, rebuilds + 1);
    EXPECT_FALSE(form.ViewCommands().ViewTimer("Explode1")->isActive());
    EXPECT_EQ(view.Model->ExplodeOffset, 0);
    EXPECT_FALSE(form.ViewCommands().ViewButton("Explode")->isChecked());
    EXPECT_FALSE(form.ViewCommands().ViewAction("ExplodeM")->isChecked());

    // Text size: stops at 1.5, the Up action carries the caption, the desktop keeps it.
    form.Session().DimTextHeight = 1.4;
    ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.ViewCommands().ViewAction("TextSizeUp")));
    ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.ViewCommands().ViewAction("TextSizeUp")));
    EXPECT_DOUBLE_EQ(form.Session().DimTextHeight, 1.5);
    EXPECT_EQ(form.ViewCommands().ViewAction("TextSizeUp")->text(), QStringLiteral("3D Cabinet Text Size Up: 1.5"));
    EXPECT_FLOAT_EQ(view.Cab.WDText->TextHeight, 1.5f);
    EXPECT_DOUBLE_EQ(form.Desktop().TextSize3D, 1.5);
    ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.ViewCommands().ViewAction("TextSizeDown")));
    EXPECT_EQ(form.ViewCommands().ViewAction("TextSizeUp")->text(), QStringLiteral("3D Cabinet Text Size Up: 1.4"));
    EXPECT_EQ(form.ViewCommands().ViewAction("TextSizeDown")->text(), QStringLiteral("3D Cabinet Text Size Down"));
    // A dimension taken again shows the session's controls anew.
    AnswerOffered();
    QTest::keyClick(form.Cabinet().DimsSort(), Qt::Key_Return);
    EXPECT_TRUE(Input.Steps.empty());
    EXPECT_EQ(form.ViewCommands().ViewAction("TextSizeUp")->text(), QStringLiteral("3D Cabinet Text Size Up: 1.4"));

    // The shop drawing draws on white.
    ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.ViewCommands().ViewAction("ShopDrawing")));
    ASSERT_TRUE(WaitUntil([&] { return !form.ViewCommands().ViewTimer("ShopDrawingClock")->isActive(); }));
    const std::size_t frames = viewer->FrameCount();
    ASSERT_TRUE(WaitUntil([&] { return viewer->FrameCount() > frames; }));
    EXPECT_TRUE(view.ShopDrawing);
    const QImage shop = viewer->SnapshotFrame().convertToFormat(QImage::Format_RGB32);
    shop.save(QString::fromStdString((fs::path(TREVONA_TEST_OUTPUT) / "view3d_shopdrawing.png").string()));
    EXPECT_EQ(shop.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_FALSE(form.ViewCommands().ViewAction("InsideView")->isEnabled());
    // A print capture keeps it white.
    view.PrintCaptureRequest = 1;
    viewer->update();
    ASSERT_TRUE(WaitUntil([&] { return view.PrintCaptureRequest == 0; }));
    const std::size_t captured = viewer->FrameCount();
    viewer->update();
    ASSERT_TRUE(WaitUntil([&] { return viewer->FrameCount() > captured; }));
    EXPECT_EQ(viewer->SnapshotFrame().convertToFormat(QImage::Format_RGB32).pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_TRUE(boxes.Messages.empty()) << boxes.Messages.front();
    form.close();
  }
  TDesktopRecord saved{};
  ASSERT_TRUE(static_cast<bool>(ReadRecordFile(Dir / "Desktop.inf", saved)));
  EXPECT_EQ(saved.ArrowTexture.Get(), "Blue.jpg");
}

// A project room: the room refresh chain puts the project's cabinet against
// the front wall with a fridge beside it; the room camera sees the
// cabinet's wood and the fridge's model.
TEST_F(View3DWindowTest, DrawsAProjectRoomWithItsCabinetAndAFurnishing) {
  TMainForm form;
  TRecordingPresenter boxes;
  SetDefaultMessagePresenter(&boxes);
  form.resize(1000, 700);
  form.show();
  ASSERT_TRUE(form.StartUp());
  TCabinetRecord& cabinet = PersonsEdit(form.Session());
  cabinet.FileName.Set("Base.k3D");
  TProjectRecord& project = form.Projects().Project();
  ASSERT_TRUE(CopyCabinetToSlot(cabinet, project, 0, TSlotCopy::KeepReserved));
  project.CabinetCount = 1;
  TCabForm& room = form.CabForm();
  room.Placement.CurrentWall = "Front";
  room.Placement.DistanceA = (room.RoomSize.Width - cabinet.dims[Dim::CabinetWidth]) / 2;
  room.AddCabinetEntry({1, "Base.k3D", cabinet.dims[Dim::CabinetWidth], cabinet.dims[Dim::CabinetDepth], cabinet.dims[Dim::CabinetHeight]});
  room.Placement.DistanceA -= 38;  // beside the cabinet, to its left
  room.Placement.IslandFurnish = false;  // the start-up kind is the chair, an island
  room.AddFurnishEntry({"Fridge", 36, 30, 70});
  form.Session().RoomOpen = 1;
  TGLViewer* viewer = form.GLSceneViewer1();
  QTimer* build = form.findChild<QTimer*>("BuildRoomClock");
  QTimer* furnish = form.findChild<QTimer*>("ReFreshFurnishClock");
  form.SessionTimer("OpenRoomClock")->start();
  const scene::TProxy& fridge = *form.RoomScene().FurnishSlots[0].Furnish;
  ASSERT_TRUE(WaitUntil([&] {
    return form.RoomScene().CabinetSlots[0].Cabinet->Visible && !build->isActive() && fridge.Visible &&
           !furnish->isActive();
  }));
  EXPECT_EQ(fridge.Master(), form.RoomScene().Models.Fridge);
  EXPECT_FLOAT_EQ(form.RoomScene().Models.FBoxA->CubeWidth, 36);
  const std::size_t frames = viewer->FrameCount();
  viewer->update();
  EXPECT_TRUE(WaitUntil([&] { return viewer->FrameCount() > frames; }));
  Settle(form);
  EXPECT_EQ(viewer->Camera(), form.View3D().View.RoomCamera);
  const QImage frame = viewer->SnapshotFrame().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(frame.isNull());
  frame.save(QString::fromStdString((fs::path(TREVONA_TEST_OUTPUT) / "view3d_room.png").string()));
  int wood = 0;
  for (int y = 0; y < frame.height(); y += 2)
    for (int x = 0; x < frame.width(); x += 2) wood += IsWood(frame.pixel(x, y));
  // Without its cabinet the same room shows less wood.
  form.RoomSlots().ClearAllCabinetSlots();
  const std::size_t emptyFrames = viewer->FrameCount();
  viewer->update();
  EXPECT_TRUE(WaitUntil([&] { return viewer->FrameCount() > emptyFrames; }));
  Settle(form);
  const QImage empty = viewer->SnapshotFrame().convertToFormat(QImage::Format_RGB32);
  empty.save(QString::fromStdString((fs::path(TREVONA_TEST_OUTPUT) / "view3d_room_fridge.png").string()));
  int emptyWood = 0;
  for (int y = 0; y < empty.height(); y += 2)
    for (int x = 0; x < empty.width(); x += 2) emptyWood += IsWood(empty.pixel(x, y));
  EXPECT_GT(wood, emptyWood + 200) << wood << " against " << emptyWood;
  // Without the fridge a part of the picture changes.
  form.RoomScene().FurnishSlots[0].Furnish->Visible = false;
  const std::size_t fridgeFrames = viewer->FrameCount();
  viewer->update();
  EXPECT_TRUE(WaitUntil([&] { return viewer->FrameCount() > fridgeFrames; }));
  Settle(form);
  const QImage noFridge = viewer->SnapshotFrame().convertToFormat(QImage::Format_RGB32);
  int changed = 0;
  for (int y = 0; y < empty.height(); y += 2)
    for (int x = 0; x < empty.width(); x += 2) changed += empty.pixel(x, y) != noFridge.pixel(x, y);
  EXPECT_GT(changed, 200);
  SetDefaultMessagePresenter(nullptr);
}

}  // namespace
}  // namespace trevona
