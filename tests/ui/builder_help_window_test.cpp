// The Builder menu and its timer, and the help viewer, in the started main
// window.
#include <QComboBox>
#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>
#include <QTabWidget>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "cabinet/PresetBuilder.h"
#include "ui/SetupPage.h"
#include "dialogs/qt/HelpForm.h"
#include "PagesWindow.h"
#include "RealBoxes.h"
#include "ui/BuilderMenu.h"
#include "ui/CabinetPage.h"
#include "ui/HelpMenu.h"
#include "skin/qt/WqStatusBar.h"
#include "view3d/View3D.h"

namespace trevona {
namespace {

// Keeps every box open for a while with the event loop running, as a person
// reading it would; records what was shown.
class SlowReader : public IMessagePresenter {
 public:
  int OpenMs = 120;
  std::vector<std::string> Shown;
  TBoxButton ShowBox(const TMessageBoxLayout& box) override {
    Shown.push_back(box.Message);
    QEventLoop loop;
    QTimer::singleShot(OpenMs, &loop, &QEventLoop::quit);
    loop.exec();
    return box.Buttons.empty() ? TBoxButton::Ok : box.Buttons.front().Button;
  }
  void ShowStandardMessage(const std::string& text) override { Shown.push_back(text); }
};

TEST_F(PagesWindow, EachPresetChosenFromTheMenuRunsOnTheTimerAndBuildsWhatItsCaptionNames) {
  SlowReader reader;
  SetDefaultMessagePresenter(&reader);
  QAction* message = Form->SessionAction("BuilderMessage");
  ASSERT_TRUE(message && message->isChecked());
  ASSERT_TRUE(ByMenu(message));
  EXPECT_FALSE(message->isChecked());
  EXPECT_FALSE(Form->PresetBuilder().BuilderMessage);

  QAction* fast = Form->SessionAction("SpeedFast");
  QAction* slow = Form->SessionAction("SpeedSlow");
  EXPECT_EQ(Form->BuilderMenu().Builder()->interval(), 1750);
  ASSERT_TRUE(ByMenu(fast));
  EXPECT_TRUE(fast->isChecked());
  EXPECT_FALSE(slow->isChecked());
  EXPECT_EQ(Form->BuilderMenu().Builder()->interval(), 750);
  ASSERT_TRUE(ByMenu(slow));
  EXPECT_TRUE(slow->isChecked());
  EXPECT_FALSE(fast->isChecked());
  EXPECT_EQ(Form->BuilderMenu().Builder()->interval(), 1750);

  // Ticks every 5 ms once a preset starts. Each preset, chosen from the
  // Builder menu whatever the last one left, builds what its caption names
  // ("2xDrawer", "3xPull", "2xDoorMPGlass") with no box but its last.
  auto named = [](const std::string& caption, const std::string& word) {
    const std::size_t at = caption.find("x" + word);
    return at == std::string::npos || at == 0 ? 0 : caption[at - 1] - '0';
  };
  for (const TPresetScript& script : PresetScripts()) {
    SCOPED_TRACE(script.Caption);
    reader.Shown.clear();
    Form->PresetBuilder().BuilderInterval = 5;
    ASSERT_TRUE(ByMenu(script.ActionName.c_str()));
    EXPECT_TRUE(Form->BuilderMenu().Builder()->isActive());
    ASSERT_TRUE(test::WaitUntil([&] { return !Form->BuilderMenu().Builder()->isActive() && !Form->PresetBuilder().Stepping(); }));
    EXPECT_EQ(Form->PresetBuilder().StepCount, script.FinalCount);
    EXPECT_EQ(reader.Shown, std::vector<std::string>{kBuilderFinishedText});
    int drawers = 0, pulls = 0, doors = 0;
    for (int i = 0; i < Cab().SectionCount; ++i) {
      const std::uint8_t* b = Cab().Block(i);
      drawers += b[SectionByte::LowerDrawers] - b[SectionByte::PullOuts] + b[SectionByte::UpperDrawers];
      pulls += b[SectionByte::PullOuts];
      doors += b[SectionByte::LowerDoors] + b[SectionByte::UpperDoors];
    }
    EXPECT_EQ(drawers, named(script.Caption, "Drawer"));
    EXPECT_EQ(pulls, named(script.Caption, "Pull"));
    EXPECT_EQ(doors, named(script.Caption, "Door"));
    EXPECT_FALSE(Form->BuilderMenu().Builder()->isActive());
  }
  // The lists show what the run left.
  EXPECT_EQ(Form->Cabinet().PartsList()->item(55)->checkState(), Qt::Unchecked);
  EXPECT_EQ(Form->PageControl()->currentWidget()->objectName(), QStringLiteral("ToolBarB"));
}

// With "Show Messages" on, a preset's questions open beside the cabinet the
// step built, at the main window's left + 50 and top + 140, and never past
// the screen's edge; the program's boxes after the run (here after a Quit)
// are centred on the screen as ever.
TEST_F(PagesWindow, APresetsQuestionsOpenBesideTheCabinetAndLaterBoxesAreCentred) {
  ASSERT_TRUE(Form->SessionAction("BuilderMessage")->isChecked());
  test::TRealBoxes boxes(&Boxes);
  std::vector<QRect> frames;  // where each box is on the screen as it is read
  boxes.WhileOpen = [&] { frames.push_back(QApplication::activeModalWidget()->frameGeometry()); };
  const QRect screen = Form->screen()->availableGeometry();
  const auto runUntilQuit = [&](const char* preset, std::size_t questions) {
    boxes.Shown.clear();
    frames.clear();
    boxes.Steps.assign(questions - 1, test::TBoxStep::Yes);  // Continue
    boxes.Steps.push_back(test::TBoxStep::No);  // Quit
    Form->PresetBuilder().BuilderInterval = 5;
    ASSERT_TRUE(ByMenu(preset));
    ASSERT_TRUE(test::WaitUntil([&] {
      return boxes.Steps.empty() && !Form->BuilderMenu().Builder()->isActive() && !Form->PresetBuilder().Stepping();
    }));
    ASSERT_EQ(boxes.Shown.size(), questions);
    ASSERT_EQ(frames.size(), questions);
  };

  runUntilQuit("BuildBase2Dr2Dw", 2);
  EXPECT_EQ(boxes.Shown[0], "Set cabinet size, at the dimensions. Cabinet is 48 x 36 x 24.");
  EXPECT_EQ(boxes.Shown[1], "Press the add partition button.");
  const QPoint beside = Form->frameGeometry().topLeft() + QPoint(50, 140);
  for (const QRect& frame : frames) EXPECT_EQ(frame.topLeft(), beside);

  // Help > About after the run: centred.
  boxes.Shown.clear();
  frames.clear();
  boxes.Steps = {test::TBoxStep::Ok};
  ASSERT_TRUE(ByMenu("About"));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_LE((frames[0].center() - screen.center()).manhattanLength(), 2)
      << frames[0].center().x() << "," << frames[0].center().y();

  // The main window near the screen's bottom-right corner: the question
  // moves in until the whole box is on the screen.
  Form->move(screen.right() - 120, screen.bottom() - 60);
  ASSERT_TRUE(test::WaitUntil([&] { return Form->frameGeometry().topLeft() == QPoint(screen.right() - 120, screen.bottom() - 60); }));
  runUntilQuit("BuildUpper2Dr", 1);
  EXPECT_TRUE(screen.contains(frames[0])) << frames[0].x() << "," << frames[0].y();
  EXPECT_EQ(frames[0].bottomRight(), screen.bottomRight());
}

// In millimetres a preset's question gives the cabinet's size as the screen
// shows it, in millimetres, and names the unit.
TEST_F(PagesWindow, APresetsQuestionGivesTheSizeInTheUnitModeShown) {
  ASSERT_TRUE(Form->SessionAction("BuilderMessage")->isChecked());
  ASSERT_TRUE(ByMenu("FractionSelect"));
  ASSERT_EQ(Form->Fraction1().UnitMode(), TUnitMode::Millimetres);
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {test::TBoxStep::No};  // Quit at the first question
  Form->PresetBuilder().BuilderInterval = 5;
  ASSERT_TRUE(ByMenu("BuildUpper2Dr"));
  ASSERT_TRUE(test::WaitUntil([&] {
    return boxes.Steps.empty() && !Form->BuilderMenu().Builder()->isActive() && !Form->PresetBuilder().Stepping();
  }));
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0], "Set cabinet size, at the dimensions. Cabinet is 914 x 914 x 305 mm.");
}

// A preset builds its cabinet without asking: the status bar then reads as
// it does when the same cabinet is opened from its file (its size, door
// panels, multi panels and the chosen dimension), whatever was open before.
TEST_F(PagesWindow, TheStatusBarAfterAPresetReadsAsTheSameCabinetOpenedFromItsFile) {
  TCabinetRecord vanity = Cab();
  vanity.dims[Dim::CabinetWidth] = 30.5;
  vanity.dims[Dim::CabinetHeight] = 34.5;
  vanity.dims[Dim::CabinetDepth] = 24;
  vanity.NumberPanels = 4;
  vanity.Parts[PartsItem::RaisedDoorMultiPanels] = 1;
  ASSERT_TRUE(ByMenu("BuilderMessage"));  // no box at each step
  // Each read-out as the bar paints it, all but the cabinet's name.
  auto shown = [&] {
    std::vector<std::string> texts;
    for (const char* name : {"StatusSettings", "StatusBar1", "StatusBar2", "StatusBar3"}) {
      auto* bar = Form->findChild<TWqStatusBar*>(QString::fromUtf8(name));
      for (int p = 0; p < bar->PanelCount(); ++p)
        if (std::string(name) != "StatusBar3" || p != 1)
          texts.push_back(std::string(name) + " " + bar->ShownText(p).toStdString());
    }
    return texts;
  };
  auto bar = [&] {
    std::vector<std::string> texts;
    for (int p = 0; p < 3; ++p) texts.push_back(Form->StatusPanel("StatusBar1", p)->text().toStdString());
    return texts;
  };
  const auto size = [&](double w, double h, double d) {
    return std::vector<std::string>{Form->Fraction1().LengthText(w), Form->Fraction1().LengthText(h),
                                    Form->Fraction1().LengthText(d)};
  };
  for (const char* preset : {"BuildUpper2Dr", "Build45Upper2DoorMPGlass"}) {
    SCOPED_TRACE(preset);
    OpenCabinetFile(vanity, "Vanity30.k3D");
    ASSERT_EQ(bar(), size(30.5, 34.5, 24));
    ASSERT_EQ(Form->findChild<TWqStatusBar*>(QStringLiteral("StatusBar2"))->ShownText(1), QStringLiteral("4 Panel"));
    Form->PresetBuilder().BuilderInterval = 5;
    Boxes.Answers.push_back(TBoxButton::Ok);  // "finished"
    ASSERT_TRUE(ByMenu(preset));
    ASSERT_TRUE(test::WaitUntil(
        [&] { return !Form->BuilderMenu().Builder()->isActive() && !Form->PresetBuilder().Stepping(); }));
    EXPECT_EQ(Boxes.Shown.back().Message, kBuilderFinishedText);
    ASSERT_EQ(Cab().dims[Dim::CabinetWidth], 36.0);
    EXPECT_EQ(bar(), size(36, 36, 12));
    EXPECT_EQ(Form->StatusPanel("StatusBar3", 1)->text().toStdString(), Form->Session().CabinetName);
    const std::vector<std::string> afterPreset = shown();
    Shot((std::string("status-after-") + preset).c_str());
    OpenCabinetFile(Cab(), "Built.k3D");
    EXPECT_EQ(afterPreset, shown());
  }
}

// After a preset the Setup page's library box names no library file: the
// cabinet in the editor is the preset's, saved nowhere yet.
TEST_F(PagesWindow, AfterAPresetTheLibraryNamesNoFile) {
  ASSERT_TRUE(ByMenu("BuilderMessage"));  // no box at each step
  OpenCabinetFile(Cab(), "Vanity30.k3D");
  QComboBox* library = Form->Setup().LibraryListing();
  byhand::ShowPage(Form->PageControl(), "ToolBarA");
  ASSERT_EQ(library->currentText(), QStringLiteral("Vanity30.k3D"));
  Form->PresetBuilder().BuilderInterval = 5;
  Boxes.Answers.push_back(TBoxButton::Ok);  // "finished"
  ASSERT_TRUE(ByMenu("BuildUpper2Dr"));
  ASSERT_TRUE(test::WaitUntil(
      [&] { return !Form->BuilderMenu().Builder()->isActive() && !Form->PresetBuilder().Stepping(); }));
  EXPECT_EQ(Boxes.Shown.back().Message, kBuilderFinishedText);
  byhand::ShowPage(Form->PageControl(), "ToolBarA");
  EXPECT_EQ(library->currentIndex(), -1);
  EXPECT_EQ(library->currentText(), QString());
  Shot("setup-after-preset");
}

TEST_F(PagesWindow, HelpShowsThePagesOfTheHelpFolderOnly) {
  namespace fs = std::filesystem;
  // The program's help folder with a contents page of our own: a link to
  // another page, links that lead out of the folder and a mail link. What
  // lies out of the folder is really there.
  const fs::path folder = Root / "help";
  fs::copy(TREVONA_SOURCE_DIR "/help", folder, fs::copy_options::recursive);
  ASSERT_TRUE(WriteTextList(Root / "outside.html", {"<html><body><p>Not help</p></body></html>"}));
  ASSERT_TRUE(WriteTextList(folder / "index.html",
                            {"<html><body><h1>Trevona 3D Help</h1>",
                             "<p><a href=\"tab-setup.html\">Setup tab</a></p>",
                             "<p><a href=\"../outside.html\">Next door</a></p>",
                             "<p><a href=\"../../../../../../../../../../etc/passwd\">Passwords</a></p>",
                             "<p><a href=\"mailto:support@trevona3d.example\">Write to us</a></p>",
                             "</body></html>"}));
  std::vector<QUrl> opened;
  Form->OpenUrl = [&](const QUrl& url) {
    opened.push_back(url);
    return true;
  };
  Form->Help().HelpFolder = folder;
  ASSERT_TRUE(ByMenu("HelpContents"));
  THelpForm* help = Form->Help().HelpForm();
  ASSERT_TRUE(help->isVisible());
  EXPECT_FALSE(help->isModal());
  EXPECT_EQ(help->CurrentPage().filename(), "index.html");

  QTextBrowser* browser = help->Browser();
  ASSERT_TRUE(byhand::ClickLink(browser, QStringLiteral("Setup tab")));
  EXPECT_EQ(help->CurrentPage().filename(), "tab-setup.html");
  auto* back = help->findChild<QPushButton*>(QStringLiteral("HelpBack"));
  ASSERT_TRUE(back->isEnabled());
  byhand::Press(back);
  EXPECT_EQ(help->CurrentPage().filename(), "index.html");
  // A link out of the folder finds no help page, and says which.
  for (auto [out, page] : {std::pair{"Next door", (Root / "outside.html").string()}, {"Passwords", "/etc/passwd"}}) {
    Boxes.Answers = {TBoxButton::Ok};
    ASSERT_TRUE(byhand::ClickLink(browser, QString::fromUtf8(out))) << out;
    EXPECT_EQ(LastMessage(), "The help page \"" + page + "\" cannot be found.") << out;
    EXPECT_EQ(help->CurrentPage().filename(), "index.html") << out;
    EXPECT_FALSE(browser->toPlainText().contains(QStringLiteral("Not help"))) << out;
    EXPECT_FALSE(browser->toPlainText().contains(QStringLiteral("root:"))) << out;
  }
  EXPECT_TRUE(opened.empty());
  ASSERT_TRUE(byhand::ClickLink(browser, QStringLiteral("Write to us")));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].scheme(), QStringLiteral("mailto"));

  // F1 on the Cabinet tab.
  byhand::ShowPage(Form->PageControl(), 1);
  Form->activateWindow();  // back from the help window to the main one
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  QTest::keyClick(Form.get(), Qt::Key_F1);
  EXPECT_EQ(help->CurrentPage().filename(), "tab-cabinet.html");
  ASSERT_TRUE(ByMenu("HelpIndex"));
  EXPECT_TRUE(help->Browser()->toPlainText().contains(QStringLiteral("build speed")));

  // Without the folder a request shows no page, says where the help was
  // looked for and how to get it back, in a "Please Stop!" box.
  help->hide();
  const fs::path gone = Root / "no-help-here";
  Form->Help().HelpFolder = gone;
  const std::size_t shown = Boxes.Shown.size();
  Boxes.Answers = {TBoxButton::Ok, TBoxButton::Ok, TBoxButton::Ok};
  const std::string where = " cannot be shown: the help folder \"" + gone.string() +
                            "\" is missing.\r\rThe program looks for its help in the folder \"help\" beside it. That "
                            "folder comes with the program's build, from the folder \"help\" of its sources: copy "
                            "that folder into \"" + Root.string() + "\" to put it back.";
  ASSERT_TRUE(ByMenu("HelpContents"));
  EXPECT_EQ(LastMessage(), "The help page \"index.html\"" + where);
  EXPECT_EQ(Boxes.Shown.back().Caption, "Please Stop!");
  QTest::keyClick(Form.get(), Qt::Key_F1);
  // F1 names the page the person is on.
  EXPECT_EQ(LastMessage(), "The help for the Cabinet tab" + where);
  ASSERT_TRUE(ByMenu("HelpIndex"));
  EXPECT_EQ(LastMessage(), "The help index" + where);
  EXPECT_EQ(Boxes.Shown.size(), shown + 3);
  EXPECT_FALSE(Form->Help().HelpForm()->isVisible());

  // A folder that is there but lacks the asked page still names the page.
  ASSERT_TRUE(fs::create_directory(gone));
  Boxes.Answers = {TBoxButton::Ok, TBoxButton::Ok};
  ASSERT_TRUE(ByMenu("HelpContents"));
  EXPECT_EQ(LastMessage(), "The help page \"index.html\" cannot be found.");
  QTest::keyClick(Form.get(), Qt::Key_F1);
  EXPECT_EQ(LastMessage(), "The help for the Cabinet tab cannot be found: \"contexts.txt\" names no page for it.");
}

// Escape closes the help window, as it closes the viewer and the nesting
// window, with the focus on the page or on one of its buttons; the next
// request opens it again.
TEST_F(PagesWindow, EscapeClosesTheHelpWindow) {
  Form->Help().HelpFolder = TREVONA_SOURCE_DIR "/help";
  for (const char* focus : {"HelpBrowser", "HelpContents"}) {
    SCOPED_TRACE(focus);
    ASSERT_TRUE(ByMenu("HelpContents"));
    THelpForm* help = Form->Help().HelpForm();
    ASSERT_TRUE(help->isVisible());
    ASSERT_TRUE(test::WaitUntil([help] { return help->isActiveWindow(); }));
    auto* target = help->findChild<QWidget*>(QString::fromLatin1(focus));
    ASSERT_NE(target, nullptr);
    QWidget* at = target == help->Browser() ? help->Browser()->viewport() : target;
    // Into the page below its last line, where no link is.
    const QPoint spot = at == target ? at->rect().center() : QPoint(4, at->height() - 4);
    QTest::mouseClick(at, Qt::LeftButton, Qt::NoModifier, spot);
    ASSERT_EQ(help->focusWidget(), target);
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
  }
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

}  // namespace
}  // namespace trevona

namespace trevona {
namespace {

// A preset's drawer steps press the view's own drawer button: down opens
// every drawer, up closes them again. The preset is chosen from the menu
// without its step boxes and runs on its timer; each tick is watched.
// About, and the commands that hand a link to the desktop, each show
// something: where the desktop has no program for the link, a box says what
// to open by hand.
TEST_F(PagesWindow, AboutAndLinksWithNoProgramToOpenThemSaySomething) {
  Boxes.Answers = {TBoxButton::Ok};
  ASSERT_TRUE(ByMenu("About"));
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Kind, TBoxKind::Information);
  EXPECT_EQ(LastMessage(), "Trevona 3D 1.0 Studio 3D CNC\rTechnical support: support@trevona3d.example");

  std::vector<QUrl> asked;
  bool canOpen = false;
  Form->OpenUrl = [&](const QUrl& url) {
    asked.push_back(url);
    return canOpen;
  };
  const std::string labels = (Form->Session().DataFolder / "LableFormat.txt").string();
  ASSERT_TRUE(std::filesystem::path(labels).is_absolute());
  struct Case {
    const char* action;
    std::string expected;
  };
  const Case cases[] = {
      {"EmailSend", "No mail program could be started on this computer.\rWrite to support@trevona3d.example\r"
                    "with the subject: Trevona 3D 1.0 Studio 3D CNC Help"},
      {"EditLableFormat", "No program could be started on this computer to open this file. Open it yourself:\r" + labels},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    const std::size_t shown = Boxes.Shown.size();
    Boxes.Answers = {TBoxButton::Ok};
    ASSERT_TRUE(ByMenu(c.action));
    ASSERT_EQ(Boxes.Shown.size(), shown + 1);
    EXPECT_EQ(LastMessage(), c.expected);
  }
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].toLocalFile().toStdString(), labels);

  // Where the desktop opens them, nothing more is said.
  canOpen = true;
  const std::size_t shown = Boxes.Shown.size();
  for (const Case& c : cases) ASSERT_TRUE(ByMenu(c.action));
  EXPECT_EQ(Boxes.Shown.size(), shown);
  EXPECT_EQ(asked.size(), 4u);
}

TEST_F(PagesWindow, PresetDrawerStepsOpenAndCloseTheDrawers) {
  ASSERT_TRUE(ByMenu("BuilderMessage"));
  ASSERT_FALSE(Form->PresetBuilder().BuilderMessage);
  Form->PresetBuilder().BuilderInterval = 5;
  struct Tick {
    int step;
    bool down, animating;
  };
  std::vector<Tick> ticks;
  QTimer* drawers = Form->ViewCommands().ViewTimer("DrawerTimer");
  ASSERT_NE(drawers, nullptr);
  // Connected after the builder's own handler, so it sees each step's end.
  QObject::connect(Form->BuilderMenu().Builder(), &QTimer::timeout, Form.get(), [&] {
    ticks.push_back({Form->PresetBuilder().StepCount, Form->View3D().DrawerOpenDown, drawers->isActive()});
  });
  Boxes.Answers = {TBoxButton::Ok};  // the box that says the cabinet is built
  ASSERT_TRUE(ByMenu("Upper2Dr3Po2DwMPGlass"));
  ASSERT_TRUE(test::WaitUntil([&] { return !Form->BuilderMenu().Builder()->isActive() && !Form->PresetBuilder().Stepping(); }));
  ASSERT_FALSE(Form->BuilderMenu().Builder()->isActive());
  // Step 46 presses the button down and clicks it.
  const auto opened = std::find_if(ticks.begin(), ticks.end(), [](const Tick& t) { return t.step == 47; });
  ASSERT_NE(opened, ticks.end());
  EXPECT_TRUE(opened->down);
  EXPECT_TRUE(opened->animating);
  // Step 48 raises it and clicks it again.
  EXPECT_FALSE(Form->View3D().DrawerOpenDown);
}

}  // namespace
}  // namespace trevona
