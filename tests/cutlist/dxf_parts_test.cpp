#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/SampleCabinets.h"
#include "CutListFixtures.h"
#include "cnc/NestOutput.h"
#include "platform/Files.h"

namespace trevona::testing {
namespace {

namespace fs = std::filesystem;

struct DxfRig : DxfRunRig {
  DxfRig() : DxfRunRig("trevona_cutlist_dxf") {}

  void SetUp() override {
    DxfRunRig::SetUp();
    fs::create_directories(folder);
    dxf.FilePath = folder;
    context.Drawing = &parts;
  }
};

const char* const kFiles[] = {"TopRail-Oak-0-75-A1", "BotRail-Oak-0-75-A1", "LeftStile-Oak-0-75-A1",
                              "RightStile-Oak-0-75-A1", "MidRail1A-Oak-0-75-A1"};

TEST_F(DxfRig, TemplateFaceFrameWritesFivePartFilesAndListLines) {
  driver.EmitFaceFrameParts();
  std::vector<fs::path> written;
  for (const char* name : kFiles) {
    SCOPED_TRACE(name);
    const fs::path file = folder / "DXFFolder" / "Oak-0.75" / (std::string(name) + ".dxf");
    const auto bytes = ReadWholeFile(file);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, Golden(std::string(name) + ".dxf"));
    written.push_back(file);
  }
  const auto list = ReadWholeFile(dxf.PartsListPath());
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(*list, Golden("face_frame_DXFParts.txt"));
  EXPECT_EQ(dxf.WriteFailures, 0);
  ExpectEzdxfLoads(written);
}

TEST_F(DxfRig, OutputOffGivesTheSameRowsAndNoFile) {
  driver.EmitFaceFrameParts();
  const auto rows = Rows();
  const double estimate = wood.HardwoodSum(0);
  fs::remove_all(folder / "DXFFolder");
  dxf.Enable = false;
  driver.EmitFaceFrameParts();
  ASSERT_EQ(Rows().size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Rows()[i].Length, rows[i].Length);
  EXPECT_EQ(wood.HardwoodSum(0), estimate);
  EXPECT_FALSE(fs::exists(folder / "DXFFolder" / "Oak-0.75"));
  EXPECT_FALSE(fs::exists(dxf.PartsListPath()));
}

// The divider's right face goes to the reverse folder, the left face to the
// material folder; the flag holds for the one file only.
TEST_F(DxfRig, DividerFacesGoToReverseAndMaterialFolders) {
  scene::TCube* divider = Scene().DividerA;
  ASSERT_NE(divider, nullptr);
  divider->Visible = true;
  const TPartDescriptor* part = FindMember("DividerA");
  ASSERT_NE(part, nullptr);
  EmitPart(*part, context);
  const std::string material = cabinet.mat[Category::PartitionsDividers].Get();
  const std::string decimal = DecimalThickness(cabinet.thk[Category::PartitionsDividers]);
  std::string segment = decimal;
  std::replace(segment.begin(), segment.end(), '.', '-');
  const fs::path base = folder / "DXFFolder";
  const std::string tail = "-" + material + "-" + segment + "-A1.dxf";
  EXPECT_TRUE(fs::exists(base / (material + "-" + decimal + "-Rev") / ("DividerARS" + tail)));
  EXPECT_TRUE(fs::exists(base / (material + "-" + decimal) / ("DividerALS" + tail)));
  EXPECT_FALSE(dxf.Flip);
  EXPECT_EQ(dxf.WriteFailures, 0);
}

// The carcass of both templates with their machining written: the rows and
// the estimate are the same with output off, and every part file reads back.
TEST_F(DxfRig, CarcassFilesReadBackAndLeaveTheRowsAsWithOutputOff) {
  // The fixture's positions: the context points at them for as long as it lives.
  TMillingPositions& positions = milling;
  for (const char* name : {"FFCab.dat", "FLCab.dat"}) {
    SCOPED_TRACE(name);
    cabinet = test::DataFolderCabinet(name);
    // Every joint the panels can carry, and a shelf, a slide and the top
    // and bottom where the template puts them.
    for (int option : {6, 8, 10, 13, 14, 15, 16, 25, 30, 31, 32}) cabinet.Milling[option] = 1;
    cabinet.Milling[MillingSwitch::FiftyPercentDado] = 1;
    editor.SectionCount = cabinet.SectionCount;
    editor.FaceFrameFlag = cabinet.IsFaceFrame();
    faceFrameFlag = cabinet.IsFaceFrame() ? 1 : 0;
    Rebuild();
    positions = {};
    positions.ShelfDados[DadoFace::LeftSide][4] = 12;
    positions.ShelfDados[DadoFace::RightSideOneSection][4] = 12;
    positions.TopBottomDados[0][0] = positions.TopBottomDados[1][0] = 0.375;
    positions.TopBottomDados[0][1] = positions.TopBottomDados[1][1] = 29.5;
    positions.SlidePositions[SlideFace::LeftSide][0] = 4;
    positions.SlidePositions[SlideFace::RightSide][0] = 4;
    fs::remove_all(folder / "DXFFolder");
    dxf.Enable = true;
    driver.EmitCarcassParts();
    const auto rows = Rows();
    const double hard = wood.HardwoodSum(0), sheet = wood.SheetSum(0);
    std::vector<fs::path> written;
    for (const auto& e : fs::recursive_directory_iterator(folder / "DXFFolder"))
      if (e.path().extension() == ".dxf") written.push_back(e.path());
    EXPECT_FALSE(written.empty());
    int dados = 0, holes = 0;
    for (const fs::path& f : written) {
      const std::string bytes = ReadWholeFile(f).value_or("");
      dados += bytes.find("\r\nDado\r\n") != std::string::npos;
      holes += bytes.find("\r\nHole\r\n") != std::string::npos;
    }
    EXPECT_GE(dados, 3) << "sides, top and bottom";
    EXPECT_GE(holes, 2) << "both sides";
    EXPECT_EQ(dxf.WriteFailures, 0);
    ExpectEzdxfLoads(written);
    dxf.Enable = false;
    driver.EmitCarcassParts();
    dxf.Enable = true;
    ASSERT_EQ(Rows().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(Rows()[i].PartNames, rows[i].PartNames);
      EXPECT_EQ(Rows()[i].Quantity, rows[i].Quantity);
      EXPECT_EQ(Rows()[i].Length, rows[i].Length);
      EXPECT_EQ(Rows()[i].Width, rows[i].Width);
    }
    EXPECT_EQ(wood.HardwoodSum(0), hard);
    EXPECT_EQ(wood.SheetSum(0), sheet);
  }
}

// A stock has one key in every unit mode: a DXF run writes the same parts
// list in fractions, decimals and millimetres, every line's stock the name
// of the folder its file is in, so the nesting finds the folder. What the
// nesting shows a person (the sheet's stock and size, the labels) is in the
// mode in force.
TEST_F(DxfRig, OneStockKeyInEveryUnitModeAndTheNestShowsTheModeInForce) {
  struct Mode {
    const char* name;
    bool fractions, decimals;
    TUnitMode mode;
    const char *stock, *back, *width, *length;
  };
  const Mode modes[] = {
      {"fractions", true, false, TUnitMode::Fractions, "Oak ply-3/4", "Oak ply-1/4", "48", "96"},
      {"decimals", false, true, TUnitMode::Decimals, "Oak ply-0.75", "Oak ply-0.25", "48.00", "96.00"},
      {"millimetres", false, false, TUnitMode::Millimetres, "Oak ply-19", "Oak ply-6", "1219", "2438"},
  };
  Load(test::DataFolderCabinet("FFCab.dat"));
  std::string firstList;
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.name);
    fraction.FractionOn = m.fractions;
    fraction.DecimalOn = m.decimals;
    ASSERT_EQ(fraction.UnitMode(), m.mode);
    dxf.Enable = true;
    dxf.ClearOutput();
    driver.EmitCarcassParts();
    ASSERT_TRUE(dxf.FlushList());
    const std::string list = ReadWholeFile(dxf.PartsListPath()).value_or("");
    ASSERT_FALSE(list.empty());
    std::istringstream lines(list);
    int checked = 0;
    for (std::string line; std::getline(lines, line);) {
      SCOPED_TRACE(line);
      const std::string name = GetField(line, 0, ','), stock = GetField(line, 4, ',');
      const fs::path out = folder / "DXFFolder";
      EXPECT_TRUE(fs::exists(out / stock / name) || fs::exists(out / (stock + "-Rev") / name));
      ++checked;
    }
    EXPECT_GE(checked, 5);
    if (firstList.empty())
      firstList = list;
    else
      EXPECT_EQ(list, firstList) << "the parts list is the same in every unit mode";

    dxf.ShownUnits = m.mode;
    ASSERT_TRUE(dxf.NestSheets());
    EXPECT_TRUE(dxf.NestSkipped.empty());
    const auto sheet = std::find_if(dxf.NestedFiles.begin(), dxf.NestedFiles.end(), [](const std::string& l) {
      return GetField(l, 4, ',') == "Oak ply-0.75";
    });
    ASSERT_NE(sheet, dxf.NestedFiles.end());
    const TSheetPage page = SheetPage(*sheet, 0.1, m.mode, false);
    EXPECT_EQ(page.MaterialShown, m.stock);
    EXPECT_EQ(page.WidthShown, m.width);
    EXPECT_EQ(page.LengthShown, m.length);
    EXPECT_EQ(page.Material, "Oak ply-0.75") << "the file keeps the key";
    ASSERT_FALSE(dxf.DXFLable.empty());
    int labels = 0;
    for (std::size_t i = 0; i < dxf.DXFLable.size(); i += 4) {
      const std::string& label = dxf.DXFLable[i];
      if (label.find("Oak ply-") == std::string::npos) continue;
      const std::string stock(Trim(std::string_view(label).substr(18)));
      EXPECT_TRUE(stock == m.stock || stock == m.back) << label;
      ++labels;
    }
    EXPECT_GT(labels, 0);
  }
}


// The shelf of a sink base 60.1 in. wide is 12.05 long, worked out as
// 12.049999 in single precision: the parts list and the part file's outline
// say 12.05, as the cut list does.
TEST_F(DxfRig, SizesTypedInDecimalsAreWrittenAsTyped) {
  Load(test::SinkBase(60.1));
  fraction.FractionOn = false;
  fraction.DecimalOn = true;
  driver.EmitCarcassParts();
  ASSERT_TRUE(dxf.FlushList());
  const std::string list = ReadWholeFile(dxf.PartsListPath()).value_or("");
  for (const char* line : {"Shelve1A-Oak ply-0-75-A1.dxf,21.75,12.05,0.75,Oak ply-0.75,A1,DXFName,DXFProject\r\n",
                           "Shelve1C-Oak ply-0-75-A1.dxf,21.75,12.05,0.75,Oak ply-0.75,A1,DXFName,DXFProject\r\n"})
    EXPECT_NE(list.find(line), std::string::npos) << line << list;
  // The outline's corners, as the file writes them.
  const std::string part = ReadText(folder / "DXFFolder" / "Oak ply-0.75" / "Shelve1C-Oak ply-0-75-A1.dxf");
  const std::string vertex = "VERTEX\r\n8\r\nCutOut\r\n10\r\n";
  std::string corners;
  for (std::size_t at = part.find(vertex); at != std::string::npos; at = part.find(vertex, at + 1)) {
    std::istringstream fields(part.substr(at + vertex.size()));
    std::string x, code, y;
    std::getline(fields, x);
    std::getline(fields, code);
    std::getline(fields, y);
    corners += x.substr(0, x.size() - 1) + "," + y.substr(0, y.size() - 1) + " ";
  }
  EXPECT_EQ(corners, "0,21.75 0,0.1875 0,0.1875 0,0 12.05,0 12.05,0.1875 12.05,0.1875 12.05,21.75 0,21.75 ");
}

}  // namespace
}  // namespace trevona::testing
