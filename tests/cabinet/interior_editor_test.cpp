/*
 * Tests the interior editor, which applies cabinet interior commands to a cabinet record. Most
 * cases are rows in one table. Each row starts from EmptyCabinet, applies its starting section
 * bytes and Parts items, and runs one command through TInteriorEditor. ScriptedBoxes answers the
 * yes/no boxes in order and RecordingServices counts rebuilds. The test then compares the whole
 * record with the start plus the row's listed differences. It also checks the boxes shown, the
 * rebuilds, the undo depth and the error flag, and undoes every new step back to the start. Other
 * tests cover the undo cap, refusals for lack of room, refusal wording, Parts choices across undo,
 * dimension-gated commands, the panel count and closing drawers.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "EditorFakes.h"
#include "cabinet/Fraction.h"
#include "cabinet/InteriorEditor.h"

namespace trevona {
namespace {

using test::EmptyCabinet;
using test::RecordingServices;
using test::ScriptedBoxes;
using Cmd = TInteriorCommand;

// Section byte: section 0-2 (A-C) or -1 for the section-count byte.
struct SectionByteValue {
  // Index into the section's block. Dump prints the first 22 bytes, so table entries stay below
  // that. Ignored when Section is negative.
  int Section;
  // Narrowed to std::uint8_t by Apply, so it must fit 0..255.
  int Byte;
  int Value;
};
// One Parts list item and the value it should hold. Item must be below kPartsCount because Apply
// indexes Parts without a check.
struct PartsValue {
  int Item;
  int Value;
};

// Writes the entries in list order, so a later entry for the same byte wins. Any negative Section
// writes SectionCount and ignores Byte. Neither Section nor Byte is bounds-checked, so table rows
// must stay inside the record.
void Apply(TCabinetRecord& r, const std::vector<SectionByteValue>& bytes) {
  for (const auto& b : bytes) {
    if (b.Section < 0)
      r.SectionCount = static_cast<std::uint8_t>(b.Value);
    else
      r.Block(b.Section)[b.Byte] = static_cast<std::uint8_t>(b.Value);
  }
}
// Same in-order write for Parts items. The start applies these after the section bytes, so they
// never conflict with each other.
void Apply(TCabinetRecord& r, const std::vector<PartsValue>& parts) {
  for (const auto& p : parts) r.Parts[p.Item] = static_cast<std::uint8_t>(p.Value);
}

// Builds a readable text form of a record for EXPECT_EQ, so a failing case shows which byte moved.
// It covers SectionCount, the first 22 bytes of blocks A to C, and every Parts value. Bytes it
// does not print are left to the memcmp check in the table test.
std::string Dump(const TCabinetRecord& r) {
  std::string s = "sections " + std::to_string(r.SectionCount);
  for (int i = 0; i < 3; ++i) {
    s += i == 0 ? " A[" : i == 1 ? " B[" : " C[";
    // The k < 21 test puts a comma between values and closes the bracket after the 22nd byte.
    for (int k = 0; k < 22; ++k) s += std::to_string(r.Sections[i][k]) + (k < 21 ? "," : "]");
  }
  s += " Parts[";
  // Parts values are written back to back without separators. This text is only compared whole,
  // never parsed.
  for (int i = 0; i < kPartsCount; ++i) s += std::to_string(r.Parts[i]);
  return s + "]";
}

// A case with Message left as kNone expects no box at all; the table test then requires Shown to
// be empty.
constexpr const char* kNone = nullptr;

// One table row. The defaults mean: an empty one-section cabinet, section 1 selected, partition
// button up, no earlier undo steps. The expected outcome by default is one rebuild, one undo step
// and an error flag of 0. A row lists only what differs from these defaults.
struct InteriorCase {
  const char* Name;
  // start
  std::vector<SectionByteValue> Start = {};
  // Applied after Start, so an item set here overrides nothing in the section bytes.
  std::vector<PartsValue> StartParts = {};
  bool Corner45 = false;
  // One-based: 1 selects A, 2 selects B. Start, Bytes and Apply use the zero-based A, B and C
  // constants instead.
  int Section = 1;
  bool Partition = false;
  // Undo steps pushed before the command. Each holds the starting layout, so popping one restores
  // nothing new.
  int SnapshotsBefore = 0;
  Cmd Command = Cmd::AddDrawer;
  // Consumed in order by the yes/no boxes. The test fails if any answer is left unasked.
  std::vector<bool> Answers = {};
  // expected
  std::vector<SectionByteValue> Bytes = {};  // bytes that differ afterwards
  // Compared after the command, and undone again by the round trip at the end of the test.
  std::vector<PartsValue> Parts = {};        // Parts items that differ afterwards
  // Only the last box is compared with this text. Earlier boxes, such as a question before a
  // refusal, are checked only through result.Messages.
  const char* Message = kNone;          // the last box shown
  // Must match both the result's rebuild count and the count RecordingServices recorded.
  int Rebuilds = 1;
  // Store depth after the command, including the SnapshotsBefore steps.
  int UndoCount = 1;
  // Checked only for commands outside the undo, reset and partition-move group excluded in the
  // test body.
  int ErrorFlag = 0;
  int Dimension = -1;  // CurrentDimension afterwards; -1: not checked
  int PartitionAfter = -1;  // AddPartition down afterwards; -1: not checked
};

// Texts as the user sees them.
const char* const kDrawerMax =
    "A maximum of four drawers or openings together can be combined in each lower area of the section.";
// Worded differently from kDrawerMax. The table compares each refusal text exactly, so each
// command needs its own string.
const char* const kFaceMax =
    "A maximum of four drawer faces or openings together can be combined in each lower section area.";
// The opening refusal still rebuilds in the table ("fifth opening refused, still rebuilds"),
// unlike the drawer and face refusals.
const char* const kOpeningMax =
    "A maximum of four openings or drawers together can be combined in each lower area of the section.";
// Shown without setting the error flag: the pull-out rows leave ErrorFlag at its default 0.
const char* const kDrawerAfterPullOuts =
    "Cannot use these drawers after pull outs are installed, they must be used before pull outs, then pull "
    "outs and drawers can be mixed.";
const char* const kOpeningAfterPullOuts =
    "Cannot use openings after pull outs are installed, they must be used before pull outs, then pull outs "
    "and openings can be mixed.";
// Partition-area drawers stop at three, where the lower area takes four.
const char* const kUpperDrawerMax =
    "A maximum of three drawers or openings together can be combined in each partition area of the section.";
// Differs from kUpperDrawerMax only at its end. It is expected when a replace answered yes is then
// refused, so the two texts must stay apart.
const char* const kUpperDrawerMaxReplace =
    "A maximum of three drawers or openings together can be combined in each partition area of each "
    "section.";
// The answer decides the path. Yes empties the partition doors or shelves and adds there; no sends
// the drawer to the lower area with a second step.
const char* const kReplaceShelfWithDrawer =
    "There is a shelve(s) or door(s) in this location. Would you like me to replace it with this drawer?";
const char* const kReplaceShelfWithFace =
    "There is a shelve(s) or door(s) in this location. Would you like me to replace it with this drawer "
    "face?";
const char* const kPullOutMax =
    "A maximum of four pull out shelves, openings or drawers together can be combined in each lower area "
    "of the section.";
// Asked only for the second door over pull-outs. The first is added without a question, and a "no"
// answer makes a plain lower door instead.
const char* const kSecondPullOutDoor =
    "Would you like to place this door as the second door over the pullouts in this section?";
const char* const kPullOutDoorMax =
    "A maximum of two doors can be over the pull out shelves in the lower area of each section.";
const char* const kDoorBanked =
    "This door cannot be used in this lower section when bank drawer or bank pull outs is in effect in this "
    "section.";
// Applies only when the mullion-door Parts item is set. Without it, kLowerDoorNoMullion stops
// doors at two.
const char* const kLowerDoorMax = "A maximum of 4 doors can be in each lower area of the section.";
const char* const kLowerDoorNoMullion =
    "With door mullion unchecked in parts, a maximum of 2 doors can be in each lower area of the section.";
// The door-into-partition counterpart of kReplaceShelfWithDrawer, with the same yes, no and
// refused paths.
const char* const kReplaceDrawerWithDoor =
    "There is a drawer(s) in this location. Would you like me to replace it with this door?";
const char* const kUpperDoorNoMullionReplace =
    "With door mullion unchecked in parts, a maximum of 2 doors can be in each partition area of the "
    "section.";
// Like kDoorBanked, this refusal leaves ErrorFlag at 0 in the table.
const char* const kShelfBanked = "This shelf cannot be used when bank drawer is in effect or bank pull outs.";
const char* const kLowerShelfMax = "A maximum of four shelves can be placed in each lower area of the section.";
const char* const kUpperShelfMax = "A maximum of four shelves can be placed in each partition area of the section.";
const char* const kReplaceDrawerWithShelf =
    "There is a drawer in this location. Would you like me to replace it with this shelve?";
// Shown when the bank command finds no lower drawers. The record is untouched and ErrorFlag
// becomes 1.
const char* const kBankNone =
    "If you are trying to add a bank of drawers, use the single drawer icon first, to add the drawers one "
    "after another. Then press me once to bank each drawer from the bottom up.";
// Shown when Banked already equals the drawer count, for example 2 banked of 2 drawers.
const char* const kBankAllDrawers = "All drawer(s) that are in this lower section have been banked.";
// The pull-out variant, shown when drawers and pull-outs are present and the banking has reached
// its stop.
const char* const kBankAllPullOuts = "All drawer(s) or pullout(s) that are in this lower section have been banked.";
// Shown when SectionCount is already 3. A mullion never makes a fourth section.
const char* const kMullionMax =
    "The maximum is two mullions that divide the cabinet into three sections. When two or more doors are "
    "added, a user selection allows mullions to be automatically generated or not between the doors in each "
    "section.";
// Asked by StartOver when the undo store has steps. "Yes" clears the interior to one empty section
// and empties the store.
const char* const kStartOver =
    "Would you like to start over using this cabinet as an empty cabinet? I will remove the internal parts "
    "from this cabinet.";
// Asked by ForceEmpty even when the undo store is empty. "Yes" clears the drawers without leaving
// an undo step.
const char* const kForceEmpty =
    "Would you like remove the internal parts from this cabinet. It does not affect or change any dimensions "
    "or settings.";

// Section byte names for the table.
constexpr int Shelves = 0, Drawers = 1, Banked = 2, Doors = 3, Part = 5, Up = 6, Down = 7, UShelves = 8,
              UDoors = 9, Openings = 10, UOpenings = 11, PullOuts = 12, PODoors = 13, UDrawers = 18;
// Zero-based block indexes for Apply. Count is negative, so Apply writes SectionCount instead of a
// block byte.
constexpr int A = 0, B = 1, C = 2, Count = -1;
// Parts index the door rows set to 1 for "with mullion door". With it clear, lower doors stop at
// 2; with it set, they stop at 4, and partition doors at 5.
constexpr int kMullionDoor = 55;

// Each row becomes one test instance named after Name, so Names must stay unique after punctuation
// becomes '_'. A refusal row usually expects no rebuild, no undo step and ErrorFlag 1. The
// "replace: no" rows expect two rebuilds and two undo steps, one for the lower-area add and one
// for dropping the partition button. "fifth pull-out puts a door over the pull-outs" expects two
// rebuilds but one step. Raw byte 4 appears in the mullion row without a name.
const InteriorCase kInteriorCases[] = {
    // ---- drawers, false fronts, openings: lower area
    {.Name = "drawer into an empty section", .Command = Cmd::AddDrawer, .Bytes = {{A, Drawers, 1}}, .Dimension = 14},
    {.Name = "false front unchecks the box item", .Command = Cmd::AddFace, .Bytes = {{A, Drawers, 1}},
     .Parts = {{12, 0}}},
    {.Name = "opening in section B", .Start = {{Count, 0, 2}}, .Section = 2, .Command = Cmd::AddOpening,
     .Bytes = {{B, Drawers, 1}, {B, Openings, 1}}, .Parts = {{16, 0}, {37, 0}, {59, 1}}, .Dimension = 18},
    {.Name = "fifth drawer refused", .Start = {{A, Drawers, 4}}, .Command = Cmd::AddDrawer, .Message = kDrawerMax,
     .Rebuilds = 0, .UndoCount = 0, .ErrorFlag = 1},
    {.Name = "fifth false front refused", .Start = {{A, Drawers, 4}}, .Command = Cmd::AddFace, .Message = kFaceMax,
     .Rebuilds = 0, .UndoCount = 0, .ErrorFlag = 1},
    {.Name = "fifth opening refused, still rebuilds", .Start = {{A, Drawers, 4}}, .Command = Cmd::AddOpening,
     .Message = kOpeningMax, .Rebuilds = 1, .UndoCount = 0, .ErrorFlag = 1},
    {.Name = "drawer after pull-outs refused", .Start = {{A, Drawers, 1}, {A, PullOuts, 1}},
     .Command = Cmd::AddDrawer, .Message = kDrawerAfterPullOuts, .Rebuilds = 0, .UndoCount = 0},
    {.Name = "opening after pull-outs refused", .Start = {{A, Drawers, 1}, {A, PullOuts, 1}},
     .Command = Cmd::AddOpening, .Message = kOpeningAfterPullOuts, .Rebuilds = 1, .UndoCount = 0},

    // ---- partition area
    {.Name = "third partition drawer", .Start = {{A, Part, 1}, {A, UDrawers, 2}}, .Partition = true,
     .Command = Cmd::AddDrawer, .Bytes = {{A, UDrawers, 3}}},
    {.Name = "fourth partition drawer refused", .Start = {{A, Part, 1}, {A, UDrawers, 3}}, .Partition = true,
     .Command = Cmd::AddDrawer, .Message = kUpperDrawerMax, .UndoCount = 0, .ErrorFlag = 1},
    {.Name = "partition false front", .Start = {{A, Part, 1}}, .Partition = true, .Command = Cmd::AddFace,
     .Bytes = {{A, UDrawers, 1}}, .Parts = {{24, 0}}},
    {.Name = "partition opening beside shelves asks nothing", .Start = {{A, Part, 1}, {A, UShelves, 2}},
     .Partition = true, .Command = Cmd::AddOpening, .Bytes = {{A, UDrawers, 1}, {A, UOpenings, 1}},
     .Parts = {{24, 0}, {45, 0}}},
    {.Name = "drawer replaces partition doors: yes", .Start = {{A, Part, 1}, {A, UDoors, 1}}, .Partition = true,
     .Command = Cmd::AddDrawer, .Answers = {true}, .Bytes = {{A, UDoors, 0}, {A, UDrawers, 1}},
     .Message = kReplaceShelfWithDrawer},
    {.Name = "drawer replace: no goes to the lower area", .Start = {{A, Part, 1}, {A, UShelves, 1}},
     .Partition = true, .Command = Cmd::AddDrawer, .Answers = {false}, .Bytes = {{A, Drawers, 1}},
     .Message = kReplaceShelfWithDrawer, .Rebuilds = 2, .UndoCount = 2, .PartitionAfter = 0},
    {.Name = "false front replace: no does nothing", .Start = {{A, Part, 1}, {A, UShelves, 1}}, .Partition = true,
     .Command = Cmd::AddFace, .Answers = {false}, .Message = kReplaceShelfWithFace, .UndoCount = 0,
     .PartitionAfter = 1},
    {.Name = "replace yes then refused keeps the shelves",
     .Start = {{A, Part, 1}, {A, UShelves, 1}, {A, UDrawers, 3}, {A, UOpenings, 3}}, .Partition = true,
     .Command = Cmd::AddDrawer, .Answers = {true}, .Message = kUpperDrawerMaxReplace, .UndoCount = 0,
     .ErrorFlag = 1},

    // ---- pull-outs
    {.Name = "pull-out after drawers", .Start = {{A, Drawers, 2}}, .Command = Cmd::AddPullOut,
     .Bytes = {{A, Drawers, 3}, {A, PullOuts, 1}}, .Parts = {{35, 0}}, .Dimension = 16},
    {.Name = "pull-out leaves the partition area", .Start = {{A, Part, 1}}, .Partition = true,
     .Command = Cmd::AddPullOut, .Bytes = {{A, Drawers, 1}, {A, PullOuts, 1}}, .Parts = {{33, 0}},
     .PartitionAfter = 0},
    {.Name = "fifth pull-out with a door over them refused",
     .Start = {{A, Drawers, 4}, {A, PullOuts, 1}, {A, PODoors, 1}}, .Command = Cmd::AddPullOut,
     .Message = kPullOutMax, .UndoCount = 0, .ErrorFlag = 1},
    {.Name = "fifth pull-out puts a door over the pull-outs", .Start = {{A, Drawers, 4}, {A, PullOuts, 2}},
     .Command = Cmd::AddPullOut, .Bytes = {{A, PODoors, 1}}, .Rebuilds = 2},
    {.Name = "fifth slot without pull-outs refused, no plain door", .Start = {{A, Drawers, 4}},
     .Command = Cmd::AddPullOut, .Message = kPullOutMax, .UndoCount = 0, .ErrorFlag = 1},

    // ---- doors
    {.Name = "second lower door without mullion door", .Start = {{A, Doors, 1}}, .Command = Cmd::AddDoor,
     .Bytes = {{A, Doors, 2}}},
    {.Name = "third lower door without mullion door refused", .Start = {{A, Doors, 2}}, .Command = Cmd::AddDoor,
     .Message = kLowerDoorNoMullion, .Rebuilds = 0, .UndoCount = 0, .ErrorFlag = 1},
    {.Name = "fourth lower door with mullion door", .Start = {{A, Doors, 3}}, .StartParts = {{kMullionDoor, 1}},
     .Command = Cmd::AddDoor, .Bytes = {{A, Doors, 4}}},
    {.Name = "fifth lower door refused", .Start = {{A, Doors, 4}}, .StartParts = {{kMullionDoor, 1}},
     .Command = Cmd::AddDoor, .Message = kLowerDoorMax, .Rebuilds = 0, .UndoCount = 0, .ErrorFlag = 1},
    {.Name = "door refused while banked", .Start = {{A, Drawers, 1}, {A, Banked, 1}}, .Command = Cmd::AddDoor,
     .Message = kDoorBanked, .Rebuilds = 0, .UndoCount = 0},
    {.Name = "first door over pull-outs asks nothing", .Start = {{A, Drawers, 1}, {A, PullOuts, 1}},
     .Command = Cmd::AddDoor, .Bytes = {{A, PODoors, 1}}},
    {.Name = "second door over pull-outs: yes", .Start = {{A, Drawers, 1}, {A, PullOuts, 1}, {A, PODoors, 1}},
     .Command = Cmd::AddDoor, .Answers = {true}, .Bytes = {{A, PODoors, 2}}, .Message = kSecondPullOutDoor},
    {.Name = "second door over pull-outs: no is a plain door",
     .Start = {{A, Drawers, 1}, {A, PullOuts, 1}, {A, PODoors, 1}}, .Command = Cmd::AddDoor, .Answers = {false},
     .Bytes = {{A, Doors, 1}}, .Message = kSecondPullOutDoor},
    {.Name = "third door over pull-outs refused", .Start = {{A, PODoors, 2}}, .Command = Cmd::AddDoor,
     .Answers = {true}, .Message = kPullOutDoorMax, .UndoCount = 0, .ErrorFlag = 1},
    {.Name = "third partition door without mullion door refused", .Start = {{A, Part, 1}, {A, UDoors, 2}},
     .Partition = true, .Command = Cmd::AddDoor,
     .Message = "A maximum of 2 doors can be in each partition area of the section.", .UndoCount = 0,
     .ErrorFlag = 1},
    {.Name = "fifth partition door with mullion door", .Start = {{A, Part, 1}, {A, UDoors, 4}},
     .StartParts = {{kMullionDoor, 1}}, .Partition = true, .Command = Cmd::AddDoor, .Bytes = {{A, UDoors, 5}}},
    {.Name = "sixth partition door refused", .Start = {{A, Part, 1}, {A, UDoors, 5}},
     .StartParts = {{kMullionDoor, 1}}, .Partition = true, .Command = Cmd::AddDoor,
     .Message = "A maximum of 5 doors can be in each partition area of the section.", .UndoCount = 0,
     .ErrorFlag = 1},
    {.Name = "door replaces partition drawers: yes", .Start = {{A, Part, 1}, {A, UDrawers, 2}}, .Partition = true,
     .Command = Cmd::AddDoor, .Answers = {true}, .Bytes = {{A, UDrawers, 0}, {A, UDoors, 1}},
     .Message = kReplaceDrawerWithDoor},
    {.Name = "door replace: no goes to the lower area", .Start = {{A, Part, 1}, {A, UDrawers, 2}},
     .Partition = true, .Command = Cmd::AddDoor, .Answers = {false}, .Bytes = {{A, Doors, 1}},
     .Message = kReplaceDrawerWithDoor, .Rebuilds = 2, .UndoCount = 2, .PartitionAfter = 0},
    {.Name = "door replace yes then refused keeps the drawers",
     .Start = {{A, Part, 1}, {A, UDrawers, 1}, {A, UDoors, 2}}, .Partition = true, .Command = Cmd::AddDoor,
     .Answers = {true}, .Message = kUpperDoorNoMullionReplace, .UndoCount = 0, .ErrorFlag = 1},

    // ---- shelves
    {.Name = "fourth lower shelf", .Start = {{A, Shelves, 3}}, .Command = Cmd::AddShelf, .Bytes = {{A, Shelves, 4}}},
    {.Name = "fifth lower shelf refused", .Start = {{A, Shelves, 4}}, .Command = Cmd::AddShelf,
     .Message = kLowerShelfMax, .Rebuilds = 0, .UndoCount = 0, .ErrorFlag = 1},
    {.Name = "shelf refused while banked", .Start = {{A, Drawers, 1}, {A, Banked, 1}}, .Command = Cmd::AddShelf,
     .Message = kShelfBanked, .Rebuilds = 0, .UndoCount = 0},
    {.Name = "shelf in the middle of three sections checks both dividers", .Start = {{Count, 0, 3}}, .Section = 2,
     .Command = Cmd::AddShelf, .Bytes = {{B, Shelves, 1}}, .Parts = {{3, 1}, {4, 1}}},
    {.Name = "corner-45 shelf goes into every block", .Start = {{A, Shelves, 1}}, .Corner45 = true,
     .Command = Cmd::AddShelf, .Bytes = {{A, Shelves, 2}, {B, Shelves, 2}, {C, Shelves, 2}}},
    {.Name = "fifth partition shelf refused", .Start = {{A, Part, 1}, {A, UShelves, 4}}, .Partition = true,
     .Command = Cmd::AddShelf, .Message = kUpperShelfMax, .Rebuilds = 0, .UndoCount = 0, .ErrorFlag = 1},
    {.Name = "shelf replaces partition drawers: yes", .Start = {{A, Part, 1}, {A, UDrawers, 2}}, .Partition = true,
     .Command = Cmd::AddShelf, .Answers = {true}, .Bytes = {{A, UDrawers, 0}, {A, UShelves, 1}},
     .Message = kReplaceDrawerWithShelf},
    {.Name = "shelf replace: no goes to the lower area", .Start = {{A, Part, 1}, {A, UDrawers, 2}},
     .Partition = true, .Command = Cmd::AddShelf, .Answers = {false}, .Bytes = {{A, Shelves, 1}},
     .Message = kReplaceDrawerWithShelf, .Rebuilds = 2, .UndoCount = 2, .PartitionAfter = 0},

    // ---- banked drawers
    {.Name = "bank clears lower shelves and doors", .Start = {{A, Drawers, 2}, {A, Shelves, 2}, {A, Doors, 1}},
     .Command = Cmd::BankDrawers, .Bytes = {{A, Banked, 1}, {A, Shelves, 0}, {A, Doors, 0}}},
    {.Name = "bank without drawers changes nothing", .Start = {{A, Shelves, 2}, {A, Doors, 1}},
     .Command = Cmd::BankDrawers, .Message = kBankNone, .UndoCount = 0, .ErrorFlag = 1},
    {.Name = "bank stops at the drawer count", .Start = {{A, Drawers, 2}, {A, Banked, 2}},
     .Command = Cmd::BankDrawers, .Message = kBankAllDrawers, .UndoCount = 0, .ErrorFlag = 1},
    {.Name = "bank stops at the pull-out count", .Start = {{A, Drawers, 3}, {A, PullOuts, 1}, {A, Banked, 1}},
     .Command = Cmd::BankDrawers, .Message = kBankAllPullOuts, .UndoCount = 0, .ErrorFlag = 1},

    // ---- mullions and partitions
    {.Name = "mullion makes two sections", .Start = {{C, Drawers, 2}, {A, 4, 1}}, .Command = Cmd::AddMullion,
     .Bytes = {{Count, 0, 2}, {C, Drawers, 0}, {A, 4, 0}}, .Dimension = 13},
    {.Name = "third mullion refused", .Start = {{Count, 0, 3}}, .Command = Cmd::AddMullion, .Message = kMullionMax,
     .Rebuilds = 0, .UndoCount = 0, .ErrorFlag = 1},
    {.Name = "corner-45 mullion carries the partition", .Start = {{A, Part, 1}}, .Corner45 = true,
     .Command = Cmd::AddMullion, .Bytes = {{Count, 0, 2}, {B, Part, 1}}},
    {.Name = "mullion spreads the moved partition, down wins", .Start = {{Count, 0, 2}, {A, Up, 1}, {B, Down, 1}},
     .Command = Cmd::AddMullion, .Bytes = {{Count, 0, 3}, {A, Up, 0}, {A, Down, 1}, {C, Down, 1}}},
    {.Name = "partition button down adds a partition", .Command = Cmd::AddPartition, .Bytes = {{A, Part, 1}},
     .Dimension = 35, .PartitionAfter = 1},
    {.Name = "partition button up changes nothing", .Start = {{A, Part, 1}}, .Partition = true,
     .Command = Cmd::AddPartition, .UndoCount = 0, .PartitionAfter = 0},
    {.Name = "corner-45 partition in every section", .Start = {{Count, 0, 2}}, .Corner45 = true,
     .Command = Cmd::AddPartition, .Bytes = {{A, Part, 1}, {B, Part, 1}}, .Parts = {{3, 1}}},
    {.Name = "move partition up", .Start = {{A, Part, 1}, {A, Down, 1}}, .Command = Cmd::PartitionUp,
     .Bytes = {{A, Up, 1}, {A, Down, 0}}, .Dimension = 32},
    {.Name = "move partition down in section B", .Start = {{Count, 0, 2}, {B, Part, 1}}, .Section = 2,
     .Command = Cmd::PartitionDown, .Bytes = {{B, Down, 1}}, .Dimension = 33},
    {.Name = "centre corner-45 partitions", .Start = {{Count, 0, 2}, {A, Up, 1}, {B, Up, 1}}, .Corner45 = true,
     .Command = Cmd::CenterPartition, .Bytes = {{A, Up, 0}, {B, Up, 0}}},

    // ---- undo and resets
    {.Name = "undo with nothing to undo", .Command = Cmd::Undo, .Rebuilds = 0, .UndoCount = 0},
    {.Name = "start over with nothing to undo", .Start = {{A, Drawers, 2}}, .Command = Cmd::StartOver,
     .Rebuilds = 0, .UndoCount = 0},
    {.Name = "start over: yes", .Start = {{Count, 0, 2}, {A, Drawers, 2}, {B, Part, 1}}, .SnapshotsBefore = 1,
     .Command = Cmd::StartOver, .Answers = {true}, .Bytes = {{Count, 0, 1}, {A, Drawers, 0}, {B, Part, 0}},
     .Message = kStartOver, .UndoCount = 0, .Dimension = 1},
    {.Name = "start over: no", .Start = {{A, Drawers, 2}}, .SnapshotsBefore = 1, .Command = Cmd::StartOver,
     .Answers = {false}, .Message = kStartOver, .Rebuilds = 0, .UndoCount = 1},
    {.Name = "force empty with nothing to undo", .Start = {{A, Drawers, 2}}, .Command = Cmd::ForceEmpty,
     .Answers = {true}, .Bytes = {{A, Drawers, 0}}, .Message = kForceEmpty, .UndoCount = 0},
};

// Lets gtest print a failing case by its Name instead of dumping the struct's bytes.
void PrintTo(const InteriorCase& c, std::ostream* os) { *os << c.Name; }

// Parameterised by InteriorCase; each instance gets one row of kInteriorCases.
class InteriorTable : public ::testing::TestWithParam<InteriorCase> {};

TEST_P(InteriorTable, CommandGivesBytesMessageRebuildAndUndo) {
  const InteriorCase& c = GetParam();
  // Section bytes go in first and Parts items second, matching Apply's in-order rule.
  TCabinetRecord record = EmptyCabinet();
  Apply(record, c.Start);
  Apply(record, c.StartParts);
  // Always written, so a false Corner45 clears any value EmptyCabinet may have left there.
  record.Milling[MillingItem::Corner45] = c.Corner45 ? 1 : 0;
  // Kept as the baseline for the expected bytes, for RecordChanged and for the final undo round
  // trip.
  const TCabinetRecord start = record;

  ScriptedBoxes boxes;
  // Answers are used front to back, one for each question box the command shows.
  boxes.Answers.assign(c.Answers.begin(), c.Answers.end());
  RecordingServices services;
  TInteriorEditor editor(record, boxes, services);
  // The editor keeps its own section count and selection. They are set by hand to match the record
  // built above, before any command runs.
  editor.State.SectionCount = record.SectionCount;
  editor.State.SelectedSection = c.Section;
  editor.State.AddPartitionDown = c.Partition;
  // 7 is a value no row expects. A command that left the flag untouched fails the check further
  // down instead of passing by accident.
  editor.State.ErrorFlag = 7;  // every command sets it
  // Each pushed snapshot copies the starting layout, so these steps undo to the same record.
  for (int i = 0; i < c.SnapshotsBefore; ++i) editor.UndoStore.Push(TUndoSnapshot{LayoutBytes(record)});
  // Chained assignment raises both the undo and clear-cabinet buttons, matching a store that holds
  // steps. The undo-to-empty test shows both down when the store is empty.
  if (c.SnapshotsBefore > 0) editor.State.UndoButtonDown = editor.State.ClearCabinetDown = false;

  const TEditResult result = editor.Run(c.Command);

  // Start plus the listed differences. Any byte not listed must come out exactly as it started.
  TCabinetRecord expected = start;
  Apply(expected, c.Bytes);
  Apply(expected, c.Parts);
  EXPECT_EQ(Dump(record), Dump(expected));
  // memcmp covers every byte of the record, including the bytes Dump does not print.
  EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0) << "a byte outside the layout changed";
  // RecordChanged must be true exactly when some byte differs from the start. A command that
  // changes and then restores a byte must report false.
  EXPECT_EQ(result.RecordChanged, std::memcmp(&start, &record, sizeof record) != 0);
  if (c.Message) {
    EXPECT_EQ(boxes.Shown.empty() ? std::string() : boxes.Shown.back(), c.Message);
  } else {
    // The text after << is evaluated only when the expectation fails, so front() is reached only
    // when Shown is not empty.
    EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front();
  }
  // The result must report every box, in the order the boxes were shown.
  EXPECT_EQ(result.Messages, boxes.Shown);
  // A leftover answer means a question the row expected was never asked.
  EXPECT_TRUE(boxes.Answers.empty()) << "a scripted answer was not asked for";
  EXPECT_EQ(result.Rebuilds, c.Rebuilds);
  EXPECT_EQ(services.Rebuilds, c.Rebuilds);
  EXPECT_EQ(editor.UndoStore.Count(), c.UndoCount);
  // ErrorFlag is compared only for the add, bank, mullion and partition-button commands. The six
  // listed here are excluded.
  if (c.Command != Cmd::Undo && c.Command != Cmd::StartOver && c.Command != Cmd::ForceEmpty &&
      c.Command != Cmd::PartitionUp && c.Command != Cmd::PartitionDown && c.Command != Cmd::CenterPartition) {
    EXPECT_EQ(editor.State.ErrorFlag, c.ErrorFlag);
  }
  // -1 skips the check. A non-negative value must match the dimension the command left current.
  if (c.Dimension >= 0) {
    EXPECT_EQ(editor.State.CurrentDimension, c.Dimension);
  }
  if (c.PartitionAfter >= 0) {
    // The partition button is expected down only when PartitionAfter is 1.
    EXPECT_EQ(editor.State.AddPartitionDown, c.PartitionAfter == 1);
  }

  // Every step the command left undoes back to the start.
  const int steps = c.UndoCount - c.SnapshotsBefore;
  // The steps are those this command added. Example: "drawer replace: no" has UndoCount 2 and
  // SnapshotsBefore 0, so two undos run. "start over: no" has UndoCount 1 and SnapshotsBefore 1,
  // so none run.
  for (int i = 0; i < steps; ++i) editor.Run(Cmd::Undo);
  // After the undos the record must match the start and the store must hold only the pre-pushed
  // steps.
  if (steps > 0) {
    EXPECT_EQ(Dump(record), Dump(start)) << "after undo";
    EXPECT_EQ(editor.UndoStore.Count(), c.SnapshotsBefore);
  }
}

// Every row of kInteriorCases becomes one instance of the table test.
INSTANTIATE_TEST_SUITE_P(Commands, InteriorTable, ::testing::ValuesIn(kInteriorCases),
                         [](const ::testing::TestParamInfo<InteriorCase>& info) {
                           std::string name;
                           // gtest names allow only letters, digits and underscores, so each other
                           // character becomes '_'. For example, "fifth drawer refused" becomes
                           // "fifth_drawer_refused".
                           for (const char* p = info.param.Name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// Members are built in declaration order. Record, Boxes and Services therefore exist before Ed
// binds to them, so Ed must stay the last member.
struct Editor {
  TCabinetRecord Record = EmptyCabinet();
  ScriptedBoxes Boxes;
  RecordingServices Services;
  TInteriorEditor Ed{Record, Boxes, Services};
};

// Four changing steps: a mullion makes two sections, then a drawer, a partition and a shelf go
// into section 2. Undoing them one at a time restores the partition button from the section. With
// the store empty, the record equals EmptyCabinet, section 1 and dimension 1 are current, and both
// buttons are down.
TEST(InteriorEditor, UndoToEmptySelectsSectionOneAndDimensionOne) {
  Editor e;
  e.Ed.Run(Cmd::AddMullion);
  e.Ed.State.SelectedSection = 2;
  e.Ed.Run(Cmd::AddDrawer);
  e.Ed.Run(Cmd::AddPartition);
  e.Ed.Run(Cmd::AddShelf);
  // The four runs are expected to leave one undo step each.
  ASSERT_EQ(e.Ed.UndoStore.Count(), 4);
  // The undo button stays up while the store holds steps.
  EXPECT_FALSE(e.Ed.State.UndoButtonDown);

  // The shelf went into the partition area because AddPartition left the button down.
  e.Ed.Run(Cmd::Undo);  // the partition shelf
  EXPECT_TRUE(e.Ed.State.AddPartitionDown);
  // Undo leaves the selection on section 2 until the sections themselves are undone.
  EXPECT_EQ(e.Ed.State.SelectedSection, 2);
  e.Ed.Run(Cmd::Undo);  // the partition: its section has none now, so the button goes up
  EXPECT_FALSE(e.Ed.State.AddPartitionDown);
  e.Ed.Run(Cmd::Undo);  // the drawer
  e.Ed.Run(Cmd::Undo);  // the mullion: one section again
  EXPECT_EQ(Dump(e.Record), Dump(EmptyCabinet()));
  EXPECT_EQ(e.Ed.State.SectionCount, 1);
  EXPECT_EQ(e.Ed.State.SelectedSection, 1);
  EXPECT_EQ(e.Ed.State.CurrentDimension, 1);
  EXPECT_TRUE(e.Ed.State.UndoButtonDown);
  EXPECT_TRUE(e.Ed.State.ClearCabinetDown);

  // An undo with an empty store must neither rebuild nor change the store.
  const int rebuilds = e.Services.Rebuilds;
  e.Ed.Run(Cmd::Undo);  // nothing left
  EXPECT_EQ(e.Services.Rebuilds, rebuilds);
  EXPECT_EQ(e.Ed.UndoStore.Count(), 0);
}

// Sixty alternating partition moves are each expected to leave one step, and the store keeps only
// 50. before[i] is the layout before move i, so fifty undos must walk back from before[59] to
// before[10].
TEST(InteriorEditor, LongSessionKeepsTheNewestFiftySteps) {
  Editor e;
  // Layouts before moves 0 to 9 are recorded but never reached, since those steps were dropped.
  std::vector<TLayoutBytes> before;  // the layout before each changing edit
  for (int i = 0; i < 60; ++i) {
    before.push_back(LayoutBytes(e.Record));
    e.Ed.Run(i % 2 ? Cmd::PartitionDown : Cmd::PartitionUp);
  }
  ASSERT_EQ(e.Ed.UndoStore.Count(), 50);

  // Set directly on the record, so no step is made; with four lower drawers the next drawer is
  // refused.
  e.Record.Block(0)[SectionByte::LowerDrawers] = 4;  // the next drawer is refused
  e.Ed.Run(Cmd::AddDrawer);
  // Put back to 0 so the undo comparisons below see the layouts as they were recorded.
  e.Record.Block(0)[SectionByte::LowerDrawers] = 0;
  ASSERT_EQ(e.Ed.UndoStore.Count(), 50) << "a refused command gave up a step";

  // Each undo must give exactly the layout from before the matching move, newest first. The
  // fiftieth undo empties the store.
  for (int i = 59; i >= 10; --i) {
    e.Ed.Run(Cmd::Undo);
    ASSERT_EQ(LayoutBytes(e.Record), before[i]) << "undo step " << i;
  }
  EXPECT_EQ(e.Ed.UndoStore.Count(), 0);
}

// Dimensions 0 to 49 fill the store; pushes 50, 51 and 52 each drop the oldest, that is 0, 1 and
// 2. Popping 52 brings 2 back, so the pops run 52 down to 2: 51 snapshots in all, with 0 and 1
// lost.
TEST(UndoStore, PushBeyondFiftyDropsOnlyTheOldest) {
  TUndoStore store;
  for (int i = 0; i < 53; ++i) {
    TUndoSnapshot s;
    s.Dimension = i;
    store.Push(s);
  }
  EXPECT_EQ(store.Count(), 50);
  std::vector<int> order;
  while (auto s = store.Pop()) order.push_back(s->Dimension);
  // Taking back the newest push also takes back what it gave up: 2 returns.
  ASSERT_EQ(order.size(), 51u);
  EXPECT_EQ(order.front(), 52);
  EXPECT_EQ(order[1], 51);
  EXPECT_EQ(order.back(), 2);
}

// Fills the store with 50 snapshots that differ from the record, then pushes one that matches it.
// That push drops Dimension 0. DropUnchanged must remove the matching snapshot, report true and
// return the dropped one, so the count stays 50 and the last pop is 0.
TEST(UndoStore, DroppingAPushIntoAFullStoreGivesTheOldestBack) {
  TCabinetRecord record = EmptyCabinet();
  TUndoStore store;
  for (int i = 0; i < 50; ++i) {
    TUndoSnapshot s;
    s.Dimension = i;
    s.Layout = LayoutBytes(record);
    s.Layout[1] = 9;  // differs from the record
    store.Push(s);
  }
  // Its layout equals the record's, so DropUnchanged sees no change between this snapshot and the
  // record.
  store.Push(TUndoSnapshot{LayoutBytes(record)});
  EXPECT_TRUE(store.DropUnchanged(record));
  EXPECT_EQ(store.Count(), 50);
  int oldest = -1;
  while (auto s = store.Pop()) oldest = s->Dimension;
  EXPECT_EQ(oldest, 0);
}

// A lower area 20 high in every section: a partition takes half of it and
// each drawer slot 7.75 with its rail.
class RoomServices : public RecordingServices {
 public:
  // Set: the face is this wide, and each section needs 10 of it.
  double FaceWidth = 0;
  // Reports a short opening for each section whose space goes below zero. FaceWidth 0 turns the
  // width check off.
  std::vector<TShortOpening> ShortOpenings(const TCabinetRecord& r) override {
    std::vector<TShortOpening> found;
    for (int s = 0; s < r.SectionCount; ++s) {
      const std::uint8_t* b = r.Sections[s];
      // Example: two lower drawers without a partition leave 20 - 2 × 7.75 = 4.5. With a
      // partition, 10 - 15.5 = -5.5 is reported.
      const double left = (b[SectionByte::Partition] ? 10.0 : 20.0) - 7.75 * b[SectionByte::LowerDrawers];
      if (left < 0) found.push_back({TOpeningKind::LowerArea, s, left});
      // Example: FaceWidth 15 over two sections gives 7.5 - 10 = -2.5, which is short. FaceWidth
      // 30 gives 15 - 10 = 5, which fits.
      const double width = FaceWidth / r.SectionCount - 10;
      if (FaceWidth > 0 && width < 0) found.push_back({TOpeningKind::SectionWidth, s, width});
    }
    return found;
  }
};

// A command whose result leaves an opening below zero is refused in words
// and taken back whole: the record, the partition button, the undo steps,
// the dimension shown. Nothing is rebuilt for it.
TEST(InteriorEditor, ACommandThatLeavesNoRoomIsRefusedAndTakenBack) {
  TCabinetRecord record = EmptyCabinet();
  ScriptedBoxes boxes;
  RoomServices services;
  // The editor asks RoomServices for short openings, so room refusals follow the numbers above.
  TInteriorEditor ed{record, boxes, services};
  // Two sections; selection 2 is section B, which is block 1.
  ed.Run(Cmd::AddMullion);
  ed.State.SelectedSection = 2;
  ed.Run(Cmd::AddDrawer);
  ed.Run(Cmd::AddDrawer);  // 4.5 left under the two slots
  ASSERT_EQ(record.Block(1)[SectionByte::LowerDrawers], 2);
  ASSERT_TRUE(boxes.Shown.empty());

  // A partition halves B's area to 10, and two drawers need 15.5. That leaves 10 - 15.5 = -5.5,
  // written as -5 1/2.
  const std::string noRoom =
      "There is no room for this in section B: the opening left in its lower area would come out at -5 1/2. "
      "Nothing was changed.";
  // Snapshots the record, state, undo depth, rebuild count and dimension selections, then runs the
  // command. The command must show the no-room box last and take everything back: record,
  // partition button, dimension item, undo steps and rebuilds. The error flag must be 1.
  auto refused = [&](Cmd command, const char* what) {
    SCOPED_TRACE(what);
    const TCabinetRecord before = record;
    const TEditorState state = ed.State;
    const int steps = ed.UndoStore.Count(), rebuilds = services.Rebuilds;
    const std::size_t selected = services.Selected.size();
    boxes.Shown.clear();
    const TEditResult result = ed.Run(command);
    ASSERT_FALSE(boxes.Shown.empty());
    EXPECT_EQ(boxes.Shown.back(), noRoom);
    EXPECT_FALSE(result.RecordChanged);
    EXPECT_EQ(std::memcmp(&before, &record, sizeof before), 0) << Dump(record);
    EXPECT_EQ(ed.State.AddPartitionDown, state.AddPartitionDown);
    EXPECT_EQ(ed.State.DimensionItem, state.DimensionItem);
    EXPECT_EQ(ed.State.ErrorFlag, 1);
    EXPECT_EQ(ed.UndoStore.Count(), steps);
    EXPECT_EQ(services.Rebuilds, rebuilds);
    EXPECT_EQ(result.Rebuilds, 0);
    // A dimension the command chose is shown back as it was.
    if (services.Selected.size() > selected) {
      EXPECT_EQ(services.Selected.back(), state.DimensionItem);
    }
  };
  // The partition would halve the area under two slots.
  refused(Cmd::AddPartition, "partition after two drawers");

  // With the partition first, the second drawer is the one refused; an
  // opening is a slot like a drawer.
  ed.Run(Cmd::Undo);
  // Undoing the second drawer leaves one, so the partition now fits: 10 - 7.75 = 2.25.
  ASSERT_EQ(record.Block(1)[SectionByte::LowerDrawers], 1);
  ed.Run(Cmd::AddPartition);
  ASSERT_EQ(record.Block(1)[SectionByte::Partition], 1);
  // Raised by hand so the next drawer goes to the lower area instead of the partition area.
  ed.State.AddPartitionDown = false;
  boxes.Shown.clear();
  // The second lower drawer under the partition would give -5.5, so exactly one refusal box
  // appears. An opening counts as a slot and is refused the same way.
  ed.Run(Cmd::AddDrawer);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  refused(Cmd::AddOpening, "opening under a partition");

  // A drawer offered for the partition area and sent down by "No" is
  // refused with the whole command: the partition button stays down.
  ed.State.AddPartitionDown = true;
  // With the button down, the shelf goes into the partition area and gives the replace question
  // something to ask about.
  ed.Run(Cmd::AddShelf);
  ASSERT_EQ(record.Block(1)[SectionByte::UpperShelves], 1);
  // "No" sends the drawer to the lower area, where it is short by -5.5. The whole command is
  // refused, so the button stays down.
  boxes.Answers.push_back(false);
  refused(Cmd::AddDrawer, "drawer sent to the lower area");
  EXPECT_TRUE(ed.State.AddPartitionDown);

  // A cabinet that came short: a command that leaves its opening as it is
  // goes through; one that takes more of it does not.
  record.Block(1)[SectionByte::LowerDrawers] = 2;
  // Forcing two drawers under the partition makes B already short at -5.5. A door adds no slot and
  // leaves that value as it is, so it goes through without a box.
  ed.State.AddPartitionDown = false;
  boxes.Shown.clear();
  ed.Run(Cmd::AddDoor);
  EXPECT_TRUE(boxes.Shown.empty());
  EXPECT_EQ(record.Block(1)[SectionByte::LowerDoors], 1);
  record.Block(1)[SectionByte::Partition] = 0;
  // Without a partition, three drawers leave 20 - 23.25 = -3.25. A fourth would take it to -11,
  // which is more than before, so it is refused.
  record.Block(1)[SectionByte::LowerDrawers] = 3;
  boxes.Shown.clear();
  ed.Run(Cmd::AddDrawer);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  // rfind with position 0 checks only that the box text starts with this prefix.
  EXPECT_EQ(boxes.Shown[0].rfind("There is no room for this in section B: ", 0), 0u) << boxes.Shown[0];
  EXPECT_EQ(record.Block(1)[SectionByte::LowerDrawers], 3);

  // A mullion refused leaves no count of sections behind: the next mullion
  // taken makes a section count other than the last one taken, and frees
  // the widths a file held, as such a mullion does.
  TCabinetRecord held = EmptyCabinet();
  // Marks block 0's width as held, so the test can check that a refused mullion leaves it set and
  // an accepted mullion clears it.
  held.Block(0)[SectionByte::WidthFixed] = 1;
  ScriptedBoxes heldBoxes;
  RoomServices narrow;
  // Two sections would each get 15 / 2 - 10 = -2.5, so the mullion is refused.
  narrow.FaceWidth = 15;
  TInteriorEditor heldEd{held, heldBoxes, narrow};
  heldEd.Run(Cmd::AddMullion);
  ASSERT_EQ(heldBoxes.Shown,
            std::vector<std::string>{"There is no room for this in section A: its width would come out at -2 1/2. "
                                     "Nothing was changed."});
  // The refused mullion must leave the count at one section.
  ASSERT_EQ(held.SectionCount, 1);
  narrow.FaceWidth = 30;
  // 30 / 2 - 10 = 5 fits, so this mullion is taken and clears the held width.
  heldEd.Run(Cmd::AddMullion);
  ASSERT_EQ(held.SectionCount, 2);
  EXPECT_EQ(held.Block(0)[SectionByte::WidthFixed], 0);
}

// What a refusal for want of room says: the size in the unit's words, a
// size the unit writes as 0 as below 0, and the corner face without a size.
// The banking advice is for a step that adds a drawer: a size typed is told
// only of the rail. A drawer past the bottom of its area says how far, and
// a door, drawer or rail not made is named as the lists name it.
TEST(InteriorEditor, ARefusalForRoomSaysHowShortInTheUnitsWords) {
  // One refusal to word: the short opening, the unit mode used for its size, the expected middle
  // of the sentence, and the kind of step refused.
  struct TCase {
    TShortOpening Opening;
    TUnitMode Mode;
    const char* Said;
    TRefusedStep Step = TRefusedStep::Other;
  };
  // A NotMade opening names its part by text, so the Part field is set after construction.
  TShortOpening doorNotMade{TOpeningKind::NotMade, 1, 0, 106};
  doorNotMade.Part = "Door 1B";
  // Sizes that round to zero in the unit are said as "below 0", while an exact 0 is said "at 0".
  // For example, in millimetres -0.01 gives 0.254 and reads "below 0", while -0.05 gives 1.27 and
  // reads "-1". -1 reads -25, -1.1 reads -28 and -6.7 reads 170. The banking advice appears only
  // for a step that adds a slot.
  const TCase cases[] = {
      {{TOpeningKind::LowerArea, 0, -2.5}, TUnitMode::Fractions, "the opening left in its lower area would come out at -2 1/2"},
      {{TOpeningKind::LowerArea, 0, -0.05}, TUnitMode::Fractions, "the opening left in its lower area would come out below 0"},
      {{TOpeningKind::DoorPart, 1, -0.004, 0, 0, "panel"}, TUnitMode::Decimals, "the panel of each door in its lower area would come out below 0"},
      {{TOpeningKind::DoorPart, 0, 0, 1, 0, "mid stile"}, TUnitMode::Fractions, "the mid stile of each door over its pull outs would come out at 0"},
      {{TOpeningKind::DrawerPart, 2, -0.25, 19, 2, "side"}, TUnitMode::Fractions, "the side of drawer 2 in its partition area would come out at -1/4"},
      {{TOpeningKind::DrawerPart, 0, -1, 2, 3, "bottom"}, TUnitMode::Millimetres, "the bottom of drawer 3 in its lower area would come out at -25"},
      {{TOpeningKind::LowerArea, 0, -1, -1, 0, "", true}, TUnitMode::Fractions, "the opening left in its lower area would come out at -1, with a rail under its last drawer. Banked drawers fill the lower area with no rail under the last: add the drawers that fit, press Bank once for each, then add the next drawer and bank it", TRefusedStep::AddsSlot},
      {{TOpeningKind::LowerArea, 0, -1.1, -1, 0, "", true}, TUnitMode::Millimetres, "the opening left in its lower area would come out at -28, with a rail under its last drawer"},
      {{TOpeningKind::SectionWidth, 2, -0.01}, TUnitMode::Millimetres, "its width would come out below 0"},
      {{TOpeningKind::SectionWidth, 2, -0.05}, TUnitMode::Millimetres, "its width would come out at -1"},
      {{TOpeningKind::CornerFace, 0, -0.2}, TUnitMode::Fractions, "the face of this 45 corner cabinet has no opening"},
      {{TOpeningKind::DrawerBelowArea, 0, -6.7, 2, 3}, TUnitMode::Millimetres, "drawer 3 in its lower area would reach 170 below the bottom of the area"},
      {{TOpeningKind::DrawerBelowArea, 2, -1.125, 10, 3}, TUnitMode::Fractions, "drawer 3 in its lower area would reach 1 1/8 below the bottom of the area"},
      {{TOpeningKind::DrawerBelowArea, 0, -0.004, 1, 2}, TUnitMode::Decimals, "drawer 2 in its lower area would reach just below the bottom of the area"},
      {doorNotMade, TUnitMode::Decimals, "Door 1B could not be made"},
  };
  for (const TCase& c : cases) {
    // Every case uses the same LengthText call with its own unit mode. The third argument stays
    // false for all of them.
    const std::string said = NoRoomText(c.Opening, [&](double v) { return LengthText(v, c.Mode, false); }, c.Step);
    // The section letter comes from the zero-based Section: 0 gives A and 2 gives C.
    const std::string section(1, char('A' + c.Opening.Section));
    EXPECT_EQ(said, "There is no room for this in section " + section + ": " + c.Said + ". Nothing was changed.");
  }
}

// An opening clears the first drawer's box and face items and sets the partition drawer item. Undo
// must restore all three and report ChecksChanged, since Parts items moved.
TEST(InteriorEditor, UndoAfterOpeningChecksBoxAndFaceAgain) {
  Editor e;
  e.Ed.Run(Cmd::AddOpening);
  EXPECT_EQ(e.Record.Parts[PartsItem::DrawerBoxA1], 0);
  EXPECT_EQ(e.Record.Parts[PartsItem::DrawerFaceA1], 0);
  EXPECT_EQ(e.Record.Parts[PartsItem::PartitionsDrawerA], 1);
  const TEditResult undo = e.Ed.Run(Cmd::Undo);
  EXPECT_TRUE(undo.ChecksChanged);
  EXPECT_EQ(e.Record.Parts[PartsItem::DrawerBoxA1], 1);
  EXPECT_EQ(e.Record.Parts[PartsItem::DrawerFaceA1], 1);
  EXPECT_EQ(e.Record.Parts[PartsItem::PartitionsDrawerA], 0);
}

// Parts items set on the Parts list after interior steps stay through the
// steps' undo, which gives back only the items the step itself changed:
// "Cabinet Back" unticked after a drawer, or after an opening that also
// unticked its box and face; and ticked again between two steps.
TEST(InteriorEditor, UndoKeepsAPartsChoiceMadeAfterTheStep) {
  // Steps run first. Chosen is then clicked on the Parts list, and AfterUndo is what those items
  // must hold once every step is undone.
  struct Case {
    const char* Name;
    std::vector<Cmd> Steps;
    std::vector<PartsValue> Chosen;     // clicked on the Parts list after the steps
    std::vector<PartsValue> AfterUndo;  // when every step is undone
  };
  const std::vector<Case> cases = {
      {"drawer, back unticked", {Cmd::AddDrawer}, {{PartsItem::CabinetBack, 0}}, {{PartsItem::CabinetBack, 0}}},
      {"opening, back unticked",
       {Cmd::AddOpening},
       {{PartsItem::CabinetBack, 0}},
       {{PartsItem::CabinetBack, 0}, {PartsItem::DrawerBoxA1, 1}, {PartsItem::DrawerFaceA1, 1}}},
      {"two steps, back unticked and ticked again",
       {Cmd::AddDrawer, Cmd::AddShelf},
       {{PartsItem::CabinetBack, 0}, {PartsItem::CabinetBack, 1}, {PartsItem::CabinetTop, 1}},
       {{PartsItem::CabinetBack, 1}, {PartsItem::CabinetTop, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Editor e;
    // Ticked before the steps, so the empty layout is taken with the back ticked.
    e.Record.Parts[PartsItem::CabinetBack] = 1;
    const TLayoutBytes empty = LayoutBytes(e.Record);
    for (Cmd step : c.Steps) e.Ed.Run(step);
    ASSERT_EQ(e.Ed.UndoStore.Count(), static_cast<int>(c.Steps.size()));
    // Clicks apply in order, so the last click on an item wins. In the third case the back goes 0
    // and then 1, and ends ticked.
    for (const PartsValue& p : c.Chosen) e.Ed.PartsClickCheck(p.Item, p.Value != 0);
    for (std::size_t i = 0; i < c.Steps.size(); ++i) e.Ed.Run(Cmd::Undo);
    // Both checks are expected to pass together. The layout compared here must therefore match the
    // empty one while CabinetBack keeps the value clicked after the steps.
    EXPECT_EQ(LayoutBytes(e.Record), empty) << "the steps were not taken back";
    for (const PartsValue& p : c.AfterUndo)
      EXPECT_EQ(static_cast<int>(e.Record.Parts[p.Item]), p.Value) << "Parts item " << kPartsItemNames[p.Item];
  }
}

TEST(InteriorEditor, PartsOnlyChangeLeavesNoUndoStep) {
  Editor e;
  e.Ed.Run(Cmd::AddMullion);
  // The partition and its Parts divider change together in one step, so two steps in all.
  e.Ed.Run(Cmd::AddPartition);  // one step: byte 5 and Divider A
  // Raised so PartitionUp acts on the partition instead of the button.
  e.Ed.State.AddPartitionDown = false;
  ASSERT_EQ(e.Ed.UndoStore.Count(), 2);
  e.Ed.Run(Cmd::PartitionUp);
  // The second move up finds nothing to change and must not add a step, so the count stays 3.
  e.Ed.Run(Cmd::PartitionUp);  // nothing new
  EXPECT_EQ(e.Ed.UndoStore.Count(), 3);
}

TEST(InteriorEditor, OpeningSizeCommandsNeedTheirDimensionSelected) {
  Editor e;
  // Without a selected dimension the command only explains what to select. The "\r\r" breaks the
  // text into two paragraphs in the box.
  e.Ed.Run(Cmd::SetSectionOpening);
  ASSERT_EQ(e.Boxes.Shown.size(), 1u);
  EXPECT_EQ(e.Boxes.Shown[0],
            "Please select with the mouse which section of the cabinet first, then press this button.\r\r"
            "Next press enter on the keyboard to change the section opening.");
  e.Ed.State.DimensionItem = 66;
  e.Ed.State.SelectedSection = 3;
  // With dimension 66 and section 3 selected, one section opening is fixed and 67 becomes the
  // current dimension.
  e.Ed.Run(Cmd::SetSectionOpening);
  EXPECT_EQ(e.Services.FixedSectionOpenings, 1);
  EXPECT_EQ(e.Ed.State.CurrentDimension, 67);

  e.Ed.State.DimensionItem = 77;  // Opening/Drawer PC2
  e.Ed.Run(Cmd::SetPartitionDrawerWidth);
  // The drawer selected by DimensionItem 77 is fixed as drawer 2.
  EXPECT_EQ(e.Services.FixedDrawerWidths, std::vector<int>{2});
  e.Ed.State.DimensionItem = 1;
  // Dimension 1 is not a partition drawer face, so the command shows the selection prompt instead.
  e.Ed.Run(Cmd::SetPartitionDrawerWidth);
  EXPECT_EQ(e.Boxes.Shown.back(),
            "Please select with the mouse which drawer face in the upper partition area, then press this button.");
}

TEST(InteriorEditor, NumberPanelsStoresTheCountAndShowsTheItem) {
  Editor e;
  // The change is given 2 and stores 3 panels, with status text "3 Panel". It rebuilds once and
  // leaves no undo step.
  const TEditResult r = e.Ed.NumberPanelsChange(2);
  EXPECT_EQ(e.Record.NumberPanels, 3);
  EXPECT_EQ(r.StatusText, "3 Panel");
  EXPECT_EQ(r.Rebuilds, 1);
  EXPECT_EQ(e.Ed.UndoStore.Count(), 0);
}

// Records what CloseDrawers sets. It starts far from closed: slider at 5, both toggles on, and two
// of the checked doors away from 1.5.
class FakeDrawerView : public IDrawerAnimation {
 public:
  float Slider = 5;
  bool OpenDown = true, OpenChecked = true;
  // std::less<> lets find take a string_view without building a std::string.
  std::map<std::string, float, std::less<>> X{{"Door1A", 1.5f}, {"Door5A", 9}, {"Door6C", 9}};
  void SetDrawerSliderX(float x) override { Slider = x; }
  void SetDrawerOpenDown(bool down) override { OpenDown = down; }
  void SetOpenDrawerChecked(bool checked) override { OpenChecked = checked; }
  float DoorX(std::string_view door) const override { return X.find(door)->second; }
  void SetDoorX(std::string_view door, float x) override { X[std::string(door)] = x; }
};

// Closing must reset the slider to 0, clear both toggles and bring doors 5 and 6 of sections A to
// C to X 1.5.
TEST(InteriorEditor, CloseDrawersPutsEverythingBack) {
  FakeDrawerView view;
  CloseDrawers(view);
  EXPECT_EQ(view.Slider, 0.0f);
  EXPECT_FALSE(view.OpenDown);
  EXPECT_FALSE(view.OpenChecked);
  // operator[] inserts 0 for a door not yet in the map. A door CloseDrawers never set would read 0
  // and fail the check.
  for (const char* d : {"Door5A", "Door6A", "Door5B", "Door6B", "Door5C", "Door6C"}) EXPECT_EQ(view.X[d], 1.5f) << d;
}

}  // namespace
}  // namespace trevona
