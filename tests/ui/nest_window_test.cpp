// The nesting step of the main window stopped by a part larger than its
// sheet: the nesting's own message first, then the output window's, both in
// the nesting window's information box, and no window of sheets.
#include <QApplication>
#include <QDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <QToolButton>
#include <algorithm>
#include <fstream>
#include <set>

#include "PagesWindow.h"
#include "RealBoxes.h"
#include "support/ByHand.h"
#include "support/ScreenShot.h"
#include "support/WaitUntil.h"
#include "cabinet/WoodForm.h"
#include "cnc/DXF.h"
#include "cnc/qt/NestForm.h"
#include "ui/CncMenus.h"
#include "ui/UnitMenu.h"
#include "platform/Files.h"
#include "platform/NumberText.h"

namespace trevona {
namespace {

class NestWindow : public PagesWindow {
 protected:
  // One part file of `width` x `length` inches in the run's output.
  void AddPart(const std::string& name, double width, double length, const std::string& material = "Birch ply-0.75") {
    TDXF& dxf = Form->DXF1();
    dxf.DXFOut = material;
    Part = {width, length, 0.75, "Birch ply-3/4", 0};
    dxf.WoodDims = &Part;
    ASSERT_TRUE(dxf.OpenPartFile(name, "Part"));
    dxf.WriteSection("ENTITIES");
    dxf.WritePolyline("CutOut", "0", "0", "0", "-0.75");
    for (auto [x, y] : {std::pair{0.0, 0.0}, {length, 0.0}, {length, width}, {0.0, width}})
      dxf.WriteVertex("CutOut", FloatText(x), FloatText(y), "0");
    dxf.WriteSeqEnd("CutOut");
    dxf.WriteEndSec();
    dxf.WriteEof();
  }
  // A run of "Base1.k3D" begun, its output folder cleared.
  TDXF& StartRun() {
    TDXF& dxf = Form->DXF1();
    dxf.DXFName = "Base1.k3D";
    dxf.Enable = true;
    dxf.ClearOutput();
    return dxf;
  }
  // The nesting step run out, "See Nest" answered: the window of sheets.
  TNestForm& SeeNest() {
    Boxes.Answers = {TBoxButton::Yes};
    QTimer* clock = Form->findChild<QTimer*>("NestClock");
    EXPECT_NE(clock, nullptr);
    clock->start();
    RunOut(clock);
    TNestForm& nest = Form->CncMenus().NestForm();
    EXPECT_TRUE(test::WaitUntil([&] { return nest.isVisible(); })) << LastMessage();
    return nest;
  }
  // The names of the DXF files standing in `folder` itself.
  static std::set<std::string> DxfFilesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
      if (e.is_regular_file() && e.path().extension() == ".dxf") names.insert(e.path().filename().string());
    return names;
  }
  // The names of the sheet files of the nest shown now.
  std::set<std::string> SheetsOfTheNest() {
    std::set<std::string> names;
    for (const std::string& line : Form->DXF1().NestedFiles)
      names.insert(std::filesystem::path(GetField(line, 0, ',')).filename().string());
    return names;
  }
  // The kerf as Machining > Kerf Setting takes it: `whole` inches and the
  // fraction at `fraction` in the list, or none (-1).
  [[nodiscard]] bool KerfByMenu(int whole, int fraction) {
    Input.Steps.push_back([whole, fraction](TFractionInput& in) {
      in.EditChanged(std::to_string(whole));
      if (fraction < 0) in.AbortClick();
      else in.ClickItem(fraction);
    });
    return ByMenu("KerfSetting");
  }
  TWoodDims Part;
};

TEST_F(NestWindow, OversizeStopShowsTheNestingsMessageThenTheWindows) {
  TDXF& dxf = StartRun();
  AddPart("Side-A1", 20, 30);
  AddPart("Huge-A1", 30, 200);
  dxf.Enable = false;
  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::Ok, TBoxButton::Ok};
  QTimer* clock = Form->findChild<QTimer*>("NestClock");
  ASSERT_NE(clock, nullptr);
  clock->start();
  RunOut(clock);
  ASSERT_TRUE(test::WaitUntil([&] { return Boxes.Shown.size() >= 2; })) << LastMessage();
  ASSERT_EQ(Boxes.Shown.size(), 2u) << LastMessage();
  EXPECT_EQ(Boxes.Shown[0].Message,
            "Part name Huge-A1.dxf\ris larger than the sheet.\r\rThe nesting has been terminated.");
  EXPECT_EQ(Boxes.Shown[1].Message, "Please correct the part Huge-A1.dxf which will not fit the sheet.");
  for (const TMessageBoxLayout& box : Boxes.Shown) EXPECT_EQ(box.Kind, TBoxKind::Information);
  EXPECT_FALSE(Form->CncMenus().NestForm().isVisible());
  EXPECT_TRUE(dxf.NestedFiles.empty());
}

// Print Setup chosen from the menus while the nesting window, which stays
// on top, is open: the form opens above it, and Escape closes the form,
// then the nesting window.
TEST_F(NestWindow, PrintSetupOpensAboveTheNestingWindowAndEscapeClosesEach) {
  StartRun();
  AddPart("Side-A1", 20, 30);
  // The run stays on, as a DXF run leaves it for the nesting: its sheet is
  // written and the window draws it.
  Boxes.Answers = {TBoxButton::Yes};  // "See Nest"
  QTimer* clock = Form->findChild<QTimer*>("NestClock");
  ASSERT_NE(clock, nullptr);
  clock->start();
  RunOut(clock);
  TNestForm& nest = Form->CncMenus().NestForm();
  ASSERT_TRUE(test::WaitUntil([&] { return nest.isVisible(); })) << LastMessage();
  ASSERT_TRUE(nest.windowFlags() & Qt::WindowStaysOnTopHint);

  bool seen = false, onTop = false, closed = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || dialog->objectName() != "PrintSetupDialog") return;
    poll.stop();
    seen = true;
    onTop = dialog->windowFlags() & Qt::WindowStaysOnTopHint;
    // What the screen shows there, for a person to look at.
    if (test::WaitUntil([&] { return dialog->windowHandle() && dialog->windowHandle()->isExposed(); }))
      test::SaveScreen({&nest, dialog}, TREVONA_TEST_OUTPUT, "nest_print_setup_over_the_nesting_window.png");
    QTest::keyClick(dialog, Qt::Key_Escape);
    closed = !dialog->isVisible();
  });
  poll.start(20);
  ASSERT_TRUE(ByMenu("PrintSetup"));
  ASSERT_TRUE(test::WaitUntil([&] { return seen; }));
  EXPECT_TRUE(onTop) << "the form would open behind the nesting window";
  EXPECT_TRUE(closed);
  EXPECT_TRUE(nest.isVisible());

  QTest::keyClick(&nest, Qt::Key_Escape);
  EXPECT_FALSE(nest.isVisible());
}

// The kerf set to 10 after the nest: Save Nest asks, Yes lays the parts out
// again on more sheets and says nothing was saved; the next Save Nest, with
// no folder chosen yet, offers the choice and saves into the folder chosen.
// The kerf back to 1/8: Yes again, saved again. Each time the run folder
// and the nest's folder hold the sheets of the nest laid out last and no
// other, and a file of the person's own in the nest's folder stays.
TEST_F(NestWindow, ANestLaidOutAgainLeavesOnlyItsOwnSheetsInTheRunAndNestFolders) {
  TDXF& dxf = StartRun();
  dxf.DXFProject = "Kitchen1.kpJ";
  for (int i = 0; i < 12; ++i) AddPart("Part" + std::to_string(i), 20, 20);
  const std::filesystem::path run = Data / "DXFFolder", nests = Root / "Nests", folder = nests / "Kitchen1";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Notes.txt") << "glue the backs\n";
  dxf.NestSavePath.clear();
  TNestForm& nest = SeeNest();
  ASSERT_TRUE(nest.isVisible());
  EXPECT_EQ(dxf.Kerf, 0.125);
  const std::set<std::string> first = SheetsOfTheNest();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(DxfFilesIn(run), first);

  test::TRealBoxes boxes(&Boxes);
  ASSERT_TRUE(KerfByMenu(10, -1));
  ASSERT_EQ(dxf.Kerf, 10);
  boxes.Steps = {test::TBoxStep::Yes, test::TBoxStep::Ok};
  byhand::Press(nest.Button("SaveNest"));
  ASSERT_TRUE(boxes.Steps.empty());
  ASSERT_EQ(boxes.Shown.size(), 2u);
  const std::set<std::string> wide = SheetsOfTheNest();
  ASSERT_GT(wide.size(), first.size());
  EXPECT_EQ(boxes.Shown[1], "The parts were nested again with the present settings: " + std::to_string(wide.size()) +
                                " sheets. Nothing was saved yet: look the new nest over, then press the save button "
                                "again.");
  EXPECT_EQ(DxfFilesIn(run), wide);
  EXPECT_TRUE(DxfFilesIn(folder).empty());

  // No folder chosen: the choice is offered, and the save goes on into it.
  Files.Answers.push_back(nests / "x.dxf");
  boxes.Steps = {test::TBoxStep::Ok, test::TBoxStep::Ok};
  byhand::Press(nest.Button("SaveNest"));
  ASSERT_TRUE(boxes.Steps.empty());
  ASSERT_EQ(boxes.Shown.size(), 4u);
  EXPECT_EQ(boxes.Shown[2].substr(0, 43), "No path to a folder has been selected yet.\n");
  EXPECT_EQ(dxf.NestSavePath, nests.string());
  EXPECT_EQ(boxes.Shown[3], "DXF files have been saved to:\n\n" + folder.string() + "\n\n" +
                                std::to_string(wide.size()) + " sheet files of this nest.");
  EXPECT_EQ(DxfFilesIn(folder), wide);

  ASSERT_TRUE(KerfByMenu(0, 1));
  ASSERT_EQ(dxf.Kerf, 0.125);
  boxes.Steps = {test::TBoxStep::Yes, test::TBoxStep::Ok, test::TBoxStep::Ok};
  byhand::Press(nest.Button("SaveNest"));
  byhand::Press(nest.Button("SaveNest"));
  ASSERT_TRUE(boxes.Steps.empty());
  ASSERT_EQ(boxes.Shown.size(), 7u);
  EXPECT_EQ(SheetsOfTheNest(), first);
  EXPECT_EQ(boxes.Shown[6], "DXF files have been saved to:\n\n" + folder.string() + "\n\n" +
                                std::to_string(first.size()) + " sheet files of this nest.\n\n" +
                                std::to_string(wide.size() - first.size()) +
                                " files of the nest saved there before were taken out: the folder holds this nest "
                                "alone.");
  EXPECT_EQ(DxfFilesIn(run), first);
  EXPECT_EQ(DxfFilesIn(folder), first);
  EXPECT_TRUE(std::filesystem::exists(folder / "Notes.txt"));
  EXPECT_EQ(dxf.SheetsNotWritten(), std::vector<std::string>{});
}

// A nest folder with no record, holding sixty sheets of a nest saved there
// before and a person's plan named as a sheet is: Save Nest asks, naming
// every one of them in a question that scrolls, and Yes takes out those
// and no other file.
TEST_F(NestWindow, TheQuestionBeforeASaveNamesEveryFileYesTakesOut) {
  TDXF& dxf = StartRun();
  dxf.DXFProject = "Kitchen1.kpJ";
  for (int i = 0; i < 4; ++i) AddPart("Part" + std::to_string(i), 20, 20);
  const std::filesystem::path nests = Root / "Nests", folder = nests / "Kitchen1";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Notes.txt") << "glue the backs\n";
  std::vector<std::string> older;
  for (int n = 1; n <= 60; ++n) older.push_back("Oak-0.75-" + std::to_string(n) + ".dxf");
  older.push_back("Plan-2023-12.dxf");
  std::sort(older.begin(), older.end());
  for (const std::string& name : older)
    std::ofstream(folder / name, std::ios::binary) << "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
  dxf.NestSavePath = nests.string();
  TNestForm& nest = SeeNest();
  ASSERT_TRUE(nest.isVisible());
  const std::set<std::string> sheets = SheetsOfTheNest();

  test::TRealBoxes boxes(&Boxes);
  int scrolls = -1;
  boxes.WhileOpen = [&] {
    if (scrolls >= 0) return;
    auto* scroll = QApplication::activeModalWidget()->findChild<QScrollArea*>("MessScroll");
    scrolls = scroll && scroll->isVisible() && scroll->verticalScrollBar()->isVisible()
                  ? scroll->verticalScrollBar()->maximum()
                  : 0;
  };
  boxes.Steps = {test::TBoxStep::Yes, test::TBoxStep::Ok};
  byhand::Press(nest.Button("SaveNest"));
  ASSERT_TRUE(boxes.Steps.empty());
  ASSERT_EQ(boxes.Shown.size(), 2u);
  std::string names;
  for (const std::string& name : older) names += "\n" + name;
  EXPECT_EQ(boxes.Shown[0], "The folder " + folder.string() +
                                " holds 61 DXF files named as the program names a nest's files that are not of this "
                                "nest, perhaps of a nest saved there before:" +
                                names + "\n\nTake them out? (No keeps them beside this nest.)");
  EXPECT_GT(scrolls, 0) << "the list of names scrolls in its box";
  EXPECT_EQ(boxes.Shown[1], "DXF files have been saved to:\n\n" + folder.string() + "\n\n" +
                                std::to_string(sheets.size()) + " sheet file" + (sheets.size() == 1 ? "" : "s") +
                                " of this nest.\n\n61 DXF files named in the question were taken out: the folder "
                                "holds this nest alone.");
  EXPECT_EQ(DxfFilesIn(folder), sheets);
  EXPECT_TRUE(std::filesystem::exists(folder / "Notes.txt"));
}

// The sheet of the nest's material made narrower on the Size page after
// the nest: Save Nest and Print Sheet ask first, naming the sheet it was
// laid out on and the one set now. Escape, and the question's close box,
// save and print nothing; No saves the nest as it is.
TEST_F(NestWindow, ASheetSizeChangedAfterTheNestIsAskedAboutAndEscapeDoesNothing) {
  TWoodForm& wood = Form->WoodForm();
  auto* specialWidth = Form->findChild<QToolButton*>("XiButton15");
  ASSERT_NE(specialWidth, nullptr);
  // The sheet width of the material the Size page shows, looked at first.
  AnswerWhole(48);
  byhand::Press(specialWidth);
  ASSERT_GE(wood.SpecialIndex, 0);
  const std::string material = wood.SelectedWoodReal[static_cast<std::size_t>(wood.SpecialIndex)];
  ASSERT_EQ(wood.WidthList[static_cast<std::size_t>(wood.SpecialIndex)], "48");
  const std::string length = wood.LengthList[static_cast<std::size_t>(wood.SpecialIndex)];

  TDXF& dxf = StartRun();
  dxf.DXFProject = "Kitchen1.kpJ";
  for (int i = 0; i < 3; ++i) AddPart("Part" + std::to_string(i), 20, 20, material);
  const std::filesystem::path folder = Root / "Nests" / "Kitchen1";
  std::filesystem::create_directories(folder.parent_path());
  TNestForm& nest = SeeNest();
  ASSERT_TRUE(nest.isVisible());
  const std::vector<std::string> laidOut = dxf.NestedFiles;

  AnswerWhole(2);
  byhand::Press(specialWidth);
  ASSERT_EQ(wood.WidthList[static_cast<std::size_t>(wood.SpecialIndex)], "2");
  dxf.NestSavePath = folder.parent_path().string();

  test::TRealBoxes boxes(&Boxes);
  const std::size_t printed = Form->Printer().Written().size();
  boxes.Steps = {test::TBoxStep::Escape, test::TBoxStep::CloseWindow};
  byhand::Press(nest.Button("SaveNest"));
  byhand::Press(nest.Button("PrintSheet"));
  ASSERT_TRUE(boxes.Steps.empty());
  ASSERT_EQ(boxes.Shown.size(), 2u);
  const std::string question = "The " + ShownStock(material, TUnitMode::Fractions, false) +
                               " sheet was 48 x " + length + " in. for this nest, and is set now to 2 x " + length +
                               " in.: parts of the nest can lie past its edge.\n\nNest the parts again with the "
                               "present settings? (No ";
  EXPECT_EQ(boxes.Shown[0], question + "saves this nest as it is.)");
  EXPECT_EQ(boxes.Shown[1], question + "prints this nest as it is.)");
  EXPECT_TRUE(DxfFilesIn(folder).empty());
  EXPECT_EQ(Form->Printer().Written().size(), printed);
  EXPECT_FALSE(Form->Printer().Waiting());
  EXPECT_EQ(dxf.NestedFiles, laidOut);
  EXPECT_TRUE(nest.isVisible());
  // The help's nesting page quotes the question as the box asks it, and
  // tells the sheet print as it is made: whole on the page, at its scale.
  const std::string help =
      ReadWholeFile(std::filesystem::path(TREVONA_SOURCE_DIR) / "help" / "task-cnc.html").value_or("");
  const std::size_t asks = boxes.Shown[0].find("\n\n") + 2;
  EXPECT_NE(help.find(boxes.Shown[0].substr(asks, boxes.Shown[0].find(" (No") - asks)), std::string::npos);
  EXPECT_EQ(help.find("fixed scale"), std::string::npos);

  boxes.Steps = {test::TBoxStep::No, test::TBoxStep::Ok};
  byhand::Press(nest.Button("SaveNest"));
  ASSERT_TRUE(boxes.Steps.empty());
  EXPECT_EQ(boxes.Shown.back().substr(0, 30), "DXF files have been saved to:\n");
  EXPECT_EQ(DxfFilesIn(folder), SheetsOfTheNest());
  EXPECT_EQ(dxf.NestedFiles, laidOut);
}

// The nest laid out in inches, the kerf then set to 10 in. and the units
// switched to millimetres: the question before Save Nest names the router
// bit and both kerfs in millimetres, as every length now shows; Escape
// saves nothing.
TEST_F(NestWindow, TheQuestionNamesTheSettingsInTheUnitsChosenAfterTheNest) {
  TDXF& dxf = StartRun();
  dxf.DXFProject = "Kitchen1.kpJ";
  AddPart("Side-A1", 20, 30);
  const std::filesystem::path nests = Root / "Nests";
  std::filesystem::create_directories(nests);
  dxf.NestSavePath = nests.string();
  TNestForm& nest = SeeNest();
  ASSERT_TRUE(nest.isVisible());
  ASSERT_TRUE(KerfByMenu(10, -1));
  ASSERT_EQ(dxf.Kerf, 10);
  ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));

  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {test::TBoxStep::Escape};
  byhand::Press(nest.Button("SaveNest"));
  ASSERT_TRUE(boxes.Steps.empty());
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0],
            "This nest was laid out for a router bit of 10 mm and a kerf of 3 mm, and Machining is set now to a router "
            "bit of 10 mm and a kerf of 254 mm. Cut with these, a part can cut into the one beside it.\n\nNest the "
            "parts again with the present settings? (No saves this nest as it is.)");
  EXPECT_FALSE(std::filesystem::exists(nests / "Kitchen1"));
}

// A metric shop types the router bit the nest was laid out for, 3/8 in.,
// as 9.525 mm: Save Nest saves without a question. Typed 9.8 mm, the
// question tells the two apart, though both are 10 mm to the millimetre.
TEST_F(NestWindow, ABitTypedInMillimetresAsTheNestsOwnIsNoChangeAndAChangeReadsApart) {
  ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
  TDXF& dxf = StartRun();
  dxf.DXFProject = "Kitchen1.kpJ";
  for (int i = 0; i < 3; ++i) AddPart("Part" + std::to_string(i), 20, 20);
  const std::filesystem::path nests = Root / "Nests", folder = nests / "Kitchen1";
  std::filesystem::create_directories(nests);
  dxf.NestSavePath = nests.string();
  TNestForm& nest = SeeNest();
  ASSERT_TRUE(nest.isVisible());
  ASSERT_EQ(dxf.BitDiameter, 0.375);
  ASSERT_EQ(dxf.ShownUnits, TUnitMode::Millimetres);
  const auto bitByMenu = [&](const std::string& typed) {
    Input.Steps.push_back([typed](TFractionInput& in) {
      in.EditChanged(typed);
      in.PressEnter();
    });
    return ByMenu("RouterBitSize");
  };

  ASSERT_TRUE(bitByMenu("9.525"));
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {test::TBoxStep::Ok};
  byhand::Press(nest.Button("SaveNest"));
  ASSERT_TRUE(boxes.Steps.empty());
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].substr(0, 30), "DXF files have been saved to:\n");
  EXPECT_EQ(DxfFilesIn(folder), SheetsOfTheNest());

  ASSERT_TRUE(bitByMenu("9.8"));
  boxes.Steps = {test::TBoxStep::Escape};
  byhand::Press(nest.Button("SaveNest"));
  ASSERT_TRUE(boxes.Steps.empty());
  ASSERT_EQ(boxes.Shown.size(), 2u);
  EXPECT_EQ(boxes.Shown[1], "This nest was laid out for a router bit of 9.5 mm and a kerf of 3 mm, and Machining is "
                            "set now to a router bit of 9.8 mm and a kerf of 3 mm. Cut with these, a part can cut "
                            "into the one beside it.\n\nNest the parts again with the present settings? (No saves "
                            "this nest as it is.)");
}

// A sheet the program saved, corrected by hand in the nest's folder: each
// Save Nest after it asks before it writes over it, the second after No as
// the first did, now as a file the program did not save there, and No
// keeps it each time. Yes writes the nest's sheet over it. The second and
// third saves meet the same folder and the same question word for word:
// only the third shows a No that is remembered from one save to the next.
TEST_F(NestWindow, EverySaveAfterNoOnACorrectedSheetAsksAgain) {
  TDXF& dxf = StartRun();
  dxf.DXFProject = "Kitchen1.kpJ";
  AddPart("Side-A1", 20, 30);
  const std::filesystem::path nests = Root / "Nests", folder = nests / "Kitchen1";
  std::filesystem::create_directories(nests);
  dxf.NestSavePath = nests.string();
  TNestForm& nest = SeeNest();
  ASSERT_TRUE(nest.isVisible());
  ASSERT_EQ(SheetsOfTheNest(), std::set<std::string>{"Birch ply-0.75-1.dxf"});
  const std::filesystem::path sheet = folder / "Birch ply-0.75-1.dxf";

  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {test::TBoxStep::Ok};
  byhand::Press(nest.Button("SaveNest"));
  ASSERT_TRUE(boxes.Steps.empty());
  const std::string nestSheet = ReadWholeFile(sheet).value_or("");
  ASSERT_FALSE(nestSheet.empty());
  const std::string mine =
      "0\r\nSECTION\r\n2\r\nENTITIES\r\n999\r\nmoved the dado by hand\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
  std::ofstream(sheet, std::ios::binary | std::ios::trunc) << mine;

  const std::string asked = "The folder " + folder.string() +
                            " holds 1 file at a name this nest's files take that the program did not save there as "
                            "it stands:\nBirch ply-0.75-1.dxf: ";
  const std::string overIt = "\n\nWrite this nest's file over it? (No keeps it, and this nest's file of that name is "
                             "not saved.)";
  const std::string saved = "DXF files have been saved to:\n\n" + folder.string() + "\n\n";
  const char* const changed = "it was changed since the program saved it.";
  const char* const notSaved = "the program did not save it there.";
  struct Save {
    const char* what;
    test::TBoxStep answer;
    const char* why;
    bool theirsStays;
  };
  const Save saves[] = {
      {"the first save after the correction", test::TBoxStep::No, changed, true},
      {"the next save", test::TBoxStep::No, notSaved, true},
      {"the third", test::TBoxStep::No, notSaved, true},
      {"Yes at last", test::TBoxStep::Yes, notSaved, false},
  };
  for (const Save& s : saves) {
    SCOPED_TRACE(s.what);
    boxes.Shown.clear();
    boxes.Steps = {s.answer, test::TBoxStep::Ok};
    byhand::Press(nest.Button("SaveNest"));
    ASSERT_TRUE(boxes.Steps.empty());
    ASSERT_EQ(boxes.Shown.size(), 2u);
    EXPECT_EQ(boxes.Shown[0], asked + s.why + overIt);
    EXPECT_EQ(boxes.Shown[1], s.theirsStays ? saved + "0 sheet files of this nest.\n\nNot written over, and this "
                                                      "nest's file of that name was not saved:\nBirch ply-0.75-1.dxf: " +
                                                  s.why
                                            : saved + "1 sheet file of this nest.");
    EXPECT_EQ(ReadWholeFile(sheet).value_or(""), s.theirsStays ? mine : nestSheet);
  }
}

}  // namespace
}  // namespace trevona
