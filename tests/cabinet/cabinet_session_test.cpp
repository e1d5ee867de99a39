#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/DataCopy.h"
#include "support/LongestLength.h"
#include "support/KilledRun.h"
#include "support/SessionRig.h"
#include "support/UnfinishedMaterialAdd.h"
#include "support/Unprivileged.h"
#include "skin/SkinScheme.h"
#include "support/PersonsEdit.h"
using trevona::test::PersonsEdit;

namespace trevona {
namespace {

// A copy of the default data folder and one session on it, with every box,
// input and file dialog answered from a script.
class SessionTest : public ::testing::Test, public test::TSessionRig {
 protected:
  void SetUp() override {
    Root = fs::temp_directory_path() /
           ("trevona_session_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Root);
    Data = Root / "data";
    fs::create_directories(Root);
    test::CopyDefaultData(Data);
    Dialog.SetPresenter(&Boxes);
    Fraction1.SetWindow(&Input);
    Session.StandardMessages = &Boxes;
    Session.Services.RebuildCabinetModel = [this] { ++Rebuilds; };
    SetDefaultFileDialogPresenter(&Files);
  }
  void TearDown() override {
    SetDefaultFileDialogPresenter(nullptr);
    fs::remove_all(Root);
  }

  bool Start() {
    Session.FormCreate(Data);
    return Session.FormShow();
  }
  // The next length input answers a whole number.
  void AnswerWhole(int value) {
    Input.Steps.push_back([value](TFractionInput& in) {
      in.EditChanged(std::to_string(value));
      in.AbortClick();
    });
  }
  void AnswerText(const std::string& text) {
    Input.Steps.push_back([text](TFractionInput& in) {
      in.EditChanged(text);
      in.PressEnter();
    });
  }
  void EditDimension(const char* name) {
    Session.Controls.DimsSortText = name;
    Session.DimsSortChange();
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> v;
    for (const auto& b : Boxes.Shown) v.push_back(b.Message);
    return v;
  }
  TCabinetRecord ReadCabinet(const fs::path& p) {
    TCabinetRecord r{};
    EXPECT_TRUE(ReadCabinetFile(p, r)) << p;
    return r;
  }

  // Another session on the same data folder: the next start.
  struct TNextStart {
    TNextStart(TXiDialog& dialog, const fs::path& data) : Session(Fraction, dialog, Desktop, Units, Wood) {
      Session.FormCreate(data);
    }
    TFraction Fraction;
    TDesktopRecord Desktop{};
    TUnitActions Units;
    TWoodForm Wood;
    TCabinetSession Session;
  };

  fs::path Root, Data;
  TScriptedMessages Boxes;
  TScriptedFractionWindow Input;
  TScriptedFileDialogs Files;
  int Rebuilds = 0;
};

TEST_F(SessionTest, StartUpLoadsTheTemplateSavesUntitledAndWritesTheIndexes) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(Session.Controls.Caption, "Trevona 3D 1.0 Studio 3D CNC");
  EXPECT_EQ(Session.Controls.AboutCaption, "About Trevona 3D 1.0 Studio 3D CNC");
  EXPECT_EQ(Rebuilds, 1);
  EXPECT_TRUE(Boxes.Shown.empty());
  EXPECT_EQ(Session.FirstEditDone, 1);
  EXPECT_EQ(Session.CabinetSaved, 1);
  EXPECT_EQ(Session.Controls.DimsSortText, "Cabinet Width");

  const fs::path untitled = Data / "Cabinets" / "Untitled.k3D";
  ASSERT_TRUE(fs::exists(untitled));
  TCabinetRecord saved = ReadCabinet(untitled);
  EXPECT_EQ(std::memcmp(&saved, &Session.Cabinet(), sizeof saved), 0);
  EXPECT_EQ(saved.FileName.Get(), "Untitled.k3D");
  EXPECT_EQ(saved.WoodName.Get(), "Oak");
  EXPECT_EQ(saved.Parts[kFaceFrameCabinetByte], 1);
  EXPECT_TRUE(fs::exists(Data / "Wood" / "Oak.kbl"));

  // One library cabinet: its note (the template carries none), then its
  // size in fractions; listed without a note.
  auto inf = ReadTextList(Data / "Cabinets" / "Cabinets.inf");
  ASSERT_TRUE(inf);
  ASSERT_EQ(inf->size(), 2u);
  EXPECT_EQ((*inf)[0], "");
  EXPECT_EQ((*inf)[1], " 24 x 34 1/2 x 24");
  ASSERT_EQ(Session.Controls.LibraryListing.size(), 1u);
  EXPECT_EQ(Session.Controls.LibraryListing[0].Image, 115);
  EXPECT_EQ(Session.Controls.LibraryListing[0].Note, "");
  EXPECT_EQ(Session.Controls.LibraryIndex, 0);
  EXPECT_EQ(Session.Controls.LibraryHint, "Folder: Cabinets");
  EXPECT_EQ(Session.Controls.QuickSaveHint, "Save To: Cabinets");

  // An empty projects folder gives an empty index.
  ASSERT_TRUE(fs::exists(Data / "Projects" / "Projects.inf"));
  EXPECT_EQ(fs::file_size(Data / "Projects" / "Projects.inf"), 0u);
  EXPECT_EQ(Session.Controls.StatusBar1, (std::array<std::string, 3>{"24 ", "34 1/2", "24 "}));
}

TEST_F(SessionTest, AMissingStartUpFileEndsTheStartWithoutWritingAnything) {
  for (const char* missing : {"Desktop.inf", "WoodDefault.inf"}) {
    SCOPED_TRACE(missing);
    fs::remove_all(Data / "Cabinets");
    fs::create_directories(Data / "Cabinets");
    fs::remove(Data / "Projects" / "Projects.inf");
    const fs::path moved = Root / "moved";
    fs::rename(Data / missing, moved);
    Boxes.StandardMessages.clear();
    EXPECT_FALSE(Start());
    ASSERT_EQ(Boxes.StandardMessages.size(), 1u);
    EXPECT_EQ(Boxes.StandardMessages[0], kStartupPathMessage);
    Session.FormClose();
    EXPECT_TRUE(fs::is_empty(Data / "Cabinets"));
    EXPECT_FALSE(fs::exists(Data / "Projects" / "Projects.inf"));
    EXPECT_EQ(fs::exists(Data / "Desktop.inf"), std::string(missing) != "Desktop.inf");
    EXPECT_EQ(Rebuilds, 0);
    fs::rename(moved, Data / missing);
  }
}

TEST_F(SessionTest, DesktopUnitModeSurvivesCloseAndNextStart) {
  ASSERT_TRUE(Start());
  EXPECT_DOUBLE_EQ(Session.DivideSquare, 144.0);
  DecimalOnExecute(Units, Fraction1, Desktop);
  Session.FormClose();
  TDesktopRecord written{};
  ASSERT_TRUE(ReadRecordFile(Data / "Desktop.inf", written));
  EXPECT_EQ(written.DecimalsOn, 1);
  EXPECT_EQ(written.FractionsOn, 0);

  TFraction fraction2;
  TDesktopRecord desktop2{};
  TUnitActions units2;
  TWoodForm wood2;
  TCabinetSession next(fraction2, Dialog, desktop2, units2, wood2);
  next.StandardMessages = &Boxes;
  next.FormCreate(Data);
  ASSERT_TRUE(next.FormShow());
  EXPECT_TRUE(fraction2.DecimalOn);
  EXPECT_FALSE(fraction2.FractionOn);
  EXPECT_TRUE(units2.DecimalOnChecked);
  EXPECT_FALSE(units2.ResolutionEnabled);
  EXPECT_EQ(next.Controls.StatusBar1[0], "24.00");

  // Both unit bytes 0: millimetres, the metric estimate divisor.
  written.DecimalsOn = 0;
  ASSERT_TRUE(WriteRecordFile(Data / "Desktop.inf", written));
  next.LoadDesktopSettings();
  EXPECT_DOUBLE_EQ(next.DivideSquare, 1549.9969);
  EXPECT_FALSE(units2.ResolutionEnabled);
  EXPECT_EQ(next.Controls.TextSizeUp, "3D Cabinet Text Size Up: 1.5");  // the default data's text size
}

TEST_F(SessionTest, ADamagedDesktopFileIsReportedAndTheDefaultsApply) {
  ASSERT_TRUE(WriteFileAtomic(Data / "Desktop.inf", "short"));
  Boxes.Answers.push_back(TBoxButton::Ok);
  ASSERT_TRUE(Start());
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_NE(Boxes.Shown[0].Message.find("Desktop.inf"), std::string::npos);
  EXPECT_TRUE(Fraction1.FractionOn);
  EXPECT_EQ(Session.Report.LineGap, 70);
}

// An arrow picture name that is damaged, or names no picture of the data
// folder, is reported as the file's, not later as a path no one can place.
TEST_F(SessionTest, ADamagedArrowPictureNameIsReportedAsDesktopInfs) {
  TDesktopRecord good{};
  ASSERT_TRUE(ReadRecordFile(Data / "Desktop.inf", good));
  Session.DataFolder = Data;
  const struct {
    std::string Raw;
    std::string Says;
  } cases[] = {
      {std::string(60, '\x7f') + ".jpg", "name \"" + std::string(40, '?') + "...\" is no picture file name"},
      {"../Red.jpg", "name \"../Red.jpg\" is no picture file name"},
      {"Red.k3D", "name \"Red.k3D\" is no picture file name"},
      {"", "name \"\" is no picture file name"},
      {"Purple.jpg", "\"Purple.jpg\" is not in the data folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Says);
    TDesktopRecord damaged = good;
    damaged.ArrowTexture.SetRaw(c.Raw);
    damaged.FractionsOn = 0;
    ASSERT_TRUE(WriteRecordFile(Data / "Desktop.inf", damaged));
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::Ok};
    Session.LoadDesktopSettings();
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Message, "The file \"Desktop.inf\" is damaged: its arrow picture " + c.Says +
                                          ". The display preferences start from their defaults.");
    EXPECT_EQ(Desktop.ArrowTexture.Get(), "DkGreen.jpg");
    EXPECT_TRUE(Fraction1.FractionOn);
  }
}

// The steps the Up and Down commands keep within bounds come back within
// them from the file, and the unit switches as 0 or 1 with one unit on; each
// value brought is said, by its field and value, and what it is taken as.
// A text size that is no number gives the defaults with a message naming
// the file and the value. The file itself is not touched.
TEST_F(SessionTest, DesktopNumbersBeyondTheirBoundsAreBroughtIntoThemAndSaid) {
  ASSERT_TRUE(Start());
  TDesktopRecord sound{};
  ASSERT_TRUE(ReadRecordFile(Data / "Desktop.inf", sound));
  const double inf = std::numeric_limits<double>::infinity();
  constexpr std::int32_t kHuge = 0x7fffffff;
  struct TCase {
    const char* Name;
    double TextSize;
    std::int32_t Spacing, Zoom, Font;
    std::uint8_t Fractions, Low, Decimals;
    double WantTextSize;
    std::int32_t WantSpacing, WantZoom, WantFont;
    TUnitMode WantUnit;
    bool WantLow;
    const char* Message;  // the whole box; empty: no box
  } cases[] = {
      {"within bounds", 1.2, 90, 3, 12, 0, 0, 1, 1.2, 90, 3, 12, TUnitMode::Decimals, false, ""},
      {"all too large or small", 1e300, kHuge, -7, kHuge, 1, 1, 0, 1.5, 150, 1, 512, TUnitMode::Fractions, true,
       "The file \"Desktop.inf\" holds values no command of the program gives: its 3D text size is 1e+300, taken as "
       "1.5 (0.8 to 1.5); its text spacing is 2147483647, taken as 150 (30 to 150); its print zoom is -7, taken as 1 "
       "(1 to 10); its viewer font size is 2147483647, taken as 512 (1 to 512); its print font size is 2147483647, "
       "taken as 512 (1 to 512). The other display preferences are taken as they are."},
      {"the first", -96, 90, 3, 12, 1, 1, 0, 0.8, 90, 3, 12, TUnitMode::Fractions, true,
       "The file \"Desktop.inf\" holds values no command of the program gives: its 3D text size is -96, taken as 0.8 "
       "(0.8 to 1.5). The other display preferences are taken as they are."},
      {"a middle one", 1.2, 90, 0, 12, 1, 1, 0, 1.2, 90, 1, 12, TUnitMode::Fractions, true,
       "The file \"Desktop.inf\" holds values no command of the program gives: its print zoom is 0, taken as 1 (1 to "
       "10). The other display preferences are taken as they are."},
      {"the last", 1.2, 90, 3, 12, 0, 0, 255, 1.2, 90, 3, 12, TUnitMode::Decimals, false,
       "The file \"Desktop.inf\" holds values no command of the program gives: its decimals switch is 255, taken as 1 "
       "(0 or 1). The other display preferences are taken as they are."},
      {"switches", 1.2, 90, 3, 12, 7, 2, 0, 1.2, 90, 3, 12, TUnitMode::Fractions, true,
       "The file \"Desktop.inf\" holds values no command of the program gives: its fractions switch is 7, taken as 1 "
       "(0 or 1); its low resolution switch is 2, taken as 1 (0 or 1). The other display preferences are taken as "
       "they are."},
      {"two units", 1.2, 90, 3, 12, 1, 0, 1, 1.2, 90, 3, 12, TUnitMode::Fractions, false,
       "The file \"Desktop.inf\" holds values no command of the program gives: both its fractions and its decimals "
       "switch are on, and lengths show as fractions. The other display preferences are taken as they are."},
      {"no number", std::nan(""), 90, 3, 12, 0, 0, 1, 1.5, 70, 5, 10, TUnitMode::Fractions, true,
       "The file \"Desktop.inf\" is damaged: its 3D text size is not a number. The display preferences start from "
       "their defaults."},
      {"infinity", inf, 90, 3, 12, 0, 0, 1, 1.5, 70, 5, 10, TUnitMode::Fractions, true,
       "The file \"Desktop.inf\" is damaged: its 3D text size is infinity. The display preferences start from their "
       "defaults."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDesktopRecord d = sound;
    d.TextSize3D = c.TextSize, d.TextSpacing = c.Spacing, d.PrintZoom = c.Zoom;
    d.ViewerFontSize = d.PrintFontSize = c.Font;
    d.FractionsOn = c.Fractions, d.LowResolution = c.Low, d.DecimalsOn = c.Decimals;
    ASSERT_TRUE(WriteRecordFile(Data / "Desktop.inf", d));
    const std::string onDisk = ReadWholeFile(Data / "Desktop.inf").value_or("");
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::Ok};
    Session.LoadDesktopSettings();
    EXPECT_EQ(Desktop.TextSize3D, c.WantTextSize);
    EXPECT_EQ(Desktop.TextSpacing, c.WantSpacing);
    EXPECT_EQ(Desktop.PrintZoom, c.WantZoom);
    EXPECT_EQ(Desktop.ViewerFontSize, c.WantFont);
    EXPECT_EQ(Desktop.PrintFontSize, c.WantFont);
    EXPECT_EQ(Session.DimTextHeight, c.WantTextSize);
    EXPECT_EQ(Session.Controls.PrintZoomUp, "Print Zoom Up: " + std::to_string(c.WantZoom));
    EXPECT_EQ(Fraction1.UnitMode(), c.WantUnit);
    EXPECT_EQ(Units.FractionSelectChecked, c.WantUnit == TUnitMode::Fractions);
    EXPECT_EQ(Units.DecimalOnChecked, c.WantUnit == TUnitMode::Decimals);
    EXPECT_EQ(Units.ResolutionChecked, c.WantLow);
    if (*c.Message) {
      ASSERT_EQ(Boxes.Shown.size(), 1u);
      EXPECT_EQ(Boxes.Shown[0].Message, c.Message);
    } else {
      EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown[0].Message;
    }
    EXPECT_EQ(ReadWholeFile(Data / "Desktop.inf").value_or(""), onDisk);
  }
}

// A value no command of the program gives (a font size below 1, a skin that
// is none of the data folder's) is refused as a damaged file is: a box names
// the field and the value, every display preference starts from its
// default, and the file stays as it was until the program ends.
TEST_F(SessionTest, DesktopValuesNoCommandGivesAreRefusedWithTheirField) {
  ASSERT_TRUE(Start());
  TDesktopRecord sound{};
  ASSERT_TRUE(ReadRecordFile(Data / "Desktop.inf", sound));
  sound.FractionsOn = 0, sound.DecimalsOn = 1;  // unlike the defaults, to see them come back
  sound.PrintZoom = 3;
  ASSERT_EQ(ListSchemeFiles(Data).size(), 5u);
  struct TCase {
    std::int32_t TDesktopRecord::* Field;
    std::int32_t Value;
    const char* Says;  // empty: taken
  } cases[] = {
      {&TDesktopRecord::ViewerFontSize, -5, "its viewer font size is -5."},
      {&TDesktopRecord::ViewerFontSize, 0, "its viewer font size is 0."},
      {&TDesktopRecord::PrintFontSize, -1, "its print font size is -1."},
      {&TDesktopRecord::SkinIndex, -1, "its skin index is -1."},
      {&TDesktopRecord::SkinIndex, 99, "its skin index 99 names none of the 5 skins (\".tbf\" files) of the data folder."},
      {&TDesktopRecord::SkinIndex, 5, "its skin index 5 names none of the 5 skins (\".tbf\" files) of the data folder."},
      {&TDesktopRecord::SkinIndex, 4, ""},
      {&TDesktopRecord::ViewerFontSize, 1, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    TDesktopRecord d = sound;
    d.*c.Field = c.Value;
    ASSERT_TRUE(WriteRecordFile(Data / "Desktop.inf", d));
    const std::string onDisk = ReadWholeFile(Data / "Desktop.inf").value_or("");
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::Ok};
    Session.LoadDesktopSettings();
    if (*c.Says) {
      ASSERT_EQ(Boxes.Shown.size(), 1u);
      EXPECT_EQ(Boxes.Shown[0].Message, std::string("The file \"Desktop.inf\" is damaged: ") + c.Says +
                                            " The display preferences start from their defaults.");
      const TDesktopRecord defaults = DefaultDesktopRecord();
      EXPECT_EQ(std::memcmp(&Desktop, &defaults, sizeof Desktop), 0);
      EXPECT_TRUE(Fraction1.FractionOn);
      EXPECT_EQ(Session.Report.PrintZoom, 5);
    } else {
      EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown[0].Message;
      EXPECT_EQ(Desktop.*c.Field, c.Value);
      EXPECT_TRUE(Fraction1.DecimalOn);
    }
    EXPECT_EQ(ReadWholeFile(Data / "Desktop.inf").value_or(""), onDisk);
  }
}

// The defaults a damaged Desktop.inf gives are the shipped file's, byte for
// byte: after a start on a damaged one, the program ends by writing the
// shipped file.
TEST_F(SessionTest, TheDesktopDefaultsAreTheShippedFile) {
  const std::optional<std::string> shipped = ReadWholeFile(fs::path(TREVONA_TEST_DATA) / "Desktop.inf");
  ASSERT_TRUE(shipped);
  ASSERT_EQ(shipped->size(), sizeof(TDesktopRecord));
  const TDesktopRecord defaults = DefaultDesktopRecord();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&defaults), sizeof defaults), *shipped);

  ASSERT_TRUE(WriteFileAtomic(Data / "Desktop.inf", "short"));
  Boxes.Answers.push_back(TBoxButton::Ok);
  ASSERT_TRUE(Start());
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Session.DimTextHeight, 1.5);
  Session.FormClose();
  EXPECT_EQ(ReadWholeFile(Data / "Desktop.inf"), shipped);
}

TEST_F(SessionTest, DimensionEditStoresTheAnswerAppliesTheRulesAndRebuildsOnce) {
  ASSERT_TRUE(Start());
  Rebuilds = 0;
  AnswerWhole(30);
  EditDimension("Cabinet Width");
  EXPECT_DOUBLE_EQ(Session.Cabinet().dims[Dim::CabinetWidth], 30.0);
  EXPECT_EQ(Rebuilds, 1);
  EXPECT_EQ(Input.Captions.size(), 1u);
  EXPECT_EQ(Session.Controls.StatusBar1[0], "30 ");
  EXPECT_EQ(Session.Controls.StatusSettings1, "30 ");
  EXPECT_EQ(Session.CabinetSaved, 0) << "a dimension edit leaves the cabinet unsaved";
  EXPECT_EQ(Session.SelectOnlyMode, 0);

  // Drawer depth against cabinet depth: equal to the limit stays, above is cut.
  struct Case {
    double depth, drawer, expected;
  } cases[] = {{24, 22, 22}, {24, 22.01, 21}, {20, 21, 17}};
  for (const Case& c : cases) {
    PersonsEdit(Session).dims[Dim::DrawerDepth] = c.drawer;
    AnswerText(std::to_string(static_cast<int>(c.depth)));
    Fraction1.DecimalOn = false;
    EditDimension("Cabinet Depth");
    EXPECT_DOUBLE_EQ(Session.Cabinet().dims[Dim::DrawerDepth], c.expected) << c.depth << " / " << c.drawer;
  }

  // Where the rules or the rebuild store another length than the one typed,
  // the panel shows the stored one: a drawer deeper than the cabinet allows,
  // and a frameless cabinet's stile, which its rebuild ties to the side.
  AnswerWhole(23);
  EditDimension("Drawer Depth");
  EXPECT_DOUBLE_EQ(Session.Cabinet().dims[Dim::DrawerDepth], 17.0);
  EXPECT_EQ(Session.Controls.StatusSettings1, "17 ");
  Session.Services.RebuildCabinetModel = [this] {
    ++Rebuilds;
    PersonsEdit(Session).dims[Dim::StileFaceLeftWidth] = PersonsEdit(Session).thk[Category::CabinetSideLeft];
  };
  PersonsEdit(Session).thk[Category::CabinetSideLeft] = 0.75;
  AnswerWhole(2);
  EditDimension("Stile Face Left Width");
  EXPECT_DOUBLE_EQ(Session.Cabinet().dims[Dim::StileFaceLeftWidth], 0.75);
  EXPECT_EQ(Session.Controls.StatusSettings1, "3/4");
  Session.Services.RebuildCabinetModel = [this] { ++Rebuilds; };

  // A select-only run shows the value, asks nothing, does not rebuild.
  Rebuilds = 0;
  Session.State().CurrentDimension = 0;
  Session.SelectDimension();
  EXPECT_EQ(Rebuilds, 0);
  EXPECT_EQ(Session.Controls.DimsSortText, "Cabinet Height");
  EXPECT_EQ(Session.Controls.StatusSettings1, "34 1/2");

  // Up/Down only show, Enter asks.
  Session.DimsSortKeyDown(TDimsKey::Down);
  EXPECT_EQ(Session.SelectOnlyMode, 1);
  Session.Controls.DimsSortText = "Cabinet Height";
  Session.DimsSortChange();
  EXPECT_EQ(Rebuilds, 0);
  AnswerWhole(36);
  Session.DimsSortKeyDown(TDimsKey::Enter);
  EXPECT_DOUBLE_EQ(Session.Cabinet().dims[Dim::CabinetHeight], 36.0);
  EXPECT_EQ(Rebuilds, 1);
}

TEST_F(SessionTest, Corner45RulesOnDepthAndPartitionOpenings) {
  ASSERT_TRUE(Start());
  PersonsEdit(Session).Milling[MillingItem::Corner45] = 1;
  PersonsEdit(Session).dims[Dim::OpeningPartitionA] = 12;
  PersonsEdit(Session).dims[Dim::OpeningPartitionB] = 5;

  Boxes.Answers.push_back(TBoxButton::Ok);
  AnswerText("0");
  Fraction1.FractionOn = false;
  Fraction1.DecimalOn = true;
  Input.Steps.back() = [](TFractionInput& in) {
    in.EditChanged("0.5");
    in.PressEnter();
  };
  EditDimension("Cabinet Depth");
  EXPECT_DOUBLE_EQ(Session.Cabinet().dims[Dim::CabinetDepth], 1.0);
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0], "The depth cannot be set to less then one with a 45 corner cabinet.");
  EXPECT_DOUBLE_EQ(Session.Cabinet().dims[Dim::OpeningPartitionB], 12);
  EXPECT_DOUBLE_EQ(Session.Cabinet().dims[Dim::OpeningPartitionC], 12);

  // Opening Partition B is only shown, with the message.
  Boxes.Answers.push_back(TBoxButton::Ok);
  const int before = Rebuilds;
  EditDimension("Opening Partition B");
  EXPECT_EQ(Input.Captions.size(), 1u);
  EXPECT_EQ(BoxTexts().back(),
            "This value is set by \"Opening Partition A\", when using a 45 corner cabinet.");
  EXPECT_EQ(Rebuilds, before);
}

TEST_F(SessionTest, AnUnreadableAnswerLeavesTheDimension) {
  ASSERT_TRUE(Start());
  Rebuilds = 0;
  Fraction1.FractionOn = false;
  Fraction1.DecimalOn = true;
  AnswerText("abc");
  EditDimension("Cabinet Width");
  EXPECT_DOUBLE_EQ(Session.Cabinet().dims[Dim::CabinetWidth], 24.0);
  EXPECT_EQ(Rebuilds, 0);
}

// A cabinet size typed past the longest length the program takes, in each
// unit: refused in words naming the longest in that unit; the cabinet, its
// model and every file stay as they were. The longest itself is taken.
TEST_F(SessionTest, ACabinetSizePastTheLongestIsRefusedInEveryUnitAndChangesNothing) {
  ASSERT_TRUE(Start());
  const auto files = [this] {
    std::map<fs::path, std::optional<std::string>> held;
    for (const auto& f : fs::recursive_directory_iterator(Data))
      if (f.is_regular_file()) held[f.path()] = ReadWholeFile(f.path());
    return held;
  };
  const auto unit = [this](TUnitMode mode) {
    Fraction1.FractionOn = mode == TUnitMode::Fractions;
    Fraction1.DecimalOn = mode == TUnitMode::Decimals;
  };
  std::vector<std::string> said;
  const auto typed = [&](const std::string& text) {
    Input.Steps.push_back([&said, text](TFractionInput& in) {
      in.EditChanged(text);
      said.push_back(in.PressEnter());
    });
  };
  const auto& cases = test::kPastTheLongest;
  for (const char* field : {"Cabinet Width", "Cabinet Height"}) {
    SCOPED_TRACE(field);
    const int index = field == std::string("Cabinet Width") ? Dim::CabinetWidth : Dim::CabinetHeight;
    // The longest, in millimetres as the whole number it comes to.
    unit(TUnitMode::Millimetres);
    typed("100000");
    EditDimension(field);
    ASSERT_EQ(said.back(), "");
    EXPECT_DOUBLE_EQ(Session.Cabinet().dims[index], 3937.0);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.Typed);
      unit(c.Mode);
      const TCabinetRecord before = Session.Cabinet();
      const auto held = files();
      const int rebuilds = Rebuilds;
      typed(c.Typed);
      EditDimension(field);
      EXPECT_EQ(said.back(), c.Says);
      EXPECT_TRUE(std::memcmp(&before, &Session.Cabinet(), sizeof before) == 0) << "the cabinet changed";
      EXPECT_EQ(Rebuilds, rebuilds);
      EXPECT_TRUE(files() == held) << "a file was written";
    }
  }
}

TEST_F(SessionTest, SaveReopenAndQuickSaveRoundTrips) {
  ASSERT_TRUE(Start());
  const fs::path other = Root / "Other";
  fs::create_directories(other);

  // Save As into another folder moves the library there.
  AnswerWhole(33);
  EditDimension("Cabinet Width");
  Files.Answers.push_back(other / "Base33.k3D");
  Session.SaveFileExecute();
  EXPECT_EQ(Session.CabinetSaved, 1);
  EXPECT_EQ(Session.CabinetName, "Base33.k3D");
  EXPECT_EQ(Session.LibraryFolder, other);
  EXPECT_EQ(Session.Controls.LibraryHint, "Folder: Other");
  EXPECT_TRUE(fs::exists(other / "Cabinets.inf"));
  ASSERT_EQ(Session.Controls.LibraryListing.size(), 1u);
  const TCabinetRecord saved = ReadCabinet(other / "Base33.k3D");
  EXPECT_EQ(std::memcmp(&saved, &Session.Cabinet(), sizeof saved), 0);
  EXPECT_EQ(fs::file_size(other / "Base33.k3D"), 3168u);

  // A copy made outside the program still holds the original's name; it
  // opens under its own file name, reserved bytes kept.
  TCabinetRecord withReserved = saved;
  withReserved.Reserved = 77;
  withReserved.Padding2[3] = 9;
  withReserved.dims[120] = 1.25;
  ASSERT_TRUE(WriteCabinetFile(other / "Copy.k3D", withReserved));
  Files.Answers.push_back(other / "Copy.k3D");
  EXPECT_EQ(Session.OpenFileExecute(), TDeferred::Armed);
  EXPECT_EQ(Session.Controls.Caption, BusyCaption());
  Session.OpenCabinetClockTimer();
  EXPECT_EQ(Session.CabinetName, "Copy.k3D");
  EXPECT_EQ(Session.Cabinet().FileName.Get(), "Copy.k3D");
  withReserved.FileName.Set("Copy.k3D");
  EXPECT_EQ(std::memcmp(&Session.Cabinet(), &withReserved, sizeof withReserved), 0);
  EXPECT_EQ(Session.CabinetSaved, 1);
  EXPECT_EQ(Session.Controls.LibraryListing[Session.Controls.LibraryIndex].FileName, "Copy.k3D");

  // Quick save writes back to the file it came from; the original is left alone.
  AnswerWhole(31);
  EditDimension("Cabinet Width");
  Session.QuickSaveClick();
  EXPECT_EQ(Session.CabinetSaved, 1);
  TCabinetRecord quick = ReadCabinet(other / "Copy.k3D");
  EXPECT_DOUBLE_EQ(quick.dims[Dim::CabinetWidth], 31.0);
  EXPECT_EQ(quick.FileName.Get(), "Copy.k3D");
  EXPECT_EQ(quick.Reserved, 77);
  EXPECT_DOUBLE_EQ(quick.dims[120], 1.25);
  EXPECT_DOUBLE_EQ(ReadCabinet(other / "Base33.k3D").dims[Dim::CabinetWidth], 33.0);

  // The same from the library list.
  Session.Controls.LibraryIndex = 0;
  ASSERT_EQ(Session.Controls.LibraryListing[0].FileName, "Base33.k3D");
  ASSERT_EQ(Session.LibraryListingChange(0), TDeferred::Armed);
  Session.LibraryLoadClockTimer();
  ASSERT_TRUE(fs::copy_file(other / "Base33.k3D", other / "Renamed.k3D"));
  Session.RefreshLibraryList();
  ASSERT_EQ(Session.Controls.LibraryListing[2].FileName, "Renamed.k3D");
  ASSERT_EQ(Session.LibraryListingChange(2), TDeferred::Armed);
  Session.LibraryLoadClockTimer();
  EXPECT_EQ(Session.CabinetName, "Renamed.k3D");
  AnswerWhole(30);
  EditDimension("Cabinet Width");
  Session.QuickSaveClick();
  EXPECT_DOUBLE_EQ(ReadCabinet(other / "Renamed.k3D").dims[Dim::CabinetWidth], 30.0);
  EXPECT_DOUBLE_EQ(ReadCabinet(other / "Base33.k3D").dims[Dim::CabinetWidth], 33.0);
}

// The library box names the cabinet in the editor, or nothing: not after a
// preset (a template in the editor), nor for a cabinet of another folder
// that shares a library file's name.
TEST_F(SessionTest, TheLibraryNamesTheCabinetInTheEditorOrNothing) {
  ASSERT_TRUE(Start());
  const auto named = [this] {
    const int i = Session.Controls.LibraryIndex;
    return i < 0 ? std::string() : Session.Controls.LibraryListing.at(std::size_t(i)).FileName;
  };
  EXPECT_EQ(named(), "Untitled.k3D");
  TCabinetRecord vanity = Session.Cabinet();
  vanity.FileName.Set("Vanity30.k3D");
  ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / "Vanity30.k3D", vanity));
  const fs::path other = Root / "Other";
  fs::create_directories(other);
  ASSERT_TRUE(WriteCabinetFile(other / "Vanity30.k3D", vanity));
  Session.RefreshLibraryList();
  ASSERT_EQ(Session.Controls.LibraryListing.size(), 2u);
  ASSERT_EQ(Session.LibraryListingChange(1), TDeferred::Armed);
  Session.LibraryLoadClockTimer();
  EXPECT_EQ(named(), "Vanity30.k3D");

  // What a Builder preset starts from: the template, named "Untitled.k3D",
  // which is not the library's file of that name.
  ASSERT_TRUE(Session.LoadFaceFrameTemplate());
  EXPECT_EQ(Session.CabinetName, "Untitled.k3D");
  EXPECT_EQ(named(), "");
  Session.RefreshLibraryList();
  EXPECT_EQ(named(), "");

  // Opened from another folder, the cabinet is that folder's.
  Files.Answers.push_back(other / "Vanity30.k3D");
  Boxes.Answers = {TBoxButton::No};  // the preset's cabinet is not saved
  ASSERT_EQ(Session.OpenFileExecute(), TDeferred::Armed);
  EXPECT_TRUE(Boxes.Answers.empty());
  Session.OpenCabinetClockTimer();
  EXPECT_EQ(named(), "Vanity30.k3D");
  EXPECT_TRUE(fs::equivalent(Session.LibraryFolder, other));
  // Listing the first library again, its file of that name is another.
  Session.LibraryFolder = Data / "Cabinets";
  Session.RefreshLibraryList();
  EXPECT_EQ(named(), "");
}

TEST_F(SessionTest, QuickSaveNeverTakesAnotherCabinetsName) {
  ASSERT_TRUE(Start());
  // A cabinet whose stored name is in no library entry: the list names
  // nothing, and the first entry must not be overwritten.
  const fs::path lib = Data / "Cabinets";
  TCabinetRecord first = Session.Cabinet();
  first.FileName.Set("Aaa.k3D");
  ASSERT_TRUE(WriteCabinetFile(lib / "Aaa.k3D", first));
  Session.CabinetName = "Zzz.k3D";
  Session.RefreshLibraryList();
  Session.SelectLibraryEntry();
  EXPECT_EQ(Session.Controls.LibraryIndex, -1);
  ASSERT_EQ(Session.Controls.LibraryListing[0].FileName, "Aaa.k3D");
  // It came from no library file (the start's template): the user is asked
  // where it goes, and nothing is written unasked.
  Files.Answers.push_back(std::nullopt);
  Session.QuickSaveClick();
  ASSERT_EQ(Files.Titles.size(), 1u);
  EXPECT_EQ(Files.Titles[0], "Save Cabinet File As...");
  EXPECT_FALSE(fs::exists(lib / "Zzz.k3D"));
  EXPECT_EQ(ReadCabinet(lib / "Aaa.k3D").FileName.Get(), "Aaa.k3D");

  // Without a usable name of its own the user is asked for one.
  for (const char* name : {"", "..\\evil.k3D", "Cabinets.inf"}) {
    Session.CabinetName = name;
    Files.Answers.push_back(std::nullopt);
    Files.Titles.clear();
    Session.QuickSaveClick();
    ASSERT_EQ(Files.Titles.size(), 1u) << name;
    EXPECT_EQ(Files.Titles[0], "Save Cabinet File As...");
  }
  EXPECT_EQ(ReadCabinet(lib / "Aaa.k3D").FileName.Get(), "Aaa.k3D");
}

// Every start writes the scratch cabinet over "Untitled.k3D": Save As
// neither offers that name nor takes it, and the user's cabinet goes under
// the next name they give.
TEST_F(SessionTest, SaveAsNeitherOffersNorTakesTheScratchName) {
  struct TOffers : TScriptedFileDialogs {
    std::vector<std::string> Offered;
    void ShowForm(const TFileDialog& dialog, TFileDialogExchange& exchange) override {
      Offered.push_back(exchange.FileName);
      TScriptedFileDialogs::ShowForm(dialog, exchange);
    }
  } files;
  SetDefaultFileDialogPresenter(&files);
  ASSERT_TRUE(Start());
  AnswerWhole(36);
  EditDimension("Cabinet Width");
  const fs::path lib = Data / "Cabinets";
  files.Answers = {lib / "Untitled.k3D", lib / "Mine.k3D"};
  Session.SaveFileExecute();
  EXPECT_EQ(files.Offered, (std::vector<std::string>{""}));
  EXPECT_EQ(files.Refusals, (std::vector<std::string>{
                                "Untitled.k3D is the scratch cabinet that every start writes over; choose another name."}));
  EXPECT_EQ(ReadCabinet(lib / "Mine.k3D").dims[Dim::CabinetWidth], 36);
  EXPECT_EQ(ReadCabinet(lib / "Untitled.k3D").dims[Dim::CabinetWidth], 24);
  EXPECT_EQ(Session.CabinetName, "Mine.k3D");

  // A cancelled Save As of a new cabinet leaves the scratch name where the
  // first edit's save reads it; the next Save As offers the cabinet's own.
  Session.SaveCabinet.FileName = "Untitled.k3D";  // as a template load leaves it
  files.Answers = {std::nullopt};
  Session.SaveFileExecute();
  EXPECT_EQ(Session.SaveCabinet.FileName, "Untitled.k3D");
  Session.SaveCabinet.FileName = "Mine.k3D";
  files.Answers = {std::nullopt};
  Session.SaveFileExecute();
  EXPECT_EQ(files.Offered.back(), "Mine.k3D");
  SetDefaultFileDialogPresenter(&Files);
}

// A length the reader would refuse never reaches a file: the file on disk
// keeps the cabinet that opens, and the save is reported as not made.
TEST_F(SessionTest, ACabinetItsReaderWouldRefuseIsNotSaved) {
  ASSERT_TRUE(Start());
  const fs::path lib = Data / "Cabinets";
  Files.Answers = {lib / "Base30.k3D"};
  Session.SaveFileExecute();
  const auto before = ReadWholeFile(lib / "Base30.k3D");
  ASSERT_TRUE(before);
  PersonsEdit(Session).dims[Dim::CabinetHeight] = -30;
  Boxes.Answers = {TBoxButton::Ok};
  Session.QuickSaveClick();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"The cabinet \"Base30.k3D\" was not saved: its dimension \"Cabinet "
                                                  "Height\" is -30, which is no length: a length is never negative."}));
  EXPECT_EQ(ReadWholeFile(lib / "Base30.k3D"), before);
  EXPECT_EQ(Session.CabinetSaved, 0);
}

TEST_F(SessionTest, EveryChangeMarksTheCabinetUnsavedAndOpeningAsksFirst) {
  ASSERT_TRUE(Start());
  const auto edits = std::vector<std::pair<const char*, std::function<void(TCabinetSession&, TWoodForm&)>>>{
      {"dimension", [](TCabinetSession& s, TWoodForm&) { PersonsEdit(s).dims[Dim::ToekickHeight] = 5; }},
      {"option", [](TCabinetSession& s, TWoodForm&) {
         s.Controls.MillingChecked[14] = !s.Controls.MillingChecked[14];
         s.StoreMillingChecks();
       }},
      {"material", [](TCabinetSession& s, TWoodForm&) { PersonsEdit(s).mat[Category::CabinetSideRight].Set("Maple-3/4"); }},
      {"wood", [](TCabinetSession&, TWoodForm& w) { w.CurrentWood = "Maple"; }},
  };
  for (const auto& [what, edit] : edits) {
    SCOPED_TRACE(what);
    const TCabinetRecord before = Session.Cabinet();
    const std::string wood = Wood.CurrentWood;
    edit(Session, Wood);
    Session.RebuildCabinetModel();
    EXPECT_EQ(Session.CabinetSaved, 0);
    // Opening another cabinet asks; Yes saves instead of opening.
    Boxes.Answers.push_back(TBoxButton::Yes);
    Files.Answers.push_back(Data / "Cabinets" / "Edited.k3D");
    EXPECT_EQ(Session.OpenFileExecute(), TDeferred::None);
    EXPECT_EQ(BoxTexts().back(), "This cabinet has not been saved, do you wish to save it?");
    EXPECT_EQ(Session.CabinetSaved, 1);
    EXPECT_TRUE(fs::exists(Data / "Cabinets" / "Edited.k3D"));
    fs::remove(Data / "Cabinets" / "Edited.k3D");
    PersonsEdit(Session) = before;
    Wood.CurrentWood = wood;
    Session.MarkSaved();
  }
  // An interior edit taken back by undo is as saved.
  Session.Interior.Run(TInteriorCommand::AddShelf);
  EXPECT_EQ(Session.CabinetSaved, 0);
  Session.Interior.Run(TInteriorCommand::Undo);
  EXPECT_EQ(Session.CabinetSaved, 1);
}

// No to the save question only skips the save: the edit goes when another
// cabinet comes into the editor, and an Open Cabinet File whose dialog is
// then cancelled leaves the edited cabinet as it was, still unsaved.
TEST_F(SessionTest, NoDropsTheEditOnlyWhenAnotherCabinetComesIn) {
  ASSERT_TRUE(Start());
  TCabinetRecord lib = Session.Cabinet();
  lib.dims[Dim::CabinetWidth] = 24;
  lib.FileName.Set("Lib.k3D");
  ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / "Lib.k3D", lib));
  TCabinetRecord other = lib;
  other.dims[Dim::CabinetWidth] = 18;
  other.FileName.Set("Other.k3D");
  ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / "Other.k3D", other));
  const auto libFile = ReadWholeFile(Data / "Cabinets" / "Lib.k3D");
  Files.Answers.push_back(Data / "Cabinets" / "Lib.k3D");
  ASSERT_EQ(Session.OpenFileExecute(), TDeferred::Armed);
  Session.OpenCabinetClockTimer();
  ASSERT_EQ(Session.CabinetName, "Lib.k3D");

  PersonsEdit(Session).dims[Dim::CabinetWidth] = 30;
  Session.Interior.Run(TInteriorCommand::AddDoor);
  Session.RebuildCabinetModel();
  const TCabinetRecord edited = Session.Cabinet();
  ASSERT_EQ(Session.CabinetSaved, 0);

  // No, then the Open dialog cancelled.
  Boxes.Answers = {TBoxButton::No};
  Files.Answers.push_back(std::nullopt);
  EXPECT_EQ(Session.OpenFileExecute(), TDeferred::None);
  EXPECT_TRUE(Boxes.Answers.empty());
  EXPECT_EQ(BoxTexts().back(), kNotSavedQuestion);
  EXPECT_EQ(std::memcmp(&Session.Cabinet(), &edited, sizeof edited), 0) << "the cancelled open dropped the edit";
  EXPECT_EQ(Session.Controls.StatusBar1[0], Session.LengthText(30));
  EXPECT_EQ(Session.CabinetName, "Lib.k3D");
  EXPECT_EQ(Session.CabinetSaved, 0);
  EXPECT_TRUE(ReadWholeFile(Data / "Cabinets" / "Lib.k3D") == libFile);

  // Asked again; No, and a file picked: that file comes in.
  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::No};
  Files.Answers.push_back(Data / "Cabinets" / "Other.k3D");
  EXPECT_EQ(Session.OpenFileExecute(), TDeferred::Armed);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kNotSavedQuestion});
  Session.OpenCabinetClockTimer();
  EXPECT_EQ(Session.CabinetName, "Other.k3D");
  EXPECT_EQ(Session.Cabinet().dims[Dim::CabinetWidth], 18);
  EXPECT_EQ(Session.CabinetSaved, 1);
  EXPECT_TRUE(ReadWholeFile(Data / "Cabinets" / "Lib.k3D") == libFile);
}

TEST_F(SessionTest, AFailedSaveIsReportedAndLeavesTheCabinetUnsaved) {
  ASSERT_TRUE(Start());
  AnswerWhole(28);
  EditDimension("Cabinet Width");
  // The library folder is a file: nothing can be written into it.
  const fs::path blocked = Root / "blocked";
  ASSERT_TRUE(WriteFileAtomic(blocked, "x"));
  Files.Answers.push_back(blocked / "Mine.k3D");
  Boxes.Answers.push_back(TBoxButton::Ok);
  Session.SaveFileExecute();
  EXPECT_EQ(Session.CabinetSaved, 0);
  ASSERT_FALSE(Boxes.Shown.empty());
  EXPECT_NE(Boxes.Shown.back().Message.find("was not saved"), std::string::npos);
  EXPECT_EQ(Session.CabinetName, "Untitled.k3D");
  EXPECT_EQ(Session.Cabinet().FileName.Get(), "Untitled.k3D");
  EXPECT_EQ(Session.LibraryFolder, Data / "Cabinets");
  EXPECT_EQ(Session.Controls.LibraryHint, "Folder: Cabinets");
  Session.UpdateSavedState();
  EXPECT_EQ(Session.CabinetSaved, 0);
}

TEST_F(SessionTest, AWoodNameFromAFileNeverLeavesTheWoodFolder) {
  ASSERT_TRUE(Start());
  for (const char* wood : {"../../Escaped", "..\\Escaped", "sub/Escaped", ".."}) {
    SCOPED_TRACE(wood);
    TCabinetRecord r = Session.Cabinet();
    r.WoodName.Set(wood);
    r.FileName.Set("Bad.k3D");
    ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / "Bad.k3D", r));
    Session.OpenCabinet.FileName = "Bad.k3D";
    Session.OpenCabinet.FilePath = Data / "Cabinets" / "Bad.k3D";
    Boxes.Answers.assign(4, TBoxButton::Ok);
    ASSERT_TRUE(Session.OpenCabinetFile());
    Session.QuickSaveClick();
    Boxes.Answers.clear();
    for (const auto& e : fs::recursive_directory_iterator(Root))
      EXPECT_EQ(e.path().filename().string().find("Escaped"), std::string::npos) << e.path();
    EXPECT_TRUE(fs::exists(Data / "Cabinets" / "Bad.k3D"));
  }
}

TEST_F(SessionTest, OpeningADeletedOrDamagedFileKeepsTheCabinet) {
  ASSERT_TRUE(Start());
  const TCabinetRecord before = Session.Cabinet();
  Session.OpenCabinet.FileName = "Gone.k3D";
  Session.OpenCabinet.FilePath = Data / "Cabinets" / "Gone.k3D";
  Boxes.Answers.push_back(TBoxButton::Ok);
  EXPECT_FALSE(Session.OpenCabinetFile());
  EXPECT_EQ(BoxTexts().back(), "This cabinet: Gone.k3D has been deleted.");

  ASSERT_TRUE(WriteFileAtomic(Data / "Cabinets" / "Short.k3D", std::string(100, '\1')));
  Session.OpenCabinet.FileName = "Short.k3D";
  Session.OpenCabinet.FilePath = Data / "Cabinets" / "Short.k3D";
  Boxes.Answers.push_back(TBoxButton::Ok);
  EXPECT_FALSE(Session.OpenCabinetFile());
  EXPECT_EQ(std::memcmp(&before, &Session.Cabinet(), sizeof before), 0);
  EXPECT_EQ(Session.CabinetName, "Untitled.k3D");

  // The damaged file is listed without note and size.
  Session.RefreshLibraryList();
  auto inf = ReadTextList(Data / "Cabinets" / "Cabinets.inf");
  ASSERT_TRUE(inf);
  ASSERT_EQ(inf->size(), 4u);
  EXPECT_EQ((*inf)[0], "");  // "Short.k3D" sorts before "Untitled.k3D"
  EXPECT_EQ((*inf)[1], "");
  EXPECT_EQ((*inf)[2], "");
  EXPECT_EQ(Session.Controls.LibraryListing[0].Image, 115);
}

TEST_F(SessionTest, TemplatesLoadAsFaceFrameOrFramelessAndSaveUntitled) {
  ASSERT_TRUE(Start());
  // A face-frame template holding 0 is still face frame.
  TCabinetRecord ff = ReadCabinet(Data / "FFCab.dat");
  ff.Parts[kFaceFrameCabinetByte] = 0;
  ASSERT_TRUE(WriteCabinetFile(Data / "FFCab.dat", ff));
  fs::remove(Data / "Cabinets" / "Untitled.k3D");

  Boxes.Answers.push_back(TBoxButton::No);
  Session.LoadTemplateExecute(true);
  EXPECT_FALSE(fs::exists(Data / "Cabinets" / "Untitled.k3D"));
  EXPECT_EQ(BoxTexts().back(),
            "Load in empty frameless cabinet?\rCabinet information in memory will be lost, proceed?");

  for (bool frameless : {true, false}) {
    Boxes.Answers.push_back(TBoxButton::Yes);
    Rebuilds = 0;
    Session.LoadTemplateExecute(frameless);
    EXPECT_EQ(Rebuilds, 1);
    EXPECT_EQ(Session.Cabinet().Parts[kFaceFrameCabinetByte], frameless ? 0 : 1);
    EXPECT_EQ(Session.State().FaceFrameFlag, frameless ? 0 : 1);
    EXPECT_EQ(ReadCabinet(Data / "Cabinets" / "Untitled.k3D").Parts[kFaceFrameCabinetByte], frameless ? 0 : 1);
    EXPECT_EQ(Session.Controls.DimsSortText, "Cabinet Width");
    EXPECT_EQ(Session.CabinetSaved, 1);
  }
}

TEST_F(SessionTest, LibraryPickLoadsTheEntryAndAsksWhenUnsaved) {
  ASSERT_TRUE(Start());
  TCabinetRecord wide = Session.Cabinet();
  wide.dims[Dim::CabinetWidth] = 40;
  wide.SetNote("");
  wide.FileName.Set("Wide.k3D");
  ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / "Wide.k3D", wide));
  Session.RefreshLibraryList();
  ASSERT_EQ(Session.Controls.LibraryListing.size(), 2u);
  EXPECT_EQ(Session.Controls.LibraryListing[1], (TSessionControls::TLibraryItem{"Wide.k3D", 115, ""}));

  EXPECT_EQ(Session.LibraryListingChange(1), TDeferred::Armed);
  Session.LibraryLoadClockTimer();
  EXPECT_DOUBLE_EQ(Session.Cabinet().dims[Dim::CabinetWidth], 40.0);
  EXPECT_EQ(Session.CabinetName, "Wide.k3D");
  EXPECT_EQ(Session.Controls.StatusBar3Panel1, "Wide.k3D");
  EXPECT_EQ(Session.CabinetSaved, 1);

  PersonsEdit(Session).dims[Dim::CabinetHeight] = 30;
  Boxes.Answers.push_back(TBoxButton::No);
  EXPECT_EQ(Session.LibraryListingChange(0), TDeferred::Armed);
  EXPECT_EQ(BoxTexts().back(), kNotSavedQuestion);
}

TEST_F(SessionTest, OpeningWithAProjectOpenOffersCloseOrAdd) {
  ASSERT_TRUE(Start());
  int closed = 0, added = 0;
  bool closes = true;  // the close goes through (its save question answered, or none asked)
  Session.Services.CloseProject = [&] {
    ++closed;
    Session.Controls.LibraryEnabled = closes;
  };
  Session.Services.AddCabinets = [&] { ++added; };
  Session.Controls.LibraryEnabled = false;
  Session.Controls.ProjectIndex = 2;
  Boxes.Answers = {TBoxButton::Yes, TBoxButton::No};
  EXPECT_EQ(Session.OpenFileExecute(), TDeferred::None);
  EXPECT_EQ(Boxes.Shown.back().Buttons.front().Caption, "Close");
  EXPECT_EQ(Session.PendingProjectIndex, 2);
  Session.Controls.LibraryEnabled = false;
  EXPECT_EQ(Session.OpenFileExecute(), TDeferred::None);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(Dialog.ButtonYes, "Yes");

  // A close turned back leaves nothing for the project tab to open again;
  // the box closed unanswered neither closes nor adds.
  Session.PendingProjectIndex = -1;
  closes = false;
  Boxes.Answers = {TBoxButton::Yes, TBoxButton::None};
  EXPECT_EQ(Session.OpenFileExecute(), TDeferred::None);
  EXPECT_EQ(Session.PendingProjectIndex, -1);
  EXPECT_EQ(Session.OpenFileExecute(), TDeferred::None);
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(added, 1);
}

TEST_F(SessionTest, FixedOpeningsKeepOneSectionFree) {
  ASSERT_TRUE(Start());
  Rebuilds = 0;
  // The buttons, with the dimension they need chosen in the list.
  auto setSection = [&] {
    Session.State().DimensionItem = Dim::OpeningSectionA;
    Session.Interior.Run(TInteriorCommand::SetSectionOpening);
  };
  auto setDrawerWidth = [&](int item) {
    Session.State().DimensionItem = item;
    Session.Interior.Run(TInteriorCommand::SetPartitionDrawerWidth);
  };
  Boxes.Answers.push_back(TBoxButton::Ok);
  setSection();
  EXPECT_EQ(BoxTexts().back(), "Need at least two sections for this command to work.");
  EXPECT_EQ(Session.Cabinet().Block(0)[SectionByte::WidthFixed], 0);
  EXPECT_EQ(Rebuilds, 0);

  PersonsEdit(Session).SectionCount = 2;
  Session.State().SectionCount = 2;
  setSection();
  EXPECT_EQ(Rebuilds, 1);
  Session.State().SelectedSection = 2;
  Boxes.Answers.push_back(TBoxButton::Ok);
  setSection();
  EXPECT_EQ(BoxTexts().back(),
            "Mullion spacing only allowed in one of two section openings, the other opening takes up the "
            "remaining space.");
  EXPECT_EQ(Session.Cabinet().Block(1)[SectionByte::WidthFixed], 0);
  EXPECT_EQ(Session.Cabinet().Block(0)[SectionByte::WidthFixed], 1);
  EXPECT_EQ(Rebuilds, 1);

  // Partition drawers: a missing drawer is an error, two of two is refused.
  Session.State().SelectedSection = 1;
  Boxes.Answers.push_back(TBoxButton::Ok);
  setDrawerWidth(Dim::OpeningDrawerPA1);
  EXPECT_EQ(BoxTexts().back(), "Drawer selected does not exist yet!");
  PersonsEdit(Session).Block(0)[SectionByte::UpperDrawers] = 2;
  setDrawerWidth(Dim::OpeningDrawerPA1);
  EXPECT_EQ(Session.Cabinet().Block(0)[SectionByte::UpperDrawer1Fixed], 1);
  EXPECT_EQ(Rebuilds, 2);
  Boxes.Answers.push_back(TBoxButton::Ok);
  setDrawerWidth(Dim::OpeningDrawerPA1 + 1);  // PA2
  EXPECT_EQ(Session.Cabinet().Block(0)[SectionByte::UpperDrawer1Fixed + 1], 0);
  EXPECT_EQ(BoxTexts().back(),
            "Drawer mullion spacing only allowed in one of two drawer openings, the other opening takes up the "
            "remaining space.");
}

TEST_F(SessionTest, PickedPartsShowTheirMaterialAndChecksGoBackToTheRecord) {
  ASSERT_TRUE(Start());
  Session.CurrentCategory = 2;
  Session.SelectPartMaterial();
  const auto& c = Wood.Controls;
  ASSERT_GE(c.CabinetPartsSortIndex, 0);
  EXPECT_EQ(c.CabinetPartsSort[c.CabinetPartsSortIndex], "Cabinet Side Left");
  EXPECT_EQ(c.MillingPartsSetPage, 2);

  // Item i of each list is byte i; bytes past the lists stay.
  PersonsEdit(Session).Parts[75] = 1;
  PersonsEdit(Session).Milling[MillingSwitch::SpaceBallsOff] = 1;
  Session.Controls.PartsChecked.fill(true);
  Session.Controls.MillingChecked.fill(false);
  Session.StorePartsChecks();
  Session.StoreMillingChecks();
  EXPECT_EQ(Session.Cabinet().Parts[PartsItem::Toekick], 1);
  EXPECT_EQ(Session.Cabinet().Parts[75], 1);
  EXPECT_EQ(Session.Cabinet().Milling[MillingItem::VerticalDoorMidRailStile], 0);
  EXPECT_EQ(Session.Cabinet().Milling[MillingSwitch::SpaceBallsOff], 1);
}

TEST_F(SessionTest, LoadedCabinetShowsItsOptionsAndCaptions) {
  ASSERT_TRUE(Start());
  TCabinetRecord r = Session.Cabinet();
  r.Milling[MillingItem::Corner45] = 1;
  r.Milling[MillingSwitch::OneNailer] = 1;
  r.Milling[MillingSwitch::SpaceBallsOff] = 1;
  r.thk[Machining::OverCut] = 0.025;
  r.thk[Machining::HoleDiameter] = 5 * 0.03937;
  r.Parts[PartsItem::RaisedDoorMultiPanels] = 1;
  r.NumberPanels = 3;
  r.FileName.Set("Corner.k3D");
  ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / "Corner.k3D", r));
  std::vector<TCabinetView> views;
  Session.Services.SetCabinetView = [&](const TCabinetView& v) { views.push_back(v); };
  Session.OpenCabinet.FileName = "Corner.k3D";
  Session.OpenCabinet.FilePath = Data / "Cabinets" / "Corner.k3D";
  ASSERT_TRUE(Session.OpenCabinetFile());
  ASSERT_TRUE(Session.OpenCabinetFile());  // a second corner cabinet leaves the view
  ASSERT_EQ(views.size(), 1u);
  EXPECT_FLOAT_EQ(views[0].CabinetTurnAngle, -45.0f);
  EXPECT_TRUE(Session.Controls.NailerCut1);
  EXPECT_FALSE(Session.Controls.NailerCut2);
  EXPECT_FALSE(Session.Controls.SpaceBalls);
  EXPECT_TRUE(Session.Controls.MillingChecked[2]);
  EXPECT_EQ(Session.Controls.DadoRabbetOverCut, "Dado/Rabbet OverCut: 0.025");
  EXPECT_EQ(Session.Controls.HoleRadius, "Hole Diameter: (mm) 5");
  EXPECT_EQ(Session.Controls.NumberPanelsIndex, 2);
  Session.ShowStatusTexts();
  EXPECT_EQ(Session.Controls.StatusBar2Panel2, "Multi: On");
  EXPECT_EQ(Session.Controls.StatusBar2Panel1, "3 Panel");
}

}  // namespace
}  // namespace trevona

namespace trevona {
namespace {

std::string FileBytes(const fs::path& p) { return ReadWholeFile(p).value_or("<none>"); }

// Everything start-up could write, to compare before and after.
std::vector<std::string> Snapshot(const fs::path& data) {
  std::vector<std::string> v;
  for (const auto& e : fs::recursive_directory_iterator(data)) {
    v.push_back(fs::relative(e.path(), data).string());
    if (e.is_regular_file()) v.back() += ":" + FileBytes(e.path());
  }
  std::sort(v.begin(), v.end());
  return v;
}

TEST_F(SessionTest, AnUnusableTemplateEndsTheStartNamingItAndWritesNothing) {
  TCabinetRecord nan{};
  ASSERT_TRUE(ReadCabinetFile(Data / "FFCab.dat", nan));
  nan.dims[Dim::CabinetWidth] = std::numeric_limits<double>::quiet_NaN();
  const std::string nanBytes(reinterpret_cast<const char*>(&nan), sizeof nan);
  struct Case {
    const char* what;
    std::optional<std::string> bytes;  // none: a folder
  } cases[] = {{"empty", ""}, {"short", "abc"}, {"a length that is no number", nanBytes}, {"a folder", std::nullopt}};
  const fs::path keep = Root / "FFCab.keep";
  fs::copy_file(Data / "FFCab.dat", keep);
  // The build's default data folder, with the shipped template, known or not.
  const fs::path shipped = Root / "build" / "data" / "default";
  fs::create_directories(shipped);
  fs::copy_file(keep, shipped / "FFCab.dat");
  for (const bool known : {true, false})
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what + std::string(known ? ", shipped folder known" : ""));
    fs::remove_all(Data / "FFCab.dat");
    if (c.bytes)
      ASSERT_TRUE(WriteFileAtomic(Data / "FFCab.dat", *c.bytes));
    else
      fs::create_directory(Data / "FFCab.dat");
    const auto before = Snapshot(Data);
    Boxes.Shown.clear();
    Boxes.Answers.push_back(TBoxButton::Ok);
    TFraction fraction;
    TDesktopRecord desktop{};
    TUnitActions units;
    TWoodForm wood;
    TCabinetSession session(fraction, Dialog, desktop, units, wood);
    session.StandardMessages = &Boxes;
    session.FormCreate(Data);
    if (known) session.ShippedDataFolder = shipped;
    EXPECT_FALSE(session.FormShow());
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    const std::string& said = Boxes.Shown[0].Message;
    EXPECT_EQ(said.rfind("The cabinet template \"FFCab.dat\" cannot be used. ", 0), 0u) << said;
    // It says how to get the shipped template back into this data folder,
    // wherever it is: from the build's default data folder, by its path
    // when the program knows it.
    const std::string from = known ? "\"" + (shipped / "FFCab.dat").string() + "\""
                                   : "\"FFCab.dat\" from the default data folder of the program's build "
                                     "(\"data/default\" in its build folder)";
    const std::string wayBack = " To get the shipped template back, delete \"" + (Data / "FFCab.dat").string() +
                                "\" (when it is there), copy " + from + " into the data folder \"" + Data.string() +
                                "\" and start the program again.";
    EXPECT_TRUE(said.size() > wayBack.size() && said.compare(said.size() - wayBack.size(), wayBack.size(), wayBack) == 0)
        << said;
    session.FormClose();
    EXPECT_EQ(Snapshot(Data), before);
  }
}

TEST_F(SessionTest, ADamagedBuildFileIsReportedAndKeptUntilTheUserSaves) {
  const fs::path oak = Data / "Wood" / "Oak.kbl";
  ASSERT_TRUE(WriteFileAtomic(oak, "damaged"));
  Wood.Services.ShowError = [this](const std::string& t) { Dialog.ShowErrorBox(t); };
  Boxes.Answers.push_back(TBoxButton::Ok);
  ASSERT_TRUE(Start());
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_NE(BoxTexts()[0].find("Oak.kbl"), std::string::npos);
  EXPECT_EQ(FileBytes(oak), "damaged");
  Session.FormClose();
  EXPECT_EQ(FileBytes(oak), "damaged");

  // Saving the cabinet saves its wood's build choices.
  Files.Answers.push_back(Data / "Cabinets" / "Mine.k3D");
  Session.SaveFileExecute();
  EXPECT_EQ(fs::file_size(oak), sizeof(TWoodBuildRecord));
}

TEST_F(SessionTest, FoldersWhereFilesBelongAreReportedAndTheStartCarriesOn) {
  for (const char* name : {"Desktop.inf", "CNCSettings.inf", "Grains.inf", "WoodM.inf", "Wood/Oak.kbl"}) {
    SCOPED_TRACE(name);
    fs::remove_all(Root / "data");
    test::CopyDefaultData(Data);
    fs::remove(Data / name);
    fs::create_directory(Data / name);
    TScriptedMessages boxes;
    for (int i = 0; i < 4; ++i) boxes.Answers.push_back(TBoxButton::Ok);
    TXiDialog dialog(&boxes);
    TFraction fraction;
    TDesktopRecord desktop{};
    TUnitActions units;
    TWoodForm wood;
    wood.Services.ShowError = [&](const std::string& t) { dialog.ShowErrorBox(t); };
    TCabinetSession session(fraction, dialog, desktop, units, wood);
    session.StandardMessages = &boxes;
    session.FormCreate(Data);
    ASSERT_TRUE(session.FormShow());
    const std::string file = fs::path(name).filename().string();
    ASSERT_FALSE(boxes.Shown.empty());
    EXPECT_NE(boxes.Shown[0].Message.find("\"" + file + "\""), std::string::npos) << boxes.Shown[0].Message;
  }
}

TEST_F(SessionTest, IndexLinesHoldNoLineBreaks) {
  ASSERT_TRUE(Start());
  TCabinetRecord noted = Session.Cabinet();
  noted.SetNote("Sink base\r\nleft\rhand\nside");
  ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / "Noted.k3D", noted));
  Session.RefreshLibraryList();
  auto inf = ReadTextList(Data / "Cabinets" / "Cabinets.inf");
  ASSERT_TRUE(inf);
  EXPECT_EQ(inf->size(), 2 * Session.LibraryFiles().size());
  EXPECT_EQ((*inf)[0], "Sink base  left hand side");

  // A project record whose names hold line breaks: still four lines a project.
  std::string project(161192, '\0');
  const std::string first = "Ann\r\nB", last = "Lee\n", phone = "555\r1234", date = "1/2/26";
  auto put = [&](std::size_t at, const std::string& t) {
    project[at] = static_cast<char>(t.size());
    project.replace(at + 1, t.size(), t);
  };
  put(160855, first);
  put(160906, last);
  put(161086, phone);
  put(161107, date);
  ASSERT_TRUE(WriteFileAtomic(Data / "Projects" / "Job.kpJ", project));
  TNextStart again(Dialog, Data);
  ASSERT_TRUE(again.Session.FormShow());
  EXPECT_EQ(ReadTextList(Data / "Projects" / "Projects.inf"),
            (std::vector<std::string>{"Ann  B Lee ", "1/2/26", "555 1234", "No"}));
}

}  // namespace
}  // namespace trevona

namespace trevona {
namespace {

// A replacement of the material lists that a run left after its commit
// record: the start puts the rest in place before it reads the lists, and
// before its cleaning could take the temporaries for leftovers.
TEST_F(SessionTest, AStartFinishesTheMaterialListsARunLeftHalfReplaced) {
  auto prices = ReadTextList(Data / "WoodP.inf");
  ASSERT_TRUE(prices && !prices->empty());
  std::vector<std::string> raised = *prices;
  raised.front() = "99.5";
  ASSERT_TRUE(WriteTextList(Data / "WoodP.inf.tmp41", raised));
  ASSERT_TRUE(WriteTextList(Data / "MaterialLists.replacing",
                            {"Trevona replacement", "WoodM.inf.tmp40", "WoodM.inf", "WoodP.inf.tmp41", "WoodP.inf"}));
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.front().Message;
  EXPECT_EQ(ReadTextList(Data / "WoodP.inf"), raised);
  EXPECT_EQ(Wood.WoodPrice.front(), "99.5");
  EXPECT_FALSE(fs::exists(Data / "MaterialLists.replacing"));
  EXPECT_FALSE(fs::exists(Data / "WoodP.inf.tmp41"));
}

// A material Add killed part-way through its four lists, with a folder put
// at one list's name meanwhile, then a start: the start cannot finish the
// group and says so, keeps the group's record and temporaries, and writes no
// other change of the lists over them. Once the folder is gone the next
// start finishes the group: the four lists are all new.
TEST_F(SessionTest, AMaterialChangeTheStartCannotFinishIsFinishedByALaterStart) {
  const std::vector<const char*> group = {"WoodM.inf", "WoodP.inf", "WoodO.inf", "Frac.inf"};
  auto lists = [&] {
    std::vector<std::vector<std::string>> v;
    for (const char* name : group) v.push_back(ReadTextList(Data / name).value_or(std::vector<std::string>{"(none)"}));
    return v;
  };
  auto leftovers = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Data))
      if (IsTemporaryName(e.path().filename().native()) || e.path().filename() == "MaterialLists.replacing")
        names.push_back(e.path().filename().native());
    std::sort(names.begin(), names.end());
    return names;
  };
  auto started = [&](TNextStart& s, std::vector<std::string>& said) {
    s.Wood.Services.ShowError = [&](const std::string& t) { said.push_back(t); };
    s.Wood.Services.ShowInformation = [&](const std::string& t) { said.push_back(t); };
    return s.Session.FormShow();
  };
  auto add = [](TWoodForm& wood) {
    wood.Controls.WoodKind = "Walnut";
    wood.CurrentThickness = 0.875;
    wood.Controls.PriceType = "9.5";
    wood.AddMaterialClick();
  };
  auto fresh = [&] {
    fs::remove_all(Data);
    test::CopyDefaultData(Data);
  };
  // The lists before and after the Add, from a run that is not killed; its
  // renames: the record's own, one a list, the record's removal.
  fresh();
  const auto before = lists();
  std::vector<std::vector<std::string>> after;
  {
    TNextStart s(Dialog, Data);
    std::vector<std::string> said;
    ASSERT_TRUE(started(s, said));
    int renames = 0;
    SetBeforeRename([&] { ++renames; });
    add(s.Wood);
    SetBeforeRename({});
    ASSERT_EQ(said, std::vector<std::string>{"Added \"Walnut-7/8\" to the material list."});
    ASSERT_EQ(renames, 6);
    after = lists();
    ASSERT_NE(after, before);
  }
  struct Case {
    int kill;             // killed before this rename
    const char* blocked;  // the list a folder stands at
  };
  for (const Case c : {Case{1, "WoodM.inf"}, Case{2, "WoodO.inf"}, Case{4, "Frac.inf"}}) {
    SCOPED_TRACE(std::string("killed before rename ") + std::to_string(c.kill) + ", a folder at " + c.blocked);
    fresh();
    {
      TNextStart adding(Dialog, Data);
      std::vector<std::string> said;
      ASSERT_TRUE(started(adding, said));
      ASSERT_TRUE(test::KilledBeforeRename(c.kill, [&] { add(adding.Wood); }));
    }
    ASSERT_TRUE(fs::exists(Data / "MaterialLists.replacing"));
    fs::remove(Data / c.blocked);
    fs::create_directory(Data / c.blocked);
    {
      TNextStart first(Dialog, Data);
      std::vector<std::string> said;
      ASSERT_TRUE(started(first, said));
      const std::string cannot = std::string("Cannot write the file \"") + c.blocked +
                                 "\". A folder stands at its name. The last change of the material lists could not be "
                                 "finished.";
      EXPECT_NE(std::find(said.begin(), said.end(), cannot), said.end()) << ::testing::PrintToString(said);
      // The record stays, and the new list it could not put in place.
      const auto record = ReadTextList(Data / "MaterialLists.replacing");
      ASSERT_TRUE(record);
      const auto named = std::find(record->begin(), record->end(), c.blocked);
      ASSERT_NE(named, record->end());
      EXPECT_TRUE(fs::is_regular_file(Data / *(named - 1))) << *(named - 1);
      const auto waiting = leftovers();
      // A change of the other group meanwhile waits too.
      said.clear();
      const auto special = ReadTextList(Data / "Selected.inf");
      first.Wood.DeleteSelectClick();
      EXPECT_EQ(said, std::vector<std::string>{"The last change of the material lists could not be finished; it will be "
                                               "at the next start. The special list was not changed."});
      EXPECT_EQ(ReadTextList(Data / "Selected.inf"), special);
      EXPECT_EQ(leftovers(), waiting);
    }
    fs::remove(Data / c.blocked);
    TNextStart next(Dialog, Data);
    std::vector<std::string> said;
    ASSERT_TRUE(started(next, said));
    EXPECT_EQ(said, std::vector<std::string>{});
    EXPECT_EQ(lists(), after);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
  }
}

// A material Add killed once its commit record was in place, before any of
// its four lists was, and a folder put at WoodO.inf meanwhile. The start puts
// WoodM.inf and WoodP.inf in place before the folder stops it, and says so.
// The session still works on one whole group, the changed one, read from the
// change's own files: no lines are filled in, nothing is reported unreadable,
// and every list write is refused until a start finishes the change. Once
// the folder is gone the next start does.
TEST_F(SessionTest, AStartThatCannotFinishTheMaterialListsWorksOnTheWholeChangedGroup) {
  const test::TUnfinishedMaterialAdd unfinished(Data);
  ASSERT_FALSE(HasFailure());
  const std::vector<std::string>& group = unfinished.Group;
  const std::vector<std::vector<std::string>>& changed = unfinished.Changed;
  ASSERT_EQ(changed[0].size(), changed[3].size());

  auto listen = [](TWoodForm& wood, std::vector<std::string>& said) {
    wood.Services.ShowError = [&said](const std::string& t) { said.push_back("error: " + t); };
    wood.Services.ShowInformation = [&said](const std::string& t) { said.push_back("information: " + t); };
  };
  auto inUse = [](const TWoodForm& wood) {
    return std::vector<std::vector<std::string>>{wood.WoodMaterial, wood.WoodPrice, wood.WoodOnly, wood.FracDat};
  };
  // Each list's length and last line, so that a failure reads short.
  auto summary = [&](const std::vector<std::vector<std::string>>& lists) {
    std::vector<std::string> v;
    for (std::size_t i = 0; i < lists.size(); ++i)
      v.push_back(group[i] + ": " + std::to_string(lists[i].size()) + " lines, the last \"" +
                  (lists[i].empty() ? std::string() : lists[i].back()) + "\"");
    return v;
  };
  auto files = [&] {
    std::map<std::string, std::string> bytes;
    for (const auto& e : fs::directory_iterator(Data))
      if (e.is_regular_file()) bytes[e.path().filename().native()] = ReadWholeFile(e.path()).value_or("?");
    return bytes;
  };

  std::vector<std::string> said;
  listen(Wood, said);
  ASSERT_TRUE(Start());
  EXPECT_EQ(said, std::vector<std::string>{"error: Cannot write the file \"WoodO.inf\". A folder stands at its name. "
                                           "The last change of the "
                                           "material lists could not be finished."});
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
  EXPECT_EQ(summary(inUse(Wood)), summary(changed));
  EXPECT_TRUE(inUse(Wood) == changed);
  Wood.Controls.SubStringDown = true;
  Wood.RefillSelectionEditor();
  EXPECT_EQ(Wood.Controls.SelectionEditor.back().Text, "Walnut-7/8");

  // Every list write waits for the start that finishes the change.
  Wood.Services.AskLength = [](const std::string&, double) { return std::optional<double>(40.0); };
  struct Write {
    const char* what;
    std::function<void()> run;
    const char* unchanged;
  };
  const Write writes[] = {
      {"an Add", [&] { Wood.Controls.WoodKind = "Cherry"; Wood.CurrentThickness = 1.0; Wood.AddMaterialClick(); },
       " The material lists were not changed."},
      {"a price", [&] {
         Wood.Controls.SelectionEditorIndex = 0;
         Wood.OpenPriceEdit();
         Wood.Controls.EnterPrice = "12.5";
         Wood.EnterPriceKeyDown(13);
       },
       " The price was not changed."},
      {"a delete of the special list", [&] { Wood.DeleteSelectClick(); }, " The special list was not changed."},
      {"a special sheet width", [&] { Wood.SelectedWidthClick(); }, " The sheet size was not changed."},
  };
  const auto waiting = files();
  for (const Write& w : writes) {
    SCOPED_TRACE(w.what);
    said.clear();
    w.run();
    EXPECT_EQ(said, std::vector<std::string>{std::string("error: The last change of the material lists could not be "
                                                         "finished; it will be at the next start.") + w.unchanged});
    EXPECT_EQ(files(), waiting);
    EXPECT_TRUE(inUse(Wood) == changed);
    EXPECT_FALSE(Wood.Controls.PriceEditOpen);  // a refused price closes its edit
  }

  fs::remove(Data / "WoodO.inf");
  TNextStart next(Dialog, Data);
  said.clear();
  listen(next.Wood, said);
  ASSERT_TRUE(next.Session.FormShow());
  EXPECT_EQ(said, std::vector<std::string>{});
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
  EXPECT_EQ(summary(inUse(next.Wood)), summary(changed));
  EXPECT_TRUE(inUse(next.Wood) == changed);
  for (std::size_t i = 0; i < group.size(); ++i) EXPECT_EQ(ReadTextList(Data / group[i]), changed[i]) << group[i];
  EXPECT_FALSE(fs::exists(Data / "MaterialLists.replacing"));
  for (const auto& e : fs::directory_iterator(Data)) EXPECT_FALSE(IsTemporaryName(e.path().filename().native())) << e.path();
}

// Started as root in a user's data folder, the program leaves every file it
// replaces the user's: the user's next start may still write them.
TEST_F(SessionTest, AStartAsRootLeavesTheUsersFilesTheirs) {
  if (!test::RunningAsRoot()) GTEST_SKIP() << "only root may start in another user's data folder";
  ASSERT_TRUE(Start());
  Session.FormClose();
  test::GiveToUnprivileged(Data);
  TNextStart again(Dialog, Data);
  ASSERT_TRUE(again.Session.FormShow());
  again.Session.FormClose();
  std::vector<std::string> taken;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(Data, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) == 0 && st.st_uid != test::kUnprivilegedId)
      taken.push_back(fs::relative(it->path(), Data).string());
  }
  EXPECT_EQ(taken, std::vector<std::string>{});
}

}  // namespace
}  // namespace trevona
