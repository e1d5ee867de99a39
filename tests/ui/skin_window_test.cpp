// The skin on the started main window: choosing a scheme recolours the
// window, the next and previous skin buttons, the scheme kept across a
// restart, the designer's bars writing into the scheme, and the zoom bar in
// use while the designer or an open form leaves the view without input.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QLineEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "PagesWindow.h"
#include "support/StatusMessage.h"
#include "skin/SkinScheme.h"
#include "dialogs/qt/FileForms.h"
#include "skin/qt/GradForm.h"
#include "skin/qt/ShadeLists.h"
#include "skin/qt/XiWidgets.h"
#include "platform/qt/GLViewer.h"
#include "projects/ProjectSession.h"
#include "ui/CabinetPage.h"
#include "ui/SetupPage.h"
#include "ui/SkinControls.h"

namespace trevona {
namespace {

using SkinWindow = PagesWindow;

// A command of the designer's own menus, chosen by mouse as a person does.
bool ChooseInDesigner(TGradientForm& designer, const char* name) {
  auto* menus = designer.findChild<QMenuBar*>(QStringLiteral("ActionMainMenuBar1"));
  return byhand::ChooseMenu(menus, designer.findChild<QAction*>(QString::fromLatin1(name)));
}

// Once the file form of the kind asked for stands as the modal window,
// `act` is done on it, once, as a person meets it.
void WhenFileFormStands(bool save, std::function<void(TFileForm&)> act) {
  auto* watch = new QTimer;
  watch->setInterval(10);
  QObject::connect(watch, &QTimer::timeout, [watch, save, act = std::move(act)] {
    TFileForm* form = TFileDialogForms::Form(save);
    if (!form || !form->isVisible() || QApplication::activeModalWidget() != form) return;
    watch->stop();
    watch->deleteLater();
    act(*form);
  });
  watch->start();
}

TEST_F(SkinWindow, ChoosingASchemeColoursTheWindow) {
  TXiGradient& skin = Form->XiGradient1();
  ASSERT_GE(skin.SchemeMax, 4);
  EXPECT_EQ(skin.SchemeIndex, 0);  // the desktop record's scheme
  auto* panel = new TXiPanel(Form->PageControl()->widget(0));
  skin.ToolButtons = {"QuickSave"};
  auto* quick = static_cast<TXiGroupButton*>(Form->Setup().QuickSave());
  auto* open = static_cast<TXiGroupButton*>(Form->Setup().OpenFile2());
  const TButtonColours quickBefore = quick->Look().Colours;

  skin.SelectScheme(2);
  const TSchemeRecord& s = skin.SkinScheme;
  EXPECT_EQ(panel->Colours(), (TPanelColours{s.Face[0], s.Shade[0], s.Light[0], s.Dark[0]}));
  EXPECT_EQ(open->Look().Colours.Normal.Face, s.Face[1]);
  EXPECT_EQ(open->Look().Colours.Down.Light, s.Light[2]);
  EXPECT_EQ(open->Look().Colours.Over.Border, s.Border[4]);
  EXPECT_EQ(quick->Look().Colours, quickBefore);  // named in ToolButtons: left alone
  auto* label = Form->findChild<QLabel*>(QStringLiteral("Label11"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->palette().color(QPalette::WindowText), SkinQColor(s.Text[0]));
  EXPECT_EQ(Form->statusBar()->palette().color(QPalette::Window), SkinQColor(s.Border[0]));
  EXPECT_EQ(Form->GLSceneViewer1()->Background(), SkinQColor(s.Face[6]));
  EXPECT_EQ(Form->palette().color(QPalette::Window), SkinQColor(s.Face[0]));
  auto* parts = static_cast<TShadeCheckBox*>(Form->Cabinet().PartsList());
  EXPECT_EQ(parts->Gradient, &skin);
  EXPECT_EQ(skin.ColorListShade, s.Shade[7]);
  EXPECT_EQ(Form->XiDialog1().Gradient->Panel.Face, s.Face[0]);  // message boxes follow
  EXPECT_TRUE(Boxes.Shown.empty());
}

TEST_F(SkinWindow, NextAndPreviousSkinButtons) {
  TXiGradient& skin = Form->XiGradient1();
  const int last = skin.SchemeMax - 1;
  skin.SelectScheme(last - 2);
  byhand::Press(Form->Skin().DeskUp());
  EXPECT_EQ(skin.SchemeIndex, last - 1);
  EXPECT_FALSE(Form->Skin().DeskUp()->Down());
  byhand::Press(Form->Skin().DeskUp());  // to the last: stays down
  EXPECT_EQ(skin.SchemeIndex, last);
  EXPECT_TRUE(Form->Skin().DeskUp()->Down());
  const TSchemeRecord atLast = skin.SkinScheme;
  byhand::Press(Form->Skin().DeskUp());  // nothing further
  EXPECT_EQ(skin.SchemeIndex, last);
  EXPECT_EQ(std::memcmp(&atLast, &skin.SkinScheme, sizeof atLast), 0);

  skin.SelectScheme(2);
  EXPECT_FALSE(Form->Skin().DeskUp()->Down());  // the next change releases it
  byhand::Press(Form->Skin().DeskDown());
  EXPECT_EQ(skin.SchemeIndex, 1);
  EXPECT_FALSE(Form->Skin().DeskDown()->Down());
  byhand::Press(Form->Skin().DeskDown());
  EXPECT_EQ(skin.SchemeIndex, 0);
  EXPECT_TRUE(Form->Skin().DeskDown()->Down());
}

TEST_F(SkinWindow, TheChosenSchemeIsKeptForTheNextStart) {
  Form->XiGradient1().SelectScheme(3);
  Form->close();
  TDesktopRecord desktop{};
  ASSERT_TRUE(ReadRecordFile(Data / "Desktop.inf", desktop));
  EXPECT_EQ(desktop.SkinIndex, 3);
  EXPECT_EQ(Form->XiGradient1().SchemeOn, 3);
  Form.reset();

  TMainForm next;
  next.show();
  ASSERT_TRUE(next.StartUp());
  EXPECT_EQ(next.XiGradient1().SchemeIndex, 3);
  TSchemeRecord onDisk{};
  ASSERT_TRUE(ReadSchemeFile(Data / next.XiGradient1().SchemeNames[3], onDisk));
  EXPECT_EQ(next.XiGradient1().ColorFace, onDisk.Face[0]);

  // A stored index past the list (schemes removed since) is refused as
  // every bad value of the file is: a box names it, and the display
  // preferences start from their defaults, the first scheme among them.
  desktop.SkinIndex = 40;
  ASSERT_TRUE(WriteRecordFile(Data / "Desktop.inf", desktop));
  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::Ok};
  TMainForm third;
  Script();  // the new window put its own boxes in
  third.show();
  ASSERT_TRUE(third.StartUp());
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Message,
            "The file \"Desktop.inf\" is damaged: its skin index 40 names none of the " +
                std::to_string(next.XiGradient1().SchemeMax) +
                " skins (\".tbf\" files) of the data folder. The display preferences start from their defaults.");
  EXPECT_EQ(third.XiGradient1().SchemeIndex, 0);
  third.close();
  ASSERT_TRUE(ReadRecordFile(Data / "Desktop.inf", desktop));
  EXPECT_EQ(desktop.SkinIndex, 0);
}

TEST_F(SkinWindow, DesignerWritesTheBarsIntoTheScheme) {
  TXiGradient& skin = Form->XiGradient1();
  int opened = 0;
  Form->Skin().ShowSkinDesigner = [&](TGradientForm& f) {
    ++opened;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Custom Skin Colors"));
    EXPECT_EQ(f.size(), QSize(366, 368));
    EXPECT_EQ(f.AssignPT()->currentText(), QStringLiteral("Tool Bars"));
    EXPECT_FALSE(f.AssignPT()->isEditable());
    EXPECT_TRUE(f.Scheme()->isEnabled());
    for (int sheet = 0; sheet < 6; ++sheet) EXPECT_EQ(f.Brightness(sheet), 100);
    EXPECT_FALSE(Form->GLSceneViewer1()->isEnabled());  // the view takes no input meanwhile
    f.show();  // shown as its own exec would, so its lists open by mouse
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const auto press = [&](const char* name) { byhand::Press(f.findChild<QWidget*>(QString::fromLatin1(name))); };
    // Green and blue to 0, then red to 255: pure red.
    byhand::SlideTo(f.Bar(0, 1), 0);
    byhand::SlideTo(f.Bar(0, 2), 0);
    byhand::SlideTo(f.Bar(0, 0), 255);
    // The thumb reads where its value puts it: at 255 at the right end, at
    // 0 at the left. It is the smaller part of the groove, drawn apart from
    // the rest, which would otherwise pass for the thumb at the other end.
    for (const auto& [bar, right] : {std::pair{f.Bar(0, 0), true}, std::pair{f.Bar(0, 1), false}}) {
      SCOPED_TRACE(bar->value());
      const QStyleOptionSlider option = byhand::SliderOption(bar);
      const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
      const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
      EXPECT_EQ(thumb.center().x() > groove.center().x(), right);
      EXPECT_LT(thumb.width() * 2, groove.width())
          << "a thumb of " << thumb.width() << " px in a groove of " << groove.width() << " px";
      const QImage drawn = bar->grab().toImage();
      const int y = thumb.center().y();
      const int besideX = right ? groove.left() + 2 : groove.right() - 2;
      ASSERT_FALSE(thumb.contains(besideX, y));
      EXPECT_GE(std::abs(qGray(drawn.pixel(thumb.center())) - qGray(drawn.pixel(besideX, y))), 10);
    }
    EXPECT_EQ(skin.SkinScheme.Face[0], 0x0000FFu);
    EXPECT_EQ(f.ValueLabel(0, 0)->text(), QStringLiteral("255"));
    EXPECT_EQ(f.Swatch(0)->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(f.PanelMonitor()->Colours().Face, 0x0000FFu);

    // Brightness: nothing while a channel is at its end; at most 100 steps down.
    press("ColorBrightUp");
    EXPECT_EQ(skin.SkinScheme.Face[0], 0x0000FFu);
    EXPECT_EQ(f.Brightness(0), 100);
    for (int c = 0; c < 3; ++c) byhand::SlideTo(f.Bar(1, c), 200);
    for (int i = 0; i < 101; ++i) press("ColorShadeDown");
    EXPECT_EQ(f.Brightness(1), 0);
    EXPECT_EQ(skin.SkinScheme.Shade[0], MakeColour(100, 100, 100));

    // "Screen" shows the screen kind and locks the scheme list.
    byhand::Choose(f.AssignPT(), skScreen);
    EXPECT_EQ(f.AssignPT()->currentText(), QStringLiteral("Screen"));
    EXPECT_FALSE(f.Scheme()->isEnabled());
    EXPECT_EQ(f.Bar(0, 0)->value(), RedOf(skin.SkinScheme.Face[skScreen]));
    byhand::SlideTo(f.Bar(5, 2), 7);
    EXPECT_EQ(BlueOf(skin.SkinScheme.Border[skScreen]), 7);
    EXPECT_EQ(skin.SkinScheme.Face[0], 0x0000FFu);

    // Another scheme from the list loads at once and the bars follow; a
    // damaged one is refused and the list goes back.
    byhand::Choose(f.AssignPT(), 0);
    byhand::Choose(f.Scheme(), 2);
    TSchemeRecord third{};
    ASSERT_TRUE(ReadSchemeFile(Data / skin.SchemeNames[2], third));
    EXPECT_EQ(std::memcmp(&third, &skin.SkinScheme, sizeof third), 0);
    EXPECT_EQ(f.Bar(0, 1)->value(), GreenOf(third.Face[0]));
    ASSERT_TRUE(WriteFileAtomic(Data / skin.SchemeNames[3], std::string(100, '\0')));
    Boxes.Answers = {TBoxButton::Ok};
    byhand::Choose(f.Scheme(), 3);
    EXPECT_EQ(std::memcmp(&third, &skin.SkinScheme, sizeof third), 0);
    EXPECT_EQ(f.Scheme()->currentIndex(), 2);
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    Boxes.Shown.clear();
    byhand::SlideTo(f.Bar(0, 1), 0);
    byhand::SlideTo(f.Bar(0, 2), 0);
    byhand::SlideTo(f.Bar(0, 0), 255);

    // The second tab colour is kept in the scheme.
    byhand::Choose(f.TabColors(), 1);
    EXPECT_EQ(skin.SkinScheme.TabIndex, 1);
    EXPECT_TRUE(ChooseInDesigner(f, "Action1"));  // Files, Exit
    EXPECT_FALSE(f.isVisible());
  };
  QAction* custom = Form->findChild<QAction*>(QStringLiteral("CustomColors"));
  ASSERT_TRUE(custom);
  ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), custom));
  EXPECT_EQ(opened, 1);
  // Closing applies the edited scheme to the window.
  EXPECT_EQ(skin.ColorFace, 0x0000FFu);
  EXPECT_EQ(Form->palette().color(QPalette::Window), QColor(255, 0, 0));
  EXPECT_EQ(skin.TabBMP, "Blue.bpx");
  EXPECT_TRUE(Form->SessionTimer("ReEnableGL")->isActive());

  // The next opening starts on "Tool Bars" again.
  Form->Skin().ShowSkinDesigner = [&](TGradientForm& f) {
    EXPECT_EQ(f.Kind(), 0);
    EXPECT_TRUE(f.Scheme()->isEnabled());
    EXPECT_EQ(f.Bar(0, 0)->value(), 255);
  };
  byhand::Press(Form->findChild<QWidget*>("SkinDialog"));
  EXPECT_TRUE(Boxes.Shown.empty());

  // Once the designer has been open, a missing tab picture is reported, once
  // per apply, and the tabs keep the pictures they had.
  std::filesystem::remove(Data / "Blue.bpx");
  skin.ApplyScheme();
  ASSERT_EQ(Boxes.StandardMessages.size(), 1u);
  EXPECT_EQ(Boxes.StandardMessages[0], "This file is not at the path shown: " + (Data / "Blue.bpx").string());
}

// The designer and the cabinet and project open commands leave the view
// itself without mouse and keys until they are done; the zoom bar beside
// the view answers the mouse all the while.
TEST_F(SkinWindow, TheZoomBarAnswersWhileTheViewTakesNoInput) {
  QScrollBar* zoom = Form->findChild<QScrollBar*>(QStringLiteral("Zoom"));
  ASSERT_TRUE(zoom);
  TGLViewer* view = Form->GLSceneViewer1();
  const auto zoomIn = [&] {
    const QStyleOptionSlider option = byhand::SliderOption(zoom);
    const QRect arrow = zoom->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, zoom);
    const int before = zoom->value();
    QTest::mouseClick(zoom, Qt::LeftButton, Qt::NoModifier, arrow.center());
    return zoom->value() - before;
  };
  TCabinetRecord other = Cab();
  other.FileName.Set("Other.k3D");
  ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / "Other.k3D", other));
  Form->Skin().ShowSkinDesigner = [&](TGradientForm&) { EXPECT_FALSE(view->isEnabled()); };
  struct Case {
    const char* button;
    bool form;  // a file form is shown, answered with `chosen`
    std::optional<std::filesystem::path> chosen;
    const char* giveBack;  // the timer after which the view takes input again
  } cases[] = {
      {"SkinDialog", false, std::nullopt, "ReEnableGL"},
      {"OpenFile2", true, Data / "Cabinets" / "Other.k3D", "ReEnableGL"},
      {"OpenProject", true, std::nullopt, "OpenJobClock"},  // the form, then Cancel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(view->isEnabled());
    if (c.form) Files.Answers.push_back(c.chosen);
    const std::size_t asked = Boxes.Shown.size();
    Boxes.Answers.push_back(TBoxButton::No);  // unsaved changes: open anyway
    byhand::Press(Form->findChild<QWidget*>(QString::fromLatin1(c.button)));
    if (Boxes.Shown.size() == asked) Boxes.Answers.pop_back();
    QTimer* giveBack = Form->SessionTimer(c.giveBack);
    ASSERT_TRUE(giveBack->isActive()) << LastMessage();
    EXPECT_FALSE(view->isEnabled());
    EXPECT_EQ(zoomIn(), 1);
    RunOut(giveBack);
    RunOut(Form->SessionTimer("ReEnableGL"));
    EXPECT_TRUE(view->isEnabled());
  }
  EXPECT_TRUE(Files.Answers.empty());
  EXPECT_EQ(Form->Session().CabinetName, "Other.k3D");
}

// Each sheet's "Color:" swatch shows the sheet's colour, as the window
// draws it, from the moment the designer opens: no bar needs moving first.
TEST_F(SkinWindow, EachSheetsSwatchShowsItsColourWhenTheDesignerOpens) {
  TXiGradient& skin = Form->XiGradient1();
  int opened = 0;
  Form->Skin().ShowSkinDesigner = [&](TGradientForm& f) {
    ++opened;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto* sheets = f.findChild<QTabWidget*>(QStringLiteral("AdvPageControl1"));
    ASSERT_TRUE(sheets);
    int coloured = 0;
    for (int sheet = 0; sheet < sheets->count(); ++sheet) {
      SCOPED_TRACE(sheets->tabText(sheet).toStdString());
      byhand::ShowPage(sheets, sheet);
      ASSERT_EQ(sheets->currentIndex(), sheet);
      const QColor expected = SkinQColor(SchemeEntry(skin.SkinScheme, sheet, 0));
      EXPECT_EQ(expected, QColor(f.Bar(sheet, 0)->value(), f.Bar(sheet, 1)->value(), f.Bar(sheet, 2)->value()));
      QLineEdit* swatch = f.Swatch(sheet);
      const QImage drawn = swatch->grab().toImage();
      EXPECT_EQ(QColor(drawn.pixel(drawn.rect().center())).name().toStdString(), expected.name().toStdString());
      if (expected != QColor(Qt::white)) ++coloured;
    }
    EXPECT_GE(coloured, 3);  // the scheme has colours a white swatch would hide
    f.accept();
  };
  QAction* custom = Form->findChild<QAction*>(QStringLiteral("CustomColors"));
  ASSERT_TRUE(custom);
  ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), custom));
  EXPECT_EQ(opened, 1);
}

TEST_F(SkinWindow, DesignerSavesSchemesSafely) {
  TXiGradient& skin = Form->XiGradient1();
  const std::string chosen = skin.SchemeNames[1];
  skin.SelectScheme(1);
  Form->Skin().ShowSkinDesigner = [&](TGradientForm& f) {
    f.show();  // shown as its own exec would, so its menus open by mouse
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const auto choose = [&f](const char* name) { return ChooseInDesigner(f, name); };
    byhand::SlideTo(f.Bar(0, 0), 1);
    Boxes.Answers = {TBoxButton::Yes};
    EXPECT_TRUE(choose("Save"));  // back into the chosen file, once asked
    // Save As onto another scheme asks first; No keeps that file.
    Files.Answers = {Data / skin.SchemeNames[0]};
    Boxes.Answers = {TBoxButton::No};
    EXPECT_TRUE(choose("SaveColors"));
    EXPECT_EQ(f.Scheme()->currentText().toStdString(), chosen);
    Files.Answers = {Data / "Mine.tbf"};
    EXPECT_TRUE(choose("SaveColors"));
    EXPECT_EQ(f.Scheme()->currentText(), QStringLiteral("Mine.tbf"));

    // Open Scheme: a file from elsewhere loads; a short one is refused.
    const TSchemeRecord edited = skin.SkinScheme;
    ASSERT_TRUE(WriteFileAtomic(Root / "short.tbf", std::string(247, '\x11')));
    Files.Answers = {Root / "short.tbf"};
    Boxes.Answers = {TBoxButton::Ok};
    EXPECT_TRUE(choose("OpenScheme"));
    EXPECT_EQ(std::memcmp(&edited, &skin.SkinScheme, sizeof edited), 0);
    EXPECT_EQ(Boxes.Shown.back().Kind, TBoxKind::Error);
    TSchemeRecord other = edited;
    other.Face[0] = 0x00FF00;
    ASSERT_TRUE(WriteSchemeFile(Root / "other.tbf", other));
    Files.Answers = {Root / "other.tbf"};
    EXPECT_TRUE(choose("OpenScheme"));
    EXPECT_EQ(skin.SkinScheme.Face[0], 0x00FF00u);
    EXPECT_EQ(f.Bar(0, 1)->value(), 255);
    EXPECT_EQ(f.Scheme()->currentIndex(), -1);  // a scheme from elsewhere is none of the list

    // Return in the scheme list closes the window.
    QTest::keyClick(f.Scheme(), Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
  };
  TSchemeRecord firstBefore{};
  ASSERT_TRUE(ReadSchemeFile(Data / skin.SchemeNames[0], firstBefore));
  byhand::Press(Form->findChild<QWidget*>("SkinDialog"));
  TSchemeRecord saved{};
  ASSERT_TRUE(ReadSchemeFile(Data / chosen, saved));
  EXPECT_EQ(RedOf(saved.Face[0]), 1);
  ASSERT_TRUE(ReadSchemeFile(Data / "Mine.tbf", saved));
  EXPECT_EQ(RedOf(saved.Face[0]), 1);
  TSchemeRecord firstAfter{};
  ASSERT_TRUE(ReadSchemeFile(Data / skin.SchemeNames[0], firstAfter));
  EXPECT_EQ(std::memcmp(&firstBefore, &firstAfter, sizeof firstAfter), 0);
  ASSERT_EQ(Boxes.Shown.size(), 3u);
  EXPECT_EQ(Boxes.Shown[0].Kind, TBoxKind::Question);
  EXPECT_EQ(Boxes.Shown[1].Kind, TBoxKind::Question);
}

// A shipped scheme chosen in the designer's list, a colour changed and Save
// chosen: nothing is replaced before the user says so, and the list names
// the scheme whose colours are in use, after the window closes too.
TEST_F(SkinWindow, SaveAsksBeforeReplacingAndTheListNamesTheSchemeInUse) {
  TXiGradient& skin = Form->XiGradient1();
  const auto names = skin.SchemeNames;
  const int sky = static_cast<int>(std::find(names.begin(), names.end(), "Sky.tbf") - names.begin());
  ASSERT_LT(sky, static_cast<int>(names.size()));
  ASSERT_GT(sky, 0) << "a scheme after the first, so the first entry is not the one in use by chance";
  const auto shipped = ReadWholeFile(Data / "Sky.tbf");
  ASSERT_TRUE(shipped);
  Form->Skin().ShowSkinDesigner = [&](TGradientForm& f) {
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const auto choose = [&f](const char* name) { return ChooseInDesigner(f, name); };
    byhand::Choose(f.Scheme(), sky);
    ASSERT_EQ(f.Scheme()->currentText(), QStringLiteral("Sky.tbf"));
    byhand::SlideTo(f.Bar(0, 0), 7);

    Boxes.Answers = {TBoxButton::No};
    EXPECT_TRUE(choose("Save"));
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Kind, TBoxKind::Question);
    EXPECT_EQ(Boxes.Shown[0].Message, "The colour scheme \"Sky.tbf\" already exists. Replace it?");
    EXPECT_EQ(ReadWholeFile(Data / "Sky.tbf"), shipped);
    EXPECT_EQ(f.Scheme()->currentText(), QStringLiteral("Sky.tbf"));

    Boxes.Answers = {TBoxButton::Yes};
    EXPECT_TRUE(choose("Save"));
    EXPECT_EQ(Boxes.Shown.size(), 2u);
    TSchemeRecord saved{};
    EXPECT_TRUE(ReadSchemeFile(Data / "Sky.tbf", saved));
    EXPECT_EQ(RedOf(saved.Face[0]), 7);
    EXPECT_EQ(f.Scheme()->currentText(), QStringLiteral("Sky.tbf"));

    // Saved under a new name, that name is the one in use.
    Files.Answers = {Data / "Sky mine.tbf"};
    EXPECT_TRUE(choose("SaveColors"));
    EXPECT_EQ(Boxes.Shown.size(), 2u);
    EXPECT_EQ(f.Scheme()->currentText(), QStringLiteral("Sky mine.tbf"));
    EXPECT_TRUE(choose("Action1"));
  };
  byhand::Press(Form->findChild<QWidget*>("SkinDialog"));
  ASSERT_TRUE(Boxes.Answers.empty());
  ASSERT_GE(skin.SchemeIndex, 0);
  EXPECT_EQ(skin.SchemeNames[static_cast<std::size_t>(skin.SchemeIndex)], "Sky mine.tbf");
  EXPECT_EQ(RedOf(skin.ColorFace), 7);
  // The next start chooses that scheme again.
  EXPECT_EQ(Form->Session().Services.SelectedScheme(), skin.SchemeIndex);
}

// A scheme saved under a plain name in the program's own save form: written
// with its extension, listed, and opened again by that name.
TEST_F(SkinWindow, ASchemeSavedByNameIsListedAndOpensAgain) {
  TXiGradient& skin = Form->XiGradient1();
  TFileDialogForms forms;
  // The form of the kind asked for, once shown: the name typed into it and
  // Enter pressed, as a person does.
  const auto typeInForm = [](bool save, const char* name) {
    WhenFileFormStands(save, [name](TFileForm& form) {
      QWidget* edit = form.focusWidget();
      ASSERT_NE(edit, nullptr);
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, QString::fromLatin1(name));
      QTest::keyClick(edit, Qt::Key_Return);
    });
  };
  Form->Skin().ShowSkinDesigner = [&](TGradientForm& f) {
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const auto choose = [&f](const char* name) { return ChooseInDesigner(f, name); };
    SetDefaultFileDialogPresenter(&forms);
    byhand::SlideTo(f.Bar(0, 0), 3);
    typeInForm(true, "MyShop");
    EXPECT_TRUE(choose("SaveColors"));
    EXPECT_TRUE(std::filesystem::exists(Data / "MyShop.tbf"));
    EXPECT_FALSE(std::filesystem::exists(Data / "MyShoptbf"));
    EXPECT_NE(f.Scheme()->findText(QStringLiteral("MyShop.tbf")), -1);
    // A name typed with its extension is taken as it stands.
    byhand::SlideTo(f.Bar(0, 0), 4);
    typeInForm(true, "MyShop2.tbf");
    EXPECT_TRUE(choose("SaveColors"));
    EXPECT_NE(f.Scheme()->findText(QStringLiteral("MyShop2.tbf")), -1);
    EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();

    // Another scheme chosen, then MyShop opened again by its name.
    byhand::Choose(f.Scheme(), f.Scheme()->findText(QStringLiteral("MyShop2.tbf")) == 0 ? 1 : 0);
    typeInForm(false, "MyShop");
    EXPECT_TRUE(choose("OpenScheme"));
    EXPECT_EQ(RedOf(skin.SkinScheme.Face[0]), 3);
    EXPECT_EQ(f.Bar(0, 0)->value(), 3);
    SetDefaultFileDialogPresenter(&Files);
    EXPECT_TRUE(choose("Action1"));
  };
  byhand::Press(Form->findChild<QWidget*>("SkinDialog"));
  TSchemeRecord saved{};
  ASSERT_TRUE(ReadSchemeFile(Data / "MyShop2.tbf", saved));
  EXPECT_EQ(RedOf(saved.Face[0]), 4);
}

// The designer's own file forms as a person meets them: Open Scheme opens on
// the scheme chosen in the list, its name in the name box; the buttons the
// designer's forms do not offer (a new folder, a rename) are drawn as off,
// their pictures far paler than those of a button that can be pressed.
TEST_F(SkinWindow, TheDesignersFileFormsOpenOnTheSchemeAndShowTheirOffButtonsOff) {
  TXiGradient& skin = Form->XiGradient1();
  const auto names = skin.SchemeNames;
  const int sky = static_cast<int>(std::find(names.begin(), names.end(), "Sky.tbf") - names.begin());
  ASSERT_LT(sky, static_cast<int>(names.size()));
  TFileDialogForms forms;
  // The darkest pixel (0 black, 255 white) drawn inside a small button's
  // border, where its picture stands.
  const auto darkest = [](TFileForm& form, QWidget* button) {
    const QImage picture = test::DrawnPicture(form, *button, button->rect().adjusted(3, 3, -3, -3));
    int least = 256;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) least = std::min(least, qGray(picture.pixel(x, y)));
    return least;
  };
  std::vector<std::string> seen;  // what each form showed, in order
  // Each form, once shown, looked at and cancelled as a person does.
  const auto lookAtForm = [&](bool save) {
    WhenFileFormStands(save, [&](TFileForm& form) {
      QLineEdit* name = form.ComboBox1->lineEdit();
      const QString shown = name->text();
      seen.push_back(test::DrawnWhole(form, *name, name->contentsRect(), shown) ? shown.toStdString() : "");
      EXPECT_FALSE(form.MakeFolder->isEnabled());
      EXPECT_FALSE(form.EditButton->isEnabled());
      ASSERT_TRUE(form.DeleteButton->isEnabled());
      const int usable = darkest(form, form.DeleteButton);
      for (QWidget* off : {static_cast<QWidget*>(form.MakeFolder), static_cast<QWidget*>(form.EditButton)})
        EXPECT_GT(darkest(form, off) - usable, 60)
            << off->objectName().toStdString() << " drawn " << darkest(form, off) << ", Delete " << usable;
      QTest::mouseClick(form.CancelButton, Qt::LeftButton, {}, form.CancelButton->rect().center());
    });
  };
  Form->Skin().ShowSkinDesigner = [&](TGradientForm& f) {
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const auto choose = [&f](const char* name) { return ChooseInDesigner(f, name); };
    SetDefaultFileDialogPresenter(&forms);
    byhand::Choose(f.Scheme(), sky);
    lookAtForm(false);
    EXPECT_TRUE(choose("OpenScheme"));
    lookAtForm(true);
    EXPECT_TRUE(choose("SaveColors"));
    SetDefaultFileDialogPresenter(&Files);
    EXPECT_TRUE(choose("Action1"));
  };
  byhand::Press(Form->findChild<QWidget*>("SkinDialog"));
  EXPECT_EQ(seen, (std::vector<std::string>{"Sky.tbf", "Untitled.tbf"}));
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

TEST_F(SkinWindow, LibraryEntriesCarryTheirPicturesAndNotes) {
  auto* library = static_cast<TShadeComboBox*>(Form->Setup().LibraryListing());
  ASSERT_GT(library->count(), 0);
  for (int i = 0; i < library->count(); ++i) {
    const QImage glyph = library->itemData(i, Qt::UserRole + 102).value<QImage>();
    EXPECT_EQ(glyph, library->NoteOf(i).isEmpty() ? Form->Skin().Glyph(115) : Form->Skin().Glyph(126));
  }
  EXPECT_NE(Form->Skin().Glyph(126), Form->Skin().Glyph(115));
}

// The ground of each row of `box`'s open list that is in sight, as the
// list's window shows it: the colour most of the row's pixels have.
std::map<int, QRgb> ShownRowGrounds(QComboBox* box) {
  QAbstractItemView* view = box->view();
  QWidget* popup = view->window();
  const QImage shot = QGuiApplication::primaryScreen()->grabWindow(popup->winId()).toImage().convertToFormat(
      QImage::Format_RGB32);
  std::map<int, QRgb> grounds;
  for (int i = 0; i < box->count(); ++i) {
    QRect row = view->visualRect(box->model()->index(i, 0));
    if (!view->viewport()->rect().contains(row)) continue;
    row.moveTopLeft(view->viewport()->mapTo(popup, row.topLeft()));
    if (!shot.rect().contains(row)) continue;
    std::map<QRgb, int> count;
    for (int y = row.top(); y <= row.bottom(); ++y)
      for (int x = row.left(); x <= row.right(); ++x) ++count[shot.pixel(x, y)];
    grounds[i] = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  }
  return grounds;
}

// `box` opened with the mouse shows a shaded list in the skin's colours: the
// first row shaded, the next in the face colour, and so on, the highlighted
// row in the skin's dark colour. The list stays open.
void ExpectOpensShaded(QComboBox* box, const TXiGradient& skin) {
  ASSERT_GT(box->count(), 2);
  byhand::Press(box);
  QAbstractItemView* list = box->view();
  ASSERT_TRUE(test::WaitUntil([list] { return list->isVisible(); }));
  auto want = [&](int row) {
    const TColour c = row == list->currentIndex().row() ? skin.ColorListDark
                      : row % 2 == 0                     ? skin.ColorListShade
                                                         : skin.ColorListFace;
    return SkinQColor(c).rgb();
  };
  std::map<int, QRgb> shown;
  const bool shaded = test::WaitUntil([&] {
    shown = ShownRowGrounds(box);
    return shown.size() >= 3 && std::all_of(shown.begin(), shown.end(), [&](auto& r) { return r.second == want(r.first); });
  });
  EXPECT_TRUE(shaded) << "rows in sight " << shown.size() << ", first " << std::hex
                      << (shown.empty() ? 0u : shown.begin()->second) << " (shade " << SkinQColor(skin.ColorListShade).rgb()
                      << ", face " << SkinQColor(skin.ColorListFace).rgb() << ")";
}

// The drop-downs of the Room and Furnish pages open as shaded lists.
TEST_F(SkinWindow, TheRoomAndFurnishDropDownsOpenAsShadedLists) {
  TXiGradient& skin = Form->XiGradient1();
  skin.SelectScheme(2);
  ASSERT_NE(skin.ColorListShade, skin.ColorListFace);
  for (const char* name : {"WallTexture", "FloorTile", "FurnishWood", "FurnishItem", "FurnElevation"}) {
    SCOPED_TRACE(name);
    auto* box = Form->findChild<QComboBox*>(QString::fromLatin1(name));
    ASSERT_NE(box, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectOpensShaded(box, skin));
    QTest::keyClick(box->view(), Qt::Key_Escape);
    ASSERT_TRUE(test::WaitUntil([box] { return !box->view()->isVisible(); }));
  }
}

// The windows that show `text` in a label of their own: the hints that are up.
std::vector<QLabel*> HintsShowing(const QString& text) {
  std::vector<QLabel*> shown;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* label = qobject_cast<QLabel*>(w); label && label->isVisible() && label->text() == text)
      shown.push_back(label);
  return shown;
}

// The project's cabinets on the Project and Position pages open as shaded
// lists; the note of the highlighted row shows just above the closed box,
// from its left edge, and stays there while the pointer rests on the row:
// nothing comes up under the pointer over the list's next rows.
TEST_F(SkinWindow, TheProjectsCabinetListsOpenShadedWithTheNoteAboveTheBox) {
  // The second cabinet carries a note: its entry's hint.
  AddCabinetToProject("Left.k3D");
  for (const char* name : {"Middle.k3D", "Right.k3D"}) {
    TCabinetRecord c = Cab();
    c.FileName.Set(name);
    c.mat[48].Set(std::string(name) == "Middle.k3D" ? "Tall pantry" : "");
    ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / name, c));
    Files.Selections.push_back(std::vector<std::filesystem::path>{Data / "Cabinets" / name});
    Boxes.Answers = {TBoxButton::No};  // no new project: add to this one
    byhand::Press(Form->findChild<QToolButton*>("AddCabinets"));
    RunOut(Form->SessionTimer("CabinetLoadClock"));
  }
  const TXiGradient& skin = Form->XiGradient1();
  for (const char* name : {"CabinetList", "PositionList"}) {
    SCOPED_TRACE(name);
    auto* box = static_cast<TShadeComboBox*>(Form->findChild<QComboBox*>(QString::fromLatin1(name)));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 3);
    ASSERT_NO_FATAL_FAILURE(ExpectOpensShaded(box, skin));
    QAbstractItemView* list = box->view();
    // The pointer comes to rest on the second row.
    bool tipAsked = false;
    struct Watch : QObject {
      bool* Asked;
      explicit Watch(bool* asked) : Asked(asked) {}
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ToolTip) *Asked = true;
        return false;
      }
    } watch(&tipAsked);
    list->viewport()->installEventFilter(&watch);
    const QString note = QString::fromStdString(Form->Projects().Controls.CabinetList[1].Hint);
    ASSERT_FALSE(note.isEmpty());
    QTest::mouseMove(list->viewport(), list->visualRect(box->model()->index(1, 0)).center());
    ASSERT_TRUE(test::WaitUntil([&] { return tipAsked; }));
    ASSERT_TRUE(test::WaitPastPostedEvents());
    list->viewport()->removeEventFilter(&watch);

    const std::vector<QLabel*> hints = HintsShowing(note);
    ASSERT_EQ(hints.size(), 1u) << "the note shows once";
    QLabel* hint = hints.front();
    const QFontMetrics fm(box->font());
    const int half = box->height() / 2;
    const QPoint at = box->mapToGlobal(QPoint(-1, -half - 10));
    EXPECT_EQ(hint->geometry(), QRect(at.x(), at.y(), fm.horizontalAdvance(note) + 6, fm.height() + 5));
    EXPECT_LE(hint->geometry().bottom(), box->mapToGlobal(QPoint(0, 0)).y());
    // Its words are drawn: more than the hint's ground shows.
    EXPECT_TRUE(test::WaitUntil([&] {
      const QImage shown =
          QGuiApplication::primaryScreen()->grabWindow(hint->winId()).toImage().convertToFormat(QImage::Format_RGB32);
      const QRgb ground = SkinQColor(skin.ColorNotesFace).rgb();
      for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
          if (shown.pixel(x, y) != ground) return true;
      return false;
    }));
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_TRUE(test::WaitUntil([&] { return HintsShowing(note).empty(); }));
  }
}

}  // namespace
}  // namespace trevona
