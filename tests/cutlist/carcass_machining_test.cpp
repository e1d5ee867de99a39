// Which machining each carcass and face-frame part file receives after its
// outline, file by file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "support/SampleCabinets.h"
#include "CutListRig.h"
#include "cnc/MillingPositions.h"
#include "cutlist/DXFPartDrawing.h"
#include "platform/Files.h"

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
  drawing.DrawerDividerSection = 1;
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
    const int index = FamilyIndex(TFamilySpace::Section3, 0, sections[s]);
    scene::TCube* wall = Scene().Partition[static_cast<std::size_t>(index)];
    ASSERT_NE(wall, nullptr);
    wall->Visible = true;
    drawing.DrawerDividerSection = 1;
    const auto files = EmitOne((std::string("Partition") + letters[s]).c_str());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].Mills, (TFileMills{{partition[s], 1}}));
    for (int n = 1; n <= 2; ++n) {
      scene::TCube* div = Scene().DwDiv[static_cast<std::size_t>(FamilyIndex(TFamilySpace::Lower6, n, sections[s]))];
      ASSERT_NE(div, nullptr);
      div->Visible = true;
      drawing.DrawerDividerSection = 9;
      const auto faces = EmitOne((std::string("Div") + letters[s] + std::to_string(n)).c_str());
      ASSERT_EQ(faces.size(), 2u);
      const M right = n == 1 ? M::DrawSlideHolesDrawerDivider1RightFace : M::DrawSlideHolesDrawerDivider2RightFace;
      const M left = n == 1 ? M::DrawSlideHolesDrawerDivider1LeftFace : M::DrawSlideHolesDrawerDivider2LeftFace;
      EXPECT_EQ(faces[0].Mills, (TFileMills{{right, s + 1}}));
      EXPECT_EQ(faces[1].Mills, (TFileMills{{left, s + 1}}));
    }
  }
}

// The hole circles of a part file, as (x, y) in order, and the length of
// its outline.
struct TDrilled {
  double Length = 0;
  std::vector<std::pair<double, double>> Holes;
};
TDrilled Drilled(const std::filesystem::path& file) {
  const std::string bytes = ReadWholeFile(file).value_or("");
  std::vector<std::string> items;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    items.push_back(bytes.substr(at, end - at));
    at = end == std::string::npos ? bytes.size() : end + 2;
  }
  TDrilled out;
  for (std::size_t i = 0; i + 9 < items.size(); ++i) {
    if (items[i] == "CIRCLE" && items[i + 1] == "8" && items[i + 2] == "Hole")
      out.Holes.emplace_back(std::stod(items[i + 6]), std::stod(items[i + 8]));
    if (items[i] == "VERTEX" && items[i + 1] == "8" && items[i + 2] == "CutOut")
      out.Length = std::max(out.Length, std::stod(items[i + 4]));
  }
  return out;
}

// Both templates and a three-section cabinet, drawn whole with their part
// files written: the carried parts record their positions, the panels drawn
// after them read them.
struct DrawnCabinetRig : MachiningRig {
  TDXF dxf;
  TDXFForm form;
  TDXFPartDrawing parts{dxf, form, wood};
  TMillingPositions milling;
  std::uint8_t faceFrameFlag = 1;
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("trevona_drawn_cabinet_" + std::to_string(::getpid()));

  void SetUp() override {
    MachiningRig::SetUp();
    form.Attach(cabinet, layout, faceFrameFlag, parts.Dims, dxf);
    dxf.FilePath = folder;
    dxf.Enable = true;
    dxf.HoleSpacing = 1.25;
    context.Drawing = &parts;
    context.Milling = &milling;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  static std::vector<std::pair<const char*, TCabinetRecord>> Cabinets() {
    return {{"FFCab.dat", test::FaceFrameTemplate()},
            {"FLCab.dat", test::FramelessTemplate()},
            {"three sections", test::ThreeSections()}};
  }
  void Draw(const TCabinetRecord& record) {
    editor.SectionCount = record.SectionCount;
    editor.FaceFrameFlag = record.IsFaceFrame();
    faceFrameFlag = record.IsFaceFrame() ? 1 : 0;
    cabinet = record;
    Rebuild();
    std::filesystem::remove_all(folder);
    ClearMillingPositions(milling);
    driver.EmitAllParts();
  }
  int RightFace() const {
    return cabinet.SectionCount == 1   ? DadoFace::RightSideOneSection
           : cabinet.SectionCount == 2 ? DadoFace::RightSideTwoSections
                                       : DadoFace::RightSideThreeSections;
  }
  // The side and box-divider files with their dado faces.
  std::vector<std::pair<std::filesystem::path, int>> PanelFiles() const {
    const std::pair<const char*, int> faces[] = {
        {"LSide-", DadoFace::LeftSide},          {"RSide-", RightFace()},
        {"DividerALS-", DadoFace::DividerALeft}, {"DividerARS-", DadoFace::DividerARight},
        {"DividerBLS-", DadoFace::DividerBLeft}, {"DividerBRS-", DadoFace::DividerBRight}};
    std::vector<std::pair<std::filesystem::path, int>> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
      for (const auto& [prefix, face] : faces)
        if (e.path().filename().string().starts_with(prefix)) out.emplace_back(e.path(), face);
    return out;
  }
};

// Every slide hole pair of a side, box-divider or drawer-divider face lies on
// the line of a drawer side that stands in the model, measured from the
// panel's top end.
TEST_F(DrawnCabinetRig, SlideHolesLieWhereVisibleDrawerSidesStand) {
  namespace fs = std::filesystem;
  int pairsSeen = 0;
  for (auto [label, record] : Cabinets()) {
    SCOPED_TRACE(label);
    record.Milling[MillingItem::ShelvesAdjustable] = 0;  // no shelf holes: every hole left is a slide hole
    Draw(record);
    std::vector<double> lines[2];  // slide lines from the sides' and the dividers' tops
    for (const auto* family : {&Scene().DrawerLSide, &Scene().DrawerRSide})
      for (const scene::TCube* side : *family)
        if (side && side->Visible) {
          lines[0].push_back(layout.SideHalfHeight - side->Position[1]);
          lines[1].push_back(layout.DividerHalfHeight - side->Position[1]);
        }
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
      const std::string name = e.path().filename().string();
      const bool rightSide = name.starts_with("RSide-");
      const bool side = rightSide || name.starts_with("LSide-");
      const bool divider = name.starts_with("Div");  // box and drawer dividers, both faces
      if (!side && !divider) continue;
      SCOPED_TRACE(name);
      const TDrilled drilled = Drilled(e.path());
      const auto& holes = drilled.Holes;
      ASSERT_EQ(holes.size() % 2, 0u);
      for (std::size_t i = 0; i < holes.size(); i += 2) {
        EXPECT_EQ(holes[i].first, holes[i + 1].first) << "a pair shares its X";
        const double fromTop = rightSide ? holes[i].first : drilled.Length - holes[i].first;
        const auto& candidates = lines[divider ? 1 : 0];
        const bool found = std::any_of(candidates.begin(), candidates.end(),
                                       [&](double line) { return std::abs(line - fromTop) < 1e-4; });
        EXPECT_TRUE(found) << "pair at X = " << holes[i].first << " lies " << fromTop << " below the top";
        ++pairsSeen;
      }
    }
  }
  EXPECT_GT(pairsSeen, 4);
}

// Line boring: each face gets the rows its shelves call for, starting half a
// shelf pitch above the first and stepping by the hole spacing to three
// quarters of a pitch below the last; a row of one shelf is a pair on its
// line.
TEST_F(DrawnCabinetRig, LineBoringRowsFollowTheShelvesInTheModel) {
  int rowsSeen = 0;
  for (auto [label, record] : Cabinets()) {
    SCOPED_TRACE(label);
    record.Milling[MillingItem::ShelvesAdjustable] = 1;
    record.Milling[MillingSwitch::LineBoreEnable] = 1;
    for (int box = 12; box <= 32; ++box) record.Parts[box] = 0;  // no drawer boxes: no slide holes
    Draw(record);
    for (const auto& [file, face] : PanelFiles()) {
      SCOPED_TRACE(file.filename().string());
      const TDrilled drilled = Drilled(file);
      const double L = drilled.Length, h = dxf.HoleSpacing;
      const bool right = face == RightFace();
      std::vector<double> want;
      for (int row = 0; row < 2; ++row) {
        std::vector<double> p;
        for (int i = 0; i < 4; ++i)
          if (const double v = milling.ShelfDados[face][row * 4 + i]; v != 0) p.push_back(v);
        if (p.size() == 1) want.push_back(right ? p[0] : L - p[0]);
        if (p.size() < 2) continue;
        ++rowsSeen;
        const double q = p[1] - p[0], start = p[0] - q / 2, end = q / 2 + p.back() + q / 4;
        for (int k = 0; start + (k + 1) * h <= end + 1e-9; ++k)
          want.push_back(right ? start + k * h : L - start - k * h);
      }
      std::vector<double> got;
      for (std::size_t i = 0; i < drilled.Holes.size(); i += 2) got.push_back(drilled.Holes[i].first);
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
    }
  }
  EXPECT_GT(rowsSeen, 0);
}

// Fixed shelves: every shelf dado of a side or box divider spans the centre
// line of a shelf standing in the model, one shelf thickness plus the over
// cut wide.
TEST_F(DrawnCabinetRig, ShelfDadosSpanTheShelvesInTheModel) {
  int dadosSeen = 0;
  for (auto [label, record] : Cabinets()) {
    SCOPED_TRACE(label);
    record.Milling[MillingItem::ShelvesAdjustable] = 0;
    record.Milling[MillingItem::DadoShelves] = 1;
    for (int other : {6, 13, 15, 16, 25, 26, 32}) record.Milling[other] = 0;  // no other cut on the panels
    Draw(record);
    const double width = cabinet.thk[Category::CabinetShelves] + cabinet.thk[Machining::OverCut];
    std::vector<double> centres[2];  // shelf centre lines below the sides' and the dividers' tops
    for (const scene::TCube* shelf : Scene().Shelf)
      if (shelf && shelf->Visible) {
        centres[0].push_back(layout.SideHalfHeight - shelf->Position[1]);
        centres[1].push_back(layout.DividerHalfHeight - shelf->Position[1]);
      }
    for (const auto& [file, face] : PanelFiles()) {
      SCOPED_TRACE(file.filename().string());
      const std::string bytes = ReadWholeFile(file).value_or("");
      const TDrilled drilled = Drilled(file);
      const bool right = face == RightFace();
      const bool divider = face != DadoFace::LeftSide && !right;
      // The dado polylines' X spans, four vertices each.
      std::vector<double> xs;
      const std::string vertex = "\r\nVERTEX\r\n8\r\nDado\r\n10\r\n";
      for (std::size_t at = bytes.find(vertex); at != std::string::npos; at = bytes.find(vertex, at + 1))
        xs.push_back(std::stod(bytes.substr(at + vertex.size())));
      ASSERT_EQ(xs.size() % 4, 0u);
      for (std::size_t i = 0; i < xs.size(); i += 4) {
        const double lo = std::min(xs[i], xs[i + 2]), hi = std::max(xs[i], xs[i + 2]);
        EXPECT_NEAR(hi - lo, width, 1e-9);
        const auto& lines = centres[divider ? 1 : 0];
        const bool found = std::any_of(lines.begin(), lines.end(), [&](double c) {
          const double x = right ? c : drilled.Length - c;
          return lo < x && x < hi;
        });
        EXPECT_TRUE(found) << "dado from " << lo << " to " << hi;
        ++dadosSeen;
      }
    }
  }
  EXPECT_GT(dadosSeen, 4);
}
}  // namespace
}  // namespace trevona::testing
