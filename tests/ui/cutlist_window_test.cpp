#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <map>

#include <sys/stat.h>

#include "cabinet/CabinetRecord.h"
#include "cabinet/WoodForm.h"
#include "cnc/DXF.h"
#include "cnc/qt/NestForm.h"
#include "dialogs/XiDialog.h"
#include "cutlist/Cut.h"
#include "cutlist/CutListCommands.h"
#include "cutlist/ListSource.h"
#include "cutlist/Wood.h"
#include "cutlist/qt/CutListForm.h"
#include "cabinet/qt/FractionForm.h"
#include "projects/ProjectCutList.h"
#include "projects/ProjectQuote.h"
#include "support/PrintedPages.h"
#include "support/StatusMessage.h"
#include "ui/CutListMenu.h"
#include "model/Control3DForm.h"
#include "platform/Files.h"
#include "platform/qt/QtPrinter.h"
#include "PagesWindow.h"
#include "ui/CncMenus.h"
#include "ui/InteriorTools.h"
#include "ui/SetupPage.h"
#include "ui/UnitMenu.h"

namespace trevona {
namespace {

using CutListWindow = PagesWindow;

// What a person reads of a list, and of a nest, made before a change: word
// for word, as the viewer and the paper show the line above the list, the
// export answers, the nest window draws its line and Save Nest answers.
struct TStaleWords {
  const char* ListNotice;
  const char* ListExport;
  const char* NestNotice = nullptr;
  const char* NestSave = nullptr;
};
const TStaleWords kCabinetChangedWords{
    "NOT CURRENT: the cabinet was changed after this list was made. Make the list again.",
    "The cut list was made before the cabinet was changed, so it was not exported. Make the list again, then export "
    "it.",
    "NOT CURRENT: the cabinet was changed after this nest was made. Make the DXF cutlist again.",
    "The nest was made before the cabinet was changed, so it was not saved. Make the DXF cutlist again, then save the "
    "nest."};
const TStaleWords kProjectChangedWords{
    "NOT CURRENT: the project was changed after this list was made. Make the list again.",
    "The cut list was made before the project was changed, so it was not exported. Make the list again, then export "
    "it.",
    "NOT CURRENT: the project was changed after this nest was made. Make the DXF cutlist again.",
    "The nest was made before the project was changed, so it was not saved. Make the DXF cutlist again, then save the "
    "nest."};
const TStaleWords kProjectClosedWords{
    "NOT CURRENT: the project was closed after this list was made. Make the list again.",
    "The cut list was made before the project was closed, so it was not exported. Make the list again, then export "
    "it.",
    "NOT CURRENT: the project was closed after this nest was made. Make the DXF cutlist again.",
    "The nest was made before the project was closed, so it was not saved. Make the DXF cutlist again, then save the "
    "nest."};
const TStaleWords kMaterialsChangedWords{
    "NOT CURRENT: the material lists were changed after this list was made. Make the list again.",
    "The cut list was made before the material lists were changed, so it was not exported. Make the list again, then "
    "export it."};
const TStaleWords kProjectListStoppedWords{
    "NOT CURRENT: a project list was stopped after this list was made. Make the list again.",
    "The cut list was made before a project list was stopped, so it was not exported. Make the list again, then "
    "export it."};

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
  EXPECT_EQ(shownFirst(), kCabinetChangedWords.ListNotice);
  const std::vector<std::string> under(viewer.Shown.back().Lines.begin() + 1, viewer.Shown.back().Lines.end());
  EXPECT_TRUE(under == made) << "the viewer shows " << under.size() << " lines under the words, the list made has "
                             << made.size() << "; the second: \"" << (under.size() > 1 ? under[1] : "") << "\"";
  Boxes.Answers = {TBoxButton::Ok};
  ASSERT_TRUE(ByMenu("ExportCutList"));
  ASSERT_EQ(Boxes.Shown.size(), 2u);
  EXPECT_EQ(Boxes.Shown[1].Message, kCabinetChangedWords.ListExport);
  EXPECT_TRUE(ReadWholeFile(csvPath) == exported) << "Cutlist.csv was written over";

  ASSERT_TRUE(ByMenu("CutSingleCabinet"));
  ASSERT_TRUE(ByMenu("ShowCutList"));
  EXPECT_EQ(shownFirst(), made.front()) << "the list made again";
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
  const TCabinetRecord& cab = Form->Session().Cabinet();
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
  const std::uint8_t& nailer = Form->Session().Cabinet().Milling[MillingSwitch::OneNailer];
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

// A started window whose "CutList Viewer" is the program's own, read for
// what it draws each time it opens and closed with Escape; whose lengths
// are typed into the program's own length box; whose prints go to a
// recording printer; and whose reports are dated the same day on any day.
class ListSourceWindow : public PagesWindow {
 protected:
  void SetUp() override {
    PagesWindow::SetUp();
    LengthBox = std::make_unique<TQtFractionWindow>(&Boxes);
    SetDefaultFractionWindow(LengthBox.get());
    Viewer = dynamic_cast<TQtReportViewer*>(Form->Cut1().Viewer);
    ASSERT_NE(Viewer, nullptr) << "the window's own viewer";
    Viewer->OnShown = [this](TCutListForm& form) {
      Drawn = DrawnRows(form);
      ++Views;
      QTest::keyClick(&form, Qt::Key_Escape);
    };
    Form->Cut1().Printer = &Paper;
    Form->CutListMenu().Today = [] { return QDate(2026, 12, 13); };
  }
  void TearDown() override {
    if (Form) Form->Cut1().Printer = &Form->Printer();
    if (Viewer) Viewer->OnShown = nullptr;
    SetDefaultFractionWindow(&Input);
    PagesWindow::TearDown();
    LengthBox.reset();
  }

  // The rows the viewer draws in sight, top down, trailing blanks aside: a
  // row of words that does not read whole in its room (cut off at the
  // window's side, say) is marked so.
  static std::vector<std::string> DrawnRows(TCutListForm& form) {
    QListWidget* list = form.List();
    const QRect sight = list->viewport()->rect();
    std::vector<std::string> rows;
    for (int r = 0; r < list->count(); ++r) {
      const QRect row = list->visualItemRect(list->item(r));
      if (row.top() < sight.top() || row.bottom() > sight.bottom()) break;
      const QRect room = row & sight;
      const QString text = list->item(r)->text();
      const std::string words = text.toStdString();
      const bool whole = !test::HasWords(words) || test::DrawnWhole(form, *list->viewport(), room, text);
      rows.push_back(whole ? words : "(not drawn whole) " + words);
    }
    return rows;
  }
  // Job1.kpJ holding A1-Base24, A2-Base30 and A3-Base36, saved under its
  // name through the project's Save As.
  void SaveJobOfThree() {
    ASSERT_NO_FATAL_FAILURE(AddCabinetsToProject({"Base24.k3D", "Base30.k3D", "Base36.k3D"}));
    Files.Answers.push_back(Data / "Projects" / "Job1.kpJ");
    ASSERT_TRUE(ByMenu("SaveJobAs"));
  }
  // The board chosen in the material lists priced at `price`, typed into the
  // box the Price button opens and closed with Enter.
  void TypePrice(const QString& price) {
    byhand::ShowPage(Form->PageControl(), "ToolBarB");
    RunOut(Form->SessionTimer("ToolBarBClock"));
    auto* enterPrice = Form->findChild<QLineEdit*>(QStringLiteral("EnterPrice"));
    ASSERT_TRUE(enterPrice);
    byhand::Press(Form->findChild<QToolButton*>(QStringLiteral("XiButton12")));  // "Price"
    ASSERT_TRUE(enterPrice->isVisible());
    byhand::Type(enterPrice, price);
    QTest::keyClick(enterPrice, Qt::Key_Return);
    ASSERT_FALSE(enterPrice->isVisible());
  }
  // What `show` makes the viewer draw; one view, or a failure.
  std::vector<std::string> ViewerDraws(const std::function<void()>& show) {
    const int before = Views;
    Drawn.clear();
    show();
    EXPECT_EQ(Views, before + 1) << "the viewer opened " << Views - before << " times";
    return Drawn;
  }
  // The lines Print > "Cutlist Viewer" puts on paper, page after page,
  // without the blanks that end them.
  std::vector<std::string> Printed() {
    Paper.Documents.clear();
    EXPECT_TRUE(ByMenu("PrintCutList"));
    std::vector<std::string> lines;
    for (const auto& page : Paper.Documents)
      for (const auto& t : page.Texts) lines.push_back(t.Text.substr(0, t.Text.find_last_not_of(' ') + 1));
    return lines;
  }
  // What Cut List > "Export Cutlist To File" says.
  std::string Export() {
    Boxes.Answers = {TBoxButton::Ok};
    EXPECT_TRUE(ByMenu("ExportCutList"));
    return LastMessage();
  }
  // The Cabinet page's width typed in the length box, in the unit shown.
  void TypeWidth(const char* text) {
    byhand::ShowPage(Form->PageControl(), "ToolBarB");
    RunOut(Form->SessionTimer("ToolBarBClock"));
    ASSERT_TRUE(TypeSize(*LengthBox, "Cabinet Width", QString::fromUtf8(text))) << text;
  }
  std::string SizeText() {
    const TCabinetRecord& c = Cab();
    const TFraction& f = Form->Fraction1();
    // As the viewer and the paper show it: no blank a whole inch keeps.
    auto shown = [&f](double inches) {
      std::string text = f.LengthText(inches);
      return text.erase(text.find_last_not_of(' ') + 1);
    };
    return "Cabinet Size: " + shown(c.dims[Dim::CabinetWidth]) + " x " + shown(c.dims[Dim::CabinetHeight]) + " x " +
           shown(c.dims[Dim::CabinetDepth]);
  }
  // A change made to Job1.kpJ after a list or nest of it was made, and the
  // words a person then reads of that list or nest (none: it stands).
  struct TProjectChange {
    const char* What;
    std::function<void()> Before;  // before the list is made
    std::function<void()> Make;
    const TStaleWords* Words;
  };
  // The changes of the project's cabinets that every list and nest of the
  // project is asked about, in turn on the project SaveJobOfThree saved:
  // the first, a middle and the last cabinet widened to 762 mm (the
  // millimetres chosen) and saved into the project, Add Cabinets, Delete
  // Cabinet of a middle and of the last slot, then Close Project.
  std::vector<TProjectChange> ProjectChanges() {
    auto* listing = Form->findChild<QComboBox*>("CabinetList");
    EXPECT_TRUE(listing);
    const auto choose = [this, listing](int slot) {
      byhand::Choose(listing, slot < 0 ? listing->count() + slot : slot);
      RunOut(Form->SessionTimer("CabinetLoadClock"));
    };
    const auto widen = [this, choose](int slot) {
      return [this, choose, slot] {
        choose(slot);
        TypeWidth("762");
        PressOnProjectPage("QuickJobSave");
      };
    };
    const auto remove = [this, choose](int slot) {
      return [this, choose, slot] {
        choose(slot);
        Boxes.Answers = {TBoxButton::Yes};
        PressOnProjectPage("DeleteCabinet");
      };
    };
    return {
        {"A1 widened and saved into the project", {}, widen(0), &kProjectChangedWords},
        {"A2 widened and saved into the project", {}, widen(1), &kProjectChangedWords},
        {"the last cabinet widened and saved into the project", {}, widen(-1), &kProjectChangedWords},
        {"Add Cabinets", {},
         [this] {
           Boxes.Answers = {TBoxButton::No};  // to this project
           AddCabinetToProject("Base18.k3D");
         },
         &kProjectChangedWords},
        {"Delete Cabinet A2", {}, remove(1), &kProjectChangedWords},
        {"Delete Cabinet of the last slot", {}, remove(-1), &kProjectChangedWords},
        {"Close Project", {}, [this] { ASSERT_TRUE(ByMenu("CloseProject")); }, &kProjectClosedWords},
    };
  }
  static std::vector<std::string> Under(const std::string& notice, std::vector<std::string> lines) {
    lines.insert(lines.begin(), notice);
    return lines;
  }
  static bool Holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  std::unique_ptr<TQtFractionWindow> LengthBox;
  TQtReportViewer* Viewer = nullptr;
  TRecordingPrinter Paper;
  std::vector<std::string> Drawn;
  int Views = 0;
};

// Job1.kpJ of three cabinets, Project tab > "Cutlist" (all cabinets), the
// viewer closed, then each change of the project in turn: the units
// switched (from inches to millimetres) change no size and the list
// stands; then every change of the project's cabinets (ProjectChanges),
// Change Part In Project and Change Project Grain. Cut List > "CutList
// Viewer" draws the old list under words that say what changed, the print
// prints them first, and the export says it was not exported and leaves
// Cutlist.csv as it was; so too after a price changed in the material
// lists. A cabinet too narrow added and the list made again, refused by its
// sizes: the list on screen and the export both say that a project list was
// stopped, even once the narrow cabinet is deleted again (the part table
// holds the refused run's rows, which are exported as no list). The list
// made again is current.
// While the CutList Viewer stands the window takes no command: its status
// bar says why its menus do nothing meanwhile, and once the viewer is
// closed it says again what it said before.
TEST_F(ListSourceWindow, WhileTheViewerStandsTheStatusBarSaysWhyTheMenusWait) {
  ASSERT_TRUE(ByMenu("CutSingleCabinet"));
  ASSERT_TRUE(ByMenu("PrintCutList"));
  const std::string before = test::ShownStatusMessage(*Form).toStdString();
  std::string during;
  Viewer->OnShown = [&](TCutListForm& form) {
    during = test::ShownStatusMessage(*Form).toStdString();
    QTest::keyClick(&form, Qt::Key_Escape);
  };
  ASSERT_TRUE(ByMenu("ShowCutList"));
  EXPECT_EQ(during, "The CutList Viewer is open: close it (Escape) to use the window's menus and pages.");
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), before);
}

TEST_F(ListSourceWindow, AProjectListMadeBeforeTheProjectChangedSaysSoAndIsNotExported) {
  ASSERT_NO_FATAL_FAILURE(SaveJobOfThree());
  auto* listing = Form->findChild<QComboBox*>("CabinetList");
  ASSERT_TRUE(listing);
  const auto press = [this](const char* name) { PressOnProjectPage(name); };
  const auto csv = Data / "Cutlist.csv";

  std::vector<TProjectChange> changes = ProjectChanges();
  changes.insert(changes.begin(), {"the units switched to millimetres", {},
                                   [&] { ASSERT_TRUE(ByMenu(Form->Units().FractionSelect())); }, nullptr});
  const std::vector<TProjectChange> listOnly = {
      {"Change Part In Project", {},
       [&] {
         auto* editor = Form->findChild<QComboBox*>(QStringLiteral("SelectionEditor"));
         auto* categories = Form->findChild<QComboBox*>(QStringLiteral("CabinetPartsSort"));
         ASSERT_TRUE(editor && categories);
         const std::string top = Cab().mat[Category::CabinetTop].Get();
         for (int i = 1; i < editor->count() && Form->WoodForm().Controls.WoodKind == top; ++i) byhand::Choose(editor, i);
         byhand::Choose(categories, categories->findText(QStringLiteral("Cabinet Top")));
         ASSERT_NE(Form->WoodForm().Controls.WoodKind, top);
         Boxes.Answers = {TBoxButton::Yes};
         press("ChangeProjectPart");
         RunOut(Form->SessionTimer("CabinetLoadClock"));
       },
       &kProjectChangedWords},
      {"Change Project Grain",
       [&] {
         // Another wood for A1, saved into the project: the grain command
         // then gives it to the others.
         auto* grain = Form->findChild<QComboBox*>(QStringLiteral("WoodTexture"));
         ASSERT_TRUE(grain);
         byhand::Choose(grain, grain->findText(grain->currentText() == QStringLiteral("Cherry") ? QStringLiteral("Oak")
                                                                                                : QStringLiteral("Cherry")));
         RunOut(Form->findChild<QTimer*>(QStringLiteral("ChangeGrainClock")));
         press("QuickJobSave");
       },
       [&] {
         Boxes.Answers = {TBoxButton::Yes};
         press("GrainChangeProject");
       },
       &kProjectChangedWords},
      {"a price changed in the material lists", {}, [&] { TypePrice(QStringLiteral("987.65")); },
       &kMaterialsChangedWords},
      {"a cabinet too narrow added, the list made again refused by its sizes, the cabinet deleted again", {},
       [&] {
         TCabinetRecord narrow = Cab();
         narrow.dims[Dim::CabinetWidth] = 1;
         narrow.FileName.Set("Narrow.k3D");
         ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / "Narrow.k3D", narrow));
         Files.Selections.push_back(std::vector<std::filesystem::path>{Data / "Cabinets" / "Narrow.k3D"});
         Boxes.Answers = {TBoxButton::No};  // to this project
         press("AddCabinets");
         RunOut(Form->SessionTimer("CabinetLoadClock"));
         Boxes.Answers = {TBoxButton::Ok};  // the sizes refused
         const int views = Views;
         press("FullJobCutList");
         RunOut(Form->SessionTimer("CutClock"));
         ASSERT_EQ(Views, views) << "the refused list was shown";
         byhand::Choose(listing, listing->count() - 1);
         RunOut(Form->SessionTimer("CabinetLoadClock"));
         Boxes.Answers = {TBoxButton::Yes};
         press("DeleteCabinet");
       },
       &kProjectListStoppedWords},
  };
  changes.insert(changes.end() - 1, listOnly.begin(), listOnly.end());
  for (const TProjectChange& change : changes) {
    SCOPED_TRACE(change.What);
    if (change.Before) {
      ASSERT_NO_FATAL_FAILURE(change.Before());
    }
    const std::vector<std::string> made = ViewerDraws([&] {
      press("FullJobCutList");
      RunOut(Form->SessionTimer("CutClock"));
    });
    ASSERT_FALSE(made.empty());
    ASSERT_EQ(made[0], "Todays Date: 12/13/2026") << "the list made is current";
    const std::vector<std::string> pages = Printed();
    ASSERT_EQ(Export().rfind("Export saved as", 0), 0u) << LastMessage();
    const auto exported = ReadWholeFile(csv);
    ASSERT_TRUE(exported.has_value());
    const std::size_t boxes = Boxes.Shown.size();
    ASSERT_NO_FATAL_FAILURE(change.Make());
    ASSERT_TRUE(Boxes.Answers.empty()) << "a box the change was to ask did not come";
    ASSERT_GE(Boxes.Shown.size(), boxes);

    const std::vector<std::string> shown = ViewerDraws([&] { ASSERT_TRUE(ByMenu("ShowCutList")); });
    if (!change.Words) {
      // The list's sizes stand, in the unit it was made in.
      EXPECT_EQ(shown, made);
      EXPECT_EQ(Printed(), pages);
      EXPECT_EQ(Export().rfind("Export saved as", 0), 0u) << LastMessage();
      EXPECT_TRUE(ReadWholeFile(csv) == exported) << "Cutlist.csv differs";
      continue;
    }
    const std::string notice = change.Words->ListNotice;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], notice);
    const std::vector<std::string> under(shown.begin() + 1, shown.end());
    EXPECT_TRUE(std::equal(under.begin(), under.end(), made.begin(), made.begin() + std::min(under.size(), made.size())))
        << "the viewer does not draw the list made under the words";
    EXPECT_EQ(Printed(), Under(notice, pages));
    EXPECT_EQ(Export(), change.Words->ListExport);
    EXPECT_TRUE(ReadWholeFile(csv) == exported) << "Cutlist.csv was written over";
  }
}

// Project Printing > "Quote Form" prints the quote; Print > "Cutlist
// Viewer" prints it again as it was. The labor costs typed over, the print
// says first that they were changed since.
TEST_F(ListSourceWindow, AQuotePrintedAgainAfterTheLaborCostsWereTypedSaysSo) {
  ASSERT_NO_FATAL_FAILURE(AddCabinetsToProject({"Base24.k3D", "Base30.k3D"}));
  Paper.Documents.clear();
  ASSERT_TRUE(ByMenu("PrintQuoteForm"));
  RunOut(Form->SessionTimer("QuoteClock"));
  std::vector<std::string> quote;
  for (const auto& page : Paper.Documents)
    for (const auto& t : page.Texts) quote.push_back(t.Text.substr(0, t.Text.find_last_not_of(' ') + 1));
  ASSERT_TRUE(std::any_of(quote.begin(), quote.end(), [](const std::string& l) {
    return l.find("Quote: $") != std::string::npos;
  })) << "no quote printed";
  EXPECT_EQ(Printed(), quote);
  byhand::ShowPage(Form->PageControl(), "ToolBarC");
  byhand::Press(Form->findChild<QToolButton*>(QStringLiteral("ShowShop")));
  auto* labor = Form->findChild<QLineEdit*>(QStringLiteral("LaborCosts"));
  ASSERT_TRUE(labor && labor->isVisible());
  byhand::Type(labor, QStringLiteral("250"));
  EXPECT_EQ(Printed(),
            Under("NOT CURRENT: the labor costs were changed after this list was made. Make the list again.", quote));
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// A DXF run of the cabinet, the first list of the day: the list it made,
// shown in the viewer afterwards, is headed with the day as any list is.
TEST_F(ListSourceWindow, ADxfRunsListIsHeadedWithTheDay) {
  Boxes.Answers = {TBoxButton::No};  // no nesting: the run has made its list
  ASSERT_TRUE(ByMenu("CutListDXFSingle"));
  RunOut(Form->SessionTimer("DXFSingleClock"));
  ASSERT_TRUE(Boxes.Answers.empty()) << LastMessage();
  const std::vector<std::string> shown = ViewerDraws([&] { ASSERT_TRUE(ByMenu("ShowCutList")); });
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0], "Todays Date: 12/13/2026");
}

// "Full Cutlist", then on the "Set" tab the Cabinet Face Frame set to "Oak
// ply-3/4" and back to "Oak-3/4": every value is as it was, so the viewer
// draws the list as made, the export writes Cutlist.csv, and opening
// another cabinet asks nothing. So for the cabinet the program starts with
// and for a cabinet file whose names have old characters behind them, as a
// shorter name written over a longer one left them.
TEST_F(ListSourceWindow, AMaterialSetAndSetBackChangesNoListAndAsksNothing) {
  auto* editor = Form->findChild<QComboBox*>(QStringLiteral("SelectionEditor"));
  auto* categories = Form->findChild<QComboBox*>(QStringLiteral("CabinetPartsSort"));
  auto* setPart = Form->findChild<QToolButton*>(QStringLiteral("XiButton17"));  // "Set Part"
  ASSERT_TRUE(editor && categories && setPart);
  const auto faceFrameTo = [&](const char* board) {
    const int at = editor->findText(QString::fromUtf8(board));
    ASSERT_GE(at, 0) << board;
    byhand::Choose(editor, at);
    byhand::ShowPage(Form->Cabinet().MillingPartsSet(), "SetSettings");
    byhand::Choose(categories, categories->findText(QStringLiteral("Cabinet Face Frame")));
    byhand::Press(setPart);
    ASSERT_EQ(Cab().mat[Category::CabinetFaceFrame].Get(), std::string(board).substr(0, std::string(board).find('-')));
  };
  const auto csv = Data / "Cutlist.csv";
  TCabinetRecord leftOver = Cab();
  for (TMaterialName* name : {&leftOver.mat[Category::CabinetFaceFrame], &leftOver.WoodName}) {
    name->Set("Oak plywood");
    name->Length = 3;  // "Oak", "plywood" behind it
  }
  const TCabinetRecord plain = Cab();
  const struct {
    const char* What;
    const TCabinetRecord* Next;  // opened after it
    const char* NextName;
  } cabinets[] = {{"the cabinet the program starts with", &leftOver, "LeftOver.k3D"},
                  {"a file with old characters behind its names", &plain, "Plain.k3D"}};
  for (const auto& c : cabinets) {
    SCOPED_TRACE(c.What);
    const std::vector<std::string> made = ViewerDraws([&] { ASSERT_TRUE(ByMenu("CutSingleCabinet")); });
    ASSERT_FALSE(made.empty());
    ASSERT_NO_FATAL_FAILURE(faceFrameTo("Oak ply-3/4"));
    ASSERT_EQ(ViewerDraws([&] { ASSERT_TRUE(ByMenu("ShowCutList")); }).front(),
              "NOT CURRENT: the cabinet was changed after this list was made. Make the list again.");
    ASSERT_NO_FATAL_FAILURE(faceFrameTo("Oak-3/4"));
    EXPECT_EQ(Cab().thk[Category::CabinetFaceFrame], 0.75);

    const std::vector<std::string> drawn = ViewerDraws([&] { ASSERT_TRUE(ByMenu("ShowCutList")); });
    EXPECT_TRUE(drawn == made) << "the viewer draws first: \"" << (drawn.empty() ? "" : drawn.front()) << "\"";
    fs::remove(csv);
    EXPECT_EQ(Export().rfind("Export saved as \"Cutlist.csv\"", 0), 0u) << LastMessage();
    const auto exported = ReadWholeFile(csv);
    EXPECT_TRUE(exported && exported->find("Top Rail(s)") != std::string::npos) << "Cutlist.csv was not written";
    const std::size_t shown = Boxes.Shown.size();
    ASSERT_NO_FATAL_FAILURE(OpenCabinetFile(*c.Next, c.NextName));
    EXPECT_EQ(Boxes.Shown.size(), shown) << "leaving the cabinet asked: " << LastMessage();
  }
}

// The project's cut list, then the project closed: "Linear Feet" made from
// it says the project was closed, and names no cabinet over the project's
// figures (the editor's own is still there, but the rows are not its).
TEST_F(ListSourceWindow, LinearFeetOfAClosedProjectsListNameNoCabinet) {
  ASSERT_NO_FATAL_FAILURE(AddCabinetsToProject({"Base24.k3D", "Base30.k3D"}));
  byhand::ShowPage(Form->PageControl(), "ToolBarC");
  ASSERT_FALSE(ViewerDraws([&] {
                 byhand::Press(Form->findChild<QToolButton*>("FullJobCutList"));
                 RunOut(Form->SessionTimer("CutClock"));
               }).empty());
  ASSERT_TRUE(ByMenu("CloseProject"));
  const std::vector<std::string> shown = ViewerDraws([&] { ASSERT_TRUE(ByMenu("LinearFeet")); });
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0], kProjectClosedWords.ListNotice);
  for (const std::vector<std::string>& lines : {shown, Printed()})
    for (const std::string& line : lines)
      EXPECT_NE(line.rfind("Cabinet", 0), 0u) << "\"" << line << "\" over the project's figures";
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// Cabinet files stored with a door or a drawer that cannot be made: the
// template's two doors 14 in. apart, each narrower than its stiles, and its
// drawer with a first opening of 0. "Doors" and "Drawers" draw no part of
// them, not a stile, face or bottom, and the warning names each.
TEST_F(ListSourceWindow, AStoredDoorOrDrawerThatCannotBeMadeListsNoPart) {
  struct TCase {
    const char* File;
    std::function<void(TCabinetRecord&)> Stored;
    const char* List;
    std::vector<const char*> Gone;  // groups of section A drawn for none of its parts
    const char* Named;
  } cases[] = {
      {"Apart.k3D",
       [](TCabinetRecord& r) {
         r.Block(0)[SectionByte::LowerDoors] = 2;
         r.dims[Dim::DoubleDoorSpace] = 14;
       },
       "DoorCutList", {"Door Panels(s)", "Door Top Rail(s)", "Door Left Stile(s)", "Door Right Stile(s)"},
       "Door 1A\rDoor 2A"},
      {"NoDrawer.k3D", [](TCabinetRecord& r) { r.dims[Dim::OpeningDrawerA1] = 0; }, "DrawerCutList",
       {"Drawer Face(s)", "Drawer Front(s)", "Drawer Side(s)", "Drawer Bottom(s)"}, "Drawer 1A"},
  };
  const TCabinetRecord start = Cab();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    TCabinetRecord stored = start;
    c.Stored(stored);
    OpenCabinetFile(stored, c.File, true);
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::Ok};
    const std::vector<std::string> drawn = ViewerDraws([&] { ASSERT_TRUE(ByMenu(c.List)); });
    ASSERT_FALSE(drawn.empty());
    for (const std::string& row : drawn)
      for (const char* group : c.Gone) {
        std::string name = group;
        name.resize(20, ' ');
        EXPECT_EQ(row.find(name + "A "), std::string::npos) << "drawn: " << row;
      }
    EXPECT_EQ(LastMessage(), std::string("There is no room to make these doors and drawers. None of their parts is in "
                                         "the cutlist or the part files:\r\r") +
                                 c.Named +
                                 "\r\rMore doors or drawers than fit. Make the cabinet or its openings larger, "
                                 "or give it fewer doors or drawers, and save it.");
  }
}

// A project of three cabinets whose second holds the template's two doors
// 14 in. apart and whose third a drawer with a first opening of 0: the
// project's list is refused, and its words name each door and drawer with
// the cabinet it is in, as the project labels it.
TEST_F(ListSourceWindow, AProjectListNamesTheCabinetOfEachDoorOrDrawerThatCannotBeMade) {
  TCabinetRecord apart = Cab(), noDrawer = Cab();
  apart.Block(0)[SectionByte::LowerDoors] = 2;
  apart.dims[Dim::DoubleDoorSpace] = 14;
  noDrawer.dims[Dim::OpeningDrawerA1] = 0;
  ASSERT_NO_FATAL_FAILURE(
      AddCabinetFilesToProject({{"Base.k3D", Cab()}, {"Apart.k3D", apart}, {"NoDrawer.k3D", noDrawer}}));
  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::Ok};
  const int views = Views;
  byhand::ShowPage(Form->PageControl(), "ToolBarC");
  byhand::Press(Form->findChild<QToolButton*>("FullJobCutList"));
  RunOut(Form->SessionTimer("CutClock"));
  EXPECT_EQ(Views, views) << "the refused list was shown";
  EXPECT_EQ(LastMessage(),
            "There is no room to make these doors and drawers. None of their parts is in the cutlist or the part "
            "files:\r\rDoor 1A of cabinet A2\rDoor 2A of cabinet A2\rDrawer 1A of cabinet A3\r\rDoors or drawers "
            "in a cabinet that is not large enough. Make these cabinets or their openings larger, or give them "
            "fewer doors or drawers, and save them in the project.");
}

// "Full Cutlist" of the cabinet 36 in. wide (813 mm), then the width typed
// to 18 in. (1219 mm): "Linear Feet" and "Exact Linear Feet" are made from
// the old list, and say so above it in the viewer and on paper, naming the
// cabinet as it was when the list was made, not as it is now; the export
// of the old list is refused.
struct TWidthChange {
  const char* Name;
  bool Millimetres;
  const char* Listed;
  const char* Typed;
  const char* Loss;  // the machine loss typed for the exact list
};
std::ostream& operator<<(std::ostream& out, const TWidthChange& c) { return out << c.Name; }
class LinearFeetWindow : public ListSourceWindow, public ::testing::WithParamInterface<TWidthChange> {};

TEST_P(LinearFeetWindow, MadeFromAListOfACabinetChangedSinceSaySoAndNameTheCabinetAsListed) {
  const TWidthChange& c = GetParam();
  if (c.Millimetres) {
    ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
  }
  ASSERT_NO_FATAL_FAILURE(TypeWidth(c.Listed));
  const std::string listed = SizeText();
  ASSERT_FALSE(ViewerDraws([&] { ASSERT_TRUE(ByMenu("CutSingleCabinet")); }).empty());
  ASSERT_EQ(Export().rfind("Export saved as", 0), 0u) << LastMessage();
  const auto csv = Data / "Cutlist.csv";
  const auto exported = ReadWholeFile(csv);
  ASSERT_NO_FATAL_FAILURE(TypeWidth(c.Typed));
  const std::string typed = SizeText();
  ASSERT_NE(typed, listed);

  const std::string notice = kCabinetChangedWords.ListNotice;
  for (const bool exact : {false, true}) {
    SCOPED_TRACE(exact ? "Exact Linear Feet" : "Linear Feet");
    const std::vector<std::string> shown = ViewerDraws([&] {
      if (!exact) {
        ASSERT_TRUE(ByMenu("LinearFeet"));
        return;
      }
      bool chosen = false;
      ASSERT_TRUE(TypeLength(*LengthBox, QString::fromUtf8(c.Loss), [&] { chosen = ByMenu("ExactLinearFeet"); }));
      ASSERT_TRUE(chosen);
    });
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], notice);
    EXPECT_TRUE(Holds(shown, listed)) << "no \"" << listed << "\" drawn";
    EXPECT_FALSE(Holds(shown, typed)) << "\"" << typed << "\" drawn over the old list's figures";
    const std::vector<std::string> paper = Printed();
    ASSERT_FALSE(paper.empty());
    EXPECT_EQ(paper[0], notice);
    EXPECT_TRUE(Holds(paper, listed));
    EXPECT_FALSE(Holds(paper, typed));
  }
  EXPECT_EQ(Export(), kCabinetChangedWords.ListExport);
  EXPECT_TRUE(ReadWholeFile(csv) == exported) << "Cutlist.csv was written over";
}

INSTANTIATE_TEST_SUITE_P(Units, LinearFeetWindow,
                         ::testing::Values(TWidthChange{"Inches", false, "36", "18", "0"},
                                           TWidthChange{"Millimetres", true, "813", "1219", "3"}),
                         [](const ::testing::TestParamInfo<TWidthChange>& info) { return std::string(info.param.Name); });

// A window whose nests are made as a person makes them: a DXF run chosen
// from the menu, Yes to the processing question, "See Nest"; whose nest
// folder is chosen; and whose sheets and labels print on the recording
// printer.
class NestSourceWindow : public ListSourceWindow {
 protected:
  void SetUp() override {
    ListSourceWindow::SetUp();
    Folder = Root / "Nests";
    std::filesystem::create_directories(Folder);
    Form->DXF1().NestSavePath = Folder.string();
  }
  // The nest of the DXF run `command`, whose step is `clock`, seen.
  TNestForm& MadeNest(const char* command, const char* clock) {
    Boxes.Answers = {TBoxButton::Yes, TBoxButton::Yes};  // ready; "See Nest"
    EXPECT_TRUE(ByMenu(command));
    RunOut(Form->SessionTimer(clock));
    RunOut(Form->SessionTimer("NestClock"));
    EXPECT_TRUE(Boxes.Answers.empty()) << LastMessage();
    TNestForm& nest = Form->CncMenus().NestForm();
    EXPECT_TRUE(test::WaitUntil([&] { return nest.isVisible(); })) << LastMessage();
    nest.PrintTo(Paper);
    return nest;
  }
  // The line the window draws above the sheet, when it draws one whole.
  static std::string DrawnNotice(TNestForm& nest) {
    auto* line = nest.findChild<QLabel*>(QStringLiteral("NotCurrent"));
    if (!line || !test::DrawnWhole(nest, *line, line->contentsRect(), line->text())) return {};
    return line->text().toStdString();
  }
  // The sheet's size as the window's header draws it: "48 x 96".
  static std::string DrawnSize(TNestForm& nest) {
    std::string size;
    for (QLabel* value : {nest.WidthValue(), nest.LengthValue()}) {
      if (!test::DrawnWhole(nest, *value, value->contentsRect(), value->text())) return "(not drawn)";
      size += (size.empty() ? "" : " x ") + value->text().toStdString();
    }
    return size;
  }
  // Whether the header comes to draw `size`.
  [[nodiscard]] static bool DrawsSize(TNestForm& nest, const std::string& size) {
    return test::WaitUntil([&] { return DrawnSize(nest) == size; });
  }
  // What Save Nest says.
  std::string SaveNest(TNestForm& nest) {
    Boxes.Answers = {TBoxButton::Ok};
    byhand::Press(nest.Button("SaveNest"));
    EXPECT_TRUE(Boxes.Answers.empty()) << "Save Nest said nothing";
    return LastMessage();
  }
  // The lines of the sheet printed by Print Sheet, Yes to its question.
  std::vector<std::string> PrintedSheet(TNestForm& nest) {
    Paper.Documents.clear();
    Boxes.Answers = {TBoxButton::Yes};
    byhand::Press(nest.Button("PrintSheet"));
    EXPECT_TRUE(Boxes.Answers.empty()) << "no question before the print";
    std::vector<std::string> lines;
    for (const auto& page : Paper.Documents)
      for (const auto& t : page.Texts) lines.push_back(t.Text);
    return lines;
  }
  // Every file below the nest folder, with its bytes and the file it is
  // on the disk: a file written again, even with the same bytes, differs.
  std::map<std::string, std::string> InFolder() const {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Folder)) {
      struct stat st {};
      if (!e.is_regular_file() || ::stat(e.path().c_str(), &st) != 0) continue;
      files[std::filesystem::relative(e.path(), Folder).string()] =
          std::to_string(st.st_ino) + ":" + ReadWholeFile(e.path()).value_or("?");
    }
    return files;
  }
  // The nest refused as made before a change: the window draws the line,
  // Save Nest says so and leaves the nest folder as it was, and the sheet
  // prints the line before its caption.
  void ExpectNotCurrent(TNestForm& nest, const TStaleWords& words) {
    const std::string notice = words.NestNotice;
    EXPECT_TRUE(test::WaitUntil([&] { return DrawnNotice(nest) == notice; })) << "drawn: \"" << DrawnNotice(nest) << "\"";
    const std::map<std::string, std::string> before = InFolder();
    EXPECT_EQ(SaveNest(nest), words.NestSave);
    EXPECT_TRUE(InFolder() == before) << "the nest folder was written";
    const std::vector<std::string> printed = PrintedSheet(nest);
    const auto at = std::find(printed.begin(), printed.end(), notice);
    EXPECT_NE(at, printed.end()) << "no line printed";
    EXPECT_TRUE(at < std::find(printed.begin(), printed.end(), CaptionOf(printed))) << "the line printed after the caption";
  }
  static std::string CaptionOf(const std::vector<std::string>& printed) {
    for (const std::string& line : printed)
      if (line.find("  Sheet: ") != std::string::npos) return line;
    return "(no caption printed)";
  }

  std::filesystem::path Folder;
};

// Full Cutlist DXF and its nest, saved; then the units switched: the
// header draws the sheet in the unit chosen and the nest stands (Save Nest
// saves). The cabinet then widened: the window draws above the sheet that
// the nest is not current; Save Nest says it was not saved and leaves the
// nest folder as it was; Print Sheet prints the line first under the
// sheet; DXF Nesting Lables asks first, No prints nothing, Yes prints the
// labels. The nest made again stands.
struct TNestUnits {
  const char* Name;
  bool Millimetres;
  const char* Size;       // the first sheet in the unit of the run
  const char* OtherSize;  // and in the other
  const char* Typed;
};
std::ostream& operator<<(std::ostream& out, const TNestUnits& c) { return out << c.Name; }
class NestSourceUnits : public NestSourceWindow, public ::testing::WithParamInterface<TNestUnits> {};

TEST_P(NestSourceUnits, ANestOfACabinetChangedSinceSaysSoIsNotSavedAndPrintsTheLine) {
  const TNestUnits& c = GetParam();
  QAction* metric = Form->Units().FractionSelect();
  if (c.Millimetres) {
    ASSERT_TRUE(ByMenu(metric));
  }
  TNestForm& nest = MadeNest("CutListDXFSingle", "DXFSingleClock");
  EXPECT_EQ(DrawnNotice(nest), "");
  EXPECT_TRUE(DrawsSize(nest, c.Size)) << DrawnSize(nest);
  ASSERT_EQ(SaveNest(nest).rfind("DXF files have been saved to:", 0), 0u) << LastMessage();

  ASSERT_TRUE(ByMenu(metric));
  EXPECT_TRUE(DrawsSize(nest, c.OtherSize)) << DrawnSize(nest);
  ASSERT_EQ(SaveNest(nest).rfind("DXF files have been saved to:", 0), 0u) << "after the units switched";
  EXPECT_EQ(DrawnNotice(nest), "");
  ASSERT_TRUE(ByMenu(metric));
  const std::map<std::string, std::string> saved = InFolder();
  ASSERT_FALSE(saved.empty());

  ASSERT_NO_FATAL_FAILURE(TypeWidth(c.Typed));
  ExpectNotCurrent(nest, kCabinetChangedWords);
  EXPECT_TRUE(InFolder() == saved);
  const std::string notice = kCabinetChangedWords.NestNotice;

  Paper.Documents.clear();
  Boxes.Answers = {TBoxButton::No};
  ASSERT_TRUE(ByMenu("PrintSheetLables"));
  EXPECT_EQ(LastMessage(), notice + "\r\rThe labels name the parts of that nest as it was made. Print them anyway?");
  EXPECT_TRUE(Paper.Documents.empty()) << "labels printed after No";
  Boxes.Answers = {TBoxButton::Yes};
  ASSERT_TRUE(ByMenu("PrintSheetLables"));
  EXPECT_FALSE(Paper.Documents.empty()) << "no labels printed after Yes";

  TNestForm& again = MadeNest("CutListDXFSingle", "DXFSingleClock");
  EXPECT_EQ(DrawnNotice(again), "");
  EXPECT_EQ(SaveNest(again).rfind("DXF files have been saved to:", 0), 0u) << LastMessage();
}

INSTANTIATE_TEST_SUITE_P(Units, NestSourceUnits,
                         ::testing::Values(TNestUnits{"Inches", false, "60 x 60", "1524 x 1524", "30"},
                                           TNestUnits{"Millimetres", true, "1524 x 1524", "60 x 60", "762"}),
                         [](const ::testing::TestParamInfo<TNestUnits>& info) { return std::string(info.param.Name); });

// A cabinet's DXF run (Full Cutlist DXF) and its nest, saved; then another
// cabinet opened, nothing edited. The nest is of a cabinet that stands: the
// window draws above the sheet which cabinet it was made from and that
// another was opened, Save Nest saves it (the nest folder then holds the
// same files, byte for byte: the first cabinet's), Print Sheet prints that
// line with the sheet, and the labels print without a question. The run's
// list in the viewer says the same above its rows and is exported. The
// nest's cabinet from the library, and from the project's first, middle
// and last slot. A cabinet listed with an edit left unsaved is held by
// nothing once another is opened (No to saving it): its nest and list
// say that the cabinet was changed, and are refused.
TEST_F(NestSourceWindow, ANestOfACabinetStandsWhenAnotherCabinetIsOpened) {
  auto* listing = Form->findChild<QComboBox*>("CabinetList");
  ASSERT_TRUE(listing);
  const auto library = [this](const char* name, double width) {
    return [this, name, width] {
      TCabinetRecord cabinet = Cab();
      cabinet.dims[Dim::CabinetWidth] = width;
      OpenCabinetFile(cabinet, name);
    };
  };
  const auto slot = [this, listing](int index) {
    return [this, listing, index] {
      byhand::Choose(listing, index);
      RunOut(Form->SessionTimer("CabinetLoadClock"));
    };
  };
  // The names and bytes of the files in the nest folder; of the nest's own
  // record, what it lists (its first line ties the file it is to the
  // program, and a record written again is another file).
  const auto contents = [this] {
    std::map<std::string, std::string> files = InFolder();
    for (auto& [name, file] : files) {
      file.erase(0, file.find(':') + 1);
      if (std::filesystem::path(name).filename().string().rfind(".nest-files", 0) == 0)
        file.erase(0, file.find('\n') + 1);
    }
    return files;
  };
  struct TRow {
    const char* What;
    std::function<void()> First;  // the cabinet of the nest in the editor
    std::function<void()> Other;
    const char* NestNote;  // null: the nest is refused as changed
    const char* ListNote;
  };
  const TRow rows[] = {
      {"Base24 from the library, then Base36 opened", library("Base24.k3D", 24), library("Base36.k3D", 36),
       "Made from Base24.k3D: another cabinet was opened after this nest was made.",
       "Made from Base24.k3D: another cabinet was opened after this list was made."},
      {"Base24 widened and not saved, then Base36 opened",
       [&] {
         library("Base24.k3D", 24)();
         TypeWidth("30");
       },
       library("Base36.k3D", 36), nullptr, nullptr},
      {"Base24 widened to 30 and listed, then saved with the Setup tab's Save, then Base36 opened",
       [&] {
         library("Base24.k3D", 24)();
         TypeWidth("30");
       },
       [&] {
         byhand::Press(Form->Setup().QuickSave());
         ASSERT_TRUE(Boxes.Answers.empty()) << LastMessage();
         TCabinetRecord saved{};
         ASSERT_TRUE(ReadCabinetFile(Data / "Cabinets" / "Base24.k3D", saved));
         ASSERT_EQ(saved.dims[Dim::CabinetWidth], 30);
         library("Base36.k3D", 36)();
       },
       "Made from Base24.k3D: another cabinet was opened after this nest was made.",
       "Made from Base24.k3D: another cabinet was opened after this list was made."},
      {"A1 of the project, then A3 chosen",
       [&] {
         SaveJobOfThree();
         slot(0)();
       },
       slot(2), "Made from Base24.k3D: another cabinet was opened after this nest was made.",
       "Made from Base24.k3D: another cabinet was opened after this list was made."},
      {"A2 of the project, then A1 chosen", slot(1), slot(0),
       "Made from Base30.k3D: another cabinet was opened after this nest was made.",
       "Made from Base30.k3D: another cabinet was opened after this list was made."},
      {"A3 of the project, then A2 chosen", slot(2), slot(1),
       "Made from Base36.k3D: another cabinet was opened after this nest was made.",
       "Made from Base36.k3D: another cabinet was opened after this list was made."},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.What);
    ASSERT_NO_FATAL_FAILURE(row.First());
    TNestForm& nest = MadeNest("CutListDXFSingle", "DXFSingleClock");
    ASSERT_EQ(DrawnNotice(nest), "");
    // Where the first cabinet's nest went, and how many files it has.
    const std::string savedTo = SaveNest(nest);
    ASSERT_EQ(savedTo.rfind("DXF files have been saved to:\r\r" + Folder.string(), 0), 0u) << savedTo;
    const std::map<std::string, std::string> saved = contents();
    const std::vector<std::string> made = ViewerDraws([&] { ASSERT_TRUE(ByMenu("ShowCutList")); });
    ASSERT_FALSE(made.empty());
    ASSERT_NO_FATAL_FAILURE(row.Other());
    ASSERT_TRUE(Boxes.Answers.empty()) << LastMessage();

    const std::vector<std::string> shown = ViewerDraws([&] { ASSERT_TRUE(ByMenu("ShowCutList")); });
    ASSERT_FALSE(shown.empty());
    const std::vector<std::string> under(shown.begin() + 1, shown.end());
    EXPECT_TRUE(std::equal(under.begin(), under.end(), made.begin(), made.begin() + std::min(under.size(), made.size())))
        << "the viewer does not draw the list made under its first line";
    if (!row.NestNote) {
      EXPECT_EQ(shown[0], kCabinetChangedWords.ListNotice);
      EXPECT_EQ(Export(), kCabinetChangedWords.ListExport);
      ExpectNotCurrent(nest, kCabinetChangedWords);
      continue;
    }
    EXPECT_EQ(shown[0], row.ListNote);
    EXPECT_EQ(Export().rfind("Export saved as", 0), 0u) << LastMessage();
    EXPECT_TRUE(test::WaitUntil([&] { return DrawnNotice(nest) == row.NestNote; }))
        << "drawn: \"" << DrawnNotice(nest) << "\"";
    EXPECT_EQ(SaveNest(nest), savedTo);
    EXPECT_TRUE(contents() == saved) << "the nest folder holds other files than the first cabinet's nest";
    const std::vector<std::string> printed = PrintedSheet(nest);
    const auto at = std::find(printed.begin(), printed.end(), row.NestNote);
    EXPECT_NE(at, printed.end()) << "no line printed";
    EXPECT_TRUE(at < std::find(printed.begin(), printed.end(), CaptionOf(printed))) << "the line printed after the caption";
    const std::size_t boxes = Boxes.Shown.size();
    Paper.Documents.clear();
    ASSERT_TRUE(ByMenu("PrintSheetLables"));
    EXPECT_EQ(Boxes.Shown.size(), boxes) << LastMessage();
    EXPECT_FALSE(Paper.Documents.empty()) << "no labels printed";
  }
}

// A library cabinet's DXF run (Full Cutlist DXF) and its nest, then another
// cabinet opened, nothing edited; then the first cabinet's file written
// over on disk with another width. The list and the nest were made from a
// cabinet that no longer stands: the viewer and the nest say NOT CURRENT,
// the list is not exported and the nest not saved. Base24, Base30 and
// Base36 in turn.
TEST_F(NestSourceWindow, AOneCabinetListAndNestWhoseFileChangedOnDiskSayNotCurrent) {
  const auto open = [this](const char* name, double width) {
    TCabinetRecord cabinet = Cab();
    cabinet.dims[Dim::CabinetWidth] = width;
    OpenCabinetFile(cabinet, name);
  };
  struct TRow {
    const char* First;
    double Width;
    const char* Other;
    double OtherWidth;
  };
  const TRow rows[] = {{"Base24.k3D", 24, "Base30.k3D", 30},
                       {"Base30.k3D", 30, "Base36.k3D", 36},
                       {"Base36.k3D", 36, "Base24.k3D", 24}};
  for (const TRow& row : rows) {
    SCOPED_TRACE(std::string(row.First) + " listed, " + row.Other + " opened, then " + row.First + " changed on disk");
    ASSERT_NO_FATAL_FAILURE(open(row.First, row.Width));
    TNestForm& nest = MadeNest("CutListDXFSingle", "DXFSingleClock");
    ASSERT_EQ(DrawnNotice(nest), "");
    const std::vector<std::string> made = ViewerDraws([&] { ASSERT_TRUE(ByMenu("ShowCutList")); });
    ASSERT_FALSE(made.empty());
    ASSERT_NO_FATAL_FAILURE(open(row.Other, row.OtherWidth));
    TCabinetRecord changed{};
    ASSERT_TRUE(ReadCabinetFile(Data / "Cabinets" / row.First, changed));
    changed.dims[Dim::CabinetWidth] = row.Width + 2;
    ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / row.First, changed));

    const std::vector<std::string> shown = ViewerDraws([&] { ASSERT_TRUE(ByMenu("ShowCutList")); });
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], "NOT CURRENT: the cabinet was changed after this list was made. Make the list again.");
    EXPECT_EQ(Export(),
              "The cut list was made before the cabinet was changed, so it was not exported. Make the list again, "
              "then export it.");
    ExpectNotCurrent(nest, kCabinetChangedWords);
  }
}

// Job1.kpJ of three cabinets, All Cabinets Cutlist DXF and its nest. A
// note attached to the project's cabinet, the customer's name typed, a
// price changed in the material lists and the units switched to
// millimetres change none of its parts: Save Nest saves it each time. Each
// change of the project's cabinets (ProjectChanges) after the nest made
// again is drawn above the sheet, refuses Save Nest and prints with the
// sheet.
TEST_F(NestSourceWindow, AProjectNestSaysWhenTheProjectsCabinetsChangedAndNothingElse) {
  ASSERT_NO_FATAL_FAILURE(SaveJobOfThree());
  const auto saves = [this](TNestForm& nest) {
    return SaveNest(nest).rfind("DXF files have been saved to:", 0) == 0 && DrawnNotice(nest).empty();
  };

  TNestForm& nest = MadeNest("ProjectAllCabinetsDXF", "CutClock");
  ASSERT_TRUE(saves(nest)) << LastMessage();
  AttachNote(QStringLiteral("glue the backs"));
  EXPECT_TRUE(saves(nest)) << "after a note: " << LastMessage();
  PressOnProjectPage("ShowCustomer");
  auto* first = Form->findChild<QLineEdit*>(QStringLiteral("FirstName"));
  ASSERT_TRUE(first && first->isVisible());
  byhand::Type(first, QStringLiteral("Ada"));
  EXPECT_TRUE(saves(nest)) << "after the customer's name: " << LastMessage();
  ASSERT_NO_FATAL_FAILURE(TypePrice(QStringLiteral("987.65")));
  EXPECT_TRUE(saves(nest)) << "after a price: " << LastMessage();
  ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
  EXPECT_TRUE(saves(nest)) << "after the units switched: " << LastMessage();

  for (const TProjectChange& change : ProjectChanges()) {
    SCOPED_TRACE(change.What);
    TNestForm& made = MadeNest("ProjectAllCabinetsDXF", "CutClock");
    ASSERT_TRUE(DrawnNotice(made).empty());
    ASSERT_NO_FATAL_FAILURE(change.Make());
    ASSERT_TRUE(Boxes.Answers.empty()) << "a box the change was to ask did not come";
    ExpectNotCurrent(made, *change.Words);
  }
}

}  // namespace
}  // namespace trevona
