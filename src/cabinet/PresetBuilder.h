#pragma once
// The preset cabinet builder: eight example cabinets built step by step
// from the face-frame template with the same buttons and check-list items a
// user presses, one step per tick of the window's `Builder` timer. The
// scripts are data (PresetBuilder.cpp); the window shows button looks, list
// selections and pages through IPresetWindow, and runs the timer as
// BuilderTimerRuns() says.
#include <string>
#include <string_view>
#include <vector>

#include "cabinet/InteriorEditor.h"

namespace trevona {

class TCabinetSession;
class TFraction;
class TXiDialog;
struct TWoodBuildRecord;

inline constexpr int kPresetCount = 8;
inline constexpr int kBuilderSlowInterval = 1750;  // ms
inline constexpr int kBuilderFastInterval = 750;
inline constexpr const char* kBuilderFinishedText = "I have finished building this cabinet for you.";

// One action of a step. Button and page names are the window's object names.
struct TPresetAction {
  enum class Op {
    SetDim,        // dims[Item] := Value
    Rebuild,
    Down,          // button Name looks pressed (AddPartition: the next additions go above the partition)
    Up,            // button Name looks released (AddPartition: released, its handler not run)
    Click,         // the handler of button Name runs as if it had been clicked
    ShowPage,      // page Name of MillingPartsSet
    Select,        // item Item of list Name ("Parts"/"Milling") becomes the selected one
    Check,         // item Item of list Name gets check mark Value != 0
    RunChecks,     // the click-check handler of list Name, on its selected item
    Section,       // SelectedSection := Item
    Highlight,     // the section labels show the selected section
    Dimension,     // CurrentDimension := Item and the dimension editor shows it
  };
  Op Kind;
  std::string Name;
  int Item = 0;
  double Value = 0.0;
};

struct TPresetStep {
  int Number = 0;
  std::vector<TPresetAction> Actions;
  std::string Message;  // empty: the step does not stop
};

struct TPresetScript {
  std::string ActionName;  // e.g. "BuildBase2Dr2Dw"
  std::string Caption;     // e.g. "Base 2xDrawer 2xDoor"
  int FinalCount = 0;      // the run ends when the step count reaches it
  std::vector<TPresetStep> Steps;
  const TPresetStep* Find(int number) const;
};

// The eight scripts, presets 0-7.
const std::vector<TPresetScript>& PresetScripts();

// A step's message as the user reads it: the lengths the script writes in
// inches, "{36}" and "{32 inches}", in the unit mode of `units` ("914",
// "813 mm"), and "{unit}" names millimetres after a list of lengths
// (" mm"; nothing in the inch modes, where the script's words stand).
std::string PresetMessage(std::string_view message, const TFraction& units);

// What the builder says when a step leaves no room for what it builds (at a
// cabinet size the person typed, say): the run stops.
inline constexpr const char* kPresetNoRoomText =
    "The preset was stopped: the cabinet has no room for what it builds at this size. "
    "The cabinet is back as the preset started it.";

// Stops every preset running on `session`, as Quit does. Each command that
// puts another cabinet in the editor, or asks about the one there, calls it
// first: a preset builds only the cabinet it started on, and a question's
// box must not let it build on behind it.
void StopPresetsOn(const TCabinetSession& session);

// What the builder shows in the main window. Every member does nothing by
// default.
class IPresetWindow {
 public:
  virtual ~IPresetWindow() = default;
  virtual void SetButtonDown(std::string_view button, bool down) {}
  virtual void ShowSettingsPage(std::string_view page) {}
  virtual void SelectListItem(std::string_view list, int item) {}
  virtual void SetListItemChecked(std::string_view list, int item, bool checked) {}
  virtual void HighlightSelectedSection() {}
  virtual void ShowInteriorPage() {}  // AdvPageControl2 shows ToolBarB
  // The drawers' open/close button, clicked.
  virtual void DrawerOpenClick() {}
  // What an editor command or a check-list click left, to be shown.
  virtual void EditDone(const TEditResult& result) {}
  // The record changed outside the editor (dimensions, a template).
  virtual void RecordChanged() {}
  // Enabled, held or interval changed: the timer follows BuilderTimerRuns().
  virtual void BuilderChanged() {}
};

class TPresetBuilder {
 public:
  // Known to StopPresetsOn from its making to its end.
  TPresetBuilder(TCabinetSession& session, TXiDialog& dialog, IPresetWindow& window);
  ~TPresetBuilder();
  TPresetBuilder(const TPresetBuilder&) = delete;
  TPresetBuilder& operator=(const TPresetBuilder&) = delete;

  // The raised-panel divisors of the current wood for the option rules;
  // given to the editor for every step.
  const TWoodBuildRecord* WoodBuild = nullptr;

  // `Builder` and the "Builder" actions.
  bool BuilderEnabled = false;
  int BuilderInterval = kBuilderSlowInterval;
  bool BuilderMessage = true;  // "Show Messages"
  bool SpeedSlow = true;       // "Build Speed (Slow)"
  bool SpeedFast = false;      // "Build Speed (Fast)"

  // Module state of the routine module.
  int PresetNumber = 0;
  int StepCount = 0;
  bool Finished = false;

  // The preset actions: a fresh face-frame template, section A, step 0 next.
  // A preset started while another one runs replaces it.
  void Start(int preset);
  // The run stopped where it is, as Quit stops it: the cabinet keeps what
  // was built, no closing box, the next preset action starts over.
  void Stop();
  bool RunsOn(const TCabinetSession& session) const { return &Session_ == &session; }
  // One tick of `Builder`. `windowLeft`/`windowTop` place the builder's boxes.
  void BuilderTimer(int windowLeft = 0, int windowTop = 0);
  // One step of the running preset (what the step routine does).
  void RunStep();

  void SpeedSlowExecute();
  void SpeedFastExecute();
  void BuilderMessageExecute() { BuilderMessage = !BuilderMessage; }

  // True while the timer must tick: enabled, and no step running. A step
  // may show boxes that run their own event loop; ticks are held for the
  // whole step, so a step and its command run once however long a box stays.
  bool BuilderTimerRuns() const { return BuilderEnabled && !Stepping_; }
  bool Stepping() const { return Stepping_; }

 private:
  void RunAction(const TPresetAction& action);
  void SetEnabled(bool on);
  void ApplyEdit(const TEditResult& result);
  // A step that left the cabinet without room for what it builds: the run
  // stops and the cabinet goes back to the template the preset started on.
  bool PutBackForRoom(int refusalsBefore);

  struct TStartedCabinet {
    TCabinetRecord Record{};
    TEditorState State{};
    TUndoStore Undo{};
  };
  TStartedCabinet Started_{};
  bool StepNoRoom_ = false;

  TCabinetSession& Session_;
  TXiDialog& Dialog_;
  IPresetWindow& Window_;
  bool Stepping_ = false;
  int PartsSelected_ = 0, MillingSelected_ = 0;
  // Check marks set by the script and not yet stored by a click-check.
  std::vector<std::pair<bool, std::pair<int, bool>>> PendingChecks_;
};

}  // namespace trevona
