// The CNC output on the main window: its data folder, the hole values every
// rebuild hands it, and the clearing of the last run when the window closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "cnc/DXF.h"
#include "core/CabinetSession.h"
#include "core/FileDialogs.h"
#include "core/Fraction.h"
#include "core/XiDialog.h"
#include "ui/MainForm.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;

class CncWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = fs::temp_directory_path() / ("trevona_cnc_window_" + std::to_string(::getpid()));
    fs::remove_all(Root);
    fs::create_directories(Root);
    Data = Root / "data";
    fs::copy(TREVONA_TEST_DATA, Data, fs::copy_options::recursive);
    OldDir = fs::current_path();
    fs::current_path(Data);
    App = std::make_unique<QApplication>(Argc, Argv);
  }
  void TearDown() override {
    SetDefaultMessagePresenter(nullptr);
    SetDefaultFractionWindow(nullptr);
    SetDefaultFileDialogPresenter(nullptr);
    App.reset();
    fs::current_path(OldDir);
    fs::remove_all(Root);
  }
  void Script() {
    SetDefaultMessagePresenter(&Boxes);
    SetDefaultFractionWindow(&Input);
    SetDefaultFileDialogPresenter(&Files);
  }

  int Argc = 1;
  char Arg0[9] = "ui_tests";
  char* Argv[2] = {Arg0, nullptr};
  std::unique_ptr<QApplication> App;
  fs::path Root, Data, OldDir;
  TScriptedMessages Boxes;
  TScriptedFractionWindow Input;
  TScriptedFileDialogs Files;
};

TEST_F(CncWindow, HoleValuesFollowTheRebuildAndCloseClearsTheLastRun) {
  const fs::path output = Data / "DXFFolder";
  {
    TMainForm form;
    Script();
    form.show();
    ASSERT_TRUE(form.StartUp());
    TDXF& dxf = form.DXF1();
    EXPECT_EQ(fs::canonical(dxf.FilePath), fs::canonical(Data));
    EXPECT_FALSE(dxf.Enable);
    EXPECT_FALSE(dxf.EnableText);

    TCabinetRecord& cab = form.Session().CurrentCabinet;
    cab.thk[Machining::HoleDiameter] = 0.3125;
    cab.thk[Machining::FirstHole] = 2.5;
    cab.thk[Machining::SecondHole] = 21;
    cab.thk[Machining::HoleDepth] = 0.5;
    cab.thk[Machining::HoleSpacing] = 1.2598;
    form.Session().RebuildCabinetModel();
    EXPECT_EQ(dxf.HoleRadius, 0.15625);
    EXPECT_EQ(dxf.HoleFront, 2.5);
    EXPECT_EQ(dxf.HoleBack, 21);
    EXPECT_EQ(dxf.HoleDepth, 0.5);
    EXPECT_EQ(dxf.HoleSpacing, 1.2598);

    // A DXF run, then a plain cut list switches the output off again.
    dxf.Enable = true;
    dxf.DXFOut = "Birch Ply-0.75";
    ASSERT_TRUE(dxf.OpenPartFile("Bottom-A1", "Carcass"));
    dxf.WriteSection("ENTITIES");
    dxf.WriteEndSec();
    dxf.WriteEof();
    ASSERT_TRUE(fs::exists(output / "Birch Ply-0.75" / "Bottom-A1.dxf"));
    dxf.Enable = false;
    Boxes.Answers.push_back(TBoxButton::No);  // the changed hole values: not saved
    form.close();
  }
  EXPECT_TRUE(fs::is_directory(output));
  EXPECT_TRUE(fs::is_empty(output));
}

}  // namespace
}  // namespace trevona
