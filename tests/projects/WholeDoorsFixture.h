#pragma once
// The real editor, model and cut list, with the check every edit passes
// built as the main window builds it: the edited cabinet on a model of its
// own, its doors and drawers measured as the cut list measures them. Presets
// are built by the preset builder; every box answers itself.
#include <string>
#include <string_view>
#include <vector>

#include "CncRunFixture.h"
#include "cabinet/PresetBuilder.h"
#include "cutlist/DoorParts.h"
#include "cutlist/DrawerParts.h"
#include "cutlist/MadeParts.h"

namespace trevona::test {

class WholeDoorsFixture : public CncRunFixture {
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
    Session.Services.ShortOpenings = [this](const TCabinetRecord& r) { return Check(r); };
    Wood.Services.ShortOpenings = [this](const TCabinetRecord& r) { return Check(r); };
    Session.RebuildCabinetModel();
    Builder.WoodBuild = &Wood.Build();
    Builder.BuilderMessage = false;
  }

  static int PresetNamed(std::string_view caption) {
    for (int preset = 0; preset < kPresetCount; ++preset)
      if (PresetScripts()[preset].Caption == caption) return preset;
    ADD_FAILURE() << "no preset " << caption;
    return 0;
  }
  void Build(int preset) {
    Builder.Start(preset);
    for (int ticks = 0; Builder.BuilderEnabled && ticks < 200; ++ticks) Builder.BuilderTimer();
    ASSERT_EQ(Builder.StepCount, PresetScripts()[preset].FinalCount);
  }
  void Build(std::string_view caption) { Build(PresetNamed(caption)); }

  // The information boxes shown from `from` on.
  std::vector<std::string> SaidSince(std::size_t from) const {
    std::vector<std::string> said;
    for (std::size_t i = from; i < Answers.Shown.size(); ++i) said.push_back(Answers.Shown[i].Message);
    return said;
  }

  // The parts of doors and drawers a full cut list of the cabinet leaves
  // out for their size: each is of a door or drawer some of whose parts
  // may be listed. None when every door and drawer is whole or named unmade.
  std::vector<std::string> HalfListed() {
    const std::size_t shown = Answers.Shown.size();
    Commands->RunSingleCabinet(TCutListKind::Full);
    Answers.Shown.resize(shown);
    static const std::vector<std::string> groups = [] {
      auto closed = [](const std::string& text) {
        std::string out;
        for (char c : text)
          if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
      };
      std::vector<std::string> g{"Door Mid Rail(s) ", "Door Mid Stile(s) "};
      for (const auto* members : {&DrawerMembers(), &DoorPartMembers()})
        for (const TPartDescriptor& m : *members)
          for (const std::string& group : {m.Group, m.GroupUncompressed})
            if (!group.empty()) g.push_back(closed(group) + " ");
      return g;
    }();
    std::vector<std::string> half;
    for (const std::string& name : Wood1.LeftOut)
      if (std::any_of(groups.begin(), groups.end(), [&](const std::string& g) { return name.rfind(g, 0) == 0; }))
        half.push_back(name);
    return half;
  }

  TRoomCheck Check;
  IPresetWindow Window;
  TPresetBuilder Builder{Session, Dialog, Window};
};

}  // namespace trevona::test
