// The skin: scheme files, the scheme tables of the skinned controls, the
// gradient and layout arithmetic, the speed button's presses, the scheme list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <cstring>

#include "skin/SkinPaint.h"
#include "skin/SkinScheme.h"
#include "dialogs/XiDialog.h"

namespace trevona {
namespace {

// Copies a record's whole object representation, padding included, into a string, so two records
// compare byte for byte and a refused read that touched any byte shows up.
std::string Bytes(const TSchemeRecord& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }

// Opens with truncation, so writing a name twice leaves only the newer bytes; the stream closes
// when the function returns, so a later resize_file or read sees the full content.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Every byte different, so a field read from the wrong place shows.
TSchemeRecord Patterned(int seed) {
  // Value-initialised first so no byte is left indeterminate before the loop overwrites them all.
  TSchemeRecord r{};
  auto* p = reinterpret_cast<unsigned char*>(&r);
  // Byte i gets (7·i + seed) mod 256, so seed 2 gives 2, 9, 16, …; because 7 is odd, any 256
  // consecutive bytes hold distinct values.
  for (std::size_t i = 0; i < sizeof r; ++i) p[i] = static_cast<unsigned char>((i * 7 + static_cast<std::size_t>(seed)) & 0xFF);
  // Overwrites the patterned bytes at TabIndex so that selecting this record picks the second
  // Tab/TabActive pair, as ListsSelectsAndApplies expects.
  r.TabIndex = 1;
  return r;
}

// Each test gets its own temporary skin folder, named from the process id and a random number so
// concurrent runs do not share one; the skin's messages and the dialog's go to the same scripted
// recorder.
class SkinFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    Dir = fs::temp_directory_path() / ("trevona-skin-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(Dir);
    Skin.SkinFolder = Dir;
    // Tab and TabActive have equal lengths here; the unequal-lists test removes one entry to break
    // that.
    Skin.Tab = {"Tan.bpx", "Blue.bpx"};
    Skin.TabActive = {"TanActive.bpx", "BlueActive.bpx"};
    Skin.Standard = &Messages;
    Dialog.SetPresenter(&Messages);
    Skin.Dialog = &Dialog;
    // Counts form applications instead of touching a real form, so tests can check how often a
    // selection applied the scheme.
    Skin.ApplyToForm = [this] { ++Applied; };
  }
  // Removes the folder with everything in it, including the sparse multi-gigabyte file the size
  // test creates.
  void TearDown() override { fs::remove_all(Dir); }
  fs::path Dir;
  TScriptedMessages Messages;
  TXiDialog Dialog;
  TXiGradient Skin;
  int Applied = 0;
};

// Pins the layout the hand-made file below depends on: six arrays of ten 4-byte colours, 40 bytes
// apart, then DialogColor at 240 and TabIndex at 244.
TEST(SchemeRecord, FieldOffsets) {
  EXPECT_EQ(offsetof(TSchemeRecord, Face), 0u);
  EXPECT_EQ(offsetof(TSchemeRecord, Shade), 40u);
  EXPECT_EQ(offsetof(TSchemeRecord, Light), 80u);
  EXPECT_EQ(offsetof(TSchemeRecord, Dark), 120u);
  EXPECT_EQ(offsetof(TSchemeRecord, Text), 160u);
  EXPECT_EQ(offsetof(TSchemeRecord, Border), 200u);
  EXPECT_EQ(offsetof(TSchemeRecord, DialogColor), 240u);
  EXPECT_EQ(offsetof(TSchemeRecord, TabIndex), 244u);
}

TEST_F(SkinFolder, SchemeFileLoadsSavesAndRefusesOtherSizesUnread) {
  // A hand-made file: kind 6 = A..F, kind 9 holds a value nothing uses.
  std::string bytes(248, '\0');
  // Stores the colour's four bytes in host byte order at the given offset, the same order the
  // record's TColour fields use in memory.
  auto put = [&](std::size_t at, TColour c) { std::memcpy(&bytes[at], &c, 4); };
  const TColour A = 0x010203, B = 0x040506, C = 0x070809, D = 0x0A0B0C, E = 0x0D0E0F, F = 0x101112;
  // Kind 6 of each array sits 24 bytes past the array's start, e.g. the array at 40 gets B at 64.
  for (auto [offset, colour] : {std::pair{0, A}, {40, B}, {80, C}, {120, D}, {160, E}, {200, F}})
    put(static_cast<std::size_t>(offset) + 6 * 4, colour);
  // Offset 36 is kind 9 of the array at 0; no property reads it, so only the byte round trip below
  // can show it kept.
  put(9 * 4, 0xABCDEF);
  // Offset 240 is DialogColor, per the offsets test.
  put(240, 0x123456);
  const fs::path file = Dir / "Hand.tbf";
  WriteBytes(file, bytes);

  TSchemeRecord r{};
  // The returned result converts to true when the file was accepted.
  ASSERT_TRUE(ReadSchemeFile(file, r));
  TXiGradientColours colours;
  CopySchemeToColours(r, colours);
  EXPECT_EQ(colours.ColorScreen, A);
  EXPECT_EQ(colours.ForeColorFaceBar, B);
  EXPECT_EQ(colours.BackColorGradBar, C);
  EXPECT_EQ(colours.ForeColorGradBar, D);
  EXPECT_EQ(colours.BackColorFaceBar, E);
  EXPECT_EQ(colours.ColorBorderBar, F);

  // Load and save give the same bytes, kind 9 included.
  const fs::path copy = Dir / "Copy.tbf";
  ASSERT_TRUE(WriteSchemeFile(copy, r));
  std::ifstream in(copy, std::ios::binary);
  // Reads the whole written file back into a string for a byte-exact comparison with the hand-made
  // input.
  std::string back((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(back, bytes);

  // Any other size is refused by name, the record as it was; one of
  // gigabytes (sparse here) is refused by its size, never read.
  const TSchemeRecord before = Patterned(3);
  const std::string scheme = Bytes(Patterned(9));
  // One byte short, one over, exactly two records, and 3 × 2^30 bytes.
  for (const std::uintmax_t size : {std::uintmax_t{247}, std::uintmax_t{249}, std::uintmax_t{496}, std::uintmax_t{3} << 30}) {
    SCOPED_TRACE(size);
    const fs::path odd = Dir / "Desert.tbf";
    // Small sizes get a prefix of two concatenated records; the huge size gets one record, and
    // resize_file then extends it with zeros, which stays sparse on file systems that allow it.
    WriteBytes(odd, size <= 496 ? (scheme + scheme).substr(0, size) : scheme);
    fs::resize_file(odd, size);
    TSchemeRecord kept = before;
    const FileResult refused = ReadSchemeFile(odd, kept);
    // The message names the file without its folder and states the size taken from the file
    // system.
    EXPECT_EQ(refused.Error, "The colour scheme \"Desert.tbf\" is damaged: it holds " + std::to_string(size) +
                                 " bytes instead of 248. The colours stay as they were.");
    EXPECT_EQ(Bytes(kept), Bytes(before));
  }
}

// The mapping: every kind but 5 (menus) and 9 reaches one property per array.
TEST(SchemeMapping, EveryEntryLandsOnItsOwnProperty) {
  TSchemeRecord r{};
  // Each entry gets a × 16 + k + 1, e.g. array 2, kind 7 gives 40; the +1 keeps every entry
  // non-zero, so a property still at 0 was reached by none.
  for (int a = 0; a < 6; ++a)
    for (int k = 0; k < 10; ++k) SchemeEntry(r, a, k) = static_cast<TColour>(a * 16 + k + 1);
  TXiGradientColours c;
  CopySchemeToColours(r, c);
  auto at = [](int a, int k) { return static_cast<TColour>(a * 16 + k + 1); };
  EXPECT_EQ(c.ColorFace, at(saFace, 0));
  EXPECT_EQ(c.ColorGrad, at(saShade, 0));
  EXPECT_EQ(c.ColorBorder, at(saBorder, 0));
  EXPECT_EQ(c.ColorLightBut, at(saLight, 1));
  EXPECT_EQ(c.DownColorDarkBut, at(saDark, 2));
  EXPECT_EQ(c.DisColorTextBut, at(saText, 3));
  EXPECT_EQ(c.OverColorFaceBut, at(saFace, 4));
  EXPECT_EQ(c.ColorListDark, at(saDark, 7));
  EXPECT_EQ(c.ColorNotesFace, at(saFace, 8));
  // All entries are non-zero, so 0 shows that no mapping writes this property.
  EXPECT_EQ(c.ColorFocusRect, 0u);  // not in the file
  // Every mapping is checked against every earlier one, so any two that share a property fail, and
  // none may use the menus kind.
  for (std::size_t i = 0; i < kSchemeMappings.size(); ++i) {
    EXPECT_NE(kSchemeMappings[i].Kind, skMenus);
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(kSchemeMappings[i].Property, kSchemeMappings[j].Property);
  }

  // The buttons' indexes: light to 3 and dark to 2 within each set.
  const auto set = ButtonColoursOfScheme(r);
  ASSERT_EQ(set.size(), 24u);
  EXPECT_EQ(set[2].Index, 3);
  EXPECT_EQ(set[2].Colour, at(saLight, 1));
  EXPECT_EQ(set[3].Index, 2);
  EXPECT_EQ(set[6].Index, 12);  // down follows normal
  EXPECT_EQ(set[18].Index, 6);  // over comes last
}

// ---- scheme tables, read from the tables as a person would write them ----

std::vector<std::vector<std::string>> Rows(const char* text) {
  // Splits text into lines and each line into whitespace-separated cells; blank lines, such as the
  // one right after a raw string's opening, give no row.
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream cells(line);
    std::vector<std::string> row;
    for (std::string cell; cells >> cell;) row.push_back(cell);
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}
// Reads a cell as base-16, e.g. "C29961" gives 0xC29961, except the name BtnShadow, which maps to
// kBtnShadow; callers handle "." before calling, since stoul would throw on it.
TColour Hex(const std::string& s) { return s == "BtnShadow" ? kBtnShadow : static_cast<TColour>(std::stoul(s, nullptr, 16)); }

TEST(SchemeTables, ButtonSchemes) {
  // 24 colours, gradient, focus; "." leaves the colour as it was.
  const char* table = R"(
E7D6C0 F5DEC9 E7D6C0 F5DEC9 000000 000000 E7D6C0 FBF0EA C29961 C29961 000000 000000 F8E8DA F8E8DA F7E4D5 F7E4D5 535353 C0C0C0 F8E8DA F8E8DA F7E4D5 F7E4D5 535353 C0C0C0 on .
E7D6C0 F9E9DB E1CDB3 FAEDE2 000000 000000 E7D6C0 FBF0EA DEC9AB DEC9AB 000000 000000 F8E8DA F8E8DA F7E4D5 F7E4D5 535353 C0C0C0 FBF0E6 F8E8DA F7E4D5 F7E4D5 535353 C0C0C0 on .
C6ECFF 37BEFF 009CE8 B9E7FF 005680 000000 B3E7FF 00A3F0 008ED2 95DAFF 005680 000000 2BBAFF 77D2FF 8AD9FF 0077B7 0070A6 000000 EEEEEE FFFFFF D2D2D2 FFFFFF 808080 808080 on 4080FF
FFEEDD FFB66C FFA851 FFECD9 B35900 000000 FFEBD7 FFA346 FF9E3E FFE4CA B35900 000000 FFB366 FFCE9D FFD3A8 FF9E3E B35900 000000 EEEEEE FFFFFF D2D2D2 FFFFFF 808080 808080 on FFA953
DDF9E8 5EDF8E 24B95C CBF5DB 156F37 000000 BFF2D2 3DD877 23B459 B5F0CB 17793D 000000 4EDC83 80E6A6 89E7AC 177D3E 167439 000000 EEEEEE FFFFFF D2D2D2 FFFFFF 808080 808080 on 24B95C
F3F3F3 BCBCBC A7A7A7 F7F7F7 626262 000000 F0F0F0 A6A6A6 A2A2A2 EEEEEE 757575 000000 CACACA DADADA E9E9E9 7C7C7C 4E4E4E 000000 EEEEEE FFFFFF D2D2D2 FFFFFF 808080 808080 on ADADAD
E8E8FF 9595FF 8282FF DDDDFF 00009D 000000 DFDFFF 7777FF 6A6AFF D7D7FF 00009D 000000 A6A6FF B9B9FF CECEFF 5E5EFF 00009D 000000 EEEEEE FFFFFF D2D2D2 FFFFFF 808080 808080 on 5E5EFF
F0FFFF 20D8F9 00BBBB F2FFFF 006464 000000 D5FCFF 05BCDC 00A6A6 CCFFFF 006464 000000 05D1F5 66F0FB 66F3FF 008484 006464 000000 EEEEEE FFFFFF D2D2D2 FFFFFF 808080 808080 on 00BBBB
95DDFF . 009CE8 B9E7FF 005680 000000 6FD0FF . 008ED2 95DAFF 005680 000000 6FD0FF . 8AD9FF 0077B7 0070A6 000000 E2E2E2 . D8D8D8 EAEAEA C4C4C4 808080 off 4080FF
98EBB7 . 24B95C CBF5DB 156F37 000000 68E196 . 23B459 B5F0CB 17793D 000000 4EDC83 . 89E7AC 177D3E 167439 000000 E2E2E2 . D8D8D8 EAEAEA C4C4C4 808080 off 00A421
FFE0C1 . FFA953 FFECD9 B35900 000000 FFCD9B . FFB164 FFE4CA B35900 000000 FFC082 . FFD3A8 FF9122 B35900 000000 E2E2E2 . D8D8D8 EAEAEA C4C4C4 808080 off DC9B14
A8FFFF . 00BBBB F2FFFF 006464 000000 66F3FF . 00A6A6 CCFFFF 006464 000000 22EEFF . 66F3FF 008484 006464 000000 E2E2E2 . D8D8D8 EAEAEA C4C4C4 808080 off 008CF4
C6C6FF . 8282FF DDDDFF 00009D 000000 B0B0FF . 6A6AFF D7D7FF 00009D 000000 9F9FFF . 8888FF 5E5EFF 00009D 000000 E2E2E2 . D8D8D8 EAEAEA C4C4C4 808080 off 5E5EFF
E0E0E0 . AEAEAE F7F7F7 626262 000000 CFCFCF . 797979 EEEEEE 757575 000000 D3D3D3 . E9E9E9 7C7C7C 4E4E4E 000000 E2E2E2 . D8D8D8 EAEAEA C4C4C4 808080 off 8A8A8A
DBEAEE C7DFE2 808080 C0C0C0 000000 000000 CFE6E9 C7DFE2 FFCD9B FFCD9B 000000 000000 DBEAEE C7DFE2 808080 C0C0C0 000000 000000 E2EFF1 FFFFFF BtnShadow C0C0C0 400040 808080 on .
DBEAEE C7DFE2 808080 C0C0C0 000000 000000 CFE6E9 C7DFE2 00CCFF 00CCFF 400040 000000 DBEAEE C7DFE2 808080 C0C0C0 000000 000000 CFE6E9 C7DFE2 BtnShadow C0C0C0 400040 808080 on .
FFFFFF C9BABB 7E9296 C0C0C0 000000 000000 FFFFFF CDCDCD 00CCFF 00CCFF 808080 000000 D1D1D1 FFFFFF BtnShadow D8D8D8 808080 808080 D1D1D1 FFFFFF BtnShadow D8D8D8 000000 808080 on .
)";
  const auto rows = Rows(table);
  // One row per button scheme, in the order of the scheme enum, since the row number is cast to
  // the scheme below.
  ASSERT_EQ(rows.size(), 17u);
  for (std::size_t s = 0; s < rows.size(); ++s) {
    SCOPED_TRACE("scheme " + std::to_string(s));
    // 24 colour cells, then the gradient flag, then the focus colour.
    ASSERT_EQ(rows[s].size(), 26u);
    // Start from colours no scheme holds, so a kept colour shows as kept.
    TButtonColours c;
    // Prefills indexes 0 to 24 with 0x7A7A7A + i; index 24 is the focus colour, as the check on
    // Focus below shows.
    for (int i = 0; i <= 24; ++i) ButtonColourAt(c, i) = 0x7A7A7Au + static_cast<TColour>(i);
    // Starts GradientFace opposite to what the row expects, so a scheme that forgot to set it
    // fails.
    c.GradientFace = rows[s][24] == "off";
    LoadButtonScheme(static_cast<TButtonScheme>(s), c);
    for (int i = 0; i < 24; ++i) {
      const std::string& cell = rows[s][static_cast<std::size_t>(i)];
      // A "." cell expects the prefilled value, meaning the scheme leaves that colour alone.
      EXPECT_EQ(ButtonColourAt(c, i), cell == "." ? 0x7A7A7Au + static_cast<TColour>(i) : Hex(cell)) << "index " << i;
    }
    EXPECT_EQ(c.GradientFace, rows[s][24] == "on");
    EXPECT_EQ(c.Focus, rows[s][25] == "." ? 0x7A7A7Au + 24 : Hex(rows[s][25]));
  }
  TButtonColours custom;
  ButtonColourAt(custom, 7) = 0x123456;
  // The custom scheme must change nothing, so a colour set by hand survives it.
  LoadButtonScheme(TButtonScheme::bsCustom, custom);
  EXPECT_EQ(ButtonColourAt(custom, 7), 0x123456u);
}

TEST(SchemeTables, PanelAndProgressSchemes) {
  // Rows follow the dialog scheme enum; a row of "-" marks a scheme that must leave all four
  // colours as they were.
  const auto panels = Rows(R"(
CFE4E9 B8D8DC FFFFFF 00699B
DBEAEE C7DFE2 C0C0C0 808080
- - - -
FFFFFF A4E1FF 008FD5 00699B
FFFFFF B0F2CB 3EB56A 156F37
FFFFFF DAE0DE 7D7D7D 626262
FFFFFF FFE0C1 F0964D B35900
FFFFFF CCCCFF 0651CC 00009D
FFFFFF BFFFFF 009595 006464
)");
  for (std::size_t s = 0; s < panels.size(); ++s) {
    SCOPED_TRACE("panel scheme " + std::to_string(s));
    // Starting values 1 to 4 match no table entry, so an unchanged colour shows as unchanged.
    TPanelColours c{1, 2, 3, 4};
    LoadDialogScheme(static_cast<TDialogScheme>(s), c);
    if (panels[s][0] == "-") {
      EXPECT_EQ(c, (TPanelColours{1, 2, 3, 4}));
      continue;
    }
    EXPECT_EQ(c, (TPanelColours{Hex(panels[s][0]), Hex(panels[s][1]), Hex(panels[s][2]), Hex(panels[s][3])}));
  }
  // Rows follow the progress scheme enum; the first one changes nothing.
  const auto bars = Rows(R"(
- - - - -
005680 C6ECFF FFFFFF 9BDEFF 007BB7
156F37 CBF5DC FFFFFF C9F5DB 28C162
6B6B6B E0E0E0 FFFFFF F0F0F0 ADADAD
B35900 FFEAD5 FFFFFF FFEEDD FFAE5E
00009D D7D7FF FFFFFF E8E8FF 8080FF
006464 CEFFFF FFFFFF DFFFFF 05BCDC
000000 005500 008000 91ECAE 00AA00
000000 804000 A85400 FFCB97 EC7600
000000 000059 46468C 9F9FF2 4848BB
000000 464646 6F6F6F CECECE 737373
000000 800040 CA0065 FFB7DB FF3399
000000 2C5656 3E7B7B BCDEDE 468E8E
)");
  for (std::size_t s = 0; s < bars.size(); ++s) {
    SCOPED_TRACE("progress scheme " + std::to_string(s));
    TProgressColours c{1, 2, 3, 4, 5};
    LoadProgressScheme(static_cast<TProgressScheme>(s), c);
    if (bars[s][0] == "-") {
      EXPECT_EQ(c, (TProgressColours{1, 2, 3, 4, 5}));
      continue;
    }
    EXPECT_EQ(c, (TProgressColours{Hex(bars[s][0]), Hex(bars[s][1]), Hex(bars[s][2]), Hex(bars[s][3]), Hex(bars[s][4])}));
  }
}

// ---- gradients, layout, progress ----

TEST(Gradient, LinesRunFromFirstToLastColour) {
  const auto lines = GradientLines(0, 0, 20, 40, 0xCFE4E9, 0xB8D8DC, TFillDirection::fdVertical);
  // Y runs from 0 to 40 inclusive, so there is one line per row, 41 in all, and both end lines
  // carry the end colours exactly.
  ASSERT_EQ(lines.size(), 41u);
  EXPECT_EQ(lines.front(), (TGradientLine{0, 0, 20, 0, 0xCFE4E9}));
  EXPECT_EQ(lines.back(), (TGradientLine{0, 40, 20, 40, 0xB8D8DC}));

  // Channels round halves to even: 0 to 1 in two steps is 0, 0, 1.
  const auto halves = GradientLines(0, 0, 2, 5, 0x000000, 0x000001, TFillDirection::fdHorizontal);
  ASSERT_EQ(halves.size(), 3u);
  EXPECT_EQ(halves[1].Colour, 0u);
  EXPECT_EQ(halves[1].X1, 1);
  EXPECT_EQ(halves[1].Y2, 5);
  // Three steps from 0 to 3 in the red channel: 1.5 rounds to 2, 2.5 to 2.
  const auto even = GradientLines(0, 0, 4, 0, 0, 5, TFillDirection::fdHorizontal);  // steps of 1.25
  std::vector<TColour> reds;
  for (const auto& l : even) reds.push_back(l.Colour);
  EXPECT_EQ(reds, (std::vector<TColour>{0, 1, 2, 4, 5}));  // 0, 1.25, 2.5, 3.75, 5

  // With no extent in the fill direction, a single line of the first colour is drawn.
  EXPECT_EQ(GradientLines(0, 0, 10, 0, 0x11, 0x22, TFillDirection::fdVertical),
            (std::vector<TGradientLine>{{0, 0, 10, 0, 0x11}}));  // no extent: one line of the first colour
  // A bottom above the top yields no lines at all.
  EXPECT_TRUE(GradientLines(0, 5, 10, 4, 0x11, 0x22, TFillDirection::fdVertical).empty());
  EXPECT_EQ(GradientLines(0, 0, 3, 2, 0, 0, TFillDirection::fdDiagonal).size(), 6u);
}

TEST(Gradient, StatusRowsStopShortOfTheEndColour) {
  // Rows start at y 3 and stop before the last step: 9 rows at y 3 to 11, the last at step 8 of
  // 10, 160 × 8 / 10 = 128, that is 0x80.
  const auto rows = StatusGradientRows(1, 3, 50, 12, 0x000000, 0x0000A0, false);  // n = 10
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows.front().Colour, 0u);
  EXPECT_EQ(rows.back().Colour, 0x000080u);  // 8/10 of the way
  EXPECT_EQ(rows.back().Y1, 11);
  // The last flag adds the tenth row and starts the rows at x 0 instead of 1.
  EXPECT_EQ(StatusGradientRows(1, 3, 50, 12, 0, 0xA0, true).size(), 10u);
  EXPECT_EQ(StatusGradientRows(1, 3, 50, 12, 0, 0xA0, true).front().X1, 0);
  // Top and bottom both at 3 leave no rows.
  EXPECT_TRUE(StatusGradientRows(1, 3, 50, 3, 0, 0xA0, false).empty());
}

TEST(StatusLayout, Cases) {
  const TPanelRect client{0, 0, 300, 19};
  struct Case {
    const char* Name;
    std::vector<TStatusPanelSize> Panels;
    std::vector<TPanelRect> Rects;
    std::vector<int> Painted;
  };
  // Panels start at y 2, a panel's rectangle ends 2 short of the next one's start (57 wide gives 0
  // to 55, next at 57), and the last is widened by the scroll-bar width 16 passed below, e.g. 350
  // + 40 + 16 = 406.
  const Case cases[] = {
      {"one panel stretches to the edge", {{57, true}}, {{0, 2, 300, 19}}, {0}},
      {"the last of two gets the scroll bar width, then stretches",
       {{57, true}, {50, true}},
       {{0, 2, 55, 19}, {57, 2, 300, 19}},
       {0, 1}},
      {"a hidden panel takes no room; its neighbours keep their gaps",
       {{57, true}, {66, false}, {50, true}},
       {{0, 2, 55, 19}, {57, 2, 55, 19}, {57, 2, 300, 19}},
       {0, 2}},
      {"panels past the edge are cut there; later ones are not painted",
       {{200, true}, {150, true}, {40, true}},
       {{0, 2, 198, 19}, {200, 2, 300, 19}, {350, 2, 406, 19}},
       {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Painted lists the indexes of panels that get drawn; hidden panels and those starting past
    // the client's right edge are absent.
    const TStatusLayout layout = LayoutStatusPanels(c.Panels, client, 16);
    EXPECT_EQ(layout.Rects, c.Rects);
    EXPECT_EQ(layout.Painted, c.Painted);
  }
}

TEST(Progress, FillAndText) {
  // The expected values fit a fill of (width − 2) × (Position − Min) / (Max − Min), rounded half
  // to even: 200 × 50/100 = 100, 200 × 150/100 = 300, and 5 × 1/2 = 2.5 gives 2.
  EXPECT_EQ(ProgressFillHorizontal(202, 50, 0, 100), 100);
  EXPECT_EQ(ProgressFillHorizontal(202, 150, 0, 100), 300);  // past Max: drawn past the end
  EXPECT_EQ(ProgressFillHorizontal(202, 5, 5, 5), 0);        // Max = Min: no fill
  EXPECT_EQ(ProgressFillHorizontal(7, 1, 0, 2), 2);          // 2.5 to even
  EXPECT_EQ(ProgressFillTop(102, 50, 0, 100), 51);
  EXPECT_EQ(ProgressFillTop(102, 5, 5, 5), 102);
  EXPECT_EQ(ProgressText(0, "x", "...Items"), "0%");
  EXPECT_EQ(ProgressText(25, "", "...Items"), "25...Items");
}

// ---- the speed button ----

TEST(GroupButton, Presses) {
  struct Case {
    const char* Name;
    bool Grouped, AllowAllUp, DownBefore;
    bool DownAfter, ReleaseGroup;
  };
  // DownAfter and ReleaseGroup depend only on grouping, AllowAllUp and the state before the press;
  // the press itself always shows the button down.
  const Case cases[] = {
      {"ungrouped: down only while held", false, false, false, false, false},
      {"ungrouped, down from code: a click puts it up", false, false, true, false, false},
      {"grouped, up: goes down and releases the group", true, false, false, true, true},
      {"grouped, down: stays down", true, false, true, true, true},
      {"grouped, down, all up allowed: goes up", true, true, true, false, false},
      {"grouped, up, all up allowed: goes down", true, true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TGroupButtonState b;
    b.Grouped = c.Grouped;
    b.AllowAllUp = c.AllowAllUp;
    // Sets the state before the press without a mouse event, as code would.
    WriteDown(b, c.DownBefore);
    MouseDown(b);
    EXPECT_TRUE(b.Down);
    EXPECT_EQ(b.State, 2);
    // Release reports separately whether the other buttons of the group must go up and whether a
    // click fires.
    const TReleaseResult r = MouseUp(b);
    EXPECT_EQ(b.Down, c.DownAfter);
    EXPECT_EQ(r.ReleaseGroup, c.ReleaseGroup);
    EXPECT_TRUE(r.Click);  // on release, wherever the pointer is
  }
}

TEST(GroupButton, StateChanges) {
  TGroupButtonState b;
  // WriteDown returns true only when Down actually changes.
  EXPECT_FALSE(WriteDown(b, false));  // the current value fires nothing
  MouseEnter(b);
  // State reads 1 after the pointer enters, 2 while down, and 0 once the button is disabled.
  EXPECT_EQ(b.State, 1);
  EXPECT_TRUE(WriteDown(b, true));
  EXPECT_EQ(b.State, 2);
  EXPECT_FALSE(MouseLeave(b));  // down keeps its look
  EXPECT_EQ(b.State, 2);
  EnabledChanged(b, false);  // an ungrouped button goes up
  EXPECT_FALSE(b.Down);
  EXPECT_EQ(b.State, 0);
  // A disabled button ignores the press, so the release reports no click either.
  MouseDown(b);  // disabled: nothing
  EXPECT_FALSE(b.Down);
  EXPECT_FALSE(MouseUp(b).Click);
}

// ---- the skin component ----

TEST_F(SkinFolder, ListsSelectsAndApplies) {
  // The extension is matched regardless of case, and the .txt file is left out of the list.
  WriteBytes(Dir / "b.tbf", Bytes(Patterned(2)));
  WriteBytes(Dir / "A.TBF", Bytes(Patterned(1)));
  WriteBytes(Dir / "c.txt", "not a scheme");
  // With no schemes loaded, selecting an index neither applies nor changes anything.
  Skin.SelectScheme(1);  // before the schemes are loaded: nothing
  EXPECT_EQ(Skin.SchemeOn, 0);
  EXPECT_EQ(Applied, 0);

  Skin.LoadSchemes();
  EXPECT_EQ(Skin.SchemeNames, (std::vector<std::string>{"A.TBF", "b.tbf"}));
  EXPECT_EQ(Skin.SchemeMax, 2);
  int located = 0;
  Skin.OnLocate = [&] { ++located; };
  // Index 1 picks b.tbf; the record is copied, kind 6 of the first array becomes ColorScreen, its
  // TabIndex picks the tab names, and the form is applied and located once each.
  Skin.SelectScheme(1);
  EXPECT_EQ(Skin.SchemeIndex, 1);
  EXPECT_EQ(Skin.SchemeOn, 1);
  EXPECT_EQ(Bytes(Skin.SkinScheme), Bytes(Patterned(2)));
  EXPECT_EQ(Skin.ColorScreen, Patterned(2).Face[6]);
  EXPECT_EQ(Skin.TabBMP, "Blue.bpx");  // TabIndex 1
  EXPECT_EQ(Skin.TabActiveBMP, "BlueActive.bpx");
  EXPECT_EQ(Skin.Scheme, 0);
  EXPECT_EQ(Applied, 1);
  EXPECT_EQ(located, 1);
}

TEST_F(SkinFolder, UnequalTabListsAreReportedAndChangeNothing) {
  // Makes TabActive one entry shorter than Tab, which LoadSchemes reports instead of pairing them.
  Skin.TabActive.pop_back();
  Skin.TabBMP = "Mine.bpx";
  Skin.LoadSchemes();
  EXPECT_EQ(Messages.StandardMessages, (std::vector<std::string>{"Tab and TabActive property must have equal string lines."}));
  EXPECT_TRUE(Skin.TabColors.empty());
  // The tab bitmap set by hand becomes the shared one, though no tab colours were built.
  EXPECT_EQ(Skin.SharedTabBMP, "Mine.bpx");
}

TEST_F(SkinFolder, IndexesFromFilesNeverRunPastALIst) {
  // An empty folder, then a desktop index past the list: nothing is read.
  Skin.LoadSchemes();
  const TSchemeRecord before = Patterned(5);
  Skin.SkinScheme = before;
  // Index 0 in an empty list and index 7 past its end both read nothing and leave SchemeIndex at
  // -1.
  Skin.SelectScheme(0);
  Skin.SelectScheme(7);
  EXPECT_EQ(Bytes(Skin.SkinScheme), Bytes(before));
  EXPECT_EQ(Skin.SchemeIndex, -1);

  // A file whose tab index has no pair keeps the bitmaps as they were.
  TSchemeRecord odd = Patterned(6);
  // Only two tab pairs exist, so 12 matches none; the colours load but the tab bitmaps stay as
  // they were.
  odd.TabIndex = 12;
  WriteBytes(Dir / "odd.tbf", Bytes(odd));
  Skin.LoadSchemes();
  Skin.SelectScheme(0);
  EXPECT_EQ(Skin.SkinScheme.Face, odd.Face);
  EXPECT_EQ(Skin.TabBMP, "Tan.bpx");
  EXPECT_EQ(Skin.TabColorsIndex, -1);

  // A short file in the list is refused with a message; the colours stay.
  WriteBytes(Dir / "a-short.tbf", Bytes(Patterned(7)).substr(0, 100));
  Skin.LoadSchemes();
  // Queues the answer to the error box the refused read shows.
  Messages.Answers = {TBoxButton::Ok};
  Skin.SelectScheme(0);
  EXPECT_EQ(Bytes(Skin.SkinScheme), Bytes(odd));
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_NE(Messages.Shown[0].Message.find("a-short.tbf"), std::string::npos);
}

TEST_F(SkinFolder, SaveAndSaveAs) {
  // Save before any scheme was chosen writes nothing.
  EXPECT_FALSE(Skin.Save());
  EXPECT_FALSE(fs::exists(Dir / "Untitled.tbf"));

  WriteBytes(Dir / "a.tbf", Bytes(Patterned(1)));
  WriteBytes(Dir / "b.tbf", Bytes(Patterned(2)));
  Skin.LoadSchemes();
  Skin.SelectScheme(1);
  Skin.SkinScheme.Face[0] = 0x0000FF;
  // The save writes SharedDialogColor into the record's DialogColor, as the check after the save
  // shows.
  Skin.SharedDialogColor = 0x445566;
  // Save asks before it replaces the scheme's file; No writes nothing.
  Messages.Answers = {TBoxButton::No};
  EXPECT_FALSE(Skin.Save());
  TSchemeRecord saved{};
  ASSERT_TRUE(ReadSchemeFile(Dir / "b.tbf", saved));
  EXPECT_EQ(Bytes(saved), Bytes(Patterned(2)));
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Kind, TBoxKind::Question);
  EXPECT_EQ(Messages.Shown[0].Message, "The colour scheme \"b.tbf\" already exists. Replace it?");
  Messages.Answers = {TBoxButton::Yes};
  ASSERT_TRUE(Skin.Save());
  ASSERT_TRUE(ReadSchemeFile(Dir / "b.tbf", saved));
  EXPECT_EQ(saved.Face[0], 0x0000FFu);
  EXPECT_EQ(saved.DialogColor, 0x445566u);
  EXPECT_EQ(Skin.SchemeIndex, 1);  // the list names the scheme in use
  EXPECT_EQ(Skin.SkinScheme.Face[0], 0x0000FFu);
  // The folder now holds only the two scheme files, so a save leaves no temporary file behind.
  for (const auto& e : fs::directory_iterator(Dir)) EXPECT_EQ(e.path().extension(), ".tbf");  // no temporary left

  // Save As over another scheme asks; No leaves that file alone.
  Messages.Answers = {TBoxButton::No};
  EXPECT_FALSE(Skin.SaveAs(Dir / "a.tbf"));
  ASSERT_TRUE(ReadSchemeFile(Dir / "a.tbf", saved));
  EXPECT_EQ(Bytes(saved), Bytes(Patterned(1)));
  Messages.Answers = {TBoxButton::Yes};
  EXPECT_TRUE(Skin.SaveAs(Dir / "a.tbf"));
  ASSERT_TRUE(ReadSchemeFile(Dir / "a.tbf", saved));
  EXPECT_EQ(saved.Face[0], 0x0000FFu);
  EXPECT_EQ(Skin.SchemeIndex, 0);
  const std::size_t asked = Messages.Shown.size();
  // "new.tbf" sorts after a.tbf and b.tbf, so after the save the list has three names and points
  // at index 2.
  ASSERT_TRUE(Skin.SaveAs(Dir / "new.tbf"));  // a new name asks nothing
  EXPECT_EQ(Messages.Shown.size(), asked);
  EXPECT_EQ(Skin.SchemeNames.size(), 3u);
  EXPECT_EQ(Skin.SchemeIndex, 2);
  // Saved outside the skin folder: no entry of the list is in use.
  fs::create_directories(Dir / "elsewhere");
  // The path lies outside the skin folder, so SchemeIndex becomes -1.
  ASSERT_TRUE(Skin.SaveAs(Dir / "elsewhere" / "a.tbf"));
  EXPECT_EQ(Skin.SchemeIndex, -1);
  // Opened again from the skin folder, the list names it.
  ASSERT_TRUE(Skin.OpenScheme(Dir / "new.tbf"));
  EXPECT_EQ(Skin.SchemeIndex, 2);

  // A failed write is reported and not taken for a save.
  Messages.Answers = {TBoxButton::Ok};
  const std::size_t shown = Messages.Shown.size();
  EXPECT_FALSE(Skin.SaveAs(Dir / "no-such-folder" / "x.tbf"));
  ASSERT_EQ(Messages.Shown.size(), shown + 1);
  EXPECT_EQ(Messages.Shown.back().Kind, TBoxKind::Error);
}

TEST(XiGradientComponent, StartingColoursAndUnassignedForm) {
  TXiGradient skin;
  EXPECT_EQ(skin.ColorGrad, 0xDAE0DEu);
  EXPECT_EQ(skin.ColorListShade, 0xDDDDDDu);
  EXPECT_EQ(skin.DisColorBorderBut, 0u);
  EXPECT_EQ(skin.ForeColorGradBar, 0xFFAE5Eu);
  TScriptedMessages messages;
  skin.Standard = &messages;
  bool located = false;
  skin.OnLocate = [&] { located = true; };
  // With no main form assigned, ApplyScheme reports that through the standard messages and still
  // calls OnLocate.
  skin.ApplyScheme();
  ASSERT_EQ(messages.StandardMessages.size(), 1u);
  EXPECT_EQ(messages.StandardMessages[0],
            "The property \"MainForm\" in XiGradient has not been assigned.\rAssign this property the name of the root "
            "form in the project.");
  EXPECT_TRUE(located);
}

}  // namespace
}  // namespace trevona
