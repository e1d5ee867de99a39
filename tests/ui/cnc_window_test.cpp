// The CNC output on the main window: its data folder, the hole values every
// rebuild hands it, and the clearing of the last run when the window closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "cnc/DXF.h"
#include "cnc/qt/NestForm.h"
#include "platform/Files.h"
#include "platform/NumberText.h"
#include "platform/qt/QtPrinter.h"
#include <QAction>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include "cabinet/CabinetSession.h"
#include "dialogs/FileDialogs.h"
#include "cabinet/Fraction.h"
#include "dialogs/XiDialog.h"
#include "cabinet/WoodForm.h"
#include "cnc/DXFForm.h"
#include "cutlist/Cut.h"
#include "DataWindow.h"
#include "support/ByHand.h"
#include "support/WaitUntil.h"
#include "cutlist/CutListCommands.h"
#include "cutlist/DXFPartDrawing.h"
#include "model/CabinetModel.h"
#include "model/Control3DForm.h"
#include "ui/CncMenus.h"
#include "ui/MainForm.h"
#include "support/PersonsEdit.h"
using trevona::test::PersonsEdit;

namespace trevona {
namespace {

namespace fs = std::filesystem;

// The command named `name` chosen with the mouse from the window's menu bar.
[[nodiscard]] bool ByMenu(TMainForm& form, const char* name) {
  QAction* action = nullptr;
  for (QAction* a : form.findChildren<QAction*>())
    if (a->objectName() == QLatin1String(name)) action = a;
  return action && byhand::ChooseMenu(form.menuBar(), action);
}

class CncWindow : public DataWindow {
 protected:
  CncWindow() : DataWindow("trevona_cnc_window_") {}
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

    TCabinetRecord& cab = PersonsEdit(form.Session());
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

// The nesting step after a DXF run: the face-frame template's full cut list
// writes its part files as the run's step makes them, then the armed
// NestClock nests them, asks with "See Nest", shows the sheets, pages,
// saves them and prints the labels.
TEST_F(CncWindow, NestingStepShowsSavesAndPrintsTheNest) {
  TMainForm form;
  Script();
  form.show();
  ASSERT_TRUE(form.StartUp());
  Boxes.Answers = {TBoxButton::Yes};  // the face-frame template replaces the cabinet
  ASSERT_TRUE(ByMenu(form, "LoadFaceFrame"));
  ASSERT_TRUE(Boxes.Answers.empty());
  TDXF& dxf = form.DXF1();
  // The cut list first: it prices against the material editor's lists, which
  // the DXF run then uses as they are.
  QAction* fullList = nullptr;
  for (QAction* a : form.findChildren<QAction*>())
    if (a->objectName() == "CutSingleCabinet") fullList = a;
  ASSERT_NE(fullList, nullptr);
  struct : IReportViewer {
    void ShowModal(const TCutViewerContent&) override {}
  } viewer;
  form.Cut1().Viewer = &viewer;
  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), fullList));
  form.Cut1().Viewer = nullptr;
  TCutListCommands& commands = form.CutListCommands();
  TCabinetModel* model = form.Control3DForm().Model();
  ASSERT_NE(model, nullptr);
  TDXFForm drawing;
  TDXFPartDrawing parts(dxf, drawing, form.Wood1());
  const std::uint8_t& faceFrame = form.Session().Cabinet().Parts[kFaceFrameCabinetByte];
  drawing.Attach(form.Session().Cabinet(), model->Layout(), faceFrame, parts.Dims, dxf);
  commands.Context.Drawing = &parts;

  // "Full Cutlist DXF" and its step.
  dxf.DXFName = "FFCab.dat";
  dxf.DXFProject = "";
  dxf.Enable = true;
  dxf.ClearOutput();
  commands.Builder.BuildFullCutList();
  commands.Context.Drawing = nullptr;
  ASSERT_EQ(dxf.WriteFailures, 0);
  ASSERT_FALSE(dxf.NestPath.empty());
  ASSERT_FALSE(dxf.NestFolder.empty());
  dxf.SetDefaultSheet(form.WoodForm().DefaultSheetWidth, form.WoodForm().DefaultSheetLength);
  dxf.NestSavePath = (Root / "Nests").string();
  fs::create_directories(Root / "Nests");

  Boxes.Answers = {TBoxButton::Yes};
  auto* clock = form.findChild<QTimer*>("NestClock");
  ASSERT_NE(clock, nullptr);
  clock->start();
  ASSERT_TRUE(test::WaitUntil([&] { return Boxes.Answers.empty(); }));
  ASSERT_FALSE(Boxes.Shown.empty());
  const TMessageBoxLayout& question = Boxes.Shown.back();
  // What becomes of the files is said, not asked of the person.
  EXPECT_EQ(question.Message, "DXF folders with files have been created for cutlist selected. Do not quit the program "
                              "or the files will be deleted.\r\rThe files are in " + dxf.OutputFolder().string() +
                                  ": the program removes them when it is closed, and at its next DXF run.");
  ASSERT_EQ(question.Buttons.size(), 2u);
  EXPECT_EQ(question.Buttons[0].Caption, "See Nest");
  EXPECT_EQ(question.Buttons[1].Caption, "Continue");
  EXPECT_EQ(form.XiDialog1().ButtonYes, "Yes");
  EXPECT_TRUE(form.isEnabled());  // the input is back

  // Every sheet part of the run lies on a sheet, none is left out.
  EXPECT_TRUE(dxf.NestPath.empty());
  EXPECT_TRUE(dxf.NestSkipped.empty());
  ASSERT_FALSE(dxf.NestedFiles.empty());
  std::vector<fs::path> sheets;
  for (const std::string& line : dxf.NestedFiles) sheets.push_back(GetField(line, 0, ','));
  EXPECT_EQ(dxf.DXFLable.size() % 4, 0u);
  EXPECT_FALSE(dxf.DXFLable.empty());

  TNestForm& nest = form.CncMenus().NestForm();
  ASSERT_TRUE(nest.isVisible());
  EXPECT_EQ(nest.StockType()->text().toStdString(),
            ShownStock(GetField(dxf.NestedFiles[0], 4, ','), dxf.ShownUnits, dxf.ShownHighResolve));
  EXPECT_EQ(nest.SheetNumber()->text(), "1");
  // Forward through every sheet wraps round to the first.
  for (std::size_t i = 0; i < dxf.NestedFiles.size(); ++i) byhand::Press(nest.Button("GoForward"));
  EXPECT_EQ(nest.StockType()->text().toStdString(),
            ShownStock(GetField(dxf.NestedFiles[0], 4, ','), dxf.ShownUnits, dxf.ShownHighResolve));
  EXPECT_EQ(nest.SheetNumber()->text(), "1");

  const std::size_t shown = Boxes.Shown.size();
  Boxes.Answers.push_back(TBoxButton::Ok);
  byhand::Press(nest.Button("SaveNest"));
  ASSERT_EQ(Boxes.Shown.size(), shown + 1);
  const std::string saved = "DXF files have been saved to:\r\r" + (Root / "Nests" / "FFCab").string() + "\r\r" +
                            std::to_string(sheets.size()) + (sheets.size() == 1 ? " sheet file" : " sheet files") +
                            " of this nest";
  EXPECT_EQ(Boxes.Shown.back().Message.substr(0, saved.size()), saved);
  for (const fs::path& sheet : sheets) EXPECT_TRUE(fs::exists(Root / "Nests" / "FFCab" / sheet.filename())) << sheet;

  const std::size_t printed = form.Printer().Written().size();
  ASSERT_TRUE(ByMenu(form, "PrintSheetLables"));
  // One PDF file for the command, whatever its number of pages, once the
  // print system has answered.
  ASSERT_GT(dxf.DXFLable.size(), 0u);
  ASSERT_TRUE(test::WaitUntil([&] { return !form.Printer().Waiting(); }));
  EXPECT_EQ(form.Printer().Written().size(), printed + 1);
  EXPECT_EQ(form.Printer().LastError(), "");
  nest.close();
  Boxes.Answers.push_back(TBoxButton::No);
  form.close();
}

// The stock sheets and the router bit and kerf are DXF1's alone: read with
// the material editor's selected sheets at start-up, rebuilt when a sheet
// size changes, and shown in the captions.
TEST_F(CncWindow, SheetListAndBitFollowTheSettingsAndTheMaterialEditor) {
  { std::ofstream(Data / "CNCSettings.inf", std::ios::binary) << "0.5\r\n0.0625\r\n\r\n"; }
  TMainForm form;
  Script();
  form.show();
  ASSERT_TRUE(form.StartUp());
  TDXF& dxf = form.DXF1();
  TWoodForm& wood = form.WoodForm();
  EXPECT_EQ(dxf.BitDiameter, 0.5);
  EXPECT_EQ(dxf.Kerf, 0.0625);
  form.Session().ShowOptionCaptions();
  EXPECT_EQ(form.Session().Controls.RouterBitSize, "Router Bit Size: " + form.Fraction1().LengthText(0.5));
  EXPECT_EQ(form.Session().Controls.KerfSetting, "Kerf Setting: " + form.Fraction1().LengthText(0.0625));

  auto expected = [&] {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < wood.SelectedWoodReal.size(); ++i)
      lines.push_back(wood.SelectedWoodReal[i] + "," + wood.WidthList[i] + "," + wood.LengthList[i]);
    return lines;
  };
  ASSERT_FALSE(wood.SelectedWoodReal.empty());
  EXPECT_EQ(dxf.SheetSelect, expected());
  EXPECT_EQ(dxf.DefaultSheetWidth, wood.DefaultSheetWidth);
  EXPECT_EQ(dxf.DefaultSheetLength, wood.DefaultSheetLength);

  Input.Steps.push_back([](TFractionInput& in) {
    in.EditChanged("60");
    in.AbortClick();
  });
  auto* specialWidth = form.findChild<QToolButton*>("XiButton15");
  ASSERT_NE(specialWidth, nullptr);
  EXPECT_EQ(specialWidth->text(), "Special Width");
  byhand::Press(specialWidth);
  const int changed = wood.SpecialIndex;
  ASSERT_GE(changed, 0);
  ASSERT_EQ(wood.WidthList[changed], "60");
  EXPECT_EQ(dxf.SheetSelect, expected());
  dxf.SelectSheet(wood.SelectedWoodReal[changed]);
  EXPECT_EQ(dxf.SheetWidth, 60);
  Boxes.Answers.push_back(TBoxButton::No);
  form.close();
}

// A read-only CNCSettings.inf takes no new router bit, kerf or nest folder:
// each is told and left as it was, so the sheet list's rebuild, which reads
// the file again, finds the values the window shows.
TEST_F(CncWindow, ASettingTheSettingsFileCannotTakeIsNotTaken) {
  const fs::path settings = Data / "CNCSettings.inf";
  ASSERT_EQ(::chmod(settings.c_str(), 0444), 0);
  const auto bytes = ReadWholeFile(settings);
  TMainForm form;
  Script();
  form.show();
  ASSERT_TRUE(form.StartUp());
  ASSERT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.front().Message;
  TDXF& dxf = form.DXF1();
  const double bit = dxf.BitDiameter, kerf = dxf.Kerf;
  const std::string folder = dxf.NestSavePath;
  const auto& captions = form.Session().Controls;
  const std::string bitCaption = captions.RouterBitSize, kerfCaption = captions.KerfSetting;
  const std::string cannot = "Cannot write the file \"CNCSettings.inf\". It is read-only.";
  for (const auto& [action, said] : {std::pair{"RouterBitSize", " The router bit size was not changed."},
                                     std::pair{"KerfSetting", " The kerf was not changed."}}) {
    SCOPED_TRACE(action);
    AnswerWhole(1);
    Boxes.Answers = {TBoxButton::Ok};
    ASSERT_TRUE(ByMenu(form, action));
    ASSERT_FALSE(Boxes.Shown.empty());
    EXPECT_EQ(Boxes.Shown.back().Message, cannot + said);
    EXPECT_EQ(Boxes.Shown.back().Kind, TBoxKind::Error);
    EXPECT_EQ(dxf.BitDiameter, bit);
    EXPECT_EQ(dxf.Kerf, kerf);
  }
  Boxes.Answers = {TBoxButton::Ok, TBoxButton::Ok};  // no folder chosen yet; the refusal
  Files.Answers.push_back(Root / "Nests" / "x.dxf");
  ASSERT_TRUE(ByMenu(form, "DXFNestPath"));
  EXPECT_EQ(Boxes.Shown.back().Message, cannot + " The folder nests are saved to was not changed.");
  EXPECT_EQ(dxf.NestSavePath, folder);

  // The sheet list is rebuilt from the material editor and the file.
  Input.Steps.push_back([](TFractionInput& in) {
    in.EditChanged("60");
    in.AbortClick();
  });
  byhand::Press(form.findChild<QToolButton*>("XiButton15"));
  EXPECT_EQ(dxf.BitDiameter, bit);
  EXPECT_EQ(dxf.Kerf, kerf);
  EXPECT_EQ(dxf.NestSavePath, folder);
  EXPECT_EQ(captions.RouterBitSize, bitCaption);
  EXPECT_EQ(captions.KerfSetting, kerfCaption);
  EXPECT_EQ(ReadWholeFile(settings), bytes);
  Boxes.Answers.push_back(TBoxButton::No);
  form.close();
}

TEST_F(CncWindow, ValueCommandsTakeMillimetresAndRefuseImpossibleValues) {
  TMainForm form;
  Script();
  form.show();
  ASSERT_TRUE(form.StartUp());
  const TCabinetRecord& cab = form.Session().Cabinet();
  form.Fraction1().FractionOn = true;
  form.Fraction1().DecimalOn = false;
  auto answer = [&](const std::string& text) {
    Input.Steps.push_back([text](TFractionInput& in) {
      in.EditChanged(text);
      in.AbortClick();
    });
  };
  QAction* front = nullptr;
  for (QAction* a : form.actions())
    if (a->objectName() == "HoleToFront") front = a;
  ASSERT_NE(front, nullptr);

  answer("37");
  ASSERT_TRUE(ByMenu(form, "HoleToFront"));
  EXPECT_NEAR(cab.thk[Machining::FirstHole], 1.45669, 1e-9);
  EXPECT_EQ(front->text().toStdString(), "First Hole Position: (mm) 37");
  EXPECT_TRUE(form.Fraction1().FractionOn);
  form.Session().RebuildCabinetModel();
  EXPECT_EQ(form.DXF1().HoleFront, cab.thk[Machining::FirstHole]);

  // A spacing of 0 would drill every hole in one place: refused, kept.
  const double spacing = cab.thk[Machining::HoleSpacing];
  answer("0");
  Boxes.Answers.push_back(TBoxButton::Ok);
  ASSERT_TRUE(ByMenu(form, "HoleSpace"));
  EXPECT_EQ(cab.thk[Machining::HoleSpacing], spacing);
  ASSERT_FALSE(Boxes.Shown.empty());
  EXPECT_EQ(Boxes.Shown.back().Message, "The hole spacing must be above 0.");

  // The kerf is kept in the settings file.
  answer("0");
  ASSERT_TRUE(ByMenu(form, "KerfSetting"));
  EXPECT_EQ(form.DXF1().Kerf, 0);
  std::ifstream in(Data / "CNCSettings.inf", std::ios::binary);
  std::string bit, kerf;
  std::getline(in, bit);
  std::getline(in, kerf);
  EXPECT_EQ(kerf, "0\r");
  Boxes.Answers.push_back(TBoxButton::No);
  form.close();
}

TEST_F(CncWindow, OverCutAndMachiningSwitches) {
  TMainForm form;
  Script();
  form.show();
  ASSERT_TRUE(form.StartUp());
  TCabinetRecord& cab = PersonsEdit(form.Session());
  double& overCut = cab.thk[Machining::OverCut];
  struct Case {
    const char* text;
    double before, after;
    bool message;
  };
  for (const Case& c : {Case{"0.035", 0.02, 0.035, false}, Case{"0.036", 0.02, 0.025, true},
                        Case{"-0.01", 0.02, 0.025, true}, Case{"abc", 0.02, 0.02, true}}) {
    overCut = c.before;
    form.CncMenus().AskOverCut = [&](const std::string& preset) -> std::optional<std::string> {
      EXPECT_EQ(preset, "0.02");
      return c.text;
    };
    const std::size_t shown = Boxes.Shown.size();
    if (c.message) Boxes.Answers.push_back(TBoxButton::Ok);
    ASSERT_TRUE(ByMenu(form, "DadoRabbetOverCut"));
    EXPECT_EQ(overCut, c.after) << c.text;
    ASSERT_EQ(Boxes.Shown.size(), shown + (c.message ? 1 : 0)) << c.text;
    if (c.message) {
      EXPECT_EQ(Boxes.Shown.back().Message, "Value must be in the 0.000 to 0.035 range.");
    }
    EXPECT_EQ(form.CncMenus().Action("DadoRabbetOverCut")->text().toStdString(), "Dado/Rabbet OverCut: " + FloatText(c.after));
  }

  // Line boring needs adjustable shelves.
  QAction* lineBore = form.CncMenus().Action("LineBoreEnable");
  cab.Milling[MillingItem::ShelvesAdjustable] = 1;
  if (lineBore->isChecked()) {
    ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), lineBore));  // turned off first
  }
  ASSERT_FALSE(lineBore->isChecked());
  cab.Milling[MillingItem::ShelvesAdjustable] = 0;
  cab.Milling[MillingSwitch::LineBoreEnable] = 0;
  Boxes.Answers.push_back(TBoxButton::Ok);
  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), lineBore));
  EXPECT_FALSE(lineBore->isChecked());
  EXPECT_EQ(cab.Milling[MillingSwitch::LineBoreEnable], 0);
  EXPECT_EQ(Boxes.Shown.back().Message,
            "For this operation to work please select shelves adjustable in milling on the right.");
  cab.Milling[MillingItem::ShelvesAdjustable] = 1;
  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), lineBore));
  EXPECT_EQ(cab.Milling[MillingSwitch::LineBoreEnable], 1);

  QAction* balls = form.CncMenus().Action("SpaceBalls");
  if (balls->isChecked()) {
    ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), balls));  // turned off first
  }
  ASSERT_FALSE(balls->isChecked());
  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), balls));
  EXPECT_EQ(cab.Milling[MillingSwitch::SpaceBallsOff], 0);
  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), balls));
  EXPECT_EQ(cab.Milling[MillingSwitch::SpaceBallsOff], 1);
  QAction* fifty = form.CncMenus().Action("FiftyPercentDado");
  if (fifty->isChecked()) {
    ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), fifty));  // turned off first
  }
  ASSERT_FALSE(fifty->isChecked());
  ASSERT_TRUE(byhand::ChooseMenu(form.menuBar(), fifty));
  EXPECT_EQ(cab.Milling[MillingSwitch::FiftyPercentDado], 1);

  Boxes.Answers.push_back(TBoxButton::No);
  form.close();
}

// The rebuild a value command arms redraws the menus from the session's
// controls: a switch or caption chosen just before must keep what the person
// chose, and choosing the switch again must turn the record back.
TEST_F(CncWindow, ChosenSwitchesAndCaptionsOutlastTheRebuild) {
  TMainForm form;
  Script();
  form.show();
  ASSERT_TRUE(form.StartUp());
  const TCabinetRecord& cab = form.Session().Cabinet();
  QTimer* calculate = form.findChild<QTimer*>("CalculateCabinetClock");
  ASSERT_NE(calculate, nullptr);
  QAction* balls = form.CncMenus().Action("SpaceBalls");
  QAction* fifty = form.CncMenus().Action("FiftyPercentDado");
  QAction* oneNailer = form.findChild<QAction*>("NailerCut1");
  QAction* front = form.CncMenus().Action("HoleToFront");
  ASSERT_TRUE(balls && fifty && oneNailer && front);
  const std::uint8_t ballsOff = cab.Milling[MillingSwitch::SpaceBallsOff];
  const std::uint8_t fiftyOn = cab.Milling[MillingSwitch::FiftyPercentDado];
  const bool oneNailerOn = cab.Milling[MillingSwitch::OneNailer] != 0;

  ASSERT_TRUE(ByMenu(form, "SpaceBalls"));
  ASSERT_TRUE(ByMenu(form, "FiftyPercentDado"));
  ASSERT_TRUE(ByMenu(form, oneNailerOn ? "NailerCut2" : "NailerCut1"));
  form.Fraction1().FractionOn = true;
  form.Fraction1().DecimalOn = false;
  Input.Steps.push_back([](TFractionInput& in) {
    in.EditChanged("37");
    in.AbortClick();
  });
  ASSERT_TRUE(ByMenu(form, "HoleToFront"));
  ASSERT_TRUE(test::WaitUntil([&] { return !calculate->isActive(); }, 60000));

  EXPECT_NE(cab.Milling[MillingSwitch::SpaceBallsOff], ballsOff);
  EXPECT_EQ(balls->isChecked(), cab.Milling[MillingSwitch::SpaceBallsOff] == 0);
  EXPECT_NE(cab.Milling[MillingSwitch::FiftyPercentDado], fiftyOn);
  EXPECT_EQ(fifty->isChecked(), cab.Milling[MillingSwitch::FiftyPercentDado] == 1);
  EXPECT_NE(cab.Milling[MillingSwitch::OneNailer] != 0, oneNailerOn);
  EXPECT_EQ(oneNailer->isChecked(), cab.Milling[MillingSwitch::OneNailer] != 0);
  EXPECT_EQ(front->text().toStdString(), "First Hole Position: (mm) 37");

  ASSERT_TRUE(ByMenu(form, "SpaceBalls"));
  EXPECT_EQ(cab.Milling[MillingSwitch::SpaceBallsOff], ballsOff);
  ASSERT_TRUE(ByMenu(form, "FiftyPercentDado"));
  EXPECT_EQ(cab.Milling[MillingSwitch::FiftyPercentDado], fiftyOn);

  Boxes.Answers.push_back(TBoxButton::No);
  form.close();
}

TEST_F(CncWindow, NestFolderIsChosenAndKept) {
  TMainForm form;
  Script();
  form.show();
  ASSERT_TRUE(form.StartUp());
  TDXF& dxf = form.DXF1();
  dxf.NestSavePath.clear();
  // Cancelled with no folder: told twice, nothing kept.
  Boxes.Answers = {TBoxButton::Ok, TBoxButton::Ok};
  Files.Answers.push_back(std::nullopt);
  ASSERT_TRUE(ByMenu(form, "DXFNestPath"));
  EXPECT_EQ(Boxes.Shown.size(), 2u);
  EXPECT_TRUE(dxf.NestSavePath.empty());

  Boxes.Answers = {TBoxButton::Ok};
  Files.Answers.push_back(Root / "Nests" / "x.dxf");
  ASSERT_TRUE(ByMenu(form, "DXFNestPath"));
  EXPECT_EQ(dxf.NestSavePath, (Root / "Nests").string());
  std::ifstream in(Data / "CNCSettings.inf", std::ios::binary);
  std::string line;
  for (int i = 0; i < 3; ++i) std::getline(in, line);
  EXPECT_EQ(line, (Root / "Nests").string() + "\r");

  // Cancelled with a folder chosen: kept, nothing shown.
  const std::size_t shown = Boxes.Shown.size();
  Files.Answers.push_back(std::nullopt);
  ASSERT_TRUE(ByMenu(form, "DXFNestPath"));
  EXPECT_EQ(Boxes.Shown.size(), shown);
  EXPECT_EQ(dxf.NestSavePath, (Root / "Nests").string());
  Boxes.Answers.push_back(TBoxButton::No);
  form.close();
}

}  // namespace
}  // namespace trevona
