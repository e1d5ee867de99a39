#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTextLayout>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "PagesWindow.h"
#include "RealBoxes.h"
#include "cabinet/UndoStore.h"
#include "cutlist/Cut.h"
#include "cutlist/Wood.h"
#include "ui/CabinetPage.h"
#include "skin/qt/WqStatusBar.h"
#include "ui/InteriorTools.h"
#include "ui/UnitMenu.h"

namespace trevona {
namespace {

bool SameRecord(const TCabinetRecord& a, const TCabinetRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The cut list viewer of the tests: the lists are read from the part table
// they show.
struct TQuietViewer : IReportViewer {
  int Shown = 0;
  void ShowModal(const TCutViewerContent&) override { ++Shown; }
};

// How many of the parts the last cut list holds under `group` for section
// `letter` ("Mid Rail(s)" and "A": the mid rails of section A).
int Listed(const TWood& wood, const std::string& group, const char* letter) {
  std::string name = group;
  name.resize(std::max<std::size_t>(name.size(), 20), ' ');
  name += letter;
  int count = 0;
  for (int i = 0; i < wood.PartCount; ++i)
    if (wood.PartTable[std::size_t(i)].PartNames == name) count += wood.PartTable[std::size_t(i)].Quantity;
  return count;
}

// The tool buttons only run the interior editor; the window shows what the
// record holds afterwards.
TEST_F(PagesWindow, InteriorButtonsChangeTheSectionsRefuseAndUndo) {
  ASSERT_NO_FATAL_FAILURE(OnePanelDoors());
  const TCabinetRecord start = Cab();
  const std::uint8_t* a = Cab().Block(0);
  ASSERT_EQ(a[SectionByte::LowerDrawers], 1);  // the template: one drawer over one door
  QToolButton* drawer = Form->Interior().Button("AddDrawer");
  QToolButton* undo = Form->Interior().Button("UndoButton");
  ASSERT_TRUE(drawer && undo);
  EXPECT_EQ(drawer->toolTip(), QStringLiteral("Add Drawer"));
  EXPECT_EQ(Form->Interior().Button("AddMullion")->toolTip(), QStringLiteral("Add Mullion (Section The Cabinet)"));
  EXPECT_EQ(Form->Interior().Button("ClearCabinet")->toolTip(),
            QStringLiteral("Start Over (Using this cabinet and settings)"));
  EXPECT_FALSE(undo->isEnabled());  // nothing to undo after a load

  // Openings of 3 in. typed for the slots below the first, so that four
  // drawers and their rails fit the section over a door that can be made
  // and the fifth meets the count.
  for (const char* item : {"Opening/Drawer A2", "Opening/Drawer A3", "Opening/Drawer A4"}) {
    AnswerWhole(3);
    byhand::Choose(Form->Cabinet().DimsSort(), Form->Cabinet().DimsSort()->findText(QString::fromUtf8(item)));
    ASSERT_EQ(Cab().dims[DimensionIndex(item)], 3.0) << item;
  }

  // Accepted: one more drawer slot, one rebuild, the slot's opening selected,
  // and the section flags the option rules read are those of that rebuild.
  int rebuilds = Rebuilds();
  byhand::Press(drawer);
  EXPECT_EQ(a[SectionByte::LowerDrawers], 2);
  EXPECT_EQ(Rebuilds(), rebuilds + 1);
  EXPECT_TRUE(Boxes.Shown.empty());
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_EQ(Form->Cabinet().DimsSort()->currentText(), QStringLiteral("Opening/Drawer A2"));
  EXPECT_TRUE(std::equal(std::begin(Model->Layout().SectionFlags), std::end(Model->Layout().SectionFlags),
                         Form->Session().State().SectionFlags.begin()));

  byhand::Press(drawer);
  byhand::Press(drawer);
  ASSERT_EQ(a[SectionByte::LowerDrawers], 4);
  ASSERT_EQ(Form->Session().Interior.UndoStore.Count(), 3);

  // Refused: the message through XiDialog1, the record as it was, no
  // rebuild, no undo step.
  const TCabinetRecord full = Cab();
  rebuilds = Rebuilds();
  Boxes.Answers.push_back(TBoxButton::Ok);
  byhand::Press(drawer);
  EXPECT_EQ(LastMessage(),
            "A maximum of four drawers or openings together can be combined in each lower area of the section.");
  EXPECT_TRUE(SameRecord(full, Cab()));
  EXPECT_EQ(Rebuilds(), rebuilds);
  EXPECT_EQ(Form->Session().Interior.UndoStore.Count(), 3);

  // An opening unchecks its slot's box and face items in the list; undo
  // checks them again and goes back step by step to the loaded layout.
  Boxes.Answers.push_back(TBoxButton::Ok);
  byhand::Press(Form->Interior().Button("AddOpening"));  // refused too: four slots
  EXPECT_TRUE(SameRecord(full, Cab()));
  for (int i = 0; i < 3; ++i) byhand::Press(undo);
  EXPECT_EQ(LayoutBytes(Cab()), LayoutBytes(start));
  EXPECT_EQ(std::memcmp(Cab().Parts, start.Parts, kPartsCount), 0);
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_EQ(Form->Cabinet().DimsSort()->currentText().toStdString(), std::string(kDimensionNames[1]));

  // The partition button stays down and sends the next shelf into the
  // partition area.
  QToolButton* partition = Form->Interior().Button("AddPartition");
  byhand::Press(partition);
  EXPECT_TRUE(partition->isChecked());
  EXPECT_EQ(a[SectionByte::Partition], 1);
  byhand::Press(Form->Interior().Button("AddShelves"));
  EXPECT_EQ(a[SectionByte::UpperShelves], 1);

  // Force Empty Cabinet asks first; Yes empties the sections.
  Boxes.Answers.push_back(TBoxButton::Yes);
  ASSERT_TRUE(ByMenu("EmptyCabinet"));
  EXPECT_EQ(a[SectionByte::Partition], 0);
  EXPECT_EQ(a[SectionByte::LowerDrawers], 0);
  EXPECT_FALSE(partition->isChecked());
  EXPECT_FALSE(undo->isEnabled());

  // A third mullion is refused and shows the "Mullion Door" item of the
  // Parts page.
  QToolButton* mullion = Form->Interior().Button("AddMullion");
  byhand::Press(mullion);
  byhand::Press(mullion);
  ASSERT_EQ(Cab().SectionCount, 3);
  const TCabinetRecord three = Cab();
  Boxes.Answers.push_back(TBoxButton::Ok);
  byhand::Press(mullion);
  EXPECT_EQ(LastMessage().rfind("The maximum is two mullions that divide the cabinet into three sections.", 0), 0u);
  EXPECT_TRUE(SameRecord(three, Cab()));
  EXPECT_EQ(Form->findChild<QTabWidget*>(QStringLiteral("MillingPartsSet"))->currentWidget(), Form->Cabinet().PartsList());
  EXPECT_EQ(Form->Cabinet().PartsList()->currentRow(), 55);
}

TEST_F(PagesWindow, CheckListClicksShowTheRecordAndTheView) {
  QListWidget* milling = Form->Cabinet().MillingList();
  scene::TScene* owner = Model->Scene().Cabinet->Scene();
  ASSERT_NE(owner, nullptr);
  auto* found = owner->FindAs<scene::TCamera>("CabinetCamera");
  auto& camera = found ? *found : owner->Root().AddChild<scene::TCamera>("CabinetCamera");

  // A click always changes the mark: an item already in the state asked for
  // is clicked off first.
  auto click = [&](int item, bool on) {
    const Qt::CheckState want = on ? Qt::Checked : Qt::Unchecked;
    if (milling->item(item)->checkState() == want) milling->item(item)->setCheckState(on ? Qt::Unchecked : Qt::Checked);
    milling->item(item)->setCheckState(want);
  };
  // "Dado Back" on: its rule switches "Back Inside" on and "Scribe Back" off.
  click(6, false);
  int rebuilds = Rebuilds();
  click(6, true);
  EXPECT_EQ(Cab().Milling[MillingItem::DadoBack], 1);
  EXPECT_EQ(Cab().Milling[MillingItem::BackInside], 1);
  EXPECT_EQ(milling->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(Rebuilds(), rebuilds + 1);

  // "Scribe Back" is refused while "Dado Back" is checked: the box shows,
  // and the list is shown again from the record with the item unchecked.
  Boxes.Answers.push_back(TBoxButton::Ok);
  click(34, true);
  EXPECT_EQ(LastMessage(), "The selection \"Scribe Back\" cannot be used with dado back checked.");
  EXPECT_EQ(Cab().Milling[MillingItem::ScribeBack], 0);
  EXPECT_EQ(milling->item(34)->checkState(), Qt::Unchecked);
  EXPECT_EQ(milling->item(6)->checkState(), Qt::Checked);

  // "Corner 45" with nothing to undo: the layout is emptied at once and the
  // cabinet view turns.
  byhand::Press(Form->Interior().Button("AddDrawer"));
  byhand::Press(Form->Interior().Button("UndoButton"));
  ASSERT_TRUE(Form->Session().Interior.UndoStore.Empty());
  // The template is as deep as it is wide: its corner face has no opening.
  Boxes.Answers.push_back(TBoxButton::Ok);
  click(2, true);
  EXPECT_EQ(LastMessage(), kCorner45NoOpeningText);
  EXPECT_EQ(Cab().Milling[MillingItem::Corner45], 1);
  EXPECT_EQ(Cab().Block(0)[SectionByte::LowerDrawers], 0);
  EXPECT_FLOAT_EQ(Model->Scene().Cabinet->TurnAngle(), kCorner45View.CabinetTurnAngle);
  EXPECT_EQ(camera.Position[0], kCorner45View.CabinetCamera[0]);
  EXPECT_EQ(camera.Position[1], kCorner45View.CabinetCamera[1]);
  EXPECT_EQ(camera.Position[2], kCorner45View.CabinetCamera[2]);
  for (int item : kCorner45ClearGroup) EXPECT_EQ(milling->item(item)->checkState(), Qt::Unchecked) << item;

  // "Raised Door Multi Panels" on: "Raised Door" follows, status panel 2 says so.
  QListWidget* parts = Form->Cabinet().PartsList();
  if (parts->item(68)->checkState() == Qt::Checked) parts->item(68)->setCheckState(Qt::Unchecked);
  parts->item(68)->setCheckState(Qt::Checked);
  EXPECT_EQ(parts->item(67)->checkState(), Qt::Checked);
  EXPECT_EQ(Cab().Parts[PartsItem::RaisedDoor], 1);
  EXPECT_EQ(Form->StatusPanel("StatusBar2", 2)->text(), QStringLiteral("Multi: On"));

  // Door panels: the record, status panel 1 and a rebuild.
  rebuilds = Rebuilds();
  auto* panels = Form->findChild<QComboBox*>(QStringLiteral("NumberPanels"));
  byhand::Choose(panels, 2);
  EXPECT_EQ(Cab().NumberPanels, 3);
  EXPECT_EQ(Form->StatusPanel("StatusBar2", 1)->text(), QStringLiteral("3 Panel"));
  EXPECT_EQ(Rebuilds(), rebuilds + 1);
}

// A corner cabinet as deep as it is wide has a face with no opening between
// its stiles. Turning the template (24 x 24 in.) into one says so, and so does
// every width, depth or face-stile size typed that leaves it so; the values
// typed are kept, and a size that opens the face is taken without a word.
TEST_F(PagesWindow, ACorner45CabinetWhoseFaceHasNoOpeningSaysSo) {
  QListWidget* milling = Form->Cabinet().MillingList();
  ASSERT_EQ(milling->item(MillingItem::Corner45)->text(), QStringLiteral("Corner 45"));
  ASSERT_DOUBLE_EQ(Cab().dims[Dim::CabinetWidth], 24.0);
  ASSERT_DOUBLE_EQ(Cab().dims[Dim::CabinetDepth], 24.0);
  ASSERT_TRUE(Form->Session().Interior.UndoStore.Empty());  // nothing asked before the change

  Boxes.Answers.push_back(TBoxButton::Ok);
  QTabWidget* pages = Form->Cabinet().MillingPartsSet();
  byhand::ShowPage(pages, pages->indexOf(milling));
  ASSERT_TRUE(byhand::ClickRow(milling, milling->model()->index(MillingItem::Corner45, 0)));
  QTest::keyClick(milling, Qt::Key_Space);
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(LastMessage(), kCorner45NoOpeningText);
  EXPECT_EQ(Cab().Milling[MillingItem::Corner45], 1);
  EXPECT_EQ(milling->item(MillingItem::Corner45)->checkState(), Qt::Checked);

  struct TStep {
    const char* Item;
    int Typed;
    bool Warns;
  };
  const TStep steps[] = {
      {"Cabinet Width", 36, false},       // 36 x 24: a face 14 in. wide between the stiles
      {"Cabinet Depth", 36, true},        // as deep as wide
      {"Cabinet Depth", 24, false},
      {"Cabinet Width", 26, true},        // wider than deep, but the stiles meet
      {"Cabinet Height", 30, false},      // not a size of the face: nothing said
      {"Stile Face Left Width", 1, false},  // narrower stiles open it
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(std::string(step.Item) + " " + std::to_string(step.Typed));
    const std::size_t shown = Boxes.Shown.size();
    if (step.Warns) Boxes.Answers.push_back(TBoxButton::Ok);
    AnswerWhole(step.Typed);
    byhand::Choose(Form->Cabinet().DimsSort(), Form->Cabinet().DimsSort()->findText(QString::fromUtf8(step.Item)));
    EXPECT_EQ(Cab().dims[DimensionIndex(step.Item)], step.Typed);
    ASSERT_EQ(Boxes.Shown.size(), shown + (step.Warns ? 1 : 0)) << LastMessage();
    if (step.Warns) {
      EXPECT_EQ(LastMessage(), kCorner45NoOpeningText);
    }
  }
}

// Drawer slots and rails that would take more than their lower area are
// refused in words, whichever comes last, the partition or the drawer; the
// cabinet stays as it was and the cut list holds the rails of the drawers
// there are.
TEST_F(PagesWindow, AnInteriorThatDoesNotFitIsRefusedInWords) {
  ASSERT_NO_FATAL_FAILURE(OnePanelDoors());
  const std::uint8_t* a = Cab().Block(0);
  ASSERT_EQ(a[SectionByte::LowerDrawers], 1);  // the template: one drawer over one door
  QToolButton* drawer = Form->Interior().Button("AddDrawer");
  QToolButton* partition = Form->Interior().Button("AddPartition");
  QToolButton* undo = Form->Interior().Button("UndoButton");
  byhand::Press(Form->Interior().Button("AddMullion"));
  byhand::Press(drawer);
  ASSERT_EQ(a[SectionByte::LowerDrawers], 2);
  ASSERT_TRUE(Boxes.Shown.empty()) << LastMessage();

  auto refused = [&](QToolButton* button) {
    const TCabinetRecord before = Cab();
    const int rebuilds = Rebuilds(), steps = Form->Session().Interior.UndoStore.Count();
    const std::size_t shown = Boxes.Shown.size();
    Boxes.Answers.push_back(TBoxButton::Ok);
    byhand::Press(button);
    ASSERT_EQ(Boxes.Shown.size(), shown + 1);
    const std::string said = LastMessage();
    EXPECT_EQ(said.rfind(
        "There is no room for this in section A: the opening left in its lower area would come out at -", 0),
              0u)
        << said;
    EXPECT_NE(said.find("Nothing was changed."), std::string::npos) << said;
    EXPECT_TRUE(SameRecord(before, Cab()));
    EXPECT_FALSE(partition->isChecked());
    EXPECT_EQ(Rebuilds(), rebuilds);
    EXPECT_EQ(Form->Session().Interior.UndoStore.Count(), steps);
  };
  TQuietViewer viewer;
  Form->Cut1().Viewer = &viewer;
  auto midRails = [&] {
    EXPECT_TRUE(ByMenu("FaceCutList"));
    return Listed(Form->Wood1(), "Mid Rail(s)", "A");
  };

  // The partition would take half the section from under two drawers.
  refused(partition);
  EXPECT_EQ(midRails(), 2);

  // With the partition in first, the second drawer is the one refused.
  byhand::Press(undo);
  ASSERT_EQ(a[SectionByte::LowerDrawers], 1);
  const std::size_t shown = Boxes.Shown.size();
  byhand::Press(partition);
  ASSERT_EQ(a[SectionByte::Partition], 1);
  byhand::Press(partition);  // up again: the next drawer goes under the partition
  ASSERT_FALSE(partition->isChecked());
  ASSERT_EQ(Boxes.Shown.size(), shown) << LastMessage();
  refused(drawer);
  EXPECT_EQ(a[SectionByte::LowerDrawers], 1);
  EXPECT_EQ(midRails(), 1);
  EXPECT_EQ(viewer.Shown, 2);
  Form->Cut1().Viewer = nullptr;
}

// A cabinet file that already holds drawers taking more than their lower
// area says so as it opens: the rail under the last drawer and the door
// under them have no room. The lists hold neither, and name both.
TEST_F(PagesWindow, ACabinetFileWhoseDrawersFillTheAreaListsNoPartForTheMissingOpening) {
  TQuietViewer viewer;
  Form->Cut1().Viewer = &viewer;
  auto listed = [&](const char* list, const char* group) {
    EXPECT_TRUE(ByMenu(list));
    return Listed(Form->Wood1(), group, "A");
  };
  ASSERT_EQ(Cab().Block(0)[SectionByte::LowerDoors], 1);
  ASSERT_EQ(listed("FaceCutList", "Mid Rail(s)"), 1);
  ASSERT_GT(listed("DoorCutList", "Door Top Rail(s)"), 0);

  TCabinetRecord full = Cab();
  full.Block(0)[SectionByte::LowerDrawers] = 2;
  full.Block(0)[SectionByte::Partition] = 1;
  OpenCabinetFile(full, "Crowded.k3D", true);
  EXPECT_EQ(LastMessage(),
            "The cabinet \"Crowded.k3D\" has no room for these:\r\rSection A: the opening left in its lower area "
            "comes out at -1 1/4.\rSection A: the opening of each door in its lower area comes out at -1 1/4.\r\r"
            "These are not made: none of their parts is drawn, cut or listed:\rDoor 1A\rMid Rail 2A\r\rMake the "
            "cabinet taller or the drawer openings of section A smaller.");
  ASSERT_EQ(Cab().Block(0)[SectionByte::LowerDrawers], 2);
  ASSERT_LT(Model->Layout().LowerOpeningHeight[0], 0.0);
  const std::size_t shown = Boxes.Shown.size();
  Boxes.Answers = {TBoxButton::Ok};
  EXPECT_EQ(listed("FaceCutList", "Mid Rail(s)"), 1);
  ASSERT_EQ(Boxes.Shown.size(), shown + 1);
  EXPECT_EQ(LastMessage(),
            "There is no room to make these doors, drawers and rails. None of their parts is in the cutlist or the "
            "part files:\r\rMid Rail 2A\r\rMore doors or drawers than fit. Make the cabinet or its openings larger, "
            "or give it fewer doors or drawers, and save it.");
  Boxes.Answers = {TBoxButton::Ok};
  EXPECT_EQ(listed("DoorCutList", "Door Top Rail(s)"), 0);
  ASSERT_EQ(Boxes.Shown.size(), shown + 2);
  EXPECT_EQ(LastMessage(),
            "There is no room to make these doors and drawers. None of their parts is in the cutlist or the part "
            "files:\r\rDoor 1A\r\rMore doors or drawers than fit. Make the cabinet or its openings larger, or give "
            "it fewer doors or drawers, and save it.");
  Form->Cut1().Viewer = nullptr;
}

bool Metric(TMainForm& form) { return !form.Fraction1().FractionOn && !form.Fraction1().DecimalOn; }
// The length the box answers for `typed`, a whole number, over `offered`:
// millimetres in the metric mode; in fractions the whole inches typed and
// the fraction the box offered, left as it was.
double TypedInches(TMainForm& form, int typed, double offered) {
  return Metric(form) ? typed * InchPerMillimetre : typed + (offered - std::trunc(offered));
}

// The list's row reached as a person reaches it: a click on the first row in
// view, Home, then Down to it. False when the row is not the current one.
bool ReachRow(QListWidget* list, int row) {
  if (!byhand::ClickRow(list, list->indexAt(QPoint(1, 1)))) return false;
  QTest::keyClick(list, Qt::Key_Home);
  for (int i = 0; i < row; ++i) QTest::keyClick(list, Qt::Key_Down);
  return list->currentRow() == row;
}

// Whether the box's message breaks one of `lengths` ("-8 3/16") over two
// lines at any width the box could be drawn at: the label's own text and
// font, each of its paragraphs laid out as a word-wrapped label lays it out,
// at every width up to the label's own.
bool BreaksALength(const QLabel* label, const std::vector<QString>& lengths) {
  const QString text = label->text();
  QString read = text;  // as a person reads it
  read.replace(QChar(QChar::Nbsp), QLatin1Char(' '));
  for (int width = 8; width <= label->width(); ++width) {
    int offset = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
      QTextLayout layout(paragraph, label->font());
      QTextOption option;
      option.setWrapMode(QTextOption::WordWrap);
      layout.setTextOption(option);
      layout.beginLayout();
      std::vector<int> starts;
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts.push_back(offset + line.textStart());
      }
      layout.endLayout();
      for (const QString& length : lengths)
        for (int at = read.indexOf(length); at >= 0; at = read.indexOf(length, at + 1))
          for (int start : starts)
            if (start > at && start < at + int(length.size())) return true;
      offset += int(paragraph.size()) + 1;
    }
  }
  return false;
}

// A person's steps in millimetres, each box read and answered with its own
// key: three drawers of 140 banked, the first typed 500 (kept, and said not
// to be used while banked), then Undo three times. The last boxes name what
// the layout put back has no room for, drawer 3 below the lower area among
// them; the view draws no drawer 3, and the drawer list names it. Saved and
// opened again in fractions, the file's box says the same, and none of its
// lengths breaks over two lines at any width the box is drawn at.
TEST_F(PagesWindow, AnUndoAndAnOpenedFileSayInTheirBoxesWhatHasNoRoom) {
  TQtFractionWindow box(&Boxes);
  SetDefaultFractionWindow(&box);
  TQuietViewer viewer;
  Form->Cut1().Viewer = &viewer;
  ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
  ASSERT_TRUE(Metric(*Form));
  {
    test::TRealBoxes boxes(&Boxes);
    boxes.Steps.push_back(test::TBoxStep::Yes);
    ASSERT_TRUE(ByMenu("EmptyCabinet"));
    ASSERT_TRUE(test::WaitPastPostedEvents());
    ASSERT_EQ(boxes.Shown.size(), 1u);
  }
  for (int i = 0; i < 3; ++i) byhand::Press(Form->Interior().Button("AddDrawer"));
  for (const char* item : {"Opening/Drawer A1", "Opening/Drawer A2", "Opening/Drawer A3"})
    ASSERT_TRUE(TypeSize(box, item, QStringLiteral("140"))) << item;
  for (int i = 0; i < 3; ++i) byhand::Press(Form->Interior().Button("BankDrawers"));
  ASSERT_EQ(Cab().Block(0)[SectionByte::BankedDrawers], 3);
  {
    test::TRealBoxes boxes(&Boxes);
    boxes.Steps.push_back(test::TBoxStep::Enter);
    ASSERT_TRUE(TypeSize(box, "Opening/Drawer A1", QStringLiteral("500")));
    ASSERT_TRUE(test::WaitPastPostedEvents());
    EXPECT_EQ(boxes.Shown,
              std::vector<std::string>{
                  "The height is kept, but drawer 1 in the lower area of section A is banked: banked drawers share "
                  "what the drawers above them leave, and take no height of their own. The height typed is used "
                  "once the drawer is no longer banked."});
  }
  ASSERT_NEAR(Cab().dims[Dim::OpeningDrawerA1], 500 * InchPerMillimetre, 1e-9);
  QToolButton* undo = Form->Interior().Button("UndoButton");
  {
    test::TRealBoxes boxes(&Boxes);
    boxes.Steps = {test::TBoxStep::Ok, test::TBoxStep::Enter};
    for (int i = 0; i < 3; ++i) byhand::Press(undo);
    ASSERT_TRUE(test::WaitPastPostedEvents());
    ASSERT_EQ(boxes.Shown.size(), 2u);
    EXPECT_EQ(boxes.Shown[1],
              "Undo put back the interior of an earlier step. With the sizes typed since, it has no room for these:"
              "\n\nSection A: the opening left in its lower area comes out at -208, with a rail under its last "
              "drawer.\nSection A: drawer 3 in its lower area reaches 170 below the bottom of the area.\n\nThese "
              "are not made: none of their parts is drawn, cut or listed:\nMid Rail 3A\n\nMake the cabinet taller or "
              "the drawer openings of section A smaller, or bank its drawers: press Bank once for each.");
  }
  ASSERT_EQ(Cab().Block(0)[SectionByte::BankedDrawers], 0);
  // The view draws the two drawers that fit, not the third.
  const TCabinetScene& scene = Model->Scene();
  EXPECT_TRUE(scene.Drawer[std::size_t(DrawerIndex(1, AreaA))]->Visible);
  EXPECT_TRUE(scene.Drawer[std::size_t(DrawerIndex(2, AreaA))]->Visible);
  EXPECT_FALSE(scene.Drawer[std::size_t(DrawerIndex(3, AreaA))]->Visible);
  Shot("undo-leaves-drawer-3-below");
  {
    test::TRealBoxes boxes(&Boxes);
    boxes.Steps.push_back(test::TBoxStep::Ok);
    ASSERT_TRUE(ByMenu("DrawerCutList"));
    ASSERT_TRUE(test::WaitPastPostedEvents());
    EXPECT_EQ(boxes.Shown,
              std::vector<std::string>{
                  "There is no room to make these doors and drawers. None of their parts is in the cutlist or the "
                  "part files:\n\nDrawer 3A\n\nMore doors or drawers than fit. Make the cabinet or its openings "
                  "larger, or give it fewer doors or drawers, and save it."});
  }
  EXPECT_EQ(Listed(Form->Wood1(), "Drawer Face(s)", "A"), 2);

  Files.Answers.push_back(Data / "Cabinets" / "Crowded.k3D");
  ASSERT_TRUE(ByMenu("SaveFile"));
  ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
  ASSERT_TRUE(Form->Fraction1().FractionOn);
  {
    test::TRealBoxes boxes(&Boxes);
    boxes.Steps.push_back(test::TBoxStep::Enter);
    bool broken = true;
    boxes.WhileOpen = [&] {
      if (auto* form = qobject_cast<TMessageForm*>(QApplication::activeModalWidget()))
        broken = BreaksALength(form->MessageLabel(), {QStringLiteral("-8 3/16"), QStringLiteral("6 11/16")});
    };
    Files.Answers.push_back(Data / "Cabinets" / "Crowded.k3D");
    ASSERT_TRUE(ByMenu("OpenFile"));
    RunOut(Form->SessionTimer("OpenCabinetClock"));
    ASSERT_TRUE(test::WaitPastPostedEvents());
    EXPECT_EQ(boxes.Shown,
              std::vector<std::string>{
                  "The cabinet \"Crowded.k3D\" has no room for these:\n\nSection A: the opening left in its lower "
                  "area comes out at -8 3/16, with a rail under its last drawer.\nSection A: drawer 3 in its lower "
                  "area reaches 6 11/16 below the bottom of the area.\n\nThese are not made: none of their parts is "
                  "drawn, cut or listed:\nDrawer 3A\nMid Rail 2A\nMid Rail 3A\n\nMake the cabinet taller or the "
                  "drawer openings of section A smaller, or bank its drawers: press Bank once for each."});
    EXPECT_FALSE(broken);
  }
  EXPECT_FALSE(Model->Scene().Drawer[std::size_t(DrawerIndex(3, AreaA))]->Visible);
  Form->Cut1().Viewer = nullptr;
  SetDefaultFractionWindow(&Input);
}

// A size typed into the length box that would leave an opening below zero
// is refused in the words of the interior commands: the cabinet stays as it
// was, nothing is rebuilt and the status bar shows the size kept. A size
// that leaves every opening at zero or more is taken. In inches and in
// millimetres.
TEST_F(PagesWindow, ATypedSizeThatLeavesNoRoomIsRefusedInWords) {
  TQtFractionWindow box(&Boxes);
  SetDefaultFractionWindow(&box);
  auto* bar = Form->findChild<TWqStatusBar*>(QStringLiteral("StatusSettings"));
  ASSERT_TRUE(bar);
  ASSERT_EQ(Cab().Block(0)[SectionByte::LowerDrawers], 1);  // the template: one drawer over one door
  struct TCase {
    const char* Item;
    int Inches, Millimetres;  // the size typed in each mode
    const char* Said[2];      // the refusal, in inches and in millimetres; none: taken
  };
  const TCase cases[] = {
      {"Opening/Drawer A1", 40, 1016,
       {"There is no room for this in section A: the opening left in its lower area "
        "would come out at -15. Nothing was changed.",
        "There is no room for this in section A: the opening left in its lower area "
        "would come out at -368. Nothing was changed."}},
      {"Cabinet Height", 10, 250,
       {"There is no room for this in section A: the opening left in its lower area "
        "would come out at -4. Nothing was changed.",
        "There is no room for this in section A: the opening left in its lower area "
        "would come out at -195. Nothing was changed."}},
      {"Toekick Height", 30, 760,
       {"There is no room for this in section A: the opening left in its lower area "
        "would come out at -6. Nothing was changed.",
        "There is no room for this in section A: the opening left in its lower area "
        "would come out at -214. Nothing was changed."}},
      {"Rail Face Bottom Width", 30, 760,
       {"There is no room for this in section A: the opening left in its lower area "
        "would come out at -9. Nothing was changed.",
        "There is no room for this in section A: the opening left in its lower area "
        "would come out at -290. Nothing was changed."}},
      {"Cabinet Width", 2, 50,
       {"There is no room for this in section A: its width would come out at -1. Nothing was changed.",
        "There is no room for this in section A: its width would come out at -26. Nothing was changed."}},
      {"Stile Face Left Width", 30, 760,
       {"There is no room for this in section A: its width would come out at -8. Nothing was changed.",
        "There is no room for this in section A: its width would come out at -36. Nothing was changed."}},
      {"Opening/Drawer A1", 8, 210, {}},
      {"Cabinet Width", 30, 740, {}},
  };
  for (const char* mode : {"inches", "millimetres"}) {
    if (std::string(mode) == "millimetres") {
      ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
      ASSERT_TRUE(Metric(*Form));
    }
    for (const TCase& c : cases) {
      const int typed = Metric(*Form) ? c.Millimetres : c.Inches;
      SCOPED_TRACE(std::string(mode) + ": " + c.Item + " " + std::to_string(typed));
      const TCabinetRecord before = Cab();
      const int item = DimensionIndex(c.Item);
      const int rebuilds = Rebuilds();
      const double inches = TypedInches(*Form, typed, before.dims[item]);
      const char* said = c.Said[Metric(*Form) ? 1 : 0];
      test::TRealBoxes boxes(&Boxes);
      if (said) boxes.Steps.push_back(test::TBoxStep::Ok);
      ASSERT_TRUE(TypeSize(box, c.Item, QString::number(typed)));
      ASSERT_TRUE(test::WaitPastPostedEvents());
      if (said) {
        ASSERT_EQ(boxes.Shown.size(), 1u);
        EXPECT_EQ(boxes.Shown[0], said);
        EXPECT_TRUE(SameRecord(before, Cab()));
        EXPECT_EQ(Rebuilds(), rebuilds);
        EXPECT_EQ(bar->ShownText(1).toStdString(), Form->Fraction1().LengthText(before.dims[item]));
      } else {
        EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front();
        EXPECT_NEAR(Cab().dims[item], inches, 1e-9);
        EXPECT_GT(Rebuilds(), rebuilds);
        EXPECT_GE(Model->Layout().LowerOpeningHeight[0], 0.0);
        EXPECT_EQ(bar->ShownText(1).toStdString(), Form->Fraction1().LengthText(inches));
      }
    }
  }

  // A section's width typed while the section takes what is left changes
  // nothing yet; fixing the section at it would leave the other section less
  // than nothing, and is refused the same way.
  byhand::Press(Form->Interior().Button("AddMullion"));
  ASSERT_EQ(Cab().SectionCount, 2);
  ASSERT_EQ(Cab().Block(0)[SectionByte::WidthFixed], 0);
  const int wide = int(std::lround(Cab().dims[Dim::CabinetWidth] / InchPerMillimetre));  // as wide as the cabinet
  ASSERT_TRUE(TypeSize(box, "Opening Section A", QString::number(wide)));
  ASSERT_NEAR(Cab().dims[Dim::OpeningSectionA], wide * InchPerMillimetre, 1e-9);
  const TCabinetRecord before = Cab();
  const int rebuilds = Rebuilds(), steps = Form->Session().Interior.UndoStore.Count();
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps.push_back(test::TBoxStep::Ok);
  byhand::Press(Form->Interior().Button("AddSpace"));
  ASSERT_TRUE(test::WaitPastPostedEvents());
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0],
            "There is no room for this in section B: its width would come out at -114. Nothing was changed.");
  EXPECT_TRUE(SameRecord(before, Cab()));
  EXPECT_EQ(Rebuilds(), rebuilds);
  EXPECT_EQ(Form->Session().Interior.UndoStore.Count(), steps);
  SetDefaultFractionWindow(&Input);
}

// A Parts or Milling choice whose cabinet would leave an opening below zero
// is refused in the same words: its check mark goes back, the cabinet stays
// as it was, and so does the dimension chosen in the list. The same choice
// on a cabinet with room is taken, and chooses its dimension. In inches and
// in millimetres.
TEST_F(PagesWindow, AnOptionThatLeavesNoRoomIsRefusedInWords) {
  QTabWidget* pages = Form->Cabinet().MillingPartsSet();
  QComboBox* dims = Form->Cabinet().DimsSort();
  struct TCase {
    bool PartsList;
    int Item;
    double Width;      // the cabinet's width
    int Doors;         // lower doors of section A
    const char* Said[2];  // the refusal, in inches and in millimetres; none: taken
    const char* Chooses = nullptr;  // the dimension the choice, taken, chooses in the list
  };
  const TCase cases[] = {
      {false, MillingItem::Corner90Left, 14, 1,
       {"There is no room for this in section A: its width would come out at -1. Nothing was changed.",
        "There is no room for this in section A: its width would come out at -25. Nothing was changed."}},
      {false, MillingItem::Corner90Left, 24, 1, {}, "Blind Corner Depth"},
      {true, PartsItem::MullionDoor, 4, 2,
       {"There is no room for this in section A: the panel of each door in its lower area would come out at -3 3/4. "
        "Nothing was changed.",
        "There is no room for this in section A: the panel of each door in its lower area would come out at -95. "
        "Nothing was changed."}},
      {true, PartsItem::MullionDoor, 24, 2, {}},
  };
  const TCabinetRecord start = Cab();
  ASSERT_EQ(start.Milling[MillingItem::Corner90Left], 0);
  ASSERT_EQ(start.Parts[PartsItem::MullionDoor], 0);
  for (const char* mode : {"inches", "millimetres"}) {
    if (std::string(mode) == "millimetres") {
      ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
      ASSERT_TRUE(Metric(*Form));
    }
    for (const TCase& c : cases) {
      QListWidget* list = c.PartsList ? Form->Cabinet().PartsList() : Form->Cabinet().MillingList();
      SCOPED_TRACE(std::string(mode) + ": " + list->item(c.Item)->text().toStdString() + " on a cabinet " +
                   std::to_string(c.Width) + " wide");
      TCabinetRecord shaped = start;
      shaped.dims[Dim::CabinetWidth] = c.Width;
      shaped.Block(0)[SectionByte::LowerDoors] = std::uint8_t(c.Doors);
      OpenCabinetFile(shaped, "Narrow.k3D", false, true);
      // Chosen in the list, and its value left as the box offers it.
      Input.Steps.push_back([](TFractionInput& in) { in.PressEnter(); });
      byhand::Choose(dims, dims->findText(QStringLiteral("Cabinet Depth")));
      ASSERT_TRUE(Input.Steps.empty());
      ASSERT_EQ(dims->currentText(), QStringLiteral("Cabinet Depth"));
      const TCabinetRecord before = Cab();
      const int rebuilds = Rebuilds();
      const char* said = c.Said[Metric(*Form) ? 1 : 0];
      test::TRealBoxes boxes(&Boxes);
      if (said) boxes.Steps.push_back(test::TBoxStep::Ok);
      byhand::ShowPage(pages, pages->indexOf(list));
      ASSERT_TRUE(ReachRow(list, c.Item)) << "at row " << list->currentRow();
      QTest::keyClick(list, Qt::Key_Space);
      ASSERT_TRUE(test::WaitPastPostedEvents());
      const std::uint8_t now = (c.PartsList ? Cab().Parts : Cab().Milling)[c.Item];
      if (said) {
        ASSERT_EQ(boxes.Shown.size(), 1u);
        EXPECT_EQ(boxes.Shown[0], said);
        EXPECT_TRUE(SameRecord(before, Cab()));
        EXPECT_EQ(list->item(c.Item)->checkState(), Qt::Unchecked);
        EXPECT_EQ(dims->currentText().toStdString(), "Cabinet Depth");
        EXPECT_EQ(Form->Session().State().DimensionItem, Dim::CabinetDepth);
      } else {
        EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front();
        EXPECT_EQ(now, 1);
        EXPECT_EQ(list->item(c.Item)->checkState(), Qt::Checked);
        EXPECT_GT(Rebuilds(), rebuilds);
        EXPECT_EQ(dims->currentText().toStdString(), c.Chooses ? c.Chooses : "Cabinet Depth");
      }
    }
  }
}

// A thickness set on the Cabinet tab's "Set" page that leaves a frameless
// cabinet (whose face widths are its carcass thicknesses) an opening below
// zero is refused in the same words: the cabinet, its thickness label and
// its file stay as they were and nothing is rebuilt. A thickness that fits
// is taken. Typed into the length box or taken from the material chosen in
// the selection editor; in inches and in millimetres.
TEST_F(PagesWindow, AThicknessThatLeavesNoRoomIsRefusedInWords) {
  TQtFractionWindow box(&Boxes);
  SetDefaultFractionWindow(&box);
  QTabWidget* pages = Form->Cabinet().MillingPartsSet();
  auto* categories = Form->findChild<QComboBox*>(QStringLiteral("CabinetPartsSort"));
  auto* editor = Form->findChild<QComboBox*>(QStringLiteral("SelectionEditor"));
  auto* thickShown = Form->findChild<QLabel*>(QStringLiteral("CabinetPartThick"));
  auto button = [&](const char* name) { return Form->findChild<QToolButton*>(QString::fromUtf8(name)); };
  ASSERT_TRUE(categories && editor && thickShown);
  // A material three quarters thick to choose.
  int threeQuarters = -1;
  for (int i = 0; i < editor->count() && threeQuarters < 0; ++i)
    if (editor->itemText(i).endsWith(QStringLiteral("-3/4"))) threeQuarters = i;
  ASSERT_GE(threeQuarters, 0);
  constexpr double kSide = 0.5;  // both sides of the cabinet in its file
  struct TCase {
    const char* Button;    // XiButton18 asks for a thickness; the others take the chosen material's
    int Part;              // its category is chosen in the list above the buttons
    double Width;          // the cabinet's width
    int Inches, Millimetres;  // the thickness typed in each mode
    const char* Said[2];      // the refusal, in inches and in millimetres; none: taken
  };
  const TCase cases[] = {
      {"XiButton18", Category::CabinetSideLeft, 24, 30, 760,
       {"There is no room for this in section A: its width would come out at -7. Nothing was changed.",
        "There is no room for this in section A: its width would come out at -163. Nothing was changed."}},
      {"XiButton18", Category::CabinetTop, 24, 40, 1000,
       {"There is no room for this in section A: the opening left in its lower area "
        "would come out at -17 3/4. Nothing was changed.",
        "There is no room for this in section A: the opening left in its lower area "
        "would come out at -416. Nothing was changed."}},
      {"XiButton18", Category::CabinetTop, 24, 1, 25, {}},
      {"XiButton17", Category::CabinetSideLeft, 1.2, 0, 0,
       {"There is no room for this in section A: its width would come out below 0. Nothing was changed.",
        "There is no room for this in section A: its width would come out at -1. Nothing was changed."}},
      {"XiButton20", Category::CabinetTop, 1.2, 0, 0,
       {"There is no room for this in section A: its width would come out at -5/16. Nothing was changed.",
        "There is no room for this in section A: its width would come out at -8. Nothing was changed."}},
      {"XiButton20", Category::CabinetTop, 24, 0, 0, {}},
  };
  TCabinetRecord start = Cab();
  start.Parts[kFaceFrameCabinetByte] = 0;
  start.thk[Category::CabinetSideLeft] = start.thk[Category::CabinetSideRight] = kSide;
  for (const char* mode : {"inches", "millimetres"}) {
    if (std::string(mode) == "millimetres") {
      ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
      ASSERT_TRUE(Metric(*Form));
    }
    for (const TCase& c : cases) {
      const bool typing = std::string(c.Button) == "XiButton18";
      const int typed = Metric(*Form) ? c.Millimetres : c.Inches;
      const std::string part(kMaterialCategoryNames[c.Part]);
      SCOPED_TRACE(std::string(mode) + ": " + button(c.Button)->text().toStdString() + " on \"" + part +
                   "\" of a cabinet " + std::to_string(c.Width) + " wide" +
                   (typing ? ", typed " + std::to_string(typed) : std::string()));
      TCabinetRecord shaped = start;
      shaped.dims[Dim::CabinetWidth] = c.Width;
      OpenCabinetFile(shaped, "Frameless.k3D", false, true);
      const std::optional<std::string> file = ReadWholeFile(Data / "Cabinets" / "Frameless.k3D");
      ASSERT_TRUE(file);
      byhand::Choose(editor, threeQuarters);
      byhand::ShowPage(pages, "SetSettings");
      byhand::Choose(categories, categories->findText(QString::fromStdString(part)));
      const TCabinetRecord before = Cab();
      const std::string thickBefore = thickShown->text().toStdString();
      const int rebuilds = Rebuilds();
      const double inches = typing ? TypedInches(*Form, typed, before.thk[c.Part]) : 0.75;
      const char* said = c.Said[Metric(*Form) ? 1 : 0];
      test::TRealBoxes boxes(&Boxes);
      // A typed thickness that is taken looks up the price of the material
      // of that thickness, which the list does not hold.
      if (said || typing) boxes.Steps.push_back(test::TBoxStep::Ok);
      if (typing)
        ASSERT_TRUE(TypeLength(box, QString::number(typed), [&] { byhand::Press(button(c.Button)); }));
      else
        byhand::Press(button(c.Button));
      ASSERT_TRUE(test::WaitPastPostedEvents());
      if (said) {
        ASSERT_EQ(boxes.Shown.size(), 1u);
        EXPECT_EQ(boxes.Shown[0], said);
        EXPECT_TRUE(SameRecord(before, Cab()));
        EXPECT_EQ(Rebuilds(), rebuilds);
        EXPECT_EQ(thickShown->text().toStdString(), thickBefore);
        EXPECT_EQ(ReadWholeFile(Data / "Cabinets" / "Frameless.k3D"), file);
      } else {
        EXPECT_TRUE(boxes.Steps.empty());
        for (const std::string& shown : boxes.Shown)
          EXPECT_TRUE(shown.starts_with("No price was found in the selection editor")) << shown;
        EXPECT_NEAR(Cab().thk[c.Part], inches, 1e-9);
        EXPECT_GT(Rebuilds(), rebuilds);
        EXPECT_EQ(thickShown->text().toStdString(), "Thick: " + Form->Fraction1().LengthText(inches));
      }
    }
  }
  SetDefaultFractionWindow(&Input);
}


constexpr const char* kCornerFaceSaid =
    "There is no room for this in section A: the face of this 45 corner cabinet has no opening. Nothing was "
    "changed.";

// Undo walks back also against a size typed since its step was taken: the
// template's drawer banked, the cabinet typed 12 in. high (the banked drawer
// takes what is left), then Undo puts the 5 1/2 in. drawer and its rail
// back into a lower area 4 1/2 in. high, and the door under them. The step
// is taken back, and a box says what has no room and what to change; the
// cut list names the door it cannot make. With the height typed back, the
// door is made again.
TEST_F(PagesWindow, AnUndoThatLeavesNoRoomAgainstASizeTypedSinceWalksBackAndSaysSo) {
  TQuietViewer viewer;
  Form->Cut1().Viewer = &viewer;
  auto listed = [&](const char* list, const char* group) {
    EXPECT_TRUE(ByMenu(list));
    return Listed(Form->Wood1(), group, "A");
  };
  const std::uint8_t* a = Cab().Block(0);
  ASSERT_EQ(a[SectionByte::LowerDrawers], 1);  // the template: one drawer over one door
  ASSERT_EQ(a[SectionByte::LowerDoors], 1);
  QToolButton* undo = Form->Interior().Button("UndoButton");
  const TCabinetRecord unbanked = Cab();
  byhand::Press(Form->Interior().Button("BankDrawers"));
  ASSERT_EQ(a[SectionByte::BankedDrawers], 1);
  ASSERT_EQ(a[SectionByte::LowerDoors], 0);
  ASSERT_TRUE(undo->isEnabled());
  AnswerWhole(12);
  byhand::Choose(Form->Cabinet().DimsSort(), Form->Cabinet().DimsSort()->findText(QStringLiteral("Cabinet Height")));
  ASSERT_EQ(Cab().dims[Dim::CabinetHeight], 12.0);
  ASSERT_TRUE(Boxes.Shown.empty()) << LastMessage();

  const int rebuilds = Rebuilds(), steps = Form->Session().Interior.UndoStore.Count();
  {
    test::TRealBoxes boxes(&Boxes);
    boxes.Steps.push_back(test::TBoxStep::Ok);
    byhand::Press(undo);
    ASSERT_TRUE(test::WaitPastPostedEvents());
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0],
              "Undo put back the interior of an earlier step. With the sizes typed since, it has no room for these:"
              "\n\nSection A: the opening left in its lower area comes out at -2 1/2.\nSection A: drawer 1 in its "
              "lower area reaches 1 below the bottom of the area.\nSection A: the opening of each door in its lower "
              "area comes out at -2 1/2.\n\nThese are not made: none of their parts is drawn, cut or listed:\n"
              "Drawer 1A\nDoor 1A\nMid Rail 1A\n\nMake the cabinet taller or the drawer openings of section A "
              "smaller.");
  }
  EXPECT_TRUE(LayoutBytes(Cab()) == LayoutBytes(unbanked));
  EXPECT_EQ(Cab().dims[Dim::CabinetHeight], 12.0);
  EXPECT_EQ(Rebuilds(), rebuilds + 1);
  EXPECT_EQ(Form->Session().Interior.UndoStore.Count(), steps - 1);
  EXPECT_EQ(undo->isEnabled(), steps > 1);
  Boxes.Answers = {TBoxButton::Ok};
  EXPECT_EQ(listed("DoorCutList", "Door Top Rail(s)"), 0);
  EXPECT_EQ(LastMessage(),
            "There is no room to make these doors and drawers. None of their parts is in the cutlist or the part "
            "files:\r\rDoor 1A\r\rMore doors or drawers than fit. Make the cabinet or its openings larger, or give "
            "it fewer doors or drawers, and save it.");
  Boxes.Answers = {TBoxButton::Ok};
  EXPECT_EQ(listed("DrawerCutList", "Drawer Face(s)"), 0);
  EXPECT_EQ(LastMessage(),
            "There is no room to make these doors and drawers. None of their parts is in the cutlist or the part "
            "files:\r\rDrawer 1A\r\rMore doors or drawers than fit. Make the cabinet or its openings larger, or "
            "give it fewer doors or drawers, and save it.");

  AnswerWhole(34);
  byhand::Choose(Form->Cabinet().DimsSort(), Form->Cabinet().DimsSort()->findText(QStringLiteral("Cabinet Height")));
  ASSERT_EQ(Cab().dims[Dim::CabinetHeight], 34.0);
  EXPECT_EQ(listed("FaceCutList", "Mid Rail(s)"), 1);
  EXPECT_GT(listed("DoorCutList", "Door Top Rail(s)"), 0);
  Form->Cut1().Viewer = nullptr;
}

// A 45 corner cabinet whose face has no opening (the 24 x 24 in. template
// turned into one) says so, as it did, and takes nothing into that face:
// a drawer, a door or a partition is refused in words and nothing is listed
// for it. Opened from a file that already holds drawers there, it takes no
// drawer more. A face that did open is not typed shut under its
// drawers and doors, in inches or millimetres. Undo of the step that made
// the corner cabinet gives the square cabinet back: its drawers, "Corner 45"
// unticked and the view turned square again.
TEST_F(PagesWindow, A45CornerFaceWithNoOpeningTakesNothingIn) {
  TQtFractionWindow box(&Boxes);
  TQuietViewer viewer;
  Form->Cut1().Viewer = &viewer;
  QListWidget* milling = Form->Cabinet().MillingList();
  QTabWidget* pages = Form->Cabinet().MillingPartsSet();
  auto tool = [&](const char* name) { return Form->Interior().Button(name); };
  auto corner45 = [&](std::initializer_list<test::TBoxStep> answers) {
    test::TRealBoxes boxes(&Boxes);
    boxes.Steps = answers;
    byhand::ShowPage(pages, pages->indexOf(milling));
    EXPECT_TRUE(ReachRow(milling, MillingItem::Corner45)) << "at row " << milling->currentRow();
    QTest::keyClick(milling, Qt::Key_Space);
    EXPECT_TRUE(test::WaitPastPostedEvents());
    EXPECT_TRUE(boxes.Steps.empty());
    return boxes.Shown;
  };
  auto refused = [&](const std::function<void()>& act, const std::string& said) {
    const TCabinetRecord before = Cab();
    const int rebuilds = Rebuilds();
    test::TRealBoxes boxes(&Boxes);
    boxes.Steps.push_back(test::TBoxStep::Ok);
    act();
    ASSERT_TRUE(test::WaitPastPostedEvents());
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0], said);
    EXPECT_TRUE(SameRecord(before, Cab()));
    EXPECT_EQ(Rebuilds(), rebuilds);
  };
  auto drawersListed = [&] {
    EXPECT_TRUE(ByMenu("DrawerCutList"));
    return Listed(Form->Wood1(), "Drawer Face(s)", "A");
  };

  // Undo of the corner: the template's drawer and a second one come back
  // in the square cabinet.
  const TCabinetRecord square = Cab();
  byhand::Press(tool("AddDrawer"));
  ASSERT_EQ(Cab().Block(0)[SectionByte::LowerDrawers], 2);
  std::vector<std::string> said = corner45({test::TBoxStep::Yes, test::TBoxStep::Ok});
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[1], kCorner45NoOpeningText);
  ASSERT_EQ(Cab().Milling[MillingItem::Corner45], 1);
  ASSERT_EQ(Cab().Block(0)[SectionByte::LowerDrawers], 0);
  ASSERT_FLOAT_EQ(Model->Scene().Cabinet->TurnAngle(), kCorner45View.CabinetTurnAngle);
  byhand::Press(tool("UndoButton"));
  EXPECT_TRUE(Boxes.Shown.empty()) << LastMessage();
  EXPECT_EQ(Cab().Block(0)[SectionByte::LowerDrawers], 2);
  EXPECT_EQ(std::memcmp(Cab().Milling, square.Milling, kMillingCount), 0);
  EXPECT_EQ(milling->item(MillingItem::Corner45)->checkState(), Qt::Unchecked);
  for (int item : kCorner45ClearGroup)
    EXPECT_EQ(milling->item(item)->checkState(), square.Milling[item] ? Qt::Checked : Qt::Unchecked) << item;
  EXPECT_FLOAT_EQ(Model->Scene().Cabinet->TurnAngle(), kSquareView.CabinetTurnAngle);
  EXPECT_EQ(drawersListed(), 2);
  byhand::Press(tool("UndoButton"));
  ASSERT_EQ(LayoutBytes(Cab()), LayoutBytes(square));

  // The face with no opening takes nothing in.
  said = corner45({test::TBoxStep::Ok});
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], kCorner45NoOpeningText);
  for (const char* button : {"AddDrawer", "AddDoor", "AddPartition"}) {
    SCOPED_TRACE(button);
    refused([&] { byhand::Press(tool(button)); }, kCornerFaceSaid);
    EXPECT_FALSE(tool("AddPartition")->isChecked());
  }
  EXPECT_EQ(drawersListed(), 0);
  EXPECT_TRUE(ByMenu("DoorCutList"));
  EXPECT_EQ(Listed(Form->Wood1(), "Door Top Rail(s)", "A"), 0);

  // A file whose closed face already holds three drawers: the fourth has no
  // opening there either, whatever the heights leave (here 1 in. short).
  TCabinetRecord crowded = Cab();
  crowded.Block(0)[SectionByte::LowerDrawers] = 3;
  OpenCabinetFile(crowded, "Crowded45.k3D", true);
  refused([&] { byhand::Press(tool("AddDrawer")); }, kCornerFaceSaid);
  // Its cut list lists no part of the drawers that face has no opening for,
  // names them, and says why in words of the face, not of doors that do not
  // fit.
  Boxes.Answers = {TBoxButton::Ok};
  const std::size_t shown = Boxes.Shown.size();
  EXPECT_EQ(drawersListed(), 0);
  EXPECT_EQ(Listed(Form->Wood1(), "Drawer Side(s)", "A"), 0);
  ASSERT_EQ(Boxes.Shown.size(), shown + 1);
  EXPECT_EQ(LastMessage(),
            "There is no room to make these doors and drawers. None of their parts is in the cutlist or the part "
            "files:\r\rDrawer 1A\rDrawer 2A\rDrawer 3A\r\rThis 45 corner cabinet is too narrow for its depth: its "
            "face has no opening between the stiles. Make the \"Cabinet Width\" larger or the \"Cabinet Depth\" "
            "smaller.");

  // A face that opens takes the corner cabinet's drawers and doors; it is not
  // typed shut under them.
  TCabinetRecord open = Cab();
  open.dims[Dim::CabinetWidth] = 48;
  open.Block(0)[SectionByte::LowerDrawers] = 2;
  open.Block(0)[SectionByte::LowerDoors] = 2;
  OpenCabinetFile(open, "Open45.k3D");
  SetDefaultFractionWindow(&box);
  for (const char* mode : {"inches", "millimetres"}) {
    if (std::string(mode) == "millimetres") {
      ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
      ASSERT_TRUE(Metric(*Form));
    }
    const QString typed = Metric(*Form) ? QStringLiteral("600") : QStringLiteral("26");
    SCOPED_TRACE(std::string(mode) + ": Cabinet Width " + typed.toStdString());
    refused([&] { ASSERT_TRUE(TypeSize(box, "Cabinet Width", typed)); }, kCornerFaceSaid);
    EXPECT_EQ(drawersListed(), 2);
  }
  SetDefaultFractionWindow(&Input);
  Form->Cut1().Viewer = nullptr;
}

// A drawer typed to fill the lower area of the template's door leaves the
// door no opening: refused in words, in inches and in millimetres. 647.7 mm
// is the 25 1/2 in. fill exactly, so the door's opening comes out at 0, not
// below it; a fifth of a millimetre past it is below 0.
TEST_F(PagesWindow, ADrawerTypedToFillItsDoorsAreaIsRefusedInWords) {
  TQtFractionWindow box(&Boxes);
  SetDefaultFractionWindow(&box);
  ASSERT_EQ(Cab().Block(0)[SectionByte::LowerDoors], 1);  // the template: one drawer over one door
  ASSERT_DOUBLE_EQ(Cab().dims[Dim::OpeningDrawerA1], 5.5);
  struct TCase {
    const char* Typed;  // 25 typed over the 5 1/2 offered keeps its half in fractions
    bool Millimetres;
    const char* Said;
  } cases[] = {
      {"25", false,
       "There is no room for this in section A: the opening of each door in its lower area would come out at 0, "
       "less than 1/16, the least opening a door is made in. Nothing was changed."},
      {"647.7", true,  // 25.49995 in.: a hair short of the fill
       "There is no room for this in section A: the opening of each door in its lower area would come out under 2, "
       "the least opening a door is made in. Nothing was changed."},
      {"647.9", true,
       "There is no room for this in section A: the opening left in its lower area would come out below 0. "
       "Nothing was changed."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    if (Metric(*Form) != c.Millimetres) {
      ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
      ASSERT_EQ(Metric(*Form), c.Millimetres);
    }
    const TCabinetRecord before = Cab();
    test::TRealBoxes boxes(&Boxes);
    boxes.Steps.push_back(test::TBoxStep::Ok);
    ASSERT_TRUE(TypeSize(box, "Opening/Drawer A1", QString::fromUtf8(c.Typed)));
    ASSERT_TRUE(test::WaitPastPostedEvents());
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0], c.Said);
    EXPECT_TRUE(SameRecord(before, Cab()));
  }
  SetDefaultFractionWindow(&Input);
}

// On the template (one drawer over one raised door), Add Door gives two
// doors; a Double Door Space of 14 in. typed then would leave each door
// narrower than its stiles, and (typed in millimetres, where 0 is 0) a
// first drawer opening of 0 no drawer and a door top rail of 0 no rail:
// each is refused in words, and the cabinet, the rebuilds and the undo
// steps stay as they were.
TEST_F(PagesWindow, ASizeThatLeavesADoorOrDrawerUnmadeIsRefusedInWords) {
  TQtFractionWindow box(&Boxes);
  SetDefaultFractionWindow(&box);
  ASSERT_EQ(Cab().Parts[PartsItem::RaisedDoor], 1);
  byhand::Press(Form->Interior().Button("AddDoor"));
  ASSERT_EQ(Cab().Block(0)[SectionByte::LowerDoors], 2);
  struct TCase {
    const char* Item;
    const char* Typed;
    const char* Said;
  } cases[] = {
      {"Double Door Space", "14",
       "There is no room for this in section A: the panel of each door in its lower area would come out at -9/16. "
       "Nothing was changed."},
      {"Opening/Drawer A1", "0",
       "There is no room for this in section A: the front of drawer 1 in its lower area would come out at -25. "
       "Nothing was changed."},
      {"Rail Door Top Width", "0",
       "There is no room for this in section A: the top rail of each door in its lower area would come out at 0. "
       "Nothing was changed."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Item);
    if (std::string(c.Typed) == "0" && !Metric(*Form)) {
      ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
    }
    ASSERT_NO_FATAL_FAILURE(TypedAndRefused(box, c.Item, c.Typed, c.Said));
  }
  SetDefaultFractionWindow(&Input);
}

// A rail or mullion of the face frame typed to no width is no part: on the
// template (one drawer over one door) with a mullion added, the
// top rail, the mid rail under the drawer and the mullion are refused in
// words, and the cabinet, the rebuilds and the undo steps stay as they were.
// A stile of 0 is no stile, and is taken.
TEST_F(PagesWindow, ARailOrMullionTypedToNoWidthIsRefusedInWords) {
  TQtFractionWindow box(&Boxes);
  SetDefaultFractionWindow(&box);
  ASSERT_TRUE(ByMenu(Form->Units().FractionSelect()));
  ASSERT_TRUE(Metric(*Form));
  byhand::Press(Form->Interior().Button("AddMullion"));
  ASSERT_EQ(Cab().SectionCount, 2);
  ASSERT_EQ(Cab().Block(0)[SectionByte::LowerDrawers], 1);
  struct TCase {
    const char* Item;
    const char* Typed;
    const char* Said;  // null: taken
  } cases[] = {
      {"Rail Face Top Width", "0",
       "There is no room for this in section A: a rail or mullion of its face frame would come out at 0. Nothing "
       "was changed."},
      {"Rail Mid Width", "0",
       "There is no room for this in section A: a rail or mullion of its face frame would come out at 0. Nothing "
       "was changed."},
      {"Mullion Width", "0",
       "There is no room for this in section A: a rail or mullion of its face frame would come out at 0. Nothing "
       "was changed."},
      {"Stile Face Left Width", "0", nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Item);
    if (c.Said) {
      ASSERT_NO_FATAL_FAILURE(TypedAndRefused(box, c.Item, c.Typed, c.Said));
      continue;
    }
    const int rebuilds = Rebuilds();
    test::TRealBoxes boxes(&Boxes);
    ASSERT_TRUE(TypeSize(box, c.Item, QString::fromUtf8(c.Typed)));
    ASSERT_TRUE(test::WaitPastPostedEvents());
    EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front();
    EXPECT_EQ(Cab().dims[DimensionIndex(c.Item)], 0.0);
    EXPECT_GT(Rebuilds(), rebuilds);
  }
  SetDefaultFractionWindow(&Input);
}

// Moving a partition and fixing a partition drawer's width go through the
// same check: on the template with its drawer, a partition area of 3 in.
// moved down takes 22 1/2 in. and leaves the lower area 4 in. short; a first
// partition drawer fixed at 30 in. leaves the second less than nothing. Both
// are refused in words and leave the cabinet as it was.
TEST_F(PagesWindow, MovingAPartitionOrFixingAPartitionDrawerIsChecked) {
  ASSERT_NO_FATAL_FAILURE(OnePanelDoors());
  auto tool = [&](const char* name) { return Form->Interior().Button(name); };
  auto refused = [&](const char* button, const std::string& said) {
    SCOPED_TRACE(button);
    const TCabinetRecord before = Cab();
    const int rebuilds = Rebuilds(), steps = Form->Session().Interior.UndoStore.Count();
    test::TRealBoxes boxes(&Boxes);
    boxes.Steps.push_back(test::TBoxStep::Ok);
    byhand::Press(tool(button));
    ASSERT_TRUE(test::WaitPastPostedEvents());
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0], said);
    EXPECT_TRUE(SameRecord(before, Cab()));
    EXPECT_EQ(Rebuilds(), rebuilds);
    EXPECT_EQ(Form->Session().Interior.UndoStore.Count(), steps);
  };
  auto type = [&](const char* item, int value) {
    AnswerWhole(value);
    byhand::Choose(Form->Cabinet().DimsSort(), Form->Cabinet().DimsSort()->findText(QString::fromUtf8(item)));
    ASSERT_EQ(Cab().dims[DimensionIndex(item)], value) << item;
  };
  ASSERT_EQ(Cab().Block(0)[SectionByte::LowerDrawers], 1);  // the template: one drawer over one door
  type("Opening Partition A", 3);
  byhand::Press(tool("AddPartition"));
  ASSERT_EQ(Cab().Block(0)[SectionByte::Partition], 1);
  byhand::Press(tool("PartitionUp"));
  ASSERT_EQ(Cab().Block(0)[SectionByte::PartitionUp], 1);
  ASSERT_TRUE(Boxes.Shown.empty()) << LastMessage();
  refused("PartitionDown",
      "There is no room for this in section A: the opening left in its lower area "
      "would come out at -4. Nothing was changed.");

  // Two drawers side by side in the partition area; the first fixed at 30.
  ASSERT_TRUE(tool("AddPartition")->isChecked());
  byhand::Press(tool("AddDrawer"));
  byhand::Press(tool("AddDrawer"));
  ASSERT_EQ(Cab().Block(0)[SectionByte::UpperDrawers], 2);
  type("Opening/Drawer PA1", 30);
  ASSERT_TRUE(Boxes.Shown.empty()) << LastMessage();
  refused("AddDrawerSpace",
          "There is no room for this in section A: the front of drawer 2 in its partition area would come out at "
          "-12 1/2. Nothing was changed.");
}

}  // namespace
}  // namespace trevona
