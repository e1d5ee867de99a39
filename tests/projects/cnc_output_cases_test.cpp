// The cabinets the CNC output got wrong, made through the editor: holes in
// the air of shallow panels, slide holes past a panel's end, notches longer
// than their divider, the corner-45 runners and partition dividers that
// never reached the saw, a hidden kick filler that still lengthened its side,
// runner rows thicker than their stock and warnings deaf to the unit mode.
#include <functional>

#include "CncRunFixture.h"
#include "platform/NumberText.h"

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
    // The cut list's own warnings (a negative size, parts of no size left
    // out, doors and drawers it does not make) aside.
    std::size_t warnings = 0, warning = Answers.Shown.size(), question = Answers.Shown.size();
    for (std::size_t i = 0; i < Answers.Shown.size(); ++i) {
      const std::string& m = Answers.Shown[i].Message;
      const bool told = Answers.Shown[i].Kind == TBoxKind::Warning && m != TWood::CabinetSizeWarning &&
                        m.rfind("Values in the cutlist width or length returned a zero or negative result.", 0) != 0 &&
                        m.rfind("There is no room to make these ", 0) != 0;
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
  // The rows of one labelled group.
  std::vector<const TPartRowRecord*> Rows(const std::string& group) const {
    std::vector<const TPartRowRecord*> rows;
    for (int i = 0; i < Wood1.PartCount; ++i)
      if (Wood1.PartTable[static_cast<std::size_t>(i)].PartNames == group)
        rows.push_back(&Wood1.PartTable[static_cast<std::size_t>(i)]);
    return rows;
  }
};

// A wall-depth side keeps the slide holes at "First Hole Position" and loses
// those at "Second Hole Position", which lie behind its back edge; the run
// says so in the sixteenths the user shows lengths in, and names the unit.
TEST_F(CncOutputCases, AShallowSideLosesTheHolesPastItsBackAndTheRunSaysWhy) {
  SetDimension("Cabinet Depth", 12.375);  // sides 11 5/8 deep behind the face frame
  const auto files = FullDxfRun();
  const std::string said = ToldOnce(files);
  for (auto [side, name] : {std::pair{"LSide", "Left Side(s) A1"}, std::pair{"RSide", "Right Side(s) A1"}}) {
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
    EXPECT_NE(said.find("Untitled.k3D: Second Hole Position 20 3/8 inch is past the back of " + std::string(name) +
                        " (11 5/8 inch deep): its holes were left out."),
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

// Drawers stacked below a short cabinet's box reach past the bottom of
// their area: such a drawer is not made, so none of its parts, nor the slide
// holes beside it, reaches a part file; it is named, with the rail under it
// and the door that has no opening.
TEST_F(CncOutputCases, SlidesOfDrawersBelowAShortCabinetAreLeftOutByName) {
  SetDimension("Cabinet Height", 22 + 15 / 16.0);
  Run(TInteriorCommand::AddMullion);
  Run(TInteriorCommand::AddMullion);
  SelectSection(1);
  Run(TInteriorCommand::AddOpening);
  Run(TInteriorCommand::AddDrawer);
  const std::vector<TPartFile> files = FullDxfRun();
  for (const TPartFile& f : files) {
    const auto faults = Faults(f);
    EXPECT_TRUE(faults.empty()) << faults.front();
  }
  EXPECT_EQ(RunProblems().find("drawer-slide holes"), std::string::npos) << RunProblems();
  // The three slots take more than the lower area (no check stands in this
  // fixture): the last drawer and the rail under it lie below it, and the
  // door under them has no opening. Each is named, none is cut.
  EXPECT_EQ(Wood1.Unmade, (std::vector<std::string>{"Mid Rail 3A", "Drawer 3A", "Door 1A"}));
  for (const char* code : {"DwFace3A", "DwFront3A", "DwBack3A", "DwLSide3A", "DwRSide3A", "DwBott3A", "MidRail3A"})
    EXPECT_EQ(File(files, code), nullptr) << code;
  EXPECT_NE(File(files, "DwFace1A"), nullptr);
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
  // The list writes the width as it was stored, the outline the float's own
  // digits: both name the same float.
  EXPECT_EQ(static_cast<float>(outline[2].Y), static_cast<float>(divider->Width))
      << FloatText(outline[2].Y) << " in the outline, " << StoredText(divider->Width) << " in the list";
  EXPECT_NE(said.find("Untitled.k3D: Divider(s) A1 is drawn as a plain 2 7/16 x "), std::string::npos) << said;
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
  // The printed list carries them too.
  int printed = 0;
  for (const std::string& line : Cut1.List) printed += line.find("Drawer Runner(s)") != std::string::npos;
  EXPECT_GE(printed, 1);
}

// A corner cabinet of three sections, partitions in A, B and C, two
// partition drawers in B. The partition dividers beside those drawers are
// rows of the dividers' stock with a plain part file each, and the printed
// cut list shows them with the runners.
TEST_F(CncOutputCases, CornerPartitionDividersAreListedAndCut) {
  MakeCornerPartitionDrawerCabinet();
  const TCabinetScene& s = Model->Scene();
  ASSERT_TRUE(s.PartDivA->IsShown());
  ASSERT_TRUE(s.PartDivB->IsShown());
  const auto files = FullDxfRun();
  const TPartFile* divider = File(files, "DivBLS1");  // the drawer divider between the two drawers
  ASSERT_NE(divider, nullptr);
  const std::string folder = fs::path(divider->Path).parent_path().filename().string();
  for (auto [code, cube] : {std::pair{"PartDivA", s.PartDivA}, std::pair{"PartDivB", s.PartDivB}}) {
    SCOPED_TRACE(code);
    const TPartFile* f = File(files, code);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(fs::path(f->Path).parent_path().filename().string(), folder);
    EXPECT_FLOAT_EQ(static_cast<float>(f->Length), cube->CubeHeight);
    EXPECT_FLOAT_EQ(static_cast<float>(f->Width), cube->CubeWidth);
    EXPECT_TRUE(Faults(*f).empty());
    EXPECT_EQ(f->Shapes.size(), 1u);  // its outline, nothing let into it
  }
  const auto rows = Rows("Partition Divider(s)");  // equal rows merged
  int count = 0;
  for (const TPartRowRecord* r : rows) count += r->Quantity;
  EXPECT_EQ(count, 2);
  for (const TPartRowRecord* r : rows) EXPECT_EQ(r->TextStock, Rows("Drawer Divider(s)   BP").at(0)->TextStock);

  // The printed list carries them.
  Commands->RunSingleCabinet(TCutListKind::Full);
  int printed = 0;
  for (const std::string& line : Cut1.List) printed += line.find("Partition Divider(s)") != std::string::npos;
  EXPECT_EQ(printed, static_cast<int>(rows.size()));
}

// A person's steps on the face-frame template: the kick filler under the
// left side is hidden by "Scribe Left" and then resized no more, yet it
// lengthened the side by its stale width. The side is listed as the model
// shows it, cut square, and the list is the list of the saved file opened
// in a program just started.
TEST_F(CncOutputCases, AHiddenKickFillerLeavesTheSideAsShown) {
  Click(false, 42, true);  // Toekick Sleeper Right (turns on Toekick Detached)
  ASSERT_EQ(Session.Cabinet().Milling[MillingItem::ToekickDetached], 1);
  SetDimension("Toekick Height", 3);
  Click(false, 35, true);  // Scribe Left
  SetDimension("Toekick Height", 4.25);
  const TCabinetScene& s = Model->Scene();
  ASSERT_FALSE(s.LSleepA->IsShown());
  ASSERT_EQ(s.LSide->CubeHeight, 30.25f);

  const auto files = FullDxfRun();
  const auto sides = Rows("Left Side(s)");
  ASSERT_EQ(sides.size(), 1u);
  EXPECT_EQ(sides[0]->Length, 30.25);
  const TPartFile* side = File(files, "LSide");
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->Length, 30.25);
  for (const auto& p : side->Shapes.front().Points)  // square ends: no kick notch
    EXPECT_TRUE(p.X == 0 || p.X == 30.25) << p.X;  // the closed rectangle: no kick notch
  for (const TPartFile& f : files) EXPECT_TRUE(Faults(f).empty()) << Faults(f).front();

  Commands->RunSingleCabinet(TCutListKind::Full);
  const std::vector<std::string> edited = ListedRows();
  const fs::path file = Data / "Cabinets" / "Kick.k3D";
  ASSERT_TRUE(WriteCabinetFile(file, Session.Cabinet()));
  EXPECT_EQ(test::TFreshProgram().RowsOf(file), edited);
}

// With Partitions/Dividers at 1/2, every runner row and its files are as
// thick as the stock they name, and so is the runner in the model.
TEST_F(CncOutputCases, RunnersAreAsThickAsTheirStock) {
  SetPartThickness("Partitions/Dividers", 0, "1/2");
  ASSERT_EQ(Session.Cabinet().thk[Category::PartitionsDividers], 0.5);
  CornerCabinet(true);
  const TCabinetScene& s = Model->Scene();
  for (const scene::TCube* runner : {s.DwRunL, s.DwRunR, s.DwRunPL, s.DwRunPR}) EXPECT_EQ(runner->CubeDepth, 0.5f);
  const auto files = FullDxfRun();
  const auto runners = Rows("Drawer Runner(s)");
  ASSERT_FALSE(runners.empty());
  for (const TPartRowRecord* r : runners) {
    EXPECT_EQ(r->Depth, 0.5) << r->TextStock;
    EXPECT_TRUE(r->TextStock.ends_with("-1/2")) << r->TextStock;
  }
  for (auto [code, cube] : {std::pair{"DwRunL", s.DwRunL}, std::pair{"DwRunR", s.DwRunR},
                            std::pair{"DwRunPL", s.DwRunPL}, std::pair{"DwRunPR", s.DwRunPR}}) {
    const TPartFile* f = File(files, code);
    ASSERT_EQ(f != nullptr, cube->IsShown()) << code;
    if (!f) continue;
    EXPECT_TRUE(fs::path(f->Path).parent_path().filename().string().ends_with("-0.5")) << f->Path;
  }
}

// A face-frame corner cabinet of 18 1/4 whose section B stacks four slots
// in a lower area of 10 3/4: the last three drawers reach past its bottom,
// where their slide holes once landed on the very end of the sides. Those
// drawers are not made, so in every unit mode the run drills no slide hole
// at or past the end of a part, and the list names them.
TEST_F(CncOutputCases, DrawersPastTheirAreaDrillNoSlideHolesAtAPartsEnd) {
  const fs::path file = fs::path(TREVONA_SOURCE_DIR) / "tests/projects/cases/SlideHolesAtTheEnd.k3D";
  Session.OpenCabinet.FileName = file.filename().string();
  Session.OpenCabinet.FilePath = file;
  Session.OpenCabinet.Directory = file.parent_path();
  Session.OpenCabinetClockTimer();
  ASSERT_EQ(Session.Cabinet().dims[Dim::CabinetHeight], 18.25);
  struct Mode {
    std::function<bool()> to;
    std::string length;
  };
  const Mode modes[] = {
      {[] { return true; }, "18 1/4 inch"},
      {[this] { return DecimalOnExecute(Units, Fraction1, Desktop); }, "18.25 inch"},
      {[this] {
         return DecimalOnExecute(Units, Fraction1, Desktop) && FractionSelectExecute(Units, Fraction1, Desktop);
       },
       "464 mm"},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.length);
    ASSERT_TRUE(mode.to());
    Answers.Shown.clear();
    for (const TPartFile& f : FullDxfRun()) {
      const auto faults = Faults(f);
      EXPECT_TRUE(faults.empty()) << faults.front();
    }
    EXPECT_EQ(RunProblems().find("drawer-slide holes"), std::string::npos) << RunProblems();
    EXPECT_EQ(Wood1.Unmade, (std::vector<std::string>{"Mid Rail 2B", "Mid Rail 4B", "Drawer 2B", "Drawer 3B",
                                                      "Drawer 4B", "Door 1B"}));
  }
}

// One box speaks one unit, and names it: the shallow side's left-out holes
// and a part narrower than the router bit are told in the unit mode the
// screen shows, the hole positions of the Machining page too.
TEST_F(CncOutputCases, ARunsWarningsSpeakTheUnitModeAndNameIt) {
  SetDimension("Cabinet Depth", 12.375);  // sides 11 5/8 deep behind the face frame
  EXPECT_EQ(Session.Controls.HoleToBack, "Second Hole Position: (mm) 517");
  struct Mode {
    const char* name;
    std::function<bool()> to;
    const char* holes;
  };
  const Mode modes[] = {
      {"fractions", [] { return true; }, "Second Hole Position 20 3/8 inch is past the back of Left Side(s) A1 (11 5/8 inch deep)"},
      {"decimals", [this] { return DecimalOnExecute(Units, Fraction1, Desktop); },
       "Second Hole Position 20.35 inch is past the back of Left Side(s) A1 (11.62 inch deep)"},
      {"millimetres",
       [this] { return DecimalOnExecute(Units, Fraction1, Desktop) && FractionSelectExecute(Units, Fraction1, Desktop); },
       "Second Hole Position 517 mm is past the back of Left Side(s) A1 (295 mm deep)"},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    ASSERT_TRUE(mode.to());
    Answers.Shown.clear();
    ToldOnce(FullDxfRun());
    const std::string said = RunProblems();
    EXPECT_NE(said.find("Untitled.k3D: " + std::string(mode.holes) + ": its holes were left out."), std::string::npos)
        << said;
  }
}

}  // namespace
}  // namespace trevona
