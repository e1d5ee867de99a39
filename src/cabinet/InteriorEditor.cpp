#include "cabinet/InteriorEditor.h"

#include <algorithm>
#include <cstring>

#include "cabinet/Fraction.h"
#include "platform/NumberText.h"

namespace trevona {

namespace {
using namespace SectionByte;

// Saved interior of the record, so that a refused command can put it back.
struct TSavedInterior {
  TLayoutBytes Layout;
  std::array<std::uint8_t, kPartsCount> Parts;
};

TSavedInterior SaveInterior(const TCabinetRecord& r) {
  TSavedInterior s;
  s.Layout = LayoutBytes(r);
  std::memcpy(s.Parts.data(), r.Parts, kPartsCount);
  return s;
}

void RestoreInterior(TCabinetRecord& r, const TSavedInterior& s) {
  SetLayoutBytes(r, s.Layout);
  std::memcpy(r.Parts, s.Parts.data(), kPartsCount);
}

void ClearLayoutBytes(TCabinetRecord& r) {
  r.SectionCount = 1;
  std::memset(r.Sections, 0, sizeof(r.Sections));
}

// Parts items of the slots.
int LowerBoxItem(int s, int n) { return PartsItem::DrawerBoxA1 + 4 * s + (n - 1); }
int LowerFaceItem(int s, int n) { return PartsItem::DrawerFaceA1 + 4 * s + (n - 1); }
int UpperBoxItem(int s, int n) { return PartsItem::DrawerBoxPA1 + 3 * s + (n - 1); }
int UpperFaceItem(int s, int n) { return PartsItem::DrawerFacePA1 + 3 * s + (n - 1); }
int DrawerPartitionItem(int s) { return PartsItem::PartitionsDrawerA + s; }
int OpeningDimension(int s, int n) { return Dim::OpeningDrawerA1 + 4 * s + (n - 1); }

// Texts indexed by Drawer, Face, Opening.
constexpr const char* kAfterPullOutsText[] = {
    "Cannot use these drawers after pull outs are installed, they must be used before pull outs, "
    "then pull outs and drawers can be mixed.",
    "Cannot use false front drawer face after pull outs are installed, they must be used before pull "
    "outs, then pull outs and false drawer faces can be mixed.",
    "Cannot use openings after pull outs are installed, they must be used before pull outs, then pull "
    "outs and openings can be mixed.",
};
constexpr const char* kLowerMaxText[] = {
    "A maximum of four drawers or openings together can be combined in each lower area of the section.",
    "A maximum of four drawer faces or openings together can be combined in each lower section area.",
    "A maximum of four openings or drawers together can be combined in each lower area of the section.",
};
constexpr const char* kUpperMaxText[] = {
    "A maximum of three drawers or openings together can be combined in each partition area of the "
    "section.",
    "A maximum of three drawer faces or openings together can be combined in each partition area of "
    "the section.",
    "A maximum of three openings or drawers together can be combined in each partition area of the "
    "section.",
};
constexpr const char* kUpperMaxAfterReplaceDrawerText =
    "A maximum of three drawers or openings together can be combined in each partition area of each "
    "section.";
constexpr const char* kReplaceWithDrawerQuestion[] = {
    "There is a shelve(s) or door(s) in this location. Would you like me to replace it with this drawer?",
    "There is a shelve(s) or door(s) in this location. Would you like me to replace it with this drawer "
    "face?",
};
constexpr const char* kPullOutMaxText =
    "A maximum of four pull out shelves, openings or drawers together can be combined in each lower "
    "area of the section.";
constexpr const char* kSecondPullOutDoorQuestion =
    "Would you like to place this door as the second door over the pullouts in this section?";
constexpr const char* kPullOutDoorMaxText =
    "A maximum of two doors can be over the pull out shelves in the lower area of each section.";
constexpr const char* kDoorWhileBankedText =
    "This door cannot be used in this lower section when bank drawer or bank pull outs is in effect in "
    "this section.";
constexpr const char* kLowerDoorMaxText = "A maximum of 4 doors can be in each lower area of the section.";
constexpr const char* kLowerDoorNoMullionText =
    "With door mullion unchecked in parts, a maximum of 2 doors can be in each lower area of the section.";
constexpr const char* kReplaceDrawerWithDoorQuestion =
    "There is a drawer(s) in this location. Would you like me to replace it with this door?";
constexpr const char* kUpperDoorMaxText = "A maximum of 5 doors can be in each partition area of the section.";
constexpr const char* kUpperDoorNoMullionText =
    "With door mullion unchecked in parts, a maximum of 2 doors can be in each partition area of the "
    "section.";
constexpr const char* kShelfWhileBankedText =
    "This shelf cannot be used when bank drawer is in effect or bank pull outs.";
constexpr const char* kLowerShelfMaxText = "A maximum of four shelves can be placed in each lower area of the section.";
constexpr const char* kUpperShelfMaxText =
    "A maximum of four shelves can be placed in each partition area of the section.";
constexpr const char* kReplaceDrawerWithShelfQuestion =
    "There is a drawer in this location. Would you like me to replace it with this shelve?";
constexpr const char* kBankNoDrawersText =
    "If you are trying to add a bank of drawers, use the single drawer icon first, to add the drawers one "
    "after another. Then press me once to bank each drawer from the bottom up.";
constexpr const char* kBankAllPullOutsText =
    "All drawer(s) or pullout(s) that are in this lower section have been banked.";
constexpr const char* kBankAllDrawersText = "All drawer(s) that are in this lower section have been banked.";
constexpr const char* kMullionMaxText =
    "The maximum is two mullions that divide the cabinet into three sections. When two or more doors are "
    "added, a user selection allows mullions to be automatically generated or not between the doors in "
    "each section.";
constexpr const char* kSelectSectionText =
    "Please select with the mouse which section of the cabinet first, then press this button.\r\r"
    "Next press enter on the keyboard to change the section opening.";
constexpr const char* kSelectPartitionDrawerText =
    "Please select with the mouse which drawer face in the upper partition area, then press this button.";
constexpr const char* kStartOverQuestion =
    "Would you like to start over using this cabinet as an empty cabinet? I will remove the internal "
    "parts from this cabinet.";
constexpr const char* kForceEmptyQuestion =
    "Would you like remove the internal parts from this cabinet. It does not affect or change any "
    "dimensions or settings.";
constexpr const char* kPanelItems[] = {"1 Panel", "2 Panel", "3 Panel", "4 Panel"};
}  // namespace

// ---------------------------------------------------------------- helpers

int TInteriorEditor::SectionIndex() const { return std::clamp(State.SelectedSection, 1, 3) - 1; }

void TInteriorEditor::PushUndo(bool squareBefore) {
  TUndoSnapshot s;
  s.Layout = LayoutBytes(record_);
  std::memcpy(s.Parts.data(), record_.Parts, kPartsCount);
  s.Dimension = State.DimensionItem;
  s.PartitionDown = State.AddPartitionDown ? 1 : 0;
  s.Section = State.SelectedSection;
  if (squareBefore) {
    s.SquareBefore = true;
    std::memcpy(s.Milling.data(), record_.Milling, kMillingItemCount);
    s.OpeningPartitionB = record_.dims[Dim::OpeningPartitionB];
    s.OpeningPartitionC = record_.dims[Dim::OpeningPartitionC];
  }
  UndoStore.Push(s);
  State.UndoButtonDown = false;
  State.ClearCabinetDown = false;
}

void TInteriorEditor::ClearUnusedSections() {
  if (record_.SectionCount != 2) return;
  std::uint8_t* c = record_.Block(2);
  std::fill(c, c + 11, std::uint8_t{0});
  c[UpperDrawers] = 0;
}

void TInteriorEditor::DividerRule() {
  if (State.SectionCount == 2) {
    record_.Parts[PartsItem::DividerA] = 1;
  } else if (State.SectionCount == 3) {
    const int s = State.SelectedSection;
    if (s == 1 || s == 2) record_.Parts[PartsItem::DividerA] = 1;
    if (s == 2 || s == 3) record_.Parts[PartsItem::DividerB] = 1;
  }
}

void TInteriorEditor::SelectDimension(int item) {
  State.CurrentDimension = item;
  State.DimensionItem = item;
  services_.SelectDimension(item);
}

void TInteriorEditor::Rebuild(TEditResult& out) {
  // Nothing is built from a result that does not fit: the command is put
  // back instead.
  if (fit_ && (fit_->Refused || RefusedForRoom(out))) return;
  ++out.Rebuilds;
  services_.RebuildCabinetModel();
}

std::string IInteriorServices::SizeText(double inches) const {
  return LengthText(inches, TUnitMode::Fractions, false);
}

namespace {

// What `opening` is, as a refusal and Undo name it after its section: "the
// opening left in its lower area", "the panel of each door in its lower area".
std::string NamedOpening(const TShortOpening& opening) {
  switch (opening.Kind) {
    case TOpeningKind::SectionWidth: return "its width";
    case TOpeningKind::PartitionArea: return "the height of its partition area";
    case TOpeningKind::LowerArea: return "the opening left in its lower area";
    case TOpeningKind::BankedDrawers: return "the height of each banked drawer";
    case TOpeningKind::CornerFace: return "the face of this 45 corner cabinet";
    case TOpeningKind::FaceFrameMembers: return "a rail or mullion of its face frame";
    case TOpeningKind::DoorPart: {
      static constexpr const char* kAreas[] = {"each door in its lower area", "each door over its pull outs",
                                               "each door in its partition area"};
      return "the " + opening.Part + " of " + kAreas[std::clamp(opening.Index, 0, 2)];
    }
    case TOpeningKind::DrawerPart:
      // The drawer families hold the lower drawers first (12), then the partition drawers.
      return "the " + opening.Part + " of drawer " + std::to_string(opening.Number) +
             (opening.Index >= 12 ? " in its partition area" : " in its lower area");
    case TOpeningKind::DrawerBelowArea: return "drawer " + std::to_string(opening.Number) + " in its lower area";
    case TOpeningKind::NotMade: return opening.Part;
  }
  return {};
}

bool ShowsZero(const std::string& text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return c >= '1' && c <= '9'; });
}

std::string Written(const TLengthWriter& lengthText, double inches) {
  std::string text = lengthText(inches);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// How large the opening comes out, after "would come out" or "comes out":
// "at -2 1/2", "below 0" (less below zero than the unit's step), and for a
// door's opening left under the least a door is made in, that least.
std::string ComesOut(const TShortOpening& opening, const TLengthWriter& lengthText) {
  if (opening.Kind == TOpeningKind::DrawerBelowArea) {
    // How far past the area's bottom it reaches, a length above 0.
    const std::string past = Written(lengthText, -opening.Size);
    return ShowsZero(past) ? "just below the bottom of the area" : past + " below the bottom of the area";
  }
  const std::string written = Written(lengthText, opening.Size);
  const bool zeroShown = ShowsZero(written);
  // "-0" and "0.00" alike say 0. Built by appending: GCC's optimiser warns
  // of overlapping copies (-Wrestrict) in some joins of literals and
  // strings where there are none.
  const std::string_view size = zeroShown ? std::string_view("0") : std::string_view(written);
  std::string said;
  if (opening.Least > 0 && opening.Size >= 0) {
    const std::string least = Written(lengthText, opening.Least);
    // A hair above 0, or as near the least as the unit writes it: the
    // unit's text alone would say 0, or the least itself.
    if ((zeroShown && opening.Size > 0) || size == least) {
      said = "under ";
    } else {
      said = "at ";
      said += size;
      said += ", less than ";
    }
    said += least;
    said += ", the least opening a door is made in";
    return said;
  }
  if (zeroShown && !(opening.Size >= 0)) return "below 0";
  said = "at ";
  said += size;
  return said;
}

// Under the last drawer slot stands a rail, which banked drawers do without.
constexpr const char* kRailUnderLastDrawer = ", with a rail under its last drawer";

}  // namespace

std::string NoRoomText(const TShortOpening& opening, const TLengthWriter& lengthText, TRefusedStep step) {
  const std::string head = std::string("There is no room for this in section ") +
                           char('A' + std::clamp(opening.Section, 0, 2)) + ": " + NamedOpening(opening);
  if (opening.Kind == TOpeningKind::CornerFace) return head + " has no opening. Nothing was changed.";
  if (opening.Kind == TOpeningKind::NotMade) return head + " could not be made. Nothing was changed.";
  if (opening.Kind == TOpeningKind::DrawerBelowArea)
    return head + " would reach " + ComesOut(opening, lengthText) + ". Nothing was changed.";
  // The rail under the last drawer is what banking leaves out: say so, and,
  // for a drawer added, how.
  std::string banked = opening.FitsBanked ? kRailUnderLastDrawer : "";
  if (opening.FitsBanked && step == TRefusedStep::AddsSlot)
    banked +=
        ". Banked drawers fill the lower area with no rail under the last: add the drawers that fit, press Bank "
        "once for each, then add the next drawer and bank it";
  return head + " would come out " + ComesOut(opening, lengthText) + banked + ". Nothing was changed.";
}

namespace {
// Each opening with no room, a line each, then the doors, drawers and rails
// not made, then what to change, for the first: what follows from it goes
// with it (a lower area short of room leaves its doors no opening).
std::string NoRoomLines(std::string text, const std::vector<TShortOpening>& openings,
                        const TLengthWriter& lengthText) {
  std::string unmade;
  const TShortOpening* first = nullptr;
  for (const TShortOpening& o : openings) {
    if (o.Kind == TOpeningKind::NotMade) {
      unmade += "\r" + o.Part;
      continue;
    }
    if (!first) first = &o;
    text += std::string("\rSection ") + char('A' + std::clamp(o.Section, 0, 2)) + ": " + NamedOpening(o);
    if (o.Kind == TOpeningKind::CornerFace)
      text += " has no opening.";
    else if (o.Kind == TOpeningKind::DrawerBelowArea)
      text += " reaches " + ComesOut(o, lengthText) + ".";
    else
      text += " comes out " + ComesOut(o, lengthText) + (o.FitsBanked ? kRailUnderLastDrawer : "") + ".";
  }
  if (!unmade.empty()) {
    if (first) text += "\r";
    text += "\rThese are not made: none of their parts is drawn, cut or listed:" + unmade;
  }
  text += "\r\r";
  if (first && first->Kind == TOpeningKind::CornerFace)
    return text + "Make the \"Cabinet Width\" larger or the \"Cabinet Depth\" smaller.";
  if (first && first->Kind == TOpeningKind::LowerArea) {
    text += std::string("Make the cabinet taller or the drawer openings of section ") +
            char('A' + std::clamp(first->Section, 0, 2)) + " smaller";
    if (first->FitsBanked) text += ", or bank its drawers: press Bank once for each";
    return text + ".";
  }
  return text + "Make the cabinet or its openings larger, or give it fewer doors or drawers.";
}
}  // namespace

std::string UndoneNoRoomText(const std::vector<TShortOpening>& openings, const TLengthWriter& lengthText) {
  if (openings.empty()) return {};
  return NoRoomLines(
      "Undo put back the interior of an earlier step. With the sizes typed since, it has no room for these:\r",
      openings, lengthText);
}

std::string OpenedNoRoomText(const std::string& name, const std::vector<TShortOpening>& openings,
                             const TLengthWriter& lengthText) {
  if (openings.empty()) return {};
  return NoRoomLines("The cabinet \"" + name + "\" has no room for these:\r", openings, lengthText);
}

std::optional<TShortOpening> NewlyShortOpening(const std::vector<TShortOpening>& before,
                                               const std::vector<TShortOpening>& now) {
  // The list holds only what has no room (an area that a layout fills
  // exactly leaves zero, which fits, and is not in it). What differs by no
  // more than arithmetic's error is no shorter.
  constexpr double kRounding = kLengthTolerance;
  for (const TShortOpening& o : now) {
    const auto was = std::find_if(before.begin(), before.end(), [&](const TShortOpening& b) {
      return b.Kind == o.Kind && b.Section == o.Section && b.Index == o.Index;
    });
    if (was == before.end() || o.Size < was->Size - kRounding || o.Number > was->Number) return o;
  }
  return std::nullopt;
}

bool TInteriorEditor::RefusedForRoom(TEditResult& out) {
  const std::optional<TShortOpening> worse = NewlyShortOpening(fit_->Short, services_.ShortOpenings(record_));
  if (!worse) return false;
  // Said as the command ends, once everything is put back.
  fit_->Said = NoRoomText(*worse, [this](double v) { return services_.SizeText(v); }, fit_->Step);
  fit_->Refused = true;
  out.NoRoom = true;
  return true;
}

void TInteriorEditor::PutBackRefused() {
  record_ = fit_->Record;
  State = fit_->State;
  State.ErrorFlag = 1;
  UndoStore = fit_->Undo;
  lastMullionCount_ = fit_->LastMullionCount;
}

void TInteriorEditor::EndGuard(TEditResult& out) {
  if (fit_ && fit_->Refused) {
    // Whatever the command did, up to its refusal and after it (the rest of
    // an outer run of a "No" answer), goes: the command ends with the
    // cabinet, the editor and the undo steps it found.
    const int shownDimension = State.DimensionItem;
    PutBackRefused();
    // The dimension shown before the command is shown again. Showing one
    // brings the dimension editor's rules into the record (a corner
    // cabinet's partition openings, the drawer depth), which a refusal must
    // not keep.
    if (State.DimensionItem != shownDimension) {
      services_.SelectDimension(State.DimensionItem);
      PutBackRefused();
    }
    Inform(fit_->Said, out);
    // A part of the command that was already built (the lower-area run of
    // a "No" answer) is built back.
    if (out.Rebuilds > 0) {
      ++out.Rebuilds;
      services_.RebuildCabinetModel();
    }
  }
  fit_.reset();
}

void TInteriorEditor::Inform(std::string_view text, TEditResult& out) {
  out.Messages.emplace_back(text);
  boxes_.ShowOkBox(out.Messages.back());
}

bool TInteriorEditor::Ask(std::string_view text, TEditResult& out) {
  out.Messages.emplace_back(text);
  return boxes_.ShowYesNoBox(out.Messages.back());
}

void TInteriorEditor::ResetForLoadedCabinet() {
  UndoStore.Clear();
  // Left up, they would offer steps of the cabinet that was there before.
  State.UndoButtonDown = true;
  State.ClearCabinetDown = true;
  State.SectionCount = std::clamp<int>(record_.SectionCount, 1, 3);
  // A section picked in the cabinet before may not exist in this one.
  State.SelectedSection = 1;
}

// ---------------------------------------------------------------- commands

TEditResult TInteriorEditor::Run(TInteriorCommand command) {
  const TCabinetRecord before = record_;
  TEditResult out;
  switch (command) {
    // Undo is never refused: it walks back, and says what the layout it
    // puts back has no room for.
    case TInteriorCommand::Undo:
    case TInteriorCommand::StartOver:
    case TInteriorCommand::ForceEmpty: break;
    default:
      fit_.emplace(TFitGuard{record_, State, UndoStore, lastMullionCount_, services_.ShortOpenings(record_)});
  }
  switch (command) {
    case TInteriorCommand::AddDrawer:
    case TInteriorCommand::AddFace:
    case TInteriorCommand::AddOpening:
    case TInteriorCommand::AddPullOut: fit_->Step = TRefusedStep::AddsSlot; break;
    default: break;
  }
  switch (command) {
    case TInteriorCommand::AddDrawer: AddSlot(Kind::Drawer, out); break;
    case TInteriorCommand::AddFace: AddSlot(Kind::Face, out); break;
    case TInteriorCommand::AddOpening: AddSlot(Kind::Opening, out); break;
    case TInteriorCommand::AddPullOut: AddPullOut(out); break;
    case TInteriorCommand::AddDoor: AddDoor(out); break;
    case TInteriorCommand::AddShelf: AddShelf(out); break;
    case TInteriorCommand::BankDrawers: BankDrawers(out); break;
    case TInteriorCommand::AddMullion: AddMullion(out); break;
    case TInteriorCommand::AddPartition: AddPartitionClick(out); break;
    case TInteriorCommand::PartitionUp: MovePartition(true, out); break;
    case TInteriorCommand::PartitionDown: MovePartition(false, out); break;
    case TInteriorCommand::CenterPartition: CenterPartition(out); break;
    case TInteriorCommand::SetSectionOpening: SetSectionOpening(out); break;
    case TInteriorCommand::SetPartitionDrawerWidth: SetPartitionDrawerWidth(out); break;
    case TInteriorCommand::Undo: Undo(out); break;
    case TInteriorCommand::StartOver: ResetLayout(true, true, out); break;
    case TInteriorCommand::ForceEmpty: ResetLayout(true, false, out); break;
  }
  EndGuard(out);
  out.RecordChanged = !SameCabinetValues(before, record_);
  out.ChecksChanged = std::memcmp(before.Parts, record_.Parts, kPartsCount) != 0;
  return out;
}

// Add Drawer, Add Drawer Face, Add Opening.
void TInteriorEditor::AddSlot(Kind kind, TEditResult& out) {
  const int k = static_cast<int>(kind);
  State.ErrorFlag = 0;
  PushUndo();
  const TSavedInterior before = SaveInterior(record_);
  // A refusal puts back whatever the command had already changed.
  auto refuse = [&](const char* text, bool countLimit) {
    RestoreInterior(record_, before);
    Inform(text, out);
    if (countLimit) State.ErrorFlag = 1;
  };
  const int s = SectionIndex();
  std::uint8_t* b = Block();
  bool rebuild = true;
  if (!State.AddPartitionDown) {
    if (b[PullOuts] > 0) {
      refuse(kAfterPullOutsText[k], false);
      rebuild = kind == Kind::Opening;
    } else if (b[LowerDrawers] + 1 >= 5) {
      refuse(kLowerMaxText[k], true);
      rebuild = kind == Kind::Opening;
    } else {
      const int n = b[LowerDrawers] + 1;
      b[LowerDrawers] = static_cast<std::uint8_t>(n);
      if (kind == Kind::Opening) ++b[LowerOpenings];
      SelectDimension(OpeningDimension(s, n));
      if (kind != Kind::Drawer) record_.Parts[LowerBoxItem(s, n)] = 0;
      if (kind == Kind::Opening) {
        record_.Parts[LowerFaceItem(s, n)] = 0;
        record_.Parts[DrawerPartitionItem(s)] = 1;
      }
      if (b[BankedDrawers] > b[LowerDrawers]) {
        b[BankedDrawers] = b[LowerDrawers];
        if (kind == Kind::Opening) State.ErrorFlag = 1;
      }
    }
  } else {
    bool add = true;
    const char* maxText = kUpperMaxText[k];
    if (kind != Kind::Opening && (b[UpperShelves] > 0 || b[UpperDoors] > 0)) {
      if (Ask(kReplaceWithDrawerQuestion[k], out)) {
        b[UpperShelves] = 0;
        b[UpperDoors] = 0;
        if (kind == Kind::Drawer) maxText = kUpperMaxAfterReplaceDrawerText;
      } else {
        add = false;
        if (kind == Kind::Drawer) {
          State.AddPartitionDown = false;
          AddSlot(Kind::Drawer, out);
        }
      }
    }
    if (add) {
      if (b[UpperDrawers] + 1 < 4) {
        const int n = b[UpperDrawers] + 1;
        b[UpperDrawers] = static_cast<std::uint8_t>(n);
        if (kind == Kind::Opening) ++b[UpperOpenings];
        if (kind != Kind::Drawer) record_.Parts[UpperBoxItem(s, n)] = 0;
        if (kind == Kind::Opening) record_.Parts[UpperFaceItem(s, n)] = 0;
      } else {
        refuse(maxText, true);
      }
    }
  }
  DropUnchangedUndo();
  if (rebuild) Rebuild(out);
}

void TInteriorEditor::AddPullOut(TEditResult& out) {
  State.AddPartitionDown = false;  // pull-outs live in the lower area only
  State.ErrorFlag = 0;
  const int s = SectionIndex();
  std::uint8_t* b = Block();
  if (b[LowerDrawers] >= 4 && b[PullOutDoors] == 0 && b[PullOuts] > 0) {
    // A full lower area with pull-outs: the press puts a door over them. The
    // door command takes the snapshot itself.
    AddDoor(out);
    Rebuild(out);
    return;
  }
  PushUndo();
  if (b[LowerDrawers] + 1 < 5) {
    const int n = b[LowerDrawers] + 1;
    SelectDimension(OpeningDimension(s, n));
    b[LowerDrawers] = static_cast<std::uint8_t>(n);
    ++b[PullOuts];
    record_.Parts[LowerFaceItem(s, n)] = 0;
  } else {
    // Also without pull-outs: then there is nothing to put a door over, and
    // a fifth slot is simply one too many.
    Inform(kPullOutMaxText, out);
    State.ErrorFlag = 1;
  }
  DropUnchangedUndo();
  Rebuild(out);
}

void TInteriorEditor::AddDoor(TEditResult& out) {
  State.ErrorFlag = 0;
  PushUndo();
  const TSavedInterior before = SaveInterior(record_);
  auto refuse = [&](const std::string& text, bool countLimit) {
    RestoreInterior(record_, before);
    Inform(text, out);
    if (countLimit) State.ErrorFlag = 1;
  };
  std::uint8_t* b = Block();
  bool overPullOuts;
  if ((b[PullOuts] > 0 && b[PullOutDoors] > 1) || (b[PullOuts] == 0 && b[PullOutDoors] == 0))
    overPullOuts = false;
  else if (b[PullOutDoors] > 0)
    overPullOuts = Ask(kSecondPullOutDoorQuestion, out);
  else
    overPullOuts = true;
  const bool mullionDoor = record_.Parts[PartsItem::MullionDoor] != 0;
  bool rebuild = true;
  if (overPullOuts) {
    if (b[PullOutDoors] + 1 < 3) {
      ++b[PullOutDoors];
      State.AddPullOutDown = false;
    } else {
      refuse(kPullOutDoorMaxText, true);
    }
  } else if (!State.AddPartitionDown) {
    const int limit = mullionDoor ? 5 : 3;
    if (b[BankedDrawers] > 0) {
      refuse(kDoorWhileBankedText, false);
      rebuild = false;
    } else if (b[LowerDoors] + 1 < limit) {
      ++b[LowerDoors];
    } else {
      refuse(limit == 5 ? kLowerDoorMaxText : kLowerDoorNoMullionText, true);
      rebuild = false;
    }
  } else {
    const int limit = mullionDoor ? 6 : 3;
    if (b[UpperDrawers] == 0) {
      if (b[UpperDoors] + 1 < limit)
        ++b[UpperDoors];
      else
        refuse("A maximum of " + std::to_string(limit - 1) + " doors can be in each partition area of the section.",
               true);
    } else if (Ask(kReplaceDrawerWithDoorQuestion, out)) {
      b[UpperDrawers] = 0;
      if (b[UpperDoors] + 1 < limit)
        ++b[UpperDoors];
      else
        refuse(limit == 6 ? kUpperDoorMaxText : kUpperDoorNoMullionText, true);
    } else {
      State.AddPartitionDown = false;
      AddDoor(out);
    }
  }
  DropUnchangedUndo();
  if (rebuild) Rebuild(out);
}

void TInteriorEditor::AddShelf(TEditResult& out) {
  State.ErrorFlag = 0;
  PushUndo();
  std::uint8_t* b = Block();
  bool rebuild = true;
  if (!State.AddPartitionDown) {
    if (b[BankedDrawers] > 0) {
      Inform(kShelfWhileBankedText, out);
      rebuild = false;
    } else if (b[LowerShelves] >= 4) {
      Inform(kLowerShelfMaxText, out);
      State.ErrorFlag = 1;
      rebuild = false;
    } else {
      DividerRule();
      const auto& f = State.SectionFlags;
      if (Corner45() && f[4] == 0 && f[5] == 0 && f[6] == 0 && f[7] == 0) {
        const std::uint8_t shelves = static_cast<std::uint8_t>(b[LowerShelves] + 1);
        for (auto& blk : record_.Sections) blk[LowerShelves] = shelves;
      } else {
        ++b[LowerShelves];
      }
    }
  } else if (b[UpperShelves] >= 4) {
    Inform(kUpperShelfMaxText, out);
    State.ErrorFlag = 1;
    rebuild = false;
  } else if (b[UpperDrawers] == 0) {
    DividerRule();
    ++b[UpperShelves];
  } else if (Ask(kReplaceDrawerWithShelfQuestion, out)) {
    b[UpperDrawers] = 0;
    DividerRule();
    ++b[UpperShelves];
  } else {
    State.AddPartitionDown = false;
    AddShelf(out);
  }
  DropUnchangedUndo();
  if (rebuild) Rebuild(out);
}

void TInteriorEditor::BankDrawers(TEditResult& out) {
  State.AddPartitionDown = false;
  State.ErrorFlag = 0;
  PushUndo();
  std::uint8_t* b = Block();
  const int banked = b[BankedDrawers] + 1;
  // A press that cannot bank another slot leaves the section as it is.
  const char* refusal = nullptr;
  if (b[LowerDrawers] == 0)
    refusal = kBankNoDrawersText;
  else if (b[PullOuts] > 0 && banked > b[PullOuts])
    refusal = kBankAllPullOutsText;
  else if (b[PullOuts] == 0 && banked > b[LowerDrawers])
    refusal = kBankAllDrawersText;
  if (refusal) {
    Inform(refusal, out);
    State.ErrorFlag = 1;
  } else {
    b[BankedDrawers] = static_cast<std::uint8_t>(banked);
    b[LowerShelves] = 0;
    b[LowerDoors] = 0;
  }
  DropUnchangedUndo();
  Rebuild(out);
}

void TInteriorEditor::AddMullion(TEditResult& out) {
  State.AddPartitionDown = false;
  State.ErrorFlag = 0;
  if (record_.SectionCount >= 3) {
    out.ShowMullionDoorItem = true;
    Inform(kMullionMaxText, out);
    State.ErrorFlag = 1;
    return;
  }
  PushUndo();
  State.SectionCount = std::max<int>(record_.SectionCount, 1) + 1;
  if (State.SelectedSection > State.SectionCount) State.SelectedSection = 1;
  record_.SectionCount = static_cast<std::uint8_t>(State.SectionCount);
  const int count = State.SectionCount;
  if (Corner45() && record_.Block(0)[Partition] == 1) record_.Block(count - 1)[Partition] = 1;
  auto any = [&](int byte) {
    for (int i = 0; i < count; ++i)
      if (record_.Block(i)[byte] == 1) return true;
    return false;
  };
  // Both looked at before either is spread, so a partition moved down wins.
  const bool anyUp = any(PartitionUp), anyDown = any(PartitionDown);
  if (anyUp)
    for (int i = 0; i < count; ++i) record_.Block(i)[PartitionUp] = 1, record_.Block(i)[PartitionDown] = 0;
  if (anyDown)
    for (int i = 0; i < count; ++i) record_.Block(i)[PartitionDown] = 1, record_.Block(i)[PartitionUp] = 0;
  if (count != lastMullionCount_) {
    for (auto& blk : record_.Sections) blk[WidthFixed] = 0;
    ClearUnusedSections();
  }
  lastMullionCount_ = count;
  DropUnchangedUndo();
  SelectDimension(13);
  Rebuild(out);
}

void TInteriorEditor::AddPartitionClick(TEditResult& out) {
  // The toggle button changes state before its handler runs.
  State.AddPartitionDown = !State.AddPartitionDown;
  State.ErrorFlag = 0;
  PushUndo();
  if (State.AddPartitionDown) {
    Block()[Partition] = 1;
    if (Corner45())
      for (int i = 0; i < record_.SectionCount && i < 3; ++i) record_.Block(i)[Partition] = 1;
    DividerRule();
    SelectDimension(35);
  }
  DropUnchangedUndo();
  Rebuild(out);
}

void TInteriorEditor::MovePartition(bool up, TEditResult& out) {
  PushUndo();
  auto set = [&](std::uint8_t* blk) {
    blk[PartitionUp] = up ? 1 : 0;
    blk[PartitionDown] = up ? 0 : 1;
  };
  set(Block());
  if (Corner45())
    for (int i = 0; i < record_.SectionCount && i < 3; ++i) set(record_.Block(i));
  SelectDimension(32 + SectionIndex());
  DropUnchangedUndo();
  Rebuild(out);
}

void TInteriorEditor::CenterPartition(TEditResult& out) {
  PushUndo();
  if (Corner45()) {
    for (auto& blk : record_.Sections) blk[PartitionUp] = blk[PartitionDown] = 0;
  } else {
    Block()[PartitionUp] = Block()[PartitionDown] = 0;
  }
  DropUnchangedUndo();
  Rebuild(out);
}

void TInteriorEditor::SetSectionOpening(TEditResult& out) {
  if (State.DimensionItem >= 65 && State.DimensionItem <= 67) {
    if (services_.FixSectionOpening()) Rebuild(out);
    // A refused width leaves the dimension the person chose: showing the
    // section's own would bring the dimension rules into the cabinet again.
    if (!(fit_ && fit_->Refused)) SelectDimension(65 + SectionIndex());
  } else {
    Inform(kSelectSectionText, out);
  }
}

void TInteriorEditor::SetPartitionDrawerWidth(TEditResult& out) {
  if (State.DimensionItem >= 70 && State.DimensionItem <= 78) {
    if (services_.FixPartitionDrawerWidth((State.DimensionItem - 70) % 3 + 1)) Rebuild(out);
  } else {
    Inform(kSelectPartitionDrawerText, out);
  }
}

void TInteriorEditor::Undo(TEditResult& out) {
  const std::optional<TUndoSnapshot> snap = UndoStore.Pop();
  if (!snap) {
    State.UndoButtonDown = true;
    return;
  }
  const std::vector<TShortOpening> shortBefore = services_.ShortOpenings(record_);
  SetLayoutBytes(record_, snap->Layout);
  std::memcpy(record_.Parts, snap->Parts.data(), kPartsItemCount);
  // The interior of a square cabinet goes back into a square cabinet. The
  // items the corner took come back unless the person has ticked them since.
  const bool toSquare = snap->SquareBefore && Corner45();
  if (toSquare) {
    record_.Milling[MillingItem::Corner45] = snap->Milling[MillingItem::Corner45];
    for (int i : kCorner45ClearGroup)
      if (record_.Milling[i] == 0) record_.Milling[i] = snap->Milling[std::size_t(i)];
    record_.dims[Dim::OpeningPartitionB] = snap->OpeningPartitionB;
    record_.dims[Dim::OpeningPartitionC] = snap->OpeningPartitionC;
  }
  State.SelectedSection = std::clamp(snap->Section, 1, 3);
  State.AddPartitionDown = snap->PartitionDown != 0 && Block()[Partition] != 0;
  SelectDimension(std::clamp(snap->Dimension, 0, kNamedDimensionCount - 1));
  if (record_.SectionCount != State.SectionCount) {
    State.SectionCount = record_.SectionCount;
    State.SelectedSection = 1;
  }
  if (!State.UndoButtonDown && UndoStore.Empty()) {
    State.UndoButtonDown = true;
    State.ClearCabinetDown = true;
    State.SelectedSection = 1;
    SelectDimension(1);
  }
  State.AddPullOutDown = false;
  if (toSquare) {
    State.LoadedCorner45 = 0;
    if (CarcassTextures) CarcassTextures();
    out.View = kSquareView;
  }
  Rebuild(out);
  // The step was taken before sizes typed since, which may leave its layout
  // no room: the person is told what has none, and what to change, as the
  // lists of a cabinet file holding such a layout name what they leave out.
  std::vector<TShortOpening> newlyShort;
  for (const TShortOpening& o : services_.ShortOpenings(record_))
    if (NewlyShortOpening(shortBefore, {o})) newlyShort.push_back(o);
  if (!newlyShort.empty())
    Inform(UndoneNoRoomText(newlyShort, [this](double v) { return services_.SizeText(v); }), out);
}

void TInteriorEditor::ResetLayout(bool askFirst, bool startOver, TEditResult& out) {
  if (startOver && UndoStore.Empty()) {
    State.ClearCabinetDown = true;
    return;
  }
  if (askFirst && !Ask(startOver ? kStartOverQuestion : kForceEmptyQuestion, out)) return;
  State.AddPartitionDown = false;
  UndoStore.Clear();
  State.UndoButtonDown = true;
  State.ClearCabinetDown = true;
  State.SelectedSection = 1;
  State.SectionCount = 1;
  ClearLayoutBytes(record_);
  Rebuild(out);
  if (startOver) SelectDimension(1);
}

TEditResult TInteriorEditor::NumberPanelsChange(int itemIndex) {
  const TCabinetRecord before = record_;
  TEditResult out;
  // More panels divide the door into smaller ones: a division that leaves
  // a panel or mid member of no size is refused as any other edit.
  fit_.emplace(TFitGuard{record_, State, UndoStore, lastMullionCount_, services_.ShortOpenings(record_)});
  const int index = std::clamp(itemIndex, 0, 3);
  record_.NumberPanels = index + 1;
  Rebuild(out);
  if (!out.NoRoom) out.StatusText = kPanelItems[index];
  EndGuard(out);
  out.RecordChanged = !SameCabinetValues(before, record_);
  return out;
}

void CloseDrawers(IDrawerAnimation& view) {
  view.SetDrawerSliderX(0.0f);
  view.SetDrawerOpenDown(false);
  view.SetOpenDrawerChecked(false);
  const float x = view.DoorX("Door1A");
  for (const char* door : {"Door5A", "Door6A", "Door5B", "Door6B", "Door5C", "Door6C"}) view.SetDoorX(door, x);
}

}  // namespace trevona
