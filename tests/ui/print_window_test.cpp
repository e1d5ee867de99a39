// The print commands chosen from the menus offscreen: the queue they go to,
// Print Setup's choices, where the last print went on the status bar, a
// failed print told once, and a print system that is stopped or frozen.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPageSize>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

#include "cnc/DXF.h"
#include "cutlist/Cut.h"
#include "platform/Files.h"
#include "platform/PrintClock.h"
#include "platform/qt/QtPrinter.h"
#include "skin/SkinScheme.h"
#include "skin/qt/WqStatusBar.h"
#include "support/ByHand.h"
#include "PagesWindow.h"
#include "RealBoxes.h"
#include "cabinet/RecordIndex.h"
#include "dialogs/qt/MessageForm.h"
#include "support/CommandRun.h"
#include "support/Environment.h"
#include "support/FakePrintSystem.h"
#include "support/LetterPaper.h"
#include "support/ScreenShot.h"
#include "support/StatusMessage.h"
#include "ui/SkinControls.h"
#include "skin/qt/XiWidgets.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;

// Queues of the test's own; each keeps the titles of what it took.
class TTestQueues : public IPrintSystem {
 public:
  QStringList Names;
  QString Default;
  std::string Refusal;
  std::vector<std::pair<QString, std::string>> Taken;  // queue, title
  TPrintQueues Queues() override { return {TPrintSystemState::Answered, Names, Default}; }
  TQueuePage Page(const QString&) override {
    return {TPrintSystemState::Answered,
            QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0.2, 0.2, 0.2, 0.2),
                        QPageLayout::Inch),
            1200};
  }
  std::vector<QString> Papers;  // of what was taken
  std::vector<std::pair<int, bool>> Options;  // copies, two-sided
  std::vector<fs::path> Files;       // of what was taken, as named to the queue
  std::vector<std::string> Heads;    // their first bytes when taken
  std::string Submit(const QString& printer, const fs::path& file, const std::string& title,
                     const TSubmitOptions& options) override {
    if (!Refusal.empty()) return Refusal;
    Taken.emplace_back(printer, title);
    Files.push_back(file);
    Heads.push_back(ReadWholeFile(file).value_or("").substr(0, 5));
    Papers.push_back(options.Layout.pageSize().key() +
                     (options.Layout.orientation() == QPageLayout::Landscape ? QStringLiteral(" across") : QString()));
    Options.emplace_back(options.Copies, options.TwoSided);
    return {};
  }
};

class PrintWindow : public PagesWindow {
 protected:
  void SetUp() override {
    PagesWindow::SetUp();
    Form->Printer().SetPrintSystem(&Queues);
    Form->Cut1().List = {"Row1 Side", "Row2 Bottom"};
    Form->Session().CabinetName = "Base30.k3D";
    Form->Cut1().FileName = "Base30.k3D";
  }
  void TearDown() override {
    if (Form) Form->Printer().SetPrintSystem(nullptr);
    PagesWindow::TearDown();
  }
  std::vector<std::string> Warnings() const {
    std::vector<std::string> said;
    for (const auto& box : Boxes.Shown) said.push_back(box.Message);
    return said;
  }
  TTestQueues Queues;
};

TEST_F(PrintWindow, ACutListFollowsTheDefaultQueueAtEachPrintAndARefusalIsToldOnce) {
  Queues.Names = {"Shop", "Office"};
  Queues.Default = "Shop";
  ASSERT_TRUE(ByMenu("PrintCutList"));
  Queues.Default = "Office";  // made the default after the window started
  ASSERT_TRUE(ByMenu("PrintCutList"));
  using TTaken = std::vector<std::pair<QString, std::string>>;
  EXPECT_EQ(Queues.Taken, (TTaken{{"Shop", "Cut list - Base30.k3D"}, {"Office", "Cut list - Base30.k3D"}}));
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
  EXPECT_TRUE(Form->Printer().Written().empty());

  Queues.Refusal = "Destination \"Office\" is not accepting jobs.";
  Boxes.Answers = {TBoxButton::None};  // a second box would find no answer
  ASSERT_TRUE(ByMenu("PrintCutList"));
  EXPECT_EQ(Warnings(), std::vector<std::string>{"The printer \"Office\" did not take the print \"Cut list - "
                                                 "Base30.k3D\": Destination \"Office\" is not accepting jobs. "
                                                 "Nothing was printed."});
  Queues.Refusal.clear();
  ASSERT_TRUE(ByMenu("PrintCutList"));
  EXPECT_EQ(Boxes.Shown.size(), 1u) << LastMessage();
  EXPECT_EQ(Queues.Taken.size(), 3u);
}

TEST_F(PrintWindow, WithoutAQueueAPrintIsOnePdfNamedOnTheStatusBarAndAFailureIsToldOnce) {
  // The folder for the files cannot be made: a file stands in its place.
  ASSERT_TRUE(WriteFileAtomic(Data / "Prints", "not a folder"));
  Boxes.Answers = {TBoxButton::None};
  ASSERT_TRUE(ByMenu("PrintCutList"));
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(LastMessage().rfind("Cannot write the print file \"", 0), 0u) << LastMessage();
  EXPECT_TRUE(Form->Printer().Written().empty());
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "");

  fs::remove(Data / "Prints");
  ASSERT_TRUE(ByMenu("PrintCutList"));
  EXPECT_EQ(Boxes.Shown.size(), 1u) << LastMessage();
  ASSERT_EQ(Form->Printer().Written().size(), 1u);
  const fs::path pdf = Form->Printer().Written()[0];
  EXPECT_EQ(pdf.parent_path(), Data / "Prints");
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "Printed to " + pdf.string());
  EXPECT_NE(test::RunCommand("pdfinfo '" + pdf.string() + "'").Output.find("Title:           Cut list - Base30.k3D"),
            std::string::npos);
}

// "Full Cutlist" of Base23.k3D, then Wall30.k3D opened: Cutlist
// Viewer/Screen View would print the view, which shows Wall30, above
// Base23's list. It prints Base23's list alone, under Base23's name and
// with the line that names its cabinet, and says first, in a box, why no
// picture is printed and how to print one.
TEST_F(PrintWindow, AListOfACabinetOpenedBeforeIsPrintedWithoutTheViewOfAnother) {
  struct TNoViewer : IReportViewer {
    void ShowModal(const TCutViewerContent&) override {}
  } viewer;
  Form->Cut1().Viewer = &viewer;
  TCabinetRecord base = Cab();
  base.dims[Dim::CabinetWidth] = 23;
  ASSERT_NO_FATAL_FAILURE(OpenCabinetFile(base, "Base23.k3D"));
  ASSERT_TRUE(ByMenu("CutSingleCabinet"));
  const std::vector<std::string> list = Form->Cut1().List;
  ASSERT_NE(std::find(list.begin(), list.end(), "Cabinet Name: Base23.k3D"), list.end());
  TCabinetRecord wall = Cab();
  wall.dims[Dim::CabinetWidth] = 30;
  wall.dims[Dim::CabinetHeight] = 30;
  wall.dims[Dim::CabinetDepth] = 12;
  ASSERT_NO_FATAL_FAILURE(OpenCabinetFile(wall, "Wall30.k3D"));
  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::Ok};
  const std::size_t written = Form->Printer().Written().size();
  ASSERT_TRUE(ByMenu("PrintViewCutList"));
  ASSERT_TRUE(test::WaitUntil([&] { return Form->Printer().Written().size() > written && PrinterIdle(); }))
      << "nothing was printed";
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(LastMessage(),
            "The cut list is of Base23.k3D, and the view shows the cabinet opened since: the list is printed without a "
            "picture. To print it with its cabinet's picture, open Base23.k3D and choose \"Cutlist Viewer/Screen "
            "View\" again.");
  const std::string pdf = Form->Printer().Written().back().string();
  EXPECT_NE(test::RunCommand("pdfinfo '" + pdf + "'").Output.find("Title:           Cut list - Base23.k3D"),
            std::string::npos);
  const std::string text = test::RunCommand("pdftotext -layout '" + pdf + "' -").Output;
  EXPECT_NE(text.find("Made from Base23.k3D: another cabinet was opened after this list was made."), std::string::npos)
      << text;
  EXPECT_NE(text.find("Cabinet Name: Base23.k3D"), std::string::npos) << text;
  EXPECT_EQ(text.find("Wall30"), std::string::npos) << text;
  // pdfimages lists a heading of two lines, then one line per picture.
  const std::string images = test::RunCommand("pdfimages -list '" + pdf + "'").Output;
  EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;
  Form->Cut1().Viewer = nullptr;
}

TEST_F(PrintWindow, PrintSetupChoosesTheQueuePaperAndOrientationOfLaterPrints) {
  Queues.Names = {"Shop", "Office"};
  Queues.Default = "Shop";
  QString shown;
  TQtPrinter::TSetupChoice next;
  Form->Printer().SetupDialog = [&](TQtPrinter::TSetupChoice& choice, QWidget*) {
    shown = choice.Printer;
    choice = next;
    return true;
  };
  next.Printer = "Office";
  next.Layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0.2, 0.2, 0.2, 0.2),
                            QPageLayout::Inch);
  ASSERT_TRUE(ByMenu("PrintSetup"));
  EXPECT_EQ(shown, "Shop");  // the dialog opens on the default queue
  ASSERT_TRUE(ByMenu("PrintCutList"));
  ASSERT_TRUE(ByMenu("PrintCutList"));  // still there for the next print
  ASSERT_EQ(Queues.Taken.size(), 2u);
  for (const auto& [queue, title] : Queues.Taken) EXPECT_EQ(queue, "Office");
  EXPECT_EQ(Queues.Papers, (std::vector<QString>{"A4 across", "A4 across"}));

  // A file chosen instead: PDF files on A4 across, a margin kept.
  next = {};
  next.File = true;
  next.Layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(), QPageLayout::Inch);
  ASSERT_TRUE(ByMenu("PrintSetup"));
  ASSERT_TRUE(ByMenu("PrintCutList"));
  ASSERT_EQ(Form->Printer().Written().size(), 1u);
  const std::string info = test::RunCommand("pdfinfo '" + Form->Printer().Written()[0].string() + "'").Output;
  EXPECT_NE(info.find("Page size:       842 x 595 pts (A4)"), std::string::npos) << info;
  const std::string words =
      test::RunCommand("pdftotext -bbox '" + Form->Printer().Written()[0].string() + "' -").Output;
  EXPECT_NE(words.find("<word xMin=\"18.000000\" yMin=\"18."), std::string::npos) << words;
  EXPECT_EQ(Queues.Taken.size(), 2u);
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// Runs `steps` on the Print Setup dialog once it shows, as a person would.
void OnPrintSetup(std::function<void(QDialog&)> steps) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, steps] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QDialog*>(w);
      if (!dialog || !dialog->isVisible() || dialog->objectName() != "PrintSetupDialog") continue;
      poll->stop();
      poll->deleteLater();
      steps(*dialog);
      return;
    }
  });
  poll->start(20);
}

// Waits, as a person would, for the dialog to list the queues.
bool Listed(QDialog& dialog) {
  auto* note = dialog.findChild<QLabel*>("SetupNote");
  return test::WaitUntil([note] { return note->isHidden(); }, 20000);
}

// The words a choice box of `dialog` shows, as the dialog draws them: its
// text where its field has room for it and the picture of the field
// carries ink across about the text's width, else empty.
std::string ShownIn(QDialog& dialog, const char* name) {
  auto* box = dialog.findChild<QComboBox*>(name);
  if (!box || !box->isVisible()) return {};
  QStyleOptionComboBox option;
  option.initFrom(box);
  option.editable = box->isEditable();
  option.frame = box->hasFrame();
  option.currentText = box->currentText();
  const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
  const int wide = box->fontMetrics().horizontalAdvance(box->currentText());
  if (box->currentText().isEmpty() || wide > field.width()) return {};
  const QImage picture =
      dialog.grab(QRect(box->mapTo(&dialog, field.topLeft()), field.size())).toImage().convertToFormat(QImage::Format_RGB32);
  const auto [left, right] = test::InkAcross(picture);
  // A glyph's ink lies within its advance: the ink of the whole text spans
  // nearly all of its width and never much more.
  const int ink = right - left + 1;
  if (right < left || ink < wide * 9 / 10 - 2 || ink > wide + 4) return {};
  return box->currentText().toStdString();
}

// "Office", listed second, chosen in Print Setup once the queues are
// listed; `open` chooses Print Setup from the menus.
void ChooseOffice(const std::function<bool()>& open) {
  bool done = false;
  OnPrintSetup([&](QDialog& dialog) {
    EXPECT_TRUE(Listed(dialog));
    QTest::keyClick(dialog.findChild<QComboBox*>("SetupPrinter"), Qt::Key_Down);  // "Office"
    QTest::mouseClick(dialog.findChild<QPushButton*>("SetupAccept"), Qt::LeftButton);
    done = true;
  });
  ASSERT_TRUE(open());
  ASSERT_TRUE(test::WaitUntil([&] { return done; }));
}

TEST_F(PrintWindow, PrintSetupIsOwnDialogWhoseEveryChoiceIsUsedAndTheStatusBarFollowsTheLastPrint) {
  Queues.Names = {"Shop", "Office"};
  Queues.Default = "Shop";
  ASSERT_TRUE(ByMenu("PrintCutList"));
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "Sent to the printer \"Shop\"");

  // A file of the user's name: typed, then used by every later print
  // without replacing the one before.
  const fs::path typed = Root / "Kitchen print";
  std::string accept;
  OnPrintSetup([&](QDialog& dialog) {
    accept = dialog.findChild<QPushButton*>("SetupAccept")->text().toStdString();
    EXPECT_TRUE(Listed(dialog));
    auto* printer = dialog.findChild<QComboBox*>("SetupPrinter");
    QTest::keyClick(printer, Qt::Key_End);  // "Print to File (PDF)"
    auto* name = dialog.findChild<QLineEdit*>("SetupFileName");
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClicks(name, QString::fromStdString(typed.string()));
    QTest::mouseClick(dialog.findChild<QPushButton*>("SetupAccept"), Qt::LeftButton);
  });
  ASSERT_TRUE(ByMenu("PrintSetup"));
  ASSERT_TRUE(test::WaitUntil([&] { return !accept.empty(); }));
  EXPECT_EQ(accept, "Use This Setup");
  EXPECT_EQ(Queues.Taken.size(), 1u);  // setting up prints nothing
  ASSERT_TRUE(ByMenu("PrintCutList"));
  ASSERT_TRUE(ByMenu("PrintCutList"));
  const fs::path first = Root / "Kitchen print.pdf", second = Root / "Kitchen print (2).pdf";
  EXPECT_EQ(Form->Printer().Written(), (std::vector<fs::path>{first, second}));
  EXPECT_TRUE(fs::exists(first) && fs::exists(second));
  EXPECT_FALSE(fs::exists(Data / "Prints"));
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "Printed to " + second.string());

  // A queue with its paper, orientation, copies and both sides.
  bool done = false;
  OnPrintSetup([&](QDialog& dialog) {
    EXPECT_TRUE(Listed(dialog));
    QTest::keyClick(dialog.findChild<QComboBox*>("SetupPrinter"), Qt::Key_Up);  // "Office"
    auto* paper = dialog.findChild<QComboBox*>("SetupPaper");
    while (paper->currentText() != "A4") QTest::keyClick(paper, Qt::Key_Down);
    QTest::keyClick(dialog.findChild<QComboBox*>("SetupOrientation"), Qt::Key_Down);  // "Landscape"
    auto* copies = dialog.findChild<QSpinBox*>("SetupCopies");
    QTest::keyClick(copies, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(copies, "2");
    QTest::keyClick(dialog.findChild<QCheckBox*>("SetupTwoSided"), Qt::Key_Space);
    QTest::mouseClick(dialog.findChild<QPushButton*>("SetupAccept"), Qt::LeftButton);
    done = true;
  });
  ASSERT_TRUE(ByMenu("PrintSetup"));
  ASSERT_TRUE(test::WaitUntil([&] { return done; }));
  ASSERT_TRUE(ByMenu("PrintCutList"));
  ASSERT_EQ(Queues.Taken.size(), 2u);
  EXPECT_EQ(Queues.Taken.back().first, "Office");
  EXPECT_EQ(Queues.Papers.back(), "A4 across");
  EXPECT_EQ(Queues.Options.back(), std::make_pair(2, true));
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "Sent to the printer \"Office\"");

  // A failed print leaves no word of an earlier one.
  Queues.Refusal = "Destination \"Office\" is not accepting jobs.";
  Boxes.Answers = {TBoxButton::None};
  ASSERT_TRUE(ByMenu("PrintCutList"));
  EXPECT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "");
}

TEST_F(PrintWindow, AFileNameTypedWithoutAFolderIsAFileOfThePrintsFolderNamedWholeOnTheStatusBar) {
  bool done = false;
  OnPrintSetup([&](QDialog& dialog) {
    EXPECT_TRUE(Listed(dialog));
    QTest::keyClick(dialog.findChild<QComboBox*>("SetupPrinter"), Qt::Key_End);  // "Print to File (PDF)"
    auto* name = dialog.findChild<QLineEdit*>("SetupFileName");
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClicks(name, "Kitchen");
    QTest::mouseClick(dialog.findChild<QPushButton*>("SetupAccept"), Qt::LeftButton);
    done = true;
  });
  ASSERT_TRUE(ByMenu("PrintSetup"));
  ASSERT_TRUE(test::WaitUntil([&] { return done; }, 30000));
  ASSERT_TRUE(ByMenu("PrintCutList"));
  const fs::path pdf = fs::absolute(Data / "Prints" / "Kitchen.pdf");
  EXPECT_EQ(Form->Printer().Written(), std::vector<fs::path>{pdf});
  EXPECT_TRUE(fs::exists(pdf));
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "Printed to " + pdf.string());
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// Label sheets are stock of their own: with two copies on both sides
// chosen in Print Setup, the labels go out in one copy on one side (page 2
// on a sheet of its own), and the lists printed after them keep the choice.
TEST_F(PrintWindow, LabelsPrintOneCopyOnOneSideWhateverPrintSetupChoseForTheLists) {
  Queues.Names = {"Shop"};
  Queues.Default = "Shop";
  Form->Printer().SetupDialog = [](TQtPrinter::TSetupChoice& choice, QWidget*) {
    choice.Copies = 2;
    choice.TwoSided = true;
    return true;
  };
  ASSERT_TRUE(ByMenu("PrintSetup"));
  for (int label = 0; label < 31; ++label)
    for (const char* line : {"Side              Birch ply-3/4", "Cabinet: Base30", "Sheet: 1", "Project: Kitchen"})
      Form->DXF1().DXFLable.push_back(line);
  ASSERT_TRUE(ByMenu("PrintSheetLables"));
  ASSERT_TRUE(ByMenu("PrintCutList"));
  ASSERT_TRUE(test::WaitUntil([&] { return !Form->Printer().Waiting(); }));
  ASSERT_EQ(Queues.Taken.size(), 2u) << LastMessage();
  EXPECT_EQ(Queues.Taken[0].second.rfind("Labels - ", 0), 0u) << Queues.Taken[0].second;
  EXPECT_EQ(Queues.Taken[1].second, "Cut list - Base30.k3D");
  EXPECT_EQ(Queues.Options, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
}

// A label print that its layout file stops prints nothing and says so in an
// error box; the status bar keeps no word of the print before it.
TEST_F(PrintWindow, ALabelPrintStoppedByItsLayoutSaysSoAndLeavesNoEarlierPrintNamed) {
  const fs::path layout = Data / "LableFormat.txt";
  const std::string good = ReadWholeFile(layout).value_or("");
  ASSERT_FALSE(good.empty());
  Form->DXF1().DXFLable = {"Side              Birch ply-3/4", "Base30.k3D", "Sheet 1", "Kitchen.kpJ"};
  struct TCase {
    const char* name;
    std::optional<std::string> layoutText;  // none: the file is gone
    std::string why;
  };
  const TCase cases[] = {
      {"missing", std::nullopt, "Missing the LableFormat.txt file. Please reinstall the program."},
      {"damaged", "Columns,150,2700\r\nTop,1.5\r\n",
       "Data in lable format file must be in whole numbers except for the first word in each line with a comma "
       "between."},
      {"a scale no page holds",
       "Columns,150,2700\r\nTop,150\r\nGap,40\r\nSpacing,70\r\nTextOffset,20\r\nScreenScale,8\r\n"
       "PrintScale,100000\r\n",
       "The print scale 100000 (line 7 of LableFormat.txt) must lie between 1 and 600 printer units an inch (1:600 "
       "to 1:1)."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteFileAtomic(layout, good));
    const std::size_t shown = Boxes.Shown.size(), written = Form->Printer().Written().size();
    ASSERT_TRUE(ByMenu("PrintSheetLables"));
    ASSERT_EQ(Form->Printer().Written().size(), written + 1);
    const fs::path earlier = Form->Printer().Written().back();
    EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "Printed to " + earlier.string());
    EXPECT_EQ(Boxes.Shown.size(), shown) << LastMessage();

    if (c.layoutText) {
      ASSERT_TRUE(WriteFileAtomic(layout, *c.layoutText));
    } else {
      fs::remove(layout);
    }
    Boxes.Answers = {TBoxButton::Ok};
    ASSERT_TRUE(ByMenu("PrintSheetLables"));
    ASSERT_EQ(Boxes.Shown.size(), shown + 1);
    EXPECT_EQ(Boxes.Shown.back().Kind, TBoxKind::Error);
    EXPECT_EQ(LastMessage(), "The labels were not printed.\r\r" + c.why);
    EXPECT_EQ(Form->Printer().Written().size(), written + 1);
    EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "");
  }
}

// At the window's smallest size the line over the read-outs names where
// each print went: whole where it has room, else with its folder shortened
// and the file's name whole. The read-outs keep their words meanwhile.
TEST_F(PrintWindow, AtTheSmallestWindowEachPrintNamesItsFileAndTheReadOutsStayWhole) {
  ASSERT_TRUE(test::WaitPastPostedEvents());
  const QSize least = Form->minimumSizeHint().expandedTo(Form->minimumSize());
  Form->resize(least);
  ASSERT_TRUE(test::WaitUntil([&] { return Form->size() == least; })) << Form->width() << "x" << Form->height();
  ASSERT_TRUE(test::WaitPastPostedEvents());
  // Every read-out as the window shows it, each checked to be drawn whole:
  // inside the window, clear of the other bars, wide enough for its words.
  auto readOuts = [&] {
    std::vector<std::string> shown;
    const QList<TWqStatusBar*> bars = Form->findChildren<TWqStatusBar*>();
    for (TWqStatusBar* bar : bars) {
      const std::string name = bar->objectName().toStdString();
      for (TWqStatusBar* other : bars)
        EXPECT_TRUE(other <= bar || !bar->geometry().intersects(other->geometry()))
            << name << " overlaps " << other->objectName().toStdString();
      const std::vector<int> painted = bar->Layout().Painted;
      for (int p = 0; p < bar->PanelCount(); ++p) {
        const QString words = bar->ShownText(p);
        // Only the cabinet's name may be cut short, with "…", at this size.
        if (name != "StatusBar3" || p != 1) {
          EXPECT_EQ(words, bar->GetItem(p).text()) << name << " " << p;
        }
        EXPECT_TRUE(std::find(painted.begin(), painted.end(), p) != painted.end() &&
                    test::DrawnWhole(*Form, *bar, bar->TextRect(p), words))
            << name << " " << p << " \"" << words.toStdString() << "\" is not drawn whole";
        shown.push_back(name + ": " + words.toStdString());
      }
    }
    return shown;
  };
  const std::vector<std::string> before = readOuts();
  ASSERT_FALSE(before.empty());

  const fs::path deep = Root / std::string(60, 'f') / std::string(60, 'g') / std::string(60, 'h');
  ASSERT_TRUE(fs::create_directories(deep));
  for (const fs::path& file : {fs::path(), deep / "Kitchen"}) {
    SCOPED_TRACE(file.string());
    if (!file.empty()) {
      bool done = false;
      OnPrintSetup([&](QDialog& dialog) {
        QTest::keyClick(dialog.findChild<QComboBox*>("SetupPrinter"), Qt::Key_End);  // "Print to File (PDF)"
        auto* name = dialog.findChild<QLineEdit*>("SetupFileName");
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClicks(name, QString::fromStdString(file.string()));
        QTest::mouseClick(dialog.findChild<QPushButton*>("SetupAccept"), Qt::LeftButton);
        done = true;
      });
      ASSERT_TRUE(ByMenu("PrintSetup"));
      ASSERT_TRUE(test::WaitUntil([&] { return done; }, 30000));
    }
    ASSERT_TRUE(ByMenu("PrintCutList"));
    ASSERT_FALSE(Form->Printer().Written().empty()) << LastMessage();
    const fs::path pdf = Form->Printer().Written().back();
    ASSERT_TRUE(file.empty() || pdf == deep / "Kitchen.pdf") << pdf;
    const QString said = QString::fromStdString("Printed to " + pdf.string());
    const QString shown = test::ShownStatusMessage(*Form);
    const QString name = QString::fromStdString("/" + pdf.filename().string());
    EXPECT_TRUE(shown == said || (shown.startsWith("Printed to /") && shown.endsWith(name) && shown.contains(QChar(0x2026))))
        << shown.toStdString();
    EXPECT_EQ(readOuts(), before);
    Form->grab().save(QString::fromStdString(std::string(TREVONA_TEST_OUTPUT) + "/" +
                                             (file.empty() ? "least-window-print.png" : "least-window-long-print.png")));
  }
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// The line that names where a print went reads in every scheme the program
// comes with: each chosen with "Select Next Skin", a print sent, and the
// ink of the words measured against the line's ground as they are drawn.
TEST_F(PrintWindow, TheLineThatNamesWhereAPrintWentReadsInEveryScheme) {
  Queues.Names = {"Shop"};
  Queues.Default = "Shop";
  TXiGradient& skin = Form->XiGradient1();
  ASSERT_GE(skin.SchemeMax, 5);
  ASSERT_EQ(skin.SchemeIndex, 0);
  for (int scheme = 0; scheme < skin.SchemeMax; ++scheme) {
    if (scheme > 0) byhand::Press(Form->Skin().DeskUp());
    ASSERT_EQ(skin.SchemeIndex, scheme);
    const std::string name = skin.SchemeNames[std::size_t(scheme)];
    ASSERT_TRUE(ByMenu("PrintCutList"));
    ASSERT_EQ(test::ShownStatusMessage(*Form, QStringLiteral("Sent to the printer \"Shop\"")),
              QStringLiteral("Sent to the printer \"Shop\""))
        << name;
    const test::TInkReading read = test::ShownStatusMessageInk(*Form);
    EXPECT_GE(read.Contrast, 4.5) << name << ": ink " << QColor(read.Ink).name().toStdString() << " on "
                                  << QColor(read.Ground).name().toStdString();
    std::printf("%s: %.2f:1, ink %s on %s\n", name.c_str(), read.Contrast, QColor(read.Ink).name().toLatin1().data(),
                QColor(read.Ground).name().toLatin1().data());
    Form->grab().save(QString::fromStdString(std::string(TREVONA_TEST_OUTPUT) + "/status-line-" + name + ".png"));
  }
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// The system's temporary folder named in bytes that are no UTF-8 text: a
// print to a queue is made there, under those bytes, and handed over whole.
TEST_F(PrintWindow, APrintToAQueueIsMadeInATemporaryFolderNamedInBytesThatAreNoUtf8Text) {
  Queues.Names = {"Shop"};
  Queues.Default = "Shop";
  const fs::path temp = Root / "Temp\xff\xfe";
  ASSERT_TRUE(fs::create_directory(temp));
  const test::TSetEnvironment tmpdir("TMPDIR", temp.string());
  ASSERT_TRUE(ByMenu("PrintCutList"));
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
  ASSERT_EQ(Queues.Files.size(), 1u);
  EXPECT_EQ(Queues.Files[0].parent_path().parent_path(), temp) << Queues.Files[0];
  EXPECT_EQ(Queues.Heads[0], "%PDF-");
  // Nothing is left behind once the queue has it.
  EXPECT_TRUE(fs::is_empty(temp));
}

// The machine's own print system, stood in for by the test's (CUPS client
// programs and a socket that never answers), frozen before the start.
class FrozenPrintWindow : public PagesWindow {
 protected:
  void SetUp() override {
    Cups = fs::temp_directory_path() / ("trevona-frozen-cups-" + std::to_string(::getpid()));
    fs::remove_all(Cups);
    Fake.emplace(Cups);
    Fake->Set("frozen");
    Fake->Install();
    PagesWindow::SetUp();
    Stepper.emplace(*Fake);
    Form->Cut1().List = {"Row1 Side", "Row2 Bottom"};
    Form->Session().CabinetName = "Base30.k3D";
    Form->Cut1().FileName = "Base30.k3D";
  }
  void TearDown() override {
    Stepper.reset();
    PagesWindow::TearDown();
    Fake.reset();
    fs::remove_all(Cups);
  }
  // One "Cutlist Viewer" print; how long it took, in ms, on the clock the
  // program measures its time limits on.
  qint64 Print() {
    const TPrintClock::time_point start = PrintClockNow();
    EXPECT_TRUE(ByMenu("PrintCutList")) << "PrintCutList was not chosen from the menus";
    return PrintClockSince(start);
  }
  // Whether `done` came before `limitMs` had passed on that clock.
  template <typename Condition>
  static bool WithinPrintTime(Condition done, qint64 limitMs) {
    const TPrintClock::time_point start = PrintClockNow();
    return test::WaitUntil([&] { return done() || PrintClockSince(start) >= limitMs; }) && done();
  }
  // Print Setup opened and accepted, each time followed by a print: as it
  // opens, for "Office", then (`picks`) with A5 picked and once more; its
  // picture, as it opens first, saved as `picture`.
  void ShowsEachQueuesPaperAndKeepsAPaperPicked(const char* picture, bool picks = true);
  fs::path Cups;
  std::optional<test::TFakePrintSystem> Fake;
  std::optional<test::TFrozenTimeStepper> Stepper;
};

TEST_F(FrozenPrintWindow, TheStartAsksNothingEachPrintEndsWithinSecondsInWordsAndTheNextAfterRecoveryPrints) {
  EXPECT_TRUE(Fake->Asked().empty()) << Fake->Asked().front();
  const std::string noAnswer = "Cannot print \"Cut list - Base30.k3D\": the print system does not answer";
  struct TCase {
    const char* state;
    std::string said;
  };
  for (const TCase& c : {TCase{"frozen", noAnswer + ". Nothing was printed."},
                         TCase{"stopped", noAnswer + " (it is not running). Nothing was printed."}}) {
    SCOPED_TRACE(c.state);
    Fake->Set(c.state);
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::None};
    EXPECT_LT(Print(), 20000);
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Message, c.said);
    EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "");
    EXPECT_TRUE(Form->Printer().Written().empty());
    EXPECT_FALSE(fs::exists(Data / "Prints"));
    EXPECT_EQ(Fake->Jobs(), 0);
  }
  // Print Setup opens at once, says that it asks, then that it got no
  // answer; the choice made before stays: here none, the default queue.
  Fake->Set("frozen");
  std::string asking, note;
  QStringList offered;
  bool closed = false;
  OnPrintSetup([&](QDialog& dialog) {
    auto* label = dialog.findChild<QLabel*>("SetupNote");
    asking = label->text().toStdString();
    if (WithinPrintTime([&] { return label->text().startsWith("No printer"); }, 20000))
      note = label->text().toStdString();
    auto* printer = dialog.findChild<QComboBox*>("SetupPrinter");
    for (int i = 0; i < printer->count(); ++i) offered << printer->itemText(i);
    QTest::mouseClick(dialog.findChild<QPushButton*>("SetupAccept"), Qt::LeftButton);
    closed = true;
  });
  ASSERT_TRUE(ByMenu("PrintSetup"));
  ASSERT_TRUE(test::WaitUntil([&] { return closed; }, 30000));
  // It opened before the answer came, not after.
  EXPECT_EQ(asking, "Asking the print system for its printers...");
  EXPECT_EQ(note,
            "No printer can be chosen: the print system does not answer. The printer chosen before stays chosen.");
  EXPECT_EQ(offered, (QStringList{"The print system's default printer", "Print to File (PDF)"}));

  Fake->Set("running");
  Boxes.Shown.clear();
  Print();
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
  EXPECT_EQ(Fake->Jobs(), 1);
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "Sent to the printer \"Shop\"");
  EXPECT_NE(test::RunCommand("pdfinfo '" + Fake->Job(1).string() + "'").Output.find("Title:           Cut list - Base30.k3D"),
            std::string::npos);

  // A queue chosen before is kept by a Print Setup that had no answer.
  OnPrintSetup([&](QDialog& dialog) {
    auto* printer = dialog.findChild<QComboBox*>("SetupPrinter");
    EXPECT_TRUE(test::WaitUntil([&] { return printer->count() == 3; }, 20000));  // Shop, Office, the file
    QTest::keyClick(printer, Qt::Key_Down);  // "Office"
    QTest::mouseClick(dialog.findChild<QPushButton*>("SetupAccept"), Qt::LeftButton);
  });
  ASSERT_TRUE(ByMenu("PrintSetup"));
  Fake->Set("frozen");
  offered.clear();
  OnPrintSetup([&](QDialog& dialog) {
    auto* label = dialog.findChild<QLabel*>("SetupNote");
    EXPECT_TRUE(WithinPrintTime([&] { return label->text().startsWith("No printer"); }, 20000));
    auto* printer = dialog.findChild<QComboBox*>("SetupPrinter");
    for (int i = 0; i < printer->count(); ++i) offered << printer->itemText(i);
    offered << printer->currentText();
    QTest::mouseClick(dialog.findChild<QPushButton*>("SetupAccept"), Qt::LeftButton);
  });
  ASSERT_TRUE(ByMenu("PrintSetup"));
  EXPECT_EQ(offered, (QStringList{"Office", "Print to File (PDF)", "Office"}));
  Fake->Set("running");
  Print();
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "Sent to the printer \"Office\"");
  EXPECT_EQ(Fake->Jobs(), 2);
  EXPECT_TRUE(Form->Printer().Written().empty());
}

// While a question to the print system hangs, the window goes on: it shows
// that it waits, a press on a page tab turns the page, and the print then
// ends in words as before.
TEST_F(FrozenPrintWindow, TheWindowAnswersTheMouseAndShowsThatItWaitsWhileTheQuestionHangs) {
  QTabBar* tabs = Form->PageControl()->tabBar();
  ASSERT_GT(tabs->count(), 1);
  const int start = tabs->currentIndex();
  const int other = start == 0 ? 1 : 0;
  bool busy = false, turned = false;
  std::string waiting;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    const QCursor* cursor = QApplication::overrideCursor();
    if (!cursor || cursor->shape() != Qt::BusyCursor) return;
    poll.stop();
    busy = true;
    waiting = test::ShownStatusMessage(*Form).toStdString();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(other).center());
    turned = tabs->currentIndex() == other;
  });
  poll.start(20);
  Boxes.Answers = {TBoxButton::None};
  Print();
  EXPECT_TRUE(busy) << "the window was not told that the print waits";
  EXPECT_EQ(waiting, "Waiting for the print system...");
  EXPECT_TRUE(turned);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Message,
            "Cannot print \"Cut list - Base30.k3D\": the print system does not answer. Nothing was printed.");
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "");
  EXPECT_EQ(Fake->Jobs(), 0);
}

// A stopped (paused) queue takes the print and keeps it: the status bar
// and a box say so.
TEST_F(FrozenPrintWindow, AStoppedQueueIsToldOnTheStatusBarAndInABox) {
  Fake->Set("paused");
  Boxes.Answers = {TBoxButton::None};
  Print();
  EXPECT_EQ(Fake->Jobs(), 1);
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Message,
            "The printer \"Shop\" is stopped. The print \"Cut list - Base30.k3D\" waits in its queue and prints "
            "when the printer is started again.");
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(),
            "Sent to the printer \"Shop\", which is stopped: the print waits in its queue");
}

// A queue whose own defaults are two copies on both sides prints every job
// as Print Setup shows it, told to the queue whatever it is: with no setup
// and with Print Setup accepted as it opens (one copy, "Print on both sides"
// off), a list and the labels come out once on one side; with two copies
// on both sides chosen by hand, the list takes them and the labels still
// come out once on one side.
TEST_F(FrozenPrintWindow, EveryPrintGoesOutWithTheCopiesAndSidesPrintSetupShowsWhateverTheQueuesOwn) {
  Fake->Set("running");
  Fake->SetQueueDefaults("Shop", 2, "two-sided-long-edge");
  for (const char* line : {"Side              Birch ply-3/4", "Cabinet: Base30", "Sheet: 1", "Project: Kitchen"})
    Form->DXF1().DXFLable.push_back(line);
  // How the queue printed the job the command handed it.
  const auto printed = [this](const char* command) -> std::string {
    const std::size_t before = Fake->Printed().size();
    if (!ByMenu(command)) return std::string(command) + " was not chosen from the menus";
    const std::vector<std::string> jobs = Fake->Printed();
    return jobs.size() == before + 1 ? jobs.back() : "no job: " + LastMessage();
  };
  const std::string once = "copies=1 sides=one-sided", twice = "copies=2 sides=two-sided-long-edge";
  EXPECT_EQ(printed("PrintCutList"), once);
  EXPECT_EQ(printed("PrintSheetLables"), once);

  bool done = false;
  OnPrintSetup([&](QDialog& dialog) {
    EXPECT_TRUE(Listed(dialog));
    QTest::mouseClick(dialog.findChild<QPushButton*>("SetupAccept"), Qt::LeftButton);
    done = true;
  });
  ASSERT_TRUE(ByMenu("PrintSetup"));
  ASSERT_TRUE(test::WaitUntil([&] { return done; }));
  EXPECT_EQ(printed("PrintCutList"), once);
  EXPECT_EQ(printed("PrintSheetLables"), once);

  done = false;
  OnPrintSetup([&](QDialog& dialog) {
    EXPECT_TRUE(Listed(dialog));
    auto* copies = dialog.findChild<QSpinBox*>("SetupCopies");
    QTest::keyClick(copies, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(copies, "2");
    QTest::keyClick(dialog.findChild<QCheckBox*>("SetupTwoSided"), Qt::Key_Space);
    QTest::mouseClick(dialog.findChild<QPushButton*>("SetupAccept"), Qt::LeftButton);
    done = true;
  });
  ASSERT_TRUE(ByMenu("PrintSetup"));
  ASSERT_TRUE(test::WaitUntil([&] { return done; }));
  EXPECT_EQ(printed("PrintCutList"), twice);
  EXPECT_EQ(printed("PrintSheetLables"), once);
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// A printer chosen in Print Setup, then the print server stopped and its
// socket gone with it: the printer is still there, the print system is
// not running, and the print and Print Setup say so.
TEST_F(FrozenPrintWindow, APrinterChosenBeforeThePrintServerStoppedIsNotSaidToBeGone) {
  Fake->Set("running");
  ASSERT_NO_FATAL_FAILURE(ChooseOffice([this] { return ByMenu("PrintSetup"); }));
  bool done = false;

  ASSERT_TRUE(fs::remove(Fake->Socket()));
  Boxes.Answers = {TBoxButton::None};
  Print();
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Message, "Cannot print \"Cut list - Base30.k3D\": the print system does not answer (it is "
                                    "not running). Nothing was printed.");
  EXPECT_EQ(Fake->Jobs(), 0);

  QString note, chosen;
  done = false;
  OnPrintSetup([&](QDialog& dialog) {
    auto* label = dialog.findChild<QLabel*>("SetupNote");
    EXPECT_TRUE(test::WaitUntil([&] { return label->text().startsWith("No printer"); })) << label->text().toStdString();
    note = label->isVisible() ? label->text() : QString();
    chosen = dialog.findChild<QComboBox*>("SetupPrinter")->currentText();
    if (test::WaitUntil([&] { return dialog.windowHandle() && dialog.windowHandle()->isExposed(); }))
      test::SaveScreen({&dialog}, TREVONA_TEST_OUTPUT, "print_setup_print_server_stopped.png");
    QTest::mouseClick(dialog.findChild<QPushButton*>("SetupCancel"), Qt::LeftButton);
    done = true;
  });
  ASSERT_TRUE(ByMenu("PrintSetup"));
  ASSERT_TRUE(test::WaitUntil([&] { return done; }));
  EXPECT_EQ(note, "No printer can be chosen: the print system does not answer (it is not running). The printer chosen "
                  "before stays chosen.");
  EXPECT_EQ(chosen, "Office");
}


// The size of the first page of a PDF file in points, as pdfinfo reads it,
// rounded: "595 x 842".
std::string PageSize(const fs::path& pdf) {
  const std::string info = test::RunCommand("pdfinfo '" + pdf.string() + "'").Output;
  double w = 0, h = 0;
  const std::size_t at = info.find("Page size:");
  if (at == std::string::npos || std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h) != 2) return info;
  return std::to_string(std::lround(w)) + " x " + std::to_string(std::lround(h));
}

// The paper option the last "lp" of `fake` was given ("Legal"); empty
// where it was given none.
std::string SentPaper(const test::TFakePrintSystem& fake) {
  std::string line;
  for (const std::string& asked : fake.Asked())
    if (asked.rfind("lp ", 0) == 0) line = asked;
  const std::size_t at = line.find("-o media=");
  return at == std::string::npos ? std::string() : line.substr(at + 9, line.find(' ', at + 9) - at - 9);
}

// Print Setup offers the paper of the printer shown, as the print system
// names it ("Shop" on A4, "Office" on legal): accepted as it opens, prints
// stay on that printer's own paper and send none. A paper the person picks
// is kept and sent, for any printer and at every later setup.
void FrozenPrintWindow::ShowsEachQueuesPaperAndKeepsAPaperPicked(const char* picture, bool picks) {
  const std::string a4 = "595 x 842", legal = "612 x 1008", a5 = "420 x 595";
  Print();
  ASSERT_EQ(Fake->Jobs(), 1) << LastMessage();
  EXPECT_EQ(PageSize(Fake->Job(1)), a4);  // no setup: the default queue's paper
  EXPECT_EQ(SentPaper(*Fake), "");

  struct TStep {
    const char* what;
    std::function<void(QDialog&)> pick;  // before "Use This Setup"
    std::string printer, paper;          // shown when accepted
    std::string size, sent;              // of the next print, and the paper sent with it
  };
  const auto press = [](QDialog& dialog, const char* name, Qt::Key key) {
    QTest::keyClick(dialog.findChild<QComboBox*>(name), key);
  };
  const TStep steps[] = {
      {"nothing changed", [](QDialog&) {}, "Shop", "A4", a4, ""},
      {"Office chosen", [&](QDialog& d) { press(d, "SetupPrinter", Qt::Key_Down); }, "Office", "Legal", legal, ""},
      {"A5 picked, then Shop",
       [&](QDialog& d) {
         auto* paper = d.findChild<QComboBox*>("SetupPaper");
         for (int i = 0; i < paper->count() && paper->currentText() != "A5"; ++i) press(d, "SetupPaper", Qt::Key_Down);
         press(d, "SetupPrinter", Qt::Key_Up);
       },
       "Shop", "A5", a5, "A5"},
      {"nothing changed after a paper was picked", [](QDialog&) {}, "Shop", "A5", a5, "A5"},
  };
  int job = 1;
  for (const TStep& step : steps) {
    if (!picks && !step.sent.empty()) break;
    SCOPED_TRACE(step.what);
    std::string printer, paper;
    bool done = false;
    OnPrintSetup([&](QDialog& dialog) {
      EXPECT_TRUE(Listed(dialog));
      step.pick(dialog);
      printer = ShownIn(dialog, "SetupPrinter");
      paper = ShownIn(dialog, "SetupPaper");
      // The picture once the dialog has drawn what it now holds.
      if (std::string(step.what) == "nothing changed" && test::WaitPastPostedEvents() &&
          test::WaitUntil([&] { return dialog.windowHandle() && dialog.windowHandle()->isExposed(); }))
        test::SaveScreen({&dialog}, TREVONA_TEST_OUTPUT, picture);
      QTest::mouseClick(dialog.findChild<QPushButton*>("SetupAccept"), Qt::LeftButton);
      done = true;
    });
    ASSERT_TRUE(ByMenu("PrintSetup"));
    ASSERT_TRUE(test::WaitUntil([&] { return done; }));
    EXPECT_EQ(printer, step.printer);
    EXPECT_EQ(paper, step.paper);
    Print();
    ASSERT_EQ(Fake->Jobs(), ++job) << LastMessage();
    EXPECT_EQ(PageSize(Fake->Job(job)), step.size);
    EXPECT_EQ(SentPaper(*Fake), step.sent);
    EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "Sent to the printer \"" + step.printer + "\"");
  }
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// The queues name their papers in their driver files.
TEST_F(FrozenPrintWindow, PrintSetupShowsThePrintersOwnPaperAndKeepsAPaperPicked) {
  Fake->Set("running");
  ShowsEachQueuesPaperAndKeepsAPaperPicked("print_setup_queue_paper.png");
}

// A print server reached through its socket only, under a locale of letter
// paper: no driver file of its queues can be read ("lpoptions -l" fails
// with "No printer-uri found"), and each queue's paper is the default the
// server lists among its options ("media=iso_a4_210x297mm" for "Shop",
// "na_legal_8.5x14in" for "Office"). Print Setup shows it and the pages
// are laid out on it, as for a queue with a driver file; the locale's
// letter has no part in it. (A paper picked goes the same way whatever
// names the queue's own, and is not tried again here.)
TEST_F(FrozenPrintWindow, OnAServerReachedThroughItsSocketOnlyEachQueueTakesThePaperTheServerListsForIt) {
  const test::TLetterPaper letter(Cups / "locale");
  ASSERT_TRUE(letter.Made) << "localedef could not make a locale of letter paper";
  Fake->Set("running");
  for (const char* queue : {"Shop", "Office"}) Fake->SetPaper(queue, "");
  Fake->SetMedia("Shop", "iso_a4_210x297mm");
  Fake->SetMedia("Office", "na_legal_8.5x14in");
  ShowsEachQueuesPaperAndKeepsAPaperPicked("print_setup_server_paper.png", false);
}

// A print server reached through its socket only, and no paper set on the
// queue: no driver file can be read ("lpoptions -l" fails with "No
// printer-uri found") and no media is listed among its options, but the
// server answers the queue's default paper over its socket. An A4 queue
// under a locale of letter paper shows A4 in Print Setup and its pages are
// laid out on A4, before the setup and after it; a letter queue under an A4
// locale the other way round. No paper is sent: the queue prints on its own.
TEST_F(FrozenPrintWindow, OnAServerReachedThroughItsSocketAQueueWithNoPaperSetShowsAndTakesThePaperTheServerAnswers) {
  const test::TLetterPaper letter(Cups / "locale");
  ASSERT_TRUE(letter.Made) << "localedef could not make a locale of letter paper";
  Fake->Set("running");
  Fake->SetPaper("Shop", "");
  Fake->SetMedia("Shop", "");
  struct TCase {
    const char* what;
    const char* media;  // the server's media-default for "Shop"
    bool a4Locale;      // else letter
    std::string shown, size;
  };
  const TCase cases[] = {
      {"an A4 queue, letter locale", "iso_a4_210x297mm", false, "A4", "595 x 842"},
      {"a letter queue, A4 locale", "na_letter_8.5x11in", true, QPageSize::name(QPageSize::Letter).toStdString(),
       "612 x 792"},
  };
  int job = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<test::TSetEnvironment> a4Locale;
    if (c.a4Locale) a4Locale.emplace("LC_ALL", "C.UTF-8");
    Fake->SetServerMedia("Shop", c.media);
    Print();
    ASSERT_EQ(Fake->Jobs(), ++job) << LastMessage();
    EXPECT_EQ(PageSize(Fake->Job(job)), c.size);
    EXPECT_EQ(SentPaper(*Fake), "");

    std::string printer, paper;
    bool done = false;
    OnPrintSetup([&](QDialog& dialog) {
      EXPECT_TRUE(Listed(dialog));
      printer = ShownIn(dialog, "SetupPrinter");
      paper = ShownIn(dialog, "SetupPaper");
      QTest::mouseClick(dialog.findChild<QPushButton*>("SetupAccept"), Qt::LeftButton);
      done = true;
    });
    ASSERT_TRUE(ByMenu("PrintSetup"));
    ASSERT_TRUE(test::WaitUntil([&] { return done; }));
    EXPECT_EQ(printer, "Shop");
    EXPECT_EQ(paper, c.shown);
    Print();
    ASSERT_EQ(Fake->Jobs(), ++job) << LastMessage();
    EXPECT_EQ(PageSize(Fake->Job(job)), c.size);
    EXPECT_EQ(SentPaper(*Fake), "");
    EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "Sent to the printer \"Shop\"");
  }
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// A queue that names no paper (its "lpoptions -l" fails, as for a queue
// without a driver file, or one on a print server reached through its
// socket only): Print Setup says the paper is "The printer's own paper",
// and each print leaves the paper to the queue, its pages laid out on the
// system's paper for the locale (A4 in the C locale). A paper picked is
// sent; "The printer's own paper" picked gives the paper back to the queue,
// which prints on its paper as it is at the print.
TEST_F(FrozenPrintWindow, WhereTheQueueNamesNoPaperPrintSetupSaysThePrintersOwnAndNoPaperIsSent) {
  const test::TSetEnvironment locale("LC_ALL", "C.UTF-8");
  Fake->Set("running");
  Fake->SetPaper("Shop", "");
  const std::string own = "The printer's own paper", a4 = "595 x 842", legal = "612 x 1008";
  Print();
  ASSERT_EQ(Fake->Jobs(), 1) << LastMessage();
  EXPECT_EQ(PageSize(Fake->Job(1)), a4);  // no setup
  EXPECT_EQ(SentPaper(*Fake), "");

  std::string midway;  // the paper shown for "Office" on the way
  struct TStep {
    const char* what;
    std::function<void(QDialog&)> pick;  // before "Use This Setup"
    std::string paper;                   // shown when accepted
    std::string size, sent;              // of the next print, and the paper sent with it
  };
  const auto press = [](QDialog& dialog, const char* name, Qt::Key key) {
    QTest::keyClick(dialog.findChild<QComboBox*>(name), key);
  };
  const TStep steps[] = {
      {"nothing changed", [](QDialog&) {}, own, a4, ""},
      {"Office chosen, then Shop again",
       [&](QDialog& d) {
         press(d, "SetupPrinter", Qt::Key_Down);
         midway = ShownIn(d, "SetupPaper");
         press(d, "SetupPrinter", Qt::Key_Up);
       },
       own, a4, ""},
      {"Legal picked",
       [&](QDialog& d) {
         auto* paper = d.findChild<QComboBox*>("SetupPaper");
         for (int i = 0; i < paper->count() && paper->currentText() != "Legal"; ++i)
           press(d, "SetupPaper", Qt::Key_Down);
       },
       "Legal", legal, "Legal"},
      {"the printer's own paper picked again", [&](QDialog& d) { press(d, "SetupPaper", Qt::Key_Home); }, own, a4,
       ""},
  };
  int job = 1;
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.what);
    std::string printer, paper;
    bool done = false;
    OnPrintSetup([&](QDialog& dialog) {
      EXPECT_TRUE(Listed(dialog));
      step.pick(dialog);
      printer = ShownIn(dialog, "SetupPrinter");
      paper = ShownIn(dialog, "SetupPaper");
      if (std::string(step.what) == "nothing changed" && test::WaitPastPostedEvents() &&
          test::WaitUntil([&] { return dialog.windowHandle() && dialog.windowHandle()->isExposed(); }))
        test::SaveScreen({&dialog}, TREVONA_TEST_OUTPUT, "print_setup_printers_own_paper.png");
      QTest::mouseClick(dialog.findChild<QPushButton*>("SetupAccept"), Qt::LeftButton);
      done = true;
    });
    ASSERT_TRUE(ByMenu("PrintSetup"));
    ASSERT_TRUE(test::WaitUntil([&] { return done; }));
    EXPECT_EQ(printer, "Shop");
    EXPECT_EQ(paper, step.paper);
    Print();
    ASSERT_EQ(Fake->Jobs(), ++job) << LastMessage();
    EXPECT_EQ(PageSize(Fake->Job(job)), step.size);
    EXPECT_EQ(SentPaper(*Fake), step.sent);
    EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "Sent to the printer \"Shop\"");
  }
  EXPECT_EQ(midway, "Legal");  // a queue that names its paper shows it

  // The queue's paper named since the setup: the next print is laid out on
  // it, and still sends none.
  Fake->SetPaper("Shop", "Legal");
  Print();
  ASSERT_EQ(Fake->Jobs(), ++job) << LastMessage();
  EXPECT_EQ(PageSize(Fake->Job(job)), legal);
  EXPECT_EQ(SentPaper(*Fake), "");
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// A queue whose default paper has a size of its own (the server lists
// "media=oe_photo-l_3.5x5in" for it): Print Setup shows it by its size,
// the pages are laid out on it, and picked as the paper to keep it is sent
// by its size.
TEST_F(FrozenPrintWindow, APaperOfASizeOfItsOwnIsShownLaidOutAndSentByItsSize) {
  Fake->Set("running");
  Fake->SetPaper("Shop", "");
  Fake->SetMedia("Shop", "oe_photo-l_3.5x5in");
  std::string shown;
  bool done = false;
  OnPrintSetup([&](QDialog& dialog) {
    EXPECT_TRUE(Listed(dialog));
    shown = ShownIn(dialog, "SetupPaper");
    // Up to the paper above it and down again: picked.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) QTest::keyClick(dialog.findChild<QComboBox*>("SetupPaper"), key);
    QTest::mouseClick(dialog.findChild<QPushButton*>("SetupAccept"), Qt::LeftButton);
    done = true;
  });
  ASSERT_TRUE(ByMenu("PrintSetup"));
  ASSERT_TRUE(test::WaitUntil([&] { return done; }));
  EXPECT_EQ(shown, QPageSize(QSizeF(3.5, 5), QPageSize::Inch).name().toStdString());
  Print();
  ASSERT_EQ(Fake->Jobs(), 1) << LastMessage();
  EXPECT_EQ(PageSize(Fake->Job(1)), "252 x 360");
  EXPECT_EQ(SentPaper(*Fake), "Custom.3.5x5in");
}

// A print system that takes its time (held by the test): what the window
// does meanwhile changes nothing of what was commanded, the words that it
// waits stay on the status bar, and a window closed meanwhile says nothing
// when the answer comes late.
class HeldPrintWindow : public PagesWindow {
 protected:
  void SetUp() override {
    Cups = fs::temp_directory_path() / ("trevona-held-cups-" + std::to_string(::getpid()));
    fs::remove_all(Cups);
    Fake.emplace(Cups);
    Fake->Install();
    PagesWindow::SetUp();
    Form->Printer().SetPrintSystem(&Held);
    Form->Cut1().Viewer = &Viewer;
  }
  void TearDown() override {
    Held.Release();
    if (Form) {
      Form->Printer().SetPrintSystem(nullptr);
      Form->Cut1().Viewer = nullptr;
    }
    PagesWindow::TearDown();
    Fake.reset();
    fs::remove_all(Cups);
  }
  // Runs `steps` once the print system has been asked and holds its
  // answer; the answer then comes.
  void WhileAsked(QTimer& poll, std::function<void()> steps) {
    Held.Hold();
    QObject::connect(&poll, &QTimer::timeout, [this, &poll, steps] {
      if (Held.Asked() == 0) return;
      poll.stop();
      steps();
      Held.Release();
    });
    poll.start(20);
  }
  // The text of job `n` that the queue took, each run of blanks one blank.
  std::string JobText(int n) const {
    return Squeezed(test::RunCommand("pdftotext -layout '" + Fake->Job(n).string() + "' -").Output);
  }
  static std::string Squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
      const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
      if (blank && (out.empty() || out.back() == ' ')) continue;
      out += blank ? ' ' : c;
    }
    return out;
  }
  // The File menu opened with the mouse, its entries passed over, and
  // closed with Escape, as a person looks for a command and chooses none.
  bool LookThroughTheFileMenu() {
    QMenuBar* menus = Form->menuBar();
    QAction* file = menus->actions().front();
    QTest::mouseClick(menus, Qt::LeftButton, Qt::NoModifier, menus->actionGeometry(file).center());
    QMenu* menu = file->menu();
    if (!test::WaitUntil([menu] { return menu->isVisible(); })) return false;
    for (QAction* entry : menu->actions())
      if (!entry->isSeparator()) QTest::mouseMove(menu, menu->actionGeometry(entry).center());
    QTest::keyClick(menu, Qt::Key_Escape);
    return test::WaitUntil([menu] { return !menu->isVisible(); });
  }
  // The viewer, a form that stays open for as long as `Open` runs.
  struct : IReportViewer {
    std::function<void()> Open;
    void ShowModal(const TCutViewerContent&) override {
      if (Open) Open();
    }
  } Viewer;
  fs::path Cups;
  std::optional<test::TFakePrintSystem> Fake;
  TMachinePrintSystem Machine;
  test::THeldPrintSystem Held{Machine};
};

TEST_F(HeldPrintWindow, TheCutListPrintedIsTheOneCommandedWhateverTheWindowMakesWhileItWaits) {
  ASSERT_TRUE(ByMenu("CutSingleCabinet"));  // Full Cutlist of the face frame cabinet
  const std::vector<std::string> commanded = Form->Cut1().List;
  ASSERT_GT(commanded.size(), 10u);
  std::vector<std::string> made;
  bool changed = false;
  QTimer poll;
  WhileAsked(poll, [&] {
    // A cabinet of another kind and its list, chosen from the menus.
    Boxes.Answers = {TBoxButton::Yes};  // "load the default frameless cabinet?"
    changed = ByMenu("LoadFrameLess");
    RunOut(Form->SessionTimer("OpenCabinetClock"));
    changed = changed && ByMenu("CutSingleCabinet");
    made = Form->Cut1().List;
  });
  ASSERT_TRUE(ByMenu("PrintCutList"));
  ASSERT_TRUE(changed);
  ASSERT_NE(made, commanded);
  ASSERT_EQ(Fake->Jobs(), 1) << LastMessage();
  const std::string printed = JobText(1);
  std::size_t at = 0;
  for (const std::string& line : commanded) {
    const std::string words = Squeezed(line);
    if (words.empty() || words == " ") continue;
    const std::size_t found = printed.find(words, at);
    ASSERT_NE(found, std::string::npos) << "not printed, or out of its place: " << line << "\n" << printed;
    at = found + words.size();
  }
  // The list made meanwhile is the window's, and its own lines are not
  // on the paper.
  EXPECT_EQ(Form->Cut1().List, made);
  int others = 0;
  for (const std::string& line : made)
    if (std::find(commanded.begin(), commanded.end(), line) == commanded.end()) {
      ++others;
      EXPECT_EQ(printed.find(Squeezed(line)), std::string::npos) << line;
    }
  EXPECT_GT(others, 0);
}

// "Cutlist Viewer" printed while the print system is stopped, and the
// window closed with the cabinet unsaved: the close's question opens at
// once, and the print's refusal that comes while it stands waits for its
// answer, as a job print's words do. Only one box stands at a time, so the
// key meant for the question answers it; the refusal comes after it.
TEST_F(HeldPrintWindow, ASinglePrintsRefusalWaitsWhileTheClosesQuestionStands) {
  ASSERT_TRUE(ByMenu("CutSingleCabinet"));
  EditedCab().dims[Dim::CabinetDepth] += 1;
  Fake->Set("stopped");
  const auto standing = [] {
    std::size_t n = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (qobject_cast<TMessageForm*>(top) && top->isVisible()) ++n;
    return n;
  };
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {test::TBoxStep::Leave, test::TBoxStep::Ok};
  std::size_t most = 0;
  QTimer answer;
  boxes.WhileOpen = [&] {
    most = std::max(most, standing());
    if (boxes.Shown.size() != 1) return;
    // The question stands: the print system answers, then the person
    // presses Escape on the question.
    Held.Release();
    QObject::connect(&answer, &QTimer::timeout, [&] {
      if (Form->Printer().Waiting()) return;
      answer.stop();
      most = std::max(most, standing());
      auto* question = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
      if (!question) return;
      QTest::keyClick(question->focusWidget() ? question->focusWidget() : question, Qt::Key_Escape);
    });
    answer.start(10);
  };
  QTimer poll;
  WhileAsked(poll, [&] { Form->close(); });
  ASSERT_TRUE(ByMenu("PrintCutList"));
  ASSERT_TRUE(test::WaitUntil([&] { return boxes.Shown.size() >= 2 && standing() == 0; }))
      << (boxes.Shown.empty() ? std::string() : boxes.Shown.back());
  ASSERT_EQ(boxes.Shown.size(), 2u);
  EXPECT_EQ(boxes.Shown[0], "This cabinet has not been saved, do you wish to save it?");
  EXPECT_EQ(boxes.Shown[1], "Cannot print \"Cut list - " + Form->Cut1().FileName +
                                "\": the print system does not answer (it is not running). Nothing was printed.");
  EXPECT_EQ(most, 1u) << "the refusal opened over the close's question";
  EXPECT_TRUE(boxes.Steps.empty());
  EXPECT_TRUE(Form->isVisible());
  EXPECT_FALSE(Form->Closed());
}

// The window closed while a job print waits for the print system: once the
// person has said to stop the job, the status bar says that the close waits
// for the print system's answer, not only that the print system is asked.
// When the answer comes the job ends and the window closes.
TEST_F(HeldPrintWindow, AWindowClosedWhileAJobWaitsSaysThatTheCloseWaitsForThePrintSystem) {
  Boxes.Answers = {TBoxButton::Yes, TBoxButton::Yes, TBoxButton::Yes, TBoxButton::Yes};
  ASSERT_NO_FATAL_FAILURE(AddCabinetsToProject({"Sink.k3D", "Drawers.k3D", "Filler.k3D"}));
  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::Yes};  // stop the job and close
  std::string before, after;
  QTimer poll;
  WhileAsked(poll, [&] {
    before = test::ShownStatusMessage(*Form).toStdString();
    Form->close();
    after = test::ShownStatusMessage(*Form).toStdString();
  });
  ASSERT_TRUE(ByMenu("AllCabinetsJobCutList"));
  ASSERT_TRUE(test::WaitUntil([&] { return Form->Closed(); })) << LastMessage();
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(LastMessage(), "A job print is under way. Stop it and close the program?");
  EXPECT_EQ(before, "Waiting for the print system...");
  EXPECT_EQ(after, "Waiting for the print system... The close of the window waits for its answer.");
}

TEST_F(HeldPrintWindow, AMenuOpenedWhileItWaitsLeavesTheWordsThatItWaitsUntilTheAnswer) {
  ASSERT_TRUE(ByMenu("CutSingleCabinet"));
  std::vector<std::string> seen;
  QTimer poll;
  WhileAsked(poll, [&] {
    seen.push_back(test::ShownStatusMessage(*Form).toStdString());
    if (LookThroughTheFileMenu()) seen.push_back(test::ShownStatusMessage(*Form).toStdString());
  });
  ASSERT_TRUE(ByMenu("PrintCutList"));
  const std::string waiting = "Waiting for the print system...";
  EXPECT_EQ(seen, (std::vector<std::string>{waiting, waiting}));
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "Sent to the printer \"Shop\"");
}

// Where the print went stays on the status bar while the person goes
// through the menus afterwards, until a command says something new.
TEST_F(HeldPrintWindow, TheWordsAPrintLeavesStayWhileThePersonLooksThroughTheMenus) {
  ASSERT_TRUE(ByMenu("CutSingleCabinet"));
  ASSERT_TRUE(ByMenu("PrintCutList"));
  const std::string sent = "Sent to the printer \"Shop\"";
  ASSERT_EQ(test::ShownStatusMessage(*Form).toStdString(), sent);
  ASSERT_TRUE(LookThroughTheFileMenu());
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), sent) << "after the File menu";
  ASSERT_TRUE(ByMenu("CutSingleCabinet"));
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), sent) << "after a command chosen from a menu";
}

// The answer comes while a box and then a form opened since are still open
// (each runs an event loop of its own): the print goes on at once, and is
// handed to the queue before the form is closed.
TEST_F(HeldPrintWindow, ThePrintGoesOnWhenTheAnswerComesWhateverBoxOrFormIsOpen) {
  ASSERT_TRUE(ByMenu("CutSingleCabinet"));
  // A box that stays open while `Open` runs, then answers from the script.
  struct TOpenBox : IMessagePresenter {
    std::function<void()> Open;
    IMessagePresenter* Script = nullptr;
    TBoxButton ShowBox(const TMessageBoxLayout& box) override {
      if (auto open = std::exchange(Open, nullptr)) open();
      return Script->ShowBox(box);
    }
    void ShowStandardMessage(const std::string& text) override { Script->ShowStandardMessage(text); }
  } box;
  box.Script = &Boxes;
  SetDefaultMessagePresenter(&box);
  bool handedWhileOpen = false, viewerOpened = false, boxAnswered = false;
  QTimer poll;
  Held.Hold();
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (Held.Asked() == 0) return;
    poll.stop();
    // "Load the default frameless cabinet?" stays open, the answer comes
    // meanwhile, and the box is answered Yes only once the print is in.
    box.Open = [&] {
      Held.Release();
      boxAnswered = test::WaitUntil([&] { return Fake->Jobs() == 1; }, 30000);
    };
    Boxes.Answers = {TBoxButton::Yes};
    if (!ByMenu("LoadFrameLess")) return;
    RunOut(Form->SessionTimer("OpenCabinetClock"));
    // Then the viewer: nothing else is waited for.
    Viewer.Open = [&] {
      viewerOpened = true;
      handedWhileOpen = Fake->Jobs() == 1;
    };
    (void)ByMenu("CutSingleCabinet");
  });
  poll.start(20);
  ASSERT_TRUE(ByMenu("PrintCutList"));
  const bool settled = test::WaitUntil([&] { return viewerOpened && PrinterIdle(); });
  SetDefaultMessagePresenter(&Boxes);
  ASSERT_TRUE(settled);
  EXPECT_TRUE(boxAnswered) << "the print waited for the box to be answered";
  EXPECT_TRUE(handedWhileOpen);
  EXPECT_EQ(Fake->Jobs(), 1);
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "Sent to the printer \"Shop\"") << LastMessage();
}

// Print Setup accepted before the print system has named its printers: the
// paper it shows is the one the print takes, the default queue's own (A4),
// and none is sent with the print.
TEST_F(HeldPrintWindow, PrintSetupAcceptedBeforeTheQueuesAreListedShowsThePaperThePrintTakes) {
  ASSERT_TRUE(ByMenu("CutSingleCabinet"));
  Held.Hold();
  std::string note, printer, paper;
  bool done = false;
  OnPrintSetup([&](QDialog& dialog) {
    auto* label = dialog.findChild<QLabel*>("SetupNote");
    note = label->isVisible() ? label->text().toStdString() : std::string();
    printer = ShownIn(dialog, "SetupPrinter");
    paper = ShownIn(dialog, "SetupPaper");
    if (test::WaitUntil([&] { return dialog.windowHandle() && dialog.windowHandle()->isExposed(); }))
      test::SaveScreen({&dialog}, TREVONA_TEST_OUTPUT, "print_setup_before_the_list.png");
    QTest::mouseClick(dialog.findChild<QPushButton*>("SetupAccept"), Qt::LeftButton);
    done = true;
  });
  ASSERT_TRUE(ByMenu("PrintSetup"));
  ASSERT_TRUE(test::WaitUntil([&] { return done; }));
  Held.Release();
  EXPECT_EQ(note, "Asking the print system for its printers...");
  EXPECT_EQ(printer, "The print system's default printer");
  EXPECT_EQ(paper, "The printer's own paper");
  ASSERT_TRUE(ByMenu("PrintCutList"));
  ASSERT_EQ(Fake->Jobs(), 1) << LastMessage();
  EXPECT_EQ(PageSize(Fake->Job(1)), "595 x 842");
  EXPECT_EQ(SentPaper(*Fake), "");
  EXPECT_EQ(test::ShownStatusMessage(*Form).toStdString(), "Sent to the printer \"Shop\"");
}

TEST_F(HeldPrintWindow, AWindowClosedWhileItWaitsShowsNoBoxWhenTheAnswerComesLate) {
  ASSERT_TRUE(ByMenu("CutSingleCabinet"));
  Fake->Set("refusing");  // the print fails when the answer comes
  bool closed = false;
  QTimer poll;
  WhileAsked(poll, [&] { closed = ByMenu("ExitProgram"); });
  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::None};
  ASSERT_TRUE(ByMenu("PrintCutList"));
  EXPECT_TRUE(closed);
  EXPECT_FALSE(Form->isVisible());
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
  EXPECT_EQ(Fake->Jobs(), 0);
}

TEST_F(PrintWindow, PrintSetupSaysThatThePrinterChosenBeforeIsGone) {
  Queues.Names = {"Shop", "Office"};
  Queues.Default = "Shop";
  ASSERT_NO_FATAL_FAILURE(ChooseOffice([this] { return ByMenu("PrintSetup"); }));
  bool done = false;

  Queues.Names = {"Shop"};  // "Office" deleted since
  QString note;
  done = false;
  OnPrintSetup([&](QDialog& dialog) {
    auto* label = dialog.findChild<QLabel*>("SetupNote");
    EXPECT_TRUE(test::WaitUntil([&] { return label->text().startsWith("The printer"); }));
    note = label->isVisible() ? label->text() : QString();
    QTest::mouseClick(dialog.findChild<QPushButton*>("SetupCancel"), Qt::LeftButton);
    done = true;
  });
  ASSERT_TRUE(ByMenu("PrintSetup"));
  ASSERT_TRUE(test::WaitUntil([&] { return done; }));
  EXPECT_EQ(note, "The printer \"Office\" chosen before is no longer installed. Choose another printer.");
}

}  // namespace
}  // namespace trevona
