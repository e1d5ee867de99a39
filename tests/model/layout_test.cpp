/*
 * Checks the cabinet layout computation against hand-derived values. Most tests build a record
 * (usually from DistinctWidthsCabinet), switch the Parts, Milling, dims, thk and section bytes
 * under test, and read the resulting TCabinetLayout through the fixture's Layout helper. A few
 * call ComputeCabinetLayout directly with their own settings and scene sizes, which lets them
 * override a scene size or pre-seed the layout. ComputeLowerDoorTops runs after a layout and also
 * needs the rails' placed positions. The groups cover section widths, side-by-side drawer widths,
 * joinery allowances and their gates, carcass and corner offsets, and opening heights, including
 * clamping of out-of-range record counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "support/SampleCabinets.h"
#include "model/CabinetLayout.h"

namespace trevona {
namespace {

using testing::Layout;
using test::DistinctWidthsCabinet;
using namespace SectionByte;

// Section widths are sums and differences of doubles, so equality is checked to within this tight
// tolerance.
constexpr double kTol = 1e-9;

// ---------------------------------------------------------------------------
// Face and sections: every combination of fixed widths fills the face.

struct FaceCase {
  const char* name;
  bool faceFrame;
  int corner90;  // 0 none, 3 left, 5 right
};

// Z of the left and right edge of the face opening (between the stiles and
// any face scribe), shifted towards the open side by a blind corner.
void ExpectSectionsFillFace(const TCabinetRecord& r, const TCabinetLayout& L, const std::string& what) {
  // SL and SR are the stile widths, MW the mullion width and FW the face width. The left opening
  // edge lies at +z and the right edge at -z.
  const int count = r.SectionCount;
  const double SL = r.dims[Dim::StileFaceLeftWidth], SR = r.dims[Dim::StileFaceRightWidth], MW = r.dims[Dim::MullionWidth], FW = L.FaceWidth;
  double shift = 0;
  // A right blind corner moves the opening by half the blind depth toward +z, and a left one by
  // the same amount toward -z.
  if (r.Milling[MillingItem::Corner90Right]) shift = r.dims[Dim::BlindCornerDepth] / 2;
  if (r.Milling[MillingItem::Corner90Left]) shift = -r.dims[Dim::BlindCornerDepth] / 2;
  // For example, with FW 30, SL 1.5, no scribe and no shift, the left edge is at 13.5.
  const double left = FW / 2 - SL - L.FaceScribeLeft + shift;
  const double right = -FW / 2 + SR + L.FaceScribeRight + shift;

  double sum = 0;
  for (int s = 0; s < count; ++s) sum += L.SectionWidth[s];
  // The section widths plus one mullion per gap must span exactly from the right edge to the left
  // edge.
  EXPECT_NEAR(sum + (count - 1) * MW, left - right, kTol) << what;

  // With one section there is no mullion, and MullionA sits at the opening's shift, which is 0
  // without a blind corner.
  if (count == 1) {
    EXPECT_NEAR(L.MullionA, shift, kTol) << what;
    return;
  }
  // Each mullion sits between its two neighbouring sections.
  EXPECT_NEAR(L.MullionA, left - L.SectionWidth[0] - MW / 2, kTol) << what;
  // afterB is the right edge of section B, found by walking from MullionA past half a mullion and
  // B's width.
  const double afterB = L.MullionA - MW / 2 - L.SectionWidth[1];
  if (count == 2) {
    EXPECT_NEAR(afterB, right, kTol) << what;
  } else {
    EXPECT_NEAR(L.MullionB, afterB - MW / 2, kTol) << what;
    EXPECT_NEAR(L.MullionB - MW / 2 - L.SectionWidth[2], right, kTol) << what;
  }
  // The section centres lie midway between the edges.
  EXPECT_NEAR(L.SectionCentre[1], L.MullionA - MW / 2 - L.SectionWidth[1] / 2, 1e-6) << what;
}

// Every subset of fixed sections is tried for every face case and section count. Bit s of mask
// fixes section s.
TEST(LayoutSections, EveryCombinationOfFixedWidthsFillsTheFace) {
  const FaceCase cases[] = {
      {"face frame", true, 0},
      {"frameless with unequal scribes", false, 0},
      {"face frame, corner 90 right", true, 5},
      {"frameless, corner 90 left", false, 3},
  };
  for (const FaceCase& fc : cases) {
    for (int count = 1; count <= 3; ++count) {
      for (int mask = 0; mask < (1 << count); ++mask) {
        // A fresh record for each combination keeps the flags of one case out of the next.
        TCabinetRecord r = DistinctWidthsCabinet();
        r.Parts[kFaceFrameCabinetByte] = fc.faceFrame ? 1 : 0;
        if (!fc.faceFrame) {
          r.Milling[MillingItem::ScribeLeft] = r.Milling[MillingItem::ScribeRight] = 1;  // scribe left and right
          r.dims[Dim::ScribeLeft] = 0.5;
          r.dims[Dim::ScribeRight] = 0.25;
        }
        // The case's raw Milling index switches on the corner.
        if (fc.corner90) r.Milling[fc.corner90] = 1;
        r.SectionCount = static_cast<std::uint8_t>(count);
        for (int s = 0; s < count; ++s) r.Sections[s][WidthFixed] = (mask >> s) & 1;
        const TCabinetLayout L = Layout(r);
        const std::string what =
            std::string(fc.name) + ", sections " + std::to_string(count) + ", fixed mask " + std::to_string(mask);
        ExpectSectionsFillFace(r, L, what);

        // The fixed widths that take effect (the last section always takes the rest).
        const bool fA = mask & 1, fB = mask & 2, fC = mask & 4;
        // With two sections, B's fixed width is asserted when B is fixed. A's is asserted only
        // when B is not fixed.
        if (count == 2) {
          if (fB) {
            EXPECT_DOUBLE_EQ(L.SectionWidth[1], r.dims[Dim::OpeningSectionB]) << what;
          } else if (fA) {
            EXPECT_DOUBLE_EQ(L.SectionWidth[0], r.dims[Dim::OpeningSectionA]) << what;
          }
        } else if (count == 3) {
          if (fA) {
            EXPECT_DOUBLE_EQ(L.SectionWidth[0], r.dims[Dim::OpeningSectionA]) << what;
          }
          if (fB) {
            EXPECT_DOUBLE_EQ(L.SectionWidth[1], r.dims[Dim::OpeningSectionB]) << what;
          }
          // C's fixed width is asserted only when A and B are not both fixed, since otherwise C is
          // left to take the remainder.
          if (fC && !(fA && fB)) {
            EXPECT_DOUBLE_EQ(L.SectionWidth[2], r.dims[Dim::OpeningSectionC]) << what;
          }
        }
      }
    }
  }
}

// Uses the sample's own width, stile and mullion values, so the expectations are formulas rather
// than literals.
TEST(LayoutSections, WorkedExamples) {
  TCabinetRecord r = DistinctWidthsCabinet();
  const double W = r.dims[Dim::CabinetWidth], SL = r.dims[Dim::StileFaceLeftWidth], SR = r.dims[Dim::StileFaceRightWidth], MW = r.dims[Dim::MullionWidth];

  TCabinetLayout L = Layout(r);
  EXPECT_DOUBLE_EQ(L.FaceWidth, W);
  // One section spans the whole opening between the stiles.
  EXPECT_DOUBLE_EQ(L.SectionWidth[0], W - SL - SR);
  EXPECT_DOUBLE_EQ(L.MullionA, 0.0);

  r.SectionCount = 2;
  L = Layout(r);
  // For example, W 30, SL 1.5, SR 2 and MW 1.5 give two equal sections of 12.5.
  const double half = (W - SL - SR - MW) / 2;
  EXPECT_DOUBLE_EQ(L.SectionWidth[0], half);
  EXPECT_DOUBLE_EQ(L.SectionWidth[1], half);
  // With those numbers the left edge is 13.5 and the mullion centre is 13.5 - 12.5 - 0.75 = 0.25,
  // which equals (SR - SL) / 2.
  EXPECT_DOUBLE_EQ(L.MullionA, (SR - SL) / 2);

  // Opening Section A fixed smaller: mullion A moves to +Z by the difference,
  // section B grows by it.
  r.Sections[0][WidthFixed] = 1;
  L = Layout(r);
  EXPECT_DOUBLE_EQ(L.SectionWidth[0], r.dims[Dim::OpeningSectionA]);
  // Fixing A smaller than half by d raises the mullion's z by d and widens B by d, so the face
  // stays filled.
  EXPECT_DOUBLE_EQ(L.MullionA, (SR - SL) / 2 + (half - r.dims[Dim::OpeningSectionA]));
  EXPECT_DOUBLE_EQ(L.SectionWidth[1], half + (half - r.dims[Dim::OpeningSectionA]));

  // Three sections, A and B fixed: C takes the rest, a fixed C is ignored.
  r.SectionCount = 3;
  r.Sections[1][WidthFixed] = 1;
  r.Sections[2][WidthFixed] = 1;
  L = Layout(r);
  EXPECT_DOUBLE_EQ(L.SectionWidth[0], r.dims[Dim::OpeningSectionA]);
  EXPECT_DOUBLE_EQ(L.SectionWidth[1], r.dims[Dim::OpeningSectionB]);
  // C is whatever the stiles, two mullions and the two fixed widths leave. A chain of
  // subtractions, so it is compared with a tolerance.
  EXPECT_NEAR(L.SectionWidth[2], W - SL - SR - 2 * MW - r.dims[Dim::OpeningSectionA] - r.dims[Dim::OpeningSectionB], kTol);

  // Corner 90 Right with two sections.
  r = DistinctWidthsCabinet();
  r.SectionCount = 2;
  r.Milling[MillingItem::Corner90Right] = 1;
  L = Layout(r);
  // A right blind corner narrows the face by the blind depth and moves the mullion by half of it.
  EXPECT_DOUBLE_EQ(L.FaceWidth, W - r.dims[Dim::BlindCornerDepth]);
  EXPECT_DOUBLE_EQ(L.MullionA, (SR - SL) / 2 + r.dims[Dim::BlindCornerDepth] / 2);
  // Corner 90 Mate puts the full width back.
  r.Milling[MillingItem::Corner90Mate] = 1;
  L = Layout(r);
  EXPECT_DOUBLE_EQ(L.FaceWidth, W);
  EXPECT_DOUBLE_EQ(L.MullionA, (SR - SL) / 2);
}

// ---------------------------------------------------------------------------
// Side-by-side drawers of the partition areas.

TEST(LayoutUpperDrawers, EveryCombinationOfFixedWidthsFillsTheSection) {
  // Drawers are placed in the last section only, with counts 1 to 3 and every subset fixed.
  for (int sections = 1; sections <= 3; ++sections) {
    for (int m = 1; m <= 3; ++m) {
      for (int mask = 0; mask < (1 << m); ++mask) {
        TCabinetRecord r = DistinctWidthsCabinet();
        r.SectionCount = static_cast<std::uint8_t>(sections);
        const int s = sections - 1;  // the last section
        r.Sections[s][Partition] = 1;
        r.Sections[s][UpperDrawers] = static_cast<std::uint8_t>(m);
        // The fixed flags of drawers 1 to 3 are consecutive section bytes from UpperDrawer1Fixed.
        for (int n = 0; n < m; ++n) r.Sections[s][UpperDrawer1Fixed + n] = (mask >> n) & 1;
        const TCabinetLayout L = Layout(r);
        const std::string what =
            "section " + std::to_string(s) + ", drawers " + std::to_string(m) + ", mask " + std::to_string(mask);
        const double DMW = r.dims[Dim::MullionDrawerWidth];
        const double* Wd = L.UpperDrawerWidth[s];
        const double* Mp = L.DrawerMullionPos[s];
        double sum = 0;
        for (int n = 0; n < m; ++n) sum += Wd[n];
        // Drawer widths plus one drawer mullion per gap must equal the section width.
        EXPECT_NEAR(sum + (m - 1) * DMW, L.SectionWidth[s], kTol) << what;
        if (m == 1) continue;
        // Left edge of section s: the left stile's inner edge for A, or the right face of the
        // mullion to its left for B and C.
        const double left = s == 0   ? L.FaceWidth / 2 - r.dims[Dim::StileFaceLeftWidth]
                            : s == 1 ? L.MullionA - r.dims[Dim::MullionWidth] / 2
                                     : L.MullionB - r.dims[Dim::MullionWidth] / 2;
        // The first drawer mullion stands half a drawer mullion to the right of the first drawer.
        EXPECT_NEAR(Mp[0], left - Wd[0] - DMW / 2, 1e-6) << what;
        if (m == 3) {
          EXPECT_NEAR(Mp[1], Mp[0] - DMW - Wd[1], 1e-6) << what;
        }

        const bool f1 = mask & 1, f2 = mask & 2, f3 = mask & 4;
        // Each section's three fixed drawer widths are read from consecutive dims, starting at the
        // index written here.
        const double P1 = r.dims[70 + 3 * s], P2 = r.dims[71 + 3 * s], P3 = r.dims[72 + 3 * s];
        // The same precedence as the section widths: with two drawers a fixed second drawer is
        // asserted first, and with three a fixed third only when the first two are not both fixed.
        if (m == 2) {
          if (f2) {
            EXPECT_DOUBLE_EQ(Wd[1], P2) << what;
          } else if (f1) {
            EXPECT_DOUBLE_EQ(Wd[0], P1) << what;
          }
        } else if (m == 3) {
          if (f1) {
            EXPECT_DOUBLE_EQ(Wd[0], P1) << what;
          }
          if (f2) {
            EXPECT_DOUBLE_EQ(Wd[1], P2) << what;
          }
          if (f3 && !(f1 && f2)) {
            EXPECT_DOUBLE_EQ(Wd[2], P3) << what;
          }
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Joinery allowances: each is exactly 0.0 when its gate is off.

struct Gate {
  bool parts;  // Parts[] or Milling[]
  // Raw index into Parts or Milling. Setting it to 0 closes the gate.
  int index;
};

struct JoineryCase {
  const char* name;
  // A pointer to member, so one loop can read any allowance field of a layout.
  double TCabinetLayout::*field;
  std::vector<Gate> gates;
  double (*expected)(const TCabinetRecord&);  // value with every option on (no corner 45)
};

TCabinetRecord DistinctValues() {
  TCabinetRecord r = DistinctWidthsCabinet();
  // Every dims and thk entry differs, so an allowance read from the wrong entry fails its check.
  // For example, dims[8] is 1.0625 and thk[4] is 0.515625.
  for (int i = 0; i < kDimensionCount; ++i) r.dims[i] = 1.0 + i / 128.0;
  for (int i = 0; i < kThicknessCount; ++i) r.thk[i] = 0.5 + i / 256.0;
  return r;
}

TCabinetRecord EverythingOn() {
  TCabinetRecord r = DistinctValues();
  for (int i = 0; i < kPartsItemCount; ++i) r.Parts[i] = 1;
  for (int i = 0; i < kMillingCount; ++i) r.Milling[i] = 1;
  // The corner-45 switch is left off, since with it some allowances are forced to 0, as
  // LayoutCarcass.Corner45 shows.
  r.Milling[MillingItem::Corner45] = 0;  // not a corner-45 cabinet
  return r;
}

const std::vector<JoineryCase>& JoineryCases() {
  using R = const TCabinetRecord&;
  // Built on first use and shared by both joinery tests.
  static const std::vector<JoineryCase> cases = {
      {"PartitionDado", &TCabinetLayout::PartitionDado, {{false, 13}}, [](R r) { return r.dims[Dim::DadoPartition]; }},
      {"DrawerDividerDado", &TCabinetLayout::DrawerDividerDado, {{false, 10}}, [](R r) { return 2 * r.dims[Dim::DadoDrawerDivider]; }},
      {"DividerDado", &TCabinetLayout::DividerDado, {{false, 8}}, [](R r) { return 2 * r.dims[Dim::DadoDivider]; }},
      {"DividerTopDado", &TCabinetLayout::DividerTopDado, {{false, 8}, {true, 1}}, [](R r) { return r.dims[Dim::DadoDivider]; }},
      {"ShelfDado", &TCabinetLayout::ShelfDado, {{false, 14}}, [](R r) { return r.dims[Dim::DadoShelf]; }},
      {"BottomDado", &TCabinetLayout::BottomDado, {{false, 16}}, [](R r) { return r.dims[Dim::DadoTopBottom]; }},
      {"TopDado", &TCabinetLayout::TopDado, {{false, 15}}, [](R r) { return r.dims[Dim::DadoTopBottom]; }},
      {"TopOffset", &TCabinetLayout::TopOffset, {{false, 15}}, [](R r) { return r.dims[Dim::OffsetTopCarcass]; }},
      {"TopRabbet", &TCabinetLayout::TopRabbet, {{false, 32}}, [](R r) { return r.dims[Dim::RabbetTop]; }},
      {"BackDado", &TCabinetLayout::BackDado, {{false, 6}}, [](R r) { return r.dims[Dim::RabbetDadoBack]; }},
      {"BackRabbetFull", &TCabinetLayout::BackRabbetFull, {{false, 25}}, [](R r) { return r.dims[Dim::RabbetDadoBack]; }},
      {"BackRabbetHalf", &TCabinetLayout::BackRabbetHalf, {{false, 26}}, [](R r) { return r.dims[Dim::RabbetDadoBack]; }},
      {"CarcassRailDado", &TCabinetLayout::CarcassRailDado, {{false, 7}}, [](R r) { return r.dims[Dim::DadoCarcassRail]; }},
      {"CarcassRailRabbet", &TCabinetLayout::CarcassRailRabbet, {{false, 27}}, [](R r) { return r.dims[Dim::RabbetCarcassRail]; }},
      {"NailerRabbet", &TCabinetLayout::NailerRabbet, {{false, 29}}, [](R r) { return 2 * r.dims[Dim::RabbetDadoNailer]; }},
      {"FaceFrameMortise", &TCabinetLayout::FaceFrameMortise, {{false, 23}}, [](R r) { return r.dims[Dim::MortiseFace]; }},
      {"FaceRabbet", &TCabinetLayout::FaceRabbet, {{false, 33}}, [](R r) { return r.dims[Dim::RabbetDadoFace]; }},
      {"KickRabbetLeft", &TCabinetLayout::KickRabbetLeft, {{false, 30}}, [](R r) { return r.dims[Dim::RabbetToekick]; }},
      {"KickRabbetRight", &TCabinetLayout::KickRabbetRight, {{false, 31}}, [](R r) { return r.dims[Dim::RabbetToekick]; }},
      {"DrawerFrontDado", &TCabinetLayout::DrawerFrontDado, {{false, 11}}, [](R r) { return r.dims[Dim::DadoDrawerBottom]; }},
      {"DrawerBackDado", &TCabinetLayout::DrawerBackDado, {{false, 9}}, [](R r) { return r.dims[Dim::DadoDrawerBottom]; }},
      {"DrawerSideDado", &TCabinetLayout::DrawerSideDado, {{false, 12}}, [](R r) { return 2 * r.dims[Dim::DadoDrawerBottom]; }},
      {"DrawerBoxRabbetEnds", &TCabinetLayout::DrawerBoxRabbetEnds, {{false, 28}},
       [](R r) { return (r.thk[Category::DrawerFront] - r.dims[Dim::RabbetDrawer]) + (r.thk[Category::DrawerBack] - r.dims[Dim::RabbetDrawer]); }},
      {"DrawerBoxRabbetSides", &TCabinetLayout::DrawerBoxRabbetSides, {{false, 28}}, [](R r) { return 2 * r.thk[Category::DrawerSides]; }},
      {"DrawerFaceTenon", &TCabinetLayout::DrawerFaceTenon, {{true, 69}}, [](R r) { return 2 * r.dims[Dim::MortiseDrawer]; }},
      {"DrawerFacePanelGroove", &TCabinetLayout::DrawerFacePanelGroove, {{true, 69}}, [](R) { return 0.0625; }},
      {"DrawerFaceSlack", &TCabinetLayout::DrawerFaceSlack, {{true, 69}}, [](R r) { return r.dims[Dim::MortiseSlackDrawer]; }},
      {"DoorTenon", &TCabinetLayout::DoorTenon, {{true, 67}}, [](R r) { return 2 * r.dims[Dim::MortiseDoor]; }},
      {"DoorSlack", &TCabinetLayout::DoorSlack, {{true, 67}}, [](R r) { return r.dims[Dim::MortiseSlackDoor]; }},
      {"BackTenon", &TCabinetLayout::BackTenon, {{true, 64}}, [](R r) { return 2 * r.dims[Dim::MortiseBackSides]; }},
      {"BackPanelGroove", &TCabinetLayout::BackPanelGroove, {{true, 64}}, [](R) { return 0.0625; }},
      {"BackSlack", &TCabinetLayout::BackSlack, {{true, 64}}, [](R r) { return r.dims[Dim::MortiseSlackBackSides]; }},
      {"LeftSideTenon", &TCabinetLayout::LeftSideTenon, {{true, 65}}, [](R r) { return 2 * r.dims[Dim::MortiseBackSides]; }},
      {"LeftSidePanelGroove", &TCabinetLayout::LeftSidePanelGroove, {{true, 65}}, [](R) { return 0.0625; }},
      {"LeftSideSlack", &TCabinetLayout::LeftSideSlack, {{true, 65}}, [](R r) { return r.dims[Dim::MortiseSlackBackSides]; }},
      {"RightSideTenon", &TCabinetLayout::RightSideTenon, {{true, 66}}, [](R r) { return 2 * r.dims[Dim::MortiseBackSides]; }},
      {"RightSidePanelGroove", &TCabinetLayout::RightSidePanelGroove, {{true, 66}}, [](R) { return 0.0625; }},
      {"RightSideSlack", &TCabinetLayout::RightSideSlack, {{true, 66}}, [](R r) { return r.dims[Dim::MortiseSlackBackSides]; }},
  };
  return cases;
}

// With every option on, each field must equal its formula. Closing any single one of its gates
// must then give exactly 0.0, so the comparison is not approximate.
TEST(LayoutJoinery, EachAllowanceIsExactlyZeroWhenItsGateIsOff) {
  const TCabinetRecord on = EverythingOn();
  const TCabinetLayout all = Layout(on);
  for (const JoineryCase& jc : JoineryCases()) {
    EXPECT_DOUBLE_EQ(all.*jc.field, jc.expected(on)) << jc.name << " with every option on";
    for (const Gate& g : jc.gates) {
      TCabinetRecord r = on;
      (g.parts ? r.Parts : r.Milling)[g.index] = 0;
      EXPECT_EQ(Layout(r).*jc.field, 0.0) << jc.name << " with " << (g.parts ? "Parts[" : "Milling[") << g.index
                                          << "] off";
    }
  }
}

TEST(LayoutJoinery, EveryAllowanceIsZeroWithEveryOptionOff) {
  TCabinetRecord r = DistinctValues();
  for (auto& p : r.Parts) p = 0;
  for (auto& m : r.Milling) m = 0;
  const TCabinetLayout L = Layout(r);
  for (const JoineryCase& jc : JoineryCases()) EXPECT_EQ(L.*jc.field, 0.0) << jc.name;
  // The no-top values are outside the table but must also be zero with every option off.
  EXPECT_EQ(L.BackDadoNoTop, 0.0);
  EXPECT_EQ(L.BackRabbetNoTop, 0.0);
  // Further trims and offsets that must also be exactly zero when nothing is switched on.
  for (double v : {L.ShelfWidthTrim, L.ShelfLengthTrim, L.SideFaceRabbet, L.ScribeLeft, L.ScribeRight, L.ScribeBack,
                   L.CarcassRailOffset, L.KickAllowance, L.DrawerFrameStiles, L.DrawerFrameRails, L.DoorStileLeft,
                   L.DoorPanelShiftAcross, L.SleeperLeftHeight, L.BlindCornerLeft, L.BlindCornerRight})
    EXPECT_EQ(v, 0.0);
}

TEST(LayoutJoinery, DetailsOfTheTable) {
  TCabinetRecord r = DistinctValues();
  r.Milling[MillingItem::DadoDividers] = 1;
  r.Parts[PartsItem::CabinetTop] = 1;
  TCabinetLayout L = Layout(r);
  // With a top the divider dado counts twice in total and once into the top. Without a top it
  // counts once, and the top dado is 0.
  EXPECT_DOUBLE_EQ(L.DividerDado, 2 * r.dims[Dim::DadoDivider]);
  EXPECT_DOUBLE_EQ(L.DividerTopDado, r.dims[Dim::DadoDivider]);
  r.Parts[PartsItem::CabinetTop] = 0;
  L = Layout(r);
  EXPECT_DOUBLE_EQ(L.DividerDado, r.dims[Dim::DadoDivider]);
  EXPECT_EQ(L.DividerTopDado, 0.0);

  // Without a top the back dado and full rabbet also count as "no top" values.
  r.Milling[MillingItem::DadoBack] = r.Milling[MillingItem::RabbetBackFull] = 1;
  L = Layout(r);
  EXPECT_DOUBLE_EQ(L.BackDadoNoTop, r.dims[Dim::RabbetDadoBack]);
  EXPECT_DOUBLE_EQ(L.BackRabbetNoTop, r.dims[Dim::RabbetDadoBack]);

  // Space balls in use (Milling[MillingSwitch::SpaceBallsOff] = 0): every groove equals its slack.
  r.Parts[PartsItem::RaisedCabinetBack] = r.Parts[PartsItem::RaisedCabinetLeftSide] = r.Parts[PartsItem::RaisedCabinetRightSide] = r.Parts[PartsItem::RaisedDrawerFace] = 1;
  L = Layout(r);
  // Each panel groove here equals its own slack value rather than the table's 0.0625.
  EXPECT_DOUBLE_EQ(L.DrawerFacePanelGroove, r.dims[Dim::MortiseSlackDrawer]);
  EXPECT_DOUBLE_EQ(L.BackPanelGroove, r.dims[Dim::MortiseSlackBackSides]);
  EXPECT_DOUBLE_EQ(L.LeftSidePanelGroove, r.dims[Dim::MortiseSlackBackSides]);
  EXPECT_DOUBLE_EQ(L.RightSidePanelGroove, r.dims[Dim::MortiseSlackBackSides]);

  // A scribed kick end is not rabbeted, unless the cabinet is an island.
  r.Milling[MillingItem::RabbetToekickLeft] = r.Milling[MillingItem::ScribeLeft] = 1;
  // Layout is rerun on each call, so the island switch alone turns the left kick rabbet back on.
  EXPECT_EQ(Layout(r).KickRabbetLeft, 0.0);
  r.Milling[MillingItem::ToekickIsland] = 1;
  EXPECT_DOUBLE_EQ(Layout(r).KickRabbetLeft, r.dims[Dim::RabbetToekick]);
}

// ---------------------------------------------------------------------------
// Carcass offsets.

TEST(LayoutCarcass, FaceFrameAndFrameless) {
  TCabinetRecord r = DistinctWidthsCabinet();
  r.thk[Category::CabinetFaceFrame] = 0.8125;
  TCabinetLayout L = Layout(r);
  // The face-frame thickness comes from thk, and the framed bottom uses the bottom's thickness.
  // Frameless, both are 0 and the mullion label reads "Dividers:".
  EXPECT_DOUBLE_EQ(L.FaceFrameThickness, 0.8125);
  EXPECT_DOUBLE_EQ(L.FramedBottomThickness, r.thk[Category::CabinetBottom]);
  EXPECT_EQ(MullionLabelText(L), "Mullions:");
  r.Parts[kFaceFrameCabinetByte] = 0;
  L = Layout(r);
  EXPECT_EQ(L.FaceFrameThickness, 0.0);
  EXPECT_EQ(L.FramedBottomThickness, 0.0);
  EXPECT_EQ(MullionLabelText(L), "Dividers:");
}

TEST(LayoutCarcass, Corner45) {
  TCabinetRecord r = DistinctWidthsCabinet();
  r.thk[Category::CabinetFaceFrame] = r.thk[Category::CabinetSideLeft] = 0.75;
  r.Milling[MillingItem::Corner45] = 1;
  r.Milling[MillingItem::RabbetTop] = r.Milling[MillingItem::ScribeBack] = r.Milling[MillingItem::ToekickDetached] = 1;  // rabbet top, scribe back, detached kick
  const TCabinetLayout L = Layout(r);
  // Under corner 45, the top rabbet, back scribes and sleeper thickness are 0 even though their
  // switches are on.
  EXPECT_EQ(L.TopRabbet, 0.0);
  EXPECT_EQ(L.InteriorScribeBack, 0.0);
  EXPECT_EQ(L.ScribeBackNoRabbet, 0.0);
  EXPECT_EQ(L.SleeperBackThickness, 0.0);
  EXPECT_NEAR(L.CornerFaceDiagonal, 0.574, 0.001);
  // The law of cosines with two 0.75 sides (0.5625 = 0.75²) and cos 45° ≈ 0.707107 gives about
  // 0.574.
  EXPECT_DOUBLE_EQ(L.CornerFaceDiagonal, std::sqrt(0.5625 + 0.5625 - 2 * 0.5625 * 0.707107));
  // The face depth is the cabinet depth plus one face diagonal plus the constant written here.
  EXPECT_DOUBLE_EQ(L.FaceDepth, r.dims[Dim::CabinetDepth] + L.CornerFaceDiagonal + 0.03125);
  // The face runs across the corner: the diagonal of the run left beside the
  // face depth, plus one and a half face diagonals.
  const double run = r.dims[Dim::CabinetWidth] - L.FaceDepth;
  // The face width uses the run left beside the face depth, measured across the corner as
  // sqrt(2·run²), plus one and a half face diagonals.
  EXPECT_NEAR(L.FaceWidth, std::sqrt(2 * run * run) + 1.5 * L.CornerFaceDiagonal, kTol);
  EXPECT_TRUE(std::isfinite(L.Corner45FaceSetback));
  EXPECT_TRUE(std::isfinite(L.Corner45KickSetback));

  TCabinetRecord square = DistinctWidthsCabinet();
  const TCabinetLayout S = Layout(square);
  // A square cabinet has no corner terms and keeps its plain depth.
  EXPECT_EQ(S.CornerFaceDiagonal, 0.0);
  EXPECT_EQ(S.Corner45FaceSetback, 0.0);
  EXPECT_DOUBLE_EQ(S.FaceDepth, square.dims[Dim::CabinetDepth]);
}

// The face of a corner-45 cabinet runs across the corner in front of the
// face depth (24 in. deep: about 24.605 with 3/4 in. face and sides); it has
// an opening only when the cabinet is wider than that depth by enough for the
// two face stiles.
TEST(LayoutCarcass, Corner45FaceOpening) {
  struct TCase {
    double Width, Depth, StileLeft, StileRight;
    int Corner90;  // a corner switch also on, or -1
    bool Corner45, NoOpening;
  };
  const TCase cases[] = {
      {36, 24, 1.5, 1.5, -1, true, false},
      {24, 24, 1.5, 1.5, -1, true, true},   // face about 1.7 wide, stiles 3
      {24, 30, 1.5, 1.5, -1, true, true},   // the face would stand behind the corner
      {26, 24, 1.5, 1.5, -1, true, true},   // face about 2.83 wide
      {26, 24, 1.0, 1.5, -1, true, false},
      {27, 24, 1.5, 1.5, -1, true, false},  // face about 4.25 wide
      {24, 24, 1.5, 1.5, -1, false, false},
      {24, 24, 1.5, 1.5, MillingItem::Corner90Right, true, false},
      {24, 24, 1.5, 1.5, MillingItem::Corner90Mate, true, false},
  };
  for (const TCase& c : cases) {
    TCabinetRecord r = DistinctWidthsCabinet();
    r.Milling[MillingItem::Corner45] = c.Corner45 ? 1 : 0;
    if (c.Corner90 >= 0) r.Milling[c.Corner90] = 1;
    // Overwrites only the four listed dims, so the other sample values stay as they are.
    test::SetDims(r, {{Dim::CabinetWidth, c.Width}, {Dim::CabinetDepth, c.Depth}, {Dim::StileFaceLeftWidth, c.StileLeft},
                {Dim::StileFaceRightWidth, c.StileRight}});
    const TCabinetLayout L = Layout(r);
    // The face width is printed with each failure, since the decision depends on it.
    EXPECT_EQ(Corner45FaceHasNoOpening(r, L), c.NoOpening)
        << c.Width << " x " << c.Depth << ", stiles " << c.StileLeft << " + " << c.StileRight << ", face "
        << L.FaceWidth;
  }
}

TEST(LayoutCarcass, ToekickInsetDoorsAndRaisedFrames) {
  TCabinetRecord r = DistinctWidthsCabinet();
  r.thk[Category::CabinetSideLeft] = 0.625;
  r.thk[Category::CabinetSideRight] = 0.6875;
  r.thk[Category::CabinetToekick] = 0.5;
  r.Milling[MillingItem::ToekickInset] = 1;  // Toekick Inset, no scribes
  TCabinetLayout L = Layout(r);
  // With the kick inset and no scribe, each end is inset by that side's thickness. A scribed end
  // uses the kick thickness as its end instead.
  EXPECT_DOUBLE_EQ(L.KickInsetLeft, 0.625);
  EXPECT_DOUBLE_EQ(L.KickInsetRight, 0.6875);
  EXPECT_EQ(L.KickEndLeft, 0.0);
  EXPECT_EQ(L.KickEndRight, 0.0);
  r.Milling[MillingItem::ScribeLeft] = 1;
  L = Layout(r);
  EXPECT_DOUBLE_EQ(L.KickEndLeft, 0.5);
  EXPECT_EQ(L.KickInsetLeft, 0.0);

  // Inset doors: the allowances shrink the opening, the depth is the frame or panel.
  r = DistinctWidthsCabinet();
  r.Milling[MillingItem::InsetDoors] = 1;
  r.dims[Dim::InsetDoorPanels] = 0.0625;
  r.thk[Category::DoorFaceFrame] = 0.8;
  r.thk[Category::DoorPanel] = 0.6;
  L = Layout(r);
  // Each allowance is twice the inset value: -2 × 0.0625 = -0.125.
  EXPECT_DOUBLE_EQ(L.DoorSizeAllowanceW, -0.125);
  EXPECT_DOUBLE_EQ(L.DoorSizeAllowanceH, -0.125);
  // The inset depth is the door panel's thickness, or the door frame's thickness once the door is
  // raised.
  EXPECT_DOUBLE_EQ(L.DoorInsetDepth, 0.6);
  r.Parts[PartsItem::RaisedDoor] = 1;
  EXPECT_DOUBLE_EQ(Layout(r).DoorInsetDepth, 0.8);

  // A raised left side bores three quarters into its stiles.
  r = DistinctWidthsCabinet();
  r.thk[Machining::FirstHole] = 1.5;
  r.thk[Machining::SecondHole] = 1.25;
  r.dims[Dim::StileSideFrontWidth] = 2.0;
  r.dims[Dim::StileSideRearWidth] = 3.0;
  r.Parts[PartsItem::RaisedCabinetLeftSide] = 1;
  L = Layout(r);
  EXPECT_DOUBLE_EQ(L.LeftSideHoleFront, 1.5);
  // The raised left side's rear hole is three quarters of the 3.0 rear stile width (2.25). The
  // unraised right side keeps the two hole values, 1.5 and 1.25.
  EXPECT_DOUBLE_EQ(L.LeftSideHoleBack, 2.25);
  EXPECT_DOUBLE_EQ(L.RightSideHoleFront, 1.5);
  EXPECT_DOUBLE_EQ(L.RightSideHoleBack, 1.25);

  // Raised frames count only with a detached kick.
  r.Parts[PartsItem::RaisedCabinetBack] = r.Parts[PartsItem::RaisedCabinetRightSide] = 1;
  L = Layout(r);
  // With an attached kick, raised back and side frames add no stiles or rails, and the back keeps
  // its plain thickness.
  EXPECT_EQ(L.LeftSideFrameStiles, 0.0);
  EXPECT_EQ(L.BackFrameRails, 0.0);
  EXPECT_DOUBLE_EQ(L.BackThickness, r.thk[Category::CabinetBack]);
  r.Milling[MillingItem::ToekickDetached] = 1;
  // Calls ComputeCabinetLayout directly, so the back rail depth can be overridden before the
  // layout reads it.
  TLayoutSceneSizes sizes = SceneSizesFromRecord(r);
  sizes.BackATRailDepth = 0.875f;
  TLayoutSettings st;
  ComputeCabinetLayout(r, st, sizes, L);
  EXPECT_DOUBLE_EQ(L.LeftSideFrameStiles, r.dims[Dim::StileSideRearWidth] + r.dims[Dim::StileSideFrontWidth]);
  // With the detached kick, the raised back takes its thickness from that rail depth, and the left
  // side takes the side-frame thickness.
  EXPECT_DOUBLE_EQ(L.BackThickness, 0.875);
  EXPECT_DOUBLE_EQ(L.RaisedBackFlag, 1.0);
  EXPECT_DOUBLE_EQ(L.LeftSideThickness, r.thk[Category::CabinetSideFrame]);
}

TEST(LayoutCarcass, SectionFlags) {
  TCabinetRecord r = DistinctWidthsCabinet();
  r.SectionCount = 3;
  r.Parts[PartsItem::PartitionsDrawerC] = 1;  // drawer partitions in section C only
  TCabinetLayout L = Layout(r);
  // Drawer partitions in section C alone set the flag for divider B's interior but not for divider
  // A's.
  EXPECT_EQ(L.SectionFlags[SectionFlag::DividerBInterior], 1);
  EXPECT_EQ(L.SectionFlags[SectionFlag::DividerAInterior], 0);

  r = DistinctWidthsCabinet();
  r.SectionCount = 2;
  r.Sections[1][LowerDrawers] = 2;
  r.Parts[PartsItem::DrawerBoxB2] = 1;
  r.Parts[PartsItem::DividerA] = 1;
  L = Layout(r);
  EXPECT_EQ(L.SectionFlags[SectionFlag::DrawerBoxesA], 0);
  // Drawer boxes only in the last section, plus Divider A, set the last-section and divider-A
  // flags and leave the A flag clear. Every shelf slot stays allowed.
  EXPECT_EQ(L.SectionFlags[SectionFlag::DrawerBoxesLast], 1);
  EXPECT_EQ(L.SectionFlags[SectionFlag::DividerAWithBoxes], 1);
  EXPECT_EQ(L.SectionFlags[SectionFlag::BesideDividerA], 1);
  for (auto a : L.ShelvesAllowed) EXPECT_EQ(a, 1);
}

// The corner-45 shelf permission is decided by the record alone, whatever an
// earlier rebuild left in the layout.
TEST(LayoutCarcass, Corner45ShelvesDoNotDependOnThePreviousRebuild) {
  TCabinetRecord r = DistinctWidthsCabinet();
  r.Milling[MillingItem::Corner45] = 1;
  r.SectionCount = 2;
  r.Sections[0][LowerDrawers] = 1;
  r.Parts[PartsItem::DrawerBoxA1] = 1;  // drawer boxes in A, but no Divider A: no pair passes
  TLayoutSettings st;
  st.SectionCount = 2;
  // The same layout object is seeded with 0 and then 1. The corner shelf permission must come out
  // 0 both times.
  for (std::uint8_t before : {0, 1}) {
    TCabinetLayout L;
    L.Corner45ShelvesAllowed = before;
    ComputeCabinetLayout(r, st, SceneSizesFromRecord(r), L);
    EXPECT_EQ(L.Corner45ShelvesAllowed, 0) << "previous value " << int(before);
    EXPECT_EQ(L.ShelvesAllowed[0], 0);
  }
  // An empty corner cabinet may hold corner shelves; drawers with a divider
  // give flat shelves instead.
  TCabinetRecord empty = DistinctWidthsCabinet();
  empty.Milling[MillingItem::Corner45] = 1;
  // Empty, the corner cabinet allows corner shelves. With drawers and a divider it allows flat
  // shelves in A but not corner shelves.
  EXPECT_EQ(Layout(empty).Corner45ShelvesAllowed, 1);
  r.Parts[PartsItem::DividerA] = 1;
  const TCabinetLayout L = Layout(r, 2);
  EXPECT_EQ(L.ShelvesAllowed[0], 1);
  EXPECT_EQ(L.Corner45ShelvesAllowed, 0);
}

// ---------------------------------------------------------------------------
// Openings.

TEST(LayoutOpenings, PartitionHeights) {
  TCabinetRecord r = DistinctWidthsCabinet();
  r.Sections[0][Partition] = 1;
  const double TT = r.thk[Category::CabinetTop];  // top on the sides
  // The height left after the kick, the top and bottom rails and the partition rail is split in
  // half, less half the top's thickness.
  const double H = (r.dims[Dim::CabinetHeight] - r.dims[Dim::ToekickHeight] - r.dims[Dim::RailFaceTopWidth] - r.dims[Dim::RailFaceBottomWidth] - r.dims[Dim::RailPartitionWidth]) / 2 - TT / 2;
  TCabinetLayout L = Layout(r);
  EXPECT_DOUBLE_EQ(L.UpperOpeningHeight[0], H);
  EXPECT_EQ(L.HasPartition[0], 1);
  r.Sections[0][PartitionUp] = 1;
  ASSERT_LT(r.dims[Dim::OpeningPartitionA], H);
  // PartitionUp makes the upper opening the stored partition opening. PartitionDown gives it the
  // complement, 2H minus that value.
  EXPECT_DOUBLE_EQ(Layout(r).UpperOpeningHeight[0], r.dims[Dim::OpeningPartitionA]);
  r.Sections[0][PartitionUp] = 0;
  r.Sections[0][PartitionDown] = 1;
  EXPECT_DOUBLE_EQ(Layout(r).UpperOpeningHeight[0], 2 * H - r.dims[Dim::OpeningPartitionA]);
  // Lower and upper openings, the partition rail and the top together make up the full opening
  // height.
  EXPECT_DOUBLE_EQ(L.LowerOpeningHeight[0] + L.UpperOpeningHeight[0] + r.dims[Dim::RailPartitionWidth] + TT, L.FullOpeningHeight);
}

TEST(LayoutOpenings, PullOutsAndBankedDrawers) {
  TCabinetRecord r = DistinctWidthsCabinet();
  r.Sections[0][LowerDrawers] = 3;
  r.Sections[0][PullOuts] = 2;
  TCabinetLayout L = Layout(r);
  // With three drawers and two pull-outs, mid rail 1 takes the pull-out spacing and is hidden,
  // while rail 2 stays an ordinary visible rail.
  EXPECT_EQ(L.FirstPullOutSlot[0], 1);
  EXPECT_DOUBLE_EQ(L.MidRailWidth[0][1], r.dims[Dim::PullOutShelveSpacing]);
  EXPECT_EQ(L.MidRailShown[0][1], 0);
  EXPECT_DOUBLE_EQ(L.MidRailWidth[0][2], r.dims[Dim::RailMidWidth]);
  EXPECT_EQ(L.MidRailShown[0][2], 1);
  // The pull-out door spans drawers two and three plus the spacing between them.
  EXPECT_DOUBLE_EQ(L.PullOutDoorHeight[0], r.dims[Dim::OpeningDrawerA2] + r.dims[Dim::OpeningDrawerA3] + r.dims[Dim::PullOutShelveSpacing]);
  r.Sections[0][BankedDrawers] = 1;
  // A banked drawer also turns rail 2 into pull-out spacing.
  EXPECT_DOUBLE_EQ(Layout(r).MidRailWidth[0][2], r.dims[Dim::PullOutShelveSpacing]);

  r = DistinctWidthsCabinet();
  r.Sections[0][LowerDrawers] = 3;
  r.Sections[0][BankedDrawers] = 2;
  L = Layout(r);
  // Two banked drawers share equally the height left after drawer A1 and the first two mid rails.
  EXPECT_EQ(L.FirstEqualOpening[0], 2);
  EXPECT_DOUBLE_EQ(L.EqualOpeningHeight[0],
                   (L.DrawerAreaHeight[0] - r.dims[Dim::OpeningDrawerA1] - L.MidRailWidth[0][0] - L.MidRailWidth[0][1]) / 2);
  r.Sections[0][BankedDrawers] = 0;
  L = Layout(r);
  // Without banked drawers the first equal opening reads 5 and the equal height is 0.
  EXPECT_EQ(L.FirstEqualOpening[0], 5);
  EXPECT_EQ(L.EqualOpeningHeight[0], 0.0);

  // Lower doors take what the drawers and their rails leave.
  EXPECT_NEAR(L.LowerOpeningHeight[0],
              L.FullOpeningHeight - r.thk[Category::CabinetTop] - (r.dims[Dim::OpeningDrawerA1] + r.dims[Dim::OpeningDrawerA2] + r.dims[Dim::OpeningDrawerA3]) - 3 * r.dims[Dim::RailMidWidth], kTol);
}

TEST(LayoutOpenings, DoorWidthsAndPanels) {
  TCabinetRecord r = DistinctWidthsCabinet();
  r.Sections[0][LowerDoors] = 2;
  r.Sections[0][PullOutDoors] = 2;
  r.Parts[PartsItem::MullionDoor] = 1;
  TCabinetLayout L = Layout(r);
  const double SW = L.SectionWidth[0];
  EXPECT_DOUBLE_EQ(L.DoorGap, r.dims[Dim::MullionDoorWidth]);
  // The mullion door's width is the gap between the two lower doors. Pull-out doors split the
  // section around the double-door space instead.
  EXPECT_DOUBLE_EQ(L.LowerDoorWidth[0], (SW - r.dims[Dim::MullionDoorWidth]) / 2);
  EXPECT_DOUBLE_EQ(L.PullOutDoorWidth[0], (SW - r.dims[Dim::DoubleDoorSpace]) / 2);
  EXPECT_DOUBLE_EQ(L.UpperDoorWidth[0], SW);  // no upper doors: the whole width

  r.NumberPanels = 1;
  L = Layout(r);
  // The panel height is the opening plus two overlays, less the door's top and bottom rails.
  const double IH = L.LowerOpeningHeight[0] + 2 * r.dims[Dim::OverlayDoorHeight] - r.dims[Dim::RailDoorTopWidth] - r.dims[Dim::RailDoorBottomWidth];
  EXPECT_DOUBLE_EQ(L.LowerDoorPanels.PanelHeight[0], IH);
  EXPECT_DOUBLE_EQ(L.LowerDoorPanels.InnerHeightShare[0], IH);
  r.NumberPanels = 3;
  L = Layout(r);
  // Three panels share that height after two mid rails.
  EXPECT_DOUBLE_EQ(L.LowerDoorPanels.PanelHeight[0], (IH - 2 * r.dims[Dim::RailStileDoorMidWidth]) / 3);
}

TEST(LayoutOpenings, FramelessRailMidWidth) {
  TCabinetRecord r = DistinctWidthsCabinet();
  r.Parts[kFaceFrameCabinetByte] = 0;
  r.thk[Category::PartitionsDividers] = 0.625;
  // Frameless, the mid rail width is the partition thickness. Applying it with inset drawers sets
  // the stored width to 0, and a framed record gets 1.5.
  EXPECT_DOUBLE_EQ(EffectiveRailMidWidth(r, 0), 0.625);
  r.Milling[MillingItem::InsetDrawers] = 1;
  ApplyFramelessRailMidWidth(r, 0);
  EXPECT_EQ(r.dims[Dim::RailMidWidth], 0.0);
  EXPECT_EQ(Layout(r).MidRailWidth[0][0], 0.0);
  TCabinetRecord framed = DistinctWidthsCabinet();
  ApplyFramelessRailMidWidth(framed, 1);
  EXPECT_DOUBLE_EQ(framed.dims[Dim::RailMidWidth], 1.5);
}

// Counts from a foreign file never divide by zero nor index outside a table:
// the layout sees them in their ranges.
TEST(LayoutOpenings, OutOfRangeCountsAreClamped) {
  // Panel counts at zero, below zero and above range, together with drawer, door and section
  // counts beyond their ranges.
  for (int panels : {0, -3, 5, 1000}) {
    TCabinetRecord r = DistinctWidthsCabinet();
    r.NumberPanels = panels;
    r.Sections[0][LowerDrawers] = 2;
    r.Sections[0][PullOuts] = 4;
    r.Sections[0][BankedDrawers] = 4;
    r.Sections[0][LowerDoors] = 200;
    r.SectionCount = 9;
    TCabinetRecord clamped = r;
    ClampCabinetRecord(clamped);
    // The raw record must give finite values equal to those of its clamped copy.
    const TCabinetLayout L = Layout(r, 3);
    const TCabinetLayout C = Layout(clamped, 3);
    EXPECT_TRUE(std::isfinite(L.LowerDoorPanels.PanelWidth[0])) << panels;
    EXPECT_TRUE(std::isfinite(L.EqualOpeningHeight[0])) << panels;
    EXPECT_EQ(L.FirstPullOutSlot[0], 0) << panels;
    EXPECT_EQ(L.FirstEqualOpening[0], 1) << panels;
    EXPECT_DOUBLE_EQ(L.LowerDoorPanels.PanelWidth[0], C.LowerDoorPanels.PanelWidth[0]);
    EXPECT_DOUBLE_EQ(L.PullOutDoorHeight[0], C.PullOutDoorHeight[0]);
    EXPECT_DOUBLE_EQ(L.SectionWidth[2], C.SectionWidth[2]);
  }
}

TEST(LayoutOpenings, PullOutDoorCentreFromThePlacedRails) {
  TCabinetRecord r = DistinctWidthsCabinet();
  r.Sections[0][LowerDrawers] = 3;
  r.Sections[0][PullOuts] = 2;  // slot 1 ordinary, slots 2 and 3 pull-outs
  TCabinetLayout L = Layout(r);
  TPlacedRails rails;
  rails.TRail = {12.0f, 1.5f};
  rails.BRail = {-12.0f, 1.25f};
  rails.MidRail[0][0] = {5.0f, 1.5f};
  rails.MidRail[0][1] = {-1.0f, 3.0f};  // hidden: pull-out spacing
  rails.MidRail[0][2] = {-6.0f, 1.5f};
  ComputeLowerDoorTops(r, rails, L);
  // The opening runs from under mid rail 0 (5 - 0.75 = 4.25) down to the top of rail 2 (-6 + 0.75
  // = -5.25), so its centre is -0.5. The hidden rail 1 is skipped.
  const double top = 5.0 - 0.75, bottom = -6.0 + 0.75;
  EXPECT_DOUBLE_EQ(L.PullOutDoorCentreY[0], (top + bottom) / 2);

  // No ordinary drawers: the opening starts under the top rail.
  r.Sections[0][PullOuts] = 3;
  L = Layout(r);
  ComputeLowerDoorTops(r, rails, L);
  EXPECT_DOUBLE_EQ(L.PullOutDoorCentreY[0], ((12.0 - 0.75) + (-6.0 + 0.75)) / 2);
}

}  // namespace
}  // namespace trevona
