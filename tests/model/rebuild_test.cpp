/*
 * Tests TCabinetRebuild against fakes of the scene and service interfaces that append the name of
 * each call to one shared log, so the order of steps is checked by position in that log.
 * PlugLoggers swaps every named part procedure for a logger that writes to the same log, so
 * procedure and subsystem calls interleave in a single sequence. Each test sets cabinet, editor
 * and model state, calls Run, and then checks the log, the fields the rebuild or the fakes write,
 * or raw byte images of the layout and record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "support/SampleCabinets.h"
#include "model/CabinetRebuild.h"

namespace trevona {
namespace {

using test::DistinctWidthsCabinet;

// Records what the rebuild does to the scene and the other subsystems.
struct FakeScene : ICabinetSceneAccess {
  // Not owned: it points at the fixture's log, which the fixture declares before the fakes.
  std::vector<std::string>* log;
  explicit FakeScene(std::vector<std::string>* l) : log(l) {}
  void UndoExplode() override { log->push_back("UndoExplode"); }
  void SizePartThicknesses(const TCabinetRecord&) override { log->push_back("SizePartThicknesses"); }
  // Returns fixed sizes and logs nothing, so it leaves no trace in the order checks.
  TLayoutSceneSizes LayoutSizes() const override { return {1.75f, 2.0f, 2.0f, 0.875f}; }
  void SetMidRailWidths(const double (&)[kSections][kLowerSlots]) override { log->push_back("SetMidRailWidths"); }
  void DeleteDividedDoorMembers() override { log->push_back("DeleteDividedDoorMembers"); }
  // Logs even though it is const, because only the pointer is const and the vector it points at is
  // not.
  TPlacedRails PlacedRails() const override {
    log->push_back("PlacedRails");
    return {};
  }
  // Logs the group number, for example Groups0, which the order test expects.
  void PlaceDoorMemberGroups(int d) override { log->push_back("Groups" + std::to_string(d)); }
  void OrientCorner45Groups(bool corner45, const TCabinetRecord&, const TCabinetLayout&) override {
    log->push_back(corner45 ? "Orient45" : "OrientSquare");
  }
};

struct FakeServices : IRebuildServices {
  std::vector<std::string>* log;
  std::string label;
  TLineBoring boring;
  explicit FakeServices(std::vector<std::string>* l) : log(l) {}
  void CloseDrawers() override { log->push_back("CloseDrawers"); }
  void ReleaseExplode() override { log->push_back("ReleaseExplode"); }
  void LayoutPartDimensions(TModelState& s) override {
    log->push_back("LayoutPartDimensions");
    // Writes a known value, so a test can see this step ran: 0.25 becomes 1.5.
    s.PartDimArrowOffset = 1.5;
  }
  void SetMullionLabel(std::string_view t) override { label = t; }
  void SetLineBoring(const TLineBoring& b) override { boring = b; }
  void CalcDoorMidCounts() override { log->push_back("CalcDoorMidCounts"); }
  void LayoutCabinetDimensions() override { log->push_back("LayoutCabinetDimensions"); }
};

struct RebuildFixture : ::testing::Test {
  // Members are built in declaration order, so the log, record and states exist before the fakes
  // and the rebuild bind to them.
  std::vector<std::string> log;
  TCabinetRecord cabinet = DistinctWidthsCabinet();
  TEditorState editor;
  TModelState state;
  FakeScene scene{&log};
  FakeServices services{&log};
  TCabinetRebuild rebuild{cabinet, editor, state, scene, services};

  // Fails the test if Plug rejects any name the rebuild itself lists.
  void PlugLoggers() {
    for (const std::string& name : RebuildProcedureNames())
      ASSERT_TRUE(rebuild.Plug(name, [this, name] { log.push_back(name); }));
  }
  // Gives the first occurrence only, or -1 when the name never appears in the log.
  long IndexOf(std::string_view name) const {
    auto it = std::find(log.begin(), log.end(), name);
    return it == log.end() ? -1 : long(it - log.begin());
  }
};

TEST_F(RebuildFixture, RunsThePartProceduresInTheFixedOrder) {
  PlugLoggers();
  rebuild.Run();
  EXPECT_EQ(log.front(), "CloseDrawers");
  EXPECT_EQ(log.back(), "LayoutCabinetDimensions");
  EXPECT_EQ(IndexOf("UndoExplode"), -1);  // not exploded: nothing to undo
  const char* order[] = {"SizePartThicknesses", "CalcDoorMidCounts", "SetMidRailWidths",
                         "DeleteDividedDoorMembers", "SizeRSide", "SizeRCarc", "OrientSquare", "SizeTRail",
                         "SizeBPanel", "SizeMidRail4C", "SizePRailC", "PlacedRails", "SizeDrMull1A",
                         "SizeDrMull4CP", "SizeCXPartition", "SizeShelf4CP", "SizeCXShelf4AP", "SizeDwMull2C",
                         "SizeFace1AP", "SizeLFStile3CP", "SizeFace1A", "SizeLFStile4C", "SizePanel1A",
                         "SizeRStile1A", "Groups0", "AddMidRails1A", "SizePanel6C", "SizePanel1AP",
                         "AddMidRails5CP"};
  // Starting at -1 makes a missing name fail, since its -1 is not greater than -1; each later name
  // must appear after the one before it.
  long last = -1;
  for (const char* name : order) {
    const long at = IndexOf(name);
    EXPECT_GT(at, last) << name;
    last = at;
  }
  // Every slot ran once; without the options only mid rails are added.
  EXPECT_EQ(IndexOf("AddMidStiles1A"), -1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "SizeShelf1A"), 1);
  // Plug refuses a name that is not among the procedure slots.
  EXPECT_FALSE(rebuild.Plug("SizeNoSuchPart", [] {}));
}

TEST_F(RebuildFixture, DividedDoorMembersFollowTheOptions) {
  struct Case {
    std::uint8_t multi, vertical;
    std::vector<std::string> expected;
  };
  // With multi 0 only one kind of member is added, chosen by the vertical flag; with multi 1 both
  // are added, and the flag picks which one comes first.
  const Case cases[] = {
      {0, 1, {"AddMidStiles2B"}},
      {0, 0, {"AddMidRails2B"}},
      {1, 1, {"AddMidStiles2B", "AddMidRails2B"}},
      {1, 0, {"AddMidRails2B", "AddMidStiles2B"}},
  };
  PlugLoggers();
  for (const Case& c : cases) {
    cabinet.Parts[PartsItem::RaisedDoorMultiPanels] = c.multi;
    cabinet.Milling[MillingItem::VerticalDoorMidRailStile] = c.vertical;
    // Only the log is reset between cases; the loggers plugged above stay in place.
    log.clear();
    rebuild.Run();
    std::vector<std::string> got;
    for (const auto& e : log)
      if (e == "AddMidRails2B" || e == "AddMidStiles2B") got.push_back(e);
    EXPECT_EQ(got, c.expected) << int(c.multi) << int(c.vertical);
  }
}

TEST_F(RebuildFixture, UndoesAnExplodeAndFollowsTheUndoButton) {
  // An offset above zero marks the cabinet as exploded, so Run must call UndoExplode before sizing
  // and reset the offset to 0.
  state.ExplodeOffset = 3.5;
  state.PartDimArrowOffset = 0.25;
  editor.UndoButtonDown = true;
  rebuild.Run();
  EXPECT_EQ(state.ExplodeOffset, 0.0);
  EXPECT_EQ(state.PartDimArrowOffset, 1.5);
  EXPECT_LT(IndexOf("UndoExplode"), IndexOf("SizePartThicknesses"));
  EXPECT_EQ(std::count(log.begin(), log.end(), "LayoutPartDimensions"), 1);
  // With the undo button down, one save is counted; with it up, the second run counts none and
  // skips part dimension layout.
  EXPECT_EQ(rebuild.CabinetSaved(), 1);
  log.clear();
  editor.UndoButtonDown = false;
  rebuild.Run();
  EXPECT_EQ(IndexOf("UndoExplode"), -1);
  EXPECT_EQ(IndexOf("LayoutPartDimensions"), -1);
  EXPECT_EQ(rebuild.CabinetSaved(), 0);
}

TEST_F(RebuildFixture, HandsTheLayoutToItsReaders) {
  cabinet.Milling[MillingItem::Corner45] = 1;
  cabinet.thk[Machining::HoleDiameter] = 0.25;
  editor.SectionCount = 3;
  cabinet.SectionCount = 3;
  cabinet.Sections[2][SectionByte::LowerDrawers] = 1;  // something beside divider B
  rebuild.Run();
  EXPECT_EQ(editor.SectionFlags[SectionFlag::BesideDividerB], 1);
  EXPECT_NE(IndexOf("Orient45"), -1);
  EXPECT_EQ(services.label, "Mullions:");
  // The hole diameter of 0.25 reaches the boring as a radius of 0.125.
  EXPECT_DOUBLE_EQ(services.boring.HoleRadius, 0.125);
  EXPECT_EQ(state.ActiveSection, 3);

  // A frameless cabinet ties its face widths to the carcass and, with inset
  // drawers, loses its mid-rail width.
  cabinet.Parts[kFaceFrameCabinetByte] = 0;
  // Inset drawers on a frameless cabinet zero the mid-rail width.
  cabinet.Milling[MillingItem::InsetDrawers] = 1;
  cabinet.thk[Category::CabinetSideLeft] = 0.625;
  rebuild.Run();
  EXPECT_EQ(editor.FaceFrameFlag, 0);
  // The left face stile takes the left carcass side thickness of 0.625.
  EXPECT_EQ(cabinet.dims[Dim::StileFaceLeftWidth], 0.625);
  EXPECT_EQ(cabinet.dims[Dim::RailMidWidth], 0.0);
  EXPECT_EQ(services.label, "Dividers:");
}

TEST_F(RebuildFixture, RebuildingTwiceGivesTheSameLayout) {
  cabinet.SectionCount = 2;
  editor.SectionCount = 2;
  cabinet.Sections[0][SectionByte::LowerDrawers] = 3;
  cabinet.Sections[0][SectionByte::PullOuts] = 1;
  cabinet.Sections[1][SectionByte::Partition] = 1;
  cabinet.Sections[1][SectionByte::UpperDrawers] = 2;
  rebuild.Run();
  // The layout is compared as raw bytes, so any field that the second run computes differently
  // fails the test.
  unsigned char first[sizeof(TCabinetLayout)];
  std::memcpy(first, &state.Layout, sizeof first);
  // The record is checked as well, since Run writes derived widths back into it; a second pass
  // must leave those writes unchanged.
  const TCabinetRecord before = cabinet;
  rebuild.Run();
  EXPECT_EQ(std::memcmp(first, &state.Layout, sizeof first), 0);
  EXPECT_EQ(std::memcmp(&before, &cabinet, sizeof before), 0);
}

}  // namespace
}  // namespace trevona
