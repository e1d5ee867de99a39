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
#include <string>

#include "cutlist/Cut.h"
#include "cutlist/qt/CutListForm.h"
#include "platform/qt/QtPrinter.h"
#include "support/App.h"
#include "support/ByHand.h"

namespace trevona {
namespace {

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

// Cut List > "Cutlist Font Size" and the viewer's font command: the dialog
// offers the fixed-pitch families only and opens on the font in use (the
// tests' fonts have one: "Courier New" is drawn in DejaVu Sans Mono); a new
// size typed and OK pressed keep that family, so the report's
// columns still line up.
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
