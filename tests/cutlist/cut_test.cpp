#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cutlist/Cut.h"
#include "platform/FixedText.h"
#include "support/PrintedPages.h"

namespace trevona {
namespace {

std::vector<std::string> Lines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

// Every text printed, in order, whatever its document.
std::vector<std::string> PrintedTexts(const TRecordingPrinter& printer) {
  std::vector<std::string> texts;
  for (const auto& doc : printer.Documents)
    for (const auto& t : doc.Texts) texts.push_back(t.Text);
  return texts;
}

std::vector<int> LinesPerDocument(const TRecordingPrinter& printer) {
  std::vector<int> counts;
  for (const auto& doc : printer.Documents) counts.push_back(static_cast<int>(doc.Texts.size()));
  return counts;
}

void PrintList(TCut& cut, TRecordingPrinter& printer) {
  cut.Printer = &printer;
  cut.BeginPrint();
  cut.SetupPrint();
  cut.PrintList();
  cut.EndPrint();
}

// The list printed on a page of the size given under a picture `high`
// units high at zoom 1, which moves its lines down the page.
TRecordingPrinter PrintUnderPicture(const std::vector<std::string>& list, int width, int height, int lineGap,
                                    int high) {
  TRecordingPrinter printer(width, height);
  TCut cut;
  cut.Printer = &printer;
  cut.LineGap = lineGap;
  cut.List = list;
  cut.Picture = *MakeSolidImage(40, high, 1, 2, 3);
  cut.PrintZoom = 1;
  cut.BeginPrint();
  cut.SetupPrint();
  cut.PrintPicture();
  cut.EndPrint();
  return printer;
}

// `list` printed under a picture of every height that moves its lines down
// a page, on letter and A4, at two spacings: `look` is given each print and
// the words that say which it is. A fatal failure in `look` ends the walk.
void PrintUnderEveryPicture(const std::vector<std::string>& list,
                            const std::function<void(const TRecordingPrinter&, const std::string&)>& look) {
  const struct {
    const char* name;
    int width, height;
  } papers[] = {{"letter printable", 4800, 6300}, {"A4 printable", 4662, 6714}};
  for (const auto& paper : papers)
    for (int lineGap : {70, 150})
      for (int high = 1; high < 6000; high += 37) {
        look(PrintUnderPicture(list, paper.width, paper.height, lineGap, high),
             std::string(paper.name) + ", spacing " + std::to_string(lineGap) + ", under a picture " +
                 std::to_string(high + 275) + " units high");
        if (::testing::Test::HasFatalFailure()) return;
      }
}

TEST(CutColumns, PadEachColumnAndShareOnePendingLine) {
  TCut cut1, dadoList;
  const struct {
    int spacing;
    const char* text;
  } columns[] = {{6, "2"}, {8, "A1"}, {8, ""}, {28, "Top Rail(s)"}};
  for (const auto& c : columns) {
    cut1.Spacing = c.spacing;
    cut1.Text = c.text;
    cut1.AddColumn();
  }
  EXPECT_EQ(TCut::PendingLine(), "2     A1      Top Rail(s)                 ");
  EXPECT_EQ(TCut::PendingLine().size(), 42u);
  cut1.AddRule();  // the rule goes first; the pending line stays pending
  dadoList.Spacing = 3;
  dadoList.Text = "Longer than three";
  dadoList.AddColumn();
  cut1.EndLine();
  ASSERT_EQ(cut1.List.size(), 2u);
  EXPECT_EQ(cut1.List[0], std::string(95, '-'));
  EXPECT_EQ(cut1.List[1], "2     A1      Top Rail(s)                 Longer than three");
  EXPECT_TRUE(dadoList.List.empty());
  EXPECT_TRUE(TCut::PendingLine().empty());
  dadoList.EndLine();
  EXPECT_EQ(dadoList.List, std::vector<std::string>{""});
}

// Columns are counted in characters: a customer from "Zürich-Höngg" (two
// characters of two bytes each) leaves the shop column where every other
// line has it, on the screen and on the paper.
TEST(CutColumns, APaddedColumnIsAsManyCharactersWideWhateverItsBytes) {
  TCut cut;
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"Customer:", "Wood Shop:"},
      {"Zürich-Höngg, ZH 8049", "Bern, BE 3000"},
      {"Ærø, Å 5970", "Genève, GE 1201"},
      {"Springfield, IL 62704", "Peoria, IL 61602"}};
  for (const auto& [customer, shop] : rows) {
    cut.Spacing = 60;
    cut.Text = customer;
    cut.AddColumn();
    cut.Text = shop;
    cut.AddColumn();
    cut.EndLine();
  }
  ASSERT_EQ(cut.List.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(cut.List[i]);
    const std::size_t shopAt = cut.List[i].find(rows[i].second);
    ASSERT_NE(shopAt, std::string::npos);
    EXPECT_EQ(Utf8Length(cut.List[i].substr(0, shopAt)), 60u);
    EXPECT_EQ(Utf8Length(cut.List[i]), 120u);
  }
  EXPECT_EQ(PadToCharacters("Höngg", 3), "Höngg");  // never cut
}

// A line wider than the page shrinks the whole print's font just enough,
// on every page; the lines keep their places and pitch, and the next print
// that fits is at the font's own size again.
TEST(CutPrinting, AListWiderThanThePageIsPrintedInAFontScaledToItsWidestLine) {
  const std::string stock(25, 'M');
  const struct {
    std::vector<std::string> lines;
    int left;
    double scale;  // 10 pt: 50 units a character on the recording printer
  } cases[] = {
      {{std::string(95, '-')}, 0, 1},
      // 101 characters and blanks padding a column to 110: 4800 of 5050.
      {{std::string(76, 'x') + stock + std::string(9, ' '), "short"}, 0, 4800.0 / 5050},
      {{std::string(76, 'x') + stock}, 120, 4680.0 / 5050},
      // Characters, not bytes, are measured: 96 of them here.
      {{"Zürich-Höngg " + std::string(83, 'y')}, 0, 1},
      {{std::string(97, 'z')}, 0, 4800.0 / 4850},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.front());
    TRecordingPrinter printer(4800, 1000);
    TCut cut;
    cut.TextLeft = c.left;
    for (int i = 0; i < 25; ++i) cut.List.insert(cut.List.end(), c.lines.begin(), c.lines.end());
    PrintList(cut, printer);
    ASSERT_GT(printer.Documents.size(), 1u);
    EXPECT_EQ(PrintedTexts(printer), cut.List);
    for (const auto& doc : printer.Documents)
      for (std::size_t i = 0; i < doc.Texts.size(); ++i) {
        const auto& t = doc.Texts[i];
        EXPECT_NEAR(t.Scale, c.scale, 0.006);
        EXPECT_LE(t.Scale, c.scale + 1e-12);
        EXPECT_EQ(t.Font, cut.FontPrint);
        EXPECT_EQ(t.X, c.left);
        EXPECT_EQ(t.Y, static_cast<int>(i) * (TCut::PrintState().LineStep + cut.FontPrint.Size));
        const std::string ink = t.Text.substr(0, t.Text.find_last_not_of(' ') + 1);
        EXPECT_LE(c.left + Utf8Length(ink) * 50 * t.Scale, 4800.0);
      }
  }
  TRecordingPrinter printer(4800, 1000);
  TCut cut;
  cut.List = {"short"};
  printer.SetFontScale(0.5);
  PrintList(cut, printer);
  EXPECT_EQ(printer.Documents[0].Texts[0].Scale, 1);
}

TEST(CutPrinting, PagesTakeTheLinesTheirHeightAllows) {
  const struct {
    int pageHeight, fontSize, lineGap, lines;
    std::vector<int> perDocument;
    int step;
  } cases[] = {
      {6600, 10, 70, 200, {73, 73, 54}, 80},
      {6600, 10, 150, 80, {38, 38, 4}, 160},
      {6600, 10, 70, 73, {73}, 80},
      {6600, 10, 70, 0, {0}, 80},
      // Lower than one line: one line a page, every line once, a step
      // apart that would keep them from overlapping.
      {60, 10, 70, 3, {1, 1, 1}, 80},
      {0, 10, 70, 2, {1, 1}, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pageHeight << " " << c.lineGap << " " << c.lines);
    TRecordingPrinter printer(5100, c.pageHeight);
    TCut cut;
    cut.FontPrint.Size = c.fontSize;
    cut.LineGap = c.lineGap;
    cut.TextLeft = 120;
    cut.List = Lines(c.lines);
    PrintList(cut, printer);
    EXPECT_EQ(LinesPerDocument(printer), c.perDocument);
    EXPECT_EQ(PrintedTexts(printer), cut.List);
    EXPECT_EQ(TCut::PrintState().LineStep, c.step);
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(printer.Documents[0].Texts.empty() ? printer.Font : printer.Documents[0].Texts[0].Font, cut.FontPrint);
    if (c.lines > 1 && c.pageHeight == 6600) {
      EXPECT_EQ(printer.Documents[0].Texts[1].Y, c.step + c.fontSize);
      EXPECT_EQ(printer.Documents[0].Texts[1].X, 120);
    }
  }
  EXPECT_EQ(TCut().PageCenter, 0);
}

// A table's closing rules never take a page of their own. A cut list is
// printed at every length from one row to past two pages, on the
// recording printer's letter page and on the printable areas of letter and
// A4, at the usual and the widest spacing, alone and under a picture (a
// job print's page), ending as the lists end: a closing rule, two, or a
// blank line and a rule. Every page says something; every line with words
// is printed in order; a closing rule is left off only where it would have
// begun a page, so the list takes the pages its rows take.
TEST(CutPrinting, TheRulesThatCloseAListNeverTakeAPageOfTheirOwn) {
  const std::string rule = TCut::RuleLine();
  const struct {
    const char* name;
    int width, height;
  } papers[] = {{"letter page", 5100, 6600}, {"letter printable", 4800, 6300}, {"A4 printable", 4662, 6714}};
  const std::vector<std::vector<std::string>> endings = {{rule}, {rule, rule}, {" ", rule}};
  const TImage view = *MakeSolidImage(40, 30, 1, 2, 3);  // 575 units high at zoom 10
  for (const auto& paper : papers) {
    int faults = 0, allLeftOff = 0, partlyKept = 0;
    for (int lineGap : {70, 150})
      for (bool picture : {false, true}) {
        auto print = [&](const std::vector<std::string>& lines) {
          TRecordingPrinter printer(paper.width, paper.height);
          TCut cut;
          cut.Printer = &printer;
          cut.LineGap = lineGap;
          cut.List = lines;
          cut.BeginPrint();
          cut.SetupPrint();
          if (picture) {
            cut.Picture = view;
            cut.PrintZoom = 10;
            cut.PrintPicture();
          } else {
            cut.PrintList();
          }
          cut.EndPrint();
          return printer;
        };
        for (int rows = 1; rows <= 80; ++rows) {
          std::vector<std::string> table = {"Cabinet Name: Base30.k3D", rule, "Qty:  Part:         Width:  Length:",
                                            rule};
          for (int r = 0; r < rows; ++r) table.push_back("1     Part " + std::to_string(r) + "      12 1/2  30");
          const std::size_t words = table.size();
          const std::size_t pages = print(table).Documents.size();
          for (const auto& ending : endings) {
            std::vector<std::string> list = table;
            list.insert(list.end(), ending.begin(), ending.end());
            const TRecordingPrinter printer = print(list);
            const std::string where = std::string(paper.name) + ", spacing " + std::to_string(lineGap) +
                                      (picture ? ", under a picture, " : ", ") + std::to_string(rows) + " rows, " +
                                      std::to_string(ending.size()) + " closing lines";
            for (std::size_t d = 0; d < printer.Documents.size(); ++d)
              if (!test::PageSaysSomething(printer.Documents[d]) && faults++ < 3)
                ADD_FAILURE() << where << ": page " << d + 1 << " of " << printer.Documents.size()
                              << " holds only:\n"
                              << test::PageText(printer.Documents[d]);
            if (printer.Documents.size() != pages && faults++ < 3)
              ADD_FAILURE() << where << ": " << printer.Documents.size() << " pages, where its rows take " << pages;
            const std::vector<std::string> printed = PrintedTexts(printer);
            ASSERT_GE(printed.size(), words) << where;
            ASSERT_LE(printed.size(), list.size()) << where;
            EXPECT_EQ(printed, std::vector<std::string>(list.begin(), list.begin() + printed.size())) << where;
            if (printed.size() == words) ++allLeftOff;
            if (printed.size() > words && printed.size() < list.size()) ++partlyKept;
          }
        }
      }
    SCOPED_TRACE(paper.name);
    EXPECT_EQ(faults, 0);
    // The lengths met both: closing lines that all fell past the page's
    // foot, and a closing rule that still fitted under the last row there
    // while the next did not.
    EXPECT_GT(allLeftOff, 0);
    EXPECT_GT(partlyKept, 0);
  }
}

// A heading (a line that ends in ":", as "Face Frame(s):", "Milling Dado
// Locations For:" and the column heads end) never stands alone at a page's
// foot: it goes over to the next page with its first rows. A cut list with
// its estimate and a milling report is printed under pictures of every
// height that moves its lines down a page (a job print's page), on letter
// and A4; every line with words is printed once, in order.
TEST(CutPrinting, AHeadingIsNeverLeftAtAPagesFootWithoutItsFirstRows) {
  const std::string rule = TCut::RuleLine();
  std::vector<std::string> list = {"Todays Date: 12/13/2026", "Cabinet Name: Base30.k3D",
                                   "Cabinet Size: 30 x 34 1/2 x 24", rule,
                                   "Qty:  Label:  Parts:                      Width:         Length:        Stock:"};
  for (const auto& [heading, rows] :
       std::vector<std::pair<std::string, int>>{{"Face Frame(s):", 5}, {"Carcass Part(s):", 9}, {"Drawer Part(s):", 7}}) {
    list.insert(list.end(), {heading, " "});
    for (int r = 0; r < rows; ++r) list.push_back("1     A1      Part " + std::to_string(r) + "          1 1/2   21   Oak-3/4");
  }
  list.insert(list.end(), {rule, "BdFeet:       Wood Type:                         Price:", rule,
                           "2             Oak-3/4                           $9.00", rule,
                           "HardWood Total:                                 $9.00", rule, rule,
                           "Milling Dado Locations For:", "Cabinet Name: Base30.k3D", "Cabinet Size: 30 x 34 1/2 x 24",
                           rule, "Dadoes For The Bottom:                          Measured From Top:",
                           "Dado: Left Side Of Cabinet                      Position: To Center Of Dado       Depth:",
                           rule, "For Cabinet Bottom                              28 15/16          1/4", rule,
                           "Dado: Right Side Of Cabinet                     Position: To Center Of Dado       Depth:",
                           rule, "For Cabinet Bottom                              28 15/16          1/4", rule, rule});
  const auto heading = [](const std::string& line) {
    const std::size_t end = line.find_last_not_of(' ');
    return end != std::string::npos && line[end] == ':';
  };
  const auto words = [](const std::string& line) { return line.find_first_not_of("- ") != std::string::npos; };
  std::size_t lastWords = list.size();
  while (!words(list[lastWords - 1])) --lastWords;
  int faults = 0;
  ASSERT_NO_FATAL_FAILURE(PrintUnderEveryPicture(list, [&](const TRecordingPrinter& printer, const std::string& where) {
    const std::vector<std::string> printed = PrintedTexts(printer);
    ASSERT_GE(printed.size(), lastWords) << where;
    ASSERT_EQ(printed, std::vector<std::string>(list.begin(), list.begin() + printed.size())) << where;
    // Each heading printed, and the page its first row is printed on.
    std::size_t line = 0;
    for (std::size_t d = 0; d < printer.Documents.size(); ++d) {
      const auto& texts = printer.Documents[d].Texts;
      for (std::size_t t = 0; t < texts.size(); ++t, ++line) {
        if (!heading(texts[t].Text)) continue;
        std::size_t row = line + 1;
        while (row < list.size() && (!words(list[row]) || heading(list[row]))) ++row;
        if (row < list.size() && row - line >= texts.size() - t && faults++ < 3)
          ADD_FAILURE() << where << ": \"" << texts[t].Text << "\" ends page " << d + 1 << " of "
                        << printer.Documents.size() << " before its first row \"" << list[row] << "\":\n"
                        << test::PageText(printer.Documents[d]);
      }
    }
  }));
  EXPECT_EQ(faults, 0);

  // A heading and its first rows taller than the page are printed as they
  // come, a line a page, with no empty page before them.
  TRecordingPrinter low(4800, 250);
  TCut cut;
  cut.Printer = &low;
  cut.List = {"Face Frame(s):", " ", " ", "1     A1      Top Rail(s)"};
  PrintList(cut, low);
  EXPECT_EQ(PrintedTexts(low), cut.List);
  for (const auto& page : low.Documents) EXPECT_FALSE(page.Texts.empty());
}

// A rip list's part is its row, then its "Cabinets:" and "Quantity:"
// lines: printed under pictures of every height that moves its lines down
// a page, on letter and A4, at two spacings, each part's lines stand on one
// page, and the estimate's total goes over with the price above it, so no
// page holds a part's quantities without the part, nor the total alone.
TEST(CutPrinting, APartsLinesAndATotalWithItsPricesStayOnOnePage) {
  const std::string rule = TCut::RuleLine();
  std::vector<std::string> list = {"Todays Date: 12/13/2026", rule,
                                   "Qty/Cab        Parts                       Width          Length         Stock", rule};
  constexpr int kParts = 9;
  for (int p = 1; p <= kParts; ++p)
    list.insert(list.end(), {std::to_string(p) + "              Part " + std::to_string(p) +
                                 "                      1 1/2          21             Oak-3/4",
                             "Cabinets:      A1,  A" + std::to_string(p + 1), "Quantity:      1,   " + std::to_string(p),
                             rule});
  list.insert(list.end(), {rule, "BdFeet:       Wood Type:                         Price:", rule,
                           "2             Oak-3/4                           $9.00", rule,
                           "Total Materials:                                $9.00", rule});
  int faults = 0;
  ASSERT_NO_FATAL_FAILURE(PrintUnderEveryPicture(list, [&](const TRecordingPrinter& printer, const std::string& where) {
    const std::vector<std::string> printed = PrintedTexts(printer);
    ASSERT_EQ(printed, std::vector<std::string>(list.begin(), list.begin() + printed.size())) << where;
    for (std::size_t d = 0; d < printer.Documents.size(); ++d) {
      const auto& texts = printer.Documents[d].Texts;
      if (texts.empty()) continue;
      const std::string& first = texts.front().Text;
      const bool apart = first.starts_with("Cabinets:") || first.starts_with("Quantity:") ||
                         first.starts_with("Total Materials:");
      if (apart && faults++ < 3)
        ADD_FAILURE() << where << ": page " << d + 1 << " of " << printer.Documents.size()
                      << " begins away from the line it belongs to:\n"
                      << test::PageText(printer.Documents[d]);
    }
  }));
  EXPECT_EQ(faults, 0);
}

// Cut List > Spacing/Font/Zoom: at every text spacing the commands offer,
// for small and large print fonts, a printed line starts at least the
// font's height (size / 72 in., 600 units to the inch) below the one
// before, so no two overlap; each step down still brings the lines closer;
// where lines stood apart already (10 points at 70 and above) they stay
// where they were.
TEST(CutPrinting, LinesNeverOverlapAndEachLowerSpacingBringsThemCloser) {
  const std::map<std::pair<int, int>, int> kept = {{{10, 70}, 90}, {{10, 100}, 120}, {{10, 150}, 170}};
  for (int fontSize : {8, 10, 14, 24}) {
    int previous = 0;
    for (int lineGap = 30; lineGap <= 150; lineGap += 10) {
      SCOPED_TRACE(testing::Message() << fontSize << " pt, spacing " << lineGap);
      TRecordingPrinter printer;
      TCut cut;
      cut.FontPrint.Size = fontSize;
      cut.LineGap = lineGap;
      cut.List = Lines(3);
      PrintList(cut, printer);
      ASSERT_EQ(LinesPerDocument(printer), (std::vector<int>{3}));
      const auto& texts = printer.Documents[0].Texts;
      const int pitch = texts[1].Y - texts[0].Y;
      EXPECT_EQ(texts[2].Y - texts[1].Y, pitch);
      EXPECT_GE(pitch, fontSize * 600.0 / 72);
      EXPECT_GT(pitch, previous);
      if (auto it = kept.find({fontSize, lineGap}); it != kept.end()) {
        EXPECT_EQ(pitch, it->second);
      }
      previous = pitch;
    }
  }
}

TEST(CutPrinting, PictureFillsItsRectangleAndTheListFollows) {
  TRecordingPrinter printer(5400, 6600);  // wide enough for the picture
  TCut cut;
  cut.Printer = &printer;
  cut.FontPrint.Size = 10;
  cut.PrintLeft = 100;
  cut.Picture = *MakeSolidImage(1000, 800, 1, 2, 3);
  cut.List = Lines(30);
  cut.BeginPrint();
  cut.SetupPrint();
  EXPECT_EQ(cut.PageCenter, 2700);
  cut.PrintPicture();
  cut.EndPrint();
  ASSERT_EQ(printer.Documents.size(), 2u);
  ASSERT_EQ(printer.Documents[0].Pictures.size(), 1u);
  const TPrintRect rect = printer.Documents[0].Pictures[0].Rect;
  EXPECT_EQ(rect, (TPrintRect{100, 0, 5286, 4275}));
  EXPECT_EQ(rect.Width(), 5286 - cut.PrintLeft);
  // The list starts one step below the picture; lines at 4355 to 6425 fit.
  EXPECT_EQ(printer.Documents[0].Texts.front().Y, 4275 + 80);
  EXPECT_EQ(LinesPerDocument(printer), (std::vector<int>{24, 6}));
  EXPECT_EQ(PrintedTexts(printer), cut.List);
}

TEST(CutPrinting, GraphicOnlyPrintsThePictureOnce) {
  TRecordingPrinter printer;
  TCut cut;
  cut.Printer = &printer;
  cut.Picture = *MakeSolidImage(100, 80, 1, 2, 3);
  cut.List = Lines(3);
  cut.GraphicOnly = true;
  cut.BeginPrint();
  cut.SetupPrint();
  cut.PrintPicture();
  EXPECT_FALSE(cut.GraphicOnly);
  EXPECT_TRUE(printer.Documents[0].Texts.empty());
  cut.PrintPicture();
  cut.EndPrint();
  EXPECT_EQ(printer.Documents[0].Pictures.size(), 2u);
  EXPECT_EQ(PrintedTexts(printer), cut.List);
}

// A job's picture of a cabinet, printed to fill its page: the view's white
// around the cabinet is left off (a thin white border kept), so the
// cabinet, not the empty view, takes the page's height or width. A picture
// that is all white is printed whole.
TEST(CutPrinting, APictureThatFillsItsPageLeavesOffTheWhiteAroundItsSubject) {
  std::vector<std::uint8_t> pixels(100 * 80 * 3, 0xFF);
  for (int y = 20; y < 60; ++y)
    for (int x = 10; x < 30; ++x)
      for (int c = 0; c < 3; ++c) pixels[(static_cast<std::size_t>(y) * 100 + static_cast<std::size_t>(x)) * 3 + c] = 90;
  const struct {
    const char* what;
    TImage picture;
    int width, height;  // of the picture printed
  } cases[] = {{"a cabinet in the middle of its view", *MakeImage(100, 80, 3, pixels), 24, 44},
               {"an empty view", *MakeSolidImage(40, 30, 0xFF, 0xFF, 0xFF), 40, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TRecordingPrinter printer(4800, 6300);
    TCut cut;
    cut.Printer = &printer;
    cut.Picture = c.picture;
    cut.GraphicOnly = true;
    cut.PictureFillsPage = true;
    cut.BeginPrint();
    cut.SetupPrint();
    cut.PrintPicture();
    cut.EndPrint();
    ASSERT_EQ(printer.Documents.size(), 1u);
    ASSERT_EQ(printer.Documents[0].Pictures.size(), 1u);
    const auto& printed = printer.Documents[0].Pictures[0];
    EXPECT_EQ(std::make_pair(printed.PictureWidth, printed.PictureHeight), std::make_pair(c.width, c.height));
    EXPECT_TRUE(printed.Rect.Width() >= 4790 || printed.Rect.Height() >= 6290)
        << printed.Rect.Width() << " x " << printed.Rect.Height();
    EXPECT_LE(printed.Rect.Right, 4800);
    EXPECT_LE(printed.Rect.Bottom, 6300);
  }
}

TEST(CutPrinting, TooTallPictureIsScaledToAPageAndTheListStillPrints) {
  for (int listedBefore : {0, 50}) {
    SCOPED_TRACE(listedBefore);
    TRecordingPrinter printer;
    TCut cut;
    cut.Printer = &printer;
    cut.FontPrint.Size = 10;
    cut.Picture = *MakeSolidImage(1000, 1500, 1, 2, 3);  // 7500 units at zoom 5
    cut.BeginPrint();
    cut.SetupPrint();
    cut.List = Lines(listedBefore);
    cut.PrintList();
    cut.List = Lines(10);
    cut.PrintPicture();
    cut.EndPrint();
    // A list already on the page: the picture begins the next one, and
    // the list follows below it.
    const std::size_t pictureDoc = listedBefore ? 1 : 0;
    ASSERT_EQ(printer.Documents.size(), pictureDoc + 2);
    const auto& doc = printer.Documents[pictureDoc];
    ASSERT_EQ(doc.Pictures.size(), 1u);
    const TPrintRect rect = doc.Pictures[0].Rect;
    EXPECT_EQ(rect.Top, 0);
    EXPECT_LT(rect.Bottom + 2 * 80 + 10, 6600);
    EXPECT_NEAR(static_cast<double>(rect.Width()) / rect.Height(), 5286.0 / 7775.0, 1e-3);
    ASSERT_EQ(doc.Texts.size(), 1u);
    EXPECT_EQ(doc.Texts[0].Y, rect.Bottom + 80);
    std::vector<std::string> expected = Lines(listedBefore);
    for (const auto& line : Lines(10)) expected.push_back(line);
    EXPECT_EQ(PrintedTexts(printer), expected);
  }
}

// A wide 3D view (1182 pixels) at the print zooms: the whole view on the
// page, narrowed with its proportions kept, and the list below it.
TEST(CutPrinting, TooWidePictureIsNarrowedToThePage) {
  struct TCase {
    int width, height, zoom;
    bool pageWide;  // else the page's height bounds it
  };
  for (const TCase c : {TCase{1182, 500, 5, true}, TCase{1182, 500, 10, true}, TCase{1182, 1500, 10, true},
                        TCase{1182, 40, 5, true}, TCase{1182, 3000, 10, false}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " zoom " << c.zoom);
    TRecordingPrinter printer;  // 5100 x 6600
    TCut cut;
    cut.Printer = &printer;
    cut.FontPrint.Size = 10;
    cut.PrintLeft = 100;
    cut.PrintZoom = c.zoom;
    cut.Picture = *MakeSolidImage(c.width, c.height, 1, 2, 3);
    cut.List = Lines(3);
    cut.BeginPrint();
    cut.SetupPrint();
    cut.PrintPicture();
    cut.EndPrint();
    ASSERT_FALSE(printer.Documents.empty());
    const auto& doc = printer.Documents[0];
    ASSERT_EQ(doc.Pictures.size(), 1u);
    const TPrintRect rect = doc.Pictures[0].Rect;
    EXPECT_EQ(PrintedTexts(printer), cut.List);
    EXPECT_EQ(rect.Left, 100);
    EXPECT_EQ(rect.Top, 0);
    EXPECT_LE(rect.Right, 5100);
    if (c.pageWide) {
      EXPECT_GE(rect.Right, 5090);  // narrowed to the page, not more
      ASSERT_FALSE(doc.Texts.empty());  // the list begins below the picture
      EXPECT_EQ(doc.Texts[0].Y, rect.Bottom + 80);
    }
    EXPECT_LT(rect.Bottom + 2 * 80 + 10, 6600);
    const double unscaled = static_cast<double>(c.width * c.zoom + 286 - 100) / (c.height * c.zoom + 275);
    EXPECT_NEAR(static_cast<double>(rect.Width()) / rect.Height(), unscaled, unscaled * 2e-3);
  }
}

class ScriptedViewer : public IReportViewer {
 public:
  std::vector<TCutViewerContent> Shown;
  void ShowModal(const TCutViewerContent& content) override { Shown.push_back(content); }
};

class ScriptedFonts : public IFontChooser {
 public:
  std::deque<std::optional<TTextFont>> Answers;
  std::vector<TTextFont> Presets;
  std::optional<TTextFont> ChooseFixedPitchFont(const TTextFont& preset) override {
    Presets.push_back(preset);
    auto answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
};

TEST(CutViewer, ShowsACopyOfTheListInTheSkinOrItsOwnColours) {
  ScriptedViewer viewer;
  TCut cut;
  cut.Viewer = &viewer;
  cut.List = {"a", "b"};
  cut.ListViewer = false;
  cut.ShowViewer();  // swallowed
  cut.ShowViewer();
  ASSERT_EQ(viewer.Shown.size(), 1u);
  const TCutViewerContent& plain = viewer.Shown[0];
  EXPECT_EQ(plain.Title, "CutList Viewer");
  EXPECT_EQ(plain.Width, 720);
  EXPECT_EQ(plain.Height, 474);
  EXPECT_EQ(plain.BevelWidth, 4);
  EXPECT_EQ(plain.Lines, cut.List);
  EXPECT_EQ(plain.Font, (TTextFont{"Courier New", 9, true}));
  EXPECT_EQ(plain.Face, 0xFFFFFFu);
  EXPECT_EQ(plain.Grad, 14344414u);
  EXPECT_EQ(plain.Light, 8224125u);
  EXPECT_EQ(plain.Dark, 6447714u);
  EXPECT_EQ(plain.ListColour, 0xFFFFFFu);

  TSkinColours skin;
  skin.Panel.Gradient = 1234;
  skin.NotesShade = 5678;
  cut.Gradient = &skin;
  cut.ShowViewer();
  const TCutViewerContent& skinned = viewer.Shown[1];
  for (TColour c : {skinned.Face, skinned.Grad, skinned.Light, skinned.Dark}) EXPECT_EQ(c, 1234u);
  EXPECT_EQ(skinned.ListColour, 5678u);
}

// A source whose one thing read answers `words` while `changed` is set.
TListSourcePtr SourceOf(const bool& changed, const char* words) {
  return std::make_shared<const TListSource>(
      std::vector<TSourceCheck>{[&changed, words] { return changed ? std::string(words) : std::string(); }});
}

// A list made from a cabinet that was changed afterwards says so above the
// list in the viewer and first on the print; the same list from an
// unchanged cabinet, and a copy kept for a print from before the change,
// show the list alone. Another report written over it is asked about as
// the rows it was written from are, and says in their words what changed.
TEST(CutViewer, AListMadeBeforeItsCabinetChangedSaysSo) {
  ScriptedViewer viewer;
  TRecordingPrinter printer;
  TCut cut;
  cut.Viewer = &viewer;
  cut.List = Lines(3);
  bool changed = false;
  cut.MadeFrom(SourceOf(changed, kCabinetChanged));
  TCut keptBefore = cut;
  keptBefore.KeepNoticeAsNow();
  const std::string notice = "NOT CURRENT: the cabinet was changed after this list was made. Make the list again.";
  const std::vector<std::string> withNotice = {notice, "line 0", "line 1", "line 2"};
  bool rowsChanged = false;
  TListSourcePtr rows = SourceOf(rowsChanged, kMaterialsChanged);
  const std::string rowsNotice = "NOT CURRENT: the material lists were changed after this list was made. Make the "
                                 "list again.";

  struct Step {
    const char* What;
    std::function<void()> Do;
    std::string Notice;
  };
  const std::vector<Step> steps = {
      {"unchanged", [] {}, ""},
      {"the cabinet changed", [&] { changed = true; }, notice},
      {"changed back", [&] { changed = false; }, ""},
      {"changed again", [&] { changed = true; }, notice},
      {"another report written over it", [&] { cut.List = {"Door list"}; }, ""},
      {"the rows it was written from known", [&] { cut.RowsSource = &rows; }, ""},
      {"the rows' material lists changed", [&] { rowsChanged = true; }, rowsNotice},
      {"the first list back, made again", [&] {
         cut.List = Lines(3);
         changed = false;
         cut.MadeFrom(SourceOf(changed, kCabinetChanged));
       }, ""},
      {"its cabinet changed", [&] { changed = true; }, notice},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.What);
    step.Do();
    viewer.Shown.clear();
    printer.Documents.clear();
    cut.ShowViewer();
    PrintList(cut, printer);
    ASSERT_EQ(viewer.Shown.size(), 1u);
    EXPECT_EQ(cut.OutdatedNotice(), step.Notice);
    std::vector<std::string> expected = cut.List;
    if (!step.Notice.empty()) expected.insert(expected.begin(), step.Notice);
    EXPECT_EQ(viewer.Shown[0].Lines, expected);
    EXPECT_EQ(PrintedTexts(printer), expected);
  }
  // The copy taken before any change prints the list alone still.
  changed = true;
  printer.Documents.clear();
  PrintList(keptBefore, printer);
  EXPECT_EQ(PrintedTexts(printer), Lines(3));
}

TEST(CutViewer, FontChoosersKeepTheFontOnCancel) {
  ScriptedFonts fonts;
  TCut cut;
  cut.FontChooser = &fonts;
  const TTextFont chosen{"DejaVu Sans Mono", 14, false};
  fonts.Answers = {chosen, std::nullopt, std::nullopt};
  cut.ChooseFontPrint();
  EXPECT_EQ(cut.FontPrint, chosen);
  cut.ChooseFontPrint();
  EXPECT_EQ(cut.FontPrint, chosen);
  const TTextFont viewerFont = cut.FontCut;
  cut.ChooseFontCut();
  EXPECT_EQ(cut.FontCut, viewerFont);
  EXPECT_EQ(fonts.Presets, (std::vector<TTextFont>{TTextFont{"Courier New", 10, true}, chosen, viewerFont}));
}

}  // namespace
}  // namespace trevona
