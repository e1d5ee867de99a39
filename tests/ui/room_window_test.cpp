#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <ostream>
#include <sys/stat.h>

#include "PagesWindow.h"
#include "cabinet/DesktopRecord.h"
#include "RealBoxes.h"
#include "platform/qt/GLViewer.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectSession.h"
#include "ui/CabinetPage.h"
#include "ui/UnitMenu.h"
#include "support/StatusMessage.h"
#include "room/RoomRecord.h"
#include "room/CabForm.h"
#include "room/RoomScene.h"
#include "cabinet/WoodForm.h"
#include "cabinet/qt/FractionForm.h"
#include "view3d/Picking.h"
#include "view3d/View3D.h"

namespace trevona {
namespace {

class RoomWindow : public PagesWindow {
 protected:
  // A saved project "Job.kpJ" of one cabinet with a room file beside it,
  // opened with the Project page's "Open" button: the room is 300 wide and
  // `fill` adds to it.
  void OpenJobWithRooms(const std::function<void(TRoomRecord&)>& fill = {}) {
    namespace fs = std::filesystem;
    ASSERT_NO_FATAL_FAILURE(AddCabinetToProject("Left.k3D"));
    auto* customer = Form->findChild<QToolButton*>("ShowCustomer");
    byhand::Press(customer);
    byhand::Press(customer);  // hiding the panel writes the project
    const fs::path projects = Data / "Projects";
    ASSERT_TRUE(fs::exists(projects / "Untitled.kpJ"));
    fs::copy_file(projects / "Untitled.kpJ", projects / "Job.kpJ");
    auto rooms = std::make_unique<TRoomRecord>();
    std::memset(rooms.get(), 0, sizeof(TRoomRecord));
    rooms->Width[0] = 300;
    if (fill) fill(*rooms);
    ASSERT_TRUE(WriteRoomRecord(projects / "Job.krm", *rooms));
    Files.Answers.push_back(projects / "Job.kpJ");
    byhand::Press(Form->findChild<QToolButton*>("OpenProject"));
    RunOut(Form->SessionTimer("OpenJobClock"));
    RunOut(Form->SessionTimer("OpenRoomClock"));
    // The view takes presses again once the open is drawn, as a person sees.
    RunOut(Form->SessionTimer("ReEnableGL"));
  }
  // "Job.kpJ" of "Left.k3D" and "Right.k3D" in a 216 x 180 x 96 room, the
  // Position page shown; with `rightIsland` "Right.k3D" is an island
  // cabinet ("Toekick Island" on).
  void OpenJobOfTwoOnThePositionPage(bool rightIsland = false) {
    ASSERT_NO_FATAL_FAILURE(OpenJobWithRooms([](TRoomRecord& rooms) {
      rooms.Width[0] = 216;
      rooms.Depth[0] = 180;
      rooms.Height[0] = 96;
    }));
    Boxes.Answers = {TBoxButton::No};  // no new project: add to this one
    if (rightIsland) {
      TCabinetRecord island = Cab();
      island.FileName.Set("Right.k3D");
      island.Milling[MillingItem::ToekickIsland] = 1;
      ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / "Right.k3D", island));
      Files.Selections.push_back(std::vector<std::filesystem::path>{Data / "Cabinets" / "Right.k3D"});
      byhand::Press(Form->findChild<QToolButton*>("AddCabinets"));
      RunOut(Form->SessionTimer("CabinetLoadClock"));
    } else {
      ASSERT_NO_FATAL_FAILURE(AddCabinetToProject("Right.k3D"));
    }
    Boxes.Shown.clear();
    byhand::ShowPage(Form->PageControl(), "ToolBarE");
    RunOut(Form->SessionTimer("ToolBarEClock"));
  }
  // The cabinet of `row` chosen in the Position list: its load from the
  // project, and the room builds it starts, run out.
  void ChooseOnThePositionPage(QComboBox* list, int row) {
    byhand::Choose(list, row);
    RunLoadOut();
  }
  // A project cabinet's load, and the room builds it starts, run out.
  void RunLoadOut() {
    RunOut(Form->SessionTimer("CabinetLoadClock"));
    RunOut(Form->SessionTimer("ReFreshRoomClock"));
    RunOut(Form->SessionTimer("BuildRoomClock"));
    RunOut(Form->SessionTimer("RenderMessageWaitClock"));
  }
  // The Position ("ToolBarE") or Furnish ("ToolBarF") page shown with the
  // mouse, its set-up run out.
  void ShowRoomTab(const char* page) {
    byhand::ShowPage(Form->PageControl(), page);
    RunOut(Form->SessionTimer((std::string(page) + "Clock").c_str()));
  }
  // "Job.kpJ" of two cabinets, the first set in the room, and the floor
  // plan switched on from the Room page and drawn.
  void ShowThePlanOfOnePlacedCabinet() {
    ASSERT_NO_FATAL_FAILURE(OpenJobOfTwoOnThePositionPage());
    auto* list = Form->findChild<QComboBox*>("PositionList");
    auto* plan = Form->findChild<QToolButton*>("FloorPlanCreator");
    ASSERT_TRUE(list && plan);
    ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 0));
    byhand::Press(Form->findChild<QToolButton*>("SetCabinet"));
    ASSERT_EQ(Form->CabForm().Rooms().Cabinets(0), 1);
    byhand::ShowPage(Form->PageControl(), "ToolBarD");
    RunOut(Form->SessionTimer("ToolBarDClock"));
    byhand::Press(plan);
    RunOut(Form->findChild<QTimer*>("FloorPlanClock"));
    ASSERT_TRUE(Form->RoomScene().FloorPlan->Visible);
  }
  // A press with the mouse where the room view finds `node`: about the
  // middle of where it stands on the screen.
  void PressInView(const scene::TNode* node) {
    ASSERT_NE(node, nullptr);
    TGLViewer* view = Form->GLSceneViewer1();
    double cx = 0, cy = 0;
    ASSERT_TRUE(
        view->ViewCamera().ProjectToPixel(node->WorldBounds(false).Centre(), view->width(), view->height(), cx, cy));
    // Rings of growing size around the middle, nearest first.
    std::vector<QPoint> rings;
    for (int r = 0; r <= 12; ++r)
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
          if (std::max(std::abs(dx), std::abs(dy)) == r) rings.push_back({int(cx) + dx, int(cy) + dy});
    const auto hits = view->PickEach(rings);
    for (std::size_t i = 0; i < rings.size(); ++i)
      if (hits[i] && hits[i]->Node == node) {
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, rings[i]);
        return;
      }
    FAIL() << "the view shows no " << node->Name();
  }
  // `width` typed for "Cabinet Width" on the Cabinet page, shown first.
  void TypeCabinetWidth(int width) {
    byhand::ShowPage(Form->PageControl(), "ToolBarB");
    RunOut(Form->SessionTimer("ToolBarBClock"));
    QComboBox* dims = Form->Cabinet().DimsSort();
    AnswerWhole(width);
    byhand::Choose(dims, dims->findText(QStringLiteral("Cabinet Width")));
  }
  // What a box shows: a whole inch's text ends in a blank no one sees.
  static std::string Shown(const QLineEdit* box) { return box->text().trimmed().toStdString(); }
  QLineEdit* Box(const char* name) const { return Form->findChild<QLineEdit*>(QString::fromUtf8(name)); }
};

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
  byhand::Choose(wall, 3);
  EXPECT_EQ(Form->CabForm().Rooms().WallTexture[0].Get(), wall->itemText(3).toStdString());
  AnswerWhole(240);
  byhand::Press(width);
  EXPECT_EQ(Form->CabForm().RoomSize.Width, 240);
  EXPECT_EQ(width->text().toStdString(), Form->Fraction1().LengthText(240));
  for (const auto& entry : fs::recursive_directory_iterator(Data))
    EXPECT_NE(entry.path().extension(), ".krm") << entry.path();
  EXPECT_EQ(Form->Session().RoomOpen, 0);
}

TEST_F(RoomWindow, RoomActionsAndLights) {
  QAction* kitchen = Form->RoomPage()->RoomAction(0);
  QAction* bath = Form->RoomPage()->RoomAction(3);
  ASSERT_TRUE(kitchen && bath);
  EXPECT_TRUE(kitchen->isChecked());
  EXPECT_EQ(bath->text(), "Bath Room A");
  ASSERT_TRUE(ByMenu(bath));
  EXPECT_TRUE(bath->isChecked());
  EXPECT_FALSE(kitchen->isChecked());
  EXPECT_EQ(Form->CabForm().CurrentRoom, 3);

  auto* light = Form->findChild<QToolButton*>("RoomLight");
  auto* up = Form->findChild<QToolButton*>("UpLight");
  ASSERT_TRUE(light && up);
  EXPECT_TRUE(up->isEnabled());
  byhand::Press(light);
  EXPECT_FALSE(light->isChecked());
  EXPECT_FALSE(up->isEnabled());
}

// Opening a project reads its room file beside it; room changes then write
// that file and never the project file.
TEST_F(RoomWindow, OpeningAProjectReadsItsRooms) {
  namespace fs = std::filesystem;
  ASSERT_NO_FATAL_FAILURE(OpenJobWithRooms([](TRoomRecord& rooms) {
    rooms.CabinetCount[0] = 1;
    rooms.Cab.Name[0][0].Set("Left.k3D");
  }));
  const fs::path projects = Data / "Projects";
  EXPECT_EQ(Form->Session().RoomOpen, 1);
  EXPECT_EQ(Form->CabForm().Rooms().CabinetCount[0], 1);
  EXPECT_EQ(Form->findChild<QLineEdit*>("RoomWidthEdit")->text().toStdString(), Form->Fraction1().LengthText(300));
  EXPECT_EQ(Form->CabForm().FindCabinetRoom("Left.k3D").value_or(""), "Kitchen");
  // The refresh chain fills the room's slot and gives the caption back.
  const std::string wood = Form->WoodForm().CurrentWood;
  RunOut(Form->SessionTimer("ReFreshRoomClock"));
  RunOut(Form->SessionTimer("BuildRoomClock"));
  RunOut(Form->SessionTimer("RenderMessageWaitClock"));
  const TCabinetSlot& slot = Form->RoomScene().CabinetSlots[0];
  EXPECT_TRUE(Form->RoomScene().Room->Visible);
  EXPECT_TRUE(slot.Cabinet->Visible);
  EXPECT_GT(slot.Body->ChildCount(), 0);
  EXPECT_FALSE(Form->RoomScene().CabinetSlots[1].Cabinet->Visible);
  EXPECT_EQ(Form->CabForm().Rooms().Cab.Number[0][0], 1);
  EXPECT_EQ(Form->windowTitle().toStdString(), NormalCaption());
  EXPECT_EQ(Form->WoodForm().CurrentWood, wood);

  const auto project = ReadWholeFile(projects / "Job.kpJ");
  auto* tile = Form->findChild<QComboBox*>("WallTile");
  byhand::Choose(tile, 2);
  auto back = std::make_unique<TRoomRecord>();
  ASSERT_TRUE(ReadRoomRecord(projects / "Job.krm", *back));
  EXPECT_EQ(back->WallTile[0], 2);
  EXPECT_EQ(back->Width[0], 300);
  EXPECT_EQ(ReadWholeFile(projects / "Job.kpJ"), project);
  EXPECT_FALSE(fs::exists(projects / "Untitled.krm"));
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// Delete on the Project page with the second cabinet chosen, which stands
// in the room: the project keeps it, and the refusal names the number the
// room labels it by.
TEST_F(RoomWindow, DeletingAPlacedCabinetFromTheProjectNamesItsNumberInTheRoom) {
  Boxes.Answers = {TBoxButton::Ok};  // the room's cabinet is not in the project yet
  ASSERT_NO_FATAL_FAILURE(OpenJobWithRooms([](TRoomRecord& rooms) {
    rooms.CabinetCount[0] = 1;
    rooms.Cab.Name[0][0].Set("Right.k3D");
    rooms.Cab.Number[0][0] = 2;
  }));
  Boxes.Answers = {TBoxButton::No};  // no new project: add to this one
  ASSERT_NO_FATAL_FAILURE(AddCabinetToProject("Right.k3D"));
  auto* cabinets = Form->findChild<QComboBox*>("CabinetList");
  ASSERT_EQ(cabinets->count(), 2);
  byhand::Choose(cabinets, 1);
  RunOut(Form->SessionTimer("CabinetLoadClock"));
  ASSERT_EQ(cabinets->currentText().toStdString().rfind("A2-", 0), 0u) << cabinets->currentText().toStdString();
  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::Ok};
  byhand::Press(Form->findChild<QToolButton*>("DeleteCabinet"));
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_NE(LastMessage().find("click on the \"A2\" number of the cabinet in the room"), std::string::npos)
      << LastMessage();
  EXPECT_EQ(Form->Projects().Project().Count(), 2);
}

// A project with its rooms open saves two files; one the user made
// read-only stops the save before either is written, the message names it,
// and the status line says the project was not saved. Each file keeps its
// bytes, its inode and its mode.
TEST_F(RoomWindow, ASaveThatMeetsAReadOnlyFileNamesItAndWritesNeither) {
  namespace fs = std::filesystem;
  ASSERT_NO_FATAL_FAILURE(OpenJobWithRooms());
  const fs::path projects = Data / "Projects";
  ASSERT_EQ(Form->Session().RoomOpen, 1);
  ASSERT_TRUE(Boxes.Shown.empty()) << LastMessage();

  struct State {
    ino_t inode;
    mode_t mode;
    std::optional<std::string> bytes;
    bool operator==(const State&) const = default;
  };
  auto state = [](const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return State{st.st_ino, st.st_mode & 07777, ReadWholeFile(p)};
  };
  struct Case {
    std::vector<const char*> locked;
    const char* named;
  };
  const Case cases[] = {{{"Job.kpJ"}, "Job.kpJ"}, {{"Job.krm"}, "Job.krm"}, {{"Job.kpJ", "Job.krm"}, "Job.krm"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    for (const char* f : {"Job.kpJ", "Job.krm"}) ::chmod((projects / f).c_str(), 0644);
    for (const char* f : c.locked) ::chmod((projects / f).c_str(), 0444);
    const State project = state(projects / "Job.kpJ"), room = state(projects / "Job.krm");
    const std::size_t shown = Boxes.Shown.size();
    Boxes.Answers = {TBoxButton::Ok};
    byhand::Press(Form->findChild<QToolButton*>("QuickJobSave"));
    ASSERT_EQ(Boxes.Shown.size(), shown + 1);
    EXPECT_NE(LastMessage().find("Cannot write the file \"" + std::string(c.named) + "\". It is read-only."),
              std::string::npos)
        << LastMessage();
    // Under the box, the status line no longer tells of the save before.
    EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "The project \"Job.kpJ\" was not saved.");
    EXPECT_TRUE(state(projects / "Job.kpJ") == project);
    EXPECT_TRUE(state(projects / "Job.krm") == room);
  }
  // Saved under another name whose room file is read-only: neither file is
  // written and the project keeps its name.
  for (const char* f : {"Job.kpJ", "Job.krm"}) ::chmod((projects / f).c_str(), 0644);
  fs::copy_file(projects / "Job.krm", projects / "Other.krm");
  ::chmod((projects / "Other.krm").c_str(), 0444);
  const State other = state(projects / "Other.krm");
  Files.Answers.push_back(projects / "Other.kpJ");
  Boxes.Answers = {TBoxButton::Ok};
  ASSERT_TRUE(ByMenu(Form->findChild<QAction*>("SaveJobAs")));
  EXPECT_NE(LastMessage().find("Cannot write the file \"Other.krm\". It is read-only."), std::string::npos)
      << LastMessage();
  EXPECT_FALSE(fs::exists(projects / "Other.kpJ"));
  EXPECT_TRUE(state(projects / "Other.krm") == other);
  EXPECT_EQ(Form->Projects().SaveJob.FileName, "Job.kpJ");

  // Writable again, the same button saves, and the status line says so.
  for (const char* f : {"Job.kpJ", "Job.krm"}) ::chmod((projects / f).c_str(), 0644);
  const std::size_t shown = Boxes.Shown.size();
  byhand::Press(Form->findChild<QToolButton*>("QuickJobSave"));
  EXPECT_EQ(Boxes.Shown.size(), shown) << LastMessage();
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "Saved the project \"Job.kpJ\".");
}

TEST_F(RoomWindow, RoomTextSizesRebuildTheRoomOnlyOnAChange) {
  auto* large = Form->findChild<QAction*>("TextLarge");
  auto* medium = Form->findChild<QAction*>("TextMedium");
  ASSERT_TRUE(large && medium);
  EXPECT_TRUE(medium->isChecked());
  QTimer* refresh = Form->SessionTimer("ReFreshRoomClock");
  RunOut(refresh);
  ASSERT_TRUE(ByMenu(large));
  EXPECT_EQ(Form->CabForm().LabelTextHeight, 4.0);
  EXPECT_FALSE(medium->isChecked());
  EXPECT_EQ(Form->RoomScene().FTWText->TextHeight, 4.0f);
  EXPECT_TRUE(refresh->isActive());
  RunOut(refresh);
  ASSERT_TRUE(ByMenu(large));
  EXPECT_TRUE(large->isChecked());
  EXPECT_FALSE(refresh->isActive()) << "the size already on does nothing";
  EXPECT_NE(Form->findChild<QAction*>("RoomGrain"), nullptr);
}

TEST_F(RoomWindow, SetCabinetPlacesTheProjectCabinetOnceAndPicksAnswerOnlyToTheirButtons) {
  namespace fs = std::filesystem;
  ASSERT_NO_FATAL_FAILURE(AddCabinetToProject("Left.k3D"));
  Form->Projects().Controls.CabinetIndex = 0;
  Form->RoomPage()->ShowRoomControls();
  auto* set = Form->findChild<QToolButton*>("SetCabinet");
  ASSERT_TRUE(set->isEnabled());
  byhand::Press(set);
  TCabForm& room = Form->CabForm();
  EXPECT_EQ(room.Rooms().Cabinets(0), 1);
  EXPECT_EQ(room.Rooms().Cab.Name[0][0].Get(), "Left.k3D");
  EXPECT_TRUE(Form->RoomScene().CabinetSlots[0].Cabinet->Visible);
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();

  Boxes.Answers = {TBoxButton::Ok};
  byhand::Press(set);
  EXPECT_EQ(room.Rooms().Cabinets(0), 1);
  EXPECT_EQ(LastMessage().rfind("This cabinet is in the Kitchen.", 0), 0u) << LastMessage();

  // The view's switches reach the room's copies.
  Form->Session().RoomOpen = 1;
  auto* dims = Form->findChild<QAction*>("ViewDims");
  ASSERT_NE(dims, nullptr);
  const bool shown = dims->isChecked();
  ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), dims));
  EXPECT_NE(dims->isChecked(), shown);
  EXPECT_EQ(Form->RoomScene().CabinetSlots[0].Dims->Visible, dims->isChecked());
  ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), dims));
  EXPECT_EQ(dims->isChecked(), shown);
  EXPECT_EQ(Form->RoomScene().CabinetSlots[0].Dims->Visible, dims->isChecked());

  // The floor plan shows it from above, and goes again.
  auto* plan = Form->findChild<QToolButton*>("FloorPlanCreator");
  byhand::Press(plan);
  RunOut(Form->findChild<QTimer*>("FloorPlanClock"));
  EXPECT_TRUE(Form->RoomScene().FloorPlan->Visible);
  EXPECT_FALSE(Form->RoomScene().Room->Visible);
  EXPECT_TRUE(Form->RoomScene().FloorSlots[0].Floor->Visible);
  EXPECT_NE(Form->View3D().Scene.Find("RMFloor1"), nullptr);
  EXPECT_FALSE(set->isEnabled());
  // Its label in the red swatch's picture; the all-black plan in black.
  const TViewScene& swatches = Form->View3D().View;
  auto planLabel = [&] { return Form->View3D().Scene.Find("RMFloor1")->Material.Texture.ImageName; };
  EXPECT_FALSE(swatches.RedPlanLabel->Material.Texture.ImageName.empty());
  EXPECT_EQ(planLabel(), swatches.RedPlanLabel->Material.Texture.ImageName);
  byhand::Press(Form->findChild<QToolButton*>("BasicBlack"));
  RunOut(Form->findChild<QTimer*>("FloorPlanClock"));
  EXPECT_EQ(planLabel(), swatches.BlackPlanFill->Material.Texture.ImageName);
  EXPECT_FALSE(Form->findChild<QToolButton*>("CameraView")->isEnabled()) << "no overhead view over the plan";
  byhand::Press(plan);
  RunOut(Form->findChild<QTimer*>("FloorPlanClock"));
  EXPECT_FALSE(Form->RoomScene().FloorPlan->Visible);
  EXPECT_EQ(Form->View3D().Scene.Find("RMFloor1"), nullptr);
  EXPECT_TRUE(set->isEnabled());
  EXPECT_TRUE(Form->findChild<QToolButton*>("CameraView")->isEnabled());

  // The 3D view's press on the label: a box closed by its frame keeps it,
  // its Delete button takes it out of the room.
  const TPickTable& rows = Form->View3D().Picks;
  auto pressLabel = [&] {
    const scene::TNode* label = Form->View3D().Scene.Find("RMCabinet1");
    ASSERT_NE(label, nullptr);
    const TPickTable::TRoomRow* row = rows.FindRoomRow(label);
    ASSERT_NE(row, nullptr);
    row->Run();
  };
  Boxes.Answers = {TBoxButton::None};
  pressLabel();
  EXPECT_EQ(room.Rooms().Cabinets(0), 1);
  Boxes.Answers = {TBoxButton::No};
  pressLabel();
  EXPECT_EQ(room.Rooms().Cabinets(0), 0);
  RunOut(Form->SessionTimer("ReFreshRoomClock"));
  EXPECT_FALSE(Form->RoomScene().CabinetSlots[0].Cabinet->Visible);
}

// The project's cabinet widened in the editor and not yet saved, then set in
// a room not yet made: the room takes the cabinet from the project, so the
// edit is asked about first, naming the project. Yes saves it and the room
// gets the wide cabinet; No sets the project's saved cabinet, saying first
// that it will be used, and the edit stays in the editor, unsaved; a box
// closed without an answer sets nothing and keeps the edit.
TEST_F(RoomWindow, SettingAnEditedProjectCabinetAsksAboutTheEditFirst) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    TBoxButton answer;
    int placed;          // cabinets in the room afterwards
    double placedWidth;  // the placed entry's width
    double fileWidth;    // the project file's
  };
  const Case cases[] = {{"yes", TBoxButton::Yes, 1, 31, 31},
                        {"no", TBoxButton::No, 1, 24, 24},
                        {"closed", TBoxButton::None, 0, 0, 24}};
  bool editLeft = false;  // the case before left its edit unsaved
  const fs::path job = Data / "Projects" / "Untitled.kpJ";
  TCabinetRecord left = Cab();
  left.FileName.Set("Left.k3D");
  ASSERT_EQ(left.dims[Dim::CabinetWidth], 24);
  TCabForm& room = Form->CabForm();
  auto* set = Form->findChild<QToolButton*>("SetCabinet");
  auto* close = Form->findChild<QAction*>("CloseProject");
  ASSERT_TRUE(set && close);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new project of the one cabinet, in the editor as added, no room.
    if (Form->Projects().IsOpen()) {
      if (editLeft) Boxes.Answers = {TBoxButton::No};  // the edit left there is not saved
      ASSERT_TRUE(ByMenu(close));
      ASSERT_TRUE(Boxes.Answers.empty());
    }
    ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / "Left.k3D", left));
    Files.Selections.push_back(std::vector<fs::path>{Data / "Cabinets" / "Left.k3D"});
    Boxes.Answers = {TBoxButton::Yes};  // the scratch project of the case before is replaced
    byhand::Press(Form->findChild<QToolButton*>("AddCabinets"));
    RunOut(Form->SessionTimer("CabinetLoadClock"));
    Boxes.Answers.clear();
    ASSERT_EQ(room.Rooms().Cabinets(0), 0);
    ASSERT_EQ(Cab().dims[Dim::CabinetWidth], 24);

    TypeCabinetWidth(31);
    ASSERT_EQ(Cab().dims[Dim::CabinetWidth], 31);

    byhand::ShowPage(Form->PageControl(), "ToolBarE");
    RunOut(Form->SessionTimer("ToolBarEClock"));
    Boxes.Shown.clear();
    Boxes.Answers = {c.answer};
    if (c.answer == TBoxButton::No) Boxes.Answers.push_back(TBoxButton::Ok);  // which cabinet was used
    ASSERT_TRUE(set->isEnabled());
    byhand::Press(set);
    EXPECT_TRUE(Boxes.Answers.empty()) << "the edit was not asked about";
    ASSERT_FALSE(Boxes.Shown.empty());
    EXPECT_EQ(Boxes.Shown.front().Message,
              "This cabinet has not been saved, do you wish to save it into the project \"Untitled.kpJ\"?");
    if (c.answer == TBoxButton::No) {
      ASSERT_EQ(Boxes.Shown.size(), 2u);
      EXPECT_EQ(Boxes.Shown[1].Message, "The project's saved cabinet \"A1-Left.k3D\" will be used, not the change "
                                        "on screen, which is not saved in the project.");
    }
    EXPECT_EQ(room.Rooms().Cabinets(0), c.placed);
    if (c.placed > 0) {
      EXPECT_EQ(room.Rooms().Cab.Width[0][0], c.placedWidth);
    }
    // The edit stays in the editor whatever the answer.
    EXPECT_EQ(Cab().dims[Dim::CabinetWidth], 31);
    EXPECT_EQ(Form->StatusPanel("StatusBar1", 0)->text().toStdString(), Form->Fraction1().LengthText(31));
    editLeft = c.answer != TBoxButton::Yes;
    auto read = std::make_unique<TProjectRecord>();
    ASSERT_TRUE(ReadProjectFile(job, *read));
    EXPECT_EQ(read->Dims[Dim::CabinetWidth][0], c.fileWidth);
  }
}

// A new project of Left.k3D, Mid.k3D and Right.k3D; the cabinet of the
// slot under test widened to 31 in. and not saved; Set Cabinet In Room
// answered No sets the project's saved cabinet in the room and keeps the
// edit out of the project. The saves the room makes by itself afterwards (a
// turn with Rotate, then a size typed again, unchanged, with the rooms
// open) write nothing: the project file, its room file and the library
// files keep their bytes, the room keeps the saved width, and the status
// line says why. Only Yes to the question that Close Project asks writes
// the edit, into that slot alone.
class KeptOutOfTheProjectWindow : public RoomWindow, public ::testing::WithParamInterface<int> {
 protected:
  static constexpr const char* Names[] = {"Left.k3D", "Mid.k3D", "Right.k3D"};
  // The three added to a new project, the cabinet of the slot under test
  // widened to 31 in. and set in the room with No: the room holds the
  // project's saved cabinet, 24 in. wide, and the editor the edit.
  void SetTheSavedCabinetAfterNo(int slot) {
    ASSERT_NO_FATAL_FAILURE(AddCabinetsToProject({Names[0], Names[1], Names[2]}));
    ShowRoomTab("ToolBarE");
    auto* list = Form->findChild<QComboBox*>("PositionList");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 3);
    ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, slot));
    ASSERT_EQ(Form->StatusPanel("StatusBar3", 1)->text().toStdString(), Names[slot]);
    TypeCabinetWidth(31);
    ASSERT_EQ(Cab().dims[Dim::CabinetWidth], 31);

    ShowRoomTab("ToolBarE");
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::No, TBoxButton::Ok};  // not saved; the saved cabinet is used
    byhand::Press(Form->findChild<QToolButton*>("SetCabinet"));
    ASSERT_TRUE(Boxes.Answers.empty()) << LastMessage();
    ASSERT_EQ(Form->CabForm().Rooms().Cabinets(0), 1);
    ASSERT_EQ(Form->CabForm().Rooms().Cab.Width[0][0], 24);
    ASSERT_EQ(Form->Session().RoomOpen, 1);
  }
};

TEST_P(KeptOutOfTheProjectWindow, TheRoomsOwnSavesLeaveTheEditOut) {
  namespace fs = std::filesystem;
  const int slot = GetParam();
  const std::string said[] = {
      "Not saved: the change to \"A1-Left.k3D\" stays out of the project \"Untitled.kpJ\".",
      "Not saved: the change to \"A2-Mid.k3D\" stays out of the project \"Untitled.kpJ\".",
      "Not saved: the change to \"A3-Right.k3D\" stays out of the project \"Untitled.kpJ\"."};
  ASSERT_NO_FATAL_FAILURE(SetTheSavedCabinetAfterNo(slot));
  TCabForm& room = Form->CabForm();

  const fs::path projects = Data / "Projects";
  std::vector<fs::path> files = {projects / "Untitled.kpJ", projects / "Untitled.krm"};
  for (const char* name : Names) files.push_back(Data / "Cabinets" / name);
  const auto bytes = [&files] {
    std::vector<std::optional<std::string>> all;
    for (const fs::path& f : files) all.push_back(ReadWholeFile(f));
    return all;
  };
  const auto widthsInFile = [&] {
    auto read = std::make_unique<TProjectRecord>();
    EXPECT_TRUE(ReadProjectFile(projects / "Untitled.kpJ", *read));
    return std::vector<double>{read->Dims[Dim::CabinetWidth][0], read->Dims[Dim::CabinetWidth][1],
                               read->Dims[Dim::CabinetWidth][2]};
  };
  ASSERT_EQ(widthsInFile(), (std::vector<double>{24, 24, 24}));

  // Island: the placed cabinet stands free where it stands, its room file
  // written with the project's saved cabinet. Then Rotate Value 45, Rotate.
  auto* island = Form->findChild<QToolButton*>("Island");
  auto* rotate = Form->findChild<QToolButton*>("RotateButton");
  ASSERT_TRUE(island && rotate);
  byhand::Press(island);
  ASSERT_EQ(room.Rooms().Cab.Island[0][0], 1);
  ASSERT_EQ(room.Rooms().Cab.Width[0][0], 24);
  const auto before = bytes();
  ASSERT_TRUE(before[0]);
  auto* value = Form->findChild<QLineEdit*>("RotateValue");
  ASSERT_TRUE(value);
  byhand::Reveal(value);
  ASSERT_EQ(value->displayText(), QStringLiteral("45"));
  ASSERT_TRUE(test::DrawnWhole(*Form, *value, value->rect().adjusted(2, 2, -2, -2), QStringLiteral("45")))
      << "the rotate value does not show 45";
  ASSERT_TRUE(rotate->isEnabled());
  byhand::Press(rotate);
  EXPECT_TRUE(Boxes.Shown.size() == 2) << LastMessage();
  EXPECT_TRUE(bytes() == before) << "Rotate wrote the edit kept out";
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), said[slot]);

  // The width typed again, unchanged, with the rooms open.
  Form->statusBar()->clearMessage();
  TypeCabinetWidth(31);
  RunOut(Form->SessionTimer("ReFreshRoomClock"));
  EXPECT_TRUE(Boxes.Shown.size() == 2) << LastMessage();
  EXPECT_TRUE(bytes() == before) << "a typed size wrote the edit kept out";
  EXPECT_EQ(room.Rooms().Cab.Width[0][0], 24);
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), said[slot]);
  EXPECT_EQ(Cab().dims[Dim::CabinetWidth], 31);

  // Close asks; Yes writes the edit into its own slot.
  Boxes.Answers = {TBoxButton::Yes};
  ASSERT_TRUE(ByMenu("CloseProject"));
  EXPECT_TRUE(Boxes.Answers.empty());
  ASSERT_EQ(Boxes.Shown.size(), 3u);
  EXPECT_EQ(Boxes.Shown[2].Message,
            "This cabinet has not been saved, do you wish to save it into the project \"Untitled.kpJ\"?");
  std::vector<double> widths = {24, 24, 24};
  widths[std::size_t(slot)] = 31;
  EXPECT_EQ(widthsInFile(), widths);
  const auto after = bytes();
  for (std::size_t i = 2; i < files.size(); ++i) EXPECT_TRUE(after[i] == before[i]) << files[i].filename();
}

// After No, the placed cabinet moved on the Position tab, a distance and
// the depth it elevates at typed in the real length box: the room file
// takes the new place, but the cabinet standing there is still the
// project's saved one, 24 in. wide; the project file keeps its bytes, and
// the edit stays in the editor, unsaved (Close asks about it).
TEST_P(KeptOutOfTheProjectWindow, AMoveOnThePositionTabLeavesTheEditOut) {
  namespace fs = std::filesystem;
  const int slot = GetParam();
  ASSERT_NO_FATAL_FAILURE(SetTheSavedCabinetAfterNo(slot));
  const fs::path job = Data / "Projects" / "Untitled.kpJ";
  const fs::path roomFile = Data / "Projects" / "Untitled.krm";
  const auto projectBefore = ReadWholeFile(job);
  ASSERT_TRUE(projectBefore);
  const auto& C = Form->CabForm().Rooms().Cab;
  ASSERT_NE(C.DistanceA[0][0], 30);
  ASSERT_NE(C.Elevate[0][0], 12);

  TQtFractionWindow lengthBox(&Boxes);
  SetDefaultFractionWindow(&lengthBox);
  const auto scriptAgain = qScopeGuard([this] { SetDefaultFractionWindow(&Input); });
  const std::string moved[] = {"Moved the placed cabinet \"Left.k3D\" in the room.",
                               "Moved the placed cabinet \"Mid.k3D\" in the room.",
                               "Moved the placed cabinet \"Right.k3D\" in the room."};
  ASSERT_TRUE(TypeLength(lengthBox, "30", [this] { byhand::Press(Box("PositionA")); }));
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), moved[slot]);
  ASSERT_TRUE(TypeLength(lengthBox, "12", [this] { byhand::Press(Box("Elevate")); }));
  EXPECT_EQ(Boxes.Shown.size(), 2u) << LastMessage();

  auto back = std::make_unique<TRoomRecord>();
  ASSERT_TRUE(ReadRoomRecord(roomFile, *back));
  EXPECT_EQ(back->Cab.DistanceA[0][0], 30);
  EXPECT_EQ(back->Cab.Elevate[0][0], 12);
  EXPECT_EQ(back->Cab.Width[0][0], 24) << "the room file took the edit kept out";
  EXPECT_EQ(C.Width[0][0], 24) << "the room took the edit kept out";
  EXPECT_TRUE(ReadWholeFile(job) == projectBefore) << "the move wrote the project";
  EXPECT_EQ(Cab().dims[Dim::CabinetWidth], 31);

  Boxes.Answers = {TBoxButton::No};
  ASSERT_TRUE(ByMenu("CloseProject"));
  EXPECT_TRUE(Boxes.Answers.empty()) << "the edit was not asked about";
  EXPECT_EQ(LastMessage(),
            "This cabinet has not been saved, do you wish to save it into the project \"Untitled.kpJ\"?");
  EXPECT_TRUE(ReadWholeFile(job) == projectBefore);
}

// After No, the next command that asks about the edit opens its question
// with No under the focus: Enter, as a stray key would, keeps the edit out
// again. Close Project, and another of the project's cabinets chosen in
// the Project tab's list: the project file keeps its bytes.
TEST_P(KeptOutOfTheProjectWindow, EnterOnTheNextQuestionKeepsTheEditOut) {
  namespace fs = std::filesystem;
  const int slot = GetParam();
  const fs::path job = Data / "Projects" / "Untitled.kpJ";
  struct TCommand {
    const char* What;
    std::function<void()> Give;
  };
  const TCommand commands[] = {
      {"Close Project", [this] { ASSERT_TRUE(ByMenu("CloseProject")); }},
      {"another cabinet chosen in the Project tab's list",
       [this, slot] {
         byhand::ShowPage(Form->PageControl(), "ToolBarC");
         byhand::Choose(Form->findChild<QComboBox*>("CabinetList"), slot == 0 ? 1 : 0);
         RunOut(Form->SessionTimer("CabinetLoadClock"));
       }},
  };
  for (const TCommand& command : commands) {
    SCOPED_TRACE(command.What);
    // A new project each time, over the scratch file of the one before.
    if (fs::exists(job)) Boxes.Answers = {TBoxButton::Yes};
    ASSERT_NO_FATAL_FAILURE(SetTheSavedCabinetAfterNo(slot));
    const auto before = ReadWholeFile(job);
    ASSERT_TRUE(before);
    std::string focused;
    {
      test::TRealBoxes boxes(&Boxes);
      boxes.Steps = {test::TBoxStep::Enter};
      boxes.WhileOpen = [&focused] {
        if (QWidget* w = QApplication::activeModalWidget(); w && w->focusWidget())
          focused = w->focusWidget()->objectName().toStdString();
      };
      ASSERT_NO_FATAL_FAILURE(command.Give());
      ASSERT_EQ(boxes.Shown.size(), 1u);
      EXPECT_EQ(boxes.Shown[0],
                "This cabinet has not been saved, do you wish to save it into the project \"Untitled.kpJ\"?");
      EXPECT_TRUE(boxes.Steps.empty());
    }
    EXPECT_EQ(focused, "NoButton");
    EXPECT_TRUE(ReadWholeFile(job) == before) << "Enter saved the edit kept out";
  }
}

// After No the room holds the project's saved cabinet: Set Cabinet In Room
// pressed again says at once that the cabinet is in the room, and asks
// nothing about the edit on screen.
TEST_P(KeptOutOfTheProjectWindow, ACabinetInTheRoomIsSaidToBeThereBeforeAnyQuestion) {
  ASSERT_NO_FATAL_FAILURE(SetTheSavedCabinetAfterNo(GetParam()));
  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::Ok};
  byhand::Press(Form->findChild<QToolButton*>("SetCabinet"));
  EXPECT_TRUE(Boxes.Answers.empty());
  ASSERT_EQ(Boxes.Shown.size(), 1u) << Boxes.Shown.front().Message;
  EXPECT_EQ(Boxes.Shown[0].Message.rfind("This cabinet is in the ", 0), 0u) << Boxes.Shown[0].Message;
  EXPECT_EQ(Form->CabForm().Rooms().Cabinets(0), 1);
  EXPECT_EQ(Cab().dims[Dim::CabinetWidth], 31);
}

// A new project of three, the cabinet of the slot under test widened to
// 31 in. and kept out of the project by No (Change Part In Project, its own
// question declined). "Press for island position" centres the cabinet the
// room takes, the project's saved one 24 in. wide, and Set Cabinet In Room
// (No again) puts it there: its middle at the room's middle.
TEST_P(KeptOutOfTheProjectWindow, TheIslandIsCentredByTheWidthTheRoomTakes) {
  const int slot = GetParam();
  ASSERT_NO_FATAL_FAILURE(AddCabinetsToProject({Names[0], Names[1], Names[2]}));
  ShowRoomTab("ToolBarE");
  auto* list = Form->findChild<QComboBox*>("PositionList");
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, slot));
  TypeCabinetWidth(31);
  ASSERT_EQ(Cab().dims[Dim::CabinetWidth], 31);
  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::No, TBoxButton::Ok, TBoxButton::No};  // not saved; saved one used; no change
  PressOnProjectPage("ChangeProjectPart");
  ASSERT_TRUE(Boxes.Answers.empty()) << LastMessage();

  ShowRoomTab("ToolBarE");
  auto* island = Form->findChild<QToolButton*>("Island");
  byhand::Press(island);
  ASSERT_TRUE(island->isChecked());
  TCabForm& room = Form->CabForm();
  const double centreA = room.RoomSize.Width / 2 - 24.0 / 2;
  ASSERT_NE(centreA, room.RoomSize.Width / 2 - 31.0 / 2);
  EXPECT_EQ(Box("PositionA")->text().toStdString(), Form->Fraction1().LengthText(centreA));

  Boxes.Answers = {TBoxButton::No, TBoxButton::Ok};  // not saved; the saved cabinet is used
  byhand::Press(Form->findChild<QToolButton*>("SetCabinet"));
  ASSERT_TRUE(Boxes.Answers.empty()) << LastMessage();
  const auto& C = room.Rooms().Cab;
  ASSERT_EQ(room.Rooms().Cabinets(0), 1);
  EXPECT_EQ(C.Width[0][0], 24);
  EXPECT_EQ(C.Island[0][0], 1);
  EXPECT_EQ(C.DistanceA[0][0], centreA);
  EXPECT_NEAR(Form->RoomScene().CabinetSlots[0].Cabinet->Position.x, 0, 1e-3) << "the island is not centred";
  EXPECT_NEAR(Form->RoomScene().CabinetSlots[0].Cabinet->Position.z, 0, 1e-3) << "the island is not centred";
  EXPECT_EQ(Cab().dims[Dim::CabinetWidth], 31);
}

INSTANTIATE_TEST_SUITE_P(FirstMiddleLast, KeptOutOfTheProjectWindow, ::testing::Values(0, 1, 2));

// "Job.kpJ" of two cabinets, its first saved from the editor into the
// library as Mine.k3D: the editor holds none of the project's cabinets now,
// and Set Cabinet In Room says so and sets nothing, in the room or its
// file. The project's cabinet chosen in the list is then set under its own
// name.
TEST_F(RoomWindow, ACabinetOfNoProjectInTheEditorIsSetInNoRoom) {
  ASSERT_NO_FATAL_FAILURE(OpenJobOfTwoOnThePositionPage());
  Files.Answers.push_back(Data / "Cabinets" / "Mine.k3D");
  ASSERT_TRUE(ByMenu("SaveFile"));
  ASSERT_EQ(Form->StatusPanel("StatusBar3", 1)->text().toStdString(), "Mine.k3D");
  ShowRoomTab("ToolBarE");
  auto* set = Form->findChild<QToolButton*>("SetCabinet");
  ASSERT_TRUE(set->isEnabled());
  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::Ok};
  byhand::Press(set);
  EXPECT_EQ(LastMessage(), "\"Mine.k3D\" in the editor is not one of the cabinets of the project \"Job.kpJ\", so "
                           "nothing was set in the room. Choose the project's cabinet in the list, then set it.");
  TCabForm& room = Form->CabForm();
  EXPECT_EQ(room.Rooms().Cabinets(0), 0);
  auto written = std::make_unique<TRoomRecord>();
  ASSERT_TRUE(ReadRoomRecord(Data / "Projects" / "Job.krm", *written));
  EXPECT_EQ(written->Cabinets(0), 0);

  Boxes.Shown.clear();
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(Form->findChild<QComboBox*>("PositionList"), 0));
  byhand::Press(set);
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
  ASSERT_EQ(room.Rooms().Cabinets(0), 1);
  EXPECT_EQ(room.Rooms().Cab.Name[0][0].Get(), "Left.k3D");
}

// A right press in the view places the chosen project cabinet, only on the
// Position page and only with a project.
TEST_F(RoomWindow, RightPressOnThePositionPageSetsTheChosenCabinet) {
  namespace fs = std::filesystem;
  // A right click near the view's corner.
  auto rightPress = [&] { QTest::mouseClick(Form->GLSceneViewer1(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5)); };
  QTabWidget* pages = Form->PageControl();
  // The page's tab pressed with the mouse.
  auto show = [&](const char* page) {
    byhand::ShowPage(pages, page);
    ASSERT_EQ(pages->currentWidget()->objectName(), QString::fromUtf8(page));
  };
  TCabForm& room = Form->CabForm();
  ASSERT_NO_FATAL_FAILURE(show("ToolBarE"));
  rightPress();  // no project
  EXPECT_EQ(room.Rooms().Cabinets(0), 0);

  ASSERT_NO_FATAL_FAILURE(AddCabinetToProject("Left.k3D"));
  Form->Projects().Controls.CabinetIndex = 0;
  Form->RoomPage()->ShowRoomControls();
  ASSERT_NO_FATAL_FAILURE(show("ToolBarB"));
  rightPress();  // another page
  EXPECT_EQ(room.Rooms().Cabinets(0), 0);
  ASSERT_NO_FATAL_FAILURE(show("ToolBarE"));
  rightPress();
  EXPECT_EQ(room.Rooms().Cabinets(0), 1);
  EXPECT_EQ(room.Rooms().Cab.Name[0][0].Get(), "Left.k3D");

  // The shop drawing holds placing, the right press included; after it the
  // project's cabinets may be placed again.
  auto* set = Form->findChild<QToolButton*>("SetCabinet");
  ASSERT_TRUE(ByMenu(Form->ViewCommands().ViewAction("ShopDrawing")));
  RunOut(Form->ViewCommands().ViewTimer("ShopDrawingClock"));
  EXPECT_FALSE(set->isEnabled());
  ASSERT_NO_FATAL_FAILURE(show("ToolBarE"));
  Boxes.Answers = {TBoxButton::Ok};
  rightPress();
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
  ASSERT_TRUE(ByMenu(Form->ViewCommands().ViewAction("ShopDrawing")));
  RunOut(Form->ViewCommands().ViewTimer("ShopDrawingClock"));
  EXPECT_TRUE(set->isEnabled());
  Boxes.Answers.clear();

  // A press on a wall makes it the current one, its label red and its grid
  // shown; the copy's height text measures the cabinet's free distance.
  const TPickTable& rows = Form->View3D().Picks;
  TRoomScene& scene = Form->RoomScene();
  ASSERT_NE(rows.FindRoomRow(scene.RearWall), nullptr);
  EXPECT_TRUE(rows.FindRoomRow(scene.RearWall)->Wall);
  rows.FindRoomRow(scene.RearWall)->Run();
  EXPECT_EQ(room.Placement.CurrentWall, "Rear");
  EXPECT_TRUE(scene.RearGrid->Visible);
  EXPECT_FALSE(scene.FrontGrid->Visible);
  auto file = [](const scene::TNode* n) {
    const std::string name = n->Material.Texture.ImageName;
    return name.substr(name.find_last_of('/') + 1);
  };
  EXPECT_EQ(file(scene.RearText), "Red.jpg");
  EXPECT_EQ(file(scene.FrontText), "White.jpg");
  const scene::TNode* height = Form->View3D().Scene.Find("RMArrow1");
  ASSERT_NE(height, nullptr);
  ASSERT_NE(rows.FindRoomRow(height), nullptr);
  room.Measures().LastMeasure = {};
  rows.FindRoomRow(height)->Run();
  EXPECT_TRUE(room.Measures().LastMeasure.Measured);
}

// Two cabinets 800 mm wide, set with the From side box in millimetres at
// 1000 and 1800: pressing the first one's height measures no space, and no
// arrow runs through its neighbour; moved a millimetre away the neighbour
// leaves a 1 mm arrow.
TEST_F(RoomWindow, CabinetsTypedInMillimetresMeasureAsTheyTouch) {
  TCabinetRecord drawn = Cab();  // a cabinet drawn in millimetres
  drawn.dims[Dim::CabinetWidth] = 800 * InchPerMillimetre;
  ASSERT_NO_FATAL_FAILURE(OpenCabinetFile(drawn, "Drawn.k3D"));
  ASSERT_NO_FATAL_FAILURE(OpenJobOfTwoOnThePositionPage());
  ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
  ASSERT_EQ(Form->Fraction1().UnitMode(), TUnitMode::Millimetres);
  auto* list = Form->findChild<QComboBox*>("PositionList");
  auto* side = Form->findChild<QLineEdit*>("PositionA");
  auto* set = Form->findChild<QToolButton*>("SetCabinet");
  ASSERT_TRUE(list && side && set);
  auto typeSide = [&](const char* mm) {
    Input.Steps.push_back([mm](TFractionInput& in) {
      in.EditChanged(mm);
      in.PressEnter();
    });
    byhand::Press(side);
  };
  TCabForm& room = Form->CabForm();
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 0));
  typeSide("1000");
  byhand::Press(set);
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 1));
  typeSide("1800");
  byhand::Press(set);
  ASSERT_EQ(room.Rooms().Cabinets(0), 2);
  ASSERT_TRUE(Boxes.Shown.empty()) << LastMessage();

  // A press with the mouse where the view finds the first cabinet's height.
  auto pressOnHeight = [&] { ASSERT_NO_FATAL_FAILURE(PressInView(Form->View3D().Scene.Find("RMArrow1"))); };
  const TCabinetSlot& first = Form->RoomScene().CabinetSlots[0];
  ASSERT_NO_FATAL_FAILURE(pressOnHeight());
  ASSERT_TRUE(room.Measures().LastMeasure.Measured);
  EXPECT_FALSE(first.MArrow->IsShown()) << first.MText->Text;

  // The second cabinet chosen again and moved a millimetre further.
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 1));
  typeSide("1801");
  ASSERT_NO_FATAL_FAILURE(pressOnHeight());
  EXPECT_TRUE(first.MArrow->IsShown());
  EXPECT_EQ(first.MText->Text, "1");
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// The labels turned black with "3D Text White/Black": the cabinets the room
// builds again, first and last, read in black, as the editor's labels do,
// and white again once the choice is undone.
TEST_F(RoomWindow, TheRoomsCabinetTextsTakeTheLabelColourChosen) {
  ASSERT_NO_FATAL_FAILURE(OpenJobOfTwoOnThePositionPage());
  auto* list = Form->findChild<QComboBox*>("PositionList");
  auto* set = Form->findChild<QToolButton*>("SetCabinet");
  ASSERT_TRUE(list && set);
  for (int row : {0, 1}) {
    ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, row));
    byhand::Press(set);
  }
  ASSERT_EQ(Form->CabForm().Rooms().Cabinets(0), 2);
  auto picture = [](const scene::TNode* n) {
    if (!n) return std::string("none");
    const std::string file = n->Material.Texture.ImageName;
    return file.substr(file.find_last_of("/\\") + 1);
  };
  for (const char* colour : {"Black.jpg", "White.jpg"}) {
    SCOPED_TRACE(colour);
    ASSERT_TRUE(ByMenu("Text3DColor"));
    RunOut(Form->SessionTimer("ReFreshRoomClock"));
    RunOut(Form->SessionTimer("BuildRoomClock"));
    ASSERT_EQ(picture(Form->View3D().Cab.WDText), colour);
    for (const char* name : {"RMCabinet1", "RMArrow1", "RMCabinet2", "RMArrow2"})
      EXPECT_EQ(picture(Form->View3D().Scene.Find(name)), colour) << name;
  }
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// The Position and Furnish pages' start state, and the island toggle
// centring a corner-45 cabinet by the depth its face stands at.
TEST_F(RoomWindow, PlacementDefaultsAndTheIslandCentreOfACorner45Cabinet) {
  QTabWidget* pages = Form->PageControl();
  auto click = [&](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); };
  auto tab = [&](const char* name) {
    const int index = pages->indexOf(pages->findChild<QWidget*>(QString::fromUtf8(name)));
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(index).center());
    ASSERT_EQ(pages->currentIndex(), index);
  };
  ASSERT_NO_FATAL_FAILURE(tab("ToolBarF"));
  auto* front = Form->findChild<QToolButton*>("FromFrontF");
  auto* rear = Form->findChild<QToolButton*>("FromRearF");
  ASSERT_TRUE(front && rear);
  EXPECT_FALSE(front->isChecked());
  EXPECT_FALSE(rear->isChecked());
  ASSERT_NO_FATAL_FAILURE(tab("ToolBarE"));
  auto* rotateValue = Form->findChild<QLineEdit*>("RotateValue");
  auto* rotate = Form->findChild<QToolButton*>("RotateButton");
  ASSERT_TRUE(rotateValue && rotate);
  EXPECT_EQ(rotateValue->text(), QStringLiteral("45"));
  EXPECT_EQ(rotateValue->toolTip(), QStringLiteral("Rotate Value"));
  EXPECT_EQ(rotate->toolTip(), QStringLiteral("Rotate Cabinet To Value"));

  // A corner-45 cabinet's face lies across the corner, deeper than its sides.
  EditedCab().Milling[MillingItem::Corner45] = 1;
  Form->Session().RebuildCabinetModel();
  const double faceDepth = Model->Layout().FaceDepth;
  ASSERT_GT(faceDepth, Cab().dims[Dim::CabinetDepth] + 0.1);
  TCabForm& room = Form->CabForm();
  ASSERT_EQ(room.Placement.CurrentWall, "Front");
  auto* island = Form->findChild<QToolButton*>("Island");
  click(island);
  ASSERT_TRUE(island->isChecked());
  EXPECT_DOUBLE_EQ(room.Placement.DistanceB, room.RoomSize.Depth / 2 - faceDepth / 2);
  EXPECT_DOUBLE_EQ(room.Placement.DistanceA, room.RoomSize.Width / 2 - Cab().dims[Dim::CabinetWidth] / 2);
  EXPECT_EQ(Form->findChild<QLineEdit*>("PositionB")->text().toStdString(), room.Placement.PositionB);
}

// The island's turn controls are greyed while the island toggle is up,
// from the start on.
TEST_F(RoomWindow, FieldsShowWhatTheNextPlacementUses) {
  QTabWidget* pages = Form->PageControl();
  auto* rotate = Form->findChild<QToolButton*>("RotateButton");
  auto* rotateValue = Form->findChild<QLineEdit*>("RotateValue");
  auto* island = Form->findChild<QToolButton*>("Island");
  ASSERT_TRUE(rotate && rotateValue && island);
  byhand::ShowPage(pages, "ToolBarE");
  RunOut(Form->SessionTimer("ToolBarEClock"));
  EXPECT_FALSE(island->isChecked());
  EXPECT_FALSE(rotate->isEnabled());
  EXPECT_FALSE(rotateValue->isEnabled());
  byhand::Press(island);
  EXPECT_TRUE(rotate->isEnabled());
  EXPECT_TRUE(rotateValue->isEnabled());
  byhand::Press(island);
  EXPECT_FALSE(rotate->isEnabled());

  // A distance given on the Furnish tab shows at once in its own field and,
  // being the same distance, in the Position tab's.
  byhand::ShowPage(pages, "ToolBarF");
  RunOut(Form->SessionTimer("ToolBarFClock"));
  auto* furnishSide = Form->findChild<QLineEdit*>("FPositionA");
  ASSERT_NE(furnishSide, nullptr);
  AnswerWhole(130);
  byhand::Press(furnishSide);
  EXPECT_EQ(Form->CabForm().Placement.DistanceA, 130);
  EXPECT_EQ(furnishSide->text().toStdString(), Form->Fraction1().LengthText(130));
  EXPECT_EQ(Form->findChild<QLineEdit*>("PositionA")->text().toStdString(), Form->Fraction1().LengthText(130));
}

// A start in each unit mode the desktop record keeps: every length the
// Position and Furnish pages show is in that mode from the first look.
struct TStartUnits {
  const char* Mode;
  bool Fractions, Decimals;
  // Elevate at depth 15, to height 90; the chair's 18 x 15; elevation 80;
  // the room's 216 x 180 x 96.
  std::vector<std::string> Position, Furnish, Room;
};
std::ostream& operator<<(std::ostream& out, const TStartUnits& u) { return out << u.Mode; }

class UnitStartWindow : public RoomWindow, public ::testing::WithParamInterface<TStartUnits> {
 protected:
  void PrepareData() override {
    TDesktopRecord desktop{};
    ASSERT_TRUE(ReadRecordFile(Data / "Desktop.inf", desktop));
    desktop.FractionsOn = GetParam().Fractions ? 1 : 0;
    desktop.DecimalsOn = GetParam().Decimals ? 1 : 0;
    ASSERT_TRUE(WriteRecordFile(Data / "Desktop.inf", desktop));
  }
};

TEST_P(UnitStartWindow, PositionAndFurnishPagesShowTheUnitModeFromTheStart) {
  ASSERT_EQ(Form->Units().FractionSelect()->isChecked(), GetParam().Fractions);
  ASSERT_EQ(Form->Units().DecimalOn()->isChecked(), GetParam().Decimals);
  ShowRoomTab("ToolBarE");
  std::vector<std::string> position;
  for (const char* name : {"PositionA", "PositionB", "Elevate", "Reveal"}) position.push_back(Shown(Box(name)));
  EXPECT_EQ(position, GetParam().Position);
  ShowRoomTab("ToolBarF");
  std::vector<std::string> furnish;
  for (const char* name : {"FPositionA", "FPositionB", "FurnWidth", "FurnHeight"}) furnish.push_back(Shown(Box(name)));
  auto* elevation = Form->findChild<QComboBox*>("FurnElevation");
  ASSERT_NE(elevation, nullptr);
  furnish.push_back(elevation->currentText().toStdString());
  EXPECT_EQ(furnish, GetParam().Furnish);
  // The elevation chosen is still the height the item is raised to.
  EXPECT_EQ(Form->CabForm().Furnishing().FurnishTab.Elevation, 80);
  byhand::ShowPage(Form->PageControl(), "ToolBarD");
  std::vector<std::string> room;
  for (const char* name : {"RoomWidthEdit", "RoomDepthEdit", "RoomHeightEdit"}) room.push_back(Shown(Box(name)));
  EXPECT_EQ(room, GetParam().Room);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, UnitStartWindow,
    ::testing::Values(TStartUnits{"Fractions", true, false, {"0", "0", "15", "90"}, {"0", "0", "18", "15", "80"},
                                  {"216", "180", "96"}},
                      TStartUnits{"Decimals", false, true, {"0", "0", "15.00", "90.00"},
                                  {"0", "0", "18.00", "15.00", "80.00"}, {"216.00", "180.00", "96.00"}},
                      TStartUnits{"Millimetres", false, false, {"0", "0", "381", "2286"},
                                  {"0", "0", "457", "381", "2032"}, {"5486", "4572", "2438"}}),
    [](const ::testing::TestParamInfo<TStartUnits>& info) { return std::string(info.param.Mode); });

// A placed cabinet chosen in the project's cabinet list, on the Project page
// or on the Position page, brings where it stands to the Position page: its
// distance from the wall's end, its elevate depth and its reveal, and an
// island's distance from the wall.
TEST_F(RoomWindow, AChosenPlacedCabinetShowsWhereItStands) {
  ASSERT_NO_FATAL_FAILURE(OpenJobOfTwoOnThePositionPage());
  auto* list = Form->findChild<QComboBox*>("PositionList");
  auto* cabinets = Form->findChild<QComboBox*>("CabinetList");
  auto* set = Form->findChild<QToolButton*>("SetCabinet");
  auto* island = Form->findChild<QToolButton*>("Island");
  ASSERT_TRUE(list && cabinets && set && island);
  QLineEdit *side = Box("PositionA"), *frontBack = Box("PositionB"), *elevate = Box("Elevate"), *reveal = Box("Reveal");
  ASSERT_TRUE(side && frontBack && elevate && reveal);
  auto type = [&](QLineEdit* box, int value) {
    AnswerWhole(value);
    byhand::Press(box);
  };
  // A1 on the front wall; A2 an island.
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 0));
  type(side, 12);
  type(elevate, 20);
  type(reveal, 84);
  byhand::Press(set);
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 1));
  byhand::Press(island);
  type(side, 50);
  type(frontBack, 40);
  type(elevate, 10);
  type(reveal, 70);
  byhand::Press(set);
  const auto& C = Form->CabForm().Rooms().Cab;
  ASSERT_EQ(Form->CabForm().Rooms().Cabinets(0), 2);
  ASSERT_EQ(C.Island[1][0], 1);
  ASSERT_EQ(C.Reveal[0][0], 84);

  using Texts = std::vector<std::string>;
  auto shown = [&] {
    return Texts{Shown(side), Shown(frontBack), Shown(elevate), Shown(reveal), Shown(Box("FPositionA"))};
  };
  // A1 chosen on the Project page: its own numbers; the island's distance
  // from the wall stays for the next island.
  byhand::ShowPage(Form->PageControl(), "ToolBarC");
  RunOut(Form->SessionTimer("SelectCabinetClock"));
  byhand::Choose(cabinets, 0);
  ASSERT_NO_FATAL_FAILURE(RunLoadOut());
  ShowRoomTab("ToolBarE");
  EXPECT_EQ(shown(), (Texts{"12", "40", "20", "84", "12"}));
  // A2 chosen in the Position list: the island's two distances too.
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 1));
  EXPECT_EQ(shown(), (Texts{"50", "40", "10", "70", "50"}));
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// Each page's island toggle centres its own item; the other page then shows
// those distances, and its next item is set by them.
TEST_F(RoomWindow, AnIslandToggleShowsOnBothPagesTheDistancesTheNextItemIsSetBy) {
  ASSERT_NO_FATAL_FAILURE(OpenJobOfTwoOnThePositionPage());
  auto* list = Form->findChild<QComboBox*>("PositionList");
  auto* set = Form->findChild<QToolButton*>("SetCabinet");
  auto* island = Form->findChild<QToolButton*>("Island");
  auto* item = Form->findChild<QComboBox*>("FurnishItem");
  auto* setItem = Form->findChild<QToolButton*>("SetItem");
  auto* islandFurnish = Form->findChild<QToolButton*>("IslandFurnish");
  ASSERT_TRUE(list && set && island && item && setItem && islandFurnish);
  QLineEdit *side = Box("PositionA"), *frontBack = Box("PositionB");
  QLineEdit *furnishSide = Box("FPositionA"), *furnishFrontBack = Box("FPositionB");
  ASSERT_TRUE(side && frontBack && furnishSide && furnishFrontBack);
  const TRoomRecord& rooms = Form->CabForm().Rooms();
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 0));
  using Texts = std::vector<std::string>;
  // The other page, shown, says the toggled page's two distances; its Set
  // then places its item.
  auto setOnTheOtherPage = [&](const char* page, QLineEdit* sideBox, QLineEdit* fromWallBox, QToolButton* setOne,
                               const Texts& shown) {
    ShowRoomTab(page);
    EXPECT_EQ((Texts{Shown(sideBox), Shown(fromWallBox)}), shown);
    byhand::Press(setOne);
  };

  // The table (48 wide, its frame 3 deep) is an island: chosen, it stands
  // in the middle of the 216 x 180 room.
  ShowRoomTab("ToolBarF");
  byhand::Choose(item, item->findText("Table"));
  ASSERT_TRUE(islandFurnish->isChecked());
  ASSERT_EQ(Shown(furnishFrontBack), "88 1/2");
  // The Position page's toggle centres the 24 x 24 cabinet.
  ShowRoomTab("ToolBarE");
  byhand::Press(island);
  ASSERT_TRUE(island->isChecked());
  ASSERT_EQ((Texts{Shown(side), Shown(frontBack)}), (Texts{"96", "78"}));
  setOnTheOtherPage("ToolBarF", furnishSide, furnishFrontBack, setItem, {"96", "78"});
  ASSERT_EQ(rooms.Furnishings(0), 1);
  EXPECT_EQ(rooms.Furn.Island[0][0], 1);
  EXPECT_EQ(rooms.Furn.DistanceA[0][0], 96);
  EXPECT_EQ(rooms.Furn.DistanceB[0][0], 78);

  // The Furnish page's toggle, up and down again, centres the table.
  byhand::Press(islandFurnish);
  byhand::Press(islandFurnish);
  ASSERT_TRUE(islandFurnish->isChecked());
  ASSERT_EQ((Texts{Shown(furnishSide), Shown(furnishFrontBack)}), (Texts{"84", "88 1/2"}));
  setOnTheOtherPage("ToolBarE", side, frontBack, set, {"84", "88 1/2"});
  ASSERT_EQ(rooms.Cabinets(0), 1);
  EXPECT_EQ(rooms.Cab.Island[0][0], 1);
  EXPECT_EQ(rooms.Cab.DistanceA[0][0], 84);
  EXPECT_EQ(rooms.Cab.DistanceB[0][0], 88.5);
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// A furnishing's label pressed in the room view: answered "Move" with a
// distance typed in the length box, or "Measure", the item moves or is
// measured, and the Furnish page's From side says at once the distance the
// Position page says and the next furnishing is set by.
TEST_F(RoomWindow, APickedFurnishingMovedOrMeasuredShowsOnTheFurnishPageTheNextDistance) {
  ASSERT_NO_FATAL_FAILURE(OpenJobWithRooms([](TRoomRecord& rooms) {
    rooms.Width[0] = 216;
    rooms.Depth[0] = 180;
    rooms.Height[0] = 96;
  }));
  ASSERT_NO_FATAL_FAILURE(RunLoadOut());
  ShowRoomTab("ToolBarF");
  auto* item = Form->findChild<QComboBox*>("FurnishItem");
  auto* setItem = Form->findChild<QToolButton*>("SetItem");
  QLineEdit *furnishSide = Box("FPositionA"), *side = Box("PositionA");
  ASSERT_TRUE(item && setItem && furnishSide && side);
  byhand::Choose(item, item->findText("Fridge"));
  AnswerWhole(100);
  byhand::Press(furnishSide);
  byhand::Press(setItem);
  const TRoomRecord& rooms = Form->CabForm().Rooms();
  ASSERT_EQ(rooms.Furnishings(0), 1);
  ASSERT_EQ(rooms.Furn.DistanceA[0][0], 100);
  ASSERT_EQ(Shown(furnishSide), "100");
  ASSERT_TRUE(Boxes.Shown.empty()) << LastMessage();

  // The question and the length box are the ones a person sees: "Move" is
  // the question's Yes button, "Measure" its third.
  TQtFractionWindow lengthBox(&Boxes);
  SetDefaultFractionWindow(&lengthBox);
  const auto scriptAgain = qScopeGuard([this] { SetDefaultFractionWindow(&Input); });
  test::TRealBoxes boxes(&Boxes);
  std::vector<std::string> typed;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    TFractionForm* box = lengthBox.Form();
    if (typed.empty() || QApplication::activeModalWidget() != box || !box->isVisible()) return;
    byhand::Type(box->Edit1(), QString::fromStdString(typed.front()));
    typed.erase(typed.begin());
    QTest::keyClick(box->Edit1(), Qt::Key_Return);
    if (box->isVisible()) QTest::keyClick(box, Qt::Key_Escape);
  });
  watch.start(0);
  const scene::TNode* label = Form->RoomScene().FurnishSlots[0].FurnLabel;
  struct TPick {
    const char* Answer;
    test::TBoxStep Step;
    std::vector<std::string> Typed;
  };
  for (const TPick& pick : {TPick{"Move", test::TBoxStep::Yes, {"60"}}, TPick{"Measure", test::TBoxStep::Ok, {}},
                            TPick{"Move", test::TBoxStep::Yes, {"30"}}}) {
    SCOPED_TRACE(pick.Answer);
    boxes.Steps = {pick.Step};
    typed = pick.Typed;
    ASSERT_NO_FATAL_FAILURE(PressInView(label));
    ASSERT_TRUE(boxes.Steps.empty()) << "the label asked nothing";
    ASSERT_TRUE(typed.empty()) << "no length was asked";
    if (!pick.Typed.empty()) {
      EXPECT_EQ(rooms.Furn.DistanceA[0][0], std::stod(pick.Typed.front()));
    }
    const std::string next = Form->Fraction1().LengthText(Form->CabForm().Placement.DistanceA);
    EXPECT_EQ(furnishSide->text().toStdString(), next);
    EXPECT_EQ(side->text().toStdString(), next);
  }
  watch.stop();
  EXPECT_EQ(boxes.Shown.size(), 3u);
  // The next fridge stands where the Furnish page said.
  const std::string shown = furnishSide->text().toStdString();
  byhand::Press(setItem);
  ASSERT_EQ(rooms.Furnishings(0), 2);
  EXPECT_EQ(Form->Fraction1().LengthText(rooms.Furn.DistanceA[1][0]), shown);
}

// Two cabinets set on the front wall, A1 at 12 and A2 at 100. Each one's
// label pressed in the room view opens the Move / Measure / Delete
// question; Escape, or the question's window closed, leaves the room as it
// was: no arrow of free space shows, the From side box shows where the
// pressed cabinet stands, and the room's entries are as they were. The
// question's "Measure" button, pressed after, measures: the arrow shows.
TEST_F(RoomWindow, EscapeOnALabelsQuestionLeavesTheRoomAsItWas) {
  ASSERT_NO_FATAL_FAILURE(OpenJobOfTwoOnThePositionPage());
  auto* list = Form->findChild<QComboBox*>("PositionList");
  auto* set = Form->findChild<QToolButton*>("SetCabinet");
  QLineEdit* side = Box("PositionA");
  ASSERT_TRUE(list && set && side);
  for (const auto& [row, at] : {std::pair{0, 12}, std::pair{1, 100}}) {
    ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, row));
    AnswerWhole(at);
    byhand::Press(side);
    byhand::Press(set);
  }
  TCabForm& room = Form->CabForm();
  ASSERT_EQ(room.Rooms().Cabinets(0), 2);
  ASSERT_NO_FATAL_FAILURE(RunLoadOut());
  ASSERT_TRUE(Boxes.Shown.empty()) << LastMessage();
  const auto before = std::make_unique<TRoomRecord>(room.Rooms());
  auto arrows = [&] {
    std::string shown;
    for (int k = 1; k <= 2; ++k)
      if (Form->RoomScene().CabinetSlots[std::size_t(k - 1)].MArrow->IsShown()) shown += "A" + std::to_string(k) + " ";
    return shown;
  };
  auto label = [&](int k) { return Form->View3D().Scene.Find("RMCabinet" + std::to_string(k)); };
  test::TRealBoxes boxes(&Boxes);
  struct TClose {
    const char* What;
    test::TBoxStep Step;
  };
  for (const TClose& close : {TClose{"Escape", test::TBoxStep::Escape}, TClose{"closed", test::TBoxStep::CloseWindow}})
    for (const auto& [k, at] : {std::pair{1, "12"}, std::pair{2, "100"}}) {
      SCOPED_TRACE(std::string(close.What) + " on A" + std::to_string(k) + "'s question");
      boxes.Shown.clear();
      boxes.Steps = {close.Step};
      ASSERT_NO_FATAL_FAILURE(PressInView(label(k)));
      ASSERT_NO_FATAL_FAILURE(RunLoadOut());
      ASSERT_TRUE(boxes.Steps.empty()) << "the label asked nothing";
      ASSERT_EQ(boxes.Shown.size(), 1u);
      EXPECT_NE(boxes.Shown[0].find("\"Measure\" to next position"), std::string::npos) << boxes.Shown[0];
      EXPECT_EQ(arrows(), "");
      EXPECT_EQ(Shown(side), at);
      EXPECT_EQ(std::memcmp(before.get(), &room.Rooms(), sizeof(TRoomRecord)), 0) << "the room's entries changed";
    }
  boxes.Steps = {test::TBoxStep::Ok};
  ASSERT_NO_FATAL_FAILURE(PressInView(label(1)));
  ASSERT_NO_FATAL_FAILURE(RunLoadOut());
  ASSERT_TRUE(boxes.Steps.empty()) << "the label asked nothing";
  EXPECT_EQ(arrows(), "A1 ");
}

// Taking back the last cabinet or furnishing measures again the free spaces
// still shown, and so moves the distance the next item is set by: both
// pages show that distance, not the one typed before.
TEST_F(RoomWindow, TakingBackTheLastItemShowsTheDistanceTheNextItemIsSetBy) {
  ASSERT_NO_FATAL_FAILURE(OpenJobOfTwoOnThePositionPage());
  auto* list = Form->findChild<QComboBox*>("PositionList");
  auto* setCabinet = Form->findChild<QToolButton*>("SetCabinet");
  auto* undoCabinet = Form->findChild<QToolButton*>("UndoSetCabinet");
  auto* item = Form->findChild<QComboBox*>("FurnishItem");
  auto* setItem = Form->findChild<QToolButton*>("SetItem");
  auto* undoItem = Form->findChild<QToolButton*>("UnDoSetItem");
  QLineEdit *side = Box("PositionA"), *furnishSide = Box("FPositionA");
  ASSERT_TRUE(list && setCabinet && undoCabinet && item && setItem && undoItem && side && furnishSide);
  const TRoomRecord& rooms = Form->CabForm().Rooms();
  const TPlacementState& placement = Form->CabForm().Placement;
  auto typeOn = [this](QLineEdit* box, int inches) {
    AnswerWhole(inches);
    byhand::Press(box);
  };
  auto asShown = [this](double inches) {
    return QString::fromStdString(Form->Fraction1().LengthText(inches)).trimmed().toStdString();
  };
  // Both pages show the distance the next placement uses.
  auto expectShown = [&](double next) {
    EXPECT_EQ(placement.DistanceA, next);
    EXPECT_EQ(Shown(side), asShown(next));
    EXPECT_EQ(Shown(furnishSide), asShown(next));
  };

  // Two cabinets on the front wall, 24 wide, at 0 and 100; the first one's
  // free space measured; 150 typed on the Furnish page.
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 0));
  typeOn(side, 0);
  byhand::Press(setCabinet);
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 1));
  typeOn(side, 100);
  byhand::Press(setCabinet);
  ASSERT_EQ(rooms.Cabinets(0), 2);
  ASSERT_NO_FATAL_FAILURE(PressInView(Form->View3D().Scene.Find("RMArrow1")));
  ASSERT_TRUE(Form->RoomScene().CabinetSlots[0].MArrow->IsShown());
  ShowRoomTab("ToolBarF");
  typeOn(furnishSide, 150);
  ShowRoomTab("ToolBarE");
  ASSERT_EQ(Shown(side), asShown(150));
  Boxes.Answers = {TBoxButton::Yes};
  byhand::Press(undoCabinet);
  ASSERT_EQ(rooms.Cabinets(0), 1);
  {
    SCOPED_TRACE("cabinet taken back");
    expectShown(24);  // up to the first cabinet's far side
  }

  // Two fridges, 30 wide, at 0 and 100; the first one's free space
  // measured; 150 typed again.
  ShowRoomTab("ToolBarF");
  byhand::Choose(item, item->findText("Fridge"));
  typeOn(furnishSide, 0);
  byhand::Press(setItem);
  typeOn(furnishSide, 100);
  byhand::Press(setItem);
  ASSERT_EQ(rooms.Furnishings(0), 2);
  ASSERT_NO_FATAL_FAILURE(PressInView(Form->RoomScene().FurnishSlots[0].FHTText));
  ASSERT_TRUE(Form->RoomScene().FurnishSlots[0].FArrow->IsShown());
  typeOn(furnishSide, 150);
  Boxes.Answers = {TBoxButton::Yes};
  byhand::Press(undoItem);
  ASSERT_EQ(rooms.Furnishings(0), 1);
  {
    SCOPED_TRACE("furnishing taken back");
    expectShown(30);  // up to the first fridge's far side
  }
  EXPECT_TRUE(Boxes.Shown.size() == 2) << LastMessage();
}

// A project cabinet chosen, in the Position list or in the Project page's
// cabinet list, brings its own island setting: a wall cabinet chosen after
// the toggle was pressed for another goes on the wall, and an island cabinet
// chosen after a wall cabinet goes in the middle of the room, each where the
// Position and Furnish pages said.
TEST_F(RoomWindow, AChosenProjectCabinetBringsItsOwnIslandSetting) {
  ASSERT_NO_FATAL_FAILURE(OpenJobOfTwoOnThePositionPage(true));
  auto* list = Form->findChild<QComboBox*>("PositionList");
  auto* cabinets = Form->findChild<QComboBox*>("CabinetList");
  auto* set = Form->findChild<QToolButton*>("SetCabinet");
  auto* island = Form->findChild<QToolButton*>("Island");
  QLineEdit *side = Box("PositionA"), *frontBack = Box("PositionB"), *furnishSide = Box("FPositionA");
  ASSERT_TRUE(list && cabinets && set && island && side && frontBack && furnishSide);
  using Texts = std::vector<std::string>;
  // The toggle as drawn (down or up, and the caption that says what the
  // next press does), whether the front distance may be typed, and the
  // two distances.
  struct TShown {
    bool Down;
    std::string Caption;
    bool FrontBackEnabled;
    Texts Distances;
    bool operator==(const TShown&) const = default;
  };
  auto shown = [&] {
    return TShown{island->isChecked(), island->text().toStdString(), frontBack->isEnabled(),
                  Texts{Shown(side), Shown(frontBack)}};
  };
  const TShown islandCentre{true, "Press for wall position", true, {"96", "78"}};
  auto chooseOnTheProjectPage = [&](int row) {
    byhand::ShowPage(Form->PageControl(), "ToolBarC");
    RunOut(Form->SessionTimer("SelectCabinetClock"));
    byhand::Choose(cabinets, row);
    ASSERT_NO_FATAL_FAILURE(RunLoadOut());
    ShowRoomTab("ToolBarE");
  };

  // The island cabinet chosen in the Position list: the toggle comes down
  // and the 24 x 24 cabinet is centred in the 216 x 180 room.
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 1));
  EXPECT_EQ(shown(), islandCentre);
  // The wall cabinet chosen on the Project page after it: the toggle goes
  // up, and Set puts it on the front wall at the distance shown.
  ASSERT_NO_FATAL_FAILURE(chooseOnTheProjectPage(0));
  EXPECT_EQ(shown(), (TShown{false, "Press for island position", false, {"96", "78"}}));
  ShowRoomTab("ToolBarF");
  EXPECT_EQ(Shown(furnishSide), "96");
  ShowRoomTab("ToolBarE");
  byhand::Press(set);
  // The island cabinet chosen on the Project page after the wall cabinet:
  // the toggle comes down again, and Set puts it in the middle.
  ASSERT_NO_FATAL_FAILURE(chooseOnTheProjectPage(1));
  EXPECT_EQ(shown(), islandCentre);
  byhand::Press(set);

  auto back = std::make_unique<TRoomRecord>();
  ASSERT_TRUE(ReadRoomRecord(Data / "Projects" / "Job.krm", *back));
  ASSERT_EQ(back->Cabinets(0), 2);
  const auto& C = back->Cab;
  EXPECT_EQ((Texts{C.Name[0][0].Get(), C.Name[1][0].Get()}), (Texts{"Left.k3D", "Right.k3D"}));
  EXPECT_EQ(C.Island[0][0], 0);
  EXPECT_EQ(C.Wall[0][0].Get(), "Front");
  EXPECT_EQ(C.DistanceA[0][0], 96);
  EXPECT_EQ(C.Island[1][0], 1);
  EXPECT_EQ(C.DistanceA[1][0], 96);
  EXPECT_EQ(C.DistanceB[1][0], 78);
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// A placed cabinet's label pressed in the room view with the Furnish or the
// Room page in front: the Position page, whose numbers the move changes,
// comes to the front before the Move / Delete / Measure question, and after
// the move shows where the cabinet now stands.
TEST_F(RoomWindow, APickedRoomCabinetBringsThePositionPageForward) {
  ASSERT_NO_FATAL_FAILURE(OpenJobOfTwoOnThePositionPage());
  auto* list = Form->findChild<QComboBox*>("PositionList");
  auto* set = Form->findChild<QToolButton*>("SetCabinet");
  QLineEdit* side = Box("PositionA");
  ASSERT_TRUE(list && set && side);
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 0));
  AnswerWhole(12);
  byhand::Press(side);
  byhand::Press(set);
  const TRoomRecord& rooms = Form->CabForm().Rooms();
  ASSERT_EQ(rooms.Cabinets(0), 1);
  const scene::TNode* label = Form->View3D().Scene.Find("RMCabinet1");
  ASSERT_NE(label, nullptr);
  QTabWidget* pages = Form->PageControl();
  auto front = [pages] { return pages->currentWidget()->objectName().toStdString(); };

  struct TFrom {
    const char* Page;
    int MovedTo;
  };
  for (const TFrom& from : {TFrom{"ToolBarF", 40}, TFrom{"ToolBarD", 60}}) {
    SCOPED_TRACE(from.Page);
    if (std::string(from.Page) == "ToolBarF") ShowRoomTab("ToolBarF");
    else byhand::ShowPage(pages, "ToolBarD");
    RunOut(Form->SessionTimer("ToolBarDClock"));
    ASSERT_EQ(front(), from.Page);
    test::TRealBoxes boxes(&Boxes);
    boxes.Steps = {test::TBoxStep::Yes};  // "Move"
    std::string behindTheQuestion;
    bool positionShown = false;
    boxes.WhileOpen = [&] {
      behindTheQuestion = front();
      positionShown = side->isVisible();
    };
    AnswerWhole(from.MovedTo);
    ASSERT_NO_FATAL_FAILURE(PressInView(label));
    ASSERT_TRUE(test::WaitUntil([&] { return boxes.Steps.empty(); })) << "the label asked nothing";
    EXPECT_EQ(behindTheQuestion, "ToolBarE");
    EXPECT_TRUE(positionShown);
    ASSERT_NO_FATAL_FAILURE(RunLoadOut());
    RunOut(Form->SessionTimer("ToolBarEClock"));
    EXPECT_EQ(front(), "ToolBarE");
    EXPECT_EQ(rooms.Cab.DistanceA[0][0], from.MovedTo);
    EXPECT_EQ(Shown(side), std::to_string(from.MovedTo));
  }
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// With a room open a width typed in is written to the project at once, so
// a pick of another cabinet in the Position list loses nothing and asks
// nothing.
TEST_F(RoomWindow, WithARoomOpenAnEditedCabinetIsKeptAndAnotherPickAsksNothing) {
  ASSERT_NO_FATAL_FAILURE(OpenJobOfTwoOnThePositionPage());
  auto* list = Form->findChild<QComboBox*>("PositionList");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->count(), 2);
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 0));
  ASSERT_EQ(Form->StatusPanel("StatusBar3", 1)->text().toStdString(), "Left.k3D");
  byhand::ShowPage(Form->PageControl(), "ToolBarB");
  RunOut(Form->SessionTimer("ToolBarBClock"));
  QComboBox* dims = Form->Cabinet().DimsSort();
  AnswerWhole(31);
  byhand::Choose(dims, dims->findText(QStringLiteral("Cabinet Width")));
  ASSERT_EQ(Form->StatusPanel("StatusBar1", 0)->text().toStdString(), Form->Fraction1().LengthText(31));
  Boxes.Shown.clear();
  byhand::ShowPage(Form->PageControl(), "ToolBarE");
  RunOut(Form->SessionTimer("ToolBarEClock"));
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 1));
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
  EXPECT_EQ(Form->StatusPanel("StatusBar3", 1)->text().toStdString(), "Right.k3D");
  auto read = std::make_unique<TProjectRecord>();
  ASSERT_TRUE(ReadProjectFile(Data / "Projects" / "Job.kpJ", *read));
  EXPECT_EQ(read->Dims[Dim::CabinetWidth][0], 31);
}

// "Press for island position" centres a cabinet the room does not hold
// yet; a build of the room's cabinets, each from its own stored distances,
// leaves the centre in the fields, and Set puts the island there.
TEST_F(RoomWindow, AnIslandIsSetAtTheCentreTheFieldsShow) {
  namespace fs = std::filesystem;
  ASSERT_NO_FATAL_FAILURE(OpenJobOfTwoOnThePositionPage(true));
  auto* list = Form->findChild<QComboBox*>("PositionList");
  auto* side = Form->findChild<QLineEdit*>("PositionA");
  auto* frontBack = Form->findChild<QLineEdit*>("PositionB");
  auto* set = Form->findChild<QToolButton*>("SetCabinet");
  auto* island = Form->findChild<QToolButton*>("Island");
  ASSERT_TRUE(list && side && frontBack && set && island);
  ASSERT_EQ(list->count(), 2);
  auto choose = [&](int row) { ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, row)); };
  TCabForm& room = Form->CabForm();
  const auto& C = room.Rooms().Cab;

  // A1 against the front wall, 12 from its left end.
  ASSERT_NO_FATAL_FAILURE(choose(0));
  AnswerWhole(12);
  byhand::Press(side);
  byhand::Press(set);
  ASSERT_EQ(room.Rooms().Cabinets(0), 1);
  EXPECT_EQ(C.DistanceA[0][0], 12);

  // A2 chosen, the island toggle down (an island cabinet brings it down
  // itself) centres it (24 x 24) in the 216 x 180 room.
  ASSERT_NO_FATAL_FAILURE(choose(1));
  if (!island->isChecked()) byhand::Press(island);
  ASSERT_TRUE(island->isChecked());
  const double width = Cab().dims[Dim::CabinetWidth], depth = Model->Layout().FaceDepth;
  const double centreA = room.RoomSize.Width / 2 - width / 2, centreB = room.RoomSize.Depth / 2 - depth / 2;
  ASSERT_EQ(centreA, 96);
  ASSERT_EQ(centreB, 78);
  EXPECT_EQ(side->text().toStdString(), Form->Fraction1().LengthText(centreA));
  EXPECT_EQ(frontBack->text().toStdString(), Form->Fraction1().LengthText(centreB));

  // A look at the room in wire frame and back builds its cabinets again,
  // each placed from its own entry.
  QAction* wireFrame = Form->ViewCommands().ViewAction("WireFrameMode");
  for (int look = 0; look < 2; ++look) {
    ASSERT_TRUE(ByMenu(wireFrame));
    ASSERT_TRUE(Form->SessionTimer("ReFreshRoomClock")->isActive());
    RunOut(Form->SessionTimer("ReFreshRoomClock"));
  }
  EXPECT_FALSE(wireFrame->isChecked());
  EXPECT_EQ(side->text().toStdString(), Form->Fraction1().LengthText(centreA));
  EXPECT_EQ(frontBack->text().toStdString(), Form->Fraction1().LengthText(centreB));
  byhand::Press(set);
  ASSERT_EQ(room.Rooms().Cabinets(0), 2);
  EXPECT_EQ(C.Name[1][0].Get(), "Right.k3D");
  EXPECT_EQ(C.Island[1][0], 1);
  EXPECT_EQ(C.DistanceA[1][0], centreA);
  EXPECT_EQ(C.DistanceB[1][0], centreB);
  // Its middle stands at the room's middle, and the room file says so.
  EXPECT_NEAR(Form->RoomScene().CabinetSlots[1].Cabinet->Position.x, 0, 1e-3);
  EXPECT_NEAR(Form->RoomScene().CabinetSlots[1].Cabinet->Position.z, 0, 1e-3);
  auto back = std::make_unique<TRoomRecord>();
  ASSERT_TRUE(ReadRoomRecord(Data / "Projects" / "Job.krm", *back));
  EXPECT_EQ(back->Cab.DistanceA[1][0], centreA);
  EXPECT_EQ(back->Cab.DistanceA[0][0], 12);
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// "Job.kpJ" of Left.k3D and Right.k3D on the Position page, one of them
// chosen: Left.k3D, a cabinet against a wall, with the island toggle
// pressed, or Right.k3D, an island cabinet ("Toekick Island" on), which
// brings the toggle down itself. The front distance typed as 30, then the
// quote printed, which reads the project's cabinets into a model of its
// own: the page shows the toggle down and the distances as they were, and
// Set Cabinet In Room sets the cabinet there as an island.
class IslandThroughAQuoteWindow : public RoomWindow, public ::testing::WithParamInterface<int> {};

TEST_P(IslandThroughAQuoteWindow, ThePositionPageKeepsTheIslandAndItsDistances) {
  const int slot = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenJobOfTwoOnThePositionPage(true));
  auto* list = Form->findChild<QComboBox*>("PositionList");
  auto* island = Form->findChild<QToolButton*>("Island");
  auto* set = Form->findChild<QToolButton*>("SetCabinet");
  QLineEdit *side = Box("PositionA"), *frontBack = Box("PositionB");
  ASSERT_TRUE(list && island && set && side && frontBack);
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, slot));
  if (!island->isChecked()) byhand::Press(island);
  ASSERT_TRUE(island->isChecked());
  ASSERT_EQ(Shown(side), "96");
  AnswerWhole(30);
  byhand::Press(frontBack);
  ASSERT_EQ(Shown(frontBack), "30");
  ASSERT_EQ(island->text().toStdString(), "Press for wall position");

  ASSERT_TRUE(ByMenu("PrintQuoteForm"));
  RunOut(Form->SessionTimer("QuoteClock"));
  ASSERT_TRUE(test::WaitUntil([&] { return PrinterIdle(); }));
  ShowRoomTab("ToolBarE");
  EXPECT_TRUE(island->isChecked()) << "the island toggle went up";
  EXPECT_EQ(island->text().toStdString(), "Press for wall position");
  EXPECT_EQ(Shown(side), "96");
  EXPECT_EQ(Shown(frontBack), "30");
  byhand::Press(set);
  const TRoomRecord& rooms = Form->CabForm().Rooms();
  ASSERT_EQ(rooms.Cabinets(0), 1);
  EXPECT_EQ(rooms.Cab.Island[0][0], 1);
  EXPECT_EQ(rooms.Cab.DistanceA[0][0], 96);
  EXPECT_EQ(rooms.Cab.DistanceB[0][0], 30);
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

INSTANTIATE_TEST_SUITE_P(WallAndIslandCabinet, IslandThroughAQuoteWindow, ::testing::Values(0, 1));

// A distance typed while a placed cabinet is chosen moves it at once, and
// the status bar says so; a room made smaller names the island it left
// outside its walls.
TEST_F(RoomWindow, APlacedCabinetMovedOrLeftOutsideIsSaid) {
  ASSERT_NO_FATAL_FAILURE(OpenJobOfTwoOnThePositionPage());
  QTabWidget* pages = Form->PageControl();
  auto* list = Form->findChild<QComboBox*>("PositionList");
  auto* side = Form->findChild<QLineEdit*>("PositionA");
  auto* set = Form->findChild<QToolButton*>("SetCabinet");
  auto* island = Form->findChild<QToolButton*>("Island");
  ASSERT_TRUE(list && side && set && island);
  auto choose = [&](int row) { ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, row)); };
  TCabForm& room = Form->CabForm();
  const auto& C = room.Rooms().Cab;
  ASSERT_NO_FATAL_FAILURE(choose(0));
  AnswerWhole(12);
  byhand::Press(side);
  // Nothing placed yet: the status line still says what the open did.
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "Opened the project \"Job.kpJ\".");
  byhand::Press(set);
  ASSERT_EQ(room.Rooms().Cabinets(0), 1);
  AnswerWhole(30);
  byhand::Press(side);
  EXPECT_EQ(C.DistanceA[0][0], 30);
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "Moved the placed cabinet \"Left.k3D\" in the room.");
  Shot("position-moved");

  // The island at the centre of the 216 x 180 room, 96/78 from the front wall.
  ASSERT_NO_FATAL_FAILURE(choose(1));
  byhand::Press(island);
  byhand::Press(set);
  ASSERT_EQ(room.Rooms().Cabinets(0), 2);
  ASSERT_EQ(C.DistanceA[1][0], 96);
  ASSERT_EQ(C.DistanceB[1][0], 78);
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
  // 120 wide, the 24 in. island still fits between the side walls; 96 deep
  // it reaches through the rear wall.
  byhand::ShowPage(pages, "ToolBarD");
  AnswerWhole(120);
  byhand::Press(Form->findChild<QLineEdit*>("RoomWidthEdit"));
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
  Boxes.Answers = {TBoxButton::Ok};
  AnswerWhole(96);
  byhand::Press(Form->findChild<QLineEdit*>("RoomDepthEdit"));
  EXPECT_TRUE(Boxes.Answers.empty());
  EXPECT_EQ(LastMessage(), "These items now stand outside the room: A2: Right.k3D. Move them into the room, or make the "
                           "room larger.");
  RunOut(Form->SessionTimer("ReFreshRoomClock"));
  RunOut(Form->SessionTimer("BuildRoomClock"));
  RunOut(Form->SessionTimer("RenderMessageWaitClock"));
  Shot("room-outside");
}

// A placed island turned to 135 with Rotate: while the floor plan shows,
// Rotate and every other command of the Position page that would place,
// move or turn a cabinet waits with Set, Remove Last and Remove All; with
// the plan gone, Rotate turns the island by its value from where it
// stands, 135 + 45 = 180, and the room file says so.
TEST_F(RoomWindow, RotateTurnsAPlacedIslandByItsValueAndWaitsWhileThePlanShows) {
  ASSERT_NO_FATAL_FAILURE(OpenJobOfTwoOnThePositionPage());
  QTabWidget* pages = Form->PageControl();
  auto* list = Form->findChild<QComboBox*>("PositionList");
  auto* island = Form->findChild<QToolButton*>("Island");
  auto* set = Form->findChild<QToolButton*>("SetCabinet");
  auto* rotate = Form->findChild<QToolButton*>("RotateButton");
  auto* value = Box("RotateValue");
  auto* plan = Form->findChild<QToolButton*>("FloorPlanCreator");
  QTimer* planClock = Form->findChild<QTimer*>("FloorPlanClock");
  ASSERT_TRUE(list && island && set && rotate && value && plan && planClock);
  auto typeTurn = [&](const char* degrees) {
    byhand::Reveal(value);
    QTest::mouseClick(value, Qt::LeftButton, {}, value->rect().center());
    QTest::keyClick(value, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(value, QString::fromUtf8(degrees));
    ASSERT_EQ(value->text(), QString::fromUtf8(degrees));
  };
  const std::filesystem::path roomFile = Data / "Projects" / "Job.krm";
  auto turnInFile = [&] {
    auto read = std::make_unique<TRoomRecord>();
    EXPECT_TRUE(ReadRoomRecord(roomFile, *read));
    return read->Cab.Turn[0][0];
  };
  const auto& C = Form->CabForm().Rooms().Cab;
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 1));
  byhand::Press(island);
  byhand::Press(set);
  ASSERT_EQ(Form->CabForm().Rooms().Cabinets(0), 1);
  ASSERT_EQ(C.Island[0][0], 1);
  ASSERT_EQ(C.Turn[0][0], 0);
  ASSERT_NO_FATAL_FAILURE(typeTurn("135"));
  byhand::Press(rotate);
  ASSERT_EQ(C.Turn[0][0], 135);
  ASSERT_EQ(turnInFile(), 135);
  ASSERT_NO_FATAL_FAILURE(typeTurn("45"));

  byhand::ShowPage(pages, "ToolBarD");
  RunOut(Form->SessionTimer("ToolBarDClock"));
  byhand::Press(plan);
  RunOut(planClock);
  ASSERT_TRUE(Form->RoomScene().FloorPlan->Visible);
  ShowRoomTab("ToolBarE");
  for (const char* name : {"SetCabinet", "UndoSetCabinet", "DeleteRoom", "RotateButton", "RotateValue", "Island",
                           "PositionA", "PositionB", "Elevate", "Reveal"}) {
    auto* w = Form->findChild<QWidget*>(QString::fromUtf8(name));
    ASSERT_NE(w, nullptr) << name;
    EXPECT_FALSE(w->isEnabled()) << name << " can be pressed while the plan shows";
  }
  byhand::ShowPage(pages, "ToolBarD");
  RunOut(Form->SessionTimer("ToolBarDClock"));
  byhand::Press(plan);
  RunOut(planClock);
  ASSERT_FALSE(Form->RoomScene().FloorPlan->Visible);
  ShowRoomTab("ToolBarE");
  ASSERT_TRUE(rotate->isEnabled());
  ASSERT_EQ(value->text(), QStringLiteral("45"));
  byhand::Press(rotate);
  EXPECT_EQ(C.Turn[0][0], 180);
  EXPECT_EQ(turnInFile(), 180);
  EXPECT_EQ(Form->RoomScene().CabinetSlots[0].Cabinet->TurnAngle(), 180) << "the room shows it turned so";
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// A wall cabinet standing in the room, chosen in the Position list: the
// island toggle stands it free as an island where it stands, the page
// showing where; its From front/back typed then moves it out from its
// wall, and the status line and the room file say so. A value that puts
// it where it stands moves nothing and says nothing of a move; back
// against its wall it stands where From side says.
TEST_F(RoomWindow, TheIslandToggleAndFromFrontBackMoveAPlacedWallCabinetAsThePageSays) {
  ASSERT_NO_FATAL_FAILURE(OpenJobOfTwoOnThePositionPage());
  auto* list = Form->findChild<QComboBox*>("PositionList");
  auto* island = Form->findChild<QToolButton*>("Island");
  auto* set = Form->findChild<QToolButton*>("SetCabinet");
  QLineEdit *side = Box("PositionA"), *frontBack = Box("PositionB");
  ASSERT_TRUE(list && island && set && side && frontBack);
  TQtFractionWindow lengthBox(&Boxes);
  SetDefaultFractionWindow(&lengthBox);
  const auto scriptAgain = qScopeGuard([this] { SetDefaultFractionWindow(&Input); });
  const std::filesystem::path roomFile = Data / "Projects" / "Job.krm";
  auto inFile = [&] {
    auto read = std::make_unique<TRoomRecord>();
    EXPECT_TRUE(ReadRoomRecord(roomFile, *read));
    return read;
  };
  const auto& C = Form->CabForm().Rooms().Cab;
  const scene::TGroup& slot = *Form->RoomScene().CabinetSlots[0].Cabinet;
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 0));
  ASSERT_TRUE(TypeLength(lengthBox, "48", [&] { byhand::Press(side); }));
  byhand::Press(set);
  ASSERT_EQ(Form->CabForm().Rooms().Cabinets(0), 1);
  ASSERT_EQ(C.Island[0][0], 0);
  const scene::TVec3f onTheWall = slot.Position;
  Form->statusBar()->clearMessage();
  // Chosen again, then made an island: it stands where it stood.
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 0));
  ASSERT_FALSE(island->isChecked());
  byhand::Press(island);
  ASSERT_TRUE(island->isChecked());
  EXPECT_EQ(C.Island[0][0], 1);
  EXPECT_EQ(inFile()->Cab.Island[0][0], 1);
  EXPECT_EQ(slot.Position, onTheWall);
  EXPECT_EQ(Shown(side), "48");
  EXPECT_EQ(Shown(frontBack), "0");
  EXPECT_TRUE(frontBack->isEnabled());
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "") << "nothing moved";
  // 30 from the front wall to its back.
  ASSERT_TRUE(TypeLength(lengthBox, "30", [&] { byhand::Press(frontBack); }));
  EXPECT_EQ(C.DistanceB[0][0], 30);
  EXPECT_EQ(inFile()->Cab.DistanceB[0][0], 30);
  EXPECT_NEAR(slot.Position.x, onTheWall.x + 30, 1e-4);
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "Moved the placed cabinet \"Left.k3D\" in the room.");
  EXPECT_EQ(Shown(frontBack), "30");
  // Chosen again, the page shows it so.
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 1));
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 0));
  EXPECT_TRUE(island->isChecked());
  EXPECT_EQ(Shown(side), "48");
  EXPECT_EQ(Shown(frontBack), "30");
  // The same 30 again: it stands where it stood, and no move is said.
  Form->statusBar()->clearMessage();
  ASSERT_TRUE(TypeLength(lengthBox, "30", [&] { byhand::Press(frontBack); }));
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "");
  // Back against its wall, 48 along it.
  byhand::Press(island);
  EXPECT_FALSE(island->isChecked());
  EXPECT_EQ(C.Island[0][0], 0);
  EXPECT_EQ(inFile()->Cab.Island[0][0], 0);
  EXPECT_EQ(slot.Position, onTheWall);
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "Moved the placed cabinet \"Left.k3D\" in the room.");
  EXPECT_FALSE(frontBack->isEnabled());
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// Typed distances stay when the floor plan is switched on and off: the next
// furnishing goes where they say.
TEST_F(RoomWindow, ThePlanSwitchKeepsTheTypedDistances) {
  ASSERT_NO_FATAL_FAILURE(AddCabinetToProject("Left.k3D"));
  QTabWidget* pages = Form->PageControl();
  byhand::ShowPage(pages, "ToolBarF");
  RunOut(Form->SessionTimer("ToolBarFClock"));
  auto* furnishSide = Form->findChild<QLineEdit*>("FPositionA");
  auto* item = Form->findChild<QComboBox*>("FurnishItem");
  auto* setItem = Form->findChild<QToolButton*>("SetItem");
  ASSERT_TRUE(furnishSide && item && setItem);
  byhand::Choose(item, item->findText("Fridge"));
  AnswerWhole(40);
  byhand::Press(furnishSide);
  ASSERT_EQ(furnishSide->text().toStdString(), Form->Fraction1().LengthText(40));

  byhand::ShowPage(pages, "ToolBarD");
  auto* plan = Form->findChild<QToolButton*>("FloorPlanCreator");
  QTimer* planClock = Form->findChild<QTimer*>("FloorPlanClock");
  ASSERT_TRUE(plan && planClock);
  for (int press = 0; press < 2; ++press) {
    byhand::Press(plan);
    RunOut(planClock);
  }
  ASSERT_FALSE(plan->isChecked());
  byhand::ShowPage(pages, "ToolBarF");
  RunOut(Form->SessionTimer("ToolBarFClock"));
  Shot("furnish-after-plan");
  EXPECT_EQ(furnishSide->text().toStdString(), Form->Fraction1().LengthText(40));
  EXPECT_EQ(Form->findChild<QLineEdit*>("PositionA")->text().toStdString(), Form->Fraction1().LengthText(40));

  byhand::Press(setItem);
  ASSERT_EQ(Form->CabForm().Rooms().Furnishings(0), 1);
  EXPECT_EQ(Form->CabForm().Rooms().Furn.DistanceA[0][0], 40);
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// A table set where the person put it, through the right wall of the
// 216 in. room, stands there and the person is told; one in the middle is
// not mentioned.
TEST_F(RoomWindow, AFurnishingSetThroughAWallIsNamed) {
  ASSERT_NO_FATAL_FAILURE(AddCabinetToProject("Left.k3D"));
  byhand::ShowPage(Form->PageControl(), "ToolBarF");
  RunOut(Form->SessionTimer("ToolBarFClock"));
  auto* item = Form->findChild<QComboBox*>("FurnishItem");
  auto* side = Form->findChild<QLineEdit*>("FPositionA");
  auto* set = Form->findChild<QToolButton*>("SetItem");
  ASSERT_TRUE(item && side && set);
  byhand::Choose(item, item->findText("Table"));
  ASSERT_EQ(Form->findChild<QLineEdit*>("FurnWidth")->text().toStdString(), Form->Fraction1().LengthText(48));
  byhand::Press(set);
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
  AnswerWhole(200);
  byhand::Press(side);
  Boxes.Answers = {TBoxButton::Ok};
  byhand::Press(set);
  EXPECT_TRUE(Boxes.Answers.empty());
  EXPECT_EQ(LastMessage(),
            "These items now stand outside the room: F2: Table. Move them into the room, or make the room larger.");
  const TCabForm& room = Form->CabForm();
  ASSERT_EQ(room.Rooms().Furnishings(0), 2);
  EXPECT_EQ(room.Rooms().Furn.DistanceA[1][0], 200);
  EXPECT_TRUE(Form->RoomScene().FurnishSlots[1].Furnish->Visible);
  Shot("furnish-outside");
}

// The 24 in. cabinet set 200 from the left end of the 216 in. room's front
// wall stands there and is named by its label, as a furnishing set so is;
// two tables outside the room are told apart by theirs. Each warning is
// read from the real box and closed with Escape.
TEST_F(RoomWindow, ACabinetSetThroughAWallIsNamedAndEachItemByItsLabel) {
  ASSERT_NO_FATAL_FAILURE(OpenJobOfTwoOnThePositionPage());
  auto* list = Form->findChild<QComboBox*>("PositionList");
  auto* side = Form->findChild<QLineEdit*>("PositionA");
  auto* set = Form->findChild<QToolButton*>("SetCabinet");
  ASSERT_TRUE(list && side && set);
  ASSERT_EQ(Cab().dims[Dim::CabinetWidth], 24);
  test::TRealBoxes boxes(&Boxes);
  auto said = [](const std::string& items) {
    return "These items now stand outside the room: " + items + ". Move them into the room, or make the room larger.";
  };
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 0));
  AnswerWhole(200);
  byhand::Press(side);
  ASSERT_TRUE(boxes.Shown.empty());
  boxes.Steps = {test::TBoxStep::Escape};
  byhand::Press(set);
  const TCabForm& room = Form->CabForm();
  ASSERT_EQ(room.Rooms().Cabinets(0), 1);
  EXPECT_EQ(room.Rooms().Cab.DistanceA[0][0], 200);
  EXPECT_TRUE(boxes.Steps.empty()) << "no box was shown";
  EXPECT_EQ(boxes.Shown, std::vector<std::string>{said("A1: Left.k3D")});
  Shot("cabinet-outside");

  byhand::ShowPage(Form->PageControl(), "ToolBarF");
  RunOut(Form->SessionTimer("ToolBarFClock"));
  auto* item = Form->findChild<QComboBox*>("FurnishItem");
  auto* furnishSide = Form->findChild<QLineEdit*>("FPositionA");
  ASSERT_TRUE(item && furnishSide);
  byhand::Choose(item, item->findText("Table"));
  boxes.Shown.clear();
  for (int at : {200, 190}) {
    AnswerWhole(at);
    byhand::Press(furnishSide);
    boxes.Steps = {test::TBoxStep::Escape};
    byhand::Press(Form->findChild<QToolButton*>("SetItem"));
  }
  ASSERT_EQ(room.Rooms().Furnishings(0), 2);
  EXPECT_EQ(boxes.Shown, (std::vector<std::string>{said("F1: Table"), said("F2: Table")}));

  // A smaller room names all three, each once.
  byhand::ShowPage(Form->PageControl(), "ToolBarD");
  boxes.Shown.clear();
  boxes.Steps = {test::TBoxStep::Escape};
  AnswerWhole(170);
  byhand::Press(Form->findChild<QLineEdit*>("RoomDepthEdit"));
  EXPECT_EQ(boxes.Shown, std::vector<std::string>{said("A1: Left.k3D, F1: Table, F2: Table")});
}

// The floor plan shows the current room of the open project as it stands:
// while it shows, the project list and the room commands of both placement
// pages are greyed, and another room chosen from the Views menu turns it
// off, the room shown again with everything given back.
TEST_F(RoomWindow, TheFloorPlanHoldsTheProjectListAndGoesWithAnotherRoom) {
  ASSERT_NO_FATAL_FAILURE(OpenJobOfTwoOnThePositionPage());
  auto* list = Form->findChild<QComboBox*>("PositionList");
  auto* set = Form->findChild<QToolButton*>("SetCabinet");
  auto* plan = Form->findChild<QToolButton*>("FloorPlanCreator");
  auto* black = Form->findChild<QToolButton*>("BasicBlack");
  auto* projects = Form->findChild<QComboBox*>("ProjectListing");
  auto* caption = Form->findChild<QLabel*>("ProjectLab");  // the project list's caption
  QTimer* planClock = Form->findChild<QTimer*>("FloorPlanClock");
  ASSERT_TRUE(list && set && plan && black && projects && caption && planClock);
  ASSERT_GE(projects->count(), 2);  // "Job.kpJ" and the "Untitled.kpJ" it was copied from
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 0));
  byhand::Press(set);
  ASSERT_EQ(Form->CabForm().Rooms().Cabinets(0), 1);

  const char* held[] = {"SetCabinet", "UndoSetCabinet", "DeleteRoom", "SetItem",
                        "UnDoSetItem", "DeleteFurnish", "IslandFurnish"};
  auto enabled = [&] {
    std::vector<std::string> names;
    for (const char* name : held) {
      auto* w = Form->findChild<QWidget*>(QString::fromUtf8(name));
      if (w && w->isEnabled()) names.push_back(name);
    }
    if (projects->isEnabled()) names.push_back("ProjectListing");
    if (caption->isEnabled()) names.push_back("ProjectLab");
    return names;
  };
  const std::vector<std::string> all = {"SetCabinet",    "UndoSetCabinet", "DeleteRoom",     "SetItem",
                                        "UnDoSetItem",   "DeleteFurnish",  "IslandFurnish", "ProjectListing",
                                        "ProjectLab"};
  ASSERT_EQ(enabled(), all);

  byhand::ShowPage(Form->PageControl(), "ToolBarD");
  RunOut(Form->SessionTimer("ToolBarDClock"));
  byhand::Press(plan);
  RunOut(planClock);
  ASSERT_TRUE(Form->RoomScene().FloorPlan->Visible);
  ASSERT_NE(Form->View3D().Scene.Find("RMFloor1"), nullptr);
  EXPECT_EQ(enabled(), std::vector<std::string>{});
  // A cabinet chosen in the Position list under the plan sets nothing either.
  ShowRoomTab("ToolBarE");
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 1));
  ASSERT_EQ(Form->StatusPanel("StatusBar3", 1)->text(), "Right.k3D");
  EXPECT_EQ(enabled(), std::vector<std::string>{});

  QAction* livingRoom = Form->RoomPage()->RoomAction(1);
  ASSERT_TRUE(livingRoom && livingRoom->text() == "Living Room A");
  ASSERT_TRUE(ByMenu(livingRoom));
  EXPECT_EQ(Form->CabForm().CurrentRoom, 1);
  EXPECT_FALSE(plan->isChecked());
  EXPECT_FALSE(black->isEnabled());
  EXPECT_FALSE(Form->RoomScene().FloorPlan->Visible);
  EXPECT_EQ(Form->View3D().Scene.Find("RMFloor1"), nullptr);
  EXPECT_TRUE(Form->RoomScene().Room->Visible);
  EXPECT_EQ(enabled(), all);
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// The plan down, then the project left with it: Close; New, "Yes", the
// files not chosen; New, "Yes", a cabinet chosen. Once a project is open
// again and a cabinet set in its room, "Remove Last Cabinet From Room"
// takes it back and "Remove All Cabinets From This Room" asks its question.
TEST_F(RoomWindow, TheRoomsTakeBackCommandsComeBackAfterThePlanLeftWithItsProject) {
  namespace fs = std::filesystem;
  ASSERT_NO_FATAL_FAILURE(OpenJobOfTwoOnThePositionPage());
  auto* list = Form->findChild<QComboBox*>("PositionList");
  auto* plan = Form->findChild<QToolButton*>("FloorPlanCreator");
  QTimer* planClock = Form->findChild<QTimer*>("FloorPlanClock");
  ASSERT_TRUE(list && plan && planClock);
  const auto planDown = [&] {
    byhand::ShowPage(Form->PageControl(), "ToolBarD");
    RunOut(Form->SessionTimer("ToolBarDClock"));
    byhand::Press(plan);
    RunOut(planClock);
    ASSERT_TRUE(Form->RoomScene().FloorPlan->Visible);
  };
  const auto openJob = [&] {
    Files.Answers.push_back(Data / "Projects" / "Job.kpJ");
    byhand::ShowPage(Form->PageControl(), "ToolBarC");
    byhand::Press(Form->findChild<QToolButton*>("OpenProject"));
    RunOut(Form->SessionTimer("OpenJobClock"));
    RunOut(Form->SessionTimer("OpenRoomClock"));
    RunLoadOut();
    RunOut(Form->SessionTimer("ReEnableGL"));
    ASSERT_EQ(Form->Projects().SaveJob.FileName, "Job.kpJ");
  };
  // A cabinet set, then taken back with the button; the room cleared asked about.
  const auto setAndTakeBack = [&] {
    ShowRoomTab("ToolBarE");
    ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 0));
    const int before = Form->CabForm().Rooms().Cabinets(Form->CabForm().CurrentRoom);
    byhand::Press(Form->findChild<QToolButton*>("SetCabinet"));
    ASSERT_EQ(Form->CabForm().Rooms().Cabinets(Form->CabForm().CurrentRoom), before + 1);
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::Yes};
    byhand::Press(Form->findChild<QToolButton*>("UndoSetCabinet"));
    EXPECT_EQ(LastMessage(), "Remove the last cabinet that was added to the room?");
    EXPECT_EQ(Form->CabForm().Rooms().Cabinets(Form->CabForm().CurrentRoom), before);
    Boxes.Answers = {TBoxButton::No};
    byhand::Press(Form->findChild<QToolButton*>("DeleteRoom"));
    EXPECT_EQ(LastMessage(), "Would you like to remove all cabinets from this room?");
    Boxes.Answers.clear();
  };

  {
    SCOPED_TRACE("Close");
    ASSERT_NO_FATAL_FAILURE(planDown());
    ASSERT_TRUE(ByMenu("CloseProject"));
    ASSERT_NO_FATAL_FAILURE(openJob());
    ASSERT_NO_FATAL_FAILURE(setAndTakeBack());
  }
  {
    SCOPED_TRACE("New, Yes, no files");
    ASSERT_NO_FATAL_FAILURE(planDown());
    Boxes.Answers = {TBoxButton::Yes};
    Files.Selections.push_back(std::nullopt);
    ASSERT_TRUE(ByMenu("NewJobOrAdd"));
    ASSERT_FALSE(Form->Projects().IsOpen());
    ASSERT_NO_FATAL_FAILURE(openJob());
    ASSERT_NO_FATAL_FAILURE(setAndTakeBack());
  }
  {
    SCOPED_TRACE("New, Yes, a cabinet");
    ASSERT_NO_FATAL_FAILURE(planDown());
    fs::remove(Data / "Projects" / "Untitled.kpJ");
    Boxes.Answers = {TBoxButton::Yes};
    Files.Selections.push_back(std::vector<fs::path>{Data / "Cabinets" / "Left.k3D"});
    ASSERT_TRUE(ByMenu("NewJobOrAdd"));
    RunLoadOut();
    ASSERT_EQ(Form->Projects().Project().Count(), 1);
    ASSERT_NO_FATAL_FAILURE(setAndTakeBack());
  }
}

// File > New Project, "Yes" to a new one, and its file dialog cancelled:
// the room is drawn again at once without the old job's cabinet, not when
// another page is next shown.
TEST_F(RoomWindow, ANewProjectWhoseFilesAreNotChosenDrawsTheRoomAgain) {
  ASSERT_NO_FATAL_FAILURE(OpenJobOfTwoOnThePositionPage());
  auto* list = Form->findChild<QComboBox*>("PositionList");
  ASSERT_NE(list, nullptr);
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 0));
  byhand::Press(Form->findChild<QToolButton*>("SetCabinet"));
  ASSERT_EQ(Form->CabForm().Rooms().Cabinets(0), 1);
  byhand::ShowPage(Form->PageControl(), "ToolBarD");
  RunOut(Form->SessionTimer("ToolBarDClock"));
  ASSERT_TRUE(Form->RoomScene().CabinetSlots[0].Cabinet->Visible);

  // The room's refresh step draws it again.
  QTimer* refresh = Form->SessionTimer("ReFreshRoomClock");
  RunOut(refresh);
  int drawn = 0;
  const auto counting = QObject::connect(refresh, &QTimer::timeout, [&drawn] { ++drawn; });
  const auto stopCounting = qScopeGuard([&counting] { QObject::disconnect(counting); });
  Boxes.Answers = {TBoxButton::Yes};  // start a new project
  Files.Selections.push_back(std::nullopt);
  ASSERT_TRUE(ByMenu("NewJobOrAdd"));
  ASSERT_TRUE(Boxes.Answers.empty());
  ASSERT_TRUE(Files.Selections.empty());
  EXPECT_TRUE(test::WaitUntil([&] { return drawn > 0; })) << "the room is not drawn again";
  EXPECT_FALSE(Form->RoomScene().CabinetSlots[0].Cabinet->Visible);
  EXPECT_TRUE(Form->RoomScene().Room->Visible);
  EXPECT_EQ(list->count(), 0);
  EXPECT_EQ(Form->findChild<QComboBox*>("CabinetList")->count(), 0);
}

// The floor plan on show when the project is closed, or emptied for a new
// one whose files are then not chosen: the plan of the room that went goes
// too, and the room shows.
struct TPlanLeft {
  const char* Name;
  std::function<void(RoomWindow&)> Command;
};
std::ostream& operator<<(std::ostream& out, const TPlanLeft& c) { return out << c.Name; }
class PlanOfNoRoomWindow : public RoomWindow, public ::testing::WithParamInterface<TPlanLeft> {
 public:
  [[nodiscard]] bool ChooseFromMenu(const char* action) { return ByMenu(action); }
  TScriptedMessages& Messages() { return Boxes; }
  TScriptedFileDialogs& FileForms() { return Files; }
};

TEST_P(PlanOfNoRoomWindow, GoesWithTheProject) {
  ASSERT_NO_FATAL_FAILURE(ShowThePlanOfOnePlacedCabinet());
  auto* plan = Form->findChild<QToolButton*>("FloorPlanCreator");
  ASSERT_NE(Form->View3D().Scene.Find("RMFloor1"), nullptr);

  ASSERT_NO_FATAL_FAILURE(GetParam().Command(*this));
  EXPECT_EQ(Form->Projects().Project().Count(), 0);
  EXPECT_FALSE(plan->isChecked());
  EXPECT_FALSE(Form->RoomScene().FloorPlan->Visible);
  EXPECT_EQ(Form->View3D().Scene.Find("RMFloor1"), nullptr);
  EXPECT_TRUE(Form->RoomScene().Room->Visible);
  EXPECT_TRUE(Form->findChild<QComboBox*>("ProjectListing")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PlanOfNoRoomWindow,
    ::testing::Values(TPlanLeft{"CloseProject",
                                [](RoomWindow& w) {
                                  auto& t = static_cast<PlanOfNoRoomWindow&>(w);
                                  ASSERT_TRUE(t.ChooseFromMenu("CloseProject"));
                                }},
                      TPlanLeft{"NewProjectFilesNotChosen",
                                [](RoomWindow& w) {
                                  auto& t = static_cast<PlanOfNoRoomWindow&>(w);
                                  t.Messages().Answers = {TBoxButton::Yes};  // start a new project
                                  t.FileForms().Selections.push_back(std::nullopt);
                                  ASSERT_TRUE(t.ChooseFromMenu("NewJobOrAdd"));
                                  ASSERT_TRUE(t.Messages().Answers.empty());
                                }}),
    [](const ::testing::TestParamInfo<TPlanLeft>& info) { return std::string(info.param.Name); });

// The floor plan on show is drawn again when the room's width changes; a
// cabinet's label and width meet at one point, on one line.
TEST_F(RoomWindow, FloorPlanFollowsTheRoomsSize) {
  ASSERT_NO_FATAL_FAILURE(AddCabinetToProject("Left.k3D"));
  Form->Projects().Controls.CabinetIndex = 0;
  Form->RoomPage()->ShowRoomControls();
  byhand::Press(Form->findChild<QToolButton*>("SetCabinet"));
  ASSERT_EQ(Form->CabForm().Rooms().Cabinets(0), 1);
  auto* plan = Form->findChild<QToolButton*>("FloorPlanCreator");
  auto* width = Form->findChild<QLineEdit*>("RoomWidthEdit");
  ASSERT_TRUE(plan && width);
  byhand::Press(plan);
  QTimer* planClock = Form->findChild<QTimer*>("FloorPlanClock");
  RunOut(planClock);
  ASSERT_TRUE(Form->RoomScene().FloorPlan->Visible);
  AnswerWhole(120);
  byhand::Press(width);
  EXPECT_TRUE(planClock->isActive());
  RunOut(planClock);
  EXPECT_EQ(Form->RoomScene().FTWText1->Text, Form->Fraction1().LengthText(120));
  EXPECT_FLOAT_EQ(Form->RoomScene().FTWArrow1->Height, 118);  // an inch in from each wall
  // A small room's plan comes nearer than the room view's altitude, to fill the view.
  AnswerWhole(96);
  byhand::Press(Form->findChild<QLineEdit*>("RoomDepthEdit"));
  RunOut(planClock);
  EXPECT_GT(Form->CabForm().Camera().Altitude, Form->CabForm().Camera().RoomAltitudes[0]);
  const scene::TNode* label = Form->View3D().Scene.Find("RMFloor1");
  ASSERT_NE(label, nullptr);
  int texts = 0;
  for (const auto& child : label->Parent()->Children())
    if (auto* t = dynamic_cast<const scene::TSpaceText*>(child.get());
        t && t != label && t->HorizontalAlign == scene::THorizontalAlign::Left) {
      ++texts;
      EXPECT_EQ(t->Position, label->Position) << t->Text;
    }
  EXPECT_EQ(texts, 1);
}

// The room's views after the project's commands. With the floor plan on
// show no other project opens, from the File menu or the Project tab's
// Open button: the plan would go on showing the room of the project left.
TEST_F(RoomWindow, NoProjectOpensUnderTheFloorPlan) {
  ASSERT_NO_FATAL_FAILURE(ShowThePlanOfOnePlacedCabinet());
  auto* plan = Form->findChild<QToolButton*>("FloorPlanCreator");
  const std::string refused =
      "Cannot open a project or switch projects with \"Plan\" button pressed down on \"Room\" tab. Please click "
      "plan button to return to normal operation.";
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"File > Open Project File", [&] { ASSERT_TRUE(ByMenu("OpenJobFile")); }},
      {"the Project tab's Open button", [&] { byhand::Press(Form->findChild<QToolButton*>("OpenProject")); }}};
  for (const auto& [way, open] : ways) {
    SCOPED_TRACE(way);
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::Ok};
    Files.Answers = {Data / "Projects" / "Untitled.kpJ"};
    ASSERT_NO_FATAL_FAILURE(open());
    RunOut(Form->SessionTimer("OpenJobClock"));
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Message, refused);
    EXPECT_EQ(Files.Answers.size(), 1u) << "a project was chosen to open";
    EXPECT_EQ(Form->Projects().SaveJob.FileName, "Job.kpJ");
    EXPECT_TRUE(plan->isChecked());
  }
  Files.Answers.clear();
}

// The floor plan on show, a placed cabinet's width typed anew on the
// Cabinet page: back on the Room page the plan gives the width the project
// now holds, not the one it was drawn with.
TEST_F(RoomWindow, ThePlanGivesThePlacedCabinetsWidthAsEdited) {
  ASSERT_NO_FATAL_FAILURE(ShowThePlanOfOnePlacedCabinet());
  QTimer* planClock = Form->findChild<QTimer*>("FloorPlanClock");
  // The texts the plan shows (a depth may read as a width does).
  auto planTexts = [this] {
    std::multiset<std::string> texts;
    std::function<void(const scene::TNode&)> add = [&](const scene::TNode& n) {
      if (!n.Visible) return;
      if (auto* t = dynamic_cast<const scene::TSpaceText*>(&n)) texts.insert(t->Text);
      for (const auto& child : n.Children()) add(*child);
    };
    add(*Form->RoomScene().FloorPlan);
    return texts;
  };
  const double width = Cab().dims[Dim::CabinetWidth];
  const std::string before = Form->Fraction1().LengthText(width);
  const std::string after = Form->Fraction1().LengthText(width + 1);
  const std::multiset<std::string> drawn = planTexts();
  ASSERT_GE(drawn.count(before), 1u) << "the plan gives no width " << before;

  AnswerWhole(static_cast<int>(width) + 1);
  byhand::ShowPage(Form->PageControl(), "ToolBarB");
  RunOut(Form->SessionTimer("ToolBarBClock"));
  QComboBox* dims = Form->Cabinet().DimsSort();
  byhand::Choose(dims, dims->findText(QStringLiteral("Cabinet Width")));
  ASSERT_EQ(Cab().dims[Dim::CabinetWidth], width + 1);
  byhand::ShowPage(Form->PageControl(), "ToolBarD");
  RunOut(Form->SessionTimer("ToolBarDClock"));
  RunOut(planClock);
  ASSERT_TRUE(Form->RoomScene().FloorPlan->Visible);
  const std::multiset<std::string> shown = planTexts();
  EXPECT_EQ(shown.count(after), drawn.count(after) + 1) << "the plan gives no width " << after;
  EXPECT_EQ(shown.count(before), drawn.count(before) - 1) << "the plan still gives the width " << before;
  auto project = std::make_unique<TProjectRecord>();
  ASSERT_TRUE(ReadProjectFile(Data / "Projects" / "Job.kpJ", *project));
  EXPECT_EQ(project->Dims[Dim::CabinetWidth][0], width + 1);
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// Both cabinets of the job set in the room, a material set for a part of
// every cabinet with Change Part In Project: the room's cabinets are built
// again from the project as it now holds them, as Change Project Grain
// builds them, not only the one in the editor.
TEST_F(RoomWindow, ChangePartInProjectBuildsTheRoomsCabinetsAgain) {
  ASSERT_NO_FATAL_FAILURE(OpenJobOfTwoOnThePositionPage());
  auto* list = Form->findChild<QComboBox*>("PositionList");
  auto* set = Form->findChild<QToolButton*>("SetCabinet");
  ASSERT_TRUE(list && set);
  for (int row : {0, 1}) {
    ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, row));
    byhand::Press(set);
  }
  ASSERT_EQ(Form->CabForm().Rooms().Cabinets(0), 2);
  auto* editor = Form->findChild<QComboBox*>(QStringLiteral("SelectionEditor"));
  auto* categories = Form->findChild<QComboBox*>(QStringLiteral("CabinetPartsSort"));
  auto* change = Form->findChild<QToolButton*>("ChangeProjectPart");
  ASSERT_TRUE(editor && categories && change);
  ASSERT_GT(editor->count(), 1);
  byhand::Choose(editor, 1);
  const int top = categories->findText(QStringLiteral("Cabinet Top"));
  ASSERT_GE(top, 0);
  byhand::Choose(categories, top);
  const std::string kind = Form->WoodForm().Controls.WoodKind;
  ASSERT_FALSE(kind.empty());

  QTimer* build = Form->SessionTimer("BuildRoomClock");
  RunOut(build);
  int built = 0;
  const auto counting = QObject::connect(build, &QTimer::timeout, [&built] { ++built; });
  const auto stopCounting = qScopeGuard([&counting] { QObject::disconnect(counting); });
  Boxes.Answers = {TBoxButton::Yes};  // set it in every cabinet of the project
  byhand::Reveal(change);
  byhand::Press(change);
  ASSERT_TRUE(Boxes.Answers.empty()) << LastMessage();
  RunLoadOut();
  // A build armed by the change starts within moments: a missing one fails in seconds.
  EXPECT_TRUE(test::WaitUntil([&] { return built > 0; }, 15000)) << "the room's cabinets are not built again";
  auto project = std::make_unique<TProjectRecord>();
  ASSERT_TRUE(ReadProjectFile(Data / "Projects" / "Job.kpJ", *project));
  for (int slot : {0, 1}) EXPECT_EQ(project->Mat[Category::CabinetTop][slot].Get(), kind) << slot;
  EXPECT_EQ(Form->CabForm().Rooms().Cabinets(0), 2);
}

// A1, a Base24, set with the Position page against each wall of a 4000 x
// 3000 mm room: the wall pressed in the room view, one end's button
// pressed (twice: it stays down), 300 typed with the keys into the From
// side box, Set; the room file keeps that end. Then the other end's button
// pressed and 600 typed: the room and the plan draw A1 600 from the end
// whose button is down, and the room file read back keeps that end. An
// island's rear and front buttons with its From front/back box
// alike, and the same in inches. A2 (on the right wall, from its right
// end) and A3 (an island off the left wall, from its left end and from the
// rear) chosen, then A1 again: the page draws A1's own distance with its
// end's button down, and the room marks A1's wall.
TEST_F(RoomWindow, ThePlanDrawsEachCabinetWhereThePositionPageSetItOnEveryWallFromEitherEnd) {
  namespace fs = std::filesystem;
  constexpr double kMm = 1 / 25.4;
  ASSERT_NO_FATAL_FAILURE(OpenJobWithRooms([](TRoomRecord& rooms) {
    rooms.Width[0] = 4000 * kMm;
    rooms.Depth[0] = 3000 * kMm;
    rooms.Height[0] = 96;
  }));
  ASSERT_EQ(Cab().dims[Dim::CabinetWidth], 24);
  ASSERT_EQ(Cab().dims[Dim::CabinetDepth], 24);
  Boxes.Answers = {TBoxButton::No};  // no new project: add to this one
  ASSERT_NO_FATAL_FAILURE(AddCabinetsToProject({"Right.k3D", "Mid.k3D"}));
  Boxes.Shown.clear();
  ShowRoomTab("ToolBarE");
  auto* list = Form->findChild<QComboBox*>("PositionList");
  auto* set = Form->findChild<QToolButton*>("SetCabinet");
  auto* island = Form->findChild<QToolButton*>("Island");
  auto* undo = Form->findChild<QToolButton*>("UndoSetCabinet");
  auto* plan = Form->findChild<QToolButton*>("FloorPlanCreator");
  QLineEdit *side = Box("PositionA"), *frontBack = Box("PositionB");
  ASSERT_TRUE(list && set && island && undo && plan && side && frontBack);
  auto button = [this](const char* name) { return Form->findChild<QToolButton*>(QString::fromUtf8(name)); };
  TRoomScene& room = Form->RoomScene();
  TCabForm& rooms = Form->CabForm();
  const fs::path roomFile = Data / "Projects" / "Job.krm";

  TQtFractionWindow lengthBox(&Boxes);
  SetDefaultFractionWindow(&lengthBox);
  const auto scriptAgain = qScopeGuard([this] { SetDefaultFractionWindow(&Input); });
  // `text` typed into the length box `box` opens, then Enter; in inches,
  // "No Fraction" pressed instead, as a whole number is given.
  auto typeInto = [&](QLineEdit* box, const char* text) {
    TFractionForm* form = lengthBox.Form();
    bool typed = false;
    QTimer act;
    QObject::connect(&act, &QTimer::timeout, [&] {
      if (QApplication::activeModalWidget() != form || !form->isVisible()) return;
      act.stop();
      byhand::Type(form->Edit1(), QString::fromUtf8(text));
      if (form->FractionAbort()->isEnabled()) byhand::Press(form->FractionAbort());
      else QTest::keyClick(form->Edit1(), Qt::Key_Return);
      typed = !form->isVisible();
      if (!typed) QTest::keyClick(form, Qt::Key_Escape);
    });
    act.start(0);
    byhand::Press(box);
    ASSERT_TRUE(typed) << "the length box did not take " << text;
  };
  const std::map<std::string, const scene::TSpaceText*> labels = {
      {"Front", room.FrontText}, {"Left", room.LeftText}, {"Rear", room.RearText}, {"Right", room.RightText}};
  // The wall pressed where the room view shows its name.
  auto pressWall = [&](const std::string& wall) {
    ASSERT_NO_FATAL_FAILURE(PressInView(labels.at(wall)));
    ASSERT_EQ(rooms.Placement.CurrentWall, wall);
  };
  // The wall the room marks: its name drawn in red, the others in white.
  auto marked = [&] {
    std::string red;
    for (const auto& [wall, label] : labels) {
      const std::string& image = label->Material.Texture.ImageName;
      if (image.size() >= 7 && image.compare(image.size() - 7, 7, "Red.jpg") == 0) red += wall;
    }
    return red;
  };
  // What the window draws of a control, inside its frame.
  auto drawn = [this](QWidget* w) { return test::DrawnPicture(*Form, *w, w->rect().adjusted(4, 4, -4, -4)); };
  // How far in from a wall of the room the nearest and farthest sides of a
  // box stand, in millimetres.
  const double halfWidth = 2000 * kMm, halfDepth = 1500 * kMm;
  auto inFrom = [&](const scene::TBox& b, const std::string& wall) -> std::pair<double, double> {
    if (wall == "Front") return {(b.Min.x + halfDepth) / kMm, (b.Max.x + halfDepth) / kMm};
    if (wall == "Rear") return {(halfDepth - b.Max.x) / kMm, (halfDepth - b.Min.x) / kMm};
    if (wall == "Left") return {(halfWidth - b.Max.z) / kMm, (halfWidth - b.Min.z) / kMm};
    return {(b.Min.z + halfWidth) / kMm, (b.Max.z + halfWidth) / kMm};
  };
  // The parts of `root` the view draws, in the frame of `frame`.
  auto partsIn = [](const scene::TNode& root, const scene::TNode& frame, const scene::TNode* skip) {
    scene::TBox box;
    const std::optional<scene::TAffine> to = frame.WorldMatrix().Inverse();
    if (!to) return box;
    std::function<void(const scene::TNode&)> add = [&](const scene::TNode& n) {
      if (!n.Visible || &n == skip) return;
      if (n.Kind() == scene::TNodeKind::Cube || n.Kind() == scene::TNodeKind::ExtrusionSolid)
        box.Add(n.BoundsIn(*to));
      for (const auto& child : n.Children()) add(*child);
    };
    add(root);
    return box;
  };

  // A2 on the right wall, 1000 mm from its right end.
  ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
  ASSERT_EQ(Form->Fraction1().UnitMode(), TUnitMode::Millimetres);
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 1));
  ASSERT_NO_FATAL_FAILURE(pressWall("Right"));
  byhand::Press(button("FromRight"));
  ASSERT_NO_FATAL_FAILURE(typeInto(side, "1000"));
  byhand::Press(set);
  ASSERT_EQ(rooms.Rooms().Cabinets(0), 1);
  // A3, an island off the left wall, 1000 mm from its left end and from the
  // rear wall.
  ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 2));
  ASSERT_NO_FATAL_FAILURE(pressWall("Left"));
  byhand::Press(island);
  byhand::Press(button("FromLeft"));
  ASSERT_NO_FATAL_FAILURE(typeInto(side, "1000"));
  byhand::Press(button("FromRear"));
  ASSERT_NO_FATAL_FAILURE(typeInto(frontBack, "1000"));
  byhand::Press(set);
  ASSERT_EQ(rooms.Rooms().Cabinets(0), 2);
  ASSERT_EQ(rooms.Rooms().Cab.Island[1][0], 1);
  // A3's ends as the page draws them down.
  const QImage a3Left = drawn(button("FromLeft")), a3Rear = drawn(button("FromRear"));

  struct TRow {
    TUnitMode Unit;
    const char* Wall;
    bool Island;
    const char *SetWith, *TypedWith;  // the end's button down at Set, and when typed
    const char* End;                  // the wall the typed distance runs from
  };
  const TRow rows[] = {
      {TUnitMode::Millimetres, "Front", false, "FromLeft", "FromRight", "Right"},
      {TUnitMode::Millimetres, "Front", false, "FromRight", "FromLeft", "Left"},
      {TUnitMode::Millimetres, "Left", false, "FromRight", "FromLeft", "Rear"},
      {TUnitMode::Millimetres, "Left", false, "FromLeft", "FromRight", "Front"},
      {TUnitMode::Millimetres, "Rear", false, "FromLeft", "FromRight", "Left"},
      {TUnitMode::Millimetres, "Rear", false, "FromRight", "FromLeft", "Right"},
      {TUnitMode::Millimetres, "Right", false, "FromLeft", "FromRight", "Rear"},
      {TUnitMode::Millimetres, "Right", false, "FromRight", "FromLeft", "Front"},
      {TUnitMode::Millimetres, "Front", true, "FromFront", "FromRear", "Rear"},
      {TUnitMode::Millimetres, "Right", true, "FromRear", "FromFront", "Right"},
      {TUnitMode::Fractions, "Front", false, "FromLeft", "FromRight", "Right"},
      {TUnitMode::Fractions, "Left", false, "FromRight", "FromLeft", "Rear"},
      {TUnitMode::Fractions, "Rear", true, "FromLeft", "FromRight", "Left"},
      {TUnitMode::Fractions, "Front", true, "FromRear", "FromFront", "Front"},
  };
  for (const TRow& row : rows) {
    const bool mm = row.Unit == TUnitMode::Millimetres;
    const char *first = mm ? "300" : "12", *typed = mm ? "600" : "24";
    const double typedMm = mm ? 600 : 24 / kMm;
    const bool across = std::string(row.TypedWith) == "FromFront" || std::string(row.TypedWith) == "FromRear";
    SCOPED_TRACE(std::string(row.Island ? "an island on the " : "a cabinet on the ") + row.Wall + " wall, " + typed +
                 (mm ? " mm" : " in.") + " typed with " + row.TypedWith + " down");
    if (Form->Fraction1().UnitMode() != row.Unit) {
      ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
      ASSERT_EQ(Form->Fraction1().UnitMode(), row.Unit);
    }
    // A1 taken out of the room, then set afresh.
    if (rooms.Rooms().Cabinets(0) == 3) {
      Boxes.Answers = {TBoxButton::Yes};
      byhand::Press(undo);
      ASSERT_EQ(rooms.Rooms().Cabinets(0), 2) << LastMessage();
    }
    ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 0));
    ASSERT_NO_FATAL_FAILURE(pressWall(row.Wall));
    if (row.Island) byhand::Press(island);
    ASSERT_EQ(island->isChecked(), row.Island);
    QToolButton* typedWith = button(row.TypedWith);
    // Pressed twice: the second press keeps it down.
    byhand::Press(button(row.SetWith));
    byhand::Press(button(row.SetWith));
    ASSERT_NO_FATAL_FAILURE(typeInto(across ? frontBack : side, first));
    byhand::Press(set);
    ASSERT_EQ(rooms.Rooms().Cabinets(0), 3) << LastMessage();
    auto back = std::make_unique<TRoomRecord>();
    ASSERT_TRUE(ReadRoomRecord(roomFile, *back));
    EXPECT_EQ(across ? back->Cab.FromFront[2][0] : back->Cab.FromLeft[2][0],
              std::string(row.SetWith) == "FromFront" || std::string(row.SetWith) == "FromLeft")
        << "set with " << row.SetWith << " down";
    const QImage up = drawn(typedWith);

    // The other end's button, then the distance typed.
    byhand::Press(typedWith);
    ASSERT_NO_FATAL_FAILURE(typeInto(across ? frontBack : side, typed));
    test::ShownStatusMessage(*Form, QStringLiteral("Moved the placed cabinet \"Left.k3D\" in the room."));
    const QImage down = drawn(typedWith), shownTyped = drawn(across ? frontBack : side), toggle = drawn(island);
    EXPECT_FALSE(down == up) << "the page draws " << row.TypedWith << " as it did before it was pressed";

    ASSERT_TRUE(ReadRoomRecord(roomFile, *back));
    EXPECT_EQ(back->Cab.Name[2][0].Get(), "Left.k3D");
    EXPECT_EQ(back->Cab.Wall[2][0].Get(), row.Wall);
    if (across) {
      EXPECT_EQ(back->Cab.FromFront[2][0], std::string(row.TypedWith) == "FromFront");
      EXPECT_NEAR(back->Cab.DistanceB[2][0], typedMm * kMm, 0.001);
    } else {
      EXPECT_EQ(back->Cab.FromLeft[2][0], std::string(row.TypedWith) == "FromLeft");
      EXPECT_NEAR(back->Cab.DistanceA[2][0], typedMm * kMm, 0.001);
    }
    // The room and the plan draw it that far from the end, its middle half
    // its width (or depth) further. The plan draws its bottom, a side's
    // thickness in from each side; the room draws the doors too, proud of
    // the face an island's front is measured to: there its back is where
    // it was put.
    auto expectDrawn = [&](const scene::TBox& box, const std::string& where) {
      ASSERT_FALSE(box.Empty()) << where;
      const auto [nearAt, farAt] = inFrom(box, row.End);
      const std::string says = where + " draws A1 from " + std::to_string(nearAt) + " to " + std::to_string(farAt) +
                               " mm from the " + row.End + " Wall";
      if (across && where == "the room") {
        const bool fromOwnWall = std::string(row.End) == row.Wall;
        EXPECT_NEAR(fromOwnWall ? nearAt : farAt, typedMm + (fromOwnWall ? 0 : 24 / kMm), 1) << says;
      } else {
        EXPECT_NEAR((nearAt + farAt) / 2, typedMm + 12 / kMm, 1) << says;
        EXPECT_GE(nearAt, typedMm - 0.01) << says;
        EXPECT_LE(farAt, typedMm + 24 / kMm + 0.01) << says;
      }
    };
    expectDrawn(partsIn(*room.CabinetSlots[2].Cabinet, *room.Room, room.CabinetSlots[2].Dims), "the room");

    // The plan, switched on from the Room page, draws it there too.
    byhand::ShowPage(Form->PageControl(), "ToolBarD");
    RunOut(Form->SessionTimer("ToolBarDClock"));
    byhand::Press(plan);
    RunOut(Form->findChild<QTimer*>("FloorPlanClock"));
    ASSERT_TRUE(room.FloorPlan->Visible);
    expectDrawn(partsIn(*room.FloorSlots[2].FL, *room.FloorPlan, nullptr), "the plan");
    byhand::Press(plan);
    RunOut(Form->findChild<QTimer*>("FloorPlanClock"));
    ASSERT_TRUE(room.Room->Visible);
    ShowRoomTab("ToolBarE");

    // A2 and A3 chosen, then A1 again: A1's own distance, end and wall.
    ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 1));
    EXPECT_EQ(marked(), "Right");
    EXPECT_FALSE(drawn(across ? frontBack : side) == shownTyped) << "A2 shows A1's distance";
    ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 2));
    EXPECT_EQ(marked(), "Left");
    EXPECT_TRUE(drawn(button("FromLeft")) == a3Left) << "A3 chosen shows FromLeft up";
    EXPECT_TRUE(drawn(button("FromRear")) == a3Rear) << "A3 chosen shows FromRear up";
    ASSERT_NO_FATAL_FAILURE(ChooseOnThePositionPage(list, 0));
    EXPECT_EQ(marked(), row.Wall);
    EXPECT_TRUE(drawn(across ? frontBack : side) == shownTyped) << "A1 chosen again shows another distance";
    EXPECT_TRUE(drawn(typedWith) == down) << "A1 chosen again shows " << row.TypedWith << " up";
    EXPECT_TRUE(drawn(island) == toggle) << "A1 chosen again shows the island toggle otherwise";
  }
  for (const auto& box : Boxes.Shown) EXPECT_EQ(box.Message, "Remove the last cabinet that was added to the room?");
  Shot("position-page-ends");
}

}  // namespace
}  // namespace trevona
