/*
 * Sets up the shared rig for cut-list tests: the face-frame template cabinet built into a scene,
 * the layout and door counts taken from that build, and an emit context whose drawing only records
 * calls. TRecordingDrawing holds the current drawing settings (flip, relief steps, hole positions,
 * notch mode, drawer-divider section) as fields and copies them into a TRecordedFile each time a
 * part file is opened, so a test can read back what an emitter asked for, file by file.
 * CutListRig::SetUp points the context at the milling table and builds the model, so it must run
 * before EmitOne or Rows. Rebuild must follow any change to the cabinet record.
 */
#pragma once
// The face-frame template built into a scene, with the part table, the
// report list and a drawing that records what the emitters send it.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "cnc/DXFForm.h"
#include "cnc/MillingPositions.h"
#include "cabinet/CabinetRecord.h"
#include "cabinet/Fraction.h"
#include "cutlist/Cut.h"
#include "cutlist/CutListDriver.h"
#include "cutlist/CutListReport.h"
#include "cutlist/DoorParts.h"
#include "cutlist/PartEmitter.h"
#include "cutlist/Wood.h"
#include "model/CabinetModel.h"
#include "platform/scene/Scene.h"
#include "support/SampleCabinets.h"

namespace trevona::testing {

// One entry per OpenPartFile. The settings fields are copied from the drawing when the file opens;
// Outline, OutlineKind, Texts, Mills and Ended are filled by later calls, which always act on the
// newest entry.
struct TRecordedFile {
  std::string Folder, Name, Kind;
  bool Flip = false;
  double StepDepth = 0, StepLength = 0;  // relief step when the file was opened
  double EndDepth = 0, EndLength = 0;
  bool Outline = false;
  TOutlineKind OutlineKind = TOutlineKind::Plain;
  double HoleFront = 0, HoleBack = 0;  // line boring while the file was open
  int NotchMode = -1, DrawerDividerSection = -1;
  std::vector<std::array<std::string, 9>> Texts{};  // written while text was on
  bool Ended = false;
  std::vector<std::pair<TMillRoutine, int>> Mills{};  // machining, with the drawer-divider section then
};

// Drawing that records calls instead of writing files. Every call that touches Files.back() needs
// a file already opened with OpenPartFile.
class TRecordingDrawing : public IPartDrawing {
 public:
  std::string Folder;
  bool Text = true;
  bool Flip = false;
  double StepDepth = 0, StepLength = 0, EndDepth = 0, EndLength = 0;
  // These are the values SetFileHoles overrides for one file and EndPartFile puts back.
  double HoleFront = 3, HoleBack = 3;  // the cabinet's own line boring
  int NotchMode = -1, DrawerDividerSection = -1;
  std::vector<TRecordedFile> Files;

  void SetFolder(const std::string& dxfOut) override { Folder = dxfOut; }
  bool TextEnabled() const override { return Text; }
  void SetTextEnabled(bool on) override { Text = on; }
  void SetFlip(bool on) override { Flip = on; }
  void SetOutlineStep(double depth, double length) override {
    StepDepth = depth;
    StepLength = length;
  }
  void SetOutlineEndStep(double depth, double length) override {
    EndDepth = depth;
    EndLength = length;
  }
  void OpenPartFile(const std::string& name, const std::string& kind) override {
    // The braced list fills TRecordedFile in its field order (Folder, Name, Kind, Flip, then the
    // four step values); the remaining fields are set one by one below.
    Files.push_back({Folder, name, kind, Flip, StepDepth, StepLength, EndDepth, EndLength});
    Files.back().HoleFront = HoleFront;
    Files.back().HoleBack = HoleBack;
    Files.back().NotchMode = NotchMode;
    Files.back().DrawerDividerSection = DrawerDividerSection;
    // Flip lasts for one file only, while the step, hole, notch and section settings carry over to
    // later files.
    Flip = false;
  }
  void DrawOutline() override { Files.back().Outline = true; }
  void Mill(TMillRoutine routine, const TEmitContext&) override {
    // Each milling call is stored with the drawer-divider section in force at that moment.
    Files.back().Mills.emplace_back(routine, DrawerDividerSection);
  }
  void DrawOutlineOf(TOutlineKind kind) override {
    Files.back().Outline = true;
    Files.back().OutlineKind = kind;
  }
  void SetFileHoles(double front, double back) override {
    // Saves the values in force before the override. Example: holes 3/3.5, SetFileHoles(2, 20),
    // open a file (it records 2/20), EndPartFile (holes are back to 3/3.5).
    Kept = {HoleFront, HoleBack};
    HoleFront = front;
    HoleBack = back;
  }
  void SetDividerNotchMode(int mode) override { NotchMode = mode; }
  void SetDrawerDividerSection(int section) override { DrawerDividerSection = section; }
  void WriteText(const std::array<std::string, 9>& args) override {
    // Text written while text is off leaves no trace.
    if (Text) Files.back().Texts.push_back(args);
  }
  void EndPartFile() override {
    Files.back().Ended = true;
    if (Kept) {
      HoleFront = Kept->first;
      HoleBack = Kept->second;
      Kept.reset();
    }
  }

 private:
  // Empty unless a per-file hole override is waiting to be undone.
  std::optional<std::pair<double, double>> Kept;
};

// Members are initialised in declaration order, so sc, cabinet, editor, layout, wood, fraction and
// drawing must stay above model and context, and context and flags above driver.
struct CutListRig : ::testing::Test {
  scene::TScene sc;
  TCabinetRecord cabinet = test::FaceFrameTemplate();
  TEditorState editor;
  TCabinetModel model{sc.Root(), cabinet, editor};
  TCabinetLayout layout;
  TWood wood;
  TFraction fraction;
  TCut cut;
  TRecordingDrawing drawing;
  TEmitContext context{wood, fraction, cabinet, layout, model.Scene(), &drawing};
  TCutGroupFlags flags;
  TCutListDriver driver{context, flags};
  TMillingPositions milling;

  void SetUp() override {
    // The milling table is wired here rather than in the context's initializer.
    context.Milling = &milling;
    // The editor mirrors the record's section count and face-frame flag before the model is built
    // from it.
    editor.SectionCount = cabinet.SectionCount;
    editor.FaceFrameFlag = cabinet.IsFaceFrame();
    Rebuild();
  }
  void Rebuild() {
    model.Rebuild();
    // The layout is overwritten by value, so any edit a test makes to layout lasts only until the
    // next Rebuild.
    layout = model.Layout();
    CalcDoorMidCounts(cabinet, context.DoorMidCounts);
  }
  // Runs one member alone on the current scene and layout; its row.
  TPartRowRecord EmitOne(const char* code) {
    // EXPECT rather than ASSERT, so an unknown code fails the test yet still returns an empty row.
    const TPartDescriptor* part = FindMember(code);
    EXPECT_NE(part, nullptr) << code;
    // Clearing the estimate, counts and files makes row 0 and drawing.Files belong to this member
    // alone.
    wood.ClearEstimate();
    wood.PartCount = 0;
    wood.PlyWoodCT = 0;
    wood.HardWoodCT = 0;
    drawing.Files.clear();
    if (part) EmitPart(*part, context);
    // A hidden member adds no row, so a default row comes back.
    return wood.PartCount > 0 ? wood.PartTable[0] : TPartRowRecord{};
  }
  const TCabinetScene& Scene() const { return model.Scene(); }
  std::vector<TPartRowRecord> Rows() const {
    // Only the first PartCount entries of the part table are filled.
    return {wood.PartTable.begin(), wood.PartTable.begin() + wood.PartCount};
  }
};

}  // namespace trevona::testing
