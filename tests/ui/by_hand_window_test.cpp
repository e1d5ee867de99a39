// The main window as a person meets it: keys after a page change, a close
// from the window manager with a command queued behind it, and a start whose
// skin scheme cannot be read.
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QMenuBar>
#include <QTabWidget>

#include "PagesWindow.h"
#include "cabinet/DesktopRecord.h"
#include "skin/SkinScheme.h"
#include "cutlist/Cut.h"
#include "platform/Files.h"
#include "platform/qt/GLViewer.h"
#include "ui/CabinetPage.h"

namespace trevona {
namespace {

using ByHandWindow = PagesWindow;

// Where the keyboard goes: the focused control, or the window's own focus
// child while the window is not the active one.
QWidget* KeyTarget(QWidget* window) {
  if (QWidget* w = QApplication::focusWidget()) return w;
  if (QWidget* w = window->focusWidget()) return w;
  return window;
}

TEST_F(ByHandWindow, KeysAfterAPageChangeReachOnlyTheShownPage) {
  Form->activateWindow();
  QComboBox* dims = Form->Cabinet().DimsSort();
  // The dimension list is given the focus while its page is not shown, as
  // a pick or a load does.
  Form->Session().SelectDimension(0);
  const std::string before = Form->Session().Controls.DimsSortText;
  const std::size_t inputs = Input.Captions.size();
  for (const char* page : {"ToolBarE", "ToolBarF", "ToolBarD", "ToolBarC", "ToolBarA"}) {
    SCOPED_TRACE(page);
    byhand::ShowPage(Form->PageControl(), page);
    QWidget* shown = Form->PageControl()->currentWidget();
    ASSERT_EQ(shown->objectName(), QLatin1String(page));
    QWidget* target = KeyTarget(Form.get());
    EXPECT_TRUE(target == shown || shown->isAncestorOf(target)) << target->objectName().toStdString();
    for (Qt::Key key : {Qt::Key_Home, Qt::Key_End, Qt::Key_Down, Qt::Key_PageUp})
      QTest::keyClick(KeyTarget(Form.get()), key);
    EXPECT_EQ(Form->Session().Controls.DimsSortText, before);
    EXPECT_EQ(dims->currentText().toStdString(), before);
    EXPECT_EQ(Input.Captions.size(), inputs);
  }
  // Wherever the focus is left, a key sent to a control of a hidden page is
  // not taken.
  QTest::keyClick(dims, Qt::Key_End);
  EXPECT_EQ(dims->currentText().toStdString(), before);
  EXPECT_EQ(Input.Captions.size(), inputs);
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

TEST_F(ByHandWindow, AnAcceptedCloseRunsNoQueuedCommandAndEndsTheProgram) {
  struct : IReportViewer {
    int Shown = 0;
    void ShowModal(const TCutViewerContent&) override { ++Shown; }
  } viewer;
  Form->Cut1().Viewer = &viewer;
  // The window manager's close, then a cut-list command and the viewer's
  // menu item queued behind it.
  QTimer::singleShot(0, Form.get(), [this] { Form->close(); });
  for (const char* name : {"CutSingleCabinet", "ShowCutList"})
    QMetaObject::invokeMethod(Form->SessionAction(name), "trigger", Qt::QueuedConnection);
  QTimer::singleShot(5000, App.get(), [] { QCoreApplication::exit(7); });
  EXPECT_EQ(App->exec(), 0);
  EXPECT_TRUE(Form->Closed());
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(viewer.Shown, 0);
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  Form->Cut1().Viewer = nullptr;
}

// ---- a start whose skin scheme is not read ----

// (A stored index past the list is refused with the rest of Desktop.inf, so
// the first scheme is read: see the skin window tests.)
enum class TUnreadScheme { NoSchemes, ShortScheme };

class UnreadSchemeWindow : public PagesWindow, public ::testing::WithParamInterface<TUnreadScheme> {
 protected:
  void SetUp() override {
    QuietStart = false;
    PagesWindow::SetUp();
  }
  void PrepareData() override {
    Boxes.Answers.push_back(TBoxButton::Ok);  // to the refusal of a damaged scheme
    const std::vector<std::string> schemes = ListSchemeFiles(Data);
    ASSERT_FALSE(schemes.empty());
    TDesktopRecord desktop{};
    ASSERT_TRUE(ReadRecordFile(Data / "Desktop.inf", desktop));
    switch (GetParam()) {
      case TUnreadScheme::NoSchemes:
        for (const std::string& name : schemes) std::filesystem::remove(Data / name);
        break;
      case TUnreadScheme::ShortScheme:
        ASSERT_GE(desktop.SkinIndex, 0);
        ASSERT_LT(desktop.SkinIndex, static_cast<int>(schemes.size()));
        ASSERT_TRUE(WriteFileAtomic(Data / schemes[static_cast<std::size_t>(desktop.SkinIndex)], std::string(247, '\0')));
        break;
    }
  }
};

int Grey(QColor c) { return qGray(c.rgb()); }

TEST_P(UnreadSchemeWindow, TheStartingColoursStandAndTheMenusStayReadable) {
  if (GetParam() == TUnreadScheme::ShortScheme) {
    // The refusal box comes first; it says the colours are kept.
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Kind, TBoxKind::Error);
  } else {
    EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
  }
  const TXiGradient& skin = Form->XiGradient1();
  const TXiGradientColours start;
  EXPECT_EQ(skin.ColorScreen, start.ColorScreen);
  EXPECT_EQ(skin.ColorFace, start.ColorFace);
  EXPECT_EQ(skin.ColorFaceBut, start.ColorFaceBut);
  EXPECT_EQ(skin.ColorListFace, start.ColorListFace);

  // The view's background and the window are not black.
  EXPECT_GT(Grey(Form->MainView().ScreenColor), 128);
  if (TGLViewer* view = Form->GLSceneViewer1()) {
    EXPECT_GT(Grey(view->Background()), 128);
  }
  EXPECT_GT(Grey(Form->palette().color(QPalette::Window)), 128);

  // The menu bar as drawn: a light bar whose titles stand out from it.
  QMenuBar* bar = Form->menuBar();
  const QImage image = bar->grab().toImage();
  ASSERT_FALSE(image.isNull());
  const QColor background = image.pixelColor(image.width() - 4, image.height() / 2);
  EXPECT_GT(Grey(background), 128);
  int contrast = 0;
  const QRect title = bar->actionGeometry(bar->actions().value(0)).intersected(image.rect());
  ASSERT_FALSE(title.isEmpty());
  for (int y = title.top(); y <= title.bottom(); ++y)
    for (int x = title.left(); x <= title.right(); ++x)
      contrast = std::max(contrast, std::abs(Grey(image.pixelColor(x, y)) - Grey(background)));
  EXPECT_GT(contrast, 120);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadSchemeWindow,
                         ::testing::Values(TUnreadScheme::NoSchemes, TUnreadScheme::ShortScheme));

}  // namespace
}  // namespace trevona
