/*
 * Checks, case by case, what one click in the Parts or Milling list of TInteriorEditor does to a
 * cabinet record. Each OptionCase sets up a start cabinet and the editor state, queues any
 * scripted box answers and makes one click. The test then builds the expected record from the
 * untouched start plus the listed changes, compares the whole record and checks the box, rebuild,
 * dressing, dimension, view, corner-45, undo and status outcomes. Two further tests cover undoing
 * a corner-45 change and clicks on indexes outside the lists.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EditorFakes.h"
#include "cabinet/InteriorEditor.h"

namespace trevona {
namespace {

using test::EmptyCabinet;
using test::RecordingServices;
using test::ScriptedBoxes;

// 'P' = Parts byte, 'M' = Milling byte.
struct ItemValue {
  // 'P' writes into Parts; any other letter writes into Milling, as Apply only tests for 'P'.
  char List;
  // Index into the chosen byte array; the test does not check its range.
  int Index;
  // Narrowed to std::uint8_t when applied, so it must fit in a byte.
  int Value;
};
// 't' = thk, 'd' = dims.
struct RealValue {
  // 't' writes into thk; any other letter writes into dims.
  char Which;
  int Index;
  double Value;
};

// None means the click result must carry no view at all, not that the view goes unchecked.
enum class View { None, Corner45, Square };

// The dimension chosen in the list before each click ("Cabinet Depth"): a
// click refused, or declined, leaves it chosen.
constexpr int kChosenBefore = Dim::CabinetDepth;

// One table row: fields down to Answers set up the click, and the rest state the expected outcome.
// Negative numbers and null pointers mark optional checks that are skipped.
struct OptionCase {
  const char* Name;
  // Applied before StartReals; a later entry at the same index overwrites an earlier one.
  std::vector<ItemValue> Start = {};
  std::vector<RealValue> StartReals = {};
  // Pairs of (byte, value) written into section block 0 of the record.
  std::vector<std::pair<int, int>> StartBlockA = {};
  // Copied into both the record's SectionCount and the editor state.
  int StartSections = 1;
  // Turns into FaceFrameFlag 0; the default false gives 1.
  bool Frameless = false;
  // Leaves WoodBuild null, which gives the "raised panel divisor" message instead of a new
  // thickness.
  bool NoWood = false;
  // Number of undo snapshots pushed before the click, so UndoCount includes them.
  int Snapshots = 0;
  std::array<std::uint8_t, 8> Flags = {};
  // Copied into State.LoadedCorner45 before the click.
  std::uint8_t LoadedCorner45 = 0;
  // 'P' sends the click to PartsClickCheck; any other letter sends it to MillingClickCheck.
  char List = 'P';
  int Item = 0;
  bool Checked = true;
  // Answers given to boxes in order; every one must be used by the end of the click.
  std::vector<bool> Answers = {};
  // expected
  std::vector<ItemValue> Changed = {};  // bytes that differ afterwards
  std::vector<RealValue> Reals = {};    // thicknesses and dimensions that differ
  // Expects SectionCount reset to 1 and all Sections bytes zeroed.
  bool LayoutCleared = false;
  // A null value means no box may be shown.
  const char* Message = nullptr;  // the last box shown
  // Expected value of both CurrentDimension and DimensionItem; -1 skips the check.
  int Dimension = -1;
  View ViewAfter = View::None;
  // Expected LoadedCorner45 after the click; -1 skips the check.
  int Loaded45After = -1;
  // Expected undo store size after the click, counting Snapshots; -1 skips the check.
  int UndoCount = -1;
  const char* Status = nullptr;  // panel text of a Parts click
  // Unlike the other expectations, this one is always compared, so rows that leave it false assert
  // false.
  bool LineBoreUnchecked = false;
};

// gtest calls this to print a failing case by its name rather than as raw bytes.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.Name; }

void Apply(TCabinetRecord& r, const std::vector<ItemValue>& items) {
  // Entries are written in order, so a duplicate index keeps the last value.
  for (const auto& i : items) (i.List == 'P' ? r.Parts : r.Milling)[i.Index] = static_cast<std::uint8_t>(i.Value);
}
void Apply(TCabinetRecord& r, const std::vector<RealValue>& reals) {
  for (const auto& v : reals) (v.Which == 't' ? r.thk : r.dims)[v.Index] = v.Value;
}

// Takes a by value, so the caller's vector is left unchanged.
std::vector<ItemValue> Join(std::vector<ItemValue> a, const std::vector<ItemValue>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// One Milling entry set to 1 for each index in kCorner45RestoreGroup; rows that leave corner 45
// expect the whole group to be turned on.
std::vector<ItemValue> RestoreGroupOn() {
  std::vector<ItemValue> v;
  for (int i : kCorner45RestoreGroup) v.push_back({'M', i, 1});
  return v;
}

// Every case starts from this record, so expected thicknesses are derived from it. For example,
// thk 21 is 0.75, and a raised door with door-panel divisor 2 gives 0.375.
TCabinetRecord StartCabinet() {
  TCabinetRecord r = EmptyCabinet();
  r.Parts[PartsItem::CabinetBack] = r.Parts[PartsItem::CabinetTop] = r.Parts[PartsItem::Toekick] = 1;  // back, top, toekick
  // Sets nine thicknesses to 0.75. Raised left side divides thk 2 by 4 to give 0.1875, and raised
  // back divides thk 4 by 3 to give 0.25.
  for (int i : {2, 3, 4, 11, 12, 18, 19, 20, 21}) r.thk[i] = 0.75;
  r.dims[Dim::DoubleDoorSpace] = 0.125;
  // The undo test expects partition openings B and C to return to 12 and 14 after the corner
  // change is undone.
  r.dims[Dim::OpeningPartitionA] = 10;
  r.dims[Dim::OpeningPartitionB] = 12;
  r.dims[Dim::OpeningPartitionC] = 14;
  return r;
}

// Value-initialised, so the entries after the five copied divisors stay zero.
TWoodBuildRecord Wood() {
  TWoodBuildRecord w{};
  // drawer face, door panel, back, left side, right side
  const double divisors[] = {2, 2, 3, 4, 5};
  // Copies five doubles, so RaisedDivisors must hold at least that many.
  std::memcpy(w.RaisedDivisors, divisors, sizeof divisors);
  return w;
}

// Designated initializers must follow the declaration order of OptionCase, so a field placed out
// of order will not compile. Rows only list fields that differ from the defaults.
const OptionCase kOptionCases[] = {
    // ---- Parts list
    {.Name = "raised door thins the door panel", .Item = 67, .Changed = {{'P', 67, 1}}, .Reals = {{'t', 21, 0.375}},
     .Status = "Multi: Off"},
    {.Name = "raised door off gives the frame thickness", .Start = {{'P', 67, 1}}, .StartReals = {{'t', 21, 0.375}},
     .Item = 67, .Checked = false, .Changed = {{'P', 67, 0}}, .Reals = {{'t', 21, 0.75}}},
    {.Name = "raised door without a divisor keeps the thickness", .NoWood = true, .Item = 67,
     .Changed = {{'P', 67, 1}},
     .Message = "The raised panel divisor of this wood is not set (it must be above 0), so the panel thickness is "
                "left as it was."},
    {.Name = "top beside a carcass rail notches the dividers", .Start = {{'P', 1, 0}, {'P', 2, 1}}, .Item = 1,
     .Changed = {{'P', 1, 1}, {'M', 24, 1}}},
    {.Name = "top off drops the full back rabbet", .Start = {{'M', 25, 1}}, .Item = 1, .Checked = false,
     .Changed = {{'P', 1, 0}, {'M', 25, 0}}},
    {.Name = "raised left side", .Start = {{'M', 35, 1}}, .Item = 65,
     .Changed = {{'P', 65, 1}, {'M', 35, 0}, {'M', 38, 1}}, .Reals = {{'t', 2, 0.1875}}},
    {.Name = "raised left side refused by sleeper right keeps the scribe",
     .Start = {{'M', 42, 1}, {'M', 35, 1}}, .StartReals = {{'t', 2, 0.5}}, .Item = 65,
     .Message = "The selection \"Raised Cabinet Left Side\" cannot be used with \"Toekick Sleeper Right\" checked "
                "on in parts."},
    {.Name = "raised back checks the back", .Start = {{'P', 0, 0}, {'M', 34, 1}}, .Item = 64,
     .Changed = {{'P', 64, 1}, {'P', 0, 1}, {'M', 34, 0}, {'M', 38, 1}}, .Reals = {{'t', 4, 0.25}}},
    {.Name = "multi panels check raised door", .Item = 68, .Changed = {{'P', 68, 1}, {'P', 67, 1}},
     .Status = "Multi: On"},
    {.Name = "toekick off clears the toekick kinds", .Start = {{'M', 39, 1}, {'M', 41, 1}}, .Item = 70,
     .Checked = false, .Changed = {{'P', 70, 0}, {'M', 39, 0}, {'M', 41, 0}}},
    {.Name = "divider A still carries parts", .Start = {{'P', 3, 1}}, .Flags = {1, 0, 0, 0, 0, 0, 0, 0}, .Item = 3,
     .Checked = false, .Message = "Divider \"A\" supports a shelf or partition or drawer and cannot be turned off."},
    {.Name = "divider B free to go", .Start = {{'P', 4, 1}}, .Flags = {1, 0, 1, 0, 0, 0, 0, 0}, .Item = 4,
     .Checked = false, .Changed = {{'P', 4, 0}}},
    {.Name = "mullion door kept for three doors", .Start = {{'P', 55, 1}}, .StartBlockA = {{3, 3}}, .Item = 55,
     .Checked = false,
     .Message = "Cannot uncheck \"Mullion Door\" There is more than 2 doors in a section somewhere and hinge "
                "support becomes an issue.",
     .Dimension = kChosenBefore},
    {.Name = "mullion door off", .Start = {{'P', 55, 1}}, .StartBlockA = {{9, 2}}, .Item = 55, .Checked = false,
     .Changed = {{'P', 55, 0}}, .Dimension = 31},

    // ---- Milling list
    {.Name = "dado top refused on corner 45", .Start = {{'M', 2, 1}, {'M', 32, 1}}, .List = 'M', .Item = 15,
     .Message = "This selection \"Dado Top\" cannot be used with a 45 angle corner cabinet."},
    {.Name = "dado top drops rabbet top", .Start = {{'M', 32, 1}}, .List = 'M', .Item = 15,
     .Changed = {{'M', 15, 1}, {'M', 32, 0}}, .Dimension = 55},
    {.Name = "dado back", .Start = {{'M', 25, 1}, {'M', 34, 1}}, .List = 'M', .Item = 6,
     .Changed = {{'M', 6, 1}, {'M', 25, 0}, {'M', 34, 0}, {'M', 0, 1}}, .Dimension = 87},
    {.Name = "inset drawers on a frameless cabinet", .Frameless = true, .List = 'M', .Item = 22,
     .Changed = {{'M', 22, 1}, {'M', 21, 1}}, .Reals = {{'d', 31, 0.0}}, .Dimension = 52},
    {.Name = "inset doors off on a frameless cabinet", .Start = {{'M', 21, 1}, {'M', 22, 1}},
     .StartReals = {{'d', 31, 0.0}}, .Frameless = true, .List = 'M', .Item = 21, .Checked = false,
     .Changed = {{'M', 21, 0}, {'M', 22, 0}}, .Reals = {{'d', 31, 0.125}}},
    {.Name = "inset doors on a face-frame cabinet", .List = 'M', .Item = 21, .Changed = {{'M', 21, 1}},
     .Dimension = 51},
    {.Name = "rabbet back full needs a top", .Start = {{'P', 1, 0}}, .List = 'M', .Item = 25,
     .Message = "This selection \"Rabbet Back Full\" cannot be used without a top checked in parts."},
    {.Name = "scribe back refused with dado back", .Start = {{'M', 6, 1}}, .List = 'M', .Item = 34,
     .Message = "The selection \"Scribe Back\" cannot be used with dado back checked."},
    {.Name = "scribe right refused with sleeper right", .Start = {{'M', 42, 1}}, .List = 'M', .Item = 36,
     .Message = "Cannot use this with \"Toekick Sleeper Right\" checked on."},
    {.Name = "drawer sides off drops fronts and backs", .Start = {{'M', 12, 1}, {'M', 11, 1}, {'M', 9, 1}},
     .List = 'M', .Item = 12, .Checked = false, .Changed = {{'M', 12, 0}, {'M', 11, 0}, {'M', 9, 0}}},
    {.Name = "corner 90 left leaves corner 45", .Start = {{'M', 2, 1}, {'M', 5, 1}}, .LoadedCorner45 = 1,
     .List = 'M', .Item = 3, .Changed = Join({{'M', 3, 1}, {'M', 5, 0}, {'M', 2, 0}}, RestoreGroupOn()),
     .Dimension = 9, .ViewAfter = View::Square, .Loaded45After = 0},
    {.Name = "corner 90 mate off", .Start = {{'M', 4, 1}, {'M', 5, 1}, {'M', 3, 1}}, .List = 'M', .Item = 4,
     .Checked = false, .Changed = {{'M', 4, 0}, {'M', 5, 0}, {'M', 3, 0}}},
    {.Name = "detached toekick off flattens the raised parts",
     .Start = {{'M', 38, 1}, {'M', 40, 1}, {'P', 64, 1}, {'P', 65, 1}},
     .StartReals = {{'t', 2, 0.1875}, {'t', 4, 0.375}}, .List = 'M', .Item = 38, .Checked = false,
     .Changed = {{'M', 38, 0}, {'M', 40, 0}, {'P', 64, 0}, {'P', 65, 0}},
     .Reals = {{'t', 2, 0.75}, {'t', 4, 0.25}}},
    {.Name = "island on corner 45: yes", .Start = {{'M', 2, 1}, {'M', 39, 1}, {'M', 41, 1}}, .LoadedCorner45 = 1,
     .List = 'M', .Item = 40, .Answers = {true},
     .Changed = Join({{'M', 40, 1}, {'M', 39, 0}, {'M', 41, 0}, {'M', 2, 0}, {'M', 38, 1}}, RestoreGroupOn()),
     .Message = "The selection \"Toekick Island\" cannot be used with a 45 angle corner cabinet. Would you like me "
                "to select toekick island for you anyway?",
     .Dimension = 3, .Loaded45After = 1},
    {.Name = "island on corner 45: no keeps the inset", .Start = {{'M', 2, 1}, {'M', 39, 1}}, .List = 'M',
     .Item = 40, .Answers = {false},
     .Message = "The selection \"Toekick Island\" cannot be used with a 45 angle corner cabinet. Would you like me "
                "to select toekick island for you anyway?",
     .Dimension = kChosenBefore},
    {.Name = "sleeper left refused by raised right side keeps the inset", .Start = {{'P', 66, 1}, {'M', 39, 1}},
     .List = 'M', .Item = 41,
     .Message = "The selection \"Toekick Sleeper Left\" cannot be used with \"Raised Cabinet Right Side\" checked "
                "on in parts."},
    {.Name = "toekick inset refused by a sleeper leaves the toekick", .Start = {{'P', 70, 0}, {'M', 41, 1}},
     .List = 'M', .Item = 39,
     .Message = "The selection \"Toekick Inset\" cannot be used with \"Toekick Sleeper Right Or Left\" checked on."},
    {.Name = "toekick inset on corner 45 is refused once", .Start = {{'M', 2, 1}, {'M', 41, 1}, {'P', 70, 0}},
     .List = 'M', .Item = 39,
     .Message = "The selection \"Toekick Inset\" cannot be used with a 45 angle corner cabinet."},
    {.Name = "adjustable shelves refused on corner 45 keep line boring", .Start = {{'M', 2, 1}, {'M', 68, 1}},
     .List = 'M', .Item = 37, .Message = "This selection \"Shelves Adjustable\" cannot be used with a 45 angle corner cabinet."},
    {.Name = "adjustable shelves off stop line boring", .Start = {{'M', 37, 1}, {'M', 68, 1}}, .List = 'M',
     .Item = 37, .Checked = false, .Changed = {{'M', 37, 0}, {'M', 68, 0}}, .LineBoreUnchecked = true},

    // ---- corner 45
    {.Name = "corner 45 refused on a frameless cabinet changes nothing", .Start = {{'P', 3, 0}}, .Frameless = true,
     .List = 'M', .Item = 2,
     .Message = "The selection \"Corner 45\" cannot be used with a frameless cabinet template. Please select from "
                "files, default frame cabinet.",
     .UndoCount = 0},
    {.Name = "corner 45 answered no changes nothing", .Snapshots = 1, .List = 'M', .Item = 2, .Answers = {false},
     .Message = "Change to 45 corner cabinet? Current cabinet will be emptied of all parts.", .UndoCount = 1},
    {.Name = "corner 45 empties the layout as one undo step",
     .Start = {{'M', 3, 1}, {'M', 37, 1}, {'P', 58, 1}}, .StartBlockA = {{1, 2}, {5, 1}}, .StartSections = 2,
     .List = 'M', .Item = 2,
     .Changed = {{'M', 2, 1}, {'M', 3, 0}, {'M', 37, 0}, {'P', 58, 0}}, .Reals = {{'d', 33, 10}, {'d', 34, 10}},
     .LayoutCleared = true, .ViewAfter = View::Corner45, .Loaded45After = 1, .UndoCount = 1},
    {.Name = "corner 45 after yes keeps the earlier steps", .StartBlockA = {{1, 1}}, .Snapshots = 1, .List = 'M',
     .Item = 2, .Answers = {true}, .Changed = {{'M', 2, 1}}, .Reals = {{'d', 33, 10}, {'d', 34, 10}},
     .LayoutCleared = true, .Message = "Change to 45 corner cabinet? Current cabinet will be emptied of all parts.",
     .ViewAfter = View::Corner45, .UndoCount = 2},
    {.Name = "corner 45 off squares the cabinet", .Start = {{'M', 2, 1}}, .LoadedCorner45 = 1, .List = 'M',
     .Item = 2, .Checked = false, .Changed = Join({{'M', 2, 0}, {'P', 3, 1}, {'P', 4, 1}}, RestoreGroupOn()),
     .ViewAfter = View::Square, .Loaded45After = 0},
};

// Fixture with no state of its own; each row arrives through GetParam.
class OptionTable : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionTable, ClickGivesItemsThicknessesMessageAndView) {
  const OptionCase& c = GetParam();
  TCabinetRecord record = StartCabinet();
  // Start bytes are applied before StartReals and before the block writes, on top of StartCabinet.
  Apply(record, c.Start);
  Apply(record, c.StartReals);
  record.SectionCount = static_cast<std::uint8_t>(c.StartSections);
  // Block(0) returns something indexable by byte; values are narrowed to bytes like the other
  // start values.
  for (auto [byte, value] : c.StartBlockA) record.Block(0)[byte] = static_cast<std::uint8_t>(value);
  // Taken after all setup, so expected only differs from the start by the row's listed changes.
  const TCabinetRecord start = record;

  ScriptedBoxes boxes;
  boxes.Answers.assign(c.Answers.begin(), c.Answers.end());
  RecordingServices services;
  // The editor edits record in place, since every check below reads record itself.
  TInteriorEditor editor(record, boxes, services);
  const TWoodBuildRecord wood = Wood();
  editor.WoodBuild = c.NoWood ? nullptr : &wood;
  editor.State.FaceFrameFlag = c.Frameless ? 0 : 1;
  editor.State.SectionFlags = c.Flags;
  editor.State.LoadedCorner45 = c.LoadedCorner45;
  editor.State.SectionCount = c.StartSections;
  // Both are set to the same value so a refused or declined click can be recognised by
  // kChosenBefore staying chosen.
  editor.State.CurrentDimension = editor.State.DimensionItem = kChosenBefore;
  // Each snapshot holds the current layout. "corner 45 answered no" pushes 1 and expects 1,
  // meaning no step was added, while "after yes" expects 2.
  for (int i = 0; i < c.Snapshots; ++i) editor.UndoStore.Push(TUndoSnapshot{LayoutBytes(record)});

  // A Milling click dresses the carcass before its rebuild.
  std::vector<int> dressedAfterRebuilds;
  // Records how many rebuilds had happened when dressing ran. A Milling row expects {0}, meaning
  // one dressing before the rebuild; a Parts row expects no dressing at all.
  editor.CarcassTextures = [&] { dressedAfterRebuilds.push_back(services.Rebuilds); };
  const TEditResult result =
      c.List == 'P' ? editor.PartsClickCheck(c.Item, c.Checked) : editor.MillingClickCheck(c.Item, c.Checked);

  TCabinetRecord expected = start;
  Apply(expected, c.Changed);
  Apply(expected, c.Reals);
  // Clearing the layout is the only change outside the listed bytes and reals that a row can
  // expect.
  if (c.LayoutCleared) {
    expected.SectionCount = 1;
    std::memset(expected.Sections, 0, sizeof expected.Sections);
  }
  // Element-wise checks come first so a failure names the item. The memcmp afterwards catches any
  // other field of the record that differs.
  for (int i = 0; i < kPartsCount; ++i) EXPECT_EQ(record.Parts[i], expected.Parts[i]) << "Parts " << i;
  for (int i = 0; i < kMillingCount; ++i) EXPECT_EQ(record.Milling[i], expected.Milling[i]) << "Milling " << i;
  for (int i = 0; i < kThicknessCount; ++i) EXPECT_DOUBLE_EQ(record.thk[i], expected.thk[i]) << "thk " << i;
  for (int i = 0; i < kDimensionCount; ++i) EXPECT_DOUBLE_EQ(record.dims[i], expected.dims[i]) << "dims " << i;
  EXPECT_EQ(LayoutBytes(record), LayoutBytes(expected));
  EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0);

  if (c.Message) {
    // Only the last box is compared; the check on Shown.size below limits it to one.
    EXPECT_EQ(boxes.Shown.empty() ? std::string() : boxes.Shown.back(), c.Message);
  } else {
    // gtest only streams the message when the check fails, so front() never runs on an empty
    // vector.
    EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front();
  }
  EXPECT_TRUE(boxes.Answers.empty()) << "a scripted answer was not asked for";
  // A refusal must stop at its own box rather than also run further rules that might show more.
  EXPECT_LE(boxes.Shown.size(), 1u) << "a refused click went on to further rules";
  // Every row, refused ones included, expects exactly one rebuild.
  EXPECT_EQ(result.Rebuilds, 1);
  EXPECT_EQ(dressedAfterRebuilds, c.List == 'M' ? std::vector<int>{0} : std::vector<int>{});
  if (c.Dimension >= 0) {
    EXPECT_EQ(editor.State.CurrentDimension, c.Dimension);
    EXPECT_EQ(editor.State.DimensionItem, c.Dimension);
  }
  switch (c.ViewAfter) {
    // Because None is checked strictly, a row must name a view whenever the click returns one.
    case View::None: EXPECT_FALSE(result.View.has_value()); break;
    case View::Corner45: EXPECT_EQ(result.View, kCorner45View); break;
    case View::Square: EXPECT_EQ(result.View, kSquareView); break;
  }
  if (c.Loaded45After >= 0) {
    EXPECT_EQ(editor.State.LoadedCorner45, c.Loaded45After);
  }
  if (c.UndoCount >= 0) {
    EXPECT_EQ(editor.UndoStore.Count(), c.UndoCount);
  }
  if (c.Status) {
    EXPECT_EQ(result.StatusText, c.Status);
  }
  // Compared for every row, so only rows with the flag set may report line boring unchecked.
  EXPECT_EQ(result.LineBoreUnchecked, c.LineBoreUnchecked);
}

// Each row's Name becomes the test name, with every non-alphanumeric character replaced by '_'.
// For example, "island on corner 45: yes" becomes "island_on_corner_45__yes". Names must stay
// unique after that mapping.
INSTANTIATE_TEST_SUITE_P(Rules, OptionTable, ::testing::ValuesIn(kOptionCases),
                         [](const ::testing::TestParamInfo<OptionCase>& info) {
                           std::string name;
                           for (const char* p = info.param.Name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// The undo gives the square cabinet back whole: its layout in a square
// cabinet, the Milling items and partition openings the corner took, the
// square view and its carcass pictures. An item ticked since stays ticked.
TEST(OptionRules, UndoAfterCorner45GivesTheLayoutBack) {
  // Two sections with drawer and partition bytes, plus Milling items, so that the corner has
  // something to clear.
  TCabinetRecord record = StartCabinet();
  record.SectionCount = 2;
  record.Block(0)[SectionByte::LowerDrawers] = 2;
  record.Block(1)[SectionByte::Partition] = 1;
  record.Parts[PartsItem::PartitionsDrawerA] = 1;
  record.Milling[MillingItem::ShelvesAdjustable] = 1;
  record.Milling[MillingItem::RabbetCarcassRail] = 1;
  // Copies taken before the corner click; the undo must bring back this layout and these Milling
  // values.
  const TLayoutBytes layout = LayoutBytes(record);
  const TCabinetRecord square = record;
  ScriptedBoxes boxes;
  RecordingServices services;
  TInteriorEditor editor(record, boxes, services);
  int dressed = 0;
  editor.CarcassTextures = [&] { ++dressed; };
  editor.State.SectionCount = 2;
  // The selected section is the second of two; it must drop to 1 once the layout shrinks to a
  // single section.
  editor.State.SelectedSection = 2;
  // No answers are scripted and the undo store starts empty, so the corner change goes ahead
  // without a question.
  editor.MillingClickCheck(2, true);
  EXPECT_EQ(editor.State.SelectedSection, 1);
  EXPECT_EQ(record.SectionCount, 1);
  // ASSERT stops the test here if the corner change did not take effect, since the undo checks
  // would then be meaningless.
  ASSERT_EQ(record.Milling[MillingItem::ShelvesAdjustable], 0);
  ASSERT_EQ(record.dims[Dim::OpeningPartitionB], 10);
  // Ticked after the corner change; the undo must leave it ticked even though it is in the clear
  // group.
  editor.MillingClickCheck(MillingItem::RabbetNailers, true);
  ASSERT_EQ(record.Milling[MillingItem::RabbetNailers], 1);

  // Reset so that only the dressing done by the undo is counted.
  dressed = 0;
  const TEditResult undone = editor.Run(TInteriorCommand::Undo);
  EXPECT_EQ(LayoutBytes(record), layout);
  EXPECT_EQ(record.Parts[PartsItem::PartitionsDrawerA], 1);
  EXPECT_EQ(editor.State.SectionCount, 2);
  EXPECT_EQ(record.Milling[MillingItem::Corner45], 0);
  // Each item in the clear group must return to its square value, except RabbetNailers, which
  // keeps the 1 set after the corner change.
  for (int item : kCorner45ClearGroup)
    EXPECT_EQ(record.Milling[item], item == MillingItem::RabbetNailers ? 1 : square.Milling[item])
        << kMillingItemNames[item];
  // 12 and 14 are the StartCabinet openings, replacing the 10 the corner change set.
  EXPECT_EQ(record.dims[Dim::OpeningPartitionB], 12);
  EXPECT_EQ(record.dims[Dim::OpeningPartitionC], 14);
  EXPECT_EQ(undone.View, kSquareView);
  EXPECT_EQ(editor.State.LoadedCorner45, 0);
  // The undo dresses the carcass exactly once.
  EXPECT_EQ(dressed, 1);
}

TEST(OptionRules, ClickOutsideTheListDoesNothing) {
  TCabinetRecord record = StartCabinet();
  const TCabinetRecord start = record;
  ScriptedBoxes boxes;
  RecordingServices services;
  TInteriorEditor editor(record, boxes, services);
  // Neither out-of-range click may rebuild anything, and the record must stay byte-for-byte as it
  // started.
  EXPECT_EQ(editor.PartsClickCheck(71, true).Rebuilds, 0);
  EXPECT_EQ(editor.MillingClickCheck(-1, true).Rebuilds, 0);
  EXPECT_EQ(std::memcmp(&record, &start, sizeof record), 0);
}

}  // namespace
}  // namespace trevona
