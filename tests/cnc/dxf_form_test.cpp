// Part outlines: every outline writer against a golden file and the deciding
// routines that pick the shape. Every written file is read back by ezdxf
// when the run ends (CncFixture.h).
#include <cstring>
#include <functional>

#include "CncFixture.h"
#include "cnc/DXFForm.h"

namespace trevona::test {
namespace {

class Outlines : public TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    std::memset(&Cabinet, 0, sizeof Cabinet);
    Dxf.Enable = true;
    Dxf.DXFOut = "Oak-0.75";
    Form.Attach(Cabinet, Layout, FaceFrameFlag, Part, Dxf);
  }

  // One part file drawn by `draw`, closed as an emitter closes it; returns
  // the path written.
  template <typename F>
  fs::path Draw(const std::string& name, F draw, bool label = false) {
    Dxf.OpenPartFile(name, "Carcass");
    draw();
    if (label) {
      Dxf.EnableText = true;
      Dxf.WriteText(name, "1", "1", "0", "1", "1", "0", "0.5", "0");
    }
    Dxf.WriteEndSec();
    Dxf.WriteEof();
    const fs::path path = Dxf.OutputFolder() / Dxf.DXFOut / (name + ".dxf");
    return path;
  }

  // The vertices of the single outline of a file, as "x,y" texts.
  static std::vector<std::string> Vertices(const fs::path& file) {
    const auto items = Items(ReadBytes(file));
    std::vector<std::string> out;
    for (std::size_t i = 0; i + 9 < items.size(); ++i)
      if (items[i] == "0" && items[i + 1] == "VERTEX") out.push_back(items[i + 5] + "," + items[i + 7]);
    return out;
  }

  void ExpectGolden(const fs::path& file, const std::string& golden) {
    EXPECT_EQ(ReadBytes(file), ReadBytes(GoldenPath(golden))) << golden;
  }

  TCabinetRecord Cabinet;
  TCabinetLayout Layout;
  std::uint8_t FaceFrameFlag = 1;
  TDXFForm Form;
};

TEST_F(Outlines, EveryWriterMatchesItsGolden) {
  Dxf.BitDiameter = 0.375;

  // Rectangle with reliefs (frameless) and plain (face frame), 30 x 12.
  Part = {12, 30, 0.75, "Birch Ply-3/4", 0};
  Form.OutlineStep = {0.5, 0.25};
  const fs::path relief = Draw("Bottom-A1", [&] { Form.DrawOutline(); }, true);
  ExpectGolden(relief, "outline_30x12_relief.dxf");
  // The polyline itself: eighteen lines after the section start.
  const auto items = Items(ReadBytes(relief));
  ASSERT_GE(items.size(), 22u);
  EXPECT_EQ(std::vector<std::string>(items.begin() + 4, items.begin() + 22),
            (std::vector<std::string>{"0", "POLYLINE", "8", "CutOut", "66", "1", "62", "0", "10", "0", "20", "0",
                                      "30", "0", "39", "-0.75", "70", "1"}));

  Form.OutlineStep = {};
  ExpectGolden(Draw("Bottom-A1-Framed", [&] { Form.DrawOutline(); }), "outline_30x12_framed.dxf");

  // Cabinet top: reliefs on the edge Y = W.
  Part = {22.5, 36, 0.75, "Birch Ply-3/4", 0};
  Form.OutlineStep = {0.5, 0.375};
  ExpectGolden(Draw("Top-A1", [&] { Form.DrawTopOutline(); }), "top_36x22.5.dxf");
  Form.OutlineStep = {};

  // Corner-45 part, 24 wide and 12 long.
  Part = {24, 12, 0.75, "Birch Ply-3/4", 0};
  ExpectGolden(Draw("CornerBottom-A1", [&] { Form.DrawCornerOutline(); }), "corner_24x12.dxf");

  // Toe kick A: 5 wide under a 4 in. kick, sides 0.75 and 0.5 thick.
  Part = {5, 30, 0.75, "Oak-3/4", 0};
  Layout.KickAllowance = 4;
  Layout.LeftSideThickness = 0.75;
  Layout.RightSideThickness = 0.5;
  Cabinet.Parts[PartsItem::Toekick] = 1;
  ExpectGolden(Draw("ToekickA-A1", [&] { Form.OutlineToekickA(); }), "toekick_notched.dxf");
  EXPECT_EQ(Form.ToekickNotchDepth, 1);

  // Both sides with the kick notch: toe-kick depth 3 behind a 0.75 frame,
  // kick ends 0.75, rabbet 0.25 on the left only.
  Part = {23.25, 34.5, 0.75, "Birch Ply-3/4", 0};
  Cabinet.dims[Dim::ToekickDepth] = 3;
  Layout.FaceFrameThickness = 0.75;
  Layout.KickEndLeft = 0.75;
  Layout.KickRabbetLeft = 0.25;
  Layout.KickEndRight = 0.75;
  Layout.KickRabbetRight = 0;
  ExpectGolden(Draw("LSide-A1", [&] { Form.OutlineLeftSide(); }), "side_left_kick.dxf");
  EXPECT_EQ(Form.SideKickNotchDepth, 2.75);
  ExpectGolden(Draw("RSide-A1", [&] { Form.OutlineRightSide(); }), "side_right_kick.dxf");
  EXPECT_EQ(Form.SideKickNotchDepth, 3);

  // A fully notched divider: two notched carcass rails, two nailers.
  Part = {22, 30, 0.75, "Birch Ply-3/4", 0};
  Cabinet.Parts[PartsItem::CarcassRail] = 1;
  Cabinet.Parts[PartsItem::Nailers] = 1;
  Cabinet.Milling[MillingItem::NotchDividers] = 1;
  Cabinet.thk[Category::CabinetRailCarcass] = 0.75;
  Cabinet.thk[Category::CabinetNailers] = 0.75;
  Cabinet.dims[Dim::RailCarcassWidth] = 3.5;
  Cabinet.dims[Dim::NailerWidth] = 4;
  Layout.DividerTopDado = 0.25;
  Layout.DividerDado = 0.5;
  Form.OutlineStep = {0.375, 0.5};
  Form.OutlineEndStep = {0.375, 0.5};
  Form.DividerNotchMode = 1;
  ExpectGolden(Draw("DividerA-A1", [&] { Form.DrawNotchedDividerOutline(); }), "divider_notched.dxf");

  // Its reverse-side copy goes into the "-Rev" folder with the same drawing.
  Dxf.DXFOut = "Birch Ply-0.75";
  Dxf.Flip = true;
  Dxf.OpenPartFile("DividerA-A1", "Carcass");
  Form.DrawNotchedDividerOutline();
  Dxf.WriteEndSec();
  Dxf.WriteEof();
  const fs::path reverse = Dxf.OutputFolder() / "Birch Ply-0.75-Rev" / "DividerA-A1.dxf";
  ExpectGolden(reverse, "divider_notched.dxf");
  EXPECT_TRUE(Dxf.NestPath.empty());
}

TEST_F(Outlines, ReliefVerticesFollowBitDepthStepAndOverBore) {
  Part = {12, 30, 0.75, "", 0};
  Dxf.BitDiameter = 0.5;
  Dxf.OverBore = 0.125;
  Form.OutlineStep = {0.25, 1};
  const fs::path file = Draw("P", [&] { Form.DrawOutline(); });
  EXPECT_EQ(Vertices(file), (std::vector<std::string>{"0,12", "0,0.5", "1,0.5", "1,0", "29,0", "29,0.5", "30,0.5",
                                                      "30,12", "0,12"}));
  const auto items = Items(ReadBytes(file));
  EXPECT_EQ(items[19], "-0.875") << "cut depth is the thickness plus the over-bore";
}

// The steps of a part narrower than the bit would reach past it, and a
// notch longer than its part crosses its own outline: such a part is cut as
// its listed rectangle, and the run names it.
TEST_F(Outlines, AnOutlineThatCannotFitItsPartIsItsListedRectangle) {
  Dxf.BitDiameter = 0.375;
  Dxf.DXFName = "Base1.k3D";  // the cabinet the run lists
  Part.Depth = 0.625;
  struct Case {
    double width, length;
    std::function<void(TDXFForm&)> draw;
    std::vector<std::string> vertices, said;
  };
  const Case cases[] = {
      {0.0625, 10, [](TDXFForm& f) { f.DrawOutline(); }, {"0,0", "10,0", "10,0.0625", "0,0.0625"},
       {"DrPanel1A is drawn as a plain 10 x 1/16 inch rectangle: the notches and steps of its outline do not fit the part.",
        "DrPanel1A (1/16 inch wide) is narrower than the router bit (3/8 inch)."}},
      {0.15625, 10, [](TDXFForm& f) { f.DrawTopOutline(); }, {"0,0", "10,0", "10,0.15625", "0,0.15625"},
       {"DrPanel1A is drawn as a plain 10 x 5/32 inch rectangle: the notches and steps of its outline do not fit the part.",
        "DrPanel1A (5/32 inch wide) is narrower than the router bit (3/8 inch)."}},
      // Fits, but narrower than the bit all the same.
      {5, 0.25, [](TDXFForm& f) { f.DrawOutline(); },
       {"0,5", "0,0.1875", "0,0.1875", "0,0", "0.25,0", "0.25,0.1875", "0.25,0.1875", "0.25,5", "0,5"},
       {"DrPanel1A (1/4 inch long) is shorter than the router bit (3/8 inch)."}},
      // A rail notch longer than the divider.
      {11, 2.4375,
       [](TDXFForm& f) {
         f.DividerNotches = {1, 1, 0, 0, 3.25, 0.75, 2};
         f.DrawDividerOutline();
       },
       {"0,0", "2.4375,0", "2.4375,11", "0,11"},
       {"DrPanel1A is drawn as a plain 2 7/16 x 11 inch rectangle: the notches and steps of its outline do not fit the "
        "part."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    Part.Width = c.width;
    Part.Length = c.length;
    Form.BeginPart("DrPanel1A");
    const fs::path file = Draw("DrPanel1A-Oak-0-625-A1", [&] { c.draw(Form); });
    EXPECT_EQ(Vertices(file), c.vertices);
    std::vector<std::string> said;
    for (const std::string& s : c.said) said.push_back("Base1.k3D: " + s);
    EXPECT_EQ(Form.Messages, said);
    Form.Messages.clear();
  }
}

// A note that compares two lengths never shows them alike: where the unit
// mode's text rounds them together, the finer step or more decimals part them.
TEST_F(Outlines, ALengthComparedWithTheBitIsShownWhereTheyDiffer) {
  Dxf.DXFName = "";
  Part.Width = 5;
  Part.Depth = 0.625;
  struct Case {
    TUnitMode units;
    double length, bit;
    const char* said;
  };
  const Case cases[] = {
      // 23/64 and 3/8 are both 3/8 in sixteenths and in thirty-seconds.
      {TUnitMode::Fractions, 23 / 64.0, 0.375, "DrTRail5BPL (0.359 inch long) is shorter than the router bit (0.375 inch)."},
      // 11/32 is 3/8 in sixteenths only.
      {TUnitMode::Fractions, 11 / 32.0, 0.375, "DrTRail5BPL (11/32 inch long) is shorter than the router bit (3/8 inch)."},
      {TUnitMode::Fractions, 0.25, 0.375, "DrTRail5BPL (1/4 inch long) is shorter than the router bit (3/8 inch)."},
      {TUnitMode::Decimals, 0.374, 0.375, "DrTRail5BPL (0.374 inch long) is shorter than the router bit (0.375 inch)."},
      {TUnitMode::Millimetres, 0.355, 0.36, "DrTRail5BPL (9.0 mm long) is shorter than the router bit (9.1 mm)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    Dxf.BitDiameter = c.bit;
    Part.Length = c.length;
    Form.LengthText = [units = c.units](double inches) { return LengthText(inches, units, false); };
    Form.LengthUnits = [units = c.units] { return units; };
    Form.BeginPart("DrTRail5BPL");
    Draw("DrTRail5BPL-Oak-0-625-A1", [&] { Form.DrawOutline(); });
    EXPECT_EQ(Form.Messages, std::vector<std::string>{c.said});
    Form.Messages.clear();
  }
}

TEST_F(Outlines, SideOutlineFollowsRaisedFrameToekickAndSleepers) {
  Part = {23.25, 34.5, 0.75, "", 0};
  Layout.KickAllowance = 4;
  Cabinet.dims[Dim::ToekickDepth] = 3;
  struct Case {
    bool raised, toekick, detached, sleeperLeft, sleeperRight;
    bool leftNotched, rightNotched;
  };
  const Case cases[] = {
      {false, true, false, false, false, true, true},   // attached kick: both notched
      {true, true, false, false, false, false, true},   // raised frames take the plain outline
      {false, false, false, false, false, false, false},  // no toe kick
      {false, true, true, false, false, false, false},  // detached, no sleepers
      {false, true, true, false, true, true, false},    // the left side answers to "Sleeper Right"
      {false, true, true, true, false, false, true},    // and the right side to "Sleeper Left"
      {false, true, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.raised << c.toekick << c.detached << c.sleeperLeft << c.sleeperRight);
    Cabinet.Parts[PartsItem::RaisedCabinetLeftSide] = c.raised;
    Cabinet.Parts[PartsItem::RaisedCabinetRightSide] = 0;
    Cabinet.Parts[PartsItem::Toekick] = c.toekick;
    Cabinet.Milling[MillingItem::ToekickDetached] = c.detached;
    Cabinet.Milling[MillingItem::ToekickSleeperLeft] = c.sleeperLeft;
    Cabinet.Milling[MillingItem::ToekickSleeperRight] = c.sleeperRight;
    EXPECT_EQ(Vertices(Draw("L", [&] { Form.OutlineLeftSide(); })).size(), c.leftNotched ? 6u : 9u);
    EXPECT_EQ(Vertices(Draw("R", [&] { Form.OutlineRightSide(); })).size(), c.rightNotched ? 6u : 9u);
  }
}

// A cut or a hole that would leave the part is left out, and the run says
// which way: past an end, past an edge (for holes: by the back or the front,
// whichever edge is the front), or into a notch.
TEST_F(Outlines, ALeftOutCutOrHoleSaysWhichWayItLeavesThePart) {
  Part = {23, 30, 0.75, "", 0};  // its toe-kick notch: X 0 to 4, Y 20 to 23
  Layout.KickAllowance = 4;
  Dxf.BitDiameter = 0.375;
  Dxf.HoleRadius = 0.125;
  Dxf.DXFName = "Base1.k3D";
  Cabinet.thk[Category::CabinetShelves] = 0.75;  // shelves
  Cabinet.thk[Category::CabinetBack] = 0.25;  // back
  Cabinet.dims[Dim::InsetBackCabinet] = 23;  // back inset: the back dado lies past the edge
  TMillingPositions positions;
  Form.Positions = &positions;
  constexpr int kDadoBack = 6, kDadoShelves = 14;
  auto shelf = [&](double p) {
    Cabinet.Milling[kDadoShelves] = 1;
    positions.ShelfDados[DadoFace::LeftSide][0] = p;
    Form.Mill(TMillRoutine::MillLeftSide);
  };
  auto pair = [&](double front, double back, double x, THolePair order, THoleUse use, double p) {
    Dxf.HoleFront = front;
    Dxf.HoleBack = back;
    Form.DrawHolePair(x, order, use, p);
  };
  struct Case {
    std::function<void()> draw;
    std::string said;
  };
  const Case cases[] = {
      {[&] { shelf(27.5); }, "The shelf dado at 27 1/2 inch from the top falls in a notch of LSide and was left out."},
      {[&] { shelf(-2); }, "The shelf dado at -2 inch from the top is past the end of LSide (30 inch long) and was left out."},
      {[&] {
         Cabinet.Milling[kDadoBack] = 1;
         Form.Mill(TMillRoutine::MillLeftSide);
       },
       "The back dado is past the edge of LSide (23 inch wide) and was left out."},
      {[&] { pair(2, 20, 2.5, THolePair::FW, THoleUse::Slides, 27.5); },
       "The drawer-slide holes at 27 1/2 inch from the top fall in a notch of LSide and were left out."},
      {[&] { pair(2, 20, 32, THolePair::FW, THoleUse::Slides, -2); },
       "The drawer-slide holes at -2 inch from the top are past the end of LSide (30 inch long) and were left out."},
      // Holes on the part whose drill would cut through its end: the equal
      // lengths say why.
      {[&] { pair(2, 20, 0, THolePair::FW, THoleUse::Slides, 30); },
       "The drawer-slide holes at 30 inch from the top sit at the end of LSide (30 inch long), where they would break out, "
       "and were left out."},
      {[&] { pair(2, 20, 30, THolePair::FW, THoleUse::ShelfPins, 0); },
       "The shelf-pin holes at 0 inch from the top sit at the end of LSide (30 inch long), where they would break out, and "
       "were left out."},
      {[&] { pair(2, 20, 0.0625, THolePair::FW, THoleUse::Slides, 29.9375); },
       "The drawer-slide holes at 29 15/16 inch from the top sit too near the end of LSide (30 inch long), where they would "
       "break out, and were left out."},
      {[&] { pair(2, 20, 2.5, THolePair::FW, THoleUse::LineBoring, 0); },
       "Line-boring holes in the notches of LSide were left out."},
      {[&] { pair(2, 20, 32, THolePair::FW, THoleUse::LineBoring, 0); },
       "Line-boring holes past the ends of LSide (30 inch long) were left out."},
      {[&] { pair(2, 24, 10, THolePair::FW, THoleUse::ShelfPins, 20); },
       "Second Hole Position 24 inch is past the back of LSide (23 inch deep): its holes were left out."},
      {[&] { pair(0.0625, 20, 10, THolePair::FW, THoleUse::ShelfPins, 20); },
       "First Hole Position 1/16 inch leaves no wood in front of the hole on LSide: its holes were left out."},
      // The front edge at Y = 0.
      {[&] { pair(2, 24, 10, THolePair::F0Rows, THoleUse::LineBoring, 0); },
       "Second Hole Position 24 inch is past the back of LSide (23 inch deep): its holes were left out."},
      {[&] { pair(0.0625, 20, 10, THolePair::F0Slides, THoleUse::Slides, 20); },
       "First Hole Position 1/16 inch leaves no wood in front of the hole on LSide: its holes were left out."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    Cabinet.Milling[kDadoBack] = Cabinet.Milling[kDadoShelves] = 0;
    positions = {};
    Form.Messages.clear();
    Form.BeginPart("LSide");
    Draw("LSide", [&] {
      Form.SideKickNotchDepth = 3;
      Form.DrawLeftSideKickOutline();
      c.draw();
    });
    EXPECT_EQ(Form.Messages, std::vector<std::string>{"Base1.k3D: " + c.said});
  }
}

TEST_F(Outlines, ToekickANotchesOnlyWhenWiderThanTheKick) {
  Layout.KickAllowance = 4;
  struct Case {
    double width;
    bool detached;
    double depth;
    std::size_t vertices;
  };
  for (const Case c : {Case{5, false, 1, 8}, Case{4, false, 0, 9}, Case{3.5, false, 0, 9}, Case{5, true, 0, 9}}) {
    SCOPED_TRACE(testing::Message() << c.width << c.detached);
    Part = {c.width, 30, 0.75, "", 0};
    Form.ToekickNotchDepth = 7;  // left from an earlier part
    Cabinet.Milling[MillingItem::ToekickDetached] = c.detached;
    EXPECT_EQ(Vertices(Draw("K", [&] { Form.OutlineToekickA(); })).size(), c.vertices);
    EXPECT_EQ(Form.ToekickNotchDepth, c.depth);
  }
}

TEST_F(Outlines, DividerNotchSizesFromRailsAndNailers) {
  Cabinet.thk[Category::CabinetRailCarcass] = 0.75;
  Cabinet.thk[Category::CabinetNailers] = 0.5;
  Cabinet.dims[Dim::RailCarcassWidth] = 3.5;
  Cabinet.dims[Dim::NailerWidth] = 4;
  Layout.DividerTopDado = 0.25;
  Layout.DividerDado = 0.5;
  Part = {22, 30, 0.75, "", 0};
  struct Case {
    const char* label;
    bool rail, notch, oneRail, nailers, scribeBack, oneNailer;
    int mode;
    TDividerNotches want;  // FR, BR, BN, BT, RW, NT, NL
  };
  const Case cases[] = {
      {"full, two rails notched, two nailers", true, true, false, true, false, false, 1, {1, 1, 4.25, 0.5, 3.5, 0.5, 4}},
      {"drawer divider never gets the bottom nailer", true, true, false, true, false, false, 0, {1, 1, 0, 0, 3.5, 0.5, 4}},
      {"one rail: no back rail notch", true, true, true, true, false, false, 1, {1, 0, 4.25, 0.5, 3.5, 0.5, 4}},
      {"one nailer: no bottom nailer", true, true, false, true, false, true, 1, {1, 1, 0, 0, 3.5, 0.5, 4}},
      {"back scribe: no nailer notches", true, true, false, true, true, false, 1, {1, 1, 0, 0, 3.5, 0, 0}},
      {"rails not notched, one rail: nailer shortened", true, false, true, true, false, false, 1,
       {0, 0, 3.5, 0.5, 0, 0.5, 3.25}},
      {"no rail, no nailers", false, true, false, false, false, false, 1, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Cabinet.Parts[PartsItem::CarcassRail] = c.rail;
    Cabinet.Milling[MillingItem::NotchDividers] = c.notch;
    Cabinet.Milling[MillingSwitch::OneCarcassRail] = c.oneRail;
    Cabinet.Parts[PartsItem::Nailers] = c.nailers;
    Cabinet.Milling[MillingItem::ScribeBack] = c.scribeBack;
    Cabinet.Milling[MillingSwitch::OneNailer] = c.oneNailer;
    Form.DividerNotchMode = static_cast<std::uint8_t>(c.mode);
    const auto v = Vertices(Draw("D", [&] { Form.DrawNotchedDividerOutline(); }));
    const TDividerNotches& n = Form.DividerNotches;
    EXPECT_EQ(n.FrontRailLength, c.want.FrontRailLength);
    EXPECT_EQ(n.BackRailLength, c.want.BackRailLength);
    EXPECT_EQ(n.BottomNailerLength, c.want.BottomNailerLength);
    EXPECT_EQ(n.BottomNailerThickness, c.want.BottomNailerThickness);
    EXPECT_EQ(n.RailWidth, c.want.RailWidth);
    EXPECT_EQ(n.NailerThickness, c.want.NailerThickness);
    EXPECT_EQ(n.NailerLength, c.want.NailerLength);
    EXPECT_EQ(v.size(), 16u) << "every vertex is written, collapsed notches included";
  }
}

}  // namespace
}  // namespace trevona::test
