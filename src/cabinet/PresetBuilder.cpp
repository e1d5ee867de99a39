/*
 * Parses the embedded preset script text into step lists once, then plays a chosen preset on a
 * cabinet session, one step per timer tick. Start loads the face-frame template, clears it and
 * snapshots the record, state and undo store. Each BuilderTimer call places and relabels the
 * dialog, runs RunStep and restores the dialog. RunStep looks up the step by number and runs its
 * actions through the session, editor and IPresetWindow. It then either rolls back to the snapshot
 * when a step had no room, or advances the count and may show the step's message. Every live
 * builder is listed so that StopPresetsOn can halt those on a session.
 */
#include "cabinet/PresetBuilder.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

#include "cabinet/CabinetSession.h"
#include "dialogs/XiDialog.h"
#include "platform/Files.h"

namespace trevona {

namespace {

constexpr const char* kScriptText =
#include "cabinet/PresetScripts.inc"
    ;

// What a preset line's parts are trimmed of: spaces and a carriage return
// left by a CRLF line end; tabs stay.
constexpr std::string_view kBlanks = " \r";

// Cuts s at every occurrence of by and trims each piece of kBlanks. The result always holds at
// least one part: an empty input gives one empty part, and two separators in a row give an empty
// part between them. Example: "dim 3  5" split by " " gives "dim", "3", "", "5", four parts, which
// ParseAction's need(3) rejects.
std::vector<std::string_view> Split(std::string_view s, std::string_view by) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto at = s.find(by);
    parts.push_back(Trim(s.substr(0, at), kBlanks));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + by.size());
  }
}

// Every script error ends here, with the whole offending line quoted in a std::logic_error;
// nothing in this file catches it, so a bad script fails the PresetScripts call that parses it.
[[noreturn]] void Bad(std::string_view line) {
  throw std::logic_error("preset script: cannot read \"" + std::string(line) + "\"");
}

int Int(std::string_view s, std::string_view line) {
  const std::optional<int> v = ParseWhole(s, kExactNumber);
  if (!v) Bad(line);
  return *v;
}

TPresetAction ParseAction(std::string_view text, std::string_view line) {
  using Op = TPresetAction::Op;
  // w[0] always exists because Split returns at least one part, so an empty action gives an empty
  // verb and falls through to Bad.
  const std::vector<std::string_view> w = Split(text, " ");
  const std::string_view verb = w[0];
  // Each verb takes a fixed word count, the verb included; extra or missing words throw instead of
  // being ignored.
  auto need = [&](std::size_t n) {
    if (w.size() != n) Bad(line);
  };
  if (verb == "dim") {
    need(3);
    // Values are read as whole numbers and only then widened to double, so a script cannot give a
    // fraction: "dim 1 24" yields Item 1, Value 24.0.
    return {Op::SetDim, "", Int(w[1], line), static_cast<double>(Int(w[2], line))};
  }
  // The comma operator runs need(1) first, so any word after the verb throws before the action is
  // built.
  if (verb == "rebuild") return need(1), TPresetAction{Op::Rebuild, ""};
  if (verb == "highlight") return need(1), TPresetAction{Op::Highlight, ""};
  if (verb == "down" || verb == "up" || verb == "click" || verb == "page" || verb == "run") {
    need(2);
    const Op op = verb == "down"    ? Op::Down
                  : verb == "up"    ? Op::Up
                  : verb == "click" ? Op::Click
                  : verb == "page"  ? Op::ShowPage
                                    : Op::RunChecks;
    return {op, std::string(w[1])};
  }
  if (verb == "select") return need(3), TPresetAction{Op::Select, std::string(w[1]), Int(w[2], line)};
  if (verb == "check") {
    need(4);
    return {Op::Check, std::string(w[1]), Int(w[2], line), static_cast<double>(Int(w[3], line))};
  }
  if (verb == "section") return need(2), TPresetAction{Op::Section, "", Int(w[1], line)};
  if (verb == "dimension") return need(2), TPresetAction{Op::Dimension, "", Int(w[1], line)};
  Bad(line);
}

// Reads kScriptText line by line. A "preset Action|Caption|FinalCount" line opens a new script.
// Each other non-blank line is a step of the latest script, written as "N: action; action |
// message".
std::vector<TPresetScript> ParseScripts() {
  std::vector<TPresetScript> scripts;
  std::istringstream in{std::string(kScriptText)};
  std::string raw;
  while (std::getline(in, raw)) {
    const std::string_view line = Trim(raw, kBlanks);
    if (line.empty()) continue;
    if (line.starts_with("preset ")) {
      const auto f = Split(line.substr(7), "|");
      if (f.size() != 3) Bad(line);
      scripts.push_back({std::string(f[0]), std::string(f[1]), Int(f[2], line), {}});
      continue;
    }
    // A step line before any preset line has no script to join, so it throws.
    if (scripts.empty()) Bad(line);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) Bad(line);
    TPresetStep step;
    step.Number = Int(line.substr(0, colon), line);
    std::string_view rest = line.substr(colon + 1);
    // Only " | " with its spaces starts the message, so a bare "|" inside the actions stays with
    // them; the message is whatever follows it, trimmed.
    if (const auto bar = rest.find(" | "); bar != std::string_view::npos) {
      step.Message = std::string(Trim(rest.substr(bar + 3), kBlanks));
      rest = rest.substr(0, bar);
    }
    // Actions are separated by "; ". A line with nothing after the colon still yields one empty
    // action, which ParseAction rejects.
    for (std::string_view a : Split(Trim(rest, kBlanks), "; ")) step.Actions.push_back(ParseAction(a, line));
    scripts.back().Steps.push_back(std::move(step));
  }
  return scripts;
}

// Maps the button names that "click" uses to editor commands; the map is built on first use and
// never changed.
const std::map<std::string_view, TInteriorCommand>& ButtonCommands() {
  static const std::map<std::string_view, TInteriorCommand> map{
      {"AddDrawer", TInteriorCommand::AddDrawer},
      {"AddFace", TInteriorCommand::AddFace},
      {"AddOpening", TInteriorCommand::AddOpening},
      {"AddPullOut", TInteriorCommand::AddPullOut},
      {"AddDoor", TInteriorCommand::AddDoor},
      {"AddShelves", TInteriorCommand::AddShelf},
      {"BankDrawers", TInteriorCommand::BankDrawers},
      {"AddMullion", TInteriorCommand::AddMullion},
      {"AddPartition", TInteriorCommand::AddPartition},
      {"PartitionUp", TInteriorCommand::PartitionUp},
      {"PartitionDown", TInteriorCommand::PartitionDown},
      {"ClearPartitionOffset", TInteriorCommand::CenterPartition},
      {"AddSpace", TInteriorCommand::SetSectionOpening},
      {"AddDrawerSpace", TInteriorCommand::SetPartitionDrawerWidth},
  };
  return map;
}

}  // namespace

// Copies message, replacing each {...} mark. "{unit}" becomes " mm" in Millimetres mode and
// nothing otherwise. Any other mark is a length in inches, optionally followed by one word: "{32
// inches}" becomes LengthText(32) with its trailing spaces dropped, then " mm" in metric or "
// inches" otherwise. A number that ParseNumber refuses throws through Bad.
std::string PresetMessage(std::string_view message, const TFraction& units) {
  const TUnitMode mode = units.UnitMode();
  const bool metric = mode == TUnitMode::Millimetres;
  std::string out;
  for (;;) {
    const auto open = message.find('{');
    // Searching from open means a "}" before the first "{" is never taken as a close; when open is
    // npos, this search also returns npos.
    const auto close = message.find('}', open);
    // An unmatched "{" ends replacement, and it and the rest of the text are appended unchanged by
    // the line after the loop.
    if (open == std::string_view::npos || close == std::string_view::npos) break;
    out += message.substr(0, open);
    const std::string_view mark = message.substr(open + 1, close - open - 1);
    message.remove_prefix(close + 1);
    if (mark == "unit") {
      if (metric) out += " mm";
      continue;
    }
    const auto blank = mark.find(' ');
    const std::optional<double> inches = ParseNumber(mark.substr(0, blank));
    if (!inches) Bad(mark);
    std::string text = units.LengthText(*inches);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out += text;
    if (blank != std::string_view::npos) {
      out += ' ';
      out += metric ? std::string_view("mm") : mark.substr(blank + 1);
    }
  }
  out += message;
  return out;
}

// A linear search by step number, not by position; it returns the first match, or nullptr when no
// step has that number.
const TPresetStep* TPresetScript::Find(int number) const {
  for (const TPresetStep& s : Steps)
    if (s.Number == number) return &s;
  return nullptr;
}

// Parsed on the first call and kept from then on. RunStep indexes this vector with a preset number
// clamped to 0..kPresetCount-1, so the script text must hold at least kPresetCount presets.
const std::vector<TPresetScript>& PresetScripts() {
  static const std::vector<TPresetScript> scripts = ParseScripts();
  return scripts;
}

namespace {
std::vector<TPresetBuilder*>& Builders() {
  static std::vector<TPresetBuilder*> builders;
  return builders;
}
}  // namespace

TPresetBuilder::TPresetBuilder(TCabinetSession& session, TXiDialog& dialog, IPresetWindow& window)
    : Session_(session), Dialog_(dialog), Window_(window) {
  // The constructor registers the builder and the destructor erases it, so Builders() lists only
  // live builders.
  Builders().push_back(this);
}

TPresetBuilder::~TPresetBuilder() { std::erase(Builders(), this); }

// Matches by session address through RunsOn; builders on other sessions keep running.
void StopPresetsOn(const TCabinetSession& session) {
  for (TPresetBuilder* b : Builders())
    if (b->RunsOn(session)) b->Stop();
}

// Clearing Finished means no closing box follows. Pending marks are dropped so a later run does
// not store them. A builder that is already stopped sends no BuilderChanged.
void TPresetBuilder::Stop() {
  Finished = false;
  PendingChecks_.clear();
  if (BuilderEnabled) SetEnabled(false);
}

void TPresetBuilder::SetEnabled(bool on) {
  BuilderEnabled = on;
  Window_.BuilderChanged();
}

void TPresetBuilder::Start(int preset) {
  // An out-of-range preset is ignored before anything in the session changes.
  if (preset < 0 || preset >= kPresetCount) return;
  // A preset starts from a fresh template: the person's unsaved work in the
  // editor is asked about first, another preset's cabinet is not.
  if (!Session_.HoldsPresetBuild() && !Session_.MayReplaceCabinet()) return;
  Session_.LoadFaceFrameTemplate();
  // The scripts press their buttons into an empty opening: the template's
  // own drawer and door would stay beside what they add. Clearing also puts
  // the partition button up, which a run that was quit may have left down.
  Session_.ClearLayout();
  Session_.State().SelectedSection = 1;
  Window_.RecordChanged();
  Window_.HighlightSelectedSection();
  Session_.MarkPresetBuilt();
  // The snapshot is taken after the layout is cleared, so PutBackForRoom returns to this empty
  // template, not to what the session held before Start.
  Started_ = {Session_.Cabinet(), Session_.State(), Session_.Interior.UndoStore};
  StepCount = 0;
  PresetNumber = preset;
  Finished = false;
  PendingChecks_.clear();
  SetEnabled(true);
}

void TPresetBuilder::BuilderTimer(int windowLeft, int windowTop) {
  if (Stepping_) return;  // a tick queued before the step held the timer
  if (!BuilderEnabled) return;  // a tick queued before the run stopped
  Stepping_ = true;
  Window_.BuilderChanged();
  Window_.ShowInteriorPage();
  Dialog_.DialogCenter = false;
  // Step boxes open at a fixed offset from the window's corner: a window at (100, 60) puts them at
  // (150, 200).
  Dialog_.DialogLeft = windowLeft + 50;
  Dialog_.DialogTop = windowTop + 140;
  // The builder's buttons hold for its own tick only: a later question of
  // the program ("save the changes?") must not offer "Quit" for No.
  const std::string yes = Dialog_.ButtonYes, no = Dialog_.ButtonNo;
  Dialog_.ButtonYes = "Continue";
  Dialog_.ButtonNo = "Quit";
  RunStep();
  Session_.MarkPresetBuilt();
  // Only the step's own boxes open beside the cabinet; the closing box and
  // every later box of the program (also after a Quit) are centred again.
  Dialog_.DialogCenter = true;
  // Finished is reset before the box is shown, so the closing message appears once per run.
  if (Finished) {
    Finished = false;
    Dialog_.ShowOkBox(kBuilderFinishedText);
  }
  Dialog_.ButtonYes = yes;
  Dialog_.ButtonNo = no;
  Stepping_ = false;
  Window_.BuilderChanged();
}

void TPresetBuilder::RunStep() {
  // The clamp keeps the index inside the vector even if the public PresetNumber holds a value out
  // of range.
  const TPresetScript& script = PresetScripts()[std::clamp(PresetNumber, 0, kPresetCount - 1)];
  const TPresetStep* step = script.Find(StepCount);
  // The session's refusal count is taken before the actions, so PutBackForRoom can see any refusal
  // this step caused.
  const int refusals = Session_.RoomRefusals;
  StepNoRoom_ = false;
  if (step)
    for (const TPresetAction& a : step->Actions) RunAction(a);
  // A put-back ends the step here: the count does not move and the step's message is not shown.
  if (PutBackForRoom(refusals)) return;
  // A step number with no step still advances the count, so a gap in the script acts as a step
  // with no actions.
  ++StepCount;
  // This is an equality test. With FinalCount 12, the tick that runs step 11 raises the count to
  // 12, disables the timer and sets Finished.
  if (StepCount == script.FinalCount) {
    SetEnabled(false);
    Finished = true;
  }
  if (step && !step->Message.empty() && BuilderMessage) {
    // The step's instruction; the count already points at the next step.
    const bool wasEnabled = BuilderEnabled;
    // The timer is off while the box is open. Continue restores the previous state, which is false
    // after the last step, so a finished run stays stopped.
    SetEnabled(false);
    if (Dialog_.ShowYesNoBox(PresetMessage(step->Message, Session_.Units()))) {
      SetEnabled(wasEnabled);
    } else {
      Finished = false;  // Quit: the cabinet stays as far as it is built
    }
  }
}

void TPresetBuilder::ApplyEdit(const TEditResult& result) {
  // NoRoom accumulates over all the edits of one step, since RunStep clears StepNoRoom_ before the
  // actions.
  StepNoRoom_ |= result.NoRoom;
  Window_.EditDone(result);
}

bool TPresetBuilder::PutBackForRoom(int refusalsBefore) {
  const bool refused = StepNoRoom_ || Session_.RoomRefusals != refusalsBefore;
  // A size the script sets itself is not checked as it is set: the cabinet
  // it leaves is.
  const std::vector<TShortOpening> now = Session_.ShortOpenings(Session_.Cabinet());
  if (!refused && now.empty()) return false;
  // When no command was refused but the finished step still leaves a short opening, the first such
  // opening is described before the general stop message.
  if (!refused)
    Dialog_.ShowOkBox(
        NoRoomText(now.front(), [this](double v) { return Session_.SizeText(v); }, TRefusedStep::Other));
  SetEnabled(false);
  Finished = false;
  PendingChecks_.clear();
  // The undo store is restored along with the record and state, so the undo history also returns
  // to the one the run started with.
  Session_.PutBackPresetStart(Started_.Record, Started_.State, Started_.Undo);
  Session_.RebuildCabinetModel();
  Window_.RecordChanged();
  Window_.HighlightSelectedSection();
  Dialog_.ShowOkBox(kPresetNoRoomText);
  return true;
}

void TPresetBuilder::RunAction(const TPresetAction& a) {
  using Op = TPresetAction::Op;
  TInteriorEditor& editor = Session_.Interior;
  TEditorState& state = Session_.State();
  // A null WoodBuild leaves the editor's own value as it is.
  if (WoodBuild) editor.WoodBuild = WoodBuild;
  switch (a.Kind) {
    case Op::SetDim:
      Session_.SetDimensionValue(a.Item, a.Value);
      break;
    case Op::Rebuild:
      Session_.RebuildCabinetModel();
      Window_.RecordChanged();
      break;
    case Op::Down:
    case Op::Up:
      Window_.SetButtonDown(a.Name, a.Kind == Op::Down);
      if (a.Name == "AddPartition") state.AddPartitionDown = a.Kind == Op::Down;
      break;
    case Op::Click: {
      if (a.Name == "DrawerOpen") {
        Window_.DrawerOpenClick();
        break;
      }
      const auto it = ButtonCommands().find(a.Name);
      // A click name with no command, other than DrawerOpen, is skipped without a report.
      if (it == ButtonCommands().end()) break;
      // The handler reads the partition button as the step set it; the
      // editor's command flips it first, as a mouse click on it does.
      if (it->second == TInteriorCommand::AddPartition) state.AddPartitionDown = !state.AddPartitionDown;
      ApplyEdit(editor.Run(it->second));
      break;
    }
    case Op::ShowPage: Window_.ShowSettingsPage(a.Name); break;
    case Op::Select:
      (a.Name == "Parts" ? PartsSelected_ : MillingSelected_) = a.Item;
      Window_.SelectListItem(a.Name, a.Item);
      break;
    case Op::Check:
      // The mark is shown now but stored only at the next RunChecks of the same list.
      PendingChecks_.push_back({a.Name == "Parts", {a.Item, a.Value != 0.0}});
      Window_.SetListItemChecked(a.Name, a.Item, a.Value != 0.0);
      break;
    case Op::RunChecks: {
      const bool parts = a.Name == "Parts";
      const int selected = parts ? PartsSelected_ : MillingSelected_;
      bool checked = (parts ? Session_.Cabinet().Parts[selected] : Session_.Cabinet().Milling[selected]) != 0;
      // The other marks the step set are in the list and are stored with it;
      // the selected one is the click, and a refusal puts it back.
      for (const auto& [list, mark] : PendingChecks_) {
        if (list != parts) continue;
        // For "select Parts 12; check Parts 12 1; check Parts 13 1; run Parts", checked becomes
        // true from the pending mark on 12, item 13 is stored directly, and PartsClickCheck(12,
        // true) runs.
        if (mark.first == selected) {
          checked = mark.second;
        } else if (parts && mark.first < kPartsItemCount) {
          Session_.SetPartsMark(mark.first, mark.second);
        } else if (!parts && mark.first < kMillingItemCount) {
          Session_.SetMillingMark(mark.first, mark.second);
        }
      }
      // Only this list's pending marks are cleared; marks on the other list wait for that list's
      // own RunChecks.
      std::erase_if(PendingChecks_, [parts](const auto& p) { return p.first == parts; });
      ApplyEdit(parts ? editor.PartsClickCheck(selected, checked) : editor.MillingClickCheck(selected, checked));
      break;
    }
    // A section number outside 1..3 is pulled to the nearest end: 0 selects 1 and 5 selects 3.
    case Op::Section: state.SelectedSection = std::clamp(a.Item, 1, 3); break;
    case Op::Highlight: Window_.HighlightSelectedSection(); break;
    case Op::Dimension:
      state.CurrentDimension = a.Item;
      Session_.SelectDimension();
      Window_.RecordChanged();
      break;
  }
}

// Both speed commands toggle, so the two flags stay opposite after either call. Choosing Slow
// while already slow switches to fast, at 750 ms.
void TPresetBuilder::SpeedSlowExecute() {
  if (SpeedSlow) {
    SpeedSlow = false;
    SpeedFast = true;
    BuilderInterval = kBuilderFastInterval;
  } else {
    SpeedSlow = true;
    SpeedFast = false;
    BuilderInterval = kBuilderSlowInterval;
  }
  Window_.BuilderChanged();
}

// Mirrors SpeedSlowExecute: choosing Fast while already fast switches to slow, at 1750 ms.
void TPresetBuilder::SpeedFastExecute() {
  if (SpeedFast) {
    SpeedFast = false;
    SpeedSlow = true;
    BuilderInterval = kBuilderSlowInterval;
  } else {
    SpeedFast = true;
    SpeedSlow = false;
    BuilderInterval = kBuilderFastInterval;
  }
  Window_.BuilderChanged();
}

}  // namespace trevona
