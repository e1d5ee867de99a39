// Drawer-box machining: the bottom groove of fronts, backs and sides and the
// end rabbets of the sides, read back from the written part files. Every
// file is audited by ezdxf when the run ends (CncFixture.h).
#include <cstring>

#include "CncFixture.h"
#include "cnc/DXFForm.h"
#include "cnc/DxfEntities.h"

namespace trevona::test {
namespace {

// One cut as the file holds it: layer, depth (group 39) and its corners.
struct TCut {
  std::string Layer, Thickness;
  std::vector<std::string> Corners;  // "x,y"
  bool operator==(const TCut&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TCut& c) {
  os << c.Layer << " " << c.Thickness << ":";
  for (const auto& p : c.Corners) os << " (" << p << ")";
  return os;
}

// Every polyline of a file but the outline.
std::vector<TCut> Cuts(const fs::path& file) {
  const std::string bytes = ReadBytes(file);
  std::vector<TCut> out;
  bool outline = false;  // the polyline at hand is the outline
  std::vector<TDxfGroup> scratch;
  ForEachDxfEntity(bytes, scratch, [&](const TDxfEntity& e) {
    if (e.Type == "POLYLINE") {
      outline = e.Get("8") == "CutOut";
      if (!outline) out.push_back({std::string(e.Get("8")), std::string(e.Last("39")), {}});
    } else if (e.Type == "VERTEX" && !outline && !out.empty() && e.Get("8") == out.back().Layer) {
      out.back().Corners.push_back(std::string(e.Get("10")) + "," + std::string(e.Get("20")));
    }
  });
  return out;
}

class DrawerBox : public TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    std::memset(&Cabinet, 0, sizeof Cabinet);
    Dxf.Enable = true;
    Dxf.BitDiameter = 0.375;
    Dxf.DXFOut = "Maple-0.5";
    Form.Attach(Cabinet, Layout, FaceFrameFlag, Part, Dxf);
    Cabinet.thk[Category::DrawerFront] = 0.5;  // front
    Cabinet.thk[Category::DrawerBack] = 0.5;  // back
    Cabinet.thk[Category::DrawerBottom] = 0.25;  // bottom
    Cabinet.thk[Machining::OverCut] = 0.025;
    Cabinet.dims[Dim::DadoDrawerBottom] = 0.25;
    Cabinet.dims[Dim::RabbetDrawer] = 0.25;
    Cabinet.dims[Dim::OffsetDrawerBottom] = 0.5;
  }

  template <typename F>
  std::vector<TCut> Draw(const std::string& name, F mill) {
    Dxf.OpenPartFile(name, "Sides");
    Form.DrawOutline();
    mill();
    Dxf.WriteEndSec();
    Dxf.WriteEof();
    return Cuts(Dxf.OutputFolder() / Dxf.DXFOut / (name + ".dxf"));
  }

  TCabinetRecord Cabinet;
  TCabinetLayout Layout;
  std::uint8_t FaceFrameFlag = 1;
  TDXFForm Form;
};

TEST_F(DrawerBox, GroovesAndRabbetsFollowTheirSwitches) {
  Part = {6, 20, 0.5, "Maple-1/2", 0};  // 20 long, 6 high
  const TCut groove{"Dado", "-0.25", {"20.1875,0.5", "-0.1875,0.5", "-0.1875,0.775", "20.1875,0.775"}};
  const TCut frontRabbet{"Rabbet", "-0.25", {"0,6.1875", "0.525,6.1875", "0.525,-0.1875", "0,-0.1875"}};
  const TCut backRabbet{"Rabbet", "-0.25", {"20,6.1875", "19.475,6.1875", "19.475,-0.1875", "20,-0.1875"}};
  struct Case {
    const char* what;
    int fronts, backs, sides, rabbets;  // Milling 11, 9, 12, 28
    std::vector<TCut> front, back, side;
  } cases[] = {
      {"none", 0, 0, 0, 0, {}, {}, {}},
      {"side grooves only", 0, 0, 1, 0, {}, {}, {groove}},
      {"rabbets only", 0, 0, 0, 1, {}, {}, {frontRabbet, backRabbet}},
      {"everything", 1, 1, 1, 1, {groove}, {groove}, {groove, frontRabbet, backRabbet}},
      {"front grooved, back not", 1, 0, 1, 0, {groove}, {}, {groove}},
  };
  int serial = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cabinet.Milling[MillingItem::DadoDrawerFronts] = std::uint8_t(c.fronts);
    Cabinet.Milling[MillingItem::DadoDrawerBacks] = std::uint8_t(c.backs);
    Cabinet.Milling[MillingItem::DadoDrawerSides] = std::uint8_t(c.sides);
    Cabinet.Milling[MillingItem::RabbetDrawerFrontBack] = std::uint8_t(c.rabbets);
    const std::string n = std::to_string(++serial);
    EXPECT_EQ(Draw("Front" + n, [&] { Form.DrawDrawerFrontDado(); }), c.front);
    EXPECT_EQ(Draw("Back" + n, [&] { Form.DrawDrawerBackDado(); }), c.back);
    EXPECT_EQ(Draw("LSide" + n, [&] { Form.MillDrawerLeftSide(); }), c.side);
    // Left and right sides are machined alike.
    EXPECT_EQ(Draw("RSide" + n, [&] { Form.MillDrawerRightSide(); }), c.side);
  }
}

TEST_F(DrawerBox, DepthsTakeTheOverBoreAndTheStartOffsetIsSetWithOutputOff) {
  Part = {6, 20, 0.5, "Maple-1/2", 0};
  Cabinet.Milling[MillingItem::DadoDrawerFronts] = 1;
  Dxf.OverBore = 0.0625;
  const auto cuts = Draw("Front", [&] { Form.DrawDrawerFrontDado(); });
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts[0].Thickness, "-0.3125");

  Dxf.Enable = false;
  Dxf.BitDiameter = 0.5;
  Form.MillStartOffset = 7;
  Form.DrawDrawerBackDado();  // off: writes nothing, still sets the offset
  EXPECT_EQ(Form.MillStartOffset, -0.25);
  Form.MillStartOffset = 7;
  Form.MillDrawerRightSide();  // the right side leaves it while its switches are off
  EXPECT_EQ(Form.MillStartOffset, 7);
  Form.MillDrawerLeftSide();
  EXPECT_EQ(Form.MillStartOffset, -0.25);
}

}  // namespace
}  // namespace trevona::test
