// The seven pages of the main window walked as a person walks them, on an
// Xvfb screen: each tab pressed with the mouse, the window left to settle, and
// the X screen read where the views are. The room shows on the Room,
// Position, Furnish and Options pages, only the cabinet on the Cabinet page,
// the small view shows its cabinet or furnishing whole and follows its list,
// and nothing lies over the room.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GlApp.h"
#include "GlWindow.h"
#include "ScreenLook.h"
#include "cabinet/CabinetSession.h"
#include "dialogs/FileDialogs.h"
#include "cabinet/Fraction.h"
#include "dialogs/XiDialog.h"
#include "model/CabinetScene.h"
#include "platform/qt/GLViewer.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectSession.h"
#include "room/CabForm.h"
#include "room/RoomScene.h"
#include "ui/MainForm.h"
#include "view3d/View3D.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;
using namespace test;

// The pages in an order that has the walk press the Room tab first and
// reach the Cabinet page soon after the Furnish page; the walk below starts
// on the Setup page and presses every ordered pair of them once.
const char* const kPages[] = {"ToolBarA", "ToolBarD", "ToolBarF", "ToolBarB", "ToolBarE", "ToolBarC", "ToolBarG"};
const char* const kCaptions[] = {"Setup", "Room", "Furnish", "Cabinet", "Position", "Project", "Options"};
const int kWalk[] = {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 2,
                     3, 2, 4, 2, 5, 2, 6, 3, 4, 3, 5, 3, 6, 4, 5, 4, 6, 5, 6, 0};

bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 24;
}

// The box around everything on the picture that is not the background.
TScreenBox Silhouette(const QImage& image, QRgb background) {
  TScreenBox s;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (!Near(image.pixel(x, y), background)) s.Add(x, y);
  return s;
}

int CountIn(const QImage& image, const TScreenBox& b, bool (*what)(QRgb)) {
  int n = 0;
  for (int y = std::max(0, int(b.Top)); y < std::min(image.height(), int(b.Bottom)); ++y)
    for (int x = std::max(0, int(b.Left)); x < std::min(image.width(), int(b.Right)); ++x) n += what(image.pixel(x, y));
  return n;
}

class PageWalk : public GlWindow {
 protected:
  PageWalk() : GlWindow("trevona-page-walk-") { SkipShownTab = true; }  // a person presses no tab to stay
  void SetUp() override {
    MakeWindow();
    Form->move(0, 0);
    const TViewMark start{};
    ASSERT_NO_FATAL_FAILURE(ShowAndStart());  // at the window's own opening size
    Main = Form->GLSceneViewer1();
    Small = Form->GLSceneViewer2();
    ASSERT_TRUE(Settle(start, false));
    Opening = Form->size();
  }

  bool Settle(TViewMark since, bool smallRedraws) {
    return SettleLikeAPerson(*Form, *Main, *Small, since, smallRedraws);
  }
  // The Setup and Project pages keep the view as it was; every other page
  // sets it up anew.
  void AfterTab(const char* name, TViewMark before) override {
    const std::string page = name;
    const bool sameView = page == "ToolBarA" || page == "ToolBarC";
    ASSERT_TRUE(Settle({sameView ? before.Main - 1 : before.Main, before.Small}, page == "ToolBarE" || page == "ToolBarF"))
        << name << ": the window does not settle";
  }
  void AfterClick(TViewMark before) override {
    SettleLikeAPerson(*Form, *Main, *Small, {before.Main - 1, 0}, false);
  }
  // A row of the Position page's list chosen with the mouse; the small view
  // shows the newly loaded cabinet.
  void ChooseCabinet(int row) {
    auto* list = Form->findChild<QComboBox*>("PositionList");
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), row);
    const TViewMark before = MarkViews(*Main, *Small);
    const bool change = list->currentIndex() != row;
    byhand::Choose(list, row);
    ASSERT_EQ(list->currentIndex(), row);
    ASSERT_TRUE(Settle({before.Main - 1, before.Small}, change)) << "row " << row << ": the small view is not drawn again";
  }
  // A kind of the Furnish page's list chosen with the arrow keys.
  void ChooseFurnishing(const char* kind) {
    auto* kinds = Form->findChild<QComboBox*>("FurnishItem");
    ASSERT_NE(kinds, nullptr);
    kinds->setFocus();
    const TViewMark before = MarkViews(*Main, *Small);
    for (int i = 0; i < kinds->count() && kinds->currentText() != kind; ++i)
      QTest::keyClick(kinds, kinds->currentIndex() < kinds->findText(kind) ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(kinds->currentText(), QString::fromUtf8(kind));
    ASSERT_TRUE(Settle({before.Main - 1, before.Small}, true)) << kind << ": the small view is not drawn again";
  }
  // Two cabinets set along the front wall and a fridge beside them, all
  // with the mouse.
  void MakeProject() {
    ASSERT_NO_FATAL_FAILURE(AddCabinet("Sink.k3D", 30));
    ASSERT_NO_FATAL_FAILURE(AddCabinet("Wide.k3D", 48));
    Boxes.Shown.clear();  // the question whether to add to the project
    ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
    for (int row : {0, 1}) {
      ASSERT_NO_FATAL_FAILURE(ChooseCabinet(row));
      Answer(row * 30);
      ASSERT_NO_FATAL_FAILURE(Click("PositionA"));
      ASSERT_NO_FATAL_FAILURE(Click("SetCabinet"));
    }
    ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarF"));
    ASSERT_NO_FATAL_FAILURE(ChooseFurnishing("Fridge"));
    Answer(90);
    ASSERT_NO_FATAL_FAILURE(Click("FPositionA"));
    ASSERT_NO_FATAL_FAILURE(Click("SetItem"));
    ASSERT_EQ(Form->CabForm().Rooms().Cabinets(0), 2);
    ASSERT_EQ(Form->CabForm().Rooms().Furnishings(0), 1);
    ASSERT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.back().Message;
  }

  // Nothing of the window lies over the main view.
  void ExpectNothingOverTheRoom(const std::string& where) {
    const QRect view(Main->mapToGlobal(QPoint(0, 0)), Main->size());
    for (QWidget* w : Form->findChildren<QWidget*>()) {
      if (w == Main || !w->isVisible() || w->isAncestorOf(Main) || w->isWindow()) continue;
      const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
      EXPECT_FALSE(r.intersects(view)) << where << ": " << w->objectName().toStdString() << " lies over the view";
    }
  }
  // The room fills the main view: most of it is not the background.
  void ExpectRoom(const QImage& screen, const std::string& where) {
    EXPECT_TRUE(Form->RoomScene().Room->IsShown()) << where;
    int room = 0;
    const QRgb background = Main->Background().rgb();
    for (int y = 0; y < screen.height(); y += 2)
      for (int x = 0; x < screen.width(); x += 2) room += !Near(screen.pixel(x, y), background);
    EXPECT_GT(room, screen.width() * screen.height() / 4 / 2) << where << ": the room is not on the screen";
  }
  // What is drawn is the shown object whole, inside the view and nothing
  // beyond the object's box on the screen (`margin` pixels of slack); a
  // `boxy` object (a cabinet, a fridge) spans its box, and at least
  // `woodShare` of the box shows wood.
  void ExpectOnly(const QImage& screen, TGLViewer& viewer, const scene::TNode& object, bool texts, bool boxy,
                  int margin, double woodShare, const std::string& where) {
    const int w = screen.width(), h = screen.height();
    const TScreenBox box = Project(viewer.ViewCamera(), ShownBox(object, texts), w, h);
    const TScreenBox drawn = Silhouette(screen, viewer.Background().rgb());
    ASSERT_FALSE(drawn.Empty()) << where << ": nothing drawn";
    const std::string seen = ": drawn " + std::to_string(int(drawn.Left)) + "," + std::to_string(int(drawn.Top)) + " " +
                             std::to_string(int(drawn.Right)) + "," + std::to_string(int(drawn.Bottom)) +
                             ", the object at " + std::to_string(int(box.Left)) + "," + std::to_string(int(box.Top)) +
                             " " + std::to_string(int(box.Right)) + "," + std::to_string(int(box.Bottom)) + " in " +
                             std::to_string(w) + "x" + std::to_string(h);
    EXPECT_TRUE(drawn.Left > 0 && drawn.Top > 0 && drawn.Right < w - 1 && drawn.Bottom < h - 1)
        << where << seen << ": not whole in the view";
    EXPECT_TRUE(drawn.Left >= box.Left - margin && drawn.Right <= box.Right + margin &&
                drawn.Top >= box.Top - margin && drawn.Bottom <= box.Bottom + margin)
        << where << seen << ": something else is drawn";
    if (boxy) {
      EXPECT_TRUE(box.Inside(w, h) && drawn.Width() >= 0.8 * box.Width() && drawn.Height() >= 0.8 * box.Height())
          << where << seen << ": the object is not what is drawn";
    }
    EXPECT_GE(CountIn(screen, box, IsWood), woodShare * box.Width() * box.Height()) << where << seen;
  }

  // What the screen must show on the page just pressed.
  void CheckPage(int page, const std::string& run, bool save) {
    const std::string where = run + " " + kCaptions[page];
    const std::string name = kPages[page];
    ExpectNothingOverTheRoom(where);
    EXPECT_EQ(Form->size(), Opening) << where << ": the window changed its size";
    const QImage screen = ScreenOf(*Main);
    if (save) {
      const QPoint at = Form->mapToGlobal(QPoint(0, 0));
      QGuiApplication::primaryScreen()
          ->grabWindow(0, at.x(), at.y(), Form->width(), Form->height())
          .save(QString::fromStdString((fs::path(TREVONA_TEST_OUTPUT) / ("walk_" + run + "_" + kCaptions[page] + ".png")).string()));
    }
    const bool smallPage = name == "ToolBarE" || name == "ToolBarF";
    EXPECT_EQ(Small->isVisible(), smallPage) << where;
    TRoomScene& room = Form->RoomScene();
    const TCabinetScene& cab = Form->View3D().Cab;
    if (name == "ToolBarB") {
      EXPECT_FALSE(room.Room->IsShown()) << where;
      EXPECT_FALSE(room.FloorPlan->IsShown()) << where;
      EXPECT_FALSE(room.FurnishMonitor->IsShown()) << where;
      ExpectOnly(screen, *Main, *cab.Cabinet, true, true, 6, 0.15, where);
    } else if (name == "ToolBarD" || name == "ToolBarG" || smallPage) {
      ExpectRoom(screen, where);
    }
    if (name == "ToolBarE") {
      EXPECT_TRUE(cab.Cabinet->IsShown()) << where;
      ExpectOnly(ScreenOf(*Small), *Small, *cab.Cabinet, true, true, 3, 0.3, where + " small view");
    } else if (name == "ToolBarF") {
      EXPECT_FALSE(cab.Cabinet->IsShown()) << where;
      const scene::TNode* kind = room.FurnishMonitor->Master();
      ExpectOnly(ScreenOf(*Small), *Small, *room.FurnishMonitor, false, kind == room.Models.Fridge, 3, 0,
                 where + " small view");
    }
  }
  void Walk(const std::string& run) {
    std::map<int, bool> seen;
    for (int page : kWalk) {
      ASSERT_NO_FATAL_FAILURE(ClickTab(kPages[page])) << run;
      ASSERT_NO_FATAL_FAILURE(CheckPage(page, run, !seen[page]));
      seen[page] = true;
    }
  }

  TGLViewer* Main = nullptr;
  TGLViewer* Small = nullptr;
  QSize Opening;
};

// Every ordered pair of pages, from a fresh start and with a project of two
// cabinets and a fridge in the kitchen: two cases, each within its own time
// limit on a machine whose every core is busy.
TEST_F(PageWalk, EveryPageShowsWhatItIsFor) { ASSERT_NO_FATAL_FAILURE(Walk("fresh")); }

TEST_F(PageWalk, EveryPageShowsWhatItIsForWithAProject) {
  ASSERT_NO_FATAL_FAILURE(MakeProject());
  ASSERT_NO_FATAL_FAILURE(Walk("project"));
}

// A page that leaves the view as it was has the view painted again (the
// window lays out anew), but the picture is kept, not drawn once more: in
// software a room costs seconds on a busy machine. The screen shows the same
// picture as before the press.
TEST_F(PageWalk, APageThatKeepsTheViewKeepsItsPictureUndrawn) {
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarD"));  // the room: the dearest picture
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarA"));
  for (const char* page : {"ToolBarC", "ToolBarA", "ToolBarC", "ToolBarA"}) {
    const QImage before = ScreenOf(*Main);
    const std::size_t frames = Main->FrameCount(), renders = Main->RenderCount();
    ASSERT_NO_FATAL_FAILURE(ClickTab(page));
    EXPECT_GT(Main->FrameCount(), frames) << page << ": the view was not painted again";
    EXPECT_EQ(Main->RenderCount(), renders) << page << ": the unchanged room was drawn again";
    EXPECT_TRUE(ScreenOf(*Main) == before) << page << ": the screen shows another picture";
  }
  // A change is drawn: the room from the Room page's own eye.
  const std::size_t renders = Main->RenderCount();
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarB"));
  EXPECT_GT(Main->RenderCount(), renders) << "the cabinet page shows the cabinet: a new picture";
}

// A press paints the view for the page's own set-up and for what the page
// shows after it, never for the page half set up in between (the Cabinet
// page's view still looking into the room): a painting of the room costs
// seconds in software on a busy machine. Each page pressed from the Setup
// page.
TEST_F(PageWalk, APagePressPaintsTheViewOnlyForWhatThePageShows) {
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarD"));
  const std::map<std::string, std::size_t> most = {{"ToolBarD", 2}, {"ToolBarF", 2}, {"ToolBarB", 2},
                                                  {"ToolBarE", 2}, {"ToolBarC", 1}, {"ToolBarG", 2}};
  for (const auto& [page, paintings] : most) {
    ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarA"));
    const std::size_t frames = Main->FrameCount();
    ASSERT_NO_FATAL_FAILURE(ClickTab(page.c_str()));
    EXPECT_LE(Main->FrameCount() - frames, paintings) << page << ": the view was painted more often than the page shows";
  }
}

// The small view draws what its list chose, at once: the cabinet chosen on
// the Position page, the kind chosen on the Furnish page. A cabinet there
// stands too small for its dimensions' letters to read: they are not
// drawn, and the cabinet alone fills what is drawn.
TEST_F(PageWalk, TheSmallViewFollowsItsList) {
  ASSERT_NO_FATAL_FAILURE(AddCabinet("Narrow.k3D", 15));
  ASSERT_NO_FATAL_FAILURE(AddCabinet("Wide.k3D", 48));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
  const TCabinetScene& cab = Form->View3D().Cab;
  for (int row : {1, 0, 1}) {
    ASSERT_NO_FATAL_FAILURE(ChooseCabinet(row));
    ExpectOnly(ScreenOf(*Small), *Small, *cab.Cabinet, false, true, 3, 0.3, "row " + std::to_string(row));
  }
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarF"));
  TRoomScene& room = Form->RoomScene();
  for (const char* kind : {"Fridge", "Range", "Table"}) {
    ASSERT_NO_FATAL_FAILURE(ChooseFurnishing(kind));
    ExpectOnly(ScreenOf(*Small), *Small, *room.FurnishMonitor, false, std::string(kind) != "Table", 3, 0, kind);
  }
}

}  // namespace
}  // namespace trevona
