// On a 1280 x 1024 Xvfb screen: the nesting window shows a whole
// 48 x 96 sheet with its outline, the Room, Position and Furnish pages
// with their captions, and every page of the window at its smallest size
// shows every control whole and free to click. Each picture is saved beside
// the tests to be looked at.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "GlApp.h"
#include "GlWindow.h"
#include "ScreenLook.h"
#include "cnc/DXF.h"
#include "cnc/qt/NestForm.h"
#include "dialogs/XiDialog.h"
#include "platform/NumberText.h"
#include "platform/Printer.h"
#include "platform/qt/GLViewer.h"
#include "ui/MainForm.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;
using test::App;
using test::WaitUntil;

fs::path Output(const char* name) { return fs::path(TREVONA_TEST_OUTPUT) / name; }

class TOkBoxes : public IMessagePresenter {
 public:
  TBoxButton ShowBox(const TMessageBoxLayout&) override { return TBoxButton::Ok; }
  void ShowStandardMessage(const std::string&) override {}
};

// A sheet of 48 x 96 nested from a few parts, shown in the nesting window:
// the sheet's edge is drawn in black, whole, inside the window.
TEST(LayoutWindow, NestingWindowShowsTheWholeSheetWithItsOutline) {
  App();
  const fs::path root = fs::temp_directory_path() / ("trevona_nest_layout_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Data");
  std::ofstream(root / "Data" / "LableFormat.txt", std::ios::binary)
      << "Columns,150,2700\r\nTop,150\r\nGap,40\r\nSpacing,70\r\nTextOffset,20\r\nScreenScale,8\r\nPrintScale,50\r\n";
  TDXF dxf;
  TWoodDims part;
  dxf.FilePath = root / "Data";
  dxf.WoodDims = &part;
  dxf.Enable = true;
  dxf.DXFName = "Base1.k3D";
  dxf.DXFOut = "Birch ply-0.75";
  for (int i = 0; i < 3; ++i) {
    const double width = 20, length = 30;
    part = {width, length, 0.75, "Birch ply-3/4", 0};
    ASSERT_TRUE(dxf.OpenPartFile("Part" + std::to_string(i), "Part"));
    dxf.WriteSection("ENTITIES");
    dxf.WritePolyline("CutOut", "0", "0", "0", "-0.75");
    for (auto [x, y] : {std::pair{0.0, 0.0}, {length, 0.0}, {length, width}, {0.0, width}})
      dxf.WriteVertex("CutOut", FloatText(x), FloatText(y), "0");
    dxf.WriteSeqEnd("CutOut");
    dxf.WriteEndSec();
    dxf.WriteEof();
  }
  ASSERT_TRUE(dxf.NestSheets());
  ASSERT_EQ(dxf.NestedFiles.size(), 1u);
  TRecordingPrinter printer;
  TNestForm form(dxf, printer, root / "Data");
  ASSERT_TRUE(form.ReadLabelFormat());
  form.ShowNest();
  ASSERT_TRUE(WaitUntil([&] { return form.isVisible(); }));
  EXPECT_EQ(form.WidthValue()->text(), "48");
  EXPECT_EQ(form.LengthValue()->text(), "96");

  // The label format's 8 pixels an inch: the screen has room for the sheet at it.
  const QRect area = form.screen()->availableGeometry();
  EXPECT_NEAR(1.0 / form.DrawScale(), 8.0, 1e-9);
  EXPECT_LE(form.frameGeometry().width(), area.width());
  EXPECT_LE(form.frameGeometry().height(), area.height());
  const QRect outline = form.SheetOutline();
  EXPECT_TRUE(form.rect().contains(outline));
  EXPECT_GE(outline.width(), form.width() - 11);  // the sheet fills the window's length

  const QImage shot = form.grab().toImage();
  shot.save(QString::fromStdString(Output("nesting_window.png").string()));
  auto black = [&](int x, int y) { return (shot.pixel(x, y) & 0xFFFFFF) == 0; };
  // Every fourth pixel along the four edges is black: the sheet's outline.
  int edges = 0, missing = 0;
  for (int x = outline.left(); x <= outline.right(); x += 4)
    for (int y : {outline.top(), outline.bottom()}) ++edges, missing += !black(x, y);
  for (int y = outline.top(); y <= outline.bottom(); y += 4)
    for (int x : {outline.left(), outline.right()}) ++edges, missing += !black(x, y);
  EXPECT_EQ(missing, 0) << "of " << edges;
  // Inside and outside the edge the window is not black.
  EXPECT_FALSE(black(outline.left() + 2, outline.top() + 2));
  EXPECT_FALSE(black(outline.right() + 3, outline.bottom() - 2));
  form.close();
  fs::remove_all(root);
}

// The Room, Position and Furnish pages at the window's opening size, saved
// for a look.
TEST(LayoutWindow, RoomPositionAndFurnishPagesAreShot) {
  App();
  const test::TDataCopy data("trevona_pages_layout-");
  {
    TOkBoxes boxes;
    auto form = std::make_unique<TMainForm>();
    SetDefaultMessagePresenter(&boxes);
    form->show();
    ASSERT_TRUE(form->StartUp());
    SetDefaultMessagePresenter(&boxes);
    QTabBar* tabs = form->PageControl()->tabBar();
    for (auto [index, file] : {std::pair{3, "room_tab.png"}, {4, "position_tab.png"}, {5, "furnish_tab.png"}}) {
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
      ASSERT_TRUE(WaitUntil([&] { return form->PageControl()->currentIndex() == index; }));
      for (int i = 0; i < 10; ++i) App().processEvents();
      const QImage shot = form->grab().toImage();
      ASSERT_FALSE(shot.isNull());
      EXPECT_TRUE(shot.save(QString::fromStdString(Output(file).string())));
    }
    form.reset();
    SetDefaultMessagePresenter(nullptr);
  }
}

// A wheel turn over `widget`, delivered as the window system delivers one.
void Wheel(QWidget* widget, int notches) {
  const QPointF at = QPointF(widget->rect().center());
  QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  QApplication::instance()->notify(widget, &wheel);
}

// The Set page at the window's opening size shows every control whole,
// "Change Part In Project" inside the page; the wheel over the Waste list
// leaves the list alone until the list has the focus.
TEST(LayoutWindow, SetPageShowsItsControlsAndTheWheelLeavesTheListsAlone) {
  App();
  const test::TDataCopy data("trevona_set_layout-");
  TOkBoxes boxes;
  auto form = std::make_unique<TMainForm>();
  SetDefaultMessagePresenter(&boxes);
  form->show();
  ASSERT_TRUE(form->StartUp());
  SetDefaultMessagePresenter(&boxes);
  QTabBar* tabs = form->PageControl()->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  auto* pages = form->findChild<QTabWidget*>(QStringLiteral("MillingPartsSet"));
  ASSERT_TRUE(pages);
  const int setIndex = pages->indexOf(pages->findChild<QWidget*>(QStringLiteral("SetSettings")));
  ASSERT_GE(setIndex, 0);
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(setIndex).center());
  ASSERT_TRUE(WaitUntil([&] { return pages->currentIndex() == setIndex; }));
  for (int i = 0; i < 10; ++i) App().processEvents();
  const QImage shot = form->grab().toImage();
  EXPECT_TRUE(shot.save(QString::fromStdString(Output("set_page.png").string())));

  auto* area = pages->widget(setIndex)->findChild<QScrollArea*>();
  ASSERT_TRUE(area);
  QWidget* viewport = area->viewport();
  QWidget* change = form->findChild<QWidget*>(QStringLiteral("ChangeProjectPart"));
  ASSERT_TRUE(change);
  EXPECT_TRUE(area->widget()->isAncestorOf(change));
  for (QWidget* control : area->widget()->findChildren<QWidget*>()) {
    if (!control->isVisible() || control->parentWidget() != area->widget()) continue;
    const QRect at(control->mapTo(viewport, QPoint(0, 0)), control->size());
    EXPECT_TRUE(viewport->rect().contains(at))
        << control->objectName().toStdString() << " at " << at.y() << ".." << at.bottom() << " in a page "
        << viewport->height() << " high";
  }

  auto* waste = form->findChild<QComboBox*>(QStringLiteral("Waste"));
  ASSERT_TRUE(waste);
  const int before = waste->currentIndex();
  Wheel(waste, 2);
  EXPECT_EQ(waste->currentIndex(), before);
  EXPECT_FALSE(waste->hasFocus());
  // Once chosen by a click (its list opens and is closed with Escape), the
  // list turns with the wheel.
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTest::mouseClick(waste, Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return waste->view()->isVisible(); }));
  QTest::keyClick(waste->view(), Qt::Key_Escape);
  ASSERT_TRUE(WaitUntil([&] { return !waste->view()->isVisible(); }));
  ASSERT_TRUE(waste->hasFocus());
  Wheel(waste, 1);
  EXPECT_NE(waste->currentIndex(), before);
  form.reset();
  SetDefaultMessagePresenter(nullptr);
}

// The window made as small as it goes, and every page, and every page of a
// page, shown by a click on its tab: every control a person reads or
// clicks lies whole in the side panel, scrolled to with the panel's scroll
// bar where the page is taller than the panel, and nothing else lies over
// any part of it. The smallest window, frame and all, leaves a 1024 x 768
// screen room for its task bar.
class SmallWindow : public test::GlWindow {
 protected:
  SmallWindow() : GlWindow("trevona-small-window-") { SkipShownTab = true; }
  void AfterTab(const char*, test::TViewMark before) override { Settle({before.Main - 1, 0}); }
  void AfterClick(test::TViewMark before) override { Settle({before.Main - 1, 0}); }
  // No step pending and the views' last drawings on the screen; a drawing
  // of the main view after `since`.
  void Settle(test::TViewMark since) {
    ASSERT_TRUE(test::SettleLikeAPerson(*Form, *Form->GLSceneViewer1(), *Form->GLSceneViewer2(), since, false));
  }

  // What a person reads or clicks, and the small view: a control's own
  // parts (a list's scroll bars, a box's edit) go with it.
  static bool IsControl(QWidget* w) {
    if (qobject_cast<TGLViewer*>(w)) return true;
    if (auto* bar = qobject_cast<QScrollBar*>(w))  // a panel's own scroll bar is not on the page
      return !bar->parentWidget()->objectName().startsWith(QLatin1String("qt_scrollarea_"));
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QLabel*>(w) ||
           qobject_cast<QTabBar*>(w) || qobject_cast<QProgressBar*>(w) || qobject_cast<QAbstractSlider*>(w);
  }
  static void Controls(QWidget* in, std::vector<QWidget*>& out) {
    for (QWidget* w : in->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!w->isVisible() || w->isWindow()) continue;
      if (IsControl(w))
        out.push_back(w);
      else
        Controls(w, out);
    }
  }
  // The panel's scroll bar turned with the wheel, a notch at a time, until
  // `w` stands whole in the panel or the bar goes no further.
  static void ScrollTo(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
      auto* area = qobject_cast<QScrollArea*>(p);
      if (!area || !area->widget() || !area->widget()->isAncestorOf(w)) continue;
      QScrollBar* bar = area->verticalScrollBar();
      for (int turns = 0; turns < 200 && bar->isVisible(); ++turns) {
        const QRect at(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        const int notch = at.top() < 0 ? -1 : at.bottom() >= area->viewport()->height() ? 1 : 0;
        const int before = bar->value();
        if (notch == 0) break;
        Wheel(bar, notch);
        App().processEvents();
        if (bar->value() == before) break;
      }
    }
  }
  // `w` lies whole inside every widget it stands in, and at each of its
  // corners, the middles of its edges and its centre, the window finds it
  // (or a part of it) under the mouse.
  void ExpectWholeAndFree(QWidget* w, const std::string& where) {
    ScrollTo(w);
    const QRect at(w->mapTo(Form.get(), QPoint(0, 0)), w->size());
    QRect room = Form->rect();
    for (QWidget* p = w->parentWidget(); p != Form.get(); p = p->parentWidget())
      room &= QRect(p->mapTo(Form.get(), QPoint(0, 0)), p->size());
    const std::string name = where + " " + w->metaObject()->className() + " " + w->objectName().toStdString() + " \"" +
                             (qobject_cast<QAbstractButton*>(w)  ? static_cast<QAbstractButton*>(w)->text()
                              : qobject_cast<QLabel*>(w) ? static_cast<QLabel*>(w)->text()
                                                         : QString())
                                 .toStdString() +
                             "\"";
    EXPECT_TRUE(room.contains(at)) << name << " at " << at.x() << "," << at.y() << " " << at.width() << "x"
                                   << at.height() << " is cut: the panel shows " << room.x() << "," << room.y() << " "
                                   << room.width() << "x" << room.height();
    for (int fx : {0, 1, 2})
      for (int fy : {0, 1, 2}) {
        const QPoint point(at.x() + (at.width() - 1) * fx / 2, at.y() + (at.height() - 1) * fy / 2);
        if (!room.contains(point)) continue;
        QWidget* found = Form->childAt(point);
        EXPECT_TRUE(found == w || w->isAncestorOf(found))
            << name << ": at " << point.x() << "," << point.y() << " lies "
            << (found ? found->metaObject()->className() + std::string(" ") + found->objectName().toStdString()
                      : std::string("nothing"));
      }
  }
  // The page shown and each page of its own pages, each by a click on its
  // tab, checked.
  void CheckPage(QWidget* page, const std::string& where) {
    std::vector<QWidget*> controls;
    if (IsControl(page))  // a page that is one list
      controls.push_back(page);
    else
      Controls(page, controls);
    for (QWidget* w : controls) ExpectWholeAndFree(w, where);
    for (QWidget* w : controls) {
      auto* tabs = qobject_cast<QTabBar*>(w);
      auto* pages = tabs ? qobject_cast<QTabWidget*>(tabs->parentWidget()) : nullptr;
      if (!pages) continue;
      for (int i = 0; i < pages->count(); ++i) {
        if (i == pages->currentIndex()) continue;
        ScrollTo(tabs);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        ASSERT_EQ(pages->currentIndex(), i) << where;
        const test::TViewMark now = test::MarkViews(*Form->GLSceneViewer1(), *Form->GLSceneViewer2());
        ASSERT_NO_FATAL_FAILURE(Settle({now.Main - 1, 0}));
        ASSERT_NO_FATAL_FAILURE(CheckPage(pages->widget(i), where + "/" + tabs->tabText(i).toStdString()));
      }
    }
  }
};

TEST_F(SmallWindow, EveryControlOfEveryPageIsWholeAndFreeToClick) {
  MakeWindow();
  Form->move(0, 0);
  ASSERT_NO_FATAL_FAILURE(ShowAndStart());
  ASSERT_NO_FATAL_FAILURE(Settle({}));
  Form->resize(1, 1);  // as small as the window lets itself be made
  ASSERT_TRUE(WaitUntil([&] { return Form->size() == Form->minimumSize(); }));
  ASSERT_NO_FATAL_FAILURE(Settle({}));
  const QSize least = Form->size();
  EXPECT_LE(Form->frameGeometry().width(), 1024) << "the smallest window is " << least.width() << "x" << least.height();
  EXPECT_LE(Form->frameGeometry().height(), 768 - 40) << "the smallest window is " << least.width() << "x"
                                                      << least.height();
  QTabWidget* pages = Form->PageControl();
  for (int i = 0; i < pages->count(); ++i) {
    const QString name = pages->widget(i)->objectName();
    ASSERT_NO_FATAL_FAILURE(ClickTab(name.toUtf8().constData()));
    if (name == QLatin1String("ToolBarE") || name == QLatin1String("ToolBarF")) {
      ASSERT_TRUE(Form->GLSceneViewer2()->isVisible()) << name.toStdString() << ": no preview";
    }
    EXPECT_EQ(Form->size(), least) << name.toStdString();
    const QPoint at = Form->mapToGlobal(QPoint(0, 0));
    QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), Form->width(), Form->height())
        .save(QString::fromStdString(Output(("smallest_" + name + ".png").toStdString().c_str()).string()));
    ASSERT_NO_FATAL_FAILURE(CheckPage(pages->widget(i), pages->tabText(i).trimmed().toStdString()));
    QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), Form->width(), Form->height())
        .save(QString::fromStdString(Output(("smallest_" + name + "_scrolled.png").toStdString().c_str()).string()));
  }
  ExpectWholeAndFree(pages->tabBar(), "the tabs");
}

}  // namespace
}  // namespace trevona
