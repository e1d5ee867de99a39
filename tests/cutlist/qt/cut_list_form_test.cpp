#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStringListModel>
#include <QTimer>
#include <filesystem>
#include <sstream>
#include <string>

#include "cutlist/Cut.h"
#include "cutlist/qt/CutListForm.h"
#include "platform/qt/QtPrinter.h"
#include "support/App.h"
#include "support/ByHand.h"
#include "support/CommandRun.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;
using test::App;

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

// The control of the font dialog under the label a person reads above it.
template <class T>
T* Under(QFontDialog& dialog, const QString& caption) {
  for (QLabel* label : dialog.findChildren<QLabel*>())
    if (label->text() == caption) return qobject_cast<T*>(label->buddy());
  return nullptr;
}

QStringList Rows(QListView* view) {
  QStringList rows;
  for (int r = 0; r < view->model()->rowCount(); ++r) rows << view->model()->index(r, 0).data().toString();
  return rows;
}

// The dialog's OK or Cancel button, pressed.
void PressButton(QFontDialog& dialog, QDialogButtonBox::StandardButton which) {
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_TRUE(buttons);
  byhand::Press(buttons->button(which));
}

// Cancel keeps the font the command had; OK after a new size typed takes it.
TEST(CutListForm, FontDialogCancelKeepsTheFontAndOkTakesANewSize) {
  Watchdog watchdog;
  TQtFontChooser chooser;
  TCut cut;
  cut.FontChooser = &chooser;
  chooser.OnShown = [](QFontDialog& dialog) {
    auto* size = Under<QLineEdit>(dialog, QStringLiteral("&Size"));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->text(), QStringLiteral("10"));
    byhand::Type(size, QStringLiteral("16"));
    PressButton(dialog, QDialogButtonBox::Cancel);
  };
  const TTextFont before = cut.FontPrint;
  cut.ChooseFontPrint();
  EXPECT_EQ(cut.FontPrint, before);

  chooser.OnShown = [](QFontDialog& dialog) {
    auto* size = Under<QLineEdit>(dialog, QStringLiteral("&Size"));
    ASSERT_TRUE(size);
    byhand::Type(size, QStringLiteral("14"));
    PressButton(dialog, QDialogButtonBox::Ok);
  };
  cut.ChooseFontCut();
  EXPECT_EQ(cut.FontCut.Size, 14);
}

// The family a print in `font` puts on paper, as the PDF file names it
// ("DejaVuSansMono-Bold"), and whether the face is bold.
struct TOnPaper {
  std::string Family;
  bool Bold = false;
};
TOnPaper PrintedFont(const TTextFont& font) {
  const fs::path dir = fs::temp_directory_path() / ("trevona-font-dialog-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  TQtPrinter printer(dir, true);
  printer.BeginDoc();
  printer.SetFont(font);
  printer.TextOut(100, 100, "Qty Label Parts 2 A1 Top Rail(s)");
  printer.EndDoc();
  TOnPaper paper;
  if (printer.Written().size() == 1) {
    std::istringstream list(test::RunCommand("pdffonts '" + printer.Written()[0].string() + "' 2>&1").Output);
    std::string line;
    std::getline(list, line);
    std::getline(list, line);
    std::string name;
    if (list >> name) {
      name = name.substr(name.find('+') + 1);  // past a subset's tag
      const std::size_t dash = name.find('-');
      paper.Family = name.substr(0, dash);
      // A bold the system makes of a regular face is drawn with a stroke.
      paper.Bold = (dash != std::string::npos && name.find("Bold", dash) != std::string::npos) ||
                   QFontInfo(TQtPrinter::ToQFont(font)).bold();
    }
  }
  fs::remove_all(dir);
  return paper;
}

// A family name as a PDF file names its fonts: without blanks.
std::string Squeezed(const QString& family) { return QString(family).remove(' ').toStdString(); }

// Cut List > "Cutlist Font Size" and the viewer's font command with two
// fixed-pitch families about (DejaVu Sans Mono, Noto Mono) and a missing
// "Courier New" that the system's matching sends to Noto Sans Mono, a
// monospaced family the font database does not call fixed-pitch: the
// dialog opens on the family the prints are made in, its row in sight and
// its name in the box above, and OK pressed with nothing changed leaves
// the prints in the same family, size and weight.
TEST(CutListForm, FontDialogOpensOnTheFamilyThePrintsUseAndOkWithNothingChangedKeepsIt) {
  App();
  ASSERT_TRUE(QFontDatabase::hasFamily(QStringLiteral("Noto Mono"))) << "fonts-noto-mono (scripts/install-deps.sh)";
  const TTextFont presets[] = {{"Courier New", 10, true}, {"Noto Mono", 10, true}, {"Noto Mono", 12, false},
                               {"DejaVu Sans Mono", 9, true}};
  for (const TTextFont& preset : presets) {
    for (bool print : {true, false}) {
      SCOPED_TRACE(testing::Message() << preset.Name << " " << preset.Size << (preset.Bold ? " bold" : "")
                                      << (print ? ", print font" : ", viewer font"));
      Watchdog watchdog;
      TQtFontChooser chooser;
      TCut cut;
      cut.FontChooser = &chooser;
      (print ? cut.FontPrint : cut.FontCut) = preset;
      const TOnPaper before = PrintedFont(preset);
      ASSERT_FALSE(before.Family.empty());
      bool seen = false;
      chooser.OnShown = [&](QFontDialog& dialog) {
        seen = true;
        auto* families = Under<QListView>(dialog, QStringLiteral("&Font"));
        auto* size = Under<QLineEdit>(dialog, QStringLiteral("&Size"));
        ASSERT_TRUE(families && size);
        const QModelIndex row = families->currentIndex();
        ASSERT_TRUE(row.isValid());
        EXPECT_EQ(Squeezed(row.data().toString()), before.Family);
        EXPECT_TRUE(families->viewport()->rect().contains(families->visualRect(row)));
        bool named = false;
        for (QLineEdit* box : dialog.findChildren<QLineEdit*>()) named = named || box->text() == row.data().toString();
        EXPECT_TRUE(named) << "the family's name in the box above its list";
        EXPECT_EQ(size->text(), QString::number(preset.Size));
        PressButton(dialog, QDialogButtonBox::Ok);
      };
      print ? cut.ChooseFontPrint() : cut.ChooseFontCut();
      EXPECT_TRUE(seen);
      const TTextFont chosen = print ? cut.FontPrint : cut.FontCut;
      EXPECT_EQ(chosen.Size, preset.Size);
      const TOnPaper after = PrintedFont(chosen);
      EXPECT_EQ(after.Family, before.Family);
      EXPECT_EQ(after.Bold, before.Bold);
    }
  }
}

// Cut List > "Cutlist Font Size" and the viewer's font command: the dialog
// offers the fixed-pitch families only and opens on the font in use (the
// missing "Courier New" is drawn in DejaVu Sans Mono, the first family the
// font database calls fixed-pitch); a new size typed and OK pressed keep
// that family, so the report's columns still line up.
TEST(CutListForm, FontDialogKeepsTheFixedPitchFamilyWhenOnlyTheSizeChanges) {
  struct TCase {
    const char* command;
    void (TCut::*choose)();
    TTextFont TCut::*font;
  };
  for (const TCase c : {TCase{"viewer", &TCut::ChooseFontCut, &TCut::FontCut},
                        TCase{"print", &TCut::ChooseFontPrint, &TCut::FontPrint}}) {
    SCOPED_TRACE(c.command);
    Watchdog watchdog;
    TQtFontChooser chooser;
    TCut cut;
    cut.FontChooser = &chooser;
    bool seen = false;
    chooser.OnShown = [&](QFontDialog& dialog) {
      seen = true;
      auto* families = Under<QListView>(dialog, QStringLiteral("&Font"));
      auto* styles = Under<QListView>(dialog, QStringLiteral("Font st&yle"));
      auto* size = Under<QLineEdit>(dialog, QStringLiteral("&Size"));
      ASSERT_TRUE(families && styles && size);
      const QStringList offered = Rows(families);
      EXPECT_TRUE(offered.contains(QStringLiteral("DejaVu Sans Mono"))) << offered.join(", ").toStdString();
      for (const QString& family : offered) EXPECT_TRUE(QFontDatabase::isFixedPitch(family)) << family.toStdString();
      EXPECT_EQ(families->currentIndex().data().toString().toStdString(), "DejaVu Sans Mono");
      EXPECT_EQ(styles->currentIndex().data().toString().toStdString(), "Bold");
      byhand::Type(size, QStringLiteral("12"));
      auto* buttons = dialog.findChild<QDialogButtonBox*>();
      ASSERT_TRUE(buttons);
      byhand::Press(buttons->button(QDialogButtonBox::Ok));
    };
    (cut.*c.choose)();
    EXPECT_TRUE(seen);
    const TTextFont chosen = cut.*c.font;
    EXPECT_EQ(chosen.Name, "DejaVu Sans Mono");
    EXPECT_EQ(chosen.Size, 12);
    EXPECT_TRUE(chosen.Bold);
    const QFontInfo used(TQtPrinter::ToQFont(chosen));
    EXPECT_EQ(used.family().toStdString(), "DejaVu Sans Mono");
    EXPECT_TRUE(used.fixedPitch());
  }
}

}  // namespace
}  // namespace trevona
