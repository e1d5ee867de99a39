// The eight preset cabinets run on the real editor, option rules and
// rebuild, from the default face-frame template. Each run is compared with
// a golden file: the layout, Parts and Milling bytes, the dimensions the
// preset sets, the thicknesses the option rules set and every box shown.
// TREVONA_UPDATE_GOLDEN=1 writes the files instead.
#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <filesystem>
#include <set>
#include <unistd.h>

#include "cabinet/CabinetSession.h"
#include "cabinet/PresetBuilder.h"
#include "cabinet/WoodForm.h"
#include "model/CabinetModel.h"
#include "model/CabinetRebuild.h"
#include "platform/NumberText.h"
#include "platform/scene/Scene.h"
#include "support/DataCopy.h"
#include "support/PersonsEdit.h"
using trevona::test::PersonsEdit;

namespace trevona {
namespace {

// Answers every box: questions from a script (Yes when it runs out is a
// test failure), the rest with their first button; records what it saw.
class AnsweringPresenter : public IMessagePresenter {
 public:
  std::deque<TBoxButton> Answers;
  std::vector<std::string> Log;
  std::function<void(const TMessageBoxLayout&)> WhileOpen;  // runs while the box is up
  TBoxButton ShowBox(const TMessageBoxLayout& box) override {
    if (WhileOpen) WhileOpen(box);
    TBoxButton answer = box.Buttons.empty() ? TBoxButton::Ok : box.Buttons.front().Button;
    if (box.Kind == TBoxKind::Question) {
      if (Answers.empty()) {
        ADD_FAILURE() << "question not in the script: " << box.Message;
        answer = TBoxButton::No;
      } else {
        answer = Answers.front();
        Answers.pop_front();
      }
    }
    std::string buttons;
    for (const auto& b : box.Buttons) buttons += (buttons.empty() ? "" : "/") + b.Caption;
    Log.push_back(box.Caption + " [" + buttons + "] " + box.Message);
    return answer;
  }
  void ShowStandardMessage(const std::string& text) override { Log.push_back("standard: " + text); }
};

class RecordingWindow : public IPresetWindow {
 public:
  std::vector<std::string> Calls;
  void DrawerOpenClick() override { Calls.push_back("DrawerOpenClick"); }
};

struct PresetRig {
  test::TDataCopy Copy;
  const fs::path Root = Copy.Root;
  AnsweringPresenter Boxes;
  TScriptedFractionWindow Input;
  TFraction Fraction;
  TXiDialog Dialog{&Boxes};
  TDesktopRecord Desktop{};
  TUnitActions Units;
  TWoodForm Wood;
  TCabinetSession Session{Fraction, Dialog, Desktop, Units, Wood};
  scene::TScene Scene;
  TCabinetModel Model{Scene.Root(), Session.EditorModelRecord(), Session.State()};
  RecordingWindow Window;
  TPresetBuilder Builder{Session, Dialog, Window};

  explicit PresetRig(const std::string& name) : Copy("trevona_presets_" + name + "_", test::TDataCopy::Stay) {
    Fraction.SetWindow(&Input);
    Session.Services.RebuildCabinetModel = [this] {
      Model.Rebuild();
      const auto& flags = Model.Layout().SectionFlags;
      std::copy(std::begin(flags), std::end(flags), Session.State().SectionFlags.begin());
    };
    // As in the program: a step whose interior has no room is refused.
    Session.Services.ShortOpenings = [this](const TCabinetRecord& r) {
      return ShortOpeningsOf(r, Session.State().FaceFrameFlag);
    };
    Session.StandardMessages = &Boxes;
    Session.FormCreate(Root / "data");
    EXPECT_TRUE(Session.FormShow());
    Boxes.Log.clear();
    Builder.WoodBuild = &Wood.Build();
  }

  // Steps the builder as its timer would, until it stops.
  int RunToEnd() {
    int ticks = 0;
    while (Builder.BuilderEnabled && ticks < 200) {
      Builder.BuilderTimer();
      ++ticks;
    }
    return ticks;
  }
};

std::string Hex(const std::uint8_t* p, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && i % 32 == 0) s += "\n  ";
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

std::string Describe(const PresetRig& rig, int preset) {
  const TPresetScript& script = PresetScripts()[preset];
  const TCabinetRecord& r = rig.Session.Cabinet();
  std::string out = "preset " + std::to_string(preset) + " " + script.ActionName + " \"" + script.Caption + "\"\n";
  out += "steps " + std::to_string(rig.Builder.StepCount) + "\n";
  std::set<int> dims;
  for (const TPresetStep& s : script.Steps)
    for (const TPresetAction& a : s.Actions)
      if (a.Kind == TPresetAction::Op::SetDim) dims.insert(a.Item);
  out += "dims";
  for (int d : dims) out.append(" ").append(std::to_string(d)).append("=").append(FloatText(r.dims[d]));
  out += "\nthk";
  for (int t : {2, 3, 4, 11, 12, 18, 19, 20, 21})
    out.append(" ").append(std::to_string(t)).append("=").append(FloatText(r.thk[t]));
  out += "\nsections " + std::to_string(r.SectionCount) + "\nlayout ";
  const TLayoutBytes layout = LayoutBytes(r);
  out += Hex(layout.data(), layout.size());
  out += "\nparts " + Hex(r.Parts, kPartsCount);
  out += "\nmilling " + Hex(r.Milling, kMillingCount);
  out += "\nboxes\n";
  for (const std::string& b : rig.Boxes.Log) out += "  " + b + "\n";
  for (const std::string& c : rig.Window.Calls) out += "window " + c + "\n";
  return out;
}

class PresetGolden : public ::testing::TestWithParam<int> {};

TEST_P(PresetGolden, RunsToItsFinalCountAndLeavesTheGoldenCabinet) {
  const int preset = GetParam();
  PresetRig rig(std::string("p").append(std::to_string(preset)));
  rig.Builder.BuilderMessage = false;
  rig.Builder.Start(preset);
  rig.RunToEnd();
  EXPECT_EQ(rig.Builder.StepCount, PresetScripts()[preset].FinalCount);
  ASSERT_FALSE(rig.Boxes.Log.empty());
  EXPECT_NE(rig.Boxes.Log.back().find(kBuilderFinishedText), std::string::npos);

  const std::string got = Describe(rig, preset);
  const fs::path golden = fs::path(TREVONA_SOURCE_DIR) / "tests/model/presets" / ("preset" + std::to_string(preset) + ".txt");
  if (std::getenv("TREVONA_UPDATE_GOLDEN")) {
    ASSERT_TRUE(WriteFileAtomic(golden, got));
    return;
  }
  const auto want = ReadWholeFile(golden);
  ASSERT_TRUE(want) << golden;
  EXPECT_EQ(got, *want);
}

INSTANTIATE_TEST_SUITE_P(Presets, PresetGolden, ::testing::Range(0, kPresetCount));

// The caption says what the cabinet holds: "2xDrawer", "3xPull", "2xDoor"
// (a "2xDoorMPGlass" counts as doors). A preset builds exactly that, from
// the template and after another preset, and shows no box but its last.
int CaptionCount(const std::string& caption, const std::string& word) {
  for (std::size_t at = caption.find("x" + word); at != std::string::npos; at = caption.find("x" + word, at + 1))
    if (at > 0 && std::isdigit(static_cast<unsigned char>(caption[at - 1]))) return caption[at - 1] - '0';
  return 0;
}

TEST(PresetBuilder, EachPresetBuildsTheCabinetItsCaptionNames) {
  PresetRig rig("names");
  rig.Builder.BuilderMessage = false;
  // Each preset twice: once after the template, once after another preset.
  for (int run = 0; run < 2 * kPresetCount; ++run) {
    const int preset = run % kPresetCount;
    const std::string& caption = PresetScripts()[preset].Caption;
    SCOPED_TRACE(caption);
    rig.Boxes.Log.clear();
    rig.Builder.Start(preset);
    rig.RunToEnd();
    EXPECT_EQ(rig.Builder.StepCount, PresetScripts()[preset].FinalCount);
    const std::vector<std::string> onlyTheEnd{"User Information. [Ok] " + std::string(kBuilderFinishedText)};
    EXPECT_EQ(rig.Boxes.Log, onlyTheEnd);
    const TCabinetRecord& r = rig.Session.Cabinet();
    int drawers = 0, pulls = 0, doors = 0;
    for (int s = 0; s < r.SectionCount; ++s) {
      const std::uint8_t* b = r.Block(s);
      drawers += b[SectionByte::LowerDrawers] - b[SectionByte::PullOuts] + b[SectionByte::UpperDrawers];
      pulls += b[SectionByte::PullOuts];
      doors += b[SectionByte::LowerDoors] + b[SectionByte::UpperDoors];
    }
    EXPECT_EQ(drawers, CaptionCount(caption, "Drawer"));
    EXPECT_EQ(pulls, CaptionCount(caption, "Pull"));
    EXPECT_EQ(doors, CaptionCount(caption, "Door"));
    // An upper cabinet hangs: no toe kick; a base stands on one.
    const bool upper = caption.rfind("Upper", 0) == 0;
    EXPECT_EQ(r.Parts[PartsItem::Toekick] != 0, !upper);
  }
}

// A step's message gives the lengths it set in the unit mode the screen
// shows them in, and names millimetres.
TEST(PresetBuilder, AStepsMessageSpeaksTheUnitMode) {
  struct Case {
    bool fractions, decimals;
    const char* message;
  } cases[] = {
      {true, false, "Cabinet is 60 x 36 x 24. Opening section B is set to 32 inches."},
      {false, true, "Cabinet is 60.00 x 36.00 x 24.00. Opening section B is set to 32.00 inches."},
      {false, false, "Cabinet is 1524 x 914 x 610 mm. Opening section B is set to 813 mm."},
  };
  for (const Case& c : cases) {
    PresetRig rig("units");
    rig.Fraction.FractionOn = c.fractions;
    rig.Fraction.DecimalOn = c.decimals;
    rig.Boxes.Answers = {TBoxButton::No};  // Quit at the first question
    rig.Builder.Start(2);
    rig.RunToEnd();
    ASSERT_EQ(rig.Boxes.Log.size(), 1u);
    EXPECT_EQ(rig.Boxes.Log[0], "Please Make A Selection. [Continue/Quit] Set cabinet size, at the dimensions. " +
                                    std::string(c.message));
  }
}

TEST(PresetBuilder, QuitAtAQuestionLeavesThePartialCabinetAndNoClosingBox) {
  PresetRig rig("quit");
  // Continue at the size and partition questions, Quit when the partition
  // has been moved up.
  rig.Boxes.Answers = {TBoxButton::Yes, TBoxButton::Yes, TBoxButton::No};
  rig.Builder.Start(0);
  EXPECT_TRUE(rig.Builder.BuilderTimerRuns());
  rig.RunToEnd();
  EXPECT_FALSE(rig.Builder.BuilderEnabled);
  EXPECT_EQ(rig.Builder.StepCount, 4);
  ASSERT_EQ(rig.Boxes.Log.size(), 3u);
  EXPECT_EQ(rig.Boxes.Log[0],
            "Please Make A Selection. [Continue/Quit] Set cabinet size, at the dimensions. Cabinet is 48 x 36 x 24.");
  EXPECT_EQ(rig.Boxes.Log[2], "Please Make A Selection. [Continue/Quit] Press move partition up button.");
  const std::uint8_t* a = rig.Session.Cabinet().Block(0);
  EXPECT_EQ(a[SectionByte::Partition], 1);
  EXPECT_EQ(a[SectionByte::PartitionUp], 1);
  EXPECT_EQ(a[SectionByte::UpperDrawers], 0);
  EXPECT_DOUBLE_EQ(rig.Session.Cabinet().dims[Dim::CabinetWidth], 48.0);
  // The builder's placing of its boxes and its button captions end with its
  // tick: the program's next box is centred, with its own captions.
  EXPECT_TRUE(rig.Dialog.DialogCenter);
  EXPECT_EQ(rig.Dialog.ButtonYes, "Yes");
  EXPECT_EQ(rig.Dialog.ButtonNo, "No");

  // The next preset starts over from the template, partition button up.
  rig.Boxes.Log.clear();
  rig.Builder.BuilderMessage = false;
  rig.Builder.Start(1);
  EXPECT_FALSE(rig.Session.State().AddPartitionDown);
  rig.RunToEnd();
  EXPECT_EQ(rig.Builder.StepCount, 9);
  EXPECT_EQ(rig.Session.Cabinet().Block(0)[SectionByte::Partition], 0);
  EXPECT_TRUE(rig.Dialog.DialogCenter);
}

// A box a command shows keeps the step running; ticks that arrive while it
// is open must not run the step (and its command) again.
TEST(PresetBuilder, TicksInsideABoxRunNothing) {
  PresetRig rig("held");
  rig.Builder.BuilderMessage = false;
  int ticksInside = 0;
  rig.Boxes.WhileOpen = [&](const TMessageBoxLayout&) {
    EXPECT_FALSE(rig.Builder.BuilderTimerRuns());
    for (int i = 0; i < 5; ++i, ++ticksInside) rig.Builder.BuilderTimer();
  };
  rig.Builder.Start(0);
  // Two doors already in the lower area: both of the script's door clicks
  // are refused with a box, shown in the middle of their steps.
  PersonsEdit(rig.Session).Block(0)[SectionByte::LowerDoors] = 2;
  rig.RunToEnd();
  EXPECT_GT(ticksInside, 0);
  EXPECT_EQ(rig.Builder.StepCount, 14);
  const std::string refused =
      "User Information. [Ok] With door mullion unchecked in parts, a maximum of 2 doors can be in each lower "
      "area of the section.";
  const std::vector<std::string> want{refused, refused,
                                      "User Information. [Ok] I have finished building this cabinet for you."};
  EXPECT_EQ(rig.Boxes.Log, want);
  EXPECT_EQ(rig.Session.Cabinet().Block(0)[SectionByte::LowerDoors], 2);
  EXPECT_FALSE(rig.Builder.BuilderTimerRuns());
}

// A preset builds only the cabinet it started on: a command that would put
// another cabinet in the editor stops the run before it asks anything,
// whatever the answer and whether or not the command then goes on.
TEST(PresetBuilder, ACommandThatReplacesTheCabinetStopsTheRunFirst) {
  struct Way {
    const char* what;
    std::deque<TBoxButton> answers;
    std::function<void(PresetRig&)> act;
  };
  const auto libraryPick = [](PresetRig& rig) {
    const auto& items = rig.Session.Controls.LibraryListing;
    const auto it = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.FileName == "Lib.k3D"; });
    ASSERT_NE(it, items.end());
    if (rig.Session.LibraryListingChange(static_cast<int>(it - items.begin())) == TDeferred::Armed)
      rig.Session.LibraryLoadClockTimer();
  };
  const Way ways[] = {
      {"a library pick, No", {TBoxButton::No}, libraryPick},
      {"a library pick, the box closed", {TBoxButton::None}, libraryPick},
      {"Open Cabinet File, No, the dialog cancelled", {TBoxButton::No},
       [](PresetRig& rig) { rig.Session.OpenFileExecute(); }},
      {"Default Frame Cabinet, No", {TBoxButton::No}, [](PresetRig& rig) { rig.Session.LoadTemplateExecute(false); }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    PresetRig rig("replaced");
    TScriptedFileDialogs files;
    files.Answers.push_back(std::nullopt);
    SetDefaultFileDialogPresenter(&files);
    TCabinetRecord lib = rig.Session.Cabinet();
    lib.dims[Dim::CabinetWidth] = 30;
    lib.FileName.Set("Lib.k3D");
    ASSERT_TRUE(WriteCabinetFile(rig.Session.LibraryFolder / "Lib.k3D", lib));
    rig.Session.RefreshLibraryList();
    rig.Builder.BuilderMessage = false;
    rig.Builder.Start(0);
    for (int i = 0; i < 4; ++i) rig.Builder.BuilderTimer();
    ASSERT_TRUE(rig.Builder.BuilderTimerRuns());
    std::vector<bool> runsWhileAsked;
    rig.Boxes.WhileOpen = [&](const TMessageBoxLayout&) { runsWhileAsked.push_back(rig.Builder.BuilderTimerRuns()); };
    rig.Boxes.Answers = w.answers;
    w.act(rig);
    SetDefaultFileDialogPresenter(nullptr);
    EXPECT_TRUE(rig.Boxes.Answers.empty());
    EXPECT_EQ(runsWhileAsked, std::vector<bool>{false}) << "the preset built on behind the question";
    const int steps = rig.Builder.StepCount;
    rig.Boxes.Log.clear();
    EXPECT_EQ(rig.RunToEnd(), 0);
    EXPECT_EQ(rig.Builder.StepCount, steps);
    EXPECT_TRUE(rig.Boxes.Log.empty()) << rig.Boxes.Log.front();
  }
}

TEST(PresetBuilder, SpeedActionsFlipBothChecksAndTheInterval) {
  PresetRig rig("speed");
  TPresetBuilder& b = rig.Builder;
  struct Case {
    void (TPresetBuilder::*Action)();
    bool Slow, Fast;
    int Interval;
  };
  const Case cases[] = {{&TPresetBuilder::SpeedSlowExecute, false, true, 750},
                        {&TPresetBuilder::SpeedSlowExecute, true, false, 1750},
                        {&TPresetBuilder::SpeedFastExecute, false, true, 750},
                        {&TPresetBuilder::SpeedFastExecute, true, false, 1750},
                        {&TPresetBuilder::SpeedFastExecute, false, true, 750},
                        {&TPresetBuilder::SpeedFastExecute, true, false, 1750}};
  for (const Case& c : cases) {
    (b.*c.Action)();
    EXPECT_EQ(b.SpeedSlow, c.Slow);
    EXPECT_EQ(b.SpeedFast, c.Fast);
    EXPECT_EQ(b.BuilderInterval, c.Interval);
  }
  b.BuilderMessageExecute();
  EXPECT_FALSE(b.BuilderMessage);
}

}  // namespace
}  // namespace trevona
