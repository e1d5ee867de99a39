// The Project tab's customer and shop panels used as a shop would, on the
// real window on an Xvfb screen: opened and closed with the mouse, filled in
// with the keyboard, and what was typed found in the project file, in
// "Shop.inf" and in the text of the printed quote.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QScrollArea>
#include <QLayout>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "cabinet/CabinetRecord.h"
#include "dialogs/FileDialogs.h"
#include "dialogs/XiDialog.h"
#include "platform/Files.h"
#include "platform/qt/QtPrinter.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectSession.h"
#include "projects/ShopRecord.h"
#include "ui/MainForm.h"
#include "support/ByHand.h"
#include "GlApp.h"
#include "ScreenLook.h"
#include "ui/RealBoxes.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;
using test::App;
using test::WaitUntil;

class CustomerShopWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    Dir = Data.emplace("trevona-customer-shop-").Data;
    Form = std::make_unique<TMainForm>();
    SetDefaultMessagePresenter(&Boxes);
    SetDefaultFileDialogPresenter(&Files);
    Form->show();
    ASSERT_TRUE(Form->StartUp());
    Form->activateWindow();
    // The keys go to the window once the X server has given it the focus,
    // which comes later the busier the machine is.
    ASSERT_TRUE(WaitUntil([&] { return Form->isVisible() && Form->isActiveWindow(); }));
  }
  void TearDown() override {
    Form.reset();
    SetDefaultMessagePresenter(nullptr);
    SetDefaultFileDialogPresenter(nullptr);
    Data.reset();
  }
  QLineEdit* Edit(const char* name) { return Form->findChild<QLineEdit*>(QString::fromUtf8(name)); }
  QToolButton* Button(const char* name) { return Form->findChild<QToolButton*>(QString::fromUtf8(name)); }
  // The quote printed through its menu item; the text of the PDF written.
  std::string PrintQuote() {
    const std::size_t before = Form->Printer().Written().size();
    EXPECT_TRUE(byhand::ChooseMenu(Form->menuBar(), Form->SessionAction("PrintQuoteForm")));
    EXPECT_TRUE(WaitUntil([&] { return Form->Printer().Written().size() == before + 1; }, 60000));
    if (Form->Printer().Written().size() != before + 1) return {};
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"),
                                                  QString::fromStdString(Form->Printer().Written().back().string()),
                                                  QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(30000)) << "pdftotext (poppler-utils) is needed";
    return pdftotext.readAllStandardOutput().toStdString();
  }
  static double QuotedPrice(const std::string& text) {
    const auto at = text.find("Quote: $");
    return at == std::string::npos ? -1.0 : std::stod(text.substr(at + 8));
  }

  TScriptedMessages Boxes;
  TScriptedFileDialogs Files;
  std::optional<test::TDataCopy> Data;
  fs::path Dir;
  std::unique_ptr<TMainForm> Form;
};

TEST_F(CustomerShopWindow, PanelsOpenByMouseAndWhatIsTypedReachesTheFilesAndTheQuote) {
  ASSERT_TRUE(Form->Printer().PrintsToPdf());
  // A project of one cabinet, added with the Project tab's "New" button.
  TCabinetRecord cabinet = Form->Session().Cabinet();
  cabinet.FileName.Set("Vanity.k3D");
  ASSERT_TRUE(WriteCabinetFile(Dir / "Cabinets" / "Vanity.k3D", cabinet));
  byhand::ShowPage(Form->PageControl(), "ToolBarC");
  ASSERT_TRUE(Form->PageControl()->currentWidget()->objectName() == QLatin1String("ToolBarC"));
  Files.Selections.push_back(std::vector<fs::path>{Dir / "Cabinets" / "Vanity.k3D"});
  byhand::Press(Button("AddCabinets"));
  ASSERT_TRUE(WaitUntil([&] { return Form->Projects().Project().Count() == 1 &&
                                       !Form->SessionTimer("CabinetLoadClock")->isActive(); }));
  const fs::path projectFile = Form->Projects().ProjectPath();

  // The customer panel opens under the mouse, takes the keys, and writes
  // the project when the button is pressed again.
  auto* customer = Form->findChild<QGroupBox*>("CustomerForm");
  ASSERT_FALSE(customer->isVisible());
  byhand::Press(Button("ShowCustomer"));
  ASSERT_TRUE(customer->isVisible());
  EXPECT_TRUE(Button("ShowCustomer")->isChecked());
  byhand::Type(Edit("FirstName"), "Ada");
  byhand::Type(Edit("LastName"), "Walnut");
  byhand::Type(Edit("Street"), "12 Mill Lane");
  byhand::Type(Edit("City"), "Bristol");
  byhand::Type(Edit("Phone"), "5551234567");
  byhand::Type(Edit("JobNumber"), "J-77");
  Form->grab().save(QStringLiteral(TREVONA_TEST_OUTPUT "/customer_panel.png"));
  byhand::Press(Button("ShowCustomer"));
  EXPECT_FALSE(customer->isVisible());
  auto onDisk = std::make_unique<TProjectRecord>();
  ASSERT_TRUE(ReadProjectFile(projectFile, *onDisk));
  EXPECT_EQ(onDisk->FirstName.Get(), "Ada");
  EXPECT_EQ(onDisk->LastName.Get(), "Walnut");
  EXPECT_EQ(onDisk->Street.Get(), "12 Mill Lane");
  EXPECT_EQ(onDisk->Phone.Get(), "555-123-4567");
  EXPECT_EQ(onDisk->JobNumber.Get(), "J-77");

  // The shop panel the same way; it writes "Shop.inf" when it closes.
  auto* shop = Form->findChild<QGroupBox*>("ShopForm");
  byhand::Press(Button("ShowShop"));
  ASSERT_TRUE(shop->isVisible());
  byhand::Type(Edit("ShopFirst"), "Oak");
  byhand::Type(Edit("ShopLast"), "Joinery");
  byhand::Type(Edit("ShopCity"), "Bath");
  byhand::Type(Edit("LaborCosts"), "0");
  byhand::Press(Button("ShowShop"));
  EXPECT_FALSE(shop->isVisible());
  TShopRecord shopOnDisk{};
  ASSERT_TRUE(ReadRecordFile(Dir / "Shop.inf", shopOnDisk));
  EXPECT_EQ(shopOnDisk.First.Get(), "Oak");
  EXPECT_EQ(shopOnDisk.Last.Get(), "Joinery");

  // The printed quote carries both blocks; the labour typed into the shop
  // panel is priced in.
  const std::string quote = PrintQuote();
  EXPECT_NE(quote.find("Ada Walnut"), std::string::npos) << quote;
  EXPECT_NE(quote.find("Oak Joinery"), std::string::npos) << quote;
  EXPECT_NE(quote.find("12 Mill Lane"), std::string::npos) << quote;
  EXPECT_NE(quote.find("Job Number: J-77"), std::string::npos) << quote;
  const double withoutLabour = QuotedPrice(quote);
  ASSERT_GE(withoutLabour, 0.0) << quote;

  byhand::Press(Button("ShowShop"));
  byhand::Type(Edit("LaborCosts"), "250");
  byhand::Press(Button("ShowShop"));
  byhand::Press(Button("QuickJobSave"));
  ASSERT_TRUE(ReadProjectFile(projectFile, *onDisk));
  EXPECT_DOUBLE_EQ(onDisk->LaborCost, 250.0);
  const std::string second = PrintQuote();
  EXPECT_NEAR(QuotedPrice(second), withoutLabour + 250.0, 0.011) << second;
  EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.back().Message;
}

// The panels open inside the Project page: the page scrolls to show them and
// the window keeps the size it opened at, however they are opened and hidden.
TEST_F(CustomerShopWindow, ThePanelsOpenInsideThePageAndTheWindowKeepsItsSize) {
  const QSize opening = Form->OpeningSize();
  ASSERT_EQ(opening, QSize(1280, 701));  // on the 1280 x 1024 screen of the X server
  ASSERT_EQ(Form->size(), opening);
  byhand::ShowPage(Form->PageControl(), "ToolBarC");
  auto* customer = Form->findChild<QGroupBox*>("CustomerForm");
  auto* shop = Form->findChild<QGroupBox*>("ShopForm");
  // Each press waits until the panel stands laid out (or has gone) and the
  // window has taken in every layout step that followed.
  const auto press = [&](const char* button, QGroupBox* panel, bool shown) {
    byhand::Press(Button(button));
    ASSERT_TRUE(WaitUntil([&] {
      return panel->isVisible() == shown && (!shown || panel->layout()->geometry().height() > 0);
    }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ASSERT_TRUE(WaitUntil([&] { return Form->minimumSizeHint().height() <= opening.height(); }))
        << Form->minimumSizeHint().height();
    EXPECT_EQ(Form->size(), opening) << button;
    EXPECT_EQ(Form->statusBar()->geometry().bottom(), Form->height() - 1) << button;
  };
  press("ShowCustomer", customer, true);
  press("ShowShop", shop, true);
  // On the screen the page shows the panels, scrolled in it.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  ASSERT_TRUE(WaitUntil([&] {
    // Drawn: the panel's captions and edits, not one flat colour.
    const QImage shown = test::ScreenOf(*customer);
    std::set<QRgb> colours;
    for (int y = 0; y < shown.height(); y += 3)
      for (int x = 0; x < shown.width() && colours.size() < 4; x += 3) colours.insert(shown.pixel(x, y));
    return colours.size() >= 4;
  }));
  test::ScreenOf(*Form).save(QStringLiteral(TREVONA_TEST_OUTPUT "/customer_shop_open.png"));
  press("ShowCustomer", customer, false);
  press("ShowShop", shop, false);
  EXPECT_EQ(Form->size(), opening);
}

// A panel that opens is scrolled into sight and its first field takes the
// keys; a field that holds the text a new project gives it is entered with
// that text selected, so typing replaces it. All on the screen at the
// window's opening size.
TEST_F(CustomerShopWindow, AnOpenedPanelShowsAndTakesTheKeysAndTypingReplacesADefault) {
  TCabinetRecord cabinet = Form->Session().Cabinet();
  cabinet.FileName.Set("Vanity.k3D");
  ASSERT_TRUE(WriteCabinetFile(Dir / "Cabinets" / "Vanity.k3D", cabinet));
  byhand::ShowPage(Form->PageControl(), "ToolBarC");
  Files.Selections.push_back(std::vector<fs::path>{Dir / "Cabinets" / "Vanity.k3D"});
  byhand::Press(Button("AddCabinets"));
  ASSERT_TRUE(WaitUntil([&] { return Form->Projects().Project().Count() == 1 &&
                                       !Form->SessionTimer("CabinetLoadClock")->isActive(); }));
  // What a person sees of a panel: its part inside the scrolled page.
  const auto inSight = [&](QWidget* w) {
    QWidget* view = nullptr;
    for (QWidget* p = w->parentWidget(); p && !view; p = p->parentWidget())
      if (auto* area = qobject_cast<QScrollArea*>(p)) view = area->viewport();
    if (!view) return false;
    const QRect r(w->mapTo(view, QPoint(0, 0)), w->size());
    return view->rect().contains(r);
  };
  // Keys go where the focus is, as from the keyboard.
  const auto type = [](const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, text);
  };
  auto* customer = Form->findChild<QGroupBox*>("CustomerForm");
  auto* shop = Form->findChild<QGroupBox*>("ShopForm");
  byhand::Press(Button("ShowCustomer"));
  ASSERT_TRUE(customer->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), Edit("FirstName"));
  type("Ada");
  EXPECT_EQ(Edit("FirstName")->text(), QStringLiteral("Ada"));
  // A click into the job number, then the keys: the number replaces "JobNumber".
  ASSERT_EQ(Edit("JobNumber")->text(), QStringLiteral("JobNumber"));
  QTest::mouseClick(Edit("JobNumber"), Qt::LeftButton, {}, Edit("JobNumber")->rect().center());
  type("J-1042");
  EXPECT_EQ(Edit("JobNumber")->text(), QStringLiteral("J-1042"));
  // The Tab key into the last name: the same.
  QTest::mouseClick(Edit("FirstName"), Qt::LeftButton, {}, Edit("FirstName")->rect().center());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  type("Walnut");
  EXPECT_EQ(Edit("LastName")->text(), QStringLiteral("Walnut"));
  // A field with the user's own text takes a click as a place for the cursor.
  QTest::mouseClick(Edit("FirstName"), Qt::LeftButton, {}, QPoint(Edit("FirstName")->width() - 4, 5));
  type("x");
  EXPECT_EQ(Edit("FirstName")->text(), QStringLiteral("Adax"));

  // The shop panel opens below the customer's: it is brought into sight
  // and its first field has the keys.
  byhand::Press(Button("ShowShop"));
  ASSERT_TRUE(shop->isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  EXPECT_TRUE(inSight(Edit("ShopFirst")));
  EXPECT_TRUE(inSight(shop));
  EXPECT_EQ(QApplication::focusWidget(), Edit("ShopFirst"));
  type("Oak");
  EXPECT_EQ(Edit("ShopFirst")->text(), QStringLiteral("Oak"));
  EXPECT_EQ(Edit("FirstName")->text(), QStringLiteral("Adax"));
  // A new project's labour shows as "0" in the shop panel: a click into it
  // and the keys give the amount typed, not "0250".
  ASSERT_EQ(Edit("LaborCosts")->text(), QStringLiteral("0"));
  QTest::mouseClick(Edit("LaborCosts"), Qt::LeftButton, {}, Edit("LaborCosts")->rect().center());
  type("250");
  EXPECT_EQ(Edit("LaborCosts")->text(), QStringLiteral("250"));
  ASSERT_TRUE(WaitUntil([&] {
    const QImage shown = test::ScreenOf(*shop);
    std::set<QRgb> colours;
    for (int y = 0; y < shown.height(); y += 3)
      for (int x = 0; x < shown.width() && colours.size() < 4; x += 3) colours.insert(shown.pixel(x, y));
    return colours.size() >= 4;
  }));
  test::ScreenOf(*Form).save(QStringLiteral(TREVONA_TEST_OUTPUT "/shop_panel_in_sight.png"));
  EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.back().Message;
}

// The labour typed as a shop used to a decimal comma types it: each key
// goes where the keyboard focus is, and every one reaches the edit. The
// warning comes once the person is done with the edit (Tab, Return or a
// click elsewhere), never at the comma, where it would take the next key;
// the labour stays the last number the edit held. A number with a point is
// taken, no warning. Once the warning is answered, the window has the keys
// again.
TEST_F(CustomerShopWindow, ALabourTypedWithACommaKeepsEveryKeyAndIsWarnedAboutOnceDone) {
  TCabinetRecord cabinet = Form->Session().Cabinet();
  cabinet.FileName.Set("Vanity.k3D");
  ASSERT_TRUE(WriteCabinetFile(Dir / "Cabinets" / "Vanity.k3D", cabinet));
  byhand::ShowPage(Form->PageControl(), "ToolBarC");
  Files.Selections.push_back(std::vector<fs::path>{Dir / "Cabinets" / "Vanity.k3D"});
  byhand::Press(Button("AddCabinets"));
  ASSERT_TRUE(WaitUntil([&] { return Form->Projects().Project().Count() == 1 &&
                                       !Form->SessionTimer("CabinetLoadClock")->isActive(); }));
  byhand::Press(Button("ShowShop"));
  QLineEdit* labour = Edit("LaborCosts");
  ASSERT_TRUE(WaitUntil([&] { return labour->isVisible(); }));
  byhand::Type(labour, "250");
  ASSERT_EQ(Form->Projects().Project().LaborCost, 250.0);

  const std::string warning = "Must be numeric \"123.00\" with or without decimal.";
  struct Case {
    const char* typed;
    const char* done;  // how the person leaves the edit
    bool warned;
    double labour;     // the labour kept: the last number the edit held
  };
  for (const Case& c : {Case{"12,5", "Tab", true, 12.0}, Case{"1,250.00", "Return", true, 1.0},
                        Case{"12.5", "Tab", false, 12.5}, Case{"7,25", "a click on the shop's city", true, 7.0}}) {
    SCOPED_TRACE(c.typed);
    test::TRealBoxes boxes(&Boxes);  // no step yet: a box while typing fails the test
    QTest::mouseClick(labour, Qt::LeftButton, {}, labour->rect().center());
    QTest::keyClick(labour, Qt::Key_Home);
    QTest::keyClick(labour, Qt::Key_End, Qt::ShiftModifier);
    for (const QChar key : QString::fromUtf8(c.typed)) {
      QWidget* focus = QApplication::focusWidget();
      ASSERT_NE(focus, nullptr);
      QTest::keyClicks(focus, QString(key));
    }
    EXPECT_EQ(labour->text().toStdString(), c.typed);
    EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front();
    if (c.warned) boxes.Steps = {test::TBoxStep::Enter};
    if (std::string(c.done) == "Tab")
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    else if (std::string(c.done) == "Return")
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else
      QTest::mouseClick(Edit("ShopCity"), Qt::LeftButton, {}, Edit("ShopCity")->rect().center());
    if (c.warned) {
      EXPECT_TRUE(WaitUntil([&] { return boxes.Shown.size() == 1 && boxes.Steps.empty(); }));
      // The box answered, the window has the keys again, as a person sees
      // it before typing on: the X server gives them back a moment later,
      // the later the busier the machine is.
      ASSERT_TRUE(WaitUntil([&] { return Form->isActiveWindow(); })) << "the window did not get the keys back";
    } else {
      EXPECT_TRUE(test::WaitPastPostedEvents());
    }
    EXPECT_EQ(boxes.Shown, c.warned ? std::vector<std::string>{warning} : std::vector<std::string>{});
    EXPECT_EQ(labour->text().toStdString(), c.typed);
    EXPECT_EQ(Form->Projects().Project().LaborCost, c.labour);
  }
}

}  // namespace
}  // namespace trevona
