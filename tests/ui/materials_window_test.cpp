#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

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
  std::string Shown(const char* label) const {
    const auto* l = Form->findChild<QLabel*>(QString::fromUtf8(label));
    if (!l) return {};
    const QRect inSight = l->contentsRect() & l->visibleRegion().boundingRect();
    return test::DrawnWhole(*Form, *l, inSight, l->text()) ? l->text().toStdString() : std::string();
  }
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
