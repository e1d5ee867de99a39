// The cabinets the CNC output got wrong, made through the editor: holes in
// the air of shallow panels, slide holes past a panel's end, notches longer
// than their divider, and the corner-45 runners that never reached the saw.
#include "CncRunFixture.h"

namespace trevona {
namespace {

using test::CncRunFixture;
using test::TPartFile;

class CncOutputCases : public CncRunFixture {
 protected:
  const TPartFile* File(const std::vector<TPartFile>& files, const std::string& code) const {
    for (const TPartFile& f : files)
      if (f.Name.rfind(code + "-", 0) == 0) return &f;
    return nullptr;
  }
  static int Count(const TPartFile& f, const std::string& type, const std::string& layer) {
    int n = 0;
    for (const auto& s : f.Shapes) n += s.Type == type && s.Layer == layer;
    return n;
  }
  // No file machines off its part; what was left out was told in one
  // warning, before the nesting question.
  std::string ToldOnce(const std::vector<TPartFile>& files) {
    for (const TPartFile& f : files) {
      const auto faults = Faults(f);
      EXPECT_TRUE(faults.empty()) << faults.front();
    }
    // The cut list's own size warnings (a negative size, parts of no size
    // left out) aside.
    std::size_t warnings = 0, warning = Answers.Shown.size(), question = Answers.Shown.size();
    for (std::size_t i = 0; i < Answers.Shown.size(); ++i) {
      const std::string& m = Answers.Shown[i].Message;
      const bool told = Answers.Shown[i].Kind == TBoxKind::Warning && m != TWood::CabinetSizeWarning &&
                        m.rfind("Values in the cutlist width or length returned a zero or negative result.", 0) != 0;
      warnings += told;
      if (told && warning == Answers.Shown.size()) warning = i;
      if (Answers.Shown[i].Message == kDxfProcessingQuestion) question = i;
    }
    EXPECT_EQ(warnings, 1u);
    EXPECT_LT(warning, question);
    std::vector<std::string> paths;
    for (const TPartFile& f : files) paths.push_back(f.Path);
    EXPECT_EQ(test::AuditDxf(paths), "");
    return RunProblems();
  }
  // A corner-45 cabinet of two sections with lower drawers and a partition
  // (in a corner cabinet every section takes it), its partition area
  // holding a drawer or not.
  void CornerCabinet(bool partitionDrawer) {
    Click(false, 2, true);  // Corner 45
    Run(TInteriorCommand::AddMullion);
    SelectSection(1);
    Run(TInteriorCommand::AddDrawer);
    SelectSection(2);
    Run(TInteriorCommand::AddDrawer);
    Run(TInteriorCommand::AddPartition);
    if (partitionDrawer) Run(TInteriorCommand::AddDrawer);
  }
};

// A wall-depth side keeps the slide holes at "First Hole Position" and loses
// those at "Second Hole Position", which lie behind its back edge.
TEST_F(CncOutputCases, AShallowSideLosesTheHolesPastItsBackAndTheRunSaysWhy) {
  SetDimension("Cabinet Depth", 12.375);  // sides 11 5/8 deep behind the face frame
  const auto files = FullDxfRun();
  const std::string said = ToldOnce(files);
  for (const char* side : {"LSide", "RSide"}) {
    SCOPED_TRACE(side);
    const TPartFile* f = File(files, side);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Width, 11.625);
    int first = 0;
    for (const auto& s : f->Shapes)
      if (s.Type == "CIRCLE") {
        EXPECT_NEAR(s.Points[0].Y, 11.625 - 1.45669, 1e-6);
        ++first;
      }
    EXPECT_GT(first, 0);
    EXPECT_NE(said.find("Untitled.k3D: Second Hole Position 20 11/32 is past the back of " + std::string(side) +
                        " (11 5/8 deep): its holes were left out."),
              std::string::npos)
        << said;
  }
}

// The slides beside the lower drawers of a corner-45 cabinet are measured
// from the top of the divider as built, which ends at the partition rail,
// not from the carcass top: they land on the divider.
TEST_F(CncOutputCases, CornerDividerSlidesAreMeasuredFromTheDividersOwnTop) {
  CornerCabinet(false);
  const auto files = FullDxfRun();
  for (const TPartFile& f : files) EXPECT_TRUE(Faults(f).empty()) << Faults(f).front();
  EXPECT_EQ(RunProblems().find("drawer-slide holes"), std::string::npos) << RunProblems();
  const TPartFile* right = File(files, "DividerARS");
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(Count(*right, "CIRCLE", "Hole"), 2);
  // The hole pair stands level with the drawer side of 1B.
  const TCabinetScene& s = Model->Scene();
  const scene::TCube& divider = *s.DividerA;
  const double top = divider.Position.y + divider.CubeHeight / 2 + Model->Layout().DividerTopDado;
  const double expected = right->Length - (top - s.DrawerLSide[4]->Position.y);
  for (const auto& shape : right->Shapes)
    if (shape.Type == "CIRCLE") {
      EXPECT_NEAR(shape.Points[0].X, expected, 1e-4);
    }
}

// Drawers stacked below a short cabinet's box have no panel beside them:
// their slide holes are left out, by part name.
TEST_F(CncOutputCases, SlidesOfDrawersBelowAShortCabinetAreLeftOutByName) {
  SetDimension("Cabinet Height", 22 + 15 / 16.0);
  Run(TInteriorCommand::AddMullion);
  Run(TInteriorCommand::AddMullion);
  SelectSection(1);
  Run(TInteriorCommand::AddOpening);
  Run(TInteriorCommand::AddDrawer);
  const std::string said = ToldOnce(FullDxfRun());
  EXPECT_NE(said.find("Untitled.k3D: The drawer-slide holes at 17 1/2 from the top are past the end of DividerALS "
                      "(16 1/4 long) and were left out."),
            std::string::npos)
      << said;
}

// A 12 1/4-in. corner cabinet under a 3 1/4-in. carcass rail: the rail's
// notch is longer than the divider, which is cut as its plain rectangle.
TEST_F(CncOutputCases, ANotchLongerThanItsDividerGivesThePlainRectangle) {
  SetDimension("Cabinet Height", 12.25);
  Click(true, 2, true);    // Carcass Rail
  Click(false, 24, true);  // Notch Dividers
  SetDimension("Rail Carcass Width", 3.25);
  CornerCabinet(true);
  const auto files = FullDxfRun();
  const std::string said = ToldOnce(files);
  const TPartFile* divider = File(files, "DividerARS");
  ASSERT_NE(divider, nullptr);
  EXPECT_EQ(divider->Length, 2.4375);
  const auto& outline = divider->Shapes.front().Points;
  ASSERT_EQ(outline.size(), 4u);
  EXPECT_EQ(outline[2].X, 2.4375);
  EXPECT_EQ(outline[2].Y, divider->Width);
  EXPECT_NE(said.find("Untitled.k3D: DividerARS is drawn as a plain 2 7/16 x "), std::string::npos) << said;
  EXPECT_NE(said.find(" rectangle: the notches and steps of its outline do not fit the part."), std::string::npos);
}

// The corner-45 drawer runners are rows of the carcass beside the dividers,
// in the dividers' stock, each with a plain part file of its listed size.
TEST_F(CncOutputCases, CornerRunnersAreListedAndCutFromTheDividersStock) {
  CornerCabinet(true);
  const auto files = FullDxfRun();
  const TCabinetScene& s = Model->Scene();
  const TPartFile* divider = File(files, "DividerALS");
  ASSERT_NE(divider, nullptr);
  const std::string folder = fs::path(divider->Path).parent_path().filename().string();
  int rows = 0;
  for (int i = 0; i < Wood1.PartCount; ++i)
    if (Wood1.PartTable[static_cast<std::size_t>(i)].PartNames == "Drawer Runner(s)")
      rows += Wood1.PartTable[static_cast<std::size_t>(i)].Quantity;
  int shown = 0;
  for (auto [code, cube] : {std::pair{"DwRunL", s.DwRunL}, std::pair{"DwRunR", s.DwRunR},
                            std::pair{"DwRunPL", s.DwRunPL}, std::pair{"DwRunPR", s.DwRunPR}}) {
    SCOPED_TRACE(code);
    const TPartFile* f = File(files, code);
    ASSERT_EQ(f != nullptr, cube->IsShown());
    if (!f) continue;
    ++shown;
    EXPECT_EQ(fs::path(f->Path).parent_path().filename().string(), folder);
    EXPECT_FLOAT_EQ(static_cast<float>(f->Length), cube->CubeHeight);
    EXPECT_FLOAT_EQ(static_cast<float>(f->Width), cube->CubeWidth);
    EXPECT_TRUE(Faults(*f).empty());
    EXPECT_EQ(Count(*f, "POLYLINE", "CutOut"), 1);
    EXPECT_EQ(f->Shapes.size(), 1u);  // nothing let into a runner
  }
  EXPECT_GE(shown, 3);
  EXPECT_EQ(rows, shown);
  // The rows do not depend on DXF output.
  Commands->RunSingleCabinet(TCutListKind::Full);
  int listed = 0;
  for (int i = 0; i < Wood1.PartCount; ++i)
    if (Wood1.PartTable[static_cast<std::size_t>(i)].PartNames == "Drawer Runner(s)")
      listed += Wood1.PartTable[static_cast<std::size_t>(i)].Quantity;
  EXPECT_EQ(listed, shown);
}

}  // namespace
}  // namespace trevona
