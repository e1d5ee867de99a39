#pragma once
// A main window at its opening size on a copy of the default data folder,
// drawn on the Xvfb screen its case runs on (support/run-on-xvfb.sh: one X
// server for each case), with every box, length input and file dialog
// answered from a script, and what a person does to it with the mouse:
// press a page's tab or a control, add a cabinet to the project. Each test
// says how the window has settled after a press.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GlApp.h"
#include "ScreenLook.h"
#include "support/ByHand.h"
#include "cabinet/CabinetRecord.h"
#include "cabinet/RecordIndex.h"
#include "cabinet/CabinetSession.h"
#include "dialogs/FileDialogs.h"
#include "cabinet/Fraction.h"
#include "dialogs/XiDialog.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectSession.h"
#include "ui/MainForm.h"

namespace trevona::test {

class GlWindow : public ::testing::Test {
 protected:
  // `tag` names the test's copy of the data folder.
  explicit GlWindow(std::string tag) : Tag_(std::move(tag)) {}

  // The copy as the working folder and the window made on it, the script in
  // place of the window's own boxes and dialogs; not shown yet.
  void MakeWindow() {
    App();
    Dir = Data.emplace(Tag_).Data;
    Form = std::make_unique<TMainForm>();
    SetDefaultMessagePresenter(&Boxes);
    SetDefaultFractionWindow(&Input);
    SetDefaultFileDialogPresenter(&Files);
  }
  // The window shown at its own opening size and started.
  void ShowAndStart() {
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    ASSERT_TRUE(Form->StartUp());
  }
  void TearDown() override {
    Form.reset();
    SetDefaultMessagePresenter(nullptr);
    SetDefaultFractionWindow(nullptr);
    SetDefaultFileDialogPresenter(nullptr);
    Data.reset();
  }

  // How the test waits after the tab of page `name` was pressed, and after a
  // control was clicked; `before` is where the views stood at the press.
  virtual void AfterTab(const char* name, TViewMark before) = 0;
  virtual void AfterClick(TViewMark before) = 0;
  // Whether pressing the tab of the page already shown is left out, as a
  // person leaves it out.
  bool SkipShownTab = false;

  // The tab of the page named `name` pressed with the mouse.
  void ClickTab(const char* name) {
    QTabWidget* pages = Form->PageControl();
    const int index = pages->indexOf(pages->findChild<QWidget*>(QString::fromUtf8(name)));
    ASSERT_GE(index, 0) << name;
    if (SkipShownTab && pages->currentIndex() == index) return;
    const TViewMark before = Marks();
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(index).center());
    ASSERT_EQ(pages->currentIndex(), index);
    AfterTab(name, before);
  }
  // The control named `name` clicked in its middle; it must be in sight and
  // enabled.
  void Click(const char* name) {
    auto* w = Form->findChild<QWidget*>(QString::fromUtf8(name));
    ASSERT_NE(w, nullptr) << name;
    ASSERT_TRUE(w->isVisible() && w->isEnabled()) << name;
    const TViewMark before = Marks();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    AfterClick(before);
  }
  // The next length input answered with `value`.
  void Answer(int value) {
    Input.Steps.push_back([value](TFractionInput& in) {
      in.EditChanged(std::to_string(value));
      in.AbortClick();
    });
  }
  // On the Position page: the project's cabinet `row` chosen in its list,
  // then placed at `a` from the chosen wall's left end.
  void SetCabinet(int row, int a) {
    auto* list = Form->findChild<QComboBox*>("PositionList");
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), row);
    const TViewMark before = Marks();
    byhand::Choose(list, row);
    AfterClick(before);
    ASSERT_EQ(list->currentIndex(), row);
    Answer(a);
    ASSERT_NO_FATAL_FAILURE(Click("PositionA"));
    ASSERT_NO_FATAL_FAILURE(Click("SetCabinet"));
  }
  // On the Furnish page: a kind chosen with the arrow keys and set in the
  // room, at `a` from the wall's left end when it stands on a wall.
  void SetFurnishing(const char* kind, int a = -1) {
    auto* kinds = Form->findChild<QComboBox*>("FurnishItem");
    ASSERT_NE(kinds, nullptr);
    const TViewMark before = Marks();
    kinds->setFocus();
    const QString want = QString::fromUtf8(kind);
    const Qt::Key key = kinds->findText(want) < kinds->currentIndex() ? Qt::Key_Up : Qt::Key_Down;
    for (int i = 0; i < kinds->count() && kinds->currentText() != want; ++i) QTest::keyClick(kinds, key);
    ASSERT_EQ(kinds->currentText(), want);
    AfterClick(before);
    if (a >= 0) {
      Answer(a);
      ASSERT_NO_FATAL_FAILURE(Click("FPositionA"));
    }
    ASSERT_NO_FATAL_FAILURE(Click("SetItem"));
  }
  // Cabinets 30, 36 and 12 wide on the front wall from its left end at 0,
  // 30 and `third`, a fridge at 150 and, when `table`, a table and a chair
  // in the middle of the room, all set with the mouse; then the Room page.
  void FurnishedKitchen(int third = 66, bool table = true) {
    ASSERT_NO_FATAL_FAILURE(AddCabinet("Sink.k3D", 30));
    ASSERT_NO_FATAL_FAILURE(AddCabinet("Drawers.k3D", 36));
    ASSERT_NO_FATAL_FAILURE(AddCabinet("Filler.k3D", 12));
    Boxes.Shown.clear();  // the questions whether to add to the project
    ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
    ASSERT_NO_FATAL_FAILURE(SetCabinet(0, 0));
    ASSERT_NO_FATAL_FAILURE(SetCabinet(1, 30));
    ASSERT_NO_FATAL_FAILURE(SetCabinet(2, third));
    ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarF"));
    if (table) {
      ASSERT_NO_FATAL_FAILURE(SetFurnishing("Table"));
      ASSERT_NO_FATAL_FAILURE(SetFurnishing("Chair"));
    }
    ASSERT_NO_FATAL_FAILURE(SetFurnishing("Fridge", 150));
    ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarD"));
    ASSERT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.back().Message;
  }
  // A cabinet of the given width, a 45 corner one when `corner45`, written
  // to the cabinets folder and added to the project with the Project page's
  // "New" button.
  void AddCabinet(const char* name, double width, bool corner45 = false) {
    TCabinetRecord c = Form->Session().Cabinet();
    c.FileName.Set(name);
    c.dims[Dim::CabinetWidth] = width;
    c.Milling[MillingItem::Corner45] = corner45 ? 1 : 0;
    ASSERT_TRUE(WriteCabinetFile(Dir / "Cabinets" / name, c));
    Files.Selections.push_back(std::vector<std::filesystem::path>{Dir / "Cabinets" / name});
    // With a project open the button asks first: "No" adds to it.
    if (Form->Projects().Project().CabinetCount > 0) Boxes.Answers.push_back(TBoxButton::No);
    ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarC"));
    ASSERT_NO_FATAL_FAILURE(Click("AddCabinets"));
    ASSERT_TRUE(Boxes.Answers.empty());
  }

  std::optional<TDataCopy> Data;
  std::filesystem::path Dir;
  TScriptedMessages Boxes;
  TScriptedFractionWindow Input;
  TScriptedFileDialogs Files;
  std::unique_ptr<TMainForm> Form;

 private:
  TViewMark Marks() const { return MarkViews(*Form->GLSceneViewer1(), *Form->GLSceneViewer2()); }
  std::string Tag_;
};

// The window shown at its own opening size in the screen's corner, read by
// what its main view shows once the window has settled as a person waits.
class MainViewWindow : public GlWindow {
 protected:
  explicit MainViewWindow(std::string tag) : GlWindow(std::move(tag)) { SkipShownTab = true; }
  void SetUp() override {
    MakeWindow();
    Form->move(0, 0);
    ASSERT_NO_FATAL_FAILURE(ShowAndStart());
    Viewer = Form->GLSceneViewer1();
    Quiet();
  }
  void AfterTab(const char*, TViewMark) override { Quiet(); }
  void AfterClick(TViewMark) override { Quiet(); }
  void Quiet() { SettleLikeAPerson(*Form, *Viewer, *Form->GLSceneViewer2(), {}, false); }

  // What the screen shows of the main view once the window has settled,
  // saved as `name` in the test output folder.
  QImage Save(const std::string& name) {
    Quiet();
    const QImage screen = ScreenOf(*Viewer);
    screen.save(QString::fromStdString((std::filesystem::path(TREVONA_TEST_OUTPUT) / name).string()));
    return screen;
  }

  TGLViewer* Viewer = nullptr;
};

}  // namespace trevona::test
