// The shipped presets built on the real editor and cut on the real cut-list
// engine: every part of a preset has a size, and every drawer and pull-out
// is a whole box.
#include <map>

#include "CncRunFixture.h"
#include "cabinet/PresetBuilder.h"

namespace trevona {
namespace {

class PresetCut : public test::CncRunFixture {
 protected:
  void SetUp() override {
    CncRunFixture::SetUp();
    // The option rules read the section flags of the last rebuild, as the
    // window hands them on.
    Session.Services.RebuildCabinetModel = [this] {
      Model->Rebuild();
      if (Output) Output->TakeRebuild(Model->Layout());
      const auto& flags = Model->Layout().SectionFlags;
      std::copy(std::begin(flags), std::end(flags), Session.State().SectionFlags.begin());
    };
    Session.RebuildCabinetModel();
    Builder.WoodBuild = &Wood.Build();
    Builder.BuilderMessage = false;
  }

  void Build(int preset) {
    Builder.Start(preset);
    for (int ticks = 0; Builder.BuilderEnabled && ticks < 200; ++ticks) Builder.BuilderTimer();
    ASSERT_EQ(Builder.StepCount, PresetScripts()[preset].FinalCount);
  }

  // Quantity of each listed part name ("Drawer Side(s) A"), over the rows.
  std::map<std::string, int> Counts() const {
    std::map<std::string, int> n;
    for (int i = 0; i < Wood1.PartCount; ++i) {
      const TPartRowRecord& r = Wood1.PartTable[static_cast<std::size_t>(i)];
      if (!r.PartNames.empty()) n[r.PartNames] += r.Quantity;
    }
    return n;
  }

  IPresetWindow Window;
  TPresetBuilder Builder{Session, Dialog, Window};
};

TEST_F(PresetCut, EveryPresetCutsWholeWithEveryDrawerABox) {
  for (int preset = 0; preset < kPresetCount; ++preset) {
    SCOPED_TRACE(PresetScripts()[preset].Caption);
    Build(preset);
    Answers.Shown.clear();
    Commands->RunSingleCabinet(TCutListKind::Full);
    for (const auto& box : Answers.Shown) ADD_FAILURE() << box.Message;
    const TCabinetRecord& r = Session.Cabinet();
    // Every slot whose box the Parts list keeps: "Drawer Box A1" (12) on,
    // four lower slots a section, then "Drawer Box PA1" (24) on, three
    // partition drawers a section. A false front keeps no box.
    int boxes = 0;
    for (int s = 0; s < r.SectionCount; ++s) {
      const std::uint8_t* b = r.Block(s);
      for (int n = 0; n < b[SectionByte::LowerDrawers]; ++n) boxes += r.Parts[12 + 4 * s + n] == 1;
      for (int n = 0; n < b[SectionByte::UpperDrawers]; ++n) boxes += r.Parts[24 + 3 * s + n] == 1;
    }
    std::map<std::string, int> n = Counts();
    int sides = 0, fronts = 0, backs = 0, bottoms = 0;
    for (const auto& [name, q] : n) {
      if (name.rfind("Drawer Side(s)", 0) == 0) sides += q;
      if (name.rfind("Drawer Front(s)", 0) == 0) fronts += q;
      if (name.rfind("Drawer Back(s)", 0) == 0) backs += q;
      if (name.rfind("Drawer Bottom(s)", 0) == 0) bottoms += q;
    }
    EXPECT_EQ(sides, 2 * boxes);
    EXPECT_EQ(fronts, boxes);
    EXPECT_EQ(backs, boxes);
    EXPECT_EQ(bottoms, boxes);
    for (int i = 0; i < Wood1.PartCount; ++i) {
      const TPartRowRecord& row = Wood1.PartTable[static_cast<std::size_t>(i)];
      if (row.PartNames.empty()) continue;
      EXPECT_GT(row.Length, 0) << row.PartNames << " " << row.Label;
      EXPECT_GT(row.Width, 0) << row.PartNames << " " << row.Label;
    }
  }
}

}  // namespace
}  // namespace trevona
