/*
 * Exercises the wood-material form against a throwaway data folder of line-based list files. Each
 * test writes the fixture lists, loads them through LoadMaterialLists, drives the form's click,
 * change and timer handlers, and then checks the in-memory lists, the shown controls, the files on
 * disk and the messages raised. The fixture wires every outside service the form calls to
 * recorders on itself: length formatting, the length prompt, the information and error boxes, and
 * the model, texture, sheet and room refreshes. Prompts are therefore answered from a queue, and
 * each effect is counted. Many tests build a fresh form on the same folder to stand for a new
 * start, copying the fixture's services so its messages land in the same recorders. The order
 * every test relies on is: SetUp writes the files and links the cabinet, a load fills the lists,
 * and only then do Choose, ChooseCategory and the handlers act.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <numeric>
#include <random>

#include "cabinet/Fraction.h"
#include "cabinet/WoodForm.h"
#include "platform/NumberText.h"
#include "support/KilledRun.h"

namespace trevona {
namespace {

// Lengths as inch fractions in steps of 1/16, as the fraction formatter shows them.
std::string Fraction16(double v) {
  // Rounds to the nearest sixteenth first, so 0.7 becomes 11.2 and then 11 sixteenths, and 1.25
  // becomes exactly 20.
  long sixteenths = std::lround(v * 16);
  // Splits the sixteenths into whole inches and a remainder; 20 gives 1 and 4.
  long whole = sixteenths / 16, rest = sixteenths % 16;
  // A whole number of inches has no fraction part, so 1.0 reads "1".
  if (rest == 0) return std::to_string(whole);
  long den = 16;
  while (rest % 2 == 0) rest /= 2, den /= 2;
  std::string frac = std::to_string(rest) + "/" + std::to_string(den);
  // Below one inch only the fraction is shown, so 0.625 (10 sixteenths) reads "5/8", and 1.25
  // reads "1 1/4".
  return whole ? std::to_string(whole) + " " + frac : frac;
}

// Fixture owning one form, the cabinet record it edits, and recorders for everything the form asks
// of or tells the outside.
class WoodFormTest : public ::testing::Test {
 protected:
  // Builds a fresh data folder and links the form to it and to the cabinet before any test body
  // runs.
  void SetUp() override {
    std::random_device rd;
    // Two random_device draws in the folder name keep parallel or repeated runs from sharing a
    // folder.
    dir = fs::temp_directory_path() / ("trevona-wood-" + std::to_string(rd()) + std::to_string(rd()));
    // The files must exist before the data folder is set, because tests load right after SetUp.
    WriteFixture();
    form.SetDataFolder(dir);
    form.SetCabinet(cabinet);
    auto& s = form.Services;
    s.FormatLength = Fraction16;
    // Each prompt is logged as "title@start value". It answers with the next queued length, or
    // with nullopt once the queue is empty, which the form receives as a cancelled prompt.
    s.AskLength = [this](const std::string& title, double start) -> std::optional<double> {
      asked.push_back(title + "@" + FormatNumber(start));
      if (answers.empty()) return std::nullopt;
      auto v = answers.front();
      answers.pop_front();
      return v;
    };
    s.ShowInformation = [this](const std::string& t) { messages.push_back(t); };
    s.ShowError = [this](const std::string& t) { errors.push_back(t); };
    s.RebuildCabinetModel = [this] { ++rebuilds; };
    s.ApplyWoodTextures = [this] { ++textures; };
    s.BuildSheetSelect = [this] { ++sheetSelects; };
    // Records the default sheet as (first argument, second argument); the sheet test expects (96,
    // 60) after a width of 60, so length comes first.
    s.SetDefaultSheet = [this](double l, double w) { defaultSheet = {l, w}; };
    s.ArmRoomRefresh = [this] { ++roomRefreshes; };
    // With this set the selection editor lists every material; the test that clears it sees only
    // the chosen grain's materials.
    form.Controls.SubStringDown = true;
  }
  // Removes the folder and everything the test left in it.
  void TearDown() override { fs::remove_all(dir); }

  // Resets the data folder to a known state; tests that loop over cases call it again so that no
  // case sees files from the one before.
  void WriteFixture() {
    // Clearing first drops files an earlier case added or turned into folders, including anything
    // planted at the commit record's name.
    fs::remove_all(dir);
    fs::create_directories(dir / "Wood");
    // The standard materials; the delete test relies on "Maple-3/4" being listed here and "Oak-1"
    // not.
    Write("WoodDefault.inf", {"Oak-3/4", "Maple-3/4", "Birch Ply-3/4"});
    // The names of the eight-entry material group. The lower-case "oak-5/8", "Red Oak-3/4" and
    // "OakRidge Ply-1/2" let the grain-filter test tell which names count as Oak's.
    Write("WoodM.inf", {"Oak-3/4", "Oak-1", "Maple-3/4", "Birch Ply-3/4", "Glass-1/4", "oak-5/8",
                        "Red Oak-3/4", "OakRidge Ply-1/2"});
    // Line i holds the price of material i in WoodM.inf, so "Oak-1" costs 4.25.
    Write("WoodP.inf", {"3.5", "4.25", "4", "55", "20", "3", "5", "30"});
    // Line i holds the kind of material i, the name part before the dash.
    Write("WoodO.inf", {"Oak", "Oak", "Maple", "Birch Ply", "Glass", "oak", "Red Oak", "OakRidge Ply"});
    // Line i holds the thickness of material i as a decimal; Fraction16 of each gives the suffix
    // in WoodM.inf, as ExpectGroupAParallel checks.
    Write("Frac.inf", {"0.75", "1", "0.75", "0.75", "0.25", "0.625", "0.75", "0.5"});
    // The special sheet list starts with one entry. SelectedReal.inf, Width.inf and Length.inf
    // hold that entry's decimal name and sheet size on the same line.
    Write("Selected.inf", {"Birch Ply-3/4"});
    Write("SelectedReal.inf", {"Birch Ply-0.75"});
    Write("Width.inf", {"48"});
    Write("Length.inf", {"96"});
    Write("Grains.inf", {"Oak", "Maple", "Cherry"});
    Write("ApplianceColor.inf", {"White", "Black"});
    Write("WindowColor.inf", {"White"});
  }

  // ASSERT inside a void helper returns only from the helper, so a failed write is reported but
  // the calling test continues.
  void Write(const char* name, const std::vector<std::string>& lines) { ASSERT_TRUE(WriteTextList(dir / name, lines)); }
  // A missing file, or one replaced by a folder, reads as an empty list, so a blocked file
  // compares as zero lines.
  std::vector<std::string> Read(const char* name) { return ReadTextList(dir / name).value_or(std::vector<std::string>{}); }
  // Clears messages after the load so that start-up notices do not count toward what a test's own
  // actions said.
  void Load() {
    ASSERT_TRUE(form.LoadMaterialLists());
    messages.clear();
  }
  // Picks a material the way a person would: it finds the shown item by exact text, sets the index
  // and fires the change handler.
  void Choose(const std::string& material) {
    auto& items = form.Controls.SelectionEditor;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].Text == material) {
        form.Controls.SelectionEditorIndex = static_cast<int>(i);
        form.ListBox1Change();
        return;
      }
    // Fails the test when the text is not shown, rather than leaving the old selection in place.
    FAIL() << material << " is not in the selection editor";
  }
  // Selects a cabinet part category by its shown name and fires the change handler, as Choose does
  // for materials.
  void ChooseCategory(std::string_view name) {
    auto& items = form.Controls.CabinetPartsSort;
    auto it = std::find(items.begin(), items.end(), name);
    ASSERT_NE(it, items.end());
    form.Controls.CabinetPartsSortIndex = static_cast<int>(it - items.begin());
    form.CabinetPartsSortChange();
  }
  // The four material files describe the same entries line by line.
  void ExpectGroupAParallel() {
    // Reads all four files of the material group to check they still describe the same entries
    // line for line.
    auto m = Read("WoodM.inf"), p = Read("WoodP.inf"), o = Read("WoodO.inf"), f = Read("Frac.inf");
    ASSERT_EQ(p.size(), m.size());
    ASSERT_EQ(o.size(), m.size());
    ASSERT_EQ(f.size(), m.size());
    for (std::size_t i = 0; i < m.size(); ++i) {
      EXPECT_EQ(m[i], o[i] + "-" + Fraction16(ParseNumber(f[i]).value())) << "line " << i;
      EXPECT_TRUE(ParseNumber(p[i])) << "line " << i;
    }
    // The in-memory lists must match the files exactly, so a change leaves memory and disk in
    // step.
    EXPECT_EQ(m, form.WoodMaterial);
    EXPECT_EQ(p, form.WoodPrice);
    EXPECT_EQ(o, form.WoodOnly);
    EXPECT_EQ(f, form.FracDat);
  }
  // Replaces a list file by a folder, so that the next write of it fails.
  void BlockWrite(const char* name) {
    fs::remove(dir / name);
    fs::create_directory(dir / name);
  }

  // The temporary data folder, unique to each test.
  fs::path dir;
  // The cabinet record linked through SetCabinet; tests set its fields directly and read back what
  // the form wrote.
  TCabinetRecord cabinet{};
  TWoodForm form;
  // Queued answers to the length prompt, taken front first.
  std::deque<double> answers;
  // Prompt titles with their start values, information boxes and error boxes, in the order they
  // were raised.
  std::vector<std::string> asked, messages, errors;
  // How many times each refresh service was called.
  int rebuilds = 0, textures = 0, sheetSelects = 0, roomRefreshes = 0;
  std::pair<double, double> defaultSheet{0, 0};
};

// Without WoodDefault.inf the load reports failure and fills neither the material lists nor the
// grain controls.
TEST_F(WoodFormTest, MissingWoodDefaultEndsStartUpWithNothingLoaded) {
  fs::remove(dir / "WoodDefault.inf");
  EXPECT_FALSE(form.LoadMaterialLists());
  EXPECT_TRUE(form.WoodMaterial.empty());
  EXPECT_TRUE(form.Controls.SelectionEditor.empty());
  EXPECT_TRUE(form.Controls.WoodTexture.empty());
}

// A WoodDefault.inf of random bytes is said to be damaged at start-up, by
// the line it breaks on, in words a person can read; one cut short in the
// middle of a name, or to nothing, is said too. Its lines that are names
// stay standard materials, the start goes on, and the file stays as it is.
TEST_F(WoodFormTest, ADamagedWoodDefaultIsSaidAtStartUp) {
  // One WoodDefault.inf content per case, with the standard list and the single error expected
  // from it.
  struct Case {
    std::vector<std::string> lines;
    std::string cut;  // after the last line end: a line the file ends in the middle of
    std::vector<std::string> standard;
    std::string error;  // empty: nothing said
  } cases[] = {
      {{"Oak-3/4", "Maple-3/4"}, "", {"Oak-3/4", "Maple-3/4"}, ""},
      // A last line without its line end that names a material is whole.
      {{"Oak-3/4"}, "Maple-3/4", {"Oak-3/4", "Maple-3/4"}, ""},
      {{"Oak-3/4", std::string("\x9c\x01k\x00\xf3\xc2\x85", 7), "Maple-3/4"},
       "",
       {"Oak-3/4", "Maple-3/4"},
       "The file \"WoodDefault.inf\" is damaged: line 2, \"??k????\", holds no material name. It is not used; "
       "the standard materials its other lines name stay standard."},
      {{std::string("\x07\x08") + std::string(50, 'z'), "Oak-3/4", "\x1b[2J", "\x7f"},
       "",
       {"Oak-3/4"},
       "The file \"WoodDefault.inf\" is damaged: 3 of its lines hold no material name, the first line 1, "
       "\"??" + std::string(38, 'z') + "...\". They are not used; the standard materials its other lines "
       "name stay standard."},
      {{"Oak-3/4", "Maple-3/4"},
       "Birch P",
       {"Oak-3/4", "Maple-3/4"},
       "The file \"WoodDefault.inf\" ends in the middle of a line: its last line, \"Birch P\", names no material "
       "of the material list. The file seems cut short, and the standard materials it named after that line are "
       "not known; that line is not used, and the materials its other lines name stay standard. The file is left "
       "as it is."},
      {{}, "", {},
       "The file \"WoodDefault.inf\" is empty: it names no standard material, so any material may be deleted "
       "from the material list. The file is left as it is."},
  };
  // Each case writes CRLF line ends after every line and then the cut text with no line end, so a
  // non-empty cut is a last line the file ends in the middle of.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::string bytes;
    for (const std::string& line : c.lines) bytes += line + "\r\n";
    bytes += c.cut;
    // Writes the exact bytes in one step so the file never holds a mix of two cases.
    ASSERT_TRUE(WriteFileAtomic(dir / "WoodDefault.inf", bytes));
    errors.clear();
    // A new form for each case keeps the previous case's lists out; copying Services sends its
    // messages to this fixture's recorders.
    TWoodForm fresh;
    fresh.SetDataFolder(dir);
    fresh.Services = form.Services;
    ASSERT_TRUE(fresh.LoadMaterialLists());
    EXPECT_EQ(fresh.DefaultWood, c.standard);
    if (!c.error.empty()) {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0], c.error);
    } else {
      EXPECT_TRUE(errors.empty());
    }
    // The file must be byte-for-byte as written, so start-up never rewrites or trims a damaged
    // standard list.
    EXPECT_EQ(ReadWholeFile(dir / "WoodDefault.inf"), bytes);
  }
}

TEST_F(WoodFormTest, StartUpFillsTheListsAndShowsTheFirstMaterial) {
  // The page is set before the load, and the load does not fill the Set-tab labels; only a later
  // pick does.
  form.Controls.MillingPartsSetPage = 2;
  ASSERT_TRUE(form.LoadMaterialLists());
  const auto& items = form.Controls.SelectionEditor;
  // One shown item for each of the eight lines of WoodM.inf, in file order.
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items[0], (TComboItem{"Oak-3/4", MaterialImage::Other}));
  EXPECT_EQ(items[3], (TComboItem{"Birch Ply-3/4", MaterialImage::SheetGoods}));
  EXPECT_EQ(items[4], (TComboItem{"Glass-1/4", MaterialImage::Glass}));
  EXPECT_EQ(form.Controls.SelectionEditorIndex, 0);
  EXPECT_EQ(form.Controls.PriceType, "3.5");
  EXPECT_EQ(form.Controls.WoodKind, "Oak");
  EXPECT_EQ(form.Controls.Thickness, "Thick: 3/4");
  EXPECT_EQ(form.Controls.CabinetPartWood, "");  // the Set-tab labels wait for a choice
  EXPECT_EQ(form.Controls.WoodTexture, (std::vector<std::string>{"Oak", "Maple", "Cherry"}));
  EXPECT_EQ(form.Controls.ApplianceColor.size(), 2u);
  // The default sheet panels show Width.inf and Length.inf.
  EXPECT_EQ(form.Controls.WidthPanel, "Width: 48");
  EXPECT_EQ(form.Controls.LengthPanel, "Length: 96");
  // The special list shows its one entry, with the sheet image of sheet goods.
  EXPECT_EQ(form.Controls.SelectedSort, (std::vector<TComboItem>{{"Birch Ply-3/4", MaterialImage::SheetGoods}}));
  EXPECT_EQ(form.Controls.SelectedWidth, "Width: 48");
  EXPECT_EQ(form.Controls.CabinetPartsSort.front(), "Cabinet Back");
  EXPECT_EQ(form.Controls.CabinetPartsSort.back(), "Partitions/Dividers");
  EXPECT_TRUE(messages.empty());

  Choose("Maple-3/4");  // a choice on the Set page also fills its labels
  EXPECT_EQ(form.Controls.CabinetPartWood, "Maple");
  EXPECT_EQ(form.Controls.CabinetPartThick, "Thick: 3/4");
}

// Files shorter or longer than the names file are fitted in memory to its length and reported
// once, while the files stay unchanged.
TEST_F(WoodFormTest, ListFilesOfUnequalLengthAreFittedToTheirNames) {
  // One price for eight names, ten thicknesses for eight names, and no length for one sheet.
  Write("WoodP.inf", {"3.5"});
  Write("Frac.inf", {"0.75", "1", "0.75", "0.75", "0.25", "0.625", "0.75", "0.5", "9", "9"});
  Write("Length.inf", {});
  ASSERT_TRUE(form.LoadMaterialLists());
  // Both lists are fitted to the eight names: missing prices are added and thicknesses past the
  // names are dropped in memory.
  EXPECT_EQ(form.WoodPrice.size(), 8u);
  EXPECT_EQ(form.FracDat.size(), 8u);
  // A filled-in price is "0".
  EXPECT_EQ(form.WoodPrice[7], "0");
  // The missing sheet length is filled with 96, the default sheet length.
  EXPECT_EQ(form.LengthList, (std::vector<std::string>{"96"}));
  // Each file is named, with its lines and the names they should match.
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "The material list files in the data folder do not have the same number of lines: "
                          "\"WoodP.inf\" has 1 line for the 8 materials of \"WoodM.inf\"; \"Frac.inf\" has 10 "
                          "lines for the 8 materials of \"WoodM.inf\"; \"Length.inf\" has 0 lines for the 1 sheet of "
                          "\"Selected.inf\". Missing lines were filled in and lines past the names are not used; "
                          "they stay in their files."}));
  // The streamed message is built only when the expectation fails, and then errors is not empty,
  // so front() has an element.
  EXPECT_TRUE(errors.empty()) << errors.front();
  // Fitting happens only in memory; WoodP.inf still has its single line.
  EXPECT_EQ(Read("WoodP.inf").size(), 1u);  // the files stay until the next change
}

// A number of a material list that is none (random bytes, "nan", a sheet of
// 0 or of no length the program takes) is said at start-up by its file,
// its line, its value and its material, with what the program does about
// it: the lists and the files keep the line as it stands, and a sheet size
// that is none gives the default sheet, never a sheet of 0.
TEST_F(WoodFormTest, DamagedNumbersOfTheMaterialListsAreSaidByFileLineAndValue) {
  // The file to damage, its lines, the single error expected and the size the first special entry
  // then shows.
  struct Case {
    const char* file;
    std::vector<std::string> lines;
    std::string error;  // empty: nothing said
    const char* width;  // what the "Size" tab shows of the first special entry
    const char* length;
  } cases[] = {
      {"Length.inf", {"120", "96", "120"}, "", "Width: 60", "Length: 120"},
      {"Length.inf", {"nan", "96", "120"},
       "The file \"Length.inf\" is damaged: line 1, \"nan\", holds no sheet length for \"Birch Ply-3/4\". Its sheet "
       "is taken as the default sheet, 48 x 96, until its length is changed on the \"Size\" tab. The file is left as "
       "it is.",
       "Width: 48", "Length: 96"},
      {"Width.inf", {"60", "-5", "60"},
       "The file \"Width.inf\" is damaged: line 2, \"-5\", holds no sheet width for \"OakRidge Ply-1/2\". Its sheet "
       "is taken as the default sheet, 48 x 96, until its width is changed on the \"Size\" tab. The file is left as it "
       "is.",
       "Width: 60", "Length: 120"},
      {"Length.inf", {"0", "96", "1e999"},
       "The file \"Length.inf\" is damaged: 2 of its lines hold no sheet length, the first line 1, \"0\", for \"Birch "
       "Ply-3/4\". Their sheets are taken as the default sheet, 48 x 96, until their lengths are changed on the "
       "\"Size\" tab. The file is left as it is.",
       "Width: 48", "Length: 96"},
      {"WoodP.inf", {"nan", "4.25", "4", "55", "20", "3", "5", "30"},
       "The file \"WoodP.inf\" is damaged: line 1, \"nan\", holds no price for \"Oak-3/4\". It has no price until its "
       "price is changed on the \"Material\" tab. The file is left as it is.",
       "Width: 60", "Length: 120"},
      {"WoodP.inf", {"3.5", "4.25", "4", "\xee\x80\x80\x01", "20", "-3", "5", "30"},
       "The file \"WoodP.inf\" is damaged: 2 of its lines hold no price, the first line 4, \"????\", for \"Birch "
       "Ply-3/4\". Those materials have no price until their prices are changed on the \"Material\" tab. The file is "
       "left as it is.",
       "Width: 60", "Length: 120"},
      {"Frac.inf", {"0.75", "1", "0.75", "0.75", "0.25", "0.625", "0.75", "1/2"},
       "The file \"Frac.inf\" is damaged: line 8, \"1/2\", holds no thickness for \"OakRidge Ply-1/2\". It cannot be "
       "set on the cabinet's parts until it is added again with its thickness on the \"Material\" tab. The file is "
       "left as it is.",
       "Width: 60", "Length: 120"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.error);
    // Each case starts from the fixture so that only one file is damaged at a time.
    WriteFixture();
    // Three special entries, so that damage on a later line can be told apart from damage on the
    // first.
    Write("Selected.inf", {"Birch Ply-3/4", "OakRidge Ply-1/2", "Red Oak-3/4"});
    Write("SelectedReal.inf", {"Birch Ply-0.75", "OakRidge Ply-0.5", "Red Oak-0.75"});
    Write("Width.inf", {"60", "60", "60"});
    // In the undamaged state the first entry shows 60 x 120.
    Write("Length.inf", {"120", "96", "120"});
    // Overwrites just one file of the case with its damaged lines.
    Write(c.file, c.lines);
    // Kept to prove the load leaves the file byte-for-byte as it found it.
    const std::string before = ReadWholeFile(dir / c.file).value_or("");
    errors.clear();
    messages.clear();
    TWoodForm fresh;
    fresh.SetDataFolder(dir);
    fresh.Services = form.Services;
    ASSERT_TRUE(fresh.LoadMaterialLists());
    if (c.error.empty()) {
      EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
      EXPECT_EQ(errors, std::vector<std::string>{c.error});
    }
    EXPECT_EQ(fresh.Controls.SelectedWidth, c.width);
    EXPECT_EQ(fresh.Controls.SelectedLength, c.length);
    // Nothing is mended behind the person's back: the line stays in memory
    // and in its file.
    const std::vector<std::string>& kept = std::string_view(c.file) == "Length.inf"  ? fresh.LengthList
                                           : std::string_view(c.file) == "Width.inf" ? fresh.WidthList
                                           : std::string_view(c.file) == "WoodP.inf" ? fresh.WoodPrice
                                                                                     : fresh.FracDat;
    // The raw lines, including "nan" or "-5", stay in memory as read; only the use of the value is
    // replaced.
    EXPECT_EQ(kept, c.lines);
    EXPECT_EQ(ReadWholeFile(dir / c.file).value_or(""), before);
  }
}

// Grains.inf, which the program never writes, cut short in the middle of its
// last line, or holding lines of no grain, is said at start-up, and what is
// no grain is not offered in the grain lists; a last line without its line
// end that names a wood of the "Wood" folder (its build file or its
// picture) is whole. The file stays as it is.
TEST_F(WoodFormTest, ADamagedGrainsListIsSaidAtStartUp) {
  struct Case {
    std::vector<std::string> lines;
    std::string cut;  // after the last line end
    std::vector<std::string> offered;
    std::string error;  // empty: nothing said
  } cases[] = {
      {{"Oak", "Maple", "Cherry"}, "", {"Oak", "Maple", "Cherry"}, ""},
      {{"Oak", "Maple"}, "Cherry", {"Oak", "Maple", "Cherry"}, ""},
      {{"Oak", "Cherry"}, "Maple", {"Oak", "Cherry", "Maple"}, ""},
      {{"Oak", "Maple"},
       "Che",
       {"Oak", "Maple"},
       "The file \"Grains.inf\" ends in the middle of a line: its last line, \"Che\", names no wood of the \"Wood\" "
       "folder. The file seems cut short, and the grains it named after that line are not known; that line is not used, "
       "and the grains its other lines name are offered. The file is left as it is."},
      {{"Oak"},
       "Ch\xef\xbf\xbe",
       {"Oak"},
       "The file \"Grains.inf\" ends in the middle of a line: its last line, \"Ch???\", names no wood of the \"Wood\" "
       "folder. The file seems cut short, and the grains it named after that line are not known; that line is not used, "
       "and the grains its other lines name are offered. The file is left as it is."},
      {{"Oak", std::string("\x01\x02" "Ash\x00", 6), "Maple"},
       "",
       {"Oak", "Maple"},
       "The file \"Grains.inf\" is damaged: line 2, \"??Ash?\", holds no grain name. It is not used; the grains its "
       "other lines name are offered."},
      {{},
       "",
       {},
       "The file \"Grains.inf\" is empty: it names no grain, so no wood can be chosen for a cabinet. The file is left "
       "as it is."},
  };
  // A build file for Cherry and a picture for Maple make both names woods of the "Wood" folder. An
  // unterminated last line naming either of them counts as whole.
  ASSERT_TRUE(WriteFileAtomic(dir / "Wood" / "Cherry.kbl", std::string(1688, '\0')));
  ASSERT_TRUE(WriteFileAtomic(dir / "Wood" / "Maple.jpg", "picture"));
  // Each case rewrites Grains.inf with CRLF lines and an optional unterminated tail, then loads it
  // into a fresh form.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::string bytes;
    for (const std::string& line : c.lines) bytes += line + "\r\n";
    bytes += c.cut;
    ASSERT_TRUE(WriteFileAtomic(dir / "Grains.inf", bytes));
    errors.clear();
    TWoodForm fresh;
    fresh.SetDataFolder(dir);
    fresh.Services = form.Services;
    ASSERT_TRUE(fresh.LoadMaterialLists());
    // The same grain list fills all three grain controls, so each must offer exactly the accepted
    // names.
    EXPECT_EQ(fresh.Controls.WoodTexture, c.offered);
    EXPECT_EQ(fresh.Controls.FurnishWood, c.offered);
    EXPECT_EQ(fresh.Controls.DoorWay, c.offered);
    if (c.error.empty()) {
      EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
      EXPECT_EQ(errors, std::vector<std::string>{c.error});
    }
    // Grains.inf is never written back, even when lines were dropped from the offered lists.
    EXPECT_EQ(ReadWholeFile(dir / "Grains.inf"), bytes);
  }
}

// Only two names are listed while the other group files keep eight lines. Edits must write the
// used lines and then keep the unused ones after them.
TEST_F(WoodFormTest, LinesPastAShortNamesListStayInTheirFiles) {
  Write("WoodM.inf", {"Oak-3/4", "Oak-1"});
  Write("Selected.inf", {});
  Write("Width.inf", {"48", "60"});
  ASSERT_TRUE(form.LoadMaterialLists());
  // Prices are fitted to the two names in memory.
  EXPECT_EQ(form.WoodPrice, (std::vector<std::string>{"3.5", "4.25"}));
  // The length mismatch is said once at start-up.
  ASSERT_EQ(messages.size(), 1u);

  // Edits write the used lines and then what lay past them, untouched.
  Choose("Oak-1");
  // Opens the price edit for "Oak-1"; key code 13 then commits it, as the later test's key 65 does
  // not.
  form.OpenPriceEdit();
  form.Controls.EnterPrice = "9";
  form.EnterPriceKeyDown(13);
  EXPECT_EQ(Read("WoodP.inf"), (std::vector<std::string>{"3.5", "9", "4", "55", "20", "3", "5", "30"}));
  Choose("Oak-3/4");
  answers.push_back(1.25);
  form.ThicknessClick();
  form.AddMaterialClick();
  // The new name goes after the two used lines. WoodM.inf had no lines past them, so it has three.
  EXPECT_EQ(Read("WoodM.inf"), (std::vector<std::string>{"Oak-3/4", "Oak-1", "Oak-1 1/4"}));
  // Frac.inf gets 1.25 as its third line, followed by the six lines that lay past the two used
  // ones: 2 + 1 + 6 = 9.
  EXPECT_EQ(Read("Frac.inf"), (std::vector<std::string>{"0.75", "1", "1.25", "0.75", "0.75", "0.25", "0.625",
                                                       "0.75", "0.5"}));
  // Memory holds only the used lines, three after the add.
  EXPECT_EQ(form.FracDat.size(), 3u);
  // The special list is empty: its width line stays too.
  Choose("Oak-1");
  form.AddSelectClick();
  // The added entry's default width 48 goes first, followed by the untouched old "48" and "60".
  EXPECT_EQ(Read("Width.inf"), (std::vector<std::string>{"48", "48", "60"}));
}

// Lists replaced by folders are reported by name, one error each, in the order they are loaded,
// and the start goes on.
TEST_F(WoodFormTest, ListsThatAreFoldersAreReportedNotRead) {
  BlockWrite("WoodM.inf");
  BlockWrite("Grains.inf");
  ASSERT_TRUE(form.LoadMaterialLists());
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("\"WoodM.inf\""), std::string::npos);
  EXPECT_NE(errors[1].find("\"Grains.inf\""), std::string::npos);
  // The material names could not be read, so no materials are loaded.
  EXPECT_TRUE(form.WoodMaterial.empty());

  // WoodDefault.inf that is no file ends the start like a missing one.
  BlockWrite("WoodDefault.inf");
  TWoodForm fresh;
  fresh.SetDataFolder(dir);
  // A WoodDefault.inf that is a folder ends the start like a missing one, with a false result.
  EXPECT_FALSE(fresh.LoadMaterialLists());
}

// A grain name of 300 characters cannot be a file name; picking it must fall back to defaults
// instead of stopping the program.
TEST_F(WoodFormTest, AWoodNameTooLongForAFileNameGivesTheDefaults) {
  const std::string longName(300, 'W');
  Write("Grains.inf", {"Oak", longName});
  Load();
  // Index 1 is the long name in Grains.inf.
  form.Controls.WoodTextureIndex = 1;
  form.WoodTextureChange();
  // The change only arms the grain timer; firing it here applies the new wood.
  form.ChangeGrainClockTimer();  // threw "File name too long"
  EXPECT_EQ(form.CurrentWood, longName);
  // With no readable build file the record has its defaults, choice 0.
  EXPECT_EQ(form.Build().DoorBuildChoice, 0);
  errors.clear();
  // Saving to an impossible file name fails and says so once.
  EXPECT_FALSE(form.SaveWoodBuild());
  EXPECT_EQ(errors.size(), 1u);
}

// Add either appends a new thickness or moves an existing name to the end, carrying the chosen
// material's price and keeping all four files parallel.
TEST_F(WoodFormTest, AddingAMaterialAppendsOrMovesItToTheEnd) {
  struct Case {
    const char* choose;
    double thickness;
    std::size_t lines;
    const char* last;
    const char* lastPrice;
  };
  // Adding 0.75 to "Oak-3/4" finds the same entry and keeps 8 lines. New thicknesses make a 9th
  // line priced like the chosen material; for example "Oak-1 1/2" takes Oak-1's 4.25.
  const Case cases[] = {
      {"Oak-3/4", 0.75, 8, "Oak-3/4", "3.5"},          // existing: moved to the end
      {"Oak-1", 1.5, 9, "Oak-1 1/2", "4.25"},           // new size of an existing kind
      {"Birch Ply-3/4", 0.5, 9, "Birch Ply-1/2", "55"},  // sheet goods
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    WriteFixture();
    Load();
    Choose(c.choose);
    // Queues the thickness the prompt in ThicknessClick will return.
    answers = {c.thickness};
    form.ThicknessClick();
    form.AddMaterialClick();
    EXPECT_EQ(form.WoodMaterial.size(), c.lines);
    EXPECT_EQ(form.WoodMaterial.back(), c.last);
    EXPECT_EQ(form.WoodPrice.back(), c.lastPrice);
    // The added or moved name occurs once, so no duplicate is left behind.
    EXPECT_EQ(std::count(form.WoodMaterial.begin(), form.WoodMaterial.end(), c.last), 1);
    ExpectGroupAParallel();
    EXPECT_EQ(form.Controls.SelectionEditor.size(), c.lines);
  }
}

// One board has one name whatever unit the shop works in: Add finds the
// same kind and thickness in any unit mode, names a new thickness by its
// text in the unit it is added in where that text is the thickness, never
// by a text rounded to another board's, and says what it did.
TEST_F(WoodFormTest, AddNamesABoardByItsExactThicknessInEveryUnitMode) {
  // Formatters for the three unit modes, swapped into the form's FormatLength per case.
  const std::function<std::string(double)> decimals = [](double v) { return DecimalLengthText(v); };
  const std::function<std::string(double)> millimetres = [](double v) { return MillimetreText(v); };
  const std::function<std::string(double)> fractions = Fraction16;
  struct Case {
    const char* unit;
    const std::function<std::string(double)>* format;
    double thickness;
    std::size_t lines;
    const char* last;
    const char* message;
  } cases[] = {
      {"decimals", &decimals, 0.75, 8, "Oak-3/4", "\"Oak-3/4\" is in the material list already; its price is now 3.5."},
      {"millimetres", &millimetres, 0.75, 8, "Oak-3/4",
       "\"Oak-3/4\" is in the material list already; its price is now 3.5."},
      {"decimals", &decimals, 0.875, 9, "Oak-7/8", "Added \"Oak-7/8\" to the material list."},
      {"fractions", &fractions, 0.7, 9, "Oak-0.7", "Added \"Oak-0.7\" to the material list."},
      {"millimetres", &millimetres, 19 * InchPerMillimetre, 9, "Oak-19", "Added \"Oak-19\" to the material list."},
      {"millimetres", &millimetres, 18.3 * InchPerMillimetre, 9, "Oak-0.720471",
       "Added \"Oak-0.720471\" to the material list."},
      {"decimals", &decimals, 0.6, 9, "Oak-0.60", "Added \"Oak-0.60\" to the material list."},
      {"fractions", &fractions, 1.25, 9, "Oak-1 1/4", "Added \"Oak-1 1/4\" to the material list."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " " + FormatNumber(c.thickness));
    WriteFixture();
    // Set before Load so that every text the form builds during the case uses this mode.
    form.Services.FormatLength = *c.format;
    Load();
    Choose("Oak-3/4");
    answers = {c.thickness};
    form.ThicknessClick();
    form.AddMaterialClick();
    // Eight lines means the existing entry was found; nine means a new one was added.
    EXPECT_EQ(Read("WoodM.inf").size(), c.lines);
    EXPECT_EQ(form.WoodMaterial.back(), c.last);
    EXPECT_EQ(std::count(form.WoodMaterial.begin(), form.WoodMaterial.end(), c.last), 1);
    const auto& shown = form.Controls.SelectionEditor;
    // The shown list must hold the name once, like the file.
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [&](const auto& item) { return item.Text == c.last; }), 1);
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    EXPECT_EQ(Read("WoodM.inf"), form.WoodMaterial);
    EXPECT_EQ(Read("WoodO.inf").size(), c.lines);
    EXPECT_EQ(Read("WoodP.inf").size(), c.lines);
    // The thickness file stores the exact value as FloatText writes it, whatever the name says.
    EXPECT_EQ(Read("Frac.inf").back(), FloatText(c.thickness));
  }
}

// Standard sizes from WoodDefault.inf cannot be deleted; other sizes lose exactly their own line
// in all four files.
TEST_F(WoodFormTest, DeletingRefusesStandardSizesAndRemovesOneLineOfACustomOne) {
  Load();
  Choose("Maple-3/4");
  form.DeleteMaterialClick();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "Cannot delete standard wood sizes. You may add and delete custom sizes of the standard grain types "
            "listed or change the wood pricing at any time.");
  // The refused delete leaves all eight lines in place.
  EXPECT_EQ(Read("WoodM.inf").size(), 8u);

  Choose("Oak-1");
  form.DeleteMaterialClick();
  // Only the "Oak-1" line is gone from the names, with the matching lines removed from the other
  // three files.
  EXPECT_EQ(Read("WoodM.inf"),
            (std::vector<std::string>{"Oak-3/4", "Maple-3/4", "Birch Ply-3/4", "Glass-1/4", "oak-5/8", "Red Oak-3/4",
                                      "OakRidge Ply-1/2"}));
  ExpectGroupAParallel();
  EXPECT_EQ(form.Controls.SelectionEditor.size(), 7u);
  // After a delete the selection goes back to the first material.
  EXPECT_EQ(form.Controls.SelectionEditorIndex, 0);
}

// When one file of the group cannot be written, the files written before it are put back and
// memory keeps its lists.
TEST_F(WoodFormTest, AFailedWriteChangesNothing) {
  Load();
  Choose("Oak-1");
  // Blocking the third file lets the first two writes succeed before the failure.
  BlockWrite("WoodO.inf");  // the third of the four files
  form.DeleteMaterialClick();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(form.WoodMaterial.size(), 8u);
  EXPECT_EQ(Read("WoodM.inf").size(), 8u);  // the files written before are put back
  EXPECT_EQ(Read("WoodP.inf").size(), 8u);
}

// A run killed at each rename of one change of a parallel group (an Add of
// an existing size moves it to the end of the four material lists; a
// deleted special size moves every one after it up), then a start: every
// material keeps its own price, kind and thickness, every special size its
// own sheet, and the start has nothing to fit or say.
TEST_F(WoodFormTest, AKillAtAnyRenameOfAGroupLeavesEveryEntryItsOwnLines) {
  // The two four-file groups whose lines must stay aligned through any change.
  const std::vector<const char*> materials = {"WoodM.inf", "WoodP.inf", "WoodO.inf", "Frac.inf"};
  const std::vector<const char*> specials = {"Selected.inf", "SelectedReal.inf", "Width.inf", "Length.inf"};
  // Each entry's lines across its group, read from the files.
  auto entries = [&](const std::vector<const char*>& group) {
    std::vector<std::vector<std::string>> lists;
    for (const char* name : group) lists.push_back(Read(name));
    std::map<std::string, std::string> byName;
    for (std::size_t i = 0; i < lists[0].size(); ++i) {
      std::string rest;
      for (std::size_t f = 1; f < lists.size(); ++f) rest += (i < lists[f].size() ? lists[f][i] : "(none)") + "|";
      byName[lists[0][i]] = rest;
    }
    return byName;
  };
  struct Change {
    const char* name;
    std::function<void()> run;
    const std::vector<const char*>* group;
  };
  // One change per group, each of which rewrites every file of its group.
  const Change changes[] = {
      {"Add of an existing size",
       [&] {
         Choose("Oak-3/4");
         answers = {0.75};
         form.ThicknessClick();
         form.AddMaterialClick();
       },
       &materials},
      {"Delete of the first special size",
       [&] {
         // Shows the first special entry so that the delete removes it and moves the two after it
         // up.
         form.Controls.SelectedSortIndex = 0;
         form.SelectedSortClick();
         form.DeleteSelectClick();
       },
       &specials},
  };
  // Three special entries with distinct sizes (48 x 96, 49 x 97, 60 x 120), so a line shifted onto
  // the wrong entry would show.
  auto prepare = [&] {
    WriteFixture();
    Write("Selected.inf", {"Birch Ply-3/4", "OakRidge Ply-1/2", "Red Oak-3/4"});
    Write("SelectedReal.inf", {"Birch Ply-0.75", "OakRidge Ply-0.5", "Red Oak-0.75"});
    Write("Width.inf", {"48", "49", "60"});
    Write("Length.inf", {"96", "97", "120"});
    Load();
  };
  for (const Change& change : changes) {
    // The renames one change makes, counted on a run that is not killed.
    prepare();
    const auto before = entries(*change.group);
    int renames = 0;
    SetBeforeRename([&] { ++renames; });
    change.run();
    SetBeforeRename({});
    ASSERT_TRUE(errors.empty()) << errors.front();
    // At least one rename for each of the four files.
    ASSERT_GE(renames, 4) << change.name;
    const auto after = entries(*change.group);
    // For each rename in turn, the change is run again from the same start and killed just before
    // that rename.
    for (int kill = 0; kill < renames; ++kill) {
      SCOPED_TRACE(std::string(change.name) + ", killed before rename " + std::to_string(kill + 1) + " of " +
                   std::to_string(renames));
      prepare();
      // The run must actually be killed; a completed run would not test recovery.
      ASSERT_TRUE(test::KilledBeforeRename(kill, change.run)) << "the run was not killed";
      // The next start.
      TWoodForm next;
      std::vector<std::string> said;
      next.Services.ShowInformation = [&](const std::string& t) { said.push_back(t); };
      next.Services.ShowError = [&](const std::string& t) { said.push_back(t); };
      next.SetDataFolder(dir);
      ASSERT_TRUE(next.LoadMaterialLists());
      EXPECT_EQ(said, std::vector<std::string>{});
      const auto now = entries(*change.group);
      // Recovery must land wholly on the old state or wholly on the new one, never in between.
      EXPECT_TRUE(now == before || now == after);
      // Every name still maps to the lines it had before the change.
      for (const auto& [name, lines] : now) {
        ASSERT_TRUE(before.count(name)) << name;
        EXPECT_EQ(lines, before.at(name)) << name;
      }
      // No commit record may be left once recovery has finished.
      EXPECT_FALSE(fs::exists(dir / "MaterialLists.replacing"));
    }
  }
}

// What a person keeps at the name of the material lists' commit record (a
// file of theirs, a link, a pipe, a folder) is not the program's: no start
// reads it as an unfinished change or says one, every material change is
// written, across a new start too, and it stays as the person left it.
TEST_F(WoodFormTest, WhatAPersonKeepsAtTheListsRecordsNameHoldsNoChangeBack) {
  // The commit record's name in the data folder, where each case plants something of the person's.
  const fs::path record = dir / kMaterialListsRecord;
  // A file outside the data folder, as the target of the link case.
  const fs::path elsewhere = dir.parent_path() / (dir.filename().string() + "-notes");
  struct Case {
    const char* what;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"a file of the person's",
       [&] { std::ofstream(record, std::ios::binary) << "MyNotes.txt\r\nTemplates/Door.dxf\r\n"; }},
      {"notes headed as an earlier version's record, naming nothing",
       [&] { std::ofstream(record, std::ios::binary) << "Trevona replacement\r\n"; }},
      {"a link to a file elsewhere", [&] { fs::create_symlink(elsewhere, record); }},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(record.c_str(), 0644), 0); }},
      {"a folder", [&] { fs::create_directory(record); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFixture();
    // Created before the plant so the link case points at an existing file.
    std::ofstream(elsewhere) << "the person's";
    c.plant();
    // lstat does not follow the link, so the later checks see the planted object itself.
    struct stat planted {};
    ASSERT_EQ(::lstat(record.c_str(), &planted), 0);
    // Only a regular file has contents to compare afterwards.
    const std::optional<std::string> plantedText =
        S_ISREG(planted.st_mode) ? ReadWholeFile(record) : std::optional<std::string>();
    // Two starts in a row, each adding a new size, so the second start also runs after a change
    // the first one made.
    for (const double thickness : {1.5, 1.25}) {
      // A start, then an Add of a new size.
      TWoodForm next;
      std::vector<std::string> said;
      next.Services = form.Services;
      next.Services.ShowInformation = [&](const std::string& t) { said.push_back(t); };
      next.Services.ShowError = [&](const std::string& t) { said.push_back(t); };
      next.SetDataFolder(dir);
      next.SetCabinet(cabinet);
      next.Controls.SubStringDown = true;
      ASSERT_TRUE(next.LoadMaterialLists());
      EXPECT_EQ(said, std::vector<std::string>{});
      said.clear();
      const auto& items = next.Controls.SelectionEditor;
      const auto oak = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.Text == "Oak-1"; });
      ASSERT_NE(oak, items.end());
      next.Controls.SelectionEditorIndex = static_cast<int>(oak - items.begin());
      next.ListBox1Change();
      answers = {thickness};
      next.ThicknessClick();
      next.AddMaterialClick();
      // Each Add must reach the files, proving the planted object did not block or undo it.
      EXPECT_EQ(Read("WoodM.inf").back(), thickness == 1.5 ? "Oak-1 1/2" : "Oak-1 1/4");
      EXPECT_EQ(Read("WoodP.inf").size(), Read("WoodM.inf").size());
    }
    struct stat now {};
    ASSERT_EQ(::lstat(record.c_str(), &now), 0);
    // The same inode and mode show the object was neither replaced nor retyped.
    EXPECT_EQ(now.st_ino, planted.st_ino);
    EXPECT_EQ(now.st_mode, planted.st_mode);
    if (S_ISREG(now.st_mode)) {
      EXPECT_EQ(ReadWholeFile(record), plantedText);
    }
    EXPECT_EQ(ReadWholeFile(elsewhere), "the person's");
    // A planted folder must still be empty.
    if (fs::is_directory(record)) {
      EXPECT_TRUE(fs::is_empty(record));
    }
    // Removed before the next case plants its own object at the same name.
    fs::remove_all(record);
  }
  // The outside file is not under the data folder, so TearDown would not remove it.
  fs::remove(elsewhere);
}

// With SubStringDown cleared, the editor lists only the chosen grain's materials.
TEST_F(WoodFormTest, WithSubStringUpOnlyTheGrainsMaterialsAreShown) {
  form.Controls.SubStringDown = false;
  Load();
  // Oak shows "Oak-3/4", "Oak-1" and "OakRidge Ply-1/2", but not "oak-5/8" or "Red Oak-3/4".
  form.Controls.WoodTextureIndex = 0;  // "Oak"
  form.RefillSelectionEditor();
  EXPECT_EQ(form.Controls.SelectionEditor,
            (std::vector<TComboItem>{{"Oak-3/4", MaterialImage::Other},
                                     {"Oak-1", MaterialImage::Other},
                                     {"OakRidge Ply-1/2", MaterialImage::SheetGoods}}));
  // Cherry names no material, so the list is empty and nothing is selected.
  form.Controls.WoodTextureIndex = 2;  // "Cherry": none
  form.RefillSelectionEditor();
  EXPECT_TRUE(form.Controls.SelectionEditor.empty());
  EXPECT_EQ(form.Controls.SelectionEditorIndex, -1);
}

// Five materials, with Maple-3/4 listed twice at different prices and thicknesses, and two prices
// that do not count.
TEST_F(WoodFormTest, PriceLookUp) {
  Write("WoodM.inf", {"Oak-3/4", "Maple-3/4", "Maple-3/4", "Cherry-3/4", "Walnut-3/4"});
  Write("WoodP.inf", {"3.5", "4", "4.5", "abc", "0"});
  Write("WoodO.inf", {"Oak", "Maple", "Maple", "Cherry", "Walnut"});
  Write("Frac.inf", {"0.75", "0.75", "0.8", "0.75", "0.75"});
  Load();
  struct Case {
    const char* search;
    double price;
    int index;
    bool reported;
  };
  // Expected price, current line afterwards, and whether a message is shown.
  const Case cases[] = {
      {"Oak-3/4", 3.5, 0, false},
      {"Maple-3/4", 4.5, 2, false},  // the last match wins
      {"Cherry-3/4", 0, 3, true},    // a price that is not a number counts as none
      {"Walnut-3/4", 0, 4, true},
      {"Teak-3/4", 0, 4, true},      // no line: the current line stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.search);
    messages.clear();
    // A lookup returns the price and also moves CurrentIndex to the matched line.
    EXPECT_EQ(form.LookUpPrice(c.search), c.price);
    EXPECT_EQ(form.CurrentIndex, c.index);
    EXPECT_EQ(messages.size(), c.reported ? 1u : 0u);
  }
  EXPECT_EQ(messages[0],
            "No price was found in the selection editor for \"Teak-3/4\"\rPlease add this wood type to the selection editor!");
  // The later Maple line holds 0.8, so the current thickness text follows the match.
  form.LookUpPrice("Maple-3/4");
  EXPECT_EQ(form.CurrentFracText, "0.8");
}

// A price edit is written to the line it was opened on, even if a lookup moved CurrentIndex in the
// meantime.
TEST_F(WoodFormTest, APriceEditIsStoredAtTheLineOfTheEditedMaterial) {
  Load();
  Choose("Maple-3/4");
  form.OpenPriceEdit();
  EXPECT_TRUE(form.Controls.PriceEditOpen);
  EXPECT_EQ(form.Controls.EnterPrice, "4");
  form.LookUpPrice("Red Oak-3/4");  // the estimate looks up another material meanwhile
  ASSERT_EQ(form.CurrentIndex, 6);

  // Text that is not a number is refused with a message; the edit stays open and the file is
  // unchanged.
  form.Controls.EnterPrice = "twelve";
  form.EnterPriceKeyDown(13);
  EXPECT_EQ(messages.size(), 1u);  // refused, edit still open
  EXPECT_TRUE(form.Controls.PriceEditOpen);
  EXPECT_EQ(Read("WoodP.inf")[2], "4");

  form.Controls.EnterPrice = "6.75";
  form.EnterPriceKeyDown(65);  // not Enter
  EXPECT_TRUE(form.Controls.PriceEditOpen);
  // Changing the page commits an open edit as Enter would.
  form.AdvPageControl4Change();
  EXPECT_FALSE(form.Controls.PriceEditOpen);
  EXPECT_EQ(Read("WoodP.inf"), (std::vector<std::string>{"3.5", "4.25", "6.75", "55", "20", "3", "5", "30"}));
  EXPECT_EQ(form.Controls.PriceType, "6.75");
  // Committing moves CurrentIndex back to the edited line.
  EXPECT_EQ(form.CurrentIndex, 2);
}

// A failed price write leaves both the stored and the shown price as they were.
TEST_F(WoodFormTest, AFailedPriceWriteKeepsTheOldPrice) {
  Load();
  Choose("Oak-1");
  form.OpenPriceEdit();
  form.Controls.EnterPrice = "9";
  BlockWrite("WoodP.inf");
  form.EnterPriceKeyDown(13);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(form.WoodPrice[1], "4.25");
  EXPECT_EQ(form.Controls.PriceType, "4.25");
}

// A sheet size is refused with what is wrong with it, the longest named in
// the unit the person types in (as the window names it); the sheet keeps
// its size. The default sheet and a sheet of the selected list alike.
TEST_F(WoodFormTest, ASheetSizeThatIsNoLengthIsRefusedInWords) {
  // Each case types one size into a default or listed sheet prompt, in one unit mode, and expects
  // one refusal.
  Load();
  const struct {
    double Typed;
    const char* Says;
    TUnitMode Unit = TUnitMode::Fractions;
    bool Listed = false;  // the selected list's sheet, not the default one
  } cases[] = {
      {0, "A sheet size must be greater than 0."},
      {-48, "A sheet size must be greater than 0."},
      {5e-324, "A sheet size must be greater than 0."},
      {1e9, "A sheet size must be no longer than 3937 inch, the longest length the program takes."},
      {3937.5, "A sheet size must be no longer than 3937 inch, the longest length the program takes."},
      {3937.5, "A sheet size must be no longer than 3937.00 inch, the longest length the program takes.",
       TUnitMode::Decimals},
      {1e9 * InchPerMillimetre, "A sheet size must be no longer than 100000 mm, the longest length the program takes.",
       TUnitMode::Millimetres},
      {100001 * InchPerMillimetre,
       "A sheet size must be no longer than 100000 mm, the longest length the program takes.", TUnitMode::Millimetres,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Typed << " in " << UnitWord(c.Unit) << (c.Listed ? ", listed" : ""));
    // Formatting and the longest-length text follow the case's unit, so the message names the
    // limit in the unit typed.
    form.Services.FormatLength = [&c](double inches) { return LengthText(inches, c.Unit, false); };
    form.Services.LongestLength = [&c] { return LongestLengthText(c.Unit); };
    messages.clear();
    answers = {c.Typed};
    // Listed cases edit the first special entry's length; the others edit the default width.
    if (c.Listed) {
      form.Controls.SelectedSortIndex = 0;
      form.SelectedSortClick();
      form.SelectedLengthClick();
    } else {
      form.WidthPanelClick();
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], c.Says);
    // A refused size changes neither the default sheet nor the stored lengths.
    EXPECT_EQ(form.DefaultSheetWidth, 48.0);
    EXPECT_EQ(Read("Length.inf"), std::vector<std::string>{"96"});
  }
}

// A new special entry takes the default sheet's size, glass cannot be added, and the last entry
// cannot be deleted.
TEST_F(WoodFormTest, SpecialListTakesTheDefaultSheetAndNeverGoesBelowOneEntry) {
  Load();
  answers = {60.0};
  // Width 60 updates the panel and sends (length 96, width 60) to the default sheet.
  form.WidthPanelClick();
  EXPECT_EQ(form.Controls.WidthPanel, "Width: 60");
  EXPECT_EQ(defaultSheet, std::make_pair(96.0, 60.0));

  Choose("OakRidge Ply-1/2");
  // The new entry copies the current default sheet, 60 x 96, and rebuilds the sheet choice once.
  form.AddSelectClick();
  EXPECT_EQ(Read("Selected.inf"), (std::vector<std::string>{"Birch Ply-3/4", "OakRidge Ply-1/2"}));
  EXPECT_EQ(Read("SelectedReal.inf"), (std::vector<std::string>{"Birch Ply-0.75", "OakRidge Ply-0.5"}));
  EXPECT_EQ(Read("Width.inf"), (std::vector<std::string>{"48", "60"}));
  EXPECT_EQ(Read("Length.inf"), (std::vector<std::string>{"96", "96"}));
  EXPECT_EQ(form.Controls.SelectedSort.size(), 2u);
  EXPECT_EQ(sheetSelects, 1);

  // Glass is refused for the sheet list with a message that points to where glass depth is set.
  Choose("Glass-1/4");
  form.AddSelectClick();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "Cannot use glass here, go to \"Cutlists\" and select glass panel depth to set the glass thickness.");

  form.Controls.SelectedSortIndex = 1;
  form.SelectedSortClick();
  EXPECT_EQ(form.Controls.SelectedWidth, "Width: 60");
  answers = {49.0};
  form.SelectedLengthClick();
  EXPECT_EQ(Read("Length.inf"), (std::vector<std::string>{"96", "49"}));
  EXPECT_EQ(form.Controls.SelectedLength, "Length: 49");
  EXPECT_EQ(asked.back(), "Sheet Length:@96");

  // Deletes the shown entry, the second, from all four files.
  form.DeleteSelectClick();  // deletes the shown entry
  EXPECT_EQ(Read("Selected.inf"), (std::vector<std::string>{"Birch Ply-3/4"}));
  EXPECT_EQ(Read("Length.inf"), (std::vector<std::string>{"96"}));
  EXPECT_EQ(Read("SelectedReal.inf").size(), 1u);
  messages.clear();
  // With one entry left the delete is refused and the files stay.
  form.DeleteSelectClick();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "At least one wood type must remain in the selected list.");
  EXPECT_EQ(Read("Width.inf").size(), 1u);
}

// Millimetres come in through 0.03937 inch to the millimetre: 20 mm is
// 0.7874000000000001 in binary. The lists say "0.7874", as the material's DXF
// folder does, and the sheet sizes read as typed.
TEST_F(WoodFormTest, ThicknessesAndSheetSizesTypedInMillimetresAreWrittenAsTheyRead) {
  Load();
  Choose("Oak-3/4");
  answers = {20 * InchPerMillimetre};
  form.ThicknessClick();
  form.AddMaterialClick();
  EXPECT_EQ(Read("Frac.inf").back(), "0.7874");
  // Sets the default sheet length, which the next added special entry copies.
  answers = {2500 * InchPerMillimetre};
  form.LengthPanelClick();
  // Picks the material just added so its decimal name goes to SelectedReal.inf.
  Choose(form.WoodMaterial.back());
  form.AddSelectClick();
  EXPECT_EQ(Read("SelectedReal.inf").back(), "Oak-0.7874");
  EXPECT_EQ(Read("Length.inf").back(), "98.425");
  // Shows the last special entry, the one just added, so the width edit applies to it.
  form.Controls.SelectedSortIndex = static_cast<int>(form.Controls.SelectedSort.size()) - 1;
  form.SelectedSortClick();
  answers = {1220 * InchPerMillimetre};
  form.SelectedWidthClick();
  EXPECT_EQ(Read("Width.inf").back(), "48.0314");
}

// Set Faces gives three categories the chosen material and thickness. It gives four more the
// thickness but not the material, and leaves the rest alone.
TEST_F(WoodFormTest, SetFacesChangesTheFaceThicknessesButNotTheBuildMaterials) {
  Load();
  // Starts every category at Pine, 0.5, so any change shows.
  for (int c = 0; c < kCategoryCount; ++c) {
    cabinet.mat[c].Set("Pine");
    cabinet.thk[c] = 0.5;
  }
  Choose("Maple-3/4");
  form.SetFacesClick();
  for (int c : {7, 11, 12}) {
    EXPECT_EQ(cabinet.mat[c].Get(), "Maple") << c;
    EXPECT_EQ(cabinet.thk[c], 0.75) << c;
  }
  // These keep their material, which comes from the build settings, but take the thickness.
  for (int c : {18, 19, 20, 21}) {
    EXPECT_EQ(cabinet.mat[c].Get(), "Pine") << c;
    EXPECT_EQ(cabinet.thk[c], 0.75) << c;
  }
  for (int c : {0, 4, 13, 14, 17}) EXPECT_EQ(cabinet.thk[c], 0.5) << c;
  // One rebuild and one texture refresh for the whole change.
  EXPECT_EQ(rebuilds, 1);
  EXPECT_EQ(textures, 1);

  Choose("Birch Ply-3/4");
  form.SetBackBottomClick();
  EXPECT_EQ(cabinet.mat[Category::CabinetBack].Get(), "Birch Ply");
  form.SetBodyClick();
  EXPECT_EQ(cabinet.mat[Category::PartitionsDividers].Get(), "Birch Ply");
  EXPECT_EQ(cabinet.mat[Category::CabinetFaceFrame].Get(), "Maple");
}

// A thickness in Frac.inf that is no length (not a number, not above 0, or
// longer than the input window takes) never reaches the cabinet.
// The refusal names the file, the line and the value a person can mend.
TEST_F(WoodFormTest, AListedThicknessThatIsNoLengthIsNotGivenToTheCabinet) {
  // Each value in turn sits on Maple-3/4's thickness line; only "0.8" is a usable length.
  for (const char* thick : {"nan", "-0.75", "1e300", "100000000", "0.8"}) {
    SCOPED_TRACE(thick);
    Write("Frac.inf", {"0.75", "1", thick, "0.75", "0.25", "0.625", "0.75", "0.5"});  // line 3: Maple-3/4
    Load();
    for (int c = 0; c < kCategoryCount; ++c) cabinet.thk[c] = 0.5;
    Choose("Maple-3/4");
    messages.clear();
    form.SetFacesClick();
    const bool sound = std::string(thick) == "0.8";
    // A refused thickness leaves the face frame at 0.5.
    EXPECT_EQ(cabinet.thk[Category::CabinetFaceFrame], sound ? 0.8 : 0.5);
    if (sound) {
      EXPECT_TRUE(messages.empty()) << messages.front();
    } else {
      EXPECT_EQ(messages, std::vector<std::string>{"Line 3 of \"Frac.inf\", \"" + std::string(thick) +
                                                   "\", holds no thickness for \"Maple-3/4\". It cannot be set on the "
                                                   "cabinet's parts until it is added again with its thickness on the "
                                                   "\"Material\" tab."});
    }
  }
}

// A part whose material comes from the build tab takes only the thickness and says so; other parts
// take both.
TEST_F(WoodFormTest, ChangeMaterialOfOneCategoryKeepsBuildMaterials) {
  Load();
  Choose("Oak-1");
  ChooseCategory("Door Face Frame");  // 20: material from the build tab
  form.SetPartToWoodClick();
  EXPECT_EQ(cabinet.thk[Category::DoorFaceFrame], 1.0);
  // The material stays empty because the record was never given one.
  EXPECT_EQ(cabinet.mat[Category::DoorFaceFrame].Get(), "");
  EXPECT_EQ(messages.size(), 1u);
  ChooseCategory("Cabinet Top");
  form.SetPartToWoodClick();
  EXPECT_EQ(cabinet.mat[Category::CabinetTop].Get(), "Oak");
  // Oak-1's thickness 1 shows as "1" through Fraction16.
  EXPECT_EQ(form.Controls.CabinetPartThick, "Thick: 1");
  // One rebuild for each click, including the refused material.
  EXPECT_EQ(rebuilds, 2);
}

// With the corner45 milling option, sides and frames that meet must share a thickness; raised
// sides change which pairs are compared.
TEST_F(WoodFormTest, Corner45SideAndFaceFrameThicknessesMustMatch) {
  struct Case {
    const char* name;
    bool corner45, raisedLeft, raisedRight;
    const char* category;
    double value;
    bool stored;
    std::vector<std::string> boxes;
    // Typed millimetre values that fall on a listed thickness are stored as that exact thickness.
    double storedAs = -1;  // where a matching thickness is stored as the one it matches
  };
  // 0.03937 inch per millimetre, so 19.05 mm is 0.7499985 and is stored as 0.75, while 19.07 mm is
  // 0.7507859 and is another board.
  const double mm = InchPerMillimetre;
  const std::string L = "Cabinet left side thickness and face frame thickness must be equal.";
  const std::string R = "Cabinet right side thickness and face frame thickness must be equal.";
  const std::string F = "Cabinet side frame thickness and face frame thickness must be equal.";
  // thk: side left 0.75, side right 0.75, face frame 0.75, side frame 0.625.
  const Case cases[] = {
      {"square cabinet stores anything", false, false, false, "Cabinet Side Left", 0.5, true, {}},
      {"left side differs", true, false, false, "Cabinet Side Left", 0.5, false, {L}},
      {"left side equal", true, false, false, "Cabinet Side Left", 0.75, true, {}},
      {"raised left side is free", true, true, false, "Cabinet Side Left", 0.5, true, {}},
      {"right side differs", true, false, false, "Cabinet Side Right", 1.0, false, {R}},
      {"side frame without raised sides", true, false, false, "Cabinet Side Frame", 0.5, true, {}},
      {"side frame with raised left", true, true, false, "Cabinet Side Frame", 0.5, false, {F}},
      {"side frame with raised right", true, false, true, "Cabinet Side Frame", 0.75, true, {}},
      {"face frame against both sides", true, false, false, "Cabinet Face Frame", 1.0, false, {L, R}},
      {"face frame against side frame", true, true, true, "Cabinet Face Frame", 0.75, false, {F}},
      {"face frame equal to the side frame", true, true, true, "Cabinet Face Frame", 0.625, true, {}},
      {"face frame mixed", true, true, false, "Cabinet Face Frame", 0.625, false, {R}},
      {"other part", true, false, false, "Cabinet Top", 0.5, true, {}},
      // Typed in millimetres as the input window offers the thickness it must equal.
      {"left side typed as the face frame's 19.05 mm", true, false, false, "Cabinet Side Left", 19.05 * mm, true, {}, 0.75},
      {"face frame typed as the sides' 19.05 mm", true, false, false, "Cabinet Face Frame", 19.05 * mm, true, {}, 0.75},
      {"side frame typed as the face frame's 19.05 mm", true, true, false, "Cabinet Side Frame", 19.05 * mm, true, {}, 0.75},
      {"face frame typed as the side frame's 15.87 mm", true, true, true, "Cabinet Face Frame", 15.87 * mm, true, {}, 0.625},
      {"left side 19.07 mm is another board", true, false, false, "Cabinet Side Left", 19.07 * mm, false, {L}},
      {"face frame 15.85 mm is another board", true, true, true, "Cabinet Face Frame", 15.85 * mm, false, {F}},
  };
  Load();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh cabinet with known thicknesses.
    cabinet = TCabinetRecord{};
    cabinet.thk[Category::CabinetSideLeft] = cabinet.thk[Category::CabinetSideRight] = cabinet.thk[Category::CabinetFaceFrame] = 0.75;
    cabinet.thk[Category::CabinetSideFrame] = 0.625;
    // The top needs a material so that a stored thickness can look up its price.
    cabinet.mat[Category::CabinetTop].Set("Oak");
    cabinet.Milling[MillingItem::Corner45] = c.corner45;
    cabinet.Parts[PartsItem::RaisedCabinetLeftSide] = c.raisedLeft;
    cabinet.Parts[PartsItem::RaisedCabinetRightSide] = c.raisedRight;
    ChooseCategory(c.category);
    const int cat = form.SelectedCategory();
    const double before = cabinet.thk[cat];
    messages.clear();
    rebuilds = 0;
    answers = {c.value};
    form.CabinetPartThickClick();
    // 15.87 mm is 0.6248019 inch and is stored as the side frame's 0.625; 15.85 mm, 0.6240145, is
    // refused.
    const double stored = c.storedAs >= 0 ? c.storedAs : c.value;
    EXPECT_EQ(cabinet.thk[cat], c.stored ? stored : before);
    if (c.stored) {
      EXPECT_EQ(form.Controls.CabinetPartThick, "Thick: " + Fraction16(stored));
      for (const auto& box : messages) EXPECT_TRUE(box != L && box != R && box != F) << box;
    } else {
      EXPECT_EQ(messages, c.boxes);
    }
    // The model is rebuilt once even when the thickness is refused.
    EXPECT_EQ(rebuilds, 1);
  }
  // A stored thickness looks up the price of that size.
  ChooseCategory("Cabinet Top");
  messages.clear();
  answers = {1.0};
  form.CabinetPartThickClick();
  EXPECT_EQ(form.CurrentIndex, 1);  // "Oak-1"
  EXPECT_TRUE(messages.empty());
}

// A saved build record is read back byte-for-byte; loading with CopyToCabinet copies it into the
// cabinet once.
TEST_F(WoodFormTest, BuildRecordRoundTripAndDefaultsForAWoodWithoutAFile) {
  Load();
  form.CurrentWood = "Oak";
  // With no Oak.kbl the record takes Oak's defaults, naming Oak in its first door slot.
  form.LoadWoodBuild();  // no file: the defaults of Oak
  EXPECT_EQ(form.Build().DoorBuild[0].Get(), "Oak");
  EXPECT_EQ(form.Controls.DoorBuild.size(), 6u);
  auto& b = form.Build();
  b.DoorBuild[1].Set("Maple");
  b.DrawerBuild[2].Set("Birch Ply");
  b.DoorBuildChoice = 1;
  b.DrawerBuildChoice = 2;
  b.RaisedDivisors[RaisedDivisor::DoorPanel] = 2.0;
  b.Padding[0] = 7;
  for (int c = 14; c <= 17; ++c) b.CategoryMaterial[c].Set("Birch Ply");
  for (int c = 18; c <= 21; ++c) b.CategoryMaterial[c].Set("Maple");
  ASSERT_TRUE(form.SaveWoodBuild());
  auto bytes = ReadWholeFile(dir / "Wood" / "Oak.kbl");
  ASSERT_TRUE(bytes);
  // The file is the raw record, exactly its size.
  ASSERT_EQ(bytes->size(), sizeof(TWoodBuildRecord));
  const TWoodBuildRecord saved = form.Build();

  TWoodForm other;
  other.SetDataFolder(dir);
  TCabinetRecord otherCabinet{};
  other.SetCabinet(otherCabinet);
  other.CurrentWood = "Oak";
  // Asks this load to also copy the record into the cabinet; the flag is cleared afterwards.
  other.CopyToCabinet = true;
  other.LoadWoodBuild();
  // Every byte of the loaded record equals the saved one.
  EXPECT_EQ(std::memcmp(&other.Build(), &saved, sizeof saved), 0);
  EXPECT_EQ(other.Controls.DoorBuildIndex, 1);
  EXPECT_EQ(other.Controls.DrawerBuildIndex, 2);
  EXPECT_EQ(other.Controls.BuildFace, "Maple");
  EXPECT_EQ(other.Controls.BuildBox, "Birch Ply");
  EXPECT_EQ(other.Controls.DrawerBuild[2], (TComboItem{"Birch Ply", MaterialImage::SheetGoods}));
  EXPECT_EQ(otherCabinet.mat[Category::DoorPanel].Get(), "Maple");
  EXPECT_EQ(otherCabinet.mat[Category::DrawerFront].Get(), "Birch Ply");
  EXPECT_EQ(otherCabinet.WoodName.Get(), "Oak");
  EXPECT_FALSE(other.CopyToCabinet);
  // A door panel divisor of 2 gives 0.75 / 2 = 0.375.
  EXPECT_EQ(other.RaisedThickness(RaisedDivisor::DoorPanel, 0.75), 0.375);

  // Cherry has no file: it starts from its own defaults, not from Oak's record.
  other.CurrentWood = "Cherry";
  other.LoadWoodBuild();
  const TWoodBuildRecord cherry = DefaultWoodBuild("Cherry");
  EXPECT_EQ(std::memcmp(&other.Build(), &cherry, sizeof cherry), 0);
  EXPECT_EQ(other.Controls.BuildFace, "Cherry");
}

// A truncated build file is reported and replaced by the defaults; out-of-range choices read from
// a whole file are set to 0.
TEST_F(WoodFormTest, ADamagedBuildFileIsReportedAndChoicesAreBroughtIntoRange) {
  Load();
  ASSERT_TRUE(WriteFileAtomic(dir / "Wood" / "Maple.kbl", "short"));
  form.CurrentWood = "Maple";
  form.LoadWoodBuild();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(form.Build().DoorBuild[0].Get(), "Maple");

  TWoodBuildRecord bad = DefaultWoodBuild("Maple");
  // Both choices lie outside the slots shown, one above and one below.
  bad.DoorBuildChoice = 40;
  bad.DrawerBuildChoice = -3;
  ASSERT_TRUE(WriteRecordFile(dir / "Wood" / "Maple.kbl", bad));
  form.LoadWoodBuild();
  EXPECT_EQ(form.Build().DoorBuildChoice, 0);
  EXPECT_EQ(form.Build().DrawerBuildChoice, 0);
  EXPECT_EQ(form.Controls.DoorBuildIndex, 0);
}

// Names with path separators, parent references, a drive prefix or nothing at all give no file
// path, so saving fails and loading uses defaults.
TEST_F(WoodFormTest, AWoodNameNeverLeavesTheWoodFolder) {
  Load();
  for (const char* name : {"../Evil", "..", "a/b", "a\\b", "C:x", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(WoodFolderFile(dir, name, "kbl"));
    form.CurrentWood = name;
    errors.clear();
    EXPECT_FALSE(form.SaveWoodBuild());
    EXPECT_EQ(errors.size(), 1u);
  }
  // No file was written outside the Wood folder.
  EXPECT_FALSE(fs::exists(dir / "Evil.kbl"));
  // An ordinary name with a space maps to its file in the Wood folder.
  EXPECT_EQ(WoodFolderFile(dir, "Red Oak", "kbl"), dir / "Wood" / "Red Oak.kbl");
  form.CurrentWood = "../Evil";
  form.LoadWoodBuild();
  // The defaults carry the name as given, and no file is read.
  EXPECT_EQ(form.Build().DoorBuild[0].Get(), "../Evil");  // the defaults, no file read
}

// A divisor gives a raised panel thickness only when dividing yields a usable length: 0.75 / 1.2 =
// 0.625.
TEST_F(WoodFormTest, RaisedDivisorOfZeroGivesNoThickness) {
  struct Case {
    double divisor;
    std::optional<double> thickness;
  };
  const Case cases[] = {{2.0, 0.375}, {1.2, 0.625}, {0.0, std::nullopt}, {-1.0, std::nullopt},
                        {std::nan(""), std::nullopt}, {1e-320, std::nullopt}, {1e-300, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(RaisedPanelThickness(0.75, c.divisor), c.thickness) << c.divisor;
  // A zero divisor stored in the record also gives no thickness through the form.
  form.Build().RaisedDivisors[RaisedDivisor::Back] = 0.0;
  EXPECT_FALSE(form.RaisedThickness(RaisedDivisor::Back, 0.75));
  EXPECT_FALSE(form.RaisedThickness(5, 0.75));
}

// A build choice sets its categories and saves the wood's file; a new slot material refreshes
// textures without a rebuild, and a failed save changes nothing.
TEST_F(WoodFormTest, BuildChoicesSetTheirCategoriesAndSaveTheWood) {
  Load();
  form.CurrentWood = "Oak";
  form.LoadWoodBuild();
  form.Build().DoorBuild[3].Set("Maple");
  form.FillBuildChoices();

  // Choosing slot 3 gives categories 18 to 21 its Maple in both the cabinet and the record,
  // rebuilds once and saves the choice.
  form.DoorBuildChange(3);
  for (int c = 18; c <= 21; ++c) {
    EXPECT_EQ(cabinet.mat[c].Get(), "Maple");
    EXPECT_EQ(form.Build().CategoryMaterial[c].Get(), "Maple");
  }
  EXPECT_EQ(form.Controls.BuildFace, "Maple");
  EXPECT_EQ(rebuilds, 1);
  TWoodBuildRecord onDisk{};
  ASSERT_TRUE(ReadRecordFile(dir / "Wood" / "Oak.kbl", onDisk));
  EXPECT_EQ(onDisk.DoorBuildChoice, 3);

  Choose("Birch Ply-3/4");
  form.Controls.DrawerBuildIndex = 4;
  // Putting a material into a drawer slot replaces that slot and selects it, with a texture
  // refresh but no rebuild.
  form.AddDrawerBoxClick();  // replaces slot 4 and chooses it: textures only
  EXPECT_EQ(form.Controls.DrawerBuild[4], (TComboItem{"Birch Ply", MaterialImage::SheetGoods}));
  EXPECT_EQ(form.Build().DrawerBuildChoice, 4);
  EXPECT_EQ(cabinet.mat[Category::DrawerSides].Get(), "Birch Ply");
  EXPECT_EQ(form.Controls.BuildBox, "Birch Ply");
  EXPECT_EQ(rebuilds, 1);
  EXPECT_EQ(textures, 2);

  // Glass cannot go into a build slot; it is refused with a message.
  Choose("Glass-1/4");
  form.AddDoorBoxClick();
  EXPECT_EQ(messages.size(), 1u);

  // A build file that cannot be written changes nothing.
  fs::remove(dir / "Wood" / "Oak.kbl");
  fs::create_directory(dir / "Wood" / "Oak.kbl");
  Choose("Maple-3/4");
  const TWoodBuildRecord before = form.Build();
  form.Controls.DoorBuildIndex = 0;
  form.AddDoorBoxClick();
  EXPECT_EQ(errors.size(), 1u);
  // The record, the cabinet and the shown slot all keep what they held before the failed add.
  EXPECT_EQ(std::memcmp(&form.Build(), &before, sizeof before), 0);
  EXPECT_EQ(cabinet.mat[Category::DrawerFace].Get(), "Maple");  // from the earlier choice of slot 3
  EXPECT_EQ(form.Controls.DoorBuild[0].Text, "Oak");
  EXPECT_EQ(form.Controls.BuildFace, "Maple");
}

// A grain change only arms the timer; the timer applies the wood, its build file and the refreshes
// once, then disarms.
TEST_F(WoodFormTest, GrainChangeRunsOnItsTimer) {
  form.Controls.SubStringDown = false;
  Load();
  TWoodBuildRecord maple = DefaultWoodBuild("Maple");
  // A distinct category material in Maple's file shows that the timer loads it.
  maple.CategoryMaterial[0].Set("Maple Ply");
  ASSERT_TRUE(WriteRecordFile(dir / "Wood" / "Maple.kbl", maple));
  int pageShown = 0;
  form.Services.ShowBuildSettingsPage = [&] { ++pageShown; };

  form.Controls.WoodTextureIndex = 1;
  form.WoodTextureChange();
  EXPECT_TRUE(form.GrainClockArmed);
  EXPECT_EQ(rebuilds, 0);
  // With the room's grain option on and the room open, applying the wood also refreshes the room.
  form.Controls.RoomGrainChecked = true;
  form.Controls.RoomOpen = true;
  form.ChangeGrainClockTimer();
  EXPECT_FALSE(form.GrainClockArmed);
  EXPECT_EQ(form.CurrentWood, "Maple");
  EXPECT_EQ(cabinet.mat[Category::CabinetTop].Get(), "Maple Ply");
  EXPECT_EQ(cabinet.mat[Category::CabinetNailers].Get(), "Maple");
  EXPECT_EQ(cabinet.WoodName.Get(), "Maple");
  // SubStringDown is cleared, so the editor now lists only Maple's materials.
  EXPECT_EQ(form.Controls.SelectionEditor, (std::vector<TComboItem>{{"Maple-3/4", MaterialImage::Other}}));
  EXPECT_EQ(pageShown, 1);
  EXPECT_EQ(rebuilds, 1);
  EXPECT_EQ(textures, 1);
  EXPECT_EQ(roomRefreshes, 1);

  // A second fire after disarming changes nothing.
  form.ChangeGrainClockTimer();  // a disabled timer does not fire
  EXPECT_EQ(rebuilds, 1);
}

// A waste of 10 is stored; 26 is refused, and the record keeps 10.
TEST_F(WoodFormTest, WasteSetsTheRecord) {
  Load();
  form.WasteChange(10);
  EXPECT_EQ(cabinet.Waste, 10);
  form.WasteChange(26);
  EXPECT_EQ(cabinet.Waste, 10);
}

}  // namespace
}  // namespace trevona
