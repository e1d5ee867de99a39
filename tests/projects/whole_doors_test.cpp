// Every door and drawer is made whole or the step that would unmake it is
// refused in words; the cut list never lists part of one. A door or drawer
// is made when every part the model makes for it comes out larger than 0:
// the list, the room check and the editor's check ask the same rule.
#include <functional>

#include "WholeDoorsFixture.h"

namespace trevona {
namespace {

using test::WholeDoorsFixture;
class WholeDoors : public WholeDoorsFixture {
 protected:
  std::vector<std::string> Unmade() {
    const TUnmadeParts u = UnmadeDoorsAndDrawers(Session.CurrentCabinet, Model->Layout(), Model->Scene());
    std::vector<std::string> names;
    for (std::size_t d = 0; d < u.Doors.size(); ++d)
      if (u.Doors[d]) names.push_back("Door " + std::string(kDoorRows[d].Name));
    for (const TDrawerPosition& p : DrawerPositions())
      if (u.Drawers[std::size_t(p.Index)]) names.push_back("Drawer " + std::string(p.Suffix));
    return names;
  }
};

// Each step below once left a door or drawer half listed without a word:
// some of its parts listed, the others left out for their size. Each is
// refused now, in words that name the part, and the cabinet, its list and
// its undo steps stay as they were.
TEST_F(WholeDoors, AStepThatWouldUnmakeADoorOrDrawerIsRefusedInWords) {
  struct TCase {
    const char* Start;  // a preset, or null: the face-frame template
    std::function<void()> Before, Step;
    const char* Said;
  };
  const TCase cases[] = {
      // The stiles of each B door fill it exactly: a panel of 0 is none.
      {"Base Sink 3xDrawer 4xDoor", [] {}, [&] { SetDimension("Double Door Space", 24); },
       "There is no room for this in section B: the panel of each door in its lower area would come out at 0. "
       "Nothing was changed."},
      // Three panels divide the door over the pull out into none.
      {"Base 3xDrawer 3xDoorMPGlass",
       [&] {
         Run(TInteriorCommand::AddPullOut);
         Run(TInteriorCommand::AddDoor);
       },
       [&] { Session.Interior.NumberPanelsChange(2); },
       "There is no room for this in section A: the panel of each door over its pull outs would come out at 0. "
       "Nothing was changed."},
      // Drawer boxes with no depth.
      {nullptr, [] {}, [&] { SetDimension("Cabinet Depth", 4); },
       "There is no room for this in section A: the bottom of drawer 1 in its lower area would come out at 0. "
       "Nothing was changed."},
      {nullptr, [] {}, [&] { SetDimension("Drawer Depth", 0.75); },
       "There is no room for this in section A: the bottom of drawer 1 in its lower area would come out at -1/4. "
       "Nothing was changed."},
      {"Base Island 3xDrawer 2xDoor", [] {}, [&] { SetDimension("Drawer Depth", 0); },
       "There is no room for this in section A: the bottom of drawer 1 in its partition area would come out at -1. "
       "Nothing was changed."},
      // A raised drawer face no taller than its frame.
      {"Upper 2xDrawer 3xPull 2xDoorMPGlass", [&] { Run(TInteriorCommand::AddOpening); },
       [&] { Click(true, PartsItem::RaisedDrawerFace, true); },
       "There is no room for this in section B: the face of drawer 1 in its lower area would come out at -1. "
       "Nothing was changed."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Start ? c.Start : "the face-frame template");
    if (c.Start)
      Build(c.Start);
    else
      Session.LoadTemplateExecute(false);
    c.Before();
    ASSERT_TRUE(Unmade().empty()) << Unmade().front();
    const TCabinetRecord before = Session.CurrentCabinet;
    const int undoSteps = Session.Interior.UndoStore.Count();
    const std::size_t shown = Answers.Shown.size();
    c.Step();
    EXPECT_EQ(SaidSince(shown), std::vector<std::string>{c.Said});
    EXPECT_TRUE(SameCabinetValues(before, Session.CurrentCabinet));
    EXPECT_EQ(Session.Interior.UndoStore.Count(), undoSteps);
    EXPECT_EQ(HalfListed(), std::vector<std::string>{});
    EXPECT_TRUE(Wood1.Unmade.empty()) << Wood1.Unmade.front();
  }
}

// A cabinet that holds a door or drawer it cannot make (from a file, or a
// size typed in an earlier version) lists none of its parts and names it;
// the list says no word of corner cabinets or toe kicks it does not have.
// A step that leaves it no worse is taken: a shelf and its undo, a wider
// cabinet, which makes the doors again.
TEST_F(WholeDoors, AnUnmadeDoorIsListedWholeOrNotAtAllAndLeftNoWorseIsKept) {
  Build("Base Sink 3xDrawer 4xDoor");
  Session.CurrentCabinet.dims[Dim::DoubleDoorSpace] = 24;  // as the file holds it
  Session.RebuildCabinetModel();
  EXPECT_EQ(Unmade(), (std::vector<std::string>{"Door 1B", "Door 2B"}));
  const std::size_t shown = Answers.Shown.size();
  Commands->RunSingleCabinet(TCutListKind::Full);
  EXPECT_EQ(Wood1.Unmade, (std::vector<std::string>{"Door 1B", "Door 2B"}));
  EXPECT_TRUE(Wood1.LeftOut.empty()) << Wood1.LeftOut.front();
  for (int i = 0; i < Wood1.PartCount; ++i) {
    const std::string& name = Wood1.PartTable[std::size_t(i)].PartNames;
    EXPECT_FALSE(name.rfind("Door", 0) == 0 && name.back() == 'B') << name;
  }
  ASSERT_EQ(Answers.Shown.size(), shown + 1);
  EXPECT_EQ(Answers.Shown.back().Message,
            "There is no room to make these doors and drawers. None of their parts is in the cutlist or the part "
            "files:\r\rDoor 1B\rDoor 2B\r\rMore doors or drawers than fit. Make the cabinet or its openings larger, "
            "or give it fewer doors or drawers, and save it.");

  const std::size_t quiet = Answers.Shown.size();
  SelectSection(1);
  const int shelves = Session.CurrentCabinet.Block(0)[SectionByte::LowerShelves];
  Run(TInteriorCommand::AddShelf);
  EXPECT_EQ(Session.CurrentCabinet.Block(0)[SectionByte::LowerShelves], shelves + 1);
  Run(TInteriorCommand::Undo);
  EXPECT_EQ(Session.CurrentCabinet.Block(0)[SectionByte::LowerShelves], shelves);
  SetDimension("Cabinet Width", Session.CurrentCabinet.dims[Dim::CabinetWidth] + 12);
  EXPECT_EQ(SaidSince(quiet), std::vector<std::string>{});
  EXPECT_EQ(HalfListed(), std::vector<std::string>{});
  SetDimension("Double Door Space", 0.125);
  EXPECT_EQ(SaidSince(quiet), std::vector<std::string>{});
  EXPECT_EQ(Unmade(), std::vector<std::string>{});
  EXPECT_EQ(HalfListed(), std::vector<std::string>{});
}

// Two drawers, the lower one banked, on the template: a first drawer typed
// so tall that the banked one comes out at 0 or -1/4 is refused; held so in
// the record (a file), the banked drawer is named and none of its parts is
// listed, the first drawer is listed whole.
TEST_F(WholeDoors, ABankedDrawerOfNoHeightIsRefusedOrNotListed) {
  Session.LoadTemplateExecute(false);
  Run(TInteriorCommand::ForceEmpty);
  Run(TInteriorCommand::AddDrawer);
  Run(TInteriorCommand::AddDrawer);
  Run(TInteriorCommand::BankDrawers);
  ASSERT_EQ(Session.CurrentCabinet.Block(0)[SectionByte::BankedDrawers], 1);
  const double first = Session.CurrentCabinet.dims[Dim::OpeningDrawerA1];
  const double banked = Model->Layout().EqualOpeningHeight[0];
  ASSERT_GT(banked, 1.0);
  struct TCase {
    double Left;  // what the banked slot comes out at
    const char* Said;
  };
  for (const TCase& c :
       {TCase{0.0, "There is no room for this in section A: the front of drawer 2 in its lower area would come out "
                   "at -1. Nothing was changed."},
        TCase{-0.25, "There is no room for this in section A: the height of each banked drawer would come out at "
                     "-1/4. Nothing was changed."}}) {
    SCOPED_TRACE(c.Left);
    const TCabinetRecord before = Session.CurrentCabinet;
    const std::size_t shown = Answers.Shown.size();
    SetDimension("Opening/Drawer A1", first + banked - c.Left);
    EXPECT_EQ(SaidSince(shown), std::vector<std::string>{c.Said});
    EXPECT_TRUE(SameCabinetValues(before, Session.CurrentCabinet));

    Session.CurrentCabinet.dims[Dim::OpeningDrawerA1] = first + banked - c.Left;  // as a file holds it
    Session.RebuildCabinetModel();
    EXPECT_EQ(HalfListed(), std::vector<std::string>{});
    EXPECT_EQ(Wood1.Unmade, std::vector<std::string>{"Drawer 2A"});
    int sides = 0, faces = 0;
    for (int i = 0; i < Wood1.PartCount; ++i) {
      const TPartRowRecord& row = Wood1.PartTable[std::size_t(i)];
      if (row.PartNames.rfind("Drawer Side(s)", 0) == 0) sides += row.Quantity;
      if (row.PartNames.rfind("Drawer Face(s)", 0) == 0) faces += row.Quantity;
    }
    EXPECT_EQ(sides, 2);
    EXPECT_EQ(faces, 1);
    Session.CurrentCabinet = before;
    Session.RebuildCabinetModel();
  }
}

// Four drawers of 5 1/2 in. on the template's 27 in. opening: added one
// by one, each stands on a rail over the lower area, and the fourth leaves
// it -1; the refusal says so and names the way that works, banking.
TEST_F(WholeDoors, AFourthDrawerSaysHowFourFit) {
  Session.LoadTemplateExecute(false);
  Run(TInteriorCommand::ForceEmpty);
  ASSERT_EQ(Session.CurrentCabinet.Block(0)[SectionByte::LowerDrawers], 0);
  for (int i = 0; i < 3; ++i) Run(TInteriorCommand::AddDrawer);
  std::size_t shown = Answers.Shown.size();
  Run(TInteriorCommand::AddDrawer);
  EXPECT_EQ(SaidSince(shown),
            std::vector<std::string>{
                "There is no room for this in section A: the opening left in its lower area would come out at -1, "
                "with a rail under its last drawer. Banked drawers fill the lower area with no rail under the last: "
                "add the drawers that fit, press Bank Drawers once for each, then add the next drawer and bank it. "
                "Nothing was changed."});
  EXPECT_EQ(Session.CurrentCabinet.Block(0)[SectionByte::LowerDrawers], 3);

  shown = Answers.Shown.size();
  for (int i = 0; i < 3; ++i) Run(TInteriorCommand::BankDrawers);
  Run(TInteriorCommand::AddDrawer);
  Run(TInteriorCommand::BankDrawers);
  EXPECT_EQ(SaidSince(shown), std::vector<std::string>{});
  EXPECT_EQ(Session.CurrentCabinet.Block(0)[SectionByte::LowerDrawers], 4);
  EXPECT_EQ(Session.CurrentCabinet.Block(0)[SectionByte::BankedDrawers], 4);
  EXPECT_EQ(Unmade(), std::vector<std::string>{});
  EXPECT_EQ(HalfListed(), std::vector<std::string>{});
}

// The corner-45 base at a width typed between two of its ticks (30 in.)
// leaves its partition drawers no box: the drawer step is refused in its
// own words, the run stops and says so, and the cabinet is the template
// the preset started on, not a cabinet with drawers that cannot be made.
TEST_F(WholeDoors, APresetWithNoRoomForWhatItBuildsStopsAndPutsTheCabinetBack) {
  const int base45 = PresetNamed("Base 45 2xDrawer 2xDoor");
  Builder.Start(base45);
  const TCabinetRecord started = Session.CurrentCabinet;
  Builder.BuilderTimer();  // the step that sets the cabinet's size
  ASSERT_EQ(Builder.StepCount, 1);
  Session.CurrentCabinet.dims[Dim::CabinetWidth] = 30;
  const std::size_t shown = Answers.Shown.size();
  for (int ticks = 0; Builder.BuilderEnabled && ticks < 200; ++ticks) Builder.BuilderTimer();
  EXPECT_FALSE(Builder.BuilderEnabled);
  EXPECT_EQ(SaidSince(shown),
            (std::vector<std::string>{
                "There is no room for this in section A: the front of drawer 1 in its partition area would come out "
                "below 0. Nothing was changed.",
                "The preset was stopped: the cabinet has no room for what it builds at this size. The cabinet is "
                "back as the preset started it."}));
  EXPECT_EQ(std::memcmp(&Session.CurrentCabinet, &started, sizeof started), 0);
  EXPECT_TRUE(Check(Session.CurrentCabinet).empty());
}

}  // namespace
}  // namespace trevona
