#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/SampleCabinets.h"
#include "CutListFixtures.h"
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

}  // namespace
}  // namespace trevona::testing
