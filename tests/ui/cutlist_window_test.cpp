#include <QAction>
#include <QComboBox>

#include "cabinet/CabinetRecord.h"
#include "dialogs/XiDialog.h"
#include "cutlist/Cut.h"
#include "cutlist/CutListCommands.h"
#include "cutlist/Wood.h"
#include "model/Control3DForm.h"
#include "platform/Files.h"
#include "platform/qt/QtPrinter.h"
#include "PagesWindow.h"
#include "ui/InteriorTools.h"
#include "ui/UnitMenu.h"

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
  ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
  ASSERT_FALSE(Form->Units().FractionSelect()->isChecked() || Form->Units().DecimalOn()->isChecked());
  EXPECT_EQ(wood.DivideSquare, 1549.9969);
  EXPECT_EQ(wood.DivideSquare, Form->Session().DivideSquare);
}

struct TShownReports : IReportViewer {
  std::vector<TCutViewerContent> Shown;
  void ShowModal(const TCutViewerContent& content) override { Shown.push_back(content); }
};

TEST_F(CutListWindow, FaceFrameListShowsTheReportAndExportWritesIt) {
  TShownReports viewer;
  Form->Cut1().Viewer = &viewer;
  Boxes.Answers = {TBoxButton::Ok};
  ASSERT_TRUE(ByMenu("ExportCutList"));
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Message, "Cutlist is empty. Please select a cutlist, then export.");

  ASSERT_TRUE(ByMenu("FaceCutList"));
  ASSERT_EQ(viewer.Shown.size(), 1u);
  const auto& lines = viewer.Shown[0].Lines;
  ASSERT_GT(lines.size(), 6u);
  EXPECT_EQ(lines[0].rfind("Todays Date: ", 0), 0u);
  EXPECT_EQ(lines[5], "Face Frame(s):");
  EXPECT_NE(lines[7].find("Top Rail(s)"), std::string::npos);

  Boxes.Answers = {TBoxButton::Ok};
  ASSERT_TRUE(ByMenu("ExportCutList"));
  ASSERT_EQ(Boxes.Shown.size(), 2u);
  EXPECT_EQ(Boxes.Shown[1].Message.rfind("Export saved as \"Cutlist.csv\"", 0), 0u) << Boxes.Shown[1].Message;
  const auto csv = ReadWholeFile(Form->Session().DataFolder / "Cutlist.csv");
  ASSERT_TRUE(csv.has_value());
  EXPECT_NE(csv->find("Top Rail(s)"), std::string::npos);
  Form->Cut1().Viewer = nullptr;
}

// "Full Cutlist", then a door added: "CutList Viewer" shows the list again
// under words that say it is not current, and "Export Cutlist To File"
// says it was not exported and leaves Cutlist.csv as it was. The list made
// again is shown and exported as usual.
TEST_F(CutListWindow, AListMadeBeforeTheCabinetChangedSaysSoAndIsNotExported) {
  TShownReports viewer;
  Form->Cut1().Viewer = &viewer;
  const auto csvPath = Form->Session().DataFolder / "Cutlist.csv";
  auto shownFirst = [&] {
    return viewer.Shown.empty() || viewer.Shown.back().Lines.empty() ? std::string("(nothing shown)")
                                                                     : viewer.Shown.back().Lines.front();
  };
  ASSERT_TRUE(ByMenu("CutSingleCabinet"));
  ASSERT_EQ(viewer.Shown.size(), 1u);
  const std::vector<std::string> made = viewer.Shown[0].Lines;
  ASSERT_TRUE(ByMenu("ShowCutList"));
  EXPECT_EQ(shownFirst(), made.front()) << "the unchanged cabinet's list";
  Boxes.Answers = {TBoxButton::Ok};
  ASSERT_TRUE(ByMenu("ExportCutList"));
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Message.rfind("Export saved as", 0), 0u) << Boxes.Shown[0].Message;
  const auto exported = ReadWholeFile(csvPath);
  ASSERT_TRUE(exported.has_value());

  byhand::Press(Form->Interior().Button("AddDoor"));
  ASSERT_TRUE(ByMenu("ShowCutList"));
  ASSERT_EQ(viewer.Shown.size(), 3u);
  EXPECT_EQ(shownFirst(), kOutdatedListNotice);
  const std::vector<std::string> under(viewer.Shown.back().Lines.begin() + 1, viewer.Shown.back().Lines.end());
  EXPECT_TRUE(under == made) << "the viewer shows " << under.size() << " lines under the words, the list made has "
                             << made.size() << "; the second: \"" << (under.size() > 1 ? under[1] : "") << "\"";
  Boxes.Answers = {TBoxButton::Ok};
  ASSERT_TRUE(ByMenu("ExportCutList"));
  ASSERT_EQ(Boxes.Shown.size(), 2u);
  EXPECT_EQ(Boxes.Shown[1].Message, kOutdatedExportText);
  EXPECT_TRUE(ReadWholeFile(csvPath) == exported) << "Cutlist.csv was written over";

  ASSERT_TRUE(ByMenu("CutSingleCabinet"));
  ASSERT_TRUE(ByMenu("ShowCutList"));
  EXPECT_NE(shownFirst(), kOutdatedListNotice);
  Boxes.Answers = {TBoxButton::Ok};
  ASSERT_TRUE(ByMenu("ExportCutList"));
  ASSERT_EQ(Boxes.Shown.size(), 3u);
  EXPECT_EQ(Boxes.Shown[2].Message.rfind("Export saved as", 0), 0u) << Boxes.Shown[2].Message;
  Form->Cut1().Viewer = nullptr;
}

// The door list counts the mid members of the cabinet as last rebuilt.
TEST_F(CutListWindow, DoorListCountsTheMidMembersOfTheRebuiltCabinet) {
  TShownReports viewer;
  Form->Cut1().Viewer = &viewer;
  TCabinetRecord& cab = Form->Session().CurrentCabinet;
  const auto midRails = [&] {
    EXPECT_TRUE(ByMenu("DoorCutList"));
    const TWood& wood = Form->Wood1();
    for (int i = 0; i < wood.PartCount; ++i)
      if (wood.PartTable[std::size_t(i)].PartNames == "Door Mid Rail(s)    A") return wood.PartTable[std::size_t(i)].Quantity;
    return 0;
  };
  // The template's one raised door of two panels, without multi panels or
  // vertical mid members.
  ASSERT_EQ(cab.Parts[PartsItem::RaisedDoor], 1);
  ASSERT_EQ(cab.Parts[PartsItem::RaisedDoorMultiPanels], 0);
  ASSERT_EQ(cab.Milling[MillingItem::VerticalDoorMidRailStile], 0);
  ASSERT_EQ(cab.Sections[0][SectionByte::LowerDoors], 1);
  ASSERT_EQ(cab.NumberPanels, 2);
  byhand::Press(Form->Interior().Button("AddDoor"));
  ASSERT_EQ(cab.Sections[0][SectionByte::LowerDoors], 2);
  EXPECT_EQ(midRails(), 2);
  byhand::Choose(Form->findChild<QComboBox*>(QStringLiteral("NumberPanels")), 3);  // "4 Panel"
  ASSERT_EQ(cab.NumberPanels, 4);
  EXPECT_EQ(midRails(), 6);
  Form->Cut1().Viewer = nullptr;
}

// "Drawers" on the template: the face, then the box with its two equal
// sides merged into one line of two.
TEST_F(CutListWindow, DrawerListShowsTheFaceAndTheBox) {
  TShownReports viewer;
  Form->Cut1().Viewer = &viewer;
  ASSERT_TRUE(ByMenu("DrawerCutList"));
  ASSERT_EQ(viewer.Shown.size(), 1u);
  const auto& lines = viewer.Shown[0].Lines;
  auto line = [&](const std::string& text) {
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return l;
    return std::string();
  };
  EXPECT_FALSE(line("Drawer(s):").empty());
  EXPECT_FALSE(line("Box(s):").empty());
  for (const char* group : {"Drawer Face(s)      A", "Drawer Front(s)     A", "Drawer Back(s)      A",
                            "Drawer Bottom(s)    A"})
    EXPECT_EQ(line(group).rfind("1 ", 0), 0u) << group;
  EXPECT_EQ(line("Drawer Side(s)      A").rfind("2 ", 0), 0u) << line("Drawer Side(s)      A");
  Form->Cut1().Viewer = nullptr;
}

// "One Nailer" flips the cut whichever mark it carries; twice gives the
// cut it started with. The marks are always opposite and follow the record.
TEST_F(CutListWindow, NailerPairIsOneSwitch) {
  QAction* one = Form->SessionAction("NailerCut1");
  QAction* two = Form->SessionAction("NailerCut2");
  ASSERT_TRUE(one && two);
  std::uint8_t& nailer = Form->Session().CurrentCabinet.Milling[MillingSwitch::OneNailer];
  const auto state = [&] {
    EXPECT_NE(one->isChecked(), two->isChecked());
    EXPECT_EQ(one->isChecked(), nailer == 1);
    return nailer;
  };
  const std::uint8_t start = state();
  ASSERT_TRUE(ByMenu(one));
  EXPECT_NE(state(), start);
  ASSERT_TRUE(ByMenu(one));
  EXPECT_EQ(state(), start);
  ASSERT_TRUE(ByMenu(two));
  EXPECT_NE(state(), start);
  ASSERT_TRUE(ByMenu(two));
  EXPECT_EQ(state(), start);
}

// The viewer's font size comes from the font box, reaches Desktop.inf and
// the action's caption; a cancelled box changes nothing.
TEST_F(CutListWindow, ViewerFontSizeFromTheFontBox) {
  struct TChooser : IFontChooser {
    std::optional<TTextFont> Answer;
    std::optional<TTextFont> ChooseFixedPitchFont(const TTextFont&) override { return Answer; }
  } chooser;
  Form->Cut1().FontChooser = &chooser;
  QAction* font = Form->findChild<QAction*>(QStringLiteral("ViewCutListFont"));
  ASSERT_NE(font, nullptr);
  for (auto [answer, size] : {std::pair{std::optional<int>(14), 14}, {std::nullopt, 14}, {12, 12}}) {
    chooser.Answer.reset();
    if (answer) chooser.Answer = TTextFont{"Courier New", *answer, true};
    ASSERT_TRUE(ByMenu(font));
    EXPECT_EQ(Form->Desktop().ViewerFontSize, size);
    EXPECT_EQ(Form->Cut1().FontCut.Size, size);
    EXPECT_EQ(font->text().toStdString(), "Cutlist Viewer Font Size: " + std::to_string(size));
  }
}

}  // namespace
}  // namespace trevona
