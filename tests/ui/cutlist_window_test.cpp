#include <QAction>

#include "cutlist/Cut.h"
#include "cutlist/Wood.h"
#include "platform/qt/QtPrinter.h"
#include "PagesWindow.h"

namespace trevona {
namespace {

using CutListWindow = PagesWindow;

TEST_F(CutListWindow, StartUpGivesWood1AndCut1TheDataFolderAndTheDesktopSettings) {
  TWood& wood = Form->Wood1();
  TCut& cut = Form->Cut1();
  const TDesktopRecord& desktop = Form->Desktop();
  EXPECT_EQ(wood.FilePath, Form->Session().DataFolder);
  EXPECT_EQ(cut.FilePath, Form->Session().DataFolder);
  EXPECT_EQ(wood.Fraction, &Form->Fraction1());
  EXPECT_EQ(cut.LineGap, desktop.TextSpacing);
  EXPECT_EQ(cut.PrintZoom, desktop.PrintZoom);
  EXPECT_EQ(cut.FontCut.Size, desktop.ViewerFontSize);
  EXPECT_EQ(cut.FontPrint.Size, desktop.PrintFontSize);
  EXPECT_EQ(cut.FileName, "Untitled.k3D");
  EXPECT_EQ(wood.DivideSquare, 144.0);
  EXPECT_EQ(cut.Printer, &Form->Printer());

  // The size check speaks through the program's message boxes.
  wood.Length = -1;
  wood.AddPart();
  Boxes.Answers = {TBoxButton::Ok};
  EXPECT_FALSE(wood.CheckCabinetSizes());
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Kind, TBoxKind::Warning);

  // Millimetres divide the estimate by the metric divisor.
  Form->FractionSelect()->trigger();
  ASSERT_FALSE(Form->FractionSelect()->isChecked() || Form->DecimalOn()->isChecked());
  EXPECT_EQ(wood.DivideSquare, 1549.9969);
  EXPECT_EQ(wood.DivideSquare, Form->Session().DivideSquare);
}

}  // namespace
}  // namespace trevona
