// Machining of the part drawings: the cross-dado table, the back cuts, the
// hole pairs, line boring, slide holes, the face-frame and side-frame
// members, the toe-kick rabbets and the bottom's half dado. Every written
// file is read back by ezdxf when the run ends (CncFixture.h).
#include <cmath>
#include <cstring>

#include "CncFixture.h"
#include "cnc/DXFForm.h"
#include "cnc/DxfEntities.h"

namespace trevona::test {
namespace {

// One entity of a part file: a polyline with its vertices or a circle.
struct TShape {
  // Kind is the entity type and Layer its group 8. Thickness is group 39 kept as the file's own
  // text, so depths compare exactly as written, for example "-0.25".
  std::string Kind, Layer, Thickness;
  std::vector<std::pair<double, double>> Points;  // vertices, or the circle's centre
  std::string Text;                                // "x,y x,y ..." as written
};

// Walks the file's entities in order. Each POLYLINE or CIRCLE opens a new record, and each later
// VERTEX adds a point to the newest record. Records on layer CutOut are then dropped.
std::vector<TShape> Shapes(const fs::path& file) {
  const std::string bytes = ReadBytes(file);
  std::vector<TShape> out;
  std::vector<TDxfGroup> scratch;
  ForEachDxfEntity(bytes, scratch, [&](const TDxfEntity& e) {
    if (e.Type == "POLYLINE" || e.Type == "CIRCLE") {
      // A circle does not return here, so its own 10/20 groups become its single point, the
      // centre. A polyline returns, so only its VERTEX entities add corners.
      out.push_back({std::string(e.Type), std::string(e.Get("8")), std::string(e.Get("39")), {}, ""});
      if (e.Type == "POLYLINE") return;
    } else if (e.Type != "VERTEX" || out.empty()) {
      // Any other entity is skipped, and so is a vertex that comes before any polyline or circle.
      return;
    }
    // A vertex of the polyline, or the circle's centre.
    const std::string_view x = e.Get("10"), y = e.Get("20");
    // std::stod throws on text that does not begin with a number, so a malformed coordinate stops
    // the test with an exception instead of adding a point.
    out.back().Points.emplace_back(std::stod(std::string(x)), std::stod(std::string(y)));
    std::string& text = out.back().Text;
    // Points are joined by single spaces in the file's own digits, for example "19.625,23.1875
    // 19.625,-0.1875 ...", so tests can compare whole cuts as one string.
    text += (text.empty() ? "" : " ") + std::string(x) + "," + std::string(y);
  });
  // The outline is not machining.
  std::erase_if(out, [](const TShape& s) { return s.Layer == "CutOut"; });
  return out;
}

// SetUp puts the hole rows 2 and 20 from the front edge and uses a 23 x 30 part. Tests later
// change Cabinet, Layout, FaceFrameFlag, Part and Positions and expect the form to draw from the
// new values.
class PanelMachining : public TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    std::memset(&Cabinet, 0, sizeof Cabinet);
    // With one section, MillRightSide reads the RightSideOneSection face.
    // RightSideReadsTheFaceOfItsSectionCount shows the other counts.
    Cabinet.SectionCount = 1;
    Dxf.Enable = true;
    Dxf.DXFOut = "Birch Ply-0.75";
    Dxf.BitDiameter = 0.375;
    Dxf.HoleFront = 2;
    Dxf.HoleBack = 20;
    Dxf.HoleRadius = 0.125;
    Dxf.HoleDepth = 0.5;
    Dxf.HoleSpacing = 1.25;
    Form.Attach(Cabinet, Layout, FaceFrameFlag, Part, Dxf);
    Form.Positions = &Positions;
    Part = {23, 30, 0.75, "Birch Ply-3/4", 0};
  }

  template <typename F>
  fs::path Draw(F draw, const std::string& name = "Part") {
    Dxf.OpenPartFile(name, "Carcass");
    Dxf.WriteSection("ENTITIES");
    draw();
    Dxf.WriteEndSec();
    Dxf.WriteEof();
    return Dxf.OutputFolder() / Dxf.DXFOut / (name + ".dxf");
  }
  // Runs one routine into a fresh part file and reads its shapes back. A routine that writes
  // nothing gives an empty vector.
  std::vector<TShape> Mill(TMillRoutine routine) {
    return Shapes(Draw([&] { Form.Mill(routine); }));
  }
  static std::vector<std::string> Texts(const std::vector<TShape>& shapes) {
    std::vector<std::string> out;
    for (const TShape& s : shapes) out.push_back(s.Text);
    return out;
  }

  TCabinetRecord Cabinet;
  TCabinetLayout Layout;
  TMillingPositions Positions;
  std::uint8_t FaceFrameFlag = 1;
  TDXFForm Form;
};

// Milling bytes and items the tests switch.
constexpr int kDadoBack = 6, kDadoDividers = 8, kDadoDrawerDividers = 10, kDadoPartitions = 13, kDadoShelves = 14,
              kDadoTop = 15, kDadoBottom = 16, kRabbetBackFull = 25, kRabbetToekickLeft = 30, kRabbetToekickRight = 31,
              kRabbetTop = 32, kRabbetDadoFace = 33, kShelvesAdjustable = 37;

TEST_F(PanelMachining, ShelfDadoWorkedExamples) {
  Cabinet.thk[Category::CabinetShelves] = 0.75;
  Cabinet.thk[Machining::OverCut] = 0.02;
  Cabinet.dims[Dim::DadoShelf] = 0.25;
  Cabinet.Milling[kDadoShelves] = 1;
  Positions.ShelfDados[DadoFace::LeftSide][4] = 10;
  Positions.ShelfDados[DadoFace::RightSideOneSection][4] = 10;
  struct Case {
    const char* label;
    std::uint8_t faceFrame;
    double blindEnd;
    TMillRoutine routine;
    std::string want;
  };
  // Worked on the 30-long side with the shelf at p = 10 and t = 0.75. On the left side the dado is
  // centred at L - p = 20 and runs from 20 - 0.375 = 19.625 to 20 + 0.375 + 0.02 = 20.395. On the
  // right side it is centred at p = 10 and runs from 10 - 0.375 - 0.02 = 9.605 to 10.375. Y runs
  // half the 0.375 bit past both edges, except that frameless stops at 23 - 0.5 = 22.5.
  const Case cases[] = {
      {"face frame, left side", 1, 0, TMillRoutine::MillLeftSide,
       "19.625,23.1875 19.625,-0.1875 20.395,-0.1875 20.395,23.1875"},
      {"frameless, left side", 0, 0.5, TMillRoutine::MillLeftSide,
       "19.625,22.5 19.625,-0.1875 20.395,-0.1875 20.395,22.5"},
      {"face frame, right side of one section", 1, 0, TMillRoutine::MillRightSide,
       "10.375,23.1875 10.375,-0.1875 9.605,-0.1875 9.605,23.1875"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FaceFrameFlag = c.faceFrame;
    // The blind end only matters when frameless. The face-frame cases keep 0 and still run out to
    // 23.1875.
    Cabinet.thk[Machining::BlindEndPoint] = c.blindEnd;
    const auto shapes = Mill(c.routine);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].Layer, "Dado");
    EXPECT_EQ(shapes[0].Thickness, "-0.25");
    EXPECT_EQ(shapes[0].Text, c.want);
  }
}

// Every routine of the cross-dado table, with one carried part at p = 10 of
// thickness t = 0.5: the dado covers the span its rule gives, runs out the
// back edge and stops at the front edge by the set-up, and draws nothing
// with its option off or with the position 0.
TEST_F(PanelMachining, EveryCrossDadoRoutineCoversItsSpan) {
  // b is half the 0.375 bit, the distance a dado runs past an edge it leaves.
  const double t = 0.5, OC = 0.0625, L = 30, W = 23, p = 10, blind = 0.75, b = 0.1875;
  // Thickness entries 0, 1, 8 and 13 all take t, so every routine's span below is worked from t =
  // 0.5.
  for (int k : {0, 1, 8, 13}) Cabinet.thk[k] = t;
  Cabinet.thk[Machining::OverCut] = OC;
  Cabinet.thk[Machining::BlindEndPoint] = blind;
  FaceFrameFlag = 0;
  // Set up once, frameless with the blind end 0.75. DrawCrossDados is then called directly rather
  // than through Mill, and its Y ends are checked against this set-up.
  Form.MachiningSetUp();
  for (const TCrossDadoRoutine& r : CrossDadoRoutines()) {
    for (bool half : {false, true}) {
      if (half && !r.HalfBottom) continue;
      SCOPED_TRACE(std::string(r.Name) + (half ? " half" : ""));
      // Only routines with HalfBottom get the second pass. The switch is written on every pass, so
      // a full pass never inherits it.
      Cabinet.Milling[MillingSwitch::FiftyPercentDado] = half;
      Cabinet.dims[r.DepthItem] = 0.375;
      Positions = {};
      using T = TCrossDadoRoutine::TTable;
      // A routine with a row below zero reads the one-section right-side face.
      const int row = r.Row < 0 ? DadoFace::RightSideOneSection : r.Row;
      double* entries = r.Table == T::Shelf           ? Positions.ShelfDados[row]
                        : r.Table == T::Partition     ? Positions.PartitionDados[row]
                        : r.Table == T::TopBottom     ? Positions.TopBottomDados[row]
                        : r.Table == T::Divider       ? Positions.DividerDados[row]
                                                      : Positions.DrawerDividerDados[row];
      // First with the option off, then with it on but every position zero (Positions was just
      // cleared). Neither may draw anything.
      Cabinet.Milling[r.Option] = 0;
      EXPECT_TRUE(Shapes(Draw([&] { Form.DrawCrossDados(r); })).empty()) << "option off";
      Cabinet.Milling[r.Option] = 1;
      EXPECT_TRUE(Shapes(Draw([&] { Form.DrawCrossDados(r); })).empty()) << "no position";
      // Only the last entry of the routine's range gets p; for example, First 4 and Count 2 would
      // set entry 5. This checks that the whole range is read.
      entries[r.First + r.Count - 1] = p;
      const auto shapes = Shapes(Draw([&] { Form.DrawCrossDados(r); }));
      // Switched off at once, so a later routine that shares this option still starts its "option
      // off" check with the option cleared.
      Cabinet.Milling[r.Option] = 0;
      ASSERT_EQ(shapes.size(), 1u);
      EXPECT_EQ(shapes[0].Layer, "Dado");
      EXPECT_EQ(shapes[0].Thickness, "-0.375");
      // The bounding box of the four corners is compared, so the order of the corners does not
      // matter here.
      double lo = 1e9, hi = -1e9, ylo = 1e9, yhi = -1e9;
      for (auto [x, y] : shapes[0].Points) {
        lo = std::min(lo, x), hi = std::max(hi, x), ylo = std::min(ylo, y), yhi = std::max(yhi, y);
      }
      // The X rules Dn, Rt and Rb work from p as it stands. Every other rule mirrors it to L - p,
      // unless the routine measures from the left end.
      const bool rightSide = r.X == TCrossDadoRoutine::TXRule::Dn || r.X == TCrossDadoRoutine::TXRule::Rt ||
                             r.X == TCrossDadoRoutine::TXRule::Rb;
      // For example, a left-side routine gives c = 30 - 10 = 20.
      const double c = r.FromLeftEnd || rightSide ? p : L - p;
      // U spans c - t/2 to c + t/2 + OC: 19.75 to 20.3125 at c = 20. Rt gives 9.75 to 10.3125 at c
      // = 10.
      double wantLo = c - t / 2, wantHi = c + t / 2 + OC;  // U and Rt
      // A half dado is t/2 + OC = 0.3125 wide. Off the right side it runs from c - OC/2, giving
      // 19.96875 to 20.28125. On the right side it runs from p - t/2 - 3OC/2 = 9.65625 to p - OC/2
      // = 9.96875. Full Dn and Rb dados run from 9.6875 to 10.25.
      if (half && !rightSide) wantLo = c - OC / 2, wantHi = c + t / 2 + OC / 2;
      else if (half) wantLo = p - t / 2 - 3 * OC / 2, wantHi = p - OC / 2;
      else if (r.X == TCrossDadoRoutine::TXRule::Dn || r.X == TCrossDadoRoutine::TXRule::Rb)
        wantLo = p - t / 2 - OC, wantHi = p + t / 2;
      EXPECT_NEAR(lo, wantLo, 1e-12);
      EXPECT_NEAR(hi, wantHi, 1e-12);
      // Out b beyond the back edge, the blind end short of the front.
      const bool frontAtW = r.Y == TCrossDadoRoutine::TYRule::FW;
      EXPECT_NEAR(frontAtW ? ylo : yhi, frontAtW ? -b : W + b, 1e-12);
      EXPECT_NEAR(frontAtW ? yhi : ylo, frontAtW ? W - blind : blind, 1e-12);
    }
  }
}

TEST_F(PanelMachining, RightSideReadsTheFaceOfItsSectionCount) {
  Cabinet.thk[Category::PartitionsDividers] = 0.75;
  Cabinet.Milling[kDadoPartitions] = 1;
  const int faces[] = {DadoFace::RightSideOneSection, DadoFace::RightSideTwoSections,
                       DadoFace::RightSideThreeSections};
  for (int f = 0; f < 3; ++f) Positions.PartitionDados[faces[f]][0] = 5 + f;
  // A count from outside 1-3 reads the nearest face.
  const std::pair<int, double> cases[] = {{1, 5}, {2, 6}, {3, 7}, {0, 5}, {9, 7}};
  for (auto [count, want] : cases) {
    SCOPED_TRACE(count);
    Cabinet.SectionCount = static_cast<std::uint8_t>(count);
    const auto shapes = Mill(TMillRoutine::MillRightSide);
    ASSERT_EQ(shapes.size(), 1u);
    // The right side's first corner lies at p + t/2, so count 2 reads 6 and expects 6.375.
    EXPECT_EQ(shapes[0].Points[0].first, want + 0.375);
  }
}

TEST_F(PanelMachining, ShelfStepChoosesPinsRowsOrDados) {
  Cabinet.thk[Category::CabinetShelves] = 0.75;
  Cabinet.Milling[kDadoShelves] = 1;
  Positions.ShelfDados[DadoFace::LeftSide][4] = 10;
  struct Case {
    bool adjustable, lineBore, dado;
    std::vector<std::string> want;
  };
  // On the left side the shelf at 10 mirrors to X = 20. A lone pin pair sits at its underside, 20
  // - 0.375 = 19.625, with Y 21 = 23 - HoleFront and Y 3 = 23 - HoleBack. A line-bored row of one
  // shelf puts its pair on the shelf line, X = 20. With neither adjustable shelves nor a dado
  // there is nothing.
  const Case cases[] = {
      {true, false, true, {"19.625,21", "19.625,3"}},   // one pin pair at the shelf's underside
      {true, false, false, {"19.625,21", "19.625,3"}},  // "Dado Shelves" makes no difference
      {true, true, true, {"20,21", "20,3"}},            // one shelf in a row: a pair on its line
      {false, true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.adjustable << c.lineBore << c.dado);
    Cabinet.Milling[kShelvesAdjustable] = c.adjustable;
    Cabinet.Milling[MillingSwitch::LineBoreEnable] = c.lineBore;
    Cabinet.Milling[kDadoShelves] = c.dado;
    EXPECT_EQ(Texts(Mill(TMillRoutine::MillLeftSide)), c.want);
  }
  // Adjustable shelves off with "Dado Shelves" on: the same shelf becomes a dado.
  Cabinet.Milling[kShelvesAdjustable] = 0;
  Cabinet.Milling[kDadoShelves] = 1;
  const auto dado = Mill(TMillRoutine::MillLeftSide);
  ASSERT_EQ(dado.size(), 1u);
  EXPECT_EQ(dado[0].Layer, "Dado");
}

// Holes come in pairs that share an X. This returns each pair's X and checks that both holes of
// the pair agree. An odd last hole is ignored.
std::vector<double> PairXs(const std::vector<TShape>& holes) {
  std::vector<double> xs;
  for (std::size_t i = 0; i + 1 < holes.size(); i += 2) {
    EXPECT_EQ(holes[i].Points[0].first, holes[i + 1].Points[0].first);
    xs.push_back(holes[i].Points[0].first);
  }
  return xs;
}

// Shelves at 10 and 20 on each side give one line-bored row.
TEST_F(PanelMachining, LineBoringRowsFollowTheSpanRule) {
  Cabinet.Milling[kShelvesAdjustable] = 1;
  Cabinet.Milling[MillingSwitch::LineBoreEnable] = 1;
  Positions.ShelfDados[DadoFace::LeftSide][4] = 10;
  Positions.ShelfDados[DadoFace::LeftSide][5] = 20;
  Positions.ShelfDados[DadoFace::RightSideOneSection][4] = 10;
  Positions.ShelfDados[DadoFace::RightSideOneSection][5] = 20;
  // HoleRows[1] spans 5 to 27.5, which holds (27.5 - 5) / 1.25 = 18 positions: 5, 6.25, ...,
  // 26.25. The left side mirrors them to X = 30 - p, from 25 down to 3.75. The right side keeps
  // them, from 5 up to 26.25.
  std::vector<double> left, right;
  for (int i = 0; i < 18; ++i) {
    left.push_back(25 - 1.25 * i);
    right.push_back(5 + 1.25 * i);
  }
  const auto leftHoles = Mill(TMillRoutine::MillLeftSide);
  EXPECT_EQ(PairXs(leftHoles), left);
  EXPECT_EQ(Form.HoleRows[1].Start, 5);
  EXPECT_EQ(Form.HoleRows[1].End, 27.5);
  ASSERT_FALSE(leftHoles.empty());
  // Depth -0.5 is HoleDepth.
  EXPECT_EQ(leftHoles[0].Text, "25,21") << "W - HoleFront first";
  EXPECT_EQ(leftHoles[1].Text, "25,3");
  EXPECT_EQ(leftHoles[0].Thickness, "-0.5");
  EXPECT_EQ(PairXs(Mill(TMillRoutine::MillRightSide)), right);

  // The rows are independent: the partition-area row holds one shelf.
  Positions.ShelfDados[DadoFace::LeftSide][1] = 4;
  // The row of one shelf at 4 adds one pair at X = 30 - 4 = 26, written before the 18 of the other
  // row.
  auto both = PairXs(Mill(TMillRoutine::MillLeftSide));
  ASSERT_EQ(both.size(), 19u);
  EXPECT_EQ(both[0], 26);
  // A second position above the first gives no holes.
  Positions.ShelfDados[DadoFace::LeftSide][1] = 0;
  Positions.ShelfDados[DadoFace::LeftSide][4] = 20;
  Positions.ShelfDados[DadoFace::LeftSide][5] = 10;
  // With the second position below the first, the span is empty and no pair is drawn.
  EXPECT_TRUE(Mill(TMillRoutine::MillLeftSide).empty());
}

TEST_F(PanelMachining, HoleSpacingOfZeroOrLessSkipsTheRowsAndSaysSoOnce) {
  Cabinet.Milling[kShelvesAdjustable] = 1;
  Cabinet.Milling[MillingSwitch::LineBoreEnable] = 1;
  Positions.ShelfDados[DadoFace::LeftSide][4] = 10;
  Positions.ShelfDados[DadoFace::LeftSide][5] = 20;
  Positions.ShelfDados[DadoFace::LeftSide][0] = 4;  // a row of one still gets its pair
  // A spacing of 1e-12 is treated like zero. Each value is milled twice after the messages are
  // cleared, and the note must appear only once across both calls.
  for (double spacing : {0.0, -1.25, 1e-12}) {
    SCOPED_TRACE(spacing);
    Form.Messages.clear();
    Dxf.HoleSpacing = spacing;
    // The row of one shelf at entry 0 (position 4, X = 26) needs no spacing, so it keeps its pair.
    // Only the two-shelf row is skipped.
    EXPECT_EQ(PairXs(Mill(TMillRoutine::MillLeftSide)), std::vector<double>{26});
    EXPECT_EQ(PairXs(Mill(TMillRoutine::MillLeftSide)), std::vector<double>{26});
    ASSERT_EQ(Form.Messages.size(), 1u);
    EXPECT_NE(Form.Messages[0].find("\"Hole Spacing\""), std::string::npos);
  }
}

TEST_F(PanelMachining, HolePairOrdersAndSlidePositions) {
  Cabinet.Milling[kShelvesAdjustable] = 1;
  Cabinet.Milling[MillingSwitch::LineBoreEnable] = 1;
  Positions.ShelfDados[DadoFace::DividerALeft][4] = 10;
  Positions.SlidePositions[SlideFace::DividerALeft][0] = 8;
  Positions.PartitionSlideDividers[0] = 3;
  Positions.SlidePositions[SlideFace::LeftSide][2] = 12;
  Positions.PartitionSlideLeft = 4;
  Positions.SlidePositions[SlideFace::RightSide][1] = 12;
  Positions.PartitionSlideRight = 4;
  for (int k = 0; k < 4; ++k) Positions.PartitionSlideDrawerDividers[k][1] = 6 + k;
  // Section 2 makes each drawer-divider face read column 1. Its faces take k = 0 to 3 in the order
  // DD1 left, DD1 right, DD2 left, DD2 right, so their positions are 6 to 9.
  Form.DrawerDividerSection = 2;
  struct Case {
    TMillRoutine routine;
    std::vector<std::string> want;
  };
  // Each X here is 30 - position, except on the right side, which keeps the position: 12 and 4.
  // Left faces of dividers put the front at Y = 0 (2, then 20). The side panels and the right
  // faces put it at Y = W (21, then 3).
  const Case cases[] = {
      // Line boring on a left divider face: the back hole first.
      {TMillRoutine::MillDividerALeftFace, {"20,20", "20,2"}},
      // Slides on the same face: the front hole first.
      {TMillRoutine::DrawSlideHolesDividerALeftFace, {"22,2", "22,20", "27,2", "27,20"}},
      {TMillRoutine::DrawSlideHolesLeftSide, {"18,21", "18,3", "26,21", "26,3"}},
      {TMillRoutine::DrawSlideHolesRightSide, {"12,21", "12,3", "4,21", "4,3"}},
      // Section B reads entry [k][1].
      {TMillRoutine::DrawSlideHolesDrawerDivider1LeftFace, {"24,2", "24,20"}},
      {TMillRoutine::DrawSlideHolesDrawerDivider1RightFace, {"23,21", "23,3"}},
      {TMillRoutine::DrawSlideHolesDrawerDivider2LeftFace, {"22,2", "22,20"}},
      {TMillRoutine::DrawSlideHolesDrawerDivider2RightFace, {"21,21", "21,3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(MillRoutineName(c.routine));
    EXPECT_EQ(Texts(Mill(c.routine)), c.want);
  }
}

// A back 0.25 thick, dadoed and rabbeted, on a 4-inch kick.
void BackCuts(TCabinetRecord& cabinet, TCabinetLayout& layout) {
  // Top 0.75 and bottom 0.5 set where the side's back rabbet stops. For example, on the left side
  // it runs from 30 - 0.75/2 = 29.625 down to the 4-inch kick plus 0.5/2, which is 4.25.
  cabinet.thk[Category::CabinetTop] = 0.75;
  cabinet.thk[Category::CabinetBottom] = 0.5;
  cabinet.thk[Category::CabinetBack] = 0.25;
  cabinet.thk[Machining::OverCut] = 0.0625;
  cabinet.dims[Dim::RabbetDadoBack] = 0.375;
  cabinet.dims[Dim::InsetBackCabinet] = 0.5;
  layout.ScribeBack = 0.125;
  layout.KickAllowance = 4;
  cabinet.Milling[kDadoBack] = 1;
  cabinet.Milling[kRabbetBackFull] = 1;
}

// The back dado starts at the 0.5 inset and is back 0.25 + OC 0.0625 = 0.3125 wide, so it spans
// 0.5 to 0.8125. On the bottom it is mirrored to 22.5 to 22.1875. Cuts across the top and the
// bottom run half the bit past both ends, -0.1875 to 30.1875.
TEST_F(PanelMachining, BackCutsOfTopBottomAndSides) {
  BackCuts(Cabinet, Layout);
  struct Case {
    const char* label;
    TMillRoutine routine;
    bool topLetIn, halfBottom;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"top butts the sides: no back cut", TMillRoutine::MillTop, false, false, {}},
      {"top dadoed", TMillRoutine::MillTop, true, false,
       {"-0.1875,0 30.1875,0 30.1875,0.4375 -0.1875,0.4375", "-0.1875,0.5 30.1875,0.5 30.1875,0.8125 -0.1875,0.8125"}},
      {"bottom", TMillRoutine::MillBottom, false, false,
       {"-0.1875,23 30.1875,23 30.1875,22.5625 -0.1875,22.5625",
        "-0.1875,22.5 30.1875,22.5 30.1875,22.1875 -0.1875,22.1875"}},
      {"left side: rabbet stops mid top and mid bottom", TMillRoutine::MillLeftSide, false, false,
       {"30.1875,0.5 -0.1875,0.5 -0.1875,0.8125 30.1875,0.8125", "29.625,0 4.25,0 4.25,0.4375 29.625,0.4375"}},
      {"left side with the half bottom dado", TMillRoutine::MillLeftSide, false, true,
       {"30.1875,0.5 -0.1875,0.5 -0.1875,0.8125 30.1875,0.8125", "29.625,0 4.375,0 4.375,0.4375 29.625,0.4375"}},
      {"right side", TMillRoutine::MillRightSide, false, false,
       {"30.1875,0.5 -0.1875,0.5 -0.1875,0.8125 30.1875,0.8125", "25.75,0 0.375,0 0.375,0.4375 25.75,0.4375"}},
  };
  // The right side's X runs the other way: its rabbet starts 0.375 from X = 0 for the top and
  // stops at 30 - 4 - 0.25 = 25.75.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Cabinet.Milling[kDadoTop] = c.topLetIn;
    Cabinet.Milling[MillingSwitch::FiftyPercentDado] = c.halfBottom;
    EXPECT_EQ(Texts(Mill(c.routine)), c.want);
  }
}

// A side that stands on a detached base ends at the cabinet bottom, so its
// back rabbet runs down to the bottom there; a side that runs down beside the
// kick (attached, or over the filler named after the other side) stops it
// above the kick.
TEST_F(PanelMachining, ASideOnADetachedBaseHasItsBackRabbetRunToTheBottom) {
  // The back dado is switched off, so only the back rabbet is left to compare.
  BackCuts(Cabinet, Layout);
  Cabinet.Milling[kDadoBack] = 0;
  Cabinet.Parts[PartsItem::Toekick] = 1;
  struct Case {
    const char* label;
    TMillRoutine routine;
    bool detached, sleeperLeft, sleeperRight;
    std::string want;
  };
  // Detached, the rabbet ends half the bottom's thickness from the end, 0.25 on the left or 30 -
  // 0.25 = 29.75 on the right. A sleeper switch named after the other side keeps it stopped above
  // the kick.
  const Case cases[] = {
      {"left, attached kick", TMillRoutine::MillLeftSide, false, false, false,
       "29.625,0 4.25,0 4.25,0.4375 29.625,0.4375"},
      {"left, detached base", TMillRoutine::MillLeftSide, true, false, false,
       "29.625,0 0.25,0 0.25,0.4375 29.625,0.4375"},
      {"left, detached, own-side sleeper switch", TMillRoutine::MillLeftSide, true, true, false,
       "29.625,0 0.25,0 0.25,0.4375 29.625,0.4375"},
      {"left, detached, filler under it", TMillRoutine::MillLeftSide, true, false, true,
       "29.625,0 4.25,0 4.25,0.4375 29.625,0.4375"},
      {"right, attached kick", TMillRoutine::MillRightSide, false, false, false,
       "25.75,0 0.375,0 0.375,0.4375 25.75,0.4375"},
      {"right, detached base", TMillRoutine::MillRightSide, true, false, false,
       "29.75,0 0.375,0 0.375,0.4375 29.75,0.4375"},
      {"right, detached, filler under it", TMillRoutine::MillRightSide, true, true, false,
       "25.75,0 0.375,0 0.375,0.4375 25.75,0.4375"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Cabinet.Milling[MillingItem::ToekickDetached] = c.detached;
    Cabinet.Milling[MillingItem::ToekickSleeperLeft] = c.sleeperLeft;
    Cabinet.Milling[MillingItem::ToekickSleeperRight] = c.sleeperRight;
    EXPECT_EQ(Texts(Mill(c.routine)), std::vector<std::string>{c.want});
  }
}

TEST_F(PanelMachining, SideTopRabbetsAndHalfBottomDados) {
  Cabinet.thk[Category::CabinetTop] = 0.75;
  Cabinet.thk[Category::CabinetBottom] = 0.75;
  Cabinet.thk[Machining::OverCut] = 0.02;
  Cabinet.Milling[kRabbetTop] = 1;
  Cabinet.Milling[kDadoBottom] = 1;
  Cabinet.Milling[MillingSwitch::FiftyPercentDado] = 1;
  // Both rows hold the bottom at 29.625, so each side finds it. The left side mirrors it to 0.375,
  // and the right side uses it as it is.
  Positions.TopBottomDados[0][1] = 29.625;
  Positions.TopBottomDados[1][1] = 29.625;
  // Half dado: t/2 + OC wide, from OC/2 below the bottom's centre line.
  EXPECT_EQ(Texts(Mill(TMillRoutine::MillLeftSide)),
            (std::vector<std::string>{"0.365,23.1875 0.365,-0.1875 0.76,-0.1875 0.76,23.1875",
                                      "30,23.1875 30,-0.1875 29.23,-0.1875 29.23,23.1875"}));
  // On the right side the half dado runs from p - t/2 - 3OC/2 = 29.22 to p - OC/2 = 29.615. The
  // top rabbet runs from X = 0 to t + OC = 0.77.
  EXPECT_EQ(Texts(Mill(TMillRoutine::MillRightSide)),
            (std::vector<std::string>{"29.22,23.1875 29.22,-0.1875 29.615,-0.1875 29.615,23.1875",
                                      "0,23.1875 0,-0.1875 0.77,-0.1875 0.77,23.1875"}));
}

// Frameless with blind end 0.5: the set-up stores the blind end as OutlineStep.Depth and a start
// offset of minus half the bit, even though nothing is cut.
TEST_F(PanelMachining, RaisedSideGetsNoPanelMachiningButTheSetUp) {
  Cabinet.Parts[PartsItem::RaisedCabinetLeftSide] = 1;
  Cabinet.Milling[kRabbetTop] = 1;
  Cabinet.thk[Machining::BlindEndPoint] = 0.5;
  FaceFrameFlag = 0;
  EXPECT_TRUE(Mill(TMillRoutine::MillLeftSide).empty());
  EXPECT_EQ(Form.OutlineStep.Depth, 0.5);
  EXPECT_EQ(Form.MillEndOffset, 0);
  EXPECT_EQ(Form.MillStartOffset, -0.1875);
}

TEST_F(PanelMachining, FaceFrameJoints) {
  Cabinet.Milling[kRabbetDadoFace] = 1;
  Cabinet.thk[Category::CabinetTop] = 0.75;
  Cabinet.thk[Category::CabinetBottom] = 0.75;
  Cabinet.thk[Category::CabinetSideLeft] = 0.75;
  Cabinet.thk[Category::CabinetSideRight] = 0.75;
  Cabinet.thk[Machining::OverCut] = 0.0625;
  Cabinet.dims[Dim::RabbetDadoFace] = 0.25;
  Cabinet.dims[Dim::RailFaceBottomWidth] = 1.5;
  Part = {1.5, 30, 0.75, "Oak-3/4", 0};
  struct Case {
    const char* label;
    TMillRoutine routine;
    double bottomOffset, topOffset;
    std::vector<std::string> layers;
    std::string first;
  };
  // Each joint is the 0.75 member plus OC 0.0625 = 0.8125 wide and 0.25 deep. At offset 0 it sits
  // at the rail's edge (1.5 to 0.6875). At offset 0.25 it moves down to 1.25 to 0.4375 and becomes
  // a dado.
  const Case cases[] = {
      {"bottom rail at offset 0: a rabbet at the edge", TMillRoutine::MillBottomRail, 0, 0, {"Rabbet"},
       "30.1875,1.5 -0.1875,1.5 -0.1875,0.6875 30.1875,0.6875"},
      {"bottom rail at offset 0.25: a dado below the edge", TMillRoutine::MillBottomRail, 0.25, 0, {"Dado"},
       "30.1875,1.25 -0.1875,1.25 -0.1875,0.4375 30.1875,0.4375"},
      {"left stile, top at the end", TMillRoutine::MillLeftStile, 0, 0, {"Rabbet", "Rabbet", "Dado"},
       "30.1875,1.5 -0.1875,1.5 -0.1875,0.6875 30.1875,0.6875"},
      {"right stile, top offset", TMillRoutine::MillRightStile, 0, 0.5, {"Rabbet", "Dado", "Dado"},
       "30.1875,1.5 -0.1875,1.5 -0.1875,0.6875 30.1875,0.6875"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Cabinet.dims[Dim::OffsetCabinetBottom] = c.bottomOffset;
    Layout.TopOffset = c.topOffset;
    const auto shapes = Mill(c.routine);
    std::vector<std::string> layers;
    for (const TShape& s : shapes) layers.push_back(s.Layer);
    EXPECT_EQ(layers, c.layers);
    ASSERT_FALSE(shapes.empty());
    EXPECT_EQ(shapes[0].Text, c.first);
    EXPECT_EQ(shapes[0].Thickness, "-0.25");
  }
  // The stiles' top joints start at their top ends.
  Layout.TopOffset = 0;
  // The top joints cross the stile, from half a bit past one edge to half a bit past the other
  // (-0.1875 to 1.6875). They are 0.8125 wide from X = 0 on the left stile and from X = 30 on the
  // right.
  EXPECT_EQ(Mill(TMillRoutine::MillLeftStile)[1].Text, "0,-0.1875 0,1.6875 0.8125,1.6875 0.8125,-0.1875");
  EXPECT_EQ(Mill(TMillRoutine::MillRightStile)[1].Text, "30,-0.1875 30,1.6875 29.1875,1.6875 29.1875,-0.1875");
  // With "Rabbet/Dado Face" off, none of the four members gets a joint.
  Cabinet.Milling[kRabbetDadoFace] = 0;
  for (TMillRoutine r : {TMillRoutine::MillTopRail, TMillRoutine::MillBottomRail, TMillRoutine::MillLeftStile,
                         TMillRoutine::MillRightStile})
    EXPECT_TRUE(Mill(r).empty()) << MillRoutineName(r);
}

TEST_F(PanelMachining, SideFrameMembersFollowTheirFeatureTable) {
  std::vector<std::string> names;
  for (const TSideFrameMember& m : SideFrameMembers()) {
    std::string line = std::string(MillRoutineName(m.Dispatcher)) + ":";
    for (TFrameFeature f : m.Features) {
      line += ' ';
      line += FrameFeatureName(f);
    }
    names.push_back(line);
  }
  // The left and right rear stiles list their top rabbet and top dado in opposite orders, and this
  // pins both orders.
  EXPECT_EQ(names[7],
            "MillRightSideRightStile: DrawRightFramePartitionDados DrawRightRearStileShelfDados "
            "DrawRightRearStileBackRabbet DrawRightRearStileBackDado DrawRightRearStileTopRabbet "
            "DrawRightRearStileTopDado DrawRightRearStileBottomDado");
  EXPECT_EQ(names[2],
            "MillLeftSideLeftStile: DrawLeftFramePartitionDados DrawLeftRearStileShelfDados "
            "DrawLeftRearStileBackRabbet DrawLeftRearStileBackDado DrawLeftRearStileTopDado "
            "DrawLeftRearStileTopRabbet DrawLeftRearStileBottomDado");

  // Frameless: a shelf dado across the front stile stops the blind end
  // short of its front edge; across the rear stile it runs out both edges.
  Cabinet.Parts[PartsItem::RaisedCabinetLeftSide] = 1;
  Cabinet.Milling[kDadoShelves] = 1;
  Cabinet.thk[Category::CabinetShelves] = 0.75;
  Cabinet.thk[Machining::BlindEndPoint] = 1;
  FaceFrameFlag = 0;
  Part = {3, 30, 0.75, "Oak-3/4", 0};
  Positions.ShelfDados[DadoFace::LeftSide][4] = 10;
  // With OverCut 0 the dado is exactly 0.75 wide. On the front stile it stops 1 short of the
  // 3-inch edge, at 2. On the rear stile it runs to 3.1875.
  const auto front = Mill(TMillRoutine::MillLeftSideRightStile);
  ASSERT_EQ(front.size(), 1u);
  EXPECT_EQ(front[0].Text, "19.625,2 19.625,-0.1875 20.375,-0.1875 20.375,2");
  const auto rear = Mill(TMillRoutine::MillLeftSideLeftStile);
  ASSERT_EQ(rear.size(), 1u);
  EXPECT_EQ(rear[0].Text, "19.625,3.1875 19.625,-0.1875 20.375,-0.1875 20.375,3.1875");
  // Raised side off: nothing, and the module values stay.
  Cabinet.Parts[PartsItem::RaisedCabinetLeftSide] = 0;
  // Sentinels: with the raised side off the routine must return before the set-up, so both values
  // stay as written.
  Form.OutlineStep.Depth = 7;
  Form.MillEndOffset = 8;
  EXPECT_TRUE(Mill(TMillRoutine::MillLeftSideRightStile).empty());
  EXPECT_EQ(Form.OutlineStep.Depth, 7);
  EXPECT_EQ(Form.MillEndOffset, 8);
}

// A side-frame stile drills at its own side's hole positions; the parts
// drawn after it keep the cabinet's.
TEST_F(PanelMachining, SideFrameStileHolePositionsHoldForItsOwnFileOnly) {
  Cabinet.Parts[PartsItem::RaisedCabinetLeftSide] = 1;
  Cabinet.Milling[kShelvesAdjustable] = 1;
  Cabinet.thk[Category::CabinetShelves] = 0.75;
  Layout.LeftSideHoleFront = 1.5;
  Layout.LeftSideHoleBack = 1.25;
  Part = {3, 30, 0.75, "Oak-3/4", 0};
  Positions.ShelfDados[DadoFace::LeftSide][4] = 10;
  // Each stile drills one hole, at its side's own hole position: 1.5 on the front stile and 1.25
  // on the rear one. The cabinet's 2 and 20 must be back in Dxf afterwards.
  EXPECT_EQ(Texts(Mill(TMillRoutine::MillLeftSideRightStile)), std::vector<std::string>{"19.625,1.5"});
  EXPECT_EQ(Texts(Mill(TMillRoutine::MillLeftSideLeftStile)), std::vector<std::string>{"19.625,1.25"});
  EXPECT_EQ(Dxf.HoleFront, 2);
  EXPECT_EQ(Dxf.HoleBack, 20);
  // The right side's panel, drawn next, drills at the cabinet's positions.
  Part = {23, 30, 0.75, "Birch Ply-3/4", 0};
  Positions.ShelfDados[DadoFace::RightSideOneSection][4] = 10;
  EXPECT_EQ(Texts(Mill(TMillRoutine::MillRightSide)), (std::vector<std::string>{"10.375,21", "10.375,3"}));
}

TEST_F(PanelMachining, ToekickRabbetsAndBottomHalfDado) {
  Cabinet.thk[Category::CabinetSideLeft] = 0.75;
  Cabinet.thk[Category::CabinetSideRight] = 0.5;
  Cabinet.thk[Category::CabinetToekick] = 0.625;
  Cabinet.thk[Machining::OverCut] = 0.025;
  Cabinet.dims[Dim::RabbetToekick] = 0.25;
  Part = {4, 30, 0.75, "Oak-3/4", 0};
  Cabinet.Milling[kRabbetToekickLeft] = 1;
  // The left rabbet is side 0.75 + OC 0.025 = 0.775 wide and runs half a bit past both edges of
  // the 4-wide kick.
  EXPECT_EQ(Texts(Mill(TMillRoutine::DrawToekickEndRabbets)),
            std::vector<std::string>{"0,4.1875 0.775,4.1875 0.775,-0.1875 0,-0.1875"});
  Cabinet.Milling[kRabbetToekickRight] = 1;
  Form.ToekickNotchDepth = 1;
  // A notch depth of 1 lowers the top end to 4 - 1 + 0.1875 = 3.1875. The right rabbet is 0.5 +
  // 0.025 wide, from X = 30.
  EXPECT_EQ(Texts(Mill(TMillRoutine::DrawToekickEndRabbets)),
            (std::vector<std::string>{"0,3.1875 0.775,3.1875 0.775,-0.1875 0,-0.1875",
                                      "30,-0.1875 30,3.1875 29.475,3.1875 29.475,-0.1875"}));
  Cabinet.Milling[MillingItem::ToekickDetached] = 1;  // detached: as wide as the kick itself
  // Detached: 30 - (0.625 + 0.025) = 29.35.
  EXPECT_EQ(Mill(TMillRoutine::DrawToekickEndRabbets)[1].Text, "30,-0.1875 30,3.1875 29.35,3.1875 29.35,-0.1875");

  Cabinet.thk[Category::CabinetBottom] = 0.75;
  Cabinet.dims[Dim::DadoTopBottom] = 0.375;
  Part = {22, 30, 0.75, "Birch Ply-3/4", 0};
  const auto half = Mill(TMillRoutine::DrawBottomHalfDado);
  // A 0.375-wide cut at each end of the 30-long bottom, running out the back and past the 22 edge
  // to 22.1875. The depth is the DadoTopBottom value.
  EXPECT_EQ(Texts(half), (std::vector<std::string>{"29.625,22.1875 29.625,-0.1875 30,-0.1875 30,22.1875",
                                                   "0.375,22.1875 0.375,-0.1875 0,-0.1875 0,22.1875"}));
  EXPECT_EQ(half[0].Thickness, "-0.375");
}

TEST_F(PanelMachining, DrawerDividerDadosOfTopAndPartitions) {
  Cabinet.thk[Category::PartitionsDividers] = 0.5;
  Cabinet.dims[Dim::DadoDrawerDivider] = 0.25;
  Cabinet.dims[Dim::DadoDivider] = 0.25;
  Cabinet.Milling[kDadoDrawerDividers] = 1;
  Cabinet.Milling[kDadoDividers] = 1;
  Positions.DrawerDividerDados[0][3] = 12;
  Positions.DrawerDividerDados[1][2] = 8;
  Positions.DrawerDividerDados[1][3] = 16;
  Positions.DividerDados[0][1] = 20;
  // The top takes each position as it stands, with t = 0.5 and no OC: 20 gives 19.75 to 20.25. The
  // divider dado comes before the drawer-divider dado.
  EXPECT_EQ(Texts(Mill(TMillRoutine::MillTop)),
            (std::vector<std::string>{"19.75,23.1875 19.75,-0.1875 20.25,-0.1875 20.25,23.1875",
                                      "11.75,23.1875 11.75,-0.1875 12.25,-0.1875 12.25,23.1875"}));
  EXPECT_TRUE(Mill(TMillRoutine::MillPartitionA).empty());
  // Partition B reads entries 2 and 3 of drawer-divider row 1. Partition A finds no position of
  // its own among those set here.
  EXPECT_EQ(Texts(Mill(TMillRoutine::MillPartitionB)),
            (std::vector<std::string>{"7.75,23.1875 7.75,-0.1875 8.25,-0.1875 8.25,23.1875",
                                      "15.75,23.1875 15.75,-0.1875 16.25,-0.1875 16.25,23.1875"}));
}

TEST_F(PanelMachining, OutputOffWritesNothingButSetsTheOffsets) {
  Dxf.Enable = false;
  FaceFrameFlag = 0;
  Cabinet.thk[Machining::BlindEndPoint] = 0.5;
  // The file is opened with output off and never gets an end-of-section, yet no file may be
  // written.
  Dxf.OpenPartFile("Off", "Carcass");
  Form.Mill(TMillRoutine::MillTop);
  Dxf.WriteEof();
  EXPECT_EQ(Form.OutlineStep.Depth, 0.5);
  EXPECT_FALSE(fs::exists(Dxf.OutputFolder() / Dxf.DXFOut / "Off.dxf"));
}

// Whole part files, outline and machining, against goldens worked out by
// golden/machining_goldens.py from the drawing rules alone.
TEST_F(PanelMachining, WholePartFilesMatchTheirGoldens) {
  Dxf.OverBore = 0.0625;
  for (int k : {0, 1, 2, 3, 8, 13}) Cabinet.thk[k] = 0.75;
  Cabinet.thk[Category::CabinetBack] = 0.25;
  Cabinet.thk[Machining::OverCut] = 0.02;
  Cabinet.thk[Machining::BlindEndPoint] = 0.5;
  for (int item : {36, 49, 55, 57, 69, 87}) Cabinet.dims[item] = 0.25;
  Cabinet.dims[Dim::RabbetTop] = 0.375;
  Cabinet.dims[Dim::InsetBackCabinet] = 0.5;
  // OutlineStep is cleared for each file so relief steps do not carry over. The top file sets its
  // own inside its drawing.
  auto file = [&](const std::string& name, auto draw) {
    SCOPED_TRACE(name);
    Form.OutlineStep = {};
    Dxf.OpenPartFile(name, "Carcass");
    draw();
    Dxf.WriteEndSec();
    Dxf.WriteEof();
    const fs::path path = Dxf.OutputFolder() / Dxf.DXFOut / (name + ".dxf");
    EXPECT_EQ(ReadBytes(path), ReadBytes(GoldenPath(name + ".dxf")));
  };
  // Each file starts from every milling option off and no positions, so switches and positions
  // never leak from one golden to the next.
  auto options = [&](std::initializer_list<int> on) {
    std::memset(Cabinet.Milling, 0, sizeof Cabinet.Milling);
    for (int i : on) Cabinet.Milling[i] = 1;
    Positions = {};
  };

  // Face-frame left side: bottom and top dados, line boring, a drawer
  // partition, the back dado and the slide holes.
  options({kDadoBottom, kShelvesAdjustable, MillingSwitch::LineBoreEnable, kDadoPartitions, kDadoTop, kDadoBack});
  Part = {23, 30, 0.75, "Birch Ply-3/4", 0};
  Positions.TopBottomDados[0][0] = 0.375;
  Positions.TopBottomDados[0][1] = 29.625;
  Positions.ShelfDados[DadoFace::LeftSide][4] = 10;
  Positions.ShelfDados[DadoFace::LeftSide][5] = 20;
  Positions.PartitionDados[DadoFace::LeftSide][1] = 15;
  Positions.SlidePositions[SlideFace::LeftSide][0] = 25;
  Positions.PartitionSlideLeft = 5;
  file("mill_left_side", [&] {
    Form.DrawOutline();
    Form.Mill(TMillRoutine::MillLeftSide);
    Form.Mill(TMillRoutine::DrawSlideHolesLeftSide);
  });

  // Divider A: shelf pins, a partition and slides on both faces.
  options({kShelvesAdjustable, kDadoPartitions});
  Part = {22, 30, 0.75, "Birch Ply-3/4", 0};
  Positions.ShelfDados[DadoFace::DividerARight][4] = 12;
  Positions.ShelfDados[DadoFace::DividerALeft][4] = 12;
  Positions.ShelfDados[DadoFace::DividerALeft][6] = 20;
  Positions.PartitionDados[DadoFace::DividerARight][0] = 16;
  Positions.PartitionDados[DadoFace::DividerALeft][0] = 16;
  Positions.SlidePositions[SlideFace::DividerARight][0] = 26;
  Positions.PartitionSlideDividers[1] = 4;
  Positions.SlidePositions[SlideFace::DividerALeft][1] = 26;
  file("divider_a_right", [&] {
    Form.DrawOutline();
    Form.Mill(TMillRoutine::MillDividerARightFace);
    Form.Mill(TMillRoutine::DrawSlideHolesDividerARightFace);
  });
  file("divider_a_left", [&] {
    Form.DrawOutline();
    Form.Mill(TMillRoutine::MillDividerALeftFace);
    Form.Mill(TMillRoutine::DrawSlideHolesDividerALeftFace);
  });

  // The bottom with its half dados: two files.
  options({kDadoDividers, kRabbetBackFull, MillingSwitch::FiftyPercentDado});
  Part = {22.5, 30, 0.75, "Birch Ply-3/4", 0};
  Positions.DividerDados[1][0] = 10;
  Positions.DividerDados[1][1] = 20;
  file("bottom_half_first", [&] {
    Form.DrawOutline();
    Form.Mill(TMillRoutine::MillBottom);
  });
  // The same bottom, drawn again with only the half dados of the reverse face.
  file("bottom_half_reverse", [&] {
    Form.DrawOutline();
    Form.Mill(TMillRoutine::DrawBottomHalfDado);
  });

  // Frameless top with its relief steps.
  FaceFrameFlag = 0;
  options({kDadoDividers, kDadoDrawerDividers, kRabbetTop, kRabbetBackFull, kDadoBack});
  Part = {22.5, 36, 0.75, "Birch Ply-3/4", 0};
  Layout.ScribeBack = 0.125;
  Positions.DividerDados[0][0] = 12;
  Positions.DividerDados[0][1] = 24;
  Positions.DrawerDividerDados[0][1] = 6;
  file("top_frameless", [&] {
    Form.OutlineStep = {0.5, 0.375};
    Form.DrawTopOutline();
    Form.Mill(TMillRoutine::MillTop);
  });
  // Face frame and scribe are put back after the frameless top, so the later stile is drawn with a
  // face frame and no scribe.
  FaceFrameFlag = 1;
  Layout.ScribeBack = 0;

  // The right frame's rear stile of a two-section cabinet.
  options({kDadoPartitions, kShelvesAdjustable, kRabbetBackFull, kDadoBack, kRabbetTop, kDadoTop, kDadoBottom});
  Cabinet.Parts[PartsItem::RaisedCabinetRightSide] = 1;
  // Two sections make the right stile read the RightSideTwoSections face. Its holes use the right
  // side's own positions, 1.5 and 1.25.
  Cabinet.SectionCount = 2;
  Layout.RightSideHoleFront = 1.5;
  Layout.RightSideHoleBack = 1.25;
  Part = {3.5, 30, 0.75, "Oak-3/4", 0};
  Positions.PartitionDados[DadoFace::RightSideTwoSections][0] = 14;
  Positions.ShelfDados[DadoFace::RightSideTwoSections][4] = 10;
  Positions.TopBottomDados[0][0] = 0.375;
  Positions.TopBottomDados[1][0] = 0.375;
  Positions.TopBottomDados[1][1] = 29.625;
  file("right_rear_stile", [&] {
    Form.DrawOutline();
    Form.Mill(TMillRoutine::MillRightSideRightStile);
  });
}

}  // namespace
}  // namespace trevona::test

