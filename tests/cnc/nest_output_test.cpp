// The nesting output without its window: label layout, sheet pages, the
// sheet drawing, saving a nest, label sheets; and the CNC settings file.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <set>

#include "CncFixture.h"
#include "support/CommaLocale.h"
#include "support/KilledRun.h"
#include "support/PlantedLinks.h"
#include "support/Unprivileged.h"
#include "cnc/CNCSettings.h"
#include "cnc/DXFForm.h"
#include "cnc/NestOutput.h"
#include "platform/Files.h"
#include "platform/NumberText.h"

namespace trevona::test {
namespace {

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

const char* const kFormat = "Columns,150,2700\r\nTop,150\r\nGap,40\r\nSpacing,70\r\nTextOffset,20\r\nScreenScale,8\r\n"
                            "PrintScale,50\r\n";

using NestOutput = TempDataFolder;

// What the nest folder's record holds after the line that ties it to the
// program.
std::string NestRecord(const fs::path& folder) { return OwnRecordsIn(folder, kSavedNestRecord, kSavedNestKind); }

// LableFormat.txt of a shop that sets its "Spacing" to `spacing`, read.
TLabelFormat SpacedFormat(const fs::path& data, const char* spacing) {
  TLabelFormat f;
  Write(data / "LableFormat.txt", std::string("Columns,150,2700\r\nTop,150\r\nGap,40\r\nSpacing,") + spacing +
                                      "\r\nTextOffset,20\r\nScreenScale,8\r\nPrintScale,50\r\n");
  EXPECT_FALSE(ReadLabelFormat(data, f));
  return f;
}

// `line` printed at least its letters' height (10 points, 84 printer units)
// under `above`.
void ExpectApart(const TRecordingPrinter::TTextItem& above, const TRecordingPrinter::TTextItem& line) {
  EXPECT_GE(line.Y - above.Y, 84) << "\"" << line.Text << "\" at " << line.Y << " under \"" << above.Text << "\" at "
                                  << above.Y;
}

TEST_F(NestOutput, LabelFormatReadsWholeNumbersAndRefusesTheRestUnchanged) {
  TLabelFormat f;
  EXPECT_EQ(ReadLabelFormat(Data, f).Text, "Missing the LableFormat.txt file. Please reinstall the program.");
  EXPECT_EQ(f.DrawScale, 0.1);

  Write(Data / "LableFormat.txt", kFormat);
  ASSERT_FALSE(ReadLabelFormat(Data, f));
  EXPECT_EQ(f.Column1X, 150);
  EXPECT_EQ(f.Column2X, 2700);
  EXPECT_EQ(f.Top, 150);
  EXPECT_EQ(f.LabelGap, 40);
  EXPECT_EQ(f.LineSpacing, 70);
  EXPECT_EQ(f.TextOffset, 20);
  EXPECT_EQ(f.PrintScale, 50);
  EXPECT_EQ(f.DrawScale, 1.0 / 8);

  // A file cut short, at a line's end or in the middle of a line where a
  // whole number stands, says so by its count of lines.
  const std::string whole = kFormat;
  for (const std::size_t lines : {0, 1, 6}) {
    std::size_t end = 0;
    for (std::size_t at = 0; at < lines; ++at) end = whole.find(at == 5 ? "8\r\n" : "\r\n", end) + (at == 5 ? 1 : 2);
    Write(Data / "LableFormat.txt", whole.substr(0, end));
    const TLabelFormat before = f;
    EXPECT_EQ(ReadLabelFormat(Data, f).Text,
              "LableFormat.txt holds " + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
                  ", and the label layout needs 7: the label columns, the top, the gap, the line spacing, the raise "
                  "of the sheet's texts, the screen scale and the print scale. The layout stays as it was.");
    EXPECT_EQ(std::memcmp(&f, &before, sizeof f), 0);
  }

  const std::string bad =
      "Data in lable format file must be in whole numbers except for the first word in each line with a comma between.";
  for (const std::string& from : {std::string("Gap,40"), std::string("ScreenScale,8"), std::string("PrintScale,50"),
                                  std::string("Top,150")})
    for (const std::string to : {"1.5", "abc"}) {
      std::string text = kFormat;
      text.replace(text.find(from), from.size(), from.substr(0, from.find(',') + 1) + to);
      Write(Data / "LableFormat.txt", text);
      const TLabelFormat before = f;
      const TNestMessage m = ReadLabelFormat(Data, f);
      EXPECT_EQ(m.Text, bad) << from << " -> " << to;
      EXPECT_EQ(f.Top, before.Top);
      EXPECT_EQ(f.LabelGap, before.LabelGap);
      EXPECT_EQ(f.PrintScale, before.PrintScale);
      EXPECT_EQ(f.DrawScale, before.DrawScale);
    }
}

// `text` with its line `key` set to `line`, each "%" standing for `value`.
std::string WithLine(std::string text, const std::string& key, std::string line, int value) {
  for (std::size_t at; (at = line.find('%')) != std::string::npos;) line.replace(at, 1, std::to_string(value));
  const std::size_t at = text.find(key + ",");
  return text.replace(at, text.find("\r\n", at) - at, line);
}

// A value outside the range a label sheet or a printed sheet can use is
// refused in words that name it, its line and its range, and the layout
// stays as it was. Each end of every range is taken: the labels print, and
// so does a sheet with its three captions and its scale on the page.
TEST_F(NestOutput, LabelFormatRefusesEachValueOutsideItsRangeByName) {
  struct TCase {
    const char* key;
    const char* line;
    const char* name;
    int lineNo, least, most;
    const char* unit;
  };
  const TCase cases[] = {
      {"Columns", "Columns,%,2700", "left edge of the first label column", 1, 0, 6000, "printer units"},
      {"Columns", "Columns,150,%", "left edge of the second label column", 1, 0, 6000, "printer units"},
      {"Top", "Top,%", "top of a label column", 2, 0, 6000, "printer units"},
      {"Gap", "Gap,%", "gap after a label", 3, 0, 600, "printer units"},
      {"Spacing", "Spacing,%", "line spacing", 4, 0, 600, "printer units"},
      {"TextOffset", "TextOffset,%", "raise of the printed sheet's texts", 5, -600, 600, "printer units"},
      {"ScreenScale", "ScreenScale,%", "screen scale", 6, 1, 100, "pixels an inch"},
      {"PrintScale", "PrintScale,%", "print scale", 7, 1, 600, "printer units an inch (1:600 to 1:1)"},
  };
  TLabelFormat f;
  Write(Data / "LableFormat.txt", kFormat);
  ASSERT_FALSE(ReadLabelFormat(Data, f));
  for (const TCase& c : cases)
    for (const int value : {c.least - 1, c.most + 1, -100, -50, 0, 7000, 100000, -99999999, 999999999}) {
      if (value >= c.least && value <= c.most) continue;
      SCOPED_TRACE(std::string(c.line) + " with " + std::to_string(value));
      Write(Data / "LableFormat.txt", WithLine(kFormat, c.key, c.line, value));
      const TLabelFormat before = f;
      const TNestMessage m = ReadLabelFormat(Data, f);
      EXPECT_EQ(m.Text, "The " + std::string(c.name) + " " + std::to_string(value) + " (line " +
                            std::to_string(c.lineNo) + " of LableFormat.txt) must lie between " +
                            std::to_string(c.least) + " and " + std::to_string(c.most) + " " + c.unit + ".");
      EXPECT_EQ(std::memcmp(&f, &before, sizeof f), 0);
    }
  // A whole number too long for any number the layout holds is named as
  // the file writes it, by its range, never called no whole number.
  for (const TCase& c : {cases[0], cases[2], cases[7]})
    for (const char* value : {"2147483648", "-99999999999", "99999999999999999999", "+000000000000000000007000"}) {
      std::string line = c.line;
      line.replace(line.find('%'), 1, value);
      SCOPED_TRACE(line);
      Write(Data / "LableFormat.txt", WithLine(kFormat, c.key, line, 0));
      const TLabelFormat before = f;
      EXPECT_EQ(ReadLabelFormat(Data, f).Text, "The " + std::string(c.name) + " " + value + " (line " +
                                                   std::to_string(c.lineNo) + " of LableFormat.txt) must lie between " +
                                                   std::to_string(c.least) + " and " + std::to_string(c.most) + " " +
                                                   c.unit + ".");
      EXPECT_EQ(std::memcmp(&f, &before, sizeof f), 0);
    }
  for (const bool most : {false, true}) {
    SCOPED_TRACE(most ? "every value at its most" : "every value at its least");
    std::string text = kFormat;
    for (const TCase& c : cases)
      text = WithLine(text, c.key, std::string(c.key) == "Columns" ? "Columns,%,%" : c.line, most ? c.most : c.least);
    Write(Data / "LableFormat.txt", text);
    ASSERT_FALSE(ReadLabelFormat(Data, f)) << text;
    ASSERT_EQ(f.PrintScale, most ? 600 : 1);
    TRecordingPrinter labels(5100, 6600);
    PrintLabels(labels, std::vector<std::string>(4 * 31, "Label line"), {}, f);
    EXPECT_EQ(labels.Documents.size(), 2u) << "31 labels: a page of 30 and one";
    TRecordingPrinter sheet(5100, 6600);
    PrintSheet(sheet, SheetPage("x,48,96,1,Birch ply-0.75,13", f.DrawScale), "0\r\nEOF\r\n", "Kitchen.kpJ",
               {"Kartika", 9, false, false}, {"Courier New", 10, true, false}, f);
    ASSERT_EQ(sheet.Documents.size(), 1u);
    const auto& t = sheet.Documents[0].Texts;
    ASSERT_EQ(t.size(), 3u) << "the sheet's three captions";
    for (const auto& caption : t) EXPECT_LT(caption.Y, 6600) << caption.Text;
    // The ratio reads as the scale: 600 units an inch is life size.
    EXPECT_NE(t[2].Text.find(most ? ", made smaller than the print scale 600 of LableFormat.txt (1:1)"
                                  : "Scale: 1:600, the print scale 1 of LableFormat.txt"),
              std::string::npos)
        << t[2].Text;
  }
}

TEST_F(NestOutput, PageSizesFollowTheScreenScale) {
  struct Case {
    int scale, clientWidth, clientHeight;
  };
  // At 5 the reciprocal is not exact: 96 and 48 inches come to 479 and 239.
  for (const Case c : {Case{8, 778, 425}, Case{5, 530, 280}, Case{10, 969, 520}}) {
    const double drawScale = 1.0 / c.scale;
    const TSheetPage p = SheetPage("/d/Birch ply-0.75-1.dxf,48,96,1,Birch ply-0.75,13", drawScale);
    EXPECT_EQ(p.ClientWidth, c.clientWidth) << c.scale;
    EXPECT_EQ(p.ClientHeight, c.clientHeight) << c.scale;
    EXPECT_EQ(p.Yield, "13%");
    EXPECT_EQ(p.Material, "Birch ply-0.75");
  }
}

// The window draws a sheet as large as its screen area holds it whole: the
// client the page asks for at that scale never passes the area.
TEST_F(NestOutput, FitScaleShowsTheWholeSheetInTheArea) {
  struct Case {
    double length, width;
    int areaWidth, areaHeight;
    double pixelsPerInch;  // 0: the file's scale stays
  };
  const Case cases[] = {
      {96, 48, 1264, 976, 1254.0 / 96},  // the width bounds a 1280 x 1024 screen
      {96, 48, 784, 552, 774.0 / 96},    // an 800 x 600 screen
      {96, 48, 1000, 300, 259.0 / 48},   // a wide, low area: the height bounds
      {120, 60, 1264, 976, 1254.0 / 120},
      {96, 48, 0, 0, 0},                 // no screen
      {0, 48, 1264, 976, 0},             // no sheet size
  };
  for (const Case& c : cases) {
    const double scale = FitDrawScale(c.length, c.width, c.areaWidth, c.areaHeight, 0.125);
    if (c.pixelsPerInch == 0) {
      EXPECT_EQ(scale, 0.125) << c.areaWidth;
      continue;
    }
    EXPECT_NEAR(1.0 / scale, c.pixelsPerInch, 1e-9) << c.length << " in an area of " << c.areaWidth;
    const TSheetPage p = SheetPage("/d/S-1.dxf," + std::to_string(c.width) + "," + std::to_string(c.length) +
                                       ",1,S,50",
                                   scale);
    EXPECT_LE(p.ClientWidth, std::max(530, c.areaWidth));
    EXPECT_LE(p.ClientHeight, c.areaHeight);
    // and fills it along the side that bounds it, to a pixel
    EXPECT_TRUE(p.ClientWidth >= c.areaWidth - 1 || p.ClientHeight >= c.areaHeight - 1) << c.areaWidth;
  }
}

// A stock key shown to a person: the thickness in the unit mode; a key that
// names no thickness in inches (a list of an earlier run) stays as written.
TEST_F(NestOutput, StockAndSheetLengthsShowInTheUnitMode) {
  struct Case {
    const char* key;
    TUnitMode mode;
    bool high;
    const char* shown;
  };
  const Case cases[] = {
      {"Oak-0.75", TUnitMode::Fractions, false, "Oak-3/4"},
      {"Oak-0.75", TUnitMode::Decimals, false, "Oak-0.75"},
      {"Oak-0.75", TUnitMode::Millimetres, false, "Oak-19"},
      {"Birch ply-0.53125", TUnitMode::Fractions, true, "Birch ply-17/32"},
      {"Oak-1", TUnitMode::Fractions, false, "Oak-1"},
      {"Red-Oak-0.5", TUnitMode::Millimetres, false, "Red-Oak-13"},
      {"Birch ply-3/4", TUnitMode::Millimetres, false, "Birch ply-3/4"},
      {"Oak", TUnitMode::Millimetres, false, "Oak"},
      {"Oak-", TUnitMode::Millimetres, false, "Oak-"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownStock(c.key, c.mode, c.high), c.shown) << c.key;
  EXPECT_EQ(ShownLength("48", TUnitMode::Fractions, false), "48");
  EXPECT_EQ(ShownLength("48.5", TUnitMode::Fractions, false), "48 1/2");
  EXPECT_EQ(ShownLength("96", TUnitMode::Millimetres, false), "2438");
  EXPECT_EQ(ShownLength("x", TUnitMode::Millimetres, false), "x");
  const TSheetPage page = SheetPage("/d/Birch ply-0.75-1.dxf,48,96,1,Birch ply-0.75,13", 0.1, TUnitMode::Millimetres,
                                    false);
  EXPECT_EQ(page.Material, "Birch ply-0.75");
  EXPECT_EQ(page.MaterialShown, "Birch ply-19");
  EXPECT_EQ(page.WidthShown, "1219");
  EXPECT_EQ(page.LengthShown, "2438");
  EXPECT_EQ(page.WidthInches, 48);
}

TEST_F(NestOutput, PagingWrapsBothWays) {
  EXPECT_EQ(NextPage(2, 1, 3), 0);
  EXPECT_EQ(NextPage(0, -1, 3), 2);
  EXPECT_EQ(NextPage(0, 1, 3), 1);
  EXPECT_EQ(NextPage(0, 1, 1), 0);
}

TEST_F(NestOutput, SheetDrawingMapsOutlinesCirclesAndTextsAndStopsAtTheEnd) {
  const std::string sheet =
      "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nPOLYLINE\r\n8\r\nCutOut\r\n66\r\n1\r\n62\r\n0\r\n10\r\n0\r\n20\r\n0\r\n30\r\n"
      "0\r\n39\r\n-0.75\r\n70\r\n1\r\n"
      "0\r\nVERTEX\r\n8\r\nCutOut\r\n10\r\n1\r\n20\r\n1\r\n30\r\n0\r\n"
      "0\r\nVERTEX\r\n8\r\nCutOut\r\n10\r\n11\r\n20\r\n1\r\n30\r\n0\r\n"
      "0\r\nVERTEX\r\n8\r\nCutOut\r\n10\r\n11\r\n20\r\n6\r\n30\r\n0\r\n"
      "0\r\nSEQEND\r\n8\r\nCutOut\r\n"
      "0\r\nCIRCLE\r\n8\r\nHole\r\n62\r\n0\r\n10\r\n2\r\n20\r\n2\r\n30\r\n0\r\n39\r\n0\r\n40\r\n0.125\r\n210\r\n0\r\n"
      "220\r\n0\r\n230\r\n1\r\n"
      "0\r\nTEXT\r\n8\r\n0\r\n7\r\nStyle1\r\n10\r\n1\r\n20\r\n1\r\n30\r\n0\r\n11\r\n0\r\n21\r\n0\r\n31\r\n0\r\n40\r\n"
      "0.5\r\n50\r\n0\r\n1\r\nSide-A1\r\n"
      "0\r\nENDSEC\r\n";  // cut short: no end of file
  const TSheetPage p = SheetPage("x,48,96,1,M,13", 0.125);
  TRecordingPrinter screen;
  screen.BeginDoc();
  DrawSheet(sheet, p, 0.125, true, 0, screen);
  const auto& doc = screen.Documents.at(0);
  ASSERT_EQ(p.ClientHeight, 425);
  ASSERT_EQ(doc.Lines.size(), 3u);
  EXPECT_EQ(doc.Lines[0], (TPrintRect{13, 412, 93, 412}));
  EXPECT_EQ(doc.Lines[1], (TPrintRect{93, 412, 93, 372}));
  EXPECT_EQ(doc.Lines[2], (TPrintRect{93, 372, 13, 412}));
  ASSERT_EQ(doc.Ellipses.size(), 1u);
  EXPECT_EQ(doc.Ellipses[0], (TPrintRect{19, 404, 22, 401}));
  ASSERT_EQ(doc.Texts.size(), 1u);
  EXPECT_EQ(doc.Texts[0].X, 13);
  EXPECT_EQ(doc.Texts[0].Y, 406);
  EXPECT_EQ(doc.Texts[0].Text, "Side-A1");
}

TEST_F(NestOutput, LabelsPrintThirtyAPageEachPageItsOwnJob) {
  TLabelFormat f;
  Write(Data / "LableFormat.txt", kFormat);
  ASSERT_FALSE(ReadLabelFormat(Data, f));
  const TTextFont font{"Courier New", 10, true, false};
  struct Case {
    int labels;
    std::vector<int> perJob;
  };
  for (const Case& c : {Case{3, {3}}, Case{16, {16}}, Case{30, {30}}, Case{31, {30, 1}}, Case{0, {}}}) {
    std::vector<std::string> lines;
    for (int i = 0; i < c.labels; ++i)
      for (const char* l : {"Side", "Cabinet: Base1", "Sheet: 1", "Project: Kitchen"}) lines.push_back(l);
    TRecordingPrinter printer;
    PrintLabels(printer, lines, font, f);
    ASSERT_EQ(printer.Documents.size(), c.perJob.size()) << c.labels;
    for (std::size_t d = 0; d < c.perJob.size(); ++d) {
      EXPECT_TRUE(printer.Documents[d].Ended);
      EXPECT_EQ(printer.Documents[d].Texts.size(), 4u * c.perJob[d]) << c.labels;
    }
    if (c.labels == 16) {
      const auto& t = printer.Documents[0].Texts;
      EXPECT_EQ(t[60].X, 2700);  // the 16th label tops column 2
      EXPECT_EQ(t[60].Y, 150);
      EXPECT_EQ(t[56].X, 150);
    }
    if (c.labels == 31) {
      EXPECT_EQ(printer.Documents[1].Texts[0].X, 150);
    }
  }
}

// A label line or sheet caption that would run off the paper shrinks that
// print's font, every page of it alike; one that fits keeps its size. The
// recording printer's 10 pt characters are 50 units wide.
TEST_F(NestOutput, LabelsAndCaptionsThatWouldRunOffThePaperShrinkTheirFont) {
  TLabelFormat f;
  Write(Data / "LableFormat.txt", kFormat);
  ASSERT_FALSE(ReadLabelFormat(Data, f));
  const TTextFont font{"Courier New", 10, true, false};
  const std::string name = "Prefinished Maple Plywood-3/4, Quartersawn Oak";  // 46 characters
  const struct {
    int labels, pageWidth;
    double scale;
  } cases[] = {
      {3, 5100, 1},                 // column 1 only: 4950 units of room for 2300
      {31, 5100, 1},                // column 2 from 2700: 2400 of room
      {31, 4800, 2100.0 / 2300},    // 2100 of room
      {3, 2000, 1850.0 / 2300},     // column 1 from 150
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.labels << " labels on " << c.pageWidth);
    std::vector<std::string> lines;
    for (int i = 0; i < c.labels; ++i)
      for (const std::string& l : {name, std::string("Cabinet: Base1"), std::string("Sheet: 1"), std::string("Project: Kitchen")})
        lines.push_back(l);
    TRecordingPrinter printer(c.pageWidth, 6600);
    PrintLabels(printer, lines, font, f);
    for (const auto& doc : printer.Documents)
      for (const auto& t : doc.Texts) {
        EXPECT_NEAR(t.Scale, c.scale, 0.006);
        EXPECT_LE(t.X + printer.TextWidth(t.Text) / printer.FontScale * t.Scale, c.pageWidth);
      }
  }
  const TSheetPage p = SheetPage("x,48,96,2,Prefinished Maple Plywood-3/4,13", f.DrawScale);
  for (const int width : {5100, 3000}) {
    SCOPED_TRACE(width);
    TRecordingPrinter printer(width, 6600);
    PrintSheet(printer, p, "0\r\nEOF\r\n", "Kitchen.kpJ", {"Kartika", 9, false, false}, font, f);
    ASSERT_EQ(printer.Documents[0].Texts.size(), 3u);
    const auto& caption = printer.Documents[0].Texts[0];
    EXPECT_EQ(caption.Text, "Prefinished Maple Plywood-3/4  Sheet: 2  Width: 48  Length: 96  Nest Yield: 13%");
    // The sheet's scale line is the widest on the narrow page.
    const double widest = std::max<std::size_t>(79, printer.Documents[0].Texts[2].Text.size()) * 50.0;
    EXPECT_NEAR(caption.Scale, std::min(1.0, (width - 25) / widest), 0.006);
    EXPECT_EQ(printer.Documents[0].Texts[1].Scale, caption.Scale);
    EXPECT_EQ(printer.Documents[0].Texts[2].Scale, caption.Scale);
  }
}

TEST_F(NestOutput, PrinterMetricsNeverDivideByZero) {
  TLabelFormat f;
  f.LineSpacing = -10;  // a pitch of 0
  TRecordingPrinter printer(5100, 6600);
  const TPrinterMetrics m = PreparePrinter(printer, {"Courier New", 10, false, false}, f);
  EXPECT_EQ(m.LinesPerPage, 1);
  EXPECT_EQ(m.LineHeight, 6600);
  f.LineSpacing = 7000;  // taller than the page
  EXPECT_EQ(PreparePrinter(printer, {"Courier New", 10, false, false}, f).LinesPerPage, 1);
}

TEST_F(NestOutput, PrintedSheetDrawsAtThePrintScaleWithItsCaptions) {
  TLabelFormat f;
  Write(Data / "LableFormat.txt", kFormat);
  ASSERT_FALSE(ReadLabelFormat(Data, f));
  const TSheetPage p = SheetPage("x,48,96,2,Birch ply-0.75,13", f.DrawScale);
  TRecordingPrinter printer;
  PrintSheet(printer, p, "0\r\nTEXT\r\n10\r\n1\r\n20\r\n1\r\n1\r\nA\r\n0\r\nEOF\r\n", "Kitchen.kpJ",
             {"Kartika", 9, false, false}, {"Courier New", 10, true, false}, f);
  ASSERT_EQ(printer.Documents.size(), 1u);
  const auto& t = printer.Documents[0].Texts;
  ASSERT_EQ(t.size(), 4u);
  // 1/50 is not exact either: an inch comes to 49 units, 48 to 2399.
  EXPECT_EQ(t[0].X, 25 + 49);
  EXPECT_EQ(t[0].Y, 2399 - 20 - 49);
  EXPECT_EQ(t[0].Font.Name, "Kartika");
  EXPECT_EQ(t[0].Scale, 1);
  EXPECT_EQ(t[1].Text, "Birch ply-0.75  Sheet: 2  Width: 48  Length: 96  Nest Yield: 13%");
  EXPECT_EQ(t[2].Text, "Project: Kitchen");
  EXPECT_EQ(t[3].Text, "Scale: 1:12, the print scale 50 of LableFormat.txt");
  EXPECT_EQ(t[1].Font.Name, "Courier New");
}

// The sheet's three captions, printed with "Spacing" of LableFormat.txt at
// 0, 10 and 70, stand each at least its letters' height (10 points, 84
// printer units) under the one above, and the last still on the page.
TEST_F(NestOutput, ASheetsCaptionsStandApartAtEverySpacing) {
  const TSheetPage p = SheetPage("x,48,96,2,Birch ply-0.75,13", 1.0 / 8);
  for (const char* spacing : {"0", "10", "70"}) {
    SCOPED_TRACE(spacing);
    const TLabelFormat f = SpacedFormat(Data, spacing);
    TRecordingPrinter printer(4800, 6300);
    PrintSheet(printer, p, "0\r\nEOF\r\n", "Kitchen.kpJ", {"Kartika", 9, false, false},
               {"Courier New", 10, true, false}, f);
    ASSERT_EQ(printer.Documents.size(), 1u);
    const auto& t = printer.Documents[0].Texts;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1].Text, "Project: Kitchen");
    for (std::size_t i = 1; i < t.size(); ++i) ExpectApart(t[i - 1], t[i]);
    EXPECT_LE(t[2].Y + 84, 6300);
  }
}

// Sixteen part labels of four lines, printed with "Spacing" of
// LableFormat.txt at 0, 10 and 70: each line stands at least its letters'
// height (10 points, 84 printer units) under the one above in its column,
// and the last line of column 1 still on the page.
TEST_F(NestOutput, PartLabelLinesStandApartAtEverySpacing) {
  std::vector<std::string> lines;
  for (int i = 0; i < 16; ++i)
    for (const char* l : {"Side", "Cabinet: Base1", "Sheet: 1", "Project: Kitchen"}) lines.push_back(l);
  for (const char* spacing : {"0", "10", "70"}) {
    SCOPED_TRACE(spacing);
    const TLabelFormat f = SpacedFormat(Data, spacing);
    TRecordingPrinter printer(5100, 6600);
    PrintLabels(printer, lines, {"Courier New", 10, true, false}, f);
    ASSERT_EQ(printer.Documents.size(), 1u);
    const auto& t = printer.Documents[0].Texts;
    ASSERT_EQ(t.size(), lines.size());
    for (std::size_t i = 1; i < t.size(); ++i) {
      if (t[i].X != t[i - 1].X) continue;  // the top of column 2
      ExpectApart(t[i - 1], t[i]);
    }
    EXPECT_EQ(t[60].X, 2700);
    EXPECT_LE(t[59].Y + 84, 6600);
  }
}

// A sheet is printed whole on the page it goes to: at the label format's
// print scale where it fits, else smaller, the scale it took printed under
// it. A label at a part's edge shrinks with the sheet and keeps at least the
// room under its letters it has at the print scale, so the part's edge line
// does not run through it. Pages in printer units: letter and A4 less a
// quarter inch all round, and letter to its edges; sheets of 48 x 96 in.
// (1220 x 2438 mm) and 2070 x 2800 mm.
TEST_F(NestOutput, ASheetIsPrintedWholeOnItsPageAndSaysItsScale) {
  TLabelFormat f;
  Write(Data / "LableFormat.txt", kFormat);
  ASSERT_FALSE(ReadLabelFormat(Data, f));
  const TTextFont sheetFont{"Kartika", 9, false, false}, captionFont{"Courier New", 10, true, false};
  // A part of 20 x 10 in the sheet's far corner on its bottom edge, its
  // label an inch in from the part's corner.
  auto sheetOf = [](double length) {
    std::string b = "0\r\nPOLYLINE\r\n";
    for (auto [x, y] : {std::pair{length - 20, 0.0}, {length, 0.0}, {length, 10.0}, {length - 20, 10.0}})
      b += "0\r\nVERTEX\r\n10\r\n" + FloatText(x) + "\r\n20\r\n" + FloatText(y) + "\r\n";
    b += "0\r\nSEQEND\r\n0\r\nTEXT\r\n10\r\n" + FloatText(length - 19) + "\r\n20\r\n1\r\n1\r\nSide\r\n";
    return b + "0\r\nEOF\r\n";
  };
  // Room under the label's letters down to the part's bottom edge, in
  // printer units (the letters as tall as the font's size at its scale).
  auto roomUnder = [](const TRecordingPrinter::TDocument& d) {
    const auto& label = d.Texts.at(0);
    int edge = 0;
    for (const TPrintRect& l : d.Lines) edge = std::max({edge, l.Top, l.Bottom});
    return edge - (label.Y + label.Font.Size * label.Scale * kPrinterUnitsPerInch / 72.0);
  };
  const std::string line96 = "x,48,96,1,Birch ply-0.75,81", line2800 = "x,81.496,110.236,1,Birch ply-0.75,81";
  double roomAtScale = 0;
  {
    TRecordingPrinter printer(5100, 6600);
    PrintSheet(printer, SheetPage(line96, f.DrawScale), sheetOf(96), "Kitchen.kpJ", sheetFont, captionFont, f);
    roomAtScale = roomUnder(printer.Documents.at(0));
  }
  struct TCase {
    const char* what;
    int width, height;
    std::string line;
    double length;
    bool reduced;
  };
  for (const TCase& c : {TCase{"96 in. on letter to its edges", 5100, 6600, line96, 96, false},
                         TCase{"96 in. on letter", 4800, 6300, line96, 96, true},
                         TCase{"2438 mm on A4", 4660, 6715, line96, 96, true},
                         TCase{"2800 mm on A4", 4660, 6715, line2800, 110.236, true},
                         TCase{"2800 mm on letter", 4800, 6300, line2800, 110.236, true}}) {
    SCOPED_TRACE(c.what);
    TRecordingPrinter printer(c.width, c.height);
    PrintSheet(printer, SheetPage(c.line, f.DrawScale), sheetOf(c.length), "Kitchen.kpJ", sheetFont, captionFont, f);
    ASSERT_EQ(printer.Documents.size(), 1u);
    const auto& d = printer.Documents[0];
    ASSERT_EQ(d.Lines.size(), 4u);
    int right = 0, bottom = 0;
    for (const TPrintRect& l : d.Lines) {
      right = std::max({right, l.Left, l.Right});
      bottom = std::max({bottom, l.Top, l.Bottom});
      EXPECT_GE(std::min({l.Left, l.Right, l.Top, l.Bottom}), 0);
    }
    // The sheet's far end on the page, with the margin it has on the left.
    EXPECT_LE(right, c.width - 25) << "the part at the sheet's far end runs off the page";
    EXPECT_GE(right, c.reduced ? c.width - 25 - 2 : 25 + 96 * 49);
    EXPECT_GE(roomUnder(d), roomAtScale - 1) << "the part's edge line runs through its label";
    for (const auto& t : d.Texts) EXPECT_LE(t.Y, c.height) << t.Text;
    EXPECT_EQ(d.Texts.size(), 4u) << "the label, two caption lines and the scale";
    if (d.Texts.size() != 4u) continue;
    const std::string& scale = d.Texts[3].Text;
    if (c.reduced) {
      EXPECT_EQ(scale.rfind("Scale: 1:", 0), 0u) << scale;
      EXPECT_NE(scale.find(", made smaller than the print scale 50 of LableFormat.txt (1:12) to fit the whole sheet "
                           "on the page"),
                std::string::npos)
          << scale;
      EXPECT_LT(d.Texts[0].Scale, 1);
    } else {
      EXPECT_EQ(scale, "Scale: 1:12, the print scale 50 of LableFormat.txt");
      EXPECT_EQ(d.Texts[0].Scale, 1);
    }
  }
}

// A sheet of a nest made before its parts changed prints the words first
// under it, above its caption; the sheet is made smaller where the page
// has room for the caption but not for that line too, so every line is
// printed whole on the page.
TEST_F(NestOutput, ASheetPrintsTheNoticeFirstAndMakesRoomForIt) {
  TLabelFormat f;
  Write(Data / "LableFormat.txt", kFormat);
  ASSERT_FALSE(ReadLabelFormat(Data, f));
  const TTextFont captionFont{"Courier New", 10, true, false};
  const std::string notice = "NOT CURRENT: the cabinet was changed after this nest was made.";
  // 2800 units: the 48 in. sheet at 1:12 and three caption lines fit, a
  // fourth does not.
  for (const int height : {6600, 2800}) {
    SCOPED_TRACE(height);
    TRecordingPrinter printer(5100, height);
    PrintSheet(printer, SheetPage("x,48,96,2,Birch ply-0.75,13", f.DrawScale), "0\r\nEOF\r\n", "Kitchen.kpJ",
               {"Kartika", 9, false, false}, captionFont, f, notice);
    ASSERT_EQ(printer.Documents.size(), 1u);
    const auto& t = printer.Documents[0].Texts;
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].Text, notice);
    EXPECT_EQ(t[1].Text, "Birch ply-0.75  Sheet: 2  Width: 48  Length: 96  Nest Yield: 13%");
    for (const auto& line : t)
      EXPECT_LE(line.Y + line.Font.Size * line.Scale * kPrinterUnitsPerInch / 72.0 * 1.25, height) << line.Text;
  }
}

TEST_F(NestOutput, ShowNestNamesTheOversizePartOrAnEmptyRun) {
  EXPECT_EQ(ShowNestMessage(Dxf).Text, "No sheet parts in this project.");
  Dxf.NestStopped = true;
  Dxf.OversizePart = "Side-A1.dxf";
  EXPECT_EQ(ShowNestMessage(Dxf).Text, "Please correct the part Side-A1.dxf which will not fit the sheet.");
}

TEST_F(NestOutput, SaveNestCopiesIntoTheProjectFolderAndNeverOutsideIt) {
  const fs::path sheet = Data / "DXFFolder" / "Birch ply-0.75-1.dxf";
  const fs::path rev = Data / "DXFFolder" / "Birch ply-0.75-Rev" / "Door-A1.dxf";
  const std::string empty = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
  std::string lf = empty;
  for (std::size_t at; (at = lf.find('\r')) != std::string::npos;) lf.erase(at, 1);
  WriteAsTheRun(Dxf, sheet, lf);  // copies come out with CRLF line ends
  WriteAsTheRun(Dxf, rev, empty);
  const fs::path saves = Root / "Nests";
  fs::create_directories(saves);
  Dxf.NestedFiles = {sheet.string() + ",48,96,1,Birch ply-0.75,13"};
  Dxf.Files.ReverseList = {rev.string()};

  EXPECT_EQ(SaveNest(Dxf).Text,
            "Please select a DXF folder path to save to: choose DXF Nesting Export Path in the Cut List menu.");
  Dxf.NestSavePath = saves.string();

  struct Case {
    std::string project, name;
    bool saved;
    std::string folder;
  };
  const std::vector<Case> cases = {
      {"Kitchen.kpJ", "Base1.k3D", true, "Kitchen"},
      {"", "Base1.k3D", true, "Base1"},
      {"/work/Projects/Bath.kpJ", "x", true, "Bath"},  // a path gives its file name
      {"abc", "x", true, "abc"},                       // four characters or less still name a folder
      {"..", "x", false, ""},
      {"../..kpJ", "x", false, ""},
      {"", "", false, ""},
      {std::string("Job\0Old.kpJ", 11), "x", false, ""},  // a NUL would cut the folder's name short
      {"Job\r\nOld.kpJ", "x", false, ""},
  };
  for (const Case& c : cases) {
    Dxf.DXFProject = c.project;
    Dxf.DXFName = c.name;
    const TNestMessage m = SaveNest(Dxf);
    if (c.saved) {
      EXPECT_EQ(m.Text, "DXF files have been saved to:\r\r" + (saves / c.folder).string() +
                            "\r\r1 sheet file of this nest, and 1 reverse-side file in Reverse.")
          << c.project;
      EXPECT_EQ(ReadBytes(saves / c.folder / "Birch ply-0.75-1.dxf"), empty);
      EXPECT_EQ(ReadBytes(saves / c.folder / "Reverse" / "Door-A1.dxf"), empty);
    } else {
      EXPECT_EQ(m.Kind, TNestMessageKind::Error) << c.project;
      EXPECT_EQ(m.Text.find("saved to"), std::string::npos);
    }
  }
  // Nothing was written beside the save folder or into it directly: each
  // folder holds its sheet, its Reverse folder with its file, and the
  // record of what was saved there.
  EXPECT_EQ(FilesBelow(Root / "Nests").size(), 4u * 5u);
  std::set<std::string> folders;
  for (const auto& e : fs::directory_iterator(saves)) folders.insert(e.path().filename().string());
  EXPECT_EQ(folders, (std::set<std::string>{"Bath", "Base1", "Kitchen", "abc"}));
  EXPECT_FALSE(fs::exists(saves / "Birch ply-0.75-1.dxf"));

  // Links left where a save puts a sheet, at its name and at its
  // temporary name, are never written through: one at the sheet's name is
  // no file a nest's files go in with, and the save says so and changes
  // nothing; once it is gone, the sheet is saved there.
  {
    fs::create_directories(Root / "outside");
    Dxf.DXFProject = "Kitchen.kpJ";
    test::TPlantedLinks links(saves / "Kitchen" / "Birch ply-0.75-1.dxf", Root / "outside");
    const TNestMessage refused = SaveNest(Dxf);
    EXPECT_EQ(refused.Kind, TNestMessageKind::Error);
    EXPECT_EQ(refused.Text, "The nest was not saved: " + links.Target.string() +
                                " could not be copied. A link stands at its name. Nothing was written or taken out.");
    EXPECT_TRUE(links.OutsideUnchanged());
    EXPECT_TRUE(fs::is_symlink(links.Target));
    fs::remove(links.Target);
    EXPECT_EQ(SaveNest(Dxf).Kind, TNestMessageKind::Information);
    EXPECT_TRUE(links.OutsideUnchanged());
    EXPECT_TRUE(links.TargetReplaced());
    EXPECT_EQ(ReadBytes(links.Target), empty);
    fs::remove(links.TemporaryName());
    fs::remove(links.Target.string() + ".tmp");
  }

  // A sheet that went missing is reported, with no success message.
  Dxf.DXFProject = "Kitchen.kpJ";
  fs::remove(sheet);
  const TNestMessage m = SaveNest(Dxf);
  EXPECT_EQ(m.Kind, TNestMessageKind::Error);
  EXPECT_EQ(m.Text, "The nest was not saved: no sheet of it stands in " + Dxf.OutputFolder().string() +
                        " as the DXF run wrote it:\rBirch ply-0.75-1.dxf: it was taken out since the DXF run wrote "
                        "it.\r\rNothing was written or taken out.");
}

// A nest saved over the nest saved there before: what that save put there
// and this one does not write again is taken out once this one is in
// place, and the message counts both. Files the program did not save
// there stay, whatever their names, and a name in the folder's record never
// leads a removal out of the folder.
TEST_F(NestOutput, SavingANestTakesOutTheFilesOfTheNestSavedThereBeforeAndNothingElse) {
  const std::string empty = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
  const fs::path out = Data / "DXFFolder";
  for (const char* name : {"Birch ply-0.75-1.dxf", "Birch ply-0.75-2.dxf", "Birch ply-0.75-Rev/Door-A1.dxf"})
    WriteAsTheRun(Dxf, out / name, empty);
  const fs::path saves = Root / "Nests", folder = saves / "Kitchen";
  fs::create_directories(saves);
  Dxf.NestSavePath = saves.string();
  Dxf.DXFProject = "Kitchen.kpJ";
  Dxf.NestedFiles = {(out / "Birch ply-0.75-1.dxf").string() + ",48,96,1,Birch ply-0.75,50",
                     (out / "Birch ply-0.75-2.dxf").string() + ",48,96,2,Birch ply-0.75,20"};
  Dxf.Files.ReverseList = {(out / "Birch ply-0.75-Rev" / "Door-A1.dxf").string()};
  EXPECT_EQ(SaveNest(Dxf).Text, "DXF files have been saved to:\r\r" + folder.string() +
                                    "\r\r2 sheet files of this nest, and 1 reverse-side file in Reverse.");
  EXPECT_EQ(FilesBelow(folder), (std::vector<std::string>{".nest-files", "Birch ply-0.75-1.dxf",
                                                          "Birch ply-0.75-2.dxf", "Reverse/", "Reverse/Door-A1.dxf"}));
  // Each file by its name, size and CRC-32.
  EXPECT_EQ(NestRecord(folder),
            "Birch ply-0.75-1.dxf\t44\tf1bbe02c\r\nBirch ply-0.75-2.dxf\t44\tf1bbe02c\r\n"
            "Reverse/Door-A1.dxf\t44\tf1bbe02c\r\n");

  // The person's own files, one named as a sheet is, and a link the record
  // names that points out of the folder.
  Write(folder / "Notes.txt", "glue the backs\n");
  Write(folder / "Oak-0.75-9.dxf", empty);
  Write(Root / "outside" / "Kept.dxf", empty);
  fs::create_symlink(Root / "outside" / "Kept.dxf", folder / "Birch ply-0.75-5.dxf");
  {
    std::ofstream record(folder / kSavedNestRecord, std::ios::app | std::ios::binary);
    record << "Birch ply-0.75-5.dxf\t44\tf1bbe02c\r\n../outside/Kept.dxf\r\n" << (Root / "outside" / "Kept.dxf").string()
           << "\r\nReverse/../../outside/Kept.dxf\r\nNotes.txt.tmp12\r\n";
  }
  Write(folder / "Notes.txt.tmp12", "a write of the person's editor\n");

  // The nest laid out again on one sheet, with no reverse-side file.
  Dxf.NestedFiles.pop_back();
  Dxf.Files.ReverseList.clear();
  EXPECT_EQ(SaveNest(Dxf).Text, "DXF files have been saved to:\r\r" + folder.string() +
                                    "\r\r1 sheet file of this nest.\r\r2 files of the nest saved there before were "
                                    "taken out.\r\rNot taken out:\rBirch ply-0.75-5.dxf: it is a link.\r\r1 other DXF "
                                    "file stays in the folder beside this nest:\rOak-0.75-9.dxf");
  EXPECT_EQ(FilesBelow(folder), (std::vector<std::string>{".nest-files", "Birch ply-0.75-1.dxf", "Birch ply-0.75-5.dxf",
                                                          "Notes.txt", "Notes.txt.tmp12", "Oak-0.75-9.dxf"}));
  EXPECT_EQ(ReadBytes(Root / "outside" / "Kept.dxf"), empty);
  EXPECT_EQ(NestRecord(folder), "Birch ply-0.75-1.dxf\t44\tf1bbe02c\r\n");

  // No sheet to save: nothing is taken out.
  const std::vector<std::string> one = Dxf.NestedFiles;
  Dxf.NestedFiles.clear();
  EXPECT_EQ(SaveNest(Dxf).Text, "No sheet parts in this project.");
  EXPECT_TRUE(fs::exists(folder / "Birch ply-0.75-1.dxf"));
  Dxf.NestedFiles = one;

  // A nest folder that is a link to a folder elsewhere takes nothing.
  fs::create_directories(Root / "elsewhere");
  fs::create_symlink(Root / "elsewhere", saves / "Bath");
  Dxf.DXFProject = "Bath.kpJ";
  const TNestMessage m = SaveNest(Dxf);
  EXPECT_EQ(m.Kind, TNestMessageKind::Error);
  EXPECT_EQ(m.Text, "The nest was not saved: the folder " + (saves / "Bath").string() + " leads outside " +
                        saves.string() + ".");
  EXPECT_TRUE(fs::is_empty(Root / "elsewhere"));
}

// A nest of three sheets and a reverse-side file saved, then each thing a
// person, a file server or a cut-short save does to its folder, and the
// nest saved again on its first sheet: a file goes only where the record
// names it, it is named as a sheet and it still holds what was written;
// any other stays as it is, named with why, and the folder holds this nest
// alone only when it does.
class NestSavedBefore : public NestOutput {
 protected:
  void SetUp() override {
    NestOutput::SetUp();
    Saves = Root / "Nests";
    Folder = Saves / "Kitchen";
    for (int n : {1, 2, 3}) WriteAsTheRun(Dxf, Source(n), Sheet(n));
    WriteAsTheRun(Dxf, Data / "DXFFolder" / "Birch ply-0.75-Rev" / "Door-A1.dxf", Sheet(9));
    fs::create_directories(Saves);
    Dxf.NestSavePath = Saves.string();
    Dxf.DXFProject = "Kitchen.kpJ";
  }
  void TearDown() override {
    SetNestRemovalFault({});
    SetWriteAccessFault({});
    SetWriteStepFault({});
    NestOutput::TearDown();
  }
  static std::string Sheet(int n) {
    return "0\r\nSECTION\r\n2\r\nENTITIES\r\n999\r\nSheet " + std::to_string(n) + "\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
  }
  fs::path Source(int n) const { return Data / "DXFFolder" / ("Birch ply-0.75-" + std::to_string(n) + ".dxf"); }
  // The nest of three sheets saved into a folder of its own (`first` done
  // to the folder before), then the nest of sheet 1 made.
  void SaveThreeSheetsThenMakeOne(const std::function<void()>& first = {}) {
    fs::remove_all(Folder);
    if (first) {
      fs::create_directories(Folder);
      first();
    }
    Dxf.NestedFiles.clear();
    for (int n : {1, 2, 3}) Dxf.NestedFiles.push_back(Source(n).string() + ",48,96," + std::to_string(n) + ",Birch ply-0.75,50");
    Dxf.Files.ReverseList = {(Data / "DXFFolder" / "Birch ply-0.75-Rev" / "Door-A1.dxf").string()};
    ASSERT_EQ(SaveNest(Dxf).Kind, TNestMessageKind::Information);
    ASSERT_EQ(NestRecord(Folder),
              "Birch ply-0.75-1.dxf\t58\t86dfdaf4\r\nBirch ply-0.75-2.dxf\t58\tbfa777b4\r\n"
              "Birch ply-0.75-3.dxf\t58\ta88f1374\r\nReverse/Door-A1.dxf\t58\t3f9cfcf4\r\n");
    Dxf.NestedFiles.resize(1);
    Dxf.Files.ReverseList.clear();
  }
  std::string Saved() const { return "DXF files have been saved to:\r\r" + Folder.string() + "\r\r1 sheet file of this nest."; }

  fs::path Saves, Folder;
};

TEST_F(NestSavedBefore, OnlyWhatTheProgramWroteGoesAndOnlyAsItWroteIt) {
  const std::string planted = std::string(kTemporaryRecord) + "-4194305-77";
  const std::string mine = "0\r\nSECTION\r\n2\r\nENTITIES\r\n999\r\nmoved the dado by hand\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> change;
    std::string said;  // after the sheet count
    std::vector<std::string> files;
    std::vector<std::string> recorded;  // the record's lines after the first
  };
  const std::vector<Case> cases = {
      {"left as saved", [](const fs::path&) {},
       "\r\r3 files of the nest saved there before were taken out: the folder holds this nest alone.",
       {".nest-files", "Birch ply-0.75-1.dxf"}, {}},
      {"a sheet the file server will not let go",
       [](const fs::path&) { SetNestRemovalFault([](const std::string& n) { return n == "Birch ply-0.75-2.dxf" ? EBUSY : 0; }); },
       "\r\r2 files of the nest saved there before were taken out.\r\rNot taken out:\rBirch ply-0.75-2.dxf: it could not "
       "be taken out (Device or resource busy); the next save tries again.",
       {".nest-files", "Birch ply-0.75-1.dxf", "Birch ply-0.75-2.dxf"}, {"Birch ply-0.75-2.dxf\t58\tbfa777b4"}},
      {"a sheet corrected by hand, another made read-only, the last both",
       [&](const fs::path& f) {
         Write(f / "Birch ply-0.75-2.dxf", mine);
         fs::permissions(f / "Birch ply-0.75-3.dxf", fs::perms::owner_read | fs::perms::group_read);
         Write(f / "Reverse" / "Door-A1.dxf", mine);
         fs::permissions(f / "Reverse" / "Door-A1.dxf", fs::perms::owner_read);
       },
       "\r\rNot taken out:\rBirch ply-0.75-2.dxf: it was changed since the program saved it.\rBirch ply-0.75-3.dxf: it "
       "is read-only.\rReverse/Door-A1.dxf: it is read-only.",
       {".nest-files", "Birch ply-0.75-1.dxf", "Birch ply-0.75-2.dxf", "Birch ply-0.75-3.dxf", "Reverse/",
        "Reverse/Door-A1.dxf"},
       {}},
      {"the person's files and a link named in the record",
       [&](const fs::path& f) {
         Write(f / "Notes.txt", "glue the backs\n");
         Write(f / "Shop order.pdf", "%PDF-1.4 order 1182\n");
         Write(Root / "outside" / "Kept.dxf", Sheet(1));
         fs::create_symlink(Root / "outside" / "Kept.dxf", f / "Birch ply-0.75-4.dxf");
         std::ofstream(f / kSavedNestRecord, std::ios::app | std::ios::binary)
             << "Notes.txt\t15\t0b2c5f3e\r\nShop order.pdf\r\nBirch ply-0.75-4.dxf\t58\t86dfdaf4\r\n";
       },
       "\r\r3 files of the nest saved there before were taken out.\r\rNot taken out:\rBirch ply-0.75-4.dxf: it is a "
       "link.\rNotes.txt: it is not named as the program names a nest's sheets.\rShop order.pdf: it is not named as "
       "the program names a nest's sheets.",
       {".nest-files", "Birch ply-0.75-1.dxf", "Birch ply-0.75-4.dxf", "Notes.txt", "Shop order.pdf"}, {}},
      {"files named like a save's copies that no save made, a person's DXF file beside them, and a file at the "
       "name of the record of temporaries of a save that ended, naming one of them as such a record does",
       [&](const fs::path& f) {
         Write(f / "Oak ply-0.75-2.dxf.tmp1234", Sheet(2));
         Write(f / "Birch ply-0.75-2.dxf.tmp123456", Sheet(2));
         Write(f / ".nest-files.tmp77", "Birch ply-0.75-2.dxf\r\n");
         Write(f / "Reverse" / "Door-A1.dxf.tmp5", Sheet(9));
         Write(f / "Notes.txt.tmp12", "a write of the person's editor\n");
         Write(f / "Plan-2023-12.dxf", mine);
         // No process runs with the id past the largest one the system gives.
         Write(f / planted, std::string(kTemporariesKind) + "\t" + IdentityField(AT_FDCWD, (f / "Notes.txt.tmp12").string()) +
                                "\nNotes.txt.tmp12\t" +
                                RecordField(IdentityField(AT_FDCWD, (f / "Notes.txt.tmp12").string())) + "\n");
       },
       "\r\r3 files of the nest saved there before were taken out.\r\r1 other DXF file stays in the folder beside this "
       "nest:\rPlan-2023-12.dxf",
       {".nest-files", ".nest-files.tmp77", planted, "Birch ply-0.75-1.dxf", "Birch ply-0.75-2.dxf.tmp123456",
        "Notes.txt.tmp12", "Oak ply-0.75-2.dxf.tmp1234", "Plan-2023-12.dxf", "Reverse/", "Reverse/Door-A1.dxf.tmp5"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveThreeSheetsThenMakeOne();
    c.change(Folder);
    EXPECT_EQ(SaveNest(Dxf).Text, Saved() + c.said);
    SetNestRemovalFault({});
    EXPECT_EQ(FilesBelow(Folder), c.files);
    EXPECT_EQ(ReadBytes(Folder / "Birch ply-0.75-1.dxf"), Sheet(1));
    std::vector<std::string> recorded = {"Birch ply-0.75-1.dxf\t58\t86dfdaf4"};
    recorded.insert(recorded.end(), c.recorded.begin(), c.recorded.end());
    EXPECT_EQ(Items(NestRecord(Folder)), recorded);
    // What stays is as the person left it, byte for byte.
    const bool byHand = std::string(c.what).find("by hand") != std::string::npos;
    const std::vector<std::pair<fs::path, std::string>> theirs = {
        {"Birch ply-0.75-2.dxf", byHand ? mine : Sheet(2)}, {"Reverse/Door-A1.dxf", mine},
        {"Birch ply-0.75-3.dxf", Sheet(3)},                 {"Notes.txt", "glue the backs\n"},
        {"Shop order.pdf", "%PDF-1.4 order 1182\n"},        {"Plan-2023-12.dxf", mine},
        {"Notes.txt.tmp12", "a write of the person's editor\n"}};
    for (const auto& [name, bytes] : theirs) {
      if (fs::exists(Folder / name)) {
        EXPECT_EQ(ReadBytes(Folder / name), bytes) << name;
      }
    }
  }
  EXPECT_EQ(ReadBytes(Root / "outside" / "Kept.dxf"), Sheet(1));

  // A sheet corrected by hand to the very size it had is told by its
  // checksum: it stays, and so does the sheet the save rewrites over its
  // own edit of the same size.
  for (const char* name : {"Birch ply-0.75-2.dxf", "Birch ply-0.75-1.dxf"}) {
    SCOPED_TRACE(name);
    SaveThreeSheetsThenMakeOne();
    const int n = name[15] - '0';
    std::string sameSize = Sheet(n);
    sameSize.replace(sameSize.find("Sheet "), 7, "Sheet 7");
    ASSERT_EQ(sameSize.size(), Sheet(n).size());
    Write(Folder / name, sameSize);
    EXPECT_EQ(SaveNest(Dxf).Text,
              n == 2 ? Saved() + "\r\r2 files of the nest saved there before were taken out.\r\rNot taken out:\r"
                                 "Birch ply-0.75-2.dxf: it was changed since the program saved it."
                     : "DXF files have been saved to:\r\r" + Folder.string() +
                           "\r\r0 sheet files of this nest.\r\rNot written over, and this nest's file of that name "
                           "was not saved:\rBirch ply-0.75-1.dxf: it was changed since the program saved it.\r\r3 "
                           "files of the nest saved there before were taken out.");
    EXPECT_EQ(ReadBytes(Folder / name), sameSize);
  }

  // A save killed before each of its renames leaves its copy under a
  // temporary name, and a second name of the sheet that copy replaces,
  // both named in its record of temporaries: the next save takes them
  // out, and nothing else.
  for (int kill : {0, 1}) {
    SCOPED_TRACE(kill);
    SaveThreeSheetsThenMakeOne();
    Write(Folder / "Budget.xlsx.tmp43", "the shop's budget\n");
    ASSERT_TRUE(test::KilledBeforeRename(kill, [&] { (void)SaveNest(Dxf); }));
    const std::vector<std::string> left = FilesBelow(Folder);
    EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const std::string& n) { return n.find(".tmp") != n.npos; }),
              3)
        << ::testing::PrintToString(left);
    ASSERT_EQ(SaveNest(Dxf).Kind, TNestMessageKind::Information);
    EXPECT_EQ(FilesBelow(Folder),
              (std::vector<std::string>{".nest-files", "Birch ply-0.75-1.dxf", "Budget.xlsx.tmp43"}));
    fs::remove(Folder / "Budget.xlsx.tmp43");
  }

  // The sheet the server would not let go, once it does: the next save
  // takes it out.
  SaveThreeSheetsThenMakeOne();
  SetNestRemovalFault([](const std::string& n) { return n == "Birch ply-0.75-2.dxf" ? EBUSY : 0; });
  ASSERT_EQ(SaveNest(Dxf).Kind, TNestMessageKind::Information);
  SetNestRemovalFault({});
  EXPECT_EQ(SaveNest(Dxf).Text,
            Saved() + "\r\r1 file of the nest saved there before was taken out: the folder holds this nest alone.");
  EXPECT_EQ(FilesBelow(Folder), (std::vector<std::string>{".nest-files", "Birch ply-0.75-1.dxf"}));

  // A sheet of this nest the person made read-only is not written, and
  // the words say why.
  SaveThreeSheetsThenMakeOne();
  Write(Folder / "Birch ply-0.75-1.dxf", mine);
  fs::permissions(Folder / "Birch ply-0.75-1.dxf", fs::perms::owner_read);
  const TNestMessage refused = SaveNest(Dxf);
  EXPECT_EQ(refused.Kind, TNestMessageKind::Error);
  EXPECT_EQ(refused.Text, "The nest was not saved: " + (Folder / "Birch ply-0.75-1.dxf").string() +
                              " could not be copied. It is read-only. Nothing was written or taken out.");
  EXPECT_EQ(ReadBytes(Folder / "Birch ply-0.75-1.dxf"), mine);
  EXPECT_EQ(FilesBelow(Folder), (std::vector<std::string>{".nest-files", "Birch ply-0.75-1.dxf", "Birch ply-0.75-2.dxf",
                                                          "Birch ply-0.75-3.dxf", "Reverse/", "Reverse/Door-A1.dxf"}));

}

// A sheet the program saved and the person corrected by hand since, at a
// name the save writes again, and a file of theirs at such a name that the
// record does not name: each is written over only on the person's word.
// No, or no one to ask, keeps them and says so, and the record stops
// naming them, so the next save asks again; no answer saves nothing; Yes
// writes this nest's over them.
TEST_F(NestSavedBefore, AFileTheProgramDidNotSaveAsItStandsIsWrittenOverOnlyOnTheWord) {
  const std::string mine = "0\r\nSECTION\r\n2\r\nENTITIES\r\n999\r\nmoved the dado by hand\r\n0\r\nEOF\r\n";
  const std::string drawn = "0\r\nSECTION\r\n2\r\nENTITIES\r\n999\r\nthe shop's own sheet 4\r\n0\r\nEOF\r\n";
  WriteAsTheRun(Dxf, Source(4), Sheet(4));
  const auto saveFourSheetsOverThree = [&] {
    SaveThreeSheetsThenMakeOne();
    Dxf.NestedFiles.clear();
    for (int n : {1, 2, 3, 4})
      Dxf.NestedFiles.push_back(Source(n).string() + ",48,96," + std::to_string(n) + ",Birch ply-0.75,50");
    Dxf.Files.ReverseList = {(Data / "DXFFolder" / "Birch ply-0.75-Rev" / "Door-A1.dxf").string()};
    Write(Folder / "Birch ply-0.75-2.dxf", mine);
    Write(Folder / "Birch ply-0.75-4.dxf", drawn);
  };
  const std::string question =
      "The folder " + Folder.string() +
      " holds 2 files at names this nest's files take that the program did not save there as they stand:"
      "\rBirch ply-0.75-2.dxf: it was changed since the program saved it.\rBirch ply-0.75-4.dxf: the program did "
      "not save it there.\r\rWrite this nest's files over them? (No keeps them, and this nest's files of those names "
      "are not saved.)";
  const std::string saved = "DXF files have been saved to:\r\r" + Folder.string() + "\r\r";
  const std::string keptWords =
      saved + "2 sheet files of this nest, and 1 reverse-side file in Reverse.\r\rNot written over, and this nest's "
              "files of those names were not saved:\rBirch ply-0.75-2.dxf: it was changed since the program saved "
              "it.\rBirch ply-0.75-4.dxf: the program did not save it there.";
  struct Case {
    const char* who;
    bool asked;
    TBoxButton answer;
    std::string said;
    bool theirsStay;
  };
  const Case cases[] = {
      {"no one to ask", false, TBoxButton::None, keptWords, true},
      {"No", true, TBoxButton::No, keptWords, true},
      {"no answer", true, TBoxButton::None, "", true},
      {"Yes", true, TBoxButton::Yes,
       saved + "4 sheet files of this nest, and 1 reverse-side file in Reverse.",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    saveFourSheetsOverThree();
    std::vector<std::string> asked;
    const TAskOrCancel ask = [&](const std::string& q) {
      asked.push_back(q);
      return c.answer;
    };
    const TNestMessage m = c.asked ? SaveNest(Dxf, ask) : SaveNest(Dxf);
    EXPECT_EQ(asked, c.asked ? std::vector<std::string>{question} : std::vector<std::string>{});
    EXPECT_EQ(m.Text, c.said);
    EXPECT_EQ(ReadBytes(Folder / "Birch ply-0.75-2.dxf"), c.theirsStay ? mine : Sheet(2));
    EXPECT_EQ(ReadBytes(Folder / "Birch ply-0.75-4.dxf"), c.theirsStay ? drawn : Sheet(4));
    EXPECT_EQ(ReadBytes(Folder / "Birch ply-0.75-3.dxf"), Sheet(3));
    if (c.answer == TBoxButton::Yes) {
      EXPECT_EQ(Items(NestRecord(Folder)).size(), 5u);
    } else if (c.said.empty()) {
      EXPECT_EQ(m.Kind, TNestMessageKind::None);
      EXPECT_EQ(ReadBytes(Folder / "Birch ply-0.75-1.dxf"), Sheet(1));
    } else {
      // Named no more: the next save keeps them again, as files the
      // program did not save there.
      EXPECT_EQ(Items(NestRecord(Folder)),
                (std::vector<std::string>{"Birch ply-0.75-1.dxf\t58\t86dfdaf4", "Birch ply-0.75-3.dxf\t58\ta88f1374",
                                          "Reverse/Door-A1.dxf\t58\t3f9cfcf4"}));
      EXPECT_EQ(SaveNest(Dxf).Text,
                saved + "2 sheet files of this nest, and 1 reverse-side file in Reverse.\r\rNot written over, and "
                        "this nest's files of those names were not saved:\rBirch ply-0.75-2.dxf: the program did not "
                        "save it there.\rBirch ply-0.75-4.dxf: the program did not save it there.");
      EXPECT_EQ(ReadBytes(Folder / "Birch ply-0.75-2.dxf"), mine);
    }
  }
}

// A sheet corrected by hand while the save's question is open: one the
// program saved, that the question did not name, or the one it names,
// corrected a second time after the question showed it. Whatever the
// answer, it is not written over (a Yes was given for what the question
// showed), the words name it, and the record no longer names it, so the
// next save asks about it.
TEST_F(NestSavedBefore, ASheetCorrectedWhileTheQuestionIsOpenIsNotWrittenOver) {
  const std::string mine = "0\r\nSECTION\r\n2\r\nENTITIES\r\n999\r\nmoved the dado by hand\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
  const std::string drawn = "0\r\nSECTION\r\n2\r\nENTITIES\r\n999\r\nthe shop's own sheet 4\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
  WriteAsTheRun(Dxf, Source(4), Sheet(4));
  const std::string question =
      "The folder " + Folder.string() +
      " holds 1 file at a name this nest's files take that the program did not save there as it stands:\rBirch "
      "ply-0.75-4.dxf: the program did not save it there.\r\rWrite this nest's file over it? (No keeps it, and this "
      "nest's file of that name is not saved.)";
  const std::string saved = "DXF files have been saved to:\r\r" + Folder.string() + "\r\r";
  // The reverse-side file of the nest saved before, which this one has none of.
  const std::string reverseGoes = "\r\r1 file of the nest saved there before was taken out.";
  struct Case {
    const char* answer;
    TBoxButton button;
    int corrected;  // the sheet corrected while the question is open
    std::string said;
  };
  const Case cases[] = {
      {"Yes, sheet 2 corrected", TBoxButton::Yes, 2,
       saved + "3 sheet files of this nest.\r\rNot written over, and this nest's file of that name was not saved:\r"
               "Birch ply-0.75-2.dxf: it was changed since the program saved it." +
           reverseGoes},
      {"No, sheet 2 corrected", TBoxButton::No, 2,
       saved + "2 sheet files of this nest.\r\rNot written over, and this nest's files of those names were not saved:"
               "\rBirch ply-0.75-4.dxf: the program did not save it there.\rBirch ply-0.75-2.dxf: it was changed "
               "since the program saved it." +
           reverseGoes},
      {"Yes, the sheet the question names corrected again", TBoxButton::Yes, 4,
       saved + "3 sheet files of this nest.\r\rNot written over, and this nest's file of that name was not saved:\r"
               "Birch ply-0.75-4.dxf: it was changed while the question was open." +
           reverseGoes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    SaveThreeSheetsThenMakeOne();
    Dxf.NestedFiles.clear();
    for (int n : {1, 2, 3, 4})
      Dxf.NestedFiles.push_back(Source(n).string() + ",48,96," + std::to_string(n) + ",Birch ply-0.75,50");
    Write(Folder / "Birch ply-0.75-4.dxf", drawn);
    const std::string corrected = "Birch ply-0.75-" + std::to_string(c.corrected) + ".dxf";
    std::vector<std::string> asked;
    const TNestMessage m = SaveNest(Dxf, [&](const std::string& q) {
      asked.push_back(q);
      Write(Folder / corrected, mine);
      return c.button;
    });
    EXPECT_EQ(asked, std::vector<std::string>{question});
    EXPECT_EQ(m.Text, c.said);
    EXPECT_EQ(ReadBytes(Folder / "Birch ply-0.75-2.dxf"), c.corrected == 2 ? mine : Sheet(2));
    EXPECT_EQ(ReadBytes(Folder / "Birch ply-0.75-4.dxf"),
              c.corrected == 4 ? mine : c.button == TBoxButton::Yes ? Sheet(4) : drawn);
    for (int n : {1, 3}) EXPECT_EQ(ReadBytes(Folder / ("Birch ply-0.75-" + std::to_string(n) + ".dxf")), Sheet(n));
    const std::vector<std::string> record = Items(NestRecord(Folder));
    EXPECT_TRUE(std::none_of(record.begin(), record.end(),
                             [&](const std::string& line) { return line.rfind(corrected, 0) == 0; }))
        << NestRecord(Folder);
    const std::string next = SaveNest(Dxf).Text;
    EXPECT_NE(next.find("\r" + corrected + ": the program did not save it there."), std::string::npos) << next;
    EXPECT_EQ(ReadBytes(Folder / corrected), mine);
  }
}

// A sheet the file system will not let go (immutable, as chattr +i makes
// it: the system's refusal of its removal stands in for that, so every
// machine shows it alike, whoever runs the tests) is no read-only sheet of
// the person's: it could not be taken out, it stays named in the record,
// and the next save takes it out once it can.
TEST_F(NestSavedBefore, AnImmutableSheetCouldNotBeTakenOutAndStaysRecorded) {
  SaveThreeSheetsThenMakeOne();
  SetNestRemovalFault([](const std::string& n) { return n == "Birch ply-0.75-2.dxf" ? EPERM : 0; });
  const std::string said = SaveNest(Dxf).Text;
  const std::string record = NestRecord(Folder);
  SetNestRemovalFault({});
  EXPECT_EQ(said, Saved() + "\r\r2 files of the nest saved there before were taken out.\r\rNot taken out:\rBirch "
                            "ply-0.75-2.dxf: it could not be taken out (Operation not permitted); the next save tries "
                            "again.");
  EXPECT_EQ(Items(record),
            (std::vector<std::string>{"Birch ply-0.75-1.dxf\t58\t86dfdaf4", "Birch ply-0.75-2.dxf\t58\tbfa777b4"}));
  EXPECT_EQ(SaveNest(Dxf).Text,
            Saved() + "\r\r1 file of the nest saved there before was taken out: the folder holds this nest alone.");
  EXPECT_EQ(FilesBelow(Folder), (std::vector<std::string>{".nest-files", "Birch ply-0.75-1.dxf"}));
}

// The nest saved, then one of its sheets changed in the DXF folder after the
// run wrote it, and the same nest saved again: that sheet is named as not
// saved, and not a byte of the changed file is copied; the copy the first
// save made of it, as the run wrote it, is this nest's and stays, named in
// the record, so the folder still holds the whole nest.
TEST_F(NestSavedBefore, ASheetChangedInTheDxfFolderKeepsTheCopyThisNestSavedBefore) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> change;
  };
  const Case cases[] = {
      // Another file with the very bytes of the sheet: only which file
      // stands there tells it.
      {"another file put at the sheet's name",
       [](const fs::path& sheet) {
         const fs::path put = sheet.string() + ".new";
         Write(put, Sheet(2));
         fs::rename(put, sheet);
       }},
      // The same file, written over in place with as many bytes: only
      // what it holds tells it.
      {"the sheet edited in place at the same size",
       [](const fs::path& sheet) {
         std::fstream edit(sheet, std::ios::in | std::ios::out | std::ios::binary);
         edit.seekp(static_cast<std::streamoff>(Sheet(2).find("Sheet 2") + 6));
         edit << '7';
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int n : {1, 2, 3}) WriteAsTheRun(Dxf, Source(n), Sheet(n));
    fs::remove_all(Folder);
    Dxf.NestedFiles.clear();
    for (int n : {1, 2, 3}) Dxf.NestedFiles.push_back(Source(n).string() + ",48,96," + std::to_string(n) + ",Birch ply-0.75,50");
    Dxf.Files.ReverseList = {(Data / "DXFFolder" / "Birch ply-0.75-Rev" / "Door-A1.dxf").string()};
    ASSERT_EQ(SaveNest(Dxf).Text, "DXF files have been saved to:\r\r" + Folder.string() +
                                      "\r\r3 sheet files of this nest, and 1 reverse-side file in Reverse.");
    const std::vector<std::string> record = Items(NestRecord(Folder));
    c.change(Source(2));
    EXPECT_EQ(SaveNest(Dxf).Text, "DXF files have been saved to:\r\r" + Folder.string() +
                                      "\r\r2 sheet files of this nest, and 1 reverse-side file in Reverse.\r\rNot "
                                      "saved:\rBirch ply-0.75-2.dxf: it was changed since the DXF run wrote it; the "
                                      "copy saved there before as the run wrote it stays.");
    EXPECT_EQ(FilesBelow(Folder), (std::vector<std::string>{".nest-files", "Birch ply-0.75-1.dxf",
                                                            "Birch ply-0.75-2.dxf", "Birch ply-0.75-3.dxf", "Reverse/",
                                                            "Reverse/Door-A1.dxf"}));
    for (int n : {1, 2, 3}) EXPECT_EQ(ReadBytes(Folder / ("Birch ply-0.75-" + std::to_string(n) + ".dxf")), Sheet(n));
    std::vector<std::string> recorded = Items(NestRecord(Folder));
    std::sort(recorded.begin(), recorded.end());
    EXPECT_EQ(recorded, record);
  }
}

// A save of a nest of three sheets and a reverse-side file killed as it
// puts them in place: before its first sheet, between its sheets, and
// before its reverse-side file. The folder says meanwhile that a save is
// not finished (its commit record stands there), and the next start, or
// the next save, finishes it: the folder then holds the whole nest.
TEST_F(NestSavedBefore, ASaveKilledBetweenItsSheetsLeavesTheWholeNestOnceTheNextStartLooks) {
  // The renames of the save: the commit record, sheets 1, 2 and 3, the
  // reverse-side file.
  struct Case {
    const char* what;
    int kill;
  };
  const Case cases[] = {{"before its first sheet", 1}, {"between its first and second sheet", 2},
                        {"between its second and third sheet", 3}, {"before its reverse-side file", 4}};
  for (const bool start : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (start ? ", the program started again" : ", the nest saved again"));
      fs::remove_all(Folder);
      Dxf.NestedFiles.clear();
      for (int n : {1, 2, 3})
        Dxf.NestedFiles.push_back(Source(n).string() + ",48,96," + std::to_string(n) + ",Birch ply-0.75,50");
      Dxf.Files.ReverseList = {(Data / "DXFFolder" / "Birch ply-0.75-Rev" / "Door-A1.dxf").string()};
      ASSERT_TRUE(test::KilledBeforeRename(c.kill, [&] { (void)SaveNest(Dxf); }));
      EXPECT_TRUE(fs::exists(Folder / kNestSaveRecord));
      if (start) {
        RemoveLeftoverNestCopies(Saves.string());
      } else {
        EXPECT_EQ(SaveNest(Dxf).Text, "DXF files have been saved to:\r\r" + Folder.string() +
                                          "\r\r3 sheet files of this nest, and 1 reverse-side file in Reverse.");
      }
      EXPECT_EQ(FilesBelow(Folder), (std::vector<std::string>{".nest-files", "Birch ply-0.75-1.dxf",
                                                              "Birch ply-0.75-2.dxf", "Birch ply-0.75-3.dxf",
                                                              "Reverse/", "Reverse/Door-A1.dxf"}));
      for (int n : {1, 2, 3}) EXPECT_EQ(ReadBytes(Folder / ("Birch ply-0.75-" + std::to_string(n) + ".dxf")), Sheet(n));
      EXPECT_EQ(ReadBytes(Folder / "Reverse" / "Door-A1.dxf"), Sheet(9));
    }
  }
}

// A sheet of the nest saved there before that may not be written over:
// made read-only by the person, on a read-only file system, or immutable.
// The save says why as the system gave it, and each save that fails so
// leaves the record naming each file once, as it did before the save.
TEST_F(NestSavedBefore, ASheetThatMayNotBeWrittenIsToldWithTheSystemsReasonAndTheRecordStaysWhole) {
  struct Case {
    const char* what;
    int sheet;        // of 1, 2 and 3
    int error;        // the access check's answer; 0: the sheet's permissions say it
    TWriteStep step;  // else the step of its copy that fails, and with what
    int stepError;
    std::string said;
  };
  const Case cases[] = {
      {"made read-only by the person", 1, 0, {}, 0, " It is read-only."},
      {"on a read-only file system", 2, EROFS, {}, 0, " The file system is read-only."},
      {"immutable", 3, EPERM, {}, 0, " The system does not allow it to be changed (Operation not permitted)."},
      {"in a folder the system holds (immutable)", 2, 0, TWriteStep::Make, EPERM,
       " The system does not allow its folder \"Kitchen\" to be changed (Operation not permitted)."},
      {"on a full disk", 3, 0, TWriteStep::Write, ENOSPC, " The disk is full."},
      {"append-only", 1, 0, TWriteStep::PutInPlace, EPERM,
       " The system does not allow it to be changed (Operation not permitted)."},
  };
  const std::vector<std::string> record = {"Birch ply-0.75-1.dxf\t58\t86dfdaf4", "Birch ply-0.75-2.dxf\t58\tbfa777b4",
                                           "Birch ply-0.75-3.dxf\t58\ta88f1374", "Reverse/Door-A1.dxf\t58\t3f9cfcf4"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveThreeSheetsThenMakeOne();
    // The nest of three sheets made again.
    for (int n : {2, 3}) Dxf.NestedFiles.push_back(Source(n).string() + ",48,96," + std::to_string(n) + ",Birch ply-0.75,50");
    Dxf.Files.ReverseList = {(Data / "DXFFolder" / "Birch ply-0.75-Rev" / "Door-A1.dxf").string()};
    const std::string name = "Birch ply-0.75-" + std::to_string(c.sheet) + ".dxf";
    const std::vector<std::string> before = FilesBelow(Folder);
    if (c.stepError != 0)
      SetWriteStepFault([&](TWriteStep step, const std::string& file) { return step == c.step && file == name ? c.stepError : 0; });
    else if (c.error == 0)
      ::chmod((Folder / name).c_str(), 0444);
    else
      SetWriteAccessFault([&](const std::string& file) { return file == name ? c.error : 0; });
    for (int save = 0; save < 2; ++save) {
      SCOPED_TRACE(save);
      const TNestMessage m = SaveNest(Dxf);
      EXPECT_EQ(m.Kind, TNestMessageKind::Error);
      EXPECT_EQ(m.Text, "The nest was not saved: " + (Folder / name).string() + " could not be copied." + c.said +
                            " Nothing was written or taken out.");
      EXPECT_EQ(Items(NestRecord(Folder)), record);
      EXPECT_EQ(FilesBelow(Folder), before);
      EXPECT_EQ(ReadBytes(Folder / name), Sheet(c.sheet));
    }
    SetWriteAccessFault({});
    SetWriteStepFault({});
    ::chmod((Folder / name).c_str(), 0644);
  }
}

// The sides of a cabinet `width` in. wide, as a Full Cutlist DXF run of its
// own writes them (each a sheet of its own), nested: each sheet's drawing
// says which cabinet it is of.
void RunTheCabinet(TDXF& dxf, TWoodDims& part, int width) {
  const std::string label = "Side of the " + std::to_string(width) + " in. cabinet";
  dxf.Enable = true;
  dxf.DXFProject = "Kitchen.kpJ";
  ASSERT_TRUE(dxf.StartRun());
  dxf.DXFOut = "Birch ply-0.75";
  for (const char* name : {"Side Left-A1", "Side Right-A1"}) {
    part = {40, 60, 0.75, "Birch ply-3/4", 0};
    ASSERT_TRUE(dxf.OpenPartFile(name, "Part"));
    dxf.WriteSection("ENTITIES");
    dxf.WritePolyline("CutOut", "0", "0", "0", "-0.75");
    for (auto [x, y] : {std::pair{0, 0}, {60, 0}, {60, 40}, {0, 40}})
      dxf.WriteVertex("CutOut", std::to_string(x), std::to_string(y), "0");
    dxf.WriteSeqEnd("CutOut");
    dxf.EnableText = true;
    dxf.WriteText(label, "1", "1", "0", "0", "0", "0", "0.5", "0");
    dxf.WriteEndSec();
    dxf.WriteEof();
  }
  ASSERT_TRUE(dxf.NestSheets());
  ASSERT_EQ(dxf.NestedFiles.size(), 2u);
}

// A nest's save after a DXF run that could not write its sheets, the sheets
// of the nest before (a 24 in. cabinet, saved) still at their names in the
// DXF folder: the DXF folder made read-only, or one sheet the system would
// not let be replaced (immutable, so the last program's close could not
// take it out either). The save takes only the sheets this run wrote; each
// other is named as not saved, and not a byte of the old file is copied:
// the nest folder keeps no sheet of the 24 in. cabinet as the 30 in. one's.
// The run's warning names the sheets with the system's reason.
TEST_F(NestSavedBefore, ASheetTheRunDidNotWriteIsNamedNotSavedAndNoByteOfTheOldFileIsCopied) {
  const fs::path out = Dxf.OutputFolder();
  fs::remove_all(out);
  struct Case {
    const char* what;
    bool readOnlyFolder;  // else sheet 2 alone, as chattr +i leaves it, in a later program
    std::string warning, said;
    std::string nests;  // each sheet of the nest folder, and which cabinet's it is
  };
  const std::string saved = "DXF files have been saved to:\r\r" + Folder.string() + "\r\r";
  const Case cases[] = {
      {"the DXF folder made read-only", true,
       "2 nest sheet file(s) could not be written, the first: " + (out / "Birch ply-0.75-1.dxf").string() +
           ". Its folder \"DXFFolder\" is read-only.",
       "The nest was not saved: no sheet of it stands in " + out.string() +
           " as the DXF run wrote it:\rBirch ply-0.75-1.dxf: the DXF run could not write it.\rBirch ply-0.75-2.dxf: "
           "the DXF run could not write it.\r\rNothing was written or taken out.",
       "Birch ply-0.75-1.dxf: 24 | Birch ply-0.75-2.dxf: 24 | "},
      {"one sheet the system would not let be replaced", false,
       "1 nest sheet file(s) could not be written, the first: " + (out / "Birch ply-0.75-2.dxf").string() +
           ". The system does not allow it to be changed (Operation not permitted).",
       saved + "1 sheet file of this nest.\r\rNot saved:\rBirch ply-0.75-2.dxf: the DXF run could not write it.\r\r1 "
               "file of the nest saved there before was taken out: the folder holds this nest alone.",
       "Birch ply-0.75-1.dxf: 30 | "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Root / "Data" / "DXFFolder");
    fs::remove_all(Saves);
    fs::create_directories(Saves);
    test::GiveToUnprivileged(Root);
    // Which cabinet each sheet of the nest folder was drawn for.
    const auto nests = [&] {
      std::string seen;
      for (const std::string& name : FilesBelow(Folder))
        if (name.size() > 4 && name.substr(name.size() - 4) == ".dxf") {
          const std::string bytes = ReadBytes(Folder / name);
          seen += name + ": " +
                  (bytes.find("the 30 in.") != std::string::npos   ? "30"
                   : bytes.find("the 24 in.") != std::string::npos ? "24"
                                                                   : "?") +
                  " | ";
        }
      return seen;
    };
    const std::string told = test::RunUnprivileged([&] {
      TDXF first;
      TWoodDims part;
      first.FilePath = Data;
      first.WoodDims = &part;
      first.NestSavePath = Saves.string();
      RunTheCabinet(first, part, 24);
      if (SaveNest(first).Kind != TNestMessageKind::Information) return std::string("the 24 in. nest was not saved");
      TDXF* run = &first;
      TDXF later;
      if (c.readOnlyFolder) {
        ::chmod(out.c_str(), 0555);
      } else {
        // The program closed without taking out sheet 2, and started again.
        later.FilePath = Data;
        later.WoodDims = &part;
        later.NestSavePath = Saves.string();
        run = &later;
        SetWriteStepFault([](TWriteStep step, const std::string& name) {
          return step == TWriteStep::PutInPlace && name == "Birch ply-0.75-2.dxf" ? EPERM : 0;
        });
      }
      RunTheCabinet(*run, part, 30);
      SetWriteStepFault({});
      const std::string warning = NestedSheetProblems(*run);
      const std::string said = SaveNest(*run).Text;
      ::chmod(out.c_str(), 0755);
      return warning + "\n" + said + "\n" + nests();
    });
    EXPECT_EQ(told, c.warning + "\n" + c.said + "\n" + c.nests);
  }
}

// A damaged record naming a file of 200,000 characters, and a file with a
// terminal's control characters in its name: the words name each cut short
// and as plain text.
TEST_F(NestSavedBefore, ADamagedRecordsNamesAreCutShortInTheWords) {
  SaveThreeSheetsThenMakeOne();
  const std::string longName = "Birch ply-0.75-" + std::string(200000, '7') + ".dxf";
  std::ofstream(Folder / kSavedNestRecord, std::ios::app | std::ios::binary)
      << longName << "\t58\t86dfdaf4\r\nBirch\x1b[2Jply-0.75-8.dxf\t58\t86dfdaf4\r\n";
  Write(Folder / "Birch\x1b[2Jply-0.75-8.dxf", Sheet(8));
  const TNestMessage m = SaveNest(Dxf);
  EXPECT_EQ(m.Text, Saved() + "\r\r3 files of the nest saved there before were taken out.\r\rNot taken out:\r"
                              "Birch?[2Jply-0.75-8.dxf: it was changed since the program saved it.\rBirch ply-0.75-" +
                        std::string(85, '7') + "...: it cannot be looked at (File name too long).");
  EXPECT_EQ(FilesBelow(Folder),
            (std::vector<std::string>{".nest-files", "Birch\x1b[2Jply-0.75-8.dxf", "Birch ply-0.75-1.dxf"}));
}

// A folder standing at the name of a sheet or a reverse-side file of this
// nest: the save says so and why before anything in the folder changes.
TEST_F(NestSavedBefore, AFolderAtASheetsNameIsNamedAsTheReason) {
  for (const std::string name : {"Birch ply-0.75-1.dxf", "Reverse/Door-A1.dxf"}) {
    SCOPED_TRACE(name);
    SaveThreeSheetsThenMakeOne();
    Dxf.Files.ReverseList = {(Data / "DXFFolder" / "Birch ply-0.75-Rev" / "Door-A1.dxf").string()};
    fs::remove(Folder / name);
    fs::create_directory(Folder / name);
    Write(Folder / name / "kept.txt", "the shop's\n");
    const std::vector<std::string> before = FilesBelow(Folder);
    const TNestMessage m = SaveNest(Dxf);
    EXPECT_EQ(m.Kind, TNestMessageKind::Error);
    EXPECT_EQ(m.Text, "The nest was not saved: a folder stands at " + (Folder / name).string() +
                          ", where this nest's file of that name goes. Nothing was written or taken out: move or "
                          "rename that folder, then save again.");
    EXPECT_EQ(FilesBelow(Folder), before);
    fs::remove_all(Folder / name);
  }
}

// A link at "Reverse" leading to a folder of DXF files, in a folder whose
// nest has no reverse-side files: the save neither looks nor writes there,
// says so, and never says the folder holds this nest alone.
TEST_F(NestSavedBefore, AReverseLinkIsNamedAndTheFolderNotCalledTheNestsAlone) {
  SaveThreeSheetsThenMakeOne();
  ASSERT_EQ(SaveNest(Dxf).Kind, TNestMessageKind::Information);
  for (int n : {2, 3}) Dxf.NestedFiles.push_back(Source(n).string() + ",48,96," + std::to_string(n) + ",Birch ply-0.75,50");
  ASSERT_EQ(SaveNest(Dxf).Kind, TNestMessageKind::Information);
  ASSERT_FALSE(fs::exists(Folder / "Reverse"));
  Write(Root / "Old doors" / "Door-B4.dxf", Sheet(9));
  fs::create_directory_symlink(Root / "Old doors", Folder / "Reverse");
  Dxf.NestedFiles.resize(1);
  EXPECT_EQ(SaveNest(Dxf).Text, Saved() + "\r\r2 files of the nest saved there before were taken out.\r\rReverse in the "
                                          "folder is a link: the program neither looked nor wrote where it leads, and "
                                          "what is there stays beside this nest.");
  EXPECT_EQ(ReadBytes(Root / "Old doors" / "Door-B4.dxf"), Sheet(9));
  EXPECT_TRUE(fs::is_symlink(Folder / "Reverse"));
}

// One copy of the program at a time saves into a nest folder: one that
// comes while another holds it is turned away after a few seconds, and
// nothing in the folder changes; a lock a copy left when it ended is
// taken over. A folder that cannot be written in is named with the reason.
TEST_F(NestSavedBefore, OneCopyAtATimeSavesIntoAFolderThatCanBeWritten) {
  SaveThreeSheetsThenMakeOne();
  const std::vector<std::string> before = FilesBelow(Folder);
  {
    // The other copy's lock, made as every copy makes it.
    const int in = ::open(Folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(in, 0);
    std::string name;
    const int other = MakeOwnRecord(
        in, kNestLockKind, {}, [](unsigned n) { return OwnRecordName(kSavedNestLock, n); }, name,
        [](int fd) { return LockRunRecord(fd); });
    ::close(in);
    ASSERT_GE(other, 0);
    ASSERT_EQ(name, kSavedNestLock);
    const TNestMessage busy = SaveNest(Dxf);
    // The copy ends, its lock left behind.
    ::close(other);
    EXPECT_EQ(busy.Kind, TNestMessageKind::Error);
    EXPECT_EQ(busy.Text, "The nest was not saved: another copy of the program is saving a nest into the folder " +
                             Folder.string() + " now. Save again once it is done.");
    std::vector<std::string> held = before;
    held.insert(held.begin() + 1, kSavedNestLock);
    EXPECT_EQ(FilesBelow(Folder), held);
    for (int n : {2, 3}) EXPECT_EQ(ReadBytes(Folder / ("Birch ply-0.75-" + std::to_string(n) + ".dxf")), Sheet(n));
  }
  // Let go: the save goes on, and leaves no lock behind.
  EXPECT_EQ(SaveNest(Dxf).Text,
            Saved() + "\r\r3 files of the nest saved there before were taken out: the folder holds this nest alone.");
  EXPECT_EQ(FilesBelow(Folder), (std::vector<std::string>{".nest-files", "Birch ply-0.75-1.dxf"}));

  SaveThreeSheetsThenMakeOne();
  fs::permissions(Folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(test::RunUnprivileged([&] { return SaveNest(Dxf).Text; }),
            "The nest was not saved: the folder " + Folder.string() + " cannot be written in (Permission denied).");
  fs::permissions(Folder, fs::perms::owner_all);
  EXPECT_EQ(FilesBelow(Folder), before);
}

// What a person keeps at the name of a nest folder's record or of the lock
// a save holds there (a list of theirs naming the sheets, an empty file, a
// link to a list elsewhere, a pipe, a folder) is theirs: no save reads it
// as the record or takes it as the lock, writes it or removes it, and it
// blocks no save. The program's record takes a name of its own beside it,
// and the next save takes out the nest saved before by it.
TEST_F(NestSavedBefore, WhatAPersonKeepsAtTheRecordsOrTheLocksNameIsTheirsAndBlocksNoSave) {
  const fs::path list = Root / "outside" / "list.txt";
  const std::string listed = "Birch ply-0.75-1.dxf\r\nBirch ply-0.75-2.dxf\r\nBirch ply-0.75-3.dxf\r\n";
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> plant;
  };
  const Case cases[] = {
      {"a list of the person's", [&](const fs::path& at) { Write(at, listed); }},
      {"an empty file", [](const fs::path& at) { std::ofstream(at).close(); }},
      {"a link to a list elsewhere", [&](const fs::path& at) { fs::create_symlink(list, at); }},
      {"a pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
  };
  // What stands at a name: its kind and inode, and a file's bytes.
  const auto standing = [](const fs::path& at) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0) return std::string("nothing");
    return std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " +
           (S_ISREG(st.st_mode) ? ReadBytes(at) : std::string());
  };
  for (const char* name : {kSavedNestRecord, kSavedNestLock}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at " + name);
      Write(list, listed);
      const fs::path at = Folder / name;
      std::string planted;
      SaveThreeSheetsThenMakeOne([&] {
        c.plant(at);
        planted = standing(at);
      });
      EXPECT_EQ(SaveNest(Dxf).Text,
                Saved() + "\r\r3 files of the nest saved there before were taken out: the folder holds this nest "
                          "alone.");
      EXPECT_EQ(NestRecord(Folder), "Birch ply-0.75-1.dxf\t58\t86dfdaf4\r\n");
      EXPECT_EQ(standing(at), planted);
      EXPECT_EQ(ReadBytes(list), listed);
      // The sheet, what was planted, and the program's record.
      std::vector<std::string> files = {"Birch ply-0.75-1.dxf",
                                        std::string(name) + (std::string(c.what) == "a folder" ? "/" : ""),
                                        name == std::string(kSavedNestRecord) ? ".nest-files-1" : ".nest-files"};
      std::sort(files.begin(), files.end());
      EXPECT_EQ(FilesBelow(Folder), files);
    }
  }
}

// A folder that holds files named as nest files but no record of a save
// (one saved into before the record was kept), or a record of an earlier
// version that named the files alone: the person is asked, and the
// question names every file a Yes takes out. Yes takes out those and no
// other, No keeps them and says so, and a question left without an answer
// saves nothing.
TEST_F(NestOutput, AFolderSavedIntoWithoutARecordIsAskedAbout) {
  const std::string empty = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
  const std::string old = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n\r\n";
  const fs::path out = Data / "DXFFolder";
  WriteAsTheRun(Dxf, out / "Birch ply-0.75-1.dxf", empty);
  const fs::path saves = Root / "Nests", folder = saves / "Kitchen";
  Dxf.NestSavePath = saves.string();
  Dxf.DXFProject = "Kitchen.kpJ";
  Dxf.NestedFiles = {(out / "Birch ply-0.75-1.dxf").string() + ",48,96,1,Birch ply-0.75,50"};
  const std::vector<std::string> before = {
      "Birch ply-0.75-1.dxf", "Birch ply-0.75-7.dxf", "Drawing.dxf",     "Maple ply-0.5-2.dxf", "Notes.txt",
      "Oak-0.75-1.dxf",       "Oak-0.75-2.dxf",       "Plan-2023-12.dxf", "Reverse/",           "Reverse/Old-A1.dxf",
      "Walnut-1-4.dxf",       "Zebra-2024-3.dxf"};
  const auto plant = [&] {
    fs::remove_all(folder);
    for (const std::string& name : before)
      if (name.back() != '/') Write(folder / name, name == "Notes.txt" ? "glue\n" : "999\r\n" + name + "\r\n" + old);
  };
  std::vector<std::string> asked;
  const auto answer = [&](TBoxButton button) {
    return [&asked, button](const std::string& q) {
      asked.push_back(q);
      return button;
    };
  };
  const std::string named = "\rBirch ply-0.75-7.dxf\rMaple ply-0.5-2.dxf\rOak-0.75-1.dxf\rOak-0.75-2.dxf\r"
                            "Plan-2023-12.dxf\rReverse/Old-A1.dxf\rWalnut-1-4.dxf\rZebra-2024-3.dxf";

  plant();
  EXPECT_FALSE(SaveNest(Dxf, answer(TBoxButton::None)));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "The folder " + folder.string() +
                          " holds 8 DXF files named as the program names a nest's files that are not of this nest, "
                          "perhaps of a nest saved there before:" +
                          named + "\r\rTake them out? (No keeps them beside this nest.)");
  EXPECT_EQ(FilesBelow(folder), before);
  EXPECT_EQ(ReadBytes(folder / "Birch ply-0.75-1.dxf"), "999\r\nBirch ply-0.75-1.dxf\r\n" + old);

  EXPECT_EQ(SaveNest(Dxf, answer(TBoxButton::No)).Text,
            "DXF files have been saved to:\r\r" + folder.string() +
                "\r\r1 sheet file of this nest.\r\r9 other DXF files stay in the folder beside this nest:"
                "\rBirch ply-0.75-7.dxf\rDrawing.dxf\rMaple ply-0.5-2.dxf\rOak-0.75-1.dxf\rOak-0.75-2.dxf\r"
                "Plan-2023-12.dxf\rReverse/Old-A1.dxf\rWalnut-1-4.dxf\rZebra-2024-3.dxf");
  std::vector<std::string> kept = before;
  kept.insert(kept.begin(), ".nest-files");
  EXPECT_EQ(FilesBelow(folder), kept);
  EXPECT_EQ(ReadBytes(folder / "Birch ply-0.75-1.dxf"), empty);
  for (const std::string& name : before) {
    if (name.back() != '/' && name != "Birch ply-0.75-1.dxf") {
      EXPECT_EQ(ReadBytes(folder / name), name == "Notes.txt" ? "glue\n" : "999\r\n" + name + "\r\n" + old) << name;
    }
  }

  // Yes takes out the files named and no other; one changed while the
  // question was open stays.
  plant();
  EXPECT_EQ(SaveNest(Dxf,
                     [&](const std::string& q) {
                       asked.push_back(q);
                       Write(folder / "Oak-0.75-2.dxf", "999\r\nredrawn\r\n" + empty);
                       return TBoxButton::Yes;
                     })
                .Text,
            "DXF files have been saved to:\r\r" + folder.string() +
                "\r\r1 sheet file of this nest.\r\r7 DXF files named in the question were taken out.\r\rNot taken "
                "out:\rOak-0.75-2.dxf: it was changed since the question.\r\r1 other DXF file stays in the folder "
                "beside this nest:\rDrawing.dxf");
  EXPECT_EQ(asked.back().find(named), asked.back().find(":\r") + 1);
  // The "Reverse" folder, empty once its file went, goes with it.
  EXPECT_EQ(FilesBelow(folder), (std::vector<std::string>{".nest-files", "Birch ply-0.75-1.dxf", "Drawing.dxf",
                                                          "Notes.txt", "Oak-0.75-2.dxf"}));
  EXPECT_EQ(ReadBytes(folder / "Oak-0.75-2.dxf"), "999\r\nredrawn\r\n" + empty);

  // A file at the record's name that does not tie itself to the program
  // (a record of an earlier version, which named its files alone, or a
  // person's list) is not read: the folder is asked about as one without
  // a record, and the file stays as it was, the program's record beside it.
  plant();
  Write(folder / kSavedNestRecord, "Birch ply-0.75-1.dxf\r\nBirch ply-0.75-7.dxf\r\nNotes.txt\r\n");
  EXPECT_EQ(SaveNest(Dxf, answer(TBoxButton::Yes)).Text,
            "DXF files have been saved to:\r\r" + folder.string() +
                "\r\r1 sheet file of this nest.\r\r8 DXF files named in the question were taken out.\r\r1 other "
                "DXF file stays in the folder beside this nest:\rDrawing.dxf");
  EXPECT_EQ(asked.back(), "The folder " + folder.string() +
                              " holds 8 DXF files named as the program names a nest's files that are not of this nest, "
                              "perhaps of a nest saved there before:" +
                              named + "\r\rTake them out? (No keeps them beside this nest.)");
  EXPECT_EQ(ReadBytes(folder / kSavedNestRecord), "Birch ply-0.75-1.dxf\r\nBirch ply-0.75-7.dxf\r\nNotes.txt\r\n");
  EXPECT_EQ(NestRecord(folder), "Birch ply-0.75-1.dxf\t44\tf1bbe02c\r\n");
  EXPECT_EQ(FilesBelow(folder), (std::vector<std::string>{".nest-files", ".nest-files-1", "Birch ply-0.75-1.dxf",
                                                          "Drawing.dxf", "Notes.txt"}));
  EXPECT_EQ(asked.size(), 4u);
}

// The nest's folder replaced by a link while the save asks its question:
// the sheets go into the folder the save opened, never through the link
// into the folder it leads to, and the words speak of what that folder
// holds.
TEST_F(NestOutput, AFolderReplacedByALinkDuringASaveLeadsNoWriteElsewhere) {
  const std::string empty = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
  const std::string sheet = "999\r\nnew\r\n" + empty, theirs = "999\r\nthe shop's own drawing\r\n" + empty;
  const fs::path out = Data / "DXFFolder";
  WriteAsTheRun(Dxf, out / "Birch ply-0.75-1.dxf", sheet);
  const fs::path saves = Root / "Nests", folder = saves / "Kitchen", moved = saves / "Kitchen 2",
                 elsewhere = Root / "Shop drawings";
  Dxf.NestSavePath = saves.string();
  Dxf.DXFProject = "Kitchen.kpJ";
  Dxf.NestedFiles = {(out / "Birch ply-0.75-1.dxf").string() + ",48,96,1,Birch ply-0.75,50"};
  Write(folder / "Oak-0.75-1.dxf", "999\r\nold\r\n" + empty);
  Write(elsewhere / "Birch ply-0.75-1.dxf", theirs);
  Write(elsewhere / "Plan-2024-1.dxf", "999\r\nplan\r\n" + empty);
  const TNestMessage m = SaveNest(Dxf, [&](const std::string&) {
    fs::rename(folder, moved);
    fs::create_directory_symlink(elsewhere, folder);
    return TBoxButton::No;
  });
  EXPECT_EQ(ReadBytes(elsewhere / "Birch ply-0.75-1.dxf"), theirs);
  EXPECT_EQ(FilesBelow(elsewhere), (std::vector<std::string>{"Birch ply-0.75-1.dxf", "Plan-2024-1.dxf"}));
  EXPECT_EQ(ReadBytes(moved / "Birch ply-0.75-1.dxf"), sheet);
  EXPECT_EQ(FilesBelow(moved), (std::vector<std::string>{".nest-files", "Birch ply-0.75-1.dxf", "Oak-0.75-1.dxf"}));
  EXPECT_EQ(m.Text, "DXF files have been saved to:\r\r" + folder.string() +
                        "\r\r1 sheet file of this nest.\r\r1 other DXF file stays in the folder beside this nest:"
                        "\rOak-0.75-1.dxf");
}

// The question before a nest laid out for other settings is saved or
// printed: each setting that moved, what it was and is, and what that does
// to the cut, in the unit mode shown.
TEST_F(NestOutput, TheNestAgainQuestionSaysWhichWayEachSettingMoved) {
  Dxf.NestedFiles = {"Birch ply-0.75-1.dxf,48,96,1,Birch ply-0.75,50"};
  Dxf.NestedBitDiameter = 0.375;
  Dxf.NestedKerf = 0.125;
  Dxf.NestedSheets = {{"Birch ply-0.75", 48, 96}};
  const std::string tail = "\r\rNest the parts again with the present settings? (No saves this nest as it is.)";
  const std::string settings = "This nest was laid out for a router bit of 3/8 in. and a kerf of 1/8 in., and "
                               "Machining is set now to a router bit of ";
  const std::string cuts = " Cut with these, a part can cut into the one beside it.";
  const std::string apart = " The parts stand farther apart than these need: nested again, they may take fewer sheets.";
  struct Case {
    double bit, kerf;
    std::string sheet;  // the SheetSelect line set now
    TUnitMode mode;
    std::string question;
  };
  const Case cases[] = {
      {0.375, 0.125, "Birch ply-0.75,48,96", TUnitMode::Fractions, ""},
      {0.5, 0.125, "Birch ply-0.75,48,96", TUnitMode::Fractions, settings + "1/2 in. and a kerf of 1/8 in." + cuts + tail},
      {0.25, 0.125, "Birch ply-0.75,48,96", TUnitMode::Fractions, settings + "1/4 in. and a kerf of 1/8 in." + apart + tail},
      {0.25, 0.25, "Birch ply-0.75,48,96", TUnitMode::Fractions, settings + "1/4 in. and a kerf of 1/4 in." + cuts + tail},
      {0.375, 0.125, "Birch ply-0.75,24,96", TUnitMode::Fractions,
       "The Birch ply-3/4 sheet was 48 x 96 in. for this nest, and is set now to 24 x 96 in.: parts of the nest can "
       "lie past its edge." + tail},
      {0.375, 0.125, "Birch ply-0.75,60,120", TUnitMode::Decimals,
       "The Birch ply-0.75 sheet was 48.00 x 96.00 in. for this nest, and is set now to 60.00 x 120.00 in.: nested "
       "again, the parts may take fewer sheets." + tail},
      {0.5, 0.0625, "Birch ply-0.75,24,96", TUnitMode::Millimetres,
       "This nest was laid out for a router bit of 10 mm and a kerf of 3 mm, and Machining is set now to a router bit "
       "of 13 mm and a kerf of 2 mm." + cuts +
           " The Birch ply-19 sheet was 1219 x 2438 mm for this nest, and is set now to 610 x 2438 mm: parts of the "
           "nest can lie past its edge." + tail},
      // Typed in millimetres: 9.525 mm is the nest's 3/8 in. bit; a sheet
      // typed 1219 mm is 0.2 mm narrower than the 48 in. one, told finer.
      {0.37499925, 0.125, "Birch ply-0.75,47.99203,96", TUnitMode::Millimetres,
       "The Birch ply-19 sheet was 1219.2 x 2438 mm for this nest, and is set now to 1219.0 x 2438 mm: parts of the "
       "nest can lie past its edge." + tail},
  };
  for (const Case& c : cases) {
    Dxf.BitDiameter = c.bit;
    Dxf.Kerf = c.kerf;
    Dxf.SheetSelect = {c.sheet};
    Dxf.ShownUnits = c.mode;
    EXPECT_EQ(NestAgainQuestion(Dxf, "saves"), c.question) << c.bit << " " << c.kerf << " " << c.sheet;
  }
}

TEST_F(NestOutput, CncSettingsKeepValuesOnBadInputAndWriteWhole) {
  Dxf.BitDiameter = 0.375;
  Dxf.Kerf = 0.1;
  EXPECT_FALSE(ReadCNCSettings(Data, Dxf).empty());  // missing: defaults stay
  EXPECT_EQ(Dxf.BitDiameter, 0.375);

  Write(Data / "CNCSettings.inf", "abc\r\n-1\r\n");
  EXPECT_FALSE(ReadCNCSettings(Data, Dxf).empty());
  EXPECT_EQ(Dxf.BitDiameter, 0.375);
  EXPECT_EQ(Dxf.Kerf, 0.1);

  // Each value that is no number is named by its setting and line, once.
  Write(Data / "CNCSettings.inf", "abc\r\nx1\r\n");
  EXPECT_EQ(ReadCNCSettings(Data, Dxf),
            "CNCSettings.inf holds no usable value for: router bit, kerf; the values before are kept. The router bit "
            "size on line 1, \"abc\", is not a number. The kerf on line 2, \"x1\", is not a number.");
  // A file of random bytes: the line is named, and what is quoted of it is
  // printable text, cut short.
  std::string noise = "\x93\x01\xfe\xc3" "A\xe2\x82R\x7f\x80\xff";
  for (int i = 0; i < 40; ++i) noise += static_cast<char>(0x80 + i);
  Write(Data / "CNCSettings.inf", noise + "\n0.125\r\n");
  EXPECT_EQ(ReadCNCSettings(Data, Dxf),
            "CNCSettings.inf holds no usable value for: router bit; the value before is kept. The router bit size "
            "on line 1, \"????A??R" + std::string(32, '?') + "...\", is not a number.");
  Write(Data / "CNCSettings.inf", "Birke \xc3\xa4 \x02 " + std::string(60, 'x') + "\r\n0.125\r\n");
  EXPECT_EQ(ReadCNCSettings(Data, Dxf),
            "CNCSettings.inf holds no usable value for: router bit; the value before is kept. The router bit size "
            "on line 1, \"Birke \xc3\xa4 ? xxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\", is not a number.");
  Dxf.Kerf = 0.1;
  Write(Data / "CNCSettings.inf", "0.25\r\n");
  EXPECT_EQ(ReadCNCSettings(Data, Dxf),
            "CNCSettings.inf holds no usable value for: kerf; the value before is kept. There is no line 2 for the kerf.");
  EXPECT_EQ(Dxf.Kerf, 0.1);
  Dxf.BitDiameter = 0.375;

  // A number no router can use is refused like no number, with the reason.
  Write(Data / "CNCSettings.inf", "1e308\r\n0.125\r\n");
  EXPECT_EQ(ReadCNCSettings(Data, Dxf),
            "CNCSettings.inf holds no usable value for: router bit; the value before is kept. The router bit size "
            "cannot be above 10 in.");
  EXPECT_EQ(Dxf.BitDiameter, 0.375);
  EXPECT_EQ(Dxf.Kerf, 0.125);

  Write(Data / "CNCSettings.inf", "0.25\r\n0.125\r\n/shop/nests\r\n");
  EXPECT_EQ(ReadCNCSettings(Data, Dxf), "");
  EXPECT_EQ(Dxf.BitDiameter, 0.25);
  EXPECT_EQ(Dxf.Kerf, 0.125);
  EXPECT_EQ(Dxf.NestSavePath, "/shop/nests");

  Dxf.Kerf = 0.0625;
  ASSERT_EQ(WriteCNCSettings(Data, Dxf), "");
  EXPECT_EQ(ReadBytes(Data / "CNCSettings.inf"), "0.25\r\n0.0625\r\n/shop/nests\r\n");

  TSelectedSheets sheets;
  sheets.Materials = {"Birch ply-0.75", "MDF-0.5", "Oak ply-0.25"};
  sheets.Widths = {"48", "49", "60"};
  sheets.Lengths = {"96", "97", "120"};
  sheets.DefaultWidth = 50;
  BuildSheetSelect(Data, Dxf, sheets);
  EXPECT_EQ(Dxf.SheetSelect, (std::vector<std::string>{"Birch ply-0.75,48,96", "MDF-0.5,49,97", "Oak ply-0.25,60,120"}));
  EXPECT_EQ(Dxf.DefaultSheetWidth, 50);
}

// Qt sets the C library's locale from the user's settings; a decimal comma
// there must not change how the shop's own files read.
TEST_F(NestOutput, NumbersReadWithAPointUnderADecimalCommaLocale) {
  TCommaLocale comma;
  ASSERT_TRUE(comma.Active()) << "no decimal-comma locale could be made (is the locales package installed?)";
  Write(Data / "CNCSettings.inf", "0.25\r\n0.125\r\n/shop/nests\r\n");
  EXPECT_EQ(ReadCNCSettings(Data, Dxf), "");
  EXPECT_EQ(Dxf.BitDiameter, 0.25);
  EXPECT_EQ(Dxf.Kerf, 0.125);
  const TSheetPage page = SheetPage("/x/Birch ply-0.75-1.dxf,48.5,96.25,1,Birch ply-0.75,80", 0.2);
  EXPECT_EQ(page.WidthInches, 48.5);
  EXPECT_EQ(page.LengthInches, 96.25);
}

TEST_F(NestOutput, CncValuesAndOverCutAreChecked) {
  struct Case {
    TCncValue which;
    double value;
    bool ok;
  };
  for (const Case& c : {Case{TCncValue::HoleSpacing, 0, false}, Case{TCncValue::HoleSpacing, 1.25, true},
                        Case{TCncValue::HoleDiameter, 0, false}, Case{TCncValue::BitDiameter, -0.1, false},
                        Case{TCncValue::BitDiameter, 0, true}, Case{TCncValue::Kerf, -0.01, false},
                        Case{TCncValue::Kerf, 0, true}, Case{TCncValue::BitDiameter, 10, true},
                        Case{TCncValue::BitDiameter, 10.01, false}, Case{TCncValue::Kerf, 1e308, false},
                        Case{TCncValue::HoleSpacing, 10, true}, Case{TCncValue::HoleSpacing, 12, false}})
    EXPECT_EQ(CheckCncValue(c.which, c.value).empty(), c.ok) << static_cast<int>(c.which) << " " << c.value;

  const std::string range = "Value must be in the 0.000 to 0.035 range.";
  struct OverCase {
    const char* text;
    double value;
    bool message;
  };
  for (const OverCase& c : {OverCase{"0.035", 0.035, false}, OverCase{"0.036", 0.025, true},
                            OverCase{"-0.01", 0.025, true}, OverCase{"abc", 0.03, true}, OverCase{"0", 0, false}}) {
    const TOverCut r = OverCutFromText(c.text, 0.03);
    EXPECT_EQ(r.Value, c.value) << c.text;
    EXPECT_EQ(r.Message, c.message ? range : "") << c.text;
  }
}

}  // namespace
}  // namespace trevona::test
