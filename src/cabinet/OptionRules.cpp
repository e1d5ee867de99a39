// The Parts and Milling option rules: what checking or unchecking one item
// of the two option lists refuses, switches along and selects.
#include <cmath>
#include <cstring>

#include "cabinet/InteriorEditor.h"

namespace trevona {

// Milling items that RestoreGroupOn switches back on when a cabinet leaves 45 corner mode: when
// Corner90 Left, Right or Mate is checked, when Corner45 is unchecked, or when the user answers
// Yes to a toekick island or sleeper. Eight of these nine items are also in kCorner45ClearGroup;
// RabbetTop is the one that entering the mode does not clear.
const std::array<int, 9> kCorner45RestoreGroup = {
    MillingItem::DadoDividers,
    MillingItem::DadoDrawerDividers,
    MillingItem::DadoPartitions,
    MillingItem::DadoShelves,
    MillingItem::DadoRabbetBottom,
    MillingItem::RabbetCarcassRail,
    MillingItem::RabbetToekickLeft,
    MillingItem::RabbetToekickRight,
    MillingItem::RabbetTop};
// Milling items that EnterCorner45 unchecks. Many of these items have an On rule that refuses
// while Corner45 is on, so clearing them keeps the list in a state those rules would accept. The
// Corner90 items are the exception: checking one of them turns Corner45 off instead of being
// refused.
const std::array<int, 26> kCorner45ClearGroup = {
    MillingItem::Corner90Left,
    MillingItem::Corner90Mate,
    MillingItem::Corner90Right,
    MillingItem::DadoBack,
    MillingItem::DadoCarcassRail,
    MillingItem::DadoDividers,
    MillingItem::DadoDrawerDividers,
    MillingItem::DadoPartitions,
    MillingItem::DadoShelves,
    MillingItem::DadoTop,
    MillingItem::DadoRabbetBottom,
    MillingItem::NotchDividers,
    MillingItem::RabbetBackFull,
    MillingItem::RabbetBackHalf,
    MillingItem::RabbetCarcassRail,
    MillingItem::RabbetNailers,
    MillingItem::RabbetToekickLeft,
    MillingItem::RabbetToekickRight,
    MillingItem::RabbetDadoFace,
    MillingItem::ScribeLeft,
    MillingItem::ScribeRight,
    MillingItem::ShelvesAdjustable,
    MillingItem::ToekickInset,
    MillingItem::ToekickIsland,
    MillingItem::ToekickSleeperLeft,
    MillingItem::ToekickSleeperRight};

// One click's pass over the rules: the two lists as the rules leave them,
// and what the pass did.
struct TOptionRuleRun {
  // The editor whose state, undo store, dimension selection and message boxes the rules use.
  TInteriorEditor& Ed;
  // The editor's own record. Thickness and dimension rules write to it directly, and OptionClick
  // copies the earlier record back over it if the click is refused.
  TCabinetRecord& Rec;
  // Collects messages, the view to switch to and flags for the caller. OptionClick clears the view
  // and line-bore flag after a refusal.
  TEditResult& Out;
  // Working copy of the Parts list, one byte per item, where 0 is off and any other value is on.
  // It is loaded from the record before the rules run and written back after them.
  std::array<std::uint8_t, kPartsItemCount> P{};
  // Working copy of the Milling list. Rules read it as they go, so a check reflects any change an
  // earlier rule made in the same pass.
  std::array<std::uint8_t, kMillingItemCount> M{};
  // Once this is set, no later item rule runs, and OptionClick puts the record and editor state
  // back.
  bool Refused = false;
  // Set only by EnterCorner45, from whether the undo step it pushed was kept. OptionClick passes
  // it to the undo store.
  bool OwnStep = false;  // the click itself left an undo step

  // Reads the working list, so it already sees the clicked Corner45 item and any change made by an
  // earlier rule.
  bool Corner45() const { return M[MillingItem::Corner45] != 0; }
  // A zero face-frame flag means a frameless template; the inset and Corner45 rules branch on
  // this.
  bool Frameless() const { return Ed.State.FaceFrameFlag == 0; }
  void Select(int item) { Ed.SelectDimension(item); }
  // Rules write "return r.Refuse(...)" so that the first failed check ends the rule and only one
  // message is shown.
  void Refuse(std::string_view text) {
    Ed.Inform(text, Out);
    Refused = true;
  }
  // The user answered No to going on: the click is taken back like a refusal.
  void Decline() { Refused = true; }
  // True means the user chose to go on. False is handled with Decline so the click is taken back.
  bool Ask(std::string_view text) { return Ed.Ask(text, Out); }
  void RestoreGroupOn() {
    for (int i : kCorner45RestoreGroup) M[i] = 1;
  }
  // Switches the result to the square view and clears the editor's flag saying a corner cabinet is
  // loaded.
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
    // Without a wood build, d is 0 and the message below is shown.
    const double d = Ed.WoodBuild ? Ed.WoodBuild->RaisedDivisors[divisor] : 0.0;
    // The negated comparison also catches NaN, and isfinite catches infinity. The click itself is
    // not refused; only the thickness stays as it was.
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

// Empties the layout for 45 corner mode: one section with all its bytes zeroed, cleared milling
// items, no drawer partitions and equal partition openings. All of this sits inside a single undo
// step.
void TOptionRuleRun::EnterCorner45() {
  // Emptying the layout is one undo step, like any other interior edit; its
  // undo gives the square cabinet back.
  Ed.PushUndo(true);
  // Set before the clear steps so the editor state shows a corner cabinet during the rest of the
  // pass.
  Ed.State.LoadedCorner45 = 1;
  Out.View = kCorner45View;
  // Partition adding is reset so that the next add does not go downward in the single remaining
  // section.
  Ed.State.AddPartitionDown = false;
  Rec.SectionCount = 1;
  std::memset(Rec.Sections, 0, sizeof Rec.Sections);
  Ed.State.SectionCount = 1;
  Ed.State.SelectedSection = 1;  // the only section left
  // Also unchecks Corner90 Left, Right and Mate, but leaves Corner45 itself on as the click set
  // it.
  for (int i : kCorner45ClearGroup) M[i] = 0;
  P[PartsItem::PartitionsDrawerA] = P[PartsItem::PartitionsDrawerB] = P[PartsItem::PartitionsDrawerC] = 0;
  // Partitions B and C take A's opening size, so all three start out equal.
  Rec.dims[Dim::OpeningPartitionB] = Rec.dims[Dim::OpeningPartitionA];
  Rec.dims[Dim::OpeningPartitionC] = Rec.dims[Dim::OpeningPartitionA];
  // A true result means the step held no change and was dropped, so the click left no undo step of
  // its own.
  OwnStep = !Ed.DropUnchangedUndo();
}

namespace {

// Off and On match the clicked item's state in the working list when the rule is reached. Either
// matches the clicked item in both states. AnyClick runs on every click of its list, whatever the
// item, and also after a refusal.
enum class When : std::uint8_t { Off, On, Either, AnyClick };

struct TOptionRule {
  bool PartsList;  // true: Parts list, false: Milling list
  // Index into the rule's list. The only AnyClick rule uses -1, because it is never compared with
  // the clicked item.
  int Item;
  When State;
  void (*Apply)(TOptionRuleRun&);
};

// Corner45Text("Dado Top") gives: This selection "Dado Top" cannot be used with a 45 angle corner
// cabinet.
constexpr const char* kCorner45Suffix = "\" cannot be used with a 45 angle corner cabinet.";

std::string Corner45Text(std::string_view name) {
  return "This selection \"" + std::string(name) + kCorner45Suffix;
}

using R = TOptionRuleRun;

// The rules, in the order they run. A rule applies when its item is the
// clicked one and has the given state at the time the rule runs.
const TOptionRule kOptionRules[] = {
    // ---- Parts list
    {true, PartsItem::CabinetTop, When::Off, [](R& r) { r.M[MillingItem::RabbetBackFull] = 0; }},
    {true, PartsItem::CabinetTop, When::On, [](R& r) { if (r.P[PartsItem::CarcassRail]) r.M[MillingItem::NotchDividers] = 1; }},
    {true, PartsItem::CarcassRail, When::On, [](R& r) { if (r.P[PartsItem::CabinetTop]) r.M[MillingItem::NotchDividers] = 1; }},
    {true, PartsItem::RaisedDrawerFace, When::Either,
     [](R& r) {
       // Either state: checking derives the face from the frame thickness, and unchecking makes
       // the face as thick as the frame again.
       if (r.P[PartsItem::RaisedDrawerFace]) r.RaisedThickness(Category::DrawerFace, Category::DrawerFaceFrame, RaisedDivisor::DrawerFace);
       else r.Rec.thk[Category::DrawerFace] = r.Rec.thk[Category::DrawerFaceFrame];
     }},
    {true, PartsItem::RaisedDoor, When::Either,
     [](R& r) {
       if (r.P[PartsItem::RaisedDoor]) r.RaisedThickness(Category::DoorPanel, Category::DoorFaceFrame, RaisedDivisor::DoorPanel);
       else r.Rec.thk[Category::DoorPanel] = r.Rec.thk[Category::DoorFaceFrame];
     }},
    {true, PartsItem::CabinetBack, When::Off, [](R& r) { r.P[PartsItem::RaisedCabinetBack] = 0; }},
    {true, PartsItem::RaisedCabinetBack, When::Either,
     [](R& r) {
       // A raised back forces a detached toekick, removes Scribe Back and turns the back part on.
       // The back is derived from its own frame thickness.
       if (r.P[PartsItem::RaisedCabinetBack]) {
         r.M[MillingItem::ToekickDetached] = 1;
         r.M[MillingItem::ScribeBack] = 0;
         r.P[PartsItem::CabinetBack] = 1;
         r.RaisedThickness(Category::CabinetBack, Category::CabinetBackFrame, RaisedDivisor::Back);
       } else {
         r.Rec.thk[Category::CabinetBack] = r.Rec.thk[Category::CabinetBackFrame];
       }
     }},
    {true, PartsItem::RaisedCabinetLeftSide, When::On,
     [](R& r) {
       // Scribe Left is cleared before the sleeper check. If the click is refused, OptionClick
       // restores the mark anyway.
       r.M[MillingItem::ScribeLeft] = 0;
       // Mirrors the Toekick Sleeper Left rule, which refuses while Raised Cabinet Right Side is
       // on.
       if (r.M[MillingItem::ToekickSleeperRight]) {
         r.Refuse("The selection \"Raised Cabinet Left Side\" cannot be used with \"Toekick Sleeper Right\" checked on in parts.");
       } else {
         r.M[MillingItem::ToekickDetached] = 1;
         r.RaisedThickness(Category::CabinetSideLeft, Category::CabinetSideFrame, RaisedDivisor::LeftSide);
       }
     }},
    {true, PartsItem::RaisedCabinetLeftSide, When::Off, [](R& r) { r.Rec.thk[Category::CabinetSideLeft] = r.Rec.thk[Category::CabinetSideFrame]; }},
    {true, PartsItem::RaisedCabinetRightSide, When::On,
     [](R& r) {
       r.M[MillingItem::ScribeRight] = 0;
       if (r.M[MillingItem::ToekickSleeperLeft]) {
         r.Refuse("The selection \"Raised Cabinet Right Side\" cannot be used with \"Toekick Sleeper Left\" checked on in parts.");
       } else {
         r.M[MillingItem::ToekickDetached] = 1;
         r.RaisedThickness(Category::CabinetSideRight, Category::CabinetSideFrame, RaisedDivisor::RightSide);
       }
     }},
    {true, PartsItem::RaisedCabinetRightSide, When::Off, [](R& r) { r.Rec.thk[Category::CabinetSideRight] = r.Rec.thk[Category::CabinetSideFrame]; }},
    {true, -1, When::AnyClick,
     [](R& r) {
       // Runs on every Parts click, so multi-panel doors always keep Raised Door on. After a
       // refusal the lists are reloaded from the record, which discards this.
       if (r.P[PartsItem::RaisedDoorMultiPanels]) r.P[PartsItem::RaisedDoor] = 1;
     }},
    {true, PartsItem::Toekick, When::Off, [](R& r) { r.MOff({MillingItem::ToekickInset, MillingItem::ToekickIsland, MillingItem::ToekickSleeperLeft, MillingItem::ToekickSleeperRight}); }},
    {true, PartsItem::DividerA, When::Off,
     [](R& r) {
       // Divider A may not be turned off while the editor's section flag 0 equals 1 or flag 2 is
       // nonzero. Divider B uses flags 1 and 3.
       const auto& f = r.Ed.State.SectionFlags;
       if (f[0] == 1 || f[2] != 0)
         r.Refuse("Divider \"A\" supports a shelf or partition or drawer and cannot be turned off.");
     }},
    {true, PartsItem::DividerB, When::Off,
     [](R& r) {
       const auto& f = r.Ed.State.SectionFlags;
       if (f[1] == 1 || f[3] != 0)
         r.Refuse("Divider \"B\" supports a shelf or partition or drawer and cannot be turned off.");
     }},
    {true, PartsItem::MullionDoor, When::Off,
     [](R& r) {
       // The dimension is selected even when the refusal follows. OptionClick then brings back the
       // dimension chosen before.
       r.Select(Dim::DoubleDoorSpace);
       // Scans every block in Rec.Sections. For example, a block with 3 lower doors refuses the
       // uncheck.
       for (const auto& blk : r.Rec.Sections) {
         if (blk[SectionByte::LowerDoors] > 2 || blk[SectionByte::UpperDoors] > 2) {
           r.Refuse("Cannot uncheck \"Mullion Door\" There is more than 2 doors in a section somewhere and hinge support becomes an issue.");
           return;
         }
       }
     }},

    // ---- Milling list
    {false, MillingItem::BackInside, When::Off, [](R& r) { r.MOff({MillingItem::RabbetBackFull, MillingItem::RabbetBackHalf, MillingItem::DadoBack}); }},
    {false, MillingItem::RabbetTop, When::On, [](R& r) { r.M[MillingItem::DadoTop] = 0; r.Select(Dim::RabbetTop); }},
    {false, MillingItem::DadoTop, When::On,
     [](R& r) {
       // The returned value is void; the return only ends the rule after the refusal.
       if (r.Corner45()) return r.Refuse(Corner45Text("Dado Top"));
       r.M[MillingItem::RabbetTop] = 0;
       r.Select(Dim::DadoTopBottom);
     }},
    {false, MillingItem::DadoBack, When::On,
     [](R& r) {
       // Dado Back and the two back rabbets exclude each other. All three force Back Inside on and
       // clear Scribe Back.
       if (r.Corner45()) return r.Refuse(Corner45Text("Dado Back"));
       r.MOff({MillingItem::RabbetBackFull, MillingItem::RabbetBackHalf, MillingItem::ScribeBack});
       r.M[MillingItem::BackInside] = 1;
       r.Select(Dim::RabbetDadoBack);
     }},
    {false, MillingItem::DadoCarcassRail, When::On,
     [](R& r) {
       if (r.Corner45()) return r.Refuse(Corner45Text("Dado Carcass Rail"));
       r.M[MillingItem::RabbetCarcassRail] = 0;
       r.Select(Dim::DadoCarcassRail);
     }},
    {false, MillingItem::DadoDividers, When::On,
     [](R& r) { r.Corner45() ? r.Refuse(Corner45Text("Dado Dividers")) : r.Select(Dim::DadoDivider); }},
    {false, MillingItem::DadoDrawerDividers, When::On,
     [](R& r) { r.Corner45() ? r.Refuse(Corner45Text("Dado Drawer Dividers")) : r.Select(Dim::DadoDrawerDivider); }},
    {false, MillingItem::DadoPartitions, When::On,
     [](R& r) { r.Corner45() ? r.Refuse(Corner45Text("Dado Partitions")) : r.Select(Dim::DadoPartition); }},
    {false, MillingItem::DadoShelves, When::On,
     [](R& r) {
       // Dado Shelves and Shelves Adjustable exclude each other; each one's On rule clears the
       // other.
       if (r.Corner45()) return r.Refuse(Corner45Text("Dado Shelves"));
       r.M[MillingItem::ShelvesAdjustable] = 0;
       r.Select(Dim::DadoShelf);
     }},
    {false, MillingItem::DadoRabbetBottom, When::On,
     [](R& r) { r.Corner45() ? r.Refuse(Corner45Text("Dado Rabbet Bottom")) : r.Select(Dim::DadoTopBottom); }},
    {false, MillingItem::DividerAFlushToLeft, When::On, [](R& r) { r.M[MillingItem::DividerAFlushToRight] = 0; }},
    {false, MillingItem::DividerAFlushToRight, When::On, [](R& r) { r.M[MillingItem::DividerAFlushToLeft] = 0; }},
    {false, MillingItem::DividerBFlushToLeft, When::On, [](R& r) { r.M[MillingItem::DividerBFlushToRight] = 0; }},
    {false, MillingItem::DividerBFlushToRight, When::On, [](R& r) { r.M[MillingItem::DividerBFlushToLeft] = 0; }},
    {false, MillingItem::InsetDrawers, When::On,
     [](R& r) {
       // On a frameless cabinet, inset drawers and inset doors are checked together and the
       // double-door gap becomes 0. With a face frame, checking only selects the dimension.
       if (r.Frameless()) {
         r.M[MillingItem::InsetDoors] = 1;
         r.Rec.dims[Dim::DoubleDoorSpace] = 0.0;
       }
       r.Select(Dim::InsetDrawerFaces);
     }},
    {false, MillingItem::InsetDrawers, When::Off,
     [](R& r) {
       // Unchecking on a frameless cabinet clears the partner item too and sets the double-door
       // gap to 0.125.
       if (!r.Frameless()) return;
       r.M[MillingItem::InsetDoors] = 0;
       r.Rec.dims[Dim::DoubleDoorSpace] = 0.125;
     }},
    {false, MillingItem::InsetDoors, When::On,
     [](R& r) {
       if (r.Frameless()) {
         r.M[MillingItem::InsetDrawers] = 1;
         r.Rec.dims[Dim::DoubleDoorSpace] = 0.0;
       }
       r.Select(Dim::InsetDoorPanels);
     }},
    {false, MillingItem::InsetDoors, When::Off,
     [](R& r) {
       if (!r.Frameless()) return;
       r.M[MillingItem::InsetDrawers] = 0;
       r.Rec.dims[Dim::DoubleDoorSpace] = 0.125;
     }},
    {false, MillingItem::MortiseFaceFrame, When::On, [](R& r) { r.Select(Dim::MortiseFace); }},
    {false, MillingItem::NotchDividers, When::On,
     [](R& r) {
       // Only a refusal is possible; nothing else changes when the cabinet is square.
       if (r.Corner45()) r.Refuse(Corner45Text("Notch Dividers"));
     }},
    {false, MillingItem::RabbetBackFull, When::On,
     [](R& r) {
       // Pairs with the CabinetTop Off rule, which unchecks Rabbet Back Full when the top is
       // removed.
       if (!r.P[PartsItem::CabinetTop]) return r.Refuse("This selection \"Rabbet Back Full\" cannot be used without a top checked in parts.");
       if (r.Corner45()) return r.Refuse(Corner45Text("Rabbet Back Full"));
       r.MOff({MillingItem::DadoBack, MillingItem::RabbetBackHalf});
       r.M[MillingItem::BackInside] = 1;
       r.Select(Dim::RabbetDadoBack);
     }},
    {false, MillingItem::RabbetBackHalf, When::On,
     [](R& r) {
       if (r.Corner45()) return r.Refuse(Corner45Text("Rabbet Back half"));
       r.MOff({MillingItem::DadoBack, MillingItem::RabbetBackFull});
       r.M[MillingItem::BackInside] = 1;
       r.Select(Dim::RabbetDadoBack);
     }},
    {false, MillingItem::RabbetDrawerFrontBack, When::On, [](R& r) { r.Select(Dim::RabbetDrawer); }},
    {false, MillingItem::RabbetNailers, When::On, [](R& r) { r.Select(Dim::RabbetDadoNailer); }},
    {false, MillingItem::RabbetToekickLeft, When::On,
     [](R& r) { r.Corner45() ? r.Refuse(Corner45Text("Rabbet Toekick Left")) : r.Select(Dim::RabbetToekick); }},
    {false, MillingItem::RabbetToekickRight, When::On,
     [](R& r) { r.Corner45() ? r.Refuse(Corner45Text("Rabbet Toekick Right")) : r.Select(Dim::RabbetToekick); }},
    {false, MillingItem::RabbetDadoFace, When::On,
     [](R& r) { r.Corner45() ? r.Refuse(Corner45Text("Rabbet Dado Face")) : r.Select(Dim::RabbetDadoFace); }},
    {false, MillingItem::RabbetCarcassRail, When::On,
     [](R& r) {
       if (r.Corner45()) return r.Refuse(Corner45Text("Rabbet Carcass Rail"));
       r.Select(Dim::RabbetCarcassRail);
       r.M[MillingItem::DadoCarcassRail] = 0;
     }},
    {false, MillingItem::Corner90Left, When::On,
     [](R& r) {
       // Left and Right corners exclude each other. Corner45 is cleared only after the check,
       // because Corner45() reads the working list.
       r.M[MillingItem::Corner90Right] = 0;
       r.Select(Dim::BlindCornerDepth);
       if (r.Corner45()) {
         r.RestoreGroupOn();
         r.SquareView();
       }
       r.M[MillingItem::Corner45] = 0;
     }},
    {false, MillingItem::Corner90Right, When::On,
     [](R& r) {
       r.M[MillingItem::Corner90Left] = 0;
       r.Select(Dim::BlindCornerDepth);
       if (r.Corner45()) {
         r.RestoreGroupOn();
         r.SquareView();
       }
       r.M[MillingItem::Corner45] = 0;
     }},
    {false, MillingItem::Corner90Mate, When::On,
     [](R& r) {
       // A mate corner always forces Right on and Left off. Leaving 45 mode this way also turns
       // dividers A and B and the drawer divider back on.
       r.M[MillingItem::Corner90Right] = 1;
       r.M[MillingItem::Corner90Left] = 0;
       if (r.Corner45()) {
         r.P[PartsItem::DividerA] = r.P[PartsItem::DividerB] = r.P[PartsItem::DividerDrawer] = 1;
         r.RestoreGroupOn();
         r.SquareView();
       }
       r.M[MillingItem::Corner45] = 0;
     }},
    {false, MillingItem::Corner90Mate, When::Off, [](R& r) { r.MOff({MillingItem::Corner90Right, MillingItem::Corner90Left}); }},
    {false, MillingItem::ToekickDetached, When::Off,
     [](R& r) {
       // Thicknesses are reset before the raised flags are cleared, because the checks read those
       // flags. The raised back gets a fixed 0.25 instead of its frame thickness.
       r.MOff({MillingItem::ToekickIsland, MillingItem::ToekickSleeperLeft, MillingItem::ToekickSleeperRight});
       if (r.P[PartsItem::RaisedCabinetRightSide]) r.Rec.thk[Category::CabinetSideRight] = r.Rec.thk[Category::CabinetSideFrame];
       if (r.P[PartsItem::RaisedCabinetLeftSide]) r.Rec.thk[Category::CabinetSideLeft] = r.Rec.thk[Category::CabinetSideFrame];
       if (r.P[PartsItem::RaisedCabinetBack]) r.Rec.thk[Category::CabinetBack] = 0.25;
       r.P[PartsItem::RaisedCabinetBack] = r.P[PartsItem::RaisedCabinetLeftSide] = r.P[PartsItem::RaisedCabinetRightSide] = 0;
     }},
    {false, MillingItem::ToekickDetached, When::On, [](R& r) { r.P[PartsItem::Toekick] = 1; r.Select(Dim::ToekickHeight); }},
    {false, MillingItem::ToekickIsland, When::On,
     [](R& r) {
       // Outside 45 mode the island forces a detached toekick and clears both sleepers. In 45 mode
       // the user is asked whether to leave the mode.
       r.M[MillingItem::ToekickInset] = 0;
       if (!r.Corner45()) {
         r.M[MillingItem::ToekickDetached] = 1;
         r.MOff({MillingItem::ToekickSleeperLeft, MillingItem::ToekickSleeperRight});
       } else if (r.Ask("The selection \"Toekick Island\" cannot be used with a 45 angle corner cabinet. Would you like me to select toekick island for you anyway?")) {
         r.RestoreGroupOn();
         r.M[MillingItem::Corner45] = 0;
         r.M[MillingItem::ToekickDetached] = 1;
         r.MOff({MillingItem::ToekickSleeperLeft, MillingItem::ToekickSleeperRight});
       } else {
         r.Decline();
       }
       // This runs on every path, the declined one included. After a decline, OptionClick puts
       // back the earlier dimension.
       r.Select(Dim::ToekickHeight);
     }},
    {false, MillingItem::ToekickSleeperLeft, When::On,
     [](R& r) {
       r.M[MillingItem::ToekickInset] = 0;
       // Sleeper Left cannot be combined with a raised right side, in the same way the raised
       // right side rule refuses a left sleeper.
       if (r.P[PartsItem::RaisedCabinetRightSide]) {
         r.Refuse("The selection \"Toekick Sleeper Left\" cannot be used with \"Raised Cabinet Right Side\" checked on in parts.");
       } else if (!r.Corner45()) {
         r.M[MillingItem::ToekickDetached] = 1;
         // Sleepers, the island and the scribe on the same side exclude each other. Outside 45
         // mode the left scribe is also cleared.
         r.MOff({MillingItem::ScribeLeft, MillingItem::ToekickSleeperRight, MillingItem::ToekickIsland});
       } else if (r.Ask("The selection \"Toekick Sleeper Left\" cannot be used with a 45 angle corner cabinet. Would you like me to select sleeper toekick left for you anyway?")) {
         r.RestoreGroupOn();
         r.M[MillingItem::Corner45] = 0;
         r.M[MillingItem::ToekickDetached] = 1;
         r.MOff({MillingItem::ToekickSleeperRight, MillingItem::ToekickIsland});
       } else {
         r.Decline();
       }
     }},
    {false, MillingItem::ToekickSleeperRight, When::On,
     [](R& r) {
       r.M[MillingItem::ToekickInset] = 0;
       if (r.P[PartsItem::RaisedCabinetLeftSide]) {
         r.Refuse("The selection \"Toekick Sleeper Right\" cannot be used with \"Raised Cabinet Left Side\" checked on in parts.");
       } else if (!r.Corner45()) {
         r.M[MillingItem::ToekickDetached] = 1;
         r.MOff({MillingItem::ScribeRight, MillingItem::ToekickSleeperLeft, MillingItem::ToekickIsland});
       } else if (r.Ask("The selection \"Toekick Sleeper Right\" cannot be used with a 45 angle corner cabinet. Would you like me to select sleeper toekick right for you anyway?")) {
         r.RestoreGroupOn();
         r.M[MillingItem::Corner45] = 0;
         r.M[MillingItem::ToekickDetached] = 1;
         r.MOff({MillingItem::ToekickSleeperLeft, MillingItem::ToekickIsland});
       } else {
         r.Decline();
       }
     }},
    {false, MillingItem::ToekickInset, When::On,
     [](R& r) {
       // This is the first of three ToekickInset On rules, which run in list order. For example,
       // with Sleeper Left on in a square cabinet, this rule sets the toekick part, the second one
       // refuses, and the third is skipped.
       if (r.Corner45()) return r.Refuse("The selection \"Toekick Inset\" cannot be used with a 45 angle corner cabinet.");
       r.P[PartsItem::Toekick] = 1;
     }},
    {false, MillingItem::DadoDrawerSides, When::On, [](R& r) { r.Select(Dim::DadoDrawerBottom); }},
    {false, MillingItem::DadoDrawerFronts, When::On, [](R& r) { r.M[MillingItem::DadoDrawerSides] = 1; r.Select(Dim::DadoDrawerBottom); }},
    {false, MillingItem::DadoDrawerBacks, When::On, [](R& r) { r.M[MillingItem::DadoDrawerSides] = 1; r.Select(Dim::DadoDrawerBottom); }},
    {false, MillingItem::DadoDrawerSides, When::Off, [](R& r) { r.MOff({MillingItem::DadoDrawerFronts, MillingItem::DadoDrawerBacks}); }},
    {false, MillingItem::Corner45, When::On,
     [](R& r) {
       if (r.Frameless())
         return r.Refuse("The selection \"Corner 45\" cannot be used with a frameless cabinet template. Please select from files, default frame cabinet.");
       // An empty undo store means there is nothing to lose, so the mode is entered without
       // asking.
       if (!r.Ed.UndoStore.Empty() &&
           !r.Ask("Change to 45 corner cabinet? Current cabinet will be emptied of all parts."))
         return r.Decline();
       r.EnterCorner45();
     }},
    {false, MillingItem::Corner45, When::Off,
     [](R& r) {
       // Leaving the mode restores the view and the item group, and turns dividers A and B on
       // again.
       r.SquareView();
       r.RestoreGroupOn();
       r.P[PartsItem::DividerA] = r.P[PartsItem::DividerB] = 1;
     }},
    {false, MillingItem::ScribeBack, When::On,
     [](R& r) {
       // Any raised back or side is checked first, so that message wins over the Dado Back one.
       if (r.P[PartsItem::RaisedCabinetBack] || r.P[PartsItem::RaisedCabinetLeftSide] || r.P[PartsItem::RaisedCabinetRightSide])
         return r.Refuse("The selection \"Scribe Back\" cannot be used with raised cabinet back or sides checked on in parts.");
       if (r.M[MillingItem::DadoBack]) return r.Refuse("The selection \"Scribe Back\" cannot be used with dado back checked.");
       r.M[MillingItem::BackInside] = 1;
       r.Select(Dim::ScribeBack);
     }},
    {false, MillingItem::BackInside, When::Off, [](R& r) { r.M[MillingItem::ScribeBack] = 0; }},
    {false, MillingItem::ScribeRight, When::On,
     [](R& r) {
       // Checks run in order and stop at the first refusal: raised parts first, then the right
       // sleeper, then 45 mode.
       if (r.P[PartsItem::RaisedCabinetBack] || r.P[PartsItem::RaisedCabinetRightSide])
         return r.Refuse("The selection \"Scribe Right\" cannot be used with raised cabinet back or raised cabinet right side checked on in parts.");
       if (r.M[MillingItem::ToekickSleeperRight]) return r.Refuse("Cannot use this with \"Toekick Sleeper Right\" checked on.");
       if (r.Corner45()) return r.Refuse("The selection \"Scribe Right\" cannot be used with a 45 angle corner cabinet.");
       r.Select(Dim::ScribeRight);
     }},
    {false, MillingItem::ScribeLeft, When::On,
     [](R& r) {
       if (r.P[PartsItem::RaisedCabinetBack] || r.P[PartsItem::RaisedCabinetLeftSide])
         return r.Refuse("The selection \"Scribe Left\" cannot be used with raised cabinet back or raised cabinet left side checked on in parts.");
       if (r.M[MillingItem::ToekickSleeperLeft]) return r.Refuse("Cannot use this with \"Toekick Sleeper Left\" checked on.");
       if (r.Corner45()) return r.Refuse("The selection \"Scribe Left\" cannot be used with a 45 angle corner cabinet.");
       r.Select(Dim::ScribeLeft);
     }},
    {false, MillingItem::ShelvesAdjustable, When::On,
     [](R& r) {
       if (r.Corner45()) return r.Refuse(Corner45Text("Shelves Adjustable"));
       r.M[MillingItem::DadoShelves] = 0;
       r.Select(Dim::ShelveWidthTrim);
     }},
    {false, MillingItem::ShelvesAdjustable, When::Off,
     [](R& r) {
       // Tells the caller that adjustable shelves were unchecked.
       r.Out.LineBoreUnchecked = true;
       r.Rec.Milling[MillingSwitch::LineBoreEnable] = 0;
     }},
    {false, MillingItem::ToekickInset, When::On,
     [](R& r) {
       if (r.M[MillingItem::ToekickSleeperLeft] || r.M[MillingItem::ToekickSleeperRight])
         r.Refuse("The selection \"Toekick Inset\" cannot be used with \"Toekick Sleeper Right Or Left\" checked on.");
     }},
    {false, MillingItem::ToekickInset, When::On,
     [](R& r) {
       // Checked last of the three Inset rules; it is reached only if the sleeper rule did not
       // refuse.
       if (r.M[MillingItem::ToekickIsland]) r.Refuse("The selection \"Toekick Inset\" cannot be used with \"Toekick Island\" checked on.");
     }},
};

}  // namespace

// The Parts list entry point. Both lists share the same rule pass.
TEditResult TInteriorEditor::PartsClickCheck(int item, bool checked) { return OptionClick(true, item, checked); }
TEditResult TInteriorEditor::MillingClickCheck(int item, bool checked) { return OptionClick(false, item, checked); }

// Loads both lists into a working copy and sets the clicked item. It then runs the matching rules
// in table order and refuses any choice that creates a new short opening. On refusal it rolls
// back; in every case it then writes the lists back, rebuilds and reports what changed.
TEditResult TInteriorEditor::OptionClick(bool partsList, int item, bool checked) {
  TEditResult out;
  const int itemCount = partsList ? kPartsItemCount : kMillingItemCount;
  // An index outside the list returns an empty result, with nothing changed and nothing rebuilt.
  if (item < 0 || item >= itemCount) return out;
  // Whole copies are taken so that a refusal can restore the record and editor state exactly.
  const TCabinetRecord before = record_;
  const TEditorState stateBefore = State;

  TOptionRuleRun run{*this, record_, out};
  // Copies one byte per item from the record arrays into the working lists.
  std::memcpy(run.P.data(), record_.Parts, kPartsItemCount);
  std::memcpy(run.M.data(), record_.Milling, kMillingItemCount);
  (partsList ? run.P[item] : run.M[item]) = checked ? 1 : 0;

  // Table order matters. For example, the CabinetTop Off rule runs before any Milling rule could
  // read Rabbet Back Full.
  for (const TOptionRule& rule : kOptionRules) {
    // Only rules of the clicked list are considered. Parts rules that change Milling items do so
    // through the working copy.
    if (rule.PartsList != partsList) continue;
    if (rule.State != When::AnyClick) {
      // Once the click is refused, the rules of its reversed state stay
      // out: a refusal leaves the cabinet as it was.
      if (rule.Item != item || run.Refused) continue;
      // The state is read again for each rule, so an earlier rule that changes the clicked item's
      // mark decides which later rules apply.
      const bool now = (partsList ? run.P[item] : run.M[item]) != 0;
      if ((rule.State == When::On && !now) || (rule.State == When::Off && now)) continue;
    }
    rule.Apply(run);
  }

  // A choice whose cabinet would leave an opening below zero (a blind corner
  // taking the width of a narrow face, a door mullion between two narrow
  // doors) is refused like the rules' own refusals.
  if (!run.Refused) {
    // The choice is measured on a copy of the current record, which already holds any thickness or
    // dimension changes the rules made, together with the new lists.
    TCabinetRecord chosen = record_;
    std::memcpy(chosen.Parts, run.P.data(), kPartsItemCount);
    std::memcpy(chosen.Milling, run.M.data(), kMillingItemCount);
    // Only an opening that is short now but was not short before refuses the click. Openings that
    // were already short do not block it.
    if (const std::optional<TShortOpening> o =
            NewlyShortOpening(services_.ShortOpenings(before), services_.ShortOpenings(chosen)))
      run.Refuse(NoRoomText(*o, [this](double v) { return services_.SizeText(v); }, TRefusedStep::Other));
  }

  if (run.Refused) {
    // Everything goes back but the messages; the clicked item gets its
    // check mark from before the click. A dimension the rules chose on the
    // way ("Blind Corner Depth") gives way to the one chosen before, shown
    // again as the interior commands show it after a refusal; showing it
    // brings the dimension editor's rules into the record, which goes back
    // once more.
    const bool chosenMoved = State.DimensionItem != stateBefore.DimensionItem;
    // Both snapshots go back first, so any thickness, dimension, section or undo-flag change the
    // rules made is discarded.
    record_ = before;
    State = stateBefore;
    if (chosenMoved) {
      // Showing the earlier dimension again can run the dimension editor's rules on the record, so
      // the snapshots are restored a second time.
      services_.SelectDimension(State.DimensionItem);
      record_ = before;
      State = stateBefore;
    }
    // The working lists are reloaded from the restored record, so the write-back below leaves the
    // lists as they were.
    std::memcpy(run.P.data(), record_.Parts, kPartsItemCount);
    std::memcpy(run.M.data(), record_.Milling, kMillingItemCount);
    // After a refusal the view is not switched and the line-bore flag is not reported.
    out.View.reset();
    out.LineBoreUnchecked = false;
  }

  // Store both lists into the record.
  std::memcpy(record_.Parts, run.P.data(), kPartsItemCount);
  // Runs after a refusal too. The undo store is then given the Parts list before and after the
  // click, and whether the click left its own step.
  std::memcpy(record_.Milling, run.M.data(), kMillingItemCount);
  // A Parts choice made after an interior step stays through its undo.
  UndoStore.KeepLaterParts(before.Parts, record_.Parts, run.OwnStep ? 1 : 0);
  // Shows the multi-panel state after every Parts click, including refused ones.
  if (partsList)
    out.StatusText = record_.Parts[PartsItem::RaisedDoorMultiPanels] ? "Multi: On" : "Multi: Off";
  else if (CarcassTextures)
    CarcassTextures();
  // Rebuilds after every valid click, including refused ones, once the record holds its final
  // lists.
  Rebuild(out);
  // A square cabinet turned into a corner cabinet keeps its width and depth;
  // one as deep as it is wide gets a face without an opening.
  if (!partsList && item == MillingItem::Corner45 && checked && !run.Refused && State.Corner45FaceClosed)
    Inform(kCorner45NoOpeningText, out);
  // Compares values, so a refused click or one that changed nothing reports no record change.
  out.RecordChanged = !SameCabinetValues(before, record_);
  out.ChecksChanged = true;  // at least the clicked item's mark may need setting back
  return out;
}

}  // namespace trevona
