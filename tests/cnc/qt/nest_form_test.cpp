// The nesting output window offscreen: a nest of written part files is shown,
// paged, saved and its labels printed to PDF files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <cerrno>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <optional>
#include <tuple>

#include "support/CommandRun.h"
#include "cnc/DXF.h"
#include "cnc/qt/NestForm.h"
#include "dialogs/XiDialog.h"
#include "dialogs/qt/MessageForm.h"
#include "platform/Files.h"
#include "platform/NumberText.h"
#include "platform/qt/PageTarget.h"
#include "platform/qt/QtPrinter.h"
#include "support/App.h"
#include "support/ScreenShot.h"
#include "support/StatusMessage.h"
#include "support/WaitUntil.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;

using test::App;

class NestFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    Root = fs::temp_directory_path() / ("trevona_nest_form_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Root);
    fs::create_directories(Root / "Data");
    std::ofstream(Root / "Data" / "LableFormat.txt", std::ios::binary)
        << "Columns,150,2700\r\nTop,150\r\nGap,40\r\nSpacing,70\r\nTextOffset,20\r\nScreenScale,8\r\nPrintScale,50\r\n";
    Dxf.FilePath = Root / "Data";
    Dxf.WoodDims = &Part;
    Dxf.Enable = true;
    Dxf.DXFName = "Base1.k3D";
    Dxf.DXFProject = "Kitchen.kpJ";
  }
  void TearDown() override { fs::remove_all(Root); }

  void AddPart(const std::string& name, double width, double length) {
    Dxf.DXFOut = "Birch ply-0.75";
    Part = {width, length, 0.75, "Birch ply-3/4", 0};
    ASSERT_TRUE(Dxf.OpenPartFile(name, "Part"));
    Dxf.WriteSection("ENTITIES");
    Dxf.WritePolyline("CutOut", "0", "0", "0", "-0.75");
    for (auto [x, y] : {std::pair{0.0, 0.0}, {length, 0.0}, {length, width}, {0.0, width}})
      Dxf.WriteVertex("CutOut", FloatText(x), FloatText(y), "0");
    Dxf.WriteSeqEnd("CutOut");
    Dxf.EnableText = true;
    Dxf.WriteText(name, "1", "1", "0", "0", "0", "0", "0.5", "0");
    Dxf.WriteEndSec();
    Dxf.WriteEof();
  }

  fs::path Root;
  TDXF Dxf;
  TWoodDims Part;
};

TEST_F(NestFormTest, ShowsPagesSavesAndPrintsLabels) {
  for (int i = 0; i < 31; ++i) AddPart("Part" + std::to_string(i), 30, 40);
  ASSERT_TRUE(Dxf.NestSheets());
  ASSERT_GE(Dxf.NestedFiles.size(), 2u);
  TQtPrinter printer(Root / "Prints", true);
  TNestForm form(Dxf, printer, Root / "Data");
  std::vector<std::string> said;
  form.Notify = [&](const TNestMessage& m) { said.push_back(m.Text); };
  ASSERT_TRUE(form.ReadLabelFormat());
  form.ShowNest();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), "Trevona Nesting Output");
  // The whole 48 x 96 sheet at the label format's scale where the screen
  // has room for it.
  const QRect area = form.screen()->availableGeometry();
  EXPECT_TRUE(QRect(QPoint(0, 0), form.size()).contains(form.SheetOutline())) << form.width() << "x" << form.height();
  EXPECT_EQ(form.SheetOutline().right() - form.SheetOutline().left(), form.Shown().LengthPixels);
  EXPECT_LE(form.width(), area.width());
  EXPECT_LE(form.height(), area.height());
  EXPECT_GE(form.width(), 530);
  if (area.width() >= 778 + 16 && area.height() >= 425 + 48) {
    EXPECT_GE(1.0 / form.DrawScale(), 8.0);
  }
  EXPECT_TRUE(area.contains(form.geometry())) << form.x() << "," << form.y();
  EXPECT_EQ(form.StockType()->text(), "Birch ply-3/4") << "the stock as the inch fractions show it";
  EXPECT_EQ(form.SheetNumber()->text(), "1");
  EXPECT_EQ(form.WidthValue()->text(), "48");
  EXPECT_EQ(form.LengthValue()->text(), "96");
  EXPECT_EQ(form.NestYield()->text().toStdString(), GetField(Dxf.NestedFiles[0], 5, ',') + "%");
  EXPECT_EQ(form.Button("SaveNest")->toolTip(), "Save nest to folder.");
  form.grab();  // paints the sheet

  form.Button("GoBack")->click();
  EXPECT_EQ(form.Page(), static_cast<int>(Dxf.NestedFiles.size()) - 1);
  form.Button("GoForward")->click();
  EXPECT_EQ(form.Page(), 0);

  Dxf.NestSavePath = (Root / "Nests").string();
  fs::create_directories(Root / "Nests");
  form.Button("SaveNest")->click();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "DXF files have been saved to:\r\r" + (Root / "Nests" / "Kitchen").string() + "\r\r" +
                        std::to_string(Dxf.NestedFiles.size()) + " sheet files of this nest.");
  EXPECT_TRUE(fs::exists(Root / "Nests" / "Kitchen" / "Birch ply-0.75-2.dxf"));

  bool asked = false;
  form.Ask = [&](const std::string&) { return asked = true; };
  form.Button("PrintSheet")->click();
  EXPECT_TRUE(asked);
  ASSERT_EQ(printer.Written().size(), 1u);

  // 31 labels: two pages, one PDF file for the command.
  ASSERT_EQ(Dxf.DXFLable.size(), 31u * 4u);
  form.PrintLabels();
  ASSERT_EQ(printer.Written().size(), 2u);
  EXPECT_EQ(printer.LastError(), "");
  for (const auto& [file, title, pages] : {std::tuple{0, "Birch ply-3/4 Sheet 1 - Kitchen.kpJ", 1}, {1, "Labels - Kitchen.kpJ", 2}}) {
    const std::string info = test::RunCommand("pdfinfo '" + printer.Written()[file].string() + "'").Output;
    EXPECT_NE(info.find(std::string("Title:           ") + title + "\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           " + std::to_string(pages) + "\n"), std::string::npos) << info;
  }
}

// Paging from a 48 x 96 sheet to a 60 x 60 one and back keeps the window's
// size, so the arrow button stays under the mouse; each sheet fits in it.
TEST_F(NestFormTest, TheWindowKeepsItsSizeBetweenSheetsOfDifferentSizes) {
  AddPart("Part0", 30, 40);
  ASSERT_TRUE(Dxf.NestSheets());
  ASSERT_EQ(Dxf.NestedFiles.size(), 1u);
  const std::string path = GetField(Dxf.NestedFiles[0], 0, ',');
  Dxf.NestedFiles.push_back(path + ",60,60,2,Oak ply-0.75,10");
  TRecordingPrinter printer;
  TNestForm form(Dxf, printer, Root / "Data");
  ASSERT_TRUE(form.ReadLabelFormat());
  form.ShowNest();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QSize size = form.size();
  QToolButton* forward = form.Button("GoForward");
  const QPoint at = forward->mapToGlobal(forward->rect().center());
  for (const char* width : {"60", "48"}) {
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(form.WidthValue()->text().toStdString(), width);
    EXPECT_EQ(form.size(), size) << width;
    EXPECT_EQ(forward->mapToGlobal(forward->rect().center()), at) << width;
    EXPECT_TRUE(QRect(QPoint(0, 0), form.size()).contains(form.SheetOutline())) << width;
  }
}

// The sheet's black edge in what the screen shows of the window's client
// area below its tool bar, in the client's pixels; empty where none is drawn.
QRect DrawnSheetEdge(const TNestForm& form, const fs::path& folder, const std::string& name) {
  const QImage shot = test::SaveScreen({&form}, folder, name).convertToFormat(QImage::Format_RGB32);
  const QPoint client = form.geometry().topLeft() - form.frameGeometry().topLeft();
  QRect edge;
  for (int y = 31; y < form.height() && client.y() + y < shot.height(); ++y)
    for (int x = 0; x < form.width() && client.x() + x < shot.width(); ++x)
      if ((shot.pixel(client.x() + x, client.y() + y) & 0xFFFFFF) == 0) edge |= QRect(x, y, 1, 1);
  return edge;
}

// The scale in the label format sizes the drawing of a 96 x 48 sheet and the
// window round it; a scale whose window the screen cannot hold draws the
// sheet smaller, whole, on a window that fits.
TEST_F(NestFormTest, TheLabelFormatsScaleSizesTheDrawingAndTheWindow) {
  AddPart("Part0", 30, 40);
  ASSERT_TRUE(Dxf.NestSheets());
  ASSERT_EQ(Dxf.NestedFiles.size(), 1u);
  struct TCase {
    int scale;
    QSize client, edge;  // empty: fitted to the screen
  };
  for (const TCase& c : {TCase{8, {778, 425}, {769, 385}}, TCase{5, {530, 280}, {480, 240}}, TCase{40, {}, {}}}) {
    SCOPED_TRACE(c.scale);
    ASSERT_TRUE(WriteFileAtomic(Root / "Data" / "LableFormat.txt",
                                "Columns,150,2700\r\nTop,150\r\nGap,40\r\nSpacing,70\r\nTextOffset,20\r\nScreenScale," +
                                    std::to_string(c.scale) + "\r\nPrintScale,50\r\n"));
    TRecordingPrinter printer;
    TNestForm form(Dxf, printer, Root / "Data");
    ASSERT_TRUE(form.ReadLabelFormat());
    form.ShowNest();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect area = form.screen()->availableGeometry();
    const std::string shot = "nest_at_scale_" + std::to_string(c.scale) + ".png";
    QRect edge;
    ASSERT_TRUE(test::WaitUntil([&] { return !(edge = DrawnSheetEdge(form, TREVONA_TEST_OUTPUT, shot)).isEmpty(); }));
    EXPECT_TRUE(area.contains(form.frameGeometry())) << form.width() << "x" << form.height();
    if (!c.client.isEmpty()) {
      ASSERT_GE(area.width(), c.client.width() + 16) << "the screen is too small for the case";
      ASSERT_GE(area.height(), c.client.height() + 48) << "the screen is too small for the case";
      EXPECT_EQ(form.size(), c.client);
      EXPECT_EQ(edge.size(), c.edge);
    } else {
      ASSERT_LT(area.width(), 96 * c.scale) << "the screen holds the case's window";
      // Whole, at its proportion: 96 across to 48 up.
      EXPECT_LE(edge.right(), form.width() - 1);
      EXPECT_NEAR((edge.width() - 1) / 2.0, edge.height() - 1, 1.0) << edge.width() << "x" << edge.height();
      EXPECT_GT(edge.width(), 530);
    }
  }
}

// The page of a sheet whose file could not be written says so on it; the
// next sheet, written, is drawn as ever.
TEST_F(NestFormTest, APageOfASheetNotWrittenSaysSo) {
  for (int i = 0; i < 31; ++i) AddPart("Part" + std::to_string(i), 30, 40);
  // Sheet 1's write refused at a size limit: no file for it.
  SetWriteStepFault([](TWriteStep step, const std::string& name) {
    return step == TWriteStep::Write && name == "Birch ply-0.75-1.dxf" ? EFBIG : 0;
  });
  const bool nested = Dxf.NestSheets();
  SetWriteStepFault({});
  ASSERT_TRUE(nested);
  ASSERT_GE(Dxf.NestedFiles.size(), 2u);
  ASSERT_FALSE(fs::exists(GetField(Dxf.NestedFiles[0], 0, ',')));
  TRecordingPrinter printer;
  TNestForm form(Dxf, printer, Root / "Data");
  ASSERT_TRUE(form.ReadLabelFormat());
  form.ShowNest();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  auto* note = form.findChild<QLabel*>("NotWritten");
  ASSERT_NE(note, nullptr);
  const QString words = QStringLiteral("Not written: this sheet's file could not be saved.");
  auto noteShown = [&] { return note->text() == words && test::DrawnWhole(form, *note, note->contentsRect(), words); };
  // The page's number as the window shows it.
  const auto page = [&form] {
    QLabel* number = form.SheetNumber();
    return test::RoomForWords(form, *number, number->contentsRect(), number->text()) ? number->text() : QString();
  };
  EXPECT_TRUE(test::WaitUntil(noteShown));
  EXPECT_EQ(page(), "1");
  EXPECT_EQ(form.NestYield()->text().toStdString(), GetField(Dxf.NestedFiles[0], 5, ',') + "%");
  EXPECT_TRUE(DrawnSheetEdge(form, TREVONA_TEST_OUTPUT, "nest_sheet_not_written.png").isEmpty());
  // Its print says it was not printed, and prints no blank sheet.
  std::vector<TNestMessage> said;
  int stopped = 0;
  form.Notify = [&](const TNestMessage& m) { said.push_back(m); };
  form.Ask = [](const std::string&) { return true; };
  form.PrintStopped = [&] { ++stopped; };
  QToolButton* print = form.Button("PrintSheet");
  QTest::mouseClick(print, Qt::LeftButton, {}, print->rect().center());
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].Kind, TNestMessageKind::Error);
  EXPECT_EQ(said[0].Text, "Birch ply-3/4 Sheet 1 was not printed: its file could not be saved.");
  EXPECT_EQ(stopped, 1);
  EXPECT_TRUE(printer.Documents.empty());

  QToolButton* forward = form.Button("GoForward");
  QTest::mouseClick(forward, Qt::LeftButton, {}, forward->rect().center());
  EXPECT_EQ(page(), "2");
  EXPECT_TRUE(test::WaitUntil([&] { return !DrawnSheetEdge(form, TREVONA_TEST_OUTPUT, "nest_sheet_2.png").isEmpty(); }));
  EXPECT_FALSE(noteShown());

  // An older sheet at sheet 1's name (one the write could not replace):
  // the save takes the sheets the run wrote, names sheet 1 as not saved,
  // and copies nothing of the older file.
  const std::string older = "0\r\nSECTION\r\n2\r\nENTITIES\r\n999\r\nthe 24 in. cabinet\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
  std::ofstream(GetField(Dxf.NestedFiles[0], 0, ','), std::ios::binary) << older;
  Dxf.NestSavePath = (Root / "Nests").string();
  fs::create_directories(Root / "Nests");
  said.clear();
  QToolButton* save = form.Button("SaveNest");
  QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
  ASSERT_EQ(said.size(), 1u);
  const fs::path kitchen = Root / "Nests" / "Kitchen";
  std::string sheets = std::to_string(Dxf.NestedFiles.size() - 1) + " sheet files of this nest.";
  EXPECT_EQ(said[0].Text, "DXF files have been saved to:\r\r" + kitchen.string() + "\r\r" + sheets +
                              "\r\rNot saved:\rBirch ply-0.75-1.dxf: the DXF run could not write it.");
  EXPECT_FALSE(fs::exists(kitchen / "Birch ply-0.75-1.dxf"));
  EXPECT_TRUE(fs::exists(kitchen / "Birch ply-0.75-2.dxf"));
  // The page of sheet 1 still draws nothing of the older file.
  QToolButton* back = form.Button("GoBack");
  QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
  EXPECT_EQ(page(), "1");
  EXPECT_TRUE(test::WaitUntil(noteShown));

  // Sheet 2, written, then taken out of the DXF folder: its page says so.
  ASSERT_TRUE(fs::remove(GetField(Dxf.NestedFiles[1], 0, ',')));
  QTest::mouseClick(forward, Qt::LeftButton, {}, forward->rect().center());
  EXPECT_EQ(page(), "2");
  const QString gone =
      QStringLiteral("Not shown: this sheet's file was changed or taken out of the DXF folder since the run wrote it.");
  EXPECT_TRUE(test::WaitUntil([&] { return note->text() == gone && test::DrawnWhole(form, *note, note->contentsRect(), gone); }));
}

// A print system of the test's own with one queue, the default, that
// takes every print.
class TOneQueue : public IPrintSystem {
 public:
  TPrintQueues Queues() override { return {TPrintSystemState::Answered, {QStringLiteral("Shop")}, "Shop"}; }
  TQueuePage Page(const QString&) override { return {TPrintSystemState::Answered, PdfFileLayout(), 600}; }
  std::string Submit(const QString&, const fs::path&, const std::string& title, const TSubmitOptions&) override {
    Taken.push_back(title);
    return {};
  }
  std::vector<std::string> Taken;
};

// The sheet's print asks for paper where it goes to a printer; where it
// goes into a PDF file, it says so and asks for no paper.
TEST_F(NestFormTest, ThePrintsQuestionFitsAPrinterOrAFile) {
  AddPart("Part0", 30, 40);
  ASSERT_TRUE(Dxf.NestSheets());
  struct TCase {
    const char* where;
    bool toFile;
    std::string question;
  };
  for (const TCase& c :
       {TCase{"a printer", false,
              "The printing is about to begin, please make sure it is turned on and loaded with paper.\r\rAre you "
              "ready to print?"},
        TCase{"a file", true,
              "The printing is about to begin: the sheet goes into a PDF file, not to a printer.\r\rAre you ready "
              "to print?"}}) {
    SCOPED_TRACE(c.where);
    TOneQueue queue;
    TQtPrinter printer(Root / "Prints", c.toFile);
    printer.SetPrintSystem(&queue);
    TNestForm form(Dxf, printer, Root / "Data");
    ASSERT_TRUE(form.ReadLabelFormat());
    form.ShowNest();
    std::vector<std::string> asked;
    // Into a file, the question shows in the program's own box over the
    // nesting window, as the screen shows it, and is answered Yes with the
    // mouse.
    TQtMessagePresenter boxes;
    TXiDialog dialog(&boxes);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      poll.stop();
      if (test::WaitUntil([&] { return box->windowHandle() && box->windowHandle()->isExposed(); }))
        test::SaveScreen({&form, box}, TREVONA_TEST_OUTPUT, "nest_print_question_into_a_file.png");
      QPushButton* yes = box->Button(TBoxButton::Yes);
      ASSERT_NE(yes, nullptr);
      QTest::mouseClick(yes, Qt::LeftButton, {}, yes->rect().center());
    });
    form.Ask = [&](const std::string& q) {
      asked.push_back(q);
      if (!c.toFile) return true;
      poll.start(20);
      return dialog.ShowYesNoBox(q);
    };
    QToolButton* print = form.Button("PrintSheet");
    QTest::mouseClick(print, Qt::LeftButton, {}, print->rect().center());
    ASSERT_TRUE(test::WaitUntil([&] { return !printer.Waiting(); }));  // the print system's answers
    EXPECT_EQ(asked, std::vector<std::string>{c.question});
    EXPECT_EQ(printer.LastError(), "");
    EXPECT_EQ(printer.Written().size(), c.toFile ? 1u : 0u);
    EXPECT_EQ(queue.Taken.size(), c.toFile ? 0u : 1u);
    printer.SetPrintSystem(nullptr);
  }
}

// With no label format read before and none to read now, a sheet has no
// size on paper; with a line spacing that leaves no room on a page for its
// captions, it would print without them. Its print says it was not printed,
// and why, and has the program drop its words of an earlier print.
TEST_F(NestFormTest, ASheetPrintWithoutAUsableLayoutSaysItWasNotPrinted) {
  AddPart("Part0", 30, 40);
  ASSERT_TRUE(Dxf.NestSheets());
  const fs::path layout = Root / "Data" / "LableFormat.txt";
  struct TCase {
    const char* name;
    std::optional<std::string> layoutText;  // none: the file is gone
    std::string why;
  };
  const TCase cases[] = {
      {"missing", std::nullopt, "Missing the LableFormat.txt file. Please reinstall the program."},
      {"a line spacing taller than a page",
       "Columns,150,2700\r\nTop,150\r\nGap,40\r\nSpacing,7000\r\nTextOffset,20\r\nScreenScale,8\r\n"
       "PrintScale,50\r\n",
       "The line spacing 7000 (line 4 of LableFormat.txt) must lie between 0 and 600 printer units."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.layoutText) {
      ASSERT_TRUE(WriteFileAtomic(layout, *c.layoutText));
    } else {
      fs::remove(layout);
    }
    TQtPrinter printer(Root / "Prints", true);
    TNestForm form(Dxf, printer, Root / "Data");
    std::vector<TNestMessage> said;
    int stopped = 0;
    form.Notify = [&](const TNestMessage& m) { said.push_back(m); };
    form.Ask = [](const std::string&) { return true; };
    form.PrintStopped = [&] { ++stopped; };
    EXPECT_FALSE(form.ReadLabelFormat());  // as the nesting's start found it
    said.clear();
    form.ShowNest();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QToolButton* print = form.Button("PrintSheet");
    QTest::mouseClick(print, Qt::LeftButton, {}, print->rect().center());
    ASSERT_TRUE(test::WaitUntil([&] { return !printer.Waiting(); }));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].Kind, TNestMessageKind::Error);
    EXPECT_EQ(said[0].Text, "The sheet was not printed.\r\r" + c.why);
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(printer.Written().empty());
  }
}

TEST_F(NestFormTest, EscapeClosesTheWindow) {
  AddPart("Part0", 30, 40);
  ASSERT_TRUE(Dxf.NestSheets());
  TRecordingPrinter printer;
  TNestForm form(Dxf, printer, Root / "Data");
  ASSERT_TRUE(form.ReadLabelFormat());
  form.ShowNest();
  ASSERT_TRUE(form.isVisible());
  ASSERT_TRUE(test::WaitUntil([&] { return form.windowHandle() && form.windowHandle()->isExposed(); }));
  const QRect where = form.frameGeometry();
  test::SaveScreen({&form}, TREVONA_TEST_OUTPUT, "nest_before_escape.png");
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  // The screen where the window stood, once it has gone.
  test::SaveScreen(where, TREVONA_TEST_OUTPUT, "nest_after_escape.png");
}

// The router bit and kerf are changed after the nesting (3/8 + 1/8 to
// 1/2 + 1/4, as the Machining commands set them): before the nest is saved
// or printed, a box says the layout was made for the others and offers to
// nest again. Yes lays the parts out anew, saves and prints nothing and
// shows the new nest, which then saves without a word; No saves the nest
// as it was laid out.
TEST_F(NestFormTest, ANestLaidOutForOtherMachiningSettingsSaysSoAndOffersToNestAgain) {
  for (int i = 0; i < 3; ++i) AddPart("Part" + std::to_string(i), 30, 40);
  Dxf.BitDiameter = 0.375;
  Dxf.Kerf = 0.125;
  ASSERT_TRUE(Dxf.NestSheets());
  ASSERT_FALSE(Dxf.NestedFiles.empty());
  const std::string sheetPath = GetField(Dxf.NestedFiles[0], 0, ',');
  const std::string before = ReadWholeFile(sheetPath).value_or("");
  ASSERT_FALSE(before.empty());
  Dxf.NestSavePath = (Root / "Nests").string();
  fs::create_directories(Root / "Nests");
  Dxf.BitDiameter = 0.5;
  Dxf.Kerf = 0.25;

  TRecordingPrinter printer;
  TNestForm form(Dxf, printer, Root / "Data");
  std::vector<std::string> said, asked;
  form.Notify = [&](const TNestMessage& m) { said.push_back(m.Text); };
  TQtMessagePresenter boxes;
  TXiDialog dialog(&boxes);
  TBoxButton answer = TBoxButton::No;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    poll.stop();
    QPushButton* button = box->Button(answer);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  });
  form.AskOrCancel = [&](const std::string& q) {
    asked.push_back(q);
    poll.start(20);
    dialog.ShowYesNoBox(q);
    return dialog.Yes ? TBoxButton::Yes : dialog.No ? TBoxButton::No : TBoxButton::None;
  };
  ASSERT_TRUE(form.ReadLabelFormat());
  form.ShowNest();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const std::string question =
      "This nest was laid out for a router bit of 3/8 in. and a kerf of 1/8 in., and Machining is set now to a "
      "router bit of 1/2 in. and a kerf of 1/4 in. Cut with these, a part can cut into the one beside it.\r\rNest "
      "the parts again with the present settings?";
  const fs::path saved = Root / "Nests" / "Kitchen" / fs::path(sheetPath).filename();

  // Printed: Yes nests again, nothing is printed, and the window says so.
  answer = TBoxButton::Yes;
  QToolButton* print = form.Button("PrintSheet");
  QTest::mouseClick(print, Qt::LeftButton, {}, print->rect().center());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], question + " (No prints this nest as it is.)");
  EXPECT_TRUE(printer.Documents.empty());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.SheetNumber()->text(), "1");
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "The parts were nested again with the present settings: " +
                         std::to_string(Dxf.NestedFiles.size()) + (Dxf.NestedFiles.size() == 1 ? " sheet" : " sheets") +
                         ". Nothing was printed yet: look the new nest over, then press the print button again.");
  const std::string again = ReadWholeFile(GetField(Dxf.NestedFiles.at(0), 0, ',')).value_or("");
  EXPECT_FALSE(again.empty());
  EXPECT_TRUE(again != before) << "the parts were not spaced again for the larger bit and kerf";

  // Laid out for the settings in force: saved without a question.
  QToolButton* save = form.Button("SaveNest");
  QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
  EXPECT_EQ(asked.size(), 1u);
  ASSERT_EQ(said.size(), 2u);
  said.erase(said.begin());
  EXPECT_EQ(said[0], "DXF files have been saved to:\r\r" + (Root / "Nests" / "Kitchen").string() + "\r\r" +
                        std::to_string(Dxf.NestedFiles.size()) +
                        (Dxf.NestedFiles.size() == 1 ? " sheet file" : " sheet files") + " of this nest.");
  EXPECT_EQ(ReadWholeFile(saved).value_or(""), again);

  // Changed once more, and saved as it is: No.
  Dxf.Kerf = 0.375;
  answer = TBoxButton::No;
  ASSERT_TRUE(fs::remove(saved));
  QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_NE(asked[1].find("a kerf of 1/4 in., and Machining is set now to a router bit of 1/2 in. and a kerf of 3/8 in."),
            std::string::npos)
      << asked[1];
  EXPECT_NE(asked[1].find("(No saves this nest as it is.)"), std::string::npos) << asked[1];
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[1], said[0]);
  EXPECT_EQ(ReadWholeFile(saved).value_or(""), again);

  // A kerf the sheet cannot hold round a part: nested again, the nesting
  // stops and says why, and the window with the old sheet goes; nothing is
  // saved.
  Dxf.Kerf = 10;
  answer = TBoxButton::Yes;
  ASSERT_TRUE(fs::remove(saved));
  QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(fs::exists(saved));
  ASSERT_EQ(said.size(), 4u);
  EXPECT_EQ(said[3], "Please correct the part Part0.dxf which will not fit the sheet.");
}

// "LableFormat.txt" changed while the window is open: every sheet print
// takes the file as it is at that print, the same each time whatever was
// printed between, and its last caption line says which scale it took.
TEST_F(NestFormTest, EverySheetPrintTakesTheLabelFormatAsItIsAndSaysItsScale) {
  AddPart("Part0", 30, 40);
  ASSERT_TRUE(Dxf.NestSheets());
  TRecordingPrinter printer;
  TNestForm form(Dxf, printer, Root / "Data");
  form.Ask = [](const std::string&) { return true; };
  ASSERT_TRUE(form.ReadLabelFormat());
  form.ShowNest();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QToolButton* print = form.Button("PrintSheet");
  auto printedScale = [&] {
    const std::size_t documents = printer.Documents.size();
    QTest::mouseClick(print, Qt::LeftButton, {}, print->rect().center());
    if (printer.Documents.size() != documents + 1 || printer.Documents.back().Texts.empty()) return std::string();
    return printer.Documents.back().Texts.back().Text;
  };
  EXPECT_EQ(printedScale(), "Scale: 1:12, the print scale 50 of LableFormat.txt");
  std::ofstream(Root / "Data" / "LableFormat.txt", std::ios::binary)
      << "Columns,150,2700\r\nTop,150\r\nGap,40\r\nSpacing,70\r\nTextOffset,20\r\nScreenScale,8\r\nPrintScale,40\r\n";
  for (int print = 0; print < 2; ++print) {
    SCOPED_TRACE(print);
    EXPECT_EQ(printedScale(), "Scale: 1:15, the print scale 40 of LableFormat.txt");
  }
}

TEST_F(NestFormTest, OversizeStopNamesThePartWithoutShowingTheWindow) {
  AddPart("Huge-A1", 30, 95.95);
  EXPECT_FALSE(Dxf.NestSheets());
  TRecordingPrinter printer;
  TNestForm form(Dxf, printer, Root / "Data");
  std::vector<std::string> said;
  form.Notify = [&](const TNestMessage& m) { said.push_back(m.Text); };
  form.ShowNestStop();
  form.ShowNest();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(said, (std::vector<std::string>{
                      "Part name Huge-A1.dxf\ris larger than the sheet.\r\rThe nesting has been terminated.",
                      "Please correct the part Huge-A1.dxf which will not fit the sheet."}));
  // A nesting that was not stopped has nothing to tell.
  said.clear();
  Dxf.NestStopped = false;
  form.ShowNestStop();
  EXPECT_TRUE(said.empty());
}

}  // namespace
// The header shows the sheet's stock and size in the unit mode the nest was
// made in; the stored key stays in inches.
TEST_F(NestFormTest, TheHeaderShowsStockAndSheetInTheModeInForce) {
  struct Case {
    TUnitMode mode;
    const char *stock, *width, *length;
  };
  for (const Case& c : {Case{TUnitMode::Fractions, "Birch ply-3/4", "48", "96"},
                        Case{TUnitMode::Decimals, "Birch ply-0.75", "48.00", "96.00"},
                        Case{TUnitMode::Millimetres, "Birch ply-19", "1219", "2438"}}) {
    SCOPED_TRACE(c.stock);
    Dxf.ClearOutput();
    AddPart("Part0", 30, 40);
    Dxf.ShownUnits = c.mode;
    ASSERT_TRUE(Dxf.NestSheets());
    ASSERT_EQ(Dxf.NestedFiles.size(), 1u);
    EXPECT_EQ(GetField(Dxf.NestedFiles[0], 4, ','), "Birch ply-0.75");
    TRecordingPrinter printer;
    TNestForm form(Dxf, printer, Root / "Data");
    ASSERT_TRUE(form.ReadLabelFormat());
    form.ShowNest();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.StockType()->text().toStdString(), c.stock);
    EXPECT_EQ(form.WidthValue()->text().toStdString(), c.width);
    EXPECT_EQ(form.LengthValue()->text().toStdString(), c.length);
    ASSERT_FALSE(Dxf.DXFLable.empty());
    EXPECT_NE(Dxf.DXFLable[0].find(c.stock), std::string::npos) << Dxf.DXFLable[0];
  }
}

}  // namespace trevona
