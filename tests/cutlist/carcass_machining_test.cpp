// Which machining each carcass and face-frame part file receives after its
// outline, file by file.
#include <gtest/gtest.h>

#include "CutListRig.h"

namespace trevona::testing {
namespace {

using M = TMillRoutine;
using TFileMills = std::vector<std::pair<M, int>>;

struct MachiningRig : CutListRig {
  std::vector<TRecordedFile> EmitOne(const char* code) {
    const TPartDescriptor* part = FindMember(code);
    EXPECT_NE(part, nullptr) << code;
    drawing.Files.clear();
    if (part) EmitPart(*part, context);
    return drawing.Files;
  }
};

TEST_F(MachiningRig, EveryFileGetsItsRoutinesInOrder) {
  cabinet.Milling[MillingSwitch::FiftyPercentDado] = 1;
  struct Case {
    const char* code;
    scene::TCube* TCabinetScene::*object;
    std::vector<bool> flips;
    std::vector<TFileMills> mills;
  };
  const Case cases[] = {
      {"LSide", &TCabinetScene::LSide, {false}, {{{M::MillLeftSide, 1}, {M::DrawSlideHolesLeftSide, 1}}}},
      {"RSide", &TCabinetScene::RSide, {false}, {{{M::MillRightSide, 1}, {M::DrawSlideHolesRightSide, 1}}}},
      {"Top", &TCabinetScene::CTop, {false}, {{{M::MillTop, 1}}}},
      // The half dados are cut from the reverse face, in the second file.
      {"Bottom", &TCabinetScene::CBott, {false, true}, {{{M::MillBottom, 1}}, {{M::DrawBottomHalfDado, 1}}}},
      {"ToekickA", &TCabinetScene::TKickA, {false}, {{{M::DrawToekickEndRabbets, 1}}}},
      {"DividerB",
       &TCabinetScene::DividerB,
       {true, false},
       {{{M::MillDividerBRightFace, 1}, {M::DrawSlideHolesDividerBRightFace, 1}},
        {{M::MillDividerBLeftFace, 1}, {M::DrawSlideHolesDividerBLeftFace, 1}}}},
      {"TopRail", &TCabinetScene::TRail, {false}, {{{M::MillTopRail, 1}}}},
      {"BotRail", &TCabinetScene::BRail, {false}, {{{M::MillBottomRail, 1}}}},
      {"LeftStile", &TCabinetScene::LStile, {false}, {{{M::MillLeftStile, 1}}}},
      {"RightStile", &TCabinetScene::RStile, {false}, {{{M::MillRightStile, 1}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    scene::TCube* cube = Scene().*c.object;
    ASSERT_NE(cube, nullptr);
    cube->Visible = true;
    const auto files = EmitOne(c.code);
    ASSERT_EQ(files.size(), c.mills.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(files[i].Flip, c.flips[i]);
      EXPECT_EQ(files[i].Mills, c.mills[i]);
    }
  }
  // Without the half dado the bottom is one file with its own machining.
  cabinet.Milling[MillingSwitch::FiftyPercentDado] = 0;
  const auto bottom = EmitOne("Bottom");
  ASSERT_EQ(bottom.size(), 1u);
  EXPECT_EQ(bottom[0].Mills, (TFileMills{{M::MillBottom, 1}}));
}

// Partitions and drawer dividers are families: each member names its own
// section's routine, the drawer dividers set their section first.
TEST_F(MachiningRig, FamilyMembersDrawTheirSectionsRoutines) {
  const TArea sections[3] = {AreaA, AreaB, AreaC};
  const M partition[3] = {M::MillPartitionA, M::MillPartitionB, M::MillPartitionC};
  const char* letters[3] = {"A", "B", "C"};
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(letters[s]);
    scene::TCube* wall = Scene().Partition[static_cast<std::size_t>(FamilyIndex(TFamilySpace::Section3, 0, sections[s]))];
    ASSERT_NE(wall, nullptr);
    wall->Visible = true;
    drawing.Section = 1;
    const auto files = EmitOne((std::string("Partition") + letters[s]).c_str());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].Mills, (TFileMills{{partition[s], 1}}));
    for (int n = 1; n <= 2; ++n) {
      scene::TCube* div = Scene().DwDiv[static_cast<std::size_t>(FamilyIndex(TFamilySpace::Lower6, n, sections[s]))];
      ASSERT_NE(div, nullptr);
      div->Visible = true;
      drawing.Section = 9;
      const auto faces = EmitOne((std::string("Div") + letters[s] + std::to_string(n)).c_str());
      ASSERT_EQ(faces.size(), 2u);
      const M right = n == 1 ? M::DrawSlideHolesDrawerDivider1RightFace : M::DrawSlideHolesDrawerDivider2RightFace;
      const M left = n == 1 ? M::DrawSlideHolesDrawerDivider1LeftFace : M::DrawSlideHolesDrawerDivider2LeftFace;
      EXPECT_EQ(faces[0].Mills, (TFileMills{{right, s + 1}}));
      EXPECT_EQ(faces[1].Mills, (TFileMills{{left, s + 1}}));
    }
  }
}

}  // namespace
}  // namespace trevona::testing
