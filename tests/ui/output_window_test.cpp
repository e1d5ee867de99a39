// The main window's output commands offscreen: the quote printed to a PDF
// file, the print settings' captions and the DXF switch.
#include <QAction>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <utility>

#include "support/SampleCabinets.h"

#include "cnc/DXF.h"
#include "cnc/qt/NestForm.h"
#include "cabinet/CabinetRecord.h"
#include "dialogs/XiDialog.h"
#include "cutlist/Cut.h"
#include "platform/Files.h"
#include "platform/qt/QtPrinter.h"
#include "projects/ProjectRecord.h"
#include "ui/CncMenus.h"
#include "ui/CutListMenu.h"
#include "projects/ProjectSession.h"
#include "PagesWindow.h"
#include "support/CommandRun.h"

namespace trevona {
namespace {

class OutputWindow : public PagesWindow {
 protected:
  // The project holds the working cabinet twice, as Cab1.k3D and Cab2.k3D.
  void FillTwoCabinetProject() {
    TProjectRecord& p = Form->Projects().Project();
    p.CabinetCount = 2;
    for (int i = 0; i < 2; ++i) {
      TCabinetRecord c = Form->Session().Cabinet();
      c.FileName.Set("Cab" + std::to_string(i + 1) + ".k3D");
      ASSERT_TRUE(CopyCabinetToSlot(c, p, i, TSlotCopy::All));
    }
    Form->Projects().FillCabinetList();
  }
};

TEST_F(OutputWindow, TheQuoteIsPrintedToAPdfFileWithItsPriceAndCabinets) {
  ASSERT_TRUE(Form->Printer().PrintsToPdf());
  TProjectRecord& p = Form->Projects().Project();
  p.CabinetCount = 3;
  for (int i = 0; i < 3; ++i) {
    TCabinetRecord c = Form->Session().Cabinet();
    c.dims[Dim::CabinetWidth] = 18 + 6 * i;
    c.FileName.Set("Cab" + std::to_string(i + 1) + ".k3D");
    ASSERT_TRUE(CopyCabinetToSlot(c, p, i, TSlotCopy::All));
  }
  Form->Projects().FillCabinetList();
  Form->Projects().Controls.LaborCosts = "300";
  // Dated as the job date is written, as every other list.
  Form->CutListMenu().Today = [] { return QDate(2026, 12, 13); };
  // The Cabinet page stands, its Undo where the person's pointer is.
  byhand::ShowPage(Form->PageControl(), "ToolBarB");
  auto* undo = Form->findChild<QToolButton*>("UndoButton");
  ASSERT_TRUE(undo && undo->isVisible());
  const QPoint spot = undo->mapTo(Form.get(), undo->rect().center());
  ASSERT_EQ(Form->childAt(spot), undo);
  ASSERT_TRUE(ByMenu("PrintQuoteForm"));
  RunOut(Form->SessionTimer("QuoteClock"));
  ASSERT_TRUE(test::WaitUntil([&] { return PrinterIdle(); }));  // the quote's print
  // The quote brings no other page forward: what stood under the pointer
  // stands there still.
  EXPECT_EQ(Form->PageControl()->currentWidget()->objectName().toStdString(), "ToolBarB");
  EXPECT_EQ(Form->childAt(spot), undo) << "another page's control came under the pointer";

  const auto& lines = Form->Cut1().List;
  ASSERT_GT(lines.size(), 10u);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("Todays Date: 12/13/2026", 0) == 0;
  })) << lines[0] << "\n" << lines[1];
  EXPECT_NE(lines[1].find("Quote: $"), std::string::npos);
  int cabinets = 0;
  for (const std::string& l : lines) cabinets += l.rfind("Cab", 0) == 0 && l.rfind("Cabinet(s):", 0) != 0;
  EXPECT_EQ(cabinets, 3);
  ASSERT_EQ(Form->Printer().Written().size(), 1u);
  const auto pdf = ReadWholeFile(Form->Printer().Written()[0]);
  ASSERT_TRUE(pdf.has_value());
  EXPECT_EQ(pdf->rfind("%PDF", 0), 0u);
  // Not shown on the screen, and the next list shows the viewer again.
  EXPECT_TRUE(Form->Cut1().ListViewer);
}

struct TShownLists : IReportViewer {
  int Shown = 0;
  void ShowModal(const TCutViewerContent&) override { ++Shown; }
};

TEST_F(OutputWindow, AProjectDxfRunWritesItsFilesWithoutTheViewerAndAsksBeforeNesting) {
  TShownLists viewer;
  Form->Cut1().Viewer = &viewer;
  ASSERT_NO_FATAL_FAILURE(FillTwoCabinetProject());
  Boxes.Answers = {TBoxButton::No};
  ASSERT_TRUE(ByMenu("ProjectAllCabinetsDXF"));
  RunOut(Form->SessionTimer("CutClock"));
  ASSERT_FALSE(Boxes.Shown.empty());
  EXPECT_EQ(Boxes.Shown.back().Message.rfind("Please allow time for procressing.", 0), 0u);
  EXPECT_FALSE(Form->SessionTimer("NestClock")->isActive());
  EXPECT_EQ(viewer.Shown, 0);
  EXPECT_FALSE(Form->Cut1().List.empty());  // the run's list, for printing
  const auto list = ReadWholeFile(Form->DXF1().PartsListPath());
  ASSERT_TRUE(list.has_value());
  EXPECT_NE(list->find(",A2,Cab2.k3D,Untitled.kpJ\r\n"), std::string::npos);
  // The next project list shows its viewer again.
  ASSERT_TRUE(ByMenu("AllCabinets"));
  RunOut(Form->SessionTimer("CutClock"));
  EXPECT_EQ(viewer.Shown, 1);
  EXPECT_FALSE(Form->DXF1().Enable);
  Form->Cut1().Viewer = nullptr;
}

TEST_F(OutputWindow, AProjectListPrintedFromTheViewerIsTitledAfterTheProjectAndACabinetsListAfterTheCabinet) {
  TShownLists viewer;
  Form->Cut1().Viewer = &viewer;
  ASSERT_NO_FATAL_FAILURE(FillTwoCabinetProject());
  Form->Session().CabinetName = "Base30.k3D";
  Form->Cut1().FileName = "Base30.k3D";
  auto title = [](const std::filesystem::path& pdf) {
    const std::string info = test::RunCommand("pdfinfo '" + pdf.string() + "'").Output;
    const auto at = info.find("Title:");
    return at == std::string::npos ? std::string() : info.substr(at + 17, info.find('\n', at) - at - 17);
  };
  ASSERT_TRUE(ByMenu("AllCabinets"));
  RunOut(Form->SessionTimer("CutClock"));
  ASSERT_EQ(viewer.Shown, 1);
  ASSERT_TRUE(ByMenu("PrintCutList"));
  ASSERT_EQ(Form->Printer().Written().size(), 1u);
  EXPECT_EQ(title(Form->Printer().Written()[0]), "Project cut list - Untitled.kpJ");

  // The rip list is printed as one, its cabinets and their quantities
  // parted by commas, none after the last.
  ASSERT_TRUE(ByMenu("AllCabinetsRipList"));
  RunOut(Form->SessionTimer("CutClock"));
  ASSERT_EQ(viewer.Shown, 2);
  ASSERT_TRUE(ByMenu("PrintCutList"));
  ASSERT_EQ(Form->Printer().Written().size(), 2u);
  EXPECT_EQ(title(Form->Printer().Written()[1]), "Project rip list - Untitled.kpJ");
  const std::string text =
      test::RunCommand("pdftotext -layout '" + Form->Printer().Written()[1].string() + "' -").Output;
  int cabinets = 0;
  for (std::size_t at = 0, end = 0; at < text.size(); at = end + 1) {
    end = std::min(text.find('\n', at), text.size());
    std::string line = text.substr(at, end - at);
    line.erase(line.find_last_not_of(" \f") + 1);
    line.erase(0, line.find_first_not_of('\f'));
    if (line.rfind("Cabinets:", 0) != 0 && line.rfind("Quantity:", 0) != 0) continue;
    cabinets += line[0] == 'C';
    EXPECT_NE(line.back(), ',') << line;
    if (line[0] == 'C') {
      EXPECT_NE(line.find("A1,"), std::string::npos) << line;
    }
  }
  EXPECT_GT(cabinets, 0) << text;

  ASSERT_TRUE(ByMenu("CutSingleCabinet"));
  ASSERT_TRUE(ByMenu("PrintCutList"));
  ASSERT_EQ(Form->Printer().Written().size(), 3u);
  EXPECT_EQ(title(Form->Printer().Written()[2]), "Cut list - Base30.k3D");
  Form->Cut1().Viewer = nullptr;
}

// Each list shown in the viewer is printed by "Cutlist Viewer" under its
// own name: the door list, the drawer list and the linear feet of a
// cabinet are not its cut list.
TEST_F(OutputWindow, EachListPrintedFromTheViewerIsTitledForWhatItPrints) {
  TShownLists viewer;
  Form->Cut1().Viewer = &viewer;
  OpenCabinetFile(test::ThreeSectionsWhole(), "Base30.k3D");
  auto title = [](const std::filesystem::path& pdf) {
    const std::string info = test::RunCommand("pdfinfo '" + pdf.string() + "'").Output;
    const auto at = info.find("Title:");
    return at == std::string::npos ? std::string() : info.substr(at + 17, info.find('\n', at) - at - 17);
  };
  const struct {
    const char* list;
    const char* title;
  } cases[] = {
      {"DoorCutList", "Door list - Base30.k3D"},
      {"DrawerCutList", "Drawer list - Base30.k3D"},
      {"LinearFeet", "Linear feet - Base30.k3D"},
      {"CutSingleCabinet", "Cut list - Base30.k3D"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    const int shown = viewer.Shown;
    const std::size_t written = Form->Printer().Written().size();
    ASSERT_TRUE(ByMenu(c.list));
    ASSERT_EQ(viewer.Shown, shown + 1) << LastMessage();
    ASSERT_TRUE(ByMenu("PrintCutList"));
    ASSERT_EQ(Form->Printer().Written().size(), written + 1) << LastMessage();
    EXPECT_EQ(title(Form->Printer().Written().back()), c.title);
  }
  // After a project's list, the linear feet are the project's.
  ASSERT_NO_FATAL_FAILURE(FillTwoCabinetProject());
  ASSERT_TRUE(ByMenu("AllCabinets"));
  RunOut(Form->SessionTimer("CutClock"));
  ASSERT_TRUE(ByMenu("LinearFeet"));
  ASSERT_TRUE(ByMenu("PrintCutList"));
  EXPECT_EQ(title(Form->Printer().Written().back()), "Linear feet - Untitled.kpJ");
  Form->Cut1().Viewer = nullptr;
}

// A cabinet whose materials have names of the full 25 characters gives cut-list
// rows of about a hundred characters: printed from the menu, every glyph
// of them stays inside the printable area of the letter page.
TEST_F(OutputWindow, ACutListWithMaterialNamesAtTheirFullLengthKeepsEveryGlyphOnThePage) {
  TShownLists viewer;
  Form->Cut1().Viewer = &viewer;
  TCabinetRecord cabinet = test::ThreeSections();
  for (int i = 0; i < 48; ++i)
    if (!cabinet.mat[i].Get().empty()) cabinet.mat[i].Set("Prefinished Maple Plywood");
  OpenCabinetFile(cabinet, "Base30.k3D", true);
  // The estimate tells that the material lists price no such stock.
  Boxes.Answers.assign(10, TBoxButton::Ok);
  ASSERT_TRUE(ByMenu("CutSingleCabinet"));
  ASSERT_EQ(viewer.Shown, 1);
  ASSERT_FALSE(Boxes.Shown.empty());
  EXPECT_EQ(LastMessage().rfind("No price was found", 0), 0u);
  Boxes.Answers.clear();
  std::size_t widest = 0;
  for (const std::string& line : Form->Cut1().List) widest = std::max(widest, line.find_last_not_of(' ') + 1);
  ASSERT_GE(widest, 100u);
  ASSERT_TRUE(ByMenu("PrintCutList"));
  ASSERT_EQ(Form->Printer().Written().size(), 1u) << LastMessage();
  const std::string bbox = test::RunCommand("pdftotext -bbox '" + Form->Printer().Written()[0].string() + "' -").Output;
  int words = 0, materials = 0;
  for (std::size_t at = bbox.find("<word xMin=\""); at != std::string::npos; at = bbox.find("<word xMin=\"", at + 1)) {
    ++words;
    const double xMin = std::stod(bbox.substr(at + 12));
    const std::size_t x = bbox.find("xMax=\"", at);
    const double xMax = std::stod(bbox.substr(x + 6));
    const std::size_t text = bbox.find('>', at) + 1;
    const std::string word = bbox.substr(text, bbox.find('<', text) - text);
    materials += word.rfind("Plywood-", 0) == 0;
    EXPECT_GE(xMin, 18 - 0.01) << word;
    EXPECT_LE(xMax, 612 - 18 + 0.01) << word;  // letter, a quarter inch all round
  }
  EXPECT_GT(words, 100);
  EXPECT_GT(materials, 10);
  Form->Cut1().Viewer = nullptr;
}

// The rip list of a project of five cabinets, printed from the menus at
// every text spacing the commands offer, each of which moves where its
// pages end: its wood estimate, from "BdFeet:" to "Total Materials:", is
// read back from the PDF whole on one page, as each part's row with its
// "Cabinets:" and "Quantity:" lines is.
TEST_F(OutputWindow, ARipListsEstimateIsPrintedWholeOnOnePage) {
  TShownLists viewer;
  Form->Cut1().Viewer = &viewer;
  TProjectRecord& p = Form->Projects().Project();
  p.CabinetCount = 5;
  for (int i = 0; i < 5; ++i) {
    TCabinetRecord c = Form->Session().Cabinet();
    c.dims[Dim::CabinetWidth] = 18 + 6 * i;
    c.FileName.Set("Cab" + std::to_string(i + 1) + ".k3D");
    ASSERT_TRUE(CopyCabinetToSlot(c, p, i, TSlotCopy::All));
  }
  Form->Projects().FillCabinetList();
  if (!Form->SessionAction("ShowEstimation")->isChecked()) {
    ASSERT_TRUE(ByMenu("ShowEstimation"));
  }
  ASSERT_TRUE(Form->SessionAction("ShowEstimation")->isChecked());
  ASSERT_TRUE(ByMenu("AllCabinetsRipList"));
  RunOut(Form->SessionTimer("CutClock"));
  ASSERT_EQ(viewer.Shown, 1);
  const std::vector<std::string>& list = Form->Cut1().List;
  const auto head = std::find_if(list.begin(), list.end(), [](const std::string& l) { return l.rfind("BdFeet:", 0) == 0; });
  ASSERT_NE(head, list.end());
  ASSERT_GE(std::count_if(head, list.end(), [](const std::string& l) { return l.find("$") != std::string::npos; }), 4)
      << "an estimate of more than one wood";
  while (Form->Cut1().LineGap > 30) {
    ASSERT_TRUE(ByMenu("TextSpacingDown"));
  }
  int apart = 0, pageEnds = 0;
  for (int spacing = 30; spacing <= 150; spacing += 10) {
    SCOPED_TRACE("spacing " + std::to_string(spacing));
    ASSERT_EQ(Form->Cut1().LineGap, spacing);
    const std::size_t written = Form->Printer().Written().size();
    ASSERT_TRUE(ByMenu("PrintCutList"));
    ASSERT_TRUE(test::WaitUntil([&] { return Form->Printer().Written().size() > written && PrinterIdle(); }));
    const std::string text =
        test::RunCommand("pdftotext -layout '" + Form->Printer().Written().back().string() + "' -").Output;
    // The page each line of the estimate is printed on.
    int page = 0, first = -1, last = -1;
    for (std::size_t at = 0, end = 0; at < text.size(); at = end + 1) {
      end = std::min(text.find('\n', at), text.size());
      std::string line = text.substr(at, end - at);
      for (const char c : line) page += c == '\f';
      line.erase(0, line.find_first_not_of("\f "));
      if (line.rfind("BdFeet:", 0) == 0) first = page;
      if (line.rfind("Total Materials:", 0) == 0) last = page;
    }
    ASSERT_GE(first, 0) << text;
    ASSERT_GE(last, 0) << text;
    pageEnds += page > 0;
    if (first != last && apart++ < 2) {
      ADD_FAILURE() << "the estimate begins on page " << first + 1 << " and ends on page " << last + 1 << ":\n" << text;
    }
    if (spacing < 150) {
      ASSERT_TRUE(ByMenu("TextSpacingUp"));
    }
  }
  EXPECT_EQ(apart, 0);
  EXPECT_GT(pageEnds, 0) << "no print ran over a page";
  Form->Cut1().Viewer = nullptr;
}

TEST_F(OutputWindow, PrintingAnEmptyListBuildsTheCabinetsFullListFirst) {
  ASSERT_TRUE(Form->Cut1().List.empty());
  Boxes.Answers = {TBoxButton::Yes};
  ASSERT_TRUE(ByMenu("PrintCutList"));
  ASSERT_FALSE(Form->Cut1().List.empty());
  EXPECT_EQ(Form->Cut1().List[1].rfind("Cabinet Name: ", 0), 0u) << Form->Cut1().List[1];
  ASSERT_FALSE(Form->Printer().Written().empty());
  EXPECT_TRUE(std::filesystem::exists(Form->Printer().Written()[0]));
}

TEST_F(OutputWindow, SettingsWriteTheUpCaptionsAndTheDesktopRecord) {
  Form->Cut1().LineGap = 150;
  ASSERT_TRUE(ByMenu("TextSpacingUp"));
  EXPECT_EQ(Form->SessionAction("TextSpacingUp")->text(), "Text Spacing Up: 150");
  ASSERT_TRUE(ByMenu("TextSpacingDown"));
  EXPECT_EQ(Form->SessionAction("TextSpacingUp")->text(), "Text Spacing Up: 140");
  EXPECT_EQ(Form->Desktop().TextSpacing, 140);
  Form->Cut1().PrintZoom = 1;
  ASSERT_TRUE(ByMenu("PrintZoomDown"));
  EXPECT_EQ(Form->SessionAction("PrintZoomUp")->text(), "Print Zoom Up: 1");
  EXPECT_EQ(Form->Desktop().PrintZoom, 1);
}

TEST_F(OutputWindow, DxfTextEnableToggledTwiceIsBackWhereItWas) {
  const bool first = Form->DXF1().EnableText;
  QAction* a = Form->SessionAction("DXFTextEnable");
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(ByMenu(a));
  EXPECT_EQ(Form->DXF1().EnableText, a->isChecked());
  ASSERT_TRUE(ByMenu(a));
  EXPECT_EQ(Form->DXF1().EnableText, first);
}

// The cabinet's line boring that its "Hole Spacing" cannot step is told in
// one box before the nesting question; the next run, with a good spacing,
// tells nothing.
TEST_F(OutputWindow, AFullCutlistDxfRunTellsOfTheLineBoringItLeftOut) {
  TCabinetRecord base = test::ThreeSectionsWhole();  // no left-out warning before the line boring's
  base.Milling[MillingItem::ShelvesAdjustable] = 1;  // adjustable shelves
  base.Milling[MillingSwitch::LineBoreEnable] = 1;
  // A spacing of 0 comes only from a file: the window refuses to take it.
  base.thk[Machining::HoleSpacing] = 0;
  OpenCabinetFile(base, "Base.k3D");
  for (const double spacing : {0.0, 32 / 25.4}) {
    SCOPED_TRACE(spacing);
    if (spacing > 0) {
      // 32 mm typed into "Hole Spacing"; the program rebuilds on its clock.
      Input.Steps.push_back([](TFractionInput& in) {
        in.EditChanged("32");
        in.AbortClick();
      });
      ASSERT_TRUE(ByMenu("HoleSpace"));
      RunOut(Form->SessionTimer("CalculateCabinetClock"));
      ASSERT_NEAR(Cab().thk[Machining::HoleSpacing], spacing, 1e-5);  // the input keeps five places
    }
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::No};
    if (spacing == 0) Boxes.Answers.push_front(TBoxButton::Ok);
    ASSERT_TRUE(ByMenu("CutListDXFSingle"));
    RunOut(Form->SessionTimer("DXFSingleClock"));
    std::vector<std::string> shown;
    for (const auto& box : Boxes.Shown) shown.push_back(box.Message.substr(0, 40));
    if (spacing > 0)
      EXPECT_EQ(shown, std::vector<std::string>{"Please allow time for procressing. The m"});
    else
      EXPECT_EQ(shown, (std::vector<std::string>{"The line-boring rows of Base.k3D were no",
                                                 "Please allow time for procressing. The m"}));
  }
}

// A Full Cutlist DXF run that loses files says so in place of its success
// words, with how many are missing and the first of them, and still offers
// "See Nest" and "Continue" for what was written: the output folder removed
// as the first sheet goes in place (the part files gone with it), or a
// folder standing at the first sheet's name, which a warning after the
// nesting counts first.
TEST_F(OutputWindow, AFullCutlistDxfRunThatLostFilesNamesThem) {
  namespace fs = std::filesystem;
  TDXF& dxf = Form->DXF1();
  struct Case {
    const char* what;
    bool removedAtTheSheets;
    TBoxButton answer;
  };
  for (const Case& c : {Case{"the output folder removed at the sheets", true, TBoxButton::No},
                        Case{"a folder at the first sheet's name", false, TBoxButton::Yes}}) {
    SCOPED_TRACE(c.what);
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::Yes};  // ready to continue
    ASSERT_TRUE(ByMenu("CutListDXFSingle"));
    RunOut(Form->SessionTimer("DXFSingleClock"));
    ASSERT_FALSE(dxf.NestFolder.empty());
    ASSERT_FALSE(dxf.Files.FileList.empty());
    const fs::path out = dxf.OutputFolder();
    const std::string sheet = dxf.NestFolder[0] + "-1.dxf";
    const std::string firstPart = fs::relative(dxf.Files.FileList[0], out).string();
    const int parts = dxf.Files.PartFileCount;
    ASSERT_GT(parts, 5);
    bool removed = false;
    if (c.removedAtTheSheets) {
      SetBeforeRename([&] {
        if (!std::exchange(removed, true)) fs::remove_all(out);
      });
    } else {
      ASSERT_TRUE(fs::create_directory(out / sheet));
    }
    // The sheet's own warning first, where it was not written.
    if (c.removedAtTheSheets)
      Boxes.Answers = {c.answer};
    else
      Boxes.Answers = {TBoxButton::Ok, c.answer};
    RunOut(Form->SessionTimer("NestClock"));
    SetBeforeRename(nullptr);
    EXPECT_EQ(removed, c.removedAtTheSheets);
    ASSERT_FALSE(Boxes.Shown.empty());
    const TMessageBoxLayout& question = Boxes.Shown.back();
    const std::string missing =
        c.removedAtTheSheets
            ? std::to_string(parts) + " file(s) are missing.\r" + firstPart
            : "1 file(s) are missing.\r" + sheet +
                  ": A folder stands at its name.\r\rDo not quit the program or the files that were written will "
                  "be deleted.\r\rThe files are in " + out.string() +
                  ": the program removes them when it is closed, and at its next DXF run.";
    EXPECT_EQ(question.Message.rfind("Not every DXF file for cutlist selected has been written: " + missing, 0), 0u)
        << question.Message;
    EXPECT_EQ(question.Message.find("have been created"), std::string::npos);
    // A sheet that could not be written is counted in a warning of its own
    // before the question.
    if (!c.removedAtTheSheets) {
      ASSERT_GE(Boxes.Shown.size(), 2u);
      EXPECT_EQ(Boxes.Shown[Boxes.Shown.size() - 2].Message,
                "1 nest sheet file(s) could not be written, the first: " + (out / sheet).string() +
                    ". A folder stands at its name.");
    }
    ASSERT_EQ(question.Buttons.size(), 2u);
    EXPECT_EQ(question.Buttons[0].Caption, "See Nest");
    EXPECT_EQ(question.Buttons[1].Caption, "Continue");
    EXPECT_EQ(Form->CncMenus().NestForm().isVisible(), c.answer == TBoxButton::Yes);
    EXPECT_FALSE(fs::exists(out / firstPart) && c.removedAtTheSheets);
    Form->CncMenus().NestForm().close();
  }
}

}  // namespace
}  // namespace trevona
