// The cabinet editor through the real main window: raised panels from the
// current wood, the section after a load, the template commands and closing.
#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QToolButton>
#include <QListWidget>
#include <cstring>
#include <functional>

#include <QLineEdit>
#include <algorithm>
#include <string>
#include <QTest>
#include <QTimer>

#include "PagesWindow.h"
#include "RealBoxes.h"
#include "cabinet/qt/FractionForm.h"
#include "dialogs/qt/DialogStyle.h"
#include "dialogs/qt/FileForms.h"
#include "cabinet/WoodForm.h"
#include "platform/Files.h"
#include "ui/CabinetPage.h"
#include "ui/InteriorTools.h"
#include "ui/SetupPage.h"
#include "skin/qt/WqStatusBar.h"
#include "ui/UnitMenu.h"
#include "view3d/View3D.h"

namespace trevona {
namespace {

bool SameRecord(const TCabinetRecord& a, const TCabinetRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ClickItem(QListWidget* list, int row, bool checked) {
  list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// The raised-panel rules divide the frame thickness by the current wood's
// divisor; on the default Oak cabinet (divisor 1.2, frames 3/4) that is 5/8.
TEST_F(PagesWindow, RaisedPanelsTakeTheirThicknessFromTheCurrentWood) {
  ASSERT_EQ(Form->WoodForm().CurrentWood, "Oak");
  struct Case {
    int Item, Panel, Frame;
  };
  for (Case c : {Case{67, 21, 20},    // Raised Door
                 Case{69, 18, 19}}) {  // Raised Drawer Face
    ASSERT_DOUBLE_EQ(Cab().thk[c.Frame], 0.75) << c.Item;
    if (Cab().Parts[c.Item]) ClickItem(Form->Cabinet().PartsList(), c.Item, false);
    EXPECT_DOUBLE_EQ(Cab().thk[c.Panel], 0.75) << c.Item;
    ClickItem(Form->Cabinet().PartsList(), c.Item, true);
    EXPECT_EQ(Cab().Parts[c.Item], 1) << c.Item;
    EXPECT_DOUBLE_EQ(Cab().thk[c.Panel], 0.625) << c.Item;
  }
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
}

// A frameless cabinet's face widths follow its carcass whatever is typed:
// the status bar shows the width the cabinet is built with, not the one typed.
TEST_F(PagesWindow, AFramelessStileTypedWiderShowsTheWidthItIsBuiltWith) {
  TCabinetRecord frameless = Cab();
  frameless.Parts[kFaceFrameCabinetByte] = 0;
  frameless.thk[Category::CabinetSideLeft] = 0.75;
  OpenCabinetFile(frameless, "Frameless.k3D");
  byhand::ShowPage(Form->PageControl(), "ToolBarB");
  RunOut(Form->SessionTimer("ToolBarBClock"));
  QComboBox* dims = Form->Cabinet().DimsSort();
  AnswerWhole(2);
  byhand::Choose(dims, dims->findText("Stile Face Left Width"));
  ASSERT_TRUE(Input.Steps.empty());
  EXPECT_EQ(Cab().dims[Dim::StileFaceLeftWidth], 0.75);
  auto* bar = Form->findChild<TWqStatusBar*>(QStringLiteral("StatusSettings"));
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->ShownText(1).toStdString(), Form->Fraction1().LengthText(0.75));
}

// After a load the selected section lies inside the loaded cabinet: an
// addition never lands in a block beyond the section count.
TEST_F(PagesWindow, EveryLoadSelectsSectionOne) {
  Files.Answers.push_back(Data / "Cabinets" / "One.k3D");
  ASSERT_TRUE(ByMenu("SaveFile"));
  ASSERT_TRUE(fs::exists(Data / "Cabinets" / "One.k3D"));

  EditedCab().SectionCount = 3;
  Form->Session().State().SectionCount = 3;
  Form->Session().State().SelectedSection = 3;  // section C, as a pick leaves it
  Boxes.Answers.push_back(TBoxButton::No);      // not saved: open anyway
  Files.Answers.push_back(Data / "Cabinets" / "One.k3D");
  ASSERT_TRUE(ByMenu("OpenFile"));
  RunOut(Form->SessionTimer("OpenCabinetClock"));
  ASSERT_EQ(Cab().SectionCount, 1);
  EXPECT_EQ(Form->Session().State().SelectedSection, 1);

  const int drawers = Cab().Block(0)[SectionByte::LowerDrawers];
  byhand::Press(Form->Interior().Button("AddDrawer"));
  EXPECT_EQ(Cab().Block(0)[SectionByte::LowerDrawers], drawers + 1);
  for (int s : {1, 2})
    for (int i = 0; i < kSectionBlockSize; ++i) EXPECT_EQ(Cab().Block(s)[i], 0) << "block " << s << " byte " << i;

  // The same through the library list and through a template.
  for (const char* route : {"library", "template"}) {
    Form->Session().State().SectionCount = 3;
    EditedCab().SectionCount = 3;
    Form->Session().State().SelectedSection = 2;
    if (std::string(route) == "library") {
      Boxes.Answers.push_back(TBoxButton::No);
      Form->Session().Controls.LibraryIndex = Form->Setup().LibraryListing()->findText("One.k3D");
      byhand::Choose(Form->Setup().LibraryListing(), Form->Setup().LibraryListing()->findText("One.k3D"));
      RunOut(Form->SessionTimer("LibraryLoadClock"));
    } else {
      Boxes.Answers.push_back(TBoxButton::Yes);
      ASSERT_TRUE(ByMenu("LoadFaceFrame"));
    }
    EXPECT_EQ(Form->Session().State().SelectedSection, 1) << route;
  }
}

// A template is a fresh start, as an opened file is: nothing to undo, nothing
// to start over from, nothing unsaved to ask about, whatever was done before.
TEST_F(PagesWindow, ATemplateLeavesNothingToUndoOrStartOver) {
  Files.Answers.push_back(Data / "Cabinets" / "One.k3D");
  ASSERT_TRUE(ByMenu("SaveFile"));
  QToolButton* undo = Form->Interior().Button("UndoButton");
  QToolButton* startOver = Form->Interior().Button("ClearCabinet");
  byhand::Press(Form->Interior().Button("AddDrawer"));
  ASSERT_TRUE(undo->isEnabled() && startOver->isEnabled());

  for (const char* action : {"LoadFrameLess", "LoadFaceFrame"}) {
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::Yes};
    ASSERT_TRUE(ByMenu(action));
    ASSERT_EQ(Boxes.Shown.size(), 1u) << LastMessage();
    byhand::Reveal(undo);
    Shot(action);
    EXPECT_TRUE(undo->isVisible() && startOver->isVisible()) << action;
    EXPECT_FALSE(undo->isEnabled()) << action;
    EXPECT_FALSE(startOver->isEnabled()) << action;

    // Nothing changed since the load: an open asks nothing first.
    Boxes.Shown.clear();
    Files.Answers.push_back(Data / "Cabinets" / "One.k3D");
    ASSERT_TRUE(ByMenu("OpenFile"));
    RunOut(Form->SessionTimer("OpenCabinetClock"));
    EXPECT_TRUE(Boxes.Shown.empty()) << action << ": " << LastMessage();
    EXPECT_EQ(Form->Session().CabinetName, "One.k3D");
    byhand::Press(Form->Interior().Button("AddDrawer"));
  }
}

// A template command starts the new cabinet from the template as it is
// stored, as the start does: its drawer, door and shelf come with it,
// whatever the cabinet before held, and the partition button goes up.
TEST_F(PagesWindow, ATemplateCommandKeepsTheTemplatesDrawerDoorAndShelf) {
  test::TRealBoxes boxes(&Boxes);
  QToolButton* partition = Form->Interior().Button("AddPartition");
  for (const char* action : {"LoadFrameLess", "LoadFaceFrame"}) {
    SCOPED_TRACE(action);
    const std::string file = std::string(action) == "LoadFrameLess" ? "FLCab.dat" : "FFCab.dat";
    TCabinetRecord stored{};
    ASSERT_TRUE(ReadCabinetFile(Data / file, stored));
    ASSERT_GT(stored.Block(0)[SectionByte::LowerDrawers], 0);
    ASSERT_GT(stored.Block(0)[SectionByte::LowerDoors], 0);
    ASSERT_GT(stored.Block(0)[SectionByte::LowerShelves], 0);
    // The cabinet before: two sections, and the partition button down.
    ASSERT_NO_FATAL_FAILURE(OnePanelDoors());
    byhand::Press(Form->Interior().Button("AddMullion"));
    byhand::Press(partition);
    ASSERT_EQ(Cab().SectionCount, 2);
    ASSERT_TRUE(partition->isChecked());

    boxes.Shown.clear();
    boxes.Steps = {test::TBoxStep::Enter};  // Yes has the focus
    ASSERT_TRUE(ByMenu(action));
    ASSERT_TRUE(test::WaitPastPostedEvents());
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].rfind("Load in empty frame", 0), 0u) << boxes.Shown[0];

    // The command saves the new cabinet as "Untitled.k3D": read back, it
    // holds the template's layout.
    TCabinetRecord saved{};
    ASSERT_TRUE(ReadCabinetFile(Data / "Cabinets" / "Untitled.k3D", saved));
    EXPECT_EQ(int(saved.SectionCount), int(stored.SectionCount));
    for (int s = 0; s < 3; ++s)
      for (int i = 0; i < kSectionBlockSize; ++i)
        EXPECT_EQ(int(saved.Block(s)[i]), int(stored.Block(s)[i])) << "block " << s << " byte " << i;
    EXPECT_TRUE(std::memcmp(saved.Sections, Cab().Sections, sizeof saved.Sections) == 0);
    EXPECT_FALSE(partition->isChecked());
    Shot(action);
  }
}

// What a person types into the length box, in each unit mode: whatever the
// box takes, the cabinet saved with it opens again holding it; whatever it
// refuses is told, and the width stays as it was.
TEST_F(PagesWindow, TheLengthBoxTakesNothingTheCabinetReaderRefuses) {
  TQtFractionWindow box(&Boxes);  // the window a person types into; its messages scripted
  SetDefaultFractionWindow(&box);
  const char* texts[] = {"1e9", "1e8", "1e10", "99999999", "-3", "", "12..5", "30,5", "3937", "100000", "1e400"};
  struct TMode {
    const char* Name;
    QAction* Switch;  // chosen before the mode's texts; null: the start's fractions
    std::vector<std::string> Taken;
    double InchesPerUnit;
  };
  const TMode modes[] = {
      {"fractions", nullptr, {""}, 1.0},
      {"decimals", Form->Units().DecimalOn(), {"3937"}, 1.0},
      {"millimetres", Form->Units().FractionSelect(), {"3937", "100000"}, InchPerMillimetre},
  };
  const fs::path huge = Data / "Cabinets" / "Huge.k3D";
  for (const TMode& mode : modes) {
    if (mode.Switch) {
      if (mode.Switch == Form->Units().FractionSelect()) {
        ASSERT_TRUE(ByMenu(Form->Units().DecimalOn()));  // to fractions first
      }
      ASSERT_TRUE(ByMenu(mode.Switch));
    }
    for (const char* text : texts) {
      SCOPED_TRACE(std::string(mode.Name) + " \"" + text + "\"");
      const double before = Cab().dims[Dim::CabinetWidth];
      Boxes.StandardMessages.clear();
      ASSERT_TRUE(TypeSize(box, "Cabinet Width", QString::fromUtf8(text)));

      const bool taken = std::find(mode.Taken.begin(), mode.Taken.end(), text) != mode.Taken.end();
      if (taken) {
        EXPECT_TRUE(Boxes.StandardMessages.empty()) << Boxes.StandardMessages.front();
        const double expected = std::string(text).empty() ? before  // the whole number kept
                                : std::stod(text) * mode.InchesPerUnit;
        EXPECT_DOUBLE_EQ(Cab().dims[Dim::CabinetWidth], expected);
      } else {
        ASSERT_FALSE(Boxes.StandardMessages.empty());
        if (mode.Switch) {
          EXPECT_NE(Boxes.StandardMessages.back().find("Nothing was changed."), std::string::npos)
              << Boxes.StandardMessages.back();
        }
        EXPECT_EQ(Cab().dims[Dim::CabinetWidth], before);
      }
      // Saved as "Huge", and opened again by the program without a word.
      const double width = Cab().dims[Dim::CabinetWidth];
      const std::size_t shown = Boxes.Shown.size();
      Files.Answers.push_back(huge);
      ASSERT_TRUE(ByMenu("SaveFile"));
      Files.Answers.push_back(huge);
      ASSERT_TRUE(ByMenu("OpenFile"));
      RunOut(Form->SessionTimer("OpenCabinetClock"));
      EXPECT_EQ(Boxes.Shown.size(), shown) << LastMessage();
      EXPECT_EQ(Form->Session().CabinetName, "Huge.k3D");
      EXPECT_EQ(Cab().dims[Dim::CabinetWidth], width);
    }
  }
  SetDefaultFractionWindow(&Input);
}

// What a person types into the real length box is what the cabinet stores
// and the saved file holds, in millimetres, decimals and fractions, even
// where it is the very text the box showed and the length behind that
// text is finer: the Default Frame Cabinet's 4 1/2 in. toe kick (114.3 mm)
// typed 114 is 114 mm, its 1 1/2 in. top rail (38.1 mm) typed as the
// "38.10" shown is 38.1 mm, 34.44 typed over the 34.44 a height of
// 34.44875 in. shows is 34.44 in., and 5 typed over a 5.3 in. toe kick,
// offered as 5 with 5/16 chosen, is 5 5/16 in.
TEST_F(PagesWindow, ALengthTypedIsStoredEvenWhereItIsTheTextTheBoxShowed) {
  TQtFractionWindow box(&Boxes);
  SetDefaultFractionWindow(&box);
  Boxes.Answers = {TBoxButton::Yes};  // "Load in empty frame cabinet?"
  ASSERT_TRUE(ByMenu("LoadFaceFrame"));
  Boxes.Shown.clear();
  ASSERT_EQ(Cab().dims[Dim::ToekickHeight], 4.5);
  ASSERT_EQ(Cab().dims[Dim::RailFaceTopWidth], 1.5);
  auto* settings = Form->findChild<TWqStatusBar*>(QStringLiteral("StatusSettings"));
  ASSERT_TRUE(settings);
  const fs::path file = Data / "Cabinets" / "Typed.k3D";
  struct TCase {
    const char* Unit;
    QAction* Switch;  // chosen before the case; null: the unit stays
    const char* Item;
    int Index;
    const char* Offered;   // the box's text as it opens
    const char* Fraction;  // the fraction chosen in its list as it opens ("" none)
    const char* Typed;
    double Stored;
    const char* Shown;  // the status bar afterwards
  };
  const TCase cases[] = {
      {"millimetres", Form->Units().FractionSelect(), "Toekick Height", Dim::ToekickHeight, "114.30", "", "114",
       114 * InchPerMillimetre, "114"},
      {"millimetres", nullptr, "Rail Face Top Width", Dim::RailFaceTopWidth, "38.10", "", "38.10",
       38.1 * InchPerMillimetre, "38"},
      {"millimetres", nullptr, "Rail Face Top Width", Dim::RailFaceTopWidth, "38.10", "", "38", 38 * InchPerMillimetre,
       "38"},
      {"decimals", Form->Units().DecimalOn(), "Cabinet Height", Dim::CabinetHeight, "34.50", "", "34.44875", 34.44875,
       "34.44"},
      {"decimals", nullptr, "Cabinet Height", Dim::CabinetHeight, "34.44", "", "34.44", 34.44, "34.44"},
      {"decimals", nullptr, "Toekick Height", Dim::ToekickHeight, "4.48", "", "5.3", 5.3, "5.30"},
      {"fractions", Form->Units().DecimalOn(), "Toekick Height", Dim::ToekickHeight, "5", "5/16", "5", 5.3125,
       "5 5/16"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Unit) + ", " + c.Item + " typed " + c.Typed);
    if (c.Switch) {
      ASSERT_TRUE(ByMenu(c.Switch));
    }
    QString offered = QStringLiteral("(no box)"), chosen;
    bool closed = false;
    QTimer act;
    QObject::connect(&act, &QTimer::timeout, [&] {
      TFractionForm* form = box.Form();
      if (QApplication::activeModalWidget() != form || !form->isVisible()) return;
      act.stop();
      offered = form->Edit1()->displayText();
      if (form->FractionListing()->isVisible() && !form->FractionListing()->selectedItems().isEmpty())
        chosen = form->FractionListing()->selectedItems().front()->text();
      byhand::Type(form->Edit1(), QString::fromUtf8(c.Typed));
      QTest::keyClick(form->Edit1(), Qt::Key_Return);
      closed = !form->isVisible();
      if (!closed) QTest::keyClick(form, Qt::Key_Escape);
    });
    act.start(0);
    QComboBox* dims = Form->Cabinet().DimsSort();
    byhand::Choose(dims, dims->findText(QString::fromUtf8(c.Item)));
    ASSERT_TRUE(closed) << "the box took no Enter";
    ASSERT_TRUE(Boxes.Shown.empty()) << LastMessage();
    EXPECT_EQ(offered.toStdString(), c.Offered);
    EXPECT_EQ(chosen.toStdString(), c.Fraction);
    EXPECT_EQ(Cab().dims[c.Index], c.Stored);
    EXPECT_EQ(std::string(Trim(settings->ShownText(1).toStdString())), c.Shown);
    Files.Answers.push_back(file);
    ASSERT_TRUE(ByMenu("SaveFile"));
    TCabinetRecord saved{};
    ASSERT_TRUE(ReadCabinetFile(file, saved));
    EXPECT_EQ(saved.dims[c.Index], c.Stored);
  }
  SetDefaultFractionWindow(&Input);
}

// A half millimetre typed into the real length box shows rounded down, as
// an exact half does, wherever the length is shown: the first, a middle
// (the width of the cabinet, 843.5, in the status bar too) and the last of
// the half millimetres to 2499.5. The box opened on it again offers it in
// two decimals ("843.50"), and Enter there gives the length back as it was.
TEST_F(PagesWindow, AHalfMillimetreTypedShowsRoundedDownWhereverItIsShown) {
  TQtFractionWindow box(&Boxes);
  SetDefaultFractionWindow(&box);
  ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
  ASSERT_TRUE(!Form->Fraction1().FractionOn && !Form->Fraction1().DecimalOn);
  auto* settings = Form->findChild<TWqStatusBar*>(QStringLiteral("StatusSettings"));
  auto* sizes = Form->findChild<TWqStatusBar*>(QStringLiteral("StatusBar1"));
  ASSERT_TRUE(settings && sizes);
  struct TCase {
    const char* Item;
    int Index;
    const char* Typed;
    const char* Shown;
  };
  for (const TCase& c : {TCase{"Blind Corner Depth", Dim::BlindCornerDepth, "0.5", "0"},
                         TCase{"Cabinet Width", Dim::CabinetWidth, "843.5", "843"},
                         TCase{"Blind Corner Depth", Dim::BlindCornerDepth, "2499.5", "2499"}}) {
    SCOPED_TRACE(std::string(c.Item) + " " + c.Typed);
    ASSERT_TRUE(TypeSize(box, c.Item, QString::fromUtf8(c.Typed)));
    ASSERT_TRUE(Boxes.Shown.empty()) << LastMessage();
    const double typed = Cab().dims[c.Index];
    ASSERT_DOUBLE_EQ(typed, std::stod(c.Typed) * InchPerMillimetre);
    EXPECT_EQ(settings->ShownText(1).toStdString(), c.Shown);
    if (c.Index == Dim::CabinetWidth) {
      EXPECT_EQ(sizes->ShownText(0).toStdString(), c.Shown);
    }
    QString offered = QStringLiteral("(no box)");
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
      if (QApplication::activeModalWidget() != box.Form() || !box.Form()->isVisible()) return;
      look.stop();
      offered = box.Form()->Edit1()->displayText();
      QTest::keyClick(box.Form()->Edit1(), Qt::Key_Return);
    });
    look.start(0);
    QComboBox* dims = Form->Cabinet().DimsSort();
    byhand::Choose(dims, dims->findText(QString::fromUtf8(c.Item)));
    EXPECT_EQ(offered.toStdString(), std::string(c.Typed) + "0");
    EXPECT_EQ(Cab().dims[c.Index], typed);
  }
  SetDefaultFractionWindow(&Input);
}

// The length box opened from the dimension list with the widest name the
// list holds (the longest title the program gives the box), in inches and
// in millimetres: the window is wide enough for the whole title in a title
// bar (the caption in the bar's bold font beside the bar's icon and
// buttons) and for its whole prompt over the box.
TEST_F(PagesWindow, TheLengthBoxIsWideEnoughForItsWholeTitleAndPrompt) {
  TQtFractionWindow box(&Boxes);
  SetDefaultFractionWindow(&box);
  QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
  titleFont.setBold(true);
  const QFontMetrics title(titleFont);
  QComboBox* dims = Form->Cabinet().DimsSort();
  int widest = 0;
  for (int i = 1; i < dims->count(); ++i)
    if (title.horizontalAdvance(dims->itemText(i)) > title.horizontalAdvance(dims->itemText(widest))) widest = i;
  const QString name = dims->itemText(widest);
  for (const char* mode : {"inches", "millimetres"}) {
    SCOPED_TRACE(mode);
    if (std::string(mode) == "millimetres") {
      ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
    }
    QString shownTitle, prompt;
    int width = 0, promptNeeds = 0;
    QRect promptRect, edit, styleList;
    QTimer act;
    QObject::connect(&act, &QTimer::timeout, [&] {
      TFractionForm* form = box.Form();
      if (QApplication::activeModalWidget() != form || !form->isVisible()) return;
      act.stop();
      shownTitle = form->windowTitle();
      width = form->width();
      prompt = form->Measure()->text();
      promptNeeds = form->Measure()->fontMetrics().horizontalAdvance(prompt);
      promptRect = form->Measure()->geometry();
      edit = form->Edit1()->geometry();
      styleList = form->StyleList()->geometry();
      QTest::keyClick(form, Qt::Key_Escape);
    });
    act.start(0);
    byhand::Choose(dims, widest);
    act.stop();
    ASSERT_FALSE(box.Form()->isVisible());
    ASSERT_EQ(shownTitle, name) << "the box did not open for " << name.toStdString();
    const int titleNeeds = title.horizontalAdvance(name) + TitleBarAllowance(title);
    EXPECT_GE(width, titleNeeds) << "\"" << name.toStdString() << "\" needs " << title.horizontalAdvance(name)
                                 << " px in the title bar's font, and the bar's icon and buttons "
                                 << TitleBarAllowance(title) << " px; the box is " << width
                                 << " px wide";
    EXPECT_GE(width, TFractionForm::ClientWidth);
    EXPECT_GE(promptRect.width(), promptNeeds) << "the prompt \"" << prompt.toStdString() << "\" needs "
                                               << promptNeeds << " px and has " << promptRect.width();
    const QRect inside(0, 0, width, box.Form()->height());
    EXPECT_TRUE(inside.contains(promptRect) && inside.contains(edit) && inside.contains(styleList))
        << "a control lies outside the " << width << " px box";
    EXPECT_FALSE(edit.intersects(styleList)) << "the box runs under the 1/32 button";
  }
  SetDefaultFractionWindow(&Input);
}

// File > Save Cabinet File As... in the program's own form, for a new user:
// the name box does not offer the scratch name every start writes over; that
// name typed is refused in words and the form stays; the next name saves.
TEST_F(PagesWindow, SaveAsRefusesTheScratchCabinetsNameInTheFormThatStays) {
  ASSERT_EQ(Form->Session().CabinetName, "Untitled.k3D");
  byhand::Press(Form->Interior().Button("AddDrawer"));
  TFileDialogForms forms;
  SetDefaultFileDialogPresenter(&forms);
  Boxes.Answers = {TBoxButton::Ok};  // the refusal
  std::vector<std::string> steps;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    TFileForm* form = TFileDialogForms::Form(true);
    if (!form || !form->isVisible() || QApplication::activeModalWidget() != form) return;
    watch.stop();
    steps.push_back("offered \"" + form->ComboBox1->currentText().toStdString() + "\"");
    QWidget* name = form->focusWidget();
    if (!form->ComboBox1->currentText().isEmpty()) {  // a name to save over: leave with Escape
      QTest::keyClick(name, Qt::Key_Escape);
      return;
    }
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, "Untitled");
    QTest::keyClick(name, Qt::Key_Return);
    steps.push_back(form->isVisible() ? "stayed" : "closed");
    if (!form->isVisible()) return;
    QTest::keyClicks(form->focusWidget(), "Mine");
    QTest::keyClick(form->focusWidget(), Qt::Key_Return);
    steps.push_back(form->isVisible() ? "stayed" : "closed");
    if (form->isVisible()) {  // fail rather than wait for a person
      ADD_FAILURE() << "the form is still open";
      form->done(0);
    }
  });
  watch.start(0);
  const auto untitled = ReadWholeFile(Data / "Cabinets" / "Untitled.k3D");
  ASSERT_TRUE(ByMenu("SaveFile"));
  EXPECT_EQ(steps, (std::vector<std::string>{"offered \"\"", "stayed", "closed"}));
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Message,
            "Untitled.k3D is the scratch cabinet that every start writes over; choose another name.");
  EXPECT_EQ(ReadWholeFile(Data / "Cabinets" / "Untitled.k3D"), untitled);
  TCabinetRecord mine{};
  ASSERT_TRUE(ReadCabinetFile(Data / "Cabinets" / "Mine.k3D", mine));
  EXPECT_TRUE(SameRecord(mine, Cab()));
  EXPECT_EQ(Form->Session().CabinetName, "Mine.k3D");
  SetDefaultFileDialogPresenter(&Files);
}

// A template that cannot be read changes nothing: not the layout, not the
// name, not the file "Untitled.k3D".
TEST_F(PagesWindow, ATemplateThatCannotBeReadLeavesTheCabinetAlone) {
  byhand::Press(Form->Interior().Button("AddDrawer"));
  Files.Answers.push_back(Data / "Cabinets" / "Mine.k3D");
  ASSERT_TRUE(ByMenu("SaveFile"));
  const TCabinetRecord before = Cab();
  const auto untitled = ReadWholeFile(Data / "Cabinets" / "Untitled.k3D");
  ASSERT_TRUE(untitled);

  struct Case {
    const char* Action;
    const char* File;
    bool Remove;  // else cut short
  };
  for (Case c : {Case{"LoadFaceFrame", "FFCab.dat", true}, Case{"LoadFrameLess", "FLCab.dat", false}}) {
    if (c.Remove)
      fs::remove(Data / c.File);
    else
      fs::resize_file(Data / c.File, 100);
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::Yes, TBoxButton::Ok};
    ASSERT_TRUE(ByMenu(c.Action));
    ASSERT_EQ(Boxes.Shown.size(), 2u) << c.Action;
    EXPECT_NE(LastMessage().find(c.File), std::string::npos) << LastMessage();
    EXPECT_TRUE(SameRecord(before, Cab())) << c.Action;
    EXPECT_EQ(Form->Session().CabinetName, "Mine.k3D") << c.Action;
    EXPECT_EQ(ReadWholeFile(Data / "Cabinets" / "Untitled.k3D"), untitled) << c.Action;
    EXPECT_EQ(Form->Session().CabinetSaved, 1) << c.Action;
  }
}

// Closing the window, by "Exit" or by the window's own close, asks the
// question an open asks when the cabinet has unsaved edits.
TEST_F(PagesWindow, ClosingWithUnsavedEditsAsksToSave) {
  // Nothing unsaved: no question.
  EXPECT_TRUE(Form->close());
  EXPECT_TRUE(Boxes.Shown.empty());

  struct Case {
    const char* Name;
    TBoxButton Answer;
    std::optional<fs::path> SaveAs;  // the Save As dialog's answer
    bool Closes;
  };
  const Case cases[] = {
      {"Yes, then Save As cancelled", TBoxButton::Yes, std::nullopt, false},
      {"Yes, saved", TBoxButton::Yes, Data / "Cabinets" / "Kept.k3D", true},
      {"No", TBoxButton::No, std::nullopt, true},
  };
  double depth = 20;
  for (const Case& c : cases) {
    Form->show();
    EditedCab().dims[Dim::CabinetDepth] = ++depth;
    Boxes.Shown.clear();
    Boxes.Answers.push_back(c.Answer);
    if (c.Answer == TBoxButton::Yes) Files.Answers.push_back(c.SaveAs);
    ASSERT_TRUE(ByMenu("ExitProgram"));
    ASSERT_EQ(Boxes.Shown.size(), 1u) << c.Name;
    EXPECT_EQ(Boxes.Shown[0].Message, kNotSavedQuestion);
    EXPECT_EQ(Form->isVisible(), !c.Closes) << c.Name;
    if (c.SaveAs) {
      TCabinetRecord saved{};
      ASSERT_TRUE(ReadCabinetFile(*c.SaveAs, saved));
      EXPECT_DOUBLE_EQ(saved.dims[Dim::CabinetDepth], depth);
    }
  }
  TCabinetRecord kept{};
  ASSERT_TRUE(ReadCabinetFile(Data / "Cabinets" / "Kept.k3D", kept));
  EXPECT_DOUBLE_EQ(kept.dims[Dim::CabinetDepth], 22.0);  // "No" wrote nothing
}

// The save question has no button for Escape nor for the window's close:
// either one closes the box and drops the command that asked, not the
// edits. The window stays open, the cabinet keeps its edit and its name, no
// file dialog opens, and the library list names the editor's cabinet.
TEST_F(PagesWindow, TheSaveQuestionLeftWithoutAnAnswerKeepsTheEditsAndTheWindow) {
  TCabinetRecord other = Cab();
  other.dims[Dim::CabinetWidth] = 40;
  other.FileName.Set("Other.k3D");
  ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / "Other.k3D", other));
  Files.Answers.push_back(Data / "Cabinets" / "Mine.k3D");
  ASSERT_TRUE(ByMenu("SaveFile"));
  QComboBox* library = Form->Setup().LibraryListing();
  ASSERT_EQ(library->currentText(), "Mine.k3D");

  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"Open Cabinet File", [&] {
         Files.Answers.push_back(Data / "Cabinets" / "Other.k3D");  // what a file dialog would be told
         ASSERT_TRUE(ByMenu("OpenFile"));
       }},
      {"a pick in the library", [&] { byhand::Choose(library, library->findText("Other.k3D")); }},
      {"the window's close", [&] { Form->close(); }},
      {"Exit", [&] { ASSERT_TRUE(ByMenu("ExitProgram")); }},
  };
  test::TRealBoxes boxes(&Boxes);
  double depth = 30;  // beyond the saved depth
  for (test::TBoxStep step : {test::TBoxStep::Escape, test::TBoxStep::CloseWindow}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + test::StepName(step));
      EditedCab().dims[Dim::CabinetDepth] = ++depth;
      boxes.Shown.clear();
      boxes.Steps = {step};
      const std::size_t dialogs = Files.Titles.size();
      c.act();
      ASSERT_TRUE(test::WaitPastPostedEvents());
      EXPECT_EQ(boxes.Shown, std::vector<std::string>{kNotSavedQuestion});
      ASSERT_TRUE(Form->isVisible()) << "the program ended";
      EXPECT_EQ(Files.Titles.size(), dialogs) << Files.Titles.back();
      for (const char* clock : {"OpenCabinetClock", "LibraryLoadClock"}) {
        EXPECT_FALSE(Form->SessionTimer(clock)->isActive()) << clock;
        Form->SessionTimer(clock)->stop();
      }
      EXPECT_EQ(Cab().dims[Dim::CabinetDepth], depth);
      EXPECT_EQ(Form->StatusPanel("StatusBar3", 1)->text().toStdString(), "Mine.k3D");
      EXPECT_EQ(library->currentText().toStdString(), "Mine.k3D");
      Files.Answers.clear();
    }
  }
}

}  // namespace
}  // namespace trevona

namespace trevona {
namespace {

// A Milling click dresses the carcass in every view mode, so the sleepers
// show what "Toekick Detached" now says even in the shop drawing.
TEST_F(PagesWindow, AMillingClickDressesTheCarcassInEveryView) {
  TView3D& view = Form->View3D();
  const auto image = [](const scene::TNode* n) { return n->Material.Texture.Image.get(); };
  EditedCab().mat[Category::CabinetToekick].Set("Ash Toekick");  // a toe kick of another wood than the sides
  ASSERT_TRUE(Form->MainView().ShowWoodTextures(Cab(), Form->WoodForm().CurrentWood));
  ASSERT_NE(image(view.Cab.TKickA), image(view.Cab.LSide));
  view.ShopDrawing = true;
  for (int pass = 0; pass < 2; ++pass) {
    const bool on = Cab().Milling[MillingItem::ToekickDetached] == 0;
    ClickItem(Form->Cabinet().MillingList(), 38, on);
    ASSERT_EQ(Cab().Milling[MillingItem::ToekickDetached], on ? 1 : 0) << LastMessage();
    EXPECT_EQ(image(view.Cab.LSleep), on ? image(view.Cab.TKickA) : image(view.Cab.LSide)) << on;
  }
}

}  // namespace
}  // namespace trevona

namespace trevona {
namespace {

// The rebuild names the section members: mullions of a face frame,
// dividers of a frameless cabinet.
TEST_F(PagesWindow, TheMullionLabelFollowsTheCabinetKind) {
  auto* label = Form->findChild<QLabel*>(QStringLiteral("MullionLabelText"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QStringLiteral("Mullions:"));
  for (auto [action, text] : {std::pair{"LoadFrameLess", "Dividers:"}, {"LoadFaceFrame", "Mullions:"}}) {
    Boxes.Answers.push_back(TBoxButton::Yes);
    ASSERT_TRUE(ByMenu(action));
    EXPECT_EQ(label->text().toStdString(), text) << action;
  }
}

}  // namespace
}  // namespace trevona
