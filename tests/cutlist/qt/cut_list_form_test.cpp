#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFrame>
#include <QListWidget>
#include <QRegularExpression>
#include <QTimer>
#include <string>

#include "cutlist/Cut.h"
#include "cutlist/qt/CutListForm.h"
#include "platform/Files.h"
#include "platform/qt/QtPrinter.h"

namespace trevona {
namespace {

// One application for the whole run, left for the process end to reclaim.
QApplication& App() {
  static int argc = 1;
  static char arg0[] = "cutlist_qt_tests";
  static char* argv[] = {arg0, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Ends a modal window still open after a few seconds, so a broken test
// fails instead of hanging.
class Watchdog {
 public:
  Watchdog() {
    App();
    Timer_.setSingleShot(true);
    QObject::connect(&Timer_, &QTimer::timeout, [] {
      ADD_FAILURE() << "a modal window was still open; closed by the watchdog";
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->done(0);
    });
    Timer_.start(5000);
  }

 private:
  QTimer Timer_;
};

TEST(CutListForm, ShowsTheListModallyWithCaptionSizeAndFont) {
  Watchdog watchdog;
  TQtReportViewer viewer;
  TCut cut;
  cut.Viewer = &viewer;
  cut.Title = "Project Cutlist";
  cut.List = {"2     A1      Top Rail(s)", std::string(95, '-')};
  bool seen = false;
  viewer.OnShown = [&](TCutListForm& form) {
    seen = true;
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isModal());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.windowTitle(), "Project Cutlist");
    EXPECT_EQ(form.size(), QSize(720, 474));
    ASSERT_NE(form.findChild<QFrame*>("ThePanel"), nullptr);
    QListWidget* list = form.findChild<QListWidget*>("List");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parentWidget(), form.ThePanel());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "2     A1      Top Rail(s)");
    EXPECT_EQ(list->font().family(), "Courier New");
    EXPECT_EQ(list->font().pointSize(), 9);
    EXPECT_TRUE(list->font().bold());
    form.accept();
  };
  cut.ShowViewer();
  EXPECT_TRUE(seen);
}

TEST(CutListForm, FontDialogOffersFixedPitchFontsAndCancelKeepsTheFont) {
  Watchdog watchdog;
  TQtFontChooser chooser;
  TCut cut;
  cut.FontChooser = &chooser;
  chooser.OnShown = [](QFontDialog& dialog) {
    EXPECT_TRUE(dialog.testOption(QFontDialog::MonospacedFonts));
    EXPECT_EQ(dialog.currentFont().pointSize(), 10);
    dialog.reject();
  };
  const TTextFont before = cut.FontPrint;
  cut.ChooseFontPrint();
  EXPECT_EQ(cut.FontPrint, before);

  chooser.OnShown = [](QFontDialog& dialog) {
    QFont font = dialog.currentFont();
    font.setPointSize(14);
    dialog.setCurrentFont(font);
    dialog.accept();
  };
  cut.ChooseFontCut();
  EXPECT_EQ(cut.FontCut.Size, 14);
}

int CountPages(const std::string& pdf) {
  const QString text = QString::fromLatin1(pdf.data(), static_cast<qsizetype>(pdf.size()));
  return static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page(?!s)")));
}

class PdfPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    Dir = fs::temp_directory_path() / ("trevona-prints-" + std::to_string(::getpid()));
    fs::remove_all(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }
  fs::path Dir;
};

TEST_F(PdfPrinting, EachDocumentIsOneSinglePagePdfNextToEarlierOnes) {
  fs::create_directories(Dir);
  ASSERT_TRUE(WriteFileAtomic(Dir / "Print0001.pdf", "an earlier print"));

  TQtPrinter pdf(Dir, true);
  ASSERT_TRUE(pdf.PrintsToPdf());
  EXPECT_EQ(pdf.PageHeight(), 6600);
  EXPECT_EQ(pdf.PageWidth(), 5100);
  TRecordingPrinter recorder(pdf.PageWidth(), pdf.PageHeight());

  TCut cut;
  cut.FontPrint.Size = 10;
  cut.LineGap = 70;
  cut.Picture = *MakeSolidImage(40, 30, 200, 10, 10);
  for (int i = 0; i < 200; ++i) cut.List.push_back("line " + std::to_string(i));
  for (IPrinter* printer : {static_cast<IPrinter*>(&recorder), static_cast<IPrinter*>(&pdf)}) {
    cut.Printer = printer;
    cut.BeginPrint();
    cut.SetupPrint();
    cut.PrintPicture();
    cut.EndPrint();
  }
  ASSERT_EQ(recorder.Documents.size(), 3u);
  EXPECT_TRUE(pdf.LastError().empty()) << pdf.LastError();
  ASSERT_EQ(pdf.Written().size(), recorder.Documents.size());
  const char* names[] = {"Print0002.pdf", "Print0003.pdf", "Print0004.pdf"};
  for (std::size_t i = 0; i < pdf.Written().size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pdf.Written()[i], Dir / names[i]);
    const auto bytes = ReadWholeFile(pdf.Written()[i]);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->rfind("%PDF", 0), 0u);
    EXPECT_EQ(CountPages(*bytes), 1);
  }
  EXPECT_EQ(ReadWholeFile(Dir / "Print0001.pdf").value_or(""), "an earlier print");
  for (const auto& entry : fs::directory_iterator(Dir)) EXPECT_NE(entry.path().extension(), ".part");
}

TEST_F(PdfPrinting, AFolderThatCannotBeMadeIsReportedAndWritesNothing) {
  ASSERT_TRUE(WriteFileAtomic(Dir, "a file where the folder belongs"));
  TQtPrinter pdf(Dir / "Prints", true);
  TCut cut;
  cut.Printer = &pdf;
  cut.List = {"one line"};
  cut.BeginPrint();
  cut.SetupPrint();
  cut.PrintList();
  cut.EndPrint();
  EXPECT_FALSE(pdf.LastError().empty());
  EXPECT_TRUE(pdf.Written().empty());
  fs::remove(Dir);
}

}  // namespace
}  // namespace trevona
