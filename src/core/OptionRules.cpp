// The Parts and Milling option rules: what checking or unchecking one item
// of the two option lists refuses, switches along and selects.
#include <cmath>
#include <cstring>

#include "core/InteriorEditor.h"

namespace trevona {

// Milling items that RestoreGroupOn switches back on when a corner-45 cabinet is left; every one
// except 32 is also in the clear group below.
const std::array<int, 9> kCorner45RestoreGroup = {8, 10, 13, 14, 16, 27, 30, 31, 32};
// Milling items that EnterCorner45 switches off when a corner-45 cabinet is entered.
const std::array<int, 26> kCorner45ClearGroup = {3,  4,  5,  6,  7,  8,  10, 13, 14, 15, 16, 24, 25,
                                                 26, 27, 29, 30, 31, 33, 35, 36, 37, 39, 40, 41, 42};

// One click's pass over the rules: the two lists as the rules leave them,
// and what the pass did.
struct TOptionRuleRun {
  // The editor and its record are borrowed for the pass; P and M are working copies of the two
  // check lists, written back into the record only after every rule has run.
  TInteriorEditor& Ed;
  TCabinetRecord& Rec;
  TEditResult& Out;
  std::array<std::uint8_t, kPartsItemCount> P{};
  std::array<std::uint8_t, kMillingItemCount> M{};
  // Set by Refuse or Decline; OptionClick then puts the record and state back as they were before
  // the click.
  bool Refused = false;

  // Reads the working Milling list, so once a rule earlier in the same pass clears item 2, later
  // rules see a square cabinet.
  bool Corner45() const { return M[2] != 0; }
  bool Frameless() const { return Ed.State.FaceFrameFlag == 0; }
  void Select(int item) { Ed.SelectDimension(item); }
  // Shows the message through the editor and marks the pass; whatever the rule still changes after
  // this is undone by OptionClick along with the rest.
  void Refuse(std::string_view text) {
    Ed.Inform(text, Out);
    Refused = true;
  }
  // The user answered No to going on: the click is taken back like a refusal.
  void Decline() { Refused = true; }
  bool Ask(std::string_view text) { return Ed.Ask(text, Out); }
  // Only turns items on; items outside the group are left as they are.
  void RestoreGroupOn() {
    for (int i : kCorner45RestoreGroup) M[i] = 1;
  }
  void SquareView() {
    Out.View = kSquareView;
    Ed.State.LoadedCorner45 = 0;
  }
  void MOff(std::initializer_list<int> items) {
    for (int i : items) M[i] = 0;
  }
  void MOn(std::initializer_list<int> items) {
    for (int i : items) M[i] = 1;
  }
  // thk[part] := thk[frame] / the wood's raised-panel divisor.
  void RaisedThickness(int part, int frame, int divisor) {
    // Without a wood build the divisor is taken as 0 and the message shown; a NaN divisor fails
    // the d > 0 test. The message does not refuse the click: the check mark stays and only the
    // thickness is kept. Example: frame 0.75 with divisor 3 gives 0.25.
    const double d = Ed.WoodBuild ? Ed.WoodBuild->RaisedDivisors[divisor] : 0.0;
    if (!(d > 0.0) || !std::isfinite(d)) {
      Ed.Inform(
          "The raised panel divisor of this wood is not set (it must be above 0), so the panel thickness "
          "is left as it was.",
          Out);
      return;
    }
    Rec.thk[part] = Rec.thk[frame] / d;
  }
  void EnterCorner45();
};

// Switches to the corner-45 layout: one section with all section bytes zeroed, the clear group and
// Parts 58 to 60 off, and dims 33 and 34 made equal to dim 32.
void TOptionRuleRun::EnterCorner45() {
  // Emptying the layout is one undo step, like any other interior edit.
  Ed.PushUndo();
  Ed.State.LoadedCorner45 = 1;
  Out.View = kCorner45View;
  Ed.State.AddPartitionDown = false;
  Rec.SectionCount = 1;
  // The editor state's section count and selection are set to match the record's single section.
  std::memset(Rec.Sections, 0, sizeof Rec.Sections);
  Ed.State.SectionCount = 1;
  Ed.State.SelectedSection = 1;  // the only section left
  for (int i : kCorner45ClearGroup) M[i] = 0;
  P[58] = P[59] = P[60] = 0;
  Rec.dims[33] = Rec.dims[32];
  Rec.dims[34] = Rec.dims[32];
  // Called once every change is made, with PushUndo before the first, so the whole switch sits
  // between the two calls.
  Ed.DropUnchangedUndo();
}

namespace {

// Off and On match the clicked item's state at the moment the rule runs, Either matches any state
// of it, and AnyClick runs on every click of its list whatever the item, even after a refusal.
enum class When : std::uint8_t { Off, On, Either, AnyClick };

struct TOptionRule {
  bool PartsList;  // true: Parts list, false: Milling list
  int Item;
  When State;
  void (*Apply)(TOptionRuleRun&);
};

constexpr const char* kCorner45Suffix = "\" cannot be used with a 45 angle corner cabinet.";

// Example: "Dado Top" gives This selection "Dado Top" cannot be used with a 45 angle corner
// cabinet.
std::string Corner45Text(std::string_view name) {
  return "This selection \"" + std::string(name) + kCorner45Suffix;
}

using R = TOptionRuleRun;

// The rules, in the order they run. A rule applies when its item is the
// clicked one and has the given state at the time the rule runs.
const TOptionRule kOptionRules[] = {
    // ---- Parts list
    {true, 1, When::Off, [](R& r) { r.M[25] = 0; }},
    {true, 1, When::On, [](R& r) { if (r.P[2]) r.M[24] = 1; }},
    {true, 2, When::On, [](R& r) { if (r.P[1]) r.M[24] = 1; }},
    {true, 69, When::Either,
     [](R& r) {
       // Turning 69 on derives thk 18 from thk 19 through the drawer face divisor; turning it off
       // makes the two equal again.
       if (r.P[69]) r.RaisedThickness(18, 19, RaisedDivisor::DrawerFace);
       else r.Rec.thk[18] = r.Rec.thk[19];
     }},
    {true, 67, When::Either,
     [](R& r) {
       if (r.P[67]) r.RaisedThickness(21, 20, RaisedDivisor::DoorPanel);
       else r.Rec.thk[21] = r.Rec.thk[20];
     }},
    {true, 0, When::Off, [](R& r) { r.P[64] = 0; }},
    {true, 64, When::Either,
     [](R& r) {
       // Turning 64 on also turns on Parts 0 and Milling 38 and clears Milling 34; these changes
       // do not run the rules of those items, since only the clicked item's rules apply.
       if (r.P[64]) {
         r.M[38] = 1;
         r.M[34] = 0;
         r.P[0] = 1;
         r.RaisedThickness(4, 12, RaisedDivisor::Back);
       } else {
         r.Rec.thk[4] = r.Rec.thk[12];
       }
     }},
    {true, 65, When::On,
     [](R& r) {
       // Milling 35 is cleared before the check, but a refusal undoes that with the rest.
       r.M[35] = 0;
       if (r.M[42]) {
         r.Refuse("The selection \"Raised Cabinet Left Side\" cannot be used with \"Toekick Sleeper Right\" checked on in parts.");
       } else {
         r.M[38] = 1;
         r.RaisedThickness(2, 11, RaisedDivisor::LeftSide);
       }
     }},
    {true, 65, When::Off, [](R& r) { r.Rec.thk[2] = r.Rec.thk[11]; }},
    {true, 66, When::On,
     [](R& r) {
       r.M[36] = 0;
       if (r.M[41]) {
         r.Refuse("The selection \"Raised Cabinet Right Side\" cannot be used with \"Toekick Sleeper Left\" checked on in parts.");
       } else {
         r.M[38] = 1;
         r.RaisedThickness(3, 11, RaisedDivisor::RightSide);
       }
     }},
    {true, 66, When::Off, [](R& r) { r.Rec.thk[3] = r.Rec.thk[11]; }},
    {true, -1, When::AnyClick,
     [](R& r) {
       // Runs after the 67 rule, so with 68 on a click that turns 67 off ends with 67 checked
       // again.
       if (r.P[68]) r.P[67] = 1;
     }},
    {true, 70, When::Off, [](R& r) { r.MOff({39, 40, 41, 42}); }},
    {true, 3, When::Off,
     [](R& r) {
       const auto& f = r.Ed.State.SectionFlags;
       // Divider A is kept when SectionFlags[0] is 1 or SectionFlags[2] is nonzero; divider B
       // below checks indices 1 and 3 the same way.
       if (f[0] == 1 || f[2] != 0)
         r.Refuse("Divider \"A\" supports a shelf or partition or drawer and cannot be turned off.");
     }},
    {true, 4, When::Off,
     [](R& r) {
       const auto& f = r.Ed.State.SectionFlags;
       if (f[1] == 1 || f[3] != 0)
         r.Refuse("Divider \"B\" supports a shelf or partition or drawer and cannot be turned off.");
     }},
    {true, 55, When::Off,
     [](R& r) {
       // The dimension is selected before the scan, and OptionClick keeps CurrentDimension and
       // DimensionItem through a refusal.
       r.Select(31);
       for (const auto& blk : r.Rec.Sections) {
         // Any entry of Sections, within the section count or not, with more than 2 doors in
         // either door byte refuses; the scan stops at the first.
         if (blk[SectionByte::LowerDoors] > 2 || blk[SectionByte::UpperDoors] > 2) {
           r.Refuse("Cannot uncheck \"Mullion Door\" There is more than 2 doors in a section somewhere and hinge support becomes an issue.");
           return;
         }
       }
     }},

    // ---- Milling list
    {false, 0, When::Off, [](R& r) { r.MOff({25, 26, 6}); }},
    {false, 32, When::On, [](R& r) { r.M[15] = 0; r.Select(54); }},
    {false, 15, When::On,
     [](R& r) {
       // Each corner-45 refusal returns before any item is changed.
       if (r.Corner45()) return r.Refuse(Corner45Text("Dado Top"));
       r.M[32] = 0;
       r.Select(55);
     }},
    {false, 6, When::On,
     [](R& r) {
       if (r.Corner45()) return r.Refuse(Corner45Text("Dado Back"));
       r.MOff({25, 26, 34});
       r.M[0] = 1;
       r.Select(87);
     }},
    {false, 7, When::On,
     [](R& r) {
       if (r.Corner45()) return r.Refuse(Corner45Text("Dado Carcass Rail"));
       r.M[27] = 0;
       r.Select(59);
     }},
    {false, 8, When::On,
     [](R& r) { r.Corner45() ? r.Refuse(Corner45Text("Dado Dividers")) : r.Select(57); }},
    {false, 10, When::On,
     [](R& r) { r.Corner45() ? r.Refuse(Corner45Text("Dado Drawer Dividers")) : r.Select(69); }},
    {false, 13, When::On,
     [](R& r) { r.Corner45() ? r.Refuse(Corner45Text("Dado Partitions")) : r.Select(49); }},
    {false, 14, When::On,
     [](R& r) {
       if (r.Corner45()) return r.Refuse(Corner45Text("Dado Shelves"));
       r.M[37] = 0;
       r.Select(36);
     }},
    {false, 16, When::On,
     [](R& r) { r.Corner45() ? r.Refuse(Corner45Text("Dado Rabbet Bottom")) : r.Select(55); }},
    {false, 17, When::On, [](R& r) { r.M[18] = 0; }},
    {false, 18, When::On, [](R& r) { r.M[17] = 0; }},
    {false, 19, When::On, [](R& r) { r.M[20] = 0; }},
    {false, 20, When::On, [](R& r) { r.M[19] = 0; }},
    {false, 22, When::On,
     [](R& r) {
       // On a frameless cabinet 21 and 22 are switched together and dims[31] set to 0; on a frame
       // cabinet only the dimension is selected. The partner is set directly, so its own rules do
       // not run.
       if (r.Frameless()) {
         r.M[21] = 1;
         r.Rec.dims[31] = 0.0;
       }
       r.Select(52);
     }},
    {false, 22, When::Off,
     [](R& r) {
       // Unchecking on a frameless cabinet clears the partner and sets dims[31] back to 0.125; a
       // frame cabinet is left alone.
       if (!r.Frameless()) return;
       r.M[21] = 0;
       r.Rec.dims[31] = 0.125;
     }},
    {false, 21, When::On,
     [](R& r) {
       if (r.Frameless()) {
         r.M[22] = 1;
         r.Rec.dims[31] = 0.0;
       }
       r.Select(51);
     }},
    {false, 21, When::Off,
     [](R& r) {
       if (!r.Frameless()) return;
       r.M[22] = 0;
       r.Rec.dims[31] = 0.125;
     }},
    {false, 23, When::On, [](R& r) { r.Select(90); }},
    {false, 24, When::On,
     [](R& r) {
       if (r.Corner45()) r.Refuse(Corner45Text("Notch Dividers"));
     }},
    {false, 25, When::On,
     [](R& r) {
       // Without Parts 1 this message wins even on a corner-45 cabinet.
       if (!r.P[1]) return r.Refuse("This selection \"Rabbet Back Full\" cannot be used without a top checked in parts.");
       if (r.Corner45()) return r.Refuse(Corner45Text("Rabbet Back Full"));
       r.MOff({6, 26});
       r.M[0] = 1;
       r.Select(87);
     }},
    {false, 26, When::On,
     [](R& r) {
       if (r.Corner45()) return r.Refuse(Corner45Text("Rabbet Back half"));
       r.MOff({6, 25});
       r.M[0] = 1;
       r.Select(87);
     }},
    {false, 28, When::On, [](R& r) { r.Select(50); }},
    {false, 29, When::On, [](R& r) { r.Select(56); }},
    {false, 30, When::On,
     [](R& r) { r.Corner45() ? r.Refuse(Corner45Text("Rabbet Toekick Left")) : r.Select(48); }},
    {false, 31, When::On,
     [](R& r) { r.Corner45() ? r.Refuse(Corner45Text("Rabbet Toekick Right")) : r.Select(48); }},
    {false, 33, When::On,
     [](R& r) { r.Corner45() ? r.Refuse(Corner45Text("Rabbet Dado Face")) : r.Select(98); }},
    {false, 27, When::On,
     [](R& r) {
       if (r.Corner45()) return r.Refuse(Corner45Text("Rabbet Carcass Rail"));
       r.Select(58);
       r.M[7] = 0;
     }},
    {false, 3, When::On,
     [](R& r) {
       // Milling 3 and 5 exclude each other. When corner 45 was on, the restore group comes back
       // and the square view is asked for; item 2 is cleared in every case without running its Off
       // rule, so Parts 3 and 4 are not turned on here.
       r.M[5] = 0;
       r.Select(9);
       if (r.Corner45()) {
         r.RestoreGroupOn();
         r.SquareView();
       }
       r.M[2] = 0;
     }},
    {false, 5, When::On,
     [](R& r) {
       r.M[3] = 0;
       r.Select(9);
       if (r.Corner45()) {
         r.RestoreGroupOn();
         r.SquareView();
       }
       r.M[2] = 0;
     }},
    {false, 4, When::On,
     [](R& r) {
       // Unlike 3 and 5, item 4 turns 5 on; leaving corner 45 here also checks Parts 3 to 5.
       r.M[5] = 1;
       r.M[3] = 0;
       if (r.Corner45()) {
         r.P[3] = r.P[4] = r.P[5] = 1;
         r.RestoreGroupOn();
         r.SquareView();
       }
       r.M[2] = 0;
     }},
    {false, 4, When::Off, [](R& r) { r.MOff({5, 3}); }},
    {false, 38, When::Off,
     [](R& r) {
       // Each raised part that was on gets its plain thickness back before the three are cleared:
       // the sides from thk 11, the back the fixed 0.25.
       r.MOff({40, 41, 42});
       if (r.P[66]) r.Rec.thk[3] = r.Rec.thk[11];
       if (r.P[65]) r.Rec.thk[2] = r.Rec.thk[11];
       if (r.P[64]) r.Rec.thk[4] = 0.25;
       r.P[64] = r.P[65] = r.P[66] = 0;
     }},
    {false, 38, When::On, [](R& r) { r.P[70] = 1; r.Select(3); }},
    {false, 40, When::On,
     [](R& r) {
       // On a corner-45 cabinet the person is asked; No declines without a message, yet Select(3)
       // still runs and the dimension it shows survives the rollback.
       r.M[39] = 0;
       if (!r.Corner45()) {
         r.M[38] = 1;
         r.MOff({41, 42});
       } else if (r.Ask("The selection \"Toekick Island\" cannot be used with a 45 angle corner cabinet. Would you like me to select toekick island for you anyway?")) {
         r.RestoreGroupOn();
         r.M[2] = 0;
         r.M[38] = 1;
         r.MOff({41, 42});
       } else {
         r.Decline();
       }
       r.Select(3);
     }},
    {false, 41, When::On,
     [](R& r) {
       r.M[39] = 0;
       // The raised right side is checked before the corner-45 question, so that refusal comes
       // without asking.
       if (r.P[66]) {
         r.Refuse("The selection \"Toekick Sleeper Left\" cannot be used with \"Raised Cabinet Right Side\" checked on in parts.");
       } else if (!r.Corner45()) {
         r.M[38] = 1;
         r.MOff({35, 42, 40});
       } else if (r.Ask("The selection \"Toekick Sleeper Left\" cannot be used with a 45 angle corner cabinet. Would you like me to select sleeper toekick left for you anyway?")) {
         r.RestoreGroupOn();
         r.M[2] = 0;
         r.M[38] = 1;
         r.MOff({42, 40});
       } else {
         r.Decline();
       }
     }},
    {false, 42, When::On,
     [](R& r) {
       r.M[39] = 0;
       if (r.P[65]) {
         r.Refuse("The selection \"Toekick Sleeper Right\" cannot be used with \"Raised Cabinet Left Side\" checked on in parts.");
       } else if (!r.Corner45()) {
         r.M[38] = 1;
         r.MOff({36, 41, 40});
       } else if (r.Ask("The selection \"Toekick Sleeper Right\" cannot be used with a 45 angle corner cabinet. Would you like me to select sleeper toekick right for you anyway?")) {
         r.RestoreGroupOn();
         r.M[2] = 0;
         r.M[38] = 1;
         r.MOff({41, 40});
       } else {
         r.Decline();
       }
     }},
    {false, 39, When::On,
     [](R& r) {
       // Three Milling 39 On rules run in turn; a refusal by one keeps the later ones out, and any
       // refusal undoes the Parts 70 this one sets.
       if (r.Corner45()) return r.Refuse("The selection \"Toekick Inset\" cannot be used with a 45 angle corner cabinet.");
       r.P[70] = 1;
     }},
    {false, 12, When::On, [](R& r) { r.Select(28); }},
    {false, 11, When::On, [](R& r) { r.M[12] = 1; r.Select(28); }},
    {false, 9, When::On, [](R& r) { r.M[12] = 1; r.Select(28); }},
    {false, 12, When::Off, [](R& r) { r.MOff({11, 9}); }},
    {false, 2, When::On,
     [](R& r) {
       // Frameless cabinets are refused first; the question is only asked when the undo store
       // holds something, otherwise the cabinet is emptied straight away.
       if (r.Frameless())
         return r.Refuse("The selection \"Corner 45\" cannot be used with a frameless cabinet template. Please select from files, default frame cabinet.");
       if (!r.Ed.UndoStore.Empty() &&
           !r.Ask("Change to 45 corner cabinet? Current cabinet will be emptied of all parts."))
         return r.Decline();
       r.EnterCorner45();
     }},
    {false, 2, When::Off,
     [](R& r) {
       r.SquareView();
       r.RestoreGroupOn();
       r.P[3] = r.P[4] = 1;
     }},
    {false, 34, When::On,
     [](R& r) {
       if (r.P[64] || r.P[65] || r.P[66])
         return r.Refuse("The selection \"Scribe Back\" cannot be used with raised cabinet back or sides checked on in parts.");
       if (r.M[6]) return r.Refuse("The selection \"Scribe Back\" cannot be used with dado back checked.");
       r.M[0] = 1;
       r.Select(100);
     }},
    {false, 0, When::Off, [](R& r) { r.M[34] = 0; }},
    {false, 36, When::On,
     [](R& r) {
       if (r.P[64] || r.P[66])
         return r.Refuse("The selection \"Scribe Right\" cannot be used with raised cabinet back or raised cabinet right side checked on in parts.");
       if (r.M[42]) return r.Refuse("Cannot use this with \"Toekick Sleeper Right\" checked on.");
       if (r.Corner45()) return r.Refuse("The selection \"Scribe Right\" cannot be used with a 45 angle corner cabinet.");
       r.Select(97);
     }},
    {false, 35, When::On,
     [](R& r) {
       if (r.P[64] || r.P[65])
         return r.Refuse("The selection \"Scribe Left\" cannot be used with raised cabinet back or raised cabinet left side checked on in parts.");
       if (r.M[41]) return r.Refuse("Cannot use this with \"Toekick Sleeper Left\" checked on.");
       if (r.Corner45()) return r.Refuse("The selection \"Scribe Left\" cannot be used with a 45 angle corner cabinet.");
       r.Select(63);
     }},
    {false, 37, When::On,
     [](R& r) {
       if (r.Corner45()) return r.Refuse(Corner45Text("Shelves Adjustable"));
       r.M[14] = 0;
       r.Select(10);
     }},
    {false, 37, When::Off,
     [](R& r) {
       // LineBoreEnable is written into the record directly, not into M, and the result flags the
       // uncheck; a refusal clears that flag again.
       r.Out.LineBoreUnchecked = true;
       r.Rec.Milling[MillingSwitch::LineBoreEnable] = 0;
     }},
    {false, 39, When::On,
     [](R& r) {
       if (r.M[41] || r.M[42])
         r.Refuse("The selection \"Toekick Inset\" cannot be used with \"Toekick Sleeper Right Or Left\" checked on.");
     }},
    {false, 39, When::On,
     [](R& r) {
       if (r.M[40]) r.Refuse("The selection \"Toekick Inset\" cannot be used with \"Toekick Island\" checked on.");
     }},
};

}  // namespace

// Both list entry points share OptionClick; only the list flag differs.
TEditResult TInteriorEditor::PartsClickCheck(int item, bool checked) { return OptionClick(true, item, checked); }
TEditResult TInteriorEditor::MillingClickCheck(int item, bool checked) { return OptionClick(false, item, checked); }

TEditResult TInteriorEditor::OptionClick(bool partsList, int item, bool checked) {
  TEditResult out;
  const int itemCount = partsList ? kPartsItemCount : kMillingItemCount;
  // An item outside its list returns an empty result without touching the record or state and
  // without a rebuild.
  if (item < 0 || item >= itemCount) return out;
  // Full copies are kept for the rollback on refusal and for the RecordChanged comparison.
  const TCabinetRecord before = record_;
  const TEditorState stateBefore = State;

  TOptionRuleRun run{*this, record_, out};
  // The working lists start from the record's bytes; the clicked item's new mark is applied to
  // them before any rule runs.
  std::memcpy(run.P.data(), record_.Parts, kPartsItemCount);
  std::memcpy(run.M.data(), record_.Milling, kMillingItemCount);
  (partsList ? run.P[item] : run.M[item]) = checked ? 1 : 0;

  // Rules run in table order, and only those of the clicked list are looked at.
  for (const TOptionRule& rule : kOptionRules) {
    if (rule.PartsList != partsList) continue;
    if (rule.State != When::AnyClick) {
      // Once the click is refused, the rules of its reversed state stay
      // out: a refusal leaves the cabinet as it was.
      if (rule.Item != item || run.Refused) continue;
      // The state is read at rule time, so a rule that changes the clicked item decides which
      // later rules of that item still match.
      const bool now = (partsList ? run.P[item] : run.M[item]) != 0;
      if ((rule.State == When::On && !now) || (rule.State == When::Off && now)) continue;
    }
    rule.Apply(run);
  }

  if (run.Refused) {
    // Everything goes back but the messages and the dimension shown; the
    // clicked item gets its check mark from before the click.
    const int currentDimension = State.CurrentDimension;
    const int dimensionItem = State.DimensionItem;
    record_ = before;
    State = stateBefore;
    State.CurrentDimension = currentDimension;
    State.DimensionItem = dimensionItem;
    // The lists are reloaded from the restored record, so the write-back below stores the
    // pre-click bytes.
    std::memcpy(run.P.data(), record_.Parts, kPartsItemCount);
    std::memcpy(run.M.data(), record_.Milling, kMillingItemCount);
    out.View.reset();
    out.LineBoreUnchecked = false;
  }

  // Store both lists into the record.
  std::memcpy(record_.Parts, run.P.data(), kPartsItemCount);
  std::memcpy(record_.Milling, run.M.data(), kMillingItemCount);
  // A Parts click sets the status from Parts 68; a Milling click calls CarcassTextures when it is
  // set.
  if (partsList)
    out.StatusText = record_.Parts[68] ? "Multi: On" : "Multi: Off";
  else if (CarcassTextures)
    CarcassTextures();
  // Rebuild runs whether or not the click was refused.
  Rebuild(out);
  // Byte comparison of the whole record with the copy taken before the rules.
  out.RecordChanged = std::memcmp(&before, &record_, sizeof before) != 0;
  out.ChecksChanged = true;  // at least the clicked item's mark may need setting back
  return out;
}

}  // namespace trevona
