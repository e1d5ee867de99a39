// The print commands chosen from the menus offscreen: the queue they go to,
// Print Setup's paper and orientation, the PDF file named on the status bar,
// and a failed print told once.
#include <QPageSize>
#include <QPrinter>
#include <QStatusBar>
#include <cstdio>

#include "cutlist/Cut.h"
#include "platform/Files.h"
#include "platform/qt/QtPrinter.h"
#include "MenuClicks.h"
#include "PagesWindow.h"
#include "../platform/CommandRun.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;

using test::ChooseFromMenus;

// Queues of the test's own; each keeps the titles of what it took.
class TTestQueues : public IPrintSystem {
 public:
  QStringList Queues;
  QString Default;
  std::string Refusal;
  std::vector<std::pair<QString, std::string>> Taken;  // queue, title
  QStringList Printers() override { return Queues; }
  QString DefaultPrinter() override { return Default; }
  QPageLayout Layout(const QString&) override {
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0.2, 0.2, 0.2, 0.2),
                       QPageLayout::Inch);
  }
  int Resolution(const QString&) override { return 1200; }
  std::vector<QString> Papers;  // of what was taken
  std::string Submit(const QString& printer, const fs::path&, const std::string& title,
                     const QPageLayout& layout) override {
    if (!Refusal.empty()) return Refusal;
    Taken.emplace_back(printer, title);
    Papers.push_back(layout.pageSize().key() +
                     (layout.orientation() == QPageLayout::Landscape ? QStringLiteral(" across") : QString()));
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
  Queues.Queues = {"Shop", "Office"};
  Queues.Default = "Shop";
  ChooseFromMenus(*Form, "PrintCutList");
  Queues.Default = "Office";  // made the default after the window started
  ChooseFromMenus(*Form, "PrintCutList");
  using TTaken = std::vector<std::pair<QString, std::string>>;
  EXPECT_EQ(Queues.Taken, (TTaken{{"Shop", "Cut list - Base30.k3D"}, {"Office", "Cut list - Base30.k3D"}}));
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
  EXPECT_TRUE(Form->Printer().Written().empty());

  Queues.Refusal = "lp: Destination \"Office\" is not accepting jobs.";
  Boxes.Answers = {TBoxButton::None};  // a second box would find no answer
  ChooseFromMenus(*Form, "PrintCutList");
  EXPECT_EQ(Warnings(), std::vector<std::string>{"The printer \"Office\" did not take the print \"Cut list - "
                                                 "Base30.k3D\": lp: Destination \"Office\" is not accepting jobs."});
  Queues.Refusal.clear();
  ChooseFromMenus(*Form, "PrintCutList");
  EXPECT_EQ(Boxes.Shown.size(), 1u) << LastMessage();
  EXPECT_EQ(Queues.Taken.size(), 3u);
}

TEST_F(PrintWindow, WithoutAQueueAPrintIsOnePdfNamedOnTheStatusBarAndAFailureIsToldOnce) {
  // The folder for the files cannot be made: a file stands in its place.
  ASSERT_TRUE(WriteFileAtomic(Data / "Prints", "not a folder"));
  Boxes.Answers = {TBoxButton::None};
  ChooseFromMenus(*Form, "PrintCutList");
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(LastMessage().rfind("Cannot write the print file \"", 0), 0u) << LastMessage();
  EXPECT_TRUE(Form->Printer().Written().empty());
  EXPECT_EQ(Form->statusBar()->currentMessage(), "");

  fs::remove(Data / "Prints");
  ChooseFromMenus(*Form, "PrintCutList");
  EXPECT_EQ(Boxes.Shown.size(), 1u) << LastMessage();
  ASSERT_EQ(Form->Printer().Written().size(), 1u);
  const fs::path pdf = Form->Printer().Written()[0];
  EXPECT_EQ(pdf.parent_path(), Data / "Prints");
  EXPECT_EQ(Form->statusBar()->currentMessage().toStdString(), "Printed to " + pdf.string());
  EXPECT_NE(test::RunCommand("pdfinfo '" + pdf.string() + "'").Output.find("Title:           Cut list - Base30.k3D"),
            std::string::npos);
}

TEST_F(PrintWindow, PrintSetupChoosesTheQueuePaperAndOrientationOfLaterPrints) {
  Queues.Queues = {"Shop", "Office"};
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
  ChooseFromMenus(*Form, "PrintSetup");
  EXPECT_EQ(shown, "Shop");  // the dialog opens on the default queue
  ChooseFromMenus(*Form, "PrintCutList");
  ChooseFromMenus(*Form, "PrintCutList");  // still there for the next print
  ASSERT_EQ(Queues.Taken.size(), 2u);
  for (const auto& [queue, title] : Queues.Taken) EXPECT_EQ(queue, "Office");
  EXPECT_EQ(Queues.Papers, (std::vector<QString>{"A4 across", "A4 across"}));

  // A file chosen instead: PDF files on A4 across, a margin kept.
  next = {};
  next.File = true;
  next.Layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(), QPageLayout::Inch);
  ChooseFromMenus(*Form, "PrintSetup");
  ChooseFromMenus(*Form, "PrintCutList");
  ASSERT_EQ(Form->Printer().Written().size(), 1u);
  const std::string info = test::RunCommand("pdfinfo '" + Form->Printer().Written()[0].string() + "'").Output;
  EXPECT_NE(info.find("Page size:       842 x 595 pts (A4)"), std::string::npos) << info;
  const std::string words =
      test::RunCommand("pdftotext -bbox '" + Form->Printer().Written()[0].string() + "' -").Output;
  EXPECT_NE(words.find("<word xMin=\"18.000000\" yMin=\"18."), std::string::npos) << words;
  EXPECT_EQ(Queues.Taken.size(), 2u);
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

}  // namespace
}  // namespace trevona
