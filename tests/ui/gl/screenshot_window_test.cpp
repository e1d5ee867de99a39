// The view printed and shot on an Xvfb screen: the print frame has the print
// look (white background), the screen shot what the screen shows.
#include <gtest/gtest.h>

#include <optional>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QUrl>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "dialogs/XiDialog.h"
#include "cutlist/Cut.h"
#include "cutlist/qt/CutListForm.h"
#include "platform/Files.h"
#include "platform/Image.h"
#include "platform/Printer.h"
#include "platform/qt/GLViewer.h"
#include "projects/ProjectPrinting.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectSession.h"
#include "room/CabForm.h"
#include "room/RoomScene.h"
#include "view3d/View3D.h"
#include <QPageSize>
#include <QRegularExpression>
#include <QTabWidget>
#include <algorithm>
#include <QTest>
#include <QTimer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include "GlApp.h"
#include "GlWindow.h"
#include "skin/qt/WqStatusBar.h"
#include "ui/CabinetPage.h"
#include "ui/InteriorTools.h"
#include "platform/qt/PageTarget.h"
#include "support/PlantedLinks.h"
#include "support/PrintedPages.h"
#include "platform/qt/QtPrinter.h"
#include "ui/MainForm.h"
#include "dialogs/qt/HelpForm.h"
#include "ui/HelpMenu.h"
#include "ui/OutputMenus.h"
#include "support/ByHand.h"
#include "dialogs/qt/MessageForm.h"
#include <QPointer>
#include <QWindow>
#include "support/CommandRun.h"
#include "support/ScreenShot.h"
#include "support/StatusMessage.h"
#include "support/StandInOpener.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;

using test::App;
using test::WaitPastPostedEvents;
using test::WaitUntil;

// `action` tried from the menus as a person would: the menu of the bar that
// holds it clicked, and where it opens, the whole way to the item. False
// when the menu did not open (a job print under way lets none open).
bool TryMenuOf(QMenuBar* bar, QAction* action) {
  QMenu* top = nullptr;
  for (QAction* a : bar->actions()) {
    std::vector<QMenu*> path;
    if (a->menu() && byhand::MenuPath(a->menu(), action, path)) top = a->menu();
  }
  if (!top) return false;
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top->menuAction()).center());
  if (!WaitPastPostedEvents() || !top->isVisible()) return false;
  QTest::keyClick(top, Qt::Key_Escape);
  if (!WaitUntil([] { return QApplication::activePopupWidget() == nullptr; })) return false;
  return byhand::ChooseMenu(bar, action);
}

class TOkPresenter : public IMessagePresenter {
 public:
  TBoxButton ShowBox(const TMessageBoxLayout& box) override {
    Shown.push_back(box.Message);
    return TBoxButton::Ok;
  }
  void ShowStandardMessage(const std::string& text) override { Shown.push_back(text); }
  std::vector<std::string> Shown;
};

// Keeps the last picture printed.
class TPicturePrinter : public TRecordingPrinter {
 public:
  using TRecordingPrinter::TRecordingPrinter;
  TImage Last;
  std::vector<TImage> All;  // every picture printed, in order
  void StretchDraw(const TPrintRect& rect, const TImage& picture) override {
    Last = picture;
    All.push_back(picture);
    TRecordingPrinter::StretchDraw(rect, picture);
  }
};

// The open project holds three cabinets 18, 24 and 30 wide, listed.
// A finished job print leaves nothing that would print more: neither job
// step is armed, and what the last step deferred has run.
// The page of each picture of a PDF, as pdfimages lists them (after its
// two heading lines).
std::vector<int> PicturePages(const fs::path& pdf) {
  std::istringstream images(test::RunCommand("pdfimages -list '" + pdf.string() + "'").Output);
  std::string line;
  std::getline(images, line);
  std::getline(images, line);
  std::vector<int> pages;
  while (std::getline(images, line)) pages.push_back(std::atoi(line.c_str()));
  return pages;
}

void ExpectNothingMoreOfTheJob(TMainForm& form) {
  for (const char* step : {"JobPrintingA", "JobPrintingB"}) {
    auto* timer = form.findChild<QTimer*>(QString::fromLatin1(step));
    ASSERT_NE(timer, nullptr) << step;
    EXPECT_FALSE(timer->isActive()) << step << " is still armed";
  }
  ASSERT_TRUE(test::WaitPastPostedEvents());
}

bool FillThreeCabinets(TMainForm& form) {
  TProjectRecord& p = form.Projects().Project();
  p.CabinetCount = 3;
  for (int i = 0; i < 3; ++i) {
    TCabinetRecord c = form.Session().Cabinet();
    c.dims[Dim::CabinetWidth] = 18 + 6 * i;
    c.FileName.Set("Cab" + std::to_string(i + 1) + ".k3D");
    if (!CopyCabinetToSlot(c, p, i, TSlotCopy::All)) return false;
  }
  form.Projects().FillCabinetList();
  return true;
}

// A machine without a print queue.
class TNoQueues : public IPrintSystem {
 public:
  TPrintQueues Queues() override { return {TPrintSystemState::None, {}, {}}; }
  TQueuePage Page(const QString&) override { return {}; }
  std::string Submit(const QString&, const fs::path&, const std::string&, const TSubmitOptions&) override {
    return "no queue";
  }
};

// Each test works in its own copy of the data folder; the folder, the
// working folder and the message boxes are put back however the test ends.
class ScreenShotWindow : public ::testing::Test {
 protected:
  void Enter(const std::string& tag) {
    App();
    Dir = Data.emplace(tag + "-").Data;
  }
  // A shown main window on the copy, its printing caught by Printer.
  bool Open(const std::string& tag) {
    Enter(tag);
    Form = std::make_unique<TMainForm>();
    SetDefaultMessagePresenter(&Boxes);  // the form set its own
    Form->resize(900, 650);
    Form->show();
    if (!Form->StartUp()) return false;
    Form->Cut1().Printer = &Printer;
    return true;
  }
  // Three cabinets in the project, printed through the window's own printer
  // on `system`, with the job's clocks quicker than the shop's two seconds.
  bool ReadyJobPrint(IPrintSystem& system) {
    Form->Printer().SetPrintSystem(&system);
    Form->Cut1().Printer = &Form->Printer();
    if (!FillThreeCabinets(*Form)) return false;
    for (const char* name : {"JobPrintingA", "JobPrintingB"}) Form->SessionTimer(name)->setInterval(30);
    return true;
  }
  // A job print of the three cabinets with a cut list each, its clocks at
  // half a second, stopped with its Stop button while it shows the cabinet
  // at `index` (0 for the first) before that cabinet's page.
  [[nodiscard]] bool StopAJobPrintAtCabinet(IPrintSystem& system, int index) {
    if (!ReadyJobPrint(system)) return false;
    for (const char* name : {"JobPrintingA", "JobPrintingB"}) Form->SessionTimer(name)->setInterval(500);
    TPrintCommands& job = Form->OutputMenus().PrintCommands();
    if (!byhand::ChooseMenu(Form->menuBar(), Form->SessionAction("AllCabinetsJobCutList"))) return false;
    if (!WaitUntil([&] {
          return job.JobRunning && job.JobPrintIndex == index && Form->SessionTimer("JobPrintingB")->isActive();
        }))
      return false;
    auto* stop = Form->findChild<QPushButton*>("JobPrintStop");
    if (!stop || !stop->isVisible()) return false;
    QTest::mouseClick(stop, Qt::LeftButton, Qt::NoModifier, stop->rect().center());
    return WaitUntil([&] { return !job.Printing() && !Form->Printer().Waiting(); });
  }
  // No single-shot clock of the window is armed: what a page change or a
  // click started has run.
  bool Settled() const {
    for (QTimer* t : Form->findChildren<QTimer*>())
      if (t->isActive() && t->isSingleShot()) return false;
    return true;
  }
  // Runs the event loop until the window has settled; false when the
  // wait's limit passed first.
  [[nodiscard]] bool WaitSettled() const { return WaitUntil([this] { return Settled(); }); }
  // The Room page's "Floorplan Generator".
  QToolButton* PlanButton() const { return Form->findChild<QToolButton*>(QStringLiteral("FloorPlanCreator")); }
  // For the prints of what the view holds on each page: the window open,
  // its job prints ready on a machine without a print queue, its page
  // control in Pages and the Room page's "Floorplan Generator" in Plan.
  bool OpenForViewPrints(const std::string& tag) {
    if (!Open(tag) || !ReadyJobPrint(NoQueues)) return false;
    Pages = Form->PageControl();
    Plan = PlanButton();
    return Plan != nullptr;
  }
  void TearDown() override {
    if (Form) Form->Cut1().Printer = nullptr;
    Form.reset();
    SetDefaultMessagePresenter(nullptr);
    Data.reset();
  }

  TOkPresenter Boxes;
  std::optional<test::TDataCopy> Data;
  fs::path Dir;
  TPicturePrinter Printer;
  TNoQueues NoQueues;
  std::unique_ptr<TMainForm> Form;
  QTabWidget* Pages = nullptr;
  QToolButton* Plan = nullptr;
};

TEST_F(ScreenShotWindow, TheScreenShotHasTheScreensLookAndThePrintTheWhiteOne) {
  ASSERT_TRUE(Open("trevona-screenshot"));
  TMainForm& form = *Form;
  TPicturePrinter& printer = Printer;
  QString opened;
  form.OutputMenus().OpenFileExternally = [&](const QUrl& url) {
    opened = url.toLocalFile();
    return true;
  };

  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.SessionAction("CabinetViewOnly")));
  ASSERT_TRUE(WaitUntil([&] { return printer.Documents.size() == 1; }));
  ASSERT_GT(printer.Last.Width, 10);
  EXPECT_EQ(printer.Last.RgbAt(2, 2), 0xFFFFFFu);  // the print look
  EXPECT_TRUE(printer.Documents[0].Texts.empty());

  // Links left at the shot's name and at its temporary name are replaced,
  // never written through.
  fs::create_directories(Dir / "Picture");
  fs::create_directories(Dir.parent_path() / "outside");
  test::TPlantedLinks links(Dir / "Picture" / "ScreenShot.bmp", Dir.parent_path() / "outside");
  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.SessionAction("PrintPaintView")));
  ASSERT_TRUE(WaitUntil([&] { return !opened.isEmpty(); }));
  EXPECT_EQ(opened.toStdString(), form.OutputMenus().ScreenShotPath().string());
  EXPECT_TRUE(links.OutsideUnchanged());
  EXPECT_TRUE(links.TargetReplaced());
  const QImage shot(opened, "BMP");
  ASSERT_FALSE(shot.isNull());
  const QRgb background = form.MainView().ScreenColor.rgb() & 0xFFFFFF;
  EXPECT_EQ(shot.pixel(2, 2) & 0xFFFFFF, background);
  EXPECT_EQ(shot.pixel(shot.width() - 3, shot.height() - 3) & 0xFFFFFF, background);
}

// In a data folder whose name is no UTF-8 the desktop is handed the very
// file written; where no program can be started to show it, a box says
// where the picture is, in characters a person can read.
TEST_F(ScreenShotWindow, TheShotShownIsTheFileWrittenAndWithoutAViewerABoxSaysWhereItIs) {
  ASSERT_TRUE(Open("trevona-shot-\xff\xfe-latin1-\xe9"));
  TMainForm& form = *Form;
  std::vector<QUrl> handed;
  bool viewer = true;
  form.OutputMenus().OpenFileExternally = [&](const QUrl& url) {
    handed.push_back(url);
    return viewer;
  };
  for (bool started : {true, false}) {
    SCOPED_TRACE(started ? "a viewer starts" : "no viewer starts");
    viewer = started;
    handed.clear();
    Boxes.Shown.clear();
    ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.SessionAction("PrintPaintView")));
    ASSERT_TRUE(WaitUntil([&] { return !handed.empty(); }));
    ASSERT_TRUE(test::WaitPastPostedEvents());
    // The URL's bytes name the file, as a desktop program reads them.
    ASSERT_EQ(handed[0].scheme(), "file");
    const QByteArray bytes = QByteArray::fromPercentEncoding(handed[0].path(QUrl::FullyEncoded).toLatin1());
    const fs::path file = Dir / "Picture" / "ScreenShot.bmp";
    EXPECT_EQ(bytes.toStdString(), file.string());
    EXPECT_TRUE(fs::is_regular_file(fs::path(bytes.toStdString())));
    if (started) {
      EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.front();
    } else {
      // The box names the folder readably: each byte of no UTF-8 character a "?".
      std::string readable = file.string();
      for (char& c : readable)
        if (c == '\xff' || c == '\xfe' || c == '\xe9') c = '?';
      EXPECT_EQ(Boxes.Shown, std::vector<std::string>{"No program could be started to show the screen shot. It was "
                                                      "written to " + readable + "."});
    }
  }
}

// The program lets the file-size limit's signal go by (a write past the
// limit fails and the program goes on), but what it starts is ended by that
// signal as any program is. The desktop's opener, a stand-in first in PATH,
// writes how it was started: for the screen shot's paint program, a file
// opened through the desktop, the mail command and a help page's mail link,
// each chosen as a person does, the signal is at its default.
TEST_F(ScreenShotWindow, WhatTheDesktopIsAskedToOpenStartsWithTheFileSizeSignalAtItsDefault) {
  ASSERT_TRUE(Open("trevona-started-signals"));
  TMainForm& form = *Form;
  test::TStandInOpener opener(Dir.parent_path());
  const fs::path help = Dir.parent_path() / "help";
  fs::create_directories(help);
  ASSERT_TRUE(WriteTextList(help / "index.html",
                            {"<html><body><h1>Trevona 3D Help</h1>",
                             "<p><a href=\"mailto:support@trevona3d.example\">Write to us</a></p>", "</body></html>"}));
  form.Help().HelpFolder = help;
  auto byMenu = [&](const char* name) { return byhand::ChooseMenu(form.menuBar(), form.SessionAction(name)); };
  auto handedFile = [](const std::string& handed) { return QUrl(QString::fromStdString(handed)).toLocalFile().toStdString(); };
  struct Case {
    const char* how;
    std::function<bool()> open;
    std::function<bool(const std::string&)> handed;
  };
  const Case cases[] = {
      {"Print Screen From Paint Program", [&] { return byMenu("PrintPaintView"); },
       [&](const std::string& h) { return handedFile(h) == form.OutputMenus().ScreenShotPath().string(); }},
      {"Edit Lable Format", [&] { return byMenu("EditLableFormat"); },
       [&](const std::string& h) { return fs::path(handedFile(h)) == Dir / "LableFormat.txt"; }},
      {"Email", [&] { return byMenu("EmailSend"); },
       [](const std::string& h) { return h.starts_with("mailto:support@trevona3d.example"); }},
      {"a help page's mail link",
       [&] {
         return byMenu("HelpContents") &&
                byhand::ClickLink(form.Help().HelpForm()->Browser(), QStringLiteral("Write to us"));
       },
       [](const std::string& h) { return h == "mailto:support@trevona3d.example"; }},
  };
  std::size_t started = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(c.open());
    ++started;
    ASSERT_TRUE(WaitUntil([&] { return opener.Opened().size() >= started; })) << "the opener was not started";
    const test::TOpened opened = opener.Opened()[started - 1];
    EXPECT_TRUE(c.handed(opened.Handed)) << opened.Handed;
    EXPECT_FALSE(opened.FileSizeSignalIgnored()) << "SigIgn " << std::hex << opened.Ignored;
  }
  EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.front();
}

TEST_F(ScreenShotWindow, AJobPrintsEveryCabinetOfTheProjectWithItsPictureAndList) {
  ASSERT_TRUE(Open("trevona-jobprint"));
  TMainForm& form = *Form;
  TPicturePrinter& printer = Printer;
  ASSERT_TRUE(FillThreeCabinets(form));
  // The job's clocks, quicker than the shop's two seconds.
  for (const char* name : {"JobPrintingA", "JobPrintingB"}) form.SessionTimer(name)->setInterval(30);
  const std::string editing = form.Session().Cabinet().FileName.Get();
  ASSERT_NE(editing, "Cab3.k3D");

  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.SessionAction("AllCabinetsJobCutList")));
  ASSERT_TRUE(WaitUntil([&] { return form.OutputMenus().PrintCommands().JobRunning; }));
  // A printed page is a document: each cabinet's starts with its picture
  // and goes on with its list. The last one prints after the job's end.
  auto pictures = [&] {
    std::size_t n = 0;
    for (const auto& doc : printer.Documents) n += doc.Pictures.size();
    return n;
  };
  ASSERT_TRUE(WaitUntil([&] { return !form.OutputMenus().PrintCommands().JobRunning && pictures() == 3; }, 120000))
      << pictures();
  std::vector<std::string> named;
  for (const auto& doc : printer.Documents) {
    EXPECT_FALSE(doc.Texts.empty());
    for (const auto& t : doc.Texts)
      if (t.Text.rfind("Cabinet Name: ", 0) == 0 && (named.empty() || named.back() != t.Text.substr(0, 22)))
        named.push_back(t.Text.substr(0, 22));
  }
  EXPECT_EQ(named, (std::vector<std::string>{"Cabinet Name: Cab1.k3D", "Cabinet Name: Cab2.k3D",
                                             "Cabinet Name: Cab3.k3D"}));
  EXPECT_EQ(printer.Documents.front().Pictures.size(), 1u);
  // The job does not replace what the person works on: the cabinet in the
  // editor before it is there again.
  EXPECT_EQ(form.Session().Cabinet().FileName.Get(), editing);
}

// The open project's first cabinet, A1 of three, widened on the Cabinet page
// and given a door, not saved; then "All Cabinets/ With Cutlist Each" with
// No to the question that names the project. The box says first that the
// saved A1 will be used, the job prints the saved A1, and when the job is
// done the edit is back in the editor: the width read on the status bar,
// Undo lit, and a press on it takes the door back; A1 picked again in the
// project's list asks about the edit once more.
class KeptEditWindow : public test::MainViewWindow {
 protected:
  KeptEditWindow() : MainViewWindow("trevona-kept-edit-") {}
  void Settle() { Quiet(); }
  // The words of a status bar panel where they read whole on the screen.
  std::string Drawn(const char* name, int panel) {
    auto* bar = Form->findChild<TWqStatusBar*>(QString::fromUtf8(name));
    if (!bar) return "(no bar)";
    const QString words = bar->ShownText(panel);
    if (!test::DrawnWhole(*Form, *bar, bar->TextRect(panel), words.trimmed())) return "(not drawn whole)";
    return words.toStdString();
  }
  // Cab1, Cab2 and Cab3, 24, 30 and 36 wide, added to the project, and A2
  // picked in its list.
  void AddThreeAndPickA2() {
    ASSERT_NO_FATAL_FAILURE(AddCabinet("Cab1.k3D", 24));
    ASSERT_NO_FATAL_FAILURE(AddCabinet("Cab2.k3D", 30));
    ASSERT_NO_FATAL_FAILURE(AddCabinet("Cab3.k3D", 36));
    byhand::Choose(Form->findChild<QComboBox*>("CabinetList"), 1);
    Settle();
    ASSERT_EQ(Drawn("StatusBar3", 1), "Cab2.k3D");
  }
  // "All Cabinets/ With Cutlist Each" chosen from the menu at a half-second
  // step, `whileShown` done while the job shows cabinet `cabinet` (1-3),
  // before its picture, and the job waited out to its three pictures.
  // `asked` answers what the job asks before its paper.
  void PrintJobDoingWhile(int cabinet, const std::function<void()>& whileShown,
                          const std::vector<TBoxButton>& asked = {}) {
    Form->Cut1().Printer = &Printer;
    for (const char* name : {"JobPrintingA", "JobPrintingB"}) Form->SessionTimer(name)->setInterval(500);
    Printer.All.clear();
    Printer.Documents.clear();
    Boxes.Shown.clear();
    Boxes.Answers.assign(asked.begin(), asked.end());
    Boxes.Answers.push_back(TBoxButton::Ok);  // paper
    ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), Form->SessionAction("AllCabinetsJobCutList")));
    TPrintCommands& job = Form->OutputMenus().PrintCommands();
    ASSERT_TRUE(WaitUntil(
        [&] {
          return job.JobRunning && job.JobPrintIndex == cabinet - 1 && Form->SessionTimer("JobPrintingB")->isActive();
        },
        120000));
    ASSERT_EQ(Printer.All.size(), std::size_t(cabinet - 1));
    whileShown();
    ASSERT_TRUE(WaitUntil([&] { return !job.JobUnderWay() && Printer.All.size() == 3; }, 120000))
        << Printer.All.size() << " pictures";
    Settle();
  }
  void PrintJobDoingWhileA1(const std::function<void()>& whileA1) { PrintJobDoingWhile(1, whileA1); }
  // The table of commands given during a job print (below); with
  // `roomsOpen` the project's three cabinets stand in its room first.
  void GiveEachCommandDuringAJobPrint(bool roomsOpen);
  bool TryMenu(QAction* action) { return TryMenuOf(Form->menuBar(), action); }
  // The job's pages are those of `untouched`, picture for picture, and their
  // lists name the cabinets 24, `middle` (30 unless said) and 36 wide in turn.
  void ExpectTheJobAsPrinted(const std::vector<TImage>& untouched, const char* middle = "Cabinet Size: 30") {
    ASSERT_EQ(Printer.All.size(), untouched.size());
    for (std::size_t i = 0; i < untouched.size(); ++i) {
      SCOPED_TRACE("picture " + std::to_string(i + 1));
      EXPECT_EQ(Printer.All[i].Width, untouched[i].Width);
      EXPECT_TRUE(Printer.All[i].Pixels == untouched[i].Pixels) << "the picture is not of the cabinet its list names";
    }
    std::vector<std::string> sizes;
    for (const auto& doc : Printer.Documents)
      for (const auto& t : doc.Texts)
        if (t.Text.rfind("Cabinet Size: ", 0) == 0 &&
            (sizes.empty() || sizes.back() != t.Text.substr(0, t.Text.find(" x "))))
          sizes.push_back(t.Text.substr(0, t.Text.find(" x ")));
    EXPECT_EQ(sizes, (std::vector<std::string>{"Cabinet Size: 24", middle, "Cabinet Size: 36"}));
  }
  TPicturePrinter Printer;
};

TEST_F(KeptEditWindow, AJobPrintOverAnEditKeptOutOfItPutsTheEditBackWithItsUndoSteps) {
  ASSERT_NO_FATAL_FAILURE(AddCabinet("Cab1.k3D", 24));
  ASSERT_NO_FATAL_FAILURE(AddCabinet("Cab2.k3D", 30));
  ASSERT_NO_FATAL_FAILURE(AddCabinet("Cab3.k3D", 36));
  ASSERT_EQ(Drawn("StatusBar3", 1), "Cab1.k3D");
  const TFraction& units = Form->Fraction1();

  // A1 widened to 28 and given a door.
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarB"));
  QComboBox* dims = Form->Cabinet().DimsSort();
  Answer(28);
  byhand::Choose(dims, dims->findText(QStringLiteral("Cabinet Width")));
  Settle();
  ASSERT_EQ(Drawn("StatusBar1", 0), units.LengthText(28));
  const std::uint8_t doors = Form->Session().Cabinet().Block(0)[SectionByte::LowerDoors];
  QToolButton* undo = Form->Interior().Button("UndoButton");
  byhand::Press(Form->Interior().Button("AddDoor"));
  Settle();
  ASSERT_EQ(Form->Session().Cabinet().Block(0)[SectionByte::LowerDoors], doors + 1);
  ASSERT_TRUE(undo->isEnabled());

  Form->Cut1().Printer = &Printer;
  for (const char* name : {"JobPrintingA", "JobPrintingB"}) Form->SessionTimer(name)->setInterval(30);
  const std::string question =
      "This cabinet has not been saved, do you wish to save it into the project \"Untitled.kpJ\"?";
  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::No, TBoxButton::Ok, TBoxButton::Ok};  // the question, the words, paper
  ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), Form->SessionAction("AllCabinetsJobCutList")));
  auto pictures = [&] {
    std::size_t n = 0;
    for (const auto& doc : Printer.Documents) n += doc.Pictures.size();
    return n;
  };
  ASSERT_TRUE(WaitUntil([&] { return !Form->OutputMenus().PrintCommands().JobRunning && pictures() == 3; }, 120000))
      << pictures();
  Settle();
  ASSERT_GE(Boxes.Shown.size(), 2u);
  EXPECT_EQ(Boxes.Shown[0].Message, question);
  EXPECT_EQ(Boxes.Shown[1].Message, "The project's saved cabinet \"A1-Cab1.k3D\" will be used, not the change on "
                                    "screen, which is not saved in the project.");
  // The job printed the project's saved A1.
  std::vector<std::string> sizes;
  for (const auto& doc : Printer.Documents)
    for (const auto& t : doc.Texts)
      if (t.Text.rfind("Cabinet Size: ", 0) == 0) sizes.push_back(t.Text.substr(0, t.Text.find(" x ")));
  ASSERT_FALSE(sizes.empty());
  std::string width = units.LengthText(24);
  width.erase(width.find_last_not_of(' ') + 1);  // one blank before the "x", a whole inch too
  EXPECT_EQ(sizes.front(), "Cabinet Size: " + width);

  // The edit is back, with its step to undo.
  EXPECT_EQ(Drawn("StatusBar3", 1), "Cab1.k3D");
  EXPECT_EQ(Drawn("StatusBar1", 0), units.LengthText(28));
  byhand::Reveal(undo);
  Settle();
  ASSERT_TRUE(undo->isVisible() && undo->isEnabled()) << "nothing to undo after the job";
  byhand::Press(undo);
  Settle();
  EXPECT_EQ(Form->Session().Cabinet().Block(0)[SectionByte::LowerDoors], doors);
  EXPECT_EQ(Drawn("StatusBar1", 0), units.LengthText(28));

  // Still unsaved: A1 picked again asks about it, and Escape keeps it.
  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::None};
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarC"));
  byhand::Choose(Form->findChild<QComboBox*>("CabinetList"), 0);
  Settle();
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Message, question);
  EXPECT_EQ(Drawn("StatusBar1", 0), units.LengthText(28));
  auto read = std::make_unique<TProjectRecord>();
  ASSERT_TRUE(ReadProjectFile(Dir / "Projects" / "Untitled.kpJ", *read));
  EXPECT_EQ(read->Dims[Dim::CabinetWidth][0], 24);
}

// The project's middle cabinet, A2 of three, in the editor on the Cabinet
// page; then "All Cabinets/ With Cutlist Each" twice. During the second
// job, once it shows A1, Enter is pressed on the dimension list and 44 typed
// there with Enter again: the editor is the job's, so no "Cabinet Width"
// window opens, the pictures printed are those of the job nobody typed
// into, each page's size is its cabinet's, and when the job ends the editor
// holds A2 again as the person left it.
TEST_F(KeptEditWindow, KeysTypedDuringAJobPrintGoNowhere) {
  ASSERT_NO_FATAL_FAILURE(AddThreeAndPickA2());
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarB"));
  const TFraction& units = Form->Fraction1();
  ASSERT_EQ(Drawn("StatusBar1", 0), units.LengthText(30));
  const QString chosen = Form->Cabinet().DimsSort()->currentText();

  // The keys come while A1 is shown, before its picture.
  ASSERT_NO_FATAL_FAILURE(PrintJobDoingWhileA1([] {}));
  const std::vector<TImage> untouched = Printer.All;

  Answer(44);  // what the "Cabinet Width" window would take
  const std::vector<std::string> windows = Input.Captions;
  ASSERT_NO_FATAL_FAILURE(PrintJobDoingWhileA1([&] {
    QComboBox* dims = Form->Cabinet().DimsSort();
    QTest::keyClick(dims, Qt::Key_Return);
    QTest::keyClicks(dims, QStringLiteral("44"));
    QTest::keyClick(dims, Qt::Key_Return);
  }));
  EXPECT_EQ(Input.Captions, windows) << "a window opened for the keys";
  ASSERT_NO_FATAL_FAILURE(ExpectTheJobAsPrinted(untouched));
  EXPECT_EQ(Drawn("StatusBar3", 1), "Cab2.k3D");
  EXPECT_EQ(Drawn("StatusBar1", 0), units.LengthText(30));
  EXPECT_EQ(Form->Cabinet().DimsSort()->currentText(), chosen);
  Input.Steps.clear();
}

// The project's middle cabinet, A2 of three, in the editor; "All Cabinets/
// With Cutlist Each" printed once, then again, and while the second job
// shows A1, Change Part In Project pressed on the Cabinet page's Set tab,
// which the job holds: nothing is asked and nothing changes, the job prints
// every page with the picture the first job printed for the cabinet its
// list names, and the editor holds A2 again. Pressed once the job is done,
// the button asks its question.
TEST_F(KeptEditWindow, ChangePartInProjectPressedDuringAJobPrintChangesNothingOfIt) {
  ASSERT_NO_FATAL_FAILURE(AddThreeAndPickA2());
  const TFraction& units = Form->Fraction1();
  auto* change = Form->findChild<QToolButton*>("ChangeProjectPart");
  ASSERT_TRUE(change);
  // The press comes while A1 is shown, before its picture.
  ASSERT_NO_FATAL_FAILURE(PrintJobDoingWhileA1([] {}));
  const std::vector<TImage> untouched = Printer.All;
  const auto job = ReadWholeFile(Dir / "Projects" / "Untitled.kpJ");
  ASSERT_TRUE(job);

  ASSERT_NO_FATAL_FAILURE(PrintJobDoingWhileA1([&] {
    const std::size_t shown = Boxes.Shown.size();
    byhand::Press(change);
    EXPECT_EQ(Boxes.Shown.size(), shown) << "a box came: " << Boxes.Shown.back().Message;
  }));
  ASSERT_NO_FATAL_FAILURE(ExpectTheJobAsPrinted(untouched));
  EXPECT_TRUE(ReadWholeFile(Dir / "Projects" / "Untitled.kpJ") == job) << "the project file changed";
  EXPECT_EQ(Drawn("StatusBar3", 1), "Cab2.k3D");
  EXPECT_EQ(Drawn("StatusBar1", 0), units.LengthText(30));

  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::No};
  byhand::Press(change);
  Settle();
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Message.rfind("This will set the \"", 0), 0u) << Boxes.Shown[0].Message;
}

// The project's middle cabinet, A2 of three, widened to 31 and kept out of
// the project by No, in the editor; the job printed once with nothing given,
// then again for each command of the table, given while the job shows the
// first, middle or last cabinet, from the page a person would give it on.
// The window waits while the job runs: no command is taken, no box, length
// or file window comes, the project, rooms and cabinet files stay as they
// were and no file is added beside them, the rooms and the Position page's
// island switch and distance are as they were, every page's picture is the
// one the job printed untouched, and after the job the editor holds the
// person's A2 with the kept edit, 31 wide, as before.
void KeptEditWindow::GiveEachCommandDuringAJobPrint(bool roomsOpen) {
  ASSERT_NO_FATAL_FAILURE(AddThreeAndPickA2());
  const TFraction& units = Form->Fraction1();
  auto* island = Form->findChild<QToolButton*>("Island");
  ASSERT_TRUE(island);
  if (roomsOpen) {
    // A1 and A3 set on the front wall at 0 and 60, and A2 in the middle of
    // the room as an island turned 45 degrees: the island switch stays down
    // and Rotate lit, Rotate would turn A2 further, Island would turn it
    // back and a distance typed would move it in the room at once.
    Boxes.Shown.clear();  // the questions whether to add to the project
    ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
    ASSERT_NO_FATAL_FAILURE(SetCabinet(0, 0));
    ASSERT_NO_FATAL_FAILURE(SetCabinet(2, 60));
    byhand::Choose(Form->findChild<QComboBox*>("PositionList"), 1);
    Settle();
    ASSERT_NO_FATAL_FAILURE(Click("Island"));
    ASSERT_NO_FATAL_FAILURE(Click("SetCabinet"));
    // Turned 45 degrees where it stands, and 30 typed for the next turn.
    ASSERT_NO_FATAL_FAILURE(Click("RotateButton"));
    auto* turn = Form->findChild<QLineEdit*>("RotateValue");
    ASSERT_TRUE(turn);
    QTest::mouseClick(turn, Qt::LeftButton, Qt::NoModifier, turn->rect().center());
    QTest::keyClick(turn, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(turn, QStringLiteral("30"));
    ASSERT_EQ(turn->text().toStdString(), "30");
    ASSERT_EQ(Form->Session().RoomOpen, 1);
    ASSERT_EQ(Form->CabForm().Rooms().CabinetCount[0], 3);
    ASSERT_EQ(Form->CabForm().Rooms().Cab.Island[2][0], 1);
    ASSERT_EQ(Form->CabForm().Rooms().Cab.Turn[2][0], 45);
    ASSERT_TRUE(fs::exists(Dir / "Projects" / "Untitled.krm"));
    ASSERT_EQ(Drawn("StatusBar3", 1), "Cab2.k3D");
    ASSERT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.back().Message;
  }
  // A2 widened to 31: with the rooms open the edit goes into the project
  // at once, as the room shows it; without, it stays out by No to the
  // job's question.
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarB"));
  QComboBox* dims = Form->Cabinet().DimsSort();
  Answer(31);
  byhand::Choose(dims, dims->findText(QStringLiteral("Cabinet Width")));
  Settle();
  ASSERT_EQ(Drawn("StatusBar1", 0), units.LengthText(31));
  // What the island switch says its next press does.
  const std::string islandCaption = roomsOpen ? "Press for wall position" : "Press for island position";
  // The job's question about the edit: No, then the words that say so.
  const std::vector<TBoxButton> keptOut =
      roomsOpen ? std::vector<TBoxButton>{} : std::vector<TBoxButton>{TBoxButton::No, TBoxButton::Ok};
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarC"));
  ASSERT_NO_FATAL_FAILURE(PrintJobDoingWhile(1, [] {}, keptOut));
  const std::vector<TImage> untouched = Printer.All;
  const TCabinetRecord person = Form->Session().Cabinet();
  const auto project = ReadWholeFile(Dir / "Projects" / "Untitled.kpJ");
  ASSERT_TRUE(project);
  // Each file's bytes, and its inode and time, which a save of the same
  // bytes changes too.
  auto filesIn = [this](const char* folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(Dir / folder)) {
      struct stat st {};
      if (::lstat(e.path().c_str(), &st) != 0) continue;
      if (const auto bytes = ReadWholeFile(e.path()))
        files[e.path().filename().string()] = std::to_string(st.st_ino) + " " + std::to_string(st.st_mtim.tv_sec) +
                                              "." + std::to_string(st.st_mtim.tv_nsec) + " " + *bytes;
    }
    return files;
  };
  auto cabinetFiles = [&] { return filesIn("Cabinets"); };
  const auto cabinets = cabinetFiles();
  // The project with its rooms file, and no other project beside them.
  const auto projects = filesIn("Projects");
  ASSERT_EQ(projects.count("Untitled.krm"), roomsOpen ? 1u : 0u);
  // What the next room write would write.
  const std::string rooms = RecordBytes(Form->CabForm().Rooms());
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
  ASSERT_EQ(island->text().toStdString(), islandCaption);
  auto* positionA = Form->findChild<QLineEdit*>("PositionA");
  ASSERT_TRUE(positionA);
  const std::string distance = positionA->text().toStdString();
  const auto widget = [this](const char* name) {
    auto* w = Form->findChild<QWidget*>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  };
  const auto click = [](QWidget* w) {
    if (w) QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
  };

  struct TCommand {
    const char* what;
    const char* page;  // the page shown when the job is commanded
    int cabinet;       // the cabinet the job shows as it is given
    std::function<void()> give;
  };
  const TCommand commands[] = {
      {"Cabinet > Force Empty Cabinet, Yes", "ToolBarC", 1,
       [&] {
         Boxes.Answers.push_back(TBoxButton::Yes);
         TryMenu(Form->SessionAction("EmptyCabinet"));
       }},
      {"Cabinet > Machining > Bottom %50 Dado", "ToolBarC", 2,
       [&] { TryMenu(Form->SessionAction("FiftyPercentDado")); }},
      {"the Project tab's Save", "ToolBarC", 3, [&] { click(widget("QuickJobSave")); }},
      {"the Project tab's Grain", "ToolBarC", 1,
       [&] {
         Boxes.Answers.insert(Boxes.Answers.end(), {TBoxButton::Yes, TBoxButton::Ok});
         click(widget("GrainChangeProject"));
       }},
      {"Rotate on the Position tab", "ToolBarE", 2, [&] { click(widget("RotateButton")); }},
      {"Island on the Position tab", "ToolBarE", 3, [&] { click(widget("Island")); }},
      {"a distance typed on the Position tab", "ToolBarE", 1,
       [&] {
         Answer(12);
         click(widget("PositionA"));
       }},
      {"Set Cabinet In Room on the Position tab", "ToolBarE", 3, [&] { click(widget("SetCabinet")); }},
      {"the Room tab clicked", "ToolBarC", 2,
       [&] {
         QTabWidget* pages = Form->PageControl();
         const int room = pages->indexOf(pages->findChild<QWidget*>(QStringLiteral("ToolBarD")));
         QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(room).center());
       }},
      {"File > Open Project File", "ToolBarC", 3,
       [&] {
         Files.Answers.push_back(Dir / "Projects" / "Untitled.kpJ");
         TryMenu(Form->SessionAction("OpenJobFile"));
       }},
      {"the third cabinet picked in the project's list", "ToolBarC", 1,
       [&] {
         auto* list = Form->findChild<QComboBox*>("CabinetList");
         click(list);
         QTest::keyClick(list, Qt::Key_End);
         QTest::keyClick(list, Qt::Key_Return);
       }},
      {"File > Save Cabinet File As...", "ToolBarC", 3,
       [&] {
         Files.Answers.push_back(Dir / "Cabinets" / "Mine.k3D");
         TryMenu(Form->SessionAction("SaveFile"));
       }},
      {"File > Save Project File As...", "ToolBarC", 1,
       [&] {
         Files.Answers.push_back(Dir / "Projects" / "Mine.kpJ");
         TryMenu(Form->SessionAction("SaveJobAs"));
       }},
      {"File > Exit", "ToolBarC", 2, [&] { TryMenu(Form->SessionAction("ExitProgram")); }},
  };
  for (const TCommand& c : commands) {
    SCOPED_TRACE(std::string(c.what) + ", given while the job shows A" + std::to_string(c.cabinet));
    ASSERT_NO_FATAL_FAILURE(ClickTab(c.page));
    std::size_t boxesBefore = 0;
    const std::vector<std::string> lengthWindows = Input.Captions, fileWindows = Files.Titles;
    ASSERT_NO_FATAL_FAILURE(PrintJobDoingWhile(c.cabinet, [&] {
      boxesBefore = Boxes.Shown.size();
      c.give();
      ASSERT_TRUE(WaitPastPostedEvents());
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu or list opened";
      EXPECT_EQ(Boxes.Shown.size(), boxesBefore) << "a box came: " << Boxes.Shown.back().Message;
      EXPECT_EQ(Input.Captions, lengthWindows) << "a length window opened";
      EXPECT_EQ(Files.Titles, fileWindows) << "a file window opened";
    }, keptOut));
    EXPECT_EQ(Boxes.Shown.size(), boxesBefore) << "a box came after the job: " << Boxes.Shown.back().Message;
    ASSERT_TRUE(Form->isVisible()) << "the window closed";
    ASSERT_NO_FATAL_FAILURE(ExpectTheJobAsPrinted(untouched, roomsOpen ? "Cabinet Size: 31" : "Cabinet Size: 30"));
    EXPECT_TRUE(ReadWholeFile(Dir / "Projects" / "Untitled.kpJ") == project) << "the project file changed";
    EXPECT_TRUE(cabinetFiles() == cabinets) << "a cabinet file changed";
    EXPECT_TRUE(filesIn("Projects") == projects) << "a file of the projects folder changed or came";
    EXPECT_TRUE(RecordBytes(Form->CabForm().Rooms()) == rooms) << "the rooms changed";
    EXPECT_EQ(Form->PageControl()->currentWidget()->objectName().toStdString(), c.page);
    EXPECT_EQ(island->text().toStdString(), islandCaption);
    EXPECT_EQ(positionA->text().toStdString(), distance) << "the distance the next cabinet is set at changed";
    EXPECT_TRUE(std::memcmp(&Form->Session().Cabinet(), &person, sizeof person) == 0)
        << "the person's cabinet changed";
    EXPECT_EQ(Drawn("StatusBar3", 1), "Cab2.k3D");
    EXPECT_EQ(Drawn("StatusBar1", 0), units.LengthText(31));
    Input.Steps.clear();
    Boxes.Answers.clear();
    Files.Answers.clear();
  }
}

TEST_F(KeptEditWindow, CommandsGivenDuringAJobPrintWaitAndChangeNothing) {
  GiveEachCommandDuringAJobPrint(false);
}

// The same table with the three cabinets standing in the project's room,
// A2 as an island turned 45 degrees: Rotate, Island, a typed distance and
// Set Cabinet In Room would each turn, move or set A2 in the room. With the
// rooms open A2's new width goes into the project at once, so here the
// person's A2 is saved, 31 wide, and no edit is kept out.
TEST_F(KeptEditWindow, WithTheRoomsOpenCommandsGivenDuringAJobPrintWaitAndChangeNothing) {
  GiveEachCommandDuringAJobPrint(true);
}

// While a job print runs, its words and a Stop button stand above the
// pages: "Printing the job "Untitled.kpJ": cabinet 2 of 3." as the job shows
// the middle cabinet. Stop pressed there ends the job: the first cabinet's
// page is printed and no other, the words go, and the window takes commands
// again (the Room tab opens).
TEST_F(KeptEditWindow, TheJobPrintSaysHowFarItIsAndStopEndsIt) {
  ASSERT_NO_FATAL_FAILURE(AddThreeAndPickA2());
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarC"));
  Form->Cut1().Printer = &Printer;
  for (const char* name : {"JobPrintingA", "JobPrintingB"}) Form->SessionTimer(name)->setInterval(500);
  Boxes.Answers = {TBoxButton::Ok};  // paper
  ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), Form->SessionAction("AllCabinetsJobCutList")));
  auto* words = Form->findChild<QLabel*>("JobPrintProgress");
  auto* stop = Form->findChild<QPushButton*>("JobPrintStop");
  ASSERT_TRUE(words && stop);
  const QString second = QStringLiteral("Printing the job \"Untitled.kpJ\": cabinet 2 of 3.");
  ASSERT_TRUE(WaitUntil([&] {
    return words->isVisible() && words->text() == second &&
           Form->SessionTimer("JobPrintingB")->isActive();
  }));
  EXPECT_TRUE(test::DrawnWhole(*Form, *words, words->contentsRect(), second)) << "the words do not read whole";
  EXPECT_TRUE(test::DrawnWhole(*Form, *stop, stop->rect().adjusted(4, 2, -4, -2), QStringLiteral("Stop")))
      << "the button's word does not read whole";
  const std::size_t boxes = Boxes.Shown.size();
  QTest::mouseClick(stop, Qt::LeftButton, Qt::NoModifier, stop->rect().center());
  ASSERT_TRUE(WaitUntil([&] { return !Form->OutputMenus().PrintCommands().JobUnderWay(); }));
  Settle();
  EXPECT_FALSE(words->isVisible());
  EXPECT_EQ(Printer.All.size(), 1u) << "pages printed after the Stop";
  EXPECT_FALSE(Form->SessionTimer("JobPrintingA")->isActive() || Form->SessionTimer("JobPrintingB")->isActive());
  EXPECT_EQ(Boxes.Shown.size(), boxes) << Boxes.Shown.back().Message;
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarD"));
}

// A2 widened to 31 and kept out of a job print by No; the window closed
// while the job shows A1. The program first asks whether to stop the job:
// No keeps both the window and the job; asked again, Yes stops it, and then
// the question about the person's unsaved A2 comes as it comes without a
// job. Escape on it keeps the window, the edit still 31 wide.
TEST_F(KeptEditWindow, TheWindowClosedDuringAJobPrintAsksToStopItThenAboutTheEdit) {
  ASSERT_NO_FATAL_FAILURE(AddThreeAndPickA2());
  const TFraction& units = Form->Fraction1();
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarB"));
  QComboBox* dims = Form->Cabinet().DimsSort();
  Answer(31);
  byhand::Choose(dims, dims->findText(QStringLiteral("Cabinet Width")));
  Settle();
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarC"));
  const std::string stopQuestion = "A job print is under way. Stop it and close the program?";
  const std::string editQuestion =
      "This cabinet has not been saved, do you wish to save it into the project \"Untitled.kpJ\"?";
  TPrintCommands& job = Form->OutputMenus().PrintCommands();
  Form->Cut1().Printer = &Printer;
  for (const char* name : {"JobPrintingA", "JobPrintingB"}) Form->SessionTimer(name)->setInterval(500);
  Boxes.Answers = {TBoxButton::No, TBoxButton::Ok, TBoxButton::Ok};  // the edit kept out, the words, paper
  ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), Form->SessionAction("AllCabinetsJobCutList")));
  ASSERT_TRUE(WaitUntil([&] { return job.JobRunning && Form->SessionTimer("JobPrintingB")->isActive(); }));

  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::No};
  Form->close();
  ASSERT_TRUE(WaitPastPostedEvents());
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Message, stopQuestion);
  EXPECT_TRUE(Form->isVisible());
  EXPECT_TRUE(job.JobUnderWay()) << "No stopped the job";

  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::Yes, TBoxButton::None};
  Form->close();
  ASSERT_TRUE(WaitPastPostedEvents());
  std::vector<std::string> asked;
  for (const auto& b : Boxes.Shown) asked.push_back(b.Message);
  EXPECT_EQ(asked, (std::vector<std::string>{stopQuestion, editQuestion}));
  EXPECT_TRUE(Form->isVisible());
  EXPECT_FALSE(job.JobUnderWay());
  Settle();
  EXPECT_EQ(Drawn("StatusBar3", 1), "Cab2.k3D");
  EXPECT_EQ(Drawn("StatusBar1", 0), units.LengthText(31));
}

// The Project page's customer fields shown, the first name's field clicked,
// then a job print. During the job the last name's field is clicked as the
// screen hands a click to the window, or the job's Stop pressed. After the
// job the keys typed go to the first name's field, where the person left
// the keyboard, and the last name's field stays as it was.
TEST_F(KeptEditWindow, KeysAfterAJobPrintGoWhereThePersonLeftThemBeforeIt) {
  ASSERT_NO_FATAL_FAILURE(AddThreeAndPickA2());
  ASSERT_NO_FATAL_FAILURE(Click("ShowCustomer"));
  auto* first = Form->findChild<QLineEdit*>("FirstName");
  auto* last = Form->findChild<QLineEdit*>("LastName");
  auto* stop = Form->findChild<QPushButton*>("JobPrintStop");
  ASSERT_TRUE(first && last && stop);
  ASSERT_TRUE(first->isVisible() && last->isVisible());
  QWindow* screen = Form->windowHandle();
  const auto clickAt = [&](QWidget* w) {
    QTest::mouseClick(screen, Qt::LeftButton, Qt::NoModifier, w->mapTo(Form.get(), w->rect().center()));
  };
  TPrintCommands& job = Form->OutputMenus().PrintCommands();
  Form->Cut1().Printer = &Printer;
  for (const char* name : {"JobPrintingA", "JobPrintingB"}) Form->SessionTimer(name)->setInterval(500);
  struct TDuringJob {
    const char* Name;
    bool Stop;  // else the last name's field is clicked
  };
  const char* typed[] = {"Ann", "Bo"};
  int round = 0;
  for (const TDuringJob during : {TDuringJob{"a click on another field", false}, TDuringJob{"Stop", true}}) {
    SCOPED_TRACE(during.Name);
    clickAt(first);
    Settle();
    ASSERT_EQ(Form->focusWidget(), first) << "the click gave the first name no focus";
    const QString lastBefore = last->text(), firstBefore = first->text();
    Boxes.Answers = {TBoxButton::Ok};  // paper
    ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), Form->SessionAction("AllCabinetsJobCutList")));
    ASSERT_TRUE(WaitUntil([&] { return job.JobRunning && Form->SessionTimer("JobPrintingB")->isActive(); }));
    ASSERT_TRUE(WaitUntil([&] { return stop->isVisible(); }));
    clickAt(during.Stop ? static_cast<QWidget*>(stop) : last);
    if (!during.Stop) {
      EXPECT_EQ(Form->focusWidget(), first) << "the click during the job moved the keyboard focus";
    }
    ASSERT_TRUE(WaitUntil([&] { return !job.JobUnderWay() && !Printer.InJob(); }));
    Settle();
    const QString keys = QString::fromLatin1(typed[round++]);
    for (const QChar k : keys) QTest::keyClick(screen, k.toLatin1());
    Settle();
    EXPECT_EQ(last->text(), lastBefore) << "the keys went to the field clicked during the job";
    EXPECT_TRUE(first->text().endsWith(keys)) << "the first name's field reads " << first->text().toStdString()
                                              << " after " << firstBefore.toStdString();
    EXPECT_TRUE(test::DrawnWhole(*Form, *first, first->rect(), first->text())) << "the typed name is not drawn";
  }
}

// The person's view turned with a Ctrl drag, then a job print: every
// picture of the job is the one the job printed before the person touched
// the view, for the job draws from a camera of its own. While the job shows
// A1 the view is dragged again and its zoom bar clicked: both wait, so the
// pictures stay those of the untouched job and after the job the person's
// view is where the person left it, turned and zoomed as before. After the
// job the drag turns the view.
TEST_F(KeptEditWindow, AViewDraggedDuringAJobPrintTurnsNoPicture) {
  ASSERT_NO_FATAL_FAILURE(AddThreeAndPickA2());
  ASSERT_NO_FATAL_FAILURE(PrintJobDoingWhileA1([] {}));
  const std::vector<TImage> untouched = Printer.All;
  TGLViewer* viewer = Form->GLSceneViewer1();
  auto* zoom = Form->findChild<QScrollBar*>("Zoom");
  ASSERT_TRUE(zoom && zoom->isVisible());
  const auto drag = [&] {
    const QPoint middle(viewer->width() / 2, viewer->height() / 2);
    QTest::mousePress(viewer, Qt::LeftButton, Qt::ControlModifier, middle);
    for (int step = 1; step <= 4; ++step)
      QTest::mouseEvent(QTest::MouseMove, viewer, Qt::NoButton, Qt::ControlModifier, middle + QPoint(30 * step, 10));
    QTest::mouseRelease(viewer, Qt::LeftButton, Qt::ControlModifier, middle + QPoint(120, 10));
  };
  const scene::TCamera& person = *Form->View3D().View.CabinetCamera;
  const scene::TVec3f opened = person.Position;
  drag();
  Settle();
  const scene::TVec3f turned = person.Position;
  ASSERT_NE(turned, opened) << "the view takes no drag";
  const float focal = person.FocalLength;
  const int zoomAt = zoom->value();
  ASSERT_NO_FATAL_FAILURE(PrintJobDoingWhileA1([&] {
    drag();
    QTest::mouseClick(zoom, Qt::LeftButton, Qt::NoModifier, QPoint(zoom->width() * 3 / 4, zoom->height() / 2));
  }));
  ASSERT_NO_FATAL_FAILURE(ExpectTheJobAsPrinted(untouched));
  EXPECT_EQ(person.Position, turned) << "the drag during the job turned the person's view";
  EXPECT_EQ(person.FocalLength, focal) << "the zoom during the job zoomed the person's view";
  EXPECT_EQ(zoom->value(), zoomAt);
  drag();
  EXPECT_NE(person.Position, turned) << "the view takes no drag after the job";
}

// A job print on paper of about a letter page's length, picked so that the
// first cabinet's list goes over onto a second page and its last row takes
// that page's last line: the list's closing rules would begin a page, and
// the page's end closes the list instead. The first cabinet's picture and
// lines are found by printing the same job first on paper long enough for
// each cabinet on one page, and the paper by printing those again.
TEST_F(ScreenShotWindow, AJobPrintWhoseRowsFillThePageLeavesNoPageOfOnlyARule) {
  ASSERT_TRUE(Open("trevona-jobrule"));
  TMainForm& form = *Form;
  ASSERT_TRUE(FillThreeCabinets(form));
  for (const char* name : {"JobPrintingA", "JobPrintingB"}) form.SessionTimer(name)->setInterval(30);
  auto printJob = [&] {
    ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.SessionAction("AllCabinetsJobCutList")));
    ASSERT_TRUE(WaitUntil([&] { return form.OutputMenus().PrintCommands().JobRunning; }));
    ASSERT_TRUE(WaitUntil(
        [&] {
          std::size_t pictures = 0;
          for (const auto& doc : Printer.Documents) pictures += doc.Pictures.size();
          return !form.OutputMenus().PrintCommands().JobRunning && pictures == 3 && !Printer.InJob();
        },
        120000));
    ExpectNothingMoreOfTheJob(form);
  };
  auto wordsOf = [](const std::vector<TRecordingPrinter::TDocument>& docs) {
    std::vector<std::string> said;
    for (const auto& doc : docs)
      for (const auto& t : doc.Texts)
        if (test::HasWords(t.Text)) said.push_back(t.Text);
    return said;
  };
  Printer = TPicturePrinter(5100, 40000);
  printJob();
  if (HasFatalFailure()) return;
  ASSERT_EQ(Printer.Documents.size(), 3u) << "each cabinet on one long page";
  const std::vector<std::string> said = wordsOf(Printer.Documents);
  const TRecordingPrinter::TDocument first = Printer.Documents[0];
  ASSERT_EQ(first.Pictures.size(), 1u);
  ASSERT_FALSE(first.Texts.empty());
  ASSERT_FALSE(test::HasWords(first.Texts.back().Text)) << "the list ends with its closing rule";
  std::vector<std::string> lines;
  for (const auto& t : first.Texts) lines.push_back(t.Text);
  const std::string lastRow = wordsOf({first}).back();

  // The paper: where the first cabinet's last row ends a page after its
  // first, as the window's list settings print it.
  int height = 0;
  std::size_t lastRowPage = 0;
  const TImage view = *MakeSolidImage(first.Pictures[0].PictureWidth, first.Pictures[0].PictureHeight, 1, 2, 3);
  for (int h = 5000; h < 9000 && height == 0; ++h) {
    TRecordingPrinter paper(5100, h);
    TCut cabinet;
    cabinet.Printer = &paper;
    cabinet.FontPrint = form.Cut1().FontPrint;
    cabinet.LineGap = form.Cut1().LineGap;
    cabinet.PrintZoom = form.Cut1().PrintZoom;
    cabinet.PrintLeft = form.Cut1().PrintLeft;
    cabinet.TextLeft = form.Cut1().TextLeft;
    cabinet.Picture = view;
    cabinet.List = lines;
    cabinet.BeginPrint();
    cabinet.SetupPrint();
    cabinet.PrintPicture();
    cabinet.EndPrint();
    for (std::size_t d = 1; d < paper.Documents.size(); ++d)
      if (!paper.Documents[d].Texts.empty() && paper.Documents[d].Texts.back().Text == lastRow) {
        height = h;
        lastRowPage = d;
      }
  }
  ASSERT_GT(height, 0) << "no paper from 5000 to 9000 units long ends a page with the list's last row";

  Printer = TPicturePrinter(5100, height);
  printJob();
  if (HasFatalFailure()) return;
  for (std::size_t d = 0; d < Printer.Documents.size(); ++d)
    EXPECT_TRUE(test::PageSaysSomething(Printer.Documents[d]))
        << "page " << d + 1 << " of " << Printer.Documents.size() << " on paper " << height
        << " units long holds only:\n"
        << test::PageText(Printer.Documents[d]);
  EXPECT_EQ(wordsOf(Printer.Documents), said);
  // The first cabinet's last page ends with its last row, and the next page
  // is the next cabinet's.
  ASSERT_GT(Printer.Documents.size(), lastRowPage + 1);
  ASSERT_FALSE(Printer.Documents[lastRowPage].Texts.empty());
  EXPECT_EQ(Printer.Documents[lastRowPage].Texts.back().Text, lastRow);
  EXPECT_EQ(Printer.Documents[lastRowPage + 1].Pictures.size(), 1u)
      << "page " << lastRowPage + 2 << " holds:\n"
      << test::PageText(Printer.Documents[lastRowPage + 1]);
}

TEST_F(ScreenShotWindow, WithoutAPrinterAJobPrintIsOnePdfOfEveryPageInOrderNamedOnTheStatusBar) {
  ASSERT_TRUE(Open("trevona-jobpdf"));
  TMainForm& form = *Form;
  TNoQueues none;
  ASSERT_TRUE(ReadyJobPrint(none));

  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.SessionAction("AllCabinetsJobCutList")));
  ASSERT_TRUE(WaitUntil([&] { return form.OutputMenus().PrintCommands().JobRunning; }));
  ASSERT_TRUE(WaitUntil([&] { return !form.OutputMenus().PrintCommands().JobRunning && !form.Printer().Written().empty(); }));
  ExpectNothingMoreOfTheJob(form);
  ASSERT_EQ(form.Printer().Written().size(), 1u);
  EXPECT_EQ(form.Printer().LastError(), "");
  const fs::path pdf = form.Printer().Written()[0];
  EXPECT_EQ(pdf, Dir / "Prints" / "Print0001.pdf");
  // The words before it fit a file, not a printer.
  ASSERT_FALSE(Boxes.Shown.empty());
  EXPECT_EQ(Boxes.Shown[0].rfind("The printing is about to begin: the pages go into a PDF file in the \"Prints\" "
                                 "folder of the data folder.",
                                 0),
            0u)
      << Boxes.Shown[0];
  EXPECT_EQ(Boxes.Shown[0].find("paper"), std::string::npos) << Boxes.Shown[0];
  const QString printedTo = QString::fromStdString("Printed to " + pdf.string());
  EXPECT_EQ(test::ShownStatusMessage(form, printedTo).toStdString(), printedTo.toStdString());
  test::SaveScreen({&form}, TREVONA_TEST_OUTPUT, "job-print-to-file-window.png");
  const std::string info = test::RunCommand("pdfinfo '" + pdf.string() + "'").Output;
  EXPECT_NE(info.find("Title:           Job print - "), std::string::npos) << info;
  const int pages = std::atoi(info.c_str() + info.find("Pages:") + 6);

  // Each cabinet's picture heads its first page, and the cabinets follow
  // one another page by page.
  const std::vector<int> picturePages = PicturePages(pdf);
  const QString html = QString::fromStdString(test::RunCommand("pdftotext -bbox '" + pdf.string() + "' -").Output);
  static const QRegularExpression word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::map<std::string, int> firstPage;
  int page = 0;
  static const QRegularExpression paper(R"re(<page width="([\d.]+)" height="([\d.]+)")re");
  double left = 1e9, top = 1e9, right = 0, bottom = 0, width = 0, height = 0;
  for (const QString& l : html.split('\n')) {
    if (const auto p = paper.match(l); p.hasMatch()) {
      ++page;
      width = p.captured(1).toDouble();
      height = p.captured(2).toDouble();
    }
    const auto w = word.match(l);
    if (!w.hasMatch()) continue;
    left = std::min(left, w.captured(1).toDouble());
    top = std::min(top, w.captured(2).toDouble());
    right = std::max(right, w.captured(3).toDouble());
    bottom = std::max(bottom, w.captured(4).toDouble());
    firstPage.emplace(w.captured(5).toStdString(), page);
  }
  EXPECT_EQ(picturePages, (std::vector<int>{firstPage["Cab1.k3D"], firstPage["Cab2.k3D"], firstPage["Cab3.k3D"]}));
  EXPECT_LT(firstPage["Cab1.k3D"], firstPage["Cab2.k3D"]);
  EXPECT_LT(firstPage["Cab2.k3D"], firstPage["Cab3.k3D"]);
  EXPECT_EQ(page, pages);
  // Nothing within a quarter inch of the page's edges (the paper of the
  // system's locale).
  ASSERT_GT(width, 0);
  EXPECT_GE(left, 18 - 0.01);
  EXPECT_GE(top, 18 - 0.01);
  EXPECT_LE(right, width - 18 + 0.01);
  EXPECT_LE(bottom, height - 18 + 0.01);
  test::RunCommand("pdftoppm -r 50 -f 1 -l 1 -png '" + pdf.string() + "' '" + std::string(TREVONA_TEST_OUTPUT) +
                   "/job-print-page'");
}

// Without a printer, a job print of three cabinets stopped with its Stop
// button while it shows the third: the PDF holds the first two cabinets'
// pages and no more, is titled as a job stopped after the second cabinet,
// and the status bar says so before where it went.
TEST_F(ScreenShotWindow, AJobPrintStoppedPartWayIsToldAndTitledAsStopped) {
  ASSERT_TRUE(Open("trevona-jobstop"));
  TMainForm& form = *Form;
  TNoQueues none;
  ASSERT_TRUE(StopAJobPrintAtCabinet(none, 2));
  ExpectNothingMoreOfTheJob(form);
  ASSERT_EQ(form.Printer().Written().size(), 1u);
  const fs::path pdf = form.Printer().Written()[0];
  const QString told = QString::fromStdString("Job print stopped after cabinet 2 of 3. Printed to " + pdf.string());
  EXPECT_EQ(test::ShownStatusMessage(form, told).toStdString(), told.toStdString());
  const std::string info = test::RunCommand("pdfinfo '" + pdf.string() + "'").Output;
  EXPECT_NE(info.find("Title:           Job print - Untitled.kpJ - stopped after cabinet 2 of 3\n"), std::string::npos)
      << info;
  const std::string text = test::RunCommand("pdftotext '" + pdf.string() + "' -").Output;
  EXPECT_NE(text.find("Cab1.k3D"), std::string::npos);
  EXPECT_NE(text.find("Cab2.k3D"), std::string::npos);
  EXPECT_EQ(text.find("Cab3.k3D"), std::string::npos) << "a page after the Stop";
  EXPECT_EQ(PicturePages(pdf).size(), 2u);
}

// Without a printer, a job print stopped with its Stop button while it
// shows its first cabinet, before that cabinet's page: no PDF is written,
// and the status bar says that it stopped before any cabinet.
TEST_F(ScreenShotWindow, AJobPrintStoppedBeforeItsFirstPageSaysSo) {
  ASSERT_TRUE(Open("trevona-jobstopfirst"));
  TMainForm& form = *Form;
  TNoQueues none;
  ASSERT_TRUE(StopAJobPrintAtCabinet(none, 0));
  ExpectNothingMoreOfTheJob(form);
  EXPECT_TRUE(form.Printer().Written().empty()) << form.Printer().Written().front();
  const QString told = QStringLiteral("Job print stopped before any cabinet.");
  EXPECT_EQ(test::ShownStatusMessage(form, told).toStdString(), told.toStdString());
}

// "Cabinets Only": each cabinet's picture on a page of its own, the cabinet
// as large as the page's printable area takes it (a quarter inch all
// round): across its whole width or down its whole height, whatever the
// screen's zoom (at which it stands small in the view). It is drawn that
// large, not a small drawing enlarged: its picture holds nearly as many
// dots across as the view has, so its figures print as sharp as the view
// shows them.
TEST_F(ScreenShotWindow, AJobOfPicturesOnlyDrawsEachCabinetAcrossItsPage) {
  ASSERT_TRUE(Open("trevona-jobviews"));
  TMainForm& form = *Form;
  TNoQueues none;
  ASSERT_TRUE(ReadyJobPrint(none));
  const TGLViewer& viewer = *form.GLSceneViewer1();
  const QSize view = viewer.size() * viewer.devicePixelRatioF();
  const float zoom = viewer.Camera()->FocalLength;
  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.SessionAction("CabinetViewsOnly")));
  ASSERT_TRUE(WaitUntil([&] { return form.OutputMenus().PrintCommands().JobRunning; }));
  ASSERT_TRUE(WaitUntil([&] { return !form.OutputMenus().PrintCommands().JobRunning && !form.Printer().Written().empty(); }));
  ExpectNothingMoreOfTheJob(form);
  EXPECT_EQ(viewer.Camera()->FocalLength, zoom);  // the view is back at its own zoom
  ASSERT_EQ(form.Printer().Written().size(), 1u);
  const fs::path pdf = form.Printer().Written()[0];
  EXPECT_EQ(PicturePages(pdf), (std::vector<int>{1, 2, 3}));

  // Where the cabinet's ink lies on each page (the paper of the system's
  // locale), at 30 dots per inch.
  const std::string info = test::RunCommand("pdfinfo '" + pdf.string() + "'").Output;
  double paperWidth = 0, paperHeight = 0;  // points
  ASSERT_EQ(std::sscanf(info.c_str() + info.find("Page size:"), "Page size: %lf x %lf", &paperWidth, &paperHeight), 2)
      << info;
  constexpr int kDpi = 30;
  const QRectF printable(0.25 * kDpi, 0.25 * kDpi, (paperWidth / 72 - 0.5) * kDpi, (paperHeight / 72 - 0.5) * kDpi);
  test::RunCommand("pdftoppm -r " + std::to_string(kDpi) + " -png '" + pdf.string() + "' '" + (Dir / "page").string() +
                   "'");
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const QImage picture(QString::fromStdString((Dir / ("page-" + std::to_string(page) + ".png")).string()));
    ASSERT_FALSE(picture.isNull());
    QRect ink;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (std::min({qRed(picture.pixel(x, y)), qGreen(picture.pixel(x, y)), qBlue(picture.pixel(x, y))}) < 235)
          ink |= QRect(x, y, 1, 1);
    EXPECT_TRUE(ink.width() >= 0.9 * printable.width() || ink.height() >= 0.9 * printable.height())
        << "the cabinet is drawn " << double(ink.width()) / kDpi << " x " << double(ink.height()) / kDpi
        << " in. on a printable " << printable.width() / kDpi << " x " << printable.height() / kDpi << " in.";
    EXPECT_TRUE(printable.adjusted(-1, -1, 1, 1).contains(QRectF(ink))) << "ink at " << ink.x() << "," << ink.y() << " " << ink.width() << " x " << ink.height() << " outside the printable area";
  }
  // page num type width height ...
  std::istringstream images(test::RunCommand("pdfimages -list '" + pdf.string() + "'").Output);
  std::string line;
  std::getline(images, line);
  std::getline(images, line);
  while (std::getline(images, line)) {
    std::istringstream fields(line);
    int page = 0, num = 0, width = 0, height = 0;
    std::string type;
    ASSERT_TRUE(fields >> page >> num >> type >> width >> height) << line;
    EXPECT_TRUE(width >= 0.8 * view.width() || height >= 0.8 * view.height())
        << "page " << page << ": the cabinet is " << width << " x " << height << " dots, in a view of " << view.width()
        << " x " << view.height();
  }
}

// A print queue that keeps a copy of each file handed to it.
class TKeepingQueue : public IPrintSystem {
 public:
  explicit TKeepingQueue(fs::path dir) : Dir_(std::move(dir)) {}
  TPrintQueues Queues() override { return {TPrintSystemState::Answered, {QStringLiteral("Shop")}, "Shop"}; }
  TQueuePage Page(const QString&) override { return {TPrintSystemState::Answered, PdfFileLayout(), 600}; }
  std::string Submit(const QString&, const fs::path& pdf, const std::string& title, const TSubmitOptions&) override {
    const fs::path copy = Dir_ / ("job" + std::to_string(Titles.size() + 1) + ".pdf");
    std::error_code ec;
    fs::copy_file(pdf, copy, ec);
    Titles.push_back(title);
    Files.push_back(copy);
    return ec ? "the test queue could not keep the file" : std::string();
  }
  std::vector<std::string> Titles;
  std::vector<fs::path> Files;

 private:
  fs::path Dir_;
};

TEST_F(ScreenShotWindow, OnAQueueAJobPrintIsOneJobOfEveryCabinetsPages) {
  ASSERT_TRUE(Open("trevona-jobqueue"));
  TMainForm& form = *Form;
  TKeepingQueue queue(Dir);
  ASSERT_TRUE(ReadyJobPrint(queue));

  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.SessionAction("AllCabinetsJobCutList")));
  ASSERT_TRUE(WaitUntil([&] { return !form.OutputMenus().PrintCommands().JobRunning && !queue.Titles.empty(); }));
  ExpectNothingMoreOfTheJob(form);
  ASSERT_EQ(queue.Titles.size(), 1u);
  EXPECT_EQ(queue.Titles[0].rfind("Job print - ", 0), 0u) << queue.Titles[0];
  // Paper is asked for where there is a printer.
  ASSERT_FALSE(Boxes.Shown.empty());
  EXPECT_EQ(Boxes.Shown[0].rfind("The printing is about to begin, please be sure there is paper in the printer.", 0),
            0u)
      << Boxes.Shown[0];
  EXPECT_EQ(form.Printer().LastError(), "");
  EXPECT_EQ(test::ShownStatusMessage(form, "Sent to the printer \"Shop\"").toStdString(), "Sent to the printer \"Shop\"");
  // Every cabinet's picture is in the one file, each on a page of its own.
  const std::vector<int> picturePages = PicturePages(queue.Files[0]);
  ASSERT_EQ(picturePages.size(), 3u);
  EXPECT_LT(picturePages[0], picturePages[1]);
  EXPECT_LT(picturePages[1], picturePages[2]);
  form.Printer().SetPrintSystem(nullptr);
}

// The part of a printed picture that is not the white print background.
QRect Drawn(const QImage& picture) {
  QRect box;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if ((picture.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) box |= QRect(x, y, 1, 1);
  return box;
}

// Started from a page that shows the room (Room, Position, Options), the
// job print draws each cabinet in the cabinet view, not the room, and the
// page it started from is back after it.
TEST_F(ScreenShotWindow, AJobPrintFromARoomPageShowsEachCabinetOnItsOwnPage) {
  ASSERT_TRUE(OpenForViewPrints("trevona-jobroom"));
  TMainForm& form = *Form;
  // The Setup page last, after the floor plan was made on the Room page:
  // the view still holds the plan there.
  for (const char* name : {"ToolBarD", "ToolBarE", "ToolBarG", "ToolBarA"}) {
    SCOPED_TRACE(name);
    const bool afterPlan = std::string(name) == "ToolBarA";
    if (afterPlan) {
      byhand::ShowPage(Pages, "ToolBarD");
      ASSERT_TRUE(WaitSettled());
      byhand::Press(Plan);
      ASSERT_TRUE(Plan->isChecked());
      ASSERT_TRUE(WaitSettled());
    }
    QWidget* start = Pages->findChild<QWidget*>(QString::fromLatin1(name));
    byhand::ShowPage(Pages, name);
    ASSERT_EQ(Pages->currentWidget(), start);
    ASSERT_TRUE(WaitSettled());
    TGLViewer& viewer = *form.GLSceneViewer1();
    const scene::TCamera* cameraBefore = viewer.Camera();
    const QColor backgroundBefore = viewer.Background();
    const bool planBefore = form.RoomScene().FloorPlan->Visible;
    if (afterPlan) {
      ASSERT_TRUE(planBefore);
      ASSERT_EQ(cameraBefore, form.View3D().View.RoomCamera);
    }
    const std::size_t printed = form.Printer().Written().size();
    ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.SessionAction("AllCabinetsJobCutList")));
    ASSERT_TRUE(WaitUntil([&] { return !form.OutputMenus().PrintCommands().JobRunning && form.Printer().Written().size() > printed; }));
    ASSERT_TRUE(WaitUntil([&] { return Pages->currentWidget() == start && Settled(); }));
    ASSERT_EQ(form.Printer().Written().size(), printed + 1);
    const fs::path pdf = form.Printer().Written().back();

    const fs::path out = Dir / (std::string("job-pictures-") + name);
    fs::create_directories(out);
    ASSERT_EQ(test::RunCommand("pdfimages -png '" + pdf.string() + "' '" + (out / "p").string() + "'").Status, 0)
        << "pdfimages (poppler-utils) is needed";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(out)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 3u);
    std::vector<QImage> pictures;
    for (const fs::path& f : files)
      pictures.push_back(QImage(QString::fromStdString(f.string())).convertToFormat(QImage::Format_RGB32));
    for (std::size_t i = 0; i < files.size(); ++i)
      test::RunCommand("cp '" + files[i].string() + "' '" + TREVONA_TEST_OUTPUT "/job-" + name + "-" +
                       std::to_string(i + 1) + ".png'");
    // Cabinets 18, 24 and 30 wide and all 34 1/2 high: each on the white of
    // the print look, each a different picture, the wider the cabinet the
    // wider what is drawn against its height.
    double lastAspect = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      SCOPED_TRACE(files[i].filename().string());
      const QImage& p = pictures[i];
      ASSERT_FALSE(p.isNull());
      for (QPoint corner : {QPoint(1, 1), QPoint(p.width() - 2, 1), QPoint(1, p.height() - 2),
                            QPoint(p.width() - 2, p.height() - 2)})
        EXPECT_EQ(p.pixel(corner) & 0xFFFFFF, 0xFFFFFFu) << corner.x() << "," << corner.y();
      const QRect drawn = Drawn(p);
      ASSERT_FALSE(drawn.isEmpty());
      EXPECT_LT(drawn.width(), p.width() * 9 / 10);  // one cabinet, not a room from wall to wall
      const double aspect = double(drawn.width()) / drawn.height();
      EXPECT_GT(aspect, lastAspect * 1.05) << drawn.width() << "x" << drawn.height();
      lastAspect = aspect;
      if (i > 0) {
        EXPECT_NE(p, pictures[i - 1]);
      }
    }
    // The view is left as it was before the job.
    EXPECT_EQ(viewer.Camera(), cameraBefore);
    EXPECT_EQ(viewer.Background(), backgroundBefore);
    EXPECT_EQ(form.RoomScene().FloorPlan->Visible, planBefore);
  }
  if (Plan->isChecked()) byhand::Press(Plan);
}

// One print command, one job: a print commanded while a job print is under
// way is refused in words, and the job's first page is its first cabinet.
TEST_F(ScreenShotWindow, APrintCommandedDuringAJobPrintIsNotAPageOfIt) {
  ASSERT_TRUE(Open("trevona-jobalone"));
  TMainForm& form = *Form;
  TNoQueues none;
  ASSERT_TRUE(ReadyJobPrint(none));
  form.Cut1().List = {"Row1 Side", "Row2 Bottom"};

  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.SessionAction("AllCabinetsJobCutList")));
  ASSERT_TRUE(WaitUntil([&] { return form.OutputMenus().PrintCommands().JobRunning; }));
  Boxes.Shown.clear();
  // The window waits for the job: the menu does not open, nothing is said.
  EXPECT_FALSE(TryMenuOf(form.menuBar(), form.SessionAction("PrintCutList")));
  EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown[0];
  ASSERT_TRUE(WaitUntil([&] { return !form.OutputMenus().PrintCommands().JobRunning && !form.Printer().Written().empty(); }));
  ExpectNothingMoreOfTheJob(form);
  ASSERT_EQ(form.Printer().Written().size(), 1u);
  const fs::path pdf = form.Printer().Written()[0];
  const std::vector<int> picturePages = PicturePages(pdf);
  ASSERT_EQ(picturePages.size(), 3u);
  EXPECT_EQ(picturePages[0], 1) << "a page before the first cabinet's";
  EXPECT_EQ(test::RunCommand("pdftotext -f 1 -l 1 '" + pdf.string() + "' -").Output.find("Row1 Side"),
            std::string::npos);
}

// "Screen View Only" names what the view holds: the cabinet, the room or
// its floor plan. "Cutlist Viewer/Screen View" names the list it prints
// as well: the project's rip list printed under the room is titled so.
TEST_F(ScreenShotWindow, AViewPrintIsTitledForWhatTheViewHolds) {
  ASSERT_TRUE(OpenForViewPrints("trevona-viewtitles"));
  TMainForm& form = *Form;
  auto* viewer = dynamic_cast<TQtReportViewer*>(form.Cut1().Viewer);
  ASSERT_NE(viewer, nullptr) << "the window's own viewer";
  int views = 0;
  viewer->OnShown = [&views](TCutListForm& list) {
    ++views;
    QTest::keyClick(&list, Qt::Key_Escape);
  };
  struct TCase {
    const char* page;
    bool plan;
    const char* command;
    const char* list;  // the Project page's button that makes the list first
    std::string title;
  };
  for (const TCase& c :
       {TCase{"ToolBarB", false, "CabinetViewOnly", nullptr, ""},
        TCase{"ToolBarD", false, "CabinetViewOnly", nullptr, "Room view - Kitchen - Untitled.kpJ"},
        TCase{"ToolBarD", true, "CabinetViewOnly", nullptr, "Floor plan - Kitchen - Untitled.kpJ"},
        TCase{"ToolBarD", false, "PrintViewCutList", "FullJobRipList",
              "Project rip list - Untitled.kpJ and Room view - Kitchen - Untitled.kpJ"}}) {
    SCOPED_TRACE(c.page + std::string(c.plan ? " plan, " : ", ") + c.command);
    if (c.list) {
      byhand::ShowPage(Pages, "ToolBarC");
      ASSERT_TRUE(WaitSettled());
      const int shown = views;
      byhand::Press(form.findChild<QToolButton*>(QString::fromLatin1(c.list)));
      ASSERT_TRUE(WaitUntil([&] { return views > shown; })) << "the list was not shown";
    }
    byhand::ShowPage(Pages, c.page);
    ASSERT_TRUE(WaitSettled());
    if (Plan->isChecked() != c.plan) {
      byhand::Press(Plan);
      ASSERT_TRUE(WaitSettled());
    }
    const std::size_t printed = form.Printer().Written().size();
    const std::string title = c.title.empty() ? "Cabinet view - " + form.Cut1().FileName : c.title;
    ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.SessionAction(c.command)));
    ASSERT_TRUE(WaitUntil([&] { return form.Printer().Written().size() > printed; }));
    const fs::path pdf = form.Printer().Written().back();
    const std::string info = test::RunCommand("pdfinfo '" + pdf.string() + "'").Output;
    EXPECT_NE(info.find("Title:           " + title + "\n"), std::string::npos) << info;
    test::RunCommand("pdftoppm -r 40 -png -singlefile '" + pdf.string() + "' '" + TREVONA_TEST_OUTPUT +
                     "/view-print-" + (c.plan ? "plan" : c.page) + (c.list ? "-with-list" : "") + "'");
  }
  if (Plan->isChecked()) byhand::Press(Plan);
  viewer->OnShown = nullptr;
}

}  // namespace
}  // namespace trevona
