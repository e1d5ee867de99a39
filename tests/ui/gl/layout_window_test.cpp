// On a 1280 x 1024 Xvfb screen: the nesting window shows a whole
// 48 x 96 sheet with its outline, and the Room, Position and Furnish pages
// with their captions. Each picture is saved beside the tests to be looked at.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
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
#include <unistd.h>

#include "GlApp.h"
#include "cnc/DXF.h"
#include "cnc/qt/NestForm.h"
#include "dialogs/XiDialog.h"
#include "platform/NumberText.h"
#include "platform/Printer.h"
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

  // The screen's room: larger than the label format's 8 pixels an inch.
  const QRect area = form.screen()->availableGeometry();
  EXPECT_GT(1.0 / form.DrawScale(), 8.0);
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

}  // namespace
}  // namespace trevona
