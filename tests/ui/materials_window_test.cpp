#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <utility>
#include <vector>

#include "PagesWindow.h"
#include "RealBoxes.h"
#include "cabinet/WoodForm.h"
#include "platform/Files.h"
#include "support/StatusMessage.h"
#include "support/UnfinishedMaterialAdd.h"
#include "ui/UnitMenu.h"

namespace trevona {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
  auto lines = ReadTextList(file);
  return lines ? *lines : std::vector<std::string>{};
}

// What the window draws of `label`: its words where they read whole in the
// part of it in sight (the page scrolls), else empty.
std::string ShownLabel(const QWidget& window, const char* label) {
  const auto* l = window.findChild<QLabel*>(QString::fromUtf8(label));
  if (!l) return {};
  const QRect inSight = l->contentsRect() & l->visibleRegion().boundingRect();
  return test::DrawnWhole(window, *l, inSight, l->text()) ? l->text().toStdString() : std::string();
}

// The material pages run TWoodForm on what the widgets show and show what it
// left; the list files on disk stay parallel.
TEST_F(PagesWindow, MaterialPageAddsPricesAndChangesTheGrain) {
  auto* editor = Form->findChild<QComboBox*>(QStringLiteral("SelectionEditor"));
  auto* enterPrice = Form->findChild<QLineEdit*>(QStringLiteral("EnterPrice"));
  auto* priceType = Form->findChild<QLabel*>(QStringLiteral("PriceType"));
  auto* grain = Form->findChild<QComboBox*>(QStringLiteral("WoodTexture"));
  auto* buildBox = Form->findChild<QLabel*>(QStringLiteral("BuildBox"));
  auto* buildFace = Form->findChild<QLabel*>(QStringLiteral("BuildFace"));
  auto button = [&](const char* name) { return Form->findChild<QToolButton*>(QString::fromUtf8(name)); };
  ASSERT_TRUE(editor && enterPrice && priceType && grain && buildBox && buildFace);
  TWoodForm& wood = Form->WoodForm();
  // Start-up loaded the lists and showed them.
  ASSERT_GT(editor->count(), 0);
  EXPECT_EQ(editor->count(), static_cast<int>(wood.Controls.SelectionEditor.size()));
  EXPECT_EQ(button("XiButton7")->toolTip(), QStringLiteral("Add New Material Size"));

  // A new thickness of the chosen kind: one more line in each of the four
  // files, and the new name in the combo.
  const std::string kind = wood.Controls.WoodKind;
  ASSERT_FALSE(kind.empty());
  const std::size_t before = Lines(Data / "WoodM.inf").size();
  AnswerWhole(2);
  byhand::Press(button("XiButton11"));
  const std::string thickness = wood.CurrentThicknessText;
  {
    // The Add says what it added, on a box read and closed with its button.
    test::TRealBoxes boxes(&Boxes);
    boxes.Steps = {test::TBoxStep::Ok};
    byhand::Press(button("XiButton7"));
    ASSERT_TRUE(boxes.Steps.empty());
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0], "Added \"" + kind + "-" + std::string(Trim(thickness)) + "\" to the material list.");
  }
  const auto names = Lines(Data / "WoodM.inf");
  ASSERT_EQ(names.size(), before + 1);
  EXPECT_EQ(names.back(), kind + "-" + std::string(Trim(thickness)));
  for (const char* file : {"WoodP.inf", "WoodO.inf", "Frac.inf"}) EXPECT_EQ(Lines(Data / file).size(), before + 1) << file;
  EXPECT_EQ(Lines(Data / "WoodO.inf").back(), kind);
  EXPECT_GE(editor->findText(QString::fromStdString(names.back())), 0);

  // A price typed into the edit and committed with Enter lands on the line
  // of the material on show when the edit opened.
  const int pick = editor->count() > 1 ? 1 : 0;
  byhand::Choose(editor, pick);
  const std::string material = editor->currentText().toStdString();
  byhand::Press(button("XiButton12"));
  EXPECT_FALSE(enterPrice->isHidden());
  EXPECT_TRUE(priceType->isHidden());
  byhand::Type(enterPrice, QStringLiteral("12.75"));
  QTest::keyClick(enterPrice, Qt::Key_Return);
  EXPECT_TRUE(enterPrice->isHidden());
  EXPECT_EQ(priceType->text(), QStringLiteral("12.75"));
  const auto materials = Lines(Data / "WoodM.inf");
  const auto prices = Lines(Data / "WoodP.inf");
  ASSERT_EQ(materials.size(), prices.size());
  std::size_t line = materials.size();
  for (std::size_t i = 0; i < materials.size(); ++i)
    if (materials[i] == material) line = i;
  ASSERT_LT(line, materials.size());
  EXPECT_EQ(prices[line], "12.75");

  // The "Set" tab: the chosen category takes the chosen material and its
  // thickness, and its labels show them.
  auto* categories = Form->findChild<QComboBox*>(QStringLiteral("CabinetPartsSort"));
  const int top = categories->findText(QStringLiteral("Cabinet Top"));
  ASSERT_GE(top, 0);
  byhand::Choose(categories, top);
  int rebuilds = Rebuilds();
  byhand::Press(button("XiButton17"));
  EXPECT_EQ(Cab().mat[Category::CabinetTop].Get(), wood.Controls.WoodKind);
  EXPECT_EQ(Form->findChild<QLabel*>(QStringLiteral("CabinetPartWood"))->text().toStdString(), wood.Controls.WoodKind);
  EXPECT_EQ(Form->findChild<QLabel*>(QStringLiteral("CabinetPartThick"))->text().toStdString(),
            "Thick: " + Form->Fraction1().LengthText(Cab().thk[Category::CabinetTop]));
  EXPECT_EQ(Rebuilds(), rebuilds + 1);

  // Decimals: the sheet size and thickness labels are made again.
  auto* widthPanel = Form->findChild<QLabel*>(QStringLiteral("WidthPanel"));
  const QString fractionWidth = widthPanel->text();
  ASSERT_TRUE(ByMenu(Form->Units().DecimalOn()));
  EXPECT_NE(widthPanel->text(), fractionWidth);
  EXPECT_EQ(widthPanel->text().toStdString(), "Width: " + Form->Fraction1().LengthText(48.0));

  // Another grain, on its timer: the build labels follow the new wood's
  // build record, the cabinet takes the wood, the model is rebuilt.
  const QString old = grain->currentText();
  const int other = grain->findText(old == QStringLiteral("Cherry") ? QStringLiteral("Oak") : QStringLiteral("Cherry"));
  ASSERT_GE(other, 0);
  rebuilds = Rebuilds();
  const QString oldFace = buildFace->text();
  byhand::Choose(grain, other);
  RunOut(Form->findChild<QTimer*>(QStringLiteral("ChangeGrainClock")));
  EXPECT_EQ(Cab().WoodName.Get(), grain->itemText(other).toStdString());
  EXPECT_EQ(buildBox->text().toStdString(), wood.Build().DrawerBuild[wood.Build().DrawerBuildChoice].Get());
  EXPECT_EQ(buildFace->text().toStdString(), wood.Build().DoorBuild[wood.Build().DoorBuildChoice].Get());
  EXPECT_NE(buildFace->text(), oldFace);
  EXPECT_EQ(Rebuilds(), rebuilds + 1);
  EXPECT_EQ(Form->findChild<QTabWidget*>(QStringLiteral("AdvPageControl4"))->currentWidget()->objectName(),
            QStringLiteral("BuildSettings"));
  EXPECT_TRUE(editor->itemText(0).startsWith(grain->itemText(other)));
}

// The real length box that `open` brings up, closed with Enter on what it
// offered. False when no box opened or it stayed open.
[[nodiscard]] bool CloseLengthBoxAsItCame(TQtFractionWindow& box, const std::function<void()>& open) {
  bool closed = false;
  QTimer act;
  QObject::connect(&act, &QTimer::timeout, [&] {
    if (QApplication::activeModalWidget() != box.Form() || !box.Form()->isVisible()) return;
    act.stop();
    QTest::keyClick(box.Form()->Edit1(), Qt::Key_Return);
    closed = !box.Form()->isVisible();
    if (!closed) QTest::keyClick(box.Form(), Qt::Key_Escape);
  });
  act.start(0);
  open();
  return closed;
}

// A part's thickness asked on the "Set" page and the length box closed as
// it came: the part keeps its thickness, and its board is found in the
// material list by its thickness whatever the unit mode shows it as, so no
// box says the board has no price (a plywood and a solid wood).
TEST_F(PagesWindow, APartThicknessFindsItsListedBoardInEveryUnitMode) {
  TQtFractionWindow box(&Boxes);
  SetDefaultFractionWindow(&box);
  QTabWidget* pages = Form->Cabinet().MillingPartsSet();
  auto* categories = Form->findChild<QComboBox*>(QStringLiteral("CabinetPartsSort"));
  auto* thickness = Form->findChild<QToolButton*>(QStringLiteral("XiButton18"));
  ASSERT_TRUE(pages && categories && thickness);
  struct TMode {
    const char* Name;
    std::vector<QAction*> Menu;  // chosen in turn from the previous mode
    const char* Back;            // the template's 1/4 Oak ply back
    const char* FaceFrame;       // and its 3/4 Oak face frame
  };
  const TMode modes[] = {
      {"fractions", {}, "Thick: 1/4", "Thick: 3/4"},
      {"decimals", {Form->Units().DecimalOn()}, "Thick: 0.25", "Thick: 0.75"},
      {"millimetres", {Form->Units().DecimalOn(), Form->Units().FractionSelect()}, "Thick: 6", "Thick: 19"},
  };
  for (const TMode& mode : modes) {
    for (QAction* step : mode.Menu) ASSERT_TRUE(ByMenu(step));
    for (const auto& [part, shown] : {std::pair{Category::CabinetBack, mode.Back},
                                      std::pair{Category::CabinetFaceFrame, mode.FaceFrame}}) {
      const std::string name(kMaterialCategoryNames[part]);
      SCOPED_TRACE(std::string(mode.Name) + ", " + name);
      byhand::ShowPage(pages, "SetSettings");
      byhand::Choose(categories, categories->findText(QString::fromStdString(name)));
      const double before = Cab().thk[part];
      test::TRealBoxes boxes(&Boxes);  // no step: any box fails the test
      ASSERT_TRUE(CloseLengthBoxAsItCame(box, [&] { byhand::Press(thickness); }));
      ASSERT_TRUE(test::WaitPastPostedEvents());
      EXPECT_TRUE(boxes.Shown.empty());
      EXPECT_EQ(Cab().thk[part], before);
      EXPECT_EQ(ShownLabel(*Form, "CabinetPartThick"), shown);
    }
  }
  SetDefaultFractionWindow(&Input);
}

// Add on the Material page leaves the Selection Editor on the board the
// person was working with, the chosen board added again or a new thickness
// of it, so "Change Material/Thickness" on the "Set" page then gives the
// part that board, not the list's first.
TEST_F(PagesWindow, AddKeepsTheBoardThePersonHad) {
  TQtFractionWindow box(&Boxes);
  SetDefaultFractionWindow(&box);
  auto* editor = Form->findChild<QComboBox*>(QStringLiteral("SelectionEditor"));
  auto* categories = Form->findChild<QComboBox*>(QStringLiteral("CabinetPartsSort"));
  QTabWidget* pages = Form->Cabinet().MillingPartsSet();
  auto button = [&](const char* name) { return Form->findChild<QToolButton*>(QString::fromUtf8(name)); };
  ASSERT_TRUE(editor && categories && pages);
  struct TCase {
    const char* Typed;  // a new thickness typed before Add; null: the board as listed
    const char* Said;   // the box after Add
    const char* Thick;  // the thickness the board shows and the part takes
    double Inches;
  };
  const TCase cases[] = {
      {nullptr, "\"Oak-3/4\" is in the material list already; its price is now 5.6.", "Thick: 3/4", 0.75},
      // The box offered 3/4: 1 typed, the 3/4 chosen in its list stays.
      {"1", "Added \"Oak-1 3/4\" to the material list.", "Thick: 1 3/4", 1.75},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed ? c.Typed : "as listed");
    const int oak = editor->findText(QStringLiteral("Oak-3/4"));
    ASSERT_GE(oak, 0);
    byhand::Choose(editor, oak);
    if (c.Typed) {
      ASSERT_TRUE(TypeLength(box, QString::fromUtf8(c.Typed), [&] { byhand::Press(button("XiButton11")); }));
    }
    {
      test::TRealBoxes boxes(&Boxes);
      boxes.Steps = {test::TBoxStep::Ok};
      byhand::Press(button("XiButton7"));
      ASSERT_TRUE(test::WaitPastPostedEvents());
      EXPECT_EQ(boxes.Shown, std::vector<std::string>{c.Said});
    }
    EXPECT_EQ(ShownLabel(*Form, "Thickness"), c.Thick);

    byhand::ShowPage(pages, "SetSettings");
    byhand::Choose(categories, categories->findText(QStringLiteral("Cabinet Back")));
    byhand::Press(button("XiButton17"));
    EXPECT_EQ(Cab().mat[Category::CabinetBack].Get(), "Oak");
    EXPECT_EQ(Cab().thk[Category::CabinetBack], c.Inches);
    EXPECT_EQ(ShownLabel(*Form, "CabinetPartWood"), "Oak");
    EXPECT_EQ(ShownLabel(*Form, "CabinetPartThick"), c.Thick);
  }
  SetDefaultFractionWindow(&Input);
}

// Change Part In Project gives every cabinet of the project the board shown,
// the one in the editor too: the "Set" page goes on showing the part chosen,
// as that cabinet now has it, without the part being chosen again. The
// first, a middle and the last part of the list.
TEST_F(PagesWindow, ChangePartInProjectShowsTheEditorsCabinetOnTheSetPage) {
  AddCabinetToProject("Left.k3D");
  auto* editor = Form->findChild<QComboBox*>(QStringLiteral("SelectionEditor"));
  auto* categories = Form->findChild<QComboBox*>(QStringLiteral("CabinetPartsSort"));
  QTabWidget* pages = Form->Cabinet().MillingPartsSet();
  auto* change = Form->findChild<QToolButton*>(QStringLiteral("ChangeProjectPart"));
  ASSERT_TRUE(editor && categories && pages && change);
  const std::pair<const char*, int> parts[] = {{"Cabinet Back", Category::CabinetBack},
                                               {"Cabinet Shelves", Category::CabinetShelves},
                                               {"Partitions/Dividers", Category::PartitionsDividers}};
  for (const auto& [part, category] : parts) {
    SCOPED_TRACE(part);
    const std::string was = Cab().mat[category].Get();
    // A board of another wood than the part's, chosen on the Milling page,
    // then the part chosen on the "Set" page: it shows the cabinet's.
    byhand::ShowPage(Form->PageControl(), "ToolBarB");
    byhand::ShowPage(pages, "Milling");
    std::string wood;
    for (int row = 0; row < editor->count() && wood.empty(); ++row) {
      const std::string board = editor->itemText(row).toStdString();
      if (board.substr(0, board.find('-')) == was) continue;
      byhand::Choose(editor, row);
      wood = board.substr(0, board.find('-'));
    }
    ASSERT_FALSE(wood.empty());
    byhand::ShowPage(pages, "SetSettings");
    byhand::Choose(categories, categories->findText(QString::fromUtf8(part)));
    EXPECT_EQ(ShownLabel(*Form, "CabinetPartWood"), was);

    // The button below the part, on the same page.
    test::TRealBoxes boxes(&Boxes);
    boxes.Steps = {test::TBoxStep::Yes};
    ASSERT_TRUE(change->isVisible());
    ASSERT_EQ(Form->childAt(change->mapTo(Form.get(), change->rect().center())), change) << "the button is covered";
    byhand::Press(change);
    ASSERT_TRUE(test::WaitPastPostedEvents());
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].rfind("This will set the \"" + std::string(part) + "\" in each cabinet", 0), 0u)
        << boxes.Shown[0];
    ASSERT_EQ(Cab().mat[category].Get(), wood);
    EXPECT_EQ(categories->currentText().toStdString(), part);
    EXPECT_EQ(ShownLabel(*Form, "CabinetPartWood"), wood);
  }
}

// A start that could not finish the last change of the material lists (a
// folder stands where WoodO.inf goes), so that every write of them is
// refused until a start does.
class UnfinishedMaterialsWindow : public PagesWindow {
 protected:
  UnfinishedMaterialsWindow() { QuietStart = false; }  // the start says it could not finish
  void PrepareData() override {
    Unfinished.emplace(Data);
    Boxes.Answers.push_back(TBoxButton::Ok);  // "... could not be finished."
  }
  // What the window draws of `label`: its words where they read whole in
  // the part of it in sight (the page scrolls), else empty.
  std::string Shown(const char* label) const { return ShownLabel(*Form, label); }
  std::optional<test::TUnfinishedMaterialAdd> Unfinished;
};

// A price typed on the Cabinet tab's Material page and committed with
// Enter: the refusal is said, and the edit closes on the stored price, shown
// again beside "Price:", also when the material is chosen again. A page
// change then asks nothing more, and the price file stays as it was.
TEST_F(UnfinishedMaterialsWindow, ARefusedPriceClosesItsEditOnTheStoredPrice) {
  auto* editor = Form->findChild<QComboBox*>(QStringLiteral("SelectionEditor"));
  auto* enterPrice = Form->findChild<QLineEdit*>(QStringLiteral("EnterPrice"));
  auto* pages = Form->findChild<QTabWidget*>(QStringLiteral("AdvPageControl4"));
  ASSERT_TRUE(editor && enterPrice && pages);
  ASSERT_GT(editor->count(), 0);
  byhand::Choose(editor, 0);
  const std::string stored = Shown("PriceType");
  ASSERT_FALSE(stored.empty());
  ASSERT_NE(stored, "7.77");
  const auto prices = Lines(Data / "WoodP.inf");

  byhand::Press(Form->findChild<QToolButton*>(QStringLiteral("XiButton12")));  // "Price"
  ASSERT_TRUE(enterPrice->isVisible());
  byhand::Type(enterPrice, QStringLiteral("7.77"));
  const std::size_t boxes = Boxes.Shown.size();
  // The refusal, and as many more as a page change there and back could ask.
  Boxes.Answers = {TBoxButton::Ok, TBoxButton::Ok, TBoxButton::Ok};
  QTest::keyClick(enterPrice, Qt::Key_Return);
  ASSERT_EQ(Boxes.Shown.size(), boxes + 1);
  EXPECT_EQ(Boxes.Shown.back().Message,
            "The last change of the material lists could not be finished; it will be at the next start. The price "
            "was not changed.");

  EXPECT_FALSE(enterPrice->isVisible());
  EXPECT_EQ(Shown("Label5"), "Price:");
  EXPECT_EQ(Shown("PriceType"), stored);
  byhand::Choose(editor, 0);
  EXPECT_FALSE(enterPrice->isVisible());
  EXPECT_EQ(Shown("PriceType"), stored);
  for (int page : {1, 0}) byhand::ShowPage(pages, page);  // "Size", then "Material" again
  EXPECT_EQ(pages->currentIndex(), 0);
  EXPECT_EQ(Boxes.Shown.size(), boxes + 1) << LastMessage();
  EXPECT_EQ(Shown("PriceType"), stored);
  EXPECT_EQ(Lines(Data / "WoodP.inf"), prices);
}

}  // namespace
}  // namespace trevona
