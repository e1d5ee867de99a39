// The printer layer on real PDF output: a cut list, labels, a sheet and a
// job-print picture come out the same size and in the same places whatever
// the device's resolution, on a print queue and in the PDF file that stands
// in for one; failures are told once and forgotten by the next print.
// Positions are read back with poppler's pdftotext and pdfimages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QPageSize>
#include <QImage>
#include <QRegularExpression>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "cnc/NestOutput.h"
#include "cutlist/Cut.h"
#include "platform/Files.h"
#include "platform/FixedText.h"
#include "platform/qt/QtPrinter.h"
#include "support/App.h"
#include "support/CommandRun.h"
#include "support/Environment.h"
#include "support/FakePrintSystem.h"
#include "support/LetterPaper.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;
using test::App;

struct TWord {
  int Page = 0;  // from 0, counted over all the files read together
  double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  std::string Text;
};

// Every word of the files, in points from the top left of its page.
std::vector<TWord> Words(const std::vector<fs::path>& files, QSizeF* pageSize = nullptr) {
  static const QRegularExpression page(R"re(<page width="([\d.]+)" height="([\d.]+)")re");
  static const QRegularExpression word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::vector<TWord> words;
  int pages = -1;
  for (const fs::path& file : files) {
    const QString html =
        QString::fromStdString(test::RunCommand("pdftotext -bbox '" + file.string() + "' - 2>&1").Output);
    for (const QString& line : html.split('\n')) {
      if (const auto m = page.match(line); m.hasMatch()) {
        ++pages;
        if (pageSize) *pageSize = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
      } else if (const auto w = word.match(line); w.hasMatch()) {
        words.push_back({pages, w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3).toDouble(),
                         w.captured(4).toDouble(), w.captured(5).toStdString()});
      }
    }
  }
  return words;
}

// The first image of a PDF file, in inches.
QSizeF PictureInches(const fs::path& file) {
  std::istringstream list(test::RunCommand("pdfimages -list '" + file.string() + "' 2>&1").Output);
  std::string line;
  std::getline(list, line);
  std::getline(list, line);
  if (!std::getline(list, line)) return {};
  std::istringstream fields(line);
  std::string page, num, type, color, comp, bpc, enc, interp, object, id;
  double width = 0, height = 0, xppi = 0, yppi = 0;
  fields >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >> object >> id >> xppi >>
      yppi;
  if (xppi <= 0 || yppi <= 0) return {};
  return {width / xppi, height / yppi};
}

// The runs of inked pixel rows on the first page: one a printed line where
// no line runs into the next. The page is read as a plain grey map: packing
// it into a PNG first took more time than the rest of the look.
int InkedLines(const fs::path& file, const fs::path& scratch) {
  test::RunCommand("pdftoppm -r 200 -gray -f 1 -l 1 -singlefile '" + file.string() + "' '" + scratch.string() + "'");
  const QImage page(QFile::decodeName(QByteArray::fromStdString(scratch.string() + ".pgm")));
  if (page.isNull()) return -1;
  int runs = 0;
  bool inked = false;
  for (int y = 0; y < page.height(); ++y) {
    bool row = false;
    for (int x = 0; x < page.width() && !row; ++x) row = qGray(page.pixel(x, y)) < 128;
    runs += row && !inked;
    inked = row;
  }
  return runs;
}

int CountPages(const fs::path& file) {
  const std::string info = test::RunCommand("pdfinfo '" + file.string() + "' 2>&1").Output;
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// A print queue of the test's own: it keeps a copy of every file it takes,
// or refuses them all with the words given.
class TTestQueues : public IPrintSystem {
 public:
  explicit TTestQueues(fs::path spool) : Spool_(std::move(spool)) { fs::create_directories(Spool_); }
  QStringList Names{QStringLiteral("Shop")};
  QString Default = QStringLiteral("Shop");
  TPrintSystemState State = TPrintSystemState::Answered;
  int Dpi = 600;
  std::string Refusal;
  struct TTaken {
    QString Printer;
    std::string Title;
    fs::path File;
  };
  std::vector<TTaken> Taken;
  int Offered = 0;

  TPrintQueues Queues() override { return {State, Names, Default}; }
  TQueuePage Page(const QString&) override {
    // A laser printer's own edges: 0.2 in. all round.
    return {TPrintSystemState::Answered,
            QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0.2, 0.2, 0.2, 0.2),
                        QPageLayout::Inch),
            Dpi};
  }
  std::string Submit(const QString& printer, const fs::path& pdf, const std::string& title,
                     const TSubmitOptions&) override {
    ++Offered;
    if (!Refusal.empty()) return Refusal;
    const fs::path copy = Spool_ / ("job" + std::to_string(Taken.size() + 1) + ".pdf");
    std::error_code ec;
    fs::copy_file(pdf, copy, ec);
    if (ec) return "the test queue could not keep the file";
    Taken.push_back({printer, title, copy});
    return {};
  }
  std::vector<fs::path> Files(const std::string& title) const {
    std::vector<fs::path> files;
    for (const TTaken& t : Taken)
      if (t.Title == title) files.push_back(t.File);
    return files;
  }

 private:
  fs::path Spool_;
};

class PrintLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    Dir = fs::temp_directory_path() / ("trevona-print-layer-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }
  fs::path Dir;
};

constexpr const char* kCutListJob = "Cut list - Base30.k3D";
constexpr const char* kLabelsJob = "Labels - Kitchen.kpJ";
constexpr const char* kSheetJob = "Sheet 1 - Kitchen.kpJ";
constexpr const char* kPictureJob = "Job print - Kitchen.kpJ";

// The four kinds of print, each its own print command.
void PrintAllFour(IPrinter& printer) {
  TCut cut;
  cut.Printer = &printer;
  cut.FontPrint = {"Courier New", 10, true, false};
  cut.LineGap = 70;
  {
    TPrintJob job(&printer, kCutListJob);
    for (int i = 1; i <= 200; ++i) {
      char row[64];
      std::snprintf(row, sizeof row, "Row%03d  2   Top Rail(s) gjpqy  23 1/4  34 1/2", i);
      cut.List.push_back(row);
    }
    cut.BeginPrint();
    cut.SetupPrint();
    cut.PrintList();
    cut.EndPrint();
  }
  TLabelFormat format;
  EXPECT_FALSE(ReadLabelFormat(TREVONA_TEST_DATA, format));
  ASSERT_EQ(format.Column2X, 2700);
  {
    TPrintJob job(&printer, kLabelsJob);
    std::vector<std::string> labels;
    for (int i = 1; i <= 31; ++i) {
      char first[32];
      std::snprintf(first, sizeof first, "Lab%02d Side", i);
      for (const std::string& l : {std::string(first), std::string("Cabinet: Base30.k3D"), std::string("Sheet: 1"),
                                  std::string("Project: Kitchen")})
        labels.push_back(l);
    }
    PrintLabels(printer, labels, cut.FontPrint, format);
  }
  {
    TPrintJob job(&printer, kSheetJob);
    const TSheetPage page = SheetPage("x,48,96,1,Birch ply-0.75,81", format.DrawScale);
    std::string sheet = "0\r\nPOLYLINE\r\n0\r\nVERTEX\r\n10\r\n0\r\n20\r\n0\r\n0\r\nVERTEX\r\n10\r\n30\r\n20\r\n0\r\n"
                        "0\r\nVERTEX\r\n10\r\n30\r\n20\r\n20\r\n0\r\nSEQEND\r\n";
    sheet += "0\r\nCIRCLE\r\n10\r\n10\r\n20\r\n10\r\n0\r\nTEXT\r\n10\r\n12\r\n20\r\n8\r\n1\r\nPartMark\r\n0\r\nEOF\r\n";
    PrintSheet(printer, page, sheet, "Kitchen.kpJ", {"Kartika", 9, false, false}, cut.FontPrint, format);
  }
  {
    TPrintJob job(&printer, kPictureJob);
    cut.Picture = *MakeSolidImage(120, 90, 200, 30, 30);
    cut.PrintZoom = 5;
    cut.List = {"Pic01 Cabinet Name: Base30.k3D", "Pic02 Side"};
    cut.BeginPrint();
    cut.SetupPrint();
    cut.PrintPicture();
    cut.EndPrint();
  }
}

// What is measured of the four prints, in points (the picture in inches).
struct TLayout {
  double Left = 0, Top = 0;  // the printable area's corner
  double RowPitch = 0, RowX = 0;
  int Rows = 0, RowPages = 0;
  bool RowsInOrder = true;
  int RowsOnPage1 = 0, InkedLinesOnPage1 = 0;
  double LabelPitch = 0, Column1 = 0, Column2 = 0;
  bool Label16TopsColumn2 = false, Label31OnPage2 = false;
  double MarkX = 0, MarkY = 0, CaptionY = 0;
  QSizeF Picture;
  double ListUnderPicture = 0;
};

const TWord* Find(const std::vector<TWord>& words, const std::string& text) {
  for (const TWord& w : words)
    if (w.Text == text) return &w;
  return nullptr;
}

TLayout Measure(const std::vector<fs::path>& cutList, const std::vector<fs::path>& labels,
                const std::vector<fs::path>& sheet, const std::vector<fs::path>& picture) {
  TLayout m;
  const std::vector<TWord> rows = Words(cutList);
  const TWord* previous = nullptr;
  std::map<long, int> pitches;
  for (const TWord& w : rows) {
    if (w.Text.rfind("Row", 0) != 0) continue;
    ++m.Rows;
    char name[16];
    std::snprintf(name, sizeof name, "Row%03d", m.Rows);
    if (w.Text != name) m.RowsInOrder = false;
    if (m.Rows == 1) m.RowX = w.X0;
    EXPECT_NEAR(w.X0, m.RowX, 0.01);
    if (previous && previous->Page == w.Page) {
      ++pitches[std::lround((w.Y0 - previous->Y0) * 100)];
    }
    m.RowPages = w.Page + 1;
    m.RowsOnPage1 += w.Page == 0;
    previous = &w;
  }
  EXPECT_EQ(pitches.size(), 1u) << "one line pitch throughout";
  m.InkedLinesOnPage1 = InkedLines(cutList.front(), cutList.front().parent_path() / "page1");
  if (!pitches.empty()) m.RowPitch = pitches.begin()->first / 100.0;

  const std::vector<TWord> tags = Words(labels);
  const TWord *l1 = Find(tags, "Lab01"), *l2 = Find(tags, "Lab02"), *l16 = Find(tags, "Lab16"),
              *l31 = Find(tags, "Lab31");
  if (l1 && l2 && l16 && l31) {
    m.LabelPitch = l2->Y0 - l1->Y0;
    m.Column1 = l1->X0;
    m.Column2 = l16->X0;
    m.Label16TopsColumn2 = std::abs(l16->Y0 - l1->Y0) < 0.01 && l16->Page == 0;
    m.Label31OnPage2 = l31->Page == 1 && std::abs(l31->X0 - l1->X0) < 0.01 && std::abs(l31->Y0 - l1->Y0) < 0.01;
  }
  QSizeF page;
  const std::vector<TWord> marks = Words(sheet, &page);
  if (const TWord* mark = Find(marks, "PartMark")) {
    m.MarkX = mark->X0;
    m.MarkY = mark->Y0;
  }
  if (const TWord* caption = Find(marks, "Project:")) m.CaptionY = caption->Y0;
  if (!picture.empty()) m.Picture = PictureInches(picture.front());
  const std::vector<TWord> under = Words(picture);
  if (const TWord* first = Find(under, "Pic01")) m.ListUnderPicture = first->Y0;
  return m;
}

void ExpectSame(const TLayout& a, const TLayout& b) {
  EXPECT_NEAR(a.RowPitch, b.RowPitch, 0.02);
  EXPECT_NEAR(a.RowX, b.RowX, 0.02);
  EXPECT_EQ(a.RowPages, b.RowPages);
  EXPECT_NEAR(a.LabelPitch, b.LabelPitch, 0.02);
  EXPECT_NEAR(a.Column1, b.Column1, 0.02);
  EXPECT_NEAR(a.Column2, b.Column2, 0.02);
  EXPECT_NEAR(a.MarkX, b.MarkX, 0.02);
  EXPECT_NEAR(a.MarkY, b.MarkY, 0.02);
  EXPECT_NEAR(a.CaptionY, b.CaptionY, 0.02);
  EXPECT_NEAR(a.ListUnderPicture, b.ListUnderPicture, 0.02);
  EXPECT_NEAR(a.Picture.width(), b.Picture.width(), 0.02);
  EXPECT_NEAR(a.Picture.height(), b.Picture.height(), 0.02);
}

// The layout's own figures: 600 printer units to the inch, 72 points; the
// sheet at the scale it fits the printer's page at.
void ExpectPrinterUnits(const TLayout& m, double margin, const IPrinter& printer) {
  const double pt = 72.0 / 600;
  TLabelFormat format;
  ASSERT_FALSE(ReadLabelFormat(TREVONA_TEST_DATA, format));
  const TSheetPrintScale sheet =
      SheetPrintScale(printer.PageWidth(), printer.PageHeight(), SheetPage("x,48,96,1,Birch ply-0.75,81", 0.1),
                      {"Courier New", 10, true, false}, format);
  // 12 in. at 1/50 in. a unit (or the smaller scale), truncated.
  const double inchesPerUnit = 1.0 / (sheet.Reduced ? sheet.UnitsPerInch : format.PrintScale);
  const int markUnits = static_cast<int>(12.0L / static_cast<long double>(inchesPerUnit));
  EXPECT_EQ(m.Rows, 200);
  EXPECT_TRUE(m.RowsInOrder);
  EXPECT_EQ(m.InkedLinesOnPage1, m.RowsOnPage1) << "lines run into each other";
  // A 10 pt font and a line gap of 70: a step of 80 units, 90 with the font.
  EXPECT_NEAR(m.RowPitch, 90 * pt, 0.02);
  EXPECT_NEAR(m.RowX, margin, 0.02);
  EXPECT_NEAR(m.LabelPitch, (4 * 90 + 40) * pt, 0.02);
  EXPECT_NEAR(m.Column1, margin + 150 * pt, 0.02);
  EXPECT_NEAR(m.Column2 - m.Column1, (2700 - 150) * pt, 0.02);  // column 2 at 4 1/2 in.
  EXPECT_TRUE(m.Label16TopsColumn2);
  EXPECT_TRUE(m.Label31OnPage2);
  EXPECT_NEAR(m.MarkX, margin + (25 + markUnits) * pt, 0.02);
  // The picture: 120 x 90 pixels at zoom 5, and the rectangle's own additions.
  EXPECT_NEAR(m.Picture.width(), (120 * 5 + 286) / 600.0, 0.015);
  EXPECT_NEAR(m.Picture.height(), (90 * 5 + 275) / 600.0, 0.015);
}

TEST_F(PrintLayer, EveryPrintIsTheSameAt300And600And1200DotsPerInchOnAQueueAndInThePdfFile) {
  std::map<int, TLayout> queued, filed;
  for (int dpi : {300, 600, 1200}) {
    SCOPED_TRACE(dpi);
    TTestQueues queues(Dir / ("queue" + std::to_string(dpi)));
    queues.Dpi = dpi;
    TQtPrinter onQueue(Dir / "unused");
    onQueue.SetPrintSystem(&queues);
    ASSERT_EQ(onQueue.Destination(), "Shop");
    PrintAllFour(onQueue);
    EXPECT_EQ(onQueue.LastError(), "");
    EXPECT_TRUE(onQueue.Written().empty());
    EXPECT_FALSE(fs::exists(Dir / "unused"));
    // One queue job per command, its documents the pages, named for it.
    ASSERT_EQ(queues.Taken.size(), 4u);
    ASSERT_EQ(queues.Files(kCutListJob).size(), 1u);
    ASSERT_EQ(queues.Files(kLabelsJob).size(), 1u);
    ASSERT_EQ(queues.Files(kSheetJob).size(), 1u);
    ASSERT_EQ(queues.Files(kPictureJob).size(), 1u);
    EXPECT_EQ(CountPages(queues.Files(kCutListJob)[0]), 3);
    EXPECT_EQ(CountPages(queues.Files(kLabelsJob)[0]), 2);
    EXPECT_EQ(CountPages(queues.Files(kSheetJob)[0]), 1);
    EXPECT_EQ(CountPages(queues.Files(kPictureJob)[0]), 1);
    queued[dpi] = Measure(queues.Files(kCutListJob), queues.Files(kLabelsJob), queues.Files(kSheetJob),
                          queues.Files(kPictureJob));
    ExpectPrinterUnits(queued[dpi], 0.2 * 72, onQueue);

    TQtPrinter pdf(Dir / ("Prints" + std::to_string(dpi)), true);
    pdf.SetPdfResolution(dpi);
    PrintAllFour(pdf);
    EXPECT_EQ(pdf.LastError(), "");
    ASSERT_EQ(pdf.Written().size(), 4u);  // one file a command
    EXPECT_EQ(CountPages(pdf.Written()[0]), 3);
    EXPECT_EQ(CountPages(pdf.Written()[1]), 2);
    filed[dpi] = Measure({pdf.Written()[0]}, {pdf.Written()[1]}, {pdf.Written()[2]}, {pdf.Written()[3]});
    ExpectPrinterUnits(filed[dpi], 0.25 * 72, pdf);
  }
  for (int dpi : {300, 1200}) {
    SCOPED_TRACE(dpi);
    ExpectSame(queued[dpi], queued[600]);
    ExpectSame(filed[dpi], filed[600]);
  }
}

// Three documents of one line each under one print command.
void PrintThreePages(IPrinter& printer, const std::string& title, const std::function<void()>& midway = {}) {
  TPrintJob job(&printer, title);
  for (int page = 0; page < 3; ++page) {
    printer.BeginDoc();
    printer.SetFont({"Courier New", 10, true, false});
    printer.TextOut(0, 0, "Page " + std::to_string(page + 1));
    printer.EndDoc();
    if (page == 1 && midway) midway();
  }
}

TEST_F(PrintLayer, ACommandIsOnePdfOfItsPagesBesideEarlierPrintsAndALoneDocumentIsOneOfItsOwn) {
  ASSERT_TRUE(WriteFileAtomic(Dir / "Print0001.pdf", "an earlier print"));
  const test::TLetterPaper letter(Dir / "locale");
  ASSERT_TRUE(letter.Made) << "localedef could not make a locale of letter paper";
  TQtPrinter pdf(Dir, true);
  EXPECT_TRUE(pdf.PrintsToPdf());
  // The locale's letter less a quarter inch all round.
  EXPECT_EQ(pdf.PageWidth(), 4800);
  EXPECT_EQ(pdf.PageHeight(), 6300);
  std::vector<fs::path> told;
  pdf.OnWritten = [&](const fs::path& file) { told.push_back(file); };
  PrintThreePages(pdf, "Cut list - Base30.k3D");
  pdf.BeginDoc();  // outside any command
  pdf.TextOut(0, 0, "alone");
  pdf.EndDoc();
  EXPECT_EQ(pdf.LastError(), "");
  ASSERT_EQ(pdf.Written(), (std::vector<fs::path>{Dir / "Print0002.pdf", Dir / "Print0003.pdf"}));
  EXPECT_EQ(told, pdf.Written());
  EXPECT_EQ(CountPages(pdf.Written()[0]), 3);
  EXPECT_EQ(CountPages(pdf.Written()[1]), 1);
  const std::vector<TWord> words = Words({pdf.Written()[0]});
  ASSERT_EQ(words.size(), 6u);
  for (int page = 0; page < 3; ++page) {
    EXPECT_EQ(words[2 * page + 1].Text, std::to_string(page + 1));
    EXPECT_EQ(words[2 * page + 1].Page, page);
  }
  EXPECT_EQ(ReadWholeFile(Dir / "Print0001.pdf").value_or(""), "an earlier print");
  for (const auto& entry : fs::directory_iterator(Dir)) {
    EXPECT_NE(entry.path().extension(), ".part");
    EXPECT_FALSE(IsTemporaryName(entry.path().filename().string())) << entry.path();
  }
}

// A file someone makes at the print's name while its pages are drawn (the
// name was free when the print began) is theirs: it stays as it is, and the
// print takes the next free name and says so.
TEST_F(PrintLayer, AFileMadeAtAPrintsNameWhileItsPagesAreDrawnStaysAndThePrintTakesTheNextName) {
  TQtPrinter pdf(Dir, true);
  PrintThreePages(pdf, "Cut list - Base30.k3D",
                  [&] { ASSERT_TRUE(WriteFileAtomic(Dir / "Print0001.pdf", "made while it printed")); });
  EXPECT_EQ(pdf.LastError(), "");
  ASSERT_EQ(pdf.Written(), (std::vector<fs::path>{Dir / "Print0002.pdf"}));
  EXPECT_EQ(CountPages(Dir / "Print0002.pdf"), 3);
  EXPECT_EQ(ReadWholeFile(Dir / "Print0001.pdf").value_or(""), "made while it printed");
  for (const auto& entry : fs::directory_iterator(Dir)) {
    EXPECT_NE(entry.path().extension(), ".part");
    EXPECT_FALSE(IsTemporaryName(entry.path().filename().string())) << entry.path();
  }
}

// A command named anew after its first pages (a job print stopped part way)
// carries the new name inside its file, where a PDF reader shows it, as the
// queue's list shows it: in a PDF file of "Prints" and in the file a queue
// takes alike.
TEST_F(PrintLayer, ACommandNamedAnewPartWayCarriesItsNewTitleInItsFileOnAQueueAndInAPdfFile) {
  const std::string stopped = "Job print - Kitchen.kpJ - stopped after cabinet 2 of 3";
  const auto retitled = [&](IPrinter& printer) {
    PrintThreePages(printer, kPictureJob, [&] { printer.Retitle(stopped); });
  };
  const auto title = [](const fs::path& file) {
    const std::string info = test::RunCommand("pdfinfo '" + file.string() + "' 2>&1").Output;
    const auto at = info.find("Title:");
    return at == std::string::npos ? info : info.substr(at, info.find('\n', at) - at);
  };
  TTestQueues queues(Dir / "queue");
  TQtPrinter onQueue(Dir / "unused");
  onQueue.SetPrintSystem(&queues);
  retitled(onQueue);
  EXPECT_EQ(onQueue.LastError(), "");
  ASSERT_EQ(queues.Taken.size(), 1u);
  EXPECT_EQ(queues.Taken[0].Title, stopped);
  EXPECT_EQ(title(queues.Taken[0].File), "Title:           " + stopped);
  EXPECT_EQ(CountPages(queues.Taken[0].File), 3);

  TQtPrinter pdf(Dir / "Prints", true);
  retitled(pdf);
  EXPECT_EQ(pdf.LastError(), "");
  ASSERT_EQ(pdf.Written().size(), 1u);
  EXPECT_EQ(title(pdf.Written()[0]), "Title:           " + stopped);
  EXPECT_EQ(CountPages(pdf.Written()[0]), 3);
}

// A link standing at a print's name or at the name of its temporary file,
// left there on purpose or by a run that did not end, is never written
// through: the print takes the next free name and a file of its own.
TEST_F(PrintLayer, APrintFileIsNeverWrittenThroughALinkAtItsNameOrItsTemporaryName) {
  const fs::path outside = Dir / "outside";
  fs::create_directories(outside);
  const fs::path prints = Dir / "Prints";
  fs::create_directories(prints);
  const std::string kept = "outside, never to be written";
  ASSERT_TRUE(WriteFileAtomic(outside / "final", kept));
  ASSERT_TRUE(WriteFileAtomic(outside / "temporary", kept));
  std::uint64_t next = 0;
  SetTemporaryNumbers([next]() mutable { return ++next; });
  fs::create_symlink(outside / "final", prints / "Print0001.pdf");
  fs::create_symlink(outside / "temporary", prints / "Print0002.pdf.tmp1");
  // A link whose target is not there yet: a writer that follows it makes
  // the file outside.
  fs::create_symlink(outside / "made-through-a-link", prints / "Print0002.pdf.part");
  {
    TQtPrinter pdf(prints, true);
    PrintThreePages(pdf, "Cut list - Base30.k3D");
    EXPECT_EQ(pdf.LastError(), "");
    ASSERT_EQ(pdf.Written(), (std::vector<fs::path>{prints / "Print0002.pdf"}));
  }
  SetTemporaryNumbers({});
  EXPECT_FALSE(fs::is_symlink(prints / "Print0002.pdf"));
  EXPECT_EQ(CountPages(prints / "Print0002.pdf"), 3);
  EXPECT_EQ(ReadWholeFile(outside / "final").value_or(""), kept);
  EXPECT_EQ(ReadWholeFile(outside / "temporary").value_or(""), kept);
  EXPECT_FALSE(fs::exists(outside / "made-through-a-link"));
  EXPECT_TRUE(fs::is_symlink(prints / "Print0001.pdf"));
}

TEST_F(PrintLayer, ADocumentLeftOpenOutsideAnyCommandIsEndedByTheNextAndTheLastEndsTheCommand) {
  TTestQueues queues(Dir / "queue");
  TQtPrinter onQueue(Dir / "unused");
  onQueue.SetPrintSystem(&queues);
  TQtPrinter pdf(Dir / "Prints", true);
  for (TQtPrinter* printer : {&pdf, &onQueue}) {
    int told = 0;
    printer->OnWritten = [&](const fs::path&) { ++told; };
    printer->OnQueued = [&](const QString&) { ++told; };
    printer->BeginDoc();
    printer->TextOut(0, 0, "first");
    printer->BeginDoc();  // the first is never ended
    printer->TextOut(0, 0, "second");
    EXPECT_EQ(told, 0) << "the command goes on";
    printer->EndDoc();
    EXPECT_EQ(told, 1);
    printer->EndDoc();  // nothing left to end
    EXPECT_EQ(told, 1);
    EXPECT_EQ(printer->LastError(), "");
  }
  ASSERT_EQ(pdf.Written().size(), 1u);
  EXPECT_EQ(CountPages(pdf.Written()[0]), 2);
  ASSERT_EQ(queues.Files("Print").size(), 1u);
  EXPECT_EQ(CountPages(queues.Files("Print")[0]), 2);
}

TEST_F(PrintLayer, EveryFailureIsToldOnceInWordsAndTheNextPrintIsClean) {
  TTestQueues queues(Dir / "queue");
  // A shell script standing in for the print system's "lp".
  const fs::path refusing = Dir / "lp-refusing";
  {
    std::ofstream script(refusing);
    script << "#!/bin/sh\necho 'lp: Destination \"Shop\" is not accepting jobs.' >&2\nexit 1\n";
  }
  fs::permissions(refusing, fs::perms::owner_all);
  struct TCase {
    const char* name;
    std::function<void(TQtPrinter&)> arrange;  // before the failing print
    std::function<void()> midway;              // after its second page
    std::string expected;                      // the start of the words
    std::function<void(TQtPrinter&)> mend;     // before the next print
  };
  TMachinePrintSystem machine;
  class TMachineQueue : public TTestQueues {
   public:
    using TTestQueues::TTestQueues;
    TMachinePrintSystem* Machine = nullptr;
    std::string Submit(const QString& p, const fs::path& pdf, const std::string& t,
                       const TSubmitOptions& l) override {
      ++Offered;
      return Machine->Submit(p, pdf, t, l);
    }
  } lpQueue(Dir / "lpqueue");
  lpQueue.Machine = &machine;
  const std::vector<TCase> cases = {
      {"the PDF file's folder is gone before its end", [](TQtPrinter&) {},
       [&] { fs::remove_all(Dir / "Prints"); }, "Cannot write the print file \"" + (Dir / "Prints").string(),
       [](TQtPrinter&) {}},
      {"the queue refuses the job",
       [&](TQtPrinter& p) {
         queues.Refusal = "lp: Destination \"Shop\" is not accepting jobs.";
         p.SetPrintSystem(&queues);
       },
       {},
       "The printer \"Shop\" did not take the print \"Cut list - Base30.k3D\": lp: Destination \"Shop\" is not "
       "accepting jobs. Nothing was printed.",
       [&](TQtPrinter&) { queues.Refusal.clear(); }},
      {"the print system's own program refuses it",
       [&](TQtPrinter& p) {
         machine.SubmitProgram = QString::fromStdString(refusing.string());
         p.SetPrintSystem(&lpQueue);
       },
       {},
       "The printer \"Shop\" did not take the print \"Cut list - Base30.k3D\": lp: Destination \"Shop\" is not "
       "accepting jobs.",
       [&](TQtPrinter& p) { p.SetPrintSystem(&queues); }},
      {"the print system's own program is missing",
       [&](TQtPrinter& p) {
         machine.SubmitProgram = QString::fromStdString((Dir / "no-such-lp").string());
         p.SetPrintSystem(&lpQueue);
       },
       {},
       "The printer \"Shop\" did not take the print \"Cut list - Base30.k3D\": the print system's program "
       "\"no-such-lp\" is not installed.",
       [&](TQtPrinter& p) { p.SetPrintSystem(&queues); }},
      {"the print system does not answer",
       [&](TQtPrinter& p) {
         queues.State = TPrintSystemState::NoAnswer;
         p.SetPrintSystem(&queues);
       },
       {}, "Cannot print \"Cut list - Base30.k3D\": the print system does not answer. Nothing was printed.",
       [&](TQtPrinter&) { queues.State = TPrintSystemState::Answered; }},
      {"the print system is not running",
       [&](TQtPrinter& p) {
         queues.State = TPrintSystemState::NotRunning;
         p.SetPrintSystem(&queues);
       },
       {},
       "Cannot print \"Cut list - Base30.k3D\": the print system does not answer (it is not running). Nothing "
       "was printed.",
       [&](TQtPrinter&) { queues.State = TPrintSystemState::Answered; }},
      {"the queue chosen in Print Setup is there, but the print system does not answer",
       [&](TQtPrinter& p) {
         p.SetPrintSystem(&queues);
         p.SetupDialog = [](TQtPrinter::TSetupChoice& choice, QWidget*) {
           choice.Printer = "Shop";
           return true;
         };
         p.PrintSetup();
         queues.State = TPrintSystemState::NoAnswer;
       },
       {}, "Cannot print \"Cut list - Base30.k3D\": the print system does not answer. Nothing was printed.",
       [&](TQtPrinter&) { queues.State = TPrintSystemState::Answered; }},
      {"the default queue has gone",
       [&](TQtPrinter& p) {
         queues.Default = "Office";
         p.SetPrintSystem(&queues);
       },
       {},
       "Cannot print \"Cut list - Base30.k3D\": the print system's default printer \"Office\" is not installed. "
       "Choose a printer in Print Setup.",
       [&](TQtPrinter&) { queues.Default = "Shop"; }},
      {"several queues and no default",
       [&](TQtPrinter& p) {
         queues.Names = {"Shop", "Office"};
         queues.Default.clear();
         p.SetPrintSystem(&queues);
       },
       {}, "Cannot print \"Cut list - Base30.k3D\": the print system names no default printer. Choose one in Print Setup.",
       [&](TQtPrinter&) {
         queues.Names = {"Shop"};
         queues.Default = "Shop";
       }},
      {"the queue chosen in Print Setup has gone",
       [&](TQtPrinter& p) {
         queues.Names = {"Shop", "Office"};
         p.SetPrintSystem(&queues);
         p.SetupDialog = [](TQtPrinter::TSetupChoice& choice, QWidget*) {
           choice.Printer = "Office";
           return true;
         };
         p.PrintSetup();
         queues.Names = {"Shop"};
       },
       {},
       "The printer \"Office\" chosen in Print Setup is no longer installed. Nothing was printed. Choose another "
       "printer in Print Setup.",
       [&](TQtPrinter& p) {
         p.SetupDialog = [](TQtPrinter::TSetupChoice& choice, QWidget*) {
           choice.Printer = "Shop";
           return true;
         };
         p.PrintSetup();
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TQtPrinter printer(Dir / "Prints", false);
    TTestQueues none(Dir / "none");
    none.Names.clear();
    printer.SetPrintSystem(&none);
    c.arrange(printer);
    const int offered = queues.Offered + lpQueue.Offered;
    PrintThreePages(printer, "Cut list - Base30.k3D", c.midway);
    EXPECT_EQ(printer.LastError().rfind(c.expected, 0), 0u) << printer.LastError();
    // Offered once, at the command's end, or not at all.
    EXPECT_LE(queues.Offered + lpQueue.Offered - offered, 1);
    EXPECT_TRUE(printer.Written().empty());
    EXPECT_FALSE(fs::exists(Dir / "Prints" / "Print0001.pdf"));  // nothing written in its stead
    c.mend(printer);
    PrintThreePages(printer, "Cut list - Base30.k3D");
    EXPECT_EQ(printer.LastError(), "");
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Dir / "Prints", ec)) EXPECT_NE(entry.path().extension(), ".part");
    fs::remove_all(Dir / "Prints");
  }
  // The queue kept only the prints that succeeded, each one job of three pages.
  ASSERT_EQ(queues.Taken.size(), 9u);
  for (const auto& taken : queues.Taken) EXPECT_EQ(CountPages(taken.File), 3);
}

// The machine's print system, stood in for by the test's CUPS programs: a
// command of three pages with two copies on both sides is one "lp" of one
// three-page file with those options, and no paper, none having been
// picked; a refusal sends nothing and says so; a stopped queue takes the
// print, and the printer says it is stopped.
TEST_F(PrintLayer, OnTheMachinesPrintSystemACommandIsOneSubmissionOfAllItsPagesWithItsCopiesAndSides) {
  test::TFakePrintSystem fake(Dir / "cups");
  fake.Install();
  const std::string title = "Cut list - Base30.k3D";
  struct TCase {
    const char* state;
    int jobs;
    std::string error;
    bool stopped;
  };
  for (const TCase& c :
       {TCase{"running", 1, "", false}, TCase{"paused", 1, "", true},
        TCase{"refusing", 0,
              "The printer \"Shop\" did not take the print \"" + title +
                  "\": Destination \"Shop\" is not accepting jobs. Nothing was printed.",
              false}}) {
    SCOPED_TRACE(c.state);
    fake.Set(c.state);
    const int jobsBefore = fake.Jobs();
    const std::size_t askedBefore = fake.Asked().size();
    TQtPrinter printer(Dir / "Prints");
    printer.SetupDialog = [](TQtPrinter::TSetupChoice& choice, QWidget*) {
      choice.Copies = 2;
      choice.TwoSided = true;
      return true;
    };
    ASSERT_TRUE(printer.PrintSetup());
    std::vector<QString> queued, stopped;
    printer.OnQueued = [&](const QString& queue) { queued.push_back(queue); };
    printer.OnStopped = [&](const QString& queue, const std::string& of) {
      stopped.push_back(queue);
      EXPECT_EQ(of, title);
    };
    PrintThreePages(printer, title);
    EXPECT_EQ(printer.LastError(), c.error);
    std::vector<std::string> submitted;
    const std::vector<std::string> asked = fake.Asked();
    for (std::size_t i = askedBefore; i < asked.size(); ++i)
      if (asked[i].rfind("lp ", 0) == 0) submitted.push_back(asked[i]);
    ASSERT_EQ(submitted.size(), 1u);
    for (const char* option : {"-d Shop ", "-t Cut list - Base30.k3D ", "-n 2 ", "-o collate=true ",
                               "-o sides=two-sided-long-edge "})
      EXPECT_NE(submitted[0].find(option), std::string::npos) << option << " in " << submitted[0];
    EXPECT_EQ(submitted[0].find("media="), std::string::npos) << submitted[0];
    ASSERT_EQ(fake.Jobs() - jobsBefore, c.jobs);
    if (c.jobs > 0) {
      const fs::path job = fake.Job(fake.Jobs());
      EXPECT_EQ(CountPages(job), 3);
      const std::vector<TWord> words = Words({job});
      ASSERT_EQ(words.size(), 6u);
      for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(words[2 * page + 1].Text, std::to_string(page + 1));
        EXPECT_EQ(words[2 * page + 1].Page, page);
      }
    }
    EXPECT_EQ(stopped, c.stopped ? std::vector<QString>{"Shop"} : std::vector<QString>{});
    EXPECT_EQ(queued, c.jobs > 0 && !c.stopped ? std::vector<QString>{"Shop"} : std::vector<QString>{});
    EXPECT_TRUE(printer.Written().empty());
    EXPECT_FALSE(fs::exists(Dir / "Prints"));  // nothing written in its stead
  }
}

// The size of the first page of a PDF file in points, as pdfinfo reads it,
// rounded: "595 x 842".
std::string PageSize(const fs::path& pdf) {
  const std::string info = test::RunCommand("pdfinfo '" + pdf.string() + "'").Output;
  double w = 0, h = 0;
  const std::size_t at = info.find("Page size:");
  if (at == std::string::npos || std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h) != 2) return info;
  return std::to_string(std::lround(w)) + " x " + std::to_string(std::lround(h));
}

// Where no queue names a paper, a PDF file is laid out on the paper of the
// system's locale, as the pages on a queue that names none are: A4 under an
// A4 locale, letter under a letter one.
TEST_F(PrintLayer, APdfFileIsLaidOutOnThePaperOfTheLocale) {
  struct TCase {
    const char* locale;
    int widthMm, heightMm;
    std::string points;  // the PDF file's page
    int width, height;   // the printable area in printer units
  };
  for (const TCase& c : {TCase{"A4", 210, 297, "595 x 842", 4662, 6714},
                         TCase{"letter", 216, 279, "612 x 792", 4800, 6300}}) {
    SCOPED_TRACE(c.locale);
    const test::TLocalePaper paper(Dir / c.locale / "locale", c.widthMm, c.heightMm);
    ASSERT_TRUE(paper.Made) << "localedef could not make a locale of " << c.locale << " paper";
    TQtPrinter pdf(Dir / c.locale / "Prints", true);
    PrintThreePages(pdf, "Cut list - Base30.k3D");
    EXPECT_EQ(pdf.LastError(), "");
    ASSERT_EQ(pdf.Written().size(), 1u);
    EXPECT_EQ(PageSize(pdf.Written()[0]), c.points);
    EXPECT_EQ(pdf.PageWidth(), c.width);
    EXPECT_EQ(pdf.PageHeight(), c.height);
  }
}

// The paper of a print on the machine's print system (the test's CUPS
// programs), under a locale of letter paper: with no paper picked in Print
// Setup, the pages are laid out on the queue's default paper as the queue
// names it at the print (changed since the setup here): by its driver file,
// or where that cannot be read ("lpoptions -l" fails, as for a queue
// without one or on a print server reached through its socket only) by
// the default the server lists among the queue's options (its
// "media=iso_a4_210x297mm"). Where it names none, they are laid out on
// the system's paper for the locale. Either way the queue is told no
// paper and prints on its own. A paper picked is laid out and sent.
TEST_F(PrintLayer, OnTheMachinesPrintSystemOnlyAPaperPickedIsSentAndElseThePrintTakesTheQueuesPaperAtThePrint) {
  test::TFakePrintSystem fake(Dir / "cups");
  fake.Install();
  const test::TLetterPaper letterLocale(Dir / "locale");
  ASSERT_TRUE(letterLocale.Made) << "localedef could not make a locale of letter paper";
  const std::string a4 = "595 x 842", legal = "612 x 1008", a5 = "420 x 595", letter = "612 x 792";
  struct TCase {
    const char* what;
    std::string picked;     // the paper picked in Print Setup; empty: none
    std::string queuePaper; // Shop's default paper at the print by its driver file; empty: it names none
    std::string media;      // Shop's default paper among its options where its driver file names none
    std::string size;       // of the pages
  };
  for (const TCase& c :
       {TCase{"none picked, the queue's paper changed since the setup", "", "Legal", "", legal},
        TCase{"none picked, the queue names no paper", "", "", "", letter},
        TCase{"none picked, no driver file, the server lists A4", "", "", "iso_a4_210x297mm", a4},
        TCase{"A5 picked", "A5", "Legal", "", a5},
        TCase{"A5 picked, the queue names no paper", "A5", "", "", a5},
        TCase{"A5 picked, no driver file, the server lists A4", "A5", "", "iso_a4_210x297mm", a5}}) {
    SCOPED_TRACE(c.what);
    fake.SetPaper("Shop", "A4");  // as Print Setup finds it
    fake.SetMedia("Shop", "");
    TQtPrinter printer(Dir / "Prints");
    printer.SetupDialog = [&](TQtPrinter::TSetupChoice& choice, QWidget*) {
      if (!c.picked.empty()) {
        choice.PrinterPaper = false;
        choice.Layout.setPageSize(QPageSize(QPageSize::A5));
      }
      return true;
    };
    ASSERT_TRUE(printer.PrintSetup());
    fake.SetPaper("Shop", c.queuePaper);
    fake.SetMedia("Shop", c.media);
    const std::size_t askedBefore = fake.Asked().size();
    const int jobsBefore = fake.Jobs();
    PrintThreePages(printer, kCutListJob);
    EXPECT_EQ(printer.LastError(), "");
    ASSERT_EQ(fake.Jobs(), jobsBefore + 1);
    EXPECT_EQ(PageSize(fake.Job(fake.Jobs())), c.size);
    std::vector<std::string> submitted;
    const std::vector<std::string> asked = fake.Asked();
    for (std::size_t i = askedBefore; i < asked.size(); ++i)
      if (asked[i].rfind("lp ", 0) == 0) submitted.push_back(asked[i]);
    ASSERT_EQ(submitted.size(), 1u);
    if (c.picked.empty()) {
      EXPECT_EQ(submitted[0].find("media="), std::string::npos) << submitted[0];
    } else {
      EXPECT_NE(submitted[0].find("-o media=" + c.picked + " "), std::string::npos) << submitted[0];
    }
  }
}

// A cut list whose rows run to 101 characters (material names at their 25)
// under a customer from "Zürich-Höngg": its whole font shrinks so that every
// glyph stays on the paper, on a queue's page and in the PDF file, without
// cutting a column; the columns still line up, counted in characters.
TEST_F(PrintLayer, AListWiderThanThePaperShrinksItsFontAndEveryGlyphStaysOnThePage) {
  // The PDF file on letter, as the queue's page.
  const test::TLetterPaper letter(Dir / "locale");
  ASSERT_TRUE(letter.Made) << "localedef could not make a locale of letter paper";
  TCut cut;
  auto row = [&](const std::vector<std::pair<int, std::string>>& columns) {
    for (const auto& [width, text] : columns) {
      cut.Spacing = width;
      cut.Text = text;
      cut.AddColumn();
    }
    cut.EndLine();
  };
  row({{60, "Customer:"}, {60, "Wood Shop:"}});
  row({{60, "Zürich-Höngg, ZH 8049"}, {60, "Bern, BE 3000"}});
  row({{6, "Qty:"}, {8, "Label:"}, {28, "Parts:"}, {15, "Width:"}, {15, "Length:"}, {15, "Stock:"}});
  for (int i = 0; i < 60; ++i)
    row({{6, "2"}, {8, "A1"}, {28, "Left Side(s)"}, {15, "23 1/4"}, {15, "34 1/2"}, {15, "Prefinished Maple Plywood-3/4"}});
  ASSERT_EQ(Utf8Length(cut.List.back()), 101u);

  auto print = [&](IPrinter& printer) {
    cut.Printer = &printer;
    TPrintJob job(&printer, kCutListJob);
    cut.BeginPrint();
    cut.SetupPrint();
    cut.PrintList();
    cut.EndPrint();
  };
  TTestQueues queues(Dir / "queue");
  TQtPrinter onQueue(Dir / "unused");
  onQueue.SetPrintSystem(&queues);
  print(onQueue);
  TQtPrinter pdf(Dir / "Prints", true);
  print(pdf);
  ASSERT_EQ(pdf.Written().size(), 1u);
  const struct {
    std::vector<fs::path> files;
    double margin;
  } cases[] = {{queues.Files(kCutListJob), 0.2 * 72}, {pdf.Written(), 0.25 * 72}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.margin);
    ASSERT_FALSE(c.files.empty());
    QSizeF page;
    const std::vector<TWord> words = Words(c.files, &page);
    ASSERT_EQ(page.width(), 612);
    double right = 0;
    int stocks = 0;
    for (const TWord& w : words) {
      EXPECT_GE(w.X0, c.margin - 0.01) << w.Text;
      EXPECT_LE(w.X1, page.width() - c.margin + 0.01) << w.Text;
      right = std::max(right, w.X1);
      stocks += w.Text == "Plywood-3/4";
    }
    EXPECT_EQ(stocks, 60);
    // Shrunk no more than the widest line needs.
    EXPECT_GT(right, page.width() - c.margin - 3);
    const TWord *shop = Find(words, "Wood"), *bern = Find(words, "Bern,"), *stock = Find(words, "Stock:"),
                *material = Find(words, "Prefinished");
    ASSERT_TRUE(shop && bern && stock && material);
    EXPECT_NEAR(bern->X0, shop->X0, 0.05);
    EXPECT_NEAR(material->X0, stock->X0, 0.05);
  }
}

}  // namespace
}  // namespace trevona
