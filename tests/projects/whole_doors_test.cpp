// Every door and drawer is made whole or the step that would unmake it is
// refused in words; the cut list never lists part of one. A door or drawer
// is made when every part the model makes for it comes out larger than 0:
// the list, the room check and the editor's check ask the same rule.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>

#include "WholeDoorsFixture.h"
#include "support/PersonsEdit.h"
using trevona::test::PersonsEdit;

namespace trevona {
namespace {

using test::WholeDoorsFixture;
class WholeDoors : public WholeDoorsFixture {
 protected:
  // The doors and drawers the cabinet as built does not make, by the names
  // the lists give them ("Door 1A", "Drawer 3A"); with `rails`, its mid
  // rails too ("Mid Rail 3A").
  std::vector<std::string> Unmade(bool rails = false) {
    const TUnmadeParts u = UnmadeDoorsAndDrawers(Session.Cabinet(), Model->Layout(), Model->Scene());
    std::vector<std::string> names;
    for (std::size_t d = 0; d < u.Doors.size(); ++d)
      if (u.Doors[d]) names.push_back(UnmadeDoorName(int(d)));
    for (const TDrawerPosition& p : DrawerPositions())
      if (u.Drawers[std::size_t(p.Index)]) names.push_back(UnmadeDrawerName(p.Index));
    for (std::size_t r = 0; rails && r < u.Rails.size(); ++r)
      if (u.Rails[r]) names.push_back(UnmadeRailName(int(r)));
    return names;
  }
  // The dimension editor: pick the item, type the text in the unit the
  // input window is in, press Enter.
  void Type(const std::string& item, std::string text) {
    Input.Steps.push_back([text](TFractionInput& in) {
      in.EditChanged(text);
      in.PressEnter();
    });
    Session.Controls.DimsSortText = item;
    Session.DimsSortChange();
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
    const TCabinetRecord before = Session.Cabinet();
    const int undoSteps = Session.Interior.UndoStore.Count();
    const std::size_t shown = Answers.Shown.size();
    c.Step();
    EXPECT_EQ(SaidSince(shown), std::vector<std::string>{c.Said});
    EXPECT_TRUE(SameCabinetValues(before, Session.Cabinet()));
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
  PersonsEdit(Session).dims[Dim::DoubleDoorSpace] = 24;  // as the file holds it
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
  const int shelves = Session.Cabinet().Block(0)[SectionByte::LowerShelves];
  Run(TInteriorCommand::AddShelf);
  EXPECT_EQ(Session.Cabinet().Block(0)[SectionByte::LowerShelves], shelves + 1);
  Run(TInteriorCommand::Undo);
  EXPECT_EQ(Session.Cabinet().Block(0)[SectionByte::LowerShelves], shelves);
  SetDimension("Cabinet Width", Session.Cabinet().dims[Dim::CabinetWidth] + 12);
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
// listed, the first drawer is listed whole. At -1/4 the first drawer and
// the rail under it reach past the area: the rail is named too.
TEST_F(WholeDoors, ABankedDrawerOfNoHeightIsRefusedOrNotListed) {
  Session.LoadTemplateExecute(false);
  Run(TInteriorCommand::ForceEmpty);
  Run(TInteriorCommand::AddDrawer);
  Run(TInteriorCommand::AddDrawer);
  Run(TInteriorCommand::BankDrawers);
  ASSERT_EQ(Session.Cabinet().Block(0)[SectionByte::BankedDrawers], 1);
  const double first = Session.Cabinet().dims[Dim::OpeningDrawerA1];
  const double banked = Model->Layout().EqualOpeningHeight[0];
  ASSERT_GT(banked, 1.0);
  struct TCase {
    double Left;  // what the banked slot comes out at
    const char* Said;
    std::vector<std::string> Unmade;
  };
  for (const TCase& c :
       {TCase{0.0,
              "There is no room for this in section A: the front of drawer 2 in its lower area would come out "
              "at -1. Nothing was changed.",
              {"Drawer 2A"}},
        TCase{-0.25,
              "There is no room for this in section A: the height of each banked drawer would come out at "
              "-1/4. Nothing was changed.",
              {"Mid Rail 1A", "Drawer 2A"}}}) {
    SCOPED_TRACE(c.Left);
    const TCabinetRecord before = Session.Cabinet();
    const std::size_t shown = Answers.Shown.size();
    SetDimension("Opening/Drawer A1", first + banked - c.Left);
    EXPECT_EQ(SaidSince(shown), std::vector<std::string>{c.Said});
    EXPECT_TRUE(SameCabinetValues(before, Session.Cabinet()));

    PersonsEdit(Session).dims[Dim::OpeningDrawerA1] = first + banked - c.Left;  // as a file holds it
    Session.RebuildCabinetModel();
    EXPECT_EQ(HalfListed(), std::vector<std::string>{});
    EXPECT_EQ(Wood1.Unmade, c.Unmade);
    int sides = 0, faces = 0;
    for (int i = 0; i < Wood1.PartCount; ++i) {
      const TPartRowRecord& row = Wood1.PartTable[std::size_t(i)];
      if (row.PartNames.rfind("Drawer Side(s)", 0) == 0) sides += row.Quantity;
      if (row.PartNames.rfind("Drawer Face(s)", 0) == 0) faces += row.Quantity;
    }
    EXPECT_EQ(sides, 2);
    EXPECT_EQ(faces, 1);
    PersonsEdit(Session) = before;
    Session.RebuildCabinetModel();
  }
}

// A door area whose doors are not made (rails as wide as a file holds
// them): one more door there would be one more never listed. It is
// refused, and the record and its undo steps stay; an Undo that takes a
// door away is still taken.
TEST_F(WholeDoors, ADoorAddedWhereTheDoorsAreNotMadeIsRefused) {
  struct TCase {
    const char* Start;  // a preset, or null: the face-frame template
    int Section;
    bool Partition;
    std::vector<std::string> Unmade;
    const char* Said;
  };
  const TCase cases[] = {
      {nullptr, 1, false, {"Door 1A"},
       "There is no room for this in section A: the panel of each door in its lower area would come out at -8 1/4. "
       "Nothing was changed."},
      {"Upper 2xDrawer 3xPull 2xDoorMPGlass", 2, true, {"Door 1APL", "Door 1AP", "Door 1BP"},
       "There is no room for this in section B: the panel of each door in its partition area would come out at "
       "-9 3/8. Nothing was changed."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Start ? c.Start : "the face-frame template");
    Session.MarkSaved();  // the test keeps none of its cabinets
    if (c.Start) {
      Build(c.Start);
    } else {
      Session.LoadTemplateExecute(false);
      Run(TInteriorCommand::ForceEmpty);
      Run(TInteriorCommand::AddDoor);
    }
    PersonsEdit(Session).dims[Dim::RailDoorTopWidth] = 40;  // as the file holds it
    Session.RebuildCabinetModel();
    ASSERT_EQ(Unmade(), c.Unmade);
    SelectSection(c.Section);
    Session.State().AddPartitionDown = c.Partition;
    const TCabinetRecord before = Session.Cabinet();
    const int undoSteps = Session.Interior.UndoStore.Count();
    const std::size_t shown = Answers.Shown.size();
    Run(TInteriorCommand::AddDoor);
    EXPECT_EQ(SaidSince(shown), std::vector<std::string>{c.Said});
    EXPECT_TRUE(SameCabinetValues(before, Session.Cabinet()));
    EXPECT_EQ(Session.Interior.UndoStore.Count(), undoSteps);
    EXPECT_EQ(Unmade(), c.Unmade);
    if (!c.Start) {
      const std::size_t quiet = Answers.Shown.size();
      Run(TInteriorCommand::Undo);
      EXPECT_EQ(SaidSince(quiet), std::vector<std::string>{});
      EXPECT_EQ(Session.Cabinet().Block(0)[SectionByte::LowerDoors], 0);
    }
  }
}

// Drawer slots that take all the height of a lower area leave no opening
// under them, and a door there is neither built nor cut. Whichever step
// would leave a door so is refused in words, in any section of the three:
// the door added under slots that fill the area, a slot typed to fill the
// area over a door, a drawer added that fills it. On the template's 27 in.
// opening one slot of 25 1/2 and the rail under it fill it.
TEST_F(WholeDoors, AStepThatLeavesADoorNoOpeningUnderTheDrawersIsRefused) {
  struct TCase {
    int Section;
    std::function<void()> Before, Step;
    const char* Said;
    TUnitMode Unit = TUnitMode::Fractions;  // the unit the sizes are typed in
  };
  const TCase cases[] = {
      {1,
       [&] {
         Run(TInteriorCommand::AddDrawer);
         SetDimension("Opening/Drawer A1", 25.5);
       },
       [&] { Run(TInteriorCommand::AddDoor); },
       "There is no room for this in section A: the opening of each door in its lower area would come out at 0, "
       "less than 1/16, the least opening a door is made in. Nothing was changed."},
      {2,
       [&] {
         Run(TInteriorCommand::AddDoor);
         Run(TInteriorCommand::AddDrawer);
       },
       [&] { SetDimension("Opening/Drawer B1", 25.5); },
       "There is no room for this in section B: the opening of each door in its lower area would come out at 0, "
       "less than 1/16, the least opening a door is made in. Nothing was changed."},
      {3,
       [&] {
         SetDimension("Opening/Drawer C1", 25.5);
         Run(TInteriorCommand::AddDoor);
       },
       [&] { Run(TInteriorCommand::AddDrawer); },
       "There is no room for this in section C: the opening of each door in its lower area would come out at 0, "
       "less than 1/16, the least opening a door is made in. Nothing was changed."},
      // A slot that leaves the door a hair: 0.03 in., 1/32 in., 1.5 mm.
      {1,
       [&] {
         Run(TInteriorCommand::AddDoor);
         Run(TInteriorCommand::AddDrawer);
       },
       [&] { Type("Opening/Drawer A1", "25.47"); },
       "There is no room for this in section A: the opening of each door in its lower area would come out at 0.03, "
       "less than 0.06, the least opening a door is made in. Nothing was changed.",
       TUnitMode::Decimals},
      {2,
       [&] {
         Run(TInteriorCommand::AddDoor);
         Run(TInteriorCommand::AddDrawer);
       },
       [&] { Type("Opening/Drawer B1", "25.44"); },
       "There is no room for this in section B: the opening of each door in its lower area would come out under "
       "0.06, the least opening a door is made in. Nothing was changed.",
       TUnitMode::Decimals},
      {3,
       [&] {
         Run(TInteriorCommand::AddDoor);
         Run(TInteriorCommand::AddDrawer);
       },
       [&] {  // 25 15/32, clicked in the list of thirty-seconds
         Input.Steps.push_back([](TFractionInput& in) {
           in.EditChanged("25");
           if (!in.StyleListDown()) in.StyleListClick();
           in.ClickItem(14);
         });
         Session.Controls.DimsSortText = "Opening/Drawer C1";
         Session.DimsSortChange();
       },
       "There is no room for this in section C: the opening of each door in its lower area would come out under "
       "1/16, the least opening a door is made in. Nothing was changed."},
      {2,
       [&] {
         Run(TInteriorCommand::AddDoor);
         Run(TInteriorCommand::AddDrawer);
       },
       [&] { Type("Opening/Drawer B1", "646.2"); },  // 1.5 mm less than the 647.7 that fills it
       "There is no room for this in section B: the opening of each door in its lower area would come out under "
       "2, the least opening a door is made in. Nothing was changed.",
       TUnitMode::Millimetres},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Section << ", " << LengthText(1, c.Unit, false));
    Session.MarkSaved();  // the test keeps none of its cabinets
    Fraction1.FractionOn = c.Unit == TUnitMode::Fractions;
    Fraction1.DecimalOn = c.Unit == TUnitMode::Decimals;
    Session.LoadTemplateExecute(false);
    Run(TInteriorCommand::ForceEmpty);
    Run(TInteriorCommand::AddMullion);
    Run(TInteriorCommand::AddMullion);
    ASSERT_EQ(Session.Cabinet().SectionCount, 3);
    SelectSection(c.Section);
    const std::size_t quiet = Answers.Shown.size();
    c.Before();
    ASSERT_EQ(SaidSince(quiet), std::vector<std::string>{});
    ASSERT_EQ(Unmade(), std::vector<std::string>{});
    const TCabinetRecord before = Session.Cabinet();
    const int undoSteps = Session.Interior.UndoStore.Count();
    const std::size_t shown = Answers.Shown.size();
    c.Step();
    EXPECT_EQ(SaidSince(shown), std::vector<std::string>{c.Said});
    EXPECT_EQ(std::memcmp(&Session.Cabinet(), &before, sizeof before), 0);
    EXPECT_EQ(Session.Interior.UndoStore.Count(), undoSteps);
    EXPECT_EQ(Unmade(), std::vector<std::string>{});
    EXPECT_EQ(HalfListed(), std::vector<std::string>{});
  }
  Fraction1.FractionOn = true;
  Fraction1.DecimalOn = false;
}

// Held so in a file (the slot fills the area, or leaves it a hair under the
// least opening, 1/16 in.), the door is named unmade, as every door that
// is not made, and none of its parts is listed; the drawer over it is
// listed whole. A second door there is refused.
TEST_F(WholeDoors, ADoorWithNoOpeningUnderItsDrawersIsNamedUnmade) {
  for (const double left : {0.0, 1.0 / 32}) {
    SCOPED_TRACE(left);
    Session.MarkSaved();
    Session.LoadTemplateExecute(false);
    Run(TInteriorCommand::ForceEmpty);
    Run(TInteriorCommand::AddDoor);
    Run(TInteriorCommand::AddDrawer);
    ASSERT_EQ(Unmade(), std::vector<std::string>{});
    PersonsEdit(Session).dims[Dim::OpeningDrawerA1] = 25.5 - left;  // as the file holds it
    Session.RebuildCabinetModel();
    EXPECT_EQ(Unmade(), std::vector<std::string>{"Door 1A"});
    const std::size_t shown = Answers.Shown.size();
    Commands->RunSingleCabinet(TCutListKind::Full);
    EXPECT_EQ(Wood1.Unmade, std::vector<std::string>{"Door 1A"});
    int drawerFaces = 0;
    for (int i = 0; i < Wood1.PartCount; ++i) {
      const TPartRowRecord& row = Wood1.PartTable[std::size_t(i)];
      EXPECT_NE(row.PartNames.rfind("Door", 0), 0u) << row.PartNames;
      if (row.PartNames.rfind("Drawer Face(s)", 0) == 0) drawerFaces += row.Quantity;
    }
    EXPECT_EQ(drawerFaces, 1);
    ASSERT_EQ(Answers.Shown.size(), shown + 1);
    EXPECT_EQ(Answers.Shown.back().Message,
              "There is no room to make these doors and drawers. None of their parts is in the cutlist or the part "
              "files:\r\rDoor 1A\r\rMore doors or drawers than fit. Make the cabinet or its openings larger, or give "
              "it fewer doors or drawers, and save it.");
    EXPECT_EQ(HalfListed(), std::vector<std::string>{});

    const int undoSteps = Session.Interior.UndoStore.Count();
    const std::size_t before = Answers.Shown.size();
    Run(TInteriorCommand::AddDoor);
    EXPECT_EQ(SaidSince(before),
              std::vector<std::string>{std::string("There is no room for this in section A: the opening of each door "
                                                   "in its lower area would come out ") +
                                       (left == 0 ? "at 0, less than 1/16" : "under 1/16") +
                                       ", the least opening a door is made in. Nothing was changed."});
    EXPECT_EQ(Session.Cabinet().Block(0)[SectionByte::LowerDoors], 1);
    EXPECT_EQ(Session.Interior.UndoStore.Count(), undoSteps);
  }
}

// A seeded project: the preset at 76 9/16 x 29 1/4 x 15 9/16 with four
// drawers in section B, the lower two banked into slots of -1/4, and the
// third one's box switched off. Its face alone would still stand its
// overlay over the slot: the drawer is named unmade with the fourth, and no
// part of either is listed.
TEST_F(WholeDoors, AFaceOnlyDrawerInASlotOfNoHeightIsNamedUnmade) {
  Build("Upper 2xDrawer 3xPull 2xDoorMPGlass");
  SetDimension("Cabinet Height", 76 + 9 / 16.0);
  SetDimension("Cabinet Width", 29.25);
  SetDimension("Cabinet Depth", 15 + 9 / 16.0);
  SelectSection(2);
  Run(TInteriorCommand::AddDrawer);
  ASSERT_EQ(Session.Cabinet().Block(1)[SectionByte::LowerDrawers], 3);
  ASSERT_EQ(Session.Cabinet().Block(1)[SectionByte::BankedDrawers], 2);
  PersonsEdit(Session).Block(1)[SectionByte::LowerDrawers] = 4;  // as the project holds it
  PersonsEdit(Session).Parts[PartsItem::DrawerBoxA1 + 4 + 2] = 0;
  Session.RebuildCabinetModel();
  ASSERT_EQ(Model->Layout().EqualOpeningHeight[1], -0.25);
  EXPECT_EQ(HalfListed(), std::vector<std::string>{});
  // The rail between them reaches past the area with them.
  EXPECT_EQ(Wood1.Unmade, (std::vector<std::string>{"Mid Rail 3B", "Drawer 4B", "Drawer 3B"}));
  int faces = 0;
  for (int i = 0; i < Wood1.PartCount; ++i) {
    const TPartRowRecord& row = Wood1.PartTable[std::size_t(i)];
    if (row.PartNames.rfind("Drawer Face(s)      B", 0) == 0) faces += row.Quantity;
  }
  EXPECT_EQ(faces, 2);
}

// Four drawers of 5 1/2 in. on the template's 27 in. opening: added one
// by one, each stands on a rail over the lower area, and the fourth leaves
// it -1; the refusal says so and names the way that works, banking.
TEST_F(WholeDoors, AFourthDrawerSaysHowFourFit) {
  Session.LoadTemplateExecute(false);
  Run(TInteriorCommand::ForceEmpty);
  ASSERT_EQ(Session.Cabinet().Block(0)[SectionByte::LowerDrawers], 0);
  for (int i = 0; i < 3; ++i) Run(TInteriorCommand::AddDrawer);
  EXPECT_EQ(Model->Layout().LowerOpeningHeight[0], 6);  // 27 - 3 x (5 1/2 + 1 1/2)
  std::size_t shown = Answers.Shown.size();
  Run(TInteriorCommand::AddDrawer);
  EXPECT_EQ(SaidSince(shown),
            std::vector<std::string>{
                "There is no room for this in section A: the opening left in its lower area would come out at -1, "
                "with a rail under its last drawer. Banked drawers fill the lower area with no rail under the last: "
                "add the drawers that fit, press Bank once for each, then add the next drawer and bank it. "
                "Nothing was changed."});
  EXPECT_EQ(Session.Cabinet().Block(0)[SectionByte::LowerDrawers], 3);

  shown = Answers.Shown.size();
  for (int i = 0; i < 3; ++i) Run(TInteriorCommand::BankDrawers);
  Run(TInteriorCommand::AddDrawer);
  Run(TInteriorCommand::BankDrawers);
  EXPECT_EQ(SaidSince(shown), std::vector<std::string>{});
  EXPECT_EQ(Session.Cabinet().Block(0)[SectionByte::LowerDrawers], 4);
  EXPECT_EQ(Session.Cabinet().Block(0)[SectionByte::BankedDrawers], 4);
  EXPECT_EQ(Model->Layout().EqualOpeningHeight[0], 5.625);  // (27 - 3 x 1 1/2) / 4
  EXPECT_EQ(Unmade(), std::vector<std::string>{});
  EXPECT_EQ(HalfListed(), std::vector<std::string>{});
}

// A person's steps that leave a drawer, door or rail with no room behind
// an Undo, in millimetres and in decimals. Undo is never refused; each of
// its boxes names what it newly leaves with no room, the door or drawer
// not made included. What is not made is drawn nowhere, listed nowhere,
// written to no CSV row and no part file, and the list names it; a file
// saved so says the same when it is opened again.
//  - Three drawers of 140 mm banked, the first typed 500 (kept, and told it
//    is not used while banked), Undo three times: the lower opening of 686
//    has room for 500, a rail and 140; drawer 3 lies below it, and the
//    rails under drawers 2 and 3 reach past it.
//  - The first typed 320: all three drawers fit, the rail under the last
//    does not.
//  - The face-frame template in decimals, its door overlay 0.25, banked,
//    6.125 wide, its partition moved down, Undo twice: the door comes back
//    with a panel of no width.
TEST_F(WholeDoors, AnUndoNamesWhatItLeavesWithNoRoomAndNothingOfItIsDrawnListedOrWritten) {
  const std::string banked =
      "The height is kept, but drawer 1 in the lower area of section A is banked: banked drawers share what the "
      "drawers above them leave, and take no height of their own. The height typed is used once the drawer is no "
      "longer banked.";
  const std::string undone =
      "Undo put back the interior of an earlier step. With the sizes typed since, it has no room for these:\r\r";
  const std::string empty =
      "Would you like remove the internal parts from this cabinet. It does not affect or change any dimensions or "
      "settings.";
  const std::string lists = " None of their parts is in the cutlist or the part files:\r\r";
  const std::string advice =
      "\r\rMore doors or drawers than fit. Make the cabinet or its openings larger, or give it fewer doors or "
      "drawers, and save it.";
  struct TCase {
    const char* What;
    bool Decimals;
    std::function<void()> Steps;   // up to the Undos
    std::vector<std::string> Said;  // by the steps
    int Undos;
    std::vector<std::string> Undone;  // each Undo's box, or "" for none
    std::string Listed;               // the full cut list's box
    std::vector<std::string> Drawn;   // the doors and drawers the view shows
    std::map<std::string, int> Rows;  // quantities of the list's groups
    std::string Opened;               // the box of the file saved and opened again
  };
  auto drawers = [this](const char* first) {
    return [this, first] {
      Run(TInteriorCommand::ForceEmpty);
      for (int i = 0; i < 3; ++i) Run(TInteriorCommand::AddDrawer);
      for (int i = 1; i <= 3; ++i) Type("Opening/Drawer A" + std::to_string(i), "140");
      for (int i = 0; i < 3; ++i) Run(TInteriorCommand::BankDrawers);
      Type("Opening/Drawer A1", first);
    };
  };
  const TCase cases[] = {
      {"millimetres, the first drawer 500", false, drawers("500"), {empty, banked}, 3,
       {"",
        undone +
            "Section A: the height of each banked drawer comes out at -30.\r"
            "Section A: the front of drawer 3 in its lower area comes out at -56.\r\r"
            "These are not made: none of their parts is drawn, cut or listed:\rDrawer 3A\rMid Rail 2A\r\r"
            "Make the cabinet or its openings larger, or give it fewer doors or drawers.",
        undone +
            "Section A: the opening left in its lower area comes out at -208, with a rail under its last drawer.\r"
            "Section A: drawer 3 in its lower area reaches 170 below the bottom of the area.\r\r"
            "These are not made: none of their parts is drawn, cut or listed:\rMid Rail 3A\r\r"
            "Make the cabinet taller or the drawer openings of section A smaller, or bank its drawers: press Bank "
            "once for each."},
       "There is no room to make these doors, drawers and rails." + lists + "Mid Rail 2A\rMid Rail 3A\rDrawer 3A" +
           advice,
       {"Drawer 1A", "Drawer 2A"},
       {{"Drawer Face(s)      A", 2}, {"Drawer Side(s)      A", 4}, {"Mid Rail(s)         A", 1}},
       "The cabinet \"Crowded.k3D\" has no room for these:\r\r"
       "Section A: the opening left in its lower area comes out at -208, with a rail under its last drawer.\r"
       "Section A: drawer 3 in its lower area reaches 170 below the bottom of the area.\r\r"
       "These are not made: none of their parts is drawn, cut or listed:\rDrawer 3A\rMid Rail 2A\rMid Rail 3A\r\r"
       "Make the cabinet taller or the drawer openings of section A smaller, or bank its drawers: press Bank once "
       "for each."},
      {"millimetres, the first drawer 320", false, drawers("320"), {empty, banked}, 3,
       {"", "",
        undone +
            "Section A: the opening left in its lower area comes out at -28, with a rail under its last drawer.\r\r"
            "These are not made: none of their parts is drawn, cut or listed:\rMid Rail 3A\r\r"
            "Make the cabinet taller or the drawer openings of section A smaller, or bank its drawers: press Bank "
            "once for each."},
       "There is no room to make these doors, drawers and rails." + lists + "Mid Rail 3A" + advice,
       {"Drawer 1A", "Drawer 2A", "Drawer 3A"},
       {{"Drawer Face(s)      A", 3}, {"Drawer Side(s)      A", 6}, {"Mid Rail(s)         A", 2}},
       "The cabinet \"Crowded.k3D\" has no room for these:\r\r"
       "Section A: the opening left in its lower area comes out at -28, with a rail under its last drawer.\r\r"
       "These are not made: none of their parts is drawn, cut or listed:\rMid Rail 3A\r\r"
       "Make the cabinet taller or the drawer openings of section A smaller, or bank its drawers: press Bank once "
       "for each."},
      {"decimals, a door 6.125 wide", true,
       [this] {
         Run(TInteriorCommand::Undo);  // nothing to undo yet
         Type("Overlay Door Width", "0.25");
         Run(TInteriorCommand::BankDrawers);
         Type("Cabinet Width", "6.125");
         Run(TInteriorCommand::PartitionDown);
       },
       {}, 2,
       {"", undone +
                "Section A: the panel of each door in its lower area comes out at -0.87.\r\r"
                "These are not made: none of their parts is drawn, cut or listed:\rDoor 1A\r\r"
                "Make the cabinet or its openings larger, or give it fewer doors or drawers."},
       "There is no room to make these doors and drawers." + lists + "Door 1A" + advice,
       {"Drawer 1A"},
       {{"Drawer Face(s)      A", 1}, {"Mid Rail(s)         A", 1}},
       "The cabinet \"Crowded.k3D\" has no room for these:\r\r"
       "Section A: the panel of each door in its lower area comes out at -0.87.\r\r"
       "These are not made: none of their parts is drawn, cut or listed:\rDoor 1A\r\r"
       "Make the cabinet or its openings larger, or give it fewer doors or drawers."},
  };
  const fs::path file = Data / "Cabinets" / "Crowded.k3D";
  Wood1.FilePath = Data;  // where "Cutlist.csv" is written, as the program's data folder
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    Session.MarkSaved();
    Session.LoadTemplateExecute(false);
    Fraction1.FractionOn = false;
    Fraction1.DecimalOn = c.Decimals;
    std::size_t shown = Answers.Shown.size();
    c.Steps();
    EXPECT_EQ(SaidSince(shown), c.Said);
    const int steps = Session.Interior.UndoStore.Count();
    for (int u = 0; u < c.Undos; ++u) {
      SCOPED_TRACE(u + 1);
      shown = Answers.Shown.size();
      Run(TInteriorCommand::Undo);
      EXPECT_EQ(Session.Interior.UndoStore.Count(), steps - u - 1);  // never refused
      const std::string& said = c.Undone[std::size_t(u)];
      EXPECT_EQ(SaidSince(shown), said.empty() ? std::vector<std::string>{} : std::vector<std::string>{said});
    }

    // What the view draws: a door or drawer is shown as its group is.
    std::vector<std::string> drawn;
    const TCabinetScene& scene = Model->Scene();
    for (const TDrawerPosition& p : DrawerPositions())
      if (p.N <= Session.Cabinet().Block(p.Section)[p.Upper ? SectionByte::UpperDrawers : SectionByte::LowerDrawers] &&
          scene.Drawer[std::size_t(p.Index)]->Visible)
        drawn.push_back("Drawer " + std::string(p.Suffix));
    for (std::size_t d = 0; d < kDoorRows.size(); ++d)
      if (Session.Cabinet().Block(kDoorRows[d].Section)[kDoorRows[d].CountByte] >= kDoorRows[d].Number &&
          scene.Door[d]->Visible)
        drawn.push_back("Door " + std::string(kDoorRows[d].Name));
    EXPECT_EQ(drawn, c.Drawn);

    // The full cut list: its box, its rows, the CSV's rows and the part files.
    auto listed = [&](const std::vector<std::string>& names, const std::vector<int>& quantities) {
      std::map<std::string, int> rows;
      for (std::size_t i = 0; i < names.size(); ++i)
        for (const auto& [group, n] : c.Rows)
          if (names[i].rfind(group, 0) == 0) rows[group] += quantities[i];
      return rows;
    };
    shown = Answers.Shown.size();
    Commands->RunSingleCabinet(TCutListKind::Full);
    EXPECT_EQ(SaidSince(shown), std::vector<std::string>{c.Listed});
    std::vector<std::string> names;
    std::vector<int> quantities;
    for (int i = 0; i < Wood1.PartCount; ++i) {
      names.push_back(Wood1.PartTable[std::size_t(i)].PartNames);
      quantities.push_back(Wood1.PartTable[std::size_t(i)].Quantity);
    }
    EXPECT_EQ(listed(names, quantities), c.Rows);
    ASSERT_EQ(Commands->ExportCutList().rfind("Export saved as", 0), 0u);
    names.clear();
    quantities.clear();
    const std::vector<std::string> csv = test::SplitCrLf(ReadWholeFile(Wood1.FilePath / "Cutlist.csv").value_or(""));
    for (std::size_t i = 1; i < csv.size(); ++i) {
      names.push_back(GetField(csv[i], 1, ','));
      quantities.push_back(std::stoi(GetField(csv[i], 2, ',')));
    }
    EXPECT_EQ(listed(names, quantities), c.Rows);
    const std::vector<test::TPartFile> files = FullDxfRun();
    const bool third = std::count(c.Drawn.begin(), c.Drawn.end(), "Drawer 3A") > 0;
    for (const char* code : {"DwLSide3A-", "DwBott3A-"})
      EXPECT_EQ(std::count_if(files.begin(), files.end(), [&](const test::TPartFile& f) { return f.Name.rfind(code, 0) == 0; }),
                third ? 1 : 0)
          << code;

    // Saved and opened again: the file says what has no room, and lists the same.
    ASSERT_TRUE(WriteCabinetFile(file, Session.Cabinet()));
    Session.OpenCabinet.FileName = file.filename().string();
    Session.OpenCabinet.FilePath = file;
    Session.OpenCabinet.Directory = file.parent_path();
    shown = Answers.Shown.size();
    Session.OpenCabinetClockTimer();
    EXPECT_EQ(SaidSince(shown), std::vector<std::string>{c.Opened});
    shown = Answers.Shown.size();
    Commands->RunSingleCabinet(TCutListKind::Full);
    EXPECT_EQ(SaidSince(shown), std::vector<std::string>{c.Listed});
  }
  Fraction1.FractionOn = true;
  Fraction1.DecimalOn = false;
}

// Undo walks back every step, whatever was typed since. In decimals, on the
// face-frame template's 27 in. opening: the first slot typed 5.5, three
// drawers, banked three times, then the first slot typed 12.6, which banked
// drawers leave room for (a box says it is kept, not used while banked).
// Undone to three drawers unbanked, they and their rails take 1.10 more
// than the opening: the step is taken back all the same, and a box says
// what has no room, the rail under the last drawer it leaves unmade, and
// what to change. Each Undo puts back the layout of its step; the steps
// count down and Undo stays to be pressed until none is left.
TEST_F(WholeDoors, UndoWalksBackEveryStepAndSaysWhatTheLayoutItPutsBackHasNoRoomFor) {
  Session.LoadTemplateExecute(false);
  Fraction1.FractionOn = false;
  Fraction1.DecimalOn = true;
  Run(TInteriorCommand::ForceEmpty);
  Type("Opening/Drawer A1", "5.5");
  std::vector<TLayoutBytes> layouts;  // before each step, the layout its Undo puts back
  for (int i = 0; i < 3; ++i) {
    layouts.push_back(LayoutBytes(Session.Cabinet()));
    Run(TInteriorCommand::AddDrawer);
  }
  for (int i = 0; i < 3; ++i) {
    layouts.push_back(LayoutBytes(Session.Cabinet()));
    Run(TInteriorCommand::BankDrawers);
  }
  std::size_t shown = Answers.Shown.size();
  Type("Opening/Drawer A1", "12.6");
  // Banked, the drawer takes no height of its own: the one typed is kept,
  // and the person is told it is not used while it is banked.
  ASSERT_EQ(SaidSince(shown),
            std::vector<std::string>{
                "The height is kept, but drawer 1 in the lower area of section A is banked: banked drawers share "
                "what the drawers above them leave, and take no height of their own. The height typed is used once "
                "the drawer is no longer banked."});
  ASSERT_EQ(Session.Cabinet().dims[Dim::OpeningDrawerA1], 12.6);
  ASSERT_EQ(Session.Interior.UndoStore.Count(), 6);

  const std::string undone =
      "Undo put back the interior of an earlier step. With the sizes typed since, it has no room for these:\r\r"
      "Section A: the opening left in its lower area comes out at -1.10, with a rail under its last drawer.\r\r"
      "These are not made: none of their parts is drawn, cut or listed:\rMid Rail 3A\r\r"
      "Make the cabinet taller or the drawer openings of section A smaller, or bank its drawers: press Bank once "
      "for each.";
  for (int step = 6; step >= 1; --step) {
    SCOPED_TRACE(step);
    shown = Answers.Shown.size();
    Run(TInteriorCommand::Undo);
    EXPECT_EQ(SaidSince(shown), step == 4 ? std::vector<std::string>{undone} : std::vector<std::string>{});
    EXPECT_TRUE(LayoutBytes(Session.Cabinet()) == layouts[std::size_t(step - 1)]);
    EXPECT_EQ(Session.Interior.UndoStore.Count(), step - 1);
    EXPECT_EQ(Session.State().UndoButtonDown, step == 1);
    EXPECT_EQ(Session.Cabinet().dims[Dim::OpeningDrawerA1], 12.6);
    EXPECT_EQ(HalfListed(), std::vector<std::string>{});
  }
  EXPECT_EQ(Session.Cabinet().Block(0)[SectionByte::LowerDrawers], 0);
  Fraction1.FractionOn = true;
  Fraction1.DecimalOn = false;
}

// The corner-45 base at a width typed between two of its ticks (30 in.)
// leaves its partition drawers no box: the drawer step is refused in its
// own words, the run stops and says so, and the cabinet is the template
// the preset started on, not a cabinet with drawers that cannot be made.
TEST_F(WholeDoors, APresetWithNoRoomForWhatItBuildsStopsAndPutsTheCabinetBack) {
  const int base45 = PresetNamed("Base 45 2xDrawer 2xDoor");
  Builder.Start(base45);
  const TCabinetRecord started = Session.Cabinet();
  Builder.BuilderTimer();  // the step that sets the cabinet's size
  ASSERT_EQ(Builder.StepCount, 1);
  PersonsEdit(Session).dims[Dim::CabinetWidth] = 30;
  const std::size_t shown = Answers.Shown.size();
  for (int ticks = 0; Builder.BuilderEnabled && ticks < 200; ++ticks) Builder.BuilderTimer();
  EXPECT_FALSE(Builder.BuilderEnabled);
  EXPECT_EQ(SaidSince(shown),
            (std::vector<std::string>{
                "There is no room for this in section A: the front of drawer 1 in its partition area would come out "
                "below 0. Nothing was changed.",
                "The preset was stopped: the cabinet has no room for what it builds at this size. The cabinet is "
                "back as the preset started it."}));
  EXPECT_EQ(std::memcmp(&Session.Cabinet(), &started, sizeof started), 0);
  EXPECT_TRUE(Check(Session.Cabinet()).empty());
}

// A stack of drawers and their rails typed to fill the face opening
// exactly, in millimetres and in decimals, as a person takes the steps: the
// drawer that fills it is taken, though the arithmetic in inches leaves a
// hair over or under 0, and every drawer is listed whole.
TEST_F(WholeDoors, ADrawerStackThatFillsItsOpeningExactlyFitsInEveryUnit) {
  struct TCase {
    const char* Unit;
    bool Decimals;
    const char* Rails;   // Rail Mid, Rail Face Top and Rail Face Bottom Width
    const char* Kick;    // Toekick Height
    const char* Height;  // Cabinet Height
    const char* Slot;    // each Opening/Drawer
    const char* Reads;   // and how the unit writes it back
    int Drawers;
    bool DrawersFirst;   // the drawers are added before their openings are typed
  };
  const TCase cases[] = {
      {"millimetres", false, "20", "100", "720", "270", "270", 2, true},  // 580 = 2 x (270 + 20)
      {"decimals", true, "1.1", "4.1", "34.5", "8.3", "8.30", 3, false},   // 28.2 = 3 x (8.3 + 1.1)
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Unit);
    Session.LoadTemplateExecute(false);
    Run(TInteriorCommand::ForceEmpty);
    Fraction1.FractionOn = false;
    Fraction1.DecimalOn = c.Decimals;
    const std::size_t shown = Answers.Shown.size();
    for (const char* rail : {"Rail Mid Width", "Rail Face Top Width", "Rail Face Bottom Width"}) Type(rail, c.Rails);
    Type("Toekick Height", c.Kick);
    Type("Cabinet Height", c.Height);
    auto addDrawers = [&] {
      for (int n = 0; n < c.Drawers; ++n) Run(TInteriorCommand::AddDrawer);
    };
    if (c.DrawersFirst) addDrawers();
    for (int n = 1; n <= c.Drawers; ++n) Type("Opening/Drawer A" + std::to_string(n), c.Slot);
    if (!c.DrawersFirst) addDrawers();
    EXPECT_EQ(SaidSince(shown), std::vector<std::string>{});
    EXPECT_EQ(Session.Cabinet().Block(0)[SectionByte::LowerDrawers], c.Drawers);
    const TUnitMode unit = c.Decimals ? TUnitMode::Decimals : TUnitMode::Millimetres;
    EXPECT_EQ(LengthText(Session.Cabinet().dims[Dim::OpeningDrawerA1 + c.Drawers - 1], unit, false), c.Reads);
    EXPECT_EQ(Unmade(), std::vector<std::string>{});
    EXPECT_EQ(HalfListed(), std::vector<std::string>{});
    Fraction1.FractionOn = true;
    Fraction1.DecimalOn = false;
  }
}

// The template's 27 in. face opening, one drawer and the rail under it:
// a slot that leaves less than the lengths' tolerance over or under 0 fits,
// one that takes a step more is short and refused, in the words of a size
// that reads 0. Parts of a drawer measured within the tolerance of 0 are of
// no size: the drawer cannot be made.
TEST_F(WholeDoors, WhatIsWithinTheLengthsToleranceOfZeroIsZero) {
  struct TCase {
    const char* What;
    int Item;
    double Size;
    const char* Said;  // null: taken
    std::function<void()> Hold = nullptr;  // sizes a file holds, in place of Item's
  };
  // A 45 corner face closed exactly: it has no opening for a drawer.
  const char* noFace =
      "There is no room for this in section A: the face of this 45 corner cabinet has no opening. Nothing was "
      "changed.";
  auto corner45 = [&](double width, double stiles) {
    TCabinetRecord& held = PersonsEdit(Session);
    held.Milling[MillingItem::Corner45] = 1;
    held.dims[Dim::CabinetWidth] = width;
    held.dims[Dim::StileFaceLeftWidth] = held.dims[Dim::StileFaceRightWidth] = stiles;
    Session.RebuildCabinetModel();
  };
  const TCase cases[] = {
      {"a slot a hair too tall", Dim::OpeningDrawerA1, 25.5 + kLengthTolerance / 2, nullptr},
      {"a slot exactly as tall as the area", Dim::OpeningDrawerA1, 25.5, nullptr},
      {"a slot a step too tall", Dim::OpeningDrawerA1, 25.5 + 2 * kLengthTolerance,
       "There is no room for this in section A: the opening left in its lower area would come out below 0, with a "
       "rail under its last drawer. Banked drawers fill the lower area with no rail under the last: add the drawers "
       "that fit, press Bank once for each, then add the next drawer and bank it. Nothing was changed."},
      // The box's bottom comes out at the depth less its front and back, 1 in.
      {"a box a hair deep", Dim::DrawerDepth, 1 + kLengthTolerance / 2,
       "There is no room for this in section A: the bottom of drawer 1 in its lower area would come out at 0. "
       "Nothing was changed."},
      {"a box a step deep", Dim::DrawerDepth, 1 + 2 * kLengthTolerance, nullptr},
      {"a 45 corner face its stiles fill exactly", -1, 0, noFace,
       [&] {
         corner45(36, 1.5);
         PersonsEdit(Session).dims[Dim::StileFaceLeftWidth] = Model->Layout().FaceWidth - 1.5;
         Session.RebuildCabinetModel();
         ASSERT_EQ(Model->Layout().FaceWidth - Session.Cabinet().dims[Dim::StileFaceLeftWidth] - 1.5, 0.0);
       }},
      // Closed behind the corner, a drawer held there already: the one added
      // beside it has no opening either.
      {"a second drawer in a 45 corner face a file holds closed", -1, 0, noFace,
       [&] {
         Run(TInteriorCommand::AddDrawer);
         corner45(24, 1.5);
         ASSERT_EQ(Unmade(), std::vector<std::string>{"Drawer 1A"});
       }},
      {"a 45 corner cabinet with no stiles exactly as wide as its face is deep", -1, 0, noFace,
       [&] {
         corner45(36, 0);
         PersonsEdit(Session).dims[Dim::CabinetWidth] = Model->Layout().FaceDepth;
         Session.RebuildCabinetModel();
         ASSERT_EQ(Session.Cabinet().dims[Dim::CabinetWidth] - Model->Layout().FaceDepth, 0.0);
         ASSERT_GT(Model->Layout().FaceWidth, 0.0);  // open between its stiles of none
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    Session.LoadTemplateExecute(false);
    Run(TInteriorCommand::ForceEmpty);
    if (c.Hold) {
      c.Hold();
      if (::testing::Test::HasFatalFailure()) return;
    } else {
      PersonsEdit(Session).dims[c.Item] = c.Size;  // as a file holds it
      Session.RebuildCabinetModel();
    }
    const TCabinetRecord before = Session.Cabinet();
    const std::size_t shown = Answers.Shown.size();
    Run(TInteriorCommand::AddDrawer);
    EXPECT_EQ(SaidSince(shown), c.Said ? std::vector<std::string>{c.Said} : std::vector<std::string>{});
    EXPECT_EQ(Session.Cabinet().Block(0)[SectionByte::LowerDrawers],
              before.Block(0)[SectionByte::LowerDrawers] + (c.Said ? 0 : 1));
    if (c.Said) {
      EXPECT_TRUE(SameCabinetValues(before, Session.Cabinet()));
    }
    EXPECT_EQ(HalfListed(), std::vector<std::string>{});
  }
}

// The steps the undo store holds, newest first.
std::vector<TUndoSnapshot> HeldSteps(TUndoStore store) {
  std::vector<TUndoSnapshot> steps;
  while (const std::optional<TUndoSnapshot> step = store.Pop()) steps.push_back(*step);
  return steps;
}

// A cabinet opened from a file that holds sizes the editor would have
// written otherwise (partition openings of a corner cabinet that do not
// follow A, a drawer deeper than the cabinet allows, doors already unmade):
// a refused step puts back everything, whatever wrote it on the way (the
// dimension a step shows brings the dimension editor's rules into the
// cabinet): the cabinet byte for byte, its undo steps and the dimension and
// section the editor had chosen. Saved again, its file is the file it was.
// The opening-width buttons are among the steps: a width held wider than
// the face leaves the rest less than nothing, and the dimension chosen in
// the list before the file was opened stays, with its list text.
TEST_F(WholeDoors, ARefusedStepLeavesTheCabinetItsFileItsUndoStepsAndTheEditorAsTheyWere) {
  struct TCase {
    const char* Preset;
    std::vector<std::pair<int, double>> Stored;  // sizes as the file holds them
    int Section;
    TInteriorCommand Step;
    const char* Said;
    bool Mullion = false;            // a section more before the file is saved
    const char* Chosen = nullptr;    // the dimension chosen in the list, as it reads
  };
  const TCase cases[] = {
      {"Base 45 2xDrawer 2xDoor", {{Dim::OpeningPartitionA, 39.75}}, 1, TInteriorCommand::AddMullion,
       "There is no room for this in section B: the height of its partition area would come out at -12 3/4. "
       "Nothing was changed."},
      {"Upper 45 2xDoorMPGlass", {{Dim::RailStileDoorMidWidth, 11.5}, {Dim::OverlayDrawerHeight, 3.25}}, 2,
       TInteriorCommand::AddMullion,
       "There is no room for this in section A: the panel of each door in its lower area would come out at -4 1/8. "
       "Nothing was changed."},
      // Its B doors are unmade already; a second drawer in C has no room.
      {"Base Sink 3xDrawer 4xDoor",
       {{Dim::DoubleDoorSpace, 24}, {Dim::OpeningDrawerC2, 30}, {Dim::DrawerDepth, 23}}, 3,
       TInteriorCommand::AddDrawer,
       "There is no room for this in section C: the opening left in its lower area would come out at -10. "
       "Nothing was changed."},
      {"Base Sink 3xDrawer 4xDoor", {{Dim::OpeningSectionC, 60}, {Dim::DrawerDepth, 23}}, 3,
       TInteriorCommand::SetSectionOpening,
       "There is no room for this in section A: its width would come out at -38. Nothing was changed.", false,
       "Opening Section A"},
      {"Upper 45 2xDoorMPGlass", {{Dim::OpeningSectionB, 60}, {Dim::OpeningPartitionB, 5}, {Dim::OpeningPartitionC, 6}},
       2, TInteriorCommand::SetSectionOpening,
       "There is no room for this in section A: its width would come out at -30 9/16. Nothing was changed.", true,
       "Opening Section B"},
      // Its second partition drawer is held at a width already: the first is held now.
      {"Base Island 3xDrawer 2xDoor", {{Dim::OpeningDrawerPA1, 60}, {Dim::DrawerDepth, 40}}, 1,
       TInteriorCommand::SetPartitionDrawerWidth,
       "There is no room for this in section A: the front of drawer 3 in its partition area would come out at -50. "
       "Nothing was changed.",
       false, "Opening/Drawer PA1"},
  };
  const fs::path file = Data / "Cabinets" / "Stored.k3D";
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Preset) + (c.Chosen ? std::string(", ") + c.Chosen : std::string()));
    Session.MarkSaved();
    Build(c.Preset);
    if (c.Mullion) Run(TInteriorCommand::AddMullion);
    if (c.Chosen) SetDimension(c.Chosen, Session.Cabinet().dims[DimensionIndex(c.Chosen)]);
    TCabinetRecord stored = Session.Cabinet();
    for (const auto& [item, value] : c.Stored) stored.dims[item] = value;
    ASSERT_TRUE(WriteCabinetFile(file, stored));
    Session.OpenCabinet.FileName = file.filename().string();
    Session.OpenCabinet.FilePath = file;
    Session.OpenCabinet.Directory = file.parent_path();
    Session.OpenCabinetClockTimer();
    ASSERT_EQ(Session.Cabinet().dims[c.Stored.back().first], c.Stored.back().second);
    if (c.Chosen) {
      ASSERT_EQ(Session.Controls.DimsSortText, c.Chosen);
    }
    // An undo step to keep, taken by a step that shows no dimension.
    const std::size_t quiet = Answers.Shown.size();
    Run(TInteriorCommand::AddShelf);
    ASSERT_EQ(SaidSince(quiet), std::vector<std::string>{});
    ASSERT_EQ(Session.Interior.UndoStore.Count(), 1);
    SelectSection(c.Section);
    Session.QuickSaveClick();
    const std::optional<std::string> savedBefore = ReadWholeFile(file);
    ASSERT_TRUE(savedBefore);

    const TCabinetRecord before = Session.Cabinet();
    const TEditorState state = Session.State();
    const std::string chosenText = Session.Controls.DimsSortText;
    const std::vector<TUndoSnapshot> steps = HeldSteps(Session.Interior.UndoStore);
    const std::size_t shown = Answers.Shown.size();
    Run(c.Step);
    EXPECT_EQ(SaidSince(shown), std::vector<std::string>{c.Said});
    EXPECT_EQ(std::memcmp(&Session.Cabinet(), &before, sizeof before), 0);
    for (const auto& [item, value] : c.Stored) EXPECT_EQ(Session.Cabinet().dims[item], value) << kDimensionNames[item];
    EXPECT_TRUE(HeldSteps(Session.Interior.UndoStore) == steps);
    EXPECT_EQ(Session.State().DimensionItem, state.DimensionItem);
    EXPECT_EQ(Session.State().CurrentDimension, state.CurrentDimension);
    EXPECT_EQ(Session.Controls.DimsSortText, c.Chosen ? std::string(c.Chosen) : chosenText);
    EXPECT_EQ(Session.State().SelectedSection, c.Section);
    EXPECT_EQ(Session.State().SectionCount, state.SectionCount);
    EXPECT_EQ(Session.State().AddPartitionDown, state.AddPartitionDown);
    Session.QuickSaveClick();
    EXPECT_TRUE(ReadWholeFile(file) == savedBefore);
  }
}

// A 45 corner face over a drawer (section A held at a width of its own) is
// never closed: a size typed that would close it is refused as every other
// step that closes it, and the drawer stays made, its rails listed.
TEST_F(WholeDoors, ASizeThatClosesACornerFaceOverADrawerIsRefused) {
  Build("Upper 45 2xDoorMPGlass");
  SetDimension("Stile Face Left Width", 3.5);
  Run(TInteriorCommand::ForceEmpty);
  Run(TInteriorCommand::AddDrawer);
  Run(TInteriorCommand::AddMullion);
  SelectSection(1);
  SetDimension("Opening Section A", 6.75);
  Run(TInteriorCommand::SetSectionOpening);
  ASSERT_EQ(Session.Cabinet().Block(0)[SectionByte::WidthFixed], 1);
  ASSERT_EQ(Unmade(), std::vector<std::string>{});
  struct TCase {
    const char* Item;
    double Typed;
  };
  for (const TCase& c : {TCase{"Cabinet Width", 15}, TCase{"Cabinet Depth", 36}, TCase{"Stile Face Left Width", 33}}) {
    SCOPED_TRACE(c.Item);
    const TCabinetRecord before = Session.Cabinet();
    const std::size_t shown = Answers.Shown.size();
    SetDimension(c.Item, c.Typed);
    EXPECT_EQ(SaidSince(shown), std::vector<std::string>{"There is no room for this in section A: the face of this 45 "
                                                         "corner cabinet has no opening. Nothing was changed."});
    EXPECT_EQ(std::memcmp(&Session.Cabinet(), &before, sizeof before), 0);
    EXPECT_EQ(Unmade(), std::vector<std::string>{});
    EXPECT_EQ(HalfListed(), std::vector<std::string>{});
    EXPECT_TRUE(Wood1.Unmade.empty()) << Wood1.Unmade.front();
  }
}

long FromEnvironment(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// A seeded walk of editor steps, as a person takes them, over every preset
// and both templates: interior commands in any section, sizes typed, option
// clicks, panel counts. After every step the full cut list is made: no door
// or drawer is half listed, and none that was made, nor any rail, is
// unmade without the step's box naming it. TREVONA_DOOR_WALK_STEPS and TREVONA_DOOR_WALK_SEED walk further.
TEST_F(WholeDoors, ARandomWalkOfEditorStepsNeverHalfListsADoorOrDrawer) {
  const long steps = FromEnvironment("TREVONA_DOOR_WALK_STEPS", 1500);
  std::mt19937 rng(static_cast<unsigned>(FromEnvironment("TREVONA_DOOR_WALK_SEED", 109)));
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  static constexpr TInteriorCommand kCommands[] = {
      TInteriorCommand::AddDrawer,       TInteriorCommand::AddFace,       TInteriorCommand::AddOpening,
      TInteriorCommand::AddPullOut,      TInteriorCommand::AddDoor,       TInteriorCommand::AddShelf,
      TInteriorCommand::BankDrawers,     TInteriorCommand::AddMullion,    TInteriorCommand::AddPartition,
      TInteriorCommand::PartitionUp,     TInteriorCommand::PartitionDown, TInteriorCommand::CenterPartition,
      TInteriorCommand::Undo,            TInteriorCommand::StartOver,     TInteriorCommand::ForceEmpty,
      TInteriorCommand::AddDrawer,       TInteriorCommand::AddDoor,       TInteriorCommand::Undo};
  long taken = 0, refused = 0, undoneShort = 0, half = 0, silent = 0;
  std::vector<std::string> faults;
  const auto started = std::chrono::steady_clock::now();
  while (taken < steps) {
    const int start = pick(0, kPresetCount + 1);
    Session.MarkSaved();  // the walk keeps none of its cabinets
    std::ostringstream log;
    if (start < kPresetCount) {
      Build(start);
      log << PresetScripts()[start].Caption;
    } else {
      Session.LoadTemplateExecute(start == kPresetCount);
      log << (start == kPresetCount ? "frameless" : "face frame");
    }
    for (int n = pick(5, 30); n > 0 && taken < steps; --n) {
      const std::vector<std::string> unmadeBefore = Unmade(true);
      const std::size_t shown = Answers.Shown.size();
      const int kind = pick(1, 100);
      if (kind <= 45) {
        SelectSection(pick(1, std::max(1, int(Session.Cabinet().SectionCount))));
        const int c = pick(0, int(std::size(kCommands)) - 1);
        Run(kCommands[c]);
        log << " | " << Session.State().SelectedSection << ":cmd" << c;
      } else if (kind <= 75) {
        const int item = pick(0, kNamedDimensionCount - 1);
        const double now = Session.Cabinet().dims[item];
        double value = pick(1, 10) == 1 ? 0 : now + pick(-96, 96) / 16.0;
        value = std::clamp(std::round(value * 16) / 16, 0.0, 120.0);
        SetDimension(std::string(kDimensionNames[std::size_t(item)]), value);
        Input.Steps.clear();  // a dimension shown without an input leaves its answer unread
        log << " | " << kDimensionNames[std::size_t(item)] << "=" << value;
      } else if (kind <= 92) {
        const bool parts = pick(0, 1) == 1;
        const int item = parts ? pick(0, kPartsItemCount - 1) : pick(0, kMillingItemCount - 1);
        const bool on = (parts ? Session.Cabinet().Parts[item] : Session.Cabinet().Milling[item]) == 0;
        Click(parts, item, on);
        log << " | " << (parts ? 'P' : 'M') << item << (on ? '+' : '-');
      } else {
        const int panels = pick(0, 3);
        Session.Interior.NumberPanelsChange(panels);
        log << " | panels " << panels + 1;
      }
      ++taken;
      if (::testing::Test::HasFatalFailure()) {
        ADD_FAILURE() << log.str();
        return;
      }
      bool wasRefused = false, told = false;
      for (const std::string& said : SaidSince(shown)) {
        wasRefused = wasRefused || said.rfind("There is no room for this", 0) == 0;
        told = told || said.rfind("Undo put back the interior of an earlier step.", 0) == 0;
      }
      refused += wasRefused;
      undoneShort += told;
      const std::vector<std::string> halfListed = HalfListed();
      if (!halfListed.empty()) {
        ++half;
        faults.push_back(log.str() + ": " + halfListed.front() + " left out, its door or drawer listed");
      }
      // A door, drawer or rail newly not made is named in the step's own
      // box, as the lists name it.
      const std::vector<std::string> said = SaidSince(shown);
      for (const std::string& name : Unmade(true))
        if (std::find(unmadeBefore.begin(), unmadeBefore.end(), name) == unmadeBefore.end() &&
            std::none_of(said.begin(), said.end(),
                         [&](const std::string& s) { return s.find("\r" + name + "\r") != std::string::npos; })) {
          ++silent;
          faults.push_back(log.str() + ": " + name + " unmade without a word");
          break;
        }
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "walk: " << taken << " steps, " << refused << " refused, " << undoneShort
            << " undone into no room and told, " << half << " half listed, " << silent << " unmade without a word, "
            << seconds << " s\n";
  EXPECT_EQ(half, 0);
  EXPECT_EQ(silent, 0);
  for (std::size_t i = 0; i < faults.size() && i < 10; ++i) ADD_FAILURE() << faults[i];
}

}  // namespace
}  // namespace trevona
