// The skinned controls on an offscreen display: colours by index, schemes,
// the speed button's group, the push button's keys, the progress bar's
// setters, the shaded lists' rows, notes and checks, the status bar.
#include <QApplication>
#include <QDialog>
#include <QAbstractItemView>
#include <QTest>
#include <gtest/gtest.h>

#include "skin/SkinScheme.h"
#include "skin/qt/ShadeLists.h"
#include "skin/qt/WqStatusBar.h"
#include "skin/qt/XiWidgets.h"
#include "support/App.h"

namespace trevona {
namespace {

using test::App;

TColour PixelAt(QWidget& w, int x, int y) {
  const QImage image = w.grab().toImage();
  const QColor c = image.pixelColor(x, y);
  return MakeColour(c.red(), c.green(), c.blue());
}

TEST(SkinnedWidgets, IndexedColoursAndSchemes) {
  App();
  TXiPanel panel;
  panel.SetIndexedColor(2, 0x123456);
  EXPECT_EQ(panel.Colours().Light, 0x123456u);
  EXPECT_EQ(panel.ColorScheme(), TDialogScheme::dsCustom);
  panel.SetColorScheme(TDialogScheme::dsDesert);
  EXPECT_EQ(panel.Colours(), (TPanelColours{0xFFFFFF, 0xA4E1FF, 0x008FD5, 0x00699B}));
  // The panel shows its gradient: the face at the top, the grad near the bottom.
  panel.BevelOuter = TPanelBevel::bvNone;
  panel.resize(30, 40);
  EXPECT_EQ(PixelAt(panel, 10, 0), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(panel, 10, 39), GradientLines(0, 0, 30, 40, 0xFFFFFF, 0xA4E1FF, TFillDirection::fdVertical)[39].Colour);

  TXiGroupButton speed;
  speed.SetIndexedColor(2, 0x123456);  // the button's dark colour
  EXPECT_EQ(speed.Look().Colours.Normal.Dark, 0x123456u);
  EXPECT_EQ(speed.Look().Scheme, TButtonScheme::bsCustom);

  TXiButton push;
  EXPECT_EQ(push.Look().Colours.Over.Gradient, 0xFFFFFFu);  // made white after the first scheme
  EXPECT_EQ(push.Look().Scheme, TButtonScheme::bsFlatBlue);
  const TColour grad = push.Look().Colours.Normal.Gradient;
  push.SetColorScheme(TButtonScheme::bsDesert);
  EXPECT_EQ(push.Look().Colours.Normal.Gradient, grad);
  EXPECT_FALSE(push.Look().Colours.GradientFace);
  EXPECT_EQ(push.Look().Colours.Focus, 0x4080FFu);
  push.SetColorScheme(TButtonScheme::bsFlatBlue);
  EXPECT_EQ(push.Look().Colours.Focus, 0x4080FFu);  // kept
  EXPECT_TRUE(push.Look().Colours.GradientFace);
}

TEST(SkinnedWidgets, GlyphAndCaptionPlacement) {
  // A glyph alone is centred; with a caption the spacing parts them.
  EXPECT_EQ(PlaceGlyphAndCaption(75, 25, 0, 0, 16, 16, false, TButtonLayout::blGlyphLeft, 4, false),
            (TButtonPlacement{29, 4, 45, 12}));
  EXPECT_EQ(PlaceGlyphAndCaption(75, 25, 30, 13, 16, 16, true, TButtonLayout::blGlyphLeft, 4, false),
            (TButtonPlacement{12, 4, 32, 6}));
  EXPECT_EQ(PlaceGlyphAndCaption(75, 25, 30, 13, 16, 16, true, TButtonLayout::blGlyphLeft, 4, true),
            (TButtonPlacement{13, 5, 33, 7}));
}

TEST(SkinnedWidgets, SpeedButtonGroup) {
  App();
  QWidget parent;
  TXiGroupButton a(&parent), b(&parent), loose(&parent);
  for (TXiGroupButton* g : {&a, &b}) {
    g->SetGrouped(true);
    g->GroupIndex = 3;
  }
  b.WriteDown(true);
  int clicks = 0, stateChanges = 0;
  QObject::connect(&a, &QAbstractButton::clicked, [&] { ++clicks; });
  QObject::connect(&a, &TXiGroupButton::StateChange, [&] { ++stateChanges; });
  QTest::mouseClick(&a, Qt::LeftButton);
  EXPECT_TRUE(a.Down());
  EXPECT_FALSE(b.Down());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(stateChanges, 1);
  QTest::mouseClick(&a, Qt::LeftButton);  // stays down
  EXPECT_TRUE(a.Down());
  a.WriteAllowAllUp(true);
  QTest::mouseClick(&a, Qt::LeftButton);
  EXPECT_FALSE(a.Down());
  b.WriteDown(true);  // from code: the others are left alone, no click
  a.WriteDown(true);
  EXPECT_TRUE(b.Down());
  EXPECT_EQ(clicks, 3);

  // Ungrouped: down while held; the click comes on release, even outside.
  int looseClicks = 0;
  QObject::connect(&loose, &QAbstractButton::clicked, [&] { ++looseClicks; });
  QTest::mousePress(&loose, Qt::LeftButton);
  EXPECT_TRUE(loose.Down());
  QTest::mouseRelease(&loose, Qt::LeftButton, {}, QPoint(500, 500));
  EXPECT_FALSE(loose.Down());
  EXPECT_EQ(looseClicks, 1);
  loose.WriteDown(true);
  loose.setEnabled(false);  // disabling puts it up
  EXPECT_FALSE(loose.Down());

  // A checkable button keeps its check mark and Down together.
  TXiGroupButton toggle(&parent);
  toggle.setCheckable(true);
  toggle.setChecked(true);
  EXPECT_TRUE(toggle.Down());
  toggle.WriteDown(false);
  EXPECT_FALSE(toggle.isChecked());
  // Outside a group, a checkable button toggles at each click.
  bool clickedChecked = false;
  QObject::connect(&toggle, &QAbstractButton::clicked, [&](bool checked) { clickedChecked = checked; });
  QTest::mouseClick(&toggle, Qt::LeftButton);
  EXPECT_TRUE(toggle.Down());
  EXPECT_TRUE(clickedChecked);
  QTest::mouseClick(&toggle, Qt::LeftButton);
  EXPECT_FALSE(toggle.isChecked());
  EXPECT_FALSE(clickedChecked);
  EXPECT_FALSE(loose.Down());  // a toggle releases no one
}

TEST(SkinnedWidgets, PushButtonKeys) {
  App();
  QDialog dialog;
  auto* ok = new TXiButton(&dialog);
  auto* cancel = new TXiButton(&dialog);
  cancel->Cancel = true;
  cancel->ModalResult = QDialog::Rejected + 2;
  int okClicks = 0;
  QObject::connect(ok, &QAbstractButton::clicked, [&] { ++okClicks; });
  dialog.show();
  ok->setFocus();
  QTest::keyClick(ok, Qt::Key_Return);
  EXPECT_EQ(okClicks, 1);
  QTest::keyClick(ok, Qt::Key_Return, Qt::ShiftModifier);  // a modifier held: no click
  EXPECT_EQ(okClicks, 1);
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), QDialog::Rejected + 2);
}

TEST(SkinnedWidgets, ProgressBarSetters) {
  App();
  TXiProgressBar bar;
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  bar.SetMin(10);
  bar.WritePosition(5);  // below Min: ignored
  EXPECT_EQ(bar.Position(), 0);
  bar.SetMin(200);  // above Max: ignored
  EXPECT_EQ(bar.Min(), 10);
  bar.WriteMax(5);
  EXPECT_EQ(bar.Max(), 100);
  const int painted = bar.PaintCount;
  bar.WritePosition(95);
  EXPECT_EQ(bar.PaintCount, painted + 1);  // at once, without the event loop
  bar.StepIt();
  EXPECT_EQ(bar.Position(), 105);  // no upper clamp
  bar.SetTextSuffix(QStringLiteral("...Items"));
  EXPECT_EQ(bar.Text(), QStringLiteral("105...Items"));
  bar.SetIndexedColor(21, 0x0000FF);
  EXPECT_EQ(bar.Colours().ForeGrad, 0x0000FFu);
  EXPECT_EQ(bar.ColorScheme(), TProgressScheme::csCustom);
  bar.SetMin(0);
  bar.WriteMax(0);
  bar.WritePosition(0);
  bar.repaint();  // Max = Min paints without dividing by zero
}

TEST(SkinnedWidgets, ComboNotesTravelWithTheirItems) {
  App();
  TShadeComboBox box;
  box.Sorted = true;
  box.AddItemWithNote(QStringLiteral("Pantry.k3D"), QImage(), QStringLiteral("tall pantry"));
  box.AddItemWithNote(QStringLiteral("base.k3D"), QImage(), QStringLiteral("sink base"));
  box.AddItemWithNote(QStringLiteral("Corner.k3D"), QImage(), QString());
  box.addItem(QStringLiteral("Zed.k3D"));
  EXPECT_EQ(box.itemText(0), QStringLiteral("base.k3D"));
  EXPECT_EQ(box.Notes(), (QStringList{QStringLiteral("sink base"), QString(), QStringLiteral("tall pantry"), QString()}));
  box.showPopup();
  emit box.highlighted(2);
  EXPECT_EQ(box.HintText(), QStringLiteral("tall pantry"));
  emit box.highlighted(1);  // an empty note shows no hint
  EXPECT_TRUE(box.HintText().isEmpty());
  box.hidePopup();
}

// A dropped list shows as many rows as the box allows and scrolls for the
// rest, rather than the screen's height of rows some styles give it.
TEST(SkinnedWidgets, ADroppedListShowsItsCountOfRows) {
  App();
  for (const int rows : {35, 22}) {
    SCOPED_TRACE(rows);
    TShadeComboBox box;
    box.setMaxVisibleItems(rows);
    for (int i = 0; i < 102; ++i) box.addItem(QString::number(i));
    box.move(0, 0);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
    QAbstractItemView* list = box.view();
    ASSERT_TRUE(list->isVisible());
    int shown = 0;
    for (int i = 0; i < box.count(); ++i) {
      const QRect row = list->visualRect(box.model()->index(i, 0));
      shown += row.top() >= 0 && row.bottom() < list->viewport()->height();
    }
    EXPECT_EQ(shown, rows);
    box.hidePopup();
  }
}

TEST(SkinnedWidgets, CheckListRowsAndChecks) {
  App();
  TXiGradient skin;
  skin.ColorListShade = 0x0000C0;
  skin.ColorListFace = 0x00C000;
  TShadeCheckBox list;
  list.SetGradient(&skin);
  for (const char* text : {"Doors", "Drawers", "Shelves"}) {
    auto* item = new QListWidgetItem(QString::fromUtf8(text), &list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  list.resize(200, 100);
  list.show();
  list.setCurrentRow(-1);
  // The first row is shaded, the second takes the face colour.
  const QRect row0 = list.visualItemRect(list.item(0));
  const QRect row1 = list.visualItemRect(list.item(1));
  const QImage shot = list.viewport()->grab().toImage();
  EXPECT_EQ(shot.pixelColor(row0.right() - 2, row0.center().y()), SkinQColor(0x0000C0));
  EXPECT_EQ(shot.pixelColor(row1.right() - 2, row1.center().y()), SkinQColor(0x00C000));

  int clickChecks = 0;
  QObject::connect(&list, &TShadeCheckBox::ClickCheck, [&] { ++clickChecks; });
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(row1.left() + 100, row1.center().y()));
  EXPECT_FALSE(list.GetChecked(1));  // right of the column: selects only
  EXPECT_EQ(list.currentRow(), 1);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(row1.left() + 5, row1.center().y()));
  EXPECT_TRUE(list.GetChecked(1));
  EXPECT_EQ(clickChecks, 1);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(row1.left() + 5, row1.center().y()));
  EXPECT_FALSE(list.GetChecked(1));
  list.AllowGrayed = true;
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(row1.left() + 5, row1.center().y()));
  EXPECT_EQ(list.item(1)->checkState(), Qt::PartiallyChecked);
  EXPECT_FALSE(list.GetChecked(1));  // grey is not checked
  list.SetChecked(2, true);
  EXPECT_TRUE(list.GetChecked(2));
  EXPECT_EQ(clickChecks, 3);  // code sets no click
}

TEST(SkinnedWidgets, StatusBarPanels) {
  App();
  QWidget holder;
  TWqStatusBar bar(&holder);
  bar.AddPanel(QStringLiteral("Dims:"), 57);
  bar.AddPanel(QStringLiteral("48"), 50);
  bar.resize(200, 19);
  holder.show();
  QApplication::processEvents();
  const int painted = bar.PaintCount;
  bar.GetItem(1).setText(QStringLiteral("48"));
  EXPECT_EQ(bar.PaintCount, painted);  // the same text paints nothing
  bar.GetItem(1).setText(QStringLiteral("36"));
  EXPECT_EQ(bar.PaintCount, painted + 1);
  EXPECT_THROW(bar.GetItem(2), std::out_of_range);

  TXiGradient skin;
  skin.ColorBorder = 0x0000FF;
  bar.SetGradient(&skin);
  bar.GradientFill = false;
  EXPECT_EQ(PixelAt(bar, 50, 10), 0x0000FFu);  // a text panel takes the skin's border colour
  EXPECT_EQ(bar.GetItem(0).Colors.BackColor, skin.ColorFace);
}

}  // namespace
}  // namespace trevona
