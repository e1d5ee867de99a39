#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cnc/DXF.h"
#include "cabinet/CabinetSession.h"
#include "cabinet/WoodForm.h"
#include "dialogs/qt/FileForms.h"
#include "platform/qt/GLViewer.h"
#include "projects/ProjectRecord.h"
#include "skin/qt/ShadeLists.h"
#include "ui/CabinetPage.h"
#include "ui/MainForm.h"
#include "ui/SetupPage.h"
#include "ui/UnitMenu.h"
#include "DataWindow.h"
#include "RealBoxes.h"
#include "support/ByHand.h"
#include "support/ScreenShot.h"
#include "support/StatusMessage.h"
#include "support/WaitUntil.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;

// A copy of the default data folder as the current directory, with every
// box, length input and file dialog answered from a script.
class StartupWindow : public DataWindow {
 protected:
  StartupWindow() : DataWindow("trevona_startup_window_") {}
  // Runs the event loop until no timer of the window is armed.
  static void Settle(TMainForm& form) {
    auto armed = [&] {
      for (const char* t : {"OpenCabinetClock", "LibraryLoadClock", "RenderMessageWaitClock", "ReEnableGL"})
        if (form.SessionTimer(t)->isActive()) return true;
      return false;
    };
    ASSERT_TRUE(test::WaitUntil([&] { return !armed(); }));
  }
  static std::string Panel(TMainForm& form, const char* bar, int p) {
    return form.StatusPanel(bar, p)->text().toStdString();
  }
};

TEST_F(StartupWindow, StartsEditsSavesOpensAndKeepsTheUnitMode) {
  {
    TMainForm form;
    Script();
    form.show();
    ASSERT_TRUE(form.StartUp());
    EXPECT_TRUE(Boxes.Shown.empty());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Trevona 3D 1.0 Studio 3D CNC"));
    EXPECT_EQ(form.SessionAction("About")->text(), QStringLiteral("About Trevona 3D 1.0 Studio 3D CNC"));
    ASSERT_TRUE(fs::exists(Data / "Cabinets" / "Untitled.k3D"));
    auto inf = ReadTextList(Data / "Cabinets" / "Cabinets.inf");
    ASSERT_TRUE(inf);
    // The template's cabinet is listed without a note: nobody wrote one.
    EXPECT_EQ(*inf, (std::vector<std::string>{"", " 24 x 34 1/2 x 24"}));
    EXPECT_TRUE(fs::exists(Data / "Projects" / "Projects.inf"));
    EXPECT_EQ(form.Setup().LibraryListing()->count(), 1);
    EXPECT_EQ(form.Setup().LibraryListing()->currentText(), QStringLiteral("Untitled.k3D"));
    EXPECT_EQ(static_cast<TShadeComboBox*>(form.Setup().LibraryListing())->NoteOf(0), QString());
    EXPECT_EQ(form.Setup().LibraryListing()->toolTip(), QStringLiteral("Folder: Cabinets"));
    EXPECT_EQ(form.Setup().QuickSave()->toolTip(), QStringLiteral("Save To: Cabinets"));
    EXPECT_EQ(form.Cabinet().DimsSort()->currentText(), QStringLiteral("Cabinet Width"));
    EXPECT_EQ(form.Cabinet().DimsSort()->count(), 102);
    EXPECT_EQ(Panel(form, "StatusBar1", 1), "34 1/2");
    EXPECT_EQ(Panel(form, "StatusBar3", 1), "Untitled.k3D");
    EXPECT_EQ(Panel(form, "StatusBar2", 1), "2 Panel");
    EXPECT_EQ(Panel(form, "StatusBar2", 2), "Multi: Off");

    // The tabs and the two check lists in record order.
    QStringList tabs;
    for (int i = 0; i < form.PageControl()->count(); ++i) tabs << form.PageControl()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Setup", "Cabinet", "Project", "Room ", "Position", "Furnish", "Options"}));
    ASSERT_EQ(form.Cabinet().PartsList()->count(), 71);
    ASSERT_EQ(form.Cabinet().MillingList()->count(), 44);
    EXPECT_EQ(form.Cabinet().PartsList()->item(70)->text(), QStringLiteral("Toekick"));
    EXPECT_EQ(form.Cabinet().MillingList()->item(2)->text(), QStringLiteral("Corner 45"));
    const TCabinetRecord& cab = form.Session().Cabinet();
    for (int i = 0; i < 71; ++i)
      EXPECT_EQ(form.Cabinet().PartsList()->item(i)->checkState() == Qt::Checked, cab.Parts[i] != 0) << "Parts " << i;

    // A dimension edit: the answer is stored, the drawer depth follows the
    // cabinet depth, the model is rebuilt once.
    const int rebuilds = form.Session().RebuildCount;
    AnswerWhole(20);
    byhand::Choose(form.Cabinet().DimsSort(), form.Cabinet().DimsSort()->findText("Cabinet Depth"));
    EXPECT_DOUBLE_EQ(cab.dims[Dim::CabinetDepth], 20.0);
    EXPECT_DOUBLE_EQ(cab.dims[Dim::DrawerDepth], 17.0);
    EXPECT_EQ(form.Session().RebuildCount, rebuilds + 1);
    EXPECT_EQ(Panel(form, "StatusBar1", 2), "20 ");
    EXPECT_EQ(form.Session().CabinetSaved, 0);

    // Arrow keys only show; Enter asks for the shown name.
    QTest::keyClick(form.Cabinet().DimsSort(), Qt::Key_Down);
    EXPECT_EQ(form.Cabinet().DimsSort()->currentText(), QStringLiteral("Cabinet Height"));
    EXPECT_EQ(form.Session().RebuildCount, rebuilds + 1);
    AnswerWhole(30);
    QTest::keyClick(form.Cabinet().DimsSort(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(cab.dims[Dim::CabinetHeight], 30.0);
    EXPECT_EQ(form.Session().RebuildCount, rebuilds + 2);

    // Every start writes "Untitled.k3D" again, so a quick save of the
    // untitled cabinet asks for a name through "Save As".
    Files.Answers.push_back(Data / "Cabinets" / "Mine.k3D");
    byhand::Press(form.Setup().QuickSave());
    EXPECT_TRUE(Files.Answers.empty());
    TCabinetRecord saved{};
    ASSERT_TRUE(ReadCabinetFile(Data / "Cabinets" / "Mine.k3D", saved));
    EXPECT_DOUBLE_EQ(saved.dims[Dim::CabinetDepth], 20.0);
    ASSERT_TRUE(ReadCabinetFile(Data / "Cabinets" / "Untitled.k3D", saved));
    EXPECT_DOUBLE_EQ(saved.dims[Dim::CabinetDepth], 24.0);
    EXPECT_EQ(form.Session().CabinetSaved, 1);
    EXPECT_EQ(form.Setup().LibraryListing()->count(), 2);
    EXPECT_EQ(form.Setup().LibraryListing()->currentText(), QStringLiteral("Mine.k3D"));

    // A named cabinet's quick save keeps its own name and asks nothing.
    AnswerWhole(21);
    byhand::Choose(form.Cabinet().DimsSort(), form.Cabinet().DimsSort()->findText("Cabinet Depth"));
    byhand::Press(form.Setup().QuickSave());
    ASSERT_TRUE(ReadCabinetFile(Data / "Cabinets" / "Mine.k3D", saved));
    EXPECT_DOUBLE_EQ(saved.dims[Dim::CabinetDepth], 21.0);
    EXPECT_EQ(form.Setup().LibraryListing()->count(), 2);

    // Open the first file again through the deferred load.
    Files.Answers.push_back(Data / "Cabinets" / "Untitled.k3D");
    ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.SessionAction("OpenFile")));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Trevona 3D 1.0 Studio 3D CNC : Rendering...."));
    Settle(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Trevona 3D 1.0 Studio 3D CNC"));
    EXPECT_EQ(form.Session().CabinetName, "Untitled.k3D");
    EXPECT_EQ(form.Setup().LibraryListing()->currentText(), QStringLiteral("Untitled.k3D"));
    EXPECT_TRUE(form.GLSceneViewer1()->isEnabled());

    // The mail link goes to the desktop's mail handler.
    QUrl mailed;
    form.OpenUrl = [&](const QUrl& url) {
      mailed = url;
      return true;
    };
    ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.SessionAction("EmailSend")));
    EXPECT_EQ(mailed.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mailed.path(), QStringLiteral("support@trevona3d.example"));
    EXPECT_EQ(mailed.query(), QStringLiteral("Subject=Trevona 3D 1.0 Studio 3D CNC Help"));

    // Tab pages: the library comes back on the Setup tab when no project is
    // open; a project put on standby is selected again on the Project tab.
    form.Session().Controls.LibraryEnabled = false;
    form.Session().PendingProjectIndex = 0;
    byhand::ShowPage(form.PageControl(), 2);
    EXPECT_EQ(form.Session().PendingProjectIndex, -1);
    EXPECT_TRUE(form.SessionTimer("ProjectListChangeClock")->isActive());
    byhand::ShowPage(form.PageControl(), 0);
    EXPECT_TRUE(form.Setup().OpenFile2()->isEnabled());
    EXPECT_TRUE(form.Setup().LibraryListing()->isEnabled());
    byhand::ShowPage(form.PageControl(), 4);
    EXPECT_TRUE(form.SessionTimer("ToolBarEClock")->isActive());

    ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.Units().DecimalOn()));
    form.close();
  }
  TDesktopRecord desktop{};
  ASSERT_TRUE(ReadRecordFile(Data / "Desktop.inf", desktop));
  EXPECT_EQ(desktop.DecimalsOn, 1);

  // The next start reads the unit mode back.
  TMainForm next;
  Script();
  next.show();
  ASSERT_TRUE(next.StartUp());
  EXPECT_TRUE(next.Units().DecimalOn()->isChecked());
  EXPECT_FALSE(next.Units().FractionSelect()->isChecked());
  EXPECT_EQ(Panel(next, "StatusBar1", 1), "34.50");
}

TEST_F(StartupWindow, WithoutDesktopInfTheStartEndsAndWritesNothing) {
  fs::remove(Data / "Desktop.inf");
  {
    TMainForm form;
    Script();
    form.show();
    EXPECT_FALSE(form.StartUp());
    ASSERT_EQ(Boxes.StandardMessages.size(), 1u);
    EXPECT_EQ(Boxes.StandardMessages[0], kStartupPathMessage);
    form.close();
  }
  EXPECT_FALSE(fs::exists(Data / "Desktop.inf"));
  EXPECT_TRUE(fs::is_empty(Data / "Cabinets"));
  EXPECT_FALSE(fs::exists(Data / "Projects" / "Projects.inf"));
}

TEST_F(StartupWindow, ADamagedDataFolderIsReportedAndTheWindowRunsOn) {
  // Folders where files belong, and a grain name too long for a file name.
  for (const char* name : {"Desktop.inf", "CNCSettings.inf", "Wood/Oak.kbl"}) {
    fs::remove(Data / name);
    fs::create_directory(Data / name);
  }
  const std::string longGrain(300, 'G');
  auto grains = ReadTextList(Data / "Grains.inf");
  ASSERT_TRUE(grains);
  grains->push_back(longGrain);
  ASSERT_TRUE(WriteTextList(Data / "Grains.inf", *grains));

  TMainForm form;
  Script();
  Boxes.Answers.assign(10, TBoxButton::Ok);
  form.show();
  ASSERT_TRUE(form.StartUp());
  std::string shown;
  for (const auto& b : Boxes.Shown) shown += b.Message + "\n";
  for (const char* file : {"\"Desktop.inf\"", "\"CNCSettings.inf\"", "\"Oak.kbl\""})
    EXPECT_NE(shown.find(file), std::string::npos) << file << " in:\n" << shown;
  EXPECT_TRUE(fs::is_directory(Data / "Wood" / "Oak.kbl"));

  auto* grain = form.findChild<QComboBox*>(QStringLiteral("WoodTexture"));
  ASSERT_NE(grain, nullptr);
  const int last = grain->findText(QString::fromStdString(longGrain));
  ASSERT_GE(last, 0);
  byhand::Choose(grain, last);
  auto* clock = form.findChild<QTimer*>(QStringLiteral("ChangeGrainClock"));
  ASSERT_NE(clock, nullptr);
  EXPECT_TRUE(test::WaitUntil([clock] { return !clock->isActive(); }));
  EXPECT_EQ(form.WoodForm().CurrentWood, longGrain);
  EXPECT_TRUE(form.isVisible());
  // The new grain is an unsaved edit: closing asks, and No closes; the
  // display preferences then cannot be written over the folder.
  Boxes.Answers = {TBoxButton::No, TBoxButton::Ok};
  EXPECT_TRUE(form.close());
}

// Start-up files a copy cut short or a slip damaged, each said in its own
// box, as the box draws its words: a print zoom no command gives, a sheet
// length that is no number, and a grain list cut in the middle of its last
// name, which a damaged copy left with a noncharacter (U+FFFE) that the box
// shows as "?", never as an empty glyph box. The program starts with sound
// values, and the files stay as they were.
TEST_F(StartupWindow, DamagedStartUpFilesAreSaidInTheirBoxesAsDrawn) {
  TDesktopRecord desktop{};
  ASSERT_TRUE(ReadRecordFile(Data / "Desktop.inf", desktop));
  desktop.PrintZoom = -7;
  ASSERT_TRUE(WriteRecordFile(Data / "Desktop.inf", desktop));
  auto lengths = ReadTextList(Data / "Length.inf");
  ASSERT_TRUE(lengths && !lengths->empty());
  (*lengths)[0] = "nan";
  ASSERT_TRUE(WriteTextList(Data / "Length.inf", *lengths));
  auto grains = ReadTextList(Data / "Grains.inf");
  ASSERT_TRUE(grains && grains->size() > 2);
  ASSERT_EQ(grains->back(), "Zebrawood");
  grains->pop_back();
  std::string cut;
  for (const std::string& g : *grains) cut += g + "\r\n";
  cut += "Zebra\xef\xbf\xbe";
  ASSERT_TRUE(WriteFileAtomic(Data / "Grains.inf", cut));
  std::map<std::string, std::string> before;
  for (const char* file : {"Desktop.inf", "Length.inf", "Grains.inf"})
    before[file] = ReadWholeFile(Data / file).value_or("");

  TMainForm form;
  Script();
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps.assign(3, test::TBoxStep::Ok);
  std::vector<std::string> drawn;
  boxes.WhileOpen = [&] {
    auto* box = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    const QLabel& words = *box->MessageLabel();
    // The words in sight in the box, and ink drawn where they stand.
    ASSERT_TRUE(test::WaitUntil([&] {
      if (!test::InSight(*box, words, words.contentsRect())) return false;
      const auto [left, right] = test::InkAcross(test::DrawnPicture(*box, words, words.contentsRect()));
      return right > left;
    })) << words.text().toStdString();
    drawn.push_back(words.text().toStdString());
    test::SaveScreen({box}, TREVONA_TEST_OUTPUT, "startup_box_" + std::to_string(drawn.size()) + ".png");
  };
  form.show();
  ASSERT_TRUE(form.StartUp());
  EXPECT_TRUE(boxes.Steps.empty());
  EXPECT_EQ(drawn, (std::vector<std::string>{
                       "The file \"Desktop.inf\" holds values no command of the program gives: its print zoom is -7, "
                       "taken as 1 (1 to 10). The other display preferences are taken as they are.",
                       "The file \"Length.inf\" is damaged: line 1, \"nan\", holds no sheet length for \"Oak "
                       "ply-3/4\". Its sheet is taken as the default sheet, 48 x 96, until its length is changed on "
                       "the \"Size\" tab. The file is left as it is.",
                       "The file \"Grains.inf\" ends in the middle of a line: its last line, \"Zebra???\", names no "
                       "wood of the \"Wood\" folder. The file seems cut short, and the grains it named after that "
                       "line are not known; that line is not used, and the grains its other lines name are offered. "
                       "The file is left as it is."}));
  EXPECT_TRUE(form.isVisible());
  // What the person then works with: the grains the file names whole, in
  // the cabinet's and the room's lists.
  for (const char* list : {"WoodTexture", "FurnishWood", "DoorWay"}) {
    auto* combo = form.findChild<QComboBox*>(QString::fromUtf8(list));
    ASSERT_NE(combo, nullptr) << list;
    EXPECT_EQ(combo->count(), int(grains->size())) << list;
    EXPECT_EQ(combo->findText(QStringLiteral("Zebra"), Qt::MatchStartsWith), -1) << list;
  }
  for (const auto& [file, bytes] : before) EXPECT_EQ(ReadWholeFile(Data / file).value_or(""), bytes) << file;
  Boxes.Answers = {TBoxButton::No, TBoxButton::No, TBoxButton::Ok};
  form.close();
}

// Settings no router can use are told once at start and leave the values
// the program starts with.
TEST_F(StartupWindow, UnusableCncSettingsAreToldAtStart) {
  ASSERT_TRUE(WriteTextList(Data / "CNCSettings.inf", {"1e308", "99", "Nests"}));
  TMainForm form;
  Script();
  Boxes.Answers = {TBoxButton::Ok};
  form.show();
  ASSERT_TRUE(form.StartUp());
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Kind, TBoxKind::Warning);
  EXPECT_EQ(Boxes.Shown[0].Message.rfind("CNCSettings.inf holds no usable value for: router bit, kerf;", 0), 0u)
      << Boxes.Shown[0].Message;
  const TDXF defaults;
  EXPECT_EQ(form.DXF1().BitDiameter, defaults.BitDiameter);
  EXPECT_EQ(form.DXF1().Kerf, defaults.Kerf);
  EXPECT_EQ(form.DXF1().NestSavePath, "Nests");
  Boxes.Answers = {TBoxButton::No, TBoxButton::No, TBoxButton::Ok};
  form.close();
}

// The shop's name and address come from "Shop.inf" at start; a file that is
// not a shop record is told and leaves the shop blank.
TEST_F(StartupWindow, TheShopFileIsReadAtStart) {
  TShopRecord shop{};
  shop.First.Set("Hollins");
  shop.City.Set("Penryn");
  struct Case {
    bool whole;
    const char *first, *city;
    std::size_t boxes;
  };
  for (const Case& c : {Case{true, "Hollins", "Penryn", 0}, Case{false, "", "", 1}}) {
    ASSERT_TRUE(c.whole ? WriteRecordFile(Data / "Shop.inf", shop) : WriteTextList(Data / "Shop.inf", {"short"}));
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::Ok};
    TMainForm form;
    Script();
    form.show();
    ASSERT_TRUE(form.StartUp());
    ASSERT_EQ(Boxes.Shown.size(), c.boxes) << c.whole;
    if (c.boxes) {
      EXPECT_NE(Boxes.Shown[0].Message.find("Shop.inf"), std::string::npos) << Boxes.Shown[0].Message;
    }
    EXPECT_EQ(form.ShopRecord().First.Get(), c.first);
    EXPECT_EQ(form.ShopRecord().City.Get(), c.city);
    Boxes.Answers = {TBoxButton::No, TBoxButton::No, TBoxButton::Ok};
    form.close();
  }
}

TEST_F(StartupWindow, OpenTakesTheCabinetChosenInTheProgramsOwnForm) {
  TMainForm form;
  // Boxes and inputs from the script; the file dialogs stay the window's own.
  SetDefaultMessagePresenter(&Boxes);
  SetDefaultFractionWindow(&Input);
  form.show();
  ASSERT_TRUE(form.StartUp());
  // A second cabinet, saved through a scripted dialog.
  IFileDialogPresenter* own = SetDefaultFileDialogPresenter(&Files);
  Files.Answers.push_back(Data / "Cabinets" / "Galley.k3D");
  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.SessionAction("SaveFile")));
  ASSERT_EQ(form.Session().CabinetName, "Galley.k3D");
  SetDefaultFileDialogPresenter(own);

  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] {
    ADD_FAILURE() << "the open form was still up; closed by the watchdog";
    if (TFileForm* f = TFileDialogForms::Form(false)) f->done(0);
  });
  watchdog.start(5000);
  // The form is worked once the menu choice has opened it.
  QTimer chooser;
  chooser.setInterval(10);
  QObject::connect(&chooser, &QTimer::timeout, [&] {
    TFileForm* open = TFileDialogForms::Form(false);
    if (!open || !open->isVisible()) return;
    chooser.stop();
    EXPECT_EQ(open->windowTitle(), QStringLiteral("Open Cabinet File"));
    TShellListBox* list = open->ShellListBox1;
    EXPECT_EQ(list->Model.Directory(), (Data / "Cabinets").string());
    auto items = list->findItems(QStringLiteral("Untitled.k3D"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    ASSERT_TRUE(byhand::ClickRow(list, list->indexFromItem(items.front())));
    // The list takes the click once its own handling is done, in a deferred step.
    ASSERT_TRUE(test::WaitPastPostedEvents());
    byhand::Press(open->AcceptButton);
  });
  chooser.start();
  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.SessionAction("OpenFile")));
  Settle(form);
  EXPECT_EQ(form.Session().CabinetName, "Untitled.k3D");
  EXPECT_EQ(form.Setup().LibraryListing()->currentText(), QStringLiteral("Untitled.k3D"));
  EXPECT_TRUE(Boxes.Shown.empty());
  form.close();
}

// A data folder whose name is no UTF-8 text starts like any other: its
// path is taken as the system's bytes and never goes through text, nor does
// the file the label format command hands the desktop.
TEST_F(StartupWindow, ADataFolderNamedInBytesThatAreNoTextStarts) {
  const fs::path odd = Root / "d\xe9ta\xff";
  test::CopyDefaultData(odd);
  // The skin's tab pictures, all of one colour that nothing else shows.
  QImage magenta(16, 16, QImage::Format_RGB32);
  magenta.fill(QColor(255, 0, 255));
  QByteArray png;
  QBuffer buffer(&png);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && magenta.save(&buffer, "PNG"));
  int pictures = 0;
  for (const auto& e : fs::directory_iterator(odd)) {
    if (e.path().extension() != ".bpx") continue;
    ASSERT_TRUE(WriteFileAtomic(e.path(), std::string_view(png.constData(), std::size_t(png.size()))));
    ++pictures;
  }
  ASSERT_GT(pictures, 0);
  fs::current_path(odd);
  TMainForm form;
  Script();
  form.show();
  ASSERT_TRUE(form.StartUp());
  EXPECT_TRUE(Boxes.StandardMessages.empty());

  // The tabs of the page control show the pictures.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_TRUE(test::WaitPastPostedEvents());
  QTabBar* tabs = form.PageControl()->tabBar();
  const QRect tab(tabs->mapToGlobal(tabs->tabRect(0).topLeft()), tabs->tabRect(0).size());
  const QImage shown = QGuiApplication::primaryScreen()->grabWindow(0, tab.x(), tab.y(), tab.width(), tab.height()).toImage();
  ASSERT_FALSE(shown.isNull());
  if (const char* shots = std::getenv("TREVONA_SHOTS"))
    shown.save(QString::fromLocal8Bit(shots) + QStringLiteral("/data-folder-in-bytes-tab.png"));
  EXPECT_EQ(shown.pixelColor(3, 3).name().toStdString(), "#ff00ff");
  EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.front().Message;
  EXPECT_EQ(form.Session().DataFolder, odd);
  EXPECT_TRUE(fs::exists(odd / "Cabinets" / "Untitled.k3D"));
  EXPECT_TRUE(fs::exists(odd / "Projects" / "Projects.inf"));
  EXPECT_FALSE(fs::exists(Data / "Cabinets" / "Untitled.k3D"));

  std::vector<QUrl> opened;
  form.OpenUrl = [&](const QUrl& url) {
    opened.push_back(url);
    return false;
  };
  Boxes.Answers = {TBoxButton::Ok};
  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.SessionAction("EditLableFormat")));
  ASSERT_EQ(opened.size(), 1u);
  const std::string labels = (odd / "LableFormat.txt").native();
  EXPECT_EQ(opened[0].toEncoded().toStdString(),
            "file://" + QByteArray::fromStdString(labels).toPercentEncoding("/").toStdString());
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  // The box names the folder readably: each byte of no UTF-8 character a "?".
  std::string readable = labels;
  for (char& c : readable)
    if (c == '\xe9' || c == '\xff') c = '?';
  EXPECT_EQ(Boxes.Shown[0].Message,
            "No program could be started on this computer to open this file. Open it yourself:\r" + readable);
  form.close();
}

// What saves killed before their renames leave: the temporary files they
// made go at start and are never listed, those of a nest's save in its
// nest folder (DXF Nesting Export Path) too; a user's files stay, those
// named as the program names its temporaries among them, in any folder.
TEST_F(StartupWindow, LeftoversOfASaveGoAtStartAndAreNeverListed) {
  auto project = std::make_unique<TProjectRecord>();
  project->FirstName.Set("Ann");
  project->LastName.Set("Baker");
  ASSERT_TRUE(WriteProjectFile(Data / "Projects" / "Kitchen.kpJ", *project));
  const std::pair<const char*, int> leftovers[] = {
      {"Projects/Kitchen.kpJ", 918414}, {"Projects/Kitchen.krm", 12},      {"Projects/Projects.inf", 7},
      {"Cabinets/Untitled.k3D", 55},    {"Desktop.inf", 3},                {"Picture/ScreenShot.bmp", 9},
      {"DXFFolder/Oak-0.75/B-A1.dxf", 4321}, {"Prints/Cut List.pdf", 31}, {"Cabinets/Bath/Vanity.k3D", 8},
      {"Projects/2026/Kitchen.kpJ", 6},      {"Nests/Kitchen/Birch ply-0.75-1.dxf", 21},
      {"Nests/Kitchen/Reverse/Door-A1.dxf", 22}};
  const char* kept[] = {"Projects/Kitchen.kpJ.bak",         "Projects/notes.tmp",
                        "DXFFolder/Oak-0.75/notes.txt",     "DXFFolder/Oak-0.75/A-A1.dxf.tmp",
                        "Projects/2026/Budget.xlsx.tmp43",  "Cabinets/Bath/Oak ply-0.75-2.dxf.tmp1234",
                        "Prints/report.doc.tmp2",           "Projects/Kitchen.kpJ.tmp77",
                        "Nests/Kitchen/Plan-2023.dxf.tmp5"};
  for (const char* folder :
       {"DXFFolder/Oak-0.75", "Picture", "Prints", "Cabinets/Bath", "Projects/2026", "Nests/Kitchen/Reverse"})
    fs::create_directories(Data / folder);
  // Nests are saved into folders of "Nests".
  std::vector<std::string> settings = ReadTextList(Data / "CNCSettings.inf").value_or(std::vector<std::string>{});
  settings.resize(3);
  settings[2] = (Data / "Nests").string();
  ASSERT_TRUE(WriteTextList(Data / "CNCSettings.inf", settings));
  // Each made by a save that ends there, as a kill ends it.
  for (const auto& [file, number] : leftovers) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int n = number;
      SetTemporaryNumbers([n] { return static_cast<std::uint64_t>(n); });
      std::string tmp;
      const int fd = OpenTemporaryBeside((Data / file).string(), tmp);
      ::_exit(fd >= 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << file;
    ASSERT_TRUE(fs::exists(Data / (std::string(file) + ".tmp" + std::to_string(number)))) << file;
  }
  for (const char* f : kept) std::ofstream(Data / f) << "mine";
  TMainForm form;
  Script();
  form.show();
  ASSERT_TRUE(form.StartUp());
  EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.front().Message;
  for (const auto& [file, number] : leftovers)
    EXPECT_FALSE(fs::exists(Data / (std::string(file) + ".tmp" + std::to_string(number)))) << file;
  for (const char* f : kept) EXPECT_TRUE(fs::exists(Data / f)) << f;
  auto* projects = form.findChild<QComboBox*>(QStringLiteral("ProjectListing"));
  ASSERT_NE(projects, nullptr);
  QStringList listed;
  for (int i = 0; i < projects->count(); ++i) listed << projects->itemText(i);
  EXPECT_EQ(listed, QStringList{QStringLiteral("Kitchen.kpJ")});
  const auto index = ReadTextList(Data / "Projects" / "Projects.inf");
  ASSERT_TRUE(index);
  EXPECT_EQ(std::count(index->begin(), index->end(), "Ann Baker"), 1);
  form.close();
}

// Desktop.inf made read-only: closing says so once, leaves the file as it
// was, and the program still ends.
TEST_F(StartupWindow, AReadOnlyDesktopInfIsToldOnceAtCloseAndKept) {
  const fs::path desktop = Data / "Desktop.inf";
  ::chmod(desktop.c_str(), 0444);
  struct stat before {};
  ASSERT_EQ(::stat(desktop.c_str(), &before), 0);
  const auto bytes = ReadWholeFile(desktop);
  {
    TMainForm form;
    Script();
    form.show();
    ASSERT_TRUE(form.StartUp());
    ASSERT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.front().Message;
    Boxes.Answers = {TBoxButton::Ok};
    ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), form.findChild<QAction*>(QStringLiteral("ExitProgram"))));
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_NE(Boxes.Shown[0].Message.find("Cannot write the file \"Desktop.inf\""), std::string::npos)
        << Boxes.Shown[0].Message;
  }
  struct stat after {};
  ASSERT_EQ(::stat(desktop.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0444u);
  EXPECT_EQ(ReadWholeFile(desktop), bytes);
}

}  // namespace
}  // namespace trevona
